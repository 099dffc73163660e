// Objects anchored on sheets: reading the anchor elements of a drawing part
// under any prefix, positions and sizes from column widths, row heights and
// hidden states, moving objects and writing their new anchors back.

#include "SpreadsheetTestSupport.h"

#include "Engine/Base/XML/XMLHelper.h"
#include "Engine/OpenXML/SML_Anchors.h"
#include "Engine/Spreadsheet/Drawings/Drawing.h"
#include "Engine/Spreadsheet/Drawings/SpreadsheetGraphicWrapper.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/Spreadsheet/WorksheetColInfo.h"
#include "Engine/Spreadsheet/WorksheetRow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace kelmo {
namespace {

using sheettest::S;
using sheettest::U8;

// Every prefix the tests use, the empty one included, is bound to this one namespace name, so the
// parts differ in spelling only and must read the same.
constexpr const char16_t* kXDR = u"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing";

// Writes the four children in the order col, colOff, row, rowOff, cells as zero-based indexes and
// offsets in EMU (914400 to the inch). The parameters are 64-bit so that tests can write values no
// sheet has, such as row 4294967296 or column -1.
std::u16string Marker(const char16_t* p, const char16_t* name, int64_t col, int64_t colOff, int64_t row, int64_t rowOff)
{
    // to_string yields only ASCII digits and a minus sign, so widening char by char gives correct
    // UTF-16.
    auto n = [](int64_t v) {
        std::string text = std::to_string(v);
        return std::u16string(text.begin(), text.end());
    };
    // The prefix has to be a string object here: two bare literals or pointers cannot be joined
    // with +.
    std::u16string x = p;
    return u"<" + x + name + u"><" + x + u"col>" + n(col) + u"</" + x + u"col><" + x + u"colOff>" + n(colOff) + u"</"
        + x + u"colOff><" + x + u"row>" + n(row) + u"</" + x + u"row><" + x + u"rowOff>" + n(rowOff) + u"</" + x
        + u"rowOff></" + x + name + u">";
}

// A drawing part holding the anchors, under the prefix p ("xdr:", "ns0:" or
// "" for a default namespace).
struct DrawingPart {
    // The sheet and drawing below are raw pointers obtained through this workbook, so the
    // reference is held for as long as the part is in use.
    Ref<Workbook> workbook = Workbook::Create();
    Worksheet* sheet;
    Drawing* drawing;
    // LowLevelDrawing is handed a bare pointer to this document, and tests read tags out of it
    // after moves, so the part keeps its own reference.
    RefPtr<XMLDocument> xml;

