#pragma once

// A record of the text-formatting family: its structures are read from a
// view of its own body, so a mask or a count that announces more than the
// body holds fails the read instead of reading on into the next record.
// The bytes after the structures are kept and written back, as for any
// record of closed layout.

#include "Engine/PPT/PPTRecordBase.h"

namespace kelmo {

class PPTTextStyleRecordBase : public ClosedLayoutRecordBase {
public:
    bool ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper) override;

protected:
    PPTTextStyleRecordBase(uint8_t recVer, uint16_t recInstance, uint16_t recType)
        : ClosedLayoutRecordBase(recVer, recInstance, recType)
    {
    }
};

} // namespace kelmo
