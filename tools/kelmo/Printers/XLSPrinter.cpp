#include "Printers/XLSPrinter.h"

#include "Command.h"

#include "Engine/XLS/XLSCellValueRecords.h"
#include "Engine/XLS/XLSDocument.h"
#include "Engine/XLS/XLSGlobalsRecords.h"
#include "Engine/XLS/XLSHelper.h"
#include "Engine/XLS/XLSRowColumnRecords.h"
#include "Engine/XLS/XLSWorksheet.h"

#include <cinttypes>
#include <vector>

namespace kelmo::tool {

namespace {

Ref<XLSDocument> ReadDocument(CompoundFile& file, const std::string& path)
{
    Ref<XLSDocument> document = XLSDocument::Create();
    if (!document->ReadFromCompoundFile(file))
        throw CommandError { path + ": not a readable BIFF8 workbook: " + document->GetFailureReason() };
    return document;
}

// The sheet's name in double quotes, with the record fields' escapes.
std::string Name(const String* name)
{
    std::string out;
    XLSDescribe::Text(out, "n", name ? name->View() : std::u16string_view());
    return out.substr(3);
}

void PrintEntry(XLSDocumentRecord& entry, uint32_t index, uint32_t depth, XLSRecordReadWriteHelper* helper,
    bool placeholder, std::FILE* out)
{
    // A worklist, so that nested children cost memory, never stack.
    std::vector<std::pair<XLSDocumentRecord*, uint32_t>> work { { &entry, depth } };
    bool top = true;
    while (!work.empty()) {
        auto [record, level] = work.back();
        work.pop_back();
        XLSRecord* object = record->GetXLSRecord();
        uint32_t length = object ? object->GetDataLength(helper) : static_cast<uint32_t>(record->GetRawData().size());
        std::string line(2 * level, ' ');
        line += top ? std::to_string(index) : std::string("-");
        char head[64];
        std::snprintf(head, sizeof head, "\t0x%04X\t%" PRIu32 "\t%" PRIu32 "\t", record->GetRecordNumber(), length,
            record->GetFileOffset(false));
        line += head;
        line += XLSHelper::GetRecordNumberName(record->GetRecordNumber());
        if (top && placeholder) {
            line += "\ttable (SST, Continue and ExtSST as written)";
        } else if (object) {
            line += "\tparsed ";
            line += object->GetClassName();
            object->DescribeFields(line);
        } else {
            line += "\traw";
        }
        line += '\n';
        std::fputs(line.c_str(), out);
        top = false;
        if (object)
            for (uint32_t i = object->CountChildRecords(); i-- > 0;)
                work.emplace_back(object->GetChildRecord(i), level + 1);
    }
}

const char* CellKind(const XLSCell& cell)
{
    switch (cell.GetCellType()) {
    case XLSCell::BoolOrError:
        return static_cast<const BoolErr*>(cell.GetCellValue())->IsBool() ? "bool" : "error";
    case XLSCell::Text:
        return "text";
    case XLSCell::NumberValue:
        return "number";
    case XLSCell::RKNumberValue:
        return "rk";
    case XLSCell::FormulaValue:
        return "formula";
    default:
        return "blank";
    }
}

void PrintCellTable(const XLSWorksheet& sheet, XLSRecordReadWriteHelper* helper, std::FILE* out)
{
    for (auto& row : sheet.GetRows()) {
        if (!row)
            continue;
        std::string line = "row " + std::to_string(row->GetRowNumber());
        if (!row->HasRowRecordFromFile())
            line += " made";
        row->GetRowRecord()->DescribeFields(line);
        line += '\n';
        for (const XLSCell& cell : row->GetCells()) {
            line += "  cell " + std::to_string(cell.GetCol()) + " " + CellKind(cell)
                + " ixfe=" + std::to_string(cell.Getixfe());
            XLSCellValue* value = cell.GetCellValue();
            if (auto* label = DynamicCast<LabelSst>(value))
                line += " isst=" + std::to_string(label->Getisst());
            else if (cell.GetCellType() != XLSCell::Empty)
                value->DescribeFields(line);
            line += '\n';
            for (auto& follower : cell.GetFollowingRecords()) {
                uint16_t number = follower->GetRecordNumber();
                line += number == 0x04BC ? "    shrfmla" : "    follows";
                line += " " + XLSHelper::GetRecordNumberName(number);
                if (XLSRecord* object = follower->GetXLSRecord())
                    object->DescribeFields(line);
                else
                    line += " raw length=" + std::to_string(follower->GetRawData().size());
                line += '\n';
            }
        }
        std::fputs(line.c_str(), out);
    }
    for (auto& col : sheet.GetColInfos()) {
        std::string line = "col " + std::to_string(col->GetCol());
        col->GetColInfo()->DescribeFields(line);
        line += '\n';
        std::fputs(line.c_str(), out);
    }
    (void)helper;
}

void PrintSubstream(XLSSubstream& substream, uint32_t number, const std::string& name, XLSRecordReadWriteHelper* helper,
    XLSDocumentRecord* placeholder, std::FILE* out)
{
    std::fprintf(out, "# substream %" PRIu32 " %s %s offset=%" PRIu32 "\n", number, substream.GetKindName(),
        name.c_str(), substream.GetFileOffset());
    const auto& records = substream.GetRecords();
    for (uint32_t i = 0; i < records.size(); ++i)
        PrintEntry(*records[i], i, 0, helper, records[i].get() == placeholder, out);
    if (auto* sheet = DynamicCast<XLSWorksheet>(&substream))
        PrintCellTable(*sheet, helper, out);
}

} // namespace

void PrintXLSRecords(CompoundFile& file, const std::string& path, std::FILE* out)
{
    Ref<XLSDocument> document = ReadDocument(file, path);
    XLSGlobalSubstream& globals = *document->GetGlobalSubstream();
    XLSRecordReadWriteHelper* helper = document->GetReadWriteHelper();
    PrintSubstream(globals, 0, "-", helper, globals.GetSSTPlaceholder(), out);
    std::fprintf(out, "sst total=%" PRIu32 " unique=%" PRIu32 "%s\n", globals.GetSST().GetcstTotal(),
        globals.GetNumSSTStrings(), globals.GetSST().WasRepaired() ? " cut-short" : "");
    for (uint32_t i = 0; i < document->GetNumSheets(); ++i)
        PrintSubstream(*document->GetSheet(i), i + 1, Name(document->GetSheetName(i)), helper, nullptr, out);
}

Ref<Data> SaveXLSRecords(CompoundFile& file, const std::string& path)
{
    Ref<XLSDocument> document = ReadDocument(file, path);
    RefPtr<Data> bytes = document->WriteToData();
    if (!bytes)
        throw CommandError { path + ": not saved: " + document->GetFailureReason() };
    return bytes.releaseNonNull();
}

} // namespace kelmo::tool
