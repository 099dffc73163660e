/*
 * Builds the pages of a tabbed paragraph panel and wires the ones it creates to a shared delegate.
 * Either factory appends page 0 first, then commonInit appends the list and layout pages, so the
 * order is fixed. The page accessors and the segment titles in loadView depend on that order. The
 * two setters reach a page through its accessor and do nothing when it answers null.
 */
#include "App/Classes/UI/Choosers/ParagraphStyleViewController.h"

#include "App/Classes/UI/Choosers/ParagraphLayoutView.h"
#include "App/Classes/UI/Choosers/ParagraphListView.h"
#include "App/Classes/UI/Choosers/ParagraphStyleView.h"
#include "Platform/Foundation/Bundle.h"

namespace kelmo {

namespace {

constexpr GraphicsRect kParagraphPageFrame { 0, 0, 320, 480 };

} // namespace

ParagraphStyleViewController::ParagraphStyleViewController()
{
    preferredContentSize = kContentSize;
}

ParagraphStyleViewController::~ParagraphStyleViewController() = default;

// Lets a page made at the fixed 320 x 480 frame follow its container in both directions; a chooser
// page made elsewhere gets the same treatment.
void ParagraphStyleViewController::fitPage(UIView& page)
{
    page.setAutoresizesSubviews(true);
    page.setAutoresizingMask(kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight);
}

Ref<ParagraphStyleViewController> ParagraphStyleViewController::initWithParagraphStyleDelegate(
    ParagraphLayoutViewDelegate& delegate)
{
    Ref<ParagraphStyleViewController> panel = adoptRef(new ParagraphStyleViewController());
    panel->m_showParagraphStyleChooser = false;
    Ref<ParagraphStyleView> style = ParagraphStyleView::initWithFrame(kParagraphPageFrame);
    fitPage(*style);
    style->setViewDelegate(&delegate);
    panel->appendView(*style);
    // Has to follow the append of page 0: run earlier, the list would land at index 0, where
    // styleView() looks.
    panel->commonInit(delegate);
    return panel;
}

Ref<ParagraphStyleViewController> ParagraphStyleViewController::initWithParagraphStyleChooserDelegate(
    ParagraphLayoutViewDelegate& delegate, UIView& chooserPage)
{
    Ref<ParagraphStyleViewController> panel = adoptRef(new ParagraphStyleViewController());
    panel->m_showParagraphStyleChooser = true;
    fitPage(chooserPage);
    panel->appendView(chooserPage);
    panel->commonInit(delegate);
    return panel;
}

void ParagraphStyleViewController::commonInit(ParagraphLayoutViewDelegate& delegate)
{
    Ref<ParagraphListView> list = ParagraphListView::initWithFrame(kParagraphPageFrame);
    fitPage(*list);
    list->setViewDelegate(&delegate);
    // GetListStyle is asked only when the delegate says it can answer; otherwise the list page
    // keeps its own initial bullet style.
    if (delegate.answersListStyle())
        list->SetBulletStyle(delegate.GetListStyle());
    appendView(*list);
    Ref<ParagraphLayoutView> layout = ParagraphLayoutView::initWithFrame(kParagraphPageFrame);
    fitPage(*layout);
    layout->setViewDelegate(&delegate);
    appendView(*layout);
}

ParagraphStyleView* ParagraphStyleViewController::styleView() const
{
    return views().empty() ? nullptr : dynamic_cast<ParagraphStyleView*>(views()[0].get());
}

ParagraphListView* ParagraphStyleViewController::listView() const
{
    // The size is tested before indexing, so a panel holding only page 0 answers null instead of
    // reading past the end.
    return views().size() > 1 ? dynamic_cast<ParagraphListView*>(views()[1].get()) : nullptr;
}

ParagraphLayoutView* ParagraphStyleViewController::layoutView() const
{
    return views().size() > 2 ? dynamic_cast<ParagraphLayoutView*>(views()[2].get()) : nullptr;
}

void ParagraphStyleViewController::SetCharacterStyleButtonsShowState(bool show)
{
    // The flag is inverted on the way: show = true passes momentary = false.
    if (ParagraphStyleView* style = styleView(); style && !m_showParagraphStyleChooser)
        style->setMomentaryCharacterStyleButtons(!show);
}

void ParagraphStyleViewController::SetShowColumnCountInLayoutPage(bool show)
{
    if (ParagraphLayoutView* layout = layoutView())
        layout->setShowColumnCountSelector(show);
}

void ParagraphStyleViewController::loadView()
{
    SwitchableViewController::loadView();
    if (UISegmentedControl* control = GetSegmentedControl()) {
        const char16_t* titles[] = { u"Style", u"List", u"Layout" };
        // Inserting at i keeps segment i over page i: "Layout" becomes segment 2, the index
        // layoutView() reads.
        for (size_t i = 0; i < 3; ++i)
            control->insertSegmentWithTitle(
                std::u16string(Bundle::LocalizedString(titles[i], u"Quv_Localizable")->View()), i, false);
    }
    setSelectedPageIndex(0);
    switchToViewAtIndex(0);
}

} // namespace kelmo
