// The XLSX styles part: opening a bloated part (60,000 xfs, 10,000 fonts,
// 5,000 fills) and reading the formats of 1,000 cells, against openpyxl
// loading the same workbook; and 10,000 distinct model formats written as
// xfs for 100,000 cells, against openpyxl writing the same formats. The
// peer runs in the same process run (bench/xlsx_styles_openpyxl_peer.py).

#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/Base/Zip/ZipHelper.h"
#include "Engine/Spreadsheet/Formats/CellFormat.h"
#include "Engine/XLSX/XLSXDocument.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace kelmo;

// Runs the peer script through the shell, reads the first line of its standard output and takes
// the number after "seconds=". The result is 0 if the pipe does not open or the marker is absent.
// The openpyxl_s counter is set in every case but a failed popen, so a 0 there means no usable
// figure came back.
double PeerSeconds(const std::string& arguments, benchmark::State& state)
{
    // The arguments go into the command unquoted, so the shell splits them at spaces: "open
    // /tmp/x" reaches the script as two arguments.
    std::string command
        = std::string("/usr/bin/python3 ") + KELMO_BENCH_SOURCE_DIR + "/xlsx_styles_openpyxl_peer.py " + arguments;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return 0;
    char line[512] = {};
    std::string text = std::fgets(line, sizeof line, pipe) ? line : "";
    pclose(pipe);
    // The marker is eight characters long, hence the + 8; atof stops at the first character that
    // is not part of a number, such as the line end.
    size_t at = text.find("seconds=");
    double seconds = at == std::string::npos ? 0 : std::atof(text.c_str() + at + 8);
    state.counters["openpyxl_s"] = seconds;
    return seconds;
}

// Packs name and text pairs into one archive held in memory. Each span only views the caller's
// string, so the entries have to stay alive while their files are zipped.
Ref<Data> Zip(const std::vector<std::pair<std::string, std::string>>& entries)
{
    Ref<MutableArray> files = MutableArray::Create();
    for (const auto& [name, text] : entries) {
        std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
        files->Add(RefPtr<Object>(ZipHelper::CreateZippedFile(String::CreateFromUTF8Lossy(name).get(), bytes, true)));
    }
    Ref<MemoryOutputStream> stream = MemoryOutputStream::Create(1 << 20);
    ZipHelper::WriteZipFileToStream(stream.get(), files.get());
    uint32_t length = 0;
    const uint8_t* bytes = stream->GetBytes(&length);
    return Data::Create(std::span<const uint8_t>(bytes, length));
}

constexpr const char* kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

// A workbook of one sheet: cells A1.. each of style s, and the styles body.
Ref<Data> Workbook(const std::string& styles, const std::vector<int>& cellStyles)
{
    // Row numbers start at 1 while the vector starts at 0: cellStyles[0] becomes cell A1 in row 1.
    // Every cell holds the value 1, so only the style index differs between them.
    std::ostringstream sheet;
    sheet << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet xmlns=\"" << kMain << "\"><sheetData>";
    for (size_t i = 0; i < cellStyles.size(); ++i)
        sheet << "<row r=\"" << i + 1 << "\"><c r=\"A" << i + 1 << "\" s=\"" << cellStyles[i]
              << "\"><v>1</v></c></row>";
    sheet << "</sheetData></worksheet>";
    // Serves twice: as the namespace behind the r: prefix, and as the stem of the relationship
    // types that end in /officeDocument, /worksheet and /styles.
    std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    // A reader finds the parts by following relationships: the root one names xl/workbook.xml,
    // whose own relationships name the sheet and the styles with targets relative to xl/. The r:id
    // of the sheet element must equal the rId1 of that second list. The styles text is inserted as
    // it stands, so it has to be well-formed children of styleSheet.
    return Zip({ { "[Content_Types].xml",
                     "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types "
                     "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Default "
                     "Extension=\"rels\" "
                     "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/><Default "
                     "Extension=\"xml\" ContentType=\"application/xml\"/><Override PartName=\"/xl/workbook.xml\" "
                     "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
                     "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
                     "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
                     "<Override PartName=\"/xl/styles.xml\" "
                     "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/></"
                     "Types>" },
        { "_rels/.rels",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
            "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" Type=\""
                + rel + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>" },
        { "xl/workbook.xml",
            std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook xmlns=\"") + kMain + "\" xmlns:r=\"" + rel
                + "\"><sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>" },
        { "xl/_rels/workbook.xml.rels",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
            "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" Type=\""
                + rel + "/worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" Type=\"" + rel
                + "/styles\" Target=\"styles.xml\"/></Relationships>" },
        { "xl/worksheets/sheet1.xml", sheet.str() },
        { "xl/styles.xml",
            std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><styleSheet xmlns=\"") + kMain + "\">" + styles
                + "</styleSheet>" } });
}

