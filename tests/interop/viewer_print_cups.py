"""viewer_print_cups.py TESTS WORK: see viewer_print_cups.sh.

For each idiom the viewer's print goes to the queue KelmoPDF of a private
cupsd; cups-pdf's PDF of the job has the source's page count (pdfinfo) and,
page by page, the text of `lp`'s job of the same source through the same
queue (the peer: the queue's PostScript step keeps only some characters)
and the source's own letters and digits wherever the peer kept them.
"""
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import print_cups  # noqa: E402

TESTS, WORK = sys.argv[1:3]


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


server, socket, env = print_cups.start_server(os.path.join(WORK, "cups"))
failures = []
try:
    for idiom in ("Pad", "Phone"):
        source_folder = os.path.join(WORK, idiom)
        os.makedirs(source_folder)
        before = print_cups.listing()
        run_env = dict(env, KELMO_PRINT_TEST_PRINTER=print_cups.QUEUE, KELMO_PRINT_TEST_SERVER=socket,
                       KELMO_VIEWER_PRINT_SOURCE=source_folder)
        result = print_cups.run([TESTS, "--gtest_filter=Idioms/GenericFileViewerTest.APrintedPDFThroughARealQueue/"
                                 + idiom], run_env, timeout=600)
        if result.returncode != 0 or "[  PASSED  ] 1 test" not in result.stdout:
            fail("%s: the viewer's print failed:\n%s" % (idiom, result.stdout[-3000:]))
        source = os.path.join(source_folder, idiom.lower() + ".pdf")
        out = print_cups.cups_pdf_output("Manual", before, seconds=120)
        if not out:
            fail("%s: cups-pdf made no PDF of the job" % idiom)
        pages, size = print_cups.pdf_info(source)
        got_pages, got_size = print_cups.pdf_info(out)
        if got_pages != pages or abs(got_size[0] - size[0]) > 1.5 or abs(got_size[1] - size[1]) > 1.5:
            failures.append("%s: %d pages of %s, the source %d of %s" % (idiom, got_pages, got_size, pages, size))
            continue
        # The peer: lp of the source through the same queue.
        peer_copy = os.path.join(WORK, "peer-%s.pdf" % idiom)
        subprocess.run(["cp", source, peer_copy], check=True)
        before_peer = print_cups.listing()
        sent = re.search(print_cups.QUEUE + r"-(\d+)",
                         print_cups.run(["lp", "-d", print_cups.QUEUE, "-t", "peer-" + idiom, peer_copy], env).stdout)
        if not sent or print_cups.wait_done(socket, sent.group(1), WORK) != "completed":
            fail("%s: lp's job of the source did not complete" % idiom)
        peer = print_cups.cups_pdf_output("peer-" + idiom, before_peer, seconds=120)
        if not peer:
            fail("%s: cups-pdf made no PDF of lp's job" % idiom)
        kept = 0
        for page in range(1, pages + 1):
            text, peer_text = print_cups.page_text(out, page), print_cups.page_text(peer, page)
            if text != peer_text:
                failures.append("%s: page %d's text differs from lp's job of the source" % (idiom, page))
            ours, theirs = print_cups.ascii_words(text), print_cups.ascii_words(peer_text)
            own = print_cups.ascii_words(print_cups.page_text(source, page))
            if theirs == own:
                kept += 1
                if ours != own:
                    failures.append("%s: page %d's letters and digits differ from the source's" % (idiom, page))
        if kept == 0:
            failures.append("%s: the queue kept no page's text whole, nothing compared with the source" % idiom)
        print("%s: %d pages of %.1fx%.1f as the source; text as lp's job on every page, as the source's on the %d "
              "pages the queue kept it" % (idiom, pages, size[0], size[1], kept))
        os.remove(out)
        os.remove(peer)
finally:
    server.terminate()
    try:
        server.wait(timeout=30)
    except subprocess.TimeoutExpired:
        server.kill()
if failures:
    fail("\n".join(failures))
print("ok: the viewer's print through a cups-pdf queue has the source's pages and words in both idioms")
