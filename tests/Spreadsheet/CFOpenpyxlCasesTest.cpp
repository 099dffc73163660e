// Conditional formats against rules written and read back by openpyxl:
// data/cf_openpyxl.json (made by data/cf_openpyxl_gen.py from a fixture of
// openpyxl's conditional-formatting API and from the corpus's workbooks)
// gives each sheet's values, its rules in engine codes and the results
// worked out independently. The fake back-end serves the rules; every
// expectation the generator could work out must match.

#include "SpreadsheetTestSupport.h"

#include "Engine/Spreadsheet/ConditionalFormats/CFRuleManager.h"
#include "Engine/Spreadsheet/ConditionalFormats/CellCFFormat.h"
#include "Engine/Spreadsheet/Formats/CellDisplayFormat.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>

namespace kelmo::sheettest {
namespace {

// Just enough JSON for the generator's output (trusted test data).
struct CFJson {
    // Says which field below holds the value. A null leaves them all at their defaults.
    enum Kind { kNull, kBool, kNumber, kString, kArray, kObject } kind = kNull;
    bool flag = false;
    double number = 0;
    std::string text;
    std::vector<CFJson> items;
    // Pairs stay in file order and Get returns the first match, so a repeated key's later value
    // goes unseen.
    std::vector<std::pair<std::string, CFJson>> members;
    // Returns a pointer into this object, valid only while the object lives and is not changed. A
    // missing key gives nullptr, but a key whose value is JSON null gives a pointer of kind kNull.
    // The tests rely on that difference: an absent icon is not checked, a null icon means none may
    // be shown.
    const CFJson* Get(const std::string& key) const
    {
        for (const auto& [name, value] : members) {
            if (name == key)
                return &value;
        }
        return nullptr;
    }
    // The fallback also covers a value of another kind, so a null number reads as the fallback
    // too.
    double Number(const std::string& key, double fallback = 0) const
    {
        const CFJson* value = Get(key);
        return value && value->kind == kNumber ? value->number : fallback;
    }
    // Only a real true or false counts; a number such as 1 gives the fallback.
    bool Flag(const std::string& key, bool fallback = false) const
    {
        const CFJson* value = Get(key);
        return value && value->kind == kBool ? value->flag : fallback;
    }
};

// A recursive-descent reader with one cursor, m_at, shared by every nesting level. Each step
// leaves the cursor just past what it consumed, so the next step can go on from there.
class CFJsonReader {
public:
    explicit CFJsonReader(const std::string& text) : m_text(text) { }
    // Reads one value and recurses for the elements of arrays and the member values of objects. On
    // return the cursor is right behind the value; blanks after it are left to the caller.
    CFJson Read()
    {
        Skip();
        CFJson value;
        const char c = m_at < m_text.size() ? m_text[m_at] : '\0';
        if (c == '{' || c == '[') {
            value.kind = c == '{' ? CFJson::kObject : CFJson::kArray;
            const char close = c == '{' ? '}' : ']';
            ++m_at;
            // Skip runs before the first element and after each comma, so the test for the closing
            // bracket never sees a blank. For "[1, 2]" it reads 1, steps over the comma, skips the
            // blank, reads 2 and stops at the bracket.
            for (Skip(); m_at < m_text.size() && m_text[m_at] != close; Skip()) {
                if (c == '{') {
                    std::string key = Text();
                    Skip();
                    // Steps over the colon; the Read below skips any blanks after it.
                    ++m_at;
                    value.members.emplace_back(std::move(key), Read());
                } else {
                    value.items.push_back(Read());
                }
                Skip();
                if (m_at < m_text.size() && m_text[m_at] == ',')
                    ++m_at;
            }
            // Passes the closing bracket, so an enclosing level continues with its own comma or
            // bracket.
            ++m_at;
        } else if (c == '"') {
            value.kind = CFJson::kString;
            value.text = Text();
        } else if (m_text.compare(m_at, 4, "true") == 0 || m_text.compare(m_at, 5, "false") == 0) {
            value.kind = CFJson::kBool;
            // The first letter tells the two words apart, and with it how far to advance: 4 for
            // true, 5 for false.
            value.flag = c == 't';
            m_at += value.flag ? 4 : 5;
        } else if (m_text.compare(m_at, 4, "null") == 0) {
            // The kind is already kNull by default, so only the cursor moves.
            m_at += 4;
        } else {
            // Whatever is left is taken as a number. strtod stops at the first character that
            // cannot belong to it, and that place becomes the new cursor. Empty text ends up here
            // as well and gives the number 0.
            value.kind = CFJson::kNumber;
            char* end = nullptr;
            value.number = std::strtod(m_text.c_str() + m_at, &end);
            m_at = size_t(end - m_text.c_str());
        }
        return value;
    }

private:
    void Skip()
    {
        // The cast is needed because isspace is undefined for negative values, which UTF-8 bytes
        // above 0x7F are where char is signed.
        while (m_at < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_at])))
            ++m_at;
    }
    // Expects the cursor on the opening quote and leaves it past the closing one. Bytes outside
    // escapes are copied as they are, so UTF-8 in the file stays UTF-8 in the result.
    std::string Text()
    {
        std::string out;
        ++m_at;
        while (m_at < m_text.size() && m_text[m_at] != '"') {
            char c = m_text[m_at++];
            if (c != '\\') {
                out += c;
                continue;
            }
            c = m_text[m_at++];
            if (c == 'u') {
                const unsigned code = unsigned(std::stoul(m_text.substr(m_at, 4), nullptr, 16));
                m_at += 4;
                out += String::Create(std::u16string(1, char16_t(code)))->UTF8();
            } else {
                // Apart from n and t, an escaped character stands for itself, as a quote, a
                // backslash and a slash do.
                out += c == 'n' ? '\n' : c == 't' ? '\t' : c;
            }
        }
        ++m_at;
        return out;
    }
    // A reference, not a copy: the text must outlive the reader.
    const std::string& m_text;
    size_t m_at = 0;
};