// Builds the styles body that Workbook wraps. The counts written in the attributes are literals,
// so changing a loop bound means changing its count too.
std::string BloatedStyles()
{
    std::ostringstream body;
    body << "<fonts count=\"10000\">";
    // Adding i to 0x100000 keeps the colour at six hex digits with no padding. The hex setting
    // stays on the stream until std::dec, without which the font name and the later sizes would
    // come out in hex. Font 9999 gets size 27, colour FF10270F and the name "Font 9999".
    for (int i = 0; i < 10000; ++i)
        body << "<font><sz val=\"" << 8 + i % 20 << "\"/><color rgb=\"FF" << std::hex << 0x100000 + i << std::dec
             << "\"/><name val=\"Font " << i << "\"/></font>";
    body << "</fonts><fills count=\"5000\">";
    for (int i = 0; i < 5000; ++i)
        body << "<fill><patternFill patternType=\"solid\"><fgColor rgb=\"FF" << std::hex << 0x200000 + i << std::dec
             << "\"/><bgColor indexed=\"64\"/></patternFill></fill>";
    // One border and one base xf are enough, since every cell xf below refers to index 0 of both.
    body << "</fills><borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
            "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
            "<cellXfs count=\"60000\">";
    // No numFmts element is written, so ids 14 and 0 have to resolve without a declared code. As
    // 5,000 divides 10,000, a font always meets the same fill: xf 12345 has format 14, font 2345
    // and fill 2345.
    for (int i = 0; i < 60000; ++i)
        body << "<xf numFmtId=\"" << (i % 3 == 0 ? 14 : 0) << "\" fontId=\"" << i % 10000 << "\" fillId=\"" << i % 5000
             << "\" borderId=\"0\" xfId=\"0\" applyFont=\"1\" applyFill=\"1\"/>";
    body << "</cellXfs>";
    return body.str();
}

void BM_OpenBloatedAndRead1000Formats(benchmark::State& state)
{
    // Steps of 59 spread the reads over the table and stay inside it: the last index is 999 * 59 =
    // 58,941, below 60,000. Since 59 shares no factor with 10,000 or 5,000, the 1,000 cells also
    // reach 1,000 different fonts and 1,000 different fills.
    std::vector<int> cells;
    for (int i = 0; i < 1000; ++i)
        cells.push_back(i * 59);
    Ref<Data> data = Workbook(BloatedStyles(), cells);
    const std::string path = "/tmp/kelmo-bench-styles-bloated.xlsx";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // peer is told to open it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data->Bytes()), data->Length());
    uint64_t parsed = 0;
    for (auto _ : state) {
        // A new package on each pass keeps the cost of opening inside the measured time, and
        // nothing read by an earlier pass is reused.
        Ref<XLSXDocument> package = XLSXDocument::Create();
        package->ReadFromData(data);
        XLSXStyles* styles = package->GetXLSXWorkbook()->GetXLSXStyles();
        for (int index : cells) {
            XLSXXfStyle* xf = styles->GetXLSXCellXf(index);
            benchmark::DoNotOptimize(styles->GetXLSXFontStyle(xf->GetFontId())->GetFontSize());
            benchmark::DoNotOptimize(styles->GetXLSXFillStyle(xf->GetFillId())->GetPatternType());
            benchmark::DoNotOptimize(styles->ResolveNumFmtCode(xf->GetNumberFormatId()));
        }
        // Copied out here because the styles go away with the package when the pass ends.
        parsed = styles->GetParsedEntryCount();
    }
    state.counters["entries_parsed"] = static_cast<double>(parsed);
    // Run after the loop, so the peer's time does not enter ours.
    PeerSeconds("open " + path, state);
}
BENCHMARK(BM_OpenBloatedAndRead1000Formats)->Unit(benchmark::kMillisecond)->Iterations(1);

