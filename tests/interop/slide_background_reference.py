"""Slide backgrounds computed with numpy straight from a deck's own
definition, to hold a drawing against where a peer's drawing differs.

PPTX (lxml): the slide, layout, master chain of p:bg; p:bgPr fills and
p:bgRef through the theme's background fill list (phClr the reference's
colour, tint and shade in linear light). Kinds: solid; linear gradient
(angle clockwise from the right, the line through the centre spanning the
rectangle's projection on it); path gradients, circle (first stop at the
focus, last at the circle through the corners) and rect (first stop at
the focus rectangle, last at the farthest edges); picture stretched; picture
tiled (the picture at 96 pixels an inch times sx, sy; the first tile at the
aligned corner, side or centre, then moved by tx, ty; flip mirrors every
other tile); preset pattern (its 8 x 8 cell of device pixels, 96 an inch,
bits in fg, the rest bg).

PPT (olefile via ppt_walk): each slide's background shape (the shape
flagged as the background in its slide, or its master's when the slide
takes the master's) and the fill properties stored on it: solid; linear
shade (fillAngle counted counter-clockwise from the vertical, 0 running
down from the back colour to the fill colour, a focus of 100 the other
way; a negative angle names the line half a turn on, from the other end);
centred shade (a rectangle from the focus rectangle fillToLeft..Bottom,
back colour there, fill colour at the farthest edges); shape shade (the
slide's outline shrinking to the focus); picture (stretched) and texture
(tiles at 96 pixels an inch from the top left corner). A fill this does
not model gives None, with the reason.

reference(fill, width_px, height_px, width_pt, height_pt): RGB uint8
array at pixel centres.
"""

import io
import math
import os
import posixpath
import struct
import sys
import zipfile

import numpy
from lxml import etree
from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "readers"))

P = "{http://schemas.openxmlformats.org/presentationml/2006/main}"
A = "{http://schemas.openxmlformats.org/drawingml/2006/main}"
R = "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}"
RELS = "{http://schemas.openxmlformats.org/package/2006/relationships}"
EMU_PT = 12700.0


class Unmodelled(Exception):
    """A fill kind or value the reference does not compute."""


def to_linear(c):
    c = numpy.asarray(c, dtype=numpy.float64) / 255
    return numpy.where(c <= 0.04045, c / 12.92, ((c + 0.055) / 1.055) ** 2.4)


def to_srgb(c):
    c = numpy.clip(c, 0, 1)
    return numpy.where(c <= 0.0031308, c * 12.92, 1.055 * c ** (1 / 2.4) - 0.055) * 255


def hex_rgb(text):
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


# --- PPTX -----------------------------------------------------------------

def _colour(el, ph):
    """(r, g, b) of a colour choice element's first colour child."""
    for c in el:
        name = etree.QName(c).localname
        if name == "srgbClr":
            rgb = hex_rgb(c.get("val"))
        elif name == "schemeClr" and c.get("val") == "phClr" and ph is not None:
            rgb = ph
        else:
            continue
        lin = to_linear(rgb)
        for m in c:
            kind, val = etree.QName(m).localname, int(m.get("val", "100000")) / 100000
            if kind == "tint":
                lin = lin * val + (1 - val)
            elif kind == "shade":
                lin = lin * val
            else:
                raise Unmodelled("colour modifier " + kind)
        return tuple(float(v) for v in to_srgb(lin))
    raise Unmodelled("no colour")


def _stops(grad, ph):
    stops = sorted((int(gs.get("pos")) / 100000, _colour(gs, ph)) for gs in grad.iter(A + "gs"))
    if not stops:
        raise Unmodelled("a gradient without stops")
    return stops


