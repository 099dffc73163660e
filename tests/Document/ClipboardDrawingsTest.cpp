// Copy and paste on documents read from DOCX packages: runs whose look
// comes from a named style keep it in a plain paragraph, inline pictures
// and floating items arrive with their size, placement and bytes (undone
// as one step, written into the package), and floating placement edits
// and anchor moves reach the package and read back.

#include "Engine/Base/Drawing/ImageAttributes1.h"
#include "Engine/Base/Helpers/ErrorOb.h"
#include "Engine/DOCXReaderWriter/DOCXReaderWriter.h"
#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/Editing/DocData.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/Document/EmbeddedDocument.h"
#include "Engine/Document/Drawings/DocumentGraphicWrapper.h"
#include "Engine/Document/Drawings/FloatingItem.h"
#include "Engine/Document/Drawings/InlineItem.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Engine/OfficeDocument/Styles/KelmoCropInfo.h"
#include "Engine/OfficeDocument/Drawing/KelmoDocumentObject.h"
#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"
#include "Engine/OfficeDocument/Styles/KelmoLineStyle.h"
#include "Engine/OfficeDocument/Presets/PresetShapeDefinitionsHelper.h"
#include "Engine/OfficeDocument/Shapes/KelmoComplexShape.h"
#include "Engine/OfficeDocument/Shapes/DorvelRectangle.h"
#include "Engine/OfficeDocument/Shapes/DorvelTriangle.h"
#include "Engine/OfficeDocument/Shapes/KelmoImage.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/OfficeDocument/Shapes/KelmoShapeTypeNames.h"
#include "Engine/OfficeDocument/Undo/OfficeUndoManager.h"

#include "DOCXReaderWriter/BodyPackageSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

using namespace kelmo;

namespace clipboard_drawings_test {

// The error object is dropped here, so callers learn of a failure from a null result alone and
// assert on it before use.
RefPtr<Document1> ReadPackage(const Data& bytes)
{
    Ref<ErrorOb> error = ErrorOb::Create();
    return DOCXReaderWriter::DocumentFromDOCXData(&bytes, error.get(), nullptr);
}

RefPtr<Data> SavePackage(Document1& document)
{
    Ref<ErrorOb> error = ErrorOb::Create();
    return DOCXReaderWriter::DocumentToDOCXData(&document, error.get(), nullptr);
}

// Offsets count through the whole document, and a paragraph's mark takes one: in "abcd" followed
// by "efgh", the mark is 4 and e is 5. The result is dereferenced unchecked, so the offset must
// exist in the document.
Ref<DocumentPosition> At(DocumentBase& document, uint32_t offset)
{
    return *document.GetOffsetPosition(offset);
}

// The body paragraphs in order (tables skipped).
std::vector<Paragraph1*> BodyParagraphs(DocumentBase& document)
{
    // Walks the sections and keeps their direct paragraph children. The pointers belong to the
    // tree and an edit may replace nodes, so the tests call this again after a paste rather than
    // keep an old list.
    std::vector<Paragraph1*> out;
    DocumentContent& content = *document.GetDocumentContent();
    for (uint32_t s = 0; s < content.GetChildSlotCount(); ++s) {
        BaseChildObject1* section = content.GetChildSlot(s);
        for (uint32_t i = 0; section && i < section->GetChildSlotCount(); ++i) {
            BaseChildObject1* child = section->GetChildSlot(i);
            if (child && child->IsParagraph())
                out.push_back(static_cast<Paragraph1*>(child));
        }
    }
    return out;
}

// ---- Resolved run look ----

struct Look {
    // Holds resolved values, not where they come from: a run bold by its paragraph style and one
    // bold by its own properties compare equal, which is what a paste into another paragraph must
    // achieve.
    bool bold = false, italic = false;
    double size = 0;
    uint32_t color = 0;
    std::string font;
    bool themeHeading = false, themeBody = false;
    int32_t underline = 0;
    // Compares every field, so a field added to the struct takes part in the checks on its own;
    // the stream operator below has to be extended by hand.
    bool operator==(const Look&) const = default;
};

// GoogleTest prints a Look through this when a comparison fails. The colour is written in hex and
// the stream is set back to decimal for the values after it.
std::ostream& operator<<(std::ostream& out, const Look& l)
{
    return out << "b=" << l.bold << " i=" << l.italic << " sz=" << l.size << " color=" << std::hex << l.color
               << std::dec << " font=" << l.font << " major=" << l.themeHeading << " minor=" << l.themeBody
               << " u=" << l.underline;
}

// The look of a run where it stands, through its own style or, without
// one, an empty style owned by the run.
Look ResolvedLook(TextRun& run)
{
    // Holds the temporary style until the function returns; style itself is a plain pointer and
    // would dangle without it.
    RefPtr<CharacterStyle> probe;
    CharacterStyle* style = run.GetCharacterStyle();
    if (!style) {
        probe = CharacterStyle::Create(&run);
        style = probe.get();
    }
    Look look;
    style->GetBold(&look.bold);
    style->GetItalic(&look.italic);
    look.size = style->GetFontSize();
    style->GetTextColorInternal(&look.color);
    style->GetUnderlineStyle(&look.underline);
    String* name = nullptr;
    if (style->GetFontName(&name, false) && name)
        look.font = name->UTF8();
    bool flag = false;
    // Needs both the getter's return value and the flag it writes. The flag is cleared before the
    // second call, so a getter that leaves it alone cannot pass on the first one's answer.
    look.themeHeading = style->GetUseThemeHeadingFont(&flag) && flag;
    flag = false;
    // The heading font wins, so the two theme flags are never both true in a Look.
    look.themeBody = !look.themeHeading && style->GetUseThemeBodyFont(&flag) && flag;
    return look;
}

// Runs without glyphs are passed over, so the result is the first direct child run that holds
// text. Null for a paragraph with no such run.
TextRun* FirstRun(Paragraph1& paragraph)
{
    for (uint32_t i = 0; i < paragraph.GetChildSlotCount(); ++i) {
        BaseChildObject1* child = paragraph.GetChildSlot(i);
        if (child && child->IsKind(NodeKind::TextRun) && child->GetGlyphLength() > 0)
            return static_cast<TextRun*>(child);
    }
    return nullptr;
}

// The paragraph's text runs, joined.
std::string RunText(Paragraph1& paragraph)
{
    // Takes direct text runs and skips anchors and inline drawings, so "ab", anchor, "cd" gives
    // "abcd". The anchor tests rely on this to see that a split run lost no letters.
    std::string out;
    for (uint32_t i = 0; i < paragraph.GetChildSlotCount(); ++i) {
        BaseChildObject1* child = paragraph.GetChildSlot(i);
        if (child && child->IsKind(NodeKind::TextRun))
            out += static_cast<TextRun*>(child)->GetText_()->UTF8();
    }
    return out;
}

std::string SharedDir()
{
    // An environment variable set to an empty string counts as unset and falls back to the path
    // compiled in.
    const char* shared = std::getenv("KELMO_SHARED_DIR");
    return shared && *shared ? shared : KELMO_SHARED_DIR;
}

// Null means the file could not be opened, which the caller takes as a corpus that is not
// installed, not as a failure.
RefPtr<Data> CorpusFile(const std::string& path)
{
    std::ifstream in(SharedDir() + "/corpus/" + path, std::ios::binary);
    if (!in)
        return nullptr;
    // The first iterator is in extra parentheses so the line declares a vector and not a function.
    // Stream buffer iterators copy bytes as they are, whitespace included.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Data::Create(std::move(bytes));
}

// ---- Pictures ----

// A small PNG's first bytes: kind and size are all the writers look at.
Ref<ImageAttributes1> TestPicture(int16_t width, int16_t height, uint8_t tag)
{
    // Sizes are divided by 1440 on insertion: 1440 by 720 becomes an inline picture 1 wide and 0.5
    // high. tag is the last byte of the data, so a test can tell which picture arrived by looking
    // at that byte.
    Ref<ImageAttributes1> picture = ImageAttributes1::Create();
    picture->m_type = ImageAttributes1::kImagePNG;
    picture->m_uiOriginalWidth = width;
    picture->m_uiOriginalHeight = height;
    std::vector<uint8_t> bytes = { 0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 0x0D, 'I', 'H', 'D', 'R', 0, 0,
        0, 2, 0, 0, 0, 1, 8, 2, 0, 0, 0, tag };
    picture->SetData(Data::Create(std::move(bytes)).get());
    return picture;
}

// Both lists are in text order, which the tests use to tell originals from pasted items by index.
// The pointers belong to the document and may go stale once an edit or undo removes the item.
struct Drawings {
    std::vector<InlineItem*> inlines;
    std::vector<FloatingItem*> floating;
};

Drawings DrawingsOf(DocumentBase& document)
{
    Drawings out;
    for (Paragraph1* paragraph : BodyParagraphs(document)) {
        for (uint32_t i = 0; i < paragraph->GetChildSlotCount(); ++i) {
            BaseChildObject1* child = paragraph->GetChildSlot(i);
            // An inline item is itself a child of the paragraph, while a floating item hangs off
            // an anchor that stands in the text in its place.
            if (child && child->IsKind(NodeKind::InlineItem))
                out.inlines.push_back(static_cast<InlineItem*>(child));
            else if (child && child->IsKind(NodeKind::ObjectAnchor))
                out.floating.push_back(static_cast<ObjectAnchor*>(child)->GetFloatingItem());
        }
    }
    return out;
}

// Anything that is no picture, or a picture without data, gives an empty vector. Two such results
// compare equal, so a check of the last byte beside the comparison is what proves that bytes are
// there.
std::vector<uint8_t> PictureBytes(KelmoObjectBase* graphic)
{
    auto* picture = DynamicCast<KelmoImage>(graphic);
    ImageAttributes1* image = picture ? picture->GetImageAttributes() : nullptr;
    Data* data = image ? image->GetData() : nullptr;
    return data ? std::vector<uint8_t>(data->Bytes(), data->Bytes() + data->Length()) : std::vector<uint8_t>();
}

} // namespace clipboard_drawings_test

