// The word-processing edit pipeline: text insertion and deletion through
// the public operations, their undo steps, what reaches the DOC and DOCX
// backings, the documents' offsets and the content root's defaults.

#include "Engine/DOC/DOCDocument.h"
#include "Engine/DOCX/DOCXDocument.h"
#include "Engine/DOCX/DOCXParagraph.h"
#include "Engine/DOCXReaderWriter/DOCXDocumentModifier.h"
#include "Engine/Document/Undo/DocInsertTextUndoAction.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/Document/Undo/DocumentUndoCookie.h"
#include "Engine/Document/EmbeddedDocument.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tables/Table1.h"
#include "Engine/Document/Tree/TextRun.h"

#include "Command.h"
#include "Document/DocumentTestSupport.h"
#include "DocumentViews.h"
#include "WordEditOps.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace editspine_test {

using namespace kelmo;
using kelmo::tool::ApplyWordOperation;

// Appends straight to the tree, outside the document's edit operations, so building content
// registers no undo step. With empty text no run is made and the paragraph has no child slots.
// Passing false for the mark suits a section's last paragraph, whose end the section break stands
// for. The container owns the paragraph; the returned pointer is only borrowed.
Paragraph1* AddParagraph(DocumentObjectContainer1& container, std::u16string_view text, bool mark = true)
{
    Paragraph1* paragraph = container.NewParagraphEx(kEnd, mark);
    if (!text.empty())
        paragraph->NewTextRun(kEnd)->InsertText_(0, text);
    return paragraph;
}

// A document whose first section holds the given paragraphs.
Ref<Document1> Build(std::initializer_list<std::u16string_view> paragraphs)
{
    Ref<Document1> document = Document1::Create();
    // A new document already has a section in slot 0, which is what makes this unchecked cast
    // valid.
    auto& section = static_cast<Section1&>(*document->GetDocumentContent()->GetChildSlot(0));
    for (std::u16string_view text : paragraphs)
        AddParagraph(section, text);
    // Given an empty list, this leaves one empty paragraph, so Build({}) reads as a single mark.
    // That is why inserting two marks into it yields three.
    section.EnsureHasAParagraph();
    // The tree was filled without going through the edit operations, so offsets cached on the way
    // must be dropped before a test asks for positions.
    document->GetDocumentContent()->ClearCache();
    return document;
}

// The index must name an existing section: neither the slot nor the cast is checked.
Section1& SectionOf(Document1& document, uint32_t index = 0)
{
    return static_cast<Section1&>(*document.GetDocumentContent()->GetChildSlot(index));
}

// In the expected strings a paragraph mark or a section break reads as a newline, a table's row
// end adds nothing, and text deleted under change tracking is left out.
std::string Text(Document1& document)
{
    return tool::PlainText(*document.GetDocumentContent());
}

// Serves as a snapshot: tests take it before an edit and compare it after undo, and compare dumps
// made with and without cached offsets.
std::string Tree(Document1& document)
{
    return tool::DumpTree(*document.GetDocumentContent());
}

// Lists paragraphs across sections and inside table cells, so an index here counts cell paragraphs
// too. The list is a snapshot of raw pointers; call it again after an edit, since edits create and
// remove paragraphs.
std::vector<Paragraph1*> Paragraphs(Document1& document)
{
    std::vector<Paragraph1*> out;
    for (BaseChildObject1* node : tool::ParagraphsInTextOrder(*document.GetDocumentContent()))
        out.push_back(static_cast<Paragraph1*>(node));
    return out;
}

uint32_t RunCount(Document1& document)
{
    uint32_t runs = 0;
    // The callback answers false for each node, meaning no match, which keeps the search going
    // through the whole subtree while the runs are counted.
    BaseChildObject1::FindInSubtree(*document.GetDocumentContent(), [&](BaseChildObject1& node) {
        runs += node.IsKind(NodeKind::TextRun) ? 1 : 0;
        return false;
    });
    return runs;
}

// For operations that are expected to succeed. A CommandError becomes a non-fatal test failure
// traced to its operation, and the remaining operations still run. Tests that expect a refusal
// call ApplyWordOperation themselves.
void Apply(Document1& document, const std::vector<std::string>& operations)
{
    for (const std::string& operation : operations) {
        SCOPED_TRACE(operation);
        try {
            ApplyWordOperation(document, operation);
        } catch (const tool::CommandError& error) {
            ADD_FAILURE() << error.message;
        }
    }
}

// Dereferences the lookup without a check, so the offset must be one the document can resolve.
// Tests that need a position outside the text build it with DocumentPosition::Create instead.
Ref<DocumentPosition> At(Document1& document, uint32_t offset)
{
    return *document.GetOffsetPosition(offset);
}

// ---- Recording backings ----

class RecordingDOC final : public DOCDocument {
public:
    // The overrides below don't call the base class, so an edit leaves nothing behind but its log
    // entry, and the positions logged are exactly those the model computed.
    static Ref<RecordingDOC> Create() { return adoptRef(new RecordingDOC()); }
    // Entries stay in call order, and tests compare the whole vector, so an extra, missing or
    // reordered call shows up as a difference.
    std::vector<std::string> calls;
    void InsertText(uint32_t cp, std::u16string_view text) override
    {
        // The text is converted to UTF-8 so that an entry can be compared with a plain string
        // literal.
        calls.push_back("InsertText(" + std::to_string(cp) + "," + String::Create(text)->UTF8() + ")");
    }
    void InsertParagraphBreak(uint32_t cp, int32_t level) override
    {
        calls.push_back("InsertParagraphBreak(" + std::to_string(cp) + "," + std::to_string(level) + ")");
    }
    void DeleteContent(uint32_t cp, uint32_t length) override
    {
        calls.push_back("DeleteContent(" + std::to_string(cp) + "," + std::to_string(length) + ")");
    }
    void TrackDeleteContentChange(Object* info, uint32_t cp, uint32_t length, const String*) override
    {
        // The change record is logged only as present or absent, and the trailing string argument
        // is left out, so tests can't draw conclusions from either one's content.
        calls.push_back("TrackDeleteContentChange(" + std::string(info ? "record" : "none") + "," + std::to_string(cp)
            + "," + std::to_string(length) + ")");
    }
};

