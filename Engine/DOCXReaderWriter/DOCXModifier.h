#pragma once

// Edits of a DOCX-backed document that need the reader/writer's mappings
// before the package can write them.

#include "Engine/DOCX/DOCXDocument.h"
#include "Engine/OpenXMLReaderWriter/OpenXMLReaderWriter.h"

namespace kelmo {

class DOCXModifier final {
public:
    DOCXModifier() = delete;

    // Replaces the text of a floating shape.
    static bool SetFloatingShapeText(
        DOCXDocument* docx, DOCXDocumentObject* element, uint32_t offset, Object* textDocument)
    {
        return docx && docx->SetFloatingShapeText(element, offset, textDocument);
    }
    // Writes the connector's preset for an engine connector type; an
    // unknown type writes nothing.
    static bool SetFloatingLineConnectorType(DOCXDocument* docx, DOCXDocumentObject* element, uint32_t offset, int type)
    {
        const String* preset = OpenXMLReaderWriter::PrstFromConnectorType(type);
        return docx && preset && docx->SetFloatingItemPreset(element, offset, preset);
    }
};

} // namespace kelmo
