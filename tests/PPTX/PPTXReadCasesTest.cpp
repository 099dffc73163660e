// What a slide takes from its layout when read: text insets, the
// placeholder it inherits (never a footer by index), a picture named only in
// the layout's relationships, a picture background, and a shape's click
// action.

#include "PPTXTestSupport.h"

#include "Engine/Base/Drawing/ImageAttributes1.h"
#include "Engine/Base/XML/XMLDocument.h"
#include "Engine/Base/XML/XMLTag.h"
#include "Engine/Presentation/NotesSlide.h"
#include "Engine/Presentation/PresentationMirror.h"
#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/EmbeddedDocument.h"
#include "Engine/Document/Styles/MarginInfo.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Styles/ParagraphStyleBase.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Engine/OfficeDocument/Drawing/KelmoDocumentObject.h"
#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"
#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/OfficeDocument/KelmoHyperlink.h"
#include "Engine/OfficeDocument/Drawing/KelmoTextBoxInfo.h"
#include "Engine/OfficeDocument/Shapes/KelmoImage.h"
#include "Engine/PPTXReaderWriter/PPTXReaderWriter.h"
#include "Engine/Presentation/MasterSlide.h"
#include "Engine/Presentation/PresentationHelper.h"
#include "Engine/Presentation/Slide.h"

#include <gtest/gtest.h>

#include <fstream>

