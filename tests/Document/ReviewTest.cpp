// Review of word-processing documents: tracked changes (recording, listing,
// accept and reject with undo), comments, the original view, and search
// and replace.

#include "Engine/Base/Helpers/ErrorOb.h"
#include "Engine/Base/Zip/ZipHelper.h"
#include "Engine/DOC/DOCDocument.h"
#include "Engine/DOCReaderWriter/DOCReaderWriter.h"
#include "Engine/DOCX/DOCXDocument.h"
#include "Engine/DOCX/DOCXDocumentObject.h"
#include "Engine/DOCXReaderWriter/DOCXDocumentModifier.h"
#include "Engine/DOCXReaderWriter/DOCXReaderWriter.h"
#include "Engine/Document/Review/CommentX.h"
#include "Engine/Document/Styles/MarginInfo.h"
#include "Engine/Document/Editing/DocSearchResults.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/Document/Drawings/FloatingItem.h"
#include "Engine/Document/Drawings/InlineItem.h"
#include "Engine/Document/Drawings/ObjectAnchor.h"
#include "Engine/Document/EmbeddedDocument.h"
#include "Engine/Document/Styles/NamedStyle.h"
#include "Engine/OfficeDocument/Drawing/KelmoDocumentObject.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/Document/Styles/PaperInfo.h"
#include "Engine/Document/Tables/Table1.h"
#include "Engine/Document/Tables/TableCell1.h"
#include "Engine/Document/Tables/TableRow1.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Engine/Document/Review/TrackChangeObject.h"
#include "Platform/Foundation/FixedClock.h"

#include "Command.h"
#include "CorpusSupport.h"
#include "Document/DocumentTestSupport.h"
#include "DOCXReaderWriter/BodyPackageSupport.h"
#include "DocumentViews.h"
#include "ReviewViews.h"
#include "WordEditOps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

using namespace kelmo;
using namespace kelmo::tool;

namespace review_test {

// Builds a document by adding to the tree directly, one paragraph for each text, so that the undo
// list starts empty and a test's step counts cover its own operations only. An empty text gives a
// paragraph without a run. With an empty list EnsureHasAParagraph still leaves one to edit. The
// content's cache is cleared last, because the tree was changed without going through the
// document's edits.
Ref<Document1> NewDocument(const std::vector<std::u16string_view>& paragraphs)
{
    Ref<Document1> document = Document1::Create();
    auto& section = static_cast<Section1&>(*document->GetDocumentContent()->GetChildSlot(0));
    for (std::u16string_view text : paragraphs) {
        Paragraph1* paragraph = section.NewParagraph(kEnd);
        if (!text.empty())
            paragraph->NewTextRun(kEnd)->InsertText_(0, text);
    }
    section.EnsureHasAParagraph();
    document->GetDocumentContent()->ClearCache();
    return document;
}

// Runs the operations in order. A position is written paragraph:offset with both counted from 0,
// so "delete 1:0 5" takes five glyphs from the start of the second paragraph. Review objects are
// numbered from 1, in the order of List. A refused operation fails the test but the ones after it
// still run, so later failures may follow from the first.
void Apply(Document1& document, const std::vector<std::string>& operations)
{
    for (const std::string& operation : operations) {
        SCOPED_TRACE(operation);
        try {
            ApplyWordOperation(document, operation);
        } catch (const CommandError& error) {
            ADD_FAILURE() << error.message;
        }
    }
}

// Gives the message of the CommandError with which an operation is refused, or an empty string
// when it goes through. An operation that goes through does change the document.
std::string Refusal(Document1& document, const std::string& operation)
{
    try {
        ApplyWordOperation(document, operation);
    } catch (const CommandError& error) {
        return error.message;
    }
    return "";
}

// The visible text with a newline after each paragraph. Text under a tracked deletion is left out
// and a comment adds nothing, so accepting a deletion does not change the result.
std::string Text(Document1& document)
{
    return PlainText(*document.GetDocumentContent());
}

// Collects the document's changes and comments afresh. The entry at index i has number i + 1 in
// operations such as accept and comment-delete. The numbers shift when an object goes, so a list
// taken before an edit need not match the numbers after it.
std::vector<Ref<ReviewObjectBase>> List(Document1& document)
{
    return ListReviewObjects(document);
}

// Each review object as "kind author offset length text".
std::vector<std::string> Listing(Document1& document)
{
    std::vector<std::string> out;
    for (const Ref<ReviewObjectBase>& object : List(document)) {
        // A failed cast marks the object as a comment, the other kind that these lists hold.
        auto* change = dynamic_cast<TrackChangeObject*>(object.get());
        String* author = object->GetAuthor();
        RefPtr<String> text = object->GetDescription(0x7FFFFFFF);
        // The huge maximum asks for the description uncut: the changed text of a change, the body
        // of a comment. A deletion has length 0 because its text takes no glyphs, so "gone "
        // deleted at 5 reads "delete Ann 5 0 gone ".
        out.push_back(std::string(change ? (change->IsDelete() ? "delete" : "insert") : "comment") + " "
            + (author ? author->UTF8() : "-") + " " + std::to_string(object->GetGlyphOffset()) + " "
            + std::to_string(object->GetGlyphLength()) + " " + (text ? text->UTF8() : "-"));
    }
    return out;
}

// The cast is unchecked, so the caller must know that this entry is a change and not a comment. An
// index past the end throws from at. The list holds the object, so the reference should not be
// used after the list is gone.
TrackChangeObject& ChangeAt(std::vector<Ref<ReviewObjectBase>>& list, size_t index)
{
    return static_cast<TrackChangeObject&>(*list.at(index));
}

bool Undo(Document1& document)
{
    return document.GetUndoManager()->Undo(nullptr);
}

// ---- Tracked changes ----

TEST(Review, AuthorInitials)
{
    // Words are split at white space, with the em space U+2003, the en space U+2002, tabs and
    // newlines included. Only the first nine words count, so twelve one-letter names give
    // abcdefghi. In the last row the first character is a surrogate pair and is taken whole: two
    // code units, then y.
    const struct {
        const char16_t* name;
        const char16_t* initials;
    } cases[] = {
        { u"alpha beta gamma", u"abg" },
        { u"   ", u"" },
        { u"", u"" },
        { u"a b c d e f g h i j k l", u"abcdefghi" },
        { u"alpha\u2003beta", u"ab" },
        { u"\talpha\nbeta\u2002gamma", u"abg" },
        { u"\U0001D400x y", u"\U0001D400y" },
    };
    for (const auto& c : cases) {
        Ref<String> name = String::Create(c.name);
        EXPECT_EQ(std::u16string(ReviewObjectBase::InitialsOf(name.get())->View()), c.initials);
    }
    // No name gives an empty string rather than null, so a caller can ask for the length at once.
    EXPECT_EQ(ReviewObjectBase::InitialsOf(nullptr)->Length(), 0u);
    // A review object without author has no initials.
    Ref<Document1> document = NewDocument({ u"x" });
    Ref<CommentX> comment = CommentX::Create(document.get(), 0);
    EXPECT_EQ(comment->GetAuthorInitials()->Length(), 0u);
}

// Initials a file gives a comment are its own, not the author's: kept from
// a DOC file into a fresh DOCX and back, and when an undone deletion puts
// the comment back in the DOC records or the DOCX package; a comment the
// file gave none (a new one) shows the author's and writes none.
namespace {

// Pairs each comment's text with its initials, sorted by text, so that documents can be compared
// whatever order their comments are listed in. A comment without text goes in as an empty string.
std::vector<std::pair<std::string, std::string>> CommentInitials(Document1& document)
{
    std::vector<std::pair<std::string, std::string>> out;
    for (const Ref<CommentX>& comment : document.GetComments())
        out.emplace_back(comment->GetText() ? comment->GetText()->UTF8() : "", comment->GetAuthorInitials()->UTF8());
    std::sort(out.begin(), out.end());
    return out;
}

// Unpacks one entry of a package into a string. An unreadable package, a missing entry and a
// failed decompression all give an empty string, so a caller that looks for text in the result
// fails at that point. The const_cast only serves the reader's parameter type.
std::string PackageEntry(const Data& package, const char16_t* name)
{
    RefPtr<ZipFile> zip = ZipHelper::ReadZipFileFromData(Ref<Data>(const_cast<Data&>(package)));
    ZippedFile* entry = zip ? zip->FindZippedFile(String::Create(name).get()) : nullptr;
    RefPtr<Data> bytes = entry ? ZipHelper::Decompress(entry) : nullptr;
    return bytes ? std::string(reinterpret_cast<const char*>(bytes->Bytes()), bytes->Length()) : std::string();
}

// Deletes the comment holding text as one step and undoes it.
void DeleteAndUndo(Document1& document, const std::string& text)
{
    for (const Ref<CommentX>& comment : document.GetComments()) {
        if (comment->GetText() && comment->GetText()->UTF8() == text) {
            document.DeleteComment(*comment);
            ASSERT_TRUE(document.GetUndoManager()->Undo(nullptr));
            // Leaves the loop at once: the deletion and its undo have changed the list being
            // walked, so its iterators can't be relied on any more.
            return;
        }
    }
    ADD_FAILURE() << "no comment " << text;
}

} // namespace

TEST(Review, CommentInitialsFromTheFileAreKept)
{
    // The test needs a sample file, so without the corpus it is skipped and not failed.
    KELMO_SKIP_WITHOUT_CORPUS();
    std::ifstream in(test::CorpusRoot() / "poi/document/MarkAuthorsTable.doc", std::ios::binary);
    ASSERT_TRUE(in);
    Ref<Data> bytes = Data::Create(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}));
    RefPtr<Document1> doc = DOCReaderWriter::DocumentFromDOCData(bytes.get(), nullptr, nullptr);
    ASSERT_TRUE(doc && doc->GetUndoEnabled());
    // The authors "Ryan Lauck" and " " would give "RL" and "".
    const std::vector<std::pair<std::string, std::string>> read
        = { { "Test comment", "Ryan Lauc" }, { "What Diagram", " " }, { "Who are the Project Managers?", " " } };
    ASSERT_EQ(CommentInitials(*doc), read);
    // The document's current author signs the comment added next. That comment has no initials of
    // its own, so they are worked out from the name: Ann Lee gives AL.
    doc->SetAuthorIndex(doc->GetOrAddAuthor(*String::Create(u"Ann Lee")));
    Ref<String> words = String::Create(u"new");
    ASSERT_TRUE(doc->AddComment(0, 1, words.get()));
    std::vector<std::pair<std::string, std::string>> all = read;
    // Goes at the back without sorting again: a small n comes after T and W in the byte order that
    // CommentInitials sorts by.
    all.push_back({ "new", "AL" });
    EXPECT_EQ(CommentInitials(*doc), all);

    RefPtr<Data> fresh = DOCXReaderWriter::DocumentToFreshDOCXData(doc.get(), nullptr);
    ASSERT_TRUE(fresh);
    // Looks at the XML itself, since reading it back can't tell stored initials from ones worked
    // out from the author. The file's comment has w:initials right after its author. In the new
    // one w:date follows the author directly, which shows that no initials were written between
    // them.
    const std::string xml = PackageEntry(*fresh, u"word/comments.xml");
    EXPECT_NE(xml.find("w:author=\"Ryan Lauck\" w:initials=\"Ryan Lauc\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("w:author=\"Ann Lee\" w:date"), std::string::npos) << xml;
    Ref<ErrorOb> error = ErrorOb::Create();
    RefPtr<Document1> docx = DOCXReaderWriter::DocumentFromDOCXData(fresh.get(), error.get(), nullptr);
    ASSERT_TRUE(docx);
    EXPECT_EQ(CommentInitials(*docx), all);

    // Put back by undo, in the records and in the package.
    DeleteAndUndo(*doc, "Test comment");
    EXPECT_EQ(CommentInitials(*doc), all);
    std::string reason;
    // Saving and reading again shows whether the restored comment also came back in the DOC
    // records, and not just in the model.
    RefPtr<Data> saved = DOCReaderWriter::DocumentToDOCData(doc.get(), nullptr, nullptr, &reason);
    ASSERT_TRUE(saved) << reason;
    RefPtr<Document1> again = DOCReaderWriter::DocumentFromDOCData(saved.get(), nullptr, nullptr);
    ASSERT_TRUE(again);
    EXPECT_EQ(CommentInitials(*again), all);
    DeleteAndUndo(*docx, "Test comment");
    // The same check for the DOCX side. It goes through DocumentToDOCXData and not through the
    // fresh writer used above, so what is read back is the package that took both the deletion and
    // its undo.
    RefPtr<Data> package = DOCXReaderWriter::DocumentToDOCXData(docx.get(), error.get(), nullptr);
    ASSERT_TRUE(package);
    RefPtr<Document1> reread = DOCXReaderWriter::DocumentFromDOCXData(package.get(), error.get(), nullptr);
    ASSERT_TRUE(reread);
    EXPECT_EQ(CommentInitials(*reread), all);
}

