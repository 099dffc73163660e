// Footnotes and endnotes of a DOCX package open as content of their own:
// paragraphs with their runs and formatting, tables and drawings, each
// paragraph linked to its element in the notes part. Text typed into a
// note reaches that element, and a package saved untouched keeps its notes
// part as read.

#include "ZipEntriesSupport.h"
#include "Engine/Base/Drawing/ImageAttributes1.h"
#include "Engine/Base/Helpers/ErrorOb.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/Base/XML/XMLNamespaceScope.h"
#include "Engine/Base/Zip/ZipHelper.h"
#include "Engine/DOCX/DOCXDocumentObject.h"
#include "Engine/DOCX/DOCXParagraphWalker.h"
#include "Engine/DOCXReaderWriter/DOCXReaderWriter.h"
#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/Document/Drawings/FloatingItem.h"
#include "Engine/Document/Tree/FootEndNote.h"
#include "Engine/Document/Drawings/InlineItem.h"
#include "Engine/Document/Tree/NoteContent.h"
#include "Engine/Document/Drawings/ObjectAnchor.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tables/Table1.h"
#include "Engine/Document/Tables/TableCell1.h"
#include "Engine/Document/Tables/TableRow1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Engine/OfficeDocument/Shapes/KelmoImage.h"
#include "tools/kelmo/DocumentViews.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace kelmo;

