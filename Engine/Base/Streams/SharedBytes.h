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
    // Owns them (held in a buffer of their own, which copies share: the
    // bytes never change).
    SharedBytes(std::vector<uint8_t> bytes);

    // The stream's next count bytes, moving past them: a view when the
    // stream's buffer can be kept alive and never changes, a copy
    // otherwise. Read Error, allocating nothing, when fewer are left.
    static SharedBytes Read(BaseBinaryInputStream& stream, uint32_t count);

    std::span<const uint8_t> Span() const noexcept { return m_view; }
    operator std::span<const uint8_t>() const noexcept { return Span(); }
    const uint8_t* data() const noexcept { return m_view.data(); }
    size_t size() const noexcept { return m_view.size(); }
    bool empty() const noexcept { return m_view.empty(); }
    // A view of the buffer it was read from (else its own bytes).
    bool IsShared() const noexcept { return m_bShared; }
    // A copy, owned by the caller.
    std::vector<uint8_t> Vector() const { return { m_view.begin(), m_view.end() }; }

    friend bool operator==(const SharedBytes& a, const SharedBytes& b) noexcept;

private:
    // Keeps the viewed buffer alive (the stream's, or the bytes' own);
    // null for none. Two words and a flag: records hold one each.
    RefPtr<Object> m_pOwner;
    std::span<const uint8_t> m_view;
    bool m_bShared = false;
};

} // namespace kelmo
