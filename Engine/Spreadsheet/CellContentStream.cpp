/*
 * Turns a cell, or one node of its content tree, into clipboard records and builds it again from
 * them. Writing walks the tree parent first, each node putting out its kind, bracketed flag and
 * data before its children. Reading takes the kind first, then builds the node from the fields
 * that follow, with children coming back through ReadCellContentBaseFromStream. The two sides
 * share nothing but the byte layout, so a field added, dropped or moved on one side must change on
 * the other too. A failure anywhere inside a node fails the whole cell record.
 */
#include "Engine/Spreadsheet/CellContentStream.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Base/Helpers/ObjectRef.h"
#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Streams/BaseBinaryOutputStream.h"
#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/Formula/CellDefinedName.h"
#include "Engine/Spreadsheet/Formats/CellFormat.h"
#include "Engine/Spreadsheet/Formula/CellFunctionContent.h"
#include "Engine/Spreadsheet/Formula/CellOperationContent.h"
#include "Engine/Spreadsheet/Formula/CellRange.h"
#include "Engine/Spreadsheet/Formula/CellReference.h"
#include "Engine/Spreadsheet/Formula/CellValueContents.h"
#include "Engine/Spreadsheet/SpreadsheetLimits.h"
#include "Engine/Spreadsheet/Formula/TableReference.h"
#include "Engine/Spreadsheet/WBReadContext.h"
#include "Engine/Spreadsheet/Worksheet.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace kelmo {

