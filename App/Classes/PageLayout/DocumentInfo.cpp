#include "App/Classes/PageLayout/DocumentInfo.h"

#include "App/Classes/PageLayout/DocumentLayoutHelper.h"
#include "App/Classes/PageLayout/PageLayoutLimits.h"
#include "App/Classes/PageLayout/TabStopHelper.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/Review/ReviewObjectBase.h"
#include "Engine/Document/Drawings/FloatingItem.h"
#include "Engine/Document/Drawings/InlineItem.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/DocumentHelper.h"
#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/Styles/LineSpacing.h"
#include "Engine/Document/Styles/MarginInfo.h"
#include "Engine/Document/Styles/ParagraphStyleBase.h"
#include "Engine/Document/Tree/FootEndNote.h"
#include "Engine/Document/Tree/Note1.h"
#include "Engine/Document/Tree/NoteContent.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Quv_Field.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Engine/DocumentBase/DocumentBase.h"
#include "Platform/Foundation/Number.h"
#include "Platform/Text/Font.h"
#include "Platform/Text/ParagraphStyle.h"
#include "Platform/Text/RunDelegate.h"
#include "Platform/Text/StringDrawing.h"
#include "Platform/Text/SymbolEncoding.h"
#include "Platform/Text/TextAttributes.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace kelmo {

LayoutPolicy& LayoutPolicy::sharedInstance()
{
    static LayoutPolicy policy;
    return policy;
}

Ref<DocumentInfo> DocumentInfo::initWithDocument(DocumentBase& document, double pixelsPerLogicalUnit)
{
    return adoptRef(new DocumentInfo(document, pixelsPerLogicalUnit));
}

DocumentInfo::DocumentInfo(DocumentBase& document, double pixels) : pixelsPerLogicalUnit(pixels), m_document(document)
{
    m_insertionPoint = DocumentPosition::Create(document.GetDocumentContent(), 0);
    m_selectionRange = DocumentRange::Create(*m_insertionPoint, *m_insertionPoint);
}

DocumentBase& DocumentInfo::GetDocument() const
{
    return m_originalDocument ? *m_originalDocument : *m_document;
}

void DocumentInfo::setShowFinalDocument(bool show)
{
    if (show == m_showFinalDocument)
        return;
    m_showFinalDocument = show;
    m_originalDocument = nullptr;
    if (!show)
        if (auto* document = dynamic_cast<Document1*>(m_document.get()))
            m_originalDocument = document->GetOriginalDocument();
}

void DocumentInfo::setInsertionPoint(const DocumentPosition& position)
{
    m_insertionPoint->Copy(position);
    m_selectionRange->SetStart(position);
    m_selectionRange->SetEnd(position);
}

void DocumentInfo::SetSelectionRange(const DocumentRange& range)
{
    m_selectionRange->SetStart(*range.GetStart());
    m_selectionRange->SetEnd(*range.GetEnd());
    m_insertionPoint->Copy(*range.GetStart());
}

void DocumentInfo::CollapseSelectionRange()
{
    m_insertionPoint->Copy(*m_selectionRange->GetStart());
    m_selectionRange->SetEnd(*m_selectionRange->GetStart());
}

void DocumentInfo::UpdateSelectionRangeFromInsertionPoint()
{
    m_selectionRange->SetStart(*m_insertionPoint);
    m_selectionRange->SetEnd(*m_insertionPoint);
}

Ref<String> DocumentInfo::textFromSelection(const DocumentRange& range) const
{
    BaseChildObject1* story = m_document->GetDocumentContent();
    const int64_t start = range.GetStart()->GetGlyphOffset();
    const int64_t end = range.GetEnd()->GetGlyphOffset();
    if (!story || start < 0 || end <= start)
        return String::Create();
    return story->GetTextInRange(
        static_cast<uint32_t>(start), static_cast<uint32_t>(std::min<int64_t>(end, UINT32_MAX)));
}

bool DocumentInfo::isFirstPageInSection(const CoreTextPageInfo& page) const
{
    if (page.pageIndex <= 0 || page.pageIndex > pageCount())
        return true;
    return m_pageInfos[static_cast<size_t>(page.pageIndex - 1)]->mainSectionInfo() != page.mainSectionInfo();
}

