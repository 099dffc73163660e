#pragma once

// The document editor's edit menu: the shared menu's items that the page
// view can perform now, drawn as a list at the pointer; a click on an item
// chooses it, a click anywhere else closes the list.

#include "App/Classes/PageView/CoreTextScrollView.h"

namespace kelmo {

class EditMenuPopup final : public UIView {
public:
    // Opens over the whole window with the list at point; none when the
    // page view shows no menu (read-only) or offers nothing.
    static RefPtr<EditMenuPopup> Open(UIWindow& window, CoreTextScrollView& view, GraphicsPoint point);
    void close();
    bool isOpen() const { return superview() != nullptr; }
    const std::vector<std::string>& titles() const { return m_titles; }

    void touchesBegan(const UITouchSet&, UIEvent*) override { }
    void touchesMoved(const UITouchSet&, UIEvent*) override { }
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void touchesCancelled(const UITouchSet&, UIEvent*) override { close(); }

private:
    explicit EditMenuPopup(GraphicsRect frame) : UIView(frame) { }
    std::vector<std::string> m_titles;
    GraphicsRect m_list;
};

} // namespace kelmo
