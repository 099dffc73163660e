#pragma once

// The styles part as nine lists of entries over its tree: cell formats
// ("cellXfs"), cell style formats ("cellStyleXfs"), fonts, fills, borders,
// number formats, named cell styles, differential formats and table
// styles. A list is built on first use, one unparsed entry per child of its
// list element; an entry parses its element on first use and its setters
// write straight into the element, so saving writes the tree as edited.
//
// Elements are matched by namespace URI and local name, whatever prefix
// the part uses; new elements take the prefix of the root. Entries are
// only ever appended, so every index handed out stays valid.
//
// Finding an equal font, fill, border or number format goes through a hash
// of what the entry's Match compares, so adding many formats does not scan
// the lists again and again; the lowest equal index still wins. Entries
// are keyed when first searched: an entry edited through its setters after
// that is not re-keyed (the part itself only edits entries it creates,
// before they are searched).

#include "Engine/Base/XML/XMLNamespaceScope.h"
#include "Engine/OpenXML/Styles_.h"
#include "Engine/XLSX/Styles/XLSXCellStyle.h"
#include "Engine/XLSX/Styles/XLSXBorderStyle.h"
#include "Engine/XLSX/Styles/XLSXDxfStyle.h"
#include "Engine/XLSX/Styles/XLSXFillStyle.h"
#include "Engine/XLSX/Styles/XLSXFontStyle.h"
#include "Engine/XLSX/Styles/XLSXNumFmtStyle.h"
#include "Engine/XLSX/Styles/XLSXXfStyle.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <unordered_map>
#include <vector>

namespace kelmo {

// One "tableStyleElement": a differential format (index, default 0), its
// stripe size (default 1) and its type code (0 wholeTable ... 27
// thirdRowSubheading; a missing or unknown type 0).
class XLSXTableStyleElement final : public Object {
public:
    static Ref<XLSXTableStyleElement> Create(XMLTag* tag);
    XMLTag* GetXMLTag() const noexcept { return m_pXMLStyleTag; }
    uint32_t GetDxfId() const { return m_uiDxfId; }
    uint32_t GetSize() const { return m_uiSize; }
    int32_t GetStyleType() const { return m_eType; }

private:
    explicit XLSXTableStyleElement(XMLTag* tag) : m_pXMLStyleTag(tag) { }
    XMLTag* m_pXMLStyleTag;
    uint32_t m_uiDxfId = 0;
    uint32_t m_uiSize = 1;
    int32_t m_eType = 0;
};

// A table style, read only: its name, flags and elements.
class XLSXTableStyle final : public OXMLStyle_ {
public:
    static Ref<XLSXTableStyle> Create(Styles_* styles) { return adoptRef(new XLSXTableStyle(styles)); }
    String* GetName() { return Setup(), m_psName.get(); }
    uint32_t GetCount() { return Setup(), m_uiCount; }
    // Both default to set.
    bool GetPivot() { return Setup(), m_bPivot; }
    bool GetTable() { return Setup(), m_bTable; }
    const std::vector<Ref<XLSXTableStyleElement>>& GetTableStyleElements() { return Setup(), m_pTableStyleElements; }

private:
    explicit XLSXTableStyle(Styles_* styles) : OXMLStyle_(styles) { }
    void DoSetup() override;
    RefPtr<String> m_psName;
    uint32_t m_uiCount = 0;
    bool m_bPivot = true;
    bool m_bTable = true;
    std::vector<Ref<XLSXTableStyleElement>> m_pTableStyleElements;
};

class XLSXStyles final : public Styles_ {
public:
    // document (borrowed, may be null) owns the styles; the tree comes with
    // Attach.
    static Ref<XLSXStyles> Create(OpenXMLDocument* document) { return adoptRef(new XLSXStyles(document)); }
    // Binds the parsed part (null: no part); the lists are built afresh.
    void Attach(XMLDocument* document);

    const std::vector<Ref<XLSXXfStyle>>& GetXLSXCellXfs();
    const std::vector<Ref<XLSXXfStyle>>& GetXLSXCellStyleXfs();
    const std::vector<Ref<XLSXFontStyle>>& GetXLSXFontStyles();
    const std::vector<Ref<XLSXFillStyle>>& GetXLSXFillStyles();
    const std::vector<Ref<XLSXBorderStyle>>& GetXLSXBorderStyles();
    const std::vector<Ref<XLSXNumFmtStyle>>& GetXLSXNumFmtStyles();
    const std::vector<Ref<XLSXCellStyle>>& GetXLSXCellStyles();
    const std::vector<Ref<XLSXDxfStyle>>& GetXLSXDxfStyles();
    const std::vector<Ref<XLSXTableStyle>>& GetXLSXTableStyles();

    // Borrowed; null out of range (negative included).
    XLSXXfStyle* GetXLSXCellXf(int64_t index);
    XLSXXfStyle* GetXLSXCellStyleXf(int64_t index);
    XLSXDxfStyle* GetXLSXDxfStyle(int64_t index);
    // The same, parsed.
    XLSXFontStyle* GetXLSXFontStyle(int64_t index);
    XLSXFillStyle* GetXLSXFillStyle(int64_t index);
    XLSXBorderStyle* GetXLSXBorderStyle(int64_t index);
    // The first listed number format of that id, parsed; built-in ids that
    // the part does not redefine give null.
    XLSXNumFmtStyle* GetXLSXNumFmtStyle(int32_t numFmtId);
    XLSXCellStyle* GetXLSXCellStyle(const String* name);
    XLSXTableStyle* GetXLSXTableStyle(const String* name);
    // The code of a number format id: the part's own first, then the
    // built-in table; null for an unknown id.
    RefPtr<String> ResolveNumFmtCode(int32_t numFmtId);

