// Walks binary workbook streams by their 4-byte headers and BOF/EOF
// nesting, reads every record of a class the engine has, writes it back and
// says whether the bytes came back the same, changed only where the record
// class normalises (which), or different. Also prints the read values the
// reader checks compare with an independent reader, and the cell-format
// checksum.
//
//   kelmo_xls_records walk [--json] [--values] FILE...
//
// A FILE is a compound file (its Workbook or Book stream is walked) or a
// bare stream as another program extracted it.

#include "Engine/Base/CompoundFile/CompoundFileHelper.h"
#include "Engine/Base/Streams/LittleEndian.h"
#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/OfficeBinary/MsoCrc32Compute.h"
#include "Engine/XLS/XLSCellValueRecords.h"
#include "Engine/XLS/XLSDataValidation.h"
#include "Engine/XLS/XLSExtendedFormats.h"
#include "Engine/XLS/XLSDocumentRecord.h"
#include "Engine/XLS/XLSRecordClasses.h"
#include "Engine/XLS/XLSFontFormatPalette.h"
#include "Engine/XLS/XLSFormulaRecords.h"
#include "Engine/XLS/XLSGlobalsRecords.h"
#include "Engine/XLS/XLSNameRecords.h"
#include "Engine/XLS/XLSRowColumnRecords.h"
#include "Engine/XLS/XLSSheetRecords.h"
#include "Engine/XLS/XLSSheetViewRecords.h"
#include "Platform/Foundation/String.h"
#include "XLSNormalisations.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

using namespace kelmo;
using namespace kelmo::LittleEndian;

