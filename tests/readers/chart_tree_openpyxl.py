# kelmo-check
"""kelmo dump FILE charts against openpyxl's chart reader (ws._charts) on
every corpus XLSX with charts, value by value: the chart kinds of each plot
area, bar direction, grouping, gap width, overlap, vary-colours; per series
its index, order, name and value formulas, the format code, point count
and every cached value; per axis its id, position, crossing axis, crossing,
deletion, number format, orientation and major unit; the legend's position
and overlay; the chart style. Values kelmo shows no element for are left
out (openpyxl fills in its defaults there), and so are caches kelmo made
from cells (chart_tree_lxml checks those against openpyxl's cell values).
A sheet whose drawing openpyxl reads no chart of is not counted."""

import kelmo_check as kc
kc.need_modules('openpyxl')
import json
import os
import re
import warnings
import zipfile

import openpyxl


class Node:
    def __init__(self, name, fields, depth):
        self.name, self.fields, self.depth, self.children = name, fields, depth, []

    def kids(self, name):
        return [c for c in self.children if c.name == name]

    def kid(self, name):
        found = self.kids(name)
        return found[-1] if found else None


FIELD = re.compile(r' ([A-Za-z_]+)=("(?:[^"\\]|\\.)*"|\S+)')


def charts_of(text):
    """(header, chartSpace node) per chart of a dump."""
    charts, stack = [], []
    for line in text.split("\n"):
        if line.startswith("chart "):
            charts.append([line, None])
            stack = []
            continue
        if not line.strip() or not charts:
            continue
        depth = (len(line) - len(line.lstrip(" "))) // 2
        name = line.split()[0]
        fields = {k: (json.loads(v) if v.startswith('"') else v) for k, v in FIELD.findall(line[depth * 2 + len(name):])}
        node = Node(name, fields, depth)
        while stack and stack[-1].depth >= depth:
            stack.pop()
        if stack:
            stack[-1].children.append(node)
        else:
            charts[-1][1] = node
        stack.append(node)
    return charts


def flag(node, field):
    return node is not None and node.fields.get(field) == "1"


def first_flag(node, pairs, default):
    for field, value in pairs:
        if flag(node, field):
            return value
    return default


SYMBOLS = {"1": "circle", "2": "dash", "3": "diamond", "4": "dot", "5": "picture", "6": "plus", "7": "square",
           "8": "star", "9": "triangle", "10": "x"}


def compare_marker(faults, where, ours, theirs):
    """A marker's symbol and size against openpyxl's (symbols it reads as
    none or auto are 0 here)."""
    faults.check(theirs is not None, where + ": marker openpyxl lacks")
    if theirs is None:
        return
    symbol = ours.kid("symbol")
    if symbol is not None:
        mine = SYMBOLS.get(symbol.fields.get("m_eMarkerStyle"))
        faults.check(mine == theirs.symbol or mine is None and theirs.symbol in ("none", "auto", None),
                     "%s: symbol %s, openpyxl %s" % (where, mine, theirs.symbol))
    size = ours.kid("size")
    if size is not None and theirs.size is not None:
        faults.check(int(size.fields["m_uiSize"]) == int(theirs.size), where + ": marker size")


LABEL_SWITCHES = ("showVal", "showCatName", "showSerName", "showPercent", "showLegendKey", "showBubbleSize")


