/*
 * Builds a rule object from a type number and its info record, then judges cells in two phases.
 * ComputeData reads the whole range and leaves its findings in the rule's fields, and the
 * evaluator later answers for one cell from those fields, so a judgement made before ComputeData
 * sees the empty defaults. Most kinds answer through their own Holds, which a small template
 * evaluator forwards to; expression rules instead evaluate a parsed formula at the cell's
 * position. A rule owns its evaluator, and the evaluator points back at the rule without owning
 * it.
 */
#include "Engine/Spreadsheet/ConditionalFormats/CFRule.h"

#include "Engine/Base/Grammar/BNFBaseHelper.h"
#include "Engine/OfficeDocument/InternalCallsScope.h"
#include "Engine/OfficeDocument/Styles/KelmoGradient.h"
#include "Engine/Spreadsheet/Formula/BNFHelper.h"
#include "Engine/Spreadsheet/ConditionalFormats/CFValueBasedRule.h"
#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/Formula/CellContentBase.h"
#include "Engine/Spreadsheet/Formula/CellContext.h"
#include "Engine/Spreadsheet/Formula/CellValueContents.h"
#include "Engine/Spreadsheet/ExistingCellWalk.h"
#include "Engine/Spreadsheet/SpreadsheetLimits.h"
#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/Spreadsheet/Formula/WorksheetError.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace kelmo {

namespace {

// The yes-or-no evaluator of a kind whose rule judges the cell itself.
template <typename Rule> class CFHoldsEvaluator final : public CFBooleanBasedRuleEvaluator {
public:
    static Ref<CFHoldsEvaluator> Create(CFRule* rule) { return adoptRef(new CFHoldsEvaluator(rule)); }
    bool Evaluate(Worksheet* worksheet, int32_t col, int32_t row) override
    {
        // The cast is unchecked. It is right because each CreateEvaluator names its own class as
        // Rule and passes itself; a rule of another class here would be undefined behaviour.
        return m_pCFRule && static_cast<Rule*>(m_pCFRule)->Holds(worksheet, col, row);
    }

private:
    explicit CFHoldsEvaluator(CFRule* rule) : CFBooleanBasedRuleEvaluator(rule) { }
};

// The returned RefPtr holds a reference of its own, so a rule keeps its record alive after the
// caller lets go. A record of another class comes back as null, and CreateForType then makes no
// rule.
template <typename Info> RefPtr<Info> CFInfoAs(Object* info)
{
    return RefPtr<Info>(DynamicCast<Info>(info));
}

// The leading decimal number of a text, "." as the separator; 0 when the
// text does not start with one.
double CFLeadingNumber(const String* text)
{
    if (!text)
        return 0;
    // The parser below works on char, so the text is converted first. The string must stay in
    // scope while begin and end point into it.
    std::string utf8 = text->UTF8();
    const char* begin = utf8.data();
    const char* end = begin + utf8.size();
    // std::from_chars accepts a leading minus but no plus, so "+5" would otherwise read as 0.
    if (begin != end && *begin == '+')
        ++begin;
    double value = 0;
    // Parsing stops at the first character that does not fit and ignores the rest: "12abc" gives
    // 12 and "1e3" gives 1000, while "$A$1" fails at once and gives 0. It never looks at the
    // locale.
    auto [ptr, ec] = std::from_chars(begin, end, value, std::chars_format::general);
    // The finite test is needed because from_chars also reads "inf" and "nan" as numbers. A number
    // out of double's range comes back as an error and ends as 0 too.
    if (ec != std::errc() || !std::isfinite(value))
        return 0;
    return value;
}

// A quoted operand: what lies between the first and the last quotation
// mark, with doubled quotation marks read as one.
std::u16string CFUnquote(std::u16string_view text)
{
    // The caller has already cut off the outer quotation marks. For a""b the loop copies a, copies
    // the first mark and skips the second, then copies b, giving a"b.
    std::u16string out;
    for (size_t i = 0; i < text.size(); ++i) {
        out.push_back(text[i]);
        // Skipping one mark per pair keeps longer runs right: four marks in a row become two.
        if (text[i] == u'"' && i + 1 < text.size() && text[i + 1] == u'"')
            ++i;
    }
    return out;
}

} // namespace

