#pragma once

// Reading compound files of 512-byte sectors (version 3) and 4096-byte ones
// (version 4), and writing version 3. Reading lives in
// CompoundFileHelperRead.cpp, writing in CompoundFileHelperWrite.cpp, the
// records both use in CompoundFileHelper.cpp.
//
// What the reader checks when it opens a file, before it trusts anything:
// - the signature (the standard one or the old 0E 11 FC 0D form), a sector
//   shift of 9 or 12 and a mini sector shift of 6;
// - the FAT: no more sectors declared than the header and the DIFAT can
//   list, every listed sector present in the input and listed once, the
//   DIFAT chain free of loops;
// - every chain it follows (DIFAT, MiniFAT, directory, each stream, the mini
//   stream): each step names a sector inside the FAT and inside the input
//   and not yet passed in this chain (a visited bit per sector); a chain
//   that ends before its stream's declared size gives the bytes it holds
//   (other readers read such files so; the stream then says IsShort), and
//   no buffer is sized from a declared size;
// - the directory: a root entry, every link inside the directory, each entry
//   reached once (sibling loops, self-links and shared subtrees refuse the
//   file), storages nested at most CompoundFileLimits::kMaxStorageDepth.
// Entries that no link reaches are stale slots: they make no object.
// A stream whose own chain fails these checks (or that crosses chains read
// before it) does not refuse the file: it is kept as damaged, with no bytes
// and the reason (CompoundFileStream::IsDamaged), so the others stay
// readable; the writer refuses a file holding one.
//
// Failure is null or false. The error object is passed down and never set:
// the format readers that call these choose the code they report.

#include "Engine/Base/CompoundFile/CStructuredStorageDirectoryEntry.h"
#include "Engine/Base/CompoundFile/CStructuredStorageHeader.h"
#include "Engine/Base/CompoundFile/CompoundFile.h"
#include "Platform/Foundation/Array.h"
#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace kelmo {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;
class ErrorOb;
struct CompoundFileReadState;
struct CompoundFileLayout;
struct CompoundFileBytes;
struct ChainRun;

class CompoundFileHelper {
public:
    CompoundFileHelper() = delete;

    // Records.

    // True for the standard signature (flag 0) or the old one (flag 1).
    static bool CheckSignature(const CStructuredStorageHeader& header, int32_t* flag = nullptr);
    // Whether bytes begin with either signature (for choosing a reader).
    static bool HasCompoundFileSignature(std::span<const uint8_t> bytes);
    // Reads the 512-byte header: false when the signature is unknown or the
    // input ends early. Versions, shifts and cutoff are taken as they stand.
    static bool ReadCompoundFileHeader(
        BaseBinaryInputStream& stream, CStructuredStorageHeader& header, ErrorOb* error = nullptr);
    static bool WriteCompoundFileHeader(
        BaseBinaryOutputStream& stream, const CStructuredStorageHeader& header, ErrorOb* error = nullptr);
    static bool ReadDirectoryEntry(
        BaseBinaryInputStream& stream, CStructuredStorageDirectoryEntry& entry, ErrorOb* error = nullptr);
    static bool WriteDirectoryEntry(
        BaseBinaryOutputStream& stream, const CStructuredStorageDirectoryEntry& entry, ErrorOb* error = nullptr);
    static bool ReadTimeT(BaseBinaryInputStream& stream, TIME_T_CLASS& time, ErrorOb* error = nullptr);
    static bool WriteTimeT(BaseBinaryOutputStream& stream, const TIME_T_CLASS& time, ErrorOb* error = nullptr);
    // A new string of the UTF-16LE units of bytes[start, start + byteLength)
    // up to the first zero unit.
    static Ref<String> newStringWithLMUnicodeBytes(const uint8_t* bytes, uint32_t start, uint32_t byteLength);
    // Reads one directory sector's entries at the stream's position, numbering
    // them from sid on (sid advances); entries of type 0 are dropped, the
    // others appended to list as DirectoryEntry objects.
    static bool ReadDirectorySector(BaseBinaryInputStream& stream, const CStructuredStorageHeader& header,
        MutableArray& list, uint32_t& sid, ErrorOb* error = nullptr);
    // Writes one sector's worth of the DirectoryEntry objects of list from
    // index on (index advances), filling the sector with empty records.
    static bool WriteDirectorySector(BaseBinaryOutputStream& stream, const CStructuredStorageHeader& header,
        const Array& list, uint32_t& index, ErrorOb* error = nullptr);

    // Reading. Results are new objects owned by the caller.

