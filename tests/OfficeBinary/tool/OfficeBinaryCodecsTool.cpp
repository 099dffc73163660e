// The engine's binary codecs on real files, for the checks against other
// readers (tests/readers/xls_strings_xlrd.py, summary_write_olefile.py,
// tests/interop/summary_doc_libreoffice.sh):
//   kelmo_officebinary_codecs xls FILE...
//     walks each workbook stream's global records and prints, per file,
//     "file PATH BIFF", then "sheet DT NAME", "format IFMT TEXT" and
//     "font NAME" (names escaped: \\, \n, \t, \xHH for other controls), each
//     string written back with the codecs in its own form and compared
//     ("rewrite N MISMATCHES"), and for a file with a cell-format checksum
//     record "xfcrc CXFS XFS STORED COMPUTED".
//   kelmo_officebinary_codecs summary OUT
//     writes a compound file holding a SummaryInformation with every field
//     set and a DocumentSummaryInformation with a presentation format.
//   kelmo_officebinary_codecs retitle IN OUT TITLE AUTHOR
//     rewrites a document's SummaryInformation with that title and author
//     (UTF-8 arguments), keeping its other properties.

#include "Engine/Base/CompoundFile/CompoundFile.h"
#include "Engine/Base/CompoundFile/CompoundFileHelper.h"
#include "Engine/Base/CompoundFile/CompoundFileObject.h"
#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/OfficeBinary/MsoCrc32Compute.h"
#include "Engine/OfficeBinary/OfficeBinaryHelper.h"
#include "Engine/OfficeBinary/SummaryInformation.h"
#include "Platform/Foundation/Array.h"
#include "Platform/Foundation/Exception.h"
#include "Platform/Foundation/Unicode.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace kelmo;

