/*
 * Reads and edits the column range, style, width and hidden flag of one element. The range is
 * parsed on first use and then kept in zero-based fields, while style, width and hidden are parsed
 * from the attributes at each call. Setters write the element directly and then tell the sheet, so
 * element and kept range must change together.
 */
#include "Engine/XLSX/XLSXCol.h"

#include "Engine/XLSX/XLSXLimits.h"
#include "Engine/XLSX/XLSXSheet.h"
#include "Engine/XLSX/XLSXXMLHelper.h"

#include <algorithm>

namespace kelmo {

void XLSXCol::Setup()
{
    if (m_bSetup)
        return;
    // Set before parsing, so an unusable range is not parsed again: both bounds stay -1 and the
    // entry stays malformed.
    m_bSetup = true;
    int64_t min = 0;
    int64_t max = 0;
    // Past the sheet is clamped to its last column; min after max covers
    // nothing.
    if (!XLSXXMLHelper::ParseUnsigned(XLSXXMLHelper::RawValue(*m_pXMLColTag, u"min"), INT64_MAX / 16, &min)
        || !XLSXXMLHelper::ParseUnsigned(XLSXXMLHelper::RawValue(*m_pXMLColTag, u"max"), INT64_MAX / 16, &max)
        || min < 1 || max < min)
        return;
    // One-based bounds become zero-based: min 5 and max 20000 give 4 and 16383, and the entry
    // counts as not well formed because its max was clamped.
    m_uiMin = static_cast<int32_t>(std::min<int64_t>(min - 1, XLSXLimits::kLastColumn));
    m_uiMax = static_cast<int32_t>(std::min<int64_t>(max - 1, XLSXLimits::kLastColumn));
    m_bWellFormed = max <= XLSXLimits::kMaxColumns;
}

bool XLSXCol::IsWellFormed()
{
    Setup();
    return m_bWellFormed;
}

void XLSXCol::MarkChanged()
{
    if (m_pXLSXWorksheet)
        m_pXLSXWorksheet->MarkChanged();
}

void XLSXCol::SetMin(int32_t column)
{
    // The other bound must be loaded before the comparison below, or it would still be -1.
    Setup();
    m_uiMin = std::clamp(column, 0, XLSXLimits::kLastColumn);
    m_pXMLColTag->SetAttribute(KSTR("min"), XLSXXMLHelper::Decimal(int64_t(m_uiMin) + 1).get());
    m_bWellFormed = m_uiMax >= m_uiMin;
    MarkChanged();
}

void XLSXCol::SetMax(int32_t column)
{
    Setup();
    m_uiMax = std::clamp(column, 0, XLSXLimits::kLastColumn);
    m_pXMLColTag->SetAttribute(KSTR("max"), XLSXXMLHelper::Decimal(int64_t(m_uiMax) + 1).get());
    // The max may be set while min is still -1, so min needs its own test here.
    m_bWellFormed = m_uiMin >= 0 && m_uiMax >= m_uiMin;
    MarkChanged();
}

void XLSXCol::SetStyleIndex(int32_t style)
{
    XLSXXMLHelper::SetValue(*m_pXMLColTag, u"style", style > 0 ? XLSXXMLHelper::Decimal(style).get() : nullptr);
    MarkChanged();
}

void XLSXCol::SetColWidth(double characters, int32_t bestFit)
{
    // Written as a negation so that NaN also becomes 0.
    if (!(characters >= 0))
        characters = 0;
    characters = std::min(characters, XLSXLimits::kMaxColumnWidth);
    if (bestFit == 0)
        XLSXXMLHelper::SetValue(*m_pXMLColTag, u"bestFit", nullptr);
    else if (bestFit == 1)
        m_pXMLColTag->SetAttribute(KSTR("bestFit"), KSTR("1"));
    m_pXMLColTag->SetAttribute(KSTR("width"), XLSXXMLHelper::Real(characters).get());
    m_pXMLColTag->SetAttribute(KSTR("customWidth"), KSTR("1"));
    MarkChanged();
}

void XLSXCol::SetHidden(int32_t value)
{
    XLSXXMLHelper::SetValue(*m_pXMLColTag, u"hidden", value == -1 ? nullptr : value == 1 ? KSTR("1") : KSTR("0"));
    MarkChanged();
}

int32_t XLSXCol::GetMin()
{
    Setup();
    return m_uiMin;
}

int32_t XLSXCol::GetMax()
{
    Setup();
    return m_uiMax;
}

int32_t XLSXCol::GetStyleIndex() const
{
    int32_t style = -1;
    return XLSXXMLHelper::ParseInt32(XLSXXMLHelper::RawValue(*m_pXMLColTag, u"style"), &style) && style >= 0 ? style
                                                                                                             : -1;
}

double XLSXCol::GetColWidth() const
{
    std::u16string_view custom = XLSXXMLHelper::RawValue(*m_pXMLColTag, u"customWidth");
    if (custom != u"1" && custom != u"true")
        return -1;
    double width = 0;
    // A width of 0 reads back as -1, even with customWidth set.
    if (!XLSXXMLHelper::ParseReal(XLSXXMLHelper::RawValue(*m_pXMLColTag, u"width"), &width) || !(width > 0))
        return -1;
    return std::min(width, XLSXLimits::kMaxColumnWidth);
}

int32_t XLSXCol::GetHidden() const
{
    bool present = false;
    std::u16string_view value = XLSXXMLHelper::RawValue(*m_pXMLColTag, u"hidden", &present);
    // An absent attribute stays distinct from an explicit false, which gives 0.
    if (!present)
        return -1;
    return value == u"1" || value == u"true" ? 1 : 0;
}

} // namespace kelmo
