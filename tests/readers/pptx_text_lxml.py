# kelmo-check
"""kelmo text --json FILE against lxml over the corpus's presentations.

For every PPTX row of MANIFEST.tsv (an encrypted one decrypted by
msoffcrypto-tool with its password for lxml, and opened by kelmo with it):
slides in the order of p:sldIdLst through the presentation part's
relationships; "hidden" the negated "show" ("0", "no", "false", "f", "off"
in any case hide); the shapes of p:spTree depth-first, groups in place, a
p:sp with p:txBody giving its paragraphs and a p:graphicFrame with a:tbl its
rows of cell texts (every a:tc, a cell's paragraphs joined by "\\n"); a
paragraph being its a:r texts, a:fld stored texts (a date field in "en-US"
or "en-GB" gives today's text, computed here with datetime) and a:br as
"\\n"; the notes the paragraphs of the notes slide's first p:sp with a body
placeholder, top level or one group deep; a placeholder shape names its
kind ("placeholder": its ph type, "obj" without one). Plain `kelmo text` must show the
same slides. A file marked fuzzed may fail with one line and status 1.
"""

import kelmo_check as kc
kc.need_modules('lxml', 'msoffcrypto')
import datetime
import io
import json
import os
import posixpath
import sys
import tempfile
import zipfile

from lxml import etree

sys.path.insert(0, os.path.dirname(__file__))

A = "http://schemas.openxmlformats.org/drawingml/2006/main"
P = "http://schemas.openxmlformats.org/presentationml/2006/main"
R = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PR = "http://schemas.openxmlformats.org/package/2006/relationships"
FALSE = {"0", "no", "false", "f", "off"}


def q(ns, name):
    return "{%s}%s" % (ns, name)


def parse(zf, name):
    parser = etree.XMLParser(resolve_entities=False, huge_tree=True)
    return etree.fromstring(zf.read(name), parser)


def rels(zf, part):
    folder, leaf = posixpath.split(part)
    name = posixpath.join(folder, "_rels", leaf + ".rels")
    if name not in zf.namelist():
        return {}
    out = {}
    for rel in parse(zf, name):
        if rel.get("TargetMode") == "External":
            continue
        target = rel.get("Target", "")
        path = target[1:] if target.startswith("/") else posixpath.normpath(posixpath.join(folder, target))
        out[rel.get("Id")] = (rel.get("Type", ""), path)
    return out


def main_part(zf):
    for rel in parse(zf, "_rels/.rels"):
        if rel.get("Type", "").endswith("/officeDocument"):
            return rel.get("Target").lstrip("/")
    return "ppt/presentation.xml"


def date_text(kind, lang, now):
    uk = lang == "en-GB"
    month, short, day_name = now.strftime("%B"), now.strftime("%b"), now.strftime("%A")
    yy = "%02d" % (now.year % 100)
    us_slash = "%d/%d/%s" % (now.month, now.day, yy)
    uk_slash = "%02d/%02d/%d" % (now.day, now.month, now.year)
    h12 = now.hour % 12 or 12
    suffix = (" p.m." if now.hour >= 12 else " a.m.") if uk else (" PM" if now.hour >= 12 else " AM")
    forms = {
        "datetime": uk_slash if uk else us_slash,
        "datetime1": uk_slash if uk else us_slash,
        "datetime2": ("%s, %d %s %d" % (day_name, now.day, month, now.year)) if uk
        else ("%s, %s %d, %d" % (day_name, month, now.day, now.year)),
        "datetime3": ("%d %s, %d" if uk else "%d %s %d") % (now.day, month, now.year),
        "datetime4": ("%d %s %d" % (now.day, month, now.year)) if uk else ("%s %d, %d" % (month, now.day, now.year)),
        "datetime5": "%d-%s-%s" % (now.day, short, yy),
        "datetime6": "%s %s" % (month, yy),
        "datetime7": "%s-%s" % (short, yy),
        "datetime8": (uk_slash + now.strftime(" %H:%M")) if uk else ("%s %d:%02d%s" % (us_slash, h12, now.minute, " PM" if now.hour >= 12 else " AM")),
        "datetime9": (uk_slash + now.strftime(" %H:%M:%S")) if uk else ("%s %d:%02d:%02d%s" % (us_slash, h12, now.minute, now.second, " PM" if now.hour >= 12 else " AM")),
        "datetime10": now.strftime("%H:%M"),
        "datetime11": now.strftime("%H:%M:%S"),
        "datetime12": "%d:%02d%s" % (h12, now.minute, suffix),
        "datetime13": "%d:%02d:%02d%s" % (h12, now.minute, now.second, suffix),
    }
    return forms.get(kind)


