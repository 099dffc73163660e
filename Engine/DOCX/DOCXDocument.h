#pragma once

// The DOCX backing of a word-processing document: an OOXML package whose
// styles, themes, main document and its relationships are kept as trees
// (everything else is copied when saved). Its floating-object
// setters take the paragraph element that holds the object, the object's
// offset inside that paragraph and the new values, and rewrite the
// object's DrawingML (or VML) in place. Each answers whether it found the
// drawing and wrote the change. The setters are virtual so that edit
// recording and tests can stand in for the package.

#include "Engine/DOCX/DOCXDocumentObject.h"
#include "Engine/OpenXML/OpenXMLDocument.h"
#include "Platform/Foundation/String.h"

#include <cstdint>

namespace kelmo {

class TabInfo;

class DOCXDocument : public OpenXMLDocument {
public:
    static Ref<DOCXDocument> Create() { return adoptRef(new DOCXDocument()); }

    // Keeps the word-processing styles part besides the base's parts.
    bool PossiblyRetainContentTypePart(ContentTypePart* part, ContentTypes& contentTypes) override;

    // Radians.
    virtual bool SetFloatingItemRotation(DOCXDocumentObject* element, uint32_t offset, double angle);
    virtual bool SetFloatingItemFlipX(DOCXDocumentObject* element, uint32_t offset, bool flag);
    virtual bool SetFloatingItemFlipY(DOCXDocumentObject* element, uint32_t offset, bool flag);
    // Colour in engine RGBA order, thickness in points, dash style 0-4,
    // opacity 0 to 1.
    virtual bool SetFloatingItemBorder(
        DOCXDocumentObject* element, uint32_t offset, uint32_t color, double thickness, int dashStyle, double opacity);
    virtual bool RemoveFloatingItemBorder(DOCXDocumentObject* element, uint32_t offset);
    virtual bool SetFloatingItemOpacity(DOCXDocumentObject* element, uint32_t offset, double opacity);
    // Fill type 0 none, 1 solid (colour and opacity used), others keep the
    // drawing's fill element.
    virtual bool SetFloatingItemFillType(
        DOCXDocumentObject* element, uint32_t offset, int type, uint32_t color, double opacity);
    virtual bool SetFloatingItemFillColor(DOCXDocumentObject* element, uint32_t offset, uint32_t color);
    virtual bool SetFloatingItemArrows(DOCXDocumentObject* element, uint32_t offset, int startStyle, double startLength,
        double startWidth, int endStyle, double endLength, double endWidth);
    virtual bool SetFloatingLineConnectionPoint(DOCXDocumentObject* element, uint32_t offset, double value);
    virtual bool SetFloatingRectangleRoundedCorners(
        DOCXDocumentObject* element, uint32_t offset, bool flag, double ratio);
    virtual bool SetFloatingTriangleApexRatio(DOCXDocumentObject* element, uint32_t offset, double ratio);
    virtual bool SetFloatingShapeTextAlignment(DOCXDocumentObject* element, uint32_t offset, int alignment);
    // Replaces the drawing's preset geometry name (connectors).
    virtual bool SetFloatingItemPreset(DOCXDocumentObject* element, uint32_t offset, const String* preset);
    // Replaces the text of the drawing's text box.
    virtual bool SetFloatingShapeText(DOCXDocumentObject* element, uint32_t offset, Object* textDocument);
    // Marks a rectangle as a text box, or as a plain shape.
    virtual bool SetFloatingRectangleTextBox(DOCXDocumentObject* element, uint32_t offset, bool flag);

    // Right to left, mirrored from the document tree. Each answers whether
    // it wrote the change. Not written yet: the package's paragraph, table
    // and section property editing comes with the DOCX writer, so these
    // answer false and leave the XML as it is.
    virtual bool SetSectionRTL(DOCXDocumentObject* paragraph, bool value);
    virtual bool SetParagraphRTL(DOCXDocumentObject* paragraph, bool value);
    virtual bool SetTableRTL(DOCXDocumentObject* table, bool value);
    // Start and end are glyph offsets inside the paragraph.
    virtual bool SetParagraphTextRTL(DOCXDocumentObject* paragraph, uint32_t start, uint32_t end, bool value);
    // The paragraph's tab stops; not written yet either.
    virtual bool SetParagraphTabStops(DOCXDocumentObject* paragraph, const TabInfo* tabs);

    // The default theme as "/word/theme/theme<index + 1>.xml".
    void CreateTheme(uint32_t index) override;

protected:
    DOCXDocument() = default;

    bool ReadFormatParts() override;
    bool AddFormatZipFiles(MutableArray& files) override;
};

} // namespace kelmo
