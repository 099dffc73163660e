// Drawing edits of corpus DOC files through the model, saved and read
// back: the records hold what the edits made (the drawn-object character,
// its anchor, the shape in drawing 0, the picture store entry), and the
// other drawings' references still name their own records.

#include "Engine/Base/Drawing/ImageAttributes1.h"
#include "Engine/Base/Streams/LittleEndian.h"
#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/DOC/GenericUnknown.h"
#include "Engine/DOC/DOCOfficeArtRecords.h"
#include "Engine/DOC/DocHelper.h"
#include "Engine/DOC/PICFAndOfficeArtData.h"
#include "Engine/DOCReaderWriter/DOCReaderWriter.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/EmbeddedDocument.h"
#include "Engine/Document/Drawings/FloatingItem.h"
#include "Engine/Document/Drawings/ObjectAnchor.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace kelmo;

namespace {

// Loads a corpus DOC file as bare records or as a model built over them, applies drawing edits,
// and checks the outcome in the saved bytes' records, in a model read again from them, or directly
// in the live records. The helpers flatten shapes, anchors and text-box stories into plain vectors
// and maps, so that they can be matched by position or by shape id. Building a model gives the
// records away, so checks on the records come before that step. Tests load their own documents and
// share no state. When the corpus cannot be opened the loaders return null, which the tests turn
// into a skip.
RefPtr<DOCDocument> EditCorpusRecords(const std::string& name)
{
#ifdef KELMO_SHARED_DIR
    std::ifstream in(std::string(KELMO_SHARED_DIR) + "/corpus/poi/document/" + name, std::ios::binary);
    // A file that cannot be opened is reported as null and not as a failure, so the suite also
    // runs on a machine without the corpus.
    if (!in)
        return nullptr;
    // The extra parentheses around the first iterator keep this line from being parsed as a
    // function declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return DocHelper::ReadDOCDocumentFromDOCData(*Data::Create(std::move(bytes)), nullptr, nullptr, nullptr);
#else
    (void)name;
    // Built without the shared directory, the lookup gives null for any name, the same result as a
    // missing file, so callers need a single check for both.
    return nullptr;
#endif
}

// Null records give a null model, so callers check once. The records are released into the reader
// here; a test that needs them afterwards goes through the model's m_pDOCDocument.
RefPtr<Document1> EditCorpusModel(const std::string& name)
{
    RefPtr<DOCDocument> records = EditCorpusRecords(name);
    return records ? DOCReaderWriter::DocumentFromDOCDocument(records.releaseNonNull()) : nullptr;
}

// The structures the consistency check of the text edits finds out of step
// with the text, each named once. Files as Word writes them already close
// some position tables past their story (their last CP a little beyond it),
// so a save is judged against the file it came from.
std::set<std::string> EditInconsistentStructures(DOCDocument& records)
{
    // A set, because one structure can be reported on several lines and two files should compare
    // equal however often each structure is named.
    std::set<std::string> out;
    const std::string faults = records.CheckConsistency_();
    for (size_t at = 0; at < faults.size();) {
        // With no further newline find gives npos, and min cuts that down to the text's end, so a
        // last line without a newline is still read. The step to end + 1 then ends the loop.
        const size_t end = std::min(faults.find('\n', at), faults.size());
        const std::string line = faults.substr(at, end - at);
        // The structure's name is what stands before the first space: "A 12" and "A 40" both give
        // "A". The positions behind it are dropped because an edit moves them. A line without a
        // space is taken whole.
        out.insert(line.substr(0, line.find(' ')));
        at = end + 1;
    }
    return out;
}

// The model saved and its records read again: no structure of the saved
// file is out of step with its text unless it was so in the file read.
RefPtr<DOCDocument> EditSavedRecords(Document1& model, const std::string& file)
{
    // A refused save is recorded with its reason but does not stop here; the function goes on and
    // returns null. Callers therefore assert on the result before they look into it.
    std::string reason;
    RefPtr<Data> saved = DOCReaderWriter::DocumentToDOCData(&model, nullptr, nullptr, &reason);
    EXPECT_TRUE(saved) << reason;
    RefPtr<DOCDocument> read
        = saved ? DocHelper::ReadDOCDocumentFromDOCData(*saved, nullptr, nullptr, nullptr) : nullptr;
    // The file is read anew for the comparison, because the records held by the model have taken
    // the edits by now. The name passed in must be the one the model was loaded from, or the two
    // fault sets have nothing to do with each other.
    RefPtr<DOCDocument> original = EditCorpusRecords(file);
    if (read && original) {
        EXPECT_EQ(EditInconsistentStructures(*read), EditInconsistentStructures(*original))
            << read->CheckConsistency_();
    }
    return read;
}

// Makes a picture whose bytes depend on the seed alone: the PNG signature, then 60 bytes rising by
// 3, so seed 7 gives 7, 10, 13 up to 184. Different seeds give different pictures, and calling
// again with the same seed rebuilds equal bytes, which a test uses to check what was stored. The
// bytes behind the signature are no decodable image; the tests compare them but do not draw them.
Ref<ImageAttributes1> EditPicture(uint8_t seed)
{
    std::vector<uint8_t> bytes { 0x89, 'P', 'N', 'G', 13, 10, 26, 10 };
    for (int i = 0; i < 60; ++i)
        bytes.push_back(static_cast<uint8_t>(seed + i * 3));
    Ref<ImageAttributes1> picture = ImageAttributes1::Create();
    picture->m_type = ImageAttributes1::kImagePNG;
    picture->m_uiOriginalWidth = 1440;
    picture->m_uiOriginalHeight = 720;
    picture->m_usXRatio = picture->m_usYRatio = 1000;
    picture->SetData(Data::Create(std::move(bytes)).get());
    return picture;
}

// One shape cut down to the values that tie it to other records. A spid of 0 means the shape had
// no shape record, a pib of 0 that it names no picture, and a clientAnchor of -1 that it has no
// client anchor record.
struct EditShape {
    uint32_t spid;
    // Index into the picture store counted from 1: with three entries the last is 3, so a valid
    // value may equal the store's size.
    uint32_t pib;
    // Index into the main story's anchors counted from 0, which is why absence needs -1 and the
    // field is signed and wider than the stored value.
    int64_t clientAnchor;
};

// The shapes of drawing 0, in file order.
std::vector<EditShape> EditShapesOf(const DOCDocument& records)
{
    std::vector<EditShape> out;
    OfficeArtWordDrawing* drawing = records.m_pOAContent ? records.m_pOAContent->GetDrawing(0) : nullptr;
    // No drawing, or a drawing without a group shape, gives an empty list, so tests that rely on
    // shapes check the size or compare counts.
    if (!drawing || !drawing->container->groupShape)
        return out;
    DOCOfficeArtDgContainer::ForEachShape(*drawing->container->groupShape, [&out](const OfficeArtSpContainer& shape) {
        // Starts from the "absent" values; the steps below overwrite them only where the shape has
        // the record in question.
        EditShape made { shape.shapeProp ? shape.shapeProp->spid : 0, 0, -1 };
        if (const OfficeArtFOPT* options = shape.GetShapePrimaryOptions()) {
            if (const OfficeArtFOPTE* pib = options->GetProperty(0x0104))
                made.pib = pib->op;
        }
        // The cast gives null for a missing anchor and for one of another record type, and both
        // leave -1. An anchor record that holds no value counts as 0.
        if (auto* anchor = dynamic_cast<const DOCOfficeArtClientAnchor*>(shape.clientAnchor.get()))
            made.clientAnchor = anchor->GetClientAnchor().value_or(0);
        out.push_back(made);
    });
    return out;
}

// Each main-story anchor's shape id, in table order.
std::vector<uint32_t> EditAnchorLids(const DOCDocument& records)
{
    std::vector<uint32_t> out;
    // The filter keeps the table's order, because a shape's clientAnchor is used as an index into
    // this result. Letting in anchors with another dgglbl would shift the entries behind them.
    for (const DOCAnchor& anchor : DOCPictures::Anchors(records)) {
        if (anchor.dgglbl == 0)
            out.push_back(anchor.spa->lid);
    }
    return out;
}

// A shape text of these paragraphs.
Ref<EmbeddedDocument> EditShapeText(const std::vector<std::u16string>& lines)
{
    Ref<EmbeddedDocument> text = EmbeddedDocument::Create();
    // Relies on a newly created embedded document already having a section in its first child
    // slot; the cast is unchecked.
    auto* section = static_cast<Section1*>(text->GetDocumentContent()->GetChildSlot(0));
    for (const std::u16string& line : lines) {
        // An empty line still gets its paragraph, just without a run, so the number of paragraphs
        // equals the number of lines passed in.
        Paragraph1* paragraph = section->NewParagraph(BaseChildObject1::kAppend);
        if (!line.empty())
            paragraph->AddObject_(TextRun::Create(line), BaseChildObject1::kAppend);
    }
    // Comes after the last paragraph, so that nothing cached from before the tree was filled is
    // handed out with the document.
    text->GetDocumentContent()->ClearCache();
    return text;
}

// The paragraphs of a floating item's shape text, marks left out.
std::vector<std::u16string> EditShapeLines(FloatingItem& item)
{
    // Each lookup below passes null on when its predecessor found nothing, and the loop tests the
    // section first. An item without a graphic of this kind, without text or without a section
    // therefore gives an empty list and no failure.
    std::vector<std::u16string> out;
    auto* shape = DynamicCast<KelmoGraphicObjectBase>(item.GetGraphic());
    // Asks with false, so looking at a shape is meant to leave it as it is; the group test passes
    // true where it wants a text to write into.
    RefPtr<KelmoDocumentObject> text = shape ? shape->GetEmbeddedText(false) : nullptr;
    auto* document = text ? DynamicCast<EmbeddedDocument>(text->GetEmbeddedDocument()) : nullptr;
    // Only the first section's paragraphs are read, which matches EditShapeText, where the lines
    // go into one section.
    auto* section = document ? DynamicCast<Section1>(document->GetDocumentContent()->GetObject(0)) : nullptr;
    for (uint32_t i = 0; section && i < section->GetObjectCount(); ++i) {
        std::u16string line(section->GetObjectEx(i)->GetText()->View());
        // Character 13 is the paragraph mark at the end of the text: "First line" plus 13 comes
        // back as "First line". A paragraph of the mark alone becomes an empty string and stays in
        // the list, so it compares equal to the empty line that made it.
        while (!line.empty() && line.back() == 13)
            line.pop_back();
        out.push_back(line);
    }
    return out;
}

// The floating items' z-orders, smallest first.
std::vector<uint32_t> EditZOrders(Document1& model)
{
    std::vector<uint32_t> out;
    for (const Ref<ObjectAnchor>& anchor : model.GetDocumentContent()->GetObjectAnchors())
        out.push_back(anchor->GetZOrder());
    // Sorted, so that two models compare equal by their z-orders even if their anchors are listed
    // in another order, and so that back() is the topmost item.
    std::sort(out.begin(), out.end());
    return out;
}

// The pointer belongs to the model and is good only while the model lives. An index past the last
// anchor gives null, which callers assert on, so a file with fewer drawings than expected fails
// there.
FloatingItem* EditFloating(Document1& model, size_t index)
{
    const auto& anchors = model.GetDocumentContent()->GetObjectAnchors();
    return index < anchors.size() ? anchors[index]->GetFloatingItem() : nullptr;
}

// The text-box stories of a saved file: each story's owner (its FTXBXS lid)
// before the closing range, and the shapes' story numbers by spid.
struct EditStories {
    std::vector<uint32_t> owners;
    std::map<uint32_t, uint32_t> numbers;
    // Length in characters of the whole text-box document, with the stories of the boxes taken
    // together.
    uint32_t size;
};

// Collects both sides of the link between stories and shapes: the owners come from the raw table
// block, the numbers from the shapes' properties. The tests then check that the two agree.
EditStories EditStoriesOf(const DOCDocument& records)
{
    EditStories out { {}, {}, records.GetTextboxDocumentSize() };
    // The block list may be shorter than the table's index, so its size is tested before the
    // element is touched. A missing block leaves owners empty.
    const GenericUnknown* block
        = records.m_pRawBlocks.size() > FIB::kPlcftxbxTxt ? records.m_pRawBlocks[FIB::kPlcftxbxTxt].get() : nullptr;
    // The smallest block with a record in it: two positions of 4 bytes and one record of 22. Below
    // that size the subtraction and the offsets that follow would not hold.
    if (block && block->m_pData.size() >= 4 + 26) {
        // The block is n + 1 positions of 4 bytes followed by n records of 22 bytes, 26n + 4 bytes
        // in all. A block of 134 bytes thus has (134 - 4) / 26 = 5 records.
        const size_t n = (block->m_pData.size() - 4) / 26;
        // Stops one short, as the last record is the closing range. With five records four owners
        // come out; the lid of the fourth (i = 3) is read at 4 * 6 + 22 * 3 + 14 = 104.
        for (size_t i = 0; i + 1 < n; ++i)
            out.owners.push_back(LittleEndian::LoadU32(block->m_pData.data() + 4 * (n + 1) + 22 * i + 14));
    }
    OfficeArtWordDrawing* drawing = records.m_pOAContent ? records.m_pOAContent->GetDrawing(0) : nullptr;
    if (drawing && drawing->container->groupShape) {
        DOCOfficeArtDgContainer::ForEachShape(
            *drawing->container->groupShape, [&out](const OfficeArtSpContainer& shape) {
                const OfficeArtFOPT* options = shape.GetShapePrimaryOptions();
                // Shapes without this property have no text box story and stay out of the map, so
                // comparing the whole map also shows that no other shape claims one.
                const OfficeArtFOPTE* id = options ? options->GetProperty(0x0080) : nullptr;
                auto* client = dynamic_cast<const DOCOfficeArtClientTextbox*>(shape.clientTextbox.get());
                if (id && shape.shapeProp) {
                    // The story's number is in the upper 16 bits: a value of 0x00040000 is story
                    // 4. Numbers count from 1, so story 4 belongs to owners[3].
                    out.numbers[shape.shapeProp->spid] = id->op >> 16;
                    // The client text box names the same story.
                    EXPECT_EQ(client ? client->GetClientTextbox().value_or(0) : 0, id->op);
                }
            });
    }
    return out;
}

} // namespace

