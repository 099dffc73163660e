/*
 * Turns a criterion such as ">=10" or "a*" into an operator with a typed operand and tests cells
 * against it. SetupCritera reduces the criterion value and hands texts to SetupCriteriaFromText,
 * which splits off the operator and parses the rest. MatchCellContent then picks the test by
 * operand type. Two shortcuts avoid testing each cell: equality criteria give a key to compare
 * with cell keys, and CountFromStats answers from counts taken beforehand. A change to a matching
 * rule has to be carried into both shortcuts.
 */
#include "Engine/Spreadsheet/Functions/Statistics/CellCriteria.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Spreadsheet/Formula/BNFHelper.h"
#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/Formula/CellValueContents.h"
#include "Engine/Spreadsheet/Functions/Statistics/CriteriaIndex.h"
#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"
#include "Platform/Foundation/Unicode.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace kelmo {

// ---- WildcardPattern

char16_t WildcardPattern::UpperUnit(char16_t unit)
{
    // Half of a surrogate pair has no upper case of its own, so it stays as it is.
    if (unit >= 0xD800 && unit <= 0xDFFF)
        return unit;
    const char32_t upper = Unicode::ToUpper(char32_t(unit));
    // An upper case form that does not fit one ordinary unit is ignored. Folding thus keeps the
    // length of a text, which the positions in Matches rely on.
    return upper <= 0xFFFF && !(upper >= 0xD800 && upper <= 0xDFFF) ? char16_t(upper) : unit;
}

// Cuts the pattern at each star into segments that must appear in order: "ab*c?" gives "AB" and
// "C?". There is always at least one segment, and a star at either end or next to another star
// leaves an empty one.
WildcardPattern::WildcardPattern(std::u16string_view pattern)
{
    if (pattern.size() > kMaxUnits)
        pattern = pattern.substr(0, kMaxUnits);
    m_segments.emplace_back();
    for (size_t i = 0; i < pattern.size(); ++i) {
        char16_t unit = pattern[i];
        if (unit == u'*') {
            m_bHasRun = true;
            m_segments.emplace_back();
            continue;
        }
        bool any = unit == u'?';
        // A tilde makes the next unit literal, so "~*" stands for a star and "~~" for a tilde. A
        // tilde at the very end has nothing to protect and is dropped.
        if (unit == u'~') {
            if (++i == pattern.size())
                break;
            unit = pattern[i];
            any = false;
        }
        Segment& segment = m_segments.back();
        // The flag, not the stored unit, marks a wildcard: an escaped question mark is stored as
        // the same unit with the flag false.
        segment.units.push_back(any ? u'?' : UpperUnit(unit));
        segment.any.push_back(any);
    }
    for (Segment& segment : m_segments) {
        // anyMask must be complete before the next loop copies it into the masks of the units; in
        // one joint loop a unit would miss the question marks that follow it.
        for (size_t i = 0; i < segment.units.size(); ++i) {
            if (segment.any[i])
                segment.anyMask[i / 64] |= uint64_t(1) << (i % 64);
        }
        for (size_t i = 0; i < segment.units.size(); ++i) {
            if (segment.any[i])
                continue;
            // The first occurrence of a unit starts from anyMask and later ones add their bit. For
            // "A?A" anyMask is binary 010 and the mask of A ends as 111.
            auto [entry, added] = segment.masks.try_emplace(segment.units[i], segment.anyMask);
            entry->second[i / 64] |= uint64_t(1) << (i % 64);
        }
    }
}

// Compares unit by unit without folding, so the text has to be in upper case already. A segment
// that would run past the end of the text does not match.
bool WildcardPattern::MatchesAt(const Segment& segment, std::u16string_view text, size_t position)
{
    if (position + segment.units.size() > text.size())
        return false;
    for (size_t i = 0; i < segment.units.size(); ++i) {
        if (!segment.any[i] && segment.units[i] != text[position + i])
            return false;
    }
    return true;
}

