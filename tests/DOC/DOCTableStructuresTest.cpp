// The table-stream structures read into their classes: fonts, the DOP,
// lists and overrides, comment authors and extras, string tables and the
// comment, bookmark and field position tables. Each case builds the bytes
// a file holds, reads them through the class from a buffer that ends where
// they end, checks the values and writes them back byte for byte; hostile
// counts and lengths fail or read what is there; every corpus DOC's
// structures write back as the bytes its table stream holds.

#include "DOC/DOCTestSupport.h"
#include "OfficeBinary/OffCryptoTestSupport.h"

#include "Engine/Base/Helpers/ErrorOb.h"
#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/DOC/AnnotationStructures.h"
#include "Engine/DOC/DOP.h"
#include "Engine/DOC/GenericTableStructures.h"
#include "Engine/DOC/PlfLst.h"
#include "Engine/DOC/STTB_FontTable.h"
#include "Engine/DOC/SmallRecords.h"
#include "Engine/OfficeDocument/OfficeUIInfo.h"
#include "Platform/Foundation/Exception.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iostream>
#include <map>
#include <memory>

namespace kelmo {
namespace {

using Bytes = std::vector<uint8_t>;

struct Put {
    Bytes bytes;
    Put& u8(uint32_t v)
    {
        bytes.push_back(static_cast<uint8_t>(v));
        return *this;
    }
    Put& u16(uint32_t v) { return u8(v).u8(v >> 8); }
    Put& u32(uint32_t v) { return u16(v).u16(v >> 16); }
    Put& text(const std::u16string& s)
    {
        for (char16_t c : s)
            u16(c);
        return *this;
    }
    Put& zeros(size_t n)
    {
        bytes.insert(bytes.end(), n, 0);
        return *this;
    }
    Put& raw(const Bytes& b)
    {
        bytes.insert(bytes.end(), b.begin(), b.end());
        return *this;
    }
};

// The bytes copied into a buffer of exactly their size, so that reading
// one byte past them is caught.
struct Exact {
    explicit Exact(const Bytes& bytes) : size(bytes.size()), buffer(new uint8_t[bytes.size() ? bytes.size() : 1])
    {
        if (size)
            std::memcpy(buffer.get(), bytes.data(), size);
        view = MemoryInputStream::Create(buffer.get(), static_cast<uint32_t>(size));
    }
    size_t size;
    std::unique_ptr<uint8_t[]> buffer;
    RefPtr<MemoryInputStream> view;
};

// Reads the bytes as the structure: true when it read, false when it
// refused them or raised Read Error.
bool ReadInto(DOCTableStructure& structure, const Bytes& bytes)
{
    Exact exact(bytes);
    try {
        return structure.Read(*exact.view);
    } catch (const EngineException&) {
        return false;
    }
}

// One FFN: cbFfnM1, the fixed block, the name data.
Bytes FFN(uint8_t first, const std::u16string& nameData)
{
    Put p;
    p.u8(39 + 2 * nameData.size()).u8(first).u16(400).u8(0).u8(0);
    p.u8(2).zeros(9).zeros(24).text(nameData);
    return p.bytes;
}

// An LVL: the LVLF with the two counts, the modifiers, the number text.
Bytes LevelBytes(
    int32_t start, uint8_t nfc, const Bytes& papx, const Bytes& chpx, const std::u16string& text, int cbPapx = -1)
{
    Put p;
    p.u32(static_cast<uint32_t>(start)).u8(nfc).u8(0x10).zeros(9).u8(0).u32(360).u32(0);
    p.u8(chpx.size()).u8(cbPapx < 0 ? papx.size() : static_cast<size_t>(cbPapx)).u8(0).u8(0);
    p.raw(papx).raw(chpx).u16(text.size()).text(text);
    return p.bytes;
}

// sprmPDxaLeft 720 and sprmCIco 6.
const Bytes kPapx = { 0x0F, 0x84, 0xD0, 0x02 };
const Bytes kChpx = { 0x42, 0x2A, 0x06 };

Bytes LSTFBytes(uint32_t lsid, bool simple)
{
    Put p;
    p.u32(lsid).u32(1);
    for (int i = 0; i < 9; ++i)
        p.u16(0x0FFF);
    return p.u8(simple ? 0x01 : 0x10).u8(0).bytes;
}

TEST(DOCTableStructures, FontTableEntriesKeepEveryByte)
{
    const Bytes times = FFN(0x16, std::u16string(u"Times New Roman") + u'\0');
    const Bytes arial = FFN(0x9E, std::u16string(u"Arial\0Helvetica\0", 16));
    const Bytes table = Put().u16(2).u16(0).raw(times).raw(arial).bytes;
    Ref<STTB_FontTable> fonts = STTB_FontTable::Create();
    ASSERT_TRUE(ReadInto(*fonts, table));
    ASSERT_EQ(fonts->m_pEntries.size(), 2u);
    // cbFfnM1 39 + 30 + 2: the whole FFN takes 72 bytes.
    EXPECT_EQ(times[0], 71);
    EXPECT_EQ(times.size(), 72u);
    const FontTableEntry& first = *fonts->m_pEntries[0];
    EXPECT_EQ(first.GetName(), u"Times New Roman");
    EXPECT_EQ(first.GetPRQ(), 2);
    EXPECT_TRUE(first.IsTrueType());
    EXPECT_EQ(first.GetFF(), 1);
    // Bits 3 and 7 are named nowhere, and come back as read.
    const FontTableEntry& second = *fonts->m_pEntries[1];
    EXPECT_EQ(second.GetPRQ(), 2);
    EXPECT_TRUE(second.IsTrueType());
    EXPECT_EQ(second.GetFF(), 1);
    EXPECT_EQ(second.GetName(), u"Arial");
    // The alternate name is kept with its index.
    Ref<STTB_FontTable> withIndex = STTB_FontTable::Create();
    Bytes indexed = arial;
    indexed[5] = 6;
    ASSERT_TRUE(ReadInto(*withIndex, Put().u16(1).u16(0).raw(indexed).bytes));
    EXPECT_EQ(withIndex->m_pEntries[0]->GetAlternateName(), u"Helvetica");
    EXPECT_EQ(withIndex->GetBytes(), Put().u16(1).u16(0).raw(indexed).bytes);
    EXPECT_EQ(fonts->GetBytes(), table);
    EXPECT_TRUE(fonts->Match(*fonts));

    // A name fills at most 255 bytes with the fixed block: 107 units and
    // the 0 do, 108 do not, and the write says so instead of cutting.
    for (const auto& [units, writes] : { std::pair { 107u, true }, std::pair { 108u, false } }) {
        SCOPED_TRACE(units);
        Ref<STTB_FontTable> made = STTB_FontTable::Create();
        made->m_pEntries.push_back(FontTableEntry::Create(std::u16string(units, u'n')));
        const Bytes written = made->GetBytes();
        EXPECT_EQ(!written.empty(), writes);
        if (writes) {
            EXPECT_EQ(written[4], 255);
        }
    }
}

TEST(DOCTableStructures, HostileFontTables)
{
    const Bytes times = FFN(0x16, std::u16string(u"Times") + u'\0');
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        { "cbFfnM1 below the fixed block", Put().u16(1).u16(0).u8(38).zeros(38).bytes },
        { "cbFfnM1 past the pair", Put().u16(1).u16(0).u8(200).zeros(60).bytes },
        { "more entries than bytes", Put().u16(0xFFFE).u16(0).raw(times).bytes },
        { "extra data past the pair", Put().u16(2).u16(0xFFFF).raw(times).bytes },
        { "the extended form", Put().u16(0xFFFF).u16(1).u16(0).raw(times).bytes },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<STTB_FontTable> fonts = STTB_FontTable::Create();
        EXPECT_FALSE(ReadInto(*fonts, c.bytes));
    }
}

TEST(DOCTableStructures, DOPEditionsBySize)
{
    const struct {
        uint32_t size;
        const char* edition;
        uint32_t extra;
        size_t lines;
    } cases[] = {
        { 500, "Dop97", 0, 2 },
        { 520, "Dop97", 20, 2 },
        { 544, "Dop2000", 0, 3 },
        { 594, "Dop2002", 0, 4 },
        { 610, "Dop2002", 16, 4 },
        { 616, "Dop2003", 0, 5 },
        { 674, "Dop2007", 0, 6 },
        { 700, "Dop2007", 26, 6 },
    };
    auto u16 = [](const Bytes& b, size_t at) { return static_cast<uint32_t>(b[at] | b[at + 1] << 8); };
    auto u32 = [&](const Bytes& b, size_t at) { return u16(b, at) | u16(b, at + 2) << 16; };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        Bytes bytes(c.size);
        for (uint32_t i = 0; i < c.size; ++i)
            bytes[i] = static_cast<uint8_t>(i * 7 + 1);
        Ref<DOP> dop = DOP::Create();
        ASSERT_TRUE(ReadInto(*dop, bytes));
        EXPECT_STREQ(DOP::EditionName(dop->m_ulDOPLength), c.edition);
        EXPECT_EQ(dop->m_pExtraData.size(), c.extra);
        EXPECT_EQ(dop->GetEditionLines().size(), c.lines);
        // A field of each edition read at its place; those past the
        // edition stay as made.
        const DOP2007& d = dop->m_pDOP;
        EXPECT_EQ(d.dxaTab, u16(bytes, 10));
        EXPECT_EQ(d.m_usView, u16(bytes, 82));
        EXPECT_EQ(d.pCopts80.m_usWord80, u16(bytes, 86));
        EXPECT_EQ(d.adt, u16(bytes, 88));
        EXPECT_EQ(static_cast<uint16_t>(d.pDoptypography.rgxchLPunct[50]), u16(bytes, 398));
        EXPECT_EQ(static_cast<uint16_t>(d.pDogrid.dxaGrid), u16(bytes, 404));
        EXPECT_EQ(static_cast<uint32_t>(d.pAsumyi.lCurrentLevel), u32(bytes, 422));
        EXPECT_EQ(d.dywDispPag, u16(bytes, 498));
        EXPECT_EQ(d.verCompatPre10, c.size >= 544 ? u16(bytes, 540) : 0u);
        EXPECT_EQ(d.pCopts.m_pUnused[4], c.size >= 544 ? u32(bytes, 536) : 0u);
        EXPECT_EQ(d.rsidRoot, c.size >= 594 ? u32(bytes, 590) : 0u);
        EXPECT_EQ(d.ilfoMacAtCleanup, c.size >= 616 ? u16(bytes, 614) : 0u);
        EXPECT_EQ(d.iDocProtCur(), c.size >= 616 ? (u16(bytes, 598) >> 4 & 7) : 3u);
        EXPECT_EQ(d.pDopMth.dxaIndentWrapped, c.size >= 674 ? u32(bytes, 670) : 0u);
        // Every byte back, the edition's and those past it alike.
        EXPECT_EQ(dop->GetBytes(), bytes);
        EXPECT_TRUE(dop->Match(*dop));
    }
    for (uint32_t size : { 0u, 1u, 84u, 499u }) {
        SCOPED_TRACE(size);
        Ref<DOP> dop = DOP::Create();
        EXPECT_FALSE(ReadInto(*dop, Bytes(size, 0)));
    }
    // A new one: a Dop2007 with a half-inch default tab stop, iDocProtCur
    // 3 and the equation settings' unnamed dwords 120, 120, 0, 0.
    const Bytes made = DOP::CreateNew()->GetBytes();
    ASSERT_EQ(made.size(), DOP::kDop2007Length);
    EXPECT_EQ(u16(made, 10), 720u);
    EXPECT_EQ(u16(made, 598), 0x30u);
    EXPECT_EQ(u32(made, 654), 120u);
    EXPECT_EQ(u32(made, 658), 120u);
    EXPECT_EQ(u32(made, 662), 0u);
}

