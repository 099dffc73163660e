"""Each slide's and notes page's text composed from `kelmo dump FILE.ppt
records`: a shape's text is its client text box's characters, or, with an
outline text reference of index i, the i-th text block of the slide's entry
in the slide list; shapes of date, slide number, footer and header
placeholders (placementId 7 to 10) are left out, as are paragraphs holding a
field's position. Shared by the PPT text checks."""

import collections

META = "TextMetaCharacterAtom"
SKIPPED_PLACEMENTS = {7, 8, 9, 10}
NOTES_BODY = 12
ESCAPES = {"\\": "\\", '"': '"', "t": "\t", "n": "\n", "r": "\r", "v": "\v"}


def unquote(quoted):
    """The dump's quoted text back to characters."""
    out, i, body = [], 0, quoted[1:-1]
    while i < len(body):
        c = body[i]
        if c == "\\" and i + 1 < len(body):
            e = body[i + 1]
            if e == "u":
                out.append(chr(int(body[i + 2:i + 6], 16)))
                i += 6
                continue
            out.append(ESCAPES.get(e, e))
            i += 2
            continue
        out.append(c)
        i += 1
    return "".join(out)


def parse(lines):
    """{persist id: [(depth, recType, recInstance, class, text, {fields})]}."""
    live, current = {}, None
    for line in lines:
        if line.startswith("live\t"):
            current = int(line.split("\t")[1])
            live[current] = []
            continue
        if not line.startswith("  ") or current is None:
            continue
        depth = (len(line) - len(line.lstrip(" "))) // 2
        f = line.strip().split("\t")
        text, words = None, {}
        for extra in f[6:]:
            if extra.startswith('"'):
                text = unquote(extra)
            else:
                words.update(w.split("=", 1) for w in extra.split(" ") if "=" in w)
        live[current].append((depth, int(f[3], 16), int(f[2]), f[5], text, words))
    return live


class Block:
    """A text and the positions of its fields."""

    def __init__(self):
        self.text = None
        self.metas = []


def paragraphs(block):
    """The block's paragraphs, split at carriage returns, a vertical tab
    read as a line break; those holding a field's position left out."""
    if block is None or block.text is None:
        return []
    out, start = [], 0
    for part in block.text.split("\r"):
        end = start + len(part)
        if not any(start <= m <= end for m in block.metas):
            out.append(part.replace("\v", "\n"))
        start = end + 1
    return out


def document_lists(live):
    """(slide entries in order: (persist, [Block]), {notesId: persist})."""
    slides, notes = [], {}
    for tree in live.values():
        if not tree or tree[0][3] != "DocumentContainer":
            continue
        kind = None
        for depth, rec_type, instance, cls, text, words in tree:
            if depth == 2:
                kind = instance if rec_type == 0x0FF0 else None
                continue
            if depth != 3 or kind is None:
                continue
            if kind == 0 and cls == "SlidePersistAtom":
                slides.append((int(words["persist"]), []))
            elif kind == 2 and cls == "NotesPersistAtom":
                notes[int(words["notesId"])] = int(words["persist"])
            elif kind == 0 and slides and cls == "TextHeaderAtom":
                slides[-1][1].append(Block())
            elif kind == 0 and slides and slides[-1][1] and cls in ("TextCharsAtom", "TextBytesAtom"):
                slides[-1][1][-1].text = text
            elif kind == 0 and slides and slides[-1][1] and cls == META:
                slides[-1][1][-1].metas.append(int(words["position"]))
    return slides, notes


def shapes(tree):
    """The shapes of a slide's drawing, depth-first: dicts with placement,
    block (its client text box's), outline (reference index), type (the
    FSP's shape type) and anchor (the client anchor's left, top, right,
    bottom in master units)."""
    out, current, parents = [], None, {}
    in_drawing = None
    for depth, rec_type, instance, cls, text, words in tree:
        parents[depth] = cls
        if in_drawing is not None and depth <= in_drawing:
            in_drawing = None
        if cls == "DrawingContainer" and depth == 2:
            in_drawing = depth
            continue
        if in_drawing is None:
            continue
        if current is not None and depth <= current["depth"]:
            current = None
        if cls == "OfficeArtSpContainer":
            current = {"depth": depth, "placement": None, "block": None, "outline": None, "type": None,
                       "anchor": None}
            out.append(current)
            continue
        if current is None:
            continue
        parent = parents.get(depth - 1)
        if cls == "OfficeArtFSP" and depth == current["depth"] + 1:
            current["type"] = instance
        elif cls == "PPTOfficeArtClientAnchor" and "left" in words:
            current["anchor"] = tuple(int(words[k]) for k in ("left", "top", "right", "bottom"))
        elif cls == "PlaceholderAtom" and current["placement"] is None:
            current["placement"] = int(words["placementId"])
        elif parent == "PPTOfficeArtClientTextbox":
            if cls in ("TextCharsAtom", "TextBytesAtom"):
                current["block"] = current["block"] or Block()
                current["block"].text = text
            elif cls == META:
                current["block"] = current["block"] or Block()
                current["block"].metas.append(int(words["position"]))
            elif cls == "OutlineTextRefAtom":
                current["outline"] = int(words["index"])
    return out


def shape_paragraphs(shape, blocks):
    if shape["outline"] is not None:
        i = shape["outline"]
        return paragraphs(blocks[i]) if 0 <= i < len(blocks) else []
    return paragraphs(shape["block"])


def slide_atom(tree):
    for depth, rec_type, instance, cls, text, words in tree:
        if depth == 2 and cls == "SlideAtom":
            return words
    return {}


def compose(lines):
    """Per slide in the slide list's order: {"paragraphs": [...], "notes":
    [...]}, from the dump's lines."""
    live = parse(lines)
    entries, notes_ids = document_lists(live)
    slides = []
    for persist, blocks in entries:
        tree = live.get(persist, [])
        texts = []
        for shape in shapes(tree):
            if shape["placement"] in SKIPPED_PLACEMENTS:
                continue
            texts.extend(shape_paragraphs(shape, blocks))
        notes = []
        notes_persist = notes_ids.get(int(slide_atom(tree).get("notesIdRef", "0")))
        for shape in shapes(live.get(notes_persist, [])):
            if shape["placement"] == NOTES_BODY:
                notes = shape_paragraphs(shape, [])
                break
        slides.append({"paragraphs": texts, "notes": notes})
    return slides


def normal(paragraph_list):
    """Spaces at the ends of lines stripped, empty paragraphs dropped."""
    out = []
    for p in paragraph_list:
        p = "\n".join(line.strip(" ") for line in p.split("\n")).strip("\n")
        if p:
            out.append(p)
    return out


def multiset(paragraph_list):
    return collections.Counter(normal(paragraph_list))
