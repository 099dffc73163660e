#pragma once

// Character formatting: of a run, a paragraph mark, a named style's
// character part, a list level and the document defaults. Only specified
// fields are held (the set-mask); the public getters resolve the others
// along CharacterStyleParentIterator's chain: based-on style, parent named
// style, the owner's paragraph, the document defaults. Bold, italic, single
// strikethrough, small and all capitals and hidden are toggles: the levels
// of the chain (character, paragraph, table, document) are combined by XOR
// unless the document level decides. Resolution allocates nothing: the
// iterator lives on the stack and every walk is bounded (StyleLimits).
//
// Binary form after the 2-byte mask: bold, italic (1 byte each), underline
// kind (u16), underline colour (5), single and double strikethrough,
// super/subscript (1 each), text colour, highlight (u32 each), size, scale
// (double each), font name (string form), small caps, all caps, hidden,
// border presence (1 each), the border's 14 bytes when present. The
// kerning threshold is not part of the binary form.

#include "Engine/Document/Styles/FormatStyleBase.h"
#include "Engine/DocumentBase/BorderLineInfo.h"
#include "Engine/OfficeDocument/Styles/KelmoEffectStyles.h"
#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"
#include "Platform/Foundation/String.h"

#include <vector>

namespace kelmo {

class CharacterStyle;

// The parents of one character style, one per GetNext, each stage tried once.
class CharacterStyleParentIterator {
public:
    CharacterStyleParentIterator(const CharacterStyle& style, bool checkDocumentDefaults, bool checkBasedOn)
        : m_characterStyle(style),
          m_checkDocumentDefaults(checkDocumentDefaults),
          m_checkBasedOn(checkBasedOn)
    {
    }
    // The next parent, borrowed; none when the chain is exhausted. toggle
    // (when given) tells whether it came from the named parent, the owner's
    // paragraph or the document defaults (not from the based-on style or
    // the list level of slide and sheet text).
    CharacterStyle* GetNextWithToggle(bool* toggle);
    CharacterStyle* GetNext() { return GetNextWithToggle(nullptr); }
    // Whether the last parent given came from the list level of slide and
    // sheet text (toggles count it with the paragraph's level).
    bool LastWasListLevel() const { return m_lastWasListLevel; }

private:
    const CharacterStyle& m_characterStyle;
    bool m_checkDocumentDefaults;
    bool m_checkBasedOn;
    bool m_handledBasedOnStyle = false;
    bool m_handledNamedParent = false;
    bool m_handledOwnersParentsStyle = false;
    bool m_handledListParent = false;
    bool m_handledDocumentDefault = false;
    bool m_lastWasListLevel = false;
    // A paragraph in a table cell: what the table's style gives the cell.
    std::vector<CharacterStyle*> m_cellStyles;
    size_t m_cellNext = 0;
};

class CharacterStyle : public FormatStyleBase {
public:
    enum : uint16_t {
        kBold = 0x0001,
        kItalic = 0x0002,
        kUnderline = 0x0004,
        kTextColor = 0x0008,
        kHighlight = 0x0010,
        kFontSize = 0x0020,
        kFontName = 0x0040,
        kStrikethrough = 0x0080,
        kSuperSubscript = 0x0100,
        kUnderlineColor = 0x0200,
        kCaps = 0x0400,
        kHidden = 0x0800,
        kBorder = 0x1000,
        kFill = 0x2000,
        kShadow = 0x4000,
        kFieldBits = 0x7FFF,
    };
    // Where a style sits, for the toggles.
    enum ParentType : int { kCharacterLevel = 0, kParagraphLevel = 1, kTableLevel = 2, kDocumentLevel = 3 };
    static constexpr uint32_t kUnderlineKindCount = 18;

    // The office defaults' flags and highlight; mask 0.
    static Ref<CharacterStyle> Create(Object* owner = nullptr) { return adoptRef(new CharacterStyle(owner)); }

    ParentType GetParentType() const;
    CharacterStyleParentIterator CreateStyleParentIterator(bool checkDocumentDefaults, bool checkBasedOn) const
    {
        return CharacterStyleParentIterator(*this, checkDocumentDefaults, checkBasedOn);
    }

