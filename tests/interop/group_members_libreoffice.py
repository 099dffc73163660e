"""Group members' looks as LibreOffice reads them: in each ODF conversion
(argv pairs FILE NAME), the group member named NAME has in its graphic
style (its automatic style, then those it inherits) a 7 pt dashed stroke,
and each further KEY=VALUE given after the name (fill=#c00000,
opacity=30%, stroke-color=#c00000); a name followed by stroke=none is a
member left without an outline. With --markers FILE PAGE: the conversion's
page PAGE (from 1) has exactly one line whose stroke carries markers, an
arrow at its start and a diamond at its end."""
import sys
import zipfile

from lxml import etree

NS = {
    "draw": "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0",
    "style": "urn:oasis:names:tc:opendocument:xmlns:style:1.0",
    "svg": "urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0",
}


def q(prefix, name):
    return "{%s}%s" % (NS[prefix], name)


def read(path):
    with zipfile.ZipFile(path) as z:
        content = etree.fromstring(z.read("content.xml"))
        styles = etree.fromstring(z.read("styles.xml"))
    every = {s.get(q("style", "name")): s for s in content.iter(q("style", "style"))}
    for s in styles.iter(q("style", "style")):
        every.setdefault(s.get(q("style", "name")), s)
    return content, styles, every


def properties_of(shape, every):
    """A shape's graphic properties: its automatic style, then those it
    inherits."""
    found = {}
    style_name = shape.get(q("draw", "style-name"))
    for _ in range(20):
        if not style_name or style_name not in every:
            break
        s = every[style_name]
        props = s.find(q("style", "graphic-properties"))
        if props is not None:
            for key, value in props.attrib.items():
                found.setdefault(etree.QName(key).localname, value)
        style_name = s.get(q("style", "parent-style-name"))
    return found


def graphic_properties(path, name):
    content, _, every = read(path)
    shape = next((e for e in content.iter() if e.get(q("draw", "name")) == name), None)
    if shape is None:
        return None
    # Inside a group: the member itself, not the group of that name.
    return properties_of(shape, every)


def markers(path, page):
    """The page's one line with markers: an arrow at its start, a diamond at
    its end."""
    content, styles, every = read(path)
    pages = list(content.iter(q("draw", "page")))
    if len(pages) < page:
        print("FAIL: %s has %d pages, not %d" % (path, len(pages), page))
        sys.exit(1)
    names = {}
    for root in (content, styles):
        for marker in root.iter(q("draw", "marker")):
            names[marker.get(q("draw", "name"))] = (marker.get(q("draw", "display-name"))
                                                    or marker.get(q("draw", "name")))
    lines = []
    for shape in pages[page - 1].iter(q("draw", "line"), q("draw", "connector"), q("draw", "path")):
        found = properties_of(shape, every)
        start, end = found.get("marker-start"), found.get("marker-end")
        if start or end:
            lines.append((names.get(start, start) or "", names.get(end, end) or ""))
    if len(lines) != 1:
        print("FAIL: %s: %d lines with markers, want 1: %s" % (path, len(lines), lines))
        sys.exit(1)
    start, end = (name.lower() for name in lines[0])
    if "arrow" not in start or "diamond" in start or "diamond" not in end:
        print("FAIL: %s: markers %s, want an arrow at the start and a diamond at the end" % (path, lines[0]))
        sys.exit(1)
    print("%s page %d: one line, markers %s and %s" % (path.rsplit("/", 1)[-1], page, lines[0][0], lines[0][1]))


def points(length):
    for unit, factor in (("pt", 1), ("in", 72), ("cm", 72 / 2.54), ("mm", 72 / 25.4)):
        if length.endswith(unit):
            return float(length[: -len(unit)]) * factor
    return float(length)


def main(argv):
    failures = []
    said = []
    i = 0
    while i < len(argv):
        path, name = argv[i], argv[i + 1]
        i += 2
        extra = []
        while i < len(argv) and "=" in argv[i]:
            extra.append(argv[i].split("=", 1))
            i += 1
        found = graphic_properties(path, name)
        if found is None:
            failures.append("%s: no shape named %s" % (path, name))
            continue
        width = points(found.get("stroke-width", "0pt"))
        if ["stroke", "none"] in extra:
            if found.get("stroke") != "none":
                failures.append("%s %s: stroke %s, want none" % (path, name, found.get("stroke")))
            said.append("%s %s: no stroke" % (path.rsplit("/", 1)[-1], name))
            continue
        if abs(width - 7) > 0.05:
            failures.append("%s %s: stroke width %.2f pt, want 7" % (path, name, width))
        if found.get("stroke") != "dash":
            failures.append("%s %s: stroke %s, want dash" % (path, name, found.get("stroke")))
        for key, want in extra:
            key = {"fill": "fill-color"}.get(key, key)
            if found.get(key, "").lower() != want.lower():
                failures.append("%s %s: %s is %s, want %s" % (path, name, key, found.get(key), want))
        said.append("%s %s: %.1f pt dash %s" % (path.rsplit("/", 1)[-1], name, width,
                                                 " ".join("%s=%s" % (k, v) for k, v in extra)))
    if failures:
        print("FAIL: " + "; ".join(failures))
        sys.exit(1)
    print("; ".join(said))


if sys.argv[1:2] == ["--markers"]:
    markers(sys.argv[2], int(sys.argv[3]))
else:
    main(sys.argv[1:])
