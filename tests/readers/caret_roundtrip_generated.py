# kelmo-check
"""The caret round trip (closestPositionToPoint at the middle of
caretRectForPosition(o) gives o back) on every offset of up to 20 pages of
each of the pagination check's generated documents: python-docx and lxml
write the 120 of docx_pagination_libreoffice, and
TextInputRoundTrip.EveryOffsetOfTheGivenFiles* of PageDrawingTests reads
them from KELMO_ROUNDTRIP_DOCX."""
import kelmo_check as kc
kc.need_modules("docx", "lxml")
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "interop"))
import docx_pagination_libreoffice as pagination  # noqa: E402

if __name__ == "__main__":
    work = kc.scratch_dir()
    for i in range(120):
        pagination.generate(os.path.join(work, "%s%03d.docx" % ("A" if i < 60 else "B", i)), i)
    kc.gtest(kc.test_program("PageDrawingTests"), "TextInputRoundTrip.EveryOffsetOfTheGivenFiles*",
             {"KELMO_ROUNDTRIP_DOCX": work}, report="round trip:")
    kc.compared(120, "generated documents")