TEST(Review, SwitchIsOneUndoStepAndTypingRecordsRevisions)
{
    // Pins the time that revisions are stamped with, so that the timestamps below can be compared
    // exactly. The clock is set through static calls and not on the document, hence the Clear at
    // the end.
    FixedClock::Set(1700000000);
    Ref<Document1> document = NewDocument({ u"plain text" });
    // Revision numbers are given in the order of the edits, not of the text: the insertion made
    // first gets 7 and the deletion 8, though the deletion is listed first.
    document->SetNextTrackChangeNumber(7);
    Apply(*document, { "author Ann" });
    document->EnableTrackChanges(true);
    EXPECT_TRUE(document->TrackChangesEnabled());
    // Switching to the value it has changes nothing and records nothing.
    uint32_t steps = document->GetUndoManager()->GetUndoActionCount();
    document->EnableTrackChanges(true);
    EXPECT_EQ(document->GetUndoManager()->GetUndoActionCount(), steps);
    // Inserting at 6 gives "plain new text", and deleting the first six characters leaves "new
    // text". The hidden deletion then stands at offset 0 with no length, just before the
    // insertion's four glyphs.
    Apply(*document, { "insert 0:6 \"new \"", "delete 0:0 6" });
    EXPECT_EQ(Text(*document), "new text\n");
    std::vector<Ref<ReviewObjectBase>> list = List(*document);
    ASSERT_EQ(list.size(), 2u);
    TrackChangeObject& deletion = ChangeAt(list, 0);
    TrackChangeObject& insertion = ChangeAt(list, 1);
    EXPECT_TRUE(deletion.IsDelete());
    EXPECT_EQ(deletion.GetGlyphLength(), 0u);
    EXPECT_EQ(deletion.GetDescription(0x7FFFFFFF)->UTF8(), "plain ");
    EXPECT_FALSE(insertion.IsDelete());
    EXPECT_EQ(insertion.GetGlyphLength(), 4u);
    for (TrackChangeObject* change : { &deletion, &insertion }) {
        EXPECT_EQ(change->GetAuthor()->UTF8(), "Ann");
        ASSERT_TRUE(change->GetTimestamp());
        EXPECT_EQ(change->GetTimestamp()->SecondsSince1970(), 1700000000);
    }
    EXPECT_EQ(insertion.GetTrackChangeInfo()->GetTrackChangeNumber(), 7u);
    EXPECT_EQ(deletion.GetTrackChangeInfo()->GetTrackChangeNumber(), 8u);
    EXPECT_TRUE(document->AnyTrackChanges());
    // Undo back to the switch: off again.
    while (document->GetUndoManager()->CanUndo())
        Undo(*document);
    // Switching on was recorded as a step too, so undoing everything turns tracking off along with
    // the edits, and no revision stays behind.
    EXPECT_FALSE(document->TrackChangesEnabled());
    EXPECT_EQ(Text(*document), "plain text\n");
    EXPECT_FALSE(document->AnyTrackChanges());
    FixedClock::Clear();
}

