#pragma once

// The number component of a cell format: a display type (General, Number,
// Currency, ...) with the settings picked for it. CellNumberFormat is
// immutable once a CellFormat holds it; MutableCellNumberFormat is the
// editable kind.
//
// Settings and the format code stay in step: a component built from
// settings derives its code (DoSetupCustomType), and one built from a code
// derives its settings (DoSetUsingFormat). Rendering goes through the
// code's parsed NumberFormatter; without one a value renders as General.

#include "Engine/Spreadsheet/Formats/CellFormatComponent.h"
#include "Engine/Spreadsheet/Formats/NumberFormatter.h"
#include "Platform/Foundation/String.h"

#include <cstdint>

namespace kelmo {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;
class Cell;
class FmtDets;
class ObjectRef;

class CellNumberFormat : public CellFormatComponent {
public:
    static Ref<CellNumberFormat> Create() { return adoptRef(new CellNumberFormat()); }
    // A copy (the shared date/time pattern and custom code included).
    static Ref<CellNumberFormat> Create(const CellNumberFormat& source)
    {
        return adoptRef(new CellNumberFormat(source));
    }
    // From a file's code and format id: the settings are read from them.
    static Ref<CellNumberFormat> CreateUsingFormat(const String* code, int32_t formatId);

    static Ref<CellNumberFormat> CreateGeneralFormat();
    static Ref<CellNumberFormat> CreateNumberFormat(int32_t decimals, bool thousands, int32_t negativeStyle);
    static Ref<CellNumberFormat> CreateCurrencyFormat(int32_t decimals, int32_t currency, int32_t negativeStyle);
    static Ref<CellNumberFormat> CreateAccountingFormat(int32_t decimals, int32_t currency);
    static Ref<CellNumberFormat> CreateDateFormat(const String* pattern);
    static Ref<CellNumberFormat> CreateTimeFormat(const String* pattern);
    static Ref<CellNumberFormat> CreatePercentageFormat(int32_t decimals);
    static Ref<CellNumberFormat> CreateFractionFormat(int32_t fractionType);
    static Ref<CellNumberFormat> CreateScientificFormat(int32_t decimals);
    static Ref<CellNumberFormat> CreateTextFormat();
    static Ref<CellNumberFormat> CreateCustomFormat(const String* code);

    // The settings getters first take the currency from the code once.
    int32_t GetDisplayType() const { return DoSetup(), m_displayType; }
    int32_t GetDecimalPlaces() const { return DoSetup(), m_decimalPlaces; }
    int32_t GetNegativeStyle() const { return DoSetup(), m_negativeStyle; }
    int32_t GetCurrencyCode() const { return DoSetup(), m_currencyCode; }
    // The date or time pattern, borrowed.
    String* GetDateTimeFormat() const { return DoSetup(), m_psDateTimeFormat.get(); }
    int32_t GetFractionType() const { return DoSetup(), m_fractionType; }
    // Types 2 and 3 always group thousands.
    bool GetThousandSeparator() const
    {
        DoSetup();
        return m_displayType == 2 || m_displayType == 3 || m_bThousandSeparator;
    }
    // The format code, borrowed; none without one.
    String* GetCustomType() const { return DoSetup(), GetNumberFormatterString(); }
    String* GetNumberFormatterString() const { return m_numFormatter ? m_numFormatter->GetNumFmtString() : nullptr; }
    // The parsed code, borrowed.
    NumberFormatter* GetNumberFormatter() const { return m_numFormatter.get(); }
    // The colour of the code's section for the cell's value.
    uint32_t GetColor(Cell* cell) const;
    // A built-in format id, or -1 with the code placed in the box.
    int32_t GetFormat(ObjectRef* code) const;

    bool Match(const CellNumberFormat* other) const;

