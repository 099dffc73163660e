/*
 * Keeps one constant table of file formats and gives it out whole or looks up a single row by the
 * name used for making a new document.
 */
#include "FormatTable.h"

namespace kelmo::tool {

namespace {

// A null newName marks a format that cannot be made new, as with DOCM, XLSM and PPTM.
constexpr ToolFormat kToolFormats[] = {
    { OfficeFileKind::DOCX, "DOCX", ".docx", "word-processing document", true, "docx", true },
    { OfficeFileKind::DOCM, "DOCM", ".docm", "word-processing document", true, nullptr, true },
    { OfficeFileKind::DOC, "DOC", ".doc", "word-processing document", true, "doc", true },
    { OfficeFileKind::XLSX, "XLSX", ".xlsx", "workbook", true, "xlsx", true },
    { OfficeFileKind::XLSM, "XLSM", ".xlsm", "workbook", true, nullptr, true },
    { OfficeFileKind::XLS, "XLS", ".xls", "workbook", true, "xls", true },
    { OfficeFileKind::CSV, "CSV", ".csv", "workbook", true, "csv", true },
    { OfficeFileKind::PPTX, "PPTX", ".pptx", "presentation", true, "pptx", true },
    { OfficeFileKind::PPTM, "PPTM", ".pptm", "presentation", true, nullptr, true },
    { OfficeFileKind::PPT, "PPT", ".ppt", "presentation", true, "ppt", true },
    { OfficeFileKind::Text, "plain text", ".txt", "plain-text document", true, "txt", false },
};

} // namespace

// The span refers to the static table, so it stays valid for the whole run.
std::span<const ToolFormat> ToolFormats()
{
    return kToolFormats;
}

const ToolFormat* FindNewFormat(std::string_view name)
{
    // The null test must come first, as a string_view cannot be compared with a null pointer. The
    // match is exact: "docx" is found, "DOCX" is not.
    for (const ToolFormat& row : kToolFormats) {
        if (row.newName && name == row.newName)
            return &row;
    }
    return nullptr;
}

} // namespace kelmo::tool
