#pragma once

// The platform document wrapper of one file entry, for the platform's
// asynchronous open, save and close. The edition never uses it
// (UseUIDocument answers NO), so no entry makes one; the type keeps its
// fields for the entry's record.

#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"

namespace kelmo {

class SpreadSheetObject;

class OfficeSandboxDocument final : public Object {
public:
    // The wrapper's targets and actions: not retained.
    using Action = void (*)(Object* target, OfficeSandboxDocument& document);

    bool needsPassword = false;
    SpreadSheetObject* sheet = nullptr;
    Object* loadedDelegate = nullptr;
    Action loadedSelector = nullptr;
    Object* savedDelegate = nullptr;
    Action savedSelector = nullptr;
    Object* errorDelegate = nullptr;
    Action errorSelector = nullptr;
    Object* viewController = nullptr;

    RefPtr<String> fileURL;

    void unLoad() { viewController = nullptr; }

private:
    OfficeSandboxDocument() = default;
};

} // namespace kelmo
