// An opened workbook's worksheet drawings as floating objects: a wrapper per
// anchor holding the object read from it, its extent turned with a box
// rotated near a right angle, and shape hyperlinks into the workbook or out.

#include "XLSXTestSupport.h"

#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/EmbeddedDocument.h"
#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/Styles/MarginInfo.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Styles/ParagraphStyleBase.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Engine/OfficeDocument/Drawing/KelmoDocumentObject.h"
#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/Spreadsheet/Drawings/Drawing.h"
#include "Engine/Spreadsheet/SpreadsheetHyperlink.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/XLSX/XLSXSetupShapeHelper.h"
#include "Engine/XLSX/XLSXSheet.h"
#include "Engine/XLSX/XLSXWorkbook.h"
#include "Engine/XLSXReaderWriter/XLSXReaderWriter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

namespace kelmo {
namespace {

using namespace xlsxtest;

// The wsDr start tag is left open on purpose: users append the anchors and then the closing tag.
// The xdr, a and r prefixes bound here are what the anchor snippets below rely on, so a snippet
// using another prefix would need its binding added here.
constexpr const char* kDrawingOpen
    = R"(<xdr:wsDr xmlns:xdr="http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing")"
      R"( xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main")"
      R"( xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)";

// A rectangle anchored over columns 1 to 3 and rows 2 to 3; cNvPr takes
// extra children (a hyperlink), xfrm a rotation, txBody paragraphs.
std::string AnchoredShape(const std::string& rot, const std::string& cNvPrChildren = "", const std::string& body = "")
{
    // Markers count from 0 and both offsets at the end are 0, so the box stops at the left edge of
    // column 3 and the top edge of row 3: it covers columns 1 and 2 and row 2. The xfrm states its
    // own size, 914400 by 457200 EMU, or 1 by 0.5 inch, at 914400 to the inch. An empty rot or
    // body drops the attribute or the whole txBody rather than writing it empty.
    return "<xdr:twoCellAnchor><xdr:from><xdr:col>1</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>2</xdr:row>"
           "<xdr:rowOff>0</xdr:rowOff></xdr:from><xdr:to><xdr:col>3</xdr:col><xdr:colOff>0</xdr:colOff>"
           "<xdr:row>3</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:to>"
           "<xdr:sp><xdr:nvSpPr><xdr:cNvPr id=\"2\" name=\"R\">"
        + cNvPrChildren + "</xdr:cNvPr><xdr:cNvSpPr/></xdr:nvSpPr><xdr:spPr><a:xfrm"
        + (rot.empty() ? "" : " rot=\"" + rot + "\"")
        + "><a:off x=\"0\" y=\"0\"/><a:ext cx=\"914400\" cy=\"457200\"/></a:xfrm>"
          "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></xdr:spPr>"
        + (body.empty() ? "" : "<xdr:txBody><a:bodyPr/><a:lstStyle/>" + body + "</xdr:txBody>")
        + "</xdr:sp><xdr:clientData/></xdr:twoCellAnchor>";
}

// One sheet whose drawing holds the anchors; the drawing's relationships
// body is optional.
Ref<Workbook> OpenWithDrawing(const std::string& anchors, const std::string& drawingRels = "",
    const std::string& sheetData = "<sheetData/>", const std::string& fonts = "")
{
    // The relationship id rD in the sheet body must match the one in the sheet's relationships
    // part pushed below. The sheetData argument goes in ahead of the drawing element, so it may
    // also carry a cols element, as the sized-columns test does. Sheet2 gives the in-workbook
    // hyperlink a sheet to name.
    Entries entries
        = MakeWorkbookEntries({ { "Sheet1", sheetData + R"(<drawing r:id="rD"/>)" }, { "Sheet2", "<sheetData/>" } });
    // A styles part takes three additions that go together: a content type override, a
    // relationship from the workbook, and the part itself. With no fonts given, none of them is
    // made.
    if (!fonts.empty()) {
        // The entries are edited by reference, in place. Each insertion goes just before the
        // closing tag; if that tag were not found, insert would get npos as its position and throw
        // instead of writing a broken part.
        for (auto& [name, text] : entries) {
            if (name == "[Content_Types].xml")
                text.insert(text.find("</Types>"),
                    R"(<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>)");
            if (name == "xl/_rels/workbook.xml.rels")
                text.insert(text.find("</Relationships>"),
                    std::string("<Relationship Id=\"rId200\" Type=\"") + kRel + "/styles\" Target=\"styles.xml\"/>");
        }
        // The single cell format uses fontId 0, so whichever font a caller lists first is the one
        // that format points at.
        entries.push_back({ "xl/styles.xml",
            std::string("<styleSheet xmlns=\"") + kMain + "\"><fonts>" + fonts
                + "</fonts><cellXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\"/></cellXfs></styleSheet>" });
    }
    entries.push_back({ "xl/worksheets/_rels/sheet1.xml.rels",
        std::string(R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)")
            + "<Relationship Id=\"rD\" Type=\"" + kRel
            + "/drawing\" Target=\"../drawings/drawing1.xml\"/></Relationships>" });
    entries.push_back({ "xl/drawings/drawing1.xml", kDrawingOpen + anchors + "</xdr:wsDr>" });
    // Relationships for the drawing are needed only when a shape refers to one by id, as the
    // hyperlink cases do with h1 to h5.
    if (!drawingRels.empty())
        entries.push_back({ "xl/drawings/_rels/drawing1.xml.rels",
            R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)" + drawingRels
                + "</Relationships>" });
    // This reference to the package ends with the function, while callers go on to read and even
    // save the returned workbook. The workbook therefore has to hold on to what it needs from the
    // package.
    Ref<XLSXDocument> package = ReadPackage(*MakeZip(entries));
    RefPtr<Workbook> workbook = XLSXReaderWriter::WorkbookFromXLSXDocument(*package);
    // A fatal ASSERT returns void and cannot be used in a function that returns a value. The
    // failure is recorded here and a newly created workbook handed back, so callers can
    // dereference the result and stop at their own wrapper check.
    EXPECT_TRUE(workbook);
    return workbook ? workbook.releaseNonNull() : Workbook::Create();
}