namespace {

// Runs one of three commands and reports through printed lines and the exit code. For workbooks,
// GlobalRecords cuts the stream into records, WorkbookCodePage settles how old text is decoded,
// and StringAt reads each name and writes it back, counting differences in a Rewrites kept per
// file. The other two commands build or change property sets and store them in a compound file.
// Text printed from records passes through this function, which works on UTF-8 bytes and leaves
// those from 0x80 up as they are, so each string stays on one line.
std::string Escaped(std::u16string_view text)
{
    std::string out;
    for (char c : Unicode::EncodeUTF8(text)) {
        auto byte = static_cast<unsigned char>(c);
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (byte < 0x20 || byte == 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", byte);
            out += hex;
        } else
            out += c;
    }
    return out;
}

// The body leaves out the 4-byte header, so offsets into it count from the first data byte.
struct Record {
    uint16_t type;
    std::vector<uint8_t> body;
};

// The records of the workbook globals: from the first BOF to its EOF.
std::vector<Record> GlobalRecords(const Data& stream)
{
    std::vector<Record> records;
    std::span<const uint8_t> bytes = stream.Span();
    size_t at = 0;
    // The position never passes the end, because each step forward is checked first; the unsigned
    // subtraction therefore cannot wrap.
    while (bytes.size() - at >= 4) {
        uint16_t type = static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
        uint16_t length = static_cast<uint16_t>(bytes[at + 2] | bytes[at + 3] << 8);
        at += 4;
        // A record whose length runs past the stream is dropped, and the records before it are
        // still returned.
        if (bytes.size() - at < length)
            break;
        records.push_back({ type, std::vector<uint8_t>(bytes.begin() + at, bytes.begin() + at + length) });
        at += length;
        // The EOF record is already in the list when the walk stops. The sheets' own records come
        // after it and are not wanted.
        if (type == 0x000A)
            break;
    }
    return records;
}

// The code page of BIFF5 text from the CODEPAGE record, as other readers
// take it (32768 is Mac Roman, 32769 Windows Latin 1).
uint16_t WorkbookCodePage(const std::vector<Record>& records)
{
    for (const Record& record : records) {
        if (record.type == 0x0042 && record.body.size() >= 2) {
            uint16_t codePage = static_cast<uint16_t>(record.body[0] | record.body[1] << 8);
            // 32768 and 32769 are values of the file format, not code pages a converter knows, so
            // they are mapped: 32768 becomes 10000. Other values pass unchanged.
            return codePage == 32768 ? 10000 : codePage == 32769 ? 1252 : codePage;
        }
    }
    // Used when there is no CODEPAGE record or it is too short to hold a value.
    return 1252;
}

// One per workbook, filled by StringAt and printed after that file's records.
struct Rewrites {
    uint32_t count = 0;
    uint32_t mismatches = 0;
};

// Reads the string at offset of a record body in its form and writes it
// back; the text, or none when it cannot be read.
RefPtr<String> StringAt(
    const Record& record, size_t offset, bool biff8, bool longForm, uint16_t codePage, Rewrites& rewrites)
{
    // An offset equal to the size is let through and gives an empty input; a larger one would make
    // the subtraction below wrap.
    if (record.body.size() < offset)
        return nullptr;
    Ref<MemoryInputStream> input
        = MemoryInputStream::Create(record.body.data() + offset, static_cast<uint32_t>(record.body.size() - offset));
    RefPtr<String> text;
    try {
        text = longForm ? OfficeBinaryHelper::ReadLongUnicodeString(biff8, input.get(), codePage)
                        : OfficeBinaryHelper::ReadShortUnicodeString(biff8, input.get(), codePage);
    } catch (const EngineException&) {
        // Returns before the count goes up, so unreadable strings are in neither number of the
        // rewrite line.
        return nullptr;
    }
    // Where the reader stopped tells how many bytes the string took: with offset 6 and 12 bytes
    // read, the original is body bytes 6 to 17. Anything after it is not compared.
    std::vector<uint8_t> original(record.body.begin() + static_cast<ptrdiff_t>(offset),
        record.body.begin() + static_cast<ptrdiff_t>(offset + input->GetOffset()));
    // In BIFF8 a flags byte follows the character count, which is 2 bytes in the long form and 1
    // in the short, hence index 2 or 1. Bit 0 means 16-bit characters. It is passed on because
    // plain Latin text may be stored either way, and the other choice would give different bytes.
    bool high = biff8 && original.size() > (longForm ? 2u : 1u) && (original[longForm ? 2 : 1] & 1);
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(64);
    bool written = longForm ? OfficeBinaryHelper::WriteLongUnicodeString(biff8, text.get(), high, out.get(), codePage)
                            : OfficeBinaryHelper::WriteShortUnicodeString(biff8, text.get(), high, out.get(), codePage);
    uint32_t count = 0;
    const uint8_t* bytes = out->GetBytes(&count);
    ++rewrites.count;
    if (!written || std::vector<uint8_t>(bytes, bytes + count) != original) {
        ++rewrites.mismatches;
        std::printf("# rewrite differs at record 0x%04x\n", record.type);
    }
    return text;
}

int WalkWorkbooks(int count, char** paths)
{
    for (int i = 0; i < count; ++i) {
        Ref<String> path = String::CreateFromUTF8Lossy(paths[i]);
        uint32_t length = 0;
        RefPtr<Data> stream
            = CompoundFileHelper::ReadStreamFromCompoundFile(path.get(), String::Create(u"\\Workbook").get(), &length);
        // Workbooks before BIFF8 keep their records in a stream named Book.
        if (!stream)
            stream
                = CompoundFileHelper::ReadStreamFromCompoundFile(path.get(), String::Create(u"\\Book").get(), &length);
        if (!stream) {
            std::printf("file %s none\n", paths[i]);
            continue;
        }
        std::vector<Record> records = GlobalRecords(*stream);
        // The walk itself does not check how the stream begins, so this does: the first record
        // must be a BOF with room for the version read below.
        if (records.empty() || (records[0].type != 0x0809 && records[0].type != 0x0409) || records[0].body.size() < 2) {
            std::printf("file %s none\n", paths[i]);
            continue;
        }
        uint16_t version = static_cast<uint16_t>(records[0].body[0] | records[0].body[1] << 8);
        // BIFF5 files carry version 0x0500 and BIFF8 files 0x0600, so the limit lies between them.
        bool biff8 = version > 0x05FF;
        std::printf("file %s %s\n", paths[i], biff8 ? "8" : "5");
        uint16_t codePage = WorkbookCodePage(records);
        Rewrites rewrites;
        std::vector<const Record*> xfs;
        const Record* checksum = nullptr;
        bool encrypted = false;
        for (const Record& record : records) {
            if (record.type == 0x002F) {
                std::printf("encrypted\n");
                encrypted = true;
            }
            // Past FILEPASS the bodies are enciphered; the checksum record
            // still says what it says.
            if (encrypted && record.type != 0x00E0 && record.type != 0x087C)
                continue;
            // The sheet record starts with a 4-byte stream position, a visibility byte and the
            // type printed here; the name follows at 6.
            if (record.type == 0x0085 && record.body.size() >= 6) {
                RefPtr<String> name = StringAt(record, 6, biff8, false, codePage, rewrites);
                std::printf("sheet %u %s\n", record.body[5], name ? Escaped(name->View()).c_str() : "<unreadable>");
            } else if (record.type == 0x041E && record.body.size() >= 2) {
                // The form depends on the version: BIFF8 stores format text with a 2-byte count
                // and BIFF5 with a 1-byte one, so biff8 is passed for both arguments.
                RefPtr<String> text = StringAt(record, 2, biff8, biff8, codePage, rewrites);
                std::printf("format %u %s\n", record.body[0] | record.body[1] << 8,
                    text ? Escaped(text->View()).c_str() : "<unreadable>");
            } else if (record.type == 0x0031 && record.body.size() >= 14) {
                RefPtr<String> name = StringAt(record, 14, biff8, false, codePage, rewrites);
                std::printf("font %s\n", name ? Escaped(name->View()).c_str() : "<unreadable>");
            } else if (record.type == 0x00E0) {
                // Points into records, which must not grow or move until the checksum is computed
                // below.
                xfs.push_back(&record);
            } else if (record.type == 0x087C && record.body.size() >= 20) {
                // 20 bytes are needed because the stored checksum ends at body[19]. If there are
                // several such records, the last one counts.
                checksum = &record;
            }
        }
        std::printf("rewrite %u %u\n", rewrites.count, rewrites.mismatches);
        if (checksum) {
            const std::vector<uint8_t>& body = checksum->body;
            uint32_t cxfs = body[14] | body[15] << 8;
            uint32_t stored
                = uint32_t(body[16]) | uint32_t(body[17]) << 8 | uint32_t(body[18]) << 16 | uint32_t(body[19]) << 24;
            // Starts at 0 and feeds each result into the next call, so the order of the records in
            // the file matters.
            uint32_t crc = 0;
            // Stops at the smaller of the announced and the found number; both are printed, so a
            // difference stays visible.
            for (size_t x = 0; x < xfs.size() && x < cxfs; ++x)
                crc = MsoCrc32Compute::CRC(crc, xfs[x]->body);
            std::printf("xfcrc %u %zu %u %u\n", cxfs, xfs.size(), stored, crc);
        }
    }
    // Files without a usable workbook do not change the exit code; their line says none instead.
    return 0;
}

FILE_TIME_ Time(uint64_t ticks)
{
    FILE_TIME_ time;
    time.SetTicks(ticks);
    return time;
}

// Both arguments must be usable as they are: bytes is dereferenced at once, so callers check for
// null first.
Ref<CompoundFileStream> Stream(const RefPtr<MutableData>& bytes, std::u16string_view name)
{
    return CompoundFileStream::Create(
        bytes->Bytes(), static_cast<uint32_t>(bytes->Length()), String::Create(name).get());
}

int WriteSummary(const char* out)
{
    SummaryInformation info;
    info.m_psTitle = String::Create(u"\u041e\u0442\u0447\u0451\u0442 \u0437\u0430 \u043c\u0430\u0440\u0442");
    info.m_psSubject = String::Create(u"Subject line");
    info.m_psAuthor = String::Create(u"\u5c71\u7530\u592a\u90ce");
    info.m_psKeywords = String::Create(u"\u20ac and \u201cquotes\u201d");
    info.m_psComments = String::Create(u"Line one\nline two");
    info.m_psTemplate = String::Create(u"Normal.dotm");
    info.m_psLastAuthor = String::Create(u"Last \u00c9diteur");
    info.m_psRevNumber = String::Create(u"42");
    info.m_psAppName = String::Create(u"Kelmo Office");
    // 90 minutes; 2024-02-29 13:14:15 UTC; 2001-09-09 01:46:40 UTC; 2030-01-01.
    info.m_ftEditTime = Time(90ull * 60 * 10'000'000);
    info.m_ftLastPrinted = Time(133536860550000000ull);
    // Ticks count from 1601, which is 11,644,473,600 seconds before 1970. This moment is Unix
    // second 1,000,000,000, and the sum of 12,644,473,600 times 10,000,000 gives the value.
    info.m_ftCreateDateTime = Time(126444736000000000ull);
    info.m_ftLastSaveDateTime = Time(135379296000000000ull);
    info.m_bPageCountExists = true, info.m_ulPageCount = 12;
    info.m_bWordCountExists = true, info.m_ulWordCount = 3456;
    info.m_bCharCountExists = true, info.m_ulCharCount = 20001;
    info.m_bDocSecurityExists = true, info.m_dwDocSecurity = 2;
    ClipboardData thumbnail;
    thumbnail.Format_ = 0xFFFFFFFF;
    thumbnail.Data = { 3, 0, 0, 0, 'W', 'M', 'F', 1, 2 };
    // The size takes in 4 bytes besides the data: 4 + 9 = 13. It must be set after Data, whose
    // length it uses.
    thumbnail.Size_ = 4 + static_cast<uint32_t>(thumbnail.Data.size());
    info.m_pThumbnail = thumbnail;
    uint32_t summaryCount = 0, documentCount = 0;
    RefPtr<MutableData> summary = info.Write(summaryCount);
    DocumentSummaryInformation document;
    document.m_psPresFormat = String::Create(u"On-screen Show (4:3)");
    RefPtr<MutableData> documentSummary = document.Write(documentCount);
    if (!summary || !documentSummary)
        return 1;
    Ref<MutableArray> streams = MutableArray::Create();
    streams->Add(Stream(summary, u"\x05SummaryInformation").get());
    // The name is split because a hex escape takes every hex digit that follows: joined, \x05D
    // would be read as the single character 0x5D. The S in the name above is no hex digit, so that
    // literal needs no split.
    streams->Add(Stream(documentSummary,
        u"\x05"
        u"DocumentSummaryInformation")
                     .get());
    return CompoundFileHelper::WriteDataToCompoundFileEx(
               String::CreateFromUTF8Lossy(out).get(), 0, nullptr, -1, nullptr, *streams)
        ? 0
        : 1;
}

// Changes one stream inside the loaded compound file and writes the whole file to out, so the
// document's other streams go along with it.
int Retitle(const char* in, const char* out, const char* title, const char* author)
{
    RefPtr<CompoundFile> file = CompoundFileHelper::ReadCompoundFile(String::CreateFromUTF8Lossy(in).get());
    if (!file)
        return 1;
    // Null both when the entry is missing and when it is not a stream; either way nothing is
    // written.
    auto* stream = DynamicCast<CompoundFileStream>(file->FindCompoundFileObjectByPath(u"\x05SummaryInformation", u'/'));
    if (!stream)
        return 1;
    SummaryInformation info;
    // Must come before the two assignments below: it fills in the existing properties that are to
    // survive, title and author among them.
    info.Read(stream->GetBytes(), stream->GetDataLength());
    info.m_psTitle = String::CreateFromUTF8Lossy(title);
    info.m_psAuthor = String::CreateFromUTF8Lossy(author);
    // A code page found in the file is kept; 1252 stands in only when it had none.
    if (!info.m_bCodePageExists)
        info.m_nCodePage = 1252;
    uint32_t count = 0;
    RefPtr<MutableData> bytes = info.Write(count);
    if (!bytes || !stream->SetData(Ref<Data>(*bytes)))
        return 1;
    return CompoundFileHelper::WriteCompoundFile(String::CreateFromUTF8Lossy(out).get(), *file) ? 0 : 1;
}

} // namespace

// Exit codes are 0 for success, 1 when a command fails and 2 for a wrong call.
int main(int argc, char** argv)
{
    // Takes any number of files, even none, which prints nothing and returns 0. The other commands
    // need their exact argument count and otherwise fall through to the usage text.
    if (argc >= 2 && std::strcmp(argv[1], "xls") == 0)
        return WalkWorkbooks(argc - 2, argv + 2);
    if (argc == 3 && std::strcmp(argv[1], "summary") == 0)
        return WriteSummary(argv[2]);
    if (argc == 6 && std::strcmp(argv[1], "retitle") == 0)
        return Retitle(argv[2], argv[3], argv[4], argv[5]);
    std::fprintf(stderr, "usage: kelmo_officebinary_codecs xls FILE... | summary OUT | retitle IN OUT TITLE AUTHOR\n");
    return 2;
}
