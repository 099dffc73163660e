#!/usr/bin/python3
# kelmo-check
"""python-docx reads what the page view's formatting commands saved:
twenty seeded scripts on each of ten corpus DOCX files (selections by
offsets and the character, paragraph, list and column commands), each
saved by the engine's DOCX writer and checked run by run and paragraph by
paragraph against what the script set (the rules: edit_scripts.py),
copies and cuts pasted in the same and into a second document too."""

import edit_scripts
import kelmo_check as k

k.need_modules("docx", "lxml")
out = k.scratch_dir("kelmo-edit-scripts-")
records = edit_scripts.run(out)
faults = []
failed = 0
checked = 0
clipboard = 0
seconds = 0
for record in records:
    if "error" in record:
        faults.append("%s seed %d: %s (steps %s)" % (record["file"], record["seed"], record["error"],
                                                     record.get("steps")))
        failed += 1
        continue
    clipboard += record["clipboard"]
    seconds += 1 if record["second"] else 0
    checked += len(record["runs"]) + len(record["paras"]) + len(record["sequence"])
    if record["second"]:
        checked += len(record["second"]["runs"]) + len(record["second"]["paras"]) + len(record["second"]["texts"])
    mine = edit_scripts.check(record)
    failed += 1 if mine else 0
    faults.extend(mine)
for fault in faults[:40]:
    print(fault)
print("%d scripts, %d expectations, %d clipboard steps, %d second documents" % (
    len(records), checked, clipboard, seconds))
k.compared(len(records), "scripts", failed)
