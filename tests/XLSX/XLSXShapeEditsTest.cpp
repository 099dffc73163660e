// Fills and outlines of sheet shapes read from a file, changed through the
// fill's and line's public setters, reach the saved package inside the
// shape's own "xdr:spPr"; every other entry keeps its bytes; a kept copy of
// the properties put back gives the source's element; objects the back-end
// holds no element of (charts, objects undone out of their part) take no
// edit into any part.

#include "XLSXTestSupport.h"

#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/OfficeDocument/OfficeProtocolInfo.h"
#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"
#include "Engine/OfficeDocument/Styles/KelmoLineStyle.h"
#include "Engine/Spreadsheet/Drawings/Drawing.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/XLSXReaderWriter/XLSXReaderWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace kelmo {
namespace {
namespace shapeedits {

using namespace xlsxtest;

constexpr char kDrawing[] = "xl/drawings/drawing1.xml";

RefPtr<Workbook> Open(const Data& zip)
{
    Ref<XLSXDocument> package = ReadPackage(zip);
    return XLSXReaderWriter::WorkbookFromXLSXDocument(*package);
}

std::map<std::string, std::string> Saved(Workbook& book)
{
    RefPtr<Data> saved = XLSXReaderWriter::WorkbookToXLSXData(book, nullptr, false);
    return saved ? EntriesOf(*saved) : std::map<std::string, std::string> {};
}

// The n-th "xdr:spPr" element's text of a drawing part.
std::string Properties(const std::string& part, size_t n)
{
    size_t at = 0;
    for (size_t i = 0; i <= n; ++i) {
        at = part.find("<xdr:spPr", i == 0 ? 0 : at + 1);
        if (at == std::string::npos)
            return {};
    }
    const size_t end = part.find("</xdr:spPr>", at);
    return end == std::string::npos ? std::string() : part.substr(at, end + 11 - at);
}

// The entries whose bytes differ from the source's.
std::vector<std::string> Changed(
    const std::map<std::string, std::string>& before, const std::map<std::string, std::string>& after)
{
    std::vector<std::string> out;
    for (const auto& [name, bytes] : after) {
        auto found = before.find(name);
        if (found == before.end() || found->second != bytes)
            out.push_back(name);
    }
    return out;
}

KelmoGraphicObjectBase* ShapeAt(Workbook& book, uint32_t index)
{
    Worksheet* sheet = book.FindWorksheetByIndex(0);
    Drawing* drawing = sheet && sheet->GetDrawingCount() ? sheet->GetDrawing(0) : nullptr;
    SpreadsheetGraphicWrapper* wrapper = drawing ? drawing->GetGraphicWrapper(index) : nullptr;
    return wrapper ? DynamicCast<KelmoGraphicObjectBase>(wrapper->GetGraphic()) : nullptr;
}

// As the fill chooser writes a pick: the opacity before the colour, a type
// of none last.
void PutSolid(KelmoGraphicObjectBase& shape, uint32_t rgba, double opacity)
{
    KelmoFillStyle* fill = shape.GetOrCreateFillStyle();
    fill->SetFillType(KelmoFillStyle::kFillSolid);
    fill->SetOpacity_(opacity);
    fill->DoSetColor(rgba);
    fill->SetOpacity(opacity);
}

struct Corpus {
    RefPtr<Data> bytes;
    std::map<std::string, std::string> before;
    RefPtr<Workbook> book;
};

// An ellipse (solid CCFFCC, a black outline), a rectangle, a line and a
// rectangle of one sheet.
Corpus OpenShapes()
{
    Corpus c;
    c.bytes = ReadCorpusFile("poi/spreadsheet/56514.xlsx");
    if (!c.bytes)
        return c;
    c.before = EntriesOf(*c.bytes);
    c.book = Open(*c.bytes);
    return c;
}

TEST(XLSXShapeEdits, FillsAreWrittenIntoTheShapesOwnProperties)
{
    Corpus c = OpenShapes();
    if (!c.bytes)
        GTEST_SKIP() << "the corpus (KELMO_SHARED_DIR) is needed";
    ASSERT_TRUE(c.book);
    KelmoGraphicObjectBase* ellipse = ShapeAt(*c.book, 0);
    ASSERT_TRUE(ellipse && ellipse->GetProtocolInfo());
    const std::string source = c.before.at(kDrawing);

    struct Case {
        const char* what;
        int type;
        uint32_t rgba;
        double opacity;
        const char* fill;
    };
    const Case cases[] = {
        { "opaque red", KelmoFillStyle::kFillSolid, 0xFF0000FF, 1,
            "<a:solidFill><a:srgbClr val=\"FF0000\"/></a:solidFill>" },
        { "half see-through", KelmoFillStyle::kFillSolid, 0x336699FF, 0.5,
            "<a:solidFill><a:srgbClr val=\"336699\"><a:alpha val=\"50000\"/></a:srgbClr></a:solidFill>" },
        { "no fill", KelmoFillStyle::kFillNone, 0xFFFFFF00, 0, "<a:noFill/>" },
        { "opaque again", KelmoFillStyle::kFillSolid, 0x00FF00FF, 1,
            "<a:solidFill><a:srgbClr val=\"00FF00\"/></a:solidFill>" },
    };
    for (const Case& test : cases) {
        if (test.type == KelmoFillStyle::kFillSolid) {
            PutSolid(*ellipse, test.rgba, test.opacity);
        } else {
            KelmoFillStyle* fill = ellipse->GetOrCreateFillStyle();
            fill->SetColor_(test.rgba);
            fill->SetOpacity_(test.opacity);
            fill->SetFillType(KelmoFillStyle::kFillNone);
        }
        std::map<std::string, std::string> after = Saved(*c.book);
        const std::string properties = Properties(after[kDrawing], 0);
        // The fill took the place of the one before it, between the
        // geometry and the outline; nothing else of the element changed.
        EXPECT_NE(properties.find("</a:prstGeom>" + std::string(test.fill) + "<a:ln w=\"9525\">"), std::string::npos)
            << test.what << ": " << properties;
        EXPECT_EQ(Changed(c.before, after), std::vector<std::string> { kDrawing }) << test.what;
        for (size_t other = 1; other < 4; ++other)
            EXPECT_EQ(Properties(after[kDrawing], other), Properties(source, other)) << test.what << " " << other;
    }
    // Read back, the shape shows the last pick.
    const std::map<std::string, std::string> last = Saved(*c.book);
    RefPtr<Workbook> again = Open(*MakeZip(Entries(last.begin(), last.end())));
    ASSERT_TRUE(again);
    KelmoGraphicObjectBase* read = ShapeAt(*again, 0);
    ASSERT_TRUE(read && read->GetFillStyle());
    EXPECT_EQ(read->GetFillStyle()->GetFillType(), KelmoFillStyle::kFillSolid);
    EXPECT_EQ(read->GetFillStyle()->GetColor_() >> 8, 0x00FF00u);
}

TEST(XLSXShapeEdits, OutlinesAndLineEnds)
{
    Corpus c = OpenShapes();
    if (!c.bytes)
        GTEST_SKIP() << "the corpus (KELMO_SHARED_DIR) is needed";
    ASSERT_TRUE(c.book);
    KelmoGraphicObjectBase* ellipse = ShapeAt(*c.book, 0);
    ASSERT_TRUE(ellipse && ellipse->GetLineStyle());
    KelmoLineStyle* line = ellipse->GetLineStyle();
    line->SetThickness(2);
    line->SetStyle(2);
    line->SetColor(0x0000FF);
    std::string properties = Properties(Saved(*c.book)[kDrawing], 0);
    EXPECT_NE(properties.find("<a:ln w=\"25400\">"), std::string::npos) << properties;
    EXPECT_NE(properties.find("<a:prstDash val=\"dash\"/>"), std::string::npos) << properties;
    line->SetHasLine(false);
    properties = Properties(Saved(*c.book)[kDrawing], 0);
    EXPECT_NE(properties.find("<a:ln w=\"25400\"><a:noFill/>"), std::string::npos) << properties;
    EXPECT_EQ(properties.find("<a:solidFill><a:srgbClr val=\"000000\""), std::string::npos) << properties;
    // A width no reader takes and a dash style out of range.
    line->SetThickness(std::nan(""));
    line->SetThickness(1e9);
    line->SetStyle(99);
    properties = Properties(Saved(*c.book)[kDrawing], 0);
    EXPECT_NE(properties.find("<a:ln w=\"25400\">"), std::string::npos) << properties;
    EXPECT_NE(properties.find("<a:prstDash val=\"solid\"/>"), std::string::npos) << properties;

    // The line's ends, on the sheet's line.
    KelmoGraphicObjectBase* connector = ShapeAt(*c.book, 2);
    ASSERT_TRUE(connector && connector->GetProtocolInfo());
    connector->GetProtocolInfo()->SetLineEndArrow(connector, 6);
    properties = Properties(Saved(*c.book)[kDrawing], 2);
    EXPECT_NE(properties.find("<a:tailEnd type=\"triangle\" w=\"med\" len=\"med\"/>"), std::string::npos) << properties;
    connector->GetProtocolInfo()->SetLineEndArrow(connector, 0);
    EXPECT_EQ(Properties(Saved(*c.book)[kDrawing], 2).find("tailEnd"), std::string::npos);
}

TEST(XLSXShapeEdits, KeptPropertiesPutBackGiveTheSourceElement)
{
    Corpus c = OpenShapes();
    if (!c.bytes)
        GTEST_SKIP() << "the corpus (KELMO_SHARED_DIR) is needed";
    ASSERT_TRUE(c.book);
    KelmoGraphicObjectBase* shape = ShapeAt(*c.book, 3);
    ASSERT_TRUE(shape && shape->GetProtocolInfo());
    OfficeProtocolInfo* info = shape->GetProtocolInfo();
    RefPtr<Object> kept = info->KeepShapeProperties(shape);
    ASSERT_TRUE(kept);
    // Keeping reads: the part is not marked and keeps its bytes.
    EXPECT_TRUE(Changed(c.before, Saved(*c.book)).empty());
    PutSolid(*shape, 0x123456FF, 0.25);
    shape->GetLineStyle()->SetThickness(4);
    EXPECT_NE(Properties(Saved(*c.book)[kDrawing], 3), Properties(c.before.at(kDrawing), 3));
    ASSERT_TRUE(info->RestoreShapeProperties(shape, kept.get()));
    std::map<std::string, std::string> after = Saved(*c.book);
    for (size_t n = 0; n < 4; ++n)
        EXPECT_EQ(Properties(after[kDrawing], n), Properties(c.before.at(kDrawing), n)) << n;
    // Something that is no element puts nothing back.
    EXPECT_FALSE(info->RestoreShapeProperties(shape, String::Create(u"<xdr:spPr/>").get()));
    EXPECT_FALSE(info->RestoreShapeProperties(shape, nullptr));
}

TEST(XLSXShapeEdits, ObjectsWithoutAnElementTakeNoEdit)
{
    // A new shape is written with its look and then edited in its anchor;
    // undone out of its part, edits reach no part.
    RefPtr<Workbook> book = Open(*MakeZip(MakeWorkbookEntries({ { "S", "<sheetData/>" } })));
    ASSERT_TRUE(book);
    Worksheet* sheet = book->FindWorksheetByIndex(0);
    RefPtr<KelmoObjectBase> made
        = KelmoObjectBase::CreateObjectFromType_(KelmoObjectBase::kTypeEllipse, nullptr, nullptr);
    ASSERT_TRUE(made);
    ASSERT_TRUE(sheet->InsertFloatingObject(*made, 1, 1, 2, 2));
    auto* shape = DynamicCast<KelmoGraphicObjectBase>(made.get());
    ASSERT_TRUE(shape && shape->GetProtocolInfo());
    PutSolid(*shape, 0xABCDEFFF, 1);
    EXPECT_NE(Properties(Saved(*book)[kDrawing], 0).find("<a:srgbClr val=\"ABCDEF\"/>"), std::string::npos);
    ASSERT_TRUE(book->Undo());
    PutSolid(*shape, 0x111111FF, 1);
    EXPECT_EQ(Saved(*book)[kDrawing].find("111111"), std::string::npos);
    ASSERT_TRUE(book->Redo());
    EXPECT_NE(Properties(Saved(*book)[kDrawing], 0).find("<a:srgbClr val=\"ABCDEF\"/>"), std::string::npos);

    // A shape on a sheet of no backing has no protocol at all.
    Ref<Worksheet> loose = Worksheet::worksheet();
    RefPtr<KelmoObjectBase> free
        = KelmoObjectBase::CreateObjectFromType_(KelmoObjectBase::kTypeEllipse, nullptr, nullptr);
    ASSERT_TRUE(loose->InsertFloatingObject(*free, 0, 0, 1, 1));
    EXPECT_FALSE(free->GetProtocolInfo());
}

} // namespace shapeedits
} // namespace
} // namespace kelmo

