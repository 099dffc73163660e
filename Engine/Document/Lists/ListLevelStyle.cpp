/*
 * Keeps the formatting of one list level and builds the character style of its bullet or number
 * from the style of the text. The base handles start number, indents, tabs and bullet image; the
 * document and slide kinds each extend Copy and Match with their own fields. Setters raise a bit
 * in m_wMask with the value, and readers use that bit to tell a set value from a default. For
 * slides, ApplyBulletStyle can be run over several levels, nearest first, with the settled bits
 * handed from one call to the next.
 */
#include "Engine/Document/Lists/ListLevelStyle.h"

#include "Engine/Document/Styles/CharacterStyle.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

namespace {

bool SameString(const String* a, const String* b)
{
    // Two nulls are equal, but null and an empty string are not.
    if (!a || !b)
        return a == b;
    return a->View() == b->View();
}

double FiniteOrZero(double value)
{
    // A NaN is unequal even to itself, so storing one would keep a level style from ever matching
    // its own clone.
    return std::isfinite(value) ? value : 0;
}

} // namespace

// ---- ListLevelStyleBase ----

RefPtr<ListLevelStyleBase> ListLevelStyleBase::Clone() const
{
    RefPtr<ListLevelStyleBase> made = CreateObject();
    if (made)
        Copy(*made);
    return made;
}

void ListLevelStyleBase::Copy(ListLevelStyleBase& target) const
{
    target.m_wMask = m_wMask;
    target.m_uiStartAt = m_uiStartAt;
    target.m_luAlignedAt = m_luAlignedAt;
    target.m_luIndentAt = m_luIndentAt;
    target.m_tabInfo = nullptr;
    if (m_tabInfo) {
        Ref<TabInfo> tabs = m_tabInfo->Clone();
        // The copied tabs must not point back at the owner of the source.
        tabs->SetOwner(nullptr);
        target.m_tabInfo = std::move(tabs);
    }
    // The image is shared, not copied, which is why Match can compare it by pointer.
    target.m_lowLevelListBulletImage = m_lowLevelListBulletImage;
}

bool ListLevelStyleBase::Match(const ListLevelStyleBase& other) const
{
    // The mask takes no part: an indent set to 0 matches one left unset at 0.
    if (m_uiStartAt != other.m_uiStartAt || m_luAlignedAt != other.m_luAlignedAt || m_luIndentAt != other.m_luIndentAt)
        return false;
    if (!m_tabInfo || !other.m_tabInfo) {
        if (m_tabInfo || other.m_tabInfo)
            return false;
    } else if (!m_tabInfo->Match(*other.m_tabInfo)) {
        return false;
    }
    return m_lowLevelListBulletImage.get() == other.m_lowLevelListBulletImage.get();
}

void ListLevelStyleBase::SetIndentAt(double inches)
{
    // Infinity and NaN are stored as 0, and the bit is still set, so the level then gives an
    // indent of 0.
    m_luIndentAt = FiniteOrZero(inches);
    m_wMask |= kIndentAt;
}

void ListLevelStyleBase::SetAlignedAt(double inches)
{
    m_luAlignedAt = FiniteOrZero(inches);
    m_wMask |= kAlignedAt;
}

TabInfo* ListLevelStyleBase::GetTabInfoForWriting()
{
    if (!m_tabInfo)
        m_tabInfo = TabInfo::Create(nullptr);
    return m_tabInfo.get();
}

// ---- DocumentListLevelStyle ----

void DocumentListLevelStyle::Copy(ListLevelStyleBase& target) const
{
    ListLevelStyleBase::Copy(target);
    // For a target of another kind, only the base fields above are copied.
    auto* to = dynamic_cast<DocumentListLevelStyle*>(&target);
    if (!to)
        return;
    to->m_listType = m_listType;
    to->m_psFormat = m_psFormat ? RefPtr<String>(m_psFormat->Copy()) : nullptr;
    to->m_pBulletOrNumberCharacterStyle = nullptr;
    if (m_pBulletOrNumberCharacterStyle) {
        Ref<CharacterStyle> style = m_pBulletOrNumberCharacterStyle->Clone();
        // Detached for the same reason as the tabs: the clone belongs to the new level style
        // alone.
        style->SetOwner(nullptr);
        to->m_pBulletOrNumberCharacterStyle = std::move(style);
    }
    to->m_eNumberAlignment = m_eNumberAlignment;
    to->m_bIsLegal = m_bIsLegal;
    to->m_uiLevelRestart = m_uiLevelRestart;
    to->m_numberSuffix = m_numberSuffix;
}

