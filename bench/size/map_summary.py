#!/usr/bin/env python3
"""Where the bytes of a linked program go, from the GNU ld map file of its link.

usage: map_summary.py PROGRAM.map [--members N]

Sums the input sections of each output section by where they came from: a library of the toolchain
(libstdc++, the mingw-w64 runtime, zlib, ...), the import libraries, or one of our own folders
(the folder of the object or of the static library holding it, relative to the build folder).
With --members N it also lists the N largest archive members and objects.
"""
import argparse
import collections
import os
import re

# Output sections that take space in the file; .bss takes none.
FILE_SECTIONS = (".text", ".data", ".rdata", ".eh_frame", ".idata", ".CRT", ".tls", ".rsrc", ".reloc", ".pdata",
                 ".xdata", ".buildid")

INPUT = re.compile(r"^ (\S+)?\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)\s+(\S.*)$")
OUTPUT = re.compile(r"^(\.[A-Za-z_.$]+)\s+0x[0-9a-f]+\s+0x[0-9a-f]+")
ARCHIVE = re.compile(r"^(.*?)([^/]+)\.a\((.*)\)$")
IMPORT_LIBS = re.compile(r"^lib(kernel32|user32|gdi32|advapi32|shell32|ole32|oleaut32|comdlg32|shlwapi|imm32|"
                         r"ntdll|winspool|msvcrt|gdiplus_delay|gdiplus|psapi|comctl32|version|ws2_32)$")


def group_of(source):
    """The library or our own folder an input file belongs to."""
    match = ARCHIVE.match(source)
    if match:
        folder, lib, _ = match.groups()
        if IMPORT_LIBS.match(lib):
            return "imports (DLL import tables)"
        if os.path.isabs(folder):
            return {"libstdc++": "libstdc++", "libgcc": "libgcc", "libgcc_eh": "libgcc", "libz": "zlib",
                    "libpthread": "winpthreads", "libuuid": "libuuid (interface IDs)", "libmingwex": "mingw-w64 runtime", "libmingw32": "mingw-w64 runtime",
                    "libmoldname": "mingw-w64 runtime", "libmingwthrd": "mingw-w64 runtime"}.get(lib, lib)
        return "ours: " + folder.rstrip("/")
    if source == "dll stuff":
        return "linker (base relocations)"
    if os.path.isabs(source):
        return "mingw-w64 runtime"  # crt2.o, crtbegin.o, crtend.o
    path = re.sub(r"CMakeFiles/[^/]+\.dir/", "", source)
    return "ours: " + (os.path.dirname(path) or ".")


def member_of(source):
    match = ARCHIVE.match(source)
    return f"{match.group(2)}.a({match.group(3)})" if match else os.path.basename(source)


def parse(path):
    """(output section, input file, size) of every input section placed in the program."""
    rows = []
    with open(path, encoding="utf-8", errors="replace") as f:
        lines = f.read().split("\n")
    start = next(i for i, line in enumerate(lines) if line.startswith("Linker script and memory map"))
    section = None
    pending = None  # an input section whose name filled the line; its address, size and file follow
    for line in lines[start:]:
        out = OUTPUT.match(line)
        if out:
            section = out.group(1)
            pending = None
            continue
        if line.startswith(" ") and not line.startswith("  ") and len(line.split()) == 1:
            pending = line.strip()
            continue
        match = INPUT.match(line)
        if match and section and (match.group(1) or pending):
            size = int(match.group(3), 16)
            source = match.group(4).strip()
            if size and not source.startswith("*") and "=" not in source:
                rows.append((section, source, size))
        pending = None
    return rows


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("map")
    parser.add_argument("--members", type=int, default=0)
    args = parser.parse_args()
    rows = [r for r in parse(args.map) if r[0] in FILE_SECTIONS or r[0].startswith(".debug")]
    by_group = collections.defaultdict(collections.Counter)
    for section, source, size in rows:
        by_group[group_of(source)][section.split("$")[0]] += size
    columns = [s for s in FILE_SECTIONS if any(c[s] for c in by_group.values())]
    print(f"{'from':34}" + "".join(f"{c:>10}" for c in columns) + f"{'total':>10}")
    totals = collections.Counter()
    for group, sizes in sorted(by_group.items(), key=lambda item: -sum(item[1][c] for c in columns)):
        total = sum(sizes[c] for c in columns)
        totals.update({c: sizes[c] for c in columns})
        print(f"{group:34}" + "".join(f"{sizes[c]:>10}" for c in columns) + f"{total:>10}")
    print(f"{'all':34}" + "".join(f"{totals[c]:>10}" for c in columns) + f"{sum(totals.values()):>10}")
    if args.members:
        members = collections.Counter()
        for section, source, size in rows:
            if section in columns:
                members[member_of(source)] += size
        print()
        for member, size in members.most_common(args.members):
            print(f"{size:>10}  {member}")


main()
