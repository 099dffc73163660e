# kelmo-check
"""An equation field without a result (a phonetic guide as Word and
LibreOffice write it: EQ \\o\\ad(\\s\\up 9(guide),base)) shows its base text:
kelmo text reads it, other fields' instructions stay hidden, and an edit
after the base lands after it (doc_build writes the files from the format)."""
import json
import os
import struct

import kelmo_check as kc

import doc_build

B, S, E = "\x13", "\x14", "\x15"
CASES = [
    # (paragraph, text kelmo shows)
    ("Before " + B + " EQ \\* jc2 \\* hps22 \\o\\ad(\\s\\up 10(toukyou),Tokyo)" + E + " after.\r",
     "Before Tokyo after."),
    ("A " + B + "eq \\o\\ac(\\s\\up 5(g),Base)" + E + " B\r", "A Base B"),
    ("Overstrike " + B + " EQ \\o(x,y)" + E + ".\r", "Overstrike xy."),
    # A result shows, not the instructions.
    ("Shown " + B + " EQ \\o\\ad(\\s\\up 9(g),Base)" + S + "Result" + E + " end\r", "Shown Result end"),
    # Other fields and other equations show nothing of their instructions.
    ("Page " + B + " PAGE " + E + " end\r", "Page  end"),
    ("Fraction " + B + " EQ \\f(1,2)" + E + " end\r", "Fraction  end"),
    ("Nested " + B + " EQ \\o(" + B + " PAGE " + E + ",Base)" + E + " end\r", "Nested  end"),
    ("Unclosed " + B + " EQ \\o\\ad(\\s\\up 9(g),Base" + E + " end\r", "Unclosed  end"),
]

work = kc.scratch_dir()
path = os.path.join(work, "equations.doc")
text = "".join(paragraph for paragraph, _ in CASES)
# Field marks are special characters, as every writer marks them.
marks = {i: struct.pack("<HB", doc_build.SPRM_FSPEC, 1) for i, c in enumerate(text) if c in (B, S, E)}
_, data = doc_build.build_doc([paragraph for paragraph, _ in CASES], character_sprms=marks)
with open(path, "wb") as f:
    f.write(data)
result = kc.run_kelmo("text", "--json", path)
if result.returncode != 0:
    kc.fail("kelmo text: " + result.stderr.decode(errors="replace").strip())
paragraphs = json.loads(result.stdout)["paragraphs"]
faults = kc.Faults()
faults.check(len(paragraphs) == len(CASES), "%d paragraphs read, expected %d" % (len(paragraphs), len(CASES)))
for (source, expected), found in zip(CASES, paragraphs):
    faults.check(found == expected, "%r: kelmo %r, expected %r" % (source, found, expected))

# An edit after the base text lands after it, and the field stays whole.
edited = os.path.join(work, "edited.doc")
at = CASES[0][1].index(" after.")
result = kc.run_kelmo("edit", path, "-o", edited, "-e", "insert 0:%d !" % at)
if result.returncode != 0:
    kc.fail("kelmo edit: " + result.stderr.decode(errors="replace").strip())
again = json.loads(kc.run_kelmo("text", "--json", edited).stdout)["paragraphs"]
faults.check(again[:1] == ["Before Tokyo! after."], "after the edit: %r" % again[:1])
faults.finish(len(CASES) + 2, "paragraphs")
