#pragma once

// One "c" element of a worksheet part: its value type ("t"), its value
// ("v", or "is" for an inline string), its style ("s") and its formula
// ("f"). Values are read from the element when asked; writes go straight
// into it and mark the part changed.

#include "Engine/Base/XML/XMLTag.h"
#include "Engine/SpreadsheetBase/FormulaInfo.h"
#include "Engine/XLSX/XLSXFormulaToken.h"
#include "Engine/XLSX/XLSXSheetData.h"
#include "Platform/Foundation/PooledBlocks.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kelmo {

class XLSXRow;
class XLSXSheet;
class XLSXStringTableEntry;

class XLSXCell final : public Object {
public:
    // One per cell: blocks without the general allocator's header.
    static void* operator new(size_t size) { return PooledBlocks::Allocate(size); }
    static void operator delete(void* p, size_t size) noexcept { PooledBlocks::Free(p, size); }
    // Value types: the codes of "t".
    enum : int32_t {
        kNumber = 0,
        kBoolean = 1,
        kDate = 2,
        kError = 3,
        kInlineString = 4,
        kSharedString = 5,
        kFormulaString = 6,
        kUnknown = -1
    };

    // row is borrowed (it owns the cell); tag is borrowed from its tree.
    static Ref<XLSXCell> Create(XLSXRow* row, XMLTag* tag, int32_t column)
    {
        return adoptRef(new XLSXCell(row, tag, column));
    }
    // A cell kept as its slice of the sheet's text (XLSXSheetData): values
    // are read from the slice; the element is made when first asked for.
    static Ref<XLSXCell> CreateFromText(XLSXRow* row, uint32_t offset, int32_t column)
    {
        Ref<XLSXCell> made = adoptRef(new XLSXCell(row, nullptr, column));
        made->m_element = uintptr_t(offset) << 1 | 1;
        return made;
    }

    XLSXRow* GetXLSXRow() const noexcept { return m_pXLSXRow; }
    void SetXLSXRow(XLSXRow* row) noexcept { m_pXLSXRow = row; }
    // The element, made from the sheet's text for a cell read from it.
    XMLTag* GetXMLCellTag();
    // A result kept for the cell while it was text goes into the element.
    void BindXMLCellTag(XMLTag* tag);
    // An attribute's value as written, whether or not the element is made.
    XLSXTextView GetRawAttribute(std::u16string_view name) const;
    XLSXSheet* GetSheet() const noexcept;

    int32_t GetColumnIndex() const noexcept { return m_colIndex; }
    int32_t GetRowIndex() const noexcept;

    // "s", -1 when absent or not a number; a style of 0 or less removes it.
    int32_t GetStyleIndex() const;
    void SetStyleIndex(int32_t style);

    // The code of "t" (absent or empty: number); -1 for a value outside
    // the table, read again next time.
    int32_t GetCellType();
    void SetCellType(int32_t type);

    // "v" as written (null without one).
    RefPtr<String> GetRawValue() const;
    bool GetNumericValue(double* value);
    // The text of an inline string ("is"), null for other types.
    RefPtr<String> GetTextValue();
    // The "is" element of an inline string, borrowed; null for other types
    // and without one.
    XMLTag* GetInlineStringTag() { return GetCellType() == kInlineString ? FindChild(u"is") : nullptr; }
    bool GetBoolValue();
    RefPtr<String> GetErrorValue();
    // What the cell shows as text: the number or error as written, "TRUE" or
    // "FALSE", an inline or shared string resolved; null when empty.
    RefPtr<String> GetValueText();
    // The shared-string entry a shared-string cell shows, borrowed; null for
    // other types and for an index outside the table.
    XLSXStringTableEntry* GetSharedStringEntry();

