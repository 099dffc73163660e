#pragma once

// The views of an XLS file at its record level (XLSDocument), for "dump
// records" and "edit" without operations. A failure raises CommandError
// naming path (status 1), a protected workbook decrypt's statuses.

#include "Engine/Base/CompoundFile/CompoundFile.h"
#include "Platform/Foundation/Data.h"

#include <cstdio>
#include <string>

namespace kelmo::tool {

// Per substream a "# substream" line, one line per record (children
// indented), a worksheet's cell table and the globals' string counts.
void PrintXLSRecords(CompoundFile& file, const std::string& path, std::FILE* out);
// The file saved through its records: "Workbook" written from them, every
// other stream as read.
Ref<Data> SaveXLSRecords(CompoundFile& file, const std::string& path);

} // namespace kelmo::tool
