#pragma once

// What the diagram readers ask of the parsed parts: the drawing part the
// data model names, a shape's point and the 3-D scene its style label
// gives.

#include "Engine/OpenXML/OpenXML_21_4.h"
#include "Platform/Foundation/String.h"

namespace kelmo {

class DiagramMLLookups {
public:
    // The "relId" of the first extension that holds a "dataModelExt" (an
    // extension of another kind before it is passed over); null when none.
    static RefPtr<String> GetDrawingRelationshipId(const DML_21_4_dataModel& model);
    // The first point whose "modelId" is the id; null when none.
    static const DML_21_4_pt* FindPoint(const DML_21_4_dataModel& model, const String* modelId);
    // The scene element of the first style label of that name, else the
    // definition's default scene; null when neither is there.
    static XMLTag* GetSceneForStyleLabel(const DML_21_4_styleDef& style, const String* label);
};

} // namespace kelmo
