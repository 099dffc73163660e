#include "Engine/Base/Zip/ZipHelper.h"

#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Streams/BaseBinaryOutputStream.h"
#include "Engine/Base/Streams/FileInputStream.h"
#include "Engine/Base/Streams/FileOutputStream.h"
#include "Engine/Base/Streams/LittleEndian.h"
#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Base/Zip/PlatformZipHelper.h"
#include "Engine/Base/Zip/ZipLimits.h"
#include "Platform/Foundation/Calendar.h"
#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/Exception.h"
#include "Platform/Foundation/Unicode.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <optional>
#include <unordered_set>
#include <vector>

namespace kelmo {

namespace {

constexpr uint16_t kVersionMadeBy = 45;
// The writer assembles an archive in memory from this capacity.
constexpr uint32_t kWriteInitialCapacity = 10240;
constexpr uint32_t kMaxEntriesWithoutZip64 = 0xFFFF;
constexpr uint32_t kMaxNameBytes = 0xFFFF;

// The records that may follow an entry's data.
bool StartsRecordAfterEntry(uint32_t signature)
{
    return signature == kZipLocalFileHeaderSignature || signature == kZipFileHeaderSignature
        || signature == kZipEndOfCentralDirectorySignature;
}

// Sizes a ZIP64 descriptor may give: this reader's offsets are 32-bit.
constexpr uint64_t kZip64DescriptorLimit = 0xFFFFFFFF;

struct DescriptorMatch {
    uint32_t crc = 0;
    uint32_t compressedSize = 0;
    uint32_t uncompressedSize = 0;
    uint32_t end = 0; // offset just after the descriptor
};

// Finds the data descriptor of an entry whose data begins at dataStart, at
// or after searchStart. A descriptor, with its signature (16 bytes) or
// without (12), ends where the next record's signature begins, and its three
// fields are the 12 bytes before that. So each record signature q after the
// data is a candidate, taken only when the compressed size 8 bytes before it
// equals the distance from dataStart to the descriptor's start: q - 16 with
// the descriptor signature there, else q - 12. A descriptor signature that
// occurs inside compressed data is passed over. Each byte is looked at once
// (memchr finds the candidates), in windows read through the stream's checks.
bool FindDataDescriptor(
    BaseBinaryInputStream& stream, uint32_t dataStart, uint32_t searchStart, bool zip64, DescriptorMatch& match)
{
    constexpr uint32_t kWindow = 64 * 1024;
    constexpr uint32_t kSignedSize = 4 + ZipDataDescriptor::kFieldsSize;
    // A ZIP64 entry's descriptor has 64-bit sizes: 20 bytes of fields.
    constexpr uint32_t kWideFieldsSize = 20;
    constexpr uint32_t kWideSignedSize = 4 + kWideFieldsSize;
    const uint64_t length = stream.GetLength();
    std::vector<uint8_t> window(kWideSignedSize + kWindow + 3);
    // base: the first candidate of a window; the window holds from up to 24
    // bytes before it to 3 bytes past its last candidate.
    for (uint64_t base = uint64_t(searchStart) + ZipDataDescriptor::kFieldsSize; base + 4 <= length; base += kWindow) {
        const uint64_t from = std::max<uint64_t>(searchStart, base - kWideSignedSize);
        const uint64_t to = std::min<uint64_t>(length, base + kWindow + 3);
        const auto count = static_cast<uint32_t>(to - from);
        if (!stream.SetOffset(static_cast<uint32_t>(from)) || !stream.ReadDataEx(window.data(), 0, count, false))
            return false;
        const uint8_t* w = window.data();
        const auto at = [&](uint64_t offset) { return w + (offset - from); };
        const auto wide = [&](uint64_t offset) {
            return uint64_t(LittleEndian::LoadU32(at(offset))) | uint64_t(LittleEndian::LoadU32(at(offset + 4))) << 32;
        };
        for (uint64_t q = base; q + 4 <= to && q < base + kWindow; ++q) {
            const void* hit
                = std::memchr(at(q), 'P', static_cast<size_t>(std::min<uint64_t>(to - 3, base + kWindow) - q));
            if (!hit)
                break;
            q = from + static_cast<uint64_t>(static_cast<const uint8_t*>(hit) - w);
            if (!StartsRecordAfterEntry(LittleEndian::LoadU32(at(q))))
                continue;
            if (zip64 && q >= uint64_t(searchStart) + kWideFieldsSize) {
                const uint64_t compressedSize = wide(q - 16);
                const bool signedForm = q >= uint64_t(searchStart) + kWideSignedSize
                    && LittleEndian::LoadU32(at(q - kWideSignedSize)) == kZipDataDescriptorSignature
                    && compressedSize == q - kWideSignedSize - dataStart;
                const uint64_t uncompressedSize = wide(q - 8);
                if ((signedForm || compressedSize == q - kWideFieldsSize - dataStart)
                    && uncompressedSize < kZip64DescriptorLimit) {
                    match.crc = LittleEndian::LoadU32(at(q - kWideFieldsSize));
                    match.compressedSize = static_cast<uint32_t>(compressedSize);
                    match.uncompressedSize = static_cast<uint32_t>(uncompressedSize);
                    match.end = static_cast<uint32_t>(q);
                    return true;
                }
            }
            const uint32_t compressedSize = LittleEndian::LoadU32(at(q - 8));
            const bool signedForm = q >= uint64_t(searchStart) + kSignedSize
                && LittleEndian::LoadU32(at(q - kSignedSize)) == kZipDataDescriptorSignature
                && compressedSize == q - kSignedSize - dataStart;
            if (!signedForm && compressedSize != q - ZipDataDescriptor::kFieldsSize - dataStart)
                continue;
            match.crc = LittleEndian::LoadU32(at(q - 12));
            match.compressedSize = compressedSize;
            match.uncompressedSize = LittleEndian::LoadU32(at(q - 4));
            match.end = static_cast<uint32_t>(q);
            return true;
        }
    }
    return false;
}

bool IsASCII(std::string_view bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The uncompressed bytes of an entry after every check. A stored entry gives
// its own buffer when share is true and the entry has one, a copy otherwise
// (so a view never hands out the whole archive).
RefPtr<Data> ExtractChecked(const ZipLocalFileHeader& header, const ZipFileData& data, bool share, ZipEntryError& error)
{
    error = ZipEntryError::None;
    RefPtr<Data> bytes;
    switch (header.m_wCompressionMethod) {
    case kZipMethodStored:
        if (data.GetLength() != header.m_ulUncompressedSize) {
            error = ZipEntryError::BadData;
            return nullptr;
        }
        if (share && data.HasBytes() && !data.IsView())
            bytes = data.GetSource();
        else
            bytes = Data::Create(data.GetBytes());
        break;
    case kZipMethodDeflated:
        if (header.m_ulUncompressedSize > ZipLimits::Current().MaxInflatedSizeFor(data.GetLength())) {
            error = ZipEntryError::TooLarge;
            return nullptr;
        }
        bytes = ZipHelper::Inflate(&header, &data);
        if (!bytes) {
            error = ZipEntryError::BadData;
            return nullptr;
        }
        break;
    default:
        error = ZipEntryError::UnsupportedMethod;
        return nullptr;
    }
    if (!ZipHelper::CheckCRC(header.m_dwCRC32, bytes->Span())) {
        error = ZipEntryError::BadCRC;
        return nullptr;
    }
    return bytes;
}

// A local header read, for matching the central directory against it.
struct LocalEntry {
    uint64_t offset; // from the start of the archive
    const ZipLocalFileHeader* header;
    ZippedFile* entry; // borrowed from the archive being read
    bool listed = false; // named by a central header
};

RefPtr<ZipFile> DoRead(
    BaseBinaryInputStream& stream, ZipReadStatus* status, const RefPtr<Data>& backing, bool leaveInStream = false);

// Runs a reader entry point: every exception becomes a failed read.
template <typename Body> RefPtr<ZipFile> CatchingReadFailures(ZipReadStatus* status, Body&& body)
{
    ZipReadStatus local;
    ZipReadStatus& st = status ? *status : local;
    st = ZipReadStatus();
    try {
        return body(st);
    } catch (const EngineException& e) {
        if (!st.failure)
            st.failure = e.Name() == EngineException::kOutOfMemory ? "out of memory" : "read past the end of the data";
    } catch (const std::bad_alloc&) {
        st.failure = "out of memory";
    } catch (...) {
        st.failure = "unexpected failure";
    }
    return nullptr;
}

} // namespace

RefPtr<ZipFile> ZipHelper::ReadZipFile(const String* path, ZipReadStatus* status)
{
    return CatchingReadFailures(status, [&](ZipReadStatus& st) -> RefPtr<ZipFile> {
        if (!path) {
            st.failure = "no path";
            return nullptr;
        }
        // The whole file is read into memory once; entries are views of it.
        RefPtr<Data> bytes = MobileHelper::ReadDataFromFile(path);
        if (!bytes || bytes->IsEmpty()) {
            st.failure = "file missing, empty or unreadable";
            return nullptr;
        }
        Ref<MemoryInputStream> stream = MemoryInputStream::CreateWithData(Ref<Data>(*bytes));
        return DoRead(*stream, &st, bytes);
    });
}

RefPtr<ZipFile> ZipHelper::ReadZipFileWhereItLies(const std::string& fileSystemPath, ZipReadStatus* status)
{
    return CatchingReadFailures(status, [&](ZipReadStatus& st) -> RefPtr<ZipFile> {
        Ref<FileInputStream> stream = FileInputStream::Create(fileSystemPath);
        if (!stream->GetLength()) {
            st.failure = "file missing, empty or unreadable";
            return nullptr;
        }
        return DoRead(*stream, &st, nullptr, true);
    });
}

RefPtr<ZipFile> ZipHelper::ReadZipFileFromData(const uint8_t* bytes, uint32_t length, ZipReadStatus* status)
{
    return CatchingReadFailures(status, [&](ZipReadStatus& st) -> RefPtr<ZipFile> {
        if (!bytes || !length) {
            st.failure = "no data";
            return nullptr;
        }
        Ref<MemoryInputStream> stream = MemoryInputStream::Create(bytes, length);
        return DoReadZipFile(*stream, &st);
    });
}

RefPtr<ZipFile> ZipHelper::ReadZipFileFromData(const Ref<Data>& data, ZipReadStatus* status)
{
    return CatchingReadFailures(status, [&](ZipReadStatus& st) -> RefPtr<ZipFile> {
        if (data->IsEmpty()) {
            st.failure = "no data";
            return nullptr;
        }
        Ref<MemoryInputStream> stream = MemoryInputStream::CreateWithData(data);
        return DoRead(*stream, &st, RefPtr<Data>(data));
    });
}

RefPtr<ZipFile> ZipHelper::ReadZipFileFromStream(BaseBinaryInputStream* stream, ZipReadStatus* status)
{
    return CatchingReadFailures(status, [&](ZipReadStatus& st) -> RefPtr<ZipFile> {
        if (!stream) {
            st.failure = "no stream";
            return nullptr;
        }
        return DoReadZipFile(*stream, &st);
    });
}

RefPtr<ZipFile> ZipHelper::DoReadZipFile(BaseBinaryInputStream& stream, ZipReadStatus* status)
{
    return DoRead(stream, status, nullptr);
}

namespace {

// The ZIP64 extended-information field (id 1) of an extra field: the 64-bit
// values of the header fields left at all ones, in the format's order.
struct Zip64Field {
    bool present = false;
    bool wellFormed = true;
    std::span<const uint8_t> values;
};

Zip64Field FindZip64Field(const std::vector<uint8_t>& extra)
{
    Zip64Field field;
    for (size_t at = 0; extra.size() - at >= 4;) {
        const uint16_t id = static_cast<uint16_t>(extra[at] | extra[at + 1] << 8);
        const size_t length = static_cast<size_t>(extra[at + 2] | extra[at + 3] << 8);
        if (length > extra.size() - at - 4) {
            field.present = field.present || id == 1;
            field.wellFormed = id != 1;
            break;
        }
        if (id == 1 && !field.present) {
            field.present = true;
            field.values = std::span<const uint8_t>(extra.data() + at + 4, length);
        }
        at += 4 + length;
    }
    return field;
}

// The extra field without its ZIP64 field: an entry read from a ZIP64
// archive is kept, and written again, with 32-bit sizes.
void DropZip64Field(std::vector<uint8_t>& extra, uint16_t& length)
{
    std::vector<uint8_t> kept;
    for (size_t at = 0; extra.size() - at >= 4;) {
        const uint16_t id = static_cast<uint16_t>(extra[at] | extra[at + 1] << 8);
        const size_t size = std::min(static_cast<size_t>(extra[at + 2] | extra[at + 3] << 8), extra.size() - at - 4);
        if (id != 1)
            kept.insert(kept.end(), extra.begin() + ptrdiff_t(at), extra.begin() + ptrdiff_t(at + 4 + size));
        at += 4 + size;
    }
    extra = std::move(kept);
    length = static_cast<uint16_t>(extra.size());
}

constexpr uint32_t kZip64Marker = 0xFFFFFFFF;

// The 64-bit value at slot index of a ZIP64 field, held to 32 bits: this
// reader's offsets are 32-bit, and an archive it reads is smaller than
// 4 GiB. Null when the field is short or the value does not fit.
const char* Zip64Value(const Zip64Field& field, size_t index, uint32_t& value)
{
    if (field.values.size() < (index + 1) * 8)
        return "ZIP64 field cut short";
    const uint8_t* at = field.values.data() + index * 8;
    const uint64_t wide = uint64_t(LittleEndian::LoadU32(at)) | uint64_t(LittleEndian::LoadU32(at + 4)) << 32;
    if (wide >= kZip64Marker)
        return "ZIP64 entry of 4 GiB or more";
    value = static_cast<uint32_t>(wide);
    return nullptr;
}

// Takes the sizes a local header's ZIP64 field holds for the fields left at
// all ones. The format puts both sizes in the local field; a field holding
// only the one that is marked is read as well.
const char* TakeZip64Sizes(ZipLocalFileHeader& header, bool& zip64)
{
    const Zip64Field field = FindZip64Field(header.m_pExtraField);
    zip64 = field.present;
    if (!field.present)
        return nullptr;
    if (!field.wellFormed)
        return "ZIP64 field cut short";
    const bool both = field.values.size() >= 16;
    size_t next = 0;
    if (header.m_ulUncompressedSize == kZip64Marker) {
        if (const char* why = Zip64Value(field, both ? 0 : next++, header.m_ulUncompressedSize))
            return why;
    }
    if (header.m_ulCompressedSize == kZip64Marker) {
        if (const char* why = Zip64Value(field, both ? 1 : next++, header.m_ulCompressedSize))
            return why;
    }
    DropZip64Field(header.m_pExtraField, header.m_usExtraFieldLength);
    return nullptr;
}

// The local header offset a central header's ZIP64 field holds when its own
// is left at all ones (after the sizes that are marked too).
const char* TakeZip64Offset(ZipFileHeader& central)
{
    if (central.m_ulLocalHeaderRelativeOffset != kZip64Marker)
        return nullptr;
    const Zip64Field field = FindZip64Field(central.m_pExtraField);
    if (!field.present)
        return nullptr;
    if (!field.wellFormed)
        return "ZIP64 field cut short";
    const size_t index
        = size_t(central.m_ulUncompressedSize == kZip64Marker) + size_t(central.m_ulCompressedSize == kZip64Marker);
    return Zip64Value(field, index, central.m_ulLocalHeaderRelativeOffset);
}

// The reader. With backing, the stream's bytes are backing's (stream offset
// n is byte n of backing) and entries are views of it; left in the stream,
// entries are ranges of it, read when asked for; otherwise each entry
// copies its stored bytes out of the stream.
RefPtr<ZipFile> DoRead(
    BaseBinaryInputStream& stream, ZipReadStatus* status, const RefPtr<Data>& backing, bool leaveInStream)
{
    ZipReadStatus local;
    ZipReadStatus& st = status ? *status : local;
    st = ZipReadStatus();
    // Offset of the record being read; a raised Read Error is reported there.
    uint32_t at = stream.GetOffset();
    auto fail = [&](const char* why) -> RefPtr<ZipFile> {
        st.failure = why;
        st.offset = at;
        return nullptr;
    };

    if (stream.GetBytesRemaining() < 4)
        return fail("fewer than 4 bytes");
    uint32_t signature = stream.ReadUInt();
    if (signature != kZipLocalFileHeaderSignature && signature != kZipFileHeaderSignature
        && signature != kZipEndOfCentralDirectorySignature)
        return fail("not a ZIP archive");

    Ref<ZipFile> zip = ZipFile::Create();
    const uint32_t maxEntries = ZipLimits::Current().maxEntries;
    const uint32_t archiveStart = at;
    std::vector<LocalEntry> locals;
    std::unordered_set<std::u16string> keys;
    while (signature == kZipLocalFileHeaderSignature) {
        st.offset = at;
        if (zip->GetCount() >= maxEntries)
            return fail("more entries than the limit");
        stream.Rewind(4);
        Ref<ZipLocalFileHeader> header = ZipLocalFileHeader::Create();
        if (!header->Read(stream))
            return fail("local header cut short");
        bool zip64 = false;
        if (const char* why = TakeZip64Sizes(*header, zip64))
            return fail(why);
        const uint32_t dataStart = stream.GetOffset();
        uint32_t dataLength = header->m_ulCompressedSize;
        if (dataLength > stream.GetBytesRemaining())
            return fail("entry data runs past the end");
        uint32_t next = dataStart + dataLength;

        RefPtr<ZipDataDescriptor> descriptor;
        if (header->m_wFlags & kZipFlagDataDescriptor) {
            DescriptorMatch match;
            if (!FindDataDescriptor(stream, dataStart, next, zip64, match))
                return fail("no data descriptor after the entry");
            Ref<ZipDataDescriptor> found = ZipDataDescriptor::Create();
            found->m_dwCRC32 = header->m_dwCRC32 = match.crc;
            found->m_ulCompressedSize = header->m_ulCompressedSize = match.compressedSize;
            found->m_ulUncompressedSize = header->m_ulUncompressedSize = match.uncompressedSize;
            descriptor = std::move(found);
            dataLength = match.compressedSize;
            next = match.end;
            stream.SetOffset(dataStart);
        }

        Ref<ZipFileData> data = ZipFileData::Create();
        if (dataLength && backing) {
            if (!data->SetView(Ref<Data>(*backing), dataStart, dataLength))
                return fail("entry data runs past the end");
        } else if (dataLength && leaveInStream) {
            // Checked above: the range lies within the stream.
            data->SetRange(Ref<BaseBinaryInputStream>(stream), dataStart, dataLength);
        } else if (dataLength) {
            std::vector<uint8_t> stored(dataLength);
            if (!stream.ReadDataEx(stored.data(), 0, dataLength, false))
                return fail("entry data runs past the end");
            data->SetData(Data::Create(std::move(stored)));
        }
        Ref<ZippedFile> entry = ZippedFile::Create(std::move(header), std::move(data), std::move(descriptor));
        // Lookups take the first of two entries that share a name and other
        // readers the last: a package that has two is refused.
        if (!keys.insert(ZipFile::LookupKey(entry->GetFilePath()->View())).second)
            return fail("two entries with one name");
        locals.push_back({ at - archiveStart, entry->GetLocalFileHeader(), entry.get() });
        zip->AddZippedFile(std::move(entry));

        at = next;
        stream.SetOffset(next);
        if (stream.GetBytesRemaining() < 4)
            return fail("archive ends after an entry");
        signature = stream.ReadUInt();
    }

    // The entries are those of the local headers; the central directory,
    // which other readers list instead, must name exactly the same ones:
    // one central header per local header, at its offset, with its name.
    bool sawDirectory = false;
    while (signature == kZipFileHeaderSignature) {
        st.offset = at;
        stream.Rewind(4);
        Ref<ZipFileHeader> central = ZipFileHeader::Create();
        if (!central->Read(stream))
            return fail("central directory header cut short");
        if (const char* why = TakeZip64Offset(*central))
            return fail(why);
        auto named = std::lower_bound(locals.begin(), locals.end(), central->m_ulLocalHeaderRelativeOffset,
            [](const LocalEntry& entry, uint64_t offset) { return entry.offset < offset; });
        if (named == locals.end() || named->offset != central->m_ulLocalHeaderRelativeOffset)
            return fail("central directory names no local header");
        if (named->listed)
            return fail("central directory names an entry twice");
        if (named->header->m_szFileName != central->m_szFileName)
            return fail("central and local names differ");
        named->listed = true;
        named->entry->SetCentralDirectoryFields(
            central->m_wVersionMadeBy, central->m_wFlags, central->m_dwExternalAttributes);
        sawDirectory = true;
        at = stream.GetOffset();
        if (stream.GetBytesRemaining() < 4)
            return fail("central directory without its end record");
        signature = stream.ReadUInt();
    }

    if (signature == kZipEndOfCentralDirectorySignature) {
        st.offset = at;
        stream.Rewind(4);
        if (!ZipEndOfCentralDirectoryRecord::Create()->Read(stream))
            return fail("end record cut short");
    } else if (!sawDirectory
        || (signature != kZip64EndOfCentralDirectorySignature
            && signature != kZip64EndOfCentralDirectoryLocatorSignature
            && signature != kZipDigitalSignatureSignature)) {
        // Junk, or a record we do not know, where the next entry or the
        // central directory should stand: what follows cannot be trusted.
        return fail("unknown record signature");
    }
    for (const LocalEntry& entry : locals) {
        if (!entry.listed) {
            at = archiveStart + static_cast<uint32_t>(entry.offset);
            return fail("entry missing from the central directory");
        }
    }
    st = ZipReadStatus();
    return zip;
}

} // namespace

RefPtr<String> ZipHelper::StandardizeZipPath(const String* path)
{
    if (!path)
        return nullptr;
    std::u16string_view view = path->View();
    if (!view.empty() && view.front() == u'/')
        return String::Create(view.substr(1));
    return path->Copy();
}

bool ZipHelper::IsSafeRelativePath(const String* path)
{
    if (!path || path->IsEmpty())
        return false;
    std::u16string_view view = path->View();
    for (char16_t unit : view) {
        if (unit < 0x20 || unit == 0x7F || unit == u'\\')
            return false;
    }
    // A drive ("C:") is absolute on some systems.
    if (view.size() >= 2 && view[1] == u':' && view[0] < 0x80 && Unicode::IsLetter(view[0]))
        return false;
    // One trailing "/" marks a folder entry.
    if (view.back() == u'/')
        view.remove_suffix(1);
    while (true) {
        size_t slash = view.find(u'/');
        std::u16string_view segment = view.substr(0, slash);
        if (segment.empty() || segment == u"." || segment == u"..")
            return false;
        if (slash == std::u16string_view::npos)
            return true;
        view.remove_prefix(slash + 1);
    }
}

RefPtr<Data> ZipHelper::Decompress(const ZippedFile* entry)
{
    if (!entry)
        return nullptr;
    const ZipFileData& data = *entry->GetFileData();
    if (entry->GetCompressionMethod() == kZipMethodStored && !data.HasBytes())
        return nullptr;
    ZipEntryError error;
    return ExtractChecked(*entry->GetLocalFileHeader(), data, true, error);
}

RefPtr<Data> ZipHelper::Decompress(const ZipLocalFileHeader* header, const ZipFileData* data)
{
    if (!header || !data)
        return nullptr;
    ZipEntryError error;
    return ExtractChecked(*header, *data, false, error);
}

RefPtr<Data> ZipHelper::ExtractZippedFile(const ZippedFile* entry, ZipEntryError* error)
{
    ZipEntryError local;
    ZipEntryError& err = error ? *error : local;
    if (!entry) {
        err = ZipEntryError::BadData;
        return nullptr;
    }
    return ExtractChecked(*entry->GetLocalFileHeader(), *entry->GetFileData(), true, err);
}

namespace {

// The piecewise form of ExtractChecked: the same checks in the same order,
// the CRC-32 summed as the pieces pass.
// With tee, every stored byte read is handed to it too, before it is
// inflated.
bool ExtractCheckedInPieces(const ZipLocalFileHeader& header, const ZipFileData& data,
    const PlatformZipHelper::PieceSink& sink, ZipEntryError& error, bool* usedAllInput,
    const PlatformZipHelper::PieceSink* tee = nullptr)
{
    error = ZipEntryError::None;
    const auto readStored = [&](const PlatformZipHelper::PieceSink& next) {
        if (!tee)
            return data.ReadInPieces(next);
        return data.ReadInPieces([&](std::span<const uint8_t> piece) { return (*tee)(piece) && next(piece); });
    };
    uint32_t crc = 0;
    bool stopped = false;
    const PlatformZipHelper::PieceSink summing = [&](std::span<const uint8_t> piece) {
        crc = PlatformZipHelper::UpdateCRC(crc, piece);
        stopped = !sink(piece);
        return !stopped;
    };
    switch (header.m_wCompressionMethod) {
    case kZipMethodStored:
        if (data.GetLength() != header.m_ulUncompressedSize) {
            error = ZipEntryError::BadData;
            return false;
        }
        if (!readStored(summing)) {
            // The file gave fewer bytes than it held when it was read.
            if (!stopped)
                error = ZipEntryError::BadData;
            return false;
        }
        if (usedAllInput)
            *usedAllInput = true;
        break;
    case kZipMethodDeflated:
        if (header.m_ulUncompressedSize > ZipLimits::Current().MaxInflatedSizeFor(data.GetLength())) {
            error = ZipEntryError::TooLarge;
            return false;
        }
        switch (PlatformZipHelper::InflateInPieces(
            header.m_ulUncompressedSize, [&](const PlatformZipHelper::PieceSink& feed) { return readStored(feed); },
            summing, usedAllInput)) {
        case PlatformZipHelper::PiecesOutcome::Done:
            break;
        case PlatformZipHelper::PiecesOutcome::Stopped:
            return false;
        case PlatformZipHelper::PiecesOutcome::BadData:
            error = ZipEntryError::BadData;
            return false;
        }
        break;
    default:
        error = ZipEntryError::UnsupportedMethod;
        return false;
    }
    if (crc != header.m_dwCRC32) {
        error = ZipEntryError::BadCRC;
        return false;
    }
    return true;
}

} // namespace

bool ZipHelper::ExtractZippedFileInPieces(
    const ZippedFile* entry, const PlatformZipHelper::PieceSink& sink, ZipEntryError* error)
{
    ZipEntryError local;
    ZipEntryError& err = error ? *error : local;
    if (!entry) {
        err = ZipEntryError::BadData;
        return false;
    }
    return ExtractCheckedInPieces(*entry->GetLocalFileHeader(), *entry->GetFileData(), sink, err, nullptr);
}

bool ZipHelper::StoredBytesCheck(const ZippedFile* entry)
{
    if (!entry)
        return false;
    ZipEntryError error = ZipEntryError::None;
    bool usedAllInput = false;
    return ExtractCheckedInPieces(
               *entry->GetLocalFileHeader(), *entry->GetFileData(), [](std::span<const uint8_t>) { return true; },
               error, &usedAllInput)
        && usedAllInput;
}

bool ZipHelper::WriteStoredBytesChecked(
    const ZipLocalFileHeader& header, const ZipFileData& data, BaseBinaryOutputStream& stream)
{
    ZipEntryError error = ZipEntryError::None;
    bool usedAllInput = false;
    bool written = true;
    const PlatformZipHelper::PieceSink tee = [&](std::span<const uint8_t> piece) {
        written = MobileHelper::WriteData(&stream, piece.data(), 0, static_cast<uint32_t>(piece.size()));
        return written;
    };
    return ExtractCheckedInPieces(
               header, data, [](std::span<const uint8_t>) { return true; }, error, &usedAllInput, &tee)
        && usedAllInput && written;
}

const char* ZipHelper::DescribeEntryError(ZipEntryError error)
{
    switch (error) {
    case ZipEntryError::None:
        return "no error";
    case ZipEntryError::UnsupportedMethod:
        return "unsupported compression method";
    case ZipEntryError::TooLarge:
        return "declared size passes the limits";
    case ZipEntryError::BadData:
        return "data does not decompress to its declared size";
    case ZipEntryError::BadCRC:
        return "CRC-32 mismatch";
    }
    return "unknown error";
}

RefPtr<Data> ZipHelper::CopyWithoutDecompression(const ZipLocalFileHeader* header, const ZipFileData* data)
{
    if (!header || !data || data->GetLength() != header->m_ulUncompressedSize)
        return nullptr;
    return Data::Create(data->GetBytes());
}

RefPtr<Data> ZipHelper::Inflate(const ZipLocalFileHeader* header, const ZipFileData* data)
{
    if (!header || !data)
        return nullptr;
    return Inflate(header->m_ulUncompressedSize, data->GetBytes(), 0, data->GetLength());
}

RefPtr<Data> ZipHelper::Inflate(
    uint32_t uncompressedSize, std::span<const uint8_t> bytes, uint32_t offset, uint32_t length)
{
    return PlatformZipHelper::Inflate(uncompressedSize, bytes, offset, length);
}

namespace {

// The header of a new entry with the time it is made; null when the name
// cannot be stored.
RefPtr<ZipLocalFileHeader> NewEntryHeader(const String* path, uint16_t method, uint64_t size, uint32_t crc)
{
    if (!path || size > std::numeric_limits<uint32_t>::max())
        return nullptr;
    // UTF-8 with flag bit 11, so names outside ASCII survive a round trip.
    std::string name = Unicode::EncodeUTF8(path->View());
    if (name.size() > kMaxNameBytes)
        return nullptr;
    Ref<ZipLocalFileHeader> header = ZipLocalFileHeader::Create();
    header->m_wVersion = kZipVersionNeeded;
    header->m_wFlags = IsASCII(name) ? 0 : kZipFlagUTF8;
    header->m_wCompressionMethod = method;
    header->m_usFileNameLength = static_cast<uint16_t>(name.size());
    header->m_szFileName = std::move(name);
    header->m_ulUncompressedSize = static_cast<uint32_t>(size);
    header->m_dwCRC32 = crc;
    ZipHelper::DOSDateAndTime(Date::Now()->SecondsSince1970(), &header->m_wModDate, &header->m_wModTime);
    return header;
}

RefPtr<ZippedFile> NewEntry(const String* path, Ref<ZipLocalFileHeader>&& header, Ref<ZipFileData>&& data)
{
    if (data->GetSource() && data->GetSource()->Length() > std::numeric_limits<uint32_t>::max())
        return nullptr;
    header->m_ulCompressedSize = data->GetLength();
    Ref<ZippedFile> entry = ZippedFile::Create(std::move(header), std::move(data), nullptr);
    entry->SetFilePath(path);
    return entry;
}

// What a writer writes, deflated as it comes.
class DeflatingOutputStream final : public BaseBinaryOutputStream {
public:
    bool HasSpaceAvailable() override { return true; }
    int64_t WriteData(const uint8_t* bytes, uint32_t offset, uint32_t count) override
    {
        return m_deflater.Add(std::span<const uint8_t>(bytes + offset, count)) ? int64_t(count) : -1;
    }
    bool WriteByte(uint8_t byte) override { return m_deflater.Add(std::span<const uint8_t>(&byte, 1)); }
    uint32_t GetPosition() override { return static_cast<uint32_t>(m_deflater.GetSize()); }
    bool SetPosition(uint32_t) override { return false; }
    PlatformZipHelper::PieceDeflater& Deflater() noexcept { return m_deflater; }

private:
    PlatformZipHelper::PieceDeflater m_deflater;
};

} // namespace

RefPtr<ZippedFile> ZipHelper::CreateZippedFile(const String* path, std::span<const uint8_t> bytes, bool compress)
{
    RefPtr<ZipLocalFileHeader> header = NewEntryHeader(path, compress ? kZipMethodDeflated : kZipMethodStored,
        bytes.size(), bytes.size() <= UINT32_MAX ? CalculateCRC(bytes) : 0);
    if (!header)
        return nullptr;
    Ref<ZipFileData> data = ZipFileData::Create();
    if (!Compress(*header, bytes, *data))
        return nullptr;
    return NewEntry(path, Ref<ZipLocalFileHeader>(*header), std::move(data));
}

RefPtr<ZippedFile> ZipHelper::CreateDeflatedZippedFile(
    const String* path, const std::function<bool(BaseBinaryOutputStream&)>& write)
{
    if (!path)
        return nullptr;
    Ref<DeflatingOutputStream> stream = adoptRef(new DeflatingOutputStream());
    if (!write(*stream))
        return nullptr;
    RefPtr<Data> deflated = stream->Deflater().Finish();
    RefPtr<ZipLocalFileHeader> header = deflated
        ? NewEntryHeader(path, kZipMethodDeflated, stream->Deflater().GetSize(), stream->Deflater().GetCRC())
        : nullptr;
    if (!header)
        return nullptr;
    Ref<ZipFileData> data = ZipFileData::Create();
    data->SetData(std::move(deflated));
    return NewEntry(path, Ref<ZipLocalFileHeader>(*header), std::move(data));
}

void ZipHelper::DOSDateAndTime(double secondsSince1970, uint16_t* date, uint16_t* time)
{
    // 1980-01-01 00:00:00 is the earliest the fields hold: date 0x21, time 0.
    uint16_t dosDate = 0x21, dosTime = 0;
    if (std::optional<DateComponents> fields = Calendar(false).Fields(secondsSince1970)) {
        if (fields->year > 2107) {
            dosDate = (127 << 9) | (12 << 5) | 31;
            dosTime = (23 << 11) | (59 << 5) | 29;
        } else if (fields->year >= 1980) {
            dosDate = static_cast<uint16_t>(((fields->year - 1980) << 9) | (fields->month << 5) | fields->day);
            dosTime = static_cast<uint16_t>((fields->hour << 11) | (fields->minute << 5) | (fields->second / 2));
        }
    }
    *date = dosDate;
    *time = dosTime;
}

bool ZipHelper::WriteZipFile(const String* path, const Array* entries)
{
    if (!path || !entries)
        return false;
    try {
        Ref<MemoryOutputStream> stream = MemoryOutputStream::Create(kWriteInitialCapacity);
        if (!DoWriteZipFile(*stream, *entries))
            return false;
        uint32_t count = 0;
        const uint8_t* bytes = stream->GetBytes(&count);
        return FileOutputStream::WriteBinaryDataToFile(const_cast<String*>(path), bytes, count);
    } catch (...) {
        return false;
    }
}

bool ZipHelper::WriteZipFileToStream(BaseBinaryOutputStream* stream, const Array* entries)
{
    if (!stream || !entries)
        return false;
    try {
        return DoWriteZipFile(*stream, *entries);
    } catch (...) {
        return false;
    }
}

bool ZipHelper::DoWriteZipFile(BaseBinaryOutputStream& stream, const Array& entries)
{
    const auto& elements = entries.Elements();
    // The end record counts entries in 16 bits; more would need ZIP64.
    if (elements.size() > kMaxEntriesWithoutZip64)
        return false;
    std::vector<Ref<ZipFileHeader>> directory;
    directory.reserve(elements.size());
    for (const RefPtr<Object>& element : elements) {
        auto* entry = DynamicCast<ZippedFile>(element.get());
        if (!entry)
            return false;
        const uint32_t offset = stream.GetPosition();
        if (!entry->Write(stream))
            return false;
        const ZipLocalFileHeader& local = *entry->GetLocalFileHeader();
        Ref<ZipFileHeader> central = ZipFileHeader::Create();
        central->m_wVersionMadeBy = kVersionMadeBy;
        central->m_wVersionExtract = kZipVersionNeeded;
        central->m_wFlags = local.m_wFlags;
        central->m_wCompressionMethod = local.m_wCompressionMethod;
        central->m_wLastModTime = local.m_wModTime;
        central->m_wLastModDate = local.m_wModDate;
        central->m_dwCRC32 = local.m_dwCRC32;
        central->m_ulCompressedSize = local.m_ulCompressedSize;
        central->m_ulUncompressedSize = local.m_ulUncompressedSize;
        central->m_usFileNameLength = local.m_usFileNameLength;
        central->m_szFileName = local.m_szFileName;
        central->m_usExtraFieldLength = local.m_usExtraFieldLength;
        central->m_pExtraField = local.m_pExtraField;
        central->m_ulLocalHeaderRelativeOffset = offset;
        directory.push_back(std::move(central));
    }
    const uint32_t directoryStart = stream.GetPosition();
    for (const Ref<ZipFileHeader>& central : directory) {
        if (!central->Write(stream))
            return false;
    }
    Ref<ZipEndOfCentralDirectoryRecord> end = ZipEndOfCentralDirectoryRecord::Create();
    end->m_usEntries = end->m_usCDEntries = static_cast<uint16_t>(directory.size());
    end->m_ulCDSize = stream.GetPosition() - directoryStart;
    end->m_ulCDOffset = directoryStart;
    return end->Write(stream);
}

bool ZipHelper::Compress(const ZipLocalFileHeader& header, std::span<const uint8_t> bytes, ZipFileData& data)
{
    switch (header.m_wCompressionMethod) {
    case kZipMethodDeflated:
        return Deflate(bytes, data);
    case kZipMethodStored:
        return CopyUncompressed(bytes, data);
    default:
        return false;
    }
}

bool ZipHelper::Deflate(std::span<const uint8_t> bytes, ZipFileData& data)
{
    return PlatformZipHelper::Deflate(bytes, data);
}

bool ZipHelper::CopyUncompressed(std::span<const uint8_t> bytes, ZipFileData& data)
{
    // An empty entry has no stored bytes, as one read from an archive.
    data.SetData(bytes.empty() ? nullptr : RefPtr<Data>(Data::Create(bytes)));
    return true;
}

uint32_t ZipHelper::CalculateCRC(std::span<const uint8_t> bytes)
{
    return PlatformZipHelper::CalculateCRC(bytes);
}

bool ZipHelper::CheckCRC(uint32_t crc, std::span<const uint8_t> bytes)
{
    return CalculateCRC(bytes) == crc;
}

} // namespace kelmo
