#pragma once

// The base of the OfficeArt records (MS-ODRAW): the header fields every
// record carries. recLen is worked out when a record is written, so it is
// not kept.

#include "Platform/Foundation/Object.h"

#include <cstdint>

namespace kelmo {

class OfficeArtBase : public Object {
public:
    uint16_t GetVersion() const { return m_recVer; }
    // The instance field: for a shape record, its shape type (MSOSPT).
    uint16_t GetInstance() const { return m_recInstance; }
    void SetInstance(uint16_t instance) { m_recInstance = instance & 0x0FFF; }
    uint16_t GetRecordType() const { return m_recType; }

protected:
    OfficeArtBase(uint16_t recVer, uint16_t recInstance, uint16_t recType)
        : m_recVer(recVer & 0xF),
          m_recInstance(recInstance & 0x0FFF),
          m_recType(recType)
    {
    }

private:
    uint16_t m_recVer; // 4 bits
    uint16_t m_recInstance; // 12 bits
    uint16_t m_recType;
};

} // namespace kelmo
