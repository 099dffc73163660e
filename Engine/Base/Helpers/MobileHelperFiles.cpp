/*
 * Helpers for byte buffers, file names, whole files and MIME types, built on the platform's
 * FileManager, Data and String. Byte lengths pass as 32-bit counts: GetDataLength caps at that
 * limit, GetFileLength returns 0 beyond it, and the raw allocator refuses to go past it. Raw
 * buffers come from AllocateRaw and are released with std::free, so a grown buffer replaces the
 * one passed in. Name helpers work on UTF-16 text alone and never touch the disk, while file
 * helpers first turn the path into a file system path through PathOf. MIME lookups in both
 * directions scan one table, whose row order decides ties. No state is kept between calls.
 */
#include "Engine/Base/Helpers/MobileHelperFiles.h"

#include "Engine/Base/Streams/GetFileSize.h"
#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Base/Helpers/ObjectRef.h"
#include "Engine/Base/Helpers/malloc_safe.h"
#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/Exception.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/String.h"
#include "Platform/Foundation/Unicode.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <string_view>

namespace kelmo {

namespace {

// 4294967295, the largest length a uint32_t count can carry. It serves as a clamp, as the
// allocation ceiling and as the limit handed to FileManager when reading whole files.
constexpr uint64_t kMaxFileLengthU32 = std::numeric_limits<uint32_t>::max();

// One row serves both lookups: extension to type in GetFileMimeType, type to extension in
// GetExtensionFromMimeType.
struct MimeRow {
    // Without the leading dot, since the lookup compares it with the text after the last dot.
    const char* extension;
    // May hold upper-case letters, as in the macroEnabled types, so a comparison has to lower this
    // side too.
    const char* mimeType;
};

// Searched from the first row: a MIME type's first row gives its preferred
// extension. Extensions are lower case and each occurs once.
constexpr MimeRow extMimeTypeMap[] = {
    { "doc", "application/msword" },
    { "dot", "application/msword" },
    { "xls", "application/vnd.ms-excel" },
    { "xla", "application/vnd.ms-excel" },
    { "xlc", "application/vnd.ms-excel" },
    { "xlm", "application/vnd.ms-excel" },
    { "xlt", "application/vnd.ms-excel" },
    { "xlw", "application/vnd.ms-excel" },
    { "ppt", "application/vnd.ms-powerpoint" },
    { "pot", "application/vnd.ms-powerpoint" },
    { "pps", "application/vnd.ms-powerpoint" },
    { "ppa", "application/vnd.ms-powerpoint" },
    { "docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document" },
    { "xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet" },
    { "pptx", "application/vnd.openxmlformats-officedocument.presentationml.presentation" },
    { "pdf", "application/pdf" },
    { "txt", "text/plain" },
    { "bas", "text/plain" },
    { "c", "text/plain" },
    { "h", "text/plain" },
    { "xml", "application/xml" },
    { "png", "image/png" },
    { "jpg", "image/jpeg" },
    { "jpe", "image/jpeg" },
    { "jpeg", "image/jpeg" },
    { "mp4", "video/mp4" },
    { "csv", "text/csv" },
    { "323", "text/h323" },
    { "acx", "application/internet-property-stream" },
    { "ai", "application/postscript" },
    { "eps", "application/postscript" },
    { "ps", "application/postscript" },
    { "aif", "audio/x-aiff" },
    { "aifc", "audio/x-aiff" },
    { "aiff", "audio/x-aiff" },
    { "asf", "video/x-ms-asf" },
    { "asr", "video/x-ms-asf" },
    { "asx", "video/x-ms-asf" },
    { "au", "audio/basic" },
    { "snd", "audio/basic" },
    { "avi", "video/x-msvideo" },
    { "axs", "application/olescript" },
    { "bcpio", "application/x-bcpio" },
    { "bin", "application/octet-stream" },
    { "class", "application/octet-stream" },
    { "dms", "application/octet-stream" },
    { "exe", "application/octet-stream" },
    { "lha", "application/octet-stream" },
    { "lzh", "application/octet-stream" },
    { "bmp", "image/bmp" },
    { "cat", "application/vnd.ms-pkiseccat" },
    { "cdf", "application/x-cdf" },
    { "cer", "application/x-x509-ca-cert" },
    { "crt", "application/x-x509-ca-cert" },
    { "der", "application/x-x509-ca-cert" },
    { "clp", "application/x-msclip" },
    { "cmx", "image/x-cmx" },
    { "cod", "image/cis-cod" },
    { "cpio", "application/x-cpio" },
    { "crd", "application/x-mscardfile" },
    { "crl", "application/pkix-crl" },
    { "csh", "application/x-csh" },
    { "css", "text/css" },
    { "dcr", "application/x-director" },
    { "dir", "application/x-director" },
    { "dxr", "application/x-director" },
    { "dll", "application/x-msdownload" },
    { "dvi", "application/x-dvi" },
    { "etx", "text/x-setext" },
    { "evy", "application/envoy" },
    { "fif", "application/fractals" },
    { "flr", "x-world/x-vrml" },
    { "vrml", "x-world/x-vrml" },
    { "wrl", "x-world/x-vrml" },
    { "wrz", "x-world/x-vrml" },
    { "xaf", "x-world/x-vrml" },
    { "xof", "x-world/x-vrml" },
    { "gif", "image/gif" },
    { "gtar", "application/x-gtar" },
    { "gz", "application/x-gzip" },
    { "hdf", "application/x-hdf" },
    { "hlp", "application/winhlp" },
    { "hqx", "application/mac-binhex40" },
    { "hta", "application/hta" },
    { "htc", "text/x-component" },
    { "htm", "text/html" },
    { "html", "text/html" },
    { "stm", "text/html" },
    { "htt", "text/webviewhtml" },
    { "ico", "image/x-icon" },
    { "ief", "image/ief" },
    { "iii", "application/x-iphone" },
    { "ins", "application/x-internet-signup" },
    { "isp", "application/x-internet-signup" },
    { "jfif", "image/pipeg" },
    { "js", "application/x-javascript" },
    { "latex", "application/x-latex" },
    { "lsf", "video/x-la-asf" },
    { "lsx", "video/x-la-asf" },
    { "m13", "application/x-msmediaview" },
    { "m14", "application/x-msmediaview" },
    { "mvb", "application/x-msmediaview" },
    { "m3u", "audio/x-mpegurl" },
    { "man", "application/x-troff-man" },
    { "mdb", "application/x-msaccess" },
    { "me", "application/x-troff-me" },
    { "mht", "message/rfc822" },
    { "mhtml", "message/rfc822" },
    { "nws", "message/rfc822" },
    { "mid", "audio/mid" },
    { "rmi", "audio/mid" },
    { "mny", "application/x-msmoney" },
    { "mov", "video/quicktime" },
    { "qt", "video/quicktime" },
    { "movie", "video/x-sgi-movie" },
    { "mp2", "video/mpeg" },
    { "mpa", "video/mpeg" },
    { "mpe", "video/mpeg" },
    { "mpeg", "video/mpeg" },
    { "mpg", "video/mpeg" },
    { "mpv2", "video/mpeg" },
    { "mp3", "audio/mpeg" },
    { "mpp", "application/vnd.ms-project" },
    { "ms", "application/x-troff-ms" },
    { "oda", "application/oda" },
    { "p10", "application/pkcs10" },
    { "p12", "application/x-pkcs12" },
    { "pfx", "application/x-pkcs12" },
    { "p7b", "application/x-pkcs7-certificates" },
    { "spc", "application/x-pkcs7-certificates" },
    { "p7c", "application/x-pkcs7-mime" },
    { "p7m", "application/x-pkcs7-mime" },
    { "p7r", "application/x-pkcs7-certreqresp" },
    { "p7s", "application/x-pkcs7-signature" },
    { "pbm", "image/x-portable-bitmap" },
    { "pgm", "image/x-portable-graymap" },
    { "pko", "application/ynd.ms-pkipko" },
    { "pma", "application/x-perfmon" },
    { "pmc", "application/x-perfmon" },
    { "pml", "application/x-perfmon" },
    { "pmr", "application/x-perfmon" },
    { "pmw", "application/x-perfmon" },
    { "pnm", "image/x-portable-anymap" },
    { "ppm", "image/x-portable-pixmap" },
    { "prf", "application/pics-rules" },
    { "pub", "application/x-mspublisher" },
    { "ra", "audio/x-pn-realaudio" },
    { "ram", "audio/x-pn-realaudio" },
    { "ras", "image/x-cmu-raster" },
    { "rgb", "image/x-rgb" },
    { "roff", "application/x-troff" },
    { "t", "application/x-troff" },
    { "tr", "application/x-troff" },
    { "rtf", "application/rtf" },
    { "rtx", "text/richtext" },
    { "scd", "application/x-msschedule" },
    { "sct", "text/scriptlet" },
    { "setpay", "application/set-payment-initiation" },
    { "setreg", "application/set-registration-initiation" },
    { "sh", "application/x-sh" },
    { "shar", "application/x-shar" },
    { "sit", "application/x-stuffit" },
    { "spl", "application/futuresplash" },
    { "src", "application/x-wais-source" },
    { "sst", "application/vnd.ms-pkicertstore" },
    { "stl", "application/vnd.ms-pkistl" },
    { "svg", "image/svg+xml" },
    { "sv4cpio", "application/x-sv4cpio" },
    { "sv4crc", "application/x-sv4crc" },
    { "swf", "application/x-shockwave-flash" },
    { "tar", "application/x-tar" },
    { "tcl", "application/x-tcl" },
    { "tex", "application/x-tex" },
    { "texi", "application/x-texinfo" },
    { "texinfo", "application/x-texinfo" },
    { "tgz", "application/x-compressed" },
    { "tif", "image/tiff" },
    { "tiff", "image/tiff" },
    { "trm", "application/x-msterminal" },
    { "tsv", "text/tab-separated-values" },
    { "uls", "text/iuls" },
    { "ustar", "application/x-ustar" },
    { "vcf", "text/x-vcard" },
    { "wav", "audio/x-wav" },
    { "wcm", "application/vnd.ms-works" },
    { "wdb", "application/vnd.ms-works" },
    { "wks", "application/vnd.ms-works" },
    { "wps", "application/vnd.ms-works" },
    { "wmf", "application/x-msmetafile" },
    { "wri", "application/x-mswrite" },
    { "xbm", "image/x-xbitmap" },
    { "xpm", "image/x-xpixmap" },
    { "xwd", "image/x-xwindowdump" },
    { "z", "application/x-compress" },
    { "zip", "application/zip" },
    { "dotx", "application/vnd.openxmlformats-officedocument.wordprocessingml.template" },
    { "docm", "application/vnd.ms-word.document.macroEnabled.12" },
    { "dotm", "application/vnd.ms-word.template.macroEnabled.12" },
    { "xltx", "application/vnd.openxmlformats-officedocument.spreadsheetml.template" },
    { "xlsm", "application/vnd.ms-excel.sheet.macroEnabled.12" },
    { "xltm", "application/vnd.ms-excel.template.macroEnabled.12" },
    { "xlam", "application/vnd.ms-excel.addin.macroEnabled.12" },
    { "xlsb", "application/vnd.ms-excel.sheet.binary.macroEnabled.12" },
    { "potx", "application/vnd.openxmlformats-officedocument.presentationml.template" },
    { "ppsx", "application/vnd.openxmlformats-officedocument.presentationml.slideshow" },
    { "ppam", "application/vnd.ms-powerpoint.addin.macroEnabled.12" },
    { "pptm", "application/vnd.ms-powerpoint.presentation.macroEnabled.12" },
    { "potm", "application/vnd.ms-powerpoint.template.macroEnabled.12" },
    { "ppsm", "application/vnd.ms-powerpoint.slideshow.macroEnabled.12" },
};
// Adding or removing a row means changing this count, so a row lost in an edit stops the build.
static_assert(std::size(extMimeTypeMap) == 209);

// A raw buffer from malloc_safe. Buffer lengths travel as 32-bit counts, so
// a larger size raises "Out of memory" as a failed allocation would.
uint8_t* AllocateRaw(uint64_t size)
{
    if (size > kMaxFileLengthU32)
        EngineException::RaiseOutOfMemory();
    // The size is at most 4294967295 here, so the cast loses nothing even where size_t has 32
    // bits.
    return static_cast<uint8_t*>(malloc_safe(static_cast<size_t>(size)));
}

// A null path becomes an empty one, so the callers below need no null test of their own.
std::string PathOf(const String* path)
{
    return path ? path->FileSystemPath() : std::string();
}

// The view borrows the string's characters and must not outlive the string or a change to it. Null
// reads as empty text.
std::u16string_view ViewOf(const String* s)
{
    return s ? s->View() : std::u16string_view();
}

// Both separators count when searching a path, whereas AddFileDelim and RemoveFileDelim look at
// the forward slash alone.
bool IsFileDelim(char16_t c)
{
    return c == u'/' || c == u'\\';
}

// Index of the last "." in the name, or npos.
size_t LastDot(const String* name)
{
    // A null name gives an empty view and so npos. Callers rely on this: once a dot is found they
    // use name without testing it for null.
    return ViewOf(name).rfind(u'.');
}

// Widens each byte to one UTF-16 unit; text must be non-null and end in a zero byte.
std::u16string FromASCII(const char* text)
{
    std::u16string out;
    // The step through unsigned char keeps a byte above 127 from being sign-extended where char is
    // signed: 0xE9 becomes 0x00E9, not 0xFFE9.
    for (; *text; ++text)
        out.push_back(static_cast<char16_t>(static_cast<unsigned char>(*text)));
    return out;
}

// Only the ASCII side is lowered here. The first argument must already be case-folded, which
// callers do once before their loop instead of once per row.
bool EqualsASCIIIgnoringCase(std::u16string_view folded, const char* ascii)
{
    std::u16string lower = FromASCII(ascii);
    for (char16_t& c : lower)
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c + 32);
    return folded == lower;
}

} // namespace

