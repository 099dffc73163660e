/*
 * Keeps two flags that outside code can set only while a component is being built; the mutable
 * subclass adds setters over the same protected fields. An edit therefore starts with a copy into
 * the mutable kind, which leaves the source as it was.
 */
#pragma once

// The protection component of a cell format: locked (the default) and
// hidden, which take effect when the sheet is protected.

#include "Engine/Spreadsheet/Formats/CellFormatComponent.h"

namespace kelmo {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;

class CellProtectionFormat : public CellFormatComponent {
public:
    static Ref<CellProtectionFormat> Create() { return adoptRef(new CellProtectionFormat()); }
    static Ref<CellProtectionFormat> Create(bool locked, bool hidden)
    {
        Ref<CellProtectionFormat> protection = Create();
        // Filled in before the component is handed out, since this class offers callers no setter.
        protection->m_locked = locked;
        protection->m_hidden = hidden;
        return protection;
    }
    static Ref<CellProtectionFormat> Create(const CellProtectionFormat& source)
    {
        return adoptRef(new CellProtectionFormat(source));
    }

    bool GetLocked() const { return m_locked; }
    bool GetHidden() const { return m_hidden; }
    // Compares the two flags alone, so a mutable and an immutable component can match; null never
    // does.
    bool Match(const CellProtectionFormat* other) const
    {
        return other && m_locked == other->m_locked && m_hidden == other->m_hidden;
    }

    bool WriteToStream_(BaseBinaryOutputStream* stream) const;
    static Ref<CellProtectionFormat> CreateFromStream_(BaseBinaryInputStream* stream, int32_t version);

protected:
    CellProtectionFormat() = default;
    CellProtectionFormat(const CellProtectionFormat& source) = default;

    bool m_locked = true;
    bool m_hidden = false;
};

class MutableCellProtectionFormat final : public CellProtectionFormat {
public:
    static Ref<MutableCellProtectionFormat> Create() { return adoptRef(new MutableCellProtectionFormat()); }
    static Ref<MutableCellProtectionFormat> Create(const CellProtectionFormat& source)
    {
        return adoptRef(new MutableCellProtectionFormat(source));
    }
    void SetLocked(bool value) { m_locked = value; }
    void SetHidden(bool value) { m_hidden = value; }

private:
    MutableCellProtectionFormat() = default;
    explicit MutableCellProtectionFormat(const CellProtectionFormat& source) : CellProtectionFormat(source)
    {
        // The copy may be edited until it differs from the file record its index names, so the
        // index must not come along.
        ClearXLSXFormatId_();
    }
};

} // namespace kelmo
