#pragma once

// A map of shared objects keyed by signed 64-bit integers. The map owns one
// reference to every stored object; no iteration order is promised.

#include "Platform/Foundation/Object.h"

#include <cstdint>
#include <unordered_map>

namespace kelmo {

// Callback base for QuvIntegerMap::Enumerate; the object is borrowed.
class QuvIntegerMapEnumerator {
public:
    virtual ~QuvIntegerMapEnumerator() = default;
    virtual void DoToKeyAndValue(int64_t key, Object* object)
    {
        (void)key;
        (void)object;
    }
};

class QuvIntegerMap final : public Object {
public:
    static Ref<QuvIntegerMap> Create(uint32_t capacity = 0) { return adoptRef(new QuvIntegerMap(capacity)); }
    ~QuvIntegerMap() override;

    bool ContainsKey(int64_t key) const { return m_dictionary.find(key) != m_dictionary.end(); }
    // The stored object, borrowed; null when absent.
    Object* Find(int64_t key) const;

    // Stores the object under the key, replacing (and releasing) any object
    // stored there. Add takes a reference of its own; Give takes over the
    // caller's. A null object stores nothing.
    void Add(int64_t key, Object* object) { Give(key, RefPtr<Object>(object)); }
    void Give(int64_t key, RefPtr<Object>&& object);

    // Releases the stored object and removes the entry; nothing when absent.
    void Remove(int64_t key) { Remove_(key); }

    uint32_t Size() const noexcept { return static_cast<uint32_t>(m_dictionary.size()); }
    // Releases every stored object.
    void Clear();

    // Calls the enumerator once per entry present when the call starts; the
    // enumerator may edit the map (it sees a snapshot).
    void Enumerate(QuvIntegerMapEnumerator* enumerator) const;

private:
    explicit QuvIntegerMap(uint32_t capacity) { m_dictionary.reserve(capacity); }

    // The release and removal, for a key in the dictionary's own form.
    void Remove_(int64_t key);

    std::unordered_map<int64_t, RefPtr<Object>> m_dictionary;
};

} // namespace kelmo
