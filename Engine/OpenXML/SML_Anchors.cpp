#include "Engine/OpenXML/SML_Anchors.h"

#include "Engine/Base/XML/XMLNamespaceScope.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace kelmo {

namespace {

std::u16string_view TrimSpace(std::u16string_view text)
{
    auto space = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; };
    while (!text.empty() && space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && space(text.back()))
        text.remove_suffix(1);
    return text;
}

Ref<String> DecimalText(int64_t value)
{
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return String::CreateFromLatin1(std::string_view(buffer, size_t(result.ptr - buffer)));
}

// Sets the text of the marker's child named local (same prefix as the
// marker), making it at index when missing; answers the child's index.
uint32_t SetChildText(
    XMLTag& marker, std::u16string_view prefix, std::u16string_view local, uint32_t index, const Ref<String>& text)
{
    for (uint32_t i = 0; i < marker.GetSubTagCount(); ++i) {
        XMLTag* child = marker.GetSubTag(i);
        std::u16string_view name = child->NameView();
        if (XMLNamespaceScope::LocalName(name) == local && XMLNamespaceScope::Prefix(name) == prefix) {
            child->SetCText(text.get());
            return i;
        }
    }
    std::u16string name(prefix);
    if (!name.empty())
        name += u':';
    name += local;
    Ref<String> qualified = String::Create(std::move(name));
    uint32_t at = std::min(index, marker.GetSubTagCount());
    XMLTag* child = marker.CreateSubTagEx(qualified.get(), false, at);
    child->SetCText(text.get());
    return at;
}

} // namespace

// ---- Measures

double SML_ST_UniversalMeasure::ToLogicalUnit(const String* text)
{
    std::u16string_view view = TrimSpace(text ? text->View() : std::u16string_view());
    bool negative = false;
    if (!view.empty() && (view.front() == u'-' || view.front() == u'+')) {
        negative = view.front() == u'-';
        view.remove_prefix(1);
    }
    // Accumulated in a double: a number of any length stays finite (300
    // digits would not, so the digits stop counting there).
    double value = 0;
    size_t digits = 0, at = 0;
    for (; at < view.size() && view[at] >= u'0' && view[at] <= u'9'; ++at) {
        if (++digits <= 300)
            value = value * 10 + double(view[at] - u'0');
    }
    // A universal measure ("0.1in", "2.5cm") is a number with its unit; a
    // bare number is EMU, its fraction cut.
    double fraction = 0, scale = 1;
    size_t unit = at;
    if (unit < view.size() && view[unit] == u'.') {
        for (++unit; unit < view.size() && view[unit] >= u'0' && view[unit] <= u'9'; ++unit) {
            if (scale > 1e-300) {
                scale /= 10;
                fraction += scale * double(view[unit] - u'0');
            }
        }
    }
    if (digits && view.size() - unit == 2) {
        static constexpr struct {
            std::u16string_view name;
            double perInch;
        } kUnits[] = { { u"in", 1 }, { u"cm", 2.54 }, { u"mm", 25.4 }, { u"pt", 72 }, { u"pc", 6 }, { u"pi", 6 } };
        for (const auto& u : kUnits) {
            if (view.substr(unit) == u.name)
                return (negative ? -(value + fraction) : value + fraction) / u.perInch;
        }
    }
    return (negative ? -value : value) / kEMUPerInch;
}

int64_t SML_ST_UniversalMeasure::FromLogicalUnit(double inches)
{
    if (std::isnan(inches))
        return 0;
    double emu = inches * kEMUPerInch;
    // Inches that stand for a half EMU rarely multiply back to exactly .5:
    // within a millionth of an EMU (plus the rounding of large values) of a
    // half it counts as one, so that it goes away from zero as a half should;
    // a whole EMU read from a file comes back unchanged.
    const double half = std::trunc(emu) + (emu < 0 ? -0.5 : 0.5);
    if (std::fabs(emu - half) <= 1e-6 + 1e-12 * std::fabs(emu))
        emu = half;
    emu = std::round(emu);
    if (emu >= 9.2e18)
        return INT64_MAX;
    if (emu <= -9.2e18)
        return INT64_MIN;
    return static_cast<int64_t>(emu);
}

// ---- Markers

bool SML_MarkerBase::ReadIndex(const OpenXMLBase* element, uint32_t* index)
{
    const String* text = element ? element->GetCText() : nullptr;
    std::u16string_view view = TrimSpace(text ? text->View() : std::u16string_view());
    if (view.empty())
        return false;
    uint64_t value = 0;
    for (char16_t c : view) {
        if (c < u'0' || c > u'9')
            return false;
        value = value * 10 + uint64_t(c - u'0');
        if (value > UINT32_MAX)
            return false;
    }
    if (index)
        *index = uint32_t(value);
    return true;
}

bool SML_anchor_Base::SetAnchorPosition(XMLTag* marker, uint32_t col, double colOffset, uint32_t row, double rowOffset)
{
    if (!marker)
        return false;
    std::u16string prefix(XMLNamespaceScope::Prefix(marker->NameView()));
    uint32_t at = SetChildText(*marker, prefix, u"col", 0, DecimalText(col));
    at = SetChildText(
        *marker, prefix, u"colOff", at + 1, DecimalText(SML_ST_UniversalMeasure::FromLogicalUnit(colOffset)));
    at = SetChildText(*marker, prefix, u"row", at + 1, DecimalText(row));
    SetChildText(*marker, prefix, u"rowOff", at + 1, DecimalText(SML_ST_UniversalMeasure::FromLogicalUnit(rowOffset)));
    return true;
}

bool SML_anchor_Base::SetAnchorPair(
    XMLTag* element, std::u16string_view xName, std::u16string_view yName, double x, double y)
{
    if (!element || !std::isfinite(x) || !std::isfinite(y))
        return false;
    element->SetAttributeEx(
        String::Create(xName).get(), DecimalText(SML_ST_UniversalMeasure::FromLogicalUnit(x)).get(), true, true);
    element->SetAttributeEx(
        String::Create(yName).get(), DecimalText(SML_ST_UniversalMeasure::FromLogicalUnit(y)).get(), true, true);
    return true;
}

} // namespace kelmo
