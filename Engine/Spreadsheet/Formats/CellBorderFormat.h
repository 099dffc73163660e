#pragma once

// The border component of a cell format: four lines (top, left, bottom,
// right), each a CellBorderLineInfo or none. A line's weight decides which
// of two touching lines is drawn.

#include "Engine/Spreadsheet/Formats/CellFormatComponent.h"

#include <cstdint>

namespace kelmo {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;

class CellBorderLineInfo : public Object {
public:
    static Ref<CellBorderLineInfo> Create() { return adoptRef(new CellBorderLineInfo()); }
    static Ref<CellBorderLineInfo> Create(int32_t style, bool automatic, uint32_t color)
    {
        Ref<CellBorderLineInfo> line = Create();
        line->m_borderStyle = style;
        line->m_autoBorderColor = automatic;
        line->m_borderColor_ = color;
        return line;
    }
    static Ref<CellBorderLineInfo> Create(const CellBorderLineInfo& source)
    {
        return adoptRef(new CellBorderLineInfo(source));
    }

    int32_t GetBorderStyle() const { return m_borderStyle; }
    bool GetBorderColorIsAuto() const { return m_autoBorderColor; }
    // Opaque black for no line and for the automatic colour.
    uint32_t GetBorderColor_() const { return (m_borderStyle == 0 || m_autoBorderColor) ? 0x000000FF : m_borderColor_; }
    uint32_t GetBorderColor() const;
    // The weight of the style: higher wins; 0 for none and unknown styles.
    int32_t GetBorderNumber() const;

    bool Match(const CellBorderLineInfo* other) const;
    // 1 when this line wins over other, -1 when other wins, 0 for a tie.
    int32_t Compare(const CellBorderLineInfo* other) const;
    // The line drawn on an edge two cells share; a tie keeps a.
    static const CellBorderLineInfo* GetBorderLineToShow(const CellBorderLineInfo* a, const CellBorderLineInfo* b);

    bool WriteToStream_(BaseBinaryOutputStream* stream) const;
    static Ref<CellBorderLineInfo> CreateFromStream_(BaseBinaryInputStream* stream, int32_t version);

protected:
    CellBorderLineInfo() = default;
    CellBorderLineInfo(const CellBorderLineInfo& source)
        : Object(),
          m_borderStyle(source.m_borderStyle),
          m_autoBorderColor(source.m_autoBorderColor),
          m_borderColor_(source.m_borderColor_)
    {
    }

    int32_t m_borderStyle = 0;
    bool m_autoBorderColor = false;
    uint32_t m_borderColor_ = 0x000000FF;
};

class MutableCellBorderLineInfo final : public CellBorderLineInfo {
public:
    static Ref<MutableCellBorderLineInfo> Create() { return adoptRef(new MutableCellBorderLineInfo()); }
    static Ref<MutableCellBorderLineInfo> Create(const CellBorderLineInfo& source)
    {
        return adoptRef(new MutableCellBorderLineInfo(source));
    }
    void SetBorderStyle(int32_t style) { m_borderStyle = style; }
    void SetBorderColorIsAuto(bool automatic) { m_autoBorderColor = automatic; }
    // Also clears the automatic flag.
    void SetBorderColor_(uint32_t color)
    {
        m_borderColor_ = color;
        m_autoBorderColor = false;
    }

private:
    MutableCellBorderLineInfo() = default;
    explicit MutableCellBorderLineInfo(const CellBorderLineInfo& source) : CellBorderLineInfo(source) { }
};

class CellBorderFormat : public CellFormatComponent {
public:
    enum Side { kTop = 0, kLeft = 1, kBottom = 2, kRight = 3 };

    static Ref<CellBorderFormat> Create() { return adoptRef(new CellBorderFormat()); }
    // A side gets a line only when its style is not 0.
    static Ref<CellBorderFormat> Create(int32_t topStyle, bool topAuto, uint32_t topColor, int32_t leftStyle,
        bool leftAuto, uint32_t leftColor, int32_t bottomStyle, bool bottomAuto, uint32_t bottomColor,
        int32_t rightStyle, bool rightAuto, uint32_t rightColor);
    // Shares the lines given.
    static Ref<CellBorderFormat> Create(
        CellBorderLineInfo* top, CellBorderLineInfo* left, CellBorderLineInfo* bottom, CellBorderLineInfo* right);
    // Copies each line.
    static Ref<CellBorderFormat> Create(const CellBorderFormat& source);

