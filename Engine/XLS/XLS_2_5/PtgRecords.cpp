/*
 * Reads, writes, renders and describes the tokens of a parsed formula. Rendering works as a stack
 * machine: operands push their text, while operators and functions pop the text of their operands
 * and push the joined result, so tokens have to be rendered in stored order. Whitespace tokens are
 * held aside on the same stack until an operator, a parenthesis or a function places them. Array,
 * memory and label tokens may own a second block of data, read by a separate call after the token
 * itself; m_bHasExtra records that it arrived and decides whether it is written back. Unused bytes
 * and flag bits are mostly kept as read so that they can be written again.
 */
#include "Engine/XLS/XLS_2_5/PtgRecords.h"

#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/XLS/XLSDocHelper.h"
#include "Engine/XLS/XLSFormulaNames.h"
#include "Engine/XLS/XLSFunctionMapper.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace kelmo {

namespace {

std::u16string Ascii(std::string_view text)
{
    // Widens char by char, which is right only for 7-bit text; the caller here passes decimal
    // digits.
    return std::u16string(text.begin(), text.end());
}

// A code without a known text returns false and leaves text alone, and the callers then give up
// rendering instead of inventing an error name.
bool ErrorText(uint8_t code, std::u16string& text)
{
    const char16_t* error = XLSDocHelper::BErrToText(code);
    if (!error)
        return false;
    text = error;
    return true;
}

// Reads a ShortXLUnicodeString (cch 1 byte) or XLUnicodeString (cch 2).
std::u16string ReadCharacters(BaseBinaryInputStream* stream, uint32_t cch, uint8_t& flags)
{
    // The count comes before this byte and is read by the caller, since its width differs: one
    // byte in PtgStr, two in an array's string. The whole byte is handed back, not just bit 0, so
    // that WriteCharacters can put the other bits out again.
    flags = stream->ReadByte();
    const bool highByte = (flags & 1) != 0;
    std::u16string text;
    // Every character is read before it is kept: a count past the data
    // fails at the data's end, never allocates for it.
    for (uint32_t i = 0; i < cch; ++i)
        text += highByte ? static_cast<char16_t>(stream->ReadUShort()) : static_cast<char16_t>(stream->ReadByte());
    return text;
}

// The flags byte as read (bit 0 fHighByte), set when a character needs two.
bool WriteCharacters(BaseBinaryOutputStream* stream, const std::u16string& text, uint8_t flags)
{
    // Bit 0 is only ever set here, never cleared: a string read with two-byte characters stays
    // that way even if one byte would do. U+00E9 alone leaves the flag as it was; one U+20AC sets
    // it, and then the whole string takes two bytes a character. The flag must be settled before
    // the first byte goes out.
    for (char16_t c : text)
        flags = static_cast<uint8_t>(c > 0xFF ? flags | 1 : flags);
    const bool highByte = (flags & 1) != 0;
    if (!XLSWrite::U8(stream, flags))
        return false;
    for (char16_t c : text) {
        if (!(highByte ? XLSWrite::U16(stream, c) : XLSWrite::U8(stream, static_cast<uint8_t>(c))))
            return false;
    }
    return true;
}

void Utf16Field(std::string& out, const char* key, const std::u16string& text)
{
    XLSDescribe::Text(out, key, text);
}

} // namespace

// ---- PtgExp, PtgTbl ----

bool PtgExp::ReadFromStream(BaseBinaryInputStream* stream)
{
    // Row first, then column; WriteToStream has to keep the same order.
    m_row = stream->ReadUShort();
    m_col = stream->ReadUShort();
    return true;
}

bool PtgExp::WriteToStream(BaseBinaryOutputStream* stream)
{
    return XLSWrite::U16(stream, m_row) && XLSWrite::U16(stream, m_col);
}

void PtgExp::DescribeFields(std::string& out) const
{
    XLSDescribe::Field(out, "row", m_row);
    XLSDescribe::Field(out, "col", m_col);
}

// ---- Operators ----

namespace {

struct OperatorForm {
    const char* className;
    const char16_t* text; // infix text, or the prefix
    const char16_t* after; // the suffix of unary forms; null for infix
};

// Indexed by token number less 3, so the order of the rows is fixed: PtgAdd is 0x03, PtgIsect 0x0F
// (row 12) and PtgParen 0x15 (row 18). A row put in or moved would shift the meaning of those
// after it.
const OperatorForm kOperators[] = {
    { "PtgAdd", u"+", nullptr },
    { "PtgSub", u"-", nullptr },
    { "PtgMul", u"*", nullptr },
    { "PtgDiv", u"/", nullptr },
    { "PtgPower", u"^", nullptr },
    { "PtgConcat", u"&", nullptr },
    { "PtgLt", u"<", nullptr },
    { "PtgLe", u"<=", nullptr },
    { "PtgEq", u"=", nullptr },
    { "PtgGe", u">=", nullptr },
    { "PtgGt", u">", nullptr },
    { "PtgNe", u"<>", nullptr },
    { "PtgIsect", u" ", nullptr },
    { "PtgUnion", u",", nullptr },
    { "PtgRange", u":", nullptr },
    { "PtgUplus", u"+", u"" },
    { "PtgUminus", u"-", u"" },
    { "PtgPercent", u"", u"%" },
    { "PtgParen", u"(", u")" },
};

const OperatorForm* FormOf(uint32_t number)
{
    // The whole number is compared, so the index stays within rows 0 to 18 and anything else gives
    // null.
    return number >= 0x03 && number <= 0x15 ? &kOperators[number - 0x03] : nullptr;
}

// Replaces the top two texts with "left op right". The count is checked before anything is popped,
// so a call that fails for want of operands leaves the stack as it was.
bool BinaryOp(XLSPtgStack& stack, std::u16string op)
{
    if (stack.CountRecordsAsText() < 2)
        return false;
    // Pending whitespace belongs in front of the operator whatever its type, and must be drained
    // before the result is pushed: A1, B1, one space and "+" become "A1 +B1".
    while (stack.HasMoreAttrSpaceRecords())
        stack.PopAttrSpace().PrependSpaces(op);
    // The right operand was pushed last and so comes off first; swapping these two lines would
    // turn A1-B1 into B1-A1.
    std::u16string right = stack.PopRecordAsText();
    std::u16string left = stack.PopRecordAsText();
    left += op;
    left += right;
    // The whitespace was taken: push without any.
    stack.PushText(std::move(left));
    return true;
}

// Wraps the top text in a prefix and a suffix, either of which may be empty. Unlike BinaryOp it
// does not take pending whitespace, so a caller that wants it placed, as the parenthesis does,
// drains it beforehand.
bool UnaryOp(XLSPtgStack& stack, std::u16string_view before, std::u16string_view after)
{
    if (stack.CountRecordsAsText() < 1)
        return false;
    std::u16string operand = stack.PopRecordAsText();
    operand.insert(0, before);
    operand += after;
    stack.PushText(std::move(operand));
    return true;
}

} // namespace

