/*
 * Turns the record bodies of a shared string table into one contiguous buffer with an offset per
 * entry, and cuts that buffer into records again on writing. Reading goes through PieceCursor,
 * which hides the seams between bodies, and an entry is copied into m_buffer only once the whole
 * of it has been read. GetEntry and WriteToStream decode entries by relying on the lengths stored
 * in their headers, so ReadFromPieces and AddSSTString, which fill the buffer, must keep the
 * layout exact and push one offset per entry. An index is a position in m_offsets and does not
 * change as entries are appended.
 */
#include "Engine/XLS/XLSSharedStringTable.h"

#include "Engine/Base/Streams/BaseBinaryOutputStream.h"
#include "Engine/Base/Streams/LittleEndian.h"
#include "Platform/Foundation/String.h"

#include <algorithm>

namespace kelmo {

using namespace LittleEndian;

namespace {

constexpr uint8_t kHighByte = 0x01;
constexpr uint8_t kExtSt = 0x04;
constexpr uint8_t kRichSt = 0x08;
constexpr uint32_t kMaxData = XLSRecord::kMaxRecordBody;

// Reads across the seams of the joined record bodies; a seam inside the
// characters is followed by an option byte, any other seam is not.
class PieceCursor {
public:
    explicit PieceCursor(const std::vector<std::span<const uint8_t>>& pieces) : m_pieces(pieces)
    {
        for (auto& piece : pieces)
            m_left += piece.size();
    }
    uint64_t Left() const { return m_left; }
    size_t InPiece() const { return m_piece < m_pieces.size() ? m_pieces[m_piece].size() - m_pos : 0; }
    // Moves to the next piece that holds bytes.
    bool NextPiece()
    {
        // Bytes still unread in the current piece are given up, so they must leave the total too,
        // or Read would promise bytes that can no longer be reached. This happens when a single
        // odd byte is left before a seam in 16-bit characters.
        m_left -= InPiece();
        while (++m_piece < m_pieces.size())
            if (!m_pieces[m_piece].empty()) {
                m_pos = 0;
                return true;
            }
        m_pos = 0;
        return false;
    }
    // count bytes, across seams; false (nothing promised) when fewer are left.
    bool Read(uint8_t* out, uint64_t count, std::vector<uint8_t>* append = nullptr)
    {
        // Checked before anything is copied, so a read that is too long consumes nothing and a
        // huge claimed count cannot grow the append vector.
        if (count > m_left)
            return false;
        while (count > 0) {
            if (InPiece() == 0 && !NextPiece())
                return false;
            size_t n = static_cast<size_t>(std::min<uint64_t>(count, InPiece()));
            const uint8_t* from = m_pieces[m_piece].data() + m_pos;
            // With append given, out is not touched and may be null.
            if (append)
                append->insert(append->end(), from, from + n);
            else {
                std::copy(from, from + n, out);
                out += n;
            }
            m_pos += n;
            m_left -= n;
            count -= n;
        }
        return true;
    }
    // Valid only while InPiece() is above zero, which a true result from NextPiece ensures.
    const uint8_t* Here() const { return m_pieces[m_piece].data() + m_pos; }
    // Stays within the current piece: count must not exceed InPiece().
    void Advance(size_t count)
    {
        m_pos += count;
        m_left -= count;
    }

private:
    // Held by reference, so the vector and the bytes behind its spans must outlive the cursor.
    const std::vector<std::span<const uint8_t>>& m_pieces;
    size_t m_piece = 0;
    size_t m_pos = 0;
    uint64_t m_left = 0;
};

void PutU16(std::vector<uint8_t>& out, uint16_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void PutU32(std::vector<uint8_t>& out, uint32_t value)
{
    PutU16(out, static_cast<uint16_t>(value));
    PutU16(out, static_cast<uint16_t>(value >> 16));
}

} // namespace

bool XLSSharedStringTable::ReadFromPieces(const std::vector<std::span<const uint8_t>>& pieces)
{
    m_buffer.clear();
    m_offsets.clear();
    m_bRepaired = false;
    // Both counts are loaded straight from the first piece, not through the cursor, so they must
    // lie in it whole.
    if (pieces.empty() || pieces.front().size() < 8)
        return false;
    m_cstTotal = LoadU32(pieces.front().data());
    uint32_t cstUnique = LoadU32(pieces.front().data() + 4);
    PieceCursor cursor(pieces);
    cursor.Advance(8);
    std::u16string chars;
    std::vector<uint8_t> tail;
    // Every entry read takes at least three bytes, so the walk ends with
    // the bytes whatever cstUnique claims.
    while (m_offsets.size() < cstUnique) {
        uint8_t head[3];
        if (!cursor.Read(head, 3))
            break;
        uint16_t cch = LoadU16(head);
        uint8_t flags = head[2];
        uint16_t cRun = 0;
        uint32_t cbExtRst = 0;
        uint8_t field[4];
        if ((flags & kRichSt) && !cursor.Read(field, 2))
            break;
        if (flags & kRichSt)
            cRun = LoadU16(field);
        if ((flags & kExtSt) && !cursor.Read(field, 4))
            break;
        if (flags & kExtSt)
            cbExtRst = LoadU32(field);
        chars.clear();
        bool wide = flags & kHighByte;
        // The width can change at each seam, but a stored entry has only one. With cch 5, three
        // 8-bit characters before a seam and an option byte of 1 after it, the last two are read
        // as 16-bit and all five are stored in two bytes each.
        bool anyWide = wide;
        bool complete = true;
        while (chars.size() < cch) {
            uint32_t width = wide ? 2 : 1;
            // Tested only while characters are still due. When the last one ends exactly at a seam
            // the loop is over, and no option byte is taken from the next piece, whose first bytes
            // then belong to the runs, the phonetic block or the next entry.
            if (cursor.InPiece() < width) {
                // A seam inside the characters: the next piece opens with
                // the width of the ones that follow.
                if (!cursor.NextPiece()) {
                    complete = false;
                    break;
                }
                uint8_t option = *cursor.Here();
                cursor.Advance(1);
                wide = option & kHighByte;
                anyWide = anyWide || wide;
                // The piece may hold nothing beyond the option byte, so the width test runs again
                // before a character is read.
                continue;
            }
            size_t n = std::min<size_t>(cch - chars.size(), cursor.InPiece() / width);
            const uint8_t* from = cursor.Here();
            for (size_t i = 0; i < n; ++i)
                chars.push_back(wide ? LoadU16(from + 2 * i) : from[i]);
            cursor.Advance(n * width);
        }
        tail.clear();
        // Summed in 64 bits: cRun 1 with cbExtRst 0xFFFFFFFF makes 4294967299, which 32 bits would
        // wrap to 3 and let through as a short tail.
        uint64_t tailLength = 4ull * cRun + cbExtRst;
        if (!complete || !cursor.Read(nullptr, tailLength, &tail))
            break;
        uint32_t offset = static_cast<uint32_t>(m_buffer.size());
        // Only the two block flags are kept from the entry as read; the width bit is set anew
        // because the characters are re-encoded below.
        uint8_t stored = static_cast<uint8_t>((flags & (kExtSt | kRichSt)) | (anyWide ? kHighByte : 0));
        PutU16(m_buffer, cch);
        m_buffer.push_back(stored);
        if (stored & kRichSt)
            PutU16(m_buffer, cRun);
        if (stored & kExtSt)
            PutU32(m_buffer, cbExtRst);
        for (char16_t c : chars) {
            m_buffer.push_back(static_cast<uint8_t>(c));
            if (anyWide)
                m_buffer.push_back(static_cast<uint8_t>(c >> 8));
        }
        m_buffer.insert(m_buffer.end(), tail.begin(), tail.end());
        m_offsets.push_back(offset);
    }
    m_bRepaired = m_offsets.size() < cstUnique;
    return true;
}

// The two spans point into m_buffer, so they hold only until an entry is added or the table is
// read again. When the index is past the end, the outputs are left as they were.
bool XLSSharedStringTable::GetEntry(uint32_t isst, uint8_t& flags, std::u16string& text, std::span<const uint8_t>& runs,
    std::span<const uint8_t>& phonetic) const
{
    if (isst >= m_offsets.size())
        return false;
    const uint8_t* at = m_buffer.data() + m_offsets[isst];
    uint16_t cch = LoadU16(at);
    flags = at[2];
    uint32_t header = 3;
    uint32_t cRun = 0;
    uint32_t cbExtRst = 0;
    if (flags & kRichSt) {
        cRun = LoadU16(at + header);
        header += 2;
    }
    if (flags & kExtSt) {
        cbExtRst = LoadU32(at + header);
        header += 4;
    }
    const uint8_t* from = at + header;
    bool wide = flags & kHighByte;
    text.resize(cch);
    for (uint32_t i = 0; i < cch; ++i)
        text[i] = wide ? LoadU16(from + 2 * i) : from[i];
    from += cch * (wide ? 2 : 1);
    runs = { from, 4 * cRun };
    phonetic = { from + 4 * cRun, cbExtRst };
    return true;
}

RefPtr<String> XLSSharedStringTable::GetSSTString(uint32_t isst) const
{
    uint8_t flags = 0;
    std::u16string text;
    std::span<const uint8_t> runs;
    std::span<const uint8_t> phonetic;
    if (!GetEntry(isst, flags, text, runs, phonetic))
        return nullptr;
    return String::Create(std::move(text));
}

// Equal texts are not looked for: adding the same text twice gives two indexes, and the total
// count rises by one per call. On failure isst is not set.
bool XLSSharedStringTable::AddSSTString(std::u16string_view text, uint32_t& isst)
{
    if (text.size() > kMaxTextLength)
        return false;
    // One character above 0xFF makes the whole entry 16-bit, while U+00E9 still fits the 8-bit
    // form.
    bool wide = std::any_of(text.begin(), text.end(), [](char16_t c) { return c > 0xFF; });
    uint32_t offset = static_cast<uint32_t>(m_buffer.size());
    PutU16(m_buffer, static_cast<uint16_t>(text.size()));
    m_buffer.push_back(wide ? kHighByte : 0);
    for (char16_t c : text) {
        m_buffer.push_back(static_cast<uint8_t>(c));
        if (wide)
            m_buffer.push_back(static_cast<uint8_t>(c >> 8));
    }
    isst = static_cast<uint32_t>(m_offsets.size());
    m_offsets.push_back(offset);
    ++m_cstTotal;
    return true;
}

// Buckets grow in size rather than number as the table grows: 1023 entries give dsst 8 and 128
// buckets, 2000 give dsst 16 and 125. At 8 bytes a bucket plus 2 for dsst, 128 buckets take 1026
// bytes.
void XLSSharedStringTable::GetExtSSTLayout(uint32_t count, uint16_t& dsst, uint32_t& buckets)
{
    dsst = static_cast<uint16_t>(count < 1024 ? 8 : count / 128 + 1);
    buckets = (count + dsst - 1) / dsst;
}

bool XLSSharedStringTable::WriteToStream(BaseBinaryOutputStream& stream) const
{
    uint32_t count = static_cast<uint32_t>(m_offsets.size());
    uint16_t dsst = 8;
    uint32_t buckets = 0;
    GetExtSSTLayout(count, dsst, buckets);
    uint32_t base = stream.GetPosition();
    std::vector<uint8_t> out;
    out.reserve(m_buffer.size() + m_buffer.size() / kMaxData * 5 + 16);
    size_t recordStart = 0;
    auto openRecord = [&](uint16_t number) {
        recordStart = out.size();
        PutU16(out, number);
        PutU16(out, 0);
    };
    // Fills in the length that openRecord left as zero; the 4 header bytes are not counted.
    auto closeRecord = [&] {
        uint32_t length = static_cast<uint32_t>(out.size() - recordStart - 4);
        out[recordStart + 2] = static_cast<uint8_t>(length);
        out[recordStart + 3] = static_cast<uint8_t>(length >> 8);
    };
    // The subtraction is unsigned, so each append to an SST or Continue body must be held to this
    // room beforehand; a body longer than kMaxData would make it wrap.
    auto room = [&] { return kMaxData - static_cast<uint32_t>(out.size() - recordStart - 4); };
    auto nextRecord = [&] {
        closeRecord();
        openRecord(0x003C);
    };
    std::vector<uint8_t> extSST;
    PutU16(extSST, dsst);
    openRecord(kSST);
    PutU32(out, m_cstTotal);
    PutU32(out, count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* at = m_buffer.data() + m_offsets[i];
        uint16_t cch = LoadU16(at);
        uint8_t flags = at[2];
        uint32_t header = 3 + ((flags & kRichSt) ? 2 : 0) + ((flags & kExtSt) ? 4 : 0);
        uint32_t width = (flags & kHighByte) ? 2 : 1;
        uint32_t cRun = (flags & kRichSt) ? LoadU16(at + 3) : 0;
        uint32_t cbExtRst = (flags & kExtSt) ? LoadU32(at + 3 + ((flags & kRichSt) ? 2 : 0)) : 0;
        // The header and the first character stay in one record.
        if (room() < header + (cch ? width : 0))
            nextRecord();
        // Done after the possible change of record, so the bucket points to where the entry really
        // lands. The first value is a stream position, the second counts from the record's header:
        // with base 2000 the first entry gives 2012 and 12, past 4 header bytes and 8 bytes of
        // counts.
        if (i % dsst == 0) {
            PutU32(extSST, base + static_cast<uint32_t>(out.size()));
            PutU16(extSST, static_cast<uint16_t>(out.size() - recordStart));
            PutU16(extSST, 0);
        }
        out.insert(out.end(), at, at + header);
        const uint8_t* from = at + header;
        uint32_t charBytes = cch * width;
        for (uint32_t done = 0; done < charBytes;) {
            // Rounded down to whole characters: a room of 5 takes 4 bytes of 16-bit text, and the
            // record is closed one byte short.
            uint32_t n = std::min(charBytes - done, room() / width * width);
            if (n == 0) {
                nextRecord();
                // ReadFromPieces takes this byte after a seam inside characters. The run and
                // phonetic loops below must not write one, as it would be read as data.
                out.push_back(width == 2 ? kHighByte : 0);
                continue;
            }
            out.insert(out.end(), from + done, from + done + n);
            done += n;
        }
        from += charBytes;
        for (uint32_t done = 0, runBytes = 4 * cRun; done < runBytes;) {
            // Runs are 4 bytes each and stay whole, so a room of 7 takes one run.
            uint32_t n = std::min(runBytes - done, room() / 4 * 4);
            if (n == 0) {
                nextRecord();
                continue;
            }
            out.insert(out.end(), from + done, from + done + n);
            done += n;
        }
        from += 4 * cRun;
        for (uint32_t done = 0; done < cbExtRst;) {
            uint32_t n = std::min(cbExtRst - done, room());
            if (n == 0) {
                nextRecord();
                continue;
            }
            out.insert(out.end(), from + done, from + done + n);
            done += n;
        }
    }
    closeRecord();
    openRecord(kExtSST);
    out.insert(out.end(), extSST.begin(), extSST.end());
    closeRecord();
    // Everything is built in memory first, so the stream gets a single write with all lengths
    // already filled in.
    return XLSWrite::Bytes(&stream, out.data(), static_cast<uint32_t>(out.size()));
}

} // namespace kelmo
