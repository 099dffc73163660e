/*
 * Builds, compares and streams a cell's font. The stream form is a fixed sequence of fields
 * without tags, so the writer and the reader must change together. Reading tolerates a short
 * stream by returning the font as far as it got, and the comparison covers fewer fields than the
 * stream does.
 */
#include "Engine/Spreadsheet/Formats/CellFontFormat.h"

#include "Engine/Base/Drawing/ColorTransformHelper.h"
#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Base/Helpers/ObjectRef.h"

#include <cmath>

namespace kelmo {

Ref<CellFontFormat> CellFontFormat::Create(const String* name, bool themeBody, bool themeHeading, double size,
    int32_t family, int32_t charset, bool bold, bool italic, bool strikethrough, bool outline, bool shadow,
    int32_t underlineType, int32_t vertAlign, uint32_t textColor)
{
    Ref<CellFontFormat> font = Create();
    // The font takes a copy of the name, not the caller's string; a null name stays null.
    font->m_fontName = name ? RefPtr<String>(name->Copy()) : nullptr;
    font->m_themeBodyFont = themeBody;
    font->m_themeHeadingFont = themeHeading;
    font->m_fontSize = size;
    font->m_fontFamily = family;
    font->m_charset = charset;
    font->m_bold = bold;
    font->m_italic = italic;
    font->m_strikethrough = strikethrough;
    font->m_outline = outline;
    font->m_shadow = shadow;
    font->m_underlineType = underlineType;
    font->m_fontVertAlign = vertAlign;
    font->m_textColor_ = textColor;
    return font;
}

// Sets just the name; the other fields keep what Create gives them.
Ref<CellFontFormat> CellFontFormat::CreateDefaultFontFormat()
{
    Ref<CellFontFormat> font = Create();
    font->m_fontName = String::Create(u"Calibri");
    return font;
}

uint32_t CellFontFormat::GetTextColor() const
{
    return ColorTransformHelper::RGBAToClientColor(m_textColor_);
}

// One departure is enough: a style flag, an underline, another text colour, a name that is not
// empty, or another size, family or charset. The vertical alignment is not looked at.
bool CellFontFormat::IsNonStandardFont() const
{
    if (m_bold || m_italic || m_strikethrough || m_outline || m_shadow || m_underlineType != 0
        || m_textColor_ != 0x000000FF)
        return true;
    if (!MobileHelper::IsEmptySafe(m_fontName.get()))
        return true;
    return m_fontSize != 11.0 || m_fontFamily != 0 || m_charset != 0;
}

bool CellFontFormat::Match(const CellFontFormat* other) const
{
    if (!other)
        return false;
    if (m_themeBodyFont) {
        if (!other->m_themeBodyFont)
            return false;
    } else if (m_themeHeadingFont && !other->m_themeHeadingFont) {
        return false;
    }
    // Family and charset take no part, so fonts that differ in those alone still match. Sizes are
    // compared exactly, without a tolerance.
    return MobileHelper::MatchString(m_fontName.get(), other->m_fontName.get()) && m_fontSize == other->m_fontSize
        && m_bold == other->m_bold && m_italic == other->m_italic && m_strikethrough == other->m_strikethrough
        && m_outline == other->m_outline && m_shadow == other->m_shadow && m_underlineType == other->m_underlineType
        && m_fontVertAlign == other->m_fontVertAlign && m_textColor_ == other->m_textColor_;
}

// The chain stops at the first write that fails, so a false return can leave a partial font in the
// stream. The family goes before the size and the charset after it, as the reader expects.
bool CellFontFormat::WriteToStream_(BaseBinaryOutputStream* stream) const
{
    return MobileHelper::WriteString_(stream, m_fontName.get()) && MobileHelper::WriteBool(stream, m_themeBodyFont)
        && MobileHelper::WriteBool(stream, m_themeHeadingFont) && MobileHelper::WriteInt(stream, m_fontFamily)
        && MobileHelper::WriteDouble(stream, m_fontSize) && MobileHelper::WriteInt(stream, m_charset)
        && MobileHelper::WriteBool(stream, m_bold) && MobileHelper::WriteBool(stream, m_italic)
        && MobileHelper::WriteBool(stream, m_strikethrough) && MobileHelper::WriteBool(stream, m_outline)
        && MobileHelper::WriteBool(stream, m_shadow) && MobileHelper::WriteInt(stream, m_underlineType)
        && MobileHelper::WriteInt(stream, m_fontVertAlign) && MobileHelper::WriteColor(stream, m_textColor_);
}

// The result does not tell a complete font from a shortened one, since a missing stream or an
// unreadable name yields a default font as well.
Ref<CellFontFormat> CellFontFormat::CreateFromStream_(BaseBinaryInputStream* stream, int32_t version)
{
    Ref<CellFontFormat> font = Create();
    if (!stream)
        return font;
    ObjectRef name;
    if (!MobileHelper::TryReadString_(stream, name, version > 17))
        return font;
    font->m_fontName = name.TakeStr();
    // Field by field; the first short read leaves the rest at defaults.
    bool ok = MobileHelper::ReadBool(stream, &font->m_themeBodyFont)
        && MobileHelper::ReadBool(stream, &font->m_themeHeadingFont)
        && MobileHelper::ReadInt(stream, &font->m_fontFamily);
    // Read into a local so that a NaN or infinite size never reaches the font. Such a size does
    // not stop the reading: ok stays true and the charset is read next.
    double size = 11.0;
    ok = ok && MobileHelper::ReadDouble(stream, &size);
    // A size that is no number keeps the default.
    if (ok && std::isfinite(size))
        font->m_fontSize = size;
    ok = ok && MobileHelper::ReadInt(stream, &font->m_charset) && MobileHelper::ReadBool(stream, &font->m_bold)
        && MobileHelper::ReadBool(stream, &font->m_italic) && MobileHelper::ReadBool(stream, &font->m_strikethrough)
        && MobileHelper::ReadBool(stream, &font->m_outline) && MobileHelper::ReadBool(stream, &font->m_shadow)
        && MobileHelper::ReadInt(stream, &font->m_underlineType)
        && MobileHelper::ReadInt(stream, &font->m_fontVertAlign);
    // Stored only after the whole chain has succeeded. If the stream ends at the italic flag, say,
    // the name, size and bold already read are kept and the colour stays at its default.
    uint32_t color = 0x000000FF;
    if (ok && MobileHelper::ReadColor(stream, &color))
        font->m_textColor_ = color;
    return font;
}

// An explicit name ends the link to the theme: both theme flags are cleared, even when the name is
// null. Code that wants a theme font must set the flags after the name.
void MutableCellFontFormat::SetFontName(const String* name)
{
    m_fontName = name ? RefPtr<String>(name->Copy()) : nullptr;
    m_themeBodyFont = false;
    m_themeHeadingFont = false;
}

} // namespace kelmo