def _fill(el, ph, blip):
    """A fill element (solidFill, gradFill, blipFill, pattFill) as a
    reference description; blip(rid) gives the picture's bytes."""
    name = etree.QName(el).localname
    if name == "solidFill":
        return {"kind": "solid", "colour": _colour(el, ph)}
    if name == "gradFill":
        stops = _stops(el, ph)
        lin, path = el.find(A + "lin"), el.find(A + "path")
        if path is not None:
            rect = path.find(A + "fillToRect")
            ltrb = [int(rect.get(k, "0")) / 100000 if rect is not None else 0.5 for k in "ltrb"]
            return {"kind": "path", "path": path.get("path"), "stops": stops, "focus": ltrb}
        angle = int(lin.get("ang", "0")) / 60000 if lin is not None else 90
        return {"kind": "linear", "stops": stops, "angle": angle}
    if name == "blipFill":
        image = Image.open(io.BytesIO(blip(el.find(A + "blip").get(R + "embed")))).convert("RGB")
        tile = el.find(A + "tile")
        if tile is None:
            return {"kind": "stretch", "image": numpy.asarray(image)}
        return {"kind": "tile", "image": numpy.asarray(image), "dpi": image.info.get("dpi", (96, 96)),
                "tx": int(tile.get("tx", "0")) / EMU_PT, "ty": int(tile.get("ty", "0")) / EMU_PT,
                "sx": int(tile.get("sx", "100000")) / 100000, "sy": int(tile.get("sy", "100000")) / 100000,
                "flip": tile.get("flip", "none"), "algn": tile.get("algn", "tl"), "origin": "aligned"}
    if name == "pattFill":
        prst = el.get("prst")
        if prst not in PATTERNS:
            raise Unmodelled("pattern " + str(prst))
        return {"kind": "pattern", "bits": PATTERNS[prst], "fg": _colour(el.find(A + "fgClr"), ph),
                "bg": _colour(el.find(A + "bgClr"), ph)}
    raise Unmodelled("fill " + name)


# The preset cells used by the written decks, from their names: a wide
# downward diagonal is a band three pixels wide falling to the right.
PATTERNS = {
    "wdDnDiag": numpy.array([[(x - y + 1) % 8 < 3 for x in range(8)] for y in range(8)]),
}


def pptx_backgrounds(path):
    """Per slide in order: its background description (or an Unmodelled
    instance saying why there is none)."""
    with zipfile.ZipFile(path) as z:
        def xml(name):
            return etree.fromstring(z.read(name))

        def targets(name):
            rels = posixpath.join(posixpath.dirname(name), "_rels", posixpath.basename(name) + ".rels")
            if rels not in z.namelist():
                return {}
            base = posixpath.dirname(name)
            return {r.get("Id"): (r.get("Type").rsplit("/", 1)[1],
                                  posixpath.normpath(posixpath.join(base, r.get("Target"))))
                    for r in xml(rels).iter(RELS + "Relationship")}

        def related(name, kind):
            return next((t for k, t in targets(name).values() if k == kind), None)

        pres = "ppt/presentation.xml"
        rels = targets(pres)
        out = []
        for sld in xml(pres).iter(P + "sldId"):
            page = rels[sld.get(R + "id")][1]
            chain = [page]
            for kind in ("slideLayout", "slideMaster"):
                nxt = related(chain[-1], kind)
                if nxt:
                    chain.append(nxt)
            master = chain[-1]
            try:
                out.append(_page_background(z, xml, targets, related, chain, master))
            except (Unmodelled, KeyError, OSError, AttributeError, IndexError, TypeError, ValueError) as e:
                out.append(Unmodelled(str(e)))
        return out


def pptx_shape_boxes(path):
    """Per slide in order: the boxes (EMU x, y, width, height) of the art
    it shows over its background that is not a placeholder: its own
    shapes and pictures, and its layout's and master's unless hidden."""
    with zipfile.ZipFile(path) as z:
        def xml(name):
            return etree.fromstring(z.read(name))

        def targets(name):
            rels = posixpath.join(posixpath.dirname(name), "_rels", posixpath.basename(name) + ".rels")
            if rels not in z.namelist():
                return {}
            base = posixpath.dirname(name)
            return {r.get("Id"): (r.get("Type").rsplit("/", 1)[1],
                                  posixpath.normpath(posixpath.join(base, r.get("Target"))))
                    for r in xml(rels).iter(RELS + "Relationship")}

        def boxes(root):
            out = []
            for shape in root.find(P + "cSld/" + P + "spTree"):
                if shape.find(".//" + P + "ph") is not None:
                    continue
                off, ext = shape.find(".//" + A + "off"), shape.find(".//" + A + "ext")
                if off is not None and ext is not None:
                    out.append(tuple(int(v) for v in (off.get("x"), off.get("y"), ext.get("cx"), ext.get("cy"))))
            return out

        pres = "ppt/presentation.xml"
        rels = targets(pres)
        result = []
        for sld in xml(pres).iter(P + "sldId"):
            part = rels[sld.get(R + "id")][1]
            root = xml(part)
            found = boxes(root)
            shown = root.get("showMasterSp") != "0"
            for kind in ("slideLayout", "slideMaster"):
                part = next((t for k, t in targets(part).values() if k == kind), None)
                if part is None:
                    break
                root = xml(part)
                if shown:
                    found += boxes(root)
                shown = shown and root.get("showMasterSp") != "0"
            result.append(found)
        return result


