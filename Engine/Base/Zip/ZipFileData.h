#pragma once

// The bytes of one ZIP entry as stored in the archive (compressed or not).
// They are either a buffer of their own, a view of a range of the archive's
// bytes (an entry read from an archive in memory keeps a reference to the
// archive's Data and copies nothing until it is decompressed), or a range of
// an archive left where it lies, read when first asked for or piece by
// piece (ReadInPieces) without being held.

#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Platform/Foundation/Data.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <span>

namespace kelmo {

class ZipFileData : public Object {
public:
    static Ref<ZipFileData> Create() { return adoptRef(new ZipFileData()); }

    // The stored bytes become all of data, whose reference is taken over
    // (null clears them).
    void SetData(RefPtr<Data>&& data)
    {
        m_uiLength = data ? static_cast<uint32_t>(std::min<size_t>(data->Length(), UINT32_MAX)) : 0;
        m_uiOffset = 0;
        m_pData = std::move(data);
        m_pStream = nullptr;
    }
    // The stored bytes become the length bytes at offset of source, which is
    // kept alive; nothing is copied. False, and nothing changes, when the
    // range does not lie within source.
    bool SetView(Ref<Data>&& source, uint32_t offset, uint32_t length)
    {
        if (offset > source->Length() || length > source->Length() - offset)
            return false;
        m_pData = std::move(source);
        m_pStream = nullptr;
        m_uiOffset = offset;
        m_uiLength = length;
        return true;
    }

    // The stored bytes become the length bytes at offset of source, read
    // from it when first asked for (the caller has checked that the range
    // lies within the stream).
    void SetRange(Ref<BaseBinaryInputStream>&& source, uint32_t offset, uint32_t length)
    {
        m_pData = nullptr;
        m_pStream = std::move(source);
        m_uiOffset = offset;
        m_uiLength = length;
    }

    // The stored bytes, valid while this object lives; empty when there are
    // none, and when a range left in its file can no longer be read whole
    // (the file shrank or failed).
    std::span<const uint8_t> GetBytes() const noexcept
    {
        if (m_pStream && !m_pData)
            LoadRange();
        if (m_pStream)
            return m_pData ? m_pData->Span() : std::span<const uint8_t>();
        return m_pData ? m_pData->Span().subspan(m_uiOffset, m_uiLength) : std::span<const uint8_t>();
    }
    // Hands the stored bytes to sink in pieces (one piece when they are in
    // memory); a range left in its file is read through one reused block and
    // not kept. False when sink answered false or the file could not give
    // every byte.
    using PieceSink = std::function<bool(std::span<const uint8_t>)>;
    bool ReadInPieces(const PieceSink& sink) const;
    uint32_t GetLength() const noexcept { return m_uiLength; }
    // True for a range of an archive left in its file, not yet read whole.
    bool IsLeftInFile() const noexcept { return m_pStream && !m_pData; }
    bool HasBytes() const noexcept { return m_pData != nullptr || m_pStream != nullptr; }
    // The buffer the stored bytes lie in, borrowed: exactly the stored bytes
    // unless IsView, when it is the whole archive. Null when there are none.
    Data* GetSource() const noexcept
    {
        if (m_pStream && !m_pData)
            LoadRange();
        return m_pData.get();
    }
    // True when the stored bytes are a part of a larger buffer (or of a file).
    bool IsView() const noexcept
    {
        return m_pStream || (m_pData && (m_uiOffset != 0 || m_uiLength != m_pData->Length()));
    }

private:
    ZipFileData() = default;
    // Reads a range left in its file into a buffer of its own.
    void LoadRange() const noexcept;

    mutable RefPtr<Data> m_pData;
    RefPtr<BaseBinaryInputStream> m_pStream;
    uint32_t m_uiOffset = 0;
    uint32_t m_uiLength = 0;
};

} // namespace kelmo
