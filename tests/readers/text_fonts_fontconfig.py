# kelmo-check
"""The text layer's font lookup against fontconfig's own tools under the
same FONTCONFIG_FILE (the project's configuration): fc-match names the file
our lookup chose for each family name of the table, fc-list gives the
families our family list holds. Then a configuration whose font folder holds
a garbage and a truncated font: the lookup skips both and still answers."""

import os
import subprocess

import kelmo_check as k

fc_match, fc_list = k.need_programs("fc-match", "fc-list", package="fontconfig")
probe = k.test_program("kelmo_text_probe")
config = os.environ.get("FONTCONFIG_FILE", "")
if not config.endswith(os.path.join("resources", "fonts", "fonts.conf")):
    k.skip("FONTCONFIG_FILE does not name the project's font configuration")
faults = k.Faults(limit=30)
compared = 0

# (name, size, traits, fc-match pattern, family we expect)
ROWS = [
    ("Calibri", 11, 0, "Calibri:size=11", "Carlito"),
    ("Cambria", 12, 2, "Cambria:bold", "Caladea"),
    ("Times New Roman", 12, 1, "Times New Roman:italic", "Liberation Serif"),
    ("Courier", 12, 0, "Courier", "Liberation Mono"),
    ("Courier New", 12, 3, "Courier New:bold:italic", "Liberation Mono"),
    ("Arial", 12, 0, "Arial", "Liberation Sans"),
    ("Helvetica", 12, 2, "Helvetica:bold", "Liberation Sans"),
    ("Helvetica Neue", 12, 0, "Helvetica Neue", "Liberation Sans"),
    ("Times", 12, 0, "Times", "Liberation Serif"),
    ("", 12, 0, "", "DejaVu Sans"),
    ("NoSuchFont", 12, 0, "NoSuchFont", "DejaVu Sans"),
    ("Segoe UI", 12, 0, "Segoe UI", "DejaVu Sans"),
    ("Carlito", 12, 2, "Carlito:bold", "Carlito"),
    ("Caladea", 12, 1, "Caladea:italic", "Caladea"),
    ("Symbol", 12, 0, "Symbol", "Standard Symbols PS"),
    ("Wingdings", 12, 0, "Wingdings", "OpenSymbol"),
    ("Webdings", 12, 0, "Webdings", "OpenSymbol"),
    ("DejaVu Sans", 12, 2, "DejaVu Sans:bold", "DejaVu Sans"),
    ("Liberation Sans", 12, 3, "Liberation Sans:bold:italic", "Liberation Sans"),
]


def lookup(rows, env=None):
    stdin = "".join("%s\t%s\t%d\n" % (name, size, traits) for name, size, traits in rows)
    result = k.run(probe, "lookup", stdin=stdin, env=env, text=True)
    if result.returncode != 0:
        k.fail("lookup ended with status %d: %s" % (result.returncode, result.stderr.strip()))
    return [line.split("\t") for line in result.stdout.splitlines()]


answers = lookup([(name, size, traits) for name, size, traits, _, _ in ROWS])
faults.check(len(answers) == len(ROWS), "%d answers for %d names" % (len(answers), len(ROWS)))
for (name, size, traits, pattern, family), answer in zip(ROWS, answers):
    compared += 1
    theirs = subprocess.run([fc_match, "-f", "%{file}", pattern], capture_output=True, text=True).stdout
    faults.check(answer[0] == family, "%r traits %d: family %s, expected %s" % (name, traits, answer[0], family))
    faults.check(answer[2] == theirs, "%r traits %d: our file %s, fc-match %r names %s"
                 % (name, traits, answer[2], pattern, theirs))
    faults.check(float(answer[4]) == size, "%r: size %s" % (name, answer[4]))

listed = subprocess.run([fc_list, ":", "family"], capture_output=True, text=True, check=True).stdout
theirs = {line.split(",")[0] for line in listed.splitlines() if line}
ours = set(subprocess.run([probe, "families"], capture_output=True, text=True, check=True).stdout.splitlines())
compared += 1
faults.check(ours == theirs, "families differ: only ours %s, only fc-list's %s"
             % (sorted(ours - theirs), sorted(theirs - ours)))

# A font folder holding a garbage file, a truncated font and a font whose
# tables claim more than the file holds, beside the real DejaVu folder.
dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
if not os.path.isfile(dejavu):
    k.skip("DejaVu Sans is missing (fonts-dejavu-core)")
folder = k.scratch_dir("kelmo-text-fonts-")
fonts = os.path.join(folder, "fonts")
os.mkdir(fonts)
with open(dejavu, "rb") as f:
    real = f.read()
with open(os.path.join(fonts, "garbage.ttf"), "wb") as f:
    f.write(bytes((i * 37 + 11) & 0xFF for i in range(5000)))
with open(os.path.join(fonts, "truncated.ttf"), "wb") as f:
    f.write(real[:len(real) // 3])
with open(os.path.join(fonts, "header-only.ttf"), "wb") as f:
    f.write(real[:12 + 16 * 4])
with open(os.path.join(fonts, "empty.ttf"), "wb") as f:
    pass
hostile_config = os.path.join(folder, "fonts.conf")
with open(hostile_config, "w") as f:
    f.write('<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">\n<fontconfig>\n'
            '  <dir>%s</dir>\n  <dir>%s</dir>\n  <cachedir>%s</cachedir>\n</fontconfig>\n'
            % (fonts, os.path.dirname(dejavu), os.path.join(folder, "cache")))
env = {"FONTCONFIG_FILE": hostile_config}
names = [("DejaVu Sans", 12, 0), ("", 10, 0), ("NoSuchFont", 10, 2), ("DejaVu Sans", 10, 1)]
answers = lookup(names, env=env)
for (name, _, traits), answer in zip(names, answers):
    compared += 1
    faults.check(len(answer) == 9 and answer[2].startswith(os.path.dirname(dejavu) + "/"),
                 "%r traits %d beside hostile fonts: %s" % (name, traits, answer))
    faults.check(len(answer) == 9 and float(answer[5]) > 0 > float(answer[6]),
                 "%r: metrics %s" % (name, answer[5:7]))
faults.check(len(answers) == len(names), "%d answers for %d names beside hostile fonts" % (len(answers), len(names)))
measured = k.run(probe, "measure", "DejaVu Sans", 12, 0, stdin="Hello\n", env=env, text=True)
compared += 1
faults.check(measured.returncode == 0 and float(measured.stdout) > 0, "measuring beside hostile fonts: %r" % measured)

faults.finish(compared, "font names and family lists")