    // failure, when given, says why a file was refused.
    static RefPtr<CompoundFile> ReadCompoundFile(
        const String* path, ErrorOb* error = nullptr, CompoundFileReadFailure* failure = nullptr);
    static RefPtr<CompoundFile> ReadCompoundFileFromData(
        const Data* data, ErrorOb* error = nullptr, CompoundFileReadFailure* failure = nullptr);
    // The whole-file read over a stream positioned at the file's start. Lets
    // a Read Error raised below pass to the caller.
    static RefPtr<CompoundFile> ReadCompoundFileFromStream(BaseBinaryInputStream& stream, ErrorOb* error = nullptr);
    static RefPtr<CompoundFile> ReadCompoundFileFromStream(
        BaseBinaryInputStream& stream, ErrorOb* error, CompoundFileReadFailure* failure);
    // Opens a file with its streams left in the input: the header, FAT,
    // MiniFAT and directory are read and every chain is checked as above, but
    // no stream's bytes are read until LoadCompoundFileStream asks for them
    // (each stream says IsLeftInInput and its GetReadableLength). The file
    // keeps the input open while it lives.
    static RefPtr<CompoundFile> OpenCompoundFile(
        const String* path, ErrorOb* error = nullptr, CompoundFileReadFailure* failure = nullptr);
    static RefPtr<CompoundFile> OpenCompoundFileFromStream(
        Ref<BaseBinaryInputStream>&& input, ErrorOb* error = nullptr, CompoundFileReadFailure* failure = nullptr);
    // Reads the bytes of a stream of such a file (reading only its sectors);
    // true at once for a stream already in memory. False for a damaged
    // stream, or when the input no longer gives the bytes; failure says why.
    static bool LoadCompoundFileStream(
        CompoundFile& file, CompoundFileStream& stream, CompoundFileReadFailure* failure = nullptr);
    // Hands a stream's bytes to sink in order, in pieces of at most
    // kStreamPieceSize read through one buffer, without loading the stream
    // (a stream in the mini stream, or already in memory, is given whole).
    // Stops at the first piece sink refuses (false, failure empty); false
    // with failure set for a damaged stream or bytes the input no longer
    // gives. The buffer is held beside whatever the sink builds (a clear
    // copy, a saved file's block), so it is kept small; pieces stay
    // multiples of any sector or cipher block size.
    static constexpr uint32_t kStreamPieceSize = 1u << 18;
    // limit: the most bytes read from the stream's start (its pieces and
    // buffer sized to it), for a reader that needs only its first records.
    static bool ReadCompoundFileStreamInPieces(CompoundFile& file, CompoundFileStream& stream,
        const std::function<bool(std::span<const uint8_t>)>& sink, CompoundFileReadFailure* failure = nullptr,
        uint32_t limit = UINT32_MAX);
    // Where a stream left in the input lies in it: the file's byte ranges
    // holding its bytes, in stream order (its chain located once, nothing
    // read). False for a damaged stream and for one not left in the input,
    // or in the mini stream (those are loaded whole instead).
    struct StreamSpan {
        uint64_t fileOffset;
        uint32_t length;
    };
    static bool LocateCompoundFileStream(CompoundFile& file, CompoundFileStream& stream, std::vector<StreamSpan>& spans,
        CompoundFileReadFailure* failure = nullptr);
    // count bytes of file's input from a byte LocateCompoundFileStream
    // named; false when the input does not give them all.
    static bool ReadCompoundFileInput(CompoundFile& file, uint64_t fileOffset, uint8_t* destination, uint32_t count);
    // One stream by path ("\WordDocument", "\ObjectPool\_1\Ole"); length
    // gets its size, 0 on failure.
    static RefPtr<Data> ReadStreamFromCompoundFile(
        const String* path, const String* streamPath, uint32_t* length, ErrorOb* error = nullptr);
    static RefPtr<Data> ReadStreamFromCompoundStream(
        BaseBinaryInputStream& stream, const String* streamPath, uint32_t* length, ErrorOb* error = nullptr);
    // Appends the name of every directory entry whose type is not 0, root
    // included, to list.
    static bool EnumerateCompoundFileStructure(const String* path, MutableArray& list, ErrorOb* error = nullptr);
    static bool EnumerateCompoundFileStructureFromStream(
        BaseBinaryInputStream& stream, MutableArray& list, ErrorOb* error = nullptr);

    static Ref<CompoundFile> CreateCompoundFile() { return CompoundFile::Create(); }

