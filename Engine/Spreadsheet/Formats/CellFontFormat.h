/*
 * Holds one font as plain values that readers get through const getters, while the setters live in
 * the derived MutableCellFontFormat. Objects come from the static Create functions, which hand
 * back a counted Ref, because the constructors are not public. An edit starts by copying a font
 * into the mutable kind, and CellFontFormat::Create turns the edited one back into a plain font.
 * The stream pair saves a font and builds it again.
 */
#pragma once

// The font component of a cell format: name (or the theme's body or heading
// font), size, family, character set, effects and text colour (engine
// RGBA). MutableCellFontFormat is the editable kind.

#include "Engine/Spreadsheet/Formats/CellFormatComponent.h"
#include "Platform/Foundation/String.h"

#include <cstdint>

namespace kelmo {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;

class CellFontFormat : public CellFormatComponent {
public:
    static Ref<CellFontFormat> Create() { return adoptRef(new CellFontFormat()); }
    static Ref<CellFontFormat> Create(const String* name, bool themeBody, bool themeHeading, double size,
        int32_t family, int32_t charset, bool bold, bool italic, bool strikethrough, bool outline, bool shadow,
        int32_t underlineType, int32_t vertAlign, uint32_t textColor);
    // Also takes a MutableCellFontFormat: only the CellFontFormat part is copied, so the result
    // has no setters and later edits to the source's fields do not reach it.
    static Ref<CellFontFormat> Create(const CellFontFormat& source) { return adoptRef(new CellFontFormat(source)); }
    // "Calibri" 11, opaque black.
    static Ref<CellFontFormat> CreateDefaultFontFormat();

    // Borrowed.
    String* GetFontName() const { return m_fontName.get(); }
    bool IsThemeBodyFont() const { return m_themeBodyFont; }
    bool IsThemeHeadingFont() const { return m_themeHeadingFont; }
    double GetFontSize() const { return m_fontSize; }
    int32_t GetFontFamily() const { return m_fontFamily; }
    int32_t GetCharset() const { return m_charset; }
    bool GetBold() const { return m_bold; }
    bool GetItalic() const { return m_italic; }
    bool GetStrikethrough() const { return m_strikethrough; }
    bool GetOutline() const { return m_outline; }
    bool GetShadow() const { return m_shadow; }
    int32_t GetUnderlineType() const { return m_underlineType; }
    int32_t GetFontVertAlign() const { return m_fontVertAlign; }
    uint32_t GetTextColor_() const { return m_textColor_; }
    uint32_t GetTextColor() const;

    // Whether a writer needs a font record of its own for it.
    bool IsNonStandardFont() const;
    // One-sided on the theme flags: a theme font matches only a theme font.
    bool Match(const CellFontFormat* other) const;

    bool WriteToStream_(BaseBinaryOutputStream* stream) const;
    // A Ref has no null state, so a read cut short does not show in the result; the caller has to
    // ask the stream, as CellFormat::CreateFromStream_ does.
    static Ref<CellFontFormat> CreateFromStream_(BaseBinaryInputStream* stream, int32_t version);

protected:
    CellFontFormat() = default;
    CellFontFormat(const CellFontFormat& source) = default;

    // The default copy constructor copies this pointer, not the text, so copied fonts share one
    // String. Replace the string, as SetFontName does, and do not alter it in place.
    RefPtr<String> m_fontName;
    double m_fontSize = 11.0;
    int32_t m_fontFamily = 0;
    int32_t m_charset = 0;
    bool m_bold = false;
    bool m_italic = false;
    int32_t m_underlineType = 0;
    bool m_strikethrough = false;
    bool m_outline = false;
    bool m_shadow = false;
    int32_t m_fontVertAlign = 0;
    // Alpha is the low byte: 0x000000FF is black at full alpha, while 0 would be fully
    // transparent.
    uint32_t m_textColor_ = 0x000000FF;
    bool m_themeBodyFont = false;
    bool m_themeHeadingFont = false;
};

class MutableCellFontFormat final : public CellFontFormat {
public:
    static Ref<MutableCellFontFormat> Create() { return adoptRef(new MutableCellFontFormat()); }
    // The file record index is cleared.
    static Ref<MutableCellFontFormat> Create(const CellFontFormat& source)
    {
        return adoptRef(new MutableCellFontFormat(source));
    }

    // Stores a copy and clears both theme flags.
    void SetFontName(const String* name);
    void SetFontSize(double size) { m_fontSize = size; }
    void SetFontFamily(int32_t family) { m_fontFamily = family; }
    void SetCharset(int32_t charset) { m_charset = charset; }
    void SetBold(bool value) { m_bold = value; }
    void SetItalic(bool value) { m_italic = value; }
    void SetUnderlineType(int32_t type) { m_underlineType = type; }
    void SetStrikethrough(bool value) { m_strikethrough = value; }
    void SetOutline(bool value) { m_outline = value; }
    void SetShadow(bool value) { m_shadow = value; }
    // Call after SetFontName when both are needed, since that clears the flag again. The two theme
    // setters do not touch each other's flag.
    void SetThemeBodyFont(bool value) { m_themeBodyFont = value; }
    void SetThemeHeadingFont(bool value) { m_themeHeadingFont = value; }
    void SetFontVertAlign(int32_t value) { m_fontVertAlign = value; }
    void SetTextColor_(uint32_t color) { m_textColor_ = color; }

private:
    MutableCellFontFormat() = default;
    explicit MutableCellFontFormat(const CellFontFormat& source) : CellFontFormat(source) { ClearXLSXFormatId_(); }
};

} // namespace kelmo
