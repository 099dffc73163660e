#pragma once

// Differential formats as a file back-end hands them to the model: an
// optional font, background and borders record, each part present only
// when the format sets it, with colours still in the file's colour model
// (SpreadsheetColor); only a back-end resolves them to engine colours.
// Records are filled once by the back-end and read afterwards.

#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace kelmo {

class SpreadsheetColor final : public Object {
public:
    // type: 0 automatic, 1 explicit RGB (engine RGBA), 2 theme, 3 palette.
    // A type outside those reads as automatic, and a tint outside -1 to 1
    // (or not a number) is brought back into it (NaN: none), so a colour
    // from a damaged file resolves to something drawable.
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
        : m_iType(type >= 0 && type <= 3 ? type : 0),
          m_bAuto(isAuto),
          m_uiIndex(index),
          m_rgbColor(rgb),
          m_uiTheme(theme),
          m_dTint(std::isnan(tint) ? 0.0 : std::fmax(-1.0, std::fmin(1.0, tint)))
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
    bool GetOutline() const { return m_Outline; }
    void SetOutline(bool value) { m_Outline = value; }
    bool GetShadow() const { return m_Shadow; }
    void SetShadow(bool value) { m_Shadow = value; }
    SpreadsheetColor* GetTextColor() const { return m_TextColor.get(); }
    void SetTextColor(RefPtr<SpreadsheetColor>&& color) { m_TextColor = std::move(color); }
    void ReleaseTextColor() { m_TextColor = nullptr; }
    uint32_t GetPresenceMask() const { return m_PresenceMask; }
    // Whether the format sets the field of the bit (kBold...).
    bool Has(uint32_t bit) const { return (m_PresenceMask & bit) != 0; }
    enum : uint32_t {
        kBold = 0x1,
        kItalic = 0x2,
        kStrikeThrough = 0x4,
        kUnderline = 0x8,
        kTextColor = 0x10,
        kOutline = 0x20,
        kShadow = 0x40
    };
    void SetPresenceMask(uint32_t mask) { m_PresenceMask = mask; }

private:
    FormatFontInfo() = default;
    bool m_Bold = false;
    bool m_Italic = false;
    bool m_StrikeThrough = false;
    bool m_Outline = false;
    bool m_Shadow = false;
    int32_t m_UnderlineType = 0;
    RefPtr<SpreadsheetColor> m_TextColor;
    uint32_t m_PresenceMask = 0;
};

// A gradient fill as the file gives it: type 0 linear (at m_Degree) or 1
// path (towards the fill-to rectangle, fractions of the cell), and its
// stops. The stop count comes from the file and may disagree with the
// arrays; GetUsableStopCount is what a reader may walk.
class FormatGradientInfo final : public Object {
public:
    static Ref<FormatGradientInfo> Create() { return adoptRef(new FormatGradientInfo()); }
    double GetBottom() const { return m_Bottom; }
    void SetBottom(double value) { m_Bottom = value; }
    double GetDegree() const { return m_Degree; }
    void SetDegree(double value) { m_Degree = value; }
    double GetLeft() const { return m_Left; }
    void SetLeft(double value) { m_Left = value; }
    double GetRight() const { return m_Right; }
    void SetRight(double value) { m_Right = value; }
    double GetTop() const { return m_Top; }
    void SetTop(double value) { m_Top = value; }
    int32_t GetGradientType() const { return m_GradientType; }
    void SetGradientType(int32_t type) { m_GradientType = type; }
    uint32_t GetStopCount() const { return m_StopCount; }
    void SetStopCount(uint32_t count) { m_StopCount = count; }
    const std::vector<double>& GetStopPositions() const { return m_StopPositions; }
    void SetStopPositions(std::vector<double>&& positions) { m_StopPositions = std::move(positions); }
    const std::vector<RefPtr<SpreadsheetColor>>& GetStopColors() const { return m_StopColors; }
    void SetStopColors(std::vector<RefPtr<SpreadsheetColor>>&& colors) { m_StopColors = std::move(colors); }
    // The smallest of the stop count and the two arrays' sizes.
    uint32_t GetUsableStopCount() const
    {
        size_t count = m_StopCount;
        count = count < m_StopPositions.size() ? count : m_StopPositions.size();
        count = count < m_StopColors.size() ? count : m_StopColors.size();
        return uint32_t(count);
    }

private:
    FormatGradientInfo() = default;
    double m_Bottom = 0;
    double m_Degree = 0;
    double m_Left = 0;
    double m_Right = 0;
    double m_Top = 0;
    int32_t m_GradientType = 0;
    uint32_t m_StopCount = 0;
    std::vector<double> m_StopPositions;
    std::vector<RefPtr<SpreadsheetColor>> m_StopColors;
};

