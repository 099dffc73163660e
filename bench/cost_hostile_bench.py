"""Hostile inputs of the cost floor, run by hand, each kelmo run timed (CPU,
peak memory) under a time limit:

    /usr/bin/python3 bench/cost_hostile_bench.py KELMO WORK [LIMIT_S=300]

- picture10k.docx: one picture part used 10,000 times (inline, 100 a page)
  to PDF; the PDF's image objects counted (pdfimages -list, distinct ids).
- numpages100k.docx: 100,000 pages (page breaks) whose footer holds a
  NUMPAGES field, page 1 alone to PNG and `kelmo text`.
- pieces100k.doc: the DOC kelmo writes of 560 x 5 paragraphs, its piece
  table rewritten so the first 100,000 characters are pieces of one
  character each (the rest one piece): `kelmo text` must equal the text of
  the file as written (a compound file of its WordDocument and table
  streams, written here).
"""

import io
import os
import struct
import subprocess
import sys
import zipfile

WORDS = "alpha beta gamma delta river stone window garden letter number paper market".split()


def timed(command, limit):
    try:
        report = subprocess.run(["/usr/bin/time", "-f", "%U %S %M"] + command, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, timeout=limit)
    except subprocess.TimeoutExpired:
        return None, None, None, b""
    user, system, kib = report.stderr.decode().strip().splitlines()[-1].split()
    return report.returncode, float(user) + float(system), int(kib) / 1024.0, report.stdout


def show(name, result):
    status, cpu, mib, _ = result
    if status is None:
        print("%-44s past the time limit" % name)
    else:
        print("%-44s exit %d  %7.2f s CPU  %7.1f MiB" % (name, status, cpu, mib))


def png_bytes():
    import zlib
    width = height = 64
    raw = b"".join(b"\0" + b"".join(bytes((x * 4, y * 4, 128)) for x in range(width)) for y in range(height))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def make_pictures(path, uses):
    """One picture added once, its run repeated (each drawing its own id):
    every use names the same picture part."""
    import re
    import docx
    from docx.shared import Pt
    d = docx.Document()
    d.add_paragraph().add_run().add_picture(io.BytesIO(png_bytes()), width=Pt(36))
    buffer = io.BytesIO()
    d.save(buffer)
    with zipfile.ZipFile(buffer) as src:
        parts = {name: src.read(name) for name in src.namelist()}
    xml = parts["word/document.xml"].decode()
    run = re.search(r"<w:r>(?:(?!</w:r>).)*<w:drawing>.*?</w:r>", xml, re.S).group(0)
    paragraph = re.search(r"<w:p>(?:(?!</w:p>).)*<w:drawing>.*?</w:p>", xml, re.S).group(0)
    runs = [re.sub(r'(<wp:docPr id=")\d+', lambda m, i=i: m.group(1) + str(i + 1), run) for i in range(uses)]
    paragraphs = ["<w:p>" + "".join(runs[i:i + 10]) + "</w:p>" for i in range(0, uses, 10)]
    parts["word/document.xml"] = xml.replace(paragraph, "".join(paragraphs)).encode()
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as out:
        for name, data in parts.items():
            out.writestr(name, data)


def make_numpages(path, pages):
    import docx
    from docx.oxml import parse_xml
    d = docx.Document()
    footer = d.sections[0].footer.paragraphs[0]
    footer._p.append(parse_xml('<w:fldSimple xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" '
                               'w:instr="NUMPAGES"><w:r><w:t>1</w:t></w:r></w:fldSimple>'))
    d.add_paragraph("first")
    buffer = io.BytesIO()
    d.save(buffer)
    with zipfile.ZipFile(buffer) as src:
        parts = {name: src.read(name) for name in src.namelist()}
    xml = parts["word/document.xml"].decode()
    page = '<w:p><w:r><w:t>page</w:t></w:r><w:r><w:br w:type="page"/></w:r></w:p>'
    at = xml.index("<w:p>")
    xml = xml[:at] + page * (pages - 1) + xml[at:]
    parts["word/document.xml"] = xml.encode()
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as out:
        for name, data in parts.items():
            out.writestr(name, data)


# ---- A compound file of a few large streams (each past the mini-stream
# cutoff, so no mini stream), version 3, 512-byte sectors.
FREE, END, FATSECT, DIFSECT, NOSTREAM = 0xFFFFFFFF, 0xFFFFFFFE, 0xFFFFFFFD, 0xFFFFFFFC, 0xFFFFFFFF


