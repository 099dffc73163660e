#pragma once

// The DOC backing of a word-processing document: the editable in-memory DOC
// that the DOC writer saves. So far it keeps what drawing edits hand it
// (DocumentDOCBacking): the text document of each shape whose text was
// replaced, by the shape's OfficeArt container, for the writer to save as
// that shape's text.

#include "Engine/DocumentBase/DocumentDOCBacking.h"

#include <vector>

namespace kelmo {

class DOCDocument : public DocumentDOCBacking {
public:
    static Ref<DOCDocument> Create() { return adoptRef(new DOCDocument()); }

    void SetShapeText(OfficeArtSpContainer* container, Object* textDocument) override;
    Object* GetShapeText(const OfficeArtSpContainer* container) const override;
    uint32_t GetShapeTextCount() const override { return static_cast<uint32_t>(m_shapeTexts.size()); }

private:
    DOCDocument() = default;

    struct ShapeText {
        Ref<OfficeArtSpContainer> container;
        Ref<Object> textDocument;
    };
    std::vector<ShapeText> m_shapeTexts;
};

} // namespace kelmo
