// Formatting and structure edits of the word-processing document: styles
// and their backing fields, lists and indents, sections and breaks, notes
// and bookmarks, each with its undo.

#include "DocumentTestSupport.h"

#include "Engine/DOC/DOCDocument.h"
#include "Engine/DOCX/DOCXDocument.h"
#include "Engine/DOCX/DOCXDocumentObject.h"
#include "Engine/DOCXReaderWriter/DOCXDocumentModifier.h"
#include "Engine/Document/Styles/NamedStyle.h"
#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Lists/DocumentListInfo.h"
#include "Engine/Document/Tree/DocumentObjectContainer1.h"
#include "Engine/Document/Styles/DocumentParagraphStyle.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/Document/Undo/DocumentUndoCookie.h"
#include "Engine/Document/EmbeddedDocument.h"
#include "Engine/Document/Tree/HeaderFooter1.h"
#include "Engine/Document/Styles/LineSpacing.h"
#include "Engine/Document/Styles/MarginInfo.h"
#include "Engine/Document/Lists/NonDocumentListLevelGroup.h"
#include "Engine/Document/Styles/NonDocumentParagraphStyle.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Styles/TabInfo.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Engine/OfficeDocument/Undo/OfficeUndoManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace kelmo;

namespace formatedits_test {

// Every mirror call of these edits, as text.
class RecordingFormatDOC final : public DOCDocument {
public:
    static Ref<RecordingFormatDOC> Create() { return adoptRef(new RecordingFormatDOC()); }
    // Calls are kept in the order they arrive, and the tests compare the whole vector, so an
    // extra, missing or reordered write fails just as a wrong value does.
    std::vector<std::string> calls;
    // One batch of field writes becomes one line: the range as start and length, then each write
    // in batch order. Two writes in one batch and two batches of one write therefore read
    // differently, which lets a test see that an edit reached the backing in a single call.
    void WriteParagraphFields(uint32_t cp, uint32_t length, const ParagraphFieldWrites& writes) override
    {
        std::string line = "fields(" + std::to_string(cp) + "," + std::to_string(length) + ")";
        for (const ParagraphFieldWrite& write : writes)
            line += " " + Describe(write);
        calls.push_back(line);
    }
    void InsertText(uint32_t cp, std::u16string_view text) override
    {
        // Only the first code unit is recorded, as its decimal value, so a page break shows as 12.
        // Empty text is logged as -1, because there is no first unit to read.
        calls.push_back("InsertText(" + std::to_string(cp) + "," + std::to_string(text.empty() ? -1 : text[0]) + ")");
    }
    void SetSectionColumns(uint32_t cp, uint32_t cpEnd, uint32_t count) override
    {
        calls.push_back("SetSectionColumns(" + std::to_string(cp) + "," + std::to_string(cpEnd) + ","
            + std::to_string(count) + ")");
    }
    void AddSectionBreak(uint32_t cp, int32_t sbkc) override
    {
        calls.push_back("AddSectionBreak(" + std::to_string(cp) + "," + std::to_string(sbkc) + ")");
    }
    void AddFootnote(uint32_t cp, std::u16string_view) override
    {
        calls.push_back("AddFootnote(" + std::to_string(cp) + ")");
    }
    // Turns one write into the text used in the expected lists. It is static so that both
    // recorders and the field table test share one format; a change here changes the expected
    // strings of all three.
    static std::string Describe(const ParagraphFieldWrite& write)
    {
        std::string text = write.Name();
        switch (write.field) {
        case ParagraphFieldWrite::kLineSpacing:
            if (write.clear)
                return "ClearParagraphLineSpacing";
            // The number is printed in fixed notation and cut to four characters, so 240 becomes
            // "240." with its point. Values that differ only after the fourth character look the
            // same here.
            return text + "=" + std::to_string(write.value) + "/" + std::to_string(write.number).substr(0, 4);
        case ParagraphFieldWrite::kNoList:
            // For this field the clear flag picks between two calls: taking the paragraph's own
            // list setting away, or writing that it is in no list.
            return write.clear ? "ClearParagraphList" : text;
        case ParagraphFieldWrite::kTabStops:
            // Tab stops are reported by name alone, whether they are set or cleared, so a test can
            // see that they were written but not which stops they were.
            return text;
        default:
            // A clearing write carries no value worth comparing, so its name stands alone; a
            // setting write adds "=" and the value, as in SetParagraphSpaceBelow=200.
            return write.clear ? text : text + "=" + std::to_string(write.value);
        }
    }
};

// The package's side: each call by paragraph name ("p0", "p1"...).
class RecordingFormatDOCX final : public DOCXDocument {
public:
    static Ref<RecordingFormatDOCX> Create() { return adoptRef(new RecordingFormatDOCX()); }
    std::vector<std::string> calls;
    // Plain pointers in paragraph order, filled by the test, which must keep the elements alive
    // itself. The index here becomes the "p" number in the recorded calls.
    std::vector<DOCXDocumentObject*> elements;
    // Looks an element up by identity. An element the test did not register gives "?" and a null
    // one "null", so a call made with the wrong paragraph shows up in the comparison instead of
    // crashing the recorder.
    std::string Name(const Object* e) const
    {
        for (size_t i = 0; i < elements.size(); ++i) {
            if (elements[i] == e)
                return "p" + std::to_string(i);
        }
        return e ? "?" : "null";
    }
    bool WriteParagraphFields(DOCXDocumentObject* first, DOCXDocumentObject* last, bool includeLast,
        const ParagraphFieldWrites& writes) override
    {
        std::string line = "fields(" + Name(first) + "," + Name(last) + "," + std::to_string(includeLast) + ")";
        for (const ParagraphFieldWrite& write : writes)
            line += " " + RecordingFormatDOC::Describe(write);
        calls.push_back(line);
        // Success is reported so that the edit under test carries on as it would with a package
        // that took the write.
        return true;
    }
    bool SetParagraphNamedStyle(DOCXDocumentObject* paragraph, const String* id) override
    {
        calls.push_back("pStyle(" + Name(paragraph) + "," + (id ? id->UTF8() : "none") + ")");
        return true;
    }
    bool AddPageBreak(DOCXDocumentObject* paragraph, uint32_t offset) override
    {
        calls.push_back("AddPageBreak(" + Name(paragraph) + "," + std::to_string(offset) + ")");
        return true;
    }
    RefPtr<Object> AddSectionBreak(DOCXDocumentObject* paragraph, uint32_t offset, const char* type) override
    {
        calls.push_back("AddSectionBreak(" + Name(paragraph) + "," + std::to_string(offset) + "," + type + ")");
        // There is no section element to hand back. The package test still expects the document's
        // own section break to succeed with this null result.
        return nullptr;
    }
    bool AddFootnote(DOCXDocumentObject* paragraph, uint32_t offset, std::u16string_view text) override
    {
        calls.push_back(
            "AddFootnote(" + Name(paragraph) + "," + std::to_string(offset) + "," + String::Create(text)->UTF8() + ")");
        return true;
    }
    bool InsertBookmark(Object* bookmark, DOCXDocumentObject* start, uint32_t startOffset, DOCXDocumentObject* end,
        uint32_t endOffset) override
    {
        // The cast is unchecked and the name is read at once, so the caller must pass a
        // DocumentBookmark that has a name.
        auto* b = static_cast<DocumentBookmark*>(bookmark);
        calls.push_back("InsertBookmark(" + b->GetName()->UTF8() + "," + Name(start) + "," + std::to_string(startOffset)
            + "," + Name(end) + "," + std::to_string(endOffset) + ")");
        return true;
    }
    bool DeleteBookmark(Object* bookmark) override
    {
        calls.push_back("DeleteBookmark(" + static_cast<DocumentBookmark*>(bookmark)->GetName()->UTF8() + ")");
        return true;
    }
};

// A document with one run of starting text, plus shortcuts for reading it back and stepping its
// history. Each "\r" in the text ends a paragraph, and the last paragraph has its own mark:
// "abcdef" reads back as "abcdef\r", 7 glyphs. Offsets in the tests count those marks.
struct FormatDocument {
    Ref<Document1> document = Document1::Create();
    explicit FormatDocument(std::u16string_view text)
    {
        // The first section needs a paragraph before there is a place to insert at offset 0. With
        // empty text this paragraph is all the document has, and tests that build their own runs
        // add them to it.
        static_cast<DocumentObjectContainer1*>(Content().GetChildSlot(0))->EnsureHasAParagraph();
        Ref<DocumentPosition> at = At(0);
        if (!text.empty())
            document->InsertText(*at, text);
        Content().ClearCache();
    }
    DocumentContent& Content() { return *document->GetDocumentContent(); }
    Ref<DocumentPosition> At(uint32_t offset)
    {
        return DocumentPosition::Create(&Content(), static_cast<int32_t>(offset));
    }
    // The tests use the result without a null check, so the offset must lie inside the document.
    Paragraph1* ParagraphAt(uint32_t offset) { return Content().GetParagraphAtOffsetEx(offset, true, 1); }
    // The cast relies on the content's direct children being sections. After an edit that adds or
    // joins sections the index has to be looked up afresh, since the section at a slot may be a
    // different object.
    Section1* SectionAt(uint32_t index) { return static_cast<Section1*>(Content().GetChildSlot(index)); }
    std::string Text() { return Content().GetText()->UTF8(); }
    OfficeUndoManager& Undo() { return *document->GetUndoManager(); }
    // Undoes exactly one step and returns the cookie, from which a test can read the selection
    // that the step asks for. The cache is dropped afterwards so that the next offset or length is
    // worked out from the changed tree.
    Ref<DocumentUndoCookie> UndoStep()
    {
        Ref<DocumentUndoCookie> cookie = DocumentUndoCookie::Create();
        Undo().Undo(cookie.get());
        Content().ClearCache();
        return cookie;
    }
    Ref<DocumentUndoCookie> RedoStep()
    {
        Ref<DocumentUndoCookie> cookie = DocumentUndoCookie::Create();
        Undo().Redo(cookie.get());
        Content().ClearCache();
        return cookie;
    }
    // Reads the margin from the paragraph's own style and returns -1 if there is no style, no
    // margin info, no left value, or a left value marked as cleared. The bits must be tested,
    // because margin info may exist for another side alone: a paragraph with just a right margin
    // still gives -1.
    double LeftMargin(uint32_t offset)
    {
        ParagraphStyleBase* style = ParagraphAt(offset)->GetParagraphStyle();
        MarginInfo* margins = style ? style->GetMarginInfo_() : nullptr;
        return margins && margins->HasBits(MarginInfo::kLeft) && !margins->HasBits(MarginInfo::kLeftCleared)
            ? margins->GetLeftMargin_()
            : -1;
    }
};

// A missing style counts as not bold, so the tests can ask about runs and marks that never had a
// style.
bool Bold(CharacterStyle* style)
{
    return style && style->GetBold();
}

} // namespace formatedits_test