namespace kelmo {
namespace {
namespace shapeedits {

// The anchor element (from "<xdr:twoCellAnchor", "<xdr:oneCellAnchor") of
// the n-th anchor of a part.
std::string AnchorText(const std::string& part, size_t n)
{
    size_t at = std::string::npos, from = 0;
    for (size_t i = 0; i <= n; ++i) {
        const size_t two = part.find("<xdr:twoCellAnchor", from), one = part.find("<xdr:oneCellAnchor", from);
        at = std::min(two, one);
        if (at == std::string::npos)
            return {};
        from = at + 1;
    }
    const size_t two = part.find("</xdr:twoCellAnchor>", at), one = part.find("</xdr:oneCellAnchor>", at);
    const size_t end = std::min(two, one);
    return end == std::string::npos ? std::string() : part.substr(at, end + 20 - at);
}

std::string Between(const std::string& text, const std::string& open, const std::string& close)
{
    const size_t at = text.find(open);
    const size_t end = at == std::string::npos ? at : text.find(close, at);
    return end == std::string::npos ? std::string() : text.substr(at, end + close.size() - at);
}

// A resize is written into the anchor as the file had it: a two-cell
// anchor's both cells, a one-cell anchor's cell and size; undo puts the
// anchor back.
TEST(XLSXShapeEdits, ResizedFramesKeepTheirAnchorKind)
{
    Corpus c = OpenShapes();
    if (!c.bytes)
        GTEST_SKIP() << "the corpus (KELMO_SHARED_DIR) is needed";
    ASSERT_TRUE(c.book);
    Worksheet* sheet = c.book->FindWorksheetByIndex(0);
    Drawing* drawing = sheet->GetDrawing(0);
    SpreadsheetGraphicWrapper* two = drawing->GetGraphicWrapper(0);
    SpreadsheetGraphicWrapper* one = drawing->GetGraphicWrapper(3);
    ASSERT_EQ(two->GetAnchorType(), SpreadsheetGraphicWrapper::kAnchorTwoCell);
    ASSERT_EQ(one->GetAnchorType(), SpreadsheetGraphicWrapper::kAnchorOneCell);
    const std::string source = c.before.at(kDrawing);
    const double col = sheet->GetColWidth(0) / 72.0, row = sheet->GetRowHeight(0) / 72.0;

    // Corner at the top-left of C3, two columns and four rows across.
    ASSERT_TRUE(sheet->PlaceFloatingObject(*two, col * 2, row * 2, col * 2, row * 4));
    std::string saved = Saved(*c.book)[kDrawing];
    std::string anchor = AnchorText(saved, 0);
    EXPECT_NE(anchor.find("<xdr:from><xdr:col>2</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>2</xdr:row><xdr:rowOff>0"),
        std::string::npos)
        << anchor;
    EXPECT_NE(anchor.find("<xdr:to><xdr:col>4</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>6</xdr:row><xdr:rowOff>0"),
        std::string::npos)
        << anchor;
    EXPECT_NEAR(two->GetWidth(), col * 2, 1e-9);
    EXPECT_NEAR(two->GetHeight(), row * 4, 1e-9);
    double l = 0, t = 0, r = 0, b = 0;
    two->GetGraphic()->GetExtent(&l, &t, &r, &b);
    EXPECT_NEAR(r - l, col * 2, 1e-9);

    // A one-cell anchor takes the size as its extent, 2 by 1 inches.
    ASSERT_TRUE(sheet->PlaceFloatingObject(*one, one->GetAbsoluteX(), one->GetAbsoluteY(), 2, 1));
    anchor = AnchorText(Saved(*c.book)[kDrawing], 3);
    EXPECT_EQ(anchor.rfind("<xdr:oneCellAnchor", 0), 0u) << anchor;
    EXPECT_NE(anchor.find("<xdr:ext cx=\"1828800\" cy=\"914400\"/>"), std::string::npos) << anchor;
    EXPECT_EQ(
        Between(anchor, "<xdr:from>", "</xdr:from>"), Between(AnchorText(source, 3), "<xdr:from>", "</xdr:from>"));
    EXPECT_FALSE(sheet->PlaceFloatingObject(*one, 0, 0, -1, 1));
    EXPECT_FALSE(sheet->PlaceFloatingObject(*one, 0, 0, std::nan(""), 1));

    // Each resize is one step: two undos give both anchors back.
    ASSERT_TRUE(c.book->Undo());
    ASSERT_TRUE(c.book->Undo());
    saved = Saved(*c.book)[kDrawing];
    for (size_t n : { 0u, 3u }) {
        EXPECT_EQ(Between(AnchorText(saved, n), "<xdr:from>", "</xdr:from>"),
            Between(AnchorText(source, n), "<xdr:from>", "</xdr:from>"))
            << n;
        EXPECT_EQ(Between(AnchorText(saved, n), "<xdr:to>", "</xdr:to>"),
            Between(AnchorText(source, n), "<xdr:to>", "</xdr:to>"))
            << n;
        EXPECT_EQ(Between(AnchorText(saved, n), "<xdr:ext ", "/>"), Between(AnchorText(source, n), "<xdr:ext ", "/>"))
            << n;
    }
    ASSERT_TRUE(c.book->Redo());
    EXPECT_NE(AnchorText(Saved(*c.book)[kDrawing], 0).find("<xdr:to><xdr:col>4</xdr:col>"), std::string::npos);
}

// Objects inserted into a sheet without drawings and all undone leave no
// drawing part behind: no part, relationship, override or element; redone,
// they come back in one part.
TEST(XLSXShapeEdits, UndoneInsertionsLeaveNoEmptyDrawingPart)
{
    const Entries entries = MakeWorkbookEntries({ { "S", "<sheetData/>" } });
    RefPtr<Workbook> book = Open(*MakeZip(entries));
    ASSERT_TRUE(book);
    Worksheet* sheet = book->FindWorksheetByIndex(0);
    const std::map<std::string, std::string> before = Saved(*book);
    auto noDrawing = [&](const std::map<std::string, std::string>& saved, const char* when) {
        EXPECT_EQ(saved.count(kDrawing), 0u) << when;
        EXPECT_EQ(saved.count("xl/drawings/_rels/drawing1.xml.rels"), 0u) << when;
        for (const auto& [name, bytes] : saved)
            EXPECT_EQ(bytes.find("drawing"), std::string::npos) << when << ": " << name << ": " << bytes;
        std::vector<std::string> names, was;
        for (const auto& entry : saved)
            names.push_back(entry.first);
        for (const auto& entry : before)
            was.push_back(entry.first);
        EXPECT_EQ(names, was) << when;
    };
    RefPtr<KelmoObjectBase> first
        = KelmoObjectBase::CreateObjectFromType_(KelmoObjectBase::kTypeEllipse, nullptr, nullptr);
    RefPtr<KelmoObjectBase> second
        = KelmoObjectBase::CreateObjectFromType_(KelmoObjectBase::kTypeRectangle, nullptr, nullptr);
    ASSERT_TRUE(first && second);
    ASSERT_TRUE(sheet->InsertFloatingObject(*first, 1, 1, 2, 2));
    ASSERT_TRUE(sheet->InsertFloatingObject(*second, 3, 1, 4, 2));
    EXPECT_NE(Saved(*book)[kDrawing].find("prst=\"rect\""), std::string::npos);
    ASSERT_TRUE(book->Undo());
    // One object left: the part stays.
    EXPECT_EQ(Saved(*book).count(kDrawing), 1u);
    ASSERT_TRUE(book->Undo());
    noDrawing(Saved(*book), "both undone");
    // The sheet's part reads as the source's but for its declarations.
    RefPtr<Workbook> reread = Open(*XLSXReaderWriter::WorkbookToXLSXData(*book, nullptr, false));
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->FindWorksheetByIndex(0)->GetDrawingCount(), 0u);