def paragraph(p, now):
    text = ""
    for c in p:
        if c.tag == q(A, "r"):
            text += "".join(t.text or "" for t in c.findall(q(A, "t")))
        elif c.tag == q(A, "fld"):
            shown = None
            kind = c.get("type", "")
            if kind.startswith("datetime"):
                for rpr in c.findall(q(A, "rPr")):
                    if rpr.get("lang") in ("en-US", "en-GB"):
                        shown = date_text(kind, rpr.get("lang"), now)
                        if shown:
                            break
            text += shown if shown is not None else "".join(t.text or "" for t in c.findall(q(A, "t")))
        elif c.tag == q(A, "br"):
            text += "\n"
    return text


def paragraphs(tx_body, now):
    return [paragraph(p, now) for p in tx_body.findall(q(A, "p"))]


def typed_placeholders(tree):
    """{idx: type} of a layout's or master's top-level typed placeholders
    (date, footer and slide number aside), the first of each idx."""
    out = {}
    for c in tree if tree is not None else []:
        ph = c.find("./*/{%s}nvPr/{%s}ph" % (P, P))
        if ph is not None and ph.get("idx") and ph.get("type") not in (None, "dt", "ftr", "sldNum"):
            out.setdefault(ph.get("idx"), ph.get("type"))
    return out


def parents(zf, part):
    """The typed placeholders of a slide's layout and of its master."""
    found = []
    for suffix in ("/slideLayout", "/slideMaster"):
        target = next((t for k, t in rels(zf, part).values() if k.endswith(suffix) and t in zf.namelist()), None)
        if target is None:
            break
        found.append(typed_placeholders(parse(zf, target).find("./{%s}cSld/{%s}spTree" % (P, P))))
        part = target
    return found


def shapes(tree, now, out, inherited=()):
    for c in tree:
        if c.tag == q(P, "sp"):
            body = c.find(q(P, "txBody"))
            if body is not None:
                shape = {"paragraphs": paragraphs(body, now)}
                ph = c.find("./{%s}nvSpPr/{%s}nvPr/{%s}ph" % (P, P, P))
                if ph is not None:
                    kind = ph.get("type")
                    # An idx-only placeholder is its layout's (else its
                    # master's) kind of that idx, else an object.
                    for table in inherited if kind is None else ():
                        kind = table.get(ph.get("idx"))
                        if kind:
                            break
                    shape["placeholder"] = kind or "obj"
                out.append(shape)
        elif c.tag == q(P, "grpSp"):
            shapes(c, now, out, inherited)
        elif c.tag == q(P, "graphicFrame"):
            tbl = c.find("./{%s}graphic/{%s}graphicData/{%s}tbl" % (A, A, A))
            if tbl is not None:
                rows = []
                for tr in tbl.findall(q(A, "tr")):
                    cells = []
                    for tc in tr.findall(q(A, "tc")):
                        body = tc.find(q(A, "txBody"))
                        cells.append("\n".join(paragraphs(body, now)) if body is not None else "")
                    rows.append(cells)
                out.append({"table": rows})
    return out


def is_body(sp):
    ph = sp.find("./{%s}nvSpPr/{%s}nvPr/{%s}ph" % (P, P, P))
    return ph is not None and ph.get("type") == "body" and sp.find(q(P, "txBody")) is not None


def notes(zf, part, now):
    for kind, target in rels(zf, part).values():
        if kind.endswith("/notesSlide") and target in zf.namelist():
            tree = parse(zf, target).find("./{%s}cSld/{%s}spTree" % (P, P))
            candidates = []
            for c in tree if tree is not None else []:
                if c.tag == q(P, "sp"):
                    candidates.append(c)
                elif c.tag == q(P, "grpSp"):
                    candidates.extend(g for g in c if g.tag == q(P, "sp"))
            for sp in candidates:
                ph = sp.find("./{%s}nvSpPr/{%s}nvPr/{%s}ph" % (P, P, P))
                if ph is not None and ph.get("type") == "body":
                    body = sp.find(q(P, "txBody"))
                    return paragraphs(body, now) if body is not None else []
            return []
    return []


