/*
 * Fixed metrics are wrapped as callbacks, so both kinds of delegate pass through the same filter
 * in Answer, which runs the callback anew at each query and keeps no result.
 */
#include "Platform/Text/RunDelegate.h"

#include "Platform/Text/TextLayoutLimits.h"

#include <cmath>

namespace kelmo {

Ref<RunDelegate> RunDelegate::Create(Callbacks callbacks, RefPtr<Object> reference)
{
    return adoptRef(new RunDelegate(std::move(callbacks), std::move(reference)));
}

Ref<RunDelegate> RunDelegate::CreateWithSize(double ascent, double descent, double width, RefPtr<Object> reference)
{
    return Create({ [ascent](Object*) { return ascent; }, [descent](Object*) { return descent; },
                      [width](Object*) { return width; } },
        std::move(reference));
}

double RunDelegate::Answer(const std::function<double(Object*)>& callback) const
{
    // Invoking an empty std::function would throw, so a metric whose callback was never set reads
    // as 0.
    if (!callback)
        return 0;
    double value = callback(m_reference.get());
    if (!std::isfinite(value) || value < 0)
        return 0;
    return std::min(value, TextLayoutLimits::kMaxLength);
}

} // namespace kelmo
