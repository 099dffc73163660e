/*
 * Presents the styles part as lists of entries over its XML tree and finds, adds and copies
 * entries. Attach binds a document and drops what was built before; a list is then built from its
 * element on first use, and an entry parses itself later, in its own Setup. Vectors and tree must
 * stay in step, because an entry's position is the index that cell formats store, so additions go
 * to the end of both. The Find methods look for an equal entry through hash indexes brought up to
 * date on each call, which lets formats share entries.
 */
#include "Engine/XLSX/Styles/XLSXStyles.h"

#include "Engine/Base/XML/XMLNamespaceScope.h"
#include "Engine/OpenXML/OpenXMLNamespaces.h"
#include "Engine/SpreadsheetBase/SpreadsheetBaseHelper.h"
#include "Engine/XLSX/XLSXHelper.h"
#include "Engine/XLSX/XLSXXMLHelper.h"

#include <algorithm>

namespace kelmo {

namespace {

// The children of "styleSheet" in their schema order.
constexpr std::initializer_list<std::u16string_view> kListOrder = { u"numFmts", u"fonts", u"fills", u"borders",
    u"cellStyleXfs", u"cellXfs", u"cellStyles", u"dxfs", u"tableStyles", u"colors", u"extLst" };

} // namespace

namespace {

// Missing, malformed or too large text gives the fallback. UINT32_MAX as the limit keeps the cast
// from losing bits.
uint32_t TableStyleNumber(const XMLTag& tag, std::u16string_view name, uint32_t fallback)
{
    int64_t value = 0;
    return XLSXXMLHelper::ParseUnsigned(XLSXXMLHelper::RawValue(tag, name), UINT32_MAX, &value) ? uint32_t(value)
                                                                                                : fallback;
}

// Only "0" and "false" mean off, so an attribute that is missing counts as on, the schema's
// default for both "pivot" and "table".
bool TableStyleFlag(const XMLTag& tag, std::u16string_view name)
{
    std::u16string_view value = XLSXXMLHelper::RawValue(tag, name);
    return !(value == u"0" || value == u"false");
}

} // namespace

// The type code is the position in the table, so "wholeTable" is 0 and "headerRow" 9, and
// reordering the names would change the codes. An unknown or missing type leaves the field's
// initial value. The tag must not be null.
Ref<XLSXTableStyleElement> XLSXTableStyleElement::Create(XMLTag* tag)
{
    static constexpr std::u16string_view kTypes[]
        = { u"wholeTable", u"pageFieldLabels", u"pageFieldValues", u"firstColumnStripe", u"secondColumnStripe",
              u"firstRowStripe", u"secondRowStripe", u"lastColumn", u"firstColumn", u"headerRow", u"totalRow",
              u"firstHeaderCell", u"lastHeaderCell", u"firstTotalCell", u"lastTotalCell", u"firstSubtotalColumn",
              u"secondSubtotalColumn", u"thirdSubtotalColumn", u"blankRow", u"firstSubtotalRow", u"secondSubtotalRow",
              u"thirdSubtotalRow", u"firstColumnSubheading", u"secondColumnSubheading", u"thirdColumnSubheading",
              u"firstRowSubheading", u"secondRowSubheading", u"thirdRowSubheading" };
    Ref<XLSXTableStyleElement> element = adoptRef(new XLSXTableStyleElement(tag));
    element->m_uiDxfId = TableStyleNumber(*tag, u"dxfId", 0);
    element->m_uiSize = TableStyleNumber(*tag, u"size", 1);
    RefPtr<String> type = XLSXXMLHelper::DecodedValue(*tag, u"type");
    for (int32_t i = 0; type && i < int32_t(std::size(kTypes)); ++i) {
        if (kTypes[i] == type->View())
            element->m_eType = i;
    }
    return element;
}

// m_uiCount is the number the attribute states; the elements collected below may be more or fewer.
// Children are told by local name alone, with any prefix.
void XLSXTableStyle::DoSetup()
{
    XMLTag* element = GetXMLStyleTag();
    if (!element)
        return;
    m_psName = XLSXXMLHelper::DecodedValue(*element, u"name");
    m_uiCount = TableStyleNumber(*element, u"count", 0);
    m_bPivot = TableStyleFlag(*element, u"pivot");
    m_bTable = TableStyleFlag(*element, u"table");
    for (uint32_t i = 0, count = element->GetSubTagCount(); i < count; ++i) {
        XMLTag* child = element->GetSubTag(i);
        if (XMLNamespaceScope::LocalName(child->NameView()) == u"tableStyleElement")
            m_pTableStyleElements.push_back(XLSXTableStyleElement::Create(child));
    }
}

XLSXStyles::XLSXStyles(OpenXMLDocument* document) : Styles_(document)
{
    m_uri = std::u16string(OpenXMLNamespaces::kSpreadsheetML);
}

// Rebuilds the state for another document, or for none when null. The entries point at tags of the
// old tree and the indexes hold positions in the old lists, so lists, built flags and indexes have
// to be reset together; a flag left true would keep the new document's list empty.
void XLSXStyles::Attach(XMLDocument* document)
{
    SetXMLDocument(document);
    m_scope = XMLNamespaceScope();
    m_uri = std::u16string(OpenXMLNamespaces::kSpreadsheetML);
    m_prefix.clear();
    m_pXLSXCellXfs.clear(), m_pXLSXCellStyleXfs.clear(), m_pXLSXFontStyles.clear(), m_pXLSXFillStyles.clear();
    m_pXLSXBorderStyles.clear(), m_pXLSXNumFmtStyles.clear(), m_pXLSXCellStyles.clear(), m_pXLSXDxfStyles.clear();
    m_pXLSXTableStyles.clear();
    m_bCellXfs = m_bCellStyleXfs = m_bFonts = m_bFills = m_bBorders = m_bNumFmts = m_bCellStyles = m_bDxfs
        = m_bTableStyles = false;
    m_fontIndex.clear(), m_fillIndex.clear(), m_borderIndex.clear(), m_numFmtIndex.clear();
    m_fontsKeyed = m_fillsKeyed = m_bordersKeyed = m_numFmtsKeyed = 0;
    XMLTag* root = document ? document->GetRootTag() : nullptr;
    if (!root || !root->HasName())
        return;
    std::u16string_view uri = m_scope.NamespaceOf(*root);
    if (XLSXXMLHelper::IsSpreadsheetML(uri))
        m_uri = std::u16string(uri);
    // The root's prefix goes on each new element: with "x" NameFor("font") gives "x:font", with
    // none just "font".
    m_prefix = std::u16string(XMLNamespaceScope::Prefix(root->NameView()));
    m_scope.Enter(*root);
}

bool XLSXStyles::Is(const XMLTag& tag, std::u16string_view local) const
{
    return tag.HasName() && XMLNamespaceScope::LocalName(tag.NameView()) == local && m_scope.NameIs(tag, m_uri, local);
}

Ref<String> XLSXStyles::NameFor(std::u16string_view local) const
{
    return XLSXXMLHelper::QualifiedName(m_prefix, local);
}

XMLTag* XLSXStyles::GetOrCreateRoot()
{
    XMLDocument* document = GetXMLDocument();
    XMLTag* root = document ? document->GetRootTag() : nullptr;
    if (root && root->HasName())
        return root;
    // A part without a root (or without a part) starts a new "styleSheet".
    Ref<XMLDocument> fresh = XMLDocument::Create();
    Ref<XMLTag> styleSheet = XMLTag::Create(KSTR("styleSheet"), false, false);
    styleSheet->AddAttribute(KSTR("xmlns"), String::Create(OpenXMLNamespaces::kSpreadsheetML).get());
    fresh->ReplaceRootTag(std::move(styleSheet));
    // Attach resets the built flags, so they are set again after it. A creation may be under way
    // at this point and pushes its own entry: with the flag false, the next getter would read the
    // new tag as well and the list would hold the entry twice.
    Attach(fresh.get());
    // Every list was empty and stays the one the creations append to.
    m_bCellXfs = m_bCellStyleXfs = m_bFonts = m_bFills = m_bBorders = m_bNumFmts = m_bCellStyles = m_bDxfs
        = m_bTableStyles = true;
    MarkChanged();
    return fresh->GetRootTag();
}

XMLTag* XLSXStyles::FindRootChild(std::u16string_view local) const
{
    XMLDocument* document = GetXMLDocument();
    XMLTag* root = document ? document->GetRootTag() : nullptr;
    if (!root || !Is(*root, u"styleSheet"))
        return nullptr;
    return FindChild(*root, local);
}

XMLTag* XLSXStyles::FindChild(const XMLTag& parent, std::u16string_view local, uint32_t n) const
{
    for (uint32_t i = 0, count = parent.GetSubTagCount(); i < count; ++i) {
        XMLTag* child = parent.GetSubTag(i);
        // n falls only on a match, since && stops first for other tags: n = 2 gives the third
        // child of that name.
        if (Is(*child, local) && n-- == 0)
            return child;
    }
    return nullptr;
}

// Keeps the children in the order the schema asks for. With "fonts" and "cellXfs" present, a new
// "fills" stops at the first child whose name comes later in the order, "cellXfs", and goes in at
// index 1. Children not in the order are passed over, and a name not in it is appended.
XMLTag* XLSXStyles::GetOrCreateOrderedChild(
    XMLTag& parent, std::u16string_view local, std::initializer_list<std::u16string_view> order)
{
    if (XMLTag* child = FindChild(parent, local))
        return child;
    auto position = std::find(order.begin(), order.end(), local);
    uint32_t index = parent.GetSubTagCount();
    for (uint32_t i = 0; i < parent.GetSubTagCount() && position != order.end(); ++i) {
        const XMLTag& child = *parent.GetSubTag(i);
        bool later = std::any_of(position + 1, order.end(), [&](std::u16string_view name) { return Is(child, name); });
        if (later) {
            index = i;
            break;
        }
    }
    MarkChanged();
    return parent.CreateSubTagEx(NameFor(local).get(), false, index);
}

XMLTag* XLSXStyles::GetOrCreateListTag(std::u16string_view local)
{
    XMLTag* root = GetOrCreateRoot();
    return GetOrCreateOrderedChild(*root, local, kListOrder);
}

// Makes one entry for each child, whatever its name, so that positions in the vector equal
// positions in the tree. The entries are only bound here; reading their values waits for Setup,
// which keeps a large list cheap to open.
template <typename T> void XLSXStyles::BuildList(std::vector<Ref<T>>& list, bool& built, std::u16string_view local)
{
    if (built)
        return;
    // Set before the lookup, so that a missing list counts as built and empty and later additions
    // go straight into the vector.
    built = true;
    XMLTag* listTag = FindRootChild(local);
    if (!listTag)
        return;
    list.reserve(listTag->GetSubTagCount());
    for (uint32_t i = 0, count = listTag->GetSubTagCount(); i < count; ++i) {
        Ref<T> entry = T::Create(this);
        entry->SetXMLStyleTag(listTag->GetSubTag(i));
        list.push_back(std::move(entry));
    }
}

const std::vector<Ref<XLSXXfStyle>>& XLSXStyles::GetXLSXCellXfs()
{
    BuildList(m_pXLSXCellXfs, m_bCellXfs, u"cellXfs");
    return m_pXLSXCellXfs;
}

const std::vector<Ref<XLSXXfStyle>>& XLSXStyles::GetXLSXCellStyleXfs()
{
    BuildList(m_pXLSXCellStyleXfs, m_bCellStyleXfs, u"cellStyleXfs");
    return m_pXLSXCellStyleXfs;
}

const std::vector<Ref<XLSXFontStyle>>& XLSXStyles::GetXLSXFontStyles()
{
    BuildList(m_pXLSXFontStyles, m_bFonts, u"fonts");
    return m_pXLSXFontStyles;
}

const std::vector<Ref<XLSXFillStyle>>& XLSXStyles::GetXLSXFillStyles()
{
    BuildList(m_pXLSXFillStyles, m_bFills, u"fills");
    return m_pXLSXFillStyles;
}

const std::vector<Ref<XLSXBorderStyle>>& XLSXStyles::GetXLSXBorderStyles()
{
    BuildList(m_pXLSXBorderStyles, m_bBorders, u"borders");
    return m_pXLSXBorderStyles;
}

const std::vector<Ref<XLSXNumFmtStyle>>& XLSXStyles::GetXLSXNumFmtStyles()
{
    BuildList(m_pXLSXNumFmtStyles, m_bNumFmts, u"numFmts");
    return m_pXLSXNumFmtStyles;
}

const std::vector<Ref<XLSXCellStyle>>& XLSXStyles::GetXLSXCellStyles()
{
    BuildList(m_pXLSXCellStyles, m_bCellStyles, u"cellStyles");
    return m_pXLSXCellStyles;
}

const std::vector<Ref<XLSXDxfStyle>>& XLSXStyles::GetXLSXDxfStyles()
{
    BuildList(m_pXLSXDxfStyles, m_bDxfs, u"dxfs");
    return m_pXLSXDxfStyles;
}

const std::vector<Ref<XLSXTableStyle>>& XLSXStyles::GetXLSXTableStyles()
{
    BuildList(m_pXLSXTableStyles, m_bTableStyles, u"tableStyles");
    return m_pXLSXTableStyles;
}

namespace {

// An index may be out of range: -1 or one past the end gives null. Testing the sign first keeps a
// negative index from turning into a huge unsigned one.
template <typename T> T* At(const std::vector<Ref<T>>& list, int64_t index)
{
    return index >= 0 && static_cast<uint64_t>(index) < list.size() ? list[index].get() : nullptr;
}

} // namespace

XLSXXfStyle* XLSXStyles::GetXLSXCellXf(int64_t index)
{
    return At(GetXLSXCellXfs(), index);
}

XLSXXfStyle* XLSXStyles::GetXLSXCellStyleXf(int64_t index)
{
    return At(GetXLSXCellStyleXfs(), index);
}

XLSXDxfStyle* XLSXStyles::GetXLSXDxfStyle(int64_t index)
{
    return At(GetXLSXDxfStyles(), index);
}

XLSXFontStyle* XLSXStyles::GetXLSXFontStyle(int64_t index)
{
    XLSXFontStyle* font = At(GetXLSXFontStyles(), index);
    // The font is parsed before it is handed out because IsPresent reads the mask without calling
    // Setup. The fill below gets the same treatment.
    return font ? (font->Setup(), font) : nullptr;
}

XLSXFillStyle* XLSXStyles::GetXLSXFillStyle(int64_t index)
{
    XLSXFillStyle* fill = At(GetXLSXFillStyles(), index);
    return fill ? (fill->Setup(), fill) : nullptr;
}

XLSXBorderStyle* XLSXStyles::GetXLSXBorderStyle(int64_t index)
{
    XLSXBorderStyle* border = At(GetXLSXBorderStyles(), index);
    return border ? (border->Setup(), border) : nullptr;
}

XLSXNumFmtStyle* XLSXStyles::GetXLSXNumFmtStyle(int32_t numFmtId)
{
    for (const Ref<XLSXNumFmtStyle>& style : GetXLSXNumFmtStyles()) {
        if (style->GetNumFmtId() == numFmtId)
            return style.get();
    }
    return nullptr;
}

// An entry in the file wins over the built-in code of the same id. One without a code gives an
// empty string, whereas null means that no code is known for the id.
RefPtr<String> XLSXStyles::ResolveNumFmtCode(int32_t numFmtId)
{
    if (XLSXNumFmtStyle* style = GetXLSXNumFmtStyle(numFmtId))
        return style->GetFormatCode() ? RefPtr<String>(style->GetFormatCode()) : RefPtr<String>(String::Create(u""));
    if (numFmtId < 0)
        return nullptr;
    RefPtr<String> code = SpreadsheetBaseHelper::FormatStringFromFormatType(numFmtId);
    if (numFmtId == 0 && (!code || code->IsEmpty()))
        return String::Create(u"General");
    return code && !code->IsEmpty() ? code : nullptr;
}

// Names are compared exactly, case included. A null name is the same as an empty one and finds the
// first style without a name.
XLSXCellStyle* XLSXStyles::GetXLSXCellStyle(const String* name)
{
    std::u16string_view wanted = name ? name->View() : std::u16string_view();
    for (const Ref<XLSXCellStyle>& style : GetXLSXCellStyles()) {
        String* own = style->GetName();
        if ((own ? own->View() : std::u16string_view()) == wanted)
            return style.get();
    }
    return nullptr;
}

XLSXTableStyle* XLSXStyles::GetXLSXTableStyle(const String* name)
{
    std::u16string_view wanted = name ? name->View() : std::u16string_view();
    for (const Ref<XLSXTableStyle>& style : GetXLSXTableStyles()) {
        String* own = style->GetName();
        if ((own ? own->View() : std::u16string_view()) == wanted)
            return style.get();
    }
    return nullptr;
}

// Finds the lowest position whose entry equals candidate, or -1. Only entries added since the last
// call are keyed: with 5 entries and keyed at 3, entries 3 and 4 go in. A creation doesn't key its
// entry, so a copy has been filled in by the time the next search takes its key.
template <typename T>
int32_t XLSXStyles::FindIndexed(const std::vector<Ref<T>>& list,
    std::unordered_multimap<std::u16string, int32_t>& index, size_t& keyed, T* candidate)
{
    for (; keyed < list.size(); ++keyed)
        index.emplace(list[keyed]->MatchKey(), static_cast<int32_t>(keyed));
    if (!candidate)
        return -1;
    int32_t best = -1;
    auto [first, last] = index.equal_range(candidate->MatchKey());
    for (auto it = first; it != last; ++it) {
        // The key narrows the choice and Match decides, as different entries may share a key.
        // Equal keys come in no set order, hence the test for the smaller position.
        if ((best < 0 || it->second < best) && list[it->second]->Match(candidate))
            best = it->second;
    }
    return best;
}

int32_t XLSXStyles::FindXLSXFontStyle(XLSXFontStyle* candidate)
{
    return FindIndexed(GetXLSXFontStyles(), m_fontIndex, m_fontsKeyed, candidate);
}

int32_t XLSXStyles::FindXLSXFillStyle(XLSXFillStyle* candidate)
{
    return FindIndexed(GetXLSXFillStyles(), m_fillIndex, m_fillsKeyed, candidate);
}

int32_t XLSXStyles::FindXLSXBorderStyle(XLSXBorderStyle* candidate)
{
    return FindIndexed(GetXLSXBorderStyles(), m_borderIndex, m_bordersKeyed, candidate);
}

// The code text is itself the key, so an equal key already means an equal format and no Match is
// needed. Null and empty codes share the empty key.
int32_t XLSXStyles::FindXLSXNumFmtStyle(XLSXNumFmtStyle* candidate)
{
    const std::vector<Ref<XLSXNumFmtStyle>>& list = GetXLSXNumFmtStyles();
    for (; m_numFmtsKeyed < list.size(); ++m_numFmtsKeyed) {
        String* code = list[m_numFmtsKeyed]->GetFormatCode();
        m_numFmtIndex.emplace(
            code ? std::u16string(code->View()) : std::u16string(), static_cast<int32_t>(m_numFmtsKeyed));
    }
    if (!candidate)
        return -1;
    String* code = candidate->GetFormatCode();
    auto [first, last] = m_numFmtIndex.equal_range(code ? std::u16string(code->View()) : std::u16string());
    int32_t best = -1;
    for (auto it = first; it != last; ++it)
        best = best < 0 ? it->second : std::min(best, it->second);
    return best;
}

// count is the list's size with the new entry, which the caller works out before the call. The
// list element is made in its schema place if missing.
XMLTag* XLSXStyles::AppendEntryTag(std::u16string_view list, std::u16string_view entry, uint32_t count)
{
    XMLTag* listTag = GetOrCreateListTag(list);
    XMLTag* element = listTag->CreateSubTag(NameFor(entry).get(), false);
    XLSXHelper::SetNumber(*listTag, u"count", count);
    MarkChanged();
    return element;
}

XLSXXfStyle* XLSXStyles::CreateXLSXCellXf()
{
    // The list has to be built before the tag is added. Built afterwards, it would take in the new
    // tag, and the push_back below would add a second entry for it. The other creations begin the
    // same way.
    GetXLSXCellXfs();
    XMLTag* element = AppendEntryTag(u"cellXfs", u"xf", static_cast<uint32_t>(m_pXLSXCellXfs.size() + 1));
    Ref<XLSXXfStyle> xf = XLSXXfStyle::Create(this);
    // Bound before the ids are set, so that the setters have an element to write to even though
    // each id is 0.
    xf->SetXMLStyleTag(element);
    xf->SetNumberFormatId(0);
    xf->SetFontId(0);
    xf->SetFillId(0);
    xf->SetBorderId(0);
    xf->SetXfId(0);
    m_pXLSXCellXfs.push_back(xf);
    return m_pXLSXCellXfs.back().get();
}

XLSXFontStyle* XLSXStyles::CreateXLSXFontStyle(bool withDefaults)
{
    GetXLSXFontStyles();
    XMLTag* element = AppendEntryTag(u"fonts", u"font", static_cast<uint32_t>(m_pXLSXFontStyles.size() + 1));
    // The defaults are written as XML before the entry is bound, and its Setup then reads them: 11
    // points, theme colour 1, Calibri, family 2, minor. Without them the element stays empty and
    // the fields keep their own defaults, 12 points and no name.
    if (withDefaults) {
        XLSXHelper::SetText(*element->CreateSubTag(NameFor(u"sz").get(), false), u"val", u"11");
        XLSXHelper::SetText(*element->CreateSubTag(NameFor(u"color").get(), false), u"theme", u"1");
        XLSXHelper::SetText(*element->CreateSubTag(NameFor(u"name").get(), false), u"val", u"Calibri");
        XLSXHelper::SetText(*element->CreateSubTag(NameFor(u"family").get(), false), u"val", u"2");
        XLSXHelper::SetText(*element->CreateSubTag(NameFor(u"scheme").get(), false), u"val", u"minor");
    }
    Ref<XLSXFontStyle> font = XLSXFontStyle::Create(this);
    font->SetXMLStyleTag(element);
    m_pXLSXFontStyles.push_back(font);
    return m_pXLSXFontStyles.back().get();
}

XLSXFillStyle* XLSXStyles::CreateXLSXFillStyle()
{
    GetXLSXFillStyles();
    XMLTag* element = AppendEntryTag(u"fills", u"fill", static_cast<uint32_t>(m_pXLSXFillStyles.size() + 1));
    XLSXHelper::SetText(*element->CreateSubTag(NameFor(u"patternFill").get(), false), u"patternType", u"none");
    Ref<XLSXFillStyle> fill = XLSXFillStyle::Create(this);
    fill->SetXMLStyleTag(element);
    m_pXLSXFillStyles.push_back(fill);
    return m_pXLSXFillStyles.back().get();
}

XLSXBorderStyle* XLSXStyles::CreateXLSXBorderStyle()
{
    GetXLSXBorderStyles();
    XMLTag* element = AppendEntryTag(u"borders", u"border", static_cast<uint32_t>(m_pXLSXBorderStyles.size() + 1));
    for (std::u16string_view side : { u"left", u"right", u"top", u"bottom", u"diagonal" })
        element->CreateSubTag(NameFor(side).get(), false);
    Ref<XLSXBorderStyle> border = XLSXBorderStyle::Create(this);
    border->SetXMLStyleTag(element);
    m_pXLSXBorderStyles.push_back(border);
    return m_pXLSXBorderStyles.back().get();
}

// A null source gives a plain new entry. The optional values are copied only where the source
// states them, so the copy leaves the same ones unstated; the holder keeps source alive while the
// list changes.
XLSXXfStyle* XLSXStyles::CopyXLSXCellXf(XLSXXfStyle* source)
{
    RefPtr<XLSXXfStyle> protect(source);
    XLSXXfStyle* xf = CreateXLSXCellXf();
    if (!source)
        return xf;
    xf->SetNumberFormatId(source->GetNumberFormatId());
    xf->SetFontId(source->GetFontId());
    xf->SetFillId(source->GetFillId());
    xf->SetBorderId(source->GetBorderId());
    xf->SetXfId(source->GetXfId());
    xf->SetApplyNumberFormat(source->GetApplyNumberFormat());
    xf->SetApplyFont(source->GetApplyFont());
    xf->SetApplyBorder(source->GetApplyBorder());
    xf->SetApplyFill(source->GetApplyFill());
    xf->SetApplyProtection(source->GetApplyProtection());
    if (source->IsPresent(XLSXXfStyle::kHidden))
        xf->SetHidden(source->GetHidden());
    if (source->IsPresent(XLSXXfStyle::kLocked))
        xf->SetLocked(source->GetLocked());
    // Setting hidden may have set the apply flag; the source's stands.
    xf->SetApplyProtection(source->GetApplyProtection());
    xf->SetApplyAlignment(source->GetApplyAlignment());
    if (source->IsPresent(XLSXXfStyle::kJustifyLastLine))
        xf->SetJustifyLastLine(source->GetJustifyLastLine());
    if (source->IsPresent(XLSXXfStyle::kShrinkToFit))
        xf->SetShrinkToFit(source->GetShrinkToFit());
    if (source->IsPresent(XLSXXfStyle::kWrapText))
        xf->SetWrapText(source->GetWrapText());
    if (source->IsPresent(XLSXXfStyle::kHorizontal))
        xf->SetHorizontalAlignment(source->GetHorizontalAlignment());
    if (source->IsPresent(XLSXXfStyle::kVertical))
        xf->SetVerticalAlignment(source->GetVerticalAlignment());
    if (source->IsPresent(XLSXXfStyle::kIndent))
        xf->SetIndent(source->GetIndent());
    if (source->IsPresent(XLSXXfStyle::kReadingOrder))
        xf->SetReadingOrder(source->GetReadingOrder());
    if (source->IsPresent(XLSXXfStyle::kTextRotation))
        xf->SetTextRotation(source->GetTextRotation());
    if (source->IsPresent(XLSXXfStyle::kPivotButton))
        xf->SetPivotButton(source->GetPivotButton());
    if (source->IsPresent(XLSXXfStyle::kQuotePrefix))
        xf->SetQuotePrefix(source->GetQuotePrefix());
    return xf;
}

XLSXFontStyle* XLSXStyles::CopyXLSXFontStyle(XLSXFontStyle* source)
{
    RefPtr<XLSXFontStyle> protect(source);
    // With no source the copy is made from font 0, and only when there are no fonts at all does it
    // start from the built-in values.
    if (!source && !GetXLSXFontStyles().empty()) {
        source = GetXLSXFontStyle(0);
        protect = source;
    }
    XLSXFontStyle* font = CreateXLSXFontStyle(!source);
    if (!source)
        return font;
    source->Setup();
    uint32_t mask = source->GetPresenceMask();
    if (mask & XLSXFontStyle::kSize)
        font->SetFontSize(source->GetFontSize());
    // The test is for a colour object and not for the bit, so a colour that was set without kColor
    // is copied too. The bit is set by hand because GetOrCreateColorSettings leaves it alone.
    if (XLSXColorSettings* color = source->GetColorSettings()) {
        font->GetOrCreateColorSettings()->Copy(color);
        font->SetPresence(XLSXFontStyle::kColor, true);
    }
    // Name first, as in ApplyChange: SetFontName drops family and scheme.
    if (mask & XLSXFontStyle::kName)
        font->SetFontName(source->GetFontName());
    if (mask & XLSXFontStyle::kFamily)
        font->SetFamily(source->GetFamily());
    if (mask & XLSXFontStyle::kScheme)
        font->SetScheme(source->GetScheme());
    if (mask & XLSXFontStyle::kBold)
        font->SetBold(source->GetBold());
    if (mask & XLSXFontStyle::kItalic)
        font->SetItalic(source->GetItalic());
    if (mask & XLSXFontStyle::kUnderline)
        font->SetUnderline(source->GetUnderline());
    if (mask & XLSXFontStyle::kVertAlign)
        font->SetVertAlign(source->GetVertAlign());
    if (mask & XLSXFontStyle::kCharset)
        font->SetCharset(source->GetCharset());
    if (mask & XLSXFontStyle::kCondense)
        font->SetCondense(source->GetCondense());
    if (mask & XLSXFontStyle::kExtend)
        font->SetExtend(source->GetExtend());
    if (mask & XLSXFontStyle::kOutline)
        font->SetOutline(source->GetOutline());
    if (mask & XLSXFontStyle::kShadow)
        font->SetShadow(source->GetShadow());
    if (mask & XLSXFontStyle::kStrike)
        font->SetStrike(source->GetStrike());
    return font;
}

XLSXFillStyle* XLSXStyles::CopyXLSXFillStyle(XLSXFillStyle* source)
{
    RefPtr<XLSXFillStyle> protect(source);
    XLSXFillStyle* fill = CreateXLSXFillStyle();
    if (!source)
        return fill;
    source->Setup();
    // A gradient replaces the whole content of the fill, so colours and pattern aren't copied as
    // well.
    if (source->IsPresent(XLSXFillStyle::kGradient) && source->GetGradientFill()) {
        fill->SetGradientFill(source->GetGradientFill());
        return fill;
    }
    if (source->IsPresent(XLSXFillStyle::kFgColor) && source->GetFgColorSettings())
        fill->GetOrCreateFgColorSettings()->Copy(source->GetFgColorSettings());
    if (source->IsPresent(XLSXFillStyle::kBgColor) && source->GetBgColorSettings())
        fill->GetOrCreateBgColorSettings()->Copy(source->GetBgColorSettings());
    if (source->IsPresent(XLSXFillStyle::kPattern))
        fill->SetPatternType(source->GetPatternType());
    // The new fill's fields follow what was written.
    fill->SetPresence(source->GetPresenceMask() & (XLSXFillStyle::kFgColor | XLSXFillStyle::kBgColor), true);
    return fill;
}

XLSXBorderStyle* XLSXStyles::CopyXLSXBorderStyle(XLSXBorderStyle* source)
{
    RefPtr<XLSXBorderStyle> protect(source);
    XLSXBorderStyle* border = CreateXLSXBorderStyle();
    if (!source)
        return border;
    border->SetDiagonalUp(source->GetDiagonalUp());
    border->SetDiagonalDown(source->GetDiagonalDown());
    for (int32_t side : { XLSXBorderStyle::kLeft, XLSXBorderStyle::kRight, XLSXBorderStyle::kTop,
             XLSXBorderStyle::kBottom, XLSXBorderStyle::kDiagonal }) {
        XLSXBorderSettings* from = source->GetBorderSettings(side, true);
        XLSXBorderSettings* to = border->GetBorderSettings(side, true);
        if (from && to)
            to->Copy(from);
    }
    return border;
}

// Returns the id of an entry with this code or adds one. New ids start at 164, since lower ones
// are reserved for built-in formats: with 164 and 170 in use the next is 171, and gaps aren't
// filled. Built-in codes aren't searched, so a code that equals one still gets its own entry. -1
// means that the ids have run out.
int32_t XLSXStyles::GetOrCreateXLSXNumFmtStyle(const String* code)
{
    Ref<XLSXNumFmtStyle> candidate = XLSXNumFmtStyle::Create(code);
    int32_t found = FindXLSXNumFmtStyle(candidate.get());
    if (found >= 0)
        return m_pXLSXNumFmtStyles[found]->GetNumFmtId();
    int32_t largest = 163;
    for (const Ref<XLSXNumFmtStyle>& style : m_pXLSXNumFmtStyles)
        largest = std::max(largest, style->GetNumFmtId());
    // Tested before adding 1, which would overflow a signed int.
    if (largest == INT32_MAX)
        return -1;
    int32_t id = largest + 1;
    XMLTag* element = AppendEntryTag(u"numFmts", u"numFmt", static_cast<uint32_t>(m_pXLSXNumFmtStyles.size() + 1));
    Ref<XLSXNumFmtStyle> style = XLSXNumFmtStyle::Create(this);
    style->SetXMLStyleTag(element);
    style->SetNumFmtId(id);
    style->SetFormatCode(code);
    m_pXLSXNumFmtStyles.push_back(style);
    return id;
}

// Gives the index of a cell format like the one at index but with numFmtId. With 8 formats, moving
// entry 2 from id 0 to 14 returns an entry that has 14 and otherwise matches entry 2, or else adds
// a copy at 8. Entry 2 itself is left alone, as other cells may use it. An index of -1 or out of
// range starts from no base, with id 0.
int32_t XLSXStyles::SetNumFmtId(int32_t index, int32_t numFmtId, int32_t unchanged)
{
    XLSXXfStyle* base = index == -1 ? nullptr : GetXLSXCellXf(index);
    RefPtr<XLSXXfStyle> protect(base);
    int32_t current = base ? base->GetNumberFormatId() : 0;
    if (numFmtId == current)
        return unchanged;
    const std::vector<Ref<XLSXXfStyle>>& xfs = GetXLSXCellXfs();
    for (size_t i = 0; i < xfs.size(); ++i) {
        XLSXXfStyle* xf = xfs[i].get();
        if (xf == base)
            continue;
        if (xf->GetNumberFormatId() == numFmtId && xf->Match(base, XLSXXfStyle::kAllButNumberFormat))
            return static_cast<int32_t>(i);
    }
    XLSXXfStyle* copy = base ? CopyXLSXCellXf(base) : CreateXLSXCellXf();
    copy->SetNumberFormatId(numFmtId);
    return static_cast<int32_t>(m_pXLSXCellXfs.size() - 1);
}

// unchanged comes back in two cases: no id is left, or the format has the code's id already.
int32_t XLSXStyles::SetFormatCode(int32_t index, const String* code, int32_t unchanged)
{
    int32_t id = GetOrCreateXLSXNumFmtStyle(code);
    return id < 0 ? unchanged : SetNumFmtId(index, id, unchanged);
}

// Reads the tree without building the list. index counts the children named entry, not all
// children.
XMLTag* XLSXStyles::GetStyleXMLTag(std::u16string_view list, std::u16string_view entry, uint32_t index) const
{
    XMLTag* listTag = FindRootChild(list);
    return listTag ? FindChild(*listTag, entry, index) : nullptr;
}

// Works on the tree as well. An entry without a "numFmtId" reads as 0 and is thus found for id 0.
XMLTag* XLSXStyles::GetNumFmt(int32_t numFmtId) const
{
    XMLTag* listTag = FindRootChild(u"numFmts");
    if (!listTag)
        return nullptr;
    for (uint32_t i = 0, count = listTag->GetSubTagCount(); i < count; ++i) {
        XMLTag* child = listTag->GetSubTag(i);
        if (Is(*child, u"numFmt") && XLSXHelper::Int32(*child, u"numFmtId", 0) == numFmtId)
            return child;
    }
    return nullptr;
}

} // namespace kelmo