namespace docx_notes_test {

// Builds small DOCX packages in memory, opens them through DOCXReaderWriter and compares the
// notes' content with short text outlines. NotesPackage zips a body fragment and a footnotes
// fragment into a complete package, OpenNotes turns its bytes into a Document1, and the tests
// reach the notes through the list the document content keeps. NoteOutline then renders a note's
// blocks as a string, while CheckNoteGlyphs holds the tree's lengths against the XML elements its
// paragraphs are linked to. Tests that edit or save write the document back to bytes, look into
// the resulting part with PartOf, or open the bytes a second time.
constexpr const char* kNotesNamespaces
    = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
      "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
      "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
      "xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\" "
      "xmlns:v=\"urn:schemas-microsoft-com:vml\"";

// The main part relates rIdP to one picture, the notes part its own rIdP
// to another: a note's picture must come from the notes part's.
const std::string kMainPicture = std::string("\x89PNG\r\n\x1a\n", 8) + "main-part-picture";
// Both pictures share the eight signature bytes and differ in the text after them, so comparing
// the bytes tells which part's relationship was followed. Nothing here needs them to decode as
// images.
const std::string kNotePicture = std::string("\x89PNG\r\n\x1a\n", 8) + "note-part-picture";

// A package whose body is the fragment and whose footnotes part holds the
// separator and the given notes.
Ref<Data> NotesPackage(const std::string& body, const std::string& footnotes)
{
    // An opening tag alone: each relationships entry below appends its items and the closing tag
    // itself.
    const std::string rels = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    const std::string type = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    // Both fragments are pasted in unescaped and must be well-formed XML. The roots of the two
    // parts declare the same prefixes, so a fragment can use w, r, wp, a, pic and v without
    // declaring them. The id rIdP exists in both relationship entries with different targets,
    // main.png and note.png.
    const std::pair<const char*, std::string> entries[] = {
        { "[Content_Types].xml",
            "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
            "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
            "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
            "<Default Extension=\"png\" ContentType=\"image/png\"/>"
            "<Override PartName=\"/word/document.xml\" "
            "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
            "<Override PartName=\"/word/footnotes.xml\" "
            "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.footnotes+xml\"/>"
            "</Types>" },
        { "_rels/.rels",
            rels + "<Relationship Id=\"rId1\" Type=\"" + type
                + "officeDocument\" Target=\"word/document.xml\"/></Relationships>" },
        { "word/document.xml",
            std::string("<w:document ") + kNotesNamespaces + "><w:body>" + body + "</w:body></w:document>" },
        { "word/_rels/document.xml.rels",
            rels + "<Relationship Id=\"rIdP\" Type=\"" + type
                + "image\" Target=\"media/main.png\"/><Relationship Id=\"rIdF\" Type=\"" + type
                + "footnotes\" Target=\"footnotes.xml\"/></Relationships>" },
        { "word/footnotes.xml",
            std::string("<w:footnotes ") + kNotesNamespaces
                + "><w:footnote w:type=\"separator\" w:id=\"-1\"><w:p><w:r><w:separator/></w:r></w:p></w:footnote>"
                + footnotes + "</w:footnotes>" },
        { "word/_rels/footnotes.xml.rels",
            rels + "<Relationship Id=\"rIdP\" Type=\"" + type + "image\" Target=\"media/note.png\"/></Relationships>" },
        { "word/media/main.png", kMainPicture },
        { "word/media/note.png", kNotePicture },
    };
    return testzip::ZipOf(entries);
}

// The error object lives for this one call and its content is dropped, so the returned pointer is
// all a test learns about the open. Tests assert it before they use the document.
RefPtr<Document1> OpenNotes(const Data& bytes)
{
    Ref<ErrorOb> error = ErrorOb::Create();
    return DOCXReaderWriter::DocumentFromDOCXData(&bytes, error.get(), nullptr);
}

// Reads one part of a saved or source package as raw bytes in a string. An archive that does not
// read, a name that is not in it and a part that does not decompress all give an empty string, the
// same as an empty part does. The name is the path inside the zip, without a leading slash.
std::string PartOf(const Data& package, const char16_t* name)
{
    // The cast is there because Ref takes a non-const Data, while the tests pass the package as
    // const.
    RefPtr<ZipFile> zip = ZipHelper::ReadZipFileFromData(Ref<Data>(const_cast<Data&>(package)));
    ZippedFile* entry = zip ? zip->FindZippedFile(String::Create(name).get()) : nullptr;
    RefPtr<Data> bytes = entry ? ZipHelper::Decompress(entry) : nullptr;
    return bytes ? std::string(reinterpret_cast<const char*>(bytes->Bytes()), bytes->Length()) : std::string();
}

// The blocks of a note's content: P'text' for a paragraph (its runs' text,
// [inline] and [anchor] for drawings, [note] for a note), T[R[C[...]]] for
// a table.
std::string NoteOutline(BaseChildObject1& container)
{
    std::string out;
    for (uint32_t i = 0; i < container.GetObjectCount(); ++i) {
        BaseChildObject1* block = container.GetObjectEx(i);
        if (!out.empty())
            out += ' ';
        if (block->IsParagraph()) {
            // Text is collected as UTF-16 and converted once for the whole paragraph. An object
            // replacement character in a run, U+FFFC, therefore appears in the expected strings as
            // the three bytes EF BF BC.
            std::u16string text;
            for (uint32_t j = 0; j < block->GetObjectCount(); ++j) {
                BaseChildObject1* child = block->GetObjectEx(j);
                if (child->IsKind(NodeKind::TextRun))
                    text += static_cast<TextRunBase*>(child)->GetText_()->View();
                else if (child->IsKind(NodeKind::InlineItem))
                    text += u"[inline]";
                else if (child->IsKind(NodeKind::ObjectAnchor))
                    text += u"[anchor]";
                else if (child->IsKind(NodeKind::FootEndNote))
                    text += u"[note]";
            }
            out += "P'" + String::Create(text)->UTF8() + "'";
        } else if (block->IsTable() || block->IsKind(NodeKind::TableRow) || block->IsKind(NodeKind::TableCell)) {
            // The kind picks the letter and the recursion fills the brackets, so an empty cell
            // would read C[].
            out += std::string(block->IsTable()                ? "T"
                           : block->IsKind(NodeKind::TableRow) ? "R"
                                                               : "C")
                + "[" + NoteOutline(*block) + "]";
        } else {
            out += NodeKindName(block->GetKind());
        }
    }
    return out;
}

// Every paragraph of the note's content linked to an element counts the
// glyphs the walker counts for it; answers how many were checked.
uint32_t CheckNoteGlyphs(NoteContent& content)
{
    uint32_t checked = 0;
    // The callback answers false on all its paths, so the search never stops early and paragraphs
    // inside table cells are visited too.
    BaseChildObject1::FindInSubtree(content, [&](BaseChildObject1& node) {
        if (!node.IsParagraph())
            return false;
        auto* element = DynamicCast<DOCXDocumentObject>(static_cast<Paragraph1&>(node).GetDOCXDocumentObject());
        // A paragraph with no element behind it has nothing to be measured against. It is passed
        // over and not counted, so the result tells how many paragraphs are really linked.
        if (!element || !element->GetElement())
            return false;
        XMLNamespaceScope scope;
        // The prefixes are declared on the part's root, so the scope has to be led from the root
        // down to the paragraph before the walker can resolve the names inside it. A new scope is
        // made for each paragraph, which keeps the declarations of one path out of the next.
        EXPECT_TRUE(scope.EnterPath(*element->GetXMLDocument()->GetRootTag(), *element->GetElement()));
        uint32_t walker = DOCXParagraphWalker::GetLength(scope, element->GetElement());
        // The tree counts a paragraph's end mark as a glyph and the walker does not. For a
        // paragraph reading "one" the node has 4 glyphs, less 1 for the mark, against 3 from the
        // walker.
        EXPECT_EQ(node.GetGlyphLength() - (node.HasEndMarker() ? 1 : 0), walker);
        ++checked;
        return false;
    });
    return checked;
}

// The id has to match the one in a w:footnoteReference of the body for the note to be found;
// kReference uses 1. An empty content string is allowed and gives an entry with no paragraph.
std::string Footnote(const std::string& id, const std::string& content)
{
    return "<w:footnote w:id=\"" + id + "\">" + content + "</w:footnote>";
}

// A complete run, to be placed inside a w:p. Its blip names rIdP, which means a different picture
// depending on the part whose relationships resolve it.
std::string InlineNotePicture()
{
    return "<w:r><w:drawing><wp:inline><wp:extent cx=\"914400\" cy=\"457200\"/><wp:docPr id=\"1\" name=\"P\"/>"
           "<a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:pic>"
           "<pic:nvPicPr><pic:cNvPr id=\"1\" name=\"P\"/><pic:cNvPicPr/></pic:nvPicPr><pic:blipFill>"
           "<a:blip r:embed=\"rIdP\"/></pic:blipFill><pic:spPr/></pic:pic></a:graphicData></a:graphic>"
           "</wp:inline></w:drawing></w:r>";
}

// A run as well, so it goes between other runs of a paragraph and not inside one.
const std::string kReference = "<w:r><w:footnoteReference w:id=\"1\"/></w:r>";

} // namespace docx_notes_test

