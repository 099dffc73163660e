#pragma once

// A structure inside a record body (a range, a string, a header): read and
// written on its own, without the helper, by the record that holds it. The
// record form of the contract forwards to the structure form, so a
// structure can also stand alone where records are expected (dumps, fuzz).

#include "Engine/XLS/XLSRecord.h"

namespace kelmo {

class XLSStructure : public XLSRecord {
public:
    virtual bool ReadFromStream(BaseBinaryInputStream* stream) = 0;
    virtual bool WriteToStream(BaseBinaryOutputStream* stream) = 0;

    bool ReadFromStream(XLSRecordReadWriteHelper*, BaseBinaryInputStream* stream, uint32_t) final
    {
        return ReadFromStream(stream);
    }
    bool WriteToStream(XLSRecordReadWriteHelper*, BaseBinaryOutputStream* stream) final
    {
        return WriteToStream(stream);
    }

protected:
    XLSStructure() = default;
};

} // namespace kelmo
