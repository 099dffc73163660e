#pragma once

// The base of the modifier objects through which a document's model edits
// reach its backing; each document kind has its own subclass.

#include "Platform/Foundation/Object.h"

namespace kelmo {

class OfficeDocumentModifier : public Object {
protected:
    OfficeDocumentModifier() = default;
};

} // namespace kelmo
