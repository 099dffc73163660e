// Formatting edits written into the DOC records: the modifiers each
// character and paragraph edit leaves on the runs of its range, the cuts
// that keep the neighbours as they were, the edits the records refuse, and
// on corpus files the edits made through the model saved and read back.

#include "DOC/DOCTestSupport.h"
#include "OfficeBinary/OffCryptoTestSupport.h"

#include "Engine/Base/Drawing/KelmoColor.h"
#include "Engine/Base/Helpers/ErrorOb.h"
#include "Engine/Base/Helpers/MobileHelperDates.h"
#include "Engine/DOC/LowLevelDOCDocumentList.h"
#include "Engine/DOC/AnnotationStructures.h"
#include "Engine/DOC/DOP.h"
#include "Engine/DOC/ModifierOperands.h"
#include "Engine/DOC/PlfLst.h"
#include "Engine/DOC/STTB_FontTable.h"
#include "Engine/DOC/SmallRecords.h"
#include "Engine/DOCReaderWriter/DOCReaderWriter.h"
#include "Engine/OfficeDocument/Undo/OfficeUndoManager.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Review/CommentX.h"
#include "Engine/Document/Review/Quv_TrackChangeInfo.h"
#include "Engine/Document/Lists/ListLevelGroup.h"
#include "Engine/Document/Styles/DocumentShading.h"
#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/Styles/NamedStyle.h"
#include "Engine/Document/Styles/TabInfo.h"
#include "Engine/Document/Tables/Table1.h"
#include "Engine/Document/Tables/TableCell1.h"
#include "Engine/Document/Tables/TableRow1.h"
#include "Engine/Document/Tree/FootEndNote.h"
#include "Engine/Document/Tree/NoteContent.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Engine/OfficeDocument/OfficeUIInfo.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <random>
#include <regex>
#include <string>

namespace kelmo {
// Its own namespace: unity builds join the test files.
namespace formatedits {

using doctest::BuildFixture;
using doctest::CompoundFileOf;

// Parses a whole file from memory into its low-level records. The error, the UI information and
// the failure reason are throwaway objects that die with the call, so a caller learns only from
// the returned pointer whether the read worked and has to test it before use.
RefPtr<DOCDocument> ReadRecords(Ref<Data> bytes)
{
    Ref<ErrorOb> error = ErrorOb::Create();
    Ref<OfficeUIInfo> ui = OfficeUIInfo::Create();
    DOCReadFailure failure;
    return DocHelper::ReadDOCDocumentFromDOCData(std::move(bytes), error.get(), nullptr, ui.get(), &failure);
}

// Three paragraphs; the first 13 characters bold, the rest plain.
RefPtr<DOCDocument> Fixture()
{
    // The cps many tests count on: "Bold text" and its mark take 0 to 9, "plain text" and its mark
    // 10 to 20, "third" and its mark 21 to 26, 27 characters in all. The bold run ends at cp 13,
    // inside the second paragraph, so character runs and paragraph runs do not share their
    // borders.
    return ReadRecords(CompoundFileOf(BuildFixture(u"Bold text\rplain text\rthird\r", true)));
}

// The operand of the modifier on the run holding cp (character or
// paragraph runs), as an integer; none without it.
std::optional<uint32_t> OperandAt(DOCDocument& document, bool paragraph, uint32_t cp, uint16_t opcode)
{
    // The cast gives both branches of the conditional the common type PLC&; without it the
    // paragraph and the character table would be two unrelated operand types and the expression
    // would not compile.
    PLC& pages = paragraph ? static_cast<PLC&>(*document.m_pPAPXFKPs_) : *document.m_pCHPXFKPs_;
    PX* run = document.GetPXAtOffset(pages, cp, nullptr, nullptr);
    uint32_t value = 0;
    // A cp that no run holds and a run without the modifier give the same empty result. An
    // expected "none" therefore says nothing about the run being there; the tests that care check
    // its bounds or a second modifier as well.
    if (!run || !DocHelper::GetSPRMValue(run->m_pSPRMs, opcode, &value))
        return std::nullopt;
    return value;
}

// Where the run holding cp starts and ends, as cps.
std::pair<uint32_t, uint32_t> RunBounds(DOCDocument& document, bool paragraph, uint32_t cp)
{
    // Picks the table as OperandAt does, so the two helpers always speak of the same run for the
    // same cp.
    PLC& pages = paragraph ? static_cast<PLC&>(*document.m_pPAPXFKPs_) : *document.m_pCHPXFKPs_;
    PX* run = document.GetPXAtOffset(pages, cp, nullptr, nullptr);
    // Runs store byte offsets into the file, not cps. With text starting at byte 1024 and two
    // bytes a character, a run of bytes 1028 to 1034 comes out as (1028 - 1024) / 2 = 2 and (1034
    // - 1024) / 2 = 5.
    const uint32_t start = document.GetTextStart();
    const uint32_t unit = document.BytesPerCharacter();
    // The end is exclusive: 2 and 5 mean cps 2, 3 and 4. A cp without a run gives 0 and 0, an
    // empty span that none of the expected bounds in these tests equals, so a lost run fails the
    // comparison.
    return run ? std::make_pair((run->m_fcMin - start) / unit, (run->m_fcMax - start) / unit) : std::make_pair(0u, 0u);
}

using Expected = std::map<uint16_t, std::optional<uint32_t>>;

// Runs one edit per case on a fresh document and looks at three places: the range itself, the
// character before it and the character after it. The range 2 to 5 lies wholly inside the bold run
// 0 to 13, so a correct edit leaves three runs and touches only the middle one.
TEST(DOCFormatEdits, CharacterStylesWriteTheirModifiersOnTheRangeOnly)
{
    // In the expected map a number asks for exactly that operand, while an empty optional asks
    // that the modifier be absent. An absent modifier and one written as 0 are different results:
    // the first lets the style decide, the second switches the property off.
    struct Case {
        const char* name;
        std::function<void(CharacterStyle&)> set;
        bool writeAll;
        Expected expected;
        // A removal that finds nothing cuts nothing.
        bool cuts = true;
    };
    // Values change their unit on the way in. Sizes become half points, 10.5 giving 21. Colours
    // arrive as red, green, blue, alpha and are stored with blue highest and no alpha, so
    // 0x0000FFFF becomes 0x00FF0000 and 0xFF0000FF becomes 0x000000FF. A highlight with alpha 0
    // counts as no highlight.
    const Case cases[] = {
        { "bold off", [](CharacterStyle& s) { s.SetBold_(false); }, false, { { 0x0835, 0 } } },
        { "italic", [](CharacterStyle& s) { s.SetItalic_(true); }, false, { { 0x0836, 1 } } },
        { "double underline", [](CharacterStyle& s) { s.SetUnderlineStyle_(2); }, false, { { 0x2A3E, 3 } } },
        { "double strike clears single", [](CharacterStyle& s) { s.SetStrikethroughStyle_(2); }, false,
            { { 0x0837, 0 }, { 0x2A53, 1 } } },
        { "small caps", [](CharacterStyle& s) { s.SetCapsStyle_(1); }, false, { { 0x083A, 1 }, { 0x083B, 0 } } },
        { "hidden", [](CharacterStyle& s) { s.SetHidden_(true); }, false, { { 0x083C, 1 } } },
        { "subscript", [](CharacterStyle& s) { s.SetSuperSubscriptStyle_(2); }, false, { { 0x2A48, 2 } } },
        { "10.5 points", [](CharacterStyle& s) { s.SetFontSize_(10.5, 1); }, false,
            { { 0x4A43, 21 }, { 0x4A61, 21 } } },
        { "opaque black: no index, the colour", [](CharacterStyle& s) { s.SetTextColor_(0x000000FF); }, false,
            { { 0x2A42, std::nullopt }, { 0x6870, 0 } } },
        { "pure red: index 6 and the colour", [](CharacterStyle& s) { s.SetTextColor_(0xFF0000FF); }, false,
            { { 0x2A42, 6 }, { 0x6870, 0x000000FF } } },
        { "a yellow highlight", [](CharacterStyle& s) { s.SetHighlightColor_(0xFFFF00FF); }, false, { { 0x2A0C, 7 } } },
        { "no highlight writes neither", [](CharacterStyle& s) { s.SetHighlightColor_(0xFFFFFF00); }, false,
            { { 0x2A0C, std::nullopt }, { 0xCA71, std::nullopt } }, false },
        { "an underline colour is kept", [](CharacterStyle& s) { s.SetUnderlineColor_(0x0000FFFF); }, false,
            { { 0x6877, 0x00FF0000 } } },
        // The model's plain values: toggles off, no underline, black text,
        // no size, font or highlight of its own.
        { "write all with nothing given", [](CharacterStyle&) {}, true,
            { { 0x0835, 0 }, { 0x0836, 0 }, { 0x0837, 0 }, { 0x2A53, 0 }, { 0x2A3E, 0 }, { 0x4A43, std::nullopt },
                { 0x6870, 0 }, { 0x2A42, std::nullopt }, { 0x2A0C, std::nullopt }, { 0x4A4F, std::nullopt } } },
        { "write all keeps what is given", [](CharacterStyle& s) { s.SetItalic_(true); }, true,
            { { 0x0836, 1 }, { 0x0835, 0 } } },
    };
    // Modifiers stay on the runs once written, so a document shared between cases would carry the
    // bold, colours and cuts of the earlier ones into the later checks.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<DOCDocument> document = Fixture();
        ASSERT_TRUE(document);
        Ref<CharacterStyle> style = CharacterStyle::Create();
        c.set(*style);
        // The arguments are a start and a count: cp 2 with 3 characters covers cps 2, 3 and 4. The
        // last one decides whether properties the style does not give are written too, at their
        // plain values.
        document->ModifyCharacterStyle(2, 3, style.get(), c.writeAll);
        // The two checks watch different things. The first returns a description of structural
        // faults in the records, empty when there are none; the second returns why an edit could
        // not be put into the records, empty when all of them could.
        EXPECT_EQ(document->CheckConsistency_(), "");
        EXPECT_EQ(document->GetUnmirroredEditReason(), "");
        // Cp 3 is the middle of the range and stands for all of it, since the bounds checked below
        // show that one run covers exactly cps 2 to 4.
        for (const auto& [opcode, value] : c.expected) {
            SCOPED_TRACE(opcode);
            EXPECT_EQ(OperandAt(*document, false, 3, opcode), value);
        }
        // Cut exactly at the range: the bold run keeps its bold around it.
        EXPECT_EQ(RunBounds(*document, false, 3), c.cuts ? std::make_pair(2u, 5u) : std::make_pair(0u, 13u));
        // Cps 1 and 5 are the nearest characters outside the range. An edit that cut one character
        // too early or too late, or wrote to the whole bold run, would show here in the "bold off"
        // case.
        EXPECT_EQ(OperandAt(*document, false, 1, 0x0835), 1u);
        EXPECT_EQ(OperandAt(*document, false, 5, 0x0835), 1u);
        // An edit of another property has to leave the bold that the range already had. Cases that
        // name the bold modifier themselves are left out, as the loop above has compared it with
        // their own value.
        if (!c.expected.count(0x0835)) {
            EXPECT_EQ(OperandAt(*document, false, 3, 0x0835), 1u);
        }
    }
}

// Setting a font by name turns the name into an index into the file's font table, adding an entry
// when none matches. The test sets names on the same four characters again and again and compares
// the resulting indexes and the size of the table.
TEST(DOCFormatEdits, FontsAreLookedUpInTheFileTableAndLongNamesCut)
{
    RefPtr<DOCDocument> document = Fixture();
    ASSERT_TRUE(document);
    auto font = [&](const std::u16string& name) {
        Ref<CharacterStyle> style = CharacterStyle::Create();
        style->SetFontName_(String::Create(name).get());
        document->ModifyCharacterStyle(0, 4, style.get(), false);
        return OperandAt(*document, false, 0, 0x4A4F).value_or(0xFFFF);
    };
    const uint32_t arial = font(u"Arial");
    // The same index has to land in a second font modifier of the run, so that the kinds of text
    // it governs do not fall back to another font.
    EXPECT_EQ(OperandAt(*document, false, 0, 0x4A51), arial);
    // Counted after the first lookup, when Arial is surely in the table. The lookup of "ARIAL" may
    // then neither give another index nor add an entry, which shows that names are compared
    // without regard to case.
    const size_t entries = document->GetOrCreateFontTable().m_pEntries.size();
    EXPECT_EQ(font(u"ARIAL"), arial);
    EXPECT_EQ(document->GetOrCreateFontTable().m_pEntries.size(), entries);
    // Ten thousand characters are far more than an entry keeps. The name is cut to 64, and the
    // second lookup with the full name must still meet the entry made from the cut one; comparing
    // the uncut name would add a new entry each time.
    const std::u16string huge(10000, u'F');
    const uint32_t index = font(huge);
    EXPECT_EQ(font(huge), index);
    // Stops the test before the entry is read if the index is outside the table, the 0xFFFF of a
    // missing modifier included.
    ASSERT_LT(index, document->GetOrCreateFontTable().m_pEntries.size());
    EXPECT_EQ(document->GetOrCreateFontTable().m_pEntries[index]->GetName(), huge.substr(0, 64));
    // An index means something only beside the table it points into, so the round trip checks
    // both: the number on the run and the name found under that number in the table read back.
    RefPtr<Data> saved = DocHelper::WriteDOCDocumentToDOCData(*document, nullptr, nullptr, nullptr);
    ASSERT_TRUE(saved);
    RefPtr<DOCDocument> again = ReadRecords(*saved);
    ASSERT_TRUE(again);
    EXPECT_EQ(OperandAt(*again, false, 0, 0x4A4F), index);
    EXPECT_EQ(again->GetOrCreateFontTable().m_pEntries[index]->GetName(), huge.substr(0, 64));
}

// Puts the arguments into the order the structure has, where the clear flag comes second although
// it is the last argument here. Whole-number fields use the value and fractional ones the number;
// 1.5 lines is value 0 with number 1.5. The last member stays null, so a write made here never
// carries list information.
ParagraphFieldWrite Field(ParagraphFieldWrite::Field field, int32_t value, double number = 0, bool clear = false)
{
    return { field, clear, value, number, nullptr };
}

// A paragraph property belongs to a whole paragraph, so a range of two characters inside one must
// widen to all of it and stop at its borders. The checks look at both ends of the second paragraph
// and at the characters just outside them.
TEST(DOCFormatEdits, ParagraphFieldsChangeWholeParagraphsOnly)
{
    using W = ParagraphFieldWrite;
    struct Case {
        const char* name;
        ParagraphFieldWrite write;
        Expected expected;
    };
    // Lengths are in twips, 1440 to the inch. A negative indent is stored as a 16-bit two's
    // complement, -360 giving 0xFE98. Line spacing packs two parts: a multiple is 240 times the
    // factor with 1 in the high half, so 1.5 gives 360 and 1; an exact height is negative, -240
    // giving 0xFF10; a least height is positive. An alignment outside the known ones falls back to
    // 0, the left.
    const Case cases[] = {
        { "centred", Field(W::kAlignment, 1), { { 0x2403, 1 }, { 0x2461, 1 } } },
        { "an unknown alignment is left", Field(W::kAlignment, 7), { { 0x2403, 0 }, { 0x2461, 0 } } },
        { "left margin", Field(W::kLeftMargin, 720), { { 0x845E, 720 }, { 0x840F, 720 } } },
        { "a zero left margin removes it", Field(W::kLeftMargin, 0), { { 0x845E, std::nullopt } } },
        { "a negative first line", Field(W::kFirstLineIndent, -360), { { 0x8460, 0xFE98 }, { 0x8411, 0xFE98 } } },
        { "a zero first line is written", Field(W::kFirstLineIndent, 0), { { 0x8460, 0 } } },
        { "space below", Field(W::kSpaceBelow, 240), { { 0xA414, 240 } } },
        { "1.5 lines", Field(W::kLineSpacing, 0, 1.5), { { 0x6412, 360 | (1u << 16) } } },
        { "exactly 12 points", Field(W::kLineSpacing, 1, 240), { { 0x6412, 0xFF10 } } },
        { "at least 12 points", Field(W::kLineSpacing, 2, 240), { { 0x6412, 240 } } },
        { "no line spacing removes it", Field(W::kLineSpacing, 0, -1), { { 0x6412, std::nullopt } } },
        { "contextual spacing", Field(W::kNoSpaceSameStyle, 1), { { 0x246D, 1 } } },
        { "level 2 drops the own indents", Field(W::kLevel, 2), { { 0x260A, 2 }, { 0x845E, std::nullopt } } },
    };
    // A fresh fixture has none of these paragraph properties, so the cases that expect a removal
    // also show that nothing is written as zero in its place.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<DOCDocument> document = Fixture();
        ASSERT_TRUE(document);
        // A range inside the second paragraph (cps 10 to 21).
        document->WriteParagraphFields(12, 2, { c.write });
        // The write is checked for faults and refusals before its values, so a failure here tells
        // a maintainer that the records broke rather than that a number is wrong.
        EXPECT_EQ(document->CheckConsistency_(), "");
        EXPECT_EQ(document->GetUnmirroredEditReason(), "");
        // Cps 10 and 20 are the first character and the mark of the second paragraph; cps 9 and 21
        // are the mark before it and the first character after it. Finding the value at the inner
        // pair and not at the outer pair pins the widening on both sides.
        for (const auto& [opcode, value] : c.expected) {
            SCOPED_TRACE(opcode);
            EXPECT_EQ(OperandAt(*document, true, 10, opcode), value);
            EXPECT_EQ(OperandAt(*document, true, 20, opcode), value);
            EXPECT_EQ(OperandAt(*document, true, 9, opcode), std::nullopt);
            EXPECT_EQ(OperandAt(*document, true, 21, opcode), std::nullopt);
        }
        // The edit was asked for cps 12 and 13, yet the run is that of the whole paragraph, 10 to
        // 21. A run cut at 12 or 14 would give one paragraph two sets of properties.
        EXPECT_EQ(RunBounds(*document, true, 15), std::make_pair(10u, 21u));
    }
}

// Start and count come from callers and may lie beyond the text or add up to more than 32 bits
// hold. Such a range is cut to the text or does nothing; unlike an edit that cannot be held, it
// leaves no reason to refuse the save.
TEST(DOCFormatEdits, RangesPastTheTextAreCutOrIgnored)
{
    RefPtr<DOCDocument> document = Fixture();
    ASSERT_TRUE(document);
    Ref<CharacterStyle> style = CharacterStyle::Create();
    style->SetItalic_(true);
    Ref<TabInfo> tabs = TabInfo::Create(nullptr);
    // One stop is enough, as this test is about where the edits go and not about what the tab
    // operand looks like.
    tabs->AddTabStop_(1.0, 0, 0);
    const uint32_t length = document->m_cpFullTextLength;
    // In 32 bits 20 + 0xFFFFFFFF wraps to 19, below its own start, and 0xFFFFFFF0 + 100 wraps to
    // 84. An end computed without care would make the first range empty and give the second a
    // plausible one. The other two start right behind the text or have no length.
    for (const auto& [cp, count] : { std::make_pair(20u, 0xFFFFFFFFu), std::make_pair(0xFFFFFFF0u, 100u),
             std::make_pair(length, 1u), std::make_pair(0u, 0u) }) {
        SCOPED_TRACE(cp);
        // Four kinds of edit get the same range, since each works out its own start and end. The
        // tab stops take only a cp and so test the start alone.
        document->ModifyCharacterStyle(cp, count, style.get(), true);
        document->WriteParagraphFields(cp, count, { Field(ParagraphFieldWrite::kAlignment, 2) });
        document->SetParagraphTabStops(cp, tabs.get());
        document->SetParagraphRTL(cp, count, true);
        EXPECT_EQ(document->CheckConsistency_(), "");
    }
    // Asked once after all four ranges, because a reason stays with the document: one refusal by
    // any of the sixteen edits would still be seen here.
    EXPECT_EQ(document->GetUnmirroredEditReason(), "");
    // The first range reached the end of the text and no further.
    EXPECT_EQ(OperandAt(*document, false, length - 1, 0x0836), 1u);
    // The alignment reached the last paragraph through the first range, which runs from cp 20 to
    // the end of the text.
    EXPECT_EQ(OperandAt(*document, true, length - 1, 0x2461), 2u);
    // Cp 19 lies just before the first range. It would be italic if the wrapped end, 19, had been
    // taken for a border and the two had been swapped.
    EXPECT_EQ(OperandAt(*document, false, 19, 0x0836), std::nullopt);
}

