# kelmo-check
#!/usr/bin/python3
"""Extension conditional-format rules ("x14:conditionalFormatting" inside a
worksheet's "extLst") as the XLSX road reads them (kelmo_xlsx_records --x14)
against lxml's reading of the same parts, attribute by attribute: sqref,
pivot, id, type, priority, operator, stopIfTrue, the extension data bar
(lengths, border, gradient, direction, axis position, the negative-bar
flags, every colour and value object with its "xm:f") and icon set (kind,
flags, custom icons), and which extension rule each base rule's "x14:id"
link resolves to (the last rule of that id on the sheet). Runs over every
unencrypted corpus workbook holding such rules and over a workbook written
here that holds the forms the corpus lacks.

"""

import kelmo_check as kc
kc.need_modules("lxml")
import csv
import json
import os
import posixpath
import subprocess
import sys
import tempfile
import zipfile

from lxml import etree

MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PKG_REL = "http://schemas.openxmlformats.org/package/2006/relationships"
X14 = "http://schemas.microsoft.com/office/spreadsheetml/2009/9/main"
XM = "http://schemas.microsoft.com/office/excel/2006/main"
CF_URI = "{78C0D931-6437-407d-A8EE-F0AAD7539E65}"
LINK_URI = "{B025F937-C7B1-47D3-B67F-A62EFF666E3E}"

# Schema enumerations in alphabetical order; our codes count from 1 in that
# order (0: absent or unknown).
TYPES = ["aboveAverage", "beginsWith", "cellIs", "colorScale", "containsBlanks", "containsErrors", "containsText",
         "dataBar", "duplicateValues", "endsWith", "expression", "iconSet", "notContainsBlanks",
         "notContainsErrors", "notContainsText", "timePeriod", "top10", "uniqueValues"]
OPERATORS = ["beginsWith", "between", "containsText", "endsWith", "equal", "greaterThan", "greaterThanOrEqual",
             "lessThan", "lessThanOrEqual", "notBetween", "notContains", "notEqual"]
CFVO_TYPES = ["formula", "max", "min", "num", "percent", "percentile", "autoMin", "autoMax"]
ICON_SETS = ["3Arrows", "3ArrowsGray", "3Flags", "3TrafficLights1", "3TrafficLights2", "3Signs", "3Symbols",
             "3Symbols2", "4Arrows", "4ArrowsGray", "4RedToBlack", "4Rating", "4TrafficLights", "5Arrows",
             "5ArrowsGray", "5Rating", "5Quarters", "3Stars", "3Triangles", "5Boxes"]


def code(table, name):
    return table.index(name) + 1 if name in table else 0


def flag(element, name, default):
    text = element.get(name)
    if text is None:
        return default
    return text.strip() not in ("0", "false")


def number(element, name, default):
    text = element.get(name)
    try:
        return int(text) if text is not None else default
    except ValueError:
        return default


def icon_set(element):
    name = element.get("iconSet")
    if name is None:
        return 4
    if name == "NoIcons":
        return 0
    return code(ICON_SETS, name) or 4


def value(text):
    if text is None:
        return None
    try:
        return float(text)
    except ValueError:
        return text


def value_objects(parent):
    out = []
    for cfvo in parent.findall("{%s}cfvo" % X14):
        formula = cfvo.find("{%s}f" % XM)
        out.append([code(CFVO_TYPES, cfvo.get("type")), value(formula.text if formula is not None else None),
                    flag(cfvo, "gte", True)])
    return out


def colour(element):
    if element is None:
        return None
    tint = round(float(element.get("tint", "0")), 9)
    if element.get("rgb") is not None:
        return ["rgb", element.get("rgb")[-6:].upper(), tint]
    if element.get("theme") is not None:
        return ["theme", int(element.get("theme")), tint]
    if element.get("indexed") is not None:
        return ["indexed", int(element.get("indexed")), tint]
    return None