const char* PtgOperator::GetClassName() const
{
    const OperatorForm* form = FormOf(m_ptgRecordNumber);
    return form ? form->className : "PtgOperator";
}

// Turns a space between two label ranges into the single cell where they cross, working from the
// text already rendered. "C$2:C$65536" parses to columns 2 to 2, rows 1 to 65535, and "$B3:$IV3"
// to columns 1 to 255, row 2; they meet at column 2, row 2, which is C3. Both entries must be on
// the stack, which GetAsText checks. They are popped even when the result is false.
bool PtgOperator::IntersectLabels(XLSPtgStack& stack)
{
    XLSPtgStackEntry right = stack.PopEntry();
    XLSPtgStackEntry left = stack.PopEntry();
    int32_t l[4];
    int32_t r[4];
    // Fills v with first column, first row, last column, last row, counted from zero.
    auto parse = [](const std::u16string& text, int32_t* v) {
        // "C$2:C$65536" and "$B3:$IV3": letters and digits around ":".
        const size_t colon = text.find(u':');
        if (colon == std::u16string::npos)
            return false;
        auto cell = [](std::u16string_view part, int32_t& col, int32_t& row) {
            col = 0;
            row = 0;
            size_t i = 0;
            if (i < part.size() && part[i] == u'$')
                ++i;
            size_t letters = 0;
            while (i < part.size() && part[i] >= u'A' && part[i] <= u'Z' && letters < 3) {
                // Letters count in base 26 with A as 1: IV is 9 * 26 + 22 = 256, and the step back
                // to zero-based below makes it 255.
                col = col * 26 + (part[i] - u'A' + 1);
                ++i;
                ++letters;
            }
            if (i < part.size() && part[i] == u'$')
                ++i;
            size_t digits = 0;
            // The limits of three letters and seven digits keep both sums well inside int32_t.
            while (i < part.size() && part[i] >= u'0' && part[i] <= u'9' && digits < 7) {
                row = row * 10 + (part[i] - u'0');
                ++i;
                ++digits;
            }
            col -= 1;
            row -= 1;
            // Both parts must be present and nothing may be left over, so a whole column such as
            // "C:C", a sheet prefix or a second colon is refused.
            return letters > 0 && digits > 0 && i == part.size();
        };
        const std::u16string_view all(text);
        return cell(all.substr(0, colon), v[0], v[1]) && cell(all.substr(colon + 1), v[2], v[3]);
    };
    if (!parse(left.text, l) || !parse(right.text, r))
        return false;
    // The overlap runs from the larger of the two starts to the smaller of the two ends; a start
    // beyond its end means the ranges do not meet.
    const int32_t col1 = std::max(l[0], r[0]);
    const int32_t row1 = std::max(l[1], r[1]);
    const int32_t col2 = std::min(l[2], r[2]);
    const int32_t row2 = std::min(l[3], r[3]);
    if (col1 > col2 || row1 > row2)
        return false;
    std::u16string cell;
    XLSReferenceText::AppendCell(cell, static_cast<uint32_t>(col1), static_cast<uint32_t>(row1), false, false);
    stack.PushText(std::move(cell));
    return true;
}

bool PtgOperator::GetAsText(XLSPtgStack& stack, const XLSPtgRenderContext&, uint16_t, uint16_t)
{
    const OperatorForm* form = FormOf(m_ptgRecordNumber);
    if (!form)
        return false;
    // The space operator has two meanings, told apart by isElfRecord. That flag is on the stack
    // entry and not in its text, so whole entries are popped to look at it.
    if (m_ptgRecordNumber == 0x0F) {
        if (stack.CountRecordsAsText() < 2)
            return false;
        XLSPtgStackEntry right = stack.PopEntry();
        XLSPtgStackEntry left = stack.PopEntry();
        const bool labels = left.isElfRecord && right.isElfRecord;
        // Put back left first, so that the right operand is on top again for whichever method pops
        // them next.
        stack.PushEntry(std::move(left));
        stack.PushEntry(std::move(right));
        if (labels)
            return IntersectLabels(stack);
        return BinaryOp(stack, u" ");
    }
    // A null suffix marks an infix operator. An empty one does not: unary plus and minus have u""
    // and go on to UnaryOp.
    if (!form->after)
        return BinaryOp(stack, form->text);
    if (m_ptgRecordNumber == 0x15) {
        std::u16string open = u"(";
        std::u16string close = u")";
        while (stack.HasMoreAttrSpaceRecords()) {
            PtgAttrSpaceType space = stack.PopAttrSpace();
            // Types 2 and 3 go before the opening parenthesis, 4 and 5 before the closing one: A1
            // with one space of type 4 gives "(A1 )".
            if (space.type == 2 || space.type == 3)
                space.PrependSpaces(open);
            else if (space.type == 4 || space.type == 5)
                space.PrependSpaces(close);
        }
        return UnaryOp(stack, open, close);
    }
    return UnaryOp(stack, form->text, form->after);
}

