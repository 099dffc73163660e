#pragma once

// The "Arrange" page of the style panels: the stacking position of the
// selected object on a slider between a back and a front button, and in
// the word processor how text wraps round it, picked on a pushed page.
// It keeps no document state: it asks its delegate for the floating state
// and wrap type and tells it every change at once.

#include "Platform/UI/UITableView.h"

#include <cstdint>
#include <string>

namespace kelmo {

class GenericChooserViewController;
class UIButton;
class UISlider;
class SwitchableViewController;

class ArrangeObjectViewDelegate {
public:
    virtual ~ArrangeObjectViewDelegate() = default;
    // Position among the object's siblings, 0 the back.
    virtual void SetZOrder(uint32_t index) = 0;
    virtual bool IsFloating() = 0;
    // Floating with the wrap type, or inline (false, -1).
    virtual void SetIsFloating(bool floating, int32_t wrapType) = 0;
    // 0 none, 1 around, 2 above and below.
    virtual int32_t GetWrapType() = 0;
    virtual void SetWrapType(int32_t wrapType) = 0;
};

class ArrangeObjectChooserView final : public UITableView, public UITableViewDataSource, public UITableViewDelegate {
public:
    // Chooser values of the wrap page.
    enum : int32_t { kWrapInline = 0, kWrapNone = 1, kWrapAboveAndBelow = 2, kWrapAround = 3 };

    // Always grouped, whatever style is asked for.
    static Ref<ArrangeObjectChooserView> initWithFrame(
        GraphicsRect frame, UITableViewStyle style = UITableViewStyle::kGrouped);
    ~ArrangeObjectChooserView() override;

    // A count of 0 or 1 gives the range 0 to 0 (nothing to move among).
    void SetNumberOfObjectsInZList(uint32_t count);
    void SetCurrentZOrder(uint32_t index);
    // Both from the frame's place among its container's drawing-object
    // frames only (a container also holds text views, handles and
    // overlays, which are no places in the stacking order).
    void SetStackingPlaceOfFrame(UIView& frame);
    // The drawing-object frames beside frame (itself included) and its
    // index among them; 0 and 0 without a container.
    static void StackingPlace(UIView& frame, uint32_t& count, uint32_t& index);
    bool showWrapOption() const { return m_showWrapOption; }
    void setShowWrapOption(bool on) { m_showWrapOption = on; }
    bool showInlineWrapOption() const { return m_showInlineWrapOption; }
    void setShowInlineWrapOption(bool on) { m_showInlineWrapOption = on; }
    bool disableZOrder() const { return m_disableZOrder; }
    void setDisableZOrder(bool on);
    ArrangeObjectViewDelegate* viewDelegate() const { return m_viewDelegate; }
    void setViewDelegate(ArrangeObjectViewDelegate* delegate) { m_viewDelegate = delegate; }
    UISlider* slider() const { return m_slider.get(); }
    UIButton* moveToBottomImageView() const { return m_moveToBottomImageView.get(); }
    UIButton* moveToTopImageView() const { return m_moveToTopImageView.get(); }
    // The wrap page last pushed, while it lives.
    GenericChooserViewController* wrapPage() const { return m_wrapPage.get(); }

    void EnsureSliderCreated();
    void moveLower();
    void moveHigher();
    void sliderChanged(UISlider& slider);
    void enableButtons();
    std::u16string GetWrapOptionText();
    int32_t GetWrapSelectionIndex();
    void SetWrapAttributesFromWrapTypeChooserValue(int32_t value);
    void updateFromWrapTypeChooserPage(GenericChooserViewController& page);
    // The tabbed panel whose container shows the chooser (it pushes the
    // wrap page); none.
    SwitchableViewController* viewController() const;

    long numberOfSectionsInTableView(UITableView&) override { return m_showWrapOption ? 2 : 1; }
    long numberOfRowsInSection(UITableView&, long section) override { return section == 0 || section == 1 ? 1 : 0; }
    std::optional<std::u16string> titleForHeaderInSection(UITableView&, long section) override;
    std::optional<UIIndexPath> willSelectRowAtIndexPath(UITableView&, UIIndexPath path) override;
    RefPtr<UITableViewCell> cellForRowAtIndexPath(UITableView& table, UIIndexPath path) override;
    void didSelectRowAtIndexPath(UITableView& table, UIIndexPath path) override;

private:
    explicit ArrangeObjectChooserView(GraphicsRect frame);
    void fillStackingCell(UITableViewCell& cell);

    bool m_showWrapOption = false;
    bool m_showInlineWrapOption = true;
    bool m_disableZOrder = false;
    ArrangeObjectViewDelegate* m_viewDelegate = nullptr;
    RefPtr<UISlider> m_slider;
    RefPtr<UIButton> m_moveToBottomImageView;
    RefPtr<UIButton> m_moveToTopImageView;
    // Kept so that its exit action is cut off when the chooser goes.
    RefPtr<GenericChooserViewController> m_wrapPage;
};

} // namespace kelmo
