#!/usr/bin/python3
"""Large charts drawn to PDF by `kelmo convert FILE OUT.pdf --chart 1`
against LibreOffice converting the same chart part alone on a slide (less a
deck without a chart), in one run: a scatter of 100,000 points, a pie of
1,000 slices, a line of 5,000 labelled points, a 3-D clustered column
chart of 50 categories by 5 series (every value distinct, so each bar is
cut where the others end) and a 3-D surface of 50 by 50, each written by
openpyxl with its caches. Prints wall and CPU seconds and the CPU ratio to the peer.

usage: bench/chart_render_bench.py KELMO
"""
import os
import resource
import shutil
import subprocess
import sys
import tempfile
import time
import zipfile

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "tests", "interop"))
os.environ.setdefault("KELMO", sys.argv[1] if len(sys.argv) > 1 else "kelmo")
os.environ.setdefault("KELMO_SHARED_DIR", os.path.join(here, "..", "..", "shared"))
import chart_fixtures  # noqa: E402
import chart_render_libreoffice as render  # noqa: E402
import libreoffice  # noqa: E402

kelmo = sys.argv[1]
work = tempfile.mkdtemp(prefix="kelmo-chart-bench-")


def book(kind, n, labelled=False):
    from openpyxl.chart import LineChart, PieChart, Reference, ScatterChart, Series
    from openpyxl.chart.label import DataLabelList

    rows = [["x", "y"]] + [[i + 1, (i * 37) % 101 + 1] for i in range(n)]
    workbook, sheet = chart_fixtures._sheet(rows)
    if kind == "scatter":
        chart = ScatterChart()
        s = Series(Reference(sheet, min_col=2, min_row=1, max_row=n + 1),
                   Reference(sheet, min_col=1, min_row=2, max_row=n + 1), title_from_data=True)
        s.title_text = "y"
        chart_fixtures._caches(s, None, [[r[0] for r in rows[1:]], [r[1] for r in rows[1:]]])
        chart.series.append(s)
    else:
        chart = PieChart() if kind == "pie" else LineChart()
        chart.add_data(Reference(sheet, min_col=2, min_row=1, max_row=n + 1), titles_from_data=True)
        chart.set_categories(Reference(sheet, min_col=1, min_row=2, max_row=n + 1))
        s = chart.series[0]
        s.title_text = "y"
        chart_fixtures._caches(s, [r[0] for r in rows[1:]], [[r[1] for r in rows[1:]]])
        if labelled:
            s.dLbls = DataLabelList(showVal=True, showCatName=False, showSerName=False, showPercent=False,
                                    showLegendKey=False, showBubbleSize=False)
    chart.width, chart.height = 24, 14
    sheet.add_chart(chart, "D2")
    path = os.path.join(work, f"{kind}{n}.xlsx")
    workbook.save(path)
    return path


def bars3d(categories, series):
    from openpyxl.chart import BarChart3D, Reference

    rows = [["c"] + [f"s{k}" for k in range(series)]]
    rows += [[f"c{i}"] + [(i * series + k) * 7 % 251 + 1 for k in range(series)] for i in range(categories)]
    workbook, sheet = chart_fixtures._sheet(rows)
    chart = BarChart3D()
    chart.add_data(Reference(sheet, min_col=2, min_row=1, max_col=series + 1, max_row=categories + 1),
                   titles_from_data=True)
    chart.set_categories(Reference(sheet, min_col=1, min_row=2, max_row=categories + 1))
    for k, s in enumerate(chart.series):
        s.title_text = f"s{k}"
        chart_fixtures._caches(s, [r[0] for r in rows[1:]], [[r[k + 1] for r in rows[1:]]])
    chart.width, chart.height = 24, 14
    sheet.add_chart(chart, "H2")
    path = os.path.join(work, f"bars3d{categories}x{series}.xlsx")
    workbook.save(path)
    return path


def surface(side):
    """A 3-D surface of side categories by side series: a hill of ripples,
    the values bench/chart_surface_bench.cpp cuts and sorts."""
    import math

    from openpyxl.chart import Reference, SurfaceChart3D

    rows = [["c"] + [f"s{n}" for n in range(side)]]
    rows += [[f"c{i}"] + [round(50 + 40 * math.sin(i / 5) * math.cos(n / 7), 2) for n in range(side)]
             for i in range(side)]
    workbook, sheet = chart_fixtures._sheet(rows)
    chart = SurfaceChart3D()
    chart.add_data(Reference(sheet, min_col=2, min_row=1, max_col=side + 1, max_row=side + 1), titles_from_data=True)
    chart.set_categories(Reference(sheet, min_col=1, min_row=2, max_row=side + 1))
    for n, s in enumerate(chart.series):
        s.title_text = f"s{n}"
        chart_fixtures._caches(s, [r[0] for r in rows[1:]], [[r[n + 1] for r in rows[1:]]])
    chart.width, chart.height = 24, 14
    sheet.add_chart(chart, "H2")
    path = os.path.join(work, f"surface{side}x{side}.xlsx")
    workbook.save(path)
    return path


def timed(args):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.monotonic()
    subprocess.run(args, check=True, capture_output=True)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return time.monotonic() - start, (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)


cases = [("scatter of 100,000 points", book("scatter", 100000)), ("pie of 1,000 slices", book("pie", 1000)),
         ("line of 5,000 labelled points", book("line", 5000, labelled=True)),
         ("3-D clustered bars of 50 x 5", bars3d(50, 5)), ("3-D surface of 50 x 50", surface(50))]
peer = libreoffice.program()
empty = os.path.join(work, "empty.pptx")
render.deck(cases[0][1], "xl/charts/chart1.xml", 680, 397, empty)
# The empty deck: the same slide without its graphic frame.
with zipfile.ZipFile(empty) as z, zipfile.ZipFile(os.path.join(work, "blank.pptx"), "w") as out:
    for name in z.namelist():
        data = z.read(name)
        if name == "ppt/slides/slide1.xml":
            data = data.split(b"<p:graphicFrame>")[0] + b"</p:spTree></p:cSld></p:sld>"
        out.writestr(name, data)
blank = os.path.join(work, "blank.pptx")
print(f"{'chart':32} {'kelmo wall':>10} {'kelmo cpu':>10} {'peer cpu':>10} {'ratio':>7}")
for label, path in cases:
    wall, cpu = timed([kelmo, "convert", path, os.path.join(work, "ours.pdf"), "--chart", "1"])
    peer_cpu = float("nan")
    if peer:
        deck = os.path.join(work, "deck.pptx")
        render.deck(path, "xl/charts/chart1.xml", 680, 397, deck)
        profile = f"-env:UserInstallation=file://{work}/lo"
        _, base = timed([peer, profile, "--headless", "--convert-to", "pdf", "--outdir", work, blank])
        _, full = timed([peer, profile, "--headless", "--convert-to", "pdf", "--outdir", work, deck])
        peer_cpu = full - base
    print(f"{label:32} {wall:10.2f} {cpu:10.2f} {peer_cpu:10.2f} {cpu / peer_cpu if peer_cpu > 0 else float('nan'):7.2f}")
# The surface's faces as drawn; bench/chart_surface_bench.cpp times their
# cutting and their painting order alone.
log = subprocess.run([kelmo, "dump", cases[-1][1], "canvas", "--chart", "1"], check=True, capture_output=True,
                     text=True).stdout
print(f"50 x 50 surface: {sum(line.startswith('fillPath ') for line in log.splitlines())} paths filled")
shutil.rmtree(work)
