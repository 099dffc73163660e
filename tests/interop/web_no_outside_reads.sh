#!/bin/sh
# A page that asks for the host's files and the network loads nothing from
# outside its folder: kelmo_web_render under strace opens no file outside
# the page's folder but the program's own (libraries, fonts, locale data)
# and makes no network call. Exits 77 without strace or kelmo_web_render.
set -eu
render="${KELMO_BINARY_DIR:-}/tests/kelmo_web_render"
[ -x "$render" ] || { echo "SKIP: kelmo_web_render is not built"; exit 77; }
command -v strace >/dev/null 2>&1 || { echo "SKIP: strace is not installed"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/site/sub"
# A picture beside the page's folder, which "../" must not reach.
cp "$render" "$work/site/secret.png"
cat >"$work/site/sub/page.html" <<'HTML'
<html><head><link rel="stylesheet" href="http://example.com/s.css"><link rel="stylesheet" href="file:///etc/hostname">
<script src="http://example.com/x.js">document.write('x')</script>
<meta http-equiv="refresh" content="0;url=file:///etc/hosts"></head>
<body><img src="../secret.png"><img src="file:///etc/passwd"><img src="../../../../etc/group"><img src="/etc/shadow">
<img src="//example.com/a.png"><iframe src="file:///etc/issue"></iframe><object data="/etc/motd"></object>
<embed src="http://example.com/e"><p onclick="fetch('http://example.com')">text</p>
<div style="background-image:url(file:///etc/os-release)">bg</div></body></html>
HTML
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" strace -f -qq -s 4096 -e trace=file,network -o "$work/trace" "$render" "$work/site/sub/page.html" 320 480 "$work/out.png" \
    >/dev/null 2>"$work/err" || { cat "$work/err"; echo "FAIL: kelmo_web_render failed"; exit 1; }
status=0
for name in /etc/passwd /etc/group /etc/shadow /etc/hostname /etc/hosts /etc/issue /etc/motd /etc/os-release; do
    if grep -q "\"$name\"" "$work/trace"; then
        echo "FAIL: $name was opened or looked at:"; grep "\"$name\"" "$work/trace" | head -3; status=1
    fi
done
if grep -E "^[0-9]+ +(socket|connect|sendto|bind)\(" "$work/trace" | grep -v "AF_UNIX" | grep -q .; then
    echo "FAIL: a network call:"; grep -E "(socket|connect|sendto|bind)\(" "$work/trace" | grep -v AF_UNIX | head -3; status=1
fi
# The page's own folder is read (its parents only as the path to it is
# resolved); "../" from it reaches no further up.
outside=$(grep -o "\"$work/[^\"]*\"" "$work/trace" | grep -v "^\"$work/site/sub[/\"]" | grep -v "^\"$work/site\"$" | grep -v "^\"$work/out\.png" | grep -v "^\"$work/\"$" || true)
if [ -n "$outside" ]; then
    echo "FAIL: a path outside the page's folder:"; echo "$outside" | head -3; status=1
fi
[ "$status" = 0 ] && echo "ok: nothing outside the page's folder was opened, no network call made"
exit $status
