/*
 * Checks that a document model is written as a DOCX package of its own and that the values survive
 * being read again. A typical test builds a model in its first section, saves it, takes single
 * parts out of the zip as text, and then reopens the same bytes to compare the model's values. The
 * part checks are plain text searches, so they depend on the exact order and spelling of
 * attributes and elements that the writer gives. Tests that need the walk's report, or that start
 * from a ready package, call the writer directly instead of using the shared save helper. Several
 * of those clear the content's cache themselves first, as the helper does.
 */
#include "BodyPackageSupport.h"
#include "Engine/Base/Helpers/ErrorOb.h"
#include "Engine/Base/XML/XMLHelper.h"
#include "Engine/Base/XML/XMLParser.h"
#include "Engine/Base/Zip/ZipHelper.h"
#include "Engine/DOCX/DOCXDocumentObject.h"
#include "Engine/DOCX/DOCXHelper.h"
#include "Engine/DocumentBase/BorderLineInfo.h"
#include "Engine/DocumentBase/DocumentTableBorderInfo.h"
#include "Engine/DocumentBase/DocumentTableProperties.h"
#include "Engine/DocumentBase/DocumentTableRowCellProperties.h"
#include "Engine/Base/Drawing/KelmoColor.h"
#include "Engine/DOCX/DOCXPackageSkeleton.h"
#include "Engine/DOCXReaderWriter/DOCXModelWriter.h"
#include "Engine/DOCXReaderWriter/DOCXReaderWriter.h"
#include "Engine/Document/Review/CommentX.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/Tree/DocumentBookmark.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/DocumentHelper.h"
#include "Engine/Document/Tree/HeaderFooter1.h"
#include "Engine/Document/Drawings/InlineItem.h"
#include "Engine/OfficeDocument/Shapes/KelmoImage.h"
#include "Engine/Base/Drawing/ImageAttributes1.h"
#include "Engine/Document/Styles/PaperInfo.h"
#include "Engine/Document/Styles/ParagraphStyleBase.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tables/Table1.h"
#include "Engine/Document/Tables/TableCell1.h"
#include "Engine/Document/Tables/TableRow1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "tools/kelmo/DocumentViews.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kelmo;

namespace {

// The position passed to the calls that add a child, meaning after the last one.
constexpr uint32_t kAppendHere = BaseChildObject1::kAppend;

// Reads one entry of the package and unpacks it. An unreadable package, a missing entry and a
// failed unpacking all give an empty string, so a caller that checks for the absence of some text
// needs another check that the part is there.
std::string EntryText(const Data& package, const char16_t* name)
{
    // The cast is needed because Ref<Data> takes a Data that is not const, while the callers pass
    // a const one.
    RefPtr<ZipFile> zip = ZipHelper::ReadZipFileFromData(Ref<Data>(const_cast<Data&>(package)));
    if (!zip)
        return std::string();
    Ref<String> path = String::Create(name);
    ZippedFile* entry = zip->FindZippedFile(path.get());
    RefPtr<Data> bytes = entry ? ZipHelper::Decompress(entry) : nullptr;
    return bytes ? std::string(reinterpret_cast<const char*>(bytes->Bytes()), bytes->Length()) : std::string();
}

// Parses with the strict option on and looks only at whether a tree came back. It says nothing
// about whether the elements are the right ones; the text searches do that.
bool WellFormed(const std::string& text)
{
    Ref<XMLParserOptions> options = XMLParserOptions::Create();
    options->m_bStrict = true;
    return XMLHelper::ParseXMLData(reinterpret_cast<const uint8_t*>(text.data()), text.size(), *options) != nullptr;
}

// Counts matches that do not overlap, going on after the end of each. The searched text must not
// be empty: the search would then find the same place again and never end.
size_t Count(const std::string& text, const std::string& what)
{
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++count;
    return count;
}

// The value of the attribute after each start of the element, joined with
// the second attribute's last path word: "rId1=styles".
std::vector<std::string> AttributePairs(
    const std::string& xml, const std::string& element, const std::string& first, const std::string& second)
{
    std::vector<std::string> out;
    // Searches from the element's start without stopping at its end, so the elements asked about
    // must carry both attributes; otherwise the value of a later element would be taken.
    auto value = [&](size_t from, const std::string& name) {
        size_t at = xml.find(" " + name + "=\"", from);
        if (at == std::string::npos)
            return std::string();
        // Skips the space, the name, the equals sign and the opening quote. For "Id" that is 2 + 3
        // = 5 characters.
        at += name.size() + 3;
        std::string text = xml.substr(at, xml.find('"', at) - at);
        // Keeps what follows the last slash, so a relationship type given as a long path becomes
        // "styles". A value without a slash, such as "-1", is kept whole.
        return text.substr(text.rfind('/') == std::string::npos ? 0 : text.rfind('/') + 1);
    };
    for (size_t at = xml.find(element); at != std::string::npos; at = xml.find(element, at + 1))
        out.push_back(value(at, first) + "=" + value(at, second));
    return out;
}

// Relies on a new document already having a section in slot 0; the tests add paragraphs to it
// without creating one. The cast is unchecked, so slot 0 must hold a section.
Section1& FirstSection(Document1& document)
{
    return *static_cast<Section1*>(document.GetDocumentContent()->GetChildSlot(0));
}

// Appends a paragraph, with one run as child 0 if there is text; an empty text gives a paragraph
// without a run. The container must really be a DocumentObjectContainer1, such as a section, a
// cell or a header, since the cast is not checked. The pointer returned is to a node in the
// container's tree.
Paragraph1* AddParagraph(BaseChildObject1& container, std::u16string_view text)
{
    auto* paragraph = static_cast<DocumentObjectContainer1&>(container).NewParagraph(kAppendHere);
    if (!text.empty())
        paragraph->AddObject_(TextRun::Create(text), kAppendHere);
    return paragraph;
}

// Clears the content's cache before writing, because the tests have just changed the tree node by
// node. No error object is passed, so a failed save shows only as a null result, which the callers
// assert on.
RefPtr<Data> SaveNew(Document1& document)
{
    document.GetDocumentContent()->ClearCache();
    return DOCXReaderWriter::DocumentToDOCXData(&document, nullptr, nullptr);
}

} // namespace

TEST(DOCXNewPackage, SkeletonHoldsAnA4PageAndItsParts)
{
    // Both forms of the skeleton share the same page and parts; they differ only in whether the
    // body holds a paragraph.
    for (bool emptyParagraph : { false, true }) {
        Ref<DOCXDocument> package = DOCXPackageSkeleton::SetupEmptyDOCXDocument(emptyParagraph);
        RefPtr<Data> saved = package->SaveToData();
        ASSERT_TRUE(saved);
        std::string document = EntryText(*saved, u"word/document.xml");
        ASSERT_TRUE(WellFormed(document));
        // Sizes are in twips, 1440 to the inch: 11906 by 16838 is 210 by 297 mm, and the margins
        // of 1440 are one inch.
        EXPECT_NE(document.find("<w:pgSz w:w=\"11906\" w:h=\"16838\"/>"), std::string::npos);
        EXPECT_NE(document.find("<w:pgMar w:top=\"1440\" w:right=\"1440\" w:bottom=\"1440\" w:left=\"1440\" "
                                "w:header=\"708\" w:footer=\"708\" w:gutter=\"0\"/>"),
            std::string::npos);
        // The closing bracket in the searched tag keeps paragraph properties, whose tag starts
        // with the same letters, out of the count.
        EXPECT_EQ(Count(document, "<w:p>"), emptyParagraph ? 1u : 0u) << document;
        EXPECT_EQ(Count(document, "<w:p></w:p>"), emptyParagraph ? 1u : 0u);

        std::string relationships = EntryText(*saved, u"word/_rels/document.xml.rels");
        // These two ids are taken from the start, so the first part added later gets rId3. The
        // header and picture tests below depend on that.
        EXPECT_EQ(AttributePairs(relationships, "<Relationship ", "Id", "Type"),
            (std::vector<std::string> { "rId1=styles", "rId2=fontTable" }));
        std::string fonts = EntryText(*saved, u"word/fontTable.xml");
        EXPECT_TRUE(WellFormed(fonts));
        // The space after the name keeps the root element w:fonts out of the count.
        EXPECT_EQ(Count(fonts, "<w:font "), 7u);
        std::string styles = EntryText(*saved, u"word/styles.xml");
        EXPECT_TRUE(WellFormed(styles));
        EXPECT_EQ(Count(styles, "<w:lsdException "), 137u);
        EXPECT_TRUE(package->GetDOCXStyles()->GetDefaultParagraphStyle());
        EXPECT_NE(EntryText(*saved, u"[Content_Types].xml").find("/word/fontTable.xml"), std::string::npos);
    }
}

