/*
 * Builds a range from copies of a document range's two ends, and makes a new document range from
 * fresh clones of them on request.
 */
#include "App/Classes/PageView/CoreTextRange.h"

namespace kelmo {

CoreTextRange::CoreTextRange(const DocumentRange& range)
    : m_start(CoreTextPosition::initWithDocumentPosition(*range.GetStart())),
      m_end(CoreTextPosition::initWithDocumentPosition(*range.GetEnd()))
{
}

Ref<DocumentRange> CoreTextRange::GetDocumentRange() const
{
    const DocumentPosition& s = m_start->position();
    Ref<DocumentRange> range = DocumentRange::Create(*s.Clone(), *m_end->position().Clone());
    return range;
}

} // namespace kelmo
