/*
 * Saves and loads chart colours, labels and point values. The shared base handles colour and
 * label; a series calls it first and then hands its list to the ChartEntries helpers, so length,
 * writing and reading must all keep that order.
 */
#include "Engine/OfficeDocument/Charts/KelmoDataSet.h"

#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Drawing/ColorTransformHelper.h"
#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Base/Helpers/ObjectRef.h"
#include "Engine/OfficeDocument/Charts/KelmoChartEntries.h"

namespace kelmo {

uint32_t KelmoDataSetBase::GetColor() const
{
    return ColorTransformHelper::RGBAToClientColor(m_color_);
}

uint32_t KelmoDataSetBase::GetLength() const
{
    return 4 + MobileHelper::GetStringLength(m_psLabel_.get());
}

bool KelmoDataSetBase::Write(BaseBinaryOutputStream* stream) const
{
    return MobileHelper::WriteColor(stream, m_color_) && MobileHelper::WriteString_(stream, m_psLabel_.get());
}

bool KelmoDataSetBase::Read(BaseBinaryInputStream* stream)
{
    uint32_t color = 0;
    if (!MobileHelper::ReadColor(stream, &color))
        return false;
    // Colour and label are held in locals until both reads succeed, so a failed label cannot leave
    // a new colour beside an old label.
    ObjectRef label;
    if (!MobileHelper::TryReadString_(stream, label, true))
        return false;
    m_color_ = color;
    m_psLabel_ = label.TakeStr();
    return true;
}

bool KelmoDataValue::Write(BaseBinaryOutputStream* stream) const
{
    return MobileHelper::WriteDouble(stream, m_dXValue) && MobileHelper::WriteDouble(stream, m_dYValue);
}

bool KelmoDataValue::Read(BaseBinaryInputStream* stream)
{
    double x = 0;
    double y = 0;
    if (!MobileHelper::ReadDouble(stream, &x) || !MobileHelper::ReadDouble(stream, &y))
        return false;
    m_dXValue = x;
    m_dYValue = y;
    return true;
}

KelmoDataValue* KelmoDataSeries::GetOrCreateDataValue(uint32_t index)
{
    return ChartEntries::GetOrCreateEntry(m_pData, index);
}

uint32_t KelmoDataSeries::GetLength() const
{
    // Three values add 2 + 3 * 16 = 50 bytes to the base length.
    return KelmoDataSetBase::GetLength() + ChartEntries::EntriesLength(m_pData);
}

bool KelmoDataSeries::Write(BaseBinaryOutputStream* stream) const
{
    return KelmoDataSetBase::Write(stream) && ChartEntries::WriteEntries(stream, m_pData);
}

bool KelmoDataSeries::Read(BaseBinaryInputStream* stream)
{
    // The base part is already stored when the values are read, so a failure among them leaves the
    // new colour and label in place.
    return KelmoDataSetBase::Read(stream) && ChartEntries::ReadEntries(stream, m_pData);
}

} // namespace kelmo