// Match passes over what every save changes and catches everything else.
TEST(DOCTableStructures, DOPMatchSkipsTheSaveStamps)
{
    Bytes bytes(616);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 13 + 5);
    Ref<DOP> read = DOP::Create();
    ASSERT_TRUE(ReadInto(*read, bytes));
    const struct {
        const char* what;
        void (*change)(DOP2007&);
        bool matches;
    } cases[] = {
        { "dttmRevised", [](DOP2007& d) { d.dttmRevised ^= 1; }, true },
        { "cWordsWithSubdocs", [](DOP2007& d) { d.cWordsWithSubdocs += 1; }, true },
        { "pctWwdSaved", [](DOP2007& d) { d.m_usView ^= 0x0FF8; }, true },
        { "cChWS", [](DOP2007& d) { d.cChWS += 1; }, true },
        { "a punctuation unit", [](DOP2007& d) { d.pDoptypography.rgxchFPunct[7] ^= 1; }, true },
        { "rsidRoot", [](DOP2007& d) { d.rsidRoot ^= 1; }, true },
        { "a field past the edition", [](DOP2007& d) { d.pDopMth.ftcMath ^= 1; }, true },
        { "dxaTab", [](DOP2007& d) { d.dxaTab ^= 1; }, false },
        { "zkSaved", [](DOP2007& d) { d.m_usView ^= 0x1000; }, false },
        { "cchLeadingPunct", [](DOP2007& d) { d.pDoptypography.cchLeadingPunct ^= 1; }, false },
        { "a Copts bit", [](DOP2007& d) { d.pCopts.m_ulWord1 ^= 1u << 31; }, false },
        { "iViewBy", [](DOP2007& d) { d.pAsumyi.m_usFlags ^= 0x000C; }, false },
        { "ilfoMacAtCleanup", [](DOP2007& d) { d.ilfoMacAtCleanup ^= 1; }, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<DOP> changed = DOP::Create();
        ASSERT_TRUE(ReadInto(*changed, bytes));
        c.change(changed->m_pDOP);
        EXPECT_EQ(read->Match(*changed), c.matches);
    }
    // An Asumyi word of 0x000C is iViewBy 3.
    Asumyi asumyi;
    asumyi.m_usFlags = 0x000C;
    EXPECT_EQ(asumyi.iViewBy(), 3u);
    // Another edition never matches.
    Ref<DOP> shorter = DOP::Create();
    ASSERT_TRUE(ReadInto(*shorter, Bytes(bytes.begin(), bytes.begin() + 594)));
    EXPECT_FALSE(read->Match(*shorter));
}

