#pragma once

// One level of a list definition: where its number or bullet sits, its
// start value and its tabs (the base), and for word-processing lists the
// number format, level text, number formatting, alignment, legal flag,
// restart level and suffix; for slide and sheet text the bullet font, size,
// character and colour. Own 16-bit mask of the specified fields. No binary
// form: list records carry the group's index instead.

#include "Engine/Base/Drawing/ImageAttributes1.h"
#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/Styles/TabInfo.h"
#include "Platform/Foundation/String.h"

#include <cstdint>

namespace kelmo {

// A level's picture bullet kept with what its file format needs besides
// the picture; a level may also hold the picture's attributes themselves.
class ListBulletPictureHolder : public Object {
public:
    // A new reference, or null when empty.
    virtual RefPtr<ImageAttributes1> GetImage() const = 0;
};

class ListLevelStyleBase : public Object {
public:
    enum : uint16_t {
        kStartAt = 0x0001,
        kIndentAt = 0x0002,
        kAlignedAt = 0x0004,
        kNumberAlignment = 0x0008,
        kIsLegal = 0x0010,
        kLevelRestart = 0x0020,
        kNumberSuffix = 0x0040,
        kBulletFont = 0x0080,
        kBulletSize = 0x0100,
        kBulletChar = 0x0200,
        kBulletColor = 0x0400,
    };
    // List styles: the coarse kind of a level.
    enum : int32_t { kListStyleNone = 0, kListStyleBulleted = 1, kListStyleNumbered = 2 };

    // A new level of the same kind, owned by the caller; none in the base.
    virtual RefPtr<ListLevelStyleBase> CreateObject() const { return nullptr; }
    RefPtr<ListLevelStyleBase> Clone() const;
    // Mask, start, aligned-at, indent, a clone of the tabs (no owner) and
    // the picture bullet link.
    virtual void Copy(ListLevelStyleBase& target) const;
    // The fields (not the mask).
    virtual bool Match(const ListLevelStyleBase& other) const;
    virtual bool MatchStyle(const ListLevelStyleBase& other) const
    {
        (void)other;
        return true;
    }

    virtual int32_t GetListType() const { return 0; }
    virtual void SetListType(int32_t type) { (void)type; }
    // From the type: below 2 none, 2 bulleted, else numbered.
    virtual int32_t GetListStyle() const { return ListStyleFromType(GetListType()); }
    // The level text, borrowed; none in the base.
    virtual String* GetFormat() const { return nullptr; }
    // The number or bullet formatting over the text's style, owned by the
    // caller; none in the base.
    virtual RefPtr<CharacterStyle> GetBulletOrNumberCharacterStyle(const CharacterStyle* textStyle) const
    {
        (void)textStyle;
        return nullptr;
    }
    virtual int32_t GetNumberAlignment() const { return 0; }
    virtual bool GetIsLegal() const { return false; }
    virtual uint32_t GetLevelRestart() const { return 0; }
    virtual int32_t GetNumberSuffix() const { return 0; }

    static int32_t ListStyleFromType(int32_t type)
    {
        return type < 2 ? kListStyleNone : (type == 2 ? kListStyleBulleted : kListStyleNumbered);
    }

    uint16_t GetMask() const { return m_wMask; }
    bool HasBits(uint16_t bits) const { return (m_wMask & bits) != 0; }
    uint32_t GetStartAt() const { return m_uiStartAt; }
    void SetStartAt(uint32_t value)
    {
        m_uiStartAt = value;
        m_wMask |= kStartAt;
    }
    double GetIndentAt() const { return m_luIndentAt; }
    void SetIndentAt(double inches);
    double GetAlignedAt() const { return m_luAlignedAt; }
    void SetAlignedAt(double inches);
    TabInfo* GetTabInfo() const { return m_tabInfo.get(); }
    TabInfo* GetTabInfoForWriting();
    void ClearTabInfo() { m_tabInfo = nullptr; }
    // The backing's picture-bullet link (shared), or none.
    bool HasBulletImage() const { return m_lowLevelListBulletImage != nullptr; }
    Object* GetLowLevelListBulletImage() const { return m_lowLevelListBulletImage.get(); }
    void SetLowLevelListBulletImage(RefPtr<Object> image) { m_lowLevelListBulletImage = std::move(image); }

protected:
    ListLevelStyleBase() = default;

    uint16_t m_wMask = 0;
    uint32_t m_uiStartAt = 1;
    double m_luAlignedAt = 0;
    double m_luIndentAt = 0;
    RefPtr<TabInfo> m_tabInfo;
    RefPtr<Object> m_lowLevelListBulletImage;
};

class DocumentListLevelStyle final : public ListLevelStyleBase {
public:
    static Ref<DocumentListLevelStyle> Create() { return adoptRef(new DocumentListLevelStyle()); }

    RefPtr<ListLevelStyleBase> CreateObject() const override { return Create(); }
    void Copy(ListLevelStyleBase& target) const override;
    bool Match(const ListLevelStyleBase& other) const override;
    bool MatchStyle(const ListLevelStyleBase& other) const override;

