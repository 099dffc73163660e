# kelmo-check
"""`kelmo container watch ROOT` as the paired watch: on a fresh container it
waits for notices and ends after --timeout with status 0 and nothing
printed; a request, with no program of the container listening, fails
with one line; a bad option is a usage error."""

import kelmo_check as kc
import os

root = os.path.join(kc.scratch_dir("kelmo-container-watch-"), "root")
made = kc.run_kelmo("container", "init", root)
if made.returncode != 0:
    kc.fail("container init ended %d: %s" % (made.returncode, made.stderr[-200:]))
faults, results = kc.expect_statuses([
    (0, ["container", "watch", root, "--timeout", "0.3"]),
    (1, ["container", "watch", root, "--request", "next"]),
    (2, ["container", "watch", root, "--count", "many"]),
])
if results[0].stdout.strip():
    print("FAIL: watch printed %r with no notice posted" % results[0].stdout[-200:])
    faults += 1
kc.compared(3, "runs", faults)
