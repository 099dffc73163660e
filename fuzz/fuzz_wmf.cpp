// Reads the bytes as a Windows metafile and plays what was read at 64 x 64
// on the recording canvas. Every failure must be a refusal, never a crash.

#include "Engine/OfficeBinary/WMFHelper.h"
#include "Engine/OfficeDocument/Canvas/QuvRecordingCanvas.h"
#include "Engine/UILogic/UIWMFHelper.h"

#include <cstddef>
#include <cstdint>

using namespace kelmo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > UINT32_MAX)
        return 0;
    RefPtr<WMFObject> wmf = WMFHelper::ReadFromWMFData(data, uint32_t(size), nullptr);
    if (!wmf)
        return 0;
    Ref<QuvRecordingCanvas> canvas = QuvRecordingCanvas::Create();
    UIWMFHelper::drawWMFObject(wmf.get(), *canvas, 64, 64);
    return 0;
}
