#pragma once

// The arrange panel of a selected inline picture: one "Arrange" page, the
// arrange chooser with its wrap options and no stacking controls. An
// inline picture never floats, so a wrap choice asks the editor to make
// it floating with that wrap type, or to leave it inline.

#include "App/Classes/UI/Choosers/ArrangeObjectChooserView.h"
#include "App/Classes/UI/Choosers/SwitchableViewController.h"

#include <cstdint>

namespace kelmo {

class Object;

// The editor's side; the object is the picture (none: the page view's
// selected inline picture).
class InlineImageStyleViewControllerDelegate {
public:
    virtual ~InlineImageStyleViewControllerDelegate() = default;
    virtual bool IsFloating(Object* object) = 0;
    virtual void SetIsFloating(bool floating, Object* object, int32_t wrapType) = 0;
    virtual void SetWrapType(int32_t wrapType, Object* object) = 0;
    virtual int32_t GetWrapType(Object* object) = 0;
};

class InlineImageStyleViewController final : public SwitchableViewController, public ArrangeObjectViewDelegate {
public:
    static Ref<InlineImageStyleViewController> initWithInlineImage(Object* item);
    ~InlineImageStyleViewController() override;

    Object* inlineImage() const { return m_pInlineImage; }
    InlineImageStyleViewControllerDelegate* viewDelegate() const { return m_viewDelegate; }
    void setViewDelegate(InlineImageStyleViewControllerDelegate* delegate) { m_viewDelegate = delegate; }
    ArrangeObjectChooserView& arrangeChooser() const { return *m_chooser; }

    GraphicsSize contentSizeForViewInPopover() const { return { 320, 480 }; }
    void loadView() override;

    bool IsFloating() override { return false; }
    void SetIsFloating(bool floating, int32_t wrapType) override;
    void SetWrapType(int32_t wrapType) override;
    int32_t GetWrapType() override;
    void SetZOrder(uint32_t) override { }

private:
    explicit InlineImageStyleViewController(Object* item);
    Object* m_pInlineImage = nullptr;
    InlineImageStyleViewControllerDelegate* m_viewDelegate = nullptr;
    Ref<ArrangeObjectChooserView> m_chooser;
};

} // namespace kelmo
