// The cell format bundle and its components: defaults, copy on write,
// equality (borders and their lines), editable setters, and the stream
// forms in both string versions, including every cut-short prefix.

#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/Spreadsheet/Formats/CellFormat.h"
#include "SpreadsheetTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace kelmo {
namespace {

using sheettest::LocaleScope;
using sheettest::U8;

// Checks the cell format bundle by building small formats and comparing them through Match,
// MatchFormat and their getters. The stream tests share one path: FullFormat builds a format with
// all six components set, Written turns it into bytes, and ReadExact turns a chosen length of
// those bytes back into a format, or into null when they do not hold one. Some stream tests patch
// the bytes between those steps, so they depend on the field order of the writer and on the exact
// values in FullFormat. Match is often checked in both directions because it is not symmetric for
// every attribute.
TEST(CellFormatBundle, EmptyFormatDefaults)
{
    Ref<CellFormat> empty = CellFormat::Create();
    EXPECT_EQ(empty->GetFontSize(), 11.0);
    EXPECT_EQ(U8(empty->GetFontName()), "Helvetica");
    EXPECT_EQ(empty->GetDecimalPlaces(), 2);
    EXPECT_EQ(empty->GetVAlign(), 2);
    EXPECT_TRUE(empty->GetLocked());
    // Colours carry their alpha in the low byte, as 0x000000FF is opaque black. The missing fill
    // therefore reads as white with alpha 0, while text and border colours read as opaque black.
    EXPECT_EQ(empty->GetBackgroundColor_(), 0xFFFFFF00u);
    EXPECT_EQ(empty->GetTextColor_(), 0x000000FFu);
    EXPECT_EQ(empty->GetTopBorderColor_(), 0x000000FFu);
    EXPECT_EQ(empty->GetStyleXfId(), 0xFFFFu);
    // CreateDefaultFormat is not the empty format: Create has no font component and its getter
    // answers Helvetica, while the default format names Calibri.
    EXPECT_EQ(U8(CellFormat::CreateDefaultFormat()->GetFontName()), "Calibri");
}

TEST(CellFormatBundle, NoBorderEqualsFourNoneSides)
{
    Ref<CellFormat> none = CellFormat::Create();
    // The top line exists as an object but has style 0, and its red colour must not count. Match
    // has to treat this border like a missing one, whichever side is the receiver.
    Ref<CellFormat> styleZero = CellFormat::Create(0xFFFFFFFF, nullptr, nullptr, nullptr,
        CellBorderFormat::Create(CellBorderLineInfo::Create(0, false, 0xFF0000FF).get(), nullptr, nullptr, nullptr),
        nullptr, nullptr, 0xFFFF);
    // The twelve values are four groups of style, automatic flag and colour. The third group is
    // the bottom edge: FullFormat passes style 6 there and the round trip reads it back as the
    // bottom style.
    Ref<CellFormat> thin = CellFormat::Create(0xFFFFFFFF, nullptr, nullptr, nullptr,
        CellBorderFormat::Create(1, false, 0x000000FF, 0, false, 0, 0, false, 0, 0, false, 0), nullptr, nullptr,
        0xFFFF);
    EXPECT_TRUE(none->Match(styleZero.get()));
    EXPECT_TRUE(styleZero->Match(none.get()));
    EXPECT_FALSE(none->Match(thin.get()));
    EXPECT_FALSE(thin->Match(none.get()));
    EXPECT_FALSE(thin->Match(styleZero.get()));
    // The twelve-value form makes no line objects for style 0.
    Ref<CellBorderFormat> zeroes = CellBorderFormat::Create(0, false, 0, 0, false, 0, 0, false, 0, 0, false, 0);
    EXPECT_EQ(zeroes->GetTopBorder(), nullptr);
    EXPECT_EQ(zeroes->GetRightBorder(), nullptr);
    // Style and list indexes take no part.
    Ref<CellFormat> styled = CellFormat::Create(7, nullptr, 3);
    EXPECT_TRUE(styled->Match(none.get()));
}

TEST(CellFormatBundle, CopyOnWriteKeepsTheSameObjectUntilASetter)
{
    Ref<MutableCellFormat> editable = MutableCellFormat::Create();
    editable->GetMutableFontFormat()->SetBold(true);
    // GetCellFormat builds a frozen copy and hands out the same object until something drops it,
    // so the second call must return the same pointer.
    CellFormat* first = editable->GetCellFormat();
    EXPECT_EQ(editable->GetCellFormat(), first);
    ASSERT_NE(first->GetFontFormat(), nullptr);
    EXPECT_TRUE(first->GetBold());
    // The immutable copy is not the editable component.
    EXPECT_NE(static_cast<CellFontFormat*>(editable->GetMutableFontFormat()), first->GetFontFormat());
    // Holding a reference keeps the first frozen copy alive after the editable format lets go of
    // it. Without it the pointer comparison below could meet a freed object, or a new one at the
    // same address.
    Ref<CellFormat> keep(*first);
    editable->SetFontFormat(CellFontFormat::Create().get());
    EXPECT_NE(editable->GetCellFormat(), keep.get());
    EXPECT_FALSE(editable->GetCellFormat()->GetBold());

    // From an existing format: the unchanged component is a copy.
    Ref<MutableCellFormat> fromKept = MutableCellFormat::Create(keep.get());
    EXPECT_TRUE(fromKept->Match(keep.get()));
    // This change goes through the component and not through a setter of the format itself, so
    // ClearCellFormat follows to drop any frozen copy. The next GetCellFormat then builds one with
    // the new alignment, while keep stays as it was.
    fromKept->GetMutableAlignmentFormat()->SetHAlign(1);
    fromKept->ClearCellFormat();
    EXPECT_FALSE(fromKept->Match(keep.get()));
    EXPECT_EQ(fromKept->GetCellFormat()->GetHAlign(), 1);
}

TEST(CellFormatBundle, MatchFormatComparesPatternText)
{
    // MatchFormat compares the single attribute that its code selects. Formats a and b hold
    // separate String objects with equal text, so a comparison of pointers would fail here.
    Ref<CellFormat> a = CellFormat::Create(0, CellNumberFormat::CreateDateFormat(String::Create(u"{d}/{m}").get()), 0);
    Ref<CellFormat> b = CellFormat::Create(0, CellNumberFormat::CreateDateFormat(String::Create(u"{d}/{m}").get()), 0);
    Ref<CellFormat> c = CellFormat::Create(0, CellNumberFormat::CreateDateFormat(String::Create(u"{m}/{d}").get()), 0);
    EXPECT_TRUE(a->MatchFormat(1, b.get()));
    EXPECT_FALSE(a->MatchFormat(1, c.get()));
    EXPECT_TRUE(a->MatchFormat(8, b.get()));
    // These codes answer false even when a is compared with itself, so a false result from
    // MatchFormat does not prove that two formats differ.
    for (int32_t code : { 2, 23, 24, 25, 26, 32 })
        EXPECT_FALSE(a->MatchFormat(code, a.get())) << code;
    Ref<CellFormat> noFont = CellFormat::Create();
    Ref<MutableCellFormat> emptyName = MutableCellFormat::Create();
    emptyName->GetMutableFontFormat()->SetFontName(String::Create().get());
    EXPECT_TRUE(noFont->MatchFormat(10, emptyName->GetCellFormat()));
}

TEST(CellFormatComponents, BorderLines)
{
    // The lambda takes the colour before the automatic flag, the reverse of
    // CellBorderLineInfo::Create, so that the flag can be left out.
    auto line = [](int32_t style, uint32_t color, bool automatic = false) {
        return CellBorderLineInfo::Create(style, automatic, color);
    };
    // Compare does not simply order by style number: 1 beats 7, yet 6 beats 5. With equal styles
    // the colour decides, as 0xFF0000FF beats 0x0000FFFF and the swapped pair gives -1. Two lines
    // of style 0 are equal whatever their colours, and style 0 loses to style 7.
    const struct {
        int32_t style1;
        uint32_t color1;
        int32_t style2;
        uint32_t color2;
        int32_t expected;
    } cases[] = {
        { 1, 0x000000FF, 7, 0x000000FF, 1 },
        { 6, 0x000000FF, 5, 0x000000FF, 1 },
        { 2, 0x000000FF, 8, 0x000000FF, 1 },
        { 1, 0xFF0000FF, 1, 0x0000FFFF, 1 },
        { 1, 0x0000FFFF, 1, 0xFF0000FF, -1 },
        { 0, 0x000000FF, 7, 0x000000FF, -1 },
        { 0, 0x000000FF, 0, 0xFF0000FF, 0 },
        { 1, 0x123456FF, 1, 0x123456FF, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.style1) + " vs " + std::to_string(c.style2));
        EXPECT_EQ(line(c.style1, c.color1)->Compare(line(c.style2, c.color2).get()), c.expected);
    }
    // Two separate objects with equal values make a tie, so the returned pointer shows which
    // argument wins it: the first. A null line loses to a present one.
    Ref<CellBorderLineInfo> first = line(1, 0x000000FF);
    Ref<CellBorderLineInfo> second = line(1, 0x000000FF);
    EXPECT_EQ(CellBorderLineInfo::GetBorderLineToShow(first.get(), second.get()), first.get());
    EXPECT_EQ(CellBorderLineInfo::GetBorderLineToShow(nullptr, second.get()), second.get());
    // An automatic line ignores the colour it was given: red goes in and opaque black comes out.
    EXPECT_EQ(line(1, 0xFF0000FF, true)->GetBorderColor_(), 0x000000FFu);
    // An automatic thin line equals an explicit black one in a border.
    Ref<CellBorderFormat> automatic
        = CellBorderFormat::Create(line(1, 0xFF0000FF, true).get(), nullptr, nullptr, nullptr);
    Ref<CellBorderFormat> black = CellBorderFormat::Create(line(1, 0x000000FF).get(), nullptr, nullptr, nullptr);
    EXPECT_TRUE(automatic->Match(black.get()));
    EXPECT_EQ(line(14, 0)->GetBorderNumber(), 0);
}

