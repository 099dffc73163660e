#include "Engine/DOC/GenericUnknown.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Streams/BaseBinaryOutputStream.h"
#include "Platform/Foundation/Exception.h"

namespace kelmo {

bool GenericUnknown::Read(BaseBinaryInputStream& stream, uint32_t n)
{
    if (n > stream.GetBytesRemaining())
        EngineException::RaiseReadError();
    m_pData.resize(n);
    if (n)
        stream.ReadDataEx(m_pData.data(), 0, n, true);
    m_ulDataLength = n;
    return true;
}

bool GenericUnknown::Write(BaseBinaryOutputStream& stream) const
{
    return m_pData.empty() || MobileHelper::WriteData(&stream, m_pData.data(), 0, m_ulDataLength);
}

} // namespace kelmo