using namespace clipboard_drawings_test;

// Text copied from a paragraph whose look comes from its named style (a
// heading) keeps that look pasted into a plain paragraph, in the model and
// in the package read back.
TEST(ClipboardLook, RunsFromANamedStyleKeepTheirLookInAPlainParagraph)
{
    // The paragraph at source gives three letters of its first run, and the paragraph at target
    // receives them. Indexes count body paragraphs without tables.
    struct Case {
        const char* file;
        uint32_t source, target; // paragraph indexes
    } cases[] = {
        { "poi/document/heading123.docx", 0, 1 },
        { "generated/gen-docx-pydocx-sections.docx", 0, 1 },
    };
    // Counts files that were found and tested. If none was, the test reports itself skipped
    // instead of passing without having checked anything.
    size_t checked = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        RefPtr<Data> bytes = CorpusFile(c.file);
        if (!bytes)
            continue;
        RefPtr<Document1> document = ReadPackage(*bytes);
        ASSERT_TRUE(document);
        std::vector<Paragraph1*> paragraphs = BodyParagraphs(*document);
        ASSERT_GT(paragraphs.size(), c.target);
        TextRun* source = FirstRun(*paragraphs[c.source]);
        ASSERT_TRUE(source);
        // Together with the inequality below this sets the precondition: the source paragraph has
        // a style to take the look from, and the target's run looks different, so a paste that
        // took on the target's look would fail.
        ASSERT_TRUE(paragraphs[c.source]->GetParagraphStyle());
        Look wanted = ResolvedLook(*source);
        // The run's look must differ from the target's, or nothing is shown.
        TextRun* plain = FirstRun(*paragraphs[c.target]);
        ASSERT_TRUE(plain);
        ASSERT_NE(ResolvedLook(*plain), wanted);

        // Three glyphs from the start of the run. The position after the last copied glyph ends
        // the range.
        uint32_t from = source->GetGlyphOffset();
        Ref<DocumentPosition> a = At(*document, from);
        Ref<DocumentPosition> b = At(*document, from + 3);
        RefPtr<DocData> data = document->CopyData(*a, *b);
        ASSERT_TRUE(data);
        uint32_t to = paragraphs[c.target]->GetGlyphOffset();
        Ref<DocumentPosition> at = At(*document, to);
        EXPECT_EQ(document->PasteData(*at, *data), 3u);
        // The paragraphs are collected anew after the paste. The pasted text went in at the
        // paragraph's start, so its run is now the first one, and it must hold exactly the three
        // letters: merged with the plain run after it, it would hold more.
        TextRun* pasted = FirstRun(*BodyParagraphs(*document)[c.target]);
        ASSERT_TRUE(pasted);
        ASSERT_EQ(pasted->GetText_()->UTF8(), source->GetText_()->UTF8().substr(0, 3));
        EXPECT_EQ(ResolvedLook(*pasted), wanted);

        RefPtr<Data> saved = SavePackage(*document);
        ASSERT_TRUE(saved);
        RefPtr<Document1> reread = ReadPackage(*saved);
        ASSERT_TRUE(reread);
        TextRun* back = FirstRun(*BodyParagraphs(*reread)[c.target]);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->GetText_()->UTF8(), pasted->GetText_()->UTF8());
        EXPECT_EQ(ResolvedLook(*back), wanted);
        ++checked;
    }
    if (checked == 0)
        GTEST_SKIP() << "corpus is missing";
}

