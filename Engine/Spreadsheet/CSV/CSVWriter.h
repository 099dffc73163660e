#pragma once

// Rows of displayed texts to comma-separated bytes, for the CSV export of a
// sheet (Worksheet::WriteToCSVStream): UTF-8 without a byte-order mark, every
// non-empty field in double quotes with inner quotes doubled (numbers too),
// an empty field as nothing, commas between the fields of a row and CR LF
// after each row. A lone surrogate is written as U+FFFD.
//
// Bytes go to the stream in blocks of at most kBlockSize, a long field
// included, so memory does not grow with the output. The first failed write
// sticks: later writes do nothing and Finish answers false.

#include "Engine/Base/Streams/BaseBinaryOutputStream.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kelmo {

class CSVWriter {
public:
    static constexpr size_t kBlockSize = 64 * 1024;

    // The stream is borrowed and must outlive the writer.
    explicit CSVWriter(BaseBinaryOutputStream& stream);
    CSVWriter(const CSVWriter&) = delete;
    CSVWriter& operator=(const CSVWriter&) = delete;

    // The next field of the current row.
    void WriteField(std::u16string_view text);
    // The next count fields of the current row, all empty (as many calls of
    // WriteField with an empty text, in blocks).
    void WriteEmptyFields(uint64_t count);
    // A row's one field, empty: written as two quotes, which an empty line
    // is not.
    void WriteLoneEmptyField()
    {
        Put('"');
        Put('"');
        m_rowStarted = true;
    }
    // Ends the current row (CR LF).
    void EndRow();
    // Writes what is held; false when any write failed.
    bool Finish();
    bool Failed() const noexcept { return m_failed; }
    // Bytes handed to the stream so far.
    uint64_t BytesWritten() const noexcept { return m_written; }

private:
    void Put(char byte)
    {
        m_buffer.push_back(byte);
        if (m_buffer.size() >= kBlockSize)
            Flush();
    }
    void PutCodePoint(char32_t c);
    void Flush();

    BaseBinaryOutputStream& m_stream;
    std::string m_buffer;
    uint64_t m_written = 0;
    bool m_rowStarted = false;
    bool m_failed = false;
};

} // namespace kelmo