namespace {

using Stream = CellContentStream;

// Decides how many operand nodes belong to an operator. The stream holds no operand count, so
// writer and reader both rely on this set and must keep agreeing on it.
bool ClipIsBinaryOperator(int32_t op)
{
    return (op >= 2 && op <= 5) || (op >= 7 && op <= 12) || op == 14 || op == 18;
}

// These take one operand, kept as the right-hand side; the left stays null.
bool ClipIsUnaryOperator(int32_t op)
{
    return op == 16 || op == 17;
}

// The codes a kind 9 node may carry when read. Any other code fails the record, so a new error
// code has to be listed here before it can be pasted.
bool ClipIsKnownError(int32_t code)
{
    return (code >= 1 && code <= 8) || code == 100 || code == 101 || code == 102;
}

// Compares before subtracting because both values are unsigned: offset 12 in a length of 10 would
// wrap to a huge number, where this gives 0.
uint64_t ClipBytesLeft(BaseBinaryInputStream* stream)
{
    const uint32_t length = stream->GetLength();
    const uint32_t offset = stream->GetOffset();
    return offset < length ? length - offset : 0;
}

// Declared ahead because a node writes its children through ClipWriteChildren, which calls back
// here for each child.
bool ClipWriteNode(const CellContentBase* content, BaseBinaryOutputStream* out, uint32_t depth);

// Takes the depth of the parent, not of the children; the step to the next level is added here, so
// callers pass their own depth unchanged.
bool ClipWriteChildren(const FunctionArguments& children, BaseBinaryOutputStream* out, uint32_t depth)
{
    if (!MobileHelper::WriteUInt(out, uint32_t(children.size())))
        return false;
    for (const RefPtr<CellContentBase>& child : children) {
        // A null child still counts and is written as the kind -1, which keeps positions: three
        // arguments with an empty middle one give the count 3 and three nodes.
        if (!ClipWriteNode(child.get(), out, depth + 1))
            return false;
    }
    return true;
}

// Nothing is rewound on failure: fields written before a false result stay in the stream, so the
// output as a whole is unusable then.
bool ClipWriteNode(const CellContentBase* content, BaseBinaryOutputStream* out, uint32_t depth)
{
    // Comes before the depth test, as a missing child adds no further level. The reader has the
    // same order: it accepts -1 before it looks at the depth.
    if (!content)
        return MobileHelper::WriteInt(out, -1);
    // The same limit as in the reader, so a tree too deep to be pasted already fails when it is
    // copied. The top node is depth 0, and depth 512 still passes.
    if (depth > Stream::kMaxClipboardNodeDepth)
        return false;
    // This class and the next two are picked out by cast before the base type is looked at,
    // because their stream kinds lie outside the 1 to 9 that the switch below handles.
    if (auto* name = DynamicCast<CellDefinedName>(content)) {
        return MobileHelper::WriteInt(out, Stream::kDefinedNameKind)
            && MobileHelper::WriteBool(out, content->GetBracketed())
            && MobileHelper::WriteString_(out, name->GetName());
    }
    // Only a call that carries an unknown name is written by name; one without falls through to
    // kind 5, which stores the function's number.
    if (auto* call = DynamicCast<CellFunctionContent>(content); call && call->GetUnknownName()) {
        return MobileHelper::WriteInt(out, Stream::kUnknownFunctionKind)
            && MobileHelper::WriteBool(out, content->GetBracketed())
            && MobileHelper::WriteString_(out, call->GetUnknownName())
            && ClipWriteChildren(call->GetArguments(), out, depth);
    }
    if (auto* table = DynamicCast<TableReference>(content)) {
        // By name: the paste finds the table (and its current extent) in
        // the workbook it lands in.
        return MobileHelper::WriteInt(out, Stream::kTableReferenceKind)
            && MobileHelper::WriteBool(out, content->GetBracketed())
            && MobileHelper::WriteString_(out, table->GetTableName())
            && MobileHelper::WriteString_(out, table->GetColumnName1())
            && MobileHelper::WriteString_(out, table->GetColumnName2())
            && MobileHelper::WriteInt(out, table->GetRowPart());
    }
    // From here on the base type itself is the kind in the stream, so renumbering the base types
    // would change the format. The casts in the switch also rely on each number matching its
    // class.
    const int32_t kind = content->GetCellBaseType();
    if (kind < 1 || kind > 9)
        return false;
    if (!MobileHelper::WriteInt(out, kind) || !MobileHelper::WriteBool(out, content->GetBracketed()))
        return false;
    switch (kind) {
    case 1: {
        auto* ref = static_cast<const CellReference*>(content);
        // The row goes before the column, and the reader takes them in that order.
        return MobileHelper::WriteBool(out, ref->GetValid())
            && Stream::WriteWorksheetLink(out, ref->GetRefWorksheet(), ref->IsWorksheetSpecified())
            && MobileHelper::WriteInt(out, ref->GetRow()) && MobileHelper::WriteInt(out, ref->GetCol())
            && MobileHelper::WriteBool(out, ref->GetRowFixed()) && MobileHelper::WriteBool(out, ref->GetColFixed());
    }
    case 2: {
        // Whole rows and columns are stored to the grid's real last column
        // and row, so they are written as such: A:A stays every row. The
        // corners go in the order they were written (B3:A1 stays so).
        auto* range = static_cast<const CellRange*>(content);
        // Corners and their fixed flags swap together, each axis on its own. With zero-based
        // positions, B3:A1 is reversed on both axes and writes 2, 1, 0, 0; its first corner then
        // takes the second pair of flags.
        const bool rows = range->GetRowsReversed(), cols = range->GetColsReversed();
        return MobileHelper::WriteBool(out, range->GetValid_())
            && Stream::WriteWorksheetLink(out, range->GetRefWorksheet(), range->IsWorksheetSpecified())
            && MobileHelper::WriteInt(out, rows ? range->GetBottom() : range->GetTop())
            && MobileHelper::WriteInt(out, cols ? range->GetRight() : range->GetLeft())
            && MobileHelper::WriteInt(out, rows ? range->GetTop() : range->GetBottom())
            && MobileHelper::WriteInt(out, cols ? range->GetLeft() : range->GetRight())
            && MobileHelper::WriteBool(out, rows ? range->GetRowFixed2() : range->GetRowFixed())
            && MobileHelper::WriteBool(out, cols ? range->GetColFixed2() : range->GetColFixed())
            && MobileHelper::WriteBool(out, rows ? range->GetRowFixed() : range->GetRowFixed2())
            && MobileHelper::WriteBool(out, cols ? range->GetColFixed() : range->GetColFixed2());
    }
    case 3: {
        auto* array = static_cast<const CellArray*>(content);
        // Rows may differ in length, but the stream holds a rectangle as wide as the longest. Rows
        // of 3 and 2 elements write the counts 2 and 3, then six nodes, the last being the kind
        // -1.
        size_t width = 0;
        for (const CellArray::Row& row : array->GetRows())
            width = std::max(width, row.size());
        if (!MobileHelper::WriteUInt(out, uint32_t(array->GetRows().size()))
            || !MobileHelper::WriteUInt(out, uint32_t(width)))
            return false;
        for (const CellArray::Row& row : array->GetRows()) {
            for (size_t i = 0; i < width; ++i) {
                if (!ClipWriteNode(i < row.size() ? row[i].get() : nullptr, out, depth + 1))
                    return false;
            }
        }
        return true;
    }
    case 4: {
        auto* operation = static_cast<const CellOperationContent*>(content);
        const int32_t op = operation->GetOperator();
        if (!MobileHelper::WriteInt(out, op))
            return false;
        // The operator has to precede its operands, since the reader learns from it how many nodes
        // to expect.
        if (ClipIsBinaryOperator(op))
            return ClipWriteNode(operation->GetLHS(), out, depth + 1)
                && ClipWriteNode(operation->GetRHS(), out, depth + 1);
        if (ClipIsUnaryOperator(op))
            return ClipWriteNode(operation->GetRHS(), out, depth + 1);
        return true;
    }
    case 5: {
        auto* call = static_cast<const CellFunctionContent*>(content);
        return MobileHelper::WriteInt(out, call->GetFunction()) && ClipWriteChildren(call->GetArguments(), out, depth);
    }
    case 6: {
        auto* number = static_cast<const CellNumberContent*>(content);
        // All three flags are written whatever their values, which keeps the record at a fixed
        // length.
        return MobileHelper::WriteDouble(out, number->GetValue())
            && MobileHelper::WriteBool(out, number->GetPercentage()) && MobileHelper::WriteBool(out, number->GetDate())
            && MobileHelper::WriteBool(out, number->GetTime());
    }
    case 7:
        return MobileHelper::WriteString_(out, static_cast<const CellStringContent*>(content)->GetValue());
    case 8:
        return MobileHelper::WriteBool(out, static_cast<const CellLogicalContent*>(content)->GetValue());
    case 9:
        return MobileHelper::WriteInt(out, static_cast<const CellErrorContent*>(content)->GetValue());
    default:
        return false;
    }
}

// Gives two separate answers: ok tells whether the read worked, and the result may be null even
// then. Callers that need a text test both.
RefPtr<String> ClipReadText(BaseBinaryInputStream* stream, bool presence, bool* ok)
{
    ObjectRef box;
    *ok = MobileHelper::ReadString_(stream, box, presence);
    return box.TakeStr();
}

// Reads count children, each checked to have at least its kind's 4 bytes.
bool ClipReadChildren(
    BaseBinaryInputStream* stream, WBReadContext* context, uint64_t count, uint32_t depth, FunctionArguments& children)
{
    // Must come before the reserve below. With 40 bytes left at most 10 children can follow, so a
    // count of 11 fails without allocating anything.
    if (count > ClipBytesLeft(stream) / 4)
        return false;
    children.reserve(size_t(count));
    for (uint64_t i = 0; i < count; ++i) {
        RefPtr<CellContentBase> child;
        // The parent is null because the containing node does not exist yet: it is constructed
        // only once its children have been read.
        if (!Stream::ReadCellContentBaseFromStream(nullptr, stream, context, child, depth + 1))
            return false;
        children.push_back(std::move(child));
    }
    return true;
}

// The node of a kind already read; top says whether it stands at the top
// of a cell (where kind 10 reads as a range).
bool ClipReadNode(int32_t kind, bool top, Object* parent, BaseBinaryInputStream* stream, WBReadContext* context,
    RefPtr<CellContentBase>& out, uint32_t depth)
{
    // Bounds the recursion that runs from here through the child reads and back, before any field
    // of the node is taken.
    if (depth > Stream::kMaxClipboardNodeDepth)
        return false;
    // The flag precedes the data in the stream, so it is kept here and applied after the switch,
    // when there is a node to set it on.
    const bool bracketed = MobileHelper::ReadBoolX(stream);
    RefPtr<CellContentBase> node;
    switch (kind) {
    case 1: {
        const bool valid = MobileHelper::ReadBoolX(stream);
        Worksheet* sheet = nullptr;
        bool specified = false;
        if (!Stream::ReadWorksheetReferenceFromStream(stream, context, &sheet, &specified))
            return false;
        const int32_t row = MobileHelper::ReadIntX(stream);
        const int32_t col = MobileHelper::ReadIntX(stream);
        const bool rowFixed = MobileHelper::ReadBoolX(stream);
        const bool colFixed = MobileHelper::ReadBoolX(stream);
        // The constructor takes column before row, the reverse of the stream. All four values
        // convert freely, so a swap here would compile unnoticed.
        auto ref = adoptRef(new CellReference(parent, sheet, specified, col, row, colFixed, rowFixed, false));
        // A position off the grid does not fail the record; it gives a reference marked as not
        // valid, so the rest of the formula still reads.
        ref->SetValid_(valid && col >= 0 && row >= 0 && col < SpreadsheetLimits::kMaxSheetCols
            && row < SpreadsheetLimits::kMaxSheetRows);
        node = std::move(ref);
        break;
    }
    case 2:
    // Kind 10 shares the layout of a range and becomes a plain CellRange.
    case 10: {
        const bool valid = MobileHelper::ReadBoolX(stream);
        Worksheet* sheet = nullptr;
        bool specified = false;
        if (!Stream::ReadWorksheetReferenceFromStream(stream, context, &sheet, &specified))
            return false;
        // The corners arrive in the order they were written, so the second may lie above or left
        // of the first. That is why the tests below go through min and max.
        const int32_t row1 = MobileHelper::ReadIntX(stream);
        const int32_t col1 = MobileHelper::ReadIntX(stream);
        const int32_t row2 = MobileHelper::ReadIntX(stream);
        const int32_t col2 = MobileHelper::ReadIntX(stream);
        const bool row1Fixed = MobileHelper::ReadBoolX(stream);
        const bool col1Fixed = MobileHelper::ReadBoolX(stream);
        const bool row2Fixed = MobileHelper::ReadBoolX(stream);
        const bool col2Fixed = MobileHelper::ReadBoolX(stream);
        // A structured reference inside a formula cannot be rebuilt.
        if (kind == 10 && !top)
            return false;
        // An area over every row (column) of the grid is the whole-column
        // (row) range it was copied from.
        const int32_t rows = CellReference::GetSheetRows(sheet);
        const int32_t cols = CellReference::GetSheetCols(sheet);
        const bool allRows = std::min(row1, row2) == 0 && std::max(row1, row2) == rows - 1;
        const bool allCols = std::min(col1, col2) == 0 && std::max(col1, col2) == cols - 1;
        // The range type is not in the stream and is worked out from the extent. On a grid of 1000
        // rows and 100 columns, rows 0 to 999 with columns 2 to 3 give kColumns; with columns 0 to
        // 99 both tests hold and it stays kArea.
        const int32_t type = allRows && !allCols ? CellRange::kColumns
            : allCols && !allRows                ? CellRange::kRows
                                                 : CellRange::kArea;
        auto range = adoptRef(new CellRange(
            parent, sheet, specified, type, col1, row1, col2, row2, col1Fixed, row1Fixed, col2Fixed, row2Fixed, false));
        // Measured against the general limits, not the extent of the sheet used above. As with a
        // single reference, a corner outside only clears the valid flag.
        const bool inside = std::max(col1, col2) < SpreadsheetLimits::kMaxSheetCols
            && std::max(row1, row2) < SpreadsheetLimits::kMaxSheetRows && std::min({ col1, col2, row1, row2 }) >= 0;
        range->SetValid_(valid && inside);
        node = std::move(range);
        break;
    }
    case 3: {
        const uint64_t rowCount = MobileHelper::ReadUIntX(stream);
        const uint64_t colCount = MobileHelper::ReadUIntX(stream);
        // Every element is at least its 4-byte kind; rows of no element
        // would let a count cost time and memory without bytes behind it.
        if (colCount == 0 ? rowCount != 0 : rowCount > ClipBytesLeft(stream) / 4 / colCount)
            return false;
        // The check above divides in steps because multiplying the two counts by 4 could wrap even
        // in 64 bits. With 48 bytes left and 3 columns, 48 / 4 / 3 allows at most 4 rows.
        std::vector<CellArray::Row> rows;
        rows.reserve(size_t(rowCount));
        for (uint64_t r = 0; r < rowCount; ++r) {
            CellArray::Row row;
            // A row is not a node and adds no level, so the elements stand one below the array,
            // just as they were written.
            if (!ClipReadChildren(stream, context, colCount, depth, row))
                return false;
            rows.push_back(std::move(row));
        }
        node = adoptRef(new CellArray(parent, std::move(rows)));
        break;
    }
    case 4: {
        const int32_t op = MobileHelper::ReadIntX(stream);
        RefPtr<CellContentBase> lhs, rhs;
        if (ClipIsBinaryOperator(op)) {
            // The left operand must be read first, which the short-circuit || guarantees. Either
            // may come back null from the kind -1 without failing.
            if (!Stream::ReadCellContentBaseFromStream(nullptr, stream, context, lhs, depth + 1)
                || !Stream::ReadCellContentBaseFromStream(nullptr, stream, context, rhs, depth + 1))
                return false;
        } else if (ClipIsUnaryOperator(op)) {
            if (!Stream::ReadCellContentBaseFromStream(nullptr, stream, context, rhs, depth + 1))
                return false;
        } else {
            // An operator the evaluator does not know would make no sense.
            return false;
        }
        node = adoptRef(new CellOperationContent(parent, std::move(lhs), op, std::move(rhs)));
        break;
    }
    case 5:
    case CellContentStream::kUnknownFunctionKind: {
        RefPtr<String> name;
        int32_t function = -1;
        if (kind == 5) {
            function = MobileHelper::ReadIntX(stream);
        } else {
            bool ok = false;
            name = ClipReadText(stream, true, &ok);
            // A null name has to be refused here: the choice of constructor below goes by the
            // name, and without one the call would be built with the function number -1.
            if (!ok || !name)
                return false;
        }
        FunctionArguments arguments;
        // The count is read while the arguments are evaluated, so the stream already stands at the
        // first child when the bytes left are measured.
        if (!ClipReadChildren(stream, context, MobileHelper::ReadUIntX(stream), depth, arguments))
            return false;
        node = name ? adoptRef(new CellFunctionContent(parent, name.get(), std::move(arguments)))
                    : adoptRef(new CellFunctionContent(parent, function, std::move(arguments)));
        break;
    }
    case 6: {
        // All four fields are read before the value is judged, so the stream ends up behind the
        // record even when the number turns into an error.
        const double value = MobileHelper::ReadDoubleX(stream);
        const bool percentage = MobileHelper::ReadBoolX(stream);
        const bool date = MobileHelper::ReadBoolX(stream);
        const bool time = MobileHelper::ReadBoolX(stream);
        // A number that is not finite has no place in a cell: it reads as
        // the number error, as a computed one would.
        if (!std::isfinite(value)) {
            node = adoptRef(new CellErrorContent(parent, 6));
            break;
        }
        auto number = adoptRef(new CellNumberContent(parent, value, false));
        // Percentage wins: when it is set, the date and time flags are read but not applied.
        if (percentage)
            number->SetPercentage(true);
        else
            number->SetDateTime(date, time);
        node = std::move(number);
        break;
    }
    case 7: {
        bool ok = false;
        RefPtr<String> text = ClipReadText(stream, true, &ok);
        if (!ok)
            return false;
        // A missing text is not a failure here; it becomes an empty string.
        Ref<String> value = text ? text.releaseNonNull() : String::Create();
        // Inside a tree a text is a constant of the formula and shows in
        // quotes; at the top the cell's formula state decides.
        node = adoptRef(new CellStringContent(parent, value.get(), !top));
        break;
    }
    case 8:
        node = adoptRef(new CellLogicalContent(parent, MobileHelper::ReadBoolX(stream)));
        break;
    case 9: {
        const int32_t code = MobileHelper::ReadIntX(stream);
        if (!ClipIsKnownError(code))
            return false;
        node = adoptRef(new CellErrorContent(parent, code));
        break;
    }
    case CellContentStream::kTableReferenceKind: {
        bool ok = false;
        RefPtr<String> table = ClipReadText(stream, true, &ok);
        // The table is found by its name, so a record without one is refused; the column names may
        // be missing.
        if (!ok || MobileHelper::IsEmptySafe(table.get()))
            return false;
        RefPtr<String> column1 = ClipReadText(stream, true, &ok);
        if (!ok)
            return false;
        RefPtr<String> column2 = ClipReadText(stream, true, &ok);
        // A second column is accepted only together with a first.
        if (!ok || (column2 && !column1))
            return false;
        const int32_t part = MobileHelper::ReadIntX(stream);
        // Relies on kAll and kData being the lowest and highest row parts; a new part outside them
        // would be refused.
        if (part < TableReference::kAll || part > TableReference::kData)
            return false;
        node = adoptRef(new TableReference(parent, table.get(), column1.get(), column2.get(), part));
        break;
    }
    case CellContentStream::kDefinedNameKind: {
        bool ok = false;
        RefPtr<String> name = ClipReadText(stream, true, &ok);
        if (!ok || MobileHelper::IsEmptySafe(name.get()))
            return false;
        node = adoptRef(new CellDefinedName(parent, name.get()));
        break;
    }
    default:
        return false;
    }
    // Each case that gets here has set node; the others have returned. The result goes to out only
    // now, so a failed read hands over no half-built node.
    node->SetBracketed(bracketed);
    out = std::move(node);
    return true;
}

// Serves streams that carry no formula state. Arrays (3) and the constants 6 to 9 count as values;
// references, ranges, operations, calls and the kinds from 10 on count as formulas.
bool ClipKindIsFormula(int32_t kind)
{
    return kind != 3 && (kind < 6 || kind > 9);
}

} // namespace

