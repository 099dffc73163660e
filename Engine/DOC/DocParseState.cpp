#include "Engine/DOC/DocParseState.h"

#include "Engine/DOC/DocHelper.h"

#include <algorithm>

namespace kelmo {

const std::vector<Ref<PX>>& DocParseState::GetPAPXs(const DOCDocument& document)
{
    if (!m_bPAPXsMade) {
        bool writeEmpty = false;
        uint32_t skip = 0;
        std::vector<uint8_t> extra;
        m_pPAPXs = DocHelper::GetFKPPXs(*document.m_pPAPXFKPs_, writeEmpty, skip, extra);
        m_bPAPXsMade = true;
    }
    return m_pPAPXs;
}

const std::vector<Ref<PX>>& DocParseState::GetCHPXs(const DOCDocument& document)
{
    if (!m_bCHPXsMade) {
        bool writeEmpty = false;
        uint32_t skip = 0;
        std::vector<uint8_t> extra;
        m_pCHPXs = DocHelper::GetFKPPXs(*document.m_pCHPXFKPs_, writeEmpty, skip, extra);
        m_bCHPXsMade = true;
    }
    return m_pCHPXs;
}

int64_t DocParseState::FindPX(const std::vector<Ref<PX>>& list, uint32_t fc)
{
    // The list is in FC order and its ranges adjoin: the first whose end
    // lies past fc is the only candidate.
    auto at = std::upper_bound(
        list.begin(), list.end(), fc, [](uint32_t value, const Ref<PX>& px) { return value < px->m_fcMax; });
    if (at == list.end() || (*at)->m_fcMin > fc)
        return -1;
    return at - list.begin();
}

} // namespace kelmo
