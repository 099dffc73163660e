#pragma once

// The number component of a cell format: a display type (General, Number,
// Currency, ...) with the settings picked for it. CellNumberFormat is
// immutable once a CellFormat holds it; MutableCellNumberFormat is the
// editable kind.
//
// Interim: the format code and its parsed formatter join with the number
// format codes; until then a component renders from its settings, and two
// components match when their display types and settings are equal (the
// settings are what the code would express).

#include "Engine/Spreadsheet/CellFormatComponent.h"
#include "Platform/Foundation/String.h"

#include <cstdint>

namespace kelmo {

class FmtDets;

class CellNumberFormat : public CellFormatComponent {
public:
    static Ref<CellNumberFormat> Create() { return adoptRef(new CellNumberFormat()); }
    // A copy (the shared date/time pattern and custom code included).
    static Ref<CellNumberFormat> Create(const CellNumberFormat& source)
    {
        return adoptRef(new CellNumberFormat(source));
    }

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

    int32_t GetDisplayType() const { return m_displayType; }
    int32_t GetDecimalPlaces() const { return m_decimalPlaces; }
    int32_t GetNegativeStyle() const { return m_negativeStyle; }
    int32_t GetCurrencyCode() const { return m_currencyCode; }
    // The date or time pattern, borrowed.
    String* GetDateTimeFormat() const { return m_psDateTimeFormat.get(); }
    int32_t GetFractionType() const { return m_fractionType; }
    // Types 2 and 3 always group thousands.
    bool GetThousandSeparator() const { return m_displayType == 2 || m_displayType == 3 || m_bThousandSeparator; }
    // The custom code, borrowed; none without one.
    String* GetCustomType() const { return m_psCustomCode.get(); }

    bool Match(const CellNumberFormat* other) const;

    // The value as display text, a new string owned by the caller; the
    // pattern and override follow DoGetNumberAsText.
    Ref<MutableString> GetNumberValue(FmtDets* details, int32_t valueType, double value, const String* text,
        int32_t typeOverride, bool date1904) const;

    // Renders a number from loose settings; a new string owned by the caller.
    static Ref<MutableString> DoGetNumberAsText(FmtDets* details, int32_t valueType, double value, const String* text,
        int32_t displayType, int32_t decimals, bool thousands, bool minus, bool parentheses, int32_t currencyCode,
        const String* pattern, bool date1904, const String* customCode, const String* zeroText);
    static void DoGetNumberValue(MutableString& target, FmtDets* details, double value, int32_t displayType,
        int32_t decimals, bool thousands, bool minus, bool parentheses, int32_t currencyCode, const String* zeroText);

protected:
    CellNumberFormat() = default;
    CellNumberFormat(const CellNumberFormat& source) = default;

    int32_t m_displayType = 0;
    RefPtr<String> m_psDateTimeFormat;
    RefPtr<String> m_psCustomCode;
    int32_t m_decimalPlaces = 2;
    bool m_bThousandSeparator = false;
    int32_t m_negativeStyle = 1;
    int32_t m_currencyCode = 1;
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

private:
    MutableCellNumberFormat() = default;
    explicit MutableCellNumberFormat(const CellNumberFormat& source) : CellNumberFormat(source)
    {
        ClearXLSXFormatId_();
    }
    void SetDecimals(int32_t decimals);
};

} // namespace kelmo