TEST(CellFormatComponents, EditableSetters)
{
    // The alignment arguments start with the horizontal value, the vertical value and the indent.
    // The setters keep horizontal value and indent consistent: choosing 1 clears the indent from 2
    // to 0, and a non-zero indent then moves the horizontal value from 1 to 3.
    Ref<MutableCellAlignmentFormat> alignment
        = MutableCellAlignmentFormat::Create(*CellAlignmentFormat::Create(2, 2, 2, false));
    alignment->SetHAlign(1);
    EXPECT_EQ(alignment->GetIndent(), 0u);
    alignment->SetIndent(2);
    EXPECT_EQ(alignment->GetHAlign(), 3);
    Ref<MutableCellAlignmentFormat> centred
        = MutableCellAlignmentFormat::Create(*CellAlignmentFormat::Create(1, 2, 0, false));
    // An indent of 0 asks for no room, so the horizontal value 1 survives, unlike with the indent
    // of 2 above.
    centred->SetIndent(0);
    EXPECT_EQ(centred->GetHAlign(), 1);

    Ref<MutableCellFillFormat> fill = MutableCellFillFormat::Create();
    fill->SetBackgroundColor_(0x00FF00FF);
    Ref<KelmoGradient> gradient = KelmoGradient::Create(nullptr);
    // In an editable fill, colour and gradient exclude each other and the last setter wins.
    // Setting the gradient makes the colour read as 0xFFFFFF00, the value of an empty format, and
    // setting a colour later removes the gradient.
    fill->SetBackgroundGradient(gradient.get());
    EXPECT_EQ(fill->GetBackgroundColor_(), 0xFFFFFF00u);
    // The copy holds the same gradient object, not a clone, so a change made to that gradient
    // would show in both fills.
    Ref<CellFillFormat> shared = CellFillFormat::Create(*fill);
    EXPECT_EQ(shared->GetBackgroundGradient(), gradient.get());
    fill->SetBackgroundColor_(0x00FF00FF);
    EXPECT_EQ(fill->GetBackgroundGradient(), nullptr);

    Ref<CellFontFormat> heading = CellFontFormat::Create(
        String::Create(u"Cambria").get(), false, true, 11, 0, 0, false, false, false, false, false, 0, 0, 0x000000FF);
    Ref<MutableCellFontFormat> renamed = MutableCellFontFormat::Create(*heading);
    // Giving a font an explicit name ends its tie to the theme, so the heading flag must not
    // survive the rename.
    renamed->SetFontName(String::Create(u"Arial").get());
    EXPECT_FALSE(renamed->IsThemeHeadingFont());
    // The standard font is the one CellFontFormat::Create gives, not the one of the default
    // format. A size change from 11 to 11.5 is enough to leave it.
    EXPECT_TRUE(CellFontFormat::CreateDefaultFontFormat()->IsNonStandardFont());
    EXPECT_FALSE(CellFontFormat::Create()->IsNonStandardFont());
    Ref<MutableCellFontFormat> larger = MutableCellFontFormat::Create();
    larger->SetFontSize(11.5);
    EXPECT_TRUE(larger->IsNonStandardFont());
    // Theme flags match one way only.
    Ref<MutableCellFontFormat> body = MutableCellFontFormat::Create();
    body->SetThemeBodyFont(true);
    // The theme flag counts when the receiver has it set and the argument does not, but not the
    // other way round. Swapping the two sides of a Match call can therefore change its answer.
    EXPECT_FALSE(body->Match(CellFontFormat::Create().get()));
    EXPECT_TRUE(CellFontFormat::Create()->Match(body.get()));
    // An editable copy forgets the file record.
    Ref<CellProtectionFormat> locked = CellProtectionFormat::Create(true, true);
    // The id belongs to the immutable object it was set on. The editable copy starts again at
    // 0xFFFF, the same value that a number format read from a stream reports.
    locked->SetXLSXFormatId_(4);
    EXPECT_EQ(MutableCellProtectionFormat::Create(*locked)->GetXLSXFormatId_(), 0xFFFF);
}

