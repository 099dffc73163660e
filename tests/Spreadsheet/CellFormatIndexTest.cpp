// The index behind format matching answers exactly what a walk of the list
// answers: the first entry that matches, duplicates and replaced entries
// included.

#include "Engine/Spreadsheet/Formats/CellFormat.h"
#include "SpreadsheetTestSupport.h"

#include <gtest/gtest.h>
#include <random>

namespace kelmo::formatindex {
namespace {

using sheettest::S;

// A format from a few attributes, each often left at its default so that
// many formats match one another; some have no font or fill at all.
Ref<MutableCellFormat> RandomFormat(std::mt19937& random)
{
    Ref<MutableCellFormat> format = MutableCellFormat::Create();
    auto pick = [&](int n) { return int(random() % uint32_t(n)); };
    if (pick(4)) {
        MutableCellFontFormat* font = format->GetMutableFontFormat();
        font->SetBold(pick(2));
        font->SetItalic(pick(3) == 0);
        font->SetFontSize(pick(2) ? 11.0 : 14.0);
        font->SetTextColor_(pick(3) ? 0x000000FFu : 0xFF0000FFu);
        if (pick(3) == 0)
            font->SetFontName(S(pick(2) ? u"Arial" : u"arial").get());
    }
    if (pick(3) == 0)
        format->GetMutableFillFormat()->SetBackgroundColor_(pick(2) ? 0x00FF00FFu : 0x0000FFFFu);
    if (pick(3) == 0)
        format->GetMutableAlignmentFormat()->SetHAlign(pick(3));
    if (pick(4) == 0)
        format->GetMutableBorderFormat()->GetMutableTopBorder()->SetBorderStyle(pick(3));
    if (pick(4) == 0)
        format->GetMutableProtectionFormat()->SetLocked(pick(2));
    if (pick(4) == 0)
        format->GetMutableNumberFormat()->SetAsPercentage(pick(3));
    return format;
}

TEST(CellFormatIndex, AnswersTheFirstMatchAWalkWouldFind)
{
    std::mt19937 random(20261217);
    Ref<Workbook> workbook = Workbook::Create();
    for (uint32_t i = 0; i < 300; ++i) {
        Ref<MutableCellFormat> format = RandomFormat(random);
        workbook->SetCellFormat(i, CellFormat::Create(*format->GetCellFormat()).get());
        if (i % 3 == 0) {
            Ref<MutableCellFormat> added = RandomFormat(random);
            workbook->AddNewCellFormat(CellFormat::Create(*added->GetCellFormat()).get());
        }
    }
    // Replacing entries the index already holds, and leaving a gap.
    for (uint32_t i : { 5u, 77u, 150u }) {
        Ref<MutableCellFormat> format = RandomFormat(random);
        workbook->SetCellFormat(i, CellFormat::Create(*format->GetCellFormat()).get());
    }
    workbook->SetCellFormat(320, CellFormat::Create(*RandomFormat(random)->GetCellFormat()).get());

    int found = 0;
    for (int q = 0; q < 400; ++q) {
        Ref<MutableCellFormat> query = RandomFormat(random);
        workbook->SetFormatIndexEnabled(false);
        CellFormat* walkedFile = workbook->FindMatchingCellFormat(*query);
        CellFormat* walkedNew = workbook->FindMatchingNewCellFormat(*query);
        CellFormat* walkedFrozen = workbook->FindMatchingCellFormat(*query->GetCellFormat());
        workbook->SetFormatIndexEnabled(true);
        SCOPED_TRACE(q);
        EXPECT_EQ(workbook->FindMatchingCellFormat(*query), walkedFile);
        EXPECT_EQ(workbook->FindMatchingNewCellFormat(*query), walkedNew);
        EXPECT_EQ(workbook->FindMatchingCellFormat(*query->GetCellFormat()), walkedFrozen);
        found += walkedFile != nullptr;
        // New formats join the index as they are added.
        if (q % 50 == 0)
            workbook->AddNewCellFormat(CellFormat::Create(*query->GetCellFormat()).get());
    }
    // The random formats repeat often enough that most queries find one.
    EXPECT_GT(found, 100);
}

} // namespace
} // namespace kelmo::formatindex
