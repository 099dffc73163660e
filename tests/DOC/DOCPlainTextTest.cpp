// The streamed text of a plain DOC file: each paragraph as the records'
// story text gives it, read the same from streams in memory and from
// streams left in the input; files with what only the model reads are
// left to it before any paragraph is handed out.

#include "DOC/DOCTestSupport.h"

#include "Engine/Base/CompoundFile/CompoundFileHelper.h"
#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/DOC/DOCPlainText.h"

#include <gtest/gtest.h>

namespace kelmo {
namespace {

using doctest::BuildFixture;
using doctest::CompoundFileOf;

struct Streamed {
    DOCPlainText::Outcome outcome;
    std::vector<std::u16string> paragraphs;
};

Streamed ReadStreamed(CompoundFile& file)
{
    Streamed read;
    read.outcome = DOCPlainText::Read(file, [&](std::u16string_view p) { read.paragraphs.emplace_back(p); });
    return read;
}

// Both ways a compound file holds its streams.
std::vector<Streamed> ReadBothWays(const Ref<Data>& bytes)
{
    std::vector<Streamed> both;
    RefPtr<CompoundFile> whole = CompoundFileHelper::ReadCompoundFileFromData(bytes.get());
    EXPECT_TRUE(whole);
    if (whole)
        both.push_back(ReadStreamed(*whole));
    RefPtr<CompoundFile> lying
        = CompoundFileHelper::OpenCompoundFileFromStream(MemoryInputStream::CreateWithData(bytes));
    EXPECT_TRUE(lying);
    if (lying)
        both.push_back(ReadStreamed(*lying));
    return both;
}

TEST(DOCPlainText, PlainParagraphsReadAlikeFromMemoryAndFromTheInput)
{
    struct Case {
        std::u16string text;
        bool compressed;
        std::vector<std::u16string> paragraphs;
    };
    // Long enough to lie in the file's own sectors, not the mini stream.
    std::u16string longText;
    for (int i = 0; i < 2000; ++i)
        longText += i % 100 == 99 ? u"word\r" : u"word ";
    std::vector<std::u16string> longParagraphs;
    for (size_t at = 0; at < longText.size(); at = longText.find(u'\r', at) + 1)
        longParagraphs.push_back(longText.substr(at, longText.find(u'\r', at) - at));
    const std::vector<Case> cases = {
        { longText, true, longParagraphs },
        { longText, false, longParagraphs },
        { u"One\rTwo words\r", true, { u"One", u"Two words" } },
        { u"Tab\there\x0b"
          u"break\x1enb\x1fopt\r\rlast",
            true, { u"Tab\there\nbreak\u2011nbopt", u"", u"last" } },
        { u"\u0391\u03bb\u03c6\u03b1 \u4e2d\u6587\r\u2028x\r", false,
            { u"\u0391\u03bb\u03c6\u03b1 \u4e2d\u6587", u"\nx" } },
        { u"\x1f\x1f", true, { u"" } },
    };
    for (const Case& c : cases) {
        for (const Streamed& read : ReadBothWays(CompoundFileOf(BuildFixture(c.text, c.compressed)))) {
            EXPECT_EQ(read.outcome, DOCPlainText::Outcome::Read) << String::Create(c.text)->UTF8();
            EXPECT_EQ(read.paragraphs, c.paragraphs) << String::Create(c.text)->UTF8();
        }
    }
}

TEST(DOCPlainText, WhatOnlyTheModelReadsIsLeftToIt)
{
    const std::u16string texts[] = {
        u"Page \x13 PAGE \x14"
        u"7\x15 of it\r",
        u"cell\x07row\x07\x07",
        u"before\x0c"
        u"after\r",
        u"a picture \x01 here\r",
        u"a shape \x08 here\r",
        u"a note \x02 here\r",
    };
    for (const std::u16string& text : texts) {
        for (const Streamed& read : ReadBothWays(CompoundFileOf(BuildFixture(text, true)))) {
            EXPECT_EQ(read.outcome, DOCPlainText::Outcome::NotPlain) << String::Create(text)->UTF8();
            EXPECT_TRUE(read.paragraphs.empty());
        }
    }
}

TEST(DOCPlainText, DamagedPieceTablesAreLeftToTheModel)
{
    doctest::Fixture fixture = BuildFixture(u"Some words\rmore\r", true);
    // The piece's text moved past the WordDocument stream.
    doctest::StoreU32(fixture.table, fixture.clx + 1 + 4 + 8 + 2, 0x40000000u | 0x3FFFFF00u);
    for (const Streamed& read : ReadBothWays(CompoundFileOf(fixture)))
        EXPECT_EQ(read.outcome, DOCPlainText::Outcome::NotPlain);
}

} // namespace
} // namespace kelmo
