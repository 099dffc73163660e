#pragma once

// Edits of a DOCX-backed document that need the reader/writer's mappings
// before the package can write them.

#include "Engine/DOCX/DOCXDocument.h"
#include "Engine/OfficeDocument/Charts/KelmoChartBase.h"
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
    // Writes the connector's preset for an engine connector type, and the
    // matching VML connector type; an unknown type writes nothing.
    static bool SetFloatingLineConnectorType(
        DOCXDocument* docx, DOCXDocumentObject* element, uint32_t offset, int type);

    // Shapes of the shape chooser's kinds (3 to 52; 10 and 15 name none):
    // a new run with the shape's VML, inline or floating at (left, top).
    // Lengths are inches. None or false when nothing was written.
    static bool InsertShape(
        DOCXDocument* docx, DOCXDocumentObject* element, uint32_t offset, int shapeType, double width, double height);
    static bool AddFloatingShape(DOCXDocument* docx, DOCXDocumentObject* element, uint32_t offset, int shapeType,
        double left, double top, double width, double height);
    static XMLTag* DoAddShape(DOCXDocument* docx, DOCXDocumentObject* element, uint32_t offset, int shapeType,
        bool isInline, double left, double top, double width, double height);
    // Wrap type 1 square on both sides (or the side wrapText names: 1 left,
    // 2 right, 3 largest), 2 top and bottom, any other none.
    static bool SetFloatingItemWrapType(
        DOCXDocument* docx, DOCXDocumentObject* element, uint32_t offset, int wrapType, int wrapText = 0);

    // ---- Charts (DOCXModifierCharts.cpp) ----
    // A new chart space built for the chart object and written: the chart
    // settings, a plot area with a category and a value axis and, when the
    // chart has series, a bar chart of them whose names, categories and
    // values name the cells of the embedded workbook ("Sheet1": categories
    // in A2 down, names in row 1 from B, values below them) with their
    // caches. relationshipId names that workbook. The chart object keeps
    // the tree.
    static Ref<XMLDocument> AddChartXMLDocument(KelmoChartBase& chart, const String* relationshipId);
    // The chart as a new inline chart of its size at the offset, its part
    // written by AddChartXMLDocument, with the workbook the chart holds.
    static bool InsertChart(DOCXDocument* docx, DOCXDocumentObject* element, uint32_t offset, KelmoChartBase& chart,
        double width, double height);
};

} // namespace kelmo
