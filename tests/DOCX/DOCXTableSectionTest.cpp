// DOCXTable's properties into the model's records, its grid and cell
// shading edits, and DOCXSectionProperties' values and setters, checked
// against the XML they leave (children in the schema's order).

#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/Base/XML/XMLHelper.h"
#include "Engine/Base/XML/XMLParser.h"
#include "Engine/DOCX/DOCXHelper.h"
#include "Engine/DOCX/DOCXSectionProperties.h"
#include "Engine/DOCX/DOCXStyles.h"
#include "Engine/DOCX/DOCXTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace docxtablesection_test {

using namespace kelmo;

// A whole namespace declaration to paste into a root start tag. A root built without it leaves the
// "w:" names of the fragments undeclared.
constexpr const char* kWNS = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";

// Parses a complete XML text, so the caller supplies the root with its namespace. EXPECT_TRUE is
// used because gtest's ASSERT macros need a function that returns void. releaseNonNull needs a
// tree, so the text must be well-formed.
Ref<DOCXPart> PartOf(const std::string& root)
{
    Ref<XMLParserOptions> options = XMLParserOptions::Create();
    RefPtr<XMLDocument> tree
        = XMLHelper::ParseXMLData(reinterpret_cast<const uint8_t*>(root.data()), root.size(), *options);
    EXPECT_TRUE(tree) << root;
    return DOCXPart::Create(tree.releaseNonNull(), nullptr, false);
}

// Puts the fragment directly under w:body, which is where FirstChildOfBody looks for the element
// under test.
Ref<DOCXPart> Body(const std::string& body)
{
    return PartOf(std::string("<w:document ") + kWNS + "><w:body>" + body + "</w:body></w:document>");
}

// The pointer leads into the part's own tree, so the part must be kept as long as the tag is used.
XMLTag* FirstChildOfBody(DOCXPart& part)
{
    return part.Find(part.GetRootTag(), u"body")->GetSubTag(0);
}

// Serialises one tag rather than the document. The namespace is declared on the root, so the
// expected strings carry the "w:" prefix without a declaration. The bytes are copied into a string
// before the stream goes away.
std::string Written(XMLTag& tag)
{
    Ref<MemoryOutputStream> stream = MemoryOutputStream::Create(256);
    EXPECT_TRUE(tag.WriteToStream(*stream, 0));
    uint32_t length = 0;
    const uint8_t* bytes = stream->GetBytes(&length);
    return std::string(reinterpret_cast<const char*>(bytes), length);
}