// The packed date and time: 17 minutes past 9 on Thursday 3 March 2005.
TEST(DOCTableStructures, DTTMPacksEachFieldInItsBits)
{
    const struct {
        uint32_t packed;
        uint16_t mint, hr, dom, mon, yr, wdy;
    } cases[] = {
        { 0x86931A51, 17, 9, 3, 3, 105, 4 },
        { 0x00000000, 0, 0, 0, 0, 0, 0 },
        { 0xFFFFFFFF, 63, 31, 31, 15, 511, 7 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.packed);
        const DTTM dttm = DTTM::init(c.packed);
        EXPECT_EQ(dttm.mint, c.mint);
        EXPECT_EQ(dttm.hr, c.hr);
        EXPECT_EQ(dttm.dom, c.dom);
        EXPECT_EQ(dttm.mon, c.mon);
        EXPECT_EQ(dttm.yr, c.yr);
        EXPECT_EQ(dttm.wdy, c.wdy);
        EXPECT_EQ(dttm.ToDWORD(), c.packed);
    }
    DTTM made = DTTM::init(17, 9, 3, 3, 105);
    EXPECT_EQ(made.wdy, 0);
    made.wdy = 4;
    EXPECT_EQ(made.ToDWORD(), 0x86931A51u);
    // Each field is cut to its bits: 64 minutes packs as 0.
    made.mint = 64;
    EXPECT_EQ(made.ToDWORD(), 0x86931A40u);
    EXPECT_EQ(DTTM::GetLength(), 4u);
}

// The saved selection, the list-style records and a revision threading
// whose messages, author and message attributes are read into their
// entries, each written back byte for byte.
TEST(DOCTableStructures, SmallRecordsAndRevisionThreading)
{
    const Bytes selection = Put()
                                .u16(0xC023)
                                .u16(0x0581)
                                .u32(10)
                                .u32(20)
                                .u32(0)
                                .u32(3)
                                .u32(10)
                                .u16(15)
                                .u16(0)
                                .u32(12)
                                .u16(0xFFF6)
                                .u16(40)
                                .bytes;
    Ref<Selsf> selsf = Selsf::Create();
    ASSERT_TRUE(ReadInto(*selsf, selection));
    EXPECT_TRUE(selsf->m_bIns());
    EXPECT_EQ(selsf->m_cbInsEnd(), 5);
    EXPECT_EQ(selsf->m_cpLim, 20u);
    EXPECT_EQ(selsf->m_usSty, 15);
    EXPECT_EQ(selsf->m_xaTableLeft, -10);
    EXPECT_EQ(selsf->GetBytes(), selection);
    EXPECT_FALSE(ReadInto(*Selsf::Create(), Put().raw(selection).u8(0).bytes));

    // Two list-style entries, then a record of another kind kept whole.
    const Bytes records
        = Put().u32(20).u32(6).u32(2).u16(4).u16(0x100C).u16(5).u16(12).u32(14).u32(3).u16(7).u32(0xABCD).bytes;
    Ref<DofrhList> dofr = DofrhList::Create();
    ASSERT_TRUE(ReadInto(*dofr, records));
    ASSERT_EQ(dofr->m_pDofrhs.size(), 2u);
    ASSERT_EQ(dofr->m_pDofrhs[0].lists.rglstsf.size(), 2u);
    EXPECT_TRUE(dofr->m_pDofrhs[0].lists.rglstsf[0].fStyleDef());
    EXPECT_EQ(dofr->m_pDofrhs[0].lists.rglstsf[1].istdList(), 12);
    EXPECT_EQ(dofr->m_pDofrhs[1].type, 3u);
    EXPECT_EQ(dofr->m_pDofrhs[1].body, Bytes({ 7, 0, 0xCD, 0xAB, 0, 0 }));
    EXPECT_EQ(dofr->GetBytes(), records);
    // A count of 0 or less holds no entries and is written as 0.
    ASSERT_TRUE(ReadInto(*dofr, Put().u32(12).u32(6).u32(0xFFFFFFFF).bytes));
    EXPECT_TRUE(dofr->m_pDofrhs[0].lists.rglstsf.empty());
    EXPECT_EQ(dofr->GetBytes(), Put().u32(12).u32(6).u32(0).bytes);
    const std::pair<const char*, Bytes> hostile[] = {
        { "a size below its header", Put().u32(7).u32(3).bytes },
        { "a size past the list", Put().u32(20).u32(3).u32(0).bytes },
        { "a count past the record", Put().u32(16).u32(6).u32(0x40000000).u32(0).bytes },
        { "a header cut short", Put().u32(8).u16(6).bytes },
    };
    for (const auto& [what, bytes] : hostile) {
        SCOPED_TRACE(what);
        EXPECT_FALSE(ReadInto(*DofrhList::Create(), bytes));
    }

    // Messages with their MDP, a style, author attributes with their
    // author, an author value, message attributes with their message.
    auto table = [](uint16_t cbExtra, const std::vector<std::pair<std::u16string, Bytes>>& entries) {
        Put p;
        p.u16(0xFFFF).u16(static_cast<uint32_t>(entries.size())).u16(cbExtra);
        for (const auto& [text, extra] : entries)
            p.u16(static_cast<uint32_t>(text.size())).text(text).raw(extra);
        return p.bytes;
    };
    const Bytes threading = Put()
                                .raw(table(8,
                                    { { u"first", Put().u32(0x86931A51).u16(0).u16(2).bytes },
                                        { u"", Put().u32(0).u16(9).u16(0xFFFF).bytes } }))
                                .raw(table(0, { { u"Style", {} } }))
                                .raw(table(2, { { u"a", Put().u16(1).bytes } }))
                                .raw(table(0, { { u"v", {} } }))
                                .raw(table(2, { { u"m", Put().u16(1).bytes }, { u"n", Put().u16(0).bytes } }))
                                .raw(table(0, {}))
                                .bytes;
    Ref<RmdThreading> rmd = RmdThreading::Create();
    ASSERT_TRUE(ReadInto(*rmd, threading));
    ASSERT_TRUE(rmd->m_bTypedMessages);
    ASSERT_EQ(rmd->m_pMessages.size(), 2u);
    EXPECT_EQ(DTTM::init(rmd->m_pMessages[0].m_dttm).yr, 105);
    EXPECT_EQ(rmd->m_pMessages[0].m_nIbstAuthor, 2);
    EXPECT_EQ(rmd->m_pMessages[1].m_nIbstAuthor, -1);
    EXPECT_EQ(rmd->m_pTables[RmdThreading::kMessage]->GetString(0), u"first");
    EXPECT_EQ(rmd->m_pAuthorIndexes, std::vector<int16_t>({ 1 }));
    EXPECT_EQ(rmd->m_pMessageIndexes, std::vector<uint16_t>({ 1, 0 }));
    EXPECT_EQ(rmd->GetBytes(), threading);
    // A typed entry written back in its place.
    rmd->m_pMessages[1].m_nIbstAuthor = 3;
    Bytes changed = threading;
    const size_t author = 4 + 2 + 2 + 10 + 8 + 2 + 6;
    ASSERT_EQ(changed[author], 0xFF);
    changed[author] = 3;
    changed[author + 1] = 0;
    EXPECT_EQ(rmd->GetBytes(), changed);
    // Entries that no longer pair with their strings refuse the write.
    rmd->m_pMessageIndexes.pop_back();
    EXPECT_TRUE(rmd->GetBytes().empty());
    // Extra data of another size stays as bytes.
    const Bytes odd = table(3, { { u"x", Bytes { 1, 2, 3 } } });
    ASSERT_TRUE(ReadInto(*rmd, odd));
    EXPECT_FALSE(rmd->m_bTypedMessages);
    EXPECT_EQ(rmd->GetBytes(), odd);
}