// ---- CFRule

RefPtr<CFRule> CFRule::CreateForType(int32_t type, Object* info)
{
    // Stays null unless a case below finds both a known type and a record of the matching class,
    // so callers must be ready for null.
    RefPtr<CFRule> rule;
    switch (type) {
    case kCFBeginsWith:
    case kCFCellIs:
    case kCFContainsText:
    case kCFEndsWith:
    case kCFNotContainsText:
        if (RefPtr<CellIsOperatorInfo> record = CFInfoAs<CellIsOperatorInfo>(info)) {
            Ref<CFCellIsOperatorRule> made = CFCellIsOperatorRule::Create();
            made->SetpCellIsOperatorInfo(std::move(record));
            rule = std::move(made);
        }
        break;
    case kCFContainsBlanks:
    case kCFContainsErrors:
    case kCFNotContainsBlanks:
    case kCFNotContainsErrors:
        if (RefPtr<CellBoolBasedWithFormulasInfo> record = CFInfoAs<CellBoolBasedWithFormulasInfo>(info)) {
            Ref<CFBlankErrorRule> made = CFBlankErrorRule::Create();
            made->SetpCellBoolBasedWithFormulasInfo(std::move(record));
            rule = std::move(made);
        }
        break;
    case kCFExpression:
    case kCFTimePeriod:
        // A time period is judged purely by the formula in its record, so it shares the expression
        // rule.
        if (RefPtr<CellBoolBasedWithFormulasInfo> record = CFInfoAs<CellBoolBasedWithFormulasInfo>(info)) {
            Ref<CFExpressionRule> made = CFExpressionRule::Create();
            made->SetpCellBoolBasedWithFormulasInfo(std::move(record));
            rule = std::move(made);
        }
        break;
    case kCFTop10:
        if (RefPtr<CellTop10Info> record = CFInfoAs<CellTop10Info>(info)) {
            Ref<CFTop10Rule> made = CFTop10Rule::Create();
            made->SetpTop10Info(std::move(record));
            rule = std::move(made);
        }
        break;
    case kCFAboveAverage:
        if (RefPtr<CellAboveAverageInfo> record = CFInfoAs<CellAboveAverageInfo>(info)) {
            Ref<CFAboveAverageRule> made = CFAboveAverageRule::Create();
            made->SetpAboveAverageInfo(std::move(record));
            rule = std::move(made);
        }
        break;
    case kCFDuplicateValues:
    case kCFUniqueValues:
        if (RefPtr<CellBooleanBasedCFInfo> record = CFInfoAs<CellBooleanBasedCFInfo>(info)) {
            // The flag is fixed here for the rule's life; changing the rule type later would not
            // turn a unique rule into a duplicate one.
            Ref<CFUniqueOrDuplicateValuesRule> made = CFUniqueOrDuplicateValuesRule::Create(type == kCFUniqueValues);
            made->SetpCellBooleanBasedCFInfo(std::move(record));
            rule = std::move(made);
        }
        break;
    case kCFColorScale:
        if (RefPtr<CellColorScaleInfo> record = CFInfoAs<CellColorScaleInfo>(info)) {
            Ref<CFColorScaleRule> made = CFColorScaleRule::Create();
            made->SetpColorScaleInfo(std::move(record));
            rule = std::move(made);
        }
        break;
    case kCFDataBar:
        if (RefPtr<CellDataBarInfo> record = CFInfoAs<CellDataBarInfo>(info)) {
            Ref<CFDataBarRule> made = CFDataBarRule::Create();
            made->SetpDataBarInfo(std::move(record));
            rule = std::move(made);
        }
        break;
    case kCFIconSet:
        if (RefPtr<CellIconInfo> record = CFInfoAs<CellIconInfo>(info)) {
            Ref<CFIconRule> made = CFIconRule::Create();
            made->SetpIconInfo(std::move(record));
            rule = std::move(made);
        }
        break;
    default:
        break;
    }
    // The type has to be set before ComputeData or a judgement runs: one class serves several
    // types, and the text tests and the blank and error tests branch on it.
    if (rule)
        rule->SeteCFRuleType(type);
    return rule;
}

