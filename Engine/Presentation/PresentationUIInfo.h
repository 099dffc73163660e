#pragma once

// The options a caller hands the presentation readers and writers; nothing
// beyond the common ones.

#include "Engine/OfficeDocument/OfficeUIInfo.h"

namespace kelmo {

class PresentationUIInfo : public OfficeUIInfo {
public:
    static Ref<PresentationUIInfo> Create() { return adoptRef(new PresentationUIInfo()); }

protected:
    PresentationUIInfo() = default;
};

} // namespace kelmo
