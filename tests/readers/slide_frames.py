"""Reading `kelmo dump FILE.pptx frames` (tools/kelmo/SlideFrameViews.h).

frames(text) answers one list per slide of its frames, each a dict:
{"kind": "text" or "table", "rot": degrees, "rect": (x, y, w, h),
"paragraphs": [escaped text...], "words": [(text, x, baseline)...]} and for
a table "rows": [[cell...]...], each cell a dict with "paragraphs" and
"words" (or None for a cell without a frame). Paragraph texts stay as the
dump escapes them (kelmo_check.plain_escaped gives the same form).
"""

import re

_QUOTED = r'"((?:[^"\\]|\\.)*)"'
_LINE = re.compile(r"^\s+line (\S+) (\S+) (\S+) " + _QUOTED + "$")
_WORD = re.compile(r"^\s+word (\S+) (\S+) " + _QUOTED + "$")
_FRAME = re.compile(r"^  frame (\d+) (text rot=(\S+)|table rows=(\d+) cols=(\d+)) rect (\S+) (\S+) (\S+) (\S+)$")
_CELL = re.compile(r"^    cell (\d+) (\d+)(?: rect (\S+) (\S+) (\S+) (\S+)| none)$")
_PARA = re.compile(r"^\s+para (\d+)$")


def _unquoted(text):
    """The dump's quoting less its quote escape, which plain_escaped lacks."""
    return re.sub(r'\\(.)', lambda m: '"' if m.group(1) == '"' else m.group(0), text)


def _text():
    return {"paragraphs": [], "words": [], "lines": []}


def frames(text):
    slides = []
    target = None
    last_para = None
    for line in text.splitlines():
        if line.startswith("slide "):
            slides.append([])
            target = None
            continue
        m = _FRAME.match(line)
        if m:
            frame = _text()
            frame["kind"] = "text" if m.group(3) is not None else "table"
            frame["rot"] = float(m.group(3)) if m.group(3) is not None else 0.0
            frame["rect"] = tuple(float(m.group(i)) for i in range(6, 10))
            if frame["kind"] == "table":
                frame["rows"] = [[] for _ in range(int(m.group(4)))]
            slides[-1].append(frame)
            target, last_para = frame, None
            continue
        m = _CELL.match(line)
        if m:
            table = slides[-1][-1]
            row = int(m.group(1))
            cell = None
            if m.group(3) is not None:
                cell = _text()
                cell["rect"] = tuple(float(m.group(i)) for i in range(3, 7))
            table["rows"][row].append(cell)
            target, last_para = cell, None
            continue
        m = _PARA.match(line)
        if m:
            if m.group(1) != last_para:
                target["paragraphs"].append("")
                last_para = m.group(1)
            continue
        m = _LINE.match(line)
        if m:
            text = _unquoted(m.group(4))
            target["paragraphs"][-1] += text
            target["lines"].append((text, float(m.group(1)), float(m.group(2)), float(m.group(3))))
            continue
        m = _WORD.match(line)
        if m:
            target["words"].append((_unquoted(m.group(3)), float(m.group(1)), float(m.group(2))))
            continue
        raise ValueError("unexpected frames line: %r" % line)
    return slides


def cell_text(cell):
    """A cell's paragraphs joined by an escaped new line, as the text view
    of a table gives them; "" for a cell without a frame."""
    return "\\n".join(cell["paragraphs"]) if cell else ""