    int32_t GetListType() const override { return m_listType; }
    void SetListType(int32_t type) override { m_listType = type; }
    String* GetFormat() const override { return m_psFormat.get(); }
    void SetFormat(RefPtr<String> format) { m_psFormat = std::move(format); }
    RefPtr<CharacterStyle> GetBulletOrNumberCharacterStyle(const CharacterStyle* textStyle) const override;
    CharacterStyle* GetNumberCharacterStyle_() const { return m_pBulletOrNumberCharacterStyle.get(); }
    void SetBulletOrNumberCharacterStyle(RefPtr<CharacterStyle> style)
    {
        m_pBulletOrNumberCharacterStyle = std::move(style);
    }
    int32_t GetNumberAlignment() const override { return m_eNumberAlignment; }
    void SetNumberAlignment(int32_t value)
    {
        m_eNumberAlignment = value;
        m_wMask |= kNumberAlignment;
    }
    bool GetIsLegal() const override { return m_bIsLegal; }
    void SetIsLegal(bool value)
    {
        m_bIsLegal = value;
        m_wMask |= kIsLegal;
    }
    uint32_t GetLevelRestart() const override { return m_uiLevelRestart; }
    void SetLevelRestart(uint32_t value)
    {
        m_uiLevelRestart = value;
        m_wMask |= kLevelRestart;
    }
    int32_t GetNumberSuffix() const override { return m_numberSuffix; }
    void SetNumberSuffix(int32_t value)
    {
        m_numberSuffix = value;
        m_wMask |= kNumberSuffix;
    }

private:
    DocumentListLevelStyle() = default;

    int32_t m_listType = 0;
    RefPtr<String> m_psFormat;
    RefPtr<CharacterStyle> m_pBulletOrNumberCharacterStyle;
    int32_t m_eNumberAlignment = 0;
    bool m_bIsLegal = false;
    uint32_t m_uiLevelRestart = 0;
    int32_t m_numberSuffix = 0;
};

// A level of slide or sheet text lists (DrawingML auto-number schemes).
class NonDocumentListLevelStyle final : public ListLevelStyleBase {
public:
    static Ref<NonDocumentListLevelStyle> Create() { return adoptRef(new NonDocumentListLevelStyle()); }

    RefPtr<ListLevelStyleBase> CreateObject() const override { return Create(); }
    void Copy(ListLevelStyleBase& target) const override;
    bool Match(const ListLevelStyleBase& other) const override;
    bool MatchStyle(const ListLevelStyleBase& other) const override;

    int32_t GetListType() const override { return m_listType; }
    void SetListType(int32_t type) override { m_listType = type; }
    // 0 none, 1 a bullet "•" in Arial, 2 "1."; others change nothing.
    void SetListStyle(int32_t style);
    // None below type 2, the bullet for type 2, else "%%" (the own number).
    String* GetFormat() const override;
    String* GetBulletChar() const { return m_bulletChar.get(); }
    // Keeps the first character only.
    void SetBulletChar(const String* text);
    String* GetBulletFontName() const { return m_bulletFontName.get(); }
    void SetBulletFontName(RefPtr<String> name);
    double GetBulletOrNumberFontSize(bool* scaled) const
    {
        if (scaled)
            *scaled = m_bulletOrNumberFontSizeScaledUsingFontFollowing;
        return m_bulletOrNumberFontSize;
    }
    void SetBulletOrNumberFontSize(double size, bool scaled)
    {
        m_bulletOrNumberFontSize = size;
        m_bulletOrNumberFontSizeScaledUsingFontFollowing = scaled;
        m_wMask |= kBulletSize;
    }
    uint32_t GetBulletOrNumberColor_() const { return m_bulletOrNumberColor; }
    // The text's style with the level's bullet face, size (a share of the
    // text's or points) and colour over it, owned by the caller.
    RefPtr<CharacterStyle> GetBulletOrNumberCharacterStyle(const CharacterStyle* textStyle) const override;
    // Sets on the label's style those of the level's face (for a bullet),
    // size and colour that are not in done (kBulletFont, kBulletSize,
    // kBulletColor bits); answers the bits it set.
    uint16_t ApplyBulletStyle(CharacterStyle& label, const CharacterStyle* textStyle, bool bullet, uint16_t done) const;
    void SetBulletOrNumberColor_(uint32_t rgba)
    {
        m_bulletOrNumberColor = rgba;
        m_wMask |= kBulletColor;
    }

private:
    NonDocumentListLevelStyle() = default;

    int32_t m_listType = 0;
    RefPtr<String> m_bulletFontName;
    bool m_bulletUseThemeBodyFont = false;
    bool m_bulletUseThemeHeadingFont = false;
    double m_bulletOrNumberFontSize = 0;
    bool m_bulletOrNumberFontSizeScaledUsingFontFollowing = false;
    RefPtr<String> m_bulletChar;
    uint32_t m_bulletOrNumberColor = 0xFFFFFF00;
    mutable RefPtr<String> m_formatCache;
};

} // namespace kelmo