def _page_background(z, xml, targets, related, chain, master):
    for part in chain:
        bg = xml(part).find(P + "cSld/" + P + "bg")
        if bg is None:
            continue
        ids = targets(part)

        def blip(rid):
            return z.read(ids[rid][1])
        pr = bg.find(P + "bgPr")
        if pr is not None:
            return _fill(pr[0], None, blip)
        ref = bg.find(P + "bgRef")
        idx = int(ref.get("idx"))
        theme = xml(related(master, "theme"))
        styles = theme.find(".//" + A + "bgFillStyleLst") if idx >= 1001 else theme.find(".//" + A + "fillStyleLst")
        n = idx - 1001 if idx >= 1001 else idx - 1
        return _fill(styles[n], _colour(ref, None), blip)
    return {"kind": "solid", "colour": (255, 255, 255)}


# --- PPT ------------------------------------------------------------------

def ppt_backgrounds(path):
    """Per slide in order: its background description from the stored
    fill properties (or an Unmodelled instance saying why there is none)."""
    import olefile
    import ppt_walk
    details = {}
    ppt_walk.walk(path, None, details)
    doc, directory = details["document"], details["directory"]
    ole = olefile.OleFileIO(path)
    pictures = ole.openstream("Pictures").read() if ole.exists("Pictures") else b""

    def header(at):
        return ppt_walk.header(doc, at)

    def children(at):
        ver, _, _, length = header(at)
        p, end = at + 8, at + 8 + length
        while ver == 0xF and p + 8 <= end:
            h = header(p)
            if h[3] > end - p - 8:
                return
            yield p, h
            p += 8 + h[3]

    def first(at, kind):
        for p, h in children(at):
            if h[2] == kind:
                return p
            if h[0] == 0xF:
                found = first(p, kind)
                if found is not None:
                    return found
        return None

    def all_of(at, kind, out):
        for p, h in children(at):
            if h[2] == kind:
                out.append(p)
            if h[0] == 0xF:
                all_of(p, kind, out)
        return out

    document = next((off for off in directory.values() if off + 8 <= len(doc) and header(off)[2] == 0x03E8), None)
    if document is None:
        raise Unmodelled("no document container")
    # The blip store: each entry's blip, in the Pictures stream at its offset.
    blips = []
    store = first(document, 0xF001)
    for p, h in (children(store) if store is not None else []):
        if h[2] == 0xF007:
            size, _, delay = struct.unpack_from("<III", doc, p + 8 + 20)
            blips.append(delay if size else None)

    def blip(index):
        if not 0 < index <= len(blips) or blips[index - 1] is None:
            raise Unmodelled("blip %d not stored" % index)
        at = blips[index - 1]
        _, instance, kind, length = ppt_walk.header(pictures, at)
        body = pictures[at + 8:at + 8 + length]
        if kind == 0xF01E:  # PNG
            skip = 17 if instance == 0x6E0 else 33
        elif kind == 0xF01D:  # JPEG
            skip = 17 if instance in (0x46A, 0x6E2) else 33
        else:
            raise Unmodelled("blip record 0x%04X (a metafile or bitmap)" % kind)
        return numpy.asarray(Image.open(io.BytesIO(body[skip:])).convert("RGB"))

    def lists(instance):
        """The list's persist ids in order, and each by its slide id."""
        for p, h in children(document):
            if h[2] == 0x0FF0 and h[1] == instance:
                atoms = [q for q, g in children(p) if g[2] == 0x03F3]
                return ([struct.unpack_from("<I", doc, q + 8)[0] for q in atoms],
                        {struct.unpack_from("<I", doc, q + 20)[0]: struct.unpack_from("<I", doc, q + 8)[0]
                         for q in atoms})
        return [], {}

    slides, _ = lists(0)
    _, masters = lists(1)

    def background_shape(container):
        for sp in all_of(container, 0xF004, []):
            fsp = next((p for p, h in children(sp) if h[2] == 0xF00A), None)
            if fsp is not None and struct.unpack_from("<I", doc, fsp + 12)[0] & 0x400:
                props = {}
                for p, h in children(sp):
                    if h[2] in (0xF00B, 0xF122):
                        for i in range(h[1]):
                            pid, value = struct.unpack_from("<HI", doc, p + 8 + 6 * i)
                            props[pid & 0x3FFF] = value
                return props
        return None

    out = []
    for persist in slides:
        try:
            at = directory[persist]
            atom = first(at, 0x03EF)
            flags = struct.unpack_from("<H", doc, atom + 8 + 20)[0] if atom is not None else 0
            props = None if flags & 0x0004 else background_shape(at)
            if props is None:
                master = masters.get(struct.unpack_from("<I", doc, atom + 8 + 12)[0]) if atom is not None else None
                props = background_shape(directory[master]) if master is not None else None
            if props is None:
                raise Unmodelled("no background shape")
            out.append(_ppt_fill(props, blip))
        except (Unmodelled, KeyError, OSError, struct.error, ValueError) as e:
            out.append(Unmodelled(str(e)))
    return out