TEST(DOCXNewPackage, NotesStartWithTheirTwoSeparators)
{
    std::string notes = DOCXPackageSkeleton::DoSetupFootEndnotes("footnotes", "footnote", "");
    ASSERT_TRUE(WellFormed(notes));
    // The space after the element's name again leaves out the root, w:footnotes. The values hold
    // no slash and so come through whole.
    EXPECT_EQ(AttributePairs(notes, "<w:footnote ", "w:type", "w:id"),
        (std::vector<std::string> { "separator=-1", "continuationSeparator=0" }));
    // Numbered level 2 is a right-aligned letter, level 3 a number again.
    EXPECT_NE(DOCXPackageSkeleton::AddNumberLevel(2).find("lowerLetter\"/><w:lvlText w:val=\"%3.\"/><w:lvlJc "
                                                          "w:val=\"right\"/><w:pPr><w:ind w:left=\"2160\" "
                                                          "w:hanging=\"180\""),
        std::string::npos);
    // Levels count from 0. Level 2 is the third one, hence "%3." and an indent of 3 x 720 = 2160
    // twips above.
    EXPECT_NE(DOCXPackageSkeleton::AddNumberLevel(3).find("\"decimal\""), std::string::npos);
}

TEST(DOCXNewPackage, EscapingDropsWhatXMLCannotHold)
{
    // The cases cover the markup characters, characters that XML 1.0 does not allow, and a valid
    // surrogate pair that must become four bytes of UTF-8. Tab and newline become character
    // references, since a parser would turn the bare characters into spaces inside an attribute.
    // The lone surrogate is joined on as a char16_t because a string literal may not name one with
    // an escape.
    const struct {
        std::u16string in;
        std::string out;
    } cases[] = {
        { u"AT&T \"Legal\" <x>", "AT&amp;T &quot;Legal&quot; &lt;x&gt;" },
        { u"a\u0001b\u000Cc\uFFFEd", "abcd" },
        { u"tab\tline\n", "tab&#9;line&#10;" },
        { std::u16string(u"x") + char16_t(0xD800) + u"y", "xy" },
        { u"\U0001F600", "\xF0\x9F\x98\x80" },
    };
    for (const auto& c : cases) {
        std::string out;
        DOCXPackageSkeleton::EscapeXML(out, c.in);
        EXPECT_EQ(out, c.out);
    }
}

TEST(DOCXNewPackage, ALineSeparatorIsWrittenAsABreak)
{
    // A DOC file's line break (character 11) reaches the model as U+2028.
    Ref<Document1> document = Document1::Create();
    // One run holds both words, so the writer has to split its text into two w:t elements around
    // the break.
    AddParagraph(FirstSection(*document), u"one\u2028two");
    document->GetDocumentContent()->ClearCache();
    RefPtr<Data> saved = DOCXReaderWriter::DocumentToFreshDOCXData(document.get(), nullptr);
    ASSERT_TRUE(saved);
    std::string xml = EntryText(*saved, u"word/document.xml");
    ASSERT_TRUE(WellFormed(xml));
    EXPECT_NE(xml.find(">one</w:t><w:br/><w:t xml:space=\"preserve\">two</w:t>"), std::string::npos) << xml;
    // These three bytes are U+2028 in UTF-8: the separator must not also be left in the text.
    EXPECT_EQ(xml.find("\xE2\x80\xA8"), std::string::npos);

    Ref<ErrorOb> error = ErrorOb::Create();
    RefPtr<Document1> reopened = DOCXReaderWriter::DocumentFromDOCXData(saved.get(), error.get(), nullptr);
    ASSERT_TRUE(reopened);
    // The break comes back as the same character inside one paragraph, so there is a single
    // newline, at the end.
    EXPECT_EQ(tool::PlainText(*reopened->GetDocumentContent()), "one\xE2\x80\xA8two\n");
}

TEST(DOCXNewPackage, TwoSectionsAndTheirProperties)
{
    Ref<Document1> document = Document1::Create();
    DocumentContent* content = document->GetDocumentContent();
    Section1& first = FirstSection(*document);
    AddParagraph(first, u"one");
    AddParagraph(first, u"end of one");
    first.SetColumnCount_(2);
    // The sections are given different properties, two columns for the first and landscape for the
    // second, so that properties written in the wrong place can be told apart.
    Section1* second = content->NewSection_(kAppendHere);
    AddParagraph(*second, u"two");
    second->GetOrCreatePaperInfo()->SetPortrait_(false);
    RefPtr<Data> saved = SaveNew(*document);
    ASSERT_TRUE(saved);
    std::string xml = EntryText(*saved, u"word/document.xml");
    ASSERT_TRUE(WellFormed(xml));
    // The first section's properties close its last paragraph; the body's
    // own come last.
    size_t closing = xml.find("<w:sectPr>");
    // A section's properties stand in the w:pPr of its last paragraph, ahead of that paragraph's
    // runs. So the first w:sectPr must come after "one" but before "end of one". If there were
    // none, the position would be npos and the second comparison would fail.
    EXPECT_GT(closing, xml.find(">one</w:t>"));
    EXPECT_LT(closing, xml.find(">end of one</w:t>"));
    EXPECT_LT(xml.find("w:num=\"2\"", closing), xml.find("</w:sectPr>", closing));
    size_t last = xml.rfind("<w:sectPr>");
    EXPECT_GT(last, xml.find(">two</w:t>"));
    // The first landscape mark in the whole part must be the first one after the last w:sectPr, so
    // the first section has none. Two failed searches would also be equal, which the next check
    // rules out.
    EXPECT_EQ(xml.find("w:orient=\"landscape\""), xml.find("w:orient=\"landscape\"", last));
    EXPECT_NE(xml.find("w:orient=\"landscape\"", last), std::string::npos);

    Ref<ErrorOb> error = ErrorOb::Create();
    RefPtr<Document1> reopened = DOCXReaderWriter::DocumentFromDOCXData(saved.get(), error.get(), nullptr);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->GetDocumentContent()->GetObjectCount(), 2u);
    EXPECT_EQ(FirstSection(*reopened).GetColumnCount(), 2u);
}

