#include "Engine/DOCX/DOCXDocument.h"

// Placeholder bodies; the in-place DrawingML rewriting replaces them.

namespace kelmo {

bool DOCXDocument::SetFloatingItemRotation(DOCXDocumentObject*, uint32_t, double) { return false; }
bool DOCXDocument::SetFloatingItemFlipX(DOCXDocumentObject*, uint32_t, bool) { return false; }
bool DOCXDocument::SetFloatingItemFlipY(DOCXDocumentObject*, uint32_t, bool) { return false; }
bool DOCXDocument::SetFloatingItemBorder(DOCXDocumentObject*, uint32_t, uint32_t, double, int, double) { return false; }
bool DOCXDocument::RemoveFloatingItemBorder(DOCXDocumentObject*, uint32_t) { return false; }
bool DOCXDocument::SetFloatingItemOpacity(DOCXDocumentObject*, uint32_t, double) { return false; }
bool DOCXDocument::SetFloatingItemFillType(DOCXDocumentObject*, uint32_t, int, uint32_t, double) { return false; }
bool DOCXDocument::SetFloatingItemFillColor(DOCXDocumentObject*, uint32_t, uint32_t) { return false; }
bool DOCXDocument::SetFloatingItemArrows(DOCXDocumentObject*, uint32_t, int, double, double, int, double, double)
{
    return false;
}
bool DOCXDocument::SetFloatingLineConnectionPoint(DOCXDocumentObject*, uint32_t, double) { return false; }
bool DOCXDocument::SetFloatingRectangleRoundedCorners(DOCXDocumentObject*, uint32_t, bool, double) { return false; }
bool DOCXDocument::SetFloatingTriangleApexRatio(DOCXDocumentObject*, uint32_t, double) { return false; }
bool DOCXDocument::SetFloatingShapeTextAlignment(DOCXDocumentObject*, uint32_t, int) { return false; }
bool DOCXDocument::SetFloatingItemPreset(DOCXDocumentObject*, uint32_t, const String*) { return false; }
bool DOCXDocument::SetFloatingShapeText(DOCXDocumentObject*, uint32_t, Object*) { return false; }

} // namespace kelmo
