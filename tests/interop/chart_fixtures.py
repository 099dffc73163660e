#!/usr/bin/python3
"""Workbooks of the chart kinds the corpus lacks, written by openpyxl (an
independent writer) at test time, one chart a file. openpyxl writes
references without caches, so each cache is written here from the values
put in the cells; openpyxl reads every file back to confirm the kinds,
values, markers, error-bar references and explosions it was given.

    make(folder) -> [(path, name)]      the files written
    confirm(made) -> [fault]            openpyxl's read-back against them
"""
import os

SYMBOLS = ["circle", "dash", "diamond", "dot", "plus", "square", "star", "triangle", "x"]


def _caches(series, categories, columns):
    """Caches of a series' references from the cell values (columns: the
    value lists the references name, in the order val/xVal, yVal, size)."""
    from openpyxl.chart.data_source import NumData, NumVal, StrData, StrVal

    def numbers(values):
        return NumData(ptCount=len(values), pt=[NumVal(idx=i, v=v) for i, v in enumerate(values) if v is not None])

    def texts(values):
        return StrData(ptCount=len(values), pt=[StrVal(idx=i, v=str(v)) for i, v in enumerate(values)])

    refs = [getattr(series, name, None) for name in ("val", "xVal", "yVal", "bubbleSize")]
    refs = [r for r in refs if r is not None and r.numRef is not None]
    for ref, values in zip(refs, columns):
        ref.numRef.numCache = numbers(values)
    if categories is not None and getattr(series, "cat", None) is not None:
        if series.cat.numRef is not None and any(isinstance(c, str) for c in categories):
            from openpyxl.chart.data_source import AxDataSource, StrRef

            series.cat = AxDataSource(strRef=StrRef(f=series.cat.numRef.f))
        if series.cat.numRef is not None:
            series.cat.numRef.numCache = numbers(categories)
        elif series.cat.strRef is not None:
            series.cat.strRef.strCache = texts(categories)
    if series.tx is not None and series.tx.strRef is not None:
        series.tx.strRef.strCache = texts([series.title_text])


def _sheet(rows):
    from openpyxl import Workbook

    book = Workbook()
    sheet = book.active
    for row in rows:
        sheet.append(row)
    return book, sheet


def _category_chart(chart, rows, columns, markers=None):
    """A chart over row 1 names, column A categories and the value columns."""
    from openpyxl.chart import Reference

    book, sheet = _sheet(rows)
    n = len(rows) - 1
    for c in columns:
        chart.add_data(Reference(sheet, min_col=c, min_row=1, max_row=n + 1), titles_from_data=True)
    chart.set_categories(Reference(sheet, min_col=1, min_row=2, max_row=n + 1))
    categories = [r[0] for r in rows[1:]]
    for s, c in zip(chart.series, columns):
        s.title_text = rows[0][c - 1]
        _caches(s, categories, [[r[c - 1] for r in rows[1:]]])
    return book, sheet


