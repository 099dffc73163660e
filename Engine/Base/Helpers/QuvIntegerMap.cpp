#include "Engine/Base/Helpers/QuvIntegerMap.h"

#include <utility>
#include <vector>

namespace kelmo {

QuvIntegerMap::~QuvIntegerMap()
{
    Clear();
}

Object* QuvIntegerMap::Find(int64_t key) const
{
    auto it = m_dictionary.find(key);
    return it == m_dictionary.end() ? nullptr : it->second.get();
}

void QuvIntegerMap::Give(int64_t key, RefPtr<Object>&& object)
{
    if (!object)
        return;
    auto [it, inserted] = m_dictionary.try_emplace(key);
    // The old object is released after the new one is in place.
    RefPtr<Object> old = std::exchange(it->second, std::move(object));
    (void)inserted;
}

void QuvIntegerMap::Remove_(int64_t key)
{
    auto it = m_dictionary.find(key);
    if (it == m_dictionary.end())
        return;
    RefPtr<Object> removed = std::move(it->second);
    m_dictionary.erase(it);
}

void QuvIntegerMap::Clear()
{
    auto entries = std::move(m_dictionary);
    m_dictionary.clear();
    entries.clear();
}

void QuvIntegerMap::Enumerate(QuvIntegerMapEnumerator* enumerator) const
{
    if (!enumerator || m_dictionary.empty())
        return;
    std::vector<std::pair<int64_t, RefPtr<Object>>> snapshot(m_dictionary.begin(), m_dictionary.end());
    for (const auto& [key, object] : snapshot)
        enumerator->DoToKeyAndValue(key, object.get());
}

} // namespace kelmo
