/*
 * Keeps a number format in two forms, a display type with its settings and a NumberFormatter built
 * from a format code, and renders values as text. The factories and setters fill the settings and
 * then usually call DoSetupCustomType, which derives the code from them, so the settings must be
 * in place before that call. DoSetUsingFormat goes the other way and parses a code into settings.
 * GetNumberValue renders through the formatter, while the static DoGetNumberAsText works from
 * settings passed as arguments.
 */
#include "Engine/Spreadsheet/Formats/CellNumberFormat.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Base/Helpers/ObjectRef.h"
#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Streams/BaseBinaryOutputStream.h"
#include "Engine/Spreadsheet/Formats/FmtDets.h"
#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"
#include "Engine/SpreadsheetBase/SpreadsheetBaseHelper.h"

#include <cmath>

namespace kelmo {

namespace {

} // namespace

// The formatter is cloned because SetNumberFormatterString resets an existing one in place; if it
// were shared, editing the copy would change the source too. The date-time pattern is shared,
// since setters replace the pointer and leave the string alone.
CellNumberFormat::CellNumberFormat(const CellNumberFormat& source)
    : CellFormatComponent(source),
      m_bSetupFromFormatString(source.m_bSetupFromFormatString),
      m_displayType(source.m_displayType),
      m_psDateTimeFormat(source.m_psDateTimeFormat),
      m_numFormatter(source.m_numFormatter ? RefPtr<NumberFormatter>(source.m_numFormatter->Clone()) : nullptr),
      m_decimalPlaces(source.m_decimalPlaces),
      m_bThousandSeparator(source.m_bThousandSeparator),
      m_negativeStyle(source.m_negativeStyle),
      m_currencyCode(source.m_currencyCode),
      m_fractionType(source.m_fractionType)
{
}

// Runs its work at most once, from const methods, to take the currency out of the formatter's
// code. Paths that set the currency themselves raise the flag so that this step cannot overwrite
// it.
void CellNumberFormat::DoSetup() const
{
    if (m_bSetupFromFormatString)
        return;
    m_bSetupFromFormatString = true;
    if (m_numFormatter) {
        int32_t code = SpreadsheetBaseHelper::GetFormatCurrencyCode(m_numFormatter->GetNumFmtString());
        // -1 means the code names no currency, and the present value stays.
        if (code != -1)
            m_currencyCode = code;
    }
}

// A null code drops the formatter, after which GetNumberValue falls back to general rendering.
void CellNumberFormat::SetNumberFormatterString(const String* code)
{
    if (!code) {
        m_numFormatter = nullptr;
        return;
    }
    if (m_numFormatter)
        m_numFormatter->Reset(code);
    else
        m_numFormatter = NumberFormatter::Create(code);
}

// Must run after each change of settings, or the formatter keeps rendering the old ones.
void CellNumberFormat::DoSetupCustomType()
{
    m_bSetupFromFormatString = true;
    ObjectRef box;
    int32_t id = GetFormat(&box);
    // GetFormat answers in two ways: -1 means it put a code in the box, while another value is the
    // id of a built-in format whose code is looked up.
    RefPtr<String> code = id == -1 ? box.TakeStr() : SpreadsheetBaseHelper::FormatStringFromFormatType(id);
    SetNumberFormatterString(code.get());
}

// Overwrites the type and its settings as a whole, so nothing from an earlier format survives. The
// locals start at the values that apply when the parser leaves an output untouched: no thousands
// mark, negative style 1, fraction type 2, and -1 for unset decimals and currency.
void CellNumberFormat::DoSetUsingFormat(const String* code)
{
    ObjectRef formatter;
    ObjectRef pattern;
    int32_t decimals = -1;
    bool thousands = false;
    int32_t negativeStyle = 1;
    int32_t currency = -1;
    int32_t fractionType = 2;
    int32_t type = SpreadsheetBaseHelper::SetupFormatSettingsFromFormatString(code, GetXLSXFormatId_(), &formatter,
        &decimals, &thousands, &negativeStyle, &currency, &fractionType, &pattern);
    m_displayType = type;
    m_numFormatter = DynamicCast<NumberFormatter>(formatter.TakeObject());
    m_psDateTimeFormat = pattern.TakeStr();
    m_decimalPlaces = decimals;
    m_bThousandSeparator = thousands;
    m_negativeStyle = negativeStyle;
    m_currencyCode = currency;
    m_fractionType = fractionType;
}

// The id must be stored before the parse, because DoSetUsingFormat passes it to the parser along
// with the code.
Ref<CellNumberFormat> CellNumberFormat::CreateUsingFormat(const String* code, int32_t formatId)
{
    Ref<CellNumberFormat> format = Create();
    format->SetXLSXFormatId_(formatId);
    format->DoSetUsingFormat(code);
    return format;
}

// Returns a built-in format id, or -1 with the code written to the argument. Type 0 and types
// without a case, such as 10, give 0, the general format.
int32_t CellNumberFormat::GetFormat(ObjectRef* code) const
{
    switch (GetDisplayType()) {
    case 0:
        return 0;
    case 1:
        return SpreadsheetBaseHelper::GetNumberNumberFormat(
            GetDecimalPlaces(), GetThousandSeparator(), GetNegativeStyle(), code);
    case 2:
        return SpreadsheetBaseHelper::GetCurrencyNumberFormat(
            GetDecimalPlaces(), GetThousandSeparator(), GetNegativeStyle(), GetCurrencyCode(), code);
    case 3:
        return SpreadsheetBaseHelper::GetAccountingNumberFormat(GetDecimalPlaces(), GetCurrencyCode(), code);
    case 4:
        return SpreadsheetBaseHelper::GetDateNumberFormat(GetDateTimeFormat(), code);
    case 5:
        return SpreadsheetBaseHelper::GetTimeNumberFormat(GetDateTimeFormat(), code);
    case 6:
        return SpreadsheetBaseHelper::GetPercentageNumberFormat(GetDecimalPlaces(), code);
    case 7:
        return SpreadsheetBaseHelper::GetFractionNumberFormat(GetFractionType(), code);
    case 8:
        return SpreadsheetBaseHelper::GetEngineeringNumberFormat(GetDecimalPlaces(), code);
    case 9:
        return SpreadsheetBaseHelper::GetTextNumberFormat();
    case 11:
        return SpreadsheetBaseHelper::GetCustomNumberFormat(GetCustomType(), code);
    default:
        return 0;
    }
}

uint32_t CellNumberFormat::GetColor(Cell* cell) const
{
    DoSetup();
    return m_numFormatter ? m_numFormatter->GetColor(cell) : NumFmtObj::kNoColor;
}

// Without a formatter the caller gets back the same string object, not a copy.
RefPtr<String> CellNumberFormat::GetTextValue(FmtDets* details, const String* text) const
{
    if (m_numFormatter)
        return m_numFormatter->GetFmtTextString(details, text);
    return const_cast<String*>(text);
}

// The order here is the file layout and must stay in step with CreateFromStream_. A flag goes
// before the optional formatter so the reader knows whether one follows. Writing stops at the
// first failure. The style record index and the setup flag are not written.
bool CellNumberFormat::WriteToStream_(BaseBinaryOutputStream* stream) const
{
    return MobileHelper::WriteInt(stream, m_displayType) && MobileHelper::WriteString_(stream, m_psDateTimeFormat.get())
        && MobileHelper::WriteBool(stream, m_numFormatter != nullptr)
        && (!m_numFormatter || m_numFormatter->WriteToStream_(stream))
        && MobileHelper::WriteInt(stream, m_decimalPlaces) && MobileHelper::WriteBool(stream, m_bThousandSeparator)
        && MobileHelper::WriteInt(stream, m_negativeStyle) && MobileHelper::WriteInt(stream, m_currencyCode)
        && MobileHelper::WriteInt(stream, m_fractionType);
}

// The result is a format even on failure: a missing or short stream leaves the fields not yet read
// at their defaults. Callers therefore cannot tell from the result that data ran out.
Ref<CellNumberFormat> CellNumberFormat::CreateFromStream_(BaseBinaryInputStream* stream, int32_t version)
{
    Ref<CellNumberFormat> format = Create();
    if (!stream)
        return format;
    int32_t type = 0;
    if (!MobileHelper::ReadInt(stream, &type))
        return format;
    format->m_displayType = type;
    ObjectRef pattern;
    // The layout of the string depends on the stream version, with 18 as the first version that
    // uses the newer reading.
    if (!MobileHelper::TryReadString_(stream, pattern, version > 17))
        return format;
    format->m_psDateTimeFormat = pattern.TakeStr();
    bool present = false;
    if (!MobileHelper::ReadBool(stream, &present))
        return format;
    if (present) {
        RefPtr<NumberFormatter> formatter = NumberFormatter::CreateFromStream_(stream, version);
        // If the formatter cannot be read, the position of the fields after it is unknown, so
        // reading ends here.
        if (!formatter)
            return format;
        format->m_numFormatter = formatter;
    }
    int32_t value = 0;
    bool flag = false;
    if (!MobileHelper::ReadInt(stream, &value))
        return format;
    format->m_decimalPlaces = value;
    if (!MobileHelper::ReadBool(stream, &flag))
        return format;
    format->m_bThousandSeparator = flag;
    if (!MobileHelper::ReadInt(stream, &value))
        return format;
    format->m_negativeStyle = value;
    if (!MobileHelper::ReadInt(stream, &value))
        return format;
    format->m_currencyCode = value;
    if (!MobileHelper::ReadInt(stream, &value))
        return format;
    format->m_fractionType = value;
    return format;
}

// Leaves the format without the DoSetupCustomType step that SetAsGeneral runs.
Ref<CellNumberFormat> CellNumberFormat::CreateGeneralFormat()
{
    return Create();
}

// Decimals of -1 become 2; the negative style is stored as given, without the keep rule that
// SetAsNumber applies to 0.
Ref<CellNumberFormat> CellNumberFormat::CreateNumberFormat(int32_t decimals, bool thousands, int32_t negativeStyle)
{
    Ref<CellNumberFormat> format = Create();
    format->m_displayType = 1;
    format->m_decimalPlaces = decimals == -1 ? 2 : decimals;
    format->m_bThousandSeparator = thousands;
    format->m_negativeStyle = negativeStyle;
    format->DoSetupCustomType();
    return format;
}

// A currency of -1 becomes code 1. The thousands mark is not a choice here: it is switched on
// before the code is built, since GetFormat passes it to the currency code builder.
Ref<CellNumberFormat> CellNumberFormat::CreateCurrencyFormat(int32_t decimals, int32_t currency, int32_t negativeStyle)
{
    Ref<CellNumberFormat> format = Create();
    format->m_displayType = 2;
    format->m_decimalPlaces = decimals == -1 ? 2 : decimals;
    format->m_currencyCode = currency == -1 ? 1 : currency;
    format->m_negativeStyle = negativeStyle;
    format->m_bThousandSeparator = true;
    format->DoSetupCustomType();
    return format;
}

// Thousands mark and negative style are left at their defaults, because GetFormat builds an
// accounting code from the decimals and currency alone.
Ref<CellNumberFormat> CellNumberFormat::CreateAccountingFormat(int32_t decimals, int32_t currency)
{
    Ref<CellNumberFormat> format = Create();
    format->m_displayType = 3;
    format->m_decimalPlaces = decimals == -1 ? 2 : decimals;
    format->m_currencyCode = currency == -1 ? 1 : currency;
    format->DoSetupCustomType();
    return format;
}

// The pattern string itself is kept rather than a copy, so changing it afterwards would change
// this format's pattern but not the code already built.
Ref<CellNumberFormat> CellNumberFormat::CreateDateFormat(const String* pattern)
{
    Ref<CellNumberFormat> format = Create();
    format->m_displayType = 4;
    format->m_psDateTimeFormat = const_cast<String*>(pattern);
    format->DoSetupCustomType();
    return format;
}

Ref<CellNumberFormat> CellNumberFormat::CreateTimeFormat(const String* pattern)
{
    Ref<CellNumberFormat> format = Create();
    format->m_displayType = 5;
    format->m_psDateTimeFormat = const_cast<String*>(pattern);
    format->DoSetupCustomType();
    return format;
}

Ref<CellNumberFormat> CellNumberFormat::CreatePercentageFormat(int32_t decimals)
{
    Ref<CellNumberFormat> format = Create();
    format->m_displayType = 6;
    format->m_decimalPlaces = decimals == -1 ? 2 : decimals;
    format->DoSetupCustomType();
    return format;
}

Ref<CellNumberFormat> CellNumberFormat::CreateFractionFormat(int32_t fractionType)
{
    Ref<CellNumberFormat> format = Create();
    format->m_displayType = 7;
    format->m_fractionType = fractionType;
    format->DoSetupCustomType();
    return format;
}

Ref<CellNumberFormat> CellNumberFormat::CreateScientificFormat(int32_t decimals)
{
    Ref<CellNumberFormat> format = Create();
    format->m_displayType = 8;
    format->m_decimalPlaces = decimals == -1 ? 2 : decimals;
    format->DoSetupCustomType();
    return format;
}

Ref<CellNumberFormat> CellNumberFormat::CreateTextFormat()
{
    Ref<CellNumberFormat> format = Create();
    format->m_displayType = 9;
    format->DoSetupCustomType();
    return format;
}

// The code is given, so none is derived from settings. It is copied first, which keeps later
// changes to the caller's string out of the formatter. The raised flag stops DoSetup from reading
// a currency out of it.
Ref<CellNumberFormat> CellNumberFormat::CreateCustomFormat(const String* code)
{
    Ref<CellNumberFormat> format = Create();
    format->m_displayType = 11;
    format->m_bSetupFromFormatString = true;
    format->SetNumberFormatterString(code ? RefPtr<String>(code->Copy()).get() : nullptr);
    return format;
}

// Decimals, currency and the other settings are not compared directly; they count through the
// formatter built from them. A format with a formatter never matches one without.
bool CellNumberFormat::Match(const CellNumberFormat* other) const
{
    if (!other)
        return false;
    if (this == other)
        return true;
    if (m_displayType != other->m_displayType)
        return false;
    if (!m_numFormatter || !other->m_numFormatter)
        return !m_numFormatter && !other->m_numFormatter;
    return m_numFormatter->Match(other->m_numFormatter.get());
}

// A typeOverride of -1 means the format's own display type. Without a formatter, details is left
// untouched.
RefPtr<MutableString> CellNumberFormat::GetNumberValue(
    FmtDets* details, int32_t valueType, double value, const String*, int32_t typeOverride, bool date1904) const
{
    if (!m_numFormatter)
        return WorkbookHelper::GetGeneralNumberFormatString(value, date1904);
    int32_t type = typeOverride == -1 ? m_displayType : typeOverride;
    return m_numFormatter->GetFmtNumberString(value, details, type, valueType, date1904);
}

// Renders from the arguments alone, using no format object. Value type 2 marks a number; the text
// type and general cells can show the given text instead.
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
        // Given text wins over the number. Otherwise magnitudes from 1e11 up or below 1e-9 use the
        // exponent form: 99999999999 stays plain and 100000000000 does not. Zero is excluded
        // first, as it would pass the small-number test.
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
        // A serial below zero is not turned into a date; the cell shows a row of hash marks
        // instead.
        if (value < 0) {
            result->Append(u"##########");
            return result;
        }
        const String* format = pattern;
        // An empty pattern means the platform default, a short date for type 4 and a long time for
        // type 5.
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
            // These codes have empty sections that hide numbers: the first two hide any number,
            // and the third hides zero and negatives, so -5 gives an empty string while 5 goes on
            // to the plain rendering. Other custom codes are not interpreted here and render from
            // the settings.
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

// Builds the text from the magnitude outwards: digits, grouping, currency or percent, then sign.
// With a "$" placed before without a space, -1234.5 as Currency with 2 decimals, grouping and
// minus becomes 1234.50, 1,234.50, $1,234.50 and finally -$1,234.50.
void CellNumberFormat::DoGetNumberValue(MutableString& target, FmtDets* details, double value, int32_t displayType,
    int32_t decimals, bool thousands, bool minus, bool parentheses, int32_t currencyCode, const String* zeroText)
{
    double magnitude = std::fabs(value);
    // Scaling comes before rounding to the decimals, so 0.256 with 1 decimal shows 25.6%.
    if (displayType == 6)
        magnitude *= 100;
    Ref<MutableString> text = MutableString::Create();
    // The test is for exact zero before rounding: 0.001 with 2 decimals still shows as digits. A
    // currency symbol or percent sign is added to the zero text too.
    if (magnitude == 0 && !MobileHelper::IsEmptySafe(zeroText)) {
        text->Append(*zeroText);
    } else {
        MobileHelper::FormatDoubleStringWithDecimalPlaces(*text, magnitude, decimals);
        if (thousands)
            MobileHelper::AddThousandSeparators(text.get());
        // Accounting puts the parentheses around the digits, inside the symbol, as in "$ (5.00)".
        // Other types get theirs further down, around the whole text, so a value is not wrapped
        // twice.
        if (displayType == 3 && value < 0 && parentheses) {
            text->Insert(0, u"(");
            text->AppendChar(u')');
        }
    }
    int32_t padPosition = -1;
    if ((displayType == 2 || displayType == 3) && currencyCode != -1) {
        bool before = true;
        bool space = true;
        String* symbol = MobileHelper::GetCurrencySymbol(currencyCode, &before, &space);
        // Accounting needs the space whatever the currency prefers, since the pad position refers
        // to it.
        if (displayType == 3)
            space = true;
        if (before) {
            if (space)
                text->Insert(0, u" ");
            if (symbol)
                text->Insert(0, symbol->View());
            // Index of the space just after the symbol: 1 in "$ 5.00".
            padPosition = symbol ? static_cast<int32_t>(symbol->Length()) : 0;
        } else {
            if (space)
                text->AppendChar(u' ');
            // Taken before the symbol is appended, so it is the index where the symbol starts: 5
            // for "5.00 " followed by the symbol.
            padPosition = static_cast<int32_t>(text->Length());
            MobileHelper::DoAppendString(*text, symbol);
        }
    } else if (displayType == 6) {
        text->AppendChar(u'%');
    }
    if (value < 0 && minus) {
        text->Insert(0, u"-");
        // The minus moves the text one place right, so the position has to follow: "$ 5.00" with
        // pad position 1 becomes "-$ 5.00" with 2.
        if (padPosition != -1)
            ++padPosition;
    }
    if (value < 0 && displayType != 3 && parentheses) {
        text->Insert(0, u"(");
        text->AppendChar(u')');
    }
    // Types other than accounting report -1, which is why the parentheses added just above need
    // not shift the position.
    if (details)
        details->SetpadPosition(displayType == 3 ? padPosition : -1);
    // Appends, so text already in the target stays in front.
    target.Append(*text);
}

// ---- MutableCellNumberFormat

void MutableCellNumberFormat::SetDecimals(int32_t decimals)
{
    // -1 keeps the present decimals, and falls back to 2 if none were set.
    if (decimals != -1)
        m_decimalPlaces = decimals;
    else if (m_decimalPlaces == -1)
        m_decimalPlaces = 2;
}

// Asking for the current type changes nothing, so its settings survive. A switch carries over what
// the new type's setter keeps: a Number with 4 decimals becomes a Percent with 4. Type 10 passes
// the range check but has no case and is ignored.
void MutableCellNumberFormat::SetDisplayType(int32_t type)
{
    if (type == m_displayType || type < 0 || type > 11)
        return;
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

// Passes explicit values where SetDisplayType passes keep arguments, so a Number returns to 2
// decimals, no thousands mark and negative style 1. A custom format is left alone, as it has no
// default code.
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

// Decimals, currency and the other settings stay stored, so a later switch to a type that uses
// them finds them again.
void MutableCellNumberFormat::SetAsGeneral()
{
    m_displayType = 0;
    DoSetupCustomType();
}

// For thousands, -1 keeps the mark, 1 turns it on and other values turn it off. A negative style
// of 0 keeps the stored one, but a stored 0 is raised to 1, so the code is not built with an unset
// style.
void MutableCellNumberFormat::SetAsNumber(int32_t decimals, int32_t thousands, int32_t negativeStyle)
{
    m_displayType = 1;
    SetDecimals(decimals);
    if (thousands != -1)
        m_bThousandSeparator = thousands == 1;
    if (negativeStyle != 0)
        m_negativeStyle = negativeStyle;
    else if (m_negativeStyle == 0)
        m_negativeStyle = 1;
    DoSetupCustomType();
}

// The currency follows the same rule as the decimals: -1 keeps the stored code, or picks 1 if
// there is none.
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
    m_bThousandSeparator = true;
    DoSetupCustomType();
}

// Negative style 3 and the thousands mark are fixed for this type and remain stored, so a later
// change to Number with keep arguments inherits both.
void MutableCellNumberFormat::SetAsAccounting(int32_t decimals, int32_t currency)
{
    m_displayType = 3;
    SetDecimals(decimals);
    if (currency != -1)
        m_currencyCode = currency;
    else if (m_currencyCode == -1)
        m_currencyCode = 1;
    m_bThousandSeparator = true;
    m_negativeStyle = 3;
    DoSetupCustomType();
}

// A null pattern is not a keep value: it clears the stored one, so switching from Time to Date
// does not carry a time pattern along.
void MutableCellNumberFormat::SetAsDate(const String* pattern)
{
    m_displayType = 4;
    m_psDateTimeFormat = const_cast<String*>(pattern);
    DoSetupCustomType();
}

void MutableCellNumberFormat::SetAsTime(const String* pattern)
{
    m_displayType = 5;
    m_psDateTimeFormat = const_cast<String*>(pattern);
    DoSetupCustomType();
}

// Clears the thousands mark for good: going from a grouped Number to Percent and back through
// SetDisplayType gives an ungrouped Number.
void MutableCellNumberFormat::SetAsPercentage(int32_t decimals)
{
    m_displayType = 6;
    SetDecimals(decimals);
    m_bThousandSeparator = false;
    DoSetupCustomType();
}

void MutableCellNumberFormat::SetAsFraction(int32_t fractionType)
{
    m_displayType = 7;
    m_fractionType = fractionType;
    DoSetupCustomType();
}

void MutableCellNumberFormat::SetAsScientific(int32_t decimals)
{
    m_displayType = 8;
    SetDecimals(decimals);
    DoSetupCustomType();
}

void MutableCellNumberFormat::SetAsText()
{
    m_displayType = 9;
    DoSetupCustomType();
}

// Does not go through DoSetupCustomType, which would replace the given code with a derived one.
// SetDisplayType(11) arrives here with null, which drops the formatter and leaves numbers to
// general rendering.
void MutableCellNumberFormat::SetAsCustom(const String* code)
{
    m_displayType = 11;
    SetNumberFormatterString(code ? RefPtr<String>(code->Copy()).get() : nullptr);
    m_bSetupFromFormatString = true;
}

} // namespace kelmo
