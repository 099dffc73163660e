/*
 * Turns a formula's text into a tree of content nodes in a single pass by recursive descent. Parse
 * screens the text and runs a Reader over it. ReadExpression gathers terms and operators, ReadTerm
 * picks a method by the term's first character, and brackets, signs and call arguments lead back
 * into those two. The methods share a cursor, a depth count and a cookie that collects the number
 * format. A null result from any of them gives up the whole formula, as no caller tries another
 * reading, so cursor and depth need no restoring on failure.
 */
#include "Engine/Spreadsheet/Formula/FileFormulaParser.h"

#include "Engine/Base/Grammar/BNFStream.h"
#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Spreadsheet/Formats/CellNumberFormat.h"
#include "Engine/Spreadsheet/Formula/BNFHelper.h"
#include "Engine/Spreadsheet/Formula/BNFReferenceCreators.h"
#include "Engine/Spreadsheet/Formula/CellDefinedName.h"
#include "Engine/Spreadsheet/Formula/CellFunctionContent.h"
#include "Engine/Spreadsheet/Formula/CellOperationContent.h"
#include "Engine/Spreadsheet/Formula/CellRange.h"
#include "Engine/Spreadsheet/Formula/CellReference.h"
#include "Engine/Spreadsheet/Formula/CellValueContents.h"
#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"
#include "Engine/SpreadsheetBase/ReferenceCharacters.h"
#include "Platform/Foundation/Unicode.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace kelmo {

namespace {

// Nesting (brackets, calls, signs) past this is left to the grammar, which
// has its own limits; files rarely nest this deep.
constexpr int kMaxNesting = 64;

// The test is on single UTF-16 units, and every unit from 0x80 up passes, so a character stored as
// a surrogate pair counts as two name characters.
bool IsNameStart(char16_t c)
{
    return IsReferenceLetter(c) || c == u'_' || c >= 0x80;
}

// Digits and dots count only after the first character: "_a.b2" is one name, while "2a" starts as
// a number and ".a" as a lone dot.
bool IsNamePart(char16_t c)
{
    return IsNameStart(c) || IsReferenceDigit(c) || c == u'.';
}

// First characters only. "<" and ">" may open a two-character operator, which ReadBinaryOperator
// sorts out.
bool IsBinaryOperatorStart(char16_t c)
{
    return c == u'+' || c == u'-' || c == u'*' || c == u'/' || c == u'^' || c == u'&' || c == u'=' || c == u'<'
        || c == u'>';
}

// The operator codes, looked up once through the grammar's own tables.
struct OperatorCodes {
    // + - * / ^ & = < > <> <= >=
    std::array<int32_t, 12> binary {};
    int32_t negate = 0;
    int32_t plus = 0;

    OperatorCodes()
    {
        static constexpr std::u16string_view kTexts[]
            = { u"+", u"-", u"*", u"/", u"^", u"&", u"=", u"<", u">", u"<>", u"<=", u">=" };
        for (size_t i = 0; i < binary.size(); ++i) {
            Ref<String> text = String::Create(kTexts[i]);
            WorkbookHelper::IsOperatorString(text.get(), &binary[i]);
        }
        Ref<String> minus = String::Create(u"-");
        Ref<String> add = String::Create(u"+");
        WorkbookHelper::IsUnaryOperatorString(minus.get(), &negate);
        WorkbookHelper::IsUnaryOperatorString(add.get(), &plus);
    }
};

// A function-local static is built on the first call, and the language makes that happen once even
// when several threads arrive together.
const OperatorCodes& Codes()
{
    static const OperatorCodes codes;
    return codes;
}

// One reader serves one text: the cursor only moves forward and nothing resets it. A method that
// returns a node has left the cursor just past what it read; after a null the cursor and depth
// mean nothing. The text is a view and the cookie a reference, so both must outlive the reader.
class Reader {
public:
    Reader(std::u16string_view text, SpreadsheetBNFCreateObjectCookie& cookie) : m_text(text), m_cookie(cookie) { }