CoreTextPageInfo* DocumentInfo::FindPageInfoContainingKelmoObjectBase(const Object* object) const
{
    CoreTextPageInfo* found = nullptr;
    if (!object)
        return nullptr;
    for (const Ref<CoreTextPageInfo>& page : m_pageInfos)
        for (const Ref<FloatingItemInfo>& record : page->floatingObjects())
            if (record->floatingItem() && record->floatingItem()->GetGraphic() == object)
                found = page.get();
    return found;
}

DocumentInfo::~DocumentInfo() = default;

BaseChildObject1* DocumentInfo::mainStory() const
{
    return GetDocument().GetDocumentContent();
}

uint32_t DocumentInfo::textLength() const
{
    BaseChildObject1* story = mainStory();
    return story ? story->GetGlyphLength() : 0;
}

CoreTextPageInfo& DocumentInfo::makeEmptyPageInfo()
{
    m_pageInfos.push_back(CoreTextPageInfo::initWithDocumentInfo(*this));
    m_pageInfos.back()->pageIndex = static_cast<int64_t>(m_pageInfos.size()) - 1;
    return *m_pageInfos.back();
}

CoreTextPageInfo* DocumentInfo::pageInfoForPage(int64_t index, bool setUp)
{
    if (index < 0)
        return nullptr;
    if (index < pageCount() && (!setUp || m_pageInfos[index]->isSetup))
        return m_pageInfos[index].get();
    return DocumentLayoutHelper::ensurePageSetup(index, *this);
}

Ref<SectionInfo> DocumentInfo::sectionInfoFromSection(Section1& section)
{
    auto found = m_sectionInfos.find(&section);
    if (found != m_sectionInfos.end())
        return found->second;
    Ref<SectionInfo> made = SectionInfo::initWithSection(section);
    m_sectionInfos.emplace(&section, made);
    return made;
}