TEST(DOCXTable, PropertiesIntoModelRecords)
{
    // The only alignment in this style is on its rows. A row with no w:jc of its own must
    // therefore come out centred, and one with its own must not.
    Ref<DOCXPart> styles = PartOf(std::string("<w:styles ") + kWNS
        + "><w:style w:type=\"table\" w:styleId=\"Centred\"><w:trPr><w:jc w:val=\"center\"/></w:trPr></w:style>"
          "</w:styles>");
    // This is the style table, not a w:tbl. It is filled from the styles part and then handed to
    // the wrapper, which needs it to resolve "Centred".
    Ref<DOCXStyles> table = DOCXStyles::Create(nullptr);
    table->ReadFromPart(styles);
    Ref<DOCXPart> part
        = Body("<w:tbl><w:tblPr><w:tblStyle w:val=\"Centred\"/><w:tblW w:w=\"5000\" w:type=\"pct\"/></w:tblPr>"
               "<w:tblGrid><w:gridCol w:w=\"2000\"/><w:gridCol w:w=\"1000\"/></w:tblGrid>"
               "<w:tr><w:trPr><w:trHeight w:val=\"400\"/></w:trPr><w:tc><w:tcPr><w:tcW w:w=\"2880\" w:type=\"dxa\"/>"
               "</w:tcPr><w:p/></w:tc><w:tc><w:tcPr><w:tcW w:w=\"0\" w:type=\"nil\"/></w:tcPr><w:p/></w:tc></w:tr>"
               "<w:sdt><w:sdtContent><w:tr><w:trPr><w:trHeight w:val=\"400\" w:hRule=\"exact\"/><w:jc w:val=\"right\"/>"
               "</w:trPr><w:tc><w:tcPr><w:tcW w:w=\"50%\" w:type=\"pct\"/></w:tcPr><w:p/></w:tc></w:tr></w:sdtContent>"
               "</w:sdt><w:tr><w:tc/></w:tr></w:tbl>");
    Ref<DOCXTable> wrapper = DOCXTable::Create(part.get(), FirstChildOfBody(*part), table.get());
    // The row inside the content control counts as a row and keeps its document position, so it is
    // index 1 and the bare row after it is index 2.
    ASSERT_EQ(wrapper->GetRows().size(), 3u);

    RefPtr<DocumentPropWidth> width = wrapper->GetPreferredWidth();
    ASSERT_TRUE(width);
    // Type 1 is a percentage. A bare "pct" number is in fiftieths of a percent, so 5000 / 50 gives
    // 100.
    EXPECT_EQ(width->GetWidthType(), 1);
    EXPECT_DOUBLE_EQ(width->GetWidthPercentage(), 100);
    // Type 2 is a width in inches: 2880 twips / 1440 = 2.0. A "nil" width still yields a record,
    // of type 0. "50%" is taken as 50 percent, not as fiftieths. The last two cases expect no
    // record: a cell without w:tcPr, and a row index past the end.
    struct Cell {
        uint32_t row, cell;
        int32_t type;
        double inches, percent;
        bool present;
    } const cells[] = {
        { 0, 0, 2, 2.0, 0, true },
        { 0, 1, 0, 0, 0, true },
        { 1, 0, 1, 0, 50, true },
        { 2, 0, 0, 0, 0, false },
        { 9, 0, 0, 0, 0, false },
    };
    for (const Cell& c : cells) {
        SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.cell));
        RefPtr<DocumentPropWidth> cellWidth = wrapper->GetCellWidth(c.row, c.cell);
        // Must stop the test on a mismatch, because the checks below dereference the record.
        ASSERT_EQ(static_cast<bool>(cellWidth), c.present);
        if (!cellWidth)
            continue;
        EXPECT_EQ(cellWidth->GetWidthType(), c.type);
        EXPECT_DOUBLE_EQ(cellWidth->GetWidthInches(), c.inches);
        EXPECT_DOUBLE_EQ(cellWidth->GetWidthPercentage(), c.percent);
    }
    // The height type is 3 for a w:trHeight without a rule, 2 for "exact", and 1 with height 0
    // when the row has none. Heights are twips over 1440, so 400 is about 0.278 inches. Rows 0 and
    // 2 take their alignment from the style, while row 1's own "right" wins.
    struct Row {
        int32_t heightType;
        double height;
        int32_t alignment;
    } const rows[] = {
        { 3, 400 / 1440.0, DocumentTableRowProperties::kAlignCenter },
        { 2, 400 / 1440.0, DocumentTableRowProperties::kAlignRight },
        { 1, 0, DocumentTableRowProperties::kAlignCenter },
    };
    for (uint32_t r = 0; r < std::size(rows); ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(wrapper->GetRowHeightType(r), rows[r].heightType);
        EXPECT_DOUBLE_EQ(wrapper->GetRowHeight(r), rows[r].height);
        EXPECT_EQ(wrapper->GetRowProperties(r)->GetAlignmentType(), rows[r].alignment);
    }
}