TEST(Review, AdjacentChangesMergeByKindAndAuthor)
{
    // Neighbouring changes are listed as one when kind and author agree. In the first case the
    // switch to Bob and back makes the second insertion take a new number, yet the listing still
    // adds 2 and 2 up to 4. In the last case the new text goes in front of the hidden one, so the
    // deletion is listed at offset 3.
    const struct {
        const char* what;
        std::vector<std::string> operations;
        std::vector<std::string> listing;
    } cases[] = {
        { "one author, two numbers: one change of the summed length",
            { "track on", "author Ann", "insert 0:0 \"ab\"", "author Bob", "author Ann", "insert 0:2 \"cd\"" },
            { "insert Ann 0 4 abcd" } },
        { "two authors: two changes",
            { "track on", "author Ann", "insert 0:0 \"ab\"", "author Bob", "insert 0:2 \"cd\"" },
            { "insert Ann 0 2 ab", "insert Bob 2 2 cd" } },
        { "a deletion then an insertion at one offset: two changes",
            { "track on", "author Ann", "delete 0:0 3", "insert 0:0 \"new\"" },
            { "insert Ann 0 3 new", "delete Ann 3 0 old" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<Document1> document = NewDocument({ u"old" });
        Apply(*document, c.operations);
        EXPECT_EQ(Listing(*document), c.listing);
    }
    // Two inserted runs with distinct numbers really are two runs here.
    Ref<Document1> document = NewDocument({ u"" });
    // Makes "abxcd" from Ann's ab, Bob's x and Ann's cd. Rejecting the second object removes the
    // x, which leaves Ann's two insertions side by side.
    Apply(*document,
        { "track on", "author Ann", "insert 0:0 \"ab\"", "author Bob", "insert 0:2 \"x\"", "author Ann",
            "insert 0:3 \"cd\"", "reject 2" });
    EXPECT_EQ(Listing(*document), (std::vector<std::string> { "insert Ann 0 4 abcd" }));
    std::vector<Ref<ReviewObjectBase>> list = List(*document);
    // The merging is done in the listing and not in the tree: the single change covers two
    // objects, and accepting or rejecting it has to deal with both.
    EXPECT_EQ(ChangeAt(list, 0).GetParagraphObjects().size(), 2u);
}

TEST(Review, AcceptAndRejectOneChange)
{
    Ref<Document1> document = NewDocument({ u"keep gone tail" });
    DocumentContent& content = *document->GetDocumentContent();
    // Leaves "keep tail" visible, with "gone " hidden at offset 5 between the two words.
    Apply(*document, { "track on", "author Ann", "delete 0:5 5" });
    Ref<DocumentBookmark> bookmark = DocumentBookmark::Create();
    // Covers "ai" of "tail", from 6 to 8. It lies behind the hidden text, so it has to move when
    // that text returns.
    bookmark->SetStartGlyphOffset(6);
    bookmark->SetEndGlyphOffset(8);
    content.AddBookmark_(bookmark);
    // The comment is listed ahead of the change at the same offset, so the deletion is number 2 in
    // the operations below.
    Apply(*document, { "comment 0:5 4 \"on tail\"" });
    ASSERT_EQ(Listing(*document), (std::vector<std::string> { "comment Ann 5 4 on tail", "delete Ann 5 0 gone " }));
    // Rejecting the deletion brings a text run back and moves what follows.
    Apply(*document, { "reject 2" });
    EXPECT_EQ(Text(*document), "keep gone tail\n");
    EXPECT_EQ(Listing(*document), (std::vector<std::string> { "comment Ann 10 4 on tail" }));
    // The five glyphs of "gone " count again, so the start moves from 6 to 11, as the comment's
    // did from 5 to 10.
    EXPECT_EQ(bookmark->GetStartGlyphOffset(), 11u);
    // The text comes back as a run of its own in slot 1, after "keep ", and is not merged into a
    // neighbour.
    BaseChildObject1* back = content.GetParagraphAtOffset(0)->GetChildSlot(1);
    ASSERT_TRUE(back->IsKind(NodeKind::TextRun));
    EXPECT_EQ(static_cast<TextRun*>(back)->GetText_()->UTF8(), "gone ");
    // Undo deletes it again.
    ASSERT_TRUE(Undo(*document));
    EXPECT_EQ(Text(*document), "keep tail\n");
    EXPECT_EQ(Listing(*document)[1], "delete Ann 5 0 gone ");
    // Accepting it removes the hidden run.
    Apply(*document, { "accept 2" });
    EXPECT_EQ(Listing(*document), (std::vector<std::string> { "comment Ann 5 4 on tail" }));
    EXPECT_FALSE(document->AnyTrackChanges());
    EXPECT_EQ(Text(*document), "keep tail\n");
    // A comment is not a change.
    EXPECT_NE(Refusal(*document, "accept 1").find("comment"), std::string::npos);
    // One object is left in the list at this point, so 9 is past its end, and the refusal names
    // the number asked for.
    EXPECT_NE(Refusal(*document, "reject 9").find("no review object 9"), std::string::npos);
}

TEST(Review, RejectingADeletedInsertionKeepsTheInsertion)
{
    Ref<Document1> document = NewDocument({ u"" });
    // Bob deletes text that is itself Ann's tracked insertion, so the hidden run carries two
    // records. It is listed once, as the deletion.
    Apply(*document, { "track on", "author Ann", "insert 0:0 \"abc\"", "author Bob", "delete 0:0 3" });
    std::vector<Ref<ReviewObjectBase>> list = List(*document);
    ASSERT_EQ(Listing(*document), (std::vector<std::string> { "delete Bob 0 0 abc" }));
    // The insertion's record, kept as a plain pointer to compare by identity: after the rejection
    // the run must hold this same object and not a new one with equal values.
    Quv_TrackChangeInfo* inserted = ChangeAt(list, 0).GetParagraphObjects()[0]->m_pTrackInsertInfo.get();
    ASSERT_TRUE(inserted);
    // Takes off the deletion only. The text shows again and is once more a pending insertion of
    // Ann's, which can be accepted or rejected by itself.
    ChangeAt(list, 0).RejectChange();
    EXPECT_EQ(Listing(*document), (std::vector<std::string> { "insert Ann 0 3 abc" }));
    std::vector<Ref<ReviewObjectBase>> after = List(*document);
    EXPECT_EQ(ChangeAt(after, 0).GetParagraphObjects()[0]->m_pTrackInsertInfo.get(), inserted);
}

TEST(Review, UndoingAnAcceptDeletesAgainWithANewNumberInOrder)
{
    Ref<Document1> document = NewDocument({ u"0123456789" });
    // Three adjacent deletions of one author, made as separate runs.
    Apply(*document, { "track on", "author Ann", "delete 0:6 2", "delete 0:4 2", "delete 0:2 2" });
    // The deletions ran from the back, so each offset still referred to the untouched front of the
    // text. Together they hide 234567, and since they touch and share an author they are listed as
    // one change with three objects.
    std::vector<Ref<ReviewObjectBase>> list = List(*document);
    ASSERT_EQ(Listing(*document), (std::vector<std::string> { "delete Ann 2 0 234567" }));
    TrackChangeObject& change = ChangeAt(list, 0);
    ASSERT_EQ(change.GetParagraphObjects().size(), 3u);
    // The next free number before the accept. The deletions that the undo makes must be numbered
    // from here up, which shows that they are new revisions and not the old ones put back.
    uint32_t before = document->GetNextTrackChangeNumber();
    change.AcceptChange();
    // Accepting hides nothing more, so the text reads the same before and after. The empty listing
    // is what shows that the hidden runs are gone.
    EXPECT_EQ(Text(*document), "0189\n");
    EXPECT_TRUE(Listing(*document).empty());
    ASSERT_TRUE(Undo(*document));
    // The texts come back in their order, deleted again by the same author.
    EXPECT_EQ(Text(*document), "0189\n");
    EXPECT_EQ(Listing(*document), (std::vector<std::string> { "delete Ann 2 0 234567" }));
    std::vector<Ref<ReviewObjectBase>> again = List(*document);
    EXPECT_GE(ChangeAt(again, 0).GetTrackChangeInfo()->GetTrackChangeNumber(), before);
    // The step holds the new objects: redo accepts them.
    ASSERT_TRUE(document->GetUndoManager()->Redo(nullptr));
    EXPECT_TRUE(Listing(*document).empty());
    // Rejecting the restored deletions gives back the digits in their first order, which would
    // fail if the undo had put the three runs back the wrong way round.
    Apply(*document, { "undo", "reject-all" });
    EXPECT_EQ(Text(*document), "0123456789\n");
}

TEST(Review, AllChangesEachOneStep)
{
    for (bool accept : { true, false }) {
        SCOPED_TRACE(accept);
        Ref<Document1> document = NewDocument({ u"one two three" });
        // After the deletion and the first insertion the text is "zero one three", 14 characters,
        // so Bob's text goes in at its end. That makes three changes, in text order Ann's
        // insertion, Ann's deletion and Bob's insertion.
        Apply(*document,
            { "track on", "author Ann", "delete 0:4 4", "insert 0:0 \"zero \"", "author Bob",
                "insert 0:14 \" four\"" });
        ASSERT_EQ(List(*document).size(), 3u);
        uint32_t steps = document->GetUndoManager()->GetUndoActionCount();
        Apply(*document, { accept ? "accept-all" : "reject-all" });
        EXPECT_EQ(Text(*document), accept ? "zero one three four\n" : "one two three\n");
        EXPECT_TRUE(List(*document).empty());
        // One undo step for each of the three changes and not one for the whole operation, hence
        // the three undos below.
        EXPECT_EQ(document->GetUndoManager()->GetUndoActionCount(), steps + 3);
        Apply(*document, { "undo", "undo", "undo" });
        EXPECT_EQ(List(*document).size(), 3u);
        // Both ways lead back to the same visible text, with the insertions shown and the deletion
        // hidden, because all three changes are pending again.
        EXPECT_EQ(Text(*document), "zero one three four\n");
    }
    // The document-wide walk: one step per revised object.
    Ref<Document1> document = NewDocument({ u"ab" });
    // Leaves "bc" visible, with one inserted run and one hidden run, so two objects carry a
    // revision.
    Apply(*document, { "track on", "author Ann", "insert 0:2 \"c\"", "delete 0:0 1" });
    uint32_t steps = document->GetUndoManager()->GetUndoActionCount();
    document->AcceptAllChanges();
    EXPECT_EQ(Text(*document), "bc\n");
    EXPECT_EQ(document->GetUndoManager()->GetUndoActionCount(), steps + 2);
}

// ---- Comments ----

TEST(Review, CommentsListAndFind)
{
    Ref<Document1> document = NewDocument({ u"abcdef" });
    Apply(*document, { "author Ann", "comment 0:1 2 \"first\"", "author Bob", "comment 0:1 3 \"second\"" });
    // At one start the later comment comes first.
    EXPECT_EQ(Listing(*document), (std::vector<std::string> { "comment Bob 1 3 second", "comment Ann 1 2 first" }));
    EXPECT_EQ(Text(*document), "abcdef\n");
    // Adding comments leaves the plain text alone, but each one puts a reference into the content,
    // and the content keeps its own list of these.
    EXPECT_EQ(document->GetDocumentContent()->GetCommentReferences().size(), 2u);

    Ref<Document1> empty = NewDocument({ u"abcdef" });
    Apply(*empty, { "comment 0:2 0 \"here\"" });
    // Counts the comments that touch the glyphs from start up to but not including end. The
    // comment here is empty and stands at 2: the ranges 2 to 4 and 0 to 3 contain that position,
    // while 0 to 2 stops short of it and 2 to 2 holds nothing.
    auto found = [&](uint32_t start, uint32_t end) {
        std::vector<Ref<ReviewObjectBase>> list;
        empty->GetDocumentContent()->GetCommentsInRange(list, start, end);
        return list.size();
    };
    EXPECT_EQ(empty->GetComments()[0]->GetGlyphLength(), 0u);
    EXPECT_EQ(found(2, 4), 1u);
    EXPECT_EQ(found(2, 2), 0u);
    EXPECT_EQ(found(0, 2), 0u);
    EXPECT_EQ(found(0, 3), 1u);

    CommentX& comment = *empty->GetComments()[0];
    // Set on the comment itself. The document's SetCommentText further down is the call whose undo
    // must bring this text back.
    comment.SetText(String::Create(u"abcdef").get());
    // The maximum limits the number of characters: 3 cuts "abcdef" to "abc", and a limit equal to
    // the length or beyond it returns the whole.
    const struct {
        uint32_t maximum;
        const char* text;
    } cuts[] = { { 3, "abc" }, { 6, "abcdef" }, { 0x7FFFFFFF, "abcdef" } };
    for (const auto& c : cuts)
        EXPECT_EQ(comment.GetDescription(c.maximum)->UTF8(), c.text);
    // A null text takes the words away but not the comment: its description becomes null while it
    // stays in the list.
    empty->SetCommentText(comment, nullptr);
    EXPECT_FALSE(comment.GetDescription(0x7FFFFFFF));
    EXPECT_EQ(empty->GetComments().size(), 1u);
    ASSERT_TRUE(Undo(*empty));
    EXPECT_EQ(comment.GetText()->UTF8(), "abcdef");
}

// A layout asks for the comments of each paragraph, so the search skips
// those that end before the range; after every edit that moves, adds or
// drops a comment it must still find exactly what a scan of every comment
// finds, a long comment reaching over short ones included.
TEST(Review, CommentsInRangeFollowEdits)
{
    // With a paragraph mark counted as one glyph the paragraphs start at 0, 14 and 24. The long
    // comment ends at 30, inside the third, and so reaches over "two" at 4, "four" at 14 and the
    // empty one at 28.
    Ref<Document1> document = NewDocument({ u"one two three", u"four five", u"six seven eight" });
    Apply(*document,
        { "author Ann", "comment 0:0 30 \"long\"", "comment 0:4 3 \"two\"", "comment 1:0 4 \"four\"",
            "comment 2:4 0 \"empty\"" });
    // The slow but plain answer to compare with: test each comment in list order for overlap with
    // start up to end. An empty comment has no glyph to overlap, so the second half of the
    // condition counts it when it stands exactly at start. The one at 28 is found in 28 to 29 only
    // through that half.
    auto scanned = [&](uint32_t start, uint32_t end) {
        std::vector<const ReviewObjectBase*> list;
        for (const Ref<CommentX>& comment : document->GetComments()) {
            uint32_t offset = comment->GetGlyphOffset(), after = comment->GetGlyphOffsetAfterObject();
            if (offset < end && (start < after || (comment->GetGlyphLength() == 0 && after == start)))
                list.push_back(comment.get());
        }
        return list;
    };
    auto check = [&](const std::string& step) {
        SCOPED_TRACE(step);
        uint32_t length = document->GetDocumentContent()->GetGlyphLength();
        for (uint32_t start = 0; start <= length; ++start) {
            // Ends go up in threes to keep the number of ranges down. They begin at start, so
            // empty ranges are tried, and may go one past the length, so a range beyond the last
            // glyph is tried too.
            for (uint32_t end = start; end <= length + 1; end += 3) {
                std::vector<Ref<ReviewObjectBase>> found;
                document->GetDocumentContent()->GetCommentsInRange(found, start, end);
                std::vector<const ReviewObjectBase*> got;
                for (const Ref<ReviewObjectBase>& review : found)
                    got.push_back(review.get());
                // Compares pointers in order, so the right comments in a wrong order fail as well.
                ASSERT_EQ(got, scanned(start, end)) << start << ".." << end;
            }
        }
    };
    check("read");
    // Covers a shift of all offsets, an insertion within a comment's text, an added and a removed
    // comment, and undo and redo. The first two undos take back the deletion in the second
    // paragraph and then the removal of comment 1.
    const char* steps[]
        = { "insert 0:0 \"front \"", "delete 0:0 6", "insert 1:2 \"xx\"", "comment 0:8 20 \"new\"", "comment-delete 1",
              "delete 1:0 3", "undo", "undo", "insert 2:0 \"a longer text than before \"", "undo", "redo" };
    for (const char* step : steps) {
        Apply(*document, { step });
        check(step);
    }
    EXPECT_FALSE(document->GetComments().empty());
}

// The document's list of comments: each new one goes before the first
// that starts at or after it (a reader's, all at 0 until placed, each at
// the front), a listed comment is known as listed until its last copy goes,
// and dropping the unreferenced keeps the order of the rest.
TEST(Review, CommentListOrderAndMembership)
{
    Ref<Document1> document = NewDocument({ u"abcdef" });
    Apply(*document, { "author Ann", "comment 0:1 2 \"ann\"", "author Bob", "comment 0:3 1 \"bob\"" });
    ASSERT_EQ(document->GetComments().size(), 2u);
    // Holds counted references of its own, so the comments can still be asked about at the end
    // whatever the list did meanwhile.
    std::vector<Ref<CommentX>> referenced(document->GetComments().begin(), document->GetComments().end());
    auto order = [&]() {
        std::vector<std::string> names;
        for (const Ref<CommentX>& comment : document->GetComments())
            names.push_back(comment->GetText() ? comment->GetText()->UTF8() : "-");
        return names;
    };
    // Traced from ann at 1 and bob at 3: a at 5 goes last, at index 2; b, also at 5, goes before
    // a, at 2; c at 0 goes first; d at 9 goes last, at 5; e at 3 goes before bob, at 2; f at 0
    // goes before c.
    const struct {
        const char* name;
        uint32_t start;
        uint32_t index;
    } adds[] = { { "a", 5, 2 }, { "b", 5, 2 }, { "c", 0, 0 }, { "d", 9, 5 }, { "e", 3, 2 }, { "f", 0, 0 } };
    std::vector<Ref<CommentX>> added;
    for (const auto& add : adds) {
        SCOPED_TRACE(add.name);
        // Made directly and not by the comment operation, so it has no reference in the text,
        // which is what RemoveUnreferencedComments goes by further down. A start of 9 lies past
        // the six letters; the list only compares offsets.
        Ref<CommentX> comment = CommentX::Create(document.get(), add.start);
        comment->SetText(String::CreateFromUTF8Lossy(add.name).get());
        EXPECT_FALSE(document->HasComment(comment.get()));
        EXPECT_EQ(document->AddComment_(*comment), add.index);
        EXPECT_TRUE(document->HasComment(comment.get()));
        added.push_back(comment);
    }
    EXPECT_EQ(order(), (std::vector<std::string> { "f", "c", "ann", "e", "bob", "b", "a", "d" }));

    CommentX& e = *added[4];
    document->RemoveComment(&e);
    EXPECT_FALSE(document->HasComment(&e));
    // Removing a comment that is not listed changes nothing: of the eight, seven are left after
    // both calls.
    document->RemoveComment(&e);
    EXPECT_EQ(document->GetComments().size(), 7u);
    // Listed twice, it stays listed until both copies go.
    document->AddCommentAt(e, 1);
    // An index past the end is taken as the end, so 100 puts the second copy last.
    document->AddCommentAt(e, 100);
    EXPECT_EQ(order(), (std::vector<std::string> { "f", "e", "c", "ann", "bob", "b", "a", "d", "e" }));
    document->RemoveComment(&e);
    EXPECT_TRUE(document->HasComment(&e));
    // The first copy is the one that went; the second keeps its place at the end.
    EXPECT_EQ(order(), (std::vector<std::string> { "f", "c", "ann", "bob", "b", "a", "d", "e" }));
    document->RemoveComment(&e);
    EXPECT_FALSE(document->HasComment(&e));

    // Only the two with a reference in the text stay, in their order.
    document->RemoveUnreferencedComments();
    EXPECT_EQ(order(), (std::vector<std::string> { "ann", "bob" }));
    for (const Ref<CommentX>& comment : added)
        EXPECT_FALSE(document->HasComment(comment.get()));
    for (const Ref<CommentX>& comment : referenced)
        EXPECT_TRUE(document->HasComment(comment.get()));
}

// Notes and comment references are listed in text order: a deletion's undo
// brings a run of them back in front of those after it, each finding its
// place among them, and the notes number in that order.
TEST(Review, ReferencesStayInTextOrderThroughUndo)
{
    Ref<Document1> document = NewDocument({ u"one two three", u"four five six", u"seven eight nine", u"ten" });
    // The notes and comments are not made in text order, so the lists have to find each one's
    // place and the notes have to be renumbered: n2 is made first and ends up as number 3.
    Apply(*document,
        { "author Ann", "comment 3:0 3 \"last\"", "comment 0:4 3 \"two\"", "footnote 2:6 \"n2\"",
            "comment 1:5 4 \"five\"", "footnote 0:0 \"n0\"", "footnote 1:0 \"n1\"", "comment 2:0 5 \"seven\"" });
    auto check = [&](const std::string& step, size_t notes, size_t references) {
        SCOPED_TRACE(step);
        const DocumentContent& content = *document->GetDocumentContent();
        ASSERT_EQ(content.GetFootEndNotes().size(), notes);
        ASSERT_EQ(content.GetCommentReferences().size(), references);
        // Notes must stand at strictly rising offsets, while comment references may share one,
        // hence the weaker comparison for those further down.
        for (size_t i = 1; i < notes; ++i)
            EXPECT_LT(
                content.GetFootEndNotes()[i - 1]->GetGlyphOffset(), content.GetFootEndNotes()[i]->GetGlyphOffset());
        for (size_t i = 0; i < notes; ++i)
            EXPECT_EQ(content.GetFootEndNotes()[i]->GetNumber(), i + 1);
        for (size_t i = 1; i < references; ++i)
            EXPECT_LE(content.GetCommentReferences()[i - 1]->GetGlyphOffset(),
                content.GetCommentReferences()[i]->GetGlyphOffset());
    };
    check("made", 3, 4);
    // The first three paragraphs go with their notes and all but the last
    // comment (it starts the fourth); undo brings them back before it.
    uint32_t fourth = document->GetComments().back()->GetGlyphOffset();
    // Deletes from the start up to the fourth paragraph. The offset comes from the last listed
    // comment, and as the list is in order of start, that is the one made at 3:0.
    Apply(*document, { "delete 0:0 " + std::to_string(fourth) });
    check("deleted", 0, 1);
    Apply(*document, { "undo" });
    check("undone", 3, 4);
    // Runs the big deletion once more and takes it back. The smaller deletion then covers the note
    // at the start of the second paragraph and the word after it, so a single note has to return
    // between two others.
    Apply(*document, { "redo", "undo", "delete 1:0 5", "undo" });
    check("again", 3, 4);
    // The original view is a copy: its references are its own, and the
    // document's lists stay as they were.
    Ref<Document1> original = document->GetOriginalDocument();
    check("copied", 3, 4);
    EXPECT_EQ(original->GetDocumentContent()->GetFootEndNotes().size(), 3u);
    EXPECT_EQ(original->GetDocumentContent()->GetCommentReferences().size(), 4u);
    // A copied reference must belong to the copy's content, not to that of the document it was
    // copied from.
    for (const Ref<CommentReference>& reference : original->GetDocumentContent()->GetCommentReferences())
        EXPECT_EQ(reference->GetDocumentContent(), original->GetDocumentContent());
}

TEST(Review, DeletedCommentComesBackByUndo)
{
    Ref<Document1> document = NewDocument({ u"one two three" });
    // Bob deletes Ann's comment, so the undo runs while Bob is the author in force. The comment
    // must still come back under Ann's name.
    Apply(*document, { "author Ann", "comment 0:4 3 \"note\"", "author Bob", "comment-delete 1" });
    EXPECT_TRUE(Listing(*document).empty());
    EXPECT_EQ(Text(*document), "one two three\n");
    Apply(*document, { "undo" });
    EXPECT_EQ(Listing(*document), (std::vector<std::string> { "comment Ann 4 3 note" }));
    // The author in force is Bob's again.
    EXPECT_EQ(document->GetAuthor(document->GetAuthorIndex())->UTF8(), "Bob");
    Apply(*document, { "redo" });
    EXPECT_TRUE(Listing(*document).empty());
    // Re-texting a comment and undoing it.
    Apply(*document, { "undo", "comment-text 1 \"changed\"" });
    EXPECT_EQ(Listing(*document), (std::vector<std::string> { "comment Ann 4 3 changed" }));
    Apply(*document, { "undo" });
    EXPECT_EQ(Listing(*document), (std::vector<std::string> { "comment Ann 4 3 note" }));
}

TEST(Review, TextDeletedWithItsCommentBringsItBackOnUndo)
{
    // The comment goes with its reference and comes back, listed, with it.
    Ref<Document1> document = NewDocument({ u"one two three" });
    Apply(*document, { "author Ann", "comment 0:4 3 \"note\"" });
    // Takes glyphs 2 to 10, which include the whole of "two" and the place where the comment ends.
    // Tracking is off, so the text really goes and isn't just hidden.
    Apply(*document, { "delete 0:2 8" });
    EXPECT_TRUE(document->GetComments().empty());
    Apply(*document, { "undo" });
    EXPECT_EQ(Text(*document), "one two three\n");
    ASSERT_EQ(Listing(*document), (std::vector<std::string> { "comment Ann 4 3 note" }));
    CommentX& comment = *document->GetComments()[0];
    // The restored comment must be joined to its reference again, and the reference to this
    // content, because deleting the comment afterwards goes through both.
    ASSERT_TRUE(comment.GetCommentReference());
    EXPECT_EQ(comment.GetCommentReference()->GetDocumentContent(), document->GetDocumentContent());
    // And it can be deleted again through its restored reference.
    Apply(*document, { "comment-delete 1" });
    EXPECT_TRUE(document->GetComments().empty());
}

namespace {

// A DOC backing that notes review calls as strings and does nothing else. These overrides don't
// call the base class, so a test sees just what the document asked for, with the positions as they
// arrived, and the records stay as they were.
class RecordingReviewDOC final : public DOCDocument {
public:
    static Ref<RecordingReviewDOC> Create() { return adoptRef(new RecordingReviewDOC()); }
    std::vector<std::string> calls;
    void AddComment(Object* comment) override
    {
        // The interface hands the comment over as a plain Object, and the cast relies on the
        // document passing a CommentX. The description is used without a check, so a comment that
        // reaches this log must have text.
        auto* c = static_cast<CommentX*>(comment);
        calls.push_back("AddComment(" + c->GetAuthorInitials()->UTF8() + "," + c->GetDescription(0x7FFFFFFF)->UTF8()
            + "," + std::to_string(c->GetGlyphOffset()) + "," + std::to_string(c->GetGlyphLength()) + ")");
    }
    void SetCommentText(Object*, const String* text) override
    {
        // A dash stands for a null text.
        calls.push_back("SetCommentText(" + (text ? text->UTF8() : std::string("-")) + ")");
    }
    void DeleteContent(uint32_t cp, uint32_t length) override
    {
        calls.push_back("DeleteContent(" + std::to_string(cp) + "," + std::to_string(length) + ")");
    }
    void EnableTrackChanges(bool value) override
    {
        calls.push_back("EnableTrackChanges(" + std::to_string(value) + ")");
    }
    void AcceptTrackDeleteContentChange(Object*, uint32_t cp, uint32_t length) override
    {
        calls.push_back("AcceptTrackDeleteContentChange(" + std::to_string(cp) + "," + std::to_string(length) + ")");
    }
    void AcceptTrackInsertTextChange(Object*, uint32_t cp, uint32_t length) override
    {
        calls.push_back("AcceptTrackInsertTextChange(" + std::to_string(cp) + "," + std::to_string(length) + ")");
    }
    void RejectTrackInsertTextChange(Object*, uint32_t cp, uint32_t length) override
    {
        calls.push_back("RejectTrackInsertTextChange(" + std::to_string(cp) + "," + std::to_string(length) + ")");
    }
    void RejectTrackDeleteContentChange(Object*, uint32_t cp, uint32_t length) override
    {
        calls.push_back("RejectTrackDeleteContentChange(" + std::to_string(cp) + "," + std::to_string(length) + ")");
    }
};

// The DOCX counterpart, where a position is an XML element with an offset in it and not a place in
// the whole text. The overrides log the call and return true, so the edit counts as done for the
// modifier that drives them.
class RecordingReviewDOCX final : public DOCXDocument {
public:
    static Ref<RecordingReviewDOCX> Create() { return adoptRef(new RecordingReviewDOCX()); }
    std::vector<std::string> calls;
    // The one element that gets a name in the log, held as a plain pointer, so the test must keep
    // it alive. Another element prints as a question mark, so an edit sent to the wrong place
    // shows up in the comparison.
    DOCXDocumentObject* p1 = nullptr;
    std::string Name(DOCXDocumentObject* e) const { return e == p1 ? "p1" : e ? "?" : "null"; }
    bool InsertParagraphText(DOCXDocumentObject* e, uint32_t offset, std::u16string_view text) override
    {
        calls.push_back(
            "InsertParagraphText(" + Name(e) + "," + std::to_string(offset) + "," + String::Create(text)->UTF8() + ")");
        return true;
    }
    bool TrackInsertTextChange(DOCXDocumentObject* e, uint32_t offset, uint32_t length, Object*) override
    {
        calls.push_back(
            "TrackInsertTextChange(" + Name(e) + "," + std::to_string(offset) + "," + std::to_string(length) + ")");
        return true;
    }
    bool DeleteContent(DOCXDocumentObject* e, uint32_t offset, DOCXDocumentObject*, uint32_t, uint32_t count) override
    {
        calls.push_back("DeleteContent(" + Name(e) + "," + std::to_string(offset) + "," + std::to_string(count) + ")");
        return true;
    }
    bool AddComment(Object* comment) override
    {
        auto* c = static_cast<CommentX*>(comment);
        calls.push_back("AddComment(" + c->GetAuthor()->UTF8() + "," + c->GetDescription(0x7FFFFFFF)->UTF8() + ")");
        return true;
    }
    bool SetCommentText(Object*, const String* text) override
    {
        calls.push_back("SetCommentText(" + (text ? text->UTF8() : std::string("-")) + ")");
        return true;
    }
    bool EnableTrackChanges(bool value) override
    {
        calls.push_back("EnableTrackChanges(" + std::to_string(value) + ")");
        return true;
    }
    bool AcceptTrackInsertTextChange(DOCXDocumentObject* e, uint32_t offset, uint32_t length, Object* info) override
    {
        // Notes whether a revision record came along, not what is in it.
        calls.push_back("AcceptTrackInsertTextChange(" + Name(e) + "," + std::to_string(offset) + ","
            + std::to_string(length) + "," + (info ? "record" : "none") + ")");
        return true;
    }
    bool RejectTrackInsertTextChange(DOCXDocumentObject* e, uint32_t offset, uint32_t length, Object* info) override
    {
        calls.push_back("RejectTrackInsertTextChange(" + Name(e) + "," + std::to_string(offset) + ","
            + std::to_string(length) + "," + (info ? "record" : "none") + ")");
        return true;
    }
};

} // namespace

TEST(Review, CommentEditsReachTheDOCBacking)
{
    Ref<Document1> document = NewDocument({ u"abcdef" });
    Ref<RecordingReviewDOC> doc = RecordingReviewDOC::Create();
    // Attached after the text was built, so the log starts with the first edit below.
    document->m_pDOCDocument = doc.get();
    Apply(*document,
        { "author \"Ann Lee\"", "comment 0:1 2 \"body\"", "comment-text 1 \"new\"", "comment-delete 1", "track on",
            "track off" });
    // The comment starts at 1 and is 2 long, so its reference stands at 3, and deleting the
    // comment reaches the backing as the deletion of that one character. Setting the author makes
    // no call that is logged here; the name comes through in the initials AL.
    EXPECT_EQ(doc->calls,
        (std::vector<std::string> { "AddComment(AL,body,1,2)", "SetCommentText(new)", "DeleteContent(3,1)",
            "EnableTrackChanges(1)", "EnableTrackChanges(0)" }));
}

TEST(Review, ReviewEditsReachTheDOCXPackage)
{
    Ref<Document1> document = NewDocument({ u"abcdef" });
    Ref<RecordingReviewDOCX> docx = RecordingReviewDOCX::Create();
    Ref<DOCXDocumentObject> element = DOCXDocumentObject::Create(nullptr, nullptr);
    docx->p1 = element.get();
    // Ties the paragraph to the element. Through this link an edit in the model finds its place in
    // the package, and it is what makes the log print p1.
    document->GetDocumentContent()->GetParagraphAtOffset(0)->SetDOCXDocumentObject(element.get());
    document->m_pOfficeDocumentModifier = DOCXDocumentModifier::Create(docx.get());
    Apply(*document,
        { "author Ann", "comment 0:1 2 \"body\"", "comment-text 1 \"new\"", "comment-delete 1", "track on",
            "insert 0:0 \"xy\"", "accept 1", "insert 0:0 \"z\"", "reject 1" });
    // A tracked insertion takes two calls in this order, the text first and then the mark over its
    // range, as the range must exist before it can be marked. Accept and reject then come with the
    // same offset and length.
    EXPECT_EQ(docx->calls,
        (std::vector<std::string> { "AddComment(Ann,body)", "SetCommentText(new)", "DeleteContent(p1,3,1)",
            "EnableTrackChanges(1)", "InsertParagraphText(p1,0,xy)", "TrackInsertTextChange(p1,0,2)",
            "AcceptTrackInsertTextChange(p1,0,2,record)", "InsertParagraphText(p1,0,z)",
            "TrackInsertTextChange(p1,0,1)", "RejectTrackInsertTextChange(p1,0,1,record)" }));
    EXPECT_EQ(Text(*document), "xyabcdef\n");
}

TEST(Review, ChangeMirrorsReachTheDOCBacking)
{
    Ref<Document1> document = NewDocument({ u"abcdef" });
    Ref<RecordingReviewDOC> doc = RecordingReviewDOC::Create();
    // Both changes are made before the backing is attached, so only accept and reject are logged.
    // The visible text is "xyabef", with "cd" hidden at 4.
    Apply(*document, { "track on", "author Ann", "insert 0:0 \"xy\"", "delete 0:4 2" });
    document->m_pDOCDocument = doc.get();
    // Accepting the insertion takes it off the list, so the deletion moves up and is number 1 for
    // the reject.
    Apply(*document, { "accept 1", "reject 1" });
    // The deletion is reported with length 2, the characters it hides, though it has no glyphs in
    // the model until it is rejected.
    EXPECT_EQ(doc->calls,
        (std::vector<std::string> { "AcceptTrackInsertTextChange(0,2)", "RejectTrackDeleteContentChange(4,2)" }));
    EXPECT_EQ(Text(*document), "xyabcdef\n");
}

// ---- The original view ----

TEST(Review, OriginalViewSwapsInsertionsAndDeletions)
{
    // A RefPtr and not a Ref, since the test lets go of the document near the end.
    RefPtr<Document1> document = NewDocument({ u"keep gone" });
    // Leaves one run deleted, "gone", one inserted, "new ", and one inserted by Ann and then
    // deleted by Bob, "both ". The final view hides the first and the last of these; the original
    // view hides the two insertions.
    Apply(*document,
        { "track on", "author Ann", "delete 0:5 4", "insert 0:0 \"new \"", "insert 0:0 \"both \"", "author Bob",
            "delete 0:0 5" });
    EXPECT_EQ(Text(*document), "new keep \n");
    RefPtr<Document1> original = document->GetOriginalDocument();
    ASSERT_TRUE(original);
    EXPECT_TRUE(document->IsFinalDocument());
    EXPECT_FALSE(original->IsFinalDocument());
    EXPECT_EQ(original->GetFinalDocument(), document.get());
    EXPECT_EQ(Text(*original), "keep gone\n");
    // The final's insertion is the original's deletion, with its record,
    // and the reverse.
    std::vector<Ref<ReviewObjectBase>> finals = List(*document);
    std::vector<Ref<ReviewObjectBase>> originals = List(*original);
    // Finds the record of the first change of the wanted kind, passing over "both ", which is
    // hidden in either view. The lists here hold changes and no comments, which the unchecked cast
    // relies on.
    auto record = [](std::vector<Ref<ReviewObjectBase>>& list, bool isDelete) -> Quv_TrackChangeInfo* {
        for (const Ref<ReviewObjectBase>& object : list) {
            auto& change = static_cast<TrackChangeObject&>(*object);
            if (change.IsDelete() == isDelete && change.GetDescription(99)->UTF8() != "both ")
                return change.GetTrackChangeInfo();
        }
        return nullptr;
    };
    ASSERT_TRUE(record(finals, false));
    // Compares pointers: the two views share one record object and read it the opposite way.
    EXPECT_EQ(record(originals, true), record(finals, false));
    EXPECT_EQ(record(originals, false), record(finals, true));
    // Inserted and then deleted: hidden in both.
    EXPECT_EQ(Text(*original).find("both"), std::string::npos);
    // The original keeps its final document alive.
    document = nullptr;
    // The test has given up its own reference, so reading the original's text, and its final
    // document's author after that, relies on the reference that the original holds.
    EXPECT_EQ(Text(*original), "keep gone\n");
    EXPECT_EQ(original->GetFinalDocument()->GetAuthor(0)->UTF8(), "Ann");
}

TEST(Review, OriginalViewOfAnUnchangedDocumentAndBubbles)
{
    Ref<Document1> document = NewDocument({ u"one", u"two" });
    Ref<Document1> same = document->GetOriginalDocument();
    // With nothing tracked the call still gives a document, and its text is the same.
    EXPECT_EQ(Text(*same), Text(*document));
    EXPECT_FALSE(document->ShowAnyReviewObjectBubbles());
    // Comments: bubbles in the final view only.
    Apply(*document, { "comment 0:0 3 \"c\"" });
    EXPECT_TRUE(document->ShowAnyReviewObjectBubbles());
    EXPECT_FALSE(document->GetOriginalDocument()->ShowAnyReviewObjectBubbles());
    // A deletion shows in the final view; an insertion in the original one.
    Ref<Document1> deleted = NewDocument({ u"abc" });
    // A bubble stands for something that the view's own text leaves out: deleted text in the final
    // view, inserted text in the original one.
    Apply(*deleted, { "track on", "delete 0:0 1" });
    EXPECT_TRUE(deleted->ShowAnyReviewObjectBubbles());
    EXPECT_FALSE(deleted->GetOriginalDocument()->ShowAnyReviewObjectBubbles());
    Ref<Document1> inserted = NewDocument({ u"abc" });
    Apply(*inserted, { "track on", "insert 0:0 \"x\"" });
    EXPECT_FALSE(inserted->ShowAnyReviewObjectBubbles());
    EXPECT_TRUE(inserted->GetOriginalDocument()->ShowAnyReviewObjectBubbles());
}

TEST(Review, OriginalViewTakesTheDocumentDefaultsStylesAndLists)
{
    // The copy's paragraphs find their defaults through the document that
    // holds them: without them every paragraph of the original view lost
    // the spacing, alignment and font its defaults and theme give.
    Ref<Document1> document = NewDocument({ u"one", u"two" });
    RefPtr<ParagraphStyleBase> paragraphDefaults = document->CreateParagraphStyle();
    ASSERT_TRUE(paragraphDefaults);
    // Centring and the 15 points are set as document defaults only; no paragraph or run here has
    // them itself. They can be found through the copy's paragraphs only if the copy has defaults
    // as well.
    paragraphDefaults->SetAlignment_(ParagraphStyleBase::kCentre);
    document->SetDefaultParagraphStyle(paragraphDefaults);
    Ref<CharacterStyle> characterDefaults = CharacterStyle::Create(nullptr);
    characterDefaults->SetFontSize(15);
    document->SetDefaultCharacterStyle(characterDefaults.get());
    NamedStyle* heading = document->AddNamedStyle(*String::Create(u"Heading 7"), 1);
    const uint32_t groups = document->GetListLevelGroupCount();
    document->SetThemeBodyFontName_(String::Create(u"Body Face"));
    document->SetDefaultTabStop_(0.25);
    // A tracked insertion makes the two views differ, so the text check below shows that this is
    // the original view and not a plain copy.
    Apply(*document, { "track on", "insert 0:0 \"new \"" });

    Ref<Document1> original = document->GetOriginalDocument();
    EXPECT_EQ(Text(*original), "one\ntwo\n");
    ASSERT_TRUE(original->GetDocumentDefaultParagraphStyle());
    ASSERT_TRUE(original->GetDocumentDefaultCharacterStyle());
    // Copies the original owns: the final's keep their owner.
    EXPECT_NE(original->GetDocumentDefaultParagraphStyle(), paragraphDefaults.get());
    EXPECT_EQ(paragraphDefaults->GetOwner(), document.get());
    auto& section = static_cast<Section1&>(*original->GetDocumentContent()->GetChildSlot(0));
    // The second paragraph, "two", which the insertion didn't touch and which has no formatting of
    // its own.
    auto& paragraph = static_cast<Paragraph1&>(*section.GetChildSlot(1));
    int32_t alignment = -1;
    EXPECT_TRUE(paragraph.GetOrCreateParagraphStyle()->GetAlignment(&alignment));
    EXPECT_EQ(alignment, ParagraphStyleBase::kCentre);
    double size = 0;
    EXPECT_TRUE(paragraph.GetOrCreateCharacterStyle()->GetFontSize(&size, true));
    EXPECT_EQ(size, 15);
    // Compared by pointer: the named style, like the bulleted list group below, is shared between
    // the views, unlike the defaults, which are copied.
    EXPECT_EQ(original->FindStyleByName(String::Create(u"Heading 7").get()), heading);
    EXPECT_EQ(original->GetListLevelGroupCount(), groups);
    EXPECT_EQ(original->GetBulletedListGroup(), document->GetBulletedListGroup());
    ASSERT_TRUE(original->GetThemeBodyFontName());
    EXPECT_EQ(original->GetThemeBodyFontName()->UTF8(), "Body Face");
    EXPECT_EQ(original->GetDefaultTabStop_(), 0.25);
}

// A document read from a package whose body is given, as the reader
// takes tracked paragraph marks and formatting changes.
Ref<Document1> ReadBody(const std::string& body)
{
    Ref<ErrorOb> error = ErrorOb::Create();
    RefPtr<Document1> document
        = DOCXReaderWriter::DocumentFromDOCXData(bodypackage::BodyPackage(body).get(), error.get(), nullptr);
    EXPECT_TRUE(document) << body;
    // The failure has been recorded with the body printed. The caller gets an empty document, so
    // it can go on without checking for null.
    if (!document)
        return Document1::Create();
    return Ref<Document1>(*document);
}

// A paragraph of text; mark "ins", "del", "moveFrom" or "moveTo" tracks
// its mark; ppr goes into its properties.
std::string TrackedParagraph(const std::string& text, const std::string& mark = "", const std::string& ppr = "")
{
    // The mark goes into the run properties inside the paragraph's own properties, which is where
    // WordprocessingML tracks a paragraph mark as opposed to text. It is written after ppr to keep
    // the schema's order. The text goes in unescaped, so it must hold no XML special characters.
    std::string rpr = mark.empty() ? "" : "<w:rPr><w:" + mark + " w:id=\"7\" w:author=\"Ann\"/></w:rPr>";
    std::string props = ppr + rpr;
    return "<w:p>" + (props.empty() ? "" : "<w:pPr>" + props + "</w:pPr>") + "<w:r><w:t>" + text + "</w:t></w:r></w:p>";
}

Paragraph1& ParagraphAt(Document1& document, uint32_t offset)
{
    Paragraph1* paragraph = document.GetDocumentContent()->GetParagraphAtOffset(offset);
    EXPECT_TRUE(paragraph);
    return paragraph ? *paragraph : *Paragraph1::Create();
}

TEST(Review, ViewsJoinParagraphsAtTrackedMarks)
{
    const std::string centred = "<w:jc w:val=\"center\"/>";
    const std::string table = "<w:tbl><w:tblGrid><w:gridCol w:w=\"2000\"/></w:tblGrid><w:tr><w:tc>"
        + TrackedParagraph("cell") + "</w:tc></w:tr></w:tbl>";
    struct Case {
        const char* name;
        std::string body;
        const char* final; // the joined final view; "" for none made
        const char* original; // the original view
    };
    // A mark belongs to the paragraph it ends, so taking it out joins that paragraph to the next.
    // In the first case the deleted mark after "one" gives "onetwo" in the final view. The
    // inserted mark after "three" did not exist before the change, so the original view has
    // "threefour".
    const Case cases[] = {
        { "deleted mark joins in the final view, inserted in the original",
            TrackedParagraph("one", "del") + TrackedParagraph("two", "", centred) + TrackedParagraph("three", "ins")
                + TrackedParagraph("four"),
            "onetwo\nthree\nfour\n", "one\ntwo\nthreefour\n" },
        { "a move counts as its kind",
            TrackedParagraph("a", "moveFrom") + TrackedParagraph("b", "moveTo") + TrackedParagraph("c"), "ab\nc\n",
            "a\nbc\n" },
        { "a run of joined paragraphs ends in the one after the last",
            TrackedParagraph("a", "del") + TrackedParagraph("b", "del") + TrackedParagraph("c"), "abc\n", "a\nb\nc\n" },
        { "no paragraph to join before a table or at the end",
            TrackedParagraph("before", "del") + table + TrackedParagraph("last", "del"), "before\ncell\nlast\n",
            "before\ncell\nlast\n" },
        { "a deleted mark inside a cell joins within it",
            "<w:tbl><w:tblGrid><w:gridCol w:w=\"2000\"/></w:tblGrid><w:tr><w:tc>" + TrackedParagraph("x", "del")
                + TrackedParagraph("y") + "</w:tc></w:tr></w:tbl>" + TrackedParagraph("z"),
            "xy\nz\n", "x\ny\nz\n" },
        { "no deleted mark: the document serves", TrackedParagraph("p", "ins") + TrackedParagraph("q"), "", "pq\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<Document1> document = ReadBody(c.body);
        const std::string before = Text(*document);
        // Null when there is no deleted mark, which the comparison below turns into the table's
        // empty string.
        RefPtr<Document1> joined = document->GetJoinedFinalDocument();
        EXPECT_EQ(joined ? Text(*joined) : "", c.final);
        EXPECT_EQ(Text(*document->GetOriginalDocument()), c.original);
        // The document itself keeps every mark, and the joined copy is a
        // final view.
        EXPECT_EQ(Text(*document), before);
        if (joined) {
            EXPECT_TRUE(joined->IsFinalDocument());
        }
    }
    // Accepting every change takes out the deleted marks, rejecting every
    // change the inserted ones, as the views join them; the saved package
    // reads back so, with no mark tracked any more.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool accept : { true, false }) {
            Ref<Document1> document = ReadBody(c.body);
            const std::string before = Text(*document);
            if (accept)
                document->AcceptAllChanges();
            else
                document->RejectAllChanges();
            // Accepting gives the joined final text. Where the table has none, no mark is taken
            // out, and the text must stay as it was read.
            const std::string want = accept ? (*c.final ? c.final : before.c_str()) : c.original;
            EXPECT_EQ(Text(*document), want) << (accept ? "accepted" : "rejected");
            Ref<ErrorOb> error = ErrorOb::Create();
            // Accepting and rejecting must reach the package as well as the model, so the result
            // is saved and judged by a second reading.
            RefPtr<Data> saved = DOCXReaderWriter::DocumentToDOCXData(document.get(), error.get(), nullptr);
            ASSERT_TRUE(saved);
            RefPtr<Document1> reread = DOCXReaderWriter::DocumentFromDOCXData(saved.get(), error.get(), nullptr);
            ASSERT_TRUE(reread);
            EXPECT_EQ(Text(*reread), want) << (accept ? "accepted" : "rejected");
            // No mark is tracked in the saved package any more.
            EXPECT_EQ(Text(*reread->GetOriginalDocument()), want) << (accept ? "accepted" : "rejected");
            EXPECT_FALSE(reread->GetJoinedFinalDocument()) << (accept ? "accepted" : "rejected");
        }
    }
    // 50,000 paragraphs whose marks were all deleted join into the last
    // in time linear in their objects (the test would take minutes if
    // each join moved what the ones before it gathered).
    {
        const int kMany = 50000;
        std::string body;
        for (int i = 0; i < kMany; ++i)
            body += TrackedParagraph("w", "del");
        body += TrackedParagraph("end");
        Ref<Document1> many = ReadBody(body);
        RefPtr<Document1> one = many->GetJoinedFinalDocument();
        ASSERT_TRUE(one);
        // Each of the tracked paragraphs gives one w, so the expected text is 50,000 of them
        // followed by "end", all in a single paragraph.
        EXPECT_EQ(Text(*one), std::string(kMany, 'w') + "end\n");
    }
    // The joined paragraph keeps the mark that survives: the next one's
    // formatting.
    Ref<Document1> document = ReadBody(cases[0].body);
    // In the first case "two" is centred and "one" is not, so a centred first paragraph shows
    // whose properties were kept in the join.
    RefPtr<Document1> joined = document->GetJoinedFinalDocument();
    ASSERT_TRUE(joined);
    int32_t alignment = -1;
    EXPECT_TRUE(ParagraphAt(*joined, 0).GetOrCreateParagraphStyle()->GetAlignment(&alignment));
    EXPECT_EQ(alignment, ParagraphStyleBase::kCentre);
    // The final copy outlives its source.
    document = Document1::Create();
    EXPECT_EQ(Text(*joined), "onetwo\nthree\nfour\n");
}

TEST(Review, OriginalViewUndoesFormattingChanges)
{
    // A run made bold and 16 pt, once plain; a paragraph centred, once
    // indented an inch; a run whose change kept it italic and made it bold.
    Ref<Document1> document = ReadBody(
        "<w:p><w:pPr><w:jc w:val=\"center\"/><w:pPrChange w:id=\"1\" w:author=\"Ann\"><w:pPr>"
        "<w:ind w:left=\"1440\"/></w:pPr></w:pPrChange></w:pPr>"
        "<w:r><w:rPr><w:b/><w:sz w:val=\"32\"/><w:rPrChange w:id=\"2\" w:author=\"Ann\"><w:rPr/></w:rPrChange>"
        "</w:rPr><w:t>changed</w:t></w:r>"
        "<w:r><w:rPr><w:b/><w:i/><w:rPrChange w:id=\"3\" w:author=\"Ann\"><w:rPr><w:i/></w:rPr></w:rPrChange>"
        "</w:rPr><w:t>kept</w:t></w:r>"
        "<w:r><w:rPr><w:b/></w:rPr><w:t>plain</w:t></w:r></w:p>");
    // The text runs of the first paragraph, with other objects left out. The pointers are plain,
    // so the view must outlive them.
    auto runs = [](Document1& view) {
        std::vector<TextRun*> found;
        Paragraph1& paragraph = ParagraphAt(view, 0);
        for (uint32_t i = 0; i < paragraph.GetObjectCount(); ++i)
            if (auto* run = dynamic_cast<TextRun*>(paragraph.GetObjectEx(i)))
                found.push_back(run);
        return found;
    };
    struct Expect {
        bool bold, italic;
        double size; // 0: none of its own, so the file's default 10 points
    };
    auto check = [](TextRun& run, const Expect& e) {
        SCOPED_TRACE(run.GetText_()->UTF8());
        CharacterStyle* style = run.GetCharacterStyle();
        ASSERT_TRUE(style);
        EXPECT_EQ(style->GetBold(), e.bold);
        EXPECT_EQ(style->GetItalic(), e.italic);
        double size = 0;
        // The call must find a size even for a run that has none of its own, since the file's
        // default applies then.
        EXPECT_TRUE(style->GetFontSize(&size, false));
        EXPECT_EQ(size, e.size ? e.size : 10);
    };
    Ref<Document1> original = document->GetOriginalDocument();
    std::vector<TextRun*> finals = runs(*document), originals = runs(*original);
    // Both views must have the same three runs, because they are compared by index from here on.
    ASSERT_EQ(finals.size(), 3u);
    ASSERT_EQ(originals.size(), 3u);
    // WordprocessingML gives w:sz in half points, so 32 is 16 points. A change record holds the
    // former properties in full and not the difference: an empty one means that the run had none,
    // and one with just w:i means italic without bold. The third run has no change, so it is bold
    // in both views.
    const Expect finalRuns[] = { { true, false, 16 }, { true, true, 0 }, { true, false, 0 } };
    const Expect originalRuns[] = { { false, false, 0 }, { false, true, 0 }, { true, false, 0 } };
    for (size_t i = 0; i < 3; ++i) {
        check(*finals[i], finalRuns[i]);
        check(*originals[i], originalRuns[i]);
    }
    int32_t alignment = -1;
    EXPECT_TRUE(ParagraphAt(*document, 0).GetOrCreateParagraphStyle()->GetAlignment(&alignment));
    EXPECT_EQ(alignment, ParagraphStyleBase::kCentre);
    ParagraphStyleBase* former = ParagraphAt(*original, 0).GetOrCreateParagraphStyle();
    // The former properties name no alignment, so there may be none or another one, but the
    // centring must be gone.
    EXPECT_FALSE(former->GetAlignment(&alignment) && alignment == ParagraphStyleBase::kCentre);
    ASSERT_TRUE(former->GetMarginInfo());
    // The former indent is 1440 twips, and an inch has 1440 of them.
    EXPECT_EQ(former->GetMarginInfo()->GetLeftMargin(), 1); // inches
    // The final view keeps its own formatting, and a second original is
    // built the same.
    EXPECT_EQ(ParagraphAt(*document, 0).GetOrCreateParagraphStyle()->GetMarginInfo() == nullptr
            || ParagraphAt(*document, 0).GetOrCreateParagraphStyle()->GetMarginInfo()->GetLeftMargin() == 0,
        true);
    // The temporary original lives until the end of this statement, which keeps the run pointer
    // usable during the check.
    check(*runs(*document->GetOriginalDocument())[0], originalRuns[0]);
}

// Each floating shape's text, group members' included, in drawing order:
// its plain text and the named style of each paragraph.
std::vector<std::string> ShapeTexts(Document1& document)
{
    std::vector<std::string> out;
    // Walks the tree with a stack instead of recursion. Children are pushed from last to first, so
    // the first comes off next and the nodes are met in tree order. Groups of shapes are unpacked
    // the same way further down.
    std::vector<BaseChildObject1*> nodes { document.GetDocumentContent() };
    while (!nodes.empty()) {
        BaseChildObject1* node = nodes.back();
        nodes.pop_back();
        for (uint32_t i = node->GetChildSlotCount(); i-- > 0;)
            if (BaseChildObject1* child = node->GetChildSlot(i))
                nodes.push_back(child);
        auto* anchor = dynamic_cast<ObjectAnchor*>(node);
        FloatingItem* item = anchor ? anchor->GetFloatingItem() : nullptr;
        // Holds a null when the node is no anchor or has no floating item. The casts then find
        // nothing and the loop passes on.
        std::vector<KelmoObjectBase*> shapes { item ? item->GetGraphic() : nullptr };
        while (!shapes.empty()) {
            KelmoObjectBase* shape = shapes.back();
            shapes.pop_back();
            // The members go on the same stack, so a group inside a group is opened too.
            if (auto* group = DynamicCast<KelmoObjectGroup>(shape))
                for (uint32_t k = group->GetSubObjectCount(); k-- > 0;)
                    shapes.push_back(group->GetObjectAtIndex(k));
            auto* graphic = DynamicCast<KelmoGraphicObjectBase>(shape);
            RefPtr<KelmoDocumentObject> text = graphic ? graphic->GetEmbeddedText(false) : nullptr;
            auto* embedded = text ? DynamicCast<EmbeddedDocument>(text->GetEmbeddedDocument()) : nullptr;
            if (!embedded || !embedded->GetDocumentContent())
                continue;
            std::string entry = PlainText(*embedded->GetDocumentContent()) + " |";
            // Used as a plain walk: the callback returns false each time, so the search doesn't
            // stop at a match. The entry gets the style name of each paragraph, or a dash for one
            // without a named style.
            BaseChildObject1::FindInSubtree(*embedded->GetDocumentContent(), [&](BaseChildObject1& n) {
                auto* paragraph = dynamic_cast<Paragraph1*>(&n);
                ParagraphStyleBase* style = paragraph ? paragraph->GetParagraphStyle() : nullptr;
                if (paragraph)
                    entry += " "
                        + (style && style->GetParentNamedStyle() && style->GetParentNamedStyle()->GetName()
                                ? style->GetParentNamedStyle()->GetName()->UTF8()
                                : std::string("-"));
                return false;
            });
            out.push_back(entry);
        }
    }
    return out;
}

TEST(Review, OriginalViewKeepsShapeTextOfGroupsWithItsStyles)
{
    // 60316's name, job titles and address stand in text boxes grouped
    // together, their paragraphs in the file's named styles: the original
    // view lost the members' text, and a copy through the text's binary
    // form lost the styles.
    KELMO_SKIP_WITHOUT_CORPUS();
    std::ifstream in(test::CorpusRoot() / "poi/document/60316.docx", std::ios::binary);
    ASSERT_TRUE(in);
    Ref<Data> bytes = Data::Create(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}));
    Ref<ErrorOb> error = ErrorOb::Create();
    RefPtr<Document1> document = DOCXReaderWriter::DocumentFromDOCXData(bytes.get(), error.get(), nullptr);
    ASSERT_TRUE(document);
    // The document's own shapes are the measure: the original view has to give the same list in
    // text, styles and order.
    std::vector<std::string> finals = ShapeTexts(*document);
    ASSERT_GE(finals.size(), 2u);
    EXPECT_TRUE(std::any_of(finals.begin(), finals.end(),
        [](const std::string& entry) { return entry.find("Allison") != std::string::npos; }));
    // Looks from the bar on, where the style names stand. An entry with nothing but dashes there
    // has no named style, and for such a shape the comparison at the end would say nothing about
    // styles being kept.
    EXPECT_TRUE(std::none_of(finals.begin(), finals.end(), [](const std::string& entry) {
        return entry.substr(entry.find('|')).find_first_not_of("|- ") == std::string::npos;
    }));
    EXPECT_EQ(ShapeTexts(*document->GetOriginalDocument()), finals);
}

