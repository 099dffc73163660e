// Formula tokens (reverse Polish order) straight into the model's
// expression trees: each token pops what it consumes from an explicit stack
// and pushes what it makes, so no token nests the decoder.

#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/LowLevelCell.h"
#include "Engine/Spreadsheet/Formula/CellDefinedName.h"
#include "Engine/Spreadsheet/Formula/CellFunctionContent.h"
#include "Engine/Spreadsheet/Formula/CellOperationContent.h"
#include "Engine/Spreadsheet/Formula/CellRange.h"
#include "Engine/Spreadsheet/Formula/CellReference.h"
#include "Engine/Spreadsheet/Formula/CellValueContents.h"
#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"
#include "Engine/Spreadsheet/SpreadsheetLimits.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/XLS/XLSCellTable.h"
#include "Engine/XLS/XLSFormulaNames.h"
#include "Engine/XLS/XLSFormulaParser.h"
#include "Engine/XLS/XLSFormulaRecords.h"
#include "Engine/XLS/XLSFunctionMapper.h"
#include "Engine/XLS/XLSWorksheet.h"
#include "Engine/XLSReaderWriter/XLSInfo.h"
#include "Engine/XLSReaderWriter/XLSReaderWriter.h"
#include "Platform/Foundation/Exception.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>

