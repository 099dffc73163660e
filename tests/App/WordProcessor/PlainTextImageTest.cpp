// Picture blocks of the plain-text model: sizes from the picture and from
// the stored record, the display scale, copies, the style pass, the text
// writer's placeholder and the conversion into inline pictures.

#include "App/Classes/WordProcessor/ImageBlock.h"
#include "App/Classes/WordProcessor/Paragraph.h"
#include "App/Classes/WordProcessor/Pictures/GraphicsPictures.h"
#include "App/Classes/WordProcessor/Table.h"
#include "App/Classes/WordProcessor/WPDocument.h"

#include "Engine/Base/Drawing/ImageAttributes1.h"
#include "Engine/Base/Zip/ZipHelper.h"
#include "Engine/DOCX/DOCXDocument.h"
#include "Engine/DOCXReaderWriter/DOCXReaderWriter.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Drawings/InlineItem.h"
#include "Engine/Document/Tables/TableCell1.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Engine/OfficeDocument/Shapes/KelmoImage.h"
#include "Platform/Graphics/ImageDecoder.h"

#include "Engine/OfficeBinary/EMFObject.h"

#include <gtest/gtest.h>

#include <vector>

namespace kelmo::wp {
namespace {

// Takes picture blocks from creation to a saved package and checks sizes, bytes and styles on the
// way. The fixture registers a picture layer before a test and clears it afterwards, since turning
// stored bytes into a picture depends on that shared registration. MakePicture supplies known
// pixels and PixelsOf brings encoded bytes back to pixels, so pictures can be compared whatever
// their encoding. FixedView gives a document a known zoom for the display sizes. The last test
// follows one document through the engine model into a zip and reads the entries back with
// EntryText.
class FixedView final : public RegisteredDocumentView {
public:
    explicit FixedView(double scale) : m_scale(scale) { }
    double getScaleFactor() const override { return m_scale; }

private:
    double m_scale;
};

class PlainTextImage : public ::testing::Test {
protected:
    void SetUp() override { SetPictureLayer(&GraphicsPictureLayer()); }
    // The registration is a plain pointer outside the test object, so it would carry over into the
    // next test of the process. Clearing it here also covers the test that swaps the layer itself.
    void TearDown() override { SetPictureLayer(nullptr); }

    // An opaque picture, one pixel a point, its pixels varying so that a
    // re-encoding is checked pixel for pixel.
    static Ref<GraphicsPicture> MakePicture(int width, int height)
    {
        // The cast comes first so that the whole product is computed in size_t rather than int.
        // Four bytes a pixel: 120 by 80 takes 38400.
        std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
        // Each fourth byte is the alpha and stays 255; the others take i * 7 modulo 256. The first
        // pixel is 0, 7, 14, 255, and byte 37 wraps from 259 to 3.
        for (size_t i = 0; i < rgba.size(); ++i)
            rgba[i] = i % 4 == 3 ? 255 : static_cast<uint8_t>(i * 7);
        RefPtr<GraphicsImage> image = GraphicsImage::CreateFromRGBA(width, height, std::move(rgba));
        EXPECT_TRUE(image);
        return GraphicsPicture::Create(image.releaseNonNull());
    }

