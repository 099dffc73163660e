#pragma once

// Objects tied to the life of another object, the owner, under a name of
// the caller's: a later association under the same name replaces (and
// releases) the earlier one, and an owner that calls
// ReleaseAssociatedObjects as it is destroyed (every view does) releases
// them all then, the newest first. An owner that never calls it keeps its
// associations until the process ends, so only such owners are given them.

#include "Platform/Foundation/Object.h"

#include <string>

namespace kelmo {

// None removes the association.
void SetAssociatedObject(const void* owner, const std::string& name, RefPtr<Object> object);
Object* GetAssociatedObject(const void* owner, const std::string& name);
// Releases every association of the owner, the newest first; one released
// may associate again with the owner, and that one goes too.
void ReleaseAssociatedObjects(const void* owner);

} // namespace kelmo
