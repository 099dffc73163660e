"""Small presentations written part by part (zipfile + lxml) for the slide
drawing checks: one slide per background kind on each level of the
slide, layout, master chain, theme backgrounds, picture fills of shapes,
master and layout art shown and hidden, the footer placeholders, empty
bulleted paragraphs and a white title on a coloured layout.

write_all(DIR) writes the decks and returns {file name: [(title, kind),
...]}: a slide's title and kind, in order ("solid", "gradient", "picture",
"pattern" or "objects"), so a check knows which slides carry a solid or
gradient background. The bytes are the same on every run (fixed zip times), so a
peer's conversion of them stays cached.

Usage: written_decks.py DIR
"""

import os
import struct
import sys
import zipfile
import zlib

from lxml import etree

P = "http://schemas.openxmlformats.org/presentationml/2006/main"
A = "http://schemas.openxmlformats.org/drawingml/2006/main"
R = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PKG = "http://schemas.openxmlformats.org/package/2006/relationships"
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
NS = 'xmlns:a="%s" xmlns:r="%s" xmlns:p="%s"' % (A, R, P)
CT = "application/vnd.openxmlformats-officedocument.presentationml."
WIDTH, HEIGHT = 9144000, 6858000


def png(width, height, pixel):
    """PNG bytes of an RGB picture, PIXEL(x, y) giving each (r, g, b)."""
    raw = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def _photo(x, y):
    # Four quadrants and a light bar near the top left: a mirror, a crop or
    # a wrong alignment each move something a person sees.
    if 6 <= y < 14 and 6 <= x < 40:
        return (250, 250, 235)
    left, top = x < 48, y < 36
    return {(True, True): (200, 40, 40), (False, True): (40, 150, 60),
            (True, False): (40, 70, 190), (False, False): (230, 190, 30)}[(left, top)]


def _tile(x, y):
    # An L in one corner of a light square: the tile's flips show.
    if (x < 6 and y < 20) or (y >= 14 and y < 20 and x < 18):
        return (120, 30, 110)
    return (235, 225, 200) if (x + y) % 24 < 12 else (210, 225, 240)


PHOTO = png(96, 72, _photo)
TILE = png(24, 24, _tile)


def solid(colour):
    return '<a:solidFill><a:srgbClr val="%s"/></a:solidFill>' % colour


def gradient(stops, shade):
    gs = "".join('<a:gs pos="%d"><a:srgbClr val="%s"/></a:gs>' % s for s in stops)
    return '<a:gradFill rotWithShape="1"><a:gsLst>%s</a:gsLst>%s</a:gradFill>' % (gs, shade)


def picture(rid, how):
    return '<a:blipFill dpi="0" rotWithShape="1"><a:blip r:embed="%s"/><a:srcRect/>%s</a:blipFill>' % (rid, how)


STRETCH = "<a:stretch><a:fillRect/></a:stretch>"
# Background kinds: (name, kind, fill XML with IMAGE for the picture's
# relationship, picture bytes or None).
KINDS = [
    ("solid", "solid", solid("2F5597"), None),
    ("linear", "gradient", gradient([(0, "1F3864"), (60000, "8FAADC"), (100000, "FFF2CC")],
                                    '<a:lin ang="2700000" scaled="0"/>'), None),
    ("radial", "gradient", gradient([(0, "FFE699"), (100000, "C55A11")],
                                    '<a:path path="circle"><a:fillToRect l="50000" t="50000" r="50000" b="50000"/>'
                                    '</a:path>'), None),
    ("path", "gradient", gradient([(0, "E2F0D9"), (100000, "385723")],
                                  '<a:path path="rect"><a:fillToRect l="100000" t="100000"/></a:path>'), None),
    ("stretched", "picture", picture("IMAGE", STRETCH), PHOTO),
    ("tiled", "picture", picture("IMAGE", '<a:tile tx="254000" ty="127000" sx="150000" sy="100000" flip="none" '
                                 'algn="ctr"/>'), TILE),
    ("tiled-mirror", "picture", picture("IMAGE", '<a:tile tx="0" ty="0" sx="75000" sy="75000" flip="xy" '
                                        'algn="br"/>'), TILE),
    ("pattern", "pattern", '<a:pattFill prst="wdDnDiag"><a:fgClr><a:srgbClr val="2E75B6"/></a:fgClr>'
     '<a:bgClr><a:srgbClr val="DEEBF7"/></a:bgClr></a:pattFill>', None),
]


