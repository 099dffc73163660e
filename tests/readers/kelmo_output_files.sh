#!/bin/sh
# How kelmo writes OUT and takes a password file, on the smallest inputs:
# - a new OUT is 0666 less the umask, an existing OUT keeps its mode, and
#   decrypted content is 0600 whatever OUT was;
# - a file-size limit (standing in for a full disk) fails the command with
#   status 1 and leaves the old OUT and no temporary file;
# - a link planted at the old temporary name OUT.kelmo-PID is not followed;
# - /dev/null and a FIFO as OUT are written in place, "-" is standard output;
# - /dev/zero as password file or as package is refused at once.
set -eu
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "skipped: /usr/bin/python3 is missing"; exit 77; }
: "${KELMO:?KELMO must name the kelmo program}"
tmp=$(mktemp -d "${TMPDIR:-/tmp}/kelmo-out-XXXXXX")
trap 'rm -rf "$tmp"' EXIT
umask 022
fail=0
bad() { echo "FAIL: $*"; fail=1; }
mode() { stat -c %a "$1"; }
names() { (cd "$tmp/w" && ls -A | tr '\n' ' '); }

"$PY" - "$tmp/p.zip" <<'PYTHON'
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("a.txt", "entry a\n")
    z.writestr("big.bin", bytes(range(256)) * 1024)
PYTHON
mkdir "$tmp/w"

# Modes.
"$KELMO" extract "$tmp/p.zip" a.txt "$tmp/w/new"
[ "$(cat "$tmp/w/new")" = "entry a" ] || bad "extract to a new OUT"
[ "$(mode "$tmp/w/new")" = 644 ] || bad "new OUT mode $(mode "$tmp/w/new"), not 644"
printf old > "$tmp/w/kept"; chmod 600 "$tmp/w/kept"
"$KELMO" extract "$tmp/p.zip" a.txt "$tmp/w/kept"
[ "$(cat "$tmp/w/kept")" = "entry a" ] && [ "$(mode "$tmp/w/kept")" = 600 ] || bad "existing 0600 OUT"
rm -f "$tmp/w/new" "$tmp/w/kept"

# A file-size limit: status 1, the old OUT whole, no temporary left.
printf old > "$tmp/w/full"
set +e
(ulimit -f 8; exec "$KELMO" extract "$tmp/p.zip" big.bin "$tmp/w/full") 2> "$tmp/err"
status=$?
set -e
[ $status -eq 1 ] || bad "full disk: status $status, not 1"
[ "$(cat "$tmp/w/full")" = old ] || bad "full disk: OUT changed"
[ "$(names)" = "full " ] || bad "full disk: left $(names)"
[ "$(wc -l < "$tmp/err")" -eq 1 ] || bad "full disk: not one line on stderr"
rm -f "$tmp/w/full"

# A link planted at the old predictable temporary name: $$ of the shell is
# the pid kelmo runs with after exec.
printf victim > "$tmp/victim"
sh -c 'ln -s "$1" "$2.kelmo-$$"; exec "$3" extract "$4" a.txt "$2"' sh "$tmp/victim" "$tmp/w/linked" "$KELMO" "$tmp/p.zip"
[ "$(cat "$tmp/victim")" = victim ] || bad "planted link followed"
[ "$(cat "$tmp/w/linked")" = "entry a" ] || bad "planted link: OUT not written"
rm -f "$tmp/w/"*

# Special files and standard output.
"$KELMO" extract "$tmp/p.zip" a.txt /dev/null || bad "extract to /dev/null"
[ -c /dev/null ] || bad "/dev/null replaced"
mkfifo "$tmp/w/fifo"
cat "$tmp/w/fifo" > "$tmp/fromfifo" &
reader=$!
"$KELMO" extract "$tmp/p.zip" a.txt "$tmp/w/fifo" || bad "extract to a FIFO"
wait $reader
[ "$(cat "$tmp/fromfifo")" = "entry a" ] && [ -p "$tmp/w/fifo" ] || bad "FIFO not written in place"
[ "$("$KELMO" extract "$tmp/p.zip" a.txt -)" = "entry a" ] || bad "extract to -"
[ "$(names)" = "fifo " ] || bad "special files: left $(names)"
rm -f "$tmp/w/fifo"

