#pragma once

// A parsed A1 reference: a cell (B7), a range (A1:C4), whole rows (3:5) or
// whole columns (B:D), each part optionally fixed with "$", optionally after
// a sheet name and "!" (Sheet2!A1, 'My sheet'!A1). It renders itself back,
// answers questions about its shape and follows inserted, deleted and moved
// columns and rows, becoming invalid ("#REF!") when what it points at is
// gone. Coordinates are zero-based, column before row; the corners stay in
// the order written.
//
// Limits are chosen at creation: 16,384 columns by 1,048,576 rows, or 256 by
// 65,536 for the XLS format (parts past those are lowered to them, parts past
// the default limits are invalid under both).

#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"

#include <cstdint>

namespace kelmo {

class SpreadsheetReference final : public Object {
public:
    // Kinds answered by GetReferenceType.
    enum : int32_t { kCell = 0, kRange = 1, kRows = 2, kColumns = 3, kSheet = 4 };

    // An empty reference: coordinates -1, not valid, not a cell.
    static Ref<SpreadsheetReference> Create(bool xlsLimits = false);
    // A new reference parsed from the whole text or from the window
    // [offset, offset + length); null when it does not parse.
    static RefPtr<SpreadsheetReference> ParseReference(bool xlsLimits, String* text);
    static RefPtr<SpreadsheetReference> ParseReference(bool xlsLimits, String* text, uint32_t offset, uint32_t length);

    // Resets, keeps the text (retained), offset and length, and parses;
    // answers the validity.
    bool Parse(String* text);
    bool Parse(String* text, uint32_t offset, uint32_t length);
    // Back to the empty state; offset and length stay.
    void Reset();
    // A single cell, then Validate.
    bool Set(int32_t column, int32_t row);
    // Everything at once, marked valid without a range check; the sheet name
    // is copied.
    void Set(int32_t column1, int32_t row1, int32_t column2, int32_t row2, bool column1Fixed, bool row1Fixed,
        bool column2Fixed, bool row2Fixed, bool cell, const String* sheetName, bool quoted);
    // Valid when every coordinate is at most its limit.
    bool Validate();

    // The reference as text, a new string: "#REF!" (or empty text without
    // withError) when invalid.
    Ref<MutableString> RenderText(bool withError = true) const;

    bool IsValid() const { return m_bValid; }
    bool IsCell() const { return m_bCell; }
    bool IsRange() const { return !m_bCell; }
    bool IsRows() const { return m_uiColMin == 0 && m_uiColMax == m_uiSpreadsheetColMax; }
    bool IsColumns() const { return m_uiRowMin == 0 && m_uiRowMax == m_uiSpreadsheetRowMax; }
    bool IsSheet() const { return IsRows() && IsColumns(); }
    int32_t GetReferenceType() const;
    // Valid and overlapping the block; valid and inside the block.
    bool Intersects(int32_t column1, int32_t row1, int32_t column2, int32_t row2) const;
    bool IsCoveredBy(int32_t column1, int32_t row1, int32_t column2, int32_t row2) const;

    bool IsQuoted() const { return m_bQuoted; }
    // The sheet name without quotes (borrowed, null when none).
    MutableString* GetWorksheetName() const { return m_psWorksheet.get(); }
    String* GetParsedText() const { return m_psBaseText.get(); }
    void SetBaseText(String* text) { m_psBaseText = text; }
    int32_t GetColMin() const { return m_uiColMin; }
    int32_t GetRowMin() const { return m_uiRowMin; }
    int32_t GetColMax() const { return m_uiColMax; }
    int32_t GetRowMax() const { return m_uiRowMax; }
    bool IsColMinFixed() const { return m_bColMinFixed; }
    bool IsRowMinFixed() const { return m_bRowMinFixed; }
    bool IsColMaxFixed() const { return m_bColMaxFixed; }
    bool IsRowMaxFixed() const { return m_bRowMaxFixed; }
    uint32_t GetOffset() const { return m_uiOffset; }
    void SetOffset(uint32_t offset) { m_uiOffset = offset; }
    uint32_t GetLength() const { return m_uiLength; }
    void SetLength(uint32_t length) { m_uiLength = length; }

    // Structural updates; each answers whether the reference changed. An
    // invalid reference ignores them.
    bool InsertCols(int32_t first, int32_t count);
    bool InsertRows(int32_t first, int32_t count);
    bool DeleteCols(int32_t first, int32_t count);
    bool DeleteRows(int32_t first, int32_t count);
    // Relative shift of the parts without "$".
    bool ShiftHorizontally(int32_t delta);
    bool ShiftVertically(int32_t delta);
    // 0 InsertCols, 1 InsertRows, 2 DeleteCols, 3 DeleteRows.
    bool Update(int32_t kind, int32_t first, int32_t count);
    // The block's cells move by the deltas and the reference follows.
    bool Update(int32_t column1, int32_t row1, int32_t column2, int32_t row2, int32_t columnDelta, int32_t rowDelta);

    // A new reference with every field copied (sheet name and base text as
    // new copies).
    Ref<SpreadsheetReference> Clone() const;

private:
    explicit SpreadsheetReference(bool xlsLimits);

    struct Axis;
    Axis Columns();
    Axis Rows();
    bool Insert(Axis axis, int32_t first, int32_t count);
    bool Delete(Axis axis, int32_t first, int32_t count);
    bool Shift(Axis axis, int32_t delta);

    int32_t m_uiSpreadsheetColMax;
    int32_t m_uiSpreadsheetRowMax;
    int32_t m_uiColMin = -1;
    bool m_bColMinFixed = false;
    int32_t m_uiRowMin = -1;
    bool m_bRowMinFixed = false;
    int32_t m_uiColMax = -1;
    bool m_bColMaxFixed = false;
    int32_t m_uiRowMax = -1;
    bool m_bRowMaxFixed = false;
    RefPtr<MutableString> m_psWorksheet;
    bool m_bQuoted = false;
    RefPtr<String> m_psBaseText;
    uint32_t m_uiOffset = 0;
    uint32_t m_uiLength = 0;
    bool m_bValid = false;
    bool m_bCell = false;
};

} // namespace kelmo
