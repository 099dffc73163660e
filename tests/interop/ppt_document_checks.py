"""What the PPT document records say of slides, against LibreOffice's PPTX
conversion of the same decks (made once by ppt_officeart_libreoffice.py and
shared): the slide list names, in order, the slides p:sldIdLst lists; a
slide is hidden exactly when LibreOffice writes show="0"; and in the decks
with headers and footers a slide shows a footer exactly when its own
headers-and-footers container (else the document's slide one) says so,
with that container's footer text in LibreOffice's ftr placeholder. No
corpus PPT hides a slide, so a PPTX deck with hidden slides is converted to
PPT by LibreOffice and read too. Kelmo's side is `kelmo dump FILE records`,
one batch for all decks."""
import os
import posixpath
import zipfile

import libreoffice
from lxml import etree

import kelmo_check as kc

P = "{http://schemas.openxmlformats.org/presentationml/2006/main}"
A = "{http://schemas.openxmlformats.org/drawingml/2006/main}"
R = "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}"
REL = "{http://schemas.openxmlformats.org/package/2006/relationships}"
FOOTER_DECKS = ("headers_footers.ppt", "bug58144-headers-footers-2003.ppt", "45537_Footer.ppt")
# LibreOffice adds a slide to a deck that has none.
NO_SLIDE = ("empty.ppt",)
HIDDEN_SOURCE = "poi/slideshow/60810.pptx"


def pptx_slides(path):
    """Per slide of p:sldIdLst: (hidden, ftr placeholder text or None)."""
    with zipfile.ZipFile(path) as z:
        presentation = etree.fromstring(z.read("ppt/presentation.xml"))
        rels = etree.fromstring(z.read("ppt/_rels/presentation.xml.rels"))
        targets = {r.get("Id"): r.get("Target") for r in rels.iter(REL + "Relationship")}
        slides = []
        for sld in presentation.iter(P + "sldId"):
            part = posixpath.normpath(posixpath.join("ppt", targets[sld.get(R + "id")]))
            slide = etree.fromstring(z.read(part))
            footer = None
            for sp in slide.iter(P + "sp"):
                ph = sp.find("%snvSpPr/%snvPr/%sph" % (P, P, P))
                if ph is not None and ph.get("type") == "ftr":
                    footer = "".join(t.text or "" for t in sp.iter(A + "t"))
            slides.append((slide.get("show") == "0", footer))
        return slides


def fields(line):
    """The dump line's depth, recType, class, text and name=value fields."""
    depth = (len(line) - len(line.lstrip(" "))) // 2
    f = line.strip().split("\t")
    words = {}
    for extra in f[6:]:
        if not extra.startswith('"'):
            words.update(w.split("=", 1) for w in extra.split(" ") if "=" in w)
    text = next((e[1:-1] for e in f[6:] if e.startswith('"')), None)
    return depth, int(f[3], 16), f[5], text, words


def footer_of(lines, at, depth):
    """(fHasFooter, footer text) of the headers-and-footers container whose
    line is lines[at]."""
    has, text = False, ""
    for line in lines[at + 1:]:
        d, _, cls, quoted, words = fields(line)
        if d <= depth:
            break
        if cls == "HeadersFootersAtom":
            has = words.get("footer") == "1"
        elif cls == "FooterAtom":
            text = quoted
    return has, text


def ppt_slides(dump):
    """Per slide of the slide list, in order: (hidden, footer text or None)."""
    live, current = {}, None
    for line in dump:
        if line.startswith("live\t"):
            current = int(line.split("\t")[1])
            live[current] = []
        elif line.startswith("  ") and current is not None:
            live[current].append(line)
    order, default = [], (False, "")
    for lines in live.values():
        if not lines or fields(lines[0])[2] != "DocumentContainer":
            continue
        in_list = False
        for i, line in enumerate(lines):
            depth, rec_type, cls, _, words = fields(line)
            if depth == 2:
                in_list = cls == "SlideListWithTextContainer"
                if cls == "SlideHeadersFootersContainer":
                    default = footer_of(lines, i, depth)
            elif depth == 3 and in_list and cls == "SlidePersistAtom":
                order.append(int(words["persist"]))
    slides = []
    for persist in order:
        hidden, own = False, None
        for i, line in enumerate(live.get(persist, [])):
            depth, _, cls, _, words = fields(line)
            if depth == 2 and cls == "SlideShowSlideInfoAtom":
                hidden = words.get("hidden") == "1"
            elif depth == 2 and cls == "PerSlideHeadersFootersContainer":
                own = footer_of(live[persist], i, depth)
        has, text = own or default
        slides.append((hidden, text if has else None))
    return slides


