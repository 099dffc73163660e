#pragma once

// The value contents: what a cell holds when it is not a formula, and what
// evaluating a formula produces. A number (dates, times and percentages are
// numbers with a mark), a text, a logical, an error code and an array of
// values. Each evaluates to itself.

#include "Engine/Spreadsheet/Formula/CellContentBase.h"

#include <vector>

namespace kelmo {

class CellNumberContent final : public CellValueContentBase {
public:
    CellNumberContent(Object* parent, double value = 0, bool percentage = false)
        : CellValueContentBase(parent),
          m_dValue(value)
    {
        SetAnswersValuesDirectly();
        SetPercentage(percentage);
    }
    CellNumberContent(Object* parent, const CellNumberContent* source);

    int32_t GetCellBaseType() const override { return 6; }
    RefPtr<CellContentBase> Clone_() const override { return adoptRef(new CellNumberContent(nullptr, this)); }
    int32_t DoGetCellType(CellContext*, CellStack*) override { return 2; }
    double DoGetNumberValue(CellContext*, CellStack*, WorksheetError*) override { return m_dValue; }
    // Dates and times are written in the date system of the sheet the
    // number belongs to (the 1900 system for a number held by no sheet).
    RefPtr<String> DoGetEditString(bool localised) const override;
    RefPtr<CellNumberFormat> GetPreferredNumberFormat(CellContext* context) const override;

    double GetValue() const { return m_dValue; }
    void SetValue(double value) { m_dValue = value; }
    bool GetPercentage() const { return GetSubclassByte() & kPercentage; }
    bool GetDate() const { return GetSubclassByte() & kDate; }
    bool GetTime() const { return GetSubclassByte() & kTime; }
    // The percentage mark excludes the date and time marks.
    void SetPercentage(bool percentage) { SetSubclassByte(percentage ? kPercentage : 0); }
    void SetDateTime(bool date, bool time) { SetSubclassByte(uint8_t((date ? kDate : 0) | (time ? kTime : 0))); }

private:
    // The marks, in the base's spare byte.
    enum : uint8_t { kPercentage = 1, kDate = 2, kTime = 4 };
    double m_dValue;
};

class CellStringContent final : public CellValueContentBase {
public:
    CellStringContent(Object* parent, const String* text, bool quoted = false)
        : CellValueContentBase(parent),
          m_psValue(const_cast<String*>(text)),
          m_bEditStringQuoted(quoted)
    {
        SetAnswersValuesDirectly();
    }
    CellStringContent(Object* parent, const CellStringContent* source);

    int32_t GetCellBaseType() const override { return 7; }
    RefPtr<CellContentBase> Clone_() const override { return adoptRef(new CellStringContent(nullptr, this)); }
    int32_t DoGetCellType(CellContext*, CellStack*) override { return 1; }
    RefPtr<String> DoGetTextValue(CellContext*, CellStack*, WorksheetError*) override { return m_psValue; }
    RefPtr<String> DoGetEditString(bool localised) const override;

    // The text, borrowed.
    String* GetValue() const { return m_psValue.get(); }
    void SetValue(const String* text, bool quoted);
    bool GetQuoted() const { return m_bEditStringQuoted; }

private:
    RefPtr<String> m_psValue;
    bool m_bEditStringQuoted;
};

class CellLogicalContent final : public CellValueContentBase {
public:
    CellLogicalContent(Object* parent, bool value) : CellValueContentBase(parent), m_bValue(value)
    {
        SetAnswersValuesDirectly();
    }
    CellLogicalContent(Object* parent, const CellLogicalContent* source)
        : CellValueContentBase(parent, source),
          m_bValue(source ? source->m_bValue : false)
    {
        SetAnswersValuesDirectly();
    }

    int32_t GetCellBaseType() const override { return 8; }
    RefPtr<CellContentBase> Clone_() const override { return adoptRef(new CellLogicalContent(nullptr, this)); }
    int32_t DoGetCellType(CellContext*, CellStack*) override { return 6; }
    bool DoGetLogicalValue(CellContext*, CellStack*, WorksheetError*) override { return m_bValue; }
    RefPtr<String> DoGetEditString(bool) const override;