bool PtgMissArg::GetAsText(XLSPtgStack& stack, const XLSPtgRenderContext&, uint16_t, uint16_t)
{
    // The empty text still counts as an operand, so a function finds as many entries as it has
    // arguments: IF(A1,,2) pops three, the middle one empty.
    stack.PushText(u"");
    return true;
}

// ---- Constants ----

std::u16string PtgStr::QuoteString(std::u16string_view text)
{
    std::u16string out = u"\"";
    for (char16_t c : text) {
        out += c;
        // A quote inside the text is doubled, or it would end the literal early: a"b becomes
        // "a""b".
        if (c == u'"')
            out += c;
    }
    out += u'"';
    return out;
}

bool PtgStr::ReadFromStream(BaseBinaryInputStream* stream)
{
    // The count is a single byte of characters, not bytes, which caps the string at 255.
    const uint8_t cch = stream->ReadByte();
    m_psstring = ReadCharacters(stream, cch, m_flags);
    return true;
}

bool PtgStr::WriteToStream(BaseBinaryOutputStream* stream)
{
    // A longer string cannot be stored: the cast below would write 300 as 44, and the remaining
    // characters would then be read as further tokens.
    if (m_psstring.size() > 0xFF)
        return false;
    return XLSWrite::U8(stream, static_cast<uint8_t>(m_psstring.size()))
        && WriteCharacters(stream, m_psstring, m_flags);
}

bool PtgStr::GetAsText(XLSPtgStack& stack, const XLSPtgRenderContext&, uint16_t, uint16_t)
{
    stack.PushText(QuoteString(m_psstring));
    return true;
}

void PtgStr::DescribeFields(std::string& out) const
{
    Utf16Field(out, "string", m_psstring);
}

bool PtgErr::ReadFromStream(BaseBinaryInputStream* stream)
{
    m_err = stream->ReadByte();
    return true;
}

bool PtgErr::WriteToStream(BaseBinaryOutputStream* stream)
{
    return XLSWrite::U8(stream, m_err);
}

bool PtgErr::GetAsText(XLSPtgStack& stack, const XLSPtgRenderContext&, uint16_t, uint16_t)
{
    std::u16string text;
    if (!ErrorText(m_err, text))
        return false;
    stack.PushText(std::move(text));
    return true;
}

void PtgErr::DescribeFields(std::string& out) const
{
    XLSDescribe::Hex(out, "err", m_err);
}

bool PtgBool::ReadFromStream(BaseBinaryInputStream* stream)
{
    m_byte = stream->ReadByte();
    return true;
}

bool PtgBool::WriteToStream(BaseBinaryOutputStream* stream)
{
    return XLSWrite::U8(stream, m_byte);
}

bool PtgBool::GetAsText(XLSPtgStack& stack, const XLSPtgRenderContext&, uint16_t, uint16_t)
{
    // Any value but zero reads as TRUE, while m_byte itself keeps the byte as read for writing.
    stack.PushText(m_byte ? u"TRUE" : u"FALSE");
    return true;
}

void PtgBool::DescribeFields(std::string& out) const
{
    XLSDescribe::Field(out, "booleanValue", m_byte);
}

// Holds 0 to 65535 only; a negative or fractional value needs a PtgNum or an operator around the
// token.
Ref<PtgInt> PtgInt::Create(uint16_t value)
{
    Ref<PtgInt> token = adoptRef(new PtgInt());
    token->m_value = value;
    return token;
}

bool PtgInt::ReadFromStream(BaseBinaryInputStream* stream)
{
    m_value = stream->ReadUShort();
    return true;
}

bool PtgInt::WriteToStream(BaseBinaryOutputStream* stream)
{
    return XLSWrite::U16(stream, m_value);
}

bool PtgInt::GetAsText(XLSPtgStack& stack, const XLSPtgRenderContext&, uint16_t, uint16_t)
{
    stack.PushText(Ascii(std::to_string(m_value)));
    return true;
}

void PtgInt::DescribeFields(std::string& out) const
{
    XLSDescribe::Field(out, "value", m_value);
}

Ref<PtgNum> PtgNum::Create(double value)
{
    Ref<PtgNum> token = adoptRef(new PtgNum());
    token->m_value = value;
    return token;
}

bool PtgNum::NumberText(double value, std::u16string& text)
{
    // Infinity and NaN have no literal in a formula, yet to_chars would happily print "inf" or
    // "nan".
    if (!std::isfinite(value))
        return false;
    char buffer[40];
    // Without a format or precision, to_chars gives the shortest text that reads back as the same
    // double, whatever the locale: 0.1 stays "0.1". That needs at most 24 characters, so the
    // buffer has room to spare.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (result.ec != std::errc())
        return false;
    text.clear();
    // to_chars writes no terminating zero, so the loop ends at result.ptr. The exponent is put in
    // capitals: 1e+300 becomes 1E+300.
    for (const char* p = buffer; p < result.ptr; ++p)
        text += static_cast<char16_t>(*p == 'e' ? 'E' : *p);
    return true;
}

bool PtgNum::ReadFromStream(BaseBinaryInputStream* stream)
{
    m_value = stream->ReadDouble();
    return true;
}

bool PtgNum::WriteToStream(BaseBinaryOutputStream* stream)
{
    return XLSWrite::F64(stream, m_value);
}

bool PtgNum::GetAsText(XLSPtgStack& stack, const XLSPtgRenderContext&, uint16_t, uint16_t)
{
    std::u16string text;
    if (!NumberText(m_value, text))
        return false;
    stack.PushText(std::move(text));
    return true;
}

void PtgNum::DescribeFields(std::string& out) const
{
    XLSDescribe::Double(out, "value", m_value);
}