TEST(DOCXNotes, NoteContentReadsAsBlocks)
{
    using namespace docx_notes_test;
    // One note and what it must look like once read. The body around it is the same for all the
    // cases.
    struct Case {
        const char* what;
        // The XML between the footnote's tags; the tags themselves are added by Footnote.
        std::string note;
        std::string outline;
        // Looks at what the outline cannot show, such as styles, links and picture bytes. Cases
        // without such details pass nullptr, which leaves the function empty, so it is tested
        // before the call. An ASSERT inside one of these lambdas leaves that lambda and not the
        // loop.
        std::function<void(FootEndNote&, Document1&)> check;
    };
    const Case cases[] = {
        { "two paragraphs with their formatting",
            "<w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr><w:r><w:footnoteRef/></w:r><w:r><w:t xml:space=\"preserve\">"
            " one</w:t></w:r></w:p><w:p><w:r><w:rPr><w:b/><w:sz w:val=\"48\"/></w:rPr><w:t>two</w:t></w:r></w:p>",
            "P' one' P'two'",
            [](FootEndNote& note, Document1&) {
                NoteContent& content = *note.GetNoteContent(false);
                auto* second = static_cast<Paragraph1*>(content.GetObjectEx(1));
                auto* run = static_cast<TextRunBase*>(second->GetObjectEx(0));
                ASSERT_TRUE(run->GetCharacterStyle());
                bool bold = false;
                // Both the return value and the value written through the pointer must be true.
                EXPECT_TRUE(run->GetCharacterStyle()->GetBold(&bold) && bold);
                // The paragraphs are joined by U+2028, and the last one adds no separator after
                // it.
                EXPECT_EQ(note.GetContentText(), u" one\u2028two");
                // Each paragraph is linked to its own element.
                auto* first = static_cast<Paragraph1*>(content.GetObjectEx(0));
                EXPECT_NE(first->GetDOCXDocumentObject(), nullptr);
                EXPECT_NE(second->GetDOCXDocumentObject(), nullptr);
                // If both shared one element, text typed into the second paragraph would be
                // written into the first.
                EXPECT_NE(DynamicCast<DOCXDocumentObject>(first->GetDOCXDocumentObject())->GetElement(),
                    DynamicCast<DOCXDocumentObject>(second->GetDOCXDocumentObject())->GetElement());
            } },
        { "a table between paragraphs",
            "<w:p><w:r><w:t>a</w:t></w:r></w:p><w:tbl><w:tblGrid><w:gridCol w:w=\"2000\"/><w:gridCol w:w=\"2000\"/>"
            "</w:tblGrid><w:tr><w:tc><w:p><w:r><w:t>c1</w:t></w:r></w:p></w:tc><w:tc><w:p><w:r><w:t>c2</w:t></w:r>"
            "</w:p></w:tc></w:tr></w:tbl><w:p/>",
            "P'a' T[R[C[P'c1'] C[P'c2']]] P''", nullptr },
        { "a content control's paragraphs",
            "<w:sdt><w:sdtContent><w:p><w:r><w:t>s</w:t></w:r></w:p></w:sdtContent></w:sdt>", "P's'", nullptr },
        { "a note without paragraphs shows an empty one", "", "P''", nullptr },
        { "a reference inside a note is a glyph, not a note",
            "<w:p><w:r><w:t>x</w:t><w:footnoteReference w:id=\"1\"/></w:r></w:p>", "P'x\xEF\xBF\xBC'",
            [](FootEndNote&, Document1& document) {
                // The list holds the body's reference alone. A nested reference treated as a note
                // would make it 2.
                EXPECT_EQ(document.GetDocumentContent()->GetFootEndNotes().size(), 1u);
            } },
        { "a field left open in the note ends with it",
            "<w:p><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText>PAGE</w:instrText></w:r><w:r>"
            "<w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>1</w:t></w:r></w:p><w:p><w:r><w:t>n</w:t></w:r>"
            "</w:p>",
            "P'' P'n'",
            [](FootEndNote&, Document1& document) {
                // The field in the note has a begin and a separate but no end. Were its state
                // carried back into the body, " after" would be taken for part of the field and be
                // lost from this text. The note itself adds no character here, and the newline is
                // the end of the body's paragraph.
                EXPECT_EQ(tool::PlainText(*document.GetDocumentContent()), "before after\n");
            } },
        { "a tracked insertion and deletion in the note",
            "<w:p><w:ins w:id=\"9\" w:author=\"Ann\"><w:r><w:t>in</w:t></w:r></w:ins><w:del w:id=\"10\" "
            "w:author=\"Ann\">"
            "<w:r><w:delText>out</w:delText></w:r></w:del></w:p>",
            "P'in'",
            [](FootEndNote& note, Document1&) {
                auto* paragraph = note.GetNoteText(false);
                // The deleted run is still in the tree as a second, hidden child although the
                // outline reads only "in". Dropping it on reading would lose the tracked deletion.
                ASSERT_EQ(paragraph->GetObjectCount(), 2u);
                EXPECT_TRUE(static_cast<ParagraphObject*>(paragraph->GetObjectEx(0))->m_pTrackInsertInfo);
                EXPECT_TRUE(paragraph->GetObjectEx(1)->IsKind(NodeKind::HiddenTextRun));
            } },
        { "an inline picture resolves in the notes part's relationships", "<w:p>" + InlineNotePicture() + "</w:p>",
            "P'[inline]'",
            [](FootEndNote& note, Document1&) {
                auto* item = static_cast<InlineItem*>(note.GetNoteText(false)->GetObjectEx(0));
                auto* picture = DynamicCast<KelmoImage>(item->GetGraphic());
                ASSERT_NE(picture, nullptr);
                Data* data = picture->GetImageAttributes()->GetData();
                ASSERT_NE(data, nullptr);
                // Compares the stored bytes, since an image taken through the main part's rIdP
                // would give the same outline.
                EXPECT_EQ(std::string(reinterpret_cast<const char*>(data->Bytes()), data->Length()), kNotePicture);
            } },
        { "a floating VML shape",
            "<w:p><w:r><w:t>t</w:t></w:r><w:r><w:pict><v:rect style=\"position:absolute;width:20pt;height:10pt;"
            "z-index:1\"/></w:pict></w:r></w:p>",
            "P't[anchor]'",
            [](FootEndNote& note, Document1&) {
                // Child 0 is the run with "t", so the anchor is child 1. The shape itself hangs on
                // the anchor's floating item.
                auto* anchor = static_cast<ObjectAnchor*>(note.GetNoteText(false)->GetObjectEx(1));
                ASSERT_NE(anchor->GetFloatingItem(), nullptr);
                EXPECT_NE(anchor->GetFloatingItem()->GetGraphic(), nullptr);
            } },
    };
    // An ASSERT that fails in the loop body ends the whole test, so the cases after it are not
    // run; the trace names the case that stopped it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string body = "<w:p><w:r><w:t>before</w:t></w:r>" + kReference
            + "<w:r><w:t xml:space=\"preserve\"> after</w:t></w:r></w:p>";
        RefPtr<Document1> document = OpenNotes(*NotesPackage(body, Footnote("1", c.note)));
        ASSERT_TRUE(document);
        const std::vector<Ref<FootEndNote>>& notes = document->GetDocumentContent()->GetFootEndNotes();
        ASSERT_EQ(notes.size(), 1u);
        FootEndNote& note = *notes[0];
        // However many blocks the content has, the note takes one glyph in the body.
        EXPECT_EQ(note.GetGlyphLength(), 1u);
        NoteContent* content = note.GetNoteContent(false);
        ASSERT_NE(content, nullptr);
        // The content hangs under its note, which is the way up from a note's paragraph to the
        // place that refers to it.
        EXPECT_EQ(content->GetParent(), &note);
        EXPECT_EQ(NoteOutline(*content), c.outline);
        CheckNoteGlyphs(*content);
        // The body reads on after the note: its paragraph is whole.
        auto* body0 = static_cast<Paragraph1*>(document->GetDocumentContent()->GetObjectEx(0)->GetObjectEx(0));
        // Six glyphs for "before", one for the note, six for " after" and one for the paragraph's
        // end mark make 14. A reader that lost its place after the note would leave the count
        // short.
        EXPECT_EQ(body0->GetGlyphLength(), 14u);
        if (c.check)
            c.check(note, *document);
    }
}

