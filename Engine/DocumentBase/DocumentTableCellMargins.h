#pragma once

// Cell margins: the four widths a table, a format or a cell gives
// (DocumentTablePropCellMargins, each side optional), and the resolved
// margins of one cell in inches (TableCellMargins).

#include "Engine/DocumentBase/DocumentPropWidth.h"

namespace kelmo {

class DocumentTablePropCellMargins final : public Object {
public:
    enum Side : uint32_t { kTop, kLeft, kBottom, kRight, kSideCount };

    static Ref<DocumentTablePropCellMargins> Create() { return adoptRef(new DocumentTablePropCellMargins()); }

    // Borrowed; none when the side is not given.
    DocumentPropWidth* GetSide(uint32_t side) const { return side < kSideCount ? m_sides[side].get() : nullptr; }
    // Takes the width (null releases).
    void SetSide(uint32_t side, RefPtr<DocumentPropWidth> width)
    {
        if (side < kSideCount)
            m_sides[side] = std::move(width);
    }
    DocumentPropWidth* GetTop() const { return m_sides[kTop].get(); }
    DocumentPropWidth* GetLeft() const { return m_sides[kLeft].get(); }
    DocumentPropWidth* GetBottom() const { return m_sides[kBottom].get(); }
    DocumentPropWidth* GetRight() const { return m_sides[kRight].get(); }

    void Copy(DocumentTablePropCellMargins& target) const
    {
        if (&target == this)
            return;
        for (uint32_t side = 0; side < kSideCount; ++side)
            CopyOptionalPart(m_sides[side], target.m_sides[side]);
    }

private:
    DocumentTablePropCellMargins() = default;

    RefPtr<DocumentPropWidth> m_sides[kSideCount];
};

class TableCellMargins final : public Object {
public:
    static Ref<TableCellMargins> Create() { return adoptRef(new TableCellMargins()); }

    double GetTopMargin() const { return m_TopMargin; }
    void SetTopMargin(double inches) { m_TopMargin = inches; }
    double GetLeftMargin() const { return m_LeftMargin; }
    void SetLeftMargin(double inches) { m_LeftMargin = inches; }
    double GetBottomMargin() const { return m_BottomMargin; }
    void SetBottomMargin(double inches) { m_BottomMargin = inches; }
    double GetRightMargin() const { return m_RightMargin; }
    void SetRightMargin(double inches) { m_RightMargin = inches; }

private:
    TableCellMargins() = default;

    double m_TopMargin = 0;
    double m_LeftMargin = 0;
    double m_BottomMargin = 0;
    double m_RightMargin = 0;
};

} // namespace kelmo