// ---- Array constants ----

bool PtgExtraArray::ReadFromStream(BaseBinaryInputStream* stream)
{
    // Both sizes are stored less one: bytes 2 and 1 mean three columns by two rows, six values.
    // The most the fields can ask for is 256 * 65,536 values.
    m_cols = stream->ReadByte();
    m_rows = stream->ReadUShort();
    const uint64_t count = (uint64_t { m_rows } + 1) * (uint64_t { m_cols } + 1);
    m_values.clear();
    // Values are appended as they read: a count the data cannot hold fails
    // at the data's end.
    for (uint64_t i = 0; i < count; ++i) {
        // A new value each time round, so that no field of the previous element is carried over.
        SerValue value;
        // The type byte decides the layout of what follows: eight bytes for an empty, number,
        // boolean or error element, a counted string for 0x02.
        value.type = stream->ReadByte();
        switch (value.type) {
        case 0x00:
            // Here the seven reserved bytes come before the code, while booleans and errors have
            // the code first. They are kept so that the element can be written back unchanged.
            if (!stream->ReadDataEx(value.reserved, 0, 4, true) || !stream->ReadDataEx(value.reserved + 4, 0, 3, true))
                return false;
            value.code = stream->ReadByte();
            break;
        case 0x01:
            value.number = stream->ReadDouble();
            break;
        case 0x02: {
            const uint16_t cch = stream->ReadUShort();
            value.string = ReadCharacters(stream, cch, value.stringFlags);
            break;
        }
        case 0x04:
        case 0x10:
            value.code = stream->ReadByte();
            if (!stream->ReadDataEx(value.reserved, 0, 7, true))
                return false;
            break;
        default:
            // The length of an unknown element is unknown too, so nothing after it could be found.
            return false;
        }
        m_values.push_back(std::move(value));
    }
    return true;
}

bool PtgExtraArray::WriteToStream(BaseBinaryOutputStream* stream) const
{
    if (!XLSWrite::U8(stream, m_cols) || !XLSWrite::U16(stream, m_rows))
        return false;
    // The loop goes by m_values, but the sizes just written tell a reader how many to expect. Code
    // that changes the values must keep (m_cols + 1) * (m_rows + 1) equal to their number.
    for (const SerValue& value : m_values) {
        if (!XLSWrite::U8(stream, value.type))
            return false;
        bool written = true;
        switch (value.type) {
        case 0x00:
            written = XLSWrite::Bytes(stream, value.reserved, 7) && XLSWrite::U8(stream, value.code);
            break;
        case 0x01:
            written = XLSWrite::F64(stream, value.number);
            break;
        case 0x02:
            // The count has two bytes here, so an array's string may hold 65,535 characters where
            // PtgStr stops at 255.
            written = value.string.size() <= 0xFFFF && XLSWrite::U16(stream, static_cast<uint16_t>(value.string.size()))
                && WriteCharacters(stream, value.string, value.stringFlags);
            break;
        // Booleans and errors, the only other types ReadFromStream accepts.
        default:
            written = XLSWrite::U8(stream, value.code) && XLSWrite::Bytes(stream, value.reserved, 7);
            break;
        }
        if (!written)
            return false;
    }
    return true;
}

bool PtgExtraArray::GetAsText(std::u16string& text) const
{
    const size_t cols = size_t { m_cols } + 1;
    // The separators below are worked out from the column count, so the text is built only for a
    // complete grid.
    if (m_values.size() != cols * (size_t { m_rows } + 1))
        return false;
    text = u"{";
    for (size_t i = 0; i < m_values.size(); ++i) {
        // Values lie row by row, so a multiple of cols starts a new row: with three columns the
        // separator before value 3 is a semicolon, giving {1,2,3;4,5,6}.
        if (i > 0)
            text += i % cols == 0 ? u';' : u',';
        const SerValue& value = m_values[i];
        std::u16string item;
        switch (value.type) {
        case 0x00:
            // An empty element is rendered as 0, so its place between the separators is filled.
            item = u"0";
            break;
        case 0x01:
            if (!PtgNum::NumberText(value.number, item))
                return false;
            break;
        case 0x02:
            item = PtgStr::QuoteString(value.string);
            break;
        case 0x04:
            item = value.code ? u"TRUE" : u"FALSE";
            break;
        default:
            if (!ErrorText(value.code, item))
                return false;
            break;
        }
        text += item;
    }
    text += u'}';
    return true;
}

bool PtgArray::ReadFromStream(BaseBinaryInputStream* stream)
{
    // The token itself holds only these seven bytes; the values come later through
    // ReadExtraFromStream.
    return stream->ReadDataEx(m_unused, 0, 7, true);
}

bool PtgArray::WriteToStream(BaseBinaryOutputStream* stream)
{
    return XLSWrite::Bytes(stream, m_unused, 7);
}

bool PtgArray::ReadExtraFromStream(BaseBinaryInputStream* stream)
{
    // Set only when the whole array was read, so a partly read one is neither rendered nor
    // written.
    m_bHasExtra = m_ExtraArray.ReadFromStream(stream);
    return m_bHasExtra;
}

bool PtgArray::WriteExtraToStream(BaseBinaryOutputStream* stream)
{
    // No extra data is not an error: nothing is written and the call succeeds.
    return !m_bHasExtra || m_ExtraArray.WriteToStream(stream);
}

bool PtgArray::GetAsText(XLSPtgStack& stack, const XLSPtgRenderContext&, uint16_t, uint16_t)
{
    std::u16string text;
    if (!m_bHasExtra || !m_ExtraArray.GetAsText(text))
        return false;
    stack.PushText(std::move(text));
    return true;
}

void PtgArray::DescribeFields(std::string& out) const
{
    if (!m_bHasExtra)
        return;
    // Shown as real sizes, one above the stored fields.
    XLSDescribe::Field(out, "cols", uint64_t { m_ExtraArray.m_cols } + 1);
    XLSDescribe::Field(out, "rows", uint64_t { m_ExtraArray.m_rows } + 1);
}

