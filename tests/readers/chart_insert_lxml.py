# kelmo-check
"""kelmo edit -e 'chart-insert ...' against lxml, python-docx and openpyxl:
a table of cases (col and bar; clustered, stacked and percentStacked; one
to five series; 1 to 50 categories; texts holding &, <, ", ]]> and letters
past ASCII) run into a new document and into every plain corpus DOCX the
DOCX reader opens. Each chart part must hold its children in the order of
the chart schema's sequences (hand-written below), the chart settings and
axes the new-chart builder makes, and per series its index, order, name,
categories and values with their references and caches as inserted; its
relationship, content type and embedded workbook (whose cells openpyxl
reads as inserted, where the references point) must be there; every other
entry of a corpus file must be byte-equal to the input's; python-docx must
open the result; kelmo dump charts must list the values. Undo after the
insert leaves no chart part, relationship, content type or embedding.
Hostile operations are refused with one line and write nothing."""

import kelmo_check as kc
kc.need_modules('lxml', 'docx', 'openpyxl')
import io
import os
import zipfile

import docx
import openpyxl
from lxml import etree

C = "http://schemas.openxmlformats.org/drawingml/2006/chart"
R = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PKG = "http://schemas.openxmlformats.org/package/2006/relationships"
CT = "http://schemas.openxmlformats.org/package/2006/content-types"
CHART_TYPE = R + "/chart"
CHART_CONTENT = "application/vnd.openxmlformats-officedocument.drawingml.chart+xml"

# ECMA-376 Part 1 §21.2 child sequences (CT_ChartSpace, CT_Chart, ...); a
# tuple is a choice at one place.
KINDS = ("areaChart", "area3DChart", "lineChart", "line3DChart", "stockChart", "radarChart", "scatterChart",
         "pieChart", "pie3DChart", "doughnutChart", "barChart", "bar3DChart", "ofPieChart", "surfaceChart",
         "surface3DChart", "bubbleChart")
AXES = ("valAx", "catAx", "dateAx", "serAx")
SEQUENCES = {
    "chartSpace": ["date1904", "lang", "roundedCorners", "style", "clrMapOvr", "pivotSource", "protection", "chart",
                   "spPr", "txPr", "externalData", "printSettings", "userShapes", "extLst"],
    "chart": ["title", "autoTitleDeleted", "pivotFmts", "view3D", "floor", "sideWall", "backWall", "plotArea",
              "legend", "plotVisOnly", "dispBlanksAs", "showDLblsOverMax", "extLst"],
    "plotArea": ["layout", KINDS, AXES, "dTable", "spPr", "extLst"],
    "barChart": ["barDir", "grouping", "varyColors", "ser", "dLbls", "gapWidth", "overlap", "serLines", "axId",
                 "extLst"],
    "ser": ["idx", "order", "tx", "spPr", "invertIfNegative", "pictureOptions", "dPt", "dLbls", "trendline",
            "errBars", "cat", "val", "shape", "extLst"],
    "tx": [("strRef", "v")],
    "cat": [("multiLvlStrRef", "numRef", "numLit", "strRef", "strLit")],
    "val": [("numRef", "numLit")],
    "strRef": ["f", "strCache", "extLst"],
    "numRef": ["f", "numCache", "extLst"],
    "strCache": ["ptCount", "pt", "extLst"],
    "numCache": ["formatCode", "ptCount", "pt", "extLst"],
    "pt": ["v"],
    "catAx": ["axId", "scaling", "delete", "axPos", "majorGridlines", "minorGridlines", "title", "numFmt",
              "majorTickMark", "minorTickMark", "tickLblPos", "spPr", "txPr", "crossAx", ("crosses", "crossesAt"),
              "auto", "lblAlgn", "lblOffset", "tickLblSkip", "tickMarkSkip", "noMultiLvlLbl", "extLst"],
    "valAx": ["axId", "scaling", "delete", "axPos", "majorGridlines", "minorGridlines", "title", "numFmt",
              "majorTickMark", "minorTickMark", "tickLblPos", "spPr", "txPr", "crossAx", ("crosses", "crossesAt"),
              "crossBetween", "majorUnit", "minorUnit", "dispUnits", "extLst"],
    "scaling": ["logBase", "orientation", "max", "min", "extLst"],
    "legend": ["legendPos", "legendEntry", "layout", "overlay", "spPr", "txPr", "extLst"],
}
REPEATS = {"ser", "axId", "pt", "dPt", "trendline", "serLines", "legendEntry", KINDS, AXES}
# What must be there (one of each), beyond the order.
REQUIRED = {"chartSpace": ["date1904", "lang", "style", "chart", "externalData"],
            "chart": ["plotArea", "legend", "plotVisOnly", "dispBlanksAs"],
            "plotArea": ["layout", KINDS, AXES], "barChart": ["barDir", "grouping", "ser", "axId"],
            "ser": ["idx", "order", "tx", "cat", "val"], "strRef": ["f", "strCache"],
            "numRef": ["f", "numCache"], "strCache": ["ptCount"], "numCache": ["formatCode", "ptCount"],
            "pt": ["v"]}


