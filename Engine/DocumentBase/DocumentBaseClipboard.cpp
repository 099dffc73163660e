// Copy and paste as public operations of the document.

#include "Engine/DocumentBase/DocumentBase.h"

#include "Engine/Document/Editing/DocData.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tables/Table1.h"
#include "Engine/Document/Tables/TableCell1.h"
#include "Engine/Document/Tables/TableRow1.h"
#include "Engine/OfficeDocument/InternalCallsScope.h"
#include "Platform/Foundation/Bundle.h"

#include <algorithm>

namespace kelmo {

namespace {

// The table level of the innermost paragraph at the position (0 outside
// tables).
int32_t ClipboardLevelOf(const DocumentPosition& position)
{
    Paragraph1* paragraph = position.GetParagraphEx(false, true);
    // The innermost paragraph's own level wins. Without a paragraph the position's level is used,
    // with a negative one raised to 0.
    if (!paragraph)
        return std::max(0, position.GetTableLevel());
    return static_cast<int32_t>(paragraph->GetTableLevel());
}

} // namespace

// Works on the caller's positions themselves: their caches are cleared and both are left at the
// common table level. An empty or reversed range, or an end outside the document's main content,
// gives null.
RefPtr<DocData> DocumentBase::CopyData(DocumentPosition& start, DocumentPosition& end)
{
    InternalCallsScope<DocumentBase> scope(*this);
    DocumentContent* content = GetDocumentContent();
    if (!content || start.GetTopLevelParent() != content || end.GetTopLevelParent() != content)
        return nullptr;
    start.ClearCache();
    end.ClearCache();
    int64_t s = start.GetGlyphOffset();
    int64_t e = end.GetGlyphOffset();
    if (s < 0 || e <= s)
        return nullptr;
    // Both ends at one table level: the deeper one is lifted out.
    int32_t level = std::min(ClipboardLevelOf(start), ClipboardLevelOf(end));
    // With the start in a level 1 cell and the end in body text, min(1, 0) = 0, so the start then
    // stands for the whole outer table and both ends can be found among peers.
    start.SetTableLevel(level);
    end.SetTableLevel(level);
    start.ClearCache();
    end.ClearCache();
    BaseChildObject1* b = start.GetDocumentObject(level);
    BaseChildObject1* c = end.GetDocumentObject(level);
    if (!b)
        return nullptr;
    uint32_t su = static_cast<uint32_t>(s);
    // Capped before narrowing, as an end of 2^32 would otherwise wrap to 0.
    uint32_t eu = static_cast<uint32_t>(std::min<int64_t>(e, UINT32_MAX));
    Ref<DocData> data = DocData::Create(this, DocData::kRange);
    // The last argument is false only for the object in which the range ends, and true where the
    // range runs on or no end object was found.
    if (b == c || !c) {
        data->AddDataObject(DocumentContent::DoCopyDocumentObject(*b, su, eu, c ? false : true));
        return data;
    }
    data->AddDataObject(DocumentContent::DoCopyDocumentObject(*b, su, eu, true));
    BaseChildObject1* next = b->GetNextPeerObject();
    // Stops at c or when the peers run out. Since c is not null here, the test after the loop
    // tells the two apart.
    while (next && next != c) {
        data->AddDataObject(DocumentContent::DoCopyDocumentObject(*next, su, eu, true));
        next = next->GetNextPeerObject();
    }
    if (next == c) {
        // The range stops right before c, so nothing of c is copied and only the terminator is
        // noted. For paragraphs at 0 and 10, copying 3 to 10 takes this branch.
        if (eu == c->GetGlyphOffset())
            data->SetAddParagraphTerminator(true);
        else
            data->AddDataObject(DocumentContent::DoCopyDocumentObject(*c, su, eu, false));
    }
    return data;
}

RefPtr<DocData> DocumentBase::CopyTable(Table1& table)
{
    InternalCallsScope<DocumentBase> scope(*this);
    Ref<DocData> data = DocData::Create(this, DocData::kRange);
    uint32_t offset = table.GetGlyphOffset();
    data->AddDataObject(DocumentContent::DoCopyDocumentObject(table, offset, offset + table.GetGlyphLength(), true));
    return data;
}

RefPtr<DocData> DocumentBase::CopyRow(TableRow1& row)
{
    InternalCallsScope<DocumentBase> scope(*this);
    RefPtr<BaseChildObject1> clone = row.Clone(nullptr);
    if (!clone)
        return nullptr;
    Ref<DocData> data = DocData::Create(this, DocData::kTableRow);
    data->AddDataObject(*clone);
    return data;
}

RefPtr<DocData> DocumentBase::CopyCell(TableCell1& cell)
{
    InternalCallsScope<DocumentBase> scope(*this);
    RefPtr<BaseChildObject1> clone = cell.Clone(nullptr);
    if (!clone)
        return nullptr;
    Ref<DocData> data = DocData::Create(this, DocData::kTableCell);
    data->AddDataObject(*clone);
    return data;
}

uint32_t DocumentBase::PasteData(DocumentPosition& position, const DocData& data)
{
    InternalCallsScope<DocumentBase> scope(*this);
    DocumentContent* content = GetDocumentContent();
    if (!content || position.GetTopLevelParent() != content)
        return 0;
    // Read once, so that the start and stop of tethering stay paired.
    bool undo = GetUndoEnabled();
    if (undo)
        StartUndoTethering();
    position.ClearCache();
    position.StartRelativeToTopLevelParent();
    // Plain pointers that own nothing; data keeps the references and must outlive the paste.
    std::vector<BaseChildObject1*> objects;
    for (const Ref<BaseChildObject1>& object : data.GetData())
        objects.push_back(object.get());
    // The terminator flag set by CopyData arrives here as 1, otherwise -1 is passed.
    uint32_t count = content->DoPasteData(position, objects, data.GetAddParagraphTerminator() ? 1 : -1);
    if (undo) {
        Ref<String> name = Bundle::LocalizedString(u"Paste", u"Quv_Localizable");
        StopUndoTethering(name.get());
    }
    return count;
}

} // namespace kelmo
