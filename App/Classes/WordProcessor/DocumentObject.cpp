#include "App/Classes/WordProcessor/DocumentObject.h"

#include <algorithm>

#include "App/Classes/WordProcessor/WPDocument.h"

namespace kelmo::wp {

bool DocumentObject::isOrphan() const noexcept
{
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
    if (auto* object = DynamicCast<DocumentObject>(&target)) {
        object->alignment = alignment;
        object->m_bBulleted = m_bBulleted;
        object->bulletNumber = bulletNumber;
        object->level = level;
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