    // The side's line, borrowed, or none.
    virtual CellBorderLineInfo* GetBorder(Side side) const { return m_lines[side].get(); }
    CellBorderLineInfo* GetTopBorder() const { return GetBorder(kTop); }
    CellBorderLineInfo* GetLeftBorder() const { return GetBorder(kLeft); }
    CellBorderLineInfo* GetBottomBorder() const { return GetBorder(kBottom); }
    CellBorderLineInfo* GetRightBorder() const { return GetBorder(kRight); }
    int32_t GetBorderStyle(Side side) const
    {
        const CellBorderLineInfo* line = GetBorder(side);
        return line ? line->GetBorderStyle() : 0;
    }
    uint32_t GetBorderColor_(Side side) const
    {
        const CellBorderLineInfo* line = GetBorder(side);
        return line ? line->GetBorderColor_() : 0x000000FF;
    }
    int32_t GetTopBorderStyle() const { return GetBorderStyle(kTop); }
    int32_t GetLeftBorderStyle() const { return GetBorderStyle(kLeft); }
    int32_t GetBottomBorderStyle() const { return GetBorderStyle(kBottom); }
    int32_t GetRightBorderStyle() const { return GetBorderStyle(kRight); }
    uint32_t GetTopBorderColor_() const { return GetBorderColor_(kTop); }
    uint32_t GetLeftBorderColor_() const { return GetBorderColor_(kLeft); }
    uint32_t GetBottomBorderColor_() const { return GetBorderColor_(kBottom); }
    uint32_t GetRightBorderColor_() const { return GetBorderColor_(kRight); }

    bool AreAllBordersNone() const;
    // Equal styles side by side, and equal colours where a side has a line.
    bool Match(const CellBorderFormat* other) const;

    bool WriteToStream_(BaseBinaryOutputStream* stream) const;
    static Ref<CellBorderFormat> CreateFromStream_(BaseBinaryInputStream* stream, int32_t version);

protected:
    CellBorderFormat() = default;

    RefPtr<CellBorderLineInfo> m_lines[4];
};

class MutableCellBorderFormat final : public CellBorderFormat {
public:
    static Ref<MutableCellBorderFormat> Create() { return adoptRef(new MutableCellBorderFormat()); }
    // Copies each line; the file record index is cleared.
    static Ref<MutableCellBorderFormat> Create(const CellBorderFormat& source);

    CellBorderLineInfo* GetBorder(Side side) const override
    {
        return m_mutableLines[side] ? m_mutableLines[side].get() : m_lines[side].get();
    }
    // Copy on write: an editable copy of the side's line, or a new one.
    MutableCellBorderLineInfo* GetMutableBorder(Side side);
    MutableCellBorderLineInfo* GetMutableTopBorder() { return GetMutableBorder(kTop); }
    MutableCellBorderLineInfo* GetMutableLeftBorder() { return GetMutableBorder(kLeft); }
    MutableCellBorderLineInfo* GetMutableBottomBorder() { return GetMutableBorder(kBottom); }
    MutableCellBorderLineInfo* GetMutableRightBorder() { return GetMutableBorder(kRight); }
    // Shares the line (none clears the side) and drops the editable one.
    void SetBorder(Side side, CellBorderLineInfo* line);
    void SetTopBorder(CellBorderLineInfo* line) { SetBorder(kTop, line); }
    void SetLeftBorder(CellBorderLineInfo* line) { SetBorder(kLeft, line); }
    void SetBottomBorder(CellBorderLineInfo* line) { SetBorder(kBottom, line); }
    void SetRightBorder(CellBorderLineInfo* line) { SetBorder(kRight, line); }

private:
    MutableCellBorderFormat() = default;

    RefPtr<MutableCellBorderLineInfo> m_mutableLines[4];
};

} // namespace kelmo