// ---- Search and replace ----

std::vector<uint32_t> Starts(DocSearchResults& results)
{
    std::vector<uint32_t> starts;
    for (uint32_t i = 0; i < results.GetResultCount(); ++i) {
        EXPECT_EQ(results.GetResultAt(i)->m_uiIndex, i);
        starts.push_back(static_cast<uint32_t>(results.GetDocResultAt(i)->GetRange()->GetStart()->GetGlyphOffset()));
    }
    return starts;
}

TEST(Review, SearchTextMapsOntoGlyphs)
{
    Ref<Document1> document = NewDocument({ u"ab", u"ab" });
    // A paragraph mark becomes one space, so offsets in the search text are glyph offsets: the
    // second "ab" is at 3 in both.
    EXPECT_EQ(DocSearchResults::BuildSearchText(*document, nullptr)->UTF8(), "ab ab ");
    RefPtr<DocSearchResults> results = document->Search(String::Create(u"ab").get());
    ASSERT_TRUE(results);
    EXPECT_EQ(Starts(*results), (std::vector<uint32_t> { 0, 3 }));
    // A null search text gives no result object, while an empty one gives an object with no
    // results.
    EXPECT_FALSE(document->Search(nullptr));
    EXPECT_EQ(document->Search(String::Create(u"").get())->GetResultCount(), 0u);
    // A picture is one space; deleted text is not there at all, so later
    // matches keep their glyph offsets.
    Ref<Document1> mixed = NewDocument({ u"" });
    Paragraph1* paragraph = mixed->GetDocumentContent()->GetParagraphAtOffset(0);
    paragraph->AddObject_(TextRun::Create(u"a"), kEnd);
    paragraph->AddObject_(InlineItem::Create(), kEnd);
    Ref<HiddenTextRun> hidden = HiddenTextRun::Create(u"zz");
    // The run is built by hand, so the record that marks it as a tracked deletion has to be set by
    // hand too.
    hidden->m_pTrackDeleteInfo_ = Quv_TrackChangeInfo::Create();
    paragraph->AddObject_(hidden, kEnd);
    paragraph->AddObject_(TextRun::Create(u"b zz"), kEnd);
    mixed->GetDocumentContent()->ClearCache();
    EXPECT_EQ(DocSearchResults::BuildSearchText(*mixed, nullptr)->UTF8(), "a b zz ");
    // In "a b zz " the match is at 4: a, the picture, b and a space come before it, and the hidden
    // "zz" counts for nothing.
    RefPtr<DocSearchResults> zz = mixed->Search(String::Create(u"zz").get());
    EXPECT_EQ(Starts(*zz), (std::vector<uint32_t> { 4 }));
    zz->Replace(zz->GetResultAt(0), String::Create(u"Q").get());
    // The plain text leaves the picture out, while the search text below shows it as a space, so
    // the two strings differ by that one character.
    EXPECT_EQ(Text(*mixed), "ab Q\n");
    EXPECT_EQ(DocSearchResults::BuildSearchText(*mixed, nullptr)->UTF8(), "a b Q ");
}

