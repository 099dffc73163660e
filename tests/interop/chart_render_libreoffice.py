#!/usr/bin/python3
"""Every chart of the corpus's DOCX, XLSX and PPTX files, of the XLSX files
LibreOffice saves from the corpus's chart-bearing XLS files, and of workbooks
openpyxl writes here for the kinds the corpus lacks (chart_fixtures.py),
drawn by `kelmo convert FILE OUT.pdf --chart N` against LibreOffice's
drawing of the same chart part alone on a slide of the frame's size (the
part's bytes, the host's theme, one graphic frame filling the slide). Both
PDFs are read by pdftotext -bbox and rasterised by pdftoppm -r 96:

  words    the same words, each pair within 0.04 of the frame across and
           down, heights within 25 %;
  colours  each series' fill (from `dump canvas --chart N`) covers at least
           50 pixels of LibreOffice's picture, and every saturated colour
           LibreOffice paints on 0.5 % of the chart is one of ours;
  ink      ours within 2 px of theirs and theirs of ours, each at least 0.80
           (2-D) or 0.60 (3-D); a failure whose unmatched pixels are mostly
           light grey on both sides is marked as the gridlines' placement,
           one of a line chart without crossBetween as its categories
           standing on the axis ends, and one of a line chart with series
           LibreOffice smooths (no c:smooth 0) as their straight lines;
  counts   pies: in both pictures one blob (8-connected, at least 12
           pixels, within 12 a channel) per slice colour of a non-zero point;
           2-D bar and column charts with a gap: one blob per cached point
           of each series' colour, one more for its legend key;
  caches   ours only, against the part's caches read by lxml: each pie
           slice's sweep is 2 pi |v| / sum |v| within 1e-4 rad in point order
           from the first-slice angle (a 3-D pie's slice tops, the closed
           paths of its drawing, are taken back onto the disc through the
           camera and fit `dump canvas` prints), every vertex of a line or scatter
           series stands at its cached value within 0.5 px, and each 2-D
           bar ends at its cached value (stacked: the running sum; 100 %:
           the share) in its series' slot across the category; a 3-D
           box's front, taken through the camera and box `dump canvas`
           prints, spans its cached value and slot; each cached value
           of a surface stands at a corner of its drawing, and its band
           colours are the fifths of the axis its values meet (LibreOffice
           draws no surfaces: they are held to this rule only).

Each rule must hold, per kind, on at least the share of charts given below
(the levels reached so far, so that a drawing that gets worse fails; the
XLS saves per kind at levels of their own), and
each chart's result is printed with its reason, then each rule's rate per
kind. One soffice converts every deck.
"""
import contextlib
import os
import math
import re
import subprocess
import sys
import tempfile
import unicodedata
import zipfile
from collections import Counter, defaultdict

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "readers"))
import libreoffice  # noqa: E402
import kelmo_check  # noqa: E402

KELMO = os.environ["KELMO"]
CORPUS = os.path.join(os.environ["KELMO_SHARED_DIR"], "corpus")
# The shares of charts of a kind that must meet each rule (bar charts: the
# bars' levels; the kinds painted since: the levels they reached). Sheet
# charts' frames come from their anchors' cells: with columns of the drawn
# face's digit (Carlito 11: 5.575 pt, was the table's 6) they shrank by
# about a twelfth (60509: 385 to 355 pt across), and three charts fell past
# rules relative to the frame, their causes the kept ones: 60509's "2012"
# 15 px from LibreOffice's (the plot area's reserves, 14.2 px allowed at
# the new width), DataTableCities' orange on 49 of LibreOffice's pixels
# (the gridlines' share), one 3-D pie's blobs (its shading); the bar words,
# pie counts and scatter colours floors are the rates at those frames.
FLOORS = {
    "bar": {"words": 0.47, "colours": 0.90, "ink": 0.85, "counts": 0.61, "caches": 1.0},
    "pie": {"words": 0.58, "colours": 0.66, "ink": 0.66, "counts": 0.75, "caches": 1.0},
    "line": {"words": 0.18, "colours": 0.81, "caches": 1.0},
    "area": {"words": 0.66, "colours": 0.33, "ink": 1.0},
    "scatter": {"words": 0.62, "colours": 0.87, "ink": 0.12, "caches": 1.0},
    "bar (XLS saves)": {"words": 0.31, "colours": 0.94, "ink": 0.42, "counts": 1.0, "caches": 1.0},
    "pie (XLS saves)": {"words": 0.42, "colours": 0.57, "ink": 1.0, "counts": 0.57, "caches": 1.0},
    "line (XLS saves)": {"words": 0.75, "colours": 1.0, "ink": 1.0, "caches": 1.0},
    "area (XLS saves)": {"words": 1.0, "colours": 1.0, "ink": 1.0},
    "scatter (XLS saves)": {"words": 0.71, "colours": 0.85, "ink": 0.71, "caches": 1.0},
    "of-pie": {"caches": 1.0},
    "radar": {"colours": 1.0},
    "stock": {"colours": 1.0},
    "bubble": {"colours": 1.0},
    # LibreOffice shows no surfaces (SURFACE_SHOWN): their caches only.
    "surface": {"caches": 1.0},
}
# Differences the drawing keeps on purpose, printed beside the rule they
# fail (they still count against it).
AREA_ORDER = "a standard area draws its last series in front, LibreOffice its first"
UNSET_SWITCHES = "a label's unset switches read as off, LibreOffice shows those parts"
# A 3-D pie's faces are shaded by the renderer's one light (here its tops
# a little lighter than their colours, its front rim darker); LibreOffice
# darkens the tops and lightens the rim.
SHADED = "3-D faces are shaded by the renderer's one light, LibreOffice's tops are darker than the slice colours"
# Its data labels are placed by hand in "edge" mode (fractions of the
# chart): with those placements LibreOffice keeps the chart area at about
# its own default size (16 x 9 cm), with them taken out it fills the frame.
SHRUNK = ("LibreOffice draws this chart's area at about two thirds of the frame, the rest bare "
          "(labels placed by hand in edge mode)")
PIE_3D = {"words": UNSET_SWITCHES + " (values, series names, keys)", "colours": SHADED, "counts": SHADED}


def placed(ours, theirs, agreed):
    """The ink reason of a chart whose plot area stands elsewhere than
    LibreOffice's: the renderer's reserves for labels, titles and a side
    legend (a right legend keeps its width, 20 units more when it has a
    layout element or line keys, and 3 more for the labels). Measured: the
    part given LibreOffice's plot rectangle by hand (inner, both sides)
    agrees."""
    return (f"the plot area keeps the renderer's reserves: ours {ours}, LibreOffice's {theirs} pt; placed by hand "
            f"at LibreOffice's, ink {agreed}")


# LibreOffice drops a series that has no values; both spread the keys over
# the legend's box, LibreOffice wrapping their names and drawing the box.
NO_VALUES = ("a series without values is listed (Series5), LibreOffice leaves it out, so the keys spread over the "
             "legend's box stand at fifths of it, LibreOffice's at quarters; LibreOffice draws the box and wraps the "
             "names")
# A line series without c:smooth is drawn straight; LibreOffice smooths it.
UNSMOOTHED = ("no c:smooth: the series are straight, LibreOffice smooths them; " + placed(
    "x 23.0-340.5 y 15.0-205.8", "x 26.2-348.0 y 9.0-207.0", "0.91/0.89, and with c:smooth 0 written, 0.98/0.97"))
# Every series is empty: LibreOffice draws its plot area 102.75 to 190.5 pt
# down whatever the layout says (ours follows the layout, 17.25 to 207.75).
NO_SERIES = "no series: LibreOffice's plot area stands 102.75-190.5 pt down, not in the layout's box (17.25-207.75)"
# Words. pdftotext cuts turned text into pieces by its glyphs' places, and
# the two drawings' places differ: the pieces differ where the characters
# of all words are the same.
TURNED = "turned names come out of pdftotext in other pieces; the characters of both drawings are the same"
# A title whose runs say nothing of bold is drawn regular, one face for all
# its runs; LibreOffice draws it bold (and a bold run bold), so its wider
# line breaks after the hyphen ("grad-" "school") where ours fits whole.
HYPHEN = ("the title's runs set no bold and it is drawn regular ('grad-school' fits its line), LibreOffice's is "
          "bold and breaks after the hyphen")
# A category without a name is numbered from 1; LibreOffice writes
# "Series1" under the first category instead.
UNNAMED = ("names given as text that name no category are numbered from 1; LibreOffice writes 'Series1' under "
           "the first")
# Data from 1 to 5 (or 1 to 4): the minimum goes to 0 as the range is
# larger than it, and the padded maximum rounds up a step.
ZERO_BASED = "the scale of x 1 to 5 runs from 0 (0 to 6 by 1; bubbles 0 to 4.5 by 0.5), LibreOffice's from 0.5"
# The step is found again over 0 to the padded maximum (20 padded to 21
# gives 5).
SECOND_STEP = "the step is found again from 0 to the padded maximum (0 to 20 padded to 21: 5), LibreOffice steps by 2"
# General numbers show as the sheet shows them, in at most 11 characters.
GENERAL = "General numbers show at most 11 characters, as cells show them; LibreOffice prints every digit"
# A line chart without crossBetween puts its categories, and their names,
# on the axis ends.
ON_THE_ENDS = "without crossBetween a line chart's categories stand on the axis ends; LibreOffice centres them"
ON_THE_ENDS_WORDS = "without crossBetween a line chart's names stand at the axis ends; LibreOffice centres them"
# Line series are drawn straight (a missing c:smooth is off, and smoothing
# is read for scatter series only); LibreOffice smooths every line series
# without c:smooth 0.
SMOOTHED = "the line series are drawn straight; LibreOffice smooths those without c:smooth 0"
# A line series whose shape properties hold a fill and no outline: its line
# keeps its style's colour, here opaque black as the workbook has no theme;
# the fill outlines its markers.
FILL_NO_LINE = ("the series have a fill and no outline: their lines and markers are drawn in the style's colour, "
                "opaque black without a theme, the markers outlined and the legend keys drawn in the fills' colours; "
                "LibreOffice draws no lines and paints every marker 99CCFF")
# Series past the sixth accent take the second cycle's tint of 0.7 in
# linear light, the first six its shade.
TINTS = ("series 7 to 9 are the accents tinted by 0.7 in linear light (A0B3D3 ...), the first six shaded by 0.7; "
         "LibreOffice's tints are darker (8EA5CA ...)")
