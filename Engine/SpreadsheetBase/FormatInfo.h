#pragma once

// Differential formats as a file back-end hands them to the model: an
// optional font, background and borders record, each part present only
// when the format sets it, with colours still in the file's colour model
// (SpreadsheetColor); only a back-end resolves them to engine colours.
// Records are filled once by the back-end and read afterwards.

#include "Platform/Foundation/Object.h"

#include <cstdint>

namespace kelmo {

class SpreadsheetColor final : public Object {
public:
    // type: 0 automatic, 1 explicit RGB (engine RGBA), 2 theme, 3 palette.
    static Ref<SpreadsheetColor> Create(
        int32_t type, bool isAuto, uint32_t index, uint32_t rgb, uint32_t theme, double tint)
    {
        return adoptRef(new SpreadsheetColor(type, isAuto, index, rgb, theme, tint));
    }
    int32_t GetColorType() const { return m_iType; }
    bool GetAuto() const { return m_bAuto; }
    uint32_t GetIndex() const { return m_uiIndex; }
    uint32_t GetRGBColor() const { return m_rgbColor; }
    uint32_t GetTheme() const { return m_uiTheme; }
    double GetTint() const { return m_dTint; }

private:
    SpreadsheetColor(int32_t type, bool isAuto, uint32_t index, uint32_t rgb, uint32_t theme, double tint)
        : m_iType(type),
          m_bAuto(isAuto),
          m_uiIndex(index),
          m_rgbColor(rgb),
          m_uiTheme(theme),
          m_dTint(tint)
    {
    }
    int32_t m_iType;
    bool m_bAuto;
    uint32_t m_uiIndex;
    uint32_t m_rgbColor;
    uint32_t m_uiTheme;
    double m_dTint;
};

// A font part; m_PresenceMask says which fields count: 0x1 bold, 0x2 italic,
// 0x4 strikethrough, 0x8 underline, 0x10 text colour, 0x20 outline, 0x40
// shadow.
class FormatFontInfo final : public Object {
public:
    static Ref<FormatFontInfo> Create() { return adoptRef(new FormatFontInfo()); }
    bool GetBold() const { return m_Bold; }
    void SetBold(bool value) { m_Bold = value; }
    bool GetItalic() const { return m_Italic; }
    void SetItalic(bool value) { m_Italic = value; }
    bool GetStrikeThrough() const { return m_StrikeThrough; }
    void SetStrikeThrough(bool value) { m_StrikeThrough = value; }
    int32_t GetUnderlineType() const { return m_UnderlineType; }
    void SetUnderlineType(int32_t value) { m_UnderlineType = value; }
    SpreadsheetColor* GetTextColor() const { return m_TextColor.get(); }
    void SetTextColor(RefPtr<SpreadsheetColor>&& color) { m_TextColor = std::move(color); }
    uint32_t GetPresenceMask() const { return m_PresenceMask; }
    void SetPresenceMask(uint32_t mask) { m_PresenceMask = mask; }

private:
    FormatFontInfo() = default;
    bool m_Bold = false;
    bool m_Italic = false;
    bool m_StrikeThrough = false;
    int32_t m_UnderlineType = 0;
    RefPtr<SpreadsheetColor> m_TextColor;
    uint32_t m_PresenceMask = 0;
};

// A background part: the colour painted (m_BgColor) and the file's pattern
// colour, carried only.
class FormatBackgroundInfo final : public Object {
public:
    static Ref<FormatBackgroundInfo> Create() { return adoptRef(new FormatBackgroundInfo()); }
    SpreadsheetColor* GetBgColor() const { return m_BgColor.get(); }
    void SetBgColor(RefPtr<SpreadsheetColor>&& color) { m_BgColor = std::move(color); }
    SpreadsheetColor* GetFgColor() const { return m_FgColor.get(); }
    void SetFgColor(RefPtr<SpreadsheetColor>&& color) { m_FgColor = std::move(color); }

private:
    FormatBackgroundInfo() = default;
    RefPtr<SpreadsheetColor> m_BgColor;
    RefPtr<SpreadsheetColor> m_FgColor;
};

// One edge: the engine's border style code (0 none) and its colour (none:
// the reader's default colour).
class FormatBorderInfo final : public Object {
public:
    static Ref<FormatBorderInfo> Create(int32_t type = 0, RefPtr<SpreadsheetColor> color = nullptr)
    {
        Ref<FormatBorderInfo> border = adoptRef(new FormatBorderInfo());
        border->m_BorderType = type;
        border->m_Color = std::move(color);
        return border;
    }
    int32_t GetBorderType() const { return m_BorderType; }
    void SetBorderType(int32_t type) { m_BorderType = type; }
    SpreadsheetColor* GetColor() const { return m_Color.get(); }
    void SetColor(RefPtr<SpreadsheetColor>&& color) { m_Color = std::move(color); }

private:
    FormatBorderInfo() = default;
    int32_t m_BorderType = 0;
    RefPtr<SpreadsheetColor> m_Color;
};

// The edges of a borders part; the inner lines run between the rows and
// between the columns of a range.
class FormatBordersInfo final : public Object {
public:
    static Ref<FormatBordersInfo> Create() { return adoptRef(new FormatBordersInfo()); }
    FormatBorderInfo* GetTopBorder() const { return m_TopBorder.get(); }
    void SetTopBorder(RefPtr<FormatBorderInfo>&& border) { m_TopBorder = std::move(border); }
    FormatBorderInfo* GetBottomBorder() const { return m_BottomBorder.get(); }
    void SetBottomBorder(RefPtr<FormatBorderInfo>&& border) { m_BottomBorder = std::move(border); }
    FormatBorderInfo* GetLeftBorder() const { return m_LeftBorder.get(); }
    void SetLeftBorder(RefPtr<FormatBorderInfo>&& border) { m_LeftBorder = std::move(border); }
    FormatBorderInfo* GetRightBorder() const { return m_RightBorder.get(); }
    void SetRightBorder(RefPtr<FormatBorderInfo>&& border) { m_RightBorder = std::move(border); }
    FormatBorderInfo* GetHorizontalInnerBorder() const { return m_HorizontalInnerBorder.get(); }
    void SetHorizontalInnerBorder(RefPtr<FormatBorderInfo>&& border) { m_HorizontalInnerBorder = std::move(border); }
    FormatBorderInfo* GetVerticalInnerBorder() const { return m_VerticalInnerBorder.get(); }
    void SetVerticalInnerBorder(RefPtr<FormatBorderInfo>&& border) { m_VerticalInnerBorder = std::move(border); }

private:
    FormatBordersInfo() = default;
    RefPtr<FormatBorderInfo> m_TopBorder;
    RefPtr<FormatBorderInfo> m_BottomBorder;
    RefPtr<FormatBorderInfo> m_LeftBorder;
    RefPtr<FormatBorderInfo> m_RightBorder;
    RefPtr<FormatBorderInfo> m_HorizontalInnerBorder;
    RefPtr<FormatBorderInfo> m_VerticalInnerBorder;
};

class FormatInfo final : public Object {
public:
    static Ref<FormatInfo> Create() { return adoptRef(new FormatInfo()); }
    FormatBackgroundInfo* GetBackgroundInfo_() const { return m_BackgroundInfo_.get(); }
    void SetBackgroundInfo_(RefPtr<FormatBackgroundInfo>&& info) { m_BackgroundInfo_ = std::move(info); }
    FormatBordersInfo* GetBordersInfo_() const { return m_BordersInfo_.get(); }
    void SetBordersInfo_(RefPtr<FormatBordersInfo>&& info) { m_BordersInfo_ = std::move(info); }
    FormatFontInfo* GetFontInfo_() const { return m_FontInfo_.get(); }
    void SetFontInfo_(RefPtr<FormatFontInfo>&& info) { m_FontInfo_ = std::move(info); }

private:
    FormatInfo() = default;
    RefPtr<FormatBackgroundInfo> m_BackgroundInfo_;
    RefPtr<FormatBordersInfo> m_BordersInfo_;
    RefPtr<FormatFontInfo> m_FontInfo_;
};

} // namespace kelmo
