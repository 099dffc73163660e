#pragma once

// The worksheet editor's two-line title in its navigation bar: the
// workbook's title above (label tag 1, bold 17 points) and the shown
// worksheet's name below (label tag 2, the system font at 14 points),
// white and centred on a clear background. A touch performs the action on
// the target (not held).

#include "Platform/UI/UILabel.h"
#include "Platform/UI/UIView.h"

#include <functional>
#include <string>

namespace kelmo {

class WorksheetTitleView final : public UIView {
public:
    enum : long { kMainTextTag = 1, kSubTextTag = 2 };
    using Action = std::function<void(Object* target)>;

    static Ref<WorksheetTitleView> initWithFrame(GraphicsRect frame);

    void layoutSubviews() override;
    void setMainText(std::u16string text);
    void setSubText(std::u16string text);
    // White on a dark bar (the default); dark text on a light bar, where
    // white would not show.
    void setOnLightBar(bool light);
    UILabel& mainLabel() const { return *m_main; }
    UILabel& subLabel() const { return *m_sub; }
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;

    Object* target() const { return m_target; }
    void setTarget(Object* target) { m_target = target; }
    const Action& action() const { return m_action; }
    void setAction(Action action) { m_action = std::move(action); }

private:
    explicit WorksheetTitleView(GraphicsRect frame);

    Object* m_target = nullptr;
    Action m_action;
    Ref<UILabel> m_main;
    Ref<UILabel> m_sub;
};

} // namespace kelmo
