// The CSV codec: the reader's field rules, encodings and caps, the writer's
// quoting and failures, and the corpus files' records.

#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/Spreadsheet/CSV/CSVReader.h"
#include "Engine/Spreadsheet/CSV/CSVWriter.h"
#include "Engine/SpreadsheetBase/SheetLimits.h"
#include "Platform/Foundation/Unicode.h"

#include "SpreadsheetTestSupport.h"
#include "Platform/Foundation/Unicode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <span>
#include <string>
#include <vector>

using namespace kelmo;
using namespace kelmo::sheettest;

namespace {

// One AddField call as the reader made it, with zero-based column and row. The tests compare whole
// lists of these, so the order of the calls counts as well as their content.
struct Field {
    uint32_t column;
    uint32_t row;
    std::u16string text;
    bool operator==(const Field&) const = default;
};

// Lets the test library print a field when a comparison fails. It must stay in the namespace of
// Field to be found, and it converts to UTF-8 because a narrow stream cannot print UTF-16 text.
std::ostream& operator<<(std::ostream& out, const Field& f)
{
    return out << "(" << f.column << "," << f.row << ",\"" << Unicode::EncodeUTF8(f.text) << "\")";
}

// Records every field the reader reports, in the order reported.
class Collect final : public CSVReader::FieldSink {
public:
    void AddField(uint32_t column, uint32_t row, std::u16string_view text) override
    {
        // The text is copied because the fields are looked at after the reading is over, when the
        // view may no longer point at anything.
        fields.push_back({ column, row, std::u16string(text) });
    }
    std::vector<Field> fields;
};

// Reads the text through a recording sink and returns the fields. The counts, cut flags and
// encoding go to result when the caller passes one.
std::vector<Field> Read(std::string_view text, CSVReader::Result* result = nullptr)
{
    Collect sink;
    CSVReader::Result r = CSVReader::Read(Bytes(text), &sink);
    if (result)
        *result = r;
    return sink.fields;
}

TEST(CSVReader, FieldRules)
{
    using F = std::vector<Field>;
    // Two rules explain the less obvious rows. Empty fields are reported between separators but
    // not at the end of a line, unless quoted: "a,b," gives two fields, while a pair of empty
    // quoted fields gives two empty ones. Quotes that do not enclose a whole field are text: with
    // an x behind the closing quote, or with no closing quote at all, the opening quote stays in
    // the field.
    const struct {
        const char* what;
        // A std::string and not a char pointer, so that the case with a NUL inside can carry its
        // full length of 5.
        std::string text;
        F fields;
    } cases[] = {
        { "quoted comma", "a,\"b,c\",d", F { { 0, 0, u"a" }, { 1, 0, u"b,c" }, { 2, 0, u"d" } } },
        { "doubled quote in quotes", "\"x\"\"y\"", F { { 0, 0, u"x\"y" } } },
        { "doubled quote unquoted", "x\"\"y", F { { 0, 0, u"x\"y" } } },
        { "text after the closing quote", "\"a\"x", F { { 0, 0, u"\"a\"x" } } },
        { "empty line advances the row", "a,b\r\n\r\nc", F { { 0, 0, u"a" }, { 1, 0, u"b" }, { 0, 2, u"c" } } },
        { "line break inside quotes", "\"l1\r\nl2\",x\r\ny",
            F { { 0, 0, u"l1\r\nl2" }, { 1, 0, u"x" }, { 0, 1, u"y" } } },
        { "CR LF is one line end", "a\r\nb", F { { 0, 0, u"a" }, { 0, 1, u"b" } } },
        { "LF CR is two", "a\n\rb", F { { 0, 0, u"a" }, { 0, 2, u"b" } } },
        { "lone CRs end lines", "a\rb\rc", F { { 0, 0, u"a" }, { 0, 1, u"b" }, { 0, 2, u"c" } } },
        { "empty field between", "a,,b", F { { 0, 0, u"a" }, { 1, 0, u"" }, { 2, 0, u"b" } } },
        { "empty trailing field is not entered", "a,b,\r\nc", F { { 0, 0, u"a" }, { 1, 0, u"b" }, { 0, 1, u"c" } } },
        { "quoted empty fields", "\"\",\"\"", F { { 0, 0, u"" }, { 1, 0, u"" } } },
        { "no final line break", "a,b", F { { 0, 0, u"a" }, { 1, 0, u"b" } } },
        { "unterminated quote runs to the end", "a,\"b,c\r\nd", F { { 0, 0, u"a" }, { 1, 0, u"\"b,c\r\nd" } } },
        { "blank before the quote", " \"a,b\"", F { { 0, 0, u" \"a" }, { 1, 0, u"b\"" } } },
        { "NUL is a character", std::string("a\0b,c", 5), F { { 0, 0, std::u16string(u"a\0b", 3) }, { 1, 0, u"c" } } },
        { "only line breaks", "\r\n\n\r", F {} },
        { "nothing", "", F {} },
        { "a lone quote", "\"", F { { 0, 0, u"\"" } } },
        { "two quotes then text", "\"\"x", F { { 0, 0, u"\"x" } } },
    };
    // Line ends are seen only through the row numbers. In "a\n\rb" the LF ends row 0 and the CR
    // ends the empty row 1, so b is in row 2; CR LF together would have put it in row 1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Read(c.text), c.fields);
    }
}