// Each call replaces the evaluator kept before, dropping the rule's reference to it, so a pointer
// borrowed from an earlier call must not be used afterwards. GetEvaluator calls this just when
// none is kept.
CFRuleEvaluator* CFRule::CreateEvaluator()
{
    m_pCFRuleEvaluator = CFRuleEvaluator::Create(this);
    return m_pCFRuleEvaluator.get();
}

// A missing sheet or cell gives 0, the same type an empty cell has, so callers need no separate
// test.
int32_t CFRule::CellValueType(Worksheet* worksheet, int32_t col, int32_t row)
{
    Cell* cell = worksheet ? worksheet->GetCell(col, row) : nullptr;
    return cell ? cell->GetCellType_() : 0;
}

// Writes to value on success alone; after false the caller's variable is unchanged. Text that
// looks like a number is refused, since the cell's type decides.
bool CFRule::NumberCellValue(Cell* cell, double* value)
{
    if (!cell || cell->GetCellType_() != 2)
        return false;
    Ref<WorksheetError> errors = WorksheetError::Create();
    double number = cell->GetValueAsNumber(errors.get());
    if (errors->HasError())
        return false;
    *value = number;
    return true;
}

RefPtr<String> CFRule::CellText(Cell* cell)
{
    if (!cell)
        return nullptr;
    // The error object is there because the call takes one; its state is not consulted, and the
    // returned text is the whole answer.
    Ref<WorksheetError> errors = WorksheetError::Create();
    return cell->GetValueAsText(errors.get());
}

double CFRule::LeadingNumber(const String* text)
{
    return CFLeadingNumber(text);
}

// The rules that need range data gather it through this walk, each with a visitor that collects
// numbers or texts.
void CFRule::WalkRange(Worksheet* worksheet, const std::function<void(Cell*)>& visit) const
{
    if (!worksheet)
        return;
    // Held for the whole walk, so the visitor may read cell values without opening a scope of its
    // own.
    InternalCallsScope<Worksheet> scope(*worksheet);
    for (const Ref<SpreadsheetReference>& reference : m_pSpreadSheetReferences) {
        // The bounds go in as row before column, the reverse of GetCell's order; swapping them
        // compiles without complaint and walks the wrong area.
        ForEachExistingCell(worksheet, reference->GetRowMin(), reference->GetColMin(), reference->GetRowMax(),
            reference->GetColMax(), [&](int32_t, int32_t, Cell* cell) {
                visit(cell);
                return true;
            });
    }
}

// Column and row are minimised separately, so the corner need not lie in any range: ranges
// starting at column 1, row 4 and at column 3, row 1 give column 1, row 1. Expression formulas are
// resolved relative to this corner.
void CFRule::GetTopLeft(int32_t* col, int32_t* row) const
{
    int32_t c = INT32_MAX;
    int32_t r = INT32_MAX;
    for (const Ref<SpreadsheetReference>& reference : m_pSpreadSheetReferences) {
        c = std::min(c, reference->GetColMin());
        r = std::min(r, reference->GetRowMin());
    }
    *col = m_pSpreadSheetReferences.empty() ? 0 : std::max(c, 0);
    *row = m_pSpreadSheetReferences.empty() ? 0 : std::max(r, 0);
}

// ---- CFBooleanBasedRule

CFBooleanBasedRule::CFBooleanBasedRule() = default;
// Defined here because the header just declares KelmoGradient, and releasing the RefPtr member
// needs the full type.
CFBooleanBasedRule::~CFBooleanBasedRule() = default;

void CFBooleanBasedRule::SetGradient(RefPtr<KelmoGradient> gradient)
{
    m_Gradient = std::move(gradient);
}