// Clamps instead of truncating: a length of 4294967297 reads as 4294967295, where a bare cast
// would give 1. Null counts as 0.
uint32_t MobileHelperFiles::GetDataLength(const Data* data)
{
    return data ? static_cast<uint32_t>(std::min<uint64_t>(data->Length(), kMaxFileLengthU32)) : 0;
}

// Appends to data itself and returns it, or starts a new object when data is null; capacity
// matters only in that second case. Callers should go on with the returned reference, which is
// non-null even when nothing was appended.
RefPtr<MutableData> MobileHelperFiles::AppendData(
    MutableData* data, const uint8_t* bytes, uint32_t offset, uint32_t count, uint32_t capacity)
{
    RefPtr<MutableData> target = data;
    if (!target)
        target = MutableData::Create(capacity);
    // With a count of 0 the pointer is not touched, so bytes may then be null.
    if (count > 0)
        target->Append(std::span<const uint8_t>(bytes + offset, count));
    return target;
}

RefPtr<MutableData> MobileHelperFiles::AppendByte(MutableData* data, uint8_t byte, uint32_t capacity)
{
    return AppendData(data, &byte, 0, 1, capacity);
}

// Removes bytes in place and cuts a range that runs past the end down to what is there. An offset
// at or beyond the end changes nothing.
void MobileHelperFiles::DeleteBytes(MutableData* data, uint32_t offset, uint32_t count)
{
    if (!data || offset >= data->Length())
        return;
    std::vector<uint8_t>& bytes = data->Storage();
    // The sum is taken in 64 bits so that a large count cannot wrap. With 10 bytes, offset 8 and
    // count 5, the end is min(13, 10) = 10 and two bytes go.
    size_t end = std::min<uint64_t>(static_cast<uint64_t>(offset) + count, bytes.size());
    bytes.erase(bytes.begin() + offset, bytes.begin() + static_cast<ptrdiff_t>(end));
}