// The area reaches to the last field entered, not to the last line. The x behind three commas is
// in column 3 of row 1, which makes 4 columns and 2 rows; the blank lines after it add nothing.
TEST(CSVReader, UsedArea)
{
    CSVReader::Result r;
    Read("a\r\n,,,x\r\n\r\n\r\n", &r);
    EXPECT_EQ(r.rowCount, 2u);
    EXPECT_EQ(r.columnCount, 4u);
    EXPECT_FALSE(r.columnsCut);
    EXPECT_FALSE(r.rowsCut);
    // Counting without a sink gives the same area.
    CSVReader::Result counted = CSVReader::Read(Bytes("a\r\n,,,x\r\n\r\n\r\n"), nullptr);
    EXPECT_EQ(counted.rowCount, 2u);
    EXPECT_EQ(counted.columnCount, 4u);
}

TEST(CSVReader, Encodings)
{
    // The mark decides how bad bytes are treated. Behind a UTF-8 mark an ill-formed byte becomes
    // U+FFFD and the rest stays UTF-8. Without a mark a single ill-formed byte turns the whole
    // text into Windows-1252, so the valid pair C3 A9 is then read as two characters.
    const struct {
        const char* what;
        // The UTF-16 cases contain zero bytes and therefore need explicit lengths. Their literals
        // are split after \xFE because the letter a is a hex digit and would otherwise be read as
        // part of the escape. In the odd-byte case the final b has no second byte and becomes
        // U+FFFD.
        std::string bytes;
        CSVReader::Encoding encoding;
        std::vector<std::u16string> texts;
    } cases[] = {
        { "UTF-8", "caf\xC3\xA9,\xE2\x82\xAC,\xF0\x9F\x98\x80", CSVReader::Encoding::UTF8,
            { u"caf\u00E9", u"\u20AC", u"\U0001F600" } },
        { "mark skipped", "\xEF\xBB\xBF\"a\",b", CSVReader::Encoding::UTF8WithMark, { u"a", u"b" } },
        { "ill-formed after a mark", "\xEF\xBB\xBFx\xFFy,z", CSVReader::Encoding::UTF8WithMark, { u"x\uFFFDy", u"z" } },
        { "Windows-1252", "caf\xE9,\x80,\x93q\x94", CSVReader::Encoding::Windows1252,
            { u"caf\u00E9", u"\u20AC", u"\u201Cq\u201D" } },
        { "one stray byte makes all Windows-1252", "\xC3\xA9,\xE9", CSVReader::Encoding::Windows1252,
            { u"\u00C3\u00A9", u"\u00E9" } },
        { "UTF-16LE",
            std::string("\xFF\xFE"
                        "a\0,\0\xAC\x20\r\0\n\0b\0",
                14),
            CSVReader::Encoding::UTF16LE, { u"a", u"\u20AC", u"b" } },
        { "UTF-16BE", std::string("\xFE\xFF\0a\0,\xD8\x3D\xDE\x00", 10), CSVReader::Encoding::UTF16BE,
            { u"a", u"\U0001F600" } },
        { "UTF-16 odd byte",
            std::string("\xFF\xFE"
                        "a\0b",
                5),
            CSVReader::Encoding::UTF16LE, { u"a\uFFFD" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CSVReader::Result r;
        std::vector<Field> fields = Read(c.bytes, &r);
        EXPECT_EQ(r.encoding, c.encoding);
        std::vector<std::u16string> texts;
        // Only the texts are compared here; positions are covered by the field rules above.
        for (const Field& f : fields)
            texts.push_back(f.text);
        EXPECT_EQ(texts, c.texts);
    }
}

TEST(CSVReader, StopsAtTheSheetLimits)
{
    CSVLimits small;
    small.maxColumns = 3;
    small.maxRows = 2;
    // The small limits are meant for this test alone: the guard must live until the loop is done,
    // and the next test counts on the full limits again.
    ScopedCSVLimits scope(small);
    const struct {
        const char* what;
        std::string text;
        // A flag is set only if something that would have been entered was dropped. In "a,b,c,"
        // the fourth field is empty and last, so nothing is lost. In "a,,,,,," there are empty
        // fields past column 2 that do have a separator after them, so the columns count as cut.
        // Blank lines past the last row are no loss either.
        bool columnsCut, rowsCut;
        // The number of fields that fit. For the last case these are a, b and c from the first
        // line and e from the second; d and f are dropped.
        uint32_t fields;
    } cases[] = {
        { "exactly at both limits", "a,b,c\r\nd,e,f\r\n", false, false, 6 },
        { "a trailing empty field past the last column", "a,b,c,\r\nd", false, false, 4 },
        { "line breaks after the last row", "a\r\nb\r\n\r\n\n", false, false, 2 },
        { "a field past the last column", "a,b,c,d\r\ne", true, false, 4 },
        { "empty fields past the last column", "a,,,,,,\r\n", true, false, 3 },
        { "a row past the last row", "a\r\nb\r\nc", false, true, 2 },
        { "both", "a,b,c,d\r\ne\r\n\r\nf", true, true, 4 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CSVReader::Result r;
        std::vector<Field> fields = Read(c.text, &r);
        EXPECT_EQ(r.columnsCut, c.columnsCut);
        EXPECT_EQ(r.rowsCut, c.rowsCut);
        EXPECT_EQ(fields.size(), c.fields);
        // Whatever the input, a field outside the limits must not reach the sink.
        for (const Field& f : fields) {
            EXPECT_LT(f.column, 3u);
            EXPECT_LT(f.row, 2u);
        }
    }
}

TEST(CSVReader, HostileShapesAtFullLimits)
{
    // Ten million empty fields on one line: the sheet's 16,384 are entered,
    // the rest only counted.
    {
        std::string line(10'000'000, ',');
        CSVReader::Result r;
        std::vector<Field> fields = Read(line, &r);
        EXPECT_EQ(fields.size(), static_cast<size_t>(SheetLimits::kMaxColumns));
        EXPECT_EQ(r.columnCount, static_cast<uint32_t>(SheetLimits::kMaxColumns));
        EXPECT_TRUE(r.columnsCut);
    }
    // One row more than a sheet holds.
    {
        std::string rows;
        // The loop includes kMaxRows itself, which gives the one row too many.
        for (int32_t i = 0; i <= SheetLimits::kMaxRows; ++i)
            rows += "1\n";
        // A null sink only counts, so the test need not store a field for each row.
        CSVReader::Result r = CSVReader::Read(Bytes(rows), nullptr);
        EXPECT_EQ(r.rowCount, static_cast<uint32_t>(SheetLimits::kMaxRows));
        EXPECT_TRUE(r.rowsCut);
    }
    // An 8 MiB quoted field full of separators, quotes and line breaks is
    // one field.
    {
        std::string big = "\"";
        std::string body;
        // Each step appends a whole piece, so a doubled quote is never split at the end of the
        // body. Multiples of 7 are tested first: step 0 and step 21 add quotes, step 3 adds a
        // separator and a line break, step 1 adds letters.
        for (size_t i = 0; body.size() < (8u << 20); ++i)
            body += i % 7 == 0 ? "\"\"" : (i % 3 == 0 ? ",\r\n" : "abcdefgh");
        big += body + "\",z";
        CSVReader::Result r;
        std::vector<Field> fields = Read(big, &r);
        // The checks below index the list, so a wrong count has to end the test here.
        ASSERT_EQ(fields.size(), 2u);
        std::string expected;
        // Works out the expected text from the body: each pair of quotes counts as one, so the
        // second of the pair is skipped.
        for (size_t i = 0; i < body.size(); ++i) {
            expected.push_back(body[i]);
            if (body[i] == '"')
                ++i;
        }
        EXPECT_EQ(fields[0].text.size(), expected.size());
        // Compared with == inside EXPECT_TRUE so that a mismatch does not print two strings of 8
        // MiB.
        EXPECT_TRUE(fields[0].text == std::u16string(expected.begin(), expected.end()));
        EXPECT_EQ(fields[1].text, u"z");
    }
    // An unterminated quote over a megabyte of lines is one last field.
    {
        std::string text = "x,\"";
        while (text.size() < (1u << 20))
            text += "a,b\n";
        std::vector<Field> fields = Read(text);
        ASSERT_EQ(fields.size(), 2u);
        // The field is everything but the x and the comma. The opening quote is included, since
        // without a closing one it is ordinary text.
        EXPECT_EQ(fields[1].text.size(), text.size() - 2);
    }
}

TEST(CSVReader, EveryPrefixReads)
{
    // Has a mark, a doubled quote, a line break in quotes, a two-byte character, a lone CR, text
    // behind a closing quote and an open quote at the end, so the prefixes end in the middle of
    // each of these. The literal is split after \xBF so that the letter a does not join the
    // escape.
    const std::string fixture = "\xEF\xBB\xBF"
                                "a,\"b\"\"c\",\"d\r\ne\"\r\n\xC3\xA9,,\"\"\r\"x\"y\n\"open";
    for (size_t n = 0; n <= fixture.size(); ++n) {
        // At the end of a heap block of exactly n bytes, so an over-read is
        // caught.
        std::vector<uint8_t> copy(fixture.begin(), fixture.begin() + static_cast<ptrdiff_t>(n));
        Collect sink;
        CSVReader::Result r = CSVReader::Read(copy, &sink);
        // The whole fixture gives eight fields in four rows. The bound of ten leaves a little room
        // and still catches a reader that repeats fields at a cut.
        EXPECT_LE(sink.fields.size(), 10u);
        EXPECT_LE(r.rowCount, 4u);
    }
}

// Writes the rows to memory and returns the bytes. Since Finish is checked in here, the callers
// only need to compare the text.
std::string Written(const std::vector<std::vector<std::u16string>>& rows)
{
    Ref<MemoryOutputStream> stream = MemoryOutputStream::Create(0);
    CSVWriter writer(*stream.get());
    for (const auto& row : rows) {
        for (const auto& field : row)
            writer.WriteField(field);
        writer.EndRow();
    }
    // Must come before the data is taken: the writer sends its output in blocks, and Finish
    // completes it.
    EXPECT_TRUE(writer.Finish());
    const auto* data = stream->GetData();
    // A stream without data counts as empty output, which is what a table without rows has to
    // give.
    return data ? std::string(reinterpret_cast<const char*>(data->Bytes()), data->Length()) : std::string();
}

TEST(CSVWriter, QuotesEveryNonEmptyField)
{
    // An empty field writes nothing between its separators, so three fields give two commas with
    // nothing at the end. A quote inside a field is doubled.
    EXPECT_EQ(Written({ { u"1", u"", u"" }, { u"", u"", u"a\"b" } }), "\"1\",,\r\n,,\"a\"\"b\"\r\n");
    // No rows give no bytes at all, whereas a row with a single empty field still gives its line
    // end.
    EXPECT_EQ(Written({}), "");
    EXPECT_EQ(Written({ { u"" } }), "\r\n");
    EXPECT_EQ(Written({ { u"caf\u00E9", u"\U0001F600", u"x\r\ny,z" } }),
        "\"caf\xC3\xA9\",\"\xF0\x9F\x98\x80\",\"x\r\ny,z\"\r\n");
    // A lone surrogate becomes U+FFFD.
    EXPECT_EQ(Written({ { std::u16string(1, u'\xD800') + u"a", std::u16string(1, u'\xDC00') } }),
        "\"\xEF\xBF\xBD"
        "a\",\"\xEF\xBF\xBD\"\r\n");
}

TEST(CSVWriter, LongFieldsGoOutInBlocks)
{
    // The character takes one UTF-16 unit but two bytes in UTF-8, so the output is a little more
    // than six blocks.
    const std::u16string field(3 * CSVWriter::kBlockSize + 17, u'\u00E9');
    // Used here only to count the calls; its limit is far beyond what is written.
    FailingStream counter(UINT32_MAX);
    CSVWriter writer(counter);
    writer.WriteField(field);
    writer.EndRow();
    EXPECT_TRUE(writer.Finish());
    // Six calls or more show that the field was sent in pieces and not as one large write.
    EXPECT_GE(counter.calls, 6);
    // Two bytes for each character, plus 4 for the two quotes and the CR LF.
    EXPECT_EQ(writer.BytesWritten(), field.size() * 2 + 4);
}

TEST(CSVWriter, EmptyFieldsInBulkAreTheEmptyFieldsOneByOne)
{
    // Each case: a field before the run or none, the run's count; the run
    // must write what as many single empty fields write, a long one in
    // blocks.
    struct Case {
        // Null means that no field comes before the run, while u"" means that an empty one does.
        // With a count of 2 the latter puts three empty fields before the z.
        const char16_t* before;
        uint64_t count;
    } const cases[] = {
        { nullptr, 0 },
        { nullptr, 1 },
        { nullptr, 5 },
        { u"a", 0 },
        { u"a", 1 },
        { u"a", 3 },
        { u"", 2 },
        { nullptr, 3 * CSVWriter::kBlockSize + 5 },
        { u"b", 2 * CSVWriter::kBlockSize },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        // Writes the same row either way. The z behind the run shows whether the run left the
        // separators right: a, three empty fields and z make five fields and so four commas.
        auto write = [&](bool bulk, BaseBinaryOutputStream& stream) {
            CSVWriter writer(stream);
            if (c.before)
                writer.WriteField(c.before);
            if (bulk) {
                // A count of 0 must write nothing, not even a separator; two of the cases test
                // that.
                writer.WriteEmptyFields(c.count);
            } else {
                for (uint64_t i = 0; i < c.count; ++i)
                    writer.WriteField(u"");
            }
            writer.WriteField(u"z");
            writer.EndRow();
            EXPECT_TRUE(writer.Finish());
        };
        Ref<MemoryOutputStream> one = MemoryOutputStream::Create(0);
        Ref<MemoryOutputStream> bulk = MemoryOutputStream::Create(0);
        write(false, *one.get());
        write(true, *bulk.get());
        auto text = [](MemoryOutputStream& stream) {
            const auto* data = stream.GetData();
            return data ? std::string(reinterpret_cast<const char*>(data->Bytes()), data->Length()) : std::string();
        };
        EXPECT_EQ(text(*bulk.get()), text(*one.get()));
    }
    // A run goes out in blocks, and stops at a failed write.
    FailingStream stream(CSVWriter::kBlockSize * 2);
    CSVWriter writer(stream);
    // Written out in full this would be about a terabyte of commas, so the test can finish only if
    // the writer gives up at the failed write.
    writer.WriteEmptyFields(uint64_t(1) << 40);
    EXPECT_FALSE(writer.Finish());
    // Only bytes the stream accepted are counted. The three calls are two that succeeded and the
    // one that failed, so Finish made no further attempt.
    EXPECT_EQ(writer.BytesWritten(), 2 * CSVWriter::kBlockSize);
    EXPECT_EQ(stream.calls, 3);
}

TEST(CSVWriter, AFailedWriteSticks)
{
    FailingStream stream(100);
    CSVWriter writer(stream);
    // Each field takes 13 bytes with its quotes and separator, about 130,000 in all, against a
    // stream that takes 100. The writes therefore fail long before the loop ends, and the
    // remaining calls must be harmless.
    for (int i = 0; i < 10000; ++i)
        writer.WriteField(u"0123456789");
    writer.EndRow();
    EXPECT_FALSE(writer.Finish());
    EXPECT_TRUE(writer.Failed());
    // Taken after the failure: neither another field nor a second Finish may reach the stream
    // again.
    const int calls = stream.calls;
    writer.WriteField(u"more");
    EXPECT_FALSE(writer.Finish());
    EXPECT_EQ(stream.calls, calls);
    // The first block is already larger than the stream takes, so nothing counts as written.
    EXPECT_EQ(writer.BytesWritten(), 0u);
}

TEST(CSVCodec, RandomRowsRoundTrip)
{
    // A fixed seed, and a generator whose output the C++ standard defines, give the same rows on
    // each run, so a failure can be repeated.
    std::mt19937 rng(20240315);
    // Mostly characters that could upset the format: separator, quote, CR, LF and blanks, along
    // with characters of two and three bytes in UTF-8.
    const std::u16string alphabet = u"ab ,\"\r\n\u00E9\u20AC\t'";
    for (int round = 0; round < 50; ++round) {
        std::vector<std::vector<std::u16string>> rows(1 + rng() % 6);
        const size_t columns = 1 + rng() % 5;
        for (auto& row : rows) {
            row.resize(columns);
            for (auto& field : row) {
                const size_t length = rng() % 6;
                for (size_t i = 0; i < length; ++i)
                    field.push_back(alphabet[rng() % alphabet.size()]);
            }
            row.back() = u"end"; // every row reaches the last column
        }
        const std::string bytes = Written(rows);
        std::vector<Field> fields = Read(bytes);
        // Starts out full of empty strings, so a field the reader does not report compares equal
        // to an empty one that was written.
        std::vector<std::vector<std::u16string>> back(rows.size(), std::vector<std::u16string>(columns));
        for (const Field& f : fields) {
            // These guard the indexing below: a misread line break could give a row or column
            // outside the table.
            ASSERT_LT(f.row, back.size());
            ASSERT_LT(f.column, columns);
            back[f.row][f.column] = f.text;
        }
        // The written bytes go into the failure message, as the random rows are not visible
        // otherwise.
        EXPECT_EQ(back, rows) << bytes;
    }
}

// The corpus's generated CSV files: each record, padded to the widest, is
// the sheet's row as we read it (a trailing empty field is not entered, and
// reads as the empty cell it stands for).
TEST(CSVCodec, CorpusRecords)
{
    const std::filesystem::path shared = KELMO_SHARED_DIR;
    const std::filesystem::path dir = shared / "corpus" / "generated";
    // The corpus is optional; without the first file the test is skipped, not failed.
    if (std::string(KELMO_SHARED_DIR).empty() || !std::filesystem::exists(dir / "gen-csv-rfc4180.csv"))
        GTEST_SKIP() << "corpus not found under KELMO_SHARED_DIR";
    using Rows = std::vector<std::vector<std::u16string>>;
    const struct {
        const char* file;
        CSVReader::Encoding encoding;
        // Every record is as wide as the widest one in its file. In the second file that is the
        // row ending in "extra", so the others are filled up to four columns.
        Rows records;
    } cases[] = {
        { "gen-csv-rfc4180.csv", CSVReader::Encoding::UTF8,
            Rows {
                { u"id", u"name", u"note", u"amount", u"date" },
                { u"1", u"Plain", u"simple value", u"10.5", u"2024-03-15" },
                { u"2", u"Comma, inside", u"has \"double quotes\" inside", u"-3", u"2024-01-01" },
                { u"3", u"Multi\nline", u"first line\r\nsecond line", u"1e3", u"15/03/2024" },
                { u"4", u"\u00DCn\u00EFc\u00F6d\u00E9",
                    u"\u0395\u03BB\u03BB\u03B7\u03BD\u03B9\u03BA\u03AC \u65E5\u672C\u8A9E \U0001F600 "
                    u"\u05E2\u05D1\u05E8\u05D9\u05EA",
                    u"0", u"" },
                { u"5", u"", u"  leading and trailing spaces  ", u"007", u"not a date" },
                { u"6", u"=1+1", u"formula-looking text", u"1,234.5", u"2024-02-29" },
            } },
        { "gen-csv-bom-lf.csv", CSVReader::Encoding::UTF8WithMark,
            Rows {
                { u"a", u"b", u"c", u"" },
                { u"1", u"", u"3", u"" },
                { u"only one", u"", u"", u"" },
                { u"x", u"y", u"z", u"extra" },
                { u"", u"", u"", u"" },
            } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Opened in binary so that line ends arrive unchanged: one record has a bare LF in a field
        // and a CR LF in the next, and both must survive.
        std::ifstream in(dir / c.file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        CSVReader::Result r;
        std::vector<Field> fields = Read(bytes, &r);
        EXPECT_EQ(r.encoding, c.encoding);
        // Ends this test on a wrong row count, before the tables are compared.
        ASSERT_EQ(r.rowCount, c.records.size());
        // Sized by the reader's own counts and empty at first. A field that was not entered stays
        // empty, which matches the padding in the records.
        Rows sheet(r.rowCount, std::vector<std::u16string>(r.columnCount));
        for (const Field& f : fields)
            sheet[f.row][f.column] = f.text;
        EXPECT_EQ(sheet, c.records);
    }
}

} // namespace
