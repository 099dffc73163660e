/*
 * Parses small DrawingML fragments into the text, table and table style element classes, then
 * checks what landed in their fields and what was left over. In the text and table tests, ParseIn
 * wraps a fragment in a root that declares the prefixes, runs one class's parse function on it and
 * hands back the object together with its document. The text body test instead offers children to
 * ParseSubTag one at a time, and the table style tests parse a whole document from its root. Text,
 * Attributes and Children turn the results into plain strings, so that a missing value, an empty
 * value and the order of leftovers show up in a failure message.
 */
#include "Engine/OpenXML/A4_1_CT_TextBody.h"
#include "Engine/OpenXML/OpenXML_20_1.h"
#include "Engine/OpenXML/OpenXML_21_1.h"

#include "Base/XMLTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

// Its own namespace: a unity build joins this file with the other element
// tests.
namespace kelmo::dmltexttest {

using xmltest::MustParse;
using xmltest::UTF8;

// Begins with a space because it is pasted straight after a tag name. Binding "x" to another URI
// lets a test use a known local name, such as "x:t", that must still not match.
constexpr std::u16string_view kDeclarations = u" xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\""
                                              u" xmlns:x=\"urn:other\"";

// The fragment's first element parsed under a root declaring "a" (and "x",
// some other vocabulary); the document stays alive with the object.
template <typename T> struct Parsed {
    // Declared before the object, so it is destroyed after it: members go in reverse order.
    // ParseIn's braced return also relies on this order.
    Ref<XMLDocument> document;
    Ref<T> object;
    // Reaches the parsed fields directly, as in body->m_iRot. Helpers that take a reference to the
    // element need *parsed.object instead.
    T* operator->() const { return object.get(); }
};

// T is deduced from the parse function passed in, so a call names only the function. Only the
// first element of the fragment is parsed; a sibling after it would be ignored.
template <typename T> Parsed<T> ParseIn(std::u16string_view fragment, Ref<T> (*parse)(XMLTag*, Object*))
{
    Ref<XMLDocument> document
        = MustParse(u"<root" + std::u16string(kDeclarations) + u">" + std::u16string(fragment) + u"</root>");
    XMLTag* root = document->GetRootTag();
    // The fragments use "a:" and "x:" without declaring them. The context is made for the child
    // under this root so that the root's bindings are in force when names are matched.
    Ref<OpenXMLParseContext> context = OpenXMLParseContext::CreateForElement(root, root->GetSubTag(0));
    Ref<T> object = parse(root->GetSubTag(0), context.get());
    return { document, object };
}

// Keeps an absent value apart from an empty one: a null string gives "<null>", while an empty
// string gives "".
std::string Text(const String* text)
{
    return text ? text->UTF8() : std::string("<null>");
}

// Joins the names with commas in list order, prefixes included, for example "vert,rot". An empty
// result means that nothing was kept, not that the element had no attributes.
std::string Attributes(const DrawingMLBase& object)
{
    std::string out;
    for (const Ref<XMLAttribute>& attribute : object.GetUnrecognisedAttributes())
        out += (out.empty() ? "" : ",") + UTF8(attribute->NameView());
    return out;
}

// The prefix stays in the name, so "a:t" and "x:t" remain distinct in an expectation.
std::string Children(const DrawingMLBase& object)
{
    std::string out;
    for (const Ref<XMLTag>& child : object.GetUnrecognisedSubTags())
        out += (out.empty() ? "" : ",") + UTF8(child->NameView());
    return out;
}

// ---- Text bodies, paragraphs and runs

TEST(DrawingMLText, BodyPropertiesRotationAndVertical)
{
    const struct {
        std::u16string attributes;
        // The number is read as far as it goes: "12.5" gives 12, "+60000deg" gives 60000, and
        // "deg", with no digits, gives 0.
        int32_t rotation;
        // A missing attribute is false, but one that is present and not "horz" is true in these
        // rows, even when it is empty.
        bool vertical;
        const char* kept;
    } cases[] = {
        { u"rot=\"-5400000\"", -5400000, false, "rot" },
        { u"", 0, false, "" },
        { u"rot=\"12.5\"", 12, false, "rot" },
        { u"rot=\"+60000deg\"", 60000, false, "rot" },
        { u"rot=\"deg\"", 0, false, "rot" },
        // Beyond 32 bits the rotation saturates.
        { u"rot=\"99999999999\"", INT32_MAX, false, "rot" },
        { u"rot=\"-99999999999\"", INT32_MIN, false, "rot" },
        // Text written explicitly horizontal is not vertical.
        { u"vert=\"horz\"", 0, false, "vert" },
        { u"vert=\"vert\"", 0, true, "vert" },
        { u"vert=\"eaVert\" rot=\"5400000\"", 5400000, true, "vert,rot" },
        { u"vert=\"\"", 0, true, "vert" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(UTF8(c.attributes));
        auto body = ParseIn(u"<a:bodyPr " + c.attributes + u"/>", &DML_21_1_2_1_bodyPr::ParseBodyPr);
        EXPECT_EQ(body->m_iRot, c.rotation);
        EXPECT_EQ(body->m_bVert, c.vertical);
        // Both attributes are converted into fields and still stay in the unrecognised list, in
        // the order they were written. The default run properties below behave differently.
        EXPECT_EQ(Attributes(*body.object), c.kept);
    }
}

TEST(DrawingMLText, DefaultRunPropertiesConvertAndDropTheRest)
{
    const struct {
        std::u16string attributes;
        // 4294967296 is 2 to the power 32, which would wrap to 0 in 32 bits. Expecting INT32_MAX
        // tells saturation apart from a cut-off value.
        int32_t size;
        // "0", "off", "no" and "f" are false and a missing attribute is false, while an empty
        // value is true. The table flags further down ignore case, so the two readings must not be
        // swapped.
        bool bold, italic;
    } cases[] = {
        { u"", 0, false, false },
        { u"sz=\"1800\"", 1800, false, false },
        { u"sz=\"4294967296\"", INT32_MAX, false, false },
        { u"b=\"1\" i=\"0\"", 0, true, false },
        { u"b=\"off\" i=\"On\"", 0, false, true },
        { u"b=\"On\" i=\"no\"", 0, true, false },
        // Only the exact lower-case false words count as false.
        { u"b=\"OFF\" i=\"False\"", 0, true, true },
        { u"b=\"\" i=\"f\"", 0, true, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(UTF8(c.attributes));
        auto run = ParseIn(u"<a:defRPr " + c.attributes + u"/>", &DML_21_1_2_3_defRPr::ParseDefRPr);
        EXPECT_EQ(run->m_iSz, c.size);
        EXPECT_EQ(run->m_bB, c.bold);
        EXPECT_EQ(run->m_bI, c.italic);
        // Nothing is kept here, whether the attribute was converted or not, so a caller cannot
        // recover the original text from this list.
        EXPECT_EQ(Attributes(*run.object), "");
    }

    // Mixes what the element takes (a:latin twice, a:solidFill) with what it drops (lang, val,
    // a:ln). The second a:latin must replace the first, so the typeface ends as "Arial" and not
    // "+mn-lt".
    auto run
        = ParseIn(u"<a:defRPr lang=\"en\" val=\"v\"><a:ln w=\"1\"/><a:latin typeface=\"+mn-lt\"/>"
                  u"<a:solidFill><a:srgbClr val=\"FF0000\"/></a:solidFill><a:latin typeface=\"Arial\"/></a:defRPr>",
            &DML_21_1_2_3_defRPr::ParseDefRPr);
    ASSERT_TRUE(run->m_pLatin);
    EXPECT_EQ(Text(run->m_pLatin->m_psTypeface.get()), "Arial");
    ASSERT_TRUE(run->m_pSolidFill && run->m_pSolidFill->m_srgbClr);
    // The fragment does carry val="v", yet this element does not offer it as a string value,
    // unlike a:buSzPct in a later test.
    EXPECT_EQ(run->GetStringValue(), nullptr);
    EXPECT_EQ(Attributes(*run.object), "");
    EXPECT_EQ(Children(*run.object), "");
}

TEST(DrawingMLText, ParagraphsRunsAndText)
{
    auto paragraph = ParseIn(u"<a:p><a:pPr algn=\"ctr\"/><a:r><a:t>one</a:t></a:r><a:br/><a:r><a:rPr/>"
                             u"<a:t>R&amp;D</a:t></a:r><a:pPr><a:defRPr sz=\"900\"/></a:pPr><a:endParaRPr/></a:p>",
        &DML_21_1_2_2_p::ParseP);
    // Asserted rather than expected, because the lines below index the list and would read past
    // its end if a run were missing.
    ASSERT_EQ(paragraph->m_pRs.size(), 2u);
    EXPECT_EQ(Text(paragraph->m_pRs[0]->m_t->GetCText()), "one");
    EXPECT_EQ(Text(paragraph->m_pRs[1]->m_t->GetCText()), "R&D");
    // Run properties have no field in the run, so they are found only among its unrecognised
    // children.
    EXPECT_EQ(Children(*paragraph->m_pRs[1]), "a:rPr");
    // Leftovers keep document order. The first a:pPr is not among them although the later one
    // replaced it: a repeated known child is overwritten, not set aside.
    EXPECT_EQ(Children(*paragraph.object), "a:br,a:endParaRPr");
    // The later paragraph properties win.
    ASSERT_TRUE(paragraph->m_pPr && paragraph->m_pPr->m_pDefRPr);
    // Only the second a:pPr holds an a:defRPr, so 900 can have come from nowhere else.
    EXPECT_EQ(paragraph->m_pPr->m_pDefRPr->m_iSz, 900);

    // An empty a:t still sets m_t, and its text is "" rather than null. A run with no a:t, like
    // the next one, leaves m_t null, so the two cases can be told apart.
    auto empty = ParseIn(u"<a:r><a:t/></a:r>", &DML_21_1_2_3_r::ParseR);
    ASSERT_TRUE(empty->m_t);
    EXPECT_EQ(Text(empty->m_t->GetCText()), "");
    // A text element of another vocabulary is not the run's text.
    auto foreign = ParseIn(u"<a:r><x:t>no</x:t></a:r>", &DML_21_1_2_3_r::ParseR);
    EXPECT_FALSE(foreign->m_t);
    EXPECT_EQ(Children(*foreign.object), "x:t");
    // A theme reference stays text; the reader resolves it.
    auto latin = ParseIn(u"<a:latin typeface=\"+mn-lt\"/>", &DML_21_1_2_3_latin::ParseLatin);
    EXPECT_EQ(Text(latin->m_psTypeface.get()), "+mn-lt");
    // The text element looks at nothing but its text.
    auto text = ParseIn(u"<a:t xml:space=\"preserve\"> a <a:b/></a:t>", &DML_21_1_2_3_t::ParseT);
    EXPECT_EQ(Attributes(*text.object), "");
    EXPECT_EQ(Children(*text.object), "");
}

// ---- List styles and the text body type

TEST(DrawingMLText, ListStylesAndBullets)
{
    auto list = ParseIn(u"<a:lstStyle><a:defPPr/><a:lvl1pPr marL=\"0\"/><a:extLst/></a:lstStyle>",
        &DML_21_1_2_4_lstStyle::ParseLstStyle);
    // The default and level properties have no fields here and stay as raw tags. The extension
    // list has its own field and is therefore absent from the leftovers.
    EXPECT_EQ(Children(*list.object), "a:defPPr,a:lvl1pPr");
    EXPECT_TRUE(list->m_extLst_);
    auto none = ParseIn(u"<a:lstStyle/>", &DML_21_1_2_4_lstStyle::ParseLstStyle);
    EXPECT_EQ(Children(*none.object), "");
    EXPECT_FALSE(none->m_extLst_);

    auto font = ParseIn(u"<a:buFont typeface=\"Wingdings\" pitchFamily=\"2\"/>", &DML_21_1_2_4_buFont::ParseBuFont);
    EXPECT_EQ(Text(font->m_psTypeface.get()), "Wingdings");
    EXPECT_EQ(Text(font->m_psPitchFamily.get()), "2");
    // Attributes that are not written stay null; no default is filled in for them.
    EXPECT_EQ(Text(font->m_psCharset.get()), "<null>");
    EXPECT_EQ(Text(font->m_psPanose.get()), "<null>");
    auto size = ParseIn(u"<a:buSzPct val=\"75000\"/>", &DML_21_1_2_4_buSzPct::ParseBuSzPct);
    // The percentage is handed out as the text that was written, so turning "75000" into a number
    // is up to the reader.
    EXPECT_EQ(Text(size->GetStringValue()), "75000");
}

TEST(DrawingMLText, TextBodyTypeTakesItsThreeNames)
{
    // The outer element belongs to another vocabulary, which does not matter here: only its
    // children are offered to the type. Of the four elements named "p", three are in the DrawingML
    // vocabulary.
    Ref<XMLDocument> document = MustParse(u"<c:rich xmlns:c=\"urn:chart\"" + std::u16string(kDeclarations)
        + u"><a:bodyPr rot=\"1\"/><a:bodyPr rot=\"2\"/><a:lstStyle/><a:p/><a:extLst/><a:p/><x:p/><a:p/></c:rich>");
    Ref<A4_1_CT_TextBody> body = A4_1_CT_TextBody::Create();
    std::string refused;
    XMLTag* rich = document->GetRootTag();
    Ref<OpenXMLParseContext> context = OpenXMLParseContext::Create();
    // The prefixes are declared on this element, so it has to be entered before its children's
    // names can be matched.
    context->Enter(*rich);
    for (uint32_t i = 0; i < rich->GetSubTagCount(); ++i) {
        // A false return means that the type does not take the child. "a:extLst" is refused for
        // its local name and "x:p" for its vocabulary.
        if (!body->ParseSubTag(*rich->GetSubTag(i), context.get()))
            refused += (refused.empty() ? "" : ",") + UTF8(rich->GetSubTag(i)->NameView());
    }
    EXPECT_EQ(refused, "a:extLst,x:p");
    ASSERT_TRUE(body->m_bodyPr);
    // The first a:bodyPr had rot="1", so 2 shows that the later one replaced it, whereas
    // paragraphs are collected.
    EXPECT_EQ(body->m_bodyPr->m_iRot, 2);
    EXPECT_TRUE(body->m_lstStyle);
    EXPECT_EQ(body->m_pPs.size(), 3u);
}

// ---- Tables

TEST(DrawingMLTables, TablePropertyFlags)
{
    const struct {
        std::u16string attribute;
        // "FALSE", "No" and "F" are false here, so case is ignored, unlike the flags of a:defRPr,
        // where "OFF" and "False" count as true. An empty or unlisted value such as "yes" is true;
        // a missing attribute is false.
        bool firstRow;
    } cases[] = {
        { u"firstRow=\"1\"", true },
        { u"firstRow=\"0\"", false },
        { u"firstRow=\"off\"", false },
        { u"firstRow=\"FALSE\"", false },
        { u"firstRow=\"No\"", false },
        { u"firstRow=\"F\"", false },
        { u"firstRow=\"\"", true },
        { u"firstRow=\"yes\"", true },
        { u"", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(UTF8(c.attribute));
        auto properties = ParseIn(u"<a:tblPr " + c.attribute + u"/>", &DML_21_1_3_tblPr::ParseTblPr);
        EXPECT_EQ(properties->GetFirstRow(), c.firstRow);
    }
    // Each getter reads its own attribute.
    auto all = ParseIn(u"<a:tblPr bandCol=\"1\" bandRow=\"0\" firstCol=\"true\" lastCol=\"off\" lastRow=\"1\" "
                       u"rtl=\"1\"/>",
        &DML_21_1_3_tblPr::ParseTblPr);
    EXPECT_TRUE(all->GetBandCol());
    EXPECT_FALSE(all->GetBandRow());
    EXPECT_TRUE(all->GetFirstCol());
    // firstRow is the one flag left out of the fragment, so a getter reading a neighbour such as
    // firstCol="true" would fail here.
    EXPECT_FALSE(all->GetFirstRow());
    EXPECT_FALSE(all->GetLastCol());
    EXPECT_TRUE(all->GetLastRow());
    EXPECT_EQ(Text(all->m_psRtl.get()), "1");
}

TEST(DrawingMLTables, RowsCellsAndCellProperties)
{
    // The awkward cases are an a:extLst between two cells, a cell with two fills, a row with no
    // cells, and a second a:tblPr after the rows.
    auto table = ParseIn(u"<a:tbl><a:tblPr firstRow=\"1\"/><a:tblGrid><a:gridCol w=\"100\"/><a:gridCol w=\"200\"/>"
                         u"</a:tblGrid><a:tr h=\"5\"><a:tc gridSpan=\"2\" hMerge=\"1\"><a:txBody/></a:tc><a:extLst/>"
                         u"<a:tc><a:tcPr marL=\"9\"><a:noFill/><a:solidFill><a:srgbClr val=\"00FF00\"/></a:solidFill>"
                         u"<a:effectLst/></a:tcPr></a:tc></a:tr><a:tr/><a:tblPr bandRow=\"1\"><a:tableStyleId>"
                         u"{5C22544A-7EE6-4342-B048-85BDC9FD1C3A}</a:tableStyleId></a:tblPr></a:tbl>",
        &DML_21_1_3_tbl::ParseTbl);
    ASSERT_EQ(table->m_pTrs.size(), 2u);
    // A second "a:tblPr" replaces the first.
    ASSERT_TRUE(table->m_tblPr);
    // The replaced properties are not merged: firstRow="1" from the first a:tblPr is gone.
    EXPECT_FALSE(table->m_tblPr->GetFirstRow());
    EXPECT_TRUE(table->m_tblPr->GetBandRow());
    ASSERT_TRUE(table->m_tblPr->m_tableStyleId);
    EXPECT_EQ(Text(table->m_tblPr->m_tableStyleId->GetCText()), "{5C22544A-7EE6-4342-B048-85BDC9FD1C3A}");
    ASSERT_TRUE(table->m_tblGrid);
    ASSERT_EQ(table->m_tblGrid->m_pGridCols.size(), 2u);
    EXPECT_EQ(Text(table->m_tblGrid->m_pGridCols[1]->m_psW.get()), "200");

    const DML_21_1_3_tr& row = *table->m_pTrs[0];
    EXPECT_EQ(Text(row.m_psH.get()), "5");
    // The a:extLst between the cells takes no slot, so sub-tags 0 and 2 of the row become cells 0
    // and 1.
    ASSERT_EQ(row.m_pTcs.size(), 2u);
    EXPECT_TRUE(row.m_extLst_);
    // Compares pointers, not content: the cell must refer to the very tag in the document it was
    // parsed from.
    EXPECT_EQ(row.m_pTcs[0]->GetXMLTag(), row.GetXMLTag()->GetSubTag(0));
    EXPECT_EQ(Text(row.m_pTcs[0]->m_psGridSpan.get()), "2");
    EXPECT_EQ(Text(row.m_pTcs[0]->m_psHMerge.get()), "1");
    EXPECT_TRUE(row.m_pTcs[0]->m_txBody);
    EXPECT_FALSE(row.m_pTcs[0]->m_tcPr);
    const DML_21_1_3_tcPr* properties = row.m_pTcs[1]->m_tcPr.get();
    ASSERT_NE(properties, nullptr);
    // Both fills are set at once. The parser does not choose between them, so a reader has to
    // decide which one counts.
    EXPECT_TRUE(properties->m_noFill);
    EXPECT_TRUE(properties->m_solidFill);
    EXPECT_EQ(Text(properties->m_psMarL.get()), "9");
    EXPECT_EQ(Children(*properties), "a:effectLst");
    // An a:tr without cells still yields a row with an empty list, which keeps row positions in
    // step with the document.
    EXPECT_TRUE(table->m_pTrs[1]->m_pTcs.empty());
}

TEST(DrawingMLTables, BorderLines)
{
    auto properties = ParseIn(u"<a:tcPr><a:lnL w=\"12700\" cmpd=\"dbl\"><a:solidFill><a:schemeClr val=\"tx1\"/>"
                              u"</a:solidFill><a:prstDash val=\"dash\"/><a:headEnd/></a:lnL><a:lnB><a:noFill/></a:lnB>"
                              u"<a:lnTlToBr/><a:lnBlToTr/></a:tcPr>",
        &DML_21_1_3_tcPr::ParseTcPr);
    const DML_21_1_3_lnL* left = properties->m_lnL.get();
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(Text(left->m_psW.get()), "12700");
    EXPECT_EQ(Text(left->m_psCmpd.get()), "dbl");
    ASSERT_TRUE(left->m_solidFill && left->m_solidFill->m_schemeClr);
    ASSERT_TRUE(left->m_prstDash);
    EXPECT_EQ(Text(left->m_prstDash->GetStringValue()), "dash");
    EXPECT_FALSE(left->m_noFill);
    EXPECT_EQ(Children(*left), "a:headEnd");
    ASSERT_TRUE(properties->m_lnB);
    EXPECT_TRUE(properties->m_lnB->m_noFill);
    // Edges missing from the fragment stay null, while the empty a:lnTlToBr below still gives an
    // object. Testing the pointer therefore tells whether the line was written, not whether it has
    // any properties.
    EXPECT_FALSE(properties->m_lnT);
    EXPECT_FALSE(properties->m_lnR);
    EXPECT_TRUE(properties->m_lnTlToBr);
    EXPECT_TRUE(properties->m_lnBlToTr);
}

// Checks only the number of cells, but the size makes a step that searches from the first sibling
// stand out: 10000 cells would need about 50 million moves.
TEST(DrawingMLTables, TenThousandCellsInARow)
{
    std::u16string row = u"<a:tr>";
    for (int i = 0; i < 10000; ++i)
        row += u"<a:tc/>";
    row += u"</a:tr>";
    auto parsed = ParseIn(row, &DML_21_1_3_tr::ParseTr);
    EXPECT_EQ(parsed->m_pTcs.size(), 10000u);
}

// ---- Table styles

Ref<XMLDocument> StylesDocument(std::u16string_view root, std::u16string_view content)
{
    // The prefixes are declared on the root itself because the list is parsed from the document,
    // with no wrapper around it. def="{D}" is always written so that a lookup falling back to the
    // default would be noticed.
    return MustParse(u"<" + std::u16string(root) + std::u16string(kDeclarations) + u" def=\"{D}\">"
        + std::u16string(content) + u"</" + std::u16string(root) + u">");
}

TEST(DrawingMLTableStyles, FindTblStyle)
{
    Ref<String> a = String::Create(u"{A}");
    Ref<String> b = String::Create(u"{B}");
    Ref<String> empty = String::Create(u"");
    const struct {
        const char* what;
        std::u16string root;
        std::u16string content;
        // Borrowed from the strings above, which outlive the table. Null is a value of its own
        // here: it matches a style without a styleId, while an empty id matches styleId="".
        const String* id;
        const char* found; // the found style's name, or null
    } cases[] = {
        { "no styles", u"a:tblStyleLst", u"", a.get(), nullptr },
        { "the first of two with one id", u"a:tblStyleLst",
            u"<a:tblStyle styleId=\"{B}\" styleName=\"b\"/><a:tblStyle styleId=\"{A}\" styleName=\"first\"/>"
            u"<a:tblStyle styleId=\"{A}\" styleName=\"second\"/>",
            a.get(), "first" },
        { "an id is matched exactly", u"a:tblStyleLst", u"<a:tblStyle styleId=\"{a}\" styleName=\"lower\"/>", a.get(),
            nullptr },
        { "the default is no fallback", u"a:tblStyleLst", u"<a:tblStyle styleId=\"{D}\" styleName=\"d\"/>", b.get(),
            nullptr },
        { "a null id finds a style without one", u"a:tblStyleLst",
            u"<a:tblStyle styleId=\"{A}\" styleName=\"a\"/><a:tblStyle styleName=\"none\"/>", nullptr, "none" },
        { "an empty id finds an empty one", u"a:tblStyleLst",
            u"<a:tblStyle styleId=\"{A}\" styleName=\"a\"/><a:tblStyle styleId=\"\" styleName=\"empty\"/>", empty.get(),
            "empty" },
        { "a null id and every style named", u"a:tblStyleLst", u"<a:tblStyle styleId=\"{A}\" styleName=\"a\"/>",
            nullptr, nullptr },
        { "the root's name is not tested", u"a:other", u"<a:tblStyle styleId=\"{A}\" styleName=\"a\"/>", a.get(), "a" },
        { "a style in another vocabulary is not seen", u"a:tblStyleLst",
            u"<x:tblStyle styleId=\"{A}\" styleName=\"x\"/><a:tblStyle styleId=\"{A}\" styleName=\"a\"/>", a.get(),
            "a" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The document reference is a temporary that ends with this statement, so the lookups
        // below run without the test holding the document.
        RefPtr<DML_20_1_4_2_tblStyleLst> list
            = DML_20_1_4_2_tblStyleLst::ParseTblStyleLst(StylesDocument(c.root, c.content).get(), nullptr);
        ASSERT_TRUE(list);
        EXPECT_EQ(Text(list->m_psDef.get()), "{D}");
        const DML_20_1_4_2_tblStyle* style = list->FindTblStyle(c.id);
        EXPECT_EQ(style ? Text(style->m_psStyleName.get()) : std::string("<none>"), c.found ? c.found : "<none>");
    }
}

TEST(DrawingMLTableStyles, EmptyOrRootlessPartGivesAnEmptyList)
{
    Ref<String> id = String::Create(u"{A}");
    RefPtr<DML_20_1_4_2_tblStyleLst> rootless
        = DML_20_1_4_2_tblStyleLst::ParseTblStyleLst(XMLDocument::Create().get(), nullptr);
    ASSERT_TRUE(rootless);
    EXPECT_TRUE(rootless->m_pTblStyles.empty());
    EXPECT_EQ(rootless->FindTblStyle(id.get()), nullptr);
    // A null id can match a style that has no id, but with no styles at all it still finds
    // nothing.
    EXPECT_EQ(rootless->FindTblStyle(nullptr), nullptr);
    // A null document gives a null result, whereas a document without a root gives an empty list,
    // so callers have to check the pointer before using it.
    EXPECT_FALSE(DML_20_1_4_2_tblStyleLst::ParseTblStyleLst(static_cast<XMLDocument*>(nullptr), nullptr));
}

TEST(DrawingMLTableStyles, PartStylesCellStylesAndReferences)
{
    // The two a:wholeTbl parts differ on purpose: only the first sets b, and only the second sets
    // i and the cell style, so any merging of them would show.
    RefPtr<DML_20_1_4_2_tblStyleLst> list = DML_20_1_4_2_tblStyleLst::ParseTblStyleLst(
        StylesDocument(u"a:tblStyleLst",
            u"<a:tblStyle styleId=\"{A}\"><a:wholeTbl><a:tcTxStyle b=\"on\"/></a:wholeTbl>"
            u"<a:wholeTbl><a:tcTxStyle i=\"1\"><a:srgbClr val=\"112233\"/><a:schemeClr val=\"dk1\"/>"
            u"<a:fontRef idx=\"minor\"/></a:tcTxStyle><a:tcStyle><a:fill><a:gradFill/><a:solidFill/><a:extLst/>"
            u"</a:fill><a:fillRef idx=\"2\"/><a:tcBdr><a:top><a:lnRef idx=\"1\"><a:schemeClr "
            u"val=\"accent1\"/></a:lnRef>"
            u"</a:top><a:insideH><a:ln w=\"9525\"/></a:insideH></a:tcBdr><a:effect/></a:tcStyle></a:wholeTbl>"
            u"<a:tblBg><a:fill/><a:fillRef idx=\"-1\"/><a:effectRef idx=\"3\"/></a:tblBg><a:nwCell/></a:tblStyle>")
            .get(),
        nullptr);
    ASSERT_TRUE(list && list->m_pTblStyles.size() == 1);
    const DML_20_1_4_2_tblStyle& style = *list->m_pTblStyles[0];
    // The second whole-table part wins.
    ASSERT_TRUE(style.m_wholeTbl && style.m_wholeTbl->m_tcTxStyle);
    const DML_20_1_4_2_tcTxStyle& text = *style.m_wholeTbl->m_tcTxStyle;
    // The b="on" of the replaced part must not leak into the one that won.
    EXPECT_EQ(Text(text.m_psB.get()), "<null>");
    EXPECT_EQ(Text(text.m_psI.get()), "1");
    EXPECT_TRUE(text.m_srgbClr);
    EXPECT_TRUE(text.m_schemeClr);
    ASSERT_TRUE(text.m_fontRef);
    // This reference has no field for idx, so the attribute is kept as unrecognised. a:fillRef
    // does have one, m_psIdx, so the reference types cannot be read alike.
    EXPECT_EQ(Attributes(*text.m_fontRef), "idx");
    EXPECT_EQ(DynamicCast<DML_20_1_ClrBase>(text.m_fontRef.get()), nullptr);
    EXPECT_TRUE(style.m_nwCell);

    const DML_20_1_4_2_tcStyle* cell = style.m_wholeTbl->m_tcStyle.get();
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(Children(*cell), "a:effect");
    ASSERT_TRUE(cell->m_fill);
    // Fills of different types share one list in document order, so a reader has to cast an entry
    // to learn its kind. The a:extLst in the same element is not added to it.
    ASSERT_EQ(cell->m_fill->m_pFillStyles.size(), 2u);
    EXPECT_TRUE(DynamicCast<DML_20_1_8_gradFill>(cell->m_fill->m_pFillStyles[0].get()));
    EXPECT_TRUE(DynamicCast<DML_20_1_8_solidFill>(cell->m_fill->m_pFillStyles[1].get()));
    EXPECT_EQ(Children(*cell->m_fill), "a:extLst");
    ASSERT_TRUE(cell->m_fillRef);
    EXPECT_EQ(Text(cell->m_fillRef->m_psIdx.get()), "2");
    ASSERT_TRUE(cell->m_tcBdr && cell->m_tcBdr->m_top && cell->m_tcBdr->m_top->m_lnRef);
    EXPECT_EQ(Attributes(*cell->m_tcBdr->m_top->m_lnRef), "idx");
    EXPECT_TRUE(cell->m_tcBdr->m_top->m_lnRef->m_schemeClr);
    ASSERT_TRUE(cell->m_tcBdr->m_insideH && cell->m_tcBdr->m_insideH->m_ln);
    EXPECT_EQ(Text(cell->m_tcBdr->m_insideH->m_ln->m_psW.get()), "9525");

    ASSERT_TRUE(style.m_tblBg);
    // The table background takes a:fillRef but not a:fill, although the cell style has a field for
    // a:fill. The same name can be known under one parent and left over under another.
    EXPECT_EQ(Children(*style.m_tblBg), "a:fill");
    ASSERT_TRUE(style.m_tblBg->m_fillRef);
    // The index is stored as written, with no range check, so a reader must be ready for a
    // negative value.
    EXPECT_EQ(Text(style.m_tblBg->m_fillRef->m_psIdx.get()), "-1");
    ASSERT_TRUE(style.m_tblBg->m_effectRef);
    EXPECT_EQ(Attributes(*style.m_tblBg->m_effectRef), "idx");
}

} // namespace kelmo::dmltexttest
