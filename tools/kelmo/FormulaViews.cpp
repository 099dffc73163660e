/*
 * Parses formula text into a content tree, and prints trees and values as text or JSON. The parse
 * runs against a throwaway workbook that first gets the sheets the text refers to, because the
 * names before "!" are looked up during the parse. The dump and the JSON form print constants
 * through the same scalar helper, so a number or an error looks alike in both. Nothing is kept
 * between calls.
 */
#include "FormulaViews.h"

#include "DocumentViews.h"

#include "Engine/Spreadsheet/Formula/BNFHelper.h"
#include "Engine/Spreadsheet/Formula/CellDefinedName.h"
#include "Engine/Spreadsheet/Formula/CellFunctionContent.h"
#include "Engine/Spreadsheet/Formula/CellOperationContent.h"
#include "Engine/Spreadsheet/Formula/CellRange.h"
#include "Engine/Spreadsheet/Formula/CellReference.h"
#include "Engine/Spreadsheet/Formula/TableReference.h"
#include "Engine/Spreadsheet/Formula/CellValueContents.h"
#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"

#include <charconv>
#include <utility>
#include <vector>

namespace kelmo::tool {

namespace {

std::string Utf8(const String* text)
{
    return text ? text->UTF8() : std::string();
}

// std::to_chars picks the shortest digits that read back to the same double and ignores the
// locale, so 0.1 prints as 0.1, with a point as the decimal mark.
std::string NumberText(double value)
{
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::string("0");
}

std::string ScalarJson(CellContentBase* value, std::string* kind)
{
    // The type code decides which getter is asked, so it is found before any value is read. A code
    // without a case prints null with the kind unknown.
    switch (WorkbookHelper::GetCellContentType(value, nullptr, nullptr)) {
    case 0:
        *kind = "empty";
        return "null";
    case 1:
        *kind = "text";
        return JsonQuoted(Utf8(value->GetTextValue(nullptr, nullptr, nullptr).get()));
    case 2:
        *kind = "number";
        return NumberText(value->GetNumberValue(nullptr, nullptr, nullptr));
    case 6:
        *kind = "logical";
        return value->GetLogicalValue(nullptr, nullptr, nullptr) ? "true" : "false";
    case 7:
        *kind = "error";
        return JsonQuoted(Utf8(WorkbookHelper::StringFromErrorType(value->GetErrorValue(nullptr, nullptr)).get()));
    default:
        *kind = "unknown";
        return "null";
    }
}

// The sheet names written before "!" in the text, quoted or not.
std::vector<std::u16string> NamedSheets(std::u16string_view text)
{
    std::vector<std::u16string> names;
    // Each "!" is found going forward, and its name is then read backward from it. Data!A1+Data!B1
    // gives Data twice; the caller drops the repeat.
    for (size_t bang = text.find(u'!'); bang != std::u16string_view::npos; bang = text.find(u'!', bang + 1)) {
        if (bang > 0 && text[bang - 1] == u'\'') {
            // Back to the opening quote; doubled quotes stand for one.
            std::u16string name;
            // 'It''s'!A1 has its "!" at 7, so i starts on the closing quote at 6. The walk takes
            // s, reads the quotes at 4 and 3 as one, takes t and I, and stops at the opening quote
            // at 0, giving It's.
            size_t i = bang - 1;
            while (i > 0) {
                --i;
                if (text[i] == u'\'') {
                    if (i > 0 && text[i - 1] == u'\'') {
                        name.insert(name.begin(), u'\'');
                        --i;
                        continue;
                    }
                    break;
                }
                name.insert(name.begin(), text[i]);
            }
            names.push_back(std::move(name));
            continue;
        }
        size_t start = bang;
        while (start > 0) {
            const char16_t c = text[start - 1];
            // An unquoted name runs back over these characters and ends at the first other one, so
            // SUM(Data!A1) stops at the bracket and yields Data. Everything above 0x7F counts as
            // part of a name.
            if (!(c == u'_' || c == u'.' || (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z')
                    || (c >= u'a' && c <= u'z') || c > 0x7F))
                break;
            --start;
        }
        if (start < bang)
            names.emplace_back(text.substr(start, bang - start));
    }
    return names;
}

} // namespace

RefPtr<CellContentBase> ParseOnScratchWorkbook(const String* text, RefPtr<Workbook>* workbook)
{
    Ref<Workbook> book = Workbook::Create();
    Ref<String> first = String::Create(u"Sheet1");
    Worksheet* sheet = book->CreateEmptyWorksheet(first.get());
    if (text) {
        // Sheets are made before the parse so that the parser can find them. The lookup skips
        // Sheet1 and names already added, and an empty quoted name makes no sheet.
        for (const std::u16string& name : NamedSheets(text->View())) {
            Ref<String> sheetName = String::Create(name);
            if (!name.empty() && !book->FindWorksheetByName(sheetName.get()))
                book->CreateEmptyWorksheet(sheetName.get());
        }
    }
    *workbook = book.get();
    bool isFormula = false;
    return BNFHelper::ContentFromText(sheet, text, nullptr, false, &isFormula, nullptr);
}

// Walks the tree with its own stack instead of recursion, so deep nesting uses heap and not call
// stack. The last entry pushed is printed first, so children go on in reverse: for 1+2 the
// operator line comes first, then 1, then 2, both two spaces further in.
std::string DumpFormulaTree(CellContentBase* content)
{
    std::string out;
    std::vector<std::pair<CellContentBase*, int>> pending { { content, 0 } };
    while (!pending.empty()) {
        // Copied out before the pop, since later pushes may move the vector's storage.
        auto [node, depth] = pending.back();
        pending.pop_back();
        out.append(size_t(depth) * 2, ' ');
        // A null child still gets a line, so the direct children printed under a call match its
        // argument count.
        if (!node) {
            out += "absent\n";
            continue;
        }
        if (auto* op = DynamicCast<CellOperationContent>(node)) {
            out += "operator " + std::to_string(op->GetOperator()) + " "
                + JsonQuoted(Utf8(CellOperationContent::GetOperatorString(op->GetOperator()).get()));
            if (op->GetBracketed())
                out += " bracketed";
            out += "\n";
            pending.emplace_back(op->GetRHS(), depth + 1);
            // A unary operator keeps its operand on the right-hand side, so there is no left child
            // to print.
            if (!CellOperationContent::IsUnaryOperator(op->GetOperator()))
                pending.emplace_back(op->GetLHS(), depth + 1);
            continue;
        }
        if (auto* call = DynamicCast<CellFunctionContent>(node)) {
            const int32_t function = call->GetFunction();
            Ref<String> name = call->GetUnknownName() ? Ref<String>(*call->GetUnknownName())
                                                      : WorkbookHelper::GetFunctionString(function);
            const auto& arguments = call->GetArguments();
            out += "call " + JsonQuoted(Utf8(name.get())) + " " + std::to_string(function) + " arguments "
                + std::to_string(arguments.size());
            out += node->GetBracketed() ? " bracketed\n" : "\n";
            for (size_t i = arguments.size(); i-- > 0;)
                pending.emplace_back(arguments[i].get(), depth + 1);
            continue;
        }
        if (node->IsReference() || DynamicCast<CellIndirectContent>(node)) {
            RefPtr<String> edit = node->GetEditString(false);
            // Stored positions too: a reference parsed without a workbook
            // has no sheet and writes back as #REF!.
            if (auto* range = DynamicCast<CellRange>(node))
                out += "range kind " + std::to_string(range->GetRangeType()) + " columns "
                    + std::to_string(range->GetLeft()) + "-" + std::to_string(range->GetRight()) + " rows "
                    + std::to_string(range->GetTop()) + "-" + std::to_string(range->GetBottom());
            else if (auto* reference = DynamicCast<CellReference>(node))
                out += "reference column " + std::to_string(reference->GetCol()) + " row "
                    + std::to_string(reference->GetRow()) + (reference->GetColFixed() ? " $col" : "")
                    + (reference->GetRowFixed() ? " $row" : "");
            else if (DynamicCast<CellDefinedName>(node))
                out += "name";
            else if (DynamicCast<TableReference>(node))
                out += "table";
            else
                out += "reference";
            out += " " + JsonQuoted(Utf8(edit.get())) + "\n";
            continue;
        }
        if (auto* array = DynamicCast<CellArray>(node)) {
            out += "array " + std::to_string(array->GetRowCount(nullptr)) + "x"
                + std::to_string(array->GetColumnCount(nullptr)) + "\n";
            const auto& rows = array->GetRows();
            // Rows and columns are both pushed backward so that they print row by row: {1,2;3,4}
            // goes on as 4, 3, 2, 1 and comes off as 1, 2, 3, 4.
            for (size_t row = rows.size(); row-- > 0;) {
                for (size_t col = rows[row].size(); col-- > 0;)
                    pending.emplace_back(rows[row][col].get(), depth + 1);
            }
            continue;
        }
        std::string kind;
        std::string value = ScalarJson(node, &kind);
        // Flags add words to the kind while the stored number is printed unchanged, as in "number
        // percent 0.5".
        if (auto* number = DynamicCast<CellNumberContent>(node)) {
            if (number->GetPercentage())
                kind += " percent";
            if (number->GetDate() || number->GetTime())
                kind += " datetime";
        }
        out += kind + " " + value;
        if (node->GetBracketed())
            out += " bracketed";
        out += "\n";
    }
    return out;
}

std::string ValueJson(CellContentBase* value, const std::string& shown)
{
    std::string kind;
    std::string json;
    // An array becomes nested rows, so {1,2;3,4} prints as [[1, 2], [3, 4]]. The elements' own
    // kinds are dropped; an error inside shows as its quoted text.
    if (auto* array = DynamicCast<CellArray>(value)) {
        kind = "array";
        json = "[";
        const auto& rows = array->GetRows();
        for (size_t row = 0; row < rows.size(); ++row) {
            json += row ? ", [" : "[";
            for (size_t col = 0; col < rows[row].size(); ++col) {
                std::string elementKind;
                json += (col ? ", " : "") + ScalarJson(rows[row][col].get(), &elementKind);
            }
            json += "]";
        }
        json += "]";
    } else {
        json = ScalarJson(value, &kind);
    }
    return "{\"kind\": \"" + kind + "\", \"value\": " + json + ", \"text\": " + JsonQuoted(shown) + "}\n";
}

} // namespace kelmo::tool
