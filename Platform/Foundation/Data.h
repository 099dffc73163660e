#pragma once

// Byte buffers. Data content never changes after creation; MutableData is the
// growable kind. Sizes are bounded by what the caller actually holds: nothing
// here allocates from a length it was merely told.

#include "Object.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace kelmo {

class MutableData;

// Heap bytes that are not zeroed when allocated, for a buffer its owner
// fills at once (a whole-file read): zeroing a large buffer first costs as
// much as the read. Large blocks come straight from the system in 2 MiB
// pages where it offers them. Move-only; the memory is freed (not wiped)
// with the block.
class ByteBlock {
public:
    ByteBlock() = default;
    // A block of length bytes; an empty block when memory runs out.
    static ByteBlock Allocate(size_t length);
    // A block moved from is empty (its length too, so a later WipeAndFree
    // touches nothing).
    ByteBlock(ByteBlock&& other) noexcept
        : m_bytes(std::move(other.m_bytes)),
          m_length(std::exchange(other.m_length, 0))
    {
    }
    ByteBlock& operator=(ByteBlock&& other) noexcept
    {
        m_bytes = std::move(other.m_bytes);
        m_length = std::exchange(other.m_length, 0);
        return *this;
    }

    uint8_t* Bytes() const noexcept { return m_bytes.get(); }
    size_t Length() const noexcept { return m_length; }
    // Only shortens: the bytes past length are no longer part of the block.
    void Shorten(size_t length) noexcept
    {
        if (length < m_length)
            m_length = length;
    }
    // Overwrites every byte with zero (a secret may be inside) and empties
    // the block.
    void WipeAndFree() noexcept;

private:
    struct Release {
        size_t mappedLength; // non-zero: the block is a mapping of this size
        void operator()(uint8_t* bytes) const noexcept;
    };
    std::unique_ptr<uint8_t, Release> m_bytes;
    size_t m_length = 0;
};

class Data : public Object {
public:
    static Ref<Data> Create() { return adoptRef(new Data()); }
    static Ref<Data> Create(std::span<const uint8_t> bytes)
    {
        return adoptRef(new Data(std::vector<uint8_t>(bytes.begin(), bytes.end())));
    }
    static Ref<Data> Create(std::vector<uint8_t>&& bytes) { return adoptRef(new Data(std::move(bytes))); }
    // Takes the block's bytes without copying them.
    static Ref<Data> Create(ByteBlock&& block) { return adoptRef(new Data(std::move(block))); }

    size_t Length() const noexcept { return m_block.Bytes() ? m_block.Length() : m_bytes.size(); }
    bool IsEmpty() const noexcept { return Length() == 0; }
    const uint8_t* Bytes() const noexcept { return m_block.Bytes() ? m_block.Bytes() : m_bytes.data(); }
    std::span<const uint8_t> Span() const noexcept { return { Bytes(), Length() }; }
    // A copy of the bytes.
    std::vector<uint8_t> Vector() const { return { Bytes(), Bytes() + Length() }; }
    bool Equals(const Data& other) const noexcept
    {
        std::span<const uint8_t> a = Span(), b = other.Span();
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
    }

    virtual bool IsMutable() const noexcept { return false; }
    Ref<MutableData> MutableCopy() const;

protected:
    Data() = default;
    explicit Data(std::vector<uint8_t> bytes) : m_bytes(std::move(bytes)) { }
    explicit Data(ByteBlock&& block) : m_block(std::move(block)) { }
    // The bytes live in m_block when it holds any, in m_bytes otherwise
    // (always for MutableData).
    std::vector<uint8_t> m_bytes;
    ByteBlock m_block;
};

class MutableData final : public Data {
public:
    static Ref<MutableData> Create(size_t capacity = 0)
    {
        Ref<MutableData> d = adoptRef(new MutableData());
        d->m_bytes.reserve(capacity);
        return d;
    }
    static Ref<MutableData> Create(std::span<const uint8_t> bytes)
    {
        Ref<MutableData> d = adoptRef(new MutableData());
        d->m_bytes.assign(bytes.begin(), bytes.end());
        return d;
    }

    bool IsMutable() const noexcept override { return true; }
    uint8_t* MutableBytes() noexcept { return m_bytes.data(); }
    std::vector<uint8_t>& Storage() noexcept { return m_bytes; }
    void Append(std::span<const uint8_t> bytes) { m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end()); }
    void AppendByte(uint8_t byte) { m_bytes.push_back(byte); }
    void SetLength(size_t length) { m_bytes.resize(length); }

private:
    MutableData() = default;
};

inline Ref<MutableData> Data::MutableCopy() const
{
    return MutableData::Create(Span());
}

} // namespace kelmo
