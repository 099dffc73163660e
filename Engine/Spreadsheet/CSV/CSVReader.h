#pragma once

// Comma-separated text to fields, for the CSV import of a sheet
// (SpreadsheetCSV::ImportCSV enters each field as typed input).
//
// Encoding: a UTF-8 byte-order mark is skipped and the rest read as UTF-8
// (ill-formed sequences become U+FFFD); a UTF-16 mark selects UTF-16; without
// a mark, bytes that are well-formed UTF-8 are read as UTF-8 and any others
// as Windows-1252 (through ICU). No input fails to decode.
//
// Fields: commas (or the given ASCII separator) between fields; CR, LF or
// CR LF end a line. A double quote at the start of a field opens a quoted
// part in which separators and line breaks belong to the field and a doubled
// quote stays in it; the quoted part runs to the end of the text when it is
// not closed. A separator enters its field even when empty; a line break
// enters the pending field only when it holds a character, so an empty line
// enters nothing and only advances the row. A field that begins and ends
// with a quote (two characters at least) loses both, and then every doubled
// quote in it becomes one. NUL is an ordinary character.
//
// Hostile input: time is linear in the input (a quoted field is skipped
// quote to quote, and no field is scanned twice); memory is the input, one
// field's text and, for UTF-16 input, its UTF-8 form. Fields past the sheet's
// last column are dropped and reading stops at its last row (CSVLimits); the
// result says when either happened.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace kelmo {

class CSVReader {
public:
    CSVReader() = delete;

    enum class Encoding { UTF8, UTF8WithMark, UTF16LE, UTF16BE, Windows1252 };

    class FieldSink {
    public:
        virtual ~FieldSink() = default;
        // One field for the cell (column, row); the text is valid only
        // during the call.
        virtual void AddField(uint32_t column, uint32_t row, std::u16string_view text) = 0;
        // The end of the line of the row, with the fields it held (empty
        // ones and those past the last column counted, up to the columns
        // there are); none for an empty line.
        virtual void EndLine(uint32_t, uint32_t) { }
    };

    struct Result {
        Encoding encoding = Encoding::UTF8;
        // 1 + the last row and column that received a field; 0 when none.
        uint32_t rowCount = 0;
        uint32_t columnCount = 0;
        // Fields past the last column were dropped.
        bool columnsCut = false;
        // Text past the last row was not read.
        bool rowsCut = false;
    };

    // The encoding the bytes are read in, and the length of the byte-order
    // mark that precedes the text.
    static Encoding DetectEncoding(std::span<const uint8_t> bytes, size_t* markLength);

    // Reads every field into the sink (which may be null, to count only).
    static Result Read(std::span<const uint8_t> bytes, FieldSink* sink, char separator = ',');
};

} // namespace kelmo