    ASSERT_TRUE(book->Redo());
    ASSERT_TRUE(book->Redo());
    std::map<std::string, std::string> redone = Saved(*book);
    ASSERT_EQ(redone.count(kDrawing), 1u);
    EXPECT_NE(redone[kDrawing].find("prst=\"ellipse\""), std::string::npos) << redone[kDrawing];
    EXPECT_NE(redone[kDrawing].find("prst=\"rect\""), std::string::npos) << redone[kDrawing];
    EXPECT_NE(redone["xl/worksheets/sheet1.xml"].find("<drawing "), std::string::npos);
    // Fills still reach the part after it was made again.
    auto* shape = DynamicCast<KelmoGraphicObjectBase>(first.get());
    ASSERT_TRUE(shape);
    PutSolid(*shape, 0x445566FF, 1);
    EXPECT_NE(Saved(*book)[kDrawing].find("<a:srgbClr val=\"445566\"/>"), std::string::npos);
    ASSERT_TRUE(book->Undo());
    ASSERT_TRUE(book->Undo());
    noDrawing(Saved(*book), "undone again");
}

} // namespace shapeedits
} // namespace
} // namespace kelmo

namespace kelmo {
namespace {
namespace shapeedits {

// Drawing parts of other spellings: the drawing vocabulary as the default
// namespace with DrawingML declared on the shape only, and a shape without
// properties; the edits are written in the part's drawing names (DrawingML
// declared on the root where it lacks it, the fill it replaces gone) and
// read back.
TEST(XLSXShapeEdits, PartsOfOtherPrefixesTakeTheEdit)
{
    const std::string rels = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    const std::string anchor
        = R"(<oneCellAnchor><from><col>1</col><colOff>0</colOff><row>1</row><rowOff>0</rowOff></from>)"
          R"(<ext cx="914400" cy="457200"/>)";
    const std::string part = R"(<wsDr xmlns="http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing">)"
        + anchor
        + R"(<sp macro="" textlink=""><nvSpPr><cNvPr id="2" name="S"/><cNvSpPr/></nvSpPr>)"
          R"(<spPr xmlns:d="http://schemas.openxmlformats.org/drawingml/2006/main"><d:prstGeom prst="ellipse"><d:avLst/></d:prstGeom>)"
          R"(<d:solidFill><d:srgbClr val="112233"/></d:solidFill></spPr></sp><clientData/></oneCellAnchor>)"
        + anchor
        + R"(<sp macro="" textlink=""><nvSpPr><cNvPr id="3" name="T"/><cNvSpPr/></nvSpPr></sp><clientData/></oneCellAnchor></wsDr>)";
    Entries entries = MakeWorkbookEntries({ { "S", R"(<sheetData/><drawing r:id="rD"/>)" } });
    entries.push_back({ "xl/worksheets/_rels/sheet1.xml.rels",
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rD" Type=")"
            + rels + R"(/drawing" Target="../drawings/drawing1.xml"/></Relationships>)" });
    entries.push_back({ kDrawing, part });
    RefPtr<Workbook> book = Open(*MakeZip(entries));
    ASSERT_TRUE(book);
    KelmoGraphicObjectBase* first = ShapeAt(*book, 0);
    KelmoGraphicObjectBase* bare = ShapeAt(*book, 1);
    ASSERT_TRUE(first && first->GetProtocolInfo());
    ASSERT_TRUE(bare && bare->GetProtocolInfo());
    PutSolid(*first, 0xAA0000FF, 1);
    PutSolid(*bare, 0x00BB00FF, 0.5);
    const std::string saved = Saved(*book)[kDrawing];
    EXPECT_NE(saved.find(R"(xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main")"), std::string::npos)
        << saved;
    EXPECT_NE(
        saved.find(R"(</d:prstGeom><a:solidFill><a:srgbClr val="AA0000"/></a:solidFill></spPr>)"), std::string::npos)
        << saved;
    EXPECT_EQ(saved.find("112233"), std::string::npos) << saved;
    EXPECT_NE(saved.find(R"(<spPr><a:solidFill><a:srgbClr val="00BB00"><a:alpha val="50000"/>)"), std::string::npos)
        << saved;
    const std::map<std::string, std::string> last = Saved(*book);
    RefPtr<Workbook> again = Open(*MakeZip(Entries(last.begin(), last.end())));
    ASSERT_TRUE(again);
    for (const auto& [index, colour, opacity] :
        { std::tuple { 0u, 0xAA0000u, 1.0 }, std::tuple { 1u, 0x00BB00u, 0.5 } }) {
        KelmoGraphicObjectBase* read = ShapeAt(*again, index);
        ASSERT_TRUE(read && read->GetFillStyle()) << index;
        EXPECT_EQ(read->GetFillStyle()->GetFillType(), KelmoFillStyle::kFillSolid) << index;
        EXPECT_EQ(read->GetFillStyle()->GetColor_() >> 8, colour) << index;
        EXPECT_NEAR(read->GetFillStyle()->GetOpacity(), opacity, 1.0 / 255) << index;
    }
}

} // namespace shapeedits
} // namespace
} // namespace kelmo
