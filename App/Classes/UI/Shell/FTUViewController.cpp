/*
 * Shows a series of introduction pages with a row of dots under them. When its view loads,
 * FTUViewController builds an FTUModel from its pages and its delegate; the model is the page
 * view's data source and makes a page controller for each request. Pages and dots are kept in step
 * from both sides: changePage follows the dots, didFinishAnimating follows a swipe. The buttons on
 * a page report straight to the delegate that the model gave it.
 */
#include "App/Classes/UI/Shell/FTUViewController.h"

#include "App/Classes/UI/Browser/BrowserImages.h"

#include "Platform/UI/UIGestureRecognizer.h"
#include "Platform/UI/UIScreen.h"

#include <algorithm>

namespace kelmo {

// ---- One page ----

Ref<FTUPageInformationViewController> FTUPageInformationViewController::Create()
{
    return adoptRef(new FTUPageInformationViewController());
}

// Builds empty views only; the texts, the picture and the visibility of the buttons are set in
// viewWillAppear.
void FTUPageInformationViewController::loadView()
{
    // The page scene: the close button at the top right, the picture, the
    // headline, the explanation and the get-started button under it.
    const GraphicsRect screen = UIScreen::mainScreen().bounds();
    const double W = screen.width, H = screen.height;
    Ref<UIView> root = UIView::Create(screen);
    root->setBackgroundColor(GraphicsColor { 0.16, 0.2, 0.26, 1 });
    root->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight);
    m_close = UIButton::Create({ W - 84, 24, 72, 32 });
    m_close->setTitle(u"Close");
    m_close->addTarget([this](UIControl&, UIEvent*) { actionCloseButtonPressed(); }, kUIControlEventTouchUpInside);
    // The picture, headline and explanation hang from 16% of the height, the button from the
    // bottom edge. At a height of 1000 the picture spans 160 to 280, the headline 300 to 340, the
    // explanation 350 to 500 and the button 890 to 934.
    m_diagram = UIImageView::Create({ (W - 120) / 2, H * 0.16, 120, 120 });
    m_headline = UILabel::Create({ 20, H * 0.16 + 140, W - 40, 40 });
    m_headline->setFont(Font::SystemFont(24));
    m_headline->setTextColor(GraphicsColor { 1, 1, 1, 1 });
    m_headline->setTextAlignment(StringDrawing::Alignment::kCenter);
    m_explanation = UITextView::Create({ 24, H * 0.16 + 190, W - 48, 150 });
    m_explanation->setEditable(false);
    m_explanation->setBackgroundColor(std::nullopt);
    m_explanation->setTextColor(GraphicsColor { 0.92, 0.94, 0.96, 1 });
    m_explanation->setFont(Font::SystemFont(17));
    m_getStarted = UIButton::Create({ (W - 180) / 2, H - 110, 180, 44 });
    m_getStarted->setTitle(u"Get Started");
    m_getStarted->setBackgroundColor(FTUViewController::kDotColor);
    m_getStarted->addTarget(
        [this](UIControl&, UIEvent*) { actionGetStartedButtonPressed(); }, kUIControlEventTouchUpInside);
    for (UIView* view : std::initializer_list<UIView*> {
             m_close.get(), m_diagram.get(), m_headline.get(), m_explanation.get(), m_getStarted.get() })
        root->addSubview(*view);
    setView(root);
}

// Filled in here because pageModel is assigned after Create, and so that a page shows its model's
// present values each time it appears. Without a model the texts are emptied and both buttons
// hidden.
void FTUPageInformationViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    // Called for its effect: the view has to be loaded first, since loadView creates the controls
    // used below.
    view();
    const bool cancel = pageModel && pageModel->showCancelButton;
    const bool start = pageModel && pageModel->showGetStartedButton;
    m_close->setHidden(!cancel);
    m_diagram->setImage(pageModel ? pageModel->diagram : nullptr);
    m_headline->setText(pageModel ? pageModel->headline : std::u16string());
    m_explanation->setText(pageModel ? pageModel->explanation : std::u16string());
    m_getStarted->setHidden(!start);
}

void FTUPageInformationViewController::actionCloseButtonPressed()
{
    if (firstTimeUseDelegate)
        firstTimeUseDelegate->userCancelledFTU();
}

void FTUPageInformationViewController::actionGetStartedButtonPressed()
{
    if (firstTimeUseDelegate)
        firstTimeUseDelegate->userFinishedFTU();
}

// ---- The page list ----

