#pragma once

// The edit-protocol object of presentations. The PPT and PPTX readers give
// one to every presentation they make; its PPT side writes drawing edits
// into the presentation's records (added with the PPT reader).

#include "Engine/OfficeDocument/OfficeProtocolInfo.h"

namespace kelmo {

class PPTInfo : public OfficeProtocolInfo {
public:
    static Ref<PPTInfo> Create() { return adoptRef(new PPTInfo()); }

protected:
    PPTInfo() = default;
};

} // namespace kelmo