TEST(DOCXNotes, EachNoteIsReadOnce)
{
    using namespace docx_notes_test;
    // Two references to one note, and one to a note the part lacks: one
    // content is read, the others are empty.
    std::string body = "<w:p>" + kReference + kReference + "<w:r><w:footnoteReference w:id=\"7\"/></w:r></w:p>";
    RefPtr<Document1> document
        = OpenNotes(*NotesPackage(body, Footnote("1", "<w:p><w:r><w:t>x</w:t></w:r></w:p><w:p/>")));
    ASSERT_TRUE(document);
    const std::vector<Ref<FootEndNote>>& notes = document->GetDocumentContent()->GetFootEndNotes();
    // The references are counted, not the entries of the part, so one entry gives three notes
    // here.
    ASSERT_EQ(notes.size(), 3u);
    const char* want[] = { "P'x' P''", "P''", "P''" };
    for (size_t i = 0; i < notes.size(); ++i) {
        SCOPED_TRACE(i);
        // Notes that got nothing from the part still carry a content object, with a single empty
        // paragraph in it.
        ASSERT_NE(notes[i]->GetNoteContent(false), nullptr);
        EXPECT_EQ(NoteOutline(*notes[i]->GetNoteContent(false)), want[i]);
    }
}

// In the dumped lines the kind is followed by the start and the length. The content is 6 glyphs
// long: "one" and its mark make 4, the picture and its mark 2. The second paragraph therefore
// starts at 4, and so does its InlineItem.
TEST(DOCXNotes, DumpTreeListsTheNoteContent)
{
    using namespace docx_notes_test;
    RefPtr<Document1> document = OpenNotes(*NotesPackage("<w:p>" + kReference + "</w:p>",
        Footnote("1", "<w:p><w:r><w:t>one</w:t></w:r></w:p><w:p>" + InlineNotePicture() + "</w:p>")));
    ASSERT_TRUE(document);
    std::string tree = tool::DumpTree(*document->GetDocumentContent());
    // The note's line, then its content one level deeper, in its own stream.
    size_t note = tree.find("FootEndNote 0 1 1 kind=footnote");
    ASSERT_NE(note, std::string::npos) << tree;
    // The newline and the spaces in the pattern fix the depth of the line. Searching from the
    // note's line on keeps lines of the body, which also start at offset 0, from matching.
    size_t content = tree.find("\n        NoteContent 0 6 ", note);
    ASSERT_NE(content, std::string::npos) << tree;
    EXPECT_NE(tree.find("\n          Paragraph1 0 4 ", content), std::string::npos) << tree;
    EXPECT_NE(tree.find("TextRun 0 3 3 \"one\"", content), std::string::npos) << tree;
    EXPECT_NE(tree.find("\n            InlineItem 4 1 1 ", content), std::string::npos) << tree;
    EXPECT_NE(tree.find("graphic=picture", content), std::string::npos) << tree;
}

