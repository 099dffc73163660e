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
        document = DocumentService::NewDocument(fileType == kFileTypeXLS ? OfficeFileKind::XLS : OfficeFileKind::XLSX);
        Workbook* workbook = document ? document->GetWorkbook() : nullptr;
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
        if (!DocumentService::GetPlainTextFormat())
            wp::RegisterPlainTextFormat();
        return DocumentService::NewDocument(OfficeFileKind::Text);
    default:
        return nullptr;
    }
}

bool CreateBlankOfficeFileAtPath(const String& path, const PaperInfo* paper)
{
    const std::u16string_view whole = path.View();
    const size_t dot = whole.rfind(u'.');
    const size_t slash = whole.rfind(u'/');
    if (dot == std::u16string_view::npos || (slash != std::u16string_view::npos && dot < slash))
        return false;
    const std::u16string extension = AsciiFolded(whole.substr(dot + 1));
    int32_t type = kFileTypeNone;
    if (extension == u"xls")
        type = kFileTypeXLS;
    else if (extension == u"xlsx")
        type = kFileTypeXLSX;
    else if (extension == u"doc")
        type = kFileTypeDOC;
    else if (extension == u"docx")
        type = kFileTypeDOCX;
    else if (extension == u"ppt")
        type = kFileTypePPT;
    else if (extension == u"pptx")
        type = kFileTypePPTX;
    else
        return false;
    Ref<String> sheet = FirstSheetName();
    RefPtr<ServiceDocument> document = MakeBlankDocument(type, sheet.get(), paper);
    if (!document)
        return false;
    Ref<SpreadSheetObject> entry = SpreadSheetObject::Create();
    entry->isNewFile = true;
    entry->filename = path.Copy();
    entry->workbook = document;
    const bool saved = entry->save();
    entry->workbook = nullptr;
    return saved;
}

} // namespace kelmo
