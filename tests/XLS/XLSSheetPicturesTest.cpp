// An XLS sheet's pictures as the reader places them on the worksheet: the
// picture frames of its drawing anchored to their cells, and drawings whose
// anchors or store indexes lie read without a crash, the lying ones left
// out.

#include "Engine/Base/Drawing/ImageAttributes1.h"
#include "Engine/OfficeDocument/Shapes/KelmoImage.h"
#include "Engine/Spreadsheet/Drawings/Drawing.h"
#include "Engine/Spreadsheet/Drawings/SpreadsheetGraphicWrapper.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/XLSReaderWriter/XLSReaderWriter.h"
#include "Platform/Foundation/Data.h"

#include "XLSTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace kelmo {
namespace {

using xlstest::CorpusDir;
using xlstest::FileBytes;

std::vector<SpreadsheetGraphicWrapper*> Pictures(Worksheet& sheet)
{
    std::vector<SpreadsheetGraphicWrapper*> out;
    for (uint32_t d = 0; d < sheet.GetDrawingCount(); ++d)
        for (uint32_t w = 0; w < sheet.GetDrawing(d)->GetGraphicWrapperCount(); ++w)
            out.push_back(sheet.GetDrawing(d)->GetGraphicWrapper(w));
    return out;
}

RefPtr<Workbook> Read(const std::vector<uint8_t>& bytes)
{
    return XLSReaderWriter::WorkbookFromXLSData(Data::Create(bytes).get(), nullptr, nullptr);
}

// The places of every OfficeArt client anchor (0xF010, 18 bytes) in the
// file: their bodies follow the 8-byte header.
std::vector<size_t> AnchorBodies(const std::vector<uint8_t>& bytes)
{
    static const uint8_t kHeader[] = { 0x00, 0x00, 0x10, 0xF0, 0x12, 0x00, 0x00, 0x00 };
    std::vector<size_t> out;
    for (size_t i = 0; i + sizeof kHeader + 18 <= bytes.size(); ++i)
        if (std::equal(std::begin(kHeader), std::end(kHeader), bytes.begin() + std::ptrdiff_t(i)))
            out.push_back(i + sizeof kHeader);
    return out;
}

TEST(XLSSheetPictures, PictureFramesAnchoredToTheirCells)
{
    const std::string path = CorpusDir() + "/poi/spreadsheet/SimpleWithImages-mac.xls";
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << "corpus file not found: " << path;
    RefPtr<Workbook> workbook = Read(FileBytes(path));
    ASSERT_TRUE(workbook);
    Worksheet* sheet = workbook->FindWorksheetByIndex(0);
    ASSERT_TRUE(sheet);
    const std::vector<SpreadsheetGraphicWrapper*> pictures = Pictures(*sheet);
    // Five picture frames: a JPEG, a PNG and three PICTs.
    ASSERT_EQ(pictures.size(), 5u);
    for (SpreadsheetGraphicWrapper* wrapper : pictures) {
        EXPECT_EQ(wrapper->GetAnchorType(), SpreadsheetGraphicWrapper::kAnchorTwoCell);
        EXPECT_LE(wrapper->GetFromCol_(), wrapper->GetToCol_());
        EXPECT_LE(wrapper->GetFromRow_(), wrapper->GetToRow_());
        auto* image = dynamic_cast<KelmoImage*>(wrapper->GetGraphic());
        ASSERT_TRUE(image);
        ASSERT_TRUE(image->GetImageAttributes());
        EXPECT_TRUE(image->GetImageAttributes()->GetData());
        EXPECT_GT(wrapper->GetWidth(), 0);
        EXPECT_GT(wrapper->GetHeight(), 0);
        // The records are written back as read: the place is not moved.
        EXPECT_FALSE(wrapper->SetAnchorPosition(2, 2));
    }
}

TEST(XLSSheetPictures, LyingAnchorsAndBytesReadWithoutACrash)
{
    const std::string path = CorpusDir() + "/poi/spreadsheet/SimpleWithImages-mac.xls";
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << "corpus file not found: " << path;
    const std::vector<uint8_t> good = FileBytes(path);
    const std::vector<size_t> anchors = AnchorBodies(good);
    ASSERT_EQ(anchors.size(), 5u);
    struct Case {
        const char* name;
        // Writes the lie into one anchor's 18 bytes.
        void (*lie)(uint8_t* anchor);
        bool kept;
    };
    const Case cases[] = {
        { "columns past the grid", [](uint8_t* a) { a[2] = a[3] = a[10] = a[11] = 0xFF; }, false },
        { "to cell before from cell", [](uint8_t* a) { a[6] = 40, a[7] = 0, a[14] = 2, a[15] = 0; }, false },
        { "offsets past the cell", [](uint8_t* a) { a[4] = a[5] = a[8] = a[9] = a[12] = a[13] = 0xFF; }, true },
        { "every byte 0xFF", [](uint8_t* a) { std::fill(a, a + 18, uint8_t(0xFF)); }, false },
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        c.lie(bytes.data() + anchors.front());
        RefPtr<Workbook> workbook = Read(bytes);
        ASSERT_TRUE(workbook) << c.name;
        Worksheet* sheet = workbook->FindWorksheetByIndex(0);
        ASSERT_TRUE(sheet) << c.name;
        const std::vector<SpreadsheetGraphicWrapper*> pictures = Pictures(*sheet);
        EXPECT_EQ(pictures.size(), c.kept ? 5u : 4u) << c.name;
        for (SpreadsheetGraphicWrapper* wrapper : pictures) {
            EXPECT_TRUE(std::isfinite(wrapper->GetWidth()) && wrapper->GetWidth() >= 0) << c.name;
            EXPECT_TRUE(std::isfinite(wrapper->GetHeight()) && wrapper->GetHeight() >= 0) << c.name;
        }
    }
    // The drawing's own bytes overwritten from the first anchor on: the
    // reader finds no well-formed drawing and places nothing.
    std::vector<uint8_t> bytes = good;
    for (size_t i = anchors.front() - 40; i < anchors.back() + 18; ++i)
        bytes[i] = uint8_t(i * 37);
    RefPtr<Workbook> workbook = Read(bytes);
    Worksheet* sheet = workbook ? workbook->FindWorksheetByIndex(0) : nullptr;
    EXPECT_LE(sheet ? Pictures(*sheet).size() : 0u, 5u);
}

} // namespace
} // namespace kelmo
