/*
 * Keeps the pages, caret and selection of one open document and turns its paragraphs into
 * attributed text for layout. The text is built in two passes: a walk over the paragraph's leaves
 * writes units and records spans of formatting, then the spans are cut to the requested range and
 * applied. A paragraph's text holds one unit per glyph, so an index in it plus the range's start
 * is a glyph offset in the story. Layout reads the document GetDocument() picks, while the caret
 * and the copied text stay with the document itself. Pages are set up on demand through
 * DocumentLayoutHelper.
 */
#include "App/Classes/DocumentInfo.h"

#include "App/Classes/DocumentLayoutHelper.h"
#include "App/Classes/PageLayoutLimits.h"
#include "App/Classes/TabStopHelper.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/Drawings/FloatingItem.h"
#include "Engine/Document/Drawings/InlineItem.h"
#include "Engine/Document/DocumentContent.h"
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

// The caret starts at glyph 0 of the main story with an empty selection on it. Both objects exist
// from here on, which is why the other methods dereference them without a check.
DocumentInfo::DocumentInfo(DocumentBase& document, double pixels) : pixelsPerLogicalUnit(pixels), m_document(document)
{
    m_insertionPoint = DocumentPosition::Create(document.GetDocumentContent(), 0);
    m_selectionRange = DocumentRange::Create(*m_insertionPoint, *m_insertionPoint);
}

DocumentBase& DocumentInfo::GetDocument() const
{
    // The original view is held only while the final one is switched off, so a null pointer here
    // means the document itself is laid out.
    return m_originalDocument ? *m_originalDocument : *m_document;
}