// Gives the leftmost start at or after from where the whole segment ends no later than end, or
// npos. An empty segment fits at once.
size_t WildcardPattern::Find(const Segment& segment, std::u16string_view text, size_t from, size_t end)
{
    const size_t length = segment.units.size();
    if (length == 0)
        return from <= end ? from : std::u16string_view::npos;
    const size_t words = (length + 63) / 64;
    const size_t last = length - 1;
    Mask state {};
    for (size_t j = from; j < end; ++j) {
        // Shift-and: bit i of the state says the segment's first i + 1
        // units end at j.
        uint64_t carry = 1;
        // The carry starts at 1 so that a new match can begin at every unit, and then takes the
        // top bit of each word into the next. Looking for "AB" in "AAB", the state goes 01, 01,
        // 10; bit 1 is set at j = 2, so the start is 2 + 1 - 2 = 1.
        for (size_t w = 0; w < words; ++w) {
            const uint64_t next = state[w] >> 63;
            state[w] = (state[w] << 1) | carry;
            carry = next;
        }
        auto found = segment.masks.find(text[j]);
        // A unit the segment does not contain can still stand at its question marks, which is what
        // anyMask allows.
        const Mask& mask = found == segment.masks.end() ? segment.anyMask : found->second;
        for (size_t w = 0; w < words; ++w)
            state[w] &= mask[w];
        if (state[last / 64] & (uint64_t(1) << (last % 64)))
            return j + 1 - length;
    }
    return std::u16string_view::npos;
}

bool WildcardPattern::Matches(std::u16string_view original) const
{
    // Works on a folded copy, since the pattern was folded when it was built; together they make
    // the match ignore case.
    std::u16string text(original);
    for (char16_t& unit : text)
        unit = UpperUnit(unit);
    const size_t n = text.size();
    // Without a star the single segment must cover the whole text, so the lengths have to be
    // equal.
    if (!m_bHasRun)
        return n == m_segments.front().units.size() && MatchesAt(m_segments.front(), text, 0);
    const Segment& first = m_segments.front();
    const Segment& final = m_segments.back();
    // The first and the last segment may not share units: "ab*ba" does not match "aba", because 3
    // is less than 2 + 2.
    if (n < first.units.size() + final.units.size())
        return false;
    if (!MatchesAt(first, text, 0) || !MatchesAt(final, text, n - final.units.size()))
        return false;
    // Each middle segment at its leftmost place: any later fit leaves less
    // room to the rest, so no second try is ever needed.
    size_t position = first.units.size();
    // The middle segments may use only the room between the first and the last one, which are
    // already fixed in place.
    const size_t end = n - final.units.size();
    for (size_t s = 1; s + 1 < m_segments.size(); ++s) {
        const Segment& segment = m_segments[s];
        if (segment.units.empty())
            continue;
        const size_t found = Find(segment, text, position, end);
        if (found == std::u16string_view::npos)
            return false;
        position = found + segment.units.size();
    }
    return true;
}

// ---- CellCriteria

CellCriteria::CellCriteria(int32_t type, const String* text)
    : m_eType(type),
      m_psValue(text ? RefPtr<String>(text->Copy()) : nullptr),
      m_eOperandType(1)
{
}

CellCriteria::CellCriteria(int32_t type, int32_t operandType, double value)
    : m_eType(type),
      m_eOperandType(operandType),
      m_dValue(value)
{
}

// The unnamed bool carries no information; it selects this overload instead of the one that takes
// a double.
CellCriteria::CellCriteria(int32_t type, int32_t errorCode, bool)
    : m_eType(type),
      m_eOperandType(7),
      m_eErrorValue(errorCode)
{
}

int32_t CellCriteria::GetOperatorType(std::u16string_view text, size_t* operandStart)
{
    *operandStart = 0;
    if (text.empty())
        return -1;
    // The two-unit operators are tried first; otherwise ">=5" would be read as ">" with the
    // operand "=5".
    if (text.size() >= 2) {
        const std::u16string_view two = text.substr(0, 2);
        const int32_t code = two == u">=" ? kGreaterOrEqual
            : two == u"<="                ? kLessOrEqual
            : two == u"<>"                ? kNotEqual
                                          : -1;
        if (code >= 0) {
            *operandStart = 2;
            return code;
        }
    }
    const int32_t code = text[0] == u'>' ? kGreater : text[0] == u'<' ? kLess : text[0] == u'=' ? kEqual : -1;
    if (code >= 0)
        *operandStart = 1;
    return code;
}