// A file that cannot be opened gives empty content, which reads as a number without members. The
// callers then notice it because the key they look up is missing. The content stays in a local
// while it is read, and the returned tree holds its own strings.
CFJson ReadCFJson(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string content = text.str();
    return CFJsonReader(content).Read();
}

// Text that cannot be made into a String becomes the empty string, so callers can use the result
// without a null check.
Ref<String> CFText(const std::string& text)
{
    RefPtr<String> value = String::CreateFromUTF8(text);
    return value ? value.releaseNonNull() : String::Create(u"");
}

// A colour of the file: explicit when known, else one the fake cannot
// resolve (a theme colour).
Ref<SpreadsheetColor> CFColor(const CFJson* value)
{
    // A missing key and a JSON null both fall through to the unresolvable colour. A 32-bit colour
    // survives the trip through double unchanged, as a double holds whole numbers up to 2^53
    // exactly.
    if (value && value->kind == CFJson::kNumber)
        return SpreadsheetColor::Create(1, false, 0, uint32_t(value->number), 0, 0);
    return SpreadsheetColor::Create(2, false, 0, 0, 1, 0);
}

// Builds only the parts that the dxf mentions. Without a dxf the result is an empty format rather
// than null, so a record's SetFormat is given an object either way.
Ref<FormatInfo> CFFormatOf(const CFJson* dxf)
{
    Ref<FormatInfo> format = FormatInfo::Create();
    if (!dxf)
        return format;
    // With hasFill set but no fill given, the background exists and its colour is the unresolvable
    // one. That is a different case from a format without any background.
    if (dxf->Flag("hasFill") || dxf->Get("fill")) {
        Ref<FormatBackgroundInfo> background = FormatBackgroundInfo::Create();
        background->SetBgColor(CFColor(dxf->Get("fill")));
        format->SetBackgroundInfo_(std::move(background));
    }
    // Collects the attributes the dxf speaks about, which is not the same as those it turns on:
    // "bold": false sets kBold in the mask and SetBold(false), while a missing key leaves the bit
    // clear.
    uint32_t mask = 0;
    Ref<FormatFontInfo> font = FormatFontInfo::Create();
    if (dxf->Get("bold"))
        mask |= FormatFontInfo::kBold, font->SetBold(dxf->Flag("bold"));
    if (dxf->Get("italic"))
        mask |= FormatFontInfo::kItalic, font->SetItalic(dxf->Flag("italic"));
    if (dxf->Get("text"))
        mask |= FormatFontInfo::kTextColor, font->SetTextColor(CFColor(dxf->Get("text")));
    // A font part is attached only if it says something.
    if (mask) {
        font->SetPresenceMask(mask);
        format->SetFontInfo_(std::move(font));
    }
    return format;
}