bool DocumentListLevelStyle::Match(const ListLevelStyleBase& other) const
{
    auto* that = dynamic_cast<const DocumentListLevelStyle*>(&other);
    if (!that || !ListLevelStyleBase::Match(other))
        return false;
    if (m_listType != that->m_listType || !SameString(m_psFormat.get(), that->m_psFormat.get())
        || m_eNumberAlignment != that->m_eNumberAlignment || m_bIsLegal != that->m_bIsLegal
        || m_uiLevelRestart != that->m_uiLevelRestart || m_numberSuffix != that->m_numberSuffix)
        return false;
    const CharacterStyle* a = m_pBulletOrNumberCharacterStyle.get();
    const CharacterStyle* b = that->m_pBulletOrNumberCharacterStyle.get();
    if (!a || !b)
        return a == b;
    return a->Match(*b);
}

bool DocumentListLevelStyle::MatchStyle(const ListLevelStyleBase& other) const
{
    auto* that = dynamic_cast<const DocumentListLevelStyle*>(&other);
    // Looser than Match: only the kind and the number type count, so two levels with different
    // indents still agree here.
    return that && that->m_listType == m_listType;
}

RefPtr<CharacterStyle> DocumentListLevelStyle::GetBulletOrNumberCharacterStyle(const CharacterStyle* textStyle) const
{
    const CharacterStyle* own = m_pBulletOrNumberCharacterStyle.get();
    RefPtr<CharacterStyle> result;
    if (!textStyle) {
        result = own ? RefPtr<CharacterStyle>(own->Clone()) : RefPtr<CharacterStyle>(CharacterStyle::Create());
    } else {
        result = textStyle->Clone();
        // The level's formatting is laid over a copy of the text's style, so what the level leaves
        // open follows the text.
        if (own)
            result->ModifyStyle(own, false);
    }
    // The number is underlined only when the level says so.
    if (!own || own->GetUnderlineStyle_() == 0)
        result->SetUnderlineStyle_(0);
    return result;
}

// ---- NonDocumentListLevelStyle ----

void NonDocumentListLevelStyle::Copy(ListLevelStyleBase& target) const
{
    ListLevelStyleBase::Copy(target);
    auto* to = dynamic_cast<NonDocumentListLevelStyle*>(&target);
    if (!to)
        return;
    to->m_listType = m_listType;
    // Strings are copied, so neither side can change the other's. m_formatCache is left out
    // because GetFormat rebuilds it when asked.
    to->m_bulletFontName = m_bulletFontName ? RefPtr<String>(m_bulletFontName->Copy()) : nullptr;
    to->m_bulletUseThemeBodyFont = m_bulletUseThemeBodyFont;
    to->m_bulletUseThemeHeadingFont = m_bulletUseThemeHeadingFont;
    to->m_bulletOrNumberFontSize = m_bulletOrNumberFontSize;
    to->m_bulletOrNumberFontSizeScaledUsingFontFollowing = m_bulletOrNumberFontSizeScaledUsingFontFollowing;
    to->m_bulletChar = m_bulletChar ? RefPtr<String>(m_bulletChar->Copy()) : nullptr;
    to->m_bulletOrNumberColor = m_bulletOrNumberColor;
}

bool NonDocumentListLevelStyle::Match(const ListLevelStyleBase& other) const
{
    auto* that = dynamic_cast<const NonDocumentListLevelStyle*>(&other);
    // The scaled flag has to be compared with the size, since the same number is a factor in one
    // case and a font size in the other.
    return that && ListLevelStyleBase::Match(other) && m_listType == that->m_listType
        && SameString(m_bulletFontName.get(), that->m_bulletFontName.get())
        && m_bulletUseThemeBodyFont == that->m_bulletUseThemeBodyFont
        && m_bulletUseThemeHeadingFont == that->m_bulletUseThemeHeadingFont
        && m_bulletOrNumberFontSize == that->m_bulletOrNumberFontSize
        && m_bulletOrNumberFontSizeScaledUsingFontFollowing == that->m_bulletOrNumberFontSizeScaledUsingFontFollowing
        && SameString(m_bulletChar.get(), that->m_bulletChar.get())
        && m_bulletOrNumberColor == that->m_bulletOrNumberColor;
}

