#pragma once

// Reading and writing ZIP archives (stored and deflated entries; ZIP64
// records read in archives under 4 GiB, never written;
// no encryption). An archive is read front to back through its local
// headers; each entry keeps its stored bytes, and decompression happens only
// when a caller asks for an entry: an archive read from a file or a Data
// keeps that buffer, and its entries are views of it. All compression and CRC work goes through
// PlatformZipHelper.
//
// What the reader checks, since archives come from outside:
// - every length and offset is checked against the bytes present before it
//   is used, and no allocation is sized from a declared length alone;
// - the end of an entry written with a data descriptor (flag bit 3) is taken
//   only where a descriptor's compressed size equals its distance from the
//   data and a record signature follows it; a descriptor may lack its own
//   signature;
// - the central directory lists each local header exactly once, by its
//   offset and with the same name bytes, and no two entries share a name as
//   ZipFile finds names (ignoring case and a leading "/"): a package whose
//   directory and local headers disagree, or that holds a name twice, would
//   show one entry's name and give another's bytes, so it is refused;
// - after the entries only the central directory, its end record (and the
//   records that may stand between them) are accepted: any other signature
//   fails the read instead of yielding an archive with parts missing;
// - decompression checks the inflated size against the declared one and
//   the CRC-32 against the header's, and stays within ZipLimits.

#include "Engine/Base/Zip/PlatformZipHelper.h"
#include "Engine/Base/Zip/ZipFile.h"
#include "Platform/Foundation/Data.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace kelmo {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;

// Why a read gave no archive, and the offset of the record it failed in.
struct ZipReadStatus {
    const char* failure = nullptr; // static text; null after a successful read
    uint32_t offset = 0;
};

// Why an entry gave no bytes.
enum class ZipEntryError {
    None,
    UnsupportedMethod, // neither stored nor deflated
    TooLarge, // the declared size passes the caps of ZipLimits
    BadData, // the data does not inflate (or copy) to exactly its declared size
    BadCRC, // the bytes do not match the entry's CRC-32
};

class ZipHelper {
public:
    ZipHelper() = delete;

    // Reading. Each answers a new archive owned by the caller, or null when
    // the input is empty, unreadable or not an archive, or any check fails;
    // status (when given) then says why and where.
    static RefPtr<ZipFile> ReadZipFile(const String* path, ZipReadStatus* status = nullptr);
    // The bytes are needed only during the call (entries copy theirs).
    static RefPtr<ZipFile> ReadZipFileFromData(const uint8_t* bytes, uint32_t length, ZipReadStatus* status = nullptr);
    // Entries are views of data, which they keep alive; nothing is copied.
    static RefPtr<ZipFile> ReadZipFileFromData(const Ref<Data>& data, ZipReadStatus* status = nullptr);
    // The archive left in its file: the records are read and checked as
    // above, but each entry's stored bytes stay in the file, read when
    // asked for (ZipFileData::ReadInPieces streams them). A file that
    // changes afterwards gives entries that fail their checks, never
    // others' bytes unchecked.
    static RefPtr<ZipFile> ReadZipFileWhereItLies(const std::string& fileSystemPath, ZipReadStatus* status = nullptr);
    static RefPtr<ZipFile> ReadZipFileFromStream(BaseBinaryInputStream* stream, ZipReadStatus* status = nullptr);
    // The reader itself: raises the engine's exceptions (Read Error, Out of
    // memory), which the three above catch.
    static RefPtr<ZipFile> DoReadZipFile(BaseBinaryInputStream& stream, ZipReadStatus* status = nullptr);

    // A new string: path without a leading "/"; null for null.
    static RefPtr<String> StandardizeZipPath(const String* path);

    // True when path can name a file inside a folder without leaving it:
    // not empty, relative (no leading "/" or "\", no drive letter), no "\"
    // (a separator on some systems), no NUL or other control character, and
    // no segment that is empty, "." or "..". Unpacking entries to disk must
    // refuse the others.
    static bool IsSafeRelativePath(const String* path);

