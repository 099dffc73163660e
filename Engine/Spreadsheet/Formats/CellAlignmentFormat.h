/*
 * Holds the alignment values of a cell format in two layers. The base class offers its values
 * through getters only and is built whole by its factories or from a stream; the derived class
 * adds setters for editing a copy. The horizontal and indent setters adjust each other's field, so
 * the order in which they are called matters.
 */
#pragma once

// The alignment component of a cell format: horizontal (0 general, 1
// centre, 2 right, 3 left), vertical (0 top, 1 centre, 2 bottom), indent
// (with right or left alignment only) and wrap.

#include "Engine/Spreadsheet/Formats/CellFormatComponent.h"

#include <cstdint>

namespace kelmo {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;

class CellAlignmentFormat : public CellFormatComponent {
public:
    static Ref<CellAlignmentFormat> Create() { return adoptRef(new CellAlignmentFormat()); }
    // Stores the values as given: the tie between indent and horizontal alignment that the mutable
    // setters keep is not applied here.
    static Ref<CellAlignmentFormat> Create(int32_t horizontal, int32_t vertical, uint32_t indent, bool wrap)
    {
        Ref<CellAlignmentFormat> alignment = Create();
        alignment->m_hAlign = horizontal;
        alignment->m_vAlign = vertical;
        alignment->m_uiIndent = indent;
        alignment->m_wrap = wrap;
        return alignment;
    }
    static Ref<CellAlignmentFormat> Create(const CellAlignmentFormat& source)
    {
        return adoptRef(new CellAlignmentFormat(source));
    }

    int32_t GetHAlign() const { return m_hAlign; }
    int32_t GetVAlign() const { return m_vAlign; }
    uint32_t GetIndent() const { return m_uiIndent; }
    bool GetWrap() const { return m_wrap; }

    // Compares the four alignment values and nothing else; null never matches.
    bool Match(const CellAlignmentFormat* other) const
    {
        return other && m_hAlign == other->m_hAlign && m_vAlign == other->m_vAlign && m_uiIndent == other->m_uiIndent
            && m_wrap == other->m_wrap;
    }

    bool WriteToStream_(BaseBinaryOutputStream* stream) const;
    static Ref<CellAlignmentFormat> CreateFromStream_(BaseBinaryInputStream* stream, int32_t version);

protected:
    CellAlignmentFormat() = default;
    CellAlignmentFormat(const CellAlignmentFormat& source) = default;

    int32_t m_hAlign = 0;
    // A new alignment is general and bottom, without indent or wrap.
    int32_t m_vAlign = 2;
    uint32_t m_uiIndent = 0;
    bool m_wrap = false;
};

class MutableCellAlignmentFormat final : public CellAlignmentFormat {
public:
    static Ref<MutableCellAlignmentFormat> Create() { return adoptRef(new MutableCellAlignmentFormat()); }
    static Ref<MutableCellAlignmentFormat> Create(const CellAlignmentFormat& source)
    {
        return adoptRef(new MutableCellAlignmentFormat(source));
    }

    // An alignment other than right or left drops the indent.
    void SetHAlign(int32_t value)
    {
        // After SetIndent(2) on a general alignment the cell is left with indent 2; SetHAlign(1)
        // then brings the indent back to 0.
        if (value != 2 && value != 3)
            m_uiIndent = 0;
        m_hAlign = value;
    }
    // An indent turns an alignment other than right or left into left.
    void SetIndent(uint32_t value)
    {
        // An indent of 0 leaves the alignment alone, so clearing the indent does not turn a
        // general cell into a left one.
        if (value != 0 && m_hAlign != 2 && m_hAlign != 3)
            m_hAlign = 3;
        m_uiIndent = value;
    }
    void SetVAlign(int32_t value) { m_vAlign = value; }
    void SetWrap(bool value) { m_wrap = value; }

private:
    MutableCellAlignmentFormat() = default;
    explicit MutableCellAlignmentFormat(const CellAlignmentFormat& source) : CellAlignmentFormat(source)
    {
        // An editable copy may come to differ from its source, so it does not keep a file format
        // id.
        ClearXLSXFormatId_();
    }
};

} // namespace kelmo