def read_cfb(data):
    shift = struct.unpack_from("<H", data, 30)[0]
    size = 1 << shift
    mini_shift = struct.unpack_from("<H", data, 32)[0]
    fat_count, dir_start, _, cutoff, mini_start, mini_count, dif_start, dif_count = struct.unpack_from(
        "<IIIIIIII", data, 44)
    difat = list(struct.unpack_from("<109I", data, 76))
    sector = dif_start
    while sector not in (END, FREE) and dif_count:
        entries = struct.unpack_from("<%dI" % (size // 4), data, (sector + 1) * size)
        difat += entries[:-1]
        sector = entries[-1]
        dif_count -= 1

    def sector_bytes(s):
        # The header fills sector -1.
        return data[(s + 1) * size:(s + 2) * size]
    fat = []
    for s in difat[:fat_count]:
        fat += struct.unpack("<%dI" % (size // 4), sector_bytes(s))

    def chain(start):
        out, s, seen = [], start, set()
        while s not in (END, FREE) and s not in seen and s < len(fat):
            seen.add(s)
            out.append(sector_bytes(s))
            s = fat[s]
        return b"".join(out)
    directory = chain(dir_start)
    entries = []
    for i in range(len(directory) // 128):
        e = directory[i * 128:(i + 1) * 128]
        name_len = struct.unpack_from("<H", e, 64)[0]
        name = e[:max(0, name_len - 2)].decode("utf-16-le")
        kind = e[66]
        start, length = struct.unpack_from("<IQ", e, 116)
        entries.append((name, kind, start, length))
    root_start = entries[0][2]
    mini_stream = chain(root_start)
    minifat = list(struct.unpack("<%dI" % (len(chain(mini_start)) // 4), chain(mini_start))) if mini_count else []
    streams = {}
    for name, kind, start, length in entries[1:]:
        if kind != 2:
            continue
        if length < cutoff:
            out, s, seen = [], start, set()
            msize = 1 << mini_shift
            while s not in (END, FREE) and s not in seen and s < len(minifat):
                seen.add(s)
                out.append(mini_stream[s * msize:(s + 1) * msize])
                s = minifat[s]
            streams[name] = b"".join(out)[:length]
        else:
            streams[name] = chain(start)[:length]
    return streams


def write_cfb(path, streams):
    names = list(streams)
    runs, table, next_sector = [], [], 0
    for name in names:
        count = (len(streams[name]) + 511) // 512
        runs.append(next_sector)
        table += [next_sector + i + 1 for i in range(count)]
        table[-1] = END
        next_sector += count
    dir_sectors = (128 * (len(names) + 1) + 511) // 512
    dir_start = next_sector
    table += [dir_start + i + 1 for i in range(dir_sectors)]
    table[-1] = END
    next_sector += dir_sectors
    fat = 1
    while (next_sector + fat + 127) // 128 > fat:
        fat += 1
    if fat > 109:
        raise SystemExit("too large for this writer")
    first_fat = next_sector
    table += [FATSECT] * fat
    table += [FREE] * (fat * 128 - len(table))

    def entry(name, kind, start, size, child=NOSTREAM, right=NOSTREAM):
        raw = name.encode("utf-16-le") + b"\0\0"
        return (raw.ljust(64, b"\0") + struct.pack("<HBBIII", len(raw), kind, 1, NOSTREAM, right, child)
                + b"\0" * 16 + b"\0" * 4 + b"\0" * 16 + struct.pack("<IQ", start, size))
    directory = entry("Root Entry", 5, END, 0, child=1)
    for i, name in enumerate(names):
        directory += entry(name, 2, runs[i], len(streams[name]), right=i + 2 if i + 1 < len(names) else NOSTREAM)
    directory = directory.ljust(dir_sectors * 512, b"\0")
    header = (b"\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1" + b"\0" * 16 + struct.pack("<HHHHH", 0x3E, 3, 0xFFFE, 9, 6)
              + b"\0" * 6 + struct.pack("<IIIIIIIII", 0, fat, dir_start, 0, 4096, END, 0, END, 0))
    difat = [first_fat + i for i in range(fat)] + [FREE] * (109 - fat)
    header += struct.pack("<109I", *difat)
    with open(path, "wb") as out:
        out.write(header)
        for name in names:
            out.write(streams[name].ljust(((len(streams[name]) + 511) // 512) * 512, b"\0"))
        out.write(directory)
        out.write(struct.pack("<%dI" % len(table), *table))


def make_pieces(kelmo, work, path, count):
    import docx
    src = os.path.join(work, "pieces-src.docx")
    doc = os.path.join(work, "pieces-src.doc")
    d = docx.Document()
    for i in range(560 * 5):
        d.add_paragraph(" ".join(WORDS[(i * 7 + k * 5) % 12] for k in range(110)))
    d.save(src)
    subprocess.run([kelmo, "convert", src, doc], check=True, stdout=subprocess.DEVNULL)
    with open(doc, "rb") as f:
        streams = read_cfb(f.read())
    word = bytearray(streams["WordDocument"])
    table_name = "1Table" if word[11] & 0x02 else "0Table"
    table = streams[table_name]
    fc_clx, lcb_clx = struct.unpack_from("<II", word, 0x1A2)
    clx = table[fc_clx:fc_clx + lcb_clx]
    at = 0
    while clx[at] == 1:  # property modifiers before the piece table
        at += 3 + struct.unpack_from("<H", clx, at + 1)[0]
    if clx[at] != 2:
        raise SystemExit("no piece table")
    size = struct.unpack_from("<I", clx, at + 1)[0]
    plc = clx[at + 5:at + 5 + size]
    n = (size - 4) // 12
    cps = struct.unpack_from("<%dI" % (n + 1), plc, 0)
    new_cps, new_pcds = [], []
    for i in range(n):
        flags, fc, prm = struct.unpack_from("<HIH", plc, 4 * (n + 1) + 8 * i)
        compressed = fc & 0x40000000
        base = (fc & 0x3FFFFFFF) // 2 if compressed else fc
        unit = 1 if compressed else 2
        for cp in range(cps[i], cps[i + 1]):
            if cp < count or cp == cps[i]:
                new_cps.append(cp)
                place = base + (cp - cps[i]) * unit
                new_pcds.append(struct.pack("<HIH", flags, (place * 2) | 0x40000000 if compressed else place, prm))
    new_cps.append(cps[-1])
    plc = struct.pack("<%dI" % len(new_cps), *new_cps) + b"".join(new_pcds)
    new_clx = clx[:at] + b"\x02" + struct.pack("<I", len(plc)) + plc
    struct.pack_into("<II", word, 0x1A2, len(table), len(new_clx))
    streams[table_name] = table + new_clx
    streams["WordDocument"] = bytes(word)
    small = [name for name, data in streams.items() if len(data) < 4096]
    for name in small:
        del streams[name]
    write_cfb(path, streams)
    return doc, len(new_pcds), small


def main():
    kelmo, work = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    limit = float(sys.argv[3]) if len(sys.argv) > 3 else 300
    os.makedirs(work, exist_ok=True)

    pieces = os.path.join(work, "pieces100k.doc")
    written, count, dropped = make_pieces(kelmo, work, pieces, 100000)
    print("pieces100k.doc: %d pieces (streams left out: %s)" % (count, ", ".join(dropped) or "none"))
    plain = timed([kelmo, "text", written], limit)
    many = timed([kelmo, "text", pieces], limit)
    show("text of the DOC as written", plain)
    show("text of its 100k-piece copy", many)
    print("  same text:", plain[3] == many[3] and plain[0] == 0)

    pictures = os.path.join(work, "picture10k.docx")
    make_pictures(pictures, 10000)
    out = os.path.join(work, "picture10k.pdf")
    show("10,000 uses of one picture to PDF", timed([kelmo, "convert", pictures, out], limit))
    if os.path.exists(out):
        listed = subprocess.run(["pdfimages", "-list", out], capture_output=True, text=True).stdout.splitlines()[2:]
        print("  image uses listed %d, image objects %d, PDF %d bytes"
              % (len(listed), len({line.split()[10] for line in listed}), os.path.getsize(out)))

    numpages = os.path.join(work, "numpages100k.docx")
    make_numpages(numpages, 100000)
    show("100,000 pages with NUMPAGES, page 1 to PNG",
         timed([kelmo, "convert", numpages, os.path.join(work, "numpages-1.png"), "--page", "1"], limit))
    show("100,000 pages with NUMPAGES, text", timed([kelmo, "text", numpages], limit))


if __name__ == "__main__":
    main()
