# kelmo-check
"""kelmo dump FILE charts against lxml over every chart part of the
corpus's DOCX, XLSX and PPTX files: the element lines under each chart's
first line must equal, byte for byte, those chart_tree_model writes from
the same part (names matched on namespace URI and local name, values by
the chart tables' rules). Each chart's frame is checked against its
graphic frame's extent where the part gives one in EMU (a zero extent on a
sheet is the anchor's to give, and is not checked). A worksheet
chart's references without a cache get one from the cells they name, as
openpyxl reads those cells ("from=cells"). A part the archive cannot give
must show no chart and one stderr line, never a crash."""

import kelmo_check as kc
kc.need_modules('lxml')
import os
import posixpath
import zipfile

import warnings

import chart_tree_model as model
from lxml import etree

C_URI = "http://schemas.openxmlformats.org/drawingml/2006/chart"
R_URI = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"


def chart_parts(path):
    """Each chart part's bytes, None for one the archive cannot give."""
    parts = {}
    with zipfile.ZipFile(path) as z:
        for n in z.namelist():
            if (posixpath.dirname(n).endswith("charts") and posixpath.basename(n).startswith("chart")
                    and n.endswith(".xml")):
                try:
                    parts[n] = z.read(n)
                except (zipfile.BadZipFile, OSError, ValueError):
                    parts[n] = None
    return parts


def frames(path):
    """Each chart part's frame extent in points, as its graphic frame gives
    it ("a:ext" of the frame's transform, or a word-processing extent)."""
    out = {}
    with zipfile.ZipFile(path) as z:
        names = set(z.namelist())
        for name in names:
            rels = posixpath.join(posixpath.dirname(name), "_rels", posixpath.basename(name) + ".rels")
            if not name.endswith(".xml") or rels not in names or "/charts/" in name:
                continue
            try:
                targets = {r.get("Id"): posixpath.normpath(posixpath.join(posixpath.dirname(name), r.get("Target")))
                           for r in etree.fromstring(z.read(rels)) if r.get("Target")}
                root = etree.fromstring(z.read(name))
            except Exception:
                continue
            for chart in root.iter("{%s}chart" % C_URI):
                target = targets.get(chart.get("{%s}id" % R_URI))
                if not target:
                    continue
                frame = chart
                while frame is not None and etree.QName(frame).localname not in ("graphicFrame", "inline", "anchor"):
                    frame = frame.getparent()
                if frame is None:
                    continue
                ext = None
                for e in frame.iter():
                    if not isinstance(e.tag, str):
                        continue
                    local = etree.QName(e).localname
                    if (local == "ext" and etree.QName(e.getparent()).localname == "xfrm") or local == "extent":
                        ext = e
                        break
                if ext is not None:
                    try:
                        cx, cy = int(ext.get("cx")), int(ext.get("cy"))
                    except (TypeError, ValueError):
                        continue
                    # A sheet's graphic frame may leave its extent at zero:
                    # its anchor then gives the chart's size.
                    if cx or cy:
                        out[target] = "%.2f\u00d7%.2f" % (cx / 12700, cy / 12700)
    return out


def blocks(text):
    """(header, lines) per chart of a dump."""
    out = []
    for line in text.split("\n"):
        if line.startswith("chart "):
            out.append((line, []))
        elif line and out:
            out[-1][1].append(line)
    return out