// Replaces the text of a box the file already has and follows it through a save and a second
// reading. It saves by itself and not through EditSavedRecords, because it compares the complete
// fault messages and not just the names of the structures.
TEST(DOCDrawingEdits, ShapeTextGoesIntoTheShapesTextBoxStory)
{
    RefPtr<Document1> model = EditCorpusModel("ob_is.doc");
    if (!model)
        GTEST_SKIP() << "corpus is missing";
    FloatingItem* item = EditFloating(*model, 0);
    ASSERT_TRUE(item);
    ASSERT_GT(EditShapeLines(*item).size(), 2u);
    // These are the model's own records and not a copy, so what is to be compared later has to be
    // taken from them before the edit.
    auto* original = dynamic_cast<DOCDocument*>(model->m_pDOCDocument.get());
    ASSERT_TRUE(original);
    // The file's own faults (tables closing past their text) stay as they
    // were, their positions moved by the edit; no new kind of fault comes.
    auto kinds = [](const std::string& faults) {
        std::string out;
        for (char c : faults) {
            const bool digit = c >= '0' && c <= '9';
            // A digit is dropped when a '#' was written just before it; other characters are kept
            // as they are.
            if (!digit || out.empty() || out.back() != '#')
                out.push_back(digit ? '#' : c);
        }
        return out;
    };
    const std::string faults = kinds(original->CheckConsistency_());
    // Holds an empty paragraph between two others and a character outside ASCII, so a lost mark or
    // a wrong character encoding shows in the comparison.
    const std::vector<std::u16string> lines { u"First line", u"", u"Third \u00e9" };
    item->SetShapeText(EditShapeText(lines).get());
    std::string reason;
    RefPtr<Data> saved = DOCReaderWriter::DocumentToDOCData(model.get(), nullptr, nullptr, &reason);
    ASSERT_TRUE(saved) << reason;
    RefPtr<DOCDocument> records = DocHelper::ReadDOCDocumentFromDOCData(*saved, nullptr, nullptr, nullptr);
    ASSERT_TRUE(records);
    // Has to stand before the records are released into the second model below; afterwards this
    // pointer is empty.
    EXPECT_EQ(kinds(records->CheckConsistency_()), faults);
    RefPtr<Document1> again = DOCReaderWriter::DocumentFromDOCDocument(records.releaseNonNull());
    ASSERT_TRUE(again);
    FloatingItem* read = EditFloating(*again, 0);
    ASSERT_TRUE(read);
    EXPECT_EQ(EditShapeLines(*read), lines);
    // The main text is as it was.
    EXPECT_EQ(again->GetDocumentContent()->GetText()->View(), model->GetDocumentContent()->GetText()->View());
}

