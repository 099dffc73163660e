#pragma once

// The drawing part of an inline or floating item's form: the drawing's
// shape type (16 bits), the length of its own form (32 bits) and that form;
// type and length 0 when the item holds no drawing.

#include "Engine/Base/Helpers/MobileHelperBinary.h"
#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/Document/Tree/DocSerializeHelper.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectBase.h"
#include "Engine/OfficeDocument/Shapes/KelmoShapeTypeNames.h"

#include <cstdint>
#include <vector>

namespace kelmo {

class BaseBinaryOutputStream;

bool WriteItemDrawingForm(BaseBinaryOutputStream& stream, KelmoObjectBase* graphic);

// Reads a drawing's form of length bytes (checked by the caller against
// what the stream has left) into a new object of the type, made the item's
// graphic and answered in drawing. A length of 0 or a type that makes no
// object reads as no drawing; a form that does not read fails, leaving the
// item without a graphic.
template <typename Item>
bool ReadItemDrawingForm(BaseBinaryInputStream& stream, Item& item, uint16_t type, uint32_t length,
    DocSerializeHelper* context, RefPtr<KelmoObjectBase>* drawing = nullptr)
{
    if (length == 0)
        return true;
    std::vector<uint8_t> bytes(length);
    if (!MobileHelperBinary::ReadData(&stream, bytes.data(), 0, length, false))
        return false;
    RefPtr<KelmoObjectBase> made
        = KelmoObjectBase::CreateObjectFromType_(type, KelmoShapeTypeNames::PrstFromShapeType(type), &item);
    if (!made)
        return true;
    item.SetGraphic_(made.get());
    Ref<MemoryInputStream> view = MemoryInputStream::Create(bytes.data(), length);
    if (!made->Read(view.get(), context)) {
        item.SetGraphic_(nullptr);
        return false;
    }
    if (drawing)
        *drawing = made;
    return true;
}

} // namespace kelmo
