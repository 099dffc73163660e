// Character styles, text runs and their records, held positions and laid-out
// lines of the plain-text model.

#include "App/Classes/WordProcessor/Block.h"
#include "App/Classes/WordProcessor/FixedMetricView.h"
#include "App/Classes/WordProcessor/Fonts/PlatformDocumentView.h"
#include "App/Classes/WordProcessor/InsertionPoint.h"
#include "App/Classes/WordProcessor/Line.h"
#include "App/Classes/WordProcessor/Paragraph.h"
#include "App/Classes/WordProcessor/WPDocument.h"
#include "App/Classes/iPhone/FontManager.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <numeric>
#include <vector>

namespace kelmo::wp {
namespace {

// ---- Styles ----

TEST(PlainTextRuns, StylesStartAndCopy)
{
    Ref<StyleChange> made = StyleChange::Create();
    EXPECT_FALSE(made->bold || made->italic || made->underline);
    EXPECT_EQ(made->fontSize, 12.0);
    EXPECT_EQ(made->fontNameIndex, DefaultFontIndex());
    EXPECT_EQ(made->color, 0x000000FFu);
    EXPECT_EQ(made->backColor, 0xFFFFFF00u);
    EXPECT_EQ(made->mask, 0);

    Ref<StyleChange> bold = StyleChange::initWithBold(true, false, false, 3, 10.5, 0x11223344, 0x55667788);
    // Half a point is kept in memory, and the mask of 9 is there to be lost: a style made from
    // another takes its values but starts with mask 0, whereas copyObject further down carries the
    // 9 along.
    bold->mask = 9;
    Ref<StyleChange> from = StyleChange::initWithStyleObject(bold.get());
    EXPECT_TRUE(from->bold);
    EXPECT_EQ(from->fontSize, 10.5);
    EXPECT_EQ(from->mask, 0);
    // Made from no style: what a new style is, not zero size in clear black.
    Ref<StyleChange> none = StyleChange::initWithStyleObject(nullptr);
    EXPECT_TRUE(none->isEqualTo(*made));
    EXPECT_EQ(none->color, 0x000000FFu);

    Ref<StyleChange> copy = bold->copyObject();
    EXPECT_NE(copy.get(), bold.get());
    EXPECT_TRUE(copy->isEqualTo(*bold));
    EXPECT_EQ(copy->mask, 9);
}

TEST(PlainTextRuns, StylesCompareAndTakeChanges)
{
    Ref<StyleChange> a = StyleChange::initWithBold(false, false, false, 0, 12.0, 0x000000FF, 0xFFFFFF00);
    Ref<StyleChange> b = a->copyObject();
    // Every bit set on one side and none on the other still compares equal, so equality tells how
    // text looks and not which members a change would apply.
    b->mask = -1;
    EXPECT_TRUE(a->isEqualTo(*b));
    b->fontSize = 12.5;
    EXPECT_FALSE(a->isEqualTo(*b));
    struct Member {
        const char* what;
        void (*change)(StyleObject&);
    };
    // Each entry alters one member of an otherwise equal copy, so a comparison that forgets a
    // member fails under that member's name. Size is covered above by 12.5 against 12.
    for (Member m : { Member { "bold", [](StyleObject& s) { s.bold = true; } },
             Member { "italic", [](StyleObject& s) { s.italic = true; } },
             Member { "underline", [](StyleObject& s) { s.underline = true; } },
             Member { "font", [](StyleObject& s) { s.fontNameIndex = 7; } },
             Member { "color", [](StyleObject& s) { s.color = 0xFF0000FF; } },
             Member { "back", [](StyleObject& s) { s.backColor = 0; } } }) {
        Ref<StyleChange> other = a->copyObject();
        m.change(*other);
        EXPECT_FALSE(a->isEqualTo(*other)) << m.what;
    }

    // Each bit takes its own member only; the mask is replaced.
    struct Case {
        int32_t mask;
        bool bold, italic, underline;
        double size;
        int32_t font;
        uint32_t color, back;
    };
    // The expected rows differ from the starting style only where the mask has a bit: one member
    // in each of the first seven, none for mask 0, all seven members for -1.
    const Case cases[] = {
        { StyleChange::kBold, true, false, false, 12, 0, 0x000000FF, 0xFFFFFF00 },
        { StyleChange::kItalic, false, true, false, 12, 0, 0x000000FF, 0xFFFFFF00 },
        { StyleChange::kUnderline, false, false, true, 12, 0, 0x000000FF, 0xFFFFFF00 },
        { StyleChange::kSize, false, false, false, 18, 0, 0x000000FF, 0xFFFFFF00 },
        { StyleChange::kFont, false, false, false, 12, 5, 0x000000FF, 0xFFFFFF00 },
        { StyleChange::kColor, false, false, false, 12, 0, 0x00FF00FF, 0xFFFFFF00 },
        { StyleChange::kBackColor, false, false, false, 12, 0, 0x000000FF, 0x0000FFFF },
        { 0, false, false, false, 12, 0, 0x000000FF, 0xFFFFFF00 },
        { -1, true, true, true, 18, 5, 0x00FF00FF, 0x0000FFFF },
    };
    // The change differs from the starting style in every member, so one taken without its bit
    // shows up. The same object serves all cases and only its mask is set anew.
    Ref<StyleChange> change = StyleChange::initWithBold(true, true, true, 5, 18, 0x00FF00FF, 0x0000FFFF);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        Ref<StyleChange> style = a->copyObject();
        // A starting mask of 1 makes the replacing visible: in the case with mask 0 the result
        // must be 0, where merging the two masks would leave 1.
        style->mask = 1;
        change->mask = c.mask;
        style->updateFromStyleChange(*change);
        EXPECT_EQ(style->bold, c.bold);
        EXPECT_EQ(style->italic, c.italic);
        EXPECT_EQ(style->underline, c.underline);
        EXPECT_EQ(style->fontSize, c.size);
        EXPECT_EQ(style->fontNameIndex, c.font);
        EXPECT_EQ(style->color, c.color);
        EXPECT_EQ(style->backColor, c.back);
        EXPECT_EQ(style->mask, c.mask);
    }
}

// The app's font list while a test runs; the model's own one-family list
// again afterwards, for the tests that follow.
class WithAppFontList : public ::testing::Test {
protected:
    // The font list is shared by the whole process, not held by a style. Without the reset in
    // TearDown a later test that expects index 0 for Helvetica would depend on the order the tests
    // run in.
    void SetUp() override { RegisterAppFontList(); }
    void TearDown() override { SetFontList(nullptr); }
};

TEST(PlainTextRuns, FontNamesWithoutAList)
{
    Ref<StyleChange> style = StyleChange::Create();
    EXPECT_TRUE(style->fontName()->Equals(u"Helvetica"));
    EXPECT_TRUE(style->fontNameFromStyle()->Equals(u"Helvetica"));
    // Fallback works both ways: an index outside the list, such as -1 or 99, shows as Helvetica,
    // and an unknown name gives index 0. Neither lookup reports a failure.
    style->fontNameIndex = -1;
    EXPECT_TRUE(style->fontName()->Equals(u"Helvetica"));
    EXPECT_EQ(StyleObject::fontIndexOfDisplayName(KSTR("Helvetica")), 0);
    EXPECT_EQ(StyleObject::fontIndexOfDisplayName(KSTR("No Such Family")), 0);
    EXPECT_TRUE(StyleObject::fontDisplayNameFromIndex(99)->Equals(u"Helvetica"));
}

TEST_F(WithAppFontList, FontNamesFollowTheList)
{
    const int32_t helvetica = FontManager::defaultFontIndex();
    // Fatal on purpose, because the index is the yardstick for the fallbacks below and a negative
    // one would make those comparisons meaningless.
    ASSERT_GE(helvetica, 0);
    EXPECT_EQ(DefaultFontIndex(), helvetica);
    EXPECT_EQ(StyleObject::fontIndexOfDisplayName(KSTR("Helvetica")), helvetica);
    EXPECT_EQ(StyleObject::fontIndexOfDisplayName(KSTR("No Such Family")), helvetica);
    // A null name is allowed and is treated like an unknown one: it gives the default index.
    EXPECT_EQ(StyleObject::fontIndexOfDisplayName(nullptr), helvetica);
    const auto& families = FontManager::allFontFamilyNames();
    ASSERT_FALSE(families.empty());
    for (int32_t i = 0; i < static_cast<int32_t>(families.size()); ++i) {
        SCOPED_TRACE(families[static_cast<size_t>(i)]->UTF8());
        // Name to index and index to name have to undo each other over the whole list. That needs
        // distinct family names, since a name leads to one index only.
        EXPECT_EQ(StyleObject::fontIndexOfDisplayName(families[static_cast<size_t>(i)].get()), i);
        Ref<StyleChange> style = StyleChange::Create();
        style->fontNameIndex = i;
        EXPECT_TRUE(style->fontName()->Equals(*families[static_cast<size_t>(i)]));
        // Counts through the four faces: bit 0 is bold and bit 1 italic, so 3 asks for both. The
        // assignment to bool turns the 2 of the italic bit into true.
        for (int flags = 0; flags < 4; ++flags) {
            style->bold = flags & 1;
            style->italic = flags & 2;
            RefPtr<String> face = FontManager::fontNameFromIndexAndStyle(i, style->bold, style->italic, nullptr);
            ASSERT_TRUE(face);
            EXPECT_TRUE(style->fontNameFromStyle()->Equals(*face)) << flags;
        }
    }
    // An index another program wrote, outside the list: kept, shown in
    // the default family.
    for (int32_t index : { -1, INT32_MAX, static_cast<int32_t>(families.size()) }) {
        Ref<StyleChange> style = StyleChange::Create();
        style->fontNameIndex = index;
        // The size of the list is the first index past its end, so together with -1 it tests both
        // edges of the range, and INT32_MAX the far end.
        EXPECT_TRUE(style->fontName()->Equals(u"Helvetica")) << index;
        EXPECT_TRUE(style->fontNameFromStyle()->Equals(
            *FontManager::fontNameFromIndexAndStyle(helvetica, false, false, nullptr)))
            << index;
        // The fallback happens at lookup and does not repair the field, so a style read with a
        // foreign index can be written back with that same index.
        EXPECT_EQ(style->fontNameIndex, index);
    }
}

// ---- Records ----

std::vector<uint8_t> RecordBytes(std::initializer_list<uint32_t> words)
{
    std::vector<uint8_t> out;
    for (uint32_t word : words) {
        // Writes each word low byte first by shifting, so the expected bytes do not depend on the
        // machine's byte order: 0x11223344 becomes 44 33 22 11.
        for (int shift = 0; shift < 32; shift += 8)
            out.push_back(static_cast<uint8_t>(word >> shift));
    }
    return out;
}

TEST(PlainTextRuns, StyleRecordsByteForByte)
{
    Ref<StyleChange> style = StyleChange::initWithBold(true, false, true, 4, 10.5, 0x11223344, 0xFFFFFF00);
    style->mask = 8;
    std::vector<uint8_t> out;
    style->serializeTo(out);
    // Six words of four bytes: mask, flags, colour, back colour, size, font. The flags are 1 for
    // bold plus 4 for underline, 5 in all, and the size 10.5 loses its half on the way out.
    EXPECT_EQ(out, RecordBytes({ 8, 5, 0x11223344, 0xFFFFFF00, 10, 4 }));

    // Read back the size is the whole number written.
    std::span<const uint8_t> bytes(out);
    Ref<StyleChange> back = StyleChange::Create();
    // The span is passed by reference and moved past what was read, which lets records be read one
    // after another. Here one record is all there is, so nothing may remain.
    ASSERT_TRUE(back->deserialize(bytes));
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(back->fontSize, 10.0);
    EXPECT_TRUE(back->bold && back->underline && !back->italic);

    struct Case {
        const char* what;
        std::vector<uint8_t> record;
        int32_t mask;
        bool bold, italic, underline;
        double size;
        int32_t font;
    };
    // Flags 0xFFFFFFFD have every bit but the italic one, so bold and underline come out true.
    // Size and font read the same bits differently: 0xFFFFFFFF is the size 4294967295 but the font
    // index -1.
    const Case cases[] = {
        { "other flag bits ignored", RecordBytes({ 0, 0xFFFFFFFD, 0, 0, 12, 0 }), 0, true, false, true, 12, 0 },
        { "every bit", RecordBytes({ 0xFFFFFFFF, 0xFFFFFFFF, 0, 0, 12, 0 }), -1, true, true, true, 12, 0 },
        { "size 0, font -1", RecordBytes({ 0, 0, 0, 0, 0, 0xFFFFFFFF }), 0, false, false, false, 0, -1 },
        { "largest size and index", RecordBytes({ 0, 0, 0, 0, 0xFFFFFFFF, 0x7FFFFFFF }), 0, false, false, false,
            4294967295.0, INT32_MAX },
        { "size 1639", RecordBytes({ 0, 0, 0, 0, 1639, 0 }), 0, false, false, false, 1639, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::span<const uint8_t> in(c.record);
        Ref<StyleChange> read = StyleChange::Create();
        ASSERT_TRUE(read->deserialize(in));
        EXPECT_EQ(read->mask, c.mask);
        EXPECT_EQ(read->bold, c.bold);
        EXPECT_EQ(read->italic, c.italic);
        EXPECT_EQ(read->underline, c.underline);
        EXPECT_EQ(read->fontSize, c.size);
        EXPECT_EQ(read->fontNameIndex, c.font);
        // What was read writes back the same, a mask of -1 included; flag
        // bits beyond the three are written as 0.
        std::vector<uint8_t> again;
        read->serializeTo(again);
        std::vector<uint8_t> expected = c.record;
        // Bytes 4 to 7 are the flags word, low byte first. Only the low three bits survive the
        // trip: 0xFD & 7 = 5, and the three higher bytes become 0.
        expected[4] &= 7, expected[5] = expected[6] = expected[7] = 0;
        EXPECT_EQ(again, expected);
    }
    // Every short record is refused, leaving the bytes where they were.
    for (size_t n = 0; n < StyleChange::serializedLength; ++n) {
        std::vector<uint8_t> cut(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(n));
        std::span<const uint8_t> in(cut);
        EXPECT_FALSE(StyleChange::Create()->deserialize(in)) << n;
        EXPECT_EQ(in.size(), n);
    }
}

TEST(PlainTextRuns, TextRunRecords)
{
    Ref<TextBlock> empty = TextBlock::Create();
    std::vector<uint8_t> out;
    empty->serializeTo(out);
    // No own style and no document: a new style's values, mask 0.
    EXPECT_EQ(out, RecordBytes({ 0, 0, 0x000000FF, 0xFFFFFF00, 12, static_cast<uint32_t>(DefaultFontIndex()), 0 }));
    // Six words of style and one for the text's length make 28 bytes, even with no text.
    EXPECT_EQ(empty->serializedLength(), 28u);
    std::span<const uint8_t> in(out);
    RefPtr<TextBlock> back = TextBlock::deserialize(in);
    ASSERT_TRUE(back);
    EXPECT_TRUE(in.empty());
    EXPECT_EQ(back->blockLength(), 0u);
    // The block had no style of its own, but the record always carries one, so the block read back
    // owns its style and no longer follows its document's default.
    ASSERT_TRUE(back->ownStyle());

    // A lone surrogate at the end travels as it is.
    Ref<HyperTextBlock> link = HyperTextBlock::Create();
    link->setText(u"ab\xD83D");
    link->urlString = String::Create(u"https://example.org/");
    link->setStyle(StyleChange::initWithBold(false, true, false, 2, 36, 1, 2));
    // Refilling the vector leaves the span over the old bytes behind, so the span is taken anew
    // from the vector before the next read.
    out.clear();
    link->serializeTo(out);
    EXPECT_EQ(out.size(), link->serializedLength());
    // The length counts UTF-16 units: 28 + 3 * 2 = 34 bytes. The link's address is not among them.
    EXPECT_EQ(out.size(), 34u);
    in = out;
    back = TextBlock::deserialize(in);
    ASSERT_TRUE(back);
    // The record does not say which kind of run it came from, so a link comes back as plain text
    // with its style. Its address has to be stored elsewhere.
    EXPECT_FALSE(DynamicCast<HyperTextBlock>(back.get()));
    EXPECT_EQ(back->view(), u"ab\xD83D");
    EXPECT_TRUE(back->ownStyle()->isEqualTo(*link->ownStyle()));

    // Counts that the bytes left cannot hold are refused before anything is
    // made for them.
    for (uint32_t n : { 6u, 0x80000000u, 0xFFFFFFFFu }) {
        // Ten bytes follow the seven words, room for five units, so 6 is one too many. The two
        // large counts wrap when doubled in 32 bits: 0x80000000 becomes 0 and would pass a length
        // check done at that width.
        std::vector<uint8_t> record = RecordBytes({ 0, 0, 0, 0, 12, 0, n });
        record.resize(record.size() + 10, 0x41);
        std::span<const uint8_t> bytes(record);
        EXPECT_FALSE(TextBlock::deserialize(bytes)) << n;
        EXPECT_EQ(bytes.size(), record.size());
    }
    // The largest count that fits: five units use up exactly the ten bytes, and each pair of 0x41
    // bytes reads as the unit 0x4141.
    std::vector<uint8_t> five = RecordBytes({ 0, 0, 0, 0, 12, 0, 5 });
    five.resize(five.size() + 10, 0x41);
    std::span<const uint8_t> bytes(five);
    back = TextBlock::deserialize(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->view(), u"\x4141\x4141\x4141\x4141\x4141");
}

// ---- Runs ----

TEST(PlainTextRuns, TextEditsStayInsideTheText)
{
    struct Case {
        const char* what;
        void (*edit)(TextBlock&);
        std::u16string_view after;
    };
    // A position past the end is pulled back to it, so an insert there appends and a delete there
    // does nothing. For the largest range, start plus count wraps to 0 in 32 bits; the delete
    // still has to run to the end and leave "a".
    const Case cases[] = {
        { "insert inside", [](TextBlock& b) { b.insertString(u"XY", 2); }, u"abXYcde" },
        { "insert at the end", [](TextBlock& b) { b.insertString(u"XY", 5); }, u"abcdeXY" },
        { "insert past the end", [](TextBlock& b) { b.insertString(u"XY", 4000000000u); }, u"abcdeXY" },
        { "delete inside", [](TextBlock& b) { b.deleteCharactersInRange(1, 2); }, u"ade" },
        { "delete over the end", [](TextBlock& b) { b.deleteCharactersInRange(3, 100); }, u"abc" },
        { "delete past the end", [](TextBlock& b) { b.deleteCharactersInRange(9, 1); }, u"abcde" },
        { "delete the largest range", [](TextBlock& b) { b.deleteCharactersInRange(1, UINT32_MAX); }, u"a" },
        { "append a unit unmapped", [](TextBlock& b) { b.appendChar(0x93); }, u"abcde\x0093" },
        { "append", [](TextBlock& b) { b.appendString(u"fg"); }, u"abcdefg" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each edit gets a block of its own, so the expected texts all start from the same five
        // letters and the cases can be reordered.
        Ref<TextBlock> block = TextBlock::Create();
        block->setText(u"abcde");
        c.edit(*block);
        EXPECT_EQ(block->view(), c.after);
    }
    struct Spaces {
        std::u16string_view text;
        bool just;
    };
    // An empty text is not "just spaces", so callers must test for emptiness separately. The
    // no-break space does not count as a space either.
    for (Spaces s :
        { Spaces { u"", false }, Spaces { u"   ", true }, Spaces { u" a", false }, Spaces { u"\u00A0", false } }) {
        Ref<TextBlock> block = TextBlock::Create();
        block->setText(s.text);
        EXPECT_EQ(block->justSpaces(), s.just);
    }
}

TEST(PlainTextRuns, WidthsOfPartsOfARun)
{
    Ref<Document> document = Document::Create();
    Ref<Paragraph> paragraph = Paragraph::init();
    document->addObject2(paragraph);
    Ref<TextBlock> block = TextBlock::Create();
    block->setText(u"ab\xD83D\xDE00"
                   u"c");
    // The block reaches the view through its paragraph and the document, so it must be in the tree
    // before anything can be measured. Being in it is not enough: with no view registered the
    // width is 0.
    paragraph->addObject2(block);
    // No view registered: nothing to measure with.
    EXPECT_EQ(block->widthBetweenStart(0, 5), 0.0);
    FixedMetricView view(1.5);
    document->registerView(&view);
    // The default style: 10 points, 0.5 of it a unit, times 1.5.
    struct Case {
        uint32_t start, end;
        double width;
    };
    // Each unit is 10 * 0.5 * 1.5 = 7.5 wide, so five give 37.5. The range 0 to 3 cuts the
    // surrogate pair and still counts its half as a unit, 22.5. An end past the text gives 0 and
    // is not pulled back as the edits above do.
    for (Case c : { Case { 3, 2, 0 }, Case { 0, 6, 0 }, Case { 0, 5, 37.5 }, Case { 0, 3, 22.5 }, Case { 3, 3, 0 },
             Case { 4, 5, 7.5 } })
        EXPECT_EQ(block->widthBetweenStart(c.start, c.end), c.width) << c.start << "-" << c.end;
    // The view is declared after the document and so destroyed before it. Unregistering here keeps
    // the document from holding a view that is gone.
    document->unregisterView(&view);
}

TEST(PlainTextRuns, WidthsAtUnusableSizes)
{
    Ref<Document> document = Document::Create();
    Ref<Paragraph> paragraph = Paragraph::init();
    document->addObject2(paragraph);
    PlatformDocumentView view(1.5);
    document->registerView(&view);
    Ref<TextBlock> block = TextBlock::Create();
    block->setText(u"Hamburg \xD83D\xDE00");
    paragraph->addObject2(block);
    double previous = 0;
    // The sizes stand for anything a record or a caller can put in a style: zero, not a number,
    // negative, and the largest a record holds. The order counts, as 1639 is compared with the
    // width just before it.
    for (double size : { 0.0, std::nan(""), 1.0, 12.0, 1638.0, 1639.0, 4294967295.0, -5.0 }) {
        SCOPED_TRACE(size);
        block->setStyle(StyleChange::initWithBold(false, false, false, DefaultFontIndex(), size, 0xFF, 0));
        const double width = block->widthBetweenStart(0, block->blockLength());
        EXPECT_TRUE(std::isfinite(width));
        EXPECT_GT(width, 0);
        // Within what a font of 1 to 1638 points gives.
        EXPECT_LE(width, 1638 * 1.5 * 10 * 2);
        // Cutting the pair still measures.
        EXPECT_TRUE(std::isfinite(block->widthBetweenStart(0, block->blockLength() - 1)));
        // The widths must agree exactly, which shows that sizes above 1638 are measured as 1638.
        if (size == 1639.0) {
            EXPECT_EQ(width, previous);
        }
        previous = width;
    }
    document->unregisterView(&view);
}

// Every prefix of a long run measured through the run's prefix table, against
// the same prefix measured on its own (the caches off), to rounding (a cut
// the table cannot answer adds a short rest's width); the platform measures
// at most `alone` of them.
void ExpectPrefixesAsMeasuredAlone(TextBlock& block, const std::vector<uint32_t>& ends, size_t alone)
{
    std::vector<double> cached;
    // The counter runs on through the whole process, so only the difference taken around the loop
    // tells how often this run went to the platform.
    const uint64_t measured = MeasureCounters::Current().platformMeasurements;
    for (uint32_t end : ends)
        cached.push_back(block.widthBetweenStart(0, end));
    EXPECT_LE(MeasureCounters::Current().platformMeasurements - measured, alone);
    // With the cache off, the second loop measures every prefix for itself and gives the values to
    // compare with. It has to come after the count, or its own measurements would be counted too.
    MeasureCounters::Current().cacheEnabled = false;
    for (size_t k = 0; k < ends.size(); ++k)
        EXPECT_NEAR(cached[k], block.widthBetweenStart(0, ends[k]), 1e-9) << "prefix of " << ends[k];
    // The switch is shared with the tests that follow. The checks above are EXPECT and not ASSERT,
    // so a failing prefix does not return early and leave the cache off.
    MeasureCounters::Current().cacheEnabled = true;
}

std::vector<uint32_t> EveryEnd(const TextBlock& block)
{
    // One more than the length, because both the empty prefix and the whole run are wanted: a run
    // of 400 units has 401 ends.
    std::vector<uint32_t> ends(block.blockLength() + 1);
    std::iota(ends.begin(), ends.end(), 0u);
    return ends;
}

TEST(PlainTextRuns, ARunsPrefixWidthsAreThoseMeasuredAlone)
{
    Ref<Document> document = Document::Create();
    Ref<Paragraph> paragraph = Paragraph::init();
    document->addObject2(paragraph);
    PlatformDocumentView view(1.5);
    document->registerView(&view);
    Ref<TextBlock> block = TextBlock::Create();
    paragraph->addObject2(block);
    // Kerned pairs, ligatures, a combining mark, a surrogate pair and a lone
    // surrogate, a tab and a control, and right-to-left words.
    const std::u16string mixed = u"AVATAR To Ty We Yo office ffl fjord e\u0301t\u00E9 \xD83D\xDE00 x\xD800y\tz\u0007 "
                                 u"\u0645\u0631\u062D\u0628\u0627 L\u00F6we 1234.";
    // Repeating the sample also puts each of its awkward spots at several distances from the
    // start, where an error adding up along the run would show.
    std::u16string text;
    while (text.size() < 400)
        text += mixed;
    for (const char* family : { "Helvetica", "Carlito", "DejaVu Sans", "Caladea", "C059" }) {
        SCOPED_TRACE(family);
        const int32_t index = StyleObject::fontIndexOfDisplayName(String::CreateFromLatin1(family).get());
        for (bool bold : { false, true }) {
            block->setStyle(StyleChange::initWithBold(bold, false, false, index, 10.5, 0xFF, 0));
            block->setText(text);
            // Alone: the first question, and the prefixes ending inside a
            // cluster, before a kerned or ligated glyph or a control.
            ExpectPrefixesAsMeasuredAlone(*block, EveryEnd(*block), block->blockLength() / 4);
        }
    }
    // An edit or a style change asks afresh.
    block->setStyle(StyleChange::initWithBold(false, false, false, DefaultFontIndex(), 12, 0xFF, 0));
    block->setText(text);
    const double before = block->widthBetweenStart(0, 300);
    // Nothing has changed between the two questions, so the second answer must be exactly the
    // first, with no allowance for rounding.
    EXPECT_EQ(block->widthBetweenStart(0, 300), before);
    // The ends are picked around the edit at 10: 5 lies before it, 12 inside the four new letters,
    // 300 and the whole run behind them. Widths kept from the old text would be wrong for the last
    // three.
    block->insertString(u"WWWW", 10);
    ExpectPrefixesAsMeasuredAlone(*block, { 5, 12, 300, block->blockLength() }, 3);
    // This edit goes straight to the text and not through the block's own methods, so the kept
    // widths must be found stale by other means than those methods clearing them.
    block->mutableText().DeleteRange(0, 4);
    ExpectPrefixesAsMeasuredAlone(*block, { 5, 12, 300, block->blockLength() }, 3);
    // The text stays as it was and only the size goes from 12 to 36, so comparing texts alone
    // would not show that the kept widths are out of date.
    block->setStyle(StyleChange::initWithBold(false, false, false, DefaultFontIndex(), 36, 0xFF, 0));
    ExpectPrefixesAsMeasuredAlone(*block, { 5, 12, 300, block->blockLength() }, 3);

    // A run the shaper cuts into pieces (past 4,096 units): the prefixes
    // about each piece end and the whole.
    std::u16string words;
    while (words.size() < 9000)
        words += u"To AVA Wy office ";
    std::u16string unbroken(9000, u'W');
    // One text has spaces near every possible cut, the other none at all, so the run also has to
    // be cut in the middle of an unbroken word.
    for (const std::u16string& long_text : { words, unbroken }) {
        block->setText(long_text);
        std::vector<uint32_t> ends;
        // A coarse sample over the whole run, 0, 997, 1994 and on to 8973, catches an error
        // carried from one piece into the next.
        for (uint32_t end = 0; end <= block->blockLength(); end += 997)
            ends.push_back(end);
        // Around each of these places the prefixes run from 40 units before to 40 after in steps
        // of 3, 27 for each. With the coarse sample and the whole run that makes 119, of which at
        // most 59 may be measured alone.
        for (uint32_t at : { 2048u, 4096u, 6144u, 8192u }) {
            for (uint32_t end = at - 40; end <= at + 40 && end <= block->blockLength(); end += 3)
                ends.push_back(end);
        }
        ends.push_back(block->blockLength());
        ExpectPrefixesAsMeasuredAlone(*block, ends, ends.size() / 2);
    }
    document->unregisterView(&view);
}

TEST(PlainTextRuns, CopiesOfRuns)
{
    Ref<Document> document = Document::Create();
    Ref<Paragraph> paragraph = Paragraph::init();
    document->addObject2(paragraph);
    Ref<HyperTextBlock> link = HyperTextBlock::Create();
    link->setText(u"site");
    link->urlString = String::Create(u"https://example.org/");
    link->fieldData = String::Create(u"HYPERLINK");
    paragraph->addObject2(link);
    RefPtr<BaseChildObject> copied = link->copyObject();
    auto* copy = DynamicCast<HyperTextBlock>(copied.get());
    ASSERT_TRUE(copy);
    // The copy must keep its kind and the members the kind adds. Copied as a plain text block, the
    // run would lose its address and its field text.
    EXPECT_TRUE(copy->urlString->Equals(u"https://example.org/"));
    EXPECT_TRUE(copy->fieldData->Equals(u"HYPERLINK"));
    EXPECT_EQ(copy->view(), u"site");
    // No own style: none on the copy, which shows its document's default.
    EXPECT_FALSE(copy->ownStyle());
    // The copy already names the source's parent although the test has not added it anywhere.
    // Through that parent it reaches the document and its default style.
    EXPECT_EQ(copy->parent(), paragraph.get());
    EXPECT_EQ(copy->style(), document->defaultParagraphStyle());
    // The two runs do not share their text: appending to the copy leaves the source at its four
    // letters.
    copy->mutableText().Append(u"!");
    EXPECT_EQ(link->view(), u"site");

    Ref<TextBlock> styled = TextBlock::Create();
    styled->setStyle(StyleChange::initWithBold(true, false, false, 1, 14, 2, 3));
    styled->ownStyle()->mask = 16;
    RefPtr<BaseChildObject> again = styled->copyObject();
    auto* run = DynamicCast<TextBlock>(again.get());
    ASSERT_TRUE(run && run->ownStyle());
    // An own style is copied as an object, mask included. If both runs held the same style,
    // changing one would restyle the other.
    EXPECT_NE(run->ownStyle(), styled->ownStyle());
    EXPECT_TRUE(run->ownStyle()->isEqualTo(*styled->ownStyle()));
    EXPECT_EQ(run->ownStyle()->mask, 16);
}

// ---- Positions ----

TEST(PlainTextRuns, PositionsCompareByIdentity)
{
    Ref<Paragraph> paragraph = Paragraph::initWithText(u"abc");
    Ref<Paragraph> twin = Paragraph::initWithText(u"abc");
    auto* block = DynamicCast<Block>(paragraph->objectAtIndex(0));
    InsertionPoint a;
    a.paragraph = paragraph.get(), a.block = block, a.uiBlockIndex = 2, a.pt = { 10, 20 };
    InsertionPoint b = a.copy();
    // The point on the page is left out of the comparison: the same node and index are one
    // position even after a new layout has moved it.
    b.pt = { 99, 99 };
    EXPECT_TRUE(a.isSameAs(b));
    InsertionPoint c;
    c.paragraph = twin.get(), c.block = DynamicCast<Block>(twin->objectAtIndex(0)), c.uiBlockIndex = 2;
    // The twin has the same text and the same index, but its nodes are others, so equal content
    // does not make equal positions.
    EXPECT_FALSE(a.isSameAs(c));
    b.uiBlockIndex = 1;
    EXPECT_FALSE(a.isSameAs(b));

    SelectionRange range;
    EXPECT_FALSE(range.selected);
    EXPECT_TRUE(range.isEmpty());
    range.ipstart = a, range.ipend = b, range.selected = true;
    // Empty means that both ends are the same position and has nothing to do with the selected
    // flag, which is still set here.
    EXPECT_FALSE(range.isEmpty());
    SelectionRange copy = range.copy();
    // A copy keeps both ends but starts unselected, and isSameAs ignores the flag. Whoever wants
    // the copy active must set it.
    EXPECT_FALSE(copy.selected);
    EXPECT_TRUE(copy.isSameAs(range));
    range.fromInsertionPoint(a);
    // Collapsing a range to one point also selects it, so a range can be selected and empty at
    // once, and callers have to test both.
    EXPECT_TRUE(range.selected);
    EXPECT_TRUE(range.isEmpty());
    copy.selected = true;
    SelectionRange other;
    other.fromSelectionRange(copy);
    // The source is selected this time, which shows that the flag is left behind here too while
    // the ends are taken over.
    EXPECT_FALSE(other.selected);
    EXPECT_TRUE(other.isSameAs(copy));
    EXPECT_FALSE(other.isSameAs(range));
}

TEST(PlainTextRuns, PositionsHoldTheirNodes)
{
    Ref<Document> document = Document::Create();
    document->addObject2(Paragraph::initWithText(u"first"));
    document->addObject2(Paragraph::initWithText(u"second"));
    InsertionPoint caret;
    caret.paragraph = DynamicCast<Paragraph>(document->objectAtIndex(1));
    caret.block = DynamicCast<Block>(caret.paragraph->objectAtIndex(0));
    caret.uiBlockIndex = 3;
    SelectionRange range(caret, caret);
    // The document gives up its reference, leaving those in caret and range as the ones that keep
    // the paragraph alive. Plain pointers in them would dangle from here on.
    document->removeObjectAtIndex(1);
    // Removed from the tree, still alive through the positions.
    ASSERT_TRUE(caret.paragraph);
    EXPECT_TRUE(caret.paragraph->isOrphan());
    EXPECT_EQ(DynamicCast<TextBlock>(caret.block.get())->view(), u"second");
    InsertionPoint live;
    live.paragraph = DynamicCast<Paragraph>(document->objectAtIndex(0));
    live.block = DynamicCast<Block>(live.paragraph->objectAtIndex(0));
    live.uiBlockIndex = 3;
    // The same index in another paragraph is another position, so a caret left in a removed
    // paragraph is not mistaken for one in the text that remains.
    EXPECT_FALSE(caret.isSameAs(live));
    EXPECT_TRUE(range.ipstart.isSameAs(caret));
}

// ---- Lines ----

// A paragraph of the runs given, and a line over it.
struct RunLineFixture {
    // Adds one block for each text, empty ones included, so the index of a run is its place in the
    // list. The line is made by its member initialiser before this body runs and can be tied to
    // the paragraph here.
    explicit RunLineFixture(std::initializer_list<std::u16string_view> runs) : paragraph(Paragraph::init())
    {
        for (std::u16string_view text : runs) {
            Ref<TextBlock> block = TextBlock::Create();
            block->setText(text);
            paragraph->addObject2(block);
        }
        line->paragraph = paragraph.get();
    }
    // The index must be that of an existing run, as the result is dereferenced unchecked.
    TextBlock& run(size_t index) { return *DynamicCast<TextBlock>(paragraph->objectAtIndex(int64_t(index))); }
    // Sets the indexes and the matching block pointers together, as a line holds both. It returns
    // the same line each time, so width, height and extra widths stay from the call before unless
    // a test sets them. Indexes past the list are allowed, for lines that no longer fit their
    // paragraph.
    Line& over(uint64_t startBlock, uint32_t start, uint64_t endBlock, uint32_t end)
    {
        line->indexOfStartBlock = startBlock, line->uiStartIndexWithinBlock = start;
        line->indexOfEndBlock = endBlock, line->uiEndIndexWithinBlock = end;
        line->startBlock = DynamicCast<Block>(paragraph->objectAtIndex(int64_t(startBlock)));
        line->endBlock = DynamicCast<Block>(paragraph->objectAtIndex(int64_t(endBlock)));
        return *line;
    }
    Ref<Paragraph> paragraph;
    Ref<Line> line = Line::Create();
};

TEST(PlainTextRuns, LinePositionsAndCounts)
{
    RunLineFixture f({ u"aaaaa", u"bbb", u"ccccc" });
    Line& line = f.over(0, 2, 2, 4);
    // Three units are left of the first run, then 3 and 4: 3 + 3 + 4 = 10. The starts below count
    // from the line and not the run, so the first run starts at 0 and the others at 3 and 6.
    EXPECT_EQ(line.characterCount(), 10u);
    EXPECT_EQ(line.indexOfBlockStart(&f.run(0)), 0u);
    EXPECT_EQ(line.indexOfBlockStart(&f.run(1)), 3u);
    EXPECT_EQ(line.indexOfBlockStart(&f.run(2)), 6u);

    struct Case {
        const char* what;
        uint64_t startBlock;
        uint32_t start;
        uint64_t endBlock;
        uint32_t end;
        uint64_t count;
    };
    // Ends past a run or past the list are cut to what is there: "bbb" from 1 has 2 units left,
    // and with block 1000000 as the end the last five are added, 7 in all. A reversed range counts
    // 0 and must not wrap to a huge number.
    const Case cases[] = {
        { "one run", 1, 0, 1, 3, 3 },
        { "end before start", 0, 4, 0, 1, 0 },
        { "end block before start block", 2, 0, 0, 1, 0 },
        { "end past the run", 1, 1, 1, 4000000000u, 2 },
        { "start past the run", 0, 9, 1, 2, 2 },
        { "blocks past the list", 1, 1, 1000000, 5, 2 + 5 },
        { "both past the list", 7, 0, 7, 4, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Line& each = f.over(c.startBlock, c.start, c.endBlock, c.end);
        EXPECT_EQ(each.characterCount(), c.count);
        // 13 is the length of all three runs, 5 + 3 + 5, so no start may lie beyond it however far
        // the line's indexes point outside.
        EXPECT_LE(each.indexOfBlockStart(&f.run(2)), 13u);
        // The line is reused, so the width is put back to 0 to leave 100 units to spread. The
        // table may have two slots more than the count, and one left over from a longer case would
        // break that bound.
        each.width = 0;
        each.distributeWidthAcrossJustifiedCharacters(100);
        EXPECT_LE(each.extraWidths.size(), c.count + 2);
    }
    // A run an edit shortened under a kept line: only what is left counts.
    Line& stale = f.over(0, 1, 2, 5);
    f.run(2).deleteCharactersInRange(2, 3);
    f.run(1).deleteCharactersInRange(0, 3);
    // The line was set over 4 + 3 + 5 units and its indexes have not moved, but the last run now
    // holds 2 and the middle one none. Without the third run only the 4 of the first remain.
    EXPECT_EQ(stale.characterCount(), 4u + 0 + 2);
    f.paragraph->removeObjectAtIndex(2);
    EXPECT_EQ(stale.characterCount(), 4u);
}

TEST(PlainTextRuns, BlankLinesAndTrailingSpaces)
{
    struct Case {
        const char* what;
        std::initializer_list<std::u16string_view> runs;
        uint64_t startBlock;
        uint32_t start;
        uint64_t endBlock;
        uint32_t end;
        bool blank, spaceEnd;
    };
    // A blank line begins and ends in one run, with no units between or a lone line feed; two
    // empty runs do not qualify. For the trailing space the unit before the end counts, looked for
    // across empty runs: "a ", "" and an end at 0 in "x" finds it. The search stops at the line's
    // start, so a space before that is not seen.
    const Case cases[] = {
        { "a line feed", { u"\n" }, 0, 0, 0, 1, true, false },
        { "an empty run", { u"" }, 0, 0, 0, 0, true, false },
        { "a letter", { u"a" }, 0, 0, 0, 1, false, false },
        { "two runs", { u"", u"" }, 0, 0, 1, 0, false, false },
        { "zero length at a run's end", { u"ab" }, 0, 2, 0, 2, true, false },
        { "end before start", { u"abc" }, 0, 2, 0, 1, false, false },
        { "ends in a space", { u"ab " }, 0, 0, 0, 3, false, true },
        { "ends before a space", { u"ab c" }, 0, 0, 0, 3, false, true },
        { "no-break space", { u"ab\u00A0" }, 0, 0, 0, 3, false, false },
        { "space in the run before", { u"ab ", u"cd" }, 0, 0, 1, 0, false, true },
        { "letter in the run before", { u"ab", u"cd" }, 0, 0, 1, 0, false, false },
        { "space two runs back", { u"a ", u"", u"x" }, 0, 0, 2, 0, false, true },
        { "space before the line's start", { u"a ", u"x" }, 0, 2, 1, 0, false, false },
        { "end past the run", { u"ab " }, 0, 0, 0, 7, false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunLineFixture f(c.runs);
        Line& line = f.over(c.startBlock, c.start, c.endBlock, c.end);
        // A value no layout gave marks the stored height. A blank line ignores it and takes the
        // paragraph's default, any other line returns the 99.
        line.height = 99;
        EXPECT_EQ(line.isBlankLine(), c.blank);
        EXPECT_EQ(line.endsWithWhitespace(), c.spaceEnd);
        EXPECT_EQ(line.GetLineHeight(), c.blank ? f.paragraph->defaultLineHeight() : 99.0);
    }
}

TEST(PlainTextRuns, JustificationSlots)
{
    struct Case {
        const char* what;
        std::u16string_view text;
        uint32_t width;
        int32_t target;
        std::vector<int32_t> slots;
    };
    // A trailing space is left out, so "abcdef " has 6 characters, 5 gaps and 6 + 2 slots. With 8
    // to spare each gap gets 8 / 5 = 1, and the remainder of 3 adds one to slots 2, 3 and 4. A
    // single character has no gap, and the table stays empty.
    const Case cases[] = {
        { "one each", u"abcdef ", 100, 105, { 0, 1, 1, 1, 1, 1, 0, 0 } },
        { "remainder to slots 2 to r + 1", u"abcdef ", 100, 108, { 0, 1, 2, 2, 2, 1, 0, 0 } },
        { "nothing spare", u"abcdef ", 100, 95, { 0, 0, 0, 0, 0, 0, 0, 0 } },
        { "no trailing space", u"abcd", 10, 13, { 0, 1, 1, 1, 0, 0 } },
        { "one character", u"a", 10, 50, {} },
        { "one character and a space", u"a ", 10, 50, {} },
        { "the largest target", u"abc", 0, INT32_MAX, { 0, 1073741823, 1073741824, 0, 0 } },
        { "the smallest target", u"abc", 4000000000u, INT32_MIN, { 0, 0, 0, 0, 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunLineFixture f({ c.text });
        Line& line = f.over(0, 0, 0, static_cast<uint32_t>(c.text.size()));
        line.width = c.width;
        // The last two cases need the difference formed in more than 32 bits: the smallest target
        // less a width of 4000000000 does not fit an int32_t and could come out positive, where
        // nothing may be spread.
        line.distributeWidthAcrossJustifiedCharacters(c.target);
        EXPECT_EQ(line.extraWidths, c.slots);
        // Adds up in 64 bits so that the check itself cannot overflow. A span over the whole text
        // has to return everything in the table.
        const int64_t sum = std::accumulate(line.extraWidths.begin(), line.extraWidths.end(), int64_t(0));
        EXPECT_EQ(line.extraWidthBetweenStart(0, static_cast<int64_t>(c.text.size())), sum);
    }

    RunLineFixture f({ u"abcdef " });
    Line& line = f.over(0, 0, 0, 7);
    line.width = 100;
    line.distributeWidthAcrossJustifiedCharacters(108);
    struct Span {
        int64_t start, end;
        int32_t extra;
    };
    // A span adds the slots after its start up to and including its end: with 0, 1, 2, 2, 2, 1, 0,
    // 0 the span 1 to 3 is 2 + 2 = 4. Ends outside are cut to the table, and the extreme ones must
    // not overflow when one is added or the length is taken.
    for (Span s : { Span { 0, 1, 1 }, Span { 1, 3, 4 }, Span { 3, 1, 0 }, Span { -5, 2, 3 }, Span { 0, 1000, 8 },
             Span { INT64_MAX, INT64_MAX, 0 }, Span { INT64_MIN, INT64_MAX, 8 } }) {
        EXPECT_EQ(line.extraWidthBetweenStart(s.start, s.end), s.extra) << s.start << "-" << s.end;
        LayoutSize size { 10, 5 };
        // Adds the span's extra to the width already there and leaves the height alone, so the
        // size must hold the measured width before the call.
        line.updateSize(size, s.start, s.end);
        EXPECT_EQ(size.width, 10 + s.extra);
        EXPECT_EQ(size.height, 5);
    }
    // Distributing again replaces the table; a million characters cost a
    // pass over them, whatever the target.
    RunLineFixture wide({ std::u16string(1000000, u'x') });
    Line& big = wide.over(0, 0, 0, 1000000);
    big.distributeWidthAcrossJustifiedCharacters(INT32_MAX);
    ASSERT_EQ(big.extraWidths.size(), 1000002u);
    // 2147483647 over 999999 gaps is 2147 each, and the remainder of 485794 goes out one by one.
    // The exact total shows that no unit is lost in the division.
    EXPECT_EQ(big.extraWidthBetweenStart(0, 1000000), INT32_MAX);
    big.distributeWidthAcrossJustifiedCharacters(INT32_MIN);
    // The second target is below the width and gives nothing, so a sum of 0 proves that the large
    // values of the first call are gone and not added to.
    EXPECT_EQ(big.extraWidthBetweenStart(0, 1000000), 0);
}

} // namespace
} // namespace kelmo::wp
