// The DrawingML reader over whole hand-made packages: a slide chained to
// its layout, master and theme, with namespaces declared below the part
// roots and a picture held in alternate content; a worksheet drawing's
// anchors.

#include "DrawingMLTestSupport.h"

#include "../XLSX/XLSXTestSupport.h"

#include "Engine/Base/Drawing/ImageAttributes1.h"
#include "Engine/OfficeDocument/Charts/KelmoChartBase.h"
#include "Engine/OfficeDocument/Drawing/KelmoDiagram.h"
#include "Engine/OfficeDocument/Shapes/KelmoImage.h"
#include "Engine/PPTX/PPTXDocument.h"
#include "Engine/PPTXReaderWriter/PPTXSetupShapeHelper.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/XLSX/XLSXSetupShapeHelper.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

using namespace kelmo;
using namespace kelmo::test;
using kelmo::xlsxtest::Entries;
using kelmo::xlsxtest::MakeZip;

namespace {

constexpr const char* kDecl = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)";
constexpr const char* kA = "http://schemas.openxmlformats.org/drawingml/2006/main";
constexpr const char* kP = "http://schemas.openxmlformats.org/presentationml/2006/main";
constexpr const char* kR = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr const char* kMC = "http://schemas.openxmlformats.org/markup-compatibility/2006";
// The escape ends at P, which isn't a hex digit. The tests only compare these bytes, so they
// needn't form a real picture, but their length of 19 matters to the budget test below, as does
// the 41 of kSvg.
constexpr const char* kPng = "\x89PNG fallback bytes";
constexpr const char* kSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\"/>";

// Wraps finished Relationship elements into a whole .rels part. Ids have to be unique only within
// one such part, so rId1 can mean something different in each.
std::string Rels(const std::string& body)
{
    return std::string(kDecl)
        + R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)" + body
        + "</Relationships>";
}

// Takes only the last segment of the relationship type and puts kR in front of it. The target is
// written as given, and the decks below give it relative to the folder of the part that owns the
// .rels.
std::string Rel(const std::string& id, const std::string& type, const std::string& target)
{
    return "<Relationship Id=\"" + id + "\" Type=\"" + kR + "/" + type + "\" Target=\"" + target + "\"/>";
}

// An empty spPr gives a placeholder with no box, geometry or fill of its own, which is how the
// slide is made to inherit from its layout. Every placeholder has id 2 and the name Title, so the
// ph attributes are what tell them apart.
std::string Placeholder(const std::string& spPr, const std::string& ph = "type=\"title\"")
{
    return "<p:sp><p:nvSpPr><p:cNvPr id=\"2\" name=\"Title\"/><p:cNvSpPr/><p:nvPr><p:ph " + ph
        + "/></p:nvPr></p:nvSpPr><p:spPr>" + spPr + "</p:spPr></p:sp>";
}

// A deck of one slide. The slide declares "a" on p:cSld only; its layout
// declares it (as "d") on p:spTree only, so every DrawingML name of both
// resolves through a declaration below the part's root. The slide's title
// inherits its box and fill from the layout; its picture holds an SVG in
// the alternate content's choice and a PNG in the fallback.
Entries Deck()
{
    // Each XML part is typed by an override, while the two pictures get their types from the
    // extension defaults.
    std::string types = std::string(kDecl)
        + R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
          R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
          R"(<Default Extension="xml" ContentType="application/xml"/>)"
          R"(<Default Extension="png" ContentType="image/png"/><Default Extension="svg" ContentType="image/svg+xml"/>)"
          R"(<Override PartName="/ppt/presentation.xml" ContentType="application/vnd.openxmlformats-officedocument.presentationml.presentation.main+xml"/>)"
          R"(<Override PartName="/ppt/slides/slide1.xml" ContentType="application/vnd.openxmlformats-officedocument.presentationml.slide+xml"/>)"
          R"(<Override PartName="/ppt/slideLayouts/slideLayout1.xml" ContentType="application/vnd.openxmlformats-officedocument.presentationml.slideLayout+xml"/>)"
          R"(<Override PartName="/ppt/slideMasters/slideMaster1.xml" ContentType="application/vnd.openxmlformats-officedocument.presentationml.slideMaster+xml"/>)"
          R"(<Override PartName="/ppt/theme/theme1.xml" ContentType="application/vnd.openxmlformats-officedocument.theme+xml"/>)"
          R"(</Types>)";
    // Binds only p and r for all the roots built from it. DrawingML is left out on purpose, since
    // a declaration here would make the ones further down pointless.
    std::string root = std::string("xmlns:p=\"") + kP + "\" xmlns:r=\"" + kR + "\"";
    // The ids rId1 and rId2 must match the presentation's relationships in the list returned
    // below.
    std::string presentation = std::string(kDecl) + "<p:presentation " + root
        + "><p:sldMasterIdLst><p:sldMasterId id=\"2147483648\" r:id=\"rId1\"/></p:sldMasterIdLst>"
          "<p:sldIdLst><p:sldId id=\"256\" r:id=\"rId2\"/></p:sldIdLst>"
          "<p:sldSz cx=\"9144000\" cy=\"6858000\"/></p:presentation>";
    // The tree yields three objects in this order: title, picture, slide number. Tests address
    // them by index, so inserting a shape shifts them. The two fills crop different edges, left
    // 10000 and top 20000, which reveals whose crop was used. p:clrMapOvr lies outside p:cSld and
    // so has to declare a again.
    std::string slide = std::string(kDecl) + "<p:sld " + root + " xmlns:mc=\"" + kMC + "\"><p:cSld xmlns:a=\"" + kA
        + "\"><p:spTree><p:nvGrpSpPr><p:cNvPr id=\"1\" name=\"\"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr>"
          "<p:grpSpPr/>"
        + Placeholder("")
        + "<p:pic><p:nvPicPr><p:cNvPr id=\"3\" name=\"P\"/><p:cNvPicPr/><p:nvPr/></p:nvPicPr>"
          "<mc:AlternateContent><mc:Choice Requires=\"asvg\"><p:blipFill><a:blip r:embed=\"rId3\"/>"
          "<a:srcRect l=\"10000\"/><a:stretch><a:fillRect/></a:stretch></p:blipFill></mc:Choice>"
          "<mc:Fallback><p:blipFill><a:blip r:embed=\"rId4\"/><a:srcRect t=\"20000\"/>"
          "<a:stretch><a:fillRect/></a:stretch></p:blipFill></mc:Fallback></mc:AlternateContent>"
          "<p:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"914400\" cy=\"914400\"/></a:xfrm>"
          "<a:prstGeom prst=\"rect\"/></p:spPr></p:pic>"
        + Placeholder("", "type=\"sldNum\" idx=\"12\"")
        + "</p:spTree></p:cSld><p:clrMapOvr><a:masterClrMapping xmlns:a=\"" + kA + "\"/></p:clrMapOvr></p:sld>";
    // The slide-number placeholder has idx 5 here and 12 on the slide, so the two can be matched
    // only by their type. Its box differs from the title's, which shows which placeholder was
    // inherited from.
    std::string layout = std::string(kDecl) + "<p:sldLayout " + root + "><p:cSld><p:spTree xmlns:d=\"" + kA
        + "\"><p:nvGrpSpPr><p:cNvPr id=\"1\" name=\"\"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr><p:grpSpPr/>"
        + Placeholder("<d:xfrm><d:off x=\"914400\" y=\"457200\"/><d:ext cx=\"1828800\" cy=\"914400\"/></d:xfrm>"
                      "<d:prstGeom prst=\"ellipse\"/><d:solidFill><d:srgbClr val=\"00FF00\"/></d:solidFill>")
        + Placeholder("<d:xfrm><d:off x=\"457200\" y=\"0\"/><d:ext cx=\"914400\" cy=\"457200\"/></d:xfrm>",
            "type=\"sldNum\" idx=\"5\"")
        + "</p:spTree></p:cSld></p:sldLayout>";
    // The master's tree holds no shapes, so whatever a slide shape inherits in this deck must come
    // from the layout. The colour map sends names such as bg1 to theme names such as lt1.
    std::string master = std::string(kDecl) + "<p:sldMaster " + root
        + "><p:cSld><p:spTree><p:nvGrpSpPr><p:cNvPr id=\"1\" name=\"\"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr>"
          "<p:grpSpPr/></p:spTree></p:cSld>"
          "<p:clrMap bg1=\"lt1\" tx1=\"dk1\" bg2=\"lt2\" tx2=\"dk2\" accent1=\"accent1\" accent2=\"accent2\" "
          "accent3=\"accent3\" accent4=\"accent4\" accent5=\"accent5\" accent6=\"accent6\" hlink=\"hlink\" "
          "folHlink=\"folHlink\"/><p:sldLayoutIdLst><p:sldLayoutId id=\"2147483649\" r:id=\"rId1\"/>"
          "</p:sldLayoutIdLst></p:sldMaster>";
    // ThemeXML gives UTF-16 text, while the package entries are byte strings, hence the
    // conversion.
    std::u16string themeText = ThemeXML();
    std::string theme = std::string(kDecl) + String::Create(themeText)->UTF8();
    // Later helpers find entries by these exact names and replace their text. Renaming one here
    // would leave their changes unapplied without any error.
    return {
        { "[Content_Types].xml", types },
        { "_rels/.rels", Rels(Rel("rId1", "officeDocument", "ppt/presentation.xml")) },
        { "ppt/presentation.xml", presentation },
        { "ppt/_rels/presentation.xml.rels",
            Rels(Rel("rId1", "slideMaster", "slideMasters/slideMaster1.xml") + Rel("rId2", "slide", "slides/slide1.xml")
                + Rel("rId9", "theme", "theme/theme1.xml")) },
        { "ppt/slides/slide1.xml", slide },
        { "ppt/slides/_rels/slide1.xml.rels",
            Rels(Rel("rId1", "slideLayout", "../slideLayouts/slideLayout1.xml")
                + Rel("rId3", "image", "../media/image1.svg") + Rel("rId4", "image", "../media/image2.png")) },
        { "ppt/slideLayouts/slideLayout1.xml", layout },
        { "ppt/slideLayouts/_rels/slideLayout1.xml.rels",
            Rels(Rel("rId1", "slideMaster", "../slideMasters/slideMaster1.xml")) },
        { "ppt/slideMasters/slideMaster1.xml", master },
        { "ppt/slideMasters/_rels/slideMaster1.xml.rels",
            Rels(Rel("rId1", "slideLayout", "../slideLayouts/slideLayout1.xml")
                + Rel("rId2", "theme", "../theme/theme1.xml")) },
        { "ppt/theme/theme1.xml", theme },
        { "ppt/media/image1.svg", kSvg },
        { "ppt/media/image2.png", kPng },
    };
}

