#!/bin/sh
# Draws every preset shape with LibreOffice and with our evaluator and
# compares the filled areas. The script writes a PPTX of its own (one slide
# per preset and aspect ratio, non-default adjust values, black fill, no
# outline), LibreOffice turns it into PDF, pdftoppm into grey pages, and
# kelmo_preset_raster draws our paths in the same boxes and measures the
# overlap (intersection over union). Each shape must reach 0.97, except the
# presets listed in KNOWN below with the reason they differ.
# Exits 77 (skipped) without soffice or pdftoppm.
set -eu

HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
"$PY" "$HERE/libreoffice.py" available
command -v pdftoppm >/dev/null 2>&1 || { echo "SKIP: pdftoppm (poppler-utils) is not installed"; exit 77; }
raster="${KELMO_BINARY_DIR:-build/test}/tests/kelmo_preset_raster"
[ -x "$raster" ] || { echo "SKIP: $raster is not built"; exit 77; }
kelmo="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Keep the pages and the overlap pictures of failing shapes when asked.
keep="${KELMO_PRESET_RENDER_KEEP:-}"

"$kelmo" presets >"$work/presets.tsv"
"$PY" - "$work" <<'PYEOF'
import sys, zipfile
work = sys.argv[1]
DPI = 100
EMU = 914400
# Boxes in inches on a 10 x 7.5 inch slide: wide, square and tall.
BOXES = [(2.0, 2.25, 6.0, 3.0), (3.0, 1.75, 4.0, 4.0), (3.75, 1.25, 2.5, 5.0)]
presets = []
for line in open(f'{work}/presets.tsv'):
    fields = line.rstrip('\n').split('\t')
    adjust = []
    for f in fields[2:]:
        name, value = f.split('=', 1)
        v = float(value)
        # Away from the default, inside the usual range.
        adjust.append((name, int(round(v * 0.75)) if v != 0 else 5000))
    presets.append((fields[1], adjust))

P = 'xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" xmlns:p="http://schemas.openxmlformats.org/presentationml/2006/main"'
REL = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships'
def rels(items):
    body = ''.join(f'<Relationship Id="{i}" Type="{REL}/{t}" Target="{target}"/>' for i, t, target in items)
    return f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">{body}</Relationships>'
TREE = '<p:nvGrpSpPr><p:cNvPr id="1" name=""/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr><p:grpSpPr/>'
theme = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?><a:theme xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" name="Plain"><a:themeElements>'
    '<a:clrScheme name="Plain">' + ''.join(f'<a:{n}><a:srgbClr val="{v}"/></a:{n}>' for n, v in [('dk1', '000000'), ('lt1', 'FFFFFF'), ('dk2', '000000'), ('lt2', 'FFFFFF'), ('accent1', '000000'), ('accent2', '000000'), ('accent3', '000000'), ('accent4', '000000'), ('accent5', '000000'), ('accent6', '000000'), ('hlink', '0000FF'), ('folHlink', '800080')]) + '</a:clrScheme>'
    '<a:fontScheme name="Plain"><a:majorFont><a:latin typeface="DejaVu Sans"/><a:ea typeface=""/><a:cs typeface=""/></a:majorFont><a:minorFont><a:latin typeface="DejaVu Sans"/><a:ea typeface=""/><a:cs typeface=""/></a:minorFont></a:fontScheme>'
    '<a:fmtScheme name="Plain"><a:fillStyleLst>' + '<a:solidFill><a:schemeClr val="phClr"/></a:solidFill>' * 3 + '</a:fillStyleLst><a:lnStyleLst>' + '<a:ln w="9525"><a:solidFill><a:schemeClr val="phClr"/></a:solidFill></a:ln>' * 3 + '</a:lnStyleLst>'
    '<a:effectStyleLst>' + '<a:effectStyle><a:effectLst/></a:effectStyle>' * 3 + '</a:effectStyleLst><a:bgFillStyleLst>' + '<a:solidFill><a:schemeClr val="phClr"/></a:solidFill>' * 3 + '</a:bgFillStyleLst></a:fmtScheme>'
    '</a:themeElements></a:theme>')
