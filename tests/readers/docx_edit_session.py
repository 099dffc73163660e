# kelmo-check
"""A scripted kelmo edit session on real DOCX files: the edited document's
tree and lists (printed before the save) equal those of the saved file
read back, and python-docx opens the saved package. The sessions type
and delete (across paragraphs, a whole table), format characters and
paragraphs, set tab stops, columns and lists, track changes by two
authors with accept and reject, and add and delete comments, notes and
bookmarks; edit table rows, columns and cells, delete a whole table, and
type, delete, overwrite and format in headers.

Each session is one line: the corpus file, then the edit's arguments as a
shell would split them."""
import difflib
import os
import shlex

import kelmo_check as kc
kc.need_modules("docx")
import docx  # noqa: E402

SESSIONS = r"""
poi/document/SampleDoc.docx -e 'insert 0:0 "Hello & <you> "' -e 'delete 0:10 30' -e 'format 0:0 4 bold=1 italic=1 size=14 color=FF0000' -e 'paragraph 1:0 1 align=center left=0.5 line=1.5' -e 'paragraph 2:0 1 right=0.25 before=12pt after=6pt line=12pt' -e 'tab-add 1:0 1.5 center dot' -e 'list 3:0 2 bullet' -e 'list 5:0 1 number' -e 'indent 5:0 1' -e 'columns 0:0 3 2' -e 'bookmark 1:0 35 "Mark \"one\" & <two>"' -e 'footnote 1:3 "Foot & <note>"' -e 'format 0:5 3 strike=1 caps=1' -e 'format 1:0 4 smallcaps=1 dstrike=1 vertical=sub' -e 'format 2:0 3 hidden=1 vertical=super' -e 'style 3:0 1 "Heading 1"' -e 'style 4:0 1 "My & <Style>"'
poi/document/TestTableColumns.docx -e 'insert 0:0 "Typed"' -e 'insert 5:0 "More"' -e 'format 0:0 5 underline=1' -e 'delete 0:1 3'
poi/document/footnotes.docx -e 'footnote 0:4 "Second & note"' -e 'insert 0:0 "New "' -e 'paragraph 0:0 1 align=right before=12pt after=6pt' -e 'endnote 0:2 "End"'
poi/document/testComment.docx -e 'author "A & B <c>"' -e 'comment 0:0 4 "By <me> & \"you\""' -e 'comment-text 1 "Changed & again"' -e 'insert 0:8 "x"' -e 'tab-add 0:0 2 right hyphen'
poi/document/testComment.docx -e 'comment 0:0 4 "Kept"' -e 'comment-delete 2' -e 'insert 0:2 "y"'
poi/document/bug56075-changeTracking_on.docx -e 'author Ann' -e 'insert 0:0 "Ann was here "' -e 'author Bob' -e 'delete 0:13 7' -e 'insert 0:4 "and Bob "' -e 'accept 1' -e 'reject 2'
poi/document/bug56075-changeTracking_on.docx -e 'author Ann' -e 'insert 0:0 "Ann was here "' -e 'author Bob' -e 'delete 0:13 7' -e 'accept-all'
poi/document/bug56075-changeTracking_on.docx -e 'author Ann' -e 'insert 0:0 "Ann was here "' -e 'author Bob' -e 'delete 0:0 13' -e 'reject-all'
poi/document/Numbering.docx -e 'indent 1:0 1' -e 'list 18:0 2 number' -e 'delete 17:0 3' -e 'outdent 2:0 1'
generated/gen-docx-pydocx-sections.docx -e 'columns 0:0 3 2' -e 'paragraph 1:0 1 line=12pt' -e 'delete 0:5 30' -e 'format 0:0 4 bold=1 font=Arial highlight=FFFF00' -e 'track on' -e 'author Cy' -e 'insert 2:0 "tracked "' -e 'delete 2:8 5' -e 'track off'
poi/document/TestTableColumns.docx -e 'row-insert 0 0 below' -e 'column-insert 0 1 right' -e 'row-height 0 0 0.5 exact' -e 'cell-width 0 0 0 50%' -e 'shade 0 1 1 FFFF00' -e 'insert 1:0 "cell"' -e 'row-delete 0 2'
poi/document/TestTableColumns.docx -e 'delete 0:0 10'
poi/document/Headers.docx -e 'insert default-header@1:0:0 "X & <y> "' -e 'insert 0:0 "Body "' -e 'track on' -e 'author Ann' -e 'insert default-header@2:0:9 "\r2nd"' -e 'undo' -e 'insert default-header:0:0 "tracked "'
poi/document/Headers.docx -e 'delete default-header:0:0 4' -e 'delete default-header@1:0:9 1' -e 'overwrite default-header@2:0:8 1 "Three & <3>"' -e 'format default-header:0:0 3 bold=1 italic=1' -e 'track on' -e 'author Ann' -e 'delete default-header@2:0:0 7' -e 'format default-header@1:0:2 3 underline=1'
"""
corpus = kc.corpus()
kelmo = kc.kelmo()
# Revision and comment times are this fixed moment.
os.environ["SOURCE_DATE_EPOCH"] = "1700000000"
work = kc.scratch_dir()
sessions = [shlex.split(line) for line in SESSIONS.strip().split("\n")]
VIEWS = ("tree", "lists")
runs = []  # (session, view, saved file)
for i, (name, *args) in enumerate(sessions):
    for view in VIEWS:
        runs.append((i, view, os.path.join(work, "%d-%s.docx" % (i, view)),
                     ["edit", os.path.join(corpus, name), "-o", os.path.join(work, "%d-%s.docx" % (i, view)),
                      "--dump", view] + args))
edited = kc.batch(kelmo, [args for _, _, _, args in runs])
saved = [k for k, r in enumerate(edited) if r.returncode == 0]
read_back = dict(zip(saved, kc.batch(kelmo, [["dump", runs[k][2], runs[k][1]] for k in saved])))
failed = set()
for k, ((i, view, out, _), before) in enumerate(zip(runs, edited)):
    if i in failed:
        continue
    name = sessions[i][0]
    if before.returncode != 0:
        print("FAIL: %s: %s" % (name, before.stderr.decode("utf-8", "replace").strip()))
        failed.add(i)
        continue
    after = read_back[k]
    if before.stdout != after.stdout:
        print("FAIL: %s: the %s read back differs" % (name, view))
        print("\n".join(list(difflib.unified_diff(kc.lines(before.stdout), kc.lines(after.stdout), lineterm=""))[:20]))
        failed.add(i)
        continue
    if view == VIEWS[-1]:
        try:
            docx.Document(out)
        except Exception as error:
            print("FAIL: %s: python-docx does not open the saved package: %s" % (name, error))
            failed.add(i)
kc.compared(len(sessions), "sessions", len(failed))
