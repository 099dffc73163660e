// The tree view of tables: the grid, each row's height and each cell's
// span, vertical merge, width and resolved alignment, shading, margins and
// borders, against a golden file.

#include "tools/kelmo/DocumentViews.h"

#include "Document/TableTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace kelmo;
using kelmo::tabletest::TableDocument;

namespace tableviews_test {

// Each edit below gives one cell or row a property that the dump has to print, spread over
// different rows so that no two overlap. The merge stays in row 0, which leaves the indices used
// for rows 1 and 2 as they were built.
TEST(TableViews, TreeShowsGridRowsAndResolvedCells)
{
    TableDocument t(3, 3);
    t.document->GetUndoManager()->SetEnabled(false);
    // At 1440 twips to the inch these columns are 1, 2 and 1 inches wide, which adds up to the 4.0
    // handed to LayoutTable below.
    t.SetGrid({ 1440, 2880, 1440 });
    TableRow1& first = *t.table->GetRow(0);
    first.SetHeight(0.5, true);
    first.MergeCells(1, 2);
    t.table->GetRow(1)->SetHeight(0.25, false);
    t.Cell(1, 0).SetAbsoluteWidthTWIPS(1440);
    t.Cell(1, 1).SetPercentageWidth(0.5);
    t.Cell(2, 0).SetMergedWithCellAbove_(true);
    t.Cell(2, 2).DoSetBackgroundShading(DocumentShading::Create(0x000000FF, 0xFFCC00FF, true, false, 0).get());
    Ref<DocumentTableCellProperties> properties = DocumentTableCellProperties::Create();
    properties->SetVAlign(DocumentTableCellProperties::kVAlignCenter);
    Ref<DocumentTableCellBorderInfo> borders = DocumentTableCellBorderInfo::Create();
    borders->GetOrCreateBottomBorder()->SetThickness(24);
    properties->SetBorders(borders.get());
    Ref<DocumentTablePropCellMargins> margins = DocumentTablePropCellMargins::Create();
    margins->SetSide(DocumentTablePropCellMargins::kTop, DocumentPropWidth::Create(2, 0.05, 0));
    properties->SetMargins(margins.get());
    t.Cell(1, 2).SetTableCellProperties_(properties.get());
    // Layout comes after the last edit, so the dump below sees the table with every setting in
    // place.
    t.table->LayoutTable(4.0);

    // Binary mode keeps line endings as they are on disk. If the file can't be opened, the golden
    // text stays empty and the comparison fails against any printed tree.
    std::ifstream in(std::string(KELMO_TEST_SOURCE_DIR) + "/Document/golden/views_tree_tables.txt", std::ios::binary);
    std::stringstream golden;
    golden << in.rdbuf();
    std::string printed = tool::DumpTree(*t.table);
    // When the variable holds a path, the new dump is written there. The golden text was read
    // before this, so a run that writes a changed dump still fails.
    if (const char* update = std::getenv("KELMO_UPDATE_TABLE_GOLDEN"); update && *update)
        std::ofstream(update, std::ios::binary) << printed;
    EXPECT_EQ(printed, golden.str());
}

} // namespace tableviews_test
