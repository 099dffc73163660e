#pragma once

// The numbering part's index (abstract definitions, instances, picture
// bullets, with the id counters every new list takes its ids from), the
// notes parts (footnotes or endnotes, with their id counter), the theme's
// two font names and the font table. Each wraps a part the package holds
// (DOCXPart). Id counters stay one above the largest id seen and never
// wrap: at the largest id they hand out the first id no entry uses.

#include "Engine/DOCX/DOCXPart.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <vector>

namespace kelmo {

class DOCXNumbering;

class DOCXListAbstractNum : public Object {
public:
    static Ref<DOCXListAbstractNum> Create(DOCXPart* part, XMLTag* element);
    XMLTag* GetAbstractNumTag() const noexcept { return m_pAbstractNumTag; }
    String* GetAbstractNumId() const noexcept { return m_psAbstractNumId.get(); }
    String* GetStyleLink() const noexcept { return m_psStyleLink.get(); }
    String* GetNumStyleLink() const noexcept { return m_psNumStyleLink.get(); }
    void SetAbstractNumId(RefPtr<String> id) { m_psAbstractNumId = std::move(id); }

private:
    DOCXListAbstractNum() = default;
    XMLTag* m_pAbstractNumTag = nullptr;
    RefPtr<String> m_psAbstractNumId, m_psStyleLink, m_psNumStyleLink;
};

class DOCXListNum : public Object {
public:
    static Ref<DOCXListNum> Create(
        DOCXNumbering* numbering, RefPtr<String> numId, RefPtr<String> abstractNumId, XMLTag* element, bool hasOverride)
    {
        Ref<DOCXListNum> made = adoptRef(new DOCXListNum());
        made->m_pNumbering = numbering;
        made->m_psNumId = std::move(numId);
        made->m_psAbstractNumId = std::move(abstractNumId);
        made->m_pNumTag = element;
        made->m_hasOverride = hasOverride;
        return made;
    }
    DOCXNumbering* GetNumbering() const noexcept { return m_pNumbering; }
    XMLTag* GetNumTag() const noexcept { return m_pNumTag; }
    String* GetNumId() const noexcept { return m_psNumId.get(); }
    String* GetAbstractNumId() const noexcept { return m_psAbstractNumId.get(); }
    bool HasOverride() const noexcept { return m_hasOverride; }

private:
    DOCXListNum() = default;
    DOCXNumbering* m_pNumbering = nullptr;
    RefPtr<String> m_psNumId, m_psAbstractNumId;
    XMLTag* m_pNumTag = nullptr;
    bool m_hasOverride = false;
};

class DOCXNumPicBullet : public Object {
public:
    static Ref<DOCXNumPicBullet> Create(RefPtr<String> id, RefPtr<String> rId, RefPtr<String> title)
    {
        Ref<DOCXNumPicBullet> made = adoptRef(new DOCXNumPicBullet());
        made->m_numPicBulletId = std::move(id);
        made->m_rId = std::move(rId);
        made->m_title = std::move(title);
        return made;
    }
    String* GetNumPicBulletId() const noexcept { return m_numPicBulletId.get(); }
    String* GetRId() const noexcept { return m_rId.get(); }
    String* GetTitle() const noexcept { return m_title.get(); }

private:
    DOCXNumPicBullet() = default;
    RefPtr<String> m_numPicBulletId, m_rId, m_title;
};

class DOCXNumbering : public Object {
public:
    // Reads the root's definitions, instances and picture bullets.
    static Ref<DOCXNumbering> Create(Ref<DOCXPart> part);

    DOCXPart* GetPart() const noexcept { return m_pPart.get(); }
    void AddListAbstractNum(Ref<DOCXListAbstractNum> abstractNum);
    void AddListNum(Ref<DOCXListNum> num);
    void AddNumPicBullet(Ref<DOCXNumPicBullet> bullet) { m_pNumPicBullets.push_back(std::move(bullet)); }
    uint32_t GetAndUpdateNextAbstractListNumber();
    uint32_t GetAndUpdateNextListNumber_();
    DOCXListNum* FindListNum(const String* id) const;
    DOCXNumPicBullet* FindNumPicBullet(const String* id) const;
    // With follow, a definition that takes its levels from a numbering
    // style gives the definition that defines that style.
    DOCXListAbstractNum* FindListAbstractNum(const String* id, bool follow) const;
    uint32_t GetListAbstractNumCount() const noexcept { return static_cast<uint32_t>(m_pAbstractNums.size()); }
    uint32_t GetListNumCount() const noexcept { return static_cast<uint32_t>(m_pNums.size()); }
    uint32_t GetNumPicBulletCount() const noexcept { return static_cast<uint32_t>(m_pNumPicBullets.size()); }

private:
    explicit DOCXNumbering(Ref<DOCXPart> part) : m_pPart(std::move(part)) { }
    void Read();
    bool AbstractIdUsed(uint32_t id) const;
    bool NumIdUsed(uint32_t id) const;

