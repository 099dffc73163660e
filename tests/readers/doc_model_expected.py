# kelmo-check
"""The word-processing model of the generated DOC files against what their
expected JSON lists: `text --json` (paragraphs, tables, tracked changes
both ways, the comment's author, date and anchor) and `dump tree` (header
and footer text, run bold, italic, size, font and colour, alignment, the
footnote, each section's page size, orientation, columns and margins).
One kelmo batch runs both views of the three files."""

import json
import os
import re

import kelmo_check as kc

KELMO, CORPUS = kc.kelmo(), kc.corpus()
FILES = ["generated/gen-docx-lo.doc", "generated/gen-docx-pydocx.doc", "generated/gen-enc-rc4-lo.doc"]


def tree_lines(tree):
    """(depth, kind, line) of each node of `dump tree`."""
    out = []
    for line in tree.split("\n"):
        if line.strip():
            depth = (len(line) - len(line.lstrip(" "))) // 2
            out.append((depth, line.split()[0], line.strip()))
    return out


def subtree(lines, at):
    depth = lines[at][0]
    end = at + 1
    while end < len(lines) and lines[end][0] > depth:
        end += 1
    return lines[at:end]


def run_texts(lines):
    return "".join(m.group(1) for _, kind, line in lines if kind == "TextRun"
                   for m in [re.match(r'TextRun \d+ \d+ \d+ "((?:[^"\\]|\\.)*)"', line)] if m)


def slot_text(lines, section, slot):
    """The text of a section's header or footer slot, or None."""
    sections = [i for i, (_, kind, _) in enumerate(lines) if kind == "Section1"]
    if section >= len(sections):
        return None
    for i, (depth, kind, line) in enumerate(subtree(lines, sections[section])):
        if kind == "HeaderFooter1" and line.endswith("slot=" + slot):
            return run_texts(subtree(subtree(lines, sections[section]), i))
    return None


def main():
    expected = {}
    jobs = []
    work = kc.scratch_dir()
    password = kc.password_file(work, "secret")
    for name in FILES:
        with open(os.path.join(CORPUS, name + ".expected.json"), encoding="utf-8") as f:
            expected[name] = json.load(f)
        extra = ["--password-file", password] if "-enc-" in name else []
        jobs.append(["text", "--json"] + extra + [os.path.join(CORPUS, name)])
        jobs.append(["dump"] + extra + [os.path.join(CORPUS, name), "tree"])
    results = kc.batch(KELMO, jobs)
    faults = kc.Faults()
    for index, name in enumerate(FILES):
        text, tree = results[2 * index], results[2 * index + 1]
        if text.returncode or tree.returncode:
            faults.bad("%s: kelmo failed: %s%s" % (name, text.stderr.decode(), tree.stderr.decode()))
            continue
        got = json.loads(text.stdout)
        lines = tree_lines(tree.stdout.decode("utf-8"))
        want = expected[name].get("content", expected[name])
        readback = want.get("readback", {})
        roundtrip = readback.get("libreoffice_roundtrip_to_docx", readback)
        if "python_docx_paragraphs" in roundtrip and "content" not in expected[name]:
            # Deleted text is out of the model's text, insertions in.
            paragraphs = [p["text"] for p in want["paragraphs"]]
            faults.check(got["paragraphs"] == paragraphs, "%s paragraphs: %r" % (name, got["paragraphs"]))
        if "tables" in want:
            faults.check(got["tables"] == [t["rows"] for t in want["tables"]], "%s tables: %r" % (name, got["tables"]))
        # The fields text --json gives, dates to the second without a zone.
        def shown(item, keys):
            return {k: (item.get(k) or "")[:19] if k == "date" else item.get(k) for k in keys}

        for change in want.get("tracked_changes", []):
            keys = ("type", "author", "text")
            faults.check(shown(change, keys) in [shown(c, keys) for c in got["tracked_changes"]],
                         "%s tracked change %r: %r" % (name, change, got["tracked_changes"]))
        for comment in want.get("comments", []):
            keys = ("author", "date", "text", "anchor_text")
            faults.check(shown(comment, keys) in [shown(c, keys) for c in got["comments"]],
                         "%s comment %r: %r" % (name, comment, got["comments"]))
        if "header" in want:
            faults.check(slot_text(lines, 0, "default-header") == want["header"], "%s header" % name)
            faults.check(slot_text(lines, 0, "default-footer") == want["footer"], "%s footer" % name)
        runs = [line for _, kind, line in lines if kind == "TextRun"]
        for paragraph in want.get("paragraphs", []):
            for run in paragraph.get("runs", []):
                found = [r for r in runs if r.split('"')[1:2] == [run["text"]]]
                attributes = []
                if run.get("bold"):
                    attributes.append("b=1")
                if run.get("italic"):
                    attributes.append("i=1")
                if run.get("underline"):
                    attributes.append("u=1")
                if "color" in run:
                    attributes.append("color=%sFF" % run["color"])
                if "size_pt" in run:
                    attributes.append("sz=%g" % run["size_pt"])
                if "font" in run:
                    attributes.append('font="%s"' % run["font"])
                ok = any(all(a in r.split() or a in r for a in attributes) for r in found)
                faults.check(ok, "%s run %r with %s: %r" % (name, run["text"], attributes, found[:2]))
            if paragraph.get("alignment") == "center":
                centred = [i for i, (_, kind, line) in enumerate(lines) if kind == "Paragraph1" and "align=center" in line]
                faults.check(any(run_texts(subtree(lines, i)) == paragraph["text"] for i in centred),
                             "%s centred %r" % (name, paragraph["text"]))
            if "footnote" in paragraph:
                notes = [line for _, kind, line in lines if kind == "FootEndNote" and "kind=footnote" in line]
                faults.check(any(paragraph["footnote"] in n for n in notes), "%s footnote: %r" % (name, notes))
        sections = [line for _, kind, line in lines if kind == "Section1"]
        for n, section in enumerate(want.get("sections", [])):
            if n >= len(sections):
                faults.bad("%s: no section %d" % (name, n + 1))
                continue
            paper = "paper=%gx%g%s" % (section["page_in"][0], section["page_in"][1],
                                       "-landscape" if section["orientation"] == "landscape" else "")
            faults.check(paper in sections[n].split(), "%s section %d %s: %s" % (name, n + 1, paper, sections[n]))
            columns = "columns=%d" % section.get("columns", 1)
            faults.check(columns in sections[n].split(), "%s section %d %s" % (name, n + 1, columns))
            if "margins_lr_in" in section:
                left, right = section["margins_lr_in"]
                margins = re.search(r"margins=([\d.]+),([\d.]+),([\d.]+),([\d.]+)", sections[n])
                faults.check(margins and float(margins.group(3)) == left and float(margins.group(4)) == right,
                             "%s section %d margins" % (name, n + 1))
            header = section.get("header", "").replace(" (linked to previous)", "")
            faults.check(slot_text(lines, n, "default-header") == header, "%s section %d header %r" % (name, n + 1, header))
    faults.finish(faults.checked, "expected values")


if __name__ == "__main__":
    main()