// Uses the stored length, so zero bytes don't end the text, and turns null into a visible marker,
// so a failed comparison prints something instead of crashing.
std::string DataText(const Data* data)
{
    return data ? std::string(reinterpret_cast<const char*>(data->Bytes()), data->Length()) : std::string("<null>");
}

} // namespace

// Follows inheritance and picture choice through a full package read, and then checks that the
// layout can also be read for itself.
TEST(DrawingMLPackage, DeclarationsBelowThePartRootAndTheAlternatePictureFill)
{
    Ref<PPTXDocument> package = PPTXDocument::Create();
    ASSERT_TRUE(package->ReadFromData(MakeZip(Deck())));
    Ref<PresentationDocument> presentation = PresentationDocument::Create();
    std::vector<PPTXSetupShapeHelper::ReadPart> parts = PPTXSetupShapeHelper::ReadSlides(*package, presentation);
    // The deck has one slide, one layout and one master. The slide comes first and the layout
    // second, as the part names checked here and below confirm.
    ASSERT_EQ(parts.size(), 3u);
    ASSERT_EQ(parts[0].part->View(), u"ppt/slides/slide1.xml");
    KelmoObjectGroup* slide = parts[0].slide->GetObjects();
    // Only the title, the picture and the slide number become objects. The tree's own nvGrpSpPr
    // and grpSpPr add none.
    ASSERT_EQ(slide->GetSubObjectCount(), 3u);

    // The title: box, geometry and fill from the layout's placeholder,
    // whose names resolve through "d" declared on its p:spTree.
    auto* title = DynamicCast<KelmoComplexShape>(slide->GetObjectAtIndex(0));
    ASSERT_TRUE(title && title->GetPresetShapeType());
    EXPECT_EQ(title->GetPresetShapeType()->View(), u"ellipse");
    // Positions come out in inches of 914400 EMU: 914400 gives 1 and 457200 gives 0.5. The right
    // end is (914400 + 1828800) / 914400 = 3.
    EXPECT_DOUBLE_EQ(title->GetPositionX_(), 1);
    EXPECT_DOUBLE_EQ(title->GetPositionY_(), 0.5);
    EXPECT_DOUBLE_EQ(title->GetEndX_(), 3);
    ASSERT_TRUE(title->GetFillStyle());
    EXPECT_EQ(title->GetFillStyle()->GetFillType(), 1);
    // The colour is packed as red, green, blue, alpha, so 00FF00 with full opacity is 0x00FF00FF.
    EXPECT_EQ(title->GetFillStyle()->GetColor_(), 0x00FF00FFu);

    // The picture: "a" declared on p:cSld; the choice's SVG has no picture
    // kind, so the fallback's PNG is taken with the fallback's crop.
    auto* picture = DynamicCast<KelmoImage>(slide->GetObjectAtIndex(1));
    ASSERT_TRUE(picture);
    // The picture has a box of its own, 914400 EMU wide from 0, so nothing is inherited here.
    EXPECT_DOUBLE_EQ(picture->GetEndX_(), 1);
    ASSERT_TRUE(picture->GetFillStyle() && picture->GetFillStyle()->GetImage());
    ImageAttributes1* image = picture->GetFillStyle()->GetImage();
    EXPECT_EQ(image->m_type, 2);
    EXPECT_EQ(DataText(image->GetData()), kPng);
    ASSERT_TRUE(image->GetDescription());
    // The description is the file name of the relationship's target, without its folder.
    EXPECT_EQ(image->GetDescription()->View(), u"image2.png");
    // A left crop of 0.1 would mean that the choice's srcRect was mixed with the fallback's
    // picture. The top crop is 20000 / 100000 = 0.2.
    EXPECT_DOUBLE_EQ(picture->m_cropLeftPercentage, 0);
    EXPECT_DOUBLE_EQ(picture->m_cropTopPercentage, 0.2);

    // A slide-number placeholder whose idx matches nothing takes the
    // layout's placeholder of its kind (a kind named by the attribute's own
    // text, which must outlive the look-up).
    auto* number = DynamicCast<KelmoGraphicObjectBase>(slide->GetObjectAtIndex(2));
    ASSERT_TRUE(number);
    // The layout's slide-number box starts at 457200, which is 0.5. It's 457200 high from 0, so
    // its bottom is 0.5 as well.
    EXPECT_DOUBLE_EQ(number->GetPositionX_(), 0.5);
    EXPECT_DOUBLE_EQ(number->GetEndY_(), 0.5);

    // The layout read on its own resolves its own names the same way.
    ASSERT_EQ(parts[1].part->View(), u"ppt/slideLayouts/slideLayout1.xml");
    // The layout's title declares its fill itself, so this read needs no inheritance, only the d
    // prefix bound on its p:spTree.
    auto* layoutTitle = DynamicCast<KelmoGraphicObjectBase>(parts[1].slide->GetObjects()->GetObjectAtIndex(0));
    ASSERT_TRUE(layoutTitle && layoutTitle->GetFillStyle());
    EXPECT_EQ(layoutTitle->GetFillStyle()->GetColor_(), 0x00FF00FFu);
}

