// The CSV reader over arbitrary bytes, with the sheet's caps lowered so that
// the limit paths are reached, and each separator; every field read is
// written back and must read again as the same fields. Checked: no crash,
// fields within the caps and in reading order, and the writer's output
// reading back as what was written.

#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/Spreadsheet/CSV/CSVReader.h"
#include "Engine/Spreadsheet/CSV/CSVWriter.h"
#include "Engine/SpreadsheetBase/SheetLimits.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

using namespace kelmo;

namespace {

struct Field {
    uint32_t column, row;
    std::u16string text;
};

class Collect final : public CSVReader::FieldSink {
public:
    void AddField(uint32_t column, uint32_t row, std::u16string_view text) override
    {
        if (!fields.empty()) {
            const Field& last = fields.back();
            // Fields come row by row, left to right.
            if (row < last.row || (row == last.row && column <= last.column))
                std::abort();
        }
        if (column >= CSVLimits::Current().maxColumns || row >= CSVLimits::Current().maxRows)
            std::abort();
        fields.push_back({ column, row, std::u16string(text) });
    }
    std::vector<Field> fields;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CSVLimits small;
    small.maxColumns = 8;
    small.maxRows = 16;
    ScopedCSVLimits scope(small);
    for (char separator : { ',', ';', '\t', '"' }) {
        Collect sink;
        const CSVReader::Result result = CSVReader::Read({ data, size }, &sink, separator);
        if (result.rowCount > small.maxRows || result.columnCount > small.maxColumns)
            std::abort();
        if (separator != ',')
            continue;
        // Written as a sheet and read again: the same texts in the same
        // places.
        Ref<MemoryOutputStream> stream = MemoryOutputStream::Create(0);
        CSVWriter writer(*stream.get());
        size_t next = 0;
        for (uint32_t row = 0; row < result.rowCount; ++row) {
            for (uint32_t column = 0; column < result.columnCount; ++column) {
                const Field* f
                    = next < sink.fields.size() && sink.fields[next].row == row && sink.fields[next].column == column
                    ? &sink.fields[next++]
                    : nullptr;
                writer.WriteField(f ? std::u16string_view(f->text) : std::u16string_view());
            }
            writer.EndRow();
        }
        if (!writer.Finish())
            std::abort();
        uint32_t count = 0;
        const uint8_t* bytes = stream->GetBytes(&count);
        Collect again;
        CSVReader::Read({ bytes, count }, &again);
        for (const Field& f : sink.fields) {
            if (f.text.empty())
                continue;
            bool found = false;
            for (const Field& g : again.fields)
                found |= g.row == f.row && g.column == f.column && g.text == f.text;
            // A lone surrogate cannot come out of the reader, so every text
            // survives the UTF-8 round trip.
            if (!found)
                std::abort();
        }
    }
    return 0;
}
