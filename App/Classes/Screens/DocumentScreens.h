#pragma once

// The one way a document's screen view is built, for the editors, printing,
// the command line, the tests and the benchmarks: the page view of a
// word-processing document, the grid of a sheet, the view of a slide, each
// configured as every caller needs it, or the right one for an opened
// document of any kind.

#include "Platform/Foundation/Object.h"
#include "Platform/Graphics/GraphicsTypes.h"

#include <cstdint>
#include <functional>

namespace kelmo {

class CoreTextScrollView;
class CoreTextScrollViewDelegate;
class DocumentBase;
class GridController;
class GridView;
class ServiceDocument;
class SingleSlideView;
class Slide;
class UIView;
class Workbook;

struct PageScreenOptions {
    GraphicsRect frame { 0, 0, 800, 600 };
    // Settings the layout reads, made before the document is set (pixels
    // a unit, zoom limits, read-only).
    std::function<void(CoreTextScrollView&)> beforeDocument {};
    // Told of the view's edits before anything is laid out.
    CoreTextScrollViewDelegate* delegate = nullptr;
    // The view is added to it when given.
    UIView* parent = nullptr;
    // The pages made at once, from the first: 0 none (laid out on demand),
    // -1 every page.
    int64_t loadedPages = 0;
};

struct SheetScreen {
    Ref<GridController> controller;
    Ref<GridView> grid;
};

class DocumentScreens {
public:
    DocumentScreens() = delete;

    // The page view over document, its first page shown when pages load.
    static Ref<CoreTextScrollView> pageView(DocumentBase& document, const PageScreenOptions& options = {});
    // The grid over the workbook's sheet at index (a workbook of none, or
    // none at all, gives an empty grid).
    static SheetScreen sheetView(Workbook* workbook, int32_t sheet = 0, GraphicsRect frame = { 0, 0, 800, 600 });
    // The slide's view, one view unit for every slideWidth / frame's width
    // of the slide: editing shows empty placeholders with their prompts, a
    // show or a printout does not. Null when the slide cannot be shown.
    static RefPtr<SingleSlideView> slideView(Slide* slide, GraphicsRect frame, double slideWidth, bool editing);
    // The view of an opened document of any kind: its pages, its active
    // sheet's grid or its first slide. Null for a kind with no view here.
    static RefPtr<UIView> viewOf(ServiceDocument& document, const PageScreenOptions& options = {});
};

} // namespace kelmo
