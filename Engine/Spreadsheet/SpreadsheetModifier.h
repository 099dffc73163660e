#pragma once

// The workbook's modifier: the workbook-level half of the back-end
// interface. Every operation answers a neutral value here; a file back-end
// overrides what it supports. Sheet indexes are the model's.

#include "Engine/OfficeDocument/OfficeDocumentModifier.h"
#include "Platform/Foundation/String.h"

#include <cstdint>

namespace kelmo {

class CellFormat;
class LowLevelWorksheet;
class Workbook;
class Worksheet;

class SpreadsheetModifier : public OfficeDocumentModifier {
public:
    virtual bool Use1904DateSystem() { return false; }
    // A new back-end sheet bound to the worksheet, owned by the caller; none
    // here.
    virtual RefPtr<LowLevelWorksheet> CreateEmptyWorksheet(Worksheet*);
    // Each answers whether the backing carried the change out.
    virtual bool DeleteWorksheet(uint32_t) { return false; }
    virtual bool MoveWorksheet(uint32_t, uint32_t) { return false; }
    virtual bool SetActiveWorksheetIndex(uint32_t) { return false; }
    // Stores a format made by edits; answers its index in the file's list.
    virtual uint32_t AddStyle(CellFormat*) { return 0; }
    // Whether the backing keeps the sheets' floating objects where they can
    // be moved (LowLevelWorksheet::MoveFloatingObject).
    virtual bool KeepsFloatingObjects() const { return false; }
    // Why the backing could not store an edit (a formula its format has no
    // form for), and clears it; none when every edit was stored.
    virtual RefPtr<String> TakeEditRefusal() { return nullptr; }

    // The workbook (borrowed).
    Workbook* GetWorkbook() const { return m_pWorkbook; }

protected:
    explicit SpreadsheetModifier(Workbook* workbook) : m_pWorkbook(workbook) { }

private:
    Workbook* m_pWorkbook;
};

} // namespace kelmo
