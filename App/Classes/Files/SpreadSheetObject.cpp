/*
 * Turns a file path or a block of bytes into a loaded document, writes it back, and keeps numbered
 * earlier copies beside the file. A type code comes first: it is read from the extension, or from
 * dataType for bytes, and then picks the reader, the writer and the options object. load fills
 * workbook, the save methods need it filled, and unLoad drops it together with the password. The
 * methods that read or write a document clear m_lastFailure when they start and leave a text there
 * when they fail. The rest is lookup tables for labels and icons and a tagged binary archive for
 * entries and lists of them.
 */
#include "App/Classes/Files/SpreadSheetObject.h"

#include "App/Classes/Adaptors/QuvAdaptors.h"
#include "App/Classes/Files/OfficeSandboxDocument.h"
#include "App/Classes/Files/SettingsStore.h"
#include "App/Classes/Files/VeskFileManager.h"
#include "App/Classes/iPhone/OfficeFileManager.h"
#include "App/OtherSources/EditionSwitches.h"
#include "Engine/Base/Helpers/ErrorOb.h"
#include "Engine/DocumentService/DocumentService.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Dictionary.h"
#include "Platform/Foundation/Number.h"
#include "Platform/Foundation/Unicode.h"

#include <cmath>
#include <cstring>
#include <map>

