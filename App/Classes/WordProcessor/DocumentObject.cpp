/*
 * Keeps an object's left margin, width, list level and bullet state in step, and finds its place
 * by walking up the parents. A bullet change with indent goes through indentBy, which moves the
 * margin, takes a new width from the parent, adjusts the level and then re-breaks the lines. The
 * two copy methods carry different sets of fields.
 */
#include "App/Classes/WordProcessor/DocumentObject.h"

#include "App/Classes/WordProcessor/DocumentObjectContainer.h"

#include <algorithm>
#include <cstdint>

#include "App/Classes/WordProcessor/WPDocument.h"

namespace kelmo::wp {

bool DocumentObject::isOrphan() const noexcept
{
    // A parent pointer alone doesn't prove membership, so the child list is asked; a container
    // answers faster through its lookup hint.
    if (auto* container = DynamicCast<DocumentObjectContainer>(parent()))
        return container->indexOfChildFromHint(this) < 0;
    return !parent() || parent()->indexOfObject(this) < 0;
}

StyleChange* DocumentObject::defaultParagraphStyle() const noexcept
{
    for (BaseChildObject* node = parent(); node; node = node->parent()) {
        if (auto* document = DynamicCast<Document>(node))
            return document->defaultParagraphStyle();
    }
    return nullptr;
}

void DocumentObject::Copy(BaseChildObject& target) const
{
    BaseChildObject::Copy(target);
    // A target of another type gets only what the base class copies. The bullet number goes along
    // here, unlike in copyAttributes.
    if (auto* object = DynamicCast<DocumentObject>(&target)) {
        object->alignment = alignment;
        object->m_bBulleted = m_bBulleted;
        object->bulletNumber = bulletNumber;
        object->level = level;
    }
}

void DocumentObject::copyAttributes(DocumentObject& target) const noexcept
{
    target.width = width;
    target.leftMargin = leftMargin;
    target.scaleLeftAndRightMargins = scaleLeftAndRightMargins;
    target.alignment = alignment;
    target.m_bBulleted = m_bBulleted;
    target.level = level;
}

void DocumentObject::updateWidthFromParent() noexcept
{
    if (!parent())
        return;
    // A parent width of 500 with scaled margins of 30 and -10 gives 470. Margins wider than the
    // parent give a negative width.
    const int64_t value = int64_t(parent()->width) - std::max(0, leftMarginScaled()) - std::max(0, rightMarginScaled());
    width = static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

void DocumentObject::indentBy(int32_t delta, int32_t minimum, int32_t maximum)
{
    // 64 bits: a margin near the 32-bit ends must not wrap.
    int64_t step = delta;
    // A step below the minimum is cut short: margin 10, delta -30 and minimum 0 give a step of
    // -10.
    if (int64_t(leftMargin) + step < minimum)
        step = int64_t(minimum) - leftMargin;
    // Margin 280 plus 30 with maximum 300 changes nothing, not even the level. A negative step
    // passes, so a margin already beyond the maximum can come back in.
    if (int64_t(leftMargin) + step > maximum && step >= 0)
        return;
    leftMargin = static_cast<int32_t>(std::clamp<int64_t>(int64_t(leftMargin) + step, INT32_MIN, INT32_MAX));
    // The width must follow the margin before the lines are re-broken below.
    updateWidthFromParent();
    // A step cut to 0 at the minimum still lowers the level, down to 0.
    level = step > 0 ? level + (level < INT32_MAX ? 1 : 0) : std::max(0, level - 1);
    recalculateLines();
}

void DocumentObject::setBulleted(bool bulleted, bool indent, bool numbering)
{
    m_bBulleted = bulleted;
    bulletNumber = bulleted && numbering ? 1 : 0;
    if (indent) {
        // The object's own width is read before indentBy changes it.
        const int32_t maximum = width ? width : 300;
        indentBy(bulleted ? 30 : -30, 0, maximum);
    }
}

double DocumentObject::XOffsetFromTopLevel() noexcept
{
    double x = std::max(0, leftMarginScaled());
    BaseChildObject* above = parent();
    if (above && !above->parent())
        x += layoutX;
    if (above)
        x += above->XOffsetFromTopLevel();
    return x;
}

} // namespace kelmo::wp
