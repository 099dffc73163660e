# kelmo-check
"""A SummaryInformation written by the engine's summary class with every
field set (a Cyrillic title, a Japanese author, cp1252's euro and curly
quotes in the keywords, all four times, the counts, a thumbnail), and a
DocumentSummaryInformation with a presentation format, stored in a compound
file of our writer (kelmo_officebinary_codecs summary), read by olefile
with the same values; kelmo info lists the same."""

import kelmo_check as kc
kc.need_modules('olefile')
import datetime, os, struct, olefile

tool = kc.test_program('kelmo_officebinary_codecs')
kelmo = kc.kelmo()
out = os.path.join(kc.scratch_dir(), 'summary.cfb')
result = kc.run(tool, 'summary', out)
if result.returncode != 0:
    kc.fail('kelmo_officebinary_codecs summary failed: %s' % result.stderr.decode('utf-8', 'replace'))

ole = olefile.OleFileIO(out)
meta = ole.get_metadata()
codec = {65001: 'utf-8', 1252: 'cp1252'}[meta.codepage & 0xFFFF]


def text(value):
    return value.decode(codec) if isinstance(value, bytes) else value


want = {
    'title': '\u041e\u0442\u0447\u0451\u0442 \u0437\u0430 \u043c\u0430\u0440\u0442',
    'subject': 'Subject line',
    'author': '\u5c71\u7530\u592a\u90ce',
    'keywords': '\u20ac and \u201cquotes\u201d',
    'comments': 'Line one\nline two',
    'template': 'Normal.dotm',
    'last_saved_by': 'Last \u00c9diteur',
    'revision_number': '42',
    'creating_application': 'Kelmo Office',
    'total_edit_time': 90 * 60,
    'last_printed': datetime.datetime(2024, 2, 29, 13, 14, 15),
    'create_time': datetime.datetime(2001, 9, 9, 1, 46, 40),
    'last_saved_time': datetime.datetime(2030, 1, 1),
    'num_pages': 12,
    'num_words': 3456,
    'num_chars': 20001,
    'security': 2,
}
faults = kc.Faults()
for attr, value in want.items():
    got = getattr(meta, attr)
    got = text(got) if isinstance(value, str) else got
    faults.check(got == value, '%s: olefile reads %r, written %r' % (attr, got, value))
thumbnail = meta.thumbnail
faults.check(isinstance(thumbnail, bytes) and struct.unpack('<i', thumbnail[:4])[0] == -1
             and thumbnail[4:] == b'\x03\x00\x00\x00WMF\x01\x02', 'thumbnail: olefile reads %r' % (thumbnail,))
faults.check(meta.presentation_target == b'On-screen Show (4:3)',
             'presentation format: olefile reads %r' % (meta.presentation_target,))
faults.check(meta.category is None, 'the presentation format went to the category: %r' % (meta.category,))
faults.check(meta.codepage_doc == 1252, 'document summary code page %r' % (meta.codepage_doc,))

# kelmo info reads back what it wrote.
info = kc.run(kelmo, 'info', out)
lines = {l.split(' ', 2)[1]: l.split(' ', 2)[2] for l in kc.lines(info.stdout) if l.startswith('property ')}
faults.check(lines.get('title') == '"%s"' % want['title'], 'kelmo info title %r' % lines.get('title'))
faults.check(lines.get('comments') == '"Line one\\nline two"', 'kelmo info comments %r' % lines.get('comments'))
faults.check(lines.get('printed') == '2024-02-29T13:14:15Z', 'kelmo info printed %r' % lines.get('printed'))
faults.check(lines.get('presentation-format') == '"On-screen Show (4:3)"',
             'kelmo info presentation format %r' % lines.get('presentation-format'))

# Summary streams that cannot be read: one "# summary: REASON" line after
# what could be read, and status 0.
import cfb_build
header = struct.pack('<HHI', 0xFFFE, 0, 0x00020006) + bytes(16) + struct.pack('<I', 1) \
    + bytes.fromhex('e0859ff2f94f6810ab9108002b27b3d9')
hostile = {
    'huge-count': header + struct.pack('<IIIIII', 48, 52, 0xFFFFFFFF, 1, 16, 0) + bytes(40),
    'byte-order': b'\xff\xfe' + header[2:] + struct.pack('<III', 48, 8, 0),
    'title-then-bad-pad': header + struct.pack('<IIIIIIIHHII', 48, 44, 2, 2, 24, 1, 36, 0x1E, 0, 3, 0x6948)
                          + struct.pack('<HHhH', 2, 0, 1252, 7),
}
for name, stream in hostile.items():
    path = os.path.join(os.path.dirname(out), name + '.cfb')
    with open(path, 'wb') as f:
        f.write(cfb_build.build_cfb([('\x05SummaryInformation', stream), ('WordDocument', bytes(600))]))
    info = kc.run(kelmo, 'info', path)
    notes = [l for l in kc.lines(info.stdout) if l.startswith('# summary: ')]
    faults.check(info.returncode == 0 and len(notes) == 1,
                 '%s: kelmo info status %d, summary notes %r' % (name, info.returncode, notes))
    if name == 'title-then-bad-pad':
        faults.check('property title "Hi"' in kc.lines(info.stdout), '%s: the title read before the fault is lost'
                     % name)
faults.finish(len(want) + 8 + len(hostile) + 1, 'values')