namespace kelmo {

namespace {

// ---- Path pieces ----

std::u16string_view LastComponent(std::u16string_view path)
{
    // A path without "/" comes back whole, and one that ends in "/" gives an empty view. The
    // result points into the caller's text and must not outlive it.
    size_t slash = path.rfind(u'/');
    return slash == std::u16string_view::npos ? path : path.substr(slash + 1);
}

std::u16string_view FolderOf(std::u16string_view path)
{
    // The slash is left out, so "/a.xls" and "a.xls" both give an empty folder. versionedFilename
    // has to tell these two apart by other means.
    size_t slash = path.rfind(u'/');
    return slash == std::u16string_view::npos ? std::u16string_view() : path.substr(0, slash);
}

// The extension of a path's last component: the text after its last ".",
// none for a name that only starts with one (".profile").
std::u16string_view ExtensionOf(std::u16string_view path)
{
    // Only the last component is searched, so the dot of a folder does not count: "/a.b/readme"
    // has no extension.
    std::u16string_view last = LastComponent(path);
    size_t dot = last.rfind(u'.');
    if (dot == std::u16string_view::npos || dot == 0)
        return std::u16string_view();
    return last.substr(dot + 1);
}

std::u16string_view WithoutExtension(std::u16string_view name)
{
    // Expects a bare name, not a path. The cut is at the last dot, so "plan.v2.xlsx" gives
    // "plan.v2", while ".profile" stays whole.
    size_t dot = name.rfind(u'.');
    if (dot == std::u16string_view::npos || dot == 0)
        return name;
    return name.substr(0, dot);
}

// Case changes of ASCII letters only: the literals compared are ASCII, and
// a locale's case rules must not turn another letter into one of them.
std::u16string AsciiUpper(std::u16string_view text)
{
    std::u16string out(text);
    for (char16_t& c : out)
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - u'a' + u'A');
    return out;
}

std::u16string AsciiLower(std::u16string_view text)
{
    std::u16string out(text);
    for (char16_t& c : out)
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
    return out;
}

// ---- Tables ----

struct TypeRow {
    int32_t code;
    // Empty instead of null where a type has none, because mimeTypeFromFileType hands it straight
    // to String::Create.
    const char16_t* mime;
    const char16_t* extension; // canonical, or null
    // Decides which options object InfoForType builds for a load or a save.
    int32_t kind;
};

// RowOf returns the first match, so a code must appear only once. A new type needs a row here, or
// it reads as kDocumentKindNone with no MIME type and no extension.
constexpr TypeRow kTypeRows[] = {
    { kFileTypeNone, u"", nullptr, kDocumentKindNone },
    { kFileTypeXLS, u"application/vnd.ms-excel", u"xls", kDocumentKindSpreadsheet },
    { kFileTypeXML, u"", nullptr, kDocumentKindSpreadsheet },
    { kFileTypeCSV, u"", nullptr, kDocumentKindSpreadsheet },
    { kFileTypeDOC, u"application/msword", u"doc", kDocumentKindWordProcessing },
    { kFileTypeTXT, u"text/plain", u"txt", kDocumentKindWordProcessing },
    { kFileTypePPT, u"application/vnd.ms-powerpoint", u"ppt", kDocumentKindPresentation },
    { kFileTypePDF, u"application/pdf", nullptr, kDocumentKindNone },
    { kFileTypeNotes, u"", nullptr, kDocumentKindNotes },
    { kFileTypeDOCX, u"application/vnd.openxmlformats-officedocument.wordprocessingml.document", u"docx",
        kDocumentKindWordProcessing },
    { kFileTypePPTX, u"application/vnd.openxmlformats-officedocument.presentationml.presentation", u"pptx",
        kDocumentKindPresentation },
    { kFileTypeXLSX, u"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet", u"xlsx",
        kDocumentKindSpreadsheet },
    { kFileTypeXLSM, u"application/vnd.ms-excel.sheet.macroEnabled.12", u"xlsm", kDocumentKindSpreadsheet },
    { kFileTypeDOCM, u"application/vnd.ms-word.document.macroEnabled.12", u"docm", kDocumentKindWordProcessing },
    { kFileTypePPTM, u"application/vnd.ms-powerpoint.presentation.macroEnabled.12", u"pptm",
        kDocumentKindPresentation },
};

const TypeRow* RowOf(int32_t code)
{
    // A linear search; null means the code is unknown, and the callers turn that into kind none,
    // an empty MIME type or a null extension.
    for (const TypeRow& row : kTypeRows)
        if (row.code == code)
            return &row;
    return nullptr;
}

// Extension literals, in the order they are compared.
constexpr std::pair<const char16_t*, int32_t> kExtensions[] = {
    { u"XLS", kFileTypeXLS },
    { u"XLSX", kFileTypeXLSX },
    { u"XLSM", kFileTypeXLSM },
    { u"XML", kFileTypeXML },
    { u"CSV", kFileTypeCSV },
    { u"DOC", kFileTypeDOC },
    { u"DOCX", kFileTypeDOCX },
    { u"DOCM", kFileTypeDOCM },
    { u"ONE", kFileTypeNotes },
    { u"PPT", kFileTypePPT },
    { u"PPTX", kFileTypePPTX },
    { u"PPTM", kFileTypePPTM },
    { u"PDF", kFileTypePDF },
};

// Type identifiers, in the order they are compared.
constexpr std::pair<const char16_t*, int32_t> kIdentifiers[] = {
    { u"org.openxmlformats.wordprocessingml.document", kFileTypeDOCX },
    { u"application/vnd.ms-word.document.macroEnabled.12", kFileTypeDOCM },
    { u"com.microsoft.word.doc", kFileTypeDOC },
    { u"org.openxmlformats.presentationml.presentation", kFileTypePPTX },
    { u"com.microsoft.powerpoint.ppt", kFileTypePPT },
    { u"application/vnd.ms-powerpoint.presentation.macroEnabled.12", kFileTypePPTM },
    { u"com.microsoft.excel.xls", kFileTypeXLS },
    { u"org.openxmlformats.spreadsheetml.spreadsheet", kFileTypeXLSX },
    { u"org.openxmlformats.spreadsheetml.sheet.macroenabled", kFileTypeXLSM },
    { u"org.openxmlformats.spreadsheetml.sheet", kFileTypeXLSX },
    { u"com.adobe.pdf", kFileTypePDF },
    { u"public.plain-text", kFileTypeTXT },
};

// Extensions of plain-text files (what conforms to the generic text type),
// standing in for the platform's type database. CSV and XML are matched
// before the text test; formats with their own viewers (web pages, RTF)
// are left out.
constexpr const char16_t* kTextExtensions[] = { u"txt", u"text", u"log", u"md", u"markdown", u"c", u"h", u"cc", u"cpp",
    u"cxx", u"hh", u"hpp", u"hxx", u"m", u"mm", u"sql", u"ini", u"cfg", u"conf", u"json", u"yaml", u"yml", u"sh", u"py",
    u"js", u"css", u"tsv", u"tex", u"srt" };

// The first column must be lower case and without the dot, since the lookup lowers the extension
// before it searches. The second column is a key for the localized strings, not the text to show.
constexpr std::pair<const char16_t*, const char16_t*> kDescriptions[] = {
    { u"xls", u"Excel document" },
    { u"xlsx", u"Excel document" },
    { u"xlsm", u"Macro-enabled Excel document" },
    { u"xml", u"XML_FILE" },
    { u"workbook", u"Workbook file" },
    { u"doc", u"Word document" },
    { u"docx", u"Word document" },
    { u"docm", u"Macro-enabled Word document" },
    { u"jpg", u"JPEG image document" },
    { u"gif", u"GIF image document" },
    { u"bmp", u"BMP image document" },
    { u"png", u"Portable Network Graphic" },
    { u"tiff", u"TIFF image document" },
    { u"webarchive", u"Safari Web Archive" },
    { u"rtf", u"RTF_FILE" },
    { u"rtfd", u"RTF_FILE" },
    { u"pages", u"iWork Pages Document" },
    { u"numbers", u"iWork Numbers Document" },
    { u"key", u"iWork Keynote Document" },
    { u"ppt", u"PowerPoint document" },
    { u"pptx", u"PowerPoint document" },
    { u"pptm", u"Macro-enabled PowerPoint document" },
    { u"pdf", u"PDF_DOCUMENT" },
    { u"zip", u"Archive" },
    { u"txt", u"TXT_FILE" },
    { u"sql", u"SQL file" },
    { u"h", u"H_SRC_FILE" },
    { u"c", u"C_SRC_FILE" },
    { u"cpp", u"CPP_SRC_FILE" },
    { u"m", u"OBJ_C_SRC_FILE" },
    { u"dat", u"DAT file" },
    { u"csv", u"CSV_FILE" },
    { u"htm", u"Web Page document" },
    { u"html", u"Web Page document" },
    { u"mht", u"Web Page document" },
    { u"mov", u"VIDEO_FILE" },
    { u"mp4", u"VIDEO_FILE" },
    { u"m4v", u"VIDEO_FILE" },
    { u"3pg", u"VIDEO_FILE" },
    { u"mp3", u"AUDIO_FILE" },
};
// TableOf picks its cached map by row count, so this count must stay different from that of
// kIcons.
static_assert(std::size(kDescriptions) == 40);

// The second column is the middle of an image name, so several extensions can share one picture:
// "tiff" leads to "image_jpg.png".
constexpr std::pair<const char16_t*, const char16_t*> kIcons[] = {
    { u"doc", u"doc" },
    { u"docx", u"docx" },
    { u"docm", u"docm" },
    { u"jpg", u"jpg" },
    { u"tiff", u"jpg" },
    { u"gif", u"gif" },
    { u"bmp", u"bmp" },
    { u"png", u"png" },
    { u"pages", u"pages" },
    { u"ppt", u"ppt" },
    { u"pptx", u"pptx" },
    { u"pptm", u"pptm" },
    { u"rtf", u"rtf" },
    { u"rtfd", u"rtf" },
    { u"pdf", u"pdf" },
    { u"txt", u"text" },
    { u"csv", u"xls" },
    { u"xls", u"xls" },
    { u"xml", u"xml" },
    { u"xlsx", u"xlsx" },
    { u"xlsm", u"xlsm" },
    { u"zip", u"zip" },
    { u"7z", u"zip" },
    { u"tar", u"zip" },
    { u"htm", u"htm" },
    { u"html", u"htm" },
    { u"mht", u"htm" },
    { u"mov", u"movie" },
    { u"mp4", u"movie" },
    { u"mpv", u"movie" },
    { u"m4v", u"movie" },
    { u"3pg", u"movie" },
};
static_assert(std::size(kIcons) == 32);

// The tables built once and kept for the program.
template <size_t N>
const std::map<std::u16string, std::u16string>& TableOf(const std::pair<const char16_t*, const char16_t*> (&rows)[N])
{
    // The static belongs to one instantiation, and that depends on N alone. Each table passed here
    // therefore needs its own row count: 40 and 32 give two separate maps, while two tables of
    // equal length would share the map built from whichever came first. The map is never deleted,
    // so references to it stay good until the program ends.
    static const auto* const s_table = [&rows] {
        auto* table = new std::map<std::u16string, std::u16string>();
        // emplace keeps the first row when an extension appears twice.
        for (const auto& [extension, value] : rows)
            table->emplace(extension, value);
        return table;
    }();
    return *s_table;
}

const String* StringOrEmpty(const RefPtr<String>& text)
{
    // The result is borrowed: it is either the object that text holds or one shared empty string.
    // Callers can take View() from it with no null test.
    static const Ref<String> s_empty = String::Create();
    return text ? text.get() : s_empty.get();
}

OfficeFileManager& Manager()
{
    return OfficeFileManager::defaultManager();
}

// ---- Archive records ----

constexpr uint8_t kEntryMagic[4] = { 'K', 'F', 'E', '1' };
// Differs from the entry mark in its third letter, so a list is refused where one entry is
// expected, and the other way round.
constexpr uint8_t kListMagic[4] = { 'K', 'F', 'L', '1' };
// initWithCoder refuses any other number. A further field does not need a new one, because unknown
// tags are skipped there.
constexpr uint16_t kArchiveVersion = 1;
// These values are stored in archives, so an existing one must keep its meaning. initWithCoder
// also treats the range from kTagName to kTagModifiedTime as known and uses each tag as a bit
// position in a 32-bit mask, so known tags must stay contiguous and below 32.
enum : uint8_t { kTagName = 1, kTagFilename = 2, kTagFileSize = 3, kTagModifiedTime = 4 };

void PutU16(std::vector<uint8_t>& out, uint16_t v)
{
    // The Put functions write the low byte first whatever the machine's own order, as Reader::Get
    // expects: 0x1234 becomes 34 12.
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void PutU32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutU64(std::vector<uint8_t>& out, uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A bounds-checked reader: every read past the end fails and stays failed.
struct Reader {
    // A view only; the bytes must outlive the reader.
    std::span<const uint8_t> bytes;
    // Must never pass bytes.size(), because Has subtracts it from that size and the result would
    // wrap round. Code that moves it directly first asks Has for the same amount.
    size_t at = 0;
    // Stays set once a read has failed, so a caller can make several reads in a row and test once.
    bool failed = false;
    // Compares n with what is left instead of adding it to the position, so a huge n taken from
    // the input cannot overflow the sum.
    bool Has(size_t n) const { return !failed && n <= bytes.size() - at; }
    // Reads width bytes, at most 8. A failed read returns 0 and does not move; since 0 is also a
    // valid value, the caller has to look at failed.
    uint64_t Get(int width)
    {
        if (!Has(static_cast<size_t>(width))) {
            failed = true;
            return 0;
        }
        uint64_t v = 0;
        // The widening cast comes before the shift: a byte would otherwise be promoted to int,
        // which cannot be shifted by up to 56 bits.
        for (int i = 0; i < width; ++i)
            v |= static_cast<uint64_t>(bytes[at + i]) << (8 * i);
        at += static_cast<size_t>(width);
        return v;
    }
};

void PutString(std::vector<uint8_t>& out, uint8_t tag, const String* text)
{
    // A null string writes no field and reads back as null; an empty one writes a field of length
    // 0 and reads back as empty.
    if (!text)
        return;
    // Cut to the limit that initWithCoder enforces; a longer string would make the whole record
    // unreadable.
    std::u16string_view units = text->View().substr(0, SpreadSheetObject::kMaxArchivedStringUnits);
    out.push_back(tag);
    // The length is in bytes, not UTF-16 units: "abc" is stored with length 6.
    PutU32(out, static_cast<uint32_t>(units.size() * 2));
    for (char16_t unit : units)
        PutU16(out, unit);
}

} // namespace

// ---- Save-back information ----------------------------------------------------

Ref<SaveBackInfo> SaveBackInfo::infoWithUTI(const String* uti)
{
    Ref<SaveBackInfo> info = adoptRef(new SaveBackInfo());
    // A null type is accepted and leaves uti null. The caller fills in the rest, as
    // setupSaveBackIfNecessary does with type.
    info->uti = uti ? uti->Copy() : RefPtr<String>();
    return info;
}

Ref<Dictionary> SaveBackInfo::build() const
{
    // Only this flag goes into the dictionary; uti and type are not passed on.
    Ref<Dictionary> parameters = Dictionary::Create(1);
    parameters->Set(u"removeFileOnSaveBack", Number::CreateBoolean(removeFileOnSaveBack));
    return parameters;
}

// True when the name starts with the prefix held in one setting or equals the identifier held in
// the other. Both comparisons respect case, and with neither setting present the answer is false.
bool SaveBackInfo::isFirstPartnerApplication(const String& app)
{
    const std::u16string_view name = app.View();
    if (name.empty())
        return false;
    // The prefix must not be empty, since an empty one would match every name. With "com.example."
    // stored, "com.example.mail" matches and "com.Example.mail" does not.
    RefPtr<String> prefix = GetSettingString(*String::Create(u"save_back_partner_prefix"), nullptr);
    if (prefix && !prefix->IsEmpty() && name.substr(0, prefix->View().size()) == prefix->View())
        return true;
    RefPtr<String> identifier = GetSettingString(*String::Create(u"save_back_partner_app"), nullptr);
    return identifier && !identifier->IsEmpty() && identifier->View() == name;
}

// ---- Entry --------------------------------------------------------------------

SpreadSheetObject::~SpreadSheetObject()
{
    // Goes through unLoad so that sandboxDocument is told to unload even when the object is
    // destroyed while a document is still loaded.
    unLoad();
}

// Describes a path without opening the document. The path need not exist: isFolder, fileSize and
// modifiedTime then keep their initial values. "/docs/plan.v2.xlsx" gets the name "plan.v2".
Ref<SpreadSheetObject> SpreadSheetObject::entryForPath(const String& path)
{
    Ref<SpreadSheetObject> entry = Create();
    entry->filename = path.Copy();
    entry->name = String::Create(WithoutExtension(LastComponent(path.View())));
    bool folder = false;
    if (Manager().fileExistsAtPath(path, &folder))
        entry->isFolder = folder;
    if (RefPtr<Dictionary> attributes = Manager().fileAttributesAtPath(path, false)) {
        // A negative size is raised to 0 before the cast; -1 would otherwise become the largest
        // unsigned value and sort behind every real file.
        if (auto* size = DynamicCast<Number>(attributes->Find(u"FileSize")))
            entry->fileSize = static_cast<uint64_t>(std::max<int64_t>(0, size->IntegerValue()));
        if (auto* date = DynamicCast<Date>(attributes->Find(u"FileModificationDate")))
            entry->modifiedTime = date;
    }
    return entry;
}

bool SpreadSheetObject::isTextExtension(std::u16string_view lowerCaseExtension)
{
    // The caller must pass lower case, because the comparison is exact. An empty extension matches
    // nothing.
    for (const char16_t* extension : kTextExtensions)
        if (lowerCaseExtension == extension)
            return true;
    return false;
}

int32_t SpreadSheetObject::fileTypeFromFilename(const String* path)
{
    // The tables differ in case: kExtensions is upper, kTextExtensions lower. "Notes.Txt" becomes
    // "TXT", finds no row in the first, is lowered to "txt" and gives kFileTypeTXT. Whole
    // extensions are compared, so "XLS" does not catch "XLSX". A null path counts as one without
    // an extension.
    std::u16string upper = AsciiUpper(ExtensionOf(path ? path->View() : std::u16string_view()));
    for (const auto& [literal, code] : kExtensions)
        if (upper == literal)
            return code;
    return isTextExtension(AsciiLower(upper)) ? kFileTypeTXT : kFileTypeNone;
}

int32_t SpreadSheetObject::fileTypeFromDataType(const String* dataType)
{
    if (!dataType)
        return kFileTypeNone;
    // Both sides are lowered because some literals contain capitals, as in "macroEnabled". No
    // identifier stands for CSV, XML or notes, so bytes of these types give kFileTypeNone.
    std::u16string lower = AsciiLower(dataType->View());
    for (const auto& [literal, code] : kIdentifiers)
        if (lower == AsciiLower(literal))
            return code;
    return kFileTypeNone;
}

int32_t SpreadSheetObject::documentTypeFromFileType(int32_t fileType)
{
    const TypeRow* row = RowOf(fileType);
    return row ? row->kind : kDocumentKindNone;
}

Ref<String> SpreadSheetObject::mimeTypeFromFileType(int32_t fileType)
{
    // An empty string means either an unknown code or a type whose row has no MIME type, such as
    // CSV; the caller cannot tell which.
    const TypeRow* row = RowOf(fileType);
    return String::Create(row ? row->mime : u"");
}

RefPtr<String> SpreadSheetObject::fileExtensionFromFileType(int32_t fileType)
{
    // Null for an unknown code and also for known types without a canonical extension, such as PDF
    // and CSV.
    const TypeRow* row = RowOf(fileType);
    return row && row->extension ? RefPtr<String>(String::Create(row->extension)) : nullptr;
}

bool SpreadSheetObject::isOpenableFileType(int32_t fileType, std::string* reason)
{
    // The accepted types must match the cases in loadWorkbookFromFilename: one accepted here but
    // without a case there ends as a failed load. reason is written only when the answer is false,
    // so a caller can pass the text it will report.
    switch (fileType) {
    case kFileTypeXLS:
    case kFileTypeCSV:
    case kFileTypeDOC:
    case kFileTypeTXT:
    case kFileTypePPT:
    case kFileTypeDOCX:
    case kFileTypePPTX:
    case kFileTypeXLSX:
    case kFileTypeXLSM:
    case kFileTypeDOCM:
    case kFileTypePPTM:
        return true;
    case kFileTypeXML:
        if (reason)
            *reason = "no reader for XML spreadsheets";
        return false;
    case kFileTypePDF:
        if (reason)
            *reason = "a PDF file is shown by the viewer, not edited";
        return false;
    case kFileTypeNotes:
        if (reason)
            *reason = "no reader for notes files";
        return false;
    default:
        if (reason)
            *reason = "not a document type this program reads";
        return false;
    }
}

int32_t SpreadSheetObject::fileType() const
{
    // The path wins over dataType whenever it is not empty. The type is worked out anew on each
    // call, so it follows a change of filename at once. Loading and saving bytes do not ask here;
    // they go by dataType.
    if (!filename || filename->IsEmpty())
        return dataRef ? fileTypeFromDataType(dataType.get()) : kFileTypeNone;
    return fileTypeFromFilename(filename.get());
}

void SpreadSheetObject::setSandboxFilename(const String* path)
{
    // Only the path changes: a loaded document stays, and fileType() follows the new extension
    // from here on. Null clears the path.
    filename = path ? path->Copy() : RefPtr<String>();
    // UseUIDocument is off: no wrapper is made.
    static_assert(!UseUIDocument());
}

EntryOrdering SpreadSheetObject::compareBySize(const SpreadSheetObject& other) const
{
    // Folders come before files and are ordered among themselves by name. Files go from small to
    // large, and equal sizes count as the same with no further test.
    if (isFolder && other.isFolder) {
        int order
            = Unicode::CollateCompare(StringOrEmpty(filename)->View(), StringOrEmpty(other.filename)->View(), true);
        return order < 0 ? EntryOrdering::Ascending : order > 0 ? EntryOrdering::Descending : EntryOrdering::Same;
    }
    if (isFolder)
        return EntryOrdering::Ascending;
    if (other.isFolder)
        return EntryOrdering::Descending;
    if (fileSize == other.fileSize)
        return EntryOrdering::Same;
    return fileSize < other.fileSize ? EntryOrdering::Ascending : EntryOrdering::Descending;
}

EntryOrdering SpreadSheetObject::compareByModifiedTime(const SpreadSheetObject& other) const
{
    // Any pair with a folder is left to compareBySize, which keeps folders in front in both
    // orders.
    if (isFolder || other.isFolder)
        return compareBySize(other);
    // Other's time against self's: the newer file first. No time reads as
    // the earliest.
    double mine = modifiedTime ? modifiedTime->SecondsSince1970() : -INFINITY;
    double theirs = other.modifiedTime ? other.modifiedTime->SecondsSince1970() : -INFINITY;
    // With 200 for this file and 100 for the other the result is Ascending, so this newer one
    // comes first. Two files without a time both hold minus infinity, fail both tests and count as
    // the same.
    if (theirs < mine)
        return EntryOrdering::Ascending;
    if (theirs > mine)
        return EntryOrdering::Descending;
    return EntryOrdering::Same;
}

Ref<SpreadSheetObject> SpreadSheetObject::copyWithZone() const
{
    // Carries the four fields that the archive also stores. The loaded document, the password and
    // the bytes stay behind, so the copy starts unloaded.
    Ref<SpreadSheetObject> copy = Create();
    copy->filename = filename;
    copy->name = name;
    copy->modifiedTime = modifiedTime;
    copy->fileSize = fileSize;
    return copy;
}

// ---- Archiving ----------------------------------------------------------------

Ref<Data> SpreadSheetObject::encodeWithCoder() const
{
    // The layout is a 4-byte mark, a 2-byte version and a 2-byte field count, then for each field
    // a 1-byte tag, a 4-byte length and the payload. An entry with nothing but its size takes 8 +
    // 1 + 4 + 8 = 21 bytes.
    std::vector<uint8_t> out(std::begin(kEntryMagic), std::end(kEntryMagic));
    PutU16(out, kArchiveVersion);
    // The count of fields: a record cut at a field's end is refused too.
    PutU16(out, static_cast<uint16_t>((name ? 1 : 0) + (filename ? 1 : 0) + 1 + (modifiedTime ? 1 : 0)));
    // The fields written from here on must agree with the count above: null strings and a null
    // time are left out of both, and the size is in both every time. initWithCoder refuses a
    // record where they differ.
    PutString(out, kTagName, name.get());
    PutString(out, kTagFilename, filename.get());
    out.push_back(kTagFileSize);
    PutU32(out, 8);
    PutU64(out, fileSize);
    if (modifiedTime) {
        out.push_back(kTagModifiedTime);
        PutU32(out, 8);
        double seconds = modifiedTime->SecondsSince1970();
        uint64_t bits;
        // The bit pattern of the double is stored, so fractions of a second come back exactly.
        std::memcpy(&bits, &seconds, sizeof bits);
        PutU64(out, bits);
    }
    return Data::Create(std::move(out));
}

RefPtr<SpreadSheetObject> SpreadSheetObject::initWithCoder(std::span<const uint8_t> bytes)
{
    // Returns null for any malformed record. The entry is created only after every field has
    // passed, so no half-filled one gets out.
    Reader reader { bytes };
    // Asking for the full 8-byte header here protects the comparison from short input and means
    // the next two reads cannot fail.
    if (!reader.Has(8) || std::memcmp(bytes.data(), kEntryMagic, 4) != 0)
        return nullptr;
    reader.at = 4;
    if (reader.Get(2) != kArchiveVersion)
        return nullptr;
    const uint64_t fields = reader.Get(2);
    uint64_t fieldsRead = 0;
    RefPtr<String> readName, readFilename;
    RefPtr<Date> readTime;
    std::optional<int64_t> readSize;
    // One bit for each known tag already met.
    uint32_t seen = 0;
    // Fields may come in any order. Each turn uses up at least the 5 bytes of tag and length, so
    // the loop ends.
    while (reader.at < bytes.size()) {
        uint8_t tag = static_cast<uint8_t>(reader.Get(1));
        uint64_t length = reader.Get(4);
        // The length comes from the input and has to be tested before subspan, whose behaviour is
        // undefined past the end.
        if (reader.failed || !reader.Has(static_cast<size_t>(length)))
            return nullptr;
        // A field twice is not a record this program wrote.
        if (tag >= kTagName && tag <= kTagModifiedTime) {
            if (seen & (1u << tag))
                return nullptr;
            seen |= 1u << tag;
        }
        std::span<const uint8_t> payload = bytes.subspan(reader.at, static_cast<size_t>(length));
        // The position moves past the payload before it is looked at, so an unknown field is
        // skipped whole.
        reader.at += static_cast<size_t>(length);
        if (++fieldsRead > fields)
            return nullptr;
        switch (tag) {
        case kTagName:
        case kTagFilename: {
            // An odd length cannot be UTF-16 text. The limit is tested before the string is
            // allocated, so a bad length cannot ask for a large block.
            if (length % 2 || length / 2 > kMaxArchivedStringUnits)
                return nullptr;
            std::u16string units(static_cast<size_t>(length / 2), u'\0');
            for (size_t i = 0; i < units.size(); ++i)
                units[i] = static_cast<char16_t>(payload[2 * i] | (payload[2 * i + 1] << 8));
            (tag == kTagName ? readName : readFilename) = String::Create(std::move(units));
            break;
        }
        case kTagFileSize: {
            if (length != 8)
                return nullptr;
            // A reader of its own over the payload cannot run into the next field. The length has
            // just been checked as 8, so Get(8) succeeds.
            Reader field { payload };
            int64_t size = static_cast<int64_t>(field.Get(8));
            // A stored value with its top bit set turns negative here and is refused, which limits
            // sizes to what a signed 64-bit number holds.
            if (size < 0)
                return nullptr;
            readSize = size;
            break;
        }
        case kTagModifiedTime: {
            if (length != 8)
                return nullptr;
            Reader field { payload };
            uint64_t bits = field.Get(8);
            double seconds;
            std::memcpy(&seconds, &bits, sizeof seconds);
            // A NaN would fail both tests in compareByModifiedTime and count as the same as every
            // other time, which breaks sorting; minus infinity there stands for no time.
            if (!std::isfinite(seconds))
                return nullptr;
            readTime = Date::Create(seconds);
            break;
        }
        default:
            break; // a later version's field
        }
    }
    // Catches a record with too few fields: if the header says 3 and the bytes end neatly after 2,
    // the loop finishes without an error.
    if (fieldsRead != fields)
        return nullptr;
    Ref<SpreadSheetObject> entry = Create();
    entry->name = readName;
    entry->filename = readFilename;
    entry->modifiedTime = readTime;
    // A record without a size field reads as size 0.
    entry->fileSize = static_cast<uint64_t>(readSize.value_or(0));
    return entry;
}

Ref<Data> SpreadSheetObject::encodeEntries(const Array& entries)
{
    std::vector<uint8_t> out(std::begin(kListMagic), std::end(kListMagic));
    // The records are gathered first because elements that are not entries are skipped, so the
    // count is known only afterwards. The limit applies to the records kept; entries beyond it are
    // dropped, since decodeEntries refuses a larger count.
    std::vector<Ref<Data>> records;
    for (uint32_t i = 0; i < entries.Count() && records.size() < kMaxArchivedEntries; ++i)
        if (auto* entry = entries.At<SpreadSheetObject>(i))
            records.push_back(entry->encodeWithCoder());
    PutU32(out, static_cast<uint32_t>(records.size()));
    for (const Ref<Data>& record : records) {
        PutU32(out, static_cast<uint32_t>(record->Length()));
        out.insert(out.end(), record->Bytes(), record->Bytes() + record->Length());
    }
    return Data::Create(std::move(out));
}

RefPtr<MutableArray> SpreadSheetObject::decodeEntries(std::span<const uint8_t> bytes)
{
    // All or nothing: one bad record, a short list or bytes left over at the end give null.
    Reader reader { bytes };
    if (!reader.Has(8) || std::memcmp(bytes.data(), kListMagic, 4) != 0)
        return nullptr;
    reader.at = 4;
    uint64_t count = reader.Get(4);
    // Tested before the array is created, because the count comes from the input and is used as
    // its capacity.
    if (count > kMaxArchivedEntries)
        return nullptr;
    Ref<MutableArray> entries = MutableArray::Create(static_cast<uint32_t>(count));
    for (uint64_t i = 0; i < count; ++i) {
        uint64_t length = reader.Get(4);
        if (reader.failed || !reader.Has(static_cast<size_t>(length)))
            return nullptr;
        // The record gets only its own bytes, so a wrong length inside it cannot reach into the
        // next one.
        RefPtr<SpreadSheetObject> entry = initWithCoder(bytes.subspan(reader.at, static_cast<size_t>(length)));
        if (!entry)
            return nullptr;
        reader.at += static_cast<size_t>(length);
        entries->Add(entry.get());
    }
    if (reader.at != bytes.size())
        return nullptr;
    return entries;
}

// ---- Loading ------------------------------------------------------------------

namespace {

Ref<OfficeUIInfo> InfoForType(int32_t fileType, const String* password, bool cleanOnSave)
{
    // Text files, word-processing files and any kind not named here share the default branch. The
    // callers turn away types without a reader or writer before they come here.
    switch (SpreadSheetObject::documentTypeFromFileType(fileType)) {
    case kDocumentKindSpreadsheet:
        return QuvAdaptors::WorkbookUIInfo::infoWithPassword(password, cleanOnSave);
    case kDocumentKindPresentation:
        return QuvAdaptors::PresentationUIInfo::infoWithPassword(password, cleanOnSave);
    default:
        return QuvAdaptors::DocumentUIInfo::infoWithPassword(password, cleanOnSave);
    }
}

// The outcome the callers act on: a password is needed.
bool AsksForPassword(const ErrorOb& error, bool fromFile)
{
    // A wrong password counts as well as a missing one, so the user can be asked again.
    const int32_t code = error.GetErrorCode();
    if (code == ErrorOb::kErrorPasswordNeeded || code == ErrorOb::kErrorWrongPassword)
        return true;
    // Unsupported encryption leads to a password question only for a load from a file and only
    // without HasCCATSPermission. For bytes in memory it is an ordinary failure.
    return fromFile && code == ErrorOb::kErrorEncryptionUnsupported && !HasCCATSPermission();
}

std::string ReasonOf(const ErrorOb& error, const char* otherwise)
{
    if (error.ErrorString() && !error.ErrorString()->IsEmpty())
        return error.ErrorString()->UTF8();
    return otherwise;
}

} // namespace

bool SpreadSheetObject::load(bool loadNow, bool* asynchronous, bool* passwordRequired)
{
    // Both results are set before the first return, so the caller never reads an old value.
    if (asynchronous)
        *asynchronous = false;
    if (passwordRequired)
        *passwordRequired = false;
    // A second load returns true without reading again. To read the file afresh, call unLoad first
    // and then set the password again, because unLoad drops it.
    if (workbook)
        return true;
    (void)loadNow; // no wrapper: every load is now
    // Bytes win over the path when both are set; save makes the same choice.
    if (dataRef)
        return loadWorkbookFromData(dataRef.get(), dataType.get(), nullptr, passwordRequired);
    return loadWorkbookFromFilename(filename.get(), passwordRequired);
}

bool SpreadSheetObject::loadWorkbookFromFilename(const String* path, bool* passwordRequired)
{
    if (passwordRequired)
        *passwordRequired = false;
    m_lastFailure.clear();
    Ref<ErrorOb> error = ErrorOb::Create();
    // The entry's own type decides the reader, not the path given.
    const int32_t type = fileType();
    std::string reason;
    if (!path || !isOpenableFileType(type, &reason)) {
        // With a null path the type was never tested and reason is still empty, so a fixed text is
        // used.
        m_lastFailure = path ? reason : "no file";
        return false;
    }
    Ref<OfficeUIInfo> info = InfoForType(type, password.get(), true);
    RefPtr<ServiceDocument> document;
    switch (type) {
    case kFileTypeXLS:
        document = OfficeFileManager::Shared::documentFromXLS(*path, error.get(), info.get());
        break;
    case kFileTypeCSV: {
        // This reader reports its failure as text. It is moved into error so that the common code
        // after the switch can treat all formats alike.
        std::string errorText;
        document = OfficeFileManager::Shared::documentFromCSV(*path, &errorText);
        if (!document)
            error->SetError(String::CreateFromUTF8Lossy(errorText));
        break;
    }
    case kFileTypeDOC:
        document = OfficeFileManager::Shared::documentFromDOC(*path, error.get(), info.get());
        break;
    case kFileTypeTXT:
        document = OfficeFileManager::Shared::documentFromTXT(*path, error.get(), nullptr);
        break;
    case kFileTypePPT:
        document = OfficeFileManager::Shared::documentFromPPT(*path, error.get(), info.get());
        break;
    case kFileTypeDOCX:
    // Files with macros go to the same reader as the plain ones; only the type code differs.
    case kFileTypeDOCM:
        document = OfficeFileManager::Shared::documentFromDOCX(*path, error.get(), info.get());
        break;
    case kFileTypePPTX:
    case kFileTypePPTM:
        document = OfficeFileManager::Shared::documentFromPPTX(*path, error.get(), info.get());
        break;
    case kFileTypeXLSX:
    case kFileTypeXLSM:
        document = OfficeFileManager::Shared::documentFromXLSX(*path, error.get(), info.get());
        break;
    default:
        break;
    }
    // Assigned even when null, so a direct call that fails also drops a document held before.
    workbook = document;
    if (!workbook) {
        if (passwordRequired)
            *passwordRequired = AsksForPassword(*error, true);
        m_lastFailure = ReasonOf(*error, "Load Failed");
    }
    return static_cast<bool>(workbook);
}

bool SpreadSheetObject::loadWorkbookFromData(const Data* bytes, const String* type, void*, bool* passwordRequired)
{
    if (passwordRequired)
        *passwordRequired = false;
    m_lastFailure.clear();
    // Taken from the argument, not from the entry; the local name hides the method fileType().
    const int32_t fileType = fileTypeFromDataType(type);
    // In memory, XML and CSV have no reader.
    if (!bytes || fileType == kFileTypeCSV || !isOpenableFileType(fileType, &m_lastFailure)) {
        // For null bytes or CSV the condition stops before isOpenableFileType runs, so no reason
        // has been written yet.
        if (m_lastFailure.empty())
            m_lastFailure = "no reader for this type of bytes";
        return false;
    }
    Ref<ErrorOb> error = ErrorOb::Create();
    // Plain text takes no password.
    Ref<OfficeUIInfo> info = InfoForType(fileType, fileType == kFileTypeTXT ? nullptr : password.get(), true);
    workbook = Manager().documentFromDataOfType(fileType, *bytes, error.get(), info.get());
    if (!workbook) {
        if (passwordRequired)
            *passwordRequired = AsksForPassword(*error, false);
        m_lastFailure = ReasonOf(*error, "Load Failed");
    }
    return static_cast<bool>(workbook);
}

void SpreadSheetObject::unLoad()
{
    // filename and dataRef stay, so load can run again. The password goes as well, and an
    // encrypted file needs it set once more before that.
    workbook = nullptr;
    if (sandboxDocument)
        sandboxDocument->unLoad();
    password = nullptr;
}

void SpreadSheetObject::closeSandboxDocument()
{
    // No wrapper is ever made (UseUIDocument is off): nothing to close.
    if (sandboxDocument)
        sandboxDocument->unLoad();
}

void SpreadSheetObject::setupSaveBackIfNecessary(const String* type, const String* scheme)
{
    // Does nothing unless the manager is a VeskFileManager and the scheme equals its secure
    // documents scheme exactly.
    auto* container = dynamic_cast<VeskFileManager*>(&Manager());
    if (!scheme || !container)
        return;
    const std::string secure = container->secureDocumentsScheme();
    // The empty test matters: an empty scheme would otherwise equal a setting that is not filled
    // in.
    if (secure.empty() || scheme->UTF8() != secure)
        return;
    saveBack = SaveBackInfo::infoWithUTI(type);
    saveBack->type = 4;
}

// ---- Saving -------------------------------------------------------------------

bool SpreadSheetObject::saveWorkbookToFilename(const String* target, bool autosave)
{
    m_lastFailure.clear();
    if (!target || !workbook) {
        m_lastFailure = !target ? "no file to save to" : "nothing loaded";
        return false;
    }
    // The format follows this entry's own filename, not the extension of target.
    const int32_t type = fileType();
    switch (type) {
    case kFileTypeXML:
    case kFileTypeNotes:
    case kFileTypePDF:
    case kFileTypeNone:
        m_lastFailure = "no writer for this type of file";
        return false;
    default:
        break;
    }
    Ref<ErrorOb> error = ErrorOb::Create();
    // The last argument is cleanOnSave: false for an autosave, true for a full save.
    Ref<OfficeUIInfo> info = InfoForType(type, password.get(), !autosave);
    // The new bytes first: a writer that fails leaves the target and its
    // versions as they were.
    RefPtr<Data> bytes = Manager().dataFromDocumentOfType(type, *workbook, error.get(), info.get());
    if (!bytes) {
        m_lastFailure = ReasonOf(*error, "Save Failed");
        return false;
    }
    OfficeFileManager& manager = Manager();
    // Only a target that exists is tested, so a save to a new path goes on to the write.
    if (manager.fileExistsAtPath(*target) && !manager.isWritableFileAtPath(*target)) {
        m_lastFailure = "not writable";
        return false;
    }
    // The version is a copy of the old file, so it has to be made before the write replaces that
    // file. It comes after the checks above, so that a save refused there does not shift the
    // versions. Autosaves keep none and so do not push older ones out.
    if (AllowVersioning() && !autosave)
        addFileVersion(*target); // a version that cannot be kept does not stop the save
    // The container writes a temporary file beside the target and renames
    // it over the target only when every byte is there: the old file stays
    // until the new one is whole.
    if (!manager.writeSecureFile(*target, *bytes)) {
        m_lastFailure = "cannot write " + target->UTF8();
        return false;
    }
    return true;
}

RefPtr<Data> SpreadSheetObject::saveWorkbookToDataWithType(const String* type, bool autosave)
{
    m_lastFailure.clear();
    // The format asked for may differ from the one loaded. The bytes are only returned; replacing
    // dataRef is left to save.
    const int32_t fileType = fileTypeFromDataType(type);
    if (!workbook || fileType == kFileTypePDF || !isOpenableFileType(fileType)) {
        m_lastFailure = "no writer for this type of bytes";
        return nullptr;
    }
    Ref<ErrorOb> error = ErrorOb::Create();
    Ref<OfficeUIInfo> info = InfoForType(fileType, fileType == kFileTypeTXT ? nullptr : password.get(), !autosave);
    RefPtr<Data> bytes = Manager().dataFromDocumentOfType(fileType, *workbook, error.get(), info.get());
    if (!bytes)
        m_lastFailure = ReasonOf(*error, "Save Failed");
    return bytes;
}

bool SpreadSheetObject::save()
{
    if (dataRef) {
        // The new bytes first: without them the old ones are kept whole.
        RefPtr<Data> bytes = saveWorkbookToDataWithType(dataType.get(), false);
        if (!bytes)
            return false;
        // The old bytes are zeroed before the length drops, so a shorter new document does not
        // leave part of the old one in the buffer. The Data object itself is kept, so whoever
        // shares it sees the new content. The length test avoids a memset on an empty buffer.
        if (dataRef->Length())
            std::memset(dataRef->MutableBytes(), 0, dataRef->Length());
        dataRef->SetLength(0);
        dataRef->Append(bytes->Span());
        return true;
    }
    return saveWorkbookToFilename(filename.get(), false);
}

// ---- Versions -----------------------------------------------------------------

Ref<String> SpreadSheetObject::versionedFilename(const String& path, int32_t version)
{
    // "/docs/plan.xlsx" with version 3 gives "/docs/._3_plan.xlsx". The extension stays last, so a
    // version has the same file type as its original.
    std::u16string_view whole = path.View();
    std::u16string_view last = LastComponent(whole);
    std::u16string_view extension = ExtensionOf(whole);
    std::u16string out;
    // The sizes differ exactly when the path has a slash. An empty folder would not show this:
    // "/a.xls" must become "/._1_a.xls", and "a.xls" must become "._1_a.xls".
    if (last.size() != whole.size()) {
        out = FolderOf(whole);
        out += u'/';
    }
    out += u"._";
    for (char c : std::to_string(version))
        out += static_cast<char16_t>(c);
    out += u'_';
    out += WithoutExtension(last);
    if (!extension.empty()) {
        out += u'.';
        out += extension;
    }
    return String::Create(std::move(out));
}

int32_t SpreadSheetObject::sheetVersion() const
{
    // The reverse of versionedFilename: "._3_plan.xlsx" gives 3 and "plan.xlsx" gives 0. Digits
    // are read up to the first other character, so "._x_a" also gives 0.
    std::u16string_view base = WithoutExtension(LastComponent(StringOrEmpty(filename)->View()));
    if (base.size() < 2 || base.substr(0, 2) != u"._")
        return 0;
    std::u16string_view rest = base.substr(2);
    size_t underscore = rest.find(u'_');
    // No further "_": not a name versions are made with.
    if (underscore == std::u16string_view::npos)
        return 0;
    int64_t value = 0;
    for (char16_t c : rest.substr(0, underscore)) {
        if (c < u'0' || c > u'9')
            break;
        // Limited at every step, so the product stays within 64 bits and a long run of digits ends
        // at INT32_MAX.
        value = std::min<int64_t>(value * 10 + (c - u'0'), INT32_MAX);
    }
    return static_cast<int32_t>(value);
}

int32_t SpreadSheetObject::nextVersionNumber() const
{
    if (!filename)
        return 1;
    // Returns the first free number, so a gap is filled: with versions 1 and 3 kept the answer is
    // 2. kMaxVersions comes back both when only that place is left and when all are taken, which
    // is why addFileVersion tries to remove it first.
    for (int32_t n = 1; n < kMaxVersions; ++n)
        if (!Manager().fileExistsAtPath(*versionedFilename(*filename, n)))
            return n;
    return kMaxVersions;
}

bool SpreadSheetObject::addFileVersion(const String& path, ContainerError* error)
{
    // The copy is taken from path, but the version names are built from filename. Version 1 is the
    // newest.
    if (!filename)
        return false;
    OfficeFileManager& manager = Manager();
    int32_t n = nextVersionNumber();
    const int32_t top = n;
    bool removed = false;
    if (n == kMaxVersions)
        removed = manager.removeItemAtPath(*versionedFilename(*filename, kMaxVersions));
    // Moves from the highest number down, so each target has just become free. With 1 and 2 kept,
    // n starts at 3: 2 moves to 3, then 1 moves to 2, and the copy goes to 1. If a move fails, n
    // stays at the place not yet filled and the copy goes there.
    while (n > 1) {
        if (!manager.moveItemAtPath(*versionedFilename(*filename, n - 1), *versionedFilename(*filename, n)))
            break;
        --n;
    }
    if (manager.fileExistsAtPath(path)) {
        if (manager.copyItemAtPath(path, *versionedFilename(*filename, n), error))
            return true;
        // No new version (a full disk): the kept ones go back to their
        // numbers, so the list is as it was.
        for (int32_t k = n + 1; k <= top; ++k)
            if (!manager.moveItemAtPath(*versionedFilename(*filename, k), *versionedFilename(*filename, k - 1)))
                break;
        return false;
    }
    // With no file at path nothing is copied, and the result tells only whether the last version
    // was removed.
    return removed;
}

Ref<MutableArray> SpreadSheetObject::fileVersions() const
{
    Ref<MutableArray> versions = MutableArray::Create();
    if (!filename)
        return versions;
    // Newest first; a missing number is passed over, so a gap does not end the list.
    for (int32_t n = 1; n <= kListedVersions; ++n) {
        Ref<String> path = versionedFilename(*filename, n);
        if (!Manager().fileExistsAtPath(*path))
            continue;
        Ref<SpreadSheetObject> entry = Create();
        entry->filename = path;
        if (RefPtr<Dictionary> attributes = Manager().fileAttributesAtPath(*path, false)) {
            if (auto* size = DynamicCast<Number>(attributes->Find(u"FileSize")))
                entry->fileSize = static_cast<uint64_t>(std::max<int64_t>(0, size->IntegerValue()));
            if (auto* date = DynamicCast<Date>(attributes->Find(u"FileModificationDate")))
                entry->modifiedTime = date;
        }
        std::u16string_view whole = path->View();
        std::u16string_view extension = ExtensionOf(whole);
        // The name keeps the folder, unlike in entryForPath: "/docs/._1_plan.xlsx" gives
        // "/docs/._1_plan". The extra 1 is for the dot.
        entry->name = String::Create(extension.empty() ? whole : whole.substr(0, whole.size() - extension.size() - 1));
        versions->Add(entry.get());
    }
    return versions;
}

// Replaces the file on disk only. A document already loaded stays as it is until unLoad and load
// are called.
bool SpreadSheetObject::revertToVersion(int32_t version, ContainerError* error)
{
    if (!filename || version < 1 || version > kMaxVersions)
        return false;
    OfficeFileManager& manager = Manager();
    // The chosen version is read before the versions shift: the shift may
    // drop version 10 or stop at a gap, and the file is replaced only by
    // bytes in hand, never removed first.
    RefPtr<Data> chosen = manager.readSecureFile(*versionedFilename(*filename, version), error);
    if (!chosen)
        return false;
    // The current file becomes version 1, so a revert can itself be undone. If that copy cannot be
    // made, the revert stops with the file unchanged. A file that is gone has nothing to keep, and
    // the version is written straight away.
    if (manager.fileExistsAtPath(*filename) && !addFileVersion(*filename, error))
        return false;
    return manager.writeSecureFile(*filename, *chosen);
}

bool SpreadSheetObject::removeFileVersions()
{
    if (!filename)
        return false;
    bool all = true;
    // Runs through every possible number, so gaps do not matter. One failed removal makes the
    // result false but does not stop the others; a missing version is not a failure.
    for (int32_t n = 1; n <= kMaxVersions; ++n) {
        Ref<String> path = versionedFilename(*filename, n);
        if (Manager().fileExistsAtPath(*path) && !Manager().removeItemAtPath(*path))
            all = false;
    }
    return all;
}

bool SpreadSheetObject::renameFileVersions(const String& from, const String& to)
{
    bool all = true;
    // Works on the two paths given, not on filename, and keeps each version's number.
    for (int32_t n = 1; n <= kMaxVersions; ++n) {
        Ref<String> old = versionedFilename(from, n);
        if (!Manager().fileExistsAtPath(*old))
            continue;
        Ref<String> renamed = versionedFilename(to, n);
        // A version already kept under the new name gives way. The result is ignored because there
        // is often nothing to remove; what counts is the move below.
        Manager().removeItemAtPath(*renamed);
        if (!Manager().moveItemAtPath(*old, *renamed))
            all = false;
    }
    return all;
}

// ---- Descriptions and icons ---------------------------------------------------

Ref<String> descriptionKeyOfFileType(const String& path)
{
    const auto& table = TableOf(kDescriptions);
    auto it = table.find(AsciiLower(ExtensionOf(path.View())));
    // A path without an extension ends up here too, since the table has no empty key.
    return String::Create(it == table.end() ? std::u16string(u"X_FILE") : it->second);
}

Ref<String> descriptionOfFileType(const String& path)
{
    Ref<String> key = descriptionKeyOfFileType(path);
    Ref<String> text = Bundle::LocalizedString(key->View(), u"Quv_Localizable");
    // Only the text for unknown types has a place for the extension; the others are returned as
    // they are.
    if (!key->Equals(u"X_FILE"))
        return text;
    std::u16string upper = AsciiUpper(ExtensionOf(path.View()));
    std::u16string out;
    std::u16string_view view = text->View();
    // The branches advance the index by 3 or by 1. For "a.xyz" a text "{0} file" becomes "XYZ
    // file". The inserted part is not searched again, and near the end substr is simply shorter
    // and does not match.
    for (size_t i = 0; i < view.size();) {
        if (view.substr(i, 3) == u"{0}") {
            out += upper;
            i += 3;
        } else
            out += view[i++];
    }
    return String::Create(std::move(out));
}

Ref<String> imageFromFilename(const String& path)
{
    const auto& table = TableOf(kIcons);
    auto it = table.find(AsciiLower(ExtensionOf(path.View())));
    // The fallback has no "image_" prefix, unlike the names built from the table.
    if (it == table.end())
        return String::Create(u"document.png");
    return String::Create(u"image_" + it->second + u".png");
}

bool IsAFileVersion(std::u16string_view name)
{
    // Expects a bare name, not a path. The shortest match is "._1_a", which has 5 characters.
    if (name.size() < 5 || name.substr(0, 2) != u"._")
        return false;
    size_t digits = 0;
    // One or two digits are taken. In "._123_a" the character after them is "3" and not "_", so
    // the name is refused.
    while (digits < 2 && 2 + digits < name.size() && name[2 + digits] >= u'0' && name[2 + digits] <= u'9')
        ++digits;
    if (!digits)
        return false;
    size_t at = 2 + digits;
    // At least one character must follow the underscore, so "._12_" is not a version.
    return at + 1 < name.size() && name[at] == u'_';
}

} // namespace kelmo