// The first two paragraphs made to share one paragraph run, as files often
// have them.
void JoinFirstParagraphRuns(DOCDocument& document)
{
    // Works on the first formatting page only, which is enough for the small fixture, whose first
    // two paragraph runs are both there.
    auto* page = static_cast<FKP*>(document.m_pPAPXFKPs_->m_pElements[0].get());
    // In a helper this assertion leaves only the helper, not the test that called it. It also has
    // to stand in a function returning void, which is why nothing is returned.
    ASSERT_GE(page->m_pPXs.size(), 2u);
    // The end is copied before the second run goes, so that the first one takes over its
    // characters. Deleting first would lose the end and leave those characters with no paragraph
    // run.
    page->m_pPXs[0]->m_fcMax = page->m_pPXs[1]->m_fcMax;
    page->DeletePXAtIndex(1);
    // Confirms that the shared run is a state the records allow, so that a fault seen later comes
    // from the edit under test and not from this preparation.
    ASSERT_EQ(document.CheckConsistency_(), "");
}

// After the join one run covers cps 0 to 21, two paragraphs. Setting tabs on the second must first
// cut that run at cp 10; writing to the run as it stands would give the first paragraph the same
// tabs.
TEST(DOCFormatEdits, TabStopsCutARunSharedWithTheParagraphBefore)
{
    RefPtr<DOCDocument> document = Fixture();
    ASSERT_TRUE(document);
    JoinFirstParagraphRuns(*document);
    Ref<TabInfo> tabs = TabInfo::Create(nullptr);
    // The stops are added out of order, the one at 1.0 before the one at 0.5, so that the operand
    // shows whether they are sorted by position when written.
    tabs->AddTabStop_(1.0, 2, 1);
    tabs->AddTabStop_(0.5, 0, 0);
    tabs->AddIgnoreTabStop_(2.0);
    document->SetParagraphTabStops(12, tabs.get());
    EXPECT_EQ(document->CheckConsistency_(), "");
    EXPECT_EQ(document->GetUnmirroredEditReason(), "");
    PX* run = document->GetPXAtOffset(*document->m_pPAPXFKPs_, 12, nullptr, nullptr);
    // Numbers in the operand are 16-bit with the low byte first: 0x40 0x0B is 2880, the cleared
    // stop at two inches. After the positions comes one byte for each added stop, its alignment in
    // the low three bits and its leader above them: alignment 2 with leader 1 gives 2 + 8 = 0x0A.
    std::vector<uint8_t> operand;
    ASSERT_TRUE(run && DocHelper::GetPropertyData(run, 0xC60D, &operand));
    // One cleared stop at 2880, then the added ones in position order:
    // 720 left, 1440 right with dots.
    EXPECT_EQ(operand, (std::vector<uint8_t> { 1, 0x40, 0x0B, 2, 0xD0, 0x02, 0xA0, 0x05, 0x00, 0x0A }));
    // The first paragraph, which shared the run a moment ago, has to come out of the edit without
    // tabs.
    EXPECT_EQ(OperandAt(*document, true, 3, 0xC60D), std::nullopt);
    // The cut was made at the paragraph's start, cp 10, and not at cp 12, which was the place the
    // caller named.
    EXPECT_EQ(RunBounds(*document, true, 12), std::make_pair(10u, 21u));
    // None: the paragraph's own tabs go.
    document->SetParagraphTabStops(12, nullptr);
    // The modifier is gone altogether. An operand with two counts of zero would still be a
    // modifier and would be found here.
    EXPECT_EQ(OperandAt(*document, true, 12, 0xC60D), std::nullopt);
}

