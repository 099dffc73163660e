#pragma once

// The DOC backing of a word-processing document: the editable in-memory DOC
// that the DOC writer saves. So far it keeps what drawing edits hand it: the
// text document of each shape whose text was replaced, by the shape's
// OfficeArt container, for the writer to save as that shape's text.

#include "Engine/OfficeBinary/OfficeArtSpContainer.h"

#include <vector>

namespace kelmo {

class DOCDocument : public Object {
public:
    static Ref<DOCDocument> Create() { return adoptRef(new DOCDocument()); }

    // Replaces the text of the shape (container) with textDocument; both are
    // kept alive by the document. A null text document drops the shape's
    // replacement. Nothing for a null container.
    void SetShapeText(OfficeArtSpContainer* container, Object* textDocument);
    // The text document given for the shape, borrowed, or none.
    Object* GetShapeText(const OfficeArtSpContainer* container) const;
    // The number of shapes whose text was replaced.
    uint32_t GetShapeTextCount() const { return static_cast<uint32_t>(m_shapeTexts.size()); }

private:
    DOCDocument() = default;

    struct ShapeText {
        Ref<OfficeArtSpContainer> container;
        Ref<Object> textDocument;
    };
    std::vector<ShapeText> m_shapeTexts;
};

} // namespace kelmo
