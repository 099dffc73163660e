// A word-processing file with floating shapes and a floating picture,
// opened through the adaptors: one frame per floating item's graphic in a
// top-level container; touches move one, resize another by a corner handle
// and turn a third by a right angle; each step reaches the engine object,
// and the saved package holds the new placement.

#include "App/Frames/FrameTestSupport.h"
#include "ZipEntriesSupport.h"
#include "App/Classes/Adaptors/QuvAdaptors.h"
#include "Engine/Base/Helpers/ErrorOb.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Drawings/FloatingItem.h"
#include "Engine/Document/Drawings/ObjectAnchor.h"
#include "Engine/OfficeDocument/OfficeUIInfo.h"
#include "Engine/Document/Tree/BaseChildObject1.h"
#include "Engine/OfficeDocument/Drawing/HandleBase.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/UI/UITestHarness.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

namespace kelmo {
namespace {

using frametest::DisplayExtent;
using frametest::TestContainer;
using frametest::TestFrame;

// English Metric Units per inch, the length unit of DrawingML.
constexpr double kEMU = 914400;

// Declared once on the root element, so the fragments built below can use the prefixes without
// declaring them.
const char* const kNamespaces = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
                                "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
                                "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
                                "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
                                "xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\" "
                                "xmlns:wps=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\" "
                                "xmlns:v=\"urn:schemas-microsoft-com:vml\" "
                                "xmlns:o=\"urn:schemas-microsoft-com:office:office\"";

std::string EMU(double inches)
{
    return std::to_string(static_cast<long long>(inches * kEMU + 0.5));
}

// A floating item placed on the page at (x, y) inches, w x h inches.
std::string Anchor(int id, double x, double y, double w, double h, const std::string& graphic, const char* uri)
{
    // With simplePos off, the offsets in positionH and positionV count, and both are measured from
    // the page edge and not the margin. That is why x and y can be compared directly with GetLeft
    // and GetTop later. The id also serves as the stacking height.
    return "<w:drawing><wp:anchor distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\" simplePos=\"0\" relativeHeight=\""
        + std::to_string(id) + "\" behindDoc=\"0\" locked=\"0\" layoutInCell=\"1\" allowOverlap=\"1\">"
        + "<wp:simplePos x=\"0\" y=\"0\"/><wp:positionH relativeFrom=\"page\"><wp:posOffset>" + EMU(x)
        + "</wp:posOffset></wp:positionH><wp:positionV relativeFrom=\"page\"><wp:posOffset>" + EMU(y)
        + "</wp:posOffset></wp:positionV><wp:extent cx=\"" + EMU(w) + "\" cy=\"" + EMU(h)
        + "\"/><wp:effectExtent l=\"0\" t=\"0\" r=\"0\" b=\"0\"/><wp:wrapNone/><wp:docPr id=\"" + std::to_string(id)
        + "\" name=\"Item " + std::to_string(id) + "\"/><a:graphic><a:graphicData uri=\"" + uri + "\">" + graphic
        + "</a:graphicData></a:graphic></wp:anchor></w:drawing>";
}

// The size here has to agree with the one given to Anchor, as the file stores it in both places;
// callers pass the same numbers twice.
std::string Shape(double w, double h, const char* colour)
{
    return "<wps:wsp><wps:cNvSpPr/><wps:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"" + EMU(w) + "\" cy=\""
        + EMU(h) + "\"/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom><a:solidFill><a:srgbClr val=\""
        + colour + "\"/></a:solidFill><a:ln><a:noFill/></a:ln></wps:spPr><wps:bodyPr/></wps:wsp>";
}

std::string Picture(double w, double h)
{
    // rIdP must match the relationship id in document.xml.rels, which leads to the image part.
    return "<pic:pic><pic:nvPicPr><pic:cNvPr id=\"9\" name=\"P\"/><pic:cNvPicPr/></pic:nvPicPr><pic:blipFill>"
           "<a:blip r:embed=\"rIdP\"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill><pic:spPr><a:xfrm>"
           "<a:off x=\"0\" y=\"0\"/><a:ext cx=\""
        + EMU(w) + "\" cy=\"" + EMU(h)
        + "\"/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr></pic:pic>";
}

// A small green picture as PNG bytes.
std::string PictureBytes()
{
    // Any failure gives an empty string instead of PNG bytes.
    RefPtr<GraphicsContext> image = GraphicsContext::CreateImage(16, 12);
    if (!image)
        return {};
    image->Clear({ 0.1, 0.6, 0.2, 1 });
    // The process id in the name keeps test processes running side by side from overwriting each
    // other's file.
    const std::filesystem::path path
        = std::filesystem::temp_directory_path() / ("kelmo-frames-" + std::to_string(::getpid()) + ".png");
    if (!image->WritePNG(path.string()))
        return {};
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    return bytes;
}

// The uri tells the reader what graphicData contains, so this one goes with Shape and the next
// with Picture.
constexpr const char* kShapeURI = "http://schemas.microsoft.com/office/word/2010/wordprocessingShape";
constexpr const char* kPictureURI = "http://schemas.openxmlformats.org/drawingml/2006/picture";

// Items 1 to 3 as the touches below expect them; item 4 a floating VML
// shape the touches leave alone.
Ref<Data> FloatingPackage()
{
    // At 72 points to the inch, the margins put this shape at 0.5 and 7 inches from the page
    // corner.
    const std::string vml = "<w:pict><v:rect id=\"r4\" style=\"position:absolute;margin-left:36pt;margin-top:504pt;"
                            "width:144pt;height:72pt;z-index:4;mso-position-horizontal-relative:page;"
                            "mso-position-vertical-relative:page\" fillcolor=\"#3366cc\" stroked=\"f\"/></w:pict>";
    // The items lie far enough apart that a tap on one, or the move and the resize below, does not
    // reach a neighbour. The page of 12240 x 15840 twips is 612 x 792 points, the size of the
    // test's container.
    const std::string body = "<w:p><w:r>" + Anchor(1, 1, 1, 2, 1, Shape(2, 1, "CC3333"), kShapeURI)
        + Anchor(2, 1, 3, 2, 1.5, Picture(2, 1.5), kPictureURI)
        + Anchor(3, 4.5, 1, 2, 1, Shape(2, 1, "E0A020"), kShapeURI) + vml
        + "</w:r><w:r><w:t>Frames on a page.</w:t></w:r></w:p>"
        + "<w:sectPr><w:pgSz w:w=\"12240\" w:h=\"15840\"/><w:pgMar w:top=\"1440\" w:right=\"1440\" w:bottom=\"1440\" "
          "w:left=\"1440\" w:header=\"720\" w:footer=\"720\" w:gutter=\"0\"/></w:sectPr>";
    const std::pair<const char*, std::string> entries[] = {
        { "[Content_Types].xml",
            "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
            "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
            "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
            "<Default Extension=\"png\" ContentType=\"image/png\"/>"
            "<Override PartName=\"/word/document.xml\" "
            "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
            "</Types>" },
        { "_rels/.rels",
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rId1\" "
            "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
            "Target=\"word/document.xml\"/></Relationships>" },
        { "word/document.xml",
            std::string("<w:document ") + kNamespaces + "><w:body>" + body + "</w:body></w:document>" },
        { "word/_rels/document.xml.rels",
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rIdP\" "
            "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" "
            "Target=\"media/image1.png\"/></Relationships>" },
        { "word/media/image1.png", PictureBytes() },
    };
    return testzip::ZipOf(entries);
}

// Collects the items in the order the tree walk meets them, and the test relies on that being the
// order of the package. The pointers are borrowed, so the document must outlive the list.
std::vector<FloatingItem*> FloatingItems(Document1& document)
{
    std::vector<FloatingItem*> items;
    BaseChildObject1::FindInSubtree(*document.GetDocumentContent(), [&](BaseChildObject1& node) {
        if (node.IsKind(NodeKind::ObjectAnchor)) {
            if (FloatingItem* item = static_cast<ObjectAnchor&>(node).GetFloatingItem())
                items.push_back(item);
        }
        // False keeps the search going, so the walk visits the whole tree instead of ending at the
        // first item.
        return false;
    });
    return items;
}

// Returns empty text if the zip, the entry or its data cannot be had, so a failed save shows as
// text not found. The const_cast is there because Ref takes a non-const object.
std::string MainPart(const Data& package)
{
    RefPtr<ZipFile> zip = ZipHelper::ReadZipFileFromData(Ref<Data>(const_cast<Data&>(package)));
    ZippedFile* entry = zip ? zip->FindZippedFile(String::Create(u"word/document.xml").get()) : nullptr;
    RefPtr<Data> bytes = entry ? ZipHelper::Decompress(entry) : nullptr;
    return bytes ? std::string(reinterpret_cast<const char*>(bytes->Bytes()), bytes->Length()) : std::string();
}

// The text of the n-th (from 0) anchor element of the main part.
std::string AnchorText(const std::string& part, size_t n)
{
    size_t at = 0;
    for (size_t i = 0; i <= n; ++i) {
        // Starting one character past the last match finds the next anchor and not the same one
        // again. The VML shape sits in a w:pict element and is not counted.
        at = part.find("<wp:anchor", i == 0 ? 0 : at + 1);
        if (at == std::string::npos)
            return {};
    }
    const size_t end = part.find("</wp:anchor>", at);
    return end == std::string::npos ? std::string() : part.substr(at, end - at);
}

TEST(FrameDocument, TouchesMoveResizeAndTurnFloatingItemsAndTheSaveKeepsThem)
{
    Ref<Data> package = FloatingPackage();
    Ref<ErrorOb> error = ErrorOb::Create();
    Ref<OfficeUIInfo> info = OfficeUIInfo::Create();
    RefPtr<Document1> document
        = QuvAdaptors::DOCXReaderWriter::documentFromData(package.get(), error.get(), info.get());
    ASSERT_TRUE(document);
    std::vector<FloatingItem*> items = FloatingItems(*document);
    ASSERT_EQ(items.size(), 4u);

    UITestHarness harness(UIScreenProfile::Tablet());
    // At a scale of 72 one inch of the document is 72 units of the view, so the 612 x 792
    // container is a page of 8.5 x 11 inches.
    Ref<TestContainer> page = TestContainer::make({ 0, 0, 612, 792 }, 72);
    page->onPage = true;
    harness.window().addSubview(*page);
    std::vector<RefPtr<TestFrame>> frames;
    for (FloatingItem* item : items) {
        // Frames are made in the order of the items, so frames[i] shows items[i] in all the steps
        // below.
        frames.push_back(page->frameForObject(item->GetGraphic()));
        ASSERT_TRUE(frames.back());
    }
    ASSERT_EQ(page->viewObjects().size(), 4u);
    // One inch from the page edge is 72, less the margin of 18 around the shape; the width is 2 x
    // 72 plus a margin on both sides.
    EXPECT_EQ(frames[0]->frame(), (GraphicsRect { 72 - 18, 72 - 18, 144 + 36, 72 + 36 }));
    EXPECT_EQ(frames[1]->frame(), (GraphicsRect { 72 - 18, 216 - 18, 144 + 36, 108 + 36 }));
    // x and y count from the shape's own corner, so the margin of 18 is added to the frame's
    // origin. The frame is read at the time of the call, so a point taken before a move or resize
    // is out of date after it.
    auto at = [&](const TestFrame& frame, double x, double y) {
        const GraphicsRect f = frame.frame();
        return harness.pointInView(*page, { f.x + 18 + x, f.y + 18 + y });
    };
    // The point (60, 30) lies inside the item and away from its corners. The second that passes
    // afterwards separates the tap from the gesture that follows. Selecting one frame must also
    // drop the one selected before, hence the count of 1.
    auto select = [&](const TestFrame& frame) {
        harness.tap(at(frame, 60, 30));
        harness.advance(1);
        ASSERT_TRUE(page->isSelectedFrame(&frame));
        ASSERT_EQ(page->selectedObjects().size(), 1u);
    };

    // Move the first by (72, 36): an inch right, half an inch down.
    select(*frames[0]);
    const GraphicsPoint from = at(*frames[0], 60, 30);
    harness.drag(from, { from.x + 72, from.y + 36 });
    EXPECT_NEAR(items[0]->GetLeft(), 2, 1e-9);
    EXPECT_NEAR(items[0]->GetTop(), 1.5, 1e-9);
    EXPECT_NEAR(items[0]->GetWidth(), 2, 1e-9);
    EXPECT_NEAR(items[0]->GetHeight(), 1, 1e-9);
    harness.advance(1);

    // Resize the picture by its bottom right corner handle.
    select(*frames[1]);
    // The picture is 2 x 1.5 inches, so its bottom right corner is at (144, 108).
    const GraphicsPoint corner = at(*frames[1], 144, 108);
    // The touch is played step by step, not with drag, so that the grabbed handle can be checked
    // while the finger is still down.
    harness.touchDown(1, corner);
    ASSERT_TRUE(frames[1]->draggedHandle());
    EXPECT_EQ(frames[1]->draggedHandle()->GetHandleType(), HandleBase::kHandleBottomRight);
    harness.advance(0.05);
    // Four steps of (18, 9) add up to (72, 36), so the finger lifts where the last move left it.
    for (int step = 1; step <= 4; ++step) {
        harness.advance(0.05);
        harness.touchMove(1, { corner.x + 18 * step, corner.y + 9 * step });
    }
    harness.touchUp(1, { corner.x + 72, corner.y + 36 });
    // The opposite corner stays put, and the size grows by 1 x 0.5 inch to 3 x 2. The picture's
    // proportions change from 4:3 to 3:2, so this handle does not hold them.
    EXPECT_NEAR(items[1]->GetLeft(), 1, 1e-9);
    EXPECT_NEAR(items[1]->GetTop(), 3, 1e-9);
    EXPECT_NEAR(items[1]->GetWidth(), 3, 1e-9);
    EXPECT_NEAR(items[1]->GetHeight(), 2, 1e-9);
    EXPECT_NEAR(frames[1]->frame().width, 216 + 36, 1e-9);
    harness.advance(1);

    // Turn the third by a right angle with two fingers.
    select(*frames[2]);
    // (72, 36) is the centre of the 2 x 1 inch shape, so the fingers turn about its middle.
    harness.rotate(at(*frames[2], 72, 36), 30, std::numbers::pi / 2);
    EXPECT_NEAR(items[2]->GetGraphic()->GetRotation(), std::numbers::pi / 2, 1e-12);
    // Left and width describe the shape before rotation, so a quarter turn does not swap its
    // sides.
    EXPECT_NEAR(items[2]->GetLeft(), 4.5, 1e-9);
    EXPECT_NEAR(items[2]->GetWidth(), 2, 1e-9);
    // One change for each finished gesture: the taps and the single steps of the resize add none.
    EXPECT_EQ(page->counts["contentVisuallyChanged"], 3);

    // The VML shape was not touched.
    EXPECT_NEAR(items[3]->GetLeft(), 0.5, 1e-9);
    EXPECT_NEAR(items[3]->GetTop(), 7, 1e-9);

    RefPtr<Data> saved = QuvAdaptors::DOCXReaderWriter::dataFromDocument(document.get(), error.get(), info.get());
    ASSERT_TRUE(saved);
    const std::string part = MainPart(*saved);
    const std::string moved = AnchorText(part, 0), resized = AnchorText(part, 1), turned = AnchorText(part, 2);
    EXPECT_NE(moved.find("<wp:posOffset>" + EMU(2) + "</wp:posOffset>"), std::string::npos) << moved;
    EXPECT_NE(moved.find("<wp:posOffset>" + EMU(1.5) + "</wp:posOffset>"), std::string::npos) << moved;
    // The new size must be written to the anchor's extent and also to the picture's own transform.
    EXPECT_NE(resized.find("<wp:extent cx=\"" + EMU(3) + "\" cy=\"" + EMU(2) + "\"/>"), std::string::npos) << resized;
    EXPECT_NE(resized.find("<a:ext cx=\"" + EMU(3) + "\" cy=\"" + EMU(2) + "\"/>"), std::string::npos) << resized;
    // Rotation is stored in 60000ths of a degree: 90 x 60000 = 5400000.
    EXPECT_NE(turned.find("rot=\"5400000\""), std::string::npos) << turned;
    // The style text must come back exactly as FloatingPackage wrote it.
    EXPECT_NE(part.find("margin-left:36pt;margin-top:504pt"), std::string::npos);

    // Read again, the document holds what the touches made.
    RefPtr<Document1> reread = QuvAdaptors::DOCXReaderWriter::documentFromData(saved.get(), error.get(), info.get());
    ASSERT_TRUE(reread);
    std::vector<FloatingItem*> again = FloatingItems(*reread);
    ASSERT_EQ(again.size(), 4u);
    // The tolerance is wider than before the save because these values have been through whole
    // EMUs and 60000ths of a degree.
    EXPECT_NEAR(again[0]->GetLeft(), 2, 1e-6);
    EXPECT_NEAR(again[0]->GetTop(), 1.5, 1e-6);
    EXPECT_NEAR(again[1]->GetWidth(), 3, 1e-6);
    EXPECT_NEAR(again[1]->GetHeight(), 2, 1e-6);
    EXPECT_NEAR(again[2]->GetGraphic()->GetRotation(), std::numbers::pi / 2, 1e-6);
    EXPECT_NEAR(again[3]->GetLeft(), 0.5, 1e-6);

    // For the independent readers: the file before and after the touches.
    if (const char* out = std::getenv("KELMO_FRAMES_OUTPUT")) {
        std::ofstream(std::string(out) + "/before.docx", std::ios::binary)
            .write(reinterpret_cast<const char*>(package->Bytes()), static_cast<std::streamsize>(package->Length()));
        std::ofstream(std::string(out) + "/after.docx", std::ios::binary)
            .write(reinterpret_cast<const char*>(saved->Bytes()), static_cast<std::streamsize>(saved->Length()));
    }
}

} // namespace
} // namespace kelmo