// Keeps the file's order, which the data bar depends on: it takes the first entry as its minimum
// and the second as its maximum. A rule without cfvo gives an empty list. Each entry must have a
// val, since its text is read without a check; gte counts as true when left out.
std::vector<Ref<CFValueObject>> CFThresholds(const CFJson& rule)
{
    std::vector<Ref<CFValueObject>> out;
    if (const CFJson* list = rule.Get("cfvo")) {
        for (const CFJson& item : list->items) {
            out.push_back(CFValueObject::Create(
                int32_t(item.Number("type")), CFText(item.Get("val")->text).get(), item.Flag("gte", true)));
        }
    }
    return out;
}

// The record the back-end makes for a rule, a new one per request.
std::function<RefPtr<Object>()> CFRecordOf(const CFJson& rule)
{
    // The rule is captured by reference, so the JSON tree must outlive the returned function and
    // must not be changed meanwhile. In the test below the tree is a const local that outlives
    // each workbook.
    return [&rule]() -> RefPtr<Object> {
        const int32_t type = int32_t(rule.Number("type"));
        const CFJson* dxf = rule.Get("dxf");
        // Shared by the record types that derive from the formula-based one, hence the base
        // pointer. Rules of these types need a formulas list in the file, even if it is empty.
        auto withFormulas = [&](CellBoolBasedWithFormulasInfo* info) {
            for (const CFJson& formula : rule.Get("formulas")->items)
                info->AddFormula(CFText(formula.text).get());
            info->SetFormat(CFFormatOf(dxf));
        };
        switch (type) {
        case kCFColorScale: {
            Ref<CellColorScaleInfo> info = CellColorScaleInfo::Create();
            info->SetCFValueObjects(CFThresholds(rule));
            std::vector<RefPtr<SpreadsheetColor>> colors;
            for (const CFJson& color : rule.Get("colors")->items)
                colors.push_back(CFColor(&color));
            info->SetColors(std::move(colors));
            return info;
        }
        case kCFDataBar: {
            Ref<CellDataBarInfo> info = CellDataBarInfo::Create();
            std::vector<Ref<CFValueObject>> thresholds = CFThresholds(rule);
            // With fewer than two thresholds both ends keep the record's own defaults.
            if (thresholds.size() >= 2) {
                info->SetMinCFVO(thresholds[0]);
                info->SetMaxCFVO(thresholds[1]);
            }
            // The bar takes just the first colour; at() throws if the list is empty, which makes
            // the test fail instead of reading past the end.
            info->SetPosBarFillColor(CFColor(&rule.Get("colors")->items.at(0)));
            info->SetShowValue(rule.Flag("showValue", true));
            return info;
        }
        case kCFIconSet: {
            Ref<CellIconInfo> info = CellIconInfo::Create();
            info->SetIconSetType(int32_t(rule.Number("iconSet", 4)));
            info->SetReverse(rule.Flag("reverse"));
            info->SetShowValue(rule.Flag("showValue", true));
            info->SetCFValueObjects(CFThresholds(rule));
            return info;
        }
        case kCFTop10: {
            Ref<CellTop10Info> info
                = CellTop10Info::Create(uint32_t(rule.Number("rank")), rule.Flag("percent"), rule.Flag("bottom"));
            info->SetFormat(CFFormatOf(dxf));
            return info;
        }
        case kCFAboveAverage: {
            Ref<CellAboveAverageInfo> info = CellAboveAverageInfo::Create(rule.Flag("above", true));
            info->SetFormat(CFFormatOf(dxf));
            return info;
        }
        // Both types get the same record. What tells them apart is the type set on the fake rule,
        // not anything in here.
        case kCFDuplicateValues:
        case kCFUniqueValues: {
            Ref<CellBooleanBasedCFInfo> info = CellBooleanBasedCFInfo::Create();
            info->SetFormat(CFFormatOf(dxf));
            return info;
        }
        // The text rules use the same operator record as the plain comparison; the operator is 1
        // where the file names none.
        case kCFCellIs:
        case kCFBeginsWith:
        case kCFEndsWith:
        case kCFContainsText:
        case kCFNotContainsText: {
            Ref<CellIsOperatorInfo> info = CellIsOperatorInfo::Create(int32_t(rule.Number("operator", 1)));
            withFormulas(info.get());
            return info;
        }
        case kCFTimePeriod: {
            Ref<CellTimePeriodInfo> info = CellTimePeriodInfo::Create(1);
            withFormulas(info.get());
            return info;
        }
        // Every other type is described by its formulas and format alone.
        default: {
            Ref<CellBoolBasedWithFormulasInfo> info = CellBoolBasedWithFormulasInfo::Create();
            withFormulas(info.get());
            return info;
        }
        }
    };
}

