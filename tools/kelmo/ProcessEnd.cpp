/*
 * Collects references to objects while leaving is switched on, so that their counts never reach
 * zero, and then ends the process without any teardown. With nothing collected, the status passes
 * through and the caller returns as usual.
 */
#include "ProcessEnd.h"

#include <cstdio>
#include <unistd.h>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define KELMO_PROCESS_END_FREES 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KELMO_PROCESS_END_FREES 1
#endif
#endif

namespace kelmo::tool {

namespace {

bool s_leaving = false;
// Never destroyed: static destructors must not free what was left.
std::vector<Ref<Object>>* s_left = nullptr;

} // namespace

void SetLeavingAtProcessEnd(bool leave) noexcept
{
#if defined(KELMO_PROCESS_END_FREES)
    (void)leave;
#else
    s_leaving = leave;
#endif
}

void LeaveAtProcessEnd(Object& object)
{
    if (!s_leaving)
        return;
    if (!s_left)
        s_left = new std::vector<Ref<Object>>;
    s_left->emplace_back(object);
}

int EndProcessIfLeaving(int status)
{
    if (!s_left || s_left->empty())
        return status;
    // _exit does not write out stdio buffers, so output still waiting in them would be lost.
    std::fflush(nullptr);
    ::_exit(status);
}

} // namespace kelmo::tool