using namespace formatedits_test;

// ---- Character styles ----

TEST(FormatEdits, BoldReachesTheMarkOnlyThroughIt)
{
    // In "abc\rdef" the letters are glyphs 0 to 2 and the mark is glyph 3. The end is exclusive: a
    // range to 4 takes the mark in, a range to 3 stops just before it. The mark's formatting is
    // held in the paragraph's initial character style.
    struct Case {
        uint32_t end;
        bool mark;
    };
    for (Case c : { Case { 4, true }, Case { 3, false } }) {
        SCOPED_TRACE(c.end);
        FormatDocument t(u"abc\rdef");
        Ref<CharacterStyle> bold = CharacterStyle::Create();
        bold->SetBold(true);
        ASSERT_TRUE(t.document->SetTextStyle(0, c.end, *bold, false));
        Paragraph1* first = t.ParagraphAt(0);
        EXPECT_EQ(Bold(first->GetInitialCharacterStyle()), c.mark);
        EXPECT_TRUE(Bold(static_cast<TextRun*>(first->GetChildSlot(0))->GetCharacterStyle()));
        // The second paragraph is untouched either way.
        EXPECT_FALSE(Bold(static_cast<TextRun*>(t.ParagraphAt(4)->GetChildSlot(0))->GetCharacterStyle()));
        // Undo has to clear both places that the edit may have written, the run and the mark. The
        // paragraph and its run are looked up again after each step, so the test does not lean on
        // the old objects surviving it.
        t.UndoStep();
        EXPECT_FALSE(Bold(t.ParagraphAt(0)->GetInitialCharacterStyle()));
        EXPECT_FALSE(Bold(static_cast<TextRun*>(t.ParagraphAt(0)->GetChildSlot(0))->GetCharacterStyle()));
        t.RedoStep();
        EXPECT_EQ(Bold(t.ParagraphAt(0)->GetInitialCharacterStyle()), c.mark);
        EXPECT_TRUE(Bold(static_cast<TextRun*>(t.ParagraphAt(0)->GetChildSlot(0))->GetCharacterStyle()));
    }
}

// ---- Paragraph styles and their backing fields ----

TEST(FormatEdits, ParagraphRangeEndingAtAStartLeavesThatParagraph)
{
    // The paragraphs start at 0, 4 and 8. The range 1 to 8 ends exactly at the third one's start,
    // so it touches two paragraphs, and each touched paragraph is styled whole although the range
    // begins in the middle of the first.
    FormatDocument t(u"one\rtwo\rthree");
    Ref<RecordingFormatDOC> doc = RecordingFormatDOC::Create();
    // The recorder is attached after the text is in, so the log holds the style edit alone.
    t.document->m_pDOCDocument = doc.get();
    Ref<DocumentParagraphStyle> centred = DocumentParagraphStyle::Create();
    centred->SetAlignment_(ParagraphStyleBase::kCentre);
    // From inside paragraph 1 to the start of paragraph 3.
    ASSERT_TRUE(t.document->SetParagraphStyleEx(1, 8, *centred, false));
    // Returns -1 both for a paragraph without a style and for a style that sets no alignment,
    // which keeps "none" apart from every alignment value checked here.
    auto aligned = [&t](uint32_t offset) {
        int32_t value = -1;
        ParagraphStyleBase* style = t.ParagraphAt(offset)->GetParagraphStyle();
        return style && style->GetAlignment(&value) ? value : -1;
    };
    EXPECT_EQ(aligned(0), 1);
    EXPECT_EQ(aligned(4), 1);
    EXPECT_EQ(aligned(8), -1);
    // The backing range is the first two paragraphs' cps, 0 to 8.
    EXPECT_EQ(doc->calls, (std::vector<std::string> { "fields(0,8) SetParagraphAlignment=1" }));
    // The log is emptied before each step so that the calls of the edit, the undo and the redo are
    // judged separately.
    doc->calls.clear();
    t.UndoStep();
    EXPECT_EQ(aligned(0), -1);
    EXPECT_EQ(aligned(4), -1);
    // The backing loses the alignment again rather than taking a left one.
    for (const std::string& call : doc->calls)
        EXPECT_EQ(call.find("SetParagraphAlignment"), std::string::npos) << call;
    doc->calls.clear();
    t.RedoStep();
    EXPECT_EQ(aligned(0), 1);
    EXPECT_EQ(aligned(4), 1);
    EXPECT_EQ(aligned(8), -1);
    EXPECT_EQ(doc->calls, (std::vector<std::string> { "fields(0,8) SetParagraphAlignment=1" }));
    // The recorder is declared after the document and so is released before it. Unhooking it here
    // means the document does not reach the end of the test still pointing at it.
    t.document->m_pDOCDocument = nullptr;
}

