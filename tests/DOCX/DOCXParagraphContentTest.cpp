// DOCXParagraph's text insertion, range deletion, split and merge, each
// checked as the body's XML afterwards: untouched elements and attributes
// are written as they were read, and new elements stand where the glyph
// offsets say.

#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/Base/XML/XMLHelper.h"
#include "Engine/Base/XML/XMLParser.h"
#include "Engine/DOCX/DOCXParagraph.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace docxparagraphcontent_test {

using namespace kelmo;

// Runs tables of edits on small paragraphs: each case's body is wrapped in a document, parsed,
// edited through DOCXParagraph and written out again, and the result is compared as text. Offsets
// count glyphs across the whole paragraph, nested runs included. A tab, a break or a note
// reference counts as one, while bookmarks, field characters and text already marked as deleted
// count as none. The expected strings are compared exactly, so attribute order and the form of
// empty elements matter in them.
constexpr const char* kOpen = "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
                              "<w:body>";
constexpr const char* kClose = "</w:body></w:document>";

// Wraps the fragment in a root that declares the "w" prefix, so the cases can use it without
// declaring it themselves. The whole text is printed if the parser gives no tree.
Ref<XMLDocument> Parse(const std::string& body)
{
    std::string text = kOpen + body + kClose;
    Ref<XMLParserOptions> options = XMLParserOptions::Create();
    RefPtr<XMLDocument> tree
        = XMLHelper::ParseXMLData(reinterpret_cast<const uint8_t*>(text.data()), text.size(), *options);
    EXPECT_TRUE(tree) << text;
    return tree.releaseNonNull();
}

// The body's content as written.
std::string BodyOf(XMLDocument& tree)
{
    Ref<MemoryOutputStream> stream = MemoryOutputStream::Create(1024);
    EXPECT_TRUE(tree.WriteToStream(*stream, 0));
    uint32_t length = 0;
    const uint8_t* bytes = stream->GetBytes(&length);
    std::string written(reinterpret_cast<const char*>(bytes), length);
    size_t start = written.find("<w:body>");
    size_t end = written.rfind("</w:body>");
    // With either mark missing, the whole output is returned, so the failed comparison shows what
    // was really written.
    if (start == std::string::npos || end == std::string::npos)
        return written;
    // The 8 is the length of the opening body tag. If that tag starts at 0 and the closing one at
    // 14, the content is the 6 characters from 8 on.
    return written.substr(start + 8, end - start - 8);
}

struct Case {
    const char* what;
    std::string body;
    std::function<bool(DOCXParagraph&)> edit;
    // The result the edit should report. The cases that expect false leave the next field empty,
    // which also checks that a refused edit changes nothing.
    bool done;
    std::string after; // the body afterwards; empty: unchanged
};

// Each case gets a freshly parsed tree, so no edit can reach the next case.
void Check(const Case* cases, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        Ref<XMLDocument> tree = Parse(c.body);
        XMLTag* body = tree->GetRootTag()->GetSubTag(0);
        // The edit is applied to the body's first child, so a case must begin with the paragraph
        // it is about; whatever follows serves as its surroundings, as in the merge cases.
        Ref<DOCXParagraph> paragraph = DOCXParagraph::Create(tree.get(), body->GetSubTag(0));
        EXPECT_EQ(c.edit(*paragraph), c.done);
        EXPECT_EQ(BodyOf(*tree), c.after.empty() ? c.body : c.after);
    }
}

// Builds the edit now and runs it later from Check, so the text is captured by copy. Only the
// pointer to the author is captured, so it must outlive the table, as a literal does. Without an
// author, a null string is passed on.
std::function<bool(DOCXParagraph&)> Insert(std::u16string text, uint32_t offset, const char16_t* author = nullptr)
{
    return [=](DOCXParagraph& paragraph) {
        RefPtr<String> by = author ? RefPtr<String>(String::Create(std::u16string_view(author))) : nullptr;
        return static_cast<bool>(paragraph.InsertText_(text, offset, by.get()));
    };
}

// The range is half open: Delete(1, 3) on "abcd" removes "b" and "c" and leaves "ad".
std::function<bool(DOCXParagraph&)> Delete(uint32_t start, uint32_t end)
{
    return [=](DOCXParagraph& paragraph) { return paragraph.DeleteContent(start, end); };
}

