#pragma once

// The base of the components of a cell format: the index of the file's
// style record the component corresponds to (0xFFFF none), so a writer can
// reuse it; an edited copy clears it.

#include "Platform/Foundation/Object.h"

#include <cstdint>

namespace kelmo {

class CellFormatComponent : public Object {
public:
    int32_t GetXLSXFormatId_() const { return m_xlsxFormatId; }
    void SetXLSXFormatId_(int32_t index) { m_xlsxFormatId = index; }
    void ClearXLSXFormatId_() { m_xlsxFormatId = 0xFFFF; }

protected:
    CellFormatComponent() = default;
    CellFormatComponent(const CellFormatComponent& source) : Object(), m_xlsxFormatId(source.m_xlsxFormatId) { }

private:
    int32_t m_xlsxFormatId = 0xFFFF;
};

} // namespace kelmo
