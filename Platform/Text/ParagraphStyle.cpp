/*
 * Cleans a paragraph's settings once, when the style is made, then answers questions about line
 * heights and tab stops from them. The later arithmetic relies on that cleaning: the walk over the
 * tab stops needs them sorted, and the height code tests its multiple, step and bounds only
 * against 0. The queries change nothing, so their answers depend only on the settings and the
 * arguments.
 */
#include "Platform/Text/ParagraphStyle.h"

#include "Platform/Text/TextLayoutLimits.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

namespace {

double Length(double value, double fallback = 0)
{
    if (!std::isfinite(value))
        return fallback;
    return std::clamp(value, -TextLayoutLimits::kMaxLength, TextLayoutLimits::kMaxLength);
}

} // namespace

Ref<ParagraphStyle> ParagraphStyle::Create(ParagraphStyleSettings settings)
{
    // The reference names the by-value argument itself, so the move at the end carries every
    // correction made through it.
    ParagraphStyleSettings& s = settings;
    s.lineHeightMultiple
        = std::isfinite(s.lineHeightMultiple) && s.lineHeightMultiple > 0 ? std::min(s.lineHeightMultiple, 1000.0) : 0;
    s.lineHeightStep = std::isfinite(s.lineHeightStep) && s.lineHeightStep > 0 ? std::min(s.lineHeightStep, 1.0) : 0;
    s.emLineHeight = std::isfinite(s.emLineHeight) && s.emLineHeight > 0 ? std::min(s.emLineHeight, 10.0) : 0;
    s.emAscentShare = std::isfinite(s.emAscentShare) ? std::clamp(s.emAscentShare, 0.0, 1.0) : 0;
    // A negative bound becomes 0, which for the maximum means that there is no bound.
    s.minimumLineHeight = std::max(0.0, Length(s.minimumLineHeight));
    s.maximumLineHeight = std::max(0.0, Length(s.maximumLineHeight));
    s.fixedHeightAscentShare
        = std::isfinite(s.fixedHeightAscentShare) ? std::clamp(s.fixedHeightAscentShare, 0.0, 1.0) : 0;
    s.lineGridPitch = std::max(0.0, Length(s.lineGridPitch));
    s.headIndent = Length(s.headIndent);
    s.firstLineHeadIndent = Length(s.firstLineHeadIndent);
    s.tailIndent = Length(s.tailIndent);
    s.paragraphSpacing = std::max(0.0, Length(s.paragraphSpacing));
    s.defaultTabInterval = Length(s.defaultTabInterval, 36);
    // An interval of 0 or less goes back to 36, while a positive one that is too small is raised
    // to the minimum.
    if (s.defaultTabInterval < TextLayoutLimits::kMinDefaultTabInterval)
        s.defaultTabInterval = s.defaultTabInterval > 0 ? TextLayoutLimits::kMinDefaultTabInterval : 36;
    // This has to come before the sort: a NaN location would break the strict ordering
    // std::stable_sort requires.
    std::erase_if(s.tabStops, [](const TextTab& tab) { return !std::isfinite(tab.location); });
    for (TextTab& tab : s.tabStops) {
        tab.location = Length(tab.location);
        if (tab.alignment != TextAlignment::kRight && tab.alignment != TextAlignment::kCenter)
            tab.alignment = TextAlignment::kLeft;
        // A point that is a control or half a pair aligns on nothing.
        if (tab.alignment != TextAlignment::kLeft || tab.decimalPoint < 0x20
            || (tab.decimalPoint >= 0xD800 && tab.decimalPoint < 0xE000))
            tab.decimalPoint = 0;
    }
    // Stops at the same location keep the order they were given in.
    std::stable_sort(s.tabStops.begin(), s.tabStops.end(),
        [](const TextTab& a, const TextTab& b) { return a.location < b.location; });
    return adoptRef(new ParagraphStyle(std::move(settings)));
}

double ParagraphStyle::LineHeight(double ascent, double descent, double leading) const
{
    double height = ascent + descent + leading;
    const double step = m_settings.lineHeightStep;
    // The step takes part only together with a multiple; without one the plain sum goes on to the
    // bounds.
    if (m_settings.lineHeightMultiple > 0 && step > 0) {
        // Each of the face's measures is rounded to the step on its own, as
        // the product measures them, before they are added: first to a sixth
        // of the step, then to the step.
        auto steps = [step](double v) { return std::round(std::round(v / step * 6) / 6); };
        // A measure of 10.45 steps is first 62.7 sixths, rounded to 63, which is 10.5 steps and so
        // rounds to 11, where rounding once would give 10. A sum of 240 steps at a multiple of
        // 1.08 is 259.2 steps, cut to 259.
        height = (steps(ascent) + steps(descent) + steps(leading)) * step;
        // A hair over the step for the product's own rounding.
        height = std::floor(height * m_settings.lineHeightMultiple / step + 1e-6) * step;
    } else if (m_settings.lineHeightMultiple > 0)
        height *= m_settings.lineHeightMultiple;
    height = std::max(height, m_settings.minimumLineHeight);
    if (m_settings.maximumLineHeight > 0)
        height = std::min(height, m_settings.maximumLineHeight);
    return height;
}

double ParagraphStyle::GridLineHeight(double height) const
{
    const double pitch = m_settings.lineGridPitch;
    // Written as a negated test so that a NaN pitch would also leave the height alone.
    if (!(pitch > 0) || FixesLineHeight() || !std::isfinite(height))
        return height;
    // A multiple spaces the whole pitches the line's single height takes.
    const double multiple = m_settings.lineHeightMultiple > 0 ? m_settings.lineHeightMultiple : 1;
    // A hair under a whole pitch stays on it.
    const double pitches = std::max(1.0, std::ceil(height / multiple / pitch - 1e-6));
    // The height passed in already holds the multiple. With a pitch of 18 and a multiple of 1.5, a
    // height of 30 is a single height of 20, which takes 2 pitches, so the line is 2 * 18 * 1.5 =
    // 54 high.
    return std::min(pitches * pitch * multiple, TextLayoutLimits::kMaxLength);
}

bool ParagraphStyle::FixesLineHeight() const
{
    // LineHeight applies the maximum last, so a minimum of 14 with a maximum of 12 fixes lines at
    // 12 just as equal bounds would.
    return m_settings.maximumLineHeight > 0 && m_settings.minimumLineHeight >= m_settings.maximumLineHeight;
}

std::vector<TextTab> ParagraphStyle::TabStopsWithin(double width) const
{
    std::vector<TextTab> stops;
    double last = 0;
    for (const TextTab& tab : m_settings.tabStops) {
        // The stops are sorted, so the first one past the width ends the walk.
        if (tab.location > width)
            break;
        if (tab.location <= 0)
            continue;
        stops.push_back(tab);
        last = tab.location;
    }
    const double interval = m_settings.defaultTabInterval;
    // Default stops stand on multiples of the interval from the leading edge, not at a distance
    // from the last explicit stop. With an interval of 36, a last stop at 50 is followed by 72,
    // and one at 72 by 108, never by itself.
    double next = (std::floor(last / interval) + 1) * interval;
    // The count bounds the list when the width is huge or infinite.
    for (size_t added = 0; next <= width && added < TextLayoutLimits::kMaxDefaultTabStops; ++added) {
        stops.push_back({ TextAlignment::kLeft, next });
        next += interval;
    }
    return stops;
}

} // namespace kelmo