def check(kelmo, files, converted, scratch, dumps=None):
    """Prints what it compared; returns the number of faults. Each deck's
    dump result goes into dumps (path: result) for the checks after it."""
    faults = kc.Faults()
    source = os.path.join(os.environ["KELMO_SHARED_DIR"], "corpus", HIDDEN_SOURCE)
    hidden_ppt = None
    if os.path.exists(source):
        made = libreoffice.convert([source], "ppt", os.path.join(scratch, "hidden"))
        hidden_ppt = made.get(os.path.abspath(source))
    decks = [path for path in files if os.path.abspath(path) in converted]
    jobs = [["dump", path, "records"] for path in decks + ([hidden_ppt] if hidden_ppt else [])]
    results = kc.batch(kelmo, jobs)
    if dumps is not None:
        dumps.update(zip(decks, results))
    same = footers = 0
    for path, result in zip(decks, results):
        name = os.path.basename(path)
        if result.returncode != 0 or b"cannot be read" in result.stderr:
            continue
        ours = ppt_slides(kc.lines(result.stdout))
        theirs = pptx_slides(converted[os.path.abspath(path)])
        if name in NO_SLIDE and not ours:
            print("listed: %s: no slide; LibreOffice adds %d" % (name, len(theirs)))
            continue
        if [h for h, _ in ours] != [h for h, _ in theirs]:
            faults.bad("%s: slides (hidden flags) %r, LibreOffice %r" % (name, [h for h, _ in ours],
                                                                        [h for h, _ in theirs]))
            continue
        same += 1
        if name in FOOTER_DECKS:
            footers += 1
            faults.check([f for _, f in ours] == [f for _, f in theirs], "%s: footers %r, LibreOffice %r" % (
                name, [f for _, f in ours], [f for _, f in theirs]))
    if hidden_ppt:
        ours = ppt_slides(kc.lines(results[-1].stdout))
        theirs = pptx_slides(source)
        faults.check(results[-1].returncode == 0 and [h for h, _ in ours] == [h for h, _ in theirs],
                     "%s through LibreOffice's PPT: hidden %r, the PPTX %r" % (
                         HIDDEN_SOURCE, [h for h, _ in ours], [h for h, _ in theirs]))
        print("%s as PPT: %d slides, %d hidden" % (HIDDEN_SOURCE, len(ours), sum(h for h, _ in ours)))
    print("decks whose slide list LibreOffice's PPTX agrees with: %d; footer decks: %d" % (same, footers))
    faults.check(footers == len(FOOTER_DECKS), "footer decks compared: %d" % footers)
    return faults.count


# A second producer's decks: LibreOffice's PPT of the smallest plain corpus
# PPTX decks (all of them with KELMO_PPT_SECOND_PRODUCER_ALL=1, by hand).
SECOND_PRODUCER_DECKS = 12


def check_second_producer(kelmo, corpus, scratch):
    """kelmo edit with no operation gives back LibreOffice's PPT record
    streams byte for byte; returns the number of faults."""
    import olefile

    faults = kc.Faults()
    rows = sorted((r for r in kc.rows(corpus) if r["format"] == "pptx" and r["encrypted"] != "yes"),
                  key=lambda r: int(r["size"] or 0))
    if not os.environ.get("KELMO_PPT_SECOND_PRODUCER_ALL"):
        rows = rows[:SECOND_PRODUCER_DECKS]
    sources = [kc.file_path(corpus, r) for r in rows]
    made = libreoffice.convert(sources, "ppt", os.path.join(scratch, "second"), missing_ok=True)
    decks = [made[os.path.abspath(s)] for s in sources if os.path.abspath(s) in made]
    saved = os.path.join(scratch, "second-saved")
    os.makedirs(saved, exist_ok=True)
    jobs = [["edit", d, "-o", os.path.join(saved, os.path.basename(d))] for d in decks]
    same = 0
    for deck, job, result in zip(decks, jobs, kc.batch(kelmo, jobs)):
        name = os.path.basename(deck)
        if result.returncode != 0:
            faults.bad("%s: not saved: %s" % (name, result.stderr.decode(errors="replace").strip()))
            continue
        for stream in ("PowerPoint Document", "Current User"):
            theirs = olefile.OleFileIO(deck).openstream(stream).read()
            ours = olefile.OleFileIO(job[3]).openstream(stream).read()
            if ours != theirs:
                at = next((i for i, (a, b) in enumerate(zip(ours, theirs)) if a != b), min(len(ours), len(theirs)))
                faults.bad("%s: %s differs from offset %d" % (name, stream, at))
                break
        else:
            same += 1
    print("LibreOffice's PPT decks given back byte for byte by a no-op edit: %d of %d" % (same, len(decks)))
    faults.check(same > 0, "no second-producer deck compared")
    return faults.count


# The corpus decks with hyperlinks in their external object lists.
LINK_DECKS = ("41246-1.ppt", "alterman_security.ppt", "bug62092.ppt")


def pptx_link_targets(path):
    """The targets of every external relationship of the PPTX's parts."""
    targets = set()
    with zipfile.ZipFile(path) as z:
        for name in z.namelist():
            if not name.endswith(".rels"):
                continue
            for r in etree.fromstring(z.read(name)).iter(REL + "Relationship"):
                if r.get("TargetMode") == "External":
                    targets.add(r.get("Target"))
    return targets


def ppt_link_targets(dump):
    """The target strings of the dump's ExHyperlinkContainers."""
    targets, inside = set(), None
    for line in dump:
        if not line.startswith("  "):
            continue
        depth, _, cls, text, _ = fields(line)
        if inside is not None and depth <= inside:
            inside = None
        if cls == "ExHyperlinkContainer":
            inside = depth
        elif inside is not None and cls == "TargetAtom" and text is not None:
            targets.add(text.replace('\\"', '"').replace("\\\\", "\\"))
    return targets


def check_hyperlinks(files, converted, dumps):
    """The link decks' hyperlink targets equal, as a set, the external
    relationship targets of LibreOffice's PPTX; returns the faults."""
    faults = kc.Faults()
    compared = 0
    for path in files:
        name = os.path.basename(path)
        if name not in LINK_DECKS or os.path.abspath(path) not in converted or path not in dumps:
            continue
        ours = ppt_link_targets(kc.lines(dumps[path].stdout))
        theirs = pptx_link_targets(converted[os.path.abspath(path)])
        faults.check(ours and ours == theirs, "%s: hyperlink targets %r, LibreOffice %r" % (name, ours, theirs))
        compared += 1
    print("decks whose hyperlink targets LibreOffice's PPTX agrees with: %d" % compared)
    faults.check(compared == len(LINK_DECKS), "link decks compared: %d" % compared)
    return faults.count