DELIBERATE = {
    "poi/spreadsheet/45540_classic_Header.xlsx chart 1": dict(PIE_3D, ink=SHRUNK),
    "poi/spreadsheet/45540_classic_Header.xlsx chart 2": dict(PIE_3D, ink=SHRUNK),
    "poi/spreadsheet/45544.xlsx chart 1": PIE_3D,
    "poi/spreadsheet/45544.xlsx chart 2": dict(PIE_3D, ink=SHRUNK),
    "poi/slideshow/aascu.org_workarea_downloadasset.aspx_id=5864.pptx chart 1": {
        "colours": "3-D faces are shaded by the renderer's one light, LibreOffice's bar fronts are darker than the "
                   "series colour",
        "words": UNSET_SWITCHES + "; the names wrap into lines as each word fits its cell, LibreOffice turns them"},
    "poi/slideshow/aascu.org_workarea_downloadasset.aspx_id=5864.pptx chart 3": {
        "words": UNSET_SWITCHES,
        "ink": UNSET_SWITCHES + " (category and series names in all 15 labels); with them written off, ink 0.69/0.70, "
               "and " + placed("x 24-565 y 70-348", "x 33.8-556.5 y 80.2-351.8", "0.81/0.80"),
        "counts": UNSET_SWITCHES + " (legend keys in the labels: more blobs of the series' colours)"},
    "poi/spreadsheet/123233_charts.xlsx chart 1": {
        "words": "the value scale keeps its own steps (5e8; LibreOffice 2e8); " + UNNAMED},
    "poi/spreadsheet/123233_charts.xlsx chart 3": {
        "words": "the value scale keeps its own steps (5e8; LibreOffice 2e8); " + UNNAMED,
        "counts": "the bars' fills are gradients of the part, run down each bar and key as every bar gradient is; "
                  "LibreOffice runs them across at the part's angle 0, so its last stop is a thin strip at each bar's "
                  "right edge and its keys show too little of it (one blob of 12 pixels)"},
    **dict.fromkeys(
        (f"poi/slideshow/{name}.pptx chart 1" for name in ("chart-picture-bg", "chart-slide-bg", "chart-texture-bg")),
        {"counts": "the title's antialiased 'T' stem (2 x 18 px) lies within 12 of the third series' grey (A5A5A5): "
                   "one blob more on our side"}),
    # Its right legend holds an empty c:layout: a legend layout all the same,
    # which keeps the legend's 20-unit gap.
    "poi/spreadsheet/60509.xlsx chart 1": {"ink": "the legend's empty c:layout keeps the right legend's 20-unit gap; "
                                                  + placed("x 41.0-318.4 y 46.2-195.5", "x 40.5-333.0 y 45.8-196.5",
                                                           "0.97/0.98")},
    "poi/spreadsheet/46137.xls as XLSX chart 1": {"ink": NO_SERIES},
    "poi/spreadsheet/46137.xls as XLSX chart 2": {"ink": NO_SERIES},
    "poi/spreadsheet/46137.xls as XLSX chart 3": {"ink": NO_SERIES},
    "poi/spreadsheet/46137.xls as XLSX chart 4": {"ink": NO_SERIES},
    "poi/spreadsheet/external_name.xls as XLSX chart 2": {"words": NO_VALUES, "ink": NO_VALUES},
    "poi/spreadsheet/external_name.xls as XLSX chart 5": {"words": NO_VALUES, "ink": NO_VALUES},
    "poi/spreadsheet/49581.xls as XLSX chart 5": dict.fromkeys(
        ("words", "colours", "ink"), "seen from the top (rotX 90), LibreOffice gives each series a depth row of its own "
                                     "and draws a grid of squares; the renderer has no series rows and a 0.2 deep box"),
    "poi/spreadsheet/WithTwoCharts.xlsx chart 1": {"ink": UNSMOOTHED},
    "poi/spreadsheet/WithThreeCharts.xlsx chart 1": {"ink": UNSMOOTHED},
    "poi/spreadsheet/WithTwoCharts.xlsx chart 2": {"colours": AREA_ORDER},
    "poi/spreadsheet/WithThreeCharts.xlsx chart 3": {"colours": AREA_ORDER},
    "poi/spreadsheet/47813.xlsx chart 1": {
        "colours": "style 18 fills bars with the automatic gradient's last stop; LibreOffice paints stripes",
        "counts": "style 18 fills bars with the automatic gradient's last stop; LibreOffice paints stripes",
        "words": "719 categories: every 23rd is named (1, 24, 47 ...), LibreOffice's every 22nd (1, 23, 45 ...), both "
                 "turned, and " + TURNED + "; the value scale -1 to 1.5 (LibreOffice -1.5 to 1.5)",
        "ink": "the value scale keeps the data's minimum -1 and pads the maximum to 1.5 (LibreOffice -1.5 to 1.5); "
               "with -1.5 to 1.5 fixed in the part, ink 0.89/0.88"},
    "bar_labels.xlsx chart 1": {
        "words": UNSET_SWITCHES + "; parts are separated by ', ', LibreOffice's by '; '",
        "counts": UNSET_SWITCHES + " (a legend key in a label: one blob more of the series' colour)"},
    "pie_labels.xlsx chart 1": {"words": "label parts are separated by ', ', LibreOffice's by '; '"},
    "poi/spreadsheet/WithThreeCharts.xlsx chart 2": {
        "ink": "the plot area keeps the renderer's reserves: the pie stands at 116.2-279.0 x 48.8-212.2, LibreOffice's "
               "at 123.0-290.2 x 42.8-211.5 pt; placed by hand at LibreOffice's, ink 0.95/0.97"},
    "poi/slideshow/aascu.org_workarea_downloadasset.aspx_id=5864.pptx chart 2": {"words": TURNED},
    "poi/slideshow/aascu.org_workarea_downloadasset.aspx_id=5864.pptx chart 4": {
        "words": "a kept positive minimum stands ten steps below the maximum: 12.2 to 22 by 1 (LibreOffice 0 to 25 by "
                 "5); the title is one empty paragraph and the chart's one series names it (Total Enrollment "
                 "(Millions)), LibreOffice draws none",
        "ink": "a kept positive minimum stands ten steps below the maximum (12.2 to 22; LibreOffice 0 to 25), so the "
               "line and gridlines stand elsewhere; the series without a marker element gets the first automatic "
               "shape, a diamond (LibreOffice's a square); " + SMOOTHED},
    "poi/slideshow/aascu.org_workarea_downloadasset.aspx_id=5864.pptx chart 6": {"words": HYPHEN},
    "poi/slideshow/aascu.org_workarea_downloadasset.aspx_id=5864.pptx chart 7": {"words": TURNED + "; " + HYPHEN},
    "poi/slideshow/aascu.org_workarea_downloadasset.aspx_id=5864.pptx chart 8": {"words": HYPHEN},
    "poi/slideshow/radar-chart.pptx chart 1": {
        "words": "the value labels end 15 units left of the first spoke, LibreOffice's start right of it (the web's "
                 "radius, 97.6 units, is LibreOffice's within 2)",
        "ink": "the web stands about 5 px right of and 3 px above LibreOffice's (the plot area keeps the renderer's "
               "reserves for the title and the legend); the title's runs set no bold and it is drawn regular, "
               "LibreOffice's bold"},
    "radar_marker.xlsx chart 1": {
        "words": "the value labels step by 2, as many as fit a line apart up the spoke; LibreOffice steps by 5",
        "ink": "the rings stand at the value steps of 2 (five rings in the gridlines' dark grey), LibreOffice's at "
               "steps of 5 (two)"},
    "bubble_three.xlsx chart 1": {"words": ZERO_BASED, "ink": ZERO_BASED},
    "poi/spreadsheet/65016.xlsx chart 1": dict.fromkeys(
        ("words", "ink"), "no values: the scale is built over 0 to 1 (0 to 1.2 by 0.2) and Series1 is listed; "
                          "LibreOffice draws 0 to 12 by 2 and lists nothing"),
    "poi/spreadsheet/clone_sheet.xlsx chart 1": {
        "words": "the step is found again from 0 to the padded maximum (0 to 50 padded to 52.5: 10), LibreOffice "
                 "steps by 5",
        "colours": FILL_NO_LINE, "ink": FILL_NO_LINE + "; " + ON_THE_ENDS},
    "poi/spreadsheet/clone_sheet.xlsx chart 2": {
        "words": "the step is found again from 0 to the padded maximum (0 to 50 padded to 52.5: 10), LibreOffice "
                 "steps by 5; the names' cache holds one empty name and none for the others, all unnamed as "
                 "LibreOffice's but for the 'Series1' it writes under the first",
        "colours": FILL_NO_LINE, "ink": FILL_NO_LINE + "; " + ON_THE_ENDS},
    "poi/spreadsheet/chartTitle_noTitle.xlsx chart 1": {"words": ZERO_BASED},
    "poi/spreadsheet/chartTitle_withTitle.xlsx chart 1": {"words": ZERO_BASED},
    "poi/spreadsheet/chartTitle_withTitleFormula.xlsx chart 1": {"words": ZERO_BASED},
    "poi/spreadsheet/49581.xls as XLSX chart 6": {"words": ZERO_BASED},
    "poi/spreadsheet/50939.xls as XLSX chart 1": {"words": UNNAMED},
    "poi/spreadsheet/34775.xls as XLSX chart 1": {"words": TURNED},
    "poi/spreadsheet/34775.xls as XLSX chart 2": {"words": TURNED, "ink": placed("x 61.5-588.7", "x 66.8-591.8",
                                                                                 "0.96/0.94")},
    "poi/spreadsheet/34775.xls as XLSX chart 3": {"words": "the vertical axis title is centred on the plot area's "
                                                           "height, LibreOffice's on the plot area and the turned "
                                                           "names under it (60 pt lower)",
                                                  "ink": placed("x 45.2-640.2", "x 55.5-636.8", "0.97/0.95")},
    "poi/spreadsheet/34775.xls as XLSX chart 4": {"words": TURNED, "ink": placed("x 56.0-588.7", "x 64.5-589.5",
                                                                                 "0.97/0.95")},
    "poi/spreadsheet/SimpleChart.xls as XLSX chart 1": {
        "words": "turned date names come out of pdftotext in other pieces"},
    "poi/spreadsheet/44861.xls as XLSX chart 1": {
        "colours": SHADED, "counts": SHADED,
        "words": GENERAL + "; the legend lists the categories (the chart is a pie), LibreOffice the one series"},
    "poi/spreadsheet/44861.xls as XLSX chart 2": {
        "words": GENERAL + "; the names just fit their cells and stand without a gap (pdftotext reads "
                           "Apr-07May-07 as one word), LibreOffice breaks them after the hyphen"},
    "poi/spreadsheet/44861.xls as XLSX chart 3": {"words": GENERAL},
    "poi/spreadsheet/EmbeddedChartHeaderTest.xls as XLSX chart 1": {"words": SECOND_STEP},
    "area_stacked.xlsx chart 1": {"words": SECOND_STEP},
    "poi/spreadsheet/ex42570-20305.xls as XLSX chart 1": {
        "words": "a series without values is listed (Series2), LibreOffice leaves it out",
        "colours": "neither drawing shows a point of the series in the plot: its navy is the legend key alone, 35 "
                   "pixels of LibreOffice's picture, under the rule's 50"},
    "line_error_bars.xlsx chart 1": {
        "words": "the trendline has no c:dispEq or c:dispRSqr and shows no equation; LibreOffice shows f(x) and R²"},
    "line_markers.xlsx chart 1": {
        "words": ON_THE_ENDS_WORDS, "colours": TINTS,
        "ink": ON_THE_ENDS + "; with crossBetween between written on both sides, ink 0.54/0.53: the plot area then "
               "ends at 232.1 pt, LibreOffice's at 237.0 (the names' line and 11 units kept below it); placed by hand "
               "at LibreOffice's, 0.64/0.63, the names' room still lifting its foot"},
    "line_labels.xlsx chart 1": {"words": ON_THE_ENDS_WORDS},
    "generated/gen-xlsx-openpyxl.xlsx chart 2": {"words": ON_THE_ENDS_WORDS},
    "stock_four.xlsx chart 1": {
        "words": "the legend has a box for every series (Open, High, Low, Close); LibreOffice lists the closing series "
                 "alone, with a line"},
    "poi/spreadsheet/123233_charts.xlsx chart 4": {
        "words": "the axis title is centred under the plot area (107.6-225.0 pt), LibreOffice's under the plot area and "
                 "its labels (about 33-243 pt)",
        "ink": placed("x 95.3-244.6 y 15.0-222.6", "x 102.1-242.4 y 9.8-219.7", "0.86/0.85")},
    "poi/spreadsheet/45538_classic_Header.xls as XLSX chart 1": {
        "colours": SHADED, "counts": SHADED,
        "words": "LibreOffice draws this chart's area at 59.2-585.8 pt of the 590.3 pt frame, so its title and pie stand "
                 "right of ours"},
    "poi/spreadsheet/45538_classic_Header.xls as XLSX chart 2": {
        "colours": SHADED, "counts": SHADED,
        "words": "LibreOffice draws this chart's area at 60.8-579.0 pt of the frame, so its pie and labels stand "
                 "elsewhere"},
    "poi/spreadsheet/49581.xls as XLSX chart 1": {
        "words": "the right legend stands 7 units in from the edge, 1.04 times its entries wide, so its names start "
                 "15 units left of LibreOffice's"},
    "poi/spreadsheet/external_name.xls as XLSX chart 1": {
        "words": "the scatter's right value axis has no values and a fixed minimum of 5: its scale is 5 to 6.2 by "
                 "0.2 (LibreOffice 5 to 11 by 1); LibreOffice splits the bars' category axis in two runs, a second "
                 "value axis (0 to 100) standing about 72 % across, the names after it in another sequence, so some "
                 "of our turned names (02, 03 ...) are not among its",
        "ink": "no value is plotted on either side; LibreOffice splits the bars' category axis in two runs with a "
               "second value axis (0 to 100) about 72 % across, draws the right axis 5 to 11 by 1 (ours 5 to 6.2 by "
               "0.2) and lays the legend's five keys out in rows within its box placed by hand, ours in a column"},
    "poi/spreadsheet/external_name.xls as XLSX chart 4": {
        "words": "the scatter's right value axis has no values and a fixed minimum of 5: its scale is 5 to 6.2 by "
                 "0.2 (LibreOffice 5 to 11 by 1), and the bars' cached names (05, 12 ...) stand turned under them; "
                 "LibreOffice shows no names under the bars"},
}
# A failing ink rule whose unmatched pixels, ours and theirs, are mostly
# light grey is the gridlines: the plot area keeps the renderer's reserves
# (15 units above it without a title, 11 beside each axis's labels) and the
# scale its own steps, so the lines stand a few px from LibreOffice's.
GRID_PLACEMENT = "most unmatched ink is gridlines: the plot area keeps its own reserves, the scale its steps"
# Kinds by their first element; those not yet painted are listed, not held.
FAMILY = {"barChart": "bar", "bar3DChart": "bar", "pieChart": "pie", "pie3DChart": "pie", "doughnutChart": "pie",
          "lineChart": "line", "line3DChart": "line", "areaChart": "area", "area3DChart": "area",
          "scatterChart": "scatter", "radarChart": "radar", "bubbleChart": "bubble",
          "stockChart": "stock", "ofPieChart": "of-pie", "surfaceChart": "surface", "surface3DChart": "surface"}
