"""A small DOC writer for fixtures made at run time, written here from the
file format (not by the engine): one 8-bit text piece, as many character
and paragraph pages as the runs need, the floating anchors of the main
story (PlcSpaMom) and a drawing block of shape records with pictures kept
in the WordDocument stream. `many_shapes` makes the hostile file of many
floating shapes; `header_drawings` a header story whose drawings (a text
box, a picture frame, a rectangle) live in the header drawing, beside a
body text box, each box's text in its own text-box story."""

import struct

import cfb_build

TEXT_FC = 1024
PAIRS = 93  # FibRgFcLcb97
CLX, CHPX_BINS, PAPX_BINS, SED, SPA_MOM, DGG_INFO = 33, 12, 13, 6, 40, 50
HDD, SPA_HDR, TXBX_TXT, HDR_TXBX_TXT = 11, 41, 56, 58
# FibRgLw97 counts of the stories after the main one.
CCP_HDD, CCP_TXBX, CCP_HDR_TXBX = 5, 9, 10
SPRM_FSPEC = 0x0855


def pair_offset(index):
    return 154 + 8 * index


def record(kind, body=b"", ver=0, inst=0):
    return struct.pack("<HHI", ver | inst << 4, kind, len(body)) + body


def container(kind, children, inst=0):
    return record(kind, b"".join(children), ver=0xF, inst=inst)


def fkp_pages(bounds, props, cap, entry_bytes, body_of):
    """Pages of (fc, fc) runs, each run's property body shared per page.
    bounds: run limits in fc; props: per run, a key into body_of (None for
    no body). Returns [(first fc, page bytes)]."""
    pages, i, runs = [], 0, len(bounds) - 1
    while i < runs:
        n = min(cap, runs - i)
        # As many runs as their entries and distinct bodies leave room for.
        while n > 1:
            keys = {props[i + k] for k in range(n)} - {None}
            room = 511 - sum(len(body_of[key]) + 1 for key in keys)
            if 4 * (n + 1) + entry_bytes * n <= room:
                break
            n -= 1
        page = bytearray(512)
        for k in range(n + 1):
            struct.pack_into("<I", page, 4 * k, bounds[i + k])
        at, where = 511, {}
        for k in range(n):
            key = props[i + k]
            if key is not None and key not in where:
                body = body_of[key]
                at = (at - len(body)) & ~1
                page[at:at + len(body)] = body
                where[key] = at // 2
            page[4 * (n + 1) + entry_bytes * k] = where.get(key, 0)
        assert 4 * (n + 1) + entry_bytes * n <= at, "page overflow"
        page[511] = n
        pages.append((bounds[i], bytes(page)))
        i += n
    return pages


def png_blip(png, uid):
    return record(0xF01E, uid + b"\xff" + png, inst=0x6E0)


def spa_table(anchors, end):
    """A Spa PLC: anchors (cp, lid, rect, flags) in cp order, end the
    story's length."""
    cps = [a[0] for a in anchors] + [end]
    return b"".join(struct.pack("<i", cp) for cp in cps) + b"".join(
        struct.pack("<Iiiii", lid, *rect) + struct.pack("<Hi", flags, 0) for _, lid, rect, flags in anchors)