    // ---- Raw ----
    bool GetBold_() const { return m_bBold; }
    bool GetItalic_() const { return m_bItalic; }
    int32_t GetUnderlineStyle_() const { return m_eUnderline; }
    bool GetUnderline_() const { return m_eUnderline != 0; }
    KelmoColor* GetUnderlineColor_() const { return m_pUnderlineQuvColor.get(); }
    bool GetSingleStrikethrough_() const { return m_bSingleStrikethrough; }
    bool GetDoubleStrikethrough_() const { return m_bDoubleStrikethrough; }
    int32_t GetStrikethroughStyle_() const { return m_bSingleStrikethrough ? 1 : m_bDoubleStrikethrough ? 2 : 0; }
    bool GetStrikethrough_() const { return GetStrikethroughStyle_() != 0; }
    int32_t GetSuperSubscriptStyle_() const { return m_eSuperSubscript; }
    double GetBaseline_() const { return m_baseline; }
    // From the fill: opaque black without a solid or gradient fill.
    uint32_t GetTextColor_() const;
    uint32_t GetHighlightColor_() const { return m_colHighlight; }
    // Unscaled points, and the scale.
    double GetFontSize_() const { return m_fontSize; }
    double GetFontScale_() const { return m_dFontScale; }
    String* GetFontName_() const { return m_psFontName.get(); }
    // The theme font when a theme flag is on, else the stored name.
    String* GetFontNameEx_() const;
    bool GetUseThemeBodyFont_() const { return m_useThemeBodyFont; }
    bool GetUseThemeHeadingFont_() const { return m_useThemeHeadingFont; }
    bool GetSmallCaps_() const { return m_bSmallCaps; }
    bool GetAllCaps_() const { return m_bAllCaps; }
    int32_t GetCapsStyle_() const { return m_bSmallCaps ? 1 : m_bAllCaps ? 2 : 0; }
    bool GetHidden_() const { return m_bHidden; }
    // The smallest size (points) at which the run's pair kerning applies;
    // 0 asks for none. Held beside the mask, whose bits are all taken.
    bool HasKernMinimumSize_() const { return m_hasKernMinimumSize; }
    double GetKernMinimumSize_() const { return m_kernMinimumSize; }
    BorderLineInfo* GetBorderLineInfo_() const { return m_pBorderLineInfo.get(); }
    KelmoShadowStyle* GetShadowStyle_() const { return m_shadowStyle.get(); }
    KelmoFillStyle* GetFillStyle_() const { return m_fillStyle.get(); }

    void SetBold_(bool value) { m_bBold = value, AddToMask(kBold); }
    void SetItalic_(bool value) { m_bItalic = value, AddToMask(kItalic); }
    void SetHidden_(bool value) { m_bHidden = value, AddToMask(kHidden); }
    // Negative or not finite sizes ask for no kerning.
    void SetKernMinimumSize_(double points);
    void ClearKernMinimumSize_() { m_hasKernMinimumSize = false, m_kernMinimumSize = 0; }
    // Kinds outside 0..17 are stored as 0 (none).
    void SetUnderlineStyle_(int32_t kind);
    void SetUnderline_(bool value) { SetUnderlineStyle_(value ? 1 : 0); }
    void SetSingleStrikethrough_(bool value) { m_bSingleStrikethrough = value, AddToMask(kStrikethrough); }
    void SetDoubleStrikethrough_(bool value) { m_bDoubleStrikethrough = value, AddToMask(kStrikethrough); }
    void SetStrikethroughStyle_(int32_t style);
    void SetSmallCaps_(bool value) { m_bSmallCaps = value, AddToMask(kCaps); }
    void SetAllCaps_(bool value) { m_bAllCaps = value, AddToMask(kCaps); }
    void SetCapsStyle_(int32_t style);
    void SetSuperSubscriptStyle_(int32_t style) { m_eSuperSubscript = style, AddToMask(kSuperSubscript); }
    // Also sets super/subscript from the sign.
    void SetBaseline_(double fraction);
    void SetHighlightColor_(uint32_t rgba) { m_colHighlight = rgba, AddToMask(kHighlight); }
    // A solid fill of the colour with opacity alpha / 255; an automatic
    // underline colour follows it.
    void SetTextColor_(uint32_t rgba);
    // A zero (or not finite) size clears the bit and resets the scale.
    void SetFontSize_(double size, double scale);
    void SetFontName_(const String* name);
    void SetUseThemeBodyFont_(bool flag);
    void SetUseThemeHeadingFont_(bool flag);
    void SetUnderlineColor_(uint32_t rgba);
    void SetUnderlineColorIsAuto_(bool flag);
    void SetBorderLineInfo_(RefPtr<BorderLineInfo> border);
    void SetShadowStyle_(RefPtr<KelmoShadowStyle> shadow);
    void SetFillStyle_(RefPtr<KelmoFillStyle> fill);
    BorderLineInfo* GetOrCreateBorderLineInfo();
    KelmoShadowStyle* GetOrCreateShadowStyle();
    KelmoFillStyle* GetOrCreateFillStyle();