// A range holding an inline picture, a floating picture (cropped, placed by
// percentage, wrapped top and bottom) and a floating shape, pasted into the
// same document and into another: each item arrives with its size,
// placement, look and bytes; undo takes the paste away whole; the package
// holds every drawing and reads back with them.
TEST(ClipboardDrawings, PicturesAndFloatingItemsPasteIntoThisAndAnotherDocument)
{
    // Two paragraphs of four letters: offsets 0 to 3 and mark 4, then 5 to 8 and mark 9. Each
    // drawing added to the source below takes one offset more.
    const std::string body = "<w:p><w:r><w:t>abcd</w:t></w:r></w:p><w:p><w:r><w:t>efgh</w:t></w:r></w:p>";
    RefPtr<Document1> source = ReadPackage(*bodypackage::BodyPackage(body));
    ASSERT_TRUE(source);
    Ref<ImageAttributes1> inlinePicture = TestPicture(1440, 720, 1);
    Ref<ImageAttributes1> floatingPicture = TestPicture(2160, 1440, 2);
    // The insertion order decides the offsets. The inline picture at 1 moves b to 2, the first
    // anchor goes in at 3 and the second at 4, so c ends up at 5 and d at 6.
    ASSERT_TRUE(source->InsertImage(*At(*source, 1), *inlinePicture));
    ObjectAnchor* anchor = source->AddFloatingImage(*At(*source, 3), 0.25, 0.5, *floatingPicture);
    ASSERT_TRUE(anchor);
    FloatingItem& picture = *anchor->GetFloatingItem();
    // Replaces the absolute left of 0.25 by a percentage while the top stays at 0.5, so the paste
    // has to carry a placement that mixes both kinds.
    picture.SetPercentageLeft(0.3, 2);
    picture.SetWrapType(FloatingItem::kWrapTopAndBottom);
    auto* image = DynamicCast<KelmoImage>(picture.GetGraphic());
    ASSERT_TRUE(image);
    // The arguments are left, top, right and bottom, the order in which GetCropInfo hands them
    // back further down. The crop position set next is reached through a separate object and is
    // checked on its own.
    image->GetFillStyle()->SetCropInfo_(0.125, 0, 0.25, 0);
    image->GetCropInfo()->SetCropPositionLeft_(0.2);
    ObjectAnchor* shapeAnchor = source->AddFloatingShape(21, *At(*source, 4), 1, 2, 1.5, 0.75);
    ASSERT_TRUE(shapeAnchor);
    shapeAnchor->GetFloatingItem()->SetRotation(0.5);
    // "a", picture, "b", anchor, "c", anchor, "d": the copy holds all three.
    ASSERT_EQ(source->GetDocumentContent()->GetObjectAnchors().size(), 2u);
    // Offsets 1 up to 6 span the inline picture, b, the two anchors and c: five glyphs, the number
    // each paste must report. The copy is taken once and pasted into both targets, so a paste must
    // leave it usable.
    RefPtr<DocData> data = source->CopyData(*At(*source, 1), *At(*source, 6));
    ASSERT_TRUE(data);

    RefPtr<Document1> other = ReadPackage(*bodypackage::BodyPackage(body));
    ASSERT_TRUE(other);
    // at is the paste offset, and the two counts are what the target holds beforehand. The source
    // already has one inline picture and two floating items; 10 lies between f and g there, after
    // the three drawings pushed its second paragraph to start at 8. In the other document 6 lies
    // between e and f.
    struct Case {
        const char* what;
        Document1* target;
        uint32_t at;
        size_t inlinesBefore, floatingBefore;
    } cases[] = {
        { "the same document", source.get(), 10, 1, 2 },
        { "another document", other.get(), 6, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Document1& target = *c.target;
        uint32_t undoBefore = target.GetUndoManager()->GetUndoListLength();
        // The copy's detached anchors are in no document's list.
        EXPECT_EQ(target.GetDocumentContent()->GetObjectAnchors().size(), c.floatingBefore);
        Ref<DocumentPosition> at = At(target, c.at);
        EXPECT_EQ(target.PasteData(*at, *data), 5u);
        // PasteData moves the position it is given to the end of what it inserted.
        EXPECT_EQ(at->GetGlyphOffset(), c.at + 5);
        // One step: the last is the paste, and one undo takes it all.
        ASSERT_GT(target.GetUndoManager()->GetUndoListLength(), undoBefore);
        // The last entry of the grown list must be the paste. That it covers all the changes shows
        // further down, where a single undo has to bring the counts back.
        UndoAction* last = target.GetUndoManager()->GetUndoActionAt(target.GetUndoManager()->GetUndoListLength() - 1);
        ASSERT_TRUE(last && last->GetDescription());
        EXPECT_EQ(last->GetDescription()->UTF8(), "Paste");

        Drawings now = DrawingsOf(target);
        ASSERT_EQ(now.inlines.size(), c.inlinesBefore + 1);
        ASSERT_EQ(now.floating.size(), c.floatingBefore + 2);
        // The paste point lies behind the source's own drawings, so the new ones come last in text
        // order. Hence back here, and index floatingBefore for the first new floating item.
        InlineItem& newInline = *now.inlines.back();
        EXPECT_DOUBLE_EQ(newInline.GetWidth(), 1);
        EXPECT_DOUBLE_EQ(newInline.GetHeight(), 0.5);
        EXPECT_EQ(
            PictureBytes(newInline.GetGraphic()), PictureBytes(DrawingsOf(*source).inlines.front()->GetGraphic()));
        // The last byte is the tag given to TestPicture: 1 for the inline picture, 2 for the
        // floating one.
        EXPECT_EQ(PictureBytes(newInline.GetGraphic()).back(), 1);
        // The floating picture and the shape: the two after the source's.
        FloatingItem& newPicture = *now.floating[c.floatingBefore];
        FloatingItem& newShape = *now.floating[c.floatingBefore + 1];
        EXPECT_EQ(newPicture.GetHorizontalAlignment(), FloatingItem::kAlignPercentage);
        EXPECT_DOUBLE_EQ(newPicture.GetPercentageLeft(), 0.3);
        EXPECT_EQ(newPicture.GetHorizontalRelativeTo(), 2);
        EXPECT_DOUBLE_EQ(newPicture.GetAbsoluteTop(), 0.5);
        // From the picture's size: 2160 / 1440 is 1.5 and 1440 / 1440 is 1.
        EXPECT_DOUBLE_EQ(newPicture.GetWidth(), 1.5);
        EXPECT_DOUBLE_EQ(newPicture.GetHeight(), 1);
        EXPECT_EQ(newPicture.GetWrapType(), FloatingItem::kWrapTopAndBottom);
        EXPECT_EQ(PictureBytes(newPicture.GetGraphic()).back(), 2);
        auto* newImage = DynamicCast<KelmoImage>(newPicture.GetGraphic());
        ASSERT_TRUE(newImage);
        ASSERT_TRUE(newImage->GetFillStyle());
        double cropLeft = 0, cropTop = 0, cropRight = 0, cropBottom = 0;
        newImage->GetFillStyle()->GetCropInfo(&cropLeft, &cropTop, &cropRight, &cropBottom);
        EXPECT_DOUBLE_EQ(cropLeft, 0.125);
        EXPECT_DOUBLE_EQ(cropRight, 0.25);
        ASSERT_TRUE(newImage->HasCropInfo_());
        EXPECT_DOUBLE_EQ(newImage->GetCropInfo()->GetCropPositionLeft(), 0.2);
        EXPECT_DOUBLE_EQ(newShape.GetAbsoluteLeft(), 1);
        EXPECT_DOUBLE_EQ(newShape.GetAbsoluteTop(), 2);
        EXPECT_DOUBLE_EQ(newShape.GetWidth(), 1.5);
        EXPECT_DOUBLE_EQ(newShape.GetHeight(), 0.75);
        ASSERT_TRUE(newShape.GetGraphic());
        EXPECT_DOUBLE_EQ(newShape.GetGraphic()->GetRotation(), 0.5);

        // The package holds every drawing and reads back with them.
        RefPtr<Data> saved = SavePackage(target);
        ASSERT_TRUE(saved);
        std::string xml = bodypackage::MainPart(*saved);
        EXPECT_EQ(bodypackage::Count(xml, "<wp:inline"), c.inlinesBefore + 1) << xml;
        // The floating picture is DrawingML, the shape VML.
        EXPECT_EQ(bodypackage::Count(xml, "<wp:anchor"), c.floatingBefore / 2 + 1) << xml;
        // Half of the floating items present before were pictures and half shapes. For the source
        // that gives 2 / 2 + 1, two of a kind, and for the other document one. The trailing space
        // in the pattern keeps v:shapetype elements from being counted.
        EXPECT_EQ(bodypackage::Count(xml, "<v:shape "), c.floatingBefore / 2 + 1) << xml;
        RefPtr<Document1> reread = ReadPackage(*saved);
        ASSERT_TRUE(reread);
        Drawings back = DrawingsOf(*reread);
        ASSERT_EQ(back.inlines.size(), c.inlinesBefore + 1);
        ASSERT_EQ(back.floating.size(), c.floatingBefore + 2);
        EXPECT_EQ(PictureBytes(back.inlines.back()->GetGraphic()), PictureBytes(newInline.GetGraphic()));
        EXPECT_DOUBLE_EQ(back.floating[c.floatingBefore]->GetPercentageLeft(), 0.3);
        EXPECT_EQ(back.floating[c.floatingBefore]->GetWrapType(), FloatingItem::kWrapTopAndBottom);
        // Compared with a tolerance, since the width went through the file's text form.
        EXPECT_NEAR(back.floating[c.floatingBefore + 1]->GetWidth(), 1.5, 1e-6);

        // Undo takes the whole paste away, in the package too.
        ASSERT_TRUE(target.GetUndoManager()->Undo(nullptr));
        // newInline, newPicture and newShape refer to items the undo has just taken out of the
        // document, so the drawings are collected again and those references are not used from
        // here on.
        Drawings undone = DrawingsOf(target);
        EXPECT_EQ(undone.inlines.size(), c.inlinesBefore);
        EXPECT_EQ(undone.floating.size(), c.floatingBefore);
        RefPtr<Data> afterUndo = SavePackage(target);
        ASSERT_TRUE(afterUndo);
        // Checked in the saved part as well, because undo has to take back both the tree and the
        // XML saved for it.
        std::string undoneXml = bodypackage::MainPart(*afterUndo);
        EXPECT_EQ(bodypackage::Count(undoneXml, "<wp:inline"), c.inlinesBefore);
        EXPECT_EQ(bodypackage::Count(undoneXml, "<wp:anchor"), c.floatingBefore / 2);
        EXPECT_EQ(bodypackage::Count(undoneXml, "<v:shape "), c.floatingBefore / 2);
    }
}

// A floating group is not pasted; the text around it is.
TEST(ClipboardDrawings, AFloatingGroupIsLeftOut)
{
    RefPtr<Document1> document = ReadPackage(*bodypackage::BodyPackage("<w:p><w:r><w:t>abcd</w:t></w:r></w:p>"));
    ASSERT_TRUE(document);
    // The anchor takes offset 2, which puts c at 3 and d at 4. The range 1 to 4 is therefore b,
    // the anchor and c.
    ObjectAnchor* anchor = document->AddFloatingShape(21, *At(*document, 2), 1, 1, 1, 1);
    ASSERT_TRUE(anchor);
    RefPtr<DocData> data = document->CopyData(*At(*document, 1), *At(*document, 4));
    ASSERT_TRUE(data);
    ASSERT_EQ(data->GetData().size(), 1u);
    // The copy's anchor now holds a group instead of its shape.
    BaseChildObject1* copied = data->GetData()[0].get();
    // Looks for the anchor in the copied paragraph, not in the document, so the swap below leaves
    // the document's own shape as it was.
    FloatingItem* item = nullptr;
    for (uint32_t i = 0; i < copied->GetChildSlotCount(); ++i) {
        if (copied->GetChildSlot(i)->IsKind(NodeKind::ObjectAnchor))
            item = static_cast<ObjectAnchor*>(copied->GetChildSlot(i))->GetFloatingItem();
    }
    ASSERT_TRUE(item);
    Ref<KelmoObjectGroup> group = KelmoObjectGroup::Create(item, false);
    item->SetGraphic_(group.get());
    // Offset 5 is the paragraph's end with the anchor counted in.
    Ref<DocumentPosition> at = At(*document, 5);
    document->PasteData(*at, *data);
    // One anchor is left, the original. The letters on both sides of the refused group still
    // arrive, bc after abcd.
    EXPECT_EQ(document->GetDocumentContent()->GetObjectAnchors().size(), 1u);
    EXPECT_EQ(RunText(*BodyParagraphs(*document)[0]), "abcdbc");
}

TEST(ClipboardDrawings, ARightTrianglePastesAsARightTriangle)
{
    // The right triangle shares its kind number with the isosceles one: the
    // paste makes the preset the copy was.
    RefPtr<Document1> document = ReadPackage(*bodypackage::BodyPackage("<w:p><w:r><w:t>abcd</w:t></w:r></w:p>"));
    ASSERT_TRUE(document);
    const int kind = KelmoShapeTypeNames::ShapeTypeFromPrst(KSTR("rtTriangle"));
    // One floating right triangle, then two inline shapes put in at the same offset 1. The second
    // insertion lands before the first, so the text from 1 reads: plain triangle, right triangle,
    // b, anchor. That is the copied range 1 to 5, and 7 is the paragraph's end.
    ASSERT_TRUE(document->AddFloatingShape(kind, *At(*document, 2), 1, 1, 2, 1, KSTR("rtTriangle")));
    ASSERT_TRUE(document->InsertShape(*At(*document, 1), kind, 1, 0.5, KSTR("rtTriangle")));
    ASSERT_TRUE(document->InsertShape(*At(*document, 1), kind, 1, 0.5));
    RefPtr<DocData> data = document->CopyData(*At(*document, 1), *At(*document, 5));
    ASSERT_TRUE(data);
    Ref<DocumentPosition> at = At(*document, 7);
    ASSERT_GT(document->PasteData(*at, *data), 0u);
    Drawings now = DrawingsOf(*document);
    ASSERT_EQ(now.inlines.size(), 4u);
    ASSERT_EQ(now.floating.size(), 2u);
    // No value means the graphic is no triangle at all. Comparing that with false fails, so a
    // wrong shape cannot pass for an isosceles one.
    auto right = [](KelmoObjectBase* graphic) {
        auto* triangle = DynamicCast<DorvelTriangle>(graphic);
        return triangle ? std::optional<bool>(triangle->GetIsRightTriangle()) : std::nullopt;
    };
    // In text order: the plain triangle, then the right one, before and
    // after the paste.
    EXPECT_EQ(right(now.inlines[0]->GetGraphic()), false);
    EXPECT_EQ(right(now.inlines[1]->GetGraphic()), true);
    EXPECT_EQ(right(now.inlines[2]->GetGraphic()), false);
    EXPECT_EQ(right(now.inlines[3]->GetGraphic()), true);
    // Index 0 is the original, index 1 the pasted one.
    EXPECT_EQ(right(now.floating[1]->GetGraphic()), true);
}

// The single placement setters are one step each that gives the whole
// placement back, in the model and in the package; no change records none.
TEST(FloatingPlacementSteps, EachSetterIsOneStepMirroredAndUndone)
{
    // edit is a plain function pointer, which the lambdas convert to because they capture nothing.
    // The numbers are the expected alignment codes: 6 is what an untouched axis keeps, 7 what a
    // percentage sets. widthType is 1 for the percentage width and 0 in the other cases.
    struct Case {
        const char* what;
        void (*edit)(FloatingItem&);
        // The package holds a fraction multiplied by 100000, so 0.25 stands there as 25000 and 0.4
        // as 40000.
        const char* xml; // what the package holds after the edit
        int32_t horizontal, vertical;
        int32_t widthType;
    } cases[] = {
        { "percentage left", [](FloatingItem& i) { i.SetPercentageLeft(0.25, 2); }, "<wp14:pctPosHOffset>25000", 7, 6,
            0 },
        { "percentage top", [](FloatingItem& i) { i.SetPercentageTop(0.5, 2); }, "<wp14:pctPosVOffset>50000", 6, 7, 0 },
        { "percentage width", [](FloatingItem& i) { i.SetPercentageWidth(0.4, 2); }, "<wp14:pctWidth>40000", 6, 6, 1 },
        { "aligned right", [](FloatingItem& i) { i.SetHorizontalAlignment(2, 1); }, "<wp:align>right", 2, 6, 0 },
        { "aligned bottom", [](FloatingItem& i) { i.SetVerticalAlignment(2, 1); }, "<wp:align>bottom", 6, 2, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RefPtr<Document1> document = ReadPackage(*bodypackage::BodyPackage("<w:p><w:r><w:t>abcd</w:t></w:r></w:p>"));
        ASSERT_TRUE(document);
        // A picture: its drawing is DrawingML, which holds percentages.
        ObjectAnchor* anchor = document->AddFloatingImage(*At(*document, 2), 1, 1, *TestPicture(2880, 1440, 3));
        ASSERT_TRUE(anchor);
        FloatingItem& item = *anchor->GetFloatingItem();
        OfficeUndoManager& undo = *document->GetUndoManager();
        // A copy of the placement and not a reference, so it keeps the state from before the edit.
        const FloatingItem::Placement before = item.GetPlacement();
        uint32_t steps = undo.GetUndoListLength();
        c.edit(item);
        EXPECT_EQ(undo.GetUndoListLength(), steps + 1);
        EXPECT_EQ(item.GetHorizontalAlignment(), c.horizontal);
        EXPECT_EQ(item.GetVerticalAlignment(), c.vertical);
        EXPECT_EQ(item.GetWidthType(), c.widthType);
        // The same edit again changes nothing and records nothing.
        c.edit(item);
        EXPECT_EQ(undo.GetUndoListLength(), steps + 1);
        RefPtr<Data> saved = SavePackage(*document);
        ASSERT_TRUE(saved);
        std::string xml = bodypackage::MainPart(*saved);
        EXPECT_NE(xml.find(c.xml), std::string::npos) << xml;

        ASSERT_TRUE(undo.Undo(nullptr));
        EXPECT_EQ(item.GetHorizontalAlignment(), before.horizontalAlignment);
        EXPECT_EQ(item.GetVerticalAlignment(), before.verticalAlignment);
        EXPECT_EQ(item.GetWidthType(), before.widthType);
        EXPECT_DOUBLE_EQ(item.GetLeft(), 1);
        // 2880 / 1440, the picture's own width, which also has to return after the percentage
        // width.
        EXPECT_DOUBLE_EQ(item.GetWidth(), 2);
        RefPtr<Data> undone = SavePackage(*document);
        ASSERT_TRUE(undone);
        EXPECT_EQ(bodypackage::MainPart(*undone).find(c.xml), std::string::npos);
        ASSERT_TRUE(undo.Redo(nullptr));
        EXPECT_EQ(item.GetHorizontalAlignment(), c.horizontal);
        EXPECT_EQ(item.GetVerticalAlignment(), c.vertical);
    }
}

// Moving a floating item's anchor moves its w:drawing in the package: the
// file read back has the anchor in the new paragraph at the new offset, and
// undo puts it back.
TEST(FloatingAnchorMoves, TheDrawingMovesInThePackageAndReadsBackThere)
{
    // to is counted with the anchor taken out of the text: a to d at 0 to 3, mark 4, e at 5, mark
    // 9. Moving to 7 puts the anchor before g, offset 7 - 5 = 2 in the second paragraph, and 9
    // puts it at that paragraph's end, offset 4.
    struct Case {
        const char* what;
        uint32_t to;
        uint32_t paragraph, offset; // where the reread anchor stands
    } cases[] = {
        { "later in its paragraph", 4, 0, 4 },
        { "earlier in its paragraph", 0, 0, 0 },
        { "into the next paragraph", 7, 1, 2 },
        { "to the next paragraph's end", 9, 1, 4 },
    };
    const std::string body = "<w:p><w:r><w:t>abcd</w:t></w:r></w:p><w:p><w:r><w:t>efgh</w:t></w:r></w:p>";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RefPtr<Document1> document = ReadPackage(*bodypackage::BodyPackage(body));
        ASSERT_TRUE(document);
        ObjectAnchor* anchor = document->AddFloatingShape(21, *At(*document, 2), 1, 1, 2, 1);
        ASSERT_TRUE(anchor);
        FloatingItem& item = *anchor->GetFloatingItem();
        // Position and size repeat what the shape was added with, so the anchor is the one thing
        // that changes.
        ASSERT_TRUE(item.SetAbsoluteExtent(c.to, 1, 1, 2, 1));
        // Past the last paragraph's mark there is no place: refused.
        EXPECT_FALSE(item.SetAbsoluteExtent(10, 1, 1, 2, 1));
        RefPtr<Data> saved = SavePackage(*document);
        ASSERT_TRUE(saved);
        RefPtr<Document1> reread = ReadPackage(*saved);
        ASSERT_TRUE(reread);
        const auto& anchors = reread->GetDocumentContent()->GetObjectAnchors();
        ASSERT_EQ(anchors.size(), 1u);
        std::vector<Paragraph1*> paragraphs = BodyParagraphs(*reread);
        ASSERT_EQ(paragraphs.size(), 2u);
        EXPECT_EQ(anchors[0]->GetParent(), paragraphs[c.paragraph]);
        // Measured from the paragraph's start, so the expected offset does not depend on the
        // length of the paragraph before it.
        EXPECT_EQ(anchors[0]->GetGlyphOffset() - paragraphs[c.paragraph]->GetGlyphOffset(), c.offset);
        EXPECT_EQ(RunText(*paragraphs[0]), "abcd");
        EXPECT_EQ(RunText(*paragraphs[1]), "efgh");
        // One undo has to reach the move, so the refused call above must have recorded no step.
        // The anchor comes back to offset 2 of the first paragraph.
        ASSERT_TRUE(document->GetUndoManager()->Undo(nullptr));
        RefPtr<Data> undone = SavePackage(*document);
        ASSERT_TRUE(undone);
        RefPtr<Document1> back = ReadPackage(*undone);
        ASSERT_TRUE(back);
        ASSERT_EQ(back->GetDocumentContent()->GetObjectAnchors().size(), 1u);
        EXPECT_EQ(back->GetDocumentContent()->GetObjectAnchors()[0]->GetParent(), BodyParagraphs(*back)[0]);
        EXPECT_EQ(back->GetDocumentContent()->GetObjectAnchors()[0]->GetGlyphOffset(), 2u);
    }
}

// Clipboard data comes from outside: a floating item whose placement holds
// values no file takes (not finite, unknown codes) is pasted at its
// absolute place with the new item's own placement, and nothing of the
// bad values reaches the model.
TEST(ClipboardDrawings, AnUnsoundCopiedPlacementIsNotTakenOver)
{
    // spoil changes one or two fields of an otherwise valid placement, so each case shows that its
    // own bad value is enough to have the placement turned down.
    struct Case {
        const char* what;
        void (*spoil)(FloatingItem::Placement&);
    } cases[] = {
        { "a percentage that is not a number",
            [](FloatingItem::Placement& p) { p.horizontalAlignment = 7, p.left = std::nan(""); } },
        { "an alignment code past the known ones", [](FloatingItem::Placement& p) { p.verticalAlignment = 40; } },
        { "a wrap type past the known ones", [](FloatingItem::Placement& p) { p.wrapType = 9; } },
        { "a percentage width of 0", [](FloatingItem::Placement& p) { p.widthType = 1, p.width = 0; } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RefPtr<Document1> document = ReadPackage(*bodypackage::BodyPackage("<w:p><w:r><w:t>abcd</w:t></w:r></w:p>"));
        ASSERT_TRUE(document);
        ASSERT_TRUE(document->AddFloatingImage(*At(*document, 2), 0.5, 0.25, *TestPicture(1440, 1440, 4)));
        RefPtr<DocData> data = document->CopyData(*At(*document, 1), *At(*document, 4));
        ASSERT_TRUE(data);
        FloatingItem* copied = nullptr;
        BaseChildObject1* paragraph = data->GetData()[0].get();
        for (uint32_t i = 0; i < paragraph->GetChildSlotCount(); ++i) {
            if (paragraph->GetChildSlot(i)->IsKind(NodeKind::ObjectAnchor))
                copied = static_cast<ObjectAnchor*>(paragraph->GetChildSlot(i))->GetFloatingItem();
        }
        ASSERT_TRUE(copied);
        // The copy's placement is taken out, spoilt and put back. The source document keeps its
        // own, as the item belongs to the clipboard data.
        FloatingItem::Placement spoilt = copied->GetPlacement();
        c.spoil(spoilt);
        copied->SetPlacement_(spoilt);

        RefPtr<Document1> other = ReadPackage(*bodypackage::BodyPackage("<w:p><w:r><w:t>xyz</w:t></w:r></w:p>"));
        ASSERT_TRUE(other);
        Ref<DocumentPosition> at = At(*other, 1);
        other->PasteData(*at, *data);
        Drawings now = DrawingsOf(*other);
        ASSERT_EQ(now.floating.size(), 1u);
        const FloatingItem::Placement p = now.floating[0]->GetPlacement();
        // Whatever value was bad, the pasted item ends up with the same plain placement: finite
        // offsets, absolute alignment on both axes and a fixed width of 1440 / 1440 = 1.
        EXPECT_TRUE(std::isfinite(p.left) && std::isfinite(p.top));
        EXPECT_EQ(p.horizontalAlignment, FloatingItem::kAlignAbsolute);
        EXPECT_EQ(p.verticalAlignment, FloatingItem::kAlignAbsolute);
        EXPECT_EQ(p.widthType, 0);
        EXPECT_DOUBLE_EQ(p.width, 1);
        EXPECT_LE(p.wrapType, 2);
        RefPtr<Data> saved = SavePackage(*other);
        ASSERT_TRUE(saved);
        // The item is still pasted and saved; a bad placement does not cost the picture.
        EXPECT_EQ(bodypackage::Count(bodypackage::MainPart(*saved), "<wp:anchor"), 1u);
    }
}

namespace clipboard_drawings_test {

// A text document of one paragraph per line, as a shape's text.
Ref<EmbeddedDocument> ShapeText(const std::vector<std::u16string>& lines)
{
    // The cast relies on a new document having a section in slot 0. Lines are appended, so they
    // follow anything that section already holds, and the last line is the last paragraph.
    Ref<EmbeddedDocument> text = EmbeddedDocument::Create();
    auto* section = static_cast<Section1*>(text->GetDocumentContent()->GetChildSlot(0));
    for (const std::u16string& line : lines) {
        Paragraph1* paragraph = section->NewParagraph(BaseChildObject1::kAppend);
        paragraph->AddObject_(TextRun::Create(line), BaseChildObject1::kAppend);
    }
    text->GetDocumentContent()->ClearCache();
    return text;
}

// The shape text's non-empty paragraphs, each as UTF-8.
std::vector<std::string> ShapeTextLines(DocumentBase* text)
{
    std::vector<std::string> out;
    if (!text)
        return out;
    for (Paragraph1* paragraph : BodyParagraphs(*text)) {
        std::string line = RunText(*paragraph);
        if (!line.empty())
            out.push_back(line);
    }
    return out;
}

} // namespace clipboard_drawings_test

// A floating and an inline shape with their own fill, border and text, and
// a floating picture on a coloured ground with a border, pasted into the
// same and into another document, in process and through the clipboard's
// bytes: the pasted drawings hold the same look and the shapes their own
// copy of the text, and so does the package they are saved to.
TEST(ClipboardDrawings, PastedShapesKeepTheirFillBorderAndTextInThePackage)
{
    // Colours are red, green, blue and alpha from the top byte down: 0x3366CCFF is saved as
    // 3366CC. All six differ, so a match in the saved part can be put down to one kind of drawing.
    constexpr uint32_t kFloatingFill = 0x3366CCFFu, kFloatingLine = 0xCC3300FFu;
    constexpr uint32_t kInlineFill = 0x88AA22FFu, kInlineLine = 0x112233FFu;
    constexpr uint32_t kPictureGround = 0x5A6B7CFFu, kPictureLine = 0x0F1E2DFFu;
    const std::string body = "<w:p><w:r><w:t>abcd</w:t></w:r></w:p>";
    RefPtr<Document1> source = ReadPackage(*bodypackage::BodyPackage(body));
    ASSERT_TRUE(source);
    ObjectAnchor* anchor = source->AddFloatingShape(21, *At(*source, 2), 1, 1, 2, 1);
    ASSERT_TRUE(anchor);
    FloatingItem& floating = *anchor->GetFloatingItem();
    floating.SetFillType(KelmoFillStyle::kFillSolid);
    floating.SetFillColor_(kFloatingFill);
    floating.SetBorderDetails(true, 0, 2.5, 0);
    floating.SetBorderColor_(kFloatingLine);
    floating.SetShapeText(ShapeText({ u"Hello", u"world" }).get());
    // Put in at 1 after the floating shape went in at 2, so that anchor moves to 3 and the
    // picture's anchor then goes in at 4. The copied range 1 to 6 is inline shape, b, both anchors
    // and c.
    InlineItem* inlineShape = source->InsertShape(*At(*source, 1), 21, 1.5, 0.5);
    ASSERT_TRUE(inlineShape);
    inlineShape->SetFillType(KelmoFillStyle::kFillSolid);
    inlineShape->SetFillColor_(kInlineFill);
    inlineShape->SetBorder(true);
    inlineShape->SetBorderWidth(3);
    inlineShape->SetBorderColor_(kInlineLine);
    inlineShape->SetShapeText(ShapeText({ u"Inline" }).get());
    Ref<ImageAttributes1> image = TestPicture(1440, 720, 3);
    ObjectAnchor* pictureAnchor = source->AddFloatingImage(*At(*source, 4), 0.5, 0.5, *image);
    ASSERT_TRUE(pictureAnchor);
    FloatingItem& picture = *pictureAnchor->GetFloatingItem();
    picture.SetFillColor_(kPictureGround);
    picture.SetBorderDetails(true, 0, 1.5, 0);
    picture.SetBorderColor_(kPictureLine);
    // "a", shape, "b", anchor, anchor, "cd": the copy holds all three.
    RefPtr<DocData> data = source->CopyData(*At(*source, 1), *At(*source, 6));
    ASSERT_TRUE(data);
    // What another app is given and pastes back.
    RefPtr<Data> form = data->ConvertToNSData(true);
    ASSERT_TRUE(form);

    RefPtr<Document1> other = ReadPackage(*bodypackage::BodyPackage(body));
    RefPtr<Document1> third = ReadPackage(*bodypackage::BodyPackage(body));
    ASSERT_TRUE(other && third);
    // Decoded for the document it will be pasted into, from the bytes alone, so the third case
    // shows what survives without the objects of the original copy.
    RefPtr<DocData> read = DocData::ConvertFromNSData(third.get(), form->Span(), true);
    ASSERT_TRUE(read);
    // before counts inline shapes in the target; floating items number twice that, as the source
    // has a floating shape and a floating picture beside its one inline shape. Offset 7 in the
    // source is the end of its paragraph with the three drawings counted in.
    struct Case {
        const char* what;
        Document1* target;
        DocData* data;
        uint32_t at;
        size_t before;
    } cases[] = {
        { "the same document", source.get(), data.get(), 7, 1 },
        { "another document", other.get(), data.get(), 2, 0 },
        { "another document, through the clipboard's bytes", third.get(), read.get(), 2, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Document1& target = *c.target;
        Ref<DocumentPosition> at = At(target, c.at);
        ASSERT_EQ(target.PasteData(*at, *c.data), 5u);
        Drawings now = DrawingsOf(target);
        ASSERT_EQ(now.inlines.size(), c.before + 1);
        ASSERT_EQ(now.floating.size(), 2 * (c.before + 1));
        InlineItem& pastedInline = *now.inlines.back();
        // Text order puts the shape's anchor before the picture's, so the pasted pair is the last
        // two entries.
        FloatingItem& pastedFloating = *now.floating[now.floating.size() - 2];
        FloatingItem& pastedPicture = *now.floating.back();
        ASSERT_TRUE(DynamicCast<KelmoImage>(pastedPicture.GetGraphic()));
        EXPECT_EQ(pastedPicture.GetFillColor_(), kPictureGround);
        EXPECT_TRUE(pastedPicture.GetBorder());
        EXPECT_DOUBLE_EQ(pastedPicture.GetBorderWidth(), 1.5);
        EXPECT_EQ(pastedPicture.GetBorderColor_(), kPictureLine);
        EXPECT_EQ(PictureBytes(pastedPicture.GetGraphic()), PictureBytes(picture.GetGraphic()));
        EXPECT_EQ(pastedFloating.GetFillType(), KelmoFillStyle::kFillSolid);
        EXPECT_EQ(pastedFloating.GetFillColor_(), kFloatingFill);
        EXPECT_TRUE(pastedFloating.GetBorder());
        EXPECT_DOUBLE_EQ(pastedFloating.GetBorderWidth(), 2.5);
        EXPECT_EQ(pastedFloating.GetBorderColor_(), kFloatingLine);
        EXPECT_EQ(ShapeTextLines(pastedFloating.GetShapeText()), (std::vector<std::string> { "Hello", "world" }));
        EXPECT_EQ(pastedInline.GetFillColor_(), kInlineFill);
        EXPECT_DOUBLE_EQ(pastedInline.GetBorderWidth(), 3);
        EXPECT_EQ(ShapeTextLines(pastedInline.GetShapeText()), std::vector<std::string> { "Inline" });
        // A text of its own: neither the source's nor the clipboard's.
        EXPECT_NE(pastedFloating.GetShapeText(), floating.GetShapeText());
        // If the pointers were equal, an edit in one shape's text would show in the other.
        EXPECT_NE(pastedInline.GetShapeText(), inlineShape->GetShapeText());

        RefPtr<Data> saved = SavePackage(target);
        ASSERT_TRUE(saved);
        std::string xml = bodypackage::MainPart(*saved);
        // In the source the original counts too, so a string is expected twice there and once in
        // the other documents. More would mean that a look or text was written double.
        EXPECT_EQ(bodypackage::Count(xml, ">Hello<"), c.before + 1) << xml;
        EXPECT_EQ(bodypackage::Count(xml, ">world<"), c.before + 1) << xml;
        EXPECT_EQ(bodypackage::Count(xml, ">Inline<"), c.before + 1) << xml;
        EXPECT_EQ(bodypackage::Count(xml, "3366CC"), c.before + 1) << xml;
        EXPECT_EQ(bodypackage::Count(xml, "CC3300"), c.before + 1) << xml;
        EXPECT_EQ(bodypackage::Count(xml, "88AA22"), c.before + 1) << xml;
        EXPECT_EQ(bodypackage::Count(xml, "112233"), c.before + 1) << xml;
        EXPECT_EQ(bodypackage::Count(xml, "5A6B7C"), c.before + 1) << xml;
        EXPECT_EQ(bodypackage::Count(xml, "0F1E2D"), c.before + 1) << xml;
        RefPtr<Document1> reread = ReadPackage(*saved);
        ASSERT_TRUE(reread);
        Drawings back = DrawingsOf(*reread);
        ASSERT_EQ(back.inlines.size(), c.before + 1);
        ASSERT_EQ(back.floating.size(), 2 * (c.before + 1));
        FloatingItem& backPicture = *back.floating.back();
        // Masks out the lowest byte, alpha, for the picture's ground; the shapes' fills below are
        // compared whole.
        EXPECT_EQ(backPicture.GetFillColor_() & 0xFFFFFF00u, kPictureGround & 0xFFFFFF00u);
        EXPECT_TRUE(backPicture.GetBorder());
        EXPECT_EQ(backPicture.GetBorderColor_() & 0xFFFFFF00u, kPictureLine & 0xFFFFFF00u);
        FloatingItem& backFloating = *back.floating[back.floating.size() - 2];
        EXPECT_EQ(backFloating.GetFillColor_(), kFloatingFill);
        EXPECT_TRUE(backFloating.GetBorder());
        EXPECT_NEAR(backFloating.GetBorderWidth(), 2.5, 1e-6);
        EXPECT_EQ(backFloating.GetBorderColor_() & 0xFFFFFF00u, kFloatingLine & 0xFFFFFF00u);
        EXPECT_EQ(ShapeTextLines(backFloating.GetShapeText()), (std::vector<std::string> { "Hello", "world" }));
        InlineItem& backInline = *back.inlines.back();
        EXPECT_EQ(backInline.GetFillColor_(), kInlineFill);
        EXPECT_NEAR(backInline.GetBorderWidth(), 3, 1e-6);
        EXPECT_EQ(ShapeTextLines(backInline.GetShapeText()), std::vector<std::string> { "Inline" });
    }
}

namespace clipboard_drawings_test {

// Shape text holding a paragraph whose floating rectangle holds text of its
// own, levels deep; the innermost text is "leaf".
Ref<EmbeddedDocument> NestedShapeText(int levels)
{
    // Builds from the inside out: each turn wraps what exists so far in the shape of a new
    // paragraph "x". Two levels give x holding x holding leaf. With 0 levels the leaf text itself
    // comes back.
    Ref<EmbeddedDocument> text = ShapeText({ u"leaf" });
    for (int level = 0; level < levels; ++level) {
        Ref<EmbeddedDocument> outer = ShapeText({ u"x" });
        Paragraph1* paragraph = BodyParagraphs(*outer).back();
        Ref<ObjectAnchor> anchor = ObjectAnchor::Create();
        Ref<FloatingItem> item = FloatingItem::Create(anchor.get());
        // Type 21, a shape every backing can hold.
        RefPtr<KelmoObjectBase> made
            = KelmoObjectBase::CreateObjectFromType_(21, KelmoShapeTypeNames::PrstFromShapeType(21), item.get());
        auto* shape = DynamicCast<KelmoGraphicObjectBase>(made.get());
        item->SetGraphic_(shape);
        FloatingItem::Placement placement;
        placement.width = 2;
        placement.height = 1;
        item->SetPlacement_(placement);
        // true makes the holder when the shape has none. The document has to be set before
        // LinkEmbeddedDocument, which ties the text to its holder; the test below checks that link
        // on the way down.
        RefPtr<KelmoDocumentObject> holder = shape->GetEmbeddedText(true);
        holder->SetEmbeddedDocument_(text.get());
        holder->LinkEmbeddedDocument();
        anchor->SetFloatingItem_(item);
        // Index 0 puts the anchor in front of the run with x, which makes the paragraph two glyphs
        // long.
        paragraph->AddObject_(anchor, 0);
        outer->GetDocumentContent()->ClearCache();
        text = outer;
    }
    return text;
}

} // namespace clipboard_drawings_test

// A paragraph whose floating shape holds text with shapes with text of
// their own travels through the clipboard's bytes whole while the nesting
// is modest, each text linked to its own holder; nested past the form's
// cap, the bytes are refused, not recursed through.
TEST(ClipboardDrawings, NestedShapeTextTravelsUntilTheNestingCap)
{
    const std::string body = "<w:p><w:r><w:t>abcd</w:t></w:r></w:p>";
    // 3 is below the cap and 100 above it; the cap itself is not pinned to a number here, so it
    // may move between the two without a change to this test.
    for (int levels : { 3, 100 }) {
        SCOPED_TRACE(levels);
        RefPtr<Document1> target = ReadPackage(*bodypackage::BodyPackage(body));
        ASSERT_TRUE(target);
        // "x" and a shape whose text nests levels deep.
        Ref<EmbeddedDocument> nest = NestedShapeText(levels + 1);
        // The nest was built one level deeper than asked because its outermost paragraph becomes
        // the clipboard content itself; the text inside that paragraph's shape then nests levels
        // deep.
        Ref<DocData> data = DocData::Create(target.get(), DocData::kRange);
        data->AddDataObject(Ref<BaseChildObject1>(*BodyParagraphs(*nest).back()));
        RefPtr<Data> form = data->ConvertToNSData(true);
        ASSERT_TRUE(form);
        RefPtr<DocData> read = DocData::ConvertFromNSData(target.get(), form->Span(), true);
        // Writing succeeded even for 100 levels, as form was asserted above. The limit shows on
        // reading, which gives null.
        if (levels > 10) {
            EXPECT_FALSE(read);
            continue;
        }
        ASSERT_TRUE(read);
        ASSERT_EQ(target->PasteData(*At(*target, 1), *read), 2u);
        Drawings pasted = DrawingsOf(*target);
        ASSERT_EQ(pasted.floating.size(), 1u);
        DocumentBase* inner = pasted.floating[0]->GetShapeText();
        // Goes down one text per turn. The test of inner guards against a null text, and the check
        // after the loop tells that case from a completed descent.
        for (int level = 0; level < levels && inner; ++level) {
            Drawings here = DrawingsOf(*inner);
            ASSERT_EQ(here.floating.size(), 1u);
            auto* innerShape = DynamicCast<KelmoGraphicObjectBase>(here.floating[0]->GetGraphic());
            ASSERT_TRUE(innerShape);
            // false asks for the holder without making one, so a shape that lost its text gives
            // null and fails here.
            RefPtr<KelmoDocumentObject> innerHolder = innerShape->GetEmbeddedText(false);
            ASSERT_TRUE(innerHolder);
            auto* next = DynamicCast<EmbeddedDocument>(innerHolder->GetEmbeddedDocument());
            ASSERT_TRUE(next);
            // The link back from the text must lead to this shape's holder and not to the one it
            // was decoded or copied from.
            EXPECT_EQ(next->GetEmbeddedText(), innerHolder.get());
            inner = next;
        }
        ASSERT_TRUE(inner);
        EXPECT_EQ(ShapeTextLines(inner), std::vector<std::string> { "leaf" });
    }
}

namespace clipboard_drawings_test {

// What a floating shape shows, as the tests compare it: colours without
// their alpha byte where the package keeps none.
struct ShapeLook {
    std::string preset;
    int fillType = 0;
    uint32_t fill = 0;
    double opacity = 1;
    bool border = false;
    uint32_t line = 0;
    double lineWidth = 0;
    int dash = 0;
    double rotation = 0;
    bool flipX = false, flipY = false;
    DocumentGraphicWrapper::AdjustValues adjust;
    std::vector<std::string> text;
    int textAlignment = 0;
    bool rounded = false;
    double cornerRatio = 0, apex = 0;
};

// Values that have no visible effect are set to 0: colour without fill, line data without border,
// corner ratio without rounding, alignment without text. Otherwise two shapes that look alike
// would differ, as in the text box case, which sets colours on a fill and line that are off.
ShapeLook LookOf(FloatingItem& item)
{
    ShapeLook look;
    if (String* preset = item.GetComplexShapeType())
        look.preset = preset->UTF8();
    look.fillType = item.GetFillType();
    // The colour of a fill or line that does not show is not compared.
    look.fill = look.fillType != KelmoFillStyle::kFillNone ? item.GetFillColor_() & 0xFFFFFF00u : 0;
    look.opacity = item.GetOpacity();
    look.border = item.GetBorder();
    look.line = look.border ? item.GetBorderColor_() & 0xFFFFFF00u : 0;
    look.lineWidth = look.border ? item.GetBorderWidth() : 0;
    look.dash = look.border ? item.GetBorderStyle() : 0;
    look.rotation = item.GetRotation();
    look.flipX = item.GetFlipX();
    look.flipY = item.GetFlipY();
    look.adjust = item.GetAdjustValues();
    look.text = ShapeTextLines(item.GetShapeText());
    look.textAlignment = item.GetShapeText() ? item.GetTextAlignment() : 0;
    look.rounded = item.GetRoundedCorners();
    look.cornerRatio = look.rounded ? item.GetCornerRadiusRatio() : 0;
    look.apex = item.GetApexRatio();
    return look;
}

// The tolerances allow for values rounded on their way through the file. Most checks are EXPECT,
// so one mismatch does not hide the next.
void ExpectSameLook(const ShapeLook& got, const ShapeLook& want)
{
    EXPECT_EQ(got.preset, want.preset);
    EXPECT_EQ(got.fillType, want.fillType);
    EXPECT_EQ(got.fill, want.fill) << std::hex << got.fill << " " << want.fill;
    EXPECT_NEAR(got.opacity, want.opacity, 0.01);
    EXPECT_EQ(got.border, want.border);
    EXPECT_EQ(got.line, want.line) << std::hex << got.line << " " << want.line;
    EXPECT_NEAR(got.lineWidth, want.lineWidth, 0.01);
    EXPECT_EQ(got.dash, want.dash);
    EXPECT_NEAR(got.rotation, want.rotation, 1e-3);
    EXPECT_EQ(got.flipX, want.flipX);
    EXPECT_EQ(got.flipY, want.flipY);
    // The sizes must agree before the loop indexes both lists. On a mismatch ASSERT leaves this
    // helper and skips the checks below it, while the calling test goes on.
    ASSERT_EQ(got.adjust.size(), want.adjust.size());
    for (size_t i = 0; i < want.adjust.size(); ++i) {
        EXPECT_EQ(got.adjust[i].first, want.adjust[i].first);
        EXPECT_NEAR(got.adjust[i].second, want.adjust[i].second, 0.5);
    }
    EXPECT_EQ(got.text, want.text);
    EXPECT_EQ(got.textAlignment, want.textAlignment);
    EXPECT_EQ(got.rounded, want.rounded);
    EXPECT_NEAR(got.cornerRatio, want.cornerRatio, 1e-4);
    EXPECT_NEAR(got.apex, want.apex, 1e-4);
}

// A shape of the type made on its own, as a chooser hands it over.
Ref<KelmoGraphicObjectBase> LooseShape(int type, const String* preset = nullptr)
{
    // The null owner makes the shape stand alone, in no document or item. Without a preset the
    // type number picks its usual one; a preset is passed where shapes share a number, such as 7
    // for both triangles.
    RefPtr<KelmoObjectBase> made = KelmoObjectBase::CreateObjectFromType_(
        type, preset ? preset : KelmoShapeTypeNames::PrstFromShapeType(type), nullptr);
    RefPtr<KelmoGraphicObjectBase> shape = DynamicCast<KelmoGraphicObjectBase>(made.get());
    EXPECT_TRUE(shape);
    return *shape;
}

// The same order as for a nested shape's text: get or make the holder, set the document, link it,
// and then set the alignment on the holder.
void GiveText(KelmoGraphicObjectBase& shape, const std::vector<std::u16string>& lines, int alignment)
{
    Ref<EmbeddedDocument> text = ShapeText(lines);
    RefPtr<KelmoDocumentObject> holder = shape.GetEmbeddedText(true);
    holder->SetEmbeddedDocument_(text.get());
    holder->LinkEmbeddedDocument();
    holder->SetTextAlignment_(alignment);
}

} // namespace clipboard_drawings_test

// A floating shape added as a copy of a given shape (one handed over by a
// chooser, or one of the document's own) holds the source's fill, line,
// turn, flips, adjust values and text in the model, in the package it is
// saved to and in that package read back; undone and redone it comes back
// the same.
TEST(NewFloatingShapes, ACopyOfAGivenShapeKeepsItsLookThroughSaveAndReread)
{
    const std::string body = "<w:p><w:r><w:t>abcd</w:t></w:r></w:p>";
    // source receives the document because the last case hands over one of its own shapes; the
    // others ignore it. Each string in inPackage has to appear once per shape with that look.
    struct Case {
        const char* what;
        std::function<Ref<KelmoGraphicObjectBase>(Document1&)> source;
        std::vector<std::string> inPackage;
    };
    // A triangle's apex is saved on a scale of 21600, so 0.2 becomes adj 4320. The right triangle
    // is made with type 7 and its preset name, yet is saved as o:spt 6. Rotation is given in
    // radians: a sixth of pi is 30 degrees.
    const Case cases[] = {
        { "a rectangle with fill, dashed line, turn, flip and text",
            [](Document1&) {
                Ref<KelmoGraphicObjectBase> shape = LooseShape(8);
                shape->GetOrCreateFillStyle()->SetFillType_(KelmoFillStyle::kFillSolid);
                shape->GetOrCreateFillStyle()->SetColor_(0x3366CCFFu);
                KelmoLineStyle* line = shape->GetLineStyle();
                line->SetHasLine_(true);
                line->SetColor_(0x993300FFu);
                line->SetThickness_(2.5);
                line->SetStyle_(2);
                shape->SetRotation_(std::numbers::pi / 6);
                shape->SetFlipX_(true);
                GiveText(*shape, { u"Hello", u"world" }, 0);
                return shape;
            },
            { "3366CC", "993300", ">Hello<", ">world<" } },
        { "a half-clear ellipse without a line",
            [](Document1&) {
                Ref<KelmoGraphicObjectBase> shape = LooseShape(6);
                shape->GetOrCreateFillStyle()->SetFillType_(KelmoFillStyle::kFillSolid);
                shape->GetOrCreateFillStyle()->SetColor_(0x88AA22FFu);
                shape->GetOrCreateFillStyle()->SetOpacity_(0.5);
                shape->GetLineStyle()->SetHasLine_(false);
                return shape;
            },
            { "88AA22", "stroked=\"f\"" } },
        { "a text box without fill or line, colours set on both",
            [](Document1&) {
                Ref<KelmoGraphicObjectBase> shape = LooseShape(8);
                shape->GetOrCreateFillStyle()->SetFillType_(KelmoFillStyle::kFillNone);
                shape->GetOrCreateFillStyle()->SetColor_(0x446688FFu);
                shape->GetLineStyle()->SetHasLine_(false);
                shape->GetLineStyle()->SetColor_(0x113355FFu);
                GiveText(*shape, { u"Boxed" }, 2);
                return shape;
            },
            { "filled=\"f\"", "stroked=\"f\"", ">Boxed<" } },
        { "a rounded rectangle",
            [](Document1&) {
                Ref<KelmoGraphicObjectBase> shape = LooseShape(8, KSTR("roundRect"));
                DynamicCast<DorvelRectangle>(shape.get())->SetCornerRadiusRatio_(true, 0.25);
                shape->GetOrCreateFillStyle()->SetFillType_(KelmoFillStyle::kFillSolid);
                shape->GetOrCreateFillStyle()->SetColor_(0x6B7C8DFFu);
                shape->GetLineStyle()->SetHasLine_(false);
                return shape;
            },
            { "<v:roundrect", "arcsize=", "6B7C8D" } },
        { "a triangle with its apex off the middle",
            [](Document1&) {
                Ref<KelmoGraphicObjectBase> shape = LooseShape(7);
                DynamicCast<DorvelTriangle>(shape.get())->SetApexRatio_(0.2);
                KelmoLineStyle* line = shape->GetLineStyle();
                line->SetHasLine_(true);
                line->SetColor_(0x7C8D9EFFu);
                line->SetThickness_(1.5);
                return shape;
            },
            { "adj=\"4320", "7C8D9E" } },
        { "a right triangle",
            [](Document1&) {
                Ref<KelmoGraphicObjectBase> shape = LooseShape(7, KSTR("rtTriangle"));
                KelmoLineStyle* line = shape->GetLineStyle();
                line->SetHasLine_(true);
                line->SetColor_(0x8D9EAFFFu);
                line->SetThickness_(1);
                return shape;
            },
            { "o:spt=\"6\"", "8D9EAF" } },
        { "an arrow with its own adjust values, flipped upright",
            [](Document1&) {
                Ref<KelmoGraphicObjectBase> shape = LooseShape(30);
                auto* arrow = DynamicCast<KelmoComplexShape>(shape.get());
                arrow->SetOrAddAdjustValue_(PresetShapeDefinitionsHelper::GetAdjustorId(KSTR("adj1")), 30000);
                arrow->SetOrAddAdjustValue_(PresetShapeDefinitionsHelper::GetAdjustorId(KSTR("adj2")), 70000);
                shape->GetOrCreateFillStyle()->SetFillType_(KelmoFillStyle::kFillSolid);
                shape->GetOrCreateFillStyle()->SetColor_(0x5A6B7CFFu);
                shape->SetFlipY_(true);
                KelmoLineStyle* line = shape->GetLineStyle();
                line->SetHasLine_(true);
                line->SetColor_(0x224466FFu);
                line->SetThickness_(0.5);
                return shape;
            },
            { "5A6B7C", "224466" } },
        { "a shape of the document edited through its item",
            [](Document1& document) {
                ObjectAnchor* anchor = document.AddFloatingShape(21, *At(document, 4), 0.5, 0.5, 2, 1);
                EXPECT_TRUE(anchor);
                FloatingItem& item = *anchor->GetFloatingItem();
                item.SetFillType(KelmoFillStyle::kFillSolid);
                item.SetFillColor_(0x0F1E2DFFu);
                item.SetBorderDetails(true, 0, 3, 1);
                item.SetBorderColor_(0xCC3300FFu);
                item.SetRotation(1);
                item.SetShapeText(ShapeText({ u"Inside" }).get());
                return Ref<KelmoGraphicObjectBase>(*DynamicCast<KelmoGraphicObjectBase>(item.GetGraphic()));
            },
            { "0F1E2D", "CC3300", ">Inside<" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RefPtr<Document1> document = ReadPackage(*bodypackage::BodyPackage(body));
        ASSERT_TRUE(document);
        Ref<KelmoGraphicObjectBase> source = c.source(*document);
        // Counted after the source is made, because the last case adds its shape to the document:
        // before is 1 there and 0 elsewhere.
        const size_t before = DrawingsOf(*document).floating.size();
        // The source's look as an item of its own shows it.
        Ref<ObjectAnchor> probeAnchor = ObjectAnchor::Create();
        Ref<FloatingItem> probe = FloatingItem::Create(probeAnchor.get());
        // A clone stands in for the source, so the source stays with its own item. Its text is
        // copied in a separate step, and the look is taken before the call under test touches the
        // document.
        RefPtr<KelmoObjectBase> probeCopy = source->Clone();
        probe->SetGraphic_(probeCopy.get());
        DocumentGraphicWrapper::CopyShapeText_(*source, *probeCopy);
        const ShapeLook want = LookOf(*probe);

        // Inserted at offset 1, in front of the last case's own shape at the end of the text. The
        // copy is therefore the first floating item in the reread document.
        ObjectAnchor* anchor = document->AddFloatingShapeFromObject(*source, *At(*document, 1), 1, 1.5, 2, 1);
        ASSERT_TRUE(anchor);
        FloatingItem& added = *anchor->GetFloatingItem();
        // The document must hold a copy: a shared object would change with later edits of the
        // given shape.
        EXPECT_NE(added.GetGraphic(), static_cast<KelmoObjectBase*>(source.get()));
        ExpectSameLook(LookOf(added), want);
        // A text of its own, not the source's.
        if (!want.text.empty()) {
            EXPECT_NE(added.GetShapeText(), probe->GetShapeText());
        }

        RefPtr<Data> saved = SavePackage(*document);
        ASSERT_TRUE(saved);
        const std::string xml = bodypackage::MainPart(*saved);
        // before + 1 covers both kinds of source. For the document's own shape the original and
        // the copy give 2, for a loose shape there is 1.
        for (const std::string& text : c.inPackage)
            EXPECT_EQ(bodypackage::Count(xml, text), before + 1) << text << "\n" << xml;
        RefPtr<Document1> reread = ReadPackage(*saved);
        ASSERT_TRUE(reread);
        Drawings back = DrawingsOf(*reread);
        ASSERT_EQ(back.floating.size(), before + 1);
        ExpectSameLook(LookOf(*back.floating.front()), want);

        // One step: undone it leaves the package, redone it is back whole.
        ASSERT_TRUE(document->GetUndoManager()->Undo(nullptr));
        RefPtr<Data> undone = SavePackage(*document);
        ASSERT_TRUE(undone);
        RefPtr<Document1> rereadUndone = ReadPackage(*undone);
        ASSERT_TRUE(rereadUndone);
        ASSERT_EQ(DrawingsOf(*rereadUndone).floating.size(), before);
        ASSERT_TRUE(document->GetUndoManager()->Redo(nullptr));
        RefPtr<Data> redone = SavePackage(*document);
        ASSERT_TRUE(redone);
        RefPtr<Document1> rereadRedone = ReadPackage(*redone);
        ASSERT_TRUE(rereadRedone);
        Drawings again = DrawingsOf(*rereadRedone);
        ASSERT_EQ(again.floating.size(), before + 1);
        // Redo is checked through a new save, so the part, and not just the model, must get the
        // whole look back.
        ExpectSameLook(LookOf(*again.floating.front()), want);
    }
}