// At a boundary the text joins the run that ends there, as "ab" with "c" at 2 gives "abc". A
// bookmark end or a note reference in between leads to a run of its own, and in the bookmark case
// that run copies the earlier run's properties. An offset equal to the length appends; 3 in a
// paragraph of 2 is refused.
TEST(DOCXParagraphContent, InsertTextChoosesTheRunByItsNeighbours)
{
    // Shared by the two author cases, both inserting at 2, the end of its text. The same author,
    // compared without regard to letter case, extends the run inside; another author's text goes
    // after the whole insertion, in a plain run with no revision mark around it.
    const std::string insertion = "<w:ins w:id=\"1\" w:author=\"Ann Lee\" w:date=\"2024-01-02T00:00:00Z\">"
                                  "<w:r><w:t>ab</w:t></w:r></w:ins>";
    // A content control behaves differently at its edge than within: offset 1 in "ab" stays inside
    // the control, while offset 2, its end, goes to the start of the run that follows. The space
    // attribute is expected only when the text has a blank at an outer end, so " a" gets it and
    // "axb" doesn't.
    const Case cases[] = {
        { "before a leading tab, after the run properties",
            "<w:p><w:r><w:rPr><w:b/></w:rPr><w:tab/><w:t>cd</w:t></w:r></w:p>", Insert(u"x", 0), true,
            "<w:p><w:r><w:rPr><w:b/></w:rPr><w:t>x</w:t><w:tab/><w:t>cd</w:t></w:r></w:p>" },
        { "between two breaks of one run", "<w:p><w:r><w:br/><w:br/></w:r></w:p>", Insert(u"x", 1), true,
            "<w:p><w:r><w:br/><w:t>x</w:t><w:br/></w:r></w:p>" },
        { "at the end of a run", "<w:p><w:r><w:t>ab</w:t></w:r></w:p>", Insert(u"c", 2), true,
            "<w:p><w:r><w:t>abc</w:t></w:r></w:p>" },
        { "after a bookmark end: a run of its own, with the run's properties",
            "<w:p><w:r><w:rPr><w:i/></w:rPr><w:t>ab</w:t></w:r><w:bookmarkEnd w:id=\"0\"/></w:p>", Insert(u"c", 2),
            true,
            "<w:p><w:r><w:rPr><w:i/></w:rPr><w:t>ab</w:t></w:r><w:bookmarkEnd w:id=\"0\"/><w:r><w:rPr><w:i/>"
            "</w:rPr><w:t>c</w:t></w:r></w:p>" },
        { "inside an insertion by the same author in other letter case", "<w:p>" + insertion + "</w:p>",
            Insert(u"c", 2, u"ANN LEE"), true,
            "<w:p><w:ins w:id=\"1\" w:author=\"Ann Lee\" w:date=\"2024-01-02T00:00:00Z\"><w:r><w:t>abc</w:t></w:r>"
            "</w:ins></w:p>" },
        { "after an insertion by another author", "<w:p>" + insertion + "</w:p>", Insert(u"c", 2, u"Bob"), true,
            "<w:p>" + insertion + "<w:r><w:t>c</w:t></w:r></w:p>" },
        { "after a note reference that ends its run", "<w:p><w:r><w:footnoteReference w:id=\"2\"/></w:r></w:p>",
            Insert(u"x", 1), true, "<w:p><w:r><w:footnoteReference w:id=\"2\"/></w:r><w:r><w:t>x</w:t></w:r></w:p>" },
        { "not into a run that begins with a comment reference",
            "<w:p><w:r><w:commentReference w:id=\"0\"/><w:t>b</w:t></w:r></w:p>", Insert(u"x", 0), true,
            "<w:p><w:r><w:t>x</w:t></w:r><w:r><w:commentReference w:id=\"0\"/><w:t>b</w:t></w:r></w:p>" },
        { "inside a hyperlink's text", "<w:p><w:hyperlink w:anchor=\"a\"><w:r><w:t>ab</w:t></w:r></w:hyperlink></w:p>",
            Insert(u"x", 1), true, "<w:p><w:hyperlink w:anchor=\"a\"><w:r><w:t>axb</w:t></w:r></w:hyperlink></w:p>" },
        { "leading space keeps xml:space", "<w:p><w:pPr><w:jc w:val=\"left\"/></w:pPr></w:p>", Insert(u" a", 0), true,
            "<w:p><w:pPr><w:jc w:val=\"left\"/></w:pPr><w:r><w:t xml:space=\"preserve\"> a</w:t></w:r></w:p>" },
        { "no xml:space without outer space", "<w:p><w:r><w:t>ab</w:t></w:r></w:p>", Insert(u"x", 1), true,
            "<w:p><w:r><w:t>axb</w:t></w:r></w:p>" },
        { "after a run-level content control: into the run that follows",
            "<w:p><w:sdt><w:sdtContent><w:r><w:t>ab</w:t></w:r></w:sdtContent></w:sdt><w:r><w:t>cd</w:t></w:r></w:p>",
            Insert(u"x", 2), true,
            "<w:p><w:sdt><w:sdtContent><w:r><w:t>ab</w:t></w:r></w:sdtContent></w:sdt><w:r><w:t>xcd</w:t></w:r>"
            "</w:p>" },
        { "inside a run-level content control's text",
            "<w:p><w:sdt><w:sdtContent><w:r><w:t>ab</w:t></w:r></w:sdtContent></w:sdt></w:p>", Insert(u"x", 1), true,
            "<w:p><w:sdt><w:sdtContent><w:r><w:t>axb</w:t></w:r></w:sdtContent></w:sdt></w:p>" },
        { "past the end", "<w:p><w:r><w:t>ab</w:t></w:r></w:p>", Insert(u"x", 3), false, "" },
    };
    Check(cases, std::size(cases));
}

