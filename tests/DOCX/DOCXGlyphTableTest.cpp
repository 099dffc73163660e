// The one table of glyph lengths: DOCXParagraphWalker inside a paragraph,
// DOCXBlockWalker between blocks, on small WordprocessingML fragments under
// several prefixes.

#include "Engine/Base/XML/XMLHelper.h"
#include "Engine/Base/XML/XMLParser.h"
#include "Engine/DOCX/DOCXBlockWalker.h"
#include "Engine/DOCX/DOCXLimits.h"
#include "Engine/DOCX/DOCXParagraphWalker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace docxglyphtable_test {

using namespace kelmo;

// A main document whose body holds the fragment; "w:" in the fragment is
// spelled with the prefix asked for ("" binds the default namespace).
Ref<XMLDocument> ParseBody(const std::string& prefix, const std::string& body)
{
    // With prefix "ns0" p is "ns0:" and the declaration is xmlns:ns0; with the empty prefix p is
    // empty and the declaration is a plain xmlns.
    std::string p = prefix.empty() ? "" : prefix + ":";
    std::string xmlns = prefix.empty() ? "xmlns" : "xmlns:" + prefix;
    std::string text = "<w:document " + xmlns + "=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\""
        + " xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\"><w:body>" + body
        + "</w:body></w:document>";
    std::string spelled;
    // A "w:" is respelled where it follows '<', '/' or a space, which is where element and
    // attribute names begin. With "ns0", <w:t w:id="2"> becomes <ns0:t ns0:id="2">. Text content
    // should not hold " w:", since that would be respelled as well. The i > 0 test keeps text[i -
    // 1] in range.
    for (size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "w:") == 0 && i > 0
            && (text[i - 1] == '<' || text[i - 1] == '/' || text[i - 1] == ' ')) {
            // Attributes keep a bound prefix: bare under a default namespace.
            spelled += p;
            // Steps onto the colon; the loop's own increment then passes it, so both characters of
            // "w:" are dropped.
            ++i;
            continue;
        }
        spelled += text[i];
    }
    Ref<XMLParserOptions> options = XMLParserOptions::Create();
    RefPtr<XMLDocument> tree
        = XMLHelper::ParseXMLData(reinterpret_cast<const uint8_t*>(spelled.data()), spelled.size(), *options);
    EXPECT_TRUE(tree) << spelled;
    return tree.releaseNonNull();
}

// The tags are plain pointers into the tree, so the struct carries the tree's reference with them.
// Keep the Body alive for as long as a tag taken from it is in use.
struct Body {
    Ref<XMLDocument> tree;
    XMLNamespaceScope scope; // that of the body's children
    XMLTag* body;
};

// Enters the root and then the body, in document order, so the scope is ready for calls about a
// child of the body. Calls about the body itself need the scope outside it, which the block tests
// build from the root alone.
Body Open(const std::string& prefix, const std::string& fragment)
{
    Body b { ParseBody(prefix, fragment), {}, nullptr };
    b.body = b.tree->GetRootTag()->GetSubTag(0);
    b.scope.Enter(*b.tree->GetRootTag());
    b.scope.Enter(*b.body);
    return b;
}

std::string UTF8Of(const std::u16string& text)
{
    return String::Create(text)->UTF8();
}

// The same fragments run under the usual prefix, under another one and under the default
// namespace, so a walker that compared the literal "w:" would fail two of the three.
const char* const kPrefixes[] = { "w", "ns0", "" };

