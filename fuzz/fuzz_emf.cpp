// Reads the bytes as an enhanced metafile and plays what was read at 64 x 64
// on the recording canvas. Every failure must be a refusal, never a crash.

#include "Engine/OfficeBinary/EMFHelper.h"
#include "Engine/OfficeDocument/Canvas/QuvRecordingCanvas.h"
#include "Engine/UILogic/UIEMFHelper.h"
#include "Platform/Foundation/Exception.h"

#include <cstddef>
#include <cstdint>

using namespace kelmo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > UINT32_MAX)
        return 0;
    RefPtr<EMFObject> emf = EMFHelper::ReadFromEMFData(data, uint32_t(size), nullptr);
    if (!emf)
        return 0;
    Ref<QuvRecordingCanvas> canvas = QuvRecordingCanvas::Create();
    try {
        UIEMFHelper::drawEMFObject(emf.get(), *canvas, 64, 64);
    } catch (const EngineException&) {
        // Out of memory while decoding is the playback's one refusal.
    }
    return 0;
}
