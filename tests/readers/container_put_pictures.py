# kelmo-check
"""`kelmo container put ROOT --pictures [--album NAME] FILE...`: pictures
land in /Pictures (or its album), mode 600, byte for byte, each printed by
its container path; a name with a control character, a missing file and an
album that is not a plain name fail with nothing written; init names the
Unix user's mail account in the configuration."""

import kelmo_check as kc
import json
import os
import stat

scratch = kc.scratch_dir("kelmo-container-put-")
root = os.path.join(scratch, "root")
made = kc.run_kelmo("container", "init", root)
if made.returncode != 0:
    kc.fail("container init ended %d: %s" % (made.returncode, made.stderr[-200:]))
faults = 0
account = json.load(open(os.path.join(root, "container.json")))["configuration"].get("mail", {}).get("from", "")
if "@" not in account:
    print("FAIL: init named no mail account: %r" % account)
    faults += 1
one = os.path.join(scratch, "one.png")
two = os.path.join(scratch, "two.jpg")
bad = os.path.join(scratch, "bad\nname.png")
for path, data in ((one, b"\x89PNG one"), (two, b"\xff\xd8 two"), (bad, b"x")):
    with open(path, "wb") as handle:
        handle.write(data)
more, results = kc.expect_statuses([
    (0, ["container", "put", root, "--pictures", one, two]),
    (0, ["container", "put", root, "--pictures", "--album", "Trip", one]),
    (1, ["container", "put", root, "--pictures", bad]),
    (1, ["container", "put", root, "--pictures", os.path.join(scratch, "absent.png")]),
    (2, ["container", "put", root, "--pictures", "--album", "../out", one]),
    (2, ["container", "put", root, one]),
])
faults += more
if results[0].stdout.split() != [b"/Pictures/one.png", b"/Pictures/two.jpg"]:
    print("FAIL: put printed %r" % results[0].stdout)
    faults += 1
for container_path, source in (("Pictures/one.png", one), ("Pictures/two.jpg", two), ("Pictures/Trip/one.png", one)):
    host = os.path.join(root, container_path)
    if not os.path.isfile(host) or open(host, "rb").read() != open(source, "rb").read():
        print("FAIL: %s is not a copy of %s" % (container_path, source))
        faults += 1
    elif stat.S_IMODE(os.stat(host).st_mode) != 0o600:
        print("FAIL: %s has mode %o" % (container_path, stat.S_IMODE(os.stat(host).st_mode)))
        faults += 1
left = sorted(os.listdir(os.path.join(root, "Pictures")))
if left != ["Trip", "one.png", "two.jpg"] or os.path.exists(os.path.join(scratch, "out")):
    print("FAIL: /Pictures holds %r" % left)
    faults += 1
kc.compared(10, "checks", faults)
