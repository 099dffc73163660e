#pragma once

// Written by tools/dev/gen-dml-classes.py from its tables; do not edit.
// The locked canvas: a shell that takes nothing of its own.
//
// Each class views one element: attribute fields are owned texts (quotes
// removed, references decoded), child fields own the child's object (a
// repeated child leaves the last), lists keep document order. What no
// class of the chain takes is held in the base's unrecognised lists.

#include "Engine/OpenXML/OpenXML_20.h"

#include <vector>

namespace kelmo {

class DML_20_3_2_lockedCanvas;

class DML_20_3_2_lockedCanvas : public DML_20_3_Base {
public:
    // Made over the element and parsed; owned by the caller.
    static Ref<DML_20_3_2_lockedCanvas> ParseLockedCanvas(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    ~DML_20_3_2_lockedCanvas() override;
    const DrawingMLClass& Class() const override;
    static const DrawingMLClass& ClassOf();

protected:
    explicit DML_20_3_2_lockedCanvas(XMLTag* element, const char16_t* tagName = nullptr)
        : DML_20_3_Base(element, tagName)
    {
    }
};

} // namespace kelmo
