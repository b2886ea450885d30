"""Zip archives for the tests, made with Python's zipfile.

    make_zip.py OUT [--lie-size] [--encrypted] [--stored] MEMBER...

MEMBER is NAME=@PATH (the file's bytes), NAME=#N (N zero bytes) or NAME=TEXT.
--lie-size writes every member's size as 10 bytes in both headers; --encrypted marks every
member as encrypted (the flag, not a cipher: what a reader must refuse before reading).
"""
import struct
import sys
import zipfile

out = sys.argv[1]
options = [a for a in sys.argv[2:] if a.startswith("--")]
members = [a for a in sys.argv[2:] if not a.startswith("--")]
method = zipfile.ZIP_STORED if "--stored" in options else zipfile.ZIP_DEFLATED
with zipfile.ZipFile(out, "w", method) as z:
    for member in members:
        name, _, value = member.partition("=")
        if value.startswith("@"):
            with open(value[1:], "rb") as f:
                data = f.read()
        elif value.startswith("#"):
            data = bytes(int(value[1:]))
        else:
            data = value.encode()
        info = zipfile.ZipInfo(name, (2024, 7, 24, 0, 0, 0))
        info.compress_type = method
        z.writestr(info, data)

if "--lie-size" in options or "--encrypted" in options:
    blob = bytearray(open(out, "rb").read())
    with zipfile.ZipFile(out) as z:
        local = [info.header_offset for info in z.infolist()]
    end = blob.rfind(b"PK\x05\x06")
    count, central = struct.unpack_from("<H", blob, end + 10)[0], struct.unpack_from("<I", blob, end + 16)[0]
    headers = [(at, 6, 22) for at in local]
    for _ in range(count):
        headers.append((central, 8, 24))
        n, m, k = struct.unpack_from("<HHH", blob, central + 28)
        central += 46 + n + m + k
    for at, flag_at, size_at in headers:
        if "--encrypted" in options:
            blob[at + flag_at] |= 1
        if "--lie-size" in options:
            struct.pack_into("<I", blob, at + size_at, 10)
    open(out, "wb").write(bytes(blob))
