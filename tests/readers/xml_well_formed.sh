#!/bin/sh
# kelmo xml exits 1 with FILE:LINE:COLUMN and a reason on each text that is
# not well-formed XML (with namespaces), where the reference reader (lxml)
# refuses it too, and reads the well-formed neighbours of those cases (exit 0)
# that lxml reads.
set -u
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "skipped: /usr/bin/python3 is missing"; exit 77; }
"$PY" -c "import lxml" 2>/dev/null || { echo "skipped: python3-lxml is missing"; exit 77; }
: "${KELMO:?KELMO must name the kelmo program}"
TMP=$(mktemp -d) || exit 1
trap 'rm -rf "$TMP"' EXIT
fail=0
# expected status, expected LINE:COLUMN (for refusals), text
while IFS='|' read -r want place text; do
  [ -n "$want" ] || continue
  printf '%b' "$text" > "$TMP/case.xml"
  "$KELMO" xml "$TMP/case.xml" > "$TMP/out" 2> "$TMP/err"
  got=$?
  "$PY" -c 'import sys
from lxml import etree
try:
    etree.parse(sys.argv[1], etree.XMLParser(resolve_entities=False, no_network=True))
except etree.XMLSyntaxError:
    sys.exit(1)' "$TMP/case.xml"
  lint=$?
  if [ "$got" != "$want" ]; then
    echo "FAIL: $text: status $got, expected $want: $(cat "$TMP/err")"; fail=1
  elif [ "$want" = 0 ] && [ "$lint" != 0 ]; then
    echo "FAIL: $text: lxml refuses a case we read"; fail=1
  elif [ "$want" = 1 ] && [ "$lint" = 0 ]; then
    echo "FAIL: $text: lxml reads a case we refuse"; fail=1
  elif [ "$want" = 1 ] && ! grep -q "^kelmo xml: $TMP/case.xml:$place: not well-formed XML: " "$TMP/err"; then
    echo "FAIL: $text: message $(cat "$TMP/err"), expected at $place"; fail=1
  fi
done <<'CASES'
1|1:16|<a x="1" y="2" x="3"/>
1|1:4|<a>&#0;</a>
1|1:4|<a>&#xD800;</a>
1|1:4|<a>&#x110000;</a>
1|2:3|<a>\n x&nbsp;</a>
1|1:2|<p:a/>
1|1:4|<a p:x="1"/>
1|1:8|<a v="x<y"/>
1|1:5|<a>x]]>y</a>
1|1:2|<1a/>
1|1:5|<a>x\001y</a>
1|2:1|<a>\n
0||<a xmlns:p="u" p:x="1"><p:b>&amp;&#65;&#x1F600;]]</p:b></a>
0||<!DOCTYPE a [<!ENTITY e "x">]><a>&e;</a>
0||<a v="x>y">x > y</a>
CASES
[ "$fail" = 0 ] && echo ok
exit "$fail"