// Builds the format that the stream tests share, with all six components present and mostly
// uncommon values, so that a field lost on the way shows up in Match. The size 14.5 and the angle
// 45 are also searched for as byte patterns in the not-a-number test, and the gradient without a
// colour is searched for in the fill test. Change them only together with those tests.
Ref<CellFormat> FullFormat()
{
    Ref<MutableCellFormat> editable = MutableCellFormat::Create();
    editable->SetNumberFormat(CellNumberFormat::CreateUsingFormat(String::Create(u"#,##0.00 [$€-1]").get(), 170).get());
    editable->SetAlignmentFormat(CellAlignmentFormat::Create(2, 0, 3, true).get());
    editable->SetFontFormat(CellFontFormat::Create(
        String::Create(u"Arial").get(), false, true, 14.5, 2, 1, true, false, true, false, true, 2, 1, 0x336699FF)
                                .get());
    editable->SetBorderFormat(
        CellBorderFormat::Create(1, false, 0xFF0000FF, 0, false, 0, 6, true, 0, 13, false, 0x00FF00FF).get());
    Ref<KelmoGradient> gradient = KelmoGradient::Create(nullptr);
    gradient->SetGradientColor_(0, 0xFF0000FF);
    gradient->SetGradientColor_(1, 0x0000FFFF);
    gradient->SetAngle_(45);
    editable->SetFillFormat(CellFillFormat::Create(CellFillFormat::kNoFill, gradient.get()).get());
    editable->SetProtectionFormat(CellProtectionFormat::Create(false, true).get());
    editable->SetStyleXfId(3);
    // The returned Ref takes its own reference to the frozen copy, which must outlive the editable
    // format destroyed at the end of this function.
    return Ref<CellFormat>(*editable->GetCellFormat());
}