    // Two PNG files of one picture may differ in their bytes, so comparisons go through the
    // decoded pixels. A failed decode is reported here by the expectation, which matters because
    // two failed decodes could otherwise compare as equal.
    static std::vector<uint8_t> PixelsOf(std::span<const uint8_t> png)
    {
        ImageDecoder::Result result = ImageDecoder::DecodePNG(png);
        EXPECT_TRUE(result.Ok()) << result.error;
        return result.rgba;
    }
};

TEST_F(PlainTextImage, SizesFromThePictureAndFromTheRecord)
{
    Ref<GraphicsPicture> picture = MakePicture(120, 80);
    Ref<ImageBlock> block = ImageBlock::initWithImage(picture, nullptr);
    EXPECT_EQ(block->width, 120);
    EXPECT_EQ(block->height, 80u);
    const ImageAttributes& attributes = block->imageAttributes();
    // The original size is kept at 18 units a pixel: 120 * 18 = 2160 and 80 * 18 = 1440. The
    // conversion test below reads the same record as 1.5 by 1 inches, which is 1440 units to the
    // inch.
    EXPECT_EQ(attributes.m_uiOriginalWidth, 2160u);
    EXPECT_EQ(attributes.m_uiOriginalHeight, 1440u);
    // Ratios are in thousandths, so 1000 shows the picture at its full size and 500 at half.
    EXPECT_EQ(attributes.m_usXRatio, 1000);
    EXPECT_EQ(attributes.m_usYRatio, 1000);
    EXPECT_EQ(attributes.m_type, ImageAttributes::kTypePNG);

    // A block rebuilt from the record alone decodes the same pixels at the
    // same size.
    Ref<ImageBlock> rebuilt = ImageBlock::init();
    // The rebuilt block starts without a picture and gets nothing but a clone of the record, so
    // the size and the pixels checked below must come from decoding the stored bytes.
    rebuilt->setImageAttributes(attributes.Clone());
    EXPECT_EQ(rebuilt->imageWidth(), 120);
    EXPECT_EQ(rebuilt->imageHeight(), 80u);
    ASSERT_TRUE(rebuilt->image());
    auto* decoded = DynamicCast<GraphicsPicture>(rebuilt->image());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(PixelsOf(ImageDecoder::EncodePNG(decoded->image())), PixelsOf(attributes.data()));
    EXPECT_FALSE(rebuilt->imageAttributes().GetEMFObject());
}

// The record's metafile is read from its bytes only when its type is EMF.
TEST_F(PlainTextImage, AnEMFRecordAnswersItsMetafile)
{
    // An 88-byte header followed by a 20-byte end record, 108 bytes in all. The fifteen header
    // words fill the first 60 bytes and the rest of the header stays zero.
    std::vector<uint8_t> bytes(88 + 20, 0);
    // The sizes must agree with the buffer: 88 is where the next record starts, 108 is the length
    // of the whole metafile, and the 2 after it counts the header and the end record. 0x464D4520
    // is the format's signature.
    const uint32_t words[] = { 1, 88, 0, 0, 9, 9, 0, 0, 254, 254, 0x464D4520, 0x10000, 108, 2, 1 };
    // Words are split by shifting, lowest byte first, so the metafile is little-endian on any
    // host: 108 becomes 6C 00 00 00.
    for (size_t i = 0; i < std::size(words); ++i)
        for (int k = 0; k < 4; ++k)
            bytes[4 * i + k] = uint8_t(words[i] >> (8 * k));
    // Five words make the 20 bytes of the end record, which gives its own size twice, as the
    // second word and again as the last.
    const uint32_t eof[] = { 14, 20, 0, 16, 20 };
    for (size_t i = 0; i < std::size(eof); ++i)
        for (int k = 0; k < 4; ++k)
            bytes[88 + 4 * i + k] = uint8_t(eof[i] >> (8 * k));
    Ref<ImageAttributes> attributes = ImageAttributes::init();
    attributes->setData(Data::Create(std::span<const uint8_t>(bytes)));
    attributes->m_type = ImageAttributes::kTypeEMF;
    RefPtr<Object> emf = attributes->GetEMFObject();
    ASSERT_TRUE(emf);
    auto* metafile = dynamic_cast<EMFObject*>(emf.get());
    ASSERT_TRUE(metafile);
    // The header counts two records while the object lists one, so the two numbers are not
    // interchangeable.
    EXPECT_EQ(metafile->m_pRecords.size(), 1u);
    // The bytes stay as they were; the changed type alone makes the metafile unavailable.
    attributes->m_type = ImageAttributes::kTypePNG;
    EXPECT_FALSE(attributes->GetEMFObject());
    // The type goes back to EMF first, so that the missing metafile below can be blamed on the
    // data alone. Forty bytes stop inside the header, just before the signature word at offset 40.
    attributes->m_type = ImageAttributes::kTypeEMF;
    attributes->setData(Data::Create(std::span<const uint8_t>(bytes.data(), 40)));
    EXPECT_FALSE(attributes->GetEMFObject());
}

TEST_F(PlainTextImage, WithoutAPictureABlockIsFortySquareAndKeepsItsBytes)
{
    Ref<ImageBlock> none = ImageBlock::initWithImage(nullptr, nullptr);
    EXPECT_EQ(none->imageWidth(), 40);
    EXPECT_EQ(none->imageHeight(), 40u);
    EXPECT_FALSE(none->image());
    EXPECT_EQ(none->imageAttributes().dataLength(), 0u);

    // Bytes no decoder reads, and bytes read where no picture layer is
    // registered: no picture, 40 by 40, and copies keep the bytes.
    const std::vector<uint8_t> junk { 0x89, 'P', 'N', 'G', 1, 2, 3 };
    for (bool layer : { true, false }) {
        SCOPED_TRACE(layer ? "undecodable bytes" : "no picture layer");
        // The second round runs with no layer registered. It leaves the pointer null, which is
        // also what TearDown sets.
        SetPictureLayer(layer ? &GraphicsPictureLayer() : nullptr);
        Ref<ImageBlock> block = ImageBlock::init();
        // With a layer, the bytes share the first four bytes of a PNG and then go wrong; without
        // one, they are a valid 3 by 2 PNG. Each round therefore has a single reason for giving no
        // picture, and 40 by 40 cannot be mistaken for a decoded size.
        block->imageAttributes().setData(
            Data::Create(layer ? std::span<const uint8_t>(junk)
                               : std::span<const uint8_t>(ImageDecoder::EncodePNG(MakePicture(3, 2)->image()))));
        block->imageAttributes().m_type = ImageAttributes::kTypePNG;
        // Set by hand so that the copies below have a value to carry over. The original height is
        // left alone, and the block still answers 40 for it.
        block->imageAttributes().m_uiOriginalWidth = 720;
        EXPECT_EQ(block->imageWidth(), 40);
        EXPECT_EQ(block->imageHeight(), 40u);
        EXPECT_FALSE(block->image());
        const std::vector<uint8_t> bytes = block->imageAttributes().data().empty()
            ? std::vector<uint8_t>()
            : std::vector<uint8_t>(block->imageAttributes().data().begin(), block->imageAttributes().data().end());
        // Both ways of copying are tried, because a copy built from the picture alone would lose
        // the bytes when there is no picture to build from.
        for (Ref<ImageBlock> copy : { block->copy(), ImageBlock::initWithImageBlock(*block, nullptr) }) {
            const std::span<const uint8_t> kept = copy->imageAttributes().data();
            EXPECT_EQ(std::vector<uint8_t>(kept.begin(), kept.end()), bytes);
            EXPECT_EQ(copy->imageAttributes().m_uiOriginalWidth, 720u);
        }
    }
}

TEST_F(PlainTextImage, DisplayedSizeAndWidthOfItsCharacter)
{
    Ref<Document> document = Document::Create();
    FixedView view(1.5);
    document->registerView(&view);
    Paragraph& paragraph = document->makeParagraph();
    Ref<ImageBlock> block = ImageBlock::initWithImage(MakePicture(120, 80), nullptr);
    paragraph.addObject2(block);
    block->imageAttributes().m_usXRatio = 500;
    block->imageAttributes().m_usYRatio = 2000;
    // Size, ratio and zoom multiply: 120 * 0.5 * 1.5 = 90 and 80 * 2 * 1.5 = 240.
    EXPECT_DOUBLE_EQ(block->GetDisplayWidth(), 90.0);
    EXPECT_DOUBLE_EQ(block->GetDisplayHeight(), 240.0);

    // 907 units at a tenth and scale 1: 90.7 points, 90 for its character.
    FixedView plain(1.0);
    // The view registered last sets the scale. Were 1.5 still in force, the character below would
    // come to 136 instead of 90, as 90.7 * 1.5 is 136.05 before the fraction is dropped.
    document->registerView(&plain);
    block->width = 907;
    block->imageAttributes().m_usXRatio = 100;
    const struct {
        uint32_t start, end;
        double width;
    } cases[] = { { 0, 1, 90.0 }, { 0, 0, 0.0 }, { 1, 1, 0.0 }, { 1, 2, 0.0 }, { 0, 2, 0.0 } };
    // The picture is one character long, so just the range from 0 to 1 has a width. A range
    // running past the end, such as 0 to 2, gives 0 and is not cut back to the character.
    for (const auto& c : cases)
        EXPECT_EQ(block->widthBetweenStart(c.start, c.end), c.width) << c.start << "-" << c.end;
    EXPECT_EQ(block->blockLength(), 1u);
    EXPECT_EQ(block->text(), u" ");
    document->unregisterView(&plain);
}

TEST_F(PlainTextImage, CopiesKeepOrDropTheOwnStyle)
{
    Ref<StyleChange> style = StyleChange::initWithBold(true, false, false, 0, 14, 0xFF0000FF, 0xFFFFFF00);
    // A mask other than zero, so that a copy which dropped it would be noticed.
    style->mask = StyleChange::kBold;
    Ref<Document> document = Document::Create();
    Paragraph& paragraph = document->makeParagraph();
    Ref<ImageBlock> block = ImageBlock::initWithImage(MakePicture(6, 4), style);
    paragraph.addObject2(block);
    block->imageAttributes().m_usXRatio = 1500;
    block->imageAttributes().SetDescription(String::Create(u"a chart"));

    Ref<ImageBlock> copy = block->copy();
    ASSERT_TRUE(copy->ownStyle());
    // The copy owns a separate but equal style, so changing one block's style later leaves the
    // other's alone.
    EXPECT_NE(copy->ownStyle(), style.get());
    EXPECT_TRUE(copy->ownStyle()->isEqualTo(*style));
    EXPECT_EQ(copy->ownStyle()->mask, StyleChange::kBold);
    EXPECT_EQ(copy->imageAttributes().m_usXRatio, 1500);
    EXPECT_EQ(copy->imageWidth(), 6);
    ASSERT_TRUE(copy->image());

    // Made from another block: the given style (shared), the same picture,
    // its size, original size and ratios.
    Ref<StyleChange> other = StyleChange::Create();
    Ref<ImageBlock> fromBlock = ImageBlock::initWithImageBlock(*block, other);
    EXPECT_EQ(fromBlock->ownStyle(), other.get());
    // This route shares the picture object itself, while the pixels of its stored bytes are
    // compared separately below. Its original width is 6 * 18 = 108.
    EXPECT_EQ(fromBlock->image(), block->image());
    EXPECT_EQ(fromBlock->imageWidth(), 6);
    EXPECT_EQ(fromBlock->imageHeight(), 4u);
    EXPECT_EQ(fromBlock->imageAttributes().m_usXRatio, 1500);
    EXPECT_EQ(fromBlock->imageAttributes().m_uiOriginalWidth, 108u);
    EXPECT_EQ(PixelsOf(fromBlock->imageAttributes().data()), PixelsOf(block->imageAttributes().data()));

    // The third way of copying drops the own style but keeps the record with its ratio and
    // description. The clone then answers the document's default style, even though it was added
    // to no paragraph here.
    RefPtr<BaseChildObject> object = block->copyObject();
    auto* cloned = DynamicCast<ImageBlock>(object.get());
    ASSERT_TRUE(cloned);
    EXPECT_FALSE(cloned->ownStyle());
    EXPECT_EQ(cloned->style(), document->defaultParagraphStyle());
    EXPECT_EQ(cloned->imageAttributes().m_usXRatio, 1500);
    ASSERT_TRUE(cloned->imageAttributes().GetDescription());
    EXPECT_EQ(cloned->imageAttributes().GetDescription()->View(), u"a chart");
    // Its own bytes, not the original's.
    EXPECT_NE(cloned->imageAttributes().data().data(), block->imageAttributes().data().data());
    EXPECT_EQ(PixelsOf(cloned->imageAttributes().data()), PixelsOf(block->imageAttributes().data()));
    EXPECT_EQ(cloned->imageHeight(), 4u);
}

TEST_F(PlainTextImage, ParagraphsCountAPictureAsOneCharacter)
{
    Ref<Paragraph> held = Paragraph::init();
    Paragraph& paragraph = *held;
    // The style has to be pushed before the picture is added, as addImage gives the new block the
    // style current at that moment. The paragraph belongs to no document, so the style can come
    // from nowhere else.
    paragraph.pushStyle(StyleChange::initWithBold(false, true, false, 0, 18, 0x000000FF, 0xFFFFFF00));
    paragraph.addImage(MakePicture(2, 2));
    EXPECT_FALSE(paragraph.isEmpty());
    EXPECT_EQ(paragraph.getCharacterCount(), 1u);
    auto* image = DynamicCast<ImageBlock>(paragraph.objectAtIndex(0));
    ASSERT_TRUE(image && image->ownStyle());
    EXPECT_TRUE(image->ownStyle()->italic);
    EXPECT_EQ(image->ownStyle()->fontSize, 18);
    EXPECT_EQ(image->ownStyle()->mask, 0);
}

TEST_F(PlainTextImage, PicturesTakeTheStyleShownBeforeThem)
{
    Ref<Document> document = Document::Create();
    Paragraph& first = document->makeParagraph();
    // A new paragraph starts with an empty text block, and its style would count as shown before
    // the picture. Removing it leaves the first picture with nothing in front of it, so it falls
    // back to the document's default.
    first.removeAllBlocks();
    Ref<ImageBlock> leading = ImageBlock::initWithImage(nullptr, nullptr);
    first.addObject2(leading);
    Ref<StyleChange> bold = StyleChange::initWithBold(true, false, false, 0, 11, 0x000000FF, 0xFFFFFF00);
    first.addTextBlockWithText(u"bold", bold, true);
    Ref<ImageBlock> styled = ImageBlock::initWithImage(nullptr, StyleChange::Create());
    // This own style is not bold and has size 12, while the text before it is bold at 11, so a
    // pass that overwrote it would show up in both checks.
    first.addObject2(styled);
    // In a cell of the next paragraph's table: the walk carries the style on.
    Ref<ImageBlock> inCell = ImageBlock::initWithImage(nullptr, nullptr);
    document->makeTable().addRow().addCell().makeParagraph().addObject2(inCell);

    document->EnsureValidDocumentOnLoad();
    ASSERT_TRUE(leading->ownStyle());
    EXPECT_TRUE(leading->ownStyle()->isEqualTo(*document->defaultParagraphStyle()));
    // The picture gets a style equal to the default but not the same object, so restyling the
    // picture does not restyle the document's default.
    EXPECT_NE(leading->ownStyle(), document->defaultParagraphStyle());
    // One with a style of its own keeps it.
    EXPECT_FALSE(styled->ownStyle()->bold);
    EXPECT_EQ(styled->ownStyle()->fontSize, 12);
    ASSERT_TRUE(inCell->ownStyle());
    // The cell's paragraph was made with one empty text block in the
    // default style, which comes before the picture.
    EXPECT_TRUE(inCell->ownStyle()->isEqualTo(*document->defaultParagraphStyle()));

    Ref<Document> other = Document::Create();
    Paragraph& paragraph = other->makeParagraph();
    // Even the empty text block of a new paragraph hands its style on: it is turned bold here, and
    // the picture after it comes out bold at 11.
    DynamicCast<TextBlock>(paragraph.objectAtIndex(0))->setStyle(bold);
    Ref<ImageBlock> after = ImageBlock::initWithImage(nullptr, nullptr);
    paragraph.addObject2(after);
    other->EnsureImagesHaveStyles();
    ASSERT_TRUE(after->ownStyle());
    EXPECT_TRUE(after->ownStyle()->bold);
    EXPECT_EQ(after->ownStyle()->fontSize, 11);
    EXPECT_EQ(after->ownStyle()->mask, 0);
}

TEST_F(PlainTextImage, TheTextWriterWritesAPictureAsOneControlCharacter)
{
    Ref<Document> document = WPDocumentFromText(u"ab\r\ncd", nullptr, nullptr);
    auto* paragraph = DynamicCast<Paragraph>(document->objectAtIndex(0));
    // Index 1 counts blocks, not characters: the picture goes after the block holding "ab". The
    // block without a picture added next is written as the same control character.
    paragraph->insertObject(ImageBlock::initWithImage(MakePicture(1, 1), nullptr), 1);
    paragraph->addObject2(ImageBlock::initWithImage(nullptr, nullptr));
    EXPECT_EQ(WPDocumentTextUnits(*document, TextSave::AsRead), u"ab\x01\x01\r\ncd");
    Ref<Data> bytes = WPDocumentToTextData(*document, nullptr, nullptr, TextSave::Fresh);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes->Bytes()), bytes->Length()), "ab\x01\x01\r\ncd");
}

