"""Accept all of 10,000 tracked changes: ours against LibreOffice's.

Writes a DOCX of 10,000 paragraphs, each holding one tracked change (an
insertion and a deletion in turn, two authors), then times
.uno:AcceptAllTrackedChanges of LibreOffice through UNO on it (the file
loaded first, untimed) and runs document_review_bench's
BM_AcceptAllOfFile on the same file (read untimed, then accepted with the
undo manager recording: one undo action a change). Prints both and the
ratio.

Usage: review_accept_all_peer.py BENCH_PROGRAM WORKDIR [CHANGES]"""

import json
import os
import subprocess
import sys
import time
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "interop"))
import libreoffice  # noqa: E402

W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"


def make_docx(path, changes):
    body = []
    for i in range(changes):
        author = "Ann" if i % 2 else "Bob"
        mark = "ins" if i % 2 == 0 else "del"
        text = "delText" if mark == "del" else "t"
        body.append('<w:p><w:r><w:t xml:space="preserve">Paragraph %d keeps </w:t></w:r>'
                    '<w:%s w:id="%d" w:author="%s" w:date="2026-12-30T10:00:00Z"><w:r><w:%s xml:space="preserve">'
                    'change %d </w:%s></w:r></w:%s><w:r><w:t>and ends.</w:t></w:r></w:p>'
                    % (i, mark, i + 1, author, text, i, text, mark))
    document = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?><w:document xmlns:w="%s"><w:body>%s'
                '<w:sectPr/></w:body></w:document>' % (W, "".join(body)))
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml",
                   '<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/'
                   '2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-'
                   'package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/>'
                   '<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-'
                   'officedocument.wordprocessingml.document.main+xml"/></Types>')
        z.writestr("_rels/.rels",
                   '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/'
                   'package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/'
                   'officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/></Relationships>')
        z.writestr("word/document.xml", document)


def libreoffice_accept_all(path):
    with libreoffice.Session(timeout=1800) as office:
        doc = office.load(path)
        try:
            # Walking 10,000 redlines through UNO ends this LibreOffice's
            # process: the count is of the file's own marks.
            count = None
            helper = office.context.ServiceManager.createInstanceWithContext("com.sun.star.frame.DispatchHelper",
                                                                             office.context)
            start = time.perf_counter()
            helper.executeDispatch(doc.getCurrentController().getFrame(), ".uno:AcceptAllTrackedChanges", "", 0, ())
            seconds = time.perf_counter() - start
            left = doc.getRedlines().createEnumeration().hasMoreElements()
        finally:
            doc.close(True)
    return seconds, count, left


def main(argv):
    program, work = argv[1], argv[2]
    changes = int(argv[3]) if len(argv) > 3 else 10000
    path = os.path.join(work, "review-%d.docx" % changes)
    make_docx(path, changes)
    run = subprocess.run([program, "--benchmark_filter=BM_AcceptAllOfFile", "--benchmark_format=json"],
                         env=dict(os.environ, KELMO_REVIEW_BENCH_DOCX=path), capture_output=True, text=True,
                         timeout=3600)
    if run.returncode != 0:
        print(run.stderr[-2000:])
        return 1
    result = json.loads(run.stdout)["benchmarks"][0]
    if result.get("error_occurred"):
        print("ours: %s" % result.get("error_message"))
        return 1
    ours = result["real_time"] / 1000.0
    peer, listed, left = libreoffice_accept_all(path)
    print("ours: %.3f s for %d changes" % (ours, result.get("changes", 0)))
    print("LibreOffice: %.3f s for the file's %d changes%s" % (peer, changes, " (some left)" if left else ""))
    print("ratio ours / LibreOffice: %.3f" % (ours / peer if peer else float("nan")))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