void DocumentInfo::setShowFinalDocument(bool show)
{
    // Setting the current value again returns early, so an original view already held is not
    // fetched a second time.
    if (show == m_showFinalDocument)
        return;
    m_showFinalDocument = show;
    // Dropped before any new fetch. If the document is not a Document1, or yields no original, the
    // pointer stays null and GetDocument() falls back to the document itself, although
    // showFinalDocument() answers false.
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

// Keeps the start and moves the end onto it, so a selection of glyphs 5 to 9 leaves the caret and
// both ends at 5.
void DocumentInfo::CollapseSelectionRange()
{
    m_insertionPoint->Copy(*m_selectionRange->GetStart());
    m_selectionRange->SetEnd(*m_selectionRange->GetStart());
}

// Callers can move the caret in place through insertionPoint(), which leaves the selection where
// it was; this brings both ends back onto the caret.
void DocumentInfo::UpdateSelectionRangeFromInsertionPoint()
{
    m_selectionRange->SetStart(*m_insertionPoint);
    m_selectionRange->SetEnd(*m_insertionPoint);
}

Ref<String> DocumentInfo::textFromSelection(const DocumentRange& range) const
{
    // Reads the document itself even while the original view is shown, because the caret and
    // selection are created on this story and their offsets count its glyphs.
    BaseChildObject1* story = m_document->GetDocumentContent();
    const int64_t start = range.GetStart()->GetGlyphOffset();
    const int64_t end = range.GetEnd()->GetGlyphOffset();
    // A missing story, a negative start and an empty or reversed range all give an empty string.
    // The offsets are compared as signed 64-bit values, before the narrowing below could hide a
    // negative one.
    if (!story || start < 0 || end <= start)
        return String::Create();
    return story->GetTextInRange(
        static_cast<uint32_t>(start), static_cast<uint32_t>(std::min<int64_t>(end, UINT32_MAX)));
}

bool DocumentInfo::isFirstPageInSection(const CoreTextPageInfo& page) const
{
    // The first page has no predecessor, and an index beyond the count has none in the list; both
    // count as first. An index equal to the count is accepted: a page about to be appended is
    // compared with the last one present.
    if (page.pageIndex <= 0 || page.pageIndex > pageCount())
        return true;
    return m_pageInfos[static_cast<size_t>(page.pageIndex - 1)]->mainSectionInfo() != page.mainSectionInfo();
}

CoreTextPageInfo* DocumentInfo::FindPageInfoContainingKelmoObjectBase(const Object* object) const
{
    CoreTextPageInfo* found = nullptr;
    // Without this check a null object would match a floating item that has no graphic.
    if (!object)
        return nullptr;
    // The search does not stop at a match, so a later page replaces an earlier one and the last
    // page wins.
    for (const Ref<CoreTextPageInfo>& page : m_pageInfos)
        for (const Ref<FloatingItemInfo>& record : page->floatingObjects())
            if (record->floatingItem() && record->floatingItem()->GetGraphic() == object)
                found = page.get();
    return found;
}

// Defined here because the class header only forward-declares DocumentBase, which has to be
// complete for its references to be released.
DocumentInfo::~DocumentInfo() = default;

BaseChildObject1* DocumentInfo::mainStory() const
{
    return GetDocument().GetDocumentContent();
}

uint32_t DocumentInfo::textLength() const
{
    // Counts the story that is laid out. While the original view is shown, this can differ from
    // the length of the story the caret moves in.
    BaseChildObject1* story = mainStory();
    return story ? story->GetGlyphLength() : 0;
}

CoreTextPageInfo& DocumentInfo::makeEmptyPageInfo()
{
    m_pageInfos.push_back(CoreTextPageInfo::initWithDocumentInfo(*this));
    // Set after the append, so the index is the page's own place in the list: the third page gets
    // 2.
    m_pageInfos.back()->pageIndex = static_cast<int64_t>(m_pageInfos.size()) - 1;
    return *m_pageInfos.back();
}

CoreTextPageInfo* DocumentInfo::pageInfoForPage(int64_t index, bool setUp)
{
    if (index < 0)
        return nullptr;
    // With setUp false a page already in the list is returned even if it has not been laid out. A
    // missing page goes to the layout helper whatever setUp says.
    if (index < pageCount() && (!setUp || m_pageInfos[index]->isSetup))
        return m_pageInfos[index].get();
    return DocumentLayoutHelper::ensurePageSetup(index, *this);
}

Ref<SectionInfo> DocumentInfo::sectionInfoFromSection(Section1& section)
{
    // Cached by the section's address, so repeated calls for one section give the same SectionInfo
    // object, along with whatever state it has gathered.
    auto found = m_sectionInfos.find(&section);
    if (found != m_sectionInfos.end())
        return found->second;
    Ref<SectionInfo> made = SectionInfo::initWithSection(section);
    m_sectionInfos.emplace(&section, made);
    return made;
}

namespace {

constexpr char16_t kZeroWidthSpace = 0x200B;
constexpr char16_t kLineSeparator = 0x2028;

// Resolved character formatting of a run (none: the paragraph's mark).
struct RunLook {
    RefPtr<String> fontName;
    double size = 12;
    bool bold = false;
    bool italic = false;
    bool hidden = false;
    // Only the value 2 changes the text, which is then upper-cased unit by unit.
    int32_t caps = 0;
    // 1 raises the text and 2 lowers it; other values leave size and baseline alone.
    int32_t superSub = 0;
    double baseline = 0;
    // Red, green, blue and alpha from the high byte down, so the default is opaque black.
    uint32_t colour = 0x000000FF;
};

RunLook LookOf(CharacterStyle* style, Paragraph1& paragraph)
{
    RefPtr<CharacterStyle> made;
    // A run without a style is read through a temporary one created for the paragraph; made keeps
    // it alive until all values are copied out.
    if (!style) {
        made = CharacterStyle::Create(&paragraph);
        style = made.get();
    }
    RunLook look;
    look.fontName = style->GetFontName();
    look.size = style->GetFontSize();
    // A size that is zero, negative or not finite would spoil the font and the shifts worked out
    // from it, so 12 takes its place.
    if (!std::isfinite(look.size) || look.size <= 0)
        look.size = 12;
    look.bold = style->GetBold();
    look.italic = style->GetItalic();
    look.hidden = style->GetHidden();
    look.caps = style->GetCapsStyle();
    look.superSub = style->GetSuperSubscriptStyle();
    look.baseline = style->GetBaseline();
    look.colour = style->GetTextColorInternal();
    return look;
}

void ApplyLook(MutableAttributedString& text, uint32_t start, uint32_t length, const RunLook& look)
{
    if (!length)
        return;
    // The shift is taken from the full size and added to the run's own baseline. At 12 points a
    // superscript is drawn at 8 and raised by 4, a subscript drawn at 8 and lowered by 1.2.
    double size = look.size;
    double shift = std::isfinite(look.baseline) ? look.baseline : 0;
    // Super- and subscript: two thirds of the size, raised a third or
    // lowered a tenth of the full size.
    if (look.superSub == 1)
        shift += look.size / 3, size = look.size * 2 / 3;
    else if (look.superSub == 2)
        shift -= look.size / 10, size = look.size * 2 / 3;
    const uint32_t traits = (look.italic ? 1u : 0u) | (look.bold ? 2u : 0u);
    text.SetAttribute(start, length, kFontAttributeName, Font::Create(look.fontName.get(), size, traits));
    const GraphicsColor colour { ((look.colour >> 24) & 0xFF) / 255.0, ((look.colour >> 16) & 0xFF) / 255.0,
        ((look.colour >> 8) & 0xFF) / 255.0, (look.colour & 0xFF) / 255.0 };
    text.SetAttribute(start, length, kForegroundColorAttributeName, TextColor::Create(colour));
    if (shift != 0)
        text.SetAttribute(start, length, kBaselineOffsetAttributeName, Number::CreateDouble(shift));
}

// An absolute-position tab is a run of its own character (U+0009 after a
// position) that the readers keep as a plain tab: none is told apart yet.
bool ParagraphHasAbsoluteTab(Paragraph1&)
{
    return false;
}

// Converts the model's inches to points. With a left margin of 0.5 and a first-line offset of
// -0.25, headIndent is 36 and the first line starts at 18. A continuation starts at 36 as well,
// since its first line is not the paragraph's first.
Ref<ParagraphStyle> PlatformParagraphStyle(Paragraph1& paragraph, const GraphicsRect& rect, bool continuation)
{
    ParagraphStyleSettings settings;
    ParagraphStyleBase* style = paragraph.GetParagraphStyle();
    int32_t alignment = 0;
    if (style)
        style->GetAlignment(&alignment);
    switch (alignment) {
    case ParagraphStyleBase::kCentre:
        settings.alignment = TextAlignment::kCenter;
        break;
    case ParagraphStyleBase::kRight:
        settings.alignment = TextAlignment::kRight;
        break;
    case ParagraphStyleBase::kJustified:
    case ParagraphStyleBase::kDistributed:
        settings.alignment = TextAlignment::kJustified;
        break;
    default:
        settings.alignment = TextAlignment::kLeft;
        break;
    }
    double left = 0, right = 0, first = 0;
    if (MarginInfo* margins = style ? style->GetMarginInfo() : nullptr) {
        left = margins->GetLeftMargin() * 72;
        right = margins->GetRightMargin() * 72;
    }
    if (style)
        style->GetFirstLineOffset(&first), first *= 72;
    // Applied after the multiplication by 72, so a product that overflowed to infinity also
    // becomes 0.
    auto finite = [](double v) { return std::isfinite(v) ? v : 0.0; };
    left = finite(left), right = finite(right), first = finite(first);
    settings.headIndent = std::max(0.0, left);
    settings.firstLineHeadIndent = continuation ? settings.headIndent : std::max(0.0, left + first);
    // Negative because a tail indent of that sign is measured back from the trailing edge; a
    // positive one would be a width from the leading edge.
    settings.tailIndent = -std::max(0.0, right);
    if (LineSpacing* spacing = style ? style->GetLineSpacing() : nullptr) {
        switch (spacing->GetLineSpacingType()) {
        case LineSpacing::kExactly:
            // Equal minimum and maximum fix the line height whatever the font; the floor of 1
            // keeps a zero or negative size from reaching the text layout.
            settings.minimumLineHeight = settings.maximumLineHeight = std::max(1.0, finite(spacing->GetPointSize()));
            break;
        case LineSpacing::kAtLeast:
            settings.minimumLineHeight = std::max(0.0, finite(spacing->GetPointSize()));
            break;
        default:
            settings.lineHeightMultiple = std::clamp(finite(spacing->GetMultipler()), 0.0, 100.0);
            break;
        }
    }
    // The right margin goes back to inches here, after the finite check above.
    TabStopHelper::SetupTabStopsSetting(settings, style ? style->GetTabInfo() : nullptr, right / 72,
        ParagraphHasAbsoluteTab(paragraph), rect.x, rect.width);
    return ParagraphStyle::Create(std::move(settings));
}

// Walks the leaves of a paragraph in text order, each with its glyph
// offset in the story.
template <typename Visit> void ForEachLeaf(BaseChildObject1& node, Visit&& visit)
{
    // An explicit stack replaces recursion, so deep nesting does not use up the call stack.
    // Children are pushed last to first and therefore popped in text order, ahead of the siblings
    // that follow their parent.
    std::vector<BaseChildObject1*> work;
    for (uint32_t i = node.GetObjectCount(); i-- > 0;)
        if (BaseChildObject1* child = node.GetObjectEx(i))
            work.push_back(child);
    while (!work.empty()) {
        BaseChildObject1* leaf = work.back();
        work.pop_back();
        const NodeKind kind = leaf->GetKind();
        // For a field the visitor's answer decides: true walks the result's children as ordinary
        // leaves, false means the visitor has dealt with the whole field. For other leaves the
        // answer is ignored. A field without a result is not visited.
        if (kind == NodeKind::Field) {
            // The result is what shows.
            if (BaseChildObject1* result = static_cast<Quv_Field*>(leaf)->GetResult())
                if (visit(*leaf, true))
                    for (uint32_t i = result->GetObjectCount(); i-- > 0;)
                        if (BaseChildObject1* child = result->GetObjectEx(i))
                            work.push_back(child);
            continue;
        }
        // A note reference is handed over whole even though it has children, because those belong
        // to the note's text and not to this paragraph.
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
    // The length is taken before the insertion and shifts each attribute run: appended to 2 units,
    // a run over 0 to 5 lands on 2 to 7.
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
    // Start is brought inside the paragraph first, then end is held at or after it, so the
    // subtractions below cannot wrap and a range outside the paragraph gives empty text.
    start = std::clamp(start, paragraphStart, paragraphStart + paragraphLength);
    end = std::clamp(end, start, paragraphStart + paragraphLength);
    // One unit per glyph of the paragraph; what no leaf claims stays a
    // zero-width space (the mark among them).
    std::u16string units(paragraphLength, kZeroWidthSpace);
    struct Span {
        uint32_t from, length;
        RunLook look;
        RefPtr<RunDelegate> delegate;
    };
    std::vector<Span> spans;
    RefPtr<RunDelegate> noRoom;
    std::vector<std::pair<uint32_t, bool>> breaks; // glyph, is page break
    ForEachLeaf(paragraph, [&](BaseChildObject1& leaf, bool field) {
        const uint32_t at = leaf.GetGlyphOffset();
        const uint32_t length = leaf.GetGlyphLength();
        // Leaves outside the paragraph or without glyphs are passed over; for a field this answers
        // false, so its result is not walked either.
        if (at < paragraphStart || at - paragraphStart >= paragraphLength || !length)
            return !field;
        const uint32_t local = at - paragraphStart;
        // Cut to the paragraph's end so that the writes into units stay in bounds.
        const uint32_t count = std::min(length, paragraphLength - local);
        if (field) {
            auto& f = static_cast<Quv_Field&>(leaf);
            // Other fields, and page numbers asked for without a page, answer true: the runs of
            // their stored result then come through this visitor as plain text.
            if (f.GetFieldType() != Quv_Field::_FT_PAGE_NUMBER || !page)
                return true;
            // The page's number in place of the stored result, cut or padded
            // to the result's glyphs so that offsets stay the model's.
            const std::string number = std::to_string(page->pageNumber());
            // On page 12 a result of three glyphs becomes 1, 2 and a zero-width space.
            for (uint32_t i = 0; i < count; ++i)
                units[local + i] = i < number.size() ? static_cast<char16_t>(number[i]) : kZeroWidthSpace;
            BaseChildObject1* result = f.GetResult();
            CharacterStyle* style = nullptr;
            // The number takes the style of the first text run in the result, or the default look
            // if there is none.
            for (uint32_t i = 0; result && i < result->GetObjectCount() && !style; ++i)
                if (auto* run = dynamic_cast<TextRunBase*>(result->GetObjectEx(i)))
                    style = run->GetCharacterStyleEx(true);
            spans.push_back({ local, count, LookOf(style, paragraph), nullptr });
            // Keeps the runs of the stored result from being visited and written over the number.
            return false;
        }
        switch (leaf.GetKind()) {
        case NodeKind::TextRun: {
            auto& run = static_cast<TextRunBase&>(leaf);
            std::u16string_view text = run.GetText_()->View();
            RunLook look = LookOf(run.GetCharacterStyleEx(true), paragraph);
            // Each unit is replaced by exactly one other, so offsets hold. Hidden is tested first
            // and covers tabs and line breaks too; in visible text 11 and 13 become line
            // separators, a tab stays and other control characters lose their width. Glyphs beyond
            // the run's text keep the zero-width space.
            for (uint32_t i = 0; i < count && i < text.size(); ++i) {
                char16_t unit = text[i];
                if (look.hidden)
                    unit = kZeroWidthSpace;
                else if (unit == 11 || unit == 13)
                    unit = kLineSeparator;
                else if (unit < 32 && unit != 9)
                    unit = kZeroWidthSpace;
                else if (look.caps == 2)
                    unit = static_cast<char16_t>(std::towupper(unit)) ? static_cast<char16_t>(std::towupper(unit))
                                                                      : unit;
                units[local + i] = unit;
            }
            spans.push_back({ local, count, std::move(look), nullptr });
            break;
        }
        case NodeKind::PageBreak:
        case NodeKind::ColumnBreak:
            units[local] = kLineSeparator;
            // The story offset is stored, not the local one, because it is compared with start and
            // end after the walk.
            breaks.push_back({ at, leaf.GetKind() == NodeKind::PageBreak });
            break;
        case NodeKind::InlineItem: {
            auto& item = static_cast<InlineItem&>(leaf);
            // Inches; cut to the column so that a huge picture still ends.
            auto points = [](double inches, double cap) {
                return std::isfinite(inches) && inches > 0 ? std::min(inches * 72, cap) : 0.0;
            };
            // An 8-inch picture is 576 points wide and is cut to 468 in a column of that width. An
            // empty rect, as footnote text passes, gives no column to fit, so the limit is 10000.
            const double cap = std::max(1.0, std::min(rect.width > 0 ? rect.width : 1e4, 1e4));
            const double width = points(item.GetWidth(), cap);
            const double height = points(item.GetHeight(), std::max(1.0, rect.height > 0 ? rect.height : 1e4));
            units[local] = kObjectReplacementCharacter;
            spans.push_back({ local, 1, LookOf(nullptr, paragraph), RunDelegate::CreateWithSize(height, 0, width) });
            break;
        }
        case NodeKind::FootEndNote: {
            auto& note = static_cast<FootEndNote&>(leaf);
            if (page && !note.IsEndnote())
                page->findOrCreateFootnoteInfo(note, at);
            // The reference takes the room of its number, drawn by the page
            // as a superscript: two thirds of the text's size.
            const RunLook look = LookOf(nullptr, paragraph);
            const std::string number = std::to_string(note.GetNumber());
            const std::u16string mark(number.begin(), number.end());
            // Measured at the reduced size, 8 points for 12-point text, so that the gap left in
            // the line fits the drawn number. A width that is not finite counts as 0.
            const double width
                = StringDrawing::SizeOnOneLine(*Font::Create(look.fontName.get(), look.size * 2 / 3, 0), mark).width;
            for (uint32_t i = 0; i < count; ++i)
                units[local + i] = kObjectReplacementCharacter;
            spans.push_back({ local, count, look,
                RunDelegate::CreateWithSize(0, 0, std::isfinite(width) ? std::clamp(width, 0.0, 144.0) : 0) });
            break;
        }
        default:
            // Anchors, note references and comment marks take no room.
            for (uint32_t i = 0; i < count; ++i)
                units[local + i] = kObjectReplacementCharacter;
            // Neighbours share one span: a paragraph of thousands of
            // anchors would otherwise cost a pass over its runs per anchor.
            if (!spans.empty() && spans.back().delegate && spans.back().delegate == noRoom
                && spans.back().from + spans.back().length == local) {
                // The looks need no comparison: spans that share the noRoom delegate are all made
                // with the same default look.
                spans.back().length += count;
                break;
            }
            if (!noRoom)
                noRoom = RunDelegate::CreateWithSize(0, 0, 0);
            spans.push_back({ local, count, LookOf(nullptr, paragraph), noRoom });
            break;
        }
        return true;
    });
    // A break stops the text just after it.
    for (const auto& [glyph, isPage] : breaks) {
        // Breaks were recorded in text order, so the first one inside the range is the earliest.
        // With a range of 100 to 180 and a break at 130, end becomes 131 and the break's own
        // separator is the last unit. The flags are only ever set to true here, so the caller has
        // to clear them beforehand.
        if (glyph >= start && glyph < end) {
            end = glyph + 1;
            if (isPage && pageBreak)
                *pageBreak = true;
            if (!isPage && columnBreak)
                *columnBreak = true;
            break;
        }
    }
    const uint32_t from = start - paragraphStart;
    const uint32_t length = end - start;
    Ref<MutableAttributedString> text = MutableAttributedString::Create(units.substr(from, length));
    text->BeginEditing();
    // Gives the whole text the look of the paragraph's mark first, for glyphs no span covers. It
    // has to run before the spans, whose font and colour then replace it.
    ApplyLook(*text, 0, length, LookOf(paragraph.GetCharacterStyle(), paragraph));
    for (const Span& span : spans) {
        // Spans cover the whole paragraph and are cut to the range: one over 10 to 30, with 15
        // units wanted from 20, is applied to units 0 to 10 of the result.
        const uint32_t lo = std::max(span.from, from);
        const uint32_t hi = std::min(span.from + span.length, from + length);
        if (lo >= hi)
            continue;
        ApplyLook(*text, lo - from, hi - lo, span.look);
        if (span.delegate)
            text->SetAttribute(lo - from, hi - lo, kRunDelegateAttributeName, span.delegate);
    }
    if (length)
        text->SetAttribute(
            0, length, kParagraphStyleAttributeName, PlatformParagraphStyle(paragraph, rect, continuation));
    text->EndEditing();
    return text;
}

// Note 3 starts with "3 " and its paragraphs follow. That prefix means positions in this text are
// not the note's glyph offsets. A note without content gives the prefix alone, and children that
// are not paragraphs are skipped.
Ref<MutableAttributedString> DocumentInfo::attributedStringFromFootnote(FootEndNote& note, CoreTextPageInfo* page)
{
    std::u16string number;
    for (char c : std::to_string(note.GetNumber()))
        number.push_back(static_cast<char16_t>(c));
    Ref<MutableAttributedString> text = MutableAttributedString::Create(number + u" ");
    BaseChildObject1* content = note.GetNoteContent(false);
    for (uint32_t i = 0; content && i < content->GetObjectCount(); ++i) {
        auto* paragraph = dynamic_cast<Paragraph1*>(content->GetObjectEx(i));
        if (!paragraph)
            continue;
        const uint32_t at = paragraph->GetGlyphOffset();
        // Each paragraph is asked for in full. With null flags a break inside it still ends that
        // paragraph's text early, but is not reported.
        Ref<MutableAttributedString> part = attributedStringFromDocumentRange(
            *paragraph, at, at + paragraph->GetGlyphLength(), page, {}, nullptr, nullptr, false);
        AppendAttributed(*text, *part);
    }
    return text;
}

uint32_t DocumentInfo::GetTrackChangeAuthorIndex(const String* author)
{
    // Read before the insertion, so it is the next free index: the first author gets 0, the second
    // 1.
    const auto count = static_cast<uint32_t>(m_trackChangeAuthors.size());
    if (!author)
        return count;
    // A name already present keeps its index. Names are cut to kMaxReviewTextUnits before the
    // lookup, so two that differ only beyond that length share one.
    auto [entry, made]
        = m_trackChangeAuthors.try_emplace(std::u16string(author->View().substr(0, kMaxReviewTextUnits)), count);
    return entry->second;
}

} // namespace kelmo
