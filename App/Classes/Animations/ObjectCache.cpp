/*
 * Caches objects under a key and a type within a size budget, dropping the least recently used
 * first. The entry list is kept in order of use, newest at the front: storing and finding move an
 * entry there, and eviction takes from the back until the sum of counted sizes fits. An object can
 * serve as key through the text of its address; a notifier attached to it then removes the entry
 * when the key object goes. Releasing a cached object can call back into the cache, so list and
 * sum are put right before the release.
 */
#include "App/Classes/Animations/ObjectCache.h"

#include "Platform/Foundation/AssociatedObjects.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace kelmo {

namespace {

// Joined with the type to name the association, so one key object can carry a notifier for each
// type side by side.
const std::string& CacheAssociationPrefix()
{
    static const std::string prefix = "ObjectCache:";
    return prefix;
}

} // namespace

// ---- DeleteNotifier ----

Ref<DeleteNotifier> DeleteNotifier::deleteNotifierWithObjectCache(
    ObjectCache& cache, const Object& keyObject, const std::string& type)
{
    Ref<DeleteNotifier> notifier = adoptRef(new DeleteNotifier(cache, keyObject, type));
    // Replacing an earlier notifier of the type removes its entry first.
    SetAssociatedObject(&keyObject, CacheAssociationPrefix() + type, RefPtr<Object>(notifier));
    return notifier;
}

DeleteNotifier::DeleteNotifier(ObjectCache& cache, const Object& keyObject, const std::string& type)
    : m_objectCache(&cache),
      m_key(ObjectCache::keyForObject(&keyObject)),
      m_type(type)
{
}

// Runs when the key object lets go of the notifier, by its own destruction or by a replacement of
// the same type. The entry has to go then, because a later object may be allocated at the same
// address and would find it.
DeleteNotifier::~DeleteNotifier()
{
    if (RefPtr<ObjectCache> cache = std::move(m_objectCache))
        cache->removeObjectForKey(m_key.c_str(), m_type.c_str());
    m_key.clear();
    m_type.clear();
}

// ---- ObjectCache ----

ObjectCache& ObjectCache::sharedCache()
{
    // The reference is leaked on purpose, so the shared cache is never destroyed and notifiers
    // that go during program exit can still reach it.
    static ObjectCache* shared = cacheWithMaxDataSize(kSharedCacheBudget).leakRef();
    return *shared;
}

std::string ObjectCache::keyForObject(const void* object)
{
    char text[32];
    std::snprintf(text, sizeof text, "%p", object);
    return text;
}

// Negative sizes count as 0 and large ones are cut to one above the budget, which is still enough
// to force eviction. With a budget of 100, a size of 60 stays 60 and 5000 becomes 101. At the
// largest budget the extra one is left out, as it would overflow.
int64_t ObjectCache::countedSize(int64_t size) const
{
    const int64_t budget = m_maxDataSize < 0 ? 0 : m_maxDataSize;
    const int64_t cap = budget < std::numeric_limits<int64_t>::max() ? budget + 1 : budget;
    if (size < 0)
        return 0;
    return size > cap ? cap : size;
}

int64_t ObjectCache::dataSize() const
{
    // The sum is kept in 128 bits, where many large entries fit; callers get it held at the 64-bit
    // maximum.
    if (m_dataSize > __int128(std::numeric_limits<int64_t>::max()))
        return std::numeric_limits<int64_t>::max();
    return int64_t(m_dataSize);
}

CacheEntry* ObjectCache::cacheEntryForKey(const char* key, const char* type, size_t& index) const
{
    // A miss leaves the index one past the end, which useCacheEntry and removeCacheEntry both
    // reject.
    index = m_cacheEntries.size();
    if (!key || !type)
        return nullptr;
    for (size_t i = 0; i < m_cacheEntries.size(); ++i) {
        CacheEntry& entry = *m_cacheEntries[i];
        if (entry.key() == key && entry.type() == type) {
            index = i;
            return &entry;
        }
    }
    return nullptr;
}

void ObjectCache::setObject(RefPtr<Object> object, const char* key, const char* type, int64_t size)
{
    if (!key || !type)
        return;
    if (!object) {
        removeObjectForKey(key, type);
        return;
    }
    // Declared before the replaced object, so it is released after it: the cache outlives whatever
    // that object's destruction sets off.
    Ref<ObjectCache> protect(*this);
    const int64_t counted = countedSize(size);
    size_t index = 0;
    int64_t oldSize = 0;
    RefPtr<Object> replaced;
    if (CacheEntry* entry = cacheEntryForKey(key, type, index)) {
        Ref<CacheEntry> kept(*entry);
        useCacheEntry(*entry, index);
        oldSize = kept->objectSize();
        kept->setObjectSize(counted);
        // Released after the books are right: its destruction may call in.
        replaced = RefPtr<Object>(kept->object());
        kept->setObject(std::move(object));
    } else {
        m_cacheEntries.insert(
            m_cacheEntries.begin(), CacheEntry::cacheEntryWithObject(std::move(object), key, type, counted));
    }
    // Only the difference is added: replacing a 40 by a 25 changes the sum by -15, and a new entry
    // has an old size of 0.
    m_dataSize += __int128(counted) - oldSize;
    debugCache("setObjectForKey");
    // The entry just stored is at the front and so goes last. With a budget of 100, an object
    // counted as 101 pushes out the others and then itself.
    evictCacheEntries();
}