TEST(DOCXNewPackage, AParagraphMarksOwnFormattingIsReadAndWrittenBack)
{
    // Gives null when the child is missing the expected type, so the callers assert on the result
    // before using it.
    auto paragraphOf = [](Document1& document, uint32_t index) {
        return dynamic_cast<Paragraph1*>(FirstSection(document).GetObjectEx(index));
    };
    // Read: the mark's properties become the paragraph's initial style,
    // which its runs do not take; a mark holding only its revision keeps
    // none.
    const std::string body = "<w:p><w:pPr><w:jc w:val=\"center\"/><w:rPr><w:b/><w:sz w:val=\"20\"/></w:rPr></w:pPr>"
                             "<w:r><w:t>marked</w:t></w:r></w:p>"
                             "<w:p><w:pPr><w:rPr><w:ins w:id=\"1\" w:author=\"A\"/></w:rPr></w:pPr>"
                             "<w:r><w:t>inserted</w:t></w:r></w:p>"
                             "<w:p><w:r><w:t>plain</w:t></w:r></w:p>";
    Ref<ErrorOb> error = ErrorOb::Create();
    Ref<Data> package = bodypackage::BodyPackage(body);
    RefPtr<Document1> read = DOCXReaderWriter::DocumentFromDOCXData(package.get(), error.get(), nullptr);
    ASSERT_TRUE(read);
    Paragraph1* marked = paragraphOf(*read, 0);
    ASSERT_TRUE(marked && marked->GetInitialCharacterStyle());
    // The w:sz value counts half points: 20 is 10 points.
    EXPECT_EQ(marked->GetInitialCharacterStyle()->GetFontSize(), 10);
    EXPECT_TRUE(marked->GetInitialCharacterStyle()->GetBold());
    auto* run = dynamic_cast<TextRun*>(marked->GetObjectEx(0));
    ASSERT_TRUE(run);
    // The run may have no style at all, which is as good as a style that is not bold, so both
    // checks accept null.
    CharacterStyle* looks = run->GetCharacterStyleEx(true);
    EXPECT_FALSE(looks && looks->GetBold());
    EXPECT_FALSE(looks && looks->GetFontSize() == 10);
    ASSERT_TRUE(paragraphOf(*read, 1) && paragraphOf(*read, 2));
    EXPECT_FALSE(paragraphOf(*read, 1)->GetInitialCharacterStyle());
    EXPECT_FALSE(paragraphOf(*read, 2)->GetInitialCharacterStyle());

    // Written from the model: the mark's properties close its paragraph's
    // own, before a section's; a mark without any writes none.
    Ref<Document1> document = Document1::Create();
    Section1& first = FirstSection(*document);
    for (const char16_t* text : { u"marked", u"plain", u"section end" })
        AddParagraph(first, text);
    // Paragraph 0 is an ordinary one, and paragraph 2 ends the section and so has to hold section
    // properties as well. Paragraph 1 is left alone to show that the formatting does not spread to
    // a neighbour.
    for (uint32_t index : { 0u, 2u }) {
        CharacterStyle* mark = paragraphOf(*document, index)->GetOrCreateInitialCharacterStyle();
        mark->SetFontSize(10);
        mark->SetBold_(true);
    }
    AddParagraph(*document->GetDocumentContent()->NewSection_(kAppendHere), u"two");
    RefPtr<Data> saved = SaveNew(*document);
    ASSERT_TRUE(saved);
    const std::string xml = EntryText(*saved, u"word/document.xml");
    ASSERT_TRUE(WellFormed(xml));
    const size_t plain = xml.find(">plain</w:t>");
    const size_t end = xml.find(">section end</w:t>");
    ASSERT_NE(plain, std::string::npos);
    ASSERT_NE(end, std::string::npos);
    // Everything up to the first text, so that a match can come only from before the first
    // paragraph's run and not from paragraph 2, which has the same mark properties.
    const std::string firstMark = xml.substr(0, xml.find(">marked</w:t>"));
    const size_t markProps = firstMark.find("<w:pPr><w:rPr>");
    ASSERT_NE(markProps, std::string::npos);
    EXPECT_NE(firstMark.find("<w:b/>", markProps), std::string::npos);
    EXPECT_NE(firstMark.find("<w:sz w:val=\"20\"/>", markProps), std::string::npos);
    // Cuts from the nearest paragraph start before the text up to the text itself, which takes in
    // the paragraph's properties. The searched tag includes its closing bracket, so it does not
    // stop at w:pPr.
    const std::string plainParagraph = xml.substr(xml.rfind("<w:p>", plain), plain - xml.rfind("<w:p>", plain));
    EXPECT_EQ(plainParagraph.find("<w:pPr><w:rPr>"), std::string::npos) << plainParagraph;
    const std::string endParagraph = xml.substr(xml.rfind("<w:p>", end), end - xml.rfind("<w:p>", end));
    // The schema puts the mark's w:rPr before w:sectPr inside the paragraph's properties, so the
    // two must meet in this order.
    EXPECT_NE(endParagraph.find("</w:rPr><w:sectPr>"), std::string::npos) << endParagraph;

    RefPtr<Document1> reopened = DOCXReaderWriter::DocumentFromDOCXData(saved.get(), error.get(), nullptr);
    ASSERT_TRUE(reopened);
    for (uint32_t index : { 0u, 2u }) {
        Paragraph1* back = paragraphOf(*reopened, index);
        ASSERT_TRUE(back && back->GetInitialCharacterStyle()) << index;
        EXPECT_EQ(back->GetInitialCharacterStyle()->GetFontSize(), 10) << index;
        EXPECT_TRUE(back->GetInitialCharacterStyle()->GetBold()) << index;
        auto* text = dynamic_cast<TextRun*>(back->GetObjectEx(0));
        ASSERT_TRUE(text) << index;
        // Bold on the mark must not have reached the run, either on writing or on reading.
        EXPECT_FALSE(text->GetCharacterStyleEx(true) && text->GetCharacterStyleEx(true)->GetBold()) << index;
    }
    ASSERT_TRUE(paragraphOf(*reopened, 1));
    EXPECT_FALSE(paragraphOf(*reopened, 1)->GetInitialCharacterStyle());
}

TEST(DOCXNewPackage, TablesGetFullRowsAndSectionsEndInAParagraph)
{
    Ref<Document1> document = Document1::Create();
    DocumentContent* content = document->GetDocumentContent();
    Section1& first = FirstSection(*document);
    AddParagraph(first, u"before");
    Table1* table = first.NewTable(kAppendHere);
    // The rows are uneven on purpose: 3 cells, then 1, and 4 in the row added below.
    for (uint32_t cells : { 3u, 1u }) {
        TableRow1* row = table->NewRow(kAppendHere);
        for (uint32_t c = 0; c < cells; ++c)
            AddParagraph(*row->NewCell(kAppendHere), u"cell");
    }
    // A row wider than the table's three grid columns widens the grid.
    TableRow1* wide = table->NewRow(kAppendHere);
    for (uint32_t c = 0; c < 4; ++c)
        AddParagraph(*wide->NewCell(kAppendHere), u"wide");
    // Only three columns get a width, one fewer than the widest row has cells, so the fourth grid
    // column has to come from that row.
    table->ClearColumnInfo();
    for (uint32_t c = 0; c < 3; ++c)
        table->SetColumnWidth_(c, 1000);
    // A second section means the first must write its properties within the body, right after a
    // table, where no paragraph is at hand to hold them.
    AddParagraph(*content->NewSection_(kAppendHere), u"after");
    RefPtr<Data> saved = SaveNew(*document);
    ASSERT_TRUE(saved);
    std::string xml = EntryText(*saved, u"word/document.xml");
    ASSERT_TRUE(WellFormed(xml));
    EXPECT_EQ(Count(xml, "<w:gridCol "), 4u);
    // Every row holds the grid's four cells, each ending in a paragraph.
    EXPECT_EQ(Count(xml, "<w:tc>"), 12u);
    // The model has 3 + 1 + 4 = 8 cells. The 12 written therefore include four fillers, one for
    // the first row and three for the second, each with the empty paragraph a cell needs.
    EXPECT_EQ(Count(xml, "<w:tc><w:p/></w:tc>"), 4u);
    // The section ending in the table closes in a paragraph of its own.
    EXPECT_NE(xml.find("</w:tbl><w:p><w:pPr><w:sectPr>"), std::string::npos);

    // The model is linked to the new elements, so later edits reach them.
    auto* element = DynamicCast<DOCXDocumentObject>(table->GetDOCXDocumentObject());
    ASSERT_TRUE(element && element->GetElement());
    EXPECT_EQ(element->GetElement()->NameView(), u"w:tbl");
    auto* row = DynamicCast<DOCXDocumentObject>(table->GetRow(1)->GetDOCXTableRow());
    // The save has attached an element to the row as well as to the table, though the document had
    // no package before it.
    ASSERT_TRUE(row && row->GetElement());
    EXPECT_EQ(row->GetElement()->NameView(), u"w:tr");
    // Slot 1 is the second section, whose only child is the paragraph "after". Looking there shows
    // that the linking goes past the first section.
    auto* paragraph = static_cast<Paragraph1*>(content->GetChildSlot(1)->GetChildSlot(0));
    auto* p = DynamicCast<DOCXDocumentObject>(paragraph->GetDOCXDocumentObject());
    ASSERT_TRUE(p && p->GetElement());
    EXPECT_EQ(p->GetElement()->NameView(), u"w:p");
}