master = (f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?><p:sldMaster {P}><p:cSld><p:bg><p:bgPr><a:solidFill><a:srgbClr val="FFFFFF"/></a:solidFill><a:effectLst/></p:bgPr></p:bg><p:spTree>{TREE}</p:spTree></p:cSld>'
    '<p:clrMap bg1="lt1" tx1="dk1" bg2="lt2" tx2="dk2" accent1="accent1" accent2="accent2" accent3="accent3" accent4="accent4" accent5="accent5" accent6="accent6" hlink="hlink" folHlink="folHlink"/>'
    '<p:sldLayoutIdLst><p:sldLayoutId id="2147483649" r:id="rId1"/></p:sldLayoutIdLst></p:sldMaster>')
layout = f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?><p:sldLayout {P} type="blank"><p:cSld name="Blank"><p:spTree>{TREE}</p:spTree></p:cSld><p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr></p:sldLayout>'

slides, jobs = [], []
for name, adjust in presets:
    av = ''.join(f'<a:gd name="{n}" fmla="val {v}"/>' for n, v in adjust)
    for x, y, w, h in BOXES:
        n = len(slides) + 1
        shape = (f'<p:sp><p:nvSpPr><p:cNvPr id="2" name="{name}"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr>'
            f'<a:xfrm><a:off x="{int(x * EMU)}" y="{int(y * EMU)}"/><a:ext cx="{int(w * EMU)}" cy="{int(h * EMU)}"/></a:xfrm>'
            f'<a:prstGeom prst="{name}"><a:avLst>{av}</a:avLst></a:prstGeom><a:solidFill><a:srgbClr val="000000"/></a:solidFill><a:ln><a:noFill/></a:ln></p:spPr></p:sp>')
        slides.append(f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?><p:sld {P}><p:cSld><p:spTree>{TREE}{shape}</p:spTree></p:cSld><p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr></p:sld>')
        jobs.append((n, name, x * DPI, y * DPI, w * DPI, h * DPI, adjust))

ct = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
    '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/>'
    '<Override PartName="/ppt/presentation.xml" ContentType="application/vnd.openxmlformats-officedocument.presentationml.presentation.main+xml"/>'
    '<Override PartName="/ppt/slideMasters/slideMaster1.xml" ContentType="application/vnd.openxmlformats-officedocument.presentationml.slideMaster+xml"/>'
    '<Override PartName="/ppt/slideLayouts/slideLayout1.xml" ContentType="application/vnd.openxmlformats-officedocument.presentationml.slideLayout+xml"/>'
    '<Override PartName="/ppt/theme/theme1.xml" ContentType="application/vnd.openxmlformats-officedocument.theme+xml"/>'
    + ''.join(f'<Override PartName="/ppt/slides/slide{i}.xml" ContentType="application/vnd.openxmlformats-officedocument.presentationml.slide+xml"/>' for i in range(1, len(slides) + 1))
    + '</Types>')
pres = (f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?><p:presentation {P}><p:sldMasterIdLst><p:sldMasterId id="2147483648" r:id="rId1"/></p:sldMasterIdLst><p:sldIdLst>'
    + ''.join(f'<p:sldId id="{255 + i}" r:id="rId{i + 2}"/>' for i in range(1, len(slides) + 1))
    + '</p:sldIdLst><p:sldSz cx="9144000" cy="6858000"/><p:notesSz cx="6858000" cy="9144000"/></p:presentation>')
