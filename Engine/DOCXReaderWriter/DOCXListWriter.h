#pragma once

// A model list turned into a list definition of a package's numbering
// part: one "w:abstractNum" (before the first "w:num") and one "w:num" at
// the end, made once per model list and linked to its level group.

#include "Engine/DOCX/DOCXDocument.h"
#include "Engine/Document/Lists/ListLevelGroup.h"

namespace kelmo {

class DOCXListWriter final {
public:
    DOCXListWriter() = delete;
    // The group's numbering instance, made on first use; none without a
    // numbering part.
    static DOCXListNum* ListNumFor(DOCXDocument& package, DocumentListLevelGroup& group);
    static DOCXListNum* CreateList(DOCXDocument& package, const DocumentListLevelGroup& group);
};

} // namespace kelmo
