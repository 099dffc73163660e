#pragma once

// One formatting attribute and its new value, run over a copy of each
// format a formatting call touches (Worksheet's Modify... operations). A
// modifier changes only its own attribute in the copy; the caller turns the
// copy into a format index. The border modifiers also make the modifier of
// the opposite edge, which the caller runs on the cells across that edge.
//
// The string modifiers (font name, date-time pattern, custom code) borrow
// the caller's string, which must outlive the modifier.

#include "Engine/Spreadsheet/Formats/CellBorderFormat.h"
#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"

#include <cstdint>

namespace kelmo {

class Cell;
class MutableCellFormat;

class CellFormatModifier : public Object {
public:
    // cell is the cell whose format the copy is, or none for a row's or a
    // column's default format; by default the one-argument form runs.
    virtual void Modify(Cell* cell, MutableCellFormat& format);
    virtual void Modify(MutableCellFormat&) { }

protected:
    CellFormatModifier() = default;
};

// A plain attribute: the component's setter with the stored value.
#define KELMO_CELL_FORMAT_MODIFIER(Name, ValueType)                                                                    \
    class Name final : public CellFormatModifier {                                                                     \
    public:                                                                                                            \
        static Ref<Name> Create(ValueType value) { return adoptRef(new Name(value)); }                                 \
        void Modify(MutableCellFormat& format) override;                                                               \
        ValueType GetValue() const { return m_value; }                                                                 \
                                                                                                                       \
    private:                                                                                                           \
        explicit Name(ValueType value) : m_value(value) { }                                                            \
        ValueType m_value;                                                                                             \
    };

KELMO_CELL_FORMAT_MODIFIER(CellFormatModifierBackgroundColor, uint32_t)
KELMO_CELL_FORMAT_MODIFIER(CellFormatModifierTextColor, uint32_t)
KELMO_CELL_FORMAT_MODIFIER(CellFormatModifierFontName, const String*)
KELMO_CELL_FORMAT_MODIFIER(CellFormatModifierFontSize, double)
KELMO_CELL_FORMAT_MODIFIER(CellFormatModifierBold, bool)
KELMO_CELL_FORMAT_MODIFIER(CellFormatModifierItalic, bool)
KELMO_CELL_FORMAT_MODIFIER(CellFormatModifierUnderlineType, int32_t)
KELMO_CELL_FORMAT_MODIFIER(CellFormatModifierStrikethrough, bool)
KELMO_CELL_FORMAT_MODIFIER(CellFormatModifierOutline, bool)
KELMO_CELL_FORMAT_MODIFIER(CellFormatModifierShadow, bool)
KELMO_CELL_FORMAT_MODIFIER(CellFormatModifierFontVertAlign, int32_t)
KELMO_CELL_FORMAT_MODIFIER(CellFormatModifierVAlign, int32_t)
KELMO_CELL_FORMAT_MODIFIER(CellFormatModifierHAlign, int32_t)
KELMO_CELL_FORMAT_MODIFIER(CellFormatModifierIndent, uint32_t)
KELMO_CELL_FORMAT_MODIFIER(CellFormatModifierWrap, bool)
KELMO_CELL_FORMAT_MODIFIER(CellFormatModifierLocked, bool)
// Number-format settings: each applies only to the display types that carry
// it (decimals to Number, Currency, Accounting, Percent and Scientific; the
// thousands mark to Number; the negative style, 0 keeping it, to Number and
// Currency; a currency to Currency and Accounting, 0 turning Currency into
// Number; a fraction type to Fraction; a date-time pattern to Date and
// Time); elsewhere they change nothing.
KELMO_CELL_FORMAT_MODIFIER(CellFormatModifierDecimalPlaces, int32_t)
KELMO_CELL_FORMAT_MODIFIER(CellFormatModifierThousandSeparator, bool)
KELMO_CELL_FORMAT_MODIFIER(CellFormatModifierNegativeStyle, int32_t)
KELMO_CELL_FORMAT_MODIFIER(CellFormatModifierCurrencyCode, int32_t)
KELMO_CELL_FORMAT_MODIFIER(CellFormatModifierFractionType, int32_t)
KELMO_CELL_FORMAT_MODIFIER(CellFormatModifierDateTimeFormatType, const String*)
// The number component rebuilt from a format code, whatever it was.
KELMO_CELL_FORMAT_MODIFIER(CellFormatModifierCustomFormatType, const String*)

#undef KELMO_CELL_FORMAT_MODIFIER

// The display type of the number component; a number held by the cell also
// takes the type's percentage, date or time mark.
class CellFormatModifierDisplayType final : public CellFormatModifier {
public:
    static Ref<CellFormatModifierDisplayType> Create(int32_t type)
    {
        return adoptRef(new CellFormatModifierDisplayType(type));
    }
    void Modify(Cell* cell, MutableCellFormat& format) override;
    int32_t GetValue() const { return m_eDisplayType; }

private:
    explicit CellFormatModifierDisplayType(int32_t type) : m_eDisplayType(type) { }
    int32_t m_eDisplayType;
};

class CellBorderFormatModifier : public CellFormatModifier {
public:
    // The modifier of the same kind and value for the opposite edge, new.
    virtual RefPtr<CellBorderFormatModifier> CreateOppositeBorderModifier() const { return nullptr; }
    // The border component to change in the copy: the copy's own for a
    // row's or column's default format; for a cell, a new component from
    // the cell's composite borders (its own, else its row's and column's
    // edge by edge), installed in the copy.
    static MutableCellBorderFormat* GetBorderFormatToModify(Cell* cell, MutableCellFormat& format);
    // The lines a cell shows as its own: its format's border component when
    // it has a format of its own, else the row's line of each side, else
    // the column's; none when nothing gives a line.
    static RefPtr<CellBorderFormat> GetCompositeBorders(Cell* cell);

protected:
    CellBorderFormatModifier() = default;
};

// One edge's colour (engine RGBA) or style code. The eight named modifiers
// below are its instances.
template <CellBorderFormat::Side side, bool isColor>
class CellBorderSideModifier final : public CellBorderFormatModifier {
public:
    using Value = std::conditional_t<isColor, uint32_t, int32_t>;
    static Ref<CellBorderSideModifier> Create(Value value) { return adoptRef(new CellBorderSideModifier(value)); }
    void Modify(Cell* cell, MutableCellFormat& format) override
    {
        MutableCellBorderLineInfo* line = GetBorderFormatToModify(cell, format)->GetMutableBorder(side);
        if constexpr (isColor)
            line->SetBorderColor_(m_value);
        else
            line->SetBorderStyle(m_value);
    }
    RefPtr<CellBorderFormatModifier> CreateOppositeBorderModifier() const override
    {
        constexpr CellBorderFormat::Side opposite = CellBorderFormat::Side((side + 2) % 4);
        return CellBorderSideModifier<opposite, isColor>::Create(m_value);
    }
    static constexpr CellBorderFormat::Side GetSide() { return side; }
    Value GetValue() const { return m_value; }

private:
    explicit CellBorderSideModifier(Value value) : m_value(value) { }
    Value m_value;
};

using CellFormatModifierTopBorderColor = CellBorderSideModifier<CellBorderFormat::kTop, true>;
using CellFormatModifierBottomBorderColor = CellBorderSideModifier<CellBorderFormat::kBottom, true>;
using CellFormatModifierLeftBorderColor = CellBorderSideModifier<CellBorderFormat::kLeft, true>;
using CellFormatModifierRightBorderColor = CellBorderSideModifier<CellBorderFormat::kRight, true>;
using CellFormatModifierTopBorderStyle = CellBorderSideModifier<CellBorderFormat::kTop, false>;
using CellFormatModifierBottomBorderStyle = CellBorderSideModifier<CellBorderFormat::kBottom, false>;
using CellFormatModifierLeftBorderStyle = CellBorderSideModifier<CellBorderFormat::kLeft, false>;
using CellFormatModifierRightBorderStyle = CellBorderSideModifier<CellBorderFormat::kRight, false>;

} // namespace kelmo
