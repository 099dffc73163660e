#pragma once

// The views of an XLS file at its record level (XLSDocument), for "dump
// records" and "edit" without operations. A failure raises CommandError
// naming path (status 1), a protected workbook decrypt's statuses.

#include "Engine/Base/CompoundFile/CompoundFile.h"
#include "Platform/Foundation/Data.h"

#include <cstdio>
#include <string>

namespace kelmo {
class Workbook;
}

namespace kelmo::tool {

// Per substream a "# substream" line, one line per record (children
// indented), a worksheet's cell table and the globals' string counts.
void PrintXLSRecords(CompoundFile& file, const std::string& path, std::FILE* out);
// Every formula of every worksheet ("SHEET!CELL kind=..."), its tokens one
// a line with their fields, then its text; then each defined name's.
void PrintXLSTokens(CompoundFile& file, const std::string& path, std::FILE* out);
// Each defined name from the Lbl records: name, scope, formula text.
void PrintXLSNames(CompoundFile& file, const std::string& path, std::FILE* out);
// The same lines from a workbook model's defined names.
void PrintDefinedNames(const Workbook& workbook, std::FILE* out);
// The file saved through its records: "Workbook" written from them, every
// other stream as read.
Ref<Data> SaveXLSRecords(CompoundFile& file, const std::string& path);

} // namespace kelmo::tool