// The index returned counts from the start of the data, not from offset. The 64-bit result leaves
// room for -1 beside every 32-bit position.
int64_t MobileHelperFiles::FindByte(const Data* data, uint8_t value, uint32_t offset)
{
    // This test also keeps the subtraction in the memchr call from wrapping below zero.
    if (!data || offset >= data->Length())
        return -1;
    const uint8_t* begin = data->Bytes();
    const void* found = std::memchr(begin + offset, value, data->Length() - offset);
    return found ? static_cast<const uint8_t*>(found) - begin : -1;
}

// An empty request yields an empty object without reading bytes, so the pointer may be null when
// count is 0.
Ref<MutableData> MobileHelperFiles::DataWithBytes(const uint8_t* bytes, uint32_t offset, uint32_t count)
{
    if (count == 0)
        return MutableData::Create();
    return MutableData::Create(std::span<const uint8_t>(bytes + offset, count));
}

// The caller owns the copy and frees it with std::free; it can also be passed as the buffer of
// AppendDataToData. Null or empty data gives a null pointer and a count of 0.
uint8_t* MobileHelperFiles::GetBytesCopy(const Data* data, uint32_t& count)
{
    count = 0;
    if (!data || data->IsEmpty())
        return nullptr;
    uint8_t* copy = AllocateRaw(data->Length());
    std::memcpy(copy, data->Bytes(), data->Length());
    // AllocateRaw has already refused any length above the 32-bit limit, so this cast cannot
    // truncate.
    count = static_cast<uint32_t>(data->Length());
    return copy;
}

