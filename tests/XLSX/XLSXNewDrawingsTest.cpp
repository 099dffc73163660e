// New pictures and shapes placed on a worksheet reach the saved package:
// a one-cell anchor where the object's corner stands, the picture's bytes
// as a media entry, the part's relationships and content types; a sheet
// with a drawing part gets the anchors appended and keeps the rest of the
// package's bytes; undo and redo take the anchor out and put it back; a
// drawing part or relationships that do not read refuse what they cannot
// hold, and nothing else changes.

#include "XLSXTestSupport.h"

#include "Engine/Base/Drawing/ImageAttributes1.h"
#include "Engine/OfficeDocument/Shapes/KelmoImage.h"
#include "Engine/Spreadsheet/Drawings/Drawing.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/XLSXReaderWriter/XLSXReaderWriter.h"

#include <gtest/gtest.h>

namespace kelmo {
namespace {

using namespace xlsxtest;

// A 4 x 2 red picture.
const uint8_t kPNG[] = { 0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52,
    0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x02, 0x08, 0x02, 0x00, 0x00, 0x00, 0xf0, 0xca, 0xea, 0x34, 0x00, 0x00,
    0x00, 0x12, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0x3c, 0x21, 0x27, 0xc7, 0x00, 0x03, 0x4c, 0x0c, 0x48, 0x00,
    0x00, 0x19, 0x58, 0x01, 0x08, 0xa3, 0x70, 0xb7, 0x4e, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42,
    0x60, 0x82 };

Ref<KelmoImage> Picture()
{
    Ref<ImageAttributes1> attributes = ImageAttributes1::Create();
    attributes->SetData(Data::Create(std::vector<uint8_t>(std::begin(kPNG), std::end(kPNG))).get());
    attributes->m_type = ImageAttributes1::kImagePNG;
    Ref<KelmoImage> image = KelmoImage::Create(nullptr, nullptr);
    image->SetImage(attributes.get());
    return image;
}

Ref<KelmoObjectBase> Shape(int type)
{
    RefPtr<KelmoObjectBase> shape = KelmoObjectBase::CreateObjectFromType_(type, nullptr, nullptr);
    EXPECT_TRUE(shape);
    return shape.releaseNonNull();
}

size_t Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

RefPtr<Workbook> Open(const Data& zip)
{
    Ref<XLSXDocument> package = ReadPackage(zip);
    return XLSXReaderWriter::WorkbookFromXLSXDocument(*package);
}

RefPtr<Data> Save(Workbook& book)
{
    return XLSXReaderWriter::WorkbookToXLSXData(book, nullptr, false);
}

// Columns of 72 points and rows of 18: a corner at (1.5 in, 0.75 in) lies
// half way into B, half way into row 3.
Entries PlainBook()
{
    return MakeWorkbookEntries({ { "S",
        R"(<sheetFormatPr defaultRowHeight="18" customHeight="1"/><cols><col min="1" max="10" width="9.140625" customWidth="1"/></cols><sheetData/>)" } });
}

TEST(XLSXNewDrawings, PictureAndShapeMakeADrawingPart)
{
    RefPtr<Workbook> book = Open(*MakeZip(PlainBook()));
    ASSERT_TRUE(book);
    Worksheet* sheet = book->FindWorksheetByIndex(0);
    const double colWidth = sheet->GetColWidth(1) / 72.0, rowHeight = sheet->GetRowHeight(2) / 72.0;
    const double x = colWidth * 1.5, y = rowHeight * 2.5;
    Ref<KelmoImage> picture = Picture();
    SpreadsheetGraphicWrapper* placed = sheet->InsertFloatingObject(*picture, x, y, x + 2, y + 0.8);
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->GetAnchorType(), SpreadsheetGraphicWrapper::kAnchorOneCell);
    EXPECT_EQ(placed->GetFromCol_(), 1u);
    EXPECT_EQ(placed->GetFromRow_(), 2u);
    EXPECT_NEAR(placed->GetAbsoluteX(), x, 1e-9);
    EXPECT_NEAR(placed->GetAbsoluteY(), y, 1e-9);
    // The object sits at the wrapper's corner with its size.
    double l = 0, t = 0, r = 0, b = 0;
    picture->GetExtent(&l, &t, &r, &b);
    EXPECT_NEAR(l, 0, 1e-9);
    EXPECT_NEAR(r - l, 2, 1e-9);
    EXPECT_NEAR(b - t, 0.8, 1e-9);
    Ref<KelmoObjectBase> ellipse = Shape(KelmoObjectBase::kTypeEllipse);
    ASSERT_TRUE(sheet->InsertFloatingObject(*ellipse, 0.25, 3, 1.25, 4));
    EXPECT_TRUE(book->IsDirty());

