# kelmo-check
"""kelmo find's search options (--case, --begins, --ends, --word) on every
corpus DOCX file against a Python reference of the document editor's match
rules over python-docx's paragraph texts: the engine's occurrences are the
case-insensitive, non-overlapping matches of the whole term in the text
with every paragraph mark read as a space; --case keeps those whose text
equals the term unit for unit; --begins those at the start or after a
space, --ends those before a space (a mark is no space), --word those with
no ASCII letter or digit on either side (the side after is not tested when
the match reaches the glyph before the final mark). A document whose
paragraphs python-docx and kelmo text read differently (tables, fields) is
listed as a difference of text, not compared. kelmo edit's "replace" takes
the same options: on each compared document the first term is replaced
under three option sets and python-docx reads the saved file as the
reference's replacement of those matches."""

import kelmo_check as kc
kc.need_modules('docx')
import collections, json, os, re, sys
import docx

kelmo, corpus = kc.kelmo(), kc.corpus()
WORD = re.compile(r'[A-Za-z0-9]')
HIDDEN = ('.//w:footnoteReference|.//w:endnoteReference|.//w:commentReference|.//w:drawing|.//w:object'
          '|.//w:pict|.//w:fldChar|.//w:fldSimple|.//w:sym|.//w:instrText|.//w:del')
OPTIONS = [[], ['--case'], ['--begins'], ['--ends'], ['--word'], ['--case', '--word'], ['--case', '--begins'],
           ['--case', '--ends']]
# Replacements (one save each, so fewer), a replacement holding the term.
REPLACE_OPTIONS = [['--word'], ['--case', '--begins'], ['--ends']]


def units(text):
    return len(text.encode('utf-16-le')) // 2


def reference(paragraphs, term, options):
    # Offsets in UTF-16 units, as the glyphs count them.
    marks = ''.join(p + '\r' for p in paragraphs)
    spaced = marks.replace('\r', ' ')
    starts, at = [], 0
    for p in paragraphs:
        starts.append(at)
        at += len(p) + 1
    found = []
    for m in re.finditer(re.escape(term), spaced, re.IGNORECASE):
        s, e = m.start(), m.end()
        if '--case' in options and marks[s:e] != term:
            continue
        if '--begins' in options and not (s == 0 or marks[s - 1] == ' '):
            continue
        if '--ends' in options and not (e < len(marks) and marks[e] == ' '):
            continue
        if '--word' in options:
            if s > 0 and WORD.match(marks[s - 1]):
                continue
            if e < len(marks) - 1 and WORD.match(marks[e]):
                continue
        i = max(k for k, st in enumerate(starts) if st <= s)
        found.append((i, units(marks[starts[i]:s]), units(marks[s:e])))
    return found


def replaced(paragraphs, term, options, by):
    """The paragraphs with the reference's matches replaced."""
    out = list(paragraphs)
    for i, offset, length in reversed(reference(paragraphs, term, options)):
        # The offsets count UTF-16 units; these texts are compared only
        # where python-docx and kelmo agree, so index by code point.
        text = out[i]
        units_before = [units(text[:k]) for k in range(len(text) + 1)]
        a, b = units_before.index(offset), units_before.index(offset + length)
        out[i] = text[:a] + by + text[b:]
    return out


def terms_of(paragraphs):
    """Frequent words, one in another case, a piece of a word, and one absent."""
    words = collections.Counter(w for p in paragraphs for w in re.findall(r'[A-Za-z]{3,}', p))
    picked = [w for w, _ in words.most_common(3)]
    if picked:
        picked += [picked[0].swapcase(), picked[0][1:3]]
    return picked + ['zqxjkv']


