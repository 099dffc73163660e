#pragma once

// The object creators of the formula nodes that name something: cell
// references and ranges (=A1, =Data!A:A, ='My Sheet'!B2:C3), defined names
// (=TaxRate) and table references (=Sales[Qty]). References are built on
// the cookie's sheet, or on the named sheet of its workbook; a reference to
// a sheet that does not exist, or past the last row or column the
// workbook's format has, is #REF!. The cookie's relative flag (defined
// names) makes references store offsets from the evaluating cell.

#include "Engine/Base/Grammar/BNFBase.h"

#include <cstdint>

namespace kelmo {

class CellContentBase;
class CellRange;
class CellReference;
class Worksheet;

#define KELMO_BNF_REFERENCE_CREATOR(Name)                                                                              \
    class Name final : public BNFObjectCreator {                                                                       \
    public:                                                                                                            \
        static Ref<Name> Create() { return adoptRef(new Name()); }                                                     \
        RefPtr<Object> CreateObject(const String* text, BNFResult* result, BNFCreateObjectCookie* cookie) override;    \
                                                                                                                       \
    private:                                                                                                           \
        Name() = default;                                                                                              \
    };

// LOCAL_REF: a CellReference.
KELMO_BNF_REFERENCE_CREATOR(RefCellCreator)
// EXTERNAL_REF: a CellReference on the named sheet.
KELMO_BNF_REFERENCE_CREATOR(ExternalRefCellCreator)
// LOCAL_AREA: a CellRange of cells, whole columns or whole rows.
KELMO_BNF_REFERENCE_CREATOR(AreaCellCreator)
// EXTERNAL_AREA: a CellRange on the named sheet.
KELMO_BNF_REFERENCE_CREATOR(ExternalAreaCellCreator)
// DEFINED_NAME: a CellDefinedName, resolved at use.
KELMO_BNF_REFERENCE_CREATOR(DefinedNameCellCreator)
// TABLE_REFERENCE: a TableReference; nothing for a column the table does
// not have or a row part other than #Data, #This Row, #Headers, #Totals and
// #All.
KELMO_BNF_REFERENCE_CREATOR(TableReferenceCreator)

#undef KELMO_BNF_REFERENCE_CREATOR

// The nodes the reference creators make, from the texts they cover, for
// every reader of formula text. A cell ("$A$1") on the sheet (may be none);
// none when the text has no cell's shape.
RefPtr<CellReference> CreateLocalReference(const String* covered, Worksheet* sheet, bool relative);
// A range of a CellRange kind from its two ends ("A1", "B2"; "A", "C";
// "1", "3"); none when an end has not the kind's shape.
RefPtr<CellRange> CreateLocalArea(
    int32_t kind, const String* first, const String* second, Worksheet* sheet, bool relative);
// Moves a reference or range to the sheet of that name in the workbook of
// the given sheet; #REF! when there is none or the place lies past its end.
void PlaceReferenceOnNamedSheet(CellContentBase& reference, const String* name, Worksheet* sheet);
// Name!#REF!: the #REF! error, keeping the sheet named when the workbook of
// sheet has it (it then shows Name!#REF!).
RefPtr<CellContentBase> CreateDeletedReference(const String* name, Worksheet* sheet);

// A table's row or column name as written: trimmed, and each escape "'"
// dropped (the character after it stays), so It''s reads It's and A'[1']
// reads A[1].
Ref<String> TrimAndDecodeName(const String* text);

} // namespace kelmo