    RefPtr<Data> saved = Save(*book);
    ASSERT_TRUE(saved);
    std::map<std::string, std::string> entries = EntriesOf(*saved);
    const std::string& drawing = entries["xl/drawings/drawing1.xml"];
    EXPECT_EQ(Count(drawing, "<xdr:oneCellAnchor"), 2u) << drawing;
    EXPECT_NE(drawing.find("<xdr:from><xdr:col>1</xdr:col><xdr:colOff>"
                  + std::to_string(std::llround(colWidth * 0.5 * 914400)) + "</xdr:colOff><xdr:row>2</xdr:row>"),
        std::string::npos)
        << drawing;
    EXPECT_NE(drawing.find("<xdr:ext cx=\"1828800\" cy=\"731520\"/>"), std::string::npos) << drawing;
    EXPECT_NE(drawing.find("r:embed=\"rId1\""), std::string::npos);
    EXPECT_NE(drawing.find("prst=\"ellipse\""), std::string::npos);
    EXPECT_NE(entries["xl/worksheets/sheet1.xml"].find("r:id=\"rId1\"/></worksheet>"), std::string::npos)
        << entries["xl/worksheets/sheet1.xml"];
    EXPECT_NE(
        entries["xl/worksheets/_rels/sheet1.xml.rels"].find("Target=\"../drawings/drawing1.xml\""), std::string::npos);
    EXPECT_NE(entries["xl/drawings/_rels/drawing1.xml.rels"].find("Target=\"../media/image1.png\""), std::string::npos);
    EXPECT_EQ(entries["xl/media/image1.png"], std::string(std::begin(kPNG), std::end(kPNG)));
    const std::string& types = entries["[Content_Types].xml"];
    EXPECT_NE(types.find("Extension=\"png\" ContentType=\"image/png\""), std::string::npos) << types;
    EXPECT_NE(types.find("PartName=\"/xl/drawings/drawing1.xml\""), std::string::npos) << types;

