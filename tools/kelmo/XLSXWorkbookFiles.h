#pragma once

// Workbooks in XLSX packages for the kelmo verbs: opened into the model
// (bound to their package, values read on first use), new ones over the
// package skeleton, and saved back (a protected file encrypted again with
// its own password and scheme).

#include "PasswordInput.h"

#include "Engine/Spreadsheet/Workbook.h"

#include <string>

namespace kelmo::tool {

// .xlsx or .xlsm, any case.
bool IsXLSXPath(const std::string& path);

struct OpenedWorkbook {
    Ref<Workbook> workbook;
    // The password it opened with; null for a plain file.
    RefPtr<String> password;
};

// Raises CommandError with decrypt's statuses (as OpenPackageFile).
OpenedWorkbook OpenXLSXWorkbook(const std::string& path, const PasswordOptions& options);
// A workbook of one empty sheet ("Sheet1") in a new package.
OpenedWorkbook NewXLSXWorkbook();
// A new package's workbook holding the CSV file's first sheet; the sheet's
// limits cutting the input are said on stderr, prefixed by verb.
OpenedWorkbook XLSXWorkbookFromCSV(const std::string& path, const char* verb);
// The package's bytes; with recalculate every formula's stored result is
// written afresh. Raises CommandError (status 1) when the save fails or
// an edit cannot be saved into the package yet.
Ref<Data> SaveXLSXWorkbookBytes(OpenedWorkbook& opened, const std::string& forFile, bool recalculate);

} // namespace kelmo::tool
