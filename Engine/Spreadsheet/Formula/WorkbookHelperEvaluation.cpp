/*
 * Maps error texts and operator characters to numeric codes, reshapes operator trees by
 * precedence, reads typed dates and times, and resolves references and defined names for
 * evaluation. SetupCellContentOperatorPrecedences flattens a tree into operands and operator
 * codes, BuildOperatorTree groups them by GetOperatorLevel, and the result goes back into the same
 * root node. Operator chains and content trees are walked with explicit stacks, so a long formula
 * does not use up the call stack. The state kept between calls is a per-thread list of entered
 * names, where every successful PushDefinedName needs one PopDefinedName.
 */
#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Base/Helpers/ObjectRef.h"
#include "Engine/Spreadsheet/Formula/BNFHelper.h"
#include "Engine/Spreadsheet/Formula/CellIndirectContent.h"
#include "Engine/Spreadsheet/Formula/CellOperationContent.h"
#include "Engine/Spreadsheet/Formula/CellRange.h"
#include "Engine/Spreadsheet/Formula/CellReference.h"
#include "Engine/Spreadsheet/Formula/CellValueContents.h"
#include "Engine/Spreadsheet/SpreadsheetLimits.h"

#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

namespace kelmo {

// ---- Error texts and coercions

int32_t WorkbookHelper::ErrorTypeFromString(const String* text)
{
    // The position in this list, counted from 1, is the returned code, so the order must not
    // change: "#DIV/0!" gives 2 and "#N/A" gives 7. 0 stays free for null and for text that is no
    // error.
    static constexpr std::u16string_view kTexts[] = {
        u"#NULL!",
        u"#DIV/0!",
        u"#VALUE!",
        u"#REF!",
        u"#NAME?",
        u"#NUM!",
        u"#N/A",
        u"#GETTING_DATA",
    };
    if (!text)
        return 0;
    for (size_t i = 0; i < std::size(kTexts); ++i) {
        Ref<String> candidate = String::Create(kTexts[i]);
        if (MobileHelper::MatchStringLiteralNoCase(text, candidate.get()))
            return int32_t(i) + 1;
    }
    return 0;
}

bool WorkbookHelper::CanCellContentBeTreatedAsValue(
    CellContentBase* content, CellContext* context, bool allowReference, CellStack* stack, WorksheetError* errors)
{
    // Absent content counts as a value here and as a logical in the next test, while
    // GetCellContentValueAsLogical reads it as false. Callers may therefore pass null content to
    // all three.
    return !content || content->CanBeTreatedAsValue_(context, allowReference, stack, errors);
}

bool WorkbookHelper::CanCellContentBeTreatedAsLogical(
    CellContentBase* content, CellContext* context, CellStack* stack, WorksheetError* errors)
{
    return !content || content->CanBeTreatedAsLogical_(context, stack, errors);
}

bool WorkbookHelper::GetCellContentValueAsLogical(
    CellContentBase* content, CellContext* context, CellStack* stack, WorksheetError* errors)
{
    return content && content->GetValueAsLogical_(context, stack, errors);
}

// ---- Operators

bool WorkbookHelper::IsOperator(char16_t c, char16_t next, int32_t* code, bool* twoChars)
{
    int32_t value = 0;
    bool two = false;
    switch (c) {
    case u'&':
        value = 18;
        break;
    case u'*':
        value = 4;
        break;
    case u'+':
        value = 2;
        break;
    case u'-':
        value = 3;
        break;
    case u'/':
        value = 5;
        break;
    case u'=':
        value = 7;
        break;
    case u'^':
        value = 14;
        break;
    // Only < and > depend on the next character: "<>" gives 8, "<=" gives 12 and a lone "<" gives
    // 9. twoChars tells the caller that the operator takes up both characters.
    case u'<':
        two = next == u'>' || next == u'=';
        value = next == u'>' ? 8 : next == u'=' ? 12 : 9;
        break;
    case u'>':
        two = next == u'=';
        value = two ? 11 : 10;
        break;
    default:
        return false;
    }
    if (code)
        *code = value;
    if (twoChars)
        *twoChars = two;
    return true;
}

// The same two characters also pass IsOperator, there with codes 3 and 2. A character alone cannot
// tell a sign from a subtraction, so the caller must pick the test by the position in the formula.
// On false, code is left untouched.
bool WorkbookHelper::IsUnaryOperator(char16_t c, int32_t* code)
{
    if (c != u'-' && c != u'+')
        return false;
    if (code)
        *code = c == u'-' ? 16 : 17;
    return true;
}

bool WorkbookHelper::IsOperatorString(const String* text, int32_t* code)
{
    if (MobileHelper::IsEmptySafe(text))
        return false;
    const std::u16string_view view = text->View();
    // Only the start of the text is tested, so "<=5" passes too, with code 12. For a one-character
    // text the next character is given as 0, which completes no two-character operator.
    return IsOperator(view[0], view.size() > 1 ? view[1] : 0, code, nullptr);
}

bool WorkbookHelper::IsUnaryOperatorString(const String* text, int32_t* code)
{
    return !MobileHelper::IsEmptySafe(text) && IsUnaryOperator(text->View()[0], code);
}

bool WorkbookHelper::IsEquationType(int32_t code, bool includeUnary)
{
    if (CellOperationContent::IsBinaryOperator(code))
        return true;
    return includeUnary && CellOperationContent::IsUnaryOperator(code);
}

// A lower level binds tighter. Signs come before the power operator, so -2^2 is (-2)^2 = 4.
// Joining text with & (18) comes after + and -, and the comparisons share the default level 5.
int32_t WorkbookHelper::GetOperatorLevel(int32_t code)
{
    switch (code) {
    case 16:
    case 17:
        return 0;
    case 14:
        return 1;
    case 4:
    case 5:
        return 2;
    case 2:
    case 3:
        return 3;
    case 18:
        return 4;
    default:
        return 5;
    }
}

namespace {

CellOperationContent* AsChainNode(CellContentBase* content)
{
    return DynamicCast<CellOperationContent>(content);
}

// A side that is absent or bracketed is one operand; so is any content that
// is not an operator node.
bool IsAtom(CellContentBase* side)
{
    return !side || side->GetBracketed() || !AsChainNode(side);
}

} // namespace

// Counts operands, not operators. a+b*c gives 3, but a+(b*c) gives 2, because a bracketed side is
// one operand whatever it holds. An absent side counts as well, and brackets on the content passed
// in are ignored.
uint32_t WorkbookHelper::CountEquationNodes(CellContentBase* content)
{
    if (!AsChainNode(content))
        return 1;
    uint32_t count = 0;
    std::vector<CellContentBase*> pending { content };
    while (!pending.empty()) {
        CellOperationContent* node = AsChainNode(pending.back());
        pending.pop_back();
        for (CellContentBase* side : { node->GetRHS(), node->GetLHS() }) {
            if (IsAtom(side))
                ++count;
            else
                pending.push_back(side);
        }
    }
    return count;
}

// Expects operands in text order, one more than ops, with null where a sign has nothing on its
// left. The operands are moved out, so the caller's list is used up. If the counts do not fit or
// there is no operator, op stays -1 and the first operand comes back in rhs.
void WorkbookHelper::BuildOperatorTree(std::vector<RefPtr<CellContentBase>>& operands, const std::vector<int32_t>& ops,
    RefPtr<CellContentBase>* lhs, int32_t* op, RefPtr<CellContentBase>* rhs)
{
    *lhs = nullptr;
    *rhs = nullptr;
    *op = -1;
    if (ops.empty() || operands.size() != ops.size() + 1) {
        if (!operands.empty())
            *rhs = std::move(operands.front());
        return;
    }
    size_t remaining = ops.size();
    auto merge = [](RefPtr<CellContentBase> l, int32_t code, RefPtr<CellContentBase> r) -> RefPtr<CellContentBase> {
        return adoptRef(new CellOperationContent(nullptr, std::move(l), code, std::move(r)));
    };

    // Unary operators, right to left, each with the operand after it, while
    // more than one operator is left.
    std::vector<RefPtr<CellContentBase>> values;
    std::vector<int32_t> codes;
    values.reserve(operands.size());
    codes.reserve(ops.size());
    RefPtr<CellContentBase> current = std::move(operands.back());
    for (size_t i = ops.size(); i-- > 0;) {
        // remaining counts the operators not yet turned into nodes, and the last one must be left
        // for the caller. For -a+b the sign is merged, since + is still to come; for a lone -a the
        // sign itself becomes the top operator.
        if (remaining > 1 && CellOperationContent::IsUnaryOperator(ops[i])) {
            current = merge(std::move(operands[i]), ops[i], std::move(current));
            --remaining;
        } else {
            values.push_back(std::move(current));
            codes.push_back(ops[i]);
            current = std::move(operands[i]);
        }
    }
    values.push_back(std::move(current));
    // The walk above ran from right to left, so both lists are turned back into text order before
    // the left-to-right pass.
    std::reverse(values.begin(), values.end());
    std::reverse(codes.begin(), codes.end());
    operands.clear();

    // Binary levels, tightest first and left to right within a level: the
    // operator-precedence stack gives the same tree in one pass. The last
    // merge is the top operator, handed back instead of being made a node.
    std::vector<RefPtr<CellContentBase>> stack;
    std::vector<int32_t> pendingOps;
    auto reduce = [&]() {
        RefPtr<CellContentBase> r = std::move(stack.back());
        stack.pop_back();
        RefPtr<CellContentBase> l = std::move(stack.back());
        stack.pop_back();
        const int32_t code = pendingOps.back();
        pendingOps.pop_back();
        // An empty stack alone does not mark the top operator: in 1-2-3 the first reduction also
        // empties it, but remaining is still 2, so 1-2 becomes a node. Only the last reduction
        // fills the output parameters.
        if (stack.empty() && pendingOps.empty() && remaining == 1) {
            *lhs = std::move(l);
            *op = code;
            *rhs = std::move(r);
            return;
        }
        stack.push_back(merge(std::move(l), code, std::move(r)));
        --remaining;
    };
    stack.push_back(std::move(values[0]));
    for (size_t i = 0; i < codes.size(); ++i) {
        const int32_t level = GetOperatorLevel(codes[i]);
        // Equal levels are reduced at once, which groups to the left: 1-2-3 becomes (1-2)-3 and
        // 2^3^2 becomes (2^3)^2 = 64. In 1+2*3 the + has level 3 and * has level 2, so + waits
        // until 2*3 is built.
        while (!pendingOps.empty() && GetOperatorLevel(pendingOps.back()) <= level)
            reduce();
        pendingOps.push_back(codes[i]);
        stack.push_back(std::move(values[i + 1]));
    }
    while (!pendingOps.empty())
        reduce();
}

// Changes the tree in place. The root object stays the same and only its sides and operator are
// replaced, so pointers to it remain valid. Content that is not an operator node is left alone.
void WorkbookHelper::SetupCellContentOperatorPrecedences(CellContentBase* content)
{
    CellOperationContent* root = AsChainNode(content);
    if (!root)
        return;
    // Bracketed operands are re-shaped on their own; the nesting of brackets
    // is bounded by the grammar's rule depth.
    auto reshapeAtom = [](CellContentBase* side) {
        if (side && side->GetBracketed())
            SetupCellContentOperatorPrecedences(side);
    };
    // With a single operator there is nothing to regroup, so only the insides of bracketed sides
    // need work.
    if (IsAtom(root->GetLHS()) && IsAtom(root->GetRHS())) {
        reshapeAtom(root->GetLHS());
        reshapeAtom(root->GetRHS());
        return;
    }

    // Flatten in text order with an explicit stack: a task is an operand
    // (a content to emit or flatten) or an operator code.
    struct Task {
        RefPtr<CellContentBase> content;
        int32_t code;
        bool isOperator;
        bool atom;
    };
    std::vector<RefPtr<CellContentBase>> operands;
    std::vector<int32_t> ops;
    std::vector<Task> tasks;
    auto pushNode = [&](CellOperationContent* node) {
        // The tasks are popped from the back, so the right side is pushed first and the left side
        // last. They then come out as left, operator, right, which is text order.
        RefPtr<CellContentBase> right = node->GetRHS();
        RefPtr<CellContentBase> left = node->GetLHS();
        const bool rightAtom = !right || right->GetBracketed() || !AsChainNode(right.get());
        tasks.push_back(Task { right, 0, false, rightAtom });
        tasks.push_back(Task { nullptr, node->GetOperator(), true, false });
        tasks.push_back(Task { left, 0, false, IsAtom(left.get()) });
    };
    pushNode(root);
    while (!tasks.empty()) {
        // Moved out before the pop, because pushNode can grow the vector and would invalidate a
        // reference into it. The local task also keeps its content alive while the sides are read.
        Task task = std::move(tasks.back());
        tasks.pop_back();
        if (task.isOperator) {
            ops.push_back(task.code);
        } else if (task.atom) {
            reshapeAtom(task.content.get());
            // The operand is about to get a new place, so its link to the old parent is cleared
            // first. A null side is still added to the list, which keeps operands one longer than
            // ops, as BuildOperatorTree requires.
            if (task.content)
                task.content->SetParent(nullptr);
            operands.push_back(std::move(task.content));
        } else {
            pushNode(AsChainNode(task.content.get()));
        }
    }
    // The operands hold their own references, so the old nodes can go.
    RefPtr<CellContentBase> lhs, rhs;
    int32_t op = -1;
    BuildOperatorTree(operands, ops, &lhs, &op, &rhs);
    root->SetEquationValue(std::move(lhs), op, std::move(rhs));
}

// The content itself has depth 1, and null gives 0. The walk stops at the first node below the
// limit, so a result above limit means too deep and is not the full depth.
uint32_t WorkbookHelper::GetContentDepth(CellContentBase* content, uint32_t limit)
{
    if (!content)
        return 0;
    uint32_t deepest = 0;
    std::vector<std::pair<CellContentBase*, uint32_t>> pending { { content, 1 } };
    std::vector<CellContentBase*> children;
    while (!pending.empty()) {
        auto [node, depth] = pending.back();
        pending.pop_back();
        deepest = std::max(deepest, depth);
        if (deepest > limit)
            return deepest;
        children.clear();
        node->GetChildContents(children);
        for (CellContentBase* child : children)
            pending.emplace_back(child, depth + 1);
    }
    return deepest;
}

// ---- Date and time entry

RefPtr<Date> WorkbookHelper::DateFromString(const String* text, bool withSingle, ObjectRef* format)
{
    return BNFHelper::DateFromText(text, withSingle, format);
}

RefPtr<Date> WorkbookHelper::TimeFromString(const String* text, bool withSingle, ObjectRef* format)
{
    RefPtr<Date> value = BNFHelper::TimeFromText(text, withSingle, format);
    // The checks below only choose a display format, so they are skipped when the caller wants
    // none.
    if (!value || !format)
        return value;
    int32_t year = 0, month = 0, day = 0, second = 0;
    MobileHelper::GetDateTimeInfo(value.get(), &year, &month, &day, nullptr, nullptr, &second, true);
    // A value outside these date bounds replaces the format set by the parser. The choice depends
    // on the seconds: 10 if there is at least one, otherwise 9.
    if (year > 1899 || month > 12 || day >= 32)
        format->SetRef(MobileHelper::GetTimeFormatString(second >= 1 ? 10 : 9));
    return value;
}

RefPtr<Date> WorkbookHelper::DateTimeFromString(const String* text, int32_t* kind, ObjectRef* format)
{
    // kind is both input and output. If nothing can be read, the incoming value is kept; a date,
    // with or without a time, gives 4 and a time alone gives 5.
    const int32_t incoming = kind ? *kind : -1;
    int32_t result = incoming;
    if (!text)
        return nullptr;
    Ref<MutableString> trimmed = MobileHelper::TrimString(text);
    const std::u16string_view view = trimmed->View();
    const size_t gap = view.find_first_of(u" \t");
    ObjectRef dateFormat;
    ObjectRef timeFormat;
    RefPtr<Date> value;
    // The order decides what ambiguous text becomes. The date reading with withSingle set comes
    // last, so text that the time parser accepts is not taken as a date.
    if (gap == std::u16string_view::npos) {
        if ((value = DateFromString(trimmed.get(), false, &dateFormat))) {
            result = 4;
        } else if ((value = TimeFromString(trimmed.get(), false, &timeFormat))) {
            result = 5;
        } else {
            value = DateFromString(trimmed.get(), true, &dateFormat);
            result = value ? 4 : incoming;
        }
    } else {
        // Only the first blank splits the text: "2024-01-05 10:30 PM" gives "2024-01-05" and
        // "10:30 PM". Trimming removes further blanks between the two parts.
        Ref<String> datePart = MobileHelper::TrimString(String::Create(view.substr(0, gap)).get());
        Ref<String> timePart = MobileHelper::TrimString(String::Create(view.substr(gap + 1)).get());
        RefPtr<Date> date = DateFromString(datePart.get(), true, &dateFormat);
        RefPtr<Date> time = TimeFromString(timePart.get(), true, &timeFormat);
        // The blank may lie inside a time, as in "10:30 PM", so the whole text is tried as a time
        // when either part fails. Formats left by a part that did parse are cleared first, or they
        // would end up in the result.
        if (MobileHelper::DateIsNull(date.get()) || MobileHelper::DateIsNull(time.get())) {
            dateFormat.SetRef(nullptr);
            timeFormat.SetRef(nullptr);
            value = TimeFromString(trimmed.get(), false, &timeFormat);
            result = value ? 5 : incoming;
        } else {
            value = MobileHelper::MergeDateAndTime(date.get(), time.get(), true);
            result = 4;
        }
    }
    // format is written only together with kind, so a caller that passes no kind gets no format
    // either.
    if (kind && result != -1) {
        *kind = result;
        if (format) {
            if (result == 5) {
                format->SetRef(timeFormat.Str());
            } else {
                Ref<MutableString> joined = MutableString::Create();
                if (String* date = dateFormat.Str(); date && !date->IsEmpty())
                    joined->Append(*date);
                else if (timeFormat.Str())
                    // Without the locale's default date format a date read
                    // beside a time would show the time alone.
                    joined->Append(u"{yyyy}-{mm}-{dd}");
                // The space is added only when there is a time format, so a date alone gets no
                // trailing blank.
                if (String* time = timeFormat.Str()) {
                    joined->AppendChar(u' ');
                    joined->Append(*time);
                }
                format->SetRef(joined);
            }
        }
    }
    return value;
}

// ---- refs: references, defined names and table references

void WorkbookHelper::MakeReferencesAbsolute(CellContentBase* content, CellContext* context)
{
    std::vector<CellContentBase*> pending;
    if (content)
        pending.push_back(content);
    while (!pending.empty()) {
        CellContentBase* node = pending.back();
        pending.pop_back();
        if (auto* reference = DynamicCast<CellReference>(node))
            reference->MakeAbsolute(context);
        else if (auto* range = DynamicCast<CellRange>(node))
            range->MakeAbsolute(context);
        // Children are added to the same list that holds the waiting nodes, so this relies on
        // GetChildContents appending without clearing.
        node->GetChildContents(pending);
    }
}

namespace {

// A name entered for one cell: the record and the evaluating position.
using NameEntry = std::tuple<const DefinedName*, const Worksheet*, int32_t, int32_t>;

std::vector<NameEntry>& NameGuard()
{
    // The engine evaluates on one thread at a time per workbook; a thread
    // of its own keeps two workbooks on two threads apart.
    thread_local std::vector<NameEntry> entries;
    return entries;
}

} // namespace

// Returns false when the name must not be entered, either because it is already being evaluated at
// this position or because the nesting is too deep. The caller may then neither evaluate the name
// nor call PopDefinedName, which would remove an outer entry.
bool WorkbookHelper::PushDefinedName(const DefinedName* record, CellContext* context)
{
    std::vector<NameEntry>& entries = NameGuard();
    if (entries.size() >= SpreadsheetLimits::kMaxNameNesting)
        return false;
    const NameEntry entry(record, context ? context->GetWorksheet() : nullptr, context ? context->GetAbsCol() : -1,
        context ? context->GetAbsRow() : -1);
    // The position is part of the comparison, so the same name may be entered again for another
    // cell. A chain that moves to a new cell at each step never matches here and is ended by the
    // nesting limit above.
    if (std::find(entries.begin(), entries.end(), entry) != entries.end())
        return false;
    entries.push_back(entry);
    return true;
}

// Removes the newest entry without checking which name it belongs to, so names must be left in the
// reverse order of entering.
void WorkbookHelper::PopDefinedName()
{
    std::vector<NameEntry>& entries = NameGuard();
    if (!entries.empty())
        entries.pop_back();
}

CellContentBase* WorkbookHelper::GetArgumentReference(CellContentBase* argument, CellContext* context)
{
    auto* indirect = DynamicCast<CellIndirectContent>(argument);
    if (!indirect)
        return argument;
    // An indirect content without a target is returned itself, so the caller still has the
    // argument to work with.
    CellContentBase* target = indirect->GetReferenceTarget(context);
    return target ? target : argument;
}

} // namespace kelmo
