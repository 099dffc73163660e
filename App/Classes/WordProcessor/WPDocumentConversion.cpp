// A plain-text document as a new engine word-processing document: the
// paragraphs with their text, character formatting, alignment, list state,
// line spacing and margins; the pictures as inline pictures of their bytes;
// the tables with their cells' content and background colours.

#include "App/Classes/WordProcessor/Paragraph.h"
#include "App/Classes/WordProcessor/Table.h"
#include "App/Classes/WordProcessor/WPDocument.h"

#include "Engine/Base/Drawing/ColorTransformHelper.h"
#include "Engine/Base/Drawing/ImageAttributes1.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/Drawings/InlineItem.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/Styles/LineSpacing.h"
#include "Engine/Document/Styles/MarginInfo.h"
#include "Engine/Document/Styles/ParagraphStyleBase.h"
#include "Engine/Document/Tables/Table1.h"
#include "Engine/Document/Tables/TableCell1.h"
#include "Engine/Document/Tables/TableRow1.h"
#include "Engine/Document/Tree/DocumentObjectContainer1.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Engine/OfficeDocument/Shapes/KelmoImage.h"

#include <algorithm>

namespace kelmo::wp {

namespace {

constexpr uint32_t kAppend = BaseChildObject1::kAppend;

// A margin in twips as inches, within the 16 bits the engine's margins
// take.
double MarginInches(int32_t twips) noexcept
{
    return std::clamp(twips, -32768, 32767) / 1440.0;
}

// A run holds neither line ends nor C0 controls other than tab and form
// feed (a page break).
std::u16string RunText(std::u16string_view text, ConversionReport* report)
{
    std::u16string out;
    out.reserve(text.size());
    for (char16_t unit : text) {
        if (unit < 0x20 && unit != u'\t' && unit != u'\f') {
            if (report)
                ++report->controlsLeftOut;
            continue;
        }
        out.push_back(unit);
    }
    return out;
}

// A picture block as an inline picture of its stored bytes, at its size
// in twips and its display scale; a block without bytes adds nothing.
void ConvertImage(ImageBlock& from, Paragraph1& into)
{
    const ImageAttributes& source = from.imageAttributes();
    const int32_t type = source.m_type == ImageAttributes::kTypePNG ? ImageAttributes1::kImagePNG
        : source.m_type == ImageAttributes::kTypeEMF                ? ImageAttributes1::kImageEMF
                                                                    : ImageAttributes1::kImageNone;
    if (!source.dataLength() || type == ImageAttributes1::kImageNone)
        return;
    InlineItem* item = into.NewInlineItem(kAppend);
    if (!item)
        return;
    Ref<KelmoImage> image = KelmoImage::Create(item, nullptr);
    item->SetGraphic_(image.get());
    ImageAttributes1* attributes = image->GetImageAttributes();
    if (!attributes)
        return;
    attributes->SetData(Data::Create(source.data()).get());
    attributes->m_type = type;
    // The engine's sizes are 16-bit twips.
    attributes->m_uiOriginalWidth = static_cast<int16_t>(std::min<uint32_t>(source.m_uiOriginalWidth, 32767));
    attributes->m_uiOriginalHeight = static_cast<int16_t>(std::min<uint32_t>(source.m_uiOriginalHeight, 32767));
    attributes->m_usXRatio = source.m_usXRatio;
    attributes->m_usYRatio = source.m_usYRatio;
    if (const String* description = source.GetDescription())
        attributes->SetDescription(description->Copy());
    item->SetWidth_(attributes->GetWidth() / 1440.0);
    item->SetHeight_(attributes->GetHeight() / 1440.0);
}

void ConvertParagraph(Paragraph& from, DocumentObjectContainer1& into, ConversionReport* report, ConversionScope scope)
{
    Paragraph1* paragraph = into.NewParagraph(kAppend);
    if (!paragraph)
        return;
    const bool whole = scope == ConversionScope::kWhole;
    // A copy made to be counted keeps a list item's state and no other
    // formatting.
    ParagraphStyleBase* style = whole || from.isBulleted() ? paragraph->GetOrCreateParagraphStyle() : nullptr;
    if (style)
        style->SetAlignment_(from.alignment);
    // Only list items carry list state: a plain paragraph is no item of
    // any level.
    if (style && from.isBulleted()) {
        style->SetListStyle_(from.GetBulletNumber() > 0 ? 2 : 1);
        style->SetListIndentLevel_(from.GetLevel() > 0 ? static_cast<uint32_t>(from.GetLevel() - 1) : 0u);
    }
    if (LineSpacing* spacing = whole ? style->GetLineSpacingForWriting() : nullptr) {
        if (from.lineSpacingIsMultiplier)
            spacing->SetLineSpacingMultiplier_(from.lineSpacing / 240.0, 0.0);
        else
            spacing->SetLineSpacingPointSize_(static_cast<double>(from.lineSpacing), false);
    }
    if (MarginInfo* margins = whole ? style->GetMarginInfoForWriting() : nullptr) {
        margins->SetLeftMargin_(MarginInches(from.leftMarginTwips()));
        margins->SetRightMargin_(MarginInches(from.rightMarginTwips()));
        margins->SetTopMargin_(MarginInches(from.topMarginTwips()));
        margins->SetBottomMargin_(MarginInches(from.bottomMarginTwips()));
    }
    for (const Ref<BaseChildObject>& object : from.objects()) {
        if (auto* image = DynamicCast<ImageBlock>(object.get())) {
            ConvertImage(*image, *paragraph);
            continue;
        }
        auto* block = DynamicCast<TextBlock>(object.get());
        if (!block)
            continue;
        TextRun* run = paragraph->NewTextRun(kAppend);
        if (!run)
            continue;
        Ref<String> text = String::Create(RunText(block->view(), report));
        run->SetText(text.get());
        if (StyleChange* shown = whole ? block->style() : nullptr) {
            Ref<CharacterStyle> character = CharacterStyle::Create();
            character->SetBold(shown->bold);
            character->SetItalic(shown->italic);
            character->SetUnderline_(shown->underline);
            character->SetTextColor_(shown->color);
            // No background is no highlight.
            if (shown->backColor & 0xFF)
                character->SetHighlightColor_(shown->backColor);
            character->SetFontSize(shown->fontSize);
            if (const String* name = FontDisplayNameFromIndex(shown->fontNameIndex))
                character->SetFontName(name);
            run->ModifyStyle(character.get(), false);
        }
    }
}

void ConvertContainer(
    const BaseChildObject& from, DocumentObjectContainer1& into, ConversionReport* report, ConversionScope scope);

void ConvertTable(Table& from, DocumentObjectContainer1& into, ConversionReport* report, ConversionScope scope)
{
    Table1* table = into.NewTable(kAppend);
    if (!table)
        return;
    for (const Ref<BaseChildObject>& row : from.objects()) {
        TableRow1* newRow = table->NewRow(kAppend);
        if (!newRow)
            continue;
        for (const Ref<BaseChildObject>& child : row->objects()) {
            auto* cell = DynamicCast<TableCell>(child.get());
            TableCell1* newCell = newRow->NewCell(kAppend);
            if (!cell || !newCell)
                continue;
            // The engine takes the colour in host order; no background
            // (zero alpha) is no shading.
            if (cell->m_colBackground & 0xFF)
                newCell->SetBackgroundColor(ColorTransformHelper::RGBAToClientColor(cell->m_colBackground));
            ConvertContainer(*cell, *newCell, report, scope);
            // A cell holds at least one paragraph.
            if (!newCell->GetObjectCount())
                newCell->NewParagraph(kAppend);
        }
    }
}

void ConvertContainer(
    const BaseChildObject& from, DocumentObjectContainer1& into, ConversionReport* report, ConversionScope scope)
{
    for (const Ref<BaseChildObject>& child : from.objects()) {
        if (auto* paragraph = DynamicCast<Paragraph>(child.get()))
            ConvertParagraph(*paragraph, into, report, scope);
        else if (auto* table = DynamicCast<Table>(child.get()))
            ConvertTable(*table, into, report, scope);
    }
}

} // namespace

Ref<Document1> Document1FromDocument(Document& document, ConversionReport* report, ConversionScope scope)
{
    Ref<Document1> word = Document1::CreateEmpty();
    const bool allowed = word->SetInternalCallsAllowed(true);
    Section1* section = word->GetDocumentContent()->NewSection_(kAppend);
    if (section)
        ConvertContainer(document, *section, report, scope);
    word->SetInternalCallsAllowed(allowed);
    return word;
}

Ref<Document1> DocumentFromDocument(Document& document)
{
    return Document1FromDocument(document);
}

} // namespace kelmo::wp
