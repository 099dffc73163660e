/*
 * Resolves font indices to names through an optional registered font list, and copies, compares,
 * merges and serializes character styles. A family name is looked for at the index asked for, then
 * at the default index, and is the fixed name Helvetica if both miss, so callers get a name even
 * with no list. A StyleChange's mask decides which values a merge takes, while its byte record
 * carries all seven values whatever the mask.
 */
#include "App/Classes/WordProcessor/StyleObject.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace kelmo::wp {

namespace {

// Not owned here: a registered list must outlive its use. Null stands for the list that holds
// Helvetica alone.
std::atomic<const FontList*> s_fontList { nullptr };

} // namespace

void SetFontList(const FontList* list) noexcept
{
    s_fontList.store(list);
}

int32_t DefaultFontIndex()
{
    const FontList* list = s_fontList.load();
    // This pointer and displayNameFromIndex are called unchecked, so a registered list must supply
    // both; the other two may be null.
    return list ? list->defaultFontIndex() : 0;
}

const String* FontDisplayNameFromIndex(int32_t index)
{
    if (const FontList* list = s_fontList.load())
        return list->displayNameFromIndex(index);
    return index == 0 ? KSTR("Helvetica") : nullptr;
}

namespace {

const String& ShownFamily(int32_t index)
{
    if (const String* name = FontDisplayNameFromIndex(index))
        return *name;
    // The default index may itself have no name in the list, hence the fixed name after it.
    if (const String* name = FontDisplayNameFromIndex(DefaultFontIndex()))
        return *name;
    return *KSTR("Helvetica");
}

uint32_t LoadU32(const uint8_t* at) noexcept
{
    // Built byte by byte, so the host's byte order and alignment do not matter; the caller
    // guarantees four readable bytes.
    return uint32_t(at[0]) | (uint32_t(at[1]) << 8) | (uint32_t(at[2]) << 16) | (uint32_t(at[3]) << 24);
}

void StoreU32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

// Truncated toward zero within the field: no cast of a value it cannot hold.
uint32_t FontSizeField(double size) noexcept
{
    // Written as a negated test so that NaN gives 0 too. A size of 12.7 becomes 12, and one past
    // 32 bits becomes 4294967295.
    if (!(size > 0))
        return 0;
    return static_cast<uint32_t>(std::min(std::trunc(size), 4294967295.0));
}

} // namespace

Ref<String> StyleObject::fontName() const
{
    return ShownFamily(fontNameIndex).Copy();
}

Ref<String> StyleObject::fontNameFromStyle() const
{
    const FontList* list = s_fontList.load();
    int32_t index = fontNameIndex;
    // The index is replaced before the face is asked for, so that bold and italic apply to the
    // default family as well.
    if (!FontDisplayNameFromIndex(index))
        index = DefaultFontIndex();
    if (list && list->faceNameFromIndexAndStyle) {
        if (RefPtr<String> face = list->faceNameFromIndexAndStyle(index, bold, italic))
            return Ref<String>(*face);
    }
    return ShownFamily(index).Copy();
}

Ref<String> StyleObject::fontDisplayNameFromIndex(int32_t index)
{
    return ShownFamily(index).Copy();
}

int32_t StyleObject::fontIndexOfDisplayName(const String* name)
{
    if (const FontList* list = s_fontList.load(); list && list->indexOfDisplayName)
        return list->indexOfDisplayName(name);
    return name && name->Equals(u"Helvetica") ? 0 : DefaultFontIndex();
}

StyleObject::StyleObject() : fontNameIndex(DefaultFontIndex()) { }

void StyleObject::reinitWithStyleObject(const StyleObject* style) noexcept
{
    // Made from no style, a style shows as a new one does: 12 points,
    // opaque black, no highlight, the default font.
    bold = style && style->bold;
    italic = style && style->italic;
    underline = style && style->underline;
    fontSize = style ? style->fontSize : 12.0;
    fontNameIndex = style ? style->fontNameIndex : DefaultFontIndex();
    color = style ? style->color : 0x000000FF;
    backColor = style ? style->backColor : 0xFFFFFF00;
}

bool StyleObject::isEqualTo(const StyleObject& style) const noexcept
{
    // A NaN size makes a style unequal even to itself.
    return bold == style.bold && italic == style.italic && underline == style.underline
        && fontNameIndex == style.fontNameIndex && fontSize == style.fontSize && color == style.color
        && backColor == style.backColor;
}

Ref<StyleChange> StyleChange::initWithBold(
    bool bold, bool italic, bool underline, int32_t fontIndex, double size, uint32_t color, uint32_t backColor)
{
    // The mask stays 0, so updateFromStyleChange takes no value from the result until setMask
    // names some.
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

Ref<StyleChange> StyleChange::copyObject() const
{
    Ref<StyleChange> copy = initWithStyleObject(this);
    copy->mask = mask;
    return copy;
}

void StyleChange::serializeTo(std::vector<uint8_t>& out) const
{
    // The order must match the offsets read in deserialize. Bold with underline writes flags 5,
    // and a size of 12.5 comes back as 12.
    StoreU32(out, static_cast<uint32_t>(mask));
    StoreU32(out, (bold ? 1u : 0u) | (italic ? 2u : 0u) | (underline ? 4u : 0u));
    StoreU32(out, color);
    StoreU32(out, backColor);
    StoreU32(out, FontSizeField(fontSize));
    StoreU32(out, static_cast<uint32_t>(fontNameIndex));
}

bool StyleChange::deserialize(std::span<const uint8_t>& bytes) noexcept
{
    // Checked before any field is written, so a short input leaves both the style and the span as
    // they were.
    if (bytes.size() < serializedLength)
        return false;
    const uint8_t* at = bytes.data();
    mask = static_cast<int32_t>(LoadU32(at));
    const uint32_t flags = LoadU32(at + 4);
    bold = flags & 1;
    italic = flags & 2;
    underline = flags & 4;
    color = LoadU32(at + 8);
    backColor = LoadU32(at + 12);
    fontSize = LoadU32(at + 16);
    fontNameIndex = static_cast<int32_t>(LoadU32(at + 20));
    // Moves past the record, so repeated calls read consecutive ones.
    bytes = bytes.subspan(serializedLength);
    return true;
}

void StyleChange::updateFromStyleChange(const StyleChange& change) noexcept
{
    // With mask 9 (kBold and kSize) only the weight and the size are taken, the other five values
    // stay, and the mask ends as 9.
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