docs, checked, faults, text_differs = 0, 0, [], []
plans, jobs = [], []
saves = kc.scratch_dir()
tracked = []
for row in kc.rows(corpus):
    if row['format'] != 'docx' or row['encrypted'] != 'no':
        continue
    notes = row['notes'].lower()
    if 'fuzz' in notes or 'malformed' in notes or 'truncat' in notes:
        continue
    full = kc.file_path(corpus, row)
    try:
        opened = docx.Document(full)
        body = opened.paragraphs
        # A replacement there is a tracked change, whose runs python-docx's
        # text leaves out.
        tracks = bool(opened.settings.element.xpath('.//w:trackRevisions'))
        paragraphs = [p.text for p in body]
        # Glyphs python-docx's text leaves out (note and comment marks,
        # pictures, fields, symbols) move the offsets: not compared.
        hidden = any(p._p.xpath(HIDDEN) for p in body)
    except Exception:
        continue
    if hidden:
        text_differs.append(row['path'] + ' (objects or fields in the text)')
        continue
    plans.append(('text', row['path'], paragraphs, None, None))
    jobs.append(['text', '--json', full])
    for term in terms_of(paragraphs):
        for options in OPTIONS:
            plans.append(('find', row['path'], paragraphs, term, options))
            jobs.append(['find', '--json'] + options + ['--', full, term])
    first = terms_of(paragraphs)[0]
    if tracks:
        tracked.append(row['path'])
    for options in REPLACE_OPTIONS if not tracks else []:
        out = os.path.join(saves, '%d.docx' % len(jobs))
        plans.append(('replace', row['path'], paragraphs, first, (options, out)))
        jobs.append(['edit', full, '-o', out, '-e', ' '.join(['replace'] + options + [first, '"[%s]"' % first])])

same_text = {}
for (kind, path, paragraphs, term, options), out in zip(plans, kc.batch(kelmo, jobs)):
    if kind == 'text':
        docs += 1
        ours = json.loads(out.stdout).get('paragraphs') if out.returncode == 0 else None
        tables = json.loads(out.stdout).get('tables') if out.returncode == 0 else None
        same_text[path] = ours == paragraphs and not tables
        if not same_text[path]:
            text_differs.append(path + ' (paragraphs or tables)')
        continue
    if not same_text.get(path):
        continue
    if out.returncode != 0:
        faults.append((path, term, options, 'status %d' % out.returncode, out.stderr[:200]))
        continue
    if kind == 'replace':
        options, saved = options
        want = replaced(paragraphs, term, options, '[%s]' % term)
        got = [p.text for p in docx.Document(saved).paragraphs]
        if got != want:
            faults.append((path, 'replace', term, ' '.join(options),
                           [(i, g, w) for i, (g, w) in enumerate(zip(got, want)) if g != w][:2]))
        checked += 1
        continue
    got = [(o['paragraph'], o['offset'], o['length']) for o in json.loads(out.stdout)['occurrences']]
    want = reference(paragraphs, term, options)
    if got != want:
        faults.append((path, term, ' '.join(options), 'ours not theirs', [x for x in got if x not in want][:3],
                       'theirs not ours', [x for x in want if x not in got][:3]))
    checked += 1

# The replacement's refusals: one line each, nothing saved.
refused = 0
for path, ok in same_text.items():
    if ok:
        source, target = os.path.join(corpus, path), os.path.join(saves, 'refused.docx')
        refused, _ = kc.expect_statuses([
            (1, ['edit', source, '-o', target, '-e', 'replace --word --ends a b'], 'one search type'),
            (1, ['edit', source, '-o', target, '-e', 'replace --case a'], 'the form is'),
        ])
        if os.path.exists(target):
            refused += 1
            print('FAIL: a refused replacement saved', target)
        break
for f in faults:
    print('FAIL', *f)
for path in text_differs:
    print('text differs, not compared:', path)
for path in tracked:
    print('tracks changes, not replaced:', path)
if docs == 0:
    kc.skip('no DOCX file of the corpus opened with python-docx')
kc.compared(checked, 'searches and replacements over %d documents' % len(set(p for p, v in same_text.items() if v)),
            len(faults) + refused)
