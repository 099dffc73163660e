#pragma once

// The workbook's shared string table as the globals hold it: one buffer of
// XLUnicodeRichExtendedString entries with every record seam removed, each
// entry in one character width, and a 32-bit offset per entry.
//
// Reading joins the SST body and its Continue bodies. Entry lengths are
// 32-bit (a 32,767-character 16-bit text with runs passes 64 KiB), the
// offset table grows with the entries the bytes hold (never from
// cstUnique), and a table whose bytes end inside an entry keeps the entries
// before it (cstUnique lowered to match). Writing cuts the buffer into an
// SST and Continue records again (characters split only between characters,
// with the option byte; runs only between runs) and indexes it with a fresh
// ExtSST.

#include "Engine/XLS/XLSRecord.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kelmo {

class XLSSharedStringTable final : public Object {
public:
    static constexpr uint16_t kSST = 0x00FC;
    static constexpr uint16_t kExtSST = 0x00FF;
    // The most characters a text cell takes: the count is 16-bit, and
    // other readers stop at this many.
    static constexpr uint32_t kMaxTextLength = 32767;

    static Ref<XLSSharedStringTable> Create() { return adoptRef(new XLSSharedStringTable()); }

    // The SST body then each Continue body, in stream order. False when the
    // SST body is shorter than its two counts.
    bool ReadFromPieces(const std::vector<std::span<const uint8_t>>& pieces);
    // Whether the bytes ended inside an entry (the table was cut there).
    bool WasRepaired() const { return m_bRepaired; }

    uint32_t GetcstTotal() const { return m_cstTotal; }
    uint32_t GetNumSSTStrings() const { return static_cast<uint32_t>(m_offsets.size()); }
    // The characters of entry isst; none past the end.
    RefPtr<String> GetSSTString(uint32_t isst) const;
    // The entry's parts: flags (bit 0 16-bit, bit 2 phonetic, bit 3 runs),
    // its characters as UTF-16, runs and phonetic bytes.
    bool GetEntry(uint32_t isst, uint8_t& flags, std::u16string& text, std::span<const uint8_t>& runs,
        std::span<const uint8_t>& phonetic) const;
    // Appends a plain entry; none for a text longer than kMaxTextLength.
    bool AddSSTString(std::u16string_view text, uint32_t& isst);

    // SST, its Continue records and ExtSST at the stream's position
    // (positions in ExtSST count from the stream's start).
    bool WriteToStream(BaseBinaryOutputStream& stream) const;
    // dsst and the bucket count of the ExtSST written for count entries.
    static void GetExtSSTLayout(uint32_t count, uint16_t& dsst, uint32_t& buckets);

private:
    XLSSharedStringTable() = default;

    uint32_t m_cstTotal = 0;
    // Entries: cch (2), flags (1), [cRun (2)], [cbExtRst (4)], characters,
    // runs, phonetic block.
    std::vector<uint8_t> m_buffer;
    std::vector<uint32_t> m_offsets;
    bool m_bRepaired = false;
};

} // namespace kelmo