// A label for failure messages, using the file's zero-based numbers: cell B5 reads "col 1 row 4".
std::string CFPlace(int32_t col, int32_t row)
{
    return "col " + std::to_string(col) + " row " + std::to_string(row);
}

// Each sheet of the file goes through the same steps in a workbook of its own: enter the cells,
// hand the rules to the fake back-end, set up the manager, then ask for the display formats and
// compare. The order matters, because the formats depend on both the values and the rules.
TEST(CFOpenpyxlCases, ResultsMatchTheIndependentOnes)
{
    const CFJson cases = ReadCFJson(std::string(KELMO_TEST_SOURCE_DIR) + "/Spreadsheet/data/cf_openpyxl.json");
    const CFJson* sheets = cases.Get("sheets");
    // An empty list would let the loop below pass without testing anything.
    ASSERT_TRUE(sheets && !sheets->items.empty());
    size_t checked = 0;
    for (const CFJson& entry : sheets->items) {
        SCOPED_TRACE(entry.Get("source")->text);
        BackedWorkbook book { u"Sheet1" };
        Worksheet* sheet = book.Sheet(0);
        for (const CFJson& cell : entry.Get("cells")->items) {
            // A cell is an array of column, row, kind and text; numbers too are stored as text and
            // converted here.
            const int32_t col = int32_t(cell.items[0].number), row = int32_t(cell.items[1].number);
            const std::string& kind = cell.items[2].text;
            const std::string& text = cell.items[3].text;
            if (kind == "n")
                sheet->SetCellNumericValue(col, row, std::strtod(text.c_str(), nullptr), 2, 0);
            else if (kind == "s")
                sheet->GetOrCreateCell(col, row)->SetValue(CFText(text).get(), nullptr, 1, 0);
            else if (kind != "f")
                sheet->SetCellValue(col, row, CFText(text).get(), nullptr);
        }
        sheet->ClearCache();
        for (const CFJson& rule : entry.Get("rules")->items) {
            FakeCFRule fake;
            fake.priority = int32_t(rule.Number("priority"));
            fake.type = int32_t(rule.Number("type"));
            for (const CFJson& range : rule.Get("ranges")->items) {
                fake.ranges.push_back({ int32_t(range.items[0].number), int32_t(range.items[1].number),
                    int32_t(range.items[2].number), int32_t(range.items[3].number) });
            }
            // The fake rule gets a function and not a finished record, so each request can be
            // answered with a new one.
            fake.makeInfo = CFRecordOf(rule);
            book.LowLevel(0)->cf.Add(std::move(fake));
        }
        // Has to come after the loop above, when all rules of the sheet are in the back-end.
        sheet->GetCFRuleManager()->Setup();
        for (const CFJson& expected : entry.Get("expected")->items) {
            const int32_t col = int32_t(expected.Number("col")), row = int32_t(expected.Number("row"));
            SCOPED_TRACE(CFPlace(col, row));
            CellCFFormat* result = sheet->GetCellDisplayFormat(col, row)->GetCellCFFormat();
            ASSERT_TRUE(result);
            const uint32_t bits = result->GetFormatsSetFlag();
            // A key that is absent from an expectation is one the generator could not work out,
            // and it is not compared.
            if (const CFJson* fill = expected.Get("fill")) {
                // 0xFFFFFF00 stands for "no fill" on both sides. If the background bit is clear
                // that number is compared, so a cell expected to have 0xFFFFFF00 fails as soon as
                // a rule gives it another colour.
                EXPECT_EQ((bits & kCFFormatBackgroundColor) ? result->GetBackgroundColor() : 0xFFFFFF00u,
                    uint32_t(fill->number));
                ++checked;
            }
            // The bit must be set even where false is expected: a rule that switches bold off
            // still has to be reported as setting it.
            if (const CFJson* bold = expected.Get("bold")) {
                EXPECT_TRUE(bits & kCFFormatBold);
                EXPECT_EQ(result->GetBold(), bold->flag);
            }
            if (const CFJson* icon = expected.Get("icon")) {
                // Null demands that no icon is set; otherwise the value is an array of icon set
                // and index.
                if (icon->kind == CFJson::kNull) {
                    EXPECT_FALSE(bits & kCFFormatIcon);
                } else {
                    EXPECT_TRUE(bits & kCFFormatIcon);
                    EXPECT_EQ(result->GetIconsetType(), int32_t(icon->items[0].number));
                    EXPECT_EQ(result->GetIconsetIndex(), uint32_t(icon->items[1].number));
                }
            }
            if (const CFJson* bar = expected.Get("bar")) {
                if (bar->kind == CFJson::kNull) {
                    EXPECT_FALSE(bits & kCFFormatDataBar);
                } else {
                    EXPECT_TRUE(bits & kCFFormatDataBar);
                    // The bar's length comes from floating-point arithmetic, so the last bits may
                    // differ between two ways of working it out.
                    EXPECT_NEAR(result->GetBarValue(), bar->number, 1e-9);
                }
            }
        }
    }
    // Only fill comparisons are counted, so the file must hold at least one expected fill for the
    // test to pass.
    EXPECT_GT(checked, 0u);
}

