#pragma once

// A web view that accepts the standard edit actions: each of the 13 below
// sent to it reaches the web view's internal browser view (the first view
// under its scroll view whose class name begins with "UIWeb") with the
// same sender. An action this class answers itself keeps its own answer.
// The platform's web view is final here, so this view holds one filling it
// rather than deriving from it.

#include "Platform/UI/Web/UIWebView.h"

#include <array>
#include <set>
#include <string>
#include <string_view>

namespace kelmo {

class JubWebView : public UIView {
public:
    static constexpr std::array<std::string_view, 13> kEditActions { "cut:", "copy:", "paste:", "select:", "selectAll:",
        "delete:", "makeTextWritingDirectionLeftToRight:", "makeTextWritingDirectionRightToLeft:", "toggleBoldface:",
        "toggleItalics:", "toggleUnderline:", "increaseSize:", "decreaseSize:" };
    static constexpr const char* kInternalViewKey = "__internal_view_key";

    static Ref<JubWebView> Create(GraphicsRect frame = {});
    ~JubWebView() override;

    UIWebView& webView() const { return *m_webView; }
    // The interface file's wake-up: the forwarding installed, then the
    // base's own.
    void awakeFromNib();
    // Installs the forwarding for each edit action this class does not
    // answer itself; a second call adds nothing.
    void avoidCutAndPasteDeliveryBug();
    // The actions forwarded now.
    const std::set<std::string>& forwardedActions() const { return m_forwarded; }
    // The internal browser view (null when the web view has none), found
    // once and then kept without being held.
    UIView* JubinternalView();

    bool canPerformAction(const std::string& action, Object* sender) override;
    bool performAction(const std::string& action, Object* sender) override;
    void layoutSubviews() override;

protected:
    explicit JubWebView(GraphicsRect frame);
    // The edit actions this class answers itself (none here; a subclass
    // names its own).
    virtual bool implementsOwnAction(std::string_view) const { return false; }

private:
    // The forwarding implementation: the internal view's own answer to the
    // same action with the same sender.
    static bool webView_implement_UIResponderStandardEditActions(
        JubWebView& self, const std::string& action, Object* sender);

    Ref<UIWebView> m_webView;
    std::set<std::string> m_forwarded;
    UIView* m_internalView = nullptr;
};

} // namespace kelmo
