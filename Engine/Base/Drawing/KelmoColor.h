#pragma once

// One colour: a 32-bit value in engine order (red in the top byte, alpha in
// the low byte, 255 opaque) with an automatic-colour flag. It knows no owner;
// holders share it by reference counting.
//
// Byte form (5 bytes): the automatic flag (0 or 1; any non-zero byte reads as
// true), then the colour as a little-endian u32, so alpha comes first.

#include "Platform/Foundation/Object.h"

#include <cstdint>
#include <span>

namespace kelmo {

class KelmoColor : public Object {
public:
    static constexpr uint32_t kLength = 5;

    // Opaque black, not automatic.
    static Ref<KelmoColor> Create() { return adoptRef(new KelmoColor()); }

    // Client order (EngineDefaults' colour type).
    uint32_t GetColor() const;
    void SetColor(uint32_t color);
    // Engine order, unchanged.
    uint32_t GetColor_() const { return m_color; }
    void SetColor_(uint32_t color) { m_color = color; }
    bool GetIsAuto() const { return m_bAuto; }
    void SetIsAuto(bool value) { m_bAuto = value; }

    void Copy(KelmoColor& target) const;
    // A new colour owned by the caller.
    Ref<KelmoColor> Clone() const;
    // Equal automatic flags, and either both automatic or equal values.
    bool Match(const KelmoColor& other) const;

    static uint32_t GetLength() { return kLength; }
    // Reads the byte form at offset, which advances by 5. False, with the
    // colour and offset unchanged, when fewer than 5 bytes are left.
    bool Read(std::span<const uint8_t> bytes, uint32_t& offset);
    // Writes the byte form at offset, which advances by 5. False, with
    // nothing written, when fewer than 5 bytes are left.
    bool Write(std::span<uint8_t> bytes, uint32_t& offset) const;

private:
    KelmoColor() = default;

    uint32_t m_color = 0x000000FF;
    bool m_bAuto = false;
};

} // namespace kelmo
