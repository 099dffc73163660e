/*
 * Measures block-level WordprocessingML in glyph units by walking down the tree. CollectFrom
 * enters the parent's scope and has Collect list the children of one level; the length of each
 * object found comes from a function that calls CollectFrom again one level further down. Listing
 * the blocks of a body thus measures each table in it down to its cells. Nothing is cached, so a
 * call reflects the tree as it is at that moment and costs a full walk.
 */
#include "Engine/DOCX/DOCXBlockWalker.h"

#include "Engine/DOCX/DOCXLimits.h"
#include "Engine/DOCX/DOCXParagraphWalker.h"

namespace kelmo {

namespace {

// Adds without wrapping: the test subtracts first, which cannot overflow. With a = 4294967290 and
// b = 10 the limit is 4294967285, so the sum stays at UINT32_MAX instead of becoming a small
// offset.
uint32_t AddUnits(uint32_t a, uint32_t b)
{
    return a > UINT32_MAX - b ? UINT32_MAX : a + b;
}

// Whether the element carries a WordprocessingML attribute of that local
// name (an unprefixed one too).
bool HasWordAttribute(const XMLNamespaceScope& scope, const XMLTag& tag, std::u16string_view local)
{
    for (uint32_t i = 0; i < tag.GetAttributeCount(); ++i) {
        const XMLAttribute* attribute = tag.GetAttribute(i);
        if (!attribute || XMLNamespaceScope::LocalName(attribute->NameView()) != local)
            continue;
        std::u16string_view prefix = XMLNamespaceScope::Prefix(attribute->NameView());
        if (prefix.empty())
            return true;
        // The scope given is the parent's, so a prefix declared on this very tag is not in it. The
        // tag's own declarations are looked at first, and they also win over an outer one.
        std::u16string_view uri;
        if (!XMLNamespaceScope::OwnBinding(tag, prefix, uri))
            uri = scope.URIForPrefix(prefix);
        if (OpenXMLNamespaces::IsNamespace(uri, OpenXMLNamespaces::kWordprocessingML))
            return true;
    }
    return false;
}

// The element whose children are seen as the parent's own: a content
// control's content, custom XML, an alternate block's preferred branch;
// null for anything else. inner receives the scope of the children's
// parent.
XMLTag* SeeThrough(const XMLNamespaceScope& scope, XMLTag& child, XMLNamespaceScope& inner)
{
    // Set even when null is returned. The steps below enter elements from the outside in, so that
    // an inner declaration of a prefix hides an outer one.
    inner = scope;
    if (DOCXNameIsW(scope, child, u"customXml")) {
        inner.Enter(child);
        return &child;
    }
    if (DOCXNameIsW(scope, child, u"sdt")) {
        inner.Enter(child);
        // The transitional namespace is tried before the strict one. A control without content
        // yields null and adds no objects.
        XMLTag* content = inner.FindSubTag(child, OpenXMLNamespaces::kWordprocessingML, u"sdtContent");
        if (!content)
            content = inner.FindSubTag(child, OpenXMLNamespaces::kWordprocessingMLStrict, u"sdtContent");
        if (content)
            inner.Enter(*content);
        return content;
    }
    if (DOCXNameIs(scope, child, OpenXMLNamespaces::kMarkupCompatibility, u"AlternateContent")) {
        XMLTag* branch = DOCXParagraphWalker::GetPreferredBranch(scope, child);
        if (branch) {
            // Both elements may declare prefixes that the branch's children use, so both are
            // entered.
            inner.Enter(child);
            inner.Enter(*branch);
        }
        return branch;
    }
    return nullptr;
}

// Says which children Collect takes as objects: paragraphs, tables and bookmark ends for kBlock,
// "w:tr" for kRow, "w:tc" for kCell.
enum class Level { kBlock, kRow, kCell };

// Declared ahead because the length functions and Collect call each other in a circle.
std::vector<DOCXBlockWalker::Object> CollectFrom(
    const XMLNamespaceScope& scope, XMLTag* parent, Level level, uint32_t depth);

uint32_t SumOf(const std::vector<DOCXBlockWalker::Object>& objects)
{
    uint32_t sum = 0;
    for (const DOCXBlockWalker::Object& object : objects)
        sum = AddUnits(sum, object.length);
    return sum;
}

uint32_t ParagraphLength(const XMLNamespaceScope& scope, XMLTag* paragraph)
{
    // GetLength gets a copy, as the caller's scope is const and still needed for the next sibling.
    XMLNamespaceScope inner = scope;
    return AddUnits(1, DOCXParagraphWalker::GetLength(inner, paragraph));
}

uint32_t RowLength(const XMLNamespaceScope& scope, XMLTag* row, uint32_t depth);

uint32_t TableLength(const XMLNamespaceScope& scope, XMLTag* table, uint32_t depth)
{
    return SumOf(CollectFrom(scope, table, Level::kRow, depth));
}

uint32_t CellLength(const XMLNamespaceScope& scope, XMLTag* cell, uint32_t depth)
{
    uint32_t length = SumOf(CollectFrom(scope, cell, Level::kBlock, depth));
    // An empty cell counts 1, and so does a cell whose content lies past the depth cap.
    return length == 0 ? 1 : length;
}

uint32_t RowLength(const XMLNamespaceScope& scope, XMLTag* row, uint32_t depth)
{
    // A cell with one paragraph whose content counts 3 gives 4 and an empty cell gives 1, so a row
    // of these two counts 4 + 1 + 1 = 6.
    return AddUnits(SumOf(CollectFrom(scope, row, Level::kCell, depth)), 1);
}

// Appends the objects of the parent (whose children are read under scope)
// at the level: blocks of a container, rows of a table, cells of a row.
// Every level entered, a table's rows, a row's cells, a cell's blocks or a
// seen-through element, counts one against the depth cap.
void Collect(const XMLNamespaceScope& scope, XMLTag& parent, Level level, uint32_t depth, uint32_t& offset,
    std::vector<DOCXBlockWalker::Object>& out)
{
    for (uint32_t i = 0; i < parent.GetSubTagCount(); ++i) {
        XMLTag* child = parent.GetSubTag(i);
        // The offset is the running one, shared by reference with the calls for seen-through
        // elements, so their objects continue the parent's count. Rows and cells keep the kind
        // kParagraph.
        DOCXBlockWalker::Object object { child, DOCXBlockWalker::ObjectKind::kParagraph, offset, 0, scope };
        bool found = false;
        if (level == Level::kBlock) {
            if (DOCXNameIsW(scope, *child, u"p")) {
                object.length = ParagraphLength(scope, child);
                found = true;
            } else if (DOCXNameIsW(scope, *child, u"tbl")) {
                object.kind = DOCXBlockWalker::ObjectKind::kTable;
                object.length = TableLength(scope, child, depth + 1);
                found = true;
            } else if (DOCXNameIsW(scope, *child, u"bookmarkStart") && HasWordAttribute(scope, *child, u"name")) {
                object.kind = DOCXBlockWalker::ObjectKind::kBookmarkStart;
                found = true;
            } else if (DOCXNameIsW(scope, *child, u"bookmarkEnd") && HasWordAttribute(scope, *child, u"id")) {
                object.kind = DOCXBlockWalker::ObjectKind::kBookmarkEnd;
                found = true;
            }
        } else if (level == Level::kRow && DOCXNameIsW(scope, *child, u"tr")) {
            object.length = RowLength(scope, child, depth + 1);
            found = true;
        } else if (level == Level::kCell && DOCXNameIsW(scope, *child, u"tc")) {
            object.length = CellLength(scope, child, depth + 1);
            found = true;
        }
        if (found) {
            // Blocks of 4, 6 and 2 units get the offsets 0, 4 and 10. A bookmark adds 0 and shares
            // its offset with the object after it.
            offset = AddUnits(offset, object.length);
            out.push_back(std::move(object));
            continue;
        }
        // At the cap a seen-through element is dropped with its content. A table found there is
        // still listed, but CollectFrom gives it no rows and its length is 0.
        if (depth + 1 >= DOCXLimits::kMaxBlockDepth)
            continue;
        XMLNamespaceScope inner;
        if (XMLTag* content = SeeThrough(scope, *child, inner))
            Collect(inner, *content, level, depth + 1, offset, out);
    }
}

std::vector<DOCXBlockWalker::Object> CollectFrom(
    const XMLNamespaceScope& scope, XMLTag* parent, Level level, uint32_t depth)
{
    std::vector<DOCXBlockWalker::Object> out;
    if (!parent || depth >= DOCXLimits::kMaxBlockDepth)
        return out;
    XMLNamespaceScope inner = scope;
    inner.Enter(*parent);
    uint32_t offset = 0;
    Collect(inner, *parent, level, depth, offset, out);
    return out;
}

} // namespace

std::vector<DOCXBlockWalker::Object> DOCXBlockWalker::GetObjects(const XMLNamespaceScope& scope, XMLTag* container)
{
    // Depth is counted from the container given, not from the body, so a nested table measured by
    // itself is followed deeper than within its body.
    return CollectFrom(scope, container, Level::kBlock, 0);
}

std::vector<DOCXBlockWalker::Object> DOCXBlockWalker::GetRows(const XMLNamespaceScope& scope, XMLTag* table)
{
    return CollectFrom(scope, table, Level::kRow, 0);
}

std::vector<DOCXBlockWalker::Object> DOCXBlockWalker::GetCells(const XMLNamespaceScope& scope, XMLTag* row)
{
    return CollectFrom(scope, row, Level::kCell, 0);
}

uint32_t DOCXBlockWalker::GetContainerLength(const XMLNamespaceScope& scope, XMLTag* container)
{
    return SumOf(GetObjects(scope, container));
}

uint32_t DOCXBlockWalker::GetParagraphLength(const XMLNamespaceScope& scope, XMLTag* paragraph)
{
    // Null has to be caught here: the mark alone would make it count 1.
    return paragraph ? ParagraphLength(scope, paragraph) : 0;
}

uint32_t DOCXBlockWalker::GetTableLength(const XMLNamespaceScope& scope, XMLTag* table)
{
    return TableLength(scope, table, 0);
}

uint32_t DOCXBlockWalker::GetRowLength(const XMLNamespaceScope& scope, XMLTag* row)
{
    return row ? RowLength(scope, row, 0) : 0;
}

uint32_t DOCXBlockWalker::GetCellLength(const XMLNamespaceScope& scope, XMLTag* cell)
{
    // Null counts 0, where CellLength would raise the empty sum to 1.
    return cell ? CellLength(scope, cell, 0) : 0;
}

} // namespace kelmo
