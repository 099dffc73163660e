#include "Engine/PPT/PPTTextStyleRecordBase.h"

#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Platform/Foundation/Exception.h"

#include <vector>

namespace kelmo {

bool PPTTextStyleRecordBase::ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    if (rh_.recLen > stream->GetBytesRemaining())
        EngineException::RaiseReadError();
    // The fields are read from a view of the body alone, so a structure
    // announcing more than the body holds fails here; a stream in memory
    // gives the view of its own bytes, any other a copy.
    std::vector<uint8_t> body;
    RefPtr<MemoryInputStream> view;
    if (auto* memory = dynamic_cast<MemoryInputStream*>(stream)) {
        view = memory->ReadSubStream(rh_.recLen);
    } else {
        body.resize(rh_.recLen);
        if (!body.empty())
            stream->ReadDataEx(body.data(), 0, rh_.recLen, true);
        view = MemoryInputStream::Create(body.data(), rh_.recLen);
    }
    try {
        return ReadFields(view.get(), helper, 0) && !view->HasReadFailed() && KeepRestOfBody(view.get(), 0);
    } catch (const EngineException&) {
        // A structure announced more than the body holds.
        return false;
    }
}

} // namespace kelmo
