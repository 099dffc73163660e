#pragma once

// The presentation kind of document modifier. Presentation edits reach the
// backings through the pages and the document, so the document makes none
// and its one operation does nothing.

#include "Engine/OfficeDocument/OfficeDocumentModifier.h"

namespace kelmo {

class PresentationModifier : public OfficeDocumentModifier {
public:
    static Ref<PresentationModifier> Create() { return adoptRef(new PresentationModifier()); }

    void NewSlide() { }

private:
    PresentationModifier() = default;
};

} // namespace kelmo
