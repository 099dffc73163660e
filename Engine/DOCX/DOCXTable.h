#pragma once

// A WordprocessingML table ("w:tbl") of a package part: its rows and cells
// as the block walker finds them (content controls seen through), its grid,
// and its table, row and cell properties read into the document model's
// records and patched in place. Rows and cells are addressed by index;
// an index out of range reads the defaults and writes nothing.

#include "Engine/DOCX/DOCXDocumentObject.h"
#include "Engine/DOCX/DOCXPart.h"
#include "Engine/DocumentBase/DocumentPropWidth.h"
#include "Engine/DocumentBase/DocumentTableRowCellProperties.h"

#include <cstdint>
#include <vector>

namespace kelmo {

class DOCXStyles;

class DOCXTable : public DOCXDocumentObject {
public:
    // element is borrowed from part's tree; styles (borrowed, may be null)
    // give the table style's row properties.
    static Ref<DOCXTable> Create(DOCXPart* part, XMLTag* element, DOCXStyles* styles = nullptr)
    {
        return adoptRef(new DOCXTable(part, element, styles));
    }

    std::vector<XMLTag*> GetRows() const;
    std::vector<XMLTag*> GetCells(uint32_t row) const;
    XMLTag* GetCell(uint32_t row, uint32_t cell) const;

    // A width element ("w:tblW", "w:tcW"...) as a model width: "pct" in
    // fiftieths of a percent (also written "50%"), "dxa" twips as inches,
    // "nil" and "auto" without a value; null for no element.
    static RefPtr<DocumentPropWidth> WidthFrom(const DOCXPart& part, const XMLTag* width);
    // The same from the "w:type" and "w:w" values (either may be null).
    static Ref<DocumentPropWidth> WidthFromValues(const String* type, const String* value);
    RefPtr<DocumentPropWidth> GetPreferredWidth() const;
    RefPtr<DocumentPropWidth> GetCellWidth(uint32_t row, uint32_t cell) const;
    // 1 auto, 2 exact, 3 at least (a height without a rule); inches.
    int32_t GetRowHeightType(uint32_t row) const;
    double GetRowHeight(uint32_t row) const;
    // The row's alignment and no-split flag, from its own "w:trPr", else
    // the table style's.
    Ref<DocumentTableRowProperties> GetRowProperties(uint32_t row) const;

    // The grid's column widths in twips (negative ones as written).
    std::vector<int32_t> GetGridCols() const;
    // Sets one column's width; a table width in percent becomes the grid's
    // sum in twips so the two agree. False when the column is not there.
    bool SetGridCol(uint32_t col, int32_t twips);
    // Writes the cell's "w:shd" (pattern name, colours RRGGBB or "auto"),
    // making "w:tcPr" as the cell's first child when it has none.
    bool SetCellBackgroundShading(uint32_t row, uint32_t cell, uint32_t foreground, uint32_t background,
        bool foregroundAuto, bool backgroundAuto, int32_t pattern);
    bool ClearCellBackgroundShading(uint32_t row, uint32_t cell);

private:
    DOCXTable(DOCXPart* part, XMLTag* element, DOCXStyles* styles)
        : DOCXDocumentObject(part ? RefPtr<XMLDocument>(part->GetXMLDocument()) : nullptr, element),
          m_pPart(part),
          m_pStyles(styles)
    {
    }

    XMLTag* GetProperties() const;
    XMLNamespaceScope ScopeOfParent() const;

    RefPtr<DOCXPart> m_pPart;
    DOCXStyles* m_pStyles;
};

} // namespace kelmo