RefPtr<CellCriteria> CellCriteria::SetupCriteriaFromText(CellContext* context, const String* text)
{
    const std::u16string_view whole = text ? text->View() : std::u16string_view();
    size_t start = 0;
    int32_t type = GetOperatorType(whole, &start);
    // A criterion without an operator asks for equality, so "5" means the same as "=5".
    if (type < 0)
        type = kEqual;
    Ref<String> operand = String::Create(whole.substr(start));
    if (operand->View().empty()) {
        // The empty text alone matches the empty cells and the empty texts;
        // "=" and "<>" tell cells that hold nothing from all the others.
        if (start == 0)
            return adoptRef(new CellCriteria(kTextEqual, operand.get()));
        Ref<CellCriteria> blank = adoptRef(new CellCriteria(type, 0, 0.0));
        // The flag is set for "=" and "<>" alone. An ordering without an operand, such as ">",
        // keeps operand type 0 and is handled by the comparisons in MatchText.
        blank->m_bBlankOperand = type == kEqual || type == kNotEqual;
        return blank;
    }
    // The operand reads as a typed entry would; a formula stays text.
    Worksheet* sheet = context ? context->GetWorksheet() : nullptr;
    // Without a sheet nothing is parsed and the operand stays text; MatchText still reads a number
    // from such a text when an ordering meets a number cell.
    RefPtr<Cell> cell = sheet && operand->View()[0] != u'='
        ? RefPtr<Cell>(BNFHelper::CellFromText(sheet, operand.get(), nullptr, true))
        : nullptr;
    CellContentBase* content = cell ? cell->GetCellContent_() : nullptr;
    // These are base type codes and differ from those of GetCellContentType: here 6 is a number
    // and 8 a logical, there 2 and 6. ">=10" becomes kGreaterOrEqual with operand type 2 and the
    // value 10.
    switch (content ? content->GetCellBaseType() : 7) {
    case 6:
        return adoptRef(new CellCriteria(type, 2, content->GetNumberValue(nullptr, nullptr, nullptr)));
    case 8:
        return adoptRef(new CellCriteria(type, 6, content->GetLogicalValue(nullptr, nullptr, nullptr) ? 1.0 : 0.0));
    case 9:
        return adoptRef(new CellCriteria(type, content->GetErrorValue(nullptr, nullptr), true));
    default:
        break;
    }
    // Equality with a text moves to the operators that use wildcards. Orderings keep theirs and
    // compare the text as a whole.
    if (type == kEqual)
        type = kTextEqual;
    else if (type == kNotEqual)
        type = kTextNotEqual;
    return adoptRef(new CellCriteria(type, operand.get()));
}

// Null comes back in two cases: for a missing value, with error left alone, and for a text over
// kMaxCriterionLength, with error set to 3. A caller has to look at error to tell them apart.
RefPtr<CellCriteria> CellCriteria::SetupCritera(
    CellContext* context, CellContentBase* value, CellStack* stack, int32_t* error)
{
    if (!value)
        return nullptr;
    // A range stands for the cell where it meets the formula's row or
    // column; meeting neither gives the value #VALUE!, which as a criterion
    // matches the cells holding #VALUE!.
    if (WorkbookHelper::HasNoValueToUse(value, context))
        return adoptRef(new CellCriteria(kEqual, 3, true));
    RefPtr<CellContentBase> reduced = WorkbookHelper::GetValueToUse(value, context);
    switch (WorkbookHelper::GetCellContentType(reduced.get(), context, stack)) {
    case 7:
        return adoptRef(new CellCriteria(kEqual, reduced->GetErrorValue(context, stack), true));
    case 1: {
        RefPtr<String> text = reduced->GetTextValue(context, stack, nullptr);
        if (text && text->View().size() > kMaxCriterionLength) {
            if (error)
                *error = 3;
            return nullptr;
        }
        return SetupCriteriaFromText(context, text.get());
    }
    default: {
        // Numbers, logicals and empty cells become plain equality. An empty cell gives operand
        // type 0 without a text or the blank flag, so it equals cells holding 0 as well as empty
        // cells and empty texts.
        const int32_t type = WorkbookHelper::GetCellContentType(reduced.get(), context, stack);
        return adoptRef(new CellCriteria(kEqual, type,
            type == 0 ? 0.0 : WorkbookHelper::GetCellContentValueAsNumber(reduced.get(), context, stack, nullptr)));
    }
    }
}

