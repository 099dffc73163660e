/*
 * Measures text by arithmetic alone, without any installed font. The view turns a style's size and
 * its own scale into a pixel size and keeps one font for each such size, which then answers from
 * metrics multiplied once at its creation.
 */
#include "App/Classes/WordProcessor/FixedMetricView.h"

#include <cmath>

namespace kelmo::wp {

namespace {

class FixedMetricFont final : public ViewFont {
public:
    static Ref<FixedMetricFont> Create(double pixels, const FixedMetricView::Metrics& metrics)
    {
        return adoptRef(new FixedMetricFont(pixels, metrics));
    }

protected:
    TextSize measureOnOneLine(std::u16string_view text) const override
    {
        // Size 12 at scale 2 gives 24 pixels, so with the default metrics five units measure 60
        // wide and 30 high. Empty text has no width but keeps the line height.
        return { static_cast<double>(text.size()) * m_advance, m_lineHeight };
    }

private:
    FixedMetricFont(double pixels, const FixedMetricView::Metrics& metrics)
        : ViewFont(-metrics.descender * pixels),
          m_advance(metrics.advance * pixels),
          m_lineHeight(metrics.lineHeight * pixels)
    {
    }
    double m_advance;
    double m_lineHeight;
};

} // namespace

RefPtr<ViewFont> FixedMetricView::FontFromStyle(const StyleObject& style)
{
    double pixels = style.fontSize * m_scale;
    // Hostile sizes and zooms measure as nothing rather than as NaN.
    if (!std::isfinite(pixels) || pixels < 0)
        pixels = 0;
    auto found = m_fonts.find(pixels);
    if (found != m_fonts.end())
        return found->second.get();
    Ref<ViewFont> font = FixedMetricFont::Create(pixels, m_metrics);
    m_fonts.emplace(pixels, font);
    return font;
}

} // namespace kelmo::wp
