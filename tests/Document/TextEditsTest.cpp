// Text edits of the word-processing tree: typing, deleting with and without
// tracked changes, splitting, range styling, and what reaches the DOC and
// DOCX backings.

#include "Engine/DOC/DOCDocument.h"
#include "Engine/DOCX/DOCXDocument.h"
#include "Engine/DOCXReaderWriter/DOCXDocumentModifier.h"
#include "Engine/Document/Tree/CopyParams.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/Document/Drawings/InlineItem.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Placeholders.h"
#include "Engine/Document/Tree/Quv_Field.h"
#include "Engine/Document/Review/Quv_TrackChangeInfo.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Engine/Document/Undo/DocumentUndoCookie.h"
#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/OfficeDocument/Undo/OfficeUndoManager.h"

#include "Document/DocumentTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace kelmo;

namespace textedits_test {

// A document whose first section holds the paragraphs the case builds.
struct EditDocument {
    Ref<Document1> document = Document1::Create();
    DocumentContent& Content() { return *document->GetDocumentContent(); }
    // The cast is unchecked: it relies on the content's first child slot holding a section, as it
    // does in a newly created document.
    Section1& Section() { return *static_cast<Section1*>(Content().GetChildSlot(0)); }
    // The section's empty paragraph, filled with the objects.
    Paragraph1& Fill(std::initializer_list<RefPtr<BaseChildObject1>> objects)
    {
        // Relies on the new section already holding one paragraph at index 0. Calling Fill twice
        // on one document adds to that same paragraph.
        auto* paragraph = static_cast<Paragraph1*>(Section().GetObject(0));
        for (const RefPtr<BaseChildObject1>& object : objects)
            paragraph->AddObject_(object, kEnd);
        // The objects were added directly to the paragraph, so cached state is dropped before a
        // test asks for offsets, lengths or text.
        Content().ClearCache();
        return *paragraph;
    }
    // Appends a further paragraph after the existing ones. A test that wants text in the first
    // paragraph calls Fill for it, otherwise that paragraph stays empty in front of this one.
    Paragraph1& Add(std::initializer_list<RefPtr<BaseChildObject1>> objects)
    {
        Paragraph1* paragraph = Section().NewParagraph(kEnd);
        for (const RefPtr<BaseChildObject1>& object : objects)
            paragraph->AddObject_(object, kEnd);
        Content().ClearCache();
        return *paragraph;
    }
    // Offsets count glyphs from the start of the content, and each paragraph's end mark takes one.
    // With "abcd" and "efgh" as paragraphs, offset 4 is the first mark and offset 5 is the "e".
    Ref<DocumentPosition> At(int32_t offset) { return DocumentPosition::Create(&Content(), offset); }
};

// The record doesn't say whether it stands for an insertion or a deletion. That depends on the run
// member it is stored in, so the tests use this helper for both.
Ref<Quv_TrackChangeInfo> Record(uint32_t author, uint32_t number)
{
    Ref<Quv_TrackChangeInfo> info = Quv_TrackChangeInfo::Create();
    info->SetAuthorIndex(author);
    info->SetTrackChangeNumber_(number);
    return info;
}

// Without a record the run counts as untracked text. The record is stored on the run directly, so
// no document setting has a part in it.
Ref<TextRun> TextRunOf(std::u16string_view text, RefPtr<Quv_TrackChangeInfo> inserted = nullptr)
{
    Ref<TextRun> run = TextRun::Create(text);
    run->m_pTrackInsertInfo = std::move(inserted);
    return run;
}

// The paragraph's children as "kind:text" (hidden runs as "hidden:text").
std::vector<std::string> Shape(Paragraph1& paragraph)
{
    std::vector<std::string> shape;
    // Walks the child slots and not the glyphs, so zero-length children such as hidden runs are
    // listed too. The end mark is not a child: an empty paragraph gives an empty list.
    for (uint32_t i = 0; i < paragraph.GetChildSlotCount(); ++i) {
        BaseChildObject1* child = paragraph.GetChildSlot(i);
        if (auto* run = dynamic_cast<TextRunBase*>(child))
            shape.push_back(
                std::string(child->IsKind(NodeKind::HiddenTextRun) ? "hidden:" : "run:") + run->GetText_()->UTF8());
        else
            shape.push_back(NodeKindName(child->GetKind()));
    }
    return shape;
}

} // namespace textedits_test

using namespace textedits_test;