// Types into a note that came from a package, then follows the text from the tree into the saved
// part and back through a second open.
TEST(DOCXNotes, TypedTextReachesTheNotesPart)
{
    using namespace docx_notes_test;
    const std::string footnotes = Footnote("1",
        "<w:p><w:r><w:footnoteRef/></w:r><w:r><w:t>first</w:t></w:r></w:p><w:p><w:r><w:t>second</w:t></w:r></w:p>");
    Ref<Data> source = NotesPackage("<w:p><w:r><w:t>body</w:t></w:r>" + kReference + "</w:p>", footnotes);
    RefPtr<Document1> document = OpenNotes(*source);
    ASSERT_TRUE(document);
    FootEndNote& note = *document->GetDocumentContent()->GetFootEndNotes()[0];
    uint32_t bodyLength = document->GetDocumentContent()->GetGlyphLength();
    // Offsets count in the note's own stream: "first" and its mark are 0
    // to 5, "second" starts at 6.
    EXPECT_TRUE(note.InsertContentText(8, u"XY"));
    EXPECT_TRUE(note.InsertContentText(0, u"A"));
    // The stream holds 16 glyphs by now, 7 for "Afirst" with its mark and 9 for "seXYcond" with
    // its mark, so 100 lies past its end. The outline below shows that refused calls leave nothing
    // behind.
    EXPECT_FALSE(note.InsertContentText(100, u"no"));
    // A carriage return would call for a new paragraph; the text is refused as a whole, not cut at
    // the return.
    EXPECT_FALSE(note.InsertContentText(0, u"a\rb"));
    // Tracked typing would need revisions in the note: refused for now.
    document->SetTrackChangesEnabled(true);
    EXPECT_FALSE(note.InsertContentText(0, u"t"));
    document->SetTrackChangesEnabled(false);
    EXPECT_EQ(NoteOutline(*note.GetNoteContent(false)), "P'Afirst' P'seXYcond'");
    // Typing in the note must not move anything in the body, where the note remains one glyph.
    EXPECT_EQ(document->GetDocumentContent()->GetGlyphLength(), bodyLength);
    CheckNoteGlyphs(*note.GetNoteContent(false));

    Ref<ErrorOb> error = ErrorOb::Create();
    RefPtr<Data> saved = DOCXReaderWriter::DocumentToDOCXData(document.get(), error.get(), nullptr);
    ASSERT_TRUE(saved);
    std::string part = PartOf(*saved, u"word/footnotes.xml");
    EXPECT_NE(part.find("seXYcond"), std::string::npos) << part;
    // The angle brackets require the whole word to sit in one text element, so the typed letter
    // has joined the existing text and is not in a run of its own.
    EXPECT_NE(part.find(">Afirst<"), std::string::npos) << part;
    // The main part is not touched.
    EXPECT_EQ(PartOf(*saved, u"word/document.xml"), PartOf(*source, u"word/document.xml"));
    RefPtr<Document1> again = OpenNotes(*saved);
    ASSERT_TRUE(again);
    FootEndNote& reread = *again->GetDocumentContent()->GetFootEndNotes()[0];
    EXPECT_EQ(NoteOutline(*reread.GetNoteContent(false)), "P'Afirst' P'seXYcond'");
}