// The model accepts the new text without complaint, and the refusal comes only from the save, as
// null data with a reason. Each row names a file and a piece of the reason expected for it.
TEST(DOCDrawingEdits, ShapeTextTheRecordsCannotHoldRefusesTheSave)
{
    struct Case {
        const char* file;
        // A new rectangle takes the text (it has no text box of its own).
        bool newShape;
        const char* reason;
    } cases[] = {
        { "test-fields.doc", false, "holding fields" },
    };
    // Counts the rows whose file was there. One missing file is passed over, and the test is
    // skipped only if none was found; otherwise an empty corpus would count as a pass.
    uint32_t ran = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        RefPtr<Document1> model = EditCorpusModel(c.file);
        if (!model)
            continue;
        ++ran;
        FloatingItem* item = nullptr;
        if (c.newShape) {
            RefPtr<DocumentPosition> place = model->GetOffsetPosition(0);
            ObjectAnchor* anchor = model->AddFloatingShape(8, *place, 1, 1, 2, 1);
            ASSERT_TRUE(anchor);
            item = anchor->GetFloatingItem();
        } else {
            item = EditFloating(*model, 0);
        }
        ASSERT_TRUE(item);
        item->SetShapeText(EditShapeText({ u"Replaced" }).get());
        std::string reason;
        // No data may come back at all, and the reason is searched for a part of its text, so the
        // rest of the message is free to change.
        EXPECT_FALSE(DOCReaderWriter::DocumentToDOCData(model.get(), nullptr, nullptr, &reason));
        EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
    }
    if (!ran)
        GTEST_SKIP() << "corpus is missing";
}

