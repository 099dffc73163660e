// Opens arbitrary bytes as a DOC file (plain, or protected with the
// password "password"), then walks every story's paragraphs, takes the
// views of its table-stream structures and writes the record level back
// (FIB, piece table, text, formatting pages, every structure through its
// class). Bytes that are no compound file are one table-stream structure's
// body instead: the first byte picks the class, and what reads must write
// back as those bytes. Every failure must be a clean none, never a crash,
// an over-read, a hang or a runaway allocation.

#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/DOC/DOCTableStructure.h"
#include "Engine/DOC/DOCStoryText.h"
#include "Engine/DOC/DocHelper.h"
#include "Engine/OfficeDocument/OfficeUIInfo.h"

#include "Platform/Foundation/Exception.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

using namespace kelmo;

namespace {

// The pairs whose structures have classes, in the order the first byte of
// a body picks them.
constexpr uint32_t kStructurePairs[] = { FIB::kSttbfffn, FIB::kDop, FIB::kPlfLst, FIB::kPlfLfo, FIB::kGrpXstAtnOwners,
    FIB::kAtrdExtra, FIB::kSttbfbkmk, FIB::kSttbfAtnbkmk, FIB::kSttbfRMark, FIB::kSttbListNames, FIB::kPlcfandRef,
    FIB::kPlcfbkf, FIB::kPlcfbkl, FIB::kPlcffldMom, FIB::kWss, FIB::kRmdThreading, FIB::kRgdofr };

void ReadStructure(const uint8_t* data, size_t size)
{
    const uint32_t pair = kStructurePairs[data[0] % std::size(kStructurePairs)];
    RefPtr<DOCTableStructure> structure = DOCTableStructure::CreateForPair(pair);
    Ref<MemoryInputStream> view = MemoryInputStream::Create(data + 1, static_cast<uint32_t>(size - 1));
    bool read = false;
    try {
        read = structure->Read(*view);
    } catch (const EngineException&) {
    }
    // A list table that ends at its LSTFs has no levels to write.
    if (read && pair != FIB::kPlfLst) {
        const std::vector<uint8_t> written = structure->GetBytes();
        if (pair == FIB::kRgdofr) {
            // A list-style count below 0 is written as 0: what is written
            // must read and write again as itself.
            RefPtr<DOCTableStructure> again = DOCTableStructure::CreateForPair(pair);
            Ref<MemoryInputStream> back
                = MemoryInputStream::Create(written.data(), static_cast<uint32_t>(written.size()));
            if (!again->Read(*back) || again->GetBytes() != written)
                std::abort();
        } else if (written.size() != size - 1
            || (!written.empty() && std::memcmp(written.data(), data + 1, size - 1) != 0)) {
            std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 20)
        return 0;
    static constexpr uint8_t kSignature[] = { 0xD0, 0xCF, 0x11, 0xE0 };
    if (size >= 1 && (size < 4 || std::memcmp(data, kSignature, 4) != 0)) {
        ReadStructure(data, size);
        return 0;
    }
    Ref<OfficeUIInfo> ui = OfficeUIInfo::Create();
    ui->SetPassword(String::Create(u"password"));
    RefPtr<DOCDocument> document
        = DocHelper::ReadDOCDocumentFromDOCData(Data::Create(std::span(data, size)), nullptr, nullptr, ui.get());
    if (!document)
        return 0;
    for (uint8_t story = 0; story < DOCDocument::kStoryCount; ++story)
        DOCStoryText::ReadStory(*document, static_cast<DOCDocument::Story>(story));
    Ref<MemoryOutputStream> main = MemoryOutputStream::Create(4096);
    Ref<MemoryOutputStream> table = MemoryOutputStream::Create(4096);
    std::vector<uint8_t> pictures;
    document->m_pFIB->Write(*main);
    DocHelper::WriteText(*document, *main);
    DocHelper::WriteFormatting(*document, *table);
    DocHelper::WriteCHPXs(*document, *main, *table);
    DocHelper::WritePAPXs(*document, *main, *table, pictures);
    DocHelper::SetupClx(*document);
    DocHelper::WriteClx(*document, *table);
    DocHelper::GetRecordViews(*document);
    for (uint32_t i = 0; i < document->m_pFIB->GetPairCount(); ++i)
        DocHelper::WriteRawBlock(*document, i, *table);
    return 0;
}