def our_colour(record, theirs):
    if record is None or theirs is None:
        return None if theirs is None else record
    tint = round(float(record["tint"]), 9)
    if theirs[0] == "rgb":
        return ["rgb", record["rgba"][:6], tint]
    if theirs[0] == "theme":
        return ["theme", record["theme"], tint]
    return ["indexed", record["indexed"], tint]


BAR_COLOURS = ["borderColor", "negativeFillColor", "negativeBorderColor", "axisColor"]


def their_rule(sheet, block, rule):
    sqref = block.find("{%s}sqref" % XM)
    key = {"sheet": sheet, "sqref": " ".join((sqref.text or "").split()) if sqref is not None else "",
           "pivot": flag(block, "pivot", False), "id": rule.get("id"), "type": code(TYPES, rule.get("type")),
           "priority": number(rule, "priority", -1), "operator": code(OPERATORS, rule.get("operator")),
           "stopIfTrue": flag(rule, "stopIfTrue", False)}
    bar = rule.find("{%s}dataBar" % X14)
    if bar is not None:
        key["dataBar"] = {
            "cfvo": value_objects(bar), "minLength": number(bar, "minLength", 10),
            "maxLength": number(bar, "maxLength", 90), "border": flag(bar, "border", False),
            "gradient": flag(bar, "gradient", True),
            "direction": {"leftToRight": 1, "rightToLeft": 2}.get(bar.get("direction"), 0),
            "axisPosition": {"middle": 1, "none": 2}.get(bar.get("axisPosition"), 0),
            "negativeBarColorSameAsPositive": flag(bar, "negativeBarColorSameAsPositive", False)}
        if bar.get("negativeBarBorderColorSameAsPositive") is not None:
            key["dataBar"]["negativeBarBorderColorSameAsPositive"] = flag(
                bar, "negativeBarBorderColorSameAsPositive", True)
        for name in BAR_COLOURS:
            key["dataBar"][name] = colour(bar.find("{%s}%s" % (X14, name)))
    icons = rule.find("{%s}iconSet" % X14)
    if icons is not None:
        custom = flag(icons, "custom", False)
        key["iconSet"] = {
            "cfvo": value_objects(icons), "set": icon_set(icons), "reverse": flag(icons, "reverse", False),
            "showValue": flag(icons, "showValue", True), "percent": flag(icons, "percent", True), "custom": custom,
            "icons": [[icon_set(i), number(i, "iconId", None)] for i in icons.findall("{%s}cfIcon" % X14)]
            if custom else []}
    return key


def our_rule(line, theirs):
    key = {name: line[name] for name in ("sheet", "pivot", "id", "type", "priority", "operator", "stopIfTrue")}
    key["sqref"] = " ".join(line["sqref"].split())
    if "dataBar" in line:
        bar, want = line["dataBar"], theirs.get("dataBar", {})
        key["dataBar"] = {name: bar[name] for name in ("cfvo", "minLength", "maxLength", "border", "gradient",
                                                       "direction", "axisPosition",
                                                       "negativeBarColorSameAsPositive")}
        key["dataBar"]["cfvo"] = [[o["type"], value(o["val"]), o["gte"]] for o in bar["cfvo"]]
        if "negativeBarBorderColorSameAsPositive" in want:
            key["dataBar"]["negativeBarBorderColorSameAsPositive"] = bar["negativeBarBorderColorSameAsPositive"]
        for name in BAR_COLOURS:
            key["dataBar"][name] = our_colour(bar[name], want.get(name))
    if "iconSet" in line:
        icons = dict(line["iconSet"])
        icons["cfvo"] = [[o["type"], value(o["val"]), o["gte"]] for o in icons["cfvo"]]
        key["iconSet"] = icons
    return key


def worksheets(archive):
    """(sheet name, part name) in workbook order."""
    workbook = etree.fromstring(archive.read("xl/workbook.xml"))
    rels = etree.fromstring(archive.read("xl/_rels/workbook.xml.rels"))
    targets = {r.get("Id"): r.get("Target") for r in rels.findall("{%s}Relationship" % PKG_REL)}
    for sheet in workbook.iter("{%s}sheet" % MAIN):
        target = targets.get(sheet.get("{%s}id" % REL))
        if not target:
            continue
        part = target.lstrip("/") if target.startswith("/") else posixpath.normpath(posixpath.join("xl", target))
        if part in archive.namelist():
            yield sheet.get("name"), part


