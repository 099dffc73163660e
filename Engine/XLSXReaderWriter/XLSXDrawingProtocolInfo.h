#pragma once

// The XLSX side of a worksheet's drawing-object edits: a fill, outline or
// line-end edit of an object whose element the sheet's drawing part holds
// (SpreadsheetGraphicWrapper::GetObjectElement_) is written into that
// element's "xdr:spPr" and the part is marked changed, so a save writes it
// from the tree and every other part keeps its bytes.

#include "Engine/OfficeDocument/OfficeProtocolInfo.h"

#include <optional>

namespace kelmo {

class DrawingMLPartXML;
class XLSXSheet;
class XMLTag;

class XLSXDrawingProtocolInfo final : public OfficeProtocolInfo {
public:
    // sheet is borrowed: the sheet's backing holds both.
    static Ref<XLSXDrawingProtocolInfo> Create(XLSXSheet& sheet)
    {
        return adoptRef(new XLSXDrawingProtocolInfo(sheet));
    }

    void SetShapeFillType(KelmoObjectBase* object, int type) override;
    void SetShapeFillColor(KelmoObjectBase* object, uint32_t color) override;
    void SetShapeFillOpacity(KelmoObjectBase* object, double opacity) override;
    void SetShapeHasLine(KelmoObjectBase* object, bool hasLine) override;
    void SetShapeLineColor(KelmoObjectBase* object, uint32_t clientColor) override;
    void SetShapeLineThickness(KelmoObjectBase* object, double points) override;
    void SetShapeLineStyle(KelmoObjectBase* object, int style) override;
    void SetShapeLineOpacity(KelmoObjectBase* object, double opacity) override;
    void SetLineStartArrow(KelmoObjectBase* object, int style) override;
    void SetLineEndArrow(KelmoObjectBase* object, int style) override;
    RefPtr<Object> KeepShapeProperties(KelmoObjectBase* object) override;
    bool RestoreShapeProperties(KelmoObjectBase* object, Object* kept) override;

private:
    explicit XLSXDrawingProtocolInfo(XLSXSheet& sheet) : m_sheet(sheet) { }

    struct Target {
        XMLTag* root = nullptr;
        XMLTag* element = nullptr;
        RefPtr<String> part;
    };
    // The object's element and the drawing part of the sheet holding it;
    // none when the object has no element there (taken out, or never one).
    std::optional<Target> TargetOf(KelmoObjectBase* object) const;
    // The edit applied to the object's element; the part marked changed
    // when it was made.
    template <typename Edit> void Write(KelmoObjectBase* object, Edit edit);

    XLSXSheet& m_sheet;
};

} // namespace kelmo
