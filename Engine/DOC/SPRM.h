#pragma once

// One DOC property modifier: a 16-bit opcode and its operand. The opcode's
// spra bits give the operand's size class; a variable operand (spra 6) is
// preceded by a length byte, except the two modifiers whose operand says
// its own length (sprmPChgTabs, sprmTDefTable). Operands of 1, 2 or 4 bytes
// are held as integers, every other size as bytes in file order.

#include "Platform/Foundation/Object.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kelmo {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;

class SPRM final : public Object {
public:
    static constexpr uint16_t sprmPChgTabs = 0xC615;
    static constexpr uint16_t sprmTDefTable = 0xD608;
    static constexpr uint16_t sprmTTableHeader = 0x3404;
    static constexpr uint16_t sprmPHugePapx = 0x6646;
    static constexpr uint16_t sprmPTableProps = 0x646B;
    static constexpr uint16_t sprmCFSpec = 0x0855;
    static constexpr uint16_t sprmCSymbol = 0x6A09;
    static constexpr uint16_t sprmPFTtp = 0x2417;
    static constexpr uint16_t sprmPFInnerTtp = 0x244C;
    static constexpr uint16_t sprmPFInTable = 0x2416;
    static constexpr uint16_t sprmPItap = 0x6649;
    static constexpr uint16_t sprmCPicLocation = 0x6A03;

    static Ref<SPRM> init() { return adoptRef(new SPRM(0)); }
    static Ref<SPRM> initWithByte(uint16_t opcode, uint8_t value);
    static Ref<SPRM> initWithWord(uint16_t opcode, uint16_t value);
    static Ref<SPRM> initWithDWord(uint16_t opcode, uint32_t value);
    static Ref<SPRM> initWithBytes(uint16_t opcode, uint8_t b0, uint8_t b1, uint8_t b2);
    static Ref<SPRM> initWithData(uint16_t opcode, const uint8_t* bytes, uint32_t size);

    // The operand size a spra fixes (0 for the variable class 6).
    static uint32_t FixedOperandSize(uint16_t opcode);
    static uint8_t GetSpra(uint16_t opcode) { return static_cast<uint8_t>(opcode >> 13); }
    // The written length: opcode, length byte(s) and operand.
    uint32_t GetLength() const;
    // Reads one modifier; answers the bytes consumed. Raises Read Error when
    // the stream ends first, and refuses (Read Error) an operand that says
    // it has no room for its own length (sprmTDefTable with cb 0).
    uint32_t Read(BaseBinaryInputStream& stream);
    // False when a write fails, or when the operand does not fit its length
    // field (more than 255 bytes of a spra-6 operand, sprmTDefTable beyond
    // 0xFFFF).
    bool Write(BaseBinaryOutputStream& stream) const;
    // The operand bytes (scalars little-endian).
    std::vector<uint8_t> GetData() const;
    void SetData(const uint8_t* bytes, uint32_t size);
    bool Match(const SPRM& other) const;
    Ref<SPRM> Clone() const;

    uint16_t m_usOpCode = 0;
    uint16_t m_usParamSize = 0;
    uint8_t m_cbParam = 0;
    uint16_t m_wParam = 0;
    uint32_t m_dwParam = 0;
    std::vector<uint8_t> m_baParam;

private:
    explicit SPRM(uint16_t opcode) : m_usOpCode(opcode) { }
};

using SPRMList = std::vector<Ref<SPRM>>;

} // namespace kelmo
