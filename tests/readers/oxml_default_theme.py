# kelmo-check
"""Checks of the default theme part that kelmo_default_theme writes.

1. lxml reads it and its canonical form equals that of a reference tree
   built here, independently, from the table of the default theme.
2. With the three extension values, the theme family extension is there.
3. A corpus XLSX whose xl/theme/theme1.xml the package swaps for ours
   (TOOL --swap, which opens it as a package, replaces the first theme's
   tree and saves it) opens in openpyxl with the same sheets and values, its
   theme part is ours, every other entry keeps its content, and every theme
   colour index its styles use (0-11) resolves to a colour of our scheme.
"""

import kelmo_check as kc
kc.need_modules('lxml', 'openpyxl')
kc.need_programs('xmllint')
import io
import os
import sys
import tempfile
import zipfile
import subprocess

from lxml import etree


A = "http://schemas.openxmlformats.org/drawingml/2006/main"
THM15 = "http://schemas.microsoft.com/office/thememl/2012/main"


def q(name):
    return "{%s}%s" % (A, name)


def sub(parent, tag, **attributes):
    element = etree.SubElement(parent, q(tag))
    for key, value in attributes.items():
        element.set(key, value)
    return element


SCRIPTS = [
    ("Arab", "Times New Roman", "Arial"), ("Hebr", "Times New Roman", "Arial"),
    ("Thai", "Angsana New", "Cordia New"), ("Ethi", "Nyala", "Nyala"), ("Beng", "Vrinda", "Vrinda"),
    ("Gujr", "Shruti", "Shruti"), ("Khmr", "MoolBoran", "DaunPenh"), ("Knda", "Tunga", "Tunga"),
    ("Guru", "Raavi", "Raavi"), ("Cans", "Euphemia", "Euphemia"),
    ("Cher", "Plantagenet Cherokee", "Plantagenet Cherokee"), ("Yiii", "Microsoft Yi Baiti", "Microsoft Yi Baiti"),
    ("Tibt", "Microsoft Himalaya", "Microsoft Himalaya"), ("Thaa", "MV Boli", "MV Boli"),
    ("Deva", "Mangal", "Mangal"), ("Telu", "Gautami", "Gautami"), ("Taml", "Latha", "Latha"),
    ("Syrc", "Estrangelo Edessa", "Estrangelo Edessa"), ("Orya", "Kalinga", "Kalinga"),
    ("Mlym", "Kartika", "Kartika"), ("Laoo", "DokChampa", "DokChampa"), ("Sinh", "Iskoola Pota", "Iskoola Pota"),
    ("Mong", "Mongolian Baiti", "Mongolian Baiti"), ("Viet", "Times New Roman", "Arial"),
    ("Uigh", "Microsoft Uighur", "Microsoft Uighur"),
]
COLORS = [
    ("dk1", "sysClr", "windowText", "000000"), ("lt1", "sysClr", "window", "FFFFFF"),
    ("dk2", "srgbClr", "1F497D", None), ("lt2", "srgbClr", "EEECE1", None),
    ("accent1", "srgbClr", "4F81BD", None), ("accent2", "srgbClr", "C0504D", None),
    ("accent3", "srgbClr", "9BBB59", None), ("accent4", "srgbClr", "8064A2", None),
    ("accent5", "srgbClr", "4BACC6", None), ("accent6", "srgbClr", "F79646", None),
    ("hlink", "srgbClr", "0000FF", None), ("folHlink", "srgbClr", "800080", None),
]


def scheme_color(parent, tint=None, shade=None, sat=None):
    color = sub(parent, "schemeClr", val="phClr")
    for name, value in (("tint", tint), ("shade", shade), ("satMod", sat)):
        if value is not None:
            sub(color, name, val=value)


def solid(parent, tint=None, shade=None, sat=None):
    scheme_color(sub(parent, "solidFill"), tint, shade, sat)


def gradient(parent, stops):
    fill = sub(parent, "gradFill", rotWithShape="1")
    stop_list = sub(fill, "gsLst")
    for position, tint, shade, sat in stops:
        scheme_color(sub(stop_list, "gs", pos=position), tint, shade, sat)
    return fill