    // ---- Public setters (change the value only; colours in host order) ----
    void SetBold(bool value) { SetBold_(value); }
    void SetItalic(bool value) { SetItalic_(value); }
    void SetUnderlineStyle(int32_t kind) { SetUnderlineStyle_(kind); }
    void SetStrikethroughStyle(int32_t style) { SetStrikethroughStyle_(style); }
    void SetCapsStyle(int32_t style) { SetCapsStyle_(style); }
    void SetSuperSubscriptStyle(int32_t style) { SetSuperSubscriptStyle_(style); }
    void SetBaseline(double fraction) { SetBaseline_(fraction); }
    void SetHidden(bool value) { SetHidden_(value); }
    void SetTextColor(uint32_t client);
    void SetHighlightColor(uint32_t client);
    void SetUnderlineColor(uint32_t client);
    // Points, divided by the current scale.
    void SetFontSize(double points);
    void SetFontName(const String* name) { SetFontName_(name); }

    // ---- Resolved (true when specified somewhere; out written then) ----
    bool GetBold(bool* out) const { return GetToggle(kBold, &CharacterStyle::m_bBold, out); }
    bool GetItalic(bool* out) const { return GetToggle(kItalic, &CharacterStyle::m_bItalic, out); }
    bool GetSingleStrikethrough(bool* out) const
    {
        return GetToggle(kStrikethrough, &CharacterStyle::m_bSingleStrikethrough, out);
    }
    bool GetDoubleStrikethrough(bool* out) const;
    bool GetSmallCaps(bool* out) const { return GetToggle(kCaps, &CharacterStyle::m_bSmallCaps, out); }
    bool GetAllCaps(bool* out) const { return GetToggle(kCaps, &CharacterStyle::m_bAllCaps, out); }
    bool GetHidden(bool* out) const { return GetToggle(kHidden, &CharacterStyle::m_bHidden, out); }
    bool GetUnderlineStyle(int32_t* out) const;
    bool GetUnderline(bool* out) const;
    // Composites: 1 single / small, 2 double / all, 0 none; unspecified
    // when neither part is.
    bool GetStrikethroughStyle(int32_t* out) const;
    // Single or double strikethrough in effect.
    bool GetStrikethrough(bool* out) const;
    bool GetCapsStyle(int32_t* out) const;
    bool GetSuperSubscriptStyle(int32_t* out) const;
    // True only for a non-zero baseline.
    bool GetBaseline(double* out) const;
    bool GetTextColorInternal(uint32_t* out) const { return GetTextColorInternalEx(out, true); }
    bool GetTextColorInternalEx(uint32_t* out, bool checkDocumentDefaults) const;
    bool GetHighlightColorInternal(uint32_t* out) const;
    // Host order.
    bool GetTextColor(uint32_t* out) const;
    bool GetHighlightColor(uint32_t* out) const;
    // The resolved underline colour's value (not automatic).
    bool GetUnderlineColorInternal(uint32_t* out) const;
    // The same in host order.
    bool GetUnderlineColor(uint32_t* out) const;
    // The own colour object, borrowed. When the own bit is clear and a
    // parent resolves a colour, that colour is copied into it first (not
    // automatic, the bit left clear): the one change a getter makes. None
    // when nothing specifies an underline colour.
    KelmoColor* GetUnderlineColor() const;
    // Points; with useDefault the default size when nothing specifies one.
    bool GetFontSize(double* out, bool useDefault) const;
    bool GetFontName(String** out, bool useDefault) const;
    bool GetUseThemeBodyFont(bool* out) const;
    bool GetUseThemeHeadingFont(bool* out) const;
    bool GetBorderLineInfo(BorderLineInfo** out) const;
    bool GetKernMinimumSize(double* out) const;