def make(folder):
    from openpyxl.chart import (AreaChart, BubbleChart, DoughnutChart, LineChart, PieChart, RadarChart, Reference,
                                ScatterChart, Series)
    from openpyxl.chart.error_bar import ErrorBars
    from openpyxl.chart.data_source import NumDataSource, NumRef
    from openpyxl.chart.marker import DataPoint, Marker
    from openpyxl.chart.shapes import GraphicalProperties

    rows = [["Name", "First", "Second", "Third"], ["a", 4, 2, 7], ["b", 6, 5, 3], ["c", 3, 8, 5], ["d", 8, 4, 6]]
    made = []

    def save(book, sheet, chart, name):
        chart.width, chart.height = 16, 9
        sheet.add_chart(chart, "F2")
        path = os.path.join(folder, name + ".xlsx")
        book.save(path)
        made.append((path, name, chart))

    chart = PieChart()
    chart.title = "Exploded pie"
    book, sheet = _category_chart(chart, rows, [2])
    chart.series[0].explosion = 10
    for idx, colour in ((0, "C00000"), (2, "00B050")):
        point = DataPoint(idx=idx, explosion=20)
        point.graphicalProperties = GraphicalProperties(solidFill=colour)
        chart.series[0].dPt.append(point)
    save(book, sheet, chart, "pie_exploded")

    chart = DoughnutChart(holeSize=50)
    chart.title = "Doughnut"
    book, sheet = _category_chart(chart, rows, [2])
    save(book, sheet, chart, "doughnut_hole50")

    chart = LineChart()
    chart.title = "Markers"
    wide = [["Name"] + ["S%d" % i for i in range(len(SYMBOLS))]]
    wide += [[c] + [i + 1 + j * (i % 3) for i in range(len(SYMBOLS))] for j, c in enumerate("abcd")]
    book, sheet = _category_chart(chart, wide, list(range(2, 2 + len(SYMBOLS))))
    for s, symbol in zip(chart.series, SYMBOLS):
        s.marker = Marker(symbol=symbol, size=7)
    save(book, sheet, chart, "line_markers")

    chart = LineChart()
    chart.title = "Error bars"
    book, sheet = _category_chart(chart, rows + [], [2, 3])
    for r, (plus, minus) in enumerate(((1, 0.5), (2, 1), (1, 1), (0.5, 2))):
        sheet.cell(row=r + 2, column=6, value=plus)
        sheet.cell(row=r + 2, column=7, value=minus)
    bars = ErrorBars(errDir="y", errBarType="both", errValType="cust", noEndCap=False)
    bars.plus = NumDataSource(numRef=NumRef(f="'Sheet'!$F$2:$F$5"))
    bars.minus = NumDataSource(numRef=NumRef(f="'Sheet'!$G$2:$G$5"))
    from openpyxl.chart.data_source import NumData, NumVal

    bars.plus.numRef.numCache = NumData(ptCount=4, pt=[NumVal(idx=i, v=v) for i, v in enumerate((1, 2, 1, 0.5))])
    bars.minus.numRef.numCache = NumData(ptCount=4, pt=[NumVal(idx=i, v=v) for i, v in enumerate((0.5, 1, 1, 2))])
    chart.series[0].errBars = bars
    from openpyxl.chart.trendline import Trendline

    chart.series[1].trendline = Trendline(trendlineType="linear")
    save(book, sheet, chart, "line_error_bars")

    chart = AreaChart(grouping="stacked")
    chart.title = "Stacked areas"
    book, sheet = _category_chart(chart, rows, [2, 3, 4])
    save(book, sheet, chart, "area_stacked")

    for style, name in (("lineMarker", "scatter_lines"), ("smoothMarker", "scatter_smooth")):
        chart = ScatterChart(scatterStyle=style)
        chart.title = "Scatter " + style
        points = [["x", "y1", "y2"], [1, 2, 5], [2, 4, 3], [4, 3, 6], [7, 6, 2]]
        book, sheet = _sheet(points)
        xs = Reference(sheet, min_col=1, min_row=2, max_row=5)
        for c in (2, 3):
            s = Series(Reference(sheet, min_col=c, min_row=1, max_row=5), xs, title_from_data=True)
            s.title_text = points[0][c - 1]
            s.smooth = style == "smoothMarker"
            s.marker = Marker(symbol="circle" if c == 2 else "triangle", size=7)
            _caches(s, None, [[r[0] for r in points[1:]], [r[c - 1] for r in points[1:]]])
            chart.series.append(s)
        save(book, sheet, chart, name)

    from openpyxl.chart import BarChart
    from openpyxl.chart.label import DataLabel
    from openpyxl.chart.label import DataLabelList as Labels

    def DataLabelList(**switches):
        # Every switch written: a reader may take an absent one as set.
        for name in ("showLegendKey", "showVal", "showCatName", "showSerName", "showPercent", "showBubbleSize"):
            switches.setdefault(name, False)
        return Labels(**switches)

    chart = PieChart()
    chart.title = "Labelled pie"
    book, sheet = _category_chart(chart, rows, [2])
    chart.series[0].dLbls = DataLabelList(showVal=True, showCatName=True, showPercent=True, dLblPos="outEnd")
    save(book, sheet, chart, "pie_labels")

    chart = BarChart()
    chart.title = "Labelled bars"
    book, sheet = _category_chart(chart, rows, [2, 3])
    chart.series[0].dLbls = DataLabelList(showVal=True, dLblPos="outEnd", numFmt="0.0")
    chart.series[0].dLbls.dLbl = [DataLabel(idx=1, showVal=False)]
    chart.series[1].dLbls = DataLabelList(showVal=True, dLblPos="inEnd")
    save(book, sheet, chart, "bar_labels")

    chart = LineChart()
    chart.title = "Labelled line"
    book, sheet = _category_chart(chart, rows, [2])
    chart.series[0].dLbls = DataLabelList(showVal=True, dLblPos="t")
    save(book, sheet, chart, "line_labels")

    from openpyxl.chart import StockChart
    from openpyxl.chart.axis import ChartLines
    from openpyxl.chart.updown_bars import UpDownBars

    chart = StockChart()
    chart.title = "Stock"
    days = [["Day", "Open", "High", "Low", "Close"], ["d1", 20, 28, 18, 26], ["d2", 26, 27, 21, 22],
            ["d3", 22, 30, 20, 29], ["d4", 29, 31, 24, 25]]
    book, sheet = _category_chart(chart, days, [2, 3, 4, 5])
    for s in chart.series:
        s.graphicalProperties.line.noFill = True
    chart.hiLowLines = ChartLines()
    chart.upDownBars = UpDownBars(gapWidth=150)
    save(book, sheet, chart, "stock_four")

    chart = RadarChart(type="marker")
    chart.title = "Radar"
    book, sheet = _category_chart(chart, rows, [2, 3])
    save(book, sheet, chart, "radar_marker")

    chart = BubbleChart()
    chart.title = "Bubbles"
    table = [["x", "y", "size"], [1, 2, 3], [2, 5, 6], [3, 3, 9], [4, 6, 12]]
    book, sheet = _sheet(table)
    for k in range(3):
        xs = Reference(sheet, min_col=1, min_row=2, max_row=5)
        ys = Reference(sheet, min_col=2, min_row=2, max_row=5)
        sizes = Reference(sheet, min_col=3, min_row=2, max_row=5)
        s = Series(values=ys, xvalues=xs, zvalues=sizes, title="Set %d" % (k + 1))
        _caches(s, None, [[r[0] for r in table[1:]], [r[1] + k for r in table[1:]], [r[2] * (k + 1) for r in table[1:]]])
        chart.series.append(s)
    save(book, sheet, chart, "bubble_three")

    from openpyxl.chart import ProjectedPieChart
    from openpyxl.chart.pie_chart import CustomSplit

    spending = [["Item", "Amount"], ["Rent", 40], ["Food", 25], ["Travel", 15], ["Books", 8], ["Games", 7],
                ["Misc", 5]]
    for name, kind, split, position in OF_PIES:
        chart = ProjectedPieChart()
        chart.title = f"{kind} of pie by {split}"
        chart.type = kind
        chart.splitType = split
        if split == "cust":
            chart.custSplit = CustomSplit(secondPiePt=[0, 2])
        else:
            chart.splitPos = position
        book, sheet = _category_chart(chart, spending, [2])
        chart.series[0].dLbls = DataLabelList(showPercent=True)
        save(book, sheet, chart, name)

    from openpyxl.chart import SurfaceChart, SurfaceChart3D

    # A hill over five categories by four series, every band of its scale met.
    grid = [["Name", "Back", "Middle", "Near", "Front"]]
    grid += [[c] + [round(10 - (i - 2) ** 2 - (j - 1.5) ** 2 * 2, 1) for j in range(4)] for i, c in enumerate("abcde")]
    for kind, wireframe, name in ((SurfaceChart, False, "surface"), (SurfaceChart3D, False, "surface_3d"),
                                  (SurfaceChart3D, True, "surface_3d_wireframe")):
        chart = kind()
        chart.title = name.replace("_", " ").capitalize()
        chart.wireframe = wireframe
        book, sheet = _category_chart(chart, grid, [2, 3, 4, 5])
        save(book, sheet, chart, name)
    return [(path, name) for path, name, _ in made]


