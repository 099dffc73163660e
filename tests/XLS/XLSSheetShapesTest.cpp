// An XLS sheet's shapes as the reader places them on the worksheet: the
// OfficeArt shapes of its drawing other than pictures and charts, and the
// lines and boxes of the older OBJ records that hold their own anchors;
// objects whose anchors lie past the sheet left out, without a crash.

#include "Engine/OfficeDocument/Charts/KelmoChartBase.h"
#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/OfficeDocument/Shapes/KelmoImage.h"
#include "Engine/OfficeDocument/Shapes/KelmoLine.h"
#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"
#include "Engine/OfficeDocument/Styles/KelmoLineStyle.h"
#include "Engine/Spreadsheet/Drawings/Drawing.h"
#include "Engine/Spreadsheet/Drawings/SpreadsheetGraphicWrapper.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/XLSReaderWriter/XLSReaderWriter.h"
#include "Platform/Foundation/Data.h"

#include "XLSTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace kelmo {
namespace sheet_shapes_test {

using xlstest::CorpusDir;
using xlstest::FileBytes;

RefPtr<Workbook> ReadBook(const std::vector<uint8_t>& bytes)
{
    return XLSReaderWriter::WorkbookFromXLSData(Data::Create(bytes).get(), nullptr, nullptr);
}

// The placed objects of every sheet that are neither pictures nor charts.
std::vector<SpreadsheetGraphicWrapper*> PlacedShapes(Workbook& workbook)
{
    std::vector<SpreadsheetGraphicWrapper*> out;
    for (uint32_t s = 0; s < workbook.GetWorksheetCount(); ++s) {
        Worksheet* sheet = workbook.FindWorksheetByIndex(s);
        for (uint32_t d = 0; sheet && d < sheet->GetDrawingCount(); ++d) {
            for (uint32_t w = 0; w < sheet->GetDrawing(d)->GetGraphicWrapperCount(); ++w) {
                SpreadsheetGraphicWrapper* wrapper = sheet->GetDrawing(d)->GetGraphicWrapper(w);
                KelmoObjectBase* graphic = wrapper->GetGraphic();
                if (graphic && !dynamic_cast<KelmoImage*>(graphic) && !dynamic_cast<KelmoChartBase*>(graphic))
                    out.push_back(wrapper);
            }
        }
    }
    return out;
}

std::string CorpusFile(const char* name)
{
    return CorpusDir() + "/poi/spreadsheet/" + name;
}

TEST(XLSSheetShapes, OfficeArtShapesPlacedByTheirAnchors)
{
    // Workbooks whose sheets hold OfficeArt rectangles, text boxes, lines
    // and free forms: each one shown is placed on its cells.
    for (const char* name : { "drawings.xls", "37684-2.xls", "39512.xls", "47701.xls", "DrawingContinue.xls" }) {
        const std::string path = CorpusFile(name);
        if (!std::filesystem::exists(path))
            GTEST_SKIP() << "corpus file not found: " << path;
        RefPtr<Workbook> workbook = ReadBook(FileBytes(path));
        ASSERT_TRUE(workbook) << name;
        const std::vector<SpreadsheetGraphicWrapper*> shapes = PlacedShapes(*workbook);
        EXPECT_FALSE(shapes.empty()) << name;
        for (SpreadsheetGraphicWrapper* wrapper : shapes) {
            EXPECT_EQ(wrapper->GetAnchorType(), SpreadsheetGraphicWrapper::kAnchorTwoCell) << name;
            EXPECT_LE(wrapper->GetFromCol_(), wrapper->GetToCol_()) << name;
            EXPECT_LE(wrapper->GetFromRow_(), wrapper->GetToRow_()) << name;
            EXPECT_TRUE(wrapper->GetWidth() > 0 && wrapper->GetHeight() > 0) << name;
            // The records are written back as read: the place is not moved.
            EXPECT_FALSE(wrapper->SetAnchorPosition(2, 2)) << name;
        }
    }
    // drawings.xls: its filled shapes take their colours from the file
    // (a green box among them), not the traverser's white.
    const std::string path = CorpusFile("drawings.xls");
    RefPtr<Workbook> workbook = ReadBook(FileBytes(path));
    ASSERT_TRUE(workbook);
    bool green = false;
    for (SpreadsheetGraphicWrapper* wrapper : PlacedShapes(*workbook)) {
        auto* graphic = dynamic_cast<KelmoGraphicObjectBase*>(wrapper->GetGraphic());
        const KelmoFillStyle* fill = graphic ? graphic->GetFillStyle() : nullptr;
        if (!fill || fill->GetFillType() != KelmoFillStyle::kFillSolid)
            continue;
        const uint32_t color = fill->GetColor_();
        const uint32_t red = color >> 24, greenPart = color >> 16 & 0xFF, blue = color >> 8 & 0xFF;
        green = green || (greenPart > 0x80 && red < 0x80 && blue < 0x80);
    }
    EXPECT_TRUE(green);
}

// 35564.xls: its check boxes' host shapes are placed (they print on their
// pages) but draw neither the host's grey box nor its line.
TEST(XLSSheetShapes, CheckBoxHostsPlacedUndrawn)
{
    const std::string path = CorpusFile("35564.xls");
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << "corpus file not found: " << path;
    RefPtr<Workbook> workbook = ReadBook(FileBytes(path));
    ASSERT_TRUE(workbook);
    const std::vector<SpreadsheetGraphicWrapper*> shapes = PlacedShapes(*workbook);
    ASSERT_FALSE(shapes.empty());
    for (SpreadsheetGraphicWrapper* wrapper : shapes) {
        auto* graphic = dynamic_cast<KelmoGraphicObjectBase*>(wrapper->GetGraphic());
        ASSERT_TRUE(graphic);
        const KelmoFillStyle* fill = graphic->GetFillStyle();
        EXPECT_FALSE(fill && fill->GetFillType() != KelmoFillStyle::kFillNone)
            << wrapper->GetFromCol_() << "," << wrapper->GetFromRow_();
        EXPECT_FALSE(graphic->GetLineStyle()->GetHasLine()) << wrapper->GetFromCol_() << "," << wrapper->GetFromRow_();
    }
}

// 43493.xls draws its table's rules as 882 lines in the older OBJ records.
TEST(XLSSheetShapes, OlderObjectRecordsDrawnAsLines)
{
    const std::string path = CorpusFile("43493.xls");
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << "corpus file not found: " << path;
    RefPtr<Workbook> workbook = ReadBook(FileBytes(path));
    ASSERT_TRUE(workbook);
    struct Case {
        uint32_t col1, row1, col2, row2;
        bool lined;
    };
    // The first object has no line (style 5); the next runs across row 10
    // from column C to the end of column H; another down column H.
    const Case cases[] = { { 2, 8, 24, 8, false }, { 2, 10, 7, 10, true }, { 2, 10, 2, 10, true } };
    const std::vector<SpreadsheetGraphicWrapper*> shapes = PlacedShapes(*workbook);
    for (const Case& c : cases) {
        bool found = false;
        for (SpreadsheetGraphicWrapper* wrapper : shapes) {
            if (wrapper->GetFromCol_() != c.col1 || wrapper->GetFromRow_() != c.row1 || wrapper->GetToCol_() != c.col2
                || wrapper->GetToRow_() != c.row2)
                continue;
            auto* line = dynamic_cast<KelmoLine*>(wrapper->GetGraphic());
            ASSERT_TRUE(line) << c.col1 << "," << c.row1;
            found = found || line->GetLineStyle()->GetHasLine() == c.lined;
        }
        EXPECT_TRUE(found) << c.col1 << "," << c.row1 << " to " << c.col2 << "," << c.row2;
    }
    for (SpreadsheetGraphicWrapper* wrapper : shapes) {
        // A rule lies flat: one of its sides may be nothing, never both.
        EXPECT_TRUE(wrapper->GetWidth() > 0 || wrapper->GetHeight() > 0);
        EXPECT_TRUE(std::isfinite(wrapper->GetWidth()) && std::isfinite(wrapper->GetHeight()));
    }
}

// Every OBJ record's body (type 0x005D) in the stream, after its header.
std::vector<size_t> OldObjectBodies(const std::vector<uint8_t>& bytes, uint16_t length)
{
    std::vector<size_t> out;
    for (size_t i = 0; i + 4 + length <= bytes.size(); ++i)
        if (bytes[i] == 0x5D && bytes[i + 1] == 0 && bytes[i + 2] == (length & 0xFF) && bytes[i + 3] == length >> 8)
            out.push_back(i + 4);
    return out;
}

TEST(XLSSheetShapes, LyingAnchorsLeftOut)
{
    // An older object anchored past the sheet's last column, or with its
    // end before its start, is left out; the rest stay.
    const std::string older = CorpusFile("43493.xls");
    const std::string drawn = CorpusFile("drawings.xls");
    if (!std::filesystem::exists(older) || !std::filesystem::exists(drawn))
        GTEST_SKIP() << "corpus files not found";
    const std::vector<uint8_t> good = FileBytes(older);
    const std::vector<size_t> objects = OldObjectBodies(good, 42);
    ASSERT_GT(objects.size(), 2u);
    struct Case {
        const char* name;
        void (*lie)(uint8_t* body);
    };
    const Case cases[] = {
        { "right column past the sheet", [](uint8_t* b) { b[18] = b[19] = 0xFF; } },
        { "bottom row before the top", [](uint8_t* b) { b[14] = 40, b[22] = 2, b[23] = 0; } },
        { "every anchor byte 0xFF", [](uint8_t* b) { std::fill(b + 10, b + 26, uint8_t(0xFF)); } },
    };
    const size_t before = PlacedShapes(*ReadBook(good)).size();
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        c.lie(bytes.data() + objects[1]);
        RefPtr<Workbook> workbook = ReadBook(bytes);
        ASSERT_TRUE(workbook) << c.name;
        EXPECT_EQ(PlacedShapes(*workbook).size() + 1, before) << c.name;
    }
    // Every OfficeArt client anchor of drawings.xls sent past the sheet's
    // columns: no shape is placed, and the workbook still reads.
    std::vector<uint8_t> bytes = FileBytes(drawn);
    static const uint8_t kHeader[] = { 0x00, 0x00, 0x10, 0xF0, 0x12, 0x00, 0x00, 0x00 };
    size_t lied = 0;
    for (size_t i = 0; i + sizeof kHeader + 18 <= bytes.size(); ++i) {
        if (!std::equal(std::begin(kHeader), std::end(kHeader), bytes.begin() + std::ptrdiff_t(i)))
            continue;
        uint8_t* a = bytes.data() + i + sizeof kHeader;
        a[2] = a[3] = a[10] = a[11] = 0xFF;
        ++lied;
    }
    ASSERT_GT(lied, 0u);
    RefPtr<Workbook> workbook = ReadBook(bytes);
    ASSERT_TRUE(workbook);
    EXPECT_TRUE(PlacedShapes(*workbook).empty());
}

} // namespace sheet_shapes_test
} // namespace kelmo
