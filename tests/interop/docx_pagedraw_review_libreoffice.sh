#!/bin/sh
# Documents with tracked changes drawn in our final and original views
# against LibreOffice's rendering of their accepted and rejected copies
# (docx_pagedraw_review_libreoffice.py); the corpus check's preamble serves.
exec "$(dirname "$0")/docx_pagedraw_corpus_libreoffice.sh" review
