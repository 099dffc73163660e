// kelmo dump FILE parts: the package's entries and relationships.

#include "DumpCommand.h"

#include "Command.h"
#include "OutputQuoting.h"
#include "PackageFile.h"
#include "Printers/FormatPrinter.h"

#include "Engine/Base/Zip/ZipHelper.h"
#include "Engine/OpenXML/Relationships.h"

#include <cstdio>
#include <string>

namespace kelmo::tool {

namespace {

// A name from the package, on its line and harmless to a terminal.
std::string Field(const String* text)
{
    // A missing value becomes "-", so the columns after it keep their places.
    return text ? PlainEscapedKeepingBackslashes(text->View()) : std::string("-");
}

// "dir/_rels/name.rels" is the relationships of "dir/name"; "_rels/.rels"
// those of the package ("/"). Empty for any other entry.
std::string SourceOfRelsPart(std::u16string_view path)
{
    constexpr std::u16string_view kFolder = u"_rels/";
    constexpr std::u16string_view kSuffix = u".rels";
    // The length is tested first because the subtraction is unsigned and would wrap around for a
    // path shorter than the suffix.
    if (path.size() < kSuffix.size() || path.substr(path.size() - kSuffix.size()) != kSuffix)
        return {};
    size_t slash = path.rfind(u'/');
    if (slash == std::u16string_view::npos || slash + 1 < kFolder.size()
        || path.substr(slash + 1 - kFolder.size(), kFolder.size()) != kFolder)
        return {};
    // For "word/_rels/document.xml.rels" the last slash is at 10, so the folder is the first 10 +
    // 1 - 6 = 5 characters, "word/", and the name is "document.xml". The result is
    // "word/document.xml".
    std::u16string_view folder = path.substr(0, slash + 1 - kFolder.size());
    // The suffix holds no slash, so it lies wholly after the last one and this length cannot fall
    // below zero.
    std::u16string_view name = path.substr(slash + 1, path.size() - slash - 1 - kSuffix.size());
    if (folder.empty() && name.empty())
        return "/";
    return String::Create(std::u16string(folder) + std::u16string(name))->UTF8();
}

} // namespace

int RunDumpParts(const std::string& file, const PasswordOptions& options)
{
    OpenedPackage opened = OpenPackageFile(file, options);
    OpenXMLDocument& package = opened.package;
    ZipFile* zip = package.GetZipFile();
    std::string out;
    // Built once from the package's content types and then asked for each entry; an entry without
    // a type shows "-".
    ContentTypes::PartNameTypes types(*package.GetContentTypes());
    for (uint32_t i = 0; i < zip->GetCount(); ++i) {
        ZippedFile* entry = zip->GetZippedFileAt(i);
        RefPtr<String> type = types.For(entry->GetFilePath());
        out += "part\t" + Field(entry->GetFilePath()) + "\t" + Field(type.get()) + "\t"
            + std::to_string(entry->GetUncompressedSize()) + "\n";
    }
    // A second pass over the entries, so that the "part" lines all come before the first "rel"
    // line.
    for (uint32_t i = 0; i < zip->GetCount(); ++i) {
        String* path = zip->GetZippedFileAt(i)->GetFilePath();
        std::string source = SourceOfRelsPart(path->View());
        if (source.empty())
            continue;
        RefPtr<XMLDocument> tree = package.GetXMLDocumentFromZippedFile(path);
        Ref<Relationships> relationships = Relationships::Create();
        // The tree is tested before it is moved from. A relationships part that cannot be read
        // gets one marked line and the loop goes on, without changing the exit code.
        if (!tree || !relationships->ReadFromXML(std::move(tree))) {
            out += "rel\t" + PlainEscapedKeepingBackslashes(String::CreateFromUTF8Lossy(source)->View())
                + "\t!unreadable\n";
            continue;
        }
        for (uint32_t j = 0; j < relationships->GetCount(); ++j) {
            Relationship* relationship = relationships->GetRelationshipAt(j);
            // The source is UTF-8 by now and is turned back into a String to get the same escaping
            // as the other fields. Only external relationships have the sixth column.
            out += "rel\t" + PlainEscapedKeepingBackslashes(String::CreateFromUTF8Lossy(source)->View()) + "\t"
                + Field(relationship->GetId()) + "\t" + Field(relationship->GetType()) + "\t"
                + Field(relationship->GetTarget()) + (relationship->IsExternal() ? "\tExternal" : "") + "\n";
        }
    }
    // Then what the format shows of its own parts (a word-processing
    // package's parts held as trees, a presentation's part tree).
    std::vector<PrinterFields> lines;
    PrinterOf(*opened.document).AddPartLines(*opened.document, lines);
    for (const PrinterFields& fields : lines) {
        for (size_t i = 0; i < fields.size(); ++i)
            out += (i ? "\t" : "") + Field(fields[i].get());
        out += "\n";
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return std::fflush(stdout) == 0 ? kExitOK : kExitFailure;
}

} // namespace kelmo::tool
