// Copy and paste of document content: detached copies for the clipboard,
// and pasting them back through the document's public edits so that the
// paste is one undo step and every piece reaches the backing.

#include "Engine/Document/DocumentContent.h"

#include "Engine/DocumentBase/DocumentBase.h"
#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/Tree/CopyParams.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/Document/Styles/DocumentShading.h"
#include "Engine/Document/Drawings/FloatingItem.h"
#include "Engine/Document/Tree/FootEndNote.h"
#include "Engine/Document/Drawings/InlineItem.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Styles/ParagraphStyleBase.h"
#include "Engine/Document/Tables/Table1.h"
#include "Engine/Document/Tables/TableCell1.h"
#include "Engine/Document/Tables/TableLimits.h"
#include "Engine/Document/Tables/TableRow1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Engine/OfficeDocument/Drawing/KelmoDocumentObject.h"
#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"
#include "Engine/OfficeDocument/Shapes/KelmoComplexShape.h"
#include "Engine/OfficeDocument/Shapes/KelmoImage.h"
#include "Engine/OfficeDocument/Styles/KelmoLineStyle.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace kelmo {

namespace {

uint32_t ClipboardOffsetOf(const DocumentPosition& position)
{
    int64_t offset = position.GetGlyphOffset();
    return offset < 0 ? 0 : static_cast<uint32_t>(std::min<int64_t>(offset, UINT32_MAX));
}

// The note's text: its paragraphs' text, joined by spaces.
std::u16string ClipboardNoteText(BaseChildObject1& note)
{
    std::u16string text(note.GetText()->View());
    std::replace(text.begin(), text.end(), u'\r', u' ');
    while (!text.empty() && text.back() == u' ')
        text.pop_back();
    return text;
}

// Every property of the copied drawing but its position, end point and
// kind goes to the pasted one.
constexpr int kPastedDrawingSetupMask = static_cast<int>(0xFFFFFDFCu);

// A drawing's line, fill and text through the item's own setters, which
// mirror them into the backing. An image fill is the model's alone (it
// holds the picture and its crop) and follows in the model copy below; a
// picture takes the colour behind it and its line, and has no text.
template <typename Item> void ClipboardTakeShapeLook(Item& item, KelmoGraphicObjectBase& source)
{
    const bool picture = DynamicCast<KelmoImage>(&source) || DynamicCast<KelmoImage>(item.GetGraphic());
    if (source.HasLineStyle_()) {
        KelmoLineStyle* line = source.GetLineStyle();
        // Colour, width and dash first, so that turning the border on
        // writes the whole line at once.
        item.SetBorderColor_(line->GetColor_());
        item.SetBorderWidth(line->GetThickness());
        item.SetBorderStyle(line->GetStyle());
        item.SetBorderOpacity(line->GetOpacity());
        item.SetBorder(line->GetHasLine());
    }
    if (KelmoFillStyle* fill = source.GetFillStyle()) {
        if (fill->GetFillType() != KelmoFillStyle::kFillPicture)
            item.SetFillType(fill->GetFillType());
        item.SetFillColor_(fill->GetColor_());
        item.SetOpacity(fill->GetOpacity());
    }
    if (picture)
        return;
    RefPtr<KelmoDocumentObject> text = source.GetEmbeddedText(false);
    if (!text)
        return;
    // The pasted shape gets a copy of its own: the clipboard keeps the
    // copied one.
    RefPtr<Object> copy = text->CopyOfDocument();
    if (auto* document = DynamicCast<DocumentBase>(copy.get())) {
        item.SetShapeText(document);
        if (text->GetTextAlignment() != item.GetTextAlignment())
            item.SetTextAlignment(text->GetTextAlignment());
    }
}

// The look the file keeps goes through the item's own setters, which
// mirror it into the backing; the rest of the copied drawing's properties
// (crop, effects) follow in the model.
template <typename Item> void ClipboardTakeLook(Item& item, KelmoObjectBase& copied)
{
    auto* shape = DynamicCast<KelmoGraphicObjectBase>(item.GetGraphic());
    auto* source = DynamicCast<KelmoGraphicObjectBase>(&copied);
    if (!shape || !source)
        return;
    if (copied.GetRotation() != 0)
        item.SetRotation(copied.GetRotation());
    if (copied.GetFlipX())
        item.SetFlipX(true);
    if (copied.GetFlipY())
        item.SetFlipY(true);
    ClipboardTakeShapeLook(item, *source);
    shape->SetupFromShape(source, kPastedDrawingSetupMask);
    source->CopyEffectsAndCrop_(*shape);
}

// The preset a copied shape was made as: a kind number can stand for more
// than one (the right triangle shares the triangle's).
const String* ClipboardPresetOf(KelmoObjectBase& graphic)
{
    auto* shape = DynamicCast<KelmoComplexShape>(&graphic);
    return shape ? shape->GetPresetShapeType() : nullptr;
}

void ClipboardPasteInlineItem(DocumentBase& document, DocumentPosition& position, InlineItem& copied)
{
    KelmoObjectBase* graphic = copied.GetGraphic();
    if (!graphic)
        return;
    InlineItem* made = nullptr;
    if (auto* picture = DynamicCast<KelmoImage>(graphic)) {
        if (ImageAttributes1* image = picture->GetImageAttributes())
            made = document.InsertImage(position, *image);
    } else if (DynamicCast<KelmoGraphicObjectBase>(graphic) && !DynamicCast<KelmoObjectGroup>(graphic)) {
        made = document.InsertShape(position, KelmoObjectBase::GetShapeTypeFromObject_(graphic), copied.GetWidth(),
            copied.GetHeight(), ClipboardPresetOf(*graphic));
    }
    if (made && made->GetGraphic())
        ClipboardTakeLook(*made, *graphic);
}

// A placement read from outside bytes is taken over only when every value
// is one the item and the files know.
bool ClipboardPlacementSound(const FloatingItem::Placement& p)
{
    auto finite = [](double v) { return std::isfinite(v) && std::fabs(v) <= 1e4; };
    auto within = [](int32_t v, int32_t low, int32_t high) { return v >= low && v <= high; };
    return finite(p.left) && finite(p.top) && finite(p.width) && finite(p.height) && within(p.horizontalAlignment, 1, 7)
        && within(p.verticalAlignment, 1, 7) && within(p.horizontalRelativeTo, 1, 8)
        && within(p.verticalRelativeTo, 1, 8) && within(p.widthType, 0, 1) && within(p.heightType, 0, 1)
        && within(p.widthRelativeTo, 0, 8) && within(p.heightRelativeTo, 0, 8) && within(p.wrapType, 0, 2)
        && (p.widthType == 0 || p.width > 0) && (p.heightType == 0 || p.height > 0);
}

void ClipboardPasteAnchor(DocumentBase& document, DocumentPosition& position, ObjectAnchor& copied)
{
    FloatingItem* item = copied.GetFloatingItem();
    KelmoObjectBase* graphic = item ? item->GetGraphic() : nullptr;
    // A group has no single drawing to re-create.
    if (!graphic || DynamicCast<KelmoObjectGroup>(graphic))
        return;
    // The copied item's own place; a percentage or aligned one is taken
    // over below.
    double x = item->GetAbsoluteLeft();
    double y = item->GetAbsoluteTop();
    ObjectAnchor* made = nullptr;
    if (auto* picture = DynamicCast<KelmoImage>(graphic)) {
        if (ImageAttributes1* image = picture->GetImageAttributes())
            made = document.AddFloatingImage(position, x, y, *image);
    } else if (DynamicCast<KelmoGraphicObjectBase>(graphic)) {
        double width = item->GetWidth() > 0 ? item->GetWidth() : item->GetAbsoluteWidth();
        double height = item->GetHeight() > 0 ? item->GetHeight() : item->GetAbsoluteHeight();
        made = document.AddFloatingShape(KelmoObjectBase::GetShapeTypeFromObject_(graphic), position, x, y, width,
            height, ClipboardPresetOf(*graphic));
    }
    FloatingItem* pasted = made ? made->GetFloatingItem() : nullptr;
    if (!pasted || !pasted->GetGraphic())
        return;
    // Alignments, percentages, wrap and below text through the mirrored
    // workers: the paste's one step takes the whole item away again.
    if (ClipboardPlacementSound(item->GetPlacement()))
        pasted->DoSetPlacement(item->GetPlacement());
    ClipboardTakeLook(*pasted, *graphic);
}

} // namespace

