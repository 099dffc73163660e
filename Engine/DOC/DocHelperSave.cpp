// The table-stream structures the read keeps for a save (the section
// table with its properties, every other structure as its bytes) and the
// save of a document into a new DOC file.

#include "Engine/DOC/DocHelper.h"

#include "Engine/Base/CompoundFile/CompoundFile.h"
#include "Engine/Base/CompoundFile/CompoundFileHelper.h"
#include "Engine/Base/CompoundFile/CompoundFileObject.h"
#include "Engine/Base/Crypto/MobileHelperCrypto.h"
#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/DOC/DOCEncryptionDataCopier.h"
#include "Engine/DOC/PlfLst.h"
#include "Engine/DOC/DOCOfficeArtContent.h"
#include "Engine/DOC/DOP.h"
#include "Engine/OfficeBinary/OfficeArtDggContainer.h"
#include "Engine/OfficeDocument/OfficeUIInfo.h"
#include "Platform/Foundation/AtomicFileWriter.h"
#include "Platform/Foundation/Exception.h"

#include <algorithm>
#include <new>

namespace kelmo {

namespace {

constexpr uint32_t kSaveBlockSize = 512;
constexpr uint32_t kDataBoundary = 4096;
// From cbMac to pnFbpChpFirst: cbMac, lProductCreated, lProductRevised and
// the eight story lengths.
constexpr uint32_t kPnBteOffset = 44;

void SaveFail(std::string* reason, std::string text)
{
    if (reason && reason->empty())
        *reason = std::move(text);
}

// The pairs a typed structure reads and writes, and the one whose place
// holds the modification time instead of a pair.
bool IsTypedPair(uint32_t index)
{
    return index == FIB::kClx || index == FIB::kPlcfbteChpx || index == FIB::kPlcfbtePapx || index == FIB::kPlcfsed
        || index == FIB::kModificationTime;
}

// Structures a save leaves out (lcb 0): layout and view caches, undo
// state, old drawing and macro tables and the save history. Their pages
// and positions point into the main stream as it was read, which a save
// lays out anew, and readers build them again when absent.
constexpr const char* kClearedOnSave[] = {
    "Plcpad",
    "Plcfphe",
    "Plcfsea",
    "PlcffldMcr",
    "Plcmcr",
    "Sttbfmcr",
    "PlcfpgdFtn",
    "AutosaveSource",
    "PlcdoaMom",
    "PlcdoaHdr",
    "FormFldSttbs",
    "PlcfpgdEdn",
    "PgdMotherOldOld",
    "BkdMotherOldOld",
    "PgdFtnOldOld",
    "BkdFtnOldOld",
    "PgdEdnOldOld",
    "BkdEdnOldOld",
    "SttbfIntlFld",
    "SttbSavedBy",
    "DocUndoWord9",
    "Rgbuse",
    "Usp",
    "Uskf",
    "PlcupcRgbuse",
    "PlcupcUsp",
    "PlcfbteLvc",
    "PlcflvcPre10",
    "SttbfUssr",
    "Mid",
    "PgdMotherOld",
    "BkdMotherOld",
    "PgdFtnOld",
    "BkdFtnOld",
    "PgdEdnOld",
    "BkdEdnOld",
    "Unused",
    "DocUndo",
    "PlcfpmiOldXP",
    "PlcfpmiNewXP",
    "PlcfpmiMixedXP",
    "EncryptedProps",
    "PlcflvcOldXP",
    "PlcflvcNewXP",
    "PlcflvcMixedXP",
    "Plcftpc",
    "PlcfpmiOld",
    "PlcfpmiOldInline",
    "PlcfpmiNew",
    "PlcfpmiNewInline",
    "PlcflvcOld",
    "PlcflvcOldInline",
    "PlcflvcNew",
    "PlcflvcNewInline",
    "PgdMother",
    "BkdMother",
    "AfdMother",
    "PgdFtn",
    "BkdFtn",
    "AfdFtn",
    "PgdEdn",
    "BkdEdn",
    "AfdEdn",
    "Afd",
};

// Picture-store entries whose BLIP is not inside the entry: those lie in
// the WordDocument stream at foDelay. Read Error for a drawing group that
// does not read.
uint32_t CountDelayedPictures(const std::vector<uint8_t>& content)
{
    std::vector<OfficeArtBlock> blocks = DOCOfficeArtContent::SplitContent(content, "table", 0);
    if (blocks.empty() || blocks.front().bytes.size() < 8)
        return 0;
    const std::vector<uint8_t>& group = blocks.front().bytes;
    Ref<MemoryInputStream> stream = MemoryInputStream::Create(group.data(), static_cast<uint32_t>(group.size()));
    Ref<OfficeArtDggContainer> container = OfficeArtDggContainer::Create();
    if (!container->Read(stream.get()))
        EngineException::RaiseReadError();
    uint32_t delayed = 0;
    if (container->blipStore) {
        for (const Ref<OfficeArtBStoreContainerFileBlock>& entry : container->blipStore->rgfb) {
            const OfficeArtFBSE* fbse = entry->GetFBSE();
            if (fbse && !fbse->embeddedBlip && fbse->size > 0 && fbse->foDelay != 0xFFFFFFFF)
                ++delayed;
        }
    }
    return delayed;
}

// The bytes of the LVLs after a PlfLst of lcb bytes at the stream's
// position: one LVL per simple list, nine per other list, each a 28-byte
// LVLF, its two modifier lists and its number text. A writer whose lcb
// already counts the levels has none after it; levels that run past the
// stream end the run at the last whole one.
uint32_t ListLevelsLength(BaseBinaryInputStream& table, uint32_t lcb)
{
    constexpr uint32_t kLSTF = 28;
    constexpr uint32_t kLVLF = 28;
    const uint32_t start = table.GetOffset();
    const int16_t cLst = static_cast<int16_t>(MobileHelper::ReadUShortX(&table));
    if (cLst <= 0 || (lcb - 2) / kLSTF < static_cast<uint32_t>(cLst) || lcb != 2 + kLSTF * static_cast<uint32_t>(cLst))
        return 0;
    uint64_t levels = 0;
    for (int32_t i = 0; i < cLst; ++i) {
        table.SetOffset(start + 2 + static_cast<uint32_t>(i) * kLSTF + 26);
        levels += (MobileHelper::ReadByteX(&table) & 1) ? 1 : 9;
    }
    const uint32_t tail = start + lcb;
    uint32_t end = tail;
    if (!table.SetOffset(tail))
        return 0;
    for (uint64_t level = 0; level < levels; ++level) {
        const uint32_t at = table.GetOffset();
        if (kLVLF > table.GetBytesRemaining())
            break;
        table.SetOffset(at + 24);
        const uint32_t chpx = MobileHelper::ReadByteX(&table);
        const uint32_t papx = MobileHelper::ReadByteX(&table);
        if (chpx + papx + 2 > table.GetBytesRemaining() - 2)
            break;
        table.SetOffset(at + kLVLF + chpx + papx);
        const uint32_t cch = MobileHelper::ReadUShortX(&table);
        if (2 * cch > table.GetBytesRemaining())
            break;
        table.SetOffset(table.GetOffset() + 2 * cch);
        end = table.GetOffset();
    }
    return end - tail;
}

} // namespace

RefPtr<DOCTableStructure> DocHelper::ReadTypedStructure(
    BaseBinaryInputStream& table, uint32_t index, const FC_LCB& pair, const std::vector<uint8_t>& bytes)
{
    RefPtr<DOCTableStructure> typed = DOCTableStructure::CreateForPair(index);
    if (!typed)
        return nullptr;
    Ref<MemoryInputStream> view = MemoryInputStream::Create(bytes.data(), static_cast<uint32_t>(bytes.size()));
    try {
        if (!typed->Read(*view))
            return nullptr;
        // The levels after a list table whose lcb counts the LSTFs only.
        if (auto* lists = dynamic_cast<PlfLst*>(typed.get()); lists && !lists->m_bLevelsInLcb) {
            table.SetOffset(pair.m_fc + pair.m_lcb);
            lists->ReadLevels(table);
        }
    } catch (const EngineException&) {
        return nullptr;
    }
    return typed;
}

RefPtr<DOCTableStructure> DocHelper::GetStructure(const DOCDocument& document, uint32_t index)
{
    if (index < document.m_pStructures.size() && document.m_pStructures[index])
        return document.m_pStructures[index];
    const GenericUnknown* block = index < document.m_pRawBlocks.size() ? document.m_pRawBlocks[index].get() : nullptr;
    if (!block || !DOCTableStructure::IsPositionTablePair(index))
        return nullptr;
    RefPtr<DOCTableStructure> typed = DOCTableStructure::CreateForPair(index);
    Ref<MemoryInputStream> view
        = MemoryInputStream::Create(block->m_pData.data(), static_cast<uint32_t>(block->m_pData.size()));
    try {
        return typed && typed->Read(*view) ? typed : nullptr;
    } catch (const EngineException&) {
        return nullptr;
    }
}

std::optional<std::vector<uint8_t>> DocHelper::GetBlockBytes(const DOCDocument& document, uint32_t index)
{
    if (index < document.m_pStructures.size() && document.m_pStructures[index]) {
        const DOCTableStructure& typed = *document.m_pStructures[index];
        // What the pair counts: a list table's levels outside it are not.
        Ref<MemoryOutputStream> out = MemoryOutputStream::Create(256);
        const auto* lists = dynamic_cast<const PlfLst*>(&typed);
        if (!(lists && !lists->m_bLevelsInLcb ? lists->WriteTable(*out) : typed.Write(*out)))
            return std::nullopt;
        uint32_t count = 0;
        const uint8_t* bytes = out->GetBytes(&count);
        return std::vector<uint8_t>(bytes, bytes + count);
    }
    if (index < document.m_pRawBlocks.size() && document.m_pRawBlocks[index])
        return document.m_pRawBlocks[index]->m_pData;
    return std::nullopt;
}

// ---- Reading ----

bool DocHelper::ReadDocumentEx(BaseBinaryInputStream& table, DOCDocument& document)
{
    FIB& fib = *document.m_pFIB;
    document.m_pRawBlocks.assign(fib.GetPairCount(), nullptr);
    document.m_pDroppedPairs_.clear();
    document.m_ulDelayedPictures = 0;
    document.m_pListLevels_ = nullptr;
    document.m_pStructures.assign(fib.GetPairCount(), nullptr);
    const uint32_t length = table.GetLength();
    for (uint32_t i = 0; i < fib.GetPairCount(); ++i) {
        FC_LCB& pair = fib.GetPair(i);
        if (IsTypedPair(i) || pair.m_lcb == 0)
            continue;
        if (pair.m_fc > length || pair.m_lcb > length - pair.m_fc) {
            document.m_pDroppedPairs_.push_back(i);
            continue;
        }
        table.SetOffset(pair.m_fc);
        Ref<GenericUnknown> block = GenericUnknown::init();
        if (!block->Read(table, pair.m_lcb))
            return false;
        if (i == FIB::kDggInfo)
            document.m_ulDelayedPictures = CountDelayedPictures(block->m_pData);
        if (!DOCTableStructure::IsPositionTablePair(i)) {
            if (RefPtr<DOCTableStructure> typed = ReadTypedStructure(table, i, pair, block->m_pData)) {
                document.m_pStructures[i] = std::move(typed);
                continue;
            }
        }
        if (i == FIB::kPlfLst && pair.m_lcb >= 2) {
            table.SetOffset(pair.m_fc);
            const uint32_t tail = ListLevelsLength(table, pair.m_lcb);
            table.SetOffset(pair.m_fc + pair.m_lcb);
            Ref<GenericUnknown> levels = GenericUnknown::init();
            levels->Read(table, tail);
            document.m_pListLevels_ = std::move(levels);
        }
        document.m_pRawBlocks[i] = std::move(block);
    }
    return true;
}

bool DocHelper::ReadDggInfo(MemoryInputStream& main, DOCDocument& document, RefPtr<Object> holder)
{
    document.m_pOAContent = nullptr;
    if (FIB::kDggInfo >= document.m_pRawBlocks.size() || !document.m_pRawBlocks[FIB::kDggInfo])
        return true;
    const std::vector<uint8_t>& bytes = document.m_pRawBlocks[FIB::kDggInfo]->m_pData;
    Ref<MemoryInputStream> stream = MemoryInputStream::Create(bytes.data(), static_cast<uint32_t>(bytes.size()));
    Ref<OfficeArtContent> content = OfficeArtContent::Create();
    try {
        if (!content->Read(stream.get(), static_cast<uint32_t>(bytes.size())))
            return true;
    } catch (const EngineException&) {
        return true;
    }
    // Pictures whose bytes are missing are left out; the drawing still
    // saves, with those entries marked empty.
    content->ReadImageData(std::span<const uint8_t>(main.GetBytes(), main.GetLength()), holder);
    document.m_pOAContent = std::move(content);
    document.m_pRawBlocks[FIB::kDggInfo] = nullptr;
    document.m_ulDelayedPictures = 0;
    return true;
}

bool DocHelper::WriteDggInfo(DOCDocument& document, BaseBinaryOutputStream& table)
{
    FC_LCB& pair = document.m_pFIB->GetPair(FIB::kDggInfo);
    if (!document.m_pOAContent)
        return WriteRawBlock(document, FIB::kDggInfo, table);
    // Room only: the drawing is written once its pictures have their place.
    pair.m_fc = table.GetPosition();
    pair.m_lcb = document.m_pOAContent->GetLength();
    document.m_ulDggInfoPosition_ = pair.m_fc;
    return table.Pad(pair.m_lcb);
}

bool DocHelper::WriteDggInfoImages(DOCDocument& document, BaseBinaryOutputStream& main, BaseBinaryOutputStream& table)
{
    OfficeArtContent* content = document.m_pOAContent.get();
    if (!content)
        return true;
    const FC_LCB& pair = document.m_pFIB->GetPair(FIB::kDggInfo);
    if (!content->WriteImageData(&main))
        return false;
    const uint32_t back = table.GetPosition();
    return table.SetPosition(document.m_ulDggInfoPosition_) && content->Write(&table)
        && table.GetPosition() == pair.m_fc + pair.m_lcb && table.SetPosition(back);
}

bool DocHelper::ReadSectionTable(BaseBinaryInputStream& table, DOCDocument& document)
{
    const FC_LCB& pair = document.m_pFIB->GetPair(FIB::kPlcfsed);
    document.m_pSectionTable = PLC_SED::Create();
    if (pair.m_lcb == 0)
        return true;
    if (pair.m_fc > table.GetLength())
        EngineException::RaiseReadError();
    table.SetOffset(pair.m_fc);
    return document.m_pSectionTable->Read(table, pair.m_lcb);
}

bool DocHelper::ReadSectionInfo(BaseBinaryInputStream& main, DOCDocument& document)
{
    const PLC_SED& sections = *document.m_pSectionTable;
    document.m_pSections.assign(sections.GetElementCount(), nullptr);
    for (uint32_t i = 0; i < sections.GetElementCount(); ++i) {
        const SED* sed = sections.GetSED(i);
        if (!sed || sed->fcSepx == SED::kNoSepx)
            continue;
        if (sed->fcSepx > main.GetLength())
            EngineException::RaiseReadError();
        main.SetOffset(sed->fcSepx);
        Ref<SEPX> sepx = SEPX::init();
        if (!sepx->Read(main))
            return false;
        document.m_pSections[i] = std::move(sepx);
    }
    return true;
}

// ---- Writing ----

// A file without document properties (none, or none that could be read)
// is saved with a new document's: readers expect one.
bool DocHelper::WriteNewDop(FC_LCB& pair, BaseBinaryOutputStream& table)
{
    pair.m_fc = table.GetPosition();
    if (!DOP::CreateNew()->Write(table))
        return false;
    pair.m_lcb = table.GetPosition() - pair.m_fc;
    return true;
}

bool DocHelper::IsClearedOnSave(uint32_t pair)
{
    if (pair >= FIB::kPairNames.size())
        return false;
    return std::any_of(std::begin(kClearedOnSave), std::end(kClearedOnSave),
        [&](const char* name) { return std::string_view(name) == FIB::kPairNames[pair]; });
}

bool DocHelper::WriteRawBlock(DOCDocument& document, uint32_t index, BaseBinaryOutputStream& table)
{
    if (index >= document.m_pFIB->GetPairCount())
        return true;
    FC_LCB& pair = document.m_pFIB->GetPair(index);
    if (const DOCTableStructure* typed
        = index < document.m_pStructures.size() ? document.m_pStructures[index].get() : nullptr) {
        pair.m_fc = table.GetPosition();
        const auto* lists = dynamic_cast<const PlfLst*>(typed);
        if (lists && !lists->m_bLevelsInLcb) {
            // lcbPlfLst counts the LSTFs; the levels follow outside it.
            if (!lists->WriteTable(table))
                return false;
            pair.m_lcb = table.GetPosition() - pair.m_fc;
            return lists->WriteLevels(table);
        }
        if (!typed->Write(table))
            return false;
        pair.m_lcb = table.GetPosition() - pair.m_fc;
        return true;
    }
    const GenericUnknown* block = index < document.m_pRawBlocks.size() ? document.m_pRawBlocks[index].get() : nullptr;
    if (block && DOCTableStructure::IsPositionTablePair(index)) {
        // The bytes as the edits left them, written through their class
        // when they read as one.
        if (RefPtr<DOCTableStructure> typed = GetStructure(document, index)) {
            pair.m_fc = table.GetPosition();
            if (!typed->Write(table))
                return false;
            pair.m_lcb = table.GetPosition() - pair.m_fc;
            return true;
        }
    }
    if (!block) {
        if (!IsTypedPair(index))
            pair = FC_LCB();
        return true;
    }
    pair.m_fc = table.GetPosition();
    pair.m_lcb = block->GetLength();
    if (!block->Write(table))
        return false;
    // The list levels follow their PlfLst, outside its lcb.
    return index != FIB::kPlfLst || !document.m_pListLevels_ || document.m_pListLevels_->Write(table);
}

bool DocHelper::WriteSectionTable(DOCDocument& document, BaseBinaryOutputStream& table)
{
    FC_LCB& pair = document.m_pFIB->GetPair(FIB::kPlcfsed);
    const PLC_SED& sections = *document.m_pSectionTable;
    if (!sections.HasCPs() || sections.m_pCPs.empty()) {
        pair = FC_LCB();
        return true;
    }
    pair.m_fc = table.GetPosition();
    // Where each SED's position is patched once its SEPX is written.
    document.m_pSEDPositions_.clear();
    bool ok = true;
    for (uint32_t cp : sections.m_pCPs)
        ok = ok && MobileHelper::WriteUInt(&table, cp);
    for (uint32_t i = 0; ok && i < sections.GetElementCount(); ++i) {
        const SED* sed = sections.GetSED(i);
        document.m_pSEDPositions_.push_back(table.GetPosition());
        ok = sed && sed->Write(table);
    }
    pair.m_lcb = table.GetPosition() - pair.m_fc;
    return ok;
}

bool DocHelper::WriteSectionInfo(DOCDocument& document, BaseBinaryOutputStream& main, BaseBinaryOutputStream& table)
{
    const PLC_SED& sections = *document.m_pSectionTable;
    for (uint32_t i = 0; i < sections.GetElementCount() && i < document.m_pSEDPositions_.size(); ++i) {
        SED* sed = sections.GetSED(i);
        const SEPX* sepx = i < document.m_pSections.size() ? document.m_pSections[i].get() : nullptr;
        if (!sed)
            return false;
        sed->fcSepx = SED::kNoSepx;
        if (sepx) {
            // Each SEPX starts on a page of its own, as Word writes them.
            if (!main.PadToBoundary(0, FKP::kPageSize))
                return false;
            sed->fcSepx = main.GetPosition();
            if (!sepx->Write(main))
                return false;
        }
        const uint32_t back = table.GetPosition();
        if (!table.SetPosition(document.m_pSEDPositions_[i]) || !sed->Write(table) || !table.SetPosition(back))
            return false;
    }
    return true;
}

bool DocHelper::WriteDataStream(DOCDocument& document, BaseBinaryOutputStream& data)
{
    const std::span<const uint8_t> bytes = document.GetDataStream();
    if (bytes.empty())
        return true;
    if (bytes.size() > DOCDocument::kMaxDataStreamSize)
        return false;
    return MobileHelper::WriteData(&data, bytes.data(), 0, static_cast<uint32_t>(bytes.size()))
        && data.PadToBoundary(0, kDataBoundary);
}

bool DocHelper::PlaceText(DOCDocument& document, std::string* reason)
{
    // The FIB's length does not depend on its values: a scratch write
    // measures it (padded to 512 bytes).
    Ref<MemoryOutputStream> scratch = MemoryOutputStream::Create(2048);
    if (!document.m_pFIB->Write(*scratch)) {
        SaveFail(reason, "the FIB could not be laid out");
        return false;
    }
    const uint32_t fibEnd = scratch->GetPosition();
    const uint32_t old = document.GetTextStart();
    // The first 512-byte boundary at or after both the FIB's end and the
    // old start: the text never lands inside the FIB, and a document whose
    // pages were laid at the old start keeps its positions.
    const uint64_t wanted = std::max<uint64_t>(fibEnd, old);
    const uint64_t start = (wanted + kSaveBlockSize - 1) / kSaveBlockSize * kSaveBlockSize;
    const uint64_t bytes = static_cast<uint64_t>(document.m_cpFullTextLength) * (document.m_bUnicodeText ? 2 : 1);
    if (start + bytes > 0x3FFFFFFF) {
        SaveFail(reason, "the text does not fit the piece table's positions");
        return false;
    }
    const uint32_t delta = static_cast<uint32_t>(start - old);
    if (delta) {
        for (PLC* bins :
            { static_cast<PLC*>(document.m_pCHPXFKPs_.get()), static_cast<PLC*>(document.m_pPAPXFKPs_.get()) }) {
            for (const RefPtr<PLCElement>& element : bins->m_pElements) {
                auto* page = static_cast<FKP*>(element.get());
                page->m_fcMin += delta;
                page->m_fcMax += delta;
                for (const Ref<PX>& px : page->m_pPXs) {
                    px->m_fcMin += delta;
                    px->m_fcMax += delta;
                }
            }
        }
    }
    document.m_fcTextStart_ = static_cast<uint32_t>(start);
    SetupClx(document);
    return true;
}

bool DocHelper::WriteDocument(DOCDocument& document, MemoryOutputStream& main, MemoryOutputStream& table,
    MemoryOutputStream& data, const DOCEncryptionHeaders& header, std::string* reason)
{
    FIB& fib = *document.m_pFIB;
    bool ok = true;
    const char* step = "the piece table";
    try {
        ok = PlaceText(document, reason);
        step = "the Data stream";
        ok = ok && WriteDataStream(document, data);
        step = "the encryption header";
        if (ok && header.rc4)
            ok = header.rc4->WriteToStream(table);
        else if (ok && header.cryptoAPI)
            ok = header.cryptoAPI->WriteToStream(table);
        // A sheet not kept as its bytes (a new document's) is written typed,
        // first of the structures.
        const bool typedSheet = !(FIB::kStshf < document.m_pRawBlocks.size() && document.m_pRawBlocks[FIB::kStshf])
            && !document.m_pSTDs.empty();
        step = "the style sheet";
        ok = ok && (!typedSheet || WriteStyleSheet(document, table, reason));
        step = "the table-stream structures";
        // A structure an edit added past the FIB's pairs (a new file's
        // first comment extras) widens the FIB to hold it.
        for (size_t i = document.m_pStructures.size(); i-- > fib.GetPairCount();) {
            if (document.m_pStructures[i]) {
                fib.EnsurePairCount(static_cast<uint32_t>(i + 1));
                break;
            }
        }
        // An original sheet that is the sheet itself (as new files and
        // Word's have it) is written once, both pairs naming it: a save of
        // a save then gives the same bytes.
        const GenericUnknown* original = document.m_pRawBlocks.empty() ? nullptr : document.m_pRawBlocks[0].get();
        const GenericUnknown* sheet
            = FIB::kStshf < document.m_pRawBlocks.size() ? document.m_pRawBlocks[FIB::kStshf].get() : nullptr;
        const bool sheetTwice = !typedSheet && original && sheet && original->Match(*sheet);
        // Every kept structure at its new position, in the FIB's order; the
        // typed ones at their steps.
        for (uint32_t i = 0; ok && i < fib.GetPairCount(); ++i) {
            if (typedSheet && (i == 0 || i == FIB::kStshf))
                continue;
            if (sheetTwice && i == 0)
                continue;
            if (sheetTwice && i == FIB::kStshf) {
                ok = WriteRawBlock(document, i, table);
                fib.GetPair(0) = fib.GetPair(FIB::kStshf);
                continue;
            }
            if (i == FIB::kPlcfsed)
                ok = WriteSectionTable(document, table);
            else if (i == FIB::kPlcfbteChpx)
                ok = WriteFormatting(document, table);
            else if (i == FIB::kClx)
                ok = WriteClx(document, table);
            else if (i == FIB::kDggInfo)
                ok = WriteDggInfo(document, table);
            else if (IsClearedOnSave(i))
                fib.GetPair(i) = FC_LCB();
            else if (i == FIB::kDop && !GetBlockBytes(document, i))
                ok = WriteNewDop(fib.GetPair(i), table);
            else if (i != FIB::kPlcfbtePapx)
                ok = WriteRawBlock(document, i, table);
            // A structure whose values its file form cannot say (a count or
            // length past its field) refuses the save, named.
            if (!ok && i < document.m_pStructures.size() && document.m_pStructures[i])
                SaveFail(reason,
                    std::string("the ") + document.m_pStructures[i]->GetClassName() + " (" + FIB::kPairNames[i]
                        + ") holds a length or count its file form cannot hold");
        }
        step = "the FIB";
        ok = ok && WriteFIB(document, main);
        // The text at the start PlaceText chose; the FIB ends at or before it.
        if (ok && main.GetPosition() < document.m_fcTextStart_)
            ok = main.Pad(document.m_fcTextStart_ - main.GetPosition());
        ok = ok && main.GetPosition() == document.m_fcTextStart_;
        step = "the text";
        ok = ok && WriteText(document, main);
        step = "the formatting pages";
        // The old first-page and page-count fields: readers that still use
        // them must find the pages written now, not those read.
        const uint32_t chpxFirst = main.GetPosition() / FKP::kPageSize;
        ok = ok && WriteCHPXs(document, main, table);
        const uint32_t papxFirst = main.GetPosition() / FKP::kPageSize;
        // Paragraph lists too large for a page follow the Data stream's
        // bytes, as sprmPHugePapx points to them.
        std::vector<uint8_t> hugePapx;
        const uint32_t dataStart = data.GetPosition();
        ok = ok && WritePAPXs(document, main, table, hugePapx, dataStart);
        const auto chpxPages = static_cast<int32_t>(document.m_pCHPXFKPs_->m_pElements.size());
        const auto papxPages = static_cast<int32_t>(document.m_pPAPXFKPs_->m_pElements.size());
        // pnChpFirst, cpnBteChp, pnPapFirst, cpnBtePap; the others as read.
        fib.m_rgPnBte[1] = static_cast<int32_t>(chpxFirst);
        fib.m_rgPnBte[2] = chpxPages;
        fib.m_rgPnBte[4] = static_cast<int32_t>(papxFirst);
        fib.m_rgPnBte[5] = papxPages;
        step = "the Data stream";
        if (ok && !hugePapx.empty())
            ok = MobileHelper::WriteData(&data, hugePapx.data(), 0, static_cast<uint32_t>(hugePapx.size()))
                && data.PadToBoundary(0, kDataBoundary);
        step = "the section properties";
        ok = ok && WriteSectionInfo(document, main, table);
        step = "the drawing's pictures";
        ok = ok && WriteDggInfoImages(document, main, table);
        // cbMac: the main stream's length before its final padding.
        const uint32_t end = main.GetPosition();
        fib.cbMac = static_cast<int32_t>(end);
        // cbMac, then past the story lengths the bin-table fields.
        if (ok) {
            ok = main.SetPosition(fib.m_ulCBMacPosition) && MobileHelper::WriteInt(&main, fib.cbMac)
                && main.SetPosition(fib.m_ulCBMacPosition + kPnBteOffset);
            for (int32_t value : fib.m_rgPnBte)
                ok = ok && MobileHelper::WriteInt(&main, value);
            ok = ok && main.SetPosition(end);
        }
    } catch (const EngineException& exception) {
        SaveFail(reason, std::string(exception.Name()) + " in " + step);
        ok = false;
    } catch (const std::bad_alloc&) {
        SaveFail(reason, std::string("Out of memory in ") + step);
        ok = false;
    }
    if (!ok)
        SaveFail(reason, std::string("could not write ") + step);
    const bool padded = PadStream(main, 8) && PadStream(table, 8);
    return ok && padded;
}

bool DocHelper::MakeEncryptionHeader(
    DOCDocument& document, const String* password, DOCEncryptionHeaders& header, std::string* reason)
{
    FIB& fib = *document.m_pFIB;
    header = DOCEncryptionHeaders();
    fib.fObfuscated = false;
    if (!password || password->Length() == 0) {
        fib.fEncrypted = false;
        fib.lKey = 0;
        return true;
    }
    RefPtr<MutableData> salt, verifier, verifierHash;
    if (const RC4_CryptoAPI_Encryption_Header* read = document.m_pReadCryptoAPIHeader_.get()) {
        // The source's CryptoAPI parameters (flags, key size, provider),
        // with a new salt and verifier.
        RefPtr<RC4_CryptoAPI_Encryption_Header> made = RC4_CryptoAPI_Encryption_Header::CreateRenewed(read, password);
        if (!made) {
            SaveFail(reason, "no salt and verifier could be made");
            return false;
        }
        header.cryptoAPI = std::move(made);
        fib.lKey = static_cast<int32_t>(header.cryptoAPI->GetLength());
    } else {
        Ref<RC4_Encryption_Header> made = RC4_Encryption_Header::Create();
        if (!MobileHelper::CreateRC4SaltAndVerifier(password, salt, verifier, verifierHash)) {
            SaveFail(reason, "no salt and verifier could be made");
            return false;
        }
        made->Salt.assign(salt->Bytes(), salt->Bytes() + salt->Length());
        made->EncryptedVerifier.assign(verifier->Bytes(), verifier->Bytes() + verifier->Length());
        made->EncryptedVerifierHash.assign(verifierHash->Bytes(), verifierHash->Bytes() + verifierHash->Length());
        header.rc4 = std::move(made);
        fib.lKey = static_cast<int32_t>(header.rc4->GetLength());
    }
    fib.fEncrypted = true;
    return true;
}

bool DocHelper::EncryptIfNecessary(const DOCEncryptionHeaders& header, MemoryOutputStream& main,
    MemoryOutputStream& table, MemoryOutputStream& data, DOCDocument& document, const String* password)
{
    if (!header.rc4 && !header.cryptoAPI)
        return true;
    Ref<DOCEncryptionDataCopier> copier = DOCEncryptionDataCopier::init(document, header.rc4, header.cryptoAPI);
    return MobileHelper::EncryptOutputStream(&main, password, kSaveBlockSize, copier.get(), 0)
        && MobileHelper::EncryptOutputStream(&table, password, kSaveBlockSize, copier.get(), 1)
        && MobileHelper::EncryptOutputStream(&data, password, kSaveBlockSize, copier.get(), 2);
}

RefPtr<Data> DocHelper::WriteDOCDocumentToDOCData(
    DOCDocument& document, ErrorOb* error, OfficeUIInfo* uiInfo, std::string* reason)
{
    if (document.m_ulDelayedPictures) {
        SaveFail(reason, "the drawing of floating pictures could not be read");
        return nullptr;
    }
    // Anchors moved, resized or rewrapped since they were read.
    document.WriteShapeAnchors();
    const String* password = uiInfo ? uiInfo->GetPassword() : nullptr;
    DOCEncryptionHeaders header;
    if (!MakeEncryptionHeader(document, password, header, reason))
        return nullptr;
    Ref<MemoryOutputStream> main = MemoryOutputStream::Create(10240);
    Ref<MemoryOutputStream> table = MemoryOutputStream::Create(10240);
    Ref<MemoryOutputStream> data = MemoryOutputStream::Create(10240);
    if (!WriteDocument(document, *main, *table, *data, header, reason))
        return nullptr;
    if (!EncryptIfNecessary(header, *main, *table, *data, document, password)) {
        SaveFail(reason, "encryption failed");
        return nullptr;
    }
    auto take = [](MemoryOutputStream& stream) -> Ref<Data> {
        RefPtr<MutableData> bytes = stream.TakeData();
        if (!bytes)
            return Data::Create();
        return bytes.releaseNonNull();
    };
    Ref<Data> mainBytes = take(*main);
    Ref<Data> tableBytes = take(*table);
    Ref<Data> dataBytes = take(*data);
    const char16_t* tableName = document.m_pFIB->fWhichTblStm ? u"1Table" : u"0Table";

    // The source's compound file, when kept, goes out with every other
    // stream and storage it holds (properties, embedded objects, macros).
    RefPtr<CompoundFile> file = document.m_pCompoundFile_;
    if (file) {
        MutableArray& all = file->GetCFObjects();
        for (uint32_t i = 0; i < all.Count(); ++i) {
            auto* stream = all.At<CompoundFileStream>(i);
            if (stream
                && (stream->IsDamaged()
                    || (stream->IsLeftInInput() && !CompoundFileHelper::LoadCompoundFileStream(*file, *stream)))) {
                SaveFail(reason,
                    "the stream \"" + (stream->GetName() ? stream->GetName()->UTF8() : std::string())
                        + "\" is damaged and cannot be copied");
                return nullptr;
            }
        }
    } else
        file = CompoundFileHelper::CreateCompoundFile();
    // The stream of that name gets the bytes; one the file lacks is made
    // when create is set.
    auto put = [&](const char16_t* name, Ref<Data> bytes, bool create) {
        Ref<String> path = String::Create(std::u16string(u"\\") + name);
        auto* stream = DynamicCast<CompoundFileStream>(file->FindCompoundFileObject(path.get()));
        if (!stream) {
            if (!create)
                return true;
            Ref<String> plain = String::Create(name);
            stream = file->CreateCompoundFileStream(plain.get());
        }
        return stream && stream->SetData(std::move(bytes));
    };
    // A source whose main stream was "Main" (read before WordDocument)
    // gets the new bytes there too, so that no reader finds the old text.
    if (!put(u"Main", mainBytes, false) || !put(u"WordDocument", std::move(mainBytes), true)
        || !put(tableName, std::move(tableBytes), true) || !put(u"Data", dataBytes, dataBytes->Length() > 0)) {
        SaveFail(reason, "the compound file could not be made");
        return nullptr;
    }
    RefPtr<Data> bytes = CompoundFileHelper::WriteCompoundFileToData(*file, error);
    if (!bytes)
        SaveFail(reason, "the compound file could not be written");
    return bytes;
}

bool DocHelper::WriteDOCDocumentToDOCFile(
    DOCDocument& document, const std::string& path, ErrorOb* error, OfficeUIInfo* uiInfo, std::string* reason)
{
    RefPtr<Data> bytes = WriteDOCDocumentToDOCData(document, error, uiInfo, reason);
    if (!bytes)
        return false;
    AtomicFileWriter writer(path, AtomicFileWriter::Content::Plain);
    if (writer.Failed() || !writer.Write(std::span<const uint8_t>(bytes->Bytes(), bytes->Length()))
        || !writer.Commit()) {
        SaveFail(reason, "cannot write " + path);
        return false;
    }
    return true;
}

} // namespace kelmo