// Lengths are glyphs, not bytes. "ab", a tab and "cd" make 2 + 1 + 2 = 5. An object without text
// of its own counts 1 and stands in the text as one three-byte UTF-8 character, so three
// references give length 3 and nine bytes.
TEST(DOCXGlyphTable, ParagraphContentCountsByTheOneTable)
{
    struct Case {
        const char* what;
        std::string content; // inside one w:p
        // Without the paragraph mark, which the loop adds for the block walker's answer.
        uint32_t length;
        const char* text; // the paragraph's text form
    } const cases[] = {
        { "text, tab, text", "<w:r><w:t>ab</w:t><w:tab/><w:t>cd</w:t></w:r>", 5, "ab\tcd" },
        { "field characters, instruction, note number mark",
            "<w:r><w:fldChar w:fldCharType=\"begin\"/><w:instrText>PAGE</w:instrText>"
            "<w:fldChar w:fldCharType=\"end\"/><w:footnoteRef/><w:endnoteRef/><w:annotationRef/></w:r>",
            0, "" },
        { "references with an id",
            "<w:r><w:footnoteReference w:id=\"2\"/><w:endnoteReference w:id=\"1\"/>"
            "<w:commentReference w:id=\"0\"/></w:r>",
            3, "\xEF\xBF\xBC\xEF\xBF\xBC\xEF\xBF\xBC" },
        { "references without an id", "<w:r><w:footnoteReference/><w:endnoteReference/><w:commentReference/></w:r>", 0,
            "" },
        { "position tab", "<w:r><w:ptab w:relativeTo=\"margin\" w:alignment=\"right\" w:leader=\"none\"/></w:r>", 1,
            "\xEF\xBF\xBC" },
        { "symbol, hyphens, carriage return, break",
            "<w:r><w:sym w:font=\"Wingdings\" w:char=\"F04A\"/><w:noBreakHyphen/><w:softHyphen/><w:cr/>"
            "<w:br w:type=\"page\"/></w:r>",
            5, "\xEF\xBF\xBC\xEF\xBF\xBC\xEF\xBF\xBC\n\n" },
        { "deletion counts nothing in its paragraph",
            "<w:r><w:t>a</w:t></w:r><w:del w:id=\"1\" w:author=\"x\"><w:r><w:delText>gone</w:delText></w:r></w:del>"
            "<w:moveFrom w:id=\"2\" w:author=\"x\"><w:r><w:t>moved</w:t></w:r></w:moveFrom>",
            1, "a" },
        { "insertion of two runs",
            "<w:ins w:id=\"1\" w:author=\"x\"><w:r><w:t>ab</w:t></w:r><w:r><w:t>cd</w:t></w:r></w:ins>", 4, "abcd" },
        { "smart tag, custom XML, move-to, simple field, hyperlink, run content control",
            "<w:smartTag w:element=\"x\"><w:r><w:t>a</w:t></w:r></w:smartTag>"
            "<w:customXml w:element=\"y\"><w:r><w:t>b</w:t></w:r></w:customXml>"
            "<w:moveTo w:id=\"3\" w:author=\"x\"><w:r><w:t>c</w:t></w:r></w:moveTo>"
            "<w:fldSimple w:instr=\"PAGE\"><w:r><w:t>d</w:t></w:r></w:fldSimple>"
            "<w:hyperlink w:anchor=\"b\"><w:r><w:t>e</w:t></w:r></w:hyperlink>"
            "<w:sdt><w:sdtPr/><w:sdtContent><w:r><w:t>f</w:t></w:r></w:sdtContent></w:sdt>",
            6, "abcdef" },
        { "bookmarks, comment marks, proofing",
            "<w:bookmarkStart w:id=\"0\" w:name=\"b\"/><w:commentRangeStart w:id=\"0\"/>"
            "<w:r><w:t>x</w:t></w:r><w:proofErr w:type=\"spellStart\"/><w:bookmarkEnd w:id=\"0\"/>"
            "<w:commentRangeEnd w:id=\"0\"/>",
            1, "x" },
        { "drawings, a Choice-only alternate block, an empty one",
            "<w:r><w:drawing/><w:pict/><w:object/><mc:AlternateContent><mc:Choice Requires=\"wps\"><w:drawing/>"
            "</mc:Choice></mc:AlternateContent><mc:AlternateContent/></w:r>",
            4, "\xEF\xBF\xBC\xEF\xBF\xBC\xEF\xBF\xBC\xEF\xBF\xBC" },
        { "preserved leading space", "<w:r><w:t xml:space=\"preserve\">  a</w:t></w:r>", 3, "  a" },
        { "a check box's begin mark, its code and end counting nothing",
            "<w:r><w:t>a</w:t><w:fldChar w:fldCharType=\"begin\"><w:ffData><w:name w:val=\"Check1\"/>"
            "<w:checkBox><w:sizeAuto/><w:default w:val=\"0\"/></w:checkBox></w:ffData></w:fldChar></w:r>"
            "<w:r><w:instrText> FORMCHECKBOX </w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/>"
            "</w:r><w:r><w:fldChar w:fldCharType=\"end\"/><w:t>b</w:t></w:r>",
            3,
            "a\xEF\xBF\xBC"
            "b" },
        { "form data without a check box, and a check box on an end mark, count nothing",
            "<w:r><w:fldChar w:fldCharType=\"begin\"><w:ffData><w:textInput/></w:ffData></w:fldChar>"
            "<w:fldChar w:fldCharType=\"end\"><w:ffData><w:checkBox/></w:ffData></w:fldChar></w:r>",
            0, "" },
        { "a check box in a deletion counts nothing in its paragraph",
            "<w:del w:id=\"1\" w:author=\"x\"><w:r><w:fldChar w:fldCharType=\"begin\"><w:ffData><w:checkBox/>"
            "</w:ffData></w:fldChar></w:r></w:del>",
            0, "" },
    };
    for (const char* prefix : kPrefixes) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(prefix) + ": " + c.what);
            Body b = Open(prefix, "<w:p>" + c.content + "</w:p>");
            XMLTag* paragraph = b.body->GetSubTag(0);
            // The paragraph walker gets a copy, so b.scope is still the scope of the body's
            // children when the block walker uses it below, whatever happens to the scope passed
            // here.
            XMLNamespaceScope scope = b.scope;
            // Length and text come from two calls on the same paragraph and must agree on what
            // counts: a glyph added to one and not to the other breaks a row here.
            EXPECT_EQ(DOCXParagraphWalker::GetLength(scope, paragraph), c.length);
            EXPECT_EQ(UTF8Of(DOCXParagraphWalker::GetParagraphText(scope, paragraph)), c.text);
            // The paragraph adds its mark.
            EXPECT_EQ(DOCXBlockWalker::GetParagraphLength(b.scope, paragraph), c.length + 1);
        }
    }
}

