/*
 * Translates between nodes and their kind bytes, and writes or reads one whole node form in
 * memory. The two switches are inverses over the same kinds, so a kind added to one needs its
 * partner in the other. WriteNode measures, writes and then compares the two sizes; ReadNode makes
 * a blank node from the kind byte and lets the node fill itself from the stream. The same context
 * is handed to the node's own GetLength, Write and Read.
 */
#include "Engine/Document/Tree/DocSerializeHelper.h"

#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Tree/FootEndNote.h"
#include "Engine/Document/Tree/HeaderFooter1.h"
#include "Engine/Document/Drawings/InlineItem.h"
#include "Engine/Document/Drawings/ObjectAnchor.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Quv_Field.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tables/Table1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Platform/Foundation/Exception.h"

#include <cstring>

namespace kelmo {

uint8_t DocSerializeHelper::KindOf(const BaseChildObject1* node)
{
    if (!node || node->IsPlaceholder())
        return kEmpty;
    switch (node->GetKind()) {
    case NodeKind::Section:
        return kSection;
    case NodeKind::Paragraph:
        return kParagraph;
    case NodeKind::Table:
        return kTable;
    case NodeKind::TableRow:
        return kTableRow;
    case NodeKind::TableCell:
        return kTableCell;
    case NodeKind::TextRun:
        return kTextRun;
    case NodeKind::InlineItem:
        return kInlineItem;
    case NodeKind::Field:
        return kField;
    case NodeKind::FootEndNote:
        return kFootEndNote;
    case NodeKind::CommentReference:
        return kCommentReference;
    case NodeKind::PageBreak:
        return kPageBreak;
    case NodeKind::ColumnBreak:
        return kColumnBreak;
    case NodeKind::Line:
        return kLine;
    case NodeKind::ObjectAnchor:
        return kObjectAnchor;
    case NodeKind::HeaderFooter:
        return kHeaderFooter;
    case NodeKind::FieldContent:
        return kFieldContent;
    case NodeKind::HiddenTextRun:
        return kHiddenTextRun;
    case NodeKind::DeletedContent:
        return kDeletedContent;
    case NodeKind::DocumentContent:
        return kDocumentContent;
    case NodeKind::DataAnchor:
        return kDataAnchor;
    default:
        return kEmpty;
    }
}

// The bytes are part of the written form, so renumbering one would make existing data come back as
// a different class. The nodes are blank here; ReadNode calls Read on its root afterwards.
RefPtr<BaseChildObject1> DocSerializeHelper::CreateNodeOfKind(uint8_t kind)
{
    switch (kind) {
    case kSection:
        return Section1::Create();
    case kParagraph:
        return Paragraph1::Create(true);
    case kTable:
        return Table1::Create();
    case kTableRow:
        return TableRow1::Create();
    case kTableCell:
        return TableCell1::Create();
    case kTextRun:
        return TextRun::Create();
    case kInlineItem:
        return InlineItem::Create();
    case kField:
        return Quv_Field::Create();
    case kFootEndNote:
        return FootEndNote::Create(false);
    case kCommentReference:
        return CommentReference::Create();
    case kPageBreak:
        return PageBreak::Create();
    case kColumnBreak:
        return ColumnBreak::Create();
    case kLine:
        return Line1::Create(true);
    case kObjectAnchor:
        return ObjectAnchor::Create();
    case kHeaderFooter:
        return HeaderFooter1::Create(nullptr);
    case kFieldContent:
        return FieldContent::Create();
    case kHiddenTextRun:
        return HiddenTextRun::Create();
    case kDeletedContent:
        return DeletedContent::Create();
    case kDocumentContent:
        return DocumentContent::Create(nullptr);
    case kDataAnchor:
        return DataAnchor::Create();
    default:
        return nullptr;
    }
}

bool DocSerializeHelper::WriteNode(BaseChildObject1& node, DocSerializeHelper& context, std::vector<uint8_t>& out)
{
    uint32_t length = node.GetLength(context);
    // UINT32_MAX is the failure answer of GetLength, not a size, so it must be caught before it
    // sizes the stream.
    if (length == UINT32_MAX)
        return false;
    Ref<MemoryOutputStream> stream = MemoryOutputStream::Create(length);
    if (!node.Write(*stream, context))
        return false;
    uint32_t count = 0;
    const uint8_t* bytes = stream->GetBytes(&count);
    // A node whose Write disagrees with its GetLength is refused: measured 40 and written 38 gives
    // false. out is assigned only after this test, so a failure leaves the caller's bytes as they
    // were.
    if (count != length)
        return false;
    out.assign(bytes, bytes + count);
    return true;
}

RefPtr<BaseChildObject1> DocSerializeHelper::ReadNode(
    const uint8_t* bytes, size_t size, uint8_t kind, DocSerializeHelper& context)
{
    // The stream takes a 32-bit size, and the cast below would turn 0x100000005 into 5. A null
    // pointer is accepted only with size 0.
    if (size > UINT32_MAX || (size && !bytes))
        return nullptr;
    // CreateNodeOfKind answers null for kEmpty, so a root of kind 0 is made here; an unknown byte
    // such as 10 still ends in null.
    RefPtr<BaseChildObject1> node = kind == kEmpty ? BaseChildObject1::Create() : CreateNodeOfKind(kind);
    if (!node)
        return nullptr;
    Ref<MemoryInputStream> stream = MemoryInputStream::Create(bytes, static_cast<uint32_t>(size));
    try {
        // All the bytes must be used: a 30-byte form passed as 32 bytes leaves 2 and is refused.
        if (!node->Read(*stream, context) || stream->HasReadFailed() || stream->GetBytesRemaining() != 0)
            return nullptr;
    } catch (const EngineException&) {
        // Only EngineException becomes a null result; other exception types pass through to the
        // caller.
        return nullptr;
    }
    return node;
}

} // namespace kelmo
