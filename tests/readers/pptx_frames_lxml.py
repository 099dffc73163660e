# kelmo-check
"""The text slide frames lay out (kelmo dump F frames) against lxml.

For every PPTX row of MANIFEST.tsv (an encrypted one decrypted by
msoffcrypto-tool for lxml, opened by kelmo with its password), each slide
that holds a table or a shape with text: the shapes with text, in the order
of p:spTree depth-first (groups in place), read by lxml as
pptx_text_lxml.py reads them (each paragraph its a:r texts, a:fld texts and
a:br as a new line) must equal the text frames' paragraphs as their text
views lay them out, line by line joined; each a:tbl must be a table frame
with the same row count and, per row, the same cells holding the same text.
A file marked fuzzed may fail with one line and status 1.
"""

import kelmo_check as kc
kc.need_modules('lxml', 'msoffcrypto')
import datetime
import io
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(__file__))
import pptx_text_lxml  # noqa: E402
import slide_frames  # noqa: E402


def expected_shapes(slide):
    """lxml's shapes with text: ("text", paragraphs) or ("table", rows)."""
    out = []
    for shape in slide["shapes"]:
        if "table" in shape:
            out.append(("table", [[kc.plain_escaped(c) for c in row] for row in shape["table"]]))
        elif any(p for p in shape["paragraphs"]):
            out.append(("text", [kc.plain_escaped(p) for p in shape["paragraphs"]]))
    return out


def our_shapes(frames):
    out = []
    for frame in frames:
        if frame["kind"] == "table":
            out.append(("table", [[slide_frames.cell_text(c) for c in row] for row in frame["rows"]]))
        elif any(p for p in frame["paragraphs"]):
            out.append(("text", frame["paragraphs"]))
    return out


def main():
    import msoffcrypto

    kelmo, corpus = kc.kelmo(), kc.corpus()
    rows = [r for r in kc.rows(corpus) if r["format"] == "pptx"]
    work = tempfile.mkdtemp(prefix="pptx-frames-")
    jobs = []
    for row in rows:
        extra = []
        if row["encrypted"] == "yes":
            extra = ["--password-file", kc.password_file(work, row["password"])]
        jobs.append(["dump"] + extra + [kc.file_path(corpus, row), "frames"])
    results = kc.batch(kelmo, jobs)
    now = datetime.datetime.now()
    failures, slides, frames_seen, tables_seen = [], 0, 0, 0
    for row, result in zip(rows, results):
        path = kc.file_path(corpus, row)
        fuzzed = "fuzzed" in row["notes"]
        try:
            with open(path, "rb") as f:
                data = f.read()
            if row["encrypted"] == "yes":
                office = msoffcrypto.OfficeFile(io.BytesIO(data))
                office.load_key(password=row["password"])
                out = io.BytesIO()
                office.decrypt(out)
                data = out.getvalue()
            expected = pptx_text_lxml.reading(data, now)
        except Exception as error:  # noqa: BLE001 - the lxml side cannot read it
            if not fuzzed:
                failures.append("%s: lxml cannot read it: %s" % (row["path"], error))
            continue
        if result.returncode != 0:
            lines = result.stderr.decode(errors="replace").strip().splitlines()
            if fuzzed and result.returncode == 1 and len(lines) == 1:
                continue
            failures.append("%s: status %d: %s" % (row["path"], result.returncode, " | ".join(lines)))
            continue
        ours = slide_frames.frames(result.stdout.decode("utf-8"))
        if len(ours) != len(expected["slides"]):
            failures.append("%s: %d slides, lxml %d" % (row["path"], len(ours), len(expected["slides"])))
            continue
        for number, (frames, slide) in enumerate(zip(ours, expected["slides"]), 1):
            want = expected_shapes(slide)
            if not want:
                continue
            slides += 1
            got = our_shapes(frames)
            frames_seen += sum(1 for k, _ in got if k == "text")
            tables_seen += sum(1 for k, _ in got if k == "table")
            if got != want:
                for k, (a, b) in enumerate(zip(got, want)):
                    if a != b:
                        failures.append("%s: slide %d shape %d:\n  frames %r\n  lxml   %r"
                                        % (row["path"], number, k, a, b))
                        break
                else:
                    failures.append("%s: slide %d: %d frames with text, lxml %d shapes"
                                    % (row["path"], number, len(got), len(want)))
    print("%d slides, %d text frames, %d table frames" % (slides, frames_seen, tables_seen))
    for failure in failures:
        print("FAIL " + failure[:1500])
    kc.compared(slides, "slides", len(failures))
    return 0


if __name__ == "__main__":
    sys.exit(main())