std::vector<uint8_t> Written(const CellFormat& format)
{
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(256);
    // ASSERT_TRUE can't be used in a function that returns a value, so a failed write is recorded
    // and the bytes written so far are still returned.
    EXPECT_TRUE(format.WriteToStream_(out.get()));
    uint32_t count = 0;
    const uint8_t* data = out->GetBytes(&count);
    // The bytes belong to the stream, which dies on return, so they are copied out first.
    return std::vector<uint8_t>(data, data + count);
}

RefPtr<CellFormat> ReadExact(const std::vector<uint8_t>& bytes, size_t length, int32_t version)
{
    // An exact-size heap copy, so a read past the end is caught.
    std::unique_ptr<uint8_t[]> copy(new uint8_t[length ? length : 1]);
    // An empty vector may give a null data pointer, which memcpy must not receive even for a
    // length of 0.
    if (length)
        std::memcpy(copy.get(), bytes.data(), length);
    Ref<MemoryInputStream> in = MemoryInputStream::Create(copy.get(), static_cast<uint32_t>(length));
    return CellFormat::CreateFromStream_(in.get(), version);
}

TEST(CellFormatStream, RoundTripsAndEveryPrefixFails)
{
    LocaleScope locale;
    Ref<CellFormat> full = FullFormat();
    std::vector<uint8_t> bytes = Written(*full);
    RefPtr<CellFormat> back = ReadExact(bytes, bytes.size(), 22);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->Match(full.get()));
    EXPECT_TRUE(full->Match(back.get()));
    EXPECT_EQ(back->GetStyleXfId(), 3u);
    // The id is not among the fields written, so it comes back as 0xFFFF, and Match above holds
    // without it.
    EXPECT_EQ(back->GetNumberFormat()->GetXLSXFormatId_(), 0xFFFF);
    EXPECT_EQ(back->GetCurrencyCode(), 69);
    EXPECT_EQ(back->GetFontSize(), 14.5);
    EXPECT_EQ(back->GetBottomBorderStyle(), 6);
    EXPECT_TRUE(back->GetBackgroundGradient()->Match(full->GetBackgroundGradient()));
    // The loop stops one byte short of the full length, so each prefix lacks at least its last
    // byte and must give null, not a partly filled format.
    for (size_t length = 0; length < bytes.size(); ++length) {
        SCOPED_TRACE(length);
        EXPECT_FALSE(ReadExact(bytes, length, 22));
    }
    // The empty format keeps its two indexes.
    Ref<CellFormat> empty = CellFormat::Create(12, nullptr, 5);
    RefPtr<CellFormat> emptyBack = ReadExact(Written(*empty), Written(*empty).size(), 22);
    ASSERT_TRUE(emptyBack);
    EXPECT_EQ(emptyBack->GetOriginalFormatIndex_(), 12u);
    EXPECT_EQ(emptyBack->GetStyleXfId(), 5u);
    // A component that was absent stays null after reading; it is not replaced by an object full
    // of defaults.
    EXPECT_EQ(emptyBack->GetNumberFormat(), nullptr);
}

