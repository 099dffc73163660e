// Character and paragraph exceptions and the style runs of a text block:
// what their masks announce, what they write back, and what a body too
// short for its runs does.

#include "PPTTestDecks.h"

#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/EmbeddedDocument.h"
#include "Engine/Document/Styles/ParagraphStyleBase.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/OfficeDocument/Drawing/KelmoDocumentObject.h"
#include "Engine/OfficeDocument/Shapes/KelmoComplexShape.h"
#include "Engine/PPT/PPTDocumentTextInfo.h"
#include "Engine/PPT/PPTTraverser.h"
#include "Engine/Presentation/PresentationHelper.h"
#include "Engine/PPT/PPTDrawingRecords.h"
#include "Engine/PPT/PPTExtendedTextProps.h"
#include "Engine/PPT/PPTReadWriteHelper.h"
#include "Engine/PPT/PPTTextAtoms.h"
#include "Engine/PPT/StyleTextPropAtom.h"
#include "Engine/PPT/TextCFException.h"
#include "Engine/PPT/TextMasterStyleAtom.h"
#include "Engine/PPT/TextPFException.h"
#include "Engine/PPT/TextSIException.h"
#include "Platform/Foundation/Exception.h"

#include <gtest/gtest.h>

#include <functional>

namespace kelmo {
namespace {

using test::Bytes;
using test::In;
using test::Record;
using test::Written;

Bytes Le32(std::initializer_list<uint32_t> values)
{
    Bytes out;
    for (uint32_t value : values)
        test::PutU32(out, value);
    return out;
}

Bytes Le16(std::initializer_list<uint16_t> values)
{
    Bytes out;
    for (uint16_t value : values)
        test::PutU16(out, value);
    return out;
}

Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// Reads a structure from all of bytes: false on failure, Read Error
// included, or when bytes are left.
template <typename T> bool ReadAll(T& value, const Bytes& bytes)
{
    Ref<MemoryInputStream> in = In(bytes);
    try {
        return value.ReadFromStream(in.get(), nullptr) && in->GetOffset() == bytes.size();
    } catch (const EngineException&) {
        return false;
    }
}

// Writes it, checking that GetLength told the length written.
template <typename T> Bytes WriteAll(const T& value)
{
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(16);
    EXPECT_TRUE(value.WriteToStream(out.get(), nullptr));
    Bytes bytes = Written(out);
    EXPECT_EQ(value.GetLength(), bytes.size());
    return bytes;
}

TEST(PPTCharacterExceptions, ReadAndWrittenBack)
{
    struct Case {
        const char* name;
        Bytes bytes;
        std::function<void(const TextCFException&)> check;
    };
    const Case cases[] = {
        { "mask 0", Le32({ 0 }), [](const TextCFException& cf) { EXPECT_FALSE(cf.fontStyle); } },
        { "fHasStyle 5 alone brings the style word, pp9rt kept", Join({ Le32({ 5u << 10 }), Le16({ 0x2C03 }) }),
            [](const TextCFException& cf) {
                ASSERT_TRUE(cf.fontStyle);
                EXPECT_EQ(cf.fontStyle->pp9rt, 11);
                EXPECT_TRUE(cf.fontStyle->bold);
            } },
        { "every field in table order",
            Join(
                { Le32({ 0x00EF0003 }), Le16({ 0x0003, 7, 8, 9, 10, 0xFFF6 }), Bytes { 1, 2, 3, 0xFE }, Le16({ 30 }) }),
            [](const TextCFException& cf) {
                EXPECT_EQ(cf.fontRef, 7);
                EXPECT_EQ(cf.oldEAFontRef, 8);
                EXPECT_EQ(cf.ansiFontRef, 9);
                EXPECT_EQ(cf.symbolFontRef, 10);
                EXPECT_EQ(cf.fontSize, -10);
                EXPECT_EQ(cf.position, 30);
                EXPECT_EQ(cf.Describe(),
                    "bold=1 italic=1 size=-10 font=7 oldEAFont=8 ansiFont=9 symbolFont=10 color=#010203 position=30");
            } },
        { "a new East Asian bit is held with no field after it", Le32({ 1u << 24 }),
            [](const TextCFException& cf) { EXPECT_TRUE(cf.masks.newEATypeface); } },
        // Bits without a meaning are kept, so an untouched run keeps its bytes.
        { "unused bits kept", Join({ Le32({ 0xF800C148 | 1 }), Le16({ 0xC149 }) }),
            [](const TextCFException& cf) { EXPECT_EQ(cf.fontStyle->unused, 0xC148); } },
        { "scheme colour", Join({ Le32({ 1u << 18 }), Bytes { 0, 0, 0, 3 } }),
            [](const TextCFException& cf) { EXPECT_EQ(cf.Describe(), "color=scheme:3"); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextCFException cf;
        ASSERT_TRUE(ReadAll(cf, c.bytes));
        c.check(cf);
        EXPECT_EQ(WriteAll(cf), c.bytes);
        TextCFException again;
        ASSERT_TRUE(ReadAll(again, c.bytes));
        EXPECT_TRUE(cf.Match(again));
    }
}

TEST(PPTCharacterExceptions, SettersAndRemovedFields)
{
    TextCFException cf;
    cf.SetSize(18);
    EXPECT_EQ(WriteAll(cf), (Bytes { 0, 0, 2, 0, 0x12, 0 }));

    // A font read and then removed writes neither its field nor its bit,
    // and the length taken before the write already says so.
    TextCFException read;
    ASSERT_TRUE(ReadAll(read, Join({ Le32({ (1u << 16) | (1u << 17) }), Le16({ 4, 24 }) })));
    read.fontRef.reset();
    EXPECT_EQ(read.GetLength(), 6u);
    EXPECT_EQ(WriteAll(read), Join({ Le32({ 1u << 17 }), Le16({ 24 }) }));

    TextCFException colored;
    colored.SetColor(0x11, 0x22, 0x33, 0xFE);
    colored.SetFontRef(2);
    colored.SetFontRef(5);
    EXPECT_EQ(
        WriteAll(colored), Join({ Le32({ (1u << 16) | (1u << 18) }), Le16({ 5 }), Bytes { 0x11, 0x22, 0x33, 0xFE } }));
    EXPECT_FALSE(colored.Match(cf));
}

TEST(PPTCharacterExceptions, Extensions)
{
    TextCFException9 cf9;
    ASSERT_TRUE(ReadAll(cf9, Le32({ 1u << 20, 0xFFFFFFFF })));
    EXPECT_EQ(cf9.pp10runid, 15);
    // The word's other bits are kept, so an untouched level keeps its bytes.
    EXPECT_EQ(WriteAll(cf9), Le32({ 1u << 20, 0xFFFFFFFF }));
    cf9.pp10runid = 3;
    EXPECT_EQ(WriteAll(cf9), Le32({ 1u << 20, 0xFFFFFFF3 }));

    TextCFException10 cf10;
    ASSERT_TRUE(ReadAll(cf10, Join({ Le32({ (1u << 24) | (1u << 26) }), Le16({ 9 }), Le32({ 0xDEADBEEF }) })));
    EXPECT_EQ(cf10.wEAFontRef, 9);
    EXPECT_FALSE(cf10.csFontRef);
    EXPECT_EQ(WriteAll(cf10), Join({ Le32({ (1u << 24) | (1u << 26) }), Le16({ 9 }), Le32({ 0xDEADBEEF }) }));
    TextCFException10 fresh;
    fresh.masks.pp11ext = true;
    EXPECT_EQ(WriteAll(fresh), Le32({ 1u << 26, 0 }));
}

TEST(PPTCharacterExceptions, MasksPastTheBody)
{
    // Each mask announces a field the bytes do not hold.
    const Bytes cases[] = { Le16({ 0 }), Le32({ 1 }), Join({ Le32({ 1u << 18 }), Bytes { 1, 2 } }),
        Join({ Le32({ 0x000F0000 }), Le16({ 1, 2, 3 }) }) };
    for (const Bytes& bytes : cases) {
        TextCFException cf;
        EXPECT_FALSE(ReadAll(cf, bytes)) << bytes.size();
    }
}

TEST(PPTParagraphExceptions, ReadAndWrittenBack)
{
    struct Case {
        const char* name;
        Bytes bytes;
        std::function<void(const TextPFException&)> check;
    };
    const Case cases[] = {
        { "bit 9 alone is kept", Le32({ 1u << 9 }), [](const TextPFException& pf) { EXPECT_FALSE(pf.leftMargin); } },
        { "bulletHasSize alone brings only the flags word", Join({ Le32({ 1u << 3 }), Le16({ 8 }) }),
            [](const TextPFException& pf) {
                ASSERT_TRUE(pf.bulletFlags);
                EXPECT_TRUE(pf.bulletFlags->fBulletHasSize);
                EXPECT_FALSE(pf.bulletSize);
            } },
        { "alignment 0xFFFF is -1", Join({ Le32({ 1u << 11 }), Le16({ 0xFFFF }) }),
            [](const TextPFException& pf) { EXPECT_EQ(pf.textAlignment, -1); } },
        { "every field in table order",
            Join({ Le32({ 0x003FFDFF }), Le16({ 0x000F, 0x2022, 3, 90 }), Bytes { 9, 8, 7, 0xFE },
                Le16({ 2, 120, 20, 30, 576, 0xFFB8, 288, 2, 100, 1, 50, 3, 1, 0x0007, 1 }) }),
            [](const TextPFException& pf) {
                EXPECT_EQ(pf.bulletChar, 0x2022);
                EXPECT_EQ(pf.bulletFontRef, 3);
                EXPECT_EQ(pf.textAlignment, 2);
                EXPECT_EQ(pf.lineSpacing_, 120);
                EXPECT_EQ(pf.indent, -72);
                ASSERT_TRUE(pf.tabStops);
                ASSERT_EQ(pf.tabStops->rgTabStop.size(), 2u);
                EXPECT_EQ(pf.tabStops->rgTabStop[1].position, 50);
                EXPECT_EQ(pf.fontAlign, 1);
                EXPECT_TRUE(pf.wrapFlags->overflow);
                EXPECT_EQ(pf.textDirection, 1);
                EXPECT_EQ(pf.Describe(),
                    "hasBullet=1 bulletChar=8226 bulletFont=3 bulletSize=90 bulletColor=#090807 align=2 "
                    "lineSpacing=120 spaceBefore=20 spaceAfter=30 leftMargin=576 indent=-72 defaultTabSize=288 "
                    "tabStops=2 fontAlign=1 textDirection=1");
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextPFException pf;
        ASSERT_TRUE(ReadAll(pf, c.bytes));
        c.check(pf);
        EXPECT_EQ(WriteAll(pf), c.bytes);
    }
}

TEST(PPTParagraphExceptions, SettersTabsAndSchemes)
{
    TextPFException wrap;
    wrap.SetWrapFlags(true, false, false);
    EXPECT_EQ(WriteAll(wrap), Join({ Le32({ 7u << 17 }), Le16({ 1 }) }));

    TextPFException bullet;
    bullet.SetBulletHasOnlyFontInfo();
    EXPECT_EQ(WriteAll(bullet), (Bytes { 1, 0, 0, 0, 2, 0 }));

    TextPFException tabs;
    ASSERT_TRUE(ReadAll(tabs, Join({ Le32({ 1u << 20 }), Le16({ 2, 10, 0, 20, 1 }) })));
    tabs.tabStops->rgTabStop.pop_back();
    EXPECT_EQ(WriteAll(tabs), Join({ Le32({ 1u << 20 }), Le16({ 1, 10, 0 }) }));

    // A flags bit without its word fails the write.
    TextPFException broken;
    broken.masks.charWrap = true;
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(16);
    EXPECT_FALSE(broken.WriteToStream(out.get(), nullptr));

    TextAutoNumberScheme scheme;
    EXPECT_EQ(WriteAll(scheme), (Bytes { 0, 0, 1, 0 }));
    TextPFException9 pf9;
    ASSERT_TRUE(ReadAll(pf9, Join({ Le32({ 7u << 23 }), Le16({ 4, 1, 3, 5 }) })));
    EXPECT_EQ(pf9.bulletAutoNumberScheme->startNum, 5);
    EXPECT_EQ(WriteAll(pf9), Join({ Le32({ 7u << 23 }), Le16({ 4, 1, 3, 5 }) }));

    // A count larger than the bytes left reads nothing and fails.
    TabStops many;
    EXPECT_FALSE(ReadAll(many, Join({ Le16({ 0xFFFF }), Le32({ 1, 2 }) })));
    EXPECT_TRUE(many.rgTabStop.empty());
}

TEST(PPTParagraphExceptions, DefaultAtom)
{
    Ref<TextPFExceptionAtom> atom = TextPFExceptionAtom::Create();
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(16);
    ASSERT_TRUE(atom->WriteToStream(out.get(), nullptr));
    EXPECT_EQ(Written(out), Record(0, 0, 0x0FA5, Bytes(6, 0)));
}

// A style atom read after a text atom of the given kind and size.
struct StyleRead {
    bool ok = false;
    Ref<StyleTextPropAtom> atom = StyleTextPropAtom::Create();
    uint32_t consumed = 0;
};

StyleRead ReadStyle(
    const Bytes& body, uint16_t textType, uint32_t textBytes, const Bytes& after = {}, const Bytes& text = {})
{
    Ref<PPTReadWriteHelper> helper = PPTReadWriteHelper::Create();
    Ref<TextCharsAtom> chars = TextCharsAtom::Create();
    Ref<TextBytesAtom> bytes = TextBytesAtom::Create();
    if (textType == TextCharsAtom::kRecType) {
        chars->SetData(text.empty() ? Bytes(textBytes, 'a') : text);
        helper->m_pCurrentTextCharsAtom = chars.get();
    } else if (textType == TextBytesAtom::kRecType) {
        bytes->SetData(text.empty() ? Bytes(textBytes, 'a') : text);
        helper->m_pCurrentTextBytesAtom = bytes.get();
    }
    Bytes stream = Join({ Record(0, 0, 0x0FA1, body), after });
    Ref<MemoryInputStream> in = In(stream);
    StyleRead read;
    try {
        read.ok = read.atom->ReadFromStream(in.get(), helper.get());
    } catch (const EngineException&) {
        read.ok = false;
    }
    read.consumed = in->GetOffset();
    return read;
}

Bytes PFRun(uint32_t count, uint16_t level = 0)
{
    return Join({ Le32({ count }), Le16({ level }), Le32({ 0 }) });
}
Bytes CFRun(uint32_t count)
{
    return Le32({ count, 0 });
}

TEST(PPTStyleRuns, SizedFromTheCurrentText)
{
    struct Case {
        const char* name;
        uint16_t textType;
        uint32_t textBytes;
        Bytes body;
        std::vector<uint32_t> pfStarts;
        std::vector<uint32_t> cfStarts;
    };
    const Case cases[] = {
        { "no text: one run each", 0, 0, Join({ PFRun(1), CFRun(1) }), { 0 }, { 0 } },
        { "10 bytes, counts 4 and 7", TextBytesAtom::kRecType, 10, Join({ PFRun(4), PFRun(7), CFRun(11) }), { 0, 4 },
            { 0 } },
        { "7 bytes of UTF-16 are 3 characters", TextCharsAtom::kRecType, 7, Join({ PFRun(4), CFRun(3), CFRun(1) }),
            { 0 }, { 0, 3 } },
        { "a count of 0 is kept", TextCharsAtom::kRecType, 22, Join({ PFRun(0), PFRun(12), CFRun(12) }), { 0, 0 },
            { 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StyleRead read = ReadStyle(c.body, c.textType, c.textBytes);
        ASSERT_TRUE(read.ok);
        std::vector<uint32_t> pf, cf;
        for (const TextPFRun& run : read.atom->rgTextPFRun)
            pf.push_back(run.m_ulStart);
        for (const TextCFRun& run : read.atom->rgTextCFRun)
            cf.push_back(run.m_ulStart);
        EXPECT_EQ(pf, c.pfStarts);
        EXPECT_EQ(cf, c.cfStarts);
        Ref<MemoryOutputStream> out = MemoryOutputStream::Create(16);
        ASSERT_TRUE(read.atom->WriteToStream(out.get(), nullptr));
        EXPECT_EQ(Written(out), Record(0, 0, 0x0FA1, c.body));
        EXPECT_EQ(read.atom->GetLength(), 8 + c.body.size());
    }
}

// A paragraph run covers the paragraphs whose marks (carriage returns) or
// text end fall in its characters: a mark is a whole UTF-16 unit, so a
// unit that only holds a 0x0D byte is not one.
TEST(PPTStyleRuns, ParagraphsCountedFromTheTextMarks)
{
    struct Case {
        const char* name;
        uint16_t textType;
        Bytes text;
        Bytes body;
        std::vector<uint32_t> paragraphs;
    };
    const Case cases[] = {
        { "UTF-16 marks at 2 and 4 of 7", TextCharsAtom::kRecType,
            Bytes { 'a', 0, 'b', 0, '\r', 0, 'c', 0, '\r', 0, 'd', 0, 'e', 0 }, Join({ PFRun(3), PFRun(5), CFRun(8) }),
            { 1, 2 } },
        { "units 0x0D0D and 0x0D00 are no marks", TextCharsAtom::kRecType,
            Bytes { 'a', 0, 0x0D, 0x0D, 'b', 0, 0, 0x0D }, Join({ PFRun(5), CFRun(5) }), { 1 } },
        { "a mark after a unit whose high byte is 0x0D", TextCharsAtom::kRecType,
            Bytes { 'a', 0x0D, '\r', 0, 'b', 0, '\r', 0, 0x0D, 0x0D }, Join({ PFRun(2), PFRun(4), CFRun(6) }),
            { 1, 2 } },
        { "one byte a character", TextBytesAtom::kRecType, Bytes { 'a', 'b', '\r', 'c' },
            Join({ PFRun(3), PFRun(2), CFRun(5) }), { 1, 1 } },
        { "marks only", TextBytesAtom::kRecType, Bytes { '\r', '\r', '\r' }, Join({ PFRun(4), CFRun(4) }), { 4 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StyleRead read = ReadStyle(c.body, c.textType, 0, {}, c.text);
        ASSERT_TRUE(read.ok);
        std::vector<uint32_t> paragraphs;
        for (const TextPFRun& run : read.atom->rgTextPFRun)
            paragraphs.push_back(run.m_ulParagraphs);
        EXPECT_EQ(paragraphs, c.paragraphs);
    }
}

TEST(PPTStyleRuns, BoundedByTheBody)
{
    // Runs short of the text: the next record's bytes are not read as runs.
    Bytes next = Record(0, 0, 0x0FAA, Le32({ 100, 0, 100, 0 }));
    StyleRead shortBody = ReadStyle(PFRun(4), TextBytesAtom::kRecType, 10, next);
    EXPECT_FALSE(shortBody.ok);
    // Counts whose 32-bit sum wraps to below the length do not restart the loop.
    StyleRead wrapped = ReadStyle(Join({ PFRun(0xFFFFFFFF), PFRun(2), CFRun(11) }), TextBytesAtom::kRecType, 10, next);
    EXPECT_TRUE(wrapped.ok);
    EXPECT_EQ(wrapped.atom->rgTextPFRun.size(), 1u);
    // An odd-length UTF-16 text before the atom rounds down.
    StyleRead odd = ReadStyle(Join({ PFRun(3), CFRun(3) }), TextCharsAtom::kRecType, 5);
    EXPECT_TRUE(odd.ok);
    // Bytes after the runs are kept and written back.
    Bytes longer = Join({ PFRun(1), CFRun(1), Bytes { 5, 6 } });
    StyleRead kept = ReadStyle(longer, 0, 0, next);
    ASSERT_TRUE(kept.ok);
    EXPECT_EQ(kept.consumed, 8 + longer.size());
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(16);
    ASSERT_TRUE(kept.atom->WriteToStream(out.get(), nullptr));
    EXPECT_EQ(Written(out), Record(0, 0, 0x0FA1, longer));
}

TEST(PPTStyleRuns, NewAtomsAndMatching)
{
    Ref<StyleTextPropAtom> fresh = StyleTextPropAtom::Create();
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(16);
    ASSERT_TRUE(fresh->WriteToStream(out.get(), nullptr));
    EXPECT_EQ(Written(out), Record(0, 0, 0x0FA1, {}));

    StyleRead a = ReadStyle(Join({ PFRun(4), PFRun(7), CFRun(11) }), TextBytesAtom::kRecType, 10);
    StyleRead b = ReadStyle(Join({ PFRun(4), PFRun(7), CFRun(11) }), TextBytesAtom::kRecType, 10);
    b.atom->rgTextPFRun[1].m_ulStart = 99;
    EXPECT_TRUE(a.atom->Match(b.atom.get()));
    b.atom->rgTextPFRun[1].indentLevel = 1;
    EXPECT_FALSE(a.atom->Match(b.atom.get()));
}

// Inside a client textbox the OfficeArt header's length is taken before the
// children are written: a run changed after reading must measure what it
// writes, or the drawing is corrupt.
TEST(PPTStyleRuns, ClientTextboxMeasuresAChangedRun)
{
    Bytes chars = Record(0, 0, 0x0FA0, Bytes { 'A', 0, 'b', 0 });
    Bytes runs = Join({ PFRun(3), Le32({ 3, (1u << 16) | (1u << 17) }), Le16({ 1, 24 }) });
    Bytes box = Record(0xF, 0, 0xF00D, Join({ Record(0, 0, 0x0F9F, Le32({ 4 })), chars, Record(0, 0, 0x0FA1, runs) }));
    Ref<PPTOfficeArtClientTextbox> textbox = PPTOfficeArtClientTextbox::Create();
    Ref<MemoryInputStream> in = In(box);
    ASSERT_TRUE(textbox->Read(in.get()));
    auto* style = dynamic_cast<StyleTextPropAtom*>(textbox->m_children.m_records[2].get());
    ASSERT_TRUE(style);
    EXPECT_EQ(style->rgTextCFRun[0].cf.fontRef, 1);
    style->rgTextCFRun[0].cf.fontRef.reset();
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(64);
    ASSERT_TRUE(textbox->Write(out.get()));
    Bytes written = Written(out);
    EXPECT_EQ(written.size(), box.size() - 2);
    EXPECT_EQ(textbox->GetFullLength(), written.size());
    EXPECT_EQ(test::GetU32(written, 4), written.size() - 8);
}

} // namespace
} // namespace kelmo

namespace kelmo {
namespace {

TEST(PPTSpecialInfo, ExceptionsAndRuns)
{
    struct Case {
        const char* name;
        Bytes bytes;
        std::function<void(const TextSIException&)> check;
    };
    const Case cases[] = {
        { "no smart tags is 8 bytes", Le32({ 0x200, 0 }),
            [](const TextSIException& si) { EXPECT_TRUE(si.smartTags); } },
        { "fields in file order", Join({ Le32({ 0x47 }), Le16({ 2, 1033, 1036, 1 }) }),
            [](const TextSIException& si) {
                EXPECT_TRUE(si.spellInfo->clean);
                EXPECT_EQ(si.lid, 1033);
                EXPECT_EQ(si.altLid, 1036);
                EXPECT_EQ(si.bidi, 1);
            } },
        { "the extension word", Le32({ 0x20, 0x8000000A }),
            [](const TextSIException& si) {
                EXPECT_EQ(si.pp10runid, 10);
                EXPECT_EQ(si.grammarError, true);
            } },
        // Bits without a meaning are kept, so an untouched run keeps its bytes.
        { "unused bits kept", Le32({ 0xFFFFFD98 | 0x20, 0x7FFFFFF0 }),
            [](const TextSIException& si) { EXPECT_EQ(si.pp10runid, 0); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextSIException si;
        ASSERT_TRUE(ReadAll(si, c.bytes));
        c.check(si);
        EXPECT_EQ(WriteAll(si), c.bytes);
    }
    TextSIException fresh;
    fresh.SetSpell(false, true, false);
    EXPECT_EQ(WriteAll(fresh), (Bytes { 1, 0, 0, 0, 2, 0 }));
    fresh.SetLang(2057);
    EXPECT_EQ(WriteAll(fresh), (Bytes { 3, 0, 0, 0, 2, 0, 0x09, 0x08 }));

    // A smart-tag count larger than the bytes left reads nothing.
    TextSIException many;
    EXPECT_FALSE(ReadAll(many, Le32({ 0x200, 0x40000000, 1 })));

    // Runs until the body ends; a run cut short fails the atom.
    Bytes runs = Join({ Le32({ 5, 0x2 }), Le16({ 1033 }), Le32({ 1, 0 }) });
    Ref<TextSpecialInfoAtom> atom = TextSpecialInfoAtom::Create();
    Bytes record = Record(0, 0, 0x0FAA, runs);
    ASSERT_TRUE(ReadAll(*atom, record));
    ASSERT_EQ(atom->rgSIRun.size(), 2u);
    std::vector<std::string> lines;
    atom->DescribeLines(lines);
    EXPECT_EQ(lines, (std::vector<std::string> { "si 0 5 lang=1033", "si 5 1" }));
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(16);
    ASSERT_TRUE(atom->WriteToStream(out.get(), nullptr));
    EXPECT_EQ(Written(out), record);
    Ref<TextSpecialInfoAtom> cut = TextSpecialInfoAtom::Create();
    EXPECT_FALSE(ReadAll(*cut, Join({ Record(0, 0, 0x0FAA, Join({ Le32({ 5, 0x2 }) })), Le16({ 1033 }) })));
    EXPECT_EQ(TextSIRun().count, 1u);
}

TEST(PPTTextRulers, FlagsAndOrder)
{
    TextRuler ruler;
    ASSERT_TRUE(ReadAll(ruler, Join({ Le32({ 3 }), Le16({ 5, 288 }) })));
    EXPECT_EQ(ruler.cLevels, 5);
    EXPECT_EQ(ruler.defaultTabSize, 288);
    EXPECT_EQ(WriteAll(ruler), Join({ Le32({ 3 }), Le16({ 5, 288 }) }));

    TextRuler third;
    ASSERT_TRUE(ReadAll(third, Join({ Le32({ 1u << 10 }), Le16({ 0xFFF0 }) })));
    EXPECT_EQ(third.indent[2], -16);
    EXPECT_EQ(third.GetLength(), 6u);

    TextRuler all;
    Bytes full = Join({ Le32({ 0x1FFF }), Le16({ 2, 576, 1, 100, 0, 10, 11, 20, 21, 30, 31, 40, 41, 50, 51 }) });
    ASSERT_TRUE(ReadAll(all, full));
    EXPECT_EQ(all.leftMargin[4], 50);
    EXPECT_EQ(all.indent[0], 11);
    EXPECT_EQ(WriteAll(all), full);

    // Default rulers compare by their headers; a text body's by its ruler.
    Ref<DefaultRulerAtom> a = DefaultRulerAtom::Create();
    Ref<DefaultRulerAtom> b = DefaultRulerAtom::Create();
    b->ruler = all;
    EXPECT_TRUE(a->Match(b.get()));
    Ref<TextRulerAtom> c = TextRulerAtom::Create();
    Ref<TextRulerAtom> d = TextRulerAtom::Create();
    d->ruler = all;
    EXPECT_FALSE(c->Match(d.get()));
}

// A master style atom of that instance read with a document state.
Ref<TextMasterStyleAtom> ReadMasterStyle(uint16_t instance, const Bytes& body, bool ok = true)
{
    Ref<PPTReadWriteHelper> state = PPTReadWriteHelper::Create();
    Ref<TextMasterStyleAtom> atom = TextMasterStyleAtom::Create();
    Bytes record = Record(0, instance, 0x0FA3, body);
    Ref<MemoryInputStream> in = In(record);
    bool read = false;
    try {
        read = atom->ReadFromStream(in.get(), state.get());
    } catch (const EngineException&) {
    }
    EXPECT_EQ(read, ok) << instance;
    if (read) {
        Ref<MemoryOutputStream> out = MemoryOutputStream::Create(16);
        EXPECT_TRUE(atom->WriteToStream(out.get(), state.get()));
        EXPECT_EQ(Written(out), record);
        EXPECT_EQ(atom->GetLength(), record.size());
    }
    return atom;
}

TEST(PPTMasterStyles, LevelsAndNumbers)
{
    // A level: an alignment, then a size.
    Bytes level = Join({ Le32({ 1u << 11 }), Le16({ 1 }), Le32({ 1u << 17 }), Le16({ 44 }) });
    Ref<TextMasterStyleAtom> none = ReadMasterStyle(0, Le16({ 0 }));
    EXPECT_FALSE(none->GetTextMasterStyleLevel(0));

    Ref<TextMasterStyleAtom> body = ReadMasterStyle(1, Join({ Le16({ 5 }), level, level, level, level, level }));
    ASSERT_TRUE(body->GetTextMasterStyleLevel(4));
    EXPECT_FALSE(body->GetTextMasterStyleLevel(4)->level);
    EXPECT_FALSE(body->GetTextMasterStyleLevel(5));
    EXPECT_FALSE(body->GetTextMasterStyleLevel(-1));
    std::vector<std::string> lines;
    body->DescribeLines(lines);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "level 1 pf align=1 cf size=44");

    // Above type 4 each level starts with its number.
    Ref<TextMasterStyleAtom> other = ReadMasterStyle(5, Join({ Le16({ 1, 3 }), level }));
    ASSERT_TRUE(other->GetTextMasterStyleLevel(0));
    EXPECT_EQ(other->GetTextMasterStyleLevel(0)->level, 3);
    // A count of 7 reads five levels and keeps the other two as read.
    Ref<TextMasterStyleAtom> seven
        = ReadMasterStyle(1, Join({ Le16({ 7 }), level, level, level, level, level, level, level }));
    EXPECT_TRUE(seven->GetTextMasterStyleLevel(4));
    // A count larger than the body holds fails.
    ReadMasterStyle(1, Join({ Le16({ 0xFFFF }), level }), false);

    // Levels held are what the write counts.
    Ref<TextMasterStyleAtom> three = ReadMasterStyle(1, Join({ Le16({ 3 }), level, level, level }));
    three->lstLvl[2].reset();
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(16);
    ASSERT_TRUE(three->WriteToStream(out.get(), nullptr));
    Bytes written = Written(out);
    EXPECT_EQ(written, Record(0, 1, 0x0FA3, Join({ Le16({ 2 }), level, level })));
    EXPECT_EQ(three->GetLength(), written.size());
}

} // namespace
} // namespace kelmo

namespace kelmo {
namespace {

Bytes Face(const std::u16string& name, uint8_t typeBits = 4)
{
    Bytes out;
    for (size_t i = 0; i < 32; ++i)
        test::PutU16(out, i < name.size() ? name[i] : 0);
    out.insert(out.end(), { 0, 0, typeBits, 34 });
    return Record(0, 0, 0x0FB7, out);
}

template <typename T> Ref<T> ReadRecord(const Bytes& bytes, bool ok = true)
{
    Ref<T> record = T::Create();
    Ref<PPTReadWriteHelper> state = PPTReadWriteHelper::Create();
    Ref<MemoryInputStream> in = In(bytes);
    bool read = false;
    try {
        read = record->ReadFromStream(in.get(), state.get()) && in->GetOffset() == bytes.size();
    } catch (const EngineException&) {
    }
    EXPECT_EQ(read, ok);
    if (read) {
        Ref<MemoryOutputStream> out = MemoryOutputStream::Create(64);
        EXPECT_TRUE(record->WriteToStream(out.get(), state.get()));
        EXPECT_EQ(Written(out), bytes);
        EXPECT_EQ(record->GetLength(), bytes.size());
    }
    return record;
}

TEST(PPTDocumentTextInfo, FontsAndLineBreakRules)
{
    // A face name of 32 units has no 0 after it; type bits past the four
    // flags are kept.
    std::u16string longName(32, u'W');
    Bytes blob2 = Record(0, 2, 0x0FB8, { 1, 2, 3 });
    Bytes blob0 = Record(0, 0, 0x0FB8, { 4 });
    Bytes fonts = Record(0xF, 0, 0x07D5, Join({ Face(u"Arial"), Face(longName, 0xF5), blob2, blob0, Face(u"Symbol") }));
    Ref<FontCollectionContainer> collection = ReadRecord<FontCollectionContainer>(fonts);
    // The second blob comes after the third and is no part of the entry.
    ASSERT_EQ(collection->rgFontCollectionEntry.size(), 3u);
    const FontCollectionEntry& second = collection->rgFontCollectionEntry[1];
    EXPECT_EQ(second.fontEntityAtom->GetFaceName(), longName);
    EXPECT_TRUE(second.fontEntityAtom->rasterFontType && second.fontEntityAtom->truetypeFontType);
    EXPECT_FALSE(second.fontEntityAtom->deviceFontType);
    EXPECT_TRUE(second.fontEmbedData[2] && !second.fontEmbedData[0]);
    EXPECT_EQ(collection->GetFont(1)->GetFaceName(), longName);
    EXPECT_EQ(collection->GetFont(2)->GetFaceName(), u"Symbol");
    EXPECT_FALSE(collection->GetFont(3));
    EXPECT_EQ(collection->rgFontCollectionEntry[0].fontEntityAtom->GetFaceName(), u"Arial");
    // Embedded font data where a font entity stands is kept in place.
    Ref<FontCollectionContainer> blobFirst
        = ReadRecord<FontCollectionContainer>(Record(0xF, 0, 0x07D5, Join({ blob0, Face(u"Arial") })));
    EXPECT_EQ(blobFirst->rgFontCollectionEntry.size(), 1u);
    ReadRecord<FontCollectionContainer>(Record(0xF, 0, 0x07D5, {}));

    Bytes level = Record(0, 3, 0x0FD2, Le32({ 2 }));
    Bytes following = Record(0, 1, 0x0FBA, Le16({ 0x3001, 0x3002 }));
    Ref<KinsokuContainer> kinsoku = ReadRecord<KinsokuContainer>(Record(0xF, 2, 0x0FC8, Join({ level, following })));
    EXPECT_EQ(kinsoku->kinsokuAtom->level, 2);
    EXPECT_FALSE(kinsoku->kinsokuLeadingAtom);
    ASSERT_TRUE(kinsoku->kinsokuFollowingAtom);
    EXPECT_EQ(kinsoku->kinsokuFollowingAtom->GetCharCount(), 2u);
    // An odd length holds 3 units and keeps its last byte.
    Ref<KinsokuContainer> odd
        = ReadRecord<KinsokuContainer>(Record(0xF, 2, 0x0FC8, Join({ level, Record(0, 0, 0x0FBA, Bytes(7, 0x30)) })));
    EXPECT_EQ(odd->kinsokuLeadingAtom->GetCharCount(), 3u);
}

TEST(PPTDocumentTextInfo, ChildrenByTheirType)
{
    Bytes kinsoku = Record(0xF, 2, 0x0FC8, Record(0, 3, 0x0FD2, Le32({ 0 })));
    Bytes fonts = Record(0xF, 0, 0x07D5, Face(u"Arial"));
    Bytes cf = Record(0, 0, 0x0FA4, Join({ Le32({ 1u << 17 }), Le16({ 18 }) }));
    Bytes si = Record(0, 0, 0x0FA9, Join({ Le32({ 2 }), Le16({ 1033 }) }));
    Bytes style = Record(0, 0, 0x0FA3, Le16({ 0 }));
    struct Case {
        const char* name;
        Bytes body;
        std::function<void(const DocumentTextInfoContainer&)> check;
    };
    const Case cases[] = {
        { "only the special info and the master style", Join({ si, style }),
            [](const DocumentTextInfoContainer& info) {
                EXPECT_FALSE(info.kinsoku || info.fontCollection || info.textCFDefaultsAtom);
                ASSERT_TRUE(info.textSIDefaultsAtom);
                EXPECT_EQ(info.textSIDefaultsAtom->textSIException.lid, 1033);
                EXPECT_TRUE(info.textMasterStyleAtom);
            } },
        // The kinsoku container after the fonts is still the kinsoku
        // container, never read as a special-info exception.
        { "fonts before the line-break rules", Join({ fonts, kinsoku, cf, si, style }),
            [](const DocumentTextInfoContainer& info) {
                EXPECT_TRUE(info.kinsoku && info.fontCollection);
                EXPECT_EQ(info.textCFDefaultsAtom->cf.fontSize, 18);
                EXPECT_EQ(info.textSIDefaultsAtom->textSIException.lid, 1033);
            } },
        { "further master styles kept in place", Join({ kinsoku, si, style, style, Record(0, 1, 0x0FA3, Le16({ 0 })) }),
            [](const DocumentTextInfoContainer& info) {
                std::vector<const PPTRecordBase*> children;
                info.CollectChildren(children);
                ASSERT_EQ(children.size(), 5u);
                EXPECT_STREQ(children[4]->GetClassName(), "opaque");
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<DocumentTextInfoContainer> info = ReadRecord<DocumentTextInfoContainer>(Record(0xF, 0, 0x03F2, c.body));
        c.check(*info);
    }
}

} // namespace
} // namespace kelmo

namespace kelmo {
namespace {

// A traverser on one shape, as the page reader's is while it walks that
// shape's text.
class ShapeTraverser final : public PPTTraverser {
public:
    static Ref<ShapeTraverser> Create(KelmoGraphicObjectBase* shape) { return adoptRef(new ShapeTraverser(shape)); }
    SlideBase* GetCurrentSlide() const override { return nullptr; }
    KelmoGraphicObjectBase* GetCurrentShape() const override { return m_shape; }

private:
    explicit ShapeTraverser(KelmoGraphicObjectBase* shape) : m_shape(shape) { }
    KelmoGraphicObjectBase* m_shape;
};

// Alignments of a shape's paragraphs (-1 where none was set) after its
// style runs are traversed.
std::vector<int32_t> Alignments(const std::u16string& text, const Bytes& runs, std::u16string model = u"")
{
    Ref<KelmoComplexShape> shape = KelmoComplexShape::Create(nullptr, KSTR("rect"));
    Ref<EmbeddedDocument> document = PresentationHelper::CreateNotesDocument(model.empty() ? text : model);
    shape->GetEmbeddedText(true)->SetEmbeddedDocument_(document.get());
    Bytes chars;
    for (char16_t unit : text)
        test::PutU16(chars, unit);
    StyleRead read = ReadStyle(runs, TextCharsAtom::kRecType, static_cast<uint32_t>(chars.size()), {}, chars);
    EXPECT_TRUE(read.ok);
    Ref<ShapeTraverser> traverser = ShapeTraverser::Create(shape.get());
    read.atom->Traverse(traverser.get());
    std::vector<int32_t> out;
    auto* section = document->GetDocumentContent()->GetObject(0);
    for (uint32_t i = 0; i < section->GetObjectCount(); ++i) {
        auto* paragraph = DynamicCast<Paragraph1>(section->GetObject(i));
        ParagraphStyleBase* style = paragraph ? paragraph->GetParagraphStyle() : nullptr;
        out.push_back(style ? style->GetAlignment_() : -1);
    }
    return out;
}

Bytes AlignedRun(uint32_t count, uint16_t alignment)
{
    return Join({ Le32({ count }), Le16({ 0 }), Le32({ 1u << 11 }), Le16({ alignment }) });
}

TEST(PPTStyleRuns, AlignmentsReachTheirParagraphs)
{
    struct Case {
        const char* name;
        std::u16string text;
        Bytes runs;
        std::vector<int32_t> alignments;
        std::u16string model;
    };
    const Case cases[] = {
        { "one run each", u"a\rb\rc", Join({ AlignedRun(2, 1), AlignedRun(2, 2), AlignedRun(2, 3), CFRun(6) }),
            { 1, 2, 3 }, u"" },
        // A run without an alignment still takes its paragraphs.
        { "a run without alignment", u"a\rb\rc", Join({ AlignedRun(2, 2), PFRun(2), AlignedRun(2, 1), CFRun(6) }),
            { 2, -1, 1 }, u"" },
        { "a run over two paragraphs", u"a\rb\rc", Join({ AlignedRun(4, 2), AlignedRun(2, 1), CFRun(6) }), { 2, 2, 1 },
            u"" },
        { "0xFFFF is left, 6 justified", u"a\rb", Join({ AlignedRun(2, 0xFFFF), AlignedRun(2, 6), CFRun(4) }), { 0, 3 },
            u"" },
        // More paragraphs in the runs than in the model: the rest is left alone.
        { "runs past the model's paragraphs", u"a\rb\rc",
            Join({ AlignedRun(2, 1), AlignedRun(2, 2), AlignedRun(2, 2), CFRun(6) }), { 1 }, u"a" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int32_t> got = Alignments(c.text, c.runs, c.model);
        EXPECT_EQ(got, c.alignments);
    }
}

} // namespace
} // namespace kelmo

namespace kelmo {
namespace {

TEST(PPTMasterStyles, VersionExtensions)
{
    // Two version 9 levels: a numbered bullet scheme, then a run id.
    Bytes level9a = Join({ Le32({ 1u << 24 }), Le16({ 3, 2 }), Le32({ 0 }) });
    Bytes level9b = Join({ Le32({ 0 }), Le32({ 1u << 20, 7 }) });
    Bytes nine = Record(0, 1, 0x0FAD, Join({ Le16({ 2 }), level9a, level9b }));
    Ref<TextMasterStyle9Atom> atom9 = ReadRecord<TextMasterStyle9Atom>(nine);
    ASSERT_TRUE(atom9->lstLvl[0] && atom9->lstLvl[1]);
    EXPECT_EQ(atom9->lstLvl[0]->pf9.bulletAutoNumberScheme->scheme, 3);
    EXPECT_EQ(atom9->lstLvl[1]->cf9.pp10runid, 7);
    // Written with the count as held, every counted level there.
    atom9->lstLvl[1].reset();
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(16);
    EXPECT_FALSE(atom9->WriteToStream(out.get(), nullptr));

    Bytes ten = Record(0, 0, 0x0FB2, Join({ Le16({ 1 }), Le32({ 1u << 25 }), Le16({ 4 }) }));
    Ref<TextMasterStyle10Atom> atom10 = ReadRecord<TextMasterStyle10Atom>(ten);
    EXPECT_EQ(atom10->lstLvl[0]->cf10.csFontRef, 4);
    // A level that announces more than the body holds fails the atom.
    ReadRecord<TextMasterStyle10Atom>(Record(0, 0, 0x0FB2, Join({ Le16({ 1 }), Le32({ 1u << 25 }) })), false);
}

} // namespace
} // namespace kelmo

namespace kelmo {
namespace {

// A shape's binary tag of that name and data body.
Bytes ShapeTag(const std::u16string& name, const Bytes& data)
{
    Bytes units;
    for (char16_t unit : name)
        test::PutU16(units, unit);
    return Record(0xF, 0, 0x138A, Join({ Record(0, 0, 0x0FBA, units), Record(0, 0, 0x138B, data) }));
}

TEST(PPTExtendedTextProps, ShapeTagsOfEachVersion)
{
    // An item: a bullet picture reference, a run id, a language.
    Bytes item9 = Join({ Le32({ 1u << 23 }), Le16({ 2 }), Le32({ 1u << 20, 5 }), Le32({ 2 }), Le16({ 1033 }) });
    struct Case {
        const char* name;
        Bytes tag;
        const char* dataClass;
        const char* atomClass;
    };
    const Case cases[] = {
        { "version 9, two items", ShapeTag(u"___PPT9", Record(0, 0, 0x0FAC, Join({ item9, item9 }))),
            "ShapeTextPropsTagData", "StyleTextProp9Atom" },
        { "version 10", ShapeTag(u"___PPT10", Record(0, 0, 0x0FB1, Join({ Le32({ 1u << 24 }), Le16({ 3 }) }))),
            "ShapeTextPropsTagData", "StyleTextProp10Atom" },
        { "version 11", ShapeTag(u"___PPT11", Record(0, 0, 0x0FB6, Le32({ 0x200, 0 }))), "ShapeTextPropsTagData",
            "StyleTextProp11Atom" },
        // An item running past its atom: the data is kept whole.
        { "an overrunning item", ShapeTag(u"___PPT11", Record(0, 0, 0x0FB6, Le32({ 0x2 }))), "opaque", nullptr },
        { "another tag's data", ShapeTag(u"other", Record(0, 0, 0x0FB6, Le32({ 0 }))), "opaque", nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<ShapeProgBinaryTagContainer> tag = ReadRecord<ShapeProgBinaryTagContainer>(c.tag);
        ASSERT_EQ(tag->m_children.m_records.size(), 2u);
        PPTRecordBase* data = tag->m_children.m_records[1].get();
        EXPECT_STREQ(data->GetClassName(), c.dataClass);
        if (!c.atomClass)
            continue;
        std::vector<const PPTRecordBase*> children;
        data->CollectChildren(children);
        ASSERT_EQ(children.size(), 1u);
        EXPECT_STREQ(children[0]->GetClassName(), c.atomClass);
    }
    Ref<ShapeProgBinaryTagContainer> nine = ReadRecord<ShapeProgBinaryTagContainer>(cases[0].tag);
    auto* data = static_cast<ShapeTextPropsTagData*>(nine->m_children.m_records[1].get());
    auto* atom = static_cast<StyleTextProp9Atom*>(data->m_children.m_records[0].get());
    ASSERT_EQ(atom->items.size(), 2u);
    EXPECT_EQ(atom->items[1].pf9.bulletBlipRef, 2);
    EXPECT_EQ(atom->items[1].cf9.pp10runid, 5);
    EXPECT_EQ(atom->items[1].si.lid, 1033);
}

} // namespace
} // namespace kelmo
