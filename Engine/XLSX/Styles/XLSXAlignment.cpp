/*
 * Reads the attributes of an alignment element once, on first use, into typed fields with one
 * presence bit each. Comparison looks at the bits first and at the values only where both sides
 * state the attribute, so an attribute that spells out the default differs from one left out.
 */
#include "Engine/XLSX/Styles/XLSXAlignment.h"

#include "Engine/XLSX/XLSXHelper.h"
#include "Engine/XLSX/XLSXXMLHelper.h"

namespace kelmo {

// Without an element the constructor marks the object as set up, so the tag is not dereferenced
// here and the fields keep their defaults.
void XLSXAlignment::Setup()
{
    if (m_bSetup)
        return;
    m_bSetup = true;
    const XMLTag& tag = *m_pXMLStyleTag;
    bool present = false;
    std::u16string_view horizontal = XLSXXMLHelper::RawValue(tag, u"horizontal", &present);
    if (present) {
        int32_t code = XLSXHelper::CodeOf(XLSXHelper::HorizontalAlignments(), horizontal);
        // An unknown word leaves the default value, yet the presence bit below is still set, since
        // the attribute was stated.
        if (code >= 0)
            m_iHorizontal = code;
        m_dwPresenceMask |= kHorizontal;
    }
    std::u16string_view vertical = XLSXXMLHelper::RawValue(tag, u"vertical", &present);
    if (present) {
        // An empty value stands for code 2, the field's own default.
        int32_t code = vertical.empty() ? 2 : XLSXHelper::CodeOf(XLSXHelper::VerticalAlignments(), vertical);
        if (code >= 0)
            m_iVertical = code;
        m_dwPresenceMask |= kVertical;
    }
    XLSXXMLHelper::RawValue(tag, u"indent", &present);
    // The comma keeps both assignments under the one condition. Split into two statements without
    // braces, the bit would be set for absent attributes too.
    if (present)
        m_uiIndent = XLSXHelper::UInt32(tag, u"indent", 0), m_dwPresenceMask |= kIndent;
    XLSXXMLHelper::RawValue(tag, u"readingOrder", &present);
    if (present)
        m_uiReadingOrder = XLSXHelper::UInt32(tag, u"readingOrder", 0), m_dwPresenceMask |= kReadingOrder;
    XLSXXMLHelper::RawValue(tag, u"relativeIndent", &present);
    if (present)
        m_lRelativeIndent = XLSXHelper::Int32(tag, u"relativeIndent", 0), m_dwPresenceMask |= kRelativeIndent;
    XLSXXMLHelper::RawValue(tag, u"textRotation", &present);
    if (present)
        m_uiTextRotation = XLSXHelper::UInt32(tag, u"textRotation", 0), m_dwPresenceMask |= kTextRotation;
    std::u16string_view flag = XLSXXMLHelper::RawValue(tag, u"justifyLastLine", &present);
    if (present)
        m_bJustifyLastLine = XLSXHelper::BoolFromString(flag), m_dwPresenceMask |= kJustifyLastLine;
    flag = XLSXXMLHelper::RawValue(tag, u"shrinkToFit", &present);
    if (present)
        m_bShrinkToFit = XLSXHelper::BoolFromString(flag), m_dwPresenceMask |= kShrinkToFit;
    flag = XLSXXMLHelper::RawValue(tag, u"wrapText", &present);
    if (present)
        m_bWrapText = XLSXHelper::BoolFromString(flag), m_dwPresenceMask |= kWrapText;
}

// Compares the raw fields, so both objects must be set up before. The default branch serves
// kWrapText; a new bit needs its own case or it would compare the wrap flag.
bool XLSXAlignment::ValueEqual(XLSXAlignment& other, uint32_t bit) const
{
    switch (bit) {
    case kHorizontal:
        return m_iHorizontal == other.m_iHorizontal;
    case kIndent:
        return m_uiIndent == other.m_uiIndent;
    case kJustifyLastLine:
        return m_bJustifyLastLine == other.m_bJustifyLastLine;
    case kReadingOrder:
        return m_uiReadingOrder == other.m_uiReadingOrder;
    case kRelativeIndent:
        return m_lRelativeIndent == other.m_lRelativeIndent;
    case kShrinkToFit:
        return m_bShrinkToFit == other.m_bShrinkToFit;
    case kTextRotation:
        return m_uiTextRotation == other.m_uiTextRotation;
    case kVertical:
        return m_iVertical == other.m_iVertical;
    default:
        return m_bWrapText == other.m_bWrapText;
    }
}

int32_t XLSXAlignment::MatchItem(XLSXAlignment* other, uint32_t bit)
{
    Setup();
    bool mine = IsPresent(bit);
    // IsPresent does not read the element by itself, so the comma expression sets up the other
    // side first. A null other counts as stating nothing.
    bool theirs = other && (other->Setup(), other->IsPresent(bit));
    if (mine && theirs)
        return -1;
    return mine || theirs ? 0 : 1;
}

bool XLSXAlignment::Match(XLSXAlignment* other)
{
    if (!other)
        return false;
    Setup();
    other->Setup();
    // Doubling from 0x1 to 0x100 visits nine bits, so the enum must stay free of gaps and keep
    // kWrapText as its highest bit.
    for (uint32_t bit = kHorizontal; bit <= kWrapText; bit <<= 1) {
        int32_t item = MatchItem(other, bit);
        // wrapText="0" against no wrapText yields item 0 and fails the match, though both flags
        // read false.
        if (item == 0 || (item == -1 && !ValueEqual(*other, bit)))
            return false;
    }
    return true;
}

} // namespace kelmo