TEST(CellFormatStream, Version17StringsHaveNoPresenceByte)
{
    LocaleScope locale;
    Ref<CellFormat> full = FullFormat();
    std::vector<uint8_t> bytes = Written(*full);
    // The version-17 form: each present string loses its presence byte.
    // Strings are the date pattern (absent here: no presence byte either,
    // so it becomes an empty string), the code and the font name.
    std::vector<uint8_t> old;
    size_t i = 0;
    // Moves the next n bytes over unchanged and advances i, which is the position in the version
    // 22 bytes. Wherever the two forms differ, i and old are changed by hand instead.
    auto copy = [&](size_t n) {
        old.insert(old.end(), bytes.begin() + static_cast<long>(i), bytes.begin() + static_cast<long>(i + n));
        i += n;
    };
    copy(4 + 1 + 4); // original index, number present, display type
    ASSERT_EQ(bytes[i], 0); // no pattern
    // The single absence byte becomes a four-byte count of 0, since the older form can only
    // express a missing string as an empty one.
    old.insert(old.end(), { 0, 0, 0, 0 });
    ++i;
    copy(1); // formatter present
    ASSERT_EQ(bytes[i], 1);
    ++i; // code presence byte dropped
    // Only the low two of the four count bytes are read, which is enough for a short code. With 15
    // units, the length of the pattern in FullFormat, the next step copies 4 + 2 * 15 = 34 bytes.
    uint32_t count = bytes[i] | bytes[i + 1] << 8;
    copy(4 + 2 * count);
    copy(4 + 1 + 4 + 4 + 4); // decimals .. fraction type
    copy(1 + 13 + 1); // alignment present and form, font present
    ASSERT_EQ(bytes[i], 1);
    ++i; // font name presence byte dropped
    // No string follows the font name, so the rest is the same in both versions.
    old.insert(old.end(), bytes.begin() + static_cast<long>(i), bytes.end());
    RefPtr<CellFormat> back = ReadExact(old, old.size(), 17);
    ASSERT_TRUE(back);
    // The date pattern is now an empty string where the original has none, and Match must treat
    // the two alike.
    EXPECT_TRUE(back->Match(full.get()));
    EXPECT_EQ(U8(back->GetFontName()), "Arial");
    // The same bytes read as version 22 do not give the same format.
    RefPtr<CellFormat> misread = ReadExact(old, old.size(), 22);
    // Null and a differing format are both acceptable. Read as version 22, the first two of the
    // four inserted zero bytes already mean no pattern and no formatter.
    EXPECT_FALSE(misread && misread->Match(full.get()));
}