// 10,000 distinct formats over 1,000 fonts, 500 fills, 100 borders and 50
// number formats, then 100,000 cells each given one of them, and the
// package saved in memory.
void BM_AddDistinctFormats(benchmark::State& state)
{
    const std::string base = "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
                             "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill "
                             "patternType=\"gray125\"/></fill></fills><borders count=\"1\"><border/></borders>"
                             "<cellXfs count=\"1\"><xf/></cellXfs>";
    Ref<Data> data = Workbook(base, { 0 });
    // Fifty names times twenty sizes give 1,000 different fonts: i = 999 is "Font 49" at size 27.
    std::vector<Ref<CellFontFormat>> fonts;
    for (int i = 0; i < 1000; ++i)
        fonts.push_back(CellFontFormat::Create(String::CreateFromUTF8Lossy("Font " + std::to_string(i % 50)).get(),
            false, false, 8 + i / 50, 0, 0, i % 2, i % 3 == 0, false, false, false, 0, 0, 0x000000FF));
    // The index is shifted up one byte and the low byte stays 0xFF, so each fill has its own
    // colour: i = 499 gives 0x1001F3FF.
    std::vector<Ref<CellFillFormat>> fills;
    for (int i = 0; i < 500; ++i)
        fills.push_back(CellFillFormat::Create(static_cast<uint32_t>(0x10000000 + i * 0x100) | 0xFF, nullptr));
    // The first argument repeats after 13 borders, but the colour differs for each i, which keeps
    // all 100 apart.
    std::vector<Ref<CellBorderFormat>> borders;
    for (int i = 0; i < 100; ++i)
        borders.push_back(CellBorderFormat::Create(
            1 + i % 13, false, static_cast<uint32_t>(i << 8) | 0xFF, 1, true, 0, 0, false, 0, 0, false, 0));
    // The first ten codes differ in their number of decimals; from i = 10 a quoted suffix keeps
    // the repeats apart, so i = 12 gives 0.000"u12".
    std::vector<Ref<CellNumberFormat>> numbers;
    for (int i = 0; i < 50; ++i)
        numbers.push_back(CellNumberFormat::CreateCustomFormat(String::CreateFromUTF8Lossy(
            "0." + std::string(1 + i % 10, '0') + (i >= 10 ? "\"u" + std::to_string(i) + "\"" : ""))
                                                                   .get()));
    uint64_t fontsAfter = 0, xfsAfter = 0;
    for (auto _ : state) {
        // Loading the package and resetting the ids are left out of the time. The format objects
        // outlive the package, so their ids are put back to 0xFFFF to start each pass alike.
        state.PauseTiming();
        Ref<XLSXDocument> package = XLSXDocument::Create();
        package->ReadFromData(data);
        XLSXWorkbook* workbook = package->GetXLSXWorkbook();
        XLSXSheet* sheet = workbook->GetSheet(0);
        for (auto& f : fonts)
            f->SetXLSXFormatId_(0xFFFF);
        for (auto& f : fills)
            f->SetXLSXFormatId_(0xFFFF);
        for (auto& b : borders)
            b->SetXLSXFormatId_(0xFFFF);
        for (auto& n : numbers)
            n->SetXLSXFormatId_(0xFFFF);
        state.ResumeTiming();
        std::vector<int32_t> xfs;
        for (int i = 0; i < 10000; ++i) {
            // Format 1234 takes number format 34, font 234, border 34 and fill 176. The fill moves
            // on only every seventh format, so font 234 comes back at 2234 with another fill, 319.
            Ref<CellFormat> format = CellFormat::Create(0xFFFFFFFF, numbers[i % 50], nullptr, fonts[i % 1000],
                borders[i % 100], fills[(i / 7) % 500], nullptr, 0);
            xfs.push_back(workbook->AddXLSXCellXf(format.get()));
        }
        // The first index runs from 0 to 9 and the second from 0 to 9,999; each entry of xfs is
        // used ten times. Cell 12345 lands at 5, 1234 with the style xfs[2345].
        for (int cell = 0; cell < 100000; ++cell)
            sheet->SetCellNumericValue(cell % 10, cell / 10, cell)->SetStyleIndex(xfs[cell % 10000]);
        // Saved in memory, as the peer saves.
        benchmark::DoNotOptimize(package->SaveToData());
        // Both sizes are taken after the save and before the package is released at the end of the
        // pass.
        fontsAfter = workbook->GetXLSXStyles()->GetXLSXFontStyles().size();
        xfsAfter = workbook->GetXLSXStyles()->GetXLSXCellXfs().size();
    }
    state.counters["fonts"] = static_cast<double>(fontsAfter);
    state.counters["xfs"] = static_cast<double>(xfsAfter);
    PeerSeconds("write", state);
}
BENCHMARK(BM_AddDistinctFormats)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