    // Decompressing. The entry's uncompressed bytes, owned by the caller: for
    // a stored entry its own stored buffer when it has one, a copy when its
    // bytes are a view of the archive (null when it has no stored bytes),
    // otherwise a new buffer of exactly the declared size. Null on
    // any ZipEntryError.
    static RefPtr<Data> Decompress(const ZippedFile* entry);
    // The same from a header and its stored bytes; a stored entry gives a
    // copy (empty for an empty entry).
    static RefPtr<Data> Decompress(const ZipLocalFileHeader* header, const ZipFileData* data);
    // The entry's bytes for a caller that lists and extracts entries: an
    // empty buffer for an empty entry, null with the reason otherwise.
    static RefPtr<Data> ExtractZippedFile(const ZippedFile* entry, ZipEntryError* error = nullptr);
    static const char* DescribeEntryError(ZipEntryError error);
    // The same bytes handed to sink piece by piece, never held whole (an
    // entry of any size costs one block of memory); the CRC-32 is checked
    // after the last piece, so a failure may follow pieces already given.
    // False with the reason on any ZipEntryError, and false with None when
    // sink answered false.
    static bool ExtractZippedFileInPieces(
        const ZippedFile* entry, const PlatformZipHelper::PieceSink& sink, ZipEntryError* error = nullptr);
    // Whether the entry's stored bytes can go into another archive as they
    // are: stored or deflated, within the caps, giving exactly the declared
    // size and CRC-32, and (deflated) ending with the last stored byte.
    // Nothing is held but one block.
    static bool StoredBytesCheck(const ZippedFile* entry);
    // Writes the stored bytes to stream piece by piece while checking them
    // as StoredBytesCheck does: false when a write failed or the bytes did
    // not check (some may have been written), so a caller writing a file
    // keeps nothing of it.
    static bool WriteStoredBytesChecked(
        const ZipLocalFileHeader& header, const ZipFileData& data, BaseBinaryOutputStream& stream);

    // A copy of the stored bytes, which must be exactly the declared size.
    static RefPtr<Data> CopyWithoutDecompression(const ZipLocalFileHeader* header, const ZipFileData* data);
    static RefPtr<Data> Inflate(const ZipLocalFileHeader* header, const ZipFileData* data);
    static RefPtr<Data> Inflate(
        uint32_t uncompressedSize, std::span<const uint8_t> bytes, uint32_t offset, uint32_t length);
    // The implode method is not supported: always null.
    static RefPtr<Data> Explode(const ZipLocalFileHeader*, const ZipFileData*) { return nullptr; }

    // Writing. A new entry for a part path (no leading "/") and its bytes,
    // deflated when compress is true, stored otherwise. The name is stored as
    // UTF-8, with flag bit 11 when it is not ASCII. Null when path is null,
    // its name passes 65,535 bytes, the bytes pass 4 GiB or compression fails.
    // The entry carries the time it was made (Date::Now, in the device's
    // zone as the format's DOS fields are read).
    static RefPtr<ZippedFile> CreateZippedFile(const String* path, std::span<const uint8_t> bytes, bool compress);
    // The same, deflated, for the bytes write writes (false fails it): they
    // are deflated as they come and never held whole.
    static RefPtr<ZippedFile> CreateDeflatedZippedFile(
        const String* path, const std::function<bool(BaseBinaryOutputStream&)>& write);
    // The DOS date and time fields of an instant in the device's zone;
    // instants outside 1980..2107 are held at the nearer end.
    static void DOSDateAndTime(double secondsSince1970, uint16_t* date, uint16_t* time);
    // Writes entries (an array of ZippedFile) as an archive; true on success.
    // More than 65,535 entries, or an archive past 4 GiB, cannot be written
    // without ZIP64 and fails.
    static bool WriteZipFile(const String* path, const Array* entries);
    static bool WriteZipFileToStream(BaseBinaryOutputStream* stream, const Array* entries);
    // The writer itself; may raise, as the reader does.
    static bool DoWriteZipFile(BaseBinaryOutputStream& stream, const Array& entries);

    // By the header's method: 8 deflates, 0 copies; false for any other.
    static bool Compress(const ZipLocalFileHeader& header, std::span<const uint8_t> bytes, ZipFileData& data);
    static bool Deflate(std::span<const uint8_t> bytes, ZipFileData& data);
    static bool CopyUncompressed(std::span<const uint8_t> bytes, ZipFileData& data);

    static uint32_t CalculateCRC(std::span<const uint8_t> bytes);
    static bool CheckCRC(uint32_t crc, std::span<const uint8_t> bytes);
};

} // namespace kelmo
