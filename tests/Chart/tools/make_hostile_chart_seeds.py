#!/usr/bin/python3
"""Writes the hostile chart parts of fuzz/seeds/fuzz_chart_render: counts,
values, units, gaps, view angles, skips and text sizes no producer writes,
each a small chart part. Run from the repository root."""
import os

C = "http://schemas.openxmlformats.org/drawingml/2006/chart"
A = "http://schemas.openxmlformats.org/drawingml/2006/main"


def part(series, options="", val_ax="", cat_ax="", chart="", kind="barChart", extra_charts=""):
    return (
        f'<c:chartSpace xmlns:c="{C}" xmlns:a="{A}"><c:chart>{chart}<c:plotArea>'
        f"<c:{kind}>{options}{series}<c:axId val=\"1\"/><c:axId val=\"2\"/></c:{kind}>{extra_charts}"
        f'<c:catAx><c:axId val="1"/><c:axPos val="b"/>{cat_ax}</c:catAx>'
        f'<c:valAx><c:axId val="2"/><c:axPos val="l"/><c:majorGridlines/>{val_ax}</c:valAx>'
        "</c:plotArea></c:chart></c:chartSpace>"
    )


def values(vals, count=None, idx=None):
    idx = idx or range(len(vals))
    pts = "".join(f'<c:pt idx="{i}"><c:v>{v}</c:v></c:pt>' for i, v in zip(idx, vals))
    return f'<c:val><c:numRef><c:numCache><c:ptCount val="{count or len(vals)}"/>{pts}</c:numCache></c:numRef></c:val>'


def ser(i, vals, **kw):
    return f'<c:ser><c:idx val="{i}"/>{values(vals, **kw)}</c:ser>'


one = ser(0, ["1", "2", "3"])
seeds = {
    "ptcount_max": part(ser(0, ["1", "2", "3"], count="4294967295")),
    "idx_past_count": part(ser(0, ["1", "2"], idx=[0, 4000000000])),
    "values_not_numbers": part(ser(0, ["nan", "inf", "1e308", "-0", "-inf", "1e-320"])),
    "unit_zero": part(one, val_ax='<c:majorUnit val="0"/><c:scaling><c:max val="10"/><c:min val="0"/></c:scaling>'),
    "unit_negative": part(one, val_ax='<c:majorUnit val="-1"/><c:scaling><c:max val="10"/><c:min val="0"/></c:scaling>'),
    "unit_tiny": part(one, val_ax='<c:majorUnit val="1e-30"/><c:scaling><c:max val="10"/><c:min val="0"/></c:scaling>'),
    "min_above_max": part(one, val_ax='<c:scaling><c:max val="1"/><c:min val="9"/></c:scaling>'),
    "label_skips": part(one, cat_ax='<c:tickLblSkip val="0"/>') + "",
    "label_skip_half": part(one, cat_ax='<c:tickLblSkip val="0.5"/>'),
    "gap_negative": part(one, options='<c:gapWidth val="-1"/><c:overlap val="10000"/>'),
    "perspective": part(one, chart='<c:view3D><c:rotX val="1000000000"/><c:rotY val="-1000000000"/>'
                        '<c:perspective val="4294967295"/></c:view3D>', kind="bar3DChart"),
    "percent_zero_total": part(ser(0, ["0", "0"]) + ser(1, ["0", "0"]), options='<c:grouping val="percentStacked"/>'),
    "many_elements": part(one, extra_charts="".join(
        f'<c:barChart>{one}<c:axId val="1"/><c:axId val="2"/></c:barChart>' for _ in range(40))),
    "many_values_3d": part(ser(0, [str(i) for i in range(5000)]), kind="bar3DChart",
                           options='<c:grouping val="clustered"/>'),
    "text_sizes": part(one, val_ax='<c:txPr><a:bodyPr/><a:p><a:pPr><a:defRPr sz="0"/></a:pPr></a:p></c:txPr>',
                       cat_ax='<c:txPr><a:bodyPr/><a:p><a:pPr><a:defRPr sz="2147483648" b="1"/></a:pPr></a:p></c:txPr>'),
    "unknown_face": part(one, val_ax='<c:txPr><a:bodyPr/><a:p><a:pPr><a:defRPr sz="1000"><a:latin typeface="No Such Face"/>'
                         "</a:defRPr></a:pPr></a:p></c:txPr>"),
    "no_plot_area": f'<c:chartSpace xmlns:c="{C}"><c:chart><c:title/></c:chart></c:chartSpace>',
}
# Lines, areas, pies and scatter: values, sizes and indexes no producer writes.
def scatter_ser(i, xs, ys, extra=""):
    def cache(tag, vals):
        pts = "".join(f'<c:pt idx="{k}"><c:v>{v}</c:v></c:pt>' for k, v in enumerate(vals))
        return f'<c:{tag}><c:numRef><c:numCache><c:ptCount val="{len(vals)}"/>{pts}</c:numCache></c:numRef></c:{tag}>'
    return f'<c:ser><c:idx val="{i}"/>{extra}{cache("xVal", xs)}{cache("yVal", ys)}</c:ser>'