Ref<FTUModel> FTUModel::initWithFTUDelegate(FTUViewControllerDelegateProtocol* delegate)
{
    Ref<FTUModel> model = adoptRef(new FTUModel());
    model->ftuDelegate = delegate;
    return model;
}

std::vector<Ref<FTUPageModel>> FTUModel::standardPages()
{
    struct Text {
        const char16_t* headline;
        const char16_t* explanation;
        const char* picture;
    } const texts[] = {
        { u"Your secure container",
            u"Kelmo Office keeps your documents inside your organisation's secure container. Files, settings and "
            u"mail stay there.",
            "gear.png" },
        { u"The file browser",
            u"Find your files under Local Files. Make folders, new documents, spreadsheets and presentations, and "
            u"bring back earlier versions.",
            "folder.png" },
        { u"The editors",
            u"Read and edit documents, workbooks and slides. Save keeps your changes; the app keeps a copy while "
            u"you work.",
            "document.png" },
    };
    std::vector<Ref<FTUPageModel>> pages;
    for (const Text& text : texts) {
        Ref<FTUPageModel> page = FTUPageModel::Create();
        page->headline = text.headline;
        page->explanation = text.explanation;
        page->diagram = BrowserImage(text.picture);
        page->showCancelButton = true;
        pages.push_back(page);
    }
    // Only the last page offers the start button, while every page has Close. back() needs at
    // least one page, which the fixed table guarantees.
    pages.back()->showGetStartedButton = true;
    return pages;
}

// Makes a new controller on each call, even for the same index. Controllers therefore cannot be
// compared to find a page's place; indexOfViewController compares their page models instead. An
// empty list or an index out of range gives null.
RefPtr<FTUPageInformationViewController> FTUModel::viewControllerAtIndex(long index) const
{
    if (ftuPageData.empty() || index < 0 || size_t(index) >= ftuPageData.size())
        return nullptr;
    Ref<FTUPageInformationViewController> page = FTUPageInformationViewController::Create();
    page->firstTimeUseDelegate = ftuDelegate;
    page->pageModel = ftuPageData[size_t(index)].get();
    return page.get();
}

// Matches the page model by address, not by content. The same object listed twice would be found
// at its first place, so each page needs a model object of its own.
long FTUModel::indexOfViewController(const UIViewController& page) const
{
    auto* information = dynamic_cast<const FTUPageInformationViewController*>(&page);
    if (!information || !information->pageModel)
        return kNotFound;
    for (size_t i = 0; i < ftuPageData.size(); ++i) {
        if (ftuPageData[i].get() == information->pageModel.get())
            return long(i);
    }
    return kNotFound;
}

// Falls back to 0 when no page is shown or the shown one is not in the list, so the dots get a
// valid index.
long FTUModel::presentationIndex(const UIPageViewController& pages) const
{
    if (pages.viewControllers().empty())
        return 0;
    const long index = indexOfViewController(*pages.viewControllers().front());
    return index == kNotFound ? 0 : index;
}

RefPtr<UIViewController> FTUModel::viewControllerBeforeViewController(UIPageViewController&, UIViewController& page)
{
    const long index = indexOfViewController(page);
    // Null tells the page view that there is nothing further on this side. kNotFound is tested
    // before any arithmetic is done on the index.
    if (index == kNotFound || index == 0)
        return nullptr;
    return viewControllerAtIndex(index - 1).get();
}

RefPtr<UIViewController> FTUModel::viewControllerAfterViewController(UIPageViewController&, UIViewController& page)
{
    const long index = indexOfViewController(page);
    // With three pages, index 2 gives 2 + 1 >= 3 and so null; index 1 gives the page at 2.
    if (index == kNotFound || size_t(index) + 1 >= ftuPageData.size())
        return nullptr;
    return viewControllerAtIndex(index + 1).get();
}

// ---- The viewer ----

FTUViewController::FTUViewController(std::vector<Ref<FTUPageModel>> pages) : m_pages(std::move(pages)) { }

Ref<FTUViewController> FTUViewController::Create(std::vector<Ref<FTUPageModel>> pages)
{
    return adoptRef(new FTUViewController(std::move(pages)));
}

// The control's handler captures this, and the page view was given this object and its model. Both
// are detached here, so neither can call back into a destroyed object if something else still
// holds them.
FTUViewController::~FTUViewController()
{
    if (m_pageControl)
        m_pageControl->removeTarget(this);
    if (m_pageViewController) {
        m_pageViewController->setDelegate(nullptr);
        m_pageViewController->setDataSource(nullptr);
    }
}

void FTUViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    initializeUponLoad();
}

// The delegate and the pages are copied into the model here, so ftuDelegate must be set before the
// view loads; a later change would not reach the pages. The model needs both before it is asked
// for the first page.
void FTUViewController::initializeUponLoad()
{
    m_pageViewController = UIPageViewController::Create();
    m_pageViewController->setDelegate(this);
    m_model = FTUModel::initWithFTUDelegate(ftuDelegate);
    m_model->ftuPageData = m_pages;
    if (RefPtr<FTUPageInformationViewController> first = m_model->viewControllerAtIndex(0)) {
        m_pageViewController->setViewControllers(
            { Ref<UIViewController>(*first) }, UIPageViewControllerNavigationDirection::kForward, false);
    } else {
        // No pages: nothing to show, and a tap anywhere closes the viewer.
        Ref<UITapGestureRecognizer> tap = UITapGestureRecognizer::Create([this](UIGestureRecognizer&) {
            // Reads the delegate at the time of the tap, not when the recognizer is made.
            if (ftuDelegate)
                ftuDelegate->userCancelledFTU();
        });
        view()->addGestureRecognizer(*tap);
    }
    m_pageViewController->setDataSource(m_model.get());

    // A provisional frame; positionPageControl replaces it below.
    m_pageControl = UIPageControl::Create({ 50, 50, 60, 20 });
    m_pageControl->setNumberOfPages(m_model->presentationCount());
    m_pageControl->setCurrentPage(m_model->presentationIndex(*m_pageViewController));
    m_pageControl->setPageIndicatorTintColor(kDotColor);
    m_pageControl->setCurrentPageIndicatorTintColor(GraphicsColor { 1, 1, 1, 1 });
    m_pageControl->addTarget(
        this, [this](UIControl& control, UIEvent*) { changePage(static_cast<UIPageControl&>(control)); },
        kUIControlEventValueChanged);
    m_pageControl->setNeedsDisplay();
    // Must run before hideBuiltInPageControl, which uses the height set here.
    positionPageControl();

    addChildViewController(*m_pageViewController);
    view()->addSubview(*m_pageViewController->view());
    // Added after the page view so that the dots lie on top of it.
    view()->addSubview(*m_pageControl);
    hideBuiltInPageControl();
    m_pageViewController->didMoveToParentViewController(this);
}

// Makes the page view taller than this view by the height of the dots, which pushes its own
// indicator below the visible edge. With bounds 1024 high and a control of 30, the page view is
// 1054 high.
void FTUViewController::hideBuiltInPageControl()
{
    if (!m_pageViewController || !m_pageControl)
        return;
    GraphicsRect frame = view()->bounds();
    frame.height += m_pageControl->frame().height;
    m_pageViewController->view()->setFrame(frame);
}

void FTUViewController::positionPageControl()
{
    if (!m_pageControl)
        return;
    m_pageControl->sizeToFit();
    const GraphicsRect fitted = m_pageControl->frame();
    const GraphicsRect bounds = view()->bounds();
    // The extra 10 points enlarge the control itself. Fitted to 60 x 20 in a 768 x 1024 view, it
    // ends up at x 354, y 994, 60 wide and 30 high.
    const double height = fitted.height + 10;
    m_pageControl->setFrame({ (bounds.width - fitted.width) / 2, bounds.height - height, fitted.width, height });
}

// Runs after the control has changed its own page, so currentPage is already the target. The jump
// is not animated. An index without a page leaves the shown page as it is.
void FTUViewController::changePage(UIPageControl& control)
{
    control.setNeedsDisplay();
    if (RefPtr<FTUPageInformationViewController> page = m_model->viewControllerAtIndex(control.currentPage())) {
        m_pageViewController->setViewControllers(
            { Ref<UIViewController>(*page) }, UIPageViewControllerNavigationDirection::kForward, false);
    }
}

void FTUViewController::didFinishAnimating(
    UIPageViewController& pages, bool, const std::vector<Ref<UIViewController>>&, bool completed)
{
    // A swipe that was let go halfway arrives with completed false; the old page is still showing,
    // so the dots must stay.
    if (!completed || !m_pageControl)
        return;
    // Takes the index from the page now on show, so the dots are right whichever way the swipe
    // went.
    m_pageControl->setCurrentPage(m_model->presentationIndex(pages));
    m_pageControl->setNeedsDisplay();
}

} // namespace kelmo
