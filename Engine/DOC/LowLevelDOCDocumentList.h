#pragma once

// The link from a model list level group to its list in the DOC records:
// the value its paragraphs carry in sprmPIlfo (the 1-based index of its LFO)
// and its list id. Made once per group, by the reader for the lists it reads
// and by DOCDocument::CreateList for new ones.

#include "Platform/Foundation/Object.h"

#include <cstdint>

namespace kelmo {

class LowLevelDOCDocumentList final : public Object {
public:
    static Ref<LowLevelDOCDocumentList> Create(uint16_t ilfo, uint32_t lsid)
    {
        return adoptRef(new LowLevelDOCDocumentList(ilfo, lsid));
    }
    uint16_t m_Ilfo;
    uint32_t m_lsid;

private:
    LowLevelDOCDocumentList(uint16_t ilfo, uint32_t lsid) : m_Ilfo(ilfo), m_lsid(lsid) { }
};

} // namespace kelmo