TEST(DOCXTable, GridAndShadingEdits)
{
    Ref<DOCXPart> part = Body("<w:tbl><w:tblPr><w:tblW w:w=\"5000\" w:type=\"pct\"/><w:jc w:val=\"left\"/></w:tblPr>"
                              "<w:tblGrid><w:gridCol w:w=\"2000\"/><w:gridCol w:w=\"1000\"/></w:tblGrid>"
                              "<w:tr><w:tc><w:tcPr><w:tcW w:w=\"2000\" w:type=\"dxa\"/><w:vAlign w:val=\"top\"/>"
                              "</w:tcPr><w:p/></w:tc><w:tc><w:p/></w:tc></w:tr></w:tbl>");
    XMLTag* element = FirstChildOfBody(*part);
    Ref<DOCXTable> table = DOCXTable::Create(part.get(), element);
    // Column indexes start at 0, so index 1 is the second of two columns. Index 2 is refused and
    // adds no column, as the grid read back below shows.
    EXPECT_TRUE(table->SetGridCol(1, 3000));
    EXPECT_FALSE(table->SetGridCol(2, 3000));
    EXPECT_EQ(table->GetGridCols(), (std::vector<int32_t> { 2000, 3000 }));
    // The width is rewritten as the sum of the grid, 2000 + 3000 = 5000 twips. The number happens
    // to equal the old percentage value, so the change of w:type to "dxa" is what shows the edit.
    EXPECT_EQ(Written(*part->Find(element, u"tblPr")),
        "<w:tblPr><w:tblW w:w=\"5000\" w:type=\"dxa\"/><w:jc w:val=\"left\"/></w:tblPr>");

    // Negative and huge columns: the width counts what is there, capped.
    struct Grid {
        const char* columns;
        // The width expected after column 1 is set to 100. In the first grid -5 adds nothing,
        // which leaves 100; in the second the sum stops at the largest int32_t.
        const char* width;
    } const grids[] = {
        { "<w:gridCol w:w=\"-5\"/><w:gridCol w:w=\"1000\"/>", "100" },
        { "<w:gridCol w:w=\"99999999999\"/><w:gridCol w:w=\"1000\"/>", "2147483647" },
    };
    for (const Grid& g : grids) {
        SCOPED_TRACE(g.columns);
        Ref<DOCXPart> other = Body(std::string("<w:tbl><w:tblPr><w:tblW w:w=\"5000\" w:type=\"pct\"/></w:tblPr>")
            + "<w:tblGrid>" + g.columns + "</w:tblGrid></w:tbl>");
        Ref<DOCXTable> hostile = DOCXTable::Create(other.get(), FirstChildOfBody(*other));
        EXPECT_TRUE(hostile->SetGridCol(1, 100));
        XMLTag* tblW = other->Find(other->Find(FirstChildOfBody(*other), u"tblPr"), u"tblW");
        EXPECT_EQ(other->GetAttribute(tblW, u"w")->UTF8(), g.width);
        // This table has a grid but no rows, so asking for row 0 gives an empty list and no width.
        EXPECT_TRUE(hostile->GetCells(0).empty());
        EXPECT_FALSE(hostile->GetCellWidth(0, 0));
    }

    // Shading goes after the width and before the alignment; a cell without
    // properties gets them as its first child.
    const int32_t clear = DOCXHelper::GetShadingPatternTypeFromShadingTypeString(KSTR("clear"));
    // Colours are RGBA: 0xFFFF00FF is written as "FFFF00", without its last byte. The two flags
    // choose "auto" for the pattern colour and for the fill, so here the colour is "auto" and the
    // fill is yellow. The next call swaps the roles.
    EXPECT_TRUE(table->SetCellBackgroundShading(0, 0, 0, 0xFFFF00FF, true, false, clear));
    EXPECT_TRUE(table->SetCellBackgroundShading(0, 1, 0x112233FF, 0, false, true, clear));
    // The table has one row, so row 1 is refused.
    EXPECT_FALSE(table->SetCellBackgroundShading(1, 0, 0, 0, true, true, clear));
    std::vector<XMLTag*> cells = table->GetCells(0);
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(Written(*cells[0]),
        "<w:tc><w:tcPr><w:tcW w:w=\"2000\" w:type=\"dxa\"/><w:shd w:val=\"clear\" w:color=\"auto\" "
        "w:fill=\"FFFF00\"/><w:vAlign w:val=\"top\"/></w:tcPr><w:p/></w:tc>");
    EXPECT_EQ(Written(*cells[1]),
        "<w:tc><w:tcPr><w:shd w:val=\"clear\" w:color=\"112233\" w:fill=\"auto\"/></w:tcPr><w:p/></w:tc>");
    // Clearing takes out the whole w:shd element and leaves w:tcPr with its other children. The
    // second call finds nothing to remove and answers false.
    EXPECT_TRUE(table->ClearCellBackgroundShading(0, 0));
    EXPECT_FALSE(table->ClearCellBackgroundShading(0, 0));
    EXPECT_EQ(Written(*cells[0]),
        "<w:tc><w:tcPr><w:tcW w:w=\"2000\" w:type=\"dxa\"/><w:vAlign w:val=\"top\"/></w:tcPr><w:p/></w:tc>");
}

