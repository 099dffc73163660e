// The corpus's formula workbook (generated/gen-xlsx-formulas.xlsx, whose
// expected.json gives the inputs and the values two other programs agree
// on): the Math, Logic, Cross, Text, Date, Errors, Stats, Lookup and Finance
// rows are rebuilt on
// sheets of their own
// with the JSON's inputs and evaluated. Rows whose calls all have handlers
// must give the agreed value; rows calling a function without a handler
// here give #NAME? and write their text back unchanged.

#include "FunctionTestSupport.h"

#include "Engine/Spreadsheet/Functions/FunctionHandler.h"
#include "Engine/Spreadsheet/Functions/FunctionRegistry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>

namespace kelmo::sheettest {
namespace {

// Just enough JSON for the expectation file (trusted test data).
struct Json {
    // The kind tells which of the fields below holds the value; the others keep their defaults. A
    // value made by default is a null, so Read has nothing to set for that literal.
    enum Kind { kNull, kBool, kNumber, kString, kArray, kObject } kind = kNull;
    bool flag = false;
    double number = 0;
    std::string text;
    std::vector<Json> items;
    std::vector<std::pair<std::string, Json>> members;

    // Walks the members in file order, so a repeated key yields its first value. The pointer leads
    // into this object and lasts no longer than it does. A missing key, or a value that is not an
    // object, gives null.
    const Json* Get(const std::string& key) const
    {
        for (const auto& [name, value] : members) {
            if (name == key)
                return &value;
        }
        return nullptr;
    }
};

class JsonReader {
public:
    // Only a reference to the text is kept, so the string must outlive the reader.
    explicit JsonReader(const std::string& text) : m_text(text) { }
    // Reads one value by recursion and leaves m_at just behind it. Spaces in front are skipped
    // here but spaces behind are left, so the loops below call Skip before they look at the next
    // character.
    Json Read()
    {
        Skip();
        Json value;
        const char c = m_text[m_at];
        if (c == '{') {
            value.kind = Json::kObject;
            ++m_at;
            for (Skip(); m_text[m_at] != '}'; Skip()) {
                // String expects m_at on the opening quote; the loop's Skip has brought it there,
                // for the first key and after each comma.
                std::string key = String();
                Skip();
                ++m_at; // ':'
                value.members.emplace_back(std::move(key), Read());
                Skip();
                if (m_text[m_at] == ',')
                    ++m_at;
            }
            ++m_at;
        } else if (c == '[') {
            value.kind = Json::kArray;
            ++m_at;
            for (Skip(); m_text[m_at] != ']'; Skip()) {
                value.items.push_back(Read());
                Skip();
                if (m_text[m_at] == ',')
                    ++m_at;
            }
            ++m_at;
        } else if (c == '"') {
            value.kind = Json::kString;
            value.text = String();
        } else if (m_text.compare(m_at, 4, "true") == 0 || m_text.compare(m_at, 5, "false") == 0) {
            value.kind = Json::kBool;
            value.flag = c == 't';
            m_at += value.flag ? 4 : 5;
        } else if (m_text.compare(m_at, 4, "null") == 0) {
            m_at += 4;
        } else {
            value.kind = Json::kNumber;
            char* end = nullptr;
            // strtod finds the end of the number itself: for "12.5," it stops at the comma, and
            // the pointer it hands back becomes the new offset.
            value.number = std::strtod(m_text.c_str() + m_at, &end);
            m_at = size_t(end - m_text.c_str());
        }
        return value;
    }

private:
    void Skip()
    {
        while (m_at < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_at])))
            ++m_at;
    }
    std::string String()
    {
        std::string out;
        // Steps over the opening quote; the step after the loop passes the closing one, so the
        // caller goes on behind the string.
        ++m_at;
        while (m_text[m_at] != '"') {
            char c = m_text[m_at++];
            if (c != '\\') {
                out += c;
                continue;
            }
            c = m_text[m_at++];
            if (c == 'u') {
                // Four hex digits make one UTF-16 unit: "0041" gives 65, appended as the letter A.
                // The type is written kelmo::String because this member function's name hides it
                // inside the class.
                const unsigned code = unsigned(std::stoul(m_text.substr(m_at, 4), nullptr, 16));
                m_at += 4;
                Ref<kelmo::String> unit = kelmo::String::Create(std::u16string(1, char16_t(code)));
                out += unit->UTF8();
            } else {
                // An escaped quote or backslash stands for itself, and the loop never sees it as
                // the end of the string.
                out += c == 'n' ? '\n' : c == 't' ? '\t' : c;
            }
        }
        ++m_at;
        return out;
    }
    const std::string& m_text;
    size_t m_at = 0;
};