def marker(size, symbol="square"):
    return f'<c:marker><c:symbol val="{symbol}"/><c:size val="{size}"/></c:marker>'


error_bars = ('<c:errBars><c:plus><c:numRef><c:numCache><c:ptCount val="1"/><c:pt idx="0"><c:v>1e38</c:v></c:pt>'
              '</c:numCache></c:numRef></c:plus><c:minus><c:numRef><c:numCache><c:ptCount val="1"/><c:pt idx="0">'
              '<c:v>nan</c:v></c:pt></c:numCache></c:numRef></c:minus></c:errBars>')
seeds.update({
    "pie_zeros": part(ser(0, ["0", "0", "0"]), kind="pieChart"),
    "pie_negative": part(ser(0, ["-1", "-2", "3"]), kind="pieChart", options='<c:firstSliceAng val="4294967295"/>'),
    "pie_one_point": part(ser(0, ["5"]), kind="pieChart"),
    "pie_points": part(f'<c:ser><c:idx val="0"/>' + "".join(
        f'<c:dPt><c:idx val="{4294967295 if k % 2 else k}"/><c:explosion val="4294967295"/></c:dPt>'
        for k in range(2000)) + values(["1", "2"]) + "</c:ser>", kind="pieChart"),
    "doughnut_holes": part(ser(0, ["1", "2"]), kind="doughnutChart", options='<c:holeSize val="4294967295"/>'),
    "line_marker_sizes": part("".join(
        f'<c:ser><c:idx val="{i}"/>{marker(["0", "1000000", "-5"][i % 3])}{error_bars}{values(["1", "x", "3"])}</c:ser>'
        for i in range(40)), kind="lineChart"),
    "line_gaps": part(ser(0, ["1", "2", "4"], idx=[0, 3, 70000]), kind="lineChart",
                      chart='<c:dispBlanksAs val="zero"/>'),
    "area_stacked_short": part(ser(0, ["1", "2", "3"]) + ser(1, ["1"]), kind="areaChart",
                               options='<c:grouping val="percentStacked"/>'),
    "scatter_equal_x_smooth": part(scatter_ser(0, ["2", "2", "2"], ["1", "1e38", "-1e38"], '<c:smooth val="1"/>'),
                                   kind="scatterChart", cat_ax=""),
    "scatter_one_point": part(scatter_ser(0, ["nan"], ["1"]), kind="scatterChart"),
    "pie3d_view": part(f'<c:ser><c:idx val="0"/><c:explosion val="4294967295"/>{values(["1", "2", "1e308", "nan"])}'
                       "</c:ser>", kind="pie3DChart",
                       chart='<c:view3D><c:rotX val="-1000000000"/><c:rotY val="1000000000"/>'
                       '<c:perspective val="4294967295"/><c:rAngAx val="1"/></c:view3D>'),
    "pie3d_many_slices": part(ser(0, [str(k % 7) for k in range(5000)]), kind="pie3DChart",
                              chart='<c:view3D><c:rotX val="0"/></c:view3D>'),
    # Horizontal stacked 3-D bars of every shape (a series' own shape over
    # the chart's), negative and huge values, seen from past the ranges.
    "bar3d_shapes": part("".join(
        f'<c:ser><c:idx val="{i}"/><c:shape val="{shape}"/>{values(["1", "-2", "1e308", "0", "-1e-30"])}</c:ser>'
        for i, shape in enumerate(["cone", "pyramid", "cylinder", "coneToMax", "pyrToMax", "box", "sphere"])),
        kind="bar3DChart", options='<c:barDir val="bar"/><c:grouping val="stacked"/><c:shape val="cylinder"/>',
        chart='<c:view3D><c:rotX val="-91"/><c:rotY val="361"/><c:perspective val="240"/></c:view3D>'),
})
out = os.path.join("fuzz", "seeds", "fuzz_chart_render")
os.makedirs(out, exist_ok=True)
for name, text in seeds.items():
    with open(os.path.join(out, f"hostile_{name}.xml"), "w", encoding="utf-8") as f:
        f.write(text)
