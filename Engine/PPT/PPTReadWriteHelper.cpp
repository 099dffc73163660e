/*
 * Registers live records and keeps the id counters above the values reported: a record added under
 * id 7 raises the next free id to 8 unless it is higher already.
 */
#include "Engine/PPT/PPTReadWriteHelper.h"

#include <limits>

namespace kelmo {

void PPTReadWriteHelper::AddLiveRecord(Ref<PPTRecordBase> record, uint32_t persistId)
{
    m_pLiveRecords.push_back(LiveRecordHolder::Create(std::move(record), persistId));
    Raise(m_nextPersistId, persistId);
}

uint32_t PPTReadWriteHelper::AddNextLiveRecord(Ref<PPTRecordBase> record)
{
    uint32_t persistId = m_nextPersistId;
    AddLiveRecord(std::move(record), persistId);
    return persistId;
}

void PPTReadWriteHelper::UpdateNextPlaceholderPosition(int32_t position)
{
    // The maximum is skipped because adding 1 would overflow.
    if (position != std::numeric_limits<int32_t>::max() && position >= m_nextPlaceholderPosition)
        m_nextPlaceholderPosition = position + 1;
}

} // namespace kelmo