// The same deleted run is measured in two ways. Asked about directly, it counts its glyphs; asked
// about through its paragraph, it counts nothing, because the paragraph leaves the deletion out.
TEST(DOCXGlyphTable, DeletedTextCountsInItsRun)
{
    for (const char* prefix : kPrefixes) {
        SCOPED_TRACE(prefix);
        Body b = Open(prefix,
            "<w:p><w:del w:id=\"1\" w:author=\"x\"><w:r><w:rPr><w:b/></w:rPr><w:delText>gone</w:delText><w:tab/>"
            "</w:r></w:del></w:p>");
        XMLTag* paragraph = b.body->GetSubTag(0);
        XMLTag* run = paragraph->GetSubTag(0)->GetSubTag(0);
        // A run's length needs the scope of the run's siblings, so the paragraph and the w:del are
        // entered first. The paragraph's own length starts one step further out, hence the
        // separate outer scope below.
        XMLNamespaceScope scope = b.scope;
        scope.Enter(*paragraph);
        scope.Enter(*paragraph->GetSubTag(0));
        // "gone" is 4 and the tab 1; the run properties add nothing.
        EXPECT_EQ(DOCXParagraphWalker::GetRunLength(scope, run), 5u);
        XMLNamespaceScope outer = b.scope;
        EXPECT_EQ(DOCXParagraphWalker::GetLength(outer, paragraph), 0u);
        // A null run has length 0.
        EXPECT_EQ(DOCXParagraphWalker::GetRunLength(scope, nullptr), 0u);
    }
}

