/*
 * Turns a list of entry descriptions into ZIP bytes, feeds such bytes to the reader through a
 * temporary file, and lists real Office packages from a shared corpus. BuildArchive takes
 * TestEntry and ArchiveOptions values, whose optional fields replace true header values with
 * chosen ones, and returns the bytes with the offsets a test needs to find and patch records. Its
 * numbers go through the little-endian Put helpers, and the Get helpers read them back. For the
 * corpus, CorpusDir comes first, CorpusPackages reads the manifest under its result, and IsFuzzed
 * sorts the entries.
 */
#pragma once

// Hand-made ZIP archives for the reader's tests, assembled byte by byte so
// the reader is never tested only against our own writer.

#include "Engine/Base/Zip/PlatformZipHelper.h"
#include "Engine/Base/Zip/ZipFileData.h"
#include "Engine/Base/Zip/ZipHelper.h"
#include "Engine/Base/Zip/ZipRecords.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace kelmo::ziptest {

inline std::vector<uint8_t> Bytes(std::string_view text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

// A null pointer becomes a visible marker, so a failed read shows up as a text mismatch instead of
// a crash.
inline std::string Text(const Data* data)
{
    return data ? std::string(data->Span().begin(), data->Span().end()) : std::string("<null>");
}

// Low byte first, as ZIP stores its numbers: 0x1234 is appended as 34 12.
inline void Put16(std::vector<uint8_t>& out, uint16_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

inline void Put32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

// at() makes a read past the end throw instead of returning stray memory.
inline uint16_t Get16(const std::vector<uint8_t>& in, size_t at)
{
    return static_cast<uint16_t>(in.at(at) | in.at(at + 1) << 8);
}

// The low half comes first: bytes 50 4B 03 04 give 0x4B50 and 0x0403, joined as 0x04034B50.
inline uint32_t Get32(const std::vector<uint8_t>& in, size_t at)
{
    return static_cast<uint32_t>(Get16(in, at)) | static_cast<uint32_t>(Get16(in, at + 2)) << 16;
}

inline std::vector<uint8_t> RawDeflate(const std::vector<uint8_t>& bytes)
{
    Ref<ZipFileData> data = ZipFileData::Create();
    EXPECT_TRUE(PlatformZipHelper::Deflate(bytes, data));
    // The span only views bytes held by data, so they are copied out before data goes out of
    // scope.
    std::span<const uint8_t> stored = data->GetBytes();
    return std::vector<uint8_t>(stored.begin(), stored.end());
}

// Whether CRC and sizes follow the stored bytes, and whether a signature precedes them. Signed
// adds 16 bytes after the entry, Unsigned 12.
enum class Descriptor { None, Signed, Unsigned };

struct TestEntry {
    std::string name;
    std::vector<uint8_t> content;
    // Written to both headers as it stands. Only the deflated method compresses content; with
    // another value the content is stored unchanged.
    uint16_t method = kZipMethodDeflated;
    Descriptor descriptor = Descriptor::None;
    // Combined with the descriptor flag and written to both the local and the central header.
    uint16_t extraFlags = 0;
    // Written into the local header instead of the true values.
    std::optional<uint32_t> headerCRC = std::nullopt;
    std::optional<uint32_t> headerUncompressedSize = std::nullopt;
    std::optional<uint32_t> headerCompressedSize = std::nullopt;
    // Stored bytes instead of the content compressed by method.
    std::optional<std::vector<uint8_t>> stored = std::nullopt;
    // Listed in the central directory only.
    bool centralOnly = false;
    // Written into the entry's central header instead of the true values.
    std::optional<std::string> centralName = std::nullopt;
    std::optional<uint32_t> centralOffset = std::nullopt;
};

struct TestArchive {
    std::vector<uint8_t> bytes;
    // True starts of the local headers, unaffected by centralOffset. Central-only entries add
    // nothing, so with the second of three entries central-only, index 1 belongs to the third.
    std::vector<uint32_t> localOffsets;
    uint32_t directoryOffset = 0;
    uint32_t endOffset = 0;
};

struct ArchiveOptions {
    std::vector<uint8_t> prefix = {}; // before the first entry
    std::vector<uint8_t> afterEntries = {}; // between the entries and the directory
    std::vector<uint8_t> afterDirectory = {}; // between the directory and its end record
    bool directory = true;
    bool endRecord = true;
};

// One entry "a.txt" with three bytes stored uncompressed and no descriptor takes 30 + 5 + 3 = 38
// bytes. The directory then starts at 38 and takes 46 + 5 = 51, the end record starts at 89, and
// the archive is 111 bytes long.
inline TestArchive BuildArchive(const std::vector<TestEntry>& entries, const ArchiveOptions& options = {})
{
    TestArchive archive;
    std::vector<uint8_t>& out = archive.bytes;
    out = options.prefix;
    struct Listed {
        const TestEntry* entry;
        uint16_t flags;
        uint32_t crc, compressed, uncompressed, offset;
    };
    std::vector<Listed> listed;
    for (const TestEntry& e : entries) {
        std::vector<uint8_t> stored
            = e.stored ? *e.stored : (e.method == kZipMethodDeflated ? RawDeflate(e.content) : e.content);
        // CRC and uncompressed size come from content even when stored replaces the bytes, so a
        // test can make the two disagree.
        uint32_t crc = PlatformZipHelper::CalculateCRC(e.content);
        uint16_t flags
            = static_cast<uint16_t>(e.extraFlags | (e.descriptor != Descriptor::None ? kZipFlagDataDescriptor : 0));
        // out.size() is the local header's offset only because nothing of this entry has been
        // written yet. The prefix is counted in it.
        Listed item { &e, flags, crc, static_cast<uint32_t>(stored.size()), static_cast<uint32_t>(e.content.size()),
            static_cast<uint32_t>(out.size()) };
        if (e.centralOnly) {
            item.offset = e.centralOffset.value_or(0);
            listed.push_back(item);
            continue;
        }
        archive.localOffsets.push_back(item.offset);
        // With a descriptor the local CRC and sizes are zero, and the true values follow the data.
        // An explicit header value still wins over the zero.
        bool zeroSizes = e.descriptor != Descriptor::None;
        Put32(out, kZipLocalFileHeaderSignature);
        Put16(out, 20);
        Put16(out, flags);
        Put16(out, e.method);
        // The hour sits above bit 11: 12 << 11 is 0x6000. The date counts years from 1980: 44 << 9
        // | 1 << 5 | 1 is 0x5821.
        Put16(out, 0x6000); // 12:00
        Put16(out, 0x5821); // 2024-01-01
        Put32(out, e.headerCRC.value_or(zeroSizes ? 0 : crc));
        Put32(out, e.headerCompressedSize.value_or(zeroSizes ? 0 : item.compressed));
        Put32(out, e.headerUncompressedSize.value_or(zeroSizes ? 0 : item.uncompressed));
        Put16(out, static_cast<uint16_t>(e.name.size()));
        Put16(out, 0);
        out.insert(out.end(), e.name.begin(), e.name.end());
        out.insert(out.end(), stored.begin(), stored.end());
        if (e.descriptor == Descriptor::Signed)
            Put32(out, kZipDataDescriptorSignature);
        if (e.descriptor != Descriptor::None) {
            Put32(out, crc);
            Put32(out, item.compressed);
            Put32(out, item.uncompressed);
        }
        // Replaced only after localOffsets has taken the true offset, so just the central header
        // carries the false one.
        item.offset = e.centralOffset.value_or(item.offset);
        listed.push_back(item);
    }
    out.insert(out.end(), options.afterEntries.begin(), options.afterEntries.end());
    archive.directoryOffset = static_cast<uint32_t>(out.size());
    if (options.directory) {
        for (const Listed& l : listed) {
            const std::string& name = l.entry->centralName.value_or(l.entry->name);
            Put32(out, kZipFileHeaderSignature);
            Put16(out, 20);
            Put16(out, 20);
            Put16(out, l.flags);
            Put16(out, l.entry->method);
            Put16(out, 0x6000);
            Put16(out, 0x5821);
            Put32(out, l.crc);
            Put32(out, l.compressed);
            Put32(out, l.uncompressed);
            Put16(out, static_cast<uint16_t>(name.size()));
            Put16(out, 0);
            Put16(out, 0);
            Put16(out, 0);
            Put16(out, 0);
            Put32(out, 0);
            Put32(out, l.offset);
            out.insert(out.end(), name.begin(), name.end());
        }
    }
    // Measured before afterDirectory is appended, so those bytes lie outside the recorded size.
    // Without a directory it is 0.
    const uint32_t directorySize = static_cast<uint32_t>(out.size()) - archive.directoryOffset;
    out.insert(out.end(), options.afterDirectory.begin(), options.afterDirectory.end());
    archive.endOffset = static_cast<uint32_t>(out.size());
    if (options.endRecord) {
        Put32(out, kZipEndOfCentralDirectorySignature);
        Put16(out, 0);
        Put16(out, 0);
        // Counts central-only entries too, and keeps the full count even when the directory itself
        // is left out.
        Put16(out, static_cast<uint16_t>(listed.size()));
        Put16(out, static_cast<uint16_t>(listed.size()));
        Put32(out, directorySize);
        Put32(out, archive.directoryOffset);
        Put16(out, 0);
    }
    return archive;
}

// The shared folder's corpus, or empty when it is absent.
inline std::filesystem::path CorpusDir()
{
    const char* env = std::getenv("KELMO_SHARED_DIR");
    // A non-empty environment variable wins over the KELMO_SHARED_DIR macro.
    std::filesystem::path dir = std::filesystem::path(env && *env ? env : KELMO_SHARED_DIR) / "corpus";
    return std::filesystem::exists(dir / "MANIFEST.tsv") ? dir : std::filesystem::path();
}

struct CorpusFile {
    std::string path; // relative to the corpus folder
    std::string format;
    std::string notes;
};

// The OOXML packages (docx, xlsx, pptx) of the manifest that are not
// encrypted. Fuzzed files are kept; their notes say so.
inline std::vector<CorpusFile> CorpusPackages(const std::filesystem::path& corpus)
{
    // Stays empty when the manifest cannot be opened, since both getline calls then fail.
    std::vector<CorpusFile> files;
    std::ifstream manifest(corpus / "MANIFEST.tsv");
    std::string line;
    std::getline(manifest, line); // header
    while (std::getline(manifest, line)) {
        std::vector<std::string> columns;
        size_t start = 0;
        while (true) {
            size_t tab = line.find('\t', start);
            // On the last column tab is npos, and substr cuts the oversized length to the rest of
            // the line. Empty columns are kept, so positions stay fixed.
            columns.push_back(line.substr(start, tab - start));
            if (tab == std::string::npos)
                break;
            start = tab + 1;
        }
        // Column 8 is read below, so shorter lines, blank ones included, are skipped.
        if (columns.size() < 9)
            continue;
        const std::string& format = columns[1];
        if ((format == "docx" || format == "xlsx" || format == "pptx") && columns[3] == "no")
            files.push_back({ columns[0], format, columns[8] });
    }
    return files;
}

inline bool IsFuzzed(const CorpusFile& file)
{
    // Truncated files are known by their path, the others by their notes; the match is
    // case-sensitive.
    return file.notes.find("fuzzed") != std::string::npos || file.notes.find("malformed") != std::string::npos
        || file.path.find("truncated") != std::string::npos;
}

// The bytes written to a file of their own and read as an archive left in
// it; the file is gone on return (the archive keeps it open).
inline RefPtr<ZipFile> ReadArchiveWhereItLies(const std::vector<uint8_t>& bytes, ZipReadStatus* status = nullptr)
{
    // With the process id, the counter gives each call its own file name, even when several test
    // processes share the temporary folder.
    static int s_count = 0;
    const std::filesystem::path path = std::filesystem::temp_directory_path()
        / ("kelmo-zip-lying-" + std::to_string(getpid()) + "-" + std::to_string(++s_count) + ".zip");
    {
        // The inner scope closes the stream, so all bytes are flushed before the reader opens the
        // file.
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    RefPtr<ZipFile> zip = ZipHelper::ReadZipFileWhereItLies(path.string(), status);
    std::filesystem::remove(path);
    return zip;
}

// Binary mode and stream-buffer iterators keep each byte, whitespace included. A file that cannot
// be opened gives an empty vector.
inline std::vector<uint8_t> ReadWholeFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace kelmo::ziptest