    // FORMULA: "=" then a value that ends the text.
    RefPtr<CellContentBase> ReadFormula()
    {
        if (At(0) != u'=')
            return nullptr;
        m_i = 1;
        RefPtr<CellContentBase> value = ReadExpression();
        // The end check refuses leftovers. In "=1)" the expression stops at ")" with the cursor at
        // 2 while the size is 3, so the result is null.
        return value && m_i == m_text.size() ? value : nullptr;
    }

private:
    // Gives 0 past the end, so lookahead needs no bounds check. A zero character in the text looks
    // the same, which is why end-of-text tests compare the index with the size.
    char16_t At(size_t index) const { return index < m_text.size() ? m_text[index] : 0; }

    // What may follow an operand for this reader to be sure the grammar
    // ends the operand there too.
    bool EndsOperand(size_t index) const
    {
        if (index >= m_text.size())
            return true;
        const char16_t c = m_text[index];
        return c == u')' || c == u',' || IsBinaryOperatorStart(c);
    }

    Ref<String> Slice(size_t from, size_t to) const { return String::Create(m_text.substr(from, to - from)); }

    // FORMULA_EXPRESSION: a term and its (operator, term) repeats in
    // precedence order, as the grammar's creator builds them.
    RefPtr<CellContentBase> ReadExpression()
    {
        // The whole formula takes one level, a bracket or a sign one more, and a call with
        // arguments two, one here and one in ReadCall. So 63 nested brackets still fit in 64 and
        // the next pair does not.
        if (++m_depth > kMaxNesting)
            return nullptr;
        RefPtr<CellContentBase> first = ReadTerm();
        // A single term is returned as it is, with no operation node around it.
        if (!first || !IsBinaryOperatorStart(At(m_i))) {
            --m_depth;
            return first;
        }
        std::vector<RefPtr<CellContentBase>> operands;
        std::vector<int32_t> ops;
        operands.push_back(std::move(first));
        // Operands stay one longer than operators, and ops[k] stands between operands[k] and
        // operands[k + 1]. "=1+2*3" gives operands 1, 2, 3 and operators +, *.
        while (IsBinaryOperatorStart(At(m_i))) {
            ops.push_back(ReadBinaryOperator());
            RefPtr<CellContentBase> next = ReadTerm();
            if (!next)
                return nullptr;
            operands.push_back(std::move(next));
        }
        RefPtr<CellContentBase> lhs, rhs;
        int32_t op = -1;
        // Yields only the two sides and the operator of the topmost operation; the root node is
        // made here from them. For "1+2*3" those are 1, + and the node for 2*3.
        WorkbookHelper::BuildOperatorTree(operands, ops, &lhs, &op, &rhs);
        --m_depth;
        return adoptRef(new CellOperationContent(nullptr, std::move(lhs), op, std::move(rhs)));
    }

    // The grammar's order: "+-*/^&=" one character, then "<>", "<=", ">=",
    // then "<" or ">".
    int32_t ReadBinaryOperator()
    {
        const OperatorCodes& codes = Codes();
        const char16_t c = m_text[m_i++];
        switch (c) {
        case u'+':
            return codes.binary[0];
        case u'-':
            return codes.binary[1];
        case u'*':
            return codes.binary[2];
        case u'/':
            return codes.binary[3];
        case u'^':
            return codes.binary[4];
        case u'&':
            return codes.binary[5];
        case u'=':
            return codes.binary[6];
        default:
            break;
        }
        // The two-character forms are tried first; otherwise "<=" would be read as "<" and the "="
        // left over would fail as a term.
        const char16_t next = At(m_i);
        if (c == u'<' && next == u'>')
            return ++m_i, codes.binary[9];
        if (c == u'<' && next == u'=')
            return ++m_i, codes.binary[10];
        if (c == u'>' && next == u'=')
            return ++m_i, codes.binary[11];
        return c == u'<' ? codes.binary[7] : codes.binary[8];
    }