def _ppt_colour(value):
    if value & 0xFF000000:
        raise Unmodelled("colour reference 0x%08X" % value)
    return (value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF)


def _fixed(value):
    return struct.unpack("<i", struct.pack("<I", value))[0] / 65536


def _ppt_fill(props, blip):
    kind = props.get(0x0180, 0)
    fill, back = _ppt_colour(props.get(0x0181, 0xFFFFFF)), _ppt_colour(props.get(0x0183, 0xFFFFFF))
    if kind == 0:
        return {"kind": "solid", "colour": fill}
    if kind in (2, 3):
        image = blip(props.get(0x0186, 0))
        if kind == 3:
            return {"kind": "stretch", "image": image}
        return {"kind": "tile", "image": image, "dpi": (96, 96), "tx": 0, "ty": 0, "sx": 1, "sy": 1,
                "flip": "none", "algn": "tl", "origin": "aligned"}
    if kind not in (5, 6, 7) or 0x0197 in props:
        raise Unmodelled("fill type %d%s" % (kind, " with shade colours" if 0x0197 in props else ""))
    focus = struct.unpack("<i", struct.pack("<I", props.get(0x018C, 0)))[0]
    if focus not in (0, 100, -100):
        raise Unmodelled("focus %d" % focus)
    if focus < 0:
        fill, back = back, fill
    if kind == 7:
        angle = _fixed(props.get(0x018B, 0))
        if angle < 0:
            angle += 180
        # Counter-clockwise from running down; in clockwise-from-the-right
        # terms the back colour's end lies at 90 - angle.
        start, end = (back, fill) if focus == 0 else (fill, back)
        return {"kind": "linear", "stops": [(0, start), (1, end)], "angle": 90 - angle}
    rect = [_fixed(props.get(p, 0)) for p in (0x018D, 0x018E, 0x018F, 0x0190)]
    start, end = (back, fill) if focus == 0 else (fill, back)
    if kind == 5:
        return {"kind": "path", "path": "rect", "stops": [(0, start), (1, end)],
                "focus": [rect[0], rect[1], 1 - rect[2], 1 - rect[3]]}
    return {"kind": "path", "path": "shape", "stops": [(0, start), (1, end)],
            "focus": [rect[0], rect[1], 1 - rect[2], 1 - rect[3]]}


# --- drawing --------------------------------------------------------------

def _ramp(stops, t):
    t = numpy.clip(t, 0, 1)
    pos = [p for p, _ in stops]
    out = numpy.empty(t.shape + (3,))
    for ch in range(3):
        out[..., ch] = numpy.interp(t, pos, [c[ch] for _, c in stops])
    return out


def reference(fill, width_px, height_px, width_pt, height_pt, supersample=4):
    """FILL over a WIDTH_PT x HEIGHT_PT slide at WIDTH_PX x HEIGHT_PX: each
    pixel the mean of SUPERSAMPLE x SUPERSAMPLE samples, as a rasteriser
    covers it."""
    # A gradient is smooth: its pixel's mean is its centre's colour.
    k = 1 if fill["kind"] in ("solid", "linear", "path") else max(1, int(supersample))
    fine = _samples(fill, width_px * k, height_px * k, width_pt, height_pt)
    fine = fine.reshape(height_px, k, width_px, k, 3).mean(axis=(1, 3))
    return numpy.clip(numpy.rint(fine), 0, 255).astype(numpy.uint8)