// Some edits have no place in the records. Rather than write half of one, the document notes why
// and stays as it was, and that note is what makes a later save refuse.
TEST(DOCFormatEdits, EditsTheRecordsCannotHoldMakeTheSaveRefuse)
{
    struct Case {
        const char* name;
        std::function<void(DOCDocument&)> edit;
        const char* reason;
    };
    // The reason in each row is only a piece of the message, enough to tell which edit was
    // refused, so the wording around it can change. The list case relies on Field leaving the list
    // information null, and the tab case asks for seventy stops a tenth of an inch apart.
    const Case cases[] = {
        { "more tab stops than the property holds",
            [](DOCDocument& d) {
                Ref<TabInfo> tabs = TabInfo::Create(nullptr);
                for (int i = 0; i < 70; ++i)
                    tabs->AddTabStop_(0.1 * (i + 1), 0, 0);
                d.SetParagraphTabStops(0, tabs.get());
            },
            "tab stops" },
        { "a list without its list information",
            [](DOCDocument& d) { d.WriteParagraphFields(0, 3, { Field(ParagraphFieldWrite::kList, 1) }); }, "list" },
        { "a style the sheet lacks", [](DOCDocument& d) { d.SetParagraphNamedStyle(0, 3, nullptr); }, "style" },
        { "a section break past the main story", [](DOCDocument& d) { d.AddSectionBreak(5000, 2); }, "section break" },
        { "a footnote past the main story", [](DOCDocument& d) { d.AddFootnote(5000, u"note"); }, "footnote" },
        { "a comment", [](DOCDocument& d) { d.AddComment(nullptr); }, "comment" },
        { "a bookmark", [](DOCDocument& d) { d.EditNotHeld("a bookmark"); }, "bookmark" },
        { "the direction of a table the marks do not hold", [](DOCDocument& d) { d.SetTableRTL(0, 1, 1, true); },
            "table row" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<DOCDocument> document = Fixture();
        ASSERT_TRUE(document);
        // Each edit runs on its own document. With a shared one the reason left by an earlier case
        // would still be there, and an edit that noted nothing could pass on it.
        c.edit(*document);
        EXPECT_NE(document->GetUnmirroredEditReason().find(c.reason), std::string::npos)
            << document->GetUnmirroredEditReason();
        // A refused edit must stop before it has changed anything it cannot finish, so the records
        // have no faults afterwards.
        EXPECT_EQ(document->CheckConsistency_(), "");
    }
}

// Accepting an insertion or rejecting a deletion takes the revision's
// three marks off its range, nothing else; accepting a deletion or
// rejecting an insertion takes the text out.
TEST(DOCReviewEdits, AcceptAndRejectTakeMarksOrText)
{
    // The two arrays run in parallel: flag, author index, date. The loop further down uses one
    // index for either of them, so the order has to agree with the values set by position below.
    constexpr uint16_t kInsertion[] = { 0x0801, 0x4804, 0x6805 };
    constexpr uint16_t kDeletion[] = { 0x0800, 0x4863, 0x6864 };
    // The two results exclude each other: either the marks come off or the text goes. Both false
    // means that the edit was not meant for this range and has to leave it alone.
    struct Case {
        const char* name;
        bool deletion; // the marks the range carries
        std::function<void(DOCDocument&)> edit;
        bool marksGo, textGoes;
    };
    // The change itself is passed as null, so only the range and the marks found there can decide
    // what happens. The names say what is left: an accepted deletion and a rejected insertion both
    // end with the text gone.
    const Case cases[] = {
        { "an accepted insertion", false, [](DOCDocument& d) { d.AcceptTrackInsertTextChange(nullptr, 0, 4); }, true,
            false },
        { "a rejected deletion", true, [](DOCDocument& d) { d.RejectTrackDeleteContentChange(nullptr, 0, 4); }, true,
            false },
        { "an accepted deletion", true, [](DOCDocument& d) { d.AcceptTrackDeleteContentChange(nullptr, 0, 4); }, false,
            true },
        { "a rejected insertion", false, [](DOCDocument& d) { d.RejectTrackInsertTextChange(nullptr, 0, 4); }, false,
            true },
        // The other kind's marks are not the change's to take.
        { "an accepted insertion over a deletion", true,
            [](DOCDocument& d) { d.AcceptTrackInsertTextChange(nullptr, 0, 4); }, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<DOCDocument> document = Fixture();
        ASSERT_TRUE(document);
        // Picks the marks put on the range, not those the edit looks for. In the last case the two
        // differ, which is the point of that case.
        const uint16_t* marks = c.deletion ? kDeletion : kInsertion;
        // The marks are set directly as character properties and not by a tracked edit, so that a
        // fault in tracking cannot hide one in accepting or rejecting. Author 0 and the date value
        // only need to be present; their values are not compared.
        document->SetCharacterProperty(0, 4, marks[0], 1);
        document->SetCharacterProperty(0, 4, marks[1], 0);
        document->SetCharacterProperty(0, 4, marks[2], 0x12345678);
        c.edit(*document);
        EXPECT_EQ(document->GetUnmirroredEditReason(), "");
        EXPECT_EQ(document->CheckConsistency_(), "");
        // Text and marks are compared in the saved and reread document, which also shows that the
        // taken text does not come back through the file.
        RefPtr<Data> saved = DocHelper::WriteDOCDocumentToDOCData(*document, nullptr, nullptr, nullptr);
        ASSERT_TRUE(saved);
        RefPtr<DOCDocument> again = ReadRecords(*saved);
        ASSERT_TRUE(again);
        std::u16string text;
        // Stops at the length of the main story, as the characters behind it belong to other
        // stories. Removing cps 0 to 3 takes the word "Bold" and leaves the space as the first
        // character.
        for (uint32_t cp = 0; cp < again->m_pFIB->ccpText; ++cp)
            text += again->GetCharacter(cp);
        EXPECT_EQ(text, c.textGoes ? u" text\rplain text\rthird\r" : u"Bold text\rplain text\rthird\r");
        // Skipped when the text has gone, because cp 1 would then be a character that never had
        // the marks.
        for (uint32_t k = 0; k < 3 && !c.textGoes; ++k) {
            EXPECT_EQ(OperandAt(*again, false, 1, marks[k]).has_value(), !c.marksGo) << k;
            // The run keeps its other properties: bold.
            EXPECT_EQ(OperandAt(*again, false, 1, 0x0835), 1u);
        }
        // Looks at the first character behind the range: cp 4 while the range stands, cp 0 once
        // its four characters are out. It never had a mark and must not gain one from a cut at the
        // wrong place.
        EXPECT_EQ(OperandAt(*again, false, c.textGoes ? 0 : 4, marks[0]), std::nullopt);
    }
}

// A tracked change puts its flag, its author's index in the revision
// authors (a new name appended, a known one reused) and its date in UTC to
// the minute on its range.
TEST(DOCReviewEdits, TrackedChangesMarkTheirRangeWithAuthorAndDate)
{
    // Four changes by two authors on ranges that do not touch. They are made first and checked
    // together after a save, so that the author table and the indexes on the runs are seen as one
    // file holds them.
    RefPtr<DOCDocument> document = Fixture();
    ASSERT_TRUE(document);
    Ref<Quv_TrackChangeInfo> info = Quv_TrackChangeInfo::Create();
    // The seven seconds are there to be dropped, as the stored date is only good to the minute.
    info->SetTimestamp(MobileHelperDates::CreateDate(2012, 3, 4, 5, 6, 7));
    Ref<String> ann = String::Create(u"Ann");
    Ref<String> bob = String::Create(u"Bob");
    // The insertion takes its range first and the deletion takes the change first; both ranges are
    // a start and a count. Ann comes back in the third call to show that a known name is reused.
    document->TrackInsertTextChange(0, 4, info.get(), ann.get());
    document->TrackDeleteContentChange(info.get(), 10, 5, bob.get());
    document->TrackInsertTextChange(21, 2, info.get(), ann.get());
    // A change without a date: none.
    document->TrackInsertTextChange(24, 1, nullptr, bob.get());
    EXPECT_EQ(document->GetUnmirroredEditReason(), "");
    EXPECT_EQ(document->CheckConsistency_(), "");
    RefPtr<Data> saved = DocHelper::WriteDOCDocumentToDOCData(*document, nullptr, nullptr, nullptr);
    ASSERT_TRUE(saved);
    RefPtr<DOCDocument> again = ReadRecords(*saved);
    ASSERT_TRUE(again);
    // Null when the table is missing or was read as something else, which the assertion catches
    // before it is used.
    auto* authors = dynamic_cast<DOCStringTable*>(again->m_pStructures[FIB::kSttbfRMark].get());
    ASSERT_TRUE(authors);
    // New names go to the end, so the two added here are the last two, whatever entries stood
    // before them. A third entry, such as a second Ann, would shift this and fail the comparison
    // of the names.
    const uint32_t first = authors->GetEntryCount() - 2;
    EXPECT_EQ(authors->GetString(first), u"Ann");
    EXPECT_EQ(authors->GetString(first + 1), u"Bob");
    // The parts are minute, hour, day, month and the year counted from 1900: 2012 becomes 112.
    // There is no place for seconds.
    const uint32_t when = DTTM::init(6, 5, 4, 3, 112).ToDWORD();
    // Opcodes are listed per mark because insertions and deletions use different ones. The index
    // also stands for the flag: a character expected to have an author is expected to have the
    // flag, and the other way round.
    struct Mark {
        uint32_t cp;
        uint16_t flag, author, date;
        std::optional<uint32_t> index, dttm;
    };
    // The table looks at the first and last character of a range and at the one behind it: 0, 3
    // and then 4 without marks, 10, 14 and then 15 without marks. At cp 24 the change had no
    // information, so the date is there as 0 while Bob's index is still written.
    const Mark marks[] = {
        { 0, 0x0801, 0x4804, 0x6805, first, when },
        { 3, 0x0801, 0x4804, 0x6805, first, when },
        { 4, 0x0801, 0x4804, 0x6805, std::nullopt, std::nullopt },
        { 10, 0x0800, 0x4863, 0x6864, first + 1, when },
        { 14, 0x0800, 0x4863, 0x6864, first + 1, when },
        { 15, 0x0800, 0x4863, 0x6864, std::nullopt, std::nullopt },
        { 22, 0x0801, 0x4804, 0x6805, first, when },
        { 24, 0x0801, 0x4804, 0x6805, first + 1, 0u },
    };
    for (const Mark& m : marks) {
        SCOPED_TRACE(m.cp);
        // Turns the optional index into the expected flag: 1 where an author is expected, absent
        // where none is. An absent flag is not the same as a flag of 0.
        EXPECT_EQ(OperandAt(*again, false, m.cp, m.flag), m.index ? std::optional<uint32_t>(1) : std::nullopt);
        EXPECT_EQ(OperandAt(*again, false, m.cp, m.author), m.index);
        EXPECT_EQ(OperandAt(*again, false, m.cp, m.date), m.dttm);
    }
}

// Text typed under tracking into a note or a header is marked where that
// story lies in the records, and the main text keeps its marks as they
// were; read back, the story's text holds the insertion.
TEST(DOCReviewEdits, TrackedTypingInAStoryMarksThatStory)
{
    // The file is read from the corpus, which need not be there; the test then skips instead of
    // failing.
    auto bytes = test::ReadFileBytes(test::CorpusDir() + "/generated/gen-docx-lo.doc");
    if (!bytes)
        GTEST_SKIP() << "the corpus is absent";
    RefPtr<Document1> model
        = DOCReaderWriter::DocumentFromDOCData(Data::Create(std::move(*bytes)).get(), nullptr, nullptr);
    ASSERT_TRUE(model);
    DOCDocument* records = DOCReaderWriter::GetDOCDocument(model.get());
    ASSERT_TRUE(records);
    // The file may have faults of its own. They are kept as text and compared after the edit, so
    // the test asks that none be added rather than that there be none.
    const std::string faults = records->CheckConsistency_();
    // Both lengths are taken before typing and stay the old ones. In the records the footnote
    // story begins right behind the main text, so main is also the cp where it starts.
    const uint32_t main = records->m_pFIB->ccpText;
    const uint32_t notes = records->m_pFIB->ccpFtn;
    ASSERT_GT(notes, 2u);
    // Insertion marks in [from, to).
    auto marked = [](DOCDocument& d, uint32_t from, uint32_t to) {
        // Collects the cps with an insertion flag of 1. A flag written as 0 counts as unmarked,
        // like a flag that is absent.
        std::vector<uint32_t> cps;
        for (uint32_t cp = from; cp < to; ++cp) {
            if (OperandAt(d, false, cp, 0x0801).value_or(0) == 1)
                cps.push_back(cp);
        }
        return cps;
    };
    // The main text may have tracked insertions already, so its marks are remembered and compared
    // instead of being expected to be none.
    const std::vector<uint32_t> mainMarks = marked(*records, 0, main);
    // With no marks in the notes at the start, whatever is found there after typing must come from
    // the two letters typed.
    ASSERT_TRUE(marked(*records, main, main + notes).empty());
    const std::vector<Ref<FootEndNote>>& list = model->GetDocumentContent()->GetFootEndNotes();
    ASSERT_FALSE(list.empty());
    NoteContent* story = list[0]->GetNoteContent(false);
    ASSERT_TRUE(story);
    // Has to come before the insertion: text typed while tracking is off would go in without
    // marks.
    model->EnableTrackChanges(true);
    // The position counts from the start of the note's own content, not from the start of the
    // document. Taken for a main text offset it would mark the wrong story, which is the fault
    // this test is after.
    Ref<DocumentPosition> at = DocumentPosition::Create(story, 1);
    ASSERT_TRUE(model->InsertText(*at, u"Tr"));
    EXPECT_EQ(records->GetUnmirroredEditReason(), "");
    EXPECT_EQ(records->CheckConsistency_(), faults);
    EXPECT_EQ(marked(*records, 0, main), mainMarks);
    // The two typed letters made the footnote story two characters longer, so the end of the
    // searched span moves by 2.
    const std::vector<uint32_t> noteMarks = marked(*records, main, main + notes + 2);
    ASSERT_EQ(noteMarks.size(), 2u);
    // Checks that the marks sit on the typed letters themselves. Two marks shifted by one
    // character would pass the count but not this.
    EXPECT_EQ(records->GetCharacter(noteMarks[0]), u'T');
    EXPECT_EQ(records->GetCharacter(noteMarks[1]), u'r');
    std::string reason;
    RefPtr<Data> saved = DOCReaderWriter::DocumentToDOCData(model.get(), nullptr, nullptr, &reason);
    ASSERT_TRUE(saved) << reason;
    RefPtr<DOCDocument> again = ReadRecords(*saved);
    ASSERT_TRUE(again);
    // The cps compare directly because the main story lies before the notes: text added in a note
    // moves nothing in front of it.
    EXPECT_EQ(marked(*again, 0, main), mainMarks);
    EXPECT_EQ(marked(*again, main, main + notes + 2), noteMarks);
}

// A new note shows the space its story puts after the mark, so that text
// typed into it lands where the model has it.
TEST(DOCNoteEdits, TypingIntoANewNoteLandsAtItsOffset)
{
    // Without the corpus file there is no document to add a note to, so the test skips.
    auto bytes = test::ReadFileBytes(test::CorpusDir() + "/poi/document/test2.doc");
    if (!bytes)
        GTEST_SKIP() << "the corpus is absent";
    RefPtr<Document1> model
        = DOCReaderWriter::DocumentFromDOCData(Data::Create(std::move(*bytes)).get(), nullptr, nullptr);
    ASSERT_TRUE(model);
    DOCDocument* records = DOCReaderWriter::GetDOCDocument(model.get());
    ASSERT_TRUE(records);
    Ref<DocumentPosition> place = DocumentPosition::Create(model->GetDocumentContent(), 3);
    ASSERT_TRUE(model->AddFootnote(*place, u"Note words"));
    const std::vector<Ref<FootEndNote>>& notes = model->GetDocumentContent()->GetFootEndNotes();
    // The file has no notes of its own, so the one in the list is the one just added and index 0
    // may be used from here on.
    ASSERT_EQ(notes.size(), 1u);
    // The space in front was not in the text handed over. If the model did not show it, its
    // offsets would be one less than those in the records and typing would land a character too
    // early.
    EXPECT_EQ(notes[0]->GetContentText(), u" Note words");
    NoteContent* story = notes[0]->GetNoteContent(false);
    ASSERT_TRUE(story);
    // Offset 3 in " Note words" is behind the space, the N and the o, so "Hi" goes between "No"
    // and "te".
    Ref<DocumentPosition> at = DocumentPosition::Create(story, 3);
    ASSERT_TRUE(model->InsertText(*at, u"Hi"));
    EXPECT_EQ(notes[0]->GetContentText(), u" NoHite words");
    EXPECT_EQ(records->GetUnmirroredEditReason(), "");
    std::u16string text;
    // Footnote text starts at the cp that equals the length of the main text. Both lengths are
    // read after the edits, so they include the mark and the note.
    const uint32_t main = records->m_pFIB->ccpText;
    for (uint32_t cp = main; cp < main + records->m_pFIB->ccpFtn; ++cp)
        text += records->GetCharacter(cp);
    // The records have the reference mark, character 2, in front of what the model shows, so the
    // typed H is the model's offset 3 and the story's offset 4. Fifteen characters cover the mark,
    // the text and its paragraph end; what follows in the story is not compared.
    EXPECT_EQ(text.substr(0, 15), std::u16string(u"\x02 NoHite words\r"));
}

// The revision-marking setting is the document properties' flag, saved,
// and a file read into the model tracks its edits where the flag is on.
TEST(DOCReviewEdits, TrackingTheChangesIsADocumentSetting)
{
    RefPtr<DOCDocument> document = Fixture();
    ASSERT_TRUE(document);
    // On first and then off, on the same document, so the second pass shows that the flag is
    // cleared again and not just set when wanted.
    for (bool value : { true, false }) {
        document->EnableTrackChanges(value);
        ASSERT_EQ(document->GetUnmirroredEditReason(), "");
        RefPtr<Data> saved = DocHelper::WriteDOCDocumentToDOCData(*document, nullptr, nullptr, nullptr);
        ASSERT_TRUE(saved);
        RefPtr<DOCDocument> again = ReadRecords(*saved);
        ASSERT_TRUE(again);
        auto* dop = dynamic_cast<DOP*>(again->m_pStructures[FIB::kDop].get());
        ASSERT_TRUE(dop);
        // The setting is bit 15 of the first flags of the document properties; the shift brings it
        // down to 0 or 1.
        EXPECT_EQ((dop->m_pDOP.m_ulFlags1 >> 15) & 1, value ? 1u : 0u);
        // The same saved bytes are read a second time, now into the model, to see that the setting
        // is taken over from the file.
        RefPtr<Document1> model = DOCReaderWriter::DocumentFromDOCData(saved.get(), nullptr, nullptr);
        ASSERT_TRUE(model);
        EXPECT_EQ(model->TrackChangesEnabled(), value);
    }
}

// A new note is its reference mark in the main story and its text in its
// story, in the order of the marks: a story made when it is the first, its
// closing mark after the notes.
TEST(DOCNoteEdits, NotesTakeTheirMarkAndTheirPlaceInTheStory)
{
    // The notes are added in the order of the list, which need not be the order of their marks in
    // the text. An empty main text means that the note must be refused.
    struct Case {
        const char* name;
        bool endnote;
        std::vector<std::pair<uint32_t, std::u16string>> notes; // added in this order
        std::u16string main, story; // empty main: refused
    };
    // In the second case the mark of "later" goes in at cp 10 and moves to 11 when the note at cp
    // 2 is added, and the stories end up in text order. The line separator in "one" and "two"
    // becomes a paragraph end. The endnote literal is split after \x02 because the B of "Bold"
    // would otherwise be read as another hex digit. Cp 27 is one past the last character.
    const Case cases[] = {
        { "a first footnote", false, { { 4, u"note" } }, u"Bold\x02 text\rplain text\rthird\r", u"\x02 note\r\r" },
        { "a footnote before another", false, { { 10, u"later" }, { 2, u"one\x2028two" } },
            u"Bo\x02ld text\r\x02plain text\rthird\r", u"\x02 one\rtwo\r\x02 later\r\r" },
        { "an endnote", true, { { 0, u"" } },
            u"\x02"
            u"Bold text\rplain text\rthird\r",
            u"\x02 \r\r" },
        { "past the main story", false, { { 27, u"x" } }, u"", u"" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<DOCDocument> document = Fixture();
        ASSERT_TRUE(document);
        for (const auto& [cp, text] : c.notes)
            c.endnote ? document->AddEndnote(cp, text) : document->AddFootnote(cp, text);
        EXPECT_EQ(document->CheckConsistency_(), "");
        // A refused note has nothing to read back. The only such case is a footnote, so its
        // message must name one.
        if (c.main.empty()) {
            EXPECT_NE(document->GetUnmirroredEditReason().find("footnote"), std::string::npos);
            continue;
        }
        ASSERT_EQ(document->GetUnmirroredEditReason(), "");
        RefPtr<Data> saved = DocHelper::WriteDOCDocumentToDOCData(*document, nullptr, nullptr, nullptr);
        ASSERT_TRUE(saved);
        RefPtr<DOCDocument> again = ReadRecords(*saved);
        ASSERT_TRUE(again);
        std::u16string main;
        for (uint32_t cp = 0; cp < again->m_pFIB->ccpText; ++cp)
            main += again->GetCharacter(cp);
        EXPECT_EQ(main, c.main);
        // Footnotes and endnotes live in separate stories, so the text has to be fetched from the
        // one the case wrote to.
        const DOCDocument::Story story = c.endnote ? DOCDocument::kEndnoteStory : DOCDocument::kFootnoteStory;
        std::u16string text;
        // Story offsets count from the start of all text, while the size counts only this story,
        // hence the sum when a character is fetched.
        const uint32_t offset = again->GetStoryOffset(story);
        for (uint32_t cp = 0; cp < again->GetStorySize(story); ++cp)
            text += again->GetCharacter(offset + cp);
        EXPECT_EQ(text, c.story);
        // Each mark special, in the main story and the note's own.
        for (uint32_t cp = 0; cp < main.size(); ++cp) {
            // Character 2 stands for a note only when its run is flagged as special; unflagged it
            // would be a stray control character. The main text is searched for the marks, since a
            // case may have more than one.
            if (main[cp] == 2) {
                EXPECT_EQ(OperandAt(*again, false, cp, 0x0855), 1u) << cp;
            }
        }
        // The first character of the story is the mark of its first note and needs the same flag.
        EXPECT_EQ(OperandAt(*again, false, offset, 0x0855), 1u);
    }
}

// ---- Through the model, saved and read back ----

TEST(DOCFormatEditsCorpus, ModelEditsSaveAndReadBack)
{
    auto bytes = test::ReadFileBytes(test::CorpusDir() + "/poi/document/test2.doc");
    if (!bytes)
        GTEST_SKIP() << "the corpus is absent";
    Ref<Data> original = Data::Create(std::move(*bytes));
    // The file's own faults as read: the edits add none.
    RefPtr<DOCDocument> read = ReadRecords(original);
    ASSERT_TRUE(read);
    // Taken from a separate reading of the bytes, before the model touches any records. The
    // comparisons below then ask for exactly these faults, no more and no fewer.
    const std::string faults = read->CheckConsistency_();
    RefPtr<Document1> model = DOCReaderWriter::DocumentFromDOCData(original.get(), nullptr, nullptr);
    ASSERT_TRUE(model);
    Paragraph1* first = model->GetDocumentContent()->GetParagraphAtOffsetEx(0, false, 1);
    ASSERT_TRUE(first);
    // The edit goes up to glyph 4, so the first paragraph must be longer than that for the range
    // and its neighbours to lie in one paragraph.
    ASSERT_GT(first->GetGlyphLength(), 6u);
    // Glyph offsets of the model and cps of the records need not agree, so glyph 2 is converted
    // through the paragraph. It lies within the edited range; the paragraph's first character,
    // remembered next, lies before it.
    const uint32_t inside = first->GetDOCOffset() + first->GlyphOffsetToDOCOffsetRelative(2);
    const uint32_t before = first->GetDOCOffset();
    Ref<CharacterStyle> style = CharacterStyle::Create();
    // Three properties of different kinds in one style: they read back as 1 for the italic, 34
    // half points for size 17, and 0x0000FF00 for the green.
    style->SetItalic_(true);
    style->SetTextColor_(0x00FF00FF);
    style->SetFontSize_(17, 1);
    ASSERT_TRUE(model->SetTextStyle(1, 4, *style, false));
    // The style comes from the model and is then filled with only the two properties the test
    // wants, so the others are not asked to change.
    RefPtr<ParagraphStyleBase> paragraph = model->CreateParagraphStyle();
    ASSERT_TRUE(paragraph);
    paragraph->SetAlignment_(ParagraphStyleBase::kRight);
    // Half an inch, which the records hold as 720 twips.
    paragraph->GetMarginInfoForWriting()->SetLeftMargin_(0.5);
    ASSERT_TRUE(model->SetParagraphStyle(0, 1, *paragraph));
    DOCDocument* records = DOCReaderWriter::GetDOCDocument(model.get());
    ASSERT_TRUE(records);
    // Checked before the save as well as after it, so that a failure shows whether the edit or the
    // writer brought the fault in.
    EXPECT_EQ(records->CheckConsistency_(), faults);
    std::string reason;
    RefPtr<Data> saved = DOCReaderWriter::DocumentToDOCData(model.get(), nullptr, nullptr, &reason);
    ASSERT_TRUE(saved) << reason;
    RefPtr<DOCDocument> again = ReadRecords(*saved);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->CheckConsistency_(), faults);
    EXPECT_EQ(OperandAt(*again, false, inside, 0x0836), 1u);
    EXPECT_EQ(OperandAt(*again, false, inside, 0x4A43), 34u);
    EXPECT_EQ(OperandAt(*again, false, inside, 0x6870), 0x0000FF00u);
    // Asks only that the value not be 1, because the file may state a plain 0 here or state
    // nothing; either means that the italic did not spread to the left.
    EXPECT_NE(OperandAt(*again, false, before, 0x0836), 1u);
    // Paragraph properties are looked up at the first character, outside the character range,
    // since they hold for the whole paragraph.
    EXPECT_EQ(OperandAt(*again, true, before, 0x2461), 2u);
    EXPECT_EQ(OperandAt(*again, true, before, 0x845E), 720u);
    // The model read from the save shows them.
    RefPtr<Document1> reread = DOCReaderWriter::DocumentFromDOCData(saved.get(), nullptr, nullptr);
    ASSERT_TRUE(reread);
    // A second reader, the model, has to understand what was written. The checks above look at raw
    // modifiers and would not notice one that the model ignores.
    Paragraph1* shown = reread->GetDocumentContent()->GetParagraphAtOffsetEx(0, false, 1);
    ASSERT_TRUE(shown && shown->GetParagraphStyle());
    int32_t alignment = 0;
    EXPECT_TRUE(shown->GetParagraphStyle()->GetAlignment(&alignment));
    EXPECT_EQ(alignment, ParagraphStyleBase::kRight);
}

// A new comment through the model: its mark at the range's end, its text,
// author and initials in the comment tables, its range a bookmark when it
// has one; the file's own comments keep theirs. Read back, the model shows
// each comment over its range with its text.
TEST(DOCFormatEditsCorpus, NewCommentsReachTheCommentTables)
{
    // Start and end are glyph offsets. Equal ones make a comment that stands at a place without
    // covering text, which needs no bookmark.
    struct Case {
        const char* file;
        uint32_t start, end; // glyph offsets in the main text
    };
    const Case cases[] = {
        { "/poi/document/test2.doc", 2, 6 }, { "/poi/document/test2.doc", 3, 3 }, // no range
        { "/generated/gen-docx-lo.doc", 1, 5 }, // beside the file's own comment
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.file << " " << c.start << ".." << c.end);
        auto bytes = test::ReadFileBytes(test::CorpusDir() + c.file);
        // Skipping inside the loop ends the whole test, not just this case.
        if (!bytes)
            GTEST_SKIP() << "the corpus is absent";
        Ref<Data> original = Data::Create(std::move(*bytes));
        RefPtr<DOCDocument> read = ReadRecords(original);
        ASSERT_TRUE(read);
        // The file's own faults, wherever the new text moves them.
        auto faultsOf = [](DOCDocument& records) {
            return std::regex_replace(records.CheckConsistency_(), std::regex("[0-9]+"), "N");
        };
        const std::string faults = faultsOf(*read);
        RefPtr<Document1> model = DOCReaderWriter::DocumentFromDOCData(original.get(), nullptr, nullptr);
        ASSERT_TRUE(model);
        std::vector<std::pair<std::u16string, std::u16string>> expected; // text, covered text
        // The start is held to the length of the text because substr throws when it begins past
        // the end. A length that is too long needs no such care, as substr cuts it.
        auto covered = [](Document1& document, const CommentX& comment) {
            const std::u16string text(document.GetDocumentContent()->GetText()->View());
            return text.substr(std::min<size_t>(comment.GetGlyphOffset(), text.size()), comment.GetGlyphLength());
        };
        // The line separator checks that a comment of two lines keeps its break through the
        // records and back.
        Ref<String> words = String::Create(u"Two\x2028lines");
        CommentX* made = model->AddComment(c.start, c.end, words.get());
        ASSERT_TRUE(made);
        // Gathered after the new comment was added, so the list has the file's own comments and
        // the new one, in the order the model keeps them.
        for (const Ref<CommentX>& comment : model->GetComments())
            expected.push_back(
                { comment->GetText() ? std::u16string(comment->GetText()->View()) : u"", covered(*model, *comment) });
        DOCDocument* records = DOCReaderWriter::GetDOCDocument(model.get());
        ASSERT_TRUE(records);
        EXPECT_EQ(records->GetUnmirroredEditReason(), "");
        EXPECT_EQ(faultsOf(*records), faults);
        std::string reason;
        RefPtr<Data> saved = DOCReaderWriter::DocumentToDOCData(model.get(), nullptr, nullptr, &reason);
        ASSERT_TRUE(saved) << reason;
        RefPtr<DOCDocument> again = ReadRecords(*saved);
        ASSERT_TRUE(again);
        EXPECT_EQ(faultsOf(*again), faults);
        RefPtr<Document1> reread = DOCReaderWriter::DocumentFromDOCData(saved.get(), nullptr, nullptr);
        ASSERT_TRUE(reread);
        std::vector<std::pair<std::u16string, std::u16string>> shown;
        for (const Ref<CommentX>& comment : reread->GetComments())
            shown.push_back(
                { comment->GetText() ? std::u16string(comment->GetText()->View()) : u"", covered(*reread, *comment) });
        // Compares number, order, text and covered text at once. A comment whose range moved by a
        // character fails here even though its text is right.
        EXPECT_EQ(shown, expected);
        // The new one's author and initials.
        bool found = false;
        // The new comment is found by its text, as its place in the list depends on the file's own
        // comments.
        for (const Ref<CommentX>& comment : reread->GetComments()) {
            if (!comment->GetText() || comment->GetText()->View() != words->View())
                continue;
            found = true;
            // A missing name and an empty one are made equal, so the comparison does not
            // dereference null and does not depend on which of the two the file gives.
            auto name = [](const String* author) { return author ? std::u16string(author->View()) : u""; };
            EXPECT_EQ(name(comment->GetAuthor()), name(made->GetAuthor()));
            EXPECT_EQ(name(comment->GetAuthorInitials().get()), name(made->GetAuthorInitials().get()));
        }
        // Without this the loop would pass silently when no comment has the new text, as none of
        // the checks in it would have run.
        EXPECT_TRUE(found);
    }
}

// Right to left: a section's flag lands in its own modifiers, written
// again as its bytes; a paragraph's in the paragraph and its text.
TEST(DOCFormatEditsCorpus, DirectionReachesSectionsAndParagraphs)
{
    auto bytes = test::ReadFileBytes(test::CorpusDir() + "/poi/document/test2.doc");
    if (!bytes)
        GTEST_SKIP() << "the corpus is absent";
    RefPtr<DOCDocument> records = ReadRecords(Data::Create(std::move(*bytes)));
    ASSERT_TRUE(records);
    ASSERT_FALSE(records->m_pSections.empty());
    // A section may have no properties stored. The edit is meant to land in an existing list here,
    // whose length is compared at the end.
    ASSERT_TRUE(records->m_pSections[0]);
    // Section and paragraph are set through separate calls, each with a start and a count. One
    // character is enough, since both edits widen to what holds that character.
    records->SetSectionRTL(0, 1, true);
    records->SetParagraphRTL(0, 1, true);
    EXPECT_EQ(records->GetUnmirroredEditReason(), "");
    RefPtr<Data> saved = DocHelper::WriteDOCDocumentToDOCData(*records, nullptr, nullptr, nullptr);
    ASSERT_TRUE(saved);
    RefPtr<DOCDocument> again = ReadRecords(*saved);
    ASSERT_TRUE(again && !again->m_pSections.empty() && again->m_pSections[0]);
    uint32_t flag = 0;
    // The flag is read from the section's modifiers after the save, so it was also written into
    // the bytes the file keeps for them.
    EXPECT_TRUE(DocHelper::GetSPRMValue(again->m_pSections[0]->m_pSPRMs, 0x3228, &flag));
    EXPECT_EQ(flag, 1u);
    // The direction of a paragraph needs two modifiers: one on the paragraph, and one on the
    // characters so that the runs follow it.
    EXPECT_EQ(OperandAt(*again, true, 0, 0x2441), 1u);
    EXPECT_EQ(OperandAt(*again, false, 0, 0x085A), 1u);
    // The other modifiers of the section stay.
    EXPECT_EQ(again->m_pSections[0]->m_pSPRMs.size(), records->m_pSections[0]->m_pSPRMs.size());
}

// Columns reach every section the range touches: watermark.doc has
// sections 0..66, 66..415 and 415..1479.
TEST(DOCFormatEditsCorpus, ColumnsReachTheSectionsTheRangeTouches)
{
    auto bytes = test::ReadFileBytes(test::CorpusDir() + "/poi/document/watermark.doc");
    if (!bytes)
        GTEST_SKIP() << "the corpus is absent";
    const Ref<Data> file = Data::Create(std::move(*bytes));
    // The optional in each column is the stored operand, empty where the section must not have
    // gained one.
    struct Case {
        uint32_t start, end, count;
        std::vector<std::optional<uint32_t>> columns; // sprmSCcolumns of each section after
    };
    // The operand is the number of extra columns, so a count of 2 is stored as 1 and 4 as 3. The
    // end of a range is exclusive: 0 to 66 stops before section 1, while the empty range at 66
    // belongs to the section that starts there. The last range ends at 5000, far behind the text,
    // and still reaches only the sections that exist.
    const Case cases[] = {
        { 100, 200, 2, { std::nullopt, 1u, std::nullopt } },
        { 66, 66, 3, { std::nullopt, 2u, std::nullopt } }, // empty, at a section's start
        { 0, 66, 2, { 1u, std::nullopt, std::nullopt } }, // ends where section 1 begins
        { 60, 420, 4, { 3u, 3u, 3u } },
        // No count is one column.
        { 1400, 5000, 0, { std::nullopt, std::nullopt, 0u } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << ".." << c.end << " x" << c.count);
        RefPtr<DOCDocument> records = ReadRecords(file);
        ASSERT_TRUE(records);
        ASSERT_EQ(records->m_pSections.size(), 3u);
        // The number of modifiers per section before the edit, for the limits checked after the
        // save.
        std::vector<size_t> sizes;
        for (const auto& sepx : records->m_pSections) {
            ASSERT_TRUE(sepx);
            sizes.push_back(sepx->m_pSPRMs.size());
        }
        records->SetSectionColumns(c.start, c.end, c.count);
        EXPECT_EQ(records->GetUnmirroredEditReason(), "");
        RefPtr<Data> saved = DocHelper::WriteDOCDocumentToDOCData(*records, nullptr, nullptr, nullptr);
        ASSERT_TRUE(saved);
        RefPtr<DOCDocument> again = ReadRecords(*saved);
        ASSERT_TRUE(again);
        ASSERT_EQ(again->m_pSections.size(), 3u);
        // Columns are a property of a section and may not move where it ends.
        EXPECT_EQ(again->m_pSectionTable->m_pCPs, records->m_pSectionTable->m_pCPs);
        for (size_t i = 0; i < 3; ++i) {
            uint32_t value = 0;
            const bool has = DocHelper::GetSPRMValue(again->m_pSections[i]->m_pSPRMs, 0x500B, &value);
            // Joins "found" and the value into one optional, so a section that must stay without
            // the modifier and one that must have a given value go through the same comparison.
            EXPECT_EQ(has ? std::optional<uint32_t>(value) : std::nullopt, c.columns[i]) << "section " << i;
            // Set in place or added: the other modifiers stay.
            EXPECT_LE(again->m_pSections[i]->m_pSPRMs.size(), sizes[i] + 1) << "section " << i;
            // Together with the limit above this allows the same number or one more. A smaller
            // number would mean that setting the columns had thrown another modifier out.
            EXPECT_GE(again->m_pSections[i]->m_pSPRMs.size(), sizes[i]) << "section " << i;
        }
    }
    // More columns than a section holds refuse the save, nothing changed.
    RefPtr<DOCDocument> records = ReadRecords(file);
    ASSERT_TRUE(records && records->m_pSections.size() == 3 && records->m_pSections[1]);
    // A copy of the stored bytes, not a reference, so that it can be compared after the call. 46
    // is one more than the message says a section can have.
    const std::vector<uint8_t> before = records->m_pSections[1]->m_pGrpprl;
    records->SetSectionColumns(100, 200, 46);
    EXPECT_NE(records->GetUnmirroredEditReason().find("45 columns"), std::string::npos);
    EXPECT_EQ(records->m_pSections[1]->m_pGrpprl, before);
}

// Section breaks on watermark.doc (sections 0..66, 66..415, 415..1479):
// the mark ends a new section of the holding one's properties but its
// break kind, with empty header stories; removing it joins the two, the
// later one's properties kept.
TEST(DOCFormatEditsCorpus, SectionBreaksSplitAndJoinSections)
{
    auto bytes = test::ReadFileBytes(test::CorpusDir() + "/poi/document/watermark.doc");
    if (!bytes)
        GTEST_SKIP() << "the corpus is absent";
    const Ref<Data> file = Data::Create(std::move(*bytes));
    // The header table is kept as raw bytes of four-byte cps, so its size divided by four is the
    // number of positions. A document without that block gives 0.
    auto headerCPs = [](DOCDocument& d) {
        GenericUnknown* block = d.m_pRawBlocks.size() > FIB::kPlcfhdd ? d.m_pRawBlocks[FIB::kPlcfhdd].get() : nullptr;
        return block ? block->m_pData.size() / 4 : 0;
    };
    // The positions are the section borders expected after the break, with the start of the text
    // first and its end last.
    struct Case {
        uint32_t cp;
        int32_t kind;
        std::vector<uint32_t> cps;
        uint32_t copied; // the section whose properties the new one takes
    };
    // The mark is a character of its own, so borders behind it move by one: a break at cp 10 gives
    // a border at 11 and turns 66 into 67, 415 into 416 and 1479 into 1480. At cp 415 the mark
    // alone makes the section 415 to 416. Kind 9 is unknown and is stored as 0.
    const Case cases[] = {
        { 1000, 0, { 0, 66, 415, 1001, 1480 }, 2 },
        // At a section's start the mark joins the section beginning there.
        { 415, 4, { 0, 66, 415, 416, 1480 }, 2 },
        { 10, 3, { 0, 11, 67, 416, 1480 }, 0 },
        // A kind the model does not know is continuous.
        { 20, 9, { 0, 21, 67, 416, 1480 }, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "break at " << c.cp << " kind " << c.kind);
        RefPtr<DOCDocument> records = ReadRecords(file);
        ASSERT_TRUE(records && records->m_pSections.size() == 3);
        // Remembered before the break; the same text is expected after the break and after its
        // removal.
        const std::string faults = records->CheckConsistency_();
        const size_t headers = headerCPs(*records);
        // The modifiers are cloned because the edit below changes the records they belong to.
        // Shared objects would change along, and the comparison would then be between a value and
        // itself.
        SPRMList old;
        for (const Ref<SPRM>& each : records->m_pSections[c.copied]->m_pSPRMs)
            old.push_back(each->Clone());
        records->AddSectionBreak(c.cp, c.kind);
        EXPECT_EQ(records->GetUnmirroredEditReason(), "");
        EXPECT_EQ(records->CheckConsistency_(), faults);
        // The break put a page break character at the very cp that was asked for, so that cp can
        // be used again to remove it.
        EXPECT_EQ(records->GetCharacter(c.cp), u'\x0c');
        ASSERT_EQ(records->m_pSectionTable->m_pCPs, c.cps);
        // A section has six header and footer stories, so one more section needs six more
        // positions, even when its stories are empty.
        EXPECT_EQ(headerCPs(*records), headers + 6);
        RefPtr<Data> saved = DocHelper::WriteDOCDocumentToDOCData(*records, nullptr, nullptr, nullptr);
        ASSERT_TRUE(saved);
        RefPtr<DOCDocument> again = ReadRecords(*saved);
        ASSERT_TRUE(again && again->m_pSections.size() == 4);
        EXPECT_EQ(again->m_pSectionTable->m_pCPs, c.cps);
        // The section behind the mark. The holding section was split in two, and it is this later
        // half that carries the kind of the break.
        const uint32_t made = c.copied + 1;
        ASSERT_TRUE(again->m_pSections[made]);
        // Starts at a value no case expects, so a kind that was not found cannot be taken for kind
        // 0.
        uint32_t kind = 99;
        EXPECT_TRUE(DocHelper::GetSPRMValue(again->m_pSections[made]->m_pSPRMs, 0x3009, &kind));
        EXPECT_EQ(kind, static_cast<uint32_t>(c.kind <= 4 ? c.kind : 0));
        // Every other modifier as the holding section had it.
        for (const Ref<SPRM>& each : old) {
            // The kind is the one property that must differ from the old section's, and it has
            // just been checked.
            if (each->m_usOpCode == 0x3009)
                continue;
            // Both start at 0, so a modifier whose operand GetSPRMValue does not give for the old
            // list compares as 0 with whatever the new one gives.
            uint32_t was = 0, now = 0;
            DocHelper::GetSPRMValue(old, each->m_usOpCode, &was);
            EXPECT_TRUE(DocHelper::GetSPRMValue(again->m_pSections[made]->m_pSPRMs, each->m_usOpCode, &now))
                << std::hex << each->m_usOpCode;
            EXPECT_EQ(now, was) << std::hex << each->m_usOpCode;
        }
        // Removing the mark joins the two again; the text and section ends
        // are as read, and the joined one has the later section's kind.
        again->DeleteSectionBreak(c.cp);
        // The removal runs on the reread document, which shows that a section made here and saved
        // is as good a starting point as one the file had.
        EXPECT_EQ(again->GetUnmirroredEditReason(), "");
        // The borders are those of the file as it was: the mark has gone, and the borders behind
        // it moved back by one.
        EXPECT_EQ(again->m_pSectionTable->m_pCPs, (std::vector<uint32_t> { 0, 66, 415, 1479 }));
        EXPECT_EQ(again->CheckConsistency_(), faults);
        EXPECT_EQ(headerCPs(*again), headers);
        kind = 99;
        EXPECT_TRUE(DocHelper::GetSPRMValue(again->m_pSections[c.copied]->m_pSPRMs, 0x3009, &kind));
        // The joined section has the kind given to the break, not the one the holding section had
        // in the file, because the later half's properties win.
        EXPECT_EQ(kind, static_cast<uint32_t>(c.kind <= 4 ? c.kind : 0));
    }
    // A removal where no section ends, and a break past the main story,
    // change nothing and refuse the save.
    for (uint32_t cp : { 100u, 5000u }) {
        // At cp 100 there is ordinary text inside section 1, so there is no break to remove. Cp
        // 5000 lies behind the text, which ends at 1479.
        RefPtr<DOCDocument> records = ReadRecords(file);
        ASSERT_TRUE(records);
        if (cp == 100)
            records->DeleteSectionBreak(cp);
        else
            records->AddSectionBreak(cp, 2);
        EXPECT_NE(records->GetUnmirroredEditReason().find("section break"), std::string::npos);
        EXPECT_EQ(records->m_pSectionTable->m_pCPs, (std::vector<uint32_t> { 0, 66, 415, 1479 }));
    }
}

// Seeded character and paragraph edits through the model of every corpus
// DOC whose records are sound when read: the records stay sound after each,
// and the save reads back with the same text and sound records.
TEST(DOCFormatEditsCorpus, SeededFormattingKeepsTheRecordsSoundAndSaves)
{
    uint32_t files = 0;
    uint32_t saved = 0;
    for (const test::ManifestRow& row : test::ManifestRows()) {
        // Other formats are not read by this code, and encrypted files would need a password this
        // test does not have.
        if (row.format != "doc" || row.encrypted)
            continue;
        auto bytes = test::ReadFileBytes(test::CorpusDir() + "/" + row.path);
        if (!bytes)
            continue;
        SCOPED_TRACE(row.path);
        RefPtr<DOCDocument> records = ReadRecords(Data::Create(std::move(*bytes)));
        // Only files without faults are used, so that each step can ask for an empty report
        // instead of comparing with the faults the file came with.
        if (!records || !records->CheckConsistency_().empty())
            continue;
        // The model is built on these same records, so edits made through the model can be checked
        // on them directly. Files the model cannot be built from are passed over and not counted.
        RefPtr<Document1> model = DOCReaderWriter::DocumentFromDOCDocument(*records);
        if (!model)
            continue;
        ++files;
        // The seed comes from the length of the path and nothing else, so a file gets the same
        // edits on each run and a failure can be repeated.
        std::mt19937 random(static_cast<uint32_t>(row.path.size() * 104729));
        for (int step = 0; step < 12; ++step) {
            const uint32_t length = model->GetGlyphLength();
            // With one glyph the remainder below would be taken by zero.
            if (length < 2)
                break;
            // The start leaves at least one glyph behind it, and the end is one to forty further
            // on but no further than the last glyph. With 100 glyphs and a start of 90 an end of
            // 120 is held to 99.
            const uint32_t at = static_cast<uint32_t>(random() % (length - 1));
            const uint32_t end = std::min<uint32_t>(length - 1, at + 1 + static_cast<uint32_t>(random() % 40));
            // Character and paragraph edits are mixed on one document, so that cuts made by the
            // one kind are met by the other.
            if (random() % 2) {
                Ref<CharacterStyle> style = CharacterStyle::Create();
                style->SetBold_(random() % 2);
                style->SetFontSize_(8 + random() % 20, 1);
                // The shift of 0, 8 or 16 bits gives red, green or blue, and the low byte makes it
                // opaque. Shifts bind tighter than the bitwise or, so the alpha is added last.
                style->SetTextColor_(0xFF000000u >> (8 * (random() % 3)) | 0xFF);
                // About one edit in four also writes the properties the style does not give, the
                // second way through the same call.
                model->SetTextStyle(at, end, *style, random() % 4 == 0);
            } else if (RefPtr<ParagraphStyleBase> paragraph = model->CreateParagraphStyle()) {
                paragraph->SetAlignment_(static_cast<int32_t>(random() % 4));
                // Margins of 0 to 0.75 inch. The zero is among them on purpose, since it removes
                // the modifier instead of writing it.
                paragraph->GetMarginInfoForWriting()->SetLeftMargin_(0.25 * (random() % 4));
                model->SetParagraphStyle(at, end, *paragraph);
            }
            // Checked after each step and not only at the end, so that the message names the first
            // edit that brought a fault.
            ASSERT_EQ(records->CheckConsistency_(), "") << "after step " << step;
        }
        // An edit may have been one the records cannot hold. The file then has nothing to save,
        // but its steps have still been checked.
        if (!records->GetUnmirroredEditReason().empty())
            continue;
        RefPtr<Data> out = DocHelper::WriteDOCDocumentToDOCData(*records, nullptr, nullptr, nullptr);
        if (!out)
            continue;
        RefPtr<DOCDocument> again = ReadRecords(*out);
        ASSERT_TRUE(again);
        EXPECT_EQ(again->CheckConsistency_(), "");
        // Formatting may not change the text; here its full length is compared, all stories
        // included.
        EXPECT_EQ(again->m_cpFullTextLength, records->m_cpFullTextLength);
        ++saved;
    }
    // No file used at all is taken to mean that the corpus is missing, which is a skip and not a
    // failure.
    if (!files)
        GTEST_SKIP() << "the corpus is absent";
    // Many ways through the loop end early. This keeps the test from passing when no file at all
    // came through the save.
    EXPECT_GT(saved, 0u) << "of " << files;
}

// ---- Lists ----

PlfLst* Lists(DOCDocument& document)
{
    // Null both when the document has too few structures and when the slot is empty or of another
    // type. Callers that expect a file without lists use the null as "none"; the others assert
    // first.
    return FIB::kPlfLst < document.m_pStructures.size()
        ? dynamic_cast<PlfLst*>(document.m_pStructures[FIB::kPlfLst].get())
        : nullptr;
}

PlfLfo* Overrides(DOCDocument& document)
{
    // Works like Lists, for the table of overrides that paragraphs refer to.
    return FIB::kPlfLfo < document.m_pStructures.size()
        ? dynamic_cast<PlfLfo*>(document.m_pStructures[FIB::kPlfLfo].get())
        : nullptr;
}

Ref<DocumentListLevelGroup> OneLevelGroup(
    int32_t type, const char16_t* text, double indentAt = 0.5, double alignedAt = -0.25, uint32_t restart = 0)
{
    // Only the first of the levels is given, which leaves it to CreateList to fill the others. The
    // start is 3 and not 1, so that a start value that was never carried over shows.
    Ref<DocumentListLevelGroup> group = DocumentListLevelGroup::Create(false, false);
    Ref<DocumentListLevelStyle> level = DocumentListLevelStyle::Create();
    level->SetListType(type);
    level->SetFormat(String::Create(text));
    level->SetIndentAt(indentAt);
    level->SetAlignedAt(alignedAt);
    level->SetStartAt(3);
    // Zero means that the caller wants the level's own default, so the setter is not called at
    // all.
    if (restart)
        level->SetLevelRestart(restart);
    group->SetListLevelStyleAt(0, level);
    return group;
}

uint16_t IlfoOf(const DocumentListLevelGroup& group)
{
    // CreateList ties the group to its list in the records, and this reads the index from that
    // tie. Indexes count from 1, so 0 can stand for a group without one.
    auto* link = dynamic_cast<LowLevelDOCDocumentList*>(group.GetLowLevelDocumentList());
    return link ? link->m_Ilfo : 0;
}

// A new list adds one LSTF of nine levels, one LFO with its LFOData, one
// list-style entry; its id is one more than any in use.
TEST(DOCListEdits, CreateListAddsOneListWithAnUnusedId)
{
    // Creates a bullet list and a numbered one in a document without lists, then a third after the
    // ids were changed by hand, and checks the tables that have to agree: lists, overrides,
    // override data and list styles.
    RefPtr<DOCDocument> document = Fixture();
    ASSERT_TRUE(document);
    Ref<DocumentListLevelGroup> first = OneLevelGroup(2, u"\u2022");
    Ref<DocumentListLevelGroup> second = OneLevelGroup(15, u"%1.");
    ASSERT_TRUE(document->CreateList(*first));
    ASSERT_TRUE(document->CreateList(*second));
    PlfLst* lists = Lists(*document);
    PlfLfo* overrides = Overrides(*document);
    ASSERT_TRUE(lists && overrides);
    // The pointers taken above are used until the end of the test, also after a third list was
    // added, so the tables have to be changed in place and not replaced.
    ASSERT_EQ(lists->rgLstf.size(), 2u);
    ASSERT_EQ(overrides->rgLfo.size(), 2u);
    EXPECT_EQ(overrides->rgLfoData.size(), 2u);
    EXPECT_EQ(overrides->rgLfoData[0].cp, 0xFFFFFFFFu);
    // Ids start at 1 in a document without lists and count up. The override index is a separate
    // number that happens to be the same here; the third list below is where the two part.
    EXPECT_EQ(lists->rgLstf[0].lsid, 1u);
    EXPECT_EQ(lists->rgLstf[1].lsid, 2u);
    EXPECT_EQ(lists->rgLstf[1].levels.size(), 9u);
    EXPECT_FALSE(lists->rgLstf[1].fSimpleList());
    EXPECT_EQ(IlfoOf(*first), 1u);
    EXPECT_EQ(IlfoOf(*second), 2u);
    EXPECT_FALSE(document->GetListIsNumbered(1));
    // The index is the one paragraphs carry, counted from 1, so 0 and 3 lie just outside the two
    // overrides and are answered with false.
    EXPECT_TRUE(document->GetListIsNumbered(2));
    // An index no LFO has.
    EXPECT_FALSE(document->GetListIsNumbered(0));
    EXPECT_FALSE(document->GetListIsNumbered(3));
    // An LFO naming a list no LSTF holds.
    const uint32_t lsid = overrides->rgLfo[1].lsid;
    // Breaks the link between override and list for one question and then restores it. Left
    // broken, it would spoil the save and the comparison at the end.
    overrides->rgLfo[1].lsid = 0x7FFF1234;
    EXPECT_FALSE(document->GetListIsNumbered(2));
    overrides->rgLfo[1].lsid = lsid;
    auto* records = dynamic_cast<DofrhList*>(document->m_pStructures[FIB::kRgdofr].get());
    ASSERT_TRUE(records && records->m_pDofrhs.size() == 1);
    ASSERT_EQ(records->m_pDofrhs[0].lists.rglstsf.size(), 2u);
    // The second entry refers to the second list by its position in the table, counted from 0.
    EXPECT_EQ(records->m_pDofrhs[0].lists.rglstsf[1].ilst, 1u);
    // Ids taken by the file's lists.
    overrides->rgLfo[0].lsid = 7;
    // Lists and overrides are renumbered alike, so the links stay whole. With ids 7 and 3 the next
    // one must be 8: counting the lists would give 3, which is taken, and adding one to the last
    // id would give 4.
    overrides->rgLfo[1].lsid = 3;
    lists->rgLstf[0].lsid = 7;
    lists->rgLstf[1].lsid = 3;
    Ref<DocumentListLevelGroup> third = OneLevelGroup(15, u"%1.");
    ASSERT_TRUE(document->CreateList(*third));
    EXPECT_EQ(lists->rgLstf.back().lsid, 8u);
    // The index of the new override is 3, its place in the table, although the id of its list is
    // 8.
    EXPECT_EQ(IlfoOf(*third), 3u);
    EXPECT_EQ(document->GetUnmirroredEditReason(), "");
    // The tables save and read back as made.
    RefPtr<Data> saved = DocHelper::WriteDOCDocumentToDOCData(*document, nullptr, nullptr, nullptr);
    ASSERT_TRUE(saved);
    RefPtr<DOCDocument> again = ReadRecords(*saved);
    ASSERT_TRUE(again && Lists(*again) && Overrides(*again));
    // Compares the list tables as wholes, reread against the one in memory, so every field that
    // Match looks at has to survive the round trip.
    EXPECT_TRUE(Lists(*again)->Match(*lists));
    EXPECT_EQ(Overrides(*again)->rgLfo.size(), 3u);
}

TEST(DOCListEdits, LevelsTakeTheirFormatIndentsAndRestart)
{
    // The places are the expected positions of the number placeholders in the level's text, and
    // the string is that text as the records have it.
    struct Case {
        const char* name;
        int32_t type;
        const char16_t* text;
        uint32_t restart;
        uint8_t nfc;
        std::vector<uint8_t> places;
        std::u16string xst;
    };
    // Placeholders become characters whose value is the level counted from 0, while their places
    // count from 1. "(%1.%2)" gives '(', 0, '.', 1, ')' with places 2 and 4. Strings with a 0 in
    // them are built from a character list, as a literal would end at the 0. A percent sign is
    // kept as text when no usable level number follows it.
    const Case cases[] = {
        { "a bullet has no number places", 2, u"\u2022", 0, 23, {}, u"\u2022" },
        { "decimal", 15, u"%1.", 0, 0, { 1 }, std::u16string { 0, u'.' } },
        { "two levels in brackets", 48, u"(%1.%2)", 0, 4, { 2, 4 }, std::u16string { u'(', 0, u'.', 1, u')' } },
        { "an empty text", 62, u"", 0, 1, {}, u"" },
        { "a percent sign before 0 and at the end stays", 15, u"%0%", 0, 0, {}, u"%0%" },
        { "restart after level 2", 49, u"%2)", 2, 2, { 1 }, std::u16string { 1, u')' } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<DOCDocument> document = Fixture();
        ASSERT_TRUE(document);
        Ref<DocumentListLevelGroup> group = OneLevelGroup(c.type, c.text, 0.5, -0.25, c.restart);
        ASSERT_TRUE(document->CreateList(*group));
        // The list just made is the last one, and its first level is the one the group described.
        const LVL& level = Lists(*document)->rgLstf.back().levels[0];
        EXPECT_EQ(level.lvlf.nfc, c.nfc);
        EXPECT_EQ(level.lvlf.iStartAt, 3);
        EXPECT_EQ(level.xst, c.xst);
        // The records have nine places per level, of which the unused ones are 0. The short
        // expected list is filled up to nine, so a leftover value in an unused place fails as
        // well.
        std::vector<uint8_t> places(std::begin(level.lvlf.rgbxchNums), std::end(level.lvlf.rgbxchNums));
        std::vector<uint8_t> expected = c.places;
        expected.resize(9, 0);
        EXPECT_EQ(places, expected);
        // The restart level needs a flag to be valid, and it is stored one less than the model
        // gives it: restarting after level 2 is stored as 1. Without a restart both are 0.
        EXPECT_EQ((level.lvlf.m_ucFlags & 0x08) != 0, c.restart != 0);
        EXPECT_EQ(level.lvlf.ilvlRestartLim, c.restart ? c.restart - 1 : 0);
        EXPECT_TRUE(level.lvlf.fIndentSav());
        EXPECT_EQ(level.lvlf.dxaIndentSav, 360);
        uint32_t value = 0;
        // The indents are in the level's paragraph modifiers in twips, 0.5 inch giving 720.
        EXPECT_TRUE(DocHelper::GetSPRMValue(level.grpprlPapx, 0x845E, &value));
        EXPECT_EQ(value, 720u);
        EXPECT_TRUE(DocHelper::GetSPRMValue(level.grpprlPapx, 0x8460, &value));
        // The operand comes back as an unsigned number, 0xFE98 in its low half, so it is narrowed
        // to a signed 16-bit one before it is compared with -360, a quarter inch to the left.
        EXPECT_EQ(static_cast<int16_t>(value), -360);
        EXPECT_TRUE(DocHelper::GetSPRMValue(level.grpprlChpx, 0x6887, &value));
        // Levels the group lacks repeat its last one.
        EXPECT_EQ(Lists(*document)->rgLstf.back().levels[8].xst, c.xst);
    }
}

// A list's number look with no highlight gains no shading.
TEST(DOCListEdits, ANumberWithoutHighlightGetsNoShading)
{
    RefPtr<DOCDocument> document = Fixture();
    ASSERT_TRUE(document);
    Ref<DocumentListLevelGroup> group = OneLevelGroup(15, u"%1.");
    Ref<CharacterStyle> look = CharacterStyle::Create();
    // White with alpha 0 means no highlight. Taken for a colour it would put white shading behind
    // the number, which shows on a coloured page.
    look->SetHighlightColor_(0xFFFFFF00);
    look->SetBold_(true);
    group->GetListLevelStyleAt(0)->SetBulletOrNumberCharacterStyle(look);
    ASSERT_TRUE(document->CreateList(*group));
    const LVL& level = Lists(*document)->rgLstf.back().levels[0];
    uint32_t value = 0;
    // The bold proves that the look was written at all. Without it the two absences below would
    // also pass if the whole character style had been left out.
    EXPECT_TRUE(DocHelper::GetSPRMValue(level.grpprlChpx, 0x0835, &value));
    EXPECT_FALSE(DocHelper::GetSPRMValue(level.grpprlChpx, 0xCA71, &value));
    EXPECT_FALSE(DocHelper::GetSPRMValue(level.grpprlChpx, 0x2A0C, &value));
}

// List tables kept only as their bytes take no new list: the save refuses.
TEST(DOCListEdits, ListTablesThatDidNotReadRefuseANewList)
{
    RefPtr<DOCDocument> document = Fixture();
    ASSERT_TRUE(document);
    // Brings about the state of a file whose list table could not be understood: no parsed
    // structure, but a block of kept bytes. A list added to a new table would replace those bytes
    // and lose the file's own lists.
    document->m_pStructures[FIB::kPlfLst] = nullptr;
    document->m_pRawBlocks[FIB::kPlfLst] = GenericUnknown::init();
    Ref<DocumentListLevelGroup> group = OneLevelGroup(15, u"%1.");
    EXPECT_FALSE(document->CreateList(*group));
    // The group must not keep a tie to a list that was never made, or later paragraph edits would
    // refer to an index that does not exist.
    EXPECT_EQ(group->GetLowLevelDocumentList(), nullptr);
    EXPECT_NE(document->GetUnmirroredEditReason().find("list"), std::string::npos);
}

// Through the model on a file: two paragraphs join one new list, keeping
// their style; a level moves them; no list takes them out, style kept.
TEST(DOCFormatEditsCorpus, ListsThroughTheModelSaveAndReadBack)
{
    auto bytes = test::ReadFileBytes(test::CorpusDir() + "/poi/document/test2.doc");
    if (!bytes)
        GTEST_SKIP() << "the corpus is absent";
    RefPtr<Document1> model
        = DOCReaderWriter::DocumentFromDOCData(Data::Create(std::move(*bytes)).get(), nullptr, nullptr);
    ASSERT_TRUE(model);
    DOCDocument* records = DOCReaderWriter::GetDOCDocument(model.get());
    ASSERT_TRUE(records);
    const std::string faults = records->CheckConsistency_();
    DocumentContent* content = model->GetDocumentContent();
    Paragraph1* first = content->GetParagraphAtOffsetEx(0, false, 1);
    ASSERT_TRUE(first);
    Paragraph1* second = first->GetParent()->GetNextParagraph(first);
    ASSERT_TRUE(second);
    const uint32_t cp1 = first->GetDOCOffset();
    const uint32_t cp2 = second->GetDOCOffset();
    PX* run = records->GetPXAtOffset(*records->m_pPAPXFKPs_, cp1, nullptr, nullptr);
    ASSERT_TRUE(run);
    // The cast holds because the run comes from the table of paragraph runs. The style index is
    // kept to show that joining and leaving a list does not change it.
    const uint16_t istd = static_cast<PAPX*>(run)->m_usISTD;
    // A file without lists has no such table before the edit, which counts as zero lists.
    const size_t listsBefore = Lists(*records) ? Lists(*records)->rgLstf.size() : 0;
    // One past the start of the second paragraph, so that the range touches it and both paragraphs
    // take part in the list.
    const uint32_t end = second->GetGlyphOffset() + 1;
    ASSERT_TRUE(model->SetParagraphsListStyle(0, end, 1));
    EXPECT_EQ(records->GetUnmirroredEditReason(), "");
    EXPECT_EQ(records->CheckConsistency_(), faults);
    ASSERT_TRUE(Lists(*records));
    EXPECT_EQ(Lists(*records)->rgLstf.size(), listsBefore + 1);
    const auto ilfo = OperandAt(*records, true, cp1, 0x460B);
    ASSERT_TRUE(ilfo);
    // The new override is the last in its table, and as indexes count from 1 its index equals the
    // number of entries.
    EXPECT_EQ(*ilfo, Overrides(*records)->rgLfo.size());
    // Both paragraphs have the same index: one list of two items, not two lists of one.
    EXPECT_EQ(OperandAt(*records, true, cp2, 0x460B), ilfo);
    // The run is looked up again, since the edit may have cut or replaced runs and the old pointer
    // need not be valid any longer.
    run = records->GetPXAtOffset(*records->m_pPAPXFKPs_, cp1, nullptr, nullptr);
    EXPECT_EQ(static_cast<PAPX*>(run)->m_usISTD, istd);
    ASSERT_TRUE(model->IndentParagraphs(0, 1, 0.5));
    // Half an inch in a list is one level deeper, counted from 0. The paragraph's own left indent
    // is gone, so that the indent of the level can show.
    EXPECT_EQ(OperandAt(*records, true, cp1, 0x260A), 1u);
    EXPECT_EQ(OperandAt(*records, true, cp1, 0x845E), std::nullopt);
    std::string reason;
    RefPtr<Data> saved = DOCReaderWriter::DocumentToDOCData(model.get(), nullptr, nullptr, &reason);
    ASSERT_TRUE(saved) << reason;
    RefPtr<Document1> reread = DOCReaderWriter::DocumentFromDOCData(saved.get(), nullptr, nullptr);
    ASSERT_TRUE(reread);
    Paragraph1* shown = reread->GetDocumentContent()->GetParagraphAtOffsetEx(0, false, 1);
    ASSERT_TRUE(shown && shown->GetParagraphStyle());
    // Read from the save, the paragraph is a list item with the kind and the level it was given.
    EXPECT_TRUE(shown->GetParagraphStyle()->IsList());
    EXPECT_EQ(shown->GetParagraphStyle()->GetListStyle(), 1);
    EXPECT_EQ(shown->GetParagraphStyle()->GetListIndentLevel(), 1u);
    // Done after the save and on the first model, so the file above has the list and only the
    // records in memory lose it. The same end still reaches both paragraphs, as list formatting
    // does not move any text.
    ASSERT_TRUE(model->SetParagraphsListStyle(0, end, 0));
    EXPECT_EQ(OperandAt(*records, true, cp1, 0x460B), std::nullopt);
    EXPECT_EQ(OperandAt(*records, true, cp2, 0x460B), std::nullopt);
    run = records->GetPXAtOffset(*records->m_pPAPXFKPs_, cp1, nullptr, nullptr);
    EXPECT_EQ(static_cast<PAPX*>(run)->m_usISTD, istd);
    EXPECT_EQ(records->GetUnmirroredEditReason(), "");
}

// A paragraph style the sheet lacks joins it as the model made it, on
// Normal: a heading in its own built-in slot, another name after the last
// slot, each once; read back, the paragraphs show them by name and keep
// their runs' look. A sheet whose
// slots have a fixed part of another size takes none: the save refuses.
TEST(DOCFormatEditsCorpus, NewParagraphStylesJoinTheSheet)
{
    auto bytes = test::ReadFileBytes(test::CorpusDir() + "/poi/document/test2.doc");
    if (!bytes)
        GTEST_SKIP() << "the corpus is absent";
    Ref<Data> original = Data::Create(std::move(*bytes));
    RefPtr<Document1> model = DOCReaderWriter::DocumentFromDOCData(original.get(), nullptr, nullptr);
    ASSERT_TRUE(model);
    DOCDocument* records = DOCReaderWriter::GetDOCDocument(model.get());
    ASSERT_TRUE(records);
    const std::string faults = records->CheckConsistency_();
    // The number of slots before any edit is the measure for the rest of the test: a heading must
    // not change it, and another new style adds one.
    const size_t slots = records->m_pSTDs.size();
    ASSERT_GT(slots, 1u);
    // The heading is to go into slot 1, so the test makes sense only while that slot is empty; the
    // message names the condition for anyone who replaces the file.
    ASSERT_FALSE(records->m_pSTDs[1]) << "test2.doc's heading 1 slot is free";
    DocumentContent* content = model->GetDocumentContent();
    Paragraph1* first = content->GetParagraphAtOffsetEx(0, false, 1);
    ASSERT_TRUE(first);
    Paragraph1* second = first->GetParent()->GetNextParagraph(first);
    Paragraph1* third = second ? second->GetParent()->GetNextParagraph(second) : nullptr;
    ASSERT_TRUE(second && third);
    // Kept as cps because the edits change formatting only and the text stays where it is. The
    // third paragraph is the one that must not change.
    const uint32_t cps[] = { first->GetDOCOffset(), second->GetDOCOffset(), third->GetDOCOffset() };
    // Fetches the run anew for each question and answers 0xFFFF without one, a value none of the
    // expected indexes has.
    auto istdAt = [&](uint32_t cp) {
        PX* run = records->GetPXAtOffset(*records->m_pPAPXFKPs_, cp, nullptr, nullptr);
        return run ? static_cast<PAPX*>(run)->m_usISTD : uint16_t { 0xFFFF };
    };
    const uint16_t thirdIstd = istdAt(cps[2]);
    NamedStyle* heading = model->AddNamedStyle(*String::Create(u"Heading 1"), NamedStyle::kParagraph);
    NamedStyle* quote = model->AddNamedStyle(*String::Create(u"Quote Block"), NamedStyle::kParagraph);
    ASSERT_TRUE(heading && quote);
    const uint32_t at1 = first->GetGlyphOffset();
    const uint32_t at2 = second->GetGlyphOffset();
    // An empty range at a paragraph's start styles that paragraph, so the length of the text does
    // not matter.
    ASSERT_TRUE(model->SetNamedStyle(at1, at1, *heading));
    ASSERT_TRUE(model->SetNamedStyle(at2, at2, *quote));
    // The same style again takes no second slot.
    ASSERT_TRUE(model->SetNamedStyle(at1, at1, *heading));
    // The three calls above must have left no refusal and no fault beyond those the file had.
    EXPECT_EQ(records->GetUnmirroredEditReason(), "");
    EXPECT_EQ(records->CheckConsistency_(), faults);
    // Two styles but one new slot: the heading took its free one, the quote went to the end, and
    // the repeated heading reused its own. The count in the sheet's header has to follow, since a
    // reader goes by it.
    ASSERT_EQ(records->m_pSTDs.size(), slots + 1);
    EXPECT_EQ(records->m_pSTSHI->cstd, slots + 1);
    const DOC_STD* headingSlot = records->m_pSTDs[1].get();
    const DOC_STD* quoteSlot = records->m_pSTDs[slots].get();
    ASSERT_TRUE(headingSlot && quoteSlot);
    EXPECT_EQ(headingSlot->m_psName, u"Heading 1");
    // A built-in style is known by its number and not just by its name, so that other readers take
    // it for the heading. It is based on slot 0.
    EXPECT_EQ(headingSlot->GetSti(), 1);
    EXPECT_EQ(headingSlot->stdfBase.stk, 1);
    EXPECT_EQ(headingSlot->stdfBase.istdBase, 0);
    EXPECT_EQ(quoteSlot->m_psName, u"Quote Block");
    EXPECT_EQ(quoteSlot->GetSti(), DOC_STD::kUserStyle);
    ASSERT_TRUE(quoteSlot->m_pParagraphUPX);
    // A paragraph style states its own index within its properties; it must be the slot it was put
    // into, or the two would contradict each other.
    EXPECT_EQ(quoteSlot->m_pParagraphUPX->m_usParaISTD, slots);
    // The paragraphs refer to the slots by index, the first to 1 and the second to the old number
    // of slots.
    EXPECT_EQ(istdAt(cps[0]), 1u);
    EXPECT_EQ(istdAt(cps[1]), slots);
    EXPECT_EQ(istdAt(cps[2]), thirdIstd);
    std::string reason;
    RefPtr<Data> saved = DOCReaderWriter::DocumentToDOCData(model.get(), nullptr, nullptr, &reason);
    ASSERT_TRUE(saved) << reason;
    RefPtr<DOCDocument> again = ReadRecords(*saved);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->CheckConsistency_(), faults);
    ASSERT_EQ(again->m_pSTDs.size(), slots + 1);
    ASSERT_TRUE(again->m_pSTDs[1] && again->m_pSTDs[slots]);
    EXPECT_EQ(again->m_pSTDs[1]->m_psName, u"Heading 1");
    EXPECT_EQ(again->m_pSTDs[slots]->m_psName, u"Quote Block");
    RefPtr<Document1> reread = DOCReaderWriter::DocumentFromDOCData(saved.get(), nullptr, nullptr);
    ASSERT_TRUE(reread);
    // Goes from the paragraph to its style and from there to the named style, answering with an
    // empty name when a step is missing, so that a failure shows as a wrong name and not as a
    // crash.
    auto styleName = [&](uint32_t cp) -> std::u16string {
        Paragraph1* shown = reread->GetDocumentContent()->GetParagraphAtOffsetEx(cp, false, 1);
        NamedStyle* named
            = shown && shown->GetParagraphStyle() ? shown->GetParagraphStyle()->GetParentNamedStyle() : nullptr;
        return named ? std::u16string(named->GetName()->View()) : u"";
    };
    EXPECT_EQ(styleName(at1), u"Heading 1");
    EXPECT_EQ(styleName(at2), u"Quote Block");
    Paragraph1* shown = reread->GetDocumentContent()->GetParagraphAtOffsetEx(at1, false, 1);
    ASSERT_TRUE(shown);
    // The heading was applied to the paragraph, and its text still has the size of 12 in the
    // reread model.
    auto* run = dynamic_cast<TextRun*>(shown->GetObjectEx(0));
    ASSERT_TRUE(run && run->GetCharacterStyle());
    double size = 0;
    EXPECT_TRUE(run->GetCharacterStyle()->GetFontSize(&size, false));
    EXPECT_EQ(size, 12);

    // Slots of a 12-byte fixed part: nothing added, the save refuses.
    RefPtr<Document1> other = DOCReaderWriter::DocumentFromDOCData(original.get(), nullptr, nullptr);
    // A second model from the same bytes, because the first already has the styles and would have
    // nothing to add.
    ASSERT_TRUE(other);
    DOCDocument* otherRecords = DOCReaderWriter::GetDOCDocument(other.get());
    ASSERT_TRUE(otherRecords);
    // Changed by hand to a size the new slot would not fit. Slots of two sizes in one sheet could
    // not be read back, so nothing is added.
    otherRecords->m_pSTSHI->cbSTDBaseInFile = 12;
    NamedStyle* late = other->AddNamedStyle(*String::Create(u"Quote Block"), NamedStyle::kParagraph);
    ASSERT_TRUE(late);
    // The result is not looked at, as the model may take the style although the records do not.
    // What counts is that no slot was added and that the reason was noted.
    other->SetNamedStyle(0, 0, *late);
    EXPECT_EQ(otherRecords->m_pSTDs.size(), slots);
    EXPECT_NE(otherRecords->GetUnmirroredEditReason().find("style sheet does not hold"), std::string::npos);
    // A save now would lose the style without a word, so it gives no data at all.
    EXPECT_FALSE(DOCReaderWriter::DocumentToDOCData(other.get(), nullptr, nullptr, &reason));

    // Kept bytes that do not walk to their count of slots (cut short here)
    // take no slot and stay as they were.
    RefPtr<Document1> cut = DOCReaderWriter::DocumentFromDOCData(original.get(), nullptr, nullptr);
    ASSERT_TRUE(cut);
    DOCDocument* cutRecords = DOCReaderWriter::GetDOCDocument(cut.get());
    ASSERT_TRUE(cutRecords && FIB::kStshf < cutRecords->m_pRawBlocks.size());
    GenericUnknown* sheet = cutRecords->m_pRawBlocks[FIB::kStshf].get();
    ASSERT_TRUE(sheet && sheet->m_pData.size() > 8);
    // Takes six bytes off the end, so the last slots no longer lie within the data. The length
    // kept beside the bytes is changed too, which leaves the missing slots as the only thing
    // wrong.
    sheet->m_pData.resize(sheet->m_pData.size() - 6);
    sheet->m_ulDataLength = static_cast<uint32_t>(sheet->m_pData.size());
    // Copied after the cut, so the comparison below shows whether the refused edit wrote to the
    // sheet.
    const std::vector<uint8_t> kept = sheet->m_pData;
    NamedStyle* lost = cut->AddNamedStyle(*String::Create(u"Quote Block"), NamedStyle::kParagraph);
    ASSERT_TRUE(lost);
    cut->SetNamedStyle(0, 0, *lost);
    EXPECT_EQ(cutRecords->m_pSTDs.size(), slots);
    EXPECT_EQ(sheet->m_pData, kept);
    EXPECT_NE(cutRecords->GetUnmirroredEditReason().find("style sheet does not hold"), std::string::npos);
}

// A new file's style sheet has its bullet list style at istd 30: its list
// paragraphs take it.
TEST(DOCListEdits, ANewFilesListParagraphsTakeItsListStyle)
{
    // Starts from a new document instead of a read one, whose sheet comes from this code and so
    // has the list style at a known place.
    Ref<Document1> model = DOCReaderWriter::NewDocumentForDOC();
    DOCDocument* records = DOCReaderWriter::GetDOCDocument(model.get());
    ASSERT_TRUE(records);
    // An empty range at 0 reaches the one paragraph there is. The kind is 2, a numbered list, and
    // it becomes the document's first override.
    ASSERT_TRUE(model->SetParagraphsListStyle(0, 0, 2));
    EXPECT_EQ(records->GetUnmirroredEditReason(), "");
    EXPECT_EQ(OperandAt(*records, true, 0, 0x460B), 1u);
    EXPECT_TRUE(records->GetListIsNumbered(1));
    PX* run = records->GetPXAtOffset(*records->m_pPAPXFKPs_, 0, nullptr, nullptr);
    ASSERT_TRUE(run);
    EXPECT_EQ(static_cast<PAPX*>(run)->m_usISTD, 30u);
}

// ---- Table rows ----

// One table of two rows of three cells (row ends at 6 and 11), then a
// paragraph: the marks' properties set as a reader finds them.
RefPtr<DOCDocument> TableFixture()
{
    // The literal is split after each \x07 because the a to f of the next cell would be read as
    // further hex digits. The cps: a, b and c with their marks take 0 to 5 and the first row end
    // is 6; d with its mark and two empty cells take 7 to 10 and the second row end is 11; "after"
    // begins at 12.
    RefPtr<DOCDocument> document = ReadRecords(CompoundFileOf(BuildFixture(u"a\x07"
                                                                           u"b\x07"
                                                                           u"c\x07\x07"
                                                                           u"d\x07\x07\x07\x07"
                                                                           u"after\r",
        true)));
    if (!document)
        return nullptr;
    // Gives cps 0 to 11 the two properties that make them part of a table at depth 1. The text
    // behind them gets neither, which lets the tests see whether an edit reaches too far.
    for (uint32_t cp = 0; cp < 12; ++cp) {
        document->SetParagraphProperty(cp, 1, 0x2416, 1);
        document->SetParagraphProperty(cp, 1, 0x6649, 1);
    }
    // A row end has the same character as a cell's mark, so only this property tells them apart.
    // Without it the rows could not be found.
    document->SetParagraphProperty(6, 1, 0x2417, 1);
    document->SetParagraphProperty(11, 1, 0x2417, 1);
    return document;
}

std::optional<TDefTableOperand> RowDefinition(DOCDocument& document, uint32_t rowEnd)
{
    // The definition of a row, its cells and their edges, is kept on the run of the row end and
    // nowhere else, hence the lookup at that one cp.
    PX* run = document.GetPXAtOffset(*document.m_pPAPXFKPs_, rowEnd, nullptr, nullptr);
    std::vector<uint8_t> bytes;
    if (!run || !DocHelper::GetPropertyData(run, 0xD608, &bytes))
        return std::nullopt;
    // Decodes the raw operand. An empty result above means that the row has no definition; one
    // that was found but is short still gives an object here.
    TDefTableOperand definition;
    definition.Read(bytes.data(), static_cast<uint32_t>(bytes.size()));
    return definition;
}

// Whole rows go with their marks; rows the marks do not hold, or text
// between them that is not of the table, refuse with nothing changed.
TEST(DOCTableEdits, RowAndTableDeletionsTakeWholeRows)
{
    struct Case {
        const char* name;
        std::function<void(DOCDocument&)> edit;
        std::u16string text; // the main text after; empty: unchanged and refused
    };
    const std::u16string all = u"a\x07"
                               u"b\x07"
                               u"c\x07\x07"
                               u"d\x07\x07\x07\x07"
                               u"after\r";
    // A row is named by the table's start, its depth and its number; a table by its start, depth
    // and number of rows. The count has to match the marks, so asking for three rows of a table of
    // two is refused rather than cut to two.
    const Case cases[] = {
        { "the first row", [](DOCDocument& d) { d.DeleteTableRow(0, 1, 0); },
            u"d\x07\x07\x07\x07"
            u"after\r" },
        { "the last row", [](DOCDocument& d) { d.DeleteTableRow(0, 1, 1); },
            u"a\x07"
            u"b\x07"
            u"c\x07\x07"
            u"after\r" },
        { "the table", [](DOCDocument& d) { d.DeleteTable(0, 1, 2); }, u"after\r" },
        { "a row past the table", [](DOCDocument& d) { d.DeleteTableRow(0, 1, 2); }, u"" },
        { "more rows than the table has", [](DOCDocument& d) { d.DeleteTable(0, 1, 3); }, u"" },
        { "no rows", [](DOCDocument& d) { d.DeleteTable(0, 1, 0); }, u"" },
        { "a row whose paragraph is not of the table",
            [](DOCDocument& d) {
                // Takes cp 7, the letter d, out of the table while the marks around it stay. The
                // row then has a paragraph that is not of the table, and removing it whole would
                // take text that may not belong to it.
                d.DeleteParagraphProperty(7, 1, 0x2416);
                d.DeleteTableRow(0, 1, 1);
            },
            u"" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<DOCDocument> document = TableFixture();
        ASSERT_TRUE(document);
        c.edit(*document);
        std::u16string text;
        for (uint32_t cp = 0; cp < document->m_pFIB->ccpText; ++cp)
            text += document->GetCharacter(cp);
        // One comparison serves both outcomes: a refused edit has to leave the full text standing.
        EXPECT_EQ(text, c.text.empty() ? all : c.text);
        // The reason must be empty exactly when an edit was to succeed, so an edit that fails
        // silently and one that complains without need both fail here.
        EXPECT_EQ(document->GetUnmirroredEditReason().empty(), !c.text.empty()) << document->GetUnmirroredEditReason();
        EXPECT_EQ(document->CheckConsistency_(), "");
        if (c.text.empty())
            continue;
        // What is left of the table still reads as rows, and the text after
        // it keeps its own paragraph.
        uint32_t rowEnd = 0;
        uint32_t cells = 0;
        // "after" with its mark is six characters, so a longer text still has a row. Only the
        // deletion of the whole table leaves none, and the search for row 0 must then fail.
        const bool rowLeft = c.text.size() > 6;
        EXPECT_EQ(document->FindTableRowEnd(0, 1, 0, rowEnd, cells), rowLeft);
        // The second character from the end is the r of "after". It would be in a table if the
        // text had been joined to the deleted marks.
        EXPECT_EQ(OperandAt(*document, true, static_cast<uint32_t>(c.text.size() - 2), 0x2416), std::nullopt);
        RefPtr<Data> saved = DocHelper::WriteDOCDocumentToDOCData(*document, nullptr, nullptr, nullptr);
        ASSERT_TRUE(saved);
        RefPtr<DOCDocument> again = ReadRecords(*saved);
        ASSERT_TRUE(again);
        EXPECT_EQ(again->m_pFIB->ccpText, c.text.size());
    }
}

// A new row is its cells' marks and a row end of its own paragraphs, its
// cell edges the row beside it's when the cell counts agree.
TEST(DOCTableEdits, NewRowsTakeTheirMarksAndTheirNeighboursEdges)
{
    // The number of marks a new row needs is one per cell and one for the row end, and they go in
    // as a block at the given cp.
    struct Case {
        uint32_t row, cells;
        uint32_t at; // where its marks go; UINT32_MAX: refused, nothing changed
    };
    // Row 0 goes in at the start, row 1 behind the first row end at 6, and row 2 behind the last
    // one at 11, which adds a row at the end of the table. Row 3 would leave a gap. No cells and
    // 64 cells are both refused.
    const Case cases[]
        = { { 0, 3, 0 }, { 1, 3, 7 }, { 2, 2, 12 }, { 3, 3, UINT32_MAX }, { 1, 0, UINT32_MAX }, { 1, 64, UINT32_MAX } };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " of " << c.cells);
        RefPtr<DOCDocument> document = TableFixture();
        ASSERT_TRUE(document);
        // The rows get definitions of their own, row 0's to be copied.
        document->SetTableCellDisplayedWidth(0, 1, 0, 1, 1500);
        document->SetTableCellDisplayedWidth(0, 1, 1, 1, 1500);
        const uint32_t length = document->m_pFIB->ccpText;
        // Taken before the insertion, while the first row end is still at cp 6; a new row 0 would
        // move it.
        const std::optional<TDefTableOperand> row0 = RowDefinition(*document, 6);
        ASSERT_TRUE(row0);
        document->InsertTableRow(0, 1, c.row, c.cells);
        EXPECT_EQ(document->CheckConsistency_(), "");
        if (c.at == UINT32_MAX) {
            EXPECT_NE(document->GetUnmirroredEditReason(), "");
            EXPECT_EQ(document->m_pFIB->ccpText, length);
            continue;
        }
        EXPECT_EQ(document->GetUnmirroredEditReason(), "");
        ASSERT_EQ(document->m_pFIB->ccpText, length + c.cells + 1);
        uint32_t rowEnd = 0;
        uint32_t cells = 0;
        ASSERT_TRUE(document->FindTableRowEnd(0, 1, c.row, rowEnd, cells));
        // The walk finds the new row under the number that was asked for, its end behind its
        // cells: row 1 of three cells starts at 7 and ends at 10.
        EXPECT_EQ(std::make_pair(rowEnd, cells), std::make_pair(c.at + c.cells, c.cells));
        for (uint32_t k = 0; k <= c.cells; ++k) {
            EXPECT_EQ(document->GetCharacter(c.at + k), u'\x07');
            EXPECT_EQ(OperandAt(*document, true, c.at + k, 0x2416), 1u) << k;
            // Each mark is a paragraph of its own, so its run is one character long. A longer run
            // would share properties with a neighbour, and the row end's flag would spread to a
            // cell.
            EXPECT_EQ(RunBounds(*document, true, c.at + k).second - RunBounds(*document, true, c.at + k).first, 1u);
            EXPECT_EQ(
                OperandAt(*document, true, c.at + k, 0x2417), k == c.cells ? std::optional<uint32_t>(1) : std::nullopt);
        }
        const std::optional<TDefTableOperand> made = RowDefinition(*document, rowEnd);
        ASSERT_TRUE(made);
        // With three cells the edges are copied from the row beside it. A row of two cells has
        // three edges and so cannot equal the four of row 0.
        EXPECT_EQ(made->m_usColumns, c.cells);
        if (c.cells == 3)
            EXPECT_EQ(made->m_pXASs, row0->m_pXASs);
        else
            EXPECT_NE(made->m_pXASs, row0->m_pXASs);
        // The text after the table keeps its own paragraph.
        EXPECT_EQ(OperandAt(*document, true, document->m_pFIB->ccpText - 2, 0x2416), std::nullopt);
    }
}