// Takes over buffer and hands back its replacement: after a call with a non-zero count the old
// pointer is dead and only the result may be used. With a count of 0 the same buffer comes back. A
// null buffer is fine while length is 0.
uint8_t* MobileHelperFiles::AppendDataToData(
    uint8_t* buffer, uint32_t& length, const uint8_t* bytes, uint32_t offset, uint32_t count)
{
    if (count == 0)
        return buffer;
    // The 64-bit sum lets AllocateRaw reject a joined size that would wrap, which also keeps the
    // later addition to length exact.
    uint8_t* joined = AllocateRaw(static_cast<uint64_t>(length) + count);
    if (length)
        std::memcpy(joined, buffer, length);
    std::memcpy(joined + length, bytes + offset, count);
    // Freed only after both copies, so bytes may point into the old buffer itself.
    std::free(buffer);
    length += count;
    return joined;
}

// Unlike AppendDataToData this leaves both inputs alone and returns a separate buffer for the
// caller to free. The offset applies to the second input only, and either pointer may be null when
// its count is 0.
uint8_t* MobileHelperFiles::AppendDataToData_(
    const uint8_t* bytesA, uint32_t countA, const uint8_t* bytesB, uint32_t offsetB, uint32_t countB, uint32_t* total)
{
    uint8_t* joined = AllocateRaw(static_cast<uint64_t>(countA) + countB);
    if (countA)
        std::memcpy(joined, bytesA, countA);
    if (countB)
        std::memcpy(joined + countA, bytesB + offsetB, countB);
    // The sum cannot wrap, since AllocateRaw was given the same sum in 64 bits and raises above
    // the limit.
    if (total)
        *total = countA + countB;
    return joined;
}