    // The first character alone decides which method runs. White space, "{" and "[" match none and
    // give null.
    RefPtr<CellContentBase> ReadTerm()
    {
        const char16_t c = At(m_i);
        if (c == u'+' || c == u'-')
            return ReadUnary();
        if (c == u'(')
            return ReadBracketed();
        if (c == u'"')
            return ReadString();
        if (c == u'#')
            return ReadError();
        if (IsReferenceDigit(c) || c == u'.')
            return ReadNumber();
        if (c == u'\'')
            return ReadQuotedSheetReference();
        if (c == u'$' || IsNameStart(c))
            return ReadNameOrReference();
        return nullptr;
    }

    // UNARY_EQUATION: the sign and the term after it.
    RefPtr<CellContentBase> ReadUnary()
    {
        const int32_t code = m_text[m_i++] == u'-' ? Codes().negate : Codes().plus;
        if (++m_depth > kMaxNesting)
            return nullptr;
        RefPtr<CellContentBase> operand = ReadTerm();
        --m_depth;
        if (!operand)
            return nullptr;
        return adoptRef(new CellOperationContent(nullptr, nullptr, code, std::move(operand)));
    }

    RefPtr<CellContentBase> ReadBracketed()
    {
        ++m_i;
        RefPtr<CellContentBase> value = ReadExpression();
        if (!value || At(m_i) != u')')
            return nullptr;
        ++m_i;
        if (!EndsOperand(m_i))
            return nullptr;
        // The mark goes on the inner node, with no node made for the brackets. "((1))" marks the
        // same number twice, so the tree does not show how many pairs there were.
        value->SetBracketed(true);
        return value;
    }

    // QUOTED_STRING_CONSTANT: doubled quotes made single; an unclosed
    // string is the grammar's to judge.
    RefPtr<CellContentBase> ReadString()
    {
        std::u16string value;
        size_t i = m_i + 1;
        for (;;) {
            if (i >= m_text.size())
                return nullptr;
            // A quote followed by another is data: the first is skipped and the second stored, so
            // "a""b" between its outer quotes gives a"b. A quote followed by anything else closes
            // the string, which makes "" the empty string.
            if (m_text[i] == u'"') {
                if (At(i + 1) != u'"')
                    break;
                ++i;
            }
            value.push_back(m_text[i++]);
        }
        m_i = i + 1;
        if (!EndsOperand(m_i))
            return nullptr;
        Ref<String> string = String::Create(value);
        return adoptRef(new CellStringContent(nullptr, string.get(), true));
    }

    // ERROR_CONSTANT, written as the grammar lists them (case as written).
    RefPtr<CellContentBase> ReadError()
    {
        static constexpr std::u16string_view kErrors[]
            = { u"#NULL!", u"#DIV/0!", u"#VALUE!", u"#REF!", u"#NAME?", u"#NUM!", u"#N/A", u"#GETTING_DATA" };
        for (std::u16string_view error : kErrors) {
            // Matching the whole text at once keeps the "/" in "#DIV/0!" and "#N/A" from being
            // taken as division.
            if (m_text.substr(m_i, error.size()) != error || !EndsOperand(m_i + error.size()))
                continue;
            Ref<String> text = String::Create(error);
            m_i += error.size();
            return adoptRef(new CellErrorContent(nullptr, WorkbookHelper::ErrorTypeFromString(text.get())));
        }
        return nullptr;
    }

