#pragma once

// One "numFmt": a number format code with its id. A detached one carries a
// model number format's code and id 0.

#include "Engine/OpenXML/Styles_.h"
#include "Platform/Foundation/String.h"

#include <cstdint>

namespace kelmo {

class CellNumberFormat;
class XLSXStyles;

class XLSXNumFmtStyle final : public OXMLStyle_ {
public:
    static Ref<XLSXNumFmtStyle> Create(XLSXStyles* styles);
    static Ref<XLSXNumFmtStyle> Create(const CellNumberFormat& format);
    // Detached, of that code.
    static Ref<XLSXNumFmtStyle> Create(const String* code);

    // Decoded text; borrowed, null without one.
    String* GetFormatCode() { return Setup(), m_psFormatCode.get(); }
    int32_t GetNumFmtId() { return Setup(), m_numFmtId; }
    // Written escaped.
    void SetFormatCode(const String* code);
    void SetNumFmtId(int32_t id);
    // The codes alone; null stands for no code.
    bool Match(XLSXNumFmtStyle* other);

private:
    explicit XLSXNumFmtStyle(XLSXStyles* styles);
    void DoSetup() override;

    RefPtr<String> m_psFormatCode;
    int32_t m_numFmtId = 0;
};

} // namespace kelmo
