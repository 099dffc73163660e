# kelmo-check
"""kelmo text, find and dump slides|shapes over presentations: a protected
deck answers 3 without a password and 5 with a wrong one, and opens with
the right one, a PPT deck protected with RC4 CryptoAPI likewise; find
reports the paragraphs text lists; a PPT renamed .pptx opens as the PPT it
is; a damaged package and a PPT deck of an unknown header token fail with
one line."""
import os
import shutil

import kelmo_check as kc

generated = os.path.join(kc.corpus(), "generated")
work = kc.scratch_dir()
good = kc.password_file(work, "secret")
wrong = kc.password_file(work, "nope")
source = os.path.join(generated, "gen-pptx-lo-shapes.pptx")
agile = os.path.join(generated, "gen-enc-agile-officecrypto.pptx")
standard = os.path.join(generated, "gen-enc-standard-officecrypto.pptx")

cases = []
for deck in ("gen-enc-agile-officecrypto.pptx", "gen-enc-standard-lo.pptx", "gen-enc-standard-officecrypto.pptx"):
    deck = os.path.join(generated, deck)
    for verb in (["text"], ["text", "--json"], ["dump", "slides"], ["dump", "shapes"]):
        if verb[0] == "dump":
            cases += [(3, ["dump", deck, verb[1]]),
                      (5, ["dump", "--password-file", wrong, deck, verb[1]]),
                      (0, ["dump", "--password-file", good, deck, verb[1]])]
        else:
            cases += [(3, verb + [deck]),
                      (5, verb + ["--password-file", wrong, deck]),
                      (0, verb + ["--password-file", good, deck])]
    cases += [(3, ["find", deck, "member"]),
              (5, ["find", "--password-file", wrong, deck, "member"])]

# A protected PPT deck: 3, 5, then its text through the model.
slideshow = os.path.join(kc.corpus(), "poi", "slideshow")
ppt = os.path.join(slideshow, "Password_Protected-hello.ppt")
hello = kc.password_file(work, "hello")
for verb in (["text"], ["text", "--json"], ["find"]):
    tail = ["protected"] if verb[0] == "find" else []
    cases += [(3, [verb[0], ppt] + verb[1:] + tail),
              (5, [verb[0], "--password-file", wrong, ppt] + verb[1:] + tail),
              (0, [verb[0], "--password-file", hello, ppt] + verb[1:] + tail)]
cases += [(3, ["dump", ppt, "slides"]), (0, ["dump", "--password-file", hello, ppt, "shapes"])]
# The header token of "Current User" made unknown: refused in one line.
token = os.path.join(work, "token.ppt")
with open(os.path.join(generated, "gen-pptx-lo.ppt"), "rb") as f:
    data = bytearray(f.read())
at = data.find(bytes.fromhex("5FC091E3"))
data[at:at + 4] = bytes(4)
with open(token, "wb") as f:
    f.write(data)
cases += [(1, ["text", token], "unknown header token")]

# The protected decks show what their plain source shows; find gives the
# paragraph indexes of the lines text prints, headings left out.
PLAIN, AGILE, FIND, FIND_PROTECTED = range(len(cases), len(cases) + 4)
cases += [(0, ["text", source]),
          (0, ["text", "--password-file", good, agile]),
          (0, ["find", source, "group member"]),
          (0, ["find", "--password-file", good, standard, "group member"])]

# A binary presentation renamed opens as the binary deck it is, whatever its
# name; a damaged ZIP is refused.
renamed = os.path.join(work, "renamed.pptx")
shutil.copyfile(os.path.join(generated, "gen-pptx-lo.ppt"), renamed)
cut = os.path.join(work, "cut.pptx")
with open(source, "rb") as f, open(cut, "wb") as g:
    g.write(f.read(2000))
cases += [(0, ["text", renamed]), (1, ["text", cut]), (1, ["dump", cut, "slides"])]

faults, results = kc.expect_statuses(cases, one_line=(1, 2, 3, 4, 5))
plain = results[PLAIN].stdout
if results[AGILE].stdout != plain:
    faults += 1
    print("FAIL: the agile deck's text differs from its source's")
lines = kc.lines(plain)
if "# slide 1" not in lines:
    faults += 1
    print("FAIL: no slide heading in: %r" % lines[:3])
body = [line for line in lines if not line.startswith("# ")]
want = [str(i) for i, line in enumerate(body) if "group member" in line.lower()]


def found(result):
    """The paragraph indexes find printed, repeats in a row once."""
    indexes = [line.split("\t")[0] for line in kc.lines(result.stdout)]
    return [x for i, x in enumerate(indexes) if i == 0 or indexes[i - 1] != x]


if not want:
    faults += 1
    print("FAIL: the source deck has no 'group member' line")
if found(results[FIND]) != want:
    faults += 1
    print("FAIL: find gave paragraphs %s, expected %s" % (found(results[FIND]), want))
if found(results[FIND_PROTECTED]) != want:
    faults += 1
    print("FAIL: find in the protected deck differs")
kc.compared(len(cases) + 3, "command lines and outputs", faults)
