#include "Engine/PPT/PPTExternalObjects.h"

#include "Engine/Base/Helpers/MobileHelper.h"

#include <algorithm>

namespace kelmo {

const ExOleObjAtom* GetOleObjAtom(const PPTRecordBase* item)
{
    auto* container = dynamic_cast<const PPTGrammarContainer*>(item);
    if (!dynamic_cast<const ExOleEmbedContainer*>(item) && !dynamic_cast<const ExOleLinkContainer*>(item)
        && !dynamic_cast<const ExControlContainer*>(item))
        return nullptr;
    return container->Get<ExOleObjAtom>(PPTOleSteps::kOleObjAtom);
}

bool ExObjListSubContainer::SetupContainedItem(BaseBinaryInputStream*, OfficeBinaryReadWriteHelper* helper)
{
    switch (rh_.recType) {
    case ExOleEmbedContainer::kRecType:
        m_pContainedItem_ = ExOleEmbedContainer::Create();
        return true;
    case ExOleLinkContainer::kRecType:
        m_pContainedItem_ = ExOleLinkContainer::Create();
        return true;
    case ExHyperlinkContainer::kRecType:
        m_pContainedItem_ = ExHyperlinkContainer::Create();
        return true;
    case ExControlContainer::kRecType:
        m_pContainedItem_ = ExControlContainer::Create();
        return true;
    case ExAviMovieContainer::kRecType:
        m_pContainedItem_ = ExAviMovieContainer::Create();
        return true;
    case ExMCIMovieContainer::kRecType:
        m_pContainedItem_ = ExMCIMovieContainer::Create();
        return true;
    case ExMIDIAudioContainer::kRecType:
        m_pContainedItem_ = ExMIDIAudioContainer::Create();
        return true;
    case ExCDAudioContainer::kRecType:
        m_pContainedItem_ = ExCDAudioContainer::Create();
        return true;
    case ExWAVAudioEmbeddedContainer::kRecType:
        m_pContainedItem_ = ExWAVAudioEmbeddedContainer::Create();
        return true;
    case ExWAVAudioLinkContainer::kRecType:
        m_pContainedItem_ = ExWAVAudioLinkContainer::Create();
        return true;
    default:
        return KeepUnlistedItem(helper);
    }
}

// --- Storages -------------------------------------------------------------

bool PPTStorageCompressedAtom::ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*, uint32_t)
{
    if (rh_.recLen < 4)
        return false;
    decompressedSize = MobileHelper::ReadUIntX(stream);
    return true;
}

bool PPTStorageCompressedAtom::WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*)
{
    return MobileHelper::WriteUInt(stream, decompressedSize);
}

void PPTStorageCompressedAtom::DescribeFields(std::string& fields) const
{
    fields = "decompressedSize=" + std::to_string(decompressedSize)
        + " bytes=" + std::to_string(GetCompressedData().size());
}

bool PPTStorageCompressedAtom::Match(const PPTRecordBase* other) const
{
    auto* atom = dynamic_cast<const PPTStorageCompressedAtom*>(other);
    return atom && PPTRecordBase::Match(other) && atom->decompressedSize == decompressedSize
        && std::ranges::equal(atom->GetCompressedData(), GetCompressedData());
}

bool PPTStorageRecord::SetupContainedItem(BaseBinaryInputStream*, OfficeBinaryReadWriteHelper* helper)
{
    if (rh_.recInstance == 0) {
        m_pContainedItem_ = PPTStorageUncompressedAtom::Create(m_uncompressed, 0);
        return true;
    }
    // An object storage of an unknown instance keeps its bytes whole.
    if (m_bOnlyInstanceOne && rh_.recInstance != 1)
        return KeepUnlistedItem(helper);
    m_pContainedItem_ = PPTStorageCompressedAtom::Create(m_compressed, rh_.recInstance);
    return true;
}

} // namespace kelmo
