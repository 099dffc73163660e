#pragma once

// One "col" element of a worksheet part: the columns it covers ("min" to
// "max", read once, clamped into the sheet; min after max covers nothing),
// its style, width and hidden flag. Setters write the element and mark the
// part changed; the sheet keeps its entries in order (XLSXSheet).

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
    // "min" and "max" were read as written (not clamped, not reversed).
    bool IsWellFormed();
    // Zero-based columns written one-based.
    void SetMin(int32_t column);
    void SetMax(int32_t column);
    int32_t GetStyleIndex() const;
    // A style of 0 or less removes "style".
    void SetStyleIndex(int32_t style);
    // "width" in characters when "customWidth" is set and it is positive,
    // at most 255; -1 otherwise.
    double GetColWidth() const;
    // "width" (0 to 255 characters) with "customWidth"; bestFit 0 removes
    // "bestFit", 1 sets it, anything else leaves it.
    void SetColWidth(double characters, int32_t bestFit);
    int32_t GetHidden() const;
    // -1 removes "hidden", 1 writes "1", anything else "0".
    void SetHidden(int32_t value);

private:
    XLSXCol(XLSXSheet* sheet, XMLTag* tag) : m_pXLSXWorksheet(sheet), m_pXMLColTag(tag) { }
    void Setup();
    void MarkChanged();

    XLSXSheet* m_pXLSXWorksheet;
    XMLTag* m_pXMLColTag;
    bool m_bSetup = false;
    int32_t m_uiMin = -1;
    int32_t m_uiMax = -1;
    bool m_bWellFormed = false;
};

} // namespace kelmo