void ObjectCache::setObject(RefPtr<Object> object, const Object& keyObject, const char* type, int64_t size)
{
    if (!type)
        return;
    Ref<ObjectCache> protect(*this);
    // This must come before the store: replacing an earlier notifier removes the entry under this
    // same key and type, and in the other order that would be the new one.
    DeleteNotifier::deleteNotifierWithObjectCache(*this, keyObject, type);
    setObject(std::move(object), keyForObject(&keyObject).c_str(), type, size);
}

RefPtr<Object> ObjectCache::objectForKey(const char* key, const char* type)
{
    size_t index = 0;
    CacheEntry* entry = cacheEntryForKey(key, type, index);
    if (!entry)
        return nullptr;
    // Taken before the reordering, so the caller's object is held whatever happens to the entry
    // afterwards.
    RefPtr<Object> object(entry->object());
    if (index != 0)
        useCacheEntry(*entry, index);
    return object;
}

RefPtr<Object> ObjectCache::objectForKeyObject(const Object* keyObject, const char* type)
{
    // A null pointer would also format to a key text, so it is turned away first.
    if (!keyObject)
        return nullptr;
    return objectForKey(keyForObject(keyObject).c_str(), type);
}

void ObjectCache::removeObjectForKey(const char* key, const char* type)
{
    size_t index = 0;
    if (CacheEntry* entry = cacheEntryForKey(key, type, index))
        removeCacheEntry(*entry, index);
}

void ObjectCache::useCacheEntry(CacheEntry& entry, size_t index)
{
    // The index is trusted only if it still names this entry; a stale one changes nothing.
    if (index >= m_cacheEntries.size() || m_cacheEntries[index].get() != &entry)
        return;
    // Erasing may drop the list's last reference, so this one carries the entry over to its new
    // place at the front.
    Ref<CacheEntry> kept(entry);
    m_cacheEntries.erase(m_cacheEntries.begin() + std::ptrdiff_t(index));
    m_cacheEntries.insert(m_cacheEntries.begin(), kept);
    debugCache("useCacheEntry");
}

void ObjectCache::removeCacheEntry(CacheEntry& entry, size_t index)
{
    if (index >= m_cacheEntries.size() || m_cacheEntries[index].get() != &entry)
        return;
    // Out of the list and the books before it is released: releasing its
    // object may destroy a key object whose notifier removes another entry.
    Ref<CacheEntry> taken(entry);
    m_cacheEntries.erase(m_cacheEntries.begin() + std::ptrdiff_t(index));
    m_dataSize -= taken->objectSize();
    debugCache("removeCacheEntry");
}

void ObjectCache::evictCacheEntries()
{
    Ref<ObjectCache> protect(*this);
    // The sum and the last index are read anew each round, since a release can remove further
    // entries. A negative budget is below even a sum of 0, and the empty check is what ends the
    // loop then.
    while (m_dataSize > __int128(m_maxDataSize) && !m_cacheEntries.empty()) {
        std::fputs("++++ Cache ++++. evicting object\n", stdout);
        std::fflush(stdout);
        const size_t last = m_cacheEntries.size() - 1;
        removeCacheEntry(*m_cacheEntries[last], last);
    }
    debugCache("evictCacheEntries");
}

void ObjectCache::setMaxDataSize(int64_t size)
{
    m_maxDataSize = size;
    // A lower budget takes effect at once, not at the next store.
    evictCacheEntries();
}

void ObjectCache::setImage(RefPtr<UIImage> image, const char* key, const char* type)
{
    // Measured in its own statement, because the move in the next call may empty the pointer
    // before another argument is evaluated.
    const int64_t size = imageObjectSize(image.get());
    setObject(std::move(image), key, type, size);
}

void ObjectCache::setImage(RefPtr<UIImage> image, const Object& keyObject, const char* type)
{
    const int64_t size = imageObjectSize(image.get());
    setObject(std::move(image), keyObject, type, size);
}

RefPtr<UIImage> ObjectCache::imageForKey(const char* key, const char* type)
{
    RefPtr<Object> object = objectForKey(key, type);
    // An entry of another class under this key gives null, though the lookup has already marked it
    // as used.
    return RefPtr<UIImage>(dynamic_cast<UIImage*>(object.get()));
}

RefPtr<UIImage> ObjectCache::imageForKeyObject(const Object* keyObject, const char* type)
{
    if (!keyObject)
        return nullptr;
    return imageForKey(keyForObject(keyObject).c_str(), type);
}

int64_t ObjectCache::imageObjectSize(const UIImage* image)
{
    if (!image)
        return 0;
    // The size is counted in pixels, not bytes: 50 by 40 points at scale 2 is 100 * 80 = 8000. A
    // zero or non-finite scale counts as 1.
    double scale = image->GetScale();
    if (scale == 0 || !std::isfinite(scale))
        scale = 1;
    const GraphicsSize size = image->GetSize();
    const double pixels = size.width * scale * size.height * scale;
    // Written as a negation so that NaN, which fails every comparison, also ends up as 0.
    if (!(pixels > 0))
        return 0;
    // Just below 2^63, about 9.22e18: converting a larger double to a 64-bit integer is undefined.
    if (pixels >= 9.2e18)
        return std::numeric_limits<int64_t>::max();
    return int64_t(pixels);
}

} // namespace kelmo
