#!/bin/sh
# kelmo edit --new docx: each tests/Document/edit/NAME.ops (one operation a
# line, "#" lines are comments) applied in order through the edit pipeline
# must print NAME.tree with --dump tree; a refused operation stops the run
# with status 1 and its number; -o is refused (nothing saved yet).
set -eu
: "${KELMO:?KELMO must name the kelmo program}"
: "${KELMO_TEST_SOURCE_DIR:?KELMO_TEST_SOURCE_DIR must name tests/}"
dir="$KELMO_TEST_SOURCE_DIR/Document/edit"
# Revision and comment times are this fixed moment.
SOURCE_DATE_EPOCH=1700000000
export SOURCE_DATE_EPOCH
tmp=$(mktemp -d "${TMPDIR:-/tmp}/kelmo-edit-XXXXXX")
trap 'rm -rf "$tmp"' EXIT
fail=0
bad() { echo "FAIL: $*"; fail=1; }
status() { set +e; "$@" >"$tmp/stdout" 2>"$tmp/stderr"; s=$?; set -e; echo "$s"; }

for ops in "$dir"/*.ops; do
    name=$(basename "$ops" .ops)
    set --
    while IFS= read -r line; do
        case "$line" in '#'* | '') continue ;; esac
        set -- "$@" -e "$line"
    done <"$ops"
    [ "$(status "$KELMO" edit --new docx "$@" --dump tree)" = 0 ] || { bad "$name: $(cat "$tmp/stderr")"; continue; }
    if [ "${KELMO_UPDATE_GOLDEN:-}" = 1 ]; then
        cp "$tmp/stdout" "$dir/$name.tree"
    elif ! cmp -s "$tmp/stdout" "$dir/$name.tree"; then
        bad "$name: the tree differs"
        diff "$dir/$name.tree" "$tmp/stdout" | head -20
    fi
    # NAME.lists, where present: the same run's lists view.
    [ -e "$dir/$name.lists" ] || continue
    [ "$(status "$KELMO" edit --new docx "$@" --dump lists)" = 0 ] || { bad "$name: $(cat "$tmp/stderr")"; continue; }
    if [ "${KELMO_UPDATE_GOLDEN:-}" = 1 ]; then
        cp "$tmp/stdout" "$dir/$name.lists"
    elif ! cmp -s "$tmp/stdout" "$dir/$name.lists"; then
        bad "$name: the lists differ"
        diff "$dir/$name.lists" "$tmp/stdout" | head -20
    fi
done

# A refused operation: status 1, its number, nothing printed.
[ "$(status "$KELMO" edit --new docx -e 'insert 0:0 "ab"' -e 'delete 0:5 1' --dump tree)" = 1 ] || bad "a refused delete is not status 1"
grep -q "operation 2" "$tmp/stderr" || bad "the refused operation's number is not said"
[ ! -s "$tmp/stdout" ] || bad "a refused run printed the tree"
[ "$(status "$KELMO" edit --new docx -e undo)" = 1 ] || bad "undo with no history is not status 1"
[ "$(status "$KELMO" edit --new docx -e 'insert 0:0 "x' --dump tree)" = 1 ] || bad "an unclosed quote is not status 1"
[ "$(status "$KELMO" edit --new docx -e 'insert 0:0 "x"' -e 'delete 0:5 1' -o "$tmp/out.docx")" = 1 ] || bad "a refused delete with -o is not status 1"
[ ! -e "$tmp/out.docx" ] || bad "a refused run wrote OUT"
# With -o the new document is saved as a package that reads back.
[ "$(status "$KELMO" edit --new docx -e 'insert 0:0 "x"' -o "$tmp/out.docx")" = 0 ] || bad "-o does not save"
[ "$("$KELMO" text "$tmp/out.docx")" = x ] || bad "the saved document does not read back"
[ "$(status "$KELMO" edit --new docx --dump bogus)" = 2 ] || bad "an unknown view is not a usage error"
# Values that are no numbers, and places with nothing to break or delete.
for op in 'format 0:0 1 size=nan' 'format 0:0 1 size=inf' 'paragraph 0:0 1 left=-inf' 'paragraph 0:0 1 line=nan' \
    'paragraph 0:0 1 after=1e999' 'tab-add 0:0 nan' 'section-break-delete 0:2' 'bookmark 0:0 99 far'; do
    [ "$(status "$KELMO" edit --new docx -e 'insert 0:0 "ab"' -e "$op" --dump tree)" = 1 ] || bad "'$op' is not refused"
done
exit $fail