# Of-pie charts: each split type once, pie and bar in turn.
OF_PIES = (("pie_of_pie_pos", "pie", "pos", 3), ("bar_of_pie_val", "bar", "val", 10),
           ("pie_of_pie_percent", "pie", "percent", 8), ("bar_of_pie_cust", "bar", "cust", None))


def confirm(made):
    """openpyxl's reading of each file against what make() wrote."""
    import openpyxl

    faults = []
    expected = {"pie_exploded": "pieChart", "doughnut_hole50": "doughnutChart", "line_markers": "lineChart",
                "line_error_bars": "lineChart", "area_stacked": "areaChart", "scatter_lines": "scatterChart",
                "scatter_smooth": "scatterChart", "radar_marker": "radarChart", "bubble_three": "bubbleChart",
                "pie_labels": "pieChart", "bar_labels": "barChart", "line_labels": "lineChart",
                "stock_four": "stockChart", "surface": "surfaceChart", "surface_3d": "surface3DChart",
                "surface_3d_wireframe": "surface3DChart", **{name: "ofPieChart" for name, *_ in OF_PIES}}
    for path, name in made:
        charts = openpyxl.load_workbook(path).active._charts
        if len(charts) != 1 or charts[0].tagname != expected[name]:
            faults.append(f"{name}: openpyxl reads {[c.tagname for c in charts]}")
            continue
        chart = charts[0]
        for s in chart.series:
            ref = (s.val or s.yVal).numRef
            if ref is None or ref.numCache is None or not ref.numCache.pt:
                faults.append(f"{name}: a series without its cache")
        if name == "line_markers":
            got = [s.marker.symbol if s.marker else None for s in chart.series]
            if got != SYMBOLS:
                faults.append(f"{name}: markers {got}")
        if name == "line_error_bars":
            bars = chart.series[0].errBars
            if bars is None or bars.plus.numRef.f != "'Sheet'!$F$2:$F$5" or len(bars.minus.numRef.numCache.pt) != 4:
                faults.append(f"{name}: error bars {bars}")
        if name == "pie_labels":
            labels = chart.series[0].dLbls
            if labels is None or not (labels.showVal and labels.showCatName and labels.showPercent) \
                    or labels.dLblPos != "outEnd":
                faults.append(f"{name}: labels {labels}")
        if name == "bar_labels":
            labels = chart.series[0].dLbls
            if labels is None or [d.idx for d in labels.dLbl] != [1] or labels.numFmt != "0.0":
                faults.append(f"{name}: labels {labels}")
        if name in {of[0]: of for of in OF_PIES}:
            _, kind, split, position = {of[0]: of for of in OF_PIES}[name]
            points = chart.custSplit.secondPiePt if chart.custSplit is not None else None
            if chart.type != kind or chart.splitType != split or (
                    list(points or []) != [0, 2] if split == "cust" else chart.splitPos != position):
                faults.append(f"{name}: {chart.type} split {chart.splitType} at {chart.splitPos} {points}")
        if name.startswith("surface"):
            wireframe = chart.wireframe
            if bool(wireframe) != name.endswith("wireframe") or len(chart.series) != 4:
                faults.append(f"{name}: wireframe {wireframe}, {len(chart.series)} series")
        if name == "pie_exploded":
            points = chart.series[0].dPt
            if [p.idx for p in points] != [0, 2] or chart.series[0].explosion != 10:
                faults.append(f"{name}: data points {[p.idx for p in points]}")
    return faults


if __name__ == "__main__":
    # python3 tests/interop/chart_fixtures.py fuzz/seeds/fuzz_chart_render:
    # each generated chart part as a seed of the chart renderer's fuzzer.
    import sys
    import tempfile
    import zipfile

    with tempfile.TemporaryDirectory() as work:
        for path, name in make(work):
            with zipfile.ZipFile(path) as package:
                part = package.read("xl/charts/chart1.xml")
            with open(os.path.join(sys.argv[1], f"generated_{name}.xml"), "wb") as seed:
                seed.write(part)
