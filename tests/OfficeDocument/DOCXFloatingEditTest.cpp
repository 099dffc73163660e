// In-place edits of floating drawings in WordprocessingML paragraphs: how a
// drawing is found by its offset, what each setter writes into DrawingML and
// VML, and what hostile offsets and values do.

#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/Base/Zip/ZipFile.h"
#include "Engine/Base/Zip/ZipHelper.h"
#include "Engine/Base/Zip/ZippedFile.h"
#include "Engine/Base/XML/XMLDocument.h"
#include "Engine/Base/XML/XMLHelper.h"
#include "Engine/Base/XML/XMLTag.h"
#include "Engine/DOCX/DOCXDocument.h"
#include "Engine/DOCX/DOCXDocumentObject.h"
#include "Engine/DOCX/DOCXDrawingEditor.h"
#include "Engine/DOCX/DOCXParagraphWalker.h"
#include "Engine/DOCXReaderWriter/DOCXModifier.h"
#include "Platform/Foundation/Array.h"
#include "Platform/Foundation/String.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <span>
#include <sstream>
#include <functional>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace kelmo {
namespace {

// Goes onto the root of the test paragraphs, so the prefixes in the fixtures resolve. The leading
// space lets it follow the element name directly.
constexpr std::u16string_view kNamespaces
    = u" xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\""
      u" xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\""
      u" xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\""
      u" xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\""
      u" xmlns:wps=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\""
      u" xmlns:wpg=\"http://schemas.microsoft.com/office/word/2010/wordprocessingGroup\""
      u" xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\""
      u" xmlns:v=\"urn:schemas-microsoft-com:vml\" xmlns:o=\"urn:schemas-microsoft-com:office:office\"";

// Wraps a shape, picture or group in the anchored drawing that surrounds it in a paragraph. The
// graphicData address is a dummy, so shapes have to be recognised by their elements.
std::u16string Anchored(std::u16string_view graphic)
{
    return u"<w:drawing><wp:anchor><wp:extent cx=\"100\" cy=\"100\"/><wp:docPr id=\"1\" name=\"D\"/><a:graphic>"
           u"<a:graphicData uri=\"u\">"
        + std::u16string(graphic) + u"</a:graphicData></a:graphic></wp:anchor></w:drawing>";
}

// Gives the bare shape its look. The fill reference is accent2, different from the line's accent1,
// so a test can tell which one an edit made explicit. The fixtures below append it, so it must be
// initialised first, in order of definition.
const std::u16string kStyle = u"<wps:style><a:lnRef idx=\"2\"><a:schemeClr val=\"accent1\"/></a:lnRef>"
                              u"<a:fillRef idx=\"1\"><a:schemeClr val=\"accent2\"/></a:fillRef>"
                              u"<a:effectRef idx=\"0\"><a:schemeClr val=\"accent1\"/></a:effectRef>"
                              u"<a:fontRef idx=\"minor\"><a:schemeClr val=\"lt1\"/></a:fontRef></wps:style>";

// A rectangle with a translucent red fill, a line with an arrow at its end,
// and a text box.
const std::u16string kShape = Anchored(
    u"<wps:wsp><wps:cNvSpPr/><wps:spPr><a:xfrm rot=\"60000\"><a:off x=\"0\" y=\"0\"/><a:ext cx=\"100\" "
    u"cy=\"100\"/></a:xfrm>"
    u"<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom>"
    u"<a:solidFill><a:srgbClr val=\"FF0000\"><a:alpha val=\"40000\"/></a:srgbClr></a:solidFill>"
    u"<a:ln w=\"9525\"><a:noFill/><a:tailEnd type=\"arrow\"/></a:ln><a:effectLst/></wps:spPr>"
    + kStyle
    + u"<wps:txbx><w:txbxContent><w:p><w:pPr><w:jc "
      u"w:val=\"center\"/></w:pPr><w:r><w:rPr><w:b/></w:rPr><w:t>old</w:t></w:r>"
      u"</w:p><w:p><w:r><w:t>second</w:t></w:r></w:p></w:txbxContent></wps:txbx><wps:bodyPr anchor=\"t\"/></wps:wsp>");

// A triangle whose look comes from its style: no transform, fill or line.
const std::u16string kBareShape = Anchored(u"<wps:wsp><wps:cNvSpPr/><wps:spPr><a:prstGeom prst=\"triangle\"><a:avLst/>"
                                           u"</a:prstGeom><a:effectLst/><a:extLst/></wps:spPr>"
    + kStyle + u"<wps:bodyPr/></wps:wsp>");

// A line with a dash and a join already in place and no ends, which shows whether new ends are put
// behind the join.
const std::u16string kConnector
    = Anchored(u"<wps:wsp><wps:cNvCnPr/><wps:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"100\" cy=\"0\"/></a:xfrm>"
               u"<a:prstGeom prst=\"bentConnector3\"><a:avLst/></a:prstGeom><a:ln w=\"12700\"><a:solidFill><a:srgbClr "
               u"val=\"000000\"/>"
               u"</a:solidFill><a:prstDash val=\"sysDash\"/><a:round/></a:ln></wps:spPr><wps:bodyPr/></wps:wsp>");

// A picture without a line and with an empty blip: border and opacity edits have to create their
// elements.
const std::u16string kPicture
    = Anchored(u"<pic:pic><pic:nvPicPr><pic:cNvPr id=\"2\" "
               u"name=\"P\"/><pic:cNvPicPr/></pic:nvPicPr><pic:blipFill><a:blip/></pic:blipFill>"
               u"<pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"100\" cy=\"100\"/></a:xfrm><a:prstGeom "
               u"prst=\"rect\"><a:avLst/>"
               u"</a:prstGeom></pic:spPr></pic:pic>");

// The group has a transform and its member shape has none, so an edit that lands on the member
// instead of the group is visible.
const std::u16string kGroup
    = Anchored(u"<wpg:wgp><wpg:cNvGrpSpPr/><wpg:grpSpPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"1\" "
               u"cy=\"1\"/><a:chOff x=\"0\" y=\"0\"/>"
               u"<a:chExt cx=\"1\" cy=\"1\"/></a:xfrm></wpg:grpSpPr><wps:wsp><wps:cNvSpPr/><wps:spPr><a:prstGeom "
               u"prst=\"rect\"><a:avLst/>"
               u"</a:prstGeom></wps:spPr><wps:bodyPr/></wps:wsp></wpg:wgp>");

// The shape type ahead of the shape must be passed over. The style holds position and width
// besides rotation and flip, and edits must leave those two as they are.
const std::u16string kVML
    = u"<w:pict><v:shapetype id=\"t1\" coordsize=\"21600,21600\"/>"
      u"<v:shape id=\"s1\" type=\"#t1\" style=\"position:absolute;width:10pt;rotation:10;flip:y\""
      u" fillcolor=\"#000000\"><v:textbox style=\"mso-fit-shape-to-text:t\"><w:txbxContent><w:p><w:r>"
      u"<w:t>vml</w:t></w:r></w:p></w:txbxContent></v:textbox></v:shape></w:pict>";

// Both levels carry a style, so an edit of the group can be told from one that reached its shape.
const std::u16string kVMLGroup
    = u"<w:pict><v:group style=\"width:1pt\"><v:shape style=\"width:1pt\"/></v:group></w:pict>";

// The same drawing twice, DrawingML as the choice and VML as the fallback. Readers use one of
// them, so an edit has to reach both.
const std::u16string kAlternate = u"<mc:AlternateContent><mc:Choice Requires=\"wps\">" + kShape
    + u"</mc:Choice><mc:Fallback>" + kVML + u"</mc:Fallback></mc:AlternateContent>";

// Puts content in a run of its own, without run properties.
std::u16string InRun(std::u16string_view content)
{
    return u"<w:r>" + std::u16string(content) + u"</w:r>";
}

// A paragraph element over its own parsed document.
Ref<DOCXDocumentObject> Paragraph(std::u16string_view content)
{
    // The namespaces go on the paragraph itself, which is the root here, so its names resolve
    // without any outer element.
    std::u16string xml = u"<w:p" + std::u16string(kNamespaces) + u">" + std::u16string(content) + u"</w:p>";
    Ref<String> text = String::Create(xml);
    RefPtr<XMLDocument> document = XMLHelper::ParseXML(text.get(), false, false);
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
    // return one. For the same reason the root is taken with a null check.
    EXPECT_TRUE(document);
    XMLTag* root = document ? document->GetRootTag() : nullptr;
    EXPECT_TRUE(root && root->NameView() == u"w:p");
    // The element is handed its document as well as its tag. The edits need the document to find
    // namespace declarations.
    return DOCXDocumentObject::Create(document, root);
}

// Serialises only the paragraph's element. The before and after texts are compared byte for byte
// to show that a refused edit left no trace.
std::string Write(const DOCXDocumentObject& element)
{
    Ref<MemoryOutputStream> stream = MemoryOutputStream::Create(256);
    if (!element.GetElement()->WriteToStream(stream, -1))
        return "<write failed>";
    uint32_t count = 0;
    const uint8_t* bytes = stream->GetBytes(&count);
    return std::string(reinterpret_cast<const char*>(bytes), count);
}

// Converts text for comparisons with std::string and for failure messages.
std::string UTF8(std::u16string_view text)
{
    Ref<String> s = String::Create(text);
    return s->UTF8();
}

// Depth-first search in document order, using an explicit stack. The root itself is the first
// candidate, so searching for the root's own name gives the root.
XMLTag* FindDescendant(XMLTag* root, std::u16string_view name)
{
    std::vector<XMLTag*> stack { root };
    while (!stack.empty()) {
        XMLTag* tag = stack.back();
        stack.pop_back();
        if (tag->NameView() == name)
            return tag;
        // Children are pushed last to first so that the first child is popped next. Testing before
        // the decrement keeps the unsigned counter from wrapping when there are no children.
        for (uint32_t i = tag->GetSubTagCount(); i-- > 0;)
            stack.push_back(tag->GetSubTag(i));
    }
    return nullptr;
}

// The element at a path: the first segment is searched depth-first from the
// root, each following one among the children. Segments may carry an index
// ("a:gd#1" is the second).
XMLTag* At(XMLTag* root, std::u16string_view path)
{
    // Lets a query such as "@style" address the given element itself.
    if (path.empty())
        return root;
    XMLTag* tag = nullptr;
    bool first = true;
    while (!path.empty()) {
        size_t slash = path.find(u'/');
        // Without a slash, find gives npos and substr takes the whole rest, so the last segment
        // needs no special case.
        std::u16string_view segment = path.substr(0, slash);
        path = slash == std::u16string_view::npos ? std::u16string_view() : path.substr(slash + 1);
        uint32_t index = 0;
        if (size_t hash = segment.find(u'#'); hash != std::u16string_view::npos) {
            // Reads a single digit, so indexes run from #0 to #9. "w:p#2" becomes the name w:p and
            // index 2.
            index = segment[hash + 1] - u'0';
            segment = segment.substr(0, hash);
        }
        Ref<String> name = String::Create(segment);
        // The index counts only for child segments; on the first segment it is dropped and the
        // first match is used. Queries therefore start from a container, as in
        // "w:txbxContent/w:p#1".
        tag = first ? FindDescendant(root, segment) : tag->FindSubTag(name.get(), index);
        first = false;
        if (!tag)
            return nullptr;
    }
    return tag;
}

// "path@attribute" reads an attribute, "path" the names of the element's
// children joined by commas, "path$" its text.
std::string Read(XMLTag* root, std::u16string_view query)
{
    // The three query forms differ in their last part: "a:xfrm@rot" is cut at the @, "w:t$" loses
    // its final character, and anything else is a path as it stands.
    size_t at = query.find(u'@');
    bool text = !query.empty() && query.back() == u'$';
    XMLTag* tag = At(root, query.substr(0, at == std::u16string_view::npos ? query.size() - (text ? 1 : 0) : at));
    // A missing element and a missing attribute have texts of their own, so neither can be
    // mistaken for an empty value or an element without children.
    if (!tag)
        return "(no element)";
    if (text)
        return tag->GetCTextNow(true)->UTF8();
    if (at == std::u16string_view::npos) {
        // Listing the children in order checks presence, absence and position at once:
        // "a:solidFill,a:prstDash,a:tailEnd" also says that no a:noFill is left.
        std::string names;
        for (uint32_t i = 0; i < tag->GetSubTagCount(); ++i)
            names += (i ? "," : "") + UTF8(tag->GetSubTag(i)->NameView());
        return names;
    }
    Ref<String> name = String::Create(query.substr(at + 1));
    RefPtr<String> value = tag->GetUnquotedAttributeValue(name.get());
    return value ? value->UTF8() : "(absent)";
}

using Edit = std::function<bool(DOCXDocument&, DOCXDocumentObject*, uint32_t)>;

// A query in the syntax of Read and the text it must give. The views refer to string literals, so
// they stay valid for the whole run.
struct Check {
    std::u16string_view query;
    std::string expected;
};

// The paragraph holds "ab", a tab, the drawing (offset 3) and "c".
uint32_t constexpr kDrawingOffset = 3;
// "ab" takes offsets 0 and 1, the tab 2, the drawing 3 and "c" 4, so the paragraph is 5 long.
// Three separate runs make sure the count goes across run borders.
std::u16string AroundDrawing(std::u16string_view drawing)
{
    return InRun(u"<w:t>ab</w:t><w:tab/>") + InRun(drawing) + InRun(u"<w:t>c</w:t>");
}

// Runs one edit on a fresh paragraph and checks its result. A refused edit must leave the XML byte
// for byte as it was; an accepted one is judged by the queries.
void ExpectEdit(std::u16string_view drawing, const Edit& edit, bool expected, std::initializer_list<Check> checks)
{
    Ref<DOCXDocumentObject> paragraph = Paragraph(AroundDrawing(drawing));
    Ref<DOCXDocument> docx = DOCXDocument::Create();
    std::string before = Write(paragraph);
    EXPECT_EQ(edit(docx, paragraph.get(), kDrawingOffset), expected);
    if (!expected) {
        EXPECT_EQ(Write(paragraph), before) << "a refused edit changed the XML";
    }
    // The checks run for refused edits as well; those cases pass an empty list because the
    // comparison above already covers them.
    for (const Check& check : checks)
        EXPECT_EQ(Read(paragraph->GetElement(), check.query), check.expected) << UTF8(check.query);
    // What we wrote reads back as well-formed XML.
    std::string written = Write(paragraph);
    Ref<String> bytes = String::CreateFromLatin1(written);
    EXPECT_TRUE(XMLHelper::ParseXML(bytes.get(), true, false)) << written;
}

// ---------------------------------------------------------------------------

TEST(DOCXParagraphWalker, CountsRunContentAndFindsDrawingsByOffset)
{
    // Offsets: "aé" 0-1 ("&#233;" is one unit), emoji 2-3, tab 4, shape 5,
    // deleted text none, "x" 6 in a hyperlink, VML 7 in a content control,
    // alternate content 8 (once), break 9, "  y" 10-12 (preserved space),
    // the text box's own paragraphs none.
    std::u16string content = InRun(u"<w:rPr><w:b/></w:rPr><w:t>a&#233;</w:t><w:t>\U0001F600</w:t><w:tab/>")
        + InRun(kShape) + u"<w:del><w:r><w:delText>gone</w:delText></w:r></w:del>"
        + u"<w:hyperlink><w:r><w:t>x</w:t></w:r></w:hyperlink>"
        + u"<w:sdt><w:sdtPr><w:alias w:val=\"n\"/></w:sdtPr><w:sdtContent>" + InRun(kVML) + u"</w:sdtContent></w:sdt>"
        + InRun(kAlternate)
        + InRun(u"<w:br/><w:t xml:space=\"preserve\">  y</w:t><w:fldChar w:fldCharType=\"begin\"/>");
    Ref<DOCXDocumentObject> paragraph = Paragraph(content);
    XMLTag* p = paragraph->GetElement();
    // 2 for "aé", 2 for the emoji's surrogate pair, then one each for the tab, shape, hyperlink
    // text, VML, alternate content and break, and 3 for the last text: 13.
    EXPECT_EQ(DOCXParagraphWalker::GetLength(p), 13u);

    // Offset 3 is the second half of the surrogate pair, 12 the last unit and 13 the paragraph's
    // length, which is already past the end. Offsets that hold text or a break give no drawing.
    struct Case {
        uint32_t offset;
        std::u16string_view found;
    } const cases[] = {
        { 0, u"" },
        { 3, u"" },
        { 4, u"" },
        { 5, u"w:drawing" },
        { 6, u"" },
        { 7, u"w:pict" },
        { 8, u"mc:AlternateContent" },
        { 9, u"" },
        { 12, u"" },
        { 13, u"" },
        { UINT32_MAX, u"" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        XMLTag* drawing = DOCXParagraphWalker::FindDrawingAtOffset(p, c.offset);
        // A null result is turned into an empty name, so one table covers found and not found.
        EXPECT_EQ(drawing ? drawing->NameView() : u"", c.found);
    }
    EXPECT_EQ(DOCXParagraphWalker::FindDrawingAtOffset(nullptr, 0), nullptr);
}

// Two empty texts and the drawing all sit at offset 0, because the texts add no length. The search
// must go on past an item that doesn't cover the offset instead of stopping at the first one that
// starts there.
TEST(DOCXParagraphWalker, EmptyTextsDoNotHideTheDrawingAfterThem)
{
    Ref<DOCXDocumentObject> paragraph = Paragraph(InRun(u"<w:t></w:t><w:t/>") + InRun(kPicture));
    XMLTag* drawing = DOCXParagraphWalker::FindDrawingAtOffset(paragraph->GetElement(), 0);
    ASSERT_TRUE(drawing);
    EXPECT_EQ(drawing->NameView(), u"w:drawing");
}

// The walker limits how deep it follows nested containers, which bounds its stack use. The shape
// under 200 insertions lies beyond that limit, so it isn't counted and an edit at its offset is
// refused.
TEST(DOCXParagraphWalker, DeepContainerNestingStopsAtTheCap)
{
    std::u16string content;
    for (int i = 0; i < 200; ++i)
        content += u"<w:ins>";
    content += InRun(kShape);
    for (int i = 0; i < 200; ++i)
        content += u"</w:ins>";
    Ref<DOCXDocumentObject> paragraph = Paragraph(InRun(u"<w:t>a</w:t>") + content);
    // Only the "a" ahead of the containers counts.
    EXPECT_EQ(DOCXParagraphWalker::GetLength(paragraph->GetElement()), 1u);
    EXPECT_FALSE(DOCXDocument::Create()->SetFloatingItemFlipX(paragraph.get(), 1, true));
}

// Runs each setter on the rectangle fixture and reads back the attributes and children it wrote.
// Some cases chain two calls to check that the second undoes or builds on the first.
TEST(DOCXFloatingEdit, DrawingMLShapeSetters)
{
    constexpr std::u16string_view kFill = u"wps:spPr/a:solidFill/a:srgbClr";
    constexpr std::u16string_view kLine = u"wps:spPr/a:ln";
    // Rotation is stored in 60000ths of a degree within one turn: 90° is 5400000, and -30° wraps
    // to 330° = 19800000. Two full turns come to 0, which is stored by leaving the attribute out.
    struct Case {
        const char* what;
        Edit edit;
        // Widths are points times 12700, so 2.5 gives 31750. Opacities are scaled by 100000 and
        // the corner ratio by 50000: 0.25 gives 25000 and 0.3 gives 15000. Line opacity comes from
        // its own argument, not from the low byte of the colour. Arrow sizes below 0.3 are small
        // and those from 0.6 up large.
        std::initializer_list<Check> checks;
    } const cases[] = {
        { "rotation 90 degrees",
            [](auto& d, auto* e, uint32_t o) { return d.SetFloatingItemRotation(e, o, std::numbers::pi / 2); },
            { { u"a:xfrm@rot", "5400000" } } },
        { "rotation -30 degrees wraps",
            [](auto& d, auto* e, uint32_t o) { return d.SetFloatingItemRotation(e, o, -std::numbers::pi / 6); },
            { { u"a:xfrm@rot", "19800000" } } },
        { "rotation of a full turn is none",
            [](auto& d, auto* e, uint32_t o) { return d.SetFloatingItemRotation(e, o, 4 * std::numbers::pi); },
            { { u"a:xfrm@rot", "(absent)" } } },
        { "flips on",
            [](auto& d, auto* e, uint32_t o) {
                // Joining with && requires both calls to succeed. The fixture's rotation of 60000
                // must outlive the flips on the same element.
                return d.SetFloatingItemFlipX(e, o, true) && d.SetFloatingItemFlipY(e, o, true);
            },
            { { u"a:xfrm@flipH", "1" }, { u"a:xfrm@flipV", "1" }, { u"a:xfrm@rot", "60000" } } },
        { "flip off",
            [](auto& d, auto* e, uint32_t o) {
                // Switching a flip off removes the attribute instead of writing a 0.
                return d.SetFloatingItemFlipX(e, o, true) && d.SetFloatingItemFlipX(e, o, false);
            },
            { { u"a:xfrm@flipH", "(absent)" } } },
        { "border replaces the line's no-fill and keeps its arrow",
            [](auto& d, auto* e, uint32_t o) { return d.SetFloatingItemBorder(e, o, 0x336699FF, 2.5, 3, 0.25); },
            { { kLine, "a:solidFill,a:prstDash,a:tailEnd" }, { u"wps:spPr/a:ln@w", "31750" },
                { u"wps:spPr/a:ln/a:solidFill/a:srgbClr@val", "336699" },
                { u"wps:spPr/a:ln/a:solidFill/a:srgbClr/a:alpha@val", "25000" },
                { u"wps:spPr/a:ln/a:prstDash@val", "lgDash" } } },
        { "opaque border has no alpha",
            [](auto& d, auto* e, uint32_t o) { return d.SetFloatingItemBorder(e, o, 0x000000FF, 1, 0, 1); },
            { { u"wps:spPr/a:ln/a:solidFill/a:srgbClr", "" }, { u"wps:spPr/a:ln/a:prstDash@val", "solid" } } },
        { "border removed",
            [](auto& d, auto* e, uint32_t o) {
                // Removal swaps the solid fill for a:noFill and leaves dash and arrow in the line.
                // Dropping the whole a:ln would let the line reference of the shape's style take
                // over again.
                return d.SetFloatingItemBorder(e, o, 0x336699FF, 1, 1, 1) && d.RemoveFloatingItemBorder(e, o);
            },
            { { kLine, "a:noFill,a:prstDash,a:tailEnd" } } },
        { "opacity on the fill colour",
            [](auto& d, auto* e, uint32_t o) { return d.SetFloatingItemOpacity(e, o, 0.75); },
            { { u"wps:spPr/a:solidFill/a:srgbClr@val", "FF0000" },
                { u"wps:spPr/a:solidFill/a:srgbClr/a:alpha@val", "75000" } } },
        { "full opacity drops the alpha",
            [](auto& d, auto* e, uint32_t o) { return d.SetFloatingItemOpacity(e, o, 1); }, { { kFill, "" } } },
        { "fill colour keeps the alpha",
            [](auto& d, auto* e, uint32_t o) { return d.SetFloatingItemFillColor(e, o, 0x12AB34FF); },
            { { u"wps:spPr/a:solidFill/a:srgbClr@val", "12AB34" },
                { u"wps:spPr/a:solidFill/a:srgbClr/a:alpha@val", "40000" } } },
        { "fill type none", [](auto& d, auto* e, uint32_t o) { return d.SetFloatingItemFillType(e, o, 0, 0, 1); },
            { { u"wps:spPr", "a:xfrm,a:prstGeom,a:noFill,a:ln,a:effectLst" } } },
        { "fill type solid",
            [](auto& d, auto* e, uint32_t o) {
                // The second call starts from a:noFill, so it has to replace one kind of fill by
                // another in the same place, ahead of a:ln. Two fills side by side would not fit
                // the schema.
                return d.SetFloatingItemFillType(e, o, 0, 0, 1) && d.SetFloatingItemFillType(e, o, 1, 0x00FF00FF, 0.5);
            },
            { { u"wps:spPr", "a:xfrm,a:prstGeom,a:solidFill,a:ln,a:effectLst" },
                { u"wps:spPr/a:solidFill/a:srgbClr@val", "00FF00" },
                { u"wps:spPr/a:solidFill/a:srgbClr/a:alpha@val", "50000" } } },
        { "arrows",
            [](auto& d, auto* e, uint32_t o) { return d.SetFloatingItemArrows(e, o, 6, 0.2, 0.75, 0, 0.5, 0.5); },
            { { kLine, "a:noFill,a:headEnd,a:tailEnd" }, { u"wps:spPr/a:ln/a:headEnd@type", "triangle" },
                { u"wps:spPr/a:ln/a:headEnd@len", "sm" }, { u"wps:spPr/a:ln/a:headEnd@w", "lg" },
                { u"wps:spPr/a:ln/a:tailEnd@type", "none" }, { u"wps:spPr/a:ln/a:tailEnd@w", "(absent)" } } },
        { "arrow style 5 and unknown styles are none; lengths split at 0.3 and 0.6",
            [](auto& d, auto* e, uint32_t o) { return d.SetFloatingItemArrows(e, o, 5, 0.3, 0.59, 1, 0.6, 0.29); },
            { { u"wps:spPr/a:ln/a:headEnd@type", "none" }, { u"wps:spPr/a:ln/a:tailEnd@type", "arrow" },
                { u"wps:spPr/a:ln/a:tailEnd@len", "lg" }, { u"wps:spPr/a:ln/a:tailEnd@w", "sm" } } },
        { "rounded corners",
            [](auto& d, auto* e, uint32_t o) { return d.SetFloatingRectangleRoundedCorners(e, o, true, 0.3); },
            { { u"a:prstGeom@prst", "roundRect" }, { u"a:prstGeom/a:avLst/a:gd@name", "adj" },
                { u"a:prstGeom/a:avLst/a:gd@fmla", "val 15000" } } },
        { "rounded corners off",
            [](auto& d, auto* e, uint32_t o) {
                // Going back to rect must also empty the adjust list, since the value named adj
                // belongs to roundRect.
                return d.SetFloatingRectangleRoundedCorners(e, o, true, 0.3)
                    && d.SetFloatingRectangleRoundedCorners(e, o, false, 0.3);
            },
            { { u"a:prstGeom@prst", "rect" }, { u"a:prstGeom/a:avLst", "" } } },
        { "text anchored in the middle",
            [](auto& d, auto* e, uint32_t o) { return d.SetFloatingShapeTextAlignment(e, o, 1); },
            { { u"wps:bodyPr@anchor", "ctr" } } },
        { "text anchored at the bottom",
            [](auto& d, auto* e, uint32_t o) { return d.SetFloatingShapeTextAlignment(e, o, 2); },
            { { u"wps:bodyPr@anchor", "b" } } },
        { "text box flag", [](auto& d, auto* e, uint32_t o) { return d.SetFloatingRectangleTextBox(e, o, true); },
            { { u"wps:cNvSpPr@txBox", "1" } } },
        { "text box flag off",
            [](auto& d, auto* e, uint32_t o) {
                return d.SetFloatingRectangleTextBox(e, o, true) && d.SetFloatingRectangleTextBox(e, o, false);
            },
            { { u"wps:cNvSpPr@txBox", "(absent)" } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh paragraph is built for each case, so no edit sees the result of the one before.
        ExpectEdit(kShape, c.edit, true, c.checks);
    }
}

// Starts from a shape that has no transform, fill or line, and makes the edits in an order
// different from the schema's. The child lists then prove that positions come from the schema, not
// from the order of the calls.
TEST(DOCXFloatingEdit, NewElementsGoWhereTheSchemaPutsThem)
{
    // The arrows come first and create the line with its two ends; the border's fill and dash must
    // then go in front of them. The transform is made late and still has to stand ahead of the
    // geometry.
    Edit all = [](DOCXDocument& d, DOCXDocumentObject* e, uint32_t o) {
        return d.SetFloatingItemArrows(e, o, 1, 0.5, 0.5, 2, 0.5, 0.5)
            && d.SetFloatingItemBorder(e, o, 0xFF0000FF, 1, 2, 1) && d.SetFloatingItemOpacity(e, o, 0.5)
            && d.SetFloatingItemRotation(e, o, 1) && d.SetFloatingTriangleApexRatio(e, o, 0.25)
            && d.SetFloatingShapeText(e, o, KSTR("t"));
    };
    // The text box belongs between the style and the body properties. An apex ratio of 0.25 is
    // stored scaled by 100000, as 25000.
    ExpectEdit(kBareShape, all, true,
        { { u"wps:spPr", "a:xfrm,a:prstGeom,a:solidFill,a:ln,a:effectLst,a:extLst" },
            { u"wps:wsp", "wps:cNvSpPr,wps:spPr,wps:style,wps:txbx,wps:bodyPr" },
            { u"wps:spPr/a:ln", "a:solidFill,a:prstDash,a:headEnd,a:tailEnd" },
            // The opacity made the style's fill explicit.
            { u"wps:spPr/a:solidFill/a:schemeClr@val", "accent2" },
            { u"wps:spPr/a:solidFill/a:schemeClr/a:alpha@val", "50000" },
            { u"a:prstGeom/a:avLst/a:gd@fmla", "val 25000" } });
}

TEST(DOCXFloatingEdit, ShapeTextReplacesTheTextBoxParagraphs)
{
    Ref<DOCXDocumentObject> paragraph = Paragraph(AroundDrawing(kShape));
    Ref<DOCXDocument> docx = DOCXDocument::Create();
    // CR LF counts as one break, so two of them in a row give three paragraphs, the middle one
    // empty. The markup characters check escaping.
    Ref<String> text = String::Create(u"one & <two>\r\n\r\nthree");
    // Goes through the static entry point of DOCXModifier; the cases that chain edits call the
    // document's method.
    ASSERT_TRUE(DOCXModifier::SetFloatingShapeText(docx.get(), paragraph.get(), kDrawingOffset, text.get()));
    XMLTag* p = paragraph->GetElement();
    EXPECT_EQ(Read(p, u"w:txbxContent"), "w:p,w:p,w:p");
    // Each paragraph starts from the one at its place (the last one past
    // the end), each run from the run its text starts in there.
    EXPECT_EQ(Read(p, u"w:txbxContent/w:p#0"), "w:pPr,w:r");
    EXPECT_EQ(Read(p, u"w:txbxContent/w:p#0/w:pPr/w:jc@w:val"), "center");
    EXPECT_EQ(Read(p, u"w:txbxContent/w:p#0/w:r"), "w:rPr,w:t");
    // Plain text states no traits: the kept bold goes.
    EXPECT_EQ(Read(p, u"w:txbxContent/w:p#0/w:r/w:rPr"), "");
    EXPECT_EQ(Read(p, u"w:txbxContent/w:p#0/w:r/w:t$"), "one & <two>");
    EXPECT_EQ(Read(p, u"w:txbxContent/w:p#0/w:r/w:t@xml:space"), "preserve");
    // The paragraph at this place in the fixture has no properties, and empty text needs no run,
    // so nothing is inside.
    EXPECT_EQ(Read(p, u"w:txbxContent/w:p#1"), "");
    // There were only two paragraphs, so this one follows the second, whose run has no properties
    // either.
    EXPECT_EQ(Read(p, u"w:txbxContent/w:p#2"), "w:r");
    EXPECT_EQ(Read(p, u"w:txbxContent/w:p#2/w:r"), "w:t");
    EXPECT_EQ(Read(p, u"w:txbxContent/w:p#2/w:r/w:t$"), "three");
    // The paragraph's own offsets do not see the text box's paragraphs.
    EXPECT_EQ(DOCXParagraphWalker::GetLength(p), 5u);
    std::string written = Write(paragraph);
    EXPECT_NE(written.find("one &amp; &lt;two&gt;"), std::string::npos) << written;

    // Other kinds of text documents cannot be written yet.
    Ref<Array> notText = Array::Create();
    EXPECT_FALSE(docx->SetFloatingShapeText(paragraph.get(), kDrawingOffset, notText.get()));
}

// The shapes of the drawing at kDrawingOffset of the paragraph.
std::vector<DOCXDrawingEditor::Shape> ShapesAtDrawing(DOCXDocumentObject& paragraph)
{
    // The scope is filled from the paragraph's own declarations, which is enough here because the
    // paragraph is the root of its document.
    XMLNamespaceScope scope;
    scope.Enter(*paragraph.GetElement());
    // Receives the bindings in force at the drawing. ResolveShapes needs these and not the
    // paragraph's, since containers on the way may declare more.
    XMLNamespaceScope drawingScope;
    XMLTag* drawing
        = DOCXParagraphWalker::FindDrawingAtOffset(scope, paragraph.GetElement(), kDrawingOffset, &drawingScope);
    return drawing ? DOCXDrawingEditor::ResolveShapes(drawingScope, drawing) : std::vector<DOCXDrawingEditor::Shape> {};
}

// A recording formatter: the runs and paragraphs it is handed, by the
// text or style tag the test gave them.
struct RecordingFormatter final : DOCXDrawingEditor::TextFormatter {
    void FormatParagraph(XMLTag& paragraph, const Object& style) override
    {
        // The styles in these tests are plain strings used as tags, which is what makes the cast
        // valid. Recording them shows which block each call belongs to.
        said.push_back("p " + static_cast<const String&>(style).UTF8());
        // Its runs are in it when it is handed over.
        if (paragraph.GetSubTagCount() == 0)
            said.push_back("empty");
    }
    // The run itself is ignored; the tag and its place in the list are what the test compares.
    void FormatRun(XMLTag&, const Object& style) override
    {
        said.push_back("r " + static_cast<const String&>(style).UTF8());
    }
    // The calls in the order they came: the runs of a paragraph first, then the paragraph itself.
    std::vector<std::string> said;
};

// Text boxes take each paragraph's properties from the paragraph at its
// place and each run's from the run its text starts in; as many paragraphs
// as there were are refilled where they stand (a content control keeps
// its own); more or fewer are written anew from the same places; the
// formatter hears every run and paragraph with a style.
TEST(DOCXFloatingEdit, TextBoxParagraphsAndRunsKeepTheirOwnProperties)
{
    // The first paragraph sits inside a content control and has two runs with different
    // properties, "ab" with a language and "cd" in italics. The second stands directly in the box
    // and is aligned right.
    const std::u16string box = Anchored(
        u"<wps:wsp><wps:cNvSpPr txBox=\"1\"/><wps:spPr/><wps:txbx><w:txbxContent>"
        u"<w:sdt><w:sdtPr><w:alias w:val=\"Name\"/></w:sdtPr><w:sdtContent><w:p><w:pPr><w:pStyle w:val=\"Title\"/>"
        u"</w:pPr><w:r><w:rPr><w:lang w:val=\"fr-FR\"/></w:rPr><w:t>ab</w:t></w:r><w:r><w:rPr><w:i/></w:rPr>"
        u"<w:t>cd</w:t></w:r></w:p></w:sdtContent></w:sdt>"
        u"<w:p><w:pPr><w:jc w:val=\"right\"/></w:pPr><w:r><w:rPr><w:sz w:val=\"30\"/></w:rPr><w:t>ef</w:t></w:r></w:p>"
        u"</w:txbxContent></wps:txbx><wps:bodyPr/></wps:wsp>");
    // The blocks below are given bare pointers to these strings, so the strings are held in locals
    // until the test ends.
    Ref<String> title = String::Create(u"title"), body = String::Create(u"body"), first = String::Create(u"1"),
                second = String::Create(u"2"), third = String::Create(u"3");
    using Run = DOCXDrawingEditor::TextRun;
    struct Case {
        const char* name;
        std::vector<DOCXDrawingEditor::TextBlock> blocks;
        std::vector<Check> checks;
        std::vector<std::string> said;
    };
    // Which old run lends its properties depends on where the new run's text starts. "a" starts at
    // 0 and "bcd" at 1, both inside "ab", so both take the language. In the second case "cd"
    // starts at 2, where the old italic run begins. The run "gh" has no style, so the formatter
    // isn't called for it or its paragraph.
    const Case cases[] = {
        { "as many paragraphs: refilled in place",
            { { { { Run { u"a", false, false, false, first.get() }, Run { u"bcd", false, false, false, second.get() } },
                    title.get() },
                  std::nullopt },
                { { { Run { u"ef", false, false, false, third.get() } }, body.get() }, std::nullopt } },
            { { u"w:txbxContent", "w:sdt,w:p" }, { u"w:txbxContent/w:sdt/w:sdtPr/w:alias@w:val", "Name" },
                { u"w:txbxContent/w:sdt/w:sdtContent/w:p/w:pPr/w:pStyle@w:val", "Title" },
                // "a" and "bcd" start in "ab": its properties.
                { u"w:txbxContent/w:sdt/w:sdtContent/w:p/w:r#0/w:rPr", "w:lang" },
                { u"w:txbxContent/w:sdt/w:sdtContent/w:p/w:r#1/w:rPr", "w:lang" },
                { u"w:txbxContent/w:sdt/w:sdtContent/w:p/w:r#1/w:t$", "bcd" },
                { u"w:txbxContent/w:p/w:pPr/w:jc@w:val", "right" },
                { u"w:txbxContent/w:p/w:r/w:rPr/w:sz@w:val", "30" } },
            { "r 1", "r 2", "p title", "r 3", "p body" } },
        { "a paragraph more: written anew from the paragraphs at their places",
            { { { { Run { u"ab", false, false, false, first.get() }, Run { u"cd", false, false, false, second.get() } },
                    title.get() },
                  std::nullopt },
                { { { Run { u"ef", false, false, false, third.get() } }, body.get() }, std::nullopt },
                { { { Run { u"gh" } }, nullptr }, std::nullopt } },
            { { u"w:txbxContent", "w:p,w:p,w:p" }, { u"w:txbxContent/w:p#0/w:pPr/w:pStyle@w:val", "Title" },
                { u"w:txbxContent/w:p#0/w:r#0/w:rPr", "w:lang" }, { u"w:txbxContent/w:p#0/w:r#1/w:rPr", "w:i" },
                { u"w:txbxContent/w:p#1/w:pPr/w:jc@w:val", "right" },
                // Past the last paragraph: the last one's properties; its
                // run, without a style, takes the flags (none).
                { u"w:txbxContent/w:p#2/w:pPr/w:jc@w:val", "right" }, { u"w:txbxContent/w:p#2/w:r/w:rPr", "w:sz" } },
            { "r 1", "r 2", "p title", "r 3", "p body" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<DOCXDocumentObject> paragraph = Paragraph(AroundDrawing(box));
        std::vector<DOCXDrawingEditor::Shape> shapes = ShapesAtDrawing(*paragraph);
        // Asserted before the first element is used below. A failure here would mean the fixture
        // no longer resolves to one shape.
        ASSERT_EQ(shapes.size(), 1u);
        RecordingFormatter formatter;
        ASSERT_TRUE(DOCXDrawingEditor::SetBlocks(shapes[0], c.blocks, &formatter));
        // The order matters as well as the content: a formatter given a paragraph may count on the
        // runs being in it already.
        EXPECT_EQ(formatter.said, c.said);
        XMLTag* p = paragraph->GetElement();
        for (const Check& check : c.checks)
            EXPECT_EQ(Read(p, check.query), check.expected) << UTF8(check.query);
    }
}

// A group's member by its index among the group's shapes at each level.
TEST(DOCXFloatingEdit, GroupMembersAreFoundByTheirPath)
{
    // Member 0 is a shape with text; member 1 is a group holding a shape without a text box and
    // one with the text "two".
    const std::u16string group
        = Anchored(u"<wpg:wgp><wpg:cNvGrpSpPr/><wpg:grpSpPr/>"
                   u"<wps:wsp><wps:spPr/><wps:txbx><w:txbxContent><w:p><w:r><w:t>one</w:t></w:r></w:p></w:txbxContent>"
                   u"</wps:txbx><wps:bodyPr/></wps:wsp>"
                   u"<wpg:grpSp><wpg:grpSpPr/><wps:wsp><wps:spPr/><wps:bodyPr/></wps:wsp>"
                   u"<wps:wsp><wps:spPr/><wps:txbx><w:txbxContent><w:p><w:r><w:t>two</w:t></w:r></w:p></w:txbxContent>"
                   u"</wps:txbx><wps:bodyPr/></wps:wsp></wpg:grpSp></wpg:wgp>");
    Ref<DOCXDocumentObject> paragraph = Paragraph(AroundDrawing(group));
    std::vector<DOCXDrawingEditor::Shape> shapes = ShapesAtDrawing(*paragraph);
    ASSERT_EQ(shapes.size(), 1u);
    struct Case {
        std::vector<uint32_t> path;
        bool found;
        DOCXDrawingEditor::ShapeKind kind;
    };
    // An index counts shapes and groups only, so 0 is the first shape although two property
    // elements stand before it. Each further number goes one level down: { 1, 1 } is the second
    // shape of the inner group.
    const Case cases[] = {
        { { 0 }, true, DOCXDrawingEditor::ShapeKind::kShape },
        { { 1 }, true, DOCXDrawingEditor::ShapeKind::kGroup },
        { { 1, 1 }, true, DOCXDrawingEditor::ShapeKind::kShape },
        { { 2 }, false, {} },
        { { 1, 2 }, false, {} },
        // Below a shape there are no members.
        { { 0, 0 }, false, {} },
        { { UINT32_MAX }, false, {} },
    };
    for (const Case& c : cases) {
        std::optional<DOCXDrawingEditor::Shape> member = DOCXDrawingEditor::GroupMember(shapes[0], c.path);
        // Asserted so that the kind is read only where a member was found. The message uses the
        // last index, which exists because no path in the table is empty.
        ASSERT_EQ(member.has_value(), c.found) << c.path.size() << " " << c.path.back();
        if (member) {
            EXPECT_EQ(member->kind, c.kind);
        }
    }
    // The second level's text box takes the text; the first keeps its own.
    std::optional<DOCXDrawingEditor::Shape> two = DOCXDrawingEditor::GroupMember(shapes[0], { 1, 1 });
    ASSERT_TRUE(two);
    // Replaces the text of one member through the shape that GroupMember returned. Searching the
    // whole paragraph then shows that the other text box was left alone.
    ASSERT_TRUE(DOCXDrawingEditor::SetParagraphs(*two, { { { DOCXDrawingEditor::TextRun { u"deux" } } } }));
    std::string written = Write(paragraph);
    EXPECT_NE(written.find(">one<"), std::string::npos);
    EXPECT_NE(written.find(">deux<"), std::string::npos);
    EXPECT_EQ(written.find(">two<"), std::string::npos);
}

// A group member's look: only what differs from the look before is
// written, into that member alone; a path to no member, a value that is
// not finite or a look equal to the one before writes nothing.
TEST(DOCXFloatingEdit, GroupMemberLooksWriteWhatChangedIntoTheMember)
{
    // A line without a fill and a red rectangle. They are the two kinds of member the cases below
    // address.
    const std::u16string group = Anchored(
        u"<wpg:wgp><wpg:cNvGrpSpPr/><wpg:grpSpPr/>"
        u"<wps:wsp><wps:spPr><a:prstGeom prst=\"line\"><a:avLst/></a:prstGeom></wps:spPr><wps:bodyPr/></wps:wsp>"
        u"<wps:wsp><wps:spPr><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom><a:solidFill>"
        u"<a:srgbClr val=\"FF0000\"/></a:solidFill></wps:spPr><wps:bodyPr/></wps:wsp></wpg:wgp>");
    // The state assumed before the edit. It is compared with the wanted look, not with the XML, so
    // it can serve for the line as well, whose XML has no fill.
    DrawingMemberLook plain;
    plain.hasFill = true;
    plain.fillType = 1;
    plain.fillColor = 0xFF0000FF;
    // Differs from the plain look in the end arrow only; style 3 is written as a diamond. Width
    // and dash are unchanged, so neither may appear in the line that is created.
    DrawingMemberLook arrows = plain;
    arrows.isLine = true;
    arrows.endArrow = 3;
    arrows.endLength = 1;
    arrows.endWidth = 1;
    // A width of 7 points is written as 7 × 12700 = 88900, and dash style 2 as "dash".
    DrawingMemberLook outlined = plain;
    outlined.hasLine = true;
    outlined.thickness = 7;
    outlined.dashStyle = 2;
    DrawingMemberLook unfilled = plain;
    unfilled.hasFill = false;
    // Starts from a look that would be written and spoils one number, so the refusal must be due
    // to the NaN alone.
    DrawingMemberLook hostile = outlined;
    hostile.thickness = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        std::vector<uint32_t> path;
        DrawingMemberLook before;
        DrawingMemberLook look;
        bool expected;
        // Texts that must appear in the edited member's part of the XML; the list after it holds
        // those that must not.
        std::vector<const char*> present;
        std::vector<const char*> absent;
    } const cases[] = {
        { "a line's end", { 0 }, plain, arrows, true, { "<a:tailEnd type=\"diamond\"", "<a:headEnd type=\"none\"/>" },
            { "<a:ln w", "prstDash" } },
        { "an outline", { 1 }, plain, outlined, true, { "<a:ln w=\"88900\">", "<a:prstDash val=\"dash\"/>" },
            { "tailEnd" } },
        { "a fill taken away", { 1 }, plain, unfilled, true, { "<a:noFill/>" }, { "FF0000" } },
        { "the same look", { 1 }, plain, plain, false, {}, {} },
        { "no such member", { 2 }, plain, outlined, false, {}, {} },
        { "below a shape", { 1, 0 }, plain, outlined, false, {}, {} },
        { "no path", {}, plain, outlined, false, {}, {} },
        { "a width that is no number", { 1 }, plain, hostile, false, {}, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<DOCXDocumentObject> paragraph = Paragraph(AroundDrawing(group));
        Ref<DOCXDocument> docx = DOCXDocument::Create();
        const std::string before = Write(paragraph);
        EXPECT_EQ(
            docx->SetFloatingGroupMemberLook(paragraph.get(), kDrawingOffset, c.path, c.before, c.look), c.expected);
        const std::string after = Write(paragraph);
        if (!c.expected) {
            EXPECT_EQ(after, before);
            // A refused edit has no changed member to look at. The paths without any index end
            // here too, ahead of the code that reads the first index.
            continue;
        }
        // The other member is as it was.
        const size_t second = after.find("<wps:wsp>", after.find("<wps:wsp>") + 1);
        const size_t sourceSecond = before.find("<wps:wsp>", before.find("<wps:wsp>") + 1);
        ASSERT_NE(second, std::string::npos);
        const std::string member = c.path[0] == 0 ? after.substr(0, second) : after.substr(second);
        const std::string other = c.path[0] == 0 ? after.substr(second) : after.substr(0, second);
        // The half without the edited member must be the same as in the source, byte for byte.
        EXPECT_EQ(other, c.path[0] == 0 ? before.substr(sourceSecond) : before.substr(0, sourceSecond));
        for (const char* text : c.present)
            EXPECT_NE(member.find(text), std::string::npos) << text << " in " << member;
        for (const char* text : c.absent)
            EXPECT_EQ(member.find(text), std::string::npos) << text << " in " << member;
    }
}

// Tries the same edits on pictures, groups, connectors, VML and alternate content. It pins down
// which combinations are refused and how each format spells an accepted value.
TEST(DOCXFloatingEdit, EachKindOfDrawingTakesWhatItCan)
{
    // An eighth of a turn, 45°: DrawingML stores 45 × 60000 = 2700000, VML writes rotation:45 into
    // the style.
    Edit rotate = [](auto& d, auto* e, uint32_t o) { return d.SetFloatingItemRotation(e, o, std::numbers::pi / 4); };
    Edit border = [](auto& d, auto* e, uint32_t o) { return d.SetFloatingItemBorder(e, o, 0x336699FF, 2, 2, 0.5); };
    Edit fill = [](auto& d, auto* e, uint32_t o) { return d.SetFloatingItemFillColor(e, o, 0x12AB34FF); };
    // A picture gets this as an amount of 25000 on its blip, while VML takes the plain fraction
    // 0.25 on a fill element.
    Edit opacity = [](auto& d, auto* e, uint32_t o) { return d.SetFloatingItemOpacity(e, o, 0.25); };
    Edit anchor = [](auto& d, auto* e, uint32_t o) { return d.SetFloatingShapeTextAlignment(e, o, 2); };
    Edit text = [](auto& d, auto* e, uint32_t o) { return d.SetFloatingShapeText(e, o, KSTR("new")); };
    // The middle of the connector. DrawingML stores 50000 of 100000, and VML 10800 of 21600, in
    // the first of its comma-separated adjust values.
    Edit point = [](auto& d, auto* e, uint32_t o) { return d.SetFloatingLineConnectionPoint(e, o, 0.5); };
    Edit corners = [](auto& d, auto* e, uint32_t o) { return d.SetFloatingRectangleRoundedCorners(e, o, true, 1); };
    Edit apex = [](auto& d, auto* e, uint32_t o) { return d.SetFloatingTriangleApexRatio(e, o, 0.5); };
    // Style edits replace a single entry: setting the x flip where y is already on gives "flip:x
    // y", and taking away the last flip removes the entry. Adjust values that don't fit are held
    // at 2147483647.
    struct Case {
        const char* what;
        // A reference to one of the fixture strings. Those live as long as the program, so the
        // table can point at them without copying.
        const std::u16string& drawing;
        Edit edit;
        bool expected;
        std::initializer_list<Check> checks;
    } const cases[] = {
        { "picture rotation", kPicture, rotate, true, { { u"pic:spPr/a:xfrm@rot", "2700000" } } },
        { "picture border", kPicture, border, true,
            { { u"pic:spPr", "a:xfrm,a:prstGeom,a:ln" }, { u"pic:spPr/a:ln/a:prstDash@val", "dash" } } },
        { "picture translucent through its blip", kPicture, opacity, true,
            { { u"pic:blipFill/a:blip/a:alphaModFix@amt", "25000" } } },
        { "picture has no text", kPicture, anchor, false, {} },
        { "picture corners", kPicture, corners, true, { { u"a:prstGeom/a:avLst/a:gd@fmla", "val 50000" } } },
        { "group rotation", kGroup, rotate, true,
            { { u"wpg:grpSpPr/a:xfrm@rot", "2700000" }, { u"wpg:wgp/wps:wsp/wps:spPr", "a:prstGeom" } } },
        { "group flip", kGroup, [](auto& d, auto* e, uint32_t o) { return d.SetFloatingItemFlipY(e, o, true); }, true,
            { { u"wpg:grpSpPr/a:xfrm@flipV", "1" } } },
        { "group has no line of its own", kGroup, border, false, {} },
        { "group has no fill of its own", kGroup, fill, false, {} },
        { "group has no text", kGroup, text, false, {} },
        { "connector preset kept with its adjustment", kConnector,
            [](auto& d, auto* e, uint32_t o) {
                // Type 9 is the preset the connector already has. Setting it again must keep the
                // connection point stored just before.
                return d.SetFloatingLineConnectionPoint(e, o, 0.25)
                    && DOCXModifier::SetFloatingLineConnectorType(&d, e, o, 9);
            },
            true,
            { { u"a:prstGeom@prst", "bentConnector3" }, { u"a:prstGeom/a:avLst/a:gd@name", "adj1" },
                { u"a:prstGeom/a:avLst/a:gd@fmla", "val 25000" } } },
        { "connector type changes the preset and drops its adjustments", kConnector,
            [](auto& d, auto* e, uint32_t o) {
                // The old adjustments belong to the old geometry, so a change of preset has to
                // empty the list.
                return d.SetFloatingLineConnectionPoint(e, o, 0.25)
                    && DOCXModifier::SetFloatingLineConnectorType(&d, e, o, 1);
            },
            true, { { u"a:prstGeom@prst", "curvedConnector3" }, { u"a:prstGeom/a:avLst", "" } } },
        { "unknown connector type", kConnector,
            [](auto& d, auto* e, uint32_t o) { return DOCXModifier::SetFloatingLineConnectorType(&d, e, o, 99); },
            false, {} },
        { "connector line keeps its join before the ends", kConnector,
            [](auto& d, auto* e, uint32_t o) { return d.SetFloatingItemArrows(e, o, 1, 1, 1, 2, 1, 1); }, true,
            { { u"wps:spPr/a:ln", "a:solidFill,a:prstDash,a:round,a:headEnd,a:tailEnd" } } },
        { "apex of a rectangle", kShape, apex, false, {} },
        { "corners of a triangle", kBareShape, corners, false, {} },
        { "apex of a triangle", kBareShape, apex, true, { { u"a:prstGeom/a:avLst/a:gd@fmla", "val 50000" } } },
        { "VML rotation", kVML, rotate, true,
            { { u"v:shape@style", "position:absolute;width:10pt;rotation:45;flip:y" } } },
        { "VML flips", kVML, [](auto& d, auto* e, uint32_t o) { return d.SetFloatingItemFlipX(e, o, true); }, true,
            { { u"v:shape@style", "position:absolute;width:10pt;rotation:10;flip:x y" } } },
        { "VML flip off", kVML, [](auto& d, auto* e, uint32_t o) { return d.SetFloatingItemFlipY(e, o, false); }, true,
            { { u"v:shape@style", "position:absolute;width:10pt;rotation:10" } } },
        { "VML border", kVML, border, true,
            { { u"v:shape@stroked", "t" }, { u"v:shape@strokecolor", "#336699" }, { u"v:shape@strokeweight", "2pt" },
                { u"v:shape/v:stroke@dashstyle", "dash" }, { u"v:shape/v:stroke@opacity", "0.5" } } },
        { "VML border removed", kVML, [](auto& d, auto* e, uint32_t o) { return d.RemoveFloatingItemBorder(e, o); },
            true, { { u"v:shape@stroked", "f" } } },
        { "VML fill colour", kVML, fill, true, { { u"v:shape@fillcolor", "#12AB34" }, { u"v:shape@filled", "t" } } },
        { "VML opacity", kVML, opacity, true, { { u"v:shape/v:fill@opacity", "0.25" } } },
        { "VML no fill", kVML, [](auto& d, auto* e, uint32_t o) { return d.SetFloatingItemFillType(e, o, 0, 0, 1); },
            true, { { u"v:shape@filled", "f" } } },
        { "VML arrows", kVML,
            [](auto& d, auto* e, uint32_t o) { return d.SetFloatingItemArrows(e, o, 6, 0.1, 0.9, 0, 1, 1); }, true,
            { { u"v:stroke@startarrow", "block" }, { u"v:stroke@startarrowlength", "short" },
                { u"v:stroke@startarrowwidth", "wide" }, { u"v:stroke@endarrow", "none" },
                { u"v:stroke@endarrowwidth", "(absent)" } } },
        { "VML text anchor", kVML, anchor, true,
            { { u"v:textbox@style", "mso-fit-shape-to-text:t;v-text-anchor:bottom" } } },
        { "VML text", kVML, text, true, { { u"w:txbxContent/w:p/w:r/w:t$", "new" } } },
        { "VML connection point in the first adjust value", kVML, point, true, { { u"v:shape@adj", "10800,," } } },
        { "VML connection point past the adjust value's range", kVML,
            [](auto& d, auto* e, uint32_t o) { return d.SetFloatingLineConnectionPoint(e, o, 1e12); }, true,
            { { u"v:shape@adj", "2147483647,," } } },
        { "VML group rotation", kVMLGroup, rotate, true,
            { { u"v:group@style", "width:1pt;rotation:45" }, { u"v:group/v:shape@style", "width:1pt" } } },
        { "VML group has no stroke", kVMLGroup, border, false, {} },
        { "VML group has no fill", kVMLGroup, fill, false, {} },
        { "VML connector type", kVML,
            [](auto& d, auto* e, uint32_t o) { return DOCXModifier::SetFloatingLineConnectorType(&d, e, o, 1); }, true,
            { { u"v:shape@o:connectortype", "curved" } } },
        { "VML group has no adjust values", kVMLGroup, point, false, {} },
        { "alternate content edits both branches", kAlternate, rotate, true,
            { { u"mc:Choice/w:drawing/wp:anchor/a:graphic/a:graphicData/wps:wsp/wps:spPr/a:xfrm@rot", "2700000" },
                { u"mc:Fallback/w:pict/v:shape@style", "position:absolute;width:10pt;rotation:45;flip:y" } } },
        { "alternate content: both branches take the connection point", kAlternate, point, true,
            { { u"a:prstGeom/a:avLst/a:gd@fmla", "val 50000" }, { u"mc:Fallback/w:pict/v:shape@adj", "10800,," },
                { u"mc:Fallback/w:pict/v:shape@style", "position:absolute;width:10pt;rotation:10;flip:y" } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // For the refused combinations this also proves that nothing was written before the
        // refusal.
        ExpectEdit(c.drawing, c.edit, c.expected, c.checks);
    }
}

// Every setter, for the refusal tests.
const std::vector<std::pair<const char*, Edit>>& AllSetters()
{
    // Built on the first call and kept, so the function can return a reference. The numbers are
    // finite and small, so a refusal isn't owed to them.
    static const std::vector<std::pair<const char*, Edit>> setters = {
        { "rotation", [](auto& d, auto* e, uint32_t o) { return d.SetFloatingItemRotation(e, o, 1); } },
        { "flip x", [](auto& d, auto* e, uint32_t o) { return d.SetFloatingItemFlipX(e, o, true); } },
        { "flip y", [](auto& d, auto* e, uint32_t o) { return d.SetFloatingItemFlipY(e, o, true); } },
        { "border", [](auto& d, auto* e, uint32_t o) { return d.SetFloatingItemBorder(e, o, 0xFF, 1, 1, 1); } },
        { "remove border", [](auto& d, auto* e, uint32_t o) { return d.RemoveFloatingItemBorder(e, o); } },
        { "opacity", [](auto& d, auto* e, uint32_t o) { return d.SetFloatingItemOpacity(e, o, 0.5); } },
        { "fill type", [](auto& d, auto* e, uint32_t o) { return d.SetFloatingItemFillType(e, o, 0, 0, 1); } },
        { "fill colour", [](auto& d, auto* e, uint32_t o) { return d.SetFloatingItemFillColor(e, o, 0xFF); } },
        { "arrows", [](auto& d, auto* e, uint32_t o) { return d.SetFloatingItemArrows(e, o, 1, 1, 1, 1, 1, 1); } },
        { "connection point", [](auto& d, auto* e, uint32_t o) { return d.SetFloatingLineConnectionPoint(e, o, 1); } },
        { "corners", [](auto& d, auto* e, uint32_t o) { return d.SetFloatingRectangleRoundedCorners(e, o, true, 1); } },
        { "apex", [](auto& d, auto* e, uint32_t o) { return d.SetFloatingTriangleApexRatio(e, o, 1); } },
        { "text alignment", [](auto& d, auto* e, uint32_t o) { return d.SetFloatingShapeTextAlignment(e, o, 1); } },
        { "preset", [](auto& d, auto* e, uint32_t o) { return d.SetFloatingItemPreset(e, o, KSTR("line")); } },
        { "text", [](auto& d, auto* e, uint32_t o) { return d.SetFloatingShapeText(e, o, KSTR("x")); } },
        { "text box flag", [](auto& d, auto* e, uint32_t o) { return d.SetFloatingRectangleTextBox(e, o, true); } },
    };
    return setters;
}

// Applies the whole list of setters at places that hold no editable drawing. Each call must return
// false and leave the text unchanged.
TEST(DOCXFloatingEdit, NothingChangesWithoutADrawingAtTheOffset)
{
    struct Case {
        const char* what;
        // Held by value, because some of these paragraphs are put together in the table itself.
        std::u16string content;
        // In the paragraph with the shape, 1 is the "b", 2 the tab, 4 the "c" and 5 the length.
        // The drawing is at 3, so both neighbouring offsets are covered.
        uint32_t offset;
    } const cases[] = {
        { "text", AroundDrawing(kShape), 1 },
        { "tab", AroundDrawing(kShape), 2 },
        { "text after", AroundDrawing(kShape), 4 },
        { "past the end", AroundDrawing(kShape), 5 },
        { "far past the end", AroundDrawing(kShape), UINT32_MAX },
        { "no drawings", InRun(u"<w:t>plain</w:t>"), 0 },
        { "empty paragraph", u"", 0 },
        { "drawing without a graphic", InRun(u"<w:drawing><wp:anchor/></w:drawing>"), 0 },
        { "graphic that is no shape", InRun(Anchored(u"<c:chart xmlns:c=\"c\"/>")), 0 },
        { "picture element without a shape", InRun(u"<w:pict><v:shapetype id=\"t\"/></w:pict>"), 0 },
    };
    Ref<DOCXDocument> docx = DOCXDocument::Create();
    for (const Case& c : cases) {
        // One paragraph serves all setters of a case. That works because none of them may change
        // it, so the text taken before the loop stays the right reference.
        Ref<DOCXDocumentObject> paragraph = Paragraph(c.content);
        std::string before = Write(paragraph);
        for (const auto& [name, edit] : AllSetters()) {
            SCOPED_TRACE(std::string(c.what) + ": " + name);
            EXPECT_FALSE(edit(docx, paragraph.get(), c.offset));
            EXPECT_EQ(Write(paragraph), before);
        }
    }
    // An element with neither document nor tag, which must be refused like a null element.
    Ref<DOCXDocumentObject> noXML = DOCXDocumentObject::Create(nullptr, nullptr);
    for (const auto& [name, edit] : AllSetters()) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(edit(docx, nullptr, 0));
        EXPECT_FALSE(edit(docx, noXML.get(), 0));
    }
    // There is a drawing at this offset, so the missing name is the only reason to refuse.
    EXPECT_FALSE(docx->SetFloatingItemPreset(Paragraph(AroundDrawing(kShape)).get(), kDrawingOffset, nullptr));
}

// Separates two kinds of bad number: values without a place on the scale refuse the whole edit,
// while finite ones out of range are brought to the nearest limit.
TEST(DOCXFloatingEdit, NonFiniteValuesAreRefusedAndLargeOnesClamped)
{
    // Being constexpr, the constants can be named in the lambdas below, which capture nothing.
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    // The limits as written: a width ends at 20116800, which is 1584 × 12700, and starts at 0. An
    // opacity of -3 becomes 0, and one of 7 becomes 1, which needs no alpha element. A corner
    // ratio stops at 50000. An unknown dash number falls back to solid, whereas an unknown text
    // alignment or fill type is refused.
    struct Case {
        const char* what;
        Edit edit;
        bool expected;
        std::initializer_list<Check> checks;
    } const cases[] = {
        { "NaN rotation", [](auto& d, auto* e, uint32_t o) { return d.SetFloatingItemRotation(e, o, kNaN); }, false,
            {} },
        { "infinite rotation", [](auto& d, auto* e, uint32_t o) { return d.SetFloatingItemRotation(e, o, -kInf); },
            false, {} },
        { "NaN thickness", [](auto& d, auto* e, uint32_t o) { return d.SetFloatingItemBorder(e, o, 0xFF, kNaN, 0, 1); },
            false, {} },
        { "NaN border opacity",
            [](auto& d, auto* e, uint32_t o) { return d.SetFloatingItemBorder(e, o, 0xFF, 1, 0, kNaN); }, false, {} },
        { "NaN opacity", [](auto& d, auto* e, uint32_t o) { return d.SetFloatingItemOpacity(e, o, kNaN); }, false, {} },
        { "NaN fill opacity", [](auto& d, auto* e, uint32_t o) { return d.SetFloatingItemFillType(e, o, 1, 0, kNaN); },
            false, {} },
        { "infinite arrow",
            [](auto& d, auto* e, uint32_t o) { return d.SetFloatingItemArrows(e, o, 1, kInf, 1, 1, 1, 1); }, false,
            {} },
        { "NaN connection point",
            [](auto& d, auto* e, uint32_t o) { return d.SetFloatingLineConnectionPoint(e, o, kNaN); }, false, {} },
        { "NaN corner ratio",
            [](auto& d, auto* e, uint32_t o) { return d.SetFloatingRectangleRoundedCorners(e, o, true, kNaN); }, false,
            {} },
        { "unknown text alignment",
            [](auto& d, auto* e, uint32_t o) { return d.SetFloatingShapeTextAlignment(e, o, 3); }, false, {} },
        { "negative text alignment",
            [](auto& d, auto* e, uint32_t o) { return d.SetFloatingShapeTextAlignment(e, o, -1); }, false, {} },
        { "gradient fill type is not written",
            [](auto& d, auto* e, uint32_t o) { return d.SetFloatingItemFillType(e, o, 2, 0, 1); }, false, {} },
        { "huge rotation", [](auto& d, auto* e, uint32_t o) { return d.SetFloatingItemRotation(e, o, 1e300); }, true,
            {} },
        { "huge thickness and out-of-range opacity and dash",
            [](auto& d, auto* e, uint32_t o) { return d.SetFloatingItemBorder(e, o, 0xFFFFFFFF, 1e12, 99, -3); }, true,
            { { u"wps:spPr/a:ln@w", "20116800" }, { u"wps:spPr/a:ln/a:solidFill/a:srgbClr@val", "FFFFFF" },
                { u"wps:spPr/a:ln/a:solidFill/a:srgbClr/a:alpha@val", "0" },
                { u"wps:spPr/a:ln/a:prstDash@val", "solid" } } },
        { "negative thickness",
            [](auto& d, auto* e, uint32_t o) { return d.SetFloatingItemBorder(e, o, 0xFF, -4, 0, 1); }, true,
            { { u"wps:spPr/a:ln@w", "0" } } },
        { "opacity above one", [](auto& d, auto* e, uint32_t o) { return d.SetFloatingItemOpacity(e, o, 7); }, true,
            { { u"wps:spPr/a:solidFill/a:srgbClr", "" } } },
        { "huge connection point",
            [](auto& d, auto* e, uint32_t o) { return d.SetFloatingLineConnectionPoint(e, o, 1e12); }, true,
            { { u"a:prstGeom/a:avLst/a:gd@fmla", "val 2147483647" } } },
        { "huge corner ratio",
            [](auto& d, auto* e, uint32_t o) { return d.SetFloatingRectangleRoundedCorners(e, o, true, 1e9); }, true,
            { { u"a:prstGeom/a:avLst/a:gd@fmla", "val 50000" } } },
        { "corners off ignores a NaN ratio",
            [](auto& d, auto* e, uint32_t o) { return d.SetFloatingRectangleRoundedCorners(e, o, false, kNaN); }, true,
            { { u"a:prstGeom@prst", "rect" } } },
        { "preset name is escaped",
            [](auto& d, auto* e, uint32_t o) { return d.SetFloatingItemPreset(e, o, KSTR("a\"<&")); }, true,
            { { u"a:prstGeom@prst", "a\"<&" } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same rectangle is used throughout, so the outcome depends on the value alone.
        ExpectEdit(kShape, c.edit, c.expected, c.checks);
    }
}

TEST(DOCXFloatingEdit, RotationIsNormalisedToOneTurn)
{
    struct Case {
        double radians;
        // -1 stands for a result that is not predicted, since at 1e300 neighbouring doubles lie
        // many turns apart. Only the range is checked then.
        int32_t expected;
    } const cases[] = {
        { 0, 0 },
        { std::numbers::pi, 10800000 },
        { -std::numbers::pi / 2, 16200000 },
        { 2 * std::numbers::pi, 0 },
        { -1e-12, 0 },
        { 1e300, -1 },
        { -1e300, -1 },
        { 1e-300, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radians);
        // 0 and a full turn must give the same number. A tiny negative angle such as -1e-12 has to
        // become 0; adding a turn and then rounding would give 21600000, which is outside the
        // range.
        int32_t rotation = DOCXDrawingEditor::RotationFromRadians(c.radians);
        if (c.expected >= 0) {
            EXPECT_EQ(rotation, c.expected);
        }
        EXPECT_GE(rotation, 0);
        EXPECT_LT(rotation, 21600000);
    }
}

// Real documents ---------------------------------------------------------------
//
// Every drawing of the corpus's DOCX files gets the same edits; what we write
// must read back with them. With KELMO_DOCX_EDIT_TARGETS (lines "package,
// paragraph index, offset" from an independent count) and KELMO_DOCX_EDIT_OUT
// set, the targets come from that file and the edited packages are written
// there for tests/readers/docx_floating_edit.py to check.

std::string SharedDir()
{
    // An empty variable counts as unset, and the directory built into the test is used then.
    const char* env = std::getenv("KELMO_SHARED_DIR");
    return env && *env ? env : KELMO_SHARED_DIR;
}

std::string EnvOr(const char* name)
{
    const char* env = std::getenv(name);
    // getenv gives null for an unset name, and a std::string can't be made from null. Unset and
    // empty look the same to the caller.
    return env ? env : "";
}

// The paragraphs of the document in document order, without those of text
// boxes (they belong to their drawing).
std::vector<XMLTag*> DocumentParagraphs(XMLTag* root)
{
    // The position in this list is the paragraph index of a target, so the order of the walk must
    // stay that of the document.
    std::vector<XMLTag*> result;
    std::vector<XMLTag*> stack { root };
    while (!stack.empty()) {
        XMLTag* tag = stack.back();
        stack.pop_back();
        if (tag->NameView() == u"w:p") {
            result.push_back(tag);
            // The walk doesn't go into a paragraph. That alone leaves out the text boxes of its
            // drawings.
            continue;
        }
        // Covers text box content met outside any paragraph. Names are compared with their prefix,
        // so this function counts only paragraphs written as w:p.
        if (tag->NameView() == u"w:txbxContent")
            continue;
        for (uint32_t i = tag->GetSubTagCount(); i-- > 0;)
            stack.push_back(tag->GetSubTag(i));
    }
    return result;
}

// One drawing to edit: the package's path below the corpus directory, the index in
// DocumentParagraphs, and the offset within that paragraph.
struct Target {
    std::string package;
    uint32_t paragraph;
    uint32_t offset;
};

// The edits every target gets; tests/readers/docx_floating_edit.py checks
// the same values.
bool ApplyCorpusEdits(DOCXDocument& docx, DOCXDocumentObject* element, uint32_t offset)
{
    // 30 degrees, which the corpus test looks for as 1800000 in DrawingML and as rotation:30 in
    // VML.
    bool rotated = docx.SetFloatingItemRotation(element, offset, std::numbers::pi / 6);
    docx.SetFloatingItemFlipX(element, offset, true);
    docx.SetFloatingItemBorder(element, offset, 0x336699FF, 2, 2, 0.5);
    docx.SetFloatingItemFillColor(element, offset, 0xCC3300FF);
    docx.SetFloatingShapeTextAlignment(element, offset, 1);
    Ref<String> text = String::Create(u"Edited\nsecond line");
    // The line break makes two paragraphs in the text box. Pictures and groups refuse this edit,
    // so its result is not used.
    docx.SetFloatingShapeText(element, offset, text.get());
    // Only the rotation decides success, because all the kinds of drawing edited here accept it.
    // The other edits are refused by some kinds.
    return rotated;
}

// Renames element and attribute prefixes (and their declarations): each
// "p:" after "<", "</" or a space, and "xmlns:p=".
std::u16string RenamePrefixes(std::u16string_view text, std::span<const std::pair<std::u16string, std::u16string>> map)
{
    std::u16string out;
    // No increment here: each pass either moves past a whole name or, when nothing matched, copies
    // one unit.
    for (size_t i = 0; i < text.size();) {
        bool renamed = false;
        // The order of the pairs doesn't matter. A match includes the colon or equals sign after
        // the prefix, so "w" can't match the start of "wps:".
        for (const auto& [from, to] : map) {
            std::u16string declaration = u"xmlns:" + from + u"=";
            if (text.substr(i).starts_with(declaration)) {
                out += u"xmlns:" + to + u"=";
                i += declaration.size();
                renamed = true;
                break;
            }
            // A prefix has to begin a name. Without this test the same letters at the end of a
            // longer word before a colon would be renamed too.
            bool boundary = i > 0 && (text[i - 1] == u'<' || text[i - 1] == u'/' || text[i - 1] == u' ');
            if (boundary && text.substr(i).starts_with(from + u":")) {
                out += to + u":";
                i += from.size() + 1;
                renamed = true;
                break;
            }
        }
        if (!renamed)
            out.push_back(text[i++]);
    }
    return out;
}

// Unlike Paragraph, it takes the XML whole and doesn't check the root's name, because its callers
// use other prefixes or none.
Ref<DOCXDocumentObject> ParseParagraph(std::u16string_view xml)
{
    Ref<String> text = String::Create(xml);
    RefPtr<XMLDocument> document = XMLHelper::ParseXML(text.get(), false, false);
    EXPECT_TRUE(document) << UTF8(xml);
    return DOCXDocumentObject::Create(document, document ? document->GetRootTag() : nullptr);
}

// A drawing under prefixes of the producer's choosing is the same drawing:
// the same offsets, the same edits, and new elements under the part's own
// prefixes.
TEST(DOCXFloatingEdit, AnyPrefixBoundToTheNamespacesReads)
{
    // Each prefix gets a new one of its own, so the table can be turned round below to undo the
    // renaming.
    const std::pair<std::u16string, std::u16string> forward[] = {
        { u"wps", u"ns2" },
        { u"wpg", u"ns3" },
        { u"wp", u"ns4" },
        { u"pic", u"ns5" },
        { u"mc", u"ns6" },
        { u"w", u"ns0" },
        { u"a", u"ns1" },
        { u"v", u"ns7" },
        { u"o", u"ns8" },
    };
    std::vector<std::pair<std::u16string, std::u16string>> back;
    for (const auto& [from, to] : forward)
        back.push_back({ to, from });
    // The bare shape is at offset 3, "c" at 4, the VML at 5 and the alternate content at 6, which
    // makes a length of 7.
    std::u16string content = AroundDrawing(kBareShape) + InRun(kVML) + InRun(kAlternate);
    std::u16string xml = u"<w:p" + std::u16string(kNamespaces) + u">" + content + u"</w:p>";
    Ref<DOCXDocumentObject> standard = ParseParagraph(xml);
    Ref<DOCXDocumentObject> renamed = ParseParagraph(RenamePrefixes(xml, forward));
    ASSERT_TRUE(standard->GetElement() && renamed->GetElement());
    EXPECT_EQ(DOCXParagraphWalker::GetLength(renamed->GetElement()), 7u);
    EXPECT_EQ(DOCXParagraphWalker::GetLength(standard->GetElement()), 7u);
    Ref<DOCXDocument> docx = DOCXDocument::Create();
    // Both versions get the same edits in the same order. Their texts can then be compared once
    // the prefixes are changed back.
    for (DOCXDocumentObject* element : { standard.get(), renamed.get() }) {
        for (uint32_t offset : { kDrawingOffset, 5u, 6u }) {
            SCOPED_TRACE(offset);
            EXPECT_TRUE(ApplyCorpusEdits(docx, element, offset));
            EXPECT_TRUE(docx->SetFloatingItemArrows(element, offset, 1, 0.5, 0.5, 2, 0.5, 0.5));
            docx->SetFloatingItemOpacity(element, offset, 0.5);
        }
    }
    std::string written = Write(renamed);
    // New elements must use the prefix that this document binds to DrawingML. The usual a: is not
    // declared here and would make the XML invalid.
    EXPECT_EQ(written.find("<a:"), std::string::npos) << written;
    EXPECT_NE(written.find("<ns1:headEnd"), std::string::npos) << written;
    Ref<String> writtenText = String::CreateFromUTF8Lossy(written);
    EXPECT_EQ(UTF8(RenamePrefixes(writtenText->View(), back)), Write(standard));

    // The same under a default namespace for WordprocessingML elements.
    std::u16string plain = u"<p xmlns=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\""
        + std::u16string(kNamespaces) + u">" + content + u"</p>";
    // Strips the prefix from element names only. Attributes keep w:, because a default namespace
    // doesn't apply to attributes.
    for (std::u16string_view tag : { u"<w:", u"</w:" }) {
        std::u16string target(tag.substr(0, tag.size() - 2));
        // Ends because the replacement no longer contains the searched text: each pass removes one
        // occurrence.
        for (size_t at; (at = plain.find(tag)) != std::u16string::npos;)
            plain.replace(at, tag.size(), target);
    }
    Ref<DOCXDocumentObject> unprefixed = ParseParagraph(plain);
    ASSERT_TRUE(unprefixed->GetElement());
    EXPECT_EQ(DOCXParagraphWalker::GetLength(unprefixed->GetElement()), 7u);
    EXPECT_TRUE(docx->SetFloatingShapeText(unprefixed.get(), kDrawingOffset, KSTR("new")));
    EXPECT_TRUE(docx->SetFloatingItemFlipX(unprefixed.get(), 5, true));
    std::string unprefixedText = Write(unprefixed);
    // The search stops before the name of the closing tag, so it doesn't depend on the prefix
    // given to the new text element.
    EXPECT_NE(unprefixedText.find(">new</"), std::string::npos) << unprefixedText;

    // "w:" bound to another namespace is not WordprocessingML.
    Ref<DOCXDocumentObject> foreign = ParseParagraph(u"<w:p xmlns:w=\"urn:other\"><w:r><w:t>abc</w:t></w:r></w:p>");
    // The names look right and the text is there, yet nothing is counted: recognition goes by the
    // namespace, not by the prefix.
    EXPECT_EQ(DOCXParagraphWalker::GetLength(foreign->GetElement()), 0u);
}

// A paragraph inside a part whose root declares the namespaces, one of
// them again on the drawing: the edit resolves through the whole path.
TEST(DOCXFloatingEdit, DeclarationsOnTheRootAndInsideTheDrawingResolve)
{
    // A copy, because the prefix is changed in place and the fixture is shared with the other
    // tests.
    std::u16string drawing = kShape;
    // The graphic redeclares DrawingML under another prefix, as producers do.
    for (size_t at; (at = drawing.find(u"a:")) != std::u16string::npos;)
        drawing.replace(at, 2, u"g:");
    // 11 is the length of the opening tag being replaced. The new prefix is declared at this point
    // and nowhere above, so it is known only to a lookup that follows the path down to the shape.
    drawing.replace(drawing.find(u"<g:graphic>"), 11,
        u"<g:graphic xmlns:g=\"http://schemas.openxmlformats.org/drawingml/2006/main\">");
    std::u16string xml = u"<w:document" + std::u16string(kNamespaces) + u"><w:body><w:p>" + AroundDrawing(drawing)
        + u"</w:p></w:body></w:document>";
    Ref<String> text = String::Create(xml);
    RefPtr<XMLDocument> document = XMLHelper::ParseXML(text.get(), false, false);
    ASSERT_TRUE(document);
    // Body, then paragraph: the paragraph is no longer the root, and its own tag declares nothing.
    XMLTag* paragraph = document->GetRootTag()->GetSubTag(0)->GetSubTag(0);
    Ref<DOCXDocumentObject> element = DOCXDocumentObject::Create(document, paragraph);
    Ref<DOCXDocument> docx = DOCXDocument::Create();
    // Without its document the paragraph's names are unbound: nothing found.
    Ref<DOCXDocumentObject> detached = DOCXDocumentObject::Create(nullptr, paragraph);
    EXPECT_FALSE(docx->SetFloatingItemFlipX(detached.get(), kDrawingOffset, true));
    EXPECT_TRUE(docx->SetFloatingItemArrows(element.get(), kDrawingOffset, 1, 0.5, 0.5, 2, 0.5, 0.5));
    EXPECT_TRUE(docx->SetFloatingItemFlipX(element.get(), kDrawingOffset, true));
    std::string written = Write(element);
    // The flip joins the existing transform behind the rotation; a second transform element would
    // be a failure.
    EXPECT_NE(written.find("<g:xfrm rot=\"60000\" flipH=\"1\">"), std::string::npos) << written;
    EXPECT_NE(written.find("<g:headEnd"), std::string::npos) << written;
    EXPECT_EQ(written.find("<a:"), std::string::npos) << written;
}

// Gives null for a package without the main part as well as for one that can't be extracted, so
// the caller has one case to handle.
RefPtr<XMLDocument> ReadDocumentPart(ZipFile& zip)
{
    ZippedFile* entry = zip.FindZippedFile(KSTR("word/document.xml"));
    RefPtr<Data> bytes = entry ? ZipHelper::ExtractZippedFile(entry) : nullptr;
    if (!bytes)
        return nullptr;
    Ref<XMLParserOptions> options = XMLParserOptions::Create();
    return XMLHelper::ParseXMLData(bytes->Bytes(), bytes->Length(), options);
}

// Serialises the whole part, not a single paragraph, so root declarations are included and the
// text can be parsed on its own. A failed write gives an empty string.
std::string WriteDocument(XMLDocument& document)
{
    Ref<MemoryOutputStream> stream = MemoryOutputStream::Create(64 * 1024);
    if (!document.WriteToStream(stream, -1))
        return std::string();
    uint32_t count = 0;
    const uint8_t* bytes = stream->GetBytes(&count);
    return std::string(reinterpret_cast<const char*>(bytes), count);
}

// Builds a new package from the entries of the old one, in their order, and puts the edited XML in
// place of the main part. If one entry can't be read or packed, nothing is written.
bool WritePackage(ZipFile& zip, const std::string& documentXML, const std::string& path)
{
    Ref<MutableArray> entries = MutableArray::Create();
    for (uint32_t i = 0; i < zip.GetCount(); ++i) {
        ZippedFile* entry = zip.GetZippedFileAt(i);
        String* name = entry->GetFilePath();
        RefPtr<Data> bytes = ZipHelper::ExtractZippedFile(entry);
        if (!name || !bytes)
            return false;
        // Only a view of the extracted bytes, which stay alive until the end of this pass. The
        // replacement views documentXML, which belongs to the caller.
        std::span<const uint8_t> content(bytes->Bytes(), bytes->Length());
        if (name->View() == u"word/document.xml")
            content = std::span(reinterpret_cast<const uint8_t*>(documentXML.data()), documentXML.size());
        RefPtr<ZippedFile> created = ZipHelper::CreateZippedFile(name, content, true);
        if (!created)
            return false;
        entries->Add(RefPtr<Object>(std::move(created)));
    }
    Ref<String> file = String::CreateFromUTF8Lossy(path);
    return ZipHelper::WriteZipFile(file.get(), entries.get());
}

// Unencrypted DOCX packages of the manifest.
std::vector<std::string> CorpusPackages(const std::string& corpus)
{
    // Reads tab-separated rows: the path in column 0, the type in column 1 and a yes or no in
    // column 3. A manifest that can't be opened gives an empty list.
    std::vector<std::string> packages;
    std::ifstream manifest(corpus + "/MANIFEST.tsv");
    std::string line;
    while (std::getline(manifest, line)) {
        std::vector<std::string> fields;
        std::stringstream columns(line);
        for (std::string field; std::getline(columns, field, '\t');)
            fields.push_back(field);
        // The size check comes first, so short or empty rows don't lead to reading a missing
        // column. A heading row fails the comparisons.
        if (fields.size() > 3 && fields[1] == "docx" && fields[3] == "no")
            packages.push_back(fields[0]);
    }
    return packages;
}

// Opens each package, edits all its target drawings in one document, writes that, parses the
// result and looks for the edits at the same paragraph indexes and offsets.
TEST(DOCXFloatingEditCorpus, EditedDrawingsOfRealDocumentsReadBack)
{
    std::string corpus = SharedDir() + "/corpus";
    // The corpus is optional. Without it the test is reported as skipped rather than as passed.
    if (!std::filesystem::exists(corpus + "/MANIFEST.tsv"))
        GTEST_SKIP() << "corpus absent";
    std::string targetsFile = EnvOr("KELMO_DOCX_EDIT_TARGETS");
    std::string outDir = EnvOr("KELMO_DOCX_EDIT_OUT");

    // Targets: from the file, or every drawing our own count finds.
    std::map<std::string, std::vector<Target>> targets;
    if (!targetsFile.empty()) {
        std::ifstream in(targetsFile);
        Target target;
        // Fields are separated by white space, so a package path in this file can't contain a
        // space.
        while (in >> target.package >> target.paragraph >> target.offset)
            targets[target.package].push_back(target);
        // An empty or unreadable file would otherwise leave nothing to check, and the test would
        // pass.
        ASSERT_FALSE(targets.empty()) << "no targets in " << targetsFile;
    } else {
        // Adds each package with an empty list. The drawings are filled in later, once the
        // document has been parsed.
        for (const std::string& package : CorpusPackages(corpus))
            targets[package];
    }

    uint32_t edited = 0;
    for (auto& [package, list] : targets) {
        SCOPED_TRACE(package);
        Ref<String> path = String::CreateFromUTF8Lossy(corpus + "/" + package);
        RefPtr<ZipFile> zip = ZipHelper::ReadZipFile(path.get());
        RefPtr<XMLDocument> document = zip ? ReadDocumentPart(*zip) : nullptr;
        if (!document) {
            // Packages from the manifest that don't read are passed over. One named in the target
            // file has to read.
            EXPECT_TRUE(targetsFile.empty()) << "a target package does not read";
            continue;
        }
        // These pointers lead into the document, so the document must stay alive for as long as
        // they are used.
        std::vector<XMLTag*> paragraphs = DocumentParagraphs(document->GetRootTag());
        if (targetsFile.empty()) {
            for (uint32_t i = 0; i < paragraphs.size(); ++i) {
                XMLNamespaceScope scope;
                // Collects the declarations from the root down to this paragraph. In real
                // documents they usually stand on the root, and without them the walker would
                // recognise nothing.
                ASSERT_TRUE(scope.EnterPath(*document->GetRootTag(), *paragraphs[i]));
                // The callback returns true to keep the walk going, so several drawings in one
                // paragraph are all found.
                DOCXParagraphWalker::Walk(scope, paragraphs[i], [&](const DOCXParagraphWalker::Item& item) {
                    // A drawing counts only if it resolves to shapes. Others, such as charts,
                    // would refuse the edits below.
                    if (item.kind == DOCXParagraphWalker::ItemKind::kDrawing
                        && !DOCXDrawingEditor::ResolveShapes(*item.scope, item.tag).empty())
                        list.push_back({ package, i, item.offset });
                    return true;
                });
            }
        }
        if (list.empty())
            continue;
        Ref<DOCXDocument> docx = DOCXDocument::Create();
        for (const Target& target : list) {
            ASSERT_LT(target.paragraph, paragraphs.size());
            Ref<DOCXDocumentObject> element = DOCXDocumentObject::Create(document, paragraphs[target.paragraph]);
            // Offsets collected before the first edit stay good throughout: a drawing keeps its
            // length of one, and text placed in its box isn't part of the paragraph's count.
            EXPECT_TRUE(ApplyCorpusEdits(docx, element.get(), target.offset))
                << "paragraph " << target.paragraph << " offset " << target.offset;
            ++edited;
        }

        // Our own reader finds the same drawings at the same offsets, edited.
        std::string written = WriteDocument(*document);
        Ref<XMLParserOptions> options = XMLParserOptions::Create();
        // Strict parsing makes this a check that the output is well-formed, with the parser's
        // message shown on failure.
        options->m_bStrict = true;
        RefPtr<XMLDocument> reread
            = XMLHelper::ParseXMLData(reinterpret_cast<const uint8_t*>(written.data()), written.size(), options);
        ASSERT_TRUE(reread) << options->m_pszError;
        std::vector<XMLTag*> rereadParagraphs = DocumentParagraphs(reread->GetRootTag());
        // The edits do add paragraphs, but only inside text boxes, which the list leaves out. A
        // different count would make the indexes below point at other paragraphs.
        ASSERT_EQ(rereadParagraphs.size(), paragraphs.size());
        for (const Target& target : list) {
            XMLNamespaceScope scope;
            ASSERT_TRUE(scope.EnterPath(*reread->GetRootTag(), *rereadParagraphs[target.paragraph]));
            XMLNamespaceScope drawingScope;
            XMLTag* drawing = DOCXParagraphWalker::FindDrawingAtOffset(
                scope, rereadParagraphs[target.paragraph], target.offset, &drawingScope);
            ASSERT_TRUE(drawing);
            // Alternate content resolves to a shape for each branch, so both are checked, each by
            // the rules of its own format.
            for (const DOCXDrawingEditor::Shape& shape : DOCXDrawingEditor::ResolveShapes(drawingScope, drawing)) {
                if (shape.kind == DOCXDrawingEditor::ShapeKind::kVML
                    || shape.kind == DOCXDrawingEditor::ShapeKind::kVMLGroup) {
                    std::string style = Read(shape.node, u"@style");
                    EXPECT_NE(style.find("rotation:30"), std::string::npos) << style;
                    // Also matches a style that had a vertical flip before, which now reads
                    // "flip:x y".
                    EXPECT_NE(style.find("flip:x"), std::string::npos) << style;
                } else {
                    // Read searches from the element it is given, and that element itself is the
                    // first candidate. Starting the query with its own name therefore ties the
                    // transform to a direct child and not to one deeper down.
                    std::u16string name(shape.properties->NameView());
                    EXPECT_EQ(Read(shape.properties, name + u"/a:xfrm@rot"), "1800000");
                    EXPECT_EQ(Read(shape.properties, name + u"/a:xfrm@flipH"), "1");
                }
            }
        }
        if (!outDir.empty()) {
            std::string name = package;
            // Package paths may contain directories. Replacing the slashes gives flat file names,
            // so no directories have to be created.
            std::replace(name.begin(), name.end(), '/', '_');
            EXPECT_TRUE(WritePackage(*zip, written, outDir + "/" + name));
        }
    }
    if (targetsFile.empty()) {
        // Applies only when the targets come from the test's own count. A walker that found
        // nothing would otherwise pass unnoticed.
        EXPECT_GT(edited, 0u) << "the corpus has DOCX drawings; none was found";
    }
}

} // namespace
} // namespace kelmo
