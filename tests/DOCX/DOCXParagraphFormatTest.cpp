// DOCXParagraph's formatting getters: the paragraph's own value, then its
// style's (a cell paragraph without one takes its table's), then the
// defaults; a list paragraph's left indent from its level.

#include "ZipEntriesSupport.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/Base/Zip/ZipHelper.h"
#include "Engine/DOCX/DOCXDocument.h"
#include "Engine/DOCX/DOCXParagraph.h"
#include "Engine/DOCX/DOCXStyles.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace docxparagraphformat_test {

using namespace kelmo;

// Shared by the roots of the document, styles and numbering parts, so the fragments in the tests
// can use "w:" without declaring it.
constexpr const char* kWNS = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";
constexpr const char* kMainType = "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml";
// The common start of the relationship types; Package appends "styles", "numbering" or
// "officeDocument" to it.
constexpr const char* kRelType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

// A package of a main document holding body, and the styles and numbering
// parts when given.
Ref<DOCXDocument> Package(const std::string& body, const std::string& styles, const std::string& numbering)
{
    std::vector<std::pair<std::string, std::string>> entries;
    // An optional part needs three things that agree: its content type override, its relationship
    // and its zip entry. Each block below adds all three together, and an empty string leaves out
    // all three.
    std::string overrides
        = std::string("<Override PartName=\"/word/document.xml\" ContentType=\"") + kMainType + "\"/>";
    std::string rels;
    if (!styles.empty()) {
        overrides += "<Override PartName=\"/word/styles.xml\" "
                     "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>";
        rels += std::string("<Relationship Id=\"rId1\" Type=\"") + kRelType + "styles\" Target=\"styles.xml\"/>";
        entries.push_back({ "word/styles.xml", std::string("<w:styles ") + kWNS + ">" + styles + "</w:styles>" });
    }
    if (!numbering.empty()) {
        overrides += "<Override PartName=\"/word/numbering.xml\" "
                     "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.numbering+xml\"/>";
        rels += std::string("<Relationship Id=\"rId2\" Type=\"") + kRelType + "numbering\" Target=\"numbering.xml\"/>";
        entries.push_back(
            { "word/numbering.xml", std::string("<w:numbering ") + kWNS + ">" + numbering + "</w:numbering>" });
    }
    // The defaults cover the rels files and plain XML by extension; an override gives a named part
    // its exact type and takes precedence over the default.
    entries.push_back({ "[Content_Types].xml",
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Default Extension=\"rels\" "
        "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/><Default Extension=\"xml\" "
        "ContentType=\"application/xml\"/>"
            + overrides + "</Types>" });
    // The package's own relationships lead to the main document. This rId1 does not clash with the
    // styles' rId1, because ids need to be unique only within one relationships part.
    entries.push_back({ "_rels/.rels",
        std::string("<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                    "<Relationship Id=\"rId1\" Type=\"")
            + kRelType + "officeDocument\" Target=\"word/document.xml\"/></Relationships>" });
    // The name ties these relationships to word/document.xml, and their targets are relative to
    // that part's folder, so "styles.xml" means word/styles.xml.
    entries.push_back({ "word/_rels/document.xml.rels",
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" + rels
            + "</Relationships>" });
    entries.push_back(
        { "word/document.xml", std::string("<w:document ") + kWNS + "><w:body>" + body + "</w:body></w:document>" });
    Ref<Data> zipped = testzip::ZipOf(entries);
    Ref<DOCXDocument> package = DOCXDocument::Create();
    EXPECT_TRUE(package->ReadFromData(zipped));
    return package;
}

// The body's n-th child as a paragraph of the package; a "w:tbl" child's
// first cell paragraph with its table.
Ref<DOCXParagraph> ParagraphAt(DOCXDocument& package, uint32_t n)
{
    DOCXPart* part = package.GetMainDocumentPart();
    XMLTag* body = part->Find(part->GetRootTag(), u"body");
    XMLTag* child = body->GetSubTag(n);
    XMLTag* table = nullptr;
    // Walks down from the table to the first row, its first cell and that cell's first paragraph.
    // The table is kept because SetPackage takes it along with the package, which is how a cell
    // paragraph reaches its table's style.
    if (part->Is(*child, u"tbl")) {
        table = child;
        child = part->Find(part->Find(part->Find(table, u"tr"), u"tc"), u"p");
    }
    // Each call makes a new wrapper over the same element of the tree, so a value written through
    // one wrapper can be read back through the next.
    Ref<DOCXParagraph> paragraph = DOCXParagraph::Create(part->GetXMLDocument(), child);
    paragraph->SetPackage(&package, table);
    return paragraph;
}

// Plain sets no formatting, Spaced sets spacing, alignment and widow control, and Grid is a table
// style with only a space after. None is marked as the default style, so a paragraph that names no
// style has none to fall back on.
const std::string kStyles = "<w:style w:type=\"paragraph\" w:styleId=\"Plain\"><w:name w:val=\"Plain\"/></w:style>"
                            "<w:style w:type=\"paragraph\" w:styleId=\"Spaced\"><w:pPr><w:widowControl w:val=\"0\"/>"
                            "<w:spacing w:before=\"240\" w:after=\"60\"/><w:jc w:val=\"center\"/></w:pPr></w:style>"
                            "<w:style w:type=\"table\" w:styleId=\"Grid\"><w:pPr><w:spacing w:after=\"80\"/></w:pPr>"
                            "</w:style>";

