/*
 * Turns a border element, or a model border format, into one settings object per side, and
 * compares or keys borders by those sides. Public calls run Setup first, which leads to DoSetup,
 * where the children are sorted into the seven slots. Slot is the single mapping from side number
 * to field, used for filling and reading alike. Match and MatchKey walk the same kSides table, so
 * both see the sides in the same order.
 */
#include "Engine/XLSX/Styles/XLSXBorderStyle.h"

#include "Engine/Spreadsheet/Formats/CellBorderFormat.h"
#include "Engine/XLSX/XLSXHelper.h"
#include "Engine/XLSX/Styles/XLSXStyles.h"

namespace kelmo {

namespace {

struct SideName {
    std::u16string_view name;
    int32_t side;
};

// In the order Match compares them.
constexpr SideName kSides[]
    = { { u"left", XLSXBorderStyle::kLeft }, { u"right", XLSXBorderStyle::kRight }, { u"top", XLSXBorderStyle::kTop },
          { u"bottom", XLSXBorderStyle::kBottom }, { u"diagonal", XLSXBorderStyle::kDiagonal },
          { u"horizontal", XLSXBorderStyle::kHorizontal }, { u"vertical", XLSXBorderStyle::kVertical } };

} // namespace

XLSXBorderStyle::XLSXBorderStyle(XLSXStyles* styles) : OXMLStyle_(styles) { }

Ref<XLSXBorderStyle> XLSXBorderStyle::Create(XLSXStyles* styles)
{
    return adoptRef(new XLSXBorderStyle(styles));
}

// The null styles pointer makes DoSetup return at once, so the slots filled here stay as they are.
// Only the four outer sides come from the format; diagonal, horizontal and vertical stay null, as
// does an outer side without a line.
Ref<XLSXBorderStyle> XLSXBorderStyle::Create(const CellBorderFormat& format)
{
    Ref<XLSXBorderStyle> border = adoptRef(new XLSXBorderStyle(nullptr));
    if (CellBorderLineInfo* line = format.GetTopBorder())
        border->m_pTopBorderSettings = XLSXBorderSettings::Create(*line);
    if (CellBorderLineInfo* line = format.GetBottomBorder())
        border->m_pBottomBorderSettings = XLSXBorderSettings::Create(*line);
    if (CellBorderLineInfo* line = format.GetLeftBorder())
        border->m_pLeftBorderSettings = XLSXBorderSettings::Create(*line);
    if (CellBorderLineInfo* line = format.GetRightBorder())
        border->m_pRightBorderSettings = XLSXBorderSettings::Create(*line);
    return border;
}

// Hands out a reference so that DoSetup can store into the field. Numbers outside 1 to 6 share the
// top slot: 0 and 9 both give top.
RefPtr<XLSXBorderSettings>& XLSXBorderStyle::Slot(int32_t side)
{
    switch (side) {
    case kLeft:
        return m_pLeftBorderSettings;
    case kBottom:
        return m_pBottomBorderSettings;
    case kRight:
        return m_pRightBorderSettings;
    case kDiagonal:
        return m_pDiagonalBorderSettings;
    case kVertical:
        return m_pVerticalBorderSettings;
    case kHorizontal:
        return m_pHorizontalBorderSettings;
    default:
        return m_pTopBorderSettings;
    }
}

void XLSXBorderStyle::DoSetup()
{
    XMLTag* element = GetXMLStyleTag();
    auto* owner = static_cast<XLSXStyles*>(m_pStyles);
    if (!element || !owner)
        return;
    owner->NoteParsed();
    m_b3DiagonalUp = XLSXHelper::TriState(*element, u"diagonalUp");
    m_b3DiagonalDown = XLSXHelper::TriState(*element, u"diagonalDown");
    for (uint32_t i = 0, count = element->GetSubTagCount(); i < count; ++i) {
        XMLTag* child = element->GetSubTag(i);
        for (const SideName& side : kSides) {
            if (owner->Is(*child, side.name)) {
                RefPtr<XLSXBorderSettings>& slot = Slot(side.side);
                // The first element of a side counts.
                if (!slot) {
                    slot = XLSXBorderSettings::Create();
                    // Bind comes before Setup, which reads from the bound element. Sides are
                    // parsed here at once, not on their own first use.
                    slot->Bind(child, owner);
                    slot->Setup();
                }
                break;
            }
        }
    }
}

XLSXBorderSettings* XLSXBorderStyle::GetBorderSettings(int32_t side, bool evenEmpty)
{
    Setup();
    XLSXBorderSettings* settings = Slot(side).get();
    if (!settings || evenEmpty)
        return settings;
    // Only a bound, bare element is hidden. Settings without an element are returned even when
    // evenEmpty is clear.
    XMLTag* element = settings->GetXMLStyleTag();
    if (element && element->GetAttributeCount() == 0 && element->GetSubTagCount() == 0)
        return nullptr;
    return settings;
}

// Stores -1 and 1 as given and anything else as 0, so 5 is kept as 0 and written as "0". Setup
// runs first, or a later parse would reload the field from the element. The value -1 removes the
// attribute, which keeps "not stated" distinct from an explicit "0".
void XLSXBorderStyle::SetDiagonal(std::u16string_view name, int32_t value, int32_t& field)
{
    Setup();
    field = value == -1 ? -1 : value == 1 ? 1 : 0;
    if (XMLTag* element = GetXMLStyleTag()) {
        if (value == -1)
            XLSXHelper::Remove(*element, name);
        else
            XLSXHelper::SetText(*element, name, value == 1 ? u"1" : u"0");
    }
}

void XLSXBorderStyle::SetDiagonalUp(int32_t value)
{
    SetDiagonal(u"diagonalUp", value, m_b3DiagonalUp);
}

void XLSXBorderStyle::SetDiagonalDown(int32_t value)
{
    SetDiagonal(u"diagonalDown", value, m_b3DiagonalDown);
}

bool XLSXBorderStyle::Match(XLSXBorderStyle* other)
{
    Setup();
    for (const SideName& side : kSides) {
        // Asking with evenEmpty set leaves it to the settings' own Match whether a bare side
        // equals a missing one.
        XLSXBorderSettings* mine = GetBorderSettings(side.side, true);
        XLSXBorderSettings* theirs = other ? other->GetBorderSettings(side.side, true) : nullptr;
        if (mine) {
            if (!mine->Match(theirs))
                return false;
        } else if (theirs && !theirs->Match(nullptr)) {
            return false;
        }
    }
    return true;
}

std::u16string XLSXBorderStyle::MatchKey()
{
    Setup();
    std::u16string key;
    for (const SideName& side : kSides) {
        XLSXBorderSettings* settings = GetBorderSettings(side.side, true);
        // A missing side still takes its place, so a border without any sides keys as
        // "0|0|0|0|0|0|0|" and later sides never shift position.
        key += settings ? settings->MatchKey() : u"0";
        key += u'|';
    }
    return key;
}

} // namespace kelmo
