#include "Engine/Base/Zip/ZipFileData.h"

#include "Platform/Foundation/Exception.h"

#include <memory>
#include <new>
#include <vector>

namespace kelmo {

namespace {

// The reused block of a piecewise read.
constexpr uint32_t kReadPiece = 256 * 1024;

} // namespace

void ZipFileData::LoadRange() const noexcept
{
    try {
        std::vector<uint8_t> bytes(m_uiLength);
        if (m_pStream->SetOffset(m_uiOffset) && m_pStream->ReadDataEx(bytes.data(), 0, m_uiLength, false))
            m_pData = Data::Create(std::move(bytes));
    } catch (...) {
        // Left unread: the entry shows no bytes and fails its checks.
    }
}

bool ZipFileData::ReadInPieces(const PieceSink& sink) const
{
    if (!m_pStream || m_pData)
        return GetBytes().empty() || sink(GetBytes());
    // Not zeroed: only what the read fills is handed on.
    std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[std::min(kReadPiece, m_uiLength)]);
    if (!block && m_uiLength)
        EngineException::RaiseOutOfMemory();
    if (!m_pStream->SetOffset(m_uiOffset))
        return false;
    for (uint32_t done = 0; done < m_uiLength;) {
        const uint32_t count = std::min(kReadPiece, m_uiLength - done);
        if (!m_pStream->ReadDataEx(block.get(), 0, count, false) || !sink(std::span<const uint8_t>(block.get(), count)))
            return false;
        done += count;
    }
    return true;
}

} // namespace kelmo
