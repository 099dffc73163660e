#pragma once

// Blank documents of each type code a new file can have, and the blank
// file other apps of the container ask for.

#include "App/Classes/Files/SpreadSheetObject.h"
#include "Engine/DocumentService/DocumentService.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <string_view>

namespace kelmo {

class PaperInfo;

// A blank document of the file type code: XLS, XLSX and XLSM a workbook
// whose one sheet is named sheetName (when given); DOC, DOCX and DOCM one
// empty paragraph on the paper (when given); PPT, PPTX and PPTM a
// presentation of the standard layouts; TXT empty plain text. Null for
// another code or when the engine cannot make one.
RefPtr<ServiceDocument> MakeBlankDocument(int32_t fileType, const String* sheetName, const PaperInfo* paper);

// The first sheet's name of a new workbook: the "SHEET_X" text with its
// number placeholder ("{0}", else "%d") replaced by 1.
Ref<String> FirstSheetName();

// The type code of a blank file's extension (any case): xls, xlsx, doc,
// docx, ppt, pptx; kFileTypeNone for another.
int32_t BlankFileTypeOfExtension(std::u16string_view extension);

// A new file entry (new file, no service) holding the blank document of the
// extension: a workbook with one sheet named as FirstSheetName, an empty
// document or presentation; no document for another extension.
Ref<SpreadSheetObject> BlankEntryOfExtension(std::u16string_view extension, const PaperInfo* paper = nullptr);

// The blank file of the path's extension (any case): xls and xlsx a
// workbook named as FirstSheetName, doc and docx an empty document, ppt and
// pptx a presentation; written through a new, untitled-less file entry.
// A word-processing document takes the paper when one is given. NO for
// another extension or a failed save.
bool CreateBlankOfficeFileAtPath(const String& path, const PaperInfo* paper = nullptr);

} // namespace kelmo
