/*
 * Keeps the shared settings object in one function-local static slot, which GetEngineDefaults
 * fills on demand.
 */
#include "Engine/Base/Helpers/EngineDefaults.h"

#include <utility>

namespace kelmo {

namespace {
RefPtr<EngineDefaults>& SharedSlot()
{
    static RefPtr<EngineDefaults> s_pEngineDefaults;
    return s_pEngineDefaults;
}
} // namespace

EngineDefaults* EngineDefaults::GetEngineDefaults()
{
    RefPtr<EngineDefaults>& slot = SharedSlot();
    if (!slot)
        slot = Create();
    return slot.get();
}

void EngineDefaults::CleanupEngineDefaults()
{
    SharedSlot() = nullptr;
}

EngineDefaults* EngineDefaults::get_pEngineDefaults()
{
    // Unlike GetEngineDefaults, this creates nothing and returns null while the slot is empty.
    return SharedSlot().get();
}

void EngineDefaults::set_pEngineDefaults(RefPtr<EngineDefaults> defaults)
{
    SharedSlot() = std::move(defaults);
}

String* EngineDefaults::GetEngineVersion()
{
    return KSTR("57.11");
}

} // namespace kelmo