// The order is negative, zero or positive as the cell lies below, at or above the operand. The two
// text operators have no order and give false.
bool CellCriteria::Compare(int32_t order) const
{
    switch (m_eType) {
    case kEqual:
        return order == 0;
    case kNotEqual:
        return order != 0;
    case kLess:
        return order < 0;
    case kGreater:
        return order > 0;
    case kLessOrEqual:
        return order <= 0;
    case kGreaterOrEqual:
        return order >= 0;
    default:
        return false;
    }
}

bool CellCriteria::MatchNumber(int32_t cellType, double number) const
{
    // A NaN is neither less nor greater, so it ends up as equal; CountFromStats has to follow this
    // with nanNumbers.
    if (cellType == 2)
        return Compare(number < m_dValue ? -1 : number > m_dValue ? 1 : 0);
    return cellType == 0 && m_eType == kNotEqual;
}

bool CellCriteria::MatchLogical(int32_t cellType, bool flag) const
{
    if (cellType == 6)
        return m_eType == kEqual ? flag == (m_dValue != 0) : m_eType == kNotEqual && flag != (m_dValue != 0);
    return cellType == 0 && m_eType == kNotEqual;
}

bool CellCriteria::MatchErrorValue(int32_t cellType, int32_t code) const
{
    if (cellType != 0 && cellType != 7)
        return false;
    // An empty cell takes part as code 0, so it differs from any operand with a real error code.
    // Orderings match no error.
    const bool equal = (cellType == 0 ? 0 : code) == m_eErrorValue;
    return m_eType == kEqual ? equal : m_eType == kNotEqual && !equal;
}

bool CellCriteria::MatchText(CellContext* context, CellContentBase* value, int32_t cellType, CellStack* stack)
{
    if (m_bBlankOperand)
        return (cellType == 0) == (m_eType == kEqual);
    if (m_eType != kTextEqual && m_eType != kTextNotEqual) {
        if (cellType == 2) {
            // Without a stored text the operand stays 0, so ">" alone accepts a cell holding 5.
            double operand = 0;
            if (m_psValue)
                WorkbookHelper::NumberFromString(m_psValue.get(), &operand);
            const double number = value->GetNumberValue(context, stack, nullptr);
            return Compare(number < operand ? -1 : number > operand ? 1 : 0);
        }
        // Other cells: a text cell compares as text without regard to case;
        // an empty cell equals the empty operand; logicals and errors only
        // differ from an empty operand.
        const bool emptyOperand = !m_psValue || m_psValue->View().empty();
        if (cellType == 1) {
            RefPtr<String> text = value->GetTextValue(context, stack, nullptr);
            const bool emptyText = !text || text->View().empty();
            // Any text sorts after the empty one.
            if (emptyOperand || emptyText)
                return Compare(emptyText == emptyOperand ? 0 : emptyText ? -1 : 1);
            return Compare(MobileHelper::CompareStringsNoCase(text.get(), m_psValue.get()));
        }
        if (cellType == 0)
            return emptyOperand && m_eType == kEqual;
        return emptyOperand && m_eType == kNotEqual;
    }
    RefPtr<String> text = WorkbookHelper::GetCellContentValueAsText(value, context, 1, stack, nullptr);
    const bool emptyText = !text || text->View().empty();
    const bool emptyOperand = !m_psValue || m_psValue->View().empty();
    if (emptyText)
        return m_eType == kTextEqual && emptyOperand;
    // Only texts match a text: a number, a logical or an error is none,
    // whatever it shows ("*" counts the text cells).
    if (cellType != 1)
        return m_eType == kTextNotEqual;
    // Built when the first filled text cell is tested and kept for the following ones, as the
    // operand does not change between them.
    if (!m_paWildcardParts)
        m_paWildcardParts = std::make_unique<WildcardPattern>(m_psValue ? m_psValue->View() : std::u16string_view());
    const bool matched = m_paWildcardParts->Matches(text->View());
    return m_eType == kTextEqual ? matched : !matched;
}

bool CellCriteria::MatchCellContent(CellContext* context, CellContentBase* value, CellStack* stack)
{
    const int32_t cellType = WorkbookHelper::GetCellContentType(value, context, stack);
    // The operand's type picks the test. The cell's value is read only when its type fits;
    // otherwise a filler is passed, and the test decides by the cell type alone.
    switch (m_eOperandType) {
    case 0:
    case 1:
        return MatchText(context, value, cellType, stack);
    case 2:
        return MatchNumber(cellType, cellType == 2 ? value->GetNumberValue(context, stack, nullptr) : 0);
    case 6:
        return MatchLogical(cellType, cellType == 6 && value->GetLogicalValue(context, stack, nullptr));
    case 7:
        return MatchErrorValue(cellType, cellType == 7 ? value->GetErrorValue(context, stack) : 0);
    default:
        return false;
    }
}

