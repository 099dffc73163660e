"""The sheet editor's search bar in kelmo view's window under Xvfb (pad
idiom), on a corpus workbook with texts, numbers and formulas (its "Math"
sheet, reached with Control+Page_Down), against the check's own scan, row
by row, of the texts LibreOffice gives through UNO: getString (the shown
value) and getFormula (the formula text, or the constant as typed).
  1. Control+F; for every combination of the bar's three options (chosen
     in its options panel) the term is typed, the bar's 0.7 s timer waited
     out, then Return (Next) once per match and once more: the selected
     cells, in order, are the scan's matches, compared as the options say
     (casefold when case-insensitive), round to the first again.
  2. "Case sensitive", "Value only": Replace once, then Replace All of
     ROUND by ROUNDUP (one pass over the sheet: the first cell, already
     replaced, is met once more); then "Begins With", "Formula only": Replace All of
     =ROUND( by =ROUNDUP(. The alerts say the cells changed; Control+S:
     openpyxl reads each changed cell as str.replace of its old text, the
     other formulas as they were.

Usage: sheet_search_xvfb_libreoffice.py KELMO CORPUS WORKDIR
"""

import os
import shutil
import subprocess
import sys
import time

import openpyxl

import libreoffice
import xvfb

KELMO, CORPUS, WORK = sys.argv[1:4]
SOURCE = os.path.join(CORPUS, "generated", "gen-xlsx-formulas.xlsx")
SHEET = "Math"
TERM = "sum"
CASES = ("Case insensitive", "Case sensitive")
TYPES = ("Contains", "Begins With", "Ends With", "Whole Word")
PLACES = ("Value and Formula", "Value only", "Formula only")


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def letters(col):
    out = ""
    col += 1
    while col:
        col, rest = divmod(col - 1, 26)
        out = chr(65 + rest) + out
    return out


def office_texts(path):
    """(row, col, shown, formula) of every cell of the sheet's used area."""
    with libreoffice.Session(timeout=240) as office:
        doc = office.load(path)
        sheet = doc.Sheets.getByName(SHEET)
        cursor = sheet.createCursor()
        cursor.gotoEndOfUsedArea(False)
        end = cursor.getRangeAddress()
        cells = []
        for r in range(end.EndRow + 1):
            for c in range(end.EndColumn + 1):
                cell = sheet.getCellByPosition(c, r)
                cells.append((r, c, cell.getString(), cell.getFormula()))
        doc.close(True)
    return cells


def passes(text, term, exact, kind):
    if not exact:
        text, term = text.casefold(), term.casefold()
    if kind == 0:
        return term in text
    if kind == 1:
        return text.startswith(term)
    if kind == 2:
        return text.endswith(term)
    return text == term


def scan(cells, term, exact, kind, place):
    found = []
    for r, c, shown, formula in cells:
        if (place in (0, 1) and passes(shown, term, exact, kind)) or (place in (0, 2) and passes(formula, term, exact,
                                                                                                    kind)):
            found.append("%s%d" % (letters(c), r + 1))
    return found


class Window(xvfb.SheetWindow):
    def __init__(self, out, display):
        try:
            super().__init__(KELMO, out, display, WORK)
        except RuntimeError as error:
            fail(str(error))

    def selection_after(self, before, timeout):
        """The selection once it differs from before (or at the timeout)."""
        deadline = time.time() + timeout
        now = self.selection()
        while now == before and time.time() < deadline:
            time.sleep(0.05)
            now = self.selection()
        return now

    def bar(self, shown=True, timeout=60):
        deadline = time.time() + timeout
        while True:
            bars = [v for v in self.views() if v["tag"] == 20006]
            if bool(bars) == shown:
                return bars[-1] if bars else None
            if time.time() > deadline:
                fail("the search bar is %s" % ("not shown" if shown else "still shown"))
            time.sleep(0.1)

    def inside(self, bar, kind):
        return [v for v in self.views() if v["type"] == kind and bar["y"] <= v["y"] + v["h"] / 2 <= bar["y"] + bar["h"]
                and bar["x"] <= v["x"] + v["w"] / 2 <= bar["x"] + bar["w"]]

    def save(self):
        if not super().save():
            fail("Control+S wrote nothing to %s" % self.out)


def centre(v):
    return (int(v["x"] + v["w"] / 2), int(v["y"] + v["h"] / 2))


