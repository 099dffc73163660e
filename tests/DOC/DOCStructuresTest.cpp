// The DOC structures on their own: FIB flags and sizes, PLC and STTB forms
// and edits, modifier sizes and names, colour indexes, disk-page layouts,
// the text buffer's widening and the text statistics.

#include "DOC/DOCTestSupport.h"

#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/DOC/CLX.h"
#include "Engine/DOC/DocHelper.h"
#include "Engine/DOC/FIB.h"
#include "Engine/DOC/FKP.h"
#include "Engine/DOC/PLC.h"
#include "Engine/DOC/STTB.h"
#include "Platform/Foundation/Exception.h"

#include <gtest/gtest.h>

namespace kelmo {
namespace {

Ref<MemoryInputStream> In(const std::vector<uint8_t>& bytes)
{
    return MemoryInputStream::Create(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

std::vector<uint8_t> Written(const std::function<bool(BaseBinaryOutputStream&)>& write, bool* ok = nullptr)
{
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(64);
    const bool result = write(*out);
    if (ok)
        *ok = result;
    return doctest::Bytes(*out);
}

TEST(DOCFIB, FlagsWordReadsAndWritesBack)
{
    Ref<FIB> fib = FIB::init();
    std::vector<uint8_t> base(32, 0);
    base[0] = 0xEC;
    base[1] = 0xA5;
    base[2] = 0xC1;
    base[10] = 0x00;
    base[11] = 0x03;
    fib->ReadFibBase(*In(base));
    EXPECT_TRUE(fib->fEncrypted);
    EXPECT_TRUE(fib->fWhichTblStm);
    EXPECT_FALSE(fib->fDot || fib->fGlsy || fib->fComplex || fib->fHasPic || fib->fReadOnlyRecommended
        || fib->fWriteReservation || fib->fExtChar || fib->fLoadOverride || fib->fFarEast || fib->fObfuscated);
    EXPECT_EQ(fib->cQuickSaves, 0);
    std::vector<uint8_t> out = Written([&](BaseBinaryOutputStream& s) { return fib->Write(s); });
    ASSERT_GE(out.size(), 12u);
    EXPECT_EQ(out[10], 0x00);
    EXPECT_EQ(out[11], 0x03);
}

// A version's pair count decides the FIB's length: 900 bytes padded to
// 1024 for 93 pairs without FibRgCswNew, 1472 padded to 1536 for 164 pairs
// with two cswNew values. A file of nFib 193 that holds 183 pairs (and no
// FibRgCswNew) is written with all 183 and the version that has them.
TEST(DOCFIB, WrittenLengthsFollowTheVersionAndThePairsRead)
{
    struct Case {
        const char* what;
        uint16_t cswNew;
        uint16_t nFibNew;
        uint32_t pairs;
        bool dropCswNew;
        uint32_t length;
        uint32_t padded;
        uint16_t nFibNewWritten;
    } cases[] = {
        { "Word 97, 93 pairs", 0, 0, 93, false, 900, 1024, 0 },
        { "2003, 164 pairs", 2, 0x010C, 164, false, 1472, 1536, 0x010C },
        { "nFib 193 holding 183 pairs", 5, 0x0112, 183, true, 1630, 2048, 0x0112 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<FIB> fib = FIB::init();
        fib->cswNew = c.cswNew;
        fib->nFibNew_ = c.nFibNew;
        for (uint32_t i = 0; i < c.pairs; ++i)
            fib->GetPair(i) = { 100 + i, 7 + i };
        std::vector<uint8_t> file = Written([&](BaseBinaryOutputStream& s) { return fib->Write(s); });
        if (c.dropCswNew) {
            const uint32_t at = 154 + 8 * c.pairs;
            file.resize(at + 2);
            file[at] = file[at + 1] = 0;
        }
        Ref<FIB> read = FIB::init();
        Ref<MemoryInputStream> in = In(file);
        read->ReadFibBase(*in);
        read->ReadRest(*in);
        ASSERT_EQ(read->GetPairCount(), c.pairs);
        bool ok = false;
        std::vector<uint8_t> out = Written([&](BaseBinaryOutputStream& s) { return read->Write(s); }, &ok);
        EXPECT_TRUE(ok);
        EXPECT_EQ(out.size(), c.padded);
        Ref<FIB> again = FIB::init();
        Ref<MemoryInputStream> in2 = In(out);
        again->ReadFibBase(*in2);
        again->ReadRest(*in2);
        EXPECT_EQ(in2->GetOffset(), c.length);
        EXPECT_TRUE(again->Match(*read));
        EXPECT_EQ(again->GetPairCount(), c.pairs);
        EXPECT_EQ(again->GetPair(c.pairs - 1).m_lcb, 7 + c.pairs - 1);
        EXPECT_EQ(again->cswNew ? again->nFibNew_ : 0, c.nFibNewWritten);
    }
}

TEST(DOCFIB, NewFIBWritesNinetyThreeZeroPairs)
{
    Ref<FIB> fib = FIB::init();
    EXPECT_EQ(fib->GetnFib(), 193);
    std::vector<uint8_t> out = Written([&](BaseBinaryOutputStream& s) { return fib->Write(s); });
    ASSERT_EQ(out.size(), 1024u);
    EXPECT_EQ(LittleEndian::LoadU16(out.data() + 152), 93);
    for (uint32_t i = 0; i < 93; ++i)
        EXPECT_EQ(LittleEndian::LoadU32(out.data() + 154 + 8 * i + 4), 0u) << i;
    // pnFbpChpFirst, the 10th value of FibRgLw97.
    EXPECT_EQ(LittleEndian::LoadU32(out.data() + 64 + 4 * 11), 0xFFFFFu);
    EXPECT_TRUE(FC_LCB({ 1, 5 }).Match(FC_LCB({ 9, 5 })));
}

// Counts that name more than the stream holds fail the read, whatever
// their value.
TEST(DOCFIB, HugeCountsAreRefused)
{
    Ref<FIB> fib = FIB::init();
    std::vector<uint8_t> good = Written([&](BaseBinaryOutputStream& s) { return fib->Write(s); });
    struct Case {
        const char* what;
        uint32_t at;
    } cases[] = { { "csw", 32 }, { "cslw", 62 }, { "cbRgFcLcb", 152 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes(good.begin(), good.begin() + 900);
        LittleEndian::StoreU16(bytes.data() + c.at, 0xFFFF);
        Ref<FIB> read = FIB::init();
        Ref<MemoryInputStream> in = In(bytes);
        read->ReadFibBase(*in);
        EXPECT_THROW(read->ReadRest(*in), EngineException);
    }
}

TEST(DOCPLC, ElementCountsAndEdits)
{
    struct Counts {
        uint32_t lcb;
        uint32_t elements;
    } counts[] = { { 16, 2 }, { 4, 0 }, { 18, 2 } };
    for (const Counts& c : counts) {
        SCOPED_TRACE(c.lcb);
        std::vector<uint8_t> bytes(c.lcb, 0);
        Ref<GenericPLC> plc = GenericPLC::init(2);
        ASSERT_TRUE(plc->Read(*In(bytes), c.lcb));
        EXPECT_EQ(plc->GetElementCount(), c.elements);
        EXPECT_EQ(plc->m_pCPs.size(), c.elements ? c.elements + 1 : 1u);
    }
    struct Add {
        bool beforeEqual;
        uint32_t index;
        std::vector<uint32_t> cps;
    } adds[] = { { false, 2, { 0, 10, 10, 21 } }, { true, 1, { 0, 10, 11, 21 } } };
    for (const Add& a : adds) {
        SCOPED_TRACE(a.beforeEqual);
        Ref<GenericPLC> plc = GenericPLC::init(0);
        plc->m_pCPs = { 0, 10, 20 };
        plc->m_bHasCPs = true;
        plc->m_uiElements = 2;
        EXPECT_EQ(plc->AddElementEx(10, GenericPLCElement::Create(), 30, a.beforeEqual, 1), a.index);
        EXPECT_EQ(plc->m_pCPs, a.cps);
    }
    Ref<GenericPLC> fresh = GenericPLC::init(0);
    EXPECT_EQ(fresh->AddElementEx(5, GenericPLCElement::Create(), 30, false, 0), 0u);
    EXPECT_EQ(fresh->m_pCPs, (std::vector<uint32_t> { 5, 30 }));

    Ref<GenericPLC> plc = GenericPLC::init(0);
    plc->m_pCPs = { 0, 10, 25, 30 };
    plc->m_bHasCPs = true;
    plc->m_uiElements = 3;
    EXPECT_EQ(plc->DeleteElement(1), 2u);
    EXPECT_EQ(plc->m_pCPs, (std::vector<uint32_t> { 0, 10, 15 }));
    EXPECT_EQ(plc->GetElementPosition(2), 15u);
    EXPECT_EQ(plc->GetElementPosition(3), 0xFFFFFFFFu);

    Ref<GenericPLC> find = GenericPLC::init(0);
    find->m_pCPs = { 0, 10, 20 };
    find->m_bHasCPs = true;
    find->m_uiElements = 2;
    EXPECT_EQ(find->FindElementByPosition(15, false), 1);
    EXPECT_EQ(find->FindElementByPosition(20, false), -1);
    EXPECT_EQ(find->FindElementByPosition(10, true), 1);
    EXPECT_EQ(GenericPLC::init(2)->GetLength(), 0u);
}

// An lcb beyond what the stream holds is refused before any table is sized.
TEST(DOCPLC, LengthPastTheStreamIsRefused)
{
    std::vector<uint8_t> bytes(16, 0);
    Ref<GenericPLC> plc = GenericPLC::init(2);
    EXPECT_THROW(plc->Read(*In(bytes), 0xFFFFFFFF), EngineException);
}

TEST(DOCSTTB, ExtendedAndPlainForms)
{
    Ref<STTB> table = STTB::Create();
    table->AddEntry(StringTableEntry::Create(u"ab"), 99);
    table->AddEntry(StringTableEntry::Create(u""), 99);
    EXPECT_EQ(Written([&](BaseBinaryOutputStream& s) { return table->Write(s); }),
        (std::vector<uint8_t> { 0xFF, 0xFF, 2, 0, 0, 0, 2, 0, 0x61, 0, 0x62, 0, 0, 0 }));
    Ref<STTB> plain = STTB::Create();
    plain->m_bExtended = false;
    plain->AddEntry(StringTableEntry::Create(u"ab"), 0);
    std::vector<uint8_t> bytes = Written([&](BaseBinaryOutputStream& s) { return plain->Write(s); });
    EXPECT_EQ(
        std::vector<uint8_t>(bytes.begin() + 4, bytes.end()), (std::vector<uint8_t> { 6, 0x61, 0, 0x62, 0, 0, 0 }));

    // cbExtra 4: the plain table writes zeros, the generic one the bytes.
    const std::vector<uint8_t> extra { 0xFF, 0xFF, 1, 0, 4, 0, 1, 0, 0x41, 0, 1, 2, 3, 4 };
    Ref<STTB> skipping = STTB::Create();
    skipping->Read(*In(extra));
    std::vector<uint8_t> zeros = extra;
    std::fill(zeros.end() - 4, zeros.end(), 0);
    EXPECT_EQ(Written([&](BaseBinaryOutputStream& s) { return skipping->Write(s); }), zeros);
    Ref<GenericSTTB> keeping = GenericSTTB::init();
    keeping->Read(*In(extra));
    EXPECT_EQ(Written([&](BaseBinaryOutputStream& s) { return keeping->Write(s); }), extra);

    // A four-byte count, a zero unit inside the string.
    const std::vector<uint8_t> wide { 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 3, 0, 0x61, 0, 0, 0, 0x62, 0 };
    Ref<GenericSTTB> four = GenericSTTB::init(true);
    four->Read(*In(wide));
    ASSERT_EQ(four->GetEntryCount(), 1u);
    EXPECT_EQ(four->m_pEntries[0]->m_psString, u"a");
    EXPECT_EQ(Written([&](BaseBinaryOutputStream& s) { return four->Write(s); }).size(), 12u);

    Ref<Xst> xst = Xst::init(u"aBC");
    EXPECT_TRUE(xst->Match(u"Abc", true));
    EXPECT_FALSE(xst->Match(u"Abc", false));
}

// Counts and lengths from the file that overrun what is there fail the
// read; a negative count names no entry.
TEST(DOCSTTB, HostileCounts)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool throws;
        uint32_t entries;
    } cases[] = {
        { "negative cData", { 0xFF, 0xFF, 0x00, 0x80, 0, 0 }, false, 0 },
        { "cData past the end", { 0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 1, 0 }, true, 0 },
        { "cchData past the end", { 0xFF, 0xFF, 1, 0, 0, 0, 0xFF, 0x7F, 0x41, 0 }, true, 0 },
        { "cbExtra past the end", { 0xFF, 0xFF, 1, 0, 0xFF, 0xFF, 0, 0 }, true, 0 },
        { "Xst cch past the end", {}, true, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.bytes.empty()) {
            const std::vector<uint8_t> xst { 0xFF, 0xFF, 0x41, 0 };
            EXPECT_THROW(Xst::init()->Read(*In(xst)), EngineException);
            continue;
        }
        Ref<GenericSTTB> table = GenericSTTB::init();
        if (c.throws) {
            EXPECT_THROW(table->Read(*In(c.bytes)), EngineException);
        } else {
            EXPECT_TRUE(table->Read(*In(c.bytes)));
            EXPECT_EQ(table->GetEntryCount(), c.entries);
        }
    }
}

TEST(DOCSPRM, OperandSizesLengthsAndLimits)
{
    struct Size {
        uint16_t opcode;
        uint32_t consumed;
    } sizes[] = { { 0x0835, 3 }, { 0x2A42, 3 }, { 0x4A43, 4 }, { 0x6870, 6 }, { 0x845E, 4 }, { 0xA413, 4 },
        { 0xCA71, 3 + 10 }, { 0xF614, 5 } };
    for (const Size& s : sizes) {
        SCOPED_TRACE(s.opcode);
        std::vector<uint8_t> bytes(32, 0);
        LittleEndian::StoreU16(bytes.data(), s.opcode);
        bytes[2] = 10;
        Ref<SPRM> sprm = SPRM::init();
        EXPECT_EQ(sprm->Read(*In(bytes)), s.consumed);
        EXPECT_EQ(sprm->GetLength(), s.consumed);
    }
    // sprmPChgTabs with length 255: 2 deleted, 1 added tab: 3 + 13 bytes.
    const std::vector<uint8_t> tabs { 0x15, 0xC6, 255, 2, 1, 0, 2, 0, 3, 0, 4, 0, 1, 5, 0, 6 };
    Ref<SPRM> chgTabs = SPRM::init();
    EXPECT_EQ(chgTabs->Read(*In(tabs)), 16u);
    EXPECT_EQ(chgTabs->m_usParamSize, 13);
    EXPECT_EQ(Written([&](BaseBinaryOutputStream& s) { return chgTabs->Write(s); })[2], 13);
    std::vector<uint8_t> long300(300, 0);
    Ref<SPRM> big = SPRM::initWithData(SPRM::sprmPChgTabs, long300.data(), 300);
    EXPECT_EQ(Written([&](BaseBinaryOutputStream& s) { return big->Write(s); })[2], 255);
    // sprmTDefTable's two length bytes: cb 0x0123 reads cb + 3 bytes.
    std::vector<uint8_t> table(0x0123 + 3, 0);
    table[0] = 0x08;
    table[1] = 0xD6;
    table[2] = 0x23;
    table[3] = 0x01;
    Ref<SPRM> def = SPRM::init();
    EXPECT_EQ(def->Read(*In(table)), 0x0123u + 3);
    std::vector<uint8_t> again = Written([&](BaseBinaryOutputStream& s) { return def->Write(s); });
    EXPECT_EQ(again, table);
    // cb 0 leaves no room for its own high byte.
    const std::vector<uint8_t> empty { 0x08, 0xD6, 0, 0, 0 };
    EXPECT_THROW(SPRM::init()->Read(*In(empty)), EngineException);
    // A variable operand longer than its length byte is not written.
    std::vector<uint8_t> bytes256(256, 1);
    bool ok = true;
    Written([&](BaseBinaryOutputStream& s) { return SPRM::initWithData(0xCA71, bytes256.data(), 256)->Write(s); }, &ok);
    EXPECT_FALSE(ok);

    EXPECT_FALSE(SPRM::initWithByte(0x0835, 1)->Match(*SPRM::initWithWord(0x0835, 1)));
    EXPECT_EQ(DocHelper::GetSPRMName(0x0835), "sprmCFBold");
    EXPECT_EQ(DocHelper::GetSPRMName(0x1234), "usOpCode: 0x1234");
    EXPECT_EQ(DocHelper::GetSPRMDataString(*SPRM::initWithWord(0x4A43, 0x18)), "0x0018");
}

// Lengths inside modifiers that overrun: a tab change whose counts claim
// more than the stream holds, a grpprl cut short (the modifiers before the
// cut stay), a list too long for its 16-bit count or a CHPX or PAPX count
// byte (the save fails instead of writing a truncated count).
TEST(DOCSPRM, HostileLengthsAndWriteLimits)
{
    const std::vector<uint8_t> tabs { 0x15, 0xC6, 2, 50, 1, 0 };
    EXPECT_THROW(SPRM::init()->Read(*In(tabs)), EngineException);

    const std::vector<uint8_t> cut { 7, 0, 0x35, 0x08, 1, 0x43, 0x4A, 0x18, 0x00 };
    SPRMList list;
    ASSERT_TRUE(PrcData::Read(*In(cut), list));
    ASSERT_EQ(list.size(), 2u);
    const std::vector<uint8_t> shortened { 6, 0, 0x35, 0x08, 1, 0x43, 0x4A, 0x18 };
    SPRMList partial;
    ASSERT_TRUE(PrcData::Read(*In(shortened), partial));
    EXPECT_EQ(partial.size(), 1u);

    std::vector<uint8_t> operand(300, 0);
    SPRMList huge;
    for (int i = 0; i < 263; ++i)
        huge.push_back(SPRM::initWithData(0xCA71, operand.data(), 250));
    bool ok = true;
    Written([&](BaseBinaryOutputStream& s) { return PrcData::Write(huge, s); }, &ok);
    EXPECT_FALSE(ok);

    struct Limit {
        const char* what;
        uint32_t operand;
        bool fits;
    } limits[] = { { "CHPX of 255 bytes", 252, true }, { "CHPX of 256 bytes", 253, false } };
    for (const Limit& l : limits) {
        SCOPED_TRACE(l.what);
        Ref<CHPX> chpx = CHPX::init(0, 1);
        chpx->m_pSPRMs.push_back(SPRM::initWithData(0xCA71, operand.data(), l.operand));
        Written([&](BaseBinaryOutputStream& s) { return chpx->Write(s); }, &ok);
        EXPECT_EQ(ok, l.fits);
    }
    // A PAPX page body says its length in words in one byte: 2 x 255.
    Ref<PAPX> papx = PAPX::init(0, 1);
    for (int i = 0; i < 3; ++i)
        papx->m_pSPRMs.push_back(SPRM::initWithData(0xC64E, operand.data(), 200));
    Written([&](BaseBinaryOutputStream& s) { return papx->Write(s, false); }, &ok);
    EXPECT_FALSE(ok);
}

TEST(DOCSPRM, PropertyAccessAndConversions)
{
    Ref<CHPX> px = CHPX::init(0, 1);
    px->m_pSPRMs.push_back(SPRM::initWithByte(0x0835, 1));
    px->m_pSPRMs.push_back(SPRM::initWithByte(0x0835, 0));
    DocHelper::SetPropertyByte(*px, 0x0835, 0x81);
    EXPECT_EQ(px->m_pSPRMs[0]->m_cbParam, 0x81);
    EXPECT_EQ(px->m_pSPRMs[1]->m_cbParam, 0);
    DocHelper::SetPropertyDWORD(*px, 0x6870, 0xFF);
    EXPECT_EQ(px->m_pSPRMs.back()->m_usOpCode, 0x6870);
    DocHelper::DeleteProperty(*px, 0x0835);
    ASSERT_EQ(px->m_pSPRMs.size(), 2u);
    EXPECT_EQ(px->m_pSPRMs[0]->m_cbParam, 0);
    EXPECT_FALSE(DocHelper::BoolFromSPRMBYTE(2, true));
    EXPECT_TRUE(DocHelper::BoolFromSPRMBYTE(0x80, true));
    EXPECT_FALSE(DocHelper::BoolFromSPRMBYTE(0x81, true));
    struct Ico {
        uint8_t ico;
        uint32_t color;
    } icos[] = { { 0, 0x12345678 }, { 17, 0x12345678 }, { 33, 0x000000FF }, { 16, 0xC4C4C4FF } };
    for (const Ico& i : icos)
        EXPECT_EQ(DocHelper::ColorFromIco(i.ico, 0x12345678), i.color) << int(i.ico);
    EXPECT_EQ(DocHelper::IcoFromColor(0x000000FF, 1), 0);
    EXPECT_EQ(DocHelper::IcoFromColor(0xC0C0C0FF, 1), 0);
    EXPECT_EQ(DocHelper::IcoFromColor(0xC4C4C4FF, 1), 16);
    EXPECT_EQ(DocHelper::DocumentUnderlineStyleFromDOCUnderlineStyleTo(2), 17);
    EXPECT_EQ(DocHelper::DocumentUnderlineStyleFromDOCUnderlineStyleTo(5), -1);
}

// Page layouts: offset 0 for a CHPX without modifiers, bodies from 510
// down, shared bodies for equal lists in equal order, the PAPX count byte
// of odd and even lists, and the 512-byte limit.
TEST(DOCFKP, PageLayouts)
{
    Ref<CHPX_FKP> chars = CHPX_FKP::init(0, 6);
    Ref<CHPX> bold = CHPX::init(0, 2);
    bold->m_pSPRMs.push_back(SPRM::initWithByte(0x0835, 1));
    Ref<CHPX> same = CHPX::init(2, 4);
    same->m_pSPRMs.push_back(SPRM::initWithByte(0x0835, 1));
    chars->AddPX(bold, 0x7FFFFFFF);
    chars->AddPX(CHPX::init(4, 5), 0x7FFFFFFF);
    chars->AddPX(same, 0x7FFFFFFF);
    std::vector<uint8_t> page = Written([&](BaseBinaryOutputStream& s) { return chars->Write(s); });
    ASSERT_EQ(page.size(), 512u);
    EXPECT_EQ(page[511], 3);
    const uint8_t* offsets = page.data() + 16;
    EXPECT_EQ(offsets[1], 0);
    EXPECT_EQ(offsets[0], offsets[2]);
    // CHPX of 4 bytes: (511 - 4) / 2.
    EXPECT_EQ(offsets[0], (511 - 4) / 2);
    EXPECT_EQ(page[2 * offsets[0]], 3);

    Ref<PAPX_FKP> paragraphs = PAPX_FKP::init(0, 4);
    Ref<PAPX> odd = PAPX::init(0, 2);
    odd->m_pSPRMs.push_back(SPRM::initWithByte(0x2461, 1));
    Ref<PAPX> even = PAPX::init(2, 4);
    even->m_pSPRMs.push_back(SPRM::initWithWord(0x4600, 1));
    EXPECT_EQ(Written([&](BaseBinaryOutputStream& s) { return odd->Write(s, false); }),
        (std::vector<uint8_t> { 3, 0, 0, 0x61, 0x24, 1 }));
    EXPECT_EQ(Written([&](BaseBinaryOutputStream& s) { return even->Write(s, false); }),
        (std::vector<uint8_t> { 0, 3, 0, 0, 0x00, 0x46, 1, 0 }));
    paragraphs->AddPX(odd, 0x7FFFFFFF);
    paragraphs->AddPX(even, 0x7FFFFFFF);
    std::vector<uint8_t> papxPage = Written([&](BaseBinaryOutputStream& s) { return paragraphs->Write(s); });
    Ref<PAPX_FKP> read = PAPX_FKP::init(0, 4);
    ASSERT_TRUE(read->Read(*In(papxPage), {}));
    EXPECT_TRUE(read->Match(*paragraphs));

    // Exactly 512 fits; one byte more does not.
    Ref<CHPX_FKP> full = CHPX_FKP::init(0, 1);
    Ref<CHPX> large = CHPX::init(0, 1);
    std::vector<uint8_t> operand(3, 0);
    // Header 5 + 4 rounded to 10, body 1 + 3 + n, crun 1: 512 at n = 497.
    operand.resize(255);
    large->m_pSPRMs.push_back(SPRM::initWithData(0xCA71, operand.data(), 200));
    large->m_pSPRMs.push_back(SPRM::initWithData(0xCA71, operand.data(), 91));
    full->AddPX(large, 0);
    const uint32_t need = full->GetRequiredSpace();
    EXPECT_EQ(need, 10 + large->GetLength() + 1 + 1);
    // A body over 255 bytes does not fit the CHPX count byte.
    bool ok = true;
    Written([&](BaseBinaryOutputStream& s) { return full->Write(s); }, &ok);
    EXPECT_FALSE(ok);
}

// A paragraph page that needs exactly 512 bytes fits and is written; one
// that needs more is spread over pages, the PAPX too large for a page of
// its own written with its list in the Data stream.
TEST(DOCFKP, PageLimit)
{
    std::vector<uint8_t> operand(255, 0x11);
    auto paragraph = [&](uint32_t listLength, uint32_t fc) {
        Ref<PAPX> papx = PAPX::init(fc, fc + 2);
        papx->m_pSPRMs.push_back(SPRM::initWithData(0xC64E, operand.data(), 240));
        papx->m_pSPRMs.push_back(SPRM::initWithData(0xC64F, operand.data(), listLength - 243 - 3));
        return papx;
    };
    // Header 22, the body of a 484-byte list 488, its alignment byte, crun.
    Ref<PAPX_FKP> exact = PAPX_FKP::init(0, 2);
    exact->AddPX(paragraph(484, 0), 0x7FFFFFFF);
    EXPECT_EQ(exact->GetRequiredSpace(), 512u);
    bool ok = false;
    std::vector<uint8_t> page = Written([&](BaseBinaryOutputStream& s) { return exact->Write(s); }, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(page.size(), 512u);
    Ref<PAPX_FKP> over = PAPX_FKP::init(0, 2);
    over->AddPX(paragraph(486, 0), 0x7FFFFFFF);
    EXPECT_GT(over->GetRequiredSpace(), 512u);

    // Three paragraphs whose lists fill a page each: three pages.
    Ref<PlcBtePapx> table = PlcBtePapx::Create();
    Ref<PAPX_FKP> all = PAPX_FKP::init(0, 6);
    for (uint32_t i = 0; i < 3; ++i)
        all->AddPX(paragraph(484, 2 * i), 0x7FFFFFFF);
    table->m_pElements.push_back(all);
    table->m_uiElements = 1;
    DocHelper::RedistributeFKPs(*table);
    EXPECT_EQ(table->m_pElements.size(), 3u);

    // A list of 600 bytes: the page holds sprmPHugePapx alone, the Data
    // stream cbGrpprl and the whole list (other readers take no list split
    // between the two), and reading the page gives the list again.
    Ref<PAPX_FKP> large = PAPX_FKP::init(0, 2);
    Ref<PAPX> huge = PAPX::init(0, 2);
    huge->m_usISTD = 3;
    for (int i = 0; i < 4; ++i)
        huge->m_pSPRMs.push_back(SPRM::initWithData(0xC64E, operand.data(), 147));
    large->AddPX(huge, 0x7FFFFFFF);
    std::vector<uint8_t> data(5, 0);
    Ref<MemoryOutputStream> main = MemoryOutputStream::Create(512);
    ASSERT_TRUE(DocHelper::WriteLargePAPXFKP(*large, *main, data));
    EXPECT_EQ(data.size(), 5u + 2 + 600);
    std::vector<uint8_t> written = doctest::Bytes(*main);
    Ref<PAPX_FKP> read = PAPX_FKP::init(0, 2);
    ASSERT_TRUE(read->Read(*In(written), data));
    ASSERT_EQ(read->m_pPXs.size(), 1u);
    EXPECT_TRUE(read->m_pPXs[0]->MatchProperties(*huge));
    EXPECT_EQ(static_cast<const PAPX&>(*read->m_pPXs[0]).m_ulHugeOffset, 5u);
}

// Hostile pages: a run count whose arrays overrun the page, an offset into
// the header, a body past the page.
TEST(DOCFKP, HostilePages)
{
    std::vector<uint8_t> page(512, 0);
    page[511] = 255;
    EXPECT_THROW(CHPX_FKP::init(0, 0)->Read(*In(page), {}), EngineException);

    std::vector<uint8_t> header(512, 0);
    header[511] = 1;
    LittleEndian::StoreU32(header.data(), 10);
    LittleEndian::StoreU32(header.data() + 4, 20);
    header[8] = 2; // word offset 2: inside the FCs
    Ref<CHPX_FKP> inHeader = CHPX_FKP::init(0, 0);
    ASSERT_TRUE(inHeader->Read(*In(header), {}));
    ASSERT_EQ(inHeader->m_pPXs.size(), 1u);
    EXPECT_TRUE(inHeader->m_pPXs[0]->m_pSPRMs.empty());

    std::vector<uint8_t> past = header;
    past[8] = 255; // byte 510: a count of 200 runs past the page
    past[510] = 200;
    EXPECT_THROW(CHPX_FKP::init(0, 0)->Read(*In(past), {}), EngineException);

    // FCs that fall back give an empty run there.
    std::vector<uint8_t> back(512, 0);
    back[511] = 2;
    LittleEndian::StoreU32(back.data(), 10);
    LittleEndian::StoreU32(back.data() + 4, 5);
    LittleEndian::StoreU32(back.data() + 8, 20);
    Ref<CHPX_FKP> fallsBack = CHPX_FKP::init(0, 0);
    ASSERT_TRUE(fallsBack->Read(*In(back), {}));
    EXPECT_EQ(fallsBack->m_pPXs[0]->m_fcMax, 10u);
    EXPECT_EQ(fallsBack->m_pPXs[1]->m_fcMin, 10u);

    // sprmPHugePapx outside the Data stream, or with a cbGrpprl past it.
    Ref<PAPX> huge = PAPX::init(0, 1);
    huge->m_pSPRMs.push_back(SPRM::initWithDWord(SPRM::sprmPHugePapx, 8));
    std::vector<uint8_t> body = Written([&](BaseBinaryOutputStream& s) { return huge->Write(s, false); });
    const std::vector<uint8_t> small(4, 0);
    EXPECT_THROW(PAPX::init(0, 1)->Read(*In(body), small, false), EngineException);
    std::vector<uint8_t> data(12, 0);
    LittleEndian::StoreU16(data.data() + 8, 0xFFFF);
    EXPECT_THROW(PAPX::init(0, 1)->Read(*In(body), data, false), EngineException);
    LittleEndian::StoreU16(data.data() + 8, 3);
    data[10] = 0x35;
    data[11] = 0x08;
    data.push_back(1);
    Ref<PAPX> read = PAPX::init(0, 1);
    ASSERT_TRUE(read->Read(*In(body), data, false));
    ASSERT_EQ(read->m_pSPRMs.size(), 1u);
    EXPECT_EQ(read->m_pSPRMs[0]->m_usOpCode, 0x0835);
}

TEST(DOCText, PiecesWidenThroughTheCodePageAndStats)
{
    // 8-bit then 16-bit, and 16-bit then 8-bit: one 16-bit buffer; 0x93
    // is a left double quotation mark in the compressed text's code page.
    for (bool eightFirst : { true, false }) {
        SCOPED_TRACE(eightFirst);
        Ref<DOCDocument> document = DOCDocument::Create();
        std::vector<uint8_t> word(4096, 0);
        word[2048] = 0x93;
        word[2049] = 'a';
        word[3000] = 'Z';
        word[3001] = 0x04; // U+045A as 16-bit
        PLC_PCD& pieces = document->m_pCLX->GetPieces();
        pieces.m_pCPs = { 0, 2, 3 };
        pieces.m_bHasCPs = true;
        Ref<PCD> compressed = PCD::init();
        compressed->m_pFCCompressed->m_bCompressed = true;
        compressed->m_pFCCompressed->SetFC(2048);
        Ref<PCD> wide = PCD::init();
        wide->m_pFCCompressed->SetFC(3000);
        if (!eightFirst) {
            pieces.m_pCPs = { 0, 1, 3 };
            pieces.AddElement(wide, 0);
            pieces.AddElement(compressed, 1);
        } else {
            pieces.AddElement(compressed, 0);
            pieces.AddElement(wide, 1);
        }
        Ref<MemoryInputStream> in = In(word);
        ASSERT_TRUE(DocHelper::ReadNonComplexText(*in, *document));
        EXPECT_TRUE(document->m_bUnicodeText);
        std::u16string text;
        for (uint32_t cp = 0; cp < document->m_cpFullTextLength; ++cp)
            text.push_back(document->GetCharacter(cp));
        EXPECT_EQ(text, eightFirst ? u"\u201Ca\u045A" : u"\u045A\u201Ca");
    }
    EXPECT_EQ(DOCDocument::CharacterOfCompressedByte(0x80), u'\u20AC');
    EXPECT_EQ(DOCDocument::CharacterOfCompressedByte(0x81), u'\u0081');

    DocHelper::TextStats stats;
    const std::vector<uint8_t> text { 'a', 'b', ' ', ' ', 'c', 13, 10, 'd' };
    DocHelper::GetTextStats(text, 8, false, stats);
    EXPECT_EQ(stats.wordCount, 3u);
    EXPECT_EQ(stats.nonWSCharCount, 4u);
    EXPECT_EQ(stats.spaceCharCount, 3u);
    EXPECT_EQ(stats.paragraphs, 2u);
    const std::vector<uint8_t> blank { ' ', 9, 13 };
    DocHelper::GetTextStats(blank, 3, false, stats);
    EXPECT_EQ(stats.wordCount, 0u);
    EXPECT_EQ(stats.paragraphs, 0u);

    // The text a reader sees: paragraph and cell marks end words and
    // paragraphs without being characters; picture and note reference
    // marks and field codes are left out, a field's result counts.
    const struct {
        std::vector<uint8_t> text;
        uint32_t words, nonSpace, spaces, paragraphs;
    } kReader[] = {
        { { 'a', 13, 'b', 13, 'c', 13 }, 3, 3, 0, 3 },
        { { 7, 7, 7, 13 }, 0, 0, 0, 0 },
        { { 'x', 7, 'y', 7, 7 }, 2, 2, 0, 2 },
        { { 'a', 1, 'b', 8, 13 }, 1, 2, 0, 1 },
        { { 19, ' ', 'P', 'A', 'G', 'E', ' ', 20, '4', 21, 13 }, 1, 1, 0, 1 },
        { { 19, 'X', 19, 'Y', 20, 'y', 21, 20, 'r', 21, 13 }, 1, 1, 0, 1 },
        { { 20, 21, 21, 'z', 13, 10, ' ', 13 }, 1, 1, 1, 1 },
        // A note's reference after a word, a comment's alone in a paragraph.
        { { 'n', 'o', 't', 'e', 2, ' ', 'x', 13, 5, 13 }, 2, 5, 1, 1 },
    };
    for (const auto& c : kReader) {
        DocHelper::GetTextStats(c.text, uint32_t(c.text.size()), false, stats, false);
        EXPECT_EQ(stats.wordCount, c.words) << c.text.size();
        EXPECT_EQ(stats.nonWSCharCount, c.nonSpace) << c.text.size();
        EXPECT_EQ(stats.spaceCharCount, c.spaces) << c.text.size();
        EXPECT_EQ(stats.paragraphs, c.paragraphs) << c.text.size();
    }
}

// The PXs laid over the text: pieces apart in the file, or stored in the
// reverse of their CP order (a fast save), follow one another without a
// gap; a compressed piece in 16-bit text doubles its runs; text no PX
// covers gets a PX without properties, up to the text's end.
TEST(DOCFormatting, PXsFollowThePiecesInCPOrder)
{
    struct Case {
        const char* what;
        bool reversed;
        bool unicode;
        std::vector<std::pair<uint32_t, uint32_t>> runs; // FC ranges after
    } cases[] = {
        { "pieces apart", false, false, { { 2048, 2053 }, { 2053, 2058 } } },
        // The layout starts at the position of the first piece in CP order.
        { "pieces reversed", true, false, { { 3000, 3005 }, { 3005, 3010 } } },
        { "compressed in 16-bit text", false, true, { { 2048, 2058 }, { 2058, 2068 } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<DOCDocument> document = DOCDocument::Create();
        PLC_PCD& pieces = document->m_pCLX->GetPieces();
        pieces.m_pCPs = { 0, 5, 10 };
        pieces.m_bHasCPs = true;
        // Piece 0 at 2048, piece 1 at 3000 (or the other way round).
        const uint32_t first = c.reversed ? 3000 : 2048;
        const uint32_t second = c.reversed ? 2048 : 3000;
        for (uint32_t fc : { first, second }) {
            Ref<PCD> piece = PCD::init();
            piece->m_pFCCompressed->m_bCompressed = true;
            piece->m_pFCCompressed->SetFC(fc);
            pieces.AddElement(piece, 99);
        }
        document->m_bUnicodeText = c.unicode;
        document->m_cpFullTextLength = 10;
        // One bold run over each piece's bytes, in file order.
        Ref<CHPX_FKP> page = CHPX_FKP::init(2048, 3005);
        for (uint32_t fc : { 2048u, 3000u }) {
            Ref<CHPX> px = CHPX::init(fc, fc + 5);
            px->m_pSPRMs.push_back(SPRM::initWithByte(0x0835, fc == first ? 1 : 0));
            page->AddPX(px, 0x7FFFFFFF);
        }
        document->m_pCHPXFKPs_->m_pElements.push_back(page);
        document->m_pCHPXFKPs_->m_uiElements = 1;
        DocHelper::UpdatePXs(*document);
        bool writeEmpty = false;
        uint32_t skip = 0;
        std::vector<uint8_t> extra;
        std::vector<Ref<PX>> pxs = DocHelper::GetFKPPXs(*document->m_pCHPXFKPs_, writeEmpty, skip, extra);
        ASSERT_EQ(pxs.size(), c.runs.size());
        for (size_t i = 0; i < pxs.size(); ++i) {
            EXPECT_EQ(pxs[i]->m_fcMin, c.runs[i].first) << i;
            EXPECT_EQ(pxs[i]->m_fcMax, c.runs[i].second) << i;
        }
        // The first piece's run (bold 1) comes first, whatever its place.
        EXPECT_EQ(pxs[0]->m_pSPRMs[0]->m_cbParam, 1);
    }
}

TEST(DOCFormatting, SplitAndFindByFC)
{
    std::vector<Ref<PX>> pxs { CHPX::init(0, 10), CHPX::init(10, 20) };
    std::vector<uint8_t> extra;
    EXPECT_FALSE(DocHelper::SplitPXs(pxs, extra, 0, 10, false));
    RefPtr<PX> empty = DocHelper::SplitPXs(pxs, extra, 0, 10, true);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->m_fcMin, 10u);
    EXPECT_EQ(empty->m_fcMax, 10u);
    ASSERT_EQ(pxs.size(), 3u);
    RefPtr<PX> split = DocHelper::SplitPXs(pxs, extra, 0, 15, false);
    ASSERT_TRUE(split);
    EXPECT_EQ(pxs[2]->m_fcMax, 15u);
    EXPECT_EQ(pxs[3]->m_fcMin, 15u);
    EXPECT_EQ(DocHelper::GetPXOffsetByFC(pxs, 20), 0u);
    EXPECT_EQ(DocHelper::GetPXOffsetByFC(pxs, 12), 2u);
    // Paragraph PXs carry their 12 extra bytes into the copy.
    std::vector<Ref<PX>> papxs { PAPX::init(0, 10) };
    std::vector<uint8_t> phe(12, 0xAB);
    ASSERT_TRUE(DocHelper::SplitPXs(papxs, phe, 12, 4, false));
    EXPECT_EQ(phe, std::vector<uint8_t>(24, 0xAB));
}

TEST(DOCText, SetupClxMakesOnePiece)
{
    Ref<DOCDocument> document = DOCDocument::Create();
    // No piece: the text starts at 2048.
    EXPECT_EQ(document->GetTextPosition(7), 2048u);
    document->m_cpFullTextLength = 100;
    document->m_bUnicodeText = true;
    document->m_szTextBuffer.assign(202, 0);
    DocHelper::SetupClx(*document);
    PLC_PCD& pieces = document->m_pCLX->GetPieces();
    EXPECT_EQ(pieces.m_pCPs, (std::vector<uint32_t> { 0, 100 }));
    ASSERT_TRUE(pieces.GetPiece(0));
    EXPECT_EQ(pieces.GetPiece(0)->m_pFCCompressed->GetValue(), 2048u);
    EXPECT_EQ(pieces.GetLength(), 16u);
    EXPECT_EQ(document->GetTextPosition(10), 2048u + 20);

    // A compressed piece after a 16-bit one: each in its own units.
    pieces.m_pCPs = { 0, 100, 150 };
    Ref<PCD> compressed = PCD::init();
    compressed->m_pFCCompressed->m_bCompressed = true;
    compressed->m_pFCCompressed->SetFC(5000);
    pieces.AddElement(compressed, 1);
    EXPECT_EQ(document->GetTextPosition(120), 5020u);
    EXPECT_EQ(compressed->m_pFCCompressed->GetValue(), 0x40000000u | 10000);
}

// A story read in order finds each piece once; every character's position
// is still GetTextPosition's: in order, backwards, in jumps, before the
// first piece and past the last, in pieces of both units and of one
// character each; unordered starts (a hostile file) answer without harm.
TEST(DOCText, TextPositionCursorAnswersAsGetTextPosition)
{
    Ref<DOCDocument> document = DOCDocument::Create();
    {
        TextPositionCursor none(*document);
        EXPECT_EQ(none.At(3), 2048u);
    }
    PLC_PCD& pieces = document->m_pCLX->GetPieces();
    auto setPieces = [&](const std::vector<uint32_t>& cps) {
        pieces.m_pElements.clear();
        pieces.m_uiElements = 0;
        for (size_t i = 0; i + 1 < cps.size(); ++i) {
            Ref<PCD> piece = PCD::init();
            piece->m_pFCCompressed->m_bCompressed = i % 2 == 1;
            piece->m_pFCCompressed->SetFC(uint32_t(3000 + 7919 * i));
            pieces.AddElement(piece, uint32_t(i));
        }
        pieces.m_pCPs = cps;
    };
    auto check = [&](const std::vector<uint32_t>& order) {
        TextPositionCursor cursor(*document);
        for (uint32_t cp : order)
            ASSERT_EQ(cursor.At(cp), document->GetTextPosition(cp)) << cp;
    };
    std::vector<uint32_t> forward, backward, jumps;
    for (uint32_t cp = 0; cp < 520; ++cp)
        forward.push_back(cp);
    backward.assign(forward.rbegin(), forward.rend());
    for (uint32_t k = 0; k < 2000; ++k)
        jumps.push_back(k * 2654435761u % 530);
    jumps.push_back(UINT32_MAX);
    setPieces({ 5, 100, 150, 151, 152, 400 });
    ASSERT_EQ(pieces.GetElementCount(), 5u);
    check(forward);
    check(backward);
    check(jumps);

    // 10^5 pieces of one character each: one search a piece.
    std::vector<uint32_t> many;
    for (uint32_t cp = 0; cp <= 100000; ++cp)
        many.push_back(cp);
    setPieces(many);
    check(many);

    setPieces({ 0, 300, 100, 200, 50 });
    TextPositionCursor hostile(*document);
    for (uint32_t cp : jumps)
        hostile.At(cp);
}

} // namespace
} // namespace kelmo
