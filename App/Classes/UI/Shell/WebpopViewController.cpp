#include "App/Classes/UI/Shell/WebpopViewController.h"

#include "App/BundleInfo.h"
#include "App/Classes/UI/EditorBase/EditorAlertPanel.h"

#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/UIAlertView.h"
#include "Platform/UI/UIScreen.h"

#include <cmath>

namespace kelmo {

namespace {

// ASCII lower case, whatever the process locale: addresses are ASCII.
std::string Lower(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return out;
}

std::string WebpopText(std::u16string_view key)
{
    return Bundle::LocalizedString(key, u"Quv_Localizable")->UTF8();
}

} // namespace

WebpopViewController::Settings WebpopViewController::BuildSettings()
{
    return { BundleInfo::kLoginServer, BundleInfo::kLoginClientID, BundleInfo::kLoginRedirectURL,
        BundleInfo::kLoginThemePad, BundleInfo::kLoginThemePhone };
}

WebpopViewController::WebpopViewController(Settings settings)
    : m_settings(std::move(settings)),
      m_webView(JubWebView::Create(UIScreen::mainScreen().bounds()))
{
    m_webView->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight);
}

WebpopViewController::~WebpopViewController()
{
    m_webView->webView().setDelegate(nullptr);
    EditorAlertPanel::TakeDown(m_alertCard);
}

Ref<WebpopViewController> WebpopViewController::Create(Settings settings)
{
    Ref<WebpopViewController> screen = adoptRef(new WebpopViewController(std::move(settings)));
    screen->setView(screen->m_webView.get());
    return screen;
}

unsigned WebpopViewController::desiredWebViewContentWidth() const
{
    const double width = m_webView->bounds().width;
    return width > 0 && std::isfinite(width) ? unsigned(std::floor(std::min(width, 1e9))) : 0;
}

std::string WebpopViewController::theme() const
{
    return UIScreen::mainScreen().idiom() == UIUserInterfaceIdiom::kPad ? m_settings.padTheme : m_settings.phoneTheme;
}

std::string WebpopViewController::getRequestURL() const
{
    return "https://" + m_settings.loginServer + "/oauth/authorize?response_type=code&client_id=" + m_settings.clientID
        + "&redirect_uri=" + m_settings.redirectURL + "&width=" + std::to_string(desiredWebViewContentWidth())
        + "&theme=" + theme();
}

void WebpopViewController::start()
{
    m_webView->webView().setDelegate(this);
    m_webView->webView().loadRequest({ getRequestURL() });
    rewindAccountCreation = true;
}

void WebpopViewController::stop()
{
    m_webView->webView().setDelegate(nullptr);
}

void WebpopViewController::viewDidAppear(bool animated)
{
    BaseViewController::viewDidAppear(animated);
    start();
}

void WebpopViewController::viewDidDisappear(bool animated)
{
    BaseViewController::viewDidDisappear(animated);
    stop();
}

std::optional<size_t> WebpopViewController::extractRedirectSubstringFromURL(
    const std::string& address, std::string* payload) const
{
    if (payload)
        payload->clear();
    // An empty redirect address would match every address.
    if (m_settings.redirectURL.empty())
        return std::nullopt;
    const size_t at = Lower(address).find(Lower(m_settings.redirectURL));
    if (at == std::string::npos)
        return std::nullopt;
    // The rest as loaded: an authorisation code is case-sensitive.
    if (payload)
        *payload = address.substr(at + m_settings.redirectURL.size());
    return at;
}

bool WebpopViewController::hasReachedTargetUrlGivenURL(const std::string& address) const
{
    const std::optional<size_t> at = extractRedirectSubstringFromURL(address, nullptr);
    return at && *at == 0;
}

std::string WebpopViewController::payloadAtUrl(const std::string& address) const
{
    std::string payload;
    extractRedirectSubstringFromURL(address, &payload);
    return payload;
}

bool WebpopViewController::authenticationFailedBadRedirectUriSpecifiedGiven(const std::string& text)
{
    static constexpr std::string_view kTail = "error=invalid_redirect_uri";
    const std::string lower = Lower(text);
    return lower.size() >= kTail.size() && lower.compare(lower.size() - kTail.size(), kTail.size(), kTail) == 0;
}

WebpopError WebpopViewController::errorOfTypeRedirectError()
{
    return { kErrorDomain, REDIRECT_ERROR, WebpopText(u"Server configuration error (redirect url)") };
}

void WebpopViewController::cannotLoginReturningError(const WebpopError& error)
{
    static const std::string kOK = WebpopText(u"OK");
    Ref<UIAlertView> alert
        = UIAlertView::alertWithTitle(WebpopText(u"Login Error"), error.description, nullptr, &kOK, {});
    EditorAlertPanel::TakeDown(m_alertCard);
    m_alertCard = EditorAlertPanel::Present(viewIfLoaded(), *alert);
    alert->setHandler([this](UIAlertView&, long) {
        Ref<WebpopViewController> protect(*this);
        EditorAlertPanel::TakeDown(m_alertCard);
        if (UINavigationController* navigation = UIViewController::navigationController())
            navigation->dismissViewControllerAnimated(true);
    });
}

void WebpopViewController::dismissConnectorNameSettingScreen()
{
    dismissViewControllerAnimated(true);
}

void WebpopViewController::prepareForSegue(const std::string& identifier, UIViewController& destination)
{
    if (identifier != kNameOfConnectorSegue)
        return;
    if (auto* next = dynamic_cast<WebpopSegueDestination*>(&destination)) {
        next->setWebpopDelegate(webpopDelegate);
        next->setConnectorNameDelegate(this);
    }
}

void WebpopViewController::performSegueWithIdentifier(const std::string& identifier)
{
    RefPtr<UIViewController> destination = segueDestination ? segueDestination(identifier) : nullptr;
    if (!destination)
        return;
    prepareForSegue(identifier, *destination);
    presentViewController(*destination, true);
}

bool WebpopViewController::webViewShouldStartLoadWithRequest(
    UIWebView& view, const UIWebRequest& request, UIWebViewNavigationType)
{
    if (authenticationFailedBadRedirectUriSpecifiedGiven(request.URL)) {
        // This web view reports nothing for a load its delegate refused, so
        // the configuration error is said here; the login cannot go on.
        cannotLoginReturningError(errorOfTypeRedirectError());
        return false;
    }
    if (!hasReachedTargetUrlGivenURL(request.URL))
        return true;
    Ref<WebpopViewController> protect(*this);
    view.setDelegate(nullptr);
    view.stopLoading();
    if (webpopDelegate)
        webpopDelegate->authenticationSuccessfulReturningPayload(payloadAtUrl(request.URL));
    rewindAccountCreation = false;
    performSegueWithIdentifier(kNameOfConnectorSegue);
    return false;
}

void WebpopViewController::startOnPage(const std::string& html)
{
    m_webView->webView().setDelegate(this);
    m_webView->webView().loadHTMLString(html, "");
    rewindAccountCreation = true;
}

void WebpopViewController::webViewDidFailLoadWithError(UIWebView& view, const UIWebError& error)
{
    // A load replaced by the next one is no failed login.
    if (error.code == kUIWebErrorCancelled)
        return;
    WebpopError shown { "web", error.code, error.description };
    if (authenticationFailedBadRedirectUriSpecifiedGiven(view.failingURL()))
        shown = errorOfTypeRedirectError();
    cannotLoginReturningError(shown);
}

} // namespace kelmo
