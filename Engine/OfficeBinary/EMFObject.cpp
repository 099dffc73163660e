/*
 * Answers questions about a finished metafile from its records and header, changing nothing.
 */
#include "Engine/OfficeBinary/EMFObject.h"

#include <cmath>

namespace kelmo {

bool EMFObject::HasEMFPlus() const
{
    for (const Ref<EMFRecordBase>& record : m_pRecords) {
        if (dynamic_cast<const EMR_COMMENT_EMFPLUSRecord*>(record.get()))
            return true;
    }
    return false;
}

bool EMFObject::GetPictureSize(double dpi, double& width, double& height) const
{
    width = height = 0;
    if (!m_pHeaderRecord)
        return false;
    const RectL& frame = m_pHeaderRecord->Header_.Frame_;
    // A frame 5080 wide at 96 dpi gives 5080 / 2540 * 96 = 192; abs accepts swapped edges.
    width = std::abs(double(frame.Right) - frame.Left) / 2540.0 * dpi;
    height = std::abs(double(frame.Bottom) - frame.Top) / 2540.0 * dpi;
    return width > 0 && height > 0;
}

} // namespace kelmo
