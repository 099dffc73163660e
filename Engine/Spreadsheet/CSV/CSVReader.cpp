/*
 * Splits CSV bytes into fields and passes them to a sink row by row. Read detects the encoding,
 * turns UTF-16 into UTF-8 so that the tokenizer can work on single bytes, and runs one Tokenizer
 * over the text. The tokenizer finds field and line ends on the raw bytes, and decodes a field
 * only when handing it over. With a null sink it just measures rows and columns, and the column
 * and row limits are reported as cuts in the result.
 */
#include "Engine/Spreadsheet/CSV/CSVReader.h"

#include "Engine/SpreadsheetBase/SheetLimits.h"
#include "Platform/Foundation/Unicode.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace kelmo {

namespace {

// Strict UTF-8 check in blocks, each cut before a continuation byte so that
// no sequence straddles two blocks; one block of scratch at most.
bool IsWellFormedUTF8(std::string_view bytes)
{
    constexpr size_t kBlock = 64 * 1024;
    std::u16string scratch(kBlock, u'\0');
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = std::min(bytes.size(), start + kBlock);
        size_t cut = end;
        // If a three-byte character starts at offset 65535, the byte at 65536 is a continuation,
        // so cut steps back to 65535 and the character opens the next block.
        while (cut > start && cut < bytes.size() && (static_cast<uint8_t>(bytes[cut]) & 0xC0) == 0x80)
            --cut;
        // A block made up of continuation bytes alone would bring cut back to start. Keeping the
        // full end then makes sure the loop advances, and the decoder rejects the block.
        if (cut > start)
            end = cut;
        size_t errorOffset = 0;
        if (Unicode::DecodeUTF8(bytes.substr(start, end - start), scratch.data(), errorOffset) < 0)
            return false;
        start = end;
    }
    return true;
}

// The table is filled once, on the first call, by the initializer of s_ready; later calls return
// the same array.
const char16_t* Windows1252()
{
    static char16_t s_table[256];
    static const bool s_ready = [] {
        if (Unicode::SingleByteCharsetTable("windows-1252", s_table))
            return true;
        // Without ICU's table the bytes still read, as Latin-1.
        for (int i = 0; i < 256; ++i)
            s_table[i] = static_cast<char16_t>(i);
        return true;
    }();
    (void)s_ready;
    return s_table;
}

// Little-endian bytes 41 00 give a = 0x41 and b = 0, hence U+0041. An odd last byte has no partner
// and becomes U+FFFD.
std::string UTF16ToUTF8(std::string_view bytes, bool bigEndian)
{
    std::u16string units;
    units.reserve(bytes.size() / 2 + 1);
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto a = static_cast<uint8_t>(bytes[i]);
        const auto b = static_cast<uint8_t>(bytes[i + 1]);
        units.push_back(static_cast<char16_t>(bigEndian ? (a << 8 | b) : (b << 8 | a)));
    }
    if (bytes.size() % 2)
        units.push_back(u'\uFFFD');
    return Unicode::EncodeUTF8(units);
}

// Serves one Run: row, column and scratch buffers are never reset for a second. The text is only
// viewed, so its bytes must outlive the object.
class Tokenizer {
public:
    Tokenizer(std::string_view text, CSVReader::Encoding encoding, CSVReader::FieldSink* sink, char separator)
        : m_text(text),
          m_sink(sink),
          m_separator(separator),
          m_singleByte(encoding == CSVReader::Encoding::Windows1252 ? Windows1252() : nullptr),
          m_maxColumns(CSVLimits::Current().maxColumns),
          m_maxRows(CSVLimits::Current().maxRows)
    {
    }

    // start marks the first byte of the current field and i the byte being looked at. For a row,
    // the sink gets its fields from left to right and then one EndLine.
    void Run(CSVReader::Result& result)
    {
        const char* p = m_text.data();
        const size_t n = m_text.size();
        size_t i = 0;
        size_t start = 0;
        bool quoted = false;
        // With no rows allowed, any input at all counts as cut.
        if (m_maxRows == 0) {
            result.rowsCut = n > 0;
            return;
        }
        while (i < n) {
            if (quoted) {
                // Quote to quote: everything between belongs to the field.
                const void* q = std::memchr(p + i, '"', n - i);
                // An unclosed quote takes the rest of the input, line breaks included, as one
                // field, which is entered after the loop.
                if (!q) {
                    i = n;
                    break;
                }
                i = static_cast<size_t>(static_cast<const char*>(q) - p);
                // A doubled quote is content, so both are skipped and the field stays quoted.
                // Decode later reduces the pair to one.
                if (i + 1 < n && p[i + 1] == '"') {
                    i += 2;
                    continue;
                }
                quoted = false;
                ++i;
                continue;
            }
            const char c = p[i];
            // A quote opens a quoted stretch only as the first byte of a field; in ab"c it is an
            // ordinary character.
            if (c == '"' && i == start) {
                quoted = true;
                ++i;
            } else if (c == m_separator) {
                Enter(start, i, result);
                start = ++i;
            } else if (c == '\r' || c == '\n') {
                // An empty last field is not entered, so the sink gets no AddField for it, but
                // EndLine still counts it.
                if (i > start)
                    Enter(start, i, result);
                EndLine(i > start);
                // CR LF is one line break; without this skip the LF would produce an extra empty
                // row.
                if (c == '\r' && i + 1 < n && p[i + 1] == '\n')
                    ++i;
                start = ++i;
                m_column = 0;
                if (++m_row >= m_maxRows) {
                    // Only line breaks may follow the last row.
                    result.rowsCut = m_text.find_first_not_of("\r\n", i) != std::string_view::npos;
                    return;
                }
            } else {
                ++i;
            }
        }
        if (n > start)
            Enter(start, n, result);
        // The last line may lack a line break. "a," ends with start at n but m_column 1, so it
        // still needs its EndLine; text ending in a line break adds no further row.
        if (n > start || m_column > 0)
            EndLine(n > start);
    }

private:
    // A line of k separators has k + 1 fields, the last one empty unless
    // it was entered; an empty line has none.
    void EndLine(bool lastEntered)
    {
        if (!m_sink)
            return;
        // "a,b" has entered two fields and reports 2; "a," has entered one and reports 2; an empty
        // line reports 0. The count is then capped at the column limit.
        const uint64_t fields = lastEntered || m_column == 0 ? m_column : m_column + 1;
        m_sink->EndLine(m_row, static_cast<uint32_t>(std::min<uint64_t>(fields, m_maxColumns)));
    }

