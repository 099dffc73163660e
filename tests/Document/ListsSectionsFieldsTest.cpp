// Sections, lists and number texts, fields and notes: number texts per list
// type (with the caps that keep a start-at value from a file bounded), the
// default lists, paragraph numbering and the bullet or number text, section
// defaults, paper, header choice, copy and node-form payload, field type
// recognition and hyperlink targets, note kinds, and the list record of a
// paragraph style's binary form.

#include "Engine/Base/Helpers/MobileHelperBinary.h"
#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/DOCX/DOCXDocument.h"
#include "Engine/DOCXReaderWriter/DOCXDocumentModifier.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/DocumentHelper.h"
#include "Engine/Document/Lists/DocumentListInfo.h"
#include "Engine/Document/Styles/DocumentParagraphStyle.h"
#include "Engine/Document/Tree/FootEndNote.h"
#include "Engine/Document/Lists/ListLimits.h"
#include "Engine/Document/Styles/NonDocumentParagraphStyle.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Lists/ParagraphListNumbering.h"
#include "Engine/Document/Tree/Quv_Field.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Platform/Foundation/Exception.h"

#include "Document/DocumentTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace kelmo;

namespace {

// Copies the text into an owned string, so the value stays valid after the temporary Ref a caller
// dereferences is gone. Callers dereference before the call, so a missing label has to be ruled
// out with ASSERT_TRUE where null is a possible result.
std::u16string S(const String& text)
{
    return std::u16string(text.View());
}

// Runs one writer against a new stream and copies the bytes out before the stream is released at
// return. A failed write is reported with EXPECT, because gtest's ASSERT macros need a function
// that returns void. A stream that hands back no buffer gives an empty vector.
std::vector<uint8_t> ListFormBytes(const std::function<bool(BaseBinaryOutputStream&)>& write)
{
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(64);
    EXPECT_TRUE(write(*out));
    uint32_t count = 0;
    const uint8_t* bytes = out->GetBytes(&count);
    return bytes ? std::vector<uint8_t>(bytes, bytes + count) : std::vector<uint8_t>();
}

// Reads every prefix from the end of an exact-size heap block (so an
// over-read trips ASan); only the whole form may read.
void ExpectEveryListFormTruncationFails(
    const std::vector<uint8_t>& form, const std::function<bool(BaseBinaryInputStream&)>& read)
{
    // The bound is inclusive, so the last round gives the reader the whole form. For a 12-byte
    // record, lengths 0 to 11 must fail and 12 must succeed.
    for (size_t length = 0; length <= form.size(); ++length) {
        SCOPED_TRACE(length);
        // malloc(0) may return null, so the empty prefix still gets a real one-byte block. The
        // stream is told the true length of 0 and must not touch that byte.
        auto* block = static_cast<uint8_t*>(std::malloc(length ? length : 1));
        if (length)
            std::memcpy(block, form.data(), length);
        // There is no free in this function. The block's release rests with the stream, which is
        // created with true as its last argument.
        Ref<MemoryInputStream> in = MemoryInputStream::Create(block, 0, static_cast<uint32_t>(length), true);
        bool ok = false;
        // A reader may refuse a short form by returning false or by throwing EngineException, and
        // both count as a refusal. Another type of exception is not caught here and fails the
        // test.
        try {
            ok = read(*in);
        } catch (const EngineException&) {
            ok = false;
        }
        // One comparison covers both directions. It also catches a form with unread trailing
        // bytes: a reader that stops early would already succeed on a shorter prefix.
        EXPECT_EQ(ok, length == form.size());
    }
}

// The cast is unchecked. It relies on child slot 0 of a newly created document's content being a
// section, so call it before anything else is put in front.
Section1& FirstSection(Document1& document)
{
    return *static_cast<Section1*>(document.GetDocumentContent()->GetChildSlot(0));
}

// A paragraph of text in a list that shares group, at a level.
Paragraph1* AddListItem(Section1& section, DocumentListLevelGroup* group, uint32_t level, std::u16string_view text)
{
    // The paragraph goes at the end of the section, so the order of calls is the document order,
    // and the numbering tests depend on that order for their counts.
    Paragraph1* paragraph = section.NewParagraph(kEnd);
    paragraph->AddObject_(TextRun::Create(text), kEnd);
    auto* style = static_cast<ParagraphStyleBase*>(paragraph->GetOrCreateParagraphStyle());
    // The unchecked cast holds only for a word-processing paragraph, whose style keeps a
    // DocumentListInfo. Text of an EmbeddedDocument has another kind of list information and must
    // not be passed through here.
    auto* info = static_cast<DocumentListInfo*>(style->GetListInfoForWriting());
    info->SetListStyle_(ListLevelStyleBase::kListStyleNumbered);
    // The group itself is stored, not a copy. Items given the same pointer therefore belong to one
    // list and count together, while an equal group built separately makes a list of its own. The
    // level is kept on the paragraph style, not in the list information.
    info->SetListLevelGroup_(group, true);
    style->SetListIndentLevel_(level);
    return paragraph;
}

} // namespace

// ---- Number texts ----

TEST(NumberTexts, EachListTypeFormatsItsNumber)
{
    using H = DocumentHelper;
    // Letters repeat instead of counting in base 26: number n shows letter (n - 1) % 26, repeated
    // (n - 1) / 26 + 1 times. So 27 is "aa", 53 is "aaa", and 702 is 27 times "z". Chicago symbols
    // repeat the same way in steps of four, so 5 is "**" and 8 is the fourth symbol twice. Roman
    // numerals have no sign above M, so 5000 is five of them.
    const struct {
        // Types 0, 33 and 999 stand for values with no format of their own, and they fall back to
        // decimal digits. Bullet and none give empty text instead, since they show no number.
        int32_t type;
        uint32_t number;
        // Enclosed forms exist for a limited run of numbers. The circled ones are U+2460 + n - 1,
        // so 4 is U+2463 and 20 is U+2473, while 21 falls back to plain digits. The zero-padded
        // types fix a minimum width, not a maximum: kListTypeZeroes3 pads 12 to "0012" but leaves
        // 12345 whole.
        std::u16string text;
    } cases[] = {
        { H::kListTypeDecimal, 4, u"4" },
        { H::kListTypeLowerLetter, 4, u"d" },
        { H::kListTypeLowerLetter, 26, u"z" },
        { H::kListTypeLowerLetter, 27, u"aa" },
        { H::kListTypeLowerLetter, 52, u"zz" },
        { H::kListTypeLowerLetter, 53, u"aaa" },
        { H::kListTypeLowerLetter, 702, std::u16string(27, u'z') },
        { H::kListTypeUpperLetter, 28, u"BB" },
        { H::kListTypeUpperRoman, 3999, u"MMMCMXCIX" },
        { H::kListTypeUpperRoman, 4, u"IV" },
        { H::kListTypeUpperRoman, 9, u"IX" },
        { H::kListTypeUpperRoman, 40, u"XL" },
        { H::kListTypeUpperRoman, 90, u"XC" },
        { H::kListTypeUpperRoman, 400, u"CD" },
        { H::kListTypeUpperRoman, 900, u"CM" },
        { H::kListTypeLowerRoman, 1994, u"mcmxciv" },
        { H::kListTypeLowerRoman, 5000, u"mmmmm" },
        { H::kListTypeDecimalEnclosedCircle, 4, u"\u2463" },
        { H::kListTypeDecimalEnclosedCircle, 20, u"\u2473" },
        { H::kListTypeDecimalEnclosedCircle, 21, u"21" },
        { H::kListTypeDecimalEnclosedCircleChinese, 1, u"\u2460" },
        { H::kListTypeDecimalEnclosedFullstop, 4, u"\u248B" },
        { H::kListTypeDecimalEnclosedFullstop, 0, u"0" },
        { H::kListTypeDecimalEnclosedParen, 4, u"\u2477" },
        { H::kListTypeDecimalFullWidth, 105, u"\uFF11\uFF10\uFF15" },
        { H::kListTypeDecimalFullWidth2, 4, u"\uFF14" },
        { H::kListTypeDecimalHalfWidth, 42, u"42" },
        { H::kListTypeDecimalZero, 9, u"09" },
        { H::kListTypeDecimalZero, 10, u"10" },
        { H::kListTypeZeroes2, 4, u"004" },
        { H::kListTypeZeroes3, 12, u"0012" },
        { H::kListTypeZeroes3, 12345, u"12345" },
        { H::kListTypeZeroes4, 4, u"00004" },
        { H::kListTypeChicago, 1, u"*" },
        { H::kListTypeChicago, 4, u"\u00A7" },
        { H::kListTypeChicago, 5, u"**" },
        { H::kListTypeChicago, 6, u"\u2020\u2020" },
        { H::kListTypeChicago, 8, u"\u00A7\u00A7" },
        { H::kListTypeHex, 255, u"FF" },
        { H::kListTypeNumberInDash, 4, u"-4-" },
        { H::kListTypeBullet, 4, u"" },
        { H::kListTypeNone, 4, u"" },
        { 0, 7, u"7" },
        { 33, 7, u"7" },
        { 999, 7, u"7" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(c.number));
        EXPECT_EQ(S(H::GetNumberStringForDocumentListType(c.type, c.number)), c.text);
    }
    // The workers themselves: full width 0 is empty, roman 0 is empty.
    EXPECT_EQ(S(H::GetNumberStringForDecimalFullWidth(0)), u"");
    // The worker gives nothing for 0, while the function that picks a format by list type gives
    // "0" for the same roman type. The fallback to digits therefore belongs to the caller, and
    // code that uses a worker directly has to deal with empty text.
    EXPECT_EQ(S(H::GetNumberStringForLowerRoman(0)), u"");
}