    // The value as display text by the code, a new string owned by the
    // caller; General when no section of the code applies to the value.
    RefPtr<MutableString> GetNumberValue(FmtDets* details, int32_t valueType, double value, const String* text,
        int32_t typeOverride, bool date1904) const;
    // A text value through the code's text section.
    RefPtr<String> GetTextValue(FmtDets* details, const String* text) const;

    bool WriteToStream_(BaseBinaryOutputStream* stream) const;
    // Always a component: fields that cannot be read keep their defaults.
    static Ref<CellNumberFormat> CreateFromStream_(BaseBinaryInputStream* stream, int32_t version);

    // Renders a number from loose settings; a new string owned by the caller.
    static Ref<MutableString> DoGetNumberAsText(FmtDets* details, int32_t valueType, double value, const String* text,
        int32_t displayType, int32_t decimals, bool thousands, bool minus, bool parentheses, int32_t currencyCode,
        const String* pattern, bool date1904, const String* customCode, const String* zeroText);
    static void DoGetNumberValue(MutableString& target, FmtDets* details, double value, int32_t displayType,
        int32_t decimals, bool thousands, bool minus, bool parentheses, int32_t currencyCode, const String* zeroText);

protected:
    CellNumberFormat() = default;
    CellNumberFormat(const CellNumberFormat& source);

    void DoSetup() const;
    void DoSetupCustomType();
    void DoSetUsingFormat(const String* code);
    void SetNumberFormatterString(const String* code);

    mutable bool m_bSetupFromFormatString = false;
    int32_t m_displayType = 0;
    RefPtr<String> m_psDateTimeFormat;
    RefPtr<NumberFormatter> m_numFormatter;
    int32_t m_decimalPlaces = 2;
    bool m_bThousandSeparator = false;
    int32_t m_negativeStyle = 1;
    mutable int32_t m_currencyCode = 1;
    int32_t m_fractionType = 2;
};

class MutableCellNumberFormat final : public CellNumberFormat {
public:
    static Ref<MutableCellNumberFormat> Create() { return adoptRef(new MutableCellNumberFormat()); }
    // An editable copy; the file record index is cleared.
    static Ref<MutableCellNumberFormat> Create(const CellNumberFormat& source)
    {
        return adoptRef(new MutableCellNumberFormat(source));
    }

    // Switches to a display type with that type's default settings; nothing
    // for the current type or a type outside 0 to 11.
    void SetDisplayType(int32_t type);
    void ResetToDefaultForDisplayType();

    void SetAsGeneral();
    void SetAsNumber(int32_t decimals, int32_t thousands, int32_t negativeStyle);
    void SetAsCurrency(int32_t decimals, int32_t currency, int32_t negativeStyle);
    void SetAsAccounting(int32_t decimals, int32_t currency);
    void SetAsDate(const String* pattern);
    void SetAsTime(const String* pattern);
    void SetAsPercentage(int32_t decimals);
    void SetAsFraction(int32_t fractionType);
    void SetAsScientific(int32_t decimals);
    void SetAsText();
    void SetAsCustom(const String* code);

    void SetDateTimeFormat(const String* pattern) { m_psDateTimeFormat = const_cast<String*>(pattern); }
    void SetDecimalPlaces(int32_t decimals) { m_decimalPlaces = decimals; }
    void SetThousandSeparator(bool thousands) { m_bThousandSeparator = thousands; }
    void SetNegativeStyle(int32_t style) { m_negativeStyle = style; }
    void SetCurrencyCode(int32_t code) { m_currencyCode = code; }
    void SetFractionType(int32_t type) { m_fractionType = type; }
    // Rebuilds the code from the settings.
    void SetupCustomType() { DoSetupCustomType(); }
    void SetUsingFormat(const String* code) { DoSetUsingFormat(code); }

private:
    MutableCellNumberFormat() = default;
    explicit MutableCellNumberFormat(const CellNumberFormat& source) : CellNumberFormat(source)
    {
        ClearXLSXFormatId_();
    }
    void SetDecimals(int32_t decimals);
};

} // namespace kelmo