// A background part: the colour painted (m_BgColor) and the file's pattern
// colour, carried only; a gradient, when present, is painted instead.
class FormatBackgroundInfo final : public Object {
public:
    static Ref<FormatBackgroundInfo> Create() { return adoptRef(new FormatBackgroundInfo()); }
    FormatGradientInfo* GetGradient() const { return m_Gradient.get(); }
    void SetGradient(RefPtr<FormatGradientInfo>&& gradient) { m_Gradient = std::move(gradient); }
    void ReleaseGradient() { m_Gradient = nullptr; }
    void ReleaseBgColor() { m_BgColor = nullptr; }
    void ReleaseFgColor() { m_FgColor = nullptr; }
    SpreadsheetColor* GetBgColor() const { return m_BgColor.get(); }
    void SetBgColor(RefPtr<SpreadsheetColor>&& color) { m_BgColor = std::move(color); }
    SpreadsheetColor* GetFgColor() const { return m_FgColor.get(); }
    void SetFgColor(RefPtr<SpreadsheetColor>&& color) { m_FgColor = std::move(color); }

private:
    FormatBackgroundInfo() = default;
    RefPtr<FormatGradientInfo> m_Gradient;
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
    void ReleaseColor() { m_Color = nullptr; }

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
    void ReleaseTopBorder() { m_TopBorder = nullptr; }
    FormatBorderInfo* GetBottomBorder() const { return m_BottomBorder.get(); }
    void SetBottomBorder(RefPtr<FormatBorderInfo>&& border) { m_BottomBorder = std::move(border); }
    void ReleaseBottomBorder() { m_BottomBorder = nullptr; }
    FormatBorderInfo* GetLeftBorder() const { return m_LeftBorder.get(); }
    void SetLeftBorder(RefPtr<FormatBorderInfo>&& border) { m_LeftBorder = std::move(border); }
    void ReleaseLeftBorder() { m_LeftBorder = nullptr; }
    FormatBorderInfo* GetRightBorder() const { return m_RightBorder.get(); }
    void SetRightBorder(RefPtr<FormatBorderInfo>&& border) { m_RightBorder = std::move(border); }
    void ReleaseRightBorder() { m_RightBorder = nullptr; }
    FormatBorderInfo* GetHorizontalInnerBorder() const { return m_HorizontalInnerBorder.get(); }
    void SetHorizontalInnerBorder(RefPtr<FormatBorderInfo>&& border) { m_HorizontalInnerBorder = std::move(border); }
    void ReleaseHorizontalInnerBorder() { m_HorizontalInnerBorder = nullptr; }
    FormatBorderInfo* GetVerticalInnerBorder() const { return m_VerticalInnerBorder.get(); }
    void SetVerticalInnerBorder(RefPtr<FormatBorderInfo>&& border) { m_VerticalInnerBorder = std::move(border); }
    void ReleaseVerticalInnerBorder() { m_VerticalInnerBorder = nullptr; }

private:
    FormatBordersInfo() = default;
    RefPtr<FormatBorderInfo> m_TopBorder;
    RefPtr<FormatBorderInfo> m_BottomBorder;
    RefPtr<FormatBorderInfo> m_LeftBorder;
    RefPtr<FormatBorderInfo> m_RightBorder;
    RefPtr<FormatBorderInfo> m_HorizontalInnerBorder;
    RefPtr<FormatBorderInfo> m_VerticalInnerBorder;
};

// A number-format part: the file's format id and its code.
class FormatNumberInfo final : public Object {
public:
    static Ref<FormatNumberInfo> Create() { return adoptRef(new FormatNumberInfo()); }
    uint32_t GetNumFmtId() const { return m_NumFmtId; }
    void SetNumFmtId(uint32_t id) { m_NumFmtId = id; }
    String* GetFormatCode() const { return m_psFormatCode.get(); }
    // Keeps a copy; null stores the empty text.
    void SetFormatCode(const String* code) { m_psFormatCode = code ? code->Copy() : String::Create(u""); }

private:
    FormatNumberInfo() = default;
    uint32_t m_NumFmtId = 0;
    Ref<String> m_psFormatCode = String::Create(u"");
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
    FormatNumberInfo* GetNumberInfo_() const { return m_NumberInfo_.get(); }
    void SetNumberInfo_(RefPtr<FormatNumberInfo>&& info) { m_NumberInfo_ = std::move(info); }
    void ReleaseBackgroundInfo_() { m_BackgroundInfo_ = nullptr; }
    void ReleaseBordersInfo_() { m_BordersInfo_ = nullptr; }
    void ReleaseFontInfo_() { m_FontInfo_ = nullptr; }
    void ReleaseNumberInfo_() { m_NumberInfo_ = nullptr; }

private:
    FormatInfo() = default;
    RefPtr<FormatBackgroundInfo> m_BackgroundInfo_;
    RefPtr<FormatBordersInfo> m_BordersInfo_;
    RefPtr<FormatFontInfo> m_FontInfo_;
    RefPtr<FormatNumberInfo> m_NumberInfo_;
};

} // namespace kelmo
