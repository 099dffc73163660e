#pragma once

// Byte buffers. Data content never changes after creation; MutableData is the
// growable kind. Sizes are bounded by what the caller actually holds: nothing
// here allocates from a length it was merely told.

#include "Object.h"

#include <cstdint>
#include <span>
#include <vector>

namespace kelmo {

class MutableData;

class Data : public Object {
public:
    static Ref<Data> Create() { return adoptRef(new Data()); }
    static Ref<Data> Create(std::span<const uint8_t> bytes)
    {
        return adoptRef(new Data(std::vector<uint8_t>(bytes.begin(), bytes.end())));
    }
    static Ref<Data> Create(std::vector<uint8_t>&& bytes) { return adoptRef(new Data(std::move(bytes))); }

    size_t Length() const noexcept { return m_bytes.size(); }
    bool IsEmpty() const noexcept { return m_bytes.empty(); }
    const uint8_t* Bytes() const noexcept { return m_bytes.data(); }
    std::span<const uint8_t> Span() const noexcept { return m_bytes; }
    const std::vector<uint8_t>& Vector() const noexcept { return m_bytes; }
    bool Equals(const Data& other) const noexcept { return m_bytes == other.m_bytes; }

    virtual bool IsMutable() const noexcept { return false; }
    Ref<MutableData> MutableCopy() const;

protected:
    Data() = default;
    explicit Data(std::vector<uint8_t> bytes) : m_bytes(std::move(bytes)) { }
    std::vector<uint8_t> m_bytes;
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
