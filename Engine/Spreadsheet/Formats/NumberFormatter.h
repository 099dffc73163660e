#pragma once

// A number format code in its parsed form: up to four sections split at
// ";", each with its colour, its condition on the value and its code left
// for the renderer (WorkbookHelper's number-format operations). The
// formatter picks the section for a value and renders through it.

#include "Engine/Spreadsheet/Formats/FmtDets.h"
#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <vector>

namespace kelmo {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;
class Cell;

// One section of a code.
class NumFmtObj final {
public:
    static constexpr uint32_t kNoColor = 0xFFFFFF00;
    enum Operator : int32_t {
        kAny = 0,
        kText = 1,
        kGreater = 2,
        kLess = 3,
        kGreaterOrEqual = 4,
        kLessOrEqual = 5,
        kEqual = 6,
        kNotEqual = 7,
    };

    NumFmtObj() = default;
    NumFmtObj(RefPtr<String> format, uint32_t color, int32_t op, double value)
        : m_formatString(std::move(format)),
          m_color(color),
          m_operator(op),
          m_val(value)
    {
    }

    // The section's code after colour, condition and tag rewrites; borrowed,
    // none for a bracket that never closes.
    String* GetFormatString() const { return m_formatString.get(); }
    uint32_t GetColor() const { return m_color; }
    int32_t GetOperator() const { return m_operator; }
    double GetValue() const { return m_val; }
    bool AppliesForValue(double x) const;

private:
    RefPtr<String> m_formatString;
    uint32_t m_color = kNoColor;
    int32_t m_operator = kAny;
    double m_val = 0;
};

class NumberFormatter final : public Object {
public:
    // Split and initialised.
    static Ref<NumberFormatter> Create(const String* code);

    // Empties the sections, takes the new code and splits it again.
    void Reset(const String* code);
    Ref<NumberFormatter> Clone() const;

    // The text of a number, a new string: General when no section takes
    // it, none for a code without sections. A value that is not finite
    // never reaches a section: it shows "#NUM!".
    RefPtr<MutableString> GetFmtNumberString(
        double value, FmtDets* details, int32_t displayType, int32_t valueType, bool date1904) const;
    // The text of a text value through the text section; the text itself
    // (a new reference) without one.
    RefPtr<String> GetFmtTextString(FmtDets* details, const String* text) const;
    // The colour of the section that applies to the cell's value.
    uint32_t GetColor(Cell* cell) const;
    uint32_t GetColorForNumber(double value) const;
    uint32_t GetColorForText() const;

    uint32_t GetFmtDetsCount() const { return static_cast<uint32_t>(m_numFmtObjects.size()); }
    const NumFmtObj* GetFmtDetsObj(uint32_t index) const
    {
        return index < m_numFmtObjects.size() ? &m_numFmtObjects[index] : nullptr;
    }
    // The code, borrowed.
    String* GetNumFmtString() const { return m_numFmtString.get(); }
    bool Match(const NumberFormatter* other) const;

    // The code as a string form (a presence byte from stream version 18 on).
    static RefPtr<NumberFormatter> CreateFromStream_(BaseBinaryInputStream* stream, int32_t version);
    bool WriteToStream_(BaseBinaryOutputStream* stream) const;

private:
    explicit NumberFormatter(const String* code);
    void Initialize();

    RefPtr<String> m_numFmtString;
    std::vector<NumFmtObj> m_numFmtObjects;
};

} // namespace kelmo
