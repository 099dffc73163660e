#pragma once

// A defined name in a formula (=Sales, =SUM(Numbers)). The node holds only
// the name as written; at use it finds the workbook's record (the first
// that the using sheet sees, DefinedName::Match) and stands for a copy of
// the record's formula tree made absolute for the using cell, so a
// relative A2 in the name reads one row below that cell. A name defined as
// another name is followed to the end of the chain.
//
// Evaluating a name's formula counts as being inside that name for the
// cell it is evaluated for: meeting the same name again there (X defined
// as X+1, X as Y and Y as X) reads #NAME?, as an unknown name does. The
// same name met for another cell (a relative "row above" used down a
// column) is no cycle.

#include "Engine/Spreadsheet/Formula/CellIndirectContent.h"
#include "Engine/Spreadsheet/DefinedName.h"

#include <vector>

namespace kelmo {

class CellDefinedName final : public CellIndirectContent {
public:
    CellDefinedName(Object* parent, const String* name);
    CellDefinedName(Object* parent, const CellDefinedName* source);

    RefPtr<CellContentBase> Clone_() const override { return adoptRef(new CellDefinedName(nullptr, this)); }
    String* GetName() const { return m_psName.get(); }
    void SetName(const String* name);
    // The record the sheet of the context sees under the name, borrowed;
    // none when there is none.
    DefinedName* LookUp(CellContext* context) const;
    // The name as written.
    RefPtr<String> DoGetEditString(bool localised) const override;

protected:
    RefPtr<CellContentBase> Resolve(CellContext* context, int32_t* error) const override;
    bool EnterTarget(CellContext* context) const override;
    void LeaveTarget() const override;
    void ClearOwnCache() override;

private:
    RefPtr<String> m_psName;
    // The records the last resolution went through (aliases, then the
    // record whose tree is the target); the last is entered around a read
    // of the target.
    mutable std::vector<RefPtr<DefinedName>> m_pRecords;
    mutable size_t m_uiEntered = 0;
};

} // namespace kelmo