// Checks both the resulting children and which run InsertText returns, since a caller goes on
// working with that run whether it was extended or newly made.
TEST(TextEdits, TypingPicksTheRun)
{
    struct Case {
        const char* what;
        std::function<Paragraph1&(EditDocument&)> build;
        int32_t offset;
        // Decides what happens when zero-length objects sit at the caret. With "ab", a hidden run
        // and "cd", offset 2 fits both sides of the hidden run: true puts the text at the start of
        // "cd", false leaves it at the end of "ab".
        bool skip;
        std::vector<std::string> expected;
        // Index of the run that takes the text.
        uint32_t runIndex;
    };
    // A hidden run adds nothing to the offsets and a picture adds one, so offset 2 is still right
    // behind "ab" when a hidden run follows, and offset 1 is behind a lone picture.
    const Case cases[] = {
        { "at a run boundary the first run grows",
            [](EditDocument& t) -> Paragraph1& {
                return t.Fill({ TextRunOf(u"ab"), TextRunOf(u"cd") });
            },
            2, true, { "run:abX", "run:cd" }, 0 },
        { "at the paragraph's start the first run takes it",
            [](EditDocument& t) -> Paragraph1& { return t.Fill({ TextRunOf(u"ab") }); }, 0, true, { "run:Xab" }, 0 },
        { "at the paragraph's end the last run grows",
            [](EditDocument& t) -> Paragraph1& { return t.Fill({ TextRunOf(u"ab") }); }, 2, true, { "run:abX" }, 0 },
        { "after a zero-length hidden run, into the run that follows",
            [](EditDocument& t) -> Paragraph1& {
                return t.Fill({ TextRunOf(u"ab"), HiddenTextRun::Create(u"gone"), TextRunOf(u"cd") });
            },
            2, true, { "run:ab", "hidden:gone", "run:Xcd" }, 2 },
        { "without skipping, a hidden run at the caret does not capture it",
            [](EditDocument& t) -> Paragraph1& {
                return t.Fill({ TextRunOf(u"ab"), HiddenTextRun::Create(u"gone"), TextRunOf(u"cd") });
            },
            2, false, { "run:abX", "hidden:gone", "run:cd" }, 0 },
        { "a zero-length object before a picture: a new run before the picture",
            [](EditDocument& t) -> Paragraph1& {
                return t.Fill({ TextRunOf(u"ab"), HiddenTextRun::Create(u"h"), InlineItem::Create() });
            },
            2, true, { "run:ab", "hidden:h", "run:X", "InlineItem" }, 2 },
        { "into an empty paragraph: a new run", [](EditDocument& t) -> Paragraph1& { return t.Fill({}); }, 0, true,
            { "run:X" }, 0 },
        { "after a picture at the end: a new run after it",
            [](EditDocument& t) -> Paragraph1& { return t.Fill({ InlineItem::Create() }); }, 1, true,
            { "InlineItem", "run:X" }, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditDocument t;
        Paragraph1& paragraph = c.build(t);
        Ref<DocumentPosition> position = t.At(c.offset);
        // The flag belongs to the position, so it has to be set before InsertText uses that
        // position to choose a run.
        position->SetSkipZeroLengthObjects(c.skip);
        TextRun* run = paragraph.InsertText(*position, u"X");
        EXPECT_EQ(Shape(paragraph), c.expected);
        // Compares pointers: the returned run must be the very child in the tree, not an equal
        // copy.
        EXPECT_EQ(run, paragraph.GetChildSlot(c.runIndex));
        // The lengths were reported: the stream reads the new text.
        EXPECT_EQ(t.Content().GetGlyphLength(), paragraph.GetGlyphLength());
        // Whichever run takes the text, it must read back at the caret's offset. In the first case
        // "ab" and "cd" become "abXcd", where offset 2 is the X.
        EXPECT_EQ(t.Content().GetCharacterAtOffset(static_cast<uint32_t>(c.offset)), u'X');
    }
}

// A tracked run may grow only while tracking is on and the typing author is the one in its
// insertion record. Otherwise the new text needs a run of its own, or it would be credited to the
// wrong author or counted as tracked.
TEST(TextEdits, TrackedTypingSplitsOffAFreshRun)
{
    struct Case {
        const char* what;
        bool tracking;
        uint32_t author;
        int32_t offset;
        std::vector<std::string> expected;
        // Index of the child that holds the X: 1 when the text went into a fresh run behind the
        // head, 0 when the existing run was extended.
        uint32_t runIndex;
    };
    // The run was typed by author 0 under tracking.
    const Case cases[] = {
        { "another author, mid-run: head, fresh run, tail", true, 1, 1, { "run:a", "run:X", "run:bc" }, 1 },
        { "another author, at the run's end", true, 1, 3, { "run:abc", "run:X" }, 1 },
        { "the same author extends the run", true, 0, 1, { "run:aXbc" }, 0 },
        { "tracking switched off: untracked text leaves the run", false, 0, 1, { "run:a", "run:X", "run:bc" }, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditDocument t;
        // Tracking and author have to be set before the insertion, which weighs them against the
        // run's record by author 0.
        t.document->SetTrackChangesEnabled(c.tracking);
        t.document->SetAuthorIndex(c.author);
        Ref<Quv_TrackChangeInfo> record = Record(0, 7);
        Paragraph1& paragraph = t.Fill({ TextRunOf(u"abc", record.get()) });
        // Offset 1 lies inside "abc", so a fresh run there forces a split into "a" and "bc".
        // Offset 3 is the run's end, where the fresh run follows without a split.
        TextRun* run = paragraph.InsertText(*t.At(c.offset), u"X");
        EXPECT_EQ(Shape(paragraph), c.expected);
        ASSERT_EQ(run, paragraph.GetChildSlot(c.runIndex));
        // The split halves keep the record; the fresh run has none until
        // the document gives it one.
        EXPECT_EQ(static_cast<TextRun*>(paragraph.GetChildSlot(0))->m_pTrackInsertInfo.get(), record.get());
        // With one child left, the text went into the recorded run itself, and that run rightly
        // keeps its record. The check for a missing record therefore applies just to the cases
        // that made a second run.
        if (paragraph.GetChildSlotCount() > 1) {
            EXPECT_EQ(run->m_pTrackInsertInfo, nullptr);
        }
    }
    // Outside a word-processing document every insertion into an existing
    // run goes into a new one.
    Ref<Paragraph1> loose = Paragraph1::Create(true);
    // This paragraph has no document around it, so the position below is created on the paragraph
    // itself and its offset counts from the paragraph's start.
    loose->AddObject_(TextRunOf(u"ab"), kEnd);
    loose->InsertText(*DocumentPosition::Create(loose.get(), 1), u"X");
    EXPECT_EQ(Shape(*loose), (std::vector<std::string> { "run:a", "run:X", "run:b" }));
}

// The paragraph's initial style describes text typed where there is none yet. Once text stands
// before the caret, a new run must not pick up that style, even if a picture separates the two.
TEST(TextEdits, NewTextTakesTheInitialStyleOnlyWithoutTextBefore)
{
    for (bool textBefore : { false, true }) {
        SCOPED_TRACE(textBefore);
        EditDocument t;
        Paragraph1& paragraph = textBefore ? t.Fill({ TextRunOf(u"ab"), InlineItem::Create() }) : t.Fill({});
        // The style must exist before the insertion, because that is when a new run would take it
        // over.
        paragraph.GetOrCreateInitialCharacterStyle()->SetBold(true);
        // Offset 3 is past the two glyphs of "ab" and the one of the picture. The picture can't
        // take text, so a new run is needed there just as in the empty paragraph.
        TextRun* run = paragraph.InsertText(*t.At(textBefore ? 3 : 0), u"X");
        ASSERT_TRUE(run);
        if (textBefore) {
            EXPECT_EQ(run->GetCharacterStyle(), nullptr);
        } else {
            ASSERT_TRUE(run->GetCharacterStyle());
            EXPECT_TRUE(run->GetCharacterStyle()->GetBold());
            // The run gets a style object of its own. If it shared the paragraph's, restyling the
            // run would change the initial style too.
            EXPECT_NE(run->GetCharacterStyle(), paragraph.GetInitialCharacterStyle());
        }
    }
}

TEST(TextEdits, ReplacingAParagraphsWholeTextKeepsItsLook)
{
    // Only the replaced run: the deletion leaves the paragraph without one.
    EditDocument t;
    // Two different attributes are set, so the checks below show that the style was carried over
    // as a whole and not just its bold flag.
    Ref<TextRun> bold = TextRunOf(u"ab");
    bold->GetOrCreateCharacterStyle()->SetBold(true);
    bold->GetOrCreateCharacterStyle()->SetFontSize(20);
    Paragraph1& paragraph = t.Fill({ bold });
    Ref<DocumentPosition> start = t.At(0);
    // The range ends before the paragraph's mark at offset 2, so the paragraph itself survives the
    // replacement.
    Ref<DocumentPosition> end = t.At(2);
    ASSERT_TRUE(t.document->ReplaceContent(*start, *end, u"xyz"));
    // The trailing "\r" is the paragraph's end mark as GetText returns it.
    EXPECT_EQ(t.Content().GetText()->UTF8(), "xyz\r");
    auto* run = dynamic_cast<TextRun*>(paragraph.GetObjectEx(0));
    ASSERT_TRUE(run);
    ASSERT_TRUE(run->GetCharacterStyle());
    EXPECT_TRUE(run->GetCharacterStyle()->GetBold());
    EXPECT_EQ(run->GetCharacterStyle()->GetFontSize(), 20);
    // One step: undone, the old text and its look are back.
    Ref<DocumentUndoCookie> cookie = DocumentUndoCookie::Create();
    // A single call has to take back both the deletion and the insertion. If ReplaceContent
    // recorded them as two steps, the text here would not be "ab" yet.
    t.document->GetUndoManager()->Undo(cookie.get());
    EXPECT_EQ(t.Content().GetText()->UTF8(), "ab\r");
}

// Under tracking, deleted text stays in the tree as a zero-length hidden run, unless the deleting
// author also inserted it: then there is nothing left to accept or reject and the run goes away.
TEST(TextEdits, DeletingWithAndWithoutTracking)
{
    struct Case {
        const char* what;
        bool tracking;
        // Authors of the run's insertion record (none: -1) and the editor.
        int32_t insertedBy;
        uint32_t editor;
        uint32_t offset;
        uint32_t length;
        std::vector<std::string> expected;
        // Number of nodes handed back in the removed list. A deletion in the middle of "abcd"
        // first splits the run, so the one node returned is the piece "bc" and not the whole run.
        size_t removed;
    };
    const Case cases[] = {
        { "untracked, mid-run", false, -1, 0, 1, 2, { "run:a", "run:d" }, 1 },
        { "untracked, a whole run", false, -1, 0, 0, 4, {}, 1 },
        { "tracked, a whole run leaves a hidden run", true, -1, 0, 0, 4, { "hidden:abcd" }, 1 },
        { "tracked, mid-run leaves the deleted part hidden", true, -1, 0, 1, 2, { "run:a", "hidden:bc", "run:d" }, 1 },
        { "tracked, another author's insertion leaves a hidden run", true, 1, 0, 0, 4, { "hidden:abcd" }, 1 },
        { "tracked, one author inserted and deleted: nothing stays", true, 0, 0, 0, 4, {}, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditDocument t;
        t.document->SetTrackChangesEnabled(c.tracking);
        t.document->SetAuthorIndex(c.editor);
        // Fixes the number the deletion's record will get. It differs from the 3 of the insertion
        // record, so the check below can't take one record for the other.
        t.document->SetNextTrackChangeNumber(40);
        RefPtr<Quv_TrackChangeInfo> inserted
            = c.insertedBy >= 0 ? RefPtr<Quv_TrackChangeInfo>(Record(c.insertedBy, 3)) : nullptr;
        Ref<TextRun> run = TextRunOf(u"abcd", inserted);
        // The italic style is there to be found again on the hidden run, which must keep the look
        // of the text it replaces.
        run->GetOrCreateCharacterStyle()->SetItalic(true);
        Paragraph1& paragraph = t.Fill({ run });
        NodeList removed;
        // The return value counts the glyphs taken out of the visible text, so it is the same
        // whether they are gone or kept in a hidden run.
        EXPECT_EQ(paragraph.DeleteContent(c.offset, c.length, &removed), c.length);
        EXPECT_EQ(Shape(paragraph), c.expected);
        EXPECT_EQ(removed.size(), c.removed);
        // The added 1 is the end mark. Deleting two of the four glyphs leaves 4 - 2 + 1 = 3, and
        // this holds under tracking as well because hidden runs have no length.
        EXPECT_EQ(paragraph.GetGlyphLength(), 4 - c.length + 1);
        for (uint32_t i = 0; i < paragraph.GetChildSlotCount(); ++i) {
            auto* hidden = dynamic_cast<HiddenTextRun*>(paragraph.GetChildSlot(i));
            // Cases that leave no hidden run pass through this loop without a check; the
            // comparison of shapes above already covers them.
            if (!hidden)
                continue;
            EXPECT_EQ(hidden->GetGlyphLength(), 0u);
            EXPECT_TRUE(hidden->IsDeleted());
            ASSERT_TRUE(hidden->GetCharacterStyle());
            EXPECT_TRUE(hidden->GetCharacterStyle()->GetItalic());
            ASSERT_TRUE(hidden->m_pTrackDeleteInfo_);
            EXPECT_EQ(hidden->m_pTrackDeleteInfo_->GetTrackChangeNumber(), 40u);
            // The deletion is credited to the editor, who may differ from the author of the
            // insertion.
            EXPECT_EQ(hidden->m_pTrackDeleteInfo_->GetAuthorIndex(), c.editor);
            // A run inserted by one author and deleted by another carries both records. With no
            // insertion record, both sides are null.
            EXPECT_EQ(hidden->m_pTrackInsertInfo, inserted);
            // The removed run points at its replacement.
            EXPECT_EQ(removed.back()->GetReplacedBy(), hidden);
            // The link runs both ways: the removed run points at the hidden one, and the hidden
            // run remembers the object number of the run it stands for.
            EXPECT_EQ(hidden->GetOriginalObjectNumber(), removed.back()->GetObjectNumber());
        }
    }
}

TEST(TextEdits, DeletingAcrossParagraphsKeepsEachPart)
{
    EditDocument t;
    t.Fill({ TextRunOf(u"abcd") });
    t.Add({ TextRunOf(u"efgh") });
    // "abcd¶efgh¶": delete "cd¶ef" but not the first mark (paragraphs
    // delete their text; joining is the document's step).
    uint32_t deleted = t.Section().DeleteContent(2, 5, nullptr);
    // The range covers five glyphs but the mark between the paragraphs is neither deleted nor
    // counted, so a caller can't assume that the result equals the requested length.
    EXPECT_EQ(deleted, 4u);
    EXPECT_EQ(t.Content().GetText()->UTF8(), "ab\rgh\r");
}

// A hidden run has no length, so an offset alone can't tell whether a split falls before or after
// it. The second argument settles this: when it names a zero-length object at the offset, that
// object stays in the first paragraph.
TEST(TextEdits, SplitKeepsMarksAndTheAfterObject)
{
    struct Case {
        const char* what;
        uint32_t offset;
        bool afterHidden;
        std::vector<std::string> first;
        std::vector<std::string> second;
    };
    const Case cases[] = {
        { "inside a run", 1, false, { "run:a" }, { "run:b", "hidden:h", "run:cd" } },
        { "at a hidden run that is the after-object", 2, true, { "run:ab", "hidden:h" }, { "run:cd" } },
        { "at a hidden run that is not", 2, false, { "run:ab" }, { "hidden:h", "run:cd" } },
        { "before everything", 0, false, {}, { "run:ab", "hidden:h", "run:cd" } },
        { "after everything", 4, false, { "run:ab", "hidden:h", "run:cd" }, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditDocument t;
        // Kept in a variable because Split identifies the after-object by its pointer.
        Ref<HiddenTextRun> hidden = HiddenTextRun::Create(u"h");
        Paragraph1& paragraph = t.Fill({ TextRunOf(u"ab"), hidden, TextRunOf(u"cd") });
        // Gives the paragraph a style before the split, so there is one for the new paragraph to
        // take over.
        paragraph.GetOrCreateParagraphStyle();
        Paragraph1* next = paragraph.Split(c.offset, c.afterHidden ? hidden.get() : nullptr);
        ASSERT_TRUE(next);
        EXPECT_EQ(Shape(paragraph), c.first);
        EXPECT_EQ(Shape(*next), c.second);
        EXPECT_TRUE(paragraph.HasEndMarker());
        EXPECT_TRUE(next->HasEndMarker());
        // The new paragraph must come directly after the old one in the section, not at the
        // section's end or in front.
        EXPECT_EQ(t.Section().GetObject(1), next);
        ASSERT_TRUE(next->GetParagraphStyle());
        // Both halves have a style, but not the same object, so a later change to one paragraph
        // leaves the other alone.
        EXPECT_NE(next->GetParagraphStyle(), paragraph.GetParagraphStyle());
        std::string text = "abcd";
        // Splitting adds one mark at the split offset: offset 1 gives "a\rbcd\r". The hidden "h"
        // doesn't appear in the text.
        text.insert(c.offset, "\r");
        EXPECT_EQ(t.Content().GetText()->UTF8(), text + "\r");
        // Four visible glyphs and two end marks; the hidden run adds nothing wherever it lands.
        EXPECT_EQ(t.Content().GetGlyphLength(), 4u + 2);
        // The new paragraph starts behind the first one's mark. For a split at 2, "ab" takes
        // offsets 0 and 1, the mark takes 2, and the next paragraph begins at 3.
        EXPECT_EQ(next->GetGlyphOffset(), c.offset + 1);
    }
    // A paragraph without a mark gives its flag to the new one and gets one.
    EditDocument t;
    Paragraph1* markless = t.Section().NewParagraphEx(kEnd, false);
    markless->AddObject_(TextRunOf(u"xy"), kEnd);
    t.Content().ClearCache();
    // Split takes an offset in the content, not in the paragraph. In the loop above the two agree
    // because that paragraph starts at 0; this one follows another paragraph, so its own offset
    // has to be added to land between "x" and "y".
    Paragraph1* next = markless->Split(markless->GetGlyphOffset() + 1, nullptr);
    ASSERT_TRUE(next);
    EXPECT_TRUE(markless->HasEndMarker());
    EXPECT_FALSE(next->HasEndMarker());
}

TEST(TextEdits, RangeStylingSplitsRunsAtBothEnds)
{
    EditDocument t;
    Paragraph1& paragraph = t.Fill({ TextRunOf(u"abc"), TextRunOf(u"defg") });
    Ref<CharacterStyle> bold = CharacterStyle::Create();
    bold->SetBold(true);
    // The arguments are a start and a length: from offset 1, four glyphs cover "bcde". The range
    // begins inside the first run and ends inside the second, so both are split while the boundary
    // between them stays.
    paragraph.SetTextStyle(1, 4, bold.get(), false);
    EXPECT_EQ(Shape(paragraph), (std::vector<std::string> { "run:a", "run:bc", "run:de", "run:fg" }));
    std::vector<bool> styled;
    for (uint32_t i = 0; i < paragraph.GetChildSlotCount(); ++i) {
        CharacterStyle* style = static_cast<TextRun*>(paragraph.GetChildSlot(i))->GetCharacterStyle();
        // A run without a style of its own counts as not bold, which is the state expected of "a"
        // and "fg".
        styled.push_back(style && style->GetBold());
    }
    EXPECT_EQ(styled, (std::vector<bool> { false, true, true, false }));
    // The range stopped before the end mark, so the paragraph's initial style must not have been
    // created as a side effect.
    EXPECT_EQ(paragraph.GetInitialCharacterStyle(), nullptr);
    // A range through the mark styles the initial style too.
    paragraph.SetFullTextStyle(bold.get());
    ASSERT_TRUE(paragraph.GetInitialCharacterStyle());
    EXPECT_TRUE(paragraph.GetInitialCharacterStyle()->GetBold());
}

// ---- What reaches the backings ----

namespace textedits_test {

// Stands in for the DOC backing and writes each overridden call as one line of text. The overrides
// don't call the base class, so no DOC content changes; the tests compare the calls, their order
// and their arguments.
class RecordingTextDOC final : public DOCDocument {
public:
    static Ref<RecordingTextDOC> Create() { return adoptRef(new RecordingTextDOC()); }
    std::vector<std::string> calls;
    void InsertText(uint32_t cp, std::u16string_view text) override
    {
        calls.push_back("InsertText(" + std::to_string(cp) + "," + String::Create(text)->UTF8() + ")");
    }
    void SetParagraphStyle(uint32_t cp, uint32_t length, const ParagraphStyleBase* style, bool replace) override
    {
        // A missing style is logged as -1. The number is then cut to four characters, so 0.5 reads
        // "0.50" and -1 reads "-1.0" in the expected calls.
        double first = style ? style->GetFirstLineOffset_() : -1;
        calls.push_back("SetParagraphStyle(" + std::to_string(cp) + "," + std::to_string(length) + ","
            + std::to_string(first).substr(0, 4) + "," + std::to_string(replace) + ")");
    }
    void InsertParagraphBreak(uint32_t cp, int32_t tableLevel) override
    {
        calls.push_back("InsertParagraphBreak(" + std::to_string(cp) + "," + std::to_string(tableLevel) + ")");
    }
    void ModifyCharacterStyle(uint32_t cp, uint32_t length, const CharacterStyle* style, bool all) override
    {
        // A null style and a style without bold both read "plain", so the log can't tell these two
        // apart.
        calls.push_back("ModifyCharacterStyle(" + std::to_string(cp) + "," + std::to_string(length) + ","
            + (style && style->GetBold() ? "bold" : "plain") + "," + std::to_string(all) + ")");
    }
    void RejectTrackDeleteContentChange(Object* info, uint32_t cp, uint32_t length) override
    {
        // Just the presence of a record is logged, not its author or number.
        calls.push_back("RejectTrackDeleteContentChange(" + std::string(info ? "record" : "none") + ","
            + std::to_string(cp) + "," + std::to_string(length) + ")");
    }
    void TrackInsertTextChange(uint32_t cp, uint32_t length, Object* info, const String*) override
    {
        calls.push_back("TrackInsertTextChange(" + std::to_string(cp) + "," + std::to_string(length) + ","
            + (info ? "record" : "none") + ")");
    }
};

// The DOCX counterpart of the recorder above. Its calls name a paragraph element and an offset
// inside it where the DOC calls use one character position, and styling gets both a start and an
// end element.
class RecordingTextDOCX final : public DOCXDocument {
public:
    static Ref<RecordingTextDOCX> Create() { return adoptRef(new RecordingTextDOCX()); }
    std::vector<std::string> calls;
    // The element that Name prints as "p1". Set it before the first call: while it is null, a null
    // element would also print as "p1". It is a plain pointer, so the test must keep the element
    // alive.
    DOCXDocumentObject* p1 = nullptr;
    std::string Name(DOCXDocumentObject* e) const { return e == p1 ? "p1" : e ? "?" : "null"; }
    bool InsertParagraphText(DOCXDocumentObject* e, uint32_t offset, std::u16string_view text) override
    {
        calls.push_back(
            "InsertParagraphText(" + Name(e) + "," + std::to_string(offset) + "," + String::Create(text)->UTF8() + ")");
        return true;
    }
    RefPtr<Object> CreateParagraph(DOCXDocumentObject* e, uint32_t offset) override
    {
        calls.push_back("CreateParagraph(" + Name(e) + "," + std::to_string(offset) + ")");
        // No element is built for the new paragraph; the test looks just at the request.
        return nullptr;
    }
    bool ModifyCharacterStyle(DOCXDocumentObject* s, uint32_t so, DOCXDocumentObject* e, uint32_t eo, uint32_t length,
        const CharacterStyle* style, bool all) override
    {
        calls.push_back("ModifyCharacterStyle(" + Name(s) + "," + std::to_string(so) + "," + Name(e) + ","
            + std::to_string(eo) + "," + std::to_string(length) + "," + (style && style->GetBold() ? "bold" : "plain")
            + "," + std::to_string(all) + ")");
        return true;
    }
    bool RejectTrackDeleteContentChange(
        DOCXDocumentObject* e, Object*, Object*, uint32_t offset, uint32_t length) override
    {
        calls.push_back("RejectTrackDeleteContentChange(" + Name(e) + "," + std::to_string(offset) + ","
            + std::to_string(length) + ")");
        return true;
    }
    bool TrackInsertTextChange(DOCXDocumentObject* e, uint32_t offset, uint32_t length, Object* info) override
    {
        calls.push_back("TrackInsertTextChange(" + Name(e) + "," + std::to_string(offset) + "," + std::to_string(length)
            + "," + (info ? "record" : "none") + ")");
        return true;
    }
};

} // namespace textedits_test

// Runs the same edits against either backing. The logical steps must match, and the two logs
// differ only in how a place in the text is addressed.
TEST(TextEdits, ReinsertionAndStylingReachTheBacking)
{
    for (bool docx : { false, true }) {
        SCOPED_TRACE(docx ? "DOCX" : "DOC");
        EditDocument t;
        Ref<RecordingTextDOC> doc = RecordingTextDOC::Create();
        Ref<RecordingTextDOCX> package = RecordingTextDOCX::Create();
        Ref<DOCXDocumentObject> element = DOCXDocumentObject::Create(nullptr, nullptr);
        package->p1 = element.get();
        // "ab" + a deleted run brought back + a bold tracked insertion.
        Ref<TextRun> back = TextRunOf(u"xy");
        // The deletion record is what marks this run as deleted text coming back. The backing
        // still holds that text, so the expected call rejects the deletion and doesn't insert "xy"
        // again.
        back->m_pTrackDeleteInfo_ = Record(2, 5);
        Ref<TextRun> bold = TextRunOf(u"zz", Record(0, 6));
        bold->GetOrCreateCharacterStyle()->SetBold(true);
        Paragraph1& paragraph = t.Fill({ TextRunOf(u"ab") });
        // The DOCX calls are addressed to this element, so it has to be attached before content is
        // inserted.
        paragraph.SetDOCXDocumentObject(element.get());
        if (docx)
            t.document->m_pOfficeDocumentModifier = DOCXDocumentModifier::Create(package.get());
        else
            t.document->m_pDOCDocument = doc.get();
        // The backing was attached after the paragraph was filled, so the log starts with this
        // insertion and holds nothing about "ab".
        NodeList list { back, bold };
        uint32_t after = paragraph.InsertContent(*t.At(2), list);
        // The result is the offset behind the inserted content: 2, plus two glyphs for "xy" and
        // two for "zz".
        EXPECT_EQ(after, 6u);
        EXPECT_EQ(t.Content().GetText()->UTF8(), "abxyzz\r");
        // "xy" at offset 2 needs one call. "zz" then starts at 2 + 2 = 4 and needs three: its text
        // first, since the style and the insertion record apply to a range that must already
        // exist.
        std::vector<std::string> expected = docx
            ? std::vector<std::string> { "RejectTrackDeleteContentChange(p1,2,2)", "InsertParagraphText(p1,4,zz)",
                  "ModifyCharacterStyle(p1,4,p1,6,2,bold,1)", "TrackInsertTextChange(p1,4,2,record)" }
            : std::vector<std::string> { "RejectTrackDeleteContentChange(record,2,2)", "InsertText(4,zz)",
                  "ModifyCharacterStyle(4,2,bold,1)", "TrackInsertTextChange(4,2,record)" };
        EXPECT_EQ(docx ? package->calls : doc->calls, expected);

        // A style change of one run mirrors the run's own range.
        (docx ? package->calls : doc->calls).clear();
        // Slot 0 is "ab" and slot 1 the returned "xy", so slot 2 is the bold "zz" at offsets 4 to
        // 6.
        auto* run = static_cast<TextRun*>(paragraph.GetChildSlot(2));
        Ref<CharacterStyle> style = CharacterStyle::Create();
        style->SetBold(true);
        run->LowLevelSetCharacterStyles(*t.At(4), *t.At(6), style.get());
        expected = docx ? std::vector<std::string> { "ModifyCharacterStyle(p1,4,p1,6,2,bold,1)" }
                        : std::vector<std::string> { "ModifyCharacterStyle(4,2,bold,1)" };
        EXPECT_EQ(docx ? package->calls : doc->calls, expected);

        // A paragraph split made by re-insertion gives the backing its mark.
        (docx ? package->calls : doc->calls).clear();
        // Offset 1 is inside "ab". The expected calls hold the new mark alone, because the text on
        // both sides of it is already in the backing.
        Paragraph1* made = t.Content().DoCreateParagraph(*t.At(1));
        ASSERT_TRUE(made);
        expected = docx ? std::vector<std::string> { "CreateParagraph(p1,1)" }
                        : std::vector<std::string> { "InsertParagraphBreak(1,-1)" };
        EXPECT_EQ(docx ? package->calls : doc->calls, expected);
        EXPECT_EQ(t.Content().GetText()->UTF8(), "a\rbxyzz\r");
    }
}

// ---- Style records: what a formatting edit keeps for its undo ----

namespace textedits_test {

// Each run as "text:b" (bold), "text:i" (italic), "text:-" (no own style)
// or "text:" (an own style that sets neither).
std::string RunStyles(Paragraph1& paragraph)
{
    std::string out;
    for (uint32_t i = 0; i < paragraph.GetChildSlotCount(); ++i) {
        // Looks at the paragraph's direct children. A field is skipped along with its result, so
        // the "9" in the test below doesn't appear in the output.
        auto* run = dynamic_cast<TextRun*>(paragraph.GetChildSlot(i));
        if (!run)
            continue;
        // Reads the run's own style. An own style that sets nothing is kept apart from no style at
        // all, because a restore has to bring back the difference.
        CharacterStyle* style = run->GetCharacterStyle();
        out += (out.empty() ? "" : " ") + run->GetText_()->UTF8() + ":";
        if (!style)
            out += "-";
        else
            out += std::string(style->GetBold_() ? "b" : "") + (style->GetItalic_() ? "i" : "");
    }
    return out;
}

} // namespace textedits_test

// Goes through the cycle an undo needs: copy the styles of a range into records, change both the
// styles and the run boundaries, then apply the records. Records are matched by glyph counts and
// not by run, which is why they still fit after a run was split.
TEST(TextEdits, CharacterStyleRecordsPutBackEveryPiece)
{
    EditDocument t;
    Ref<RecordingTextDOC> doc = RecordingTextDOC::Create();
    Ref<TextRun> bold = TextRunOf(u"ab");
    bold->GetOrCreateCharacterStyle()->SetBold(true);
    Ref<TextRun> italic = TextRunOf(u"ef");
    italic->GetOrCreateCharacterStyle()->SetItalic(true);
    // A field's instruction run is never recorded; its result's run is.
    Ref<Quv_Field> field = Quv_Field::Create();
    field->SetInstructionsText_(*String::Create(u"PAGE"));
    // The result sits in a nested paragraph without an end mark, so the field adds just "9" to the
    // text.
    field->SeparatorRead()->NewParagraphEx(kEnd, false)->AddObject_(TextRunOf(u"9"), kEnd);
    Paragraph1& paragraph = t.Fill({ bold, TextRunOf(u"cd"), italic, field });
    Paragraph1& second = t.Add({ TextRunOf(u"gh") });
    ASSERT_EQ(t.Content().GetText()->UTF8(), "abcdef9\rgh\r");

    struct Case {
        const char* what;
        // The range includes start and stops before end, in content offsets. The first mark is at
        // 7, so "gh" begins at 8.
        int32_t start, end;
        std::vector<uint32_t> lengths;
    };
    // Each record counts the run's glyphs inside the range: the restore
    // walks from the range's start.
    const Case cases[] = {
        { "inside one run", 0, 1, { 1 } },
        { "across three runs", 1, 5, { 1, 2, 1 } },
        { "the field's result", 6, 7, { 1 } },
        { "into the next paragraph", 5, 9, { 1, 1, 1 } },
        { "an empty range records nothing", 2, 2, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NodeList records;
        // For 1 to 5 the records cover "b", "cd" and "e", hence 1, 2, 1. For 5 to 9 they cover
        // "f", "9" and "g"; the end mark at 7 lies in the range but gets no record.
        t.Content().CopyCharacterStyles(*t.At(c.start), *t.At(c.end), records);
        std::vector<uint32_t> lengths;
        for (const RefPtr<BaseChildObject1>& record : records) {
            ASSERT_TRUE(record->IsKind(NodeKind::TextRunPlaceholder));
            lengths.push_back(static_cast<TextRunPlaceholder*>(record.get())->GetRecordedLength());
            // A record is as long as the text it stands for, so records can be measured like the
            // runs they describe.
            EXPECT_EQ(record->GetGlyphLength(), lengths.back());
        }
        EXPECT_EQ(lengths, c.lengths);
    }

    // Record "abcdef", restyle it (splitting the first run), put it back.
    NodeList records;
    t.Content().CopyCharacterStyles(*t.At(0), *t.At(6), records);
    ASSERT_EQ(records.size(), 3u);
    auto* first = static_cast<TextRunPlaceholder*>(records[0].get());
    ASSERT_TRUE(first->GetStyle());
    EXPECT_NE(first->GetStyle(), bold->GetCharacterStyle());
    // The record holds its own copy of the style and is set as its owner. Sharing the run's object
    // would let the restyling below change what was recorded.
    EXPECT_EQ(first->GetStyle()->GetOwner(), first);
    // "cd" had no style, and the record says so with null. The restore must then take away the
    // style given to it in between.
    EXPECT_EQ(static_cast<TextRunPlaceholder*>(records[1].get())->GetStyle(), nullptr);
    // Split keeps "a" in the old run and returns "b", which has to go into slot 1 directly behind
    // it to keep the text in order. One record of two glyphs now has to serve two runs.
    paragraph.AddObject_(bold->Split(1), 1);
    for (uint32_t i = 0; i < paragraph.GetChildSlotCount(); ++i) {
        if (auto* run = dynamic_cast<TextRun*>(paragraph.GetChildSlot(i))) {
            Ref<CharacterStyle> plain = CharacterStyle::Create(run);
            // Gives each direct text run an empty style of its own, so none of them matches its
            // record before the restore.
            run->SetCharacterStyle_(plain);
        }
    }
    t.Content().ClearCache();
    ASSERT_EQ(RunStyles(paragraph), "a: b: cd: ef:");
    // Attached just before the restore, so the log holds none of the preparation.
    t.document->m_pDOCDocument = doc.get();
    // The two counters carry the walk's place in the records: the current record, and how many of
    // its glyphs are used up. "a" takes one of the first record's two glyphs and "b" the other,
    // then "cd" and "ef" take a record each, which ends at index 3 with nothing left over.
    uint32_t index = 0;
    uint32_t consumed = 0;
    t.Content().SetCharacterStyles(*t.At(0), *t.At(6), records, index, consumed);
    EXPECT_EQ(RunStyles(paragraph), "a:b b:b cd:- ef:i");
    EXPECT_EQ(index, 3u);
    EXPECT_EQ(consumed, 0u);
    // Each run mirrors its own range, the record's style with it.
    EXPECT_EQ(doc->calls,
        (std::vector<std::string> { "ModifyCharacterStyle(0,1,bold,1)", "ModifyCharacterStyle(1,1,bold,1)",
            "ModifyCharacterStyle(2,2,plain,1)", "ModifyCharacterStyle(4,2,plain,1)" }));
    // The walk stops when the records are used up: "gh" keeps its style.
    EXPECT_EQ(RunStyles(second), "gh:-");

    // A record keeps its style and length through a copy and a cleared cache.
    RefPtr<BaseChildObject1> copy = first->Clone(nullptr);
    ASSERT_TRUE(copy && copy->IsKind(NodeKind::TextRunPlaceholder));
    auto* copied = static_cast<TextRunPlaceholder*>(copy.get());
    copied->ClearCache();
    EXPECT_EQ(copied->GetGlyphLength(), 2u);
    ASSERT_TRUE(copied->GetStyle());
    // The copy owns a separate style object, so neither record depends on the other's lifetime or
    // changes.
    EXPECT_NE(copied->GetStyle(), first->GetStyle());
    EXPECT_EQ(copied->GetStyle()->GetOwner(), copied);
    EXPECT_TRUE(copied->GetStyle()->GetBold_());
    EXPECT_TRUE(copied->IsPlaceholder());
}

// The paragraph counterpart of the test above. A paragraph style belongs to the whole paragraph,
// so a record spans the full paragraph with its mark even if the range touches just a part of it.
TEST(TextEdits, ParagraphStyleRecordsPutBackEveryPiece)
{
    EditDocument t;
    Ref<RecordingTextDOC> doc = RecordingTextDOC::Create();
    Paragraph1& first = t.Fill({ TextRunOf(u"abc") });
    first.GetOrCreateParagraphStyle()->SetFirstLineOffset_(0.5);
    // Left without a style on purpose, so that the restore also has to bring back the absence of
    // one.
    Paragraph1& second = t.Add({ TextRunOf(u"de") });
    Paragraph1& third = t.Add({ TextRunOf(u"f") });
    third.GetOrCreateParagraphStyle()->SetFirstLineOffset_(0.25);
    ASSERT_EQ(t.Content().GetText()->UTF8(), "abc\rde\rf\r");
    struct Case {
        const char* what;
        int32_t start, end;
        std::vector<uint32_t> lengths;
    };
    // The paragraphs cover offsets 0 to 3, 4 to 6 and 7 to 8. The range 1 to 2 lies inside the
    // first and still records 4 glyphs; 2 to 8 touches all three and gives 4, 3, 2. An empty range
    // counts as a caret and takes its paragraph, whereas for characters it records nothing.
    const Case cases[] = {
        { "one paragraph", 1, 2, { 4 } },
        { "three paragraphs", 2, 8, { 4, 3, 2 } },
        { "an empty range at a paragraph's start takes it", 4, 4, { 3 } },
        { "an empty range inside a paragraph takes it too", 5, 5, { 3 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NodeList records;
        t.Content().CopyParagraphStyles(*t.At(c.start), *t.At(c.end), records);
        std::vector<uint32_t> lengths;
        for (const RefPtr<BaseChildObject1>& record : records) {
            ASSERT_TRUE(record->IsKind(NodeKind::ParagraphPlaceholder));
            lengths.push_back(static_cast<Paragraph1Placeholder*>(record.get())->GetRecordedLength());
        }
        EXPECT_EQ(lengths, c.lengths);
    }

    // Record all three, change them all and split the first, put them back.
    NodeList records;
    t.Content().CopyParagraphStyles(*t.At(0), *t.At(9), records);
    ASSERT_EQ(records.size(), 3u);
    // This also creates a style for the second paragraph, which the restore has to remove again.
    for (Paragraph1* paragraph : { &first, &second, &third })
        paragraph->GetOrCreateParagraphStyle()->SetFirstLineOffset_(1.0);
    // Leaves "a" in the first paragraph and moves "bc" to a new one. The added mark makes the
    // pieces 2 and 3 glyphs long, 5 in total against the 4 recorded.
    Paragraph1* split = first.Split(1, nullptr);
    ASSERT_TRUE(split);
    t.Content().ClearCache();
    ASSERT_EQ(t.Content().GetText()->UTF8(), "a\rbc\rde\rf\r");
    t.document->m_pDOCDocument = doc.get();
    uint32_t index = 0;
    uint32_t consumed = 0;
    // The range ends at 10, not 9, because the split added a mark to the text.
    t.Content().SetParagraphStyles(*t.At(0), *t.At(10), records, index, consumed);
    EXPECT_EQ(index, 3u);
    // Returns -1 for a paragraph without a style, which is also how the DOC recorder logs a
    // missing one.
    auto offset
        = [](Paragraph1& p) { return p.GetParagraphStyle() ? p.GetParagraphStyle()->GetFirstLineOffset_() : -1; };
    EXPECT_DOUBLE_EQ(offset(first), 0.5);
    // The new paragraph gets the style recorded for the paragraph it was split from. The one glyph
    // by which the pieces outgrow the record must not shift the records that follow, as the next
    // two checks show.
    EXPECT_DOUBLE_EQ(offset(*split), 0.5);
    EXPECT_DOUBLE_EQ(offset(second), -1);
    EXPECT_DOUBLE_EQ(offset(third), 0.25);
    // The backing's paragraph properties are replaced, the record's style
    // (none for the second) with them.
    EXPECT_EQ(doc->calls,
        (std::vector<std::string> { "SetParagraphStyle(0,2,0.50,1)", "SetParagraphStyle(2,3,0.50,1)",
            "SetParagraphStyle(5,3,-1.0,1)", "SetParagraphStyle(8,2,0.25,1)" }));
}
