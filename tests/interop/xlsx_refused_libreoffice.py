"""Run by xlsx_refused_libreoffice.sh, which says what this checks and
skips when LibreOffice or the corpus is missing."""

import csv, glob, json, os, re, shutil, subprocess, sys, tempfile, warnings
import corpus_manifest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import libreoffice  # noqa: E402

warnings.simplefilter("ignore")
csv.field_size_limit(sys.maxsize)
corpus = corpus_manifest.corpus_dir()
tool = os.environ["KELMO_XLSX_RECORDS"]
# Without openpyxl to ask, the files it refuses as of python3-openpyxl 3.1.
KNOWN = ["poi/spreadsheet/54764-2.xlsx", "poi/spreadsheet/54764.xlsx", "poi/spreadsheet/65016.xlsx",
         "poi/spreadsheet/picture.xlsx", "poi/spreadsheet/poc-xmlbomb-empty.xlsx", "poi/spreadsheet/poc-xmlbomb.xlsx",
         "poi/spreadsheet/style-alternate-content.xlsx"]


def refused_by_openpyxl(rows):
    try:
        import openpyxl
    except ImportError:
        return [r for r in rows if r["path"] in KNOWN]
    refused = []
    for r in rows:
        try:
            openpyxl.load_workbook(corpus_manifest.file_path(corpus, r))
        except Exception:
            refused.append(r)
    return refused


def position(ref):
    m = re.match(r"^([A-Z]+)([0-9]+)$", ref)
    column = 0
    for ch in m.group(1):
        column = column * 26 + ord(ch) - 64
    return int(m.group(2)) - 1, column - 1


def number(text):
    try:
        return float(text)
    except (TypeError, ValueError):
        return None


def agree(ours_type, ours, theirs):
    if ours_type == 1:
        return theirs.upper() == ("TRUE" if ours in ("1", "true", "TRUE") else "FALSE"), False
    if ours == theirs:
        return True, False
    a, b = number(ours), number(theirs)
    if a is not None and b is not None:
        return abs(a - b) <= 1e-9 * max(1.0, abs(a)), False
    # A number LibreOffice shows through its format (a date, a percentage).
    return False, a is not None and ours_type == 0 and theirs != ""


# Entity bombs: we never expand entities, on purpose; LibreOffice may.
BOMBS = ("poi/spreadsheet/54764", "poi/spreadsheet/poc-xmlbomb")


def short(text):
    return repr(text if len(text) <= 60 else text[:60] + "...")


rows = [r for r in corpus_manifest.rows(corpus)
        if r["format"] in ("xlsx", "xlsm") and not r["notes"].startswith("fuzzed") and r["encrypted"] != "yes"
        and not r["path"].endswith("invalid.xlsx")]
refused = refused_by_openpyxl(rows)
failures, notes, compared, cells_compared = [], [], 0, 0
work = tempfile.mkdtemp(prefix="kelmo-refused-")
try:
    ours_records = {}
    copies = {}
    for index, r in enumerate(refused):
        path = corpus_manifest.file_path(corpus, r)
        name = r["path"]
        out = subprocess.run([tool, path], capture_output=True, text=True, timeout=600)
        record = json.loads(out.stdout.splitlines()[0]) if out.returncode == 0 and out.stdout else None
        if record is None or "error" in record:
            failures.append(f"{name}: we do not read it")
            continue
        ours_records[name] = record
        # A stem of its own per file: LibreOffice names each sheet's CSV after it.
        copies[name] = os.path.join(work, f"f{index}" + os.path.splitext(path)[1])
        shutil.copyfile(path, copies[name])
    outdir = os.path.join(work, "lo")
    # Every sheet to its own CSV: comma, double quote, UTF-8, values as
    # stored (not as shown), all sheets; one LibreOffice run for all files.
    outputs = libreoffice.convert(list(copies.values()), "csv", outdir,
                                  filter_options="Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1",
                                  missing_ok=True)
    for name, record in ours_records.items():
        if copies[name] not in outputs:
            notes.append(f"{name}: LibreOffice does not open it")
            continue
        exported = libreoffice.sheet_outputs(outputs[copies[name]])
        compared += 1
        stem = os.path.splitext(os.path.basename(copies[name]))[0]
        sheets = [s for s in record["sheets"] if s["worksheet"]]
        for sheet in sheets:
            candidate = os.path.join(outdir, f"{stem}-{sheet['name']}.csv")
            if not os.path.exists(candidate) and len(exported) == 1 and len(sheets) == 1:
                candidate = exported[0]
            if not os.path.exists(candidate):
                notes.append(f"{name}!{sheet['name']}: no CSV from LibreOffice")
                continue
            with open(candidate, newline="", encoding="utf-8", errors="replace") as f:
                theirs = [list(row) for row in csv.reader(f)]
            ours = {}
            for cell in sheet["cells"]:
                if cell[2] not in (None, ""):
                    ours[position(cell[0])] = (cell[1], cell[2])
            positions = set(ours)
            for i, row in enumerate(theirs):
                for j, value in enumerate(row):
                    if value != "":
                        positions.add((i, j))
            for i, j in sorted(positions):
                ours_type, ours_value = ours.get((i, j), (0, ""))
                theirs_value = theirs[i][j] if i < len(theirs) and j < len(theirs[i]) else ""
                same, formatted = agree(ours_type, ours_value, theirs_value)
                where = f"{name}!{sheet['name']}!R{i + 1}C{j + 1}"
                cells_compared += 1
                if formatted:
                    notes.append(f"{where}: {short(ours_value)} shown as {short(theirs_value)}")
                elif not same and name.startswith(BOMBS):
                    notes.append(f"{where}: entities left unexpanded: {short(ours_value)}, LibreOffice {short(theirs_value)}")
                elif not same:
                    failures.append(f"{where}: ours {short(ours_value)} (type {ours_type}) != LibreOffice {short(theirs_value)}")
finally:
    shutil.rmtree(work, ignore_errors=True)

for note in notes[:100]:
    print("note:", note)
for failure in failures[:200]:
    print("FAIL", failure)
print(f"compared {cells_compared} cells of {compared} workbooks ({len(refused)} refused by openpyxl), "
      f"{len(notes)} notes, {len(failures)} failures")
sys.exit(1 if failures or cells_compared == 0 else 0)