// Differs from the deck above only in what rId3 points to, so the change of picture and crop
// follows from the kind of that target alone.
TEST(DrawingMLPackage, ThePictureOfTheChoiceIsTakenWhenItHasAKind)
{
    // With a PNG in the choice too, the choice wins and the fallback is
    // never read.
    Entries entries = Deck();
    // The loop binds by reference, so assigning to text rewrites the entry in place. The slide's
    // markup stays as it was.
    for (auto& [name, text] : entries) {
        if (name == "ppt/slides/_rels/slide1.xml.rels")
            text = Rels(Rel("rId1", "slideLayout", "../slideLayouts/slideLayout1.xml")
                + Rel("rId3", "image", "../media/image3.png") + Rel("rId4", "image", "../media/image2.png"));
    }
    // The six letters aren't PNG data, yet the picture is accepted, so its kind isn't judged by
    // its bytes.
    entries.push_back({ "ppt/media/image3.png", "choice" });
    Ref<PPTXDocument> package = PPTXDocument::Create();
    ASSERT_TRUE(package->ReadFromData(MakeZip(entries)));
    Ref<PresentationDocument> presentation = PresentationDocument::Create();
    std::vector<PPTXSetupShapeHelper::ReadPart> parts = PPTXSetupShapeHelper::ReadSlides(*package, presentation);
    ASSERT_FALSE(parts.empty());
    auto* picture = DynamicCast<KelmoImage>(parts[0].slide->GetObjects()->GetObjectAtIndex(1));
    ASSERT_TRUE(picture && picture->GetFillStyle() && picture->GetFillStyle()->GetImage());
    EXPECT_EQ(DataText(picture->GetFillStyle()->GetImage()->GetData()), "choice");
    // Now the choice's left crop of 10000 / 100000 = 0.1 applies and the fallback's top crop
    // doesn't, the reverse of the test before.
    EXPECT_DOUBLE_EQ(picture->m_cropLeftPercentage, 0.1);
    EXPECT_DOUBLE_EQ(picture->m_cropTopPercentage, 0);
}

// The package is read once, and each budget then gets a newly parsed slide and a helper of its
// own, so no case uses up what another has left.
TEST(DrawingMLPackage, PicturesAboveTheReadsBudgetAreNotInflated)
{
    // The SVG of the choice declares 41 bytes, the PNG of the fallback 19.
    Ref<PPTXDocument> package = PPTXDocument::Create();
    ASSERT_TRUE(package->ReadFromData(MakeZip(Deck())));
    struct Case {
        uint64_t budget;
        const char* expected; // null: no picture
    };
    // With 1000 both files fit and the SVG is passed over for its kind. With 30 the SVG's 41 bytes
    // are too many, but the PNG's 19 still fit. With 10 neither fits and the picture stays without
    // an image.
    const Case cases[] = { { 1000, kPng }, { 30, kPng }, { 10, nullptr } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.budget);
        // Parsed again for every case, because releaseNonNull below hands the tree over to the
        // helper.
        RefPtr<XMLDocument> tree = package->GetXMLDocumentFromZippedFile(KSTR("ppt/slides/slide1.xml"));
        ASSERT_TRUE(tree);
        RefPtr<PPTXSetupShapeHelper> helper
            = PPTXSetupShapeHelper::CreateForSlideTree(*package, KSTR("ppt/slides/slide1.xml"), tree.releaseNonNull());
        ASSERT_TRUE(helper);
        // Has to come before AddShapesToContainer, which is the call that reads the pictures.
        helper->SetPictureBudget(c.budget);
        // Shapes are added to a bare group through the helper instead of by ReadSlides, which
        // gives the test a helper to set the budget on.
        Ref<KelmoObjectGroup> shapes = KelmoObjectGroup::Create(nullptr, true);
        OpenXMLReaderWriter::AddShapesToContainer(*helper, helper->GetShapeTree(), *shapes, nullptr);
        auto* picture = DynamicCast<KelmoImage>(shapes->GetObjectAtIndex(1));
        // The picture object exists even when its image was refused, so the objects after it keep
        // their indexes.
        ASSERT_TRUE(picture);
        // With no image there may be no fill style either, so that is checked first.
        ImageAttributes1* image = picture->GetFillStyle() ? picture->GetFillStyle()->GetImage() : nullptr;
        if (c.expected) {
            ASSERT_TRUE(image);
            EXPECT_EQ(DataText(image->GetData()), c.expected);
        } else {
            EXPECT_FALSE(image);
        }
    }
}

namespace {

constexpr const char* kXdr = "http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing";

// A one-inch rectangle that differs only in its id. Its xdr and a prefixes are bound by the wsDr
// root it's placed under.
std::string AnchoredShape(const std::string& id)
{
    return "<xdr:sp><xdr:nvSpPr><xdr:cNvPr id=\"" + id
        + "\" name=\"S\"/><xdr:cNvSpPr/></xdr:nvSpPr><xdr:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/>"
          "<a:ext cx=\"914400\" cy=\"914400\"/></a:xfrm><a:prstGeom prst=\"rect\"/></xdr:spPr></xdr:sp>";
}

// The numbers are passed as text so that a test can also give values that don't parse or don't
// fit. The name is from or to and is used for both the opening and the closing tag.
std::string Marker(const char* name, const char* col, const char* colOff, const char* row, const char* rowOff)
{
    return std::string("<xdr:") + name + "><xdr:col>" + col + "</xdr:col><xdr:colOff>" + colOff
        + "</xdr:colOff><xdr:row>" + row + "</xdr:row><xdr:rowOff>" + rowOff + "</xdr:rowOff></xdr:" + name + ">";
}

} // namespace