def compare_labels(faults, where, ours, theirs):
    """Label switches, position and number format, and the per-point labels'
    indexes, against openpyxl's."""
    if ours is None:
        return
    faults.check(theirs is not None, where + ": data labels openpyxl lacks")
    if theirs is None:
        return
    for switch in LABEL_SWITCHES:
        mine = ours.kid(switch)
        if mine is not None and getattr(theirs, switch, None) is not None:
            faults.check(flag(mine, "m_b" + switch[0].upper() + switch[1:]) == bool(getattr(theirs, switch)),
                         "%s: label switch %s" % (where, switch))
    if ours.kid("dLblPos") is not None:
        faults.check(ours.kid("dLblPos").fields.get("val") == theirs.dLblPos, where + ": label position")
    if ours.kid("numFmt") is not None and theirs.numFmt is not None:
        faults.check(ours.kid("numFmt").fields.get("m_psFormatCode") == theirs.numFmt, where + ": label format")
    mine = [int(d.kid("idx").fields["m_uiIndex"]) for d in ours.kids("dLbl") if d.kid("idx") is not None]
    faults.check(mine == [d.idx for d in (theirs.dLbl or [])], "%s: per-point labels %s, openpyxl %s"
                 % (where, mine[:4], [d.idx for d in (theirs.dLbl or [])][:4]))


def compare_decorations(faults, where, ours, theirs):
    """The series' marker, its data points (index, marker) and its error
    bars' plus and minus references and caches."""
    if ours.kid("marker") is not None and hasattr(theirs, "marker"):
        compare_marker(faults, where + " marker", ours.kid("marker"), theirs.marker)
    points = ours.kids("dPt")
    their_points = list(getattr(theirs, "dPt", []) or [])
    faults.check(len(points) == len(their_points), "%s: %d data points, openpyxl %d"
                 % (where, len(points), len(their_points)))
    for p, q in zip(points, their_points):
        if p.kid("idx") is not None:
            faults.check(int(p.kid("idx").fields["m_uiIndex"]) == q.idx, where + ": data point idx")
        if p.kid("marker") is not None:
            compare_marker(faults, "%s dPt %s marker" % (where, q.idx), p.kid("marker"), q.marker)
    compare_labels(faults, where, ours.kid("dLbls"), getattr(theirs, "dLbls", None))
    bars = ours.kid("errBars")
    their_bars = getattr(theirs, "errBars", None)
    if bars is None:
        return
    faults.check(their_bars is not None, where + ": error bars openpyxl lacks")
    for name in ("plus", "minus"):
        mine = bars.kid(name)
        theirs_ref = getattr(their_bars, name, None) if their_bars is not None else None
        if mine is None or mine.kid("numRef") is None:
            continue
        ref = mine.kid("numRef")
        faults.check(theirs_ref is not None and theirs_ref.numRef is not None
                     and ref.kid("f") is not None and ref.kid("f").fields.get("m_psCText") == theirs_ref.numRef.f,
                     "%s: error bar %s reference" % (where, name))
        cache = ref.kid("numCache")
        their_cache = theirs_ref.numRef.numCache if theirs_ref is not None and theirs_ref.numRef is not None else None
        if cache is not None and "from" not in cache.fields and their_cache is not None:
            ours_pts = [(int(p.fields["idx"]), float(p.fields["v"])) for p in cache.kids("pt") if "v" in p.fields]
            faults.check(ours_pts == [(p.idx, float(p.v)) for p in their_cache.pt],
                         "%s: error bar %s cache" % (where, name))