void CFBooleanBasedRule::ReleaseGradient()
{
    m_Gradient = nullptr;
}

// GetBooleanEvaluator casts to the yes-or-no evaluator without a check, so this class must not
// inherit the plain evaluator from CFRule. The one made here answers false until a derived rule
// supplies its own.
CFRuleEvaluator* CFBooleanBasedRule::CreateEvaluator()
{
    m_pCFRuleEvaluator = CFBooleanBasedRuleEvaluator::Create(this);
    return m_pCFRuleEvaluator.get();
}

// ---- Cell value and text tests

void CFCellIsOperatorRule::ComputeData(Worksheet*, int32_t, int32_t, bool)
{
    // Everything is reset first, so an early return below leaves a zero and an empty text rather
    // than operands from an earlier computation.
    m_dValue = 0;
    m_dSecondValue = 0;
    m_IsDoubleValue = true;
    m_psValue = String::Create(u"");
    const CellIsOperatorInfo* info = m_pCellIsOperatorInfo.get();
    const String* first = info ? info->GetFirstFormula() : nullptr;
    if (!first || first->IsEmpty())
        return;
    std::u16string_view text = first->View();
    switch (m_eCFRuleType) {
    case kCFBeginsWith:
    case kCFEndsWith: {
        // LEFT(A1,LEN("t"))="t": the operand follows the first ="
        size_t open = text.find(u"=\"");
        // The size test makes sure the closing mark is not the opening one again. For
        // LEFT(A1,2)="ab" open is 10 and the size 15, so two characters are taken from position
        // 12: ab.
        if (open == std::u16string_view::npos || text.back() != u'"' || open + 2 > text.size() - 1)
            return;
        m_psValue = String::Create(CFUnquote(text.substr(open + 2, text.size() - 1 - (open + 2))));
        return;
    }
    case kCFContainsText:
    case kCFNotContainsText: {
        // NOT(ISERROR(SEARCH("t",A1))): the operand is SEARCH's first argument
        size_t open = text.find(u"SEARCH(\"");
        size_t close = text.find(u"\",");
        // The 8 is the length of SEARCH(" including its quotation mark. In
        // NOT(ISERROR(SEARCH("ab",A1))) open is 12 and close 22, so the operand is the two
        // characters from position 20.
        if (open == std::u16string_view::npos || close == std::u16string_view::npos || close < open + 8)
            return;
        m_psValue = String::Create(CFUnquote(text.substr(open + 8, close - (open + 8))));
        return;
    }
    default:
        break;
    }
    // A quoted operand starts with a quotation mark and so reads as 0 here; the text form below
    // then takes over.
    m_dValue = CFLeadingNumber(first);
    // The length test keeps a lone quotation mark from counting as both ends, which would make the
    // size minus 2 wrap around.
    if (text.size() >= 2 && text.front() == u'"' && text.back() == u'"') {
        m_psValue = String::Create(CFUnquote(text.substr(1, text.size() - 2)));
        m_IsDoubleValue = false;
    }
    // The second formula is the upper bound for the two range operators; the other operators leave
    // it unread.
    const auto& formulas = info->GetFormulas();
    if (formulas.size() > 1)
        m_dSecondValue = CFLeadingNumber(formulas[1].get());
}

CFRuleEvaluator* CFCellIsOperatorRule::CreateEvaluator()
{
    m_pCFRuleEvaluator = CFHoldsEvaluator<CFCellIsOperatorRule>::Create(this);
    return m_pCFRuleEvaluator.get();
}

