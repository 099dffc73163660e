#pragma once

// The views of an XLS file at its record level (XLSDocument), for "dump
// records" and "edit" without operations. A failure raises CommandError
// naming path (status 1), a protected workbook decrypt's statuses.

#include "Engine/Base/CompoundFile/CompoundFile.h"
#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/String.h"

#include <cstdio>
#include <functional>
#include <string>

namespace kelmo {
class ErrorOb;
class OfficeUIInfo;
class Workbook;
}

namespace kelmo::tool {

// Per substream a "# substream" line, one line per record (children
// indented), a worksheet's cell table and the globals' string counts.
// Each view also with decrypted: the Workbook stream was decrypted in
// place first (DecryptXLSRecords).
void PrintXLSRecords(CompoundFile& file, const std::string& path, std::FILE* out);
void PrintXLSRecords(CompoundFile& file, const std::string& path, std::FILE* out, bool decrypted);
// Every formula of every worksheet ("SHEET!CELL kind=..."), its tokens one
// a line with their fields, then its text; then each defined name's.
void PrintXLSTokens(CompoundFile& file, const std::string& path, std::FILE* out);
void PrintXLSTokens(CompoundFile& file, const std::string& path, std::FILE* out, bool decrypted);
// Each defined name from the Lbl records: name, scope, formula text.
void PrintXLSNames(CompoundFile& file, const std::string& path, std::FILE* out);
void PrintXLSNames(CompoundFile& file, const std::string& path, std::FILE* out, bool decrypted);
// The same lines from a workbook model's defined names.
void PrintDefinedNames(const Workbook& workbook, std::FILE* out);
// The file saved through its records: "Workbook" written from them, every
// other stream as read.
Ref<Data> SaveXLSRecords(CompoundFile& file, const std::string& path);

// Checks only: the cell table's formulas decoded straight from their
// tokens, the road the text road is compared with.
void ForceXLSDirectFormulaRoad();

// Asks the user for the password; null when none is given.
using XLSPasswordAsker = std::function<RefPtr<String>()>;

// A protected workbook's password: attempt runs with a UI info holding
// none (the reader tries the default one), then, when a password is
// required, with the user's. Raises decrypt's statuses (3, 4, 5) with the
// reader's reason; true once an attempt succeeded.
bool WithXLSPassword(
    const std::function<bool(OfficeUIInfo&, ErrorOb&)>& attempt, const XLSPasswordAsker& ask, const std::string& path);
// The file's Workbook stream decrypted in place, for PrintXLSRecords.
void DecryptXLSRecords(CompoundFile& file, const XLSPasswordAsker& ask, const std::string& path);
// A protected XLS file written plain (FilePass removed, offsets moved);
// status 6 for a plain one.
Ref<Data> DecryptXLSFile(const Data& bytes, const XLSPasswordAsker& ask, const std::string& path);
// A plain XLS file protected with the protected file's password (a new
// salt); refused for a plain template (6) or a protected source (1).
Ref<Data> EncryptXLSFile(const Data& protectedBytes, const std::string& protectedPath, const Data& plainBytes,
    const std::string& plainPath, const XLSPasswordAsker& ask);

} // namespace kelmo::tool