// No edit is made between open and save, so the part has to come out byte for byte as it went in,
// table included.
TEST(DOCXNotes, SeveralParagraphsSurviveOpenAndSave)
{
    using namespace docx_notes_test;
    const std::string footnotes = Footnote("1",
        "<w:p><w:r><w:t>one</w:t></w:r></w:p><w:tbl><w:tr><w:tc><w:p><w:r><w:t>cell</w:t></w:r></w:p>"
        "</w:tc></w:tr></w:tbl><w:p><w:r><w:t>two</w:t></w:r></w:p>");
    Ref<Data> source = NotesPackage("<w:p>" + kReference + "</w:p>", footnotes);
    RefPtr<Document1> document = OpenNotes(*source);
    ASSERT_TRUE(document);
    Ref<ErrorOb> error = ErrorOb::Create();
    RefPtr<Data> saved = DOCXReaderWriter::DocumentToDOCXData(document.get(), error.get(), nullptr);
    ASSERT_TRUE(saved);
    EXPECT_EQ(PartOf(*saved, u"word/footnotes.xml"), PartOf(*source, u"word/footnotes.xml"));
    RefPtr<Document1> again = OpenNotes(*saved);
    ASSERT_TRUE(again);
    // The equal bytes say nothing about how the blocks are read, so the saved package is opened
    // again and its outline checked.
    EXPECT_EQ(NoteOutline(*again->GetDocumentContent()->GetFootEndNotes()[0]->GetNoteContent(false)),
        "P'one' T[R[C[P'cell']]] P'two'");
}

