#pragma once

// The strip's menu as a window shows it: the items the strip can perform
// now, drawn as a list beside the selected thumbnail; a click on an item
// chooses it, a click anywhere else closes the list.

#include "Platform/UI/UIView.h"

#include <string>
#include <vector>

namespace kelmo {

class UIWindow;

class SlideStripMenuPopup final : public UIView {
public:
    static constexpr double kRowHeight = 26;
    static constexpr double kListWidth = 140;

    // Opens over the whole window with the list's top left at point (kept
    // inside the window); none when the shared menu offers nothing.
    static RefPtr<SlideStripMenuPopup> Open(UIWindow& window, GraphicsPoint point);
    void close();
    bool isOpen() const { return superview() != nullptr; }
    const std::vector<std::string>& titles() const { return m_titles; }
    GraphicsRect listFrame() const { return m_list; }

    void touchesBegan(const UITouchSet&, UIEvent*) override { }
    void touchesMoved(const UITouchSet&, UIEvent*) override { }
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void touchesCancelled(const UITouchSet&, UIEvent*) override { close(); }

private:
    explicit SlideStripMenuPopup(GraphicsRect frame) : UIView(frame) { }
    std::vector<std::string> m_titles;
    GraphicsRect m_list;
    bool m_closing = false;
};

} // namespace kelmo