# LibreOffice 7.4 draws an of-pie chart as one plain pie of all its points,
# so these are held to the caches alone.
OF_PIE_SHOWN = "LibreOffice draws it as a plain pie of every point: caches only"

NS_P = "http://schemas.openxmlformats.org/presentationml/2006/main"
NS_A = "http://schemas.openxmlformats.org/drawingml/2006/main"
NS_R = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
NS_C = "http://schemas.openxmlformats.org/drawingml/2006/chart"
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PKG_REL = "http://schemas.openxmlformats.org/package/2006/relationships"


def run(args, **kw):
    # kelmo's runs go to the one batch main() shares.
    if args[0] == KELMO:
        done = kelmo_check.run(*args, **kw)
        if done.returncode != 0:
            raise subprocess.CalledProcessError(done.returncode, args, done.stdout, done.stderr)
        return done
    return subprocess.run(args, check=True, capture_output=True, **kw)


def corpus_files():
    with open(os.path.join(CORPUS, "MANIFEST.tsv"), encoding="utf-8") as manifest:
        for line in manifest:
            fields = line.rstrip("\n").split("\t")
            if len(fields) > 3 and fields[1] in ("pptx", "xlsx", "docx") and fields[3] == "no":
                path = os.path.join(CORPUS, fields[0])
                if os.path.exists(path):
                    yield path
                else:
                    print(f"{fields[0]}: listed, not in the corpus")


def xls_saves(work):
    """{LibreOffice's XLSX save: the corpus XLS it came from} for each of the
    corpus's XLS files that holds a chart."""
    try:
        import olefile  # noqa: F401
    except ImportError:
        print("olefile is missing: no XLSX saves of the XLS charts")
        return {}
    chosen = [kelmo_check.file_path(CORPUS, r) for r in kelmo_check.rows(CORPUS)
              if r["format"] == "xls" and r["encrypted"] != "yes"
              and kelmo_check.holds_xls_chart(kelmo_check.file_path(CORPUS, r))]
    if not chosen:
        return {}
    converted = libreoffice.convert(chosen, "xlsx", os.path.join(work, "xls"), missing_ok=True)
    return {out: source for source, out in converted.items() if os.path.exists(out)}


def all_charts(path):
    """(number, part, host, W, H, kind) of each chart `dump charts` lists,
    the kind its plot area's first chart element."""
    try:
        with zipfile.ZipFile(path) as package:
            if not any(re.search(r"charts/chart\d+\.xml$", n) for n in package.namelist()):
                return []
    except zipfile.BadZipFile:
        return []
    out = kelmo_check.run(KELMO, "dump", path, "charts", text=True).stdout
    charts, current = [], None
    for line in out.splitlines():
        m = re.match(r"chart (\d+) (\S+) host=(.+?) frame=([\d.]+)\u00d7([\d.]+)", line)
        if m:
            current = [int(m[1]), m[2], m[3], float(m[4]), float(m[5]), None]
            charts.append(current)
        elif current and current[5] is None and re.match(r"\s+\w+Chart( |$)", line) and "plotArea" not in line:
            current[5] = line.split()[0]
    return [tuple(c) for c in charts if c[5] is not None and c[3] >= 1 and c[4] >= 1]


def rels_targets(package, source):
    """{type suffix: [targets]} of a part's relationships, as package names."""
    import posixpath
    from xml.etree import ElementTree

    folder, name = posixpath.split(source)
    rels = posixpath.join(folder, "_rels", name + ".rels")
    found = defaultdict(list)
    if rels not in package.namelist():
        return found
    for rel in ElementTree.fromstring(package.read(rels)):
        target = rel.get("Target", "")
        if rel.get("TargetMode") == "External":
            continue
        path = posixpath.normpath(posixpath.join(folder, target)) if not target.startswith("/") else target[1:]
        found[rel.get("Type", "").rsplit("/", 1)[-1]].append(path)
    return found


def theme_of(package, part):
    """The host's theme part bytes: a slide's master's, the workbook's, the
    document's; else the first the package holds."""
    names = package.namelist()
    for source in names:
        if not source.endswith(".xml") or "/_rels/" in source:
            continue
        if part not in rels_targets(package, source).get("chart", []):
            continue
        chain = [source]
        # slide -> layout -> master -> theme, or drawing -> sheet -> workbook -> theme
        for step in ("slideLayout", "slideMaster", "theme"):
            targets = rels_targets(package, chain[-1]).get(step, [])
            if targets:
                chain.append(targets[0])
        if chain[-1].split("/")[-1].startswith("theme"):
            return package.read(chain[-1])
    for root in ("xl/workbook.xml", "word/document.xml", "ppt/presentation.xml"):
        if root in names:
            targets = rels_targets(package, root).get("theme", [])
            if targets:
                return package.read(targets[0])
    themes = sorted(n for n in names if re.match(r"(ppt|xl|word)/theme/theme\d+\.xml$", n))
    return package.read(themes[0]) if themes else None


def deck(path, part, width, height, out):
    """A one-slide PPTX of W x H points holding the chart part and the host's theme."""
    with zipfile.ZipFile(path) as package:
        chart = package.read(part)
        theme = theme_of(package, part)
        # The part's own theme override goes with it, as its host reads it.
        overrides = rels_targets(package, part).get("themeOverride", [])
        override = package.read(overrides[0]) if overrides and overrides[0] in package.namelist() else None
    cx, cy = int(round(width * 12700)), int(round(height * 12700))
    files = {
        "[Content_Types].xml": '<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
        '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
        '<Default Extension="xml" ContentType="application/xml"/>'
        '<Override PartName="/ppt/presentation.xml" ContentType="application/vnd.openxmlformats-officedocument.presentationml.presentation.main+xml"/>'
        '<Override PartName="/ppt/slideMasters/slideMaster1.xml" ContentType="application/vnd.openxmlformats-officedocument.presentationml.slideMaster+xml"/>'
        '<Override PartName="/ppt/slideLayouts/slideLayout1.xml" ContentType="application/vnd.openxmlformats-officedocument.presentationml.slideLayout+xml"/>'
        '<Override PartName="/ppt/slides/slide1.xml" ContentType="application/vnd.openxmlformats-officedocument.presentationml.slide+xml"/>'
        '<Override PartName="/ppt/charts/chart1.xml" ContentType="application/vnd.openxmlformats-officedocument.drawingml.chart+xml"/>'
        '<Override PartName="/ppt/theme/theme1.xml" ContentType="application/vnd.openxmlformats-officedocument.theme+xml"/></Types>',
        "_rels/.rels": f'<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="{PKG_REL}">'
        f'<Relationship Id="rId1" Type="{REL}/officeDocument" Target="ppt/presentation.xml"/></Relationships>',
        "ppt/presentation.xml": f'<?xml version="1.0" encoding="UTF-8"?><p:presentation xmlns:p="{NS_P}" xmlns:r="{NS_R}" xmlns:a="{NS_A}">'
        '<p:sldMasterIdLst><p:sldMasterId id="2147483648" r:id="rId1"/></p:sldMasterIdLst>'
        '<p:sldIdLst><p:sldId id="256" r:id="rId2"/></p:sldIdLst>'
        f'<p:sldSz cx="{cx}" cy="{cy}"/><p:notesSz cx="{cy}" cy="{cx}"/></p:presentation>',
        "ppt/_rels/presentation.xml.rels": f'<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="{PKG_REL}">'
        f'<Relationship Id="rId1" Type="{REL}/slideMaster" Target="slideMasters/slideMaster1.xml"/>'
        f'<Relationship Id="rId2" Type="{REL}/slide" Target="slides/slide1.xml"/>'
        f'<Relationship Id="rId3" Type="{REL}/theme" Target="theme/theme1.xml"/></Relationships>',
        "ppt/slideMasters/slideMaster1.xml": f'<?xml version="1.0" encoding="UTF-8"?><p:sldMaster xmlns:p="{NS_P}" xmlns:r="{NS_R}" xmlns:a="{NS_A}">'
        '<p:cSld><p:spTree><p:nvGrpSpPr><p:cNvPr id="1" name=""/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr><p:grpSpPr/></p:spTree></p:cSld>'
        '<p:clrMap bg1="lt1" tx1="dk1" bg2="lt2" tx2="dk2" accent1="accent1" accent2="accent2" accent3="accent3" '
        'accent4="accent4" accent5="accent5" accent6="accent6" hlink="hlink" folHlink="folHlink"/>'
        '<p:sldLayoutIdLst><p:sldLayoutId id="2147483649" r:id="rId1"/></p:sldLayoutIdLst></p:sldMaster>',
        "ppt/slideMasters/_rels/slideMaster1.xml.rels": f'<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="{PKG_REL}">'
        f'<Relationship Id="rId1" Type="{REL}/slideLayout" Target="../slideLayouts/slideLayout1.xml"/>'
        f'<Relationship Id="rId2" Type="{REL}/theme" Target="../theme/theme1.xml"/></Relationships>',
        "ppt/slideLayouts/slideLayout1.xml": f'<?xml version="1.0" encoding="UTF-8"?><p:sldLayout xmlns:p="{NS_P}" xmlns:r="{NS_R}" xmlns:a="{NS_A}">'
        '<p:cSld><p:spTree><p:nvGrpSpPr><p:cNvPr id="1" name=""/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr><p:grpSpPr/></p:spTree></p:cSld></p:sldLayout>',
        "ppt/slideLayouts/_rels/slideLayout1.xml.rels": f'<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="{PKG_REL}">'
        f'<Relationship Id="rId1" Type="{REL}/slideMaster" Target="../slideMasters/slideMaster1.xml"/></Relationships>',
        "ppt/slides/slide1.xml": f'<?xml version="1.0" encoding="UTF-8"?><p:sld xmlns:p="{NS_P}" xmlns:r="{NS_R}" xmlns:a="{NS_A}">'
        '<p:cSld><p:spTree><p:nvGrpSpPr><p:cNvPr id="1" name=""/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr><p:grpSpPr/>'
        '<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id="2" name="Chart"/><p:cNvGraphicFramePr/><p:nvPr/></p:nvGraphicFramePr>'
        f'<p:xfrm><a:off x="0" y="0"/><a:ext cx="{cx}" cy="{cy}"/></p:xfrm><a:graphic>'
        f'<a:graphicData uri="{NS_C}"><c:chart xmlns:c="{NS_C}" r:id="rId2"/></a:graphicData></a:graphic></p:graphicFrame>'
        "</p:spTree></p:cSld></p:sld>",
        "ppt/slides/_rels/slide1.xml.rels": f'<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="{PKG_REL}">'
        f'<Relationship Id="rId1" Type="{REL}/slideLayout" Target="../slideLayouts/slideLayout1.xml"/>'
        f'<Relationship Id="rId2" Type="{REL}/chart" Target="../charts/chart1.xml"/></Relationships>',
    }
    if override:
        files["[Content_Types].xml"] = files["[Content_Types].xml"].replace(
            "</Types>", '<Override PartName="/ppt/theme/themeOverride1.xml" '
            'ContentType="application/vnd.openxmlformats-officedocument.themeOverride+xml"/></Types>')
    if not theme:
        # A host without a theme: the deck names none, or LibreOffice
        # opens nothing.
        theme_parts = ('<Override PartName="/ppt/theme/theme1.xml" ContentType="application/vnd.openxmlformats-officedocument.theme+xml"/>',
                       f'<Relationship Id="rId3" Type="{REL}/theme" Target="theme/theme1.xml"/>',
                       f'<Relationship Id="rId2" Type="{REL}/theme" Target="../theme/theme1.xml"/>')
        for name in files:
            for text in theme_parts:
                files[name] = files[name].replace(text, "")
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
        for name, text in files.items():
            z.writestr(name, text)
        z.writestr("ppt/charts/chart1.xml", with_caches(path, chart))
        if override:
            z.writestr("ppt/theme/themeOverride1.xml", override)
            z.writestr("ppt/charts/_rels/chart1.xml.rels",
                       f'<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="{PKG_REL}">'
                       f'<Relationship Id="rId1" Type="{REL}/themeOverride" Target="../theme/themeOverride1.xml"/>'
                       "</Relationships>")
        if theme:
            z.writestr("ppt/theme/theme1.xml", theme)


