"""The workbook of xls_records_bench (65,536 rows x 40 columns) saved with
a password by LibreOffice (UNO, a Password media descriptor), then, each
in a process of its own and in the same run: `kelmo edit` opening it with
the password and saving it (decrypt, read, write, encrypt), `kelmo
decrypt`, msoffcrypto-tool's command decrypting it, and msoffcrypto-tool
inside one Python process (load_key and decrypt, the import not counted).
Prints the times and the ratios against ours.

Usage: /usr/bin/python3 bench/xls_password_bench.py KELMO WORKDIR
(KELMO a Release build's kelmo).
"""

import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "tests", "interop"))
from xls_records_bench import make  # noqa: E402

PASSWORD = "bench"
INPROCESS = ("import sys, time, io, msoffcrypto\n"
             "t = time.monotonic()\n"
             "f = open(sys.argv[1], 'rb'); o = msoffcrypto.OfficeFile(f); o.load_key(password=sys.argv[2])\n"
             "out = io.BytesIO(); o.decrypt(out)\n"
             "print(time.monotonic() - t)\n")


def protect(source, target):
    import libreoffice
    import uno
    with libreoffice.Session(timeout=900) as office:
        doc = office.load(source)
        doc.storeToURL(uno.systemPathToFileUrl(os.path.abspath(target)),
                       libreoffice.props(FilterName="MS Excel 97", Password=PASSWORD))
        doc.close(True)


def timed(command, env=None):
    t = time.monotonic()
    subprocess.run(command, check=True, capture_output=True, env=env)
    return time.monotonic() - t


def main(kelmo, work):
    os.makedirs(work, exist_ok=True)
    big = make(work, "big", 65536)
    protected = os.path.join(work, "big-protected.xls")
    if not os.path.exists(protected):
        protect(big, protected)
    env = dict(os.environ, KELMO_PASSWORD=PASSWORD)
    results = {
        "kelmo edit": timed([kelmo, "edit", protected, "-o", os.path.join(work, "out-edit.xls")], env),
        "kelmo decrypt": timed([kelmo, "decrypt", protected, os.path.join(work, "out-decrypt.xls")], env),
        "msoffcrypto-tool": timed(["msoffcrypto-tool", "-p", PASSWORD, protected, os.path.join(work, "out-peer.xls")]),
        "msoffcrypto (in process)": float(subprocess.run([sys.executable, "-c", INPROCESS, protected, PASSWORD],
                                                         check=True, capture_output=True, text=True).stdout),
    }
    print("big-protected.xls: %d bytes" % os.path.getsize(protected))
    for name, seconds in results.items():
        print("%-26s %8.3f s" % (name, seconds))
    for ours in ("kelmo edit", "kelmo decrypt"):
        for peer in ("msoffcrypto-tool", "msoffcrypto (in process)"):
            print("%s / %s: %.2fx faster" % (peer, ours, results[peer] / results[ours]))


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
