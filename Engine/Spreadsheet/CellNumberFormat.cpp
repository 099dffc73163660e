/*
 * Builds, compares, edits and renders the number component of a format. Rendering enters at
 * GetNumberValue, which passes the stored settings to DoGetNumberAsText; that handles General,
 * date, time, scientific and text itself and leaves the other types to DoGetNumberValue. The
 * Create methods turn -1 for decimals or currency into a default, whereas the SetAs methods take
 * -1 to mean that the present setting is kept.
 */
#include "Engine/Spreadsheet/CellNumberFormat.h"

#include "Engine/Base/Helpers/MobileHelper.h"

#include <cmath>

namespace kelmo {

namespace {

bool NumberFormatSameText(const String* a, const String* b)
{
    // A null text matches only another null, so no pattern and an empty pattern count as
    // different.
    if (!a || !b)
        return a == b;
    return a->Equals(*b);
}

} // namespace

Ref<CellNumberFormat> CellNumberFormat::CreateGeneralFormat()
{
    return Create();
}

Ref<CellNumberFormat> CellNumberFormat::CreateNumberFormat(int32_t decimals, bool thousands, int32_t negativeStyle)
{
    Ref<CellNumberFormat> format = Create();
    format->m_displayType = 1;
    format->m_decimalPlaces = decimals == -1 ? 2 : decimals;
    format->m_bThousandSeparator = thousands;
    format->m_negativeStyle = negativeStyle;
    return format;
}

Ref<CellNumberFormat> CellNumberFormat::CreateCurrencyFormat(int32_t decimals, int32_t currency, int32_t negativeStyle)
{
    Ref<CellNumberFormat> format = Create();
    format->m_displayType = 2;
    format->m_decimalPlaces = decimals == -1 ? 2 : decimals;
    // -1 asks for the default code 1 here, while DoGetNumberValue reads a stored -1 as no symbol
    // at all.
    format->m_currencyCode = currency == -1 ? 1 : currency;
    format->m_negativeStyle = negativeStyle;
    format->m_bThousandSeparator = true;
    return format;
}

// The separator flag needs no setting, because GetThousandSeparator answers true for type 3
// whatever the flag holds.
Ref<CellNumberFormat> CellNumberFormat::CreateAccountingFormat(int32_t decimals, int32_t currency)
{
    Ref<CellNumberFormat> format = Create();
    format->m_displayType = 3;
    format->m_decimalPlaces = decimals == -1 ? 2 : decimals;
    format->m_currencyCode = currency == -1 ? 1 : currency;
    return format;
}

Ref<CellNumberFormat> CellNumberFormat::CreateDateFormat(const String* pattern)
{
    Ref<CellNumberFormat> format = Create();
    format->m_displayType = 4;
    // The pattern is shared, not copied; the cast only drops const so that the RefPtr can hold it.
    // With a null pattern, rendering uses the default short date.
    format->m_psDateTimeFormat = const_cast<String*>(pattern);
    return format;
}

Ref<CellNumberFormat> CellNumberFormat::CreateTimeFormat(const String* pattern)
{
    Ref<CellNumberFormat> format = Create();
    format->m_displayType = 5;
    format->m_psDateTimeFormat = const_cast<String*>(pattern);
    return format;
}

Ref<CellNumberFormat> CellNumberFormat::CreatePercentageFormat(int32_t decimals)
{
    Ref<CellNumberFormat> format = Create();
    format->m_displayType = 6;
    format->m_decimalPlaces = decimals == -1 ? 2 : decimals;
    return format;
}

Ref<CellNumberFormat> CellNumberFormat::CreateFractionFormat(int32_t fractionType)
{
    Ref<CellNumberFormat> format = Create();
    format->m_displayType = 7;
    format->m_fractionType = fractionType;
    return format;
}

Ref<CellNumberFormat> CellNumberFormat::CreateScientificFormat(int32_t decimals)
{
    Ref<CellNumberFormat> format = Create();
    format->m_displayType = 8;
    format->m_decimalPlaces = decimals == -1 ? 2 : decimals;
    return format;
}

Ref<CellNumberFormat> CellNumberFormat::CreateTextFormat()
{
    Ref<CellNumberFormat> format = Create();
    format->m_displayType = 9;
    return format;
}

Ref<CellNumberFormat> CellNumberFormat::CreateCustomFormat(const String* code)
{
    Ref<CellNumberFormat> format = Create();
    format->m_displayType = 11;
    format->m_psCustomCode = code ? RefPtr<String>(code->Copy()) : nullptr;
    return format;
}

bool CellNumberFormat::Match(const CellNumberFormat* other) const
{
    if (!other)
        return false;
    if (this == other)
        return true;
    // Thousands are compared by effect, not by flag, so two Currency formats agree here even if
    // only one has the flag set. The other settings count even when the display type does not use
    // them.
    return m_displayType == other->m_displayType && m_decimalPlaces == other->m_decimalPlaces
        && GetThousandSeparator() == other->GetThousandSeparator() && m_negativeStyle == other->m_negativeStyle
        && m_currencyCode == other->m_currencyCode && m_fractionType == other->m_fractionType
        && NumberFormatSameText(m_psDateTimeFormat.get(), other->m_psDateTimeFormat.get())
        && NumberFormatSameText(m_psCustomCode.get(), other->m_psCustomCode.get());
}

Ref<MutableString> CellNumberFormat::GetNumberValue(
    FmtDets* details, int32_t valueType, double value, const String* text, int32_t typeOverride, bool date1904) const
{
    // -1 means no override. Another type is rendered with this component's own settings, so a
    // percentage override still uses its decimal places.
    int32_t type = typeOverride == -1 ? m_displayType : typeOverride;
    // Minus is on and parentheses are off, so a negative amount gets a leading minus whatever
    // negative style is stored.
    return DoGetNumberAsText(details, valueType, value, text, type, m_decimalPlaces, GetThousandSeparator(), true,
        false, m_currencyCode, m_psDateTimeFormat.get(), date1904, m_psCustomCode.get(), nullptr);
}

Ref<MutableString> CellNumberFormat::DoGetNumberAsText(FmtDets* details, int32_t valueType, double value,
    const String* text, int32_t displayType, int32_t decimals, bool thousands, bool minus, bool parentheses,
    int32_t currencyCode, const String* pattern, bool date1904, const String* customCode, const String* zeroText)
{
    Ref<MutableString> result = MutableString::Create();
    // A number that is not finite renders as the number error whatever the
    // format: no format turns it into digits.
    if (valueType == 2 && !std::isfinite(value)) {
        result->Append(u"#NUM!");
        return result;
    }
    switch (displayType) {
    case 9:
        if (valueType == 2)
            MobileHelper::FormatDoubleString(*result, value);
        else
            MobileHelper::DoAppendString(*result, text);
        return result;
    case 0:
        // A text wins over the value. Otherwise very large and very small numbers take the
        // engineering form: 1e11 and 5e-10 do, 99999999999 and 0.001 do not. Zero is ruled out
        // first because it would fall into the small range.
        if (text) {
            result->Append(*text);
        } else if (value != 0 && (value <= -1e11 || value >= 1e11 || (value > -1e-9 && value < 1e-9))) {
            MobileHelper::FormatDoubleAsEngineeringStringEx(*result, value, -5);
        } else {
            MobileHelper::FormatDoubleString(*result, value);
        }
        return result;
    case 4:
    case 5: {
        // A negative value is never turned into a date; it renders as a row of hash signs.
        if (value < 0) {
            result->Append(u"##########");
            return result;
        }
        const String* format = pattern;
        // A missing or empty pattern falls back by type: the short date for 4, the long time for
        // 5.
        if (MobileHelper::IsEmptySafe(format))
            format = displayType == 4 ? MobileHelper::GetDefaultShortDateFormat()
                                      : MobileHelper::GetDefaultLongTimeFormat();
        RefPtr<Date> date = MobileHelper::NumberAsDate(value, date1904);
        RefPtr<MutableString> written = MobileHelper::GetDateTimeString(date.get(), format, true, date1904);
        if (written)
            return written.releaseNonNull();
        return result;
    }
    case 8:
        MobileHelper::FormatDoubleAsEngineeringStringEx(*result, value, decimals);
        return result;
    case 11:
        if (customCode) {
            // Empty sections in the code hide the number. The first two codes show nothing for any
            // finite value, while 0;; hides zero and negatives only, so -5 returns empty text and
            // 5 goes on to the default case.
            if (customCode->Equals(u";;") || customCode->Equals(u";;;") || (customCode->Equals(u"0;;") && value <= 0))
                return result;
        }
        [[fallthrough]];
    default:
        DoGetNumberValue(
            *result, details, value, displayType, decimals, thousands, minus, parentheses, currencyCode, zeroText);
        return result;
    }
}

// Works from the inside out on the absolute value, so that signs and brackets can go around
// finished digits. With type 6 and minus on, -0.25 becomes 25, is written with its decimals, gets
// a percent sign at the end and then a minus in front. The result is appended, so what target
// already holds stays.
void CellNumberFormat::DoGetNumberValue(MutableString& target, FmtDets*, double value, int32_t displayType,
    int32_t decimals, bool thousands, bool minus, bool parentheses, int32_t currencyCode, const String* zeroText)
{
    double magnitude = std::fabs(value);
    if (displayType == 6)
        magnitude *= 100;
    Ref<MutableString> text = MutableString::Create();
    // The zero text replaces only the digits; a currency symbol or percent sign is still added
    // below. The test is on the unrounded value, so 0.001 shown with two decimals does not use it.
    if (magnitude == 0 && !MobileHelper::IsEmptySafe(zeroText)) {
        text->Append(*zeroText);
    } else {
        MobileHelper::FormatDoubleStringWithDecimalPlaces(*text, magnitude, decimals);
        if (thousands)
            MobileHelper::AddThousandSeparators(text.get());
        // Accounting brackets go round the digits before the symbol is added, which keeps the
        // symbol outside them. Other types are bracketed at the end, with the symbol inside.
        if (displayType == 3 && value < 0 && parentheses) {
            text->Insert(0, u"(");
            text->AppendChar(u')');
        }
    }
    if ((displayType == 2 || displayType == 3) && currencyCode != -1) {
        bool before = true;
        bool space = true;
        String* symbol = MobileHelper::GetCurrencySymbol(currencyCode, &before, &space);
        if (displayType == 3)
            space = true;
        if (before) {
            // Both inserts go to position 0, so the space must go in first to end up between
            // symbol and digits.
            if (space)
                text->Insert(0, u" ");
            if (symbol)
                text->Insert(0, symbol->View());
        } else {
            if (space)
                text->AppendChar(u' ');
            MobileHelper::DoAppendString(*text, symbol);
        }
    } else if (displayType == 6) {
        text->AppendChar(u'%');
    }
    // Inserted after the symbol, the minus ends up in front of it. For types other than 3 the
    // brackets below would then enclose the minus too.
    if (value < 0 && minus)
        text->Insert(0, u"-");
    if (value < 0 && displayType != 3 && parentheses) {
        text->Insert(0, u"(");
        text->AppendChar(u')');
    }
    target.Append(*text);
}

// ---- MutableCellNumberFormat

void MutableCellNumberFormat::SetDecimals(int32_t decimals)
{
    // -1 keeps the present count, and 2 is used only if that is itself -1: with 4 places stored,
    // SetDecimals(-1) leaves 4.
    if (decimals != -1)
        m_decimalPlaces = decimals;
    else if (m_decimalPlaces == -1)
        m_decimalPlaces = 2;
}

void MutableCellNumberFormat::SetDisplayType(int32_t type)
{
    if (type == m_displayType || type < 0 || type > 11)
        return;
    // The -1 arguments keep settings already there, so a Number with 4 places switched to type 6
    // becomes a Percentage with 4. The null arguments drop the old pattern or custom code. Type 10
    // is in range but has no case and changes nothing.
    switch (type) {
    case 0:
        return SetAsGeneral();
    case 1:
        return SetAsNumber(-1, -1, 1);
    case 2:
        return SetAsCurrency(-1, -1, 1);
    case 3:
        return SetAsAccounting(-1, -1);
    case 4:
        return SetAsDate(nullptr);
    case 5:
        return SetAsTime(nullptr);
    case 6:
        return SetAsPercentage(-1);
    case 7:
        return SetAsFraction(2);
    case 8:
        return SetAsScientific(-1);
    case 9:
        return SetAsText();
    case 11:
        return SetAsCustom(nullptr);
    default:
        return;
    }
}

// Runs the current type's setter with explicit values, which SetDisplayType cannot do because it
// returns early for the same type. Types without a case, such as 11, stay as they are.
void MutableCellNumberFormat::ResetToDefaultForDisplayType()
{
    switch (m_displayType) {
    case 0:
        return SetAsGeneral();
    case 1:
        return SetAsNumber(2, 0, 1);
    case 2:
        return SetAsCurrency(2, 1, 1);
    case 3:
        return SetAsAccounting(2, 1);
    case 4:
        return SetAsDate(nullptr);
    case 5:
        return SetAsTime(nullptr);
    case 6:
        return SetAsPercentage(2);
    case 7:
        return SetAsFraction(2);
    case 8:
        return SetAsScientific(2);
    case 9:
        return SetAsText();
    default:
        return;
    }
}

void MutableCellNumberFormat::SetAsGeneral()
{
    // Decimals, currency and the rest stay, ready for a later switch that passes -1.
    m_displayType = 0;
}

void MutableCellNumberFormat::SetAsNumber(int32_t decimals, int32_t thousands, int32_t negativeStyle)
{
    m_displayType = 1;
    SetDecimals(decimals);
    // Three states: -1 keeps the flag, 1 turns it on and any other value turns it off.
    if (thousands != -1)
        m_bThousandSeparator = thousands == 1;
    // For the negative style it is 0, not -1, that means keep; a stored 0 becomes 1.
    if (negativeStyle != 0)
        m_negativeStyle = negativeStyle;
    else if (m_negativeStyle == 0)
        m_negativeStyle = 1;
}

void MutableCellNumberFormat::SetAsCurrency(int32_t decimals, int32_t currency, int32_t negativeStyle)
{
    m_displayType = 2;
    SetDecimals(decimals);
    if (currency != -1)
        m_currencyCode = currency;
    else if (m_currencyCode == -1)
        m_currencyCode = 1;
    if (negativeStyle != 0)
        m_negativeStyle = negativeStyle;
    else if (m_negativeStyle == 0)
        m_negativeStyle = 1;
    // The flag outlives the type, so a later SetAsNumber with thousands -1 goes on grouping.
    m_bThousandSeparator = true;
}

void MutableCellNumberFormat::SetAsAccounting(int32_t decimals, int32_t currency)
{
    m_displayType = 3;
    SetDecimals(decimals);
    if (currency != -1)
        m_currencyCode = currency;
    else if (m_currencyCode == -1)
        m_currencyCode = 1;
    m_bThousandSeparator = true;
    // There is no style argument: 3 replaces any earlier choice.
    m_negativeStyle = 3;
}

void MutableCellNumberFormat::SetAsDate(const String* pattern)
{
    m_displayType = 4;
    m_psDateTimeFormat = const_cast<String*>(pattern);
}

void MutableCellNumberFormat::SetAsTime(const String* pattern)
{
    m_displayType = 5;
    m_psDateTimeFormat = const_cast<String*>(pattern);
}

void MutableCellNumberFormat::SetAsPercentage(int32_t decimals)
{
    m_displayType = 6;
    SetDecimals(decimals);
    // Clears a flag that Currency or Accounting may have left on.
    m_bThousandSeparator = false;
}

void MutableCellNumberFormat::SetAsFraction(int32_t fractionType)
{
    m_displayType = 7;
    m_fractionType = fractionType;
}

void MutableCellNumberFormat::SetAsScientific(int32_t decimals)
{
    m_displayType = 8;
    SetDecimals(decimals);
}

void MutableCellNumberFormat::SetAsText()
{
    m_displayType = 9;
}

void MutableCellNumberFormat::SetAsCustom(const String* code)
{
    m_displayType = 11;
    m_psCustomCode = code ? RefPtr<String>(code->Copy()) : nullptr;
}

} // namespace kelmo
