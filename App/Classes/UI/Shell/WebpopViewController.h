#pragma once

// The web login pop-up: a cloud service's authorisation page (the
// authorisation-code grant) in a web view, watched for the redirect to the
// app's registered address. The rest of that address (the code, exactly as
// loaded: codes are case-sensitive) goes to the delegate, and the screen
// moves on to the connection-naming screen. Nothing in this edition leads
// here (cloud services are off); the control bench shows it.

#include "App/Classes/Animations/Jub/BaseClasses.h"
#include "App/Classes/Animations/Jub/JubWebView.h"

#include <functional>
#include <optional>
#include <string>

namespace kelmo {

class WebpopDelegateProtocol {
public:
    virtual ~WebpopDelegateProtocol() = default;
    virtual void authenticationSuccessfulReturningPayload(const std::string& payload) = 0;
};

class ConnectorNameDelegateProtocol {
public:
    virtual ~ConnectorNameDelegateProtocol() = default;
    virtual void dismissConnectorNameSettingScreen() = 0;
};

// What the screen after the segue takes.
class WebpopSegueDestination {
public:
    virtual ~WebpopSegueDestination() = default;
    virtual void setWebpopDelegate(WebpopDelegateProtocol* delegate) = 0;
    virtual void setConnectorNameDelegate(ConnectorNameDelegateProtocol* delegate) = 0;
};

struct WebpopError {
    std::string domain;
    long code = 0;
    std::string description;
};

class WebpopViewController final : public BaseViewController,
                                   public UIWebViewDelegate,
                                   public ConnectorNameDelegateProtocol {
public:
    static constexpr const char* kErrorDomain = "Ortelle";
    static constexpr long REDIRECT_ERROR = 245001;
    static constexpr const char* kNameOfConnectorSegue = "NameOfConnectorStoryboardId";

    // The service the screen logs in to; the build's by default.
    struct Settings {
        std::string loginServer;
        std::string clientID;
        std::string redirectURL;
        std::string padTheme;
        std::string phoneTheme;
    };
    static Settings BuildSettings();

    static Ref<WebpopViewController> Create(Settings settings = BuildSettings());
    ~WebpopViewController() override;

    bool rewindAccountCreation = false;
    WebpopDelegateProtocol* webpopDelegate = nullptr;
    RefPtr<Object> storageService;
    JubWebView& webView() const { return *m_webView; }
    const Settings& settings() const { return m_settings; }

    // The screen the segue shows (the storyboard's), made when it happens.
    std::function<RefPtr<UIViewController>(const std::string& identifier)> segueDestination;

    std::string getRequestURL() const;
    unsigned desiredWebViewContentWidth() const;
    std::string theme() const;
    void start();
    // start on a login page of the caller's (the control bench's), as the
    // service would show it.
    void startOnPage(const std::string& html);
    void stop();

    // The place of the redirect address in the address (any case) and the
    // rest of the address after it, as loaded; nullopt when absent.
    std::optional<size_t> extractRedirectSubstringFromURL(const std::string& address, std::string* payload) const;
    bool hasReachedTargetUrlGivenURL(const std::string& address) const;
    std::string payloadAtUrl(const std::string& address) const;
    static bool authenticationFailedBadRedirectUriSpecifiedGiven(const std::string& text);
    static WebpopError errorOfTypeRedirectError();
    void cannotLoginReturningError(const WebpopError& error);
    void dismissConnectorNameSettingScreen() override;

    void prepareForSegue(const std::string& identifier, UIViewController& destination);
    void performSegueWithIdentifier(const std::string& identifier);

    bool webViewShouldStartLoadWithRequest(UIWebView&, const UIWebRequest& request, UIWebViewNavigationType) override;
    void webViewDidFailLoadWithError(UIWebView& view, const UIWebError& error) override;

    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    explicit WebpopViewController(Settings settings);
    Settings m_settings;
    Ref<JubWebView> m_webView;
    RefPtr<UIView> m_alertCard;
};

} // namespace kelmo