def _samples(fill, width_px, height_px, width_pt, height_pt):
    ys, xs = numpy.mgrid[0:height_px, 0:width_px].astype(numpy.float64)
    x, y = (xs + 0.5) * width_pt / width_px, (ys + 0.5) * height_pt / height_px
    w, h = float(width_pt), float(height_pt)
    kind = fill["kind"]
    if kind == "solid":
        out = numpy.empty((height_px, width_px, 3))
        out[...] = fill["colour"]
    elif kind == "linear":
        a = math.radians(fill["angle"])
        c, s = math.cos(a), math.sin(a)
        span = abs(w * c) + abs(h * s)
        out = _ramp(fill["stops"], 0.5 + ((x - w / 2) * c + (y - h / 2) * s) / span)
    elif kind == "path":
        l, t, r, b = fill["focus"]
        fx0, fy0, fx1, fy1 = l * w, t * h, w - r * w, h - b * h
        if fill["path"] == "circle":
            cx, cy = (fx0 + fx1) / 2, (fy0 + fy1) / 2
            radius = max(math.hypot(px - cx, py - cy) for px in (0, w) for py in (0, h))
            out = _ramp(fill["stops"], numpy.hypot(x - cx, y - cy) / radius)
        else:
            # Distance out of the focus rectangle towards each edge, as a
            # share of the way to that edge.
            def share(v, lo, hi, size):
                before = numpy.where(v < lo, (lo - v) / max(lo, 1e-9), 0)
                after = numpy.where(v > hi, (v - hi) / max(size - hi, 1e-9), 0)
                return numpy.maximum(before, after)
            out = _ramp(fill["stops"], numpy.maximum(share(x, fx0, fx1, w), share(y, fy0, fy1, h)))
    elif kind == "stretch":
        # Enlarged as renderers enlarge a picture: between pixel centres.
        out = numpy.asarray(Image.fromarray(fill["image"]).resize((width_px, height_px), Image.BILINEAR),
                            dtype=numpy.float64)
    elif kind == "tile":
        img = fill["image"]
        dpi = [d if d and d > 0 else 96 for d in fill["dpi"]]
        tw, th = img.shape[1] * 72 / dpi[0] * fill["sx"], img.shape[0] * 72 / dpi[1] * fill["sy"]
        algn = fill["algn"]
        x0 = 0 if algn in ("tl", "l", "bl") else w - tw if algn in ("tr", "r", "br") else (w - tw) / 2
        y0 = 0 if algn in ("tl", "t", "tr") else h - th if algn in ("bl", "b", "br") else (h - th) / 2
        x0, y0 = x0 + fill["tx"], y0 + fill["ty"]
        i, j = numpy.floor((x - x0) / tw), numpy.floor((y - y0) / th)
        u, v = (x - x0) - i * tw, (y - y0) - j * th
        if fill["flip"] in ("x", "xy"):
            u = numpy.where(i % 2 == 1, tw - u, u)
        if fill["flip"] in ("y", "xy"):
            v = numpy.where(j % 2 == 1, th - v, v)
        iy = numpy.clip((v / th * img.shape[0]).astype(int), 0, img.shape[0] - 1)
        ix = numpy.clip((u / tw * img.shape[1]).astype(int), 0, img.shape[1] - 1)
        out = img[iy, ix].astype(numpy.float64)
    elif kind == "pattern":
        cell = 0.75  # points per device pixel at 96 an inch
        bits = fill["bits"][(y / cell).astype(int) % 8, (x / cell).astype(int) % 8]
        out = numpy.where(bits[..., None], numpy.array(fill["fg"]), numpy.array(fill["bg"]))
    else:
        raise Unmodelled("kind " + kind)
    return out


def blur(a):
    a = a.astype(numpy.float32)
    p = numpy.pad(a, ((1, 1), (1, 1), (0, 0)), mode="edge")
    out = numpy.zeros_like(a)
    for dy in range(3):
        for dx in range(3):
            out += p[dy:dy + a.shape[0], dx:dx + a.shape[1]]
    return out / 9


def difference(ours, ref, mask=None):
    """The measure's per-slide difference (3 x 3 blur, the share of pixels
    whose largest channel differs by more than 40), over MASK's pixels."""
    bad = numpy.abs(blur(ours) - blur(ref)).max(axis=2) > 40
    return float(bad[mask].mean() if mask is not None else bad.mean())
