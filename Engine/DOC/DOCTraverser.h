#pragma once

// The traverser of a DOC drawing: the base walks its shape containers into
// drawing objects; DOC's colours, default fill and adjust values are here.
// Positions and the objects' place in the document are the caller's.

#include "Engine/OfficeDocument/OfficeTraverser.h"

namespace kelmo {

class DOCTraverser final : public OfficeTraverser {
public:
    static Ref<DOCTraverser> init(OfficeProtocolInfo* info) { return adoptRef(new DOCTraverser(info)); }

    // The colour reference's own red, green and blue, opaque.
    uint32_t GetColorFromOfficeArtCOLORREF(uint32_t colorref) const override;
    // A shape is filled unless its booleans say otherwise.
    bool FilledByDefault() const override { return true; }
    // An adjust value of a preset shape through the shared and then the
    // DOC corrections; a value the preset has no adjust value or handle
    // for leaves the shape's own.
    void SetAdjustor(KelmoGraphicObjectBase* shape, uint32_t index, double value) override;

private:
    explicit DOCTraverser(OfficeProtocolInfo* info) : OfficeTraverser(info) { }
};

} // namespace kelmo