std::u16string U16(const std::string& text)
{
    RefPtr<kelmo::String> value = kelmo::String::CreateFromUTF8(text);
    return value ? std::u16string(value->View()) : std::u16string();
}

// The names of the calls in a formula (letters, digits, "." and "_" before
// "("), outside string constants.
std::set<std::string> CalledNames(const std::string& formula)
{
    std::set<std::string> names;
    bool quoted = false;
    for (size_t i = 0; i < formula.size(); ++i) {
        // A doubled quote inside a constant flips the flag twice and so leaves it as it was: in
        // "a""b(" the bracket still counts as quoted.
        if (formula[i] == '"')
            quoted = !quoted;
        if (quoted || formula[i] != '(')
            continue;
        size_t start = i;
        // Walks back from the bracket over name characters. "=ROUND(SUM(A1),2)" yields ROUND and
        // SUM; in "=2*(3+4)" the walk stops at once on "*", start equals i and nothing is added.
        while (start > 0
            && (std::isalnum(static_cast<unsigned char>(formula[start - 1])) || formula[start - 1] == '.'
                || formula[start - 1] == '_'))
            --start;
        if (start < i)
            names.insert(formula.substr(start, i - start));
    }
    return names;
}

bool AllHaveHandlers(const std::set<std::string>& names)
{
    // One name without a handler decides for the whole formula. A formula with no calls gives an
    // empty set and so true, which sends its row to the value comparison.
    for (const std::string& name : names) {
        Ref<kelmo::String> text = kelmo::String::Create(U16(name));
        FunctionHandler* handler = FunctionHandler::FindFunctionHandlerByName_(text.get());
        if (!handler || !FunctionRegistry::HasHandler(handler->GetFunction()))
            return false;
    }
    return true;
}