    // Writing: the file is laid out afresh as header, normal stream sectors,
    // mini stream, MiniFAT, DIFAT, FAT, directory.

    // A file that was read (or made), with its header as template, its root
    // entry's colour, class id and times, its root child and objects.
    static bool WriteCompoundFile(const String* path, CompoundFile& file, ErrorOb* error = nullptr);
    static RefPtr<Data> WriteCompoundFileToData(CompoundFile& file, ErrorOb* error = nullptr);
    // The stream writer also takes streams still left in file's input,
    // copying them from there piece by piece (false when the input no
    // longer gives their bytes).
    static bool WriteCompoundFileToStream(BaseBinaryOutputStream& stream, CompoundFile& file, ErrorOb* error = nullptr);
    // A file holding the single stream name.
    static bool WriteDataToCompoundFile(const String* path, int32_t kind, const uint8_t* bytes, uint32_t length,
        const String* name, ErrorOb* error = nullptr);
    static bool WriteDataToCompoundFileStream(BaseBinaryOutputStream& stream, int32_t kind, const uint8_t* bytes,
        uint32_t length, const String* name, ErrorOb* error = nullptr);
    // rootColour: -1 default (red for kind 16, black otherwise), 0 red,
    // 1 black. rootChild: the top of the root's tree, or null. objects: the
    // CompoundFileObjects to write, in entry order.
    static bool WriteDataToCompoundFileEx(const String* path, int32_t kind,
        const CStructuredStorageHeader* templateHeader, int32_t rootColour, CompoundFileObject* rootChild,
        const Array& objects, ErrorOb* error = nullptr);
    static RefPtr<Data> WriteCompoundFileToDataEx(int32_t kind, const CStructuredStorageHeader* templateHeader,
        int32_t rootColour, CompoundFileObject* rootChild, const Array& objects, ErrorOb* error = nullptr);
    static bool WriteDataToCompoundFileStreamEx(BaseBinaryOutputStream& stream, int32_t kind,
        const CStructuredStorageHeader* templateHeader, int32_t rootColour, CompoundFileObject* rootChild,
        const Array& objects, ErrorOb* error = nullptr);

    // Whether streams below 4096 bytes go to the mini stream (true; nothing
    // in the system changes it).
    static bool get_bOutputMiniFat() { return s_bOutputMiniFat; }
    static void set_bOutputMiniFat(bool value) { s_bOutputMiniFat = value; }

    // Splits "\a\b" into its names; false for a path that does not begin
    // with "\", and for an empty name (a doubled or trailing "\").
    static bool BreakUpStreamIntoPath(const String* path, std::vector<std::u16string>& names);

private:
    // Reading steps.
    static bool ReadFATChain(CompoundFileReadState& state, std::vector<uint32_t>& fatSectors);
    static bool ReadDifSectors(CompoundFileReadState& state, std::vector<uint32_t>& fatSectors);
    static bool ReadFat(CompoundFileReadState& state);
    static bool ReadFatSector(CompoundFileReadState& state, uint32_t sector, uint32_t* table);
    static bool ReadMiniFAT(CompoundFileReadState& state);
    static bool ReadMiniFATSectors(CompoundFileReadState& state);
    static bool ReadDirectory(CompoundFileReadState& state);
    static bool ValidateDirectoryTree(CompoundFileReadState& state);
    static bool ReadDirectoryFromStream(CompoundFileReadState& state);
    static bool IsInMiniStream(CompoundFileReadState& state, const CStructuredStorageDirectoryEntry& entry);
    // Follows an entry's chain (checking it, claiming its sectors) without
    // reading its bytes; length gets the bytes it holds.
    static bool LocateDataOfDirectoryEntry(
        CompoundFileReadState& state, const CStructuredStorageDirectoryEntry& entry, uint32_t& length);
    static bool LocateStreamInFat(
        CompoundFileReadState& state, uint32_t start, uint32_t size, std::vector<ChainRun>& runs, uint32_t& length);
    static bool LocateStreamInMiniStream(
        CompoundFileReadState& state, uint32_t start, uint32_t size, std::vector<ChainRun>& runs, uint32_t& length);
    static bool LocateMiniStream(CompoundFileReadState& state);
    static bool LoadMiniStream(CompoundFileReadState& state);
    static bool ReadDataFromDirectoryEntry(
        CompoundFileReadState& state, const CStructuredStorageDirectoryEntry& entry, CompoundFileBytes& bytes);
    static bool ReadStreamFromFat(
        CompoundFileReadState& state, uint32_t start, uint32_t size, CompoundFileBytes& bytes);
    static bool ReadStreamDataFromFat(
        CompoundFileReadState& state, const std::vector<ChainRun>& runs, uint32_t length, ByteBlock& bytes);
    static bool ReadStreamFromMiniStream(
        CompoundFileReadState& state, uint32_t start, uint32_t size, CompoundFileBytes& bytes);
    static bool ReadDataFromMiniStream(
        CompoundFileReadState& state, const std::vector<ChainRun>& runs, uint32_t length, std::vector<uint8_t>& bytes);
    static RefPtr<CompoundFile> ReadWholeFile(
        BaseBinaryInputStream& stream, const Data* source, ErrorOb* error, CompoundFileReadFailure* failure);
    // The objects of a file; leaveStreams: locate each stream's bytes
    // without reading them.
    static RefPtr<CompoundFile> BuildCompoundFile(CompoundFileReadState& state, bool leaveStreams);
    static uint32_t FindStreamSID(CompoundFileReadState& state, const std::vector<std::u16string>& names);
    static RefPtr<Data> ReadStreamData(BaseBinaryInputStream& input, const String* streamPath, ErrorOb* error);
    static bool ReadCompoundFileStreamToStream(
        BaseBinaryInputStream& input, const String* streamPath, BaseBinaryOutputStream& output, ErrorOb* error);

