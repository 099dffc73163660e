#include "Engine/XLSX/XLSXCol.h"

#include "Engine/XLSX/XLSXLimits.h"
#include "Engine/XLSX/XLSXXMLHelper.h"

#include <algorithm>

namespace kelmo {

void XLSXCol::Setup()
{
    if (m_bSetup)
        return;
    m_bSetup = true;
    int64_t min = 0;
    int64_t max = 0;
    // Past the sheet is clamped to its last column; min after max covers
    // nothing.
    if (!XLSXXMLHelper::ParseUnsigned(XLSXXMLHelper::RawValue(*m_pXMLColTag, u"min"), INT64_MAX / 16, &min)
        || !XLSXXMLHelper::ParseUnsigned(XLSXXMLHelper::RawValue(*m_pXMLColTag, u"max"), INT64_MAX / 16, &max)
        || min < 1 || max < min)
        return;
    m_uiMin = static_cast<int32_t>(std::min<int64_t>(min - 1, XLSXLimits::kLastColumn));
    m_uiMax = static_cast<int32_t>(std::min<int64_t>(max - 1, XLSXLimits::kLastColumn));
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
    if (!XLSXXMLHelper::ParseReal(XLSXXMLHelper::RawValue(*m_pXMLColTag, u"width"), &width) || !(width > 0))
        return -1;
    return std::min(width, XLSXLimits::kMaxColumnWidth);
}

int32_t XLSXCol::GetHidden() const
{
    bool present = false;
    std::u16string_view value = XLSXXMLHelper::RawValue(*m_pXMLColTag, u"hidden", &present);
    if (!present)
        return -1;
    return value == u"1" || value == u"true" ? 1 : 0;
}

} // namespace kelmo
