#pragma once

// The table style record of the table choosers and the page layout's table
// frames: plain records, compared and copied by value. Inference from a
// table's colours and application to it are written once over TableStyleRows,
// so every kind of table (the plain-text model's, the page layout's frames)
// takes the same rules.

#include "App/Classes/WordProcessor/StyleObject.h"

#include <cstdint>

namespace kelmo::wp {

// A cell's or a row's background when none is set: white, zero alpha.
constexpr uint32_t kNoTableColor = 0xFFFFFF00;

// What a row's paragraphs take from a table style.
struct ParagraphProperties {
    int32_t alignment = 0;
    // Only what its mask selects is meant; mask 0: no character style.
    Ref<StyleChange> characterStyle = StyleChange::Create();

    // The source's selected fields and mask, then its alignment.
    void fromParagraphProperties(const ParagraphProperties& source);
};

struct TableProperties {
    bool alternatingRowColors = false;
    int32_t numberOfHeaderRows = 0;
    int32_t numberOfFooterRows = 0;
    int32_t numberOfHeaderColumns = 0;
    int32_t numberOfNormalRows = 0;
    int32_t numberOfNormalColumns = 0;
    uint32_t headerRowColor = kNoTableColor;
    uint32_t headerColumnColor = kNoTableColor;
    uint32_t rowColor = kNoTableColor;
    uint32_t rowColorAlternate = kNoTableColor;
    uint32_t footerColor = kNoTableColor;
    uint32_t lineColor = kNoTableColor;
    // Read by its getter only; not copied.
    uint32_t headerRowTextColor = 0;
    int32_t lineThickness = 1;
    ParagraphProperties headerRowProperties;
    ParagraphProperties footerRowProperties;
    ParagraphProperties bodyRowProperties;

    int32_t getNumberOfHeaderRows() const noexcept { return numberOfHeaderRows; }
    int32_t getNumberOfHeaderColumns() const noexcept { return numberOfHeaderColumns; }
    int32_t getNumberOfFooterRows() const noexcept { return numberOfFooterRows; }
    void setNumberOfHeaderRows(int32_t count) noexcept { numberOfHeaderRows = count; }
    void setNumberOfHeaderColumns(int32_t count) noexcept { numberOfHeaderColumns = count; }
    void setNumberOfFooterRows(int32_t count) noexcept { numberOfFooterRows = count; }

    // Counts, colours (not headerRowTextColor) and line, then each row kind's
    // paragraph style; the styles stay this record's own.
    void fromTableProperties(const TableProperties& source);
};

// The rows and cells a style is inferred from and applied to.
class TableStyleRows {
public:
    virtual ~TableStyleRows() = default;
    virtual int32_t rowCount() const = 0;
    virtual int32_t cellCount(int32_t row) const = 0;
    virtual uint32_t cellColor(int32_t row, int32_t cell) const = 0;
    virtual void setCellColor(int32_t row, int32_t cell, uint32_t color) = 0;
    virtual void setRowFlags(int32_t row, bool header, bool footer) = 0;
    virtual bool rowIsHeader(int32_t row) const = 0;
    virtual bool rowIsFooter(int32_t row) const = 0;
    // Applies a character style to the text of one cell.
    virtual void styleCellText(int32_t row, int32_t cell, const StyleChange& style) = 0;
};

// The last cell's colour; none for a row without cells.
uint32_t RowColor(const TableStyleRows& rows, int32_t row);
// All cells share one colour that is set; false without cells.
bool RowHasColor(const TableStyleRows& rows, int32_t row);
// The style the colours show (the default record below 4 rows).
TableProperties CalculatedTableProperties(const TableStyleRows& rows);
// Every row's flags and colours and its cells' text styles from the record.
void ApplyTableProperties(TableStyleRows& rows, const TableProperties& properties);
// The record applied to one row whose flags are set.
void ApplyTablePropertiesToRow(TableStyleRows& rows, int32_t row, const TableProperties& properties);

} // namespace kelmo::wp
