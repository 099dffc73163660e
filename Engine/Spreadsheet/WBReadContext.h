#pragma once

// What the cell clipboard stream's readers need while they read: the
// stream's version and the workbook in which sheet names are looked up.

#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"

#include <cstdint>

namespace kelmo {

class Workbook;
class Worksheet;

class WBReadContext final : public Object {
public:
    static Ref<WBReadContext> Create(Workbook* workbook, int32_t version)
    {
        return adoptRef(new WBReadContext(workbook, version));
    }

    int32_t GetVersion() const { return m_iVersion; }
    Workbook* GetWorkbook() const { return m_pWorkbook; }
    // The workbook's sheet of that name, borrowed; null when none bears it
    // or there is no workbook.
    Worksheet* FindWorksheetByName(const String* name) const;

private:
    WBReadContext(Workbook* workbook, int32_t version) : m_iVersion(version), m_pWorkbook(workbook) { }

    int32_t m_iVersion;
    Workbook* m_pWorkbook;
};

} // namespace kelmo
