#!/bin/sh
# The shared LibreOffice runner against soffice stand-ins that hang, crash
# or skip a file (libreoffice_runner_hostile.py); needs no LibreOffice.
set -eu
PYTHONDONTWRITEBYTECODE=1 exec /usr/bin/python3 "$(dirname "$0")/libreoffice_runner_hostile.py"