TEST(DOCXNewPackage, APositionedTableKeepsItsPlaceAndDistances)
{
    struct Case {
        const char* what;
        int32_t horzTo, vertTo, horzFrom, vertFrom; // to: 0 margin, 1 page, 2 text
        // The distances are fractions that give whole twips, such as 0.03125 x 1440 = 45 and 0.25
        // x 1440 = 360. No rounding is lost in the file, so they can be compared closely after
        // reading.
        double x, y, left, bottom; // inches
        bool overlap;
        const char* written; // a piece of the table's properties
    };
    // An offset-from value of 0 means the position is a distance, written as tblpX or tblpY: 1
    // inch gives 1440 and 2 inches give 2880. The other values name an edge and are written as a
    // spec: across, 1 is left and 2 is right; down, 2 is bottom and 3 is center.
    const Case cases[] = {
        { "right of the text, centred on it", 2, 2, 2, 3, 0, 0, 0.03125, 0, true,
            "w:vertAnchor=\"text\" w:horzAnchor=\"text\" w:tblpXSpec=\"right\" w:tblpYSpec=\"center\"" },
        { "from the page's corner, never overlapping", 1, 1, 0, 0, 1, 2, 0, 0.25, false,
            "w:tblpX=\"1440\" w:tblpY=\"2880\"/><w:tblOverlap w:val=\"never\"/>" },
        { "at the margins' foot", 0, 0, 1, 2, 0, 0, 0, 0, true,
            "w:vertAnchor=\"margin\" w:horzAnchor=\"margin\" w:tblpXSpec=\"left\" w:tblpYSpec=\"bottom\"" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<Document1> document = Document1::Create();
        Section1& first = FirstSection(*document);
        Table1* table = first.NewTable(kAppendHere);
        AddParagraph(*table->NewRow(kAppendHere)->NewCell(kAppendHere), u"cell");
        AddParagraph(first, u"after");
        Ref<DocumentTableProperties> properties = DocumentTableProperties::Create(table);
        // The anchors and positions belong to a table that text flows around, so this is set along
        // with them and must come back too.
        properties->SetWrapTextAround(true);
        properties->SetHorzPositionRelativeTo(c.horzTo);
        properties->SetVertPositionRelativeTo(c.vertTo);
        properties->SetHorzPositionOffsetFrom(c.horzFrom);
        properties->SetVertPositionOffsetFrom(c.vertFrom);
        properties->SetHorzPositionOffset(c.x);
        properties->SetVertPositionOffset(c.y);
        properties->SetTextGapLeft(c.left);
        properties->SetTextGapBottom(c.bottom);
        properties->SetAllowOverlap(c.overlap);
        table->SetTableProperties_(properties.get());
        RefPtr<Data> saved = SaveNew(*document);
        ASSERT_TRUE(saved);
        const std::string xml = EntryText(*saved, u"word/document.xml");
        ASSERT_TRUE(WellFormed(xml));
        // On a failure just the start of the table's properties is printed, not the whole part.
        EXPECT_NE(xml.find(c.written), std::string::npos) << xml.substr(xml.find("<w:tblPr>"), 400);
        RefPtr<ErrorOb> error = ErrorOb::Create();
        RefPtr<Document1> reopened = DOCXReaderWriter::DocumentFromDOCXData(saved.get(), error.get(), nullptr);
        ASSERT_TRUE(reopened);
        Table1* again = nullptr;
        Section1& section = FirstSection(*reopened);
        // Stops at the first table, wherever it stands among the section's children.
        for (uint32_t i = 0; i < section.GetObjectCount() && !again; ++i)
            again = dynamic_cast<Table1*>(section.GetObjectEx(i));
        ASSERT_TRUE(again);
        const DocumentTableProperties* read = again->GetTableProperties();
        ASSERT_TRUE(read);
        EXPECT_TRUE(read->GetWrapTextAround());
        EXPECT_EQ(read->GetHorzPositionRelativeTo(), c.horzTo);
        EXPECT_EQ(read->GetVertPositionRelativeTo(), c.vertTo);
        EXPECT_EQ(read->GetHorzPositionOffsetFrom(), c.horzFrom);
        EXPECT_EQ(read->GetVertPositionOffsetFrom(), c.vertFrom);
        EXPECT_DOUBLE_EQ(read->GetHorzPositionOffset(), c.x);
        EXPECT_DOUBLE_EQ(read->GetVertPositionOffset(), c.y);
        EXPECT_DOUBLE_EQ(read->GetTextGapLeft(), c.left);
        EXPECT_DOUBLE_EQ(read->GetTextGapBottom(), c.bottom);
        EXPECT_EQ(read->GetAllowOverlap(), c.overlap);
    }
}

TEST(DOCXNewPackage, MarksAndValuesWithMarkupCharactersReadBack)
{
    Ref<Document1> document = Document1::Create();
    Section1& section = FirstSection(*document);
    AddParagraph(section, u"Fish & <chips> \"now\"\u0001!");
    AddParagraph(section, u"second line");
    // The bookmark and the comment below are placed by glyph offsets over the text just built, so
    // the cache is cleared before they are added and not only before the save.
    document->GetDocumentContent()->ClearCache();
    ASSERT_TRUE(document->AddBookmark(2, 9, *String::Create(u"b&<\"1")));
    // The author is chosen before the comment is added, and the comment read back must carry this
    // name.
    document->SetAuthorIndex(document->GetOrAddAuthor(*String::Create(u"AT&T \"Legal\"")));
    ASSERT_TRUE(document->AddComment(23, 29, String::Create(u"note <1> & \"2\"").get()));
    RefPtr<Data> saved = SaveNew(*document);
    ASSERT_TRUE(saved);
    std::string xml = EntryText(*saved, u"word/document.xml");
    ASSERT_TRUE(WellFormed(xml));
    ASSERT_TRUE(WellFormed(EntryText(*saved, u"word/comments.xml")));

    Ref<ErrorOb> error = ErrorOb::Create();
    RefPtr<Document1> reopened = DOCXReaderWriter::DocumentFromDOCXData(saved.get(), error.get(), nullptr);
    ASSERT_TRUE(reopened);
    // The control character is no XML character: it is dropped.
    EXPECT_EQ(tool::PlainText(*reopened->GetDocumentContent()), "Fish & <chips> \"now\"!\nsecond line\n");
    const auto& bookmarks = reopened->GetDocumentContent()->GetBookmarks();
    ASSERT_EQ(bookmarks.size(), 1u);
    EXPECT_EQ(bookmarks[0]->GetName()->UTF8(), "b&<\"1");
    // The bookmark lies wholly before the dropped character, so its offsets do not move.
    EXPECT_EQ(bookmarks[0]->GetStartGlyphOffset(), 2u);
    EXPECT_EQ(bookmarks[0]->GetEndGlyphOffset(), 9u);
    ASSERT_EQ(reopened->GetComments().size(), 1u);
    const CommentX& comment = *reopened->GetComments()[0];
    EXPECT_EQ(comment.GetText()->UTF8(), "note <1> & \"2\"");
    ASSERT_TRUE(reopened->GetAuthor(comment.GetAuthorIndex()));
    EXPECT_EQ(reopened->GetAuthor(comment.GetAuthorIndex())->UTF8(), "AT&T \"Legal\"");
    // The first paragraph has 22 characters and a paragraph end, so "second" starts at 23 in the
    // model and the comment covers 23 to 29. Without the control character at 20 everything after
    // it moves back by one: the comment now starts at 22 and still covers 6.
    EXPECT_EQ(comment.GetGlyphOffset(), 22u);
    EXPECT_EQ(comment.GetGlyphLength(), 6u);
}

TEST(DOCXNewPackage, UnderlineKindsAreWrittenByTheirNamesAndReadBack)
{
    Ref<Document1> document = Document1::Create();
    Section1& section = FirstSection(*document);
    // Double, dotted, wave, words; 40 has no name and is written as none.
    const int32_t kinds[] = { 2, 4, 8, 17, 40 };
    // Each kind gets a paragraph and a run of its own, so the order of the values read back
    // matches the order of this list.
    for (int32_t kind : kinds) {
        Paragraph1* paragraph = AddParagraph(section, u"under");
        auto* run = static_cast<TextRun*>(paragraph->GetObjectEx(0));
        ASSERT_TRUE(run);
        run->GetOrCreateCharacterStyle()->SetUnderlineStyle_(kind);
    }
    RefPtr<Data> saved = SaveNew(*document);
    ASSERT_TRUE(saved);
    const std::string xml = EntryText(*saved, u"word/document.xml");
    for (const char* name : { "double", "dotted", "wave", "words" })
        EXPECT_NE(xml.find(std::string("<w:u w:val=\"") + name + "\"/>"), std::string::npos) << name;
    Ref<ErrorOb> error = ErrorOb::Create();
    RefPtr<Document1> reopened = DOCXReaderWriter::DocumentFromDOCXData(saved.get(), error.get(), nullptr);
    ASSERT_TRUE(reopened);
    std::vector<int32_t> read;
    // The visitor returns false so that the search never counts as finished and goes through the
    // whole tree. Runs without a style are passed over, which means a style lost on the way makes
    // the list shorter and fails the comparison.
    BaseChildObject1::FindInSubtree(*reopened->GetDocumentContent(), [&](BaseChildObject1& node) {
        if (node.IsKind(NodeKind::TextRun) && static_cast<TextRun&>(node).GetCharacterStyle())
            read.push_back(static_cast<TextRun&>(node).GetCharacterStyle()->GetUnderlineStyle_());
        return false;
    });
    // The unnamed 40 comes back as 0, no underline; its run is still in the list.
    EXPECT_EQ(read, (std::vector<int32_t> { 2, 4, 8, 17, 0 }));
}

TEST(DOCXNewPackage, NewDocumentKeepsItsPackageAcrossSaves)
{
    // Without a paper the document gets the A4 page. With one, inches become twips: 8.5 x 1440 =
    // 12240 and 11 x 1440 = 15840.
    for (bool letter : { false, true }) {
        Ref<PaperInfo> paper = PaperInfo::Create(nullptr);
        paper->SetWidth_(8.5);
        paper->SetHeight_(11);
        Ref<Document1> document = DOCXReaderWriter::NewDocumentForDOCX(letter ? paper.get() : nullptr);
        DOCXDocument* package = DOCXReaderWriter::GetDOCXDocument(document.get());
        ASSERT_TRUE(package);
        RefPtr<Data> first = DOCXReaderWriter::DocumentToDOCXData(document.get(), nullptr, nullptr);
        RefPtr<Data> second = DOCXReaderWriter::DocumentToDOCXData(document.get(), nullptr, nullptr);
        ASSERT_TRUE(first && second);
        // The same package object must serve both saves. Together with the equal parts below this
        // shows that saving changes neither the package's identity nor the document text.
        EXPECT_EQ(DOCXReaderWriter::GetDOCXDocument(document.get()), package);
        EXPECT_EQ(EntryText(*first, u"word/document.xml"), EntryText(*second, u"word/document.xml"));
        std::string xml = EntryText(*first, u"word/document.xml");
        EXPECT_NE(xml.find(letter ? "<w:pgSz w:w=\"12240\" w:h=\"15840\"/>" : "<w:pgSz w:w=\"11906\" w:h=\"16838\"/>"),
            std::string::npos)
            << xml;
        EXPECT_NE(xml.find("w:left=\"1440\" w:header=\"708\" w:footer=\"708\""), std::string::npos) << xml;
        // The model's one empty paragraph, linked to its element.
        EXPECT_EQ(Count(xml, "<w:p>"), 1u);
        // A new document already has a paragraph that is tied to an element of the package.
        auto* paragraph = static_cast<Paragraph1*>(FirstSection(*document).GetChildSlot(0));
        EXPECT_TRUE(DynamicCast<DOCXDocumentObject>(paragraph->GetDOCXDocumentObject()));
    }
}

TEST(DOCXNewPackage, DocumentSavedForTheFirstTimeTakesTheWalkedPackage)
{
    Ref<Document1> document = Document1::Create();
    AddParagraph(FirstSection(*document), u"kept");
    // A model built by hand starts without a package. The first save has to give it one, and the
    // second save must then keep using it instead of building another.
    EXPECT_FALSE(DOCXReaderWriter::GetDOCXDocument(document.get()));
    RefPtr<Data> first = SaveNew(*document);
    ASSERT_TRUE(first);
    DOCXDocument* package = DOCXReaderWriter::GetDOCXDocument(document.get());
    ASSERT_TRUE(package);
    // The whole model was written, so the save clears the dirty flag. The nesting test below shows
    // the opposite case, where part of the structure was cut.
    EXPECT_FALSE(document->IsDirty());
    RefPtr<Data> second = SaveNew(*document);
    ASSERT_TRUE(second);
    EXPECT_EQ(DOCXReaderWriter::GetDOCXDocument(document.get()), package);
    EXPECT_NE(EntryText(*second, u"word/document.xml").find(">kept</w:t>"), std::string::npos);
}

TEST(DOCXNewPackage, ASectionsLineGridIsReadAndWrittenAgain)
{
    // w:docGrid: the grids that place lines are 1 (lines), 2 (lines and
    // characters) and 3 (characters snapped); default or none is 0. The
    // pitch is in twips; one of none, 0 or below is no pitch. The
    // characters' spacing over the default size is in 4096ths of a point
    // (-1, or one past 32 bits, is none).
    const struct {
        const char* grid;
        int32_t type;
        double points;
        double charSpace;
        const char* written; // in the package the model writes
    } cases[] = {
        { "<w:docGrid w:type=\"lines\" w:linePitch=\"269\"/>", 1, 13.45, 0,
            "<w:docGrid w:type=\"lines\" w:linePitch=\"269\"/>" },
        { "<w:docGrid w:type=\"linesAndChars\" w:linePitch=\"312\" w:charSpace=\"-3\"/>", 2, 15.6, -3 / 4096.0,
            "<w:docGrid w:type=\"linesAndChars\" w:linePitch=\"312\" w:charSpace=\"-3\"/>" },
        { "<w:docGrid w:type=\"linesAndChars\" w:linePitch=\"360\" w:charSpace=\"8192\"/>", 2, 18, 2,
            "<w:docGrid w:type=\"linesAndChars\" w:linePitch=\"360\" w:charSpace=\"8192\"/>" },
        { "<w:docGrid w:type=\"linesAndChars\" w:linePitch=\"360\" w:charSpace=\"-1\"/>", 2, 18, 0,
            "<w:docGrid w:type=\"linesAndChars\" w:linePitch=\"360\"/>" },
        { "<w:docGrid w:type=\"linesAndChars\" w:linePitch=\"360\" w:charSpace=\"4294967296\"/>", 2, 18, 0,
            "<w:docGrid w:type=\"linesAndChars\" w:linePitch=\"360\"/>" },
        { "<w:docGrid w:type=\"snapToChars\" w:linePitch=\"360\"/>", 3, 18, 0,
            "<w:docGrid w:type=\"snapToChars\" w:linePitch=\"360\"/>" },
        { "<w:docGrid w:type=\"default\" w:linePitch=\"312\"/>", 0, 15.6, 0, "<w:docGrid w:linePitch=\"312\"/>" },
        { "<w:docGrid w:linePitch=\"240\"/>", 0, 12, 0, "<w:docGrid w:linePitch=\"240\"/>" },
        { "<w:docGrid w:type=\"lines\" w:linePitch=\"-20\"/>", 1, 0, 0,
            "<w:docGrid w:type=\"lines\" w:linePitch=\"360\"/>" },
        { "<w:docGrid w:type=\"lines\" w:linePitch=\"99999999999\"/>", 1, 0, 0,
            "<w:docGrid w:type=\"lines\" w:linePitch=\"360\"/>" },
    };
    // The pitch is divided by 20 to get points, so 269 gives 13.45; the spacing is divided by
    // 4096, so 8192 gives 2. A negative pitch and one too large to hold both read as 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.grid);
        Ref<ErrorOb> error = ErrorOb::Create();
        Ref<Data> source = bodypackage::BodyPackage(
            std::string("<w:p><w:r><w:t>grid</w:t></w:r></w:p><w:sectPr>") + c.grid + "</w:sectPr>");
        RefPtr<Document1> document = DOCXReaderWriter::DocumentFromDOCXData(source.get(), error.get(), nullptr);
        ASSERT_TRUE(document);
        const SectionGridInfo* grid = FirstSection(*document).GetGridInfo();
        ASSERT_TRUE(grid);
        EXPECT_EQ(grid->GetGridType(), c.type);
        // Compared with a tolerance because values such as 13.45 have no exact binary form.
        EXPECT_NEAR(grid->GetLinePitch(), c.points, 1e-9);
        EXPECT_NEAR(grid->GetCharSpace(), c.charSpace, 1e-12);
        // The model's own package keeps it.
        Ref<Document1> fresh = Document1::Create();
        AddParagraph(FirstSection(*fresh), u"grid");
        // The grid belongs to the document it was read from, so the new section is given a copy.
        // The new document has never seen the source package, which means the grid that is written
        // can come only from the model.
        FirstSection(*fresh).SetGridInfo_(grid->Clone());
        RefPtr<Data> saved = SaveNew(*fresh);
        ASSERT_TRUE(saved);
        const std::string xml = EntryText(*saved, u"word/document.xml");
        EXPECT_EQ(Count(xml, c.written), 1u) << xml;
        RefPtr<Document1> again = DOCXReaderWriter::DocumentFromDOCXData(saved.get(), error.get(), nullptr);
        ASSERT_TRUE(again);
        const SectionGridInfo* back = FirstSection(*again).GetGridInfo();
        ASSERT_TRUE(back);
        EXPECT_EQ(back->GetGridType(), c.type);
        // With no pitch in the model the writer puts 360 twips, so the second reading finds 360 /
        // 20 = 18 points where the first found 0.
        EXPECT_NEAR(back->GetLinePitch(), c.points > 0 ? c.points : 18, 1e-9);
        EXPECT_NEAR(back->GetCharSpace(), c.charSpace, 1e-12);
    }
}