namespace kelmo {

namespace {

// The largest int32_t, handed out as the upper argument count of a function whose table row sets
// no maximum, so a caller can compare a count against it without a special case.
constexpr int32_t kNoMaximum = 2147483647;
// ParsePTG compares the workbook's version with this once per token. At or above it, references
// carry a separate column word and strings a flags byte; below it, the older and mostly
// differently sized layouts are read.
constexpr uint16_t kBiff8 = 0x0600;
// Model error codes the decoder makes itself.
constexpr int32_t kErrorValue = 3;
// Goes onto the stack when a range operator meets operands that are not two single references of
// one sheet.
constexpr int32_t kErrorRef = 4;
// Stands in for names and functions the model cannot resolve, and for a whole formula whose stack
// was marked unbuildable.
constexpr int32_t kErrorName = 5;

// One flag for the whole process, written and read through the two static accessors at the end of
// the file. It is atomic so that threads may set and test it without a lock.
std::atomic<bool> g_directRoadForced { false };

using ExpressionEntry = XLSReaderWriter::ExpressionEntry;
using ExpressionStack = XLSReaderWriter::ExpressionStack;
using ExtraDataList = XLSReaderWriter::ExtraDataList;

// Record data is little-endian and may start at an odd address, so words are put together byte by
// byte: 34 12 gives 0x1234. The caller must have checked that both bytes exist.
uint16_t U16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// Each byte is widened to uint32_t before its shift. Left as a promoted int, a top byte of 0x80 or
// more shifted by 24 would reach the sign bit.
uint32_t U32(const uint8_t* p)
{
    return uint32_t { p[0] } | uint32_t { p[1] } << 8 | uint32_t { p[2] } << 16 | uint32_t { p[3] } << 24;
}

// A decoding failure of one formula: the caller keeps the stored result.
struct Undecodable { };

// The token's bytes after its Ptg byte, bounded by the token data's end.
class TokenBody {
public:
    // The position of the Ptg byte is kept as it is, so offset 0 is the Ptg byte and the token's
    // own data starts at offset 1. ParseRgbExtra uses the same class on data without a Ptg byte,
    // where offset 0 is the first data byte.
    TokenBody(const uint8_t* bytes, uint32_t at, uint32_t end) : m_bytes(bytes), m_at(at), m_end(end) { }
    // Raises Undecodable unless count bytes from offset (after the Ptg
    // byte) lie inside the data.
    const uint8_t* Need(uint32_t offset, uint32_t count) const
    {
        // The limits are subtracted from the end rather than added to the position, so a huge
        // offset or count cannot wrap round and pass. With m_at 10 and m_end 14, Need(1, 3)
        // passes, while Need(1, 4) fails because 4 is more than 14 - 10 - 1.
        if (m_at > m_end || offset > m_end - m_at || count > m_end - m_at - offset)
            throw Undecodable {};
        return m_bytes + m_at + offset;
    }
    // The three readers go through Need, so a short token surfaces as Undecodable at the read
    // itself and the token handlers need no length tests of their own.
    uint8_t U8At(uint32_t offset) const { return *Need(offset, 1); }
    uint16_t U16At(uint32_t offset) const { return U16(Need(offset, 2)); }
    uint32_t U32At(uint32_t offset) const { return U32(Need(offset, 4)); }

private:
    const uint8_t* m_bytes;
    uint32_t m_at;
    uint32_t m_end;
};

// The depth is the height of the tree under the node, and the default of 1 fits a leaf. Whoever
// wraps other entries must pass their greatest depth plus one. Without the limit, a long run of
// unary operators, each wrapping the one before, would build a tree as deep as the formula has
// tokens.
void Push(ExpressionStack& stack, RefPtr<CellContentBase> node, uint32_t depth = 1)
{
    if (depth > SpreadsheetLimits::kMaxFormulaDepth)
        throw Undecodable {};
    stack.entries.push_back({ std::move(node), depth });
}

// The top entry; an omitted argument when the stack is empty.
ExpressionEntry Pop(ExpressionStack& stack)
{
    // An operator or function with too few operands therefore still builds a node, with a null
    // child in the missing place, instead of failing the formula.
    if (stack.entries.empty())
        return {};
    ExpressionEntry top = std::move(stack.entries.back());
    stack.entries.pop_back();
    return top;
}

void PushError(ExpressionStack& stack, int32_t code)
{
    // The operands must already have been popped by the caller, since the error takes their place
    // as one leaf entry.
    Push(stack, adoptRef(new CellErrorContent(nullptr, code)));
}

// Characters of a string: a flags byte (bit 0: two bytes a character)
// then cch characters in BIFF8, cch single bytes before it. The bytes the
// string took.
uint32_t ReadCharacters(const TokenBody& body, uint32_t offset, uint32_t cch, bool biff8, std::u16string& text)
{
    bool wide = false;
    uint32_t used = 0;
    if (biff8) {
        // Bit 0 alone is tested; the other bits of the flags byte have no effect on how the
        // characters are read.
        wide = (body.U8At(offset) & 1) != 0;
        used = 1;
    }
    const uint32_t width = wide ? 2 : 1;
    // The whole run is checked before the text is resized, so a false length fails before memory
    // is taken for it. With cch at most 65535 and a width of at most 2, the product fits in 32
    // bits.
    const uint8_t* chars = body.Need(offset + used, cch * width);
    text.resize(cch);
    for (uint32_t i = 0; i < cch; ++i)
        text[i] = wide ? static_cast<char16_t>(U16(chars + 2 * i)) : static_cast<char16_t>(chars[i]);
    // The count covers the flags byte but not the length field, which the callers add themselves.
    // Two narrow characters in BIFF8 return 1 + 2 = 3, and two wide ones return 1 + 4 = 5.
    return used + cch * width;
}

// A column offset of a relative reference wraps within the 256 columns
// of the format, as the token-to-text road moves them.
int32_t WrappedColumn(uint16_t baseCol, uint8_t low)
{
    // The low byte is a signed step from the base column. From column 250 a byte of 10 gives 260,
    // which wraps to 4; from column 3 a byte of 0xFB is -5 and gives -2, which wraps to 254.
    const int32_t sum = int32_t { baseCol } + static_cast<int8_t>(low);
    // The remainder of a negative number is negative in C++, so 256 is added and the remainder
    // taken again to land in 0 to 255.
    return ((sum % 256) + 256) % 256;
}

// One end of a reference. The order of the fields matters: the 3-D tokens and the range operator
// fill a Corner by position as column, row, column fixed, row fixed.
struct Corner {
    int32_t col = 0;
    int32_t row = 0;
    bool colFixed = true;
    bool rowFixed = true;
};

// A reference's row and column word (BIFF8) against the base cell.
Corner Biff8Corner(uint16_t rw, uint16_t word, uint16_t baseRow, uint16_t baseCol)
{
    // The two top bits of the column word say which parts are relative; the fixed flags of the
    // Corner are their opposites.
    const bool colRel = (word & 0x4000) != 0;
    const bool rowRel = (word & 0x8000) != 0;
    Corner corner;
    // A relative row is added modulo 65536, so a stored 0xFFFF means one row up: from base row 5
    // it gives row 4. With base 0, as formulas that are not shared are decoded, the stored row
    // comes out unchanged.
    corner.row = rowRel ? static_cast<uint16_t>(rw + baseRow) : rw;
    // With base column 0 there is nothing to add, and the low byte is the column itself. An
    // absolute column keeps all 14 bits below the flags.
    if (baseCol == 0 || !colRel)
        corner.col = colRel ? (word & 0xFF) : (word & 0x3FFF);
    else
        corner.col = WrappedColumn(baseCol, static_cast<uint8_t>(word & 0xFF));
    corner.colFixed = !colRel;
    corner.rowFixed = !rowRel;
    return corner;
}

// BIFF5: the row word holds the relative flags, a column byte follows.
Corner Biff5Corner(uint16_t rw, uint8_t col, uint16_t baseRow, uint16_t baseCol, bool area)
{
    const bool rowRel = (rw & 0x8000) != 0;
    const bool colRel = (rw & 0x4000) != 0;
    Corner corner;
    if (rowRel) {
        const int32_t offset = area ? int32_t { rw & 0xFF } : int32_t { static_cast<int8_t>(rw & 0xFF) };
        corner.row = static_cast<uint16_t>(baseRow + offset);
    } else {
        // The two top bits of the word are the flags, so an absolute row is what the 14 bits below
        // them hold.
        corner.row = rw & 0x3FFF;
    }
    corner.col = col + (colRel ? baseCol : 0);
    corner.colFixed = !colRel;
    corner.rowFixed = !rowRel;
    return corner;
}

// The flag named is false for tokens local to the using sheet and true for 3-D tokens, which name
// their sheet in the formula. The Corner must already be moved to the base cell.
RefPtr<CellContentBase> MakeReference(Worksheet* sheet, bool named, const Corner& at)
{
    return adoptRef(new CellReference(nullptr, sheet, named, at.col, at.row, at.colFixed, at.rowFixed, false));
}

// The corners are passed on in the order given and not sorted, so a range written from its lower
// right corner stays written that way. The result is a leaf, so callers push it with depth 1.
RefPtr<CellContentBase> MakeRange(Worksheet* sheet, bool named, const Corner& first, const Corner& last)
{
    return adoptRef(new CellRange(nullptr, sheet, named, CellRange::kArea, first.col, first.row, last.col, last.row,
        first.colFixed, first.rowFixed, last.colFixed, last.rowFixed, false));
}

// The invalid reference of a deleted place: a 3-D one names its sheet
// (when it has one) with fixed corners, a local one names none.
void DoAddInvalidRefToStack(ExpressionStack& stack, Worksheet* sheet, bool named, bool area)
{
    RefPtr<CellContentBase> node;
    if (area) {
        auto range = adoptRef(
            new CellRange(nullptr, sheet, named, CellRange::kArea, 0, 0, 0, 0, named, named, named, named, false));
        // The node is still a range, at column 0 and row 0, and it is this mark that makes it
        // invalid. The concrete type has to be kept until here, because the base pointer is
        // assigned afterwards.
        range->SetValid_(false);
        node = range;
    } else {
        auto reference = adoptRef(new CellReference(nullptr, sheet, named, 0, 0, named, named, false));
        reference->SetValid_(false);
        node = reference;
    }
    Push(stack, std::move(node));
}

// The sheet a 3-D token's XTI names: only a single sheet of this
// workbook. A span of sheets, or a sheet of another workbook, has no model
// node: the formula keeps its stored result rather than read a sheet of
// this file in their place.
Worksheet* SheetOfXTI(XLSInfo& info, uint16_t ixti)
{
    uint16_t book = 0;
    int16_t first = 0, last = 0;
    // An index the table does not hold and a sheet in another workbook end alike: Undecodable,
    // which ParsePTG turns into a failed formula.
    if (!info.GetXTI(ixti, &book, &first, &last) || !info.IsSupBookThis(book))
        throw Undecodable {};
    // Null is an answer here, not a failure. Callers must turn it into an invalid reference and
    // must not read a sheet through it.
    if (first < 0 && last < 0) // a sheet deleted since: #REF!
        return nullptr;
    if (first != last)
        throw Undecodable {};
    // A valid index can still lead to no model sheet. That raises Undecodable instead of returning
    // null, so it is not mistaken for a deleted sheet.
    Worksheet* sheet = info.WorksheetForSheetIndex(first);
    if (!sheet)
        throw Undecodable {};
    return sheet;
}

// The text of an entry naming a function called by name: a name pushed
// as text or as a defined name.
const String* NameText(const CellContentBase* node)
{
    // PushDefinedName and HandlePTGNameX push function names as string nodes, so this is the usual
    // case for a call by name.
    if (auto* text = DynamicCast<CellStringContent>(node))
        return text->GetValue();
    if (auto* name = DynamicCast<CellDefinedName>(node))
        return name->GetName();
    return nullptr;
}

void HandlePTGBinaryOperator(ExpressionStack& stack, int32_t code)
{
    // In reverse Polish order the right operand was pushed last and so comes off first. For 5 - 3
    // the pops give 3 and then 5; swapping them would turn the result to -2.
    ExpressionEntry right = Pop(stack);
    ExpressionEntry left = Pop(stack);
    const uint32_t depth = std::max(left.depth, right.depth) + 1;
    Push(stack, adoptRef(new CellOperationContent(nullptr, std::move(left.node), code, std::move(right.node))), depth);
}

void ConvertTopOfStackToUnaryOp(ExpressionStack& stack, int32_t code)
{
    // The operand goes into the right-hand place and the left stays null, which sets a unary node
    // apart from a binary one with the same kind of code.
    ExpressionEntry operand = Pop(stack);
    const uint32_t depth = operand.depth + 1;
    Push(stack, adoptRef(new CellOperationContent(nullptr, nullptr, code, std::move(operand.node))), depth);
}

// A constant folds into its hundredth, marked as a percentage; anything
// else is divided by 100 when evaluated, so a reference keeps following its
// cell.
void ConvertTopOfStackToPercentage(ExpressionStack& stack)
{
    ExpressionEntry operand = Pop(stack);
    if (auto* number = DynamicCast<CellNumberContent>(operand.node.get())) {
        // The folded constant replaces a leaf with a leaf, so the depth stays 1. For 5% the stack
        // holds a single number, 0.05, with the percentage flag set.
        Push(stack, adoptRef(new CellNumberContent(nullptr, number->GetValue() / 100, true)));
        return;
    }
    RefPtr<CellContentBase> hundred = adoptRef(new CellNumberContent(nullptr, 100, false));
    // The operand is the deeper side, as the constant 100 is a leaf. A1% becomes the division A1 /
    // 100 with depth 2.
    const uint32_t depth = operand.depth + 1;
    Push(stack,
        adoptRef(new CellOperationContent(
            nullptr, std::move(operand.node), CellOperationContent::kDivide, std::move(hundred))),
        depth);
}

// Two single references of one sheet make the range between them; anything
// else is #REF!.
void HandlePTGRangeOperator(ExpressionStack& stack, Worksheet& worksheet)
{
    ExpressionEntry right = Pop(stack);
    ExpressionEntry left = Pop(stack);
    // The names follow the order of popping: a is the right operand and b the left. For A1:B2, a
    // is B2 and b is A1, which is why first is built from b below.
    auto* a = DynamicCast<CellReference>(right.node.get());
    auto* b = DynamicCast<CellReference>(left.node.get());
    // The sheets are compared as pointers, so two references that both lack one still match, and
    // the using worksheet is put in for them.
    if (!a || !b || a->GetRefWorksheet() != b->GetRefWorksheet()) {
        PushError(stack, kErrorRef);
        return;
    }
    Worksheet* sheet = a->GetRefWorksheet() ? a->GetRefWorksheet() : &worksheet;
    // The range counts as naming its sheet when both ends did; one end alone is not enough.
    const bool named = a->IsWorksheetSpecified() && b->IsWorksheetSpecified();
    // Written left to right, as the file's text reads.
    Corner first { b->GetCol(), b->GetRow(), b->GetColFixed(), b->GetRowFixed() };
    Corner last { a->GetCol(), a->GetRow(), a->GetColFixed(), a->GetRowFixed() };
    // The two references are read and dropped, not nested, so the range goes on as a leaf.
    Push(stack, MakeRange(sheet, named, first, last));
}

// The number of arguments a fixed-count function takes whatever the
// engine knows of it; -1 when the format names no such function.
int32_t FixedArgumentCount(uint32_t number)
{
    std::u16string_view name;
    int16_t least = 0, most = 0;
    // For a function with a fixed count the least number of arguments is the number it takes, so
    // least alone is enough and most is dropped.
    if (!XLSFunctionMapper::FtabToName(number, &name, &least, &most))
        return -1;
    return least;
}

void HandlePTGFunc(ExpressionStack& stack, const TokenBody& body)
{
    // This token stores no argument count, so the count has to come from a table. For iftab 39 the
    // row { 39, 29, 2, 2 } gives engine function 29 and two arguments to pop.
    const uint16_t iftab = body.U16At(1);
    int32_t least = 0;
    const int32_t function = XLSReaderWriter::GetFunctionFromExcelFunction(iftab, &least);
    if (function >= 0) {
        XLSReaderWriter::AddFunctionToStack(stack, function, uint32_t(least));
        return;
    }
    // A function the engine does not compute (DGET, a macro function)
    // reads #NAME?; the open goes on.
    const int32_t count = FixedArgumentCount(iftab);
    // Without a count it is unknown which entries belong to the call, so the stack is left as it
    // is and the whole formula is marked. FormulaOf then gives #NAME? whatever else the tokens
    // build.
    if (count < 0) {
        stack.unbuildable = true;
        return;
    }
    // The arguments must go even though the call is not built. Left behind, they would be taken as
    // operands by the tokens that follow.
    for (int32_t i = 0; i < count; ++i)
        Pop(stack);
    PushError(stack, kErrorName);
}

// The engine function a name called by name gives: the names the format
// lists, then a name with the prefix of functions newer than the format
// whose rest the engine knows.
int32_t ResolveNamedFunction(const String* name)
{
    if (!name)
        return -1;
    // The list is asked first with the full name, prefix included, since several of its entries
    // carry the prefix themselves.
    const int32_t listed = XLSReaderWriter::LookupNamedFunction(name->View());
    if (listed >= 0)
        return listed;
    constexpr std::u16string_view kPrefix = u"_xlfn.";
    const std::u16string_view text = name->View();
    // A name that is nothing but the prefix is turned away too, so the rest passed on has at least
    // one character.
    if (text.size() <= kPrefix.size() || text.substr(0, kPrefix.size()) != kPrefix)
        return -1;
    Ref<String> bare = String::Create(text.substr(kPrefix.size()));
    int32_t function = -1;
    return WorkbookHelper::IsFunctionName(bare.get(), &function) ? function : -1;
}

void HandlePTGFuncVar(ExpressionStack& stack, const TokenBody& body)
{
    // This token does carry its count, in the low seven bits of the byte; the top bit of it and of
    // the function word is masked off.
    const uint32_t count = body.U8At(1) & 0x7F;
    const uint16_t iftab = body.U16At(2) & 0x7FFF;
    bool byName = false;
    const int32_t function = XLSReaderWriter::GetFunctionFromExcelFunction(iftab, nullptr, nullptr, &byName);
    if (function >= 0) {
        XLSReaderWriter::AddFunctionToStack(stack, function, count);
        return;
    }
    // In a call by name the count includes the name, which lies under its arguments. The test
    // against the stack size keeps nameAt from wrapping below zero when the tokens promise more
    // entries than there are.
    if (byName && count > 0 && count <= stack.entries.size()) {
        const size_t nameAt = stack.entries.size() - count;
        // The name is resolved before the stack is touched, so if it resolves to nothing the
        // fallback below still finds all the entries in place to pop.
        const int32_t named = ResolveNamedFunction(NameText(stack.entries[nameAt].node.get()));
        if (named >= 0) {
            // With 5 entries and a count of 3, the name is at index 2. The call pops 2 arguments
            // and pushes its node at index 3; erasing index 2 then moves the node to where the
            // name was. The erase must come second, as the arguments are popped from the top.
            XLSReaderWriter::AddFunctionToStack(stack, named, count - 1);
            stack.entries.erase(stack.entries.begin() + std::ptrdiff_t(nameAt));
            return;
        }
    }
    for (uint32_t i = 0; i < count; ++i)
        Pop(stack);
    // One error entry replaces the whole call, so the rest of the formula decodes with the stack
    // at the right height.
    PushError(stack, kErrorName);
}

// Length after the Ptg byte of tAttr tokens; tAttrSum sums the top entry.
uint32_t HandlePTGAttr(ExpressionStack& stack, const TokenBody& body)
{
    const uint8_t grbit = body.U8At(1);
    // A jump table follows: the flags byte, a count word and one offset more than the count. A
    // count of 3 gives 5 + 6 = 11 bytes. The offsets are skipped and not followed, because the
    // branches are decoded in order like other tokens.
    if (grbit & 0x04)
        return 5 + 2u * body.U16At(2);
    // Engine function 0 is the one that the function table lists under number 4; here it takes
    // exactly one argument.
    if (grbit & 0x10)
        XLSReaderWriter::AddFunctionToStack(stack, 0, 1);
    return 3;
}

// A defined name as the node that evaluates it; a function or macro name
// (the first argument of a call by name) as its text.
void PushDefinedName(ExpressionStack& stack, const XLSFormulaNames::DefinedName* name)
{
    // A missing or nameless entry gives an error leaf rather than a failed formula, so the
    // operators around it still find an operand.
    if (!name || name->name.empty()) {
        PushError(stack, kErrorName);
        return;
    }
    // The kind of node matters later: HandlePTGFuncVar looks for the callee's name under its
    // arguments, and NameText reads it from either kind.
    Ref<String> text = String::Create(name->name);
    if (name->function)
        Push(stack, adoptRef(new CellStringContent(nullptr, text.get(), false)));
    else
        Push(stack, adoptRef(new CellDefinedName(nullptr, text.get())));
}

// An external name: this workbook's defined name, or the name of an add-in
// function; a name of another workbook has no node here.
void HandlePTGNameX(XLSInfo& info, Worksheet& worksheet, ExpressionStack& stack, uint16_t ixti, uint32_t nameindex)
{
    uint16_t book = 0;
    int16_t first = 0, last = 0;
    if (!info.GetXTI(ixti, &book, &first, &last))
        throw Undecodable {};
    // The external reference table leads to a supporting book, and the kind of that book decides
    // which of the two name lists nameindex counts in.
    const XLSFormulaNames& names = info.GetFormulaNames();
    if (names.IsSupBookThis(book)) {
        const XLSFormulaNames::DefinedName* name = names.GetDefinedName(nameindex);
        // A name local to another sheet: the model's name node sees only
        // the using sheet's and the workbook's.
        if (name && name->itab >= 0 && !name->function && info.WorksheetForSheetIndex(name->itab) != &worksheet)
            throw Undecodable {};
        PushDefinedName(stack, name);
        return;
    }
    // Names are looked up for an add-in book alone. With any other book the pointer stays null and
    // the formula is given up below.
    const std::u16string* name = names.IsSupBookAddIn(book) ? names.GetExternName(book, nameindex) : nullptr;
    if (!name)
        throw Undecodable {};
    // Pushed as plain text because it is the callee of a function token still to come;
    // ResolveNamedFunction turns it into a function or fails to.
    Ref<String> text = String::Create(*name);
    Push(stack, adoptRef(new CellStringContent(nullptr, text.get(), false)));
}

// The length of a token this road builds nothing for, as the token layer
// reads it; Undecodable when the format has no such token or it does not
// read.
uint32_t LengthOfOtherToken(const uint8_t* bytes, uint32_t at, uint32_t end, uint32_t* number)
{
    // Reached with the position of the Ptg byte itself, so at least that byte must lie before the
    // end.
    if (at >= end)
        throw Undecodable {};
    uint32_t code = bytes[at];
    uint32_t head = 1;
    if (code == 0x18 || code == 0x19) {
        if (end - at < 2)
            throw Undecodable {};
        // These two codes are prefixes: the byte after them picks the real token, and the pair
        // makes one code. 0x18 followed by 0x03 is looked up as 0x1803.
        code = code * 256 + bytes[at + 1];
        head = 2;
    }
    *number = code;
    RefPtr<PtgRecord> token = XLSFormulaParser::CreateToken(code);
    if (!token)
        throw Undecodable {};
    // The stream covers what is left up to the end of the tokens, so a token that asks for more
    // fails instead of reading the extra data behind it.
    Ref<MemoryInputStream> stream = MemoryInputStream::Create(bytes, at + head, end - at - head);
    try {
        if (!token->ReadFromStream(stream.get()) || stream->HasReadFailed())
            throw Undecodable {};
    } catch (const EngineException&) {
        // An engine exception is turned into the local failure, so a bad token costs one formula
        // and the exception does not leave ParsePTG.
        throw Undecodable {};
    }
    // The result leaves out the first code byte, as ParsePTG adds it. A prefixed token with 4
    // bytes of data returns 2 - 1 + 4 = 5, and the position then moves by 6.
    return head - 1 + stream->GetOffset();
}

// The bottom entry of a decoded stack as the formula, #NAME? when a token
// had no node.
RefPtr<CellContentBase> FormulaOf(ExpressionStack& stack)
{
    // This test comes before the empty one, because an unbuildable formula may have left nothing
    // on the stack and must still read #NAME?, not empty.
    if (stack.unbuildable)
        return adoptRef(new CellErrorContent(nullptr, kErrorName));
    if (stack.entries.empty())
        return nullptr;
    // The node is shared with the stack, not moved out of it. Entries above the bottom one are
    // ignored.
    return stack.entries.front().node;
}

// A formula's token data: cce, then rgce and the extra data, bounded by
// length. Decodes relative to the base cell into stack; false when it
// does not decode.
bool DecodeTokenData(XLSInfo& info, Worksheet& worksheet, const uint8_t* data, uint32_t length, uint16_t baseRow,
    uint16_t baseCol, bool readExtra, ExpressionStack& stack)
{
    if (length < 2)
        return false;
    // For the bytes 03 00 1E 05 00 the count is 3, so the tokens run from offset 2 to 5: one
    // integer token that pushes the number 5.
    const uint16_t cce = U16(data);
    uint32_t position = 2;
    ExtraDataList arrays;
    // The list of arrays is passed on when the caller wants extra data. Shared formulas are
    // decoded without it, since their tokens are then the whole input.
    if (!XLSReaderWriter::ParseExpression(
            info, worksheet, data, length, position, cce, baseRow, baseCol, readExtra ? &arrays : nullptr, stack))
        return false;
    // ParseExpression leaves position at the first byte after the tokens, which is where the extra
    // data begins. It is read when there is something to fill and bytes to fill it from; otherwise
    // the tokens alone decide the result.
    if (readExtra && position < length && !arrays.empty())
        return XLSReaderWriter::ParseRgbExtra(data, length, position, arrays);
    return true;
}

// A Formula record's stored result into the cell, when its body reads as
// one (a text result is the String record's, which a record met alone
// lacks: it reads empty).
void KeepStoredResult(
    XLSInfo& info, Worksheet& worksheet, const uint8_t* data, uint32_t length, uint16_t row, uint16_t col)
{
    // Turning the record's value into a cell needs the document, so without one the cell stays as
    // it was.
    if (!info.GetDocument())
        return;
    Ref<Formula> record = Formula::Create();
    Ref<MemoryInputStream> stream = MemoryInputStream::Create(data, length);
    try {
        // Both signs of failure are tested, the return value and the stream's own flag. On either
        // one the cell is left untouched.
        if (!record->ReadFromStream(nullptr, stream.get(), length) || stream->HasReadFailed())
            return;
    } catch (const EngineException&) {
        return;
    }
    Ref<Cell> cell = Cell::Create(&worksheet);
    XLSCell value(Formula::kRecordNumber, record);
    // The new cell goes into the sheet after the value has been put into it, so a value that
    // cannot be converted does not replace an existing cell with an empty one.
    if (XLSReaderWriter::PutXLSCellValueIntoCell(*cell, value, *info.GetDocument()))
        worksheet.SetCell(col, row, cell.get());
}

// The cell's XF, when the workbook has it.
void ApplyXF(Worksheet& worksheet, uint16_t row, uint16_t col, uint16_t ixfe)
{
    // Looked up again here because the steps before may have replaced the cell or made none; run
    // earlier, the format would go to a cell about to be thrown away.
    Cell* cell = worksheet.GetCell(col, row);
    Workbook* workbook = worksheet.GetWorkbook();
    if (cell && workbook && workbook->GetCellFormat(ixfe))
        cell->SetFormatIndex(ixfe);
}

} // namespace

// ---- Function numbers

int32_t XLSReaderWriter::GetFunctionFromExcelFunction(uint32_t number, int32_t* least, int32_t* most, bool* byName)
{
    // The outputs get their defaults before any return, so a caller may read them after -1 as
    // well: no least, no maximum, not by name.
    if (least)
        *least = 0;
    if (most)
        *most = kNoMaximum;
    if (byName)
        *byName = false;
    if (number > 367)
        return -1;
    // This number has no engine function of its own. The byName flag lets HandlePTGFuncVar tell it
    // from an unknown function, though both return -1.
    if (number == XLSFunctionMapper::kNamedFunction) {
        if (byName)
            *byName = true;
        return -1;
    }
    // One row maps a file function number to the engine's number and gives the limits on
    // arguments. For functions with a fixed count, least is also how many entries HandlePTGFunc
    // pops, so a wrong value there would shift the rest of the stack.
    struct Mapping {
        uint16_t number;
        int16_t function;
        uint8_t least;
        uint8_t most; // 255: no maximum
    };
    constexpr uint8_t M = 255;
    // Numbers with an engine function, in number order; the byte-counting
    // forms share their character-counting function.
    static constexpr Mapping kMap[] = {
        { 0, 50, 1, M },
        { 1, 250, 1, 3 },
        { 2, 604, 1, 1 },
        { 3, 602, 1, 1 },
        { 4, 0, 1, M },
        { 5, 3, 1, M },
        { 6, 1, 1, M },
        { 7, 2, 1, M },
        { 8, 51, 0, 1 },
        { 9, 52, 0, 1 },
        { 10, 60, 0, 0 },
        { 11, 505, 2, M },
        { 12, 400, 1, M },
        { 13, 62, 1, 2 },
        { 14, 42, 1, 3 },
        { 15, 4, 1, 1 },
        { 16, 5, 1, 1 },
        { 17, 6, 1, 1 },
        { 18, 9, 1, 1 },
        { 19, 27, 0, 0 },
        { 20, 11, 1, 1 },
        { 21, 20, 1, 1 },
        { 22, 28, 1, 1 },
        { 23, 19, 1, 1 },
        { 24, 14, 1, 1 },
        { 25, 32, 1, 1 },
        { 26, 44, 1, 1 },
        { 27, 15, 2, 2 },
        { 28, 65, 2, 3 },
        { 29, 66, 2, 4 },
        { 30, 110, 2, 2 },
        { 31, 102, 3, 3 },
        { 32, 113, 1, 1 },
        { 33, 74, 1, 1 },
        { 34, 254, 0, 0 },
        { 35, 255, 0, 0 },
        { 36, 251, 1, M },
        { 37, 252, 1, M },
        { 38, 253, 1, 1 },
        { 39, 29, 2, 2 },
        { 40, 2000, 3, 3 },
        { 41, 2001, 3, 3 },
        { 42, 2002, 3, 3 },
        { 43, 2003, 3, 3 },
        { 44, 2004, 3, 3 },
        { 45, 2005, 3, 3 },
        { 46, 408, 1, M },
        { 47, 2006, 3, 3 },
        { 48, 58, 2, 2 },
        { 49, 409, 1, 4 },
        { 50, 410, 1, 4 },
        { 51, 411, 1, 4 },
        { 52, 412, 1, 4 },
        { 56, 501, 3, 5 },
        { 57, 502, 3, 5 },
        { 58, 504, 3, 5 },
        { 59, 500, 3, 5 },
        { 60, 503, 3, 6 },
        { 61, 510, 3, 3 },
        { 62, 506, 1, 2 },
        { 63, 70, 0, 0 },
        { 64, 71, 2, 3 },
        { 65, 200, 3, 3 },
        { 66, 201, 3, 3 },
        { 67, 206, 1, 1 },
        { 68, 205, 1, 1 },
        { 69, 204, 1, 1 },
        { 70, 211, 1, 2 },
        { 71, 207, 1, 1 },
        { 72, 208, 1, 1 },
        { 73, 209, 1, 1 },
        { 74, 202, 0, 0 },
        { 75, 73, 1, 1 },
        { 76, 75, 1, 1 },
        { 77, 76, 1, 1 },
        { 78, 78, 3, 5 },
        { 82, 104, 2, 3 },
        { 83, 57, 1, 1 },
        { 84, 1109, 1, 1 },
        { 86, 61, 1, 1 },
        { 97, 43, 2, 2 },
        { 98, 7, 1, 1 },
        { 99, 8, 1, 1 },
        { 100, 63, 2, M },
        { 101, 56, 3, 4 },
        { 102, 55, 3, 4 },
        { 105, 607, 1, 1 },
        { 109, 18, 1, 2 },
        { 111, 111, 1, 1 },
        { 112, 106, 1, 1 },
        { 113, 107, 1, 1 },
        { 114, 112, 1, 1 },
        { 115, 100, 1, 2 },
        { 116, 101, 1, 2 },
        { 117, 72, 2, 2 },
        { 118, 109, 1, 1 },
        { 119, 114, 4, 4 },
        { 120, 115, 3, 4 },
        { 121, 116, 1, 1 },
        { 124, 103, 2, 3 },
        { 125, 79, 1, 2 },
        { 126, 601, 1, 1 },
        { 127, 608, 1, 1 },
        { 128, 606, 1, 1 },
        { 129, 600, 1, 1 },
        { 130, 54, 1, 1 },
        { 131, 53, 1, 1 },
        { 140, 224, 1, 1 },
        { 141, 225, 1, 1 },
        { 142, 507, 3, 3 },
        { 143, 508, 4, 4 },
        { 144, 509, 4, 5 },
        { 148, 64, 1, 2 },
        { 162, 108, 1, 1 },
        { 163, 67, 1, 1 },
        { 164, 68, 1, 1 },
        { 165, 69, 2, 2 },
        { 167, 551, 4, 6 },
        { 168, 552, 4, 6 },
        { 169, 77, 1, M },
        { 183, 30, 1, M },
        { 184, 21, 1, 1 },
        { 190, 605, 1, 1 },
        { 193, 402, 1, M },
        { 194, 413, 1, M },
        { 195, 2009, 3, 3 },
        { 196, 2007, 3, 3 },
        { 197, 33, 1, 2 },
        { 198, 603, 1, 1 },
        { 199, 2008, 3, 3 },
        { 205, 103, 2, 3 },
        { 206, 104, 2, 3 },
        { 207, 114, 4, 4 },
        { 208, 100, 1, 2 },
        { 209, 101, 1, 2 },
        { 210, 102, 3, 3 },
        { 211, 113, 1, 1 },
        { 212, 38, 2, 2 },
        { 213, 37, 2, 2 },
        { 214, 117, 1, 1 },
        { 216, 453, 2, 3 },
        { 217, 465, 1, 3 },
        { 218, 466, 1, 3 },
        { 219, 81, 2, 5 },
        { 220, 1086, 2, 3 },
        { 221, 203, 0, 0 },
        { 222, 1095, 5, 7 },
        { 227, 22, 1, M },
        { 228, 31, 1, M },
        { 229, 24, 1, 1 },
        { 230, 25, 1, 1 },
        { 231, 26, 1, 1 },
        { 232, 704, 1, 1 },
        { 233, 705, 1, 1 },
        { 234, 706, 1, 1 },
        { 244, 82, 1, 1 },
        { 247, 1087, 4, 5 },
        { 252, 433, 2, 2 },
        { 261, 59, 1, 1 },
        { 269, 418, 1, M },
        { 270, 1084, 3, 5 },
        { 271, 437, 1, 1 },
        { 272, 1085, 3, 5 },
        { 273, 419, 4, 4 },
        { 274, 420, 2, 2 },
        { 275, 421, 2, 2 },
        { 276, 47, 2, 2 },
        { 277, 423, 3, 3 },
        { 278, 426, 3, 3 },
        { 279, 16, 1, 1 },
        { 280, 427, 3, 3 },
        { 281, 428, 3, 3 },
        { 282, 429, 3, 3 },
        { 283, 430, 1, 1 },
        { 284, 431, 1, 1 },
        { 285, 13, 2, 2 },
        { 286, 435, 4, 4 },
        { 287, 436, 3, 3 },
        { 288, 12, 2, 2 },
        { 289, 439, 4, 4 },
        { 290, 443, 3, 3 },
        { 291, 442, 3, 3 },
        { 292, 446, 3, 3 },
        { 293, 404, 4, 4 },
        { 294, 406, 1, 1 },
        { 295, 405, 3, 3 },
        { 296, 407, 1, 1 },
        { 297, 457, 3, 3 },
        { 298, 17, 1, 1 },
        { 299, 48, 2, 2 },
        { 300, 450, 3, 3 },
        { 301, 459, 3, 3 },
        { 302, 463, 4, 4 },
        { 303, 1083, 2, 2 },
        { 304, 1081, 2, 2 },
        { 305, 1082, 2, 2 },
        { 306, 422, 2, 2 },
        { 307, 424, 2, 2 },
        { 308, 425, 2, 2 },
        { 309, 432, 3, 3 },
        { 310, 434, 2, 2 },
        { 311, 440, 2, 2 },
        { 312, 447, 2, 2 },
        { 313, 454, 2, 2 },
        { 314, 458, 2, 2 },
        { 315, 456, 2, 2 },
        { 316, 462, 4, 4 },
        { 317, 451, 3, 4 },
        { 318, 1088, 1, M },
        { 319, 438, 1, M },
        { 320, 1091, 1, M },
        { 321, 1094, 1, M },
        { 322, 441, 1, M },
        { 323, 455, 1, M },
        { 324, 464, 2, 3 },
        { 325, 416, 2, 2 },
        { 326, 417, 2, 2 },
        { 327, 452, 2, 2 },
        { 328, 448, 2, 2 },
        { 329, 449, 2, 3 },
        { 330, 23, 1, M },
        { 331, 461, 2, 2 },
        { 332, 460, 2, 2 },
        { 336, 105, 1, 254 },
        { 337, 10, 2, 2 },
        { 342, 36, 1, 1 },
        { 343, 35, 1, 1 },
        { 344, 39, 2, 254 },
        { 345, 40, 2, 3 },
        { 346, 41, 2, 2 },
        { 347, 703, 1, 1 },
        { 350, 557, 4, 4 },
        { 351, 226, 3, 3 },
        { 354, 1093, 1, 2 },
        { 358, 1090, 2, M },
        { 359, 1092, 1, 2 },
        { 360, 1080, 1, 1 },
        { 361, 46, 1, M },
        { 362, 444, 1, M },
        { 363, 445, 1, M },
        { 364, 403, 1, M },
        { 365, 415, 1, M },
        { 366, 401, 1, M },
        { 367, 414, 1, M },
    };
    // The binary search relies on the rows rising by number; a row added out of order could make
    // itself or its neighbours impossible to find.
    const auto* at = std::lower_bound(std::begin(kMap), std::end(kMap), number,
        [](const Mapping& entry, uint32_t wanted) { return entry.number < wanted; });
    // The search gives the first row not below the number, which need not be the number itself.
    // Asking for 53 lands on the row of 56, and the comparison turns that into -1.
    if (at == std::end(kMap) || at->number != number)
        return -1;
    if (least)
        *least = at->least;
    // 255 is taken as the mark for no maximum, so a true limit of 255 needs another value in the
    // byte. The row of 336 stores 254 and reports 255.
    if (most)
        // 254 stands for the 255 arguments a call holds at most.
        *most = at->most == M ? kNoMaximum : (at->most == 254 ? 255 : at->most);
    return at->function;
}

// The comparison is exact in case and prefix: _xlfn.IFERROR gives 256, while IFERROR alone gives
// -1. ResolveNamedFunction goes on to ask the engine about prefixed names that are not found here.
int32_t XLSReaderWriter::LookupNamedFunction(std::u16string_view name)
{
    struct Named {
        const char16_t* name;
        int32_t function;
    };
    static constexpr Named kNames[] = {
        { u"WEEKNUM", 210 },
        { u"_xlfn.AVERAGEIF", 45 },
        { u"_xlfn.AVERAGEIFS", 702 },
        { u"_xlfn.COUNTIFS", 701 },
        { u"_xlfn.CUBEKPIMEMBER", 1000 },
        { u"_xlfn.CUBEMEMBER", 1001 },
        { u"_xlfn.CUBEMEMBERPROPERTY", 1002 },
        { u"_xlfn.CUBERANKEDMEMBER", 1003 },
        { u"_xlfn.CUBESET", 1004 },
        { u"_xlfn.CUBESETCOUNT", 1005 },
        { u"_xlfn.CUBEVALUE", 1006 },
        { u"_xlfn.IFERROR", 256 },
        { u"_xlfn.SUMIFS", 700 },
        { u"ACCRINT", 553 },
        { u"ACCRINTM", 554 },
        { u"AMORDEGRC", 555 },
        { u"AMORLINC", 556 },
        { u"_xlfn.BAHTTEXT", 1097 },
        { u"BESSELI", 1098 },
        { u"BESSELJ", 1099 },
        { u"BESSELK", 1100 },
        { u"BESSELY", 1101 },
        { u"BIN2DEC", 305 },
        { u"BIN2HEX", 310 },
        { u"BIN2OCT", 315 },
        { u"COMPLEX", 1102 },
        { u"CONVERT", 1096 },
        { u"COUPDAYBS", 1103 },
        { u"COUPDAYS", 1104 },
        { u"COUPDAYSNC", 1105 },
        { u"COUPNCD", 1106 },
        { u"COUPNUM", 1107 },
        { u"COUPPCD", 1108 },
        { u"CUMIPMT", 1008 },
        { u"CUMPRINC", 1009 },
        { u"DEC2BIN", 306 },
        { u"DEC2HEX", 308 },
        { u"DEC2OCT", 311 },
        { u"DELTA", 1013 },
        { u"DISC", 1014 },
        { u"DOLLARDE", 1015 },
        { u"DOLLARFR", 1016 },
        { u"DURATION", 1017 },
        { u"EDATE", 1018 },
        { u"EFFECT", 1019 },
        { u"EOMONTH", 1020 },
        { u"ERF", 1021 },
        { u"ERFC", 1022 },
        { u"FACTDOUBLE", 1023 },
        { u"FVSCHEDULE", 1024 },
        { u"GCD", 1025 },
        { u"GESTEP", 1026 },
        { u"HEX2BIN", 309 },
        { u"HEX2DEC", 307 },
        { u"HEX2OCT", 313 },
        { u"IMABS", 1030 },
        { u"IMAGINARY", 1031 },
        { u"IMARGUMENT", 1032 },
        { u"IMCONJUGATE", 1033 },
        { u"IMCOS", 1034 },
        { u"IMDIV", 1035 },
        { u"IMEXP", 1036 },
        { u"IMLN", 1037 },
        { u"IMLOG10", 1038 },
        { u"IMLOG2", 1039 },
        { u"IMPOWER", 1040 },
        { u"IMPRODUCT", 1041 },
        { u"IMREAL", 1042 },
        { u"IMSIN", 1043 },
        { u"IMSQRT", 1044 },
        { u"IMSUB", 1045 },
        { u"IMSUM", 1046 },
        { u"INTRATE", 1047 },
        { u"ISEVEN", 609 },
        { u"ISODD", 610 },
        { u"LCM", 1050 },
        { u"MDURATION", 1051 },
        { u"MROUND", 1052 },
        { u"MULTINOMIAL", 1053 },
        { u"NETWORKDAYS", 1054 },
        { u"NOMINAL", 1055 },
        { u"OCT2BIN", 316 },
        { u"OCT2DEC", 312 },
        { u"OCT2HEX", 314 },
        { u"ODDFPRICE", 1059 },
        { u"ODDFYIELD", 1060 },
        { u"ODDLPRICE", 1061 },
        { u"ODDLYIELD", 1062 },
        { u"PRICE", 1063 },
        { u"PRICEDISC", 1064 },
        { u"PRICEMAT", 1065 },
        { u"QUOTIENT", 1066 },
        { u"RANDBETWEEN", 80 },
        { u"RECEIVED", 1068 },
        { u"SERIESSUM", 1069 },
        { u"TBILLEQ", 1070 },
        { u"TBILLPRICE", 1071 },
        { u"TBILLYIELD", 1072 },
        { u"WORKDAY", 1073 },
        { u"XIRR", 1074 },
        { u"XNPV", 1075 },
        { u"YEARFRAC", 1076 },
        { u"YIELD", 1077 },
        { u"YIELDDISC", 1078 },
        { u"YIELDMAT", 1079 },
        { u"SQRTPI", 34 },
        { u"_xlfn.RANK_EQ", 465 },
        { u"_xlfn.RANK_AVG", 466 },
        { u"_xlfn.DATEDIF", 226 },
    };
    if (name.empty())
        return -1;
    // The entries are in no sorted order, so they are tried one after another and new ones may be
    // added anywhere.
    for (const Named& entry : kNames) {
        if (name == entry.name)
            return entry.function;
    }
    return -1;
}

// ---- The stack

void XLSReaderWriter::AddFunctionToStack(ExpressionStack& stack, int32_t function, uint32_t count)
{
    // The list is made at full size first because it is filled from the back. Omitted arguments
    // stay in it as null nodes and keep their place.
    FunctionArguments arguments(count);
    uint32_t depth = 0;
    // The last argument is on top. For count 2 over the entries a, b, the first pass puts b at
    // index 1 and the second puts a at index 0.
    for (uint32_t i = count; i > 0; --i) {
        ExpressionEntry argument = Pop(stack);
        depth = std::max(depth, argument.depth);
        arguments[i - 1] = std::move(argument.node);
    }
    // A call without arguments gets depth 1, like a leaf. The push can raise Undecodable when the
    // tree grows too deep, which ParsePTG catches for the token handlers.
    Push(stack, adoptRef(new CellFunctionContent(nullptr, function, std::move(arguments))), depth + 1);
}

// Decodes one token at position and returns its length after the Ptg byte, so 0 is a success; -1
// means failure. The position moves on success alone, but a failed token may already have popped
// entries, so the stack is of no use afterwards.
int32_t XLSReaderWriter::ParsePTG(XLSInfo& info, Worksheet& worksheet, const uint8_t* bytes, uint32_t end,
    uint32_t& position, uint16_t baseRow, uint16_t baseCol, ExtraDataList* arrays, ExpressionStack& stack)
{
    try {
        if (position >= end)
            return -1;
        const TokenBody body(bytes, position, end);
        const uint8_t ptg = bytes[position];
        const bool biff8 = info.GetBiffVersion() >= kBiff8;
        uint32_t length = 0;
        // The operators, in token order from PtgAdd.
        static constexpr int32_t kOperators[] = { CellOperationContent::kAdd, CellOperationContent::kSubtract,
            CellOperationContent::kMultiply, CellOperationContent::kDivide, CellOperationContent::kPower,
            CellOperationContent::kConcatenate, CellOperationContent::kLess, CellOperationContent::kLessOrEqual,
            CellOperationContent::kEqual, CellOperationContent::kGreaterOrEqual, CellOperationContent::kGreater,
            CellOperationContent::kNotEqual };
        // These twelve codes have no data, so length stays 0 and the code less 3 picks the
        // operator: 0x03 adds, 0x0E compares for not equal.
        if (ptg >= 0x03 && ptg <= 0x0E) {
            HandlePTGBinaryOperator(stack, kOperators[ptg - 0x03]);
        } else if (ptg < 0x20) {
            switch (ptg) {
            case 0x01: { // PtgExp: the shared formula of the cell it names
                length = 4;
                // The shared formula is decoded on a stack of its own, so its tokens cannot pop
                // entries of the formula around it.
                ExpressionStack shared;
                if (ExpressionStackFromSharedExpression(info, worksheet, body.U16At(1), body.U16At(3), shared)
                    && !shared.entries.empty()) {
                    // The depth travels with the node, so the limit also counts levels that came
                    // from the shared formula. If no shared formula is found nothing is pushed,
                    // which ParseFormula sees as an empty stack.
                    const uint32_t depth = shared.entries.front().depth;
                    Push(stack, std::move(shared.entries.front().node), depth);
                }
                break;
            }
            case 0x10: // PtgUnion: the model has no union of ranges
                // Both operands are dropped and one error pushed, which leaves the stack at the
                // height a real operator would.
                Pop(stack);
                Pop(stack);
                PushError(stack, kErrorValue);
                break;
            case 0x11:
                HandlePTGRangeOperator(stack, worksheet);
                break;
            case 0x12:
                ConvertTopOfStackToUnaryOp(stack, CellOperationContent::kPlus);
                break;
            case 0x13:
                ConvertTopOfStackToUnaryOp(stack, CellOperationContent::kNegate);
                break;
            case 0x14:
                ConvertTopOfStackToPercentage(stack);
                break;
            case 0x15: // PtgParen
                // Brackets add no node; they mark the one on top so that the text can show them.
                // An omitted argument has no node to mark.
                if (!stack.entries.empty() && stack.entries.back().node)
                    stack.entries.back().node->SetBracketed(true);
                break;
            case 0x16:
                // A null node stands for the omitted argument, so the function still pops the
                // right number of entries.
                Push(stack, nullptr);
                break;
            case 0x17: { // PtgStr
                const uint8_t cch = body.U8At(1);
                std::u16string text;
                // The added 1 is the length byte, while ReadCharacters counts the rest. Two narrow
                // BIFF8 characters give 1 + 3 = 4, and the whole token is 5 bytes.
                length = 1 + ReadCharacters(body, 2, cch, biff8, text);
                // Quoted in the edit text, as the formula writes it.
                Ref<String> string = String::Create(std::move(text));
                Push(stack, adoptRef(new CellStringContent(nullptr, string.get(), true)));
                break;
            }
            case 0x19:
                // The listed bits add up to 0x7F, so it is the top bit alone that marks the
                // formula. The token is still stepped over, which keeps the following ones in
                // line.
                if (body.U8At(1) & ~uint8_t { 0x04 | 0x10 | 0x01 | 0x02 | 0x08 | 0x20 | 0x40 }) {
                    // Not an attribute the format defines.
                    stack.unbuildable = true;
                }
                length = HandlePTGAttr(stack, body);
                body.Need(1, length);
                break;
            case 0x1C:
                length = 1;
                PushError(stack, ModelErrorFromBErr(body.U8At(1)));
                break;
            case 0x1D:
                length = 1;
                Push(stack, adoptRef(new CellLogicalContent(nullptr, body.U8At(1) != 0)));
                break;
            case 0x1E:
                length = 2;
                Push(stack, adoptRef(new CellNumberContent(nullptr, body.U16At(1), false)));
                break;
            case 0x1F: {
                uint64_t bits = 0;
                std::memcpy(&bits, body.Need(1, 8), 8);
                length = 8;
                Push(stack, adoptRef(new CellNumberContent(nullptr, std::bit_cast<double>(bits), false)));
                break;
            }
            default: {
                // PtgTbl, the intersection, natural-language and 0x18 tokens:
                // stepped over by their real length; the formula reads
                // #NAME?.
                uint32_t number = 0;
                // The real length is needed even though nothing is built: a wrong step would read
                // data bytes as tokens.
                length = LengthOfOtherToken(bytes, position, end, &number);
                stack.unbuildable = true;
                break;
            }
            }
        } else if (ptg < 0x80) {
            // Operand tokens come in three classes that differ in the bits above the low five.
            // 0x24, 0x44 and 0x64 all reduce to 0x04 and are decoded alike.
            switch (ptg & 0x1F) {
            case 0x00: { // PtgArray: filled from the extra data
                length = 7;
                body.Need(1, 7);
                // The array is pushed without rows. The same object goes into the list, so rows
                // that ParseRgbExtra adds later appear in the tree already built.
                auto array = adoptRef(new CellArray(nullptr, std::vector<CellArray::Row> {}));
                if (arrays)
                    arrays->push_back(array);
                Push(stack, std::move(array));
                break;
            }
            case 0x01:
                length = 2;
                HandlePTGFunc(stack, body);
                break;
            case 0x02:
                length = 3;
                HandlePTGFuncVar(stack, body);
                break;
            case 0x03: // PtgName
                // The index comes first in both layouts, as four bytes in BIFF8 and two before it;
                // the rest of the older token is stepped over.
                length = biff8 ? 4 : 14;
                body.Need(1, length);
                PushDefinedName(stack, info.GetFormulaNames().GetDefinedName(biff8 ? body.U32At(1) : body.U16At(1)));
                break;
            case 0x04: // PtgRef
            case 0x0C: { // PtgRefN
                Corner at;
                if (biff8) {
                    length = 4;
                    at = Biff8Corner(body.U16At(1), body.U16At(3), baseRow, baseCol);
                } else {
                    length = 3;
                    at = Biff5Corner(body.U16At(1), body.U8At(3), baseRow, baseCol, false);
                }
                Push(stack, MakeReference(&worksheet, false, at));
                break;
            }
            case 0x05: // PtgArea
            case 0x0D: { // PtgAreaN
                Corner first, last;
                if (biff8) {
                    length = 8;
                    // The token holds both rows before both columns, so the first corner takes its
                    // row at offset 1 and its column at 5, and the last corner takes 3 and 7.
                    first = Biff8Corner(body.U16At(1), body.U16At(5), baseRow, baseCol);
                    last = Biff8Corner(body.U16At(3), body.U16At(7), baseRow, baseCol);
                } else {
                    length = 6;
                    first = Biff5Corner(body.U16At(1), body.U8At(5), baseRow, baseCol, true);
                    last = Biff5Corner(body.U16At(3), body.U8At(6), baseRow, baseCol, true);
                }
                Push(stack, MakeRange(&worksheet, false, first, last));
                break;
            }
            case 0x06: // PtgMemArea: its ranges follow in the extra data
                length = 6;
                body.Need(1, 6);
                // The null entry holds this token's place. Extra data has no tags and is matched
                // by order: an array, a memory area and another array give the list array, null,
                // array.
                if (arrays)
                    arrays->push_back(nullptr);
                break;
            case 0x07: // PtgMemErr, PtgMemNoMem: the sub-expression follows
            case 0x08:
                // This is a header alone. The tokens of the sub-expression are decoded next by the
                // normal loop and push the operand, so nothing is pushed here.
                length = 6;
                body.Need(1, 6);
                break;
            case 0x09: // PtgMemFunc
                length = 2;
                body.Need(1, 2);
                break;
            case 0x0A:
                length = biff8 ? 4 : 3;
                body.Need(1, length);
                DoAddInvalidRefToStack(stack, &worksheet, false, false);
                break;
            case 0x0B:
                length = biff8 ? 8 : 6;
                body.Need(1, length);
                DoAddInvalidRefToStack(stack, &worksheet, false, true);
                break;
            case 0x19: // PtgNameX
                length = biff8 ? 6 : 24;
                body.Need(1, length);
                // The older layout keeps the name index further in, at offset 11 instead of 3.
                HandlePTGNameX(info, worksheet, stack, body.U16At(1), biff8 ? body.U16At(3) : body.U16At(11));
                break;
            case 0x1A: { // PtgRef3d
                length = 6;
                body.Need(1, 6);
                Worksheet* sheet = SheetOfXTI(info, body.U16At(1));
                if (!sheet) {
                    DoAddInvalidRefToStack(stack, nullptr, true, false);
                    break;
                }
                // The byte at offset 6 is the high half of the column word, so 0x40 and 0x80 are
                // the same bits that Biff8Corner tests as 0x4000 and 0x8000. The base cell is not
                // added here.
                const uint8_t flags = body.U8At(6);
                Corner at { body.U8At(5), body.U16At(3), (flags & 0x40) == 0, (flags & 0x80) == 0 };
                Push(stack, MakeReference(sheet, true, at));
                break;
            }
            case 0x1B: { // PtgArea3d
                length = 10;
                body.Need(1, 10);
                Worksheet* sheet = SheetOfXTI(info, body.U16At(1));
                if (!sheet) {
                    DoAddInvalidRefToStack(stack, nullptr, true, true);
                    break;
                }
                const uint8_t flags1 = body.U8At(8);
                const uint8_t flags2 = body.U8At(10);
                // Each corner has its own flag byte, so one end can be fixed while the other is
                // relative, as in $A$1:B2.
                Corner first { body.U8At(7), body.U16At(3), (flags1 & 0x40) == 0, (flags1 & 0x80) == 0 };
                Corner last { body.U8At(9), body.U16At(5), (flags2 & 0x40) == 0, (flags2 & 0x80) == 0 };
                Push(stack, MakeRange(sheet, true, first, last));
                break;
            }
            case 0x1C: // PtgRefErr3d, PtgAreaErr3d
            case 0x1D: {
                const bool area = (ptg & 0x1F) == 0x1D;
                length = area ? 10 : 6;
                body.Need(1, length);
                // SheetOfXTI may return null here, and the invalid reference is then made without
                // a sheet. A span of sheets still fails the formula, though the reference is
                // invalid anyway.
                DoAddInvalidRefToStack(stack, SheetOfXTI(info, body.U16At(1)), true, area);
                break;
            }
            default: {
                uint32_t number = 0;
                length = LengthOfOtherToken(bytes, position, end, &number);
                stack.unbuildable = true;
                break;
            }
            }
        } else {
            return -1;
        }
        // Some cases read fewer bytes than they claim, so the full length is checked once more
        // before the position moves. This keeps position at or below end, which the loop in
        // ParseExpression counts on.
        body.Need(1, length);
        position += 1 + length;
        return int32_t(length);
    } catch (const Undecodable&) {
        // Failures from the handlers, the readers and the depth limit all meet here, so
        // Undecodable does not reach the caller.
        return -1;
    }
}

// Runs tokens from position for cce bytes and leaves position at the end of them. The stack is
// filled as it goes, so after false it holds a part of the formula and must be dropped.
bool XLSReaderWriter::ParseExpression(XLSInfo& info, Worksheet& worksheet, const uint8_t* bytes, uint32_t length,
    uint32_t& position, uint16_t cce, uint16_t baseRow, uint16_t baseCol, ExtraDataList* arrays, ExpressionStack& stack)
{
    // The tokens end at cce bytes or at the data's end, whichever is first:
    // a token running past either does not decode.
    if (position > length || cce > length - position)
        return false;
    // The tokens are bounded by cce and not by the length of the data, so a cut-off last token
    // cannot borrow bytes from the extra data. Each token moves position by at least its Ptg byte,
    // so the loop ends.
    const uint32_t end = position + cce;
    while (position < end) {
        if (ParsePTG(info, worksheet, bytes, end, position, baseRow, baseCol, arrays, stack) < 0)
            return false;
    }
    return true;
}

// Fills the arrays in the order their tokens were met, starting at position. On false some arrays
// may already have rows, so the caller must give up the tree that holds them.
bool XLSReaderWriter::ParseRgbExtra(
    const uint8_t* bytes, uint32_t length, uint32_t& position, const ExtraDataList& arrays)
{
    try {
        for (const RefPtr<CellArray>& array : arrays) {
            // Made anew on each pass because position has moved, so offset 0 is the start of this
            // entry's data.
            const TokenBody data(bytes, position, length);
            if (!array) {
                // A memory area's cached ranges: a count, then 8 bytes each.
                const uint16_t count = data.U16At(0);
                data.Need(2, 8u * count);
                position += 2 + 8u * count;
                continue;
            }
            // Both counts are stored less one. The bytes 01 02 00 mean 2 columns and 3 rows, so
            // six values follow from offset 3, row by row.
            const uint32_t columns = data.U8At(0) + 1u;
            const uint32_t rows = data.U16At(1) + 1u;
            uint32_t at = 3;
            for (uint32_t r = 0; r < rows; ++r) {
                // Every value takes at least one byte: the counts cannot
                // outgrow the data before it runs out.
                data.Need(at, columns);
                CellArray::Row row;
                row.reserve(columns);
                for (uint32_t c = 0; c < columns; ++c) {
                    const uint8_t type = data.U8At(at);
                    switch (type) {
                    case 0x00:
                        // An empty value takes the same 9 bytes as a number, a logical or an
                        // error: the type byte and 8 more. A null node keeps its column.
                        data.Need(at, 9);
                        row.push_back(nullptr);
                        at += 9;
                        break;
                    case 0x01: {
                        uint64_t bits = 0;
                        std::memcpy(&bits, data.Need(at + 1, 8), 8);
                        row.push_back(adoptRef(new CellNumberContent(array.get(), std::bit_cast<double>(bits))));
                        at += 9;
                        break;
                    }
                    case 0x02: {
                        const uint16_t cch = data.U16At(at + 1);
                        std::u16string text;
                        // Wide or narrow is read from the flags byte whatever the workbook's
                        // version. The 3 bytes before it are the type and the length word, which
                        // is why at moves by 3 + used.
                        const uint32_t used = ReadCharacters(data, at + 3, cch, true, text);
                        Ref<String> string = String::Create(std::move(text));
                        row.push_back(adoptRef(new CellStringContent(array.get(), string.get(), true)));
                        at += 3 + used;
                        break;
                    }
                    case 0x04:
                        row.push_back(adoptRef(new CellLogicalContent(array.get(), *data.Need(at + 1, 8) != 0)));
                        at += 9;
                        break;
                    case 0x10:
                        row.push_back(
                            adoptRef(new CellErrorContent(array.get(), ModelErrorFromBErr(*data.Need(at + 1, 8)))));
                        at += 9;
                        break;
                    default:
                        at += 1;
                        break;
                    }
                }
                array->AddRow(std::move(row));
            }
            // at is counted from the start of this array, so the position moves once, after the
            // last row. The next entry's data follows directly.
            position += at;
        }
        return true;
    } catch (const Undecodable&) {
        return false;
    }
}

// ---- Records

void XLSReaderWriter::SetupCellValueFromExpressionStack(
    XLSInfo&, Worksheet& worksheet, ExpressionStack& stack, uint16_t row, uint16_t col, bool copyFormat)
{
    // A cell of the cell table keeps what its own record says: that record
    // is the one saved.
    if (Cell* bound = worksheet.GetCell(col, row); bound && bound->GetLowLevelCell())
        return;
    // An unbuildable stack gives a #NAME? node here, so null means that the stack was empty, and
    // the cell is then cleared.
    RefPtr<CellContentBase> content = FormulaOf(stack);
    if (!content) {
        worksheet.SetCell(col, row, nullptr);
        return;
    }
    Ref<Cell> cell = Cell::Create(&worksheet);
    cell->SetContent(content.get(), true);
    if (copyFormat) {
        // The old cell must be read before SetCell puts the new one in its place, or its format
        // would be lost.
        if (Cell* old = worksheet.GetCell(col, row))
            cell->CopyFormatFromCell(old, false);
    }
    worksheet.SetCell(col, row, cell.get());
}

bool XLSReaderWriter::ExpressionStackFromSharedExpression(
    XLSInfo& info, Worksheet& worksheet, uint16_t row, uint16_t col, ExpressionStack& stack)
{
    // While a shared formula is being decoded no other is looked up. A shared formula that
    // contains a PtgExp, even one pointing at itself, therefore gets nothing back instead of
    // recursing without end.
    SharedExpression* shared = info.IsDecodingSharedExpression() ? nullptr : info.FindSharedExpression(row, col);
    if (!shared)
        return false;
    // Nothing changes the list while its tokens are decoded.
    struct Decoding {
        XLSInfo& info;
        explicit Decoding(XLSInfo& held) : info(held) { info.SetDecodingSharedExpression(true); }
        // The flag is cleared when the function is left by any path, so a shared formula that
        // fails to decode does not block the ones after it.
        ~Decoding() { info.SetDecodingSharedExpression(false); }
    } decoding(info);
    uint32_t position = 0;
    return ParseExpression(info, worksheet, shared->m_pSharedExpression.data(),
        uint32_t(shared->m_pSharedExpression.size()), position, shared->m_wSharedExpressionLength, row, col, nullptr,
        stack);
}

void XLSReaderWriter::ParseFormula(XLSInfo& info, Worksheet& worksheet, const uint8_t* data, uint32_t length)
{
    // Two bytes beyond the fixed part must be there, as DecodeTokenData begins with the token
    // count word.
    if (length < Formula::kFixedLength + 2)
        return;
    const uint16_t rw = U16(data);
    const uint16_t col = U16(data + 2);
    // A cell backed by a record of the cell table is left as it is, before any tokens are decoded.
    if (Cell* bound = worksheet.GetCell(col, rw); bound && bound->GetLowLevelCell())
        return;
    const bool sharedFlag = (data[14] & Formula::kfShrFmla) != 0;
    if (sharedFlag) {
        if (SharedExpression* shared = info.FindSharedExpression(rw, col)) {
            ExpressionStack stack;
            // The cell's own row and column are the base, so relative parts of the shared tokens
            // move with it. A stored row offset of 0xFFFF read in row 5 refers to row 4.
            if (ExpressionStackFromSharedExpression(info, worksheet, rw, col, stack))
                SetupCellValueFromExpressionStack(info, worksheet, stack, rw, col, true);
            else
                KeepStoredResult(info, worksheet, data, length, rw, col);
            // The count falls whether or not the tokens decoded, since it counts records met and
            // not formulas built. At 0 the shared formula is deleted, and the pointer must not be
            // used after that.
            if (--shared->m_iSharedFormulaRecords <= 0)
                info.DeleteSharedExpression(shared);
            ApplyXF(worksheet, rw, col, U16(data + 4));
            return;
        }
    }
    ExpressionStack stack;
    // Base 0, 0 leaves the stored rows and columns as they are. A record flagged as shared also
    // arrives here when its shared formula is not known yet.
    if (DecodeTokenData(
            info, worksheet, data + Formula::kFixedLength, length - Formula::kFixedLength, 0, 0, true, stack)) {
        // Tokens that decode to an empty stack, such as a PtgExp with no shared formula to find,
        // leave the cell alone. Passing them on would clear it.
        if (!stack.entries.empty() || stack.unbuildable)
            SetupCellValueFromExpressionStack(info, worksheet, stack, rw, col, true);
    } else {
        KeepStoredResult(info, worksheet, data, length, rw, col);
    }
    ApplyXF(worksheet, rw, col, U16(data + 4));
}

int32_t XLSReaderWriter::ParseSharedFormula(XLSInfo& info, Worksheet& worksheet, const uint8_t* data, uint32_t length)
{
    if (length < ShrFmla::kFixedLength + 2)
        return 1;
    SharedExpression shared;
    shared.m_wRowFirst = U16(data);
    shared.m_wRowLast = U16(data + 2);
    shared.m_cbColFirst = data[4];
    shared.m_cbColLast = data[5];
    shared.m_wSharedExpressionLength = U16(data + 8);
    // The bytes are copied, so the shared formula outlives the record's buffer. The copy may run
    // past the tokens, which is why the token length is kept beside it.
    shared.m_pSharedExpression.assign(data + 10, data + length);
    // An inverted range is dropped here; otherwise the cell count below could come out as zero or
    // negative.
    if (shared.m_wRowLast < shared.m_wRowFirst || shared.m_cbColLast < shared.m_cbColFirst)
        return 1;
    ExpressionStack stack;
    uint32_t position = 10;
    // The first cell's formula is built at once with that cell as base. If this fails the shared
    // formula is still registered, and each later record then falls back to its stored result.
    if (ParseExpression(info, worksheet, data, length, position, shared.m_wSharedExpressionLength, shared.m_wRowFirst,
            shared.m_cbColFirst, nullptr, stack))
        SetupCellValueFromExpressionStack(info, worksheet, stack, shared.m_wRowFirst, shared.m_cbColFirst, true);
    const int64_t cells = (int64_t { shared.m_wRowLast } - shared.m_wRowFirst + 1)
        * (int64_t { shared.m_cbColLast } - shared.m_cbColFirst + 1);
    // One cell was dealt with above, so the rest are still to come. A range of 3 rows by 2 columns
    // has 6 cells and starts at 5; ParseFormula counts it down. The largest range, 65536 by 256,
    // fits in an int32_t.
    shared.m_iSharedFormulaRecords = int32_t(cells - 1);
    info.AddSharedExpression(std::move(shared));
    return 1;
}

// Builds the expression for a cell of the cell table without changing the worksheet. Null means
// there is none to give: not a formula, an array or table formula, no shared formula found, or
// tokens that do not decode.
RefPtr<CellContentBase> XLSReaderWriter::ExpressionFromXLSCell(
    XLSInfo& info, Worksheet& worksheet, const XLSWorksheet& sheet, const XLSCell& cell)
{
    auto* formula = DynamicCast<Formula>(cell.GetCellValue());
    if (!formula)
        return nullptr;
    const int32_t type = cell.GetFormulaType();
    if (type == XLSCell::ArrayFormula || type == XLSCell::TableFormula)
        return nullptr;
    ExpressionStack stack;
    const uint16_t row = cell.GetRow(), col = cell.GetCol();
    const uint8_t* block = formula->Getformula();
    const uint32_t length = formula->GetformulaLength();
    // A cell whose tokens are a lone PtgExp takes the sheet's shared
    // formula moved to the cell, flagged as shared or not.
    const bool exp = length >= 7 && U16(block) == 5 && block[2] == 0x01;
    if (exp) {
        // The one the cell points at first (shared ranges may overlap).
        const uint16_t originRow = U16(block + 3), originCol = U16(block + 5);
        const XLSCell* master = sheet.GetCell(originCol, originRow);
        // The pointed-at formula is taken if its range starts at that very cell and covers this
        // one. A failed test leads to a search by position and not straight to null.
        ShrFmla* shared = master ? master->GetSharedFormula() : nullptr;
        if (!shared || shared->GetrwFirst() != originRow || shared->GetcolFirst() != originCol
            || row < shared->GetrwFirst() || row > shared->GetrwLast() || col < shared->GetcolFirst()
            || col > shared->GetcolLast())
            shared = sheet.FindSharedFormulaForCell(col, row);
        if (!shared)
            return nullptr;
        // Shared tokens use the cell itself as base and are read without extra data; the ordinary
        // formula below uses 0, 0 and does read it.
        if (!DecodeTokenData(info, worksheet, shared->Getformula(), shared->GetformulaLength(), row, col, false, stack))
            return nullptr;
    } else if (!DecodeTokenData(info, worksheet, block, length, 0, 0, true, stack)) {
        return nullptr;
    }
    return FormulaOf(stack);
}

void XLSReaderWriter::SetDirectFormulaRoadForced(bool forced)
{
    // Relaxed order is enough for a flag that is read by itself: it sets no order between other
    // data written by one thread and read by another.
    g_directRoadForced.store(forced, std::memory_order_relaxed);
}

bool XLSReaderWriter::IsDirectFormulaRoadForced()
{
    return g_directRoadForced.load(std::memory_order_relaxed);
}

} // namespace kelmo
