#include "Engine/PPT/PPTTextStyleRecordBase.h"

#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Platform/Foundation/Exception.h"

#include <vector>

namespace kelmo {

namespace {

thread_local RefPtr<MemoryInputStream> t_view;

} // namespace

bool PPTTextStyleRecordBase::ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    if (rh_.recLen > stream->GetBytesRemaining())
        EngineException::RaiseReadError();
    // The fields are read from a view of the body alone, so a structure
    // announcing more than the body holds fails here; a stream in memory
    // gives the view of its own bytes, any other a copy.
    std::vector<uint8_t> body;
    RefPtr<MemoryInputStream> view;
    if (auto* memory = FinalCast<MemoryInputStream>(stream)) {
        // A deck holds thousands of these records: the thread's one view is
        // pointed at each body in turn rather than a new one made (a read
        // nested in another's takes a view of its own).
        view = std::move(t_view);
        if (!view)
            view = MemoryInputStream::Create(nullptr, 0);
        memory->ReadSubStreamInto(*view, rh_.recLen);
    } else {
        body.resize(rh_.recLen);
        if (!body.empty())
            stream->ReadDataEx(body.data(), 0, rh_.recLen, true);
        view = MemoryInputStream::Create(body.data(), rh_.recLen);
    }
    struct GiveBack {
        RefPtr<MemoryInputStream>& view;
        ~GiveBack()
        {
            // Nothing of the deck is held once the view is back.
            view->Release();
            if (!t_view && view->RefCount() == 1)
                t_view = std::move(view);
        }
    } giveBack { view };
    try {
        return ReadFields(view.get(), helper, 0) && !view->HasReadFailed() && KeepRestOfBody(view.get(), 0);
    } catch (const EngineException&) {
        // A structure announced more than the body holds.
        return false;
    }
}

} // namespace kelmo
