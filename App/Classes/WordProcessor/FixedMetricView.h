#pragma once

// A view whose fonts have fixed metrics, for tests and for layouts that must
// not depend on installed fonts: every UTF-16 unit advances by
// advance x size x scale, a line is lineHeight x size x scale high and the
// descender is -descender x size x scale. The defaults are binary fractions,
// so widths are exact.

#include "App/Classes/WordProcessor/ViewFont.h"
#include "App/Classes/WordProcessor/WPDocument.h"

#include <map>

namespace kelmo::wp {

class FixedMetricView final : public RegisteredDocumentView {
public:
    struct Metrics {
        double advance = 0.5;
        double lineHeight = 1.25;
        double descender = 0.25;
    };
    explicit FixedMetricView(double scale) : FixedMetricView(scale, Metrics()) { }
    FixedMetricView(double scale, Metrics metrics) : m_scale(scale), m_metrics(metrics) { }

    double getScaleFactor() const override { return m_scale; }
    // One font per size x scale; bold, italic and face do not change it.
    RefPtr<ViewFont> FontFromStyle(const StyleObject& style) override;

private:
    double m_scale;
    Metrics m_metrics;
    std::map<double, Ref<ViewFont>> m_fonts;
};

} // namespace kelmo::wp
