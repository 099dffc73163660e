#pragma once

// What a run-level drawing element is, and the picture it embeds, read
// through DOCXDrawingEditor::ResolveShapes so that the element layer and
// the drawing edits see the same drawing (an "mc:AlternateContent" by its
// preferred branch).

#include "Engine/Base/XML/XMLNamespaceScope.h"
#include "Engine/Base/XML/XMLTag.h"
#include "Platform/Foundation/String.h"

namespace kelmo {

class DOCXDrawing final {
public:
    DOCXDrawing() = delete;

    // kInline and kAnchor: DrawingML in "wp:inline" or "wp:anchor"; kVML a
    // "w:pict"; kObject a "w:object"; kNone anything else (an alternate
    // block without a drawing among its branches).
    enum class Kind { kNone, kInline, kAnchor, kVML, kObject };

    // The scope is that of the drawing's parent (the run).
    static Kind GetKind(const XMLNamespaceScope& scope, XMLTag* drawing);
    // The relationship id of the embedded picture: "r:embed" of the first
    // picture's "a:blip", else "r:id" of the first VML shape's
    // "v:imagedata"; null when the drawing shows none.
    static RefPtr<String> GetBlipEmbedRefId(const XMLNamespaceScope& scope, XMLTag* drawing);
};

} // namespace kelmo