bool CellContentStream::WriteCellBaseToStream(const CellContentBase* content, BaseBinaryOutputStream* stream)
{
    return ClipWriteNode(content, stream, 0);
}

// Unlike the child read, this has no "none": the kind -1 gives null like any other failure. An
// empty cell is told by the flag that WriteCellToStream puts before the node.
RefPtr<CellContentBase> CellContentStream::ReadFromStream(
    Cell* parent, BaseBinaryInputStream* stream, WBReadContext* context)
{
    const int32_t kind = MobileHelper::ReadIntX(stream);
    if (kind < 1 || kind > kLastKind)
        return nullptr;
    RefPtr<CellContentBase> node;
    if (!ClipReadNode(kind, true, parent, stream, context, node, 0))
        return nullptr;
    return node;
}

// A null out does not mean failure, since the kind -1 succeeds with it; callers must go by the
// returned bool.
bool CellContentStream::ReadCellContentBaseFromStream(
    Object* parent, BaseBinaryInputStream* stream, WBReadContext* context, RefPtr<CellContentBase>& out, uint32_t depth)
{
    out = nullptr;
    const int32_t kind = MobileHelper::ReadIntX(stream);
    if (kind == -1)
        return true;
    if (kind < 1 || kind > kLastKind)
        return false;
    return ClipReadNode(kind, false, parent, stream, context, out, depth);
}

