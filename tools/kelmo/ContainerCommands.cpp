// kelmo info / kelmo extract: what a ZIP package or a compound file holds.

#include "Command.h"
#include "MetafileCommands.h"
#include "CommandFiles.h"
#include "DOCXDrawingViews.h"
#include "PasswordInput.h"
#include "ExtractPictures.h"
#include "DocumentFiles.h"
#include "OutputQuoting.h"
#include "PlainTextViews.h"
#include "Printers/DOCPrinter.h"
#include "Printers/PPTPrinter.h"
#include "ProtectedFile.h"
#include "SummaryProperties.h"

#include "Engine/Base/CompoundFile/CompoundFile.h"
#include "Engine/Base/CompoundFile/CompoundFileHelper.h"
#include "Engine/Base/CompoundFile/CompoundFileObject.h"
#include "Engine/Base/Zip/ZipFile.h"
#include "Engine/Base/Zip/ZipHelper.h"
#include "Engine/Base/Zip/ZippedFile.h"
#include "Engine/Document/Document1.h"
#include "Engine/OfficeBinary/OfficeFileIdentifier.h"

#include <cstdio>
#include <filesystem>
#include <span>
#include <system_error>

namespace kelmo::tool {

namespace {

// Lists what a ZIP package or compound file holds, and copies one entry, one stream or a
// document's pictures out of it. Both commands identify the file and branch on its container;
// extract first tries a cheaper route for a regular file, opening it as a package whose entries
// stay where they lie. Info prints names through ListedName, and extract accepts that printed form
// as well as the stored name, so the two must go on sharing one escaping. Entries and streams pass
// piece by piece through a StreamedOutputFile, which needs its Commit after the last piece. Bad
// arguments leave as UsageError, other failures as CommandError.
std::string Failure(const OfficeFileIdentity& identity, const char* at)
{
    // GetFailure may be null, and a std::string cannot be built from a null pointer, so a general
    // text stands in. The caller's text brings its own spaces: " at offset " and 12 give "read
    // failed at offset 12".
    return std::string(identity.GetFailure() ? identity.GetFailure() : "read failed") + at
        + std::to_string(identity.GetFailureAt());
}

ZipFile& OpenedZip(const OfficeFileIdentity& identity)
{
    // Being identified as a ZIP container does not prove there is a ZipFile, so the pointer is
    // tested before a reference is made of it. Callers hold their Ref to the identity for as long
    // as they use the result.
    if (!identity.GetZipFile())
        throw CommandError { "not a readable ZIP package: " + Failure(identity, " at offset ") };
    return *identity.GetZipFile();
}

CompoundFile& OpenedCompound(const OfficeFileIdentity& identity)
{
    if (!identity.GetCompoundFile())
        throw CommandError { "not a readable compound file: " + Failure(identity, " at ") };
    return *identity.GetCompoundFile();
}

// Being noreturn lets RunInfo and RunExtract end on this call without returning a status.
[[noreturn]] void FailNoContainer(const OfficeFileIdentity& identity, const std::string& path)
{
    throw CommandError { "'" + path + "' is neither a ZIP package nor a compound file ("
        + OfficeFileIdentity::DescribeKind(identity.GetKind()) + ")" };
}

std::string DescribeFailure(const CompoundFileReadFailure& failure)
{
    // The counterpart of Failure for a stream: it words both a failed piecewise read and the
    // damage recorded on a stream, with the same fallback for a null reason.
    return std::string(failure.what ? failure.what : "read failed") + " at " + std::to_string(failure.at);
}

std::string VersionText(const Version& version)
{
    return std::to_string(version.vMajor) + "." + std::to_string(version.vMinor);
}

// What protects the file, for its header line; empty for none.
std::string DescribeEncryption(const OfficeFileIdentity& identity)
{
    std::string scheme = OfficeFileIdentity::DescribeProtection(identity.GetProtection());
    if (identity.GetKind() == OfficeFileKind::EncryptedPackage) {
        const Version& version = identity.GetEncryptionVersion();
        // Version 0.0 is taken to mean that EncryptionInfo could not be read, so neither scheme
        // nor version is printed. A version such as 4.4 is printed after the scheme.
        if (!version.vMajor && !version.vMinor)
            return "encrypted OOXML package (unreadable EncryptionInfo)";
        return "encrypted OOXML package (" + scheme + " encryption, version " + VersionText(version) + ")";
    }
    if (!identity.IsEncrypted())
        return {};
    std::string kind = OfficeFileIdentity::DescribeKind(identity.GetKind());
    if (identity.GetProtection() == OfficeFileProtection::XORObfuscation)
        return "obfuscated " + kind + " document (" + scheme + ")";
    return "encrypted " + kind + " document (" + scheme + " encryption)";
}

// A name from the file, kept to its line and harmless to a terminal;
// backslashes stand, as dump parts shows them.
std::string ListedName(const String* name)
{
    return name ? PlainEscapedKeepingBackslashes(name->View()) : std::string();
}

// The bytes of a root stream, or the reason they cannot be had.
bool ReadRootStream(CompoundFile& file, std::u16string_view name, std::vector<uint8_t>& bytes, std::string& reason)
{
    // There are three outcomes: false when no such stream is found, true with an empty reason when
    // bytes holds the stream, and true with a reason when the stream exists but cannot be read.
    // Callers must look at both the result and the reason.
    auto* stream = DynamicCast<CompoundFileStream>(file.FindCompoundFileObjectByPath(name, u'/'));
    if (!stream)
        return false;
    CompoundFileReadFailure failure;
    // Damage is tested first, so a damaged stream is not read at all. The failure record then
    // stays unfilled, which is why the message below chooses between GetDamage and failure.
    if (stream->IsDamaged()
        || !CompoundFileHelper::ReadCompoundFileStreamInPieces(
            file, *stream,
            [&](std::span<const uint8_t> piece) {
                bytes.insert(bytes.end(), piece.begin(), piece.end());
                return true;
            },
            &failure)) {
        reason = "stream cannot be read: " + DescribeFailure(stream->IsDamaged() ? stream->GetDamage() : failure);
        // Pieces gathered before the failure are dropped, so no caller mistakes the beginning of a
        // stream for the whole.
        bytes.clear();
    }
    return true;
}

// After the streams: the document properties of the summary streams.
void PrintSummaryProperties(CompoundFile& file)
{
    std::vector<uint8_t> summary, documentSummary;
    std::string summaryReason, documentReason;
    bool hasSummary = ReadRootStream(file, u"\x05SummaryInformation", summary, summaryReason);
    // The name is split in two literals because a hex escape takes every hex digit that follows
    // it: joined, "\x05D" would be the single character 0x5D. The name above needs no split, as S
    // is not a hex digit.
    bool hasDocument = ReadRootStream(file,
        u"\x05"
        u"DocumentSummaryInformation",
        documentSummary, documentReason);
    if (!summaryReason.empty())
        std::printf("# summary: %s\n", PlainEscaped(summaryReason).c_str());
    if (!documentReason.empty())
        std::printf("# document summary: %s\n", PlainEscaped(documentReason).c_str());
    // A stream is handed on only when it was found and read in full; otherwise a null pointer
    // takes its place, so the properties of one stream are still listed when the other is absent
    // or unreadable.
    std::vector<std::string> lines = SummaryPropertyLines(hasSummary && summaryReason.empty() ? &summary : nullptr,
        hasDocument && documentReason.empty() ? &documentSummary : nullptr);
    for (const std::string& line : lines)
        std::printf("%s\n", line.c_str());
}

int RunInfo(const std::vector<std::string>& args)
{
    if (args.size() != 1)
        throw UsageError { "expected one FILE" };
    const std::string& path = args[0];
    // Metafiles are sorted out before identification and have a listing of their own.
    if (IsMetafileFile(path))
        return RunMetafileInfo(path);
    Ref<OfficeFileIdentity> identity = IdentifyWholeFile(path);
    const char* kind = OfficeFileIdentity::DescribeKind(identity->GetKind());
    switch (identity->GetContainer()) {
    case OfficeFileContainer::Zip: {
        ZipFile& zip = OpenedZip(*identity);
        std::printf("# ZIP package, %u entries (uncompressed size, compressed size, name)\n", zip.GetCount());
        String* contentType = identity->GetMainContentType();
        // The content type may be null, and the three conditional texts then print as empty. The
        // string made by ListedName lives until the whole printf statement ends, so its c_str
        // stays valid for the call.
        std::printf("# %s%s%s%s\n", kind, contentType ? " (main part " : "",
            contentType ? ListedName(contentType).c_str() : "", contentType ? ")" : "");
        for (uint32_t i = 0; i < zip.GetCount(); ++i) {
            ZippedFile* entry = zip.GetZippedFileAt(i);
            std::printf("%u\t%u\t%s\n", entry->GetUncompressedSize(), entry->GetCompressedSize(),
                ListedName(entry->GetFilePath()).c_str());
        }
        return kExitOK;
    }
    case OfficeFileContainer::CompoundFile: {
        CompoundFile& file = OpenedCompound(*identity);
        std::string encryption = DescribeEncryption(*identity);
        std::printf("# compound file, %u storages and streams (size, \"storage\" or \"damaged\", path)\n",
            file.GetObjectCount());
        std::printf("# %s\n", kind);
        if (!encryption.empty())
            std::printf("# %s\n", encryption.c_str());
        for (uint32_t i = 0; i < file.GetObjectCount(); ++i) {
            CompoundFileObject* object = file.GetObjectAt(i);
            // A slot may be null and prints nothing, so the count in the header can exceed the
            // number of lines.
            if (!object)
                continue;
            std::string name = ListedName(object->CreatePath(u'/', false).get());
            auto* stream = DynamicCast<CompoundFileStream>(object);
            // An object that is no stream is listed as a storage. Damage is asked before the
            // length, so a damaged stream shows the word in place of a size.
            if (!stream)
                std::printf("storage\t%s\n", name.c_str());
            else if (stream->IsDamaged())
                std::printf("damaged\t%s\n", name.c_str());
            else
                std::printf("%u\t%s\n", stream->GetReadableLength(), name.c_str());
        }
        PrintSummaryProperties(file);
        return kExitOK;
    }
    case OfficeFileContainer::None:
        break;
    }
    // Plain text: how it was read. Anything else is refused as having no
    // container.
    RefPtr<ServiceDocument> opened;
    try {
        // Opened with default password options, as info takes none on its command line.
        opened = OpenDocumentFile(path, PasswordOptions {}, DocumentDepth::Model, "info");
    } catch (const CommandError&) {
        // Whatever CommandError the opening raised gives way to the plain statement that the file
        // is no container. Exceptions of other types pass through.
        FailNoContainer(*identity, path);
    }
    if (wp::Document* plain = PlainTextDocumentOf(*opened)) {
        std::fputs(PlainTextInfo(*plain).c_str(), stdout);
        return kExitOK;
    }
    FailNoContainer(*identity, path);
}

// --pictures FILE DIR: the picture bytes of every drawing of a
// word-processing document, as the model holds them.
int RunExtractPictures(const std::vector<std::string>& args)
{
    // The first argument is --pictures itself and is skipped; RunExtract calls here only when it
    // is present, so begin() + 1 is in range.
    PasswordOptions options = ParsePasswordOptions(std::vector<std::string>(args.begin() + 1, args.end()));
    if (options.files.size() != 2)
        throw UsageError { "--pictures takes FILE and DIR" };
    const std::string& file = options.files[0];
    // A DOC file's pictures come from its records.
    if (Ref<OfficeFileIdentity> identity = IdentifyWholeFile(file);
        identity->GetKind() == OfficeFileKind::DOC && identity->GetCompoundFile()) {
        RefPtr<String> password;
        if (identity->IsEncrypted() && identity->GetProtection() != OfficeFileProtection::XORObfuscation) {
            password = ObtainPasswordText(options, file);
            if (!password)
                throw CommandError { file + ": password required", kExitPasswordRequired };
        }
        // Made only once a needed password has been supplied, so a run that ends with "password
        // required" leaves no new directory behind.
        MakePictureDirectory(options.files[1]);
        for (const std::string& path :
            ExtractDOCPictures(*identity->GetCompoundFile(), password.get(), file, options.files[1]))
            std::printf("%s\n", path.c_str());
        return kExitOK;
    }
    // Only read: a workbook's cells are never made.
    Ref<ServiceDocument> opened = OpenDocumentFile(file, options, DocumentDepth::Model, "extract", false, true);
    if (opened->GetKind() == DocumentKind::Workbook)
        return ExtractSheetPictures(*opened, file, options.files[1]);
    // A PPT deck's pictures from its picture list.
    if (opened->GetFormat() == OfficeFileKind::PPT) {
        MakePictureDirectory(options.files[1]);
        for (const std::string& path : ExtractPPTPictures(*opened, file, options.files[1]))
            std::printf("%s\n", path.c_str());
        return kExitOK;
    }
    // Comes before the directory is made, so a document refused here leaves none behind.
    Document1& document = RequireWordDocument(*opened, file);
    // DIR is made when missing, as for a workbook.
    MakePictureDirectory(options.files[1]);
    for (const std::string& path : ExtractDocumentPictures(document, options.files[1]))
        std::printf("%s\n", path.c_str());
    return kExitOK;
}

// Writes the entry named (as info prints it) to OUT or standard output.
int ExtractZipEntry(ZipFile& zip, const String* entryName, const std::string& name, const std::string* out)
{
    ZippedFile* entry = zip.FindZippedFile(entryName);
    // A name info lists escaped names its entry too.
    for (uint32_t i = 0; !entry && i < zip.GetCount(); ++i) {
        // The loop stops at the first match: when several stored names print alike, the earliest
        // entry in the package wins.
        if (ListedName(zip.GetZippedFileAt(i)->GetFilePath()) == name)
            entry = zip.GetZippedFileAt(i);
    }
    if (!entry)
        throw CommandError { "no entry '" + name + "'" };
    // Inflated piece by piece into the output: the entry is never held
    // whole. A regular OUT is replaced only once the CRC-32 checked.
    StreamedOutputFile output(out ? *out : std::string("-"));
    ZipEntryError error = ZipEntryError::None;
    bool extracted = ZipHelper::ExtractZippedFileInPieces(
        entry, [&](std::span<const uint8_t> piece) { return output.Write(piece); }, &error);
    // A false result with no entry error means that the output refused a piece. That case goes on
    // to Commit, which raises the reason of the failed write. An entry error throws here instead,
    // and the uncommitted output is discarded.
    if (!extracted && error != ZipEntryError::None)
        throw CommandError { "cannot extract '" + name + "': " + ZipHelper::DescribeEntryError(error) };
    output.Commit();
    return kExitOK;
}

int RunExtract(const std::vector<std::string>& args)
{
    if (!args.empty() && args[0] == "--pictures")
        return RunExtractPictures(args);
    if (args.size() < 2 || args.size() > 3)
        throw UsageError { "expected FILE ENTRY [OUT]" };
    const std::string& path = args[0];
    // The converted name serves the lookup; the argument's own bytes are kept for comparison with
    // printed names and for messages.
    Ref<String> entryName = String::CreateFromUTF8Lossy(args[1]);
    const std::string* out = args.size() == 3 ? &args[2] : nullptr;
    // A package is left in its file and only the entry asked for is read,
    // piece by piece; anything else (and a package that does not read so,
    // for the reason) is identified whole. Only a regular file is opened
    // so: opening a FIFO would wait for a writer.
    std::error_code ignored;
    // The error_code overload does not throw: a path that cannot be examined counts as not
    // regular, and identification below reports what is wrong with it.
    if (std::filesystem::is_regular_file(path, ignored)) {
        if (RefPtr<ZipFile> lying = ZipHelper::ReadZipFileWhereItLies(path))
            return ExtractZipEntry(*lying, entryName.get(), args[1], out);
    }
    Ref<OfficeFileIdentity> identity = IdentifyWholeFile(path);
    switch (identity->GetContainer()) {
    case OfficeFileContainer::Zip:
        // Reached when the path is not a regular file or the attempt above gave no package.
        return ExtractZipEntry(OpenedZip(*identity), entryName.get(), args[1], out);
    case OfficeFileContainer::CompoundFile: {
        CompoundFile& compound = OpenedCompound(*identity);
        CompoundFileObject* object = compound.FindCompoundFileObjectByPath(entryName->View(), u'/');
        // Same fallback as for ZIP entries: the exact path first, then the first object whose
        // printed path equals the argument. Null slots are passed over.
        for (uint32_t i = 0; !object && i < compound.GetObjectCount(); ++i) {
            CompoundFileObject* candidate = compound.GetObjectAt(i);
            if (candidate && ListedName(candidate->CreatePath(u'/', false).get()) == args[1])
                object = candidate;
        }
        if (!object)
            throw CommandError { "no stream '" + args[1] + "'" };
        if (object->IsStorage())
            throw CommandError { "'" + args[1] + "' is a storage, not a stream" };
        // This cast checks nothing; it relies on storages having been refused just above.
        auto* stream = static_cast<CompoundFileStream*>(object);
        if (stream->IsDamaged())
            throw CommandError { "stream '" + args[1] + "' is damaged: " + DescribeFailure(stream->GetDamage()) };
        // A short stream is still written, with what can be read of it. The warning goes to stderr
        // so that standard output carries only the stream's bytes.
        if (stream->IsShort())
            std::fprintf(stderr, "kelmo extract: warning: stream '%s' is shorter than declared (%u of %u bytes)\n",
                args[1].c_str(), stream->GetReadableLength(), stream->GetDeclaredLength());
        // Piece by piece through one buffer: a large stream is never held
        // whole.
        StreamedOutputFile output(out ? *out : std::string("-"));
        CompoundFileReadFailure failure;
        bool read = CompoundFileHelper::ReadCompoundFileStreamInPieces(
            OpenedCompound(*identity), *stream, [&](std::span<const uint8_t> piece) { return output.Write(piece); },
            &failure);
        // With no reason recorded, the read ended because the output refused a piece, and Commit
        // below raises that reason.
        if (!read && failure.what)
            throw CommandError { "cannot read stream '" + args[1] + "': " + DescribeFailure(failure) };
        output.Commit();
        return kExitOK;
    }
    case OfficeFileContainer::None:
        break;
    }
    FailNoContainer(*identity, path);
}

// Constructing this object at program start is what registers the command; nothing else in these
// sources refers to it.
const KelmoCommandRegistration s_info({ "info", "FILE",
    "list the entries of a ZIP package or the storages and streams of a compound file; for plain text (FILE.txt), "
    "its encoding, first line end and paragraph count",
    RunInfo });
const KelmoCommandRegistration s_extract({ "extract", "FILE ENTRY [OUT] | --pictures FILE DIR",
    "write one entry or stream (named as info prints it) to OUT or standard output; with --pictures, every "
    "picture of a word-processing document to DIR/picture-N.EXT in drawing order, or the pictures a "
    "workbook's sheets show, named as in the package",
    RunExtract });

} // namespace

} // namespace kelmo::tool
