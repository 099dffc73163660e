"""Printing to a real print server: a private cupsd with a cups-pdf queue.

A cupsd of our own (a temporary ServerRoot, RequestRoot and log folder,
listening on a Unix socket inside it, run in the foreground and stopped by
its process id) with the queue KelmoPDF (cups-pdf, its no-options PPD);
CUPS_SERVER names the socket. Then:
  - ten corpus DOCX files (Letter and A4 among them) through
    `kelmo print FILE --printer KelmoPDF`: the job is listed by
    `lpstat -W completed -o`, ipptool's Get-Job-Attributes reads its
    job-name, copies, media and sides, and cups-pdf's PDF (made by
    Ghostscript from our job) has the pages and page size of
    `kelmo convert FILE OUT.pdf`, the same pdftotext text page by page, and
    `pdftoppm -r 50` images within the page drawing checks' ink rule of our
    own PDF's (ink is grey below 128; the lesser of precision and recall,
    a mark within 2 px on the other side, at 0.97), both PDFs passing
    qpdf --check. The text is compared
    with `lp` of kelmo convert's PDF through the same queue (the peer),
    and with kelmo convert's own as the letters and digits the queue's
    PostScript step keeps;
  - the same ten files through the print panel over the document
    editor's page view, headless (AppPrintingTests'
    EditorPrintTest.RealServerThroughThePanel: Control + P, a tap on the
    queue and on Print): the same checks of each job and its PDF;
  - `--copies 2 --pages 2-3`: CUPS reports copies 2 and 4 impressions, and
    cups-pdf's PDF has the two pages;
  - a stopped queue (cupsdisable): status 1 with the server's reason;
  - no server (CUPS_SERVER naming a missing socket): `--list` lists only
    "Save as PDF", a print fails with status 1;
  - under Xvfb, Control + P in `kelmo view FILE` and a click on the
    panel's Print (xdotool): a completed job whose cups-pdf PDF has kelmo
    convert's pages and page size;
  - the headless print panel (UITests' PrintTest.RealServerJobs): a tap on
    the queue and on Print gives a completed job, a stopped queue fails it,
    Cancel during 300 pages leaves the server's job canceled.

  - a corpus deck through the presentation screen's print panel,
    headless (PresentationEditorTests' SlidePrinting.RealServerThroughThePanel):
    the same checks of its job against `kelmo convert DECK OUT.pdf --handout 2`;
  - two corpus workbooks (seven sheets of Letter pages, six landscape,
    a footer naming the file; four A4 pages numbered in the footer)
    through the sheet editor's print panel, headless (SheetEditorTests'
    SheetEditorPrint.RealServerThroughThePanel): the same checks of each
    job against `kelmo convert BOOK OUT.pdf`;

Usage: print_cups.py KELMO UITESTS APPTESTS SHEETTESTS CORPUS WORKDIR
"""

import os
import re
import shutil
import subprocess
import sys
import time

import numpy as np
from PIL import Image

RULE = 0.97
QUEUE = "KelmoPDF"
# kelmo convert's PDF → the text, page by page, of lp's job of it.
PEER_TEXTS = {}
PPD = "/usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd"


def run(cmd, env=None, timeout=300):
    return subprocess.run(cmd, capture_output=True, text=True, env=env, timeout=timeout)