def background(fill):
    return "<p:bg><p:bgPr>%s<a:effectLst/></p:bgPr></p:bg>" % fill


def bg_ref(idx, colour):
    return '<p:bg><p:bgRef idx="%d"><a:srgbClr val="%s"/></p:bgRef></p:bg>' % (idx, colour)


def _xfrm(x, y, w, h):
    return '<a:xfrm><a:off x="%d" y="%d"/><a:ext cx="%d" cy="%d"/></a:xfrm>' % (x, y, w, h)


def text_box(sid, name, x, y, w, h, text, colour="000000", size=2400):
    return ('<p:sp><p:nvSpPr><p:cNvPr id="%d" name="%s"/><p:cNvSpPr txBox="1"/><p:nvPr/></p:nvSpPr>'
            '<p:spPr>%s<a:prstGeom prst="rect"><a:avLst/></a:prstGeom><a:noFill/></p:spPr>'
            '<p:txBody><a:bodyPr wrap="square"/><a:lstStyle/><a:p><a:r><a:rPr lang="en-US" sz="%d">%s'
            '<a:latin typeface="Liberation Sans"/></a:rPr><a:t>%s</a:t></a:r></a:p></p:txBody></p:sp>'
            % (sid, name, _xfrm(x, y, w, h), size, solid(colour), text))


def placeholder(sid, kind, paragraphs="", idx=None, xfrm="", style=""):
    ph = '<p:ph type="%s"%s/>' % (kind, "" if idx is None else ' idx="%d"' % idx)
    body = paragraphs or '<a:p><a:endParaRPr lang="en-US"/></a:p>'
    return ('<p:sp><p:nvSpPr><p:cNvPr id="%d" name="%s %d"/><p:cNvSpPr><a:spLocks noGrp="1"/></p:cNvSpPr>'
            '<p:nvPr>%s</p:nvPr></p:nvSpPr><p:spPr>%s</p:spPr><p:txBody><a:bodyPr/><a:lstStyle>%s</a:lstStyle>'
            '%s</p:txBody></p:sp>' % (sid, kind, sid, ph, xfrm, style, body))


def para(text, level=0):
    ppr = '<a:pPr lvl="%d"/>' % level if level else ""
    if not text:
        return '<a:p>%s<a:endParaRPr lang="en-US"/></a:p>' % ppr
    return '<a:p>%s<a:r><a:rPr lang="en-US"/><a:t>%s</a:t></a:r></a:p>' % (ppr, text)


def pic(sid, name, rid, x, y, w, h, crop=""):
    return ('<p:pic><p:nvPicPr><p:cNvPr id="%d" name="%s"/><p:cNvPicPr><a:picLocks noChangeAspect="1"/></p:cNvPicPr>'
            '<p:nvPr/></p:nvPicPr><p:blipFill><a:blip r:embed="%s"/>%s<a:stretch><a:fillRect/></a:stretch>'
            '</p:blipFill><p:spPr>%s<a:prstGeom prst="rect"><a:avLst/></a:prstGeom></p:spPr></p:pic>'
            % (sid, name, rid, crop or "<a:srcRect/>", _xfrm(x, y, w, h)))


def filled_shape(sid, name, fill, x, y, w, h, geometry="rect"):
    return ('<p:sp><p:nvSpPr><p:cNvPr id="%d" name="%s"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr>%s'
            '<a:prstGeom prst="%s"><a:avLst/></a:prstGeom>%s<a:ln w="12700"><a:solidFill><a:srgbClr val="404040"/>'
            '</a:solidFill></a:ln></p:spPr></p:sp>' % (sid, name, _xfrm(x, y, w, h), geometry, fill))