bool CFCellIsOperatorRule::Holds(Worksheet* worksheet, int32_t col, int32_t row) const
{
    Cell* cell = worksheet ? worksheet->GetCell(col, row) : nullptr;
    // An empty cell fails here for every operator, including the negative ones such as "does not
    // contain".
    if (!cell || cell->GetCellType_() == 0 || !m_pCellIsOperatorInfo)
        return false;
    // A view into the rule's own string, valid as long as SetValue or ComputeData does not replace
    // it.
    const std::u16string_view operand = m_psValue->View();
    auto text = [&]() { return CFRule::CellText(cell); };
    double value = 0;
    switch (m_pCellIsOperatorInfo->GetOperator()) {
    case 5:
    case 12: {
        // Equal and not equal share one comparison, and the final == equal turns the result round
        // for operator 12.
        const bool equal = m_pCellIsOperatorInfo->GetOperator() == 5;
        if (!m_IsDoubleValue) {
            RefPtr<String> own = text();
            if (!own)
                return false;
            return (own->View() == operand) == equal;
        }
        if (!NumberCellValue(cell, &value))
            return false;
        return (value == m_dValue) == equal;
    }
    case 1:
    case 3:
    case 4:
    case 11: {
        RefPtr<String> own = text();
        if (!own)
            return false;
        const std::u16string_view haystack = own->View();
        // An empty operand counts as not found. Otherwise find would report position 0 and a rule
        // without an operand would mark every cell that has text.
        const size_t at = operand.empty() ? std::u16string_view::npos : haystack.find(operand);
        switch (m_pCellIsOperatorInfo->GetOperator()) {
        case 1:
            return at == 0;
        case 3:
            return at != std::u16string_view::npos;
        // find gives the first occurrence, which says nothing about the end: in "abab" the operand
        // "ab" is found at 0 yet also ends the text. Hence the separate comparison of the tail.
        case 4:
            return at != std::u16string_view::npos && haystack.size() >= operand.size()
                && haystack.substr(haystack.size() - operand.size()) == operand;
        default:
            return at == std::u16string_view::npos;
        }
    }
    // Both bounds belong to the range: with 10 and 20, the values 10 and 20 hold here and fail
    // under operator 10.
    case 2:
        return NumberCellValue(cell, &value) && m_dValue <= value && value <= m_dSecondValue;
    case 10:
        return NumberCellValue(cell, &value) && (value < m_dValue || value > m_dSecondValue);
    case 6:
        return NumberCellValue(cell, &value) && value > m_dValue;
    case 7:
        return NumberCellValue(cell, &value) && value >= m_dValue;
    case 8:
        return NumberCellValue(cell, &value) && value < m_dValue;
    case 9:
        return NumberCellValue(cell, &value) && value <= m_dValue;
    default:
        return false;
    }
}

// ---- Blanks and errors

CFRuleEvaluator* CFBlankErrorRule::CreateEvaluator()
{
    m_pCFRuleEvaluator = CFHoldsEvaluator<CFBlankErrorRule>::Create(this);
    return m_pCFRuleEvaluator.get();
}

// Needs no range data, so the class leaves ComputeData as the base's empty one and reads the cell
// afresh each time.
bool CFBlankErrorRule::Holds(Worksheet* worksheet, int32_t col, int32_t row) const
{
    Cell* cell = worksheet ? worksheet->GetCell(col, row) : nullptr;
    const int32_t type = cell ? cell->GetCellType_() : 0;
    switch (m_eCFRuleType) {
    case kCFContainsBlanks:
    case kCFNotContainsBlanks: {
        bool blank = type == 0;
        // A cell that has a type can still show nothing, such as a formula giving an empty text,
        // and that counts as blank too.
        if (!blank) {
            RefPtr<String> text = CellText(cell);
            blank = !text || text->IsEmpty();
        }
        return blank == (m_eCFRuleType == kCFContainsBlanks);
    }
    case kCFContainsErrors:
        return type == 7;
    case kCFNotContainsErrors:
        return type != 7;
    default:
        return false;
    }
}

// ---- Expressions and time periods

CFExpressionRule::CFExpressionRule() = default;
CFExpressionRule::~CFExpressionRule() = default;