// A stream whose font size or gradient angle is not a number still reads
// as a format that matches what it writes.
TEST(CellFormatStream, NotANumberReadsAsAFormatMatchingItsCopy)
{
    LocaleScope locale;
    const std::vector<uint8_t> bytes = Written(*FullFormat());
    auto withNaN = [&](double replaced) {
        uint8_t pattern[sizeof(double)];
        std::memcpy(pattern, &replaced, sizeof pattern);
        std::vector<uint8_t> out = bytes;
        // The search uses the byte pattern of the double in memory, so it finds a value only where
        // the stream stores doubles in the same byte order. The first hit is the one replaced.
        auto at = std::search(out.begin(), out.end(), std::begin(pattern), std::end(pattern));
        EXPECT_NE(at, out.end());
        // EXPECT_NE does not stop the lambda, so this check keeps it from writing through the end
        // iterator.
        if (at != out.end()) {
            const double nan = std::numeric_limits<double>::quiet_NaN();
            std::memcpy(&*at, &nan, sizeof nan);
        }
        return out;
    };
    for (double replaced : { 14.5, 45.0 }) {
        SCOPED_TRACE(replaced);
        std::vector<uint8_t> hostile = withNaN(replaced);
        RefPtr<CellFormat> read = ReadExact(hostile, hostile.size(), 22);
        ASSERT_TRUE(read);
        // The format read from the patched bytes is compared with its own copy, not with
        // FullFormat. NaN is unequal to itself, so a plain comparison of a kept NaN would make
        // even an exact copy fail to match.
        std::vector<uint8_t> again = Written(*read);
        RefPtr<CellFormat> back = ReadExact(again, again.size(), 22);
        ASSERT_TRUE(back);
        EXPECT_TRUE(back->Match(read.get()));
        EXPECT_TRUE(read->Match(back.get()));
    }
    // The size that is no number is the default one.
    std::vector<uint8_t> noSize = withNaN(14.5);
    EXPECT_EQ(ReadExact(noSize, noSize.size(), 22)->GetFontSize(), 11.0);
}