namespace {

// Gives null for a number that XLSRecordClasses has no class for; Walk relies on that null to step
// over the body unread.
RefPtr<XLSRecord> MakeRecord(uint16_t number)
{
    return XLSRecordClasses::Create(number);
}

std::vector<uint8_t> ReadFile(const char* path)
{
    // A path that cannot be opened gives an empty vector here, not an error, so callers see it as
    // a file of no bytes.
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

RefPtr<Data> WorkbookStream(const char* path)
{
    std::vector<uint8_t> bytes = ReadFile(path);
    // Without the compound signature the bytes are taken to be the workbook stream itself and are
    // moved into the Data, so nothing after this return may use them.
    if (!CompoundFileHelper::HasCompoundFileSignature(bytes))
        return Data::Create(std::move(bytes));
    Ref<String> name = String::CreateFromUTF8Lossy(path);
    uint32_t length = 0;
    // The compound file is read by its path, not from the bytes already loaded. Workbook is tried
    // first and Book only when that gives null; null from both reaches main, which prints "none"
    // for the file.
    RefPtr<Data> stream
        = CompoundFileHelper::ReadStreamFromCompoundFile(name.get(), String::Create(u"\\Workbook").get(), &length);
    if (!stream)
        stream = CompoundFileHelper::ReadStreamFromCompoundFile(name.get(), String::Create(u"\\Book").get(), &length);
    return stream;
}

// Text writes its value inside a wrapper for the one-letter label "t": four characters before it
// and one after, hence substr(4, size - 5). An output of 12 characters keeps 7. A longer label
// would shift these offsets.
std::string Escaped(std::u16string_view text)
{
    std::string out;
    XLSDescribe::Text(out, "t", text);
    return out.substr(4, out.size() - 5);
}

// Tallies for one record class, summed over every file of the run. A BIFF5 record that reads well
// adds to none of the four, so its class can show a line of zeros.
struct Counts {
    uint64_t same = 0, normalised = 0, differs = 0, failed = 0;
};

// One Walker serves the whole run: the two flags steer what Walk prints, while the maps and the
// list gather results that main prints after the last file. State that belongs to a single stream
// lives in Walk's locals instead.
struct Walker {
    bool json = false;
    bool values = false;
    std::map<std::string, Counts> counts;
    std::map<std::string, uint64_t> normalisations;
    std::vector<std::string> differences;

    void Walk(const char* path, const Data& data)
    {
        Ref<MemoryInputStream> stream = MemoryInputStream::Create(data.Bytes(), static_cast<uint32_t>(data.Length()));
        // One helper is shared by all reads and writes of this stream, and IsBiff8 is asked of it
        // after records have been read. A new one for each stream keeps one workbook's state from
        // reaching the next.
        Ref<XLSRecordReadWriteHelper> helper = XLSRecordReadWriteHelper::Create();
        uint32_t total = stream->GetLength();
        // Streams before BIFF5 open with other BOF numbers and lay out their
        // records otherwise; they are not read here.
        if (total < 4 || LoadU16(data.Bytes()) != BOF::kRecordNumber) {
            std::printf("older %s\n", path);
            return;
        }
        // Counts the open substreams: 0 between them, 1 inside a sheet or the globals, 2 or more
        // inside something nested, such as a chart in a sheet.
        int depth = 0;
        // Offset of the outermost BOF. It is the first number on the cell, merge, note and view
        // lines, and so tells the sheets apart in the output.
        uint32_t substream = 0;
        bool globals = false;
        std::vector<std::vector<uint8_t>> xfBodies;
        uint32_t xfcrcCount = 0, xfcrcStored = 0;
        bool hasXfcrc = false;
        // A header needs four bytes, so up to three trailing bytes are ignored. A body cut short
        // by the end of the stream also ends the walk, and the totals up to there are kept.
        while (stream->GetBytesRemaining() >= 4) {
            uint32_t start = stream->GetOffset();
            uint16_t number = stream->ReadUShort();
            uint16_t length = stream->ReadUShort();
            if (stream->GetBytesRemaining() < length)
                break;
            if (number == BOF::kRecordNumber) {
                // Tested before the depth is raised, so a nested BOF leaves substream at the
                // offset of the sheet that holds it.
                if (depth == 0) {
                    substream = start;
                    if (values)
                        std::printf("substream %u\n", start);
                }
                ++depth;
            }
            // Bodies after FilePass are encrypted: nothing to read there.
            if (number == 0x002F) {
                std::printf("encrypted %s\n", path);
                // Leaves the loop, not the method: the XFCRC comparison below still runs on
                // whatever was gathered before this record.
                break;
            }
            RefPtr<XLSRecord> record = MakeRecord(number);
            if (!record) {
                stream->Skip(length);
                // 0x000A closes the innermost substream. The depth test keeps a stray one from
                // taking the count below zero, where it would wrongly make later records look
                // outermost.
                if (number == 0x000A && depth > 0)
                    --depth;
                continue;
            }
            // The read may go on into the Continue records that follow, so the stream can rightly
            // end past this record's own length. The end is therefore taken from the stream, not
            // worked out from the header.
            bool read = record->ReadFromStreamWithContinueRecords(helper.get(), stream.get(), length);
            uint32_t end = stream->GetOffset();
            // A record at 100 with length 8 has to end at 112 or later, and within the stream.
            // Anything else is reported and the stated end used, which the earlier length check
            // has shown to lie inside the stream.
            if (end < start + 4 + length || end > total) {
                std::printf("# %s: record 0x%04x at %u did not end at its stated end\n", path, number, start);
                end = start + 4 + length;
            }
            // Puts the stream on the next header even when the read stopped early or ran over;
            // without this one bad record would throw off all that follow.
            stream->SetOffset(end);
            auto* bof = DynamicCast<BOF>(record.get());
            // The depth was already raised for this BOF, so 1 means an outermost one. Nested BOFs
            // leave globals as it was.
            if (bof && depth == 1)
                globals = bof->Getdt() == BOF::kGlobals;
            std::string name = record->GetClassName();
            Counts& count = counts[name];
            if (!read) {
                // A failed record is neither written back nor used for values. The stream already
                // stands at its end, so the walk carries on with the next header.
                ++count.failed;
                if (json)
                    std::printf(
                        "{\"offset\":%u,\"rt\":%u,\"class\":\"%s\",\"read\":false}\n", start, number, name.c_str());
                continue;
            }
            // A DVal writes the number of its rules, which are its children in
            // a substream; here they are the Dv records that follow it.
            uint32_t following = 0;
            // The loop below looks ahead by offset and does not move the stream, so the Dv records
            // are still walked and checked in their own turn. Their number also goes to
            // XLSNormalise.
            if (auto* dval = DynamicCast<DVal>(record.get())) {
                for (uint32_t at = end; total - at >= 4 && LoadU16(data.Bytes() + at) == Dv::kRecordNumber;
                     at += 4 + LoadU16(data.Bytes() + at + 2), ++following)
                    dval->AddChildRecord(XLSDocumentRecord::Create(Dv::kRecordNumber));
            }
            // The comparison covers the four header bytes and any Continue records the read took
            // in, so a record split at another point on writing counts as changed.
            const uint8_t* original = data.Bytes() + start;
            uint32_t originalLength = end - start;
            Ref<MemoryOutputStream> out = MemoryOutputStream::Create(originalLength);
            bool written = record->WriteToStreamWithContinueRecords(number, helper.get(), out.get());
            uint32_t outLength = 0;
            const uint8_t* outBytes = out->GetBytes(&outLength);
            std::string verdict;
            // Asked before the bytes are compared, so an older workbook's record gets the verdict
            // "read" even if its bytes happen to match.
            if (!helper->IsBiff8()) {
                // BIFF5 workbooks are read, never written (their saves are
                // refused): their older record forms are not written back.
                verdict = "read";
            } else if (written && outLength == originalLength && std::memcmp(outBytes, original, outLength) == 0) {
                verdict = "same";
                ++count.same;
            } else {
                // XLSNormalise edits this copy into the bytes the writer is expected to give and
                // names each change it made. It is asked only when no Continue record was taken
                // in, that is when the span is the header plus the stated length.
                std::vector<uint8_t> expected(original, original + originalLength);
                std::vector<std::string> applied;
                if (originalLength == 4u + length)
                    applied = XLSNormalise(*record, helper->IsBiff8(), expected, following);
                // All parts must hold: the write succeeded, at least one named change applied, and
                // the output equals the edited copy exactly. A known change together with an
                // unknown one therefore still counts as "differs".
                if (written && !applied.empty() && outLength == expected.size()
                    && std::memcmp(outBytes, expected.data(), outLength) == 0) {
                    verdict = "normalised";
                    ++count.normalised;
                    for (auto& what : applied) {
                        verdict += ' ';
                        verdict += what;
                        // Keyed by class and change together, so the same change in two classes is
                        // counted apart.
                        ++normalisations[name + " " + what];
                    }
                } else {
                    verdict = "differs";
                    ++count.differs;
                    // Caps the listed places at 200 over the whole run; the differs count goes on
                    // rising past that.
                    if (differences.size() < 200)
                        differences.push_back(std::string(path) + " " + name + " at " + std::to_string(start));
                }
            }
            // The verdict of a single record is shown only here. Without --json it is seen through
            // the totals and the list of differences.
            if (json) {
                std::string fields;
                record->DescribeFields(fields);
                std::printf("{\"offset\":%u,\"rt\":%u,\"class\":\"%s\",\"fields\":\"%s\",\"write\":\"%s\"}\n", start,
                    number, name.c_str(), Escaped(std::u16string(fields.begin(), fields.end())).c_str(),
                    verdict.c_str());
            }
            if (auto* xf = DynamicCast<XF>(record.get()); xf && globals) {
                // Written without the record header, since the checksum runs over the bodies
                // alone. The bytes are what the engine writes for the XF, not those read from the
                // file, so a wrongly written format shows up in the checksum.
                Ref<MemoryOutputStream> body = MemoryOutputStream::Create(20);
                xf->WriteToStream(helper.get(), body.get());
                uint32_t n = 0;
                const uint8_t* bytes = body->GetBytes(&n);
                xfBodies.emplace_back(bytes, bytes + n);
            }
            if (auto* crc = DynamicCast<XFCRC>(record.get()); crc && globals) {
                // Only remembered here; the sum is worked out after the loop, when all the XF
                // bodies have been gathered, whichever order the records came in.
                hasXfcrc = true;
                xfcrcCount = crc->Getcxfs();
                xfcrcStored = crc->Getcrc();
            }
            // Records of a substream nested in a sheet (an embedded chart's
            // cached series data) are not the sheet's cells.
            if (values && depth == 1)
                PrintValues(*record, substream, globals);
        }
        if (hasXfcrc) {
            // Each result seeds the next call, so the sum depends on the order of the XFs. The
            // loop stops at the smaller of the stored count and the bodies found, and both counts
            // are printed so that a mismatch can be seen beside the two sums.
            uint32_t computed = 0;
            for (size_t i = 0; i < xfBodies.size() && i < xfcrcCount; ++i)
                computed = MsoCrc32Compute::CRC(computed, xfBodies[i]);
            std::printf("xfcrc %s %u %zu %u %u\n", path, xfcrcCount, xfBodies.size(), xfcrcStored, computed);
        }
    }

    void PrintCell(
        uint32_t substream, uint32_t row, uint32_t col, const char* kind, uint32_t xf, const std::string& value)
    {
        std::printf("cell %u %u %u %s %u %s\n", substream, row, col, kind, xf, value.c_str());
    }

    static std::string Bits(double value)
    {
        // Prints the bit pattern, not a decimal, so the compared values cannot differ by rounding:
        // 1.0 gives 3ff0000000000000. Sixteen digits and the closing null fit in the 20 bytes.
        uint64_t bits;
        std::memcpy(&bits, &value, 8);
        char buffer[20];
        std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(bits));
        return buffer;
    }

    // A chain of casts in which the first match prints and ends it. Cell and sheet-view records
    // come first and print for any substream; the branches below the globals test print only for
    // workbook-wide records.
    void PrintValues(XLSRecord& record, uint32_t substream, bool globals)
    {
        if (auto* cell = DynamicCast<Blank>(&record))
            PrintCell(substream, cell->Getrw(), cell->Getcol(), "blank", cell->Getixfe(), "-");
        else if (auto* number = DynamicCast<XLS_Number>(&record))
            PrintCell(
                substream, number->Getrw(), number->Getcol(), "number", number->Getixfe(), Bits(number->Getnum()));
        else if (auto* rk = DynamicCast<RK>(&record))
            PrintCell(substream, rk->Getrw(), rk->Getcol(), "number", rk->Getixfe(), Bits(rk->GetValue()));
        else if (auto* boolErr = DynamicCast<BoolErr>(&record))
            PrintCell(substream, boolErr->Getrw(), boolErr->Getcol(), boolErr->IsBool() ? "bool" : "error",
                boolErr->Getixfe(),
                std::to_string(boolErr->IsBool() ? (boolErr->GetBoolValue() ? 1 : 0) : boolErr->GetErrorValue()));
        else if (auto* label = DynamicCast<LabelSst>(&record))
            PrintCell(substream, label->Getrw(), label->Getcol(), "text", label->Getixfe(), "-");
        else if (auto* mulRk = DynamicCast<MulRk>(&record)) {
            // One record spreads over neighbouring columns: a first column of 2 and a count of 3
            // print cells in columns 2, 3 and 4, each with its own format index.
            for (uint32_t i = 0; i < mulRk->GetCellCount(); ++i)
                PrintCell(substream, mulRk->Getrw(), mulRk->GetcolFirst() + i, "number", mulRk->GetIXFE(i),
                    Bits(mulRk->GetValue(i)));
        } else if (auto* mulBlank = DynamicCast<MulBlank>(&record)) {
            for (uint32_t i = 0; i < mulBlank->GetCellCount(); ++i)
                PrintCell(
                    substream, mulBlank->Getrw(), mulBlank->GetcolFirst() + i, "blank", mulBlank->GetRGIXFE(i), "-");
        } else if (auto* formula = DynamicCast<Formula>(&record)) {
            const char* kind = "number";
            std::string value;
            if (formula->IsNumberResult()) {
                value = Bits(formula->GetNumberResult());
            } else {
                // Types 0 and 3 both print as text. The value is taken from Getbyte(3) whatever
                // the type, so a text result shows that number and not the string.
                uint8_t type = formula->Getbyte(1);
                kind = type == 1 ? "bool" : type == 2 ? "error" : type == 0 || type == 3 ? "text" : "other";
                value = std::to_string(formula->Getbyte(3));
            }
            PrintCell(substream, formula->Getrw(), formula->Getcol(), kind, formula->Getixfe(), value);
        } else if (auto* merge = DynamicCast<XLS_MergeCells>(&record)) {
            for (uint32_t i = 0; i < merge->CountRanges(); ++i) {
                Ref8* range = merge->GetRange(i);
                std::printf("merge %u %u %u %u %u\n", substream, range->GetrwFirst(), range->GetrwLast(),
                    range->GetcolFirst(), range->GetcolLast());
            }
        } else if (auto* link = DynamicCast<HLink>(&record)) {
            Ref8U* range = link->Getref8();
            std::printf("hlink %u %u %u %u %u\n", substream, range->GetrwFirst(), range->GetrwLast(),
                range->GetcolFirst(), range->GetcolLast());
        } else if (auto* note = DynamicCast<Note>(&record)) {
            NoteSh* body = note->Getbody();
            std::printf("note %u %u %u %u %s\n", substream, body->Getrow(), body->Getcol(), body->GetidObj(),
                Escaped(body->GetstAuthor()).c_str());
        } else if (auto* window = DynamicCast<Window2>(&record)) {
            std::printf("window2 %u %u %u %u %u %u %u\n", substream, window->GetwFlags(), window->GetrwTop(),
                window->GetcolLeft(), window->GeticvHdr(), window->GetwScaleSLV(), window->GetwScaleNormal());
        } else if (auto* pane = DynamicCast<XLS_Pane>(&record)) {
            std::printf("pane %u %u %u %u %u %d\n", substream, pane->Getx(), pane->Gety(), pane->GetrwTop()->Getrw(),
                pane->GetcolLeft()->Getcol(), pane->GetpnnAcct());
        } else if (!globals) {
            // The gate between the two halves of the chain: a new branch for a sheet's own records
            // has to go above it, or it will print nothing.
            return;
        } else if (auto* sheet = DynamicCast<BoundSheet8>(&record)) {
            std::printf("sheet %u %d %d %s\n", sheet->GetlbPlyPos(), sheet->GethsState(), sheet->Getdt(),
                Escaped(sheet->GetstName()->View()).c_str());
        } else if (auto* xf = DynamicCast<XF>(&record)) {
            auto& d = *xf->Data;
            // The two lowest bits of grbitDiag are printed as separate columns, so a value of 2
            // gives 0 then 1. The last column is a constant 0. The reader checks take the columns
            // by position, so their order matters.
            std::printf("xf %u %u %d %d %d %u %d %d %d %u %u %d %d %d %d %d %d %u %u %u %u %u %u %u %d %u %d %u %u\n",
                xf->ifnt->Getifnt(), xf->ifmt->Getifmt(), xf->fLocked, xf->fHidden, xf->fStyle, xf->ixfParent, d.alc,
                d.alcV, d.fWrap, d.trot->Gettrot(), d.cIndent, d.fShrinkToFit, d.iReadOrder, d.dgLeft, d.dgRight,
                d.dgTop, d.dgBottom, d.icvLeft->Geticv(), d.icvRight->Geticv(), d.icvTop->Geticv(),
                d.icvBottom->Geticv(), (d.grbitDiag & 1), (d.grbitDiag >> 1) & 1, d.icvDiag->Geticv(), d.dgDiag,
                d.icvFore->Geticv(), d.fls, d.icvBack->Geticv(), 0u);
        } else if (auto* ext = DynamicCast<XFExt>(&record)) {
            // Each theme text colour with the RGBA the engine takes it for.
            for (auto& property : ext->GetrgExt()) {
                FullColorExt* color = property->GetColor();
                if (color && property->GetextType() == ExtProp::kTextColor && color->GetxclrType() == 3)
                    std::printf("themetext %u %u %d %08x\n", ext->GetwXFIndex(), color->GetxclrValue(),
                        color->GetnTintShade(), XFExt::GetThemeColor(color->GetxclrValue(), color->GetnTintShade()));
            }
        } else if (auto* label = DynamicCast<Lbl>(&record)) {
            std::printf("name %u %u %s\n", label->GetwFlags(), label->Getitab(), Escaped(label->Getname()).c_str());
        } else if (auto* table = DynamicCast<ExternSheet>(&record)) {
            for (uint32_t i = 0; i < table->GetNumXTIs(); ++i) {
                // Zeroed first so that the line printed below has defined values even where GetXTI
                // leaves one of them unset.
                uint16_t book = 0;
                int16_t first = 0, last = 0;
                table->GetXTI(i, &book, &first, &last);
                std::printf("xti %u %u %d %d\n", i, book, first, last);
            }
        } else if (auto* font = DynamicCast<XLS_Font>(&record)) {
            std::printf("font %u %d %d %d %d %u %u %u %u %u %u %s\n", font->dyHeight, font->fItalic, font->fStrikeOut,
                font->fOutline, font->fShadow, font->icv, font->bls, font->sss, font->uls, font->bFamily,
                font->bCharSet, Escaped(font->fontName->GetString()).c_str());
        } else if (auto* format = DynamicCast<XLS_Format>(&record)) {
            std::printf(
                "format %u %s\n", format->Getifmt()->Getifmt(), Escaped(format->GetstFormat()->GetString()).c_str());
        } else if (auto* palette = DynamicCast<XLS_Palette>(&record)) {
            // Each colour brings its own leading space, which is why the format string has none
            // after the word: two colours print as "palette 255,0,0 0,0,0".
            std::string colours;
            for (auto& colour : palette->GetrgColor())
                colours += " " + std::to_string(colour->red) + "," + std::to_string(colour->green) + ","
                    + std::to_string(colour->blue);
            std::printf("palette%s\n", colours.c_str());
        }
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || std::strcmp(argv[1], "walk") != 0) {
        std::fprintf(stderr, "usage: kelmo_xls_records walk [--json] [--values] FILE...\n");
        return 2;
    }
    Walker walker;
    for (int i = 2; i < argc; ++i) {
        // Arguments are handled in order, so a flag acts only on the files named after it: in
        // "walk a.xls --values b.xls" the values of b.xls alone are printed.
        if (std::strcmp(argv[i], "--json") == 0) {
            walker.json = true;
            continue;
        }
        if (std::strcmp(argv[i], "--values") == 0) {
            walker.values = true;
            continue;
        }
        RefPtr<Data> stream = WorkbookStream(argv[i]);
        if (!stream) {
            // A compound file with neither stream is noted and passed over, and the remaining
            // files are still walked.
            std::printf("file %s none\n", argv[i]);
            continue;
        }
        std::printf("file %s\n", argv[i]);
        // The length and checksum of the whole stream let a comparing program confirm that it
        // extracted the same bytes before it compares any records.
        std::printf("stream %zu %u\n", stream->Length(), MsoCrc32Compute::CRC(0, stream->Span()));
        // Pushes the file's name out before the walk, so that if the walk crashes the output still
        // shows which file it was in.
        std::fflush(stdout);
        walker.Walk(argv[i], *stream);
    }
    // The maps are ordered by name, so the summary lines come out in the same order whatever order
    // the files were given in.
    for (auto& [name, count] : walker.counts)
        std::printf("count %s same %llu normalised %llu differs %llu failed %llu\n", name.c_str(),
            static_cast<unsigned long long>(count.same), static_cast<unsigned long long>(count.normalised),
            static_cast<unsigned long long>(count.differs), static_cast<unsigned long long>(count.failed));
    for (auto& [what, count] : walker.normalisations)
        std::printf("normalisation %s %llu\n", what.c_str(), static_cast<unsigned long long>(count));
    for (auto& difference : walker.differences)
        std::printf("differs %s\n", difference.c_str());
    // Differences and failed reads do not change the exit code; a caller has to judge the run by
    // the printed lines.
    return 0;
}
