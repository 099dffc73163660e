# kelmo-check
"""kelmo container as a script uses it, read with the system's own tools:
`stat -c %a` and `find ROOT ! -perm 600 -type f` see only 0700 folders and
0600 files after init and config set; a refused root (a link, a folder
others may write) gives status 1 and one line; the policy shown fails
closed on a corrupt file and changes with an edit of the file."""

import json
import os

import kelmo_check as kc

kc.need_programs("find", "stat", package="findutils, coreutils")
base = kc.scratch_dir("kelmo-container-")
root = os.path.join(base, "root")
problems = []


def expect(condition, what):
    if not condition:
        problems.append(what)


old_umask = os.umask(0)
try:
    r = kc.run_kelmo("container", "init", root, "--policy", "allowPrinting=2", text=True)
    expect(r.returncode == 0, "init: %d %s" % (r.returncode, r.stderr.strip()))
    r = kc.run_kelmo("container", "config", root, "set", "enableSaveAs=false", text=True)
    expect(r.returncode == 0, "config set: %d %s" % (r.returncode, r.stderr.strip()))
finally:
    os.umask(old_umask)
loose = kc.run("find", root, "!", "-perm", "600", "-type", "f", text=True)
expect(loose.stdout.strip() == "", "files not 0600: " + loose.stdout.strip())
folders = kc.run("find", root, "-type", "d", text=True).stdout.split()
modes = kc.run("stat", "-c", "%a %n", *folders, text=True).stdout.splitlines()
expect(len(modes) == 7, "folders: %r" % modes)
for line in modes:
    expect(line.startswith("700 "), "folder not 0700: " + line)

shown = kc.run_kelmo("container", "config", root, "show", "--json", text=True)
settings = json.loads(shown.stdout)
expect(settings["allowPrinting"] == 2 and settings["copyPasteOn"] == 0 and settings["enableSaveAs"] is False
       and settings["enableInsertPhoto"] is True, "settings after init: %r" % settings)

# Another program edits the file: the next question sees it.
path = os.path.join(root, "container.json")
with open(path) as handle:
    document = json.load(handle)
document["configuration"]["copyPasteOn"] = 1
with open(path, "w") as handle:
    json.dump(document, handle)
settings = json.loads(kc.run_kelmo("container", "config", root, "show", "--json", text=True).stdout)
expect(settings["features"]["102"] is False, "copyPasteOn 1 still lets hand-overs in: %r" % settings)

# Corrupt: every value fails closed, and the problem is named.
with open(path, "w") as handle:
    handle.write('{"configuration": {"copyPasteOn": 0}, "policy": {"allowPrinting": 1')
settings = json.loads(kc.run_kelmo("container", "config", root, "show", "--json", text=True).stdout)
expect(settings["copyPasteOn"] == 1 and settings["allowPrinting"] == 0 and not settings["enableSaveAs"]
       and settings["problems"], "a corrupt file did not fail closed: %r" % settings)
r = kc.run_kelmo("container", "config", root, "set", "allowPrinting=1", text=True)
expect(r.returncode == 1 and len(r.stderr.strip().splitlines()) == 1, "set on a corrupt file: %r" % r.stderr)

# Refused roots: status 1, one line, nothing made.
link = os.path.join(base, "link")
os.symlink(root, link)
shared = os.path.join(base, "shared")
os.mkdir(shared)
os.chmod(shared, 0o777)
for refused in (link, shared):
    r = kc.run_kelmo("container", "init", refused, text=True)
    expect(r.returncode == 1 and len(r.stderr.strip().splitlines()) == 1,
           "%s: status %d, %r" % (refused, r.returncode, r.stderr))
expect(not os.path.exists(os.path.join(shared, "Documents")), "a refused root was filled")
r = kc.run_kelmo("container", "init", text=True)
expect(r.returncode == 2, "usage: %d" % r.returncode)

r = kc.run_kelmo("container", "outbox", root, "--json", text=True)
expect(r.returncode == 0 and json.loads(r.stdout) == {"messages": [], "print": []}, "outbox: %r" % r.stdout)

for problem in problems:
    print(problem)
kc.compared(12, "container checks", faults=len(problems))
