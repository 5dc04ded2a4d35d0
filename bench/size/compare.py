#!/usr/bin/env python3
"""The setup program's bytes beside what it carries, against NSIS's, in one run.

usage: compare.py BUILD_DIR

Ours: the program file less its stored payload (the packed entries listed in payload.rc) and less the
window's pictures and icon (the files listed in ui.rc). NSIS: the installer that makensis builds from
reference.nsi for the same five files (inflated from our entries), less its compressed file data as
makensis reports it. Then where our bytes go, from the link's map file.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
# Payload entry -> the file name the NSIS script packs it under.
FILE_NAMES = {"KORVANEEXE": "Korvane.exe", "KORVANEICO": "Korvane.ico", "UNINSTALLICO": "uninstall.ico",
              "IEICO": "ie.ico", "WEB": "Nimbara.url"}


def rc_files(path):
    """(resource name, file) of each line of a resource script that names a file."""
    with open(path, encoding="utf-8") as f:
        return re.findall(r'^(\S+)\s+\w+\s+"([^"]+)"', f.read(), re.M)


def nsis(entries, work):
    """(installer size, compressed bytes of the files) of the NSIS reference."""
    for name, packed in entries:
        with open(packed, "rb") as f, open(os.path.join(work, FILE_NAMES[name]), "wb") as out:
            out.write(zlib.decompress(f.read()))
    # makensis finds the files beside the script.
    shutil.copy(os.path.join(HERE, "reference.nsi"), work)
    report = subprocess.run(["makensis", "-V4", "reference.nsi"], cwd=work, check=True, capture_output=True,
                            text=True).stdout
    files = re.findall(r'^File: ".*?" \[compress\] (\d+)(?:/\d+)? bytes', report, re.M)
    if len(files) != len(entries):
        sys.exit("compare.py: makensis did not report every file:\n" + report)
    version = subprocess.run(["makensis", "-VERSION"], capture_output=True, text=True).stdout.strip()
    return version, os.path.getsize(os.path.join(work, "nsis-setup.exe")), sum(map(int, files))


def main():
    build = sys.argv[1]
    program = os.path.join(build, "NimbaraSetup.exe")
    entries = rc_files(os.path.join(build, "resources", "payload", "payload.rc"))
    pictures = [f for _, f in rc_files(os.path.join(build, "resources", "ui", "ui.rc"))]
    ours = os.path.getsize(program)
    payload = sum(os.path.getsize(f) for _, f in entries)
    drawn = sum(os.path.getsize(f) for f in pictures)
    with tempfile.TemporaryDirectory() as work:
        version, installer, compressed = nsis(entries, work)
    rows = [("program file", ours, installer),
            ("stored payload, 5 files", payload, compressed),
            ("window's pictures and icon", drawn, None),
            ("beside those", ours - payload - drawn, installer - compressed)]
    print(f"{'bytes':28}{'ours':>12}{'NSIS ' + version.lstrip('v').split('-')[0] + ' (zlib)':>20}")
    for label, a, b in rows:
        print(f"{label:28}{a:>12}{'' if b is None else b:>20}")
    print(f"beside the files, ours / NSIS: {(ours - payload - drawn) / (installer - compressed):.2f}")
    print()
    sys.stdout.flush()
    subprocess.run([sys.executable, os.path.join(HERE, "map_summary.py"), os.path.join(build, "NimbaraSetup.map"),
                    "--members", "25"], check=True)


main()