    // NUMBER_CONSTANT: a percentage, an exponent form or a plain number.
    RefPtr<CellContentBase> ReadNumber()
    {
        const size_t start = m_i;
        size_t i = start;
        while (IsReferenceDigit(At(i)))
            ++i;
        if (At(i) == u'.') {
            ++i;
            while (IsReferenceDigit(At(i)))
                ++i;
        }
        // A lone "." is a number to the grammar; leave it to it.
        if (i == start + 1 && m_text[start] == u'.')
            return nullptr;
        bool percent = false;
        bool exponent = false;
        size_t end = i;
        if (At(i) == u'%') {
            percent = true;
            end = i + 1;
        } else if (At(i) == u'E' || At(i) == u'e') {
            size_t j = i + 1;
            if (At(j) == u'+' || At(j) == u'-')
                ++j;
            // An "E" with no digits after it is not consumed, so in "1E+" the number would end
            // before the "E" and the check below refuses it.
            if (IsReferenceDigit(At(j))) {
                while (IsReferenceDigit(At(j)))
                    ++j;
                exponent = true;
                end = j;
            }
        }
        if (!EndsOperand(end))
            return nullptr;
        m_i = end;
        // The "%" is left out of the text to convert, while an exponent is part of it: "50%"
        // converts "50", "1.5E3" converts all of it.
        Ref<String> covered = Slice(start, percent ? i : end);
        const double value = MobileHelper::DoubleValue(covered.get());
        // The exponent form implies its format even when the number is too
        // large; a percentage too large is #NUM! without one.
        if (exponent && !m_cookie.KeepsNumberLikeFormat())
            m_cookie.SetFormat(CellNumberFormat::CreateScientificFormat(2).get());
        if (!std::isfinite(value))
            return adoptRef(new CellErrorContent(nullptr, 6));
        auto number = adoptRef(new CellNumberContent(nullptr, value, false));
        if (percent) {
            // The node holds the fraction and a percentage mark, 0.5 for "50%". The decimal places
            // below are counted on the number as written, so "12.5%" is judged by 12.5 and not by
            // 0.125.
            number->SetValue(value / 100.0);
            number->SetPercentage(true);
            if (!m_cookie.KeepsNumberLikeFormat())
                m_cookie.SetFormat(
                    CellNumberFormat::CreatePercentageFormat(MobileHelper::DecimalPlaces(value) > 0 ? 2 : 0).get());
        }
        return number;
    }

    // The end of a cell's text as the grammar's cell terminal reads it
    // ([$]1-3 letters[$]1-7 digits not starting with 0, no letter or
    // digit after), or 0.
    size_t CellEnd(size_t i) const
    {
        if (At(i) == u'$')
            ++i;
        size_t letters = 0;
        while (letters < 3 && IsReferenceLetter(At(i)))
            ++i, ++letters;
        if (letters == 0)
            return 0;
        if (At(i) == u'$')
            ++i;
        if (!IsReferenceDigit(At(i)) || At(i) == u'0')
            return 0;
        size_t digits = 0;
        while (digits < 7 && IsReferenceDigit(At(i)))
            ++i, ++digits;
        // Without this test "A1B" would pass as the cell A1 with a tail instead of being read as a
        // name.
        if (IsReferenceDigit(At(i)) || IsReferenceLetter(At(i)))
            return 0;
        return i;
    }

    // The end of a whole column's text ([$]1-3 letters), or 0.
    size_t ColumnEnd(size_t i) const
    {
        if (At(i) == u'$')
            ++i;
        size_t letters = 0;
        while (letters < 3 && IsReferenceLetter(At(i)))
            ++i, ++letters;
        return letters ? i : 0;
    }