// Makes two edits on one model with a save after each. The second save has to renumber what the
// first one wrote, so the order of the two steps matters.
TEST(DOCDrawingEdits, ShapeTextOnAShapeWithoutABoxMakesItsStoryAndADeletedBoxTakesItsOwn)
{
    // ob_is.doc: one box (story 1, spid 1026) and two free slots before the
    // closing range.
    RefPtr<Document1> model = EditCorpusModel("ob_is.doc");
    if (!model)
        GTEST_SKIP() << "corpus is missing";
    FloatingItem* box = EditFloating(*model, 0);
    ASSERT_TRUE(box);
    // Kept for the last line, which shows that the text found at the end is really the new one and
    // not a file text that happened to be the same.
    const std::vector<std::u16string> old = EditShapeLines(*box);
    RefPtr<DocumentPosition> place = model->GetOffsetPosition(0);
    ObjectAnchor* anchor = model->AddFloatingShape(8, *place, 1, 1, 2, 1);
    ASSERT_TRUE(anchor);
    const std::vector<std::u16string> lines { u"New box", u"second \u00e9" };
    anchor->GetFloatingItem()->SetShapeText(EditShapeText(lines).get());
    RefPtr<DOCDocument> saved = EditSavedRecords(*model, "ob_is.doc");
    ASSERT_TRUE(saved);
    // Appended before the closing range: story 4, its text and one mark a
    // paragraph.
    EditStories stories = EditStoriesOf(*saved);
    // The file's box, the two free slots and the new story. The closing range is not counted,
    // since EditStoriesOf leaves it out.
    ASSERT_EQ(stories.owners.size(), 4u);
    // The new shape's id is taken from the story table and then looked up among the shapes, so the
    // line that expects number 4 proves both directions of the link.
    const uint32_t spid = stories.owners[3];
    EXPECT_EQ(stories.owners[0], 1026u);
    EXPECT_EQ(stories.numbers[spid], 4u);
    EXPECT_EQ(stories.numbers[1026], 1u);
    // The new story adds 7 + 8 characters and two paragraph marks to the 580 of the file, 597 in
    // all.
    EXPECT_EQ(stories.size, 580u + lines[0].size() + lines[1].size() + 2);

    // The file's own box deleted: its 577 characters and its entry go, the
    // new box is story 3 (after the two free slots) with its text as set.
    box->Delete();
    saved = EditSavedRecords(*model, "ob_is.doc");
    ASSERT_TRUE(saved);
    stories = EditStoriesOf(*saved);
    // The whole list is compared: the free slots have owner 0 and keep their places, and the new
    // box moves up from fourth to third.
    EXPECT_EQ(stories.owners, (std::vector<uint32_t> { 0, 0, spid }));
    EXPECT_EQ(stories.numbers, (std::map<uint32_t, uint32_t> { { spid, 3 } }));
    // 580 less the 577 of the deleted box leaves 3; with the 17 of the new story the size is 20.
    EXPECT_EQ(stories.size, 3u + lines[0].size() + lines[1].size() + 2);
    std::string reason;
    RefPtr<Data> data = DOCReaderWriter::DocumentToDOCData(model.get(), nullptr, nullptr, &reason);
    ASSERT_TRUE(data) << reason;
    RefPtr<Document1> again = DOCReaderWriter::DocumentFromDOCDocument(
        DocHelper::ReadDOCDocumentFromDOCData(*data, nullptr, nullptr, nullptr).releaseNonNull());
    ASSERT_TRUE(again);
    std::vector<std::vector<std::u16string>> texts;
    // Goes through all floating items and gathers those with text. One single text must be left,
    // so the deleted box's words cannot have ended up on another shape.
    for (const Ref<ObjectAnchor>& held : again->GetDocumentContent()->GetObjectAnchors()) {
        std::vector<std::u16string> shown = EditShapeLines(*held->GetFloatingItem());
        if (!shown.empty())
            texts.push_back(shown);
    }
    EXPECT_EQ(texts, (std::vector<std::vector<std::u16string>> { lines }));
    EXPECT_NE(old, lines);
}