TEST(DOCXSectionProperties, ValuesAndSettersInSchemaOrder)
{
    // The starting children leave gaps where w:type, w:pgSz and w:cols belong, so each setter has
    // to insert between existing elements instead of appending.
    Ref<DOCXPart> part = Body("<w:sectPr><w:headerReference w:type=\"default\" w:id=\"rId1\"/><w:pgMar w:top=\"1440\"/>"
                              "<w:docGrid w:linePitch=\"360\"/></w:sectPr>");
    XMLTag* sectPr = FirstChildOfBody(*part);
    Ref<DOCXSectionProperties> section = DOCXSectionProperties::Create(part.get(), sectPr);
    // The pitch is stored in twentieths of a point: 360 / 20 = 18. Without w:cols the count is 1,
    // and without w:type the section type is null, not a default name.
    EXPECT_DOUBLE_EQ(section->GetLinePitch(), 18);
    EXPECT_EQ(section->GetColumnCount(), 1u);
    EXPECT_FALSE(section->GetSectionType());

    // The setters run in the reverse of the schema's order, so the order in the result cannot come
    // from the order of the calls.
    section->SetColumns(2, 720);
    // Wider than tall, which is what adds w:orient="landscape". The width reads back as 15840 /
    // 1440 = 11 inches.
    section->SetPageSize(15840, 12240);
    section->SetSectionType(KSTR("continuous"));
    EXPECT_EQ(Written(*sectPr),
        "<w:sectPr><w:headerReference w:type=\"default\" w:id=\"rId1\"/><w:type w:val=\"continuous\"/>"
        "<w:pgSz w:w=\"15840\" w:h=\"12240\" w:orient=\"landscape\"/><w:pgMar w:top=\"1440\"/>"
        "<w:cols w:num=\"2\" w:space=\"720\"/><w:docGrid w:linePitch=\"360\"/></w:sectPr>");
    EXPECT_DOUBLE_EQ(section->GetPageWidth(), 11);
    EXPECT_EQ(section->GetColumnCount(), 2u);
    EXPECT_EQ(section->GetSectionType()->UTF8(), "continuous");

    // Taller than wide, so the orientation attribute must go again instead of staying from the
    // landscape size.
    section->SetPageSize(12240, 15840);
    // One column drops w:num but keeps w:cols for its spacing, even when that is 0.
    section->SetColumns(1, 0);
    // A null type removes the w:type element.
    section->SetSectionType(nullptr);
    EXPECT_EQ(Written(*sectPr),
        "<w:sectPr><w:headerReference w:type=\"default\" w:id=\"rId1\"/><w:pgSz w:w=\"12240\" w:h=\"15840\"/>"
        "<w:pgMar w:top=\"1440\"/><w:cols w:space=\"0\"/><w:docGrid w:linePitch=\"360\"/></w:sectPr>");
}

} // namespace docxtablesection_test
