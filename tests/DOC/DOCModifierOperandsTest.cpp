// The operands of property modifiers: borders, shading, tab-stop changes,
// line spacing, a table row's definition and autoformat, each read from
// and written to its bytes; counts the bytes cannot hold, and the default
// row-end properties of new rows.

#include "Engine/DOC/DocHelper.h"
#include "Engine/DOC/ModifierOperands.h"

#include <gtest/gtest.h>

#include <memory>

namespace kelmo {
namespace {

// The operand copied into a buffer of exactly its size, so that a read
// past it is caught.
std::unique_ptr<uint8_t[]> ExactCopy(const OperandBytes& bytes)
{
    std::unique_ptr<uint8_t[]> copy(new uint8_t[bytes.size() ? bytes.size() : 1]);
    std::copy(bytes.begin(), bytes.end(), copy.get());
    return copy;
}

TEST(DOCModifierOperands, BordersAndShading)
{
    // Shd80: icoFore 2, icoBack 7, ipat 20 is the word 0x50E2; the nil word
    // comes back as 31, 31, 63.
    const Shd80 shd80 = Shd80::init(2, 7, 20);
    EXPECT_EQ(shd80.m_usWord, 0x50E2);
    OperandBytes written;
    shd80.Write(written);
    Shd80 again;
    again.Read(written.data(), 0);
    EXPECT_EQ(again.icoFore(), 2);
    EXPECT_EQ(again.icoBack(), 7);
    EXPECT_EQ(again.ipat(), 20);
    Shd80 nil;
    nil.SetupFromWord(0xFFFF);
    EXPECT_TRUE(nil.IsShd80Nil());
    EXPECT_EQ(nil.icoFore(), 31);
    EXPECT_EQ(nil.icoBack(), 31);
    EXPECT_EQ(nil.ipat(), 63);

    // A nil border reads and writes as four 0xFF bytes.
    const OperandBytes none = { 0xFF, 0xFF, 0xFF, 0xFF };
    Brc80MayBeNil border;
    EXPECT_EQ(border.Read(none.data(), 0), 4u);
    EXPECT_TRUE(border.m_bNoBorder);
    OperandBytes back;
    border.Write(back);
    EXPECT_EQ(back, none);
    // A Brc keeps its flags and reserved byte as read.
    const OperandBytes brcBytes = { 0x12, 0x34, 0x56, 0x00, 8, 3, 0xE5, 0x7F };
    Brc brc;
    brc.Read(brcBytes.data());
    EXPECT_EQ(brc.cv, 0x00563412u);
    OperandBytes brcBack;
    brc.Write(brcBack);
    EXPECT_EQ(brcBack, brcBytes);

    Shd shd;
    EXPECT_TRUE(shd.IsShdAuto());
    shd.cvBack = 0x00563412;
    EXPECT_EQ(shd.GetBackgroundColor(7), 0x123456FFu);
    EXPECT_EQ(shd.GetForegroundColor(7), 7u);
    const Shd notNil { 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFF };
    EXPECT_FALSE(notNil.IsShdNil());
    EXPECT_TRUE((Shd { 0xFFFFFFFF, 0xFFFFFFFF, 0 }).IsShdNil());

    // Per-cell shading: whole entries only.
    const OperandBytes cells(25, 0x11);
    DefTableShdOperand shds;
    shds.Read(ExactCopy(cells).get(), 25);
    EXPECT_EQ(shds.m_pShds.size(), 2u);
    EXPECT_EQ(shds.GetLength(), 20u);
    DefTableShd80Operand shd80s;
    shd80s.Read(ExactCopy(cells).get(), 25);
    EXPECT_EQ(shd80s.m_pShd80s.size(), 12u);

    // Border colours per cell: 63 fit the modifier's length byte, 64 not.
    for (const auto& [columns, writes] : { std::pair { 63u, true }, std::pair { 64u, false } }) {
        BrcCvOperand colors;
        for (uint32_t i = 0; i < columns; ++i)
            colors.AddColumn(Shd::kAuto);
        OperandBytes out;
        EXPECT_EQ(colors.Write(out), writes) << columns;
    }

    LSPD spacing;
    spacing.SetValue(0x0001FFF0);
    EXPECT_EQ(spacing.dyaLine, -16);
    EXPECT_EQ(spacing.fMultLinespace, 1);
    EXPECT_EQ(spacing.GetValue(), 0x0001FFF0u);

    // vertAlign 3 sets bit 7 of the first byte and bit 0 of the second.
    TCGRF flags;
    flags.SetVertAlign(3);
    EXPECT_EQ(flags.m_usWord, 0x0180);

    Fatl fatl;
    fatl.SetWord(0xFFFF);
    EXPECT_EQ(fatl.GetWord(), 0x07FF);
    // The TLP keeps its flags word whole.
    const OperandBytes tlpBytes = { 3, 0, 0xFF, 0xFF };
    TLP tlp;
    tlp.Read(tlpBytes.data());
    OperandBytes tlpBack;
    tlp.Write(tlpBack);
    EXPECT_EQ(tlpBack, tlpBytes);
    EXPECT_EQ(tlp.GetFatl().GetWord(), 0x07FF);
}

TEST(DOCModifierOperands, TabStopChanges)
{
    const struct {
        const char* what;
        OperandBytes bytes;
        bool reads;
        size_t deleted, added;
    } cases[] = {
        { "one deleted, two added", { 1, 0x20, 0x03, 2, 0xD0, 0x02, 0xA0, 0x05, 0x01, 0x09 }, true, 1, 2 },
        { "two added in 7 bytes", { 0, 2, 0xD0, 0x02, 0xA0, 0x05, 0x01, 0x09 }, true, 0, 2 },
        { "65 deleted", OperandBytes(1 + 130 + 1, 0), false, 0, 0 },
        { "65 added",
            [] {
                OperandBytes b(1 + 1 + 195 + 1, 0);
                b[1] = 65;
                return b;
            }(),
            false, 0, 0 },
        { "deleted past the operand", { 3, 0x20, 0x03 }, false, 0, 0 },
        { "added past the operand", { 0, 2, 0xD0, 0x02, 0xA0 }, false, 0, 0 },
        { "empty", {}, false, 0, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OperandBytes bytes = c.bytes;
        if (std::string(c.what) == "65 deleted")
            bytes[0] = 65;
        auto exact = ExactCopy(bytes);
        PChgTabsPapxOperand operand;
        ASSERT_EQ(operand.Read(exact.get(), static_cast<uint32_t>(bytes.size())), c.reads);
        if (!c.reads)
            continue;
        EXPECT_EQ(operand.PChgTabsDel_.rgdxaDel.size(), c.deleted);
        EXPECT_EQ(operand.PChgTabsAdd_.rgdxaAdd.size(), c.added);
        EXPECT_EQ(operand.PChgTabsAdd_.rgtbdAdd[1].jc(), 1);
        EXPECT_EQ(operand.PChgTabsAdd_.rgtbdAdd[1].tlc(), 1);
        OperandBytes back;
        ASSERT_TRUE(operand.Write(back));
        EXPECT_EQ(back, bytes);
        EXPECT_EQ(operand.GetLength(), bytes.size());
    }
}

// A row's definition: 20-byte cells make a 3-column operand 70 bytes long
// (byte 0, cb's high byte, 0) and a 13-column one 290 (byte 0 is 1).
TEST(DOCModifierOperands, TableDefinitions)
{
    for (const auto& [columns, length] : { std::pair { 3u, 70u }, std::pair { 13u, 290u } }) {
        SCOPED_TRACE(columns);
        TDefTableOperand operand;
        TC80 cell;
        cell.borders.resize(4);
        for (uint32_t c = 0; c < columns; ++c)
            operand.AddColumn(static_cast<int16_t>(100 * c), static_cast<int16_t>(100 * (c + 1)), cell);
        EXPECT_EQ(operand.GetLength(), length);
        OperandBytes bytes;
        ASSERT_TRUE(operand.Write(bytes));
        EXPECT_EQ(bytes.size(), length);
        EXPECT_EQ(bytes[0], length >> 8);
        EXPECT_EQ(bytes[1], columns);
        TDefTableOperand again;
        again.Read(ExactCopy(bytes).get(), length);
        EXPECT_EQ(again.m_pXASs, operand.m_pXASs);
        EXPECT_EQ(again.m_pTC80s.size(), columns);
        // The modifier writes cb's low byte before the operand.
        Ref<SPRM> sprm = SPRM::initWithData(SPRM::sprmTDefTable, bytes.data(), length);
        Ref<MemoryOutputStream> out = MemoryOutputStream::Create(512);
        ASSERT_TRUE(sprm->Write(*out));
        uint32_t count = 0;
        EXPECT_EQ(out->GetBytes(&count)[2], static_cast<uint8_t>(length));
    }
    // n against short operands: what is there is read, nothing past it.
    const struct {
        const char* what;
        OperandBytes bytes;
        size_t edges, cells, borders;
    } cases[] = {
        { "n 10, two edges", { 0, 10, 0x10, 0, 0x20, 0 }, 2, 0, 0 },
        { "a cell without borders", { 0, 1, 0, 0, 0x10, 0, 0x00, 0x02, 0x40, 0x01 }, 2, 1, 0 },
        { "half a border", { 0, 1, 0, 0, 0x10, 0, 0x00, 0x02, 0x40, 0x01, 4, 1 }, 2, 1, 0 },
        { "n 0", { 0, 0, 0x10, 0 }, 1, 0, 0 },
        { "one byte", { 0 }, 0, 0, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TDefTableOperand operand;
        operand.Read(ExactCopy(c.bytes).get(), static_cast<uint32_t>(c.bytes.size()));
        EXPECT_EQ(operand.m_pXASs.size(), c.edges);
        EXPECT_EQ(operand.m_pTC80s.size(), c.cells);
        if (!operand.m_pTC80s.empty()) {
            EXPECT_EQ(operand.m_pTC80s[0].borders.size(), c.borders);
        }
    }
    // A cell given no lines still takes its 20 bytes, so the cell after it
    // is read where it was written.
    {
        TDefTableOperand operand;
        TC80 bare;
        bare.wWidth = 700;
        TC80 lined;
        lined.wWidth = 900;
        Brc80MayBeNil line;
        line.dptLineWidth = 6;
        line.brcType = 3;
        lined.borders.assign(4, line);
        operand.AddColumn(0, 700, bare);
        operand.AddColumn(700, 1600, lined);
        OperandBytes bytes;
        ASSERT_TRUE(operand.Write(bytes));
        EXPECT_EQ(bytes.size(), 2u + 2 * 3 + 2 * 20);
        TDefTableOperand again;
        again.Read(ExactCopy(bytes).get(), static_cast<uint32_t>(bytes.size()));
        ASSERT_EQ(again.m_pTC80s.size(), 2u);
        EXPECT_EQ(again.m_pTC80s[1].wWidth, 900u);
        ASSERT_EQ(again.m_pTC80s[1].borders.size(), 4u);
        EXPECT_EQ(again.m_pTC80s[1].borders[3].brcType, 3);
        EXPECT_EQ(again.m_pTC80s[1].borders[3].dptLineWidth, 6);
    }
    // A row of no columns has no edge to write.
    OperandBytes none;
    EXPECT_FALSE(TDefTableOperand().Write(none));
}

TEST(DOCModifierOperands, RowEndPropertiesOfNewRows)
{
    const struct {
        uint32_t columns;
        std::vector<int16_t> edges;
    } cases[] = {
        { 3, { -108, 2732, 5572, 8414 } },
        { 7, { -108, 1109, 2326, 3543, 4760, 5977, 7194, 8414 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.columns);
        Ref<PAPX> papx = PAPX::init(0, 1);
        std::string reason;
        ASSERT_TRUE(DocHelper::SetupRowEndParagraphProperties1(*papx, 1, c.columns, &reason)) << reason;
        const SPRM* definition = nullptr;
        for (const Ref<SPRM>& sprm : papx->m_pSPRMs) {
            if (sprm->m_usOpCode == SPRM::sprmTDefTable)
                definition = sprm.get();
        }
        ASSERT_TRUE(definition);
        const std::vector<uint8_t> bytes = definition->GetData();
        TDefTableOperand operand;
        operand.Read(bytes.data(), static_cast<uint32_t>(bytes.size()));
        EXPECT_EQ(operand.m_pXASs, c.edges);
        ASSERT_EQ(operand.m_pTC80s.size(), c.columns);
        EXPECT_EQ(operand.m_pTC80s[0].pTcgrf.ftsWidth(), 1);
        // Every cell is boxed by its own TC80, as readers draw cells.
        for (uint32_t cell = 0; cell < c.columns; ++cell) {
            SCOPED_TRACE("cell " + std::to_string(cell));
            ASSERT_EQ(operand.m_pTC80s[cell].borders.size(), 4u);
            for (const Brc80MayBeNil& line : operand.m_pTC80s[cell].borders) {
                EXPECT_FALSE(line.m_bNoBorder);
                EXPECT_EQ(line.brcType, 1);
                EXPECT_EQ(line.dptLineWidth, 4);
            }
        }
        EXPECT_EQ(operand.GetLength(), 2 * c.columns + 4 + 20 * c.columns);
        uint32_t tlp = 0;
        ASSERT_TRUE(DocHelper::GetSPRMValue(papx->m_pSPRMs, 0x740A, &tlp));
        EXPECT_EQ(tlp, 0x01E00000u);
    }
    // No row of 0 columns, nor of more than the colour lists hold.
    for (uint32_t columns : { 0u, DocHelper::kMaxRowColumns + 1 }) {
        Ref<PAPX> papx = PAPX::init(0, 1);
        std::string reason;
        EXPECT_FALSE(DocHelper::SetupRowEndParagraphProperties1(*papx, 1, columns, &reason)) << columns;
        EXPECT_FALSE(reason.empty());
    }
}

} // namespace
} // namespace kelmo
