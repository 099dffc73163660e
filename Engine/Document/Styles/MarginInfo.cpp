/*
 * Resolves, edits and stores four margins, each of which counts as set only while its bit is in
 * the mask. A getter uses the record's own field when the bit is on and otherwise asks
 * SettingParent for another record that sets it. Setters ending in an underscore change this
 * record's field and mask directly; the plain ones go through the owning paragraph and reach an
 * underscore setter there. Field and bit therefore have to change together.
 */
#include "Engine/Document/Styles/MarginInfo.h"

#include "Engine/Base/Helpers/MobileHelperBinary.h"
#include "Engine/Document/Styles/NamedStyle.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Styles/ParagraphStyleBase.h"
#include "Engine/Document/Styles/StyleLimits.h"
#include "Engine/OfficeDocument/OfficeDefaults.h"

#include <cmath>

namespace kelmo {

namespace {

double Finite(double value)
{
    return std::isfinite(value) ? value : 0;
}

} // namespace

// Going through the setters turns on all four bits, so these margins resolve without looking at a
// parent, and marks top and bottom as lengths instead of fractions.
void MarginInfo::SetupPageDefaults()
{
    SetLeftMargin_(1.25);
    SetRightMargin_(1.25);
    SetTopMargin_(1.0);
    SetBottomMargin_(1.0);
}

void MarginInfo::SetupParagraphDefaults()
{
    OfficeDefaults* defaults = OfficeDefaults::GetOfficeDefaults();
    SetLeftMargin_(defaults->GetParagraphLeftMargin());
    SetRightMargin_(defaults->GetParagraphRightMargin());
    SetTopMargin_(defaults->GetParagraphTopMargin());
    SetBottomMargin_(defaults->GetParagraphBottomMargin());
}

// Gives the first parent's record whether or not it sets a particular margin, and null when the
// owner is no paragraph style or has no parent. The resolving getters use SettingParent instead.
MarginInfo* MarginInfo::GetParentMarginInfo() const
{
    auto* style = dynamic_cast<ParagraphStyleBase*>(m_pOwner_);
    if (!style)
        return nullptr;
    ParagraphStyleParentIterator parents(*style, true);
    ParagraphStyleBase* parent = parents.GetNext();
    return parent ? parent->GetMarginInfo() : nullptr;
}

double MarginInfo::GetLeftMargin() const
{
    return SideMargin(kLeft, &MarginInfo::m_leftMargin);
}

double MarginInfo::GetRightMargin() const
{
    return SideMargin(kRight, &MarginInfo::m_rightMargin);
}

// The member pointer lets left and right share one lookup. When no other record sets the bit, the
// own field is returned although its bit is off; SpacingEx returns 0 in that case.
double MarginInfo::SideMargin(uint16_t bit, double MarginInfo::*field) const
{
    if (HasBits(bit))
        return this->*field;
    MarginInfo* setting = SettingParent(bit);
    return setting ? setting->*field : this->*field;
}

MarginInfo* MarginInfo::SettingParent(uint16_t bit) const
{
    // Each side and each space on its own: the first record up the owner's
    // chain that sets it, so a record holding only an indent does not
    // stand for the spaces its parents and defaults give.
    auto* style = dynamic_cast<ParagraphStyleBase*>(m_pOwner_);
    MarginInfo* setting = style ? style->GetMarginInfoSetting(bit) : nullptr;
    // A named style's record stands in no node, so its chain ends before
    // the document defaults: they come after its based-on styles.
    auto* named = !setting && style ? dynamic_cast<NamedStyle*>(style->GetOwner()) : nullptr;
    DocumentBase* document = named ? named->GetDocument() : nullptr;
    ParagraphStyleBase* defaults = document ? document->GetDocumentDefaultParagraphStyle() : nullptr;
    // The defaults are asked only when they are a different style, since this style's own chain
    // has already been searched.
    if (defaults && defaults != style)
        setting = defaults->GetMarginInfoSetting(bit);
    // Null stands in for this record: SpacingEx calls itself on the result, and getting the same
    // record back with its bit off would recurse without end.
    return setting != this ? setting : nullptr;
}

// Null for page margins and for a named style's record; a fraction is then sized from the fallback
// font size in SpacingEx.
Paragraph1* MarginInfo::OwningParagraph() const
{
    auto* style = dynamic_cast<ParagraphStyleBase*>(m_pOwner_);
    return style ? dynamic_cast<Paragraph1*>(style->GetOwner()) : nullptr;
}

double MarginInfo::GetTopMargin() const
{
    return GetTopMarginEx(OwningParagraph());
}

double MarginInfo::GetBottomMargin() const
{
    return GetBottomMarginEx(OwningParagraph());
}

double MarginInfo::GetTopMarginEx(Paragraph1* paragraph) const
{
    return SpacingEx(true, paragraph);
}

double MarginInfo::GetBottomMarginEx(Paragraph1* paragraph) const
{
    return SpacingEx(false, paragraph);
}

// The paragraph travels along when the call moves to an inherited record, so an inherited fraction
// is scaled by the font of the paragraph being asked about, not by anything belonging to the
// record that holds it.
double MarginInfo::SpacingEx(bool top, Paragraph1* paragraph) const
{
    if (!HasBits(top ? kTop : kBottom)) {
        MarginInfo* setting = SettingParent(top ? kTop : kBottom);
        return setting ? setting->SpacingEx(top, paragraph) : 0;
    }
    double value = top ? m_topMargin : m_bottomMargin;
    if (!(top ? m_bTopMarginIsPercentage : m_bBottomMarginIsPercentage))
        return value;
    // A fraction of the largest font's size: a multiple line spacing
    // leaves the spacing between paragraphs as it is.
    const double points = paragraph ? paragraph->GetLargestFontSize() : 11;
    // Points to inches at 72 to the inch: a fraction of 0.2 with an 18 point largest font gives 18
    // * 0.2 / 72 = 0.05 in.
    return points * value / 72.0;
}

void MarginInfo::SetLeftMargin_(double inches)
{
    m_leftMargin = Finite(inches);
    AddToMask(kLeft);
    // Set and cleared exclude each other, so each of the two methods for the left margin removes
    // the other's bit.
    RemoveFromMask(kLeftCleared);
}

void MarginInfo::ClearLeftMargin_()
{
    // The field is zeroed as well as unmarked because Write, Copy and the raw getter use it
    // without checking the mask.
    m_leftMargin = 0;
    RemoveFromMask(kLeft);
    AddToMask(kLeftCleared);
}

void MarginInfo::SetRightMargin_(double inches)
{
    m_rightMargin = Finite(inches);
    AddToMask(kRight);
}

// No cleared mark exists for this side, so afterwards the margin is simply unset and inherits
// again.
void MarginInfo::ClearRightMargin_()
{
    m_rightMargin = 0;
    RemoveFromMask(kRight);
}

void MarginInfo::SetTopMarginEx_(double value, bool isFraction)
{
    SetSpacing_(kTop, m_topMargin, m_bTopMarginIsPercentage, value, isFraction);
}

void MarginInfo::ClearTopMargin_()
{
    ClearSpacing_(kTop, m_topMargin);
}

void MarginInfo::SetBottomMarginEx_(double value, bool isFraction)
{
    SetSpacing_(kBottom, m_bottomMargin, m_bBottomMarginIsPercentage, value, isFraction);
}

void MarginInfo::ClearBottomMargin_()
{
    ClearSpacing_(kBottom, m_bottomMargin);
}

// Value and flag are written together; a new length under an old fraction flag would be scaled by
// the font size.
void MarginInfo::SetSpacing_(uint16_t bit, double& field, bool& isFractionField, double value, bool isFraction)
{
    field = Finite(value);
    isFractionField = isFraction;
    AddToMask(bit);
}

void MarginInfo::ClearSpacing_(uint16_t bit, double& field)
{
    // The fraction flag stays as it was.
    field = 0;
    // With the bit off, SpacingEx goes to another record before it looks at the flag, so the flag
    // left behind does not affect the resolved spacing.
    RemoveFromMask(bit);
}

void MarginInfo::SetLeftMargin(double inches)
{
    ApplyAtOwningParagraph(&MarginInfo::SetLeftMargin_, inches);
}

void MarginInfo::SetRightMargin(double inches)
{
    ApplyAtOwningParagraph(&MarginInfo::SetRightMargin_, inches);
}

void MarginInfo::SetTopMargin(double inches)
{
    ApplyAtOwningParagraph(&MarginInfo::SetTopMargin_, inches);
}

void MarginInfo::SetBottomMargin(double inches)
{
    ApplyAtOwningParagraph(&MarginInfo::SetBottomMargin_, inches);
}

void MarginInfo::ApplyAtOwningParagraph(void (MarginInfo::*set)(double), double inches)
{
    // The lambda runs the raw setter on the style it is handed, not on this record. For top and
    // bottom that setter also turns the fraction flag off, so the result is a plain length.
    ParagraphStyleBase::ApplyAtOwningParagraph(
        *this, nullptr, [set, inches](ParagraphStyleBase& style) { (style.GetMarginInfoForWriting()->*set)(inches); });
}

Ref<MarginInfo> MarginInfo::Clone() const
{
    // The clone keeps the same owner, so its unset margins resolve through the same chain.
    Ref<MarginInfo> clone = Create(m_pOwner_);
    Copy(*clone);
    return clone;
}

void MarginInfo::Copy(InfoBase& target) const
{
    InfoBase::Copy(target);
    if (auto* margins = dynamic_cast<MarginInfo*>(&target)) {
        margins->m_leftMargin = m_leftMargin;
        margins->m_rightMargin = m_rightMargin;
        margins->m_topMargin = m_topMargin;
        margins->m_bTopMarginIsPercentage = m_bTopMarginIsPercentage;
        margins->m_bottomMargin = m_bottomMargin;
        margins->m_bBottomMarginIsPercentage = m_bBottomMarginIsPercentage;
    }
}

bool MarginInfo::Read(BaseBinaryInputStream& stream, Object* context)
{
    // All four are read before any is stored, so a stream that ends early leaves the margins as
    // they were, although the base part has been read by then.
    double values[4];
    if (!InfoBase::Read(stream, context))
        return false;
    for (double& value : values) {
        if (!MobileHelperBinary::ReadDouble(&stream, &value))
            return false;
    }
    m_leftMargin = Finite(values[0]);
    m_rightMargin = Finite(values[1]);
    m_topMargin = Finite(values[2]);
    m_bottomMargin = Finite(values[3]);
    // The stream holds no flags; a flag left from earlier use would turn the lengths just read
    // into fractions.
    m_bTopMarginIsPercentage = m_bBottomMarginIsPercentage = false;
    return true;
}

bool MarginInfo::Write(BaseBinaryOutputStream& stream, Object* context) const
{
    return InfoBase::Write(stream, context) && MobileHelperBinary::WriteDouble(&stream, m_leftMargin)
        && MobileHelperBinary::WriteDouble(&stream, m_rightMargin)
        && MobileHelperBinary::WriteDouble(&stream, m_topMargin)
        && MobileHelperBinary::WriteDouble(&stream, m_bottomMargin);
}

} // namespace kelmo
