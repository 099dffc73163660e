#pragma once

// Small DOC files built in memory for the reader's tests: the WordDocument
// stream (FIB at 0, the text at 1024, then one character page and one
// paragraph page), the 1Table stream (the Clx and the two bin tables) and
// their compound file. The fixture keeps where each structure went, so a
// test can break one field of a valid file.

#include "Engine/Base/CompoundFile/CompoundFileHelper.h"
#include "Engine/Base/CompoundFile/CompoundFileObject.h"
#include "Engine/Base/Streams/LittleEndian.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/DOC/DocHelper.h"
#include "Platform/Foundation/Array.h"

#include <string>
#include <vector>

namespace kelmo::doctest {

struct Fixture {
    std::vector<uint8_t> word;
    std::vector<uint8_t> table;
    std::vector<uint8_t> data;
    // Offsets in the table stream.
    uint32_t clx = 0;
    uint32_t chpxBins = 0;
    uint32_t papxBins = 0;
    // Pages (page numbers) in the WordDocument stream.
    uint32_t chpxPage = 0;
    uint32_t papxPage = 0;
    static constexpr uint32_t kTextFC = 1024;

    // The fc field of pair index of the FIB (its lcb 4 bytes later).
    static constexpr uint32_t PairOffset(uint32_t index) { return 154 + 8 * index; }
};

inline std::vector<uint8_t> Bytes(BaseBinaryOutputStream& stream)
{
    uint32_t count = 0;
    const uint8_t* bytes = static_cast<MemoryOutputStream&>(stream).GetBytes(&count);
    return bytes ? std::vector<uint8_t>(bytes, bytes + count) : std::vector<uint8_t>();
}

// One piece over text (8-bit when compressed: every unit below 256), a
// bold CHPX over the first half and a plain one over the rest, and one
// PAPX per paragraph (ending at each 13, 7 or 12; istd 0), the last one
// given rowEnd (sprmPFTtp) when asked.
inline Fixture BuildFixture(const std::u16string& text, bool compressed, bool lastIsRowEnd = false)
{
    Fixture fixture;
    const uint32_t width = compressed ? 1 : 2;
    const uint32_t textBytes = static_cast<uint32_t>(text.size()) * width;
    Ref<FIB> fib = FIB::init();
    fib->fWhichTblStm = true;
    fib->fExtChar = true;
    fib->nFibBack = 191;
    fib->ccpText = static_cast<uint32_t>(text.size());

    // The table stream: the Clx, then the bin tables.
    Ref<MemoryOutputStream> table = MemoryOutputStream::Create(1024);
    Ref<CLX> clx = CLX::init();
    PLC_PCD& pieces = clx->GetPieces();
    pieces.m_pCPs = { 0, static_cast<uint32_t>(text.size()) };
    pieces.m_bHasCPs = true;
    Ref<PCD> piece = PCD::init();
    piece->m_pFCCompressed->m_bCompressed = compressed;
    piece->m_pFCCompressed->SetFC(Fixture::kTextFC);
    pieces.AddElement(piece, 0);
    fixture.clx = table->GetPosition();
    clx->Write(*table);
    fib->GetPair(FIB::kClx) = { fixture.clx, table->GetPosition() - fixture.clx };

    const uint32_t textEnd = Fixture::kTextFC + textBytes;
    const uint32_t pageStart = (textEnd + 511) / 512 * 512;
    fixture.chpxPage = pageStart / 512;
    fixture.papxPage = fixture.chpxPage + 1;
    fixture.chpxBins = table->GetPosition();
    MobileHelper::WriteUInt(table.get(), Fixture::kTextFC);
    MobileHelper::WriteUInt(table.get(), textEnd);
    MobileHelper::WriteUInt(table.get(), fixture.chpxPage);
    fib->GetPair(FIB::kPlcfbteChpx) = { fixture.chpxBins, 12 };
    fixture.papxBins = table->GetPosition();
    MobileHelper::WriteUInt(table.get(), Fixture::kTextFC);
    MobileHelper::WriteUInt(table.get(), textEnd);
    MobileHelper::WriteUInt(table.get(), fixture.papxPage);
    fib->GetPair(FIB::kPlcfbtePapx) = { fixture.papxBins, 12 };
    fixture.table = Bytes(*table);

    // The WordDocument stream.
    Ref<MemoryOutputStream> word = MemoryOutputStream::Create(4096);
    fib->Write(*word);
    word->PadToBoundary(0, Fixture::kTextFC);
    for (char16_t c : text) {
        if (compressed)
            MobileHelper::WriteByte(word.get(), static_cast<uint8_t>(c));
        else
            MobileHelper::WriteUShort(word.get(), c);
    }
    word->PadToBoundary(0, 512);
    Ref<CHPX_FKP> chpxPage = CHPX_FKP::init(Fixture::kTextFC, textEnd);
    const uint32_t half = Fixture::kTextFC + static_cast<uint32_t>(text.size() / 2) * width;
    Ref<CHPX> bold = CHPX::init(Fixture::kTextFC, half);
    bold->m_pSPRMs.push_back(SPRM::initWithByte(0x0835, 1));
    chpxPage->AddPX(bold, 0x7FFFFFFF);
    chpxPage->AddPX(CHPX::init(half, textEnd), 0x7FFFFFFF);
    chpxPage->Write(*word);
    Ref<PAPX_FKP> papxPage = PAPX_FKP::init(Fixture::kTextFC, textEnd);
    uint32_t start = 0;
    for (uint32_t cp = 0; cp < text.size(); ++cp) {
        const char16_t c = text[cp];
        if (c != 13 && c != 7 && c != 12 && cp + 1 != text.size())
            continue;
        Ref<PAPX> papx = PAPX::init(Fixture::kTextFC + start * width, Fixture::kTextFC + (cp + 1) * width);
        if (lastIsRowEnd && cp + 1 == text.size())
            papx->m_pSPRMs.push_back(SPRM::initWithByte(SPRM::sprmPFTtp, 1));
        papxPage->AddPX(papx, 0x7FFFFFFF);
        start = cp + 1;
    }
    papxPage->Write(*word);
    fixture.word = Bytes(*word);
    return fixture;
}

// The compound file of the streams ("1Table", "WordDocument", and "Data"
// when the fixture has one).
inline Ref<Data> CompoundFileOf(
    const Fixture& fixture, const char16_t* wordName = u"WordDocument", const char16_t* tableName = u"1Table")
{
    Ref<MutableArray> objects = MutableArray::Create();
    std::vector<Ref<CompoundFileStream>> streams;
    Ref<String> word = String::Create(wordName);
    Ref<String> table = String::Create(tableName);
    streams.push_back(
        CompoundFileStream::Create(fixture.word.data(), static_cast<uint32_t>(fixture.word.size()), word.get()));
    streams.push_back(
        CompoundFileStream::Create(fixture.table.data(), static_cast<uint32_t>(fixture.table.size()), table.get()));
    Ref<String> dataName = String::Create(u"Data");
    if (!fixture.data.empty())
        streams.push_back(CompoundFileStream::Create(
            fixture.data.data(), static_cast<uint32_t>(fixture.data.size()), dataName.get()));
    for (const Ref<CompoundFileStream>& stream : streams)
        objects->Add(stream.get());
    RefPtr<Data> bytes = CompoundFileHelper::WriteCompoundFileToDataEx(2, nullptr, -1, nullptr, *objects);
    return bytes ? bytes.releaseNonNull() : Data::Create();
}

inline void StoreU32(std::vector<uint8_t>& bytes, uint32_t at, uint32_t value)
{
    LittleEndian::StoreU32(bytes.data() + at, value);
}

} // namespace kelmo::doctest