// Gives null unless the first worksheet has exactly one drawing and that drawing exactly one
// wrapper, so a non-null result also proves that nothing extra was placed. The pointer is
// borrowed: callers keep their workbook reference in a local for as long as they use it.
SpreadsheetGraphicWrapper* OnlyWrapper(Workbook& workbook)
{
    Worksheet* sheet = workbook.GetWorksheetCount() ? workbook.FindWorksheetByIndex(0) : nullptr;
    Drawing* drawing = sheet && sheet->GetDrawingCount() == 1 ? sheet->GetDrawing(0) : nullptr;
    return drawing && drawing->GetGraphicWrapperCount() == 1 ? drawing->GetGraphicWrapper(0) : nullptr;
}

// The sides swap from 45 degrees up to but not including 135, and again from 225 up to but not
// including 315. The cases sit on those edges: 2700000 / 60000 = 45 swaps, 8099999 is one unit
// short of 135 and still swaps, 8100000 does not.
TEST(XLSXWorksheetDrawings, BoxTurnedNearARightAngleSwapsTheObjectsSides)
{
    // rot (60,000ths of a degree) -> whether width and height swap.
    const std::pair<const char*, bool> cases[] = {
        { "", false }, { "2640000", false }, // 44 degrees
        { "2700000", true }, // 45
        { "5400000", true }, // 90
        { "8099999", true }, // just under 135
        { "8100000", false }, // 135
        { "10800000", false }, // 180
        { "13500000", true }, // 225
        { "18900000", false }, // 315
    };
    // An empty rot leaves the attribute out, so the first case covers a shape with no rotation
    // given.
    for (const auto& [rot, swapped] : cases) {
        SCOPED_TRACE(rot);
        Ref<Workbook> workbook = OpenWithDrawing(AnchoredShape(rot));
        SpreadsheetGraphicWrapper* wrapper = OnlyWrapper(*workbook);
        ASSERT_TRUE(wrapper);
        EXPECT_EQ(wrapper->GetAnchorType(), SpreadsheetGraphicWrapper::kAnchorTwoCell);
        auto* object = DynamicCast<KelmoGraphicObjectBase>(wrapper->GetGraphic());
        ASSERT_TRUE(object);
        double left = 0, top = 0, right = 0, bottom = 0;
        // The extent comes from the anchor's cells, not from the 1 by 0.5 inch size in the xfrm,
        // and it is the same box for each rotation. The object's sides are compared with it, so
        // the test does not depend on the actual default column width or row height.
        wrapper->GetAnchorExtent(&left, &top, &right, &bottom);
        // Width and height must differ for the test to mean anything: with equal sides, a swapped
        // and an unswapped object would look alike.
        const double width = right - left;
        const double height = bottom - top;
        // Two default columns are wider than one default row is high.
        ASSERT_GT(width, height);
        // The object is placed relative to its own box, so its position is 0, 0 even though the
        // anchor starts at column 1 and row 2 of the sheet.
        EXPECT_DOUBLE_EQ(object->GetPositionX_(), 0);
        EXPECT_DOUBLE_EQ(object->GetPositionY_(), 0);
        EXPECT_DOUBLE_EQ(object->GetEndX_(), swapped ? height : width);
        EXPECT_DOUBLE_EQ(object->GetEndY_(), swapped ? width : height);
    }
}