// ---- Classes of cells and summaries

namespace {

void AppendCriteriaNumberKey(std::u16string& key, double value)
{
    // Equal numbers share a key: -0 is 0.
    const uint64_t bits = std::bit_cast<uint64_t>(value == 0 ? 0.0 : value);
    // Four units, highest bits first, so each number takes the same room in a key: 1.0 becomes
    // 3FF0, 0, 0, 0 in hexadecimal.
    for (int shift = 48; shift >= 0; shift -= 16)
        key.push_back(char16_t(bits >> shift));
}

void AppendCriteriaTextKey(std::u16string& key, std::u16string_view text)
{
    // The length goes first, in two units, so that joined keys stay distinct: "ab" then "c"
    // differs from "a" then "bc".
    key.push_back(char16_t(text.size() >> 16));
    key.push_back(char16_t(text.size()));
    for (char16_t unit : text)
        key.push_back(WildcardPattern::UpperUnit(unit));
}

bool IsCriteriaWildcardText(std::u16string_view text)
{
    // The tilde counts too, because it changes how the unit after it is read.
    return text.find_first_of(u"*?~") != std::u16string_view::npos;
}

} // namespace

// Names the kind of key an equality criterion can be looked up by, or gives 0 when cells must be
// tested one at a time.
char16_t CellCriteria::GetGroupFamily() const
{
    // A NaN operand would compare equal to every number, which a key for one value cannot express.
    if (m_eOperandType == 2 && m_eType == kEqual && !std::isnan(m_dValue))
        return u'N';
    if (m_eOperandType == 6 && m_eType == kEqual)
        return u'L';
    // Error 0 would be an empty cell's.
    if (m_eOperandType == 7 && m_eType == kEqual && m_eErrorValue != 0)
        return u'E';
    // Wildcards match many texts, and a text over kMaxUnits is cut by WildcardPattern, so neither
    // can be found by one exact key.
    if (m_eOperandType == 1 && m_eType == kTextEqual && m_psValue && !m_psValue->View().empty()
        && m_psValue->View().size() <= WildcardPattern::kMaxUnits && !IsCriteriaWildcardText(m_psValue->View()))
        return u'T';
    return 0;
}

// Has to write the same units as AppendCellGroupKey does for a matching cell. The family letter is
// not part of the key, so keys of different families must be kept apart by the caller.
void CellCriteria::AppendGroupKey(std::u16string& key) const
{
    switch (GetGroupFamily()) {
    case u'N':
        return AppendCriteriaNumberKey(key, m_dValue);
    case u'L':
        key.push_back(m_dValue != 0 ? u'1' : u'0');
        return;
    case u'E':
        key.push_back(char16_t(uint32_t(m_eErrorValue) >> 16));
        key.push_back(char16_t(m_eErrorValue));
        return;
    case u'T':
        return AppendCriteriaTextKey(key, m_psValue->View());
    default:
        return;
    }
}

// Returns false, with the key unchanged, when the cell cannot belong to the family.
bool CellCriteria::AppendCellGroupKey(
    char16_t family, CellContentBase* value, CellContext* context, CellStack* stack, std::u16string& key)
{
    const int32_t type = WorkbookHelper::GetCellContentType(value, context, stack);
    switch (family) {
    case u'N': {
        if (type != 2)
            return false;
        const double number = value->GetNumberValue(context, stack, nullptr);
        // A NaN equals every number: the builder refuses such ranges.
        AppendCriteriaNumberKey(key, number);
        return true;
    }
    case u'L':
        if (type != 6)
            return false;
        key.push_back(value->GetLogicalValue(context, stack, nullptr) ? u'1' : u'0');
        return true;
    case u'E': {
        if (type != 7)
            return false;
        const int32_t code = value->GetErrorValue(context, stack);
        key.push_back(char16_t(uint32_t(code) >> 16));
        key.push_back(char16_t(code));
        return true;
    }
    case u'T': {
        RefPtr<String> text = WorkbookHelper::GetCellContentValueAsText(value, context, 1, stack, nullptr);
        if (!text || text->View().empty())
            return false;
        AppendCriteriaTextKey(key, text->View());
        return true;
    }
    default:
        return false;
    }
}