THEME = ('<a:theme xmlns:a="%s" name="Written"><a:themeElements><a:clrScheme name="Written">'
         '<a:dk1><a:srgbClr val="000000"/></a:dk1><a:lt1><a:srgbClr val="FFFFFF"/></a:lt1>'
         '<a:dk2><a:srgbClr val="44546A"/></a:dk2><a:lt2><a:srgbClr val="E7E6E6"/></a:lt2>'
         '<a:accent1><a:srgbClr val="4472C4"/></a:accent1><a:accent2><a:srgbClr val="ED7D31"/></a:accent2>'
         '<a:accent3><a:srgbClr val="A5A5A5"/></a:accent3><a:accent4><a:srgbClr val="FFC000"/></a:accent4>'
         '<a:accent5><a:srgbClr val="5B9BD5"/></a:accent5><a:accent6><a:srgbClr val="70AD47"/></a:accent6>'
         '<a:hlink><a:srgbClr val="0563C1"/></a:hlink><a:folHlink><a:srgbClr val="954F72"/></a:folHlink>'
         '</a:clrScheme><a:fontScheme name="Written"><a:majorFont><a:latin typeface="Liberation Sans"/>'
         '<a:ea typeface=""/><a:cs typeface=""/></a:majorFont><a:minorFont><a:latin typeface="Liberation Sans"/>'
         '<a:ea typeface=""/><a:cs typeface=""/></a:minorFont></a:fontScheme><a:fmtScheme name="Written">'
         '<a:fillStyleLst><a:solidFill><a:schemeClr val="phClr"/></a:solidFill>'
         '<a:solidFill><a:schemeClr val="phClr"><a:tint val="50000"/></a:schemeClr></a:solidFill>'
         '<a:solidFill><a:schemeClr val="phClr"><a:shade val="50000"/></a:schemeClr></a:solidFill></a:fillStyleLst>'
         '<a:lnStyleLst><a:ln w="6350"><a:solidFill><a:schemeClr val="phClr"/></a:solidFill></a:ln>'
         '<a:ln w="12700"><a:solidFill><a:schemeClr val="phClr"/></a:solidFill></a:ln>'
         '<a:ln w="19050"><a:solidFill><a:schemeClr val="phClr"/></a:solidFill></a:ln></a:lnStyleLst>'
         '<a:effectStyleLst><a:effectStyle><a:effectLst/></a:effectStyle><a:effectStyle><a:effectLst/>'
         '</a:effectStyle><a:effectStyle><a:effectLst/></a:effectStyle></a:effectStyleLst>'
         '<a:bgFillStyleLst><a:solidFill><a:schemeClr val="phClr"/></a:solidFill>'
         '<a:solidFill><a:schemeClr val="phClr"><a:tint val="40000"/></a:schemeClr></a:solidFill>'
         '<a:gradFill rotWithShape="1"><a:gsLst><a:gs pos="0"><a:schemeClr val="phClr"><a:tint val="30000"/>'
         '</a:schemeClr></a:gs><a:gs pos="100000"><a:schemeClr val="phClr"><a:shade val="60000"/></a:schemeClr>'
         '</a:gs></a:gsLst><a:lin ang="5400000" scaled="0"/></a:gradFill></a:bgFillStyleLst></a:fmtScheme>'
         '</a:themeElements></a:theme>' % A)

# The title placeholder's box (EMU: x, y, width, height), where every
# slide's title text stands.
TITLE_BOX = (457200, 274638, 8229600, 1143000)
TITLE_XFRM = _xfrm(*TITLE_BOX)
BODY_XFRM = _xfrm(457200, 1600200, 8229600, 4525963)
DT_XFRM = _xfrm(457200, 6356350, 2133600, 365125)
FTR_XFRM = _xfrm(3124200, 6356350, 2895600, 365125)
NUM_XFRM = _xfrm(6553200, 6356350, 2133600, 365125)


def _level(n, bullet, size):
    return ('<a:lvl%dpPr marL="%d" indent="-342900" algn="l"><a:spcBef><a:spcPct val="20000"/></a:spcBef>'
            '<a:buFont typeface="Arial"/><a:buChar char="%s"/><a:defRPr sz="%d">%s<a:latin typeface="+mn-lt"/>'
            '</a:defRPr></a:lvl%dpPr>' % (n, 342900 + 457200 * (n - 1), bullet, size, solid("000000"), n))


TX_STYLES = ('<p:txStyles><p:titleStyle><a:lvl1pPr algn="l"><a:defRPr sz="4000">%s<a:latin typeface="+mj-lt"/>'
             '</a:defRPr></a:lvl1pPr></p:titleStyle><p:bodyStyle>%s%s%s</p:bodyStyle><p:otherStyle>'
             '<a:lvl1pPr><a:defRPr sz="1800">%s</a:defRPr></a:lvl1pPr></p:otherStyle></p:txStyles>'
             % (solid("000000"), _level(1, "\u2022", 2800), _level(2, "\u2013", 2400), _level(3, "\u2022", 2000),
                solid("000000")))


