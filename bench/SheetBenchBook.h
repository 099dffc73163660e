#pragma once

// A workbook of numbers (rows x cols, each cell its index) on the grid's
// screen, headless, for the sheet benchmarks that go through the screen.

#include "App/Classes/UI/Grid/GridController.h"
#include "App/Classes/UI/Grid/GridView.h"
#include "App/Classes/UI/Worksheet/WorkSheetViewController.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/XLSXReaderWriter/XLSXReaderWriter.h"
#include "Platform/UI/UITestHarness.h"

namespace kelmo {

struct SheetBenchBook {
    SheetBenchBook(int32_t rows, int32_t cols)
    {
        controller->setWorkbook(book.get());
        grid->setController(controller.get());
        grid->setWorksheetViewController(screen.get());
        for (int32_t r = 0; r < rows; ++r)
            for (int32_t c = 0; c < cols; ++c)
                sheet().SetCellNumericValue(c, r, double(r * cols + c), 0, 0);
        grid->worksheetDidLoad();
    }
    Worksheet& sheet() { return *controller->currentWorksheet(); }
    UITestHarness harness;
    Ref<Workbook> book = XLSXReaderWriter::NewWorkbookForXLSX(String::Create(u"Sheet1").get());
    Ref<GridController> controller = GridController::Create(nullptr);
    Ref<GridView> grid = GridView::initWithFrame({ 0, 0, 768, 900 });
    Ref<WorkSheetViewController> screen = WorkSheetViewController::Create(controller.get(), grid.get());
};

} // namespace kelmo
