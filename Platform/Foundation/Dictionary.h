#pragma once

// A map from string keys (exact code-unit equality) to shared objects. The
// dictionary owns one reference per value and its own copy of each key.

#include "Object.h"
#include "String.h"

#include <string>
#include <unordered_map>

namespace kelmo {

class Dictionary final : public Object {
public:
    static Ref<Dictionary> Create(uint32_t capacity = 0)
    {
        Ref<Dictionary> d = adoptRef(new Dictionary());
        d->m_entries.reserve(capacity);
        return d;
    }

    uint32_t Count() const noexcept { return static_cast<uint32_t>(m_entries.size()); }
    Object* Find(std::u16string_view key) const
    {
        auto it = m_entries.find(std::u16string(key));
        return it == m_entries.end() ? nullptr : it->second.get();
    }
    bool Contains(std::u16string_view key) const { return m_entries.count(std::u16string(key)) != 0; }
    void Set(std::u16string_view key, RefPtr<Object> value) { m_entries[std::u16string(key)] = std::move(value); }
    // Removes the entry and hands its value's reference to the caller.
    RefPtr<Object> Take(std::u16string_view key)
    {
        auto it = m_entries.find(std::u16string(key));
        if (it == m_entries.end())
            return nullptr;
        RefPtr<Object> value = std::move(it->second);
        m_entries.erase(it);
        return value;
    }
    void Remove(std::u16string_view key) { m_entries.erase(std::u16string(key)); }
    void RemoveAll() { m_entries.clear(); }
    const std::unordered_map<std::u16string, RefPtr<Object>>& Entries() const noexcept { return m_entries; }

private:
    Dictionary() = default;
    std::unordered_map<std::u16string, RefPtr<Object>> m_entries;
};

} // namespace kelmo