def theirs_of(path):
    rules, links = [], []
    with zipfile.ZipFile(path) as archive:
        for name, part in worksheets(archive):
            root = etree.fromstring(archive.read(part))
            if root.tag != "{%s}worksheet" % MAIN:
                continue
            ext_list = root.find("{%s}extLst" % MAIN)
            sheet_rules = []
            if ext_list is not None:
                for ext in ext_list.findall("{%s}ext" % MAIN):
                    if ext.get("uri") != CF_URI:
                        continue
                    for formats in ext.findall("{%s}conditionalFormattings" % X14):
                        for block in formats.findall("{%s}conditionalFormatting" % X14):
                            for rule in block.findall("{%s}cfRule" % X14):
                                sheet_rules.append(their_rule(name, block, rule))
            rules.extend(sheet_rules)
            for block in root.findall("{%s}conditionalFormatting" % MAIN):
                for rule in block.findall("{%s}cfRule" % MAIN):
                    for ext in rule.iterfind("{%s}extLst/{%s}ext" % (MAIN, MAIN)):
                        link = ext.find("{%s}id" % X14)
                        if ext.get("uri") != LINK_URI or link is None or link.text is None:
                            continue
                        matches = [r["id"] for r in sheet_rules if r["id"] == link.text]
                        links.append({"sheet": name, "link": link.text, "priority": number(rule, "priority", -1),
                                      "resolves": matches[-1] if matches else None})
    return rules, links


def compare(tool, path, failures):
    run = subprocess.run([tool, "--x14", path], capture_output=True, timeout=300)
    if run.returncode != 0:
        failures.append("%s: the records tool failed" % path)
        return 0
    lines = [json.loads(line) for line in run.stdout.decode("utf-8").splitlines()]
    ours = [line for line in lines if "link" not in line]
    our_links = [line for line in lines if "link" in line]
    rules, links = theirs_of(path)
    base = os.path.basename(path)
    if len(ours) != len(rules):
        failures.append("%s: %d extension rules, lxml reads %d" % (base, len(ours), len(rules)))
    for got, want in zip(ours, rules):
        mine = our_rule(got, want)
        if json.dumps(mine, sort_keys=True) != json.dumps(want, sort_keys=True):
            failures.append("%s:\n  lxml %s\n  ours %s" % (base, json.dumps(want, sort_keys=True),
                                                           json.dumps(mine, sort_keys=True)))
    if json.dumps(our_links, sort_keys=True) != json.dumps(links, sort_keys=True):
        failures.append("%s: links\n  lxml %s\n  ours %s" % (base, links, our_links))
    return len(rules) + len(links)


def corpus_workbooks(corpus):
    with open(os.path.join(corpus, "MANIFEST.tsv"), newline="", encoding="utf-8") as handle:
        for row in csv.reader(handle, delimiter="\t"):
            if len(row) > 3 and row[1] in ("xlsx", "xlsm") and row[3] == "no":
                path = os.path.join(corpus, row[0])
                try:
                    with zipfile.ZipFile(path) as archive:
                        if any(n.startswith("xl/worksheets/") and b"x14:conditionalFormatting" in archive.read(n)
                               for n in archive.namelist() if n.endswith(".xml")):
                            yield path
                except (OSError, zipfile.BadZipFile, KeyError):
                    continue


SHEET = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<worksheet xmlns="%(main)s" xmlns:r="%(rel)s" xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006"
 xmlns:x14ac="http://schemas.microsoft.com/office/spreadsheetml/2009/9/ac" mc:Ignorable="x14ac">