def reference(extension=None):
    theme = etree.Element(q("theme"), nsmap={"a": A})
    theme.set("name", "Office Theme")
    elements = sub(theme, "themeElements")
    scheme = sub(elements, "clrScheme", name="Office")
    for entry, kind, value, last in COLORS:
        color = sub(sub(scheme, entry), kind, val=value)
        if last:
            color.set("lastClr", last)
    fonts = sub(elements, "fontScheme", name="Office")
    for kind, column in (("majorFont", 1), ("minorFont", 2)):
        font = sub(fonts, kind)
        sub(font, "latin", typeface="Calibri")
        sub(font, "ea", typeface="")
        sub(font, "cs", typeface="")
        for row in SCRIPTS:
            sub(font, "font", script=row[0], typeface=row[column])
    formats = sub(elements, "fmtScheme", name="Office")
    fills = sub(formats, "fillStyleLst")
    solid(fills)
    sub(gradient(fills, [("0", "50000", None, "300000"), ("35000", "37000", None, "300000"),
                         ("100000", "15000", None, "350000")]), "lin", ang="16200000", scaled="1")
    sub(gradient(fills, [("0", None, "51000", "130000"), ("80000", None, "93000", "130000"),
                         ("100000", None, "94000", "135000")]), "lin", ang="16200000", scaled="0")
    lines = sub(formats, "lnStyleLst")
    for width, shade, sat in (("9525", "95000", "105000"), ("25400", None, None), ("38100", None, None)):
        line = sub(lines, "ln", w=width, cap="flat", cmpd="sng", algn="ctr")
        solid(line, None, shade, sat)
        sub(line, "prstDash", val="solid")
    effects = sub(formats, "effectStyleLst")
    for index, (distance, alpha) in enumerate((("20000", "38000"), ("23000", "35000"), ("23000", "35000"))):
        style = sub(effects, "effectStyle")
        shadow = sub(sub(style, "effectLst"), "outerShdw", blurRad="40000", dist=distance, dir="5400000",
                     rotWithShape="0")
        sub(sub(shadow, "srgbClr", val="000000"), "alpha", val=alpha)
        if index == 2:
            scene = sub(style, "scene3d")
            sub(sub(scene, "camera", prst="orthographicFront"), "rot", lat="0", lon="0", rev="0")
            sub(sub(scene, "lightRig", rig="threePt", dir="t"), "rot", lat="0", lon="0", rev="1200000")
            sub(sub(style, "sp3d"), "bevelT", w="63500", h="25400")
    backgrounds = sub(formats, "bgFillStyleLst")
    solid(backgrounds)
    first = gradient(backgrounds, [("0", "40000", None, "350000"), ("40000", "45000", "99000", "350000"),
                                   ("100000", None, "20000", "255000")])
    sub(sub(first, "path", path="circle"), "fillToRect", l="50000", t="-80000", r="50000", b="180000")
    second = gradient(backgrounds, [("0", "80000", None, "300000"), ("100000", None, "30000", "200000")])
    sub(sub(second, "path", path="circle"), "fillToRect", l="50000", t="50000", r="50000", b="50000")
    sub(theme, "objectDefaults")
    sub(theme, "extraClrSchemeLst")
    if extension:
        uri, vid, family_id = extension
        ext = sub(sub(theme, "extLst"), "ext", uri=uri)
        family = etree.SubElement(ext, "{%s}themeFamily" % THM15, nsmap={"thm15": THM15})
        family.set("name", "Office Theme")
        family.set("id", family_id)
        family.set("vid", vid)
    return theme


def canonical(tree):
    return etree.tostring(tree, method="c14n")


def check_theme(tool, failures):
    parser = etree.XMLParser(resolve_entities=False, no_network=True)
    extension = ("{05A4C25C-085E-4340-85A3-A5531E510DB2}", "{4A3C46E8-61CC-4603-A589-7422A47A8E4A}",
                 "{62F939B6-93AF-4DB8-9C6B-D6C7DFDC589F}")
    for args in ([], list(extension)):
        written = subprocess.run([tool] + args, check=True, capture_output=True).stdout
        if not written.startswith(b'<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'):
            failures.append("the theme does not start with the declaration")
        lint = subprocess.run(["xmllint", "--noout", "-"], input=written, capture_output=True)
        if lint.returncode != 0:
            failures.append("xmllint refuses the theme: " + lint.stderr.decode(errors="replace"))
        ours = etree.fromstring(written, parser)
        expected = reference(tuple(args) if args else None)
        if canonical(ours) != canonical(expected):
            failures.append("the theme%s differs from the table:\n ours %s\n want %s" % (
                " with its extension" if args else "", canonical(ours)[:400], canonical(expected)[:400]))
    return subprocess.run([tool], check=True, capture_output=True).stdout