// Closes the gap in place; the allocation keeps its size and only length shrinks. A range reaching
// past the end is ignored as a whole, where DeleteBytes would trim it.
void MobileHelperFiles::RemoveDataFromData(uint8_t* buffer, uint32_t& length, uint32_t offset, uint32_t count)
{
    // The range test in 64 bits, so offset + count cannot wrap into range.
    if (count == 0 || static_cast<uint64_t>(offset) + count > length)
        return;
    // Source and target can overlap, hence memmove. With length 10, offset 2 and count 3, the 5
    // bytes from index 5 move to index 2 and length becomes 7.
    std::memmove(buffer + offset, buffer + offset + count, length - offset - count);
    length -= count;
}

// Judges by the byte order mark alone: FF FE is little-endian UTF-16, FE FF big-endian. Text
// without a mark gives false whatever it holds. With null or fewer than two bytes the function
// returns before writing bigEndian, so the caller's value stays.
bool MobileHelperFiles::IsDataUnicode(const uint8_t* bytes, uint32_t count, bool* bigEndian)
{
    if (!bytes || count < 2)
        return false;
    bool unicode = false;
    bool big = false;
    if (bytes[0] == 0xFF && bytes[1] == 0xFE)
        unicode = true;
    else if (bytes[0] == 0xFE && bytes[1] == 0xFF)
        unicode = big = true;
    if (bigEndian)
        *bigEndian = big;
    return unicode;
}