    // Takes finished anchor elements as text, wraps them in a wsDr root and runs them through the
    // same steps as a loaded part. The anchors must be written with the same prefix p, or their
    // names would not be bound to the namespace declared here.
    DrawingPart(const char16_t* p, const std::u16string& anchors)
    {
        sheet = workbook->CreateEmptyWorksheet(S(u"S").get());
        std::u16string prefix = p;
        // A named prefix loses its colon for the declaration: "xdr:" gives xmlns:xdr="...". The
        // empty prefix takes the other branch, because cutting a last character from it would
        // leave the malformed "xmlns:=".
        std::u16string declaration = prefix.empty()
            ? std::u16string(u"xmlns=\"") + kXDR + u"\""
            : u"xmlns:" + prefix.substr(0, prefix.size() - 1) + u"=\"" + kXDR + u"\"";
        std::u16string text = u"<" + prefix + u"wsDr " + declaration + u">" + anchors + u"</" + prefix + u"wsDr>";
        xml = XMLHelper::ParseXML(String::Create(text).get(), false, false);
        // The order matters: the sheet supplies the drawing, the parsed XML is attached to it, and
        // only then can wrappers be made from the anchors found there.
        drawing = sheet->GetNewDrawing();
        drawing->SetLowLevelDrawing(LowLevelDrawing::Create(xml.get(), nullptr).get());
        drawing->CreateGraphicWrappers();
    }
    // Counts accepted anchors in document order. Refused anchors and other elements have no
    // wrapper, so an index here can differ from the element's place in the text.
    SpreadsheetGraphicWrapper* Wrapper(uint32_t i) const { return drawing->GetGraphicWrapper(i); }
    // Widths are in points while positions are read in inches: 72 makes a column one inch wide, 36
    // half an inch. It may be called after the wrappers exist, since their geometry follows the
    // sheet's present widths.
    void ColumnWidths(int32_t count, double points)
    {
        for (int32_t c = 0; c < count; ++c)
            sheet->GetOrCreateColInfo(c)->SetWidth(points);
    }
};

// Builds an anchor whose size is implied by its two markers. Arguments run column, column offset,
// row, row offset, first for the from marker and then for the to marker.
std::u16string TwoCell(
    const char16_t* p, int64_t c1, int64_t o1, int64_t r1, int64_t ro1, int64_t c2, int64_t o2, int64_t r2, int64_t ro2)
{
    std::u16string x = p;
    return u"<" + x + u"twoCellAnchor>" + Marker(p, u"from", c1, o1, r1, ro1) + Marker(p, u"to", c2, o2, r2, ro2) + u"<"
        + x + u"clientData/></" + x + u"twoCellAnchor>";
}

// Has a from marker and a stored size. The size is passed as text so that tests can write 30-digit
// or negative values exactly as a file might hold them.
std::u16string OneCell(
    const char16_t* p, int64_t c, int64_t o, int64_t r, int64_t ro, const char16_t* cx, const char16_t* cy)
{
    std::u16string x = p;
    return u"<" + x + u"oneCellAnchor>" + Marker(p, u"from", c, o, r, ro) + u"<" + x + u"ext cx=\"" + cx + u"\" cy=\""
        + cy + u"\"/><" + x + u"clientData/></" + x + u"oneCellAnchor>";
}

// Has no marker at all, only a position and a size in EMU, so column widths and row heights have
// no part in it. All four values are text, which allows entries such as "NaN".
std::u16string Absolute(
    const char16_t* p, const char16_t* x0, const char16_t* y0, const char16_t* cx, const char16_t* cy)
{
    std::u16string x = p;
    return u"<" + x + u"absoluteAnchor><" + x + u"pos x=\"" + x0 + u"\" y=\"" + y0 + u"\"/><" + x + u"ext cx=\"" + cx
        + u"\" cy=\"" + cy + u"\"/><" + x + u"clientData/></" + x + u"absoluteAnchor>";
}

// Compares names without their prefix and returns the first match. A child that is not there
// yields "<missing>", which cannot be confused with an element that is present but empty.
std::string ChildText(XMLTag* marker, const char* local)
{
    for (uint32_t i = 0; i < marker->GetSubTagCount(); ++i) {
        XMLTag* child = marker->GetSubTag(i);
        std::u16string_view name = XMLNamespaceScope::LocalName(child->NameView());
        if (std::string(name.begin(), name.end()) == local)
            return U8(child->GetCTextNow(true).get());
    }
    return "<missing>";
}

TEST(CellAnchor, TwoCellGeometryUnderAnyPrefix)
{
    // The same numbers are expected for each prefix, which shows that anchors are recognised by
    // namespace and local name and not by the usual "xdr:" spelling.
    for (const char16_t* p : { u"xdr:", u"ns0:", u"" }) {
        SCOPED_TRACE(U8(S(p).get()));
        // From (column 1, 0.1 in) to (column 3, 0); rows 0 to 2 and 0.5 in.
        DrawingPart part(p, TwoCell(p, 1, 91440, 0, 0, 3, 0, 2, 457200));
        // Columns are now one inch wide, so the left edge is 1 + 91440/914400 = 1.1 and the right
        // edge is 3 + 0 = 3.0, giving a width of 1.9.
        part.ColumnWidths(10, 72);
        ASSERT_EQ(part.drawing->GetGraphicWrapperCount(), 1u);
        SpreadsheetGraphicWrapper* w = part.Wrapper(0);
        EXPECT_EQ(w->GetAnchorType(), 2);
        EXPECT_EQ(w->GetParent(), part.sheet);
        EXPECT_DOUBLE_EQ(w->GetAbsoluteX(), 1.1);
        EXPECT_DOUBLE_EQ(w->GetWidth(), 1.9);
        EXPECT_DOUBLE_EQ(w->GetAbsoluteY(), 0);
        // Default rows are 15 points.
        EXPECT_DOUBLE_EQ(w->GetHeight(), 30.0 / 72 + 0.5);
        // The to column is the cell the right edge lies in, as a zero-based index. Its own width
        // is not counted, only the offset into it.
        EXPECT_EQ(w->GetToCol_(), 3u);
        EXPECT_EQ(w->GetAbsoluteExtX_(), 0) << "a two-cell anchor has no size record";

        // A hidden column before the anchor does not count.
        part.sheet->GetOrCreateColInfo(0)->SetHidden(true);
        // Nothing is rebuilt between hiding the column and reading: with column 0 at zero width
        // only the 0.1 inch offset remains, and the width stays 1.9 because both edges moved
        // together.
        EXPECT_DOUBLE_EQ(w->GetAbsoluteX(), 0.1);
        EXPECT_DOUBLE_EQ(w->GetWidth(), 1.9);
        part.sheet->GetOrCreateColInfo(2)->SetHidden(true);
        EXPECT_DOUBLE_EQ(w->GetWidth(), 0.9) << "a hidden column inside the object narrows it";
    }
}

TEST(CellAnchor, OneCellAndAbsoluteAnchors)
{
    // The trailing graphicFrame sits directly under the root in the right namespace, so only its
    // name tells it apart from an anchor.
    DrawingPart part(u"xdr:",
        OneCell(u"xdr:", 2, 0, 1, 0, u"914400", u"457200")
            + Absolute(u"xdr:", u"1828800", u"-914400", u"457200", u"91440") + u"<xdr:graphicFrame/>");
    // Columns are half an inch wide, so column 2 starts at 1.0. Row 0 at 36 points puts row 1 at
    // 0.5, and the stored size of 914400 EMU places the right edge at 2.0.
    part.ColumnWidths(5, 36);
    part.sheet->GetOrCreateRow(0)->SetHeight(36);
    ASSERT_EQ(part.drawing->GetGraphicWrapperCount(), 2u) << "an element that is no anchor makes no wrapper";
    SpreadsheetGraphicWrapper* one = part.Wrapper(0);
    EXPECT_EQ(one->GetAnchorType(), 1);
    EXPECT_DOUBLE_EQ(one->GetAbsoluteX(), 1.0);
    EXPECT_DOUBLE_EQ(one->GetAbsoluteY(), 0.5);
    EXPECT_DOUBLE_EQ(one->GetWidth(), 1.0);
    EXPECT_DOUBLE_EQ(one->GetToAbsoluteX_(), 2.0);
    EXPECT_DOUBLE_EQ(one->GetHeight(), 0.5);
    // With no to marker the far edge comes from the left edge plus the stored size, so callers
    // must expect null here for a one-cell anchor.
    EXPECT_EQ(one->GetTo_(), nullptr);

    SpreadsheetGraphicWrapper* absolute = part.Wrapper(1);
    EXPECT_EQ(absolute->GetAnchorType(), 3);
    // 1828800 EMU is 2 inches. The position may be negative, as -914400 is read as -1.0 and not
    // clamped to the sheet's edge.
    EXPECT_DOUBLE_EQ(absolute->GetAbsoluteX(), 2.0);
    EXPECT_DOUBLE_EQ(absolute->GetAbsoluteY(), -1.0);
    EXPECT_DOUBLE_EQ(absolute->GetWidth(), 0.5);
    EXPECT_DOUBLE_EQ(absolute->GetHeight(), 0.1);
    EXPECT_EQ(absolute->GetFromAbsoluteX_(), 0);
    EXPECT_FALSE(absolute->SetAnchorPosition(5, 5)) << "an absolute anchor ignores moves";
    EXPECT_DOUBLE_EQ(absolute->GetAbsoluteX(), 2.0);
}

TEST(CellAnchor, MovingKeepsSizeAndWritesTheNewAnchorInEMU)
{
    // With one-inch columns and half-inch rows the first object spans x 1.1 to 3.2 and y 1.05 to
    // 2.0, so it is 2.1 wide and 0.95 high.
    DrawingPart part(u"xdr:",
        TwoCell(u"xdr:", 1, 91440, 2, 45720, 3, 182880, 4, 0) + OneCell(u"xdr:", 0, 0, 0, 0, u"914400", u"914400"));
    part.ColumnWidths(20, 72);
    // Enough rows get an explicit height to cover each place the objects are moved to, so rows of
    // the default 15 points never enter the sums.
    for (int32_t r = 0; r < 20; ++r)
        part.sheet->GetOrCreateRow(r)->SetHeight(36);
    SpreadsheetGraphicWrapper* w = part.Wrapper(0);
    // Both sizes are taken before the first move, as a two-cell anchor stores none: the move has
    // to shift the to marker as well to preserve them.
    const double width = w->GetWidth();
    const double height = w->GetHeight();
    // Clears whatever building the sheet marked as changed, so that the dirty check after the move
    // can only be satisfied by the move itself.
    part.workbook->SetClean(true);

    // Right by one column width: both anchors one column right, same offsets.
    ASSERT_TRUE(w->SetAnchorPosition(w->GetAbsoluteX() + 1.0, w->GetAbsoluteY()));
    EXPECT_EQ(w->GetFromCol_(), 2u);
    EXPECT_EQ(w->GetToCol_(), 4u);
    // The offsets are computed from sums of widths in floating point, so they are compared with a
    // tolerance; the EMU text below is exact because it is rounded.
    EXPECT_NEAR(w->GetFromOffsetX_(), 0.1, 1e-12);
    EXPECT_NEAR(w->GetToOffsetX_(), 0.2, 1e-12);
    EXPECT_EQ(w->GetFromRow_(), 2u);
    EXPECT_NEAR(w->GetWidth(), width, 1e-12);
    EXPECT_NEAR(w->GetHeight(), height, 1e-12);
    EXPECT_TRUE(part.workbook->IsDirty());
    EXPECT_TRUE(w->GetDirty());
    // Fetched once and read again after later moves, so a move has to update this marker's tag in
    // place instead of replacing it.
    XMLTag* from = w->GetFrom_()->GetXMLTag();
    EXPECT_EQ(ChildText(from, "col"), "2");
    EXPECT_EQ(ChildText(from, "colOff"), "91440");
    EXPECT_EQ(ChildText(from, "row"), "2");
    EXPECT_EQ(ChildText(from, "rowOff"), "45720");
    EXPECT_EQ(ChildText(w->GetTo_()->GetXMLTag(), "col"), "4");

    // To x = 0: column 0, offset 0.
    ASSERT_TRUE(w->SetAnchorPosition(0, 0));
    EXPECT_EQ(w->GetFromCol_(), 0u);
    EXPECT_EQ(w->GetFromOffsetX_(), 0);
    EXPECT_EQ(ChildText(from, "colOff"), "0");
    EXPECT_NEAR(w->GetWidth(), width, 1e-12);

    // Offsets are written rounded half away from zero: 1.5 EMU and 2.5 EMU.
    ASSERT_TRUE(w->SetCellAnchorFromPosition_(1.0 + 1.5 / 914400, 0.5 + 2.5 / 914400));
    // Column 1 starts at 1.0 and row 1 at 0.5, which leaves offsets of 1.5 and 2.5 EMU. The second
    // one tells the rounding rules apart: half to even would write 2, not 3.
    EXPECT_EQ(ChildText(from, "col"), "1");
    EXPECT_EQ(ChildText(from, "colOff"), "2");
    EXPECT_EQ(ChildText(from, "row"), "1");
    EXPECT_EQ(ChildText(from, "rowOff"), "3");

    // A one-cell object keeps its stored size.
    SpreadsheetGraphicWrapper* one = part.Wrapper(1);
    // x 3.25 is column 3 plus 0.25. Rows are half an inch, so y 1.75 is three rows (1.5) plus
    // 0.25.
    ASSERT_TRUE(one->SetAnchorPosition(3.25, 1.75));
    EXPECT_EQ(one->GetFromCol_(), 3u);
    EXPECT_NEAR(one->GetFromOffsetX_(), 0.25, 1e-12);
    EXPECT_EQ(one->GetFromRow_(), 3u);
    EXPECT_NEAR(one->GetFromOffsetY_(), 0.25, 1e-12);
    EXPECT_DOUBLE_EQ(one->GetWidth(), 1.0);
    EXPECT_DOUBLE_EQ(one->GetHeight(), 1.0);
}

TEST(CellAnchor, MissingMarkerValuesAreMadeInOrder)
{
    // Only row is present, so col and colOff have to be inserted before an existing element and
    // rowOff after it.
    DrawingPart part(u"xdr:",
        u"<xdr:oneCellAnchor><xdr:from><xdr:row>1</xdr:row></xdr:from>"
        u"<xdr:ext cx=\"1\" cy=\"1\"/></xdr:oneCellAnchor>");
    SpreadsheetGraphicWrapper* w = part.Wrapper(0);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->GetFromCol_(), 0u) << "a missing column reads 0";
    ASSERT_TRUE(w->SetAnchorPosition(0, 0));
    XMLTag* from = w->GetFrom_()->GetXMLTag();
    // Exactly four children means the existing row was reused and not written a second time. Its
    // value changes from 1 to 0 with the move.
    ASSERT_EQ(from->GetSubTagCount(), 4u);
    // Full names are compared here, prefix included: new elements must take the marker's own
    // prefix, or they would fall outside the namespace when the part is read again.
    const char* names[] = { "xdr:col", "xdr:colOff", "xdr:row", "xdr:rowOff" };
    for (uint32_t i = 0; i < 4; ++i) {
        std::u16string_view name = from->GetSubTag(i)->NameView();
        EXPECT_EQ(std::string(name.begin(), name.end()), names[i]);
    }
    EXPECT_EQ(ChildText(from, "row"), "0");
}