    // Writing steps.
    // rootTemplate: the root entry of a file that was read, whose class id,
    // flags and times a rewrite keeps; null for a new file.
    static bool PrepareLayout(CompoundFileLayout& layout, int32_t kind, const CStructuredStorageHeader* templateHeader,
        int32_t rootColour, CompoundFileObject* rootChild, const Array& objects, const DirectoryEntry* rootTemplate);
    static bool EmitLayout(BaseBinaryOutputStream& stream, CompoundFileLayout& layout, ErrorOb* error);
    static bool WriteCompoundFileEx(BaseBinaryOutputStream& stream, int32_t kind,
        const CStructuredStorageHeader* templateHeader, int32_t rootColour, CompoundFileObject* rootChild,
        const Array& objects, const DirectoryEntry* rootTemplate, ErrorOb* error);
    static RefPtr<Data> WriteCompoundFileToDataEx(int32_t kind, const CStructuredStorageHeader* templateHeader,
        int32_t rootColour, CompoundFileObject* rootChild, const Array& objects, const DirectoryEntry* rootTemplate,
        ErrorOb* error);
    static uint32_t GetNormalDataSectorsEx(CompoundFileLayout& layout);
    static uint32_t GetMiniStreamSectors(CompoundFileLayout& layout);
    static uint32_t GetMiniFATEntries(CompoundFileLayout& layout);
    static uint32_t GetMiniFATSectors(CompoundFileLayout& layout);
    static uint32_t GetDirectorySectorsEx(CompoundFileLayout& layout);
    static uint64_t GetAllDataSectorsEx(CompoundFileLayout& layout);
    static uint64_t GetFATSectorsEx(CompoundFileLayout& layout, uint64_t& difSectors);
    static void CreateMiniFAT(CompoundFileLayout& layout);
    static void CreateHeaderEx(
        CompoundFileLayout& layout, const CStructuredStorageHeader* templateHeader, CStructuredStorageHeader& header);
    static void CreateFATEx(CompoundFileLayout& layout, std::vector<uint32_t>& fat);
    static bool BuildDirectoryTrees(CompoundFileLayout& layout, CompoundFileObject* rootChild);
    static Ref<MutableArray> CreateCompoundFileDirectoryEx(
        CompoundFileLayout& layout, int32_t kind, int32_t rootColour, const DirectoryEntry* rootTemplate);
    static void SetupRootEntryCLSID(int32_t kind, UID_CLASS& clsid);
    static bool WriteStreamSectorsEx(BaseBinaryOutputStream& stream, CompoundFileLayout& layout);
    static bool WriteStreamSectors(
        BaseBinaryOutputStream& stream, CompoundFileLayout& layout, bool mini, uint64_t& written);
    static bool WriteMiniFAT(BaseBinaryOutputStream& stream, CompoundFileLayout& layout);
    static bool WriteDIFSectors(BaseBinaryOutputStream& stream, CompoundFileLayout& layout);
    static bool WriteFAT(BaseBinaryOutputStream& stream, CompoundFileLayout& layout);
    static bool WriteDirectory(
        BaseBinaryOutputStream& stream, const CStructuredStorageHeader& header, const Array& directory, ErrorOb* error);

    static bool s_bOutputMiniFat;
};

} // namespace kelmo
