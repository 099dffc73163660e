#pragma once

// The help viewer: a page of the app's own help in a web view, pushed onto
// the current navigation stack. Opened by the browser's help and
// getting-started items, the worksheet editor and the choosers' detail
// buttons. The pages ship with the program ("bundle:///help/..."), so they
// open with or without a network; a network address opens only when the
// internet can be reached, which the sandboxed web view never does.

#include "App/Classes/Animations/Jub/BaseClasses.h"

#include "Platform/UI/Web/UIWebView.h"

#include <string>

namespace kelmo {

// The product's help address, and a page of it ("help.asp").
std::string GetProductURL();
std::string GetProductPageURL(const std::string& base, const std::string& page);
std::string GetPageURL(const std::string& page);
// Whether the internet can be reached for address: pages of the program
// always; network addresses never, as nothing leaves the machine.
bool CanReachAddress(const std::string& address);

class HelpViewController final : public ToolbarViewController, public UIWebViewDelegate {
public:
    static constexpr double kFlipSeconds = 1.0;

    static Ref<HelpViewController> initWithNibName();
    ~HelpViewController() override;

    bool animateTransition = true;
    bool showBackButton = true;
    // 1 the Back item shows, 0 it does not, -1 not known yet.
    int hasBackButton = -1;
    std::string url;

    UIWebView* webView() const { return m_webView.get(); }
    // The flip of the last push or pop ("flipFromRight", "flipFromLeft"),
    // empty for a slide.
    const std::string& lastTransition() const { return m_lastTransition; }
    GraphicsSize contentSizeForViewInPopoverView() const { return { 480, 460 }; }

    void loadView() override;
    void pop();
    void goBack();
    void updateBackButton();

    void webViewDidFinishLoad(UIWebView&) override { updateBackButton(); }
    void webViewDidFailLoadWithError(UIWebView&, const UIWebError&) override { updateBackButton(); }

    // Opening (the Part's free functions): false when nothing was pushed.
    static bool DoShowHelpWithURL(const std::string& address, UIViewController& controller, const std::string* title,
        bool animate, bool showBack);

private:
    HelpViewController();
    RefPtr<UIWebView> m_webView;
    std::string m_lastTransition;
};

bool ShowHelp(UIViewController& controller);
bool ShowHelpWithURL(const std::string& address, UIViewController& controller, const std::string* title);
bool ShowHelpWithURLForViewingInPopover(
    const std::string& address, UIViewController& controller, const std::string* title);

} // namespace kelmo
