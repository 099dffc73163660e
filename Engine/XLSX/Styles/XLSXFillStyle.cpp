/*
 * Holds a cell fill as a pattern with two colours or as a gradient with stops, read from an
 * element or built from the model. DoSetup parses the element, and the setters change the fields
 * and, when bound, the XML beneath it. PatternTag supplies the patternFill element for those
 * edits, creating it on demand. Match compares two fills, and MatchKey condenses one into text
 * that follows the same idea of equality. The presence mask records which parts were given, and
 * ApplyChange uses it to overlay one fill on another.
 */
#include "Engine/XLSX/Styles/XLSXFillStyle.h"

#include "Engine/Base/Drawing/AngleHelper.h"
#include "Engine/OfficeDocument/Styles/KelmoGradient.h"
#include "Engine/Spreadsheet/Formats/CellFillFormat.h"
#include "Engine/XLSX/XLSXHelper.h"
#include "Engine/XLSX/XLSXLimits.h"
#include "Engine/XLSX/Styles/XLSXStyles.h"
#include "Engine/XLSX/XLSXXMLHelper.h"

#include <algorithm>

namespace kelmo {

// A detached stop has neither element nor styles, so its colour lives in the settings object
// alone.
Ref<XLSXStop> XLSXStop::Create(double position, uint32_t rgba)
{
    Ref<XLSXStop> stop = adoptRef(new XLSXStop(nullptr, nullptr));
    stop->m_dPosition = position;
    stop->m_Color = XLSXColorSettings::Create(nullptr);
    stop->m_Color->SetRGBA(rgba);
    return stop;
}

void XLSXStop::Setup()
{
    if (m_bSetup)
        return;
    m_bSetup = true;
    m_dPosition = XLSXHelper::Real(*m_pXMLStyleTag, u"position", 0);
    // The child is found through the styles object, so without one the stop has no colour and
    // m_Color stays null.
    if (XMLTag* color = m_pStyles ? m_pStyles->FindChild(*m_pXMLStyleTag, u"color") : nullptr)
        m_Color = XLSXColorSettings::Create(color);
}

bool XLSXStop::Match(XLSXStop* other)
{
    Setup();
    if (!other)
        return false;
    other->Setup();
    if (m_dPosition != other->m_dPosition)
        return false;
    // A stop without a colour accepts any colour at the same position. A stop with a colour,
    // facing one without, matches only if its own colour equals the defaults.
    return !m_Color || m_Color->Match(other->m_Color.get());
}

void XLSXGradientFill::Setup()
{
    if (m_bSetup)
        return;
    m_bSetup = true;
    const XMLTag& tag = *m_pXMLStyleTag;
    m_dBottom = XLSXHelper::Real(tag, u"bottom", 0);
    m_dDegree = XLSXHelper::Real(tag, u"degree", 0);
    m_dLeft = XLSXHelper::Real(tag, u"left", 0);
    m_dRight = XLSXHelper::Real(tag, u"right", 0);
    m_dTop = XLSXHelper::Real(tag, u"top", 0);
    std::u16string_view type = XLSXXMLHelper::RawValue(tag, u"type");
    // A missing or unknown type counts as linear, 0.
    m_iType = type == u"path" ? 1 : 0;
    // The limit is checked before each child, so children past the last accepted stop are not
    // looked at.
    for (uint32_t i = 0, count = tag.GetSubTagCount(); i < count && m_aStops.size() < XLSXLimits::kMaxGradientStops;
         ++i) {
        XMLTag* child = tag.GetSubTag(i);
        if (m_pStyles && m_pStyles->Is(*child, u"stop"))
            m_aStops.push_back(XLSXStop::Create(child, m_pStyles));
    }
}

// Stops are looked up by value, whatever their order: stops at 0 and 1 match stops at 1 and 0 if
// their colours agree. Null never matches, unlike in XLSXColorSettings.
bool XLSXGradientFill::Match(XLSXGradientFill* other)
{
    Setup();
    if (!other)
        return false;
    other->Setup();
    if (m_dBottom != other->m_dBottom || m_dDegree != other->m_dDegree || m_dLeft != other->m_dLeft
        || m_dRight != other->m_dRight || m_dTop != other->m_dTop || m_iType != other->m_iType
        || m_aStops.size() != other->m_aStops.size())
        return false;
    for (const Ref<XLSXStop>& stop : m_aStops) {
        bool found = false;
        for (const Ref<XLSXStop>& candidate : other->m_aStops) {
            if (stop->Match(candidate.get())) {
                found = true;
                break;
            }
        }
        if (!found)
            return false;
    }
    return true;
}

XLSXFillStyle::XLSXFillStyle(XLSXStyles* styles) : OXMLStyle_(styles) { }

Ref<XLSXFillStyle> XLSXFillStyle::Create(XLSXStyles* styles)
{
    return adoptRef(new XLSXFillStyle(styles));
}

Ref<XLSXFillStyle> XLSXFillStyle::Create(const CellFillFormat& format)
{
    Ref<XLSXFillStyle> fill = adoptRef(new XLSXFillStyle(nullptr));
    if (KelmoGradient* gradient = format.GetBackgroundGradient()) {
        // The model's linear and path gradients, with their stops in order.
        Ref<XLSXGradientFill> detached = XLSXGradientFill::Create(nullptr, nullptr);
        // Style 0 becomes linear and every other style a path. Only a linear gradient takes the
        // angle, -90 becoming 270; a path keeps degree 0.
        detached->m_iType = gradient->GetGradientStyle() == 0 ? 0 : 1;
        // The model keeps the angle in [-180, 180); sheets write [0, 360).
        detached->m_dDegree = detached->m_iType == 0 ? AngleHelper::NormalizeDegrees(gradient->GetAngle(), true) : 0;
        // All four edges at 0.5 shrink the inner rectangle to a point, so the path runs out from
        // the middle of the cell.
        if (detached->m_iType == 1)
            detached->m_dLeft = detached->m_dRight = detached->m_dTop = detached->m_dBottom = 0.5;
        MutableArray* stops = gradient->GetGraduationColors();
        // The limit counts entries of the array, including those skipped for being of another
        // class. A null array leaves the gradient without stops.
        for (uint32_t i = 0; stops && i < stops->Count() && i < XLSXLimits::kMaxGradientStops; ++i) {
            auto* stop = DynamicCast<KelmoGraduationColor>(stops->ObjectAt(i));
            if (stop)
                detached->m_aStops.push_back(XLSXStop::Create(stop->GetPercentage(), stop->GetColor_()));
        }
        fill->m_pGradientFill = std::move(detached);
        fill->m_dwPresenceMask |= kGradient;
        return fill;
    }
    // A colour of alpha 0 is no fill: an empty pattern, as fill 0 has.
    if ((format.GetBackgroundColor_() & 0xFF) == 0)
        return fill;
    // In a solid pattern the foreground is the colour that shows, so the model's background colour
    // goes into fgColor.
    fill->m_ePatternType = 1;
    fill->m_pFgColorSettings = XLSXColorSettings::Create(nullptr);
    fill->m_pFgColorSettings->SetRGBA(format.GetBackgroundColor_());
    fill->m_pBgColorSettings = XLSXColorSettings::Create(nullptr);
    // This equals kDefaultIndexed, so the background still matches a missing bgColor; only the
    // presence bits differ.
    fill->m_pBgColorSettings->SetIndexed(64);
    fill->m_dwPresenceMask |= kPattern | kFgColor | kBgColor;
    return fill;
}

XLSXStyles* XLSXFillStyle::Owner() const
{
    return static_cast<XLSXStyles*>(m_pStyles);
}

// If a child kind occurs more than once, the later element replaces what the earlier one gave. The
// colours are bound here and parsed on their own first use.
void XLSXFillStyle::DoSetup()
{
    XMLTag* element = GetXMLStyleTag();
    XLSXStyles* owner = Owner();
    if (!element || !owner)
        return;
    owner->NoteParsed();
    for (uint32_t i = 0, count = element->GetSubTagCount(); i < count; ++i) {
        XMLTag* child = element->GetSubTag(i);
        if (owner->Is(*child, u"gradientFill")) {
            m_dwPresenceMask |= kGradient;
            m_pGradientFill = XLSXGradientFill::Create(child, owner);
        } else if (owner->Is(*child, u"patternFill")) {
            std::u16string_view type = XLSXXMLHelper::RawValue(*child, u"patternType");
            // An absent type means code 0. An unknown type gives a negative code and leaves
            // m_ePatternType as it was.
            int32_t code = type.empty() ? 0 : XLSXHelper::CodeOf(XLSXHelper::PatternTypes(), type);
            if (code >= 0)
                m_ePatternType = code;
            // A parsed type of 0 leaves the bit clear, so ApplyChange does not pass it on.
            // SetPatternType sets the bit for 0 too.
            if (m_ePatternType != 0)
                m_dwPresenceMask |= kPattern;
            if (XMLTag* fg = owner->FindChild(*child, u"fgColor")) {
                m_dwPresenceMask |= kFgColor;
                m_pFgColorSettings = XLSXColorSettings::Create(fg);
            }
            if (XMLTag* bg = owner->FindChild(*child, u"bgColor")) {
                m_dwPresenceMask |= kBgColor;
                m_pBgColorSettings = XLSXColorSettings::Create(bg);
            }
        }
    }
}

// Returns null for a detached fill, which callers take as "change the fields only". Creating the
// element marks the styles as changed; finding an existing one does not.
XMLTag* XLSXFillStyle::PatternTag()
{
    XMLTag* element = GetXMLStyleTag();
    XLSXStyles* owner = Owner();
    if (!element || !owner)
        return nullptr;
    if (XMLTag* pattern = owner->FindChild(*element, u"patternFill"))
        return pattern;
    owner->MarkChanged();
    return element->CreateSubTag(owner->NameFor(u"patternFill").get(), false);
}

void XLSXFillStyle::SetPatternType(int32_t code)
{
    // The element must be parsed before the field is set, or the first later Setup would read it
    // back over the new state.
    Setup();
    m_ePatternType = code;
    m_dwPresenceMask |= kPattern;
    if (XMLTag* pattern = PatternTag()) {
        // A code that has no text in the table is written as "none".
        std::u16string_view value = XLSXHelper::ValueOf(XLSXHelper::PatternTypes(), code);
        XLSXHelper::SetText(*pattern, u"patternType", value.empty() ? u"none" : value);
    }
}

void XLSXFillStyle::SetSolidFillColor(uint32_t rgba)
{
    XLSXColorSettings* color = GetOrCreateFgColorSettings();
    // Clearing removes theme, index and tint, so the rgb value alone defines the colour.
    color->Clear();
    color->SetRGBA(rgba);
    // GetOrCreateFgColorSettings does not touch the mask, so the bit is set here.
    m_dwPresenceMask |= kFgColor;
    SetPatternType(1);
}

XLSXColorSettings* XLSXFillStyle::GetOrCreateFgColorSettings()
{
    Setup();
    if (m_pFgColorSettings)
        return m_pFgColorSettings.get();
    XMLTag* child = nullptr;
    if (XMLTag* pattern = PatternTag()) {
        XLSXStyles* owner = Owner();
        // The schema wants fgColor ahead of bgColor. With bgColor alone at index 0, the new
        // element is inserted at 0 and bgColor moves to 1; without a bgColor it goes to the end.
        XMLTag* bg = owner->FindChild(*pattern, u"bgColor");
        child = pattern->CreateSubTagEx(owner->NameFor(u"fgColor").get(), false,
            bg ? static_cast<uint32_t>(pattern->GetSubTagIndex(bg)) : pattern->GetSubTagCount());
    }
    m_pFgColorSettings = XLSXColorSettings::Create(child);
    return m_pFgColorSettings.get();
}

XLSXColorSettings* XLSXFillStyle::GetOrCreateBgColorSettings()
{
    Setup();
    if (m_pBgColorSettings)
        return m_pBgColorSettings.get();
    XMLTag* child = nullptr;
    if (XMLTag* pattern = PatternTag())
        child = pattern->CreateSubTag(Owner()->NameFor(u"bgColor").get(), false);
    m_pBgColorSettings = XLSXColorSettings::Create(child);
    return m_pBgColorSettings.get();
}

// Replaces the whole content of the fill with the gradient; null changes nothing. The extra
// reference keeps source alive while m_pGradientFill is reassigned.
void XLSXFillStyle::SetGradientFill(XLSXGradientFill* source)
{
    Setup();
    if (!source)
        return;
    Ref<XLSXGradientFill> protect(*source);
    source->Setup();
    XMLTag* element = GetXMLStyleTag();
    XLSXStyles* owner = Owner();
    // The colours borrow elements inside patternFill, so they are let go before the children are
    // deleted below.
    m_pFgColorSettings = nullptr;
    m_pBgColorSettings = nullptr;
    m_ePatternType = 0;
    // Assigned, not combined, so the pattern and colour bits go away with the pattern.
    m_dwPresenceMask = kGradient;
    if (!element || !owner) {
        // A detached fill shares the source object itself. A bound fill writes a copy into its own
        // element and wraps that instead.
        m_pGradientFill = source;
        return;
    }
    owner->MarkChanged();
    element->DeleteAllSubTags();
    XMLTag* gradient = element->CreateSubTag(owner->NameFor(u"gradientFill").get(), false);
    // The degree is written only when it is not 0, since a missing attribute reads back as 0. A
    // path writes its four edges and no degree.
    if (source->m_iType == 1)
        XLSXHelper::SetText(*gradient, u"type", u"path");
    else if (source->m_dDegree != 0)
        XLSXHelper::SetReal(*gradient, u"degree", source->m_dDegree);
    if (source->m_iType == 1) {
        XLSXHelper::SetReal(*gradient, u"left", source->m_dLeft);
        XLSXHelper::SetReal(*gradient, u"right", source->m_dRight);
        XLSXHelper::SetReal(*gradient, u"top", source->m_dTop);
        XLSXHelper::SetReal(*gradient, u"bottom", source->m_dBottom);
    }
    for (const Ref<XLSXStop>& stop : source->GetStops()) {
        XMLTag* stopTag = gradient->CreateSubTag(owner->NameFor(u"stop").get(), false);
        XLSXHelper::SetReal(*stopTag, u"position", stop->GetPosition());
        XMLTag* colorTag = stopTag->CreateSubTag(owner->NameFor(u"color").get(), false);
        // The settings object is temporary: its setters write straight into colorTag, which stays.
        // For a stop without a colour Copy does nothing and leaves the element bare.
        XLSXColorSettings::Create(colorTag)->Copy(stop->GetColor());
    }
    m_pGradientFill = XLSXGradientFill::Create(gradient, owner);
}

// Null stands for a fill of pattern type 0 with no gradient and default colours. If either side
// has a gradient both must, and pattern type and colours are still compared afterwards.
bool XLSXFillStyle::Match(XLSXFillStyle* other)
{
    Setup();
    if (other)
        other->Setup();
    bool mine = m_dwPresenceMask & kGradient;
    bool theirs = other && (other->m_dwPresenceMask & kGradient);
    if (mine || theirs) {
        if (!mine || !theirs || !m_pGradientFill || !m_pGradientFill->Match(other->m_pGradientFill.get()))
            return false;
    }
    if (m_ePatternType != (other ? other->m_ePatternType : 0))
        return false;
    // A missing colour agrees with a missing one or with one holding the default values, whichever
    // side lacks it.
    auto agree = [](XLSXColorSettings* a, XLSXColorSettings* b) {
        if (a)
            return a->Match(b);
        return !b || b->Match(nullptr);
    };
    return agree(m_pFgColorSettings.get(), other ? other->m_pFgColorSettings.get() : nullptr)
        && agree(m_pBgColorSettings.get(), other ? other->m_pBgColorSettings.get() : nullptr);
}

// Equal keys do not prove a match. Stop colours are left out, so red to blue and red to green,
// both with stops at 0 and 1, share a key; Match tells them apart.
std::u16string XLSXFillStyle::MatchKey()
{
    Setup();
    std::u16string key;
    XLSXHelper::AppendKey(key, static_cast<uint32_t>(m_ePatternType));
    // A missing colour matches only the default colour, so both key alike.
    XLSXHelper::AppendColorKey(key, m_pFgColorSettings.get());
    XLSXHelper::AppendColorKey(key, m_pBgColorSettings.get());
    if ((m_dwPresenceMask & kGradient) && m_pGradientFill) {
        XLSXGradientFill& gradient = *m_pGradientFill;
        key += u"g|";
        for (double value :
            { gradient.GetBottom(), gradient.GetDegree(), gradient.GetLeft(), gradient.GetRight(), gradient.GetTop() })
            XLSXHelper::AppendKey(key, XLSXHelper::RealKey(value));
        XLSXHelper::AppendKey(key, static_cast<uint32_t>(gradient.GetGradientType()));
        // Stops match in any order, and a stop without a colour matches
        // any: the positions alone, sorted, key the gradient.
        std::vector<uint64_t> positions;
        for (const Ref<XLSXStop>& stop : gradient.GetStops())
            positions.push_back(XLSXHelper::RealKey(stop->GetPosition()));
        // Sorting makes the key independent of stop order: positions listed as 1, 0 and as 0, 1
        // give the same text.
        std::sort(positions.begin(), positions.end());
        for (uint64_t position : positions)
            XLSXHelper::AppendKey(key, position);
    }
    return key;
}

// Overlays what the other fill states and keeps the rest of this one. A colour that is carried
// over replaces the old one whole, as Copy clears first. A gradient in the other fill is not
// carried over.
void XLSXFillStyle::ApplyChange(XLSXFillStyle* other)
{
    if (!other)
        return;
    Ref<XLSXFillStyle> protect(*other);
    other->Setup();
    if ((other->m_dwPresenceMask & kFgColor) && other->m_pFgColorSettings)
        GetOrCreateFgColorSettings()->Copy(other->m_pFgColorSettings.get());
    if ((other->m_dwPresenceMask & kBgColor) && other->m_pBgColorSettings)
        GetOrCreateBgColorSettings()->Copy(other->m_pBgColorSettings.get());
    if (other->m_dwPresenceMask & kPattern)
        SetPatternType(other->m_ePatternType);
}

} // namespace kelmo