// ---- Copy ----

Ref<BaseChildObject1> DocumentContent::DoCopyDocumentObject(
    BaseChildObject1& object, uint32_t s, uint32_t e, bool copyStyle)
{
    if (object.IsParagraph())
        return DoCopyParagraph(static_cast<Paragraph1&>(object), s, e, copyStyle);
    RefPtr<BaseChildObject1> clone = object.Clone(nullptr);
    return clone ? Ref<BaseChildObject1>(*clone) : Ref<BaseChildObject1>(BaseChildObject1::Create());
}

Ref<Paragraph1> DocumentContent::DoCopyParagraph(Paragraph1& paragraph, uint32_t s, uint32_t e, bool copyStyle)
{
    Ref<CopyParams> params = CopyParams::Create(false, false, false, copyStyle);
    RefPtr<BaseChildObject1> shell = paragraph.Clone(params.get());
    Ref<Paragraph1> copy
        = shell && shell->IsParagraph() ? Ref<Paragraph1>(static_cast<Paragraph1&>(*shell)) : Paragraph1::Create(true);
    if (!copyStyle)
        copy->SetParagraphStyle_(nullptr);
    // The shell keeps the source's parent for what it resolves through it,
    // but its children must not enter the source document's lists of
    // anchors, notes and comment references: they are added while it
    // stands alone.
    BaseChildObject1* shellParent = copy->GetParent();
    copy->SetParent(nullptr);
    for (uint32_t i = 0; i < paragraph.GetChildSlotCount(); ++i) {
        BaseChildObject1* child = paragraph.GetChildSlot(i);
        if (!child)
            continue;
        uint64_t b = child->GetGlyphOffset();
        uint64_t c = b + child->GetGlyphLength();
        if (b >= e)
            break;
        if (c <= s && !(child->GetGlyphLength() == 0 && b == s))
            continue;
        RefPtr<BaseChildObject1> clone = child->Clone(nullptr);
        if (!clone)
            continue;
        if (child->IsKind(NodeKind::TextRun)) {
            auto& source = static_cast<TextRun&>(*child);
            auto& run = static_cast<TextRun&>(*clone);
            std::u16string text(source.GetText_() ? source.GetText_()->View() : std::u16string_view());
            if (c > e)
                text.resize(std::min<size_t>(text.size(), static_cast<size_t>(e - b)));
            if (b < s)
                text.erase(0, std::min<size_t>(text.size(), static_cast<size_t>(s - b)));
            run.SetText_(*String::Create(text));
            // The look the run has in place, as its own style.
            run.SetCharacterStyle_(StyleToForcedStyle(source.GetCharacterStyleEx(true)));
        }
        copy->AddObject_(std::move(clone), BaseChildObject1::kAppend);
    }
    copy->SetParent(shellParent);
    copy->DoClearCache();
    return copy;
}

