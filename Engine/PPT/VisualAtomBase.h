#pragma once

// The visual element atoms of animation targets: a type (s32), and for the
// shape and sound atoms (0x2AFB) refType, soundIdRef, data1 and data2 after
// it, 20 bytes in all.

#include "Engine/PPT/PPTRecordBase.h"

namespace kelmo {

class VisualAtomBase : public ClosedLayoutRecordBase {
public:
    const char* GetClassName() const override { return "VisualAtomBase"; }

    int32_t type;

protected:
    VisualAtomBase(uint8_t recVer, uint16_t recInstance, uint16_t recType, int32_t visualType)
        : ClosedLayoutRecordBase(recVer, recInstance, recType),
          type(visualType)
    {
    }
    bool ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper, uint32_t start) override;
    bool WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    uint32_t GetFieldsLength() override { return 4; }
};

class VisualSoundShapeBase : public VisualAtomBase {
public:
    static constexpr uint16_t kRecType = 0x2AFB;

    const char* GetClassName() const override { return "VisualSoundShapeBase"; }

    int32_t refType;
    uint32_t soundIdRef = 0;
    uint32_t data1 = 0;
    int32_t data2 = 0;

protected:
    VisualSoundShapeBase(int32_t visualType, int32_t reference)
        : VisualAtomBase(0, 0, kRecType, visualType),
          refType(reference)
    {
    }
    bool ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper, uint32_t start) override;
    bool WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    uint32_t GetFieldsLength() override { return 20; }
};

} // namespace kelmo
