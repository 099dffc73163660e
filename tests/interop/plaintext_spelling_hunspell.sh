#!/bin/sh
# The plain-text editor's misspelled words against hunspell -l (en_US)
# over Debian licence texts, paragraph by paragraph
# (plaintext_spelling_hunspell.py). Exits 77 (skipped) without hunspell,
# its en_US dictionary or kelmo.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
command -v hunspell >/dev/null 2>&1 || { echo "SKIP: hunspell is not installed"; exit 77; }
[ -f /usr/share/hunspell/en_US.dic ] || { echo "SKIP: hunspell-en-us is not installed"; exit 77; }
[ -f /usr/share/common-licenses/GPL-3 ] || { echo "SKIP: no Debian licence texts"; exit 77; }
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
WORK=$(mktemp -d)
[ -n "${KELMO_KEEP_WORK:-}" ] || trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
# Not exec: the trap removes WORK when Python ends.
status=0
"$PY" "$HERE/plaintext_spelling_hunspell.py" "$KELMO" "$WORK" || status=$?
exit $status
