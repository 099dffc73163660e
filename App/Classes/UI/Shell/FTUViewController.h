#pragma once

// The first-time-use viewer: swipeable information pages over a page view
// controller with its own page control. The page list is FTUModel's (the
// data source); each page is an FTUPageInformationViewController showing
// one FTUPageModel. The scenes a storyboard would hold are built in code.
// The edition never shows the viewer (ProvidesFirstTimeUseMarketingInformation
// is NO); the control bench does, with the three pages of FTUModel::
// standardPages.

#include "App/Classes/Animations/Jub/BaseClasses.h"

#include "Platform/UI/UIButton.h"
#include "Platform/UI/UIImage.h"
#include "Platform/UI/UILabel.h"
#include "Platform/UI/UIPageControl.h"
#include "Platform/UI/UIPageViewController.h"
#include "Platform/UI/UITextView.h"

#include <vector>

namespace kelmo {

class FTUViewControllerDelegateProtocol {
public:
    virtual ~FTUViewControllerDelegateProtocol() = default;
    virtual void userCancelledFTU() = 0;
    virtual void userFinishedFTU() = 0;
};

class FTUPageModel final : public Object {
public:
    static Ref<FTUPageModel> Create() { return adoptRef(new FTUPageModel()); }
    bool showCancelButton = false;
    bool showGetStartedButton = false;
    std::u16string headline;
    std::u16string explanation;
    RefPtr<UIImage> diagram;

private:
    FTUPageModel() = default;
};

class FTUPageInformationViewController final : public BaseViewController {
public:
    static Ref<FTUPageInformationViewController> Create();
    RefPtr<FTUPageModel> pageModel;
    FTUViewControllerDelegateProtocol* firstTimeUseDelegate = nullptr;

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void actionCloseButtonPressed();
    void actionGetStartedButtonPressed();

    UIButton* handleCloseButton() const { return m_close.get(); }
    UIImageView* handleDiagramImageView() const { return m_diagram.get(); }
    UILabel* handleHeadlineLabel() const { return m_headline.get(); }
    UITextView* handleExplanationTextView() const { return m_explanation.get(); }
    UIButton* handleGetStartedButton() const { return m_getStarted.get(); }

private:
    FTUPageInformationViewController() = default;
    RefPtr<UIButton> m_close;
    RefPtr<UIImageView> m_diagram;
    RefPtr<UILabel> m_headline;
    RefPtr<UITextView> m_explanation;
    RefPtr<UIButton> m_getStarted;
};

class FTUModel final : public Object, public UIPageViewControllerDataSource {
public:
    static constexpr long kNotFound = -1;
    static Ref<FTUModel> initWithFTUDelegate(FTUViewControllerDelegateProtocol* delegate);
    // The implementer's pages: the container, the browser, the editors
    // (the last with the get-started button).
    static std::vector<Ref<FTUPageModel>> standardPages();

    std::vector<Ref<FTUPageModel>> ftuPageData;
    FTUViewControllerDelegateProtocol* ftuDelegate = nullptr;

    RefPtr<FTUPageInformationViewController> viewControllerAtIndex(long index) const;
    long indexOfViewController(const UIViewController& page) const;
    long presentationCount() const { return long(ftuPageData.size()); }
    long presentationIndex(const UIPageViewController& pages) const;

    RefPtr<UIViewController> viewControllerBeforeViewController(UIPageViewController&, UIViewController&) override;
    RefPtr<UIViewController> viewControllerAfterViewController(UIPageViewController&, UIViewController&) override;

private:
    FTUModel() = default;
};

class FTUViewController final : public BaseViewController, public UIPageViewControllerDelegate {
public:
    static constexpr GraphicsColor kDotColor { 141 / 255.0, 203 / 255.0, 150 / 255.0, 1 };

    // pages: the list the model takes (empty: the viewer shows nothing and
    // a tap anywhere closes it).
    static Ref<FTUViewController> Create(std::vector<Ref<FTUPageModel>> pages = FTUModel::standardPages());
    ~FTUViewController() override;

    FTUViewControllerDelegateProtocol* ftuDelegate = nullptr;
    UIPageViewController* pageViewController() const { return m_pageViewController.get(); }
    UIPageControl* pageControl() const { return m_pageControl.get(); }
    FTUModel* ftuModelController() const { return m_model.get(); }

    void viewDidLoad() override;
    void initializeUponLoad();
    void hideBuiltInPageControl();
    void positionPageControl();
    void changePage(UIPageControl& control);
    void didFinishAnimating(UIPageViewController&, bool finished,
        const std::vector<Ref<UIViewController>>& previousViewControllers, bool completed) override;

private:
    explicit FTUViewController(std::vector<Ref<FTUPageModel>> pages);
    std::vector<Ref<FTUPageModel>> m_pages;
    RefPtr<UIPageViewController> m_pageViewController;
    RefPtr<UIPageControl> m_pageControl;
    RefPtr<FTUModel> m_model;
};

} // namespace kelmo