// ---- Functions ----

bool PtgFuncBase::GetFuncAsText(XLSPtgStack& stack, std::u16string_view name, uint32_t n)
{
    if (stack.CountRecordsAsText() < n)
        return false;
    // For this one function the name is itself an operand, the first pushed, and n counts it: n =
    // 3 means a name and two arguments.
    const bool named = name == u"NAMED.FUNCTION";
    // Without this test n - 1 would wrap round to 4,294,967,295 arguments.
    if (named && n == 0)
        return false;
    const uint32_t arguments = named ? n - 1 : n;
    std::vector<std::u16string> texts(arguments);
    // The last argument is on top, so the list is filled from its end. Counting i down to 1 and
    // indexing with i - 1 lets the unsigned counter stop.
    for (uint32_t i = arguments; i > 0; --i)
        texts[i - 1] = stack.PopRecordAsText();
    // The name lies beneath the arguments, so it can be popped only after them.
    std::u16string call
        = named ? XLSFunctionMapper::LookupNamedFunction(stack.PopRecordAsText()) : std::u16string(name);
    std::u16string open = u"(";
    std::u16string close = u")";
    while (stack.HasMoreAttrSpaceRecords()) {
        PtgAttrSpaceType space = stack.PopAttrSpace();
        // Types 0, 1 and 6 go before the name, 2 and 3 before the opening parenthesis, 4 and 5
        // before the closing one. The stack is drained here so that no space is left over for the
        // text pushed at the end.
        if (space.type <= 1 || space.type == 6)
            space.PrependSpaces(call);
        else if (space.type <= 3)
            space.PrependSpaces(open);
        else if (space.type <= 5)
            space.PrependSpaces(close);
    }
    call += open;
    for (uint32_t i = 0; i < arguments; ++i) {
        // With no arguments neither loop runs and the result is just the name and its parentheses,
        // as in PI().
        if (i > 0)
            call += u',';
        call += texts[i];
    }
    call += close;
    stack.PushText(std::move(call));
    return true;
}

bool PtgFunc::ReadFromStream(BaseBinaryInputStream* stream)
{
    m_iftab = stream->ReadUShort();
    return true;
}

bool PtgFunc::WriteToStream(BaseBinaryOutputStream* stream)
{
    return XLSWrite::U16(stream, m_iftab);
}

bool PtgFunc::GetAsText(XLSPtgStack& stack, const XLSPtgRenderContext&, uint16_t, uint16_t)
{
    std::u16string_view name;
    int16_t least = 0;
    int16_t greatest = 0;
    // This token stores no argument count, so it can be rendered only when the function takes a
    // fixed number, that is when least and greatest agree.
    if (!XLSFunctionMapper::FtabToName(m_iftab, &name, &least, &greatest) || least != greatest)
        return false;
    return GetFuncAsText(stack, name, static_cast<uint32_t>(least));
}

void PtgFunc::DescribeFields(std::string& out) const
{
    XLSDescribe::Field(out, "iftab", m_iftab);
    std::u16string_view name;
    if (XLSFunctionMapper::FtabToName(m_iftab, &name, nullptr, nullptr))
        Utf16Field(out, "name", std::u16string(name));
}

bool PtgFuncVar::ReadFromStream(BaseBinaryInputStream* stream)
{
    m_cparams = stream->ReadByte();
    const uint16_t word = stream->ReadUShort();
    // The low 15 bits are the function number and the top bit is a flag: 0x8004 gives m_tab 4 with
    // m_fCeFunc set.
    m_tab = word & 0x7FFF;
    m_fCeFunc = (word & 0x8000) != 0;
    return true;
}

bool PtgFuncVar::WriteToStream(BaseBinaryOutputStream* stream)
{
    // Joins the number and the flag again. m_tab must stay below 0x8000, or it would set the flag
    // bit by itself.
    return XLSWrite::U8(stream, m_cparams)
        && XLSWrite::U16(stream, static_cast<uint16_t>(m_tab | (m_fCeFunc ? 0x8000 : 0)));
}

bool PtgFuncVar::GetAsText(XLSPtgStack& stack, const XLSPtgRenderContext&, uint16_t, uint16_t)
{
    std::u16string_view name;
    // With m_fCeFunc set the number is not looked up as a function here, and the token has no
    // text.
    if (m_fCeFunc || !XLSFunctionMapper::FtabToName(m_tab, &name, nullptr, nullptr))
        return false;
    return GetFuncAsText(stack, name, m_cparams);
}

void PtgFuncVar::DescribeFields(std::string& out) const
{
    XLSDescribe::Field(out, "cparams", m_cparams);
    XLSDescribe::Field(out, "tab", m_tab);
    XLSDescribe::Field(out, "fCeFunc", m_fCeFunc);
    std::u16string_view name;
    if (XLSFunctionMapper::FtabToName(m_tab, &name, nullptr, nullptr))
        Utf16Field(out, "name", std::u16string(name));
}

// ---- Names ----

bool PtgName::ReadFromStream(BaseBinaryInputStream* stream)
{
    // Only the external form has the sheet index in front; the name index takes four bytes in
    // both.
    if (IsExternal())
        m_ixti = stream->ReadUShort();
    m_nameindex = stream->ReadUInt();
    return true;
}

bool PtgName::WriteToStream(BaseBinaryOutputStream* stream)
{
    return (!IsExternal() || XLSWrite::U16(stream, m_ixti)) && XLSWrite::U32(stream, m_nameindex);
}