class Deck:
    """A package being written: masters with their layouts, slides on a
    layout, each part's background and shapes as XML."""

    def __init__(self):
        self.masters = []
        self.slides = []

    def master(self, bg=background(solid("FFFFFF")), shapes="", images=()):
        self.masters.append({"bg": bg, "shapes": shapes, "images": list(images), "layouts": []})
        return len(self.masters) - 1

    def layout(self, master, bg="", shapes="", images=(), show_master=True, title_style=""):
        layouts = self.masters[master]["layouts"]
        layouts.append({"bg": bg, "shapes": shapes, "images": list(images), "show": show_master,
                        "title style": title_style})
        return (master, len(layouts) - 1)

    def slide(self, layout, title, kind, bg="", shapes="", images=(), show_master=True):
        self.slides.append({"layout": layout, "title": title, "kind": kind, "bg": bg, "shapes": shapes,
                            "images": list(images), "show": show_master})

    def write(self, path):
        parts, media = {}, {}
        overrides = {"/ppt/presentation.xml": CT + "presentation.main+xml"}
        rels = {}

        def image_rels(owner, images):
            # IMAGE in the owner's XML names its first picture; rIdImgN the rest.
            out = []
            for n, data in enumerate(images):
                name = media.setdefault(data, "image%d.png" % (len(media) + 1))
                out.append(("rIdImg%d" % (n + 1), "image", "../media/" + name))
            return out

        def fix(xml):
            return xml.replace('r:embed="IMAGE"', 'r:embed="rIdImg1"')

        layout_names = {}
        master_ids = []
        for m, master in enumerate(self.masters):
            mname = "slideMaster%d.xml" % (m + 1)
            parts["ppt/theme/theme%d.xml" % (m + 1)] = THEME
            overrides["/ppt/theme/theme%d.xml" % (m + 1)] = "application/vnd.openxmlformats-officedocument.theme+xml"
            mrels = image_rels(mname, master["images"])
            ids = []
            for l, layout in enumerate(master["layouts"]):
                lname = "slideLayout%d.xml" % (len(layout_names) + 1)
                layout_names[(m, l)] = lname
                ids.append('<p:sldLayoutId id="%d" r:id="rIdL%d"/>' % (2147483649 + len(layout_names), l + 1))
                mrels.append(("rIdL%d" % (l + 1), "slideLayout", "../slideLayouts/" + lname))
                title = placeholder(2, "title", xfrm=TITLE_XFRM, style=layout["title style"])
                parts["ppt/slideLayouts/" + lname] = fix(
                    '<p:sldLayout %s preserve="1"%s><p:cSld name="Layout %d">%s<p:spTree><p:nvGrpSpPr>'
                    '<p:cNvPr id="1" name=""/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr><p:grpSpPr/>%s%s%s</p:spTree>'
                    '</p:cSld><p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr></p:sldLayout>'
                    % (NS, "" if layout["show"] else ' showMasterSp="0"', l + 1, layout["bg"], layout["shapes"],
                       title, placeholder(3, "body", idx=1, xfrm=BODY_XFRM)))
                overrides["/ppt/slideLayouts/" + lname] = CT + "slideLayout+xml"
                rels["ppt/slideLayouts/_rels/%s.rels" % lname] = image_rels(lname, layout["images"]) + [
                    ("rIdM", "slideMaster", "../slideMasters/" + mname)]
            mrels.append(("rIdT", "theme", "../theme/theme%d.xml" % (m + 1)))
            shapes = (placeholder(2, "title", xfrm=TITLE_XFRM) + placeholder(3, "body", idx=1, xfrm=BODY_XFRM)
                      + placeholder(4, "dt", idx=10, xfrm=DT_XFRM) + placeholder(5, "ftr", idx=11, xfrm=FTR_XFRM)
                      + placeholder(6, "sldNum", idx=12, xfrm=NUM_XFRM))
            parts["ppt/slideMasters/" + mname] = fix(
                '<p:sldMaster %s><p:cSld>%s<p:spTree><p:nvGrpSpPr><p:cNvPr id="1" name=""/><p:cNvGrpSpPr/><p:nvPr/>'
                '</p:nvGrpSpPr><p:grpSpPr/>%s%s</p:spTree></p:cSld><p:clrMap bg1="lt1" tx1="dk1" bg2="lt2" '
                'tx2="dk2" accent1="accent1" accent2="accent2" accent3="accent3" accent4="accent4" '
                'accent5="accent5" accent6="accent6" hlink="hlink" folHlink="folHlink"/><p:sldLayoutIdLst>%s'
                '</p:sldLayoutIdLst>%s</p:sldMaster>' % (NS, master["bg"], master["shapes"], shapes, "".join(ids),
                                                         TX_STYLES))
            overrides["/ppt/slideMasters/" + mname] = CT + "slideMaster+xml"
            rels["ppt/slideMasters/_rels/%s.rels" % mname] = mrels
            master_ids.append('<p:sldMasterId id="%d" r:id="rIdM%d"/>' % (2147483648 + 100 * m, m + 1))
        slide_ids = []
        for s, slide in enumerate(self.slides):
            sname = "slide%d.xml" % (s + 1)
            title = placeholder(2, "title", para(slide["title"]))
            parts["ppt/slides/" + sname] = fix(
                '<p:sld %s%s><p:cSld>%s<p:spTree><p:nvGrpSpPr><p:cNvPr id="1" name=""/><p:cNvGrpSpPr/><p:nvPr/>'
                '</p:nvGrpSpPr><p:grpSpPr/>%s%s</p:spTree></p:cSld><p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr>'
                '</p:sld>' % (NS, "" if slide["show"] else ' showMasterSp="0"', slide["bg"], title, slide["shapes"]))
            overrides["/ppt/slides/" + sname] = CT + "slide+xml"
            rels["ppt/slides/_rels/%s.rels" % sname] = image_rels(sname, slide["images"]) + [
                ("rIdL", "slideLayout", "../slideLayouts/" + layout_names[slide["layout"]])]
            slide_ids.append('<p:sldId id="%d" r:id="rIdS%d"/>' % (256 + s, s + 1))
        parts["ppt/presentation.xml"] = (
            '<p:presentation %s saveSubsetFonts="1"><p:sldMasterIdLst>%s</p:sldMasterIdLst><p:sldIdLst>%s'
            '</p:sldIdLst><p:sldSz cx="%d" cy="%d" type="screen4x3"/><p:notesSz cx="6858000" cy="9144000"/>'
            '</p:presentation>' % (NS, "".join(master_ids), "".join(slide_ids), WIDTH, HEIGHT))
        rels["ppt/_rels/presentation.xml.rels"] = (
            [("rIdM%d" % (m + 1), "slideMaster", "slideMasters/slideMaster%d.xml" % (m + 1))
             for m in range(len(self.masters))]
            + [("rIdS%d" % (s + 1), "slide", "slides/slide%d.xml" % (s + 1)) for s in range(len(self.slides))]
            + [("rIdTheme", "theme", "theme/theme1.xml")])
        rels["_rels/.rels"] = [("rId1", "officeDocument", "ppt/presentation.xml")]
        content_types = ('<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
                         '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.'
                         'relationships+xml"/><Default Extension="xml" ContentType="application/xml"/>'
                         '<Default Extension="png" ContentType="image/png"/>%s</Types>'
                         % "".join('<Override PartName="%s" ContentType="%s"/>' % o for o in sorted(overrides.items())))
        with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
            def put(name, data):
                info = zipfile.ZipInfo(name, (2020, 1, 1, 0, 0, 0))
                info.compress_type = zipfile.ZIP_DEFLATED
                z.writestr(info, data)
            # Each XML part read back by lxml: a slip in the strings above
            # fails here, not as a deck the peers read differently.
            put("[Content_Types].xml", _checked(content_types))
            put("_rels/.rels", _rels(rels.pop("_rels/.rels")))
            for name, xml in parts.items():
                put(name, _checked(xml))
            for name, items in rels.items():
                put(name, _rels(items))
            for data, name in media.items():
                put("ppt/media/" + name, data)
        return [(s["title"], s["kind"]) for s in self.slides]