Ref<CharacterStyle> DocumentContent::StyleToForcedStyle(const CharacterStyle* style)
{
    Ref<CharacterStyle> forced = CharacterStyle::Create();
    String* name = nullptr;
    double size = 11.0;
    bool bold = false;
    bool italic = false;
    int32_t underline = 0;
    uint32_t underlineColor = 0x000000FF;
    int32_t strike = 0;
    int32_t script = 0;
    int32_t caps = 0;
    uint32_t color = 0x000000FF;
    uint32_t highlight = 0xFFFFFF00;
    bool hidden = false;
    bool hasUnderlineColor = false;
    // A named style's theme font has no name in a word-processing
    // document: the flag carries it, as the writers keep it.
    bool themeHeading = false;
    bool themeBody = false;
    if (style) {
        // The flag first: the name a theme font resolves to is the theme's.
        bool flag = false;
        themeHeading = style->GetUseThemeHeadingFont(&flag) && flag;
        themeBody = !themeHeading && style->GetUseThemeBodyFont(&flag) && flag;
        if (themeHeading || themeBody || !style->GetFontName(&name, false) || !name || name->IsEmpty())
            name = nullptr;
        style->GetFontSize(&size, false);
        style->GetBold(&bold);
        style->GetItalic(&italic);
        style->GetUnderlineStyle(&underline);
        hasUnderlineColor = style->GetUnderlineColorInternal(&underlineColor);
        style->GetStrikethroughStyle(&strike);
        style->GetSuperSubscriptStyle(&script);
        style->GetCapsStyle(&caps);
        style->GetTextColorInternal(&color);
        style->GetHighlightColorInternal(&highlight);
        style->GetHidden(&hidden);
    }
    forced->SetFontName_(name);
    if (themeHeading)
        forced->SetUseThemeHeadingFont_(true);
    else if (themeBody)
        forced->SetUseThemeBodyFont_(true);
    forced->SetFontSize_(size, 1.0);
    forced->SetBold_(bold);
    forced->SetItalic_(italic);
    forced->SetUnderlineStyle_(underline);
    forced->SetStrikethroughStyle_(strike);
    forced->SetSuperSubscriptStyle_(script);
    forced->SetCapsStyle_(caps);
    forced->SetTextColor_(color);
    forced->SetHighlightColor_(highlight);
    forced->SetHidden_(hidden);
    if (hasUnderlineColor)
        forced->SetUnderlineColor_(underlineColor);
    return forced;
}

