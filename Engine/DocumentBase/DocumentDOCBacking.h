#pragma once

// What the word-processing model hands its DOC backing (DocumentBase::
// m_pDOCDocument): the text document of each shape whose text was replaced,
// by the shape's OfficeArt container, for the DOC writer to save as that
// shape's text. The DOC area's DOCDocument implements it.

#include "Engine/OfficeBinary/OfficeArtSpContainer.h"

#include <cstdint>

namespace kelmo {

class DocumentDOCBacking : public Object {
public:
    // Replaces the text of the shape (container) with textDocument; both are
    // kept alive by the backing. A null text document drops the shape's
    // replacement. Nothing for a null container.
    virtual void SetShapeText(OfficeArtSpContainer* container, Object* textDocument) = 0;
    // The text document given for the shape, borrowed, or none.
    virtual Object* GetShapeText(const OfficeArtSpContainer* container) const = 0;
    // The number of shapes whose text was replaced.
    virtual uint32_t GetShapeTextCount() const = 0;

protected:
    DocumentDOCBacking() = default;
};

} // namespace kelmo
