#!/usr/bin/python3
"""Writes a zip archive without its central directory and end record: only the local entries stay."""
import struct
import sys

data = open(sys.argv[1], "rb").read()
end = data.rfind(b"PK\x05\x06")
directory = struct.unpack("<I", data[end + 16 : end + 20])[0]
open(sys.argv[2], "wb").write(data[:directory])
