#!/bin/sh
# PDF that kelmo convert writes, in the web view against pdfinfo and
# pdftocairo (tests/interop/web_pdf_convert.py).
/usr/bin/python3 -c 'import numpy, PIL' 2>/dev/null || { echo "SKIP: python3-numpy or python3-pil is missing"; exit 77; }
exec /usr/bin/python3 "$(dirname "$0")/web_pdf_convert.py"