// Runs left without content are removed, and a revision goes with its only run, but the paragraph
// itself and a content control stay, even when emptied. A range that starts past the end and an
// empty range both report false.
TEST(DOCXParagraphContent, DeleteContentCutsTextAndRemovesWhatItEmpties)
{
    // In the marks case the four letters stand at 0 to 3 and the range is 1 to 3. The first
    // bookmark start sits at 1 and the bookmark end at 3, on the borders, so they stay; the second
    // start sits at 2, strictly inside, and goes. In the case across runs, "b", the tab and "c"
    // fill 1 to 4, and the earlier deletion, of no length at 3, goes with them.
    const Case cases[] = {
        { "inside one text", "<w:p><w:r><w:t>abcd</w:t></w:r></w:p>", Delete(1, 3), true,
            "<w:p><w:r><w:t>ad</w:t></w:r></w:p>" },
        { "marks strictly inside go, those at the ends stay",
            "<w:p><w:r><w:t>a</w:t></w:r><w:bookmarkStart w:id=\"0\" w:name=\"x\"/><w:r><w:t>b</w:t></w:r>"
            "<w:bookmarkStart w:id=\"1\" w:name=\"y\"/><w:r><w:t>c</w:t></w:r><w:bookmarkEnd w:id=\"1\"/>"
            "<w:r><w:t>d</w:t></w:r></w:p>",
            Delete(1, 3), true,
            "<w:p><w:r><w:t>a</w:t></w:r><w:bookmarkStart w:id=\"0\" w:name=\"x\"/><w:bookmarkEnd w:id=\"1\"/>"
            "<w:r><w:t>d</w:t></w:r></w:p>" },
        { "a revision's only run takes the revision with it",
            "<w:p><w:r><w:t>a</w:t></w:r><w:ins w:id=\"1\" w:author=\"A\"><w:r><w:t>bc</w:t></w:r></w:ins>"
            "<w:r><w:t>d</w:t></w:r></w:p>",
            Delete(1, 3), true, "<w:p><w:r><w:t>a</w:t></w:r><w:r><w:t>d</w:t></w:r></w:p>" },
        { "part of a revision stays in it",
            "<w:p><w:ins w:id=\"1\" w:author=\"A\"><w:r><w:t>bc</w:t></w:r></w:ins></w:p>", Delete(0, 1), true,
            "<w:p><w:ins w:id=\"1\" w:author=\"A\"><w:r><w:t>c</w:t></w:r></w:ins></w:p>" },
        { "across runs, a tab and a deletion",
            "<w:p><w:r><w:rPr><w:i/></w:rPr><w:t>ab</w:t><w:tab/></w:r><w:del w:id=\"2\" w:author=\"A\"><w:r>"
            "<w:delText>x</w:delText></w:r></w:del><w:r><w:t>cd</w:t></w:r></w:p>",
            Delete(1, 4), true, "<w:p><w:r><w:rPr><w:i/></w:rPr><w:t>a</w:t></w:r><w:r><w:t>d</w:t></w:r></w:p>" },
        { "a field's zero-length runs strictly inside go",
            "<w:p><w:r><w:t>a</w:t></w:r><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:t>b</w:t></w:r></w:p>",
            Delete(0, 2), true, "<w:p/>" },
        { "inside and across a run-level content control, which stays",
            "<w:p><w:r><w:t>a</w:t></w:r><w:sdt><w:sdtPr/><w:sdtContent><w:r><w:t>bc</w:t></w:r></w:sdtContent>"
            "</w:sdt><w:r><w:t>d</w:t></w:r></w:p>",
            Delete(1, 4), true, "<w:p><w:r><w:t>a</w:t></w:r><w:sdt><w:sdtPr/><w:sdtContent/></w:sdt></w:p>" },
        { "past the end", "<w:p><w:r><w:t>ab</w:t></w:r></w:p>", Delete(5, 9), false, "" },
        { "an empty range", "<w:p><w:r><w:t>ab</w:t></w:r></w:p>", Delete(1, 1), false, "" },
    };
    Check(cases, std::size(cases));
}

