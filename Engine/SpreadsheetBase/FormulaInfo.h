#pragma once

// One formula of a spreadsheet back-end, as exchanged with the model: its
// kind (0 normal, 1 array, 2 data table, 3 shared), the range it covers,
// a data table's input cells, the formula text without "=", and for array
// and shared formulas their master cell.

#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"

#include <cstdint>

namespace kelmo {

class FormulaInfo final : public Object {
public:
    // parent: the back-end cell record that holds the formula (borrowed).
    static Ref<FormulaInfo> Create(Object* parent = nullptr) { return adoptRef(new FormulaInfo(parent)); }

    Object* GetParent() const { return m_pParent; }
    int32_t Gettype() const { return m_type; }
    void Settype(int32_t type) { m_type = type; }
    // The string getters lend; the setters keep the text (empty for none).
    String* Getref() const { return m_psref.get(); }
    void Setref(const String* text) { m_psref = CopyOrEmpty(text); }
    String* Getr1() const { return m_psr1.get(); }
    void Setr1(const String* text) { m_psr1 = CopyOrEmpty(text); }
    bool Getdel1() const { return m_del1; }
    void Setdel1(bool deleted) { m_del1 = deleted; }
    String* Getr2() const { return m_psr2.get(); }
    void Setr2(const String* text) { m_psr2 = CopyOrEmpty(text); }
    bool Getdel2() const { return m_del2; }
    void Setdel2(bool deleted) { m_del2 = deleted; }
    String* GetformulaText() const { return m_psformulaText.get(); }
    void SetformulaText(const String* text)
    {
        m_psformulaText = CopyOrEmpty(text);
        m_pParsedForm = nullptr;
    }
    // The master's record is borrowed: the back-end owns every record.
    FormulaInfo* GetmasterFormula_() const { return m_masterFormula_; }
    void SetmasterFormula_(FormulaInfo* master) { m_masterFormula_ = master; }
    void ReleasemasterFormula_() { m_masterFormula_ = nullptr; }
    bool GetisMasterFormula() const { return m_isMasterFormula; }
    void SetisMasterFormula(bool master) { m_isMasterFormula = master; }
    int32_t GetmasterCol() const { return m_masterCol; }
    void SetmasterCol(int32_t col) { m_masterCol = col; }
    int32_t GetmasterRow() const { return m_masterRow; }
    void SetmasterRow(int32_t row) { m_masterRow = row; }
    int32_t GetsharedIndex() const { return m_sharedIndex; }
    void SetsharedIndex(int32_t index) { m_sharedIndex = index; }
    // The text's parsed form as a reader kept it for the sheet it was parsed
    // on (borrowed), so a shared formula's followers copy it instead of
    // parsing again; none once the text was replaced or for another sheet.
    Object* GetParsedForm(const Object* sheet) const { return m_pParsedSheet == sheet ? m_pParsedForm.get() : nullptr; }
    void SetParsedForm(Object* form, const Object* sheet)
    {
        m_pParsedForm = form;
        m_pParsedSheet = sheet;
    }

private:
    explicit FormulaInfo(Object* parent) : m_pParent(parent) { }
    // Workbooks hold one record per formula cell: an immutable text is
    // shared (a copy could not differ), and every empty field is one string.
    static String* Empty() { return KSTR(""); }
    static Ref<String> CopyOrEmpty(const String* text)
    {
        if (!text)
            return Ref<String>(*Empty());
        return text->IsMutable() ? text->Copy() : Ref<String>(const_cast<String&>(*text));
    }

    // Pointers first and the small fields together, so a record costs no
    // padding: workbooks hold one per formula cell.
    Object* m_pParent;
    Ref<String> m_psref = Ref<String>(*Empty());
    Ref<String> m_psr1 = Ref<String>(*Empty());
    Ref<String> m_psr2 = Ref<String>(*Empty());
    Ref<String> m_psformulaText = Ref<String>(*Empty());
    FormulaInfo* m_masterFormula_ = nullptr;
    RefPtr<Object> m_pParsedForm;
    const Object* m_pParsedSheet = nullptr;
    int32_t m_type = 0;
    int32_t m_masterCol = 0;
    int32_t m_masterRow = 0;
    int32_t m_sharedIndex = -1;
    bool m_del1 = false;
    bool m_del2 = false;
    bool m_isMasterFormula = true;
};

} // namespace kelmo