    // ---- Resolved values with defaults ----
    bool GetBold() const { return ValueOr(&CharacterStyle::GetBold, false); }
    bool GetItalic() const { return ValueOr(&CharacterStyle::GetItalic, false); }
    bool GetHidden() const { return ValueOr(&CharacterStyle::GetHidden, false); }
    bool GetSmallCaps() const { return GetCapsStyle() == 1; }
    bool GetAllCaps() const { return GetCapsStyle() == 2; }
    bool GetSingleStrikethrough() const { return GetStrikethroughStyle() == 1; }
    bool GetDoubleStrikethrough() const { return GetStrikethroughStyle() == 2; }
    int32_t GetUnderlineStyle() const { return ValueOr(&CharacterStyle::GetUnderlineStyle, 0); }
    int32_t GetStrikethroughStyle() const { return ValueOr(&CharacterStyle::GetStrikethroughStyle, 0); }
    int32_t GetCapsStyle() const { return ValueOr(&CharacterStyle::GetCapsStyle, 0); }
    int32_t GetSuperSubscriptStyle() const { return ValueOr(&CharacterStyle::GetSuperSubscriptStyle, 0); }
    double GetBaseline() const { return ValueOr(&CharacterStyle::GetBaseline, 0.0); }
    // Engine RGBA: opaque black and 0xFFFFFF00 (no highlight) by default.
    uint32_t GetTextColorInternal() const { return ValueOr(&CharacterStyle::GetTextColorInternal, 0x000000FFu); }
    uint32_t GetHighlightColorInternal() const
    {
        return ValueOr(&CharacterStyle::GetHighlightColorInternal, 0xFFFFFF00u);
    }
    // Host order.
    uint32_t GetTextColor() const;
    uint32_t GetHighlightColor() const;
    double GetFontSize() const;
    // Borrowed; the default font name when nothing specifies one.
    String* GetFontName() const;
    bool GetUseThemeBodyFont() const { return ValueOr(&CharacterStyle::GetUseThemeBodyFont, false); }
    bool GetUseThemeHeadingFont() const { return ValueOr(&CharacterStyle::GetUseThemeHeadingFont, false); }
    BorderLineInfo* GetBorderLineInfo() const;
    // Whether the resolved size reaches a resolved, non-zero threshold.
    bool GetUsesPairKerning() const;
    double GetDefaultFontSize() const;
    // The root document's theme body font, else the office default's.
    String* GetDefaultFontName() const;

    // ---- Merging, comparing, copying ----
    void ModifyStyle(const CharacterStyle* source, bool overwriteAll);
    bool Match(const CharacterStyle& other) const;
    bool MatchUsingHierarchy(const CharacterStyle& other) const;
    // Every field from source; bit 0x8000 of this style is kept.
    void CopyStyles(const CharacterStyle& source);
    RefPtr<InfoBase> CloneInfo() const override { return Clone(); }
    Ref<CharacterStyle> Clone() const;
    void Copy(InfoBase& target) const override;

    uint32_t GetLength(Object* context) const override;
    bool Read(BaseBinaryInputStream& stream, Object* context) override;
    bool Write(BaseBinaryOutputStream& stream, Object* context) const override;

protected:
    explicit CharacterStyle(Object* owner);

private:
    friend class CharacterStyleParentIterator;

    // Run and paragraph owners look at their parents for a specified
    // toggle only in a DOC-backed document and when it is true.
    bool CheckParentStyles(bool specified, bool value) const;
    // The public form brackets the walk with internal calls allowed.
    bool GetToggle(uint16_t bit, bool CharacterStyle::*field, bool* out) const;
    bool DoGetToggle(uint16_t bit, bool CharacterStyle::*field, bool checkDocumentDefaults, bool* out) const;
    // Walks the parents for a plain field: own(style, out) answers whether
    // that style specifies it.
    template <typename Own> bool ResolvePlain(bool checkDocumentDefaults, const Own& own) const;
    // A resolved engine colour converted to host order.
    bool GetInHostOrder(bool (CharacterStyle::*internal)(uint32_t*) const, uint32_t* out) const;
    // A stored field by its bit, inside the internal-calls bracket.
    template <typename T> bool ResolveField(uint16_t bit, T CharacterStyle::*field, T* out) const;
    template <typename T> T ValueOr(bool (CharacterStyle::*getter)(T*) const, T fallback) const
    {
        T value = fallback;
        (this->*getter)(&value);
        return value;
    }

    bool m_bBold;
    bool m_bItalic;
    int32_t m_eUnderline;
    uint32_t m_colHighlight;
    double m_fontSize = 0;
    double m_dFontScale = 1.0;
    RefPtr<String> m_psFontName;
    bool m_useThemeBodyFont = false;
    bool m_useThemeHeadingFont = false;
    bool m_bSingleStrikethrough;
    bool m_bDoubleStrikethrough = false;
    int32_t m_eSuperSubscript = 0;
    double m_baseline = 0;
    Ref<KelmoColor> m_pUnderlineQuvColor;
    bool m_bSmallCaps = false;
    bool m_bAllCaps = false;
    bool m_bHidden = false;
    bool m_hasKernMinimumSize = false;
    double m_kernMinimumSize = 0;
    RefPtr<BorderLineInfo> m_pBorderLineInfo;
    RefPtr<KelmoFillStyle> m_fillStyle;
    RefPtr<KelmoShadowStyle> m_shadowStyle;
};

} // namespace kelmo