// One drawing part holds four anchors and one element that isn't an anchor. The anchors must come
// back in document order, each with the range of shapes it owns in one shared group.
TEST(DrawingMLPackage, WorksheetAnchorsGiveCellsOffsetsAndTheirObjects)
{
    std::string drawing = std::string(kDecl) + "<xdr:wsDr xmlns:xdr=\"" + kXdr + "\" xmlns:a=\"" + kA
        + "\">"
        // Two cells: B3 + 12700 EMU to E10.
        + "<xdr:twoCellAnchor editAs=\"oneCell\">" + Marker("from", "1", "12700", "2", "0")
        + Marker("to", "4", "0", "9", "-5") + AnchoredShape("2")
        + "<xdr:clientData/></xdr:twoCellAnchor>"
        // One cell with a size.
        + "<xdr:oneCellAnchor>" + Marker("from", "0", "0", "0", "381000") + "<xdr:ext cx=\"1828800\" cy=\"914400\"/>"
        + AnchoredShape("3")
        + "<xdr:clientData/></xdr:oneCellAnchor>"
        // Absolute, holding a chart frame that makes no object here.
        + "<xdr:absoluteAnchor><xdr:pos x=\"100\" y=\"200\"/><xdr:ext cx=\"300\" cy=\"400\"/>"
          "<xdr:graphicFrame><xdr:nvGraphicFramePr><xdr:cNvPr id=\"4\" name=\"C\"/><xdr:cNvGraphicFramePr/>"
          "</xdr:nvGraphicFramePr><xdr:xfrm/><a:graphic><a:graphicData uri=\"c\"/></a:graphic></xdr:graphicFrame>"
          "<xdr:clientData/></xdr:absoluteAnchor>"
        // Hostile numbers: past 64 bits, not a number, markers missing.
        + "<xdr:twoCellAnchor>" + Marker("from", "99999999999999999999999", "abc", "-99999999999999999999999", "")
        + AnchoredShape("5")
        + "</xdr:twoCellAnchor>"
        // Not an anchor.
        + "<xdr:sp/></xdr:wsDr>";
    // The worksheet names its drawing by rId1, and the two entries added below supply that
    // relationship and the part itself.
    Entries entries = xlsxtest::MakeWorkbookEntries({ { "Sheet1", "<drawing r:id=\"rId1\"/>" } });
    entries.push_back(
        { "xl/worksheets/_rels/sheet1.xml.rels", Rels(Rel("rId1", "drawing", "../drawings/drawing1.xml")) });
    entries.push_back({ "xl/drawings/drawing1.xml", drawing });
    Ref<XLSXDocument> package = xlsxtest::ReadPackage(MakeZip(entries));
    std::vector<XLSXSetupShapeHelper::ReadDrawing> drawings = XLSXSetupShapeHelper::ReadWorksheetDrawings(*package);
    ASSERT_EQ(drawings.size(), 1u);
    EXPECT_EQ(drawings[0].part->View(), u"xl/drawings/drawing1.xml");
    // The two-cell, the one-cell and the last anchor give one shape each. The chart frame gives
    // none, and neither does the xdr:sp that stands outside an anchor.
    EXPECT_EQ(drawings[0].shapes->GetSubObjectCount(), 3u);

    using Kind = XLSXDrawingAnchor::Kind;
    struct Expected {
        Kind kind;
        XLSXCellMarker from, to;
        // Only the kinds that carry a position or a size fill these. A two-cell anchor leaves all
        // four at 0.
        int64_t x, y, cx, cy;
        // The range of the anchor's objects within the drawing's shapes: the index of the first
        // and how many follow.
        uint32_t first, count;
    };
    // Cells count from 0, so column 1 and row 2 are B3, and column 4 and row 9 are E10. The
    // negative offset -5 is kept. In the last row the numbers past 64 bits stop at the nearest
    // limit, "abc" and the empty text become 0, and the missing to marker stays at zeros. The
    // absolute anchor has no object, so it and the next both start at 2.
    const Expected expected[] = {
        { Kind::TwoCell, { 1, 12700, 2, 0 }, { 4, 0, 9, -5 }, 0, 0, 0, 0, 0, 1 },
        { Kind::OneCell, { 0, 0, 0, 381000 }, {}, 0, 0, 1828800, 914400, 1, 1 },
        { Kind::Absolute, {}, {}, 100, 200, 300, 400, 2, 0 },
        { Kind::TwoCell, { INT64_MAX, 0, INT64_MIN, 0 }, {}, 0, 0, 0, 0, 2, 1 },
    };
    const std::vector<XLSXDrawingAnchor>& anchors = drawings[0].anchors;
    // Has to stop the test on a mismatch, since the loop uses the anchors' count to index the
    // expected rows.
    ASSERT_EQ(anchors.size(), std::size(expected));
    for (size_t i = 0; i < anchors.size(); ++i) {
        SCOPED_TRACE(i);
        const XLSXDrawingAnchor& got = anchors[i];
        const Expected& want = expected[i];
        EXPECT_EQ(got.kind, want.kind);
        // Compares all four fields of a marker. A failure tells which end is wrong, but not which
        // field.
        auto same = [](const XLSXCellMarker& a, const XLSXCellMarker& b) {
            return a.col == b.col && a.colOff == b.colOff && a.row == b.row && a.rowOff == b.rowOff;
        };
        EXPECT_TRUE(same(got.from, want.from));
        EXPECT_TRUE(same(got.to, want.to));
        EXPECT_EQ(got.x, want.x);
        EXPECT_EQ(got.y, want.y);
        EXPECT_EQ(got.cx, want.cx);
        EXPECT_EQ(got.cy, want.cy);
        // An anchor finds its shapes only through this pair, so a frame that gives no object must
        // leave the next start unchanged.
        EXPECT_EQ(got.firstObject, want.first);
        EXPECT_EQ(got.objectCount, want.count);
    }
}

