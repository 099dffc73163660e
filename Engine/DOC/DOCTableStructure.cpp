/*
 * Matches the numbered pairs of the FIB to the classes that read and write their bytes, and holds
 * the helpers those classes share. CreateForPair looks through two constant tables first and then
 * a switch, so adding a position table of plain elements takes one new row. IsPositionTablePair
 * answers from the first table and a switch of its own, which has to stay in step with
 * CreateForPair. The writer helpers latch their first failure, and GetBytes turns a structure's
 * Write into a byte vector.
 */
#include "Engine/DOC/DOCTableStructure.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/DOC/AnnotationStructures.h"
#include "Engine/DOC/DOP.h"
#include "Engine/DOC/FIB.h"
#include "Engine/DOC/GenericTableStructures.h"
#include "Engine/DOC/PlfLst.h"
#include "Engine/DOC/STTB_FontTable.h"
#include "Engine/DOC/SmallRecords.h"

namespace kelmo {

void DOCWriter::U8(uint8_t value)
{
    // The short circuit keeps every later write off the stream once one has failed, so a caller
    // can write a whole record and test ok once at the end.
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
    // A longer vector would lose its high bits in the cast and be written in part, so it counts as
    // a failed write.
    if (bytes.size() > UINT32_MAX)
        ok = false;
    else
        Bytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

void DOCWriter::Bytes(const uint8_t* bytes, uint32_t count)
{
    // A count of zero succeeds without touching the stream, because data() of an empty vector may
    // be null.
    ok = ok && (count == 0 || MobileHelper::WriteData(&stream, bytes, 0, count));
}

bool ReadPositionTableCPs(MemoryInputStream& view, uint32_t elementLength, std::vector<uint32_t>& cps)
{
    uint32_t count = 0;
    if (!PositionTableCount(view.GetBytesRemaining(), elementLength, count))
        return false;
    // The sum is made in size_t so that it cannot wrap. A view of 22 bytes with 2-byte elements
    // gives (22 - 4) / 6 = 3 elements and so 4 CPs; the 6 bytes of the elements are left in the
    // view for the caller to read.
    cps.resize(size_t(count) + 1);
    for (uint32_t& cp : cps)
        cp = view.ReadUInt();
    return true;
}

std::vector<uint8_t> DOCTableStructure::GetBytes() const
{
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(256);
    // A failed Write drops what was already written, so a caller never gets half a structure.
    if (!Write(*out))
        return {};
    uint32_t count = 0;
    const uint8_t* bytes = out->GetBytes(&count);
    // The vector takes its own copy, since the stream goes away when this returns.
    return std::vector<uint8_t>(bytes, bytes + count);
}

namespace {

// The position tables whose elements are kept as bytes, by pair.
constexpr struct {
    uint32_t pair;
    // Zero marks a table of CPs alone: 12 bytes then hold 2 elements of no length and 3 CPs.
    uint32_t elementLength;
    const char* className;
} kGenericTables[] = {
    { 2, 2, "PlcffndRef" },
    { 3, 0, "PlcffndTxt" },
    { 5, 0, "PlcfandTxt" },
    { 10, 0, "Plcfglsy" },
    { 11, 0, "Plcfhdd" },
    { 40, 26, "PlcfSpa" },
    { 41, 26, "PlcfSpa" },
    { 46, 2, "PlcfendRef" },
    { 47, 0, "PlcfendTxt" },
    { 54, WKB::GetLength(), "Plcfwkb" },
    { 55, 2, "PLC_SPL" },
    { 56, 22, "PlcftxbxTxt" },
    { 58, 22, "PlcfHdrtxbxTxt" },
    { 89, ASUMY::GetLength(), "PlcfAsumy" },
    { 90, 2, "PLC_GRM" },
    { 93, 4, "PlcfTch" },
    { 98, 2, "PLC_SPL" },
    { 101, 16, "PlcfcookieOld" },
    { 110, UIM::GetLength(), "Plcfuim" },
    { 115, 6, "PlcfBkfFactoid" },
    { 116, 10, "Plcfcookie" },
    { 117, 4, "PlcfBklFactoid" },
    { 121, 6, "PlcfBkfFcc" },
    { 122, 4, "PlcfBklFcc" },
    { 124, 4, "PlcfbkfBPRepairs" },
    { 125, 0, "PlcfbklBPRepairs" },
    { 132, 2, "Plcffactoid" },
    { 138, 10, "PlcfBkfSdt" },
    { 139, 8, "PlcfBklSdt" },
    { 142, 6, "PlcfBkfProt" },
    { 143, 0, "PlcfBklProt" },
};

// The string tables kept in the generic form, by pair.
constexpr struct {
    uint32_t pair;
    const char* className;
    // Set for pair 141 alone; the string tables made in the switch below leave this argument to
    // its default.
    bool fourByteCount;
} kStringTables[] = {
    { 9, "Sttbfglsy", false },
    { 52, "SttbCaption", false },
    { 53, "SttbAutoCaption", false },
    { 61, "Sttbttmbd", false },
    { 72, "SttbFnm", false },
    { 83, "SttbGlsyStyle", false },
    { 96, "SttbRgtplc", false },
    { 114, "SttbfBkmkFactoid", false },
    { 120, "SttbfBkmkFcc", false },
    { 123, "SttbfbkmkBPRepairs", false },
    { 141, "SttbfBkmkProt", true },
    { 144, "SttbProtUser", false },
};

constexpr uint32_t kCmds = 24;
constexpr uint32_t kPlrsid = 113;

} // namespace

RefPtr<DOCTableStructure> DOCTableStructure::CreateForPair(uint32_t pair)
{
    // The tables are searched before the switch, so a pair listed in one of them would hide a case
    // of the same number there.
    for (const auto& table : kGenericTables) {
        if (table.pair == pair)
            return GenericPositionTable::Create(table.className, table.elementLength);
    }
    for (const auto& table : kStringTables) {
        if (table.pair == pair)
            return DOCStringTable::Create(table.className, table.fourByteCount);
    }
    switch (pair) {
    case kCmds:
        return DOCByteBlock::Create("Tcg", true);
    case FIB::kWss:
        return Selsf::Create();
    case FIB::kRmdThreading:
        return RmdThreading::Create();
    case FIB::kRgdofr:
        return DofrhList::Create();
    case kPlrsid:
        return DOCByteBlock::Create("PLRSID");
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
    // No class for this pair: the caller must handle null and keep the bytes as they are.
    default:
        return nullptr;
    }
}

bool DOCTableStructure::IsPositionTablePair(uint32_t pair)
{
    // Pairs with a class of their own have to be named in the switch below as well; string tables
    // and single records answer false, as they hold no CPs for an edit to move.
    for (const auto& table : kGenericTables) {
        if (table.pair == pair)
            return true;
    }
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