// A cell inserted or deleted takes its mark and its place in the row end's
// definition: the edges after it move by its width, and the per-cell
// shadings and cell ranges move with the cells.
TEST(DOCTableEdits, CellsComeAndGoWithTheirMarksAndEdges)
{
    // The edges are those of the edited row; the shaded cell is always in row 0, also when the
    // edit is in row 1 and must leave it where it is.
    struct Case {
        const char* name;
        uint32_t row, cell;
        bool insert;
        std::u16string text; // the main text after; empty: unchanged and refused
        std::vector<int16_t> edges; // of the edited row
        uint32_t shaded; // where row 0's shaded cell 2 goes
    };
    const std::u16string all = u"a\x07"
                               u"b\x07"
                               u"c\x07\x07"
                               u"d\x07\x07\x07\x07"
                               u"after\r";
    // Both rows start with edges 0, 1000, 2500 and 4500. A new first cell takes the width of the
    // cell it pushes on, 1000, and moves the rest by that much; a new last cell takes 2000 from
    // the one before it. Deleting cell 1 takes its 1500 out, leaving 0, 1000 and 3000. The shaded
    // cell 2 becomes 3 or 1 when a cell before it comes or goes.
    const Case cases[] = {
        { "a first cell", 0, 0, true,
            u"\x07"
            u"a\x07"
            u"b\x07"
            u"c\x07\x07"
            u"d\x07\x07\x07\x07"
            u"after\r",
            { 0, 1000, 2000, 3500, 5500 }, 3 },
        { "a last cell", 1, 3, true,
            u"a\x07"
            u"b\x07"
            u"c\x07\x07"
            u"d\x07\x07\x07\x07\x07"
            u"after\r",
            { 0, 1000, 2500, 4500, 6500 }, 2 },
        { "a middle cell's deletion", 0, 1, false,
            u"a\x07"
            u"c\x07\x07"
            u"d\x07\x07\x07\x07"
            u"after\r",
            { 0, 1000, 3000 }, 1 },
        { "a first cell's deletion", 1, 0, false,
            u"a\x07"
            u"b\x07"
            u"c\x07\x07"
            u"\x07\x07\x07"
            u"after\r",
            { 0, 1500, 3500 }, 2 },
        { "a cell past the row", 0, 4, true, u"", {}, 2 },
        { "a deletion past the row", 1, 3, false, u"", {}, 2 },
        { "a row past the table", 2, 0, true, u"", {}, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<DOCDocument> document = TableFixture();
        ASSERT_TRUE(document);
        // The first width makes the definition, the others move its edges.
        for (uint32_t row = 0; row < 2; ++row) {
            // The call with width 0 only brings the definition into being, since a row without one
            // gets cells of no width whatever is asked. The three calls after it then set 1000,
            // 1500 and 2000.
            document->SetTableCellDisplayedWidth(0, 1, row, 0, 0);
            document->SetTableCellDisplayedWidth(0, 1, row, 0, 1000);
            document->SetTableCellDisplayedWidth(0, 1, row, 1, 1500);
            document->SetTableCellDisplayedWidth(0, 1, row, 2, 2000);
        }
        // An automatic foreground with an opaque orange background, which the records hold as
        // 0x000088FF: blue highest, no alpha.
        Ref<DocumentShading> orange = DocumentShading::Create(0x000000FF, 0xFF8800FF, true, false, 0);
        document->SetTableCellBackgroundShading(0, 1, 0, 2, orange.get());
        // The preparation must have been accepted in full; a reason left from it would be mistaken
        // for a refusal of the edit under test.
        ASSERT_EQ(document->GetUnmirroredEditReason(), "");
        if (c.insert)
            document->InsertTableCell(0, 1, c.row, c.cell);
        else
            document->DeleteTableCell(0, 1, c.row, c.cell);
        std::u16string text;
        for (uint32_t cp = 0; cp < document->m_pFIB->ccpText; ++cp)
            text += document->GetCharacter(cp);
        EXPECT_EQ(text, c.text.empty() ? all : c.text);
        EXPECT_EQ(document->GetUnmirroredEditReason().empty(), !c.text.empty()) << document->GetUnmirroredEditReason();
        EXPECT_EQ(document->CheckConsistency_(), "");
        if (c.text.empty())
            continue;
        RefPtr<Data> saved = DocHelper::WriteDOCDocumentToDOCData(*document, nullptr, nullptr, nullptr);
        ASSERT_TRUE(saved);
        RefPtr<DOCDocument> again = ReadRecords(*saved);
        ASSERT_TRUE(again);
        uint32_t rowStart = 0;
        // Goes through both rows, since the edit of one must not show in the other: the unedited
        // row is expected to have its first edges.
        for (uint32_t row = 0; row < 2; ++row) {
            uint32_t rowEnd = 0;
            uint32_t cells = 0;
            ASSERT_TRUE(again->FindTableRowEnd(0, 1, row, rowEnd, cells)) << row;
            const std::optional<TDefTableOperand> definition = RowDefinition(*again, rowEnd);
            ASSERT_TRUE(definition);
            // The number of cells counted by their marks and the one stated in the definition have
            // to agree, as readers rely on both.
            EXPECT_EQ(definition->m_usColumns, cells);
            if (row == c.row)
                EXPECT_EQ(definition->m_pXASs, c.edges);
            else
                EXPECT_EQ(definition->m_pXASs, std::vector<int16_t>({ 0, 1000, 2500, 4500 }));
            // Each cell's mark its own paragraph of the table.
            for (uint32_t cp = rowStart; cp <= rowEnd; ++cp)
                EXPECT_EQ(OperandAt(*again, true, cp, 0x2416), 1u) << cp;
            // The next row starts behind this row's end, so the two rows together cover the table
            // without a gap.
            rowStart = rowEnd + 1;
            if (row != 0)
                continue;
            PX* run = again->GetPXAtOffset(*again->m_pPAPXFKPs_, rowEnd, nullptr, nullptr);
            std::vector<uint8_t> raw;
            ASSERT_TRUE(DocHelper::GetPropertyData(run, 0xD670, &raw));
            DefTableShdOperand shading;
            shading.Read(raw.data(), static_cast<uint32_t>(raw.size()));
            // One shading per cell, also after a cell came or went. A list of the old length would
            // shade the wrong cells from the changed place on.
            ASSERT_EQ(shading.m_pShds.size(), cells);
            for (uint32_t cell = 0; cell < cells; ++cell)
                EXPECT_EQ(shading.m_pShds[cell].cvBack == 0x000088FFu, cell == c.shaded) << cell;
        }
        EXPECT_EQ(OperandAt(*again, true, again->m_pFIB->ccpText - 2, 0x2416), std::nullopt);
    }
}

// A new table is rows of marks at a paragraph's start, each mark its own
// paragraph of the table at its depth, each row end defined for its
// cells; the paragraph it stands before keeps its own properties.
TEST(DOCTableEdits, NewTablesAreRowsOfMarksAtAParagraphStart)
{
    // The number of characters a table adds is worked out from rows and columns; the flag says
    // whether the place and size allow the table at all.
    struct Case {
        const char* name;
        uint32_t cp, depth, columns, rows;
        bool made;
    };
    // The text after the table split: "aft" (12 to 15), "er" (16 to 18).
    const Case cases[] = {
        { "two rows of three before the last paragraph", 16, 1, 3, 2, true },
        { "a table inside a cell", 2, 2, 2, 1, true },
        { "a table at the text's start", 0, 1, 1, 1, true },
        { "right after a table, which its rows would join", 12, 1, 3, 2, false },
        { "inside a paragraph", 17, 1, 3, 2, false },
        { "no columns", 16, 1, 0, 2, false },
        { "more cells than a row holds", 16, 1, 64, 1, false },
        { "past the main text", 19, 1, 2, 2, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<DOCDocument> document = TableFixture();
        ASSERT_TRUE(document);
        // Cuts "after" in two, so that there is a paragraph start that does not lie right behind
        // the table. Cp 16 is that start, and the main text is then 19 characters long.
        document->InsertParagraphBreak(15, 0);
        const uint32_t length = document->m_pFIB->ccpText;
        document->InsertTable(c.cp, c.depth, c.columns, c.rows);
        EXPECT_EQ(document->CheckConsistency_(), "");
        if (!c.made) {
            // The refusals share a message, and the unchanged length shows that no marks went in
            // before the refusal.
            EXPECT_NE(document->GetUnmirroredEditReason().find("new table"), std::string::npos)
                << document->GetUnmirroredEditReason();
            EXPECT_EQ(document->m_pFIB->ccpText, length);
            continue;
        }
        EXPECT_EQ(document->GetUnmirroredEditReason(), "");
        // A row has one mark per cell and one for its end: three columns and two rows make (3 + 1)
        // * 2 = 8 characters.
        const uint32_t n = (c.columns + 1) * c.rows;
        ASSERT_EQ(document->m_pFIB->ccpText, length + n);
        RefPtr<Data> saved = DocHelper::WriteDOCDocumentToDOCData(*document, nullptr, nullptr, nullptr);
        ASSERT_TRUE(saved);
        RefPtr<DOCDocument> again = ReadRecords(*saved);
        ASSERT_TRUE(again);
        // Only tables at depth 1 use the cell character. Deeper ones end their cells with ordinary
        // paragraph marks and are told apart by their properties.
        const char16_t mark = c.depth == 1 ? u'\x07' : u'\r';
        for (uint32_t k = 0; k < n; ++k) {
            SCOPED_TRACE(k);
            const uint32_t cp = c.cp + k;
            // The last mark of a row: with three columns these are k = 3 and k = 7.
            const bool rowEnd = (k + 1) % (c.columns + 1) == 0;
            EXPECT_EQ(again->GetCharacter(cp), mark);
            EXPECT_EQ(RunBounds(*again, true, cp), std::make_pair(cp, cp + 1));
            EXPECT_EQ(OperandAt(*again, true, cp, 0x2416), 1u);
            EXPECT_EQ(OperandAt(*again, true, cp, 0x6649), c.depth);
            // The row end is flagged by a different modifier in a nested table, so the opcode
            // depends on the depth. The flag has to be absent from the marks of the cells.
            EXPECT_EQ(OperandAt(*again, true, cp, c.depth == 1 ? 0x2417 : 0x244C),
                rowEnd ? std::optional<uint32_t>(1) : std::nullopt);
            if (rowEnd) {
                const std::optional<TDefTableOperand> definition = RowDefinition(*again, cp);
                ASSERT_TRUE(definition);
                EXPECT_EQ(definition->m_usColumns, c.columns);
            }
        }
        uint32_t found = 0;
        uint32_t cells = 0;
        ASSERT_TRUE(again->FindTableRowEnd(c.cp, c.depth, c.rows - 1, found, cells));
        // The last row ends with the last character put in, which shows that the walk counts as
        // many rows as were made.
        EXPECT_EQ(std::make_pair(found, cells), std::make_pair(c.cp + n - 1, c.columns));
        // The paragraph after keeps its place: out of any table, or in the
        // cell at depth 1 it was in.
        EXPECT_EQ(OperandAt(*again, true, c.cp + n, 0x2416), c.cp == 16 ? std::nullopt : std::optional<uint32_t>(1));
        EXPECT_EQ(OperandAt(*again, true, c.cp + n, 0x244B), std::nullopt);
    }
}

// A DOC row keeps no column spans: a span is held where the cell's edges
// span that many of the table's columns (every edge of its rows), and
// refuses the save otherwise.
TEST(DOCTableEdits, SpansAreHeldByTheCellsEdges)
{
    // Names a cell, the span asked for, and whether the edges of the table bear it out.
    struct Case {
        uint32_t row, cell, span;
        bool held;
    };
    // Row 0's edges 0, 1000, 2500, 4500; row 1's 0, 2500, 3500, 4500: row
    // 1's first cell spans two columns, row 0's last one two.
    const Case cases[] = { { 1, 0, 2, true }, { 0, 2, 2, true }, { 0, 0, 1, true }, { 1, 1, 1, true },
        { 1, 0, 3, false }, { 0, 0, 2, false }, { 1, 3, 2, false }, { 2, 0, 2, false } };
    // The edges of both rows together are 0, 1000, 2500, 3500 and 4500, which makes four columns.
    // Row 1's first cell runs from 0 to 2500 and crosses 1000, so it spans two and not three; row
    // 0's first cell has no edge within it and spans one. The last two cases name a cell and a row
    // that do not exist.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " cell " << c.cell << " span " << c.span);
        RefPtr<DOCDocument> document = TableFixture();
        ASSERT_TRUE(document);
        const int32_t widths[2][3] = { { 1000, 1500, 2000 }, { 2500, 1000, 1000 } };
        for (uint32_t row = 0; row < 2; ++row) {
            // Makes the definition first, so that the widths set in the loop move edges that
            // exist.
            document->SetTableCellDisplayedWidth(0, 1, row, 0, 0);
            for (uint32_t cell = 0; cell < 3; ++cell)
                document->SetTableCellDisplayedWidth(0, 1, row, cell, widths[row][cell]);
        }
        ASSERT_EQ(document->GetUnmirroredEditReason(), "");
        document->SetTableCellColSpan(0, 1, c.row, c.cell, c.span);
        EXPECT_EQ(document->GetUnmirroredEditReason().empty(), c.held) << document->GetUnmirroredEditReason();
    }
}

TEST(DOCTableEdits, RowsAreFoundByTheirMarksAndEditsCutShort)
{
    RefPtr<DOCDocument> document = TableFixture();
    ASSERT_TRUE(document);
    ASSERT_EQ(document->CheckConsistency_(), "");
    uint32_t rowEnd = 0;
    uint32_t cells = 0;
    // Start 0 and depth 1 name the table, and the third number the row. Both rows have three
    // cells, although the second is shorter in characters, as empty cells count by their marks.
    ASSERT_TRUE(document->FindTableRowEnd(0, 1, 0, rowEnd, cells));
    EXPECT_EQ(std::make_pair(rowEnd, cells), std::make_pair(6u, 3u));
    ASSERT_TRUE(document->FindTableRowEnd(0, 1, 1, rowEnd, cells));
    EXPECT_EQ(std::make_pair(rowEnd, cells), std::make_pair(11u, 3u));
    // Past the last row the walk ends with the main text: refused, nothing
    // changed.
    EXPECT_FALSE(document->FindTableRowEnd(0, 1, 2, rowEnd, cells));
    // Asks for a third row, which the table does not have.
    document->SetTableRowHeight(0, 1, 2, true, 0.5, true);
    EXPECT_NE(document->GetUnmirroredEditReason().find("table row"), std::string::npos);
    // The height must not land on the last row that was found on the way, as it would if the walk
    // handed back where it stopped.
    EXPECT_EQ(OperandAt(*document, true, 11, 0x9407), std::nullopt);
}

// Each row end a walk from the table's start gives, read afresh.
std::vector<std::pair<uint32_t, uint32_t>> FreshRowEnds(DOCDocument& document, uint32_t start)
{
    // Goes through the scan itself for each row, always from the start, and stops at the first row
    // that is not there. It serves as the slow and simple answer against which the remembered one
    // is checked.
    std::vector<std::pair<uint32_t, uint32_t>> ends;
    uint32_t rowEnd = 0;
    uint32_t cells = 0;
    for (uint32_t row = 0; document.ScanTableRowEnd(start, 1, row, rowEnd, cells, nullptr); ++row)
        ends.emplace_back(rowEnd, cells);
    return ends;
}

// A pass over every cell of a table reads each of its characters about
// once, not once per cell before it; after each kind of edit the walks
// answer what a fresh walk does.
TEST(DOCTableEdits, WholeTablePassesWalkTheTableOnce)
{
    RefPtr<DOCDocument> document = Fixture();
    ASSERT_TRUE(document);
    // Large enough that walking from the start for each cell costs many times more than one pass;
    // forty rows of ten cells with their row ends make 440 characters.
    constexpr uint32_t kRows = 40;
    constexpr uint32_t kColumns = 10;
    document->InsertTable(0, 1, kColumns, kRows);
    ASSERT_EQ(document->GetUnmirroredEditReason(), "");
    const uint32_t tableLength = kRows * (kColumns + 1);
    // The counter is set back after the table was made, so only the pass over the cells is
    // measured.
    document->m_ulTableWalkSteps = 0;
    for (uint32_t row = 0; row < kRows; ++row) {
        for (uint32_t cell = 0; cell < kColumns; ++cell) {
            Ref<DocumentShading> shading
                = DocumentShading::Create(0x000000FF, 0x01000000u * (row + 1) + 0x10000u * cell + 0xFF, true, false, 0);
            document->SetTableCellBackgroundShading(0, 1, row, cell, shading.get());
        }
    }
    ASSERT_EQ(document->GetUnmirroredEditReason(), "");
    // Walked from the start for every cell, this would be about 80,000.
    EXPECT_LE(document->m_ulTableWalkSteps, 2u * tableLength);

    // The edits are applied one after the other to the same table, so each one meets the state the
    // earlier ones left.
    struct Edit {
        const char* name;
        std::function<void(DOCDocument&)> apply;
    };
    // The row whose end loses its flag runs on into the next, so the table has one row less from
    // there on. The second row end is looked up when the edit runs, since the edits before it have
    // moved it.
    const Edit edits[] = {
        { "a row inserted", [](DOCDocument& d) { d.InsertTableRow(0, 1, 5, kColumns); } },
        { "a row deleted", [](DOCDocument& d) { d.DeleteTableRow(0, 1, 2); } },
        { "a cell inserted", [](DOCDocument& d) { d.InsertTableCell(0, 1, 7, 3); } },
        { "a cell deleted", [](DOCDocument& d) { d.DeleteTableCell(0, 1, 8, 0); } },
        { "text typed into a cell", [](DOCDocument& d) { d.InsertText(12, u"typed"); } },
        { "a row end no longer one",
            [](DOCDocument& d) { d.DeleteParagraphProperty(FreshRowEnds(d, 0).at(1).first, 1, 0x2417); } },
        { "a height", [](DOCDocument& d) { d.SetTableRowHeight(0, 1, 3, true, 0.5, true); } },
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        // Rows kept from before the edit must not answer after it.
        uint32_t rowEnd = 0;
        uint32_t cells = 0;
        // Fills whatever is remembered with almost the whole table before the edit. The row is
        // kRows - 2 because the table has one row less than at the start when the last edit comes,
        // and this one is still there.
        ASSERT_TRUE(document->FindTableRowEnd(0, 1, kRows - 2, rowEnd, cells));
        edit.apply(*document);
        const std::vector<std::pair<uint32_t, uint32_t>> fresh = FreshRowEnds(*document, 0);
        // Goes one row further than there are, so that a remembered row which no longer exists is
        // caught as well.
        for (uint32_t row = 0; row < fresh.size() + 1; ++row) {
            const bool found = document->FindTableRowEnd(0, 1, row, rowEnd, cells);
            ASSERT_EQ(found, row < fresh.size()) << row;
            if (found) {
                EXPECT_EQ(std::make_pair(rowEnd, cells), fresh[row]) << row;
            }
        }
    }
    EXPECT_EQ(document->CheckConsistency_(), "");
}

// A cell merged down its column is marked in its row's definition (the
// merge's first part also as its start, a cell taken out of it unmarked),
// and a later width of the same cell keeps the marks.
TEST(DOCTableEdits, CellsMergedDownAColumnAreMarkedInTheirRowsDefinition)
{
    RefPtr<DOCDocument> document = Fixture();
    ASSERT_TRUE(document);
    // Three rows of two columns, into which the merges are set cell by cell. The last two
    // arguments say whether the cell is part of a merge and whether it begins one.
    document->InsertTable(0, 1, 2, 3);
    document->SetTableCellVerticalMerge(0, 1, 0, 0, true, true);
    document->SetTableCellVerticalMerge(0, 1, 1, 0, true, false);
    document->SetTableCellVerticalMerge(0, 1, 2, 0, true, false);
    // Takes the last cell of the first column out again, so the marks of a merged cell have to be
    // cleared and not only set.
    document->SetTableCellVerticalMerge(0, 1, 2, 0, false, false);
    document->SetTableCellVerticalMerge(0, 1, 1, 1, true, true);
    // The width goes to a cell that is already marked. An edit that built the cell's entry anew
    // would drop its marks.
    document->SetTableCellWidth(0, 1, 1, 0, true, false, 2000, 0);
    ASSERT_EQ(document->GetUnmirroredEditReason(), "");
    std::string reason;
    RefPtr<Data> saved = DocHelper::WriteDOCDocumentToDOCData(*document, nullptr, nullptr, &reason);
    ASSERT_TRUE(saved) << reason;
    RefPtr<DOCDocument> again = ReadRecords(*saved);
    ASSERT_TRUE(again);
    // Two bits are compared: 0x20 for a cell that is part of a merge and 0x40 for its first one,
    // so a start has both, 0x60, and a continued cell only 0x20.
    const uint16_t marks[3][2] = { { 0x60, 0 }, { 0x20, 0x60 }, { 0, 0 } };
    for (uint32_t row = 0; row < 3; ++row) {
        uint32_t rowEnd = 0;
        uint32_t cells = 0;
        ASSERT_TRUE(again->FindTableRowEnd(0, 1, row, rowEnd, cells));
        const std::optional<TDefTableOperand> definition = RowDefinition(*again, rowEnd);
        ASSERT_TRUE(definition);
        ASSERT_EQ(definition->m_pTC80s.size(), 2u);
        for (uint32_t cell = 0; cell < 2; ++cell)
            EXPECT_EQ(definition->m_pTC80s[cell].pTcgrf.m_usWord & 0x60, marks[row][cell])
                << "row " << row << " cell " << cell;
        if (row == 1) {
            // The width is the distance between the cell's two edges, which shows that the later
            // call did take effect.
            EXPECT_EQ(definition->m_pXASs[1] - definition->m_pXASs[0], 2000);
        }
    }
}

// Row ends whose properties outgrow a formatting page keep them in the
// Data stream: saved, read back whole, and saved again without growing.
TEST(DOCTableEdits, RowPropertiesLargerThanAPageAreSavedWhole)
{
    // The size of a row end's properties grows with the columns, and the shadings add to it, since
    // every cell gets an entry.
    struct Case {
        const char* name;
        uint32_t columns;
        bool shadeAll;
    };
    // Four shaded cells fit the page and take the ordinary way; the others test the way through
    // the Data stream, by their number of cells alone or by their shadings.
    const Case cases[] = {
        { "a new row of ten cells", 10, false },
        { "every cell of a row of eight shaded", 8, true },
        { "every cell of a row of 22 shaded", 22, true },
        { "a new row of 63 cells", 63, false },
        { "a row of four, which fits its page", 4, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<DOCDocument> document = Fixture();
        ASSERT_TRUE(document);
        document->InsertTable(0, 1, c.columns, 2);
        // The condition holds the flag as well, so unshaded cases skip the loop entirely.
        for (uint32_t row = 0; c.shadeAll && row < 2; ++row) {
            // Colours differ by row and by cell, so a shading that comes back in the wrong row or
            // place is noticed.
            for (uint32_t cell = 0; cell < c.columns; ++cell) {
                Ref<DocumentShading> shading = DocumentShading::Create(
                    0x000000FF, 0x10000000u * (row + 1) + 0x100u * cell + 0xFF, true, false, 0);
                document->SetTableCellBackgroundShading(0, 1, row, cell, shading.get());
            }
        }
        ASSERT_EQ(document->GetUnmirroredEditReason(), "");
        std::string reason;
        RefPtr<Data> saved = DocHelper::WriteDOCDocumentToDOCData(*document, nullptr, nullptr, &reason);
        ASSERT_TRUE(saved) << reason;
        RefPtr<DOCDocument> again = ReadRecords(*saved);
        ASSERT_TRUE(again);
        EXPECT_EQ(again->CheckConsistency_(), "");
        for (uint32_t row = 0; row < 2; ++row) {
            SCOPED_TRACE(row);
            uint32_t rowEnd = 0;
            uint32_t cells = 0;
            ASSERT_TRUE(again->FindTableRowEnd(0, 1, row, rowEnd, cells));
            EXPECT_EQ(cells, c.columns);
            const std::optional<TDefTableOperand> definition = RowDefinition(*again, rowEnd);
            ASSERT_TRUE(definition);
            // The definition is the largest part of an unshaded row, so it would suffer first if
            // the properties had been cut to the size of a page.
            EXPECT_EQ(definition->m_usColumns, c.columns);
            PX* run = again->GetPXAtOffset(*again->m_pPAPXFKPs_, rowEnd, nullptr, nullptr);
            ASSERT_TRUE(run);
            // Only the row's own properties, not a pointer to them.
            EXPECT_EQ(run->FindSPRM(0x6646), nullptr);
            std::vector<uint8_t> raw;
            // Present exactly in the shaded cases; a list that turned up without having been set
            // would fail as well.
            ASSERT_EQ(DocHelper::GetPropertyData(run, 0xD670, &raw), c.shadeAll);
            if (!c.shadeAll)
                continue;
            DefTableShdOperand shadings;
            shadings.Read(raw.data(), static_cast<uint32_t>(raw.size()));
            ASSERT_EQ(shadings.m_pShds.size(), c.columns);
            for (uint32_t cell = 0; cell < c.columns; ++cell)
                EXPECT_EQ(shadings.m_pShds[cell].cvBack,
                    DocHelper::ColorRefFromColor(0x10000000u * (row + 1) + 0x100u * cell + 0xFF))
                    << cell;
        }
        // A save of the save gives the same bytes: the lists read from the
        // Data stream keep their place.
        RefPtr<Data> second = DocHelper::WriteDOCDocumentToDOCData(*again, nullptr, nullptr, &reason);
        // Saves the reread document, reads that save and saves it again. Comparing the second and
        // third save leaves out whatever the first one puts in order.
        ASSERT_TRUE(second) << reason;
        RefPtr<DOCDocument> third = ReadRecords(*second);
        ASSERT_TRUE(third);
        RefPtr<Data> last = DocHelper::WriteDOCDocumentToDOCData(*third, nullptr, nullptr, &reason);
        ASSERT_TRUE(last) << reason;
        // A stream that got a new copy of the properties with each save would grow here, though
        // the document looks the same.
        EXPECT_EQ(third->GetDataStream().size(), again->GetDataStream().size());
        // Comparing with both ends given includes the lengths, so a file that is only the
        // beginning of the other does not count as equal.
        EXPECT_TRUE(std::equal(
            second->Bytes(), second->Bytes() + second->Length(), last->Bytes(), last->Bytes() + last->Length()));
    }
}

// Marks that disagree with their properties: the walks stop at the end of
// the main text, and an edit they cannot place is refused, nothing changed.
TEST(DOCTableEdits, InconsistentMarksRefuseTheEditsTheyCannotPlace)
{
    // The damage is done to the marks first; depth and row then name what the edits will look for.
    struct Case {
        const char* name;
        std::function<void(DOCDocument&)> damage;
        uint32_t depth, row;
    };
    // Without its flag the second row never ends. A first row end at depth 2 is passed over, so
    // the mark at 11 ends row 0 and there is no row 1. In the third case everything is at depth 2,
    // but the row ends are flagged as those of an outer table, so no nested row is found.
    const Case cases[] = {
        { "the last row's end missing", [](DOCDocument& d) { d.DeleteParagraphProperty(11, 1, 0x2417); }, 1, 1 },
        { "a row end of another depth", [](DOCDocument& d) { d.SetParagraphProperty(6, 1, 0x6649, 2); }, 1, 1 },
        { "a nested table's marks cut", [](DOCDocument& d) { d.SetParagraphProperty(0, 12, 0x6649, 2); }, 2, 0 },
        { "a row past the table", [](DOCDocument&) {}, 1, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<DOCDocument> document = TableFixture();
        ASSERT_TRUE(document);
        c.damage(*document);
        uint32_t rowEnd = 0;
        uint32_t cells = 0;
        EXPECT_FALSE(document->FindTableRowEnd(0, c.depth, c.row, rowEnd, cells));
        const uint32_t length = document->m_pFIB->ccpText;
        Ref<DocumentShading> orange = DocumentShading::Create(0x000000FF, 0xFF8800FF, true, false, 0);
        // Five edits that each look up the row by themselves. They run one after another without a
        // check between them, since none of them may change anything.
        document->SetTableRowHeight(0, c.depth, c.row, true, 0.5, true);
        document->SetTableCellBackgroundShading(0, c.depth, c.row, 0, orange.get());
        document->SetTableCellDisplayedWidth(0, c.depth, c.row, 0, 1000);
        document->InsertTableCell(0, c.depth, c.row, 0);
        document->DeleteTableRow(0, c.depth, c.row);
        EXPECT_NE(document->GetUnmirroredEditReason(), "");
        EXPECT_EQ(document->m_pFIB->ccpText, length);
        // Looks through the whole main text, not just the row ends, because a misplaced edit could
        // have landed anywhere.
        for (uint32_t cp = 0; cp < length; ++cp) {
            // The modifiers the height and the shading would have left behind.
            for (uint16_t opcode : { 0x9407, 0xD670, 0xD612 })
                EXPECT_EQ(OperandAt(*document, true, cp, opcode), std::nullopt) << cp << " " << opcode;
        }
        EXPECT_EQ(document->CheckConsistency_(), "");
    }
}

TEST(DOCTableEdits, HeightWidthAndShadingLandOnTheRowEnd)
{
    RefPtr<DOCDocument> document = TableFixture();
    ASSERT_TRUE(document);
    // Half an inch is 720 twips, and an exact height is stored as a negative number: -720 in 16
    // bits is 0xFD30. Only row 0's end may have it.
    document->SetTableRowHeight(0, 1, 0, true, 0.5, true);
    EXPECT_EQ(OperandAt(*document, true, 6, 0x9407), 0xFD30u);
    EXPECT_EQ(OperandAt(*document, true, 11, 0x9407), std::nullopt);
    // The displayed width of a row without a definition: zero-width cells
    // at edge 0, one per cell, no edge moved.
    document->SetTableCellDisplayedWidth(0, 1, 0, 1, 700);
    std::optional<TDefTableOperand> made = RowDefinition(*document, 6);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->m_usColumns, 3u);
    // Three cells have four edges, all at 0: the width of 700 was not applied, as the row had no
    // edges to measure from.
    EXPECT_EQ(made->m_pXASs, std::vector<int16_t>({ 0, 0, 0, 0 }));
    // A width in twips moves the cell's right edge and the cells after it.
    TDefTableOperand definition;
    // Cells of 1000, 2000 and 1000 twips, written straight onto the row end in place of the empty
    // definition, so that the next edit has edges to move.
    for (auto [left, right] : { std::pair<int16_t, int16_t> { 0, 1000 }, { 1000, 3000 }, { 3000, 4000 } })
        definition.AddColumn(left, right, TC80 {});
    OperandBytes bytes;
    ASSERT_TRUE(definition.Write(bytes));
    document->ForRunsOfRange(*document->m_pPAPXFKPs_, 6, 1,
        [&](PX& run) { DocHelper::SetPropertyData(run, 0xD608, bytes.data(), static_cast<uint32_t>(bytes.size())); });
    // Cell 0 grows from 1000 to 1500, so the edges behind it move by 500: 3000 to 3500 and 4000 to
    // 4500. The other cells keep their widths.
    document->SetTableCellWidth(0, 1, 0, 0, true, false, 1500, 0);
    std::optional<TDefTableOperand> moved = RowDefinition(*document, 6);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->m_pXASs, std::vector<int16_t>({ 0, 1500, 3500, 4500 }));
    ASSERT_EQ(moved->m_pTC80s.size(), 3u);
    // The width is also kept in the cell's own entry together with its unit, 3 standing for twips.
    // Edge and entry have to be written together, or readers that use one or the other would
    // differ.
    EXPECT_EQ(moved->m_pTC80s[0].wWidth, 1500u);
    EXPECT_EQ(moved->m_pTC80s[0].pTcgrf.ftsWidth(), 3u);
    // Shading cell 5 of a row of three: the operand grows to that cell, the
    // others automatic; the colour lands on cell 5 only.
    Ref<DocumentShading> orange = DocumentShading::Create(0x000000FF, 0xFF8800FF, true, false, 0);
    document->SetTableCellBackgroundShading(0, 1, 0, 5, orange.get());
    PX* run = document->GetPXAtOffset(*document->m_pPAPXFKPs_, 6, nullptr, nullptr);
    std::vector<uint8_t> raw;
    ASSERT_TRUE(DocHelper::GetPropertyData(run, 0xD670, &raw));
    DefTableShdOperand shading;
    shading.Read(raw.data(), static_cast<uint32_t>(raw.size()));
    // The list has cells 0 to 5 although the row has only three, as it has to reach the cell that
    // was named.
    ASSERT_EQ(shading.m_pShds.size(), 6u);
    EXPECT_TRUE(shading.m_pShds[2].IsShdAuto());
    EXPECT_EQ(shading.m_pShds[5].cvBack, 0x000088FFu);
    // The shading is written to a second property as well, of which only the presence is checked.
    EXPECT_TRUE(DocHelper::GetPropertyData(run, 0xD612, &raw));
    // No shading given: the nil shading.
    document->SetTableCellBackgroundShading(0, 1, 1, 0, nullptr);
    // Another row, so another run: the pointer from above belongs to the row end at 6.
    run = document->GetPXAtOffset(*document->m_pPAPXFKPs_, 11, nullptr, nullptr);
    ASSERT_TRUE(DocHelper::GetPropertyData(run, 0xD670, &raw));
    shading.Read(raw.data(), static_cast<uint32_t>(raw.size()));
    // This list was made for a row without one and has an entry for each of the three cells. The
    // nil shading says "none", which is not the automatic one that fills up the others.
    ASSERT_EQ(shading.m_pShds.size(), 3u);
    EXPECT_TRUE(shading.m_pShds[0].IsShdNil());
    // Direction on every row end, nothing else.
    document->SetTableRTL(0, 1, 2, true);
    // The third argument is the number of rows, so both ends are reached. Cp 5 is a cell's mark
    // and cp 12 the text behind the table; neither is a row end.
    EXPECT_EQ(OperandAt(*document, true, 6, 0x560B), 1u);
    EXPECT_EQ(OperandAt(*document, true, 11, 0x560B), 1u);
    EXPECT_EQ(OperandAt(*document, true, 5, 0x560B), std::nullopt);
    EXPECT_EQ(OperandAt(*document, true, 12, 0x560B), std::nullopt);
    EXPECT_EQ(document->GetUnmirroredEditReason(), "");
    EXPECT_EQ(document->CheckConsistency_(), "");
    // Read into a model, the row's height, the cell's width and a cell's
    // shading show there; the others stay as they were.
    document->SetTableCellBackgroundShading(0, 1, 0, 1, orange.get());
    RefPtr<Document1> model = DOCReaderWriter::DocumentFromDOCDocument(*document);
    ASSERT_TRUE(model);
    // The first object of the content is a section and the first object in that the table. The
    // table is cast with a check, since a paragraph in its place would mean that the marks were
    // not recognised.
    auto* section = static_cast<Section1*>(model->GetDocumentContent()->GetObjectEx(0));
    auto* table = section ? dynamic_cast<Table1*>(section->GetObjectEx(0)) : nullptr;
    ASSERT_TRUE(table && table->GetObjectCount() == 2);
    auto* first = static_cast<TableRow1*>(table->GetObjectEx(0));
    auto* second = static_cast<TableRow1*>(table->GetObjectEx(1));
    EXPECT_TRUE(first->GetHeightSpecified());
    // The stored -720 comes back as half an inch with the exact flag, so the sign was understood
    // as the flag and not as part of the height.
    EXPECT_DOUBLE_EQ(first->GetHeight(), 0.5);
    EXPECT_TRUE(first->GetHeightExact());
    EXPECT_FALSE(second->GetHeightSpecified());
    ASSERT_EQ(first->GetObjectCount(), 3u);
    auto* widened = static_cast<TableCell1*>(first->GetObjectEx(0));
    EXPECT_TRUE(widened->GetWidthSpecified());
    EXPECT_FALSE(widened->GetWidthIsPercentage());
    EXPECT_EQ(widened->GetWidthTWIPS(), 1500);
    // The shading of cell 1 must not spread to cell 0, which was only widened.
    EXPECT_FALSE(widened->GetBackgroundShading_());
    const DocumentShading* shown = static_cast<TableCell1*>(first->GetObjectEx(1))->GetBackgroundShading_();
    ASSERT_TRUE(shown && shown->GetBackgroundColor() && shown->GetForegroundColor());
    // The colour returns in the model's byte order with full alpha.
    EXPECT_EQ(shown->GetBackgroundColor()->GetColor_(), 0xFF8800FFu);
    EXPECT_TRUE(shown->GetForegroundColor()->GetIsAuto());
    // The nil shading of row 1 is none.
    EXPECT_FALSE(static_cast<TableCell1*>(second->GetObjectEx(0))->GetBackgroundShading_());
}

// A row's header flag: on the row end while it is on, read into the model,
// set through the model (one undo step) and written by a new file's walk.
TEST(DOCTableEdits, TheHeaderRowFlagLandsOnTheRowEndAndReadsBack)
{
    // Reads the flags of the document's first table in row order. Without a table the list is
    // empty, which differs from every expected one.
    auto firstRows = [](Document1& model) {
        std::vector<bool> headers;
        auto* section = static_cast<Section1*>(model.GetDocumentContent()->GetObjectEx(0));
        auto* table = section ? dynamic_cast<Table1*>(section->GetObjectEx(0)) : nullptr;
        for (uint32_t r = 0; table && r < table->GetRowCount(); ++r)
            headers.push_back(table->GetRow(r)->GetRepeatsAsHeader());
        return headers;
    };
    RefPtr<DOCDocument> document = TableFixture();
    ASSERT_TRUE(document);
    // The flag is a modifier on the row end at cp 6; neither the other row end nor the cell's mark
    // before it may get it.
    document->SetTableRowHeader(0, 1, 0, true);
    EXPECT_EQ(OperandAt(*document, true, 6, 0x3404), 1u);
    EXPECT_EQ(OperandAt(*document, true, 11, 0x3404), std::nullopt);
    EXPECT_EQ(OperandAt(*document, true, 5, 0x3404), std::nullopt);
    EXPECT_EQ(document->GetUnmirroredEditReason(), "");
    EXPECT_EQ(document->CheckConsistency_(), "");
    RefPtr<Data> saved = DocHelper::WriteDOCDocumentToDOCData(*document, nullptr, nullptr, nullptr);
    ASSERT_TRUE(saved);
    RefPtr<DOCDocument> again = ReadRecords(*saved);
    ASSERT_TRUE(again);
    RefPtr<Document1> model = DOCReaderWriter::DocumentFromDOCDocument(*again);
    ASSERT_TRUE(model);
    EXPECT_EQ(firstRows(*model), (std::vector<bool> { true, false }));

    // Through the model: the second row too, then the first off; each one
    // undo step, mirrored on its row end.
    auto* section = static_cast<Section1*>(model->GetDocumentContent()->GetObjectEx(0));
    auto* table = dynamic_cast<Table1*>(section->GetObjectEx(0));
    ASSERT_TRUE(table);
    // The number of steps is taken before the edits, because reading the file may or may not have
    // left some.
    OfficeUndoManager& undo = *model->GetUndoManager();
    const uint32_t before = undo.GetUndoActionCount();
    table->GetRow(1)->SetRepeatsAsHeader(true);
    table->GetRow(0)->SetRepeatsAsHeader(false);
    EXPECT_EQ(undo.GetUndoActionCount(), before + 2);
    DOCDocument& records = *DOCReaderWriter::GetDOCDocument(model.get());
    // Switching off removes the modifier instead of writing a 0, as the absent flag already means
    // an ordinary row.
    EXPECT_EQ(OperandAt(records, true, 6, 0x3404), std::nullopt);
    EXPECT_EQ(OperandAt(records, true, 11, 0x3404), 1u);
    // Undoes the last step only, the switching off of row 0. Its flag comes back in the model and
    // in the records, so an undo is mirrored like an edit.
    undo.Undo(nullptr);
    EXPECT_EQ(OperandAt(records, true, 6, 0x3404), 1u);
    EXPECT_EQ(firstRows(*model), (std::vector<bool> { true, true }));

    // A new file's walk writes the flag of each header row.
    RefPtr<DOCDocument> made = DOCReaderWriter::DOCDocumentFromDocument(*model);
    ASSERT_TRUE(made);
    RefPtr<Data> written = DocHelper::WriteDOCDocumentToDOCData(*made, nullptr, nullptr, nullptr);
    ASSERT_TRUE(written);
    RefPtr<DOCDocument> read = ReadRecords(*written);
    ASSERT_TRUE(read);
    RefPtr<Document1> remade = DOCReaderWriter::DocumentFromDOCDocument(*read);
    ASSERT_TRUE(remade);
    EXPECT_EQ(firstRows(*remade), (std::vector<bool> { true, true }));
}

// Definitions shorter than their count are read as far as they go and
// written whole; a row of more cells than a row holds is refused.
TEST(DOCTableEdits, ShortDefinitionsAndTooManyCells)
{
    RefPtr<DOCDocument> document = TableFixture();
    ASSERT_TRUE(document);
    // Count 3, one edge and no cells.
    const std::vector<uint8_t> cut = { 0x00, 0x03, 0x10, 0x00 };
    // The short operand is written as raw bytes, since the class that builds definitions would
    // give a whole one.
    document->ForRunsOfRange(*document->m_pPAPXFKPs_, 6, 1,
        [&](PX& run) { DocHelper::SetPropertyData(run, 0xD608, cut.data(), static_cast<uint32_t>(cut.size())); });
    document->SetTableCellWidth(0, 1, 0, 2, true, false, 500, 0);
    std::optional<TDefTableOperand> written = RowDefinition(*document, 6);
    ASSERT_TRUE(written);
    // The edit works on the definition it read and writes it back complete: four edges and three
    // cells for a count of three, whatever was missing filled in.
    EXPECT_EQ(written->m_usColumns, 3u);
    ASSERT_EQ(written->m_pXASs.size(), 4u);
    ASSERT_EQ(written->m_pTC80s.size(), 3u);
    // Only the width of the last cell is compared, because the places of the filled-in edges are
    // not what the test is about.
    EXPECT_EQ(written->m_pXASs[3] - written->m_pXASs[2], 500);
    EXPECT_EQ(document->GetUnmirroredEditReason(), "");
    // 64 cells in one row.
    std::u16string text;
    // Two characters per cell, so the 64 cells take cps 0 to 127 and the mark behind them is cp
    // 128.
    for (int i = 0; i < 64; ++i)
        text += u"x\x07";
    text += u"\x07"
            u"after\r";
    RefPtr<DOCDocument> wide = ReadRecords(CompoundFileOf(BuildFixture(text, true)));
    ASSERT_TRUE(wide);
    // Flags cp 128 as a row end, as the builder knows only text and writes no table properties.
    wide->SetParagraphProperty(128, 1, 0x2417, 1);
    wide->SetTableRowHeight(0, 1, 0, true, 0.5, false);
    EXPECT_NE(wide->GetUnmirroredEditReason().find("table row"), std::string::npos);
    // The height must not be on the row end that the refused edit was aimed at.
    EXPECT_EQ(OperandAt(*wide, true, 128, 0x9407), std::nullopt);
}

} // namespace formatedits
} // namespace kelmo