bool CellContentStream::WriteWorksheetLink(BaseBinaryOutputStream* stream, const Worksheet* worksheet, bool specified)
{
    // Without a sheet the link is a single false flag. The specified flag is not written then and
    // reads back as false.
    if (!worksheet)
        return MobileHelper::WriteBool(stream, false);
    return MobileHelper::WriteBool(stream, true) && MobileHelper::WriteString_(stream, worksheet->GetName_())
        && MobileHelper::WriteBool(stream, specified);
}

bool CellContentStream::ReadWorksheetReferenceFromStream(
    BaseBinaryInputStream* stream, WBReadContext* context, Worksheet** worksheet, bool* specified)
{
    *worksheet = nullptr;
    *specified = false;
    if (!MobileHelper::ReadBoolX(stream))
        return true;
    bool ok = false;
    // How the name is read depends on the version of the stream being read: presence is passed as
    // true from 18 on and as false for older ones.
    RefPtr<String> name = ClipReadText(stream, context->GetVersion() >= 18, &ok);
    if (!ok)
        return false;
    *specified = MobileHelper::ReadBoolX(stream);
    *worksheet = context->FindWorksheetByName(name.get());
    return true;
}

// The order is the presence flag, a content flag with the node and its formula state, then a
// format flag with the format. The state is written only along with a content.
bool CellContentStream::WriteCellToStream(Cell* cell, BaseBinaryOutputStream* stream)
{
    if (!cell)
        return MobileHelper::WriteBool(stream, false);
    CellContentBase* content = cell->GetCellContent_();
    if (!MobileHelper::WriteBool(stream, true) || !MobileHelper::WriteBool(stream, content != nullptr))
        return false;
    if (content
        && (!WriteCellBaseToStream(content, stream) || !MobileHelper::WriteInt(stream, cell->GetFormulaState())))
        return false;
    CellFormat* format = cell->GetFormat_();
    if (!MobileHelper::WriteBool(stream, format != nullptr))
        return false;
    return !format || format->WriteToStream_(stream);
}

