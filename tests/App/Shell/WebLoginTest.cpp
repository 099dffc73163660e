// The web login pop-up: the authorisation request as python3-oauthlib
// builds it, the redirect watched in any case, the code passed on as
// loaded, the bad-redirect and failed-load alerts, and the segue.

#include "App/Classes/UI/Shell/WebpopViewController.h"
#include "Platform/UI/UIAlertController.h"
#include "Platform/UI/UITestHarness.h"

#include "tests/App/Shell/ProgramOutput.h"

#include <gtest/gtest.h>

#include <string>

namespace kelmo {
namespace weblogin {
namespace {

WebpopViewController::Settings TestSettings()
{
    return { "login.kelmo.example", "0123456789abcdefABCDEF0123456789", "https://login.kelmo.example/done/",
        "pad-theme", "phone-theme" };
}

class Receiver final : public WebpopDelegateProtocol {
public:
    void authenticationSuccessfulReturningPayload(const std::string& payload) override { payloads.push_back(payload); }
    std::vector<std::string> payloads;
};

class NamingScreen final : public UIViewController, public WebpopSegueDestination {
public:
    static Ref<NamingScreen> Create() { return adoptRef(new NamingScreen()); }
    void setWebpopDelegate(WebpopDelegateProtocol* delegate) override { webpop = delegate; }
    void setConnectorNameDelegate(ConnectorNameDelegateProtocol* delegate) override { naming = delegate; }
    WebpopDelegateProtocol* webpop = nullptr;
    ConnectorNameDelegateProtocol* naming = nullptr;
};

// python3 -c script with the arguments; its standard output.
std::string Python(const std::string& script, const std::vector<std::string>& arguments, bool* ran)
{
    std::vector<std::string> argv { "/usr/bin/python3", "-c", script };
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::string out;
    *ran = shelltest::ProgramOutput(argv, &out);
    return out;
}

bool HaveOAuthlib()
{
    bool ran = false;
    Python("import oauthlib", {}, &ran);
    return ran;
}

class WebLogin : public ::testing::Test {
protected:
    void SetUp() override
    {
        UIAlertController::reset();
        screen = WebpopViewController::Create(TestSettings());
        navigation = BaseNavigationController::controllerWithRootViewController(*screen);
        m_root = UIViewController::Create();
        m_harness.window().setRootViewController(m_root.get());
        m_harness.window().makeKeyAndVisible();
        m_root->presentViewController(*navigation, false);
        m_harness.advance(0.5);
        screen->webpopDelegate = &receiver;
        screen->segueDestination = [this](const std::string& identifier) -> RefPtr<UIViewController> {
            segues.push_back(identifier);
            naming = NamingScreen::Create();
            return naming;
        };
    }
    void TearDown() override { UIAlertController::reset(); }
    bool load(const std::string& address)
    {
        return screen->webViewShouldStartLoadWithRequest(
            screen->webView().webView(), { address }, UIWebViewNavigationType::kLinkClicked);
    }

