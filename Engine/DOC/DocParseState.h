#pragma once

// Where the DOC-to-model conversion stands in the formatting: the index of
// the next paragraph's PAPX and of the current CHPX in the document's
// ordered PX lists, which are gathered once from the bin tables and kept.

#include "Engine/DOC/FKP.h"

#include <cstdint>
#include <vector>

namespace kelmo {

class DOCDocument;

class DocParseState final : public Object {
public:
    static Ref<DocParseState> init() { return adoptRef(new DocParseState()); }
    const std::vector<Ref<PX>>& GetPAPXs(const DOCDocument& document);
    const std::vector<Ref<PX>>& GetCHPXs(const DOCDocument& document);
    // The index of the PX of the ordered list that holds fc, or -1.
    static int64_t FindPX(const std::vector<Ref<PX>>& list, uint32_t fc);

    uint32_t m_uiPAPXIndex = 0;
    uint32_t m_uiCHPXIndex = 0;

private:
    DocParseState() = default;
    bool m_bPAPXsMade = false;
    bool m_bCHPXsMade = false;
    std::vector<Ref<PX>> m_pPAPXs;
    std::vector<Ref<PX>> m_pCHPXs;
};

} // namespace kelmo