// The number of symbols in the repeating formats grows with the value, so each has a cap. Hex and
// zero-padded decimal need none: the largest 32-bit value takes 8 hex digits or 10 decimal digits.
TEST(NumberTexts, ZeroAndHugeStartValuesStayBounded)
{
    using H = DocumentHelper;
    // 0 has no letter, Chicago symbol or roman numeral: the decimal text.
    // Above the caps the repeating formats give the decimal text too,
    // instead of millions of symbols.
    const uint32_t huge = 0xFFFFFFFFu;
    // The largest number still written in letters. The row after it expects "6657", so the cap is
    // 6656, or 26 * 256: that number is 256 times "z", and one more would need 257 letters, so it
    // is written in digits.
    const uint32_t letterCap = 26 * ListLimits::kMaxRepeatedSymbols;
    const struct {
        int32_t type;
        uint32_t number;
        std::u16string text;
    } cases[] = {
        { H::kListTypeLowerLetter, 0, u"0" },
        { H::kListTypeUpperLetter, 0, u"0" },
        { H::kListTypeChicago, 0, u"0" },
        { H::kListTypeLowerRoman, 0, u"0" },
        { H::kListTypeUpperRoman, 0, u"0" },
        { H::kListTypeLowerLetter, huge, u"4294967295" },
        { H::kListTypeChicago, huge, u"4294967295" },
        { H::kListTypeUpperRoman, huge, u"4294967295" },
        { H::kListTypeLowerLetter, letterCap, std::u16string(ListLimits::kMaxRepeatedSymbols, u'z') },
        { H::kListTypeLowerLetter, letterCap + 1, std::u16string(u"6657") },
        { H::kListTypeUpperRoman, ListLimits::kMaxRomanNumber + 1, u"257000" },
        { H::kListTypeHex, huge, u"FFFFFFFF" },
        { H::kListTypeZeroes4, huge, u"4294967295" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(c.number));
        EXPECT_EQ(S(H::GetNumberStringForDocumentListType(c.type, c.number)), c.text);
    }
    // The highest roman number is 256999, since the row for one more expects "257000". It is
    // written as 256 times M followed by CMXCIX, which is where 256 + 6 comes from.
    EXPECT_EQ(H::GetNumberStringForDocumentListType(H::kListTypeUpperRoman, ListLimits::kMaxRomanNumber)->Length(),
        256u + 6u);
}