TEST(DOCTableStructures, ListsWithTheirLevels)
{
    // A simple list and a nine-level one: ten levels after the table.
    Bytes levels = LevelBytes(1, 23, kPapx, kChpx, u"\xF0B7");
    for (int i = 0; i < 9; ++i)
        levels = Put().raw(levels).raw(LevelBytes(i + 1, 0, kPapx, {}, std::u16string(1, char16_t(i)) + u".")).bytes;
    const Bytes table = Put().u16(2).raw(LSTFBytes(11, true)).raw(LSTFBytes(22, false)).bytes;
    Ref<PlfLst> lists = PlfLst::Create();
    ASSERT_TRUE(ReadInto(*lists, table));
    EXPECT_FALSE(lists->m_bLevelsInLcb);
    Exact after(levels);
    EXPECT_EQ(lists->ReadLevels(*after.view), levels.size());
    ASSERT_EQ(lists->rgLstf.size(), 2u);
    EXPECT_TRUE(lists->rgLstf[0].fSimpleList());
    ASSERT_EQ(lists->rgLstf[0].levels.size(), 1u);
    ASSERT_EQ(lists->rgLstf[1].levels.size(), 9u);
    const LVL& bullet = lists->rgLstf[0].levels[0];
    EXPECT_EQ(bullet.lvlf.nfc, 23);
    EXPECT_TRUE(bullet.lvlf.fIndentSav());
    EXPECT_EQ(bullet.xst, u"\xF0B7");
    ASSERT_EQ(bullet.grpprlPapx.size(), 1u);
    EXPECT_EQ(bullet.grpprlPapx[0]->m_usOpCode, 0x840F);
    ASSERT_EQ(bullet.grpprlChpx.size(), 1u);
    EXPECT_EQ(lists->rgLstf[1].levels[4].lvlf.iStartAt, 5);
    EXPECT_EQ(lists->FindLSTF(22), &lists->rgLstf[1]);
    EXPECT_EQ(lists->FindLSTF(33), nullptr);
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(64);
    ASSERT_TRUE(lists->WriteTable(*out));
    EXPECT_EQ(doctest::Bytes(*out), table);
    EXPECT_EQ(lists->GetBytes(), Put().raw(table).raw(levels).bytes);

    // A writer whose lcb counts the levels: they read inside it.
    Ref<PlfLst> inside = PlfLst::Create();
    ASSERT_TRUE(ReadInto(*inside, Put().raw(table).raw(levels).bytes));
    EXPECT_TRUE(inside->m_bLevelsInLcb);
    EXPECT_TRUE(inside->Match(*lists));

    // A changed modifier list is counted anew; one past 255 bytes is
    // refused, since its count is one byte.
    LVL& changed = lists->rgLstf[0].levels[0];
    changed.grpprlPapx.push_back(SPRM::initWithWord(0x8411, 360));
    EXPECT_EQ(lists->GetBytes()[2 + 56 + 25], 8);
    while (changed.grpprlPapx.size() < 64)
        changed.grpprlPapx.push_back(SPRM::initWithWord(0x8411, 360));
    EXPECT_TRUE(lists->GetBytes().empty());
}

TEST(DOCTableStructures, LevelCountsThatDisagreeWithTheirModifiers)
{
    // cbGrpprlPapx 3 over a 4-byte modifier: the three bytes are no whole
    // modifiers, so the level keeps them as read.
    const Bytes level = LevelBytes(1, 0, { 0x0F, 0x84, 0xD0 }, {}, u"x", 3);
    const Bytes bytes = Put().u16(1).raw(LSTFBytes(5, true)).raw(level).bytes;
    Ref<PlfLst> lists = PlfLst::Create();
    ASSERT_TRUE(ReadInto(*lists, bytes));
    const LVL& read = lists->rgLstf[0].levels[0];
    EXPECT_TRUE(read.grpprlPapx.empty());
    ASSERT_TRUE(read.m_rawPapx);
    EXPECT_EQ(read.m_rawPapx->size(), 3u);
    EXPECT_EQ(lists->GetBytes(), bytes);
    // A count past the bytes left fails the level.
    Bytes longer = bytes;
    longer[2 + 28 + 25] = 200;
    Ref<PlfLst> broken = PlfLst::Create();
    EXPECT_FALSE(ReadInto(*broken, longer));
}

