# kelmo-check
"""The document ruler's gestures over three paragraphs (the left indent
dragged half an inch, the first line a quarter inch further, the right
indent half an inch in, a double tap on the ruler at 3 inches and a double
tap on the new stop), saved by the test program's case
DocumentRulerEditor.GesturesSaved: python-docx reads, for all three
paragraphs, left_indent 0.5 in, first_line_indent 0.25 in, right_indent
0.5 in (each within one pixel's worth at the zoom used, 1/72 in) and one
centred tab stop at 3 in."""

import kelmo_check as kc
kc.need_modules('docx')
import os
import docx
from docx.enum.text import WD_TAB_ALIGNMENT

work = kc.scratch_dir()
out = os.path.join(work, 'ruler.docx')
kc.gtest(kc.test_program('DocumentFindTests'), 'DocumentRulerEditor.GesturesSaved', {'KELMO_RULER_OUT': out})
EMU, PIXEL = 914400, 914400 / 72
faults, compared = 0, 0
paragraphs = docx.Document(out).paragraphs
if [p.text for p in paragraphs] != ['one', 'two', 'three']:
    kc.fail('python-docx reads the paragraphs %r' % [p.text for p in paragraphs])
for p in paragraphs:
    f = p.paragraph_format
    for name, got, want in (('left_indent', f.left_indent, 0.5), ('first_line_indent', f.first_line_indent, 0.25),
                            ('right_indent', f.right_indent, 0.5)):
        compared += 1
        if got is None or abs(got - want * EMU) > PIXEL:
            faults += 1
            print('FAIL %r %s: %r, not %r in' % (p.text, name, got, want))
    stops = [(t.position, t.alignment) for t in f.tab_stops]
    compared += 1
    if len(stops) != 1 or abs(stops[0][0] - 3 * EMU) > PIXEL or stops[0][1] != WD_TAB_ALIGNMENT.CENTER:
        faults += 1
        print('FAIL %r tab stops %r' % (p.text, stops))
kc.compared(compared, 'paragraph settings', faults)
