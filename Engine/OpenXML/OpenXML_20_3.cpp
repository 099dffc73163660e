#include "Engine/OpenXML/OpenXML_20_3.h"

// Written by tools/dev/gen-dml-classes.py from its tables; do not edit.

#include <iterator>

namespace kelmo {

// ---- DML_20_3_2_lockedCanvas

DML_20_3_2_lockedCanvas::~DML_20_3_2_lockedCanvas() = default;

Ref<OpenXMLBase> DML_20_3_2_lockedCanvas::Make(XMLTag* element)
{
    return adoptRef(new DML_20_3_2_lockedCanvas(element));
}

Ref<DML_20_3_2_lockedCanvas> DML_20_3_2_lockedCanvas::ParseLockedCanvas(XMLTag* element, Object* context)
{
    Ref<DML_20_3_2_lockedCanvas> object = adoptRef(new DML_20_3_2_lockedCanvas(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

const DrawingMLClass& DML_20_3_2_lockedCanvas::Class() const
{
    return ClassOf();
}

const DrawingMLClass& DML_20_3_2_lockedCanvas::ClassOf()
{
    static const DrawingMLClass kClass { "DML_20_3_2_lockedCanvas", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

} // namespace kelmo
