/*
 * Parses one "xf" element into fields and keeps the two in step: with an element attached, an edit
 * changes the field and the attribute together. DoSetup, reached through Setup(), also records in
 * m_dwPresenceMask which attributes were there; the apply flags have no bit in it. Alignment and
 * protection settings live in child elements that the setters fetch or create through ChildTag, so
 * after a run of such edits the two Sync methods drop a child left empty and settle its apply
 * flag. Without an element the setters work on the fields alone.
 */
#include "Engine/XLSX/Styles/XLSXXfStyle.h"

#include "Engine/XLSX/XLSXHelper.h"
#include "Engine/XLSX/Styles/XLSXStyles.h"
#include "Engine/XLSX/XLSXXMLHelper.h"

namespace kelmo {

// styles may be null: DoSetup then returns early and the entry keeps its initial values, which is
// how Match gets its blank format.
XLSXXfStyle::XLSXXfStyle(XLSXStyles* styles) : OXMLStyle_(styles) { }

Ref<XLSXXfStyle> XLSXXfStyle::Create(XLSXStyles* styles)
{
    return adoptRef(new XLSXXfStyle(styles));
}

// The downcast holds because the constructor accepts nothing but an XLSXStyles; null stays null,
// so callers test the result.
XLSXStyles* XLSXXfStyle::Owner() const
{
    return static_cast<XLSXStyles*>(m_pStyles);
}

// Fills the fields from the element and its two optional children. A field whose attribute is
// missing keeps its initial value and its presence bit stays clear, so "absent" and "written with
// the default value" can be told apart. Detached entries return before they are counted as parsed.
void XLSXXfStyle::DoSetup()
{
    XMLTag* element = GetXMLStyleTag();
    XLSXStyles* owner = Owner();
    if (!element || !owner)
        return;
    owner->NoteParsed();
    const XMLTag& tag = *element;
    m_b3ApplyBorder = XLSXHelper::TriState(tag, u"applyBorder");
    m_b3ApplyFill = XLSXHelper::TriState(tag, u"applyFill");
    m_b3ApplyFont = XLSXHelper::TriState(tag, u"applyFont");
    m_b3ApplyNumberFormat = XLSXHelper::TriState(tag, u"applyNumberFormat");
    m_b3ApplyProtection = XLSXHelper::TriState(tag, u"applyProtection");
    m_b3ApplyAlignment = XLSXHelper::TriState(tag, u"applyAlignment");
    struct Id {
        std::u16string_view name;
        int32_t XLSXXfStyle::*field;
        uint32_t bit;
    };
    // Each row ties an attribute to its field and presence bit, so one loop reads all five ids. A
    // new id attribute needs a row here and a matching term in Match.
    static constexpr Id kIds[] = { { u"borderId", &XLSXXfStyle::m_iBorderId, kBorderId },
        { u"fillId", &XLSXXfStyle::m_iFillId, kFillId }, { u"fontId", &XLSXXfStyle::m_iFontId, kFontId },
        { u"numFmtId", &XLSXXfStyle::m_iNumberFormatId, kNumberFormatId }, { u"xfId", &XLSXXfStyle::m_iXfId, kXfId } };
    for (const Id& id : kIds) {
        bool present = false;
        // An id that is no 32-bit integer indexes nothing.
        int32_t value = XLSXHelper::Int32(tag, id.name, -1, &present);
        if (present) {
            // Reached for an unreadable id too: fontId="abc" stores -1 and still sets kFontId,
            // whereas a missing fontId touches neither field nor bit.
            this->*id.field = value;
            m_dwPresenceMask |= id.bit;
        }
    }
    // Shared by the reads below: each one refills it, so it has to be tested before the next read.
    // The comma in the statements under each test keeps the value and its bit under the same
    // condition.
    bool present = false;
    std::u16string_view flag = XLSXXMLHelper::RawValue(tag, u"pivotButton", &present);
    if (present)
        m_bPivotButton = XLSXHelper::BoolFromString(flag), m_dwPresenceMask |= kPivotButton;
    flag = XLSXXMLHelper::RawValue(tag, u"quotePrefix", &present);
    if (present)
        m_bQuotePrefix = XLSXHelper::BoolFromString(flag), m_dwPresenceMask |= kQuotePrefix;

    if (XMLTag* protection = owner->FindChild(tag, u"protection")) {
        flag = XLSXXMLHelper::RawValue(*protection, u"hidden", &present);
        if (present)
            m_b3Hidden = XLSXHelper::BoolFromString(flag) ? 1 : 0, m_dwPresenceMask |= kHidden;
        flag = XLSXXMLHelper::RawValue(*protection, u"locked", &present);
        if (present)
            m_b3Locked = XLSXHelper::BoolFromString(flag) ? 1 : 0, m_dwPresenceMask |= kLocked;
    }
    if (XMLTag* alignment = owner->FindChild(tag, u"alignment")) {
        const XMLTag& a = *alignment;
        std::u16string_view value = XLSXXMLHelper::RawValue(a, u"horizontal", &present);
        if (present) {
            // An empty value counts as code 0. An unknown word gives a negative code, which leaves
            // the field alone but still sets the presence bit below, as the attribute does exist.
            int32_t code = value.empty() ? 0 : XLSXHelper::CodeOf(XLSXHelper::HorizontalAlignments(), value);
            if (code >= 0)
                m_eHorizontalAlignment = code;
            m_dwPresenceMask |= kHorizontal;
        }
        value = XLSXXMLHelper::RawValue(a, u"vertical", &present);
        if (present) {
            // Here an empty value means 2, the code that SetVerticalAlignment expresses by leaving
            // the attribute out.
            int32_t code = value.empty() ? 2 : XLSXHelper::CodeOf(XLSXHelper::VerticalAlignments(), value);
            if (code >= 0)
                m_eVerticalAlignment = code;
            m_dwPresenceMask |= kVertical;
        }
        m_uiIndent = XLSXHelper::UInt32(a, u"indent", 0, &present);
        // Presence of the three numeric settings is asked of the attribute itself, so it does not
        // depend on whether the number could be read.
        if (XLSXXMLHelper::FindAttribute(a, u"indent"))
            m_dwPresenceMask |= kIndent;
        m_uiReadingOrder = XLSXHelper::UInt32(a, u"readingOrder", 0);
        if (XLSXXMLHelper::FindAttribute(a, u"readingOrder"))
            m_dwPresenceMask |= kReadingOrder;
        m_uiTextRotation = XLSXHelper::UInt32(a, u"textRotation", 0);
        if (XLSXXMLHelper::FindAttribute(a, u"textRotation"))
            m_dwPresenceMask |= kTextRotation;
        value = XLSXXMLHelper::RawValue(a, u"justifyLastLine", &present);
        if (present)
            m_bJustifyLastLine = XLSXHelper::BoolFromString(value), m_dwPresenceMask |= kJustifyLastLine;
        value = XLSXXMLHelper::RawValue(a, u"shrinkToFit", &present);
        if (present)
            m_bShrinkToFit = XLSXHelper::BoolFromString(value), m_dwPresenceMask |= kShrinkToFit;
        value = XLSXXMLHelper::RawValue(a, u"wrapText", &present);
        if (present)
            m_bWrapText = XLSXHelper::BoolFromString(value), m_dwPresenceMask |= kWrapText;
    }
}

// Shared by the four ids that have an apply flag. The field keeps id as given, while the attribute
// is never below 0. With id 3, SetFontId writes fontId="3" applyFont="1"; with -1 it keeps -1 in
// the field, writes fontId="0" and removes applyFont.
void XLSXXfStyle::SetStyleId(
    std::u16string_view applyName, std::u16string_view idName, int32_t id, int32_t& field, int32_t& apply, uint32_t bit)
{
    // Parsing has to come before the change: a first parse running later would overwrite the field
    // from the element, turning the -1 of SetFontId(-1) into 0.
    Setup();
    field = id;
    apply = id > 0 ? 1 : -1;
    m_dwPresenceMask |= bit;
    if (XMLTag* element = GetXMLStyleTag()) {
        XLSXHelper::SetNumber(*element, idName, id > 0 ? id : 0);
        if (id > 0)
            XLSXHelper::SetText(*element, applyName, u"1");
        else
            XLSXHelper::Remove(*element, applyName);
    }
}

void XLSXXfStyle::SetBorderId(int32_t id)
{
    SetStyleId(u"applyBorder", u"borderId", id, m_iBorderId, m_b3ApplyBorder, kBorderId);
}

void XLSXXfStyle::SetFillId(int32_t id)
{
    SetStyleId(u"applyFill", u"fillId", id, m_iFillId, m_b3ApplyFill, kFillId);
}

void XLSXXfStyle::SetFontId(int32_t id)
{
    SetStyleId(u"applyFont", u"fontId", id, m_iFontId, m_b3ApplyFont, kFontId);
}

void XLSXXfStyle::SetNumberFormatId(int32_t id)
{
    SetStyleId(u"applyNumberFormat", u"numFmtId", id, m_iNumberFormatId, m_b3ApplyNumberFormat, kNumberFormatId);
}

// No apply flag goes with xfId, so this bypasses SetStyleId; id is written unclamped.
void XLSXXfStyle::SetXfId(int32_t id)
{
    Setup();
    m_iXfId = id;
    m_dwPresenceMask |= kXfId;
    if (XMLTag* element = GetXMLStyleTag())
        XLSXHelper::SetNumber(*element, u"xfId", id);
}

// Three states: -1 removes the attribute, 1 writes "1", and any other value, 2 for instance, is
// stored and written as 0. No presence bit changes.
void XLSXXfStyle::SetApply(std::u16string_view name, int32_t value, int32_t& field)
{
    field = value == -1 ? -1 : value == 1 ? 1 : 0;
    if (XMLTag* element = GetXMLStyleTag()) {
        if (value == -1)
            XLSXHelper::Remove(*element, name);
        else
            XLSXHelper::SetText(*element, name, value == 1 ? u"1" : u"0");
    }
}

void XLSXXfStyle::SetApplyBorder(int32_t value)
{
    SetApply(u"applyBorder", value, m_b3ApplyBorder);
}

void XLSXXfStyle::SetApplyFill(int32_t value)
{
    SetApply(u"applyFill", value, m_b3ApplyFill);
}

void XLSXXfStyle::SetApplyFont(int32_t value)
{
    SetApply(u"applyFont", value, m_b3ApplyFont);
}

void XLSXXfStyle::SetApplyNumberFormat(int32_t value)
{
    SetApply(u"applyNumberFormat", value, m_b3ApplyNumberFormat);
}

void XLSXXfStyle::SetApplyAlignment(int32_t value)
{
    SetApply(u"applyAlignment", value, m_b3ApplyAlignment);
}

void XLSXXfStyle::SetApplyProtection(int32_t value)
{
    SetApply(u"applyProtection", value, m_b3ApplyProtection);
}

// Null for a detached entry, so callers test it before writing. Otherwise the child is created if
// missing, in the order the schema demands: a new "protection" goes after "alignment" and before
// "extLst".
XMLTag* XLSXXfStyle::ChildTag(std::u16string_view local)
{
    XMLTag* element = GetXMLStyleTag();
    XLSXStyles* owner = Owner();
    if (!element || !owner)
        return nullptr;
    return owner->GetOrCreateOrderedChild(*element, local, { u"alignment", u"protection", u"extLst" });
}

// 0 and -1 both remove the attribute, since an absent "hidden" means not hidden; they differ in
// the field and in what SetPresence is told. Any other value means hidden. The child is created
// even when there is nothing to remove, and SyncProtectionTagAndApply clears it away if it stays
// empty.
void XLSXXfStyle::SetHidden(int32_t value)
{
    Setup();
    XMLTag* protection = ChildTag(u"protection");
    if (value == 0 || value == -1) {
        m_b3Hidden = value;
        SetPresence(kHidden, value == 0);
        if (protection)
            XLSXHelper::Remove(*protection, u"hidden");
        return;
    }
    m_b3Hidden = 1;
    m_dwPresenceMask |= kHidden;
    if (protection)
        XLSXHelper::SetText(*protection, u"hidden", u"1");
    SetApplyProtection(1);
}

// The mirror of SetHidden, because cells are locked by default: 1 and -1 remove the attribute, and
// any other value writes "0". applyProtection is not touched here; SyncProtectionTagAndApply sets
// it.
void XLSXXfStyle::SetLocked(int32_t value)
{
    Setup();
    XMLTag* protection = ChildTag(u"protection");
    if (value == 1 || value == -1) {
        m_b3Locked = value;
        SetPresence(kLocked, value == 1);
        if (protection)
            XLSXHelper::Remove(*protection, u"locked");
        return;
    }
    m_b3Locked = 0;
    m_dwPresenceMask |= kLocked;
    if (protection)
        XLSXHelper::SetText(*protection, u"locked", u"0");
}

void XLSXXfStyle::SetPivotButton(bool value)
{
    Setup();
    m_bPivotButton = value;
    m_dwPresenceMask |= kPivotButton;
    if (XMLTag* element = GetXMLStyleTag())
        XLSXHelper::SetText(*element, u"pivotButton", value ? u"1" : u"0");
}

void XLSXXfStyle::SetQuotePrefix(bool value)
{
    Setup();
    m_bQuotePrefix = value;
    m_dwPresenceMask |= kQuotePrefix;
    if (XMLTag* element = GetXMLStyleTag())
        XLSXHelper::SetText(*element, u"quotePrefix", value ? u"1" : u"0");
}

// 0 is expressed by removing the attribute, yet the field's presence bit stays set. On a format
// without alignment, SetIndent(0) leaves an empty "alignment" behind for SyncAlignmentTagAndApply
// to delete.
void XLSXXfStyle::SetIndent(uint32_t value)
{
    Setup();
    m_uiIndent = value;
    m_dwPresenceMask |= kIndent;
    if (XMLTag* alignment = ChildTag(u"alignment")) {
        if (value)
            XLSXHelper::SetNumber(*alignment, u"indent", value);
        else
            XLSXHelper::Remove(*alignment, u"indent");
    }
}

void XLSXXfStyle::SetJustifyLastLine(bool value)
{
    Setup();
    m_bJustifyLastLine = value;
    m_dwPresenceMask |= kJustifyLastLine;
    if (XMLTag* alignment = ChildTag(u"alignment"))
        XLSXHelper::SetText(*alignment, u"justifyLastLine", value ? u"1" : u"0");
}

void XLSXXfStyle::SetReadingOrder(uint32_t value)
{
    Setup();
    m_uiReadingOrder = value;
    m_dwPresenceMask |= kReadingOrder;
    if (XMLTag* alignment = ChildTag(u"alignment"))
        XLSXHelper::SetNumber(*alignment, u"readingOrder", value);
}

void XLSXXfStyle::SetShrinkToFit(bool value)
{
    Setup();
    m_bShrinkToFit = value;
    m_dwPresenceMask |= kShrinkToFit;
    if (XMLTag* alignment = ChildTag(u"alignment"))
        XLSXHelper::SetText(*alignment, u"shrinkToFit", value ? u"1" : u"0");
}

void XLSXXfStyle::SetTextRotation(uint32_t value)
{
    Setup();
    m_uiTextRotation = value;
    m_dwPresenceMask |= kTextRotation;
    if (XMLTag* alignment = ChildTag(u"alignment"))
        XLSXHelper::SetNumber(*alignment, u"textRotation", value);
}

// Codes 1 to 7 have a word to write. 0 and codes out of range remove the attribute, though the
// field keeps the code as passed.
void XLSXXfStyle::SetHorizontalAlignment(int32_t code)
{
    Setup();
    m_eHorizontalAlignment = code;
    m_dwPresenceMask |= kHorizontal;
    if (XMLTag* alignment = ChildTag(u"alignment")) {
        if (code >= 1 && code <= 7)
            XLSXHelper::SetText(
                *alignment, u"horizontal", XLSXHelper::ValueOf(XLSXHelper::HorizontalAlignments(), code));
        else
            XLSXHelper::Remove(*alignment, u"horizontal");
    }
}

void XLSXXfStyle::SetVerticalAlignment(int32_t code)
{
    Setup();
    m_eVerticalAlignment = code;
    m_dwPresenceMask |= kVertical;
    if (XMLTag* alignment = ChildTag(u"alignment")) {
        // 2 is the default and is left out of the file, so 0, 1, 3 and 4 are the codes written.
        if (code >= 0 && code <= 4 && code != 2)
            XLSXHelper::SetText(*alignment, u"vertical", XLSXHelper::ValueOf(XLSXHelper::VerticalAlignments(), code));
        else
            XLSXHelper::Remove(*alignment, u"vertical");
    }
}

void XLSXXfStyle::SetWrapText(bool value)
{
    Setup();
    m_bWrapText = value;
    m_dwPresenceMask |= kWrapText;
    if (XMLTag* alignment = ChildTag(u"alignment")) {
        if (value)
            XLSXHelper::SetText(*alignment, u"wrapText", u"1");
        else
            XLSXHelper::Remove(*alignment, u"wrapText");
    }
}

// Run after the edits to a child are done. The apply flag ends as 1 if the child still holds
// something and is removed otherwise.
void XLSXXfStyle::SyncChild(std::u16string_view local, std::u16string_view applyName, int32_t& apply)
{
    Setup();
    XMLTag* element = GetXMLStyleTag();
    XLSXStyles* owner = Owner();
    XMLTag* child = element && owner ? owner->FindChild(*element, local) : nullptr;
    // A child counts as empty only with no attributes, no sub-elements and no text, so foreign
    // content such as an extension keeps it alive.
    if (child && child->GetAttributeCount() == 0 && child->GetSubTagCount() == 0 && !child->HasCText()) {
        element->DeleteSubTag(child);
        // The tag has been deleted; clearing the pointer also makes the call below remove the
        // apply flag.
        child = nullptr;
    }
    SetApply(applyName, child ? 1 : -1, apply);
}

void XLSXXfStyle::SyncAlignmentTagAndApply()
{
    SyncChild(u"alignment", u"applyAlignment", m_b3ApplyAlignment);
}

void XLSXXfStyle::SyncProtectionTagAndApply()
{
    SyncChild(u"protection", u"applyProtection", m_b3ApplyProtection);
}

// Compares only the settings whose bits are in mask, so a mask of 0 matches everything. Values
// count, not presence: an absent attribute equals one that spells out the initial value. Apply
// flags are not compared, so two formats that differ only in applyFont match.
bool XLSXXfStyle::Match(XLSXXfStyle* other, uint32_t mask)
{
    Setup();
    // Stands in for a null other, so null means "a format with all initial values". It is held for
    // the whole function because o may refer to it.
    Ref<XLSXXfStyle> blank = adoptRef(new XLSXXfStyle(nullptr));
    XLSXXfStyle& o = other ? (other->Setup(), *other) : *blank.get();
    auto differs = [&](uint32_t bit, bool equal) { return (mask & bit) && !equal; };
    return !(differs(kBorderId, m_iBorderId == o.m_iBorderId) || differs(kFillId, m_iFillId == o.m_iFillId)
        || differs(kFontId, m_iFontId == o.m_iFontId)
        || differs(kNumberFormatId, m_iNumberFormatId == o.m_iNumberFormatId) || differs(kXfId, m_iXfId == o.m_iXfId)
        || differs(kHidden, m_b3Hidden == o.m_b3Hidden) || differs(kLocked, m_b3Locked == o.m_b3Locked)
        || differs(kPivotButton, m_bPivotButton == o.m_bPivotButton)
        || differs(kQuotePrefix, m_bQuotePrefix == o.m_bQuotePrefix) || differs(kIndent, m_uiIndent == o.m_uiIndent)
        || differs(kJustifyLastLine, m_bJustifyLastLine == o.m_bJustifyLastLine)
        || differs(kReadingOrder, m_uiReadingOrder == o.m_uiReadingOrder)
        || differs(kShrinkToFit, m_bShrinkToFit == o.m_bShrinkToFit)
        || differs(kTextRotation, m_uiTextRotation == o.m_uiTextRotation)
        || differs(kHorizontal, m_eHorizontalAlignment == o.m_eHorizontalAlignment)
        || differs(kVertical, m_eVerticalAlignment == o.m_eVerticalAlignment)
        || differs(kWrapText, m_bWrapText == o.m_bWrapText));
}

} // namespace kelmo
