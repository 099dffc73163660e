#pragma once

// The XLSX set-up object of the shared DrawingML reader, one per worksheet
// drawing part: the drawing part's relationships and folder, the package's
// first theme, and flat shape properties (worksheet shapes have no
// placeholders).
//
// ReadWorksheetDrawings reads the drawings of every worksheet and chart
// sheet in workbook order, each drawing part once, into one container group
// per part, with each anchor's cells and offsets beside the objects it
// placed. Shapes keep their own xfrm: the anchor says where the sheet shows
// them.

#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/OpenXMLReaderWriter/OpenXMLSetupShapeHelper.h"
#include "Engine/XLSX/XLSXDocument.h"
#include "Engine/XLSX/XLSXDrawingAnchor.h"

#include <vector>

namespace kelmo {

class XLSXSetupShapeHelper : public OpenXMLSetupShapeHelper {
public:
    // drawingPart: the drawing's archive name ("xl/drawings/drawing1.xml").
    static Ref<XLSXSetupShapeHelper> Create(XLSXDocument& package, Ref<String> drawingPart)
    {
        return adoptRef(new XLSXSetupShapeHelper(package, std::move(drawingPart)));
    }

    OpenXMLDocument* GetOpenXMLDocument() override { return &m_package; }
    const char16_t* GetRootStartPath() override { return u"/xl"; }
    RefPtr<OpenXMLShapeProperties> SetupShapeProperties(XMLTag* shape, OpenXMLNvSpPr& nv) override;
    bool SetupShapeTransform(KelmoObjectBase* object, XMLTag* shape, OpenXMLNvSpPr& nv) override;
    XMLDocument* GetThemeXMLDocument() override;
    // An "a:hlinkClick" whose id names a target in the drawing part's
    // relationships: "#" and a reference links to a place in the workbook,
    // "#" and anything else to a defined name, any other target is a URL.
    // Its "tooltip" becomes the screen tip.
    void SetupShapeHyperlink(KelmoObjectBase* object, XMLTag* cNvPr) override;
    // Sheet shape text ends a paragraph at each line break.
    bool LineBreakEndsParagraph() const override { return true; }

    struct ReadDrawing {
        Ref<String> part;
        Ref<KelmoObjectGroup> shapes;
        // In document order; each names the top-level objects it placed.
        std::vector<XLSXDrawingAnchor> anchors;
        // The sheet's name in the workbook.
        Ref<String> sheetName;
    };
    // cells (borrowed, may be none): the workbook whose cells the charts'
    // categories read.
    static std::vector<ReadDrawing> ReadWorksheetDrawings(XLSXDocument& package, Workbook* cells = nullptr);

private:
    XLSXSetupShapeHelper(XLSXDocument& package, Ref<String> drawingPart);

    XLSXDocument& m_package;
    RefPtr<XMLDocument> m_pTheme;
    bool m_bThemeRead = false;
};

} // namespace kelmo
