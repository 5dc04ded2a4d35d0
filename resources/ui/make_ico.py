#!/usr/bin/env python3
"""Packs rendered PNGs into one Windows .ico of uncompressed DIB images at chosen bit depths.

usage: make_ico.py OUT.ico SIZE:BPP:PICTURE.png ...   (BPP 8, 24 or 32; entries kept in this order)

32 bpp images keep the picture's alpha. 24 and 8 bpp images have only the 1-bit AND mask: a pixel
is transparent where its alpha is below one half. 8 bpp images carry a 256-entry palette made by
ImageMagick's quantiser. Pixels are read through ImageMagick's `convert`.
"""
import struct
import subprocess
import sys


def read_rgba(path, size):
    raw = subprocess.run(["convert", path, "-depth", "8", "rgba:-"], check=True, capture_output=True).stdout
    if len(raw) != size * size * 4:
        sys.exit(f"make_ico: {path} is not {size}x{size}")
    return [tuple(raw[i:i + 4]) for i in range(0, len(raw), 4)]


def quantise(rgb_pixels, size):
    """Maps opaque colours onto at most 255 palette colours (black is kept for masked pixels)."""
    raw = bytes(c for p in rgb_pixels for c in p)
    out = subprocess.run(["convert", "-size", f"{size}x{size}", "-depth", "8", "rgb:-", "+dither",
                          "-colors", "255", "-depth", "8", "rgb:-"],
                         input=raw, check=True, capture_output=True).stdout
    return [tuple(out[i:i + 3]) for i in range(0, len(out), 3)]


def dib(pixels, size, bpp):
    opaque = [p[3] >= 128 for p in pixels]
    rows = range(size - 1, -1, -1)  # DIBs are stored bottom-up
    palette = b""
    if bpp == 32:
        xor = b"".join(bytes((b, g, r, a)) for y in rows for (r, g, b, a) in pixels[y * size:(y + 1) * size])
    else:
        rgb = [(r, g, b) if o else (0, 0, 0) for (r, g, b, _), o in zip(pixels, opaque)]
        if bpp == 24:
            line = lambda y: b"".join(bytes((b, g, r)) for (r, g, b) in rgb[y * size:(y + 1) * size])
        else:
            rgb = [c if o else (0, 0, 0) for c, o in zip(quantise(rgb, size), opaque)]
            colours = sorted(set(rgb) | {(0, 0, 0)})
            if len(colours) > 256:
                sys.exit("make_ico: more than 256 colours after quantising")
            index = {c: i for i, c in enumerate(colours)}
            palette = b"".join(bytes((b, g, r, 0)) for (r, g, b) in colours).ljust(256 * 4, b"\0")
            line = lambda y: bytes(index[c] for c in rgb[y * size:(y + 1) * size])
        stride = (size * bpp // 8 + 3) & ~3
        xor = b"".join(line(y).ljust(stride, b"\0") for y in rows)
    mask_stride = ((size + 31) // 32) * 4
    mask = b""
    for y in rows:
        bits = 0
        for x in range(size):
            bits = (bits << 1) | (0 if opaque[y * size + x] else 1)
        mask += bits.to_bytes((size + 7) // 8, "big").ljust(mask_stride, b"\0")
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, bpp, 0, len(xor) + len(mask), 0, 0, 0, 0)
    return header + palette + xor + mask


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    entries = []
    for arg in sys.argv[2:]:
        size, bpp, path = arg.split(":", 2)
        size, bpp = int(size), int(bpp)
        if bpp not in (8, 24, 32):
            sys.exit(f"make_ico: unsupported depth {bpp}")
        entries.append((size, bpp, dib(read_rgba(path, size), size, bpp)))
    offset = 6 + 16 * len(entries)
    directory, images = b"", b""
    for size, bpp, data in entries:
        directory += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, bpp, len(data), offset)
        images += data
        offset += len(data)
    with open(sys.argv[1], "wb") as f:
        f.write(struct.pack("<HHH", 0, 1, len(entries)) + directory + images)


main()