// Null means the rule cannot be judged, and the evaluator then answers false for each cell.
RefPtr<CellContentBase> CFExpressionRule::ParseRuleFormula(Worksheet* worksheet, const String* formula)
{
    if (!formula)
        return nullptr;
    // File text: "," between arguments and "." in numbers whatever the
    // locale; the typed-text grammar would refuse "," under a ";" locale.
    std::u16string text = u"=";
    // The stored text may or may not carry its own "="; removing it leaves exactly one in the text
    // that is parsed.
    std::u16string_view body = formula->View();
    if (!body.empty() && body.front() == u'=')
        body.remove_prefix(1);
    // The added 1 counts the "=" put in front, so the limit applies to the text as parsed.
    if (body.size() + 1 > SpreadsheetLimits::kMaxFormulaLength)
        return nullptr;
    text.append(body);
    Ref<String> source = String::Create(text);
    Ref<SpreadsheetBNFCreateObjectCookie> cookie = SpreadsheetBNFCreateObjectCookie::Create(worksheet, nullptr, true);
    RefPtr<CellContentBase> content = DynamicCast<CellContentBase>(
        BNFBaseHelper::MatchText(source.get(), BNFHelper::GetBNFRootNode(false, true), cookie.get()));
    if (!content)
        return nullptr;
    // Precedences are set up before the depth is measured, so the limit is checked on the content
    // in the form in which it is returned.
    WorkbookHelper::SetupCellContentOperatorPrecedences(content.get());
    if (WorkbookHelper::GetContentDepth(content.get(), SpreadsheetLimits::kMaxFormulaDepth)
        > SpreadsheetLimits::kMaxFormulaDepth)
        return nullptr;
    return content;
}

// The parsed formula depends on the rule's text and not on cell values, so recomputing for changed
// values (isNew false) keeps the existing one.
void CFExpressionRule::ComputeData(Worksheet* worksheet, int32_t, int32_t, bool isNew)
{
    if (!isNew || m_pSpreadSheetReferences.empty() || !m_pCellBoolBasedWithFormulasInfo)
        return;
    m_pCellContent = ParseRuleFormula(worksheet, m_pCellBoolBasedWithFormulasInfo->GetFirstFormula());
}

CFRuleEvaluator* CFExpressionRule::CreateEvaluator()
{
    m_pCFRuleEvaluator = CFExpressionRuleEvaluator::Create(this);
    return m_pCFRuleEvaluator.get();
}

CFExpressionRuleEvaluator::CFExpressionRuleEvaluator(CFRule* rule) : CFBooleanBasedRuleEvaluator(rule) { }
CFExpressionRuleEvaluator::~CFExpressionRuleEvaluator() = default;

// One parsed formula serves all cells of the rule: it is moved to the cell by changing the
// context's position, not by rewriting references.
bool CFExpressionRuleEvaluator::Evaluate(Worksheet* worksheet, int32_t col, int32_t row)
{
    auto* rule = static_cast<CFExpressionRule*>(m_pCFRule);
    // A judgement that reaches this rule again (a cell whose display asks
    // for it while the formula reads that cell) answers "does not hold".
    if (!rule || !worksheet || m_bEvaluating)
        return false;
    // Corner and context are worked out at the first judgement and kept for the evaluator's life;
    // CreateEvaluator gives a fresh start when the ranges change.
    if (!m_pContext) {
        rule->GetTopLeft(&m_uiFirstCol, &m_uiFirstRow);
        // Relative references are parsed as offsets from A1; the formula is
        // written for the corner, so the cell's offset from the corner is
        // where they resolve from.
        m_pContext = CellContext::Create(worksheet, 0, 0, 0, 0);
    }
    // With the corner at B2 and the formula B2>5, the reference is stored as one column and one
    // row from A1. Judging C4 sets the position to column 1, row 2, so it resolves to C4.
    m_pContext->SetPosition(col - m_uiFirstCol, row - m_uiFirstRow);
    CellContentBase* content = rule->GetCellContent();
    if (!content)
        return false;
    // No return may be added between here and the reset below, or the rule would answer false from
    // then on.
    m_bEvaluating = true;
    InternalCallsScope<Worksheet> scope(*worksheet);
    // The same content was last evaluated for another position, so results cached for that cell
    // must go first.
    content->ClearCache();
    CellStack stack;
    Ref<WorksheetError> errors = WorksheetError::Create();
    RefPtr<CellContentBase> value = content->EvaluateToValue(m_pContext.get(), &stack, errors.get());
    if (value)
        value = WorkbookHelper::GetValueToUse(value.get(), m_pContext.get());
    // Reset after GetValueToUse as well, since that step also works with the context and belongs
    // to the guarded part.
    m_bEvaluating = false;
    auto* logical = DynamicCast<CellLogicalContent>(value.get());
    return logical && logical->GetValue();
}

