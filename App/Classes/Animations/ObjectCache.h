#pragma once

// A cache of objects (pictures above all) under a key and a type, within a
// budget of size units (a picture's unit is a pixel), dropping the least
// recently used entries when a store exceeds it. An entry can be tied to
// the life of a key object: a notifier associated with that object removes
// the entry when the object is destroyed (views release their associations
// as they go), so an object made later at the same address never finds it.
//
// Sizes below 0 count as 0; a size above the whole budget is stored and
// evicted at once with everything else. A nil key or type stores nothing
// and matches nothing. Main thread only.

#include "Platform/Foundation/Object.h"
#include "Platform/UI/UIImage.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kelmo {

class CacheEntry final : public Object {
public:
    static Ref<CacheEntry> cacheEntryWithObject(RefPtr<Object> object, std::string key, std::string type, int64_t size)
    {
        return adoptRef(new CacheEntry(std::move(object), std::move(key), std::move(type), size));
    }
    Object* object() const { return m_object.get(); }
    void setObject(RefPtr<Object> object) { m_object = std::move(object); }
    const std::string& key() const { return m_key; }
    void setKey(std::string key) { m_key = std::move(key); }
    const std::string& type() const { return m_type; }
    void setType(std::string type) { m_type = std::move(type); }
    int64_t objectSize() const { return m_objectSize; }
    void setObjectSize(int64_t size) { m_objectSize = size; }

private:
    CacheEntry(RefPtr<Object> object, std::string key, std::string type, int64_t size)
        : m_object(std::move(object)),
          m_key(std::move(key)),
          m_type(std::move(type)),
          m_objectSize(size)
    {
    }
    RefPtr<Object> m_object;
    std::string m_key;
    std::string m_type;
    int64_t m_objectSize = 0;
};

class ObjectCache;

// Watches a key object for its cache: associated with the object under the
// type, it removes the entry (key, type) from the cache when it is
// destroyed, with the object or when a later association replaces it.
class DeleteNotifier final : public Object {
public:
    static Ref<DeleteNotifier> deleteNotifierWithObjectCache(
        ObjectCache& cache, const Object& keyObject, const std::string& type);
    ~DeleteNotifier() override;
    ObjectCache* objectCache() const { return m_objectCache.get(); }
    const std::string& key() const { return m_key; }
    const std::string& type() const { return m_type; }

private:
    DeleteNotifier(ObjectCache& cache, const Object& keyObject, const std::string& type);
    RefPtr<ObjectCache> m_objectCache;
    std::string m_key;
    std::string m_type;
};

class ObjectCache final : public Object {
public:
    // The process-wide cache, made on first use and never released.
    static constexpr int64_t kSharedCacheBudget = 0xA00000;
    static ObjectCache& sharedCache();
    static Ref<ObjectCache> cacheWithMaxDataSize(int64_t maxDataSize) { return adoptRef(new ObjectCache(maxDataSize)); }

    // Stores or replaces; a nil object removes the entry.
    void setObject(RefPtr<Object> object, const char* key, const char* type, int64_t size);
    // The same under keyForObject of the key object, the entry tied to its
    // life (the key object must release its associations as it goes, as
    // views do).
    void setObject(RefPtr<Object> object, const Object& keyObject, const char* type, int64_t size);
    RefPtr<Object> objectForKey(const char* key, const char* type);
    RefPtr<Object> objectForKeyObject(const Object* keyObject, const char* type);
    void removeObjectForKey(const char* key, const char* type);
    // The object's address, "%p".
    static std::string keyForObject(const void* object);

    void setImage(RefPtr<UIImage> image, const char* key, const char* type);
    void setImage(RefPtr<UIImage> image, const Object& keyObject, const char* type);
    RefPtr<UIImage> imageForKey(const char* key, const char* type);
    RefPtr<UIImage> imageForKeyObject(const Object* keyObject, const char* type);
    // Width x scale x height x scale in pixels (scale 0 counts as 1),
    // truncated; 0 for no image.
    static int64_t imageObjectSize(const UIImage* image);

    // The entry for (key, type) and its index; none and the entry count
    // when there is none.
    CacheEntry* cacheEntryForKey(const char* key, const char* type, size_t& index) const;
    void useCacheEntry(CacheEntry& entry, size_t index);
    void removeCacheEntry(CacheEntry& entry, size_t index);
    void evictCacheEntries();
    void debugCache(const char*) { }

    int64_t maxDataSize() const { return m_maxDataSize; }
    // A smaller budget evicts at once.
    void setMaxDataSize(int64_t size);
    // The entries' sizes summed (held wider, so no store overflows it).
    int64_t dataSize() const;
    const std::vector<Ref<CacheEntry>>& cacheEntries() const { return m_cacheEntries; }

private:
    explicit ObjectCache(int64_t maxDataSize) : m_maxDataSize(maxDataSize) { }
    // The size an entry counts for: not below 0, nor above one unit more
    // than the budget (which such an entry exceeds alone either way).
    int64_t countedSize(int64_t size) const;

    int64_t m_maxDataSize = 0;
    __int128 m_dataSize = 0;
    std::vector<Ref<CacheEntry>> m_cacheEntries;
};

} // namespace kelmo
