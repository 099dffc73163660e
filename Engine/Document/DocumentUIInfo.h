#pragma once

// The options a caller hands to the word-processing readers and writers:
// the password, the progress counter and whether a successful save marks
// the document clean. It adds nothing of its own to the shared options.

#include "Engine/OfficeDocument/OfficeUIInfo.h"

namespace kelmo {

class DocumentUIInfo final : public OfficeUIInfo {
public:
    static Ref<DocumentUIInfo> Create() { return adoptRef(new DocumentUIInfo()); }

private:
    DocumentUIInfo() = default;
};

} // namespace kelmo