// A gradient fill is written without its colour. A stream that gives one
// anyway, and a fill made with both, match what they write.
TEST(CellFormatStream, GradientFillWithAColourMatchesItsCopy)
{
    LocaleScope locale;
    auto colourBytes = [](uint32_t colour) {
        Ref<MemoryOutputStream> out = MemoryOutputStream::Create(16);
        EXPECT_TRUE(CellFillFormat::Create(colour, nullptr)->WriteToStream_(out.get()));
        uint32_t count = 0;
        const uint8_t* data = out->GetBytes(&count);
        // The colour, then the gradient's presence byte.
        return std::vector<uint8_t>(data, data + count - 1);
    };
    std::vector<uint8_t> none = colourBytes(CellFillFormat::kNoFill);
    std::vector<uint8_t> red = colourBytes(0xCC2211FF);
    // The colour is overwritten in place, so both encodings must have the same length or the
    // following fields would shift.
    ASSERT_EQ(none.size(), red.size());
    std::vector<uint8_t> bytes = Written(*FullFormat());
    std::vector<uint8_t> fillStart = none;
    // The presence byte 1 ties the search to a fill that has a gradient. It is not overwritten, so
    // the patched stream holds both a colour and a gradient.
    fillStart.push_back(1);
    auto at = std::search(bytes.begin(), bytes.end(), fillStart.begin(), fillStart.end());
    ASSERT_NE(at, bytes.end());
    std::copy(red.begin(), red.end(), at);
    RefPtr<CellFormat> read = ReadExact(bytes, bytes.size(), 22);
    ASSERT_TRUE(read);
    ASSERT_TRUE(read->GetBackgroundGradient());
    std::vector<uint8_t> again = Written(*read);
    RefPtr<CellFormat> back = ReadExact(again, again.size(), 22);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->Match(read.get()));
    EXPECT_TRUE(read->Match(back.get()));
    // The reader drops the colour when a gradient follows, which is why the format equals its
    // rewritten copy.
    EXPECT_EQ(read->GetFillFormat()->GetStoredBackgroundColor_(), CellFillFormat::kNoFill);

    Ref<KelmoGradient> gradient = KelmoGradient::Create(nullptr);
    gradient->SetGradientColor_(0, 0xFF0000FF);
    // Here the fill keeps both values in memory and only the writer omits the colour, so Match
    // itself has to ignore the colour once a gradient is present.
    Ref<CellFillFormat> both = CellFillFormat::Create(0xCC2211FF, gradient.get());
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(64);
    ASSERT_TRUE(both->WriteToStream_(out.get()));
    uint32_t count = 0;
    const uint8_t* data = out->GetBytes(&count);
    Ref<MemoryInputStream> in = MemoryInputStream::Create(data, count);
    Ref<CellFillFormat> bothBack = CellFillFormat::CreateFromStream_(in.get(), 22);
    EXPECT_TRUE(bothBack->Match(both.get()));
    EXPECT_TRUE(both->Match(bothBack.get()));
    // Solid colours still differ.
    EXPECT_FALSE(CellFillFormat::Create(0xCC2211FF, nullptr)->Match(CellFillFormat::Create(0x112233FF, nullptr).get()));
}

TEST(CellFormatStream, HostileCountsAndFailingWriters)
{
    // A code whose unit count is 2^32 - 1 with a few bytes behind it.
    std::vector<uint8_t> bytes = { 0xFF, 0xFF, 0xFF, 0xFF, 1, 11, 0, 0, 0, 0, 1, 1, 0xFF, 0xFF, 0xFF, 0xFF, 'a', 0 };
    // The bytes follow the version 22 layout: original index, number present, display type 11, no
    // pattern, formatter present, code present, then the count. Only two bytes remain after it, so
    // the read must fail instead of relying on the count.
    EXPECT_FALSE(ReadExact(bytes, bytes.size(), 22));
    LocaleScope locale;
    Ref<CellFormat> full = FullFormat();
    const size_t size = Written(*full).size();
    // Room stays below the full size, so some write has to fail, and WriteToStream_ must pass that
    // failure on wherever it happens.
    for (uint32_t room = 0; room < size; room += 3) {
        sheettest::FailingStream out(room);
        EXPECT_FALSE(full->WriteToStream_(&out)) << room;
    }
}

} // namespace
} // namespace kelmo