def slide_list(zf):
    """(relationship type, part name or None) of each p:sldId of the
    presentation part, in p:sldIdLst order."""
    main = main_part(zf)
    main_rels = rels(zf, main)
    lst = parse(zf, main).find(q(P, "sldIdLst"))
    return [main_rels.get(sid.get(q(R, "id")), ("", None)) for sid in (lst if lst is not None else [])]


def reading(data, now):
    zf = zipfile.ZipFile(io.BytesIO(data))
    slides, seen = [], set()
    for kind, part in slide_list(zf):
        if not part or not kind.endswith("/slide") or part in seen or part not in zf.namelist():
            continue
        seen.add(part)
        slide = parse(zf, part)
        show = slide.get("show")
        tree = slide.find("./{%s}cSld/{%s}spTree" % (P, P))
        slides.append({"hidden": show is not None and show.lower() in FALSE,
                       "shapes": shapes(tree, now, [], parents(zf, part)) if tree is not None else [],
                       "notes": notes(zf, part, now)})
    return {"slides": slides}


def plain(expected):
    lines = []
    for n, slide in enumerate(expected["slides"], 1):
        lines.append("# slide %d%s" % (n, " hidden" if slide["hidden"] else ""))
        for shape in slide["shapes"]:
            if "table" in shape:
                lines.extend("\t".join(row) for row in shape["table"])
            else:
                lines.extend(shape["paragraphs"])
        if slide["notes"]:
            lines.append("# notes")
            lines.extend(slide["notes"])
    return "".join(line + "\n" for line in lines)


def main():
    import msoffcrypto

    kelmo, corpus = kc.kelmo(), kc.corpus()
    rows = [r for r in kc.rows(corpus) if r["format"] == "pptx"]
    work = tempfile.mkdtemp(prefix="pptx-text-")
    jobs, password_files = [], []
    for row in rows:
        path = kc.file_path(corpus, row)
        extra = []
        if row["encrypted"] == "yes":
            extra = ["--password-file", kc.password_file(work, row["password"])]
        jobs.append(["text", "--json"] + extra + [path])
        jobs.append(["text"] + extra + [path])
    results = kc.batch(kelmo, jobs)
    now = datetime.datetime.now()
    failures, opened = [], 0
    for i, row in enumerate(rows):
        path = kc.file_path(corpus, row)
        fuzzed = "fuzzed" in row["notes"]
        as_json, as_text = results[2 * i], results[2 * i + 1]
        try:
            with open(path, "rb") as f:
                data = f.read()
            if row["encrypted"] == "yes":
                office = msoffcrypto.OfficeFile(io.BytesIO(data))
                office.load_key(password=row["password"])
                out = io.BytesIO()
                office.decrypt(out)
                data = out.getvalue()
            expected = reading(data, now)
        except Exception as error:  # noqa: BLE001 - the lxml side cannot read it
            expected = None
            if not fuzzed:
                failures.append("%s: lxml cannot read it: %s" % (row["path"], error))
                continue
        if as_json.returncode != 0:
            lines = as_json.stderr.decode(errors="replace").strip().splitlines()
            if fuzzed and as_json.returncode == 1 and len(lines) == 1:
                continue
            failures.append("%s: status %d: %s" % (row["path"], as_json.returncode, " | ".join(lines)))
            continue
        opened += 1
        got = json.loads(as_json.stdout.decode("utf-8"))
        if expected is None:
            continue
        if got != expected:
            for n, (a, b) in enumerate(zip(got["slides"], expected["slides"]), 1):
                if a != b:
                    failures.append("%s: slide %d differs:\n  kelmo %s\n  lxml  %s"
                                    % (row["path"], n, json.dumps(a)[:600], json.dumps(b)[:600]))
                    break
            else:
                failures.append("%s: %d slides, lxml %d" % (row["path"], len(got["slides"]), len(expected["slides"])))
            continue
        if as_text.returncode != 0 or as_text.stdout.decode("utf-8") != plain(expected):
            failures.append("%s: plain text differs from the JSON reading" % row["path"])
    print("opened %d/%d" % (opened, len(rows)))
    for failure in failures:
        print("FAIL " + failure)
    kc.compared(opened, "decks", len(failures))
    return 0


if __name__ == "__main__":
    sys.exit(main())
