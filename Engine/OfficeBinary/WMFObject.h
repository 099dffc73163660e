#pragma once

// A Windows Metafile read into records: the header record and every record
// after it in file order. Made by WMFHelper, drawn by UIWMFHelper; never
// changed after the read, so several playbacks may share one.

#include "Engine/OfficeBinary/MSWMF.h"

#include <vector>

namespace kelmo {

class WMFObject final : public Object {
public:
    static Ref<WMFObject> Create() { return adoptRef(new WMFObject()); }

    // A META_PLACEABLERecord or META_HEADERRecord; none when no header could
    // be read (such an object holds no picture).
    RefPtr<WMFControlRecordBase> m_pHeaderRecord;
    // Behind a placeable header, element 0 is the META_HEADERRecord.
    std::vector<Ref<WMFRecordBase>> m_pRecords;

    // The placeable header, or none.
    const META_PLACEABLERecord* GetPlaceable() const;
    // The META_HEADER (element 0 behind a placeable header), or none.
    const META_HEADERRecord* GetHeader() const;
    // The window extent the drawing is made in: the one in force at the
    // first record that draws (producers often set a 1 x 1 window first and
    // the real one after it); without one before any drawing, the first one
    // set. False when no record sets one.
    bool GetDrawingWindowExtent(double& width, double& height) const;
    // The picture's size at dpi: the placeable box at its Inch, else the
    // drawing's window extent at 96 units an inch. False (sizes 0) when
    // neither gives one.
    bool GetPictureSize(double dpi, double& width, double& height) const;

private:
    WMFObject() = default;
};

} // namespace kelmo
