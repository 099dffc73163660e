/*
 * Turns rows of UTF-16 field texts into UTF-8 comma-separated bytes, gathered in one string buffer
 * and handed to the borrowed stream in blocks. The field and row methods append to the buffer, and
 * Flush empties it into the stream once it reaches kBlockSize or when Finish asks. A flag for a
 * started row decides where commas go, so fields are written left to right and closed with EndRow.
 * Bytes still held are lost unless Finish is called.
 */
#include "Engine/Spreadsheet/CSV/CSVWriter.h"

#include <algorithm>

namespace kelmo {

CSVWriter::CSVWriter(BaseBinaryOutputStream& stream) : m_stream(stream)
{
    // Room for one block and one chunk past it.
    m_buffer.reserve(kBlockSize + 3 * kBlockSize / 4 + 8);
}

void CSVWriter::WriteField(std::u16string_view text)
{
    if (m_rowStarted)
        Put(',');
    m_rowStarted = true;
    // The row is marked as started before this return, so an empty first field still gives the
    // next one its comma.
    if (text.empty())
        return;
    Put('"');
    // In chunks, each at most three bytes a unit (a quote doubled, a
    // character up to U+FFFF, half a surrogate pair), so the buffer is
    // checked once a chunk and a long field still goes out in blocks.
    constexpr size_t kChunk = kBlockSize / 4;
    for (size_t start = 0; start < text.size(); start += kChunk) {
        const size_t end = std::min(text.size(), start + kChunk);
        for (size_t i = start; i < end; ++i) {
            const char16_t unit = text[i];
            if (unit < 0x80) {
                m_buffer.push_back(static_cast<char>(unit));
                if (unit == u'"')
                    m_buffer.push_back('"');
                continue;
            }
            char32_t c = unit;
            if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00
                && text[i + 1] <= 0xDFFF) {
                c = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
                ++i;
            } else if (unit >= 0xD800 && unit <= 0xDFFF) {
                c = 0xFFFD;
            }
            PutCodePoint(c);
        }
        if (m_buffer.size() >= kBlockSize)
            Flush();
    }
    Put('"');
}

// Three empty fields that open a row give two commas; three after a written field give three.
void CSVWriter::WriteEmptyFields(uint64_t count)
{
    if (!count)
        return;
    // The first field of a row has no comma before it.
    uint64_t commas = m_rowStarted ? count : count - 1;
    m_rowStarted = true;
    while (commas && !m_failed) {
        const size_t room = kBlockSize - std::min(m_buffer.size(), kBlockSize);
        const size_t run = static_cast<size_t>(std::min<uint64_t>(commas, std::max<size_t>(room, 1)));
        m_buffer.append(run, ',');
        commas -= run;
        if (m_buffer.size() >= kBlockSize)
            Flush();
    }
}

// Needs c at 0x80 or above, as WriteField puts ASCII out itself; 0x41 would become two bytes here.
// U+20AC gives E2 82 AC.
void CSVWriter::PutCodePoint(char32_t c)
{
    if (c < 0x800) {
        m_buffer.push_back(static_cast<char>(0xC0 | (c >> 6)));
    } else if (c < 0x10000) {
        m_buffer.push_back(static_cast<char>(0xE0 | (c >> 12)));
        m_buffer.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    } else {
        m_buffer.push_back(static_cast<char>(0xF0 | (c >> 18)));
        m_buffer.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        m_buffer.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    }
    m_buffer.push_back(static_cast<char>(0x80 | (c & 0x3F)));
}

void CSVWriter::EndRow()
{
    Put('\r');
    Put('\n');
    m_rowStarted = false;
}

// The buffer is emptied after a failure too, so it does not grow while a caller goes on writing. A
// block the stream took in part adds nothing to m_written.
void CSVWriter::Flush()
{
    if (m_buffer.empty())
        return;
    if (!m_failed) {
        const auto count = static_cast<uint32_t>(m_buffer.size());
        const int64_t written = m_stream.WriteData(reinterpret_cast<const uint8_t*>(m_buffer.data()), 0, count);
        if (written != static_cast<int64_t>(count))
            m_failed = true;
        else
            m_written += count;
    }
    m_buffer.clear();
}

bool CSVWriter::Finish()
{
    Flush();
    return !m_failed;
}

} // namespace kelmo
