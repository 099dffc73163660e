/*
 * Keeps one process-wide table from an owner's address to its named objects, oldest first, under
 * one mutex. That mutex is not recursive and destroying an object may call back in here, so
 * references are moved out under the lock and dropped after it.
 */
#include "Platform/Foundation/AssociatedObjects.h"

#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kelmo {

namespace {

using Associations = std::vector<std::pair<std::string, Ref<Object>>>;

std::mutex& AssociationTableLock()
{
    static std::mutex lock;
    return lock;
}

std::unordered_map<const void*, Associations>& AssociationTable()
{
    // Never deleted, so that owners destroyed during static destruction still find it.
    static auto* table = new std::unordered_map<const void*, Associations>();
    return *table;
}

// Takes the named association out of the table; the caller releases it
// outside the lock, since its destruction may associate again.
RefPtr<Object> TakeAssociationOut(const void* owner, const std::string& name)
{
    auto found = AssociationTable().find(owner);
    if (found == AssociationTable().end())
        return nullptr;
    Associations& list = found->second;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->first != name)
            continue;
        RefPtr<Object> taken = std::move(it->second);
        list.erase(it);
        if (list.empty())
            AssociationTable().erase(found);
        return taken;
    }
    return nullptr;
}

} // namespace

void SetAssociatedObject(const void* owner, const std::string& name, RefPtr<Object> object)
{
    if (!owner)
        return;
    // Declared outside the guarded block so that it outlives the guard. A replacement goes to the
    // end of the list: setting a, b and a again leaves b, a.
    RefPtr<Object> old;
    {
        std::lock_guard<std::mutex> guard(AssociationTableLock());
        old = TakeAssociationOut(owner, name);
        if (object)
            AssociationTable()[owner].emplace_back(name, object.releaseNonNull());
    }
}

// The pointer is borrowed: the table keeps the reference, so replacing or releasing the
// association may destroy the object.
Object* GetAssociatedObject(const void* owner, const std::string& name)
{
    std::lock_guard<std::mutex> guard(AssociationTableLock());
    auto found = AssociationTable().find(owner);
    if (found == AssociationTable().end())
        return nullptr;
    for (const auto& [key, object] : found->second)
        if (key == name)
            return object.get();
    return nullptr;
}

void ReleaseAssociatedObjects(const void* owner)
{
    // Looks the owner up anew on each turn, since releasing last may change the table.
    for (;;) {
        RefPtr<Object> last;
        {
            std::lock_guard<std::mutex> guard(AssociationTableLock());
            auto found = AssociationTable().find(owner);
            if (found == AssociationTable().end())
                return;
            last = std::move(found->second.back().second);
            found->second.pop_back();
            // Emptied lists must go, as back() above needs an entry.
            if (found->second.empty())
                AssociationTable().erase(found);
        }
    }
}

} // namespace kelmo
