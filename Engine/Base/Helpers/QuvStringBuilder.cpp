/*
 * Edits the builder's one string in place from strings that may be null; a null argument leaves it
 * unchanged.
 */
#include "Engine/Base/Helpers/QuvStringBuilder.h"

namespace kelmo {

void QuvStringBuilder::Append(const String* text)
{
    if (text)
        m_string->Append(text->View());
}

void QuvStringBuilder::Prepend(const String* text)
{
    if (text)
        m_string->Insert(0, text->View());
}

void QuvStringBuilder::Insert(const String* text, uint32_t index)
{
    if (text)
        m_string->Insert(index, text->View());
}

} // namespace kelmo
