#pragma once

// The two flag sets of tables: the look (which regions of its table style a
// table uses) and the conditional-format flags a row or cell carries (which
// regions it belongs to). The flags travel and are copied with their
// properties; style resolution computes regions from the look and the
// position instead of reading the cnfStyle flags.

#include "Platform/Foundation/Object.h"

namespace kelmo {

class DocumentTablePropLook final : public Object {
public:
    static Ref<DocumentTablePropLook> Create() { return adoptRef(new DocumentTablePropLook()); }

    bool GetFirstColumn() const { return m_FirstColumn; }
    void SetFirstColumn(bool flag) { m_FirstColumn = flag; }
    bool GetFirstRow() const { return m_FirstRow; }
    void SetFirstRow(bool flag) { m_FirstRow = flag; }
    bool GetLastColumn() const { return m_LastColumn; }
    void SetLastColumn(bool flag) { m_LastColumn = flag; }
    bool GetLastRow() const { return m_LastRow; }
    void SetLastRow(bool flag) { m_LastRow = flag; }
    bool GetNoHBand() const { return m_NoHBand; }
    void SetNoHBand(bool flag) { m_NoHBand = flag; }
    bool GetNoVBand() const { return m_NoVBand; }
    void SetNoVBand(bool flag) { m_NoVBand = flag; }

    void Copy(DocumentTablePropLook& target) const { target = *this; }

private:
    DocumentTablePropLook() = default;
    DocumentTablePropLook& operator=(const DocumentTablePropLook& other)
    {
        m_FirstColumn = other.m_FirstColumn;
        m_FirstRow = other.m_FirstRow;
        m_LastColumn = other.m_LastColumn;
        m_LastRow = other.m_LastRow;
        m_NoHBand = other.m_NoHBand;
        m_NoVBand = other.m_NoVBand;
        return *this;
    }

    bool m_FirstColumn = true;
    bool m_FirstRow = true;
    bool m_LastColumn = false;
    bool m_LastRow = false;
    bool m_NoHBand = false;
    bool m_NoVBand = true;
};

class DocumentTablePropCnfStyle final : public Object {
public:
    // One flag per conditional-format region, indexed by format type (0
    // first row ... 11 last row last column).
    static constexpr uint32_t kFlagCount = 12;

    static Ref<DocumentTablePropCnfStyle> Create() { return adoptRef(new DocumentTablePropCnfStyle()); }

    // False for a type outside 0..11.
    bool GetFlag(int32_t formatType) const
    {
        return formatType >= 0 && formatType < static_cast<int32_t>(kFlagCount) && m_flags[formatType];
    }
    // Nothing for a type outside 0..11.
    void SetFlag(int32_t formatType, bool flag)
    {
        if (formatType >= 0 && formatType < static_cast<int32_t>(kFlagCount))
            m_flags[formatType] = flag;
    }
    bool GetFirstRow() const { return m_flags[0]; }
    bool GetLastRow() const { return m_flags[1]; }
    bool GetFirstColumn() const { return m_flags[2]; }
    bool GetLastColumn() const { return m_flags[3]; }
    bool GetOddHBand() const { return m_flags[4]; }
    bool GetOddVBand() const { return m_flags[5]; }
    bool GetEvenHBand() const { return m_flags[6]; }
    bool GetEvenVBand() const { return m_flags[7]; }
    bool GetFirstRowFirstColumn() const { return m_flags[8]; }
    bool GetFirstRowLastColumn() const { return m_flags[9]; }
    bool GetLastRowFirstColumn() const { return m_flags[10]; }
    bool GetLastRowLastColumn() const { return m_flags[11]; }

    void Copy(DocumentTablePropCnfStyle& target) const
    {
        for (uint32_t i = 0; i < kFlagCount; ++i)
            target.m_flags[i] = m_flags[i];
    }

private:
    DocumentTablePropCnfStyle() = default;

    bool m_flags[kFlagCount] = {};
};

} // namespace kelmo
