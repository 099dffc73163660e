/*
 * Turns a file extension or type code into a blank document in memory and, on request, saves it at
 * a path. CreateBlankOfficeFileAtPath takes the extension from the path, BlankEntryOfExtension
 * maps it to a type code and wraps the document in a new file entry, and the entry does the
 * saving. Failure travels along this chain as a null document, so the entry itself exists even
 * when nothing could be made.
 */
#include "App/Classes/Files/BlankOfficeFiles.h"

#include "App/Classes/Files/AsciiFold.h"
#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/WordProcessor/WPDocument.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Platform/Foundation/Bundle.h"

namespace kelmo {

namespace {

bool IsWorkbookType(int32_t type)
{
    return type == kFileTypeXLS || type == kFileTypeXLSX || type == kFileTypeXLSM;
}

bool IsWordType(int32_t type)
{
    return type == kFileTypeDOC || type == kFileTypeDOCX || type == kFileTypeDOCM;
}

} // namespace

Ref<String> FirstSheetName()
{
    std::u16string text = Bundle::LocalizedString(u"SHEET_X", u"Quv_Localizable")->Str();
    // "{0}" is tried before "%d", and the first one found is replaced once: "Sheet {0}" gives
    // "Sheet 1". A text with neither is answered unchanged.
    for (std::u16string_view placeholder : { std::u16string_view(u"{0}"), std::u16string_view(u"%d") }) {
        const size_t at = text.find(placeholder);
        if (at != std::u16string::npos)
            return String::Create(text.replace(at, placeholder.size(), u"1"));
    }
    return String::Create(text);
}

RefPtr<ServiceDocument> MakeBlankDocument(int32_t fileType, const String* sheetName, const PaperInfo* paper)
{
    RefPtr<ServiceDocument> document;
    if (IsWorkbookType(fileType)) {
        // XLSM shares the XLSX model here, as PPTM shares that of PPTX below.
        document = DocumentService::NewDocument(fileType == kFileTypeXLS ? OfficeFileKind::XLS : OfficeFileKind::XLSX);
        Workbook* workbook = document ? document->GetWorkbook() : nullptr;
        // A workbook without a sheet counts as a failure, so callers can rely on a first sheet.
        if (!workbook || workbook->GetWorksheetCount() == 0)
            return nullptr;
        if (sheetName && !sheetName->IsEmpty())
            if (Worksheet* first = workbook->FindWorksheetByIndex(0))
                first->SetName(sheetName);
        return document;
    }
    if (IsWordType(fileType)) {
        // DOC is written from this model too, its records built on save.
        return DocumentService::NewWordDocumentOnPaper(paper);
    }
    switch (fileType) {
    case kFileTypePPT:
        return DocumentService::NewDocument(OfficeFileKind::PPT);
    case kFileTypePPTX:
    case kFileTypePPTM:
        return DocumentService::NewDocument(OfficeFileKind::PPTX);
    case kFileTypeTXT:
        // The plain text format is registered on first need, before the document is asked for, and
        // not again once it is found.
        if (!DocumentService::GetPlainTextFormat())
            wp::RegisterPlainTextFormat();
        return DocumentService::NewDocument(OfficeFileKind::Text);
    default:
        return nullptr;
    }
}

int32_t BlankFileTypeOfExtension(std::u16string_view extension)
{
    static constexpr std::pair<std::u16string_view, int32_t> kTypes[]
        = { { u"xls", kFileTypeXLS }, { u"xlsx", kFileTypeXLSX }, { u"doc", kFileTypeDOC }, { u"docx", kFileTypeDOCX },
              { u"ppt", kFileTypePPT }, { u"pptx", kFileTypePPTX } };
    // The extension comes without its dot: "XLSX" matches, ".xlsx" does not. The macro types and
    // TXT have no row, so "docm" or "txt" gives kFileTypeNone although MakeBlankDocument accepts
    // their codes.
    const std::u16string folded = AsciiFolded(extension);
    for (const auto& [name, type] : kTypes)
        if (folded == name)
            return type;
    return kFileTypeNone;
}

Ref<SpreadSheetObject> BlankEntryOfExtension(std::u16string_view extension, const PaperInfo* paper)
{
    Ref<SpreadSheetObject> entry = SpreadSheetObject::Create();
    entry->isNewFile = true;
    entry->service = nullptr;
    entry->serviceFolder = nullptr;
    const int32_t type = BlankFileTypeOfExtension(extension);
    if (type != kFileTypeNone) {
        Ref<String> sheet = FirstSheetName();
        // Sheet name and paper are passed whatever the type; each is used by its own branch and
        // ignored by the others. The result may be null, so callers test workbook.
        entry->workbook = MakeBlankDocument(type, sheet.get(), paper);
    }
    return entry;
}

bool CreateBlankOfficeFileAtPath(const String& path, const PaperInfo* paper)
{
    const std::u16string_view whole = path.View();
    const size_t dot = whole.rfind(u'.');
    const size_t slash = whole.rfind(u'/');
    // A dot before the last slash belongs to a folder: in "/a.b/file" the dot is at 2 and the
    // slash at 4, so the file has no extension.
    if (dot == std::u16string_view::npos || (slash != std::u16string_view::npos && dot < slash))
        return false;
    Ref<SpreadSheetObject> entry = BlankEntryOfExtension(whole.substr(dot + 1), paper);
    if (!entry->workbook)
        return false;
    // The entry needs its path before save is called, and the document is let go only after it.
    entry->filename = path.Copy();
    const bool saved = entry->save();
    entry->workbook = nullptr;
    return saved;
}

} // namespace kelmo