// Adds a shape without a picture and a shape with one to files that already have drawings, then
// checks that ids, store indexes and anchor indexes agree throughout the saved file, for old and
// new shapes alike.
TEST(DOCDrawingEdits, NewDrawingsAreInTheRecordsAndTheOthersKeepTheirs)
{
    struct Case {
        const char* file;
        // The text offset of the new drawings.
        uint32_t at;
    };
    const Case cases[] = { { "FloatingPictures.doc", 40 }, { "pictures_escher.doc", 2 }, { "header_image.doc", 1 } };
    uint32_t ran = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        RefPtr<Document1> model = EditCorpusModel(c.file);
        if (!model)
            continue;
        ++ran;
        // Taken before the insertions, since the count read back at the end is expected to be
        // exactly two higher.
        const size_t floatingBefore = model->GetDocumentContent()->GetObjectAnchors().size();
        RefPtr<DocumentPosition> place = model->GetOffsetPosition(c.at);
        ASSERT_TRUE(place);
        ASSERT_NE(model->AddFloatingShape(6, *place, 1, 1, 2, 1), nullptr) << "an ellipse";
        // The position is asked for again, because the ellipse has just put its character into the
        // text and the earlier position was made for the text before that.
        place = model->GetOffsetPosition(c.at);
        ASSERT_NE(model->AddFloatingImage(*place, 0.5, 2, *EditPicture(7)), nullptr);
        // New items go on top within the signed range the records hold.
        const std::vector<uint32_t> orders = EditZOrders(*model);
        // The list is sorted, so its last element is the highest z-order. It cannot be empty here,
        // as two items were added.
        EXPECT_LE(orders.back(), FloatingItem::kTopZOrder);
        RefPtr<DOCDocument> saved = EditSavedRecords(*model, c.file);
        ASSERT_TRUE(saved && saved->m_pOAContent);
        const OfficeArtFDGG& head = saved->m_pOAContent->DrawingGroupData->drawingGroup->head;
        const std::vector<EditShape> shapes = EditShapesOf(*saved);
        const std::vector<uint32_t> lids = EditAnchorLids(*saved);
        // Entries are numbered from 1, so the store's size is also the number of its last entry,
        // the one expected to belong to the new picture.
        const uint32_t entries = static_cast<uint32_t>(saved->m_pOAContent->DrawingGroupData->blipStore->rgfb.size());
        std::map<uint32_t, uint32_t> users;
        for (const EditShape& shape : shapes) {
            // Ids have to stay below the group's spidMax, so the new shapes must have raised it
            // where needed.
            EXPECT_LT(shape.spid, head.spidMax);
            if (shape.pib) {
                // Equality is allowed because store indexes count from 1; shapes with pib 0 name
                // no picture and were passed over.
                EXPECT_LE(shape.pib, entries) << "spid " << shape.spid;
                ++users[shape.pib];
            }
            // A shape's client anchor names its own anchor entry.
            if (shape.spid >= 2048 && shape.clientAnchor >= 0) {
                // Must be an assertion that stops the test, because the next line uses the value
                // as an index.
                ASSERT_LT(static_cast<size_t>(shape.clientAnchor), lids.size());
                EXPECT_EQ(lids[static_cast<size_t>(shape.clientAnchor)], shape.spid);
            }
        }
        // The new picture's entry holds its bytes and one user.
        const OfficeArtFBSE* last = saved->m_pOAContent->GetFBSE(entries);
        ASSERT_TRUE(last);
        EXPECT_EQ(last->cRef, 1u);
        // A lookup of an entry that no shape uses gives 0 from the map, so a picture stored but
        // not referenced fails here as well.
        EXPECT_EQ(users[entries], 1u);
        std::vector<uint8_t> scratch;
        // The size noted in the store entry has to be that of the record found through it, or a
        // reader would cut the picture short or run into the next one.
        EXPECT_EQ(saved->m_pOAContent->GetBlipRecord(entries, scratch).size(), last->size);
        // Read as the model again: two floating items more, the picture's
        // bytes the inserted ones.
        RefPtr<Document1> again = DOCReaderWriter::DocumentFromDOCDocument(saved.releaseNonNull());
        ASSERT_TRUE(again);
        EXPECT_EQ(again->GetDocumentContent()->GetObjectAnchors().size(), floatingBefore + 2);
        EXPECT_EQ(EditZOrders(*again), orders);
    }
    if (!ran)
        GTEST_SKIP() << "corpus is missing";
}

// Covers both outcomes of a deletion: an entry still in use has its count lowered, and an entry
// without users is removed, which shifts the numbers of those behind it.
TEST(DOCDrawingEdits, DeletingAPictureLowersItsEntrysUsersAndRenumbersWhenNoneIsLeft)
{
    // Four floating items share one store entry: one deleted, the entry
    // stays for the other three.
    RefPtr<Document1> shared = EditCorpusModel("FloatingPictures.doc");
    if (!shared)
        GTEST_SKIP() << "corpus is missing";
    ASSERT_EQ(shared->GetDocumentContent()->GetObjectAnchors().size(), 4u);
    shared->GetDocumentContent()->GetObjectAnchors()[0]->GetFloatingItem()->Delete();
    RefPtr<DOCDocument> saved = EditSavedRecords(*shared, "FloatingPictures.doc");
    ASSERT_TRUE(saved && saved->m_pOAContent);
    ASSERT_EQ(saved->m_pOAContent->DrawingGroupData->blipStore->rgfb.size(), 2u);
    // Four users less the deleted one. The count in the entry is compared first, then the shapes
    // that really name entry 2 are counted, so a count that drifts from the shapes is noticed.
    EXPECT_EQ(saved->m_pOAContent->GetFBSE(2)->cRef, 3u);
    uint32_t users = 0;
    for (const EditShape& shape : EditShapesOf(*saved))
        users += shape.pib == 2;
    EXPECT_EQ(users, 3u);
    EXPECT_EQ(EditAnchorLids(*saved).size(), 3u);

    // Two new pictures of their own: the first deleted takes its entry
    // away, and the second's pib and client anchor move down to it.
    RefPtr<Document1> model = EditCorpusModel("pictures_escher.doc");
    // An assertion and not a skip: the corpus was found for the first half, so a missing file is
    // an error here.
    ASSERT_TRUE(model);
    RefPtr<DocumentPosition> place = model->GetOffsetPosition(2);
    ObjectAnchor* first = model->AddFloatingImage(*place, 0.5, 1, *EditPicture(1));
    place = model->GetOffsetPosition(3);
    ASSERT_NE(model->AddFloatingImage(*place, 0.5, 3, *EditPicture(2)), nullptr);
    ASSERT_NE(first, nullptr);
    // The earlier of the two new pictures is deleted so that the later one has to move: its entry
    // goes from 4 to 3. Deleting the later one would leave nothing to renumber.
    first->GetFloatingItem()->Delete();
    saved = EditSavedRecords(*model, "pictures_escher.doc");
    ASSERT_TRUE(saved && saved->m_pOAContent);
    ASSERT_EQ(saved->m_pOAContent->DrawingGroupData->blipStore->rgfb.size(), 3u) << "two of the file's, one new";
    const std::vector<EditShape> shapes = EditShapesOf(*saved);
    const std::vector<uint32_t> lids = EditAnchorLids(*saved);
    ASSERT_EQ(lids.size(), 3u);
    // Shapes come in file order and the second picture was added last, so it is the last shape.
    const EditShape& second = shapes.back();
    EXPECT_EQ(second.pib, 3u);
    ASSERT_GE(second.clientAnchor, 0);
    // Following the index back to the same spid shows that the client anchor was renumbered
    // together with the anchor table and not left at its old value.
    EXPECT_EQ(lids[static_cast<size_t>(second.clientAnchor)], second.spid);
    std::vector<uint8_t> scratch;
    DOCPictureBytes picture;
    ASSERT_TRUE(DOCPictures::PictureOfBlipRecord(saved->m_pOAContent->GetBlipRecord(3, scratch), picture));
    // The seed builds the same bytes once more, so this shows that entry 3 holds the second
    // picture and that the first one's bytes are gone.
    EXPECT_EQ(picture.bytes->Vector(), EditPicture(2)->GetData()->Vector());
}