    // Read back: one drawing of two objects where they were put.
    RefPtr<Workbook> again = Open(*saved);
    ASSERT_TRUE(again);
    Worksheet* read = again->FindWorksheetByIndex(0);
    ASSERT_EQ(read->GetDrawingCount(), 1u);
    Drawing* part = read->GetDrawing(0);
    ASSERT_EQ(part->GetGraphicWrapperCount(), 2u);
    SpreadsheetGraphicWrapper* first = part->GetGraphicWrapper(0);
    EXPECT_EQ(first->GetFromCol_(), 1u);
    EXPECT_NEAR(first->GetAbsoluteX(), x, 1e-5);
    EXPECT_NEAR(first->GetWidth(), 2, 1e-5);
    ASSERT_TRUE(DynamicCast<KelmoImage>(first->GetGraphic()));
    ASSERT_TRUE(part->GetGraphicWrapper(1)->GetGraphic());
    EXPECT_EQ(part->GetGraphicWrapper(1)->GetGraphic()->GetQuvShapeType(), KelmoObjectBase::kTypeEllipse);
    EXPECT_NEAR(part->GetGraphicWrapper(1)->GetAbsoluteY(), 3, 1e-5);
}

TEST(XLSXNewDrawings, UndoAndRedoTakeTheAnchorOutAndBack)
{
    RefPtr<Workbook> book = Open(*MakeZip(PlainBook()));
    ASSERT_TRUE(book);
    Worksheet* sheet = book->FindWorksheetByIndex(0);
    Ref<KelmoObjectBase> rectangle = Shape(KelmoObjectBase::kTypeRectangle);
    const uint32_t revision = sheet->GetFloatingObjectsRevision();
    ASSERT_TRUE(sheet->InsertFloatingObject(*rectangle, 1, 1, 2, 2));
    EXPECT_NE(sheet->GetFloatingObjectsRevision(), revision);
    auto anchors = [&] {
        RefPtr<Data> saved = Save(*book);
        return saved ? Count(EntriesOf(*saved)["xl/drawings/drawing1.xml"], "<xdr:oneCellAnchor") : 99;
    };
    auto objects = [&] { return sheet->GetDrawing(0) ? sheet->GetDrawing(0)->GetGraphicWrapperCount() : 0; };
    EXPECT_EQ(anchors(), 1u);
    ASSERT_TRUE(book->Undo());
    EXPECT_EQ(objects(), 0u);
    EXPECT_EQ(anchors(), 0u);
    ASSERT_TRUE(book->Redo());
    EXPECT_EQ(objects(), 1u);
    EXPECT_EQ(anchors(), 1u);
    // Undone twice in a row the second finds nothing of its own to undo.
    ASSERT_TRUE(book->Undo());
    EXPECT_FALSE(sheet->TakeFloatingObject_(*SpreadsheetGraphicWrapper::Create(sheet)));
    EXPECT_EQ(anchors(), 0u);

    // An undone picture takes its entry and relationship along; redone,
    // they come back and the picture's reference follows its relationship.
    Ref<KelmoImage> picture = Picture();
    ASSERT_TRUE(sheet->InsertFloatingObject(*picture, 1, 1, 2, 2));
    auto saved = [&] {
        RefPtr<Data> bytes = Save(*book);
        return bytes ? EntriesOf(*bytes) : std::map<std::string, std::string> {};
    };
    std::map<std::string, std::string> entries = saved();
    EXPECT_EQ(entries.count("xl/media/image1.png"), 1u);
    ASSERT_TRUE(book->Undo());
    entries = saved();
    EXPECT_EQ(entries.count("xl/media/image1.png"), 0u);
    EXPECT_EQ(entries["xl/drawings/_rels/drawing1.xml.rels"].find("image1.png"), std::string::npos);
    EXPECT_EQ(Count(entries["xl/drawings/drawing1.xml"], "<xdr:oneCellAnchor"), 0u);
    ASSERT_TRUE(book->Redo());
    entries = saved();
    EXPECT_EQ(entries["xl/media/image1.png"], std::string(std::begin(kPNG), std::end(kPNG)));
    RefPtr<Workbook> again = Open(*Save(*book));
    ASSERT_TRUE(again);
    Drawing* part = again->FindWorksheetByIndex(0)->GetDrawing(0);
    ASSERT_TRUE(part && part->GetGraphicWrapperCount() == 1);
    auto* image = DynamicCast<KelmoImage>(part->GetGraphicWrapper(0)->GetGraphic());
    ASSERT_TRUE(image && image->GetImageAttributes()->GetData());
    EXPECT_EQ(image->GetImageAttributes()->GetData()->Length(), sizeof kPNG);
}

// A move re-anchors the object in its part, new or read, and undo takes it
// back.
TEST(XLSXNewDrawings, MovesAreSavedAndUndone)
{
    RefPtr<Workbook> book = Open(*MakeZip(PlainBook()));
    ASSERT_TRUE(book);
    Worksheet* sheet = book->FindWorksheetByIndex(0);
    const double col = sheet->GetColWidth(0) / 72.0, row = sheet->GetRowHeight(0) / 72.0;
    Ref<KelmoObjectBase> shape = Shape(KelmoObjectBase::kTypeHexagon);
    SpreadsheetGraphicWrapper* placed = sheet->InsertFloatingObject(*shape, 0, 0, 1, 1);
    ASSERT_TRUE(placed);
    auto from = [&] {
        RefPtr<Data> saved = Save(*book);
        const std::string part = saved ? EntriesOf(*saved)["xl/drawings/drawing1.xml"] : "";
        const size_t at = part.find("<xdr:from>");
        return at == std::string::npos ? std::string() : part.substr(at, part.find("</xdr:from>", at) - at);
    };
    const std::string before = from();
    ASSERT_TRUE(sheet->MoveFloatingObject(*placed, col * 3, row * 5));
    EXPECT_EQ(from(),
        "<xdr:from><xdr:col>3</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>5</xdr:row><xdr:rowOff>0</xdr:rowOff>");
    EXPECT_FALSE(sheet->MoveFloatingObject(*placed, std::nan(""), 1));
    ASSERT_TRUE(book->Undo());
    EXPECT_EQ(from(), before);
    ASSERT_TRUE(book->Redo());
    EXPECT_NE(from().find("<xdr:col>3</xdr:col>"), std::string::npos);
}

// Objects the format has no form for, and extents that are no place.
TEST(XLSXNewDrawings, RefusalsChangeNothing)
{
    RefPtr<Workbook> book = Open(*MakeZip(PlainBook()));
    ASSERT_TRUE(book);
    Worksheet* sheet = book->FindWorksheetByIndex(0);
    Ref<KelmoImage> empty = KelmoImage::Create(nullptr, nullptr);
    EXPECT_FALSE(sheet->InsertFloatingObject(*empty, 0, 0, 1, 1));
    Ref<KelmoImage> picture = Picture();
    EXPECT_FALSE(sheet->InsertFloatingObject(*picture, std::nan(""), 0, 1, 1));
    EXPECT_FALSE(sheet->InsertFloatingObject(*picture, 0, 0, INFINITY, 1));
    EXPECT_FALSE(picture->GetParent());
    EXPECT_EQ(book->GetUndoCount(), 0u);
    RefPtr<Data> saved = Save(*book);
    ASSERT_TRUE(saved);
    EXPECT_EQ(EntriesOf(*saved).count("xl/drawings/drawing1.xml"), 0u);
    // Left of and above the sheet is its edge; a reversed extent is turned.
    SpreadsheetGraphicWrapper* placed = sheet->InsertFloatingObject(*picture, 1, 1, -3, -4);
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->GetFromCol_(), 0u);
    EXPECT_EQ(placed->GetFromRow_(), 0u);
    EXPECT_NEAR(placed->GetWidth(), 4, 1e-9);
    EXPECT_NEAR(placed->GetHeight(), 5, 1e-9);

