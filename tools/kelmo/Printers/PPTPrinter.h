#pragma once

// The views of a PPT file at its record level (PPTRecordStreams), for
// "dump records" and "edit" without operations. A failure raises
// CommandError naming path, with the password statuses of decrypt (3
// required, 4 unreadable or unsupported, 5 wrong).

#include "Engine/Base/CompoundFile/CompoundFile.h"
#include "Engine/DocumentService/DocumentService.h"
#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/String.h"

#include <cstdio>
#include <string>
#include <vector>

namespace kelmo::tool {

// password: none for a plain deck. What could not be read goes to stderr,
// one line each, after what could.
void PrintPPTRecords(CompoundFile& file, const String* password, const std::string& path, std::FILE* out);
// The file saved through its records: "PowerPoint Document" and "Current
// User" written from them, every other stream as read; a protected deck
// encrypted again under password with a new session. Refused (nothing
// returned) for a damaged deck.
Ref<Data> SavePPTRecords(CompoundFile& file, const String* password, const std::string& path);
// What reading and saving the records of the deck document opened into
// kept or dropped without understanding it, one stderr line each naming
// path; nothing for a document not read from PPT.
void PrintPPTNotes(ServiceDocument& document, const std::string& path);
// The pictures the pages of the deck document opened into show, in the
// picture list's order, each as DIR/picture-N.EXT; the paths written.
// Refused (CommandError naming path) for a document not read from PPT.
std::vector<std::string> ExtractPPTPictures(
    ServiceDocument& document, const std::string& path, const std::string& directory);

} // namespace kelmo::tool
