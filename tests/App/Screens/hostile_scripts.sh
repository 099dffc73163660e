#!/bin/sh
# Screen scripts that cannot run fail with their script's line and why,
# and never hang: an unknown step, an unknown key, a step past the end of
# the document, a point outside the window, a missing golden picture, a
# check before any save, a file that cannot be opened.
set -u
runner=${1:?usage: hostile_scripts.sh RUNNER}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT INT TERM
failures=0
doc="open corpus:generated/gen-docx-pydocx-sections.docx
screen document"

# case NAME EXPECTED-TEXT SCRIPT-TEXT (the failing step is the last line)
check_case() {
  name=$1 want=$2
  printf '%s\n' "$3" >"$scratch/$name.screen"
  line=$(printf '%s\n' "$3" | wc -l)
  if timeout 120 "$runner" --work "$scratch/work" --golden "$scratch/golden" "$scratch/$name.screen" \
    >"$scratch/out" 2>&1; then
    echo "FAIL $name: the script passed" >&2
    failures=$((failures + 1))
    return
  fi
  if ! grep -qF "$name.screen:$line: " "$scratch/out" || ! grep -qF "$want" "$scratch/out"; then
    echo "FAIL $name: expected line $line and '$want', got:" >&2
    sed 's/^/  /' "$scratch/out" >&2
    failures=$((failures + 1))
  fi
}

check_case unknown_step "unknown step" "$doc
jump 10 10"
check_case unknown_key "unknown key 'Hyperspace'" "$doc
key Control+Hyperspace"
check_case past_the_end "the document has" "$doc
page 99"
check_case outside "is outside the window" "$doc
tap 5000 10"
check_case no_golden "is missing" "$doc
golden never_made"
check_case check_unsaved "nothing saved yet" "$doc
check /usr/bin/python3 -c pass"
check_case no_screen "no screen yet" "open corpus:generated/gen-docx-pydocx-sections.docx
tap 10 10"
check_case no_file "cannot be" "open corpus:no/such/file.docx"
check_case bad_number "is not a number" "$doc
wait soon"
check_case wrong_kind "not a workbook" "$doc
screen sheet"

if [ "$failures" -ne 0 ]; then
  echo "$failures case(s) failed" >&2
  exit 1
fi
echo "screen scripts: every hostile script refused with its line"
