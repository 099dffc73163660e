# kelmo-check
"""The README against the program it describes: every verb `kelmo --help`
lists is in the README's verb table and in tools/kelmo/README.md; the
formats table is what `kelmo formats` answers, and each of its claims
holds (a file of the format opens, saves in its own format, is made new,
is drawn to PDF, or is refused where the table says no); and the quick
start's example commands, run as written, print what the README shows."""

import os
import re
import shutil
import subprocess

import kelmo_check as k

KELMO = k.kelmo()
ROOT = os.path.dirname(k.source_dir())
faults = k.Faults(limit=30)


def read(path):
    with open(os.path.join(ROOT, path), encoding="utf-8") as f:
        return f.read()


def table(text, heading):
    """The rows of the first Markdown table after `heading`, as lists of
    cells with their backquotes removed (the header row first)."""
    at = text.find("\n" + heading + "\n")
    if at < 0:
        k.fail("README has no section %r" % heading)
    rows = []
    for line in text[at + len(heading) + 2:].splitlines():
        if line.startswith("|"):
            cells = [cell.strip().strip("`") for cell in line.strip().strip("|").split("|")]
            if not all(re.fullmatch(r"-+", cell) for cell in cells):
                rows.append(cells)
        elif rows:
            break
    return rows


readme = read("README.md")
manual = read("tools/kelmo/README.md")

# --- verbs ------------------------------------------------------------------
helped = k.run_kelmo("--help", text=True).stdout
verbs = re.findall(r"^  ([a-z]+) ", helped.split("Commands:", 1)[-1], re.M)
faults.check(len(verbs) >= 10, "kelmo --help lists only %d verbs" % len(verbs))
listed = {row[0] for row in table(readme, "## The verbs")[1:]}
for verb in verbs:
    faults.check(verb in listed, "verb %s is not in the README's table" % verb)
    faults.check(re.search(r"`kelmo %s\b" % verb, manual) is not None,
                 "verb %s is not described in tools/kelmo/README.md" % verb)
for verb in listed - set(verbs):
    faults.bad("the README's table lists %s, which kelmo --help does not" % verb)

# --- formats ----------------------------------------------------------------
answered = [line.split("\t") for line in k.run_kelmo("formats", text=True).stdout.splitlines()]
documented = table(readme, "## The formats")
faults.check(answered == documented, "the formats table differs from kelmo formats:\n  %s\n  %s"
             % ("\n  ".join("\t".join(r) for r in documented), "\n  ".join("\t".join(r) for r in answered)))

corpus = k.corpus_dir()
samples = {}
if k.available(corpus):
    for row in k.rows(corpus):
        path = os.path.join(corpus, row["path"])
        ext = os.path.splitext(path)[1].lower()
        if row["encrypted"] != "no" or not os.path.isfile(path):
            continue
        # The corpus's own generated files first: they are plain examples
        # of each format, where collected files may be refused by design.
        if ext not in samples or (row["path"].startswith("generated/") and not samples[ext][1]):
            samples[ext] = (path, row["path"].startswith("generated/"))

claims = 0
with k.scratch() as folder:
    for row in answered[1:]:
        name, extension, _, opens, saves, new, draws = row
        made = None
        if new != "no":
            made = os.path.join(folder, "new" + extension)
            result = k.run_kelmo("edit", "--new", new, "-o", made)
            claims += 1
            faults.check(result.returncode == 0 and os.path.isfile(made),
                         "%s: edit --new %s failed: %s" % (name, new, result.stderr[-300:]))
        sample = samples[extension][0] if extension in samples else made
        if not sample or not os.path.exists(sample):
            print("note: no %s file to check its claims on" % name)
            continue
        if opens == "yes":
            result = k.run_kelmo("text", sample)
            claims += 1
            faults.check(result.returncode == 0, "%s: %s does not open: %s" % (name, sample, result.stderr[-300:]))
        if saves == "yes":
            saved = os.path.join(folder, "saved" + extension)
            result = k.run_kelmo("edit", sample, "-o", saved)
            reopened = k.run_kelmo("text", saved) if result.returncode == 0 else result
            claims += 1
            faults.check(reopened.returncode == 0, "%s: %s does not save and reopen: %s"
                         % (name, sample, reopened.stderr[-300:]))
        drawn = os.path.join(folder, "drawn-%s.pdf" % extension.strip("."))
        result = k.run_kelmo("convert", sample, drawn)
        claims += 1
        if draws == "yes":
            faults.check(result.returncode == 0 and os.path.getsize(drawn) > 0,
                         "%s: %s is not drawn: %s" % (name, sample, result.stderr[-300:]))
        else:
            faults.check(result.returncode != 0, "%s: the table says no drawing, but convert drew it" % name)

# --- the quick start's examples -----------------------------------------------
block = re.search(r"\n```\n(\$ .*?)\n```\n", readme, re.S)
examples = []
if block:
    for line in block.group(1).split("\n"):
        if line.startswith("$ "):
            examples.append([line[2:], []])
        elif examples:
            examples[-1][1].append(line)
faults.check(len(examples) >= 4, "the quick start shows %d example commands, not four" % len(examples))
if k.available(corpus):
    with k.scratch() as folder:
        work = os.path.join(folder, "checkout")
        os.mkdir(work)
        os.symlink(os.path.dirname(corpus), os.path.join(folder, "shared"))
        env = dict(os.environ, PATH=os.path.dirname(KELMO) + os.pathsep + os.environ.get("PATH", ""))
        for command, expected in examples:
            ran = subprocess.run(["bash", "-o", "pipefail", "-c", command], cwd=work, env=env,
                                 capture_output=True, text=True)
            shown = ran.stdout.rstrip("\n").split("\n") if ran.stdout else []
            claims += 1
            faults.check(ran.returncode in (0, 141) and shown == expected,
                         "README example %r printed %r (status %d), not %r"
                         % (command, shown, ran.returncode, expected))
else:
    print("note: the corpus is absent, so the examples are not run")

faults.finish(len(verbs) + len(answered) + claims, "verbs, formats and claims")