TEST(DOCTableStructures, OverridesWithStartsAndLevels)
{
    // Two LFOs: one without overrides, one restarting level 3 at 5
    // (0x553: iLvl 3, fStartAt, grfhic 0x15) and replacing level 5.
    Put p;
    p.u32(2).u32(11).u32(0).u32(0).u8(0).u8(0).u8(0).u8(0);
    p.u32(22).u32(0).u32(0).u8(2).u8(1).u8(0).u8(0);
    p.u32(0xFFFFFFFF);
    p.u32(0xFFFFFFFF).u32(5).u32(0x553).u32(0).u32(0x25).raw(LevelBytes(1, 4, kPapx, kChpx, u"\x05)"));
    Ref<PlfLfo> overrides = PlfLfo::Create();
    ASSERT_TRUE(ReadInto(*overrides, p.bytes));
    ASSERT_EQ(overrides->rgLfo.size(), 2u);
    ASSERT_EQ(overrides->rgLfoData[1].rgLfoLvl.size(), 2u);
    const LFOLVL& restart = overrides->rgLfoData[1].rgLfoLvl[0];
    EXPECT_EQ(restart.iLvl(), 3u);
    EXPECT_TRUE(restart.fStartAt());
    EXPECT_EQ(restart.grfhic(), 0x15);
    EXPECT_EQ(restart.iStartAt, 5);
    EXPECT_FALSE(restart.lvl);
    const LFOLVL& replaced = overrides->rgLfoData[1].rgLfoLvl[1];
    EXPECT_TRUE(replaced.fFormatting());
    ASSERT_TRUE(replaced.lvl);
    EXPECT_EQ(replaced.lvl->lvlf.nfc, 4);
    EXPECT_EQ(overrides->GetBytes(), p.bytes);
    EXPECT_TRUE(overrides->Match(*overrides));
    // clfolvl must count what is held.
    overrides->rgLfo[1].clfolvl = 3;
    EXPECT_TRUE(overrides->GetBytes().empty());

    const Lstsf lstsf = Lstsf::init(4, 12, true);
    EXPECT_EQ(lstsf.m_usFlags, 0x100C);
    EXPECT_EQ(lstsf.istdList(), 12);
    EXPECT_TRUE(lstsf.fStyleDef());
}

// Every LFO has its LFOData, overrides or not: an override after an LFO
// without any reaches the views (and the model reading them) with its
// level and start.
TEST(DOCTableStructures, OverridesAfterAnLFOWithoutAny)
{
    Put p;
    p.u32(2).u32(7).zeros(8).u8(0).zeros(3).u32(7).zeros(8).u8(2).zeros(3);
    p.u32(0xFFFFFFFF).u32(0xFFFFFFFF).u32(2).u32(0x10).u32(99).u32(0x11);
    Ref<DOCDocument> document = DOCDocument::Create();
    document->m_pStructures.assign(FIB::kPairs97, nullptr);
    Ref<PlfLfo> overrides = PlfLfo::Create();
    ASSERT_TRUE(ReadInto(*overrides, p.bytes));
    document->m_pStructures[FIB::kPlfLfo] = overrides;
    const DOCRecordViews views = DocHelper::GetRecordViews(*document);
    ASSERT_EQ(views.overrides.size(), 2u);
    EXPECT_TRUE(views.overrides[0].levels.empty());
    ASSERT_EQ(views.overrides[1].levels.size(), 2u);
    EXPECT_EQ(views.overrides[1].levels[0].level, 0u);
    EXPECT_EQ(views.overrides[1].levels[0].start, 2);
    EXPECT_EQ(views.overrides[1].levels[1].level, 1u);
    EXPECT_EQ(views.overrides[1].levels[1].start, 99);
}

TEST(DOCTableStructures, HostileListCounts)
{
    Bytes hundred(100, 0x11);
    const struct {
        const char* what;
        bool lists;
        Bytes bytes;
    } cases[] = {
        { "cLst 65,535 (negative)", true, Put().u16(0xFFFF).raw(hundred).bytes },
        { "cLst 32,767 over 100 bytes", true, Put().u16(0x7FFF).raw(hundred).bytes },
        { "cLst 0", true, Put().u16(0).bytes },
        { "levels cut short", true, Put().u16(1).raw(LSTFBytes(1, true)).zeros(20).bytes },
        { "lfoMac 0xFFFFFFFF over 100 bytes", false, Put().u32(0xFFFFFFFF).raw(hundred).bytes },
        { "clfolvl 255 over 8 bytes", false, Put().u32(1).u32(1).zeros(8).u8(255).zeros(3).u32(0).zeros(8).bytes },
        { "an override's level past the pair", false,
            Put().u32(1).u32(1).zeros(8).u8(1).zeros(3).u32(0).u32(0).u32(0x20).zeros(10).bytes },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RefPtr<DOCTableStructure> structure;
        if (c.lists)
            structure = PlfLst::Create();
        else
            structure = PlfLfo::Create();
        EXPECT_FALSE(ReadInto(*structure, c.bytes));
    }
}