// Each row builds a fresh style and turns it into field writes without any document. Order counts
// as well as content, since the two lists are compared element by element. Distances become twips
// at 1440 to the inch: 10/72 inch gives 200 and 0.1 inch gives 144.
TEST(FormatEdits, FieldMirrorTable)
{
    using Build = void (*)(ParagraphStyleBase&);
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas in the table can't capture anything; each row
        // has to set up its style from the argument alone.
        Build build;
        // False writes just the fields that the style sets or clears, as a merge needs. True
        // writes the full set of ten, with a clearing write for a field the style lacks, so that
        // nothing of the paragraph's earlier formatting is left behind.
        bool replace;
        std::vector<std::string> writes;
    };
    const Case cases[] = {
        { "space below 10 pt", [](ParagraphStyleBase& s) { s.GetMarginInfoForWriting()->SetBottomMargin_(10.0 / 72); },
            false, { "SetParagraphSpaceBelow=200" } },
        // A style put back whole that was in no list and had no spacing of
        // its own leaves the paragraph in none and on its named style's
        // spacing (never an explicit single).
        { "replace with alignment only", [](ParagraphStyleBase& s) { s.SetAlignment_(ParagraphStyleBase::kRight); },
            true,
            { "ClearParagraphList", "SetParagraphAlignment=2", "ClearParagraphLeftMargin", "ClearParagraphRightMargin",
                "ClearParagraphSpaceAbove", "ClearParagraphSpaceBelow", "ClearParagraphFirstLeftIndent",
                "ClearParagraphLineSpacing", "ClearParagraphNoSpaceWhenAdjacentSameStyle", "SetParagraphTabStops" } },
        // An undone alignment on a paragraph that had none leaves none,
        // never an explicit left.
        { "replace without alignment",
            [](ParagraphStyleBase& s) { s.GetMarginInfoForWriting()->SetBottomMargin_(0.1); }, true,
            { "ClearParagraphList", "ClearParagraphAlignment", "ClearParagraphLeftMargin", "ClearParagraphRightMargin",
                "ClearParagraphSpaceAbove", "SetParagraphSpaceBelow=144", "ClearParagraphFirstLeftIndent",
                "ClearParagraphLineSpacing", "ClearParagraphNoSpaceWhenAdjacentSameStyle", "SetParagraphTabStops" } },
        { "left cleared without replace",
            [](ParagraphStyleBase& s) { s.GetMarginInfoForWriting()->ClearLeftMargin_(); }, false,
            { "ClearParagraphLeftMargin" } },
        { "left beyond 16 bits clamps", [](ParagraphStyleBase& s) { s.GetMarginInfoForWriting()->SetLeftMargin_(100); },
            false, { "SetParagraphLeftMargin=32767" } },
        { "negative beyond 16 bits clamps",
            [](ParagraphStyleBase& s) { s.GetMarginInfoForWriting()->SetRightMargin_(-100); }, false,
            { "SetParagraphRightMargin=-32768" } },
        { "first line, exact line spacing",
            [](ParagraphStyleBase& s) {
                // 0.25 inch gives 360 twips. The 12 points of line height are written in
                // twentieths of a point, 12 x 20 = 240, which the recorder prints after the slash
                // as "240.".
                s.SetFirstLineOffset_(0.25);
                s.GetLineSpacingForWriting()->SetLineSpacingPointSize_(12, true);
            },
            false, { "SetParagraphFirstLeftIndent=360", "SetParagraphLineSpacing=1/240." } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<DocumentParagraphStyle> style = DocumentParagraphStyle::Create();
        c.build(*style);
        std::vector<std::string> got;
        for (const ParagraphFieldWrite& write : DocumentContent::ParagraphStyleFieldWrites(style.get(), c.replace))
            got.push_back(RecordingFormatDOC::Describe(write));
        EXPECT_EQ(got, c.writes);
    }
}

