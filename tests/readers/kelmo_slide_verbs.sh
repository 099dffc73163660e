#!/bin/sh
# kelmo text, find and dump slides|shapes over presentations: a protected
# deck answers 3 without a password and 5 with a wrong one, and opens with
# the right one; find reports the paragraphs text lists; a PPT renamed
# .pptx (status 1, as a PPT) and a damaged package fail with one line.
set -eu
: "${KELMO:?KELMO must name the kelmo program}"
C="$KELMO_SHARED_DIR/corpus"
[ -f "$C/MANIFEST.tsv" ] || { echo "skipped: corpus is missing"; exit 77; }
tmp=$(mktemp -d "${TMPDIR:-/tmp}/kelmo-slides-XXXXXX")
trap 'rm -rf "$tmp"' EXIT
fail=0
bad() { echo "FAIL: $*"; fail=1; }
status() { set +e; env -u KELMO_PASSWORD "$KELMO" "$@" >"$tmp/out" 2>"$tmp/err" </dev/null; echo $?; set -e; }
expect() {
    want=$1
    shift
    got=$(status "$@")
    [ "$got" = "$want" ] || bad "kelmo $*: status $got, expected $want: $(cat "$tmp/err")"
    if [ "$want" != 0 ] && [ "$(wc -l <"$tmp/err")" != 1 ]; then
        bad "kelmo $*: expected one line on stderr, got: $(cat "$tmp/err")"
    fi
}
printf 'secret\n' >"$tmp/good"
printf 'nope\n' >"$tmp/wrong"

for deck in gen-enc-agile-officecrypto.pptx gen-enc-standard-lo.pptx gen-enc-standard-officecrypto.pptx; do
    for verb in "text" "text --json" "dump slides" "dump shapes"; do
        set -- $verb
        if [ "$1" = dump ]; then
            expect 3 dump "$C/generated/$deck" "$2"
            expect 5 dump --password-file "$tmp/wrong" "$C/generated/$deck" "$2"
            expect 0 dump --password-file "$tmp/good" "$C/generated/$deck" "$2"
        else
            expect 3 "$@" "$C/generated/$deck"
            expect 5 "$@" --password-file "$tmp/wrong" "$C/generated/$deck"
            expect 0 "$@" --password-file "$tmp/good" "$C/generated/$deck"
        fi
    done
    expect 3 find "$C/generated/$deck" member
    expect 5 find --password-file "$tmp/wrong" "$C/generated/$deck" member
done

# The protected decks show what their plain source shows.
expect 0 text "$C/generated/gen-pptx-lo-shapes.pptx"
cp "$tmp/out" "$tmp/plain"
expect 0 text --password-file "$tmp/good" "$C/generated/gen-enc-agile-officecrypto.pptx"
cmp -s "$tmp/out" "$tmp/plain" || bad "the agile deck's text differs from its source's"
grep -q '^# slide 1$' "$tmp/plain" || bad "no slide heading in: $(head -3 "$tmp/plain")"

# find: paragraph indexes of the lines text prints, headings left out.
expect 0 find "$C/generated/gen-pptx-lo-shapes.pptx" "group member"
grep -v '^# ' "$tmp/plain" | awk 'BEGIN{IGNORECASE=1} tolower($0) ~ /group member/ {print NR-1}' >"$tmp/want"
cut -f1 "$tmp/out" | uniq >"$tmp/got"
[ -s "$tmp/want" ] || bad "the source deck has no 'group member' line"
cmp -s "$tmp/got" "$tmp/want" || bad "find gave paragraphs $(tr '\n' ' ' <"$tmp/got"), expected $(tr '\n' ' ' <"$tmp/want")"
expect 0 find --password-file "$tmp/good" "$C/generated/gen-enc-standard-officecrypto.pptx" "group member"
cut -f1 "$tmp/out" | uniq | cmp -s - "$tmp/want" || bad "find in the protected deck differs"

# Not a presentation package: a binary presentation renamed (refused as the
# binary file it is, whatever its name), a damaged ZIP.
cp "$C/generated/gen-pptx-lo.ppt" "$tmp/renamed.pptx"
expect 1 text "$tmp/renamed.pptx"
grep -q "PPT documents cannot be read yet" "$tmp/err" || bad "a renamed PPT: $(cat "$tmp/err")"
head -c 2000 "$C/generated/gen-pptx-lo-shapes.pptx" >"$tmp/cut.pptx"
expect 1 text "$tmp/cut.pptx"
expect 1 dump "$tmp/cut.pptx" slides

exit $fail
