# kelmo-check
"""The preset table as `kelmo presets` reports it (numbers, names, default
adjust values) agrees with the avLst of every preset in the DrawingML
preset definitions file, read here with lxml."""

import kelmo_check as kc
kc.need_modules("lxml")
import subprocess, sys
from lxml import etree
kelmo, defs = kc.kelmo(), kc.shared_file("data/presetShapeDefinitions.xml")
A = '{http://schemas.openxmlformats.org/drawingml/2006/main}'

want = {}
for preset in etree.parse(defs).getroot():
    if not isinstance(preset.tag, str):
        continue
    values = []
    av = preset.find(A + 'avLst')
    for gd in (av if av is not None else []):
        words = gd.get('fmla').split()
        assert words[0] == 'val' and len(words) == 2, (preset.tag, gd.get('fmla'))
        values.append((gd.get('name'), float(words[1])))
    want[preset.tag] = values
# Numbers are positions in case-insensitive name order.
order = sorted(want, key=str.lower)

out = subprocess.run([kelmo, 'presets'], capture_output=True, text=True)
if out.returncode != 0:
    sys.exit('kelmo presets failed: ' + out.stderr)
failures, got_names = [], []
for line in out.stdout.splitlines():
    fields = line.split('\t')
    number, name = int(fields[0]), fields[1]
    got_names.append(name)
    got = [(f.split('=', 1)[0], float(f.split('=', 1)[1])) for f in fields[2:]]
    if name not in want:
        failures.append((name, 'not in the definitions file'))
        continue
    if number >= len(order) or order[number] != name:
        failures.append((name, 'number', number))
    if got != want[name]:
        failures.append((name, 'adjust values', got, want[name]))
missing = sorted(set(want) - set(got_names))
if missing:
    failures.append(('missing presets', missing))
if len(got_names) != len(want):
    failures.append(('preset count', len(got_names), len(want)))

# A named preset answers alone; an unknown name fails.
one = subprocess.run([kelmo, 'presets', 'star5'], capture_output=True, text=True)
if one.stdout.split('\t')[1:2] != ['star5'] or one.returncode != 0:
    failures.append(('presets star5', one.stdout))
if subprocess.run([kelmo, 'presets', 'noSuchShape'], capture_output=True).returncode != 1:
    failures.append(('presets noSuchShape', 'did not fail'))

print(f'compared {len(got_names)} presets with {sum(len(v) for v in want.values())} adjust values')
for f in failures:
    print('FAIL', *f)
kc.compared(len(got_names), "presets", len(failures))
