#include "Engine/PPT/PPTTextStyleRecordBase.h"

#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Platform/Foundation/Exception.h"

#include <vector>

namespace kelmo {

bool PPTTextStyleRecordBase::ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    if (rh_.recLen > stream->GetBytesRemaining())
        EngineException::RaiseReadError();
    std::vector<uint8_t> body(rh_.recLen);
    if (!body.empty())
        stream->ReadDataEx(body.data(), 0, rh_.recLen, true);
    Ref<MemoryInputStream> view = MemoryInputStream::Create(body.data(), rh_.recLen);
    try {
        return ReadFields(view.get(), helper, 0) && !view->HasReadFailed() && KeepRestOfBody(view.get(), 0);
    } catch (const EngineException&) {
        // A structure announced more than the body holds.
        return false;
    }
}

} // namespace kelmo
