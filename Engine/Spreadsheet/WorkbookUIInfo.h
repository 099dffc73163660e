#pragma once

// What a caller hands to the workbook readers and writers (password,
// clean-on-save, progress, whether protected workbooks are accepted) and
// the view state a binary workbook reader hands back: the selected tab, its
// scroll offsets after the frozen panes and its selection.

#include "Engine/OfficeDocument/OfficeUIInfo.h"

#include <cstdint>

namespace kelmo {

class WorkbookUIInfo final : public OfficeUIInfo {
public:
    static Ref<WorkbookUIInfo> Create() { return adoptRef(new WorkbookUIInfo()); }

    uint32_t m_uiSelectedTab = 0;
    uint32_t m_uiRowOffset = 0;
    uint32_t m_uiColOffset = 0;
    uint32_t m_uiSelRowTop = 0;
    uint32_t m_uiSelRowBottom = 0;
    uint32_t m_uiSelColLeft = 0;
    uint32_t m_uiSelColRight = 0;
    // Carried for the caller; the engine does not act on it.
    bool m_bForGoogle = false;
    // False: an encrypted binary workbook is refused without trying any
    // password.
    bool m_bSupportPasswordProtection = true;

private:
    WorkbookUIInfo() = default;
};

} // namespace kelmo