TEST(DOCXNewPackage, HeadersAndFootersGetTheirParts)
{
    Ref<Document1> document = Document1::Create();
    Section1& section = FirstSection(*document);
    AddParagraph(section, u"body");
    // Just a default header and a first-page footer are created, so the saved section must refer
    // to these two kinds only.
    AddParagraph(*section.GetOrCreateDefaultHeader(), u"top & <header>");
    AddParagraph(*section.GetOrCreateFirstFooter(), u"first footer");
    // The first footer counts only when the section treats its first page differently, which is
    // written as w:titlePg.
    section.SetDifferentFirstPage_(true);
    RefPtr<Data> saved = SaveNew(*document);
    ASSERT_TRUE(saved);
    std::string xml = EntryText(*saved, u"word/document.xml");
    ASSERT_TRUE(WellFormed(xml));
    // The new parts take the ids after the skeleton's rId1 and rId2. Both references come at the
    // very start of the section's properties, the header's first.
    EXPECT_NE(xml.find("<w:sectPr><w:headerReference w:type=\"default\" r:id=\"rId3\"/><w:footerReference "
                       "w:type=\"first\" r:id=\"rId4\"/>"),
        std::string::npos)
        << xml;
    EXPECT_NE(xml.find("<w:titlePg/>"), std::string::npos);
    std::string header = EntryText(*saved, u"word/header1.xml");
    ASSERT_TRUE(WellFormed(header));
    EXPECT_NE(header.find("top &amp; &lt;header&gt;"), std::string::npos);
    EXPECT_TRUE(WellFormed(EntryText(*saved, u"word/footer1.xml")));
    EXPECT_NE(EntryText(*saved, u"[Content_Types].xml").find("/word/header1.xml"), std::string::npos);

    Ref<ErrorOb> error = ErrorOb::Create();
    RefPtr<Document1> reopened = DOCXReaderWriter::DocumentFromDOCXData(saved.get(), error.get(), nullptr);
    ASSERT_TRUE(reopened);
    HeaderFooter1* top = FirstSection(*reopened).GetDefaultHeader();
    ASSERT_TRUE(top);
    // PlainText is given the header node itself, so the text must be in the header and not in the
    // body.
    EXPECT_EQ(tool::PlainText(*top), "top & <header>\n");
    ASSERT_TRUE(FirstSection(*reopened).GetFirstFooter());
    EXPECT_EQ(tool::PlainText(*FirstSection(*reopened).GetFirstFooter()), "first footer\n");
}