// ---- Paste ----

uint32_t DocumentContent::DoPasteData(
    DocumentPosition& position, const std::vector<BaseChildObject1*>& objects, int mode)
{
    DocumentBase* document = GetDocument();
    if (!document)
        return 0;
    uint32_t before = ClipboardOffsetOf(position);
    for (size_t i = 0; i < objects.size(); ++i) {
        BaseChildObject1* object = objects[i];
        if (!object)
            continue;
        switch (object->GetKind()) {
        case NodeKind::Paragraph: {
            auto& paragraph = static_cast<Paragraph1&>(*object);
            uint32_t at = ClipboardOffsetOf(position);
            DoPasteParagraph(position, paragraph);
            if (mode == 1 || (mode == -1 && i + 1 < objects.size())) {
                if (document->InsertText(position, u"\r")) {
                    if (ParagraphStyleBase* style = paragraph.GetParagraphStyle())
                        document->SetParagraphStyleEx(at, at, *style, true);
                }
            }
            break;
        }
        case NodeKind::Table:
            DoPasteTable(position, static_cast<Table1&>(*object));
            break;
        case NodeKind::TableRow:
            DoPasteRow(position, static_cast<TableRow1&>(*object));
            break;
        case NodeKind::TableCell:
            DoPasteCell(position, static_cast<TableCell1&>(*object));
            break;
        default:
            break;
        }
    }
    uint32_t after = ClipboardOffsetOf(position);
    return after > before ? after - before : 0;
}

void DocumentContent::DoPasteParagraph(DocumentPosition& position, Paragraph1& paragraph)
{
    DocumentBase* document = GetDocument();
    for (uint32_t i = 0; i < paragraph.GetChildSlotCount(); ++i) {
        BaseChildObject1* child = paragraph.GetChildSlot(i);
        if (!child)
            continue;
        if (child->IsKind(NodeKind::TextRun)) {
            auto& run = static_cast<TextRun&>(*child);
            String* text = run.GetText_();
            if (!text || text->Length() == 0)
                continue;
            uint32_t start = ClipboardOffsetOf(position);
            if (!document->InsertText(position, text->View()))
                continue;
            // Plain text (a run without a style of its own) takes the
            // look of where it lands.
            if (CharacterStyle* own = run.GetCharacterStyle())
                document->SetTextStyle(start, ClipboardOffsetOf(position), *StyleToForcedStyle(own), false);
        } else if (child->IsKind(NodeKind::InlineItem)) {
            ClipboardPasteInlineItem(*document, position, static_cast<InlineItem&>(*child));
        } else if (child->IsKind(NodeKind::ObjectAnchor)) {
            ClipboardPasteAnchor(*document, position, static_cast<ObjectAnchor&>(*child));
        } else if (child->IsKind(NodeKind::FootEndNote)) {
            auto& note = static_cast<FootEndNote&>(*child);
            std::u16string text = ClipboardNoteText(note);
            if (note.IsEndnote())
                document->AddEndnote(position, text);
            else
                document->AddFootnote(position, text);
        }
        // Fields, breaks, hidden and deleted content and comment references
        // are not pasted.
    }
}

