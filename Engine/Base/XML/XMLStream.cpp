/*
 * Gives the base stream its refusing answers and the string reader a cursor over the string it
 * holds.
 */
#include "Engine/Base/XML/XMLStream.h"

#include <algorithm>

namespace kelmo {

bool XMLStream::ReadChar(char16_t*)
{
    return false;
}

bool XMLStream::WriteChar(char16_t)
{
    return false;
}

bool XMLStream::WriteString(const String*)
{
    return false;
}

Ref<XMLStringStreamReader> XMLStringStreamReader::Create(String* text)
{
    return adoptRef(new XMLStringStreamReader(text));
}

// A null text has length 0, so the first read answers false without touching m_psXML. Longer
// strings are cut at INT32_MAX units to fit the signed position.
XMLStringStreamReader::XMLStringStreamReader(String* text)
    : m_psXML(text),
      m_iLength(text ? static_cast<int32_t>(std::min<uint32_t>(text->Length(), INT32_MAX)) : 0)
{
}

bool XMLStringStreamReader::ReadChar(char16_t* unit)
{
    if (m_iPosition >= m_iLength)
        return false;
    if (unit)
        *unit = m_psXML->View()[static_cast<size_t>(m_iPosition++)];
    return true;
}

} // namespace kelmo
