#include "App/Classes/WordProcessor/StyleObject.h"

#include <atomic>

namespace kelmo::wp {

namespace {

std::atomic<const FontList*> s_fontList { nullptr };

} // namespace

void SetFontList(const FontList* list) noexcept
{
    s_fontList.store(list);
}

int32_t DefaultFontIndex()
{
    const FontList* list = s_fontList.load();
    return list ? list->defaultFontIndex() : 0;
}

const String* FontDisplayNameFromIndex(int32_t index)
{
    if (const FontList* list = s_fontList.load())
        return list->displayNameFromIndex(index);
    return index == 0 ? KSTR("Helvetica") : nullptr;
}

StyleObject::StyleObject() : fontNameIndex(DefaultFontIndex()) { }

void StyleObject::reinitWithStyleObject(const StyleObject* style) noexcept
{
    bold = style && style->bold;
    italic = style && style->italic;
    underline = style && style->underline;
    fontSize = style ? style->fontSize : 0;
    fontNameIndex = style ? style->fontNameIndex : 0;
    color = style ? style->color : 0;
    backColor = style ? style->backColor : 0;
}

bool StyleObject::isEqualTo(const StyleObject& style) const noexcept
{
    return bold == style.bold && italic == style.italic && underline == style.underline
        && fontNameIndex == style.fontNameIndex && fontSize == style.fontSize && color == style.color
        && backColor == style.backColor;
}

Ref<StyleChange> StyleChange::initWithBold(
    bool bold, bool italic, bool underline, int32_t fontIndex, double size, uint32_t color, uint32_t backColor)
{
    Ref<StyleChange> style = Create();
    style->bold = bold;
    style->italic = italic;
    style->underline = underline;
    style->fontNameIndex = fontIndex;
    style->fontSize = size;
    style->color = color;
    style->backColor = backColor;
    return style;
}

Ref<StyleChange> StyleChange::initWithStyleObject(const StyleObject* style)
{
    Ref<StyleChange> copy = Create();
    copy->reinitWithStyleObject(style);
    return copy;
}

void StyleChange::updateFromStyleChange(const StyleChange& change) noexcept
{
    if (change.mask & kBold)
        bold = change.bold;
    if (change.mask & kItalic)
        italic = change.italic;
    if (change.mask & kUnderline)
        underline = change.underline;
    if (change.mask & kSize)
        fontSize = change.fontSize;
    if (change.mask & kFont)
        fontNameIndex = change.fontNameIndex;
    if (change.mask & kColor)
        color = change.color;
    if (change.mask & kBackColor)
        backColor = change.backColor;
    mask = change.mask;
}

} // namespace kelmo::wp