// A paragraph adds 1 for its mark, a row adds 1, and a cell without a paragraph still counts 1.
// The row of two empty cells is thus 1 + 1 + 1 = 3. A cell that holds paragraphs adds nothing
// beyond them: "ab" in a cell is 2 + 1 = 3.
TEST(DOCXGlyphTable, BlocksCountTheirMarksAndSeeThroughContentControls)
{
    struct Case {
        const char* what;
        std::string body;
        uint32_t length;
        // The container's objects in document order. A content control is not an object itself;
        // the table inside one is listed in its place.
        std::vector<DOCXBlockWalker::ObjectKind> objects;
    } const cases[] = {
        { "an empty paragraph", "<w:p/>", 1, { DOCXBlockWalker::ObjectKind::kParagraph } },
        { "a row of two empty cells", "<w:tbl><w:tblPr/><w:tblGrid/><w:tr><w:tc><w:tcPr/></w:tc><w:tc/></w:tr></w:tbl>",
            3, { DOCXBlockWalker::ObjectKind::kTable } },
        { "two paragraphs, a named bookmark start and the section",
            "<w:p><w:r><w:t>a</w:t></w:r></w:p><w:bookmarkStart w:id=\"1\" w:name=\"x\"/><w:p/><w:sectPr/>", 3,
            { DOCXBlockWalker::ObjectKind::kParagraph, DOCXBlockWalker::ObjectKind::kBookmarkStart,
                DOCXBlockWalker::ObjectKind::kParagraph } },
        { "a bookmark start without a name is no object", "<w:bookmarkStart w:id=\"1\"/><w:bookmarkEnd/><w:p/>", 1,
            { DOCXBlockWalker::ObjectKind::kParagraph } },
        { "rows, cells and runs in content controls",
            "<w:sdt><w:sdtContent><w:tbl><w:sdt><w:sdtContent><w:tr><w:sdt><w:sdtContent><w:tc><w:p><w:sdt>"
            "<w:sdtContent><w:r><w:t>ab</w:t></w:r></w:sdtContent></w:sdt></w:p></w:tc></w:sdtContent></w:sdt>"
            "<w:customXml><w:tc><w:p/></w:tc></w:customXml></w:tr></w:sdtContent></w:sdt></w:tbl></w:sdtContent>"
            "</w:sdt>",
            // cell "ab" 3, cell 1, row mark 1
            5, { DOCXBlockWalker::ObjectKind::kTable } },
        { "a cell holding a table",
            "<w:tbl><w:tr><w:tc><w:tbl><w:tr><w:tc/></w:tr></w:tbl><w:p/></w:tc></w:tr></w:tbl>",
            // inner table 2, paragraph 1, row mark 1
            4, { DOCXBlockWalker::ObjectKind::kTable } },
    };
    for (const char* prefix : kPrefixes) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(prefix) + ": " + c.what);
            Body b = Open(prefix, c.body);
            // The container calls take the scope outside the container. b.scope has already
            // entered the body, so a fresh scope that has entered just the root is used.
            XMLNamespaceScope outer;
            outer.Enter(*b.tree->GetRootTag());
            EXPECT_EQ(DOCXBlockWalker::GetContainerLength(outer, b.body), c.length);
            std::vector<DOCXBlockWalker::Object> objects = DOCXBlockWalker::GetObjects(outer, b.body);
            std::vector<DOCXBlockWalker::ObjectKind> kinds;
            // Objects must lie end to end: each offset is the sum of the lengths before it,
            // without gap or overlap.
            uint32_t offset = 0;
            for (const DOCXBlockWalker::Object& object : objects) {
                kinds.push_back(object.kind);
                EXPECT_EQ(object.offset, offset);
                offset += object.length;
            }
            EXPECT_EQ(kinds, c.objects);
        }
    }
}

