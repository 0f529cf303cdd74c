#!/usr/bin/env python3
"""Reads packed stored data on its own, with Python's zlib: writes each item's content into the
output folder under its item name and prints one line per item: name, file name, file size,
compression. Exits 1 with a message when a length field disagrees with the data."""
import struct
import sys
import zlib


def main(packed_path, out_dir):
    data = open(packed_path, "rb").read()
    if data[:4] != b"bxS1":
        sys.exit("no stored-data mark")
    (count,) = struct.unpack_from("<I", data, 4)
    pos = 8
    for _ in range(count):
        props = {}
        while True:
            length = data[pos]
            pos += 1
            if length == 0:
                break
            name = data[pos:pos + length].decode()
            kind = data[pos + length]
            pos += length + 1
            if kind == 1:
                (props[name],) = struct.unpack_from("<i", data, pos)
                pos += 4
            else:
                (size,) = struct.unpack_from("<I", data, pos)
                value = data[pos + 4:pos + 4 + size]
                props[name] = value.decode() if kind == 2 else value
                pos += 4 + size
        stored = props.get("StoredItem", b"\0\0\0\0")
        (m,) = struct.unpack_from("<i", stored, 0)
        if m != len(stored) - 4:
            sys.exit("item %s: M %d, data %d" % (props["Name"], m, len(stored) - 4))
        body = stored[4:]
        if props["Compression"] != 0 and body:
            inflated = zlib.decompress(body)
            (n,) = struct.unpack_from("<i", inflated, 0)
            if n != len(inflated) - 4:
                sys.exit("item %s: N %d, content %d" % (props["Name"], n, len(inflated) - 4))
            body = inflated[4:]
        with open("%s/%s" % (out_dir, props["Name"]), "wb") as f:
            f.write(body)
        print(props["Name"], props["FileName"], props["FileSize"], props["Compression"])


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
