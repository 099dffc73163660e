#pragma once

// The object creators of cell references and ranges in formulas: the least
// that function calls need (=SUM(A1:A3), =Data!A1*2, =SUM(Data!A:A)). Each
// builds a node on the cookie's sheet, or on the named sheet of its
// workbook; a reference to a sheet that does not exist is #REF!.
// Relative references (defined names) and 3-D spans come with the
// cell-reference work.

#include "Engine/Base/Grammar/BNFBase.h"

namespace kelmo {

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

#undef KELMO_BNF_REFERENCE_CREATOR

} // namespace kelmo