def start_server(root):
    for sub in ("conf", "spool", "tmp", "state", "cache", "log"):
        os.makedirs(os.path.join(root, sub), exist_ok=True)
        os.chmod(os.path.join(root, sub), 0o755)
    os.chmod(root, 0o755)
    os.chmod(os.path.join(root, "tmp"), 0o1777)
    socket = os.path.join(root, "cups.sock")
    with open(os.path.join(root, "cups-files.conf"), "w") as f:
        f.write(f"""ServerRoot {root}/conf
RequestRoot {root}/spool
TempDir {root}/tmp
StateDir {root}/state
CacheDir {root}/cache
AccessLog {root}/log/access_log
ErrorLog {root}/log/error_log
PageLog {root}/log/page_log
SystemGroup root
Sandboxing Relaxed
""")
    with open(os.path.join(root, "cupsd.conf"), "w") as f:
        f.write(f"""Listen {socket}
LogLevel info
WebInterface No
Browsing Off
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
""")
    server = subprocess.Popen(["cupsd", "-f", "-c", os.path.join(root, "cupsd.conf"),
                               "-s", os.path.join(root, "cups-files.conf")],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    env = dict(os.environ, CUPS_SERVER=socket)
    for _ in range(100):
        if os.path.exists(socket) and run(["lpstat", "-r"], env).returncode == 0:
            break
        time.sleep(0.1)
    # The queue's PostScript step through poppler's pdftops: through
    # Ghostscript's (the default) the text of some TrueType subsets came
    # out as shapes only, for `lp` of kelmo convert's own PDF as much as
    # for our jobs (measured), so no text was left to compare.
    added = run(["lpadmin", "-p", QUEUE, "-E", "-v", "cups-pdf:/", "-P", PPD,
                 "-o", "pdftops-renderer-default=pdftops"], env)
    if added.returncode != 0:
        server.kill()
        raise SystemExit("FAIL: lpadmin: " + added.stderr.strip())
    run(["lpadmin", "-d", QUEUE], env)
    return server, socket, env


def job_attributes(socket, job_id, workdir):
    test = os.path.join(workdir, "get-job.test")
    with open(test, "w") as f:
        f.write("""{
  NAME "Get-Job-Attributes"
  OPERATION Get-Job-Attributes
  GROUP operation-attributes-tag
  ATTR charset attributes-charset utf-8
  ATTR naturalLanguage attributes-natural-language en
  ATTR uri printer-uri $uri
  ATTR integer job-id $job_id
  ATTR name requesting-user-name $user
  ATTR keyword requested-attributes all
  STATUS successful-ok
}
""")
    uri = "ipp://" + socket.replace("/", "%2F") + "/printers/" + QUEUE
    out = run(["ipptool", "-tv", "-d", f"job_id={job_id}", uri, test]).stdout
    attributes = {}
    for line in out.splitlines():
        m = re.match(r"\s+([a-z-]+) \([^)]*\) = (.*)$", line)
        if m:
            attributes.setdefault(m.group(1), m.group(2).strip())
    return attributes


def wait_done(socket, job_id, workdir, seconds=120):
    until = time.time() + seconds
    while time.time() < until:
        state = job_attributes(socket, job_id, workdir).get("job-state")
        if state in ("completed", "canceled", "aborted"):
            return state
        time.sleep(0.3)
    return "timeout"


def pdf_info(path):
    out = run(["pdfinfo", path]).stdout
    pages = int(re.search(r"Pages:\s+(\d+)", out).group(1))
    size = re.search(r"Page size:\s+([\d.]+) x ([\d.]+)", out)
    return pages, (float(size.group(1)), float(size.group(2)))


def page_text(path, page):
    out = run(["pdftotext", "-f", str(page), "-l", str(page), "-layout", path, "-"]).stdout
    return " ".join(out.split())


def ascii_words(text):
    return re.sub(r"[^A-Za-z0-9]+", "", text)


def page_image(path, page, stem):
    run(["pdftoppm", "-r", "50", "-gray", "-f", str(page), "-l", str(page), "-singlefile", path, stem])
    return np.asarray(Image.open(stem + ".pgm"), dtype=np.uint8)


def near(mask, radius=2):
    out = mask.copy()
    for dy in range(-radius, radius + 1):
        for dx in range(-radius, radius + 1):
            out |= np.roll(np.roll(mask, dy, 0), dx, 1)
    return out


def ink_score(a, b):
    h, w = min(a.shape[0], b.shape[0]), min(a.shape[1], b.shape[1])
    a, b = a[:h, :w], b[:h, :w]
    ink_a, ink_b = a < 128, b < 128
    if not ink_a.any() and not ink_b.any():
        return 1.0
    mark_a, mark_b = near(a < 224), near(b < 224)
    precision = (ink_a & mark_b).sum() / max(ink_a.sum(), 1)
    recall = (ink_b & mark_a).sum() / max(ink_b.sum(), 1)
    return min(precision, recall)


def cups_pdf_output(job_name, before, seconds=60):
    """cups-pdf's file of the job: new in ~/PDF, named after the job."""
    folder = os.path.expanduser("~/PDF")
    until = time.time() + seconds
    while time.time() < until:
        if os.path.isdir(folder):
            for name in sorted(os.listdir(folder)):
                path = os.path.join(folder, name)
                if name.startswith(job_name) and name not in before and os.path.getsize(path) > 0:
                    time.sleep(0.2)
                    return path
        time.sleep(0.2)
    return None


def listing():
    folder = os.path.expanduser("~/PDF")
    return set(os.listdir(folder)) if os.path.isdir(folder) else set()


def pick_documents(kelmo, corpus, workdir, count=10):
    """The first corpus DOCX files kelmo converts, at least one of them
    Letter and one A4."""
    letters, a4s = [], []
    with open(os.path.join(corpus, "MANIFEST.tsv")) as f:
        rows = [line.rstrip("\n").split("\t") for line in f][1:]
    for row in rows:
        if len(row) < 4 or row[1] != "docx" or row[3] != "no":
            continue
        if len(letters) + len(a4s) >= count and letters and a4s:
            break
        source = os.path.join(corpus, row[0])
        ref = os.path.join(workdir, f"ref{len(letters) + len(a4s)}.pdf")
        if run([kelmo, "convert", source, ref], timeout=120).returncode != 0:
            continue
        pages, size = pdf_info(ref)
        if abs(size[0] - 612) < 1 and abs(size[1] - 792) < 1:
            letters.append((source, ref, pages, size))
        elif abs(size[0] - 595.3) < 1 and abs(size[1] - 841.9) < 1:
            a4s.append((source, ref, pages, size))
    chosen = letters[:1] + a4s[:1]
    rest = letters[1:] + a4s[1:]
    chosen += rest[:count - len(chosen)]
    return chosen, sum(1 for d in chosen if d in letters), sum(1 for d in chosen if d in a4s)


def check_output(line, out, ref, pages, size, env, socket, workdir, stem, failures, peer_options=()):
    """cups-pdf's PDF of a job against kelmo convert's PDF of its file:
    pages and page size, the text page by page (against lp's job of
    kelmo convert's PDF through the same queue, with peer_options, and
    against kelmo convert's own where the queue kept it), the ink of each
    page at 50 dpi, and qpdf --check of both PDFs."""
    # qpdf --check: 0 clean, 3 warnings only.
    for path in (out, ref):
        if shutil.which("qpdf") and run(["qpdf", "--check", path]).returncode not in (0, 3):
            failures.append(f"{line}: qpdf --check fails on {os.path.basename(path)}")
    got_pages, got_size = pdf_info(out)
    if got_pages != pages or abs(got_size[0] - size[0]) > 1.5 or abs(got_size[1] - size[1]) > 1.5:
        failures.append(f"{line}: {got_pages} pages of {got_size}, convert: {pages} of {size}")
        return False
    # The peer: kelmo convert's PDF sent with lp through the same queue,
    # once a file (its pages' text kept for the file's next job).
    if ref not in PEER_TEXTS:
        peer_name = f"{stem}-peer.pdf"
        peer_copy = os.path.join(workdir, peer_name)
        shutil.copyfile(ref, peer_copy)
        before_peer = listing()
        sent = re.search(QUEUE + r"-(\d+)", run(["lp", "-d", QUEUE, "-t", peer_name] + list(peer_options)
                                                  + [peer_copy], env).stdout)
        peer = cups_pdf_output(peer_name, before_peer) if sent and wait_done(socket, sent.group(1), workdir) \
            == "completed" else None
        PEER_TEXTS[ref] = [page_text(peer, page) if peer else None for page in range(1, pages + 1)]
        if peer:
            os.remove(peer)
    worst = 1.0
    kept = 0
    for page in range(1, pages + 1):
        text = page_text(out, page)
        peer_text = PEER_TEXTS[ref][page - 1]
        if text != peer_text:
            failures.append(f"{line}: page {page}'s text differs from lp's job of kelmo convert's PDF")
        # The server's PostScript step keeps no character outside
        # its simple encodings (ą, ś...) and drops some pages' text
        # whole, for lp's job as for ours: against kelmo convert's
        # own PDF the letters and digits, where the peer kept them.
        ours, theirs, own = ascii_words(text), ascii_words(peer_text or ""), ascii_words(page_text(ref, page))
        if theirs == own:
            kept += 1
            if ours != own:
                failures.append(f"{line}: page {page}'s text differs from kelmo convert's")
        score = ink_score(page_image(out, page, os.path.join(workdir, "a")),
                          page_image(ref, page, os.path.join(workdir, "b")))
        worst = min(worst, score)
        if score < RULE:
            failures.append(f"{line}: page {page} ink {score:.3f} < {RULE}")
    print(f"{line}: {pages} pages {size[0]:.1f}x{size[1]:.1f}, "
          f"worst ink {worst:.3f}, text as kelmo convert's on the {kept} pages the queue kept it")
    return True


def find_job(socket, job_name, workdir):
    """The id of the server's job named job_name, or None."""
    for candidate in range(1, 500):
        attributes = job_attributes(socket, candidate, workdir)
        if not attributes.get("job-name"):
            return None
        if attributes["job-name"] == job_name:
            return candidate
    return None


def check_view(kelmo, env, socket, workdir, tag, document, failures):
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import xvfb
    source, ref, pages, size = document
    job_name = f"{tag}-view.docx"
    copy = os.path.join(workdir, job_name)
    shutil.copyfile(source, copy)
    server, display = xvfb.start_xvfb("1024x1100x24")
    view = None
    try:
        view_env = dict(env, DISPLAY=display)
        before = listing()
        view = subprocess.Popen([kelmo, "view", copy], env=view_env, stderr=subprocess.PIPE, text=True)
        window = run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelmo"], view_env,
                     timeout=60).stdout.split()[0]
        time.sleep(1.0)
        run(["xdotool", "key", "--window", window, "ctrl+p"], view_env)
        time.sleep(1.5)
        # The panel's Print button: the window's top right.
        run(["xdotool", "mousemove", "--window", window, "852", "22", "click", "1"], view_env)
        job_id, state = None, None
        until = time.time() + 120
        while time.time() < until and state not in ("completed", "canceled", "aborted"):
            time.sleep(0.5)
            for candidate in range(1, 200):
                attributes = job_attributes(socket, candidate, workdir)
                if not attributes.get("job-name"):
                    break
                if attributes["job-name"] == job_name:
                    job_id, state = candidate, attributes.get("job-state")
        out = cups_pdf_output(job_name, before) if state == "completed" else None
        got = pdf_info(out) if out else None
        print(f"kelmo view under Xvfb: job {job_id} {state}, cups-pdf {got}, convert {pages} pages of {size}")
        if not got or got[0] != pages or abs(got[1][0] - size[0]) > 1.5 or abs(got[1][1] - size[1]) > 1.5:
            failures.append(f"kelmo view's print: job {job_id} {state}, {got} against {pages} pages of {size}")
        elif any(ascii_words(page_text(out, p)) != ascii_words(page_text(ref, p)) for p in range(1, pages + 1)
                 if page_text(out, p)):
            failures.append("kelmo view's print: a page's text differs from kelmo convert's")
        if out:
            os.remove(out)
    finally:
        if view:
            view.terminate()
            try:
                view.wait(10)
            except subprocess.TimeoutExpired:
                view.kill()
        server.kill()


