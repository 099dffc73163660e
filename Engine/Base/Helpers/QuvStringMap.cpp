#include "Engine/Base/Helpers/QuvStringMap.h"

#include <vector>

namespace kelmo {

QuvStringMap::~QuvStringMap()
{
    Clear();
}

Object* QuvStringMap::FindLiteral(std::u16string_view key) const
{
    auto it = m_dictionary.find(key);
    return it == m_dictionary.end() ? nullptr : it->second.object.get();
}

void QuvStringMap::Give(const String* key, RefPtr<Object>&& object)
{
    if (!key || !object)
        return;
    // An immutable key can be shared; a mutable one is copied so later edits
    // of the caller's string cannot move the entry.
    Ref<String> kept = key->IsMutable() ? key->Copy() : Ref<String>(const_cast<String&>(*key));
    Store(std::move(kept), std::move(object));
}

void QuvStringMap::GiveLiteral(std::u16string_view key, RefPtr<Object>&& object)
{
    if (!object)
        return;
    Store(String::Create(key), std::move(object));
}

void QuvStringMap::Store(Ref<String>&& key, RefPtr<Object>&& object)
{
    auto it = m_dictionary.find(key->View());
    if (it != m_dictionary.end()) {
        // Swap the new object in first: releasing the old one may run code
        // that looks the key up again.
        RefPtr<Object> old = std::exchange(it->second.object, std::move(object));
        return;
    }
    std::u16string_view view = key->View();
    m_dictionary.emplace(view, Entry { std::move(key), std::move(object) });
}

void QuvStringMap::RemoveLiteral(std::u16string_view key)
{
    auto it = m_dictionary.find(key);
    if (it == m_dictionary.end())
        return;
    // Release only after the entry is gone, so the object's destructor sees
    // a consistent map.
    Entry removed = std::move(it->second);
    m_dictionary.erase(it);
}

void QuvStringMap::Clear()
{
    auto entries = std::move(m_dictionary);
    m_dictionary.clear();
    entries.clear();
}

void QuvStringMap::Enumerate(QuvStringMapEnumerator* enumerator) const
{
    if (!enumerator || m_dictionary.empty())
        return;
    std::vector<Entry> snapshot;
    snapshot.reserve(m_dictionary.size());
    for (const auto& [view, entry] : m_dictionary)
        snapshot.push_back(entry);
    for (const Entry& entry : snapshot)
        enumerator->DoToKeyAndValue(entry.key.get(), entry.object.get());
}

} // namespace kelmo
