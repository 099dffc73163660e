#include "ExtractPictures.h"

#include "Command.h"
#include "CommandFiles.h"
#include "DocumentFiles.h"
#include "Printers/FormatPrinter.h"

#include "Engine/Base/Zip/ZipFile.h"
#include "Engine/Base/Zip/ZipHelper.h"
#include "Engine/Base/Zip/ZippedFile.h"
#include "Engine/OpenXML/OpenXMLDocument.h"

#include <filesystem>
#include <set>

namespace kelmo::tool {

void MakePictureDirectory(const std::string& dir)
{
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error)
        throw CommandError { "cannot make " + dir + ": " + error.message() };
}

int ExtractSheetPictures(ServiceDocument& document, const std::string& file, const std::string& dir)
{
    OpenXMLDocument& package = RequirePackage(document, file);
    std::vector<Ref<String>> parts;
    if (!PrinterOf(document).ListSheetPictures(document, parts))
        throw CommandError { file + ": pictures are extracted from XLSX workbooks" };
    MakePictureDirectory(dir);
    std::set<std::string> written;
    for (const Ref<String>& part : parts) {
        // The package names the file, never a path: only its last piece.
        const std::string name = part->UTF8();
        const std::string base = name.substr(name.rfind('/') + 1);
        if (base.empty() || base == "." || base == ".." || !written.insert(base).second)
            continue;
        ZippedFile* entry = package.GetZipFile() ? package.GetZipFile()->FindZippedFile(part.get()) : nullptr;
        RefPtr<Data> bytes = entry ? ZipHelper::ExtractZippedFile(entry) : nullptr;
        if (!bytes) {
            std::fprintf(stderr, "kelmo extract: warning: picture %s cannot be read\n", name.c_str());
            continue;
        }
        WriteWholeFile(dir + "/" + base, bytes->Span());
    }
    return kExitOK;
}

} // namespace kelmo::tool
