// Applies sheet edits to an XLS file through the record-level workbook and
// saves it, for tests/readers/xls_sheet_edits_xlrd.py and the LibreOffice
// check of the same files.
//
//   kelmo_xls_sheets IN OUT [OP]...
//
// OP: new:INDEX:NAME, delete:INDEX, move:FROM:TO, rename:INDEX:NAME,
// display:INDEX; and moves of the records' cell references (the cells
// themselves stay): insert-rows:SHEET:ROW:COUNT, delete-rows:SHEET:ROW:COUNT,
// insert-cols:SHEET:COL:COUNT, delete-cols:SHEET:COL:COUNT and
// move-cells:SHEET:COL1:ROW1:COL2:ROW2:DCOLS:DROWS (zero-based, inclusive);
// and the edit checks, printed: checks:SHEET:COL1:ROW1:COL2:ROW2 prints
// "check COL ROW EDIT DELETE INSERTCOL INSERTROW" for each cell of the
// window (the answers for that one cell, a column or a row inserted
// there), delete-check:SHEET:COL1:ROW1:COL2:ROW2 "delete-check ANSWER";
// chart-refs prints "chart-ref SHEET ID TEXT" for each chart data
// reference of every sheet (its formula's text, "?" when it does not read).
// Names are UTF-8. Exits 1 with one line when IN does not
// read or an edit is refused.

#include "Engine/XLS/XLSChartDataRecords.h"
#include "Engine/XLS/XLSDocument.h"
#include "Engine/XLS/XLSFormulaNames.h"
#include "Engine/XLS/XLSMoveCellReferences.h"
#include "Engine/XLS/XLSWorksheet.h"
#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/String.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

using namespace kelmo;