namespace {

constexpr char16_t kZeroWidthSpace = 0x200B;
constexpr double kInlinePictureMaxWidth = 1e4;
constexpr char16_t kLineSeparator = 0x2028;

// A run without a style of its own takes the document's defaults through
// its paragraph.
CharacterStyle* StyleOrDefault(CharacterStyle* style, Paragraph1& paragraph, RefPtr<CharacterStyle>& made)
{
    if (style)
        return style;
    if (!made)
        made = CharacterStyle::Create(&paragraph);
    return made.get();
}

bool InHeaderOrFooter(BaseChildObject1& node)
{
    for (BaseChildObject1* at = &node; at; at = at->GetParent())
        if (at->GetKind() == NodeKind::HeaderFooter)
            return true;
    return false;
}

// Image delegate: the picture's height, held to the page's main text area
// (outside headers and footers), divided by a multiple line spacing.
double ImageRunDelegateGetAscentCallback(Object* reference)
{
    auto* info = dynamic_cast<InlineImageInfo*>(reference);
    InlineItem* image = info ? info->image() : nullptr;
    if (!image)
        return 1;
    double ascent = std::isfinite(image->GetHeight()) ? image->GetHeight() * 72 : 0;
    if (ascent <= 0)
        ascent = 1;
    if (InHeaderOrFooter(*image))
        return ascent;
    if (CoreTextPageInfo* page = info->pageInfo()) {
        const double limit = page->availableHeightForMainTextLayout() * 72;
        if (std::isfinite(limit) && ascent > limit)
            ascent = std::max(1.0, limit * 0.98);
    }
    auto* paragraph = dynamic_cast<Paragraph1*>(image->GetParent());
    ParagraphStyleBase* style = paragraph ? paragraph->GetParagraphStyle() : nullptr;
    LineSpacing* spacing = style ? style->GetLineSpacing() : nullptr;
    // Only a positive multiple divides: 0 or less would leave no line.
    if (spacing && spacing->GetLineSpacingType() == LineSpacing::kMultiple && spacing->GetMultipler() > 0
        && std::isfinite(spacing->GetMultipler()))
        ascent = std::max(1.0, ascent / spacing->GetMultipler());
    return ascent;
}

double ImageRunDelegateGetWidthCallback(Object* reference)
{
    auto* info = dynamic_cast<InlineImageInfo*>(reference);
    InlineItem* image = info ? info->image() : nullptr;
    return image && std::isfinite(image->GetWidth()) && image->GetWidth() > 0 ? image->GetWidth() * 72 : 0;
}

// Walks the leaves of a paragraph in text order, each with its glyph
// offset in the story.
template <typename Visit> void ForEachLeaf(BaseChildObject1& node, Visit&& visit)
{
    std::vector<BaseChildObject1*> work;
    for (uint32_t i = node.GetObjectCount(); i-- > 0;)
        if (BaseChildObject1* child = node.GetObjectEx(i))
            work.push_back(child);
    while (!work.empty()) {
        BaseChildObject1* leaf = work.back();
        work.pop_back();
        const NodeKind kind = leaf->GetKind();
        if (kind == NodeKind::Field) {
            // The result is what shows, after a check box's own glyph (a
            // box may have no result).
            auto* field = static_cast<Quv_Field*>(leaf);
            BaseChildObject1* result = field->GetResult();
            if ((result || field->GetCheckBox()) && visit(*leaf, true) && result)
                for (uint32_t i = result->GetObjectCount(); i-- > 0;)
                    if (BaseChildObject1* child = result->GetObjectEx(i))
                        work.push_back(child);
            continue;
        }
        if (kind != NodeKind::TextRun && leaf->GetObjectCount() && kind != NodeKind::FootEndNote) {
            for (uint32_t i = leaf->GetObjectCount(); i-- > 0;)
                if (BaseChildObject1* child = leaf->GetObjectEx(i))
                    work.push_back(child);
            continue;
        }
        visit(*leaf, false);
    }
}

void AppendAttributed(MutableAttributedString& text, const MutableAttributedString& part)
{
    const uint32_t at = text.Length();
    text.ReplaceCharacters(at, 0, part.Text());
    part.ForEachRun(0, part.Length(), [&](std::u16string_view name, uint32_t start, uint32_t end, Object* value) {
        text.SetAttribute(at + start, end - start, name, RefPtr<Object>(value));
    });
}

} // namespace