// Two kinds of refusal: an insertion the model turns down at once, after which the document still
// saves, and a move made on the records that only the save turns down.
TEST(DOCDrawingEdits, EditsTheRecordsCannotHoldAreRefusedWithNothingChanged)
{
    RefPtr<Document1> model = EditCorpusModel("pictures_escher.doc");
    if (!model)
        GTEST_SKIP() << "corpus is missing";
    auto* records = dynamic_cast<DOCDocument*>(model->m_pDOCDocument.get());
    ASSERT_TRUE(records);
    const std::vector<uint32_t> lids = EditAnchorLids(*records);
    // A GIF has no BLIP kind: refused before the text changes.
    Ref<ImageAttributes1> gif = EditPicture(3);
    // Only the type is changed, the bytes still begin with the PNG signature, so the refusal
    // depends on m_type and not on the content.
    gif->m_type = ImageAttributes1::kImageGIF;
    const uint32_t length = records->m_cpFullTextLength;
    RefPtr<DocumentPosition> place = model->GetOffsetPosition(2);
    EXPECT_EQ(model->AddFloatingImage(*place, 0.5, 1, *gif), nullptr);
    // Text length and anchors are both compared, since an insertion given up halfway could leave a
    // drawn-object character without a shape.
    EXPECT_EQ(records->m_cpFullTextLength, length);
    EXPECT_EQ(EditAnchorLids(*records), lids);
    std::string reason;
    // The refused picture must not leave a mark that blocks later saves. This has to run before
    // the move below, which does block them.
    EXPECT_TRUE(DOCReaderWriter::DocumentToDOCData(model.get(), nullptr, nullptr, &reason)) << reason;
    // An anchor moved past the main story's text: the save names why it
    // refuses rather than writing a character the story cannot hold.
    const std::vector<DOCAnchor> anchors = DOCPictures::Anchors(*records);
    ASSERT_FALSE(anchors.empty());
    // Calls the records directly and so goes past the model. The target lies three characters
    // behind the main story's end, where an anchor of that story cannot stand.
    records->MoveContent(anchors[0].cp, records->GetMainDocumentSize() + 3, 1);
    // A move takes out as many characters as it puts in, so the total stays the same even for this
    // target.
    EXPECT_EQ(records->m_cpFullTextLength, length);
    EXPECT_FALSE(DOCReaderWriter::DocumentToDOCData(model.get(), nullptr, nullptr, &reason));
    EXPECT_NE(reason.find("drawing edits"), std::string::npos) << reason;
}

// Here the shape is not deleted itself; it has to go because the character that anchors it lies
// inside a deleted stretch of text.
TEST(DOCDrawingEdits, TextDeletedAroundAnAnchorTakesItsShape)
{
    RefPtr<Document1> model = EditCorpusModel("FloatingPictures.doc");
    if (!model)
        GTEST_SKIP() << "corpus is missing";
    auto* records = dynamic_cast<DOCDocument*>(model->m_pDOCDocument.get());
    ASSERT_TRUE(records && records->m_pOAContent);
    // Both counts are read before the deletion, because the edit works on these same records.
    const uint32_t savedShapes = records->m_pOAContent->DrawingGroupData->drawingGroup->head.cspSaved;
    const size_t shapes = EditShapesOf(*records).size();
    // Three characters around the first anchor.
    const uint32_t at = model->GetDocumentContent()->GetObjectAnchors()[0]->GetGlyphOffset();
    // The range runs from at - 1 up to but not including at + 2: with the anchor at 10 it takes 9,
    // 10 and 11. The anchor must not be the first character, or the start would wrap below zero.
    RefPtr<DocumentPosition> start = model->GetOffsetPosition(at - 1);
    RefPtr<DocumentPosition> end = model->GetOffsetPosition(at + 2);
    ASSERT_TRUE(start && end && model->DeleteContent(*start, *end));
    RefPtr<DOCDocument> saved = EditSavedRecords(*model, "FloatingPictures.doc");
    ASSERT_TRUE(saved && saved->m_pOAContent);
    EXPECT_EQ(EditShapesOf(*saved).size(), shapes - 1);
    // The saved-shape count in the group's head has to fall with the shape list, or the head would
    // announce a shape that is not there.
    EXPECT_EQ(saved->m_pOAContent->DrawingGroupData->drawingGroup->head.cspSaved, savedShapes - 1);
    EXPECT_EQ(saved->m_pOAContent->GetFBSE(2)->cRef, 3u);
    const std::vector<uint32_t> lids = EditAnchorLids(*saved);
    ASSERT_EQ(lids.size(), 3u);
    // With the first anchor gone the remaining ones move down by one, so the client anchors of the
    // picture shapes must have been rewritten to still meet their own ids.
    for (const EditShape& shape : EditShapesOf(*saved)) {
        if (shape.clientAnchor >= 0 && shape.pib) {
            ASSERT_LT(static_cast<size_t>(shape.clientAnchor), lids.size());
            EXPECT_EQ(lids[static_cast<size_t>(shape.clientAnchor)], shape.spid);
        }
    }
}

