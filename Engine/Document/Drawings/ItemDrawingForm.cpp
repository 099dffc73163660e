#include "Engine/Document/Drawings/ItemDrawingForm.h"

#include "Engine/Base/Streams/MemoryOutputStream.h"

namespace kelmo {

bool WriteItemDrawingForm(BaseBinaryOutputStream& stream, KelmoObjectBase* graphic)
{
    if (!graphic)
        return MobileHelperBinary::WriteUShort(&stream, 0) && MobileHelperBinary::WriteUInt(&stream, 0);
    Ref<MemoryOutputStream> drawing = MemoryOutputStream::Create(graphic->GetLength());
    if (!graphic->Write(drawing.get(), nullptr))
        return false;
    uint32_t length = 0;
    const uint8_t* bytes = drawing->GetBytes(&length);
    return MobileHelperBinary::WriteUShort(
               &stream, static_cast<uint16_t>(KelmoObjectBase::GetFormTypeFromObject_(graphic)))
        && MobileHelperBinary::WriteUInt(&stream, length)
        && (length == 0 || MobileHelperBinary::WriteData(&stream, bytes, 0, length));
}

} // namespace kelmo