// Anchors from a hostile file, and positions that are no numbers: nothing
// loops without end, nothing overflows, and anchors outside the sheet are
// refused.
TEST(CellAnchor, HostileAnchorsAndPositions)
{
    struct Case {
        const char* what;
        std::u16string anchors;
        // How many wrappers the anchors should yield: 0 when the anchor is refused, 1 when odd
        // values are tolerated. The last valid zero-based indexes are column 16383 and row
        // 1048575; row 4294967296 would become 0 if cut to 32 bits.
        uint32_t wrappers;
    } cases[] = {
        { "column past the sheet", TwoCell(u"xdr:", 16384, 0, 0, 0, 16385, 0, 1, 0), 0 },
        { "row near 2^32", TwoCell(u"xdr:", 0, 0, 4294967295, 0, 1, 0, 4294967295, 0), 0 },
        { "row past 32 bits", OneCell(u"xdr:", 0, 0, 4294967296, 0, u"1", u"1"), 0 },
        { "negative column", TwoCell(u"xdr:", -1, 0, 0, 0, 1, 0, 1, 0), 0 },
        { "last column and row", TwoCell(u"xdr:", 16383, 0, 1048575, 0, 16383, 5, 1048575, 5), 1 },
        { "negative and 30-digit sizes", OneCell(u"xdr:", 0, -914400, 0, 0, u"123456789012345678901234567890", u"-5"),
            1 },
        { "sizes that are no numbers", Absolute(u"xdr:", u"x", u"1e400", u"NaN", u"-"), 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawingPart part(u"xdr:", c.anchors);
        ASSERT_EQ(part.drawing->GetGraphicWrapperCount(), c.wrappers);
        if (c.wrappers == 0)
            continue;
        SpreadsheetGraphicWrapper* w = part.Wrapper(0);
        // Even sizes of 30 digits or text that is no number must give finite geometry, because
        // these values go on into further sums.
        for (double v : { w->GetAbsoluteX(), w->GetAbsoluteY(), w->GetWidth(), w->GetHeight() })
            EXPECT_TRUE(std::isfinite(v));
        const double inf = std::numeric_limits<double>::infinity();
        const double nan = std::numeric_limits<double>::quiet_NaN();
        // Each non-finite value is tried on both axes, since one bad coordinate must refuse the
        // whole move even when the other is valid.
        for (double x : { nan, inf, -inf }) {
            EXPECT_FALSE(w->SetAnchorPosition(x, 0));
            EXPECT_FALSE(w->SetAnchorPosition(0, x));
        }
        // An absolute anchor refuses every move, so the successful moves expected below do not
        // apply to it.
        if (w->GetAnchorType() == 3)
            continue;
        // Far right and down, with every column past the first hidden: the
        // walk stops at the sheet's last column and row.
        for (int32_t col = 1; col < 40; ++col)
            part.sheet->GetOrCreateColInfo(col)->SetHidden(true);
        // Hidden columns have no width, so the walk must advance by index and not by distance
        // covered. The oversized target is accepted and clamped, unlike infinity above.
        ASSERT_TRUE(w->SetAnchorPosition(1e30, 1e30));
        EXPECT_EQ(w->GetFromCol_(), 16383u);
        EXPECT_EQ(w->GetFromRow_(), 1048575u);
        ASSERT_TRUE(w->SetAnchorPosition(-3, -3)) << "left of the sheet counts as its edge";
        EXPECT_EQ(w->GetFromCol_(), 0u);
        EXPECT_EQ(w->GetFromOffsetX_(), 0);
    }
}

TEST(CellAnchor, UniversalMeasureReading)
{
    struct Case {
        const char16_t* text;
        double inches;
    } cases[] = {
        { u"914400", 1.0 },
        { u" -457200 ", -0.5 },
        { u"+91440", 0.1 },
        { u"12.9", 12 / 914400.0 },
        { u"abc", 0 },
        { u"", 0 },
    };
    // Parsing skips surrounding spaces, takes a sign and stops at the first character that is no
    // digit: "12.9" reads as 12 EMU. Text without leading digits gives 0 and not an error.
    for (const Case& c : cases) {
        SCOPED_TRACE(U8(S(c.text).get()));
        EXPECT_DOUBLE_EQ(SML_ST_UniversalMeasure::ToLogicalUnit(S(c.text).get()), c.inches);
    }
    EXPECT_DOUBLE_EQ(SML_ST_UniversalMeasure::ToLogicalUnit(nullptr), 0);
    EXPECT_TRUE(
        std::isfinite(SML_ST_UniversalMeasure::ToLogicalUnit(String::Create(std::u16string(5000, u'9')).get())));
    // Halves go away from zero on the negative side too, so -1.5 becomes -2 and not -1.
    EXPECT_EQ(SML_ST_UniversalMeasure::FromLogicalUnit(-1.5 / 914400), -2);
    // Whole EMU read from files come back unchanged, however large.
    for (int64_t emu : { 5400000LL, 2700000LL, 914399LL, -123456789LL, 9000000000LL }) {
        // The trip through inches divides by 914400 and multiplies back in floating point;
        // rounding on the way out is what restores the exact integer.
        std::string text = std::to_string(emu);
        EXPECT_EQ(SML_ST_UniversalMeasure::FromLogicalUnit(
                      SML_ST_UniversalMeasure::ToLogicalUnit(String::CreateFromLatin1(text).get())),
            emu);
    }
    EXPECT_EQ(SML_ST_UniversalMeasure::FromLogicalUnit(std::numeric_limits<double>::quiet_NaN()), 0);
    // Values beyond the 64-bit range are pinned to its end, because converting such a double to an
    // integer directly is undefined in C++.
    EXPECT_EQ(SML_ST_UniversalMeasure::FromLogicalUnit(1e300), INT64_MAX);
}

} // namespace
} // namespace kelmo