bool PtgName::GetAsText(XLSPtgStack& stack, const XLSPtgRenderContext& context, uint16_t, uint16_t)
{
    std::u16string text;
    if (IsExternal()) {
        text = context.names ? context.names->GetXTISheetName(m_ixti, m_nameindex) : u"#REF!";
    } else if (!context.names || !context.names->GetLblName(m_nameindex, text)) {
        // A name that cannot be found gets a fixed text, so the rest of the formula can still be
        // rendered.
        text = u"Unknown_Name";
    }
    stack.PushText(std::move(text));
    return true;
}

void PtgName::DescribeFields(std::string& out) const
{
    if (IsExternal())
        XLSDescribe::Field(out, "ixti", m_ixti);
    XLSDescribe::Field(out, "nameindex", m_nameindex);
}

// ---- References ----

bool PtgRef::IsArea() const
{
    // Area tokens have odd numbers and single cells even ones: 0x05 against 0x04, 0x0D against
    // 0x0C. The class bits 0x20 and 0x40 do not touch bit 0, so no mask is needed.
    return (m_ptgRecordNumber & 1) != 0;
}

const char* PtgRef::GetClassName() const
{
    // The mask removes the class bits: 0x24, 0x44 and 0x64 are all 0x04, a PtgRef.
    switch (m_ptgRecordNumber & 0x1F) {
    case 0x04:
        return "PtgRef";
    case 0x05:
        return "PtgArea";
    case 0x0C:
        return "PtgRefN";
    case 0x0D:
        return "PtgAreaN";
    case 0x1A:
        return "PtgRef3d";
    default:
        return "PtgArea3d";
    }
}

bool PtgRef::ReadFromStream(BaseBinaryInputStream* stream)
{
    if (Is3d())
        m_ixti = stream->ReadUShort();
    // The token number decides which of m_area and m_loc is in use. The choice has to be the same
    // in reading, writing and rendering.
    return IsArea() ? m_area.ReadFromStream(stream) : m_loc.ReadFromStream(stream);
}

bool PtgRef::WriteToStream(BaseBinaryOutputStream* stream)
{
    return (!Is3d() || XLSWrite::U16(stream, m_ixti))
        && (IsArea() ? m_area.WriteToStream(stream) : m_loc.WriteToStream(stream));
}

bool PtgRef::GetAsText(XLSPtgStack& stack, const XLSPtgRenderContext& context, uint16_t col, uint16_t row)
{
    // The relative parts of shared formulas' references, and of a name's
    // 3-D references, are offsets; a name resolves them against A1.
    const bool offsets = IsRel() || (Is3d() && context.nameFormula);
    // The base matters only for offsets: a relative row offset of 2 rendered for zero-based row 4
    // is row 6, shown as 7.
    const uint16_t baseCol = context.nameFormula ? 0 : col;
    const uint16_t baseRow = context.nameFormula ? 0 : row;
    std::u16string text;
    // An entry that names no sheet (a deleted one) leaves no reference:
    // "#REF!" alone, which formula text can hold, where "#REF!A1" is none.
    if (Is3d() && !(context.names && context.names->GetXTIPrefix(m_ixti, text))) {
        stack.PushText(u"#REF!");
        return true;
    }
    // Appended, not assigned, because text already holds the sheet prefix of a 3-D reference.
    if (IsArea())
        text += offsets ? m_area.GetRelativeRangeString(baseCol, baseRow) : m_area.GetRangeString();
    else
        text += offsets ? m_loc.GetRelativeReferenceString(baseCol, baseRow) : m_loc.GetReferenceString();
    stack.PushText(std::move(text));
    return true;
}

void PtgRef::DescribeFields(std::string& out) const
{
    if (Is3d())
        XLSDescribe::Field(out, "ixti", m_ixti);
    if (IsArea()) {
        XLSDescribe::Field(out, "rowFirst", m_area.rowFirst);
        XLSDescribe::Field(out, "rowLast", m_area.rowLast);
        // The column words are shown in hex because their top two bits are the relative flags:
        // 0xC002 is column 2 with column and row both relative.
        XLSDescribe::Hex(out, "columnFirst", m_area.columnFirst);
        XLSDescribe::Hex(out, "columnLast", m_area.columnLast);
    } else {
        XLSDescribe::Field(out, "row", m_loc.row);
        XLSDescribe::Hex(out, "column", m_loc.column);
    }
}

const char* PtgRefErr::GetClassName() const
{
    switch (m_ptgRecordNumber & 0x1F) {
    case 0x0A:
        return "PtgRefErr";
    case 0x0B:
        return "PtgAreaErr";
    case 0x1C:
        return "PtgRefErr3d";
    default:
        return "PtgAreaErr3d";
    }
}

bool PtgRefErr::ReadFromStream(BaseBinaryInputStream* stream)
{
    if (Is3d())
        m_ixti = stream->ReadUShort();
    // How many words follow depends on the token number. They mean nothing to the reference but
    // are kept, so the token is written back at its full length.
    for (uint32_t i = 0; i < BodyUnusedWords(); ++i)
        m_unused[i] = stream->ReadUShort();
    return true;
}

bool PtgRefErr::WriteToStream(BaseBinaryOutputStream* stream)
{
    if (Is3d() && !XLSWrite::U16(stream, m_ixti))
        return false;
    for (uint32_t i = 0; i < BodyUnusedWords(); ++i) {
        if (!XLSWrite::U16(stream, m_unused[i]))
            return false;
    }
    return true;
}

bool PtgRefErr::GetAsText(XLSPtgStack& stack, const XLSPtgRenderContext& context, uint16_t, uint16_t)
{
    std::u16string text;
    if (Is3d() && context.names)
        context.names->GetXTIPrefix(m_ixti, text);
    // Added after whatever prefix was found; a token without a sheet, or a context without names,
    // gives "#REF!" alone.
    text += u"#REF!";
    stack.PushText(std::move(text));
    return true;
}

void PtgRefErr::DescribeFields(std::string& out) const
{
    if (Is3d())
        XLSDescribe::Field(out, "ixti", m_ixti);
}

// ---- Memory tokens ----

