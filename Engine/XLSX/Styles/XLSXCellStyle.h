#pragma once

// One "cellStyle": a named cell style and the cellStyleXfs entry behind it.
// Read only.

#include "Engine/OpenXML/Styles_.h"
#include "Platform/Foundation/String.h"

#include <cstdint>

namespace kelmo {

class XLSXStyles;

class XLSXCellStyle final : public OXMLStyle_ {
public:
    static Ref<XLSXCellStyle> Create(XLSXStyles* styles);

    uint32_t GetBuiltinId() { return Setup(), m_uiBuiltinId; }
    bool GetCustomBuiltin() { return Setup(), m_bCustomBuiltin; }
    bool GetHidden() { return Setup(), m_bHidden; }
    uint32_t GetiLevel() { return Setup(), m_uiILevel; }
    // Borrowed; null without one.
    String* GetName() { return Setup(), m_psName.get(); }
    uint32_t GetXfId() { return Setup(), m_uiXfId; }
    bool Match(XLSXCellStyle*, uint32_t) { return true; }

private:
    explicit XLSXCellStyle(XLSXStyles* styles);
    void DoSetup() override;

    uint32_t m_uiBuiltinId = 0;
    bool m_bCustomBuiltin = false;
    bool m_bHidden = false;
    uint32_t m_uiILevel = 0;
    RefPtr<String> m_psName;
    uint32_t m_uiXfId = 0;
};

} // namespace kelmo