// Presentation types add fixed punctuation around a number text. The number 4 suits the check
// because its letter, roman and decimal texts are all different (d, iv, 4), so a wrong inner
// format cannot pass unnoticed.
TEST(NumberTexts, PresentationTypesWrapTheirInnerFormat)
{
    // Some types share a result: 10 and 31, 11 and 22, 12 and 23. Types 20 and 21 give one code
    // unit, 0x8F and 0x84 for the number 4. Type 40 has no format of its own and gives plain
    // digits.
    const struct {
        int32_t type;
        std::u16string text;
    } cases[] = {
        { 3, u"(d)" },
        { 4, u"(D)" },
        { 5, u"d)" },
        { 6, u"D)" },
        { 7, u"d." },
        { 8, u"D." },
        { 9, u"(4)" },
        { 10, u"4)" },
        { 31, u"4)" },
        { 11, u"4." },
        { 22, u"4." },
        { 12, u"4" },
        { 23, u"4" },
        { 13, u"(iv)" },
        { 14, u"(IV)" },
        { 15, u"iv)" },
        { 16, u"IV)" },
        { 17, u"iv." },
        { 18, u"IV." },
        { 19, u"\u2463" },
        { 20, std::u16string(1, char16_t(0x8B + 4)) },
        { 21, std::u16string(1, char16_t(0x84)) },
        { 40, u"4" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(S(DocumentHelper::GetNumberStringForPresentationListType(c.type, 4)), c.text);
    }
}

TEST(NumberTexts, SectionBreakNames)
{
    // The number is an index into the names: 0 is continuous, 3 is evenPage. The loop below checks
    // the same order in the other direction, so a new name inserted in the middle would shift the
    // stored values.
    EXPECT_EQ(std::u16string(DocumentHelper::SBTXMLFromSectionBreakType(0)), u"continuous");
    EXPECT_EQ(std::u16string(DocumentHelper::SBTXMLFromSectionBreakType(3)), u"evenPage");
    // The two directions have different fallbacks. A number outside the table is written as
    // continuous, but an unknown or missing name is read as 2, nextPage. An unknown value
    // therefore does not survive a round trip.
    EXPECT_EQ(std::u16string(DocumentHelper::SBTXMLFromSectionBreakType(77)), u"continuous");
    const char16_t* names[] = { u"continuous", u"nextColumn", u"nextPage", u"evenPage", u"oddPage" };
    for (int32_t kind = 0; kind < 5; ++kind)
        EXPECT_EQ(DocumentHelper::SectionBreakTypeFromSBTXML(String::Create(names[kind]).get()), kind);
    EXPECT_EQ(DocumentHelper::SectionBreakTypeFromSBTXML(String::Create(u"foo").get()), 2);
    EXPECT_EQ(DocumentHelper::SectionBreakTypeFromSBTXML(nullptr), 2);
}

TEST(DefaultLists, TemplatesKeptUntilCleanUp)
{
    // The default groups are kept between calls for the whole process, so another test may already
    // have created them. Clearing them first makes the checks below independent of test order.
    DocumentHelper::CleanUp();
    Ref<DocumentListLevelGroup> numbered = DocumentHelper::GetNumberedListGroup();
    Ref<DocumentListLevelGroup> again = DocumentHelper::GetNumberedListGroup();
    // The same object comes back until CleanUp. Lists that use the default can therefore share it,
    // and a change made directly to it would reach all of them.
    EXPECT_EQ(numbered.get(), again.get());
    EXPECT_TRUE(numbered->IsTemplate());
    EXPECT_FALSE(numbered->IsReadOnly());
    ASSERT_EQ(numbered->CountLevels(), 9u);
    // Levels are counted from 0 but placeholders from 1, so level 2 refers to its own counter as
    // %3. Level 2 is roman and level 7 a letter, which fits a cycle of three types: 7 % 3 is 1,
    // the letter position.
    DocumentListLevelStyle* level2 = numbered->GetListLevelStyleAt(2);
    EXPECT_EQ(level2->GetListType(), DocumentHelper::kListTypeLowerRoman);
    EXPECT_EQ(S(*level2->GetFormat()), u"%3.");
    EXPECT_EQ(level2->GetNumberAlignment(), 1);
    // The value is negative, so code that reads or stores it must keep the sign and not clamp at
    // 0.
    EXPECT_DOUBLE_EQ(level2->GetAlignedAt(), -0.125);
    EXPECT_DOUBLE_EQ(level2->GetIndentAt(), 1.5);
    EXPECT_EQ(numbered->GetListLevelStyleAt(7)->GetListType(), DocumentHelper::kListTypeLowerLetter);

    Ref<DocumentListLevelGroup> bulleted = DocumentHelper::GetBulletedListGroup();
    EXPECT_EQ(S(*bulleted->GetListLevelStyleAt(0)->GetFormat()), u"\uF0B7");
    // The bit tells whether the level sets a start at all, which the value alone cannot show. In
    // the bulleted default, level 0 leaves it unset while level 3 sets it, so the levels of one
    // group may differ in what they specify.
    EXPECT_FALSE(bulleted->GetListLevelStyleAt(0)->HasBits(ListLevelStyleBase::kStartAt));
    EXPECT_TRUE(bulleted->GetListLevelStyleAt(3)->HasBits(ListLevelStyleBase::kStartAt));
    EXPECT_EQ(S(*bulleted->GetListLevelStyleAt(4)->GetFormat()), u"o");
    EXPECT_EQ(S(*bulleted->GetListLevelStyleAt(5)->GetNumberCharacterStyle_()->GetFontName_()), u"Wingdings");

    DocumentHelper::CleanUp();
    // This getter only looks: after CleanUp it returns null. GetNumberedListGroup on the next line
    // creates the group again when there is none.
    EXPECT_EQ(DocumentHelper::get_numberedListGroup(), nullptr);
    // The local Ref still holds the old group, so its address cannot have been reused. A different
    // pointer therefore proves that a new group was made.
    EXPECT_NE(DocumentHelper::GetNumberedListGroup().get(), numbered.get());
    DocumentHelper::CleanUp();
}

// ---- Lists ----

TEST(Lists, CopyOnWriteLeavesTheSharedGroupAlone)
{
    Ref<DocumentListLevelGroup> shared = DocumentHelper::GetNumberedListGroup();
    Ref<DocumentListInfo> info = DocumentListInfo::Create();
    info->SetListStyle_(ListLevelStyleBase::kListStyleNumbered);
    info->SetListLevelGroup_(shared.get(), true);
    // Asking for write access is what triggers the copy. The information is switched to that copy,
    // as GetListType(0) shows below, while other users of the shared group keep seeing decimal at
    // level 0.
    DocumentListLevelGroup* writable = info->GetListLevelGroupForWriting();
    EXPECT_NE(writable, shared.get());
    writable->GetListLevelStyleAt(0)->SetListType(DocumentHelper::kListTypeUpperRoman);
    EXPECT_EQ(shared->GetListLevelStyleAt(0)->GetListType(), DocumentHelper::kListTypeDecimal);
    EXPECT_EQ(info->GetListType(0), DocumentHelper::kListTypeUpperRoman);
    // Match compares contents, not identity, so a clone matches its source. After level 0 becomes
    // upper roman the copy no longer matches the group it came from.
    EXPECT_TRUE(writable->Match(*writable->Clone(nullptr)));
    EXPECT_FALSE(writable->Match(*shared));
    DocumentHelper::CleanUp();
}

TEST(Lists, UnspecifiedInformationHasNoListStyle)
{
    // New list information gives style 0. Turning the list flag on gives style 1 when none was
    // chosen, but a style already set to 2 is not replaced when the flag is set again.
    Ref<DocumentListInfo> info = DocumentListInfo::Create();
    EXPECT_EQ(info->GetListStyle(0), 0);
    info->SetList_(true);
    EXPECT_EQ(info->GetListStyle(0), 1);
    info->SetListStyle_(2);
    info->SetList_(true);
    EXPECT_EQ(info->GetListStyle(0), 2) << "setting the same flag keeps the style";
    // Setting style 1 on a slide level also supplies a default bullet as its format, so the level
    // has something to show without a further call. A bullet given as text is cut to its first
    // character: "ab" is kept as "a".
    Ref<NonDocumentListLevelStyle> slide = NonDocumentListLevelStyle::Create();
    slide->SetListStyle(1);
    EXPECT_EQ(S(*slide->GetFormat()), u"\u2022");
    EXPECT_EQ(slide->GetListStyle(), 1);
    slide->SetBulletChar(String::Create(u"ab").get());
    EXPECT_EQ(S(*slide->GetBulletChar()), u"a");
}

TEST(Lists, ParagraphStyleFormCarriesItsListRecord)
{
    // A list item's style writes marker, mask, flag, style and group index;
    // it reads back as a numbered list, and every truncation fails.
    Ref<DocumentParagraphStyle> style = DocumentParagraphStyle::Create();
    style->SetListStyle_(ListLevelStyleBase::kListStyleNumbered);
    style->SetListIndentLevel_(3);
    std::vector<uint8_t> form = ListFormBytes([&](auto& o) { return style->Write(o, nullptr); });
    // The length is calculated separately from the writing, so the two must be changed together. A
    // difference here means that one of them misses a field the other handles.
    EXPECT_EQ(form.size(), style->GetLength(nullptr));
    Ref<DocumentParagraphStyle> back = DocumentParagraphStyle::Create();
    Ref<MemoryInputStream> in = MemoryInputStream::Create(form.data(), static_cast<uint32_t>(form.size()));
    ASSERT_TRUE(back->Read(*in, nullptr));
    EXPECT_TRUE(back->IsList());
    EXPECT_EQ(back->GetListStyle(), ListLevelStyleBase::kListStyleNumbered);
    EXPECT_EQ(back->GetListIndentLevel(), 3u);
    ExpectEveryListFormTruncationFails(
        form, [](BaseBinaryInputStream& i) { return DocumentParagraphStyle::Create()->Read(i, nullptr); });

    // Each kind reads the other's record and skips what it cannot use.
    Ref<DocumentListInfo> documentInfo = DocumentListInfo::Create();
    documentInfo->SetListStyle_(1);
    std::vector<uint8_t> documentRecord = ListFormBytes([&](auto& o) { return documentInfo->Write(o, nullptr); });
    // The twelve bytes are the marker 1, a two-byte mask (4, 0), the flag 1, the style 1 as four
    // bytes with the low one first, and the group index. With no group the index is four 0xFF
    // bytes.
    EXPECT_EQ(documentRecord, (std::vector<uint8_t> { 1, 4, 0, 1, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF }));
    Ref<MemoryInputStream> crossed = MemoryInputStream::Create(documentRecord.data(), 12);
    ASSERT_TRUE(NonDocumentListInfo::Create()->Read(*crossed, nullptr));
    // Nothing may be left over. A reader that skipped too little of the other kind's record would
    // start the next field of the style at the wrong byte.
    EXPECT_EQ(crossed->GetBytesRemaining(), 0u);
    Ref<NonDocumentListInfo> slideInfo = NonDocumentListInfo::Create();
    std::vector<uint8_t> slideRecord = ListFormBytes([&](auto& o) { return slideInfo->Write(o, nullptr); });
    // Information with nothing set is only the marker 0 and an empty two-byte mask. Fields take up
    // space only when their mask bit is set, so the reader has to look at the mask before it reads
    // on.
    EXPECT_EQ(slideRecord, (std::vector<uint8_t> { 0, 0, 0 }));
    Ref<MemoryInputStream> other = MemoryInputStream::Create(slideRecord.data(), 3);
    EXPECT_TRUE(DocumentListInfo::Create()->Read(*other, nullptr));
    // An unknown marker is refused; a list style outside 0-2 reads as none.
    const uint8_t badMarker[] = { 7, 0, 0 };
    // The marker decides how the rest is laid out, so an unknown one leaves no way to find the end
    // of the record and the read fails. An odd list style, as in the next case, does not disturb
    // the layout, so the read goes on with style 0.
    EXPECT_FALSE(DocumentListInfo::Create()->Read(*MemoryInputStream::Create(badMarker, 3), nullptr));
    const uint8_t oddStyle[] = { 1, 4, 0, 1, 9, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF };
    Ref<DocumentListInfo> odd = DocumentListInfo::Create();
    ASSERT_TRUE(odd->Read(*MemoryInputStream::Create(oddStyle, 12), nullptr));
    EXPECT_EQ(odd->GetListStyle(0), 0);
}

// ---- Paragraph numbering ----

TEST(ParagraphNumbering, CountsPerLevelAndExpandsTheFormat)
{
    Ref<Document1> document = Document1::Create();
    Section1& section = FirstSection(*document);
    Ref<DocumentListLevelGroup> group = DocumentListLevelGroup::Create(false, false);
    for (uint32_t level = 0; level < 3; ++level) {
        Ref<DocumentListLevelStyle> style = DocumentListLevelStyle::Create();
        style->SetListType(level == 1 ? DocumentHelper::kListTypeLowerLetter : DocumentHelper::kListTypeDecimal);
        // Level 2 mixes placeholders with text that only looks like one. For the item "deep", %1,
        // %2 and %3 become 3, b and 1, and %4 names a level deeper than the item's own and gives
        // nothing. %q and the final % are not placeholders and stay, which makes "3.b.1.%q%".
        style->SetFormat(String::Create(level == 0 ? u"%1." : (level == 1 ? u"%1.%2." : u"%1.%2.%3.%4%q%")));
        style->SetStartAt(1);
        group->SetListLevelStyleAt(level, std::move(style));
    }
    // Elements of a braced list are evaluated from left to right, so the paragraphs are added in
    // the order written here. The later checks use the indices as document positions.
    Paragraph1* items[] = {
        AddListItem(section, group.get(), 0, u"one"),
        AddListItem(section, group.get(), 0, u"two"),
        AddListItem(section, group.get(), 0, u"three"),
        AddListItem(section, group.get(), 1, u"three a"),
        AddListItem(section, group.get(), 1, u"three b"),
        AddListItem(section, group.get(), 2, u"deep"),
        AddListItem(section, group.get(), 0, u"four"),
    };
    // A deeper level does not disturb an outer count: after "three" come three nested items, and
    // "four" is still 4. The first item at a deeper level starts that level at 1, and its text
    // takes the outer parts from the items before it.
    const struct {
        uint32_t number;
        std::u16string text;
    } expected[] = {
        { 1, u"1." },
        { 2, u"2." },
        { 3, u"3." },
        { 1, u"3.a." },
        { 2, u"3.b." },
        { 1, u"3.b.1.%q%" },
        { 4, u"4." },
    };
    // One pass serves all the items, so later answers can use what it has already worked out. The
    // new object in the loop repeats each question without that help, which shows that the result
    // does not depend on the order of the questions.
    ParagraphListNumbering pass;
    for (size_t i = 0; i < std::size(items); ++i) {
        SCOPED_TRACE(i);
        uint32_t number = 0;
        ASSERT_TRUE(pass.GetParagraphNumber(*items[i], &number));
        EXPECT_EQ(number, expected[i].number);
        EXPECT_EQ(S(*pass.GetListBulletOrNumberText(*items[i])), expected[i].text);
        // A fresh pass (no cache) gives the same.
        ParagraphListNumbering fresh;
        EXPECT_EQ(S(*fresh.GetListBulletOrNumberText(*items[i])), expected[i].text);
    }
    // The search passes over deeper items: from "four" it skips items 3 to 5 and stops at "three".
    EXPECT_EQ(pass.GetPrevParagraphAtSameListIndent(*items[6]), items[2]);
    EXPECT_EQ(pass.GetNextParagraphInList(*items[0]), items[1]);
    EXPECT_EQ(pass.GetPrevParagraphWhereNumberSet(*items[4]), items[3]);
    EXPECT_EQ(ParagraphListNumbering::GetListIndentLevel(*items[5]), 2);

    // The run has the text, the paragraph as parent and is not a child.
    RefPtr<TextRun> run = pass.GetListBulletOrNumberTextRun(*items[4]);
    ASSERT_TRUE(run);
    EXPECT_EQ(S(*run->GetText_()), u"3.b.");
    EXPECT_EQ(run->GetParent(), items[4]);
    // The run knows its parent, so it can resolve styles, but the paragraph does not list it.
    // Asking for a label therefore does not change the document's content or its positions.
    EXPECT_EQ(items[4]->GetObjectIndex(run.get()), -1);
}

TEST(ParagraphNumbering, SkippedLevelCountsOnceAndStartAtComesFromTheLevel)
{
    Ref<Document1> document = Document1::Create();
    Section1& section = FirstSection(*document);
    Ref<DocumentListLevelGroup> group = DocumentListLevelGroup::Create(false, false);
    for (uint32_t level = 0; level < 3; ++level) {
        Ref<DocumentListLevelStyle> style = DocumentListLevelStyle::Create();
        style->SetListType(DocumentHelper::kListTypeDecimal);
        style->SetFormat(String::Create(u"%%"));
        // Level 0 starts one below the largest 32-bit value, so the first item is 0xFFFFFFFE, the
        // second 0xFFFFFFFF, and the third would wrap to 0 if the addition were not limited.
        style->SetStartAt(level == 0 ? 0xFFFFFFFEu : 1);
        group->SetListLevelStyleAt(level, std::move(style));
    }
    AddListItem(section, group.get(), 0, u"top");
    AddListItem(section, group.get(), 2, u"deep");
    Paragraph1* middle = AddListItem(section, group.get(), 1, u"middle");
    Paragraph1* second = AddListItem(section, group.get(), 0, u"next");
    Paragraph1* third = AddListItem(section, group.get(), 0, u"last");
    ParagraphListNumbering pass;
    // The item "deep" goes straight from level 0 to level 2. The level 1 it passes over counts as
    // used once, so the first real item at level 1 is number 2.
    EXPECT_EQ(pass.GetParagraphNumberAtListLevel(*middle, 1, 1), 2u);
    // A start-at from a file near the top of the range saturates.
    EXPECT_EQ(pass.GetParagraphNumberAtListLevel(*second, 0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(pass.GetParagraphNumberAtListLevel(*third, 0, 0), 0xFFFFFFFFu);
    // Not numbered: 1, and no number.
    Paragraph1* plain = section.NewParagraph(kEnd);
    EXPECT_EQ(pass.GetParagraphNumberAtListLevel(*plain, 0, 0), 1u);
    // A paragraph without a list has no number, and on this path the output pointer may be null.
    // The lower-level call above still gives 1, so it cannot be used to tell whether a paragraph
    // is numbered.
    EXPECT_FALSE(pass.GetParagraphNumber(*plain, nullptr));
    EXPECT_FALSE(pass.GetListBulletOrNumberText(*plain));
}

TEST(ParagraphNumbering, ARestartingInstanceStartsAfreshThenCountsOnWithItsList)
{
    // Items of a list's plain instance (p), of instances that restart
    // level 0 at their first item (r, s) and of a list of its own (o): a
    // restart starts at its level's start, the items after it count on
    // from it whichever instance they are of; the other list counts alone.
    auto make = [](uint32_t start) {
        // Each call makes a separate group with equal contents. The groups are told apart by
        // identity, so equal formats do not join their counts; only the link set with
        // SetCountsWith_ does that.
        Ref<DocumentListLevelGroup> group = DocumentListLevelGroup::Create(false, false);
        for (uint32_t level = 0; level < 2; ++level) {
            Ref<DocumentListLevelStyle> style = DocumentListLevelStyle::Create();
            style->SetListType(DocumentHelper::kListTypeDecimal);
            style->SetFormat(String::Create(level == 0 ? u"%1." : u"%1.%2"));
            style->SetStartAt(level == 0 ? start : 1);
            group->SetListLevelStyleAt(level, std::move(style));
        }
        return group;
    };
    // In "pprrpp" the plain items are 1 and 2, the first r starts again at 1, the second is 2, and
    // the plain items go on with 3 and 4. In "rpr" the last item is 3, because an instance
    // restarts at its first item only. In "porop" the other list gives 1 and 2 while p, r and p
    // give 1, 1 and 2.
    const struct {
        const char* what;
        const char* items; // instance letters, a digit after one sets level 1
        std::vector<std::u16string> texts;
    } cases[] = {
        { "plain items count on", "ppp", { u"1.", u"2.", u"3." } },
        { "a restart, then the plain instance counts on from it", "pprrpp",
            { u"1.", u"2.", u"1.", u"2.", u"3.", u"4." } },
        { "a second restarting instance", "pprrpssp", { u"1.", u"2.", u"1.", u"2.", u"3.", u"1.", u"2.", u"3." } },
        { "a restart's later items count on from the plain ones", "rpr", { u"1.", u"2.", u"3." } },
        { "another list between counts alone", "porop", { u"1.", u"1.", u"1.", u"2.", u"2." } },
        { "a level the restart leaves alone counts on", "p1r1", { u"1.1", u"1.2" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<Document1> document = Document1::Create();
        Section1& section = FirstSection(*document);
        Ref<DocumentListLevelGroup> plain = make(1);
        Ref<DocumentListLevelGroup> restart = make(1);
        Ref<DocumentListLevelGroup> second = make(1);
        Ref<DocumentListLevelGroup> other = make(1);
        // Both instances count with the plain group. With 1 as the second argument level 0
        // restarts and level 1 does not: the row "p1r1" goes from 1.1 to 1.2 across the change of
        // instance.
        restart->SetCountsWith_(plain, 1);
        second->SetCountsWith_(plain, 1);
        std::vector<Paragraph1*> items;
        for (const char* at = c.items; *at; ++at) {
            // A letter other than p, r or s selects the separate list, so a mistyped letter in a
            // row would quietly become an item of that list.
            DocumentListLevelGroup* group = *at == 'p' ? plain.get()
                : *at == 'r'                           ? restart.get()
                : *at == 's'                           ? second.get()
                                                       : other.get();
            // Reading one character ahead stays inside the string: the current character is not
            // the terminator, so the next one is at worst the terminator itself. When a digit is
            // found, the increment at the end of the loop body steps over it.
            const uint32_t level = at[1] == '1' ? 1 : 0;
            items.push_back(AddListItem(section, group, level, u"item"));
            if (level)
                ++at;
        }
        // This has to stop the row on a mismatch, because the loop below uses the item index in
        // the list of expected texts.
        ASSERT_EQ(items.size(), c.texts.size());
        ParagraphListNumbering pass;
        for (size_t i = 0; i < items.size(); ++i) {
            RefPtr<String> text = pass.GetListBulletOrNumberText(*items[i]);
            ASSERT_TRUE(text) << i;
            EXPECT_EQ(S(*text), c.texts[i]) << i;
        }
    }
}

TEST(ParagraphNumbering, AnOuterLevelWithNoItemYetCountsFromItsOwnStart)
{
    // "%1.%2" for a first item at level 1: level 0 has no item yet, so
    // its number is level 0's start, not level 1's.
    Ref<Document1> document = Document1::Create();
    Section1& section = FirstSection(*document);
    Ref<DocumentListLevelGroup> group = DocumentListLevelGroup::Create(false, false);
    // The two starts are far apart, so a number taken from the wrong level is easy to see: a
    // mix-up would show 99 in the first part of the text.
    const uint32_t starts[] = { 5, 99 };
    for (uint32_t level = 0; level < 2; ++level) {
        Ref<DocumentListLevelStyle> style = DocumentListLevelStyle::Create();
        style->SetListType(DocumentHelper::kListTypeDecimal);
        style->SetFormat(String::Create(level == 0 ? u"%1." : u"%1.%2"));
        style->SetStartAt(starts[level]);
        group->SetListLevelStyleAt(level, std::move(style));
    }
    Paragraph1* first = AddListItem(section, group.get(), 1, u"orphan");
    Paragraph1* second = AddListItem(section, group.get(), 1, u"next");
    Paragraph1* top = AddListItem(section, group.get(), 0, u"top");
    Paragraph1* under = AddListItem(section, group.get(), 1, u"under");
    ParagraphListNumbering pass;
    EXPECT_EQ(S(*pass.GetListBulletOrNumberText(*first)), u"5.99");
    // Only the item's own level moves on, from 99 to 100. The outer part stays at 5 as long as
    // level 0 has no item.
    EXPECT_EQ(S(*pass.GetListBulletOrNumberText(*second)), u"5.100");
    // Showing 5 for the earlier items did not use it up, so the first real item at level 0 is 5
    // and not 6. It also restarts the level below it, and the next item is again 5.99.
    EXPECT_EQ(S(*pass.GetListBulletOrNumberText(*top)), u"5.");
    EXPECT_EQ(S(*pass.GetListBulletOrNumberText(*under)), u"5.99");
}

TEST(ParagraphNumbering, AStartOfZeroTheLevelSetsCountsFromZero)
{
    // Level 0 set to start at 0 (a file's chapter list from 0), level 1
    // left unset: "0.", "1.", then "1.1" under the second.
    Ref<Document1> document = Document1::Create();
    Section1& section = FirstSection(*document);
    Ref<DocumentListLevelGroup> group = DocumentListLevelGroup::Create(false, false);
    for (uint32_t level = 0; level < 2; ++level) {
        Ref<DocumentListLevelStyle> style = DocumentListLevelStyle::Create();
        style->SetListType(DocumentHelper::kListTypeDecimal);
        style->SetFormat(String::Create(level == 0 ? u"%1." : u"%1.%2"));
        // Level 1 gets no start and counts from 1, while level 0 is given 0 on purpose. The code
        // must therefore ask whether a start is set and not treat 0 as a missing value.
        if (level == 0)
            style->SetStartAt(0);
        group->SetListLevelStyleAt(level, std::move(style));
    }
    Paragraph1* zero = AddListItem(section, group.get(), 0, u"contents");
    Paragraph1* one = AddListItem(section, group.get(), 0, u"first chapter");
    Paragraph1* under = AddListItem(section, group.get(), 1, u"its first part");
    ParagraphListNumbering pass;
    EXPECT_EQ(S(*pass.GetListBulletOrNumberText(*zero)), u"0.");
    EXPECT_EQ(S(*pass.GetListBulletOrNumberText(*one)), u"1.");
    EXPECT_EQ(S(*pass.GetListBulletOrNumberText(*under)), u"1.1");
    // Starting from -1 shows that the call really wrote a value. The returned true says that the
    // start is set, which tells this 0 apart from a level that leaves it open.
    int32_t start = -1;
    ASSERT_TRUE(group->GetListLevelStyleAt(0));
    EXPECT_TRUE(zero->GetParagraphStyle()->GetListInfo()->GetStartAt(0, &start));
    EXPECT_EQ(start, 0);
}

TEST(ParagraphNumbering, TenThousandItemsWithoutRecursion)
{
    // One list of 10,000 items numbered without a pass cache: each number is
    // the chain back to the first item, followed iteratively.
    Ref<Document1> document = Document1::Create();
    Section1& section = FirstSection(*document);
    // All the items share one default group, which makes them a single list. Only the last item is
    // asked for, so the count has to be worked out over the whole chain at once, where one call
    // per item could exhaust the stack.
    Ref<DocumentListLevelGroup> group = DocumentHelper::GetNumberedListGroup();
    Paragraph1* last = nullptr;
    for (int i = 0; i < 10000; ++i)
        last = AddListItem(section, group.get(), 0, u"x");
    ParagraphListNumbering fresh;
    uint32_t number = 0;
    ASSERT_TRUE(fresh.GetParagraphNumber(*last, &number));
    EXPECT_EQ(number, 10000u);
    EXPECT_EQ(S(*fresh.GetListBulletOrNumberText(*last)), u"10000.");
    DocumentHelper::CleanUp();
}

// ---- Sections ----

TEST(Sections, NewSectionDefaultsAndLentPaper)
{
    Ref<Document1> document = Document1::Create();
    Section1& section = FirstSection(*document);
    EXPECT_DOUBLE_EQ(section.GetHeaderDistance(), 0.5);
    EXPECT_DOUBLE_EQ(section.GetFooterDistance(), 0.5);
    EXPECT_EQ(section.GetBreakType(), Section1::kNextPage);
    EXPECT_EQ(section.GetColumnCount(), 1u);
    // There are 1440 twips to an inch, so 708 of them are about 0.492 inches. Writing the quotient
    // avoids a rounded constant in the comparison.
    EXPECT_DOUBLE_EQ(section.GetColumnSpacing(), 708.0 / 1440.0);
    EXPECT_TRUE(section.GetShowEndNotes());
    EXPECT_EQ(section.GetPaperInfo_(), nullptr);
    EXPECT_EQ(section.GetMarginInfo_(), nullptr);
    EXPECT_EQ(section.GetGridInfo(), nullptr);
    // The loop goes one step past both ends of the valid slots on purpose. A slot outside the
    // range has to give null and not read beyond the slots.
    for (int32_t slot = -1; slot <= Section1::kSlotCount; ++slot)
        EXPECT_EQ(section.GetHeaderFooter(slot), nullptr);
    // Even the call that creates containers returns null for a slot outside the range, so its
    // result cannot be used unchecked when the slot comes from data.
    EXPECT_EQ(section.GetOrCreateHeaderFooter(6), nullptr);

    // Without paper of its own the section hands out a new default object at each call. Changing
    // that object has no effect on the section: the width set to 3 below is 8 again at the next
    // call, and the stored paper is still null.
    RefPtr<PaperInfo> lent = section.GetPaperInfo();
    RefPtr<PaperInfo> again = section.GetPaperInfo();
    ASSERT_TRUE(lent && again);
    EXPECT_NE(lent.get(), again.get());
    EXPECT_DOUBLE_EQ(lent->GetWidth(), 8);
    EXPECT_DOUBLE_EQ(lent->GetHeight(), 12);
    EXPECT_TRUE(lent->GetPortrait());
    lent->SetWidth_(3);
    EXPECT_DOUBLE_EQ(section.GetPaperInfo()->GetWidth(), 8);
    EXPECT_EQ(section.GetPaperInfo_(), nullptr);
    RefPtr<MarginInfo> margins = section.GetMarginInfo();
    EXPECT_DOUBLE_EQ(margins->GetLeftMargin_(), 1.25);
    EXPECT_EQ(section.GetMarginInfo_(), nullptr);
    // To change the paper for good, it has to be created in the section. It starts empty, with a
    // width of 0 and not the default 8, so a caller must fill in the sizes; from then on
    // GetPaperInfo returns this object.
    PaperInfo* own = section.GetOrCreatePaperInfo();
    EXPECT_EQ(section.GetPaperInfo().get(), own);
    EXPECT_DOUBLE_EQ(own->GetWidth(), 0);
}

TEST(Sections, HeaderChoicePerPage)
{
    Ref<Document1> document = Document1::Create();
    DocumentContent& content = *document->GetDocumentContent();
    Section1& section = FirstSection(*document);
    HeaderFooter1* ordinary = section.GetOrCreateDefaultHeader();
    HeaderFooter1* even = section.GetOrCreateEvenHeader();
    HeaderFooter1* footer = section.GetOrCreateDefaultFooter();
    EXPECT_EQ(ordinary->GetParent(), &section);
    // The order of the rows matters. Once the loop creates the first-page header it stays in the
    // section, so the row that needs it to be absent has to come before the rows that create it.
    const struct {
        const char* what;
        bool oddEven;
        bool firstPage;
        bool firstHeader;
        uint32_t page;
        uint32_t index;
        HeaderFooter1* header;
    } cases[] = {
        { "plain page 1", false, false, false, 1, 0, ordinary },
        { "plain page 2", false, false, false, 2, 1, ordinary },
        { "odd-even, page number with bit 0", true, false, false, 1, 3, even },
        { "odd-even, page number 2", true, false, false, 2, 1, ordinary },
        { "first page without its header", false, true, false, 1, 0, nullptr },
        { "first page with its header", false, true, true, 1, 0, nullptr /* set below */ },
        { "second page of a first-page section", false, true, true, 2, 1, ordinary },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        content.SetDifferentOddEvenHeaders_(c.oddEven);
        section.SetDifferentFirstPage_(c.firstPage);
        // The plain getter does not create anything, so a row without a first-page header leaves
        // the section as it was.
        HeaderFooter1* first = c.firstHeader ? section.GetOrCreateFirstHeader() : section.GetFirstHeader();
        // The header of this row does not exist when the table is built, so its expected value is
        // filled in here by the name of the row. Renaming the row without changing this text would
        // compare against null.
        HeaderFooter1* want = std::string(c.what) == "first page with its header" ? first : c.header;
        // If the first-page header already exists, a row that expects it to be absent can no
        // longer be checked and is passed over.
        if (!c.firstHeader && first)
            continue;
        EXPECT_EQ(section.GetPageHeader(c.page, c.index), want);
    }
    // Footers follow the same rule; an inheriting container serves its
    // source.
    section.SetDifferentFirstPage_(false);
    content.SetDifferentOddEvenHeaders_(false);
    EXPECT_EQ(section.GetPageFooter(2, 1), footer);
    Section1* next = document->GetDocumentContent()->NewSection_(kEnd);
    EXPECT_EQ(section.GetNextSection(), next);
    // The new section needs a default header of its own to hold the link. The lookup then returns
    // the source header itself, not a copy of its contents.
    next->GetOrCreateDefaultHeader()->SetInheritFrom(ordinary);
    EXPECT_EQ(next->GetPageHeader(3, 0), ordinary);
}

TEST(Sections, CopyKeepsEveryFieldOfThePageSetUp)
{
    // The values differ from the defaults where those are known, such as 3 columns against 1 and a
    // header distance of 0.3 against 0.5. A field left out of the copy would show its default and
    // fail the check.
    Ref<Section1> source = Section1::Create();
    source->GetOrCreatePaperInfo()->SetWidth_(11);
    source->GetMarginInfoForWriting()->SetLeftMargin_(2);
    source->SetGutterMargin_(0.25);
    source->SetHeaderDistance_(0.3);
    source->SetFooterDistance_(0.4);
    source->SetBreakType_(Section1::kOddPage);
    source->SetColumnCount_(3);
    source->SetColumnSpacing_(0.2);
    source->SetColumnSep_(true);
    source->SetPageNumberRestart_(true);
    source->SetPageNumber_(7);
    source->SetPageNumberFormat_(DocumentHelper::kListTypeLowerRoman);
    source->SetShowEndNotes_(false);
    source->SetDifferentFirstPage_(true);
    source->SetPageBorderOffsetType_(1);
    source->SetPageBorderDisplayType_(2);
    source->SetTopPageBorderLineInfo_(BorderLineInfo::Create(nullptr));
    Ref<SectionGridInfo> grid = SectionGridInfo::Create();
    grid->SetGridType_(2);
    grid->SetLinePitch_(18);
    source->SetGridInfo_(grid.get());
    source->GetOrCreateFirstHeader();

    Ref<Section1> copy = Section1::Create();
    source->CopySectionFields_(*copy);
    // The section decides which slots to copy, and the callback decides how one container is made.
    // It creates the new one without a parent; CloneHeaderFooters_ attaches it, which the parent
    // check below confirms.
    source->CloneHeaderFooters_(*copy, [](HeaderFooter1& from) {
        Ref<HeaderFooter1> made = HeaderFooter1::Create(nullptr);
        made->SetStartOffset(from.GetStartOffset());
        return RefPtr<HeaderFooter1>(std::move(made));
    });
    // Paper, border lines and grid have to be separate objects. If both sections shared one, a
    // change to the copy would also change the source, and the owner could be right for only one
    // of them.
    EXPECT_NE(copy->GetPaperInfo_(), source->GetPaperInfo_());
    EXPECT_DOUBLE_EQ(copy->GetPaperInfo_()->GetWidth(), 11);
    EXPECT_EQ(copy->GetPaperInfo_()->GetOwner(), copy.get());
    EXPECT_DOUBLE_EQ(copy->GetMarginInfo_()->GetLeftMargin_(), 2);
    EXPECT_DOUBLE_EQ(copy->GetGutterMargin(), 0.25);
    EXPECT_DOUBLE_EQ(copy->GetHeaderDistance(), 0.3);
    EXPECT_DOUBLE_EQ(copy->GetFooterDistance(), 0.4);
    EXPECT_EQ(copy->GetBreakType(), Section1::kOddPage);
    EXPECT_EQ(copy->GetColumnCount(), 3u);
    EXPECT_DOUBLE_EQ(copy->GetColumnSpacing(), 0.2);
    EXPECT_TRUE(copy->GetColumnSep());
    EXPECT_TRUE(copy->GetPageNumberRestart());
    EXPECT_EQ(copy->GetPageNumber(), 7u);
    EXPECT_EQ(copy->GetPageNumberFormat(), DocumentHelper::kListTypeLowerRoman);
    EXPECT_FALSE(copy->GetShowEndNotes());
    EXPECT_EQ(copy->GetPageBorderOffsetType(), 1);
    ASSERT_TRUE(copy->GetTopPageBorderLineInfo());
    EXPECT_NE(copy->GetTopPageBorderLineInfo(), source->GetTopPageBorderLineInfo());
    // What the section's copy used to drop.
    EXPECT_TRUE(copy->GetDifferentFirstPage());
    EXPECT_EQ(copy->GetPageBorderDisplayType(), 2);
    ASSERT_TRUE(copy->GetGridInfo());
    EXPECT_NE(copy->GetGridInfo(), grid.get());
    EXPECT_EQ(copy->GetGridInfo()->GetGridType(), 2);
    EXPECT_DOUBLE_EQ(copy->GetGridInfo()->GetLinePitch(), 18);
    ASSERT_TRUE(copy->GetFirstHeader());
    EXPECT_EQ(copy->GetFirstHeader()->GetParent(), copy.get());
    // Only the slots that are filled in the source are copied. A slot that is empty there stays
    // empty and does not get a new container.
    EXPECT_EQ(copy->GetDefaultHeader(), nullptr);
}

namespace {

// Containers of a section payload as a one-byte stand-in for the node form:
// their start cp's low byte.
Section1::ContainerForm ByteContainers()
{
    // The three functions are given in the order length, write, read, and they must agree: the
    // announced length of 1 goes into the payload length, which is compared with the bytes really
    // written.
    return Section1::ContainerForm {
        [](HeaderFooter1&) { return 1u; },
        [](HeaderFooter1& c, BaseBinaryOutputStream& o) {
            // Only the low byte of the offset is kept. That is enough for the value 0x42 used
            // below, but a larger one would not come back whole.
            return MobileHelperBinary::WriteByte(&o, static_cast<uint8_t>(c.GetStartOffset()));
        },
        [](HeaderFooter1& c, BaseBinaryInputStream& i) {
            uint8_t value = 0;
            // A failed read has to be passed on. The check that cuts the form at each length
            // relies on it when the cut falls on the container's byte.
            if (!MobileHelperBinary::ReadByte(&i, &value))
                return false;
            c.SetStartOffset(value);
            return true;
        },
    };
}

} // namespace

TEST(Sections, PayloadRoundTripsWhatTheFormCarries)
{
    Ref<Section1> source = Section1::Create();
    source->GetOrCreatePaperInfo()->SetHeight_(14);
    source->GetOrCreatePaperInfo()->SetPortrait_(false);
    source->SetGutterMargin_(0.5);
    source->SetBreakType_(Section1::kContinuous);
    // 65538 does not fit into 16 bits and keeps only its lower part, 2. The page number below uses
    // all 32 bits, so it shows that this field is not shortened.
    source->SetColumnCount_(65536 + 2);
    source->SetPageNumber_(0xDEADBEEF);
    source->SetPageNumberRestart_(true);
    source->SetDifferentFirstPage_(true);
    source->SetColumnSep_(true);
    source->GetOrCreateEvenFooter()->SetStartOffset(0x42);
    Section1::ContainerForm containers = ByteContainers();
    std::vector<uint8_t> form
        = ListFormBytes([&](auto& o) { return source->WriteSectionPayload(o, nullptr, containers); });
    EXPECT_EQ(form.size(), source->GetSectionPayloadLength(nullptr, containers));
    // The sum fixes the layout as well as the total. Adding a field or changing a width breaks
    // this line, a reminder that data already written has the present form.
    EXPECT_EQ(form.size(), 1u + PaperInfo::kLength + 1 + 24 + 6 + 1 + 17);

    Ref<Section1> back = Section1::Create();
    Ref<MemoryInputStream> in = MemoryInputStream::Create(form.data(), static_cast<uint32_t>(form.size()));
    ASSERT_TRUE(back->ReadSectionPayload(*in, nullptr, containers));
    EXPECT_EQ(in->GetBytesRemaining(), 0u);
    EXPECT_DOUBLE_EQ(back->GetPaperInfo_()->GetHeight(), 14);
    EXPECT_FALSE(back->GetPaperInfo_()->GetPortrait());
    // The source has no margins of its own. Their absence is part of the form, so the section read
    // back has null here and not a set of default margins.
    EXPECT_EQ(back->GetMarginInfo_(), nullptr);
    EXPECT_DOUBLE_EQ(back->GetGutterMargin(), 0.5);
    EXPECT_EQ(back->GetBreakType(), Section1::kContinuous);
    EXPECT_EQ(back->GetColumnCount(), 2u) << "only 16 bits of the column count travel";
    EXPECT_EQ(back->GetPageNumber(), 0xDEADBEEFu);
    EXPECT_TRUE(back->GetPageNumberRestart());
    ASSERT_TRUE(back->GetEvenFooter());
    EXPECT_EQ(back->GetEvenFooter()->GetStartOffset(), 0x42u);
    EXPECT_EQ(back->GetDefaultHeader(), nullptr);
    // Not in the form.
    EXPECT_FALSE(back->GetDifferentFirstPage());
    EXPECT_FALSE(back->GetColumnSep());

    ExpectEveryListFormTruncationFails(
        form, [&](BaseBinaryInputStream& i) { return Section1::Create()->ReadSectionPayload(i, nullptr, containers); });

    // Hostile values: 65,536 columns arrive as 0 and become one column; an
    // unknown break type starts a new page.
    source->SetColumnCount_(65536);
    source->SetBreakType_(200);
    form = ListFormBytes([&](auto& o) { return source->WriteSectionPayload(o, nullptr, containers); });
    Ref<Section1> hostile = Section1::Create();
    Ref<MemoryInputStream> again = MemoryInputStream::Create(form.data(), static_cast<uint32_t>(form.size()));
    ASSERT_TRUE(hostile->ReadSectionPayload(*again, nullptr, containers));
    // The low 16 bits of 65536 are 0, and a section with no columns is not accepted, so the reader
    // raises the count to 1.
    EXPECT_EQ(hostile->GetColumnCount(), 1u);
    EXPECT_EQ(hostile->GetBreakType(), Section1::kNextPage);
}

// ---- Fields ----

TEST(Fields, TypeAndTargetFromTheInstructions)
{
    // After the word HYPERLINK one character is skipped and the rest is the target. That is why
    // "HYPERLINKxy" gives "y". Quotes are removed only as a pair around the whole rest: a single
    // quote stays, and so does the text that begins with a switch. Outer blanks and the case of
    // the keyword do not matter.
    const struct {
        const char16_t* instructions;
        // Keywords match as prefixes: PAGES counts as PAGE, and REFERENCE as REF. PAGEREF
        // therefore has to be tested before PAGE, or it would be taken for a page number.
        int32_t type;
        int32_t linkType;
        // Null and empty are different results. Nothing after the keyword leaves the target unset,
        // while a pair of quotes with nothing between them sets an empty one.
        const char16_t* target;
    } cases[] = {
        { u"  hyperlink \"http://example.com/a b\" ", Quv_Field::kHyperlink, DocumentHyperlink::kTypeURL,
            u"http://example.com/a b" },
        { u"HYPERLINK \\l \"Mark\"", Quv_Field::kHyperlink, DocumentHyperlink::kTypeURL, u"\\l \"Mark\"" },
        { u"HYPERLINK", Quv_Field::kHyperlink, DocumentHyperlink::kTypeURL, nullptr },
        { u"HYPERLINK\"", Quv_Field::kHyperlink, DocumentHyperlink::kTypeURL, nullptr },
        { u"HYPERLINK \"", Quv_Field::kHyperlink, DocumentHyperlink::kTypeURL, u"\"" },
        { u"HYPERLINK  \"", Quv_Field::kHyperlink, DocumentHyperlink::kTypeURL, u" \"" },
        { u"HYPERLINK \"\"", Quv_Field::kHyperlink, DocumentHyperlink::kTypeURL, u"" },
        { u"HYPERLINKxy", Quv_Field::kHyperlink, DocumentHyperlink::kTypeURL, u"y" },
        { u"TOC \\o \"1-3\"", Quv_Field::kTableOfContents, 0, nullptr },
        { u" PAGEREF _Toc123 \\h ", Quv_Field::kPageReference, DocumentHyperlink::kTypeBookmark, u"_Toc123" },
        { u"PAGEREF", Quv_Field::kPageReference, 0, nullptr },
        { u"PAGE \\* MERGEFORMAT", Quv_Field::_FT_PAGE_NUMBER, 0, nullptr },
        { u"PAGES", Quv_Field::_FT_PAGE_NUMBER, 0, nullptr },
        { u"REF Mark \\h", Quv_Field::kReference, 0, nullptr },
        { u"REFERENCE", Quv_Field::kReference, 0, nullptr },
        { u"\u2002\tDATE \\@ yyyy", Quv_Field::kOther, 0, nullptr },
        { u"", Quv_Field::kOther, 0, nullptr },
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(i);
        Ref<Quv_Field> field = Quv_Field::Create();
        field->SetInstructionsText_(String::Create(c.instructions));
        // The instructions are interpreted when the separator is reached, not when they are set.
        // Type and hyperlink can be asked for only after this call, which also returns the
        // container for the field's result.
        FieldContent* result = field->SeparatorRead();
        ASSERT_EQ(result, field->GetFieldContent());
        EXPECT_EQ(field->GetFieldType(), c.type);
        // A link type of 0 marks rows without a hyperlink. PAGEREF with no bookmark name is one of
        // them: the type is recognised, but there is nothing to point to.
        if (!c.linkType) {
            EXPECT_FALSE(field->HasHyperlink());
            continue;
        }
        ASSERT_TRUE(field->HasHyperlink());
        EXPECT_EQ(field->GetHyperlink()->GetType(), c.linkType);
        // Each kind of link keeps its target in its own member, so the type has to be looked at
        // before the target is read.
        String* target = c.linkType == DocumentHyperlink::kTypeURL ? field->GetHyperlink()->GetURL()
                                                                   : field->GetHyperlink()->GetBookmarkName();
        if (!c.target)
            EXPECT_EQ(target, nullptr);
        else
            EXPECT_EQ(target ? S(*target) : u"(none)", std::u16string(c.target));
    }
}

TEST(Fields, ResultLengthsPageNumberRunAndCopy)
{
    Ref<Quv_Field> bare = Quv_Field::Create();
    bare->SetInstructionsText_(String::Create(u"PAGE"));
    EXPECT_EQ(bare->GetGlyphLength(), 0u);
    EXPECT_EQ(bare->GetObjectCount(), 1u) << "only the instructions";
    // The length counts the field marks of the DOC text as well: begin and end are 2, and PAGE has
    // 4 characters. With a separator and the result "7" it becomes 3 + 4 + 1 further down.
    EXPECT_EQ(bare->GetDOCLength(), 2u + 4u);
    EXPECT_EQ(bare->CreatePageNumberTextRun(12), nullptr) << "no type before the separator";

    Ref<Quv_Field> field = Quv_Field::Create();
    field->SetInstructionsText_(String::Create(u"PAGE"));
    field->SeparatorRead();
    BaseChildObject1* first = field->GetOrCreateFirstParagraph();
    ASSERT_TRUE(first && first->IsParagraph());
    Ref<TextRun> shown = TextRun::Create(u"7");
    // Bold is set so that the number run can be seen to take its look from the run already shown
    // in the result.
    shown->GetOrCreateCharacterStyle()->SetBold_(true);
    first->AddObject_(shown.get(), kEnd);
    EXPECT_EQ(field->GetGlyphLength(), 1u);
    EXPECT_EQ(field->GetDOCLength(), 3u + 4u + 1u);
    RefPtr<TextRun> run = field->CreatePageNumberTextRun(12);
    ASSERT_TRUE(run);
    EXPECT_EQ(S(*run->GetText_()), u"12");
    EXPECT_EQ(run->GetParent(), first);
    // As with list labels, the run has a parent but is not one of its children. The page number
    // can be asked for repeatedly without adding text to the field.
    EXPECT_EQ(first->GetObjectIndex(run.get()), -1);
    bool bold = false;
    // The style is tested first because the run may have none. GetBold returns whether bold is set
    // and writes its value to the argument, so both have to be true.
    EXPECT_TRUE(run->GetCharacterStyle() && run->GetCharacterStyle()->GetBold(&bold) && bold);
    // The field's replacement carries the stored result, "7". The 12 used for the page number run
    // was not written back into the field.
    EXPECT_EQ(S(*field->CreateNonFieldObject()->GetText_()), u"7");

    // Copy keeps type and target; the node-form payload keeps the contents
    // only.
    field->SetReferenceBookmarkName(String::Create(u"Mark").get());
    Ref<Quv_Field> copy = Quv_Field::Create();
    // The callback rebuilds a container from its plain text in one paragraph, so character styles
    // do not reach the copy. It is enough here because the checks look only at text, type and
    // target.
    field->CopyFieldFields_(*copy, [](FieldContent& from) {
        Ref<FieldContent> made = FieldContent::Create();
        made->NewParagraphEx(kEnd, false)->AddObject_(TextRun::Create(from.GetText()->View()), kEnd);
        return RefPtr<FieldContent>(std::move(made));
    });
    EXPECT_EQ(copy->GetFieldType(), Quv_Field::_FT_PAGE_NUMBER);
    ASSERT_TRUE(copy->HasHyperlink());
    EXPECT_EQ(S(*copy->GetHyperlink()->GetBookmarkName()), u"Mark");
    EXPECT_EQ(S(*copy->GetInstructionsText()), u"PAGE");
    // An empty name removes the link instead of keeping one with no target. The copy was made
    // earlier and still has its own link, which the payload check below makes use of.
    field->SetReferenceBookmarkName(String::Create(u"").get());
    EXPECT_FALSE(field->HasHyperlink());

    // The container form for this test is one count byte followed by one byte per character. It
    // holds at most 255 characters with codes up to 255, which is enough for "PAGE" and "7".
    Quv_Field::ContentForm contents {
        [](FieldContent& c) { return 1u + c.GetText()->Length(); },
        [](FieldContent& c, BaseBinaryOutputStream& o) {
            Ref<String> text = c.GetText();
            if (!MobileHelperBinary::WriteByte(&o, static_cast<uint8_t>(text->Length())))
                return false;
            for (char16_t unit : text->View())
                if (!MobileHelperBinary::WriteByte(&o, static_cast<uint8_t>(unit)))
                    return false;
            return true;
        },
        [](FieldContent& c, BaseBinaryInputStream& i) {
            uint8_t count = 0;
            // Each failed read ends the function at once, and the paragraph is added only after
            // the whole text has arrived. A shortened form therefore leaves no half-filled
            // container.
            if (!MobileHelperBinary::ReadByte(&i, &count))
                return false;
            std::u16string text;
            for (uint8_t k = 0; k < count; ++k) {
                uint8_t unit = 0;
                if (!MobileHelperBinary::ReadByte(&i, &unit))
                    return false;
                text.push_back(unit);
            }
            c.NewParagraphEx(kEnd, false)->AddObject_(TextRun::Create(text), kEnd);
            return true;
        },
    };
    // The copy still has a type and a hyperlink when it is written. Finding kOther and no link
    // after the read therefore shows that the payload leaves them out, not that they were missing
    // before.
    std::vector<uint8_t> form = ListFormBytes([&](auto& o) { return copy->WriteFieldPayload(o, contents); });
    EXPECT_EQ(form.size(), copy->GetFieldPayloadLength(contents));
    Ref<Quv_Field> back = Quv_Field::Create();
    Ref<MemoryInputStream> in = MemoryInputStream::Create(form.data(), static_cast<uint32_t>(form.size()));
    ASSERT_TRUE(back->ReadFieldPayload(*in, contents));
    EXPECT_EQ(back->GetFieldType(), Quv_Field::kOther);
    EXPECT_FALSE(back->HasHyperlink());
    EXPECT_EQ(S(*back->GetInstructionsText()), u"PAGE");
    EXPECT_EQ(S(*back->GetText()), u"7");
    ExpectEveryListFormTruncationFails(
        form, [&](BaseBinaryInputStream& i) { return Quv_Field::Create()->ReadFieldPayload(i, contents); });
}

TEST(Fields, HyperlinkClonesByType)
{
    Ref<DocumentHyperlink> url = DocumentHyperlink::Create(DocumentHyperlink::kTypeURL);
    url->SetURL(String::Create(u"http://a").get());
    // Both targets are set on a link of type URL. The clone takes over only the one that belongs
    // to the type, so the bookmark name is gone; the second link shows the same rule for a
    // bookmark.
    url->SetBookmarkName(String::Create(u"b").get());
    Ref<DocumentHyperlink> urlClone = url->Clone();
    EXPECT_EQ(S(*urlClone->GetURL()), u"http://a");
    EXPECT_EQ(urlClone->GetBookmarkName(), nullptr);
    Ref<DocumentHyperlink> mark = DocumentHyperlink::Create(DocumentHyperlink::kTypeBookmark);
    mark->SetBookmarkName(String::Create(u"b").get());
    EXPECT_EQ(S(*mark->Clone()->GetBookmarkName()), u"b");
}

// ---- Notes ----

TEST(Notes, NewReferenceIsAFootnoteWithoutPositions)
{
    Ref<FootEndNote> note = FootEndNote::Create(false);
    EXPECT_FALSE(note->GetEndnote());
    // The largest 32-bit value stands for a position not yet assigned. Code that uses an index has
    // to test for it first, since 0 would be an ordinary position.
    EXPECT_EQ(note->GetIndex(), 0xFFFFFFFFu);
    EXPECT_EQ(note->GetNoteIndex(), 0xFFFFFFFFu);
    EXPECT_EQ(std::u16string(note->GetParagraphStyleName()), u"Footnote Text");
    EXPECT_EQ(note->GetGlyphLength(), 1u);
    // The style name is worked out from the kind, so changing the kind changes the name without a
    // further call.
    note->SetEndNote(true);
    EXPECT_EQ(std::u16string(note->GetParagraphStyleName()), u"Endnote Text");
    note->SetIndex_(3);
    note->SetNoteIndex_(1);
    Ref<FootEndNote> copy = FootEndNote::Create(false);
    note->CopyNoteFields_(*copy);
    EXPECT_TRUE(copy->GetEndnote());
    EXPECT_EQ(copy->GetIndex(), 3u);
    EXPECT_EQ(copy->GetNoteIndex(), 1u);
    std::vector<uint8_t> form = ListFormBytes([&](auto& o) { return note->WriteNotePayload(o); });
    // The form is a single byte for the kind. The two indices set above are not written, so they
    // have to be assigned again after a read.
    EXPECT_EQ(form, std::vector<uint8_t> { 1 });
    const uint8_t odd[] = { 0x80 };
    Ref<FootEndNote> back = FootEndNote::Create(false);
    ASSERT_TRUE(back->ReadNotePayload(*MemoryInputStream::Create(odd, 1)));
    // A byte other than 0 means an endnote, not only the value 1 that the writer produces. With no
    // byte at all, as in the next check, the read fails.
    EXPECT_TRUE(back->GetEndnote());
    EXPECT_FALSE(back->ReadNotePayload(*MemoryInputStream::Create(odd, 0)));
}

// ---- Mirror calls ----

namespace {

// Records each registration and then passes it on to the base class. The test can so compare the
// calls made with the objects the package really keeps, which are fewer when the same object comes
// twice.
class RegisteringDOCX final : public DOCXDocument {
public:
    static Ref<RegisteringDOCX> Create() { return adoptRef(new RegisteringDOCX()); }
    void RegisterObject(Object* box) override
    {
        calls.push_back(box);
        DOCXDocument::RegisterObject(box);
    }
    // Plain pointers, used for comparison only and without ownership. Repeated objects stay in the
    // list, because the number of calls matters.
    std::vector<Object*> calls;
};

} // namespace

TEST(Sections, DOCXParagraphBoxIsRegisteredWithThePackage)
{
    Ref<Document1> document = Document1::Create();
    Section1& section = FirstSection(*document);
    Ref<DOCXDocumentObject> first = DOCXDocumentObject::Create(nullptr, nullptr);
    Ref<DOCXDocumentObject> second = DOCXDocumentObject::Create(nullptr, nullptr);
    // Without a package nothing is registered, and the box holds it.
    section.SetDOCXParagraph(first.get());
    EXPECT_EQ(section.GetDOCXParagraph(), first.get());
    EXPECT_EQ(section.GetLowLevelCookie().get(), first.get());

    Ref<RegisteringDOCX> package = RegisteringDOCX::Create();
    // The section finds the package through the document's modifier, so registration can begin
    // only from here on. The earlier call left no entry and is not made up for later.
    document->m_pOfficeDocumentModifier = DOCXDocumentModifier::Create(package.get());
    section.SetDOCXParagraph(second.get());
    section.SetDOCXParagraph(first.get());
    section.SetDOCXParagraph(nullptr);
    Object* box = section.GetDOCXParagraphBox();
    // Two calls set a paragraph and one sets null, and only the first two register. What is
    // registered is the box, which stays the same object while its content changes, so the package
    // keeps it once despite two calls.
    EXPECT_EQ(package->calls, (std::vector<Object*> { box, box }));
    ASSERT_EQ(package->GetRegisteredObjects().size(), 1u);
    EXPECT_EQ(package->GetRegisteredObjects()[0].get(), box);
    EXPECT_EQ(section.GetDOCXParagraph(), nullptr);
}

TEST(Lists, StyleFormSeedsWithListRecordsRead)
{
    // The fuzz seeds of paragraph styles that hold list records (which
    // failed to read before the list kinds existed) read in full.
    const struct {
        const char* seed;
        bool document;
        // The list style expected after reading. A record of the other kind still creates list
        // information, but none of its content turns into a style, so those rows expect 0.
        int32_t listStyle;
    } seeds[] = {
        { "document_paragraph_numbered_list", true, 2 },
        { "document_paragraph_slide_list_record", true, 0 },
        { "nondocument_paragraph_document_list_record", false, 0 },
    };
    for (const auto& s : seeds) {
        SCOPED_TRACE(s.seed);
        std::string path = std::string(KELMO_TEST_SOURCE_DIR) + "/../fuzz/seeds/fuzz_style_forms/" + s.seed;
        FILE* file = std::fopen(path.c_str(), "rb");
        ASSERT_TRUE(file);
        // Reads at most 4096 bytes and then shrinks the buffer to what arrived. A longer seed
        // would be cut off here without a message, so larger ones need a larger buffer.
        std::vector<uint8_t> bytes(4096);
        bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
        std::fclose(file);
        // The form starts at the second byte. A file of one byte would leave an empty form, and an
        // empty file would make the size below wrap around, so both stop the test here.
        ASSERT_GT(bytes.size(), 1u);
        Ref<MemoryInputStream> in
            = MemoryInputStream::Create(bytes.data() + 1, static_cast<uint32_t>(bytes.size() - 1));
        RefPtr<ParagraphStyleBase> style;
        if (s.document)
            style = DocumentParagraphStyle::Create();
        else
            style = NonDocumentParagraphStyle::Create();
        ASSERT_TRUE(style->Read(*in, nullptr));
        // A read that returns true may still have stopped early. Checking the rest shows that the
        // list record and what follows it were taken in full.
        EXPECT_EQ(in->GetBytesRemaining(), 0u);
        ASSERT_TRUE(style->GetListInfo_());
        EXPECT_EQ(style->GetListStyle(), s.listStyle);
    }
}

TEST(ParagraphNumbering, ParentAndOwnCountersInOneFormat)
{
    // Decimal levels "%1." and "%1.%2.": after three level-0 items, the
    // second level-1 item reads 3.2.; a level whose list style is none
    // gives empty text.
    Ref<Document1> document = Document1::Create();
    Section1& section = FirstSection(*document);
    Ref<DocumentListLevelGroup> group = DocumentListLevelGroup::Create(false, false);
    // The third format is plain text without a placeholder. Its level has the type none, so an "x"
    // in the label would show that the format was used in spite of the type.
    const char16_t* formats[] = { u"%1.", u"%1.%2.", u"x" };
    const int32_t types[]
        = { DocumentHelper::kListTypeDecimal, DocumentHelper::kListTypeDecimal, DocumentHelper::kListTypeNone };
    // No start is set on these levels, and they count from 1.
    for (uint32_t level = 0; level < 3; ++level) {
        Ref<DocumentListLevelStyle> style = DocumentListLevelStyle::Create();
        style->SetListType(types[level]);
        style->SetFormat(String::Create(formats[level]));
        group->SetListLevelStyleAt(level, std::move(style));
    }
    for (int i = 0; i < 3; ++i)
        AddListItem(section, group.get(), 0, u"top");
    Paragraph1* first = AddListItem(section, group.get(), 1, u"one");
    Paragraph1* second = AddListItem(section, group.get(), 1, u"two");
    Paragraph1* none = AddListItem(section, group.get(), 2, u"none");
    ParagraphListNumbering pass;
    EXPECT_EQ(S(*pass.GetListBulletOrNumberText(*first)), u"3.1.");
    EXPECT_EQ(S(*pass.GetListBulletOrNumberText(*second)), u"3.2.");
    // Asks for the number of level 0 as seen from an item at level 1: the count reached by the
    // last outer item, 3. The same value fills %1 in the label.
    EXPECT_EQ(pass.GetParagraphNumberAtListLevel(*second, 0, 1), 3u);
    RefPtr<TextRun> empty = pass.GetListBulletOrNumberTextRun(*none);
    // An item of the list always gets a run here, even when its level shows nothing. That differs
    // from a paragraph outside a list, where the label text itself is null.
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->GetTextLength(), 0u);
}

TEST(Fields, GeneralSwitchNamesThePageNumberFormat)
{
    struct Case {
        std::u16string instructions;
        int32_t type;
    };
    // The name after the \* switch has to match as a whole word, with or without a blank or
    // quotes. Its case chooses between upper and lower: "roman" is lower, "ROMAN" and "Roman" are
    // upper. MERGEFORMAT is not a number format, so the search goes on to the next switch, and 0
    // means that no format was named.
    const Case cases[] = {
        { u" PAGE ", 0 },
        { u" PAGE \\* MERGEFORMAT ", 0 },
        { u" PAGE \\* roman ", DocumentHelper::kListTypeLowerRoman },
        { u"PAGE \\* ROMAN", DocumentHelper::kListTypeUpperRoman },
        { u"PAGE \\* Roman \\* MERGEFORMAT", DocumentHelper::kListTypeUpperRoman },
        { u"PAGE \\* MERGEFORMAT \\* alphabetic", DocumentHelper::kListTypeLowerLetter },
        { u"PAGE \\*ALPHABETIC", DocumentHelper::kListTypeUpperLetter },
        { u"PAGE \\* ALPHABETIC", DocumentHelper::kListTypeUpperLetter },
        { u"PAGE \\* \"roman\"", DocumentHelper::kListTypeLowerRoman },
        { u"PAGE \\* Arabic", DocumentHelper::kListTypeDecimal },
        { u"PAGE \\* ArabicDash", DocumentHelper::kListTypeNumberInDash },
        { u"PAGE \\* hex", DocumentHelper::kListTypeHex },
        // Not a format: a prefix, a longer word, a switch at the very end.
        { u"PAGE \\* rom", 0 },
        { u"PAGE \\* romans", 0 },
        { u"PAGE \\*", 0 },
        { u"PAGE \\# roman", 0 },
        { u"", 0 },
    };
    // The message narrows each unit to a char, which loses nothing because the instructions in the
    // table are plain ASCII.
    for (const Case& c : cases)
        EXPECT_EQ(Quv_Field::NumberFormatOfSwitch(c.instructions), c.type)
            << std::string(c.instructions.begin(), c.instructions.end());
}

TEST(Fields, PageNumbersInEachFormat)
{
    struct Case {
        int32_t type;
        // A signed 64-bit value, so a negative page number or one above the 32-bit range arrives
        // unchanged. Cut to 32 bits, 5000000000 would be shown as 705032704.
        int64_t number;
        std::u16string text;
    };
    // A page number must always show something. Bullet and none, which give empty text for a list,
    // fall back to digits here, as do 0 and negative values for letters and roman numerals. Roman
    // numerals also stop at the cap of 256999, so the next number is "257000".
    const Case cases[] = {
        { DocumentHelper::kListTypeDecimal, 12, u"12" },
        { DocumentHelper::kListTypeLowerRoman, 1, u"i" },
        { DocumentHelper::kListTypeLowerRoman, 4, u"iv" },
        { DocumentHelper::kListTypeUpperRoman, 1999, u"MCMXCIX" },
        { DocumentHelper::kListTypeLowerLetter, 2, u"b" },
        { DocumentHelper::kListTypeUpperLetter, 28, u"BB" },
        { DocumentHelper::kListTypeNumberInDash, 3, u"-3-" },
        // No number to show, or none the format can write: digits.
        { DocumentHelper::kListTypeBullet, 5, u"5" },
        { DocumentHelper::kListTypeNone, 5, u"5" },
        { DocumentHelper::kListTypeLowerRoman, 0, u"0" },
        { DocumentHelper::kListTypeUpperLetter, -3, u"-3" },
        { DocumentHelper::kListTypeLowerRoman, 5000000000LL, u"5000000000" },
        { DocumentHelper::kListTypeUpperRoman, ListLimits::kMaxRomanNumber + 1, u"257000" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(DocumentHelper::GetNumberStringForPageNumber(c.type, c.number)->View(), c.text)
            << c.type << " " << c.number;
}