def main():
    out = os.path.join(WORK, "book.xlsx")
    shutil.copyfile(SOURCE, out)
    os.chmod(out, 0o600)
    cells = office_texts(SOURCE)
    before = openpyxl.load_workbook(SOURCE)[SHEET]
    server, display = xvfb.start_xvfb("1280x1100x24")
    w = None
    try:
        w = Window(out, display)
        w.key("ctrl+Next")
        try:
            # The formula bar shows the sheet's A1.
            xvfb.find_view(w.tree, text=str(before["A1"].value), timeout=30)
        except RuntimeError as error:
            fail("Control+Page_Down did not show %s: %s" % (SHEET, error))
        w.key("ctrl+f")
        bar = w.bar()
        buttons = w.inside(bar, "UIButton")
        fields = w.inside(bar, "UITextField")
        if not buttons or not fields:
            fail("no options button or search field in the bar")
        options, field = centre(buttons[0]), centre(fields[0])
        chosen = [CASES[0], TYPES[0], PLACES[0]]
        combos = [(e, k, p) for p in range(3) for k in range(4) for e in range(2)]
        walked = 0
        w.click(field)
        w.type(TERM)
        for exact, kind, place in combos:
            wanted = [CASES[exact], TYPES[kind], PLACES[place]]
            changes = [t for t, was in zip(wanted, chosen) if t != was]
            if changes:
                w.click(options)
                for text in changes:
                    w.click(xvfb.find_view(w.tree, text=text, timeout=60))
                w.click(options)
                chosen = wanted
            name = "/".join(wanted)
            expected = scan(cells, TERM, exact == 1, kind, place)
            # A new search: the last letter typed again (the field keeps
            # the keys when the options panel goes).
            if changes:
                w.click(field)
            start = w.selection()
            w.xdo("key", "--window", w.window, "BackSpace", "type", "--delay", "60", TERM[-1])
            time.sleep(0.8)
            xvfb.wait_still(display, timeout=120)
            if not expected:
                got = w.selection()
                if got != start:
                    fail("%s: nothing matches, yet %s is selected (was %s)" % (name, got, start))
                continue
            # A loaded machine may run the search late: wait for the first
            # match itself, not for any change.
            deadline = time.time() + 30
            while w.selection() != expected[0] and time.time() < deadline:
                time.sleep(0.1)
            got = [w.selection()]
            for _ in range(len(expected)):
                w.xdo("key", "--window", w.window, "Return")
                got.append(w.selection_after(got[-1], 10 if len(expected) > 1 else 1.0))
                walked += 1
            if got != expected + expected[:1]:
                fail("%s: Next walked %s, the scan gives %s" % (name, got, expected))
        print("ok: %d option combinations walked in row order (%d steps)" % (len(combos), walked))

        # 2. Replace and Replace All, then Control+S.
        def choose(*texts):
            w.click(options)
            for text in texts:
                w.click(xvfb.find_view(w.tree, text=text, timeout=60))
            w.click(options)

        def retype(term, first):
            w.click(field)
            for _ in range(12):
                w.xdo("key", "--window", w.window, "BackSpace")
            w.type(term)
            time.sleep(1.0)
            xvfb.wait_still(display, timeout=120)
            # Replace acts on the search's match: on a loaded machine the
            # search may run late.
            deadline = time.time() + 30
            while w.selection() != first and time.time() < deadline:
                time.sleep(0.1)
            if w.selection() != first:
                fail("searching %r selected %s, not its first match %s" % (term, w.selection(), first))

        def replacement(term, text):
            tabs = [v for v in w.views() if v["type"] == "UIButton" and v["y"] + v["h"] <= bar["y"] + 2
                    and v["y"] >= bar["y"] - 40]
            if not tabs:
                fail("no replace tab over the bar")
            w.click(centre(tabs[-1]))
            replace_fields = [v for v in w.views() if v["type"] == "UITextField" and v.get("text") != term]
            if not replace_fields:
                fail("the replace row shows no field")
            w.click(centre(replace_fields[-1]))
            w.type(text)

        choose("Case sensitive", "Contains", "Value only")
        retype("ROUND", scan(cells, "ROUND", True, 0, 1)[0])
        replacement("ROUND", "ROUNDUP")
        texts = {(k.row - 1, k.column - 1): str(k.value) for row in before.iter_rows() for k in row
                 if k.value is not None}
        labels = [(r, c) for (r, c), v in sorted(texts.items()) if "ROUND" in v and not v.startswith("=")]
        w.click(xvfb.find_view(w.tree, text="Replace", timeout=60))
        w.click(xvfb.find_view(w.tree, text="Replace All", timeout=60))
        # Replace changed the first; Replace All's pass meets it again.
        message = "Replaced %d items" % len(labels)
        try:
            xvfb.find_view(w.tree, text=message, timeout=60)
        except RuntimeError as error:
            fail("Replace All under Value only: %s" % error)
        w.click(xvfb.find_view(w.tree, text="OK", timeout=60))
        # The tap on the alert ended the bar: Control+F again.
        w.bar(shown=False)
        w.key("ctrl+f")
        bar = w.bar()
        options = centre(w.inside(bar, "UIButton")[0])
        field = centre(w.inside(bar, "UITextField")[0])
        choose("Case sensitive", "Begins With", "Formula only")
        retype("=ROUND(", scan(cells, "=ROUND(", True, 1, 2)[0])
        replacement("=ROUND(", "=ROUNDUP(")
        starts = [(r, c) for (r, c), v in sorted(texts.items()) if v.startswith("=ROUND(")]
        w.click(xvfb.find_view(w.tree, text="Replace All", timeout=60))
        message = "Replaced %d items" % len(starts)
        try:
            xvfb.find_view(w.tree, text=message, timeout=60)
        except RuntimeError as error:
            fail("Replace All under Begins With, Formula only: %s" % error)
        w.click(xvfb.find_view(w.tree, text="OK", timeout=60))
        w.save()
    finally:
        errors = w.end() if w else ""
        server.terminate()
        server.wait(timeout=20)
    after = openpyxl.load_workbook(out)[SHEET]
    saved = {(k.row - 1, k.column - 1): str(k.value) for row in after.iter_rows() for k in row if k.value is not None}
    for place, old in texts.items():
        if place in labels:
            want = old.replace("ROUND", "ROUNDUP")
            if place == labels[0]:
                want = want.replace("ROUND", "ROUNDUP")
        elif place in starts:
            want = "=ROUNDUP(" + old[len("=ROUND("):]
        else:
            want = old
        if saved.get(place) != want:
            fail("%s%d reads %r, not %r (%s)" % (letters(place[1]), place[0] + 1, saved.get(place), want,
                                                  errors[-400:]))
    print("ok: %d labels and %d formulas replaced in their matched part only; the other %d cells as they were"
          % (len(labels), len(starts), len(texts) - len(labels) - len(starts)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
