"""web_login_xvfb.py KELMO WORK: see web_login_xvfb.sh."""
import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import xvfb  # noqa: E402
from PIL import Image  # noqa: E402
from oauthlib.oauth2 import WebApplicationClient  # noqa: E402

KELMO, WORK = sys.argv[1:3]
REDIRECT = "https://login.kelmo.example/done/"
CODE = "SplxlOBeZQQYbYS6WxSbIA"


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


page = os.path.join(WORK, "login.html")
with open(page, "w", encoding="utf-8") as f:
    f.write('<html><body style="font-size:24px"><h1>Sign in to the file service</h1>'
            '<p><a href="%s?code=%s&amp;state=xyz">Allow access</a></p></body></html>' % (REDIRECT, CODE))

server, display = xvfb.start_xvfb()
env = dict(os.environ, DISPLAY=display)
process = subprocess.Popen([KELMO, "view", "Plan.docx", "--panel", "weblogin", "file://" + page, "--idiom", "phone"],
                           env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
try:
    subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", ""], env=env, check=True,
                   capture_output=True, timeout=60)
    time.sleep(0.5)
    xvfb.wait_still(display, interval=0.3)
    shot = os.path.join(WORK, "login.png")
    subprocess.run(["import", "-display", display, "-window", "root", "-crop", "375x667+0+0", shot], check=True,
                   timeout=60)
    image = Image.open(shot).convert("RGB")
    rows = []
    for y in range(image.height):
        blue = [x for x in range(image.width) if (lambda p: p[2] > 140 and p[0] < 80 and p[1] < 130)(
            image.getpixel((x, y)))]
        if len(blue) > 3:
            rows.append((y, blue[0], blue[-1]))
        elif rows:
            break
    if not rows:
        fail("no link drawn on the login page")
    y, left, right = rows[len(rows) // 2]
    subprocess.run(["xdotool", "mousemove", str((left + right) // 2), str(y), "click", "1"], env=env, check=True,
                   timeout=30)
    try:
        out, errors = process.communicate(timeout=30)
    except subprocess.TimeoutExpired:
        process.kill()
        fail("the login did not end after the redirect link was clicked")
finally:
    if process.poll() is None:
        process.kill()
    server.kill()
if "ERROR: AddressSanitizer" in errors or "runtime error:" in errors:
    fail("kelmo view reported a memory error:\n" + errors[-3000:])
lines = [line for line in out.splitlines() if line.startswith("payload ")]
if len(lines) != 1:
    fail("printed %r" % out)
payload = lines[0][len("payload "):]
if payload != "?code=%s&state=xyz" % CODE:
    fail("payload %r: the code must pass as loaded" % payload)
code = WebApplicationClient("id").parse_request_uri_response(REDIRECT + payload, state="xyz")["code"]
if code != CODE:
    fail("oauthlib reads code %r" % code)
print("the redirect link's payload %s is oauthlib's code %s, case kept" % (payload, code))