    // A cell, a range of cells or of whole columns at the reader's place;
    // none when unsure.
    RefPtr<CellContentBase> ReadLocalReference()
    {
        Worksheet* sheet = m_cookie.GetWorksheet();
        const bool relative = m_cookie.IsRelative();
        const size_t start = m_i;
        // The cell form is tried first, and once it matches there is no fall back to columns. Both
        // ends of a range must be of one kind: "A1:B" and "A:B2" give null.
        if (const size_t end = CellEnd(start)) {
            if (At(end) == u':') {
                const size_t second = CellEnd(end + 1);
                if (!second || !EndsOperand(second))
                    return nullptr;
                m_i = second;
                Ref<String> first = Slice(start, end);
                Ref<String> last = Slice(end + 1, second);
                return CreateLocalArea(CellRange::kArea, first.get(), last.get(), sheet, relative);
            }
            if (!EndsOperand(end))
                return nullptr;
            m_i = end;
            Ref<String> covered = Slice(start, end);
            return CreateLocalReference(covered.get(), sheet, relative);
        }
        const size_t end = ColumnEnd(start);
        if (!end || At(end) != u':')
            return nullptr;
        const size_t second = ColumnEnd(end + 1);
        if (!second || !EndsOperand(second))
            return nullptr;
        m_i = second;
        Ref<String> first = Slice(start, end);
        Ref<String> last = Slice(end + 1, second);
        return CreateLocalArea(CellRange::kColumns, first.get(), last.get(), sheet, relative);
    }

    // After "name!": a reference, range or deleted place on that sheet.
    RefPtr<CellContentBase> ReadSheetReference(const String* name)
    {
        static constexpr std::u16string_view kDeleted = u"#REF!";
        // The "!" just read keeps the cursor at or before the end of the text, so substr cannot
        // throw; after a final "!" it gives an empty view.
        if (m_text.substr(m_i, kDeleted.size()) == kDeleted) {
            if (!EndsOperand(m_i + kDeleted.size()))
                return nullptr;
            m_i += kDeleted.size();
            return CreateDeletedReference(name, m_cookie.GetWorksheet());
        }
        RefPtr<CellContentBase> reference = ReadLocalReference();
        // The reference is first built on the cookie's sheet and then moved to the named one, so
        // ranges and whole columns need no separate path here.
        if (reference)
            PlaceReferenceOnNamedSheet(*reference, name, m_cookie.GetWorksheet());
        return reference;
    }

    // QUOTED_WORKSHEET_NAME then "!": the inside with doubled apostrophes
    // made single. White space at either end of the inside is the
    // grammar's to judge.
    RefPtr<CellContentBase> ReadQuotedSheetReference()
    {
        std::u16string name;
        size_t i = m_i + 1;
        for (;;) {
            const char16_t c = At(i);
            if (i >= m_text.size() || c == 0)
                return nullptr;
            // Doubled apostrophes work like doubled quotes in a string: 'It''s'!A1 names the sheet
            // It's.
            if (c == u'\'') {
                if (At(i + 1) != u'\'')
                    break;
                ++i;
            }
            name.push_back(m_text[i++]);
        }
        if (name.empty() || BNFStream::IsWhitespace(name.front()) || BNFStream::IsWhitespace(name.back())
            || At(i + 1) != u'!')
            return nullptr;
        m_i = i + 2;
        Ref<String> sheetName = String::Create(name);
        return ReadSheetReference(sheetName.get());
    }

    RefPtr<CellContentBase> ReadNameOrReference()
    {
        const size_t start = m_i;
        size_t end = start;
        while (end < m_text.size() && IsNamePart(m_text[end]))
            ++end;
        // A call comes before a cell (LOG10(2) is a call), a cell or range
        // before a name.
        if (end > start && At(end) == u'(') {
            Ref<String> name = Slice(start, end);
            m_i = end;
            return ReadCall(name.get());
        }
        // Text that starts like a cell is committed to being one. "A1.x" or an unquoted sheet in
        // "Q1!B2" therefore gives null here instead of being read as a name. A "$" cannot be part
        // of a name, so it also leads here.
        if (CellEnd(start) || m_text[start] == u'$' || (ColumnEnd(start) && At(ColumnEnd(start)) == u':'))
            return ReadLocalReference();
        const char16_t next = At(end);
        Ref<String> word = Slice(start, end);
        if (next == u'!') {
            m_i = end + 1;
            return ReadSheetReference(word.get());
        }
        if (!EndsOperand(end))
            return nullptr;
        const std::u16string_view text = word->View();
        if (text == u"TRUE" || text == u"FALSE") {
            m_i = end;
            return adoptRef(new CellLogicalContent(nullptr, text == u"TRUE"));
        }
        // Other letter cases of the logicals are the grammar's to judge.
        if (Unicode::EqualsIgnoringCase(text, u"TRUE") || Unicode::EqualsIgnoringCase(text, u"FALSE"))
            return nullptr;
        // What is left is taken as a defined name without looking it up, so an unknown word still
        // makes a node.
        m_i = end;
        return adoptRef(new CellDefinedName(nullptr, word.get()));
    }