TEST(XLSXWorksheetDrawings, BoxesFollowTheSheetsSizedAndHiddenRowsAndColumns)
{
    // The cols and row elements count from 1 while anchor markers count from 0. So min 2 is the
    // anchor's column 1, the hidden min 3 is its column 2, and r 3 with its 40 points is its row
    // 2, the row the shape covers.
    const std::string sheet = R"(<cols><col min="2" max="2" width="30" customWidth="1"/>)"
                              R"(<col min="3" max="3" width="5" hidden="1"/></cols><sheetData>)"
                              R"(<row r="3" ht="40" customHeight="1"/><row r="4" hidden="1"/></sheetData>)";
    // This anchor starts half an inch into column 3 (457200 EMU) and in row 3, which is hidden.
    // Its size comes from its ext element instead of an end marker, and an empty sp element is
    // enough to get it a wrapper.
    const std::string oneCell = "<xdr:oneCellAnchor><xdr:from><xdr:col>3</xdr:col><xdr:colOff>457200</xdr:colOff>"
                                "<xdr:row>3</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:from>"
                                "<xdr:ext cx=\"914400\" cy=\"457200\"/><xdr:sp/><xdr:clientData/></xdr:oneCellAnchor>";
    Ref<Workbook> workbook = OpenWithDrawing(AnchoredShape("") + oneCell, "", sheet);
    Worksheet* worksheet = workbook->FindWorksheetByIndex(0);
    ASSERT_TRUE(worksheet && worksheet->GetDrawingCount() == 1);
    Drawing* drawing = worksheet->GetDrawing(0);
    ASSERT_EQ(drawing->GetGraphicWrapperCount(), 2u);
    // Both kinds of anchor must report the same box two ways: through the extent call and through
    // the separate absolute from and to getters.
    for (uint32_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        SpreadsheetGraphicWrapper* wrapper = drawing->GetGraphicWrapper(i);
        double left = 0, top = 0, right = 0, bottom = 0;
        wrapper->GetAnchorExtent(&left, &top, &right, &bottom);
        EXPECT_DOUBLE_EQ(left, wrapper->GetFromAbsoluteX_());
        EXPECT_DOUBLE_EQ(top, wrapper->GetFromAbsoluteY_());
        EXPECT_DOUBLE_EQ(right, wrapper->GetToAbsoluteX_());
        EXPECT_DOUBLE_EQ(bottom, wrapper->GetToAbsoluteY_());
    }
    // The shape spans rows 2 and 3 (from 0): 40 points, row 3 being hidden;
    // the one-cell anchor keeps its own size.
    double left = 0, top = 0, right = 0, bottom = 0;
    // Extents are in inches, so a row of 40 points gives 40 / 72, about 0.556.
    drawing->GetGraphicWrapper(0)->GetAnchorExtent(&left, &top, &right, &bottom);
    EXPECT_DOUBLE_EQ(bottom - top, 40.0 / 72);
    // Starting in a hidden row must not shrink the box: 914400 / 914400 = 1 inch wide and 457200 /
    // 914400 = 0.5 inch high.
    drawing->GetGraphicWrapper(1)->GetAnchorExtent(&left, &top, &right, &bottom);
    EXPECT_DOUBLE_EQ(right - left, 1.0);
    EXPECT_DOUBLE_EQ(bottom - top, 0.5);
}

