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
#include <functional>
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
// A deck saved with nothing changed, from its records straight to output
// (the model never built), each persist object left where it lies until
// it is written: the records of a whole deck take several times its size.
// A protected deck is read with obtainPassword's password, asked for once
// when the deck needs one, and saved under it. False, nothing written,
// when the records do not read cleanly (damaged, refused, no password):
// the model's road then says why. Notes go to stderr naming path; a save
// that fails raises CommandError.
// fromFields: every record writes its fields, not the bytes it was read
// from (the same bytes; for checking the records' writers).
bool SavePPTAsRead(CompoundFile& file, const std::string& path, const std::string& output,
    const std::function<RefPtr<String>()>& obtainPassword, bool fromFields = false);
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
