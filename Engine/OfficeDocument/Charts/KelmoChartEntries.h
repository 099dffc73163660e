#pragma once

// The entry lists of the chart model (categories, series, their values):
// grown on demand up to a cap, written with a count and empty entries as new
// ones, read with the count checked against the bytes left first.

#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/OfficeDocument/Drawing/DrawingLimits.h"
#include "Platform/Foundation/Object.h"

#include <vector>

namespace kelmo::ChartEntries {

template <typename T> T* GetOrCreateEntry(std::vector<RefPtr<T>>& entries, uint32_t index)
{
    if (index >= DrawingLimits::kMaxChartDataCount)
        return nullptr;
    if (index >= entries.size())
        entries.resize(size_t(index) + 1);
    if (!entries[index])
        entries[index] = T::Create();
    return entries[index].get();
}

template <typename T> uint32_t EntriesLength(const std::vector<RefPtr<T>>& entries)
{
    uint32_t length = 2;
    for (const RefPtr<T>& entry : entries)
        length += entry ? entry->GetLength() : T::Create()->GetLength();
    return length;
}

template <typename T> bool WriteEntries(BaseBinaryOutputStream* stream, const std::vector<RefPtr<T>>& entries)
{
    if (!MobileHelper::WriteUShort(stream, static_cast<uint16_t>(entries.size())))
        return false;
    for (const RefPtr<T>& entry : entries) {
        // An empty entry goes out as a new one, keeping the indexes.
        bool written = entry ? entry->Write(stream) : T::Create()->Write(stream);
        if (!written)
            return false;
    }
    return true;
}

// Stops at the first failed read; a count the remaining bytes cannot hold
// is refused before any entry is made.
template <typename T> bool ReadEntries(BaseBinaryInputStream* stream, std::vector<RefPtr<T>>& entries)
{
    uint16_t count = 0;
    if (!MobileHelper::ReadUShort(stream, &count, false))
        return false;
    if (count > stream->GetBytesRemaining() / T::kMinimumLength)
        return false;
    if (entries.size() + count > DrawingLimits::kMaxChartDataCount)
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        Ref<T> entry = T::Create();
        if (!entry->Read(stream))
            return false;
        entries.push_back(std::move(entry));
    }
    return true;
}

} // namespace kelmo::ChartEntries
