#include "App/Classes/UI/SmallShell/HelpViewController.h"

#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/UIAlertView.h"
#include "Platform/UI/UIButton.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/UI/Web/WebResourceLoader.h"

namespace kelmo {

namespace {

std::string HelpText(std::u16string_view key)
{
    return Bundle::LocalizedString(key, u"Quv_Localizable")->UTF8();
}

} // namespace

std::string GetProductURL()
{
    return "bundle:///help";
}

std::string GetProductPageURL(const std::string& base, const std::string& page)
{
    return base + "/" + page;
}

std::string GetPageURL(const std::string& page)
{
    return GetProductPageURL(GetProductURL(), page);
}

bool CanReachAddress(const std::string& address)
{
    return !WebResourceLoader::IsRemote(address);
}

HelpViewController::HelpViewController() = default;
HelpViewController::~HelpViewController()
{
    if (m_webView)
        m_webView->setDelegate(nullptr);
}

Ref<HelpViewController> HelpViewController::initWithNibName()
{
    Ref<HelpViewController> viewer = adoptRef(new HelpViewController());
    viewer->title = HelpText(u"Help");
    viewer->setContentSizeForViewInPopover(viewer->contentSizeForViewInPopoverView());
    return viewer;
}

void HelpViewController::loadView()
{
    m_webView = UIWebView::Create(UIScreen::mainScreen().bounds());
    m_webView->setDelegate(this);
    // The textured scroll-view background of the platform.
    m_webView->setBackgroundColor(GraphicsColor { 0.44, 0.45, 0.49, 1 });
    m_webView->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight);
    m_webView->setScalesPageToFit(true);
    m_webView->loadRequest({ url });
    if (showBackButton) {
        Ref<UIBarButtonItem> done = UIBarButtonItem::itemWithBarButtonSystemItem(
            kUIBarButtonSystemItemDone, [this](UIBarButtonItem&) { pop(); });
        navigationItem().setRightBarButtonItem(done.get());
    }
    updateBackButton();
    setView(m_webView);
}

void HelpViewController::pop()
{
    Ref<HelpViewController> protect(*this);
    UINavigationController* navigation = navigationController();
    if (!navigation)
        return;
    if (animateTransition) {
        m_lastTransition = "flipFromLeft";
        UIView::animateWithDuration(kFlipSeconds, 0, [navigation] { navigation->popViewControllerAnimated(false); });
    } else {
        m_lastTransition.clear();
        navigation->popViewControllerAnimated(true);
    }
}

void HelpViewController::updateBackButton()
{
    if (!showBackButton || !m_webView)
        return;
    const int canGoBack = m_webView->canGoBack() ? 1 : 0;
    if (canGoBack == hasBackButton)
        return;
    hasBackButton = canGoBack;
    if (canGoBack) {
        Ref<UIBarButtonItem> back = UIBarButtonItem::itemWithTitle(
            HelpText(u"Back"), UIBarButtonItem::Style::kPlain, [this](UIBarButtonItem&) { goBack(); });
        navigationItem().setLeftBarButtonItem(back.get());
    } else {
        // An empty custom item: it also hides the bar's own back button.
        Ref<UIButton> empty = UIButton::Create({ 0, 0, 1, 1 });
        navigationItem().setLeftBarButtonItem(UIBarButtonItem::itemWithCustomView(*empty).get());
    }
    // A bar showing this page shows the new item now.
    if (UINavigationController* navigation = navigationController())
        navigation->navigationBar().reloadItems();
}

void HelpViewController::goBack()
{
    if (!m_webView)
        return;
    m_webView->goBack();
    updateBackButton();
}

bool HelpViewController::DoShowHelpWithURL(
    const std::string& address, UIViewController& controller, const std::string* title, bool animate, bool showBack)
{
    if (!CanReachAddress(address)) {
        static const std::string kOK = HelpText(u"OK");
        UIAlertView::alertWithTitle(
            HelpText(u"Browse Help"), HelpText(u"You do not have access to the Internet"), nullptr, &kOK, {})
            ->show();
        return false;
    }
    UINavigationController* navigation = controller.navigationController();
    if (!navigation)
        navigation = dynamic_cast<UINavigationController*>(&controller);
    if (!navigation)
        return false;
    Ref<HelpViewController> viewer = initWithNibName();
    viewer->animateTransition = animate;
    viewer->showBackButton = showBack;
    if (title)
        viewer->title = *title;
    viewer->url = address;
    if (!animate) {
        navigation->loadAndPushViewController(*viewer, true);
        return true;
    }
    viewer->m_lastTransition = "flipFromRight";
    Ref<HelpViewController> pushed = viewer;
    UIView::animateWithDuration(
        kFlipSeconds, 0, [navigation, pushed] { navigation->loadAndPushViewController(*pushed, false); });
    return true;
}

bool ShowHelp(UIViewController& controller)
{
    return ShowHelpWithURL(GetPageURL("help.asp"), controller, nullptr);
}

bool ShowHelpWithURL(const std::string& address, UIViewController& controller, const std::string* title)
{
    return HelpViewController::DoShowHelpWithURL(address, controller, title, true, true);
}

bool ShowHelpWithURLForViewingInPopover(
    const std::string& address, UIViewController& controller, const std::string* title)
{
    return HelpViewController::DoShowHelpWithURL(address, controller, title, false, false);
}

} // namespace kelmo