def main():
    kelmo, uitests, apptests, sheettests, corpus, workdir = sys.argv[1:7]
    failures = []
    server, socket, env = start_server(os.path.join(workdir, "cups"))
    tag = f"kp{os.getpid()}"
    try:
        documents, letters, a4s = pick_documents(kelmo, corpus, workdir)
        print(f"{len(documents)} documents: {letters} Letter, {a4s} A4")
        if len(documents) < 10 or not letters or not a4s:
            failures.append("could not find ten printable corpus DOCX files with Letter and A4 among them")
        for index, (source, ref, pages, size) in enumerate(documents):
            job_name = f"{tag}-{index}.docx"
            copy = os.path.join(workdir, job_name)
            shutil.copyfile(source, copy)
            before = listing()
            printed = run([kelmo, "print", copy, "--printer", QUEUE], env)
            m = re.search(r"sent to " + QUEUE + r"-(\d+)", printed.stderr)
            if printed.returncode != 0 or not m:
                failures.append(f"{source}: kelmo print: {printed.returncode} {printed.stderr.strip()}")
                continue
            job_id = m.group(1)
            state = wait_done(socket, job_id, workdir)
            completed = run(["lpstat", "-W", "completed", "-o", QUEUE], env).stdout
            attributes = job_attributes(socket, job_id, workdir)
            out = cups_pdf_output(job_name, before)
            line = f"{os.path.basename(source)}: kelmo print, job {job_id} {state}, media {attributes.get('media')}"
            if state != "completed" or f"{QUEUE}-{job_id} " not in completed:
                failures.append(line + " (not listed as completed)")
            expected_media = "na_letter_8.5x11in" if abs(size[0] - 612) < 1 else "iso_a4_210x297mm"
            for key, want in (("job-name", job_name), ("copies", "1"), ("media", expected_media),
                              ("sides", "one-sided")):
                if attributes.get(key) != want:
                    failures.append(f"{line}: {key} {attributes.get(key)!r}, not {want!r}")
            if not out:
                failures.append(line + ": no cups-pdf output")
                continue
            if not check_output(line, out, ref, pages, size, env, socket, workdir, f"{tag}-{index}", failures):
                continue
            os.remove(out)

        # The same files through the panel over the editor's page view,
        # headless (AppPrintingTests' EditorPrintTest.RealServerThroughThePanel):
        # a tap on the queue and on Print for each.
        if os.access(apptests, os.X_OK):
            titles = []
            with open(os.path.join(workdir, "panel-docs.tsv"), "w") as f:
                for index, document in enumerate(documents):
                    titles.append(f"{tag}-p{index}.docx")
                    f.write(f"{document[0]}\t{titles[-1]}\n")
            before = listing()
            panel_env = dict(env, KELMO_PRINT_TEST_PRINTER=QUEUE,
                             KELMO_PRINT_TEST_DOCS=os.path.join(workdir, "panel-docs.tsv"))
            panel = run([apptests, "--gtest_filter=EditorPrintTest.RealServerThroughThePanel"], panel_env,
                        timeout=600)
            if panel.returncode != 0 or "[  PASSED  ] 1 test" not in panel.stdout:
                failures.append("the editor's panel jobs failed:\n" + panel.stdout[-3000:])
            for title, (source, ref, pages, size) in zip(titles, documents):
                job_id = find_job(socket, title, workdir)
                state = wait_done(socket, job_id, workdir) if job_id else "missing"
                completed = run(["lpstat", "-W", "completed", "-o", QUEUE], env).stdout
                attributes = job_attributes(socket, job_id, workdir) if job_id else {}
                line = f"{os.path.basename(source)}: the panel, job {job_id} {state}, media {attributes.get('media')}"
                if state != "completed" or f"{QUEUE}-{job_id} " not in completed:
                    failures.append(line + " (not listed as completed)")
                    continue
                # The panel sends the queue's own name of the paper: this
                # queue lists its papers without margins as "_borderless".
                expected_media = "na_letter_8.5x11in" if abs(size[0] - 612) < 1 else "iso_a4_210x297mm"
                for key, want in (("job-name", (title,)), ("copies", ("1",)),
                                  ("media", (expected_media, expected_media + "_borderless")),
                                  ("sides", ("one-sided",))):
                    if attributes.get(key) not in want:
                        failures.append(f"{line}: {key} {attributes.get(key)!r}, not {' or '.join(want)!r}")
                out = cups_pdf_output(title, before)
                if not out:
                    failures.append(line + ": no cups-pdf output")
                    continue
                check_output(line, out, ref, pages, size, env, socket, workdir, title, failures)
                os.remove(out)
        else:
            failures.append(f"{apptests} is not built")

        # Workbooks through the sheet editor's panel: kelmo convert's pages,
        # paper and text.
        if os.access(sheettests, os.X_OK):
            books = []
            with open(os.path.join(workdir, "panel-sheets.tsv"), "w") as f:
                for index, name in enumerate(("45544.xlsx", "45540_form_Footer.xlsx")):
                    source = os.path.join(corpus, "poi/spreadsheet", name)
                    ref = os.path.join(workdir, f"sheet{index}.pdf")
                    if run([kelmo, "convert", source, ref], timeout=120).returncode != 0:
                        failures.append(f"{name}: kelmo convert failed")
                        continue
                    pages, size = pdf_info(ref)
                    books.append((f"{tag}-s{index}", source, ref, pages, size))
                    f.write(f"{source}\t{books[-1][0]}\n")
            before = listing()
            panel = run([sheettests, "--gtest_filter=SheetEditorPrint.RealServerThroughThePanel"],
                        dict(env, KELMO_PRINT_TEST_PRINTER=QUEUE,
                             KELMO_PRINT_TEST_SHEETS=os.path.join(workdir, "panel-sheets.tsv")), timeout=600)
            if panel.returncode != 0 or "[  PASSED  ] 1 test" not in panel.stdout:
                failures.append("the sheet editor's panel jobs failed:\n" + panel.stdout[-3000:])
            for title, source, ref, pages, size in books:
                job_id = find_job(socket, title, workdir)
                state = wait_done(socket, job_id, workdir) if job_id else "missing"
                line = f"{os.path.basename(source)}: the sheet editor's panel, job {job_id} {state}"
                if state != "completed":
                    failures.append(line)
                    continue
                out = cups_pdf_output(title, before)
                if not out:
                    failures.append(line + ": no cups-pdf output")
                    continue
                # The queue puts every page on the job's paper, a landscape
                # one turned: the peer is sent on the same paper (sent
                # without, the queue's own A4 shrinks and reflows them).
                media = job_attributes(socket, job_id, workdir).get("media") or ""
                check_output(line, out, ref, pages, size, env, socket, workdir, title, failures,
                             ("-o", "media=" + media))
                os.remove(out)
        else:
            failures.append(f"{sheettests} is not built")

        # A presentation through the presentation screen's panel, headless
        # (PresentationEditorTests' SlidePrinting.RealServerThroughThePanel):
        # the pages of kelmo convert DECK OUT.pdf --handout 2.
        slidetests = os.path.join(os.path.dirname(sheettests), "PresentationEditorTests")
        if os.access(slidetests, os.X_OK):
            decks = []
            with open(os.path.join(workdir, "panel-slides.tsv"), "w") as f:
                for index, name in enumerate(("layouts.pptx",)):
                    source = os.path.join(corpus, "poi/slideshow", name)
                    ref = os.path.join(workdir, f"slides{index}.pdf")
                    if run([kelmo, "convert", source, ref, "--handout", "2"], timeout=120).returncode != 0:
                        failures.append(f"{name}: kelmo convert --handout 2 failed")
                        continue
                    pages, size = pdf_info(ref)
                    decks.append((f"{tag}-d{index}", source, ref, pages, size))
                    f.write(f"{source}\t{decks[-1][0]}\n")
            before = listing()
            panel = run([slidetests, "--gtest_filter=SlidePrinting.RealServerThroughThePanel"],
                        dict(env, KELMO_PRINT_TEST_PRINTER=QUEUE,
                             KELMO_PRINT_TEST_SLIDES=os.path.join(workdir, "panel-slides.tsv")), timeout=600)
            if panel.returncode != 0 or "[  PASSED  ] 1 test" not in panel.stdout:
                failures.append("the presentation screen's panel jobs failed:\n" + panel.stdout[-3000:])
            for title, source, ref, pages, size in decks:
                job_id = find_job(socket, title, workdir)
                state = wait_done(socket, job_id, workdir) if job_id else "missing"
                line = f"{os.path.basename(source)}: the presentation screen's panel, job {job_id} {state}"
                if state != "completed":
                    failures.append(line)
                    continue
                out = cups_pdf_output(title, before)
                if not out:
                    failures.append(line + ": no cups-pdf output")
                    continue
                media = job_attributes(socket, job_id, workdir).get("media") or ""
                check_output(line, out, ref, pages, size, env, socket, workdir, title, failures,
                             ("-o", "media=" + media))
                os.remove(out)
        else:
            failures.append(f"{slidetests} is not built")

        # Copies and a page range.
        multi = next((d for d in documents if d[2] >= 3), None)
        if multi:
            job_name = f"{tag}-range.docx"
            copy = os.path.join(workdir, job_name)
            shutil.copyfile(multi[0], copy)
            before = listing()
            printed = run([kelmo, "print", copy, "--printer", QUEUE, "--copies", "2", "--pages", "2-3"], env)
            m = re.search(r"sent to " + QUEUE + r"-(\d+)", printed.stderr)
            if printed.returncode != 0 or not m:
                failures.append(f"--copies 2 --pages 2-3: {printed.returncode} {printed.stderr.strip()}")
            else:
                state = wait_done(socket, m.group(1), workdir)
                attributes = job_attributes(socket, m.group(1), workdir)
                out = cups_pdf_output(job_name, before)
                out_pages = pdf_info(out)[0] if out else -1
                print(f"--copies 2 --pages 2-3: {state}, copies {attributes.get('copies')}, impressions "
                      f"{attributes.get('job-impressions-completed')}, cups-pdf pages {out_pages}")
                if attributes.get("copies") != "2" or attributes.get("job-impressions-completed") != "4" \
                        or out_pages != 2:
                    failures.append(f"--copies 2 --pages 2-3: {attributes}")
                if out:
                    os.remove(out)
        else:
            failures.append("no document of three pages for --pages 2-3")

        # A hostile file name as the job's name, copies held to 1..99, -o.
        evil = os.path.join(workdir, f"{tag}-evil\x01\x1b[2Jname.docx")
        shutil.copyfile(documents[0][0], evil)
        printed = run([kelmo, "print", evil, "--printer", QUEUE, "--copies", "10000"], env)
        m = re.search(r"sent to " + QUEUE + r"-(\d+)", printed.stderr)
        if not m or "outside 1 to 99; printing 99" not in printed.stderr:
            failures.append(f"--copies 10000: {printed.returncode} {printed.stderr.strip()}")
        else:
            wait_done(socket, m.group(1), workdir)
            attributes = job_attributes(socket, m.group(1), workdir)
            print(f"hostile name: job-name {attributes.get('job-name')!r}, copies {attributes.get('copies')}")
            # ipptool shows a backslash of its own before the "[".
            name = attributes.get("job-name") or ""
            if any(ord(c) < 32 for c in name) or name.replace("\\", "") != f"{tag}-evil[2Jname.docx" \
                    or attributes.get("copies") != "99":
                failures.append(f"hostile name: {attributes.get('job-name')!r} copies {attributes.get('copies')}")
        out_pdf = os.path.join(workdir, "out.pdf")
        written = run([kelmo, "print", documents[-1][0], "-o", out_pdf, "--copies", "0"], env)
        if written.returncode != 0 or not os.path.exists(out_pdf) or pdf_info(out_pdf)[0] != documents[-1][2] \
                or "printing 1" not in written.stderr:
            failures.append(f"-o OUT.pdf: {written.returncode} {written.stderr.strip()}")
        elif run(["qpdf", "--check", out_pdf]).returncode not in (0, 3) if shutil.which("qpdf") else False:
            failures.append("-o OUT.pdf: qpdf --check fails")

        # A page range past the document: nothing sent, status 1.
        past = run([kelmo, "print", documents[0][0], "-o", os.path.join(workdir, "past.pdf"), "--pages", "900-901"],
                   env)
        if past.returncode != 1 or "no page to print" not in past.stderr \
                or os.path.exists(os.path.join(workdir, "past.pdf")):
            failures.append(f"--pages 900-901: {past.returncode} {past.stderr.strip()}")

        # A stopped queue.
        run(["cupsdisable", "-r", "out of toner", QUEUE], env)
        stopped = run([kelmo, "print", os.path.join(workdir, f"{tag}-0.docx"), "--printer", QUEUE], env)
        run(["cupsenable", QUEUE], env)
        print(f"stopped queue: {stopped.returncode} {stopped.stderr.strip()}")
        if stopped.returncode != 1 or "stopped" not in stopped.stderr:
            failures.append(f"a stopped queue gave {stopped.returncode}: {stopped.stderr.strip()}")

        # No server.
        missing = dict(os.environ, CUPS_SERVER=os.path.join(workdir, "missing.sock"))
        listed = run([kelmo, "print", "--list"], missing)
        if listed.stdout.strip().splitlines() != ["Save as PDF\t(-o OUT.pdf)"]:
            failures.append(f"--list without a server: {listed.stdout!r}")
        none = run([kelmo, "print", os.path.join(workdir, f"{tag}-0.docx")], missing)
        if none.returncode != 1 or "no print server" not in none.stderr:
            failures.append(f"print without a server gave {none.returncode}: {none.stderr.strip()}")
        listed = run([kelmo, "print", "--list"], env)
        if not listed.stdout.startswith(QUEUE + "\tIdle\tdefault"):
            failures.append(f"--list: {listed.stdout!r}")

        # Under Xvfb: Control + P in kelmo view, a click on Print.
        if shutil.which("Xvfb") and shutil.which("xdotool") and len(documents) > 1:
            longest = max((d for d in documents if d[2] <= 8), key=lambda d: d[2])
            check_view(kelmo, env, socket, workdir, tag, longest, failures)
        else:
            print("kelmo view under Xvfb: not run (Xvfb or xdotool is not installed)")

        # The headless panel.
        if os.access(uitests, os.X_OK):
            panel_env = dict(env, KELMO_PRINT_TEST_PRINTER=QUEUE, KELMO_PRINT_TEST_SERVER=socket,
                             KELMO_PRINT_TEST_TAG=tag)
            panel = run([uitests, "--gtest_filter=PrintTest.RealServerJobs"], panel_env, timeout=600)
            if panel.returncode != 0 or "[  PASSED  ] 1 test" not in panel.stdout:
                failures.append("the panel's check failed:\n" + panel.stdout[-3000:])
            else:
                states = {}
                for job_id in range(1, 100):
                    attributes = job_attributes(socket, job_id, workdir)
                    if not attributes.get("job-name"):
                        break
                    states[attributes["job-name"]] = wait_done(socket, job_id, workdir)
                print(f"panel jobs: {[(k, v) for k, v in states.items() if k.startswith(tag + '-')]}")
                if states.get(tag + "-panel") != "completed":
                    failures.append(f"the panel's job: {states.get(tag + '-panel')}")
                if states.get(tag + "-cancel") != "canceled":
                    failures.append(f"the cancelled job: {states.get(tag + '-cancel')}")
                if (tag + "-stopped") in states:
                    failures.append("a job was made for the stopped queue")
            # Last: the server killed while the panel's job is sent.
            gone = run([uitests, "--gtest_filter=PrintTest.RealServerGoesAwayMidJob"],
                       dict(panel_env, KELMO_PRINT_TEST_SERVER_PID=str(server.pid)), timeout=600)
            print(next((line for line in gone.stdout.splitlines() if "gone mid-job" in line), "no line"))
            if gone.returncode != 0 or "[  PASSED  ] 1 test" not in gone.stdout:
                failures.append("the check of a server gone mid-job failed:\n" + gone.stdout[-3000:])
        else:
            failures.append(f"{uitests} is not built")
    finally:
        server.terminate()
        try:
            server.wait(10)
        except subprocess.TimeoutExpired:
            server.kill()
        folder = os.path.expanduser("~/PDF")
        if os.path.isdir(folder):
            for name in os.listdir(folder):
                if name.startswith(tag):
                    os.remove(os.path.join(folder, name))
    for failure in failures:
        print("FAIL: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
