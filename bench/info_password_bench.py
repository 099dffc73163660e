"""Set Password on a 50 MB DOC: the Info panel's whole flow (check that
the file opens, load, encrypt with RC4 CryptoAPI, save) against, on the
same file and in the same run, msoffcrypto-tool decrypting our result
(inside one Python process, the import not counted) and LibreOffice
loading the DOC and saving it with a password (UNO, a Password media
descriptor; the office's start not counted).

The DOC: python-docx writes 300 paragraphs of text and one picture of
random pixels (a PNG that does not compress, 4,000 x 4,150 pixels), which
LibreOffice converts to DOC (about 50 MB, the picture in its Data stream).

Usage: /usr/bin/python3 bench/info_password_bench.py BENCH_DIR WORKDIR
(BENCH_DIR a Release build's bench folder, holding info_settings_bench).
Prints the times and the ratios against ours.
"""

import io
import json
import os
import random
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "interop"))

PASSWORD = "s3cret"


def make(work):
    path = os.path.join(work, "big.doc")
    if os.path.exists(path):
        return path
    import docx
    from docx.shared import Inches
    from PIL import Image

    rng = random.Random(220)
    picture = os.path.join(work, "noise.png")
    Image.frombytes("RGB", (4000, 4150), rng.randbytes(4000 * 4150 * 3)).save(picture, compress_level=1)
    document = docx.Document()
    words = "the quick brown fox jumps over the lazy dog while five boxing wizards jump quickly".split()
    for i in range(300):
        document.add_paragraph(" ".join(rng.choice(words) for _ in range(60)))
    document.add_picture(picture, width=Inches(6))
    source = os.path.join(work, "big.docx")
    document.save(source)
    subprocess.run(["soffice", "-env:UserInstallation=file://" + os.path.join(work, "lo-make"), "--headless",
                    "--convert-to", "doc:MS Word 97", "--outdir", work, source], check=True, capture_output=True,
                   timeout=900)
    return path


def ours(bench_dir, source, out):
    env = dict(os.environ, KELMO_INFO_BENCH_FILE=source, KELMO_INFO_BENCH_OUT=out)
    result = subprocess.run([os.path.join(bench_dir, "info_settings_bench"), "--benchmark_filter=BM_SetPassword",
                             "--benchmark_format=json"], env=env, capture_output=True, text=True, check=True,
                            timeout=1800)
    run = json.loads(result.stdout)["benchmarks"][0]
    if run.get("error_occurred"):
        sys.exit("ours: " + run.get("error_message", "failed"))
    return run["real_time"] / 1000.0


def msoffcrypto_decrypt(path):
    import msoffcrypto
    best = None
    for _ in range(3):
        start = time.monotonic()
        with open(path, "rb") as f:
            office = msoffcrypto.OfficeFile(f)
            office.load_key(password=PASSWORD)
            out = io.BytesIO()
            office.decrypt(out)
        elapsed = time.monotonic() - start
        best = elapsed if best is None else min(best, elapsed)
    return best, len(out.getvalue())


def libreoffice_save_with_password(source, work):
    import libreoffice
    import uno
    best = None
    with libreoffice.Session(timeout=1800) as office:
        for i in range(3):
            target = os.path.join(work, "lo-protected-%d.doc" % i)
            start = time.monotonic()
            doc = office.load(source)
            doc.storeToURL(uno.systemPathToFileUrl(os.path.abspath(target)),
                           libreoffice.props(FilterName="MS Word 97", Password=PASSWORD))
            doc.close(True)
            elapsed = time.monotonic() - start
            best = elapsed if best is None else min(best, elapsed)
    return best


def main():
    bench_dir, work = sys.argv[1:3]
    os.makedirs(work, exist_ok=True)
    source = make(work)
    size = os.path.getsize(source)
    protected = os.path.join(work, "ours-protected.doc")
    t_ours = ours(bench_dir, source, protected)
    t_decrypt, plain = msoffcrypto_decrypt(protected)
    t_lo = libreoffice_save_with_password(source, work)
    print("file: %s, %.1f MB" % (source, size / 1e6))
    print("ours, Set Password through the Info panel: %.3f s" % t_ours)
    print("msoffcrypto-tool decrypting our result (%.1f MB out): %.3f s (ours / it = %.2f)"
          % (plain / 1e6, t_decrypt, t_ours / t_decrypt))
    print("LibreOffice load + save with password (UNO): %.3f s (ours / it = %.2f)" % (t_lo, t_ours / t_lo))


if __name__ == "__main__":
    main()