namespace {

// The deck with its slide holding one chart frame, whose chart part names
// a theme override at target; the override part's accent1 is 112233.
Entries DeckWithChart(const std::string& overrideTarget)
{
    // Starts from the common deck and replaces only what a chart needs, so the layout, the master
    // and the theme stay as they were.
    Entries entries = Deck();
    const std::string c = "http://schemas.openxmlformats.org/drawingml/2006/chart";
    // accent1 is 112233 and the other colours are 808080, so a series coloured from a wrong slot
    // of the override shows up as grey.
    std::string scheme;
    for (const char* name :
        { "dk1", "lt1", "dk2", "lt2", "accent1", "accent2", "accent3", "accent4", "accent5", "accent6" })
        scheme += std::string("<a:") + name + "><a:srgbClr val=\""
            + (std::string(name) == "accent1" ? "112233" : "808080") + "\"/></a:" + name + ">";
    for (auto& [name, text] : entries) {
        if (name == "[Content_Types].xml") {
            // Inserted before the closing tag, so the deck's own content types stay in place.
            text.insert(text.find("</Types>"),
                R"(<Override PartName="/ppt/theme/themeOverride1.xml" ContentType="application/vnd.openxmlformats-officedocument.themeOverride+xml"/>)"
                R"(<Override PartName="/ppt/charts/chart1.xml" ContentType="application/vnd.openxmlformats-officedocument.drawingml.chart+xml"/>)");
        } else if (name == "ppt/slides/slide1.xml") {
            // Here a is declared on the root, as nested declarations aren't what the chart tests
            // are about. The frame refers to its chart by rId7.
            text = std::string(kDecl) + "<p:sld xmlns:p=\"" + kP + "\" xmlns:r=\"" + kR + "\" xmlns:a=\"" + kA
                + "\"><p:cSld><p:spTree><p:nvGrpSpPr><p:cNvPr id=\"1\" name=\"\"/><p:cNvGrpSpPr/><p:nvPr/>"
                  "</p:nvGrpSpPr><p:grpSpPr/><p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id=\"4\" name=\"C\"/>"
                  "<p:cNvGraphicFramePr/><p:nvPr/></p:nvGraphicFramePr><p:xfrm><a:off x=\"0\" y=\"0\"/>"
                  "<a:ext cx=\"914400\" cy=\"914400\"/></p:xfrm><a:graphic><a:graphicData uri=\""
                + c + "\"><c:chart xmlns:c=\"" + c
                + "\" r:id=\"rId7\"/></a:graphicData></a:graphic></p:graphicFrame></p:spTree></p:cSld></p:sld>";
        } else if (name == "ppt/slides/_rels/slide1.xml.rels") {
            // Replaces the whole relationship part. The layout link has to be kept, since the
            // slide reaches its master and theme through it.
            text = Rels(Rel("rId1", "slideLayout", "../slideLayouts/slideLayout1.xml")
                + Rel("rId7", "chart", "../charts/chart1.xml"));
        }
    }
    // The series states no colour of its own, which leaves style 3 and the theme to decide it.
    entries.push_back({ "ppt/charts/chart1.xml",
        std::string(kDecl) + "<c:chartSpace xmlns:c=\"" + c + "\" xmlns:a=\"" + kA
            + "\"><c:style val=\"3\"/><c:chart><c:plotArea><c:barChart><c:ser><c:idx val=\"0\"/></c:ser>"
              "</c:barChart></c:plotArea></c:chart></c:chartSpace>" });
    // The target is relative to ppt/charts, where the chart part lies, and not to the slide's
    // folder.
    entries.push_back({ "ppt/charts/_rels/chart1.xml.rels", Rels(Rel("rId1", "themeOverride", overrideTarget)) });
    // Added whatever overrideTarget says, so a case without an override fails because of its
    // target and not because the part isn't there.
    entries.push_back({ "ppt/theme/themeOverride1.xml",
        std::string(kDecl) + "<a:themeOverride xmlns:a=\"" + kA + "\"><a:clrScheme name=\"o\">" + scheme
            + "</a:clrScheme></a:themeOverride>" });
    return entries;
}

} // namespace

