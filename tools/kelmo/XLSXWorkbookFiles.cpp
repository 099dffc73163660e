#include "XLSXWorkbookFiles.h"

#include "Command.h"
#include "CommandFiles.h"
#include "EntryFormats.h"
#include "PackageFile.h"
#include "SheetFiles.h"

#include "Engine/OfficeDocument/OfficeUIInfo.h"
#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/SpreadsheetCSV.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/SpreadsheetBase/SheetLimits.h"
#include "Engine/XLSX/XLSXDocument.h"
#include "Engine/XLSXReaderWriter/LowLevelXLSXWorksheet.h"
#include "Engine/XLSXReaderWriter/XLSXReaderWriter.h"
#include "Engine/XLSXReaderWriter/XLSXSpreadsheetModifier.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace kelmo::tool {

namespace {

bool EndsWithIgnoringCase(const std::string& path, std::string_view extension)
{
    if (path.size() <= extension.size())
        return false;
    return std::equal(extension.rbegin(), extension.rend(), path.rbegin(),
        [](char a, char b) { return a == static_cast<char>(std::tolower(static_cast<unsigned char>(b))); });
}

} // namespace

bool IsXLSXPath(const std::string& path)
{
    return EndsWithIgnoringCase(path, ".xlsx") || EndsWithIgnoringCase(path, ".xlsm");
}

OpenedWorkbook OpenXLSXWorkbook(const std::string& path, const PasswordOptions& options)
{
    // Built-in date formats read as the user's dates.
    UseLocaleEntryFormats();
    OpenedPackage opened = OpenPackageFile(path, options);
    auto* package = DynamicCast<XLSXDocument>(opened.package.get());
    if (!package)
        throw CommandError { path + ": not a workbook" };
    RefPtr<Workbook> workbook = XLSXReaderWriter::WorkbookFromXLSXDocument(*package);
    // A part refused by the limits fails the open: the workbook would show,
    // and save, without it.
    if (!package->GetPartFailure().empty())
        throw CommandError { path + ": " + package->GetPartFailure() };
    if (!workbook)
        throw CommandError { path + ": not a readable workbook: the package holds no workbook" };
    return { workbook.releaseNonNull(), opened.password };
}

OpenedWorkbook NewXLSXWorkbook()
{
    Ref<String> name = String::Create(u"Sheet1");
    return { XLSXReaderWriter::NewWorkbookForXLSX(name.get()), nullptr };
}

OpenedWorkbook XLSXWorkbookFromCSV(const std::string& path, const char* verb)
{
    // The CSV is read into the model as a CSV workbook is, then each cell
    // is written into the new package.
    OpenedWorkbook opened = NewXLSXWorkbook();
    Worksheet* to = opened.workbook->FindWorksheetByIndex(0);
    auto* lowLevel = to ? dynamic_cast<LowLevelXLSXWorksheet*>(to->GetLowLevelWorksheet()) : nullptr;
    if (!lowLevel)
        throw CommandError { path + ": the workbook could not be made" };
    Ref<Data> bytes = ReadWholeFile(path);
    const CSVReader::Result info = SpreadsheetCSV::ImportCSV(*to, bytes->Span());
    if (info.columnsCut)
        std::fprintf(stderr, "kelmo %s: %s: fields past column %u dropped (a sheet's last column)\n", verb,
            path.c_str(), CSVLimits::Current().maxColumns);
    if (info.rowsCut)
        std::fprintf(stderr, "kelmo %s: %s: stopped after row %u (a sheet's last row)\n", verb, path.c_str(),
            CSVLimits::Current().maxRows);
    const bool caching = to->EnableCaching(false);
    for (int32_t r = 0; r < to->GetRowExtent(); ++r) {
        WorksheetRow* row = to->GetRow_(r);
        if (!row)
            continue;
        for (const auto& slot : row->GetOccupiedCells())
            lowLevel->WriteCellValue(int32_t(slot.first), r, slot.second.get(), true);
    }
    to->EnableCaching(caching);
    to->ClearCache();
    return opened;
}

Ref<Data> SaveXLSXWorkbookBytes(OpenedWorkbook& opened, const std::string& forFile, bool recalculate)
{
    Ref<OfficeUIInfo> uiInfo = OfficeUIInfo::Create();
    uiInfo->SetPassword(opened.password);
    RefPtr<Data> bytes = XLSXReaderWriter::WorkbookToXLSXData(*opened.workbook, uiInfo.get(), recalculate);
    if (!bytes)
        throw CommandError { forFile + ": the workbook could not be saved" };
    return bytes.releaseNonNull();
}

} // namespace kelmo::tool
