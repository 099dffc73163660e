#pragma once

// What the grid draws for a data bar: the bar's colours on each side of
// its axis, the axis's place as a fraction of the cell's width from the
// left edge, and whether the bar has a gradient and the value is drawn too.
// A data-bar rule makes one or two of these; per-cell results and the grid
// borrow them. A BarInfo never changes after it is made.

#include "Engine/Base/Drawing/KelmoColor.h"
#include "Platform/Foundation/Object.h"

#include <cstdint>
#include <utility>

namespace kelmo {

class BarInfo final : public Object {
public:
    // Colours may be none: no border, no axis line.
    static Ref<BarInfo> Create(RefPtr<KelmoColor> positiveFill, RefPtr<KelmoColor> positiveBorder,
        RefPtr<KelmoColor> negativeFill, RefPtr<KelmoColor> negativeBorder, RefPtr<KelmoColor> axis,
        double axisPosition, bool gradient, bool showValue)
    {
        Ref<BarInfo> info = adoptRef(new BarInfo());
        info->m_pPositiveFillColor = std::move(positiveFill);
        info->m_pPositiveBorderColor = std::move(positiveBorder);
        info->m_pNegativeFillColor = std::move(negativeFill);
        info->m_pNegativeBorderColor = std::move(negativeBorder);
        info->m_pAxisColor = std::move(axis);
        info->m_dAxisPosition = axisPosition;
        info->m_bGradient = gradient;
        info->m_bShowValue = showValue;
        return info;
    }
    KelmoColor* GetPositiveFillColor() const { return m_pPositiveFillColor.get(); }
    KelmoColor* GetPositiveBorderColor() const { return m_pPositiveBorderColor.get(); }
    KelmoColor* GetNegativeFillColor() const { return m_pNegativeFillColor.get(); }
    KelmoColor* GetNegativeBorderColor() const { return m_pNegativeBorderColor.get(); }
    KelmoColor* GetAxisColor() const { return m_pAxisColor.get(); }
    double GetAxisPosition() const { return m_dAxisPosition; }
    bool HasGradient() const { return m_bGradient; }
    bool GetShowValue() const { return m_bShowValue; }

private:
    BarInfo() = default;
    RefPtr<KelmoColor> m_pPositiveFillColor;
    RefPtr<KelmoColor> m_pPositiveBorderColor;
    RefPtr<KelmoColor> m_pNegativeFillColor;
    RefPtr<KelmoColor> m_pNegativeBorderColor;
    RefPtr<KelmoColor> m_pAxisColor;
    double m_dAxisPosition = 0;
    bool m_bGradient = true;
    bool m_bShowValue = true;
};

} // namespace kelmo