// A twip is 1/1440 inch. Halves round away from zero: 1/2880 inch is 0.5 twip and gives 1, its
// negative gives -1. Beyond 16 bits the value stops at the nearer end: 23 inches would be 33120
// and is held to 32767. NaN has no nearer end and gives 0, while the infinities go to the two
// ends.
TEST(FormatEdits, TwipsAreRoundedAndHeldToSixteenBits)
{
    struct Case {
        double inches;
        int32_t twips;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (Case c : { Case { 0.5, 720 }, Case { 10.0 / 72, 200 }, Case { 1.0 / 2880, 1 }, Case { -1.0 / 2880, -1 },
             Case { 23, 32767 }, Case { -23, -32768 }, Case { nan, 0 }, Case { inf, 32767 }, Case { -inf, -32768 } }) {
        SCOPED_TRACE(c.inches);
        EXPECT_EQ(InchesToTwips16(c.inches), c.twips);
    }
}

// ---- Lists ----

TEST(FormatEdits, BulletedListTakesOneDocumentGroupAndEqualListsShareIt)
{
    // Two separate edits put the first and second paragraphs in the same list style. The second
    // edit must find the group that the first one brought into the document, or the file would
    // gain a backing list for each paragraph.
    FormatDocument t(u"one\rtwo\rthree");
    int made = 0;
    // Stands in for the creation of the backing list. It counts its calls, and the string it
    // returns serves just as an object whose identity can be compared between paragraphs.
    t.document->MakeLowLevelList = [&made](DocumentListLevelGroup&) -> RefPtr<Object> {
        ++made;
        return RefPtr<Object>(String::Create(u"list"));
    };
    // A range with equal start and end still selects the paragraph that holds the offset.
    ASSERT_TRUE(t.document->SetParagraphsListStyle(0, 0, 1));
    ASSERT_TRUE(t.document->SetParagraphsListStyle(4, 4, 1));
    auto group = [&t](uint32_t offset) {
        // The list info may be of another type, in which case there is no group and null is
        // returned. The paragraph must already have a style, because that is not checked here.
        auto* info = dynamic_cast<DocumentListInfo*>(t.ParagraphAt(offset)->GetParagraphStyle()->GetListInfo_());
        return info ? info->GetListLevelGroup_() : nullptr;
    };
    ASSERT_TRUE(group(0));
    ASSERT_TRUE(group(4));
    // Cloned for the document once; the shared default stays a template.
    EXPECT_FALSE(group(0)->IsTemplate());
    EXPECT_EQ(t.document->GetListLevelGroups().size(), 1u);
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(group(0)->GetLowLevelDocumentList());
    EXPECT_EQ(group(4)->GetLowLevelDocumentList(), group(0)->GetLowLevelDocumentList());
    // A paragraph outside both ranges must not even be given an empty style.
    EXPECT_EQ(t.ParagraphAt(8)->GetParagraphStyle(), nullptr);
    // Undo takes the second paragraph out of the list; redo puts it back in
    // the same group without another backing list.
    DocumentListLevelGroup* shared = group(0);
    t.UndoStep();
    // Undo may leave the paragraph with no style at all or with one that is no longer a list;
    // either counts as being out of the list.
    EXPECT_FALSE(t.ParagraphAt(4)->GetParagraphStyle() && t.ParagraphAt(4)->GetParagraphStyle()->IsList());
    EXPECT_EQ(group(0), shared);
    t.RedoStep();
    // Comparing pointers shows that redo went back to the same group object and did not make an
    // equal copy.
    EXPECT_EQ(group(4), shared);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(t.document->GetListLevelGroups().size(), 1u);
}

// The same two commands act in two ways. A list paragraph moves one level, held between 0 and 8,
// and its left margin stays unset. A plain paragraph has its left margin changed by the distance
// given, here 0.5 inch.
TEST(FormatEdits, IndentAndOutdentStopAtTheirLimits)
{
    struct Case {
        const char* what;
        bool list;
        uint32_t level;
        double left; // <0: none
        bool indent;
        uint32_t wantLevel;
        // -1 means that no left margin is left on the paragraph. Taking 0.5 from 0.3 would pass
        // zero, so the margin is removed rather than set to 0.
        double wantLeft;
    };
    const Case cases[] = {
        { "list at 8", true, 8, -1, true, 8, -1 },
        { "list at 0 outdented", true, 0, -1, false, 0, -1 },
        { "list at 3", true, 3, -1, true, 4, -1 },
        { "plain indented", false, 0, -1, true, 0, 0.5 },
        { "0.3 outdented by 0.5", false, 0, 0.3, false, 0, -1 },
        { "1.2 outdented by 0.5", false, 0, 1.2, false, 0, 0.7 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FormatDocument t(u"text");
        Ref<RecordingFormatDOC> doc = RecordingFormatDOC::Create();
        // The starting state is applied before the recorder is attached, so that the log shows
        // what the indent or outdent wrote and nothing of the preparation.
        Ref<DocumentParagraphStyle> setup = DocumentParagraphStyle::Create();
        if (c.list) {
            setup->GetListInfoForWriting()->SetList_(true);
            setup->GetListInfoForWriting()->SetListStyle_(1);
            setup->SetListIndentLevel_(c.level);
        }
        if (c.left >= 0)
            setup->GetMarginInfoForWriting()->SetLeftMargin_(c.left);
        if (c.list || c.left >= 0) {
            ASSERT_TRUE(t.document->SetParagraphStyleEx(0, 0, *setup, false));
        }
        t.document->m_pDOCDocument = doc.get();
        if (c.indent)
            t.document->IndentParagraphs(0, 0, 0.5);
        else
            t.document->OutdentParagraphs(0, 0, 0.5);
        t.document->m_pDOCDocument = nullptr;
        ParagraphStyleBase* style = t.ParagraphAt(0)->GetParagraphStyle();
        if (c.list) {
            EXPECT_EQ(style->GetListIndentLevel(), c.wantLevel);
        }
        // A tolerance is used because 1.2 - 0.5 need not be the same double as 0.7.
        EXPECT_NEAR(t.LeftMargin(0), c.wantLeft, 1e-9);
        // An edit that changes nothing must not write to the backing either. A list row expects
        // silence when its level stays put, at 8 or at 0; a plain paragraph would expect it when
        // it has no margin to take away.
        bool unchanged = c.list ? c.level == c.wantLevel : c.left < 0 && !c.indent;
        EXPECT_EQ(doc->calls.empty(), unchanged);
        // The range is 5 long, the four letters and the paragraph mark; 0.5 inch is 720 twips.
        if (!c.list && c.indent) {
            EXPECT_EQ(doc->calls, (std::vector<std::string> { "fields(0,5) SetParagraphLeftMargin=720" }));
        }
        // The backing gets a clear and not an explicit 0, so the paragraph falls back to what its
        // named style gives.
        if (!c.list && !c.indent && c.wantLeft < 0) {
            EXPECT_EQ(doc->calls, (std::vector<std::string> { "fields(0,5) ClearParagraphLeftMargin" }));
        }
    }
}

TEST(FormatEdits, IndentingSeveralParagraphsIsOneUndoStepWithItsFlag)
{
    // The paragraphs start at 0, 2 and 4, and the range 0 to 5 reaches into the third. One undo
    // must take the indent off all three together.
    FormatDocument t(u"a\rb\rc");
    // A right margin that a replacing redo would clear.
    Ref<DocumentParagraphStyle> right = DocumentParagraphStyle::Create();
    right->GetMarginInfoForWriting()->SetRightMargin_(0.25);
    ASSERT_TRUE(t.document->SetParagraphStyleEx(0, 5, *right, false));
    ASSERT_TRUE(t.document->IndentParagraphs(0, 5, 0.5));
    for (uint32_t at : { 0u, 2u, 4u })
        EXPECT_DOUBLE_EQ(t.LeftMargin(at), 0.5);
    t.UndoStep();
    for (uint32_t at : { 0u, 2u, 4u })
        EXPECT_EQ(t.LeftMargin(at), -1);
    t.RedoStep();
    for (uint32_t at : { 0u, 2u, 4u }) {
        // Whether the edit merges or replaces has to be kept with the undo step. A redo that
        // replaced would bring the left margin back but lose the right margin of 0.25, which was
        // set by an earlier step.
        EXPECT_DOUBLE_EQ(t.LeftMargin(at), 0.5);
        // The merging edit merges again on redo.
        EXPECT_DOUBLE_EQ(t.ParagraphAt(at)->GetParagraphStyle()->GetMarginInfo_()->GetRightMargin_(), 0.25);
    }
}

// Slide text keeps a paragraph's own indent at the same distance from its
// level's indent when the level changes: own 1.0 over level indents 0.5
// (level 0) and 1.0 (level 1) gives 1.5 after indenting, and back again.
TEST(FormatEdits, SlideTextIndentKeepsItsDistanceFromTheLevelIndent)
{
    Ref<EmbeddedDocument> text = EmbeddedDocument::Create();
    Ref<NonDocumentListLevelGroup> group = NonDocumentListLevelGroup::Create(false, false);
    const double levelIndents[] = { 0.5, 1.0, 1.75 };
    for (uint32_t level = 0; level < 3; ++level) {
        Ref<NonDocumentParagraphStyle> levelStyle = NonDocumentParagraphStyle::Create();
        levelStyle->GetMarginInfoForWriting()->SetLeftMargin_(levelIndents[level]);
        // Each level of the group gets its own indent. The steps are uneven on purpose for this
        // check: 0.5 from level 0 to 1, but 0.75 from level 1 to 2, so a fixed distance can't pass
        // for the level's own.
        group->SetStylesAt(level, CharacterStyle::Create(), levelStyle);
    }
    text->SetListGroup(group);
    auto* section = static_cast<Section1*>(text->GetDocumentContent()->GetChildSlot(0));
    Paragraph1* item = section->NewParagraph(BaseChildObject1::kAppend);
    item->AddObject_(TextRun::Create(u"item"), BaseChildObject1::kAppend);
    ParagraphStyleBase* setup = item->GetOrCreateParagraphStyle();
    // Paragraphs inside slide text get a different style class from those of a document body. The
    // list type below is set through it, so the type is checked first.
    ASSERT_TRUE(dynamic_cast<NonDocumentParagraphStyle*>(setup));
    setup->GetListLevelStyleForWriting()->SetListType(11);
    setup->SetListIndentLevel_(0);
    setup->GetMarginInfoForWriting()->SetLeftMargin_(1.0);
    // Without list membership the paragraph would count as a plain one, and the test would no
    // longer exercise the change of level.
    ASSERT_TRUE(setup->IsList());
    // The paragraph and its run were added straight to the tree, so cached offsets are dropped
    // before an edit resolves offset 0.
    text->GetDocumentContent()->ClearCache();

    auto level = [&] { return item->GetParagraphStyle()->GetListIndentLevel(); };
    // Returns the indent only if the lookup reports it as set here; otherwise -1. That way an
    // indent taken from the level can't be mistaken for the paragraph's own.
    auto own = [&] {
        double value = -1;
        bool here = false;
        item->GetParagraphStyle()->GetListIndentAtEx(&value, true, &here, true);
        return here ? value : -1;
    };
    ASSERT_TRUE(text->IndentParagraphs(0, 0, 0.5));
    EXPECT_EQ(level(), 1u);
    EXPECT_DOUBLE_EQ(own(), 1.5);
    // The level change and the re-base are one step.
    ASSERT_TRUE(text->GetUndoEnabled());
    // One undo has to restore the level and the indent together. If they were two steps, the item
    // would be left at a level whose indent does not match its own.
    text->GetUndoManager()->Undo(DocumentUndoCookie::Create().get());
    EXPECT_EQ(level(), 0u);
    EXPECT_DOUBLE_EQ(own(), 1.0);
    text->GetUndoManager()->Redo(DocumentUndoCookie::Create().get());
    EXPECT_EQ(level(), 1u);
    EXPECT_DOUBLE_EQ(own(), 1.5);
    // The own indent moves by the difference between the levels, not by the 0.5 passed in: 1.5 -
    // 1.0 + 1.75 = 2.25.
    ASSERT_TRUE(text->IndentParagraphs(0, 0, 0.5));
    EXPECT_EQ(level(), 2u);
    EXPECT_DOUBLE_EQ(own(), 2.25);
    // The two outdents run the sum backwards, 2.25 - 1.75 + 1.0 = 1.5 and then 1.5 - 1.0 + 0.5 =
    // 1.0, so going up and down again loses nothing.
    ASSERT_TRUE(text->OutdentParagraphs(0, 0, 0.5));
    ASSERT_TRUE(text->OutdentParagraphs(0, 0, 0.5));
    EXPECT_EQ(level(), 0u);
    EXPECT_DOUBLE_EQ(own(), 1.0);
    // Never left of 0: an own indent below the level's drops to 0.
    item->GetParagraphStyle()->GetMarginInfoForWriting()->SetLeftMargin_(0.25);
    // The own 0.25 now lies 1.5 left of level 2's indent. Outdenting to level 1 would give 0.25 -
    // 1.75 + 1.0 = -0.5, which is held at 0.
    item->GetParagraphStyle()->SetListIndentLevel_(2);
    ASSERT_TRUE(text->OutdentParagraphs(0, 0, 0.5));
    EXPECT_EQ(level(), 1u);
    EXPECT_DOUBLE_EQ(own(), 0.0);
}

TEST(FormatEdits, TabStopsAddAndDeleteWithUndo)
{
    FormatDocument t(u"tabs");
    // This pointer is read again after every undo below, so the steps must change this tab info in
    // place and not put another in its stead.
    TabInfo* tabs = t.ParagraphAt(0)->GetOrCreateParagraphStyle()->GetTabInfoForWriting();
    ASSERT_TRUE(tabs->AddTabStop(1.5, 1, 1));
    ASSERT_TRUE(tabs->AddTabStop(3, 0, 0));
    // Deletion goes by index, so the position is looked up first.
    tabs->DeleteTabStop(static_cast<uint32_t>(tabs->GetTabStopIndex(1.5)));
    EXPECT_EQ(tabs->GetTabStopCount(), 1u);
    t.UndoStep();
    EXPECT_EQ(tabs->GetTabStopCount(), 2u);
    // A negative index means that no stop stands there. It is ruled out before the cast to an
    // unsigned index, where it would become a huge number.
    ASSERT_GE(tabs->GetTabStopIndex(1.5), 0);
    // Undoing the deletion must restore the whole stop, with its leader, and not just its
    // position.
    EXPECT_EQ(tabs->GetTabStop(static_cast<uint32_t>(tabs->GetTabStopIndex(1.5)))->GetLeaderType(), 1);
    // The two additions are separate steps, so it takes two more undos to empty the list.
    t.UndoStep();
    t.UndoStep();
    EXPECT_EQ(tabs->GetTabStopCount(), 0u);
}

// ---- Sections and breaks ----

TEST(FormatEdits, ColumnCountsAreHeldToOneToTwelve)
{
    // The largest unsigned value must land on 12. If the count were read as signed, it would be -1
    // and end at 1 instead.
    struct Case {
        uint32_t asked;
        uint32_t got;
    };
    for (Case c : { Case { 0, 1 }, Case { 20, 12 }, Case { 3, 3 }, Case { 0xFFFFFFFF, 12 } }) {
        SCOPED_TRACE(c.asked);
        FormatDocument t(u"abc");
        ASSERT_TRUE(t.document->SetSectionColumns(0, 0, c.asked));
        EXPECT_EQ(t.SectionAt(0)->GetColumnCount(), c.got);
        t.UndoStep();
        EXPECT_EQ(t.SectionAt(0)->GetColumnCount(), 1u);
    }
}

TEST(FormatEdits, SectionBreakMidParagraphSplitsTheSection)
{
    FormatDocument t(u"first\rabcdef\rlast");
    Section1& section = *t.SectionAt(0);
    // The columns and the header are set on the section beforehand, so that the test can see the
    // new section take over both.
    section.SetColumnCount_(3);
    section.GetOrCreateDefaultHeader()->EnsureHasAParagraph();
    // The middle paragraph starts at 6, so offset 9 lies between "c" and "d".
    Ref<DocumentPosition> at = t.At(9);
    ASSERT_TRUE(t.document->AddSectionBreak(*at, Section1::kNextPage));
    // The caller's position is moved past the break, so typing goes on in the new section.
    EXPECT_EQ(at->GetGlyphOffset(), 10);
    ASSERT_EQ(t.Content().GetChildSlotCount(), 2u);
    Section1& next = *t.SectionAt(1);
    EXPECT_EQ(next.GetBreakType(), 2);
    EXPECT_EQ(next.GetColumnCount(), 3u);
    EXPECT_TRUE(next.GetDefaultHeader());
    // The first half ends the first section without a mark.
    auto* ender = static_cast<Paragraph1*>(section.GetLastObject());
    EXPECT_FALSE(ender->HasEndMarker());
    // Just the three letters count: the paragraph that ends a section has no mark of its own, and
    // the break takes up that one glyph instead.
    EXPECT_EQ(ender->GetGlyphLength(), 3u);
    // The break stands where the mark was.
    EXPECT_EQ(t.Text(), "first\rabc\rdef\rlast\r");
    // The text had 18 glyphs with its three marks, and the break adds one. In the text it reads as
    // "\r", the same as a paragraph mark.
    EXPECT_EQ(t.Content().GetGlyphLength(), 19u);
    // Undo joins them again; the survivor has the first section's set-up.
    t.UndoStep();
    ASSERT_EQ(t.Content().GetChildSlotCount(), 1u);
    EXPECT_EQ(t.Text(), "first\rabcdef\rlast\r");
    EXPECT_EQ(t.SectionAt(0)->GetColumnCount(), 3u);
    t.RedoStep();
    EXPECT_EQ(t.Content().GetChildSlotCount(), 2u);
}

// A split at a paragraph's start still needs something to end the first section, so an empty
// paragraph without a mark is left there and "two" moves over whole. The length goes from 8 to 9,
// the break being the one new glyph.
TEST(FormatEdits, SectionBreakAtAParagraphStartLeavesAnEmptyMarklessParagraph)
{
    FormatDocument t(u"one\rtwo");
    Ref<DocumentPosition> at = t.At(4);
    ASSERT_TRUE(t.document->AddSectionBreak(*at, Section1::kContinuous));
    Section1& first = *t.SectionAt(0);
    auto* last = static_cast<Paragraph1*>(first.GetLastObject());
    EXPECT_FALSE(last->HasEndMarker());
    EXPECT_EQ(last->GetGlyphLength(), 0u);
    EXPECT_EQ(t.SectionAt(1)->GetBreakType(), 0);
    EXPECT_EQ(t.Content().GetGlyphLength(), 9u);
}

TEST(FormatEdits, DeletingASectionBreakJoinsTheParagraphsAndUndoRemakesIt)
{
    FormatDocument t(u"abcdef");
    Ref<DocumentPosition> at = t.At(3);
    ASSERT_TRUE(t.document->AddSectionBreak(*at, Section1::kOddPage));
    // A column count that differs from the first section's shows later which section's properties
    // survive the join.
    t.SectionAt(1)->SetColumnCount_(4);
    // The break stands at 3; elsewhere nothing is deleted.
    Ref<DocumentPosition> elsewhere = t.At(1);
    // Deletion needs the position to be on the break itself. Elsewhere it returns false, and the
    // break is still there for the next lines to delete.
    EXPECT_FALSE(t.document->DeleteSectionBreak(*elsewhere));
    Ref<DocumentPosition> on = t.At(3);
    ASSERT_TRUE(t.document->DeleteSectionBreak(*on));
    ASSERT_EQ(t.Content().GetChildSlotCount(), 1u);
    EXPECT_EQ(t.Text(), "abcdef\r");
    // The two halves must become one paragraph again. The text alone would not be enough, since a
    // leftover paragraph without a mark or letters would not show in it.
    EXPECT_EQ(t.SectionAt(0)->GetObjectCount(), 1u);
    // One rule in model and file: the following section's properties.
    EXPECT_EQ(t.SectionAt(0)->GetColumnCount(), 4u);
    t.UndoStep();
    ASSERT_EQ(t.Content().GetChildSlotCount(), 2u);
    // The break type belongs to the section that deletion took away, so undo has to bring it back
    // along with the split.
    EXPECT_EQ(t.SectionAt(1)->GetBreakType(), 4);
    // The columns step before it reaches the re-made section.
    t.UndoStep(); // the section break
    // The first undo remade the break that was deleted; the second takes back the adding of that
    // break, which leaves one section.
    ASSERT_EQ(t.Content().GetChildSlotCount(), 1u);
}

// In the DOC text a break is an ordinary character, so the backing receives a one-character
// insertion at the position: 12 for a page break, 14 for a column break. In the tree it is a node
// of its own that splits the run in two, so "abcd" becomes a run, the break and a run.
TEST(FormatEdits, PageAndColumnBreaksAreTheirDOCCharacters)
{
    struct Case {
        bool column;
        int code;
        NodeKind kind;
    };
    for (Case c : { Case { false, 12, NodeKind::PageBreak }, Case { true, 14, NodeKind::ColumnBreak } }) {
        SCOPED_TRACE(c.code);
        FormatDocument t(u"abcd");
        Ref<RecordingFormatDOC> doc = RecordingFormatDOC::Create();
        t.document->m_pDOCDocument = doc.get();
        Ref<DocumentPosition> at = t.At(2);
        ASSERT_TRUE(c.column ? t.document->AddColumnBreak(*at) : t.document->AddPageBreak(*at));
        EXPECT_EQ(at->GetGlyphOffset(), 3);
        EXPECT_EQ(doc->calls, (std::vector<std::string> { "InsertText(2," + std::to_string(c.code) + ")" }));
        // The backing is detached before the undo, which is judged by the tree and the selection
        // alone.
        t.document->m_pDOCDocument = nullptr;
        auto kinds = [&t]() {
            std::vector<NodeKind> found;
            Paragraph1* paragraph = t.ParagraphAt(0);
            for (uint32_t i = 0; i < paragraph->GetChildSlotCount(); ++i)
                found.push_back(paragraph->GetChildSlot(i)->GetKind());
            return found;
        };
        EXPECT_EQ(kinds(), (std::vector<NodeKind> { NodeKind::TextRun, c.kind, NodeKind::TextRun }));
        EXPECT_EQ(t.Content().GetGlyphLength(), 6u);
        Ref<DocumentUndoCookie> cookie = t.UndoStep();
        EXPECT_EQ(t.Content().GetGlyphLength(), 5u);
        // Undo hands back a selection, and it starts at 2, where the break was put in, so the
        // caret returns to the place of the edit.
        ASSERT_TRUE(cookie->GetSelection());
        EXPECT_EQ(cookie->GetSelection()->GetStart()->GetGlyphOffset(), 2);
        t.RedoStep();
        EXPECT_EQ(t.Content().GetGlyphLength(), 6u);
        EXPECT_EQ(t.ParagraphAt(0)->GetChildSlot(1)->GetKind(), c.kind);
    }
}

// ---- Notes ----

TEST(FormatEdits, NotesKeepTheirTwoRunningIndices)
{
    FormatDocument t(u"0123456789012345678901234");
    // The cast is unchecked, and a refused note would give null, so the text is never empty here
    // and the offset always lies within the digits.
    auto add = [&t](uint32_t offset, bool endnote) {
        Ref<DocumentPosition> at = t.At(offset);
        return static_cast<FootEndNote*>(
            endnote ? t.document->AddEndnote(*at, u"e") : t.document->AddFootnote(*at, u"f"));
    };
    // The first number counts through footnotes and endnotes together, the second within the
    // note's own kind. Both start at 0.
    auto indices = [](FootEndNote* note) { return std::make_pair(note->GetIndex(), note->GetNoteIndex()); };
    FootEndNote* f1 = add(10, false);
    FootEndNote* e1 = add(21, true);
    // This note is added last but stands between the other two, at 15. The endnote after it
    // therefore moves on to 2 in the common count, while staying 0 among endnotes.
    FootEndNote* f2 = add(15, false);
    EXPECT_EQ(indices(f1), std::make_pair(0u, 0u));
    EXPECT_EQ(indices(f2), std::make_pair(1u, 1u));
    EXPECT_EQ(indices(e1), std::make_pair(2u, 0u));
    // One before both footnotes takes index 0 and moves theirs on.
    FootEndNote* f0 = add(2, false);
    EXPECT_EQ(indices(f0), std::make_pair(0u, 0u));
    EXPECT_EQ(indices(f1), std::make_pair(1u, 1u));
    EXPECT_EQ(indices(f2), std::make_pair(2u, 2u));
    // Deleting the middle footnote renumbers the rest.
    Ref<DocumentPosition> start = t.At(f1->GetGlyphOffset());
    // A note takes up one glyph in the text, so deleting that glyph deletes the note.
    Ref<DocumentPosition> end = t.At(f1->GetGlyphOffset() + 1);
    ASSERT_TRUE(t.document->DeleteContent(*start, *end));
    EXPECT_EQ(indices(f0), std::make_pair(0u, 0u));
    EXPECT_EQ(indices(f2), std::make_pair(1u, 1u));
    EXPECT_EQ(indices(e1), std::make_pair(2u, 0u));
    // Undo puts it back into the list and the numbering.
    t.UndoStep();
    ASSERT_EQ(t.Content().GetFootEndNotes().size(), 4u);
    // The note is fetched from the list, not through the earlier pointer, because the deletion may
    // have ended that object's life. The list is in text order, which puts the restored footnote
    // at index 1.
    FootEndNote* back = t.Content().GetFootEndNotes()[1].get();
    EXPECT_EQ(indices(back), std::make_pair(1u, 1u));
    EXPECT_EQ(indices(f2), std::make_pair(2u, 2u));
}

TEST(FormatEdits, NoteNumbersMatchAFreshCountThroughAddsDeletesUndoAndRedo)
{
    // Notes are numbered from where the list changed; after any mix of
    // steps every note must carry what a count from the start gives.
    FormatDocument t(u"The quick brown fox\rjumps over\rthe lazy dog\rand runs away");
    // The limit is set well above the 150 steps, so no early step drops off the history and undo
    // can always go back as far as the random walk asks.
    t.Undo().SetMaxUndoCount(1000);
    // Counts all notes from the start and compares. For each one, the index must equal its place
    // in the list, the index within its kind must equal the count so far, and its number must be
    // one more. Glyph offsets must rise strictly, so the list stays in text order.
    auto check = [&t](int step) {
        uint32_t counts[2] = { 0, 0 };
        uint32_t previous = 0;
        const auto& notes = t.Content().GetFootEndNotes();
        for (size_t i = 0; i < notes.size(); ++i) {
            FootEndNote& note = *notes[i];
            uint32_t& ofKind = counts[note.IsEndnote() ? 1 : 0];
            EXPECT_EQ(note.GetIndex(), i) << "step " << step;
            EXPECT_EQ(note.GetNoteIndex(), ofKind) << "step " << step;
            EXPECT_EQ(note.GetNumber(), ++ofKind) << "step " << step;
            EXPECT_TRUE(i == 0 || note.GetGlyphOffset() > previous) << "step " << step;
            previous = note.GetGlyphOffset();
        }
        // Any failure ends the loop at once; later steps would just repeat the same error many
        // times over.
        return !::testing::Test::HasFailure();
    };
    // The seed is fixed, and this generator's sequence is laid down by the standard, so a failing
    // step number can be reached again on every run.
    std::mt19937 random(77);
    for (int step = 0; step < 150; ++step) {
        const uint32_t length = t.Content().GetGlyphLength();
        const auto& notes = t.Content().GetFootEndNotes();
        const uint32_t choice = random() % 10;
        // Out of ten, six choices add, two delete, one undoes and one redoes. With no notes the
        // step always adds, since picking one to delete would divide by zero.
        if (choice < 6 || notes.empty()) {
            // The remainder stays below the last glyph's offset, so a note never goes in after the
            // final paragraph mark.
            Ref<DocumentPosition> at = t.At(static_cast<uint32_t>(random() % (length - 1)));
            if (random() % 2)
                t.document->AddEndnote(*at, u"e");
            else
                t.document->AddFootnote(*at, u"f");
        } else if (choice < 8) {
            const uint32_t offset = notes[random() % notes.size()]->GetGlyphOffset();
            Ref<DocumentPosition> start = t.At(offset);
            Ref<DocumentPosition> end = t.At(offset + 1);
            t.document->DeleteContent(*start, *end);
        } else if (choice == 8) {
            // Undo runs only while there is a note, so the step it takes back is one of this
            // loop's and the starting text stays in place.
            t.UndoStep();
        } else {
            t.RedoStep();
        }
        t.Content().ClearCache();
        if (!check(step))
            return;
    }
}

TEST(FormatEdits, NoteUndoAndRedoSelections)
{
    struct Case {
        bool endnote;
        // After redo a footnote leaves a caret at 3, while an endnote is selected, from 3 to 4.
        int64_t redoEnd;
    };
    for (Case c : { Case { false, 3 }, Case { true, 4 } }) {
        SCOPED_TRACE(c.endnote);
        FormatDocument t(u"abcdef");
        Ref<DocumentPosition> at = t.At(3);
        ASSERT_TRUE(c.endnote ? t.document->AddEndnote(*at, u"x") : t.document->AddFootnote(*at, u"x"));
        Ref<DocumentPosition> empty = t.At(1);
        // An empty note is refused and must leave no undo step behind. The description read next
        // still has to be that of the first note, and the single undo below still has to remove
        // it.
        EXPECT_FALSE(t.document->AddFootnote(*empty, u""));
        UndoAction* last = t.Undo().GetUndoActionAt(t.Undo().GetUndoListLength() - 1);
        ASSERT_TRUE(last && last->GetDescription());
        EXPECT_EQ(last->GetDescription()->UTF8(), c.endnote ? "Add Endnote" : "Add Footnote");
        Ref<DocumentUndoCookie> undo = t.UndoStep();
        EXPECT_TRUE(t.Content().GetFootEndNotes().empty());
        EXPECT_EQ(t.Text(), "abcdef\r");
        EXPECT_EQ(undo->GetSelection()->GetStart()->GetGlyphOffset(), 3);
        EXPECT_EQ(undo->GetSelection()->GetEnd()->GetGlyphOffset(), 3);
        Ref<DocumentUndoCookie> redo = t.RedoStep();
        ASSERT_EQ(t.Content().GetFootEndNotes().size(), 1u);
        EXPECT_EQ(t.Content().GetFootEndNotes()[0]->IsEndnote(), c.endnote);
        EXPECT_EQ(redo->GetSelection()->GetStart()->GetGlyphOffset(), 3);
        EXPECT_EQ(redo->GetSelection()->GetEnd()->GetGlyphOffset(), c.redoEnd);
    }
}

// ---- Bookmarks ----

TEST(FormatEdits, BookmarksFollowInsertionsAndDeletions)
{
    // The bookmark covers 10 to 20 in each case. Text put in at its start goes inside it, and text
    // put in at its end stays outside. A deletion pulls an edge that it covers back to where it
    // began: deleting 5 to 15 leaves 5 to 10. If the whole range goes, the bookmark goes too.
    struct Case {
        const char* what;
        bool insert;
        uint32_t offset;
        uint32_t count;
        uint32_t start; // UINT32_MAX: removed
        uint32_t end;
    };
    const uint32_t gone = UINT32_MAX;
    const Case cases[] = {
        { "insert 5 at its start", true, 10, 5, 10, 25 },
        { "insert 5 at its end", true, 20, 5, 10, 20 },
        { "insert 5 before it", true, 9, 5, 15, 25 },
        { "delete inside", false, 12, 5, 10, 15 },
        { "delete over its start", false, 5, 10, 5, 10 },
        { "delete over its end", false, 15, 10, 10, 15 },
        { "delete behind it", false, 25, 5, 10, 20 },
        { "delete before it", false, 0, 5, 5, 15 },
        { "delete exactly it", false, 10, 10, gone, gone },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The text can stay empty because these calls work on the bookmark offsets alone.
        FormatDocument t(u"");
        Ref<DocumentBookmark> bookmark = DocumentBookmark::Create();
        bookmark->SetStartGlyphOffset(10);
        bookmark->SetEndGlyphOffset(20);
        t.Content().AddBookmark_(bookmark);
        if (c.insert)
            t.Content().BookmarksGlyphsInserted(c.offset, c.count);
        else
            t.Content().BookmarksGlyphsDeleted(c.offset, c.count);
        if (c.start == gone) {
            EXPECT_TRUE(t.Content().GetBookmarks().empty());
            continue;
        }
        ASSERT_EQ(t.Content().GetBookmarks().size(), 1u);
        EXPECT_EQ(bookmark->GetStartGlyphOffset(), c.start);
        EXPECT_EQ(bookmark->GetEndGlyphOffset(), c.end);
    }
}

TEST(FormatEdits, PointBookmarksBesideADeletionStay)
{
    // The deletion covers 10 to 15. A bookmark without length survives at either edge, both of
    // which become 10, and is removed only when it lies strictly inside, as 12 does. Beyond the
    // deletion it moves left by 5, from 20 to 15.
    struct Case {
        uint32_t at;
        uint32_t after; // UINT32_MAX: removed
    };
    for (Case c : { Case { 10, 10 }, Case { 15, 10 }, Case { 12, UINT32_MAX }, Case { 20, 15 } }) {
        SCOPED_TRACE(c.at);
        FormatDocument t(u"");
        Ref<DocumentBookmark> point = DocumentBookmark::Create();
        point->SetStartGlyphOffset(c.at);
        point->SetEndGlyphOffset(c.at);
        t.Content().AddBookmark_(point);
        t.Content().BookmarksGlyphsDeleted(10, 5);
        if (c.after == UINT32_MAX) {
            EXPECT_TRUE(t.Content().GetBookmarks().empty());
            continue;
        }
        ASSERT_EQ(t.Content().GetBookmarks().size(), 1u);
        EXPECT_EQ(point->GetStartGlyphOffset(), c.after);
        EXPECT_EQ(point->GetEndGlyphOffset(), c.after);
    }
}

TEST(FormatEdits, BookmarkLookupAndUndoOfACoveringDeletion)
{
    FormatDocument t(u"0123456789abcdefghij");
    ASSERT_TRUE(t.document->AddBookmark(2, 4, *String::Create(u"Mark")));
    ASSERT_TRUE(t.document->AddBookmark(10, 12, *String::Create(u"later")));
    // Taken names and ranges past the end are refused.
    EXPECT_FALSE(t.document->AddBookmark(5, 6, *String::Create(u"Mark")));
    EXPECT_FALSE(t.document->AddBookmark(5, 99, *String::Create(u"far")));
    // The document refuses a second "Mark", so this one is put straight into the content. Lookup
    // must then return the first of the two, at 2 and not at 7, and names must match in case, so
    // "mark" finds nothing.
    Ref<DocumentBookmark> twin = DocumentBookmark::Create();
    twin->SetName(String::Create(u"Mark").get());
    twin->SetStartGlyphOffset(7);
    twin->SetEndGlyphOffset(8);
    t.Content().AddBookmark_(twin);
    EXPECT_EQ(t.Content().FindBookmarkByName(String::Create(u"Mark").get())->GetStartGlyphOffset(), 2u);
    EXPECT_EQ(t.Content().FindBookmarkByName(String::Create(u"mark").get()), nullptr);
    // The twin is taken out again; otherwise the name would still be found after the deletion
    // below.
    t.Content().DoDeleteBookmark(*twin);
    // Deleting 1..5 covers "Mark" and moves "later".
    Ref<DocumentPosition> start = t.At(1);
    Ref<DocumentPosition> end = t.At(5);
    ASSERT_TRUE(t.document->DeleteContent(*start, *end));
    EXPECT_EQ(t.Content().FindBookmarkByName(String::Create(u"Mark").get()), nullptr);
    DocumentBookmark* later = t.Content().FindBookmarkByName(String::Create(u"later").get());
    // Four glyphs go, so the later bookmark moves from 10 to 6.
    EXPECT_EQ(later->GetStartGlyphOffset(), 6u);
    t.UndoStep();
    DocumentBookmark* mark = t.Content().FindBookmarkByName(String::Create(u"Mark").get());
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->GetStartGlyphOffset(), 2u);
    EXPECT_EQ(mark->GetEndGlyphOffset(), 4u);
    // The same object is read before and after the undo: its offsets must be put back in place,
    // beside the return of the bookmark that was removed.
    EXPECT_EQ(later->GetStartGlyphOffset(), 10u);
    EXPECT_EQ(later->GetEndGlyphOffset(), 12u);
    // The bookmark edits themselves undo.
    ASSERT_TRUE(t.document->DeleteBookmark(*String::Create(u"later")));
    EXPECT_EQ(t.Content().FindBookmarkByName(String::Create(u"later").get()), nullptr);
    t.UndoStep();
    EXPECT_TRUE(t.Content().FindBookmarkByName(String::Create(u"later").get()));
}

TEST(FormatEdits, ManyBookmarksShiftInOnePass)
{
    // Of the 100000 bookmarks, the lower half lies in the deleted range, and about 50000 remain.
    // Every seventh ends before it starts, and such ones must come out in order: dropping them
    // would leave some 42900, below the bound of 49000.
    FormatDocument t(u"x");
    for (uint32_t i = 0; i < 100000; ++i) {
        Ref<DocumentBookmark> bookmark = DocumentBookmark::Create();
        bookmark->SetStartGlyphOffset(i);
        // Some end before they start, as hostile files have them.
        bookmark->SetEndGlyphOffset(i % 7 ? i + 3 : (i ? i - 1 : 0));
        t.Content().AddBookmark_(bookmark);
    }
    t.Content().BookmarksGlyphsDeleted(0, 50000);
    for (const Ref<DocumentBookmark>& bookmark : t.Content().GetBookmarks())
        EXPECT_LE(bookmark->GetStartGlyphOffset(), bookmark->GetEndGlyphOffset());
    EXPECT_LT(t.Content().GetBookmarks().size(), 100000u);
    EXPECT_GT(t.Content().GetBookmarks().size(), 49000u);
}

TEST(FormatEdits, PackageCallsNameTheParagraphsAndTheirOffsets)
{
    FormatDocument t(u"abcd\refgh\rij");
    Ref<RecordingFormatDOCX> package = RecordingFormatDOCX::Create();
    // This vector keeps the elements alive; the recorder holds only plain pointers to them. Both
    // are filled in paragraph order, so p0, p1 and p2 are the first, second and third paragraphs.
    std::vector<Ref<DOCXDocumentObject>> elements;
    for (uint32_t at : { 0u, 5u, 11u }) {
        elements.push_back(DOCXDocumentObject::Create(nullptr, nullptr));
        package->elements.push_back(elements.back().get());
        t.ParagraphAt(at)->SetDOCXDocumentObject(elements.back().get());
    }
    // The modifier is attached once the text is in and every paragraph is tied to its element,
    // because the package calls name paragraphs through those elements.
    t.document->m_pOfficeDocumentModifier = DOCXDocumentModifier::Create(package.get());
    Ref<DocumentParagraphStyle> after = DocumentParagraphStyle::Create();
    after->GetMarginInfoForWriting()->SetBottomMargin_(0.5);
    // Paragraphs 0 and 1; the range ends inside the second.
    ASSERT_TRUE(t.document->SetParagraphStyleEx(2, 7, *after, false));
    // A named style is written, so that it survives a save.
    NamedStyle* heading = t.document->AddNamedStyle(*String::Create(u"Heading1"), NamedStyle::kParagraph);
    ASSERT_TRUE(t.document->SetNamedStyle(6, 6, *heading));
    // The package wants a paragraph and an offset within it. The second paragraph starts at 5, so
    // document offset 7 is p1 at 2.
    Ref<DocumentPosition> page = t.At(7);
    ASSERT_TRUE(t.document->AddPageBreak(*page));
    Ref<DocumentPosition> note = t.At(1);
    ASSERT_TRUE(t.document->AddFootnote(*note, u"n"));
    // The page break and the note have each added a glyph by now. The note, in the first
    // paragraph, moves the second one's start from 5 to 6, so the end at 8 is again offset 2 in
    // p1.
    ASSERT_TRUE(t.document->AddBookmark(1, 8, *String::Create(u"b")));
    ASSERT_TRUE(t.document->DeleteBookmark(*String::Create(u"b")));
    // With one more glyph in each of the first two paragraphs, the third starts at 12, not 10, and
    // the section break falls at its offset 0.
    Ref<DocumentPosition> split = t.At(12);
    ASSERT_TRUE(t.document->AddSectionBreak(*split, Section1::kEvenPage));
    EXPECT_EQ(package->calls,
        (std::vector<std::string> { "fields(p0,p1,1) SetParagraphSpaceBelow=720", "pStyle(p1,Heading1)",
            "AddPageBreak(p1,2)", "AddFootnote(p0,1,n)", "InsertBookmark(b,p0,1,p1,2)", "DeleteBookmark(b)",
            "AddSectionBreak(p2,0,evenPage)" }));
    // Undo of the named style gives the paragraph its style back.
    t.document->m_pOfficeDocumentModifier = nullptr;
    Paragraph1* styled = t.ParagraphAt(7);
    EXPECT_EQ(styled->GetParagraphStyle()->GetParentNamedStyle(), heading);
    // Five later steps, then the named style's.
    for (int i = 0; i < 6; ++i)
        t.UndoStep();
    EXPECT_EQ(t.ParagraphAt(7)->GetParagraphStyle()->GetParentNamedStyle(), nullptr);
    // The space below came from a step before the named style, so undoing the named style must not
    // touch it.
    EXPECT_DOUBLE_EQ(t.ParagraphAt(7)->GetParagraphStyle()->GetMarginInfo_()->GetBottomMargin_(), 0.5);
}

TEST(FormatEdits, BreaksAfterHiddenTextTakeThePositionsOwnDOCPlace)
{
    for (bool column : { false, true }) {
        SCOPED_TRACE(column);
        FormatDocument t(u"");
        // "ab", three deleted characters kept in the DOC text, "cd".
        Paragraph1& paragraph = *t.ParagraphAt(0);
        paragraph.AddObject_(TextRun::Create(u"ab"), BaseChildObject1::kAppend);
        paragraph.AddObject_(HiddenTextRun::Create(u"xyz"), BaseChildObject1::kAppend);
        paragraph.AddObject_(TextRun::Create(u"cd"), BaseChildObject1::kAppend);
        // The runs were added straight to the paragraph, so the cache is dropped before lengths
        // are read. The hidden run counts for no glyphs: four letters and the mark give 5.
        t.Content().ClearCache();
        ASSERT_EQ(t.Content().GetGlyphLength(), 5u);
        Ref<RecordingFormatDOC> doc = RecordingFormatDOC::Create();
        t.document->m_pDOCDocument = doc.get();
        // Glyph 3 (after "c") is cp 6: 2 + 3 hidden + 1.
        Ref<DocumentPosition> at = t.At(3);
        ASSERT_TRUE(column ? t.document->AddColumnBreak(*at) : t.document->AddPageBreak(*at));
        // Passing the glyph offset 3 on as it is would put the break among the hidden characters.
        // The place has to be worked out in the backing's own count, where they are still present.
        EXPECT_EQ(doc->calls, (std::vector<std::string> { "InsertText(6," + std::to_string(column ? 14 : 12) + ")" }));
        t.document->m_pDOCDocument = nullptr;
    }
}

TEST(FormatEdits, EarlierStepsFollowTheSectionThatAnUndoneBreakLeaves)
{
    FormatDocument t(u"abcdef");
    ASSERT_TRUE(t.document->SetSectionColumns(0, 0, 3));
    Ref<DocumentPosition> at = t.At(3);
    ASSERT_TRUE(t.document->AddSectionBreak(*at, Section1::kNextPage));
    t.UndoStep();
    ASSERT_EQ(t.Content().GetChildSlotCount(), 1u);
    EXPECT_EQ(t.SectionAt(0)->GetColumnCount(), 3u);
    // The section left after the undo carries the break's type, yet also the three columns set
    // before it.
    EXPECT_EQ(t.SectionAt(0)->GetBreakType(), Section1::kNextPage);
    // The columns step reaches the section that is there now.
    t.UndoStep();
    // The columns step was recorded before the split and the join. It must act on the section now
    // in the document, which then returns to one column.
    EXPECT_EQ(t.SectionAt(0)->GetColumnCount(), 1u);
}
