// The public formatting families: each form checks its target, makes the
// attribute's modifier and hands both to the applying operations
// (WorksheetFormatApply.cpp). Non-border attributes go through a region;
// border sides go to the border operation of their form, which also sets
// the opposite side across each edge.

#include "Engine/Spreadsheet/Worksheet.h"

#include "Engine/Base/Drawing/ColorTransformHelper.h"
#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/OfficeDocument/InternalCallsScope.h"
#include "Engine/Spreadsheet/Formats/CellFormatModifier.h"

namespace kelmo {

// Turns a cell, range, column, row or region target plus a value into one modifier applied to that
// target. The argument checks below guard the target forms, whose setters return void, so a
// refused target ends the call silently. For non-border attributes the target becomes a
// WorksheetRegion and passes through the SetRegion form to a DoSetRegion worker, which creates the
// modifier. Border setters skip that funnel and call the border operation of their own form
// directly. Public forms open an InternalCallsScope first; workers do not, and rely on their
// caller's scope.
bool Worksheet::CheckSetRangeArgumentsEx(int32_t col1, int32_t row1, int32_t col2, int32_t row2) const
{
    // The sentinel is refused in any of the four positions, so a range with one missing corner is
    // never treated as a smaller or open-ended range.
    if (col1 == SpreadsheetLimits::kNoIndex || row1 == SpreadsheetLimits::kNoIndex
        || col2 == SpreadsheetLimits::kNoIndex || row2 == SpreadsheetLimits::kNoIndex)
        return false;
    // Corners are inclusive and must already be in order; they are not swapped. Columns 2 to 2
    // with rows 3 to 3 pass as a single cell, while columns 5 to 4 are refused. No sheet size is
    // consulted here, only sign and order.
    return col1 >= 0 && row1 >= 0 && col1 <= col2 && row1 <= row2;
}

// Start-and-count variant of the range check. It derives the inclusive far corner and then applies
// the corner rules above. For example, col 3 with colCount 4 covers columns 3 to 6, and colCount 1
// gives a far column equal to the start.
bool Worksheet::CheckSetRangeArguments(int32_t col, int32_t row, int32_t colCount, int32_t rowCount) const
{
    // Counts below 1 are refused before the far corner is computed, so the corner can't fall
    // before the start. This is stricter than the column and row checks below, which refuse only a
    // count of 0.
    if (colCount <= 0 || rowCount <= 0 || col < 0 || row < 0)
        return false;
    // The sum is made in 64 bits because start and count may each be near the 32-bit maximum. With
    // col 2147483647 and colCount 2 the result is 2147483648, which a signed 32-bit addition could
    // not hold and whose overflow would be undefined behaviour.
    const int64_t col2 = int64_t(col) + colCount - 1;
    const int64_t row2 = int64_t(row) + rowCount - 1;
    // The sentinel doubles as an exclusive upper bound: a far corner equal to it would read as no
    // index, and one beyond it is refused as well. This has to run on the 64-bit values, before
    // the casts below, since a narrowed value could wrap and pass.
    if (col2 >= SpreadsheetLimits::kNoIndex || row2 >= SpreadsheetLimits::kNoIndex)
        return false;
    // The casts keep their values because of the bound just tested. Delegating keeps the corner
    // rules in one place, so a rule added there also applies to callers that pass counts.
    return CheckSetRangeArgumentsEx(col, row, int32_t(col2), int32_t(row2));
}

// A count of 0 is refused here; a negative count passes and the applying
// operations then change nothing.
bool Worksheet::CheckSetColsArguments(int32_t col, int32_t count) const
{
    // Only the start index and the zero count are examined; the last column is not derived here.
    // Column 0 with count 3 passes, and column 0 with count 0 does not. The count is handed on
    // unchanged, sign included.
    return count != 0 && col != SpreadsheetLimits::kNoIndex && col >= 0;
}

// Row counterpart of CheckSetColsArguments with the same treatment of zero and negative counts.
// Keep the two in step, because the column and row setters of every family depend on them in the
// same way.
bool Worksheet::CheckSetRowsArguments(int32_t row, int32_t count) const
{
    // The sentinel is tested separately from the sign, so refusing it does not depend on it being
    // a negative number.
    return count != 0 && row != SpreadsheetLimits::kNoIndex && row >= 0;
}

// The four target forms and the region form of a non-border attribute;
// the worker is written beside each use.
#define KELMO_REGION_FAMILY_FORMS(Attribute, Params, Args)                                                             \
    void Worksheet::SetCell##Attribute(int32_t col, int32_t row, KELMO_UNPAREN Params)                                 \
    {                                                                                                                  \
        InternalCallsScope<Worksheet> scope(*this);                                                                    \
        if (CheckSetCellArguments(col, row))                                                                           \
            SetRegion##Attribute(WorksheetRegion(col, row), KELMO_UNPAREN Args);                                       \
    }                                                                                                                  \
    void Worksheet::SetRange##Attribute(int32_t col1, int32_t row1, int32_t col2, int32_t row2, KELMO_UNPAREN Params)  \
    {                                                                                                                  \
        InternalCallsScope<Worksheet> scope(*this);                                                                    \
        if (CheckSetRangeArgumentsEx(col1, row1, col2, row2))                                                          \
            SetRegion##Attribute(WorksheetRegion(col1, row1, col2, row2, 0), KELMO_UNPAREN Args);                      \
    }                                                                                                                  \
    void Worksheet::SetCols##Attribute(int32_t col, int32_t count, KELMO_UNPAREN Params)                               \
    {                                                                                                                  \
        InternalCallsScope<Worksheet> scope(*this);                                                                    \
        if (CheckSetColsArguments(col, count))                                                                         \
            SetRegion##Attribute(WorksheetRegion(col, count, true), KELMO_UNPAREN Args);                               \
    }                                                                                                                  \
    void Worksheet::SetRows##Attribute(int32_t row, int32_t count, KELMO_UNPAREN Params)                               \
    {                                                                                                                  \
        InternalCallsScope<Worksheet> scope(*this);                                                                    \
        if (CheckSetRowsArguments(row, count))                                                                         \
            SetRegion##Attribute(WorksheetRegion(row, count, false), KELMO_UNPAREN Args);                              \
    }                                                                                                                  \
    void Worksheet::SetRegion##Attribute(const WorksheetRegion& region, KELMO_UNPAREN Params)                          \
    {                                                                                                                  \
        InternalCallsScope<Worksheet> scope(*this);                                                                    \
        DoSetRegion##Attribute(region, KELMO_UNPAREN Args);                                                            \
    }
// Strips the parentheses around a parameter or argument list. The lists are passed parenthesised
// so that their commas don't split them into separate macro arguments: (dateType, timeType)
// arrives as one argument and expands to two. Defining it after the macro that uses it works
// because the name is looked up at expansion, so it only has to exist before the first family is
// instantiated.
#define KELMO_UNPAREN(...) __VA_ARGS__

// A plain attribute: its modifier over the region.
#define KELMO_REGION_FAMILY(Attribute, Type, Modifier)                                                                 \
    KELMO_REGION_FAMILY_FORMS(Attribute, (Type value), (value))                                                        \
    void Worksheet::DoSetRegion##Attribute(const WorksheetRegion& region, Type value)                                  \
    {                                                                                                                  \
        Ref<Modifier> modifier = Modifier::Create(value);                                                              \
        ModifyRegionCellFormat(region, modifier.get());                                                                \
    }

// Each line defines six methods. SetCellFontSize(2, 5, 12.0) checks the cell, builds
// WorksheetRegion(2, 5), calls SetRegionFontSize, which opens a second, nested scope, and ends in
// DoSetRegionFontSize. Column and row forms differ in the region's last argument, true for columns
// and false for rows. SetRegion forms take the region as given, without a check. The names ending
// in an underscore take engine colours and also serve the client colour families further down.
KELMO_REGION_FAMILY(DisplayType, int32_t, CellFormatModifierDisplayType)
KELMO_REGION_FAMILY(CustomFormatType, const String*, CellFormatModifierCustomFormatType)
KELMO_REGION_FAMILY(BackgroundColor_, uint32_t, CellFormatModifierBackgroundColor)
KELMO_REGION_FAMILY(TextColor_, uint32_t, CellFormatModifierTextColor)
KELMO_REGION_FAMILY(VAlign, int32_t, CellFormatModifierVAlign)
KELMO_REGION_FAMILY(HAlign, int32_t, CellFormatModifierHAlign)
KELMO_REGION_FAMILY(FontName, const String*, CellFormatModifierFontName)
KELMO_REGION_FAMILY(FontSize, double, CellFormatModifierFontSize)
KELMO_REGION_FAMILY(Bold, bool, CellFormatModifierBold)
KELMO_REGION_FAMILY(Italic, bool, CellFormatModifierItalic)
KELMO_REGION_FAMILY(Strikethrough, bool, CellFormatModifierStrikethrough)
KELMO_REGION_FAMILY(Outline, bool, CellFormatModifierOutline)
KELMO_REGION_FAMILY(Shadow, bool, CellFormatModifierShadow)
KELMO_REGION_FAMILY(UnderlineType, int32_t, CellFormatModifierUnderlineType)
KELMO_REGION_FAMILY(FontVertAlign, int32_t, CellFormatModifierFontVertAlign)
KELMO_REGION_FAMILY(DecimalPlaces, int32_t, CellFormatModifierDecimalPlaces)
KELMO_REGION_FAMILY(ThousandSeparator, bool, CellFormatModifierThousandSeparator)
KELMO_REGION_FAMILY(NegativeStyle, int32_t, CellFormatModifierNegativeStyle)
KELMO_REGION_FAMILY(CurrencyCode, int32_t, CellFormatModifierCurrencyCode)
KELMO_REGION_FAMILY(FractionType, int32_t, CellFormatModifierFractionType)
KELMO_REGION_FAMILY(Indent, uint32_t, CellFormatModifierIndent)
KELMO_REGION_FAMILY(Wrap, bool, CellFormatModifierWrap)
KELMO_REGION_FAMILY(Locked, bool, CellFormatModifierLocked)
#undef KELMO_REGION_FAMILY

// Underline as a flag is underline type 1 (single) or 0.
KELMO_REGION_FAMILY_FORMS(Underline, (bool underline), (underline))
void Worksheet::DoSetRegionUnderline(const WorksheetRegion& region, bool underline)
{
    // Shares the modifier of the UnderlineType family, so both families write the same attribute:
    // true arrives as type 1, false as type 0. The worker is called directly, since the public
    // form has already opened the scope.
    DoSetRegionUnderlineType(region, underline ? 1 : 0);
}

// Client colours are converted once, then take the engine-colour worker.
KELMO_REGION_FAMILY_FORMS(BackgroundColor, (uint32_t clientColor), (clientColor))
void Worksheet::DoSetRegionBackgroundColor(const WorksheetRegion& region, uint32_t clientColor)
{
    // The conversion sits in the worker because every form passes through it exactly once.
    // SetCellBackgroundColor forwards the client value untouched to SetRegionBackgroundColor, so
    // converting in the forms as well would transform the colour twice.
    DoSetRegionBackgroundColor_(region, ColorTransformHelper::ClientColorToRGBA(clientColor));
}

// Same arrangement as the background: the client colour travels unconverted through the forms, and
// only the worker below changes it.
KELMO_REGION_FAMILY_FORMS(TextColor, (uint32_t clientColor), (clientColor))
void Worksheet::DoSetRegionTextColor(const WorksheetRegion& region, uint32_t clientColor)
{
    // Must target the underscore worker, which expects a converted colour. Calling a client colour
    // form from here would convert again.
    DoSetRegionTextColor_(region, ColorTransformHelper::ClientColorToRGBA(clientColor));
}

// Date and time patterns are built from their type codes; the modifier
// borrows the pattern for the call.
namespace {

// Shared last step of the three date and time families. The caller must hold its own reference to
// the pattern until this returns, since only a raw pointer is passed. Being a free function, it
// can use only those Worksheet members that are accessible from outside the class.
void ApplyDateTimeFormatPattern(Worksheet& sheet, const WorksheetRegion& region, const String* pattern)
{
    // The same modifier type serves date-only, time-only and combined patterns. Nothing here
    // merges a new pattern with one set earlier, so each caller supplies the complete pattern.
    Ref<CellFormatModifierDateTimeFormatType> modifier = CellFormatModifierDateTimeFormatType::Create(pattern);
    sheet.ModifyRegionCellFormat(region, modifier.get());
}

} // namespace

KELMO_REGION_FAMILY_FORMS(DateFormatType, (int32_t dateType), (dateType))
void Worksheet::DoSetRegionDateFormatType(const WorksheetRegion& region, int32_t dateType)
{
    // The local reference keeps the string alive until the worker returns, which covers the whole
    // use of the borrowed pointer. Passing the result of a temporary into a stored modifier would
    // break that.
    RefPtr<String> pattern = MobileHelper::GetDateFormatString(dateType);
    ApplyDateTimeFormatPattern(*this, region, pattern.get());
}

// Takes the same route as the date family, differing only in the helper that supplies the pattern.
KELMO_REGION_FAMILY_FORMS(TimeFormatType, (int32_t timeType), (timeType))
void Worksheet::DoSetRegionTimeFormatType(const WorksheetRegion& region, int32_t timeType)
{
    RefPtr<String> pattern = MobileHelper::GetTimeFormatString(timeType);
    ApplyDateTimeFormatPattern(*this, region, pattern.get());
}

// The one family here with two values, and the reason the parameter lists are parenthesised. Both
// codes travel together through every form, so a date and a time are set in a single pass over the
// region rather than by two calls that each supply a pattern of their own.
KELMO_REGION_FAMILY_FORMS(DateTimeFormatType, (int32_t dateType, int32_t timeType), (dateType, timeType))
void Worksheet::DoSetRegionDateTimeFormatType(const WorksheetRegion& region, int32_t dateType, int32_t timeType)
{
    // This helper returns a MutableString, which is passed on as a const String pointer, so the
    // shared step treats it like the other two patterns and cannot alter it.
    Ref<MutableString> pattern = MobileHelper::GetDateTimeFormatString(dateType, timeType);
    ApplyDateTimeFormatPattern(*this, region, pattern.get());
}

#undef KELMO_REGION_FAMILY_FORMS

// ---- Border sides: each form goes to the border operation of its form.
// Engine-colour and style families take their value as it is; the client
// colour families convert it first.
#define KELMO_BORDER_FAMILY(Attribute, Type, Modifier, Convert)                                                        \
    void Worksheet::SetCell##Attribute(int32_t col, int32_t row, Type value)                                           \
    {                                                                                                                  \
        InternalCallsScope<Worksheet> scope(*this);                                                                    \
        if (!CheckSetCellArguments(col, row))                                                                          \
            return;                                                                                                    \
        Ref<Modifier> modifier = Modifier::Create(Convert(value));                                                     \
        ModifyCellBorder(Modifier::GetSide(), col, row, modifier.get());                                               \
    }                                                                                                                  \
    void Worksheet::SetRange##Attribute(int32_t col1, int32_t row1, int32_t col2, int32_t row2, Type value)            \
    {                                                                                                                  \
        InternalCallsScope<Worksheet> scope(*this);                                                                    \
        if (!CheckSetRangeArgumentsEx(col1, row1, col2, row2))                                                         \
            return;                                                                                                    \
        Ref<Modifier> modifier = Modifier::Create(Convert(value));                                                     \
        ModifyRangeBorder(Modifier::GetSide(), col1, row1, col2, row2, modifier.get());                                \
    }                                                                                                                  \
    void Worksheet::SetCols##Attribute(int32_t col, int32_t count, Type value)                                         \
    {                                                                                                                  \
        InternalCallsScope<Worksheet> scope(*this);                                                                    \
        if (!CheckSetColsArguments(col, count))                                                                        \
            return;                                                                                                    \
        Ref<Modifier> modifier = Modifier::Create(Convert(value));                                                     \
        ModifyColsBorder(Modifier::GetSide(), col, count, modifier.get());                                             \
    }                                                                                                                  \
    void Worksheet::SetRows##Attribute(int32_t row, int32_t count, Type value)                                         \
    {                                                                                                                  \
        InternalCallsScope<Worksheet> scope(*this);                                                                    \
        if (!CheckSetRowsArguments(row, count))                                                                        \
            return;                                                                                                    \
        Ref<Modifier> modifier = Modifier::Create(Convert(value));                                                     \
        ModifyRowsBorder(Modifier::GetSide(), row, count, modifier.get());                                             \
    }                                                                                                                  \
    void Worksheet::SetRegion##Attribute(const WorksheetRegion& region, Type value)                                    \
    {                                                                                                                  \
        InternalCallsScope<Worksheet> scope(*this);                                                                    \
        DoSetRegion##Attribute(region, value);                                                                         \
    }                                                                                                                  \
    void Worksheet::DoSetRegion##Attribute(const WorksheetRegion& region, Type value)                                  \
    {                                                                                                                  \
        Ref<Modifier> modifier = Modifier::Create(Convert(value));                                                     \
        ModifyRegionBorder(Modifier::GetSide(), region, modifier.get());                                               \
    }

namespace {

// Identity conversion for colours already in engine form. The border macro always writes
// Convert(value), so a family that needs no conversion still has to name something callable.
uint32_t FormatEngineColorAsIs(uint32_t color)
{
    return color;
}

// Signed counterpart for border styles, kept separate so that a style never passes through an
// unsigned type on its way to the modifier.
int32_t FormatBorderStyleAsIs(int32_t style)
{
    return style;
}

} // namespace

// A client colour family and its underscore twin share one modifier and differ only in Convert.
// The side comes from the modifier's static GetSide, not from the attribute name, so pairing
// TopBorderColor with the bottom modifier would change the bottom side. Cell, range, column and
// row forms convert the value themselves after their check. SetRegion instead forwards the raw
// value and leaves the conversion to DoSetRegion, so each path converts once.
KELMO_BORDER_FAMILY(TopBorderColor, uint32_t, CellFormatModifierTopBorderColor, ColorTransformHelper::ClientColorToRGBA)
KELMO_BORDER_FAMILY(TopBorderColor_, uint32_t, CellFormatModifierTopBorderColor, FormatEngineColorAsIs)
KELMO_BORDER_FAMILY(
    BottomBorderColor, uint32_t, CellFormatModifierBottomBorderColor, ColorTransformHelper::ClientColorToRGBA)
KELMO_BORDER_FAMILY(BottomBorderColor_, uint32_t, CellFormatModifierBottomBorderColor, FormatEngineColorAsIs)
KELMO_BORDER_FAMILY(
    LeftBorderColor, uint32_t, CellFormatModifierLeftBorderColor, ColorTransformHelper::ClientColorToRGBA)
KELMO_BORDER_FAMILY(LeftBorderColor_, uint32_t, CellFormatModifierLeftBorderColor, FormatEngineColorAsIs)
KELMO_BORDER_FAMILY(
    RightBorderColor, uint32_t, CellFormatModifierRightBorderColor, ColorTransformHelper::ClientColorToRGBA)
KELMO_BORDER_FAMILY(RightBorderColor_, uint32_t, CellFormatModifierRightBorderColor, FormatEngineColorAsIs)
KELMO_BORDER_FAMILY(TopBorderStyle, int32_t, CellFormatModifierTopBorderStyle, FormatBorderStyleAsIs)
KELMO_BORDER_FAMILY(BottomBorderStyle, int32_t, CellFormatModifierBottomBorderStyle, FormatBorderStyleAsIs)
KELMO_BORDER_FAMILY(LeftBorderStyle, int32_t, CellFormatModifierLeftBorderStyle, FormatBorderStyleAsIs)
KELMO_BORDER_FAMILY(RightBorderStyle, int32_t, CellFormatModifierRightBorderStyle, FormatBorderStyleAsIs)

#undef KELMO_BORDER_FAMILY
#undef KELMO_UNPAREN

} // namespace kelmo
