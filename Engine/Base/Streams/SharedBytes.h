#pragma once

// Bytes a record keeps: either its own (made in memory or set by an edit)
// or a view of the buffer it was read from, which the view keeps alive, so
// a stream read into records is held once rather than copied record by
// record. Nothing writes through a view: a change replaces the bytes (copy
// on write), so a shared buffer never changes under another holder.

#include "Platform/Foundation/Object.h"

#include <cstdint>
#include <span>
#include <vector>

namespace kelmo {

class BaseBinaryInputStream;

class SharedBytes {
public:
    SharedBytes() = default;
    // Owns them.
    SharedBytes(std::vector<uint8_t> bytes) : m_owned(std::move(bytes)) { }

    // The stream's next count bytes, moving past them: a view when the
    // stream's buffer can be kept alive and never changes, a copy
    // otherwise. Read Error, allocating nothing, when fewer are left.
    static SharedBytes Read(BaseBinaryInputStream& stream, uint32_t count);

    std::span<const uint8_t> Span() const noexcept
    {
        return m_pOwner ? m_view : std::span<const uint8_t>(m_owned.data(), m_owned.size());
    }
    operator std::span<const uint8_t>() const noexcept { return Span(); }
    const uint8_t* data() const noexcept { return Span().data(); }
    size_t size() const noexcept { return Span().size(); }
    bool empty() const noexcept { return size() == 0; }
    // A view of the buffer it was read from (else its own bytes).
    bool IsShared() const noexcept { return static_cast<bool>(m_pOwner); }
    // A copy, owned by the caller.
    std::vector<uint8_t> Vector() const
    {
        std::span<const uint8_t> bytes = Span();
        return { bytes.begin(), bytes.end() };
    }

    friend bool operator==(const SharedBytes& a, const SharedBytes& b) noexcept;

private:
    std::vector<uint8_t> m_owned;
    // Keeps the viewed buffer alive; null for owned bytes.
    RefPtr<Object> m_pOwner;
    std::span<const uint8_t> m_view;
};

} // namespace kelmo