    void SetNumericValue(double value);
    void SetTextValue(const String* text);
    void SetBoolValue(bool value);
    void SetErrorValue(const String* text);
    // The stored result of the cell's formula ("f" stays): "v" with "t" of
    // the value type (kFormulaString for text, kBoolean, kError, kNumber).
    // Text is written with "_xHHHH_" escapes where XML cannot carry it.
    void SetFormulaResult(int32_t type, const String* text);
    // A number result, written as XLSXXMLHelper::Real writes it. A cell
    // still kept as text keeps it (and the other results) with its sheet
    // instead of making its element: the save writes it into the row.
    void SetFormulaNumberResult(double value);
    // The element edit of kept formula results: "t" for the last one's type
    // when they changed it, "v" made or replaced with value.
    static void PutFormulaResult(
        XMLTag& element, const XLSXSheet& sheet, int32_t type, bool typeChanged, String& value);
    // Every child goes; "r" and "s" stay.
    void SetEmpty();
    bool IsEmpty() const;

    // The cell's formula, or the array formula covering it; borrowed, null
    // when neither.
    FormulaInfo* GetFormulaInfo();
    // A master formula written into "f" (type, text, ref); the cell's value
    // goes.
    void SetFormulaInfo(const FormulaInfo& info);
    // "si" of a shared formula; -1 without one (or, with requireRef, for a
    // follower).
    int32_t GetSharedFormulaIndex(bool requireRef);
    // The references of the formula text, parsed once.
    std::vector<Ref<XLSXFormulaToken>>& GetFormulaTokens();
    // Puts text in place of token index, in the text and in "f".
    void ReplaceFormulaToken(uint32_t index, const String* text);

    // The lexical tokens of a formula text appended to tokens (types as in
    // XLSXFormulaToken): white space (tab, line breaks, space, en and em
    // space) separates; every other character that is no letter or digit is
    // a token of its own; a string keeps its doubled quotes inside; a quoted
    // sheet name is one name; the token before "!" is a name.
    static void TokenizeFormula(const String* text, std::vector<Ref<XLSXFormulaToken>>& tokens);
    static void DoTokenizeFormula(const String* text, std::vector<Ref<XLSXFormulaToken>>& tokens);
    static void PostProcessTokens(std::vector<Ref<XLSXFormulaToken>>& tokens);

    // The cell's place in its row changed: "r" is written again.
    void SetColumnIndex(int32_t column);
    void WritePosition();
    // Every reference of the formula the change answers true for is
    // written again (an invalid one as "#REF!"); true when the text
    // changed. Shared-formula followers have no text of their own.
    bool UpdateFormulaReferences(bool (*change)(SpreadsheetReference&, const void*), const void* context,
        bool onEditedSheet, const String* sheetName);

    uint32_t GetUpdateCount();
    void IncUpdateCount() { SetRawUpdateCount(GetRawUpdateCount() + 1); }

    // The "f" element, null without one. Looked for each time: a cell has
    // one or two children, and a pointer kept in every record would cost
    // more than the look. A cell read from the sheet's text makes its
    // element for it: readers ask HasFormula and the two below.
    XMLTag* GetFormulaTag();
    bool HasFormula() const;
    // An attribute of "f" as written (empty without "f" or the attribute).
    XLSXTextView GetFormulaAttribute(std::u16string_view name, bool* present = nullptr) const;
    // The text of "f" decoded; null without "f".
    RefPtr<String> GetFormulaText() const;
    // The cell's formula is its own and of the normal type (no array,
    // table or shared formula), and its record was not made: its text is
    // all a reader needs.
    bool HasPlainFormula() const;
    // The formula was changed in the element by the sheet: read it again.
    void ForgetFormulaInfo();
    // Lets go of the formula's record once the model cell has taken its
    // formula, for a plain formula and a shared formula's follower (not an
    // array, a table or a shared formula's master, whose records others
    // read; not one somebody else holds): it is read from "f" again when
    // next asked for.
    void ReleaseFormulaInfoAfterSetup();

private:
    XLSXCell(XLSXRow* row, XMLTag* tag, int32_t column)
        : m_colIndex(static_cast<int16_t>(column)),
          m_pXLSXRow(row),
          m_element(reinterpret_cast<uintptr_t>(tag))
    {
    }
    // The element, null while the cell is read from the text.
    XMLTag* Element() const noexcept { return (m_element & 1) ? nullptr : reinterpret_cast<XMLTag*>(m_element); }