TEST(DOCXParagraphFormat, OwnValuesThenTheStyleThenTheDefaults)
{
    const std::string body = "<w:p/>"
                             "<w:p><w:pPr><w:pStyle w:val=\"Plain\"/></w:pPr></w:p>"
                             "<w:p><w:pPr><w:pStyle w:val=\"Spaced\"/></w:pPr></w:p>"
                             "<w:p><w:pPr><w:pStyle w:val=\"Spaced\"/><w:spacing w:before=\"0\"/>"
                             "<w:jc w:val=\"right\"/></w:pPr></w:p>"
                             "<w:tbl><w:tblPr><w:tblStyle w:val=\"Grid\"/></w:tblPr><w:tr><w:tc><w:p/></w:tc></w:tr>"
                             "</w:tbl>";
    Ref<DOCXDocument> package = Package(body, kStyles, "");
    struct Case {
        const char* what;
        uint32_t child;
        int16_t top, bottom, right;
        bool widowControl;
        const char* align;
    } const cases[] = {
        { "no style (the package has no default paragraph style)", 0, 120, 40, 50, true, "" },
        { "a style without spacing", 1, 0, 0, 50, true, "" },
        { "a style with spacing, alignment and widow control off", 2, 240, 60, 50, false, "center" },
        { "own values before the style's", 3, 0, 60, 50, false, "right" },
        { "a cell paragraph takes its table's style", 4, 0, 80, 50, true, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<DOCXParagraph> paragraph = ParagraphAt(*package, c.child);
        EXPECT_EQ(paragraph->GetTopMargin(120), c.top);
        EXPECT_EQ(paragraph->GetBottomMargin(40), c.bottom);
        EXPECT_EQ(paragraph->GetRightMargin(50), c.right);
        EXPECT_EQ(paragraph->GetWidowControl(), c.widowControl);
        EXPECT_FALSE(paragraph->GetKeepNext());
        String* align = paragraph->GetAlign();
        // No alignment from the paragraph or its style comes back as null, which the table writes
        // as an empty string.
        EXPECT_EQ(align ? align->UTF8() : "", c.align);
    }
}

TEST(DOCXParagraphFormat, ListLevelIndentAndFirstLineWrites)
{
    // The paragraphs name list 5, which leads through abstractNumId to definition 0 and its two
    // levels, indented by 720 and 1440.
    const std::string numbering
        = "<w:abstractNum w:abstractNumId=\"0\"><w:lvl w:ilvl=\"0\"><w:pPr><w:ind w:left=\"720\"/>"
          "</w:pPr></w:lvl><w:lvl w:ilvl=\"1\"><w:pPr><w:ind w:left=\"1440\" "
          "w:hanging=\"360\"/></w:pPr></w:lvl></w:abstractNum>"
          "<w:num w:numId=\"5\"><w:abstractNumId w:val=\"0\"/></w:num>";
    const std::string body = "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"1\"/><w:numId w:val=\"5\"/></w:numPr></w:pPr></w:p>"
                             "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"1\"/><w:numId w:val=\"5\"/></w:numPr>"
                             "<w:ind w:left=\"100\"/></w:pPr></w:p>"
                             "<w:p><w:pPr><w:ind w:left=\"100\" w:hanging=\"200\"/></w:pPr></w:p>";
    Ref<DOCXDocument> package = Package(body, kStyles, numbering);
    EXPECT_EQ(ParagraphAt(*package, 0)->GetLeftMargin(1, 7), 1440);
    // The level asked for is the argument, not the paragraph's own: the paragraph is on level 1,
    // yet asking for level 0 gives 720.
    EXPECT_EQ(ParagraphAt(*package, 0)->GetLeftMargin(0, 7), 720);
    // No level 4: the default, the paragraph having no style.
    EXPECT_EQ(ParagraphAt(*package, 0)->GetLeftMargin(4, 7), 7);
    // The paragraph's own left indent of 100 wins over the 1440 of its level.
    EXPECT_EQ(ParagraphAt(*package, 1)->GetLeftMargin(1, 7), 100);

    // A positive first-line position is a first-line indent, a negative one
    // a hanging indent; each replaces the other.
    Ref<DOCXParagraph> paragraph = ParagraphAt(*package, 2);
    EXPECT_EQ(paragraph->GetFirstLeftMargin(), -200);
    DOCXPart* part = package->GetMainDocumentPart();
    XMLTag* ind = part->Find(part->Find(paragraph->GetElement(), u"pPr"), u"ind");
    // Reads the tree directly and shows a missing attribute as "-", so that a removed attribute
    // can be told from one written as "0".
    auto attribute = [&](std::u16string_view local) {
        RefPtr<String> value = part->GetAttribute(ind, local);
        return value ? value->UTF8() : std::string("-");
    };
    // Each step starts from what the one before left: 360 must remove the hanging indent the
    // fragment began with, -360 must remove the first-line indent and store 360 without the sign,
    // and 0 must remove both.
    struct Step {
        int16_t value;
        const char* hanging;
        const char* firstLine;
    } const steps[] = { { 360, "-", "360" }, { -360, "360", "-" }, { 0, "-", "-" } };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.value);
        paragraph->SetFirstLeftMargin(step.value);
        EXPECT_EQ(attribute(u"hanging"), step.hanging);
        EXPECT_EQ(attribute(u"firstLine"), step.firstLine);
        // The left indent has to survive each step. It also leaves ind with an attribute after the
        // 0 step, when the other two are gone.
        EXPECT_EQ(attribute(u"left"), "100");
        EXPECT_EQ(ParagraphAt(*package, 2)->GetFirstLeftMargin(), step.value);
    }
}

} // namespace docxparagraphformat_test