// A package that cannot be read, a missing entry and an entry without content all give an empty
// string, so callers can only test for something being there.
std::string EntryText(const Data& package, const char16_t* name)
{
    RefPtr<ZipFile> zip = ZipHelper::ReadZipFileFromData(Ref<Data>(const_cast<Data&>(package)));
    if (!zip)
        return std::string();
    Ref<String> path = String::Create(name);
    ZippedFile* entry = zip->FindZippedFile(path.get());
    RefPtr<Data> bytes = entry ? ZipHelper::Decompress(entry) : nullptr;
    return bytes ? std::string(reinterpret_cast<const char*>(bytes->Bytes()), bytes->Length()) : std::string();
}

TEST_F(PlainTextImage, ConversionMakesInlinePicturesOfTheStoredBytes)
{
    Ref<Document> document = Document::Create();
    Paragraph& only = document->makeParagraph();
    // Without the empty text block, the picture must be the sole object of the converted
    // paragraph, as checked below.
    only.removeAllBlocks();
    Ref<ImageBlock> picture = ImageBlock::initWithImage(MakePicture(120, 80), nullptr);
    picture->imageAttributes().m_usXRatio = 500;
    only.addObject2(picture);
    // Mixed with text, in order; a picture without bytes adds nothing; one
    // too wide for the engine's 16-bit twips is held at the widest.
    Paragraph& mixed = document->makeParagraph();
    DynamicCast<TextBlock>(mixed.objectAtIndex(0))->setText(u"see ");
    Ref<ImageBlock> wide = ImageBlock::initWithImage(MakePicture(3, 2), nullptr);
    wide->imageAttributes().m_uiOriginalWidth = 100000;
    mixed.addObject2(wide);
    mixed.addObject2(ImageBlock::initWithImage(nullptr, nullptr));
    mixed.addText(u" here");
    // A picture in a table cell goes into the engine cell.
    document->makeTable().addRow().addCell().makeParagraph().addObject2(
        ImageBlock::initWithImage(MakePicture(4, 4), nullptr));

    Ref<Document1> word = Document1FromDocument(*document);
    BaseChildObject1& section = *word->GetDocumentContent()->GetObjectEx(0);
    // Two paragraphs and the table, in the order they were made.
    ASSERT_EQ(section.GetObjectCount(), 3u);
    auto* first = static_cast<Paragraph1*>(section.GetObjectEx(0));
    ASSERT_EQ(first->GetObjectCount(), 1u);
    auto* item = dynamic_cast<InlineItem*>(first->GetObjectEx(0));
    ASSERT_TRUE(item);
    auto* image = dynamic_cast<KelmoImage*>(item->GetGraphic());
    ASSERT_TRUE(image);
    ImageAttributes1* attributes = image->GetImageAttributes();
    EXPECT_EQ(attributes->m_type, ImageAttributes1::kImagePNG);
    EXPECT_EQ(attributes->m_uiOriginalWidth, 2160);
    EXPECT_EQ(attributes->m_uiOriginalHeight, 1440);
    EXPECT_EQ(attributes->m_usXRatio, 500);
    // 2160 units at ratio 500 are 1080, and 1080 / 1440 = 0.75 inches. The height keeps its full
    // ratio: 1440 / 1440 = 1.
    EXPECT_DOUBLE_EQ(item->GetWidth(), 0.75);
    EXPECT_DOUBLE_EQ(item->GetHeight(), 1.0);
    ASSERT_TRUE(attributes->GetData());
    const std::span<const uint8_t> stored = picture->imageAttributes().data();
    // Compared byte for byte, not by pixels: the conversion has to hand the stored file on without
    // encoding it again.
    EXPECT_EQ(attributes->GetData()->Vector(), std::vector<uint8_t>(stored.begin(), stored.end()));

    auto* second = static_cast<Paragraph1*>(section.GetObjectEx(1));
    std::vector<std::string> kinds;
    // Children that are neither text nor pictures are passed over, so the list shows the order of
    // those two kinds.
    for (uint32_t i = 0; i < second->GetObjectCount(); ++i) {
        BaseChildObject1* child = second->GetObjectEx(i);
        if (auto* run = dynamic_cast<TextRunBase*>(child))
            kinds.push_back("text " + String::Create(run->GetText_()->View())->UTF8());
        else if (auto* inlined = dynamic_cast<InlineItem*>(child))
            kinds.push_back("picture "
                + std::to_string(
                    dynamic_cast<KelmoImage*>(inlined->GetGraphic())->GetImageAttributes()->m_uiOriginalWidth));
    }
    // The width of 100000 comes out as 32767, and the picture without bytes leaves no entry
    // between the two neighbours. The double space is one from the label and one from the text.
    EXPECT_EQ(kinds, (std::vector<std::string> { "text see ", "picture 32767", "text  here" }));

    // Through the new-package writer: the pictures of the body and of the
    // cell become media parts, none left out.
    DOCXReaderWriter::DOCXWalkReport report;
    word->GetDocumentContent()->ClearCache();
    Ref<DOCXDocument> package = DOCXReaderWriter::DOCXDocumentFromDocument(word.get(), &report);
    EXPECT_EQ(report.pictures, 0u);
    RefPtr<Data> saved = package->SaveToData();
    ASSERT_TRUE(saved);
    const std::string media = EntryText(*saved, u"word/media/image1.png");
    EXPECT_EQ(std::vector<uint8_t>(media.begin(), media.end()), std::vector<uint8_t>(stored.begin(), stored.end()));
    // Three pictures carry bytes: the first, the wide one and the one in the cell. The third media
    // part is therefore the cell's, and the block without bytes used up no number.
    EXPECT_FALSE(EntryText(*saved, u"word/media/image3.png").empty());
    // The drawing's extent is in units of 914400 to the inch: 0.75 inches is 685800 and 1 inch is
    // 914400.
    EXPECT_NE(
        EntryText(*saved, u"word/document.xml").find("<wp:extent cx=\"685800\" cy=\"914400\"/>"), std::string::npos);
}

} // namespace
} // namespace kelmo::wp
