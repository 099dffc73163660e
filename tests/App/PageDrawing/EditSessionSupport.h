#pragma once

// A page view in a tablet window over a hand-built document, for the
// formatting commands and the object taps.

#include "App/Classes/Screens/DocumentScreens.h"
#include "App/Classes/PageView/CoreTextScrollView.h"
#include "App/PageDrawing/PageDrawingTestSupport.h"
#include "Engine/DocumentBase/DocumentBase.h"
#include "Platform/UI/UITestHarness.h"

#include <functional>
#include <string>
#include <vector>

namespace kelmo::testing {

struct EditScreen final : CoreTextScrollViewDelegate {
    void SetDocumentWrapToScreenWidth(bool, bool) override { }
    void characterStyleDidChange() override { ++styleChanges; }
    void touched() override { ++touches; }
    int styleChanges = 0, touches = 0;
};

struct EditSession {
    UITestHarness harness { UIScreenProfile::Tablet() };
    LaidDoc doc;
    EditScreen screen;
    RefPtr<CoreTextScrollView> view;
    // more: adds to the section after the paragraphs.
    explicit EditSession(
        const std::vector<std::u16string>& paragraphs, const std::function<void(LaidDoc&, Section1&)>& more = {})
    {
        Section1& section = doc.AddSection();
        for (const std::u16string& text : paragraphs)
            doc.Add(section, text);
        if (more)
            more(doc, section);
        doc.Content().ClearCache();
        view = DocumentScreens::pageView(*doc.document,
            { .frame = harness.window().bounds(), .delegate = &screen, .parent = &harness.window(), .loadedPages = 1 });
    }
    DocumentInfo& info() { return *view->documentInfo(); }
    void select(uint32_t start, uint32_t end)
    {
        info().SetSelectionRange(*DocumentRange::Create(&doc.Content(), int32_t(start), int32_t(end)));
    }
    std::u16string text()
    {
        return std::u16string(
            info()
                .textFromSelection(*DocumentRange::Create(&doc.Content(), 0, int32_t(doc.document->GetGlyphLength())))
                ->View());
    }
    // The window point of a page point (text units) of page 0.
    GraphicsPoint windowPoint(GraphicsPoint onPage)
    {
        const GraphicsPoint content { view->pageViewsOffset() + view->TextUnitsToPixels(onPage.x),
            view->yFromPage(0) + view->TextUnitsToPixels(onPage.y) };
        return { content.x - view->contentOffset().x, content.y - view->contentOffset().y };
    }
    // A tap in the middle of the line of glyph offset on page 0.
    void tapAt(uint32_t offset)
    {
        CoreTextPageInfo& page = *info().pageInfoForPage(0);
        const GraphicsPoint p = DocumentLayoutHelper::pointFromDocumentPosition(*doc.At(offset), page, true);
        harness.tap(windowPoint({ p.x + 1, p.y + 6 }));
    }
};

} // namespace kelmo::testing
