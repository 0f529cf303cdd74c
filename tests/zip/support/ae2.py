#!/usr/bin/python3
"""An AE-2 reader and writer of its own, for checking the engine's AES entries from outside.

  ae2.py read ARCHIVE PASSWORD OUTDIR   checks every AES entry (method 99, 0x9901 field, CRC 0
                                        under 20 bytes and the real one from 20 on, password
                                        verifier, authentication code) and writes its plain bytes
                                        below OUTDIR
  ae2.py write ARCHIVE NAME DATAFILE PASSWORD SALTHEX [STRENGTH]
                                        writes a one-entry stored AE-2 archive with the given salt
  ae2.py collide SALTHEX PASSWORD [STRENGTH]
                                        prints a password of the form wrongN whose verifier equals
                                        PASSWORD's under that salt
"""
import hashlib
import hmac
import os
import struct
import sys
import zipfile
import zlib

from Cryptodome.Cipher import AES
from Cryptodome.Util import Counter

KEY_BYTES = {1: 16, 2: 24, 3: 32}


def derive(password, salt, k):
    m = hashlib.pbkdf2_hmac("sha1", password, salt, 1000, 2 * k + 2)
    return m[:k], m[k:2 * k], m[2 * k:]


def ctr(key):
    return AES.new(key, AES.MODE_CTR, counter=Counter.new(128, initial_value=1, little_endian=True))


def fail(msg):
    print(msg, file=sys.stderr)
    sys.exit(1)


def aes_field(extra):
    i = 0
    while i + 4 <= len(extra):
        hid, size = struct.unpack_from("<HH", extra, i)
        if hid == 0x9901:
            return extra[i + 4:i + 4 + size]
        i += 4 + size
    return None


def read(archive, password, outdir):
    raw = open(archive, "rb").read()
    z = zipfile.ZipFile(archive)
    for info in z.infolist():
        if info.is_dir():
            os.makedirs(os.path.join(outdir, info.filename), exist_ok=True)
            continue
        off = info.header_offset
        sig, ver, flags, method, _, _, crc, csize, usize, nlen, xlen = struct.unpack_from("<IHHHHHIIIHH", raw, off)
        if sig != 0x04034B50:
            fail(f"{info.filename}: no local header")
        local_extra = raw[off + 30 + nlen:off + 30 + nlen + xlen]
        crcs = []
        for where, m, c, extra, fl in (("local", method, crc, local_extra, flags),
                                      ("central", info.compress_type, info.CRC, info.extra, info.flag_bits)):
            if m != 99 or not fl & 1:
                fail(f"{info.filename}: {where} method {m} flags {fl:#x}, not AES")
            crcs.append((where, c))
            field = aes_field(extra)
            if field is None or len(field) != 7:
                fail(f"{info.filename}: {where} header has no 0x9901 field")
            version, vendor, strength, real = struct.unpack("<H2sBH", field)
            if version != 2 or vendor != b"AE" or strength not in KEY_BYTES or real not in (0, 8):
                fail(f"{info.filename}: {where} 0x9901 field {field.hex()}")
        k = KEY_BYTES[strength]
        data = raw[off + 30 + nlen + xlen:off + 30 + nlen + xlen + info.compress_size]
        salt, pv, body, code = data[:k // 2], data[k // 2:k // 2 + 2], data[k // 2 + 2:-10], data[-10:]
        key, mac_key, verifier = derive(password, salt, k)
        if verifier != pv:
            fail(f"{info.filename}: password verifier differs")
        if not hmac.compare_digest(hmac.new(mac_key, body, "sha1").digest()[:10], code):
            fail(f"{info.filename}: authentication code differs")
        plain = ctr(key).decrypt(body)
        if real == 8:
            plain = zlib.decompressobj(-15).decompress(plain)
        if len(plain) != info.file_size:
            fail(f"{info.filename}: {len(plain)} bytes, {info.file_size} declared")
        want = 0 if len(plain) < 20 else zlib.crc32(plain)
        for where, c in crcs:
            if c != want:
                fail(f"{info.filename}: {where} CRC {c:#x} for {len(plain)} bytes, wanted {want:#x}")
        target = os.path.join(outdir, info.filename)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        open(target, "wb").write(plain)


def write(archive, name, datafile, password, salt, strength=3):
    k = KEY_BYTES[strength]
    plain = open(datafile, "rb").read()
    key, mac_key, verifier = derive(password, salt, k)
    body = ctr(key).encrypt(plain)
    data = salt + verifier + body + hmac.new(mac_key, body, "sha1").digest()[:10]
    field = struct.pack("<HHH2sBH", 0x9901, 7, 2, b"AE", strength, 0)
    n = name.encode()
    local = struct.pack("<IHHHHHIIIHH", 0x04034B50, 51, 1, 99, 0, 0x21, 0, len(data), len(plain), len(n), len(field))
    central = struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 0x031E, 51, 1, 99, 0, 0x21, 0, len(data), len(plain),
                          len(n), len(field), 0, 0, 0, 0o100644 << 16, 0)
    head = local + n + field + data
    cd = central + n + field
    end = struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, 1, 1, len(cd), len(head), 0)
    open(archive, "wb").write(head + cd + end)


def collide(salt, password, strength=3):
    k = KEY_BYTES[strength]
    want = derive(password, salt, k)[2]
    i = 0
    while True:
        candidate = b"wrong%d" % i
        if derive(candidate, salt, k)[2] == want:
            print(candidate.decode())
            return
        i += 1


if __name__ == "__main__":
    cmd = sys.argv[1]
    if cmd == "read":
        read(sys.argv[2], sys.argv[3].encode(), sys.argv[4])
    elif cmd == "write":
        write(sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5].encode(), bytes.fromhex(sys.argv[6]),
              int(sys.argv[7]) if len(sys.argv) > 7 else 3)
    elif cmd == "collide":
        collide(bytes.fromhex(sys.argv[2]), sys.argv[3].encode(), int(sys.argv[4]) if len(sys.argv) > 4 else 3)
    else:
        fail(__doc__)