    // A sheet of no backing keeps the object in the model only.
    Ref<Worksheet> loose = Worksheet::worksheet();
    Ref<KelmoObjectBase> shape = Shape(KelmoObjectBase::kTypeTriangle);
    EXPECT_TRUE(loose->InsertFloatingObject(*shape, 0, 0, 1, 1));
    EXPECT_EQ(loose->GetDrawing(0)->GetGraphicWrapperCount(), 1u);
}

// A corpus workbook whose sheet has a drawing part with a picture: the new
// anchor joins its part, the new picture takes a free name, and every other
// entry keeps its bytes.
TEST(XLSXNewDrawings, ExistingDrawingPartKeepsItsObjects)
{
    RefPtr<Data> original = ReadCorpusFile("generated/gen-xlsx-openpyxl.xlsx");
    if (!original)
        GTEST_SKIP() << "the corpus (KELMO_SHARED_DIR) is needed";
    const std::map<std::string, std::string> before = EntriesOf(*original);
    ASSERT_TRUE(before.count("xl/drawings/drawing1.xml"));
    RefPtr<Workbook> book = Open(*original);
    ASSERT_TRUE(book);
    // The sheet whose part is drawing1.
    Worksheet* sheet = nullptr;
    for (uint32_t i = 0; i < book->GetWorksheetCount() && !sheet; ++i) {
        Worksheet* candidate = book->FindWorksheetByIndex(i);
        if (candidate && candidate->GetDrawingCount() > 0 && candidate->GetDrawing(0)->GetGraphicWrapperCount() > 0)
            sheet = candidate;
    }
    ASSERT_TRUE(sheet);
    const uint32_t objects = sheet->GetDrawing(0)->GetGraphicWrapperCount();
    // A read object moved through the sheet's undoable step, then undone:
    // its part goes out as it came.
    SpreadsheetGraphicWrapper* read = sheet->GetDrawing(0)->GetGraphicWrapper(0);
    ASSERT_TRUE(sheet->MoveFloatingObject(*read, read->GetAbsoluteX() + 1, read->GetAbsoluteY()));
    ASSERT_TRUE(book->Undo());
    Ref<KelmoImage> picture = Picture();
    ASSERT_TRUE(sheet->InsertFloatingObject(*picture, 3, 3, 4, 3.5));
    RefPtr<Data> saved = Save(*book);
    ASSERT_TRUE(saved);
    std::map<std::string, std::string> after = EntriesOf(*saved);
    std::vector<std::string> changed;
    for (const auto& [name, bytes] : after) {
        auto found = before.find(name);
        if (found == before.end() || found->second != bytes)
            changed.push_back(name);
    }
    // The drawing part, its relationships and the new picture (the content
    // types have a Default for it); nothing else.
    EXPECT_EQ(changed,
        (std::vector<std::string> {
            "xl/drawings/_rels/drawing1.xml.rels", "xl/drawings/drawing1.xml", "xl/media/image2.png" }));
    EXPECT_EQ(after["xl/media/image1.png"], before.at("xl/media/image1.png"));
    EXPECT_EQ(after["xl/media/image2.png"], std::string(std::begin(kPNG), std::end(kPNG)));
    RefPtr<Workbook> again = Open(*saved);
    ASSERT_TRUE(again);
    uint32_t found = 0;
    for (uint32_t i = 0; i < again->GetWorksheetCount(); ++i) {
        Worksheet* candidate = again->FindWorksheetByIndex(i);
        if (candidate && candidate->GetDrawingCount() > 0
            && candidate->GetDrawing(0)->GetGraphicWrapperCount() == objects + 1)
            ++found;
    }
    EXPECT_EQ(found, 1u);
}

