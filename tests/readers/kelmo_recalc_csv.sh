#!/bin/sh
# kelmo convert IN.csv OUT.csv --recalc writes every formula's value computed
# afresh (chains, sums, a cycle as #CIRC!), and kelmo dump FILE cells lists
# each formula's precedents and each read cell's dependents from the
# dependency graph; the corpus's Circular sheet recalculates to #CIRC! in
# each cell of its cycles and of what reads them.
set -eu
: "${KELMO:?KELMO must name the kelmo program}"
tmp=$(mktemp -d "${TMPDIR:-/tmp}/kelmo-recalc-XXXXXX")
trap 'rm -rf "$tmp"' EXIT
fail=0
bad() { echo "FAIL: $*"; fail=1; }

cat >"$tmp/book.csv" <<'CSV'
3,=A1*2,=C2
=A1+B1,=SUM(A1:B2),=C1
=A2*0+7,=SUM(A:A),
CSV
cat >"$tmp/expected.csv" <<'CSV'
"3","6","#CIRC!"
"9","#CIRC!","#CIRC!"
"7","19",
CSV
"$KELMO" convert "$tmp/book.csv" "$tmp/out.csv" --recalc || bad "convert --recalc failed"
tr -d '\r' <"$tmp/out.csv" >"$tmp/got.csv"
cmp -s "$tmp/got.csv" "$tmp/expected.csv" || { bad "recalculated values differ"; diff "$tmp/expected.csv" "$tmp/got.csv" || true; }

"$KELMO" dump "$tmp/book.csv" cells >"$tmp/cells.txt" || bad "dump cells failed"
# Each cell's name, then what the graph says about it.
sed -n 's/^\([A-Z]*[0-9]*\) .*formula=[-0-9]*\(.*\)$/\1\2/p' "$tmp/cells.txt" \
    | sed 's/ numfmt=[^ ]*//; s/ display-type=[^ ]*//; s/ colour=[^ ]*//; s/ pad=[^ ]*//; s/ spaces=[^ ]*//' >"$tmp/graph.txt"
cat >"$tmp/expected-graph.txt" <<'TXT'
A1 dependents=B1,A2,B2,B3
B1 precedents=A1 dependents=A2,B2
C1 precedents=C2 dependents=C2
A2 precedents=A1,B1 dependents=B2,A3,B3
B2 precedents=A1:B2 dependents=B2
C2 precedents=C1 dependents=C1
A3 precedents=A2 dependents=B3
B3 precedents=A1:A1048576
TXT
cmp -s "$tmp/graph.txt" "$tmp/expected-graph.txt" || { bad "dump cells graph differs"; diff "$tmp/expected-graph.txt" "$tmp/graph.txt" || true; }
# The corpus's Circular sheet: the self reference, both cells of the loop and
# the cell reading it are #CIRC!; the formula beside them keeps its 42.
book="${KELMO_SHARED_DIR:-}/corpus/generated/gen-xlsx-formulas.xlsx"
if [ -f "$book" ]; then
    "$KELMO" convert "$book" "$tmp/circular.csv" --recalc --sheet Circular || bad "convert of the Circular sheet failed"
    sed 's/.*,//' <"$tmp/circular.csv" | tr -d '\r' >"$tmp/circular-values.txt"
    printf '"#CIRC!"\n"#CIRC!"\n"#CIRC!"\n"#CIRC!"\n"42"\n' >"$tmp/circular-expected.txt"
    cmp -s "$tmp/circular-values.txt" "$tmp/circular-expected.txt" || { bad "Circular sheet differs"; cat "$tmp/circular.csv"; }
fi
exit $fail
