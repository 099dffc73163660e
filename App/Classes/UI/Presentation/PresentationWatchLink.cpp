/*
 * Keeps one process-wide link to a container: its root path, the notice centre built from that
 * root, and an optional replacement for the record store. post needs setContainerRoot to have been
 * called first, and so does store unless a replacement is set. One mutex guards the fields.
 */
#include "App/Classes/UI/Presentation/PresentationWatchLink.h"

#include "Platform/Container/DistributedNotificationCenter.h"
#include "Platform/Container/UserDefaultsSuite.h"
#include "Platform/Container/WatchChannel.h"
#include "Platform/Foundation/String.h"

#include <memory>
#include <mutex>

namespace kelmo {

namespace {

struct LinkState {
    std::mutex lock;
    std::string root;
    std::unique_ptr<DistributedNotificationCenter> centre;
    PresentationWatchLink::Store store;
};

LinkState& State()
{
    // Never deleted, so a call made while static objects are being destroyed still finds a live
    // mutex.
    static LinkState* state = new LinkState();
    return *state;
}

} // namespace

void PresentationWatchLink::setContainerRoot(std::string root)
{
    LinkState& state = State();
    std::lock_guard<std::mutex> hold(state.lock);
    state.root = std::move(root);
    state.centre = state.root.empty() ? nullptr : std::make_unique<DistributedNotificationCenter>(state.root);
}

std::string PresentationWatchLink::containerRoot()
{
    LinkState& state = State();
    std::lock_guard<std::mutex> hold(state.lock);
    return state.root;
}

bool PresentationWatchLink::post(std::string_view name)
{
    LinkState& state = State();
    std::lock_guard<std::mutex> hold(state.lock);
    return state.centre && state.centre->post(name) > 0;
}

bool PresentationWatchLink::store(std::u16string_view group, Dictionary& record)
{
    LinkState& state = State();
    std::string root;
    {
        std::lock_guard<std::mutex> hold(state.lock);
        // A replacement store runs with the lock held, so it must not call back into this class:
        // std::mutex is not recursive.
        if (state.store)
            return state.store(group, record);
        // The root is copied so that the file work below runs without the lock.
        root = state.root;
    }
    if (root.empty())
        return false;
    // The store is opened for every record: the watch may have changed the
    // file in between.
    std::unique_ptr<UserDefaultsSuite> suite = UserDefaultsSuite::Open(root, String::Create(group)->UTF8());
    if (!suite || !suite->setObject(&record, WatchChannel::kStateKey))
        return false;
    return suite->synchronize();
}

void PresentationWatchLink::setStoreForTesting(Store store)
{
    LinkState& state = State();
    std::lock_guard<std::mutex> hold(state.lock);
    state.store = std::move(store);
}

} // namespace kelmo