TEST(DOCDrawingEdits, RecordEdgesChangeOnlyWhatTheyName)
{
    // A block of no bytes reads from an empty stream and writes nothing.
    Ref<GenericUnknown> empty = GenericUnknown::init();
    // Gives the empty stream a valid address to point at; its length of 0 means the byte is not
    // read.
    uint8_t none = 0;
    Ref<MemoryInputStream> input = MemoryInputStream::Create(&none, 0);
    // These stream checks stand before the corpus is loaded, so they run even where the rest of
    // the test is skipped.
    EXPECT_TRUE(empty->Read(*input, 0));
    EXPECT_EQ(empty->GetLength(), 0u);
    Ref<MemoryOutputStream> output = MemoryOutputStream::Create(16);
    EXPECT_TRUE(empty->Write(*output));
    EXPECT_EQ(output->GetPosition(), 0u);

    RefPtr<Document1> model = EditCorpusModel("pictures_escher.doc");
    if (!model)
        GTEST_SKIP() << "corpus is missing";
    auto* records = dynamic_cast<DOCDocument*>(model->m_pDOCDocument.get());
    ASSERT_TRUE(records);
    // z-order on a shape without a property table: a table of that one
    // property.
    Ref<DOCOfficeArtSpContainer> bare = DOCOfficeArtSpContainer::Create();
    // Starting from a container without properties shows that the call makes the table itself.
    // Exactly one property is expected afterwards, so no defaults are written along with it.
    records->SetZOrder(bare.get(), 3000);
    ASSERT_TRUE(bare->GetShapePrimaryOptions());
    ASSERT_EQ(bare->GetShapePrimaryOptions()->fopt.size(), 1u);
    EXPECT_EQ(bare->GetShapePrimaryOptions()->fopt[0].opid.opid, 0x03AA);
    EXPECT_EQ(bare->GetShapePrimaryOptions()->fopt[0].op, 3000u);
    // A picture's width asked of an ordinary character: the data stream and
    // the text stay as they are, and the save says why it cannot keep it.
    const std::vector<uint8_t> stream(records->GetDataStream().begin(), records->GetDataStream().end());
    uint32_t cp = 0;
    // Steps over picture and drawn-object characters and paragraph marks to the first ordinary
    // character. It has no end test and counts on the file having such a character.
    while (records->GetCharacter(cp) == 0x01 || records->GetCharacter(cp) == 0x08 || records->GetCharacter(cp) == 13)
        ++cp;
    const uint32_t length = records->m_cpFullTextLength;
    // The call itself reports nothing. That the edit could not be taken over shows in the reason
    // asked for below.
    records->SetImageWidth(cp, 2880);
    EXPECT_EQ(std::vector<uint8_t>(records->GetDataStream().begin(), records->GetDataStream().end()), stream);
    EXPECT_EQ(records->m_cpFullTextLength, length);
    EXPECT_NE(records->GetUnmirroredEditReason().find("drawing edits"), std::string::npos);
}

// The text is set on a shape inside a group, which has no anchor of its own, so the story can be
// tied to it only through its shape id.
TEST(DOCDrawingEdits, AGroupMembersTextGoesIntoAStoryOfItsOwn)
{
    // WithArtShapes.doc: a group of a rectangle and an ellipse, neither
    // with text.
    RefPtr<Document1> model = EditCorpusModel("WithArtShapes.doc");
    if (!model)
        GTEST_SKIP() << "corpus is missing";
    // Finds the second member of the first group with at least two. It is used on the edited
    // document and on the one read back, so both look at the same place; null means there is no
    // such group.
    auto memberOf = [](Document1& document) -> KelmoGraphicObjectBase* {
        for (const Ref<ObjectAnchor>& anchor : document.GetDocumentContent()->GetObjectAnchors()) {
            auto* group = DynamicCast<KelmoObjectGroup>(anchor->GetFloatingItem()->GetGraphic());
            if (group && group->GetSubObjectCount() > 1)
                return DynamicCast<KelmoGraphicObjectBase>(group->GetObjectAtIndex(1));
        }
        return nullptr;
    };
    KelmoGraphicObjectBase* member = memberOf(*model);
    ASSERT_TRUE(member);
    auto* original = dynamic_cast<DOCDocument*>(model->m_pDOCDocument.get());
    ASSERT_TRUE(original);
    // The file starts without any text-box text, so the new story has to be number 1 and the table
    // has to be made from nothing.
    ASSERT_EQ(original->GetTextboxDocumentSize(), 0u);
    // Passes true because the member has no text yet and one is needed to put the document into.
    member->GetEmbeddedText(true)->SetEmbeddedDocument(EditShapeText({ u"Member text" }).get());
    std::string reason;
    RefPtr<Data> data = DOCReaderWriter::DocumentToDOCData(model.get(), nullptr, nullptr, &reason);
    ASSERT_TRUE(data) << reason;
    RefPtr<DOCDocument> records = DocHelper::ReadDOCDocumentFromDOCData(*data, nullptr, nullptr, nullptr);
    ASSERT_TRUE(records);
    const EditStories stories = EditStoriesOf(*records);
    ASSERT_EQ(stories.owners.size(), 1u);
    // Uses at() so that an owner in the table that no shape answers to fails the test, where a
    // default value might hide it.
    EXPECT_EQ(stories.numbers.at(stories.owners[0]), 1u);
    RefPtr<Document1> again = DOCReaderWriter::DocumentFromDOCDocument(records.releaseNonNull());
    ASSERT_TRUE(again);
    KelmoGraphicObjectBase* read = memberOf(*again);
    ASSERT_TRUE(read && read->GetEmbeddedText(false));
    auto* document = DynamicCast<EmbeddedDocument>(read->GetEmbeddedText(false)->GetEmbeddedDocument());
    ASSERT_TRUE(document);
    // "Member text" is 11 characters long; the comparison stops there and leaves the paragraph
    // mark behind it out.
    EXPECT_EQ(document->GetDocumentContent()->GetText()->View().substr(0, 11), u"Member text");
}