// Rejects the nine printable characters that Windows forbids in file names, on every platform.
// Control characters and dots pass.
bool MobileHelperFiles::ValidFilenameCharacter(char16_t c)
{
    switch (c) {
    case u'"':
    case u'*':
    case u'/':
    case u':':
    case u'<':
    case u'>':
    case u'?':
    case u'\\':
    case u'|':
        return false;
    default:
        return true;
    }
}

bool MobileHelperFiles::ValidFilename(const String* name)
{
    if (!name || name->IsEmpty())
        return false;
    // Tests each UTF-16 unit by itself; the halves of a surrogate pair are not in the rejected
    // set, so characters outside the basic plane pass.
    return std::all_of(name->View().begin(), name->View().end(), ValidFilenameCharacter);
}

// Swaps each rejected character for an underscore, so the length stays the same and the result
// passes ValidFilename. Different names can end up equal: "a:b" and "a?b" both become "a_b".
RefPtr<String> MobileHelperFiles::GetValidFilename(const String* name)
{
    if (!name || name->IsEmpty())
        return nullptr;
    std::u16string text(name->View());
    for (char16_t& c : text)
        if (!ValidFilenameCharacter(c))
            c = u'_';
    return String::Create(std::move(text));
}

// Returns a new string ending in a slash; one already there is not doubled. Null or empty input
// gives "/".
Ref<MutableString> MobileHelperFiles::AddFileDelim(const String* path)
{
    Ref<MutableString> result = MutableString::Create(ViewOf(path));
    if (result->IsEmpty() || result->View().back() != u'/')
        result->AppendChar(u'/');
    return result;
}

RefPtr<String> MobileHelperFiles::RemoveFileDelim(const String* path)
{
    if (!path)
        return nullptr;
    std::u16string_view text = path->View();
    // Takes off one slash at most: "a//" becomes "a/", and "/" becomes the empty string.
    if (!text.empty() && text.back() == u'/')
        text.remove_suffix(1);
    return String::Create(text);
}

