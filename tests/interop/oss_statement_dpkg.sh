#!/bin/sh
# The open-source statement the build draws names the Debian package of
# every shared library the build links: for each file of the build's list,
# dpkg-query's package is in pdftotext's text of oss.pdf. Exits 77
# (skipped) without dpkg-query, pdftotext or the build's files.
set -eu
BUILD="${KELMO_BINARY_DIR:-build/test}"
LIST="$BUILD/generated/App/linked-libraries.txt"
PDF="$BUILD/generated/App/images/oss.pdf"
for program in dpkg-query pdftotext; do
    command -v "$program" >/dev/null 2>&1 || { echo "SKIP: $program is not installed"; exit 77; }
done
[ -f "$LIST" ] && [ -f "$PDF" ] || { echo "SKIP: the app's statement is not built in $BUILD"; exit 77; }
TEXT=$(pdftotext "$PDF" - | tr '\f' '\n')
# One dpkg-query for every file (each reads the whole file database), then
# one more for those a merged /usr lists under /lib.
REALS=$(while IFS= read -r library; do [ -n "$library" ] && realpath "$library"; done < "$LIST")
# shellcheck disable=SC2086
ANSWERS=$(dpkg-query -S $REALS 2>/dev/null || true)
UNDER_LIB=$(for real in $REALS; do
    printf '%s\n' "$ANSWERS" | grep -q ": $real\$" || case "$real" in /usr/*) echo "${real#/usr}" ;; esac
done)
if [ -n "$UNDER_LIB" ]; then
    # shellcheck disable=SC2086
    ANSWERS=$(printf '%s\n%s\n' "$ANSWERS" "$(dpkg-query -S $UNDER_LIB 2>/dev/null || true)")
fi
missing=0
for real in $REALS; do
    line=$(printf '%s\n' "$ANSWERS" | grep -v '^diversion' | grep -m1 -e ": $real\$" -e ": ${real#/usr}\$" || true)
    package=${line%%:*}
    package=${package%%,*}
    [ -n "$package" ] || { echo "NOTE: no package holds $real"; continue; }
    if ! printf '%s\n' "$TEXT" | grep -qx "== $package"; then
        echo "FAIL: the statement does not name $package ($real)"
        missing=1
    fi
done
[ "$missing" = 0 ] || exit 1
echo "the statement names the package of each of the $(grep -c . "$LIST") linked libraries"