Ref<MutableAttributedString> DocumentInfo::attributedStringFromDocumentRange(Paragraph1& paragraph, uint32_t start,
    uint32_t end, CoreTextPageInfo* page, const GraphicsRect& rect, bool* pageBreak, bool* columnBreak,
    bool continuation)
{
    const uint32_t paragraphStart = paragraph.GetGlyphOffset();
    const uint32_t paragraphLength = paragraph.GetGlyphLength();
    start = std::clamp(start, paragraphStart, paragraphStart + paragraphLength);
    end = std::clamp(end, start, paragraphStart + paragraphLength);
    absolutePositionedTabFoundInParagraph = false;
    // Misspellings are looked for in the main story only.
    const bool spelling
        = spellCheckEnabled && page && !InHeaderOrFooter(paragraph) && paragraph.GetTopLevelParent_() == mainStory();
    // One unit per glyph of [start, end), counted from the paragraph's
    // start less from: a page of a long paragraph costs its own part, not
    // the whole paragraph again. What no leaf claims stays a zero-width space
    // (the mark among them).
    const uint32_t from = start - paragraphStart;
    const uint32_t windowEnd = end - paragraphStart;
    auto inWindow = [&](uint32_t local) { return local >= from && local < windowEnd; };
    std::u16string units(windowEnd - from, kZeroWidthSpace);
    auto put = [&](uint32_t local, char16_t unit) {
        if (inWindow(local))
            units[local - from] = unit;
    };
    // The spell text keeps the string's offsets: a space for each glyph
    // that is no text.
    std::u16string spellText(spelling ? windowEnd - from : 0, u' ');
    // The parts of runs outside the window, looked at only when the window
    // holds a tab: an absolute-position tab anywhere in the paragraph sets
    // its tab stops.
    std::vector<std::u16string_view> outside;
    struct Span {
        uint32_t from, length;
        CharacterStyle* style;
        RefPtr<RunDelegate> delegate;
        std::vector<bool> wasUpper; // small capitals
        RefPtr<PageNumberReference> pageNumber;
    };
    std::vector<Span> spans;
    RefPtr<CharacterStyle> defaultStyle;
    CharacterStyle* markStyle = StyleOrDefault(paragraph.GetCharacterStyle(), paragraph, defaultStyle);
    double currentSize = markStyle->GetFontSize();
    RefPtr<RunDelegate> noRoom;
    std::vector<std::pair<uint32_t, bool>> breaks; // glyph, is page break
    uint32_t lastEnd = 0;
    CharacterStyle* lastStyle = nullptr;
    ForEachLeaf(paragraph, [&](BaseChildObject1& leaf, bool field) {
        const uint32_t at = leaf.GetGlyphOffset();
        const uint32_t length = leaf.GetGlyphLength();
        if (at < paragraphStart || at - paragraphStart >= paragraphLength || !length)
            return !field;
        const uint32_t local = at - paragraphStart;
        const uint32_t count = std::min(length, paragraphLength - local);
        // What stands last before the mark (objects are set in the mark's
        // style); a field's result runs come after the field itself.
        if (local + count >= lastEnd) {
            lastEnd = local + count;
            lastStyle = markStyle;
        }
        if (field) {
            auto& f = static_cast<Quv_Field&>(leaf);
            if (const FormCheckBox* box = f.GetCheckBox()) {
                // A square as tall as its run's text (or the size it gives),
                // on the field's own glyph; the result follows.
                CharacterStyle* style = f.GetCheckBoxStyle();
                if (!style)
                    style = paragraph.GetInheritedCharacterStyle();
                style = StyleOrDefault(style, paragraph, defaultStyle);
                Ref<MutableAttributedString> probe = MutableAttributedString::Create(std::u16string(1, u'x'));
                AddCharacterStyleAttributesFromTextRun(style, *probe, 0, 1);
                auto* font = dynamic_cast<Font*>(probe->AttributeAt(0, kFontAttributeName));
                double ascent = font && std::isfinite(font->ascent()) ? std::max(0.0, font->ascent()) : 0;
                double descent = font && std::isfinite(font->descent()) ? std::max(0.0, -font->descent()) : 0;
                double size = font && std::isfinite(font->pointSize()) ? std::max(0.0, font->pointSize()) : 0;
                if (box->size && size > 0) {
                    const double scale = box->size / 2.0 / size;
                    ascent *= scale;
                    descent *= scale;
                    size = box->size / 2.0;
                }
                // As wide as 1.15 of its size, whatever the face; no taller
                // than the text, so that the line keeps its height.
                const double width = std::min(size * 1.15, 1e4);
                put(local, kObjectReplacementCharacter);
                if (local + 1 >= lastEnd)
                    lastStyle = style;
                Ref<CheckBoxReference> reference = CheckBoxReference::create(box->IsShownChecked(), width, descent);
                spans.push_back(
                    { local, 1, style, RunDelegate::CreateWithSize(ascent, descent, width, reference), {}, nullptr });
                return true;
            }
            const int32_t type = f.GetFieldType();
            const bool pageCount = type == Quv_Field::kPageCount || type == Quv_Field::kSectionPageCount;
            if ((type != Quv_Field::_FT_PAGE_NUMBER && !pageCount) || !page)
                return true;
            // The number is set as the result's first run is, which takes
            // after the paragraph the field stands in like any other run.
            BaseChildObject1* result = f.GetResult();
            CharacterStyle* style = nullptr;
            for (uint32_t i = 0; result && i < result->GetObjectCount() && !style; ++i) {
                BaseChildObject1* child = result->GetObjectEx(i);
                if (auto* run = dynamic_cast<TextRunBase*>(child))
                    style = run->GetCharacterStyleEx(true);
                for (uint32_t j = 0; child && child->IsParagraph() && j < child->GetObjectCount() && !style; ++j)
                    if (auto* run = dynamic_cast<TextRunBase*>(child->GetObjectEx(j)))
                        style = run->GetCharacterStyleEx(true);
            }
            if (!style)
                style = paragraph.GetInheritedCharacterStyle();
            style = StyleOrDefault(style, paragraph, defaultStyle);
            // The page's number as its fields show it: the field's first
            // glyph takes the number's room and the page view draws it there,
            // whatever the length of the stored result.
            // A count takes the room of its stored result (the count when the
            // file was saved), or of the page's number without one; the page
            // view draws the count of the laid-out pages there.
            // A page number is written as the field's switch asks, else as
            // its section numbers its pages.
            int32_t format = pageCount ? 0 : Quv_Field::NumberFormatOfSwitch(f.GetInstructionsText()->View());
            if (!format && !pageCount && page->countedSection)
                format = page->countedSection->GetPageNumberFormat();
            std::u16string text(DocumentHelper::GetNumberStringForPageNumber(
                format ? format : Section1::kDecimalPageNumbers, page->pageNumber())
                                    ->View());
            const int64_t known = pageCount ? DocumentLayoutHelper::knownPageCount(*this) : -1;
            if (pageCount && known >= 0) {
                // Once counted, the count's own digits (a section's count is
                // no longer than the document's).
                const std::u16string digits = DocumentLayoutHelper::pageFieldText(
                    *PageNumberReference::create(page, 0, MutableAttributedString::Create(u""),
                        type == Quv_Field::kPageCount ? PageNumberReference::Shows::PageCount
                                                      : PageNumberReference::Shows::SectionPageCount),
                    this);
                text = digits;
            } else if (pageCount) {
                page->countRoomProvisional = true;
                std::u16string stored = result ? std::u16string(result->GetText()->View()) : std::u16string();
                std::erase_if(stored, [](char16_t unit) { return unit < 32; });
                if (stored.size() > 32)
                    stored.resize(32);
                if (!stored.empty())
                    text = std::move(stored);
            }
            Ref<MutableAttributedString> shown = MutableAttributedString::Create(std::move(text));
            AddCharacterStyleAttributesFromTextRun(style, *shown, 0, shown->Length());
            if (!pageCount)
                page->pageNumberAsMutableAttributedString = shown;
            const auto shows = !pageCount       ? PageNumberReference::Shows::PageNumber
                : type == Quv_Field::kPageCount ? PageNumberReference::Shows::PageCount
                                                : PageNumberReference::Shows::SectionPageCount;
            Ref<PageNumberReference> reference = PageNumberReference::create(page, page->pageNumber(), shown, shows);
            auto* font = dynamic_cast<Font*>(shown->AttributeAt(0, kFontAttributeName));
            const double width = font ? StringDrawing::SizeOnOneLine(*font, shown->Text()).width : 0;
            for (uint32_t i = 0; i < count; ++i)
                put(local + i, kObjectReplacementCharacter);
            lastStyle = style;
            spans.push_back({ local, 1, style,
                RunDelegate::CreateWithSize(font ? font->ascent() : 0, font ? -font->descent() : 0,
                    std::isfinite(width) ? width : 0, reference),
                {}, reference });
            if (count > 1)
                spans.push_back(
                    { local + 1, count - 1, style, RunDelegate::CreateWithSize(0, 0, 0, reference), {}, reference });
            return false;
        }
        if (spelling && leaf.GetKind() != NodeKind::TextRun)
            for (uint32_t i = 0; i < count; ++i)
                if (inWindow(local + i))
                    spellText[local + i - from] = u' ';
        switch (leaf.GetKind()) {
        case NodeKind::TextRun: {
            auto& run = static_cast<TextRunBase&>(leaf);
            std::u16string_view text = run.GetText_()->View();
            CharacterStyle* style = StyleOrDefault(run.GetCharacterStyleEx(true), paragraph, defaultStyle);
            currentSize = style->GetFontSize();
            if (local + count == lastEnd)
                lastStyle = style;
            // Only the part inside the window is copied and converted.
            SymbolEncoding symbols = SymbolEncoding::kNone;
            bool symbolsKnown = false;
            const uint32_t whole = std::min<uint32_t>(count, static_cast<uint32_t>(text.size()));
            const uint32_t first = local < from ? std::min(whole, from - local) : 0;
            const uint32_t taken = std::max(first, std::min(whole, windowEnd > local ? windowEnd - local : 0));
            if (first)
                outside.push_back(text.substr(0, first));
            if (taken < whole)
                outside.push_back(text.substr(taken, whole - taken));
            for (uint32_t i = first; i < taken; ++i) {
                char16_t unit = text[i];
                if (spelling)
                    spellText[local + i - from] = unit;
                if (unit == 0x8A) {
                    // The engine's mark of an absolute-position tab.
                    absolutePositionedTabFoundInParagraph = true;
                    unit = u'\t';
                } else if (unit == 11 || unit == 13)
                    unit = kLineSeparator;
                else if (unit < 32 && unit != 9)
                    unit = kZeroWidthSpace;
                else if (unit >= 0xF020 && unit <= 0xF0FF) {
                    // A symbol face's code: the character it draws, which
                    // the face installed in its stead has (a check mark).
                    if (!symbolsKnown) {
                        String* name = style->GetFontName();
                        symbols = name ? SymbolEncodingForName(name->UTF8()) : SymbolEncoding::kNone;
                        symbolsKnown = true;
                    }
                    if (const char32_t mapped = SymbolCodeToUnicode(symbols, unit); mapped && mapped < 0x10000)
                        unit = static_cast<char16_t>(mapped);
                }
                units[local + i - from] = unit;
            }
            std::vector<bool> wasUpper;
            if (taken > first) {
                if (style->GetHidden())
                    convertToHiddenMutableString(units, local + first - from, taken - first);
                else if (style->GetAllCaps())
                    convertToUpperCaseMutableString(units, local + first - from, taken - first);
                else if (style->GetSmallCaps())
                    wasUpper = convertToSmallCapsMutableString(units, local + first - from, taken - first);
            }
            const uint32_t spanFrom = std::max(local, from);
            const uint32_t spanEnd = std::min(local + count, windowEnd);
            if (spanEnd > spanFrom)
                spans.push_back({ spanFrom, spanEnd - spanFrom, style, nullptr, std::move(wasUpper), nullptr });
            break;
        }
        case NodeKind::PageBreak:
        case NodeKind::ColumnBreak:
            put(local, kLineSeparator);
            breaks.push_back({ at, leaf.GetKind() == NodeKind::PageBreak });
            break;
        case NodeKind::InlineItem: {
            auto& item = static_cast<InlineItem&>(leaf);
            put(local, kObjectReplacementCharacter);
            // The record stands alone: the page lists pictures once its
            // frames are placed, and this string may go to the next page.
            RefPtr<Object> record;
            if (page)
                record = InlineImageInfo::initWithImage(item, page);
            const double width = ImageRunDelegateGetWidthCallback(record.get());
            // A picture keeps its own width, past its column when it is
            // wider (the line holds it alone), up to a bound that keeps a
            // huge one finite.
            const double cap = kInlinePictureMaxWidth;
            RefPtr<RunDelegate> delegate = record
                ? RefPtr<RunDelegate>(
                    RunDelegate::Create({ ImageRunDelegateGetAscentCallback, [](Object*) { return 0.0; },
                                            [cap, width](Object*) { return std::min(width, cap); } },
                        record))
                : RefPtr<RunDelegate>(RunDelegate::CreateWithSize(
                    std::isfinite(item.GetHeight()) ? std::max(1.0, item.GetHeight() * 72) : 1, 0,
                    std::min(std::isfinite(item.GetWidth()) ? std::max(0.0, item.GetWidth() * 72) : 0, cap)));
            spans.push_back({ local, 1, markStyle, std::move(delegate), {}, nullptr });
            break;
        }
        case NodeKind::FootEndNote: {
            auto& note = static_cast<FootEndNote&>(leaf);
            Ref<FootnoteInfo> made = FootnoteInfo::create(note, at);
            FootnoteInfo& record = page && !note.IsEndnote() ? page->findOrCreateFootnoteInfo(note, at) : *made;
            record.inlineFontSize = std::isfinite(currentSize) && currentSize > 0 ? currentSize : 11;
            // The reference mark is measured at the size it is drawn at.
            Ref<Font> font = LookupOrCreateFontFromName(
                String::Create(u"ArialMT").get(), record.inlineFontSize * kNoteReferenceScale);
            const double width = StringDrawing::SizeOnOneLine(*font, NoteLabel(note)).width;
            const double height = font->ascent() - font->descent();
            for (uint32_t i = 0; i < count; ++i)
                put(local + i, kObjectReplacementCharacter);
            spans.push_back({ local, count, markStyle,
                RunDelegate::CreateWithSize(
                    height, 0, std::isfinite(width) ? std::clamp(width, 0.0, 144.0) : 0, RefPtr<Object>(&record)),
                {}, nullptr });
            break;
        }
        case NodeKind::CommentReference:
            // A comment mark reserves the height of its flag.
            for (uint32_t i = 0; i < count; ++i)
                put(local + i, kObjectReplacementCharacter);
            spans.push_back(
                { local, count, markStyle, RunDelegate::CreateWithSize(11, 0, 0, RefPtr<Object>(&leaf)), {}, nullptr });
            break;
        default:
            // Anchors and other marks take no room.
            for (uint32_t i = 0; i < count; ++i)
                put(local + i, kObjectReplacementCharacter);
            // Neighbours share one span: a paragraph of thousands of
            // anchors would otherwise cost a pass over its runs per anchor.
            if (!spans.empty() && spans.back().delegate && spans.back().delegate == noRoom
                && spans.back().from + spans.back().length == local) {
                spans.back().length += count;
                break;
            }
            if (!noRoom)
                noRoom = RunDelegate::CreateWithSize(0.72, 0, 0);
            spans.push_back({ local, count, markStyle, noRoom, {}, nullptr });
            break;
        }
        return true;
    });
    // A break stops the text just after it.
    for (const auto& [glyph, isPage] : breaks) {
        if (glyph >= start && glyph < end) {
            end = glyph + 1;
            if (isPage && pageBreak)
                *pageBreak = true;
            if (!isPage && columnBreak)
                *columnBreak = true;
            break;
        }
    }
    if (!absolutePositionedTabFoundInParagraph && units.find(u'\t') != std::u16string::npos)
        absolutePositionedTabFoundInParagraph = std::any_of(outside.begin(), outside.end(),
            [](std::u16string_view part) { return part.find(char16_t(0x8A)) != std::u16string_view::npos; });
    // The mark is set as what stands before it; in a paragraph of nothing
    // else it shows its own formatting (which the runs do not share), and
    // the empty line takes its height from it.
    RefPtr<CharacterStyle> ownMarkStyle;
    CharacterStyle* markLooks = nullptr;
    const uint32_t mark = paragraphLength ? paragraphLength - 1 : 0;
    if (paragraph.HasEndMarker() && paragraphLength) {
        markLooks = lastEnd == mark ? lastStyle : nullptr;
        if (!lastEnd && (ownMarkStyle = paragraph.CreateMarkStyle()))
            markLooks = ownMarkStyle.get();
    }
    const uint32_t length = end - start;
    units.resize(length);
    Ref<MutableAttributedString> text = MutableAttributedString::Create(std::move(units));
    text->BeginEditing();
    AddCharacterStyleAttributesFromTextRun(markStyle, *text, 0, length);
    for (const Span& span : spans) {
        const uint32_t lo = std::max(span.from, from);
        const uint32_t hi = std::min(span.from + span.length, from + length);
        if (lo >= hi)
            continue;
        std::vector<bool> upper;
        if (!span.wasUpper.empty())
            upper.assign(span.wasUpper.begin() + (lo - span.from), span.wasUpper.begin() + (hi - span.from));
        AddCharacterStyleAttributesFromTextRun(span.style, *text, lo - from, hi - lo, upper.empty() ? nullptr : &upper);
        if (span.delegate)
            text->SetAttribute(lo - from, hi - lo, kRunDelegateAttributeName, span.delegate);
        if (span.pageNumber)
            text->SetAttribute(lo - from, hi - lo, JubPageNumberAttributeName, span.pageNumber);
    }
    if (markLooks && markLooks != markStyle && mark >= from && mark < from + length)
        AddCharacterStyleAttributesFromTextRun(markLooks, *text, mark - from, 1);
    // Document text is set without ligatures; the text of a word-processing
    // document (its text boxes too) also without the font's pair kerning,
    // which a run turns on only by asking for it. Slide and sheet text keep
    // the font's kerning.
    if (length) {
        text->SetAttribute(0, length, kLigatureAttributeName, Number::CreateInteger(0));
        if (dynamic_cast<Document1*>(GetDocument().GetRootDocument())) {
            text->SetAttribute(0, length, kKernAttributeName, Number::CreateInteger(0));
            for (const Span& span : spans) {
                const uint32_t lo = std::max(span.from, from);
                const uint32_t hi = std::min(span.from + span.length, from + length);
                if (lo < hi && span.style && span.style->GetUsesPairKerning())
                    text->SetAttribute(lo - from, hi - lo, kKernAttributeName, Number::CreateInteger(1));
            }
        }
    }
    applyParagraphStyles({ { !continuation, paragraph.GetParagraphStyle(), 0, length, rect } }, *text, rect, paragraph);
    // Review marks of the body, while they are shown.
    auto* document = dynamic_cast<Document1*>(&GetDocument());
    if (page && length && shouldShowTrackChanges && document && !InHeaderOrFooter(paragraph)) {
        std::vector<Ref<ReviewObjectBase>> reviews;
        document->GetReviewObjectsInRange(reviews, start, end, &paragraph);
        for (const Ref<ReviewObjectBase>& review : reviews)
            page->findOrCreateTrackChangeInfo(*review, *this);
        AddTrackChangesStyleAttributes(*text, start, end, *page);
    }
    if (spelling && length)
        AddSpellRangesForStringIfNecessary(*page, std::u16string_view(spellText).substr(0, length), start);
    text->EndEditing();
    return text;
}