TEST(DOCXGlyphTable, RowsOfDifferingCellCountsAndOffsets)
{
    Body b = Open("w",
        "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>abc</w:t></w:r></w:p></w:tc></w:tr>"
        "<w:tr><w:tc/><w:tc><w:p/><w:p/></w:tc><w:tc/></w:tr></w:tbl>");
    XMLTag* table = b.body->GetSubTag(0);
    std::vector<DOCXBlockWalker::Object> rows = DOCXBlockWalker::GetRows(b.scope, table);
    ASSERT_EQ(rows.size(), 2u);
    // "abc" 3, its paragraph mark 1 and the row mark 1 make 5, so the second row starts at offset
    // 5.
    EXPECT_EQ(rows[0].length, 5u);
    EXPECT_EQ(rows[1].offset, 5u);
    // The cells count 1, 2 and 1, and the row mark 1, which also makes 5.
    EXPECT_EQ(rows[1].length, 5u);
    // The row object carries the scope its cells are to be read with, so the row need not be
    // entered by hand.
    std::vector<DOCXBlockWalker::Object> cells = DOCXBlockWalker::GetCells(rows[1].scope, rows[1].tag);
    ASSERT_EQ(cells.size(), 3u);
    // Cell offsets count from the start of their row, not of the table: the second cell is at 1,
    // not at 6.
    EXPECT_EQ(cells[1].offset, 1u);
    EXPECT_EQ(cells[1].length, 2u);
    EXPECT_EQ(cells[2].offset, 3u);
    // The two rows of 5. A null table, asked about next, has length 0.
    EXPECT_EQ(DOCXBlockWalker::GetTableLength(b.scope, table), 10u);
    EXPECT_EQ(DOCXBlockWalker::GetTableLength(b.scope, nullptr), 0u);
}

TEST(DOCXGlyphTable, DeepNestingStopsAtTheCaps)
{
    // Content controls, tables in cells and insertions three and 10,000
    // deep: the walks end, and what lies within the caps still counts.
    struct Case {
        const char* what;
        // The body is before, then open n times, inner, close n times, and after. What stands in
        // before and after lies outside the nesting and so counts at any depth.
        std::string before, open, inner, close, after;
        uint32_t shallow;
        // Inclusive bounds for the length at 10,000 levels. For content controls both are 0, as
        // the lone paragraph lies beyond the cap. For insertions both are 2: "a" and the paragraph
        // mark count, "b" is too deep.
        uint32_t deepMin, deepMax;
    } const cases[] = {
        { "content controls", "", "<w:sdt><w:sdtContent>", "<w:p/>", "</w:sdtContent></w:sdt>", "", 1, 0, 0 },
        // Each table level adds a row mark; the cap stops near a third of
        // its depth, as a table level enters rows, cells and blocks.
        { "tables in cells", "", "<w:tbl><w:tr><w:tc>", "<w:p/>", "</w:tc></w:tr></w:tbl>", "", 4,
            DOCXLimits::kMaxBlockDepth / 3 - 1, DOCXLimits::kMaxBlockDepth / 3 + 2 },
        { "insertions", "<w:p><w:r><w:t>a</w:t></w:r>", "<w:ins>", "<w:r><w:t>b</w:t></w:r>", "</w:ins>", "</w:p>", 3,
            2, 2 },
    };
    auto nest = [](const Case& c, int n) {
        std::string body = c.before;
        for (int i = 0; i < n; ++i)
            body += c.open;
        body += c.inner;
        for (int i = 0; i < n; ++i)
            body += c.close;
        return body + c.after;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Body shallow = Open("w", nest(c, 3));
        XMLNamespaceScope outer;
        outer.Enter(*shallow.tree->GetRootTag());
        // Three levels lie within the caps, so everything counts: three nested tables give 3 row
        // marks and the inner paragraph, 4 in all; the insertions give "a", "b" and the mark, 3.
        EXPECT_EQ(DOCXBlockWalker::GetContainerLength(outer, shallow.body), c.shallow);
        Body deep = Open("w", nest(c, 10000));
        XMLNamespaceScope scope;
        scope.Enter(*deep.tree->GetRootTag());
        // Reaching the checks at all is part of the test: the walk has to return from 10,000
        // levels instead of running out of stack.
        uint32_t length = DOCXBlockWalker::GetContainerLength(scope, deep.body);
        EXPECT_GE(length, c.deepMin);
        EXPECT_LE(length, c.deepMax);
    }
}

} // namespace docxglyphtable_test
