#!/usr/bin/python3
"""Prints the Authenticode image digest (SHA-256) of a PE file, signed or not.

usage: authenticode_digest.py PROGRAM.exe

The digest covers the file without its checksum field, its certificate-table directory entry and
the certificate data, zero-padded to a multiple of 8 bytes as signing pads the file.
"""
import hashlib
import sys

import pefile

SECURITY = pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_SECURITY"]

pe = pefile.PE(sys.argv[1], fast_load=True)
data = pe.__data__
checksum = pe.OPTIONAL_HEADER.get_field_absolute_offset("CheckSum")
entry = pe.OPTIONAL_HEADER.DATA_DIRECTORY[SECURITY]
certificates = entry.VirtualAddress if entry.Size else len(data)  # a file offset, for this directory
image = data[:checksum] + data[checksum + 4:entry.get_file_offset()] + data[entry.get_file_offset() + 8:certificates]
image += b"\0" * (-certificates % 8)  # the file's length, not the hashed bytes', is padded
print(hashlib.sha256(image).hexdigest().upper())