bool PtgExtraMem::ReadFromStream(BaseBinaryInputStream* stream)
{
    const uint16_t count = stream->ReadUShort();
    areas.clear();
    for (uint16_t i = 0; i < count; ++i) {
        // Ref8U: rwFirst, rwLast, colFirst, colLast.
        RgceArea area;
        area.rowFirst = stream->ReadUShort();
        area.rowLast = stream->ReadUShort();
        area.columnFirst = stream->ReadUShort();
        area.columnLast = stream->ReadUShort();
        areas.push_back(area);
    }
    return true;
}

bool PtgExtraMem::WriteToStream(BaseBinaryOutputStream* stream) const
{
    // The count has two bytes, so more than 65,535 areas cannot be stored; the cast would drop the
    // upper bits.
    if (areas.size() > 0xFFFF || !XLSWrite::U16(stream, static_cast<uint16_t>(areas.size())))
        return false;
    for (const RgceArea& area : areas) {
        if (!XLSWrite::U16(stream, area.rowFirst) || !XLSWrite::U16(stream, area.rowLast)
            || !XLSWrite::U16(stream, area.columnFirst) || !XLSWrite::U16(stream, area.columnLast))
            return false;
    }
    return true;
}

const char* PtgMem::GetClassName() const
{
    switch (m_ptgRecordNumber & 0x1F) {
    case 0x06:
        return "PtgMemArea";
    case 0x07:
        return "PtgMemErr";
    case 0x08:
        return "PtgMemNoMem";
    default:
        return "PtgMemFunc";
    }
}

bool PtgMem::ReadFromStream(BaseBinaryInputStream* stream)
{
    // PtgMemFunc, 0x09, has no four-byte head and starts straight with m_cce. WriteToStream makes
    // the same exception, and the two must agree or the tokens after this one would be misplaced.
    if ((m_ptgRecordNumber & 0x1F) != 0x09 && !stream->ReadDataEx(m_head, 0, 4, true))
        return false;
    m_cce = stream->ReadUShort();
    return true;
}

bool PtgMem::WriteToStream(BaseBinaryOutputStream* stream)
{
    return ((m_ptgRecordNumber & 0x1F) == 0x09 || XLSWrite::Bytes(stream, m_head, 4)) && XLSWrite::U16(stream, m_cce);
}

bool PtgMem::ReadExtraFromStream(BaseBinaryInputStream* stream)
{
    // Only PtgMemArea is followed by a list of areas; for the others there is nothing to read,
    // which counts as success.
    if ((m_ptgRecordNumber & 0x1F) != 0x06)
        return true;
    m_bHasExtra = m_ExtraMem.ReadFromStream(stream);
    return m_bHasExtra;
}

bool PtgMem::WriteExtraToStream(BaseBinaryOutputStream* stream)
{
    return !m_bHasExtra || m_ExtraMem.WriteToStream(stream);
}

void PtgMem::DescribeFields(std::string& out) const
{
    // In a PtgMemErr the first byte of the head is the error code.
    if ((m_ptgRecordNumber & 0x1F) == 0x07)
        XLSDescribe::Hex(out, "err", m_head[0]);
    XLSDescribe::Field(out, "cce", m_cce);
    if (m_bHasExtra)
        XLSDescribe::Field(out, "areas", m_ExtraMem.areas.size());
}

// ---- Natural-language references ----

bool PtgExtraElf::ReadFromStream(BaseBinaryInputStream* stream)
{
    const uint32_t word = stream->ReadUInt();
    // One word holds both: the low 30 bits are the count and the top bit is fRel, so 0x80000002
    // means two locations with fRel set.
    count = word & 0x3FFFFFFF;
    fRel = (word & 0x80000000u) != 0;
    array_.clear();
    // Appended as read: a count past the data ends at the data.
    for (uint32_t i = 0; i < count; ++i) {
        RgceElfLocExtra loc;
        loc.ReadFromStream(stream);
        array_.push_back(loc);
    }
    return true;
}

bool PtgExtraElf::WriteToStream(BaseBinaryOutputStream* stream) const
{
    // A reader takes exactly count locations, so a count that differs from the list would shift
    // everything behind it.
    if (array_.size() != count)
        return false;
    if (!XLSWrite::U32(stream, (count & 0x3FFFFFFF) | (fRel ? 0x80000000u : 0)))
        return false;
    for (const RgceElfLocExtra& loc : array_) {
        if (!loc.WriteToStream(stream))
            return false;
    }
    return true;
}

// Tells which label tokens mark their text as a label range. GetAsText passes the answer to the
// stack, where the space operator uses it to choose between IntersectLabels and a plain space.
bool PtgElf::IsElfRecord() const
{
    switch (m_ptgRecordNumber) {
    case 0x1802:
    case 0x1803:
    case 0x1806:
    case 0x1807:
    case 0x180A:
    case 0x180B:
    case 0x180D:
    case 0x180F:
        return true;
    default:
        return false;
    }
}

bool PtgElf::HasExtra() const
{
    // These three are followed by a list of locations, and only for them does ReadExtraFromStream
    // touch the stream.
    return m_ptgRecordNumber == 0x180B || m_ptgRecordNumber == 0x180D || m_ptgRecordNumber == 0x180F;
}

const char* PtgElf::GetClassName() const
{
    switch (m_ptgRecordNumber) {
    case 0x1801:
        return "PtgElfLel";
    case 0x1802:
        return "PtgElfRw";
    case 0x1803:
        return "PtgElfCol";
    case 0x1806:
        return "PtgElfRwV";
    case 0x1807:
        return "PtgElfColV";
    case 0x180A:
        return "PtgElfRadical";
    case 0x180B:
        return "PtgElfRadicalS";
    case 0x180D:
        return "PtgElfColS";
    case 0x180F:
        return "PtgElfColSV";
    case 0x1810:
        return "PtgElfRadicalLel";
    default:
        return "PtgSxName";
    }
}