// The corpus's own record of its openpyxl workbook names the cells its
// rule marks.
TEST(CFOpenpyxlCases, GeneratedWorkbookMarksTheCellsItsRecordNames)
{
    const char* shared = std::getenv("KELMO_SHARED_DIR");
    // The environment variable wins over the built-in path; an empty one counts as not set.
    const std::string dir = shared && *shared ? shared : KELMO_SHARED_DIR;
    std::ifstream probe(dir + "/corpus/generated/gen-xlsx-openpyxl.xlsx.expected.json");
    // The corpus is optional, so its absence skips the test. A missing sheet in the cases file, by
    // contrast, fails it at the end.
    if (!probe.good())
        GTEST_SKIP() << "corpus not present";
    const CFJson record = ReadCFJson(dir + "/corpus/generated/gen-xlsx-openpyxl.xlsx.expected.json");
    const CFJson* layout = record.Get("Layout");
    ASSERT_TRUE(layout && layout->Get("conditional_format"));
    std::vector<std::string> named;
    for (const CFJson& cell : layout->Get("conditional_format")->items.at(0).Get("cells_matching")->items)
        named.push_back(cell.text);

    // No workbook is built here. The record is held against the expected fills in the cases file,
    // the same ones the test above demands of the engine, so the two sources check each other.
    const CFJson cases = ReadCFJson(std::string(KELMO_TEST_SOURCE_DIR) + "/Spreadsheet/data/cf_openpyxl.json");
    for (const CFJson& entry : cases.Get("sheets")->items) {
        if (entry.Get("source")->text != "gen-xlsx-openpyxl.xlsx!Layout")
            continue;
        std::vector<std::string> marked;
        for (const CFJson& expected : entry.Get("expected")->items) {
            // A missing or null fill takes the "no fill" number as fallback and so counts as
            // unmarked.
            if (expected.Number("fill", 0xFFFFFF00u) != 0xFFFFFF00u) {
                // Turns zero-based numbers into a cell name: column 1, row 4 becomes "B5". One
                // letter is enough only for columns 0 to 25.
                marked.push_back(std::string(1, char('A' + int(expected.Number("col"))))
                    + std::to_string(int(expected.Number("row")) + 1));
            }
        }
        // The lists are compared in order, so both files must name the cells in the same sequence.
        EXPECT_EQ(marked, named);
        return;
    }
    FAIL() << "the generated workbook's sheet is missing from the cases";
}

} // namespace
} // namespace kelmo::sheettest
