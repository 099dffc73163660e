#pragma once

// A reference to one cell of a sheet in a formula (=A1, =$B$3,
// =Data!C2). Its value is the referenced cell's evaluated value; a
// reference to a cell without content reads as empty, and a reference to
// no sheet (a sheet that does not exist, or one deleted since) as #REF!.
//
// A relative reference (in a defined name's formula) stores offsets from
// the cell that evaluates it: A2 there is one row down from that cell, and
// the offsets wrap at the sheet's size, so a stored row of 1048575 reads
// one row up. Fixed parts ("$") are positions even then.

#include "Engine/Spreadsheet/Formula/CellContentBase.h"

#include <cstdint>

namespace kelmo {

class CellReference final : public CellContentBase {
public:
    // The sheet is borrowed: a sheet that goes away calls
    // InvalidateReferenceToWorksheet first.
    CellReference(Object* parent, Worksheet* worksheet, bool worksheetSpecified, int32_t col, int32_t row,
        bool colFixed, bool rowFixed, bool relative);
    CellReference(Object* parent, const CellReference* source);

    int32_t GetCellBaseType() const override { return 1; }
    bool IsReference() const override { return true; }
    RefPtr<CellContentBase> Clone_() const override { return adoptRef(new CellReference(nullptr, this)); }

    Worksheet* GetRefWorksheet() const { return m_pWorksheet; }
    void SetRefWorksheet(Worksheet* worksheet, bool specified)
    {
        m_pWorksheet = worksheet;
        SetFlag(kWorksheetSpecified, specified);
    }
    bool IsWorksheetSpecified() const { return Flag(kWorksheetSpecified); }
    bool GetValid() const { return Flag(kValid) && m_pWorksheet; }
    void SetValid_(bool valid) { SetFlag(kValid, valid); }
    // The stored column and row (offsets when relative).
    int32_t GetCol() const { return m_col; }
    int32_t GetRow() const { return m_row; }
    bool GetColFixed() const { return Flag(kColFixed); }
    bool GetRowFixed() const { return Flag(kRowFixed); }
    bool IsRelative() const { return Flag(kRelative); }
    // The column and row the reference reads when evaluated in context.
    int32_t GetCol(CellContext* context) const
    {
        return ResolveIndex(m_col, Flag(kColFixed), Flag(kRelative), context, false);
    }
    int32_t GetRow(CellContext* context) const
    {
        return ResolveIndex(m_row, Flag(kRowFixed), Flag(kRelative), context, true);
    }
    // Turns a relative reference into the absolute one it reads in context.
    void MakeAbsolute(CellContext* context);

    // A stored index resolved against the context: unchanged when fixed or
    // not relative, or without a context on a sheet of a workbook;
    // otherwise offset by the context's row (or column) and wrapped at the
    // sheet's height (width): 65536 by 256 on a workbook backed by the
    // binary format, else 1048576 by 16384.
    static int32_t ResolveIndex(int32_t stored, bool fixed, bool relative, CellContext* context, bool row);
    // The rows and columns a sheet of the workbook has.
    static int32_t GetSheetRows(const Worksheet* worksheet);
    static int32_t GetSheetCols(const Worksheet* worksheet);

    // The referenced cell, borrowed; none for an empty place, and none with
    // #REF! recorded when the reference is invalid.
    Cell* GetReferenceCell(CellContext* context, WorksheetError* errors) const;
    // The referenced cell's evaluated value, borrowed (the cell keeps it
    // until the next cache clear); none for an empty cell. An invalid
    // reference gives none with #REF! recorded.
    CellContentBase* GetReferencedValue(CellStack* stack, WorksheetError* errors) const
    {
        return GetReferencedValue(nullptr, stack, errors);
    }
    CellContentBase* GetReferencedValue(CellContext* context, CellStack* stack, WorksheetError* errors) const;

    // The referenced cell's content as stored at offset (0, 0); any other
    // offset is outside a single cell and records #REF!.
    CellContentBase* GetCellContent(int32_t col, int32_t row, CellContext* context, WorksheetError* errors) override;
    RefPtr<CellContentBase> GetEvaluatedCellContent(
        int32_t col, int32_t row, CellContext* context, CellStack* stack, WorksheetError* errors) override;

    int32_t DoGetCellType(CellContext* context, CellStack* stack) override;
    double DoGetNumberValue(CellContext* context, CellStack* stack, WorksheetError* errors) override;
    RefPtr<String> DoGetTextValue(CellContext* context, CellStack* stack, WorksheetError* errors) override;
    bool DoGetLogicalValue(CellContext* context, CellStack* stack, WorksheetError* errors) override;
    int32_t DoGetErrorValue(CellContext* context, CellStack* stack) override;
    RefPtr<CellContentBase> EvaluateToValueArrayOrRange(CellContext* context, CellStack* stack) override;
    RefPtr<CellContentBase> DoEvaluateToValue(CellContext* context, CellStack* stack, WorksheetError* errors) override;
    // The number format of the referenced cell, when it has one that is not
    // General.
    RefPtr<CellNumberFormat> GetPreferredNumberFormat(CellContext* context) const override;
    RefPtr<String> DoGetEditString(bool localised) const override;
    void DoGetDependantCells(
        std::vector<RefPtr<Cell>>& cells, CellContext* context, CellStack* stack, WorksheetError* errors) override;
    // The sheet itself, or another sheet object of the same name, makes the
    // reference #REF! (without a sheet prefix from then on).
    void InvalidateReferenceToWorksheet(Worksheet* worksheet) override;
    static bool IsSameWorksheet(const Worksheet* mine, const Worksheet* gone);
    // Copies move the parts without "$"; structural edits move the
    // reference with its cell. A reference pushed off the sheet becomes
    // invalid (#REF!) and stays so.
    void ShiftReferences(ShiftReferencesContext* context) override;

    // Shared with ranges. The number format of the cell at (col, row) when
    // it shows one that is not General; none for no sheet or no cell.
    static RefPtr<CellNumberFormat> PreferredNumberFormatAt(Worksheet* worksheet, int32_t col, int32_t row);
    // "Name!" before a reference that names its sheet; false when the named
    // sheet is gone (the reference then reads as #REF!).
    static bool AppendSheetName(MutableString& text, Worksheet* worksheet, bool specified);

private:
    Worksheet* m_pWorksheet;
    int32_t m_col;
    int32_t m_row;
    // The flags, in the base's spare byte.
    enum : uint8_t { kWorksheetSpecified = 1, kColFixed = 2, kRowFixed = 4, kRelative = 8, kValid = 16 };
    bool Flag(uint8_t flag) const { return GetSubclassByte() & flag; }
    void SetFlag(uint8_t flag, bool on)
    {
        SetSubclassByte(uint8_t(on ? GetSubclassByte() | flag : GetSubclassByte() & ~flag));
    }
};

static_assert(sizeof(void*) != 8 || sizeof(CellReference) <= 40, "CellReference grew past 40 bytes");

} // namespace kelmo