// Drawing parts that do not read, relationships that do not, a picture the
// part names but the package lacks, and relationships that name their own
// part: the workbook opens as before, and a new object is refused only
// where the part cannot take it.
TEST(XLSXNewDrawings, HostileDrawingParts)
{
    const std::string drawingRel
        = std::string("<Relationship Id=\"rD\" Type=\"") + kRel + "/drawing\" Target=\"../drawings/drawing1.xml\"/>";
    const std::string picture
        = R"(<xdr:wsDr xmlns:xdr="http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing" xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
          R"(<xdr:oneCellAnchor><xdr:from><xdr:col>0</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>0</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:from><xdr:ext cx="914400" cy="914400"/>)"
          R"(<xdr:pic><xdr:nvPicPr><xdr:cNvPr id="7" name="P"/><xdr:cNvPicPr/></xdr:nvPicPr><xdr:blipFill><a:blip r:embed="rP"/></xdr:blipFill><xdr:spPr/></xdr:pic><xdr:clientData/></xdr:oneCellAnchor></xdr:wsDr>)";
    const std::string pictureRels
        = std::string(R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)")
        + "<Relationship Id=\"rP\" Type=\"" + kRel + "/image\" Target=\"../media/image9.png\"/></Relationships>";
    // A part whose largest object id is the last a reader counts: full.
    const std::string full
        = R"(<xdr:wsDr xmlns:xdr="http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing" xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main">)"
          R"(<xdr:oneCellAnchor><xdr:from><xdr:col>0</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>0</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:from><xdr:ext cx="914400" cy="914400"/>)"
          R"(<xdr:sp><xdr:nvSpPr><xdr:cNvPr id="2147483646" name="S"/><xdr:cNvSpPr/></xdr:nvSpPr><xdr:spPr><a:prstGeom prst="rect"><a:avLst/></a:prstGeom></xdr:spPr></xdr:sp><xdr:clientData/></xdr:oneCellAnchor></xdr:wsDr>)";
    const std::string selfRels
        = std::string(R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)")
        + "<Relationship Id=\"rP\" Type=\"" + kRel + "/image\" Target=\"drawing1.xml\"/>"
        + "<Relationship Id=\"rQ\" Type=\"" + kRel + "/drawing\" Target=\"drawing1.xml\"/></Relationships>";
    struct Case {
        const char* what;
        std::string drawing; // empty: no entry
        std::string drawingRels; // empty: no entry
        bool picture, shape;
    };
    const Case cases[] = {
        { "not XML", "<xdr:wsDr><xdr:oneCellAnchor>", "", false, false },
        { "another root", "<worksheet/>", "", false, false },
        { "no part", "", "", false, false },
        { "relationships not XML", picture, "<Relationships", false, true },
        { "picture missing", picture, pictureRels, true, true },
        { "relationships naming their own part", picture, selfRels, true, true },
        { "no object id left", full, "", false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const bool withPicture : { true, false }) {
            Entries entries = MakeWorkbookEntries({ { "S", R"(<sheetData/><drawing r:id="rD"/>)" } });
            entries.push_back({ "xl/worksheets/_rels/sheet1.xml.rels",
                std::string(R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)")
                    + drawingRel + "</Relationships>" });
            if (!c.drawing.empty())
                entries.push_back({ "xl/drawings/drawing1.xml", c.drawing });
            if (!c.drawingRels.empty())
                entries.push_back({ "xl/drawings/_rels/drawing1.xml.rels", c.drawingRels });
            Ref<Data> zip = MakeZip(entries);
            RefPtr<Workbook> book = Open(*zip);
            ASSERT_TRUE(book);
            Worksheet* sheet = book->FindWorksheetByIndex(0);
            Ref<KelmoObjectBase> object
                = withPicture ? Ref<KelmoObjectBase>(Picture()) : Shape(KelmoObjectBase::kTypeDiamond);
            const bool placed = sheet->InsertFloatingObject(*object, 1, 1, 2, 2) != nullptr;
            EXPECT_EQ(placed, withPicture ? c.picture : c.shape);
            RefPtr<Data> saved = Save(*book);
            ASSERT_TRUE(saved);
            std::map<std::string, std::string> after = EntriesOf(*saved);
            if (!placed) {
                // Refused: the package goes out as it came.
                for (const auto& [name, bytes] : entries)
                    EXPECT_EQ(after[name], bytes) << name;
                EXPECT_EQ(after.size(), entries.size());
                continue;
            }
            EXPECT_EQ(Count(after["xl/drawings/drawing1.xml"], "<xdr:oneCellAnchor"), 2u);
            // The new object's id follows the part's largest.
            EXPECT_NE(after["xl/drawings/drawing1.xml"].find("<xdr:cNvPr id=\"8\""), std::string::npos);
            RefPtr<Workbook> again = Open(*saved);
            ASSERT_TRUE(again);
        }
    }
}

} // namespace
} // namespace kelmo