// Gives the count that testing each cell would give, or false with a count of 0 when the summary
// cannot decide and the cells themselves are needed.
bool CellCriteria::CountFromStats(const CriteriaCellStats& stats, double* count) const
{
    *count = 0;
    // Number cells against a number: counts below, equal to and above it
    // from the sorted numbers (a NaN cell compares equal).
    auto numbers = [&](double operand) {
        const auto& sorted = stats.sortedNumbers;
        // With the sorted numbers 1, 2, 2, 5 and the operand 2, one lies below, two are equal and
        // one is above. Asking Compare about each group then gives 2 + 1 = 3 for ">=2".
        const auto low = std::lower_bound(sorted.begin(), sorted.end(), operand);
        const auto high = std::upper_bound(low, sorted.end(), operand);
        const double below = double(low - sorted.begin());
        const double equal = double(high - low) + stats.nanNumbers;
        const double above = double(sorted.end() - high);
        double total = 0;
        total += Compare(-1) ? below : 0;
        total += Compare(0) ? equal : 0;
        total += Compare(1) ? above : 0;
        return total;
    };
    switch (m_eOperandType) {
    case 2:
        // A NaN has no place in the sorted order, so the binary search could not answer for it.
        if (std::isnan(m_dValue))
            return false;
        *count = numbers(m_dValue) + (m_eType == kNotEqual ? stats.emptyCells : 0);
        return true;
    case 6: {
        // The flag is the index into the logical counts, so 1 - flag is the opposite value. Empty
        // cells join it for "<>", as in MatchLogical.
        const int32_t flag = m_dValue != 0 ? 1 : 0;
        *count = m_eType == kEqual ? stats.logicals[flag]
            : m_eType == kNotEqual ? stats.logicals[1 - flag] + stats.emptyCells
                                   : 0;
        return true;
    }
    case 7: {
        auto it = stats.errors.find(m_eErrorValue);
        // Empty cells count as code 0, as in MatchErrorValue; they are in the total for others as
        // well, so subtracting same leaves the right rest.
        const double same = (it == stats.errors.end() ? 0 : it->second) + (m_eErrorValue == 0 ? stats.emptyCells : 0);
        const double others = stats.errorCells + stats.emptyCells - same;
        *count = m_eType == kEqual ? same : m_eType == kNotEqual ? others : 0;
        return true;
    }
    case 0:
    case 1:
        break;
    default:
        return false;
    }
    if (m_bBlankOperand) {
        // Everything but the empty cells adds up here, empty texts included, because "<>" alone
        // asks only whether a cell holds something.
        const double filled = double(stats.sortedNumbers.size()) + stats.nanNumbers + stats.logicals[0]
            + stats.logicals[1] + stats.errorCells + stats.emptyTexts + stats.texts;
        *count = m_eType == kEqual ? stats.emptyCells : filled;
        return true;
    }
    // An ordering with an empty operand sets numbers against 0, takes empty texts as equal and
    // places filled texts above, as MatchText does. So ">" alone counts the numbers above 0 and
    // the filled texts.
    const bool emptyOperand = !m_psValue || m_psValue->View().empty();
    if (m_eType == kTextEqual || m_eType == kTextNotEqual) {
        if (emptyOperand || GetGroupFamily() != u'T')
            return false;
        std::u16string key;
        AppendCriteriaTextKey(key, m_psValue->View());
        // The two length units are cut off again, since forms is looked up by the folded text
        // alone.
        auto it = stats.forms.find(key.substr(2));
        const double matched = it == stats.forms.end() ? 0 : it->second;
        *count = m_eType == kTextEqual ? matched : stats.cells - stats.emptyForms - matched;
        return true;
    }
    // An ordering against a text needs the collator cell by cell.
    if (!emptyOperand)
        return false;
    *count = numbers(0) + (Compare(0) ? stats.emptyTexts : 0) + (Compare(1) ? stats.texts : 0)
        + (m_eType == kEqual ? stats.emptyCells : 0)
        + (m_eType == kNotEqual ? stats.errorCells + stats.logicals[0] + stats.logicals[1] : 0);
    return true;
}

} // namespace kelmo