// ---- Top and bottom

void CFTop10Rule::ComputeData(Worksheet* worksheet, int32_t, int32_t, bool)
{
    // Cleared first, so each early return below leaves a rule that marks nothing instead of one
    // with an old threshold.
    m_bHasThreshold = false;
    std::vector<double> values;
    WalkRange(worksheet, [&](Cell* cell) {
        double value = 0;
        if (NumberCellValue(cell, &value))
            values.push_back(value);
    });
    // Without numbers, n - 1 further down would wrap around to a huge index.
    if (values.empty() || !m_pTop10Info)
        return;
    std::sort(values.begin(), values.end());
    const uint64_t n = values.size();
    const uint64_t rank = m_pTop10Info->GetRank();
    uint64_t index;
    if (m_pTop10Info->GetPercent()) {
        // n × rank in 64 bits: both come from 32-bit values.
        const uint64_t k = n * rank / 100;
        // The division rounds down, but a share of less than one value still marks one: 10 percent
        // of 5 numbers gives k 0 and index 0. For 25 numbers k is 2 and the index 1, the second
        // value from the end.
        index = k == 0 ? 0 : k - 1;
    } else {
        // Top 0 marks nothing.
        if (rank == 0)
            return;
        // A rank beyond the count is cut to it, so the top 10 of 4 numbers marks all 4.
        index = std::min(rank, n) - 1;
    }
    // A percentage above 100 marks every value.
    index = std::min(index, n - 1);
    // The values are in ascending order, so the index counts from the front for bottom and from
    // the back for top: with 10 values and index 2, the top threshold is values[7], the third
    // largest.
    m_dValue = m_pTop10Info->GetBottom() ? values[index] : values[n - 1 - index];
    m_bHasThreshold = true;
}

CFRuleEvaluator* CFTop10Rule::CreateEvaluator()
{
    m_pCFRuleEvaluator = CFHoldsEvaluator<CFTop10Rule>::Create(this);
    return m_pCFRuleEvaluator.get();
}

bool CFTop10Rule::Holds(Worksheet* worksheet, int32_t col, int32_t row) const
{
    double value = 0;
    if (!m_bHasThreshold || !m_pTop10Info
        || !NumberCellValue(worksheet ? worksheet->GetCell(col, row) : nullptr, &value))
        return false;
    // The threshold itself counts, so ties can mark more cells than the rank: the top 2 of 9, 8, 8
    // and 5 has threshold 8 and marks three cells.
    return m_pTop10Info->GetBottom() ? value <= m_dValue : value >= m_dValue;
}

// ---- Above and below average

void CFAboveAverageRule::ComputeData(Worksheet* worksheet, int32_t, int32_t, bool)
{
    long double sum = 0;
    uint64_t count = 0;
    WalkRange(worksheet, [&](Cell* cell) {
        double value = 0;
        if (NumberCellValue(cell, &value)) {
            sum += value;
            ++count;
        }
    });
    // Kept apart from the average because 0 is also a genuine average, for instance of -1 and 1.
    m_bHasValues = count != 0;
    m_dAverage = count ? double(sum / count) : 0;
}

CFRuleEvaluator* CFAboveAverageRule::CreateEvaluator()
{
    m_pCFRuleEvaluator = CFHoldsEvaluator<CFAboveAverageRule>::Create(this);
    return m_pCFRuleEvaluator.get();
}

