/*
 * Finds a metafile's headers and works out the size of its picture. GetPictureSize takes the
 * placeable box when there is one and otherwise asks GetDrawingWindowExtent, which scans the
 * records until it has met both an extent and a drawing record.
 */
#include "Engine/OfficeBinary/WMFObject.h"

#include <cmath>

namespace kelmo {

const META_PLACEABLERecord* WMFObject::GetPlaceable() const
{
    return dynamic_cast<const META_PLACEABLERecord*>(m_pHeaderRecord.get());
}

const META_HEADERRecord* WMFObject::GetHeader() const
{
    if (const auto* header = dynamic_cast<const META_HEADERRecord*>(m_pHeaderRecord.get()))
        return header;
    if (!m_pRecords.empty())
        return dynamic_cast<const META_HEADERRecord*>(m_pRecords.front().get());
    return nullptr;
}

bool WMFObject::GetDrawingWindowExtent(double& width, double& height) const
{
    bool drew = false, set = false;
    for (const Ref<WMFRecordBase>& record : m_pRecords) {
        const WMFRecordBase* base = &*record;
        if (base->RecordFunction == META_SETWINDOWEXT) {
            // Before any drawing a later extent replaces an earlier one: 1 x 1, then 800 x 600,
            // then a line gives 800 x 600.
            if (!set || !drew) {
                const auto* ext = static_cast<const META_SETWINDOWEXTRecord*>(base);
                width = std::abs(double(ext->X));
                height = std::abs(double(ext->Y));
            }
            set = true;
            if (drew)
                break;
            continue;
        }
        // A record counts as drawing when it is no state, object or control record and no escape.
        const bool draws = !dynamic_cast<const WMFStateRecordBase*>(base)
            && !dynamic_cast<const WMFObjectRecordBase*>(base) && !dynamic_cast<const WMFControlRecordBase*>(base)
            && base->RecordFunction != META_ESCAPE;
        if (draws && !drew) {
            drew = true;
            if (set)
                break;
        }
    }
    return set;
}

bool WMFObject::GetPictureSize(double dpi, double& width, double& height) const
{
    double w = 0, h = 0, inch = 1440;
    if (const META_PLACEABLERecord* placeable = GetPlaceable()) {
        w = std::abs(double(placeable->BoundingBox.Right) - placeable->BoundingBox.Left);
        h = std::abs(double(placeable->BoundingBox.Bottom) - placeable->BoundingBox.Top);
        // An Inch of 0 keeps 1440, so the division below stays defined.
        if (placeable->Inch)
            inch = placeable->Inch;
    } else {
        // Without a placeable header the window's units are pixels of a
        // 96 dpi device, as the programs that write such files draw them.
        GetDrawingWindowExtent(w, h);
        inch = 96;
    }
    // A box 2880 units wide at 1440 an inch and 96 dpi gives 2880 / 1440 x 96 = 192.
    width = w / inch * dpi;
    height = h / inch * dpi;
    return width > 0 && height > 0;
}

} // namespace kelmo