// A WordprocessingML paragraph that records the edits reaching it, in the
// log it shares with its package.
class RecordingParagraph final : public DOCXParagraph {
public:
    static Ref<RecordingParagraph> Create(std::string name, std::vector<std::string>* log)
    {
        // The log is borrowed: it points at the package's own vector, so the package has to
        // outlive any edit that reaches this paragraph.
        Ref<RecordingParagraph> paragraph = adoptRef(new RecordingParagraph());
        paragraph->name = std::move(name);
        paragraph->log = log;
        return paragraph;
    }
    std::string name;
    std::vector<std::string>* log = nullptr;
    // Logs the offset inside this paragraph, not a document offset, and writes "-" when no author
    // is given.
    RefPtr<Object> InsertText_(std::u16string_view text, uint32_t offset, const String* author) override
    {
        log->push_back("InsertText_(" + name + "," + std::to_string(offset) + "," + String::Create(text)->UTF8() + ","
            + (author ? author->UTF8() : "-") + ")");
        return nullptr;
    }
    // The new half is another recorder with a prime added to the name, writing to the same log.
    // Splitting p1 returns p1', which lets a test see which element a paragraph is bound to after
    // the split.
    RefPtr<DOCXParagraph> Split(uint32_t offset) override
    {
        log->push_back("Split(" + name + "," + std::to_string(offset) + ")");
        return Create(name + "'", log);
    }

private:
    // Private so that Create is the way in: it sets the log, which the overrides dereference
    // without a check.
    RecordingParagraph() : DOCXParagraph(nullptr, nullptr) { }
};

class RecordingPackage final : public DOCXDocument {
public:
    static Ref<RecordingPackage> Create() { return adoptRef(new RecordingPackage()); }
    std::vector<std::string> calls;
    // Tells three cases apart in the log: a recorder gives its name, an element of another type
    // gives "?", and no element gives "null".
    static std::string Name(DOCXDocumentObject* element)
    {
        auto* paragraph = DynamicCast<RecordingParagraph>(element);
        return paragraph ? paragraph->name : element ? "?" : "null";
    }
    bool DeleteContent(DOCXDocumentObject* first, uint32_t firstOffset, DOCXDocumentObject* last, uint32_t lastOffset,
        uint32_t count) override
    {
        calls.push_back("DeleteContent(" + Name(first) + "," + std::to_string(firstOffset) + "," + Name(last) + ","
            + std::to_string(lastOffset) + "," + std::to_string(count) + ")");
        // Reports success to the caller although nothing was removed; only the call is of
        // interest.
        return true;
    }
};

// Binds every paragraph to a recording element named p0, p1... in text
// order, and installs the package.
Ref<RecordingPackage> BindDOCX(Document1& document)
{
    // The paragraphs are given the address of this package's log, so paragraph edits and package
    // deletions land in one ordered list.
    Ref<RecordingPackage> package = RecordingPackage::Create();
    // Only paragraphs present at this moment are bound, so call this after the document is built.
    // A paragraph made later by a mark gets its element from Split.
    std::vector<Paragraph1*> paragraphs = Paragraphs(document);
    for (size_t i = 0; i < paragraphs.size(); ++i)
        paragraphs[i]->SetDOCXDocumentObject(
            RecordingParagraph::Create("p" + std::to_string(i), &package->calls).get());
    document.SetOfficeDocumentModifier(DOCXDocumentModifier::Create(package.get()));
    return package;
}

// ---- Insertion ----

