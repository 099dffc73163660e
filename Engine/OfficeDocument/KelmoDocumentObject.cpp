/*
 * Models the text area of a shape, whose width and height are worked out from the parent's display
 * size and the insets on each call. Its binary form adds a content size that is always 0, four
 * insets and the anchoring to the base form.
 */
#include "Engine/OfficeDocument/KelmoDocumentObject.h"

#include "Engine/Base/Helpers/MobileHelper.h"

#include <cmath>

namespace kelmo {

namespace {

// Less the insets; 0 for anything not above 0 (and for not a number).
double TextExtent(double outer, double before, double after)
{
    // An outer 100 with insets 10 and 15 gives 75; an outer 20 would give -5 and so answers 0.
    double inner = outer - before - after;
    return inner > 0 ? inner : 0;
}

} // namespace

double KelmoDocumentObject::GetWidth() const
{
    // A missing parent, or one that is not a drawing object, counts as having no extent.
    auto* shape = DynamicCast<KelmoObjectBase>(GetParent());
    return TextExtent(shape ? shape->GetDisplayWidth_() : 0, m_luLeftInset, m_luRightInset);
}

double KelmoDocumentObject::GetHeight() const
{
    auto* shape = DynamicCast<KelmoObjectBase>(GetParent());
    return TextExtent(shape ? shape->GetDisplayHeight_() : 0, m_luTopInset, m_luBottomInset);
}

uint32_t KelmoDocumentObject::GetLength() const
{
    // 4 bytes of content size, 4 x 8 of insets and 2 of anchoring make 38.
    return KelmoObjectBase::GetLength() + 38;
}

bool KelmoDocumentObject::Read(BaseBinaryInputStream* stream, Object* context)
{
    if (!KelmoObjectBase::Read(stream, context))
        return false;
    uint32_t size = 0;
    double insets[4] = {};
    int16_t anchoring = 0;
    // Content is not read at this level: a form that holds some is refused
    // rather than skipped, so nothing is lost silently.
    if (!MobileHelper::ReadUInt(stream, &size, false) || size != 0)
        return false;
    for (double& inset : insets) {
        if (!MobileHelper::ReadDouble(stream, &inset))
            return false;
    }
    if (!MobileHelper::ReadShort(stream, &anchoring))
        return false;
    // The stored order is top, bottom, left, right, as in Write. The members change only once all
    // fields are read.
    m_luTopInset = insets[0];
    m_luBottomInset = insets[1];
    m_luLeftInset = insets[2];
    m_luRightInset = insets[3];
    m_iTextAlignment = anchoring;
    return true;
}

bool KelmoDocumentObject::Write(BaseBinaryOutputStream* stream, Object* context) const
{
    // The 0 is the content size, the one value Read accepts.
    if (!KelmoObjectBase::Write(stream, context) || !MobileHelper::WriteUInt(stream, 0))
        return false;
    for (double inset : { m_luTopInset, m_luBottomInset, m_luLeftInset, m_luRightInset }) {
        if (!MobileHelper::WriteDouble(stream, inset))
            return false;
    }
    return MobileHelper::WriteShort(stream, static_cast<int16_t>(m_iTextAlignment));
}

} // namespace kelmo
