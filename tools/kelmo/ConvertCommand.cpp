// kelmo convert IN OUT: writes IN in OUT's format. Today CSV to CSV: the
// fields of IN, each read as typed entry reads it, written as a sheet's
// displayed values.

#include "Command.h"
#include "CommandFiles.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Base/Streams/BaseBinaryOutputStream.h"
#include "Engine/Spreadsheet/CSVReader.h"
#include "Engine/Spreadsheet/CSVWriter.h"
#include "Engine/SpreadsheetBase/SheetLimits.h"
#include "Engine/SpreadsheetBase/SpreadsheetValueText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace kelmo::tool {

namespace {

bool HasExtension(const std::string& path, const char* extension)
{
    const std::string ext(extension);
    if (path.size() <= ext.size())
        return false;
    return std::equal(ext.rbegin(), ext.rend(), path.rbegin(),
        [](char a, char b) { return a == static_cast<char>(std::tolower(static_cast<unsigned char>(b))); });
}

// The output file as the stream the CSV writer writes to.
class OutputFileStream final : public BaseBinaryOutputStream {
public:
    explicit OutputFileStream(StreamedOutputFile& file) : m_file(file) { }
    int64_t WriteData(const uint8_t* bytes, uint32_t offset, uint32_t count) override
    {
        if (!m_file.Write(std::span<const uint8_t>(bytes + offset, count)))
            return -1;
        m_position += count;
        return count;
    }
    bool WriteByte(uint8_t byte) override { return WriteData(&byte, 0, 1) == 1; }
    uint32_t GetPosition() override { return static_cast<uint32_t>(m_position); }
    bool SetPosition(uint32_t) override { return false; }

private:
    StreamedOutputFile& m_file;
    uint64_t m_position = 0;
};

// Interim typed entry, until CSV import goes through the workbook's
// (Worksheet::DoSetCellValue): a field that is a decimal number (blanks
// around it, the locale's decimal separator) shows as its General text,
// TRUE and FALSE in any case as logicals, error texts in their own spelling,
// anything else as it was written. Formulas stay text, as a field that does
// not parse.
class DisplayText {
public:
    std::u16string_view Of(std::u16string_view field)
    {
        size_t first = 0, last = field.size();
        while (first < last && IsBlank(field[first]))
            ++first;
        while (last > first && IsBlank(field[last - 1]))
            --last;
        const std::u16string_view trimmed = field.substr(first, last - first);
        if (trimmed.empty() || trimmed.size() > 64)
            return field;
        double value = 0;
        if (ParseNumber(trimmed, &value)) {
            m_text = SpreadsheetValueText::GetGeneralNumberString(value, true)->View();
            return m_text;
        }
        static constexpr std::u16string_view kWords[]
            = { u"TRUE", u"FALSE", u"#NULL!", u"#DIV/0!", u"#VALUE!", u"#REF!", u"#NAME?", u"#NUM!", u"#N/A" };
        for (std::u16string_view word : kWords) {
            if (EqualsUpper(trimmed, word))
                return word;
        }
        return field;
    }

private:
    static bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }
    static bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

    static bool EqualsUpper(std::u16string_view text, std::u16string_view upper)
    {
        if (text.size() != upper.size())
            return false;
        for (size_t i = 0; i < text.size(); ++i) {
            char16_t c = text[i];
            if (c >= u'a' && c <= u'z')
                c = static_cast<char16_t>(c - u'a' + u'A');
            if (c != upper[i])
                return false;
        }
        return true;
    }

    // [+-] digits [sep digits] | [+-] sep digits, then [eE [+-] digits].
    static bool ParseNumber(std::u16string_view text, double* value)
    {
        const char16_t separator = MobileHelper::get_cDecimalSeparator();
        char ascii[80];
        size_t n = 0, i = 0;
        if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
            if (text[i] == u'-')
                ascii[n++] = '-';
            ++i;
        }
        size_t digits = 0;
        for (; i < text.size() && IsDigit(text[i]); ++i, ++digits)
            ascii[n++] = static_cast<char>(text[i]);
        if (i < text.size() && text[i] == separator) {
            ascii[n++] = '.';
            for (++i; i < text.size() && IsDigit(text[i]); ++i, ++digits)
                ascii[n++] = static_cast<char>(text[i]);
        }
        if (digits == 0)
            return false;
        if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
            ascii[n++] = 'e';
            ++i;
            if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
                ascii[n++] = static_cast<char>(text[i++]);
            size_t exponentDigits = 0;
            for (; i < text.size() && IsDigit(text[i]); ++i, ++exponentDigits)
                ascii[n++] = static_cast<char>(text[i]);
            if (exponentDigits == 0)
                return false;
        }
        if (i != text.size())
            return false;
        double v = 0;
        const auto result = std::from_chars(ascii, ascii + n, v);
        // Out of the double range: no number, the text stays.
        if (result.ec != std::errc() || result.ptr != ascii + n)
            return false;
        *value = v;
        return true;
    }

    std::u16string m_text;
};

