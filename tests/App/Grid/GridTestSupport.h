#pragma once

// A grid view over a new workbook backed by a fresh package, for the grid's
// tests: the sheets, their controller and the view, and a frame drawn into
// an image with its facade calls recorded.

#include "App/Classes/Screens/DocumentScreens.h"
#include "App/Classes/UI/Canvas/Canvas.h"
#include "App/Classes/UI/Grid/GridController.h"
#include "App/Classes/UI/Grid/GridView.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/XLSXReaderWriter/XLSXReaderWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace kelmo::gridtest {

inline Ref<String> S(std::u16string_view text)
{
    return String::Create(text);
}

struct GridFixture {
    explicit GridFixture(int sheets = 1) : book(XLSXReaderWriter::NewWorkbookForXLSX(S(u"Sheet1").get()))
    {
        for (int i = 2; i <= sheets; ++i) {
            const std::string name = "Sheet" + std::to_string(i);
            book->CreateEmptyWorksheet(S(std::u16string(name.begin(), name.end())).get());
        }
        Attach();
    }
    // Over a workbook opened from a package.
    explicit GridFixture(Ref<Workbook> opened) : book(std::move(opened)) { Attach(); }

    void Attach()
    {
        sheet = book->FindWorksheetByIndex(0);
        SheetScreen screen = DocumentScreens::sheetView(book.get(), 0, { 0, 0, 800, 600 });
        controller = screen.controller;
        view = screen.grid;
    }

    void Set(int32_t col, int32_t row, std::u16string_view text)
    {
        sheet->SetCellValue(col, row, S(text).get(), nullptr);
        view->recalculateContentSize();
    }

    // The frame of width x height units from the content offset, into a
    // white image at one pixel a unit; the facade's calls go to records.
    RefPtr<GraphicsContext> Draw(int width = 800, int height = 400)
    {
        RefPtr<GraphicsContext> image = GraphicsContext::CreateImage(width, height);
        image->Clear({ 1, 1, 1, 1 });
        records.clear();
        view->setCanvasRecorder(&records);
        GraphicsContext::PushCurrent(*image);
        view->drawRect({ 0, 0, double(width), double(height) });
        GraphicsContext::PopCurrent();
        view->setCanvasRecorder(nullptr);
        return image;
    }

    // The texts drawn, in order.
    std::vector<const CanvasRecord*> Texts() const
    {
        std::vector<const CanvasRecord*> found;
        for (const CanvasRecord& record : records) {
            if (record.kind == CanvasRecord::kText)
                found.push_back(&record);
        }
        return found;
    }

    // The cell text drawn whose characters are all inside the cells (the
    // header titles left out): the first one equal to text, or none.
    const CanvasRecord* TextDrawn(std::u16string_view text) const
    {
        for (const CanvasRecord* record : Texts()) {
            if (record->text == text && record->a >= view->getHeaderColumnWidth()
                && record->b > view->getHeaderRowHeight())
                return record;
        }
        return nullptr;
    }

    // The cell's rect in the drawn frame (no frozen panes, nothing
    // scrolled): position and size each in whole units, as cells are drawn.
    GraphicsRect CellRect(int32_t col, int32_t row) const
    {
        return { std::trunc(view->XFromColNormalised(col)) + view->getHeaderColumnWidth(),
            std::trunc(view->YFromRowNormalised(row)) + view->getHeaderRowHeight(),
            std::trunc(view->getColumnWidth(col)), std::trunc(view->getRowHeight(row)) };
    }

    // One print job of one page of 540 x 720 into page (a PDF context), the
    // region selected first; the page's facade calls go to records.
    void PrintPage(GraphicsContext& page, Region region)
    {
        view->setSelectedRegion(region);
        page.BeginPage();
        view->prepareForPrintRendering({ 0, 0, 540, 720 });
        view->prepareForPrintPage(0, { 0, 0, 540, 720 }, page);
        records.clear();
        view->setCanvasRecorder(&records);
        view->drawPage(0, page, { 0, 0, 540, 720 });
        view->setCanvasRecorder(nullptr);
        view->finishPrintRendering();
        page.EndPage();
    }

    Ref<Workbook> book;
    Worksheet* sheet = nullptr;
    Ref<GridController> controller = GridController::Create(nullptr);
    Ref<GridView> view = GridView::initWithFrame({});
    std::vector<CanvasRecord> records;
};

inline GraphicsPixel PixelAt(const GraphicsContext& image, double x, double y)
{
    return image.GetPixel(int(x), int(y));
}

} // namespace kelmo::gridtest
