#include "Engine/DOC/DOCTableStructure.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/DOC/AnnotationStructures.h"
#include "Engine/DOC/DOP.h"
#include "Engine/DOC/FIB.h"
#include "Engine/DOC/PlfLst.h"
#include "Engine/DOC/STTB_FontTable.h"

namespace kelmo {

void DOCWriter::U8(uint8_t value)
{
    ok = ok && MobileHelper::WriteByte(&stream, value);
}

void DOCWriter::U16(uint16_t value)
{
    ok = ok && MobileHelper::WriteUShort(&stream, value);
}

void DOCWriter::U32(uint32_t value)
{
    ok = ok && MobileHelper::WriteUInt(&stream, value);
}

void DOCWriter::Bytes(const std::vector<uint8_t>& bytes)
{
    if (bytes.size() > UINT32_MAX)
        ok = false;
    else
        Bytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

void DOCWriter::Bytes(const uint8_t* bytes, uint32_t count)
{
    ok = ok && (count == 0 || MobileHelper::WriteData(&stream, bytes, 0, count));
}

std::vector<uint8_t> DOCTableStructure::GetBytes() const
{
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(256);
    if (!Write(*out))
        return {};
    uint32_t count = 0;
    const uint8_t* bytes = out->GetBytes(&count);
    return std::vector<uint8_t>(bytes, bytes + count);
}

RefPtr<DOCTableStructure> DOCTableStructure::CreateForPair(uint32_t pair)
{
    switch (pair) {
    case FIB::kSttbfffn:
        return STTB_FontTable::Create();
    case FIB::kDop:
        return DOP::Create();
    case FIB::kPlfLst:
        return PlfLst::Create();
    case FIB::kPlfLfo:
        return PlfLfo::Create();
    case FIB::kGrpXstAtnOwners:
        return GrpXstAtnOwners::Create();
    case FIB::kAtrdExtra:
        return AtrdExtra::Create();
    case FIB::kSttbfbkmk:
        return DOCStringTable::Create("SttbfBkmk");
    case FIB::kSttbfAtnbkmk:
        return DOCStringTable::Create("SttbfAtnBkmk");
    case FIB::kSttbfRMark:
        return DOCStringTable::Create("SttbfRMark");
    case FIB::kSttbfAssoc:
        return DOCStringTable::Create("SttbfAssoc");
    case FIB::kSttbListNames:
        return DOCStringTable::Create("SttbListNames");
    case FIB::kPlcfandRef:
        return PlcfandRef::Create();
    case FIB::kPlcfbkf:
    case FIB::kPlcfAtnbkf:
        return Plcfbkf::Create();
    case FIB::kPlcfbkl:
    case FIB::kPlcfAtnbkl:
        return Plcfbkl::Create();
    case FIB::kPlcffldMom:
    case FIB::kPlcffldHdr:
    case FIB::kPlcffldFtn:
    case FIB::kPlcffldAtn:
    case FIB::kPlcffldEdn:
    case FIB::kPlcffldTxbx:
    case FIB::kPlcffldHdrTxbx:
        return PLC_FLD::Create();
    default:
        return nullptr;
    }
}

bool DOCTableStructure::IsPositionTablePair(uint32_t pair)
{
    switch (pair) {
    case FIB::kPlcfandRef:
    case FIB::kPlcfbkf:
    case FIB::kPlcfAtnbkf:
    case FIB::kPlcfbkl:
    case FIB::kPlcfAtnbkl:
    case FIB::kPlcffldMom:
    case FIB::kPlcffldHdr:
    case FIB::kPlcffldFtn:
    case FIB::kPlcffldAtn:
    case FIB::kPlcffldEdn:
    case FIB::kPlcffldTxbx:
    case FIB::kPlcffldHdrTxbx:
        return true;
    default:
        return false;
    }
}

} // namespace kelmo