def with_caches(path, chart):
    """The chart part with a cache, from the cells openpyxl reads, for each
    worksheet reference that has none; the part as it is otherwise. A
    number reference of category names whose cells hold text takes them as
    a text reference, as the sheet shows them (a number cache holds no
    text)."""
    from lxml import etree

    root = etree.fromstring(chart)
    bare = [ref for ref in root.iter(_c("numRef"), _c("strRef"))
            if ref.find(_c("numCache")) is None and ref.find(_c("strCache")) is None and ref.find(_c("f")) is not None]
    if not bare or not path.endswith(".xlsx"):
        return chart
    try:
        import openpyxl
        book = openpyxl.load_workbook(path, data_only=True)
    except Exception:  # noqa: BLE001 - no reader, no cache: the part stays
        return chart
    for ref in bare:
        formula = ref.find(_c("f")).text or ""
        m = re.match(r"^'?(.*?)'?!\$?([A-Z]+)\$?(\d+)(?::\$?([A-Z]+)\$?(\d+))?$", formula.strip())
        if not m or m[1] not in book.sheetnames:
            continue
        sheet = book[m[1]]
        cells = [c for row in sheet[f"{m[2]}{m[3]}:{m[4] or m[2]}{m[5] or m[3]}"] for c in row]
        numeric = ref.tag == _c("numRef")
        if numeric and ref.getparent().tag == _c("cat") and any(isinstance(c.value, str) for c in cells):
            ref.tag, numeric = _c("strRef"), False
        cache = etree.SubElement(ref, _c("numCache" if numeric else "strCache"))
        if numeric:
            etree.SubElement(cache, _c("formatCode")).text = "General"
        etree.SubElement(cache, _c("ptCount")).set("val", str(len(cells)))
        for i, cell in enumerate(cells):
            if cell.value is None or (numeric and not isinstance(cell.value, (int, float))):
                continue
            pt = etree.SubElement(cache, _c("pt"))
            pt.set("idx", str(i))
            etree.SubElement(pt, _c("v")).text = repr(float(cell.value)) if numeric else str(cell.value)
    return etree.tostring(root, xml_declaration=True, encoding="UTF-8", standalone=True)