    UITestHarness m_harness;
    RefPtr<UIViewController> m_root;
    RefPtr<WebpopViewController> screen;
    RefPtr<BaseNavigationController> navigation;
    Receiver receiver;
    RefPtr<NamingScreen> naming;
    std::vector<std::string> segues;
};

TEST_F(WebLogin, TheRequestIsOAuthlibsKeyByKey)
{
    screen->webView().setFrame({ 0, 0, 320.75, 400 });
    const std::string request = screen->getRequestURL();
    EXPECT_EQ(screen->desiredWebViewContentWidth(), 320u);
    const bool pad = UIScreen::mainScreen().idiom() == UIUserInterfaceIdiom::kPad;
    EXPECT_EQ(request,
        "https://login.kelmo.example/oauth/authorize?response_type=code&client_id=0123456789abcdefABCDEF0123456789"
        "&redirect_uri=https://login.kelmo.example/done/&width=320&theme="
            + std::string(pad ? "pad-theme" : "phone-theme"));
    // oauthlib builds the same request; only its redirect_uri is
    // percent-encoded, which this request leaves as it is.
    const char* script = R"(
import sys, urllib.parse
from oauthlib.oauth2 import WebApplicationClient
ours, client_id, redirect, width, theme = sys.argv[1:6]
theirs = WebApplicationClient(client_id).prepare_request_uri(
    "https://login.kelmo.example/oauth/authorize", redirect_uri=redirect, width=width, theme=theme)
a = urllib.parse.urlsplit(ours); b = urllib.parse.urlsplit(theirs)
assert (a.scheme, a.netloc, a.path) == (b.scheme, b.netloc, b.path), (a, b)
qa = urllib.parse.parse_qsl(a.query, keep_blank_values=True)
qb = urllib.parse.parse_qsl(b.query, keep_blank_values=True)
assert sorted(qa) == sorted(qb), (qa, qb)
assert [k for k, _ in qa] == ["response_type", "client_id", "redirect_uri", "width", "theme"], qa
assert "redirect_uri=" + redirect + "&" in ours
print("same")
)";
    if (!HaveOAuthlib())
        GTEST_SKIP() << "python3-oauthlib is not installed";
    bool ran = false;
    const std::string out = Python(script,
        { request, TestSettings().clientID, TestSettings().redirectURL, "320", pad ? "pad-theme" : "phone-theme" },
        &ran);
    EXPECT_TRUE(ran);
    EXPECT_EQ(out, "same\n");
}

TEST_F(WebLogin, TheRedirectTests)
{
    const std::string redirect = TestSettings().redirectURL;
    struct Case {
        const char* what;
        std::string address;
        bool reached;
        std::string payload;
    } const cases[] = {
        { "the redirect with a code", redirect + "?code=AbC123xYz&state=Q", true, "?code=AbC123xYz&state=Q" },
        { "mixed case", "HTTPS://Login.Kelmo.Example/DONE/?code=MiXeD", true, "?code=MiXeD" },
        { "later position", "https://evil.example/?next=" + redirect + "?code=x", false, "?code=x" },
        { "no query", redirect, true, "" },
        { "another page", "https://login.kelmo.example/oauth/authorize?x=1", false, "" },
        { "NUL inside", redirect + std::string("?code=a\0b", 9), true, std::string("?code=a\0b", 9) },
        { "64 KB", redirect + "?code=" + std::string(65536, 'c'), true, "?code=" + std::string(65536, 'c') },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(screen->hasReachedTargetUrlGivenURL(c.address), c.reached);
        EXPECT_EQ(screen->payloadAtUrl(c.address), c.payload);
    }
    // No redirect address configured: nothing is ever the redirect.
    Ref<WebpopViewController> unset = WebpopViewController::Create({});
    EXPECT_FALSE(unset->hasReachedTargetUrlGivenURL("https://anything.example/"));
    EXPECT_TRUE(WebpopViewController::authenticationFailedBadRedirectUriSpecifiedGiven(
        redirect + "?ERROR=Invalid_Redirect_URI"));
    EXPECT_FALSE(WebpopViewController::authenticationFailedBadRedirectUriSpecifiedGiven(
        "https://x.example/?error=invalid_redirect_uri&more"));
    const WebpopError error = WebpopViewController::errorOfTypeRedirectError();
    EXPECT_EQ(error.domain, "Ortelle");
    EXPECT_EQ(error.code, 245001);
}

TEST_F(WebLogin, TheCodeGoesOnAsOAuthlibReadsIt)
{
    const std::string address = TestSettings().redirectURL + "?code=SplxlOBeZQQYbYS6WxSbIA&state=xyz";
    EXPECT_TRUE(load("https://login.kelmo.example/oauth/authorize?x=1")) << "the login pages load";
    EXPECT_FALSE(load(address));
    ASSERT_EQ(receiver.payloads.size(), 1u);
    EXPECT_EQ(receiver.payloads[0], "?code=SplxlOBeZQQYbYS6WxSbIA&state=xyz");
    EXPECT_FALSE(screen->rewindAccountCreation);
    EXPECT_EQ(segues, (std::vector<std::string> { "NameOfConnectorStoryboardId" }));
    ASSERT_TRUE(naming);
    EXPECT_EQ(naming->webpop, &receiver);
    EXPECT_EQ(naming->naming, static_cast<ConnectorNameDelegateProtocol*>(screen.get()));
    EXPECT_FALSE(screen->webView().webView().delegate()) << "after a success the web view reports nothing";
    const char* script = R"(
import sys
from oauthlib.oauth2 import WebApplicationClient
print(WebApplicationClient("id").parse_request_uri_response(sys.argv[1], state="xyz")["code"])
)";
    if (!HaveOAuthlib())
        GTEST_SKIP() << "python3-oauthlib is not installed";
    bool ran = false;
    const std::string out = Python(script, { address }, &ran);
    EXPECT_TRUE(ran);
    EXPECT_EQ(out, "SplxlOBeZQQYbYS6WxSbIA\n");
    EXPECT_NE(receiver.payloads[0].find(out.substr(0, out.size() - 1)), std::string::npos)
        << "the code handed on is oauthlib's, case kept";
    m_harness.advance(1);
    naming->naming->dismissConnectorNameSettingScreen();
    m_harness.advance(1);
    EXPECT_FALSE(screen->presentedViewController());
}

TEST_F(WebLogin, ABadRedirectAndAFailedLoadSayLoginError)
{
    screen->start();
    EXPECT_TRUE(screen->rewindAccountCreation);
    EXPECT_FALSE(load("https://login.kelmo.example/oauth/authorize?error=invalid_redirect_uri"));
    EXPECT_TRUE(receiver.payloads.empty());
    ASSERT_FALSE(m_harness.alerts().empty());
    EXPECT_EQ(m_harness.alerts().back()->title(), "Login Error");
    EXPECT_EQ(m_harness.alerts().back()->message(), "Server configuration error (redirect url)");
    m_harness.tapAlertButton(0);
    m_harness.advance(1);
    EXPECT_FALSE(m_root->presentedViewController()) << "OK closes the whole login flow";
    // The login page itself cannot be reached (the web view reads no
    // network): its failure is said with the web view's description.
    UIAlertController::reset();
    Ref<WebpopViewController> again = WebpopViewController::Create(TestSettings());
    Ref<BaseNavigationController> flow = BaseNavigationController::controllerWithRootViewController(*again);
    m_root->presentViewController(*flow, false);
    m_harness.advance(0.5);
    again->start();
    for (int i = 0; i < 6; ++i)
        m_harness.advance(0.1);
    ASSERT_FALSE(m_harness.alerts().empty());
    EXPECT_EQ(m_harness.alerts().back()->title(), "Login Error");
    EXPECT_NE(m_harness.alerts().back()->message(), "");
    // A load the next one replaces is no failed login.
    const size_t alertsBefore = m_harness.alerts().size();
    again->startOnPage("<p>first</p>");
    again->startOnPage("<p>second</p>");
    for (int i = 0; i < 6; ++i)
        m_harness.advance(0.1);
    EXPECT_EQ(m_harness.alerts().size(), alertsBefore);
    // A load arriving after stop reaches no one.
    again->stop();
    EXPECT_FALSE(again->webView().webView().delegate());
}

} // namespace
} // namespace weblogin
} // namespace kelmo
