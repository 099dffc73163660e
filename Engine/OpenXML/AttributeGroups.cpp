#include "Engine/OpenXML/AttributeGroups.h"

// Written by tools/dev/gen-dml-classes.py from its tables; do not edit.

namespace kelmo {

Ref<AG_Base> CreateAttributeGroup(size_t index)
{
    switch (index) {
    case 0:
        return AG_Password::Create();
    case 1:
        return AG_SectPrAttributes::Create();
    case 2:
        return AG_AutoFormat::Create();
    case 3:
        return AG_RevData::Create();
    case 4:
        return AG_TLBuild::Create();
    case 5:
        return AG_Ole::Create();
    case 6:
        return AG_ChildSlide::Create();
    case 7:
        return AG_Blob::Create();
    case 8:
        return AG_Locking::Create();
    case 9:
        return AG_IteratorAttributes::Create();
    case 10:
        return AG_ConstraintAttributes::Create();
    case 11:
        return AG_ConstraintRefAttributes::Create();
    }
    return AG_Base::Create();
}

size_t AttributeGroupCount()
{
    return 12;
}

} // namespace kelmo
