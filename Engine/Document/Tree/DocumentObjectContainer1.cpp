/*
 * Fills containers with new paragraphs and tables and deletes glyph ranges from them. New nodes go
 * in through AddObject_, and the caller gets a plain pointer to what the container now owns.
 * Deletion is handed to the container's own paragraphs, each cutting its share.
 */
#include "Engine/Document/Tree/DocumentObjectContainer1.h"

#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tables/Table1.h"
#include "Engine/DocumentBase/DocumentTableProperties.h"

namespace kelmo {

void DocumentObjectContainer1::EnsureHasAParagraphEx(bool hasEndMarker)
{
    // Counts the raw slots: GetObjectCount would call back into this function and recurse.
    if (m_bRequiresParagraph && GetChildSlotCount() == 0)
        NewParagraphEx(0, hasEndMarker);
}

Paragraph1* DocumentObjectContainer1::NewParagraphEx(uint32_t index, bool hasEndMarker)
{
    Ref<Paragraph1> paragraph = Paragraph1::Create(hasEndMarker);
    // The pointer is taken before the move, which leaves the Ref without the paragraph.
    Paragraph1* raw = paragraph.get();
    AddObject_(std::move(paragraph), index);
    return raw;
}

Ref<BorderLineInfo> DocumentObjectContainer1::CreateAndInitializeTableBorderlineInfo(DocumentTableBorderInfo* owner)
{
    Ref<BorderLineInfo> line = BorderLineInfo::Create(owner);
    Ref<KelmoColor> black = KelmoColor::Create();
    black->SetColor_(0x000000FF);
    line->SetColor_(black.get());
    return line;
}

Table1* DocumentObjectContainer1::NewTable(uint32_t index)
{
    Ref<Table1> table = Table1::Create();
    Ref<DocumentTableBorderInfo> borders = DocumentTableBorderInfo::Create();
    for (uint32_t side = 0; side < DocumentTableBorderInfo::kSideCount; ++side)
        borders->SetLine(side, CreateAndInitializeTableBorderlineInfo(borders.get()));
    Ref<DocumentTableProperties> properties = DocumentTableProperties::Create();
    properties->SetBorders(borders.get());
    table->SetTableProperties_(properties.get());
    Table1* raw = table.get();
    AddObject_(std::move(table), index);
    return raw;
}

uint32_t DocumentObjectContainer1::DeleteContent(uint32_t offset, uint32_t length, NodeList* removed)
{
    uint32_t count = GetChildSlotCount();
    if (count == 0 || length == 0)
        return 0;
    // Summed in 64 bits, so an offset near the top of the 32-bit range cannot wrap to a small end.
    uint64_t end = static_cast<uint64_t>(offset) + length;
    std::vector<Paragraph1*> touched;
    for (uint32_t i = 0; i < count; ++i) {
        BaseChildObject1* child = GetChildSlot(i);
        if (!child)
            continue;
        uint64_t a = child->GetGlyphOffset();
        uint64_t l = child->GetGlyphLength();
        if (offset >= a + l)
            continue;
        if (a >= end)
            break;
        if (child->IsParagraph())
            touched.push_back(static_cast<Paragraph1*>(child));
    }
    // Last first: a deletion moves what follows it, never what precedes.
    uint64_t deleted = 0;
    // With paragraphs at glyphs 0-4 and 5-9, deleting 4 glyphs from offset 3 gives end 7 and
    // touches both. The second is asked first, so the first still starts at 0 when its turn comes.
    for (auto it = touched.rbegin(); it != touched.rend(); ++it)
        deleted += (*it)->DeleteContent(offset, length, removed);
    return Saturate(deleted);
}

} // namespace kelmo
