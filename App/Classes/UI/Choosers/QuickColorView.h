/*
 * Keeps a current colour and a more-colours flag that the action can read back from its sender.
 * One action serves both a picked cell and the request for more colours, and the flag tells them
 * apart, while cancelling goes through a separate delegate interface. The controller builds the
 * view at a fixed size and uses that same size for its popover.
 */
#pragma once

// The quick colour palette: 16 fixed colours in a 4 x 4 grid over a
// "More colors" and a "Cancel" button, reporting to a target and action
// (neither retained), and the screen that shows it in a popover.

#include "App/Classes/Animations/Jub/BaseClasses.h"
#include "App/Classes/Animations/Jub/ColorObjects.h"
#include "Platform/UI/UIButton.h"
#include "Platform/UI/UIView.h"

#include <cstdint>

namespace kelmo {

class GraphicsContext;
class QuickColorView;

// Hears only of cancelling; a chosen colour arrives through the action and target.
class QuickColorViewDelegate {
public:
    virtual ~QuickColorViewDelegate() = default;
    virtual void colorSelectionCancelled() = 0;
};

class QuickColorView : public UIView {
public:
    using Action = void (*)(Object* target, QuickColorView& sender);
    // The layout code also uses the literals 36 and 54, two and three times this margin, so a new
    // value has to be carried over there.
    static constexpr double kMargin = 18;
    static constexpr double kButtonStrip = 35;
    // The cell geometry divides by a literal 4 and the palette switch lists 16 cases, so the grid
    // cannot grow by changing this alone.
    static constexpr int kSide = 4;
    // Ordered by row * kSide + column like the cases of QuickPaletteColor, so the two lists have
    // to be changed together.
    static constexpr uint32_t kColors[kSide * kSide]
        = { 0x000000FF, 0x555555FF, 0xAAAAAAFF, 0xFFFFFFFF, 0x7F7F7FFF, 0xFF0000FF, 0x00FF00FF, 0x0000FFFF, 0x00FFFFFF,
              0xFFFF00FF, 0xFF00FFFF, 0xFF7F00FF, 0x7F007FFF, 0x996633FF, 0x006600FF, 0x0066FFFF };

    static Ref<QuickColorView> initWithFrame(GraphicsRect frame);

    uint32_t color() const { return m_color; }
    void setColor(uint32_t color) { m_color = color; }
    bool moreColors() const { return m_moreColors; }
    void setMoreColors(bool more) { m_moreColors = more; }
    QuickColorViewDelegate* viewController() const { return m_viewController; }
    // Held as a plain pointer: the delegate must outlive the view or be reset to null, which
    // cancelButtonPressed checks for.
    void setViewController(QuickColorViewDelegate* delegate) { m_viewController = delegate; }
    Action colorSelectedAction() const { return m_colorSelectedAction; }
    void setColorSelectedAction(Action action) { m_colorSelectedAction = action; }
    Object* target() const { return m_target; }
    void setTarget(Object* target) { m_target = target; }

    GraphicsRect rectFromRow(int row, int column) const;
    // A y (x) past the last boundary, or NaN, gives row (column) 0.
    int rowFromY(double y) const;
    int colFromX(double x) const;
    // The platform colour of a cell; none outside the 16.
    static RefPtr<CGColor> colorFromRow(int row, int column);

    void drawPalette(GraphicsContext& context, const GraphicsRect& rect);
    static void drawRoundedRect(GraphicsContext& context, GraphicsRect rect, double strokeWidth,
        const GraphicsColor& stroke, const GraphicsColor& fill, double radius);
    void cancelButtonPressed();
    void moreColorsButtonPressed();

    // Can be dereferenced without a check, since the constructor creates both buttons.
    UIButton& moreColorsButton() { return *m_moreButton; }
    UIButton& cancelButton() { return *m_cancelButton; }

    void drawRect(const GraphicsRect& dirty) override;
    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void layoutSubviews() override;

protected:
    explicit QuickColorView(GraphicsRect frame);

private:
    void sendAction();
    bool m_moreColors = false;
    // Starts as the first entry of kColors.
    uint32_t m_color = 0x000000FF;
    QuickColorViewDelegate* m_viewController = nullptr;
    Action m_colorSelectedAction = nullptr;
    Object* m_target = nullptr;
    RefPtr<UIButton> m_moreButton;
    RefPtr<UIButton> m_cancelButton;
};

class QuickColorViewController : public BaseViewController {
public:
    // Shared by the view's frame, preferredContentSize and the popover size, so the three agree.
    static constexpr GraphicsSize kSize { 240, 280 };
    static Ref<QuickColorViewController> Create() { return adoptRef(new QuickColorViewController()); }
    void loadView() override;
    GraphicsSize contentSizeForViewInPopoverView() const { return kSize; }
    QuickColorView* quickColorView();

protected:
    QuickColorViewController() { preferredContentSize = kSize; }
};

} // namespace kelmo