TEST(DOCTableStructures, CommentStructures)
{
    // Three authors of 5, 0 and 7 characters in 30 bytes.
    const Bytes authors = Put().u16(5).text(u"Alice").u16(0).u16(7).text(u"Bernard").bytes;
    ASSERT_EQ(authors.size(), 30u);
    Ref<GrpXstAtnOwners> owners = GrpXstAtnOwners::Create();
    ASSERT_TRUE(ReadInto(*owners, authors));
    EXPECT_EQ(owners->m_pAuthors, (std::vector<std::u16string> { u"Alice", u"", u"Bernard" }));
    EXPECT_EQ(owners->GetBytes(), authors);
    Ref<GrpXstAtnOwners> cut = GrpXstAtnOwners::Create();
    EXPECT_FALSE(ReadInto(*cut, Bytes(authors.begin(), authors.end() - 1)));

    // AtrdExtra of 54 bytes: three ATRDPost10; the flag word whole.
    Put extra;
    for (uint32_t i = 0; i < 3; ++i)
        extra.u32(0x86931A51 + i).u16(0xABCD).u32(i).u32(i ? 1 : 0).u32(i == 2 ? 0xFFFFFFFF : 0);
    Ref<AtrdExtra> tree = AtrdExtra::Create();
    ASSERT_TRUE(ReadInto(*tree, extra.bytes));
    ASSERT_EQ(tree->commentTree.size(), 3u);
    EXPECT_EQ(tree->commentTree[0].dttm, 0x86931A51u);
    EXPECT_EQ(tree->commentTree[1].cDepth, 1u);
    EXPECT_TRUE(tree->commentTree[2].fInkAtn());
    EXPECT_FALSE(tree->commentTree[0].fInkAtn());
    EXPECT_EQ(tree->GetBytes(), extra.bytes);
    // A last partial entry is kept as its bytes.
    Ref<AtrdExtra> longer = AtrdExtra::Create();
    ASSERT_TRUE(ReadInto(*longer, Put().raw(extra.bytes).u8(7).bytes));
    EXPECT_EQ(longer->commentTree.size(), 3u);
    EXPECT_EQ(longer->GetBytes(), Put().raw(extra.bytes).u8(7).bytes);

    // Initials hold at most 9 units, whatever cch says.
    Put refs;
    refs.u32(4).u32(9).u32(12);
    refs.u16(2).text(u"AB").zeros(14).u16(1).u16(0).u16(0).u32(7);
    refs.u16(0xFFFF).text(u"ABCDEFGHI").u16(0).u16(0).u16(0).u32(0xFFFFFFFF);
    Ref<PlcfandRef> marks = PlcfandRef::Create();
    ASSERT_TRUE(ReadInto(*marks, refs.bytes));
    ASSERT_EQ(marks->m_pElements.size(), 2u);
    EXPECT_EQ(marks->m_pElements[0].xstUsrInitl.GetString(), u"AB");
    EXPECT_EQ(marks->m_pElements[0].ibst, 1);
    EXPECT_EQ(marks->m_pElements[1].xstUsrInitl.GetString(), u"ABCDEFGHI");
    EXPECT_EQ(marks->m_pElements[1].lTagBkmk, -1);
    EXPECT_EQ(marks->GetBytes(), refs.bytes);
    EXPECT_EQ(LPXCharBuffer9::init(u"ABCDEFGHIJKL").GetString(), u"ABCDEFGHI");

    // Comment bookmark names with their ATNBE; lTagOld as read.
    const Bytes names = Put().u16(0xFFFF).u16(1).u16(10).u16(2).text(u"_a").u16(0x100).u32(7).u32(0).bytes;
    Ref<DOCStringTable> table = DOCStringTable::Create("SttbfAtnBkmk");
    ASSERT_TRUE(ReadInto(*table, names));
    ATNBE atnbe;
    ASSERT_TRUE(table->GetATNBE(0, &atnbe));
    EXPECT_EQ(atnbe.bmc, 0x100);
    EXPECT_EQ(atnbe.lTag, 7u);
    EXPECT_EQ(atnbe.lTagOld, 0u);
    EXPECT_EQ(table->GetBytes(), names);
}

TEST(DOCTableStructures, BookmarksFieldsAndStringTables)
{
    // BKC 0xC385: itcFirst 5, bit 7, itcLim 3, fNative, fCol.
    const Bytes starts = Put().u32(3).u32(10).u32(99).u16(0).u16(0xC385).u16(1).u16(0).bytes;
    Ref<Plcfbkf> bookmarks = Plcfbkf::Create();
    ASSERT_TRUE(ReadInto(*bookmarks, starts));
    ASSERT_EQ(bookmarks->m_pElements.size(), 2u);
    const BKC bkc = bookmarks->m_pElements[0].bkc;
    EXPECT_EQ(bkc.itcFirst(), 5);
    EXPECT_EQ(bkc.itcLim(), 3);
    EXPECT_TRUE(bkc.fNative());
    EXPECT_TRUE(bkc.fCol());
    EXPECT_EQ(bookmarks->GetBytes(), starts);
    const Bytes ends = Put().u32(4).u32(12).u32(99).bytes;
    Ref<Plcfbkl> bookmarkEnds = Plcfbkl::Create();
    ASSERT_TRUE(ReadInto(*bookmarkEnds, ends));
    EXPECT_EQ(bookmarkEnds->m_pCPs, (std::vector<uint32_t> { 4, 12, 99 }));

    const Bytes fields = Put().u32(1).u32(6).u32(8).u32(20).u8(0x13).u8(0x21).u8(0x14).u8(0xFF).u8(0x95).u8(0x80).bytes;
    Ref<PLC_FLD> marks = PLC_FLD::Create();
    ASSERT_TRUE(ReadInto(*marks, fields));
    ASSERT_EQ(marks->m_pElements.size(), 3u);
    EXPECT_EQ(marks->m_pElements[2].GetCharacter(), 0x15);
    EXPECT_EQ(marks->GetBytes(), fields);
    // Sizes that are no whole table.
    for (size_t size : { 0u, 3u, 9u, 11u }) {
        Ref<PLC_FLD> broken = PLC_FLD::Create();
        EXPECT_FALSE(ReadInto(*broken, Bytes(size, 0))) << size;
    }

    // Extended names, zeros inside kept; the 8-bit form; a 4-byte count.
    const struct {
        const char* what;
        bool fourByte;
        Bytes bytes;
        std::vector<std::u16string> strings;
    } tables[] = {
        { "extended", false,
            Put().u16(0xFFFF).u16(2).u16(0).u16(3).text(u"one").u16(3).text(std::u16string(u"t\0o", 3)).bytes,
            { u"one", u"t" } },
        { "8-bit", false, Put().u16(1).u16(2).u8(3).u8('a').u8('b').u8('c').u16(0x1234).bytes, { u"abc" } },
        { "4-byte count", true, Put().u16(0xFFFF).u32(1).u16(0).u16(1).text(u"p").bytes, { u"p" } },
        { "bytes after the entries", false, Put().u16(0xFFFF).u16(0).u16(0).u16(0xBEEF).bytes, {} },
    };
    for (const auto& t : tables) {
        SCOPED_TRACE(t.what);
        Ref<DOCStringTable> table = DOCStringTable::Create("SttbfBkmk", t.fourByte);
        ASSERT_TRUE(ReadInto(*table, t.bytes));
        std::vector<std::u16string> strings;
        for (uint32_t i = 0; i < table->GetEntryCount(); ++i)
            strings.push_back(table->GetString(i));
        EXPECT_EQ(strings, t.strings);
        EXPECT_EQ(table->GetBytes(), t.bytes);
    }
    Ref<DOCStringTable> huge = DOCStringTable::Create("SttbfBkmk");
    EXPECT_FALSE(ReadInto(*huge, Put().u16(0xFFFF).u16(0xFFFE).u16(0).zeros(100).bytes));
}

