#pragma once

// One adjust value of a preset shape: an adjust number (0 "adj", 1 to 10
// "adj1".."adj10", 11 "hf", 12 "vf") and a value in the preset's own units.
// Stored form, 12 bytes: the number (u32) then the value (double).

#include "Platform/Foundation/Object.h"

#include <cstdint>

namespace kelmo {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;

class KelmoAdjustor : public Object {
public:
    static Ref<KelmoAdjustor> Create(uint32_t adjustId, double value)
    {
        return adoptRef(new KelmoAdjustor(adjustId, value));
    }

    static uint32_t GetLength() { return 12; }
    // False, with nothing changed, when the stream runs short.
    bool ReadFromStream(BaseBinaryInputStream* stream);
    bool WriteToStream(BaseBinaryOutputStream* stream) const;

    uint32_t m_uiAdjId;
    double m_dAdjust;

private:
    KelmoAdjustor(uint32_t adjustId, double value) : m_uiAdjId(adjustId), m_dAdjust(value) { }
};

} // namespace kelmo