namespace kelmo {
namespace {

// The drawing parts of real workbooks: every anchor lxml finds by namespace
// is read with the same kind, cells and EMU values (from inches), and a
// wrapper is made for it.
TEST(CellAnchor, CorpusDrawingsAgreeWithLxml)
{
    const std::filesystem::path shared = KELMO_SHARED_DIR;
    const std::filesystem::path corpus = shared / "corpus";
    const char* files[] = { "generated/gen-xlsx-openpyxl.xlsx", "poi/spreadsheet/picture.xlsx",
        "poi/spreadsheet/WithThreeCharts.xlsx", "poi/spreadsheet/53568.xlsx", "poi/spreadsheet/47668.xlsx" };
    // An empty setting is tested separately, because the corpus path would then be the relative
    // "corpus" and depend on the working directory.
    if (std::string(KELMO_SHARED_DIR).empty() || !std::filesystem::exists(corpus / files[0]))
        GTEST_SKIP() << "corpus not found under KELMO_SHARED_DIR";
    if (!std::filesystem::exists("/usr/bin/python3"))
        GTEST_SKIP() << "/usr/bin/python3 is not installed";
    // Seed and stack address make the folder name differ between runs. Taking the address of out
    // inside its own initializer is allowed, since its value is not read.
    const std::filesystem::path out = std::filesystem::temp_directory_path()
        / ("kelmo-anchors-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-"
            + std::to_string(reinterpret_cast<uintptr_t>(&out) & 0xFFFFFF));
    std::filesystem::create_directories(out);
    std::string command = std::string("/usr/bin/python3 ") + KELMO_TEST_SOURCE_DIR
        + "/Spreadsheet/data/sheet_anchors_lxml.py " + out.string();
    for (const char* file : files)
        command += " " + (corpus / file).string();
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    // Keyed by part number; each inner list holds one anchor's fields in the order printed, which
    // must be document order for the index comparison below.
    std::map<int, std::vector<std::vector<std::string>>> expected;
    char line[1024];
    while (std::fgets(line, sizeof line, pipe)) {
        std::istringstream words(line);
        int part = 0;
        words >> part;
        std::vector<std::string> fields;
        for (std::string word; words >> word;)
            fields.push_back(word);
        expected[part].push_back(fields);
    }
    // The pipe is read to its end first, so the script can finish writing; its exit status then
    // tells whether the expected values are complete.
    ASSERT_EQ(pclose(pipe), 0) << command;
    // A floor on the parts, like the one on anchors at the end, keeps the test from passing when
    // the script finds next to nothing.
    ASSERT_GE(expected.size(), 3u);
    size_t anchors = 0;
    for (const auto& [part, lines] : expected) {
        SCOPED_TRACE("part " + std::to_string(part));
        std::ifstream in(out / (std::to_string(part) + ".xml"), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        RefPtr<String> text = String::CreateFromUTF8(bytes);
        ASSERT_TRUE(text);
        RefPtr<XMLDocument> xml = XMLHelper::ParseXML(text.get(), false, false);
        ASSERT_TRUE(xml && xml->GetRootTag());
        Ref<SML_wsDr> drawingPart = SML_wsDr::ParseSML_wsDr(xml->GetRootTag(), nullptr, true);
        const std::vector<Ref<SML_anchor_Base>>& parsed = drawingPart->m_pAnchors;
        // Has to be fatal, because the loop below indexes the expected lines by the parsed
        // anchor's position.
        ASSERT_EQ(parsed.size(), lines.size());
        for (size_t i = 0; i < parsed.size(); ++i) {
            SCOPED_TRACE("anchor " + std::to_string(i));
            const SML_anchor_Base* a = parsed[i].get();
            const auto* one = DynamicCast<SML_oneCellAnchor>(a);
            const auto* two = DynamicCast<SML_twoCellAnchor>(a);
            const auto* abs = DynamicCast<SML_absoluteAnchor>(a);
            // The fields are appended in a fixed order the script must match: kind, four from
            // values, four to values, position x and y, size cx and cy, 13 in all.
            std::vector<std::string> ours = { one ? "one" : (two ? "two" : "abs") };
            // A null text comes out as "0", so parts an anchor kind lacks still fill their places.
            // Cell indexes pass through here too: 3 becomes 3/914400 inches and rounds back to 3.
            auto emu = [](const String* t) {
                return std::to_string(
                    SML_ST_UniversalMeasure::FromLogicalUnit(SML_ST_UniversalMeasure::ToLogicalUnit(t)));
            };
            auto cell = [&](const SML_MarkerBase* m) {
                for (const OpenXMLBase* v : { m ? static_cast<const OpenXMLBase*>(m->m_pSML_col.get()) : nullptr,
                         m ? static_cast<const OpenXMLBase*>(m->m_pSML_colOff.get()) : nullptr,
                         m ? static_cast<const OpenXMLBase*>(m->m_pSML_row.get()) : nullptr,
                         m ? static_cast<const OpenXMLBase*>(m->m_pSML_rowOff.get()) : nullptr })
                    ours.push_back(emu(v ? v->GetCText() : nullptr));
            };
            auto pair = [&](const String* first, const String* second) {
                ours.push_back(emu(first));
                ours.push_back(emu(second));
            };
            cell(one ? one->m_pSML_from_.get() : (two ? two->m_pSML_from_.get() : nullptr));
            cell(two ? two->m_pSML_to.get() : nullptr);
            const SML_pos* pos = abs ? abs->m_pSML_pos.get() : nullptr;
            pair(pos ? pos->m_psX.get() : nullptr, pos ? pos->m_psY.get() : nullptr);
            const SML_ext* ext = one ? one->m_pSML_ext.get() : (abs ? abs->m_pSML_ext.get() : nullptr);
            pair(ext ? ext->m_psCx.get() : nullptr, ext ? ext->m_psCy.get() : nullptr);
            EXPECT_EQ(ours, lines[i]);
            ++anchors;
        }
        // The parser was called directly above; this second pass takes the same document through a
        // sheet's drawing, to show that no real anchor is refused as out of range.
        Ref<Workbook> workbook = Workbook::Create();
        Worksheet* sheet = workbook->CreateEmptyWorksheet(S(u"S").get());
        Drawing* drawing = sheet->GetNewDrawing();
        drawing->SetLowLevelDrawing(LowLevelDrawing::Create(xml.get(), nullptr).get());
        EXPECT_EQ(drawing->CreateGraphicWrappers(), lines.size());
    }
    EXPECT_GE(anchors, 5u);
    std::filesystem::remove_all(out);
}

} // namespace
} // namespace kelmo