# xml --out-dir goes through the same writer.
printf '<a><b/></a>' > "$tmp/one.xml"; printf '<c/>' > "$tmp/two.xml"
"$KELMO" xml --out-dir "$tmp/w" "$tmp/one.xml" "$tmp/two.xml" || bad "xml --out-dir"
[ -s "$tmp/w/one.xml" ] && [ "$(mode "$tmp/w/one.xml")" = 644 ] || bad "xml --out-dir output"
rm -f "$tmp/w/"*

# Password files and packages that never end, on a protected file of the
# corpus (skipped without it).
protected="${KELMO_SHARED_DIR:-}/corpus/poi/poifs/extenxls_pwd123.xlsx"
if [ -f "$protected" ]; then
    printf 'pwd123\n' > "$tmp/pw"
    "$KELMO" decrypt --password-file "$tmp/pw" "$protected" "$tmp/w/plain.xlsx" || bad "decrypt"
    [ "$(mode "$tmp/w/plain.xlsx")" = 600 ] || bad "decrypted OUT mode $(mode "$tmp/w/plain.xlsx"), not 600"
    printf old > "$tmp/w/shared.xlsx"; chmod 666 "$tmp/w/shared.xlsx"
    "$KELMO" decrypt --password-file "$tmp/pw" "$protected" "$tmp/w/shared.xlsx" || bad "decrypt over 0666"
    [ "$(mode "$tmp/w/shared.xlsx")" = 600 ] || bad "decrypted over 0666: mode $(mode "$tmp/w/shared.xlsx"), not 600"
    "$KELMO" decrypt --password-file "$tmp/pw" "$protected" - > "$tmp/stdout.xlsx" || bad "decrypt to -"
    cmp -s "$tmp/stdout.xlsx" "$tmp/w/plain.xlsx" || bad "decrypt to - differs"
    "$KELMO" encrypt --password-file "$tmp/pw" "$protected" "$tmp/w/plain.xlsx" "$tmp/w/again.xlsx" || bad "encrypt"
    [ "$(mode "$tmp/w/again.xlsx")" = 644 ] || bad "encrypted OUT mode $(mode "$tmp/w/again.xlsx"), not 644"
    # A password from a pipe is fine.
    cat "$tmp/pw" | "$KELMO" decrypt --password-file /dev/stdin "$protected" "$tmp/w/piped.xlsx" || bad "password from a pipe"

    for source in /dev/zero /dev/urandom; do
        set +e
        timeout 60 "$KELMO" decrypt --password-file $source "$protected" "$tmp/w/zero" 2> "$tmp/err"
        status=$?
        set -e
        [ $status -eq 1 ] || bad "--password-file $source: status $status, not 1"
        grep -q "longer than 64 KiB" "$tmp/err" || bad "--password-file $source: $(cat "$tmp/err")"
    done
    set +e
    timeout 60 "$KELMO" encrypt --password-file "$tmp/pw" "$protected" /dev/zero "$tmp/w/zero" 2> "$tmp/err"
    status=$?
    set -e
    [ $status -eq 1 ] || bad "PACKAGE /dev/zero: status $status, not 1"
    grep -q "not a regular file" "$tmp/err" || bad "PACKAGE /dev/zero: $(cat "$tmp/err")"
    [ ! -e "$tmp/w/zero" ] || bad "refused runs wrote OUT"
else
    echo "note: corpus not found, password and decrypted-mode cases skipped"
fi

[ $fail -eq 0 ] && echo "ok"
exit $fail
