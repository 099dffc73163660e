#pragma once

// The edit-protocol object of word-processing documents. The DOC and DOCX
// readers give one to every document they make; its DOC side writes drawing
// edits into the document's OfficeArt records (added with the DOC reader).

#include "Engine/OfficeBinary/OfficeBinaryReadWriteHelper.h"
#include "Engine/OfficeDocument/OfficeProtocolInfo.h"

namespace kelmo {

class DocumentInfo_ : public OfficeProtocolInfo {
public:
    static Ref<DocumentInfo_> Create() { return adoptRef(new DocumentInfo_()); }

    // Mirrors a model change of the adjust value of a floating or inline
    // item's own shape into the backing (before the model changes).
    void SetShapeAdjustValue(KelmoObjectBase* object, uint32_t adjustId, double value) override;
    // Mirrors a rotation of a floating or inline item's own graphic, set on
    // the graphic itself (a frame turned by touch), into the backing.
    void SetShapeRotation(KelmoObjectBase* object, double radians) override;

    // A shape inside a group read from OfficeArt records (it has no item
    // of its own) has these edits written into its own records.
    void SetShapeFillType(KelmoObjectBase* object, int type) override;
    void SetShapeFillColor(KelmoObjectBase* object, uint32_t color) override;
    void SetShapeFillOpacity(KelmoObjectBase* object, double opacity) override;
    void SetShapeHasLine(KelmoObjectBase* object, bool flag) override;
    void SetShapeLineColor(KelmoObjectBase* object, uint32_t color) override;
    void SetShapeLineThickness(KelmoObjectBase* object, double points) override;
    void SetShapeLineStyle(KelmoObjectBase* object, int style) override;
    void SetShapeLineOpacity(KelmoObjectBase* object, double opacity) override;
    void SetLineStartArrow(KelmoObjectBase* object, int style) override;
    void SetLineEndArrow(KelmoObjectBase* object, int style) override;
    void SetShapeFlipX(KelmoObjectBase* object, bool flag) override;
    void SetShapeFlipY(KelmoObjectBase* object, bool flag) override;
    void SetLineStartArrowLength(KelmoObjectBase* object, double value) override;
    void SetLineEndArrowLength(KelmoObjectBase* object, double value) override;
    void SetLineStartArrowWidth(KelmoObjectBase* object, double value) override;
    void SetLineEndArrowWidth(KelmoObjectBase* object, double value) override;
    void SetLineConnectorType(KelmoObjectBase* object, int type) override;
    void SetTriangleApexRatio(KelmoObjectBase* object, double ratio) override;
    void SetRectangleCornerRadiusRatio(KelmoObjectBase* object, double ratio) override;
    void SetRectangleRoundedCorners(KelmoObjectBase* object, bool flag) override;
    void SetRectangleTextBox(KelmoObjectBase* object, bool flag) override;
    void SetTextAlignment(KelmoObjectBase* object, int alignment) override;
    // A floating or inline item's shape given a new text (an edit of its
    // text view ended): the text is written into the backing.
    void SetShapeText(KelmoObjectBase* object, Object* document, Object* root) override;

protected:
    // The DOC helper, whose counter hands out the file's next shape ids.
    DocumentInfo_() { SetReadWriteHelper(DOCReadWriteHelper::Create()); }
};

} // namespace kelmo