with zipfile.ZipFile(f'{work}/deck.pptx', 'w', zipfile.ZIP_DEFLATED) as z:
    z.writestr('[Content_Types].xml', ct)
    z.writestr('_rels/.rels', rels([('rId1', 'officeDocument', 'ppt/presentation.xml')]))
    z.writestr('ppt/presentation.xml', pres)
    z.writestr('ppt/_rels/presentation.xml.rels', rels([('rId1', 'slideMaster', 'slideMasters/slideMaster1.xml')]
        + [(f'rId{i + 2}', 'slide', f'slides/slide{i}.xml') for i in range(1, len(slides) + 1)]
        + [(f'rId{len(slides) + 2}', 'theme', 'theme/theme1.xml')]))
    z.writestr('ppt/slideMasters/slideMaster1.xml', master)
    z.writestr('ppt/slideMasters/_rels/slideMaster1.xml.rels', rels([('rId1', 'slideLayout', '../slideLayouts/slideLayout1.xml'), ('rId2', 'theme', '../theme/theme1.xml')]))
    z.writestr('ppt/slideLayouts/slideLayout1.xml', layout)
    z.writestr('ppt/slideLayouts/_rels/slideLayout1.xml.rels', rels([('rId1', 'slideMaster', '../slideMasters/slideMaster1.xml')]))
    z.writestr('ppt/theme/theme1.xml', theme)
    for i, s in enumerate(slides, 1):
        z.writestr(f'ppt/slides/slide{i}.xml', s)
        z.writestr(f'ppt/slides/_rels/slide{i}.xml.rels', rels([('rId1', 'slideLayout', '../slideLayouts/slideLayout1.xml')]))
digits = len(str(len(slides)))
with open(f'{work}/jobs.txt', 'w') as out:
    for n, name, x, y, w, h, adjust in jobs:
        out.write(f'{work}/page-{n:0{digits}d}.pgm {name} {x:g} {y:g} {w:g} {h:g} ' + ' '.join(f'{a}={v}' for a, v in adjust) + '\n')
PYEOF

"$PY" "$HERE/libreoffice.py" convert --to pdf --outdir "$work" "$work/deck.pptx"
pdftoppm -r 100 -gray "$work/deck.pdf" "$work/page"
diffs="$work/diff"
mkdir -p "$diffs"
"$raster" --diff-dir "$diffs" --threshold 0.97 "$work/jobs.txt" >"$work/overlap.txt"

# Presets that differ for a known reason, one "name: reason" a line.
KNOWN="funnel: LibreOffice stops the rim's outer arc short on the right, so its funnel is lopsided, while the guides and our drawing are mirror-symmetric"

status=0
"$PY" - "$work/overlap.txt" "$KNOWN" <<'PYEOF' || status=$?
import sys
rows = [l.split() for l in open(sys.argv[1])]
known = dict((k.split(':', 1)[0].strip(), k.split(':', 1)[1].strip()) for k in sys.argv[2].splitlines() if ':' in k)
failing, outline_only, worst = {}, set(), {}
for name, page, iou, ours, theirs in rows:
    iou, ours, theirs = float(iou), int(ours), int(theirs)
    if ours == 0 and theirs == 0:
        outline_only.add(name)
        continue
    worst[name] = min(worst.get(name, 1.0), iou)
    if iou < 0.97:
        failing.setdefault(name, []).append(f'{page}={iou:.3f}')
print(f'compared {len(rows)} shapes, {len(worst)} presets with a filled area, outline only: {" ".join(sorted(outline_only))}')
unexpected = []
for name in sorted(failing):
    reason = known.get(name)
    print(('KNOWN ' if reason else 'FAIL ') + name + ' ' + ' '.join(failing[name]) + (f' ({reason})' if reason else ''))
    if not reason:
        unexpected.append(name)
for name in sorted(set(known) - set(failing)):
    print(f'NOTE {name} is listed as known but now matches (worst {worst.get(name, 1.0):.3f})')
sys.exit(1 if unexpected or not rows else 0)
PYEOF
if [ -n "$keep" ]; then
    mkdir -p "$keep" && cp -r "$diffs" "$work/overlap.txt" "$work/deck.pptx" "$work/deck.pdf" "$keep"/
fi
exit $status
