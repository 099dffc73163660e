// kelmo find: where a text occurs in a word-processing document, through the
// engine's search: one occurrence a line, its paragraph's index in document
// order, its offset in the paragraph and its length (UTF-16 code units).

#include "Command.h"
#include "CommandFiles.h"
#include "FindOccurrences.h"
#include "PasswordInput.h"
#include "ProtectedFile.h"

#include "Engine/OfficeBinary/MSOffCryptoHelper.h"
#include "Engine/OfficeBinary/OfficeFileIdentifier.h"
#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/Unicode.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace kelmo::tool {

namespace {

struct FindOptions {
    PasswordOptions password;
    bool json = false;
    std::optional<std::string> paragraphsFrom;
};

FindOptions ParseFindOptions(const std::vector<std::string>& args)
{
    FindOptions options;
    bool positionalOnly = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (positionalOnly || arg.size() < 2 || arg[0] != '-') {
            options.password.files.push_back(arg);
        } else if (arg == "--") {
            positionalOnly = true;
        } else if (arg == "--json") {
            options.json = true;
        } else if (arg == "--password-file" || arg == "--paragraphs-from") {
            if (i + 1 >= args.size())
                throw UsageError { arg + " needs a file" };
            (arg == "--password-file" ? options.password.passwordFile : options.paragraphsFrom) = args[++i];
        } else {
            throw UsageError { "unknown option " + arg };
        }
    }
    return options;
}

// The paragraphs of a UTF-8 text file, one a line (a carriage return before
// the line feed is dropped; a last line without one counts).
std::vector<Ref<String>> ReadParagraphLines(const std::string& path)
{
    const Ref<Data> bytes = ReadWholeFile(path);
    std::u16string text;
    if (!Unicode::DecodeUTF8(std::string_view(reinterpret_cast<const char*>(bytes->Bytes()), bytes->Length()), text))
        throw CommandError { path + ": not UTF-8 text" };
    std::vector<Ref<String>> paragraphs;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(u'\n', start);
        const size_t next = end == std::u16string::npos ? text.size() : end + 1;
        if (end == std::u16string::npos)
            end = text.size();
        if (end > start && text[end - 1] == u'\r')
            --end;
        paragraphs.push_back(String::Create(std::u16string_view(text).substr(start, end - start)));
        start = next;
    }
    return paragraphs;
}

// The kind of word-processing document the bytes hold, for the message;
// raises CommandError for anything else.
std::string WordProcessingKind(const OfficeFileIdentity& identity, const std::string& input)
{
    switch (identity.GetKind()) {
    case OfficeFileKind::DOCX:
    case OfficeFileKind::DOCM:
    case OfficeFileKind::DOC:
    case OfficeFileKind::Text:
        return OfficeFileIdentity::DescribeKind(identity.GetKind());
    default:
        throw CommandError { input + ": not a word-processing document ("
            + OfficeFileIdentity::DescribeKind(identity.GetKind()) + ")" };
    }
}

// Opens the document as the readers will: a protected file's password is
// asked for and checked first. No word-processing reader is built yet, so
// every document that gets this far ends in a one-line error.
[[noreturn]] void OpenDocumentForFind(const PasswordOptions& options, const std::string& input)
{
    Ref<OfficeFileIdentity> identity = IdentifyWholeFile(input);
    std::string kind;
    if (identity->IsEncrypted()) {
        OffCryptoCheck usable = identity->CheckEncryption();
        if (usable != OffCryptoCheck::PasswordNeeded)
            FailCheck(usable, input);
        if (identity->GetKind() != OfficeFileKind::EncryptedPackage)
            kind = WordProcessingKind(*identity, input);
        RefPtr<String> password = ObtainPasswordText(options, input);
        if (!password)
            FailCheck(OffCryptoCheck::PasswordNeeded, input);
        if (identity->GetKind() == OfficeFileKind::EncryptedPackage) {
            CompoundFile* file = identity->GetCompoundFile();
            OffCryptoCheck check = OffCryptoCheck::UnreadableEncryption;
            RefPtr<Data> package = file ? MSOffCryptoHelper::DecryptPackage(*file, password.get(), check) : nullptr;
            if (!package)
                FailCheck(check == OffCryptoCheck::PasswordCorrect ? OffCryptoCheck::DamagedPackage : check, input);
            Ref<String> name = String::CreateFromUTF8Lossy(input);
            kind = WordProcessingKind(*OfficeFileIdentifier::IdentifyData(package.releaseNonNull(), name.get()), input);
        } else {
            OffCryptoCheck check = identity->CheckPassword(password.get());
            if (check != OffCryptoCheck::PasswordCorrect)
                FailCheck(check, input);
        }
    } else {
        kind = WordProcessingKind(*identity, input);
    }
    throw CommandError { input + ": " + kind + " documents cannot be read yet" };
}

int RunFind(const std::vector<std::string>& args)
{
    FindOptions options = ParseFindOptions(args);
    const std::vector<std::string>& positional = options.password.files;
    const size_t wanted = options.paragraphsFrom ? 1 : 2;
    if (positional.size() != wanted)
        throw UsageError { options.paragraphsFrom ? "TEXT is needed" : "FILE and TEXT are needed" };
    RefPtr<String> text = String::CreateFromUTF8(positional.back());
    if (!text)
        throw UsageError { "TEXT is not UTF-8" };

    std::vector<Ref<String>> paragraphs;
    if (options.paragraphsFrom)
        paragraphs = ReadParagraphLines(*options.paragraphsFrom);
    else
        OpenDocumentForFind(options.password, positional.front());

    const std::string out = FormatOccurrences(FindOccurrences(paragraphs, *text), options.json);
    if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0)
        throw CommandError { "cannot write the occurrences" };
    return kExitOK;
}

const std::string kFindDetails
    = std::string("Prints one occurrence a line: the paragraph's index in document order,\n"
                  "the offset in the paragraph and the length, tab-separated (UTF-16 code\n"
                  "units). TEXT is one term, found without regard to case (simple case\n"
                  "folding); occurrences do not overlap. An empty TEXT finds nothing.\n"
                  "  --json  one object {\"occurrences\": [{\"paragraph\": P, \"offset\": O,\n"
                  "          \"length\": L}, ...]}\n"
                  "  --      what follows is FILE and TEXT, even when it starts with -\n\n"
                  "No word-processing reader is built yet: a DOCX, DOC or text FILE gives a\n"
                  "one-line error and status 1 (after its password is checked when it is\n"
                  "protected); another kind of document gives status 1 too.\n\n")
    + kPasswordHelp;

KelmoCommandRegistration s_find({ "find", "[--json] [--password-file F] FILE TEXT",
    "where TEXT occurs in a word-processing document (paragraph, offset, length)", RunFind, kFindDetails.c_str() });

} // namespace

} // namespace kelmo::tool
