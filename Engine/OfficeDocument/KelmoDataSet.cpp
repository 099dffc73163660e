/*
 * Stores chart data in binary form: a colour and a label, then for a series a 16-bit count and
 * that many x/y pairs. The series leaves its head to the base class and each pair to
 * KelmoDataValue, so the length, write and read methods of all three must stay in step. Entries of
 * a series are created on demand and may be null in between.
 */
#include "Engine/OfficeDocument/KelmoDataSet.h"

#include "Engine/Base/BaseBinaryInputStream.h"
#include "Engine/Base/ColorTransformHelper.h"
#include "Engine/Base/MobileHelper.h"
#include "Engine/Base/ObjectRef.h"
#include "Platform/Foundation/Exception.h"

namespace kelmo {

uint32_t KelmoDataSetBase::GetColor() const
{
    // The colour is kept in RGBA order and converted on each call.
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
    ObjectRef label;
    // A string that cannot be read may raise an exception; it becomes false here, so callers have
    // one kind of failure to handle.
    try {
        if (!MobileHelper::ReadString_(stream, label, true))
            return false;
    } catch (const EngineException&) {
        return false;
    }
    // Assigned only after both reads succeeded, so a failed read keeps the former colour and
    // label.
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
    // The limit is tested before the resize, so a wild index cannot grow the vector; callers must
    // expect null.
    if (index >= DrawingLimits::kMaxChartDataCount)
        return nullptr;
    // Index 5 on an empty series makes six entries, of which only the last is filled; entries 0 to
    // 4 stay null.
    if (index >= m_pData.size())
        m_pData.resize(size_t(index) + 1);
    if (!m_pData[index])
        m_pData[index] = KelmoDataValue::Create();
    return m_pData[index].get();
}

uint32_t KelmoDataSeries::GetLength() const
{
    // The 2 is the count field. Null entries count in full because Write gives them a value.
    return KelmoDataSetBase::GetLength() + 2 + GetDataValueCount() * KelmoDataValue::GetLength();
}

bool KelmoDataSeries::Write(BaseBinaryOutputStream* stream) const
{
    if (!KelmoDataSetBase::Write(stream) || !MobileHelper::WriteUShort(stream, static_cast<uint16_t>(m_pData.size())))
        return false;
    for (const RefPtr<KelmoDataValue>& value : m_pData) {
        // An empty entry goes out as a new value, keeping the indexes.
        bool written = value ? value->Write(stream) : KelmoDataValue::Create()->Write(stream);
        if (!written)
            return false;
    }
    return true;
}

bool KelmoDataSeries::Read(BaseBinaryInputStream* stream)
{
    if (!KelmoDataSetBase::Read(stream))
        return false;
    uint16_t count = 0;
    if (!MobileHelper::ReadUShort(stream, &count, false))
        return false;
    if (count > stream->GetBytesRemaining() / KelmoDataValue::GetLength())
        return false;
    // Values read are appended to those already held, so the limit applies to the sum.
    if (m_pData.size() + count > DrawingLimits::kMaxChartDataCount)
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        Ref<KelmoDataValue> value = KelmoDataValue::Create();
        if (!value->Read(stream))
            return false;
        m_pData.push_back(std::move(value));
    }
    return true;
}

} // namespace kelmo