TEST(XLSXWorksheetDrawings, ShapeHyperlinksPointIntoTheWorkbookOrOut)
{
    // The targets cover a cell on a named sheet, a name with no sheet part, an outside URL marked
    // External, an empty target and a lone "#". The same relationships go into each case; only the
    // id in the click element picks one.
    const std::string rels = std::string("<Relationship Id=\"h1\" Type=\"") + kRel
        + "/hyperlink\" Target=\"#Sheet2!C7\"/>" + "<Relationship Id=\"h2\" Type=\"" + kRel
        + "/hyperlink\" Target=\"#Totals\"/>" + "<Relationship Id=\"h3\" Type=\"" + kRel
        + "/hyperlink\" Target=\"https://example.com/a?b=1\" TargetMode=\"External\"/>"
        + "<Relationship Id=\"h4\" Type=\"" + kRel + "/hyperlink\" Target=\"\"/>" + "<Relationship Id=\"h5\" Type=\""
        + kRel + "/hyperlink\" Target=\"#\"/>";
    // Each case is one click element and the link it must produce. The click text is pasted inside
    // cNvPr as it stands, and an empty one gives a shape with no click element at all.
    struct Case {
        std::string click;
        // Using 0 for no link relies on none of the expected link type constants being 0, since
        // the loop tests for 0 before it looks at the type.
        int32_t type; // 0: no link
        std::string destination; // reference text, name or URL
        std::string tip;
    };
    const Case cases[] = {
        { R"(<a:hlinkClick r:id="h1" tooltip="Go"/>)", SpreadsheetHyperlink::kTypePlaceInWorkbook, "C7", "Go" },
        { R"(<a:hlinkClick r:id="h2"/>)", SpreadsheetHyperlink::kTypeDefinedName, "Totals", "" },
        { R"(<a:hlinkClick r:id="h3" tooltip=""/>)", KelmoHyperlink::kTypeURL, "https://example.com/a?b=1", "" },
        // Empty and unknown ids, an empty target, a bare "#": no link.
        { R"(<a:hlinkClick r:id=""/>)", 0, "", "" },
        { R"(<a:hlinkClick r:id="nope"/>)", 0, "", "" },
        { R"(<a:hlinkClick r:id="h4"/>)", 0, "", "" },
        { R"(<a:hlinkClick r:id="h5"/>)", 0, "", "" },
        { "", 0, "", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.click);
        Ref<Workbook> workbook = OpenWithDrawing(AnchoredShape("", c.click), rels);
        SpreadsheetGraphicWrapper* wrapper = OnlyWrapper(*workbook);
        ASSERT_TRUE(wrapper);
        // The shape itself must be there in the no-link cases too; a bad hyperlink costs the link,
        // not the object.
        ASSERT_TRUE(wrapper->GetGraphic());
        KelmoHyperlink* link = wrapper->GetGraphic()->GetHyperlink_();
        if (c.type == 0) {
            EXPECT_FALSE(link);
            continue;
        }
        ASSERT_TRUE(link);
        EXPECT_EQ(link->GetHyperlinkType(), c.type);
        // A missing tooltip (h2) and an empty one (h3) must both come out as "<null>", which is
        // why an empty expected tip is turned into that text.
        EXPECT_EQ(Text(link->GetScreenTip()), c.tip.empty() ? "<null>" : c.tip);
        if (c.type == KelmoHyperlink::kTypeURL) {
            EXPECT_EQ(Text(link->GetURL()), c.destination);
        } else if (c.type == SpreadsheetHyperlink::kTypeDefinedName) {
            EXPECT_EQ(Text(link->GetDefinedName()), c.destination);
        } else {
            // The numbers below belong to the one in-workbook case, Sheet2!C7: column C is index 2
            // and row 7 is index 6, both counted from 0. Another case of this type would need its
            // own expected indexes.
            auto* reference = DynamicCast<SpreadsheetReference>(link->GetCell());
            ASSERT_TRUE(reference);
            EXPECT_EQ(reference->GetColMin(), 2);
            EXPECT_EQ(reference->GetRowMin(), 6);
            EXPECT_EQ(Text(reference->GetWorksheetName()), "Sheet2");
        }
    }
}

// Each a:br ends one paragraph and starts another. Two breaks in a row, as between A and B, leave
// an empty paragraph between them, so the second case goes from two source paragraphs to four.
TEST(XLSXWorksheetDrawings, ALineBreakInShapeTextStartsAParagraphWithNoSpacingBetween)
{
    // Paragraphs -> the paragraphs' texts, marks as "|".
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        { "<a:p><a:pPr><a:spcBef><a:spcPts val=\"1200\"/></a:spcBef><a:spcAft><a:spcPts val=\"600\"/></a:spcAft>"
          "</a:pPr><a:r><a:t>One</a:t></a:r><a:br/><a:r><a:t>Two</a:t></a:r></a:p>",
            { "One|", "Two|" } },
        { "<a:p><a:r><a:t>A</a:t></a:r><a:br/><a:br/><a:r><a:t>B</a:t></a:r></a:p><a:p><a:r><a:t>C</a:t></a:r></a:p>",
            { "A|", "|", "B|", "C|" } },
        { "<a:p><a:r><a:t>Plain</a:t></a:r></a:p>", { "Plain|" } },
    };
    for (const auto& [body, expected] : cases) {
        SCOPED_TRACE(body);
        Ref<Workbook> workbook = OpenWithDrawing(AnchoredShape("", "", body));
        SpreadsheetGraphicWrapper* wrapper = OnlyWrapper(*workbook);
        ASSERT_TRUE(wrapper);
        auto* shape = DynamicCast<KelmoGraphicObjectBase>(wrapper->GetGraphic());
        ASSERT_TRUE(shape);
        // The reference in text is held for the rest of the loop body, because document, section
        // and the paragraphs are plain pointers reached through it.
        RefPtr<KelmoDocumentObject> text = shape->GetEmbeddedText(false);
        ASSERT_TRUE(text);
        auto* document = DynamicCast<EmbeddedDocument>(text->GetEmbeddedDocument());
        ASSERT_TRUE(document);
        auto* section = DynamicCast<Section1>(document->GetDocumentContent()->GetObject(0));
        ASSERT_TRUE(section);
        std::vector<std::string> got;
        for (uint32_t p = 0; p < section->GetObjectCount(); ++p) {
            // A paragraph's text includes its closing mark, a carriage return. It is shown as "|"
            // so that the empty paragraph reads as "|" and a failure message stays legible.
            std::string line = section->GetObject(p)->GetText()->UTF8();
            for (char& c : line)
                c = c == '\r' ? '|' : c;
            got.push_back(line);
        }
        EXPECT_EQ(got, expected);
        // Each split leaves no spacing at the break: the first part ends
        // with none, the second starts with none.
        for (uint32_t p = 0; expected.size() == 2 && p < 2; ++p) {
            // Only the first case expects exactly two paragraphs, so only its margins are checked.
            // A new case with two results would be held to the same 12 points before.
            auto* paragraph = dynamic_cast<Paragraph1*>(section->GetObject(p));
            ASSERT_TRUE(paragraph);
            MarginInfo* margins
                = paragraph->GetParagraphStyle() ? paragraph->GetParagraphStyle()->GetMarginInfo_() : nullptr;
            ASSERT_TRUE(margins);
            // spcPts is in hundredths of a point, so 1200 is 12 points, or 12 / 72 inch, and stays
            // above the first part. The 6 points after must not appear at the bottom of that part,
            // because the break is not the end of the source paragraph.
            if (p == 0) {
                EXPECT_DOUBLE_EQ(margins->GetTopMargin_(), 12.0 / 72);
                EXPECT_DOUBLE_EQ(margins->GetBottomMargin_(), 0);
            } else {
                EXPECT_DOUBLE_EQ(margins->GetTopMargin_(), 0);
            }
        }
    }
}