namespace kelmo::pptxtest {
namespace {

// Writes small decks whose slide and layout XML is spelled out in the test, reads them into the
// presentation model and checks the values that arrive there. OpenReadCase turns a ReadCaseDeck
// into a zip, a package and then a presentation, and SlideObject picks an object of the first
// slide from it. Lengths in the XML are in EMU and in the model in inches, 914400 to the inch,
// which explains most of the expected positions and margins. Later tests go further: one edits the
// model and looks at the package's XML, one fills in a notes slide, and one reads a deck from
// disk.
constexpr const char* kDrawingNs = "http://schemas.openxmlformats.org/drawingml/2006/main";

// A 1x1 PNG.
const std::string kDotPNG = std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\1\0\0\0\1\x08\x06\0\0\0\x1f\x15\xc4\x89"
                                        "\0\0\0\rIDATx\x9c\x63\x60\xf8\xcf\xc0\xf0\x1f\0\x05\0\x02\x01\xa5\xf1\xb8\xd4"
                                        "\0\0\0\0IEND\xae\x42\x60\x82",
    67);

// Takes the p:ph element and the content of spPr as raw XML. With an empty spPr the shape has no
// box of its own, so its position can only come from the layout. Passing false for the last
// argument leaves out the text body altogether.
std::string Placeholder(const std::string& id, const std::string& ph, const std::string& spPr, bool body = true)
{
    return "<p:sp><p:nvSpPr><p:cNvPr id=\"" + id + "\" name=\"S" + id + "\"/><p:cNvSpPr/><p:nvPr>" + ph
        + "</p:nvPr></p:nvSpPr><p:spPr>" + spPr + "</p:spPr>"
        + (body ? "<p:txBody><a:bodyPr/><a:lstStyle/><a:p><a:r><a:t>x</a:t></a:r></a:p></p:txBody>" : "") + "</p:sp>";
}

// Only the position varies; the size is fixed at 914400 EMU each way, one inch. Box(914400,
// 1828800) is thus a square placed at 1 inch and 2 inches.
std::string Box(int x, int y)
{
    return "<a:xfrm><a:off x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y)
        + "\"/><a:ext cx=\"914400\" cy=\"914400\"/></a:xfrm>";
}

// Its strings are pasted into the parts as they are, so they have to be well formed and may use
// the prefixes a, p and r, which OpenReadCase declares on the root elements. Only the slide's tree
// has no default.
struct ReadCaseDeck {
    std::string slideTree;
    // Goes between the start of p:cSld and p:spTree, which is where a slide's background stands.
    std::string slideRoot = "";
    std::string layoutTree = "";
    // Whole Relationship elements added to those the slide already has, so their ids must differ
    // from the ones MakeDeck uses.
    std::string slideRelationships = "";
    std::string layoutRelationships = "";
    // Added to the zip as given, with no Override or relationship made for them.
    Entries extraEntries = {};
};

Ref<PresentationDocument> OpenReadCase(const ReadCaseDeck& spec)
{
    // Starts from a deck with one slide and rewrites its slide and layout in the loop below, while
    // the other parts stay as MakeDeck wrote them.
    Entries entries = MakeDeck({ { "256" } });
    const std::string root
        = std::string("xmlns:a=\"") + kDrawingNs + "\" xmlns:p=\"" + kP + "\" xmlns:r=\"" + kR + "\"";
    for (auto& [name, content] : entries) {
        if (name == "ppt/slides/slide1.xml")
            content = std::string(kDecl) + "<p:sld " + root + "><p:cSld>" + spec.slideRoot + "<p:spTree>"
                + spec.slideTree + "</p:spTree></p:cSld></p:sld>";
        // The deck's own relationships are kept, since the one to the layout is needed for
        // inheritance. The new ones go in just before the closing tag.
        if (name == "ppt/slides/_rels/slide1.xml.rels")
            content.insert(content.rfind("</Relationships>"), spec.slideRelationships);
        if (name == "ppt/slideLayouts/slideLayout1.xml")
            content = std::string(kDecl) + "<p:sldLayout " + root + " type=\"obj\"><p:cSld><p:spTree>" + spec.layoutTree
                + "</p:spTree></p:cSld></p:sldLayout>";
    }
    // The layout's own relationships, with rId1 leading to the master, so the extra ones from a
    // test need another id.
    entries.push_back({ "ppt/slideLayouts/_rels/slideLayout1.xml.rels",
        std::string(kDecl) + R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
            + "<Relationship Id=\"rId1\" Type=\"" + kR + "/slideMaster\" Target=\"../slideMasters/slideMaster1.xml\"/>"
            + spec.layoutRelationships + "</Relationships>" });
    // The picture is in each deck, but it is reached only if a test adds a relationship to it.
    entries.push_back({ "ppt/media/image1.png", kDotPNG });
    entries.insert(entries.end(), spec.extraEntries.begin(), spec.extraEntries.end());
    // Gives the png extension a content type. Content types are looked up by extension when a part
    // has no Override, and the picture has none.
    for (auto& [name, content] : entries) {
        if (name == "[Content_Types].xml")
            content.insert(content.rfind("</Types>"), R"(<Default Extension="png" ContentType="image/png"/>)");
    }
    Ref<PPTXDocument> package = ReadDeck(MakeZip(entries));
    // The local handle to the package ends here. A test that needs the package again asks
    // PPTXReaderWriter for it by way of the presentation.
    return PPTXReaderWriter::PresentationFromPPTXDocument(*package);
}

// Returns null if there is no slide or if the object is not a graphic object, so callers assert on
// the result. The pointer is a plain one into the presentation, which the caller has to keep alive
// while using it.
KelmoGraphicObjectBase* SlideObject(PresentationDocument& presentation, uint32_t index)
{
    if (presentation.GetSlides().empty())
        return nullptr;
    return DynamicCast<KelmoGraphicObjectBase>(presentation.GetSlides()[0]->GetObjects()->GetObjectAtIndex(index));
}

const std::string kImageRelationship
    = "<Relationship Id=\"rId5\" Type=\"" + std::string(kR) + "/image\" Target=\"../media/image1.png\"/>";

TEST(PPTXReadCases, InsetsComeFromTheNearestBodyProperties)
{
    // The layout sets lIns and no other inset, and the slide's own bodyPr is empty. The left inset
    // therefore comes from the layout as 0, while the top one falls through to the format's
    // default of 45720 EMU, 0.05 inch.
    ReadCaseDeck spec;
    spec.layoutTree = "<p:sp><p:nvSpPr><p:cNvPr id=\"2\" name=\"Body\"/><p:cNvSpPr/><p:nvPr><p:ph type=\"body\" "
                      "idx=\"1\"/></p:nvPr></p:nvSpPr><p:spPr>"
        + Box(0, 0) + "</p:spPr><p:txBody><a:bodyPr lIns=\"0\"/><a:lstStyle/><a:p/></p:txBody></p:sp>";
    // The second shape is a plain text box without p:ph. It has no layout shape to inherit from
    // and must get the defaults, 0.1 inch at the left and 0.05 at the top, although the layout's
    // body sets 0.
    spec.slideTree = Placeholder("2", "<p:ph type=\"body\" idx=\"1\"/>", "")
        + "<p:sp><p:nvSpPr><p:cNvPr id=\"3\" name=\"Box\"/><p:cNvSpPr txBox=\"1\"/><p:nvPr/></p:nvSpPr><p:spPr>"
        + Box(0, 0) + "</p:spPr><p:txBody><a:bodyPr/><a:lstStyle/><a:p/></p:txBody></p:sp>";
    Ref<PresentationDocument> presentation = OpenReadCase(spec);
    KelmoGraphicObjectBase* placeholder = SlideObject(*presentation, 0);
    KelmoGraphicObjectBase* box = SlideObject(*presentation, 1);
    ASSERT_TRUE(placeholder && box);
    EXPECT_DOUBLE_EQ(placeholder->GetTextBoxInfo()->GetInternalMarginLeft(), 0) << "the layout's lIns 0";
    EXPECT_DOUBLE_EQ(placeholder->GetTextBoxInfo()->GetInternalMarginTop(), 0.05);
    EXPECT_DOUBLE_EQ(box->GetTextBoxInfo()->GetInternalMarginLeft(), 0.1);
    EXPECT_DOUBLE_EQ(box->GetTextBoxInfo()->GetInternalMarginTop(), 0.05);
}

TEST(PPTXReadCases, AnUntypedPlaceholderPassesOverTheFooterOfItsIndex)
{
    ReadCaseDeck spec;
    // The footer shares idx 1 with the slide's placeholder; the body is the
    // match, so the slide's placeholder takes its box.
    spec.layoutTree = Placeholder("2", "<p:ph type=\"ftr\" idx=\"1\"/>", Box(4572000, 4572000))
        + Placeholder("3", "<p:ph type=\"body\" idx=\"7\"/>", Box(914400, 1828800));
    spec.slideTree = Placeholder("2", "<p:ph idx=\"1\"/>", "");
    Ref<PresentationDocument> presentation = OpenReadCase(spec);
    KelmoGraphicObjectBase* placeholder = SlideObject(*presentation, 0);
    ASSERT_TRUE(placeholder);
    // 914400 and 1828800 EMU, the box of the body with idx 7. Taking the footer because of its
    // equal index would give 5 and 5, from 4572000.
    EXPECT_DOUBLE_EQ(placeholder->GetPositionX_(), 1.0);
    EXPECT_DOUBLE_EQ(placeholder->GetPositionY_(), 2.0);
}

TEST(PPTXReadCases, APictureNamedOnlyInTheLayoutsRelationshipsResolves)
{
    // The slide inherits the fill, but rId5 stands only in the layout's relationships. The id has
    // to be resolved against the part that holds the a:blip; looked up from the slide it would
    // lead nowhere.
    ReadCaseDeck spec;
    spec.layoutTree = Placeholder("2", "<p:ph type=\"body\" idx=\"13\"/>",
        Box(0, 0) + "<a:blipFill><a:blip r:embed=\"rId5\"/><a:stretch><a:fillRect/></a:stretch></a:blipFill>", false);
    spec.layoutRelationships = kImageRelationship;
    spec.slideTree = Placeholder("2", "<p:ph type=\"body\" idx=\"13\"/>", "");
    Ref<PresentationDocument> presentation = OpenReadCase(spec);
    KelmoGraphicObjectBase* placeholder = SlideObject(*presentation, 0);
    ASSERT_TRUE(placeholder);
    KelmoFillStyle* fill = placeholder->GetFillStyle();
    // Checked from left to right, so that a missing fill, image or data fails the test here and is
    // not dereferenced below.
    ASSERT_TRUE(fill && fill->GetImage() && fill->GetImage()->GetData());
    EXPECT_EQ(fill->GetImage()->GetData()->Length(), kDotPNG.size());
}

TEST(PPTXReadCases, APictureBackgroundHoldsItsPicture)
{
    // Here the picture's relationship belongs to the slide itself, and the background is read as
    // the slide's own and not as one inherited from the layout or the master.
    ReadCaseDeck spec;
    spec.slideRoot = "<p:bg><p:bgPr><a:blipFill><a:blip r:embed=\"rId5\"/><a:stretch><a:fillRect/></a:stretch>"
                     "</a:blipFill><a:effectLst/></p:bgPr></p:bg>";
    spec.slideRelationships = kImageRelationship;
    Ref<PresentationDocument> presentation = OpenReadCase(spec);
    ASSERT_FALSE(presentation->GetSlides().empty());
    KelmoFillStyle* background = presentation->GetSlides()[0]->GetOwnBackground_();
    ASSERT_TRUE(background);
    EXPECT_EQ(background->GetFillType(), KelmoFillStyle::kFillPicture);
    ASSERT_TRUE(background->GetImage() && background->GetImage()->GetData());
    // A fill type of picture alone would not show that the bytes were loaded; the length of the
    // PNG does.
    EXPECT_EQ(background->GetImage()->GetData()->Length(), kDotPNG.size());
}

TEST(PPTXReadCases, AnEmbeddedObjectShowsItsPreviewPicture)
{
    // A frame of an embedded object with no picture of its own: the
    // slide's legacy drawing names the preview by the object's spid.
    const std::string frame = "<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id=\"4\" name=\"Object 3\"/>"
                              "<p:cNvGraphicFramePr/><p:nvPr/></p:nvGraphicFramePr><p:xfrm><a:off x=\"914400\" "
                              "y=\"457200\"/><a:ext cx=\"1828800\" cy=\"914400\"/></p:xfrm><a:graphic>"
                              "<a:graphicData uri=\"http://schemas.openxmlformats.org/presentationml/2006/ole\">"
                              "<p:oleObj spid=\"_x0000_s1027\" name=\"Slide\" r:id=\"rId7\"><p:embed/></p:oleObj>"
                              "</a:graphicData></a:graphic></p:graphicFrame>";
    // The shape's attributes naming it: an id, or a name and the spid.
    auto legacyNamed = [](const std::string& names, const std::string& picture) {
        // The shape's own style puts it at 0,0 with a size of 2 by 1 inches. That differs from the
        // frame's offset, so the position checks can tell which of the two was used.
        return std::string("<xml xmlns:v=\"urn:schemas-microsoft-com:vml\" xmlns:o=\"urn:schemas-microsoft-com:office:"
                           "office\"><v:shapetype id=\"_x0000_t75\"/><v:shape ")
            + names + " type=\"#_x0000_t75\" style='position:absolute;left:0;top:0;width:2in;height:1in'>" + picture
            + "</v:shape></xml>";
    };
    auto legacy
        = [&](const std::string& id, const std::string& picture) { return legacyNamed("id=\"" + id + "\"", picture); };
    const std::string drawingRelationship = "<Relationship Id=\"rId6\" Type=\"" + std::string(kR)
        + "/vmlDrawing\" Target=\"../drawings/vmlDrawing1.vml\"/>";
    // The id in o:relid belongs to the drawing's relationships and not to the slide's. The full
    // path runs from the slide's rId6 to the drawing, to the shape named by the spid, and through
    // the drawing's rId1 to the image.
    const std::string pictureRelationships = std::string(kDecl)
        + R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        + "<Relationship Id=\"rId1\" Type=\"" + kR + "/image\" Target=\"../media/image1.png\"/></Relationships>";
    const std::string good = "<v:imagedata o:relid=\"rId1\" o:title=\"\"/>";
    // A shape matches by its o:spid if it has one, and by its id otherwise. So a shape with a
    // foreign id and the right o:spid is shown, while one with the right id and a foreign o:spid
    // is not. The remaining cases break the path at one step each and expect no picture, but the
    // slide must still be read.
    struct Case {
        const char* name;
        // An empty string together with a related drawing leaves the relationship pointing at a
        // part that is not in the zip.
        std::string drawing; // the legacy drawing part; empty for none
        bool related; // the slide names its legacy drawing
        bool shown;
    } cases[] = {
        { "the preview", legacy("_x0000_s1027", good), true, true },
        { "another object's shape", legacy("_x0000_s9999", good), true, false },
        { "the preview named by its spid",
            legacyNamed("id=\"Content_x0020_Placeholder_x0020_3\" o:spid=\"_x0000_s1027\"", good), true, true },
        { "another object's spid", legacyNamed("id=\"_x0000_s1027\" o:spid=\"_x0000_s9999\"", good), true, false },
        { "a picture element without its id", legacy("_x0000_s1027", "<v:imagedata o:title=\"\"/>"), true, false },
        { "an id the drawing does not relate", legacy("_x0000_s1027", "<v:imagedata o:relid=\"rId9\"/>"), true, false },
        { "no legacy drawing named", legacy("_x0000_s1027", good), false, false },
        { "a legacy drawing that is not XML", "<xml><v:shape id=", true, false },
        { "the named part missing", "", true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReadCaseDeck spec;
        spec.slideTree = frame;
        if (c.related)
            spec.slideRelationships = drawingRelationship;
        if (!c.drawing.empty()) {
            spec.extraEntries.push_back({ "ppt/drawings/vmlDrawing1.vml", c.drawing });
            spec.extraEntries.push_back({ "ppt/drawings/_rels/vmlDrawing1.vml.rels", pictureRelationships });
        }
        Ref<PresentationDocument> presentation = OpenReadCase(spec);
        ASSERT_FALSE(presentation->GetSlides().empty());
        // The cast gives null both when there is no object and when the object is not an image, so
        // the cases without a preview need no check of what stands there in its place.
        auto* picture = DynamicCast<KelmoImage>(SlideObject(*presentation, 0));
        EXPECT_EQ(picture != nullptr, c.shown);
        if (!picture)
            continue;
        // 914400 and 457200 EMU from the p:xfrm of the frame, not the position in the legacy
        // shape's style.
        EXPECT_DOUBLE_EQ(picture->GetPositionX_(), 1.0);
        EXPECT_DOUBLE_EQ(picture->GetPositionY_(), 0.5);
        ASSERT_TRUE(picture->GetImageAttributes() && picture->GetImageAttributes()->GetData());
        EXPECT_EQ(picture->GetImageAttributes()->GetData()->Length(), kDotPNG.size());
        EXPECT_EQ(picture->GetImageAttributes()->m_type, ImageAttributes1::kImagePNG);
        // Finding the preview is part of reading, so a deck that was just opened must not count as
        // changed.
        EXPECT_FALSE(presentation->IsDirty());
    }
}

TEST(PPTXReadCases, AShapesClickActionIsItsHyperlink)
{
    struct Case {
        const char* click;
        // A type of 0 marks the cases that expect no hyperlink object at all; the loop below tests
        // for it before it looks at the link.
        int32_t type;
        const char* url;
        const char* tip;
    };
    // The first case also checks that the escaped ampersand of the tooltip is decoded. Jumps to
    // the first and the previous slide give types 4 and 7 and have no address. An id without a
    // relationship and a macro action must both leave the shape without a link.
    const Case cases[] = {
        { "<a:hlinkClick r:id=\"rId7\" tooltip=\"Go &amp; see\"/>", 1, "http://example.com/a?b=1", "Go & see" },
        { "<a:hlinkClick r:id=\"\" action=\"ppaction://hlinkshowjump?jump=firstslide\"/>", 4, nullptr, nullptr },
        { "<a:hlinkClick r:id=\"\" action=\"ppaction://hlinkshowjump?jump=previousslide\"/>", 7, nullptr, nullptr },
        { "<a:hlinkClick r:id=\"rId99999999\"/>", 0, nullptr, nullptr },
        { "<a:hlinkClick r:id=\"\" action=\"ppaction://macro?name=Run\"/>", 0, nullptr, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.click);
        ReadCaseDeck spec;
        spec.slideTree = std::string("<p:sp><p:nvSpPr><p:cNvPr id=\"2\" name=\"Link\">") + c.click
            + "</p:cNvPr><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr>" + Box(0, 0)
            + "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></p:spPr></p:sp>";
        // This relationship is in each deck but only the first case uses it. TargetMode External
        // makes the target an address and not the name of a part.
        spec.slideRelationships = "<Relationship Id=\"rId7\" Type=\"" + std::string(kR)
            + "/hyperlink\" Target=\"http://example.com/a?b=1\" TargetMode=\"External\"/>";
        Ref<PresentationDocument> presentation = OpenReadCase(spec);
        KelmoGraphicObjectBase* shape = SlideObject(*presentation, 0);
        ASSERT_TRUE(shape);
        KelmoHyperlink* link = shape->GetHyperlink_();
        if (c.type == 0) {
            EXPECT_FALSE(link);
            continue;
        }
        ASSERT_TRUE(link);
        EXPECT_EQ(link->GetHyperlinkType(), c.type);
        // A missing address is expected to come back as null and not as an empty string, and Text
        // shows null as <null>.
        EXPECT_EQ(Text(link->GetURL()), c.url ? c.url : "<null>");
        EXPECT_EQ(Text(link->GetScreenTip()), c.tip ? c.tip : "<null>");
    }
}

// The model's picture and background edits and its layout look-up through
// the deck's PPTX side.
TEST(PPTXReadCases, PictureEditsOfTheModelReachThePackage)
{
    ReadCaseDeck spec;
    spec.slideTree = Placeholder("2", "<p:ph type=\"body\" idx=\"1\"/>", Box(0, 0));
    Ref<PresentationDocument> presentation = OpenReadCase(spec);
    ASSERT_FALSE(presentation->GetSlides().empty());
    // The model's slide holds on to its package part in m_pPPTXSlideBase. The test needs both
    // sides: the edit goes through one and the result is looked up in the other.
    Slide& slide = *presentation->GetSlides()[0];
    auto* package = PPTXReaderWriter::GetPPTXDocument(presentation.get());
    ASSERT_TRUE(package);
    auto* part = DynamicCast<PPTXSlideBase>(slide.m_pPPTXSlideBase.get());
    ASSERT_TRUE(part);

    Ref<Data> bytes
        = Data::Create(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(kDotPNG.data()), kDotPNG.size()));
    auto* picture = DynamicCast<KelmoGraphicObjectBase>(slide.NewImageWithData(1, 1, 2, 2, bytes.get(), 2));
    ASSERT_TRUE(picture);
    // The new picture has to have its p:pic element right after the call, before the deck is
    // saved.
    auto* element = DynamicCast<XMLTag>(picture->m_pXMLGroupOrShapeTag.get());
    ASSERT_TRUE(element);
    EXPECT_EQ(Text(element->GetName_().get()), "p:pic");

    Ref<ImageAttributes1> background = ImageAttributes1::Create();
    background->SetData(bytes.get());
    // The background is set through the mirror on the package's part, not on the model's slide,
    // and is then looked for in that part's XML.
    presentation->m_pPPTXMirror->SetSlideBackgroundImage(part, background.get());
    XMLTag* root = part->GetXMLDocument(*package)->GetRootTag();
    // Looks at the grandchildren of the root, because p:bg stands inside p:cSld. The flag in both
    // loop conditions ends the search at the first match.
    bool found = false;
    for (uint32_t i = 0; i < root->GetSubTagCount() && !found; ++i) {
        XMLTag* common = root->GetSubTag(i);
        for (uint32_t c = 0; c < common->GetSubTagCount() && !found; ++c)
            found = Text(common->GetSubTag(c)->GetName_().get()) == "p:bg";
    }
    EXPECT_TRUE(found) << "a background of the picture";

    // The mirror has to return the very object that the model uses as the slide's parent. Two
    // nulls would be equal as well, which the check after it rules out.
    EXPECT_EQ(presentation->m_pPPTXMirror->GetLayoutSlideForSlide(part, presentation.get()), slide.GetParentSlide());
    EXPECT_TRUE(slide.GetParentSlide());
}

// A notes body's paragraphs take their levels from the notes master's
// notes style.
TEST(PPTXReadCases, NotesBodyLevelsComeFromTheNotesStyle)
{
    // The slide's notes have an empty lstStyle, and the master's placeholder is written without a
    // text body. That leaves p:notesStyle as the place where these sizes and margins are set.
    Entries entries = MakeDeck({ { "256" }, { true } });
    const std::string root
        = std::string("xmlns:a=\"") + kDrawingNs + "\" xmlns:p=\"" + kP + "\" xmlns:r=\"" + kR + "\"";
    for (auto& [name, content] : entries) {
        if (name == "ppt/notesMasters/notesMaster1.xml")
            content = std::string(kDecl) + "<p:notesMaster " + root + "><p:cSld><p:spTree>"
                + Placeholder("3", "<p:ph type=\"body\" idx=\"1\"/>", Box(0, 0), false)
                + "</p:spTree></p:cSld><p:notesStyle><a:lvl1pPr marL=\"0\"><a:defRPr sz=\"1100\"/></a:lvl1pPr>"
                  "<a:lvl2pPr marL=\"457200\"><a:defRPr sz=\"900\" "
                  "b=\"1\"/></a:lvl2pPr></p:notesStyle></p:notesMaster>";
        if (name == "ppt/notesSlides/notesSlide1.xml")
            content = std::string(kDecl) + "<p:notes " + root + "><p:cSld><p:spTree>"
                + "<p:sp><p:nvSpPr><p:cNvPr id=\"3\" name=\"Notes\"/><p:cNvSpPr/><p:nvPr><p:ph type=\"body\" "
                  "idx=\"1\"/></p:nvPr></p:nvSpPr><p:spPr/><p:txBody><a:bodyPr/><a:lstStyle/>"
                  "<a:p><a:r><a:t>Top</a:t></a:r></a:p><a:p><a:pPr lvl=\"1\"/><a:r><a:t>Inner</a:t></a:r></a:p>"
                  "</p:txBody></p:sp></p:spTree></p:cSld></p:notes>";
        // Links the notes slide to the notes master, the path by which the reader gets from a
        // paragraph to the notes style.
        if (name == "ppt/notesSlides/_rels/notesSlide1.xml.rels")
            content.insert(content.rfind("</Relationships>"),
                "<Relationship Id=\"rId2\" Type=\"" + std::string(kR)
                    + "/notesMaster\" Target=\"../notesMasters/notesMaster1.xml\"/>");
    }
    Ref<PPTXDocument> package = ReadDeck(MakeZip(entries));
    Ref<PresentationDocument> presentation = PPTXReaderWriter::PresentationFromPPTXDocument(*package);
    ASSERT_FALSE(presentation->GetSlides().empty());
    SlideBase* notes = presentation->GetSlides()[0]->GetSlideNotes()->GetNotesSlide();
    ASSERT_TRUE(notes);
    // Takes the first graphic object of the notes slide. The slide is written with one shape only,
    // so that is the notes body.
    KelmoGraphicObjectBase* body = nullptr;
    for (uint32_t i = 0; i < notes->GetObjects()->GetSubObjectCount() && !body; ++i)
        body = DynamicCast<KelmoGraphicObjectBase>(notes->GetObjects()->GetObjectAtIndex(i));
    ASSERT_TRUE(body);
    RefPtr<KelmoDocumentObject> text = body->GetEmbeddedText(false);
    auto* document = text ? DynamicCast<EmbeddedDocument>(text->GetEmbeddedDocument()) : nullptr;
    ASSERT_TRUE(document);
    // The text is nested: the document's content holds a section, the section holds paragraphs,
    // and a paragraph holds runs. The count is checked first because the loop below reads two
    // paragraphs.
    auto* section = DynamicCast<Section1>(document->GetDocumentContent()->GetObject(0));
    ASSERT_TRUE(section && section->GetObjectCount() >= 2);
    struct Level {
        double size;
        bool bold;
        double margin;
    };
    // The lvl attribute counts from 0, so a paragraph without it uses lvl1pPr and lvl="1" uses
    // lvl2pPr. Font sizes are in hundredths of a point, so 1100 and 900 give 11 and 9, and a marL
    // of 457200 EMU is half an inch.
    const Level expected[] = { { 11, false, 0 }, { 9, true, 0.5 } };
    for (uint32_t p = 0; p < 2; ++p) {
        SCOPED_TRACE(p);
        auto* paragraph = DynamicCast<Paragraph1>(section->GetObject(p));
        ASSERT_TRUE(paragraph);
        auto* run = DynamicCast<TextRun>(paragraph->GetObject(0));
        ASSERT_TRUE(run && run->GetCharacterStyle());
        EXPECT_DOUBLE_EQ(run->GetCharacterStyle()->GetFontSize_(), expected[p].size);
        EXPECT_EQ(run->GetCharacterStyle()->GetBold_(), expected[p].bold);
        ParagraphStyleBase* style = paragraph->GetParagraphStyle();
        ASSERT_TRUE(style && style->GetMarginInfo());
        EXPECT_DOUBLE_EQ(style->GetMarginInfo()->GetLeftMargin_(), expected[p].margin);
    }
}

// A master's plain text box holding a slide-number field shows the number
// of the slide it stands on, not the field's stored "<#>" text (bug65551's
// box at the foot of its slide); a box without the field is shown as it is.
TEST(PPTXReadCases, AMastersTextBoxShowsTheNumberOfItsSlideNumberField)
{
    std::ifstream in(SharedDir() + "/corpus/poi/slideshow/bug65551.pptx", std::ios::binary);
    // A checkout without the corpus skips this test and does not fail it.
    if (!in)
        GTEST_SKIP() << "the corpus deck is missing";
    Ref<Data> bytes
        = Data::Create(std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    RefPtr<PresentationDocument> deck = PPTXReaderWriter::PresentationFromPPTXData(bytes.get(), nullptr, nullptr);
    ASSERT_TRUE(deck);
    ASSERT_FALSE(deck->GetMasterSlides_().empty());
    MasterSlide& master = *deck->GetMasterSlides_()[0];
    // Returns an empty string when the object is no graphic object, has no text or has no
    // document, so the searches below can run over the master's objects without further checks.
    auto textOf = [](KelmoObjectBase& object) {
        auto* shape = DynamicCast<KelmoGraphicObjectBase>(&object);
        RefPtr<KelmoDocumentObject> text = shape ? shape->GetEmbeddedText(false) : nullptr;
        auto* document = text ? DynamicCast<EmbeddedDocument>(text->GetEmbeddedDocument()) : nullptr;
        return document ? PresentationHelper::GetNotesDocumentText(*document)->Str() : std::u16string();
    };
    KelmoGraphicObjectBase* numbered = nullptr;
    KelmoGraphicObjectBase* plain = nullptr;
    for (uint32_t i = 0; i < master.GetObjects()->GetSubObjectCount(); ++i) {
        auto* shape = DynamicCast<KelmoGraphicObjectBase>(master.GetObjects()->GetObjectAtIndex(i));
        // The stored text is a number sign between the single angle quotation marks U+2039 and
        // U+203A, not between the ASCII characters for less and greater than.
        if (shape && textOf(*shape).find(u"\u2039#\u203A") != std::u16string::npos)
            numbered = shape;
        // The box without the field is told apart by its wording. Neither search stops at a match,
        // so the last matching shape is the one kept.
        if (shape && textOf(*shape).find(u"Copyright") != std::u16string::npos)
            plain = shape;
    }
    ASSERT_TRUE(numbered && plain);
    // One run in the numbered box is a slide number field, and the plain box has none. This is the
    // difference that decides below whether a copy is made.
    EXPECT_EQ(numbered->GetSlideNumberRuns().size(), 1u);
    EXPECT_TRUE(plain->GetSlideNumberRuns().empty());
    RefPtr<KelmoObjectBase> copy = PresentationHelper::CopyShowingSlideNumber(*numbered, 7, nullptr);
    ASSERT_TRUE(copy);
    // The number passed in replaces the stored text in the copy, so the text begins with 7 and the
    // mark is gone.
    EXPECT_EQ(textOf(*copy).substr(0, 1), u"7");
    EXPECT_EQ(textOf(*copy).find(u"\u2039#\u203A"), std::u16string::npos);
    // The master's own box must keep its mark. It is shared by the slides that use this master, so
    // writing a number into it would show that number on the others too.
    EXPECT_NE(textOf(*numbered).find(u"\u2039#\u203A"), std::u16string::npos);
    // Null means that there is nothing to replace, which tells the caller to show the original
    // shape.
    EXPECT_FALSE(PresentationHelper::CopyShowingSlideNumber(*plain, 7, nullptr));
}

} // namespace
} // namespace kelmo::pptxtest