def compare(paths, base):
    """Dumps every file's charts in one kelmo batch and compares each chart
    part with the lxml walk: (equal, total, differences), each difference
    naming the file (relative to base), the chart and the line."""
    files = []
    for path in paths:
        try:
            parts = chart_parts(path)
        except (zipfile.BadZipFile, OSError, KeyError):
            continue
        if parts:
            files.append((path, parts))
    results = kc.batch(kc.kelmo(), [["dump", path, "charts"] for path, _ in files])
    total = equal = 0
    differences = []
    for (path, parts), result in zip(files, results):
        name = os.path.relpath(path, base)
        if b"Sanitizer" in result.stderr or result.returncode not in (0, 1):
            differences.append("%s: kelmo ended with %d: %s" % (name, result.returncode, result.stderr[-300:]))
            continue
        shown = {}
        for header, lines in blocks(result.stdout.decode("utf-8")):
            shown[header.split(" ")[2]] = (header, lines)
        framed = frames(path)
        cells = None
        if path.endswith(".xlsx"):
            try:
                import openpyxl
                cells = model.workbook_cells(openpyxl.load_workbook(path, data_only=True))
            except Exception:  # openpyxl absent or refusing the file: caches stay as written
                cells = None
        for part, data in sorted(parts.items()):
            total += 1
            if data is None:
                # The archive cannot give the part: one line on stderr, no
                # crash, and no chart shown for it.
                if part in shown or len(kc.lines(result.stderr)) != 1:
                    differences.append("%s %s: unreadable part, yet shown or not one stderr line" % (name, part))
                else:
                    equal += 1
                continue
            try:
                expected = model.chart_lines(data, cells)
            except Exception:  # lxml refuses the part: kelmo must skip it
                if part in shown:
                    differences.append("%s %s: not well-formed, yet dumped" % (name, part))
                else:
                    equal += 1
                continue
            if part not in shown:
                differences.append("%s %s: no chart shown" % (name, part))
                continue
            header, got = shown[part]
            frame = header.rsplit(" frame=", 1)[-1]
            if part in framed and frame != framed[part]:
                differences.append("%s %s: frame %s, the graphic frame's %s" % (name, part, frame, framed[part]))
                continue
            if got == expected:
                equal += 1
                continue
            at = next(i for i in range(max(len(got), len(expected)))
                      if i >= len(got) or i >= len(expected) or got[i] != expected[i])
            differences.append("%s %s line %d:\n  kelmo: %s\n  lxml:  %s" % (
                name, header.split(" ")[1], at + 2, got[at] if at < len(got) else "(end)",
                expected[at] if at < len(expected) else "(end)"))
    return equal, total, differences


def main():
    warnings.simplefilter("ignore")
    corpus = kc.corpus()
    paths = [kc.file_path(corpus, row) for row in kc.rows(corpus)
             if row["format"] in ("docx", "xlsx", "pptx") and row["encrypted"] != "yes"
             and os.path.isfile(kc.file_path(corpus, row))]
    equal, total, differences = compare(paths, corpus)
    print("corpus: %d/%d chart parts equal" % (equal, total))
    # One chart part of a presentation made not well-formed: its chart is
    # left out with one line on stderr, the other charts are shown.
    source = os.path.join(corpus, "poi", "slideshow", "aascu.org_workarea_downloadasset.aspx_id=5864.pptx")
    if os.path.isfile(source):
        broken = os.path.join(kc.scratch_dir(), "broken-chart.pptx")
        with zipfile.ZipFile(source) as src, zipfile.ZipFile(broken, "w", zipfile.ZIP_DEFLATED) as dst:
            for item in src.infolist():
                data = src.read(item.filename)
                dst.writestr(item, data[:len(data) // 2] if item.filename == "ppt/charts/chart2.xml" else data)
        more_equal, more_total, more = compare([broken], os.path.dirname(broken))
        equal, total, differences = equal + more_equal, total + more_total, differences + more
        run = kc.run_kelmo("dump", broken, "charts")
        total += 1
        if run.returncode == 0 and kc.lines(run.stderr) == [
                "kelmo dump: %s: ppt/charts/chart2.xml is not well-formed; its chart is left out" % broken]:
            equal += 1
        else:
            differences.append("broken-chart.pptx: status %d, stderr %r" % (run.returncode, run.stderr[-300:]))
    print("with the made-broken presentation: %d/%d equal" % (equal, total))
    for line in differences:
        print(line)
    kc.compared(total, "chart parts and checks", total - equal)


if __name__ == "__main__":
    main()
