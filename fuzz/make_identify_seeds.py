"""Writes the tiny seed files of fuzz_identify into fuzz/seeds/fuzz_identify/:
packages, compound files with each protection record, and text. Run from
the repository root with /usr/bin/python3."""
import io
import os
import struct
import sys
import zipfile

sys.path.insert(0, os.path.join("tests", "readers"))
from cfb_build import biff_record, build_cfb, workbook, xor_filepass  # noqa: E402

OUT = os.path.join("fuzz", "seeds", "fuzz_identify")
WORD = "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"
SHEET_MACRO = "application/vnd.ms-excel.sheet.macroEnabled.main+xml"
OFFICE_DOCUMENT = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument"


def write(name, data):
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)


def package(parts):
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w", zipfile.ZIP_DEFLATED) as z:
        for name, text in parts:
            z.writestr(name, text)
    return buffer.getvalue()


def content_types(overrides):
    return ('<?xml version="1.0" encoding="UTF-8"?>'
            '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
            '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
            + "".join('<Override PartName="%s" ContentType="%s"/>' % o for o in overrides) + "</Types>")


def rc4_header():
    return struct.pack("<HH", 1, 1) + bytes(range(48))


def cryptoapi_header():
    csp = "Microsoft Enhanced Cryptographic Provider v1.0\0".encode("utf-16-le")
    header = struct.pack("<IIIIIIII", 0x04, 0, 0x6801, 0x8004, 128, 1, 0, 0) + csp
    verifier = struct.pack("<I", 16) + bytes(16) + bytes(16) + struct.pack("<I", 20) + bytes(20)
    return struct.pack("<HHII", 4, 2, 0x04, len(header)) + header + verifier


def fib(flags, lkey):
    return (struct.pack("<HHHHHHHI", 0xA5EC, 0x00C1, 0, 0x0409, 0, flags, 0x00BF, lkey)).ljust(1024, b"\0")


def main():
    os.makedirs(OUT, exist_ok=True)
    write("docx.zip", package([
        ("[Content_Types].xml", content_types([("/word/document.xml", WORD)])),
        ("_rels/.rels", '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
                        '<Relationship Id="rId1" Type="%s" Target="word/document.xml"/></Relationships>'
                        % OFFICE_DOCUMENT),
        ("word/document.xml", "<w:document/>"),
    ]))
    write("xlsm-no-rels.zip", package([("[Content_Types].xml", content_types([("/xl/workbook.xml", SHEET_MACRO)]))]))
    write("xor.xls", build_cfb([("Workbook", workbook(0x0600, [xor_filepass()]))]))
    write("rc4.xls", build_cfb([("Workbook", workbook(0x0600, [biff_record(0x002F, struct.pack("<H", 1)
                                                                               + rc4_header())]))]))
    write("biff5.xls", build_cfb([("Book", workbook(0x0500, [biff_record(0x002F, struct.pack("<HH", 1, 2))]))]))
    write("rc4.doc", build_cfb([("WordDocument", fib(0x0300, 52)), ("1Table", rc4_header().ljust(600, b"\0"))]))
    api = cryptoapi_header()
    write("cryptoapi.doc", build_cfb([("WordDocument", fib(0x0100, len(api))), ("0Table", api.ljust(600, b"\0"))]))
    write("xor.doc", build_cfb([("WordDocument", fib(0x8100, 0))]))
    user = struct.pack("<HHIII", 0, 0x0FF6, 24, 0x14, 0xF3D1C4DF).ljust(32, b"\0")
    write("encrypted.ppt", build_cfb([("PowerPoint Document", bytes(8)), ("Current User", user)]))
    descriptor = (b'<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
                  b'<encryption xmlns="http://schemas.microsoft.com/office/2006/encryption"/>')
    write("agile.cfb", build_cfb([("EncryptionInfo", struct.pack("<HHI", 4, 4, 0x40) + descriptor),
                                  ("EncryptedPackage", struct.pack("<Q", 16) + bytes(16))]))
    write("standard.cfb", build_cfb([("EncryptionInfo", struct.pack("<HH", 3, 2) + api[4:]),
                                     ("EncryptedPackage", struct.pack("<Q", 0))]))
    write("table.csv", b"a,b\r\n\"1,5\",2\r\n")
    write("utf16.txt", "\ufeffline one\nline two\n".encode("utf-16-le"))


main()