    // Drops "v", "is" and "f" (and the calc-chain entry when there was a
    // formula) before a new value.
    void SettingValue();
    XMLTag* FindChild(std::u16string_view local) const;
    // The element for an edit: made from the text first where needed.
    XMLTag* Tag() { return GetXMLCellTag(); }
    // The cell's slice of the sheet's text (only while it has no element),
    // and the first child of that name in it (empty when none).
    XLSXTextView TextElement() const;
    XLSXTextView TextChild(std::u16string_view local) const;
    XMLTag* GetOrCreateChild(std::u16string_view local);
    void DeleteChild(std::u16string_view local);
    void MarkChanged();
    void DoGetFormulaInfo();
    // The result kept with the sheet while the cell has no element; false
    // when the cell has its element (the result then goes there).
    bool KeepFormulaResult(int32_t type, double number, const String* text);
    // The type code a "t" value names (absent or empty: number).
    static int32_t TypeOfCode(XLSXTextView t);

    // What a formula cell whose references or update counts are asked for
    // keeps besides its parsed formula.
    struct FormulaParts {
        RefPtr<FormulaInfo> info;
        std::vector<Ref<XLSXFormulaToken>> tokens;
        uint32_t updateCount = 0;
    };
    // The parsed formula, or a FormulaParts holding it: one word either way,
    // as most formula cells never need the parts and most cells no formula.
    class FormulaSlot {
    public:
        FormulaSlot() = default;
        FormulaSlot(const FormulaSlot&) = delete;
        FormulaSlot& operator=(const FormulaSlot&) = delete;
        ~FormulaSlot();
        FormulaInfo* GetInfo() const noexcept;
        void SetInfo(RefPtr<FormulaInfo>&& info);
        FormulaParts* GetParts() const noexcept
        {
            return (m_bits & 1) ? reinterpret_cast<FormulaParts*>(m_bits & ~uintptr_t(1)) : nullptr;
        }
        FormulaParts& GetOrCreateParts();

    private:
        // A FormulaInfo holding one reference, or a FormulaParts with the
        // low bit set; 0 for neither.
        uintptr_t m_bits = 0;
    };
    FormulaParts& GetFormulaParts() { return m_formula.GetOrCreateParts(); }
    // The update count as kept, UINT32_MAX for one not yet read.
    uint32_t GetRawUpdateCount() const noexcept;
    void SetRawUpdateCount(uint32_t count);

    // Update counts kept in the record; any other lives in the parts.
    enum : uint8_t { kUpdateUnread = 0, kUpdateZero = 1, kUpdateOne = 2, kUpdateInParts = 3 };

    // One record per cell of a sheet, packed into the smallest heap block
    // it can take: the column fits 16 bits (columns end at 16,384), and the
    // formula's parts live apart.
    int16_t m_colIndex;
    // A code of "t" (kUnknown to kFormulaString).
    int8_t m_eCellType = kUnknown;
    uint8_t m_bFormulaInfoRead : 1 = false;
    uint8_t m_bTokensRead : 1 = false;
    uint8_t m_eUpdateCount : 2 = kUpdateUnread;
    // A formula result waits with the sheet for the element (see
    // XLSXSheet::KeepFormulaResult).
    uint8_t m_bResultKept : 1 = false;
    XLSXRow* m_pXLSXRow;
    // The element, or (low bit set) the offset of the cell's slice of the
    // sheet's text while it has none: one word either way.
    uintptr_t m_element;
    FormulaSlot m_formula;
};

} // namespace kelmo