// A section's properties are stored in its last paragraph, so they have to follow the end of the
// text. Left in the first half of a split, they would end the section too early and put "b" into
// the next one; dropped in a merge, they would lose the break.
TEST(DOCXParagraphContent, SplitAndMergeMoveTheSectionBreakAndMarks)
{
    // Split takes an offset and returns the edit, while merge needs no argument and is the edit
    // itself.
    auto split = [](uint32_t offset) {
        return [=](DOCXParagraph& paragraph) { return static_cast<bool>(paragraph.Split(offset)); };
    };
    auto merge = [](DOCXParagraph& paragraph) { return paragraph.MergeWithNext(); };
    // Both halves of a split keep the alignment, and only the section break moves. In a merge this
    // paragraph's own alignment wins, "right" over "left", yet the next one's section break is
    // still taken over, with a properties element made for it if there was none. A bookmark
    // between the two paragraphs lands between their runs, so its place in the text is unchanged.
    // A table or the body's closing section properties can't be merged with, and the body stays as
    // it was.
    const Case cases[] = {
        { "the section break moves to the second half",
            "<w:p><w:pPr><w:jc w:val=\"center\"/><w:sectPr><w:pgSz w:w=\"100\"/></w:sectPr></w:pPr>"
            "<w:r><w:t>ab</w:t></w:r></w:p>",
            split(1), true,
            "<w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr><w:r><w:t>a</w:t></w:r></w:p><w:p><w:pPr><w:jc "
            "w:val=\"center\"/><w:sectPr><w:pgSz w:w=\"100\"/></w:sectPr></w:pPr><w:r><w:t>b</w:t></w:r></w:p>" },
        { "merge: runs join, a bookmark between moves in, the section break comes along",
            "<w:p><w:r><w:t>a</w:t></w:r></w:p><w:bookmarkStart w:id=\"0\" w:name=\"m\"/><w:p><w:pPr><w:sectPr/>"
            "</w:pPr><w:r><w:t>b</w:t></w:r></w:p>",
            merge, true,
            "<w:p><w:pPr><w:sectPr/></w:pPr><w:r><w:t>a</w:t></w:r><w:bookmarkStart w:id=\"0\" w:name=\"m\"/>"
            "<w:r><w:t>b</w:t></w:r></w:p>" },
        { "merge keeps this paragraph's properties",
            "<w:p><w:pPr><w:jc w:val=\"right\"/></w:pPr></w:p><w:p><w:pPr><w:jc w:val=\"left\"/></w:pPr><w:r>"
            "<w:t>b</w:t></w:r></w:p>",
            merge, true, "<w:p><w:pPr><w:jc w:val=\"right\"/></w:pPr><w:r><w:t>b</w:t></w:r></w:p>" },
        { "merge is refused before a table",
            "<w:p><w:r><w:t>a</w:t></w:r></w:p><w:tbl><w:tr><w:tc><w:p/></w:tc></w:tr></w:tbl>", merge, false, "" },
        { "merge is refused at the end", "<w:p><w:r><w:t>a</w:t></w:r></w:p><w:sectPr/>", merge, false, "" },
    };
    Check(cases, std::size(cases));
}

} // namespace docxparagraphcontent_test