// The font a shape's first run is laid out in.
std::string FirstRunFontName(Workbook& workbook)
{
    // Each step passes null along, so a missing shape, text, paragraph, run or font name ends as
    // "(none)" and shows up as a plain mismatch instead of a crash. The name is copied into a
    // std::string before the text reference is released.
    SpreadsheetGraphicWrapper* wrapper = OnlyWrapper(workbook);
    auto* shape = wrapper ? DynamicCast<KelmoGraphicObjectBase>(wrapper->GetGraphic()) : nullptr;
    RefPtr<KelmoDocumentObject> text = shape ? shape->GetEmbeddedText(false) : nullptr;
    auto* document = text ? DynamicCast<EmbeddedDocument>(text->GetEmbeddedDocument()) : nullptr;
    auto* section = document ? DynamicCast<Section1>(document->GetDocumentContent()->GetObject(0)) : nullptr;
    auto* paragraph = section && section->GetObjectCount() ? dynamic_cast<Paragraph1*>(section->GetObject(0)) : nullptr;
    auto* run = paragraph && paragraph->GetObjectCount() ? dynamic_cast<TextRun*>(paragraph->GetObject(0)) : nullptr;
    CharacterStyle* style = run ? run->GetCharacterStyle() : nullptr;
    String* name = style ? style->GetFontName() : nullptr;
    return name ? name->UTF8() : std::string("(none)");
}