// A usable override changes the series colour. Every other target must leave the chart readable,
// without an override document and in the deck's theme colour.
TEST(DrawingMLPackage, ChartsTakeTheThemeOverrideTheirPartNames)
{
    // From ppt/charts two steps up reach the top of the package, so the second target's four steps
    // go beyond it. The third names a part that exists but has another kind of root, and the
    // fourth names none that exists.
    const struct {
        const char* what;
        std::string target;
        bool overridden;
    } cases[] = {
        { "the override part", "../theme/themeOverride1.xml", true },
        { "a target climbing above the package", "../../../../theme/themeOverride1.xml", false },
        { "a part that is no theme", "../slides/slide1.xml", false },
        { "a missing part", "../theme/themeOverride9.xml", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<PPTXDocument> package = PPTXDocument::Create();
        ASSERT_TRUE(package->ReadFromData(MakeZip(DeckWithChart(c.target))));
        Ref<PresentationDocument> presentation = PresentationDocument::Create();
        std::vector<PPTXSetupShapeHelper::ReadPart> parts = PPTXSetupShapeHelper::ReadSlides(*package, presentation);
        ASSERT_FALSE(parts.empty());
        KelmoObjectGroup* slide = parts[0].slide->GetObjects();
        ASSERT_EQ(slide->GetSubObjectCount(), 1u);
        auto* chart = DynamicCast<KelmoChartBase>(slide->GetObjectAtIndex(0));
        // The series is checked here too, because its colour is read below.
        ASSERT_TRUE(chart && chart->GetDataSeries(0));
        // Checks the stored document apart from the colour, so that a failure shows whether the
        // override wasn't found or wasn't used.
        EXPECT_EQ(chart->GetThemeOverrideXMLDocument() != nullptr, c.overridden);
        // Style 3 with one series: plain accent1, the override's or the theme's.
        EXPECT_EQ(chart->GetDataSeries(0)->GetColor(), c.overridden ? 0x112233FFu : 0x4F81BDFFu);
    }
}

namespace {

// The deck with its slide holding one diagram frame whose data model part
// names its drawing part through its extension list, or has none. With
// definitions, the frame's layout, style and colour ids name parts too (the
// layout's part given the root wrongRoot when that is set).
Entries DeckWithDiagram(bool withDrawing, bool withDefinitions = false, const std::string& layoutRoot = "layoutDef")
{
    // Like the chart deck, this replaces the slide and its relationships and then adds the
    // diagram's parts.
    Entries entries = Deck();
    const std::string dgm = "http://schemas.openxmlformats.org/drawingml/2006/diagram";
    const std::string dsp = "http://schemas.microsoft.com/office/drawing/2008/diagram";
    for (auto& [name, text] : entries) {
        if (name == "ppt/slides/slide1.xml") {
            // relIds names all four parts in every variant. Without definitions rId8 to rId10 have
            // no relationship behind them, which covers ids that lead nowhere.
            text = std::string(kDecl) + "<p:sld xmlns:p=\"" + kP + "\" xmlns:r=\"" + kR + "\" xmlns:a=\"" + kA
                + "\"><p:cSld><p:spTree><p:nvGrpSpPr><p:cNvPr id=\"1\" name=\"\"/><p:cNvGrpSpPr/><p:nvPr/>"
                  "</p:nvGrpSpPr><p:grpSpPr/><p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id=\"4\" name=\"D\"/>"
                  "<p:cNvGraphicFramePr/><p:nvPr/></p:nvGraphicFramePr><p:xfrm><a:off x=\"914400\" y=\"0\"/>"
                  "<a:ext cx=\"1828800\" cy=\"914400\"/></p:xfrm><a:graphic><a:graphicData uri=\""
                + dgm + "\"><dgm:relIds xmlns:dgm=\"" + dgm
                + "\" r:dm=\"rId7\" r:lo=\"rId8\" r:qs=\"rId9\" r:cs=\"rId10\"/></a:graphicData></a:graphic>"
                  "</p:graphicFrame></p:spTree></p:cSld></p:sld>";
        } else if (name == "ppt/slides/_rels/slide1.xml.rels") {
            // rId11 is there even when withDrawing is false, so only the data model's extension
            // decides whether the drawing is used.
            text = Rels(Rel("rId1", "slideLayout", "../slideLayouts/slideLayout1.xml")
                + Rel("rId7", "diagramData", "../diagrams/data1.xml")
                + Rel("rId11", "diagramDrawing", "../diagrams/drawing1.xml")
                + (withDefinitions ? Rel("rId8", "diagramLayout", "../diagrams/layout1.xml")
                            + Rel("rId9", "diagramQuickStyle", "../diagrams/quickStyle1.xml")
                            + Rel("rId10", "diagramColors", "../diagrams/colors1.xml")
                                   : std::string()));
        }
    }
    // The data part has no relationships of its own here, so its relId of rId11 can be found only
    // among those of the slide.
    std::string extension = withDrawing ? "<dgm:extLst><a:ext uri=\"x\"><dsp:dataModelExt xmlns:dsp=\"" + dsp
            + "\" relId=\"rId11\"/></a:ext></dgm:extLst>"
                                        : "";
    entries.push_back({ "ppt/diagrams/data1.xml",
        std::string(kDecl) + "<dgm:dataModel xmlns:dgm=\"" + dgm + "\" xmlns:a=\"" + kA + "\"><dgm:ptLst/>" + extension
            + "</dgm:dataModel>" });
    // Holds a single shape, with modelId {1}. The style label test gives its points the same id to
    // link them to this shape.
    entries.push_back({ "ppt/diagrams/drawing1.xml",
        std::string(kDecl) + "<dsp:drawing xmlns:dsp=\"" + dsp + "\" xmlns:a=\"" + kA
            + "\"><dsp:spTree><dsp:nvGrpSpPr><dsp:cNvPr id=\"0\" name=\"\"/><dsp:cNvGrpSpPr/></dsp:nvGrpSpPr>"
              "<dsp:grpSpPr/><dsp:sp modelId=\"{1}\"><dsp:nvSpPr><dsp:cNvPr id=\"0\" name=\"\"/><dsp:cNvSpPr/>"
              "</dsp:nvSpPr><dsp:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"914400\" cy=\"457200\"/>"
              "</a:xfrm><a:prstGeom prst=\"rect\"/></dsp:spPr></dsp:sp></dsp:spTree></dsp:drawing>" });
    // Adds a definition part that is only an empty root, which is enough for tests that ask no
    // more than which part was read.
    auto definition = [&](const std::string& name, const std::string& root) {
        entries.push_back({ "ppt/diagrams/" + name,
            std::string(kDecl) + "<dgm:" + root + " xmlns:dgm=\"" + dgm + "\" uniqueId=\"u\"/>" });
    };
    if (withDefinitions) {
        // Only the root's name varies. The part's path and its relationship type stay those of a
        // layout.
        definition("layout1.xml", layoutRoot);
        definition("quickStyle1.xml", "styleDef");
        definition("colors1.xml", "colorsDef");
    }
    return entries;
}

// The root element's local name of a definition part, or "" for none.
template <typename Part> std::string RootName(const Part* part)
{
    // A part that wasn't read and one without a root both give an empty string, which the tables
    // use to say that nothing is expected.
    if (!part || !part->GetRootTag())
        return {};
    std::u16string_view name = part->GetRootTag()->NameView();
    std::string narrow(name.begin(), name.end());
    // "dgm:layoutDef" has its colon at 3, so the text from 4 on is kept. Without a colon find
    // gives npos, and npos + 1 wraps to 0, which keeps the whole name.
    return narrow.substr(narrow.find(':') + 1);
}

// The first diagram on the first slide read, or none.
KelmoDiagram* FirstDiagram(const std::vector<PPTXSetupShapeHelper::ReadPart>& parts)
{
    // Also covers a read that gave no parts, so callers need only one null check. The pointer
    // belongs to the slide, so parts and the presentation must outlive its use.
    if (parts.empty())
        return nullptr;
    KelmoObjectGroup* slide = parts[0].slide->GetObjects();
    // Searches instead of taking index 0, so it also works for a slide on which other objects come
    // before the diagram.
    for (uint32_t i = 0; i < slide->GetSubObjectCount(); ++i) {
        if (auto* diagram = DynamicCast<KelmoDiagram>(slide->GetObjectAtIndex(i)))
            return diagram;
    }
    return nullptr;
}

} // namespace

// The drawing part is in the package both times, and only the reference to it changes.
TEST(DrawingMLPackage, DiagramsTakeTheShapesTheirDataModelNames)
{
    for (bool withDrawing : { false, true }) {
        SCOPED_TRACE(withDrawing ? "with a drawing" : "without an extension list");
        Ref<PPTXDocument> package = PPTXDocument::Create();
        ASSERT_TRUE(package->ReadFromData(MakeZip(DeckWithDiagram(withDrawing))));
        Ref<PresentationDocument> presentation = PresentationDocument::Create();
        std::vector<PPTXSetupShapeHelper::ReadPart> parts = PPTXSetupShapeHelper::ReadSlides(*package, presentation);
        ASSERT_FALSE(parts.empty());
        KelmoObjectGroup* slide = parts[0].slide->GetObjects();
        ASSERT_EQ(slide->GetSubObjectCount(), 1u);
        auto* diagram = DynamicCast<KelmoDiagram>(slide->GetObjectAtIndex(0));
        ASSERT_NE(diagram, nullptr);
        // The box comes from the frame and is there without a drawing too: 914400 EMU gives 1, and
        // (914400 + 1828800) / 914400 gives 3.
        EXPECT_DOUBLE_EQ(diagram->GetPositionX_(), 1);
        EXPECT_DOUBLE_EQ(diagram->GetEndX_(), 3);
        // Without the extension the diagram is still made, only with an empty group.
        EXPECT_EQ(diagram->GetGroup()->GetSubObjectCount(), withDrawing ? 1u : 0u);
    }
}

// Definition parts are optional: one that can't be found leaves its member empty, while the data
// model and the drawn shapes are still read.
TEST(DrawingMLPackage, DiagramsHoldTheDefinitionPartsTheirFrameNames)
{
    struct Case {
        const char* name;
        bool withDefinitions;
        std::string layoutRoot;
        // The expected local root names, with an empty string for a part that isn't held.
        const char *layout, *style, *colors;
    };
    const Case cases[] = {
        { "all four parts", true, "layoutDef", "layoutDef", "styleDef", "colorsDef" },
        { "only the data model", false, "layoutDef", "", "", "" },
        // Any root is read as the part's root; only its layout children count.
        { "a layout part of another kind", true, "colorsDef", "colorsDef", "styleDef", "colorsDef" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<PPTXDocument> package = PPTXDocument::Create();
        ASSERT_TRUE(package->ReadFromData(MakeZip(DeckWithDiagram(true, c.withDefinitions, c.layoutRoot))));
        Ref<PresentationDocument> presentation = PresentationDocument::Create();
        std::vector<PPTXSetupShapeHelper::ReadPart> parts = PPTXSetupShapeHelper::ReadSlides(*package, presentation);
        KelmoDiagram* diagram = FirstDiagram(parts);
        ASSERT_NE(diagram, nullptr);
        EXPECT_EQ(RootName(diagram->m_pDataModel.get()), "dataModel");
        EXPECT_EQ(RootName(diagram->m_pLayoutDef.get()), c.layout);
        EXPECT_EQ(RootName(diagram->m_pStyleDef.get()), c.style);
        EXPECT_EQ(RootName(diagram->m_pColorsDef.get()), c.colors);
        // The drawing comes through the data model, so the shape count doesn't depend on the
        // definitions.
        EXPECT_EQ(diagram->GetGroup()->GetSubObjectCount(), 1u);

        // Neither copy takes the parts.
        RefPtr<KelmoObjectBase> copy = diagram->GetObjectCopy();
        // Copies a second time onto the first copy, so that GetObjectCopy and Copy_ are both
        // covered by the one check below.
        diagram->Copy_(*copy);
        auto* copied = DynamicCast<KelmoDiagram>(copy.get());
        ASSERT_NE(copied, nullptr);
        EXPECT_FALSE(copied->m_pDataModel || copied->m_pLayoutDef || copied->m_pStyleDef || copied->m_pColorsDef);
    }
}

// The lighting of a drawn shape is found through a chain: the shape's modelId leads to a point of
// the data model, the point's label name to a styleLbl of the style part, and that to its scene.
// Where the chain breaks, the scene of the style definition itself is used.
TEST(DrawingMLPackage, DiagramShapesTakeTheirStyleLabelsScene)
{
    const std::string dgm = "http://schemas.openxmlformats.org/drawingml/2006/diagram";
    const std::string dsp = "http://schemas.microsoft.com/office/drawing/2008/diagram";
    // Makes the extension that names the drawing part. The relId is a parameter so that cases can
    // point it at a missing or a wrong part.
    auto extension = [&](const std::string& relId) {
        return "<a:ext uri=\"d\"><dsp:dataModelExt xmlns:dsp=\"" + dsp + "\" relId=\"" + relId + "\"/></a:ext>";
    };
    // The id {1} is the one the drawing's only shape carries. prSet is passed whole, so a case can
    // leave it out.
    auto point = [](const std::string& prSet) {
        return "<dgm:ptLst><dgm:pt modelId=\"{1}\" type=\"pres\">" + prSet + "</dgm:pt></dgm:ptLst>";
    };
    // The definition's own scene is flat. The first node1 is soft and turned, the second is harsh
    // and must be ignored, and bare has no scene. Each possible source therefore gives a different
    // result.
    const std::string labels = "<dgm:scene3d><a:camera prst=\"orthographicFront\"/><a:lightRig rig=\"flat\"/>"
                               "</dgm:scene3d><dgm:styleLbl name=\"node1\"><dgm:scene3d><a:lightRig rig=\"soft\">"
                               "<a:rot lat=\"0\" lon=\"0\" rev=\"1200000\"/></a:lightRig></dgm:scene3d></dgm:styleLbl>"
                               "<dgm:styleLbl name=\"node1\"><dgm:scene3d><a:lightRig rig=\"harsh\"/></dgm:scene3d>"
                               "</dgm:styleLbl><dgm:styleLbl name=\"bare\"/>";
    struct Case {
        const char* name;
        std::string points, extensions, style;
        uint32_t shapes;
        int lighting; // -1: no rig given
        double angle;
    };
    // Lighting 2 comes from the soft rig and 11 from the flat one the other labels fall back to.
    // The rotation of 1200000 / 60000 = 20 degrees gives an angle of 360 - 20 = 340. The last two
    // cases name no usable drawing, rId99 having no relationship and rId7 being the data model
    // itself, so no shape is made.
    const Case cases[] = {
        { "the first label of the point's name", point("<dgm:prSet presStyleLbl=\"node1\"/>"), extension("rId11"),
            labels, 1, 2, 340 },
        { "a label without a scene", point("<dgm:prSet presStyleLbl=\"bare\"/>"), extension("rId11"), labels, 1, 11,
            0 },
        { "a label naming no label", point("<dgm:prSet presStyleLbl=\"gone\"/>"), extension("rId11"), labels, 1, 11,
            0 },
        { "a point without a label", point(""), extension("rId11"), labels, 1, 11, 0 },
        { "no point of the shape's id", "<dgm:ptLst/>", extension("rId11"), labels, 1, 11, 0 },
        { "a definition without scenes", point("<dgm:prSet presStyleLbl=\"node1\"/>"), extension("rId11"), "", 1, -1,
            0 },
        { "after an extension of another kind", point(""), "<a:ext uri=\"other\"/>" + extension("rId11"), labels, 1, 11,
            0 },
        { "an extension naming a missing part", point(""), extension("rId99"), labels, 0, -1, 0 },
        { "an extension naming the data part", point(""), extension("rId7"), labels, 0, -1, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Entries entries = DeckWithDiagram(true, true);
        // Replaces the data model and the style definition and keeps the other parts. The order of
        // the entries doesn't matter, as each is matched by name.
        for (auto& [name, text] : entries) {
            if (name == "ppt/diagrams/data1.xml")
                text = std::string(kDecl) + "<dgm:dataModel xmlns:dgm=\"" + dgm + "\" xmlns:a=\"" + kA + "\">"
                    + c.points + "<dgm:extLst>" + c.extensions + "</dgm:extLst></dgm:dataModel>";
            else if (name == "ppt/diagrams/quickStyle1.xml")
                text = std::string(kDecl) + "<dgm:styleDef xmlns:dgm=\"" + dgm + "\" xmlns:a=\"" + kA + "\">" + c.style
                    + "</dgm:styleDef>";
        }
        Ref<PPTXDocument> package = PPTXDocument::Create();
        ASSERT_TRUE(package->ReadFromData(MakeZip(entries)));
        Ref<PresentationDocument> presentation = PresentationDocument::Create();
        std::vector<PPTXSetupShapeHelper::ReadPart> parts = PPTXSetupShapeHelper::ReadSlides(*package, presentation);
        KelmoDiagram* diagram = FirstDiagram(parts);
        ASSERT_NE(diagram, nullptr);
        ASSERT_EQ(diagram->GetGroup()->GetSubObjectCount(), c.shapes);
        // Without a shape there is no lighting to look at, and index 0 would be out of range.
        if (!c.shapes)
            continue;
        auto* shape = DynamicCast<KelmoGraphicObjectBase>(diagram->GetGroup()->GetObjectAtIndex(0));
        ASSERT_NE(shape, nullptr);
        // Each step is checked before the next getter is called, so a shape without a 3D style and
        // one whose style has no lighting both end up as -1.
        bool lit = shape->Has3DFormatStyle_() && shape->Get3DFormatStyle()->HasSurfaceLighting();
        EXPECT_EQ(lit ? shape->Get3DFormatStyle()->GetSurfaceLighting() : -1, c.lighting);
        // A shape without a 3D style counts as angle 0, the same as a rig that gives no rotation.
        EXPECT_DOUBLE_EQ(shape->Has3DFormatStyle_() ? shape->Get3DFormatStyle()->GetAngleSurface() : 0, c.angle);
    }
}

// Runs the same look-ups on a real file instead of the small hand-made deck.
TEST(DrawingMLPackage, ACorpusDiagramHoldsItsFourDefinitionParts)
{
    // The environment variable wins when it's set and not empty. Otherwise the macro of the same
    // name gives the folder. The name inside the quotes isn't replaced by the preprocessor, so
    // both can be used side by side.
    const char* dir = std::getenv("KELMO_SHARED_DIR");
    std::string shared = dir && *dir ? dir : KELMO_SHARED_DIR;
    std::ifstream in(shared + "/corpus/poi/slideshow/smartart-simple.pptx", std::ios::binary);
    // Without the file the test is skipped and not failed, so the suite can run without the
    // corpus.
    if (!in)
        GTEST_SKIP() << "no shared corpus";
    // The extra parentheses around the first argument keep the line from being parsed as a
    // function declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Ref<PPTXDocument> package = PPTXDocument::Create();
    ASSERT_TRUE(package->ReadFromData(Data::Create(std::move(bytes))));
    Ref<PresentationDocument> presentation = PresentationDocument::Create();
    std::vector<PPTXSetupShapeHelper::ReadPart> parts = PPTXSetupShapeHelper::ReadSlides(*package, presentation);
    KelmoDiagram* diagram = FirstDiagram(parts);
    ASSERT_NE(diagram, nullptr);
    EXPECT_EQ(RootName(diagram->m_pDataModel.get()), "dataModel");
    EXPECT_EQ(RootName(diagram->m_pLayoutDef.get()), "layoutDef");
    EXPECT_EQ(RootName(diagram->m_pStyleDef.get()), "styleDef");
    EXPECT_EQ(RootName(diagram->m_pColorsDef.get()), "colorsDef");
    // Only asks for some shapes, as their number belongs to the file and isn't what is tested.
    EXPECT_GT(diagram->GetGroup()->GetSubObjectCount(), 0u);
}

// A drawing can give a shape a rectangle for its text apart from its outline. The object keeps it
// as fractions of the shape's size, so it still fits after the shape is resized.
TEST(DrawingMLPackage, PreDrawnDiagramShapesLayTheirTextInTheirOwnRectangle)
{
    // Finds the corpus in the same way as the test before, and is skipped just as it is when the
    // file can't be opened.
    const char* dir = std::getenv("KELMO_SHARED_DIR");
    std::string shared = dir && *dir ? dir : KELMO_SHARED_DIR;
    std::ifstream in(shared + "/corpus/poi/slideshow/smartart-simple.pptx", std::ios::binary);
    if (!in)
        GTEST_SKIP() << "no shared corpus";
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Ref<PPTXDocument> package = PPTXDocument::Create();
    ASSERT_TRUE(package->ReadFromData(Data::Create(std::move(bytes))));
    Ref<PresentationDocument> presentation = PresentationDocument::Create();
    std::vector<PPTXSetupShapeHelper::ReadPart> parts = PPTXSetupShapeHelper::ReadSlides(*package, presentation);
    KelmoDiagram* diagram = FirstDiagram(parts);
    ASSERT_NE(diagram, nullptr);
    // The drawing's circles of 488,696 EMU and their txXfrm rectangles:
    // "abc" above the middle, "def" in the right half.
    struct Case {
        uint32_t index;
        // Fractions of the circle's box, measured from its top left corner. For "abc" the bottom
        // is 220853 / 488696, about 0.45, and for "def" the left is 263144 / 488696, about 0.54.
        double left, top, right, bottom;
    } cases[] = {
        { 0, 56389.0 / 488696, 65786.0 / 488696, 432309.0 / 488696, 220853.0 / 488696 },
        { 1, 263144.0 / 488696, 56388.0 / 488696, 451104.0 / 488696, 432308.0 / 488696 },
    };
    KelmoObjectGroup* group = diagram->GetGroup();
    for (const Case& c : cases) {
        // The file decides how many shapes there are, so the index is checked before use.
        ASSERT_LT(c.index, group->GetSubObjectCount());
        auto* shape = DynamicCast<KelmoGraphicObjectBase>(group->GetObjectAtIndex(c.index));
        ASSERT_NE(shape, nullptr) << c.index;
        // Checked before the values are read. Otherwise the zeros they start with would be
        // compared as if they had been read.
        ASSERT_TRUE(shape->GetTextBoxInfo()->HasTextRect()) << c.index;
        double l = 0, t = 0, r = 0, b = 0;
        shape->GetTextBoxInfo()->GetTextRect(&l, &t, &r, &b);
        // One EMU is about 0.000002 of the circle's size, so the tolerance lets rounding pass but
        // not an error of a single EMU.
        EXPECT_NEAR(l, c.left, 1e-6) << c.index;
        EXPECT_NEAR(t, c.top, 1e-6) << c.index;
        EXPECT_NEAR(r, c.right, 1e-6) << c.index;
        EXPECT_NEAR(b, c.bottom, 1e-6) << c.index;
    }
    // A pre-drawn shape without one keeps its geometry's text box.
    Ref<PPTXDocument> plain = PPTXDocument::Create();
    // The shape in the hand-made drawing has no txXfrm, which makes it the counterpart to the
    // circles above.
    ASSERT_TRUE(plain->ReadFromData(MakeZip(DeckWithDiagram(true))));
    Ref<PresentationDocument> other = PresentationDocument::Create();
    std::vector<PPTXSetupShapeHelper::ReadPart> read = PPTXSetupShapeHelper::ReadSlides(*plain, other);
    KelmoDiagram* bare = FirstDiagram(read);
    ASSERT_NE(bare, nullptr);
    ASSERT_EQ(bare->GetGroup()->GetSubObjectCount(), 1u);
    auto* shape = DynamicCast<KelmoGraphicObjectBase>(bare->GetGroup()->GetObjectAtIndex(0));
    ASSERT_NE(shape, nullptr);
    // Passes both when the shape has no text box information at all and when it has some without a
    // rectangle. The first test keeps the getter from being called on a shape that has none.
    EXPECT_FALSE(shape->HasTextBoxInfo_() && shape->GetTextBoxInfo()->HasTextRect());
}