def build_doc(paragraphs, anchors=(), drawing=None, pictures=b"", main_length=None, counts=(), tables=(),
              character_sprms=None, piece_length=None, wide=False, piece_order=None, paragraph_sprms=None,
              data=b""):
    """paragraphs: [str] (latin-1, each ends in "\\r"), every story's in
    story order; anchors: the main story's Spa entries (cp, lid, rect,
    flags) in cp order; drawing: the bytes of the drawing block (drawing
    group and drawings) or None; pictures: bytes appended to the
    WordDocument stream after the pages (their place is the caller's: see
    many_shapes); main_length: the main story's characters (all by
    default); counts: (FibRgLw97 index, characters) of the other stories;
    tables: (pair index, bytes) of their tables; character_sprms: {index
    in the text: grpprl bytes}, the character properties of those
    characters, each in a run of its own; piece_length: the text cut into
    pieces of that many characters (one piece by default), each naming its
    own place in the same bytes; wide: the text stored as UTF-16LE (any
    BMP characters) instead of 8-bit; piece_order: the pieces' places in
    the text, listed in file order (a fast save's appended pieces: the
    piece table then lists them by text position, not by where they lie);
    paragraph_sprms: {index of the paragraph: grpprl bytes}, those
    paragraphs' properties (istd 0); data: the Data stream's bytes, none
    when empty. Returns the compound file's bytes."""
    chars = "".join(paragraphs)
    text = chars.encode("utf-16-le" if wide else "latin-1")
    unit = 2 if wide else 1
    main_length = len(chars) if main_length is None else main_length
    end = TEXT_FC + len(text)
    word = bytearray(TEXT_FC) + text
    word += b"\0" * (-len(word) % 512)

    # Character runs: anchors (0x08, 0x01) get fSpec, characters given
    # their own properties those, the rest none.
    character_sprms = character_sprms or {}
    char_bounds, char_props = [TEXT_FC], []
    for i, c in enumerate(chars):
        key = ("own", i) if i in character_sprms else "spec" if ord(c) in (1, 8) else None
        if i == 0 or key != char_props[-1] or i - 1 in character_sprms:
            if i:
                char_bounds.append(TEXT_FC + unit * i)
            char_props.append(key)
    char_bounds.append(end)
    bodies = {"spec": struct.pack("<BHB", 3, SPRM_FSPEC, 1)}
    for i, grpprl in character_sprms.items():
        bodies[("own", i)] = bytes([len(grpprl)]) + grpprl
    chpx = fkp_pages(char_bounds, char_props, 100, 1, bodies)
    para_bounds, at = [TEXT_FC], TEXT_FC
    for p in paragraphs:
        at += unit * len(p)
        para_bounds.append(at)
    paragraph_sprms = paragraph_sprms or {}
    para_bodies = {"plain": bytes([0, 1, 0, 0])}
    for i, grpprl in paragraph_sprms.items():
        body = b"\0\0" + grpprl
        body += b"\0" * (len(body) % 2)
        para_bodies[("own", grpprl)] = bytes([0, len(body) // 2]) + body
    papx = fkp_pages(para_bounds, [("own", paragraph_sprms[i]) if i in paragraph_sprms else "plain"
                                   for i in range(len(paragraphs))],
                     29, 13, para_bodies)

    def bins(pages):
        first = len(word) // 512
        for _, page in pages:
            word.extend(page)
        fcs = [fc for fc, _ in pages] + [end]
        return b"".join(struct.pack("<I", fc) for fc in fcs) + b"".join(
            struct.pack("<I", first + k) for k in range(len(pages)))

    chpx_bins, papx_bins = bins(chpx), bins(papx)
    picture_base = len(word)
    word += pictures

    pairs = [(0, 0)] * PAIRS
    table = bytearray()

    def put(index, data):
        pairs[index] = (len(table), len(data))
        table.extend(data)

    step = piece_length or max(1, len(chars))
    starts = list(range(0, len(chars), step)) or [0]
    if piece_order is None:
        plcpcd = b"".join(struct.pack("<I", cp) for cp in starts + [len(chars)]) + b"".join(
            struct.pack("<HIH", 0, TEXT_FC + 2 * cp if wide else (TEXT_FC + cp) * 2 | 0x40000000, 0)
            for cp in starts)
    else:
        # File piece k holds the text at starts[k]; the table lists the
        # pieces by their place in the story: piece_order[k] of them.
        lengths = [min(step, len(chars) - cp) for cp in starts]
        by_place = sorted(range(len(starts)), key=lambda k: piece_order[k])
        cps, at = [], 0
        for k in by_place:
            cps.append(at)
            at += lengths[k]
        plcpcd = b"".join(struct.pack("<I", cp) for cp in cps + [at]) + b"".join(
            struct.pack("<HIH", 0, TEXT_FC + 2 * starts[k] if wide else (TEXT_FC + starts[k]) * 2 | 0x40000000, 0)
            for k in by_place)
    put(CLX, b"\x02" + struct.pack("<I", len(plcpcd)) + plcpcd)
    put(CHPX_BINS, chpx_bins)
    put(PAPX_BINS, papx_bins)
    put(SED, struct.pack("<II", 0, main_length) + struct.pack("<HIHI", 0, 0xFFFFFFFF, 0, 0))
    if anchors:
        put(SPA_MOM, spa_table(anchors, main_length))
    if drawing is not None:
        put(DGG_INFO, drawing)
    for index, data in tables:
        put(index, data)

    flags = 0x1200 | (0x0004 if piece_order is not None else 0)
    base = struct.pack("<HHHHhHHiBBHHII", 0xA5EC, 193, 0, 1033, 0, flags, 191, 0, 0, 0, 0, 0, 0, 0)
    lw = [0] * 22
    lw[0] = len(word)  # cbMac
    lw[3] = main_length  # ccpText
    for index, count in counts:
        lw[index] = count
    fib = (base + struct.pack("<H", 14) + b"\0" * 28 + struct.pack("<H", 22) + struct.pack("<22i", *lw)
           + struct.pack("<H", PAIRS) + b"".join(struct.pack("<II", *p) for p in pairs) + struct.pack("<H", 0))
    word[0:len(fib)] = fib
    streams = [("WordDocument", bytes(word)), ("1Table", bytes(table))] + ([("Data", bytes(data))] if data else [])
    return picture_base, cfb_build.build_cfb(streams)


def many_shapes(count, per_paragraph=100, pictures=(), picture_every=100, unanchored=(), client_anchor=None,
                text_id=None, nest_first=0, anchor_flags=None):
    """A DOC of `count` floating shapes, each anchored by its own drawn-object
    character (per_paragraph to a paragraph) and its own Spa: rectangles,
    ellipses, triangles and lines in turn, every picture_every-th a picture
    frame naming one of `pictures` (PNG bytes) by turns, so that the store's
    entries are shared (cRef their users). Hostile knobs: the shapes of the
    indexes in `unanchored` get no Spa (their characters stay, anchorless);
    client_anchor(i) and text_id(i) give a shape's client anchor value (its
    index by default) and lTxid (none by default); nest_first puts the first
    shape inside that many groups; anchor_flags(i) a shape's Spa flags (bx,
    by page, wr 3 by default). Returns the file's bytes."""
    first_spid = 1024
    nested_spids = list(range(first_spid + count + 1, first_spid + count + 1 + nest_first))
    paragraphs, anchors, shapes = [], [], []
    kinds = [1, 3, 5, 20]  # rectangle, ellipse, isosceles triangle, line
    users = [0] * len(pictures)
    cp = 0
    for i in range(count):
        if i % per_paragraph == 0:
            n = min(per_paragraph, count - i)
            paragraphs.append("\x08" * n + "\r")
        spid = first_spid + 1 + i
        x, y = (i % 6) * 1440, (i // 6 % 8) * 1440
        # bx, by: page; wr 3 (in front, no wrap).
        lid = nested_spids[0] if i == 0 and nest_first else spid
        if i not in unanchored:
            flags = anchor_flags(i) if anchor_flags else 1 << 1 | 1 << 3 | 3 << 5
            anchors.append((cp, lid, (x, y, x + 720, y + 720), flags))
        cp += 1
        if i % per_paragraph == per_paragraph - 1 or i == count - 1:
            cp += 1  # the paragraph mark
        props = []
        kind = kinds[i % len(kinds)]
        if pictures and i % picture_every == 0:
            k = (i // picture_every) % len(pictures)
            users[k] += 1
            kind = 75
            props.append(struct.pack("<HI", 0x4104, k + 1))  # pib, blip flag set
        else:
            props.append(struct.pack("<HI", 0x0181, (i * 2654435761) & 0xFFFFFF))  # fill colour
        if text_id is not None and text_id(i) is not None:
            props.append(struct.pack("<HI", 0x0080, text_id(i) & 0xFFFFFFFF))
        fopt = record(0xF00B, b"".join(props), ver=3, inst=len(props))
        anchor = record(0xF010, struct.pack("<I", (client_anchor(i) if client_anchor else i) & 0xFFFFFFFF))
        if i == 0 and nest_first:
            child = record(0xF00F, struct.pack("<iiii", 0, 0, 100, 100))
            item = container(0xF004, [record(0xF00A, struct.pack("<II", spid, 0x0A02), ver=2, inst=kind), fopt,
                                      child])  # fChild
            for depth, group_spid in reversed(list(enumerate(nested_spids))):
                top = depth == 0
                head = container(0xF004, [record(0xF009, struct.pack("<iiii", 0, 0, 100, 100), ver=1),
                                          record(0xF00A, struct.pack("<II", group_spid, 0x0201 if top else 0x0203),
                                                 ver=2),  # fGroup, fHaveAnchor or fChild
                                          anchor if top else child])
                item = container(0xF003, [head, item])
            shapes.append(item)
            continue
        shapes.append(container(0xF004, [
            record(0xF00A, struct.pack("<II", spid, 0x0A00), ver=2, inst=kind),  # fHaveAnchor, fHaveSpt
            fopt,
            anchor,  # the anchor's index in the PLC
            record(0xF011, struct.pack("<I", 1))]))

    # Pictures go into the WordDocument stream, each store entry pointing
    # there (foDelay) once build_doc says where the stream's tail begins.
    blips = [png_blip(png, bytes([k + 1]) * 16) for k, png in enumerate(pictures)]

    def drawing_block(picture_base):
        store, at = [], picture_base
        for k, blip in enumerate(blips):
            fbse = struct.pack("<BB16sHIIIBBBB", 6, 6, bytes([k + 1]) * 16, 0xFF, len(blip), users[k], at, 0, 0, 0, 0)
            store.append(record(0xF007, fbse, ver=2, inst=6))
            at += len(blip)
        last = first_spid + count + nest_first
        clusters = last // 1024  # clusters 1 .. last // 1024 hold the spids
        idcls = b"".join(struct.pack("<II", 1, min(1024, last + 1 - c * 1024)) for c in range(1, clusters + 1))
        shapes_in_use = count + nest_first + 1
        dgg = [record(0xF006, struct.pack("<IIII", last + 1, clusters + 1, shapes_in_use, 1) + idcls)]
        if store:
            dgg.append(container(0xF001, store, inst=len(store)))
        patriarch = container(0xF004, [record(0xF009, b"\0" * 16, ver=1),
                                       record(0xF00A, struct.pack("<II", first_spid, 0x05), ver=2)])
        dg = container(0xF002, [record(0xF008, struct.pack("<II", shapes_in_use, last), inst=1),
                                container(0xF003, [patriarch] + shapes)])
        return container(0xF000, dgg) + b"\x00" + dg

    # The pictures' place depends on the pages, which do not depend on the
    # drawing: build once to learn it, then with the drawing.
    picture_bytes = b"".join(blips)
    base, _ = build_doc(paragraphs, anchors, b"", picture_bytes)
    _, data = build_doc(paragraphs, anchors, drawing_block(base), picture_bytes)
    return data


def header_drawings(header_text="Header words ", header_box="Header box text", body_box="Body box text",
                    png=b"", text_ids=None):
    """A DOC whose even header (the first slot) holds three floating drawings, anchored by its
    drawn-object characters through PlcSpaHdr and kept in the header
    drawing (dgglbl 1): a text box whose text is in the header text-box
    story, a picture frame on the one store entry (png, when given) and a
    rectangle; the body holds one text box of its own, its text in the
    body's text-box story, so a reader that takes the wrong story shows
    the wrong text. text_ids: the two boxes' lTxid (body, header), 1 << 16
    each by default. Returns the file's bytes."""
    body_box_id, header_box_id = text_ids or (1 << 16, 1 << 16)
    main = ["Body words \x08\r", "More body text\r"]
    main_length = sum(len(p) for p in main)
    # One section: six separator stories, then even header, odd header,
    # even footer, odd footer, first header, first footer, all empty but
    # the even header; then the closing mark of the header story.
    odd_header = header_text + "\x08\x08\x08\r"
    header = [odd_header, "\r"]
    n = len(odd_header)
    hdd_cps = [0] * 7 + [n] * 6 + [n + 1]
    header_length = n + 1
    body_boxes, header_boxes = [body_box + "\r", "\r"], [header_box + "\r", "\r"]
    flags_page = 1 << 1 | 1 << 3 | 3 << 5  # bx, by: page; wr 3
    body_spa = [(main[0].index("\x08"), 1025, (1440, 1440, 4320, 2880), flags_page)]
    first = odd_header.index("\x08")
    header_spa = [(first + k, 2049 + k, (720 + 1800 * k, 360, 2160 + 1800 * k, 1080), flags_page | 1)
                  for k in range(3)]

    def textbox_plc(boxes, lid):
        cps, at = [0], 0
        for box in boxes:
            at += len(box)
            cps.append(at)
        # The box, then the closing range that names none.
        entries = [struct.pack("<iihiii", 1, 0, 0, 0, lid, 0), struct.pack("<iihiii", 0, 0, 0, 0, 0, 0)]
        return b"".join(struct.pack("<i", cp) for cp in cps) + b"".join(entries)

    blips = [png_blip(png, b"\x07" * 16)] if png else []

    def shape(spid, spt, props, anchor_index, flags=0x0A00):
        fopt = record(0xF00B, b"".join(props), ver=3, inst=len(props))
        return container(0xF004, [record(0xF00A, struct.pack("<II", spid, flags), ver=2, inst=spt), fopt,
                                  record(0xF010, struct.pack("<I", anchor_index)),
                                  record(0xF011, struct.pack("<I", 1))])

    def drawing(dgid, patriarch, shapes):
        head = container(0xF004, [record(0xF009, b"\0" * 16, ver=1),
                                  record(0xF00A, struct.pack("<II", patriarch, 0x05), ver=2)])
        spid_last = patriarch + len(shapes)
        return container(0xF002, [record(0xF008, struct.pack("<II", len(shapes) + 1, spid_last), inst=dgid),
                                  container(0xF003, [head] + shapes)])

    def drawing_block(picture_base):
        body = drawing(1, 1024, [shape(1025, 202, [struct.pack("<HI", 0x0080, body_box_id)], 0)])
        frame_props = [struct.pack("<HI", 0x4104, 1)] if blips else [struct.pack("<HI", 0x0181, 0x00FF00)]
        headers = drawing(2, 2048, [shape(2049, 202, [struct.pack("<HI", 0x0080, header_box_id)], 0),
                                    shape(2050, 75, frame_props, 1),
                                    shape(2051, 1, [struct.pack("<HI", 0x0181, 0x0000FF)], 2)])
        store = []
        if blips:
            fbse = struct.pack("<BB16sHIIIBBBB", 6, 6, b"\x07" * 16, 0xFF, len(blips[0]), 1, picture_base, 0, 0, 0, 0)
            store.append(record(0xF007, fbse, ver=2, inst=6))
        # Clusters: 1 (1024..) the body drawing's, 2 (2048..) the headers'.
        fdgg = struct.pack("<IIII", 2052, 3, 6, 2) + struct.pack("<IIII", 1, 2, 2, 4)
        dgg = [record(0xF006, fdgg)] + ([container(0xF001, store, inst=len(store))] if store else [])
        return container(0xF000, dgg) + b"\x00" + body + b"\x01" + headers

    paragraphs = main + header + body_boxes + header_boxes + ["\r"]
    counts = [(CCP_HDD, header_length), (CCP_TXBX, sum(map(len, body_boxes))),
              (CCP_HDR_TXBX, sum(map(len, header_boxes)))]
    tables = [(HDD, b"".join(struct.pack("<i", cp) for cp in hdd_cps)),
              (SPA_HDR, spa_table(header_spa, header_length)),
              (TXBX_TXT, textbox_plc(body_boxes, 1025)),
              (HDR_TXBX_TXT, textbox_plc(header_boxes, 2049))]
    picture_bytes = b"".join(blips)
    base, _ = build_doc(paragraphs, body_spa, b"", picture_bytes, main_length, counts, tables)
    _, data = build_doc(paragraphs, body_spa, drawing_block(base), picture_bytes, main_length, counts, tables)
    return data
