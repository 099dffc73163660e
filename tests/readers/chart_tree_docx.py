# kelmo-check
"""The DOCX road of kelmo dump FILE charts: a python-docx document, to
which zipfile adds ten corpus chart parts of different kinds (each with its
relationship, content type and an inline drawing of the part's frame size)
shows each chart as its original file does: the same element lines and the
same frame, with the body as host."""

import kelmo_check as kc
kc.need_modules('lxml', 'docx')
import io
import os
import zipfile

import docx

import chart_tree_model as model

W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
CHART_TYPE = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/chart"
CHART_CONTENT = "application/vnd.openxmlformats-officedocument.drawingml.chart+xml"

INLINE = ('<w:p><w:r><w:drawing><wp:inline xmlns:wp="http://schemas.openxmlformats.org/drawingml/2006/'
          'wordprocessingDrawing"><wp:extent cx="%d" cy="%d"/><wp:docPr id="%d" name="Chart %d"/>'
          '<a:graphic xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main"><a:graphicData '
          'uri="http://schemas.openxmlformats.org/drawingml/2006/chart"><c:chart xmlns:c="http://schemas.'
          'openxmlformats.org/drawingml/2006/chart" xmlns:r="http://schemas.openxmlformats.org/officeDocument/'
          '2006/relationships" r:id="rIdChart%d"/></a:graphicData></a:graphic></wp:inline></w:drawing></w:r></w:p>')

SOURCES = ["poi/slideshow/bar-chart.pptx", "poi/slideshow/pie-chart.pptx", "poi/slideshow/radar-chart.pptx",
           "poi/spreadsheet/SimpleScatterChart.xlsx", "poi/spreadsheet/45540_classic_Header.xlsx",
           "poi/spreadsheet/WithThreeCharts.xlsx", "poi/spreadsheet/chartTitle_withTitleFormula.xlsx",
           "poi/slideshow/aascu.org_workarea_downloadasset.aspx_id=5864.pptx", "poi/spreadsheet/45544.xlsx",
           "poi/spreadsheet/DataTableCities.xlsx"]


def charts_of(output):
    out = []
    for line in output.decode("utf-8").split("\n"):
        if line.startswith("chart "):
            out.append([line, []])
        elif line and out:
            out[-1][1].append(line)
    return out


def main():
    corpus = kc.corpus(*SOURCES)
    originals = kc.batch(kc.kelmo(), [["dump", os.path.join(corpus, s), "charts"] for s in SOURCES])
    # The first chart of each file whose kind no earlier pick has.
    picks, kinds = [], set()
    for source, result in zip(SOURCES, originals):
        if result.returncode != 0:
            kc.fail("%s: dump charts failed: %s" % (source, result.stderr))
        charts = charts_of(result.stdout)
        # A worksheet's chart whose caches kelmo made from its cells has
        # no cells in a DOCX: such charts are not picked.
        charts = [c for c in charts if not any(l.endswith(" from=cells") for l in c[1])]
        for header, lines in charts:
            kind = next((l.split()[0] for l in lines if l.startswith(" " * 8) and l[8] != " "
                         and l.split()[0].endswith("Chart")), "")
            if kind not in kinds or header is charts[-1][0]:
                kinds.add(kind)
                with zipfile.ZipFile(os.path.join(corpus, source)) as z:
                    picks.append((source, header, lines, z.read(header.split(" ")[2])))
                break
    if len(picks) != len(SOURCES):
        kc.fail("a source file shows no chart")
    document = docx.Document()
    buffer = io.BytesIO()
    document.save(buffer)
    scratch = kc.scratch_dir()
    path = os.path.join(scratch, "charts.docx")
    inlines, rels, types = [], [], []
    for n, (source, header, lines, data) in enumerate(picks, 1):
        w, h = header.rsplit("frame=", 1)[1].split("\u00d7")
        inlines.append(INLINE % (round(float(w) * 12700), round(float(h) * 12700), 100 + n, n, n))
        rels.append('<Relationship Id="rIdChart%d" Type="%s" Target="charts/chart%d.xml"/>' % (n, CHART_TYPE, n))
        types.append('<Override PartName="/word/charts/chart%d.xml" ContentType="%s"/>' % (n, CHART_CONTENT))
    with zipfile.ZipFile(buffer) as src, zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as dst:
        for item in src.infolist():
            data = src.read(item.filename)
            if item.filename == "word/document.xml":
                text = data.decode("utf-8")
                at = text.index("<w:sectPr")
                data = (text[:at] + "".join(inlines) + text[at:]).encode("utf-8")
            elif item.filename == "word/_rels/document.xml.rels":
                data = data.replace(b"</Relationships>", "".join(rels).encode() + b"</Relationships>")
            elif item.filename == "[Content_Types].xml":
                data = data.replace(b"</Types>", "".join(types).encode() + b"</Types>")
            dst.writestr(item, data)
        for n, pick in enumerate(picks, 1):
            dst.writestr("word/charts/chart%d.xml" % n, pick[3])
    result = kc.run_kelmo("dump", path, "charts")
    if result.returncode != 0:
        kc.fail("dump charts of the built DOCX failed: %s" % result.stderr)
    shown = charts_of(result.stdout)
    faults = 0
    for n, (source, header, lines, data) in enumerate(picks, 1):
        expected = "chart %d word/charts/chart%d.xml host=body frame=%s" % (n, n, header.rsplit("frame=", 1)[1])
        got = shown[n - 1] if n <= len(shown) else ["(none)", []]
        if got[0] != expected or got[1] != lines or lines != model.chart_lines(data):
            faults += 1
            print("%s %s: the DOCX shows %s" % (source, header.split(" ")[2], got[0]))
    print("kinds: " + ", ".join(sorted(kinds)))
    kc.compared(len(picks), "charts", faults)


main()