<sheetData><row r="1"><c r="A1"><v>-3</v></c><c r="B1"><v>4</v></c></row></sheetData>
<conditionalFormatting sqref="A1:A20"><cfRule type="dataBar" priority="1"><dataBar><cfvo type="min"/><cfvo type="max"/>
<color rgb="FF638EC6"/></dataBar><extLst><ext uri="%(link)s" xmlns:x14="%(x14)s"><x14:id>{00000000-0000-0000-0000-00000000000A}</x14:id></ext></extLst></cfRule></conditionalFormatting>
<conditionalFormatting sqref="B1:B20"><cfRule type="dataBar" priority="2"><dataBar><cfvo type="num" val="0"/><cfvo type="num" val="9"/>
<color theme="5" tint="-0.249977111117893"/></dataBar><extLst><ext uri="%(link)s" xmlns:x14="%(x14)s"><x14:id>{00000000-0000-0000-0000-00000000000B}</x14:id></ext></extLst></cfRule></conditionalFormatting>
<conditionalFormatting sqref="C1:C5"><cfRule type="dataBar" priority="3"><dataBar><cfvo type="min"/><cfvo type="max"/>
<color rgb="FF000000"/></dataBar><extLst><ext uri="%(link)s" xmlns:x14="%(x14)s"><x14:id>{00000000-0000-0000-0000-0000000000FF}</x14:id></ext></extLst></cfRule></conditionalFormatting>
<extLst><ext uri="%(cf)s" xmlns:x14="%(x14)s"><x14:conditionalFormattings>
<x14:conditionalFormatting xmlns:xm="%(xm)s"><x14:cfRule type="dataBar" id="{00000000-0000-0000-0000-00000000000A}">
<x14:dataBar minLength="0" maxLength="100" border="1" gradient="0" direction="rightToLeft" axisPosition="middle"
 negativeBarColorSameAsPositive="1" negativeBarBorderColorSameAsPositive="0">