def compare_chart(faults, where, ours, theirs):
    plot = ours.kid("chart").kid("plotArea") if ours.kid("chart") else None
    if plot is None:
        faults.check(theirs is None, "%s: no plot area, openpyxl has a chart" % where)
        return
    kinds = [c for c in plot.children if c.name.endswith("Chart")]
    faults.check([k.name for k in kinds] == [c.tagname for c in theirs._charts],
                 "%s: kinds %s, openpyxl %s" % (where, [k.name for k in kinds], [c.tagname for c in theirs._charts]))
    for kind, chart in zip(kinds, theirs._charts):
        w = "%s %s" % (where, kind.name)
        if kind.kid("barDir"):
            faults.check(first_flag(kind.kid("barDir"), [("m_bBar", "bar")], "col") == chart.barDir, w + ": barDir")
        g = kind.kid("grouping")
        if g is not None:
            ours_g = first_flag(g, [("m_bClustered", "clustered"), ("m_bPercentStacked", "percentStacked"),
                                    ("m_bStacked", "stacked")], "standard")
            faults.check(ours_g == chart.grouping or g.fields.get("m_bClustered") is None and ours_g == "standard"
                         and chart.grouping == "standard", w + ": grouping %s, openpyxl %s" % (ours_g, chart.grouping))
        for name, attr, field in (("gapWidth", "gapWidth", "m_uiGapWidth"), ("overlap", "overlap", "m_iOverlap")):
            if kind.kid(name) is not None and getattr(chart, attr, None) is not None:
                faults.check(int(kind.kid(name).fields[field]) == int(getattr(chart, attr)), "%s: %s" % (w, name))
        if kind.kid("varyColors") is not None:
            faults.check(flag(kind.kid("varyColors"), "m_bVaryColors") == bool(chart.varyColors), w + ": varyColors")
        series = kind.kids("ser")
        faults.check(len(series) == len(chart.series), w + ": series count")
        for s, t in zip(series, chart.series):
            sw = "%s ser %s" % (w, s.kid("idx").fields.get("m_uiIndex") if s.kid("idx") else "?")
            if s.kid("idx"):
                faults.check(int(s.kid("idx").fields["m_uiIndex"]) == t.idx, sw + ": idx")
            if s.kid("order"):
                faults.check(int(s.kid("order").fields["m_uiOrder"]) == t.order, sw + ": order")
            tx = s.kid("tx")
            if tx is not None and tx.kid("strRef") is not None and tx.kid("strRef").kid("f") is not None:
                faults.check(t.tx is not None and t.tx.strRef is not None
                             and tx.kid("strRef").kid("f").fields.get("m_psCText") == t.tx.strRef.f, sw + ": name")
            compare_decorations(faults, sw, s, t)
            values = s.kid("val") or s.kid("yVal")
            theirs_values = t.val if s.kid("val") else t.yVal
            ref = values.kid("numRef") if values is not None else None
            if ref is None:
                continue
            faults.check(theirs_values is not None and theirs_values.numRef is not None
                         and ref.kid("f").fields.get("m_psCText") == theirs_values.numRef.f, sw + ": value formula")
            cache = ref.kid("numCache")
            their_cache = theirs_values.numRef.numCache if theirs_values and theirs_values.numRef else None
            if cache is None or "from" in cache.fields or their_cache is None:
                continue
            if cache.kid("formatCode") is not None:
                faults.check(cache.kid("formatCode").fields.get("m_psFormatCode") == their_cache.formatCode,
                             sw + ": format code")
            if cache.kid("ptCount") is not None:
                faults.check(int(cache.kid("ptCount").fields["m_uiPointCount"]) == their_cache.ptCount,
                             sw + ": ptCount")
            ours_pts = [(int(p.fields["idx"]), float(p.fields["v"])) for p in cache.kids("pt") if "v" in p.fields]
            theirs_pts = [(p.idx, float(p.v)) for p in their_cache.pt]
            faults.check(ours_pts == theirs_pts, sw + ": points %s, openpyxl %s" % (ours_pts[:4], theirs_pts[:4]))
    axes = {a.fields.get("m_iAxId"): a for ax in plot.children if ax.name.endswith("Ax") for a in ax.kids("axId")}
    for axis in [a for a in plot.children if a.name.endswith("Ax")]:
        their = None
        for candidate in ("x_axis", "y_axis", "z_axis"):
            got = getattr(theirs, candidate, None)
            if got is not None and axis.kid("axId") is not None and got.axId == int(axis.kid("axId").fields["m_iAxId"]):
                their = got
        if their is None:
            continue
        aw = "%s %s %s" % (where, axis.name, axis.kid("axId").fields["m_iAxId"])
        if axis.kid("axPos") is not None:
            faults.check(first_flag(axis.kid("axPos"), [("m_bBottom", "b"), ("m_bTop", "t"), ("m_bLeft", "l")], "r")
                         == their.axPos, aw + ": axPos")
        if axis.kid("crossAx") is not None:
            faults.check(int(axis.kid("crossAx").fields["m_uiCrossAx"]) == their.crossAx & 0xFFFFFFFF,
                         aw + ": crossAx")
        if axis.kid("delete") is not None:
            faults.check(flag(axis.kid("delete"), "m_bDelete") == bool(their.delete), aw + ": delete")
        if axis.kid("crossBetween") is not None:
            faults.check(first_flag(axis.kid("crossBetween"), [("m_bBetween", "between")], "midCat")
                         == their.crossBetween, aw + ": crossBetween")
        if axis.kid("numFmt") is not None and their.numFmt is not None:
            faults.check(axis.kid("numFmt").fields.get("m_psFormatCode") == their.numFmt.formatCode, aw + ": numFmt")
        scaling = axis.kid("scaling")
        if scaling is not None and scaling.kid("orientation") is not None:
            faults.check(first_flag(scaling.kid("orientation"), [("m_bMaxMin", "maxMin")], "minMax")
                         == their.scaling.orientation, aw + ": orientation")
        if axis.kid("majorUnit") is not None and getattr(their, "majorUnit", None) is not None:
            faults.check(float(axis.kid("majorUnit").fields.get("val", "0")) == float(their.majorUnit),
                         aw + ": majorUnit")
        faults.check((axis.kid("majorGridlines") is not None) == (their.majorGridlines is not None),
                     aw + ": major gridlines")
    legend = ours.kid("chart").kid("legend")
    if legend is not None and theirs.legend is not None and legend.kid("legendPos") is not None:
        faults.check(first_flag(legend.kid("legendPos"), [("m_bBottom", "b"), ("m_bTop", "t"), ("m_bLeft", "l"),
                                                         ("m_bRight", "r")], "tr") == theirs.legend.position,
                     where + ": legend position")
    if legend is not None and theirs.legend is not None and legend.kid("overlay") is not None:
        faults.check(flag(legend.kid("overlay"), "m_bOverlay") == bool(theirs.legend.overlay), where + ": overlay")
    if ours.kid("style") is not None and theirs.style is not None:
        faults.check(int(ours.kid("style").fields["m_uiStyle"]) == theirs.style, where + ": style")