bool PtgElf::ReadFromStream(BaseBinaryInputStream* stream)
{
    return m_loc.ReadFromStream(stream);
}

bool PtgElf::WriteToStream(BaseBinaryOutputStream* stream)
{
    return m_loc.WriteToStream(stream);
}

bool PtgElf::ReadExtraFromStream(BaseBinaryInputStream* stream)
{
    if (!HasExtra())
        return true;
    m_bHasExtra = m_ExtraElf.ReadFromStream(stream);
    return m_bHasExtra;
}

bool PtgElf::WriteExtraToStream(BaseBinaryOutputStream* stream)
{
    return !m_bHasExtra || m_ExtraElf.WriteToStream(stream);
}

bool PtgElf::GetAsText(XLSPtgStack& stack, const XLSPtgRenderContext&, uint16_t, uint16_t)
{
    const uint32_t rw = m_loc.row;
    const uint32_t col = m_loc.Getcol();
    std::u16string text;
    switch (m_ptgRecordNumber) {
    case 0x1803:
    case 0x1807:
        // A column label stands for the cells below it down to the last row: a label in C1 (column
        // 2, row 0) gives "C$2:C$65536". 0x4000 marks the column relative and leaves the row
        // absolute.
        text = RgceArea::RangeText(col, rw + 1, col, 0xFFFF, 0x4000, 0x4000);
        break;
    case 0x1802:
    case 0x1806:
        // A row label stands for the cells to its right up to column IV: a label in A3 gives
        // "$B3:$IV3", now with the row relative.
        text = RgceArea::RangeText(col + 1, rw, 0xFF, rw, 0x8000, 0x8000);
        break;
    case 0x180D:
    case 0x180F: {
        // These take their position from the list and not from m_loc, so without a list there is
        // no text.
        if (!m_bHasExtra || m_ExtraElf.array_.empty())
            return false;
        // The last location is the one whose column is used, starting one row below it.
        const RgceElfLocExtra& last = m_ExtraElf.array_.back();
        text = RgceArea::RangeText(last.Getcol(), uint32_t { last.row } + 1, last.Getcol(), 0xFFFF, 0x4000, 0x4000);
        break;
    }
    case 0x180A:
    case 0x180B:
        // Succeeds without pushing, so these tokens add no operand for a later operator to pop.
        return true;
    default:
        text = u"#REF!";
        break;
    }
    stack.PushText(std::move(text), IsElfRecord());
    return true;
}

void PtgElf::DescribeFields(std::string& out) const
{
    XLSDescribe::Field(out, "row", m_loc.row);
    XLSDescribe::Hex(out, "column", m_loc.column);
    if (m_bHasExtra)
        XLSDescribe::Field(out, "count", m_ExtraElf.count);
}

// ---- Attributes ----

const char* PtgAttr::GetClassName() const
{
    switch (m_ptgRecordNumber) {
    case 0x1901:
        return "PtgAttrSemi";
    case 0x1902:
        return "PtgAttrIf";
    case 0x1904:
        return "PtgAttrChoose";
    case 0x1908:
        return "PtgAttrGoto";
    case 0x1910:
        return "PtgAttrSum";
    case 0x1940:
        return "PtgAttrSpace";
    case 0x1941:
        return "PtgAttrSpaceSemi";
    default:
        return "PtgAttrBaxcel";
    }
}

bool PtgAttr::ReadFromStream(BaseBinaryInputStream* stream)
{
    m_value = stream->ReadUShort();
    // Only PtgAttrChoose carries a table after the word, and it has one offset more than m_value
    // says: 3 means four offsets. The counter is wider than m_value, so the loop still ends at
    // 65,535.
    if (m_ptgRecordNumber == 0x1904) {
        m_rgOffset.clear();
        // Read before kept: a cOffset of 65,535 with less data fails at
        // the data's end.
        for (uint32_t i = 0; i <= m_value; ++i)
            m_rgOffset.push_back(stream->ReadUShort());
    }
    return true;
}

bool PtgAttr::WriteToStream(BaseBinaryOutputStream* stream)
{
    if (!XLSWrite::U16(stream, m_value))
        return false;
    // The table is empty for the other attributes, which are then just their one word.
    for (uint16_t offset : m_rgOffset) {
        if (!XLSWrite::U16(stream, offset))
            return false;
    }
    return true;
}

bool PtgAttr::GetAsText(XLSPtgStack& stack, const XLSPtgRenderContext&, uint16_t, uint16_t)
{
    switch (m_ptgRecordNumber) {
    case 0x1910:
        // A sum of one argument has its own short token, so the function text is put round the top
        // operand here.
        return UnaryOp(stack, u"SUM(", u")");
    case 0x1940:
    case 0x1941:
        // The low byte is the type and the high byte the number of spaces: 0x0302 is three spaces
        // of type 2, which a later parenthesis or function puts before its "(". Held apart from
        // the operands, it does not change how many there are.
        stack.PushAttrSpace({ static_cast<uint8_t>(m_value & 0xFF), static_cast<uint8_t>(m_value >> 8) });
        return true;
    default:
        // The remaining attributes add nothing to the text, so rendering goes on with the stack as
        // it is.
        return true;
    }
}

void PtgAttr::DescribeFields(std::string& out) const
{
    // The same word means different things by token: a jump distance, the size of the table, or a
    // type and a count in one.
    switch (m_ptgRecordNumber) {
    case 0x1902:
    case 0x1908:
        XLSDescribe::Field(out, "offset", m_value);
        break;
    case 0x1904:
        XLSDescribe::Field(out, "cOffset", m_value);
        break;
    case 0x1940:
    case 0x1941:
        XLSDescribe::Field(out, "type", m_value & 0xFF);
        XLSDescribe::Field(out, "cch", m_value >> 8);
        break;
    default:
        break;
    }
}

} // namespace kelmo