TEST(DOCTableStructures, GenericTablesAndBlocks)
{
    // Spelling states: 2-byte elements kept as bytes; sizes that are no
    // whole table fail.
    const Bytes spelling = Put().u32(0).u32(5).u32(9).u16(0x0031).u16(0xFFFF).bytes;
    Ref<DOCTableStructure> states = DOCTableStructure::CreateForPair(55).releaseNonNull();
    ASSERT_TRUE(ReadInto(*states, spelling));
    EXPECT_STREQ(states->GetClassName(), "PLC_SPL");
    EXPECT_EQ(static_cast<GenericPositionTable&>(*states).m_pCPs, (std::vector<uint32_t> { 0, 5, 9 }));
    EXPECT_EQ(states->GetBytes(), spelling);
    EXPECT_FALSE(ReadInto(*states, Bytes(spelling.begin(), spelling.end() - 1)));
    EXPECT_TRUE(DOCTableStructure::IsPositionTablePair(55));

    // Revision threading: two tables that fill the length leave the other
    // four absent; six in a row read and write back whole.
    const Bytes table = Put().u16(0xFFFF).u16(1).u16(0).u16(2).text(u"hi").bytes;
    for (uint32_t count : { 2u, 6u }) {
        SCOPED_TRACE(count);
        Put threads;
        for (uint32_t i = 0; i < count; ++i)
            threads.raw(table);
        Ref<RmdThreading> threading = RmdThreading::Create();
        ASSERT_TRUE(ReadInto(*threading, threads.bytes));
        EXPECT_EQ(threading->m_pTables.size(), count);
        EXPECT_EQ(threading->GetBytes(), threads.bytes);
    }
    Ref<RmdThreading> cut = RmdThreading::Create();
    EXPECT_FALSE(ReadInto(*cut, Bytes(table.begin(), table.end() - 1)));

    // A Tcg of lcbCmds 1 holds its version alone, and keeps it.
    for (const Bytes& bytes : { Bytes { 0xFF }, Bytes { 0xFF, 1, 2, 3 } }) {
        Ref<DOCTableStructure> commands = DOCTableStructure::CreateForPair(24).releaseNonNull();
        ASSERT_TRUE(ReadInto(*commands, bytes));
        EXPECT_EQ(static_cast<DOCByteBlock&>(*commands).m_pData.size(), bytes.size() - 1);
        EXPECT_EQ(commands->GetBytes(), bytes);
    }
}

// Every prefix of every body either fails or reads what is there, and what
// reads writes back as those bytes.
TEST(DOCTableStructures, EveryPrefixFailsOrWritesItsBytes)
{
    Bytes level = LevelBytes(1, 23, kPapx, kChpx, u"\xF0B7");
    const std::pair<uint32_t, Bytes> bodies[] = {
        { FIB::kSttbfffn, Put().u16(1).u16(0).raw(FFN(0x16, std::u16string(u"Symbol") + u'\0')).bytes },
        { FIB::kDop, Bytes(544, 3) },
        { FIB::kPlfLst, Put().u16(1).raw(LSTFBytes(9, true)).raw(level).bytes },
        { FIB::kPlfLfo, Put().u32(1).u32(9).zeros(8).u8(1).zeros(3).u32(0).u32(1).u32(0x31).raw(level).bytes },
        { FIB::kGrpXstAtnOwners, Put().u16(2).text(u"Jo").u16(1).text(u"K").bytes },
        { FIB::kAtrdExtra, Bytes(36, 5) },
        { FIB::kSttbfAtnbkmk, Put().u16(0xFFFF).u16(1).u16(10).u16(1).text(u"a").zeros(10).bytes },
        { FIB::kPlcfandRef, Put().u32(1).u32(2).u16(1).text(u"A").zeros(16).u16(0).zeros(4).u32(1).bytes },
        { FIB::kPlcfbkf, Put().u32(1).u32(2).u16(0).u16(0).bytes },
        { FIB::kPlcffldMom, Put().u32(1).u32(2).u8(0x13).u8(3).bytes },
        { 30, Put().u16(0x8001).u16(2).u32(1).u32(2).zeros(12).u16(3).zeros(6).u16(4).u16(5).bytes },
        { 94, Put().u16(0xFFFF).u16(1).u16(0).u16(1).text(u"m").u16(0xFFFF).u16(0).u16(0).bytes },
        { 94, Put().u16(0xFFFF).u16(1).u16(8).u16(1).text(u"m").u32(7).u16(0).u16(1).u16(0xFFFF).u16(0).u16(0).bytes },
        { 99, Put().u32(16).u32(6).u32(1).u16(2).u16(3).u32(9).u32(1).u8(4).bytes },
        { 116, Put().u32(1).u32(2).zeros(10).bytes },
        { 141, Put().u16(0xFFFF).u32(1).u16(0).u16(1).text(u"p").bytes },
    };
    for (const auto& [pair, body] : bodies) {
        SCOPED_TRACE(FIB::kPairNames[pair]);
        Ref<DOCTableStructure> whole = DOCTableStructure::CreateForPair(pair).releaseNonNull();
        ASSERT_TRUE(ReadInto(*whole, body));
        EXPECT_EQ(whole->GetBytes(), body);
        for (size_t n = 0; n < body.size(); ++n) {
            const Bytes prefix(body.begin(), body.begin() + static_cast<std::ptrdiff_t>(n));
            Ref<DOCTableStructure> part = DOCTableStructure::CreateForPair(pair).releaseNonNull();
            if (!ReadInto(*part, prefix))
                continue;
            // A list table that ends at its LSTFs has its levels after it.
            auto* lists = dynamic_cast<PlfLst*>(part.get());
            Ref<MemoryOutputStream> table = MemoryOutputStream::Create(64);
            if (lists && !lists->m_bLevelsInLcb) {
                ASSERT_TRUE(lists->WriteTable(*table));
                EXPECT_EQ(doctest::Bytes(*table), prefix) << n;
            } else {
                EXPECT_EQ(part->GetBytes(), prefix) << n;
            }
        }
    }
}

// A structure whose values its file form cannot say refuses the save,
// named, instead of writing a length that does not hold them.
TEST(DOCTableStructures, SaveRefusesWhatTheFileFormCannotHold)
{
    for (const auto& [units, saves] : { std::pair { 107u, true }, std::pair { 108u, false } }) {
        SCOPED_TRACE(units);
        Ref<DOCDocument> made = DocHelper::NewDocument({ u"Text" }).releaseNonNull();
        auto* fonts = static_cast<STTB_FontTable*>(made->m_pStructures[FIB::kSttbfffn].get());
        ASSERT_TRUE(fonts);
        fonts->m_pEntries.push_back(FontTableEntry::Create(std::u16string(units, u'f')));
        std::string reason;
        Ref<OfficeUIInfo> ui = OfficeUIInfo::Create();
        RefPtr<Data> saved = DocHelper::WriteDOCDocumentToDOCData(*made, nullptr, ui.get(), &reason);
        EXPECT_EQ(bool(saved), saves) << reason;
        if (!saves) {
            EXPECT_NE(reason.find("SttbfFfn"), std::string::npos) << reason;
        }
        if (saved) {
            Ref<ErrorOb> error = ErrorOb::Create();
            RefPtr<DOCDocument> again
                = DocHelper::ReadDOCDocumentFromDOCData(saved.releaseNonNull(), error.get(), nullptr, ui.get());
            ASSERT_TRUE(again);
            const DOCRecordViews views = DocHelper::GetRecordViews(*again);
            ASSERT_EQ(views.fonts.size(), 2u);
            EXPECT_EQ(views.fonts[1], std::u16string(units, u'f'));
        }
    }
}

