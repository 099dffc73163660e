#pragma once

// The A1 references in one formula text or reference list ("sqref"): found
// by one scan, updated for a structural edit and spliced back in, so the
// text between references stays as it was.
//
// The scan splits at white space and at % & ( ) * + , - / ; < = > ^ { };
// strings ("...") and quoted sheet names ('...') are kept whole. A piece
// followed directly by "(" is a function name (LOG10, ATAN2), never a
// reference. Every other piece that reads as a cell, a range, whole rows or
// whole columns, with or without a sheet, is a reference.

#include "Engine/SpreadsheetBase/SpreadsheetReference.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <vector>

namespace kelmo {

class XLSXReferences final : public Object {
public:
    static Ref<XLSXReferences> Create(const String* formula, bool sqRef = false)
    {
        return adoptRef(new XLSXReferences(formula, sqRef));
    }

    // The references of text, in text order, each knowing its offset and
    // length (offsets count UTF-16 units).
    static std::vector<Ref<SpreadsheetReference>> Scan(String* text);

    // The new text of a changed reference whose old text was original: a
    // formula's reference that went reads "#REF!", keeping its sheet
    // ("Data!#REF!"); a list's reference that went reads nothing.
    static std::u16string RenderChanged(SpreadsheetReference& ref, std::u16string_view original, bool list);
    // Sheet names match whatever their case (Unicode case folding).
    static bool SameSheetName(std::u16string_view a, std::u16string_view b);

    String* GetFormula() const noexcept { return m_psFormula.get(); }
    uint32_t GetReferenceCount();
    // Borrowed; null outside the list.
    SpreadsheetReference* GetReference(uint32_t index);
    bool NoMoreReferences() { return GetReferenceCount() == 0; }

    // The block (first column, first row, last column, last row) moves by
    // the deltas; references without a sheet take part when onEditedSheet,
    // others when they name sheetName. True when the text changed. An
    // invalid reference becomes "#REF!" in a formula and leaves a list.
    bool UpdateReferences(int32_t column1, int32_t row1, int32_t column2, int32_t row2, int32_t columnDelta,
        int32_t rowDelta, bool onEditedSheet, const String* sheetName);
    // Every relative part of every reference moves by the deltas, as a
    // formula copied that far (whole rows keep their columns, whole columns
    // their rows); one moved off the sheet becomes "#REF!". True when the
    // text changed.
    bool ShiftReferences(int32_t columnDelta, int32_t rowDelta);
    // kind 0 inserts columns, 1 rows, 2 deletes columns, 3 rows.
    bool UpdateReferences(int32_t kind, int32_t position, int32_t count, bool onEditedSheet, const String* sheetName);
    // Puts text in place of reference index (in a list, an emptied item
    // takes one separating space with it).
    void ReplaceReference(uint32_t index, const String* text);
    // The smallest first and largest last column and row over every
    // reference; out-values may be null. False only for a text that cannot
    // be scanned.
    bool GetBounds(int32_t* column1, int32_t* row1, int32_t* column2, int32_t* row2);

private:
    XLSXReferences(const String* formula, bool sqRef)
        : m_psFormula(formula ? formula->Copy() : String::Create()),
          m_bSqRef(sqRef)
    {
    }

    void Setup();
    template <typename Change> bool DoUpdate(bool onEditedSheet, const String* sheetName, Change change);

    std::vector<Ref<SpreadsheetReference>> m_pRefs;
    bool m_bSetup = false;
    Ref<String> m_psFormula;
    bool m_bSqRef;
};

} // namespace kelmo