bool NonDocumentListLevelStyle::MatchStyle(const ListLevelStyleBase& other) const
{
    auto* that = dynamic_cast<const NonDocumentListLevelStyle*>(&other);
    return that && that->m_listType == m_listType;
}

void NonDocumentListLevelStyle::SetListStyle(int32_t style)
{
    switch (style) {
    case kListStyleNone:
        m_listType = 1;
        break;
    case kListStyleBulleted:
        m_listType = 2;
        // Both setters also raise their mask bits, so this bullet and font take precedence over
        // those of the parent levels.
        SetBulletChar(String::Create(u"\u2022").get());
        SetBulletFontName(String::Create(u"Arial"));
        break;
    case kListStyleNumbered:
        m_listType = 11;
        break;
    default:
        // An unknown style leaves the type as it was.
        break;
    }
}

String* NonDocumentListLevelStyle::GetFormat() const
{
    // Types 0 and 1 have no level text; null makes ListInfoBase::GetFormat ask the parent.
    if (m_listType < 2)
        return nullptr;
    if (m_listType == 2)
        return m_bulletChar.get();
    // Callers borrow the pointer, so the string is kept in a member and made only once.
    if (!m_formatCache)
        m_formatCache = String::Create(u"%%");
    return m_formatCache.get();
}

RefPtr<CharacterStyle> NonDocumentListLevelStyle::GetBulletOrNumberCharacterStyle(const CharacterStyle* textStyle) const
{
    RefPtr<CharacterStyle> result = textStyle ? RefPtr<CharacterStyle>(textStyle->Clone()) : CharacterStyle::Create();
    // A bullet is not underlined with its text.
    result->SetUnderlineStyle_(0);
    // Passing 0 for done means nothing is settled yet: this level is applied alone, without the
    // parent levels.
    ApplyBulletStyle(*result, textStyle, m_listType == 2, 0);
    return result;
}

uint16_t NonDocumentListLevelStyle::ApplyBulletStyle(
    CharacterStyle& label, const CharacterStyle* textStyle, bool bullet, uint16_t done) const
{
    // Collects only what this call applied; the caller merges it into done before going to the
    // next level.
    uint16_t set = 0;
    // Numbers keep the text's face; a bullet character takes its own.
    if (!(done & kBulletFont) && HasBits(kBulletFont) && bullet && m_bulletFontName && m_bulletFontName->Length() > 0) {
        label.SetFontName_(m_bulletFontName.get());
        set |= kBulletFont;
    }
    if (!(done & kBulletSize) && HasBits(kBulletSize) && std::isfinite(m_bulletOrNumberFontSize)
        && m_bulletOrNumberFontSize > 0) {
        double size = m_bulletOrNumberFontSize;
        if (m_bulletOrNumberFontSizeScaledUsingFontFollowing) {
            // The factor applies to the size of the text: 20 with a factor of 0.75 gives 15. The
            // label's own size serves only when no text style is passed.
            const double text = textStyle ? textStyle->GetFontSize() : label.GetFontSize();
            // An unusable text size gives 0, which leaves the size bit clear so that a farther
            // level can still supply one.
            size = std::isfinite(text) && text > 0 ? text * size : 0;
        }
        // Between a twentieth of a point and the largest text size.
        if (size > 0) {
            // A result of 0.01 is raised to 0.05 and one of 8000 lowered to 4000.
            label.SetFontSize_(std::clamp(size, 0.05, 4000.0), 1);
            set |= kBulletSize;
        }
    }
    // No value is ruled out for the colour; the mask bit alone decides.
    if (!(done & kBulletColor) && HasBits(kBulletColor)) {
        label.SetTextColor_(m_bulletOrNumberColor);
        set |= kBulletColor;
    }
    return set;
}

void NonDocumentListLevelStyle::SetBulletChar(const String* text)
{
    // Raised for null too, so clearing the character counts as an explicit setting.
    m_wMask |= kBulletChar;
    if (!text) {
        m_bulletChar = nullptr;
        return;
    }
    // Only the first unit is kept, so "ab" becomes "a"; an empty text stays empty.
    m_bulletChar = String::Create(text->View().substr(0, 1));
}

void NonDocumentListLevelStyle::SetBulletFontName(RefPtr<String> name)
{
    m_bulletFontName = std::move(name);
    // A named font and the theme fonts exclude each other, so naming one switches both theme flags
    // off.
    m_bulletUseThemeBodyFont = false;
    m_bulletUseThemeHeadingFont = false;
    m_wMask |= kBulletFont;
}

} // namespace kelmo