TEST(Review, ReplaceMovesTheLaterResults)
{
    // The middle "xx" at 3 is replaced, and the one at 6 moves by the difference in length: by -1
    // to 5 for one character, by 3 to 9 for five. In the third case the "xx" inside "axxb" stands
    // at 4 and is not listed. In the last one the new text has it at 3 and 6, and only 3 is
    // listed.
    const struct {
        const char* what;
        const char16_t* with;
        const char* text;
        std::vector<uint32_t> starts;
    } cases[] = {
        { "shorter", u"-", "xx - xx\n", { 0, 5 } },
        { "longer", u"-----", "xx ----- xx\n", { 0, 9 } },
        { "holding the search text once: left out", u"axxb", "xx axxb xx\n", { 0, 8 } },
        { "holding it twice: the first new one listed", u"xxaxx", "xx xxaxx xx\n", { 0, 3, 9 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<Document1> document = NewDocument({ u"xx xx xx" });
        RefPtr<DocSearchResults> results = document->Search(String::Create(u"xx").get());
        ASSERT_EQ(Starts(*results), (std::vector<uint32_t> { 0, 3, 6 }));
        // Kept to compare afterwards: a result in front of the replaced one must remain the same
        // object and not be built again.
        RefPtr<OfficeSearchResult> first = results->GetResultAt(0);
        uint32_t steps = document->GetUndoManager()->GetUndoActionCount();
        EXPECT_FALSE(results->Replace(results->GetResultAt(1), String::Create(c.with).get()));
        EXPECT_EQ(Text(*document), c.text);
        EXPECT_EQ(Starts(*results), c.starts);
        EXPECT_EQ(results->GetResultAt(0), first.get());
        // One step, named.
        EXPECT_EQ(document->GetUndoManager()->GetUndoActionCount(), steps + 1);
        UndoAction* last
            = document->GetUndoManager()->GetUndoActionAt(document->GetUndoManager()->GetUndoListLength() - 1);
        ASSERT_TRUE(last && last->GetDescription());
        EXPECT_EQ(last->GetDescription()->UTF8(), "Replace Text");
    }
}

// Replacing all at once gives what replacing each result in turn gives,
// and each replacement is one undo step that undoes back to the source.
TEST(Review, ReplaceAllAgreesWithOneByOne)
{
    // In the fifth case the match crosses a paragraph mark: "o t" takes the end of "two", the mark
    // seen as a space and the start of "three". The last case has no match, so both ways must
    // leave the text alone and add no undo step.
    const struct {
        std::vector<std::u16string_view> paragraphs;
        const char16_t* what;
        const char16_t* with;
    } cases[] = {
        { { u"xx xx xx" }, u"xx", u"-" },
        { { u"cat cat", u"a cat" }, u"cat", u"cats and cat" },
        { { u"abab", u"ab" }, u"ab", u"a" },
        { { u"aaaa" }, u"aa", u"" },
        { { u"one two", u"three" }, u"o t", u"_" },
        { { u"none here" }, u"zz", u"q" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(String::Create(c.what)->UTF8()) + " -> " + String::Create(c.with)->UTF8());
        Ref<Document1> oneByOne = NewDocument(c.paragraphs);
        Ref<Document1> atOnce = NewDocument(c.paragraphs);
        const std::string source = Text(*atOnce);
        RefPtr<DocSearchResults> each = oneByOne->Search(String::Create(c.what).get());
        uint32_t i = 0;
        while (i < each->GetResultCount()) {
            uint32_t before = each->GetResultCount();
            each->Replace(each->GetResultAt(i), String::Create(c.with).get());
            // Moves on by one when the replacement is listed itself and stays put when it is not,
            // as the next result has then slid into this place. With 3 results before and 2 after,
            // i grows by 0; with 3 after, by 1. Without the move a new text that is listed again
            // would be replaced without end. The 1 is added before the subtraction, which keeps
            // the unsigned sum from going below zero.
            i += each->GetResultCount() + 1 - before;
        }
        RefPtr<DocSearchResults> all = atOnce->Search(String::Create(c.what).get());
        // Taken before replacing, because ReplaceAll empties the results. It is also the number of
        // undo steps to expect.
        const uint32_t found = all->GetResultCount();
        const uint32_t steps = atOnce->GetUndoManager()->GetUndoActionCount();
        EXPECT_EQ(all->ReplaceAll(String::Create(c.with).get()), found);
        EXPECT_EQ(all->GetResultCount(), 0u);
        EXPECT_EQ(Text(*atOnce), Text(*oneByOne));
        EXPECT_EQ(atOnce->GetUndoManager()->GetUndoActionCount(), steps + found);
        for (uint32_t k = 0; k < found; ++k)
            Apply(*atOnce, { "undo" });
        EXPECT_EQ(Text(*atOnce), source);
    }
}

TEST(Review, ReplaceEverywhereThroughTheEditOperation)
{
    Ref<Document1> document = NewDocument({ u"cat cat", u"a cat" });
    // The new text holds "cat" twice, and neither is replaced again. The three matches in the
    // source make three undo steps.
    Apply(*document, { "replace \"cat\" \"cats and cat\"" });
    EXPECT_EQ(Text(*document), "cats and cat cats and cat\na cats and cat\n");
    EXPECT_EQ(document->GetUndoManager()->GetUndoActionCount(), 3u);
}

// ---- Hostile values ----

TEST(Review, HostileValues)
{
    // Change numbers at the top never wrap to ones in use.
    Ref<Document1> document = NewDocument({ u"abc" });
    // Two numbers are left below the 32-bit limit, while the three authors ask for three. The
    // numbers must stop at the top: one that wrapped round to 0 would fail the comparison below.
    document->SetNextTrackChangeNumber(0xFFFFFFFE);
    Apply(*document,
        { "track on", "insert 0:0 \"x\"", "author Bob", "insert 0:0 \"y\"", "author Cy", "insert 0:0 \"z\"" });
    for (const Ref<ReviewObjectBase>& object : List(*document))
        EXPECT_GE(static_cast<TrackChangeObject&>(*object).GetTrackChangeInfo()->GetTrackChangeNumber(), 0xFFFFFFFEu);
    // Empty, blank and very long author names.
    std::string huge(1 << 20, 'n');
    // An empty name, one of blanks, and one of 1,048,576 letters without a space. In each case the
    // initials keep to at most nine code units and the tree can still be dumped.
    for (const std::string& name : { std::string("\"\""), std::string("\"   \""), huge }) {
        Ref<Document1> named = NewDocument({ u"abc" });
        Apply(*named, { "author " + name, "track on", "insert 0:0 \"x\"", "comment 0:0 1 \"c\"" });
        EXPECT_LE(List(*named)[0]->GetAuthorInitials()->Length(), 9u);
        EXPECT_FALSE(DumpTree(*named->GetDocumentContent()).empty());
    }
    // Search texts: 1 MB, and a lone surrogate.
    Ref<Document1> searched = NewDocument({ u"a\U0001F600b" });
    // A search text far longer than the document is simply not found.
    EXPECT_EQ(searched->Search(String::Create(std::u16string(1 << 20, u'a')).get())->GetResultCount(), 0u);
    // Half of a pair is no character: nothing to match, nothing split.
    EXPECT_EQ(searched->Search(String::Create(u"\xD83D").get())->GetResultCount(), 0u);
    RefPtr<DocSearchResults> b = searched->Search(String::Create(u"b").get());
    ASSERT_EQ(b->GetResultCount(), 1u);
    std::u16string huge16(1 << 20, u'r');
    // Ends the replacement with the second half of a pair on its own, which must go into the text
    // as it stands.
    huge16 += u"\xDC00";
    b->Replace(b->GetResultAt(0), String::Create(huge16).get());
    // Glyphs are counted in UTF-16 units: the a and the two units of the emoji make 3, then comes
    // the replacement for b, then the paragraph mark. The results are empty afterwards because the
    // new text holds no b.
    EXPECT_EQ(searched->GetGlyphLength(), 3u + huge16.size() + 1u);
    EXPECT_EQ(b->GetResultCount(), 0u);
}

// What the original view puts back of a section's set-up and a table's
// properties, read from one document.
struct SetupAndTable {
    double paperWidth = 0, paperHeight = 0;
    bool portrait = true;
    double topMargin = 0, leftMargin = 0;
    uint32_t columns = 0;
    int32_t layout = 0;
    std::string tableStyle;
    bool heightSpecified = false, heightExact = false;
    double height = 0;
    bool cantSplit = false;
    int32_t verticalAlignment = 0;
    bool shaded = false;
    // Compares all the fields, the measures exactly and without a tolerance, so both documents
    // must have worked out their values the same way.
    bool operator==(const SetupAndTable&) const = default;
};

// Reads the first section, the first table in it, and that table's first row and cell; nothing
// else is looked at. Where one of these is missing, a failure is recorded and the fields read so
// far are returned, with the others at their defaults.
SetupAndTable SetupAndTableOf(Document1& document)
{
    SetupAndTable out;
    DocumentContent& content = *document.GetDocumentContent();
    auto* section = dynamic_cast<Section1*>(content.GetObjectEx(0));
    EXPECT_TRUE(section);
    if (!section)
        return out;
    RefPtr<PaperInfo> paper = section->GetPaperInfo();
    if (paper) {
        out.paperWidth = paper->GetWidth();
        out.paperHeight = paper->GetHeight();
        out.portrait = paper->GetPortrait();
    }
    if (RefPtr<MarginInfo> margins = section->GetMarginInfo()) {
        out.topMargin = margins->GetTopMargin();
        out.leftMargin = margins->GetLeftMargin();
    }
    out.columns = section->GetColumnCount();
    Table1* table = nullptr;
    // Stops at the first table. Objects of other kinds give null from the cast and are passed
    // over.
    for (uint32_t i = 0; i < section->GetObjectCount() && !table; ++i)
        table = dynamic_cast<Table1*>(section->GetObjectEx(i));
    EXPECT_TRUE(table);
    if (!table)
        return out;
    if (DocumentTableProperties* properties = table->GetTableProperties()) {
        out.layout = properties->GetLayout();
        // A missing style name reads as an empty string, the same as for a table without
        // properties.
        out.tableStyle = properties->GetStyleName() ? properties->GetStyleName()->UTF8() : "";
    }
    auto* row = dynamic_cast<TableRow1*>(table->GetObjectEx(0));
    EXPECT_TRUE(row);
    if (!row)
        return out;
    out.heightSpecified = row->GetHeightSpecified();
    out.heightExact = row->GetHeightExact();
    out.height = row->GetHeight();
    out.cantSplit = row->GetTableRowProperties() && row->GetTableRowProperties()->GetCantSplit();
    auto* cell = dynamic_cast<TableCell1*>(row->GetObjectEx(0));
    EXPECT_TRUE(cell);
    if (cell && cell->GetTableCellProperties()) {
        out.verticalAlignment = cell->GetTableCellProperties()->GetVAlign();
        // Shading is noted as present or absent; its colour is not compared.
        out.shaded = cell->GetTableCellProperties()->GetBackgroundShading() != nullptr;
    }
    return out;
}

TEST(Review, OriginalViewUndoesSectionAndTableChanges)
{
    // Each part's properties now and before its tracked change.
    struct Props {
        std::string tbl, tr, tc, sect;
    };
    // Measures are in twips, 1440 to the inch. The page is now 15840 by 12240, which is 11 by 8.5
    // inches, and was 11906 by 16838; the row is now exactly 720 high, half an inch, and was 360.
    const Props now { "<w:tblStyle w:val=\"TableGrid\"/><w:tblLayout w:type=\"fixed\"/>",
        "<w:cantSplit/><w:trHeight w:val=\"720\" w:hRule=\"exact\"/>",
        "<w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"FF0000\"/><w:vAlign w:val=\"center\"/>",
        "<w:pgSz w:w=\"15840\" w:h=\"12240\" w:orient=\"landscape\"/>"
        "<w:pgMar w:top=\"720\" w:right=\"720\" w:bottom=\"720\" w:left=\"720\" w:header=\"360\" w:footer=\"360\"/>"
        "<w:cols w:num=\"2\" w:space=\"720\"/>" };
    // The former table properties are empty and the former section names no columns, so the
    // original view has to drop the table style and go back to one column.
    const Props before { "", "<w:trHeight w:val=\"360\"/>", "<w:vAlign w:val=\"bottom\"/>",
        "<w:pgSz w:w=\"11906\" w:h=\"16838\"/>"
        "<w:pgMar w:top=\"1440\" w:right=\"1440\" w:bottom=\"1440\" w:left=\"1800\" w:header=\"708\" "
        "w:footer=\"708\"/>" };
    // Wraps former properties in the change element of their part, whose name is the part's with
    // Change added: tblPr gives tblPrChange, which holds a tblPr again.
    auto change = [](const char* name, const std::string& old) {
        return std::string("<w:") + name + "Change w:id=\"9\" w:author=\"Ann\"><w:" + name + ">" + old + "</w:" + name
            + "></w:" + name + "Change>";
    };
    // Puts a table with a single cell and the section set-up around the given properties. With old
    // null no change elements are written, which makes an ordinary document without revisions.
    auto body = [](const Props& p, const Props* old,
                    const std::function<std::string(const char*, const std::string&)>& change) {
        return "<w:tbl><w:tblPr>" + p.tbl + (old ? change("tblPr", old->tbl) : "")
            + "</w:tblPr><w:tblGrid><w:gridCol w:w=\"2000\"/></w:tblGrid><w:tr><w:trPr>" + p.tr
            + (old ? change("trPr", old->tr) : "") + "</w:trPr><w:tc><w:tcPr>" + p.tc
            + (old ? change("tcPr", old->tc) : "") + "</w:tcPr><w:p><w:r><w:t>cell</w:t></w:r></w:p></w:tc></w:tr>"
            + "</w:tbl><w:p/><w:sectPr>" + p.sect + (old ? change("sectPr", old->sect) : "") + "</w:sectPr>";
    };
    // One document with both sets in it, to compare with two ordinary ones that have one set each.
    // The expected values come from the reader itself, so they need not be spelled out here.
    Ref<Document1> changed = ReadBody(body(now, &before, change));
    const SetupAndTable asNow = SetupAndTableOf(*ReadBody(body(now, nullptr, change)));
    const SetupAndTable asBefore = SetupAndTableOf(*ReadBody(body(before, nullptr, change)));
    // The two differ in every field the check reads but the layout's
    // default.
    EXPECT_NE(asNow.paperWidth, asBefore.paperWidth);
    EXPECT_NE(asNow.portrait, asBefore.portrait);
    EXPECT_NE(asNow.topMargin, asBefore.topMargin);
    EXPECT_NE(asNow.columns, asBefore.columns);
    EXPECT_NE(asNow.tableStyle, asBefore.tableStyle);
    EXPECT_NE(asNow.height, asBefore.height);
    EXPECT_NE(asNow.heightExact, asBefore.heightExact);
    EXPECT_NE(asNow.cantSplit, asBefore.cantSplit);
    EXPECT_NE(asNow.verticalAlignment, asBefore.verticalAlignment);
    EXPECT_NE(asNow.shaded, asBefore.shaded);
    EXPECT_TRUE(SetupAndTableOf(*changed) == asNow);
    Ref<Document1> original = changed->GetOriginalDocument();
    EXPECT_TRUE(SetupAndTableOf(*original) == asBefore);
    // The document keeps its own, and an original made again is the same.
    EXPECT_TRUE(SetupAndTableOf(*changed) == asNow);
    EXPECT_TRUE(SetupAndTableOf(*changed->GetOriginalDocument()) == asBefore);
    // A change the file leaves empty puts back none of its part's own
    // properties: the table keeps its style only through the change.
    const Props bare { "", "", "", "" };
    // The empty strings still produce change elements, unlike a null old, so each part is recorded
    // as having had no properties at all.
    Ref<Document1> emptied = ReadBody(body(now, &bare, change));
    const SetupAndTable none = SetupAndTableOf(*emptied->GetOriginalDocument());
    EXPECT_EQ(none.tableStyle, "");
    EXPECT_FALSE(none.heightSpecified);
    EXPECT_FALSE(none.shaded);
    // A section whose properties name no columns has one, so the count is 1 and not 0.
    EXPECT_EQ(none.columns, 1u);
}

} // namespace review_test
