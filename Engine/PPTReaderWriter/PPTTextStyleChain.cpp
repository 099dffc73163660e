/*
 * Finds one text attribute at a time, walking from the most specific formatting to the least and
 * stopping at the first source that sets it. The lookups that follow this chain hand Paragraph or
 * Character a small getter, which reads the attribute from one exception and says whether it is
 * set there. Those two walks fix the order of sources and leave the steps between the master's
 * styles to Master. Where the walk finds nothing, a lookup answers with a built-in default or
 * returns false. Lookups change no state and may come in any order, but the borrowed sources and
 * ruler must outlive them.
 */
#include "Engine/PPTReaderWriter/PPTTextStyleChain.h"

#include "Engine/PPT/PPTDocumentContainer.h"
#include "Engine/PPT/PPTDocumentTextInfo.h"
#include "Engine/PPT/PPTSlideContainers.h"
#include "Engine/PPT/TextMasterStyleAtom.h"

#include <algorithm>

namespace kelmo {

namespace {

constexpr uint8_t kRGBIndex = 0xFE;

// Level 7 becomes 4 and level -1 becomes 0. The walks below count down while the level is at least
// 0, so a negative level let through would skip every style, and FromRuler uses the result as an
// array index.
int32_t ClampLevel(int32_t level)
{
    return std::clamp(level, 0, PPTTextStyleChain::kMaxLevel);
}

// One attribute of an exception: whether its mask bit is set, and its value.
template <typename T> bool Take(const std::optional<T>& field, T* value)
{
    if (!field)
        return false;
    // A null value turns the call into a plain test. The ruler lookups use this to ask whether the
    // run sets an attribute without fetching it.
    if (value)
        *value = *field;
    return true;
}

// All the flags share one fontStyle, so its presence does not tell which of them were set; the
// attribute's own mask bit does. True means the flag is given, not that it is on: a run that sets
// bold to off ends the search and overrides a bold master. The member pointer needs the CFStyle
// flags to stay plain bool members, as C++ cannot point to a bit-field.
bool TakeFlag(const TextCFException& cf, bool mask, bool CFStyle::*flag, bool* value)
{
    if (!mask || !cf.fontStyle)
        return false;
    if (value)
        *value = (*cf.fontStyle).*flag;
    return true;
}

} // namespace

// A type with a parent moves to it at the same level, so its own lower levels are not tried. Type
// 5 at level 2 goes on to (1, 2), (1, 1), (1, 0) and then (1, -1), which ends the walk. The
// parents 0 and 1 fall under the default case, so the type changes at most once.
PPTTextStyleChain::MasterStep PPTTextStyleChain::NextMasterStep(int32_t type, int32_t level)
{
    level = ClampLevel(level);
    switch (type) {
    case 5:
    case 7:
    case 8:
        return { 1, level };
    case 6:
        return { 0, level };
    default:
        return level == 0 ? MasterStep { type, -1 } : MasterStep { type, level - 1 };
    }
}

// Always returns true, so an index that cannot be resolved ends a chain search with black instead
// of letting a later source answer.
bool PPTTextStyleChain::ColorFromColorIndexStruct(
    const ColorIndexStruct& color, const std::vector<ColorStruct>* scheme, uint32_t* value)
{
    // Held as 32-bit unsigned values so that the shift by 24 below cannot run into a sign bit. Red
    // 0x12, green 0x34 and blue 0x56 give 0x123456FF, the last byte being full opacity.
    uint32_t red = color.red, green = color.green, blue = color.blue;
    // An index that is neither RGB nor a colour the scheme holds is black.
    if (color.index != kRGBIndex) {
        red = green = blue = 0;
        // The size is checked because a scheme may hold fewer than eight colours.
        if (scheme && color.index < scheme->size()) {
            const ColorStruct& entry = (*scheme)[color.index];
            red = entry.red;
            green = entry.green;
            blue = entry.blue;
        }
    }
    if (value)
        *value = red << 24 | green << 16 | blue << 8 | 0xFF;
    return true;
}

const TextMasterStyleLevel* PPTTextStyleChain::DocumentLevel(int32_t level) const
{
    TextMasterStyleAtom* style
        = m_sources.document ? m_sources.document->documentTextInfo->textMasterStyleAtom.get() : nullptr;
    return style ? style->GetTextMasterStyleLevel(ClampLevel(level)) : nullptr;
}

// Asks get at each step of the master's styles and stops at the first that answers. A style or
// level that is absent and a level that leaves the attribute unset are treated alike: the walk
// moves on. On false, value has not been written, given a getter that writes only when it
// succeeds.
template <typename T, typename Get>
bool PPTTextStyleChain::Master(const MainMasterContainer* master, int32_t type, int32_t level, Get get, T* value)
{
    if (!master)
        return false;
    // Each step either changes the type to a parent type (once) or lowers
    // the level, so the walk ends within a few steps.
    for (MasterStep step { type, ClampLevel(level) }; step.level >= 0; step = NextMasterStep(step.type, step.level)) {
        // The range is checked before the cast, as narrowing would otherwise turn type 65536 into
        // 0 and find the title style.
        TextMasterStyleAtom* atom = step.type >= 0 && step.type <= 0xFFFF
            ? master->GetTextMasterStyleAtom(static_cast<uint16_t>(step.type))
            : nullptr;
        if (const TextMasterStyleLevel* found = atom ? atom->GetTextMasterStyleLevel(step.level) : nullptr) {
            if (get(*found, value))
                return true;
        }
    }
    return false;
}

// Every getter passed here must accept a null pointer if its caller may pass a null value, and
// must leave the output alone when it returns false, since the same output is offered to each
// source in turn.
template <typename T, typename Get>
bool PPTTextStyleChain::Paragraph(const TextPFRun* run, int32_t type, Get get, T* value) const
{
    // Master hands over whole levels; this picks the paragraph half, so that one getter serves
    // runs, levels and defaults.
    auto fromLevel = [&](const TextMasterStyleLevel& level, T* out) { return get(level.pf, out); };
    if (run && get(run->pf, value))
        return true;
    // The run's level matters even when the run does not set the attribute: it selects where the
    // search of the styles begins. Without a run the search begins at level 0.
    int32_t level = ClampLevel(run ? run->indentLevel : 0);
    if (m_sources.shapeHasMasterShape && type != kOtherText && Master(m_sources.master, type, level, fromLevel, value))
        return true;
    // The document's own master style (its other text) from the level
    // down, then its defaults.
    for (int32_t at = level; at >= 0; --at) {
        // The text type plays no part here: the document has a single style, walked by level
        // alone. From level 2 it is asked at 2, 1 and 0.
        if (const TextMasterStyleLevel* found = DocumentLevel(at); found && get(found->pf, value))
            return true;
    }
    const TextPFExceptionAtom* defaults
        = m_sources.document ? m_sources.document->documentTextInfo->textPFDefaultsAtom.get() : nullptr;
    return defaults && get(defaults->pf, value);
}

// The same order as Paragraph, except that the level comes from the caller and not from the run,
// and the link to a master shape is not asked for.
template <typename T, typename Get>
bool PPTTextStyleChain::Character(int32_t level, const TextCFRun* run, int32_t type, Get get, T* value) const
{
    auto fromLevel = [&](const TextMasterStyleLevel& found, T* out) { return get(found.cf, out); };
    if (run && get(run->cf, value))
        return true;
    level = ClampLevel(level);
    if (type != kOtherText && Master(m_sources.master, type, level, fromLevel, value))
        return true;
    for (int32_t at = level; at >= 0; --at) {
        if (const TextMasterStyleLevel* found = DocumentLevel(at); found && get(found->cf, value))
            return true;
    }
    const TextCFExceptionAtom* defaults
        = m_sources.document ? m_sources.document->documentTextInfo->textCFDefaultsAtom.get() : nullptr;
    return defaults && get(defaults->cf, value);
}

// Types 7 and 8 borrow the body style during the walk but get no fallback here, so false is
// possible for them and the caller needs its own default.
bool PPTTextStyleChain::HasAlignment(const TextPFRun* run, int32_t type, int32_t* value) const
{
    auto get = [](const TextPFException& pf, int32_t* out) { return pf.masks.align && Take(pf.textAlignment, out); };
    if (Paragraph(run, type, get, value))
        return true;
    // Titles and bodies read left, centred ones centred; other types have
    // no alignment of their own.
    int32_t fallback = type == 0 || type == 1 ? 0 : type == 5 || type == 6 ? 1 : -1;
    if (fallback < 0)
        return false;
    if (value)
        *value = fallback;
    return true;
}

bool PPTTextStyleChain::HasBullet(const TextPFRun* run, int32_t type, bool* value) const
{
    auto get = [](const TextPFException& pf, bool* out) {
        if (!pf.masks.hasBullet || !pf.bulletFlags)
            return false;
        if (out)
            *out = pf.bulletFlags->fHasBullet;
        return true;
    };
    // A bullet flag that is given but off counts as found, so a body paragraph can turn its bullet
    // off. Only when the whole chain is silent does the type decide, with a bullet for body text
    // (1) and none for the rest.
    if (!Paragraph(run, type, get, value) && value)
        *value = type == 1;
    return true;
}

// Has no default, so it can return false even where HasBullet answered true from its fallback; the
// caller then has to choose the character.
bool PPTTextStyleChain::HasBulletChar(const TextPFRun* run, int32_t type, char16_t* value) const
{
    auto get = [](const TextPFException& pf, char16_t* out) {
        if (!pf.masks.bulletChar || !pf.bulletChar)
            return false;
        if (out)
            *out = static_cast<char16_t>(*pf.bulletChar);
        return true;
    };
    return Paragraph(run, type, get, value);
}

// Two separate walks: the first finds the nearest flag, the second the nearest font reference, and
// they may end at different sources. A run that only sets the flag takes its font from the master.
// If the nearest flag is off, the search ends there, whatever font a later source names.
bool PPTTextStyleChain::HasBulletFontName(const TextPFRun* run, int32_t type, RefPtr<String>& value) const
{
    bool own = false;
    auto flag = [](const TextPFException& pf, bool* out) {
        if (!pf.masks.bulletHasFont || !pf.bulletFlags)
            return false;
        *out = pf.bulletFlags->fBulletHasFont;
        return true;
    };
    uint16_t fontRef = 0;
    auto get
        = [](const TextPFException& pf, uint16_t* out) { return pf.masks.bulletFont && Take(pf.bulletFontRef, out); };
    return Paragraph(run, type, flag, &own) && own && Paragraph(run, type, get, &fontRef) && FaceOfFont(fontRef, value);
}

bool PPTTextStyleChain::HasBulletSize(const TextPFRun* run, int32_t type, int16_t* value) const
{
    bool own = false;
    auto flag = [](const TextPFException& pf, bool* out) {
        if (!pf.masks.bulletHasSize || !pf.bulletFlags)
            return false;
        *out = pf.bulletFlags->fBulletHasSize;
        return true;
    };
    auto get = [](const TextPFException& pf, int16_t* out) { return pf.masks.bulletSize && Take(pf.bulletSize, out); };
    return Paragraph(run, type, flag, &own) && own && Paragraph(run, type, get, value);
}

// Follows the same two walks as the bullet's font: the flag first, then the colour from whichever
// source gives one nearest.
bool PPTTextStyleChain::HasBulletColor(const TextPFRun* run, int32_t type, uint32_t* value) const
{
    bool own = false;
    auto flag = [](const TextPFException& pf, bool* out) {
        if (!pf.masks.bulletHasColor || !pf.bulletFlags)
            return false;
        *out = pf.bulletFlags->fBulletHasColor;
        return true;
    };
    const std::vector<ColorStruct>* scheme = m_sources.scheme;
    auto get = [scheme](const TextPFException& pf, uint32_t* out) {
        return pf.masks.bulletColor && pf.bulletColor && ColorFromColorIndexStruct(*pf.bulletColor, scheme, out);
    };
    return Paragraph(run, type, flag, &own) && own && Paragraph(run, type, get, value);
}

bool PPTTextStyleChain::HasLineSpacing(const TextPFRun* run, int32_t type, int16_t* value) const
{
    auto get
        = [](const TextPFException& pf, int16_t* out) { return pf.masks.lineSpacing && Take(pf.lineSpacing_, out); };
    return Paragraph(run, type, get, value);
}

bool PPTTextStyleChain::HasSpaceBefore(const TextPFRun* run, int32_t type, int16_t* value) const
{
    auto get
        = [](const TextPFException& pf, int16_t* out) { return pf.masks.spaceBefore && Take(pf.spaceBefore_, out); };
    return Paragraph(run, type, get, value);
}

bool PPTTextStyleChain::HasSpaceAfter(const TextPFRun* run, int32_t type, int16_t* value) const
{
    auto get = [](const TextPFException& pf, int16_t* out) { return pf.masks.spaceAfter && Take(pf.spaceAfter_, out); };
    return Paragraph(run, type, get, value);
}

// The array's five entries match levels 0 to kMaxLevel, so the clamp keeps the index inside it;
// the two must change together.
bool PPTTextStyleChain::FromRuler(
    const std::array<std::optional<int16_t>, 5>& field, const TextPFRun* run, int16_t* value)
{
    return Take(field[static_cast<size_t>(ClampLevel(run ? run->indentLevel : 0))], value);
}

bool PPTTextStyleChain::HasLeftMargin(const TextPFRun* run, int32_t type, int16_t* value) const
{
    auto get = [](const TextPFException& pf, int16_t* out) { return pf.masks.leftMargin && Take(pf.leftMargin, out); };
    // The ruler ranks between the run and the styles, which Paragraph cannot express. So the run
    // is tested first with a null output, and only if it is silent is the ruler asked. When the
    // run does set the margin, Paragraph reads it again and returns it.
    if (!(run && get(run->pf, nullptr)) && m_ruler && FromRuler(m_ruler->leftMargin, run, value))
        return true;
    return Paragraph(run, type, get, value);
}

bool PPTTextStyleChain::HasIndent(const TextPFRun* run, int32_t type, int16_t* value) const
{
    auto get = [](const TextPFException& pf, int16_t* out) { return pf.masks.indent && Take(pf.indent, out); };
    if (!(run && get(run->pf, nullptr)) && m_ruler && FromRuler(m_ruler->indent, run, value))
        return true;
    return Paragraph(run, type, get, value);
}

bool PPTTextStyleChain::HasDefaultTabSize(const TextPFRun* run, int32_t type, int16_t* value) const
{
    auto get = [](const TextPFException& pf, int16_t* out) {
        return pf.masks.defaultTabSize && Take(pf.defaultTabSize, out);
    };
    // The ruler has one default tab size for all levels, so it is taken directly and not through
    // FromRuler.
    if (!(run && get(run->pf, nullptr)) && m_ruler && Take(m_ruler->defaultTabSize, value))
        return true;
    return Paragraph(run, type, get, value);
}

// The stops come as one set from the first source that has them; sets are not merged. The pointer
// returned leads into that source or the ruler and is valid only while its owner lives and is
// unchanged.
bool PPTTextStyleChain::HasTabStops(const TextPFRun* run, int32_t type, const TabStops** value) const
{
    auto get = [](const TextPFException& pf, const TabStops** out) {
        if (!pf.masks.tabStops || !pf.tabStops)
            return false;
        // This address outlasts the call only because pf is taken by reference; a getter taking it
        // by value would return a dangling pointer.
        if (out)
            *out = &*pf.tabStops;
        return true;
    };
    if (!(run && get(run->pf, nullptr)) && m_ruler && m_ruler->tabs) {
        if (value)
            *value = &*m_ruler->tabs;
        return true;
    }
    return Paragraph(run, type, get, value);
}

// Always returns true, as do the italic, underline and shadow lookups: a flag nobody sets is
// reported as off.
bool PPTTextStyleChain::HasBold(int32_t level, const TextCFRun* run, int32_t type, bool* value) const
{
    auto get = [](const TextCFException& cf, bool* out) { return TakeFlag(cf, cf.masks.bold, &CFStyle::bold, out); };
    if (!Character(level, run, type, get, value) && value)
        *value = false;
    return true;
}

bool PPTTextStyleChain::HasItalic(int32_t level, const TextCFRun* run, int32_t type, bool* value) const
{
    auto get
        = [](const TextCFException& cf, bool* out) { return TakeFlag(cf, cf.masks.italic, &CFStyle::italic, out); };
    if (!Character(level, run, type, get, value) && value)
        *value = false;
    return true;
}

bool PPTTextStyleChain::HasUnderline(int32_t level, const TextCFRun* run, int32_t type, bool* value) const
{
    auto get = [](const TextCFException& cf, bool* out) {
        return TakeFlag(cf, cf.masks.underline, &CFStyle::underline, out);
    };
    if (!Character(level, run, type, get, value) && value)
        *value = false;
    return true;
}

bool PPTTextStyleChain::HasShadow(int32_t level, const TextCFRun* run, int32_t type, bool* value) const
{
    auto get
        = [](const TextCFException& cf, bool* out) { return TakeFlag(cf, cf.masks.shadow, &CFStyle::shadow, out); };
    if (!Character(level, run, type, get, value) && value)
        *value = false;
    return true;
}

bool PPTTextStyleChain::HasFontSize(int32_t level, const TextCFRun* run, int32_t type, int16_t* value) const
{
    // A size of zero or less sets nothing a reader could show.
    auto get = [](const TextCFException& cf, int16_t* out) {
        // A size that is not positive counts as unset, so the search continues: a run with size 0
        // over a master level with 28 gives 28.
        return cf.masks.size && cf.fontSize && *cf.fontSize > 0 && Take(cf.fontSize, out);
    };
    if (Character(level, run, type, get, value))
        return true;
    // Zero stands for no default, which makes the lookup return false for the remaining types.
    int16_t fallback = type == 0 || type == 6 ? 44 : type == 1 || type == 5 || type == 7 || type == 8 ? 32 : 0;
    if (!fallback)
        return false;
    if (value)
        *value = fallback;
    return true;
}

bool PPTTextStyleChain::HasColor(int32_t level, const TextCFRun* run, int32_t type, uint32_t* value) const
{
    const std::vector<ColorStruct>* scheme = m_sources.scheme;
    auto get = [scheme](const TextCFException& cf, uint32_t* out) {
        return cf.masks.color && cf.color && ColorFromColorIndexStruct(*cf.color, scheme, out);
    };
    // Opaque black, in the same layout as the colours built from the scheme.
    if (!Character(level, run, type, get, value) && value)
        *value = 0x000000FF;
    return true;
}

bool PPTTextStyleChain::HasEscapement(int32_t level, const TextCFRun* run, int32_t type, int16_t* value) const
{
    auto get = [](const TextCFException& cf, int16_t* out) { return cf.masks.position && Take(cf.position, out); };
    int16_t found = 0;
    // A position of 0 is found like any other and ends the search, so a run can cancel a raise set
    // by its master. It is then reported as false, the same as no position at all.
    if (!Character(level, run, type, get, &found) || found == 0)
        return false;
    // Limits the result to the text's full size either way: 130 becomes 100 and -140 becomes -100.
    if (value)
        *value = std::clamp<int16_t>(found, -100, 100);
    return true;
}

bool PPTTextStyleChain::HasHyperlinkColor(uint32_t* value) const
{
    constexpr size_t kHyperlinkIndex = 6;
    const std::vector<ColorStruct>* scheme = m_sources.scheme;
    if (!scheme || scheme->size() <= kHyperlinkIndex)
        return false;
    const ColorStruct& entry = (*scheme)[kHyperlinkIndex];
    if (value)
        *value = uint32_t(entry.red) << 24 | uint32_t(entry.green) << 16 | uint32_t(entry.blue) << 8 | 0xFF;
    return true;
}

// Unlike HasFontName, does not fall back to the collection's first font. When it returns false,
// value keeps what the caller had in it.
bool PPTTextStyleChain::HasSymbolFontName(
    int32_t level, const TextCFRun* run, int32_t type, RefPtr<String>& value) const
{
    uint16_t fontRef = 0;
    auto get = [](const TextCFException& cf, uint16_t* out) {
        return cf.masks.symbolTypeface && Take(cf.symbolFontRef, out);
    };
    return Character(level, run, type, get, &fontRef) && FaceOfFont(fontRef, value);
}

bool PPTTextStyleChain::FaceOfFont(uint16_t fontRef, RefPtr<String>& value) const
{
    const FontCollectionContainer* fonts
        = m_sources.document ? m_sources.document->documentTextInfo->fontCollection.get() : nullptr;
    const FontEntityAtom* font = fonts ? fonts->GetFont(fontRef) : nullptr;
    if (!font)
        return false;
    value = String::Create(font->GetFaceName());
    return true;
}

bool PPTTextStyleChain::HasFontName(int32_t level, const TextCFRun* run, int32_t type, RefPtr<String>& value) const
{
    uint16_t fontRef = 0;
    auto get = [](const TextCFException& cf, uint16_t* out) { return cf.masks.typeface && Take(cf.fontRef, out); };
    const FontCollectionContainer* fonts
        = m_sources.document ? m_sources.document->documentTextInfo->fontCollection.get() : nullptr;
    // Without a reference anywhere the collection's first font is the
    // deck's default face.
    if (!Character(level, run, type, get, &fontRef) && !(fonts && fonts->GetFont(0))) {
        // Reached only when no source gives a reference and the collection is absent or has no
        // font 0.
        value = String::CreateFromLatin1("Calibri");
        return true;
    }
    // If the chain gave no reference, fontRef is still 0 here and picks the first font. That
    // relies on its initial value and on getters not writing when they fail.
    const FontEntityAtom* font = fonts ? fonts->GetFont(fontRef) : nullptr;
    value = font ? RefPtr<String>(String::Create(font->GetFaceName())) : nullptr;
    return true;
}

} // namespace kelmo
