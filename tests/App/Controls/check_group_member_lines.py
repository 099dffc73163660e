"""A group member's outline as saved (lxml), against its source.

    check_group_member_lines.py SAVED SOURCE GROUP MEMBER EXPECT...

SAVED and SOURCE are both DOCX or both PPTX. GROUP is the group's place:
in a DOCX the group's number among the body's DrawingML groups, in a PPTX
the top-level shape's number on slide 1. MEMBER is the member's number in
that group. Each EXPECT is one of
    width=EMU      the member's a:ln/@w
    dash=NAME      its a:prstDash/@val (solid: none or "solid")
    colour=RRGGBB  its a:ln/a:solidFill/a:srgbClr/@val
    off            its a:ln holds a:noFill
    on             its a:ln holds no a:noFill
    arrows=HEAD,TAIL  its a:headEnd/@type and a:tailEnd/@type ("none")
    fill=RRGGBB    its a:solidFill/a:srgbClr/@val
    nofill         its a:noFill
    alpha=N        its fill colour's a:alpha/@val
    same           its properties are the source's
Every other member of the group keeps the source's properties; in a DOCX
the VML fallback's member (when the group has one) takes the width as
strokeweight and "off" as stroked="f". Exits 77 without lxml.
"""
import sys
import zipfile

try:
    from lxml import etree
except ImportError:
    print("SKIP: python3-lxml is missing")
    sys.exit(77)

A = "http://schemas.openxmlformats.org/drawingml/2006/main"
P = "http://schemas.openxmlformats.org/presentationml/2006/main"
WPG = "http://schemas.microsoft.com/office/word/2010/wordprocessingGroup"
WPS = "http://schemas.microsoft.com/office/word/2010/wordprocessingShape"
V = "urn:schemas-microsoft-com:vml"
PML = {"{%s}%s" % (P, n) for n in ("sp", "cxnSp", "pic", "graphicFrame", "grpSp")}
WML = {"{%s}wsp" % WPS, "{%s}grpSp" % WPG, "{%s}pic" % "http://schemas.openxmlformats.org/drawingml/2006/picture"}


def members(path, group):
    """The group's members (elements) and its VML fallback's, if any."""
    with zipfile.ZipFile(path) as z:
        if path.endswith(".docx"):
            root = etree.fromstring(z.read("word/document.xml"))
            groups = list(root.iter("{%s}wgp" % WPG))
            found = groups[group]
            shapes = [c for c in found if c.tag in WML]
            vml = []
            # The fallback beside it: the same mc:AlternateContent's v:group.
            up = found
            while up is not None and etree.QName(up).localname != "AlternateContent":
                up = up.getparent()
            if up is not None:
                for g in up.iter("{%s}group" % V):
                    # Its members: every VML element but a shape type.
                    vml = [c for c in g if etree.QName(c).namespace == V and etree.QName(c).localname != "shapetype"]
                    break
            return shapes, vml
        root = etree.fromstring(z.read("ppt/slides/slide1.xml"))
        tops = [c for c in root.find(".//{%s}spTree" % P) if c.tag in PML]
        return [c for c in tops[group] if c.tag in PML], []


def properties(shape):
    for child in shape:
        if etree.QName(child).localname == "spPr":
            return child
    return None


def canonical(element):
    return b"" if element is None else etree.tostring(element, method="c14n")


def main():
    saved, source, group, member = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
    expects = sys.argv[5:]
    now, vml = members(saved, group)
    before, _ = members(source, group)
    failures = []
    if len(now) != len(before):
        failures.append("the group has %d members, the source %d" % (len(now), len(before)))
    for i, (a, b) in enumerate(zip(now, before)):
        if i != member and canonical(properties(a)) != canonical(properties(b)):
            failures.append("member %d changed: %s" % (i, canonical(properties(a))[:300]))
    target = properties(now[member])
    line = target.find("{%s}ln" % A) if target is not None else None
    for expect in expects:
        key, _, value = expect.partition("=")
        if key == "same":
            if canonical(target) != canonical(properties(before[member])):
                failures.append("member %d is not the source's: %s" % (member, canonical(target)[:400]))
        elif key == "fill":
            colour = target.find("{%s}solidFill/{%s}srgbClr" % (A, A)) if target is not None else None
            if colour is None or colour.get("val").upper() != value.upper():
                failures.append("the fill is %s, want %s" % (None if colour is None else colour.get("val"), value))
        elif key == "nofill":
            if target is None or target.find("{%s}noFill" % A) is None:
                failures.append("the member's fill is not a:noFill")
        elif key == "alpha":
            fill = target.find("{%s}solidFill" % A) if target is not None else None
            alpha = fill.find(".//{%s}alpha" % A) if fill is not None else None
            if alpha is None or alpha.get("val") != value:
                failures.append("the fill's alpha is %s, want %s" % (None if alpha is None else alpha.get("val"), value))
        elif line is None:
            failures.append("member %d has no a:ln for %s" % (member, expect))
        elif key == "width":
            if line.get("w") != value:
                failures.append("a:ln/@w is %s, want %s" % (line.get("w"), value))
        elif key == "dash":
            dash = line.find("{%s}prstDash" % A)
            got = dash.get("val") if dash is not None else "solid"
            if got != value:
                failures.append("a:prstDash is %s, want %s" % (got, value))
        elif key == "colour":
            colour = line.find("{%s}solidFill/{%s}srgbClr" % (A, A))
            if colour is None or colour.get("val").upper() != value.upper():
                failures.append("a:ln colour is %s, want %s" % (None if colour is None else colour.get("val"), value))
        elif key == "off":
            if line.find("{%s}noFill" % A) is None:
                failures.append("a:ln has no a:noFill while off")
        elif key == "on":
            if line.find("{%s}noFill" % A) is not None:
                failures.append("a:ln keeps a:noFill while on")
        elif key == "arrows":
            head, tail = value.split(",")
            for name, want in (("headEnd", head), ("tailEnd", tail)):
                end = line.find("{%s}%s" % (A, name))
                got = end.get("type", "none") if end is not None else "none"
                if got != want:
                    failures.append("a:%s is %s, want %s" % (name, got, want))
        else:
            failures.append("unknown expectation " + expect)
        if vml and member < len(vml):
            shape = vml[member]
            if key == "width":
                weight = shape.get("strokeweight")
                want = "%gpt" % (int(value) / 12700)
                if weight != want:
                    failures.append("VML strokeweight is %s, want %s" % (weight, want))
            if key == "off" and shape.get("stroked") not in ("f", "false"):
                failures.append("VML stroked is %s while off" % shape.get("stroked"))
    if failures:
        print("FAIL: " + "; ".join(failures))
        sys.exit(1)
    print("member %d of group %d: %s" % (member, group, " ".join(expects)))


main()
