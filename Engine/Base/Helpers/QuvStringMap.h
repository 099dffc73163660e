#pragma once

// A map of shared objects keyed by strings compared by exact code units.
// The map owns one reference to every stored object and its own copy of
// every key; no iteration order is promised.

#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <string_view>
#include <unordered_map>

namespace kelmo {

// Callback base for QuvStringMap::Enumerate; key and object are borrowed.
class QuvStringMapEnumerator {
public:
    virtual ~QuvStringMapEnumerator() = default;
    virtual void DoToKeyAndValue(String* key, Object* object)
    {
        (void)key;
        (void)object;
    }
};

class QuvStringMap final : public Object {
public:
    static Ref<QuvStringMap> Create(uint32_t capacity = 0) { return adoptRef(new QuvStringMap(capacity)); }
    ~QuvStringMap() override;

    // A null key is never present.
    bool ContainsKey(const String* key) const { return key && ContainsKeyLiteral(key->View()); }
    bool ContainsKeyLiteral(const String* key) const { return ContainsKey(key); }
    bool ContainsKeyLiteral(std::u16string_view key) const { return m_dictionary.find(key) != m_dictionary.end(); }

    // The stored object, borrowed; null when absent or the key is null.
    Object* Find(const String* key) const { return key ? FindLiteral(key->View()) : nullptr; }
    Object* FindLiteral(const String* key) const { return Find(key); }
    Object* FindLiteral(std::u16string_view key) const;

    // Stores the object under the key, replacing (and releasing) any object
    // stored there. Add takes a reference of its own; Give takes over the
    // caller's. A null key or object stores nothing.
    void Add(const String* key, Object* object) { Give(key, RefPtr<Object>(object)); }
    void AddLiteral(const String* key, Object* object) { Add(key, object); }
    void AddLiteral(std::u16string_view key, Object* object) { GiveLiteral(key, RefPtr<Object>(object)); }
    void Give(const String* key, RefPtr<Object>&& object);
    void GiveLiteral(const String* key, RefPtr<Object>&& object) { Give(key, std::move(object)); }
    void GiveLiteral(std::u16string_view key, RefPtr<Object>&& object);

    // Releases the stored object and removes the entry; nothing when absent.
    void Remove(const String* key)
    {
        if (key)
            RemoveLiteral(key->View());
    }
    void RemoveLiteral(const String* key) { Remove(key); }
    void RemoveLiteral(std::u16string_view key);

    uint32_t Size() const noexcept { return static_cast<uint32_t>(m_dictionary.size()); }
    // Releases every stored object.
    void Clear();

    // Calls the enumerator once per entry present when the call starts; the
    // enumerator may edit the map (it sees a snapshot).
    void Enumerate(QuvStringMapEnumerator* enumerator) const;

private:
    explicit QuvStringMap(uint32_t capacity) { m_dictionary.reserve(capacity); }

    struct Entry {
        Ref<String> key; // the map's copy; the dictionary's key views its units
        RefPtr<Object> object;
    };
    // Not noexcept on purpose: the standard library then keeps each key's
    // hash in its node, so a look-up compares hashes before it follows the
    // key into its string.
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::u16string_view key) const { return std::hash<std::u16string_view>()(key); }
    };
    void Store(Ref<String>&& key, RefPtr<Object>&& object);

    std::unordered_map<std::u16string_view, Entry, KeyHash, std::equal_to<>> m_dictionary;
};

} // namespace kelmo