    // FUNCTION: the name, "(", arguments separated by ",", any of them
    // omitted, and ")".
    RefPtr<CellContentBase> ReadCall(const String* name)
    {
        if (++m_depth > kMaxNesting)
            return nullptr;
        ++m_i;
        FunctionArguments arguments;
        if (At(m_i) != u')') {
            for (;;) {
                // A separator or ")" where an argument should start stands for an omitted one,
                // kept as null to hold its position. "F(,1)" and "F(1,)" have two arguments each,
                // "F()" has none.
                if (At(m_i) == u',' || At(m_i) == u')') {
                    arguments.push_back(nullptr);
                } else {
                    RefPtr<CellContentBase> argument = ReadExpression();
                    if (!argument)
                        return nullptr;
                    WorkbookHelper::SetupCellContentOperatorPrecedences(argument.get());
                    arguments.push_back(std::move(argument));
                }
                if (At(m_i) == u')')
                    break;
                if (At(m_i) != u',')
                    return nullptr;
                ++m_i;
            }
        }
        ++m_i;
        if (!EndsOperand(m_i))
            return nullptr;
        --m_depth;
        int32_t function = -1;
        if (WorkbookHelper::IsFunctionName(name, &function))
            return adoptRef(new CellFunctionContent(nullptr, function, std::move(arguments)));
        // A name that is not a known function still makes a call node, which carries the name in
        // place of a code.
        return adoptRef(new CellFunctionContent(nullptr, name, std::move(arguments)));
    }

    std::u16string_view m_text;
    SpreadsheetBNFCreateObjectCookie& m_cookie;
    // Index of the next unread character.
    size_t m_i = 0;
    // Levels now open in ReadExpression, ReadUnary and ReadCall together, which bounds the
    // recursion.
    int m_depth = 0;
};

} // namespace

bool FileFormulaParser::Parse(
    std::u16string_view text, SpreadsheetBNFCreateObjectCookie& cookie, RefPtr<CellContentBase>* content)
{
    *content = nullptr;
    // A plain space is let through because strings and quoted sheet names may hold one; between
    // tokens it makes the reader fail. Other white space is refused anywhere, even inside a
    // string, before characters from 0x80 up could pass as name characters.
    for (char16_t c : text) {
        if (BNFStream::IsWhitespace(c) && c != u' ')
            return false;
    }
    // A scratch cookie: what the constants imply reaches the caller's only
    // when the whole text was read.
    Ref<SpreadsheetBNFCreateObjectCookie> scratch
        = SpreadsheetBNFCreateObjectCookie::Create(cookie.GetWorksheet(), cookie.GetFormat(), cookie.IsRelative());
    Reader reader(text, *scratch);
    RefPtr<CellContentBase> value = reader.ReadFormula();
    if (!value)
        return false;
    // The scratch cookie began with the caller's format and only ReadNumber changes it, so a
    // formula without a percentage or an exponent hands back the same format.
    cookie.SetFormat(scratch->GetFormat());
    cookie.SetFormula(true);
    *content = std::move(value);
    return true;
}

} // namespace kelmo