def local(tag):
    return etree.QName(tag).localname


def slot(sequence, name):
    for i, entry in enumerate(sequence):
        if name == entry or (isinstance(entry, tuple) and name in entry):
            return i, entry
    return None, None


def order_faults(element, path="chartSpace"):
    """Children out of their sequence, repeated where the schema allows one,
    or missing where required, anywhere under element."""
    faults = []
    name = local(element.tag)
    sequence = SEQUENCES.get(name)
    if sequence is not None:
        last, seen = -1, []
        for child in element:
            if etree.QName(child.tag).namespace != C:
                faults.append("%s: %s is not in the chart namespace" % (path, child.tag))
                continue
            i, entry = slot(sequence, local(child.tag))
            if i is None:
                faults.append("%s: %s is no child of %s" % (path, local(child.tag), name))
            elif i < last or (i == last and entry not in REPEATS):
                faults.append("%s: %s out of order" % (path, local(child.tag)))
            else:
                last = i
                seen.append(entry)
        for need in REQUIRED.get(name, []):
            if need not in seen:
                faults.append("%s: no %s" % (path, need))
    for child in element:
        faults += order_faults(child, path + "/" + local(child.tag))
    return faults


def column(n):
    name = ""
    n += 1
    while n:
        n, r = divmod(n - 1, 26)
        name = chr(65 + r) + name
    return name


def cache_texts(reference):
    points = reference.findall("{%s}*/{%s}pt" % (C, C))
    count = reference.find("{%s}*/{%s}ptCount" % (C, C))
    return int(count.get("val")), {int(p.get("idx")): p.findtext("{%s}v" % C) for p in points}


def number(text):
    v = float(text)
    return int(v) if v == int(v) else v


# (col|bar, grouping or None, categories, [(name, values)]); values are
# text as typed, "" a blank.
CASES = [
    ("col", None, ["Q1", "Q2", "Q3"], [("North", ["10", "40", "50"]), ("South", ["30", "60", "70"])]),
    ("bar", "clustered", ["A"], [("One", ["1"])]),
    ("col", "stacked", ["x&y", "a<b", 'say "hi"', "]]>"], [("R&D", ["1.5", "-2", "0", "3e2"])]),
    ("bar", "stacked", ["Straße", "Ελλάδα", "日本", "Ünïcödé 😀"],
     [("Größe", ["1", "2", "3", "4"]), ("Ÿ", ["4", "3", "2", "1"]), ("数", ["0.25", "", "7", "8"])]),
    ("col", "percentStacked", ["c%d" % i for i in range(50)],
     [("s%d" % k, [str((i * (k + 3)) % 17) for i in range(50)]) for k in range(5)]),
    ("bar", "percentStacked", ["Jan", "Feb"], [("A&B <c>", ["5", "6"]), ("'q'", ["7", "8"]),
                                               ("tab\there", ["1", "2"]), ("e", ["3", "4"])]),
    ("col", "clustered", ["only"], [("a", ["1"]), ("b", ["2"]), ("c", ["3"]), ("d", ["4"]), ("e", ["5"])]),
    # Texts that look like formulas or numbers stay texts in the workbook.
    ("col", None, ["=1+2", "007", "1e3"], [("=A1", ["1", "2", "3"]), ("42", ["", "", "9"])]),
]