bool CFAboveAverageRule::Holds(Worksheet* worksheet, int32_t col, int32_t row) const
{
    double value = 0;
    if (!m_bHasValues || !m_pAboveAverageInfo
        || !NumberCellValue(worksheet ? worksheet->GetCell(col, row) : nullptr, &value))
        return false;
    // Both comparisons are strict: for 2, 4 and 6 the average 4 marks 6 as above and 2 as below,
    // and the cell with 4 is marked by neither.
    return m_pAboveAverageInfo->GetAboveAverage() ? value > m_dAverage : value < m_dAverage;
}

// ---- Unique and duplicate values

void CFUniqueOrDuplicateValuesRule::ComputeData(Worksheet* worksheet, int32_t, int32_t, bool)
{
    m_pDuplicateStrings.clear();
    m_pdDuplicateDoubles.clear();
    if (m_pSpreadSheetReferences.empty())
        return;
    std::vector<std::u16string> texts;
    std::vector<double> numbers;
    WalkRange(worksheet, [&](Cell* cell) {
        if (cell->GetCellType_() == 0)
            return;
        // The text is tried first and the number serves when there is none; IsDuplicated must look
        // in the same order, or it would search the wrong list.
        if (RefPtr<String> text = CellText(cell)) {
            // Copies the characters, because the string behind the view is released when this
            // block ends.
            texts.emplace_back(text->View());
            return;
        }
        double value = 0;
        if (NumberCellValue(cell, &value))
            numbers.push_back(value);
    });
    // Sorting brings equal numbers together, so comparing neighbours finds the repeats. It also
    // leaves the result in ascending order, which the binary search in IsDuplicated depends on.
    std::sort(numbers.begin(), numbers.end());
    for (size_t i = 1; i < numbers.size(); ++i) {
        // The test against the last entry stores a repeated value once: 3, 3, 3 matches twice but
        // adds a single 3.
        if (numbers[i] == numbers[i - 1] && (m_pdDuplicateDoubles.empty() || m_pdDuplicateDoubles.back() != numbers[i]))
            m_pdDuplicateDoubles.push_back(numbers[i]);
    }
    // Plain code-unit order: case-sensitive, not locale-aware.
    std::sort(texts.begin(), texts.end());
    for (size_t i = 1; i < texts.size(); ++i) {
        if (texts[i] == texts[i - 1] && (m_pDuplicateStrings.empty() || m_pDuplicateStrings.back() != texts[i]))
            m_pDuplicateStrings.push_back(texts[i]);
    }
}

CFRuleEvaluator* CFUniqueOrDuplicateValuesRule::CreateEvaluator()
{
    m_pCFRuleEvaluator = CFHoldsEvaluator<CFUniqueOrDuplicateValuesRule>::Create(this);
    return m_pCFRuleEvaluator.get();
}

bool CFUniqueOrDuplicateValuesRule::IsDuplicated(Worksheet* worksheet, int32_t col, int32_t row) const
{
    Cell* cell = worksheet ? worksheet->GetCell(col, row) : nullptr;
    if (!cell || cell->GetCellType_() == 0)
        return false;
    RefPtr<String> text = CellText(cell);
    if (!text) {
        double value = 0;
        return NumberCellValue(cell, &value)
            && std::binary_search(m_pdDuplicateDoubles.begin(), m_pdDuplicateDoubles.end(), value);
    }
    // The comparison must order texts as the sort in ComputeData did. Comparing as views does so,
    // and avoids building a string for the text searched for.
    return std::binary_search(m_pDuplicateStrings.begin(), m_pDuplicateStrings.end(), text->View(),
        [](const auto& a, const auto& b) { return std::u16string_view(a) < std::u16string_view(b); });
}

bool CFUniqueOrDuplicateValuesRule::Holds(Worksheet* worksheet, int32_t col, int32_t row) const
{
    // For a duplicate rule the flag is false and the answer passes through unchanged; for a unique
    // rule the comparison negates it.
    return IsDuplicated(worksheet, col, row) != m_bUnique;
}

} // namespace kelmo