TEST(EditPipeline, InsertionShapesParagraphsAndRuns)
{
    // One row: the starting document, the operations run in order, then the expected text and run
    // count. The check covers what those two can't show, such as styles or the kind of a child.
    struct Case {
        const char* name;
        std::function<Ref<Document1>()> build;
        std::vector<std::string> operations;
        std::string text;
        uint32_t runs;
        std::function<void(Document1&)> check;
    };
    auto none = [](Document1&) {};
    // An operation names its place as paragraph:offset, with paragraphs counted in text order. The
    // raw string literals leave \r as a backslash and a letter, which the operation parser turns
    // into a mark. In the first row the new document's own mark ends up after "cd", so one
    // inserted mark gives two paragraphs.
    const Case cases[] = {
        { "text, mark, text into a new document", [] { return Build({}); }, { R"(insert 0:0 "ab\rcd")" }, "ab\ncd\n", 2,
            none },
        { "two marks alone", [] { return Build({}); }, { R"(insert 0:0 "\r\r")" }, "\n\n\n", 0, none },
        { "a mark mid-paragraph keeps both halves' style",
            [] {
                Ref<Document1> document = Build({ u"abcd" });
                // Set before the split, on the only paragraph there is, so an alignment of 1 on
                // both halves afterwards must have been carried over by the insertion.
                Paragraphs(*document)[0]->GetOrCreateParagraphStyle()->SetAlignment_(1);
                return document;
            },
            { R"(insert 0:2 "\r")" }, "ab\ncd\n", 2,
            [](Document1& document) {
                for (Paragraph1* paragraph : Paragraphs(document)) {
                    // ASSERT macros return from the enclosing function, here the lambda, so a
                    // failure skips the rest of this check but the row's undo steps still run.
                    ASSERT_TRUE(paragraph->GetParagraphStyle());
                    EXPECT_EQ(paragraph->GetParagraphStyle()->GetAlignment_(), 1);
                    EXPECT_TRUE(paragraph->HasEndMarker());
                }
            } },
        { "a mark at a paragraph's start makes the empty one before it",
            [] {
                Ref<Document1> document = Build({ u"ab" });
                // Slot 0 is a text run because Build was given text; for an empty paragraph the
                // slot would not exist.
                static_cast<TextRun*>(Paragraphs(*document)[0]->GetChildSlot(0))
                    ->GetOrCreateCharacterStyle()
                    ->SetBold(true);
                return document;
            },
            { R"(insert 0:0 "\r")" }, "\nab\n", 1,
            [](Document1& document) {
                // The new empty paragraph has no run to carry formatting, so the bold of the text
                // it was split from is expected in its initial character style.
                Paragraph1* empty = Paragraphs(document)[0];
                EXPECT_EQ(empty->GetChildSlotCount(), 0u);
                ASSERT_TRUE(empty->GetInitialCharacterStyle());
                EXPECT_TRUE(empty->GetInitialCharacterStyle()->GetBold());
            } },
        { "a mark at a paragraph's end makes the empty one after it", [] { return Build({ u"ab" }); },
            { R"(insert 0:2 "\r")", R"(insert 1:0 "x")" }, "ab\nx\n", 2, none },
        { "a mark at a table's start, outside it, makes a paragraph before it",
            [] {
                Ref<Document1> document = Build({});
                Section1& section = SectionOf(*document);
                // Removes the empty paragraph that Build put in, so that the table becomes the
                // section's first child and offset 0 lies at its start.
                section.DeleteAllObjects();
                Table1* table = section.NewTable(kEnd);
                AddParagraph(*table->NewRow_(kEnd)->NewCell_(kEnd), u"a1");
                AddParagraph(section, u"after");
                document->GetDocumentContent()->ClearCache();
                return document;
            },
            { R"(insert 0:0 "\r")" }, "\na1\nafter\n", 2,
            [](Document1& document) {
                // Looks at the section's direct children because the text can't decide this: an
                // empty paragraph before the table and one inside its first cell would both read
                // as "\na1\n".
                BaseChildObject1* first = SectionOf(document).GetChildSlot(0);
                ASSERT_TRUE(first);
                EXPECT_TRUE(first->IsParagraph());
                EXPECT_TRUE(SectionOf(document).GetChildSlot(1)->IsTable());
            } },
        { "Enter in an empty list item after a list paragraph ends the list",
            [] {
                Ref<Document1> document = Build({ u"item", u"" });
                // Both paragraphs are made list items, so the second is an empty item that
                // directly follows a list paragraph.
                for (Paragraph1* paragraph : Paragraphs(*document))
                    paragraph->GetOrCreateParagraphStyle()->SetListStyle_(2);
                return document;
            },
            { R"(insert 1:0 "\r")" }, "item\n\n\n", 1,
            [](Document1& document) {
                // The first item keeps list style 2. The formerly empty item and the paragraph
                // added by the mark both read 0, so the mark is inserted and the list is ended in
                // the same step.
                std::vector<Paragraph1*> paragraphs = Paragraphs(document);
                ASSERT_EQ(paragraphs.size(), 3u);
                EXPECT_EQ(paragraphs[0]->GetParagraphStyle()->GetListStyle(), 2);
                EXPECT_EQ(paragraphs[1]->GetParagraphStyle()->GetListStyle(), 0);
                EXPECT_EQ(paragraphs[2]->GetParagraphStyle()->GetListStyle(), 0);
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<Document1> document = c.build();
        // Taken before the first operation, so it is the state that undoing all of the row's steps
        // has to bring back.
        std::string before = Tree(*document);
        Apply(*document, c.operations);
        EXPECT_EQ(Text(*document), c.text);
        // Catches needless run splitting: "abcd" cut at 2 gives two runs, while a mark before "ab"
        // leaves its single run whole.
        EXPECT_EQ(RunCount(*document), c.runs);
        c.check(*document);
        // Each operation is one step; undoing them all gives the start.
        for (size_t i = 0; i < c.operations.size(); ++i)
            EXPECT_TRUE(document->GetUndoManager()->Undo(nullptr));
        EXPECT_EQ(Tree(*document), before);
    }
}

// Typing at a section's end has to stay in that section. If the last paragraph has no mark the
// text continues it, as "y" becomes "yQ"; if it has one, a new paragraph without a mark is made
// for "Q".
TEST(EditPipeline, TypingAtASectionsEnd)
{
    // Section 1: "x" with its mark, then "y" whose mark the break stands
    // for; section 2: "z".
    for (bool markless : { true, false }) {
        SCOPED_TRACE(markless ? "last paragraph without a mark" : "last paragraph with a mark");
        Ref<Document1> document = Build({ u"x" });
        if (markless)
            AddParagraph(SectionOf(*document), u"y", false);
        // The new section gets its paragraph explicitly on the next line, as it is created
        // directly on the content root and not through Build.
        Section1* second = document->GetDocumentContent()->NewSection_(kEnd);
        AddParagraph(*second, u"z");
        document->GetDocumentContent()->ClearCache();
        // Asked only after the second section exists and the caches are cleared, so it is an
        // offset in the finished document.
        uint32_t end = SectionOf(*document).GetGlyphOffsetAfterContent();
        Ref<DocumentPosition> at = At(*document, end);
        ASSERT_TRUE(document->InsertText(*at, u"Q"));
        EXPECT_EQ(Text(*document), markless ? "x\nyQ\nz\n" : "x\nQ\nz\n");
        // Index 1 fits both variants: it is the existing "y" paragraph in the first and the newly
        // made one in the second.
        Paragraph1* typed = Paragraphs(*document)[1];
        // The newline after the typed text comes from the section break, so the paragraph must not
        // have gained a mark of its own.
        EXPECT_FALSE(typed->HasEndMarker());
        // The place after the content borders on the second section; the parent shows that the
        // text did not slip into the start of that one.
        EXPECT_EQ(typed->GetParent(), &SectionOf(*document));
    }
}

// ---- Deletion ----

TEST(EditPipeline, DeletionJoinsParagraphsSectionsAndRemovesTables)
{
    // The refused flag defaults to false, so only a row whose deletion must be turned down has to
    // set it.
    struct Case {
        const char* name;
        std::function<Ref<Document1>()> build;
        std::string operation;
        std::string text;
        std::function<void(Document1&)> check;
        bool refused = false;
    };
    auto none = [](Document1&) {};
    // "ab" has no mark, so the break follows the "b" directly. Deleting three glyphs from offset 1
    // takes "b", the break and "c", which leaves "a" and "d" to be joined.
    auto twoSections = [] {
        Ref<Document1> document = Build({});
        Section1& first = SectionOf(*document);
        first.DeleteAllObjects();
        AddParagraph(first, u"ab", false);
        AddParagraph(*document->GetDocumentContent()->NewSection_(kEnd), u"cd");
        document->GetDocumentContent()->ClearCache();
        return document;
    };
    auto withTable = [](bool textBefore) {
        // The flag is captured by value because the returned builder runs later, after withTable
        // itself has returned.
        return [textBefore] {
            Ref<Document1> document = Build({});
            Section1& section = SectionOf(*document);
            section.DeleteAllObjects();
            AddParagraph(section, textBefore ? u"pre" : u"");
            Table1* table = section.NewTable(kEnd);
            TableRow1* row = table->NewRow_(kEnd);
            AddParagraph(*row->NewCell_(kEnd), u"a1");
            AddParagraph(*row->NewCell_(kEnd), u"b1");
            AddParagraph(section, u"post");
            document->GetDocumentContent()->ClearCache();
            return document;
        };
    };
    // In the row that deletes 12 glyphs from offset 1, the count is made up of "re" and its mark
    // (3), "a1" and its mark (3), "b1" and its mark (3), the row end (1) and "po" (2). What is
    // left is "p" and "st". A smaller count would end inside the table or short of the text after
    // it.
    const Case cases[] = {
        { "mid-paragraph into the next",
            [] {
                return Build({ u"abc", u"def" });
            },
            "delete 0:1 4", "aef\n",
            [](Document1& document) {
                // "b", "c", the mark and "d" are removed. The second paragraph's rest moves into
                // the first, and "a" and "ef" end up in a single run.
                ASSERT_EQ(Paragraphs(document).size(), 1u);
                EXPECT_TRUE(Paragraphs(document)[0]->HasEndMarker());
                EXPECT_EQ(RunCount(document), 1u);
            } },
        { "a range holding a section break joins the sections", twoSections, "delete 0:1 3", "ad\n",
            [](Document1& document) {
                // The text alone would not show a leftover empty section, so the content root's
                // children are counted as well.
                EXPECT_EQ(document.GetDocumentContent()->GetChildSlotCount(), 1u);
                EXPECT_EQ(Paragraphs(document).size(), 1u);
            } },
        { "a whole table with the text around it", withTable(true), "delete 0:1 12", "pst\n",
            [](Document1& document) { EXPECT_EQ(SectionOf(document).GetChildSlotCount(), 1u); } },
        { "the mark of an empty paragraph before a table", withTable(false), "delete 0:0 1", "a1\nb1\npost\n",
            [](Document1& document) { EXPECT_TRUE(SectionOf(document).GetChildSlot(0)->IsTable()); } },
        // Forward delete at the end of text before a table leaves both.
        { "the mark of a paragraph with text before a table", withTable(true), "delete 0:3 1", "pre\na1\nb1\npost\n",
            none, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<Document1> document = c.build();
        std::string before = Tree(*document);
        bool refused = false;
        // Calls the operation directly and not through Apply, which would count the expected
        // refusal as a failure.
        try {
            ApplyWordOperation(*document, c.operation);
        } catch (const tool::CommandError&) {
            refused = true;
        }
        EXPECT_EQ(Text(*document), c.text);
        c.check(*document);
        if (!refused) {
            // A deletion may join paragraphs, merge sections and drop a table, yet it must
            // register as one action, so a single undo takes all of it back.
            EXPECT_EQ(document->GetUndoManager()->GetUndoActionCount(), 1u);
            EXPECT_TRUE(document->GetUndoManager()->Undo(nullptr));
        }
        // Holds for both outcomes: an accepted deletion has been undone by now, and a refused one
        // must have left the tree untouched.
        EXPECT_EQ(Tree(*document), before);
        EXPECT_EQ(refused, c.refused);
    }
}

// With change tracking on, deleted text leaves the readable text but stays in the tree as a hidden
// run. Deleting five glyphs at offset 5 of "keep gone keep" hides "gone " with its trailing space.
TEST(EditPipeline, TrackedDeletionKeepsHiddenRunsAndUndoPutsThemBack)
{
    Ref<Document1> document = Build({ u"keep gone keep" });
    // GetOrAddAuthor returns an index, which is made the current author before tracking is turned
    // on and the deletion is made.
    document->SetAuthorIndex(document->GetOrAddAuthor(*String::Create(u"Ann")));
    document->SetTrackChangesEnabled(true);
    Ref<RecordingDOC> doc = RecordingDOC::Create();
    document->m_pDOCDocument = doc.get();
    // Taken after the author and tracking are set, so that the comparison after undo covers the
    // deletion alone.
    std::string before = Tree(*document);
    Apply(*document, { "delete 0:5 5" });
    EXPECT_EQ(Text(*document), "keep keep\n");
    Paragraph1* paragraph = Paragraphs(*document)[0];
    // The one run has become three children: "keep ", the hidden run and "keep". The hidden run
    // sits at the place the text had, so slot 1 is the one to look at.
    ASSERT_EQ(paragraph->GetChildSlotCount(), 3u);
    BaseChildObject1* hidden = paragraph->GetChildSlot(1);
    ASSERT_TRUE(hidden->IsKind(NodeKind::HiddenTextRun));
    EXPECT_EQ(static_cast<HiddenTextRun*>(hidden)->GetText_()->UTF8(), "gone ");
    // The hidden run has to hold the deletion's change record; the DOC call logged as "record"
    // shows that one was passed to the backing too.
    ASSERT_TRUE(static_cast<HiddenTextRun*>(hidden)->m_pTrackDeleteInfo_);
    // The DOC text keeps the characters, marked deleted.
    EXPECT_EQ(doc->calls, (std::vector<std::string> { "TrackDeleteContentChange(record,5,5)" }));
    ASSERT_TRUE(document->GetUndoManager()->Undo(nullptr));
    EXPECT_EQ(Tree(*document), before);
    // Redo deletes again and leaves a fresh hidden run.
    ASSERT_TRUE(document->GetUndoManager()->Redo(nullptr));
    EXPECT_EQ(Text(*document), "keep keep\n");
    EXPECT_TRUE(Paragraphs(*document)[0]->GetChildSlot(1)->IsKind(NodeKind::HiddenTextRun));
}

// ---- Undo and redo ----

TEST(EditPipeline, EachEditIsOneNamedStep)
{
    // Holds an operation and the description its undo step must have when no outer scope renames
    // it.
    struct Case {
        std::string operation;
        const char* name;
    };
    // Each row makes several changes to the tree: text with a mark inside, a deletion across two
    // paragraphs, and a deletion followed by an insertion. The last must still show as one step
    // with its own name, not as a delete and an insert.
    const Case cases[] = {
        { R"(insert 0:1 "x\ry")", "Insert Text" },
        { "delete 0:1 5", "Delete Content" },
        { R"(overwrite 0:1 5 "new")", "Replace Text" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        Ref<Document1> document = Build({ u"abc", u"def" });
        std::string before = Tree(*document);
        Apply(*document, { c.operation });
        std::string after = Tree(*document);
        OfficeUndoManager& manager = *document->GetUndoManager();
        ASSERT_EQ(manager.GetUndoActionCount(), 1u);
        // The newest step is the last entry in the undo list.
        EXPECT_EQ(manager.GetUndoActionAt(manager.GetUndoListLength() - 1)->GetDescription()->UTF8(), c.name);
        // The edit opens a tether scope of its own; a count of 0 shows that it was closed again. A
        // scope left open would pull later edits into the same step.
        EXPECT_EQ(manager.GetTetherCount(), 0u);
        // The cookie carries a selection out of the undo. Callers that don't need one pass null,
        // as the other tests do.
        Ref<DocumentUndoCookie> cookie = DocumentUndoCookie::Create();
        ASSERT_TRUE(manager.Undo(cookie.get()));
        EXPECT_EQ(Tree(*document), before);
        EXPECT_TRUE(cookie->GetSelection());
        ASSERT_TRUE(manager.Redo(cookie.get()));
        EXPECT_EQ(Tree(*document), after);
        // Recording is back on after the steps ran.
        EXPECT_TRUE(document->GetUndoEnabled());
        // Undo and redo must not leave internal calls allowed once they return.
        EXPECT_FALSE(document->InternalCallsAllowed());
    }
    // Inside an outer scope the operation's name does not count; an empty
    // insertion registers nothing and leaves the scope count alone.
    Ref<Document1> document = Build({ u"abc" });
    // From here until StopUndoTethering, the edits are gathered into one step.
    document->StartUndoTethering();
    Ref<DocumentPosition> at = At(*document, 1);
    // The empty insertion returns false. The count of 1 checked below is the outer scope alone, so
    // the refused call neither left a scope open nor closed the caller's.
    EXPECT_FALSE(document->InsertText(*at, u""));
    EXPECT_EQ(document->GetUndoManager()->GetUndoListLength(), 0u);
    EXPECT_EQ(document->GetUndoManager()->GetTetherCount(), 1u);
    EXPECT_TRUE(document->InsertText(*at, u"z"));
    Ref<String> outer = String::Create(u"Typing");
    // Closing the outer scope registers the step under the outer description, so it reads "Typing"
    // and not "Insert Text".
    document->StopUndoTethering(outer.get());
    OfficeUndoManager& manager = *document->GetUndoManager();
    EXPECT_EQ(manager.GetUndoActionAt(manager.GetUndoListLength() - 1)->GetDescription()->UTF8(), "Typing");
}

TEST(EditPipeline, CachedOffsetsAndLengthsMatchAFreshWalkAfterEveryEdit)
{
    // Edits keep offsets and lengths cached and correct them in place; after
    // each step, and after each undo, the tree must read as it does once
    // every cache is dropped.
    for (uint32_t seed : { 3u, 11u, 4242u }) {
        // The seeds are fixed, and the trace prints the one in use, so a failing sequence can be
        // run again.
        SCOPED_TRACE(seed);
        // The empty paragraph and the second section are there so that random offsets also meet
        // marks without text and a section break.
        Ref<Document1> document = Build({ u"One", u"", u"Two words here", u"Three" });
        Section1* second = document->GetDocumentContent()->NewSection_(kEnd);
        AddParagraph(*second, u"Second section");
        AddParagraph(*second, u"and its end");
        // Well above the 120 edits made below, so the undo loop can walk all the way back without
        // steps having been dropped.
        document->GetUndoManager()->SetMaxUndoCount(1000);
        // The engine's sequence is fixed by the C++ standard, and the draws are reduced with a
        // plain modulo. The standard distributions may differ between libraries and would make a
        // seed mean different edits.
        std::mt19937 random(seed);
        // Eight characters, matching the modulo used below, which therefore doesn't reach the
        // terminating zero. The mark appears twice, so about one drawn character in four starts a
        // new paragraph.
        const char16_t alphabet[] = u"ab \r\r\txy";
        // The order matters: the first dump must read the caches as the edit left them, and only
        // then may they be cleared for the second. The result lets the caller stop at the first
        // mismatch, since later steps would only repeat it.
        auto same = [&](int step) {
            std::string cached = Tree(*document);
            document->GetDocumentContent()->ClearCache();
            EXPECT_EQ(cached, Tree(*document)) << "step " << step;
            return cached == Tree(*document);
        };
        for (int i = 0; i < 120; ++i) {
            // The length is read anew for each edit, so the offset drawn stays below it. It can't
            // be zero, because the document's final mark can't be deleted.
            uint32_t length = document->GetGlyphLength();
            Ref<DocumentPosition> at = At(*document, random() % length);
            // About two edits in three insert, so the text tends to grow and leaves enough for the
            // deletions.
            if (random() % 3 != 0) {
                std::u16string text;
                for (uint32_t n = 1 + random() % 5; n > 0; --n)
                    text += alphabet[random() % 8];
                // The result is ignored here and for the deletion: a refused edit is fine, as the
                // caches must match afterwards either way.
                document->InsertText(*at, text);
            } else {
                Ref<DocumentPosition> end = at->NewDocumentPosition(static_cast<int32_t>(1 + random() % 9), -1);
                document->DeleteContent(*at, *end);
            }
            // Read a far offset between edits, so later edits meet caches.
            Paragraphs(*document).back()->GetGlyphOffset();
            // Returning ends the whole test, remaining seeds included.
            if (!same(i))
                return;
        }
        for (int i = 0; document->GetUndoManager()->CanUndo(); ++i) {
            ASSERT_TRUE(document->GetUndoManager()->Undo(nullptr));
            // Undo steps are numbered from 1000, so a failure message tells them apart from the
            // edits, which run from 0 to 119.
            if (!same(1000 + i))
                return;
        }
    }
}

// Runs a random series of edits, then checks the two ends of the history: undoing everything must
// give the starting tree, and redoing everything must give the final one.
TEST(EditPipeline, SeededEditsUndoToTheStartAndRedoToTheEnd)
{
    for (uint32_t seed : { 1u, 7u, 2026u }) {
        SCOPED_TRACE(seed);
        Ref<Document1> document = Build({ u"The first paragraph", u"", u"A second one, longer than the first" });
        Section1* second = document->GetDocumentContent()->NewSection_(kEnd);
        AddParagraph(*second, u"Another section");
        document->GetDocumentContent()->ClearCache();
        std::string start = Tree(*document);
        // Every step stays in the history.
        document->GetUndoManager()->SetMaxUndoCount(1000);
        std::mt19937 random(seed);
        const char16_t alphabet[] = u"ab \r\txyz";
        // Counts only accepted edits, since a refused one must not leave an undo step.
        uint32_t steps = 0;
        for (int i = 0; i < 60; ++i) {
            uint32_t length = document->GetGlyphLength();
            Ref<DocumentPosition> at = At(*document, random() % length);
            if (random() % 3 != 0) {
                std::u16string text;
                for (uint32_t n = 1 + random() % 4; n > 0; --n)
                    text += alphabet[random() % 8];
                steps += document->InsertText(*at, text) ? 1 : 0;
            } else {
                Ref<DocumentPosition> end = at->NewDocumentPosition(static_cast<int32_t>(1 + random() % 6), -1);
                steps += document->DeleteContent(*at, *end) ? 1 : 0;
            }
        }
        // Taken before the first undo, as the state that redoing the whole history must reach
        // again.
        std::string end = Tree(*document);
        OfficeUndoManager& manager = *document->GetUndoManager();
        // One action per accepted edit. This also shows that no steps were merged or dropped,
        // without which the walk back to the start would prove less.
        ASSERT_EQ(manager.GetUndoActionCount(), steps);
        while (manager.CanUndo())
            ASSERT_TRUE(manager.Undo(nullptr));
        EXPECT_EQ(Tree(*document), start);
        while (manager.CanRedo())
            ASSERT_TRUE(manager.Redo(nullptr));
        EXPECT_EQ(Tree(*document), end);
    }
}

// Redoing an insertion makes new runs, while the deletion recorded after it still refers to the
// old ones. The two operations turn "abc" into "abc" and "xy", then remove the "x".
TEST(EditPipeline, RedoRepointsLaterStepsToTheNewRuns)
{
    Ref<Document1> document = Build({ u"abc" });
    OfficeUndoManager& manager = *document->GetUndoManager();
    Apply(*document, { R"(insert 0:3 "\rxy")", "delete 1:0 1" });
    // Index 0 is the oldest step, here the insertion. The pointer is kept across undo and redo,
    // since the same action object moves between the two.
    auto* insertion = DynamicCast<DocInsertTextUndoAction>(manager.GetUndoActionAt(0));
    ASSERT_TRUE(insertion);
    // The inserted text is a mark and "xy"; the mark is no run, so the action lists one run.
    ASSERT_EQ(insertion->GetTextRuns().size(), 1u);
    // Keeps the number and not the pointer, so that the old run can be told from the new one
    // without touching it after the undo.
    uint32_t first = insertion->GetTextRuns()[0]->GetObjectNumber();
    // The first undo takes back the deletion, the second the insertion.
    ASSERT_TRUE(manager.Undo(nullptr));
    ASSERT_TRUE(manager.Undo(nullptr));
    EXPECT_EQ(Text(*document), "abc\n");
    ASSERT_TRUE(manager.Redo(nullptr));
    // After the redo the action must list the run it has just made, in place of the one removed by
    // the undo.
    ASSERT_EQ(insertion->GetTextRuns().size(), 1u);
    TextRun* remade = insertion->GetTextRuns()[0].get();
    EXPECT_NE(remade->GetObjectNumber(), first);
    // The new run must really be in the tree, as a child of the second paragraph, and not merely
    // be listed by the action.
    EXPECT_EQ(remade->GetParent(), Paragraphs(*document)[1]);
    // Redoes the deletion, which was recorded against the first run. It can remove the "x" only if
    // it now refers to the remade one.
    ASSERT_TRUE(manager.Redo(nullptr));
    EXPECT_EQ(Text(*document), "abc\ny\n");
}

// ---- Backings ----

TEST(EditPipeline, BackingsReceiveTheMirrorCalls)
{
    // Starting from "abc" and "def", the first operation gives "aXbc". The second puts a mark
    // after "def", at 5 + 3 = 8 in the document. The third removes "bc" and the first mark, which
    // joins "aX" and "def" and leaves the empty paragraph last. Text and mark reach a backing as
    // two calls, both starting at 2 because the first has already closed the gap.
    const std::vector<std::string> operations { R"(insert 0:1 "X")", R"(insert 1:3 "\r")", "delete 0:2 3" };
    // DOC by character position.
    {
        Ref<Document1> document = Build({ u"abc", u"def" });
        Ref<RecordingDOC> doc = RecordingDOC::Create();
        document->m_pDOCDocument = doc.get();
        Apply(*document, operations);
        EXPECT_EQ(doc->calls,
            (std::vector<std::string> {
                "InsertText(1,X)", "InsertParagraphBreak(8,-1)", "DeleteContent(2,2)", "DeleteContent(2,1)" }));
        EXPECT_EQ(Text(*document), "aXdef\n\n");
    }
    // DOCX by paragraph and offset inside it, with the author.
    {
        Ref<Document1> document = Build({ u"abc", u"def" });
        // The author's name must reach the paragraph's InsertText_ call; without an author the
        // recorder would log "-".
        document->SetAuthorIndex(document->GetOrAddAuthor(*String::Create(u"Ann")));
        Ref<RecordingPackage> package = BindDOCX(*document);
        Apply(*document, operations);
        EXPECT_EQ(package->calls,
            (std::vector<std::string> { "InsertText_(p0,1,X,Ann)", "Split(p1,3)", "DeleteContent(p0,2,p0,4,2)",
                "DeleteContent(p0,2,p1,0,1)" }));
        // The split-off element binds the paragraph after the mark.
        auto* made = DynamicCast<RecordingParagraph>(Paragraphs(*document)[1]->GetDOCXDocumentObject());
        // A null here would mean that the paragraph after the mark has no element, or one that did
        // not come from Split.
        ASSERT_TRUE(made);
        EXPECT_EQ(made->name, "p1'");
    }
    // A document holding both mirrors into DOC only.
    {
        Ref<Document1> document = Build({ u"abc", u"def" });
        // Both backings are attached before the edits, so an empty package log is the result of a
        // choice and not of a missing binding.
        Ref<RecordingPackage> package = BindDOCX(*document);
        Ref<RecordingDOC> doc = RecordingDOC::Create();
        document->m_pDOCDocument = doc.get();
        Apply(*document, operations);
        // Four calls, as many as in the DOC-only block: the DOCX binding takes nothing away from
        // the DOC side.
        EXPECT_EQ(doc->calls.size(), 4u);
        EXPECT_TRUE(package->calls.empty());
    }
    // Embedded text mirrors nothing, whatever it is given.
    {
        Ref<EmbeddedDocument> document = EmbeddedDocument::Create();
        // The section starts without a paragraph, so "abc" and its mark are the whole text and
        // offset 1 lies after the "a".
        auto& section = static_cast<Section1&>(*document->GetDocumentContent()->GetChildSlot(0));
        AddParagraph(section, u"abc");
        document->GetDocumentContent()->ClearCache();
        Ref<RecordingDOC> doc = RecordingDOC::Create();
        document->m_pDOCDocument = doc.get();
        Ref<DocumentPosition> at = *document->GetOffsetPosition(1);
        // Gives "aX" and "bc" in two paragraphs. The deletion below then takes offsets 0 to 3,
        // that is "a", "X" and the new mark, and leaves "bc".
        EXPECT_TRUE(document->InsertText(*at, u"X\r"));
        Ref<DocumentPosition> start = *document->GetOffsetPosition(0);
        Ref<DocumentPosition> end = *document->GetOffsetPosition(3);
        EXPECT_TRUE(document->DeleteContent(*start, *end));
        EXPECT_TRUE(doc->calls.empty());
        EXPECT_EQ(tool::PlainText(*document->GetDocumentContent()), "bc\n");
    }
}

// A text document kept alive elsewhere (a slide's notes cache) forgets its
// holder when the holder lets it go or dies, so it never reaches a freed one.
TEST(EditPipeline, EmbeddedTextForgetsAHolderThatIsGone)
{
    Ref<EmbeddedDocument> document = EmbeddedDocument::Create();
    {
        Ref<KelmoDocumentObject> holder = KelmoDocumentObject::Create(nullptr);
        // The link runs both ways and each side is set on its own: the holder refers to the
        // document here, and the document refers back on the next line.
        holder->SetEmbeddedDocument_(document.get());
        document->SetEmbeddedText(holder.get());
        ASSERT_EQ(document->GetEmbeddedText(), holder.get());
        Ref<KelmoDocumentObject> other = KelmoDocumentObject::Create(nullptr);
        other->SetEmbeddedDocument_(document.get());
        // This holder had the document too but was not the one it refers back to, so letting go
        // may clear the back reference only if it points at the holder that lets go.
        other->SetEmbeddedDocument_(nullptr);
        EXPECT_EQ(document->GetEmbeddedText(), holder.get()) << "another holder letting go leaves this one";
    }
    // The holder was destroyed at the end of the block while the document lives on, so its back
    // reference must have been cleared by then.
    EXPECT_EQ(document->GetEmbeddedText(), nullptr);
    EXPECT_EQ(document->GetRootDocument(), nullptr);

    Ref<KelmoDocumentObject> holder = KelmoDocumentObject::Create(nullptr);
    holder->SetEmbeddedDocument_(document.get());
    document->SetEmbeddedText(holder.get());
    Ref<EmbeddedDocument> replacement = EmbeddedDocument::Create();
    // Here the holder stays alive and takes another document, which has to cut the old document's
    // reference just as the holder's death does.
    holder->SetEmbeddedDocument_(replacement.get());
    EXPECT_EQ(document->GetEmbeddedText(), nullptr);
}

// An edit is still made in the model when its place can't be expressed in the backing. It must not
// be sent to a neighbouring element or with a made-up offset.
TEST(EditPipeline, AnOffsetWithNoBackingPlaceIsNotMirrored)
{
    // A paragraph whose element the backing does not hold answers no place:
    // the model takes the text, the package gets nothing.
    Ref<Document1> document = Build({ u"abc", u"def" });
    Ref<RecordingPackage> package = BindDOCX(*document);
    // Unbinds only the second paragraph, so the first can show that conversion still works in the
    // same document.
    Paragraphs(*document)[1]->SetDOCXDocumentObject(nullptr);
    RefPtr<Object> element;
    // Offset 5 is the "e" of "def", which starts at 4 after "abc" and its mark. Its paragraph has
    // no element, so the special value comes back and the out parameter stays null.
    EXPECT_EQ(document->ConvertGlyphOffsetToDOCXOffset(5, element), DocumentBase::kNoDOCXPlace);
    EXPECT_FALSE(element);
    // Offset 2 lies in the first paragraph, which is still bound and starts at 0, so the place
    // inside it is 2 as well.
    EXPECT_EQ(document->ConvertGlyphOffsetToDOCXOffset(2, element), 2u);
    Apply(*document, { R"(insert 1:1 "X")" });
    EXPECT_TRUE(package->calls.empty());
    EXPECT_EQ(Text(*document), "abc\ndXef\n");
}

// ---- Offsets and documents ----

TEST(EditPipeline, OffsetConversionsAndDocumentQueries)
{
    // "ab" mark | table: cell "c" mark, row end | "d" mark.
    Ref<Document1> document = Build({});
    Section1& section = SectionOf(*document);
    section.DeleteAllObjects();
    AddParagraph(section, u"ab");
    AddParagraph(*section.NewTable(kEnd)->NewRow_(kEnd)->NewCell_(kEnd), u"c");
    AddParagraph(section, u"d");
    document->GetDocumentContent()->ClearCache();
    // Three glyphs for "ab" and its mark, three for "c", its mark and the row end, and two for "d"
    // and its mark.
    ASSERT_EQ(document->GetGlyphLength(), 8u);
    struct Case {
        uint32_t offset;
        uint32_t cp;
    };
    // Character positions match glyph offsets here because each letter, mark and row end takes one
    // place in both. The offset equal to the length is still valid as the end; the next one has no
    // place.
    const Case cases[] = {
        { 0, 0 }, // a text glyph
        { 2, 2 }, // a paragraph's mark: its last cp
        { 3, 3 }, // the cell's text
        { 4, 4 }, // the cell's mark
        { 5, 5 }, // the row end
        { 8, 8 }, // just past the document: the content's end
        { 9, DocumentBase::kNoDOCPlace },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        EXPECT_EQ(document->ConvertGlyphOffsetToDOCOffset(c.offset, nullptr, false), c.cp);
    }
    // Describes a document by its text, with an empty list standing for one that has only its
    // empty paragraph.
    struct Emptiness {
        std::vector<std::u16string_view> paragraphs;
        bool empty;
    };
    for (const Emptiness& e : { Emptiness { {}, true }, Emptiness { { u"a" }, false } }) {
        Ref<Document1> small = Build({});
        // Build takes an initializer list, which can't be made from a vector, so the text goes
        // into the paragraph that Build({}) already provides.
        if (!e.paragraphs.empty())
            Paragraphs(*small)[0]->NewTextRun(kEnd)->InsertText_(0, e.paragraphs[0]);
        small->GetDocumentContent()->ClearCache();
        EXPECT_EQ(small->IsEmpty(), e.empty);
        // The end position lies before the final mark: 0 in an empty document, 1 after a single
        // "a".
        EXPECT_EQ(small->GetEndPosition()->GetGlyphOffset(), e.empty ? 0 : 1);
    }
    // Authors ignore case.
    uint32_t ann = document->GetOrAddAuthor(*String::Create(u"Ann Lee"));
    EXPECT_EQ(document->GetOrAddAuthor(*String::Create(u"ANN lee")), ann);
    // The lookup with other casing must not have added a second author, so the next index is still
    // unused.
    EXPECT_EQ(document->GetAuthor(ann + 1), nullptr);
    // The content root's page defaults.
    DocumentContent& content = *document->GetDocumentContent();
    // Nothing has set these on this document, so the getters create them with the default values
    // checked here.
    EXPECT_EQ(content.GetOrCreateDefaultPaperInfo()->GetWidth(), 8.0);
    EXPECT_EQ(content.GetOrCreateDefaultPaperInfo()->GetHeight(), 12.0);
    MarginInfo* margins = content.GetOrCreateDefaultMarginInfo();
    EXPECT_EQ(margins->GetLeftMargin(), 1.25);
    EXPECT_EQ(margins->GetRightMargin(), 1.25);
    EXPECT_EQ(margins->GetTopMargin(), 1.0);
    EXPECT_EQ(margins->GetBottomMargin(), 1.0);
}

// A bookmark stores plain glyph offsets, which each edit has to correct and each undo has to
// restore.
TEST(EditPipeline, BookmarksFollowInsertionsAndDeletions)
{
    Ref<Document1> document = Build({ u"0123456789" });
    Ref<DocumentBookmark> mark = DocumentBookmark::Create();
    mark->SetStartGlyphOffset(5);
    mark->SetEndGlyphOffset(8);
    document->GetDocumentContent()->AddBookmark_(mark);
    Ref<DocumentPosition> at = At(*document, 5);
    ASSERT_TRUE(document->InsertText(*at, u"abc"));
    // Inserting at its start leaves the start; the end moves.
    EXPECT_EQ(mark->GetStartGlyphOffset(), 5u);
    // Three glyphs went in at 5, before the end at 8, so the end becomes 11.
    EXPECT_EQ(mark->GetEndGlyphOffset(), 11u);
    Ref<DocumentPosition> start = At(*document, 1);
    Ref<DocumentPosition> end = At(*document, 7);
    ASSERT_TRUE(document->DeleteContent(*start, *end));
    // The deletion takes offsets 1 to 7, six glyphs. The start at 5 lies inside and falls back to
    // 1; the end at 11 lies behind and moves to 11 - 6 = 5.
    EXPECT_EQ(mark->GetStartGlyphOffset(), 1u);
    EXPECT_EQ(mark->GetEndGlyphOffset(), 5u);
    ASSERT_TRUE(document->GetUndoManager()->Undo(nullptr));
    // The start can't be worked out from the deletion alone: from 1, a shift by six would give 7
    // and no shift would give 1. Undo therefore needs the earlier value of 5.
    EXPECT_EQ(mark->GetStartGlyphOffset(), 5u);
    EXPECT_EQ(mark->GetEndGlyphOffset(), 11u);
}

// ---- Hostile input ----

TEST(EditPipeline, HostilePositionsAndTextsEndCleanly)
{
    Ref<Document1> document = Build({ u"abc" });
    // The offsets are held in 64 bits and narrowed to the 32 bits a position takes; all the values
    // used fit.
    struct Refused {
        const char* name;
        int64_t start;
        int64_t end;
    };
    for (const Refused& r : { Refused { "past the end", 40, 50 }, Refused { "end before start", 2, 1 },
             Refused { "at the final mark", 3, 4 }, Refused { "2^31 - 1", INT32_MAX, INT32_MAX } }) {
        SCOPED_TRACE(r.name);
        // Positions are created directly because a lookup by offset could not supply ones that lie
        // outside the text.
        Ref<DocumentPosition> start
            = DocumentPosition::Create(document->GetDocumentContent(), static_cast<int32_t>(r.start));
        Ref<DocumentPosition> end
            = DocumentPosition::Create(document->GetDocumentContent(), static_cast<int32_t>(r.end));
        // The document is "abc" and a mark, so offsets 3 to 4 cover the final mark, which has to
        // stay: a document keeps at least one paragraph end.
        EXPECT_FALSE(document->DeleteContent(*start, *end));
    }
    // The model refuses before the backing is asked: nothing reaches it.
    Ref<RecordingDOC> doc = RecordingDOC::Create();
    document->m_pDOCDocument = doc.get();
    // Text and mark are tried separately at each offset, as a mark splits a paragraph and plain
    // text does not.
    for (int32_t offset : { -1, 40, INT32_MAX }) {
        Ref<DocumentPosition> at = DocumentPosition::Create(document->GetDocumentContent(), offset);
        EXPECT_FALSE(document->InsertText(*at, u"x"));
        EXPECT_FALSE(document->InsertText(*at, u"\r"));
    }
    EXPECT_TRUE(doc->calls.empty());
    document->m_pDOCDocument = nullptr;
    // None of the refused edits above may have left an entry, not even an empty step.
    EXPECT_EQ(document->GetUndoManager()->GetUndoListLength(), 0u);
    // A bare word is TEXT as it stands; these forms are not.
    for (const char* operation : { "insert 0:4294967295 \"x\"", "delete 0:0 4294967296", "insert 9:0 \"x\"",
             "insert 0:0 \"x", "overwrite 0:0 1", "delete 0:0 0" }) {
        SCOPED_TRACE(operation);
        // The first offset is the largest 32-bit value and far outside the paragraph, and the next
        // count is one more than 32 bits can hold. The others name a paragraph that does not
        // exist, leave a quote open, omit the replacement text or ask for zero glyphs. All must
        // end in a CommandError, not in a wrapped number or a partial edit.
        EXPECT_THROW(ApplyWordOperation(*document, operation), tool::CommandError);
    }
    EXPECT_EQ(Text(*document), "abc\n");
    // NUL, lone surrogates and many marks go in as glyphs and come out.
    std::u16string odd { u'a', 0, 0xD800, u'b', 0xDC00 };
    // Each mark is a paragraph more in one section: a few thousand show
    // the road (bench/ measures the cost per mark).
    std::u16string marks(3000, u'\r');
    for (const std::u16string& text : { odd, marks }) {
        Ref<Document1> target = Build({ u"xy" });
        std::string before = Tree(*target);
        Ref<DocumentPosition> at = At(*target, 1);
        ASSERT_TRUE(target->InsertText(*at, text));
        // "xy" and its mark make 3, and each UTF-16 unit adds one glyph: 8 for the odd text and
        // 3003 for the marks. A NUL does not cut the text short, because the string carries its
        // length.
        EXPECT_EQ(target->GetGlyphLength(), 3u + text.size());
        // A single undo must take back the whole insertion, even the one with 3,000 marks.
        ASSERT_TRUE(target->GetUndoManager()->Undo(nullptr));
        EXPECT_EQ(Tree(*target), before);
    }
}

// Walks that called themselves for each level would use stack in proportion to the nesting, here a
// table, a row and a cell for each of 1,000 levels. Offsets, insertion and deletion must all cope
// with that depth.
TEST(EditPipeline, DeeplyNestedTablesAreWalkedWithoutRecursion)
{
    // A cell holding a table 1,000 levels deep, text at the bottom.
    Ref<Document1> document = Build({});
    Section1& section = SectionOf(*document);
    section.DeleteAllObjects();
    AddParagraph(section, u"top");
    DocumentObjectContainer1* container = &section;
    // Each round continues from the cell it has just made, so the tables nest inside one another
    // and don't end up side by side.
    for (int level = 0; level < 1000; ++level)
        container = container->NewTable(kEnd)->NewRow_(kEnd)->NewCell_(kEnd);
    Paragraph1* deepest = AddParagraph(*container, u"deep");
    AddParagraph(section, u"end");
    document->GetDocumentContent()->ClearCache();
    // Two glyphs into "deep", between "de" and "ep". Asking for the paragraph's offset already
    // needs its place worked out through all the levels.
    uint32_t inside = deepest->GetGlyphOffset() + 2;
    Ref<DocumentPosition> at = At(*document, inside);
    ASSERT_TRUE(document->InsertText(*at, u"XY"));
    // The paragraph's own text shows its mark as a carriage return, unlike the newline in the
    // document's plain text.
    EXPECT_EQ(deepest->GetText()->UTF8(), "deXYep\r");
    Ref<DocumentPosition> start = At(*document, inside);
    Ref<DocumentPosition> end = At(*document, inside + 2);
    ASSERT_TRUE(document->DeleteContent(*start, *end));
    EXPECT_EQ(deepest->GetText()->UTF8(), "deep\r");
    // From the top paragraph into the deepest cell: refused.
    Ref<DocumentPosition> outside = At(*document, 1);
    // The range would start in the section's text and end inside a cell, cutting through the
    // table. Deletion across a table is accepted where the range covers the whole of it.
    EXPECT_FALSE(document->DeleteContent(*outside, *end));
}

} // namespace editspine_test
