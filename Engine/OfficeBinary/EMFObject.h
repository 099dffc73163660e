#pragma once

// An Enhanced Metafile read into records: the header record and every record
// after it in file order. Made by EMFHelper, drawn by UIEMFHelper; never
// changed after the read, so several playbacks may share one.

#include "Engine/OfficeBinary/MSEMF.h"

#include <vector>

namespace kelmo {

class EMFObject final : public Object {
public:
    static Ref<EMFObject> Create() { return adoptRef(new EMFObject()); }

    // One of the three header classes; none when no header could be read
    // (such an object holds no picture).
    RefPtr<EMR_HEADERRecordBase> m_pHeaderRecord;
    // The header excluded; EMR_EOF last when it was reached.
    std::vector<Ref<EMFRecordBase>> m_pRecords;

    // Whether any EMF+ comment was read.
    bool HasEMFPlus() const;
    // The header's Frame (hundredths of a millimetre) at dpi. False (sizes
    // 0) without a header or with an empty frame.
    bool GetPictureSize(double dpi, double& width, double& height) const;

private:
    EMFObject() = default;
};

} // namespace kelmo