def words(pdf, page=1):
    xml = run(["pdftotext", "-f", str(page), "-l", str(page), "-bbox", pdf, "-"], text=True).stdout
    found = []
    for m in re.finditer(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>', xml):
        text = unicodedata.normalize("NFC", m[5]).replace("\u2212", "-")
        text = text.replace("&amp;", "&").replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", '"').replace("&apos;", "'")
        x0, y0, x1, y1 = map(float, m.groups()[:4])
        found.append((text, (x0 + x1) / 2, (y0 + y1) / 2, y1 - y0))
    return found


def words_agree(ours, theirs, width, height):
    """None when they agree, else the reason."""
    if Counter(w[0] for w in ours) != Counter(w[0] for w in theirs):
        extra = Counter(w[0] for w in ours) - Counter(w[0] for w in theirs)
        missing = Counter(w[0] for w in theirs) - Counter(w[0] for w in ours)
        return f"words differ: ours only {sorted(extra.elements())[:6]}, theirs only {sorted(missing.elements())[:6]}"
    by_text = defaultdict(lambda: ([], []))
    for w in ours:
        by_text[w[0]][0].append(w)
    for w in theirs:
        by_text[w[0]][1].append(w)
    for text, (a, b) in by_text.items():
        a.sort(key=lambda w: (round(w[2]), w[1]))
        b.sort(key=lambda w: (round(w[2]), w[1]))
        for p, q in zip(a, b):
            if abs(p[1] - q[1]) > 0.04 * width or abs(p[2] - q[2]) > 0.04 * height:
                return f"'{text}' at ({p[1]:.0f},{p[2]:.0f}) against ({q[1]:.0f},{q[2]:.0f})"
            if abs(p[3] - q[3]) > 0.25 * q[3]:
                return f"'{text}' {p[3]:.1f} high against {q[3]:.1f}"
    return None


def percent_corrected(ours, theirs):
    """(ours, note): where our words differ from theirs only in whole
    percentages one apart (our pie's shares are corrected to add up to 100,
    LibreOffice rounds each), ours with their texts and a note listing the
    pairs; else ours unchanged and no note."""
    extra = Counter(w[0] for w in ours) - Counter(w[0] for w in theirs)
    missing = Counter(w[0] for w in theirs) - Counter(w[0] for w in ours)
    whole = re.compile(r"^\d+%$")
    if not extra or not all(whole.match(t) for t in list(extra) + list(missing)):
        return ours, None
    a, b = sorted(extra.elements(), key=lambda t: int(t[:-1])), sorted(missing.elements(), key=lambda t: int(t[:-1]))
    if len(a) != len(b) or any(abs(int(x[:-1]) - int(y[:-1])) != 1 for x, y in zip(a, b)):
        return ours, None
    # Each of ours nearest in place to a missing one of the same pair takes
    # its text.
    renamed = list(ours)
    for x, y in zip(a, b):
        want = next(w for w in theirs if w[0] == y)
        k = min((k for k, w in enumerate(renamed) if w[0] == x),
                key=lambda k: (renamed[k][1] - want[1]) ** 2 + (renamed[k][2] - want[2]) ** 2)
        renamed[k] = (y,) + tuple(renamed[k][1:])
    return renamed, "percentages corrected to 100: " + ", ".join(f"ours {x} for {y}" for x, y in zip(a, b))


def raster(pdf, stem, page=1):
    # As PPM: a PNG's pixels, without compressing the page only to read it.
    run(["pdftoppm", "-r", "96", "-f", str(page), "-l", str(page), "-singlefile", pdf, stem])
    from PIL import Image
    import numpy

    return numpy.asarray(Image.open(stem + ".ppm").convert("RGB")).astype(int)


def canvas_log(path, number):
    return gradients_as_last_stops(run([KELMO, "dump", path, "canvas", "--chart", str(number)], text=True).stdout)


def gradients_as_last_stops(log):
    """The log with each path filled under a gradient read as filled in the
    gradient's last stop (the colour the rules compare a gradient-filled
    chart by): a set fill colour before it, and on a flat chart an upright
    rectangle's fill read as that rectangle's, as a solid bar's is logged;
    the fill colour before it set again after. A "gradientFill LAST" line
    goes before each, for rule 3 to count our gradient fills by."""
    colours, last, current, fill, points = {}, {}, None, None, defaultdict(list)
    flat = "\nbox " not in log and "\ncamera " not in log
    out = []
    for line in log.splitlines():
        parts = line.split()
        if parts[:1] == ["makeColorR"] and len(parts) == 4:
            colours[parts[3]] = parts[1]
        elif parts[:1] == ["makeGradient"] and "at" in parts and len(parts) > 3:
            stops = parts[1:parts.index("at")]
            if stops and stops[-1] in colours:
                last[parts[-1]] = colours[stops[-1]]
        elif parts[:1] == ["setLinearGradient"] and len(parts) > 1:
            current = last.get(parts[1])
        elif parts[:1] == ["resetGradient"]:
            current = None
        elif parts[:1] == ["setFillColorR"] and len(parts) > 1:
            fill = parts[1]
        elif len(parts) == 4 and parts[1] in ("moveTo", "lineTo"):
            points[parts[0]].append((float(parts[2]), float(parts[3])))
        elif parts[:1] == ["fillPath"] and current:
            out.append(f"gradientFill {current}")
            out.append(f"setFillColorR {current}")
            corners = points.get(parts[1], [])
            xs, ys = sorted({x for x, _ in corners}), sorted({y for _, y in corners})
            if flat and len(corners) == 4 and len(xs) == 2 and len(ys) == 2:
                out.append(f"fillRect {xs[0]:.5f} {ys[0]:.5f} {xs[1] - xs[0]:.5f} {ys[1] - ys[0]:.5f}")
            else:
                out.append(line)
            if fill:
                out.append(f"setFillColorR {fill}")
            continue
        out.append(line)
    return "\n".join(out) + "\n"


def drawn_colours(log, series=None):
    """(the series' fill and line colours, every colour our drawing sets).
    A 3-D bar chart's faces are shaded one by one: its series colours are
    the SERIES fill colours that cover the most of our drawing with the
    bars' fronts, the faces whose edges all run along the box's across and
    down directions as the camera and box `dump canvas` prints see them."""
    every = {
        tuple(int(m[i : i + 2], 16) for i in (0, 2, 4))
        for m in re.findall(r"^set(?:Fill|Stroke)ColorR ([0-9A-F]{8})$", log, re.M)
    }
    # A gradient paints its stops and every colour between them.
    made = {name: tuple(int(m[i : i + 2], 16) for i in (0, 2, 4))
            for m, name in re.findall(r"^makeColorR ([0-9A-F]{8}) -> (\S+)$", log, re.M)}
    for names in re.findall(r"^makeGradient ((?:\S+ )+)at ", log, re.M):
        stops = [made[n] for n in names.split() if n in made]
        every.update(stops)
        for a, b in zip(stops, stops[1:]):
            every.update(tuple(round(a[k] + (b[k] - a[k]) * t / 32) for k in range(3)) for t in range(33))
    section = log[log.find("setLineCap 0"):]
    section = section[: section.find("makeFont")] if "makeFont" in section else section
    # A 3-D pie's slices show in the colours of their tops, its closed
    # paths; the rims and sides are shaded face by face.
    closed = ({line.split()[0] for line in section.splitlines() if line.endswith(" closeSubPath")}
              if "\ncamera " in log else None)
    colours, fill, stroke = [], None, None
    if "\nbox " in log and series:
        plot = [float(x) for x in re.search(r"^plot (\S+) (\S+) (\S+) (\S+)$", log, re.M).groups()]
        camera = [float(x) for x in re.search(r"^camera (.+)$", log, re.M)[1].split()]
        box = [float(x) for x in re.search(r"^box (.+)$", log, re.M)[1].split()]
        screen_x, screen_y = camera[9:12], camera[12:15]
        # Where the box's x and y directions go on the canvas.
        directions = [(plot[2] * box[2] * screen_x[k], plot[3] * box[3] * screen_y[k]) for k in (0, 1)]

        def along(dx, dy):
            length = math.hypot(dx, dy)
            return length < 0.5 or any(abs(dx * v - dy * u) <= 0.05 * length * math.hypot(u, v)
                                       for u, v in directions)

        points, area = defaultdict(list), Counter()
        for line in section.splitlines():
            parts = line.split()
            if line.startswith("setFillColorR "):
                fill = parts[1]
            elif len(parts) == 4 and parts[1] in ("moveTo", "lineTo"):
                points[parts[0]].append((float(parts[2]), float(parts[3])))
            elif line.startswith("fillPath ") and fill:
                corners = points[parts[1]]
                edges = zip(corners, corners[1:] + corners[:1])
                if not all(along(x1 - x0, y1 - y0) for (x0, y0), (x1, y1) in edges):
                    continue
                area[fill] += abs(sum(x0 * y1 - x1 * y0 for (x0, y0), (x1, y1)
                                      in zip(corners, corners[1:] + corners[:1]))) / 2
        colours = [colour for colour, _ in area.most_common(series)]
        return [tuple(int(c[i : i + 2], 16) for i in (0, 2, 4)) for c in colours], sorted(every)
    # A path filled and then stroked is a marker or a slice with its
    # outline: only its fill is a series colour.
    filled = set()
    for line in section.splitlines():
        if line.startswith("setFillColorR "):
            fill = line.split()[1]
        elif line.startswith("setStrokeColorR "):
            stroke = line.split()[1]
        elif closed is not None:
            if line.startswith("fillPath ") and line.split()[1] in closed and fill and fill not in colours:
                colours.append(fill)
        elif line.startswith(("fillRect", "fillPath")):
            if line.startswith("fillPath "):
                filled.add(line.split()[1])
            if fill and fill not in colours:
                colours.append(fill)
        elif (line.startswith("strokePath") and stroke and stroke not in colours and stroke[:6] != "FFFFFF"
              and line.split()[1] not in filled):
            colours.append(stroke)
    return [tuple(int(c[i : i + 2], 16) for i in (0, 2, 4)) for c in colours], sorted(every)


def colours_agree(colours, picture):
    ours, every = colours
    import numpy

    flat = picture.reshape(-1, 3)
    for colour in ours:
        near = numpy.all(numpy.abs(flat - numpy.array(colour)) <= 12, axis=1).sum()
        if near < 50:
            return f"series colour {colour} covers {near} pixels of theirs"
    # Packed into one number a pixel: unique rows are far slower.
    packed, counts = numpy.unique((flat[:, 0] << 16) | (flat[:, 1] << 8) | flat[:, 2], return_counts=True)
    values = numpy.stack([packed >> 16, (packed >> 8) & 255, packed & 255], axis=1)
    for value, count in zip(values, counts):
        if count < 0.005 * len(flat) or value.max() - value.min() <= 24:
            continue
        if not any(numpy.all(numpy.abs(value - numpy.array(c)) <= 12) for c in every):
            return f"their colour {tuple(value)} on {count} pixels is none of ours"
    return None


def ink(ours, theirs):
    import numpy

    h, w = min(ours.shape[0], theirs.shape[0]), min(ours.shape[1], theirs.shape[1])
    a = (ours[:h, :w] < 224).any(axis=2)
    b = (theirs[:h, :w] < 224).any(axis=2)

    def grow(mask):
        out = mask.copy()
        for dy in range(-2, 3):
            for dx in range(-2, 3):
                out |= numpy.roll(numpy.roll(mask, dy, axis=0), dx, axis=1)
        return out

    def grey_share(picture, missed):
        """The share of the missed pixels that are light grey."""
        span = picture[:h, :w].max(axis=2) - picture[:h, :w].min(axis=2)
        light = (span < 10) & (picture[:h, :w].min(axis=2) > 100)
        return (missed & light).sum() / max(missed.sum(), 1)

    grown_a, grown_b = grow(a), grow(b)
    precision = (a & grown_b).sum() / max(a.sum(), 1)
    recall = (b & grown_a).sum() / max(b.sum(), 1)
    grey = min(grey_share(ours, a & ~grown_b), grey_share(theirs, b & ~grown_a))
    return precision, recall, grey


def difference(ours, theirs, out):
    """A picture of both drawings' ink: ours alone red, theirs alone blue,
    both black."""
    import numpy
    from PIL import Image

    h, w = min(ours.shape[0], theirs.shape[0]), min(ours.shape[1], theirs.shape[1])
    a = (ours[:h, :w] < 224).any(axis=2)
    b = (theirs[:h, :w] < 224).any(axis=2)
    picture = numpy.full((h, w, 3), 255, dtype=numpy.uint8)
    picture[a & ~b] = (230, 0, 0)
    picture[b & ~a] = (0, 0, 230)
    picture[a & b] = (0, 0, 0)
    Image.fromarray(picture).save(out)


def _c(tag):
    return "{%s}%s" % (NS_C, tag)


def _cache_points(ref_parent):
    """(idx, number or None) of a numeric cache in document order."""
    if ref_parent is None:
        return None
    cache = ref_parent.find(_c("numRef") + "/" + _c("numCache"))
    if cache is None:
        return None
    out = []
    for pt in cache.findall(_c("pt")):
        v = pt.find(_c("v"))
        try:
            number = float(v.text) if v is not None and v.text is not None else None
        except ValueError:
            number = None
        out.append((int(pt.get("idx", "0")), number if number is not None and math.isfinite(number) else None))
    return out


def _categories(element):
    """The renderer's category count: the largest index any series' caches
    hold, plus one."""
    count = 0
    for ser in element.findall(_c("ser")):
        for pt in ser.iter(_c("pt")):
            parent = pt.getparent()
            while parent is not None and parent.tag not in (_c("cat"), _c("val")):
                parent = parent.getparent()
            if parent is not None:
                idx = int(pt.get("idx", "0"))
                if 0 <= idx < 0xFFFF:
                    count = max(count, idx + 1)
    return count


def _paths(log, kind):
    """Our series paths: the vertices of each path stroked right after its
    colour is set (markers are filled first), or the arcs of each slice."""
    lines = log.splitlines()
    elements = defaultdict(list)
    for line in lines:
        m = re.match(r"(path\d+) (moveTo|lineTo|cubicTo|arcTo) (.*)", line)
        if m:
            elements[m[1]].append((m[2], [float(x) for x in m[3].split()]))
    if kind == "pie":
        return [e for line in lines if line.startswith("fillPath ") for e in elements[line.split()[1]]
                if e[0] == "arcTo" and e[1][4] > 0]
    if kind == "of-pie":
        return [e for line in lines if line.startswith("fillPath ") for e in elements[line.split()[1]]
                if e[0] == "arcTo"]
    if kind == "of-pie bars":
        # Each filled four-sided piece: its width and height.
        pieces = []
        for line in lines:
            if line.startswith("fillPath "):
                corners = [e[1] for e in elements[line.split()[1]] if e[0] in ("moveTo", "lineTo")]
                if len(corners) == 4:
                    xs, ys = [c[0] for c in corners], [c[1] for c in corners]
                    pieces.append((None, (max(xs) - min(xs), max(ys) - min(ys))))
        return pieces
    # A series line is stroked right after its width and colour are set; a
    # marker sets its width before its path.
    paths = []
    for width, colour, line in zip(lines, lines[1:], lines[2:]):
        if line.startswith("strokePath ") and colour.startswith("setStrokeColorR ") and width.startswith("setLineWidth"):
            paths.append([(e[0], e[1][-2:]) for e in elements[line.split()[1]]])
    return paths


def _layout(log):
    plot = [float(x) for x in re.search(r"^plot (\S+) (\S+) (\S+) (\S+)$", log, re.M).groups()]
    scales = {int(m[0]): [float(x) for x in m[1:]] for m in
              re.findall(r"^scale (\d+) hor (\S+) (\S+) \S+ ver (\S+) (\S+) \S+$", log, re.M)}
    return plot, scales


def categories_on_the_ends(path, part):
    """True for a line chart whose value axis has no crossBetween: its
    categories stand on the axis ends, where LibreOffice centres them in
    cells."""
    from lxml import etree

    with zipfile.ZipFile(path) as package:
        root = etree.fromstring(package.read(part))
    plot_area = root.find(_c("chart") + "/" + _c("plotArea"))
    if plot_area is None or plot_area.find(_c("lineChart")) is None:
        return False
    return not plot_area.findall(_c("valAx") + "/" + _c("crossBetween"))


def smoothed_by_libreoffice(path, part):
    """True for a line chart with a series whose c:smooth is missing or
    on: LibreOffice smooths it, the renderer draws it straight."""
    from lxml import etree

    with zipfile.ZipFile(path) as package:
        root = etree.fromstring(package.read(part))
    for chart in root.iter(_c("lineChart")):
        for series in chart.findall(_c("ser")):
            smooth = series.find(_c("smooth"))
            if smooth is None or smooth.get("val", "1") not in ("0", "false"):
                return True
    return False


def _pie3d_sweeps(log, start, want):
    """Rule 5 for a 3-D pie: each closed path of the drawing (a slice's top:
    its centre, then its rim) taken back onto the top of the disc through
    the camera and fit the dump prints; the top is the side of the disc the
    eye sees. None when the sweeps are the cache's, else the reason."""
    camera = [float(x) for x in re.search(r"^camera (.*)$", log, re.M)[1].split()]
    plane, normal, origin, ax, ay, eye = (camera[i:i + 3] for i in range(0, 18, 3))
    k, fx, fy = (float(x) for x in re.search(r"^fit (\S+) (\S+) (\S+)$", log, re.M).groups())
    height = 0.575 if normal[1] > 0 else 0.425
    lines = log.splitlines()
    closed = {line.split()[0] for line in lines if line.endswith(" closeSubPath")}
    vertices = defaultdict(list)
    for line in lines:
        m = re.match(r"(path\d+) (?:moveTo|lineTo) (\S+) (\S+)$", line)
        if m and m[1] in closed:
            vertices[m[1]].append((float(m[2]), float(m[3])))

    # Square to the screen's x axis in the plane (right-angle axes slant
    # its y axis).
    az = [normal[1] * ax[2] - normal[2] * ax[1], normal[2] * ax[0] - normal[0] * ax[2],
          normal[0] * ax[1] - normal[1] * ax[0]]
    xy, zy = sum(a * b for a, b in zip(ax, ay)), sum(a * b for a, b in zip(az, ay))

    def back(x, y):
        u, v = (x - fx) / k, (y - fy) / k
        b = (v - u * xy) / zy
        on = [origin[i] + u * ax[i] + b * az[i] for i in range(3)]
        t = (height - eye[1]) / (on[1] - eye[1])
        return eye[0] + t * (on[0] - eye[0]), eye[2] + t * (on[2] - eye[2])

    tops = [vertices[line.split()[1]] for line in lines
            if line.startswith("fillPath ") and line.split()[1] in closed]
    if len(tops) != len(want):
        return f"{len(tops)} slice tops, the cache has {len(want)} slices"
    # Painted as the eye sees them, not in point order: each top is matched
    # by where it starts.
    found = []
    for top in tops:
        cx, cz = back(*top[0])
        angles = [math.atan2(z - cz, x - cx) for x, z in (back(*p) for p in top[1:])]
        sweep = sum((b - a) % (2 * math.pi) for a, b in zip(angles, angles[1:]))
        found.append((angles[0] % (2 * math.pi), sweep))
    for n, sweep in enumerate(want):
        match = min(found, key=lambda f: abs((f[0] - start + math.pi) % (2 * math.pi) - math.pi))
        if abs((match[0] - start + math.pi) % (2 * math.pi) - math.pi) > 1e-4 or abs(match[1] - sweep) > 1e-4:
            return f"slice {n} from {match[0]:.5f} by {match[1]:.5f}, the cache gives {start:.5f} by {sweep:.5f}"
        start += sweep
    return None


def of_pie_caches_agree(path, part, log):
    """Rule 5 for an of-pie chart: the split its type gives (the last n
    points, values or shares below the position, or the listed points;
    "auto" as by position, the last third without one), the combined slice
    of the second plot centred on its side, the main pie's slices after it
    the other way round, and the second pie's slices (or the bar's pieces,
    largest first) as shares of the second plot. None when ours agree."""
    from lxml import etree

    with zipfile.ZipFile(path) as package:
        root = etree.fromstring(with_caches(path, package.read(part)))
    element = root.find(_c("chart") + "/" + _c("plotArea") + "/" + _c("ofPieChart"))
    ser = element.find(_c("ser"))
    count = _categories(element)
    values = []
    for idx, v in _cache_points(ser.find(_c("val")) if ser is not None else None) or []:
        if v is None:
            break
        if idx < count:
            values.append(abs(v))

    def val(tag, default=None):
        found = element.find(_c(tag))
        return found.get("val") if found is not None else default

    split, position, total = val("splitType", "auto"), val("splitPos"), sum(values)
    n = len(values)
    if split == "val":
        second = [v < float(position or 0) for v in values]
    elif split == "percent":
        second = [total > 0 and v / total * 100 < float(position or 0) for v in values]
    elif split == "cust":
        listed = {int(p.get("val")) for p in element.iterfind(_c("custSplit") + "/" + _c("secondPiePt"))}
        second = [k in listed for k in range(n)]
    else:
        last = int(min(float(position), n)) if position and float(position) > 0 else (n // 3 if split == "auto" else 0)
        second = [k >= n - last for k in range(n)]
    rest = sum(v for v, s in zip(values, second) if s)
    arcs = [arc for _, arc in _paths(log, "of-pie")]
    want = ([(2 * math.pi * rest / total, None)] if rest > 0 else [])
    want += [(-2 * math.pi * v / total, None) for v, s in zip(values, second) if not s and v > 0]
    bar = val("ofPieType") == "bar"
    if not bar:
        want += [(-2 * math.pi * v / rest, None) for v, s in zip(values, second) if s and v > 0]
    if len(arcs) != len(want):
        return f"{len(arcs)} slices, the split gives {len(want)}"
    if want and rest > 0 and abs(math.remainder(arcs[0][3] + arcs[0][4] / 2, 2 * math.pi)) > 1e-4:
        return f"the combined slice is centred at {arcs[0][3] + arcs[0][4] / 2:.5f}, not on the second plot's side"
    for k, (arc, (sweep, _)) in enumerate(zip(arcs, want)):
        if abs(arc[4] - sweep) > 1e-4:
            return f"slice {k} sweeps {arc[4]:.5f}, the cache gives {sweep:.5f}"
    if bar:
        heights = [r[1][1] for r in _paths(log, "of-pie bars")]
        shares = sorted((v / rest for v, s in zip(values, second) if s and v > 0), reverse=True)
        got = [h / sum(heights) for h in heights] if heights and sum(heights) > 0 else []
        if len(got) != len(shares) or any(abs(a - b) > 1e-4 for a, b in zip(got, shares)):
            return f"bar pieces {[round(g, 4) for g in got]}, the cache gives {[round(x, 4) for x in shares]}"
    return None


def caches_agree(path, part, log, kind):
    """Rule 5 against the part's caches: None when ours agree, else the reason."""
    from lxml import etree

    with zipfile.ZipFile(path) as package:
        # The part as LibreOffice was given it: bare references cached.
        root = etree.fromstring(with_caches(path, package.read(part)))
    plot_area = root.find(_c("chart") + "/" + _c("plotArea"))
    elements = [e for e in plot_area if isinstance(e.tag, str) and e.tag.endswith("Chart")]
    if kind == "pie":
        element = elements[0]
        ser = element.find(_c("ser"))
        points = _cache_points(ser.find(_c("val")) if ser is not None else None) or []
        count = _categories(element)
        values = []
        for idx, v in points:
            if v is None:
                break
            if idx < count:
                values.append(abs(v))
        total = sum(values)
        angle_el = element.find(_c("firstSliceAng"))
        degrees = min(int(angle_el.get("val", "0")), 360) if angle_el is not None else 0
        start = (degrees * math.pi / 180 - math.pi / 2) % (2 * math.pi)
        want = [v * 2 * math.pi / total for v in values if v > 0] if total > 0 else []
        if "\ncamera " in log:
            return _pie3d_sweeps(log, start, want)
        arcs = _paths(log, "pie")
        if len(arcs) != len(want):
            return f"{len(arcs)} slices, the cache has {len(want)}"
        for k, ((_, arc), sweep) in enumerate(zip(arcs, want)):
            if abs(arc[4] - sweep) > 1e-4 or abs((arc[3] - start + math.pi) % (2 * math.pi) - math.pi) > 1e-4:
                return f"slice {k} from {arc[3]:.5f} by {arc[4]:.5f}, the cache gives {start:.5f} by {sweep:.5f}"
            start += sweep
        # Shares shown as percentages add up to the whole.
        return None
    plot, scales = _layout(log)
    want = []
    blanks = root.find(_c("chart") + "/" + _c("dispBlanksAs"))
    blanks = blanks.get("val", "zero") if blanks is not None else "gap"
    for e, element in enumerate(elements):
        if element.tag not in (_c("lineChart"), _c("scatterChart")) or e not in scales:
            continue
        hmin, hmax, vmin, vmax = scales[e]
        count = _categories(element)
        grouping = element.find(_c("grouping"))
        grouping = grouping.get("val", "standard") if grouping is not None else "standard"
        axis_ids = [a.get("val") for a in element.findall(_c("axId"))]
        between = False
        for axis in plot_area.findall(_c("valAx")):
            axis_id = axis.find(_c("axId"))
            cross = axis.find(_c("crossBetween"))
            if axis_id is not None and len(axis_ids) > 1 and axis_id.get("val") == axis_ids[1] and cross is not None:
                between = cross.get("val") == "between"

        def x_of(c):
            if between:
                return plot[0] + plot[2] * (c + 0.5) / count
            return plot[0] + plot[2] * (c / (count - 1) if count > 1 else 0.5)

        def y_of(v):
            return plot[1] + plot[3] * (1 - (v - vmin) / ((vmax - vmin) or 1))

        sums, totals = defaultdict(float), defaultdict(float)
        series = element.findall(_c("ser"))
        if grouping == "percentStacked":
            for ser in series:
                for idx, v in _cache_points(ser.find(_c("val"))) or []:
                    if v is None:
                        break
                    totals[idx] += abs(v)
        for ser in series:
            line = ser.find(_c("spPr") + "/{%s}ln" % NS_A)
            hidden = line is not None and line.find("{%s}noFill" % NS_A) is not None
            if element.tag == _c("scatterChart"):
                xs = _cache_points(ser.find(_c("xVal")))
                ys = _cache_points(ser.find(_c("yVal"))) or []
                vertices = []
                for k, (_, y) in enumerate(ys):
                    x = (xs[k][1] if k < len(xs) else None) if xs is not None else k + 1
                    if x is None or y is None:
                        continue
                    vertices.append((plot[0] + plot[2] * (x - hmin) / ((hmax - hmin) or 1), y_of(y)))
            else:
                plotted = {}
                for idx, v in _cache_points(ser.find(_c("val"))) or []:
                    if v is None:
                        break
                    if idx >= count:
                        continue
                    if grouping in ("stacked", "percentStacked"):
                        sums[idx] += v
                        v = sums[idx]
                    if grouping == "percentStacked":
                        v = v / totals[idx] if totals[idx] > 0 else 0
                    plotted[idx] = v
                if blanks == "zero" and grouping == "standard":
                    plotted = {c: plotted.get(c, 0.0) for c in range(count)}
                vertices = [(x_of(c), y_of(plotted[c])) for c in sorted(plotted)]
            if not hidden and len(vertices) > 1:
                want.append(vertices)
    ours = _paths(log, "line")
    if len(ours) != len(want):
        return f"{len(ours)} series lines, the caches give {len(want)}"
    for n, (path_elements, vertices) in enumerate(zip(ours, want)):
        if len(path_elements) != len(vertices):
            return f"series {n}: {len(path_elements)} vertices, the cache has {len(vertices)}"
        for (_, (x, y)), (wx, wy) in zip(path_elements, vertices):
            if abs(x - wx) > 0.5 or abs(y - wy) > 0.5:
                return f"series {n}: vertex ({x:.1f},{y:.1f}) against the cache's ({wx:.1f},{wy:.1f})"
    return None


def pie_counts(log, picture):
    """Rule 3 for a pie: one blob per slice of each slice colour (and one
    more where a legend key shows it) in the picture."""
    import numpy
    from scipy import ndimage

    slices = Counter()
    lines = log.splitlines()
    # A 3-D pie's slice tops are its closed paths; its rims and sides,
    # shaded face by face, are not counted.
    closed = {line.split()[0] for line in lines if line.endswith(" closeSubPath")} if "\ncamera " in log else None
    fill = None
    for line in lines:
        if line.startswith("setFillColorR "):
            fill = line.split()[1]
        elif line.startswith("fillPath ") and fill and (closed is None or line.split()[1] in closed):
            slices[fill] += 1
    for colour, n in slices.items():
        rgb = numpy.array([int(colour[i:i + 2], 16) for i in (0, 2, 4)])
        mask = numpy.all(numpy.abs(picture - rgb) <= 12, axis=2)
        labels, found = ndimage.label(mask, structure=numpy.ones((3, 3)))
        sizes = numpy.bincount(labels.ravel())[1:] if found else []
        blobs = int(sum(1 for size in sizes if size >= 12))
        if blobs not in (n, n + 1):
            return f"colour {colour}: {blobs} blobs for {n} slices"
    return None


def bar_series(path, part, kind):
    """How many series of a 3-D bar chart have a cached value; None for
    another kind."""
    if kind != "bar3DChart":
        return None
    from lxml import etree

    with zipfile.ZipFile(path) as package:
        root = etree.fromstring(with_caches(path, package.read(part)))
    element = root.find(_c("chart") + "/" + _c("plotArea") + "/" + _c("bar3DChart"))
    return sum(1 for ser in element.findall(_c("ser"))
               if any(v is not None for _, v in _cache_points(ser.find(_c("val"))) or []))


def bar_counts(path, part, log, ours, theirs):
    """Rule 3 for a 2-D bar or column chart with a gap between its
    categories: in both pictures, one blob per cached point with a value of
    each series' colour, and one more where the legend lists the series.
    (False, None) for a chart of another kind, else (True, the reason or
    None)."""
    import numpy
    from lxml import etree
    from scipy import ndimage

    with zipfile.ZipFile(path) as package:
        root = etree.fromstring(with_caches(path, package.read(part)))
    chart = root.find(_c("chart"))
    elements = [e for e in chart.find(_c("plotArea")) if isinstance(e.tag, str) and e.tag.endswith("Chart")]
    if len(elements) != 1 or elements[0].tag != _c("barChart"):
        return False, None
    gap = elements[0].find(_c("gapWidth"))
    if gap is not None and int(gap.get("val", "150")) <= 0:
        return False, None
    count = _categories(elements[0])
    points = []
    for ser in elements[0].findall(_c("ser")):
        cached = _cache_points(ser.find(_c("val"))) or []
        points.append(sum(1 for idx, v in cached if v is not None and v != 0 and idx < count))
    colours = drawn_colours(log)[0][: len(points)]
    legend = chart.find(_c("legend")) is not None
    # Our gradient-filled bars and keys are counted in the log: the stops
    # cross the bar, so no one colour covers a bar as one blob.
    gradients = Counter(re.findall(r"^gradientFill (\S+)$", log, re.M))
    for k, (colour, n) in enumerate(zip(colours, points)):
        filled = gradients.get("%02X%02X%02XFF" % colour)
        if filled is not None and filled != n + (1 if legend else 0):
            return True, f"series {k} {colour}: ours {filled} gradient fills for {n} points{' and a key' if legend else ''}"
        for side, picture in (("ours", ours), ("theirs", theirs)):
            if side == "ours" and filled is not None:
                continue
            mask = numpy.all(numpy.abs(picture - numpy.array(colour)) <= 12, axis=2)
            labels, found = ndimage.label(mask, structure=numpy.ones((3, 3)))
            sizes = numpy.bincount(labels.ravel())[1:] if found else []
            blobs = int(sum(1 for size in sizes if size >= 12))
            if blobs != n + (1 if legend else 0):
                return True, f"series {k} {colour}: {side} {blobs} blobs for {n} points{' and a key' if legend else ''}"
    return True, None


def bar_caches(path, part, log):
    """Rule 5 for a 2-D bar or column chart, ours only: each bar's end along
    the value axis, mapped through its scale and the plot rectangle, gives
    its cached value (stacked: the running sum; 100 %: the share) within
    0.5 units, and its place across the category the slot of its series.
    (False, None) for a chart of another kind, else (True, the reason or
    None)."""
    from lxml import etree

    with zipfile.ZipFile(path) as package:
        root = etree.fromstring(with_caches(path, package.read(part)))
    plot_area = root.find(_c("chart") + "/" + _c("plotArea"))
    elements = [e for e in plot_area if isinstance(e.tag, str) and e.tag.endswith("Chart")]
    if len(elements) != 1 or elements[0].tag != _c("barChart"):
        return False, None
    element = elements[0]

    def value_of(tag, default):
        found = element.find(_c(tag))
        return found.get("val", default) if found is not None else default

    horizontal = value_of("barDir", "col") == "bar"
    grouping = value_of("grouping", "clustered")
    stacked = grouping in ("stacked", "percentStacked")
    gap = min(max(int(value_of("gapWidth", "150")), 0), 500) / 100
    overlap = min(max(int(value_of("overlap", "0")), -100), 100) / 100
    series = element.findall(_c("ser"))
    count = _categories(element)
    axis_ids = [a.get("val") for a in element.findall(_c("axId"))]
    reversed_categories = any(
        axis.find(_c("axId")) is not None and axis.find(_c("axId")).get("val") == axis_ids[0]
        and axis.find(_c("scaling") + "/" + _c("orientation")) is not None
        and axis.find(_c("scaling") + "/" + _c("orientation")).get("val") == "maxMin"
        for axis in plot_area.findall(_c("catAx")) + plot_area.findall(_c("dateAx"))) if axis_ids else False
    plot = [float(x) for x in re.search(r"^plot (\S+) (\S+) (\S+) (\S+)$", log, re.M).groups()]
    scale = re.search(r"^scale 0 hor (\S+) (\S+) \S+ ver (\S+) (\S+) \S+$", log, re.M)
    if not series or not count:
        # Nothing cached, nothing to draw.
        return True, (None if "fillRect" not in log[log.find("setLineCap 0"):] else "bars drawn without a cache")
    if not scale:
        return True, "no scale"
    hmin, hmax, vmin, vmax = map(float, scale.groups())
    lo, hi = (hmin, hmax) if horizontal else (vmin, vmax)
    # The bars: filled rectangles between the grid and the first text.
    section = log[log.find("setLineCap 0"):]
    section = section[: section.find("makeFont")] if "makeFont" in section else section
    colours = drawn_colours(log)[0][: len(series)]
    rects, fill = defaultdict(list), None
    for line in section.splitlines():
        if line.startswith("setFillColorR "):
            fill = tuple(int(line.split()[1][i:i + 2], 16) for i in (0, 2, 4))
        elif line.startswith("fillRect ") and fill in colours:
            rects[fill].append([float(x) for x in line.split()[1:5]])
    totals = defaultdict(float)
    for ser in series:
        for idx, v in _cache_points(ser.find(_c("val"))) or []:
            if v is None:
                break
            totals[idx] += abs(v)
    positive, negative = defaultdict(float), defaultdict(float)
    lanes = 1 if stacked else len(series)
    slots = lanes * count + gap * count + (1 - lanes) * overlap * count
    drawn = 0
    for k, ser in enumerate(series):
        wanted = []
        for idx, v in _cache_points(ser.find(_c("val"))) or []:
            if v is None:
                break
            if idx >= count:
                continue
            start = 0.0
            if stacked:
                sums = negative if v < 0 else positive
                start, sums[idx] = sums[idx], sums[idx] + v
                end = sums[idx]
                if grouping == "percentStacked":
                    share = totals[idx] if totals[idx] > 0 else 1
                    start, end = start / share, end / share
            else:
                end = v
            wanted.append((idx, start, end))
        # A series without a bar to draw takes no colour of the drawing.
        if not any(w[2] != w[1] for w in wanted):
            continue
        if drawn >= len(colours):
            return True, f"series {k} has no colour of its own in our drawing"
        ours = rects[colours[drawn]]
        drawn += 1
        nonzero = [w for w in wanted if w[2] != w[1]]
        if len(ours) != len(wanted):
            if len(ours) != len(nonzero):
                return True, f"series {k}: {len(ours)} bars, the cache has {len(wanted)} points"
            wanted = nonzero
        for (idx, start, end), (x, y, w, h) in zip(wanted, ours):
            if horizontal:
                along = lambda u: hmin + (u - plot[0]) / plot[2] * ((hmax - hmin) or 1)  # noqa: E731
                a, b = along(x), along(x + w)
            else:
                along = lambda u: vmin + (plot[1] + plot[3] - u) / plot[3] * ((vmax - vmin) or 1)  # noqa: E731
                a, b = along(y + h), along(y)
            unit = (hi - lo) / (plot[2] if horizontal else plot[3])
            # The end away from the base, the base clipped to the scale.
            base = min(max(start if stacked else 0.0, lo), hi)
            got_end = b if end >= base else a
            if abs(got_end - min(max(end, lo), hi)) > 0.5 * abs(unit):
                return True, f"series {k} category {idx}: ends at {got_end:.4g}, the cache gives {end:.4g}"
            t, c = (0 if stacked else k), idx
            # Measured from the top, horizontal categories run upwards; a
            # category axis from max to min turns them round.
            if horizontal != reversed_categories:
                t, c = lanes - 1 - t, count - 1 - c
            offset = c / count + gap / (2 * slots) + (1 - overlap) * t / slots
            across = (y - plot[1]) / plot[3] if horizontal else (x - plot[0]) / plot[2]
            length = plot[3] if horizontal else plot[2]
            if abs(across - offset) * length > 0.5:
                return True, f"series {k} category {idx}: at {across:.4f} across, its slot is {offset:.4f}"
    return True, None


def _projection(log):
    """Unit-cube point -> canvas point through the camera and box `dump
    canvas` prints for a 3-D bar chart."""
    plot = [float(x) for x in re.search(r"^plot (\S+) (\S+) (\S+) (\S+)$", log, re.M).groups()]
    numbers = [float(x) for x in re.search(r"^camera (.+)$", log, re.M)[1].split()]
    plane, normal, origin, sx, sy, eye = (numbers[i:i + 3] for i in range(0, 18, 3))
    bx, by, bw, bh = (float(x) for x in re.search(r"^box (.+)$", log, re.M)[1].split())

    def dot(a, b):
        return sum(p * q for p, q in zip(a, b))

    def project(q):
        t = dot(normal, [p - e for p, e in zip(plane, eye)]) / dot(normal, [p - e for p, e in zip(q, eye)])
        f = [e + t * (p - e) for p, e in zip(q, eye)]
        d = [p - o for p, o in zip(f, origin)]
        return plot[0] + plot[2] * bw * (bx + dot(d, sx)), plot[1] + plot[3] * bh * (by + dot(d, sy))

    return project


def bar3d_caches(path, part, log):
    """Rule 5 for a 3-D bar or column chart, ours only: the bars' fronts
    (the faces whose edges run along the box's across and down directions,
    pieces of one bar joined) stand where the caches put them: each front,
    its corners taken through the printed camera and box, spans its cached
    value (stacked: the running sums) along the value axis and its series'
    slot across the category, within 0.5 units. (False, None) for a chart of
    another kind, else (True, the reason or None)."""
    from lxml import etree

    with zipfile.ZipFile(path) as package:
        root = etree.fromstring(with_caches(path, package.read(part)))
    plot_area = root.find(_c("chart") + "/" + _c("plotArea"))
    elements = [e for e in plot_area if isinstance(e.tag, str) and e.tag.endswith("Chart")]
    if len(elements) != 1 or elements[0].tag != _c("bar3DChart") or "\nbox " not in log:
        return False, None
    element = elements[0]

    def value_of(tag, default):
        found = element.find(_c(tag))
        return found.get("val", default) if found is not None else default

    horizontal = value_of("barDir", "col") == "bar"
    grouping = value_of("grouping", "clustered")
    if grouping == "percentStacked" or any(
            a.find(_c("scaling") + "/" + _c("orientation")) is not None
            and a.find(_c("scaling") + "/" + _c("orientation")).get("val") == "maxMin"
            for a in plot_area.findall(_c("catAx")) + plot_area.findall(_c("valAx"))):
        return True, "shares and reversed axes are not compared in 3-D"
    # Cylinders, cones and pyramids have no flat front to measure.
    if value_of("shape", "box") != "box" or any(
            s.find(_c("shape")) is not None and s.find(_c("shape")).get("val", "box") != "box"
            for s in element.findall(_c("ser"))):
        return False, None
    stacked = grouping == "stacked"
    gap = min(max(int(value_of("gapWidth", "150")), 0), 500) / 100
    series = element.findall(_c("ser"))
    count = _categories(element)
    scale = re.search(r"^scale 0 hor (\S+) (\S+) \S+ ver (\S+) (\S+) \S+$", log, re.M)
    if not series or not count or not scale:
        return True, None
    hmin, hmax, vmin, vmax = map(float, scale.groups())
    lo, hi = (hmin, hmax) if horizontal else (vmin, vmax)
    length = (hi - lo) or 1
    project = _projection(log)
    # Our fronts: pieces of one bar share their extent across it.
    x_dir = [b - a for a, b in zip(project((0, 0, 0)), project((1, 0, 0)))]
    y_dir = [b - a for a, b in zip(project((0, 0, 0)), project((0, 1, 0)))]

    # Seen from above or beside, the fronts are edge on and show nothing of
    # the values.
    if min(math.hypot(*x_dir), math.hypot(*y_dir)) < 0.05 * max(math.hypot(*x_dir), math.hypot(*y_dir)):
        return False, None

    def along(dx, dy):
        size = math.hypot(dx, dy)
        return size < 0.5 or any(abs(dx * v - dy * u) <= 0.05 * size * math.hypot(u, v) for u, v in (x_dir, y_dir))

    section = log[log.find("setLineCap 0"):]
    section = section[: section.find("makeFont")] if "makeFont" in section else section
    points, fronts = defaultdict(list), []
    for line in section.splitlines():
        parts = line.split()
        if len(parts) == 4 and parts[1] in ("moveTo", "lineTo"):
            points[parts[0]].append((float(parts[2]), float(parts[3])))
        elif line.startswith("fillPath "):
            corners = points[parts[1]]
            area = abs(sum(x0 * y1 - x1 * y0 for (x0, y0), (x1, y1) in zip(corners, corners[1:] + corners[:1]))) / 2
            if len(corners) == 4 and area > 1 and all(
                    along(x1 - x0, y1 - y0) for (x0, y0), (x1, y1) in zip(corners, corners[1:] + corners[:1])):
                xs, ys = [c[0] for c in corners], [c[1] for c in corners]
                fronts.append([min(xs), min(ys), max(xs), max(ys)])
    bars = []
    for box in fronts:
        for bar in bars:
            across = (0, 2) if not horizontal else (1, 3)
            # Seen from a finite distance the pieces' extents across
            # differ a little with their height.
            if all(abs(bar[k] - box[k]) < 0.5 for k in across) and (
                    min(bar[3], box[3]) >= max(bar[1], box[1]) - 0.5 if not horizontal
                    else min(bar[2], box[2]) >= max(bar[0], box[0]) - 0.5):
                bar[:] = [min(bar[0], box[0]), min(bar[1], box[1]), max(bar[2], box[2]), max(bar[3], box[3])]
                break
        else:
            bars.append(list(box))
    lanes = 1 if stacked else len(series)
    slots = lanes * count + gap * count
    z0 = -0.05
    positive, negative = defaultdict(float), defaultdict(float)
    wanted = []
    for k, ser in enumerate(series):
        for idx, v in _cache_points(ser.find(_c("val"))) or []:
            if v is None:
                break
            if idx >= count:
                continue
            if stacked and len(series) > 1:
                sums = negative if v < 0 else positive
                start, sums[idx] = sums[idx], sums[idx] + v
                end = sums[idx]
            else:
                if v < 0 and lo == 0:
                    continue
                start, end = 0.0, v
            if start == end:
                continue
            if lo > 0 and abs(start) <= 0.001:
                start = lo
            t, c = (0 if stacked else k), idx
            if horizontal:
                t, c = lanes - 1 - t, count - 1 - c
            a0 = c / count + gap / (2 * slots) + t / slots
            a1 = a0 + 1 / slots
            v0, v1 = sorted(((start - lo) / length, (end - lo) / length))
            corners = ([(v0, a0, z0), (v1, a1, z0)] if horizontal else [(a0, 1 - v1, z0), (a1, 1 - v0, z0)])
            (x0, y0), (x1, y1) = (project(q) for q in corners)
            wanted.append((k, idx, [min(x0, x1), min(y0, y1), max(x0, x1), max(y0, y1)]))
    if len(bars) != len(wanted):
        return True, f"{len(bars)} bar fronts drawn, the caches give {len(wanted)}"
    for k, idx, box in wanted:
        if not any(all(abs(b - w) <= 0.5 for b, w in zip(bar, box)) for bar in bars):
            return True, f"series {k} category {idx}: no front at {[round(x, 1) for x in box]}"
    return True, None


# A surface's five band colours, the lowest fifth of its value axis first.
SURFACE_BANDS = [(0x56, 0x8C, 0xC6), (0xD3, 0x66, 0x63), (0xA8, 0xC6, 0x6D), (0x8E, 0x70, 0xAD), (0xF4, 0x99, 0x49)]
# LibreOffice 7.4 reads a surface chart as a chart of another kind: held to
# its caches only.
SURFACE_SHOWN = ("LibreOffice 7.4 has no surface charts: it draws a 3-D one as deep 3-D columns, its series in "
                 "depth and its wireframe ignored, and a flat one as those columns seen from above, one square "
                 "per value in its series' colour")


def _surface_band(hexcolour):
    """The band whose colour this is, shaded alike in each channel (a
    renderer's light scales all three, each cut at 255), or None."""
    rgb = [int(hexcolour[i:i + 2], 16) for i in (0, 2, 4)]
    for j, band in enumerate(SURFACE_BANDS):
        k = min(rgb) / min(band)
        if all(abs(c - min(255.0, k * b)) <= 2 for c, b in zip(rgb, band)):
            return j
    return None


def surface_caches(path, part, log):
    """Rule 5 for a surface chart, ours only: each cached value of a cell
    whose four values are cached stands, taken through the camera and box
    `dump canvas` prints, at a corner of a drawn face or line within 0.5
    units (categories across on their ends, series in depth from front to
    back, values up their axis); and the band colours drawn are those of
    the fifths of the axis the cells' values meet. (False, None) for a
    chart of another kind, else (True, the reason or None)."""
    from lxml import etree

    with zipfile.ZipFile(path) as package:
        root = etree.fromstring(with_caches(path, package.read(part)))
    plot_area = root.find(_c("chart") + "/" + _c("plotArea"))
    elements = [e for e in plot_area if isinstance(e.tag, str) and e.tag.endswith("Chart")]
    if not elements or elements[0].tag not in (_c("surfaceChart"), _c("surface3DChart")):
        return False, None
    if "\nbox " not in log:
        return True, "no camera printed"
    project = _projection(log)
    _, scales = _layout(log)
    _, _, vmin, vmax = scales[0]
    element = elements[0]
    count = _categories(element)
    grid = []
    for ser in element.findall(_c("ser")):
        row = {}
        for idx, v in _cache_points(ser.find(_c("val"))) or []:
            if v is None:
                break
            if idx < count:
                row[idx] = v
        grid.append(row)
    rows = len(grid)

    def height(v):
        if vmax > vmin:
            return 1 - (v - vmin) / (vmax - vmin)
        return 0.0 if v > vmin else 1.0

    # Our corners: every vertex of a path painted in a band colour.
    lines = log.splitlines()
    vertices = defaultdict(list)
    for line in lines:
        m = re.match(r"(path\d+) (moveTo|lineTo) (\S+) (\S+)$", line)
        if m:
            vertices[m[1]].append((float(m[3]), float(m[4])))
    corners, drawn, colour = defaultdict(list), set(), None
    for line in lines:
        if line.startswith(("setFillColorR ", "setStrokeColorR ")):
            colour = line.split()[1]
        elif line.startswith(("fillPath ", "strokePath ")) and colour:
            band = _surface_band(colour)
            if band is None:
                continue
            drawn.add(band)
            for x, y in vertices[line.split()[1]]:
                corners[(round(x), round(y))].append((x, y))
    edges = [1 - j / 5 for j in range(6)]
    met = set()
    for n in range(rows - 1):
        for i in range(count - 1):
            cell = [grid[n].get(i), grid[n].get(i + 1), grid[n + 1].get(i), grid[n + 1].get(i + 1)]
            if any(v is None for v in cell):
                continue
            ys = [height(v) for v in cell]
            lo, hi = min(ys), max(ys)
            for j in range(5):
                a, b = edges[j], edges[j + 1]
                if (lo < hi and min(hi, a) > max(lo, b)) or (lo == hi and b < lo <= a) or (lo == hi == 0 and j == 4):
                    met.add(j)
            for k, (nn, ii) in enumerate(((n, i), (n, i + 1), (n + 1, i), (n + 1, i + 1))):
                if not 0 <= ys[k] <= 1:
                    continue
                x, y = project([ii / (count - 1), ys[k], nn / (rows - 1)])
                near = [c for dx in (-1, 0, 1) for dy in (-1, 0, 1)
                        for c in corners.get((round(x) + dx, round(y) + dy), [])]
                if not any(abs(cx - x) <= 0.5 and abs(cy - y) <= 0.5 for cx, cy in near):
                    return True, (f"series {nn} category {ii} ({cell[k]:g}) belongs at ({x:.1f},{y:.1f}), "
                                  "no corner drawn there")
    if drawn != met:
        return True, f"bands drawn {sorted(drawn)}, the caches meet {sorted(met)}"
    return True, None


def main():
    libreoffice.skip_unless_available(uno=False)
    try:
        import numpy  # noqa: F401
        from PIL import Image  # noqa: F401
        from lxml import etree  # noqa: F401
        from scipy import ndimage  # noqa: F401
    except ImportError:
        print("SKIP: python3-numpy, python3-pil, python3-lxml or python3-scipy is missing")
        sys.exit(77)
    import chart_fixtures

    # KELMO_CHART_WORK keeps the pictures (and the difference pictures of
    # the charts under the ink floor) in a folder of one's own.
    kept = os.environ.get("KELMO_CHART_WORK")
    if kept:
        os.makedirs(kept, exist_ok=True)
    with (contextlib.nullcontext(kept) if kept else tempfile.TemporaryDirectory(prefix="kelmo-charts-")) as work:
        made = []
        try:
            made = chart_fixtures.make(work)
        except ImportError:
            print("openpyxl is missing: no generated charts")
        failures = [f"generated: {fault}" for fault in chart_fixtures.confirm(made)] if made else []
        kelmo_check.share(KELMO)
        saves = xls_saves(work)
        print(f"{len(saves)} XLS files with charts saved as XLSX by LibreOffice")
        charts = [(path, c) for path in list(corpus_files()) + sorted(saves) + [p for p, _ in made]
                  for c in all_charts(path)]
        if not charts:
            print("SKIP: no chart with a frame")
            sys.exit(77)
        decks = []
        for i, (path, (number, part, host, width, height, kind)) in enumerate(charts):
            name = os.path.join(work, f"deck{i}.pptx")
            deck(path, part, width, height, name)
            decks.append(name)
        theirs_pdf = libreoffice.convert(decks, "pdf", work)
        results = defaultdict(lambda: defaultdict(list))
        for i, (path, (number, part, host, width, height, kind)) in enumerate(charts):
            family = kind_of = FAMILY.get(kind, kind)
            if path in saves:
                label = os.path.relpath(saves[path], CORPUS) + " as XLSX"
            else:
                label = (os.path.relpath(path, CORPUS) if path.startswith(CORPUS) else os.path.basename(path))
            label += f" chart {number} ({kind})"
            # LibreOffice's own saves of the XLS charts are held to levels
            # of their own.
            if path in saves:
                family += " (XLS saves)"
            # Every chart of a file is one page of one drawing of them all.
            first = next((j for j, (p, _) in enumerate(charts) if p == path), i)
            ours_pdf = os.path.join(work, f"ours-{first}-{os.path.basename(path)}.pdf")
            if not os.path.exists(ours_pdf):
                run([KELMO, "convert", path, ours_pdf, "--chart", "all"])
            ours_png = raster(ours_pdf, os.path.join(work, f"ours{i}"), number)
            theirs_png = raster(theirs_pdf[decks[i]], os.path.join(work, f"theirs{i}"))
            log = canvas_log(path, number)
            our_words, their_words = words(ours_pdf, number), words(theirs_pdf[decks[i]])
            # Listed, not failed.
            our_words, corrected = percent_corrected(our_words, their_words) if kind_of == "pie" else (our_words, None)
            reasons = {
                "words": words_agree(our_words, their_words, width, height),
                "colours": colours_agree(drawn_colours(log, bar_series(path, part, kind)), theirs_png),
            }
            precision, recall, grey = ink(ours_png, theirs_png)
            floor = 0.60 if "3D" in kind else 0.80
            reasons["ink"] = (None if precision >= floor and recall >= floor
                              else f"precision {precision:.2f} recall {recall:.2f}")
            if reasons["ink"] is not None:
                difference(ours_png, theirs_png, os.path.join(work, f"diff{i}.png"))
                reasons["ink"] += f" (diff{i}.png)"
            ink_kept = GRID_PLACEMENT + f" ({grey:.0%} of it light grey)" if grey >= 0.5 else None
            if kind == "lineChart" and categories_on_the_ends(path, part):
                ink_kept = "; ".join(filter(None, [ink_kept, ON_THE_ENDS]))
            if kind == "lineChart" and smoothed_by_libreoffice(path, part):
                ink_kept = "; ".join(filter(None, [ink_kept, SMOOTHED]))
            if kind_of == "pie":
                reasons["counts"] = pie_counts(log, theirs_png)
            elif kind == "barChart":
                applies, counted = bar_counts(path, part, log, ours_png, theirs_png)
                if applies:
                    reasons["counts"] = counted
                applies, checked = bar_caches(path, part, log)
                if applies:
                    reasons["caches"] = checked
            elif kind == "bar3DChart":
                applies, checked = bar3d_caches(path, part, log)
                if applies:
                    reasons["caches"] = checked
            elif kind_of == "surface":
                applies, checked = surface_caches(path, part, log)
                if applies:
                    reasons["caches"] = checked
            if kind_of in ("pie", "line", "scatter"):
                try:
                    reasons["caches"] = caches_agree(path, part, log, kind_of)
                except (AttributeError, KeyError, ValueError, IndexError) as error:
                    reasons["caches"] = f"cannot compare: {error!r}"
            if kind_of == "of-pie":
                reasons = {"caches": of_pie_caches_agree(path, part, log)}
                print(f"{label}: {OF_PIE_SHOWN}")
            for rule, reason in reasons.items():
                results[family][rule].append((label, reason))
                kept = DELIBERATE.get(label[: label.find(" (")], {}).get(rule) or (ink_kept if rule == "ink" else None)
                if kind_of == "surface" and rule != "caches":
                    kept = SURFACE_SHOWN if rule == "words" else "LibreOffice draws no surfaces (see words)"
                if reason is not None and kept:
                    reasons[rule] = f"{reason} (kept: {kept})"
            print(f"{label}: " + "; ".join(f"{rule} {'ok' if r is None else r}" for rule, r in reasons.items())
                  + f"; ink {precision:.2f}/{recall:.2f}" + (f" ({corrected})" if corrected else ""))
        print("rates per kind:")
        for family in sorted(results):
            rates = ", ".join(f"{rule} {sum(r is None for _, r in got)}/{len(got)}"
                              for rule, got in results[family].items())
            print(f"  {family}: {rates}")
            for rule, share in FLOORS.get(family, {}).items():
                got = results[family].get(rule, [])
                passed = sum(r is None for _, r in got)
                if got and passed < share * len(got):
                    failures.append(f"{family}: {rule} agree on {passed} of {len(got)} charts")
    if failures:
        print("\n".join(failures))
        sys.exit(1)
    kelmo_check.end_shared()


if __name__ == "__main__":
    main()
