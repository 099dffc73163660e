#pragma once

// The formula holder of a record: the token bytes (with any extra data
// behind them) and their count cce. A move parses the tokens and writes
// them back when a reference followed it; tokens that do not parse stay.

#include "Platform/Foundation/Object.h"

#include <cstdint>
#include <vector>

namespace kelmo {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;
class XLSMoveCellReferences;

class XLSSubFormula final : public Object {
public:
    static Ref<XLSSubFormula> Create() { return adoptRef(new XLSSubFormula()); }
    // cce token bytes and the extra data after them: length bytes in all.
    bool ReadFromStreamNoCCE(BaseBinaryInputStream* stream, uint16_t cce, uint32_t length);
    // A 16-bit count, then that many bytes.
    bool ReadFromStreamWithCCE(BaseBinaryInputStream* stream);
    uint16_t GetCCE() const { return m_cce; }
    uint32_t GetLengthNoCCE() const { return static_cast<uint32_t>(m_bytes.size()); }
    uint32_t GetLengthWithCCE() const { return GetLengthNoCCE() + 2; }
    bool WriteToStreamNoCCE(BaseBinaryOutputStream* stream) const;
    bool WriteToStreamWithCCE(BaseBinaryOutputStream* stream) const;
    bool MoveReferences(XLSMoveCellReferences& move, uint16_t col, uint16_t row);
    Ref<XLSSubFormula> Clone() const;
    const std::vector<uint8_t>& GetBytes() const { return m_bytes; }
    bool GetChanged() const { return m_bChanged; }

private:
    XLSSubFormula() = default;
    std::vector<uint8_t> m_bytes;
    uint16_t m_cce = 0;
    bool m_bChanged = false;
};

} // namespace kelmo