// Works on the records alone, without model or save, and moves one anchor character through four
// places in turn. After each move the tables are compared with the state before the first.
TEST(DOCDrawingEdits, AnAnchorMovedKeepsTheSectionsAndRunsInStep)
{
    // FloatingPictures.doc has two sections; its first anchor lies in the
    // first.
    RefPtr<DOCDocument> records = EditCorpusRecords("FloatingPictures.doc");
    if (!records)
        GTEST_SKIP() << "corpus is missing";
    const std::set<std::string> faults = EditInconsistentStructures(*records);
    // Copied by value, because MoveContent changes the live table while the expected values are
    // counted from the original one.
    const std::vector<uint32_t> sections = records->m_pSectionTable->m_pCPs;
    // Two sections have three positions: the start, the border between them and the end. The tests
    // below rely on the middle one being the border.
    ASSERT_EQ(sections.size(), 3u);
    const std::vector<DOCAnchor> anchors = DOCPictures::Anchors(*records);
    ASSERT_FALSE(anchors.empty());
    const uint32_t from = anchors[0].cp;
    // Makes sure that the first case's target still lies in the first section, where the border is
    // expected not to move.
    ASSERT_LT(from + 6, sections[1]);
    struct Case {
        const char* what;
        uint32_t to;
        // How far the first section's end moves.
        int32_t boundary;
    } cases[] = {
        { "forward in its section", from + 6, 0 },
        { "back to where it was", from, 0 },
        { "into the next section", sections[1] + 2, -1 },
        { "back into the first", from, 0 },
    };
    uint32_t at = from;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        records->MoveContent(at, c.to, 1);
        // Targets are given as positions before the move. Going forward, the character leaves a
        // gap behind it and lands one lower: from 10 to 16 it ends at 15. Going back it lands on
        // the target itself. The next case starts from this value.
        at = c.to > at ? c.to - 1 : c.to;
        EXPECT_EQ(records->GetCharacter(at), 0x08);
        EXPECT_EQ(records->m_pSectionTable->m_pCPs[0], sections[0]);
        // The first section loses a character when the anchor crosses the border, so 50 becomes
        // 49. Adding -1 to the unsigned position wraps around to that same result.
        EXPECT_EQ(records->m_pSectionTable->m_pCPs[1], static_cast<uint32_t>(sections[1] + c.boundary));
        EXPECT_EQ(records->m_pSectionTable->m_pCPs[2], sections[2]);
        // The runs and position tables stay in step with the text.
        EXPECT_EQ(EditInconsistentStructures(*records), faults) << records->CheckConsistency_();
        // An empty reason means the records could follow the move completely, so a save would not
        // be refused because of it.
        EXPECT_TRUE(records->GetUnmirroredEditReason().empty()) << records->GetUnmirroredEditReason();
    }
}

// Gives one paragraph of a new shape text its own formatting and leaves the other plain, so
// formatting that spreads to its neighbour is noticed as well as formatting that is lost.
TEST(DOCDrawingEdits, ANewStoryTakesItsParagraphsAlignmentAndItsRunsLook)
{
    RefPtr<Document1> model = EditCorpusModel("pictures_escher.doc");
    if (!model)
        GTEST_SKIP() << "corpus is missing";
    RefPtr<DocumentPosition> place = model->GetOffsetPosition(2);
    ObjectAnchor* anchor = model->AddFloatingShape(8, *place, 1, 1, 2, 1);
    ASSERT_TRUE(anchor);
    // The second paragraph centred, its run bold; the first plain.
    Ref<EmbeddedDocument> text = EditShapeText({ u"Plain words", u"Centred" });
    auto* section = static_cast<Section1*>(text->GetDocumentContent()->GetChildSlot(0));
    auto* second = DynamicCast<Paragraph1>(section->GetObject(1));
    ASSERT_TRUE(second);
    // The styles are set on the embedded document before it goes to the shape, so they take the
    // same way into the records as the text does.
    second->GetOrCreateParagraphStyle()->SetAlignment_(1);
    DynamicCast<TextRunBase>(second->GetObject(0))->GetOrCreateCharacterStyle()->SetBold_(true);
    anchor->GetFloatingItem()->SetShapeText(text.get());
    std::string reason;
    RefPtr<Data> data = DOCReaderWriter::DocumentToDOCData(model.get(), nullptr, nullptr, &reason);
    ASSERT_TRUE(data) << reason;
    RefPtr<Document1> again = DOCReaderWriter::DocumentFromDOCDocument(
        DocHelper::ReadDOCDocumentFromDOCData(*data, nullptr, nullptr, nullptr).releaseNonNull());
    ASSERT_TRUE(again);
    FloatingItem* read = nullptr;
    for (const Ref<ObjectAnchor>& held : again->GetDocumentContent()->GetObjectAnchors()) {
        // The item is found by its text, since the file has other drawings and the place of the
        // new one among the anchors is not assumed.
        if (EditShapeLines(*held->GetFloatingItem()) == std::vector<std::u16string> { u"Plain words", u"Centred" })
            read = held->GetFloatingItem();
    }
    ASSERT_TRUE(read);
    auto* shape = DynamicCast<KelmoGraphicObjectBase>(read->GetGraphic());
    auto* document = DynamicCast<EmbeddedDocument>(shape->GetEmbeddedText(false)->GetEmbeddedDocument());
    auto* story = DynamicCast<Section1>(document->GetDocumentContent()->GetObject(0));
    ASSERT_TRUE(story && story->GetObjectCount() == 2);
    // Gives 0 for a paragraph without a style as well as for a stored 0, because both mean that no
    // other alignment was set and the file may hold either.
    auto alignment = [](BaseChildObject1* object) {
        auto* paragraph = DynamicCast<Paragraph1>(object);
        int32_t value = 0;
        return paragraph && paragraph->GetParagraphStyle() && paragraph->GetParagraphStyle()->GetAlignment(&value)
            ? value
            : 0;
    };
    // Looks at the first run only, which is enough here as the paragraphs were made with one run
    // each. No run or no character style counts as not bold.
    auto bold = [](BaseChildObject1* object) {
        auto* paragraph = DynamicCast<Paragraph1>(object);
        auto* run
            = paragraph && paragraph->GetObjectCount() ? DynamicCast<TextRunBase>(paragraph->GetObject(0)) : nullptr;
        return run && run->GetCharacterStyle() && run->GetCharacterStyle()->GetBold();
    };
    // Each paragraph's alignment covers its own mark only.
    EXPECT_EQ(alignment(story->GetObject(0)), 0);
    EXPECT_EQ(alignment(story->GetObject(1)), 1);
    EXPECT_FALSE(bold(story->GetObject(0)));
    EXPECT_TRUE(bold(story->GetObject(1)));
}