def quoted(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"').replace("\t", "\\t") + '"'


def operation(case, place="0:0"):
    kind, grouping, categories, series = case
    words = ["chart-insert", place, kind] + ([grouping] if grouping else []) + [quoted(",".join(categories))]
    words += [quoted(name + "=" + ",".join(values)) for name, values in series]
    return " ".join(words)


def check_output(label, data, case, original=None):
    """Faults of one written file."""
    faults = []
    kind, grouping, categories, series = case
    archive = zipfile.ZipFile(io.BytesIO(data))
    names = archive.namelist()
    types = etree.fromstring(archive.read("[Content_Types].xml"))
    overrides = {o.get("PartName").lstrip("/"): o.get("ContentType") for o in types.findall("{%s}Override" % CT)}
    rels = etree.fromstring(archive.read("word/_rels/document.xml.rels"))
    added = [r for r in rels.findall("{%s}Relationship" % PKG) if r.get("Type") == CHART_TYPE
             and (original is None or "word/" + r.get("Target") not in original.namelist())]
    if len(added) != 1:
        return ["%s: %d new chart relationships" % (label, len(added))]
    part = "word/" + added[0].get("Target")
    if original is not None and part in original.namelist():
        faults.append("%s: %s overwrites an entry" % (label, part))
    if overrides.get(part) != CHART_CONTENT:
        faults.append("%s: %s has no chart content type" % (label, part))
    body = archive.read("word/document.xml")
    if ('r:id="%s"' % added[0].get("Id")).encode() not in body and added[0].get("Id").encode() not in body:
        faults.append("%s: no drawing names %s" % (label, added[0].get("Id")))
    root = etree.fromstring(archive.read(part))
    faults += ["%s: %s" % (label, f) for f in order_faults(root)]
    ns = {"c": C}
    expect = [("c:date1904", "1"), ("c:lang", "en-GB"), ("c:style", "18"), ("c:chart/c:plotVisOnly", "1"),
              ("c:chart/c:dispBlanksAs", "gap"), ("c:chart/c:legend/c:legendPos", "r"),
              ("c:chart/c:plotArea/c:barChart/c:barDir", kind),
              ("c:chart/c:plotArea/c:barChart/c:grouping", grouping or "clustered")]
    for path, value in expect:
        found = root.find(path, ns)
        if found is None or found.get("val") != value:
            faults.append("%s: %s is not %s" % (label, path, value))
    axes = [(local(a.tag), a.find("c:axId", ns).get("val"), a.find("c:crossAx", ns).get("val"))
            for a in root.find("c:chart/c:plotArea", ns) if local(a.tag) in AXES]
    if axes != [("catAx", "123551104", "123663872"), ("valAx", "123663872", "123551104")]:
        faults.append("%s: axes %s" % (label, axes))
    sers = root.findall("c:chart/c:plotArea/c:barChart/c:ser", ns)
    if len(sers) != len(series):
        return faults + ["%s: %d series for %d" % (label, len(sers), len(series))]
    n = len(categories)
    for k, (ser, (name, values)) in enumerate(zip(sers, series)):
        where = "%s series %d" % (label, k)
        if ser.find("c:idx", ns).get("val") != str(k) or ser.find("c:order", ns).get("val") != str(k):
            faults.append(where + ": idx or order")
        tx = ser.find("c:tx/c:strRef", ns)
        if tx.findtext("c:f", namespaces=ns) != "Sheet1!$%s$1" % column(k + 1) or cache_texts(tx) != (1, {0: name}):
            faults.append(where + ": name %r" % (cache_texts(tx),))
        cat = ser.find("c:cat/c:strRef", ns)
        last = max(n + 1, 2)
        span = lambda c: "Sheet1!$%s$2" % c + ("" if last == 2 else ":$%s$%d" % (c, last))
        if cat.findtext("c:f", namespaces=ns) != span("A") or cache_texts(cat) != (n, dict(enumerate(categories))):
            faults.append(where + ": categories")
        val = ser.find("c:val/c:numRef", ns)
        count, points = cache_texts(val)
        want = {i: float(v) for i, v in enumerate(values) if v != ""}
        if val.findtext("c:f", namespaces=ns) != span(column(k + 1)) or count != n \
                or {i: float(v) for i, v in points.items()} != want:
            faults.append(where + ": values %r" % (points,))
        if val.findtext("c:numCache/c:formatCode", namespaces=ns) != "General":
            faults.append(where + ": format code")
    # The workbook the external data names holds the cells the references name.
    rid = root.find("c:externalData", ns).get("{%s}id" % R)
    chart_rels = etree.fromstring(archive.read(kc.rels_name(part)))
    target = [r.get("Target") for r in chart_rels if r.get("Id") == rid]
    embedded = kc.resolve(part, target[0]) if target else None
    if not embedded or embedded not in names or not embedded.startswith("word/embeddings/"):
        return faults + ["%s: external data %s names no embedding" % (label, rid)]
    if overrides.get(embedded) != "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet":
        faults.append("%s: %s has no workbook content type" % (label, embedded))
    sheet = openpyxl.load_workbook(io.BytesIO(archive.read(embedded)))["Sheet1"]
    for i, category in enumerate(categories):
        if str(sheet.cell(row=i + 2, column=1).value) != category:
            faults.append("%s: workbook A%d is %r" % (label, i + 2, sheet.cell(row=i + 2, column=1).value))
    for k, (name, values) in enumerate(series):
        if sheet.cell(row=1, column=k + 2).value != name:
            faults.append("%s: workbook %s1 is %r" % (label, column(k + 1), sheet.cell(row=1, column=k + 2).value))
        for i, v in enumerate(values):
            got = sheet.cell(row=i + 2, column=k + 2).value
            if (got is None) != (v == "") or (v != "" and float(got) != float(v)):
                faults.append("%s: workbook %s%d is %r for %r" % (label, column(k + 1), i + 2, got, v))
    # python-docx opens it, where it opens the input.
    try:
        if original is not None:
            docx.Document(original.filename)
    except Exception:
        pass
    else:
        try:
            docx.Document(io.BytesIO(data))
        except Exception as error:
            faults.append("%s: python-docx refuses it: %s" % (label, error))
    if original is not None:
        changed = {"word/document.xml", "word/_rels/document.xml.rels", "[Content_Types].xml"}
        for entry in original.namelist():
            if entry in changed:
                continue
            if entry not in names or archive.read(entry) != original.read(entry):
                faults.append("%s: %s differs from the input" % (label, entry))
    return faults


def dump_faults(label, output, case):
    _, _, categories, series = case
    text = output.decode("utf-8")
    faults = []
    if text.count("\nchart ") + text.startswith("chart ") < 1:
        return ["%s: dump charts lists no chart" % label]
    for name, values in series:
        for v in values:
            if v and ('v="%s"' % repr(number(v)).strip("'")) not in text and ('v="%s"' % v) not in text:
                faults.append("%s: dump charts lacks value %s" % (label, v))
    return faults


def main():
    program = kc.kelmo()
    work = kc.scratch_dir("kelmo-chart-insert-")
    jobs, checks = [], []
    # The cases into a new document, each also undone.
    for n, case in enumerate(CASES):
        out = os.path.join(work, "new%d.docx" % n)
        jobs.append(["edit", "--new", "docx", "-o", out, "-e", operation(case)])
        checks.append(("new case %d" % n, out, case, None))
        undone = os.path.join(work, "undo%d.docx" % n)
        jobs.append(["edit", "--new", "docx", "-o", undone, "-e", operation(case), "-e", "undo"])
        checks.append(("undo case %d" % n, undone, case, "undo"))
    # Every plain corpus DOCX the reader opens, the cases in turn.
    folder = kc.corpus_dir()
    corpus = kc.files(folder, "docx") if kc.available(folder) else []
    for n, (name, path) in enumerate(corpus):
        case = CASES[n % len(CASES)]
        out = os.path.join(work, "corpus%d.docx" % n)
        jobs.append(["edit", path, "-o", out, "-e", operation(case)])
        checks.append((name, out, case, path))
    results = kc.batch(program, jobs)
    faults, passed, refused = [], 0, []
    dumps = []
    for (label, out, case, source), result in zip(checks, results):
        if result.returncode != 0:
            if source not in (None, "undo"):
                # A file the reader does not open is no case.
                opened = kc.run_kelmo("text", source)
                if opened.returncode != 0:
                    continue
                refused.append(label)
            faults.append("%s: exit %d: %s" % (label, result.returncode, result.stderr.decode("utf-8", "replace").strip()[:300]))
            continue
        data = open(out, "rb").read()
        if source == "undo":
            archive = zipfile.ZipFile(io.BytesIO(data))
            left = [e for e in archive.namelist() if e.startswith(("word/charts/", "word/embeddings/"))]
            rels = archive.read("word/_rels/document.xml.rels")
            types = archive.read("[Content_Types].xml")
            if left or CHART_TYPE.encode() in rels or b"chart" in types or b"embeddings" in types:
                faults.append("%s: undo leaves %s" % (label, left or "a relationship or content type"))
            else:
                passed += 1
            continue
        original = zipfile.ZipFile(source) if source else None
        these = check_output(label, data, case, original)
        faults += these
        passed += not these
        dumps.append((label, out, case))
    for (label, out, case), result in zip(dumps, kc.batch(program, [["dump", d[1], "charts"] for d in dumps])):
        if result.returncode != 0:
            faults.append("%s: dump charts exit %d" % (label, result.returncode))
        else:
            faults += dump_faults(label, result.stdout, case)
    # Hostile operations: refused with one line, nothing written.
    base = ["edit", "--new", "docx", "-o"]
    big = "x" * (1 << 20)
    hostile = [
        ("no series", 'chart-insert 0:0 col "A,B"'),
        ("a million categories", 'chart-insert 0:0 col "%s" "s=1"' % ",".join(["c"] * 1000000)),
        ("unequal series", 'chart-insert 0:0 col "A,B" "s=1,2" "t=1"'),
        ("nan", 'chart-insert 0:0 col "A" "s=nan"'),
        ("inf", 'chart-insert 0:0 col "A" "s=inf"'),
        ("1e999", 'chart-insert 0:0 col "A" "s=1e999"'),
        ("past the document", 'chart-insert 5:0 col "A" "s=1"'),
        ("1 MB name", 'chart-insert 0:0 col "A" "%s=1"' % big),
        ("1 MB category", 'chart-insert 0:0 col "%s" "s=1"' % big),
        ("control character", 'chart-insert 0:0 col "A\\u0001" "s=1"'),
        ("NUL", 'chart-insert 0:0 col "A" "s\\u0000=1"'),
        ("lone surrogate", 'chart-insert 0:0 col "A\\uD800" "s=1"'),
        ("bad kind", 'chart-insert 0:0 pie "A" "s=1"'),
    ]
    hjobs = [base + [os.path.join(work, "hostile%d.docx" % i), "-e", op] for i, (_, op) in enumerate(hostile)]
    for (what, _), job, result in zip(hostile, hjobs, kc.batch(program, hjobs)):
        lines = result.stderr.decode("utf-8", "replace").strip().split("\n")
        if result.returncode != 1 or len(lines) != 1 or os.path.exists(job[4]):
            faults.append("hostile %s: exit %d, %r" % (what, result.returncode, result.stderr[:200]))
        else:
            passed += 1
    # A package already holding word/charts/chart1.xml (no content type for
    # charts): the new chart gets another name and the old entry stays.
    held = os.path.join(work, "held.docx")
    first = os.path.join(work, "held-in.docx")
    kc.run_kelmo("edit", "--new", "docx", "-o", first)
    with zipfile.ZipFile(first) as z:
        entries = [(n, z.read(n)) for n in z.namelist()]
    kc.write_zip(held, dict(entries + [("word/charts/chart1.xml", b"<keep/>")]), deflated=True)
    out = os.path.join(work, "held-out.docx")
    result = kc.run_kelmo("edit", held, "-o", out, "-e", operation(CASES[0]))
    if result.returncode != 0:
        faults.append("held chart1: exit %d %s" % (result.returncode, result.stderr))
    else:
        these = check_output("held chart1", open(out, "rb").read(), CASES[0], zipfile.ZipFile(held))
        faults += these
        passed += not these
    for fault in faults[:40]:
        print(fault)
    print("chart-insert: %d cases passed; %d faults; corpus DOCX refused: %s" % (passed, len(faults), refused[:5]))
    if faults:
        kc.fail("%d faults" % len(faults))
    kc.compared(passed, "chart-insert cases")


if __name__ == "__main__":
    main()
