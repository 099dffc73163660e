#pragma once

// One "col" element of a worksheet part: the columns it covers ("min" to
// "max", read once, clamped into the sheet; min after max covers nothing),
// its style, width and hidden flag.

#include "Engine/Base/XML/XMLTag.h"

#include <cstdint>

namespace kelmo {

class XLSXSheet;

class XLSXCol final : public Object {
public:
    static Ref<XLSXCol> Create(XLSXSheet* sheet, XMLTag* tag) { return adoptRef(new XLSXCol(sheet, tag)); }

    XMLTag* GetXMLColTag() const noexcept { return m_pXMLColTag; }
    // Zero-based, within 0 to 16,383; -1 when "min" or "max" is unusable.
    int32_t GetMin();
    int32_t GetMax();
    bool Covers(int32_t column) { return GetMin() >= 0 && GetMin() <= column && column <= GetMax(); }
    int32_t GetStyleIndex() const;
    // "width" in characters when "customWidth" is set and it is positive,
    // at most 255; -1 otherwise.
    double GetColWidth() const;
    int32_t GetHidden() const;

private:
    XLSXCol(XLSXSheet* sheet, XMLTag* tag) : m_pXLSXWorksheet(sheet), m_pXMLColTag(tag) { }
    void Setup();

    XLSXSheet* m_pXLSXWorksheet;
    XMLTag* m_pXMLColTag;
    bool m_bSetup = false;
    int32_t m_uiMin = -1;
    int32_t m_uiMax = -1;
};

} // namespace kelmo