def _checked(xml):
    return etree.tostring(etree.fromstring(xml.encode()), xml_declaration=True, encoding="UTF-8", standalone=True)


def _rels(items):
    body = "".join('<Relationship Id="%s" Type="%s%s" Target="%s"/>' % (i, REL, t, target) for i, t, target in items)
    return _checked('<Relationships xmlns="%s">%s</Relationships>' % (PKG, body))


def _kind_images(kind):
    return [kind[3]] if kind[3] else []


def slide_backgrounds():
    """Each kind set on the slide, over a white master; and two theme
    backgrounds (a solid and a gradient of the style list)."""
    deck = Deck()
    layout = deck.layout(deck.master())
    for name, kind, fill, data in KINDS:
        deck.slide(layout, "Slide %s" % name, kind, background(fill), images=_kind_images((name, kind, fill, data)))
    deck.slide(layout, "Theme solid", "solid", bg_ref(1002, "C00000"))
    deck.slide(layout, "Theme gradient", "gradient", bg_ref(1003, "7030A0"))
    return deck


def layout_backgrounds():
    """Each kind set on a layout under a white master, its slide without a
    background of its own."""
    deck = Deck()
    master = deck.master()
    for entry in KINDS:
        layout = deck.layout(master, background(entry[2]), images=_kind_images(entry))
        deck.slide(layout, "Layout %s" % entry[0], entry[1])
    deck.slide(deck.layout(master, bg_ref(1003, "2E75B6")), "Layout theme", "gradient")
    return deck


