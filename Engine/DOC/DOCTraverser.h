#pragma once

// The traverser that turns a DOC drawing's shape containers into drawing
// objects: groups pushed while their members are read, picture frames made
// as pictures, lines and connectors as lines, every other type as a shape
// of its preset; then its flips, its fill colour and its property tables.
// Positions and the objects' place in the document are the caller's.

#include "Engine/OfficeDocument/OfficeTraverser.h"

#include <utility>
#include <vector>

namespace kelmo {

class KelmoObjectBase;
class OfficeArtDgContainer;
class OfficeArtSpContainer;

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

    // Walks the drawing's top group into top: each shape container gives
    // one object (a nested group's own shape gives the group), in file
    // order; made lists them with the container each came from.
    using Made = std::vector<std::pair<const OfficeArtSpContainer*, KelmoObjectBase*>>;
    void TraverseDrawing(const OfficeArtDgContainer& drawing, KelmoObjectGroup& top, Made* made = nullptr);
    // The object one shape container gives under the current group, or
    // none when there is no group.
    KelmoGraphicObjectBase* MakeShape(const OfficeArtSpContainer& shape);

private:
    explicit DOCTraverser(OfficeProtocolInfo* info) : OfficeTraverser(info) { }
    void ApplyTables(const OfficeArtSpContainer& shape);
};

} // namespace kelmo
