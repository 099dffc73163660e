#pragma once

// The "Effects" page of a drawing object's style tabs: one opacity slider
// from 0 (see-through) to 1 (opaque) with its percentage beside it. Every
// value the slider reports goes to the delegate at once; the page keeps
// no object.

#include "Platform/UI/UITableView.h"

namespace kelmo {

class EffectsChooserView;
class KelmoGraphicObjectBase;
class UILabel;
class UISlider;

class EffectsViewDelegate {
public:
    virtual ~EffectsViewDelegate() = default;
    // value: the new opacity, 0 to 1, unrounded.
    virtual void TransparencyChanged(double value, EffectsChooserView& chooser) = 0;
};

class EffectsChooserView final : public UITableView, public UITableViewDataSource, public UITableViewDelegate {
public:
    static constexpr double kSliderX = 20;
    static constexpr double kLabelWidth = 100;

    // Always grouped, whatever style is asked for.
    static Ref<EffectsChooserView> initWithFrame(
        GraphicsRect frame, UITableViewStyle style = UITableViewStyle::kGrouped);
    ~EffectsChooserView() override;

    EffectsViewDelegate* viewDelegate() const { return m_viewDelegate; }
    void setViewDelegate(EffectsViewDelegate* delegate) { m_viewDelegate = delegate; }
    // Shows the opacity of the object's displayed fill (1 without one).
    void SetKelmoGraphicObjectBase(KelmoGraphicObjectBase* object);
    // The slider at the value (kept in 0 to 1; a value that is no number
    // leaves it), the label at its truncated percentage.
    void SetSliderValue(double value);
    void sliderChanged(UISlider& slider);
    void EnsureSliderCreated();
    UISlider* slider() const { return m_pSlider.get(); }
    UILabel* label() const { return m_label.get(); }

    long numberOfSectionsInTableView(UITableView&) override { return 1; }
    long numberOfRowsInSection(UITableView&, long section) override { return section == 0 ? 1 : 0; }
    std::optional<std::u16string> titleForHeaderInSection(UITableView&, long section) override;
    std::optional<UIIndexPath> willSelectRowAtIndexPath(UITableView&, UIIndexPath) override { return std::nullopt; }
    RefPtr<UITableViewCell> cellForRowAtIndexPath(UITableView& table, UIIndexPath path) override;

private:
    explicit EffectsChooserView(GraphicsRect frame);
    EffectsViewDelegate* m_viewDelegate = nullptr;
    RefPtr<UISlider> m_pSlider;
    RefPtr<UILabel> m_label;
};

} // namespace kelmo