// The order of the fonts matters. Arial comes first but has no scheme, so it names no theme font;
// Cambria is the first major font and Calibri the first minor one. Verdana is also minor but comes
// later, so it must never be the answer.
TEST(XLSXWorksheetDrawings, ShapeTextInTheThemesFontsTakesTheWorkbooksThemeFonts)
{
    // The styles' first named font of each scheme names the theme's fonts.
    const std::string fonts = R"(<font><sz val="10"/><name val="Arial"/></font>)"
                              R"(<font><sz val="11"/><name val="Cambria"/><scheme val="major"/></font>)"
                              R"(<font><sz val="11"/><name val="Calibri"/><scheme val="minor"/></font>)"
                              R"(<font><sz val="9"/><name val="Verdana"/><scheme val="minor"/></font>)";
    // The shape style names no face, only the minor scheme through its fontRef, so the run's font
    // must be found by way of the workbook's theme fonts.
    const std::string minorRef = "<xdr:style><a:lnRef idx=\"0\"><a:schemeClr val=\"accent1\"/></a:lnRef>"
                                 "<a:fillRef idx=\"0\"><a:schemeClr val=\"accent1\"/></a:fillRef>"
                                 "<a:effectRef idx=\"0\"><a:schemeClr val=\"accent1\"/></a:effectRef>"
                                 "<a:fontRef idx=\"minor\"><a:schemeClr val=\"lt1\"/></a:fontRef></xdr:style>";
    // Shape style, run properties, styles' fonts -> the run's font.
    const struct {
        const char* name;
        std::string style;
        // In the latin element, +mn-lt and +mj-lt stand for the theme's minor and major fonts. A
        // real face such as Arial must win over the shape style's reference, and an empty rPr
        // without any style must still come out in the body font.
        std::string rPr;
        std::string fonts;
        // The last case lists Calibri without a scheme and expects Helvetica, which shows that the
        // scheme mark, not the font's name or place, is what makes it a theme font.
        std::string expected;
    } cases[] = {
        { "font reference, no face", minorRef, "<a:rPr b=\"1\"/>", fonts, "Calibri" },
        { "minor face", "", "<a:rPr><a:latin typeface=\"+mn-lt\"/></a:rPr>", fonts, "Calibri" },
        { "major face", "", "<a:rPr><a:latin typeface=\"+mj-lt\"/></a:rPr>", fonts, "Cambria" },
        { "own face over the reference", minorRef, "<a:rPr><a:latin typeface=\"Arial\"/></a:rPr>", fonts, "Arial" },
        { "no face at all", "", "<a:rPr/>", fonts, "Calibri" },
        // Fonts without a scheme name no theme font: the office default.
        { "no scheme fonts", minorRef, "<a:rPr/>", R"(<font><name val="Calibri"/></font>)", "Helvetica" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The body is never empty here, so the txBody tag that the style is inserted in front of
        // is always found. The style element belongs between spPr and txBody.
        std::string anchor = AnchoredShape("", "", "<a:p><a:r>" + c.rPr + "<a:t>Home</a:t></a:r></a:p>");
        if (!c.style.empty())
            anchor.insert(anchor.find("<xdr:txBody>"), c.style);
        Ref<Workbook> workbook = OpenWithDrawing(anchor, "", "<sheetData/>", c.fonts);
        EXPECT_EQ(FirstRunFontName(*workbook), c.expected);
    }
    // The names are also read from the workbook itself, with a shape that has no text, so they
    // cannot depend on any text having been laid out.
    Ref<Workbook> workbook = OpenWithDrawing(AnchoredShape(""), "", "<sheetData/>", fonts);
    EXPECT_EQ(workbook->GetThemeBodyFontName()->UTF8(), "Calibri");
    EXPECT_EQ(workbook->GetThemeHeadingFontName()->UTF8(), "Cambria");
}

TEST(XLSXWorksheetDrawings, AnchorsWithoutObjectsOrCellsOnTheSheetPlaceNothing)
{
    // A sheet has 16384 columns, so with counting from 0 the last is 16383 and 16384 is the first
    // one past the edge.
    const std::string anchors =
        // No object element.
        "<xdr:oneCellAnchor><xdr:from><xdr:col>0</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>0</xdr:row>"
        "<xdr:rowOff>0</xdr:rowOff></xdr:from><xdr:ext cx=\"1\" cy=\"1\"/><xdr:clientData/></xdr:oneCellAnchor>"
        // A cell past the sheet.
        "<xdr:oneCellAnchor><xdr:from><xdr:col>16384</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>0</xdr:row>"
        "<xdr:rowOff>0</xdr:rowOff></xdr:from><xdr:ext cx=\"1\" cy=\"1\"/><xdr:sp/><xdr:clientData/>"
        "</xdr:oneCellAnchor>"
        // A chart frame the reader makes nothing of keeps its wrapper, empty.
        "<xdr:absoluteAnchor><xdr:pos x=\"914400\" y=\"0\"/><xdr:ext cx=\"914400\" cy=\"457200\"/>"
        "<xdr:graphicFrame><xdr:nvGraphicFramePr><xdr:cNvPr id=\"4\" name=\"C\"/><xdr:cNvGraphicFramePr/>"
        "</xdr:nvGraphicFramePr><xdr:xfrm/><a:graphic><a:graphicData uri=\"c\"/></a:graphic></xdr:graphicFrame>"
        "<xdr:clientData/></xdr:absoluteAnchor>";
    Ref<Workbook> workbook = OpenWithDrawing(anchors);
    // Three anchors go in and exactly one wrapper must come out, so this lookup also proves that
    // the first two left nothing behind.
    SpreadsheetGraphicWrapper* wrapper = OnlyWrapper(*workbook);
    ASSERT_TRUE(wrapper);
    EXPECT_EQ(wrapper->GetAnchorType(), SpreadsheetGraphicWrapper::kAnchorAbsolute);
    // Absolute positions and sizes are converted to inches: 914400 EMU becomes 1 and 457200
    // becomes 0.5.
    EXPECT_DOUBLE_EQ(wrapper->GetAbsolutePosX_(), 1.0);
    EXPECT_DOUBLE_EQ(wrapper->GetAbsoluteExtY_(), 0.5);
    EXPECT_FALSE(wrapper->GetGraphic());
}

TEST(XLSXWorksheetDrawings, ASaveWithNoEditKeepsTheDrawingPartsBytes)
{
    // The leading space in the text and the XML comment after the anchor are details that a part
    // written anew from the model could easily lose, so they make the byte comparison strict.
    const std::string drawing = kDrawingOpen + AnchoredShape("5400000", "", "<a:p><a:r><a:t> x</a:t></a:r></a:p>")
        + "<!-- kept --></xdr:wsDr>";
    Entries entries = MakeWorkbookEntries({ { "Sheet1", R"(<sheetData/><drawing r:id="rD"/>)" } });
    entries.push_back({ "xl/worksheets/_rels/sheet1.xml.rels",
        std::string(R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)")
            + "<Relationship Id=\"rD\" Type=\"" + kRel
            + "/drawing\" Target=\"../drawings/drawing1.xml\"/></Relationships>" });
    entries.push_back({ "xl/drawings/drawing1.xml", drawing });
    Ref<XLSXDocument> package = ReadPackage(*MakeZip(entries));
    RefPtr<Workbook> workbook = XLSXReaderWriter::WorkbookFromXLSXDocument(*package);
    ASSERT_TRUE(workbook);
    // Without this check the test could pass on a drawing that was merely carried along and never
    // read into the model.
    ASSERT_TRUE(OnlyWrapper(*workbook));
    RefPtr<Data> saved = XLSXReaderWriter::WorkbookToXLSXData(*workbook, nullptr);
    ASSERT_TRUE(saved);
    EXPECT_EQ(EntriesOf(*saved)["xl/drawings/drawing1.xml"], drawing);
}

// Moving an object through its wrapper rewrites the anchor in the part's
// tree; the save must write that tree, not the bytes the part was read from.
TEST(XLSXWorksheetDrawings, AnObjectMovedThroughItsWrapperIsSavedMoved)
{
    Ref<Workbook> workbook = OpenWithDrawing(AnchoredShape(""));
    SpreadsheetGraphicWrapper* wrapper = OnlyWrapper(*workbook);
    ASSERT_TRUE(wrapper);
    // The right edge is read before the move, since the box's width, right minus left, sets the
    // distance.
    const double right = wrapper->GetToAbsoluteX_();
    // The box moves right by three times its own width and keeps its top. It covers two default
    // columns, so it travels about six of them, well clear of column 1.
    ASSERT_TRUE(wrapper->SetAnchorPosition(
        wrapper->GetFromAbsoluteX_() + 3 * (right - wrapper->GetFromAbsoluteX_()), wrapper->GetFromAbsoluteY_()));
    // The new column is read back from the wrapper rather than fixed in the test, so rounding at a
    // column edge does not matter. It must differ from 1, or the two searches below would
    // contradict each other.
    const uint32_t movedCol = wrapper->GetFromCol_();
    ASSERT_GT(movedCol, 1U);
    RefPtr<Data> saved = XLSXReaderWriter::WorkbookToXLSXData(*workbook, nullptr);
    ASSERT_TRUE(saved);
    const std::string part = EntriesOf(*saved)["xl/drawings/drawing1.xml"];
    // The closing tag is part of both searches, so looking for column 1 cannot match 10 or higher.
    // The saved part is printed when a search fails.
    EXPECT_NE(part.find("<xdr:from><xdr:col>" + std::to_string(movedCol) + "</xdr:col>"), std::string::npos) << part;
    EXPECT_EQ(part.find("<xdr:from><xdr:col>1</xdr:col>"), std::string::npos) << part;
}

// Every anchored object the shapes view lists for a corpus worksheet's
// drawing parts is one wrapper of that sheet in the opened model.
TEST(XLSXWorksheetDrawingsCorpus, AButtonsTextWithTheStylesMinorFontIsInTheThemesBodyFont)
{
    // Its "Home" buttons name no face: the shape style's minor font, whose
    // name the styles' minor fonts give.
    RefPtr<Data> data = ReadCorpusFile("poi/spreadsheet/ConditionalFormattingSamples.xlsx");
    // The sample files may be absent, and then the test is skipped rather than failed.
    if (!data)
        GTEST_SKIP() << "no corpus";
    Ref<XLSXDocument> package = XLSXDocument::Create();
    ASSERT_TRUE(package->ReadFromData(Ref<Data>(*data)));
    RefPtr<Workbook> workbook = XLSXReaderWriter::WorkbookFromXLSXDocument(*package);
    ASSERT_TRUE(workbook);
    // The sheet is found by name and may hold several drawings and wrappers, so OnlyWrapper, which
    // demands exactly one of each on the first sheet, does not fit here.
    Worksheet* sheet = workbook->FindWorksheetByName(S("Regional sales").get());
    ASSERT_TRUE(sheet);
    ASSERT_GE(sheet->GetDrawingCount(), 1u);
    Drawing* drawing = sheet->GetDrawing(0);
    ASSERT_GE(drawing->GetGraphicWrapperCount(), 1u);
    auto* shape = DynamicCast<KelmoGraphicObjectBase>(drawing->GetGraphicWrapper(0)->GetGraphic());
    ASSERT_TRUE(shape);
    RefPtr<KelmoDocumentObject> text = shape->GetEmbeddedText(false);
    auto* document = text ? DynamicCast<EmbeddedDocument>(text->GetEmbeddedDocument()) : nullptr;
    ASSERT_TRUE(document);
    auto* section = DynamicCast<Section1>(document->GetDocumentContent()->GetObject(0));
    ASSERT_TRUE(section && section->GetObjectCount());
    auto* paragraph = dynamic_cast<Paragraph1*>(section->GetObject(0));
    ASSERT_TRUE(paragraph && paragraph->GetObjectCount());
    auto* run = dynamic_cast<TextRun*>(paragraph->GetObject(0));
    ASSERT_TRUE(run && run->GetCharacterStyle());
    // Checking the text first makes sure the right button was reached before its font and weight
    // are judged.
    EXPECT_EQ(run->GetText()->UTF8(), "Home");
    EXPECT_EQ(run->GetCharacterStyle()->GetFontName()->UTF8(), "Calibri");
    EXPECT_TRUE(run->GetCharacterStyle()->GetBold());
}

TEST(XLSXWorksheetDrawingsCorpus, EveryAnchoredObjectBecomesAWrapper)
{
    std::ifstream manifest(SharedDir() + "/corpus/MANIFEST.tsv");
    if (!manifest)
        GTEST_SKIP() << "no corpus";
    Ref<String> drawingType = S(std::string(kRel) + "/drawing");
    std::string line;
    // Guards against an empty success: if no file had an anchored object, each count would compare
    // 0 with 0 and prove nothing.
    bool anyDrawing = false;
    while (std::getline(manifest, line)) {
        std::vector<std::string> fields;
        std::stringstream split(line);
        for (std::string field; std::getline(split, field, '\t');)
            fields.push_back(field);
        // A row is used only if it has at least four tab-separated fields, the second being "xlsx"
        // and the fourth "no". The first field is the path, used both to read the file and to
        // label failures.
        if (fields.size() < 4 || fields[1] != "xlsx" || fields[3] != "no")
            continue;
        SCOPED_TRACE(fields[0]);
        RefPtr<Data> data = ReadCorpusFile(fields[0]);
        // A file the manifest lists must be readable, so this failure ends the test; a package
        // that reads but cannot be opened as a workbook is just passed over below.
        ASSERT_TRUE(data);
        Ref<XLSXDocument> package = XLSXDocument::Create();
        if (!package->ReadFromData(Ref<Data>(*data)) || !package->GetXLSXWorkbook())
            continue;
        RefPtr<Workbook> workbook = XLSXReaderWriter::WorkbookFromXLSXDocument(*package);
        if (!workbook)
            continue;
        // Maps a drawing part's name to its number of anchors. Looking up a part the helper did
        // not list adds it with 0, so it contributes nothing to the expected count.
        std::map<std::u16string, size_t> listed;
        for (const XLSXSetupShapeHelper::ReadDrawing& drawing : XLSXSetupShapeHelper::ReadWorksheetDrawings(*package))
            listed[std::u16string(drawing.part->View())] = drawing.anchors.size();
        XLSXWorkbook* parts = package->GetXLSXWorkbook();
        for (uint32_t i = 0; i < parts->GetSheetCount(); ++i) {
            // The package counts sheets of all kinds and the model's index counts worksheets, so
            // the two can differ. A negative result means no worksheet, and it must be tested
            // while still signed, before the cast would turn it into a huge index.
            const int32_t index = parts->SheetIndexToWorksheetIndex(int32_t(i));
            Worksheet* sheet = index >= 0 ? workbook->FindWorksheetByIndex(uint32_t(index)) : nullptr;
            if (!sheet)
                continue;
            // Sums the anchors over the drawing parts this sheet is related to. The totals can
            // agree only if the helper leaves out the same anchors as the opening code does, such
            // as those with no object.
            size_t expected = 0;
            for (const Ref<String>& name : parts->GetSheet(i)->GetRelatedPartNames(drawingType.get()))
                expected += listed[std::u16string(name->View())];
            size_t wrappers = 0;
            for (uint32_t d = 0; d < sheet->GetDrawingCount(); ++d)
                wrappers += sheet->GetDrawing(d)->GetGraphicWrapperCount();
            // Not fatal, so a mismatch on one sheet still lets the remaining sheets and files be
            // checked.
            EXPECT_EQ(wrappers, expected) << "sheet " << i;
            anyDrawing = anyDrawing || expected > 0;
        }
    }
    EXPECT_TRUE(anyDrawing);
}

} // namespace
} // namespace kelmo
