/*
 * Builds and wires the screen views of the three document kinds. viewOf asks the opened document
 * for a workbook, then a presentation, then a word-processing document, and hands the first one
 * found to the matching builder. Each builder makes its view, gives it its content in the order
 * the view needs, and keeps no state between calls. The parent is attached inside pageView, but by
 * viewOf itself for grids and slides.
 */
#include "App/Classes/Screens/DocumentScreens.h"

#include "App/Classes/PageView/CoreTextScrollView.h"
#include "App/Classes/Slides/SingleSlideView.h"
#include "App/Classes/UI/Grid/GridController.h"
#include "App/Classes/UI/Grid/GridView.h"
#include "Engine/Document/Document1.h"
#include "Engine/DocumentService/DocumentService.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/Spreadsheet/Workbook.h"

#include <algorithm>

namespace kelmo {

Ref<CoreTextScrollView> DocumentScreens::pageView(DocumentBase& document, const PageScreenOptions& options)
{
    Ref<CoreTextScrollView> view = CoreTextScrollView::initWithFrame(options.frame);
    if (options.beforeDocument)
        options.beforeDocument(*view);
    view->SetDocument(document);
    if (options.delegate)
        view->setViewDelegate(options.delegate);
    if (options.parent)
        options.parent->addSubview(*view);
    if (options.loadedPages < 0) {
        view->loadAllPages();
    } else if (options.loadedPages > 0) {
        // The first page is chosen before loading, then pages 0 to loadedPages - 1 are loaded in
        // order; 3 loads pages 0, 1 and 2.
        view->setPage(0);
        for (int64_t page = 0; page < options.loadedPages; ++page)
            view->loadPage(page);
    }
    return view;
}

SheetScreen DocumentScreens::sheetView(Workbook* workbook, int32_t sheet, GraphicsRect frame)
{
    SheetScreen screen { GridController::Create(workbook), GridView::initWithFrame(frame) };
    if (workbook)
        screen.controller->setWorksheetIndex(sheet);
    // The controller is attached even without a workbook, but the load notice is sent only when
    // there is one, after the sheet index is set.
    screen.grid->setController(screen.controller.get());
    if (workbook)
        screen.grid->worksheetDidLoad();
    return screen;
}

RefPtr<SingleSlideView> DocumentScreens::slideView(Slide* slide, GraphicsRect frame, double slideWidth, bool editing)
{
    RefPtr<SingleSlideView> view = editing ? SingleSlideView::initWithFrame(frame, slideWidth)
                                           : SingleSlideView::initBasicWithFrame(frame, slideWidth);
    if (view && slide)
        view->setPage(slide);
    return view;
}

RefPtr<UIView> DocumentScreens::viewOf(ServiceDocument& document, const PageScreenOptions& options)
{
    if (Workbook* workbook = document.GetWorkbook()) {
        const uint32_t count = workbook->GetWorksheetCount();
        // A stored index past the end falls back to the last sheet: 5 of 3 sheets gives 2. The
        // test for zero keeps count - 1 from wrapping round.
        const int32_t active = count ? int32_t(std::min(workbook->GetActiveWorksheetIndex(), count - 1)) : 0;
        SheetScreen screen = sheetView(workbook, active, options.frame);
        if (options.parent)
            options.parent->addSubview(*screen.grid);
        return RefPtr<UIView>(screen.grid.get());
    }
    if (PresentationDocument* deck = document.GetPresentation()) {
        RefPtr<SingleSlideView> view = slideView(deck->FindSlideByIndex(0), options.frame, deck->GetSlideWidth(), true);
        if (view && options.parent)
            options.parent->addSubview(*view);
        return view;
    }
    if (DocumentBase* word = document.GetWordDocument())
        return RefPtr<UIView>(pageView(*word, options).get());
    return nullptr;
}

} // namespace kelmo