    bool GetValue() const { return m_bValue; }
    void SetValue(bool value) { m_bValue = value; }

private:
    bool m_bValue;
};

class CellErrorContent final : public CellValueContentBase {
public:
    CellErrorContent(Object* parent, int32_t code) : CellValueContentBase(parent), m_eValue(code)
    {
        SetAnswersValuesDirectly();
    }
    CellErrorContent(Object* parent, const CellErrorContent* source)
        : CellValueContentBase(parent, source),
          m_eValue(source ? source->m_eValue : 0),
          m_pDeletedOn(source ? source->m_pDeletedOn : nullptr)
    {
        SetAnswersValuesDirectly();
    }

    int32_t GetCellBaseType() const override { return 9; }
    RefPtr<CellContentBase> Clone_() const override { return adoptRef(new CellErrorContent(nullptr, this)); }
    int32_t DoGetCellType(CellContext*, CellStack*) override { return 7; }
    int32_t DoGetErrorValue(CellContext*, CellStack*) override { return m_eValue; }
    RefPtr<String> DoGetEditString(bool) const override;

    int32_t GetValue() const { return m_eValue; }
    void SetValue(int32_t code) { m_eValue = code; }
    // A deleted reference's #REF! keeps the sheet it was on (borrowed; a
    // sheet that goes away calls InvalidateReferenceToWorksheet first) and
    // shows Name!#REF!, so a save writes the deleted place on that sheet.
    Worksheet* GetDeletedReferenceSheet() const { return m_pDeletedOn; }
    void SetDeletedReferenceSheet(Worksheet* sheet) { m_pDeletedOn = sheet; }
    void InvalidateReferenceToWorksheet(Worksheet* worksheet) override;

private:
    int32_t m_eValue;
    Worksheet* m_pDeletedOn = nullptr;
};

// An array of values in rows; rows may differ in length, an empty place is
// a null entry. A cell of an array formula shows the element at its offset.
class CellArray final : public CellValueContentBase {
public:
    using Row = std::vector<RefPtr<CellContentBase>>;

    // The array takes the rows; every element gets the array as its parent.
    CellArray(Object* parent, std::vector<Row>&& rows);
    // A deep copy: every element cloned with the new array as its parent.
    CellArray(Object* parent, const CellArray* source);
    ~CellArray() override;

    int32_t GetCellBaseType() const override { return 3; }
    RefPtr<CellContentBase> Clone_() const override { return adoptRef(new CellArray(nullptr, this)); }
    int32_t GetRowCount(CellContext*) const override { return int32_t(m_pRows_.size()); }
    int32_t GetColumnCount(CellContext*) const override;
    CellContentBase* GetCellContent(int32_t col, int32_t row, CellContext* context, WorksheetError* errors) override;

    int32_t DoGetCellType(CellContext* context, CellStack* stack) override;
    RefPtr<String> DoGetTextValue(CellContext* context, CellStack* stack, WorksheetError* errors) override;
    double DoGetNumberValue(CellContext* context, CellStack* stack, WorksheetError* errors) override;
    bool DoGetLogicalValue(CellContext* context, CellStack* stack, WorksheetError* errors) override;
    int32_t DoGetErrorValue(CellContext* context, CellStack* stack) override;
    RefPtr<String> DoGetEditString(bool localised) const override;
    void GetChildContents(std::vector<CellContentBase*>& out) const override;

    const std::vector<Row>& GetRows() const { return m_pRows_; }
    const Row* GetRow(int32_t index) const;
    void AddRow(Row&& row);
    CellContentBase* GetFirstCell() const;
    // The element a cell of an array formula shows (a single row or column
    // repeats across the formula's range), borrowed; none with an invalid
    // reference recorded when it lies outside.
    CellContentBase* GetCellToUse(CellContext* context, WorksheetError* errors);

protected:
    void TakeChildContents(std::vector<RefPtr<CellContentBase>>& out) override;

private:
    std::vector<Row> m_pRows_;
};

static_assert(sizeof(void*) != 8 || sizeof(CellNumberContent) <= 32, "CellNumberContent grew past 32 bytes");

} // namespace kelmo
