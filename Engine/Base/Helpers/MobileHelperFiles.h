#pragma once

// MobileHelper's share: byte buffers, file names and paths, files through
// the platform's file manager, and MIME types.
//
// Raw buffers are malloc blocks (the caller frees them with std::free);
// their lengths travel as separate arguments. Paths are strings; "/" and "\"
// both count as delimiters when a path is taken apart, and "/" is the one
// added. The file operations answer false or null on failure and never
// raise. Streams and files are 32-bit: files of 4 GiB or more are refused.

#include <cstdint>

namespace kelmo {

class Data;
class MemoryInputStream;
class MutableData;
class MutableString;
class ObjectRef;
class String;
template <typename T> class Ref;
template <typename T> class RefPtr;

class MobileHelperFiles {
public:
    // Byte buffers.

    // The length, 0 for null.
    static uint32_t GetDataLength(const Data* data);
    // Appends count bytes from bytes+offset to data, first making a new
    // buffer (with the initial capacity when not 0) when data is null;
    // returns the buffer.
    static RefPtr<MutableData> AppendData(
        MutableData* data, const uint8_t* bytes, uint32_t offset, uint32_t count, uint32_t capacity);
    static RefPtr<MutableData> AppendByte(MutableData* data, uint8_t byte, uint32_t capacity);
    // Removes count bytes at offset; the part of the range beyond the
    // buffer is ignored.
    static void DeleteBytes(MutableData* data, uint32_t offset, uint32_t count);
    // Index of the first byte with that value at or after offset; -1 when
    // none or the offset is not below the length.
    static int64_t FindByte(const Data* data, uint8_t value, uint32_t offset);
    // A new buffer holding a copy of count bytes from bytes+offset.
    static Ref<MutableData> DataWithBytes(const uint8_t* bytes, uint32_t offset, uint32_t count);
    // A new raw copy of the bytes and their count; null for a null or empty
    // buffer.
    static uint8_t* GetBytesCopy(const Data* data, uint32_t& count);
    // count 0: buffer unchanged. Otherwise a new raw buffer of length +
    // count bytes holding the old bytes then count bytes from bytes+offset;
    // the old buffer is freed and length updated. Raises "Out of memory"
    // when the total passes 4 GiB or cannot be allocated.
    static uint8_t* AppendDataToData(
        uint8_t* buffer, uint32_t& length, const uint8_t* bytes, uint32_t offset, uint32_t count);
    // A new raw buffer of A followed by countB bytes of B from offsetB; the
    // total goes to total when given.
    static uint8_t* AppendDataToData_(const uint8_t* bytesA, uint32_t countA, const uint8_t* bytesB, uint32_t offsetB,
        uint32_t countB, uint32_t* total);
    // When count > 0 and the range lies inside the buffer: the bytes after it
    // move down and length shrinks by count. Otherwise nothing.
    static void RemoveDataFromData(uint8_t* buffer, uint32_t& length, uint32_t offset, uint32_t count);
    // A UTF-16 byte order mark at the start: FF FE (bigEndian false) or FE FF
    // (bigEndian true). Fewer than 2 bytes leave bigEndian untouched.
    static bool IsDataUnicode(const uint8_t* bytes, uint32_t count, bool* bigEndian);

    // File names and paths; every result is new and owned by the caller.

    // False for '"', '*', '/', ':', '<', '>', '?', '\' and '|'.
    static bool ValidFilenameCharacter(char16_t character);
    // False for null or empty; otherwise whether every character is valid.
    static bool ValidFilename(const String* name);
    // Every invalid character replaced by '_'; null for null or empty.
    static RefPtr<String> GetValidFilename(const String* name);
    // A mutable copy ending in "/" ("/" for null or empty).
    static Ref<MutableString> AddFileDelim(const String* path);
    // A copy without one trailing "/"; null for null.
    static RefPtr<String> RemoveFileDelim(const String* path);
    // Index of the last "/" or "\" before index; -1 when none.
    static int32_t ReverseFindFileDelimFrom(const String* path, uint32_t index);
    static int32_t ReverseFindFileDelim(const String* path);
    // The text after the last delimiter (the whole path when there is none);
    // null for null.
    static RefPtr<MutableString> FileNameFromFilePath(const String* path);
    // At the last "." anywhere in the name: stub before, extension after,
    // true. Without one: stub the name, extension "", false. Either output
    // may be null.
    static bool DoSplitFile(const String* name, MutableString* stub, MutableString* extension);
    // The same, the boxes receiving new mutable strings.
    static bool SplitFile_(const String* name, ObjectRef& stub, ObjectRef& extension);
    // The text after / before the last "."; null when there is none.
    static RefPtr<String> GetFileExtension(const String* name);
    static RefPtr<String> GetFileStub(const String* name);
    // GetFileStub, or a copy of the name when it has no ".".
    static RefPtr<String> GetFileStubEx(const String* name);
    // stub "." extension (a null part counts as empty).
    static Ref<String> FilenameFromStubExt(const String* stub, const String* extension);

    // Files.

    // Something that is not a folder exists at the path.
    static bool FileExists(const String* path);
    static bool FolderExists(const String* path);
    // True for an existing file (isFolder false) or folder (true); false
    // otherwise with isFolder untouched.
    static bool FileOrFolderExists(const String* path, bool* isFolder);
    // The file's size; 0 when it cannot be read and for files of 4 GiB or
    // more, which no stream can hold.
    static uint32_t GetFileLength(const String* path);
    // True when nothing exists there; false for a folder; otherwise whether
    // the removal worked.
    static bool DeleteFile(const String* path);
    // True when nothing exists there; false for a file; otherwise whether
    // the folder and its contents were removed.
    static bool DeleteFolder(const String* path);
    // The file's bytes; null when it cannot be read (or is 4 GiB or more).
    static RefPtr<Data> ReadDataFromFile(const String* path);
    // Writes the bytes through a temporary file renamed over the path.
    static bool WriteDataToFile(const Data* data, const String* path);
    // The file's bytes as ASCII text; null when it cannot be read or holds a
    // byte above 0x7F.
    static RefPtr<String> ReadStringFromASCIIFile(const String* path);
    // Moves a file (the flag is ignored) or folder; false when it fails,
    // an existing destination included.
    static bool MoveFile(const String* from, const String* to, bool flag);
    static bool MoveFolder(const String* from, const String* to);
    // A memory stream over the whole file, read by FileManager::ReadFileData;
    // null when the file is empty, missing, not a regular file or cannot be
    // read.
    static RefPtr<MemoryInputStream> StreamFromFile(const String* path);

    // MIME types.

    // The MIME type of the text after the last "." (compared ignoring case);
    // "application/octet-stream" when there is no "." or no match.
    static Ref<String> GetFileMimeType(const String* name);
    // The first extension listed for the MIME type (ignoring case); null
    // when none.
    static RefPtr<String> GetExtensionFromMimeType(const String* mimeType);
};

} // namespace kelmo
