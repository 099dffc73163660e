# kelmo-check
"""Corpus files copied into a fresh container and saved back through the
app's file entry (`kelmo container resave ROOT FILE`): the kept version
._1_NAME holds the original's bytes (sha256), and independent readers read
the saved file to what they read of the original: python-docx (paragraph
and cell texts), openpyxl (every cell), xlrd (every cell), the slide count
of a PPTX package, antiword (DOC text), catppt (PPT text), the bytes of a
text file. A protected file resaves with its password only: without one the
command exits 3, with a wrong one 5, and the saved file is still protected
(msoffcrypto decrypts it with the same password before the reader reads
it).

By default a sample: the generated files and every protected file with a
known password, plus the first few of each kind. KELMO_FILES_ALL=1 runs
every plain and protected corpus file of the kinds and prints the rate per
kind with each failure's file and reason.
"""

import kelmo_check as kc

kc.need_modules("docx", "openpyxl", "xlrd", "msoffcrypto")
import hashlib
import io
import os
import re
import shutil
import subprocess
import zipfile

import docx
import msoffcrypto
import openpyxl
import xlrd

KINDS = ("docx", "doc", "xlsx", "xls", "pptx", "ppt", "txt")
ALL = os.environ.get("KELMO_FILES_ALL") == "1"
SAMPLE_PER_KIND = 3


def digest(data):
    return hashlib.sha256(data).hexdigest()


def decrypted(data, password):
    if not password:
        return data
    office = msoffcrypto.OfficeFile(io.BytesIO(data))
    if not office.is_encrypted():
        raise ValueError("not protected")
    office.load_key(password=password)
    out = io.BytesIO()
    office.decrypt(out)
    return out.getvalue()


def run_text(program, data, suffix):
    """A program's text of the bytes; raises when it cannot read them."""
    path = os.path.join(WORK, "reader" + suffix)
    with open(path, "wb") as f:
        f.write(data)
    try:
        done = subprocess.run([program, path], capture_output=True, timeout=120)
    except subprocess.TimeoutExpired:
        raise ValueError("%s timed out" % os.path.basename(program))
    text = done.stdout.decode("latin-1")
    # antiword says so, and exits 0, for a text stream it cannot take.
    if done.returncode != 0 or "I'm afraid the text stream of this file is too small" in text:
        raise ValueError("%s cannot read it" % os.path.basename(program))
    return " ".join(text.split())


def read(kind, data):
    """What the independent reader of the kind reads of the bytes."""
    if kind == "docx":
        document = docx.Document(io.BytesIO(data))
        texts = [p.text for p in document.paragraphs]
        for table in document.tables:
            for row in table.rows:
                texts.extend(cell.text for cell in row.cells)
        return texts
    if kind == "xlsx":
        book = openpyxl.load_workbook(io.BytesIO(data))
        return {sheet.title: {c.coordinate: c.value for row in sheet.iter_rows() for c in row if c.value is not None}
                for sheet in book.worksheets}
    if kind == "xls":
        book = xlrd.open_workbook(file_contents=data)
        return {sheet.name: [(r, c, sheet.cell_type(r, c), sheet.cell_value(r, c)) for r in range(sheet.nrows)
                             for c in range(sheet.ncols) if sheet.cell_type(r, c) != xlrd.XL_CELL_EMPTY]
                for sheet in book.sheets()}
    if kind == "pptx":
        with zipfile.ZipFile(io.BytesIO(data)) as package:
            return len(re.findall(rb"<p:sldId\b", package.read("ppt/presentation.xml")))
    if kind == "doc":
        return run_text(ANTIWORD, data, ".doc") if ANTIWORD else "no reader"
    if kind == "ppt":
        return run_text(CATPPT, data, ".ppt") if CATPPT else "no reader"
    return data


def candidates(corpus):
    chosen = []
    counts = {}
    for row in kc.rows(corpus):
        kind = row["format"]
        if kind not in KINDS:
            continue
        path = kc.file_path(corpus, row)
        if not os.path.isfile(path):
            continue
        protected = row["encrypted"] == "yes"
        if protected and not row["password"]:
            continue  # no password to resave it with
        if "fuzz" in row["path"] or "crash" in row["path"]:
            continue  # broken on purpose: the hostile checks take them
        take = ALL or row["path"].startswith("generated/") or protected or counts.get(kind, 0) < SAMPLE_PER_KIND
        if take:
            counts[kind] = counts.get(kind, 0) + 1
            chosen.append((row, path))
    return chosen


def resave(root, name, password_file=None):
    args = ["container", "resave", root, "/Documents/" + name]
    if password_file:
        args += ["--password-file", password_file]
    return kc.run_kelmo(*args)