Ref<MutableAttributedString> DocumentInfo::attributedStringFromFootnote(FootEndNote& note, CoreTextPageInfo* page)
{
    Ref<MutableAttributedString> text
        = MutableAttributedString::Create(NoteLabel(note) + (note.IsEndnote() ? u" " : u". "));
    const uint32_t label = text->Length();
    setFootnoteCharacterStyleForAttributedString(*text);
    text->SetAttribute(0, label, kLigatureAttributeName, Number::CreateInteger(0));
    text->SetAttribute(0, label, kKernAttributeName, Number::CreateInteger(0));
    BaseChildObject1* content = note.GetNoteContent(false);
    for (uint32_t i = 0; content && i < content->GetObjectCount(); ++i) {
        auto* paragraph = dynamic_cast<Paragraph1*>(content->GetObjectEx(i));
        if (!paragraph)
            continue;
        const uint32_t at = paragraph->GetGlyphOffset();
        Ref<MutableAttributedString> part = attributedStringFromDocumentRange(
            *paragraph, at, at + paragraph->GetGlyphLength(), page, {}, nullptr, nullptr, false);
        AppendAttributed(*text, *part);
    }
    // The line layout reads a paragraph's style at its first unit, the
    // label's: without the note paragraph's own style its spacing, line
    // height and alignment would be lost.
    if (text->Length() > label)
        if (Object* style = text->AttributeAt(label, kParagraphStyleAttributeName))
            text->SetAttribute(0, label, kParagraphStyleAttributeName, RefPtr<Object>(style));
    return text;
}

uint32_t DocumentInfo::GetTrackChangeAuthorIndex(const String* author)
{
    const auto count = static_cast<uint32_t>(m_trackChangeAuthors.size());
    if (!author)
        return count;
    auto [entry, made]
        = m_trackChangeAuthors.try_emplace(std::u16string(author->View().substr(0, kMaxReviewTextUnits)), count);
    return entry->second;
}

} // namespace kelmo