// Builds the tree by hand, so no paragraph here comes from an XML part. The check goes through a
// save and a second open, and the outline has to show all three blocks in the order they were
// appended.
TEST(DOCXNotes, ANewPackageWritesEveryBlockOfANote)
{
    using namespace docx_notes_test;
    // A document without a package: its note of two paragraphs and a table
    // goes into the new footnotes part whole.
    Ref<Document1> document = Document1::Create();
    // A newly created document already has a section as its first child, and the paragraph is
    // added to that.
    auto* section = static_cast<Section1*>(document->GetDocumentContent()->GetObjectEx(0));
    Paragraph1* paragraph = section->NewParagraph(BaseChildObject1::kAppend);
    paragraph->AddObject_(TextRun::Create(u"body"), BaseChildObject1::kAppend);
    Ref<FootEndNote> note = FootEndNote::Create(false);
    Ref<NoteContent> content = NoteContent::Create();
    content->NewParagraph(BaseChildObject1::kAppend)->AddObject_(TextRun::Create(u"one"), BaseChildObject1::kAppend);
    Table1* table = content->NewTable(BaseChildObject1::kAppend);
    table->NewRow_(BaseChildObject1::kAppend)
        ->NewCell_(BaseChildObject1::kAppend)
        ->NewParagraph(BaseChildObject1::kAppend)
        ->AddObject_(TextRun::Create(u"cell"), BaseChildObject1::kAppend);
    content->NewParagraph(BaseChildObject1::kAppend)->AddObject_(TextRun::Create(u"two"), BaseChildObject1::kAppend);
    // The content is complete before it is given to the note, and the note has its content before
    // it joins the paragraph.
    note->SetNoteContent_(content.get());
    paragraph->AddObject_(note, BaseChildObject1::kAppend);
    Ref<ErrorOb> error = ErrorOb::Create();
    RefPtr<Data> saved = DOCXReaderWriter::DocumentToDOCXData(document.get(), error.get(), nullptr);
    ASSERT_TRUE(saved);
    RefPtr<Document1> again = OpenNotes(*saved);
    ASSERT_TRUE(again);
    ASSERT_EQ(again->GetDocumentContent()->GetFootEndNotes().size(), 1u);
    EXPECT_EQ(NoteOutline(*again->GetDocumentContent()->GetFootEndNotes()[0]->GetNoteContent(false)),
        "P'one' T[R[C[P'cell']]] P'two'");
}

