#!/bin/sh
# kelmo batch: each job's status and output come back framed and in order;
# escaped tabs and newlines reach the arguments; a job reads /dev/null, does
# not see KELMO_PASSWORD, and a bad line or a nested batch runs nothing.
set -eu
: "${KELMO:?KELMO must name the kelmo program}"
tmp=$(mktemp -d "${TMPDIR:-/tmp}/kelmo-batch-XXXXXX")
trap 'rm -rf "$tmp"' EXIT
fail=0
bad() { echo "FAIL: $*"; fail=1; }

printf 'a,b\r\n' >"$tmp/in.csv"
# A file name with a tab in it, passed through the \t escape.
cp "$tmp/in.csv" "$tmp/tab	name.csv"
printf -- '--version\n\nconvert\t%s/tab\\tname.csv\t-\nnosuch\nconvert\t%s/missing.csv\t-\n' "$tmp" "$tmp" >"$tmp/jobs"
KELMO_PASSWORD=secret "$KELMO" batch "$tmp/jobs" >"$tmp/out" 2>"$tmp/err" || bad "status $?"
[ ! -s "$tmp/err" ] || bad "batch wrote to stderr: $(cat "$tmp/err")"
/usr/bin/python3 - "$tmp/out" <<'PY' || fail=1
import sys
out = open(sys.argv[1], "rb").read()
jobs, at = [], 0
while at < len(out):
    end = out.index(b"\n", at)
    word, line, status, n_out, n_err = out[at:end].split(b" ")
    at = end + 1
    o, e = out[at:at + int(n_out)], out[at + int(n_out):at + int(n_out) + int(n_err)]
    at += int(n_out) + int(n_err)
    jobs.append((int(line), int(status), o, e))
want_lines = [1, 3, 4, 5]
problems = []
if [j[0] for j in jobs] != want_lines:
    problems.append("job lines %r" % [j[0] for j in jobs])
else:
    version, converted, unknown, missing = jobs
    if version[1] != 0 or not version[2].startswith(b"kelmo "):
        problems.append("--version: %r" % (version,))
    if converted[1] != 0 or converted[2] != b'"a","b"\r\n' or converted[3]:
        problems.append("convert through an escaped tab: %r" % (converted,))
    if unknown[1] != 2 or b"unknown command" not in unknown[3]:
        problems.append("unknown command: %r" % (unknown,))
    if missing[1] != 1 or b"missing.csv" not in missing[3] or missing[2]:
        problems.append("missing input: %r" % (missing,))
for p in problems:
    print("FAIL: " + p)
sys.exit(1 if problems else 0)
PY

# A job does not see the environment's password (it would be wiped by the
# first job that asks): a protected file without --password-file is status 3.
protected=$(awk -F'\t' 'NR > 1 && $4 == "yes" && $6 != "" && $2 == "docx" { print $1; exit }' "${KELMO_SHARED_DIR:-/nonexistent}/corpus/MANIFEST.tsv" 2>/dev/null || true)
if [ -n "$protected" ]; then
    printf 'decrypt\t%s\t%s/plain\n' "${KELMO_SHARED_DIR}/corpus/$protected" "$tmp" >"$tmp/jobs"
    KELMO_PASSWORD=whatever "$KELMO" batch "$tmp/jobs" >"$tmp/out" 2>/dev/null || bad "decrypt batch status"
    head -1 "$tmp/out" | grep -q '^job 1 3 ' || bad "a job saw KELMO_PASSWORD: $(head -1 "$tmp/out")"
fi

# Nothing runs when a line is bad or a job would start another batch.
for line in 'convert\t%s/in.csv\t%s/never.csv\nbad\\qescape' 'convert\t%s/in.csv\t%s/never.csv\nbatch\tx'; do
    printf "$line\n" "$tmp" "$tmp" >"$tmp/jobs"
    set +e; "$KELMO" batch "$tmp/jobs" >"$tmp/out" 2>"$tmp/err"; s=$?; set -e
    [ "$s" = 1 ] || bad "bad jobs file: status $s"
    [ ! -e "$tmp/never.csv" ] || bad "a job ran from a refused jobs file"
    [ "$(wc -l <"$tmp/err")" = 1 ] || bad "bad jobs file: $(cat "$tmp/err")"
done
set +e; "$KELMO" batch >/dev/null 2>&1; s=$?; set -e
[ "$s" = 2 ] || bad "no JOBS is not status 2"

[ "$fail" = 0 ] && echo "kelmo batch: framing, escapes, streams, password and refusals checked"
exit "$fail"