// Lays the fields out as a sheet of rowCount by columnCount: a cell that
// received no field is empty, and every row has all its columns.
class SheetWriter final : public CSVReader::FieldSink {
public:
    SheetWriter(CSVWriter& writer, uint32_t columnCount) : m_writer(writer), m_columnCount(columnCount) { }

    void AddField(uint32_t column, uint32_t row, std::u16string_view text) override
    {
        while (m_row < row)
            EndRow();
        while (m_column < column)
            Write(u"");
        Write(m_display.Of(text));
    }

    void Finish(uint32_t rowCount)
    {
        while (m_row < rowCount)
            EndRow();
    }

private:
    void Write(std::u16string_view text)
    {
        m_writer.WriteField(text);
        ++m_column;
    }
    void EndRow()
    {
        while (m_column < m_columnCount)
            Write(u"");
        m_writer.EndRow();
        m_column = 0;
        ++m_row;
    }

    CSVWriter& m_writer;
    DisplayText m_display;
    uint32_t m_columnCount;
    uint32_t m_row = 0;
    uint32_t m_column = 0;
};

int RunConvert(const std::vector<std::string>& args)
{
    std::vector<std::string> files;
    for (const std::string& arg : args) {
        if (arg.size() > 1 && arg[0] == '-')
            throw UsageError { "unknown option " + arg };
        files.push_back(arg);
    }
    if (files.size() != 2)
        throw UsageError { "needs an input and an output file" };
    const std::string& in = files[0];
    const std::string& out = files[1];
    // A device or FIFO (or "-") as OUT has no extension: it takes IN's format.
    std::error_code error;
    const bool special
        = out == "-" || (std::filesystem::exists(out, error) && !std::filesystem::is_regular_file(out, error));
    if (!HasExtension(in, ".csv") || (!special && !HasExtension(out, ".csv")))
        throw CommandError { "only CSV to CSV is supported yet (IN.csv OUT.csv)" };

    const Ref<Data> data = ReadWholeFile(in);
    const std::span<const uint8_t> bytes = data->Span();
    // The first pass finds the sheet's used area, so that every row is
    // written with all its columns as the second pass reads them.
    const CSVReader::Result area = CSVReader::Read(bytes, nullptr);
    if (area.columnsCut)
        std::fprintf(stderr, "kelmo convert: %s: fields past column %u dropped (a sheet's last column)\n", in.c_str(),
            CSVLimits::Current().maxColumns);
    if (area.rowsCut)
        std::fprintf(stderr, "kelmo convert: %s: stopped after row %u (a sheet's last row)\n", in.c_str(),
            CSVLimits::Current().maxRows);

    StreamedOutputFile file(out);
    Ref<OutputFileStream> stream = adoptRef(new OutputFileStream(file));
    CSVWriter writer(*stream.get());
    SheetWriter sheet(writer, area.columnCount);
    CSVReader::Read(bytes, &sheet);
    sheet.Finish(area.rowCount);
    // A failed write is the file's: Commit then raises why, OUT untouched.
    writer.Finish();
    file.Commit();
    return kExitOK;
}

const KelmoCommandRegistration s_convertCommand({
    "convert",
    "IN.csv OUT.csv",
    "write IN in OUT's format (today CSV to CSV: each field read as typed into a cell, written as shown)",
    RunConvert,
    "IN is read as UTF-8 (a byte-order mark skipped; UTF-16 after its mark), or as\n"
    "Windows-1252 when it is not UTF-8. OUT is UTF-8 with every non-empty field\n"
    "quoted, commas between all columns of the used area and CR LF after each row.\n"
    "A sheet holds 16,384 columns by 1,048,576 rows: fields past them are dropped,\n"
    "with a line on stderr saying so.\n"
    "\n"
    "OUT is written to a temporary file renamed over it only when all went well;\n"
    "'-' is standard output.\n"
    "\n"
    "Exit status: 0 converted, 1 failure (OUT untouched), 2 bad usage.\n",
});

} // namespace

} // namespace kelmo::tool
