#!/usr/bin/python3
# Decrypts a binary Office file with msoffcrypto-tool and writes each stream
# of the result to OUTDIR (path parts joined by "/" become "_"). Exit 77
# when msoffcrypto-tool or olefile is missing, 1 when decryption fails.
import io
import os
import sys

try:
    import msoffcrypto
    import olefile
except ImportError as e:
    print("independent reader missing: %s" % e)
    sys.exit(77)

source, password, outdir = sys.argv[1], sys.argv[2], sys.argv[3]
with open(source, "rb") as f:
    office = msoffcrypto.OfficeFile(f)
    office.load_key(password=password)
    plain = io.BytesIO()
    try:
        office.decrypt(plain)
    except Exception as e:  # noqa: BLE001 - any refusal is a failed decryption
        print("msoffcrypto-tool refused: %s" % e)
        sys.exit(1)
ole = olefile.OleFileIO(plain.getvalue())
for path in ole.listdir():
    with open(os.path.join(outdir, "_".join(path)), "wb") as out:
        out.write(ole.openstream(path).read())