def fresh_root(name, original, folder="root"):
    root = os.path.join(WORK, folder)
    shutil.rmtree(root, ignore_errors=True)
    init = kc.run_kelmo("container", "init", root)
    if init.returncode != 0:
        kc.fail("container init: " + init.stderr.decode(errors="replace").strip())
    with open(os.path.join(root, "Documents", name), "wb") as f:
        f.write(original)
    return root


# Messages of files the engine does not read at all (an old format, an
# encryption it does not open, a package that holds no document): counted
# and listed, not faults of saving.
NOT_READ = ("which this build does not read", "unsupported encryption", "not a document", "not readable")


def check_one(row, path, faults, rates):
    kind = row["format"]
    password = row["password"] if row["encrypted"] == "yes" else ""
    # Files under the default password open without one.
    asks = password and password != "VelvetSweatshop"
    name = "file." + kind
    with open(path, "rb") as f:
        original = f.read()
    tally = rates.setdefault(kind, [0, 0, [], 0])
    tally[1] += 1

    def failed(reason, fault=True):
        tally[2].append("%s: %s" % (row["path"], reason))
        if fault and row["path"] not in KNOWN:
            faults.bad("%s: %s" % (row["path"], reason))

    password_file = None
    if password:
        password_file = os.path.join(WORK, "password")
        with open(password_file, "w", encoding="utf-8") as f:
            f.write(password + "\n")
    root = fresh_root(name, original)
    done = resave(root, name, password_file)
    if done.returncode != 0:
        message = done.stderr.decode(errors="replace").strip()
        if any(words in message for words in NOT_READ):
            tally[3] += 1
            failed("not read by the engine: " + message[:160], fault=False)
        else:
            failed("resave exit %d: %s" % (done.returncode, message[:200]))
        return
    if asks:
        # A fresh copy each: a resave that wrongly succeeded would shift the
        # versions of the one compared.
        asked = resave(fresh_root(name, original, "asked"), name)
        faults.check(asked.returncode == 3, "%s: without a password exit %d, not 3" % (row["path"], asked.returncode))
        wrong_file = os.path.join(WORK, "wrong.password")
        with open(wrong_file, "w", encoding="utf-8") as f:
            f.write("not " + password + "\n")
        wrong = resave(fresh_root(name, original, "wrong"), name, wrong_file)
        faults.check(wrong.returncode == 5, "%s: a wrong password exit %d, not 5" % (row["path"], wrong.returncode))
    with open(os.path.join(root, "Documents", name), "rb") as f:
        saved = f.read()
    version = os.path.join(root, "Documents", "._1_" + name)
    if not os.path.isfile(version):
        failed("no version ._1_%s" % name)
        return
    with open(version, "rb") as f:
        if digest(f.read()) != digest(original):
            failed("version 1 is not the original's bytes")
            return
    try:
        before = read(kind, decrypted(original, password if asks or password else ""))
    except Exception as error:  # noqa: BLE001 - the reader cannot read the original: not compared
        tally[1] -= 1
        print("not compared (the reader cannot read the original): %s: %s" % (row["path"], str(error)[:120]))
        return
    try:
        after = read(kind, decrypted(saved, password))
    except Exception as error:  # noqa: BLE001 - what the reader says of our file is the failure
        failed("the reader cannot read the saved file: %s" % str(error)[:160])
        return
    if before != after:
        failed("the reader reads the saved file differently")
        return
    tally[0] += 1


def known_differences():
    """Files whose saved form a reader reads differently for a reason
    judged sound (files_resave.known: path, a tab, the reason)."""
    known = {}
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "files_resave.known")
    if os.path.isfile(path):
        with open(path, encoding="utf-8") as f:
            for line in f:
                if line.strip() and not line.startswith("#"):
                    known[line.split("\t")[0].strip()] = line
    return known


KNOWN = known_differences()
os.environ.pop("KELMO_PASSWORD", None)
ANTIWORD = shutil.which("antiword")
CATPPT = shutil.which("catppt")

with kc.scratch("kelmo-files-resave-") as WORK:
    corpus = kc.corpus()
    faults = kc.Faults()
    rates = {}
    for row, path in candidates(corpus):
        check_one(row, path, faults, rates)
    total = 0
    for kind in KINDS:
        if kind not in rates:
            continue
        good, count, failures, unread = rates[kind]
        total += count
        print("%s: %d of %d saved back and read alike (%d not read by the engine)" % (kind, good, count, unread))
        for failure in failures:
            print("  " + failure)
    faults.finish(total, "files")
