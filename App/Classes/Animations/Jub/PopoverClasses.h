#pragma once

// The base of every popover the app shows on the pad: the platform's
// popover, except that one pointed from a view that has left its window
// is silently not shown. Each place showing a popover has its own empty
// numbered kind (UIPopoverController1 ... UIPopoverController32). The
// platform's popover is made only through its own constructor function,
// so the base holds one and hands every call on to it.

#include "Platform/UI/UIPopoverController.h"

namespace kelmo {

class BasePopoverController : public Object {
public:
    static Ref<BasePopoverController> popoverWithContentViewController(UIViewController& content)
    {
        return adoptRef(new BasePopoverController(content));
    }

    UIPopoverController& popover() const { return *m_popover; }
    UIViewController& contentViewController() const { return m_popover->contentViewController(); }
    void setContentViewController(UIViewController& content, bool animated = false)
    {
        m_popover->setContentViewController(content, animated);
    }
    UIPopoverControllerDelegate* delegate() const { return m_popover->delegate(); }
    void setDelegate(UIPopoverControllerDelegate* delegate) { m_popover->setDelegate(delegate); }
    GraphicsSize popoverContentSize() const { return m_popover->popoverContentSize(); }
    void setPopoverContentSize(GraphicsSize size, bool animated = false)
    {
        m_popover->setPopoverContentSize(size, animated);
    }
    bool isPopoverVisible() const { return m_popover->isPopoverVisible(); }

    // Nothing (false, and silent) when the view is in no window.
    virtual bool presentPopoverFromRect(const GraphicsRect& rect, UIView& view, unsigned arrows, bool animated);
    virtual bool presentPopoverFromBarButtonItem(UIBarButtonItem& item, unsigned arrows, bool animated)
    {
        return m_popover->presentPopoverFromBarButtonItem(item, arrows, animated);
    }
    virtual void dismissPopoverAnimated(bool animated) { m_popover->dismissPopoverAnimated(animated); }

protected:
    explicit BasePopoverController(UIViewController& content) : m_popover(UIPopoverController::Create(content)) { }

private:
    Ref<UIPopoverController> m_popover;
};

// One empty kind per place that shows a popover.
template <int Place> class NumberedPopoverController final : public BasePopoverController {
    static_assert(Place >= 1 && Place <= 32);

public:
    static constexpr int kPlace = Place;
    static Ref<NumberedPopoverController> popoverWithContentViewController(UIViewController& content)
    {
        return adoptRef(new NumberedPopoverController(content));
    }

private:
    explicit NumberedPopoverController(UIViewController& content) : BasePopoverController(content) { }
};

#define KELMO_NUMBERED_POPOVER(n) using UIPopoverController##n = NumberedPopoverController<n>;
KELMO_NUMBERED_POPOVER(1)
KELMO_NUMBERED_POPOVER(2)
KELMO_NUMBERED_POPOVER(3)
KELMO_NUMBERED_POPOVER(4)
KELMO_NUMBERED_POPOVER(5)
KELMO_NUMBERED_POPOVER(6)
KELMO_NUMBERED_POPOVER(7)
KELMO_NUMBERED_POPOVER(8)
KELMO_NUMBERED_POPOVER(9)
KELMO_NUMBERED_POPOVER(10)
KELMO_NUMBERED_POPOVER(11)
KELMO_NUMBERED_POPOVER(12)
KELMO_NUMBERED_POPOVER(13)
KELMO_NUMBERED_POPOVER(14)
KELMO_NUMBERED_POPOVER(15)
KELMO_NUMBERED_POPOVER(16)
KELMO_NUMBERED_POPOVER(17)
KELMO_NUMBERED_POPOVER(18)
KELMO_NUMBERED_POPOVER(19)
KELMO_NUMBERED_POPOVER(20)
KELMO_NUMBERED_POPOVER(21)
KELMO_NUMBERED_POPOVER(22)
KELMO_NUMBERED_POPOVER(23)
KELMO_NUMBERED_POPOVER(24)
KELMO_NUMBERED_POPOVER(25)
KELMO_NUMBERED_POPOVER(26)
KELMO_NUMBERED_POPOVER(27)
KELMO_NUMBERED_POPOVER(28)
KELMO_NUMBERED_POPOVER(29)
KELMO_NUMBERED_POPOVER(30)
KELMO_NUMBERED_POPOVER(31)
KELMO_NUMBERED_POPOVER(32)
#undef KELMO_NUMBERED_POPOVER

} // namespace kelmo