TEST(DOCXNewPackage, SectionsKeepTheirPageNumbering)
{
    struct Case {
        const char* name;
        int32_t format;
        bool restart;
        uint32_t start;
        const char* written; // none: no pgNumType
    };
    // Decimal numbers that simply go on are the default, so no element is expected at all. A
    // restart is what brings in w:start, and a format other than decimal is what brings in w:fmt;
    // the third case needs both.
    const Case cases[] = {
        { "decimal, numbering goes on", Section1::kDecimalPageNumbers, false, 0, nullptr },
        { "lower roman", DocumentHelper::kListTypeLowerRoman, false, 0, "<w:pgNumType w:fmt=\"lowerRoman\"/>" },
        { "upper roman from 3", DocumentHelper::kListTypeUpperRoman, true, 3,
            "<w:pgNumType w:fmt=\"upperRoman\" w:start=\"3\"/>" },
        { "lower letters", DocumentHelper::kListTypeLowerLetter, false, 0, "<w:pgNumType w:fmt=\"lowerLetter\"/>" },
        { "upper letters", DocumentHelper::kListTypeUpperLetter, false, 0, "<w:pgNumType w:fmt=\"upperLetter\"/>" },
        { "a restart at 1", Section1::kDecimalPageNumbers, true, 1, "<w:pgNumType w:start=\"1\"/>" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<Document1> document = Document1::Create();
        Section1& section = FirstSection(*document);
        AddParagraph(section, u"body");
        section.SetPageNumberFormat_(c.format);
        section.SetPageNumberRestart_(c.restart);
        section.SetPageNumber_(c.start);
        RefPtr<Data> saved = SaveNew(*document);
        ASSERT_TRUE(saved);
        const std::string xml = EntryText(*saved, u"word/document.xml");
        ASSERT_TRUE(WellFormed(xml));
        if (c.written) {
            EXPECT_EQ(Count(xml, c.written), 1u) << xml;
        } else {
            // Searched for without its bracket or prefix, so that no form of the element gets
            // past.
            EXPECT_EQ(xml.find("pgNumType"), std::string::npos) << xml;
        }
        Ref<ErrorOb> error = ErrorOb::Create();
        RefPtr<Document1> reopened = DOCXReaderWriter::DocumentFromDOCXData(saved.get(), error.get(), nullptr);
        ASSERT_TRUE(reopened);
        EXPECT_EQ(FirstSection(*reopened).GetPageNumberFormat(), c.format);
        EXPECT_EQ(FirstSection(*reopened).GetPageNumberRestart(), c.restart);
    }
}

TEST(DOCXNewPackage, ParagraphSpacesThatAddUpAreKeptInTheSettings)
{
    // A settings part either way: without one, readers add the spaces up.
    for (bool added : { false, true }) {
        SCOPED_TRACE(added);
        Ref<Document1> document = Document1::Create();
        AddParagraph(FirstSection(*document), u"body");
        document->GetDocumentContent()->SetParagraphSpacesAdded_(added);
        RefPtr<Data> saved = SaveNew(*document);
        ASSERT_TRUE(saved);
        const std::string settings = EntryText(*saved, u"word/settings.xml");
        EXPECT_TRUE(WellFormed(settings)) << settings;
        // Comparing the result of the search with the flag checks both ways: the element must be
        // there when the spaces are added and must be missing when they are not.
        EXPECT_EQ(
            settings.find("<w:compat><w:doNotUseHTMLParagraphAutoSpacing/></w:compat>") != std::string::npos, added)
            << settings;
        // The relationship is checked for both values, since readers find the settings part
        // through it.
        EXPECT_NE(EntryText(*saved, u"word/_rels/document.xml.rels").find("settings.xml"), std::string::npos);
        Ref<ErrorOb> error = ErrorOb::Create();
        RefPtr<Document1> reopened = DOCXReaderWriter::DocumentFromDOCXData(saved.get(), error.get(), nullptr);
        ASSERT_TRUE(reopened);
        EXPECT_EQ(reopened->GetDocumentContent()->GetParagraphSpacesAdded(), added);
    }
}

TEST(DOCXNewPackage, UnstretchedLinesBeforeBreaksAreKeptInTheSettings)
{
    // All four combinations are saved, because both flags are kept in the same part and writing
    // one must not lose or change the other.
    for (bool spacesAdded : { false, true }) {
        for (bool stretched : { false, true }) {
            SCOPED_TRACE(std::string(spacesAdded ? "spaces added, " : "") + (stretched ? "stretched" : "as set"));
            Ref<Document1> document = Document1::Create();
            AddParagraph(FirstSection(*document), u"body");
            document->GetDocumentContent()->SetParagraphSpacesAdded_(spacesAdded);
            document->GetDocumentContent()->SetJustifiesLinesBeforeBreaks_(stretched);
            RefPtr<Data> saved = SaveNew(*document);
            ASSERT_TRUE(saved);
            const std::string settings = EntryText(*saved, u"word/settings.xml");
            EXPECT_TRUE(WellFormed(settings)) << settings;
            // The element turns stretching off, so it is expected exactly when the flag is false.
            // It is searched for on its own, without the w:compat around it, as the element for
            // the paragraph spaces may stand there too.
            EXPECT_EQ(settings.find("<w:doNotExpandShiftReturn/>") != std::string::npos, !stretched) << settings;
            Ref<ErrorOb> error = ErrorOb::Create();
            RefPtr<Document1> reopened = DOCXReaderWriter::DocumentFromDOCXData(saved.get(), error.get(), nullptr);
            ASSERT_TRUE(reopened);
            EXPECT_EQ(reopened->GetDocumentContent()->GetJustifiesLinesBeforeBreaks(), stretched);
            EXPECT_EQ(reopened->GetDocumentContent()->GetParagraphSpacesAdded(), spacesAdded);
        }
    }
}

TEST(DOCXNewPackage, EvenHeadersAreSwitchedOnInTheSettings)
{
    for (bool even : { false, true }) {
        SCOPED_TRACE(even);
        Ref<Document1> document = Document1::Create();
        Section1& section = FirstSection(*document);
        AddParagraph(section, u"body");
        AddParagraph(*section.GetOrCreateDefaultHeader(), u"odd");
        // The switch belongs to the whole content and not to a section, and it is kept even though
        // only a default header exists.
        document->GetDocumentContent()->SetDifferentOddEvenHeaders_(even);
        RefPtr<Data> saved = SaveNew(*document);
        ASSERT_TRUE(saved);
        const std::string settings = EntryText(*saved, u"word/settings.xml");
        EXPECT_EQ(settings.find("<w:evenAndOddHeaders/>") != std::string::npos, even) << settings;
        if (even) {
            EXPECT_TRUE(WellFormed(settings));
            EXPECT_NE(EntryText(*saved, u"[Content_Types].xml").find("/word/settings.xml"), std::string::npos);
        }
        Ref<ErrorOb> error = ErrorOb::Create();
        RefPtr<Document1> reopened = DOCXReaderWriter::DocumentFromDOCXData(saved.get(), error.get(), nullptr);
        ASSERT_TRUE(reopened);
        EXPECT_EQ(reopened->GetDocumentContent()->GetDifferentOddEvenHeaders(), even);
    }
}

TEST(DOCXNewPackage, TablesNestedPastTheLimitAreWrittenFlat)
{
    Ref<Document1> document = Document1::Create();
    BaseChildObject1* container = &FirstSection(*document);
    // Each table goes into the cell of the one before, 200 deep. Text is added at levels 0, 50,
    // 100 and 150 only, which gives the four "deep" counted below.
    for (uint32_t level = 0; level < 200; ++level) {
        Table1* table = static_cast<DocumentObjectContainer1*>(container)->NewTable(kAppendHere);
        TableCell1* cell = table->NewRow(kAppendHere)->NewCell(kAppendHere);
        AddParagraph(*cell, level % 50 ? u"" : u"deep");
        container = cell;
    }
    AddParagraph(*container, u"bottom");
    AddParagraph(FirstSection(*document), u"after");
    DOCXReaderWriter::DOCXWalkReport report;
    document->GetDocumentContent()->ClearCache();
    // The walk is called directly because its report is needed, and the save helper does not hand
    // one out.
    Ref<DOCXDocument> package = DOCXReaderWriter::DOCXDocumentFromDocument(document.get(), &report);
    // The cut is counted once, where it is made, and not again for the 168 tables below the 32
    // that are written.
    EXPECT_EQ(report.nestingCut, 1u);
    EXPECT_FALSE(report.Complete());
    RefPtr<Data> saved = package->SaveToData();
    ASSERT_TRUE(saved);
    std::string xml = EntryText(*saved, u"word/document.xml");
    ASSERT_TRUE(WellFormed(xml));
    EXPECT_EQ(Count(xml, "<w:tbl>"), 32u);
    // The text below the limit is kept, flat.
    EXPECT_EQ(Count(xml, ">deep</w:t>"), 4u);
    EXPECT_EQ(Count(xml, ">bottom</w:t>"), 1u);
    // A model the walk could not write whole stays dirty after the save.
    Ref<Document1> other = Document1::Create();
    BaseChildObject1* inner = &FirstSection(*other);
    // 40 levels are enough to go past the 32 that are written.
    for (uint32_t level = 0; level < 40; ++level)
        inner = static_cast<DocumentObjectContainer1*>(inner)
                    ->NewTable(kAppendHere)
                    ->NewRow(kAppendHere)
                    ->NewCell(kAppendHere);
    AddParagraph(*inner, u"x");
    // Set by hand so that the flag is known to be on before the save; the check after it then
    // shows that the save left it on.
    other->SetDirty();
    ASSERT_TRUE(SaveNew(*other));
    EXPECT_TRUE(other->IsDirty());
}

TEST(DOCXNewPackage, InlinePicturesGoIntoTheMediaFolder)
{
    Ref<Document1> document = Document1::Create();
    Paragraph1* paragraph = AddParagraph(FirstSection(*document), u"see ");
    Ref<InlineItem> item = InlineItem::Create();
    paragraph->AddObject_(item, kAppendHere);
    Ref<KelmoImage> image = KelmoImage::Create(item.get(), nullptr);
    // The image is made for the item and then set as its graphic. The bare item added further down
    // has none, and that is what makes it impossible to write.
    item->SetGraphic_(image.get());
    ImageAttributes1* attributes = image->GetImageAttributes();
    static const uint8_t kPNG[] = { 0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0, 0, 0 };
    attributes->SetData(Data::Create(std::span<const uint8_t>(kPNG)).get());
    attributes->m_type = ImageAttributes1::kImagePNG;
    attributes->m_uiOriginalWidth = 1440;
    attributes->m_uiOriginalHeight = 720;
    // The ratio is in thousandths: 1440 x 500 / 1000 = 720 twips. The height's ratio is left as it
    // was created, and the height comes out at its full 720.
    attributes->m_usXRatio = 500;
    // Something no package part can hold is counted, not written.
    paragraph->AddObject_(InlineItem::Create(), kAppendHere);
    DOCXReaderWriter::DOCXWalkReport report;
    document->GetDocumentContent()->ClearCache();
    Ref<DOCXDocument> package = DOCXReaderWriter::DOCXDocumentFromDocument(document.get(), &report);
    // Counts the item that was left out. The image that went into the package is not part of this
    // number.
    EXPECT_EQ(report.pictures, 1u);
    RefPtr<Data> saved = package->SaveToData();
    ASSERT_TRUE(saved);
    // The stored bytes must reach the part unchanged, byte for byte.
    EXPECT_EQ(EntryText(*saved, u"word/media/image1.png"), std::string(reinterpret_cast<const char*>(kPNG), 12));
    std::string xml = EntryText(*saved, u"word/document.xml");
    ASSERT_TRUE(WellFormed(xml));
    // Half the stored width is displayed: 720 by 720 twips.
    EXPECT_NE(xml.find("<wp:extent cx=\"457200\" cy=\"457200\"/>"), std::string::npos) << xml;
    // The first id free after the skeleton's two, the same as in the header test.
    EXPECT_NE(xml.find("<a:blip r:embed=\"rId3\"/>"), std::string::npos);
    EXPECT_NE(
        EntryText(*saved, u"word/_rels/document.xml.rels").find("Target=\"media/image1.png\""), std::string::npos);
}

TEST(DOCXNewPackage, IndentsAlignmentAndWidthsAsTheSchemaTypesThem)
{
    Ref<Document1> document = Document1::Create();
    Section1& section = FirstSection(*document);
    const struct {
        double firstLine;
        int32_t alignment;
        const char* expected;
    } cases[] = {
        { 0.5, 0, "<w:ind w:firstLine=\"720\"/>" },
        { -0.25, 3, "<w:ind w:hanging=\"360\"/><w:jc w:val=\"both\"/>" },
        { 0, 1, "<w:ind w:firstLine=\"0\"/><w:jc w:val=\"center\"/>" },
    };
    for (const auto& c : cases) {
        ParagraphStyleBase* style = AddParagraph(section, u"x")->GetOrCreateParagraphStyle();
        style->SetFirstLineOffset_(c.firstLine);
        style->SetAlignment_(c.alignment);
    }
    Table1* table = section.NewTable(kAppendHere);
    TableRow1* row = table->NewRow(kAppendHere);
    TableCell1* half = row->NewCell(kAppendHere);
    AddParagraph(*half, u"half");
    // This cell's width is a share of the table: 0.5 is 50 percent, and 50 x 50 = 2500. The other
    // cell below has a fixed width in twips, which goes out as it is.
    half->SetWidth_(true, true, 0, 0.5);
    TableCell1* fixed = row->NewCell(kAppendHere);
    AddParagraph(*fixed, u"fixed");
    fixed->SetWidth_(true, false, 2000, 0);
    RefPtr<Data> saved = SaveNew(*document);
    ASSERT_TRUE(saved);
    std::string xml = EntryText(*saved, u"word/document.xml");
    // The searched text runs from the opening to the closing tag of the properties, so an extra
    // property in the paragraph would fail the check as well.
    for (const auto& c : cases)
        EXPECT_NE(xml.find(std::string("<w:pPr>") + c.expected + "</w:pPr>"), std::string::npos) << c.expected;
    // A percentage width is an integer in fiftieths of a percent.
    EXPECT_NE(xml.find("<w:tcW w:w=\"2500\" w:type=\"pct\"/>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<w:tcW w:w=\"2000\" w:type=\"dxa\"/>"), std::string::npos);
}

// A table's lines are written where the model shows them, cell by cell, and
// nowhere else: a table with no lines must not come back boxed.
TEST(DOCXNewPackage, TablesKeepTheLinesTheModelShowsAndNoOthers)
{
    // Gives one side of a border set its style, thickness and colour. The thickness is a count of
    // units of 0.125 point, so 12 stands for 1.5 points, and the colour has its alpha in the
    // lowest byte.
    auto line = [](BorderInfoBase& borders, uint32_t side, int32_t style, uint32_t eighths, uint32_t rgba) {
        BorderLineInfo* made = borders.GetOrCreateLine(side);
        made->SetStyle_(style);
        made->SetThickness_(eighths, 0.125);
        Ref<KelmoColor> colour = KelmoColor::Create();
        colour->SetColor_(rgba);
        made->SetColor_(colour.get());
    };
    const int32_t single = BorderLineInfo::kSingle;
    // The number for a double line is looked up by its DOCX name, and the test stops if the lookup
    // gives a negative number.
    const int32_t doubled = DOCXHelper::GetDOCXBorderLineStyleFromBorderLineString(String::Create(u"double").get());
    ASSERT_GE(doubled, 0);

    Ref<Document1> document = Document1::Create();
    Section1& section = FirstSection(*document);
    // Makes two rows of three cells and appends them to the section. The paragraph after each
    // table keeps it apart from the next one, so that three separate tables can be read back.
    auto table3x2 = [&]() {
        Table1* table = section.NewTable(kAppendHere);
        for (uint32_t r = 0; r < 2; ++r) {
            TableRow1* row = table->NewRow(kAppendHere);
            for (uint32_t c = 0; c < 3; ++c)
                AddParagraph(*row->NewCell(kAppendHere), u"cell");
        }
        AddParagraph(section, u"between");
        return table;
    };
    // No lines at all; then lines on two cells only; then the table's own
    // outer and inside lines with one cell's side taken off.
    Table1* none = table3x2();
    Table1* some = table3x2();
    {
        // The lines go on two cells far from each other, the first and the last. The sides of the
        // cells between them must then come back without lines of their own making.
        Ref<DocumentTableCellBorderInfo> borders = DocumentTableCellBorderInfo::Create();
        line(*borders, DocumentTableBorderInfo::kTop, doubled, 12, 0xC00000FF);
        line(*borders, DocumentTableBorderInfo::kLeft, single, 4, 0x000000FF);
        Ref<DocumentTableCellProperties> properties = DocumentTableCellProperties::Create();
        properties->SetBorders(borders.get());
        some->GetCell(0, 0)->SetTableCellProperties_(properties.get());
        Ref<DocumentTableCellBorderInfo> right = DocumentTableCellBorderInfo::Create();
        line(*right, DocumentTableBorderInfo::kBottom, single, 8, 0x0070C0FF);
        Ref<DocumentTableCellProperties> more = DocumentTableCellProperties::Create();
        more->SetBorders(right.get());
        some->GetCell(1, 2)->SetTableCellProperties_(more.get());
    }
    Table1* framed = table3x2();
    {
        // These lines belong to the table and not to a cell. The inside line is set for the
        // horizontal direction only, so nothing here asks for lines between the columns.
        Ref<DocumentTableBorderInfo> borders = DocumentTableBorderInfo::Create();
        for (uint32_t side : { DocumentTableBorderInfo::kTop, DocumentTableBorderInfo::kLeft,
                 DocumentTableBorderInfo::kBottom, DocumentTableBorderInfo::kRight })
            line(*borders, side, single, 4, 0x000000FF);
        line(*borders, DocumentTableBorderInfo::kInsideHorizontal, single, 4, 0x000000FF);
        Ref<DocumentTableProperties> properties = DocumentTableProperties::Create();
        properties->SetBorders(borders.get());
        framed->SetTableProperties_(properties.get());
    }

    // One side of one cell as it is shown, in whole numbers that can be compared exactly. A side
    // that shows nothing has zeros in the other fields, so the different ways of having no line
    // compare as equal.
    struct Side {
        bool shows;
        int32_t style;
        long eighths;
        uint32_t rgb;
    };
    // Lists the border the table reports for each cell and side: 2 x 3 x 4 = 24 entries. Since the
    // border is asked for cell by cell, a line set on the table and the same line set on a cell
    // look alike here.
    auto sides = [](const Table1& table) {
        std::vector<Side> out;
        for (uint32_t r = 0; r < 2; ++r)
            for (uint32_t c = 0; c < 3; ++c)
                for (uint32_t side = 0; side < 4; ++side) {
                    BorderLineInfo* shown = table.GetCellBorder(r, c, side);
                    int32_t style = shown ? shown->GetStyle() : BorderLineInfo::kNone;
                    bool shows = shown && style != BorderLineInfo::kNone && style != BorderLineInfo::kNil;
                    KelmoColor* colour = shows ? shown->GetColor() : nullptr;
                    // The thickness is turned into eighths of a point and rounded, and the shift
                    // drops the alpha byte, so 0xC00000FF becomes 0xC00000.
                    out.push_back({ shows, shows ? style : 0, shows ? std::lround(shown->GetThickness() * 8) : 0,
                        colour ? (colour->GetColor_() >> 8) : 0 });
                }
        return out;
    };
    // Taken before the save, so the comparison is with the model as it was built.
    std::vector<std::vector<Side>> before;
    for (Table1* table : { none, some, framed })
        before.push_back(sides(*table));

    RefPtr<Data> saved = SaveNew(*document);
    ASSERT_TRUE(saved);
    std::string xml = EntryText(*saved, u"word/document.xml");
    ASSERT_TRUE(WellFormed(xml));
    // Even the table with lines of its own is written without table-wide borders; its lines have
    // to be found on its cells.
    EXPECT_EQ(Count(xml, "<w:tblBorders>"), 0u);
    EXPECT_NE(xml.find("<w:top w:val=\"double\" w:sz=\"12\" w:space=\"0\" w:color=\"C00000\"/>"), std::string::npos)
        << xml;

    RefPtr<Document1> read = DOCXReaderWriter::DocumentFromDOCXData(saved.get(), nullptr, nullptr);
    ASSERT_TRUE(read);
    Section1& back = FirstSection(*read);
    std::vector<Table1*> tables;
    // The paragraphs between the tables are passed over, and the order of the tables stays that of
    // the saved lists.
    for (uint32_t i = 0; i < back.GetObjectCount(); ++i)
        if (auto* table = dynamic_cast<Table1*>(back.GetObjectEx(i)))
            tables.push_back(table);
    ASSERT_EQ(tables.size(), 3u);
    for (size_t t = 0; t < tables.size(); ++t) {
        std::vector<Side> after = sides(*tables[t]);
        ASSERT_EQ(after.size(), before[t].size());
        for (size_t i = 0; i < after.size(); ++i) {
            // An entry's place tells which side it is: with four sides to a cell, entry 22 is side
            // 2 of cell 5, the last one.
            SCOPED_TRACE(
                "table " + std::to_string(t) + " cell " + std::to_string(i / 4) + " side " + std::to_string(i % 4));
            EXPECT_EQ(after[i].shows, before[t][i].shows);
            EXPECT_EQ(after[i].style, before[t][i].style);
            EXPECT_EQ(after[i].eighths, before[t][i].eighths);
            EXPECT_EQ(after[i].rgb, before[t][i].rgb);
        }
    }
}