// Adds a note to an open package and types into it before any save. The package carries a
// footnotes part but no endnotes part, so the second case also needs that part to come into being.
TEST(DOCXNotes, TypingIntoANewNoteReachesItsEntryAtOnce)
{
    using namespace docx_notes_test;
    struct Case {
        bool endnote;
        const char16_t* part;
    };
    for (const Case& c : { Case { false, u"word/footnotes.xml" }, Case { true, u"word/endnotes.xml" } }) {
        SCOPED_TRACE(c.endnote ? "endnote" : "footnote");
        Ref<Data> source = NotesPackage("<w:p><w:r><w:t>body</w:t></w:r>" + kReference + "</w:p>",
            Footnote("1", "<w:p><w:r><w:footnoteRef/></w:r><w:r><w:t>old</w:t></w:r></w:p>"));
        RefPtr<Document1> document = OpenNotes(*source);
        ASSERT_TRUE(document);
        // Position 2 is inside the word "body", after "bo", and so before the note that is already
        // there.
        Ref<DocumentPosition> at = DocumentPosition::Create(document->GetDocumentContent(), 2);
        ASSERT_TRUE(c.endnote ? document->AddEndnote(*at, u"new") : document->AddFootnote(*at, u"new"));
        const std::vector<Ref<FootEndNote>>& notes = document->GetDocumentContent()->GetFootEndNotes();
        // The footnote from the package and the added note, whichever kind it is, are in the same
        // list.
        ASSERT_EQ(notes.size(), 2u);
        FootEndNote* added = nullptr;
        for (const Ref<FootEndNote>& note : notes) {
            // The added note is picked by its text, so the test does not depend on where the list
            // puts it. The other note reads "old".
            if (note->GetContentText() == u"new")
                added = note.get();
        }
        ASSERT_TRUE(added);
        NoteContent* content = added->GetNoteContent(false);
        // A count of 1 means the note's paragraph already has an element behind it; with no link
        // the helper would count 0.
        ASSERT_TRUE(content);
        // Bound to the entry just made, before any save.
        EXPECT_EQ(CheckNoteGlyphs(*content), 1u);
        // "new" becomes "nXYew" by the insertion at 1. Its length is then 5, so the next insertion
        // at 5 falls between the last letter and the end mark and gives "nXYew!".
        ASSERT_TRUE(added->InsertContentText(1, u"XY"));
        ASSERT_TRUE(added->InsertContentText(5, u"!"));
        EXPECT_EQ(NoteOutline(*content), "P'nXYew!'");
        EXPECT_EQ(CheckNoteGlyphs(*content), 1u);

        // The save is made without an error object here, and the returned data alone tells whether
        // it worked.
        RefPtr<Data> saved = DOCXReaderWriter::DocumentToDOCXData(document.get(), nullptr, nullptr);
        ASSERT_TRUE(saved);
        std::string part = PartOf(*saved, c.part);
        EXPECT_NE(part.find(">nXYew!<"), std::string::npos) << part;
        // The text given when the note was added must have been changed in place, not left beside
        // the typed version.
        EXPECT_EQ(part.find(">new<"), std::string::npos) << part;
        RefPtr<Document1> again = OpenNotes(*saved);
        ASSERT_TRUE(again);
        bool found = false;
        // Searched by text again, for the reopened document may list its notes in another order
        // than expected.
        for (const Ref<FootEndNote>& note : again->GetDocumentContent()->GetFootEndNotes())
            found = found || note->GetContentText() == u"nXYew!";
        EXPECT_TRUE(found);
    }
}