    // The lowest index whose Match with candidate holds, or -1.
    int32_t FindXLSXFontStyle(XLSXFontStyle* candidate);
    int32_t FindXLSXFillStyle(XLSXFillStyle* candidate);
    int32_t FindXLSXBorderStyle(XLSXBorderStyle* candidate);
    int32_t FindXLSXNumFmtStyle(XLSXNumFmtStyle* candidate);

    // New entries appended to their lists ("count" updated); borrowed.
    XLSXXfStyle* CreateXLSXCellXf();
    XLSXFontStyle* CreateXLSXFontStyle(bool withDefaults);
    XLSXFillStyle* CreateXLSXFillStyle();
    XLSXBorderStyle* CreateXLSXBorderStyle();
    // New entries carrying source's values (source may be null, detached
    // or an entry of this part).
    XLSXXfStyle* CopyXLSXCellXf(XLSXXfStyle* source);
    XLSXFontStyle* CopyXLSXFontStyle(XLSXFontStyle* source);
    // A gradient source gives a "gradientFill" with its stops.
    XLSXFillStyle* CopyXLSXFillStyle(XLSXFillStyle* source);
    XLSXBorderStyle* CopyXLSXBorderStyle(XLSXBorderStyle* source);

    // The numFmtId of the code, a new number format when it is new.
    int32_t GetOrCreateXLSXNumFmtStyle(const String* code);
    // The cellXfs index of a format equal to the one at index (-1: a new
    // one) but for its number format id; unchanged when the id is the same.
    int32_t SetNumFmtId(int32_t index, int32_t numFmtId, int32_t unchanged);
    int32_t SetFormatCode(int32_t index, const String* code, int32_t unchanged);

    // Raw elements, without entries.
    XMLTag* GetStyleXMLTag(std::u16string_view list, std::u16string_view entry, uint32_t index) const;
    XMLTag* GetCellXf(uint32_t index) const { return GetStyleXMLTag(u"cellXfs", u"xf", index); }
    XMLTag* GetCellStyleXf(uint32_t index) const { return GetStyleXMLTag(u"cellStyleXfs", u"xf", index); }
    XMLTag* GetFont(uint32_t index) const { return GetStyleXMLTag(u"fonts", u"font", index); }
    XMLTag* GetFill(uint32_t index) const { return GetStyleXMLTag(u"fills", u"fill", index); }
    XMLTag* GetBorder(uint32_t index) const { return GetStyleXMLTag(u"borders", u"border", index); }
    XMLTag* GetNumFmt(int32_t numFmtId) const;

    // Naming inside the part.
    bool Is(const XMLTag& tag, std::u16string_view local) const;
    Ref<String> NameFor(std::u16string_view local) const;
    XMLTag* FindRootChild(std::u16string_view local) const;
    XMLTag* FindChild(const XMLTag& parent, std::u16string_view local, uint32_t n = 0) const;
    // The child at its place in order (names before it come first); an
    // existing one is answered as is.
    XMLTag* GetOrCreateOrderedChild(
        XMLTag& parent, std::u16string_view local, std::initializer_list<std::u16string_view> order);
    // The root, a new "styleSheet" tree when the part has none.
    XMLTag* GetOrCreateRoot();

    // Entries parsed so far, for tests of lazy reading.
    uint64_t GetParsedEntryCount() const noexcept { return m_parsedEntries; }
    void NoteParsed() noexcept { ++m_parsedEntries; }
    bool IsChanged() const noexcept { return m_bChanged; }
    void MarkChanged() noexcept { m_bChanged = true; }

private:
    explicit XLSXStyles(OpenXMLDocument* document);

    template <typename T> void BuildList(std::vector<Ref<T>>& list, bool& built, std::u16string_view local);
    // The list element, created at its place when missing.
    XMLTag* GetOrCreateListTag(std::u16string_view local);
    XMLTag* AppendEntryTag(std::u16string_view list, std::u16string_view entry, uint32_t count);
    template <typename T>
    int32_t FindIndexed(const std::vector<Ref<T>>& list, std::unordered_multimap<std::u16string, int32_t>& index,
        size_t& keyed, T* candidate);

    std::vector<Ref<XLSXXfStyle>> m_pXLSXCellXfs;
    std::vector<Ref<XLSXXfStyle>> m_pXLSXCellStyleXfs;
    std::vector<Ref<XLSXFontStyle>> m_pXLSXFontStyles;
    std::vector<Ref<XLSXFillStyle>> m_pXLSXFillStyles;
    std::vector<Ref<XLSXBorderStyle>> m_pXLSXBorderStyles;
    std::vector<Ref<XLSXNumFmtStyle>> m_pXLSXNumFmtStyles;
    std::vector<Ref<XLSXCellStyle>> m_pXLSXCellStyles;
    std::vector<Ref<XLSXDxfStyle>> m_pXLSXDxfStyles;
    std::vector<Ref<XLSXTableStyle>> m_pXLSXTableStyles;
    bool m_bCellXfs = false, m_bCellStyleXfs = false, m_bFonts = false, m_bFills = false, m_bBorders = false,
         m_bNumFmts = false, m_bCellStyles = false, m_bDxfs = false, m_bTableStyles = false;

    std::unordered_multimap<std::u16string, int32_t> m_fontIndex, m_fillIndex, m_borderIndex, m_numFmtIndex;
    size_t m_fontsKeyed = 0, m_fillsKeyed = 0, m_bordersKeyed = 0, m_numFmtsKeyed = 0;

    std::u16string m_uri;
    std::u16string m_prefix;
    XMLNamespaceScope m_scope;
    uint64_t m_parsedEntries = 0;
    bool m_bChanged = false;
};

} // namespace kelmo
