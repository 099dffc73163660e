// DOCXDrawing's kind and embedded picture id, read through the same shape
// resolution as the drawing edits.

#include "Engine/Base/XML/XMLHelper.h"
#include "Engine/Base/XML/XMLParser.h"
#include "Engine/DOCX/DOCXDrawing.h"

#include <gtest/gtest.h>

#include <string>

namespace docxdrawing_test {

using namespace kelmo;

// Each row wraps one element form in a run, parses it and asks GetKind and GetBlipEmbedRefId about
// the same tag, so a row pins both answers at once. Rows without an embedded picture expect an
// empty id.
TEST(DOCXDrawing, KindAndBlipOfEachDrawingForm)
{
    // The strings nest: this picture goes into graphic, and graphic into inlinePicture. The rId5
    // written here is therefore the id expected by both the inline row and the row that puts
    // inlinePicture into a Choice.
    const std::string picture
        = "<pic:pic><pic:nvPicPr><pic:cNvPr id=\"1\" name=\"p\"/><pic:cNvPicPr/></pic:nvPicPr><pic:blipFill>"
          "<a:blip r:embed=\"rId5\"/></pic:blipFill><pic:spPr/></pic:pic>";
    const std::string graphic = "<a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/"
                                "picture\">"
        + picture + "</a:graphicData></a:graphic>";
    const std::string inlinePicture = "<w:drawing><wp:inline><wp:extent cx=\"1\" cy=\"1\"/><wp:docPr id=\"1\" "
                                      "name=\"p\"/>"
        + graphic + "</wp:inline></w:drawing>";
    const std::string anchoredShape
        = "<w:drawing><wp:anchor><wp:docPr id=\"2\" name=\"s\"/><a:graphic><a:graphicData "
          "uri=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\"><wps:wsp><wps:spPr/></wps:wsp>"
          "</a:graphicData></a:graphic></wp:anchor></w:drawing>";
    struct Case {
        const char* what;
        std::string element;
        DOCXDrawing::Kind kind;
        // Empty when the form carries no picture id; the check below turns a null id into the same
        // empty string.
        const char* id;
    } const cases[] = {
        { "inline picture", inlinePicture, DOCXDrawing::Kind::kInline, "rId5" },
        { "anchored shape", anchoredShape, DOCXDrawing::Kind::kAnchor, "" },
        { "VML picture",
            "<w:pict><v:shapetype id=\"t\"/><v:shape id=\"s\"><v:imagedata r:id=\"rId7\"/></v:shape></w:pict>",
            DOCXDrawing::Kind::kVML, "rId7" },
        { "embedded object", "<w:object><v:shape id=\"o\"/></w:object>", DOCXDrawing::Kind::kObject, "" },
        { "a Choice alone",
            "<mc:AlternateContent><mc:Choice Requires=\"wps\">" + inlinePicture + "</mc:Choice></mc:AlternateContent>",
            DOCXDrawing::Kind::kInline, "rId5" },
        { "an empty alternate block", "<mc:AlternateContent/>", DOCXDrawing::Kind::kNone, "" },
        { "a text element", "<w:t>a</w:t>", DOCXDrawing::Kind::kNone, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fragments use their prefixes without declaring them, so the run around them must
        // declare each one. A new row with another prefix needs its declaration added here.
        std::string text = "<w:r xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
                           "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
                           "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
                           "xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\" "
                           "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
                           "xmlns:wps=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\" "
                           "xmlns:v=\"urn:schemas-microsoft-com:vml\" "
                           "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\">"
            + c.element + "</w:r>";
        Ref<XMLParserOptions> options = XMLParserOptions::Create();
        RefPtr<XMLDocument> tree
            = XMLHelper::ParseXMLData(reinterpret_cast<const uint8_t*>(text.data()), text.size(), *options);
        ASSERT_TRUE(tree);
        // The prefixes are bound on the run, so the scope has to enter the run before its child is
        // asked about. With an empty scope the prefixed names could not be resolved to their
        // namespaces.
        XMLNamespaceScope scope;
        scope.Enter(*tree->GetRootTag());
        XMLTag* drawing = tree->GetRootTag()->GetSubTag(0);
        EXPECT_EQ(DOCXDrawing::GetKind(scope, drawing), c.kind);
        RefPtr<String> id = DOCXDrawing::GetBlipEmbedRefId(scope, drawing);
        EXPECT_EQ(id ? id->UTF8() : "", c.id);
    }
    // A null element is a valid question, even with a scope that has entered nothing: the answer
    // is kNone.
    XMLNamespaceScope none;
    EXPECT_EQ(DOCXDrawing::GetKind(none, nullptr), DOCXDrawing::Kind::kNone);
}

} // namespace docxdrawing_test