def master_backgrounds():
    """Each kind set on a master of its own (with its theme), the layout
    and slide without backgrounds."""
    deck = Deck()
    for entry in KINDS:
        deck.slide(deck.layout(deck.master(background(entry[2]), images=_kind_images(entry))),
                   "Master %s" % entry[0], entry[1])
    deck.slide(deck.layout(deck.master(bg_ref(1001, "548235"))), "Master theme", "solid")
    return deck


def slide_objects():
    """Picture fills of shapes, master and layout art shown and hidden,
    footer placeholders, empty bulleted paragraphs, a white title on a
    coloured layout."""
    deck = Deck()
    band = filled_shape(20, "Band", solid("C55A11"), 0, 6172200, WIDTH, 685800)
    logo = pic(21, "Logo", "IMAGE", 7772400, 152400, 1143000, 857250)
    master = deck.master(shapes=band + logo, images=[PHOTO])
    plain = deck.layout(master)
    art = deck.layout(master, shapes=pic(22, "Layout art", "IMAGE", 152400, 5029200, 1524000, 1143000),
                      images=[TILE])
    bare = deck.layout(master, shapes=pic(22, "Layout art", "IMAGE", 152400, 5029200, 1524000, 1143000),
                       images=[TILE], show_master=False)
    white = deck.layout(master, background(solid("1F3864")),
                        title_style='<a:lvl1pPr><a:defRPr>%s</a:defRPr></a:lvl1pPr>' % solid("FFFFFF"))
    fills = (filled_shape(10, "Stretched", picture("rIdImg1", STRETCH), 457200, 1828800, 2590800, 1943100)
             + filled_shape(11, "Tiled", picture("rIdImg2", '<a:tile tx="0" ty="0" sx="100000" sy="100000" '
                                                 'flip="none" algn="tl"/>'), 3276600, 1828800, 2590800, 1943100)
             + filled_shape(12, "Cropped", '<a:blipFill rotWithShape="1"><a:blip r:embed="rIdImg1"/>'
                            '<a:srcRect l="25000" t="10000" r="5000" b="30000"/>%s</a:blipFill>' % STRETCH,
                            6096000, 1828800, 2590800, 1943100, "ellipse")
             + pic(13, "Cropped picture", "rIdImg1", 3276600, 4114800, 2590800, 1371600,
                   '<a:srcRect l="50000" t="0" r="0" b="50000"/>'))
    deck.slide(plain, "Picture fills", "objects", shapes=fills, images=[PHOTO, TILE])
    deck.slide(art, "Master and layout art", "objects")
    deck.slide(art, "Art hidden by the slide", "objects", show_master=False)
    deck.slide(bare, "Layout hides the master", "objects")
    footers = (placeholder(7, "dt", para("2 January 2027"), idx=10)
               + placeholder(8, "ftr", para("Written footer"), idx=11)
               + placeholder(9, "sldNum", '<a:p><a:fld id="{5D5D6C2A-1C39-4AB5-9C8A-0123456789AB}" type="slidenum">'
                             '<a:rPr lang="en-US"/><a:t>5</a:t></a:fld></a:p>', idx=12))
    deck.slide(plain, "Footers and number", "objects", shapes=footers)
    bullets = placeholder(3, "body", para("First point") + para("") + para("Second level", 1) + para("", 1)
                          + para("", 2) + para("Third point"), idx=1)
    deck.slide(plain, "Empty bulleted paragraphs", "objects", shapes=bullets)
    deck.slide(white, "White title on colour", "solid")
    return deck


DECKS = [("written-slide-backgrounds.pptx", slide_backgrounds), ("written-layout-backgrounds.pptx", layout_backgrounds),
         ("written-master-backgrounds.pptx", master_backgrounds), ("written-slide-objects.pptx", slide_objects)]


def write_all(directory):
    os.makedirs(directory, exist_ok=True)
    return {name: build().write(os.path.join(directory, name)) for name, build in DECKS}


if __name__ == "__main__":
    for name, kinds in write_all(sys.argv[1]).items():
        print(name, ", ".join("%s (%s)" % k for k in kinds))