// Every plain corpus DOC: each structure read into its class writes back
// as the bytes its table stream holds at its pair (a list table's levels
// as those after it), and each position table as the bytes kept; saved and
// read again, each matches the one read.
TEST(DOCTableStructuresCorpus, EveryStructureWritesBackItsBytes)
{
    std::map<std::string, uint32_t> byClass;
    uint32_t files = 0;
    uint32_t matched = 0;
    uint32_t typedMessages = 0;
    uint32_t clearedPairs = 0;
    for (const test::ManifestRow& row : test::ManifestRows()) {
        if (row.format != "doc" || row.encrypted)
            continue;
        auto bytes = test::ReadFileBytes(test::CorpusDir() + "/" + row.path);
        if (!bytes)
            continue;
        SCOPED_TRACE(row.path);
        Ref<Data> data = Data::Create(std::move(*bytes));
        Ref<ErrorOb> error = ErrorOb::Create();
        RefPtr<DOCDocument> document
            = DocHelper::ReadDOCDocumentFromDOCData(data, error.get(), nullptr, OfficeUIInfo::Create().get());
        if (!document || !document->m_pCompoundFile_)
            continue;
        Ref<String> name = String::Create(document->m_pFIB->fWhichTblStm ? u"\\1Table" : u"\\0Table");
        uint32_t length = 0;
        const uint8_t* table = document->m_pCompoundFile_->GetStreamData(name.get(), &length);
        ASSERT_TRUE(table);
        ++files;
        for (uint32_t i = 0; i < document->m_pFIB->GetPairCount(); ++i) {
            const FC_LCB pair = document->m_pFIB->GetPair(i);
            RefPtr<DOCTableStructure> typed = DocHelper::GetStructure(*document, i);
            if (!typed)
                continue;
            SCOPED_TRACE(FIB::kPairNames[i]);
            ASSERT_LE(pair.m_lcb, length - pair.m_fc);
            Bytes source(table + pair.m_fc, table + pair.m_fc + pair.m_lcb);
            const Bytes written = typed->GetBytes();
            if (auto* lists = dynamic_cast<PlfLst*>(typed.get()); lists && !lists->m_bLevelsInLcb) {
                ASSERT_LE(written.size(), length - pair.m_fc);
                source.assign(table + pair.m_fc, table + pair.m_fc + written.size());
            }
            EXPECT_EQ(written, source);
            ++byClass[typed->GetClassName()];
            if (auto* threading = dynamic_cast<RmdThreading*>(typed.get()); threading && threading->m_bTypedMessages) {
                typedMessages += static_cast<uint32_t>(threading->m_pMessages.size());
                ASSERT_EQ(threading->m_pMessages.size(), threading->m_pTables[RmdThreading::kMessage]->GetEntryCount());
            }
        }
        // Saved and read again, every structure matches the one read.
        std::string reason;
        RefPtr<Data> saved
            = DocHelper::WriteDOCDocumentToDOCData(*document, nullptr, OfficeUIInfo::Create().get(), &reason);
        if (!saved)
            continue;
        RefPtr<DOCDocument> again
            = DocHelper::ReadDOCDocumentFromDOCData(saved.releaseNonNull(), error.get(), nullptr, nullptr);
        ASSERT_TRUE(again);
        // The caches and undo state that point into the main stream as read
        // are left out, and only those.
        for (uint32_t i = 0; i < document->m_pFIB->GetPairCount(); ++i) {
            if (!DocHelper::GetBlockBytes(*document, i))
                continue;
            const bool left = !DocHelper::GetBlockBytes(*again, i);
            EXPECT_EQ(left, DocHelper::IsClearedOnSave(i)) << FIB::kPairNames[i];
            if (left && DocHelper::IsClearedOnSave(i)) {
                EXPECT_EQ(again->m_pFIB->GetPair(i).m_lcb, 0u);
                ++clearedPairs;
            }
        }
        for (uint32_t i = 0; i < document->m_pFIB->GetPairCount(); ++i) {
            RefPtr<DOCTableStructure> before = DocHelper::GetStructure(*document, i);
            if (!before)
                continue;
            SCOPED_TRACE(FIB::kPairNames[i]);
            RefPtr<DOCTableStructure> after = DocHelper::GetStructure(*again, i);
            ASSERT_TRUE(after);
            EXPECT_EQ(after->GetBytes(), before->GetBytes());
            if (auto* dop = dynamic_cast<DOP*>(before.get())) {
                EXPECT_TRUE(dop->Match(static_cast<DOP&>(*after)));
            }
            if (auto* fonts = dynamic_cast<STTB_FontTable*>(before.get())) {
                EXPECT_TRUE(fonts->Match(static_cast<STTB_FontTable&>(*after)));
            }
            if (auto* lists = dynamic_cast<PlfLst*>(before.get())) {
                EXPECT_TRUE(lists->Match(static_cast<PlfLst&>(*after)));
            }
            if (auto* overrides = dynamic_cast<PlfLfo*>(before.get())) {
                EXPECT_TRUE(overrides->Match(static_cast<PlfLfo&>(*after)));
            }
            ++matched;
        }
    }
    if (!files)
        GTEST_SKIP() << "the corpus is absent";
    std::string counts;
    for (const auto& [name, count] : byClass)
        counts += " " + name + "=" + std::to_string(count);
    std::cout << files << " files; structures written back through their classes:" << counts << "; " << matched
              << " match after a save; " << typedMessages << " revision messages read into their entries; "
              << clearedPairs << " cached or undo blocks left out\n";
    RecordProperty("structures", counts);
    // Every kind the corpus holds, fonts and DOP in nearly every file.
    EXPECT_GE(byClass["SttbfFfn"], 90u);
    EXPECT_GE(byClass["DOP"], 90u);
    EXPECT_GT(byClass["PlfLst"], 0u);
    EXPECT_GT(byClass["PlcfandRef"], 0u);
    EXPECT_GT(byClass["PlcFld"], 0u);
    EXPECT_GT(byClass["Selsf"], 0u);
    EXPECT_GT(typedMessages, 0u);
    EXPECT_GT(clearedPairs, 0u);
}

} // namespace
} // namespace kelmo
