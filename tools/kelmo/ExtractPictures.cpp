#include "ExtractPictures.h"

#include "Command.h"
#include "CommandFiles.h"

#include "Engine/Base/Zip/ZipFile.h"
#include "Engine/Base/Zip/ZipHelper.h"
#include "Engine/Base/Zip/ZippedFile.h"
#include "Engine/XLSX/XLSXDocument.h"
#include "Engine/XLSX/XLSXSheet.h"
#include "Engine/XLSX/XLSXWorkbook.h"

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

int ExtractSheetPictures(OpenXMLDocument& package, const std::string& file, const std::string& dir)
{
    auto* xlsx = DynamicCast<XLSXDocument>(&package);
    XLSXWorkbook* workbook = xlsx ? xlsx->GetXLSXWorkbook() : nullptr;
    if (!workbook)
        throw CommandError { file + ": pictures are extracted from XLSX workbooks" };
    MakePictureDirectory(dir);
    std::set<std::string> written;
    for (uint32_t i = 0; i < workbook->GetSheetCount(); ++i) {
        XLSXSheet* sheet = workbook->GetSheet(i);
        if (!sheet)
            continue;
        for (const Ref<String>& part : sheet->GetPictureParts()) {
            // The package names the file, never a path: only its last piece.
            const std::string name = part->UTF8();
            const std::string base = name.substr(name.rfind('/') + 1);
            if (base.empty() || base == "." || base == ".." || !written.insert(base).second)
                continue;
            ZippedFile* entry = xlsx->GetZipFile() ? xlsx->GetZipFile()->FindZippedFile(part.get()) : nullptr;
            RefPtr<Data> bytes = entry ? ZipHelper::ExtractZippedFile(entry) : nullptr;
            if (!bytes) {
                std::fprintf(stderr, "kelmo extract: warning: picture %s cannot be read\n", name.c_str());
                continue;
            }
            WriteWholeFile(dir + "/" + base, bytes->Span());
        }
    }
    return kExitOK;
}

} // namespace kelmo::tool