void DocumentContent::DoPasteTable(DocumentPosition& position, Table1& table)
{
    DocumentBase* document = GetDocument();
    TableRow1* first = table.GetRow(0);
    // A table without rows or cells has nothing to paste.
    if (!first || first->GetCellCount() == 0)
        return;
    uint32_t columns = std::min(first->GetCellCount(), TableLimits::kMaxNewTableColumns);
    Ref<DocumentPosition> at = position.Clone();
    Table1* made = document->CreateTable(*at, columns, 1);
    if (!made)
        return;
    position.ClearCache();
    position.MoveTo(made->GetGlyphOffset());
    SetupPastedRows(*first, *made->GetRow(0), position);
    for (uint32_t r = 1; r < table.GetRowCount(); ++r) {
        TableRow1* row = made->CreateRow(r);
        if (row && table.GetRow(r))
            SetupPastedRows(*table.GetRow(r), *row, position);
    }
    position.ClearCache();
    position.MoveTo(made->GetGlyphOffset() + made->GetGlyphLength());
}

void DocumentContent::DoPasteRow(DocumentPosition& position, TableRow1& row)
{
    DocumentBase* document = GetDocument();
    if (row.GetCellCount() == 0)
        return;
    int32_t level = position.GetTableLevel();
    Table1* table = position.GetTable_(static_cast<uint32_t>(level > 0 ? level : 1));
    if (table) {
        uint32_t index = table->GetRowIndexFromOffset(ClipboardOffsetOf(position));
        TableRow1* there = table->GetRow(index);
        if (there && there->GetGlyphOffset() == ClipboardOffsetOf(position)) {
            TableRow1* made = table->CreateRow(index);
            if (made) {
                position.SetTableLevel(static_cast<int32_t>(table->GetTableLevel()) - 1);
                position.ClearCache();
                position.MoveTo(made->GetGlyphOffset());
                SetupPastedRows(row, *made, position);
            }
            return;
        }
    }
    uint32_t columns = std::min(row.GetCellCount(), TableLimits::kMaxNewTableColumns);
    Ref<DocumentPosition> at = position.Clone();
    Table1* made = document->CreateTable(*at, columns, 1);
    if (!made)
        return;
    position.ClearCache();
    position.MoveTo(made->GetGlyphOffset());
    SetupPastedRows(row, *made->GetRow(0), position);
    position.ClearCache();
    position.MoveTo(made->GetGlyphOffset() + made->GetGlyphLength());
}

void DocumentContent::DoPasteCell(DocumentPosition& position, TableCell1& cell)
{
    std::vector<BaseChildObject1*> children;
    for (uint32_t i = 0; i < cell.GetChildSlotCount(); ++i)
        children.push_back(cell.GetChildSlot(i));
    DoPasteData(position, children, -1);
}

void DocumentContent::SetupPastedRows(TableRow1& source, TableRow1& target, DocumentPosition& position)
{
    int32_t level = position.GetTableLevel();
    // The target gets as many cells as the source row has.
    uint32_t wanted = std::min(source.GetCellCount(), TableLimits::kMaxCellsPerRow);
    while (target.GetCellCount() < wanted && target.CreateCell(target.GetCellCount()))
        ;
    while (target.GetCellCount() > wanted)
        target.DeleteCell(target.GetCellCount() - 1);
    position.SetTableLevel(level + 1);
    for (uint32_t i = 0; i < target.GetCellCount(); ++i) {
        // A pasted row read from outside may hold a stray node in a cell's
        // slot: that slot's cell stays empty.
        TableCell1* fromCell = source.GetCellAt(i);
        TableCell1* toCell = target.GetCellAt(i);
        if (!fromCell || !toCell)
            continue;
        TableCell1& from = *fromCell;
        TableCell1& to = *toCell;
        position.ClearCache();
        position.MoveTo(to.GetGlyphOffset());
        DoPasteCell(position, from);
        // A clone of the shading, mirrored, so that the two documents do
        // not share it and the file keeps it.
        if (DocumentShading* shading = from.GetBackgroundShading_())
            to.DoSetBackgroundShading(shading->Clone().get());
        else if (to.GetBackgroundShading_())
            to.DoSetBackgroundShading(nullptr);
        if (!from.GetWidthSpecified())
            to.UnspecifyWidth();
        else if (from.GetWidthIsPercentage())
            to.SetPercentageWidth(from.GetWidthPercentage());
        else
            to.SetAbsoluteWidthTWIPS(from.GetWidthTWIPS());
    }
    if (source.GetHeightSpecified())
        target.SetHeight(source.GetHeight(), source.GetHeightExact());
    position.SetTableLevel(level);
    position.ClearCache();
    position.MoveTo(target.GetGlyphOffset() + target.GetGlyphLength());
}

} // namespace kelmo
