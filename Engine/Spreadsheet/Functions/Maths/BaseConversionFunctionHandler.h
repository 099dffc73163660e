#pragma once

// The twelve conversions between binary, octal, decimal and hexadecimal
// notation (BIN2DEC 305 ... OCT2BIN 316), one handler per function number.
// Texts hold at most ten digits; a ten-digit text whose first digit has its
// top bit set is a negative number in two's complement of 10 (binary), 30
// (octal) or 40 (hexadecimal) bits. A conversion to text takes an optional
// places count (1 to 10): the digits are padded with zeros to it, except
// for a negative number, which always has ten.

#include "Engine/Spreadsheet/Functions/FunctionHandler.h"

#include <optional>
#include <string>

namespace kelmo {

class BaseConversionFunctionHandler final : public FunctionHandler {
public:
    explicit BaseConversionFunctionHandler(int32_t function);

    RefPtr<FunctionHandler> CreateFunctionHandler() const override
    {
        return adoptRef(new BaseConversionFunctionHandler(m_eFunction));
    }
    void DoSetupCache(CellContext* context, const FunctionArguments& arguments, CellStack* stack) override;

    // Texts to numbers; the text must have passed its check (an empty text
    // is 0). A failure records #NUM! and answers 0.
    static int32_t Bin2Dec(const std::u16string& text, WorksheetError* errors);
    static int32_t Oct2Dec(const std::u16string& text, WorksheetError* errors);
    static int64_t Hex2Dec(const std::u16string& text, WorksheetError* errors);
    // Numbers to texts; a number outside the notation's range records #NUM!
    // and answers nothing. The whole value is tested, however large.
    static std::optional<std::u16string> Dec2Bin(double number, WorksheetError* errors);
    static std::optional<std::u16string> Dec2Oct(double number, WorksheetError* errors);
    static std::optional<std::u16string> Dec2Hex(double number, WorksheetError* errors);
    // At most ten digits of the notation (an empty text passes); an invalid
    // text records #NUM! when a sink is given.
    static bool CheckBinaryString(const std::u16string& text, WorksheetError* errors);
    static bool CheckOctalString(const std::u16string& text, WorksheetError* errors);
    static bool CheckHexadecimalString(const std::u16string& text, WorksheetError* errors);
    // Whether every decimal digit of a whole number of at most 10^10 is a
    // digit of the notation.
    static bool CheckBinaryNumber(double number);
    static bool CheckOctalNumber(double number);
};

} // namespace kelmo