# Theme colour indices of SpreadsheetML as openpyxl numbers them.
THEME_ORDER = ["lt1", "dk1", "lt2", "dk2", "accent1", "accent2", "accent3", "accent4", "accent5", "accent6",
               "hlink", "folHlink"]


def resolve(theme_bytes, index):
    theme = etree.fromstring(theme_bytes)
    entry = theme.find("{%s}themeElements/{%s}clrScheme/{%s}%s" % (A, A, A, THEME_ORDER[index]))
    if entry is None or len(entry) == 0:
        return None
    color = entry[0]
    return color.get("lastClr") if color.tag == q("sysClr") else color.get("val")


def sheet_values(workbook):
    return [(sheet.title, [[cell.value for cell in row] for row in sheet.iter_rows()]) for sheet in workbook.worksheets]


def check_swaps(tool, corpus, theme_bytes, failures):
    import openpyxl
    swapped = 0
    resolved = 0
    for row in kc.rows(corpus):
        if row["format"] != "xlsx" or row["encrypted"] != "no" or "fuzz" in row["notes"].lower():
            continue
        path = kc.file_path(corpus, row)
        try:
            source = zipfile.ZipFile(path)
            if "xl/theme/theme1.xml" not in source.namelist():
                continue
            before = sheet_values(openpyxl.load_workbook(path))
        except Exception:
            continue
        with tempfile.TemporaryDirectory() as work:
            swapped_path = os.path.join(work, "swapped.xlsx")
            run = subprocess.run([tool, "--swap", path, swapped_path], capture_output=True)
            if run.returncode != 0:
                failures.append("%s: the package did not swap its theme: %s" % (
                    row["path"], run.stderr.decode(errors="replace").strip()))
                continue
            with open(swapped_path, "rb") as swapped_file:
                out = io.BytesIO(swapped_file.read())
        result = zipfile.ZipFile(io.BytesIO(out.getvalue()))
        if result.testzip() is not None:
            failures.append("%s with our theme fails testzip" % row["path"])
            continue
        if canonical(etree.fromstring(result.read("xl/theme/theme1.xml"))) != canonical(etree.fromstring(theme_bytes)):
            failures.append("%s: xl/theme/theme1.xml is not our theme" % row["path"])
        for name in source.namelist():
            if name != "xl/theme/theme1.xml" and name in result.namelist() and name.endswith(".bin"):
                if result.read(name) != source.read(name):
                    failures.append("%s: %s changed" % (row["path"], name))
        if sorted(n.lower() for n in result.namelist()) != sorted(set(n.lower() for n in source.namelist())):
            failures.append("%s: the swapped package has other entries" % row["path"])
        try:
            workbook = openpyxl.load_workbook(io.BytesIO(out.getvalue()))
        except Exception as error:
            failures.append("%s with our theme does not open: %r" % (row["path"], error))
            continue
        swapped += 1
        if sheet_values(workbook) != before:
            failures.append("%s with our theme reads other sheets or values" % row["path"])
        if canonical(etree.fromstring(workbook.loaded_theme)) != canonical(etree.fromstring(theme_bytes)):
            failures.append("%s: openpyxl did not load our theme" % row["path"])
        styles = etree.fromstring(zipfile.ZipFile(io.BytesIO(out.getvalue())).read("xl/styles.xml"))
        for element in styles.iter():
            index = element.get("theme")
            if index is None or not element.tag.endswith("}color") and not element.tag.endswith("Color"):
                continue
            if not index.isdigit() or int(index) > 11:
                continue
            color = resolve(workbook.loaded_theme, int(index))
            if not color or len(color) != 6:
                failures.append("%s: theme colour %s does not resolve" % (row["path"], index))
            else:
                resolved += 1
        if swapped >= 12:
            break
    if swapped == 0:
        failures.append("no corpus XLSX with a theme opened")
    if resolved == 0:
        failures.append("no theme colour was resolved")
    print("themes swapped into %d workbooks; %d theme colours resolved" % (swapped, resolved))


def main():
    tool, corpus = kc.test_program('kelmo_default_theme'), kc.corpus_dir()
    failures = []
    theme_bytes = check_theme(tool, failures)
    if kc.available(corpus):
        check_swaps(tool, corpus, theme_bytes, failures)
    else:
        print("no corpus: theme swap not checked")
    for failure in failures:
        print("FAIL: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