TEST(FunctionCorpus, MathLogicCrossAndEngineeringRows)
{
    // The environment variable wins over the directory built in by the macro. If the file cannot
    // be opened there, the test is skipped and does not fail.
    const char* shared = std::getenv("KELMO_SHARED_DIR");
    const std::string root = shared ? shared : KELMO_SHARED_DIR;
    std::ifstream file(root + "/corpus/generated/gen-xlsx-formulas.xlsx.expected.json");
    if (!file)
        GTEST_SKIP() << "no corpus under " << root;
    std::stringstream buffer;
    buffer << file.rdbuf();
    const std::string text = buffer.str();
    const Json json = JsonReader(text).Read();

    LocaleScope locale;
    FunctionSheet book;
    std::map<std::string, Worksheet*> sheets;
    // All sheets exist before anything is typed, so a formula may refer to a sheet that comes
    // later in the order.
    for (const Json& name : json.Get("sheet_order")->items) {
        Ref<kelmo::String> sheetName = kelmo::String::Create(U16(name.text));
        sheets[name.text] = book.GetWorkbook()->CreateEmptyWorksheet(sheetName.get());
    }
    // Numbers are typed as digits, other values behind an apostrophe so that a text such as "12"
    // stays text. ASSERT_TRUE leaves only this lambda: a refused input fails the test, but the
    // remaining inputs are still typed.
    auto setInput = [&](Worksheet* sheet, const std::string& cell, const Json& value) {
        std::u16string typed = value.kind == Json::kNumber ? U16(ShowNumber(value.number)) : u"'" + U16(value.text);
        if (value.kind == Json::kString && value.text.empty())
            typed = u"'";
        ASSERT_TRUE(book.Set(U16(cell), typed, sheet)) << cell;
    };
    const Json* inputs = json.Get("inputs");
    for (const auto& [column, values] : inputs->Get("Data")->members) {
        // The list index counts from 0 and sheet rows from 1, so the first value of column A lands
        // in A1.
        for (size_t row = 0; row < values.items.size(); ++row)
            setInput(sheets["Data"], column + std::to_string(row + 1), values.items[row]);
    }
    setInput(sheets["My Sheet"], "A1", *inputs->Get("My Sheet!A1"));
    const Json* crossInputs = inputs->Get("Cross!E1:E3");
    for (size_t row = 0; row < crossInputs->items.size(); ++row)
        setInput(sheets["Cross"], "E" + std::to_string(row + 1), crossInputs->items[row]);

    // The workbook's names, as the file defines them (workbook-wide).
    for (const auto& [name, formula] : inputs->Get("defined_names")->members) {
        Ref<kelmo::String> nameText = kelmo::String::Create(U16(name));
        Ref<kelmo::String> formulaText = kelmo::String::Create(U16(formula.text));
        ASSERT_TRUE(book.GetWorkbook()->AddDefinedName(nameText.get(), formulaText.get(), -1)) << name;
    }

    // Not built in this engine yet: 3-D spans, the union and intersection
    // operators.
    const std::set<std::string> notYet = { "Cross!B4", "Cross!B9", "Cross!B10" };
    // Deliberate divergences: SEARCH and MATCH know no wildcards; COUNTA
    // counts the empty text this harness types for the JSON's "" (a cell the
    // file never holds); the cumulative normal comes from the erfc fit.
    const std::set<std::string> divergent = { "Text!B20", "Lookup!B11", "Stats!B6", "Stats!B35" };
    // These pointers lead into json, which is const and lives to the end of the test, so they stay
    // valid.
    std::vector<const Json*> rows;
    for (const Json& cell : json.Get("cells")->items) {
        const std::string sheet = cell.Get("sheet")->text;
        if (sheet != "Math" && sheet != "Logic" && sheet != "Cross" && sheet != "Eng" && sheet != "Text"
            && sheet != "Date" && sheet != "Errors" && sheet != "Stats" && sheet != "Lookup" && sheet != "Finance")
            continue;
        // All formulas are typed before the first is evaluated, since one row may read the cell of
        // another.
        book.Set(U16(cell.Get("cell")->text), U16(cell.Get("formula")->text), sheets[sheet]);
        rows.push_back(&cell);
    }
    int checked = 0, named = 0;
    for (const Json* cell : rows) {
        const std::string sheet = cell->Get("sheet")->text;
        const std::string place = cell->Get("cell")->text;
        const std::string formula = cell->Get("formula")->text;
        SCOPED_TRACE(sheet + "!" + place + " " + formula);
        if (notYet.count(sheet + "!" + place) || divergent.count(sheet + "!" + place))
            continue;
        int32_t col = 0, row = 0;
        Ref<kelmo::String> at = kelmo::String::Create(U16(place));
        ASSERT_TRUE(SpreadsheetBaseHelper::GetColRowIndexes(at.get(), &col, &row));
        Cell* target = sheets[sheet]->GetCell(col, row);
        ASSERT_TRUE(target);
        CellStack stack;
        CellContentBase* value = target->GetEvaluatedValue(&stack);
        // This comes before the look at the expected value, so a row without an agreed value still
        // has its #NAME? and its text checked.
        if (!AllHaveHandlers(CalledNames(formula))) {
            EXPECT_EQ(ShowValue(value), "#NAME?");
            EXPECT_EQ(U8(target->GetEditString().get()), formula);
            ++named;
            continue;
        }
        const Json* expected = cell->Get("expected");
        if (!expected || expected->kind == Json::kNull)
            continue;
        ++checked;
        const std::string type = cell->Get("expected_type")->text;
        if (type == "number") {
            // The ASSERT lines in this loop end the whole test at the first failure, while the
            // EXPECT lines let the later rows run.
            ASSERT_EQ(WorkbookHelper::GetCellContentType(value, nullptr, nullptr), 2) << ShowValue(value);
            const double got = value->GetNumberValue(nullptr, nullptr, nullptr);
            // The tolerance is relative above 1 and absolute below: 2,000,000 may be off by 0.002,
            // and 0.5 by 1e-9.
            EXPECT_NEAR(got, expected->number, 1e-9 * std::max(1.0, std::fabs(expected->number)));
        } else if (type == "boolean") {
            EXPECT_EQ(ShowValue(value), expected->flag ? "TRUE" : "FALSE");
        } else if (type == "string") {
            EXPECT_EQ(ShowValue(value), "\"" + expected->text + "\"");
        } else if (type == "error") {
            EXPECT_EQ(ShowValue(value), expected->text);
        }
    }
    RecordProperty("checked", checked);
    RecordProperty("name_errors", named);
    // These floors keep the test from passing on next to nothing, for example if the sheet filter
    // or the handler lookup stopped matching and most rows fell out of one of the two groups.
    EXPECT_GT(checked, 40);
    EXPECT_GT(named, 20);
}

} // namespace
} // namespace kelmo::sheettest