def main():
    warnings.simplefilter("ignore")
    corpus = kc.corpus()
    paths = []
    for row in kc.rows(corpus):
        path = kc.file_path(corpus, row)
        if row["format"] != "xlsx" or row["encrypted"] == "yes" or not os.path.isfile(path):
            continue
        try:
            with zipfile.ZipFile(path) as z:
                if any("/charts/chart" in n for n in z.namelist()):
                    paths.append(path)
        except (zipfile.BadZipFile, OSError):
            continue
    faults = kc.Faults(limit=60)
    compared = 0
    for path, result in zip(paths, kc.batch(kc.kelmo(), [["dump", p, "charts"] for p in paths])):
        name = os.path.relpath(path, corpus)
        try:
            workbook = openpyxl.load_workbook(path, data_only=True)
        except Exception:  # openpyxl refuses the file: nothing to compare with
            continue
        ours = charts_of(result.stdout.decode("utf-8"))
        by_sheet = {}
        for header, tree in ours:
            sheet = header.split(" host=sheet:", 1)[1].rsplit(" frame=", 1)[0]
            by_sheet.setdefault(sheet, []).append((header, tree))
        for ws in workbook.worksheets + getattr(workbook, "chartsheets", []):
            theirs = getattr(ws, "_charts", [])
            mine = by_sheet.get(ws.title, [])
            # openpyxl reads none of a drawing's charts when it cannot read
            # one (a one-cell anchor's); kelmo's count is then not compared.
            if theirs:
                faults.check(len(mine) == len(theirs), "%s %s: %d charts, openpyxl %d" % (name, ws.title, len(mine),
                                                                                          len(theirs)))
            for (header, tree), chart in zip(mine, theirs):
                compared += 1
                compare_chart(faults, "%s chart %s" % (name, header.split(" ")[1]), tree, chart)
    faults.finish(compared, "charts")


main()