    Ref<DOCXPart> m_pPart;
    std::vector<Ref<DOCXListAbstractNum>> m_pAbstractNums;
    std::vector<Ref<DOCXListNum>> m_pNums;
    std::vector<Ref<DOCXNumPicBullet>> m_pNumPicBullets;
    uint32_t m_uiNextAbstractListNumber = 0;
    uint32_t m_uiNextListNumber_ = 1;
    // A counter that reached the largest id hands out free ids from there.
    bool m_bAbstractSaturated = false;
    bool m_bNumSaturated = false;
};

class DOCXFootEndnote : public Object {
public:
    static Ref<DOCXFootEndnote> Create(RefPtr<String> id, XMLTag* element)
    {
        Ref<DOCXFootEndnote> made = adoptRef(new DOCXFootEndnote());
        made->m_psId = std::move(id);
        made->m_pXMLTag = element;
        return made;
    }
    String* GetId() const noexcept { return m_psId.get(); }
    XMLTag* GetXMLTag() const noexcept { return m_pXMLTag; }

private:
    DOCXFootEndnote() = default;
    RefPtr<String> m_psId;
    XMLTag* m_pXMLTag = nullptr;
};

class DOCXFootEndnotes : public Object {
public:
    // footnotes: the entries are "footnote" (else "endnote"); entries with a
    // type (separators) stay in the tree only.
    static Ref<DOCXFootEndnotes> Create(Ref<DOCXPart> part, bool footnotes);

    DOCXPart* GetPart() const noexcept { return m_pPart.get(); }
    uint32_t GetCount() const noexcept { return static_cast<uint32_t>(m_pFootEndnotes.size()); }
    DOCXFootEndnote* GetAt(uint32_t index) const noexcept
    {
        return index < m_pFootEndnotes.size() ? m_pFootEndnotes[index].get() : nullptr;
    }
    DOCXFootEndnote* FindItemByID(const String* id) const;
    uint32_t GetNextEntryId();
    DOCXFootEndnote* CreateNextFootnoteEntry(const String* text);
    DOCXFootEndnote* CreateNextEndnoteEntry(const String* text);
    void DeleteFootnoteEntry(const String* id) { DeleteEntry(id); }
    void DeleteEndnoteEntry(const String* id) { DeleteEntry(id); }

private:
    DOCXFootEndnotes(Ref<DOCXPart> part, bool footnotes) : m_pPart(std::move(part)), m_bFootnotes(footnotes) { }
    DOCXFootEndnote* CreateNextEntry(const String* text, std::u16string_view element,
        std::u16string_view paragraphStyle, std::u16string_view runStyle, std::u16string_view reference);
    void DeleteEntry(const String* id);
    bool IdUsed(int64_t id) const;

    Ref<DOCXPart> m_pPart;
    bool m_bFootnotes;
    std::vector<Ref<DOCXFootEndnote>> m_pFootEndnotes;
    uint32_t m_uiLastID = 0;
    bool m_bLastIDRead = false;
};

class DOCXTheme : public Object {
public:
    static Ref<DOCXTheme> Create(Ref<XMLDocument> theme)
    {
        Ref<DOCXTheme> made = adoptRef(new DOCXTheme(std::move(theme)));
        made->Setup();
        return made;
    }
    String* GetBodyFontName() const noexcept { return m_bodyFontName.get(); }
    String* GetHeadingFontName() const noexcept { return m_headingFontName.get(); }

private:
    explicit DOCXTheme(Ref<XMLDocument> theme) : m_themeXML(std::move(theme)) { }
    void Setup();
    Ref<XMLDocument> m_themeXML;
    RefPtr<String> m_headingFontName, m_bodyFontName;
};

class DOCXFont : public Object {
public:
    static Ref<DOCXFont> Create() { return adoptRef(new DOCXFont()); }
    RefPtr<String> m_psName, m_psPanose1, m_psCharset, m_psFamily, m_psPitch, m_psSigUsb0, m_psSigUsb1, m_psSigUsb2,
        m_psSigUsb3, m_psSigCsb0, m_psSigCsb1;
    XMLTag* m_pXMLFontTag = nullptr;

private:
    DOCXFont() = default;
};

class DOCXFontTable : public Object {
public:
    // Reads one record per "font" of the table.
    static Ref<DOCXFontTable> Create(Ref<DOCXPart> part);
    DOCXPart* GetPart() const noexcept { return m_pPart.get(); }
    uint32_t GetCount() const noexcept { return static_cast<uint32_t>(m_pFonts.size()); }
    DOCXFont* GetAt(uint32_t index) const noexcept { return index < m_pFonts.size() ? m_pFonts[index].get() : nullptr; }
    DOCXFont* FindFont(const String* name) const;

private:
    explicit DOCXFontTable(Ref<DOCXPart> part) : m_pPart(std::move(part)) { }
    Ref<DOCXPart> m_pPart;
    std::vector<Ref<DOCXFont>> m_pFonts;
};

} // namespace kelmo