namespace {

std::vector<std::string> Split(const std::string& text)
{
    std::vector<std::string> parts;
    size_t start = 0;
    // A name may hold colons: only the first two separate.
    while (parts.size() < 2) {
        size_t at = text.find(':', start);
        if (at == std::string::npos)
            break;
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

bool ApplyMove(XLSDocument& document, const std::string& op)
{
    std::vector<int32_t> n;
    size_t start = op.find(':');
    std::string kind = op.substr(0, start);
    while (start != std::string::npos) {
        size_t next = op.find(':', start + 1);
        n.push_back(std::stoi(op.substr(start + 1, next == std::string::npos ? next : next - start - 1)));
        start = next;
    }
    auto u16 = [&](size_t i) { return static_cast<uint16_t>(n.at(i)); };
    RefPtr<XLSMoveCellReferences> move;
    if (kind == "insert-rows" && n.size() == 3)
        move = XLSMoveCellReferences::InsertRows(u16(1), u16(2));
    else if (kind == "delete-rows" && n.size() == 3)
        move = XLSMoveCellReferences::DeleteRows(u16(1), u16(2));
    else if (kind == "insert-cols" && n.size() == 3)
        move = XLSMoveCellReferences::InsertCols(u16(1), u16(2));
    else if (kind == "delete-cols" && n.size() == 3)
        move = XLSMoveCellReferences::DeleteCols(u16(1), u16(2));
    else if (kind == "move-cells" && n.size() == 7)
        move = XLSMoveCellReferences::Create(u16(1), u16(2), u16(3), u16(4), n[5], n[6]);
    if (!move || n[0] < 0 || static_cast<uint32_t>(n[0]) >= document.GetNumSheets())
        return false;
    document.MoveReferences(*move, n[0]);
    return true;
}

bool PrintChecks(XLSDocument& document, const std::string& op)
{
    std::vector<int32_t> n;
    size_t start = op.find(':');
    const std::string kind = op.substr(0, start);
    while (start != std::string::npos) {
        size_t next = op.find(':', start + 1);
        n.push_back(std::stoi(op.substr(start + 1, next == std::string::npos ? next : next - start - 1)));
        start = next;
    }
    if (n.size() != 5 || n[0] < 0 || static_cast<uint32_t>(n[0]) >= document.GetNumSheets())
        return false;
    auto* sheet = DynamicCast<XLSWorksheet>(document.GetSheet(static_cast<uint32_t>(n[0])));
    if (!sheet)
        return false;
    auto u16 = [&](size_t i) { return static_cast<uint16_t>(n.at(i)); };
    if (kind == "delete-check") {
        std::printf("delete-check %d\n", sheet->CanDeleteCells(u16(1), u16(2), u16(3), u16(4)));
        return true;
    }
    for (int32_t col = n[1]; col <= n[3]; ++col)
        for (int32_t row = n[2]; row <= n[4]; ++row) {
            const uint16_t c = static_cast<uint16_t>(col), r = static_cast<uint16_t>(row);
            std::printf("check %d %d %d %d %d %d\n", col, row, sheet->CanEditCells(c, r, c, r),
                sheet->CanDeleteCells(c, r, c, r), sheet->CanInsertCols(c, 1), sheet->CanInsertRows(r, 1));
        }
    return true;
}

void PrintChartRefs(XLSDocument& document)
{
    Ref<XLSFormulaNames> names = XLSFormulaNames::Create(document);
    for (uint32_t i = 0; i < document.GetNumSheets(); ++i)
        for (const auto& entry : document.GetSheet(i)->GetRecords())
            if (auto* brai = DynamicCast<BRAI>(entry->GetXLSRecord())) {
                std::u16string text;
                const bool read = brai->GetFormulaText(names.get(), text);
                std::printf(
                    "chart-ref %u %u %s\n", i, brai->Getid_(), read ? String::Create(text)->UTF8().c_str() : "?");
            }
}

bool Apply(XLSDocument& document, const std::string& op)
{
    if (op == "chart-refs") {
        PrintChartRefs(document);
        return true;
    }
    if (op.rfind("checks:", 0) == 0 || op.rfind("delete-check:", 0) == 0)
        return PrintChecks(document, op);
    if (op.rfind("insert-", 0) == 0 || op.rfind("delete-", 0) == 0 || op.rfind("move-cells", 0) == 0)
        return ApplyMove(document, op);
    std::vector<std::string> p = Split(op);
    auto number = [&](size_t i) { return static_cast<uint32_t>(std::stoul(p.at(i))); };
    if (p[0] == "new" && p.size() == 3)
        return document.NewWorksheet(String::CreateFromUTF8Lossy(p[2]).get(), number(1));
    if (p[0] == "delete" && p.size() == 2)
        return document.DeleteSheet(number(1));
    if (p[0] == "move" && p.size() == 3)
        return document.MoveSheet(number(1), number(2));
    if (p[0] == "rename" && p.size() == 3)
        return document.RenameSheet(number(1), String::CreateFromUTF8Lossy(p[2]).get());
    if (p[0] == "display" && p.size() == 2)
        return document.DisplaySheet(number(1));
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: kelmo_xls_sheets IN OUT [OP]...\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Ref<Data> data = Data::Create(std::move(bytes));
    Ref<XLSDocument> document = XLSDocument::Create();
    if (!document->ReadFromData(data.get())) {
        std::fprintf(stderr, "%s: %s\n", argv[1], document->GetFailureReason().c_str());
        return 1;
    }
    for (int i = 3; i < argc; ++i) {
        bool applied = false;
        try {
            applied = Apply(*document, argv[i]);
        } catch (const std::exception&) {
        }
        if (!applied) {
            std::fprintf(stderr, "%s: refused\n", argv[i]);
            return 1;
        }
    }
    RefPtr<Data> written = document->WriteToData();
    if (!written) {
        std::fprintf(stderr, "%s: not saved: %s\n", argv[1], document->GetFailureReason().c_str());
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary);
    out.write(reinterpret_cast<const char*>(written->Bytes()), static_cast<std::streamsize>(written->Length()));
    return out ? 0 : 1;
}