// The search starts just before index, so index itself is excluded, and an index past the end is
// cut to the length. In "a/b/c" index 3 finds the slash at 1, index 4 the one at 3. Gives -1 when
// there is none.
int32_t MobileHelperFiles::ReverseFindFileDelimFrom(const String* path, uint32_t index)
{
    std::u16string_view text = ViewOf(path);
    size_t i = std::min<size_t>(index, text.size());
    // Decrementing inside the loop lets the unsigned counter reach position 0 without wrapping.
    while (i > 0) {
        --i;
        if (IsFileDelim(text[i]))
            return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t MobileHelperFiles::ReverseFindFileDelim(const String* path)
{
    return ReverseFindFileDelimFrom(path, path ? path->Length() : 0);
}

RefPtr<MutableString> MobileHelperFiles::FileNameFromFilePath(const String* path)
{
    if (!path)
        return nullptr;
    int32_t delim = ReverseFindFileDelim(path);
    // With no separator delim is -1, so the substring starts at 0 and the whole text is the name.
    // For "docs/a.txt" delim is 4 and the name starts at 5; a path ending in a separator gives an
    // empty name.
    return MutableString::Create(path->View().substr(static_cast<size_t>(delim + 1)));
}

// Splits at the last dot and drops it: "archive.tar.gz" gives "archive.tar" and "gz", ".profile"
// gives an empty stub and "profile". Without a dot the whole name is the stub, the extension is
// emptied and the result is false. Either output may be null.
bool MobileHelperFiles::DoSplitFile(const String* name, MutableString* stub, MutableString* extension)
{
    // This view still points into name while the outputs are written, so neither output may be the
    // same object as name.
    std::u16string_view text = ViewOf(name);
    size_t dot = text.rfind(u'.');
    if (dot == std::u16string_view::npos) {
        if (stub)
            stub->SetString(text);
        if (extension)
            extension->SetString(u"");
        return false;
    }
    if (stub)
        stub->SetString(text.substr(0, dot));
    if (extension)
        extension->SetString(text.substr(dot + 1));
    return true;
}

// Both references are replaced even when no dot is found, with the full name and an empty string.
// The split finishes before either is replaced, so name may be the object one of them holds.
bool MobileHelperFiles::SplitFile_(const String* name, ObjectRef& stub, ObjectRef& extension)
{
    Ref<MutableString> stubText = MutableString::Create();
    Ref<MutableString> extensionText = MutableString::Create();
    bool found = DoSplitFile(name, stubText.get(), extensionText.get());
    stub.ReplaceRef(RefPtr<Object>(std::move(stubText)));
    extension.ReplaceRef(RefPtr<Object>(std::move(extensionText)));
    return found;
}

// Null means there is no dot at all, while a name ending in a dot gives an empty string. The
// search covers the whole text passed in, so pass a bare name rather than a path.
RefPtr<String> MobileHelperFiles::GetFileExtension(const String* name)
{
    size_t dot = LastDot(name);
    if (dot == std::u16string_view::npos)
        return nullptr;
    return String::Create(name->View().substr(dot + 1));
}

RefPtr<String> MobileHelperFiles::GetFileStub(const String* name)
{
    size_t dot = LastDot(name);
    if (dot == std::u16string_view::npos)
        return nullptr;
    return String::Create(name->View().substr(0, dot));
}

// Differs from GetFileStub only for a name without a dot: "README" comes back as a copy instead of
// null. A null name still gives null.
RefPtr<String> MobileHelperFiles::GetFileStubEx(const String* name)
{
    if (RefPtr<String> stub = GetFileStub(name))
        return stub;
    return name ? RefPtr<String>(name->Copy()) : nullptr;
}

// The dot is added in every case, so an empty or null extension leaves a trailing one: "a" gives
// "a.".
Ref<String> MobileHelperFiles::FilenameFromStubExt(const String* stub, const String* extension)
{
    std::u16string text(ViewOf(stub));
    text.push_back(u'.');
    text.append(ViewOf(extension));
    return String::Create(std::move(text));
}

bool MobileHelperFiles::FileExists(const String* path)
{
    return FileManager::KindOfItem(PathOf(path)) == FileManager::ItemKind::File;
}

bool MobileHelperFiles::FolderExists(const String* path)
{
    return FileManager::KindOfItem(PathOf(path)) == FileManager::ItemKind::Folder;
}

// Writes isFolder only when something exists at the path; on false the caller's value is
// unchanged.
bool MobileHelperFiles::FileOrFolderExists(const String* path, bool* isFolder)
{
    FileManager::ItemKind kind = FileManager::KindOfItem(PathOf(path));
    if (kind == FileManager::ItemKind::None)
        return false;
    if (isFolder)
        *isFolder = kind == FileManager::ItemKind::Folder;
    return true;
}

// A file too long for 32 bits reports 0, the same as an empty one, so 0 alone does not prove that
// a file has no content.
uint32_t MobileHelperFiles::GetFileLength(const String* path)
{
    uint64_t size = GetFileSize(path);
    return size > kMaxFileLengthU32 ? 0 : static_cast<uint32_t>(size);
}

// Succeeds when nothing is there, so deleting twice is no error. A folder is refused before
// RemoveItem is reached, because DeleteFolder uses that same call to remove folders.
bool MobileHelperFiles::DeleteFile(const String* path)
{
    std::string p = PathOf(path);
    switch (FileManager::KindOfItem(p)) {
    case FileManager::ItemKind::None:
        return true;
    case FileManager::ItemKind::Folder:
        return false;
    case FileManager::ItemKind::File:
        break;
    }
    return FileManager::RemoveItem(p);
}

// The mirror of DeleteFile: a missing folder counts as deleted and a plain file is refused.
bool MobileHelperFiles::DeleteFolder(const String* path)
{
    std::string p = PathOf(path);
    switch (FileManager::KindOfItem(p)) {
    case FileManager::ItemKind::None:
        return true;
    case FileManager::ItemKind::File:
        return false;
    case FileManager::ItemKind::Folder:
        break;
    }
    return FileManager::RemoveItem(p);
}

RefPtr<Data> MobileHelperFiles::ReadDataFromFile(const String* path)
{
    return FileManager::ReadFileData(PathOf(path), kMaxFileLengthU32);
}

bool MobileHelperFiles::WriteDataToFile(const Data* data, const String* path)
{
    // Null data fails before the file is touched; empty data is not null and is still written.
    if (!data)
        return false;
    return FileManager::WriteAtomically(PathOf(path), data->Span());
}

RefPtr<String> MobileHelperFiles::ReadStringFromASCIIFile(const String* path)
{
    RefPtr<Data> bytes = FileManager::ReadFileData(PathOf(path), kMaxFileLengthU32);
    if (!bytes)
        return nullptr;
    // The cast to 32 bits depends on the limit given to ReadFileData above; raise one only
    // together with the other.
    return MobileHelper::newStringWithBytes(
        bytes->Bytes(), 0, static_cast<uint32_t>(bytes->Length()), StringEncoding::ASCII);
}

bool MobileHelperFiles::MoveFile(const String* from, const String* to, bool)
{
    return FileManager::MoveItem(PathOf(from), PathOf(to));
}

bool MobileHelperFiles::MoveFolder(const String* from, const String* to)
{
    return FileManager::MoveItem(PathOf(from), PathOf(to));
}

RefPtr<MemoryInputStream> MobileHelperFiles::StreamFromFile(const String* path)
{
    // The platform's whole-file read: large blocks straight into one buffer,
    // regular files only, so a device or pipe cannot feed it forever.
    RefPtr<Data> data = FileManager::ReadFileData(PathOf(path), kMaxFileLengthU32);
    // An empty file gives null just as an unreadable one does, so callers cannot tell the two
    // apart from the result.
    if (!data || data->IsEmpty())
        return nullptr;
    return MemoryInputStream::CreateWithData(data.releaseNonNull());
}

// Never returns null: a name that is null, has no dot or has an unlisted extension falls back to
// the generic binary type. "Report.PDF" is folded to "pdf" and gives "application/pdf".
Ref<String> MobileHelperFiles::GetFileMimeType(const String* name)
{
    size_t dot = LastDot(name);
    if (dot != std::u16string_view::npos) {
        std::u16string folded = Unicode::FoldCase(name->View().substr(dot + 1));
        for (const MimeRow& row : extMimeTypeMap)
            if (EqualsASCIIIgnoringCase(folded, row.extension))
                return String::Create(FromASCII(row.mimeType));
    }
    return String::Create(u"application/octet-stream");
}

// The first matching row wins, so "image/jpeg" gives "jpg" although "jpe" and "jpeg" follow;
// moving rows can change the result. The whole text has to match, so a type followed by parameters
// such as a charset finds nothing and gives null.
RefPtr<String> MobileHelperFiles::GetExtensionFromMimeType(const String* mimeType)
{
    if (!mimeType)
        return nullptr;
    std::u16string folded = Unicode::FoldCase(mimeType->View());
    for (const MimeRow& row : extMimeTypeMap)
        if (EqualsASCIIIgnoringCase(folded, row.mimeType))
            return String::Create(FromASCII(row.extension));
    return nullptr;
}

} // namespace kelmo