    void Enter(size_t start, size_t end, CSVReader::Result& result)
    {
        // Fields past the limit are dropped but still counted, so EndLine can tell an empty line
        // from a long one.
        if (m_column >= m_maxColumns) {
            result.columnsCut = true;
            ++m_column;
            return;
        }
        const auto column = static_cast<uint32_t>(m_column++);
        result.columnCount = std::max(result.columnCount, column + 1);
        // Rows count up to the last one with an entered field, so trailing blank lines do not
        // raise rowCount although they reach EndLine.
        result.rowCount = std::max(result.rowCount, m_row + 1);
        if (!m_sink)
            return;
        m_sink->AddField(column, m_row, Decode(m_text.substr(start, end - start)));
    }

    // The returned view points into m_field and holds only until the next call, so a sink must
    // copy what it wants to keep.
    std::u16string_view Decode(std::string_view field)
    {
        // The outer quotes go first, then pairs shrink: "a""b" becomes a""b and then a"b.
        if (field.size() >= 2 && field.front() == '"' && field.back() == '"')
            field = field.substr(1, field.size() - 2);
        if (field.find('"') != std::string_view::npos) {
            m_unquoted.clear();
            for (size_t k = 0; k < field.size(); ++k) {
                m_unquoted.push_back(field[k]);
                if (field[k] == '"' && k + 1 < field.size() && field[k + 1] == '"')
                    ++k;
            }
            field = m_unquoted;
        }
        if (m_singleByte) {
            m_field.resize(field.size());
            for (size_t k = 0; k < field.size(); ++k)
                m_field[k] = m_singleByte[static_cast<uint8_t>(field[k])];
            return m_field;
        }
        // UTF-8 never decodes to more UTF-16 units than it has bytes, so the byte count is enough
        // room; the buffer is cut to the real length afterwards.
        m_field.resize(field.size());
        size_t errorOffset = 0;
        const int64_t units = Unicode::DecodeUTF8(field, m_field.data(), errorOffset);
        if (units < 0) {
            // Only text after a byte-order mark is not checked beforehand.
            m_field = Unicode::DecodeUTF8Lossy(field);
            return m_field;
        }
        m_field.resize(static_cast<size_t>(units));
        return m_field;
    }

    std::string_view m_text;
    CSVReader::FieldSink* m_sink;
    char m_separator;
    const char16_t* m_singleByte;
    uint64_t m_maxColumns;
    uint32_t m_maxRows;
    uint64_t m_column = 0;
    uint32_t m_row = 0;
    std::string m_unquoted;
    std::u16string m_field;
};

} // namespace

// Byte-order marks are tested first and settle the encoding without looking at the rest. Unmarked
// bytes are UTF-8 if all of them decode, which includes plain ASCII and empty input, and otherwise
// Windows-1252.
CSVReader::Encoding CSVReader::DetectEncoding(std::span<const uint8_t> bytes, size_t* markLength)
{
    size_t mark = 0;
    Encoding encoding;
    if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
        mark = 3, encoding = Encoding::UTF8WithMark;
    } else if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
        mark = 2, encoding = Encoding::UTF16LE;
    } else if (bytes.size() >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) {
        mark = 2, encoding = Encoding::UTF16BE;
    } else {
        std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        encoding = IsWellFormedUTF8(text) ? Encoding::UTF8 : Encoding::Windows1252;
    }
    if (markLength)
        *markLength = mark;
    return encoding;
}

// The result keeps the detected encoding even when the fields are read from transcoded text. A
// separator of 0x80 or above is replaced because it could match a byte inside a multi-byte
// character.
CSVReader::Result CSVReader::Read(std::span<const uint8_t> bytes, FieldSink* sink, char separator)
{
    Result result;
    size_t mark = 0;
    result.encoding = DetectEncoding(bytes, &mark);
    std::string_view text(reinterpret_cast<const char*>(bytes.data()) + mark, bytes.size() - mark);
    // Declared out here because text views it until Run returns.
    std::string transcoded;
    Encoding fieldEncoding = result.encoding;
    if (result.encoding == Encoding::UTF16LE || result.encoding == Encoding::UTF16BE) {
        transcoded = UTF16ToUTF8(text, result.encoding == Encoding::UTF16BE);
        text = transcoded;
        fieldEncoding = Encoding::UTF8;
    }
    // The separator must not be a character the line and quote rules use.
    if (separator == '"' || separator == '\r' || separator == '\n' || static_cast<unsigned char>(separator) >= 0x80)
        separator = ',';
    Tokenizer(text, fieldEncoding, sink, separator).Run(result);
    return result;
}

} // namespace kelmo