bool CellContentStream::ReadCellFromStream(Cell* cell, BaseBinaryInputStream* stream, WBReadContext* context)
{
    if (MobileHelper::ReadBoolX(stream)) {
        // Remembers where the node's kind stands, for the older streams that need to look at it
        // again below.
        const int32_t kindAt = int32_t(stream->GetOffset());
        RefPtr<CellContentBase> content = ReadFromStream(cell, stream, context);
        if (!content)
            return false;
        int32_t state = -1;
        if (context->GetVersion() >= 22) {
            state = MobileHelper::ReadIntX(stream);
            // -1 marks a plain value; 0 and 1 are the formula states.
            if (state < -1 || state > 1)
                return false;
        } else {
            // Older streams keep no state: what is not a value was a formula.
            const uint32_t end = stream->GetOffset();
            // Goes back to read the kind once more, then returns to the end of the node, or the
            // format flag would be taken from the wrong place. With the kind at 40 and the end at
            // 61, it reads at 40 and resumes at 61; kind 5 gives state 0, kind 6 gives -1.
            stream->SetOffset(uint32_t(kindAt));
            state = ClipKindIsFormula(MobileHelper::ReadIntX(stream)) ? 0 : -1;
            stream->SetOffset(end);
        }
        // The node was built before its state was known, as a text without quotes. If the cell
        // turns out to hold a formula, the text is a constant of it and is set again with the flag
        // on.
        if (auto* text = DynamicCast<CellStringContent>(content.get()); text && state != -1)
            text->SetValue(text->GetValue(), true);
        cell->SetContent(content.get(), state != -1);
        // SetContent only learns whether this is a formula; the exact state, 0 or 1, is stored
        // separately after it.
        cell->SetFormulaState_(state);
    } else {
        cell->SetEmptyValue();
    }
    if (MobileHelper::ReadBoolX(stream)) {
        RefPtr<CellFormat> format = CellFormat::CreateFromStream_(stream, context->GetVersion());
        // The content is already in the cell at this point, so a false result leaves the cell
        // partly filled, not untouched.
        if (!format)
            return false;
        cell->SetFormatEx(MutableCellFormat::Create(format.get()).get(), false);
    }
    return true;
}

} // namespace kelmo