<x14:cfvo type="autoMin"/><x14:cfvo type="autoMax"/><x14:borderColor rgb="FF638EC6"/>
<x14:negativeFillColor theme="9" tint="0.5"/><x14:negativeBorderColor indexed="10"/><x14:axisColor rgb="FF000000"/>
</x14:dataBar></x14:cfRule><xm:sqref>A1:A20</xm:sqref></x14:conditionalFormatting>
<x14:conditionalFormatting xmlns:xm="%(xm)s"><x14:cfRule type="dataBar" id="{00000000-0000-0000-0000-00000000000B}">
<x14:dataBar><x14:cfvo type="num"><xm:f>0</xm:f></x14:cfvo><x14:cfvo type="formula" gte="0"><xm:f>Other!$B$2</xm:f></x14:cfvo>
</x14:dataBar></x14:cfRule><xm:sqref>B1:B20 D1:D3</xm:sqref></x14:conditionalFormatting>
<x14:conditionalFormatting xmlns:xm="%(xm)s" pivot="1"><x14:cfRule type="iconSet" priority="4" id="{00000000-0000-0000-0000-00000000000C}">
<x14:iconSet iconSet="5Boxes" custom="1" reverse="1" showValue="0" percent="0">
<x14:cfvo type="percent"><xm:f>0</xm:f></x14:cfvo><x14:cfvo type="num"><xm:f>2</xm:f></x14:cfvo>
<x14:cfvo type="percentile" gte="0"><xm:f>50</xm:f></x14:cfvo><x14:cfvo type="formula"><xm:f>$A$1*2</xm:f></x14:cfvo>
<x14:cfvo type="num"><xm:f>100</xm:f></x14:cfvo>
<x14:cfIcon iconSet="NoIcons" iconId="0"/><x14:cfIcon iconSet="3Stars" iconId="2"/><x14:cfIcon iconSet="3Triangles" iconId="1"/>
<x14:cfIcon iconSet="Unknown" iconId="4"/><x14:cfIcon iconSet="5Boxes"/>
</x14:iconSet></x14:cfRule><xm:sqref>E1:E9</xm:sqref></x14:conditionalFormatting>
<x14:conditionalFormatting xmlns:xm="%(xm)s"><x14:cfRule type="iconSet" priority="5" id="{00000000-0000-0000-0000-00000000000D}">
<x14:iconSet iconSet="3Triangles"><x14:cfvo type="percent"><xm:f>0</xm:f></x14:cfvo><x14:cfvo type="percent"><xm:f>33</xm:f></x14:cfvo>
<x14:cfvo type="percent"><xm:f>67</xm:f></x14:cfvo><x14:cfIcon iconSet="3Stars" iconId="2"/></x14:iconSet></x14:cfRule>
<x14:cfRule type="expression" priority="6" stopIfTrue="1" id="{00000000-0000-0000-0000-00000000000E}"><xm:f>Other!$A$1&gt;0</xm:f></x14:cfRule>
<x14:cfRule type="cellIs" priority="7" operator="between" id="{00000000-0000-0000-0000-00000000000A}"><xm:f>1</xm:f><xm:f>2</xm:f></x14:cfRule>
<xm:sqref>F1:F4</xm:sqref></x14:conditionalFormatting>
</x14:conditionalFormattings></ext></extLst>
</worksheet>"""


def write_fixture(path):
    """A workbook holding the extension forms the corpus sample lacks:
    every data-bar attribute and colour, automatic and formula value
    objects, a custom icon list with NoIcons and an unknown kind, a pivot
    block, expression and cellIs rules, an id used twice (the link resolves
    to the last) and a link to no rule."""
    parts = {
        "[Content_Types].xml": '<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/'
        'package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.'
        'relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/xl/workbook.'
        'xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/><Override '
        'PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.'
        'spreadsheetml.worksheet+xml"/><Override PartName="/xl/worksheets/sheet2.xml" ContentType="application/vnd.'
        'openxmlformats-officedocument.spreadsheetml.worksheet+xml"/></Types>',
        "_rels/.rels": '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="%s"><Relationship Id="rId1" '
        'Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" '
        'Target="xl/workbook.xml"/></Relationships>' % PKG_REL,
        "xl/workbook.xml": '<?xml version="1.0" encoding="UTF-8"?><workbook xmlns="%s" xmlns:r="%s"><sheets>'
        '<sheet name="Bars &amp; Icons" sheetId="1" r:id="rId1"/><sheet name="Other" sheetId="2" r:id="rId2"/>'
        '</sheets></workbook>' % (MAIN, REL),
        "xl/_rels/workbook.xml.rels": '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="%s">'
        '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" '
        'Target="worksheets/sheet1.xml"/><Relationship Id="rId2" Type="http://schemas.openxmlformats.org/'
        'officeDocument/2006/relationships/worksheet" Target="worksheets/sheet2.xml"/></Relationships>' % PKG_REL,
        "xl/worksheets/sheet1.xml": SHEET % {"main": MAIN, "rel": REL, "x14": X14, "xm": XM, "cf": CF_URI,
                                            "link": LINK_URI},
        "xl/worksheets/sheet2.xml": '<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="%s"><sheetData>'
        '<row r="1"><c r="A1"><v>1</v></c></row></sheetData></worksheet>' % MAIN,
    }
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as archive:
        for name, text in parts.items():
            archive.writestr(name, text)


def main():
    tool = kc.test_program("kelmo_xlsx_records")
    corpus = kc.corpus_dir()
    failures, compared, files = [], 0, 0
    with tempfile.TemporaryDirectory() as scratch:
        fixture = os.path.join(scratch, "x14-forms.xlsx")
        write_fixture(fixture)
        paths = [fixture]
        if corpus and os.path.isfile(os.path.join(corpus, "MANIFEST.tsv")):
            paths.extend(corpus_workbooks(corpus))
        for path in paths:
            compared += compare(tool, path, failures)
            files += 1
    for failure in failures:
        print(failure)
    print("%d files, %d extension rules and links compared, %d mismatches" % (files, compared, len(failures)))
    return 1 if failures or compared == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
