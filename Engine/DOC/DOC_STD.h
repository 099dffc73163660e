#pragma once

// The style definition record of a DOC file, as far as a named style links
// to it: its index in the style sheet (istd) and its built-in style
// identifier (sti, 0x0FFE for a user style). The DOC reader fills it; the
// DOC writer uses it when a named style is applied to DOC-backed text.

#include "Platform/Foundation/Object.h"

#include <cstdint>

namespace kelmo {

class DOC_STD final : public Object {
public:
    static constexpr uint16_t kUserStyle = 0x0FFE;

    static Ref<DOC_STD> Create(uint16_t istd, uint16_t sti) { return adoptRef(new DOC_STD(istd, sti)); }

    uint16_t GetIstd() const { return m_istd; }
    uint16_t GetSti() const { return m_sti; }

private:
    DOC_STD(uint16_t istd, uint16_t sti) : m_istd(istd), m_sti(sti) { }

    uint16_t m_istd;
    uint16_t m_sti;
};

} // namespace kelmo
