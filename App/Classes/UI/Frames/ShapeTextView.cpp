/*
 * Lays out and edits the text of one shape, and writes each change back into the shape. Its
 * measuring methods tell the frame view how much of the laid-out text is empty space, which the
 * frame view uses to anchor, centre and shrink it. A change runs in a fixed order:
 * keepTextAsWritten copies the old text, the edit is made in place, the pages are laid out again,
 * and UpdateDocument hands the text to the shape and reports the old copy to the nearest
 * ShapeTextHistory above. m_textAsWritten holds that old copy, and m_written the document last
 * given to the shape, by which a text replaced from elsewhere is noticed.
 */
#include "App/Classes/UI/Frames/ShapeTextView.h"

#include "App/Classes/PageLayout/CoreTextPageInfo.h"
#include "App/Classes/PageView/CoreTextPageView.h"
#include "App/Classes/PageLayout/DocumentInfo.h"
#include "App/Classes/PageLayout/DocumentLayoutHelper.h"
#include "App/Classes/PageLayout/ParagraphLayoutHelper.h"
#include "App/Classes/Adaptors/QuvAdaptors.h"
#include "Engine/Document/EmbeddedDocument.h"
#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/Styles/LineSpacing.h"
#include "Engine/Document/Styles/MarginInfo.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/OfficeDocument/Drawing/KelmoDocumentObject.h"
#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/OfficeDocument/OfficeDocument.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace kelmo {

namespace {

// All four edges count as inside.
bool Holds(const GraphicsRect& r, GraphicsPoint p)
{
    return p.x >= r.MinX() && p.x <= r.MaxX() && p.y >= r.MinY() && p.y <= r.MaxY();
}

Section1* FirstSectionOfDocument(DocumentBase& document)
{
    // The kind is checked before the cast; a document without a section at its start gives null.
    BaseChildObject1* at = document.GetSectionAtOffset(0);
    return at && at->GetKind() == NodeKind::Section ? static_cast<Section1*>(at) : nullptr;
}

} // namespace

Ref<ShapeTextView> ShapeTextView::initWithFrame(GraphicsRect frame)
{
    return adoptRef(new ShapeTextView(frame));
}

ShapeTextView::ShapeTextView(GraphicsRect frame) : UIRichTextView(frame)
{
    disableScrolling();
}

// Replaces the top margin after the base class has set the others; positionPage scrolls this
// margin out of sight and adds it to the page height.
void ShapeTextView::setupMargins(DocumentBase& document)
{
    UIRichTextView::setupMargins(document);
    if (Section1* section = FirstSectionOfDocument(document))
        section->GetMarginInfoForWriting()->SetTopMargin_(GetTopMarginLog());
}

// Tests against the parent's bounds, not the view's own: with text 20 high in a shape 100 high, a
// touch anywhere in the shape reaches the text, while text hanging outside the shape takes none.
bool ShapeTextView::pointInside(GraphicsPoint point, UIEvent*)
{
    UIView* parent = superview();
    if (!parent)
        return Holds(bounds(), point);
    const GraphicsPoint there = convertPointToView(point, parent);
    return Holds(parent->bounds(), there);
}

// The shape's own setting can turn wrapping on. Otherwise the parent decides, and a view without a
// delegate does not wrap.
bool ShapeTextView::textShouldWrapToShapeBounds() const
{
    KelmoGraphicObjectBase* shape = m_editDelegate ? m_editDelegate->shapeOfTextView() : nullptr;
    const bool mayNotWrap = m_editDelegate ? m_editDelegate->parentLetsTextStayUnwrapped() : true;
    if (shape && shape->HasTextBoxInfo_() && shape->GetTextBoxInfo()->GetWrapTextInShape())
        return true;
    return !mayNotWrap;
}

// Gives 0 when there is no insertion point, paragraph or style, or when the style sets no
// alignment.
int32_t ShapeTextView::paragraphAlignmentAtInsertionPoint() const
{
    DocumentInfo* info = documentInfo();
    Paragraph1* paragraph = info ? info->insertionPoint().GetParagraph() : nullptr;
    ParagraphStyleBase* style = paragraph ? paragraph->GetParagraphStyle() : nullptr;
    int32_t alignment = 0;
    if (!style || !style->GetAlignment(&alignment))
        return 0;
    return alignment;
}

bool ShapeTextView::isCentreAligned() const
{
    return paragraphAlignmentAtInsertionPoint() == ParagraphStyleBase::kCentre;
}

bool ShapeTextView::isRightAligned() const
{
    return paragraphAlignmentAtInsertionPoint() == ParagraphStyleBase::kRight;
}

void ShapeTextView::willRelayout()
{
    UIRichTextView::willRelayout();
    // Set after the base class has prepared the layout, so that lines break against this width and
    // not the frame's.
    if (!textShouldWrapToShapeBounds())
        SetPaperWidth(kUnwrappedPaperWidth);
}

void ShapeTextView::didRelayout()
{
    UIRichTextView::didRelayout();
    // Told after the base class is done, so the delegate reads the new heights. It may place this
    // view again from here, which is why the frame view guards its placing and fitting against
    // nested calls.
    if (m_editDelegate)
        m_editDelegate->textChangedInShapeTextView();
}

void ShapeTextView::positionPage(CoreTextPageView& view)
{
    // The section's top margin is scrolled out of sight (moving the content
    // places the page again: only when it moves).
    const GraphicsPoint hidden { 0, GetTopMargin() };
    if (contentOffset().x != hidden.x || contentOffset().y != hidden.y)
        setContentOffset(hidden);
    UIRichTextView::positionPage(view);
    // The top margin is added because the page is scrolled up by it; without it the last lines
    // would fall outside the page's frame.
    const double h = view.frame().height + additionalPageHeightBasedOnLineSpacing() + GetTopMargin();
    const double width = frame().width;
    if (textShouldWrapToShapeBounds()) {
        view.setFrame({ 0, 0, width, h });
        return;
    }
    // Unwrapped lines keep their paragraph's alignment against the frame.
    const double pw = GetPageWidth(view);
    // The paragraph at the insertion point decides for the whole page. A page 160 wide in a frame
    // 100 wide starts at -30 when centred and at -60 when right-aligned, so it overflows on both
    // sides or on the left.
    double x = 0;
    if (isCentreAligned())
        x = (width - pw) / 2;
    else if (isRightAligned())
        x = width - pw;
    view.setFrame({ std::isfinite(x) ? x : 0, 0, pw, h });
}

// Spacing tighter than the line makes the last line's room smaller than its letters; this is the
// height to give back so that they are not cut off.
double ShapeTextView::additionalPageHeightBasedOnLineSpacing() const
{
    CoreTextPageInfo* page = getBackingPage();
    if (!page || page->columnInfos().empty())
        return 0;
    ParagraphFrame* last = CoreTextPageInfo::lastParagraphFrameForColumnInfo(*page->columnInfos().back());
    Paragraph1* paragraph = last && last->startPosition() ? last->startPosition()->GetParagraph() : nullptr;
    ParagraphStyleBase* style = paragraph ? paragraph->GetParagraphStyle() : nullptr;
    LineSpacing* spacing = style ? style->GetLineSpacing() : nullptr;
    if (!spacing)
        return 0;
    const double b = TextUnitsToPixels(DocumentLayoutHelper::heightOfLastLineInFrame(last));
    double extra = 0;
    switch (spacing->GetLineSpacingType()) {
    case LineSpacing::kExactly: {
        // A last line of 30 pixels set to exactly 20 needs 10 more. Exact spacing larger than the
        // line needs nothing.
        const double cut = b - TextUnitsToPixels(spacing->GetPointSize());
        extra = cut >= 0 ? cut : 0;
        break;
    }
    case LineSpacing::kMultiple: {
        const double m = spacing->GetMultipler();
        // At a multiple of 0.8, a last line of 30 pixels gets 30 * 0.2 = 6 more.
        extra = m < 1 ? b * (1 - m) : 0;
        break;
    }
    default:
        break;
    }
    return std::isfinite(extra) ? extra : 0;
}

// The empty room under the last line, made of the last paragraph's space after and the extra of
// its line spacing. The frame view takes it off the height before anchoring the text.
double ShapeTextView::trailingParagraphSpace() const
{
    CoreTextPageInfo* page = getBackingPage();
    if (!page || page->columnInfos().empty())
        return 0;
    ParagraphFrame* last = CoreTextPageInfo::lastParagraphFrameForColumnInfo(*page->columnInfos().back());
    Paragraph1* paragraph = last && last->startPosition() ? last->startPosition()->GetParagraph() : nullptr;
    double space = paragraph ? TextUnitsToPixels(ParagraphLayoutHelper::spaceAfterParagraph(*paragraph)) : 0;
    if (!std::isfinite(space) || space < 0)
        space = 0;
    // Spacing of more than one line puts its extra below each line; under
    // the last one it is as empty as the space after.
    ParagraphStyleBase* style = paragraph ? paragraph->GetParagraphStyle() : nullptr;
    LineSpacing* spacing = style ? style->GetLineSpacing() : nullptr;
    if (spacing && spacing->GetLineSpacingType() == LineSpacing::kMultiple) {
        const double m = spacing->GetMultipler();
        const double b = TextUnitsToPixels(DocumentLayoutHelper::heightOfLastLineInFrame(last));
        // The line's height already includes the multiple: a line of 20 at 1.5 is 30 high, and 30
        // * (1 - 1 / 1.5) gives back the extra 10.
        const double extra = m > 1 && std::isfinite(m) ? b * (1 - 1 / m) : 0;
        if (std::isfinite(extra) && extra > 0)
            space += extra;
    }
    // Kept within the content height, so that taking it off cannot leave a negative text height.
    return std::min(space, GetContentHeight());
}

// Measures the empty paragraphs at the end, for text in a single column. The loop keeps the foot
// of the last frame that holds text, so empty paragraphs between texts do not count.
double ShapeTextView::heightBelowLastText() const
{
    CoreTextPageInfo* page = getBackingPage();
    if (!page || page->columnInfos().size() != 1)
        return 0;
    const ColumnInfo& column = *page->columnInfos().front();
    std::optional<double> foot;
    // A frame of more than its paragraph mark holds text.
    for (const Ref<ColumnFrame>& frame : column.columnFrames())
        if (frame->length() > 1)
            foot = frame->rect.y + frame->rect.height;
    // When no paragraph holds text nothing is reported as unused, and the whole height counts.
    if (!foot)
        return 0;
    const double below = TextUnitsToPixels(column.rect.y + column.rect.height - *foot);
    return std::isfinite(below) && below > 0 ? std::min(below, GetContentHeight()) : 0;
}

// How much narrower the view could be without breaking its widest line anew, in view units. Zero
// means the caller should keep the full width; several columns, or a frame that is not a
// paragraph, give that.
double ShapeTextView::widthBesideWidestLine() const
{
    CoreTextPageInfo* page = getBackingPage();
    if (!page || page->columnInfos().size() != 1)
        return 0;
    const ColumnInfo& column = *page->columnInfos().front();
    const double left = column.rect.x, right = column.rect.x + column.rect.width;
    std::optional<double> widest;
    for (const Ref<ColumnFrame>& frame : column.columnFrames()) {
        if (frame->kind() != ColumnFrame::Kind::Paragraph)
            return 0;
        const auto& paragraph = static_cast<const ParagraphFrame&>(*frame);
        Paragraph1* owner = paragraph.startPosition() ? paragraph.startPosition()->GetParagraph() : nullptr;
        ParagraphStyleBase* style = owner ? owner->GetParagraphStyle() : nullptr;
        // Stays left when the paragraph has no style or its style sets no alignment.
        int32_t alignment = ParagraphStyleBase::kLeft;
        if (style)
            style->GetAlignment(&alignment);
        const TextFrame* text = paragraph.textFrame();
        for (size_t i = 0; i < paragraph.lines.size(); ++i) {
            const ParagraphFrame::LinePlacement& line = paragraph.lines[i];
            // Spaces at the end of a line are not seen, so they do not widen the block.
            const double trailing = text && i < text->lines().size() ? text->lines()[i]->trailingWhitespaceWidth() : 0;
            const double inked = line.width - (std::isfinite(trailing) ? trailing : 0);
            // A centred line's indents are not its own: only its width counts.
            double indent = 0;
            if (alignment == ParagraphStyleBase::kRight)
                indent = right - (line.x + line.width);
            else if (alignment != ParagraphStyleBase::kCentre)
                indent = line.x - left;
            // In a column 300 wide, a line of 200 with 10 of trailing space and an indent of 20
            // reaches 190 + 20 = 210 and leaves 90 free. A negative indent counts as 0, so it does
            // not make the line seem narrower.
            const double extent = inked + std::max(0.0, indent);
            if (std::isfinite(extent))
                widest = std::max(widest.value_or(0), extent);
        }
    }
    if (!widest)
        return 0;
    const double free = TextUnitsToPixels(column.rect.width - *widest);
    return std::isfinite(free) && free > 0 ? free : 0;
}

// The selection in ascending order, whichever way it was made: a start of 9 and an end of 4 give 4
// and 9. A missing end counts as equal to the start.
std::pair<uint32_t, uint32_t> ShapeTextView::selectedOffsets() const
{
    DocumentInfo* info = documentInfo();
    if (!info)
        return { 0, 0 };
    DocumentRange& range = info->GetSelectionRange();
    const int64_t a = range.GetStart() ? range.GetStart()->GetGlyphOffset() : 0;
    const int64_t b = range.GetEnd() ? range.GetEnd()->GetGlyphOffset() : a;
    const auto clamp = [](int64_t v) { return uint32_t(std::clamp<int64_t>(v, 0, UINT32_MAX)); };
    return { clamp(std::min(a, b)), clamp(std::max(a, b)) };
}

void ShapeTextView::alignParagraphs(int32_t alignment)
{
    DocumentBase* document = GetDocument();
    if (!document || readOnly)
        return;
    // Copied before the style is set, because the document is changed in place and the old text
    // could not be had afterwards.
    keepTextAsWritten();
    const bool whole = !isFirstResponder();
    if (whole)
        SelectDocument();
    auto [from, to] = selectedOffsets();
    // Without the focus the whole text is aligned, up to the document's length and not to the end
    // of the selection.
    if (whole)
        to = document->GetGlyphLength();
    if (RefPtr<ParagraphStyleBase> style = document->CreateParagraphStyle()) {
        style->SetAlignment_(alignment);
        document->SetParagraphStyleEx(from, to, *style, false);
    }
    if (whole)
        CollapseSelectionRange();
    relayoutVisiblePages();
    UpdateDocument();
}

// Runs a formatting call of the base class, which works on the selection: with the focus it
// changes what is selected, without it the whole text. Nothing is run on a read-only view.
void ShapeTextView::onTextBeingFormatted(const std::function<void()>& edit)
{
    DocumentBase* document = GetDocument();
    if (!document || readOnly)
        return;
    keepTextAsWritten();
    const bool whole = !isFirstResponder();
    if (whole)
        SelectDocument();
    edit();
    // The selection was made just for this edit, so it is taken away again before the pages are
    // laid out.
    if (whole)
        CollapseSelectionRange();
    relayoutVisiblePages();
    UpdateDocument();
}

void ShapeTextView::setFontIndex(int32_t index)
{
    // The base class is named explicitly: a plain call would come back to this override and never
    // end. The same holds for the overrides that follow.
    onTextBeingFormatted([&] { UIRichTextView::setFontIndex(index); });
}

void ShapeTextView::setFontSize(double points)
{
    onTextBeingFormatted([&] { UIRichTextView::setFontSize(points); });
}

void ShapeTextView::setTextColor(uint32_t colour)
{
    onTextBeingFormatted([&] { UIRichTextView::setTextColor(colour); });
}

void ShapeTextView::setTextBackgroundColor(uint32_t colour)
{
    onTextBeingFormatted([&] { UIRichTextView::setTextBackgroundColor(colour); });
}

void ShapeTextView::performBold()
{
    onTextBeingFormatted([&] { UIRichTextView::performBold(); });
}

void ShapeTextView::performItalic()
{
    onTextBeingFormatted([&] { UIRichTextView::performItalic(); });
}

void ShapeTextView::performUnderline()
{
    onTextBeingFormatted([&] { UIRichTextView::performUnderline(); });
}

void ShapeTextView::setLineSpacingMultiplier(double multiple)
{
    onTextBeingFormatted([&] { UIRichTextView::setLineSpacingMultiplier(multiple); });
}

void ShapeTextView::setParagraphTopMargin(double points)
{
    onTextBeingFormatted([&] { UIRichTextView::setParagraphTopMargin(points); });
}

void ShapeTextView::setParagraphBottomMargin(double points)
{
    onTextBeingFormatted([&] { UIRichTextView::setParagraphBottomMargin(points); });
}

void ShapeTextView::indentLeft()
{
    onTextBeingFormatted([&] { UIRichTextView::indentLeft(); });
}

void ShapeTextView::indentRight()
{
    onTextBeingFormatted([&] { UIRichTextView::indentRight(); });
}

void ShapeTextView::bulletOrNumberWithToggle(bool toggle, bool bullet)
{
    onTextBeingFormatted([&] { UIRichTextView::bulletOrNumberWithToggle(toggle, bullet); });
}

void ShapeTextView::clearBulleting()
{
    onTextBeingFormatted([&] { UIRichTextView::clearBulleting(); });
}

void ShapeTextView::SetTextStyle(uint32_t from, uint32_t to, const CharacterStyle& style)
{
    DocumentBase* document = GetDocument();
    if (!document)
        return;
    keepTextAsWritten();
    if (isFirstResponder()) {
        document->SetTextStyle(from, to, style, false);
    } else {
        SelectDocument();
        document->SetTextStyle(from, to, style, false);
        CollapseSelectionRange();
        // An empty text has no letters to carry the style, so it goes into the document's
        // defaults, where text typed later finds it.
        if (document->IsEmpty()) {
            // The style's own fields over the defaults already there.
            Ref<CharacterStyle> typed = CharacterStyle::Create();
            if (CharacterStyle* current = document->GetDocumentDefaultCharacterStyle())
                typed->CopyStyles(*current);
            typed->ModifyStyle(&style, false);
            document->SetDefaultCharacterStyle(typed.get());
        }
    }
    relayoutVisiblePages();
    UpdateDocument();
}

// Null when no embedded text form is set up; UpdateDocument then has nothing to hand over for text
// of another form.
RefPtr<Object> CopyOfShapeText(DocumentBase& document)
{
    const EmbeddedTextForm* form = EmbeddedTextForm::Get();
    return form ? form->CopyDocument(document) : nullptr;
}

// Hands the edited text to the shape and reports the change once. If the shape has meanwhile been
// given another text, the view takes that one instead of writing its own over it.
void ShapeTextView::UpdateDocument()
{
    KelmoGraphicObjectBase* shape = m_editDelegate ? m_editDelegate->shapeOfTextView() : nullptr;
    DocumentBase* document = GetDocument();
    if (!shape || !document || takeShapeTextIfReplaced())
        return;
    RefPtr<KelmoDocumentObject> text = QuvAdaptors::embeddedText(*shape, true);
    if (!text)
        return;
    // Has to be read before SetEmbeddedDocument below, after which the holder no longer has the
    // old text. The copy kept from before the edit comes first, since the holder's document may be
    // the very one that was edited.
    RefPtr<Object> before = m_textAsWritten ? m_textAsWritten : text->CopyOfDocument();
    const EmbeddedTextForm* form = EmbeddedTextForm::Get();
    // If the two cannot be compared the text counts as changed, but without a copy from before
    // there is nothing to report.
    const bool changed = !before || !form || !form->SameDocument(*before, *document);
    // The holder is given the edited text itself (told again when it holds
    // it already): text the holder let go for a copy would no longer reach
    // the hosting document's defaults and theme, and would draw in
    // fallback faces. Only text of another form goes over as a copy.
    if (DynamicCast<EmbeddedDocument>(document)) {
        text->SetEmbeddedDocument(document);
    } else {
        RefPtr<Object> copy = CopyOfShapeText(*document);
        if (!copy)
            return;
        text->SetEmbeddedDocument(copy.get());
    }
    // Read back from the holder, because for text of another form it is the copy and not this
    // view's document that the shape now has.
    m_written = text->GetEmbeddedDocument();
    document->SetClean(false);
    // The next change starts from this one (a copy of its own: the shape's
    // text may be edited in place by others).
    m_textAsWritten = CopyOfShapeText(*document);
    if (!before || !changed)
        return;
    // Only the nearest history above hears of the change, so nested ones do not record it twice.
    for (UIView* above = superview(); above; above = above->superview()) {
        if (auto* history = dynamic_cast<ShapeTextHistory*>(above)) {
            history->shapeTextWritten(*shape, *before);
            break;
        }
    }
}

// Detects a text put into the shape from elsewhere, as ShapeTextUndoAction does with a fresh copy
// on each undo or redo. Before the first write m_written is null and nothing counts as replaced.
bool ShapeTextView::takeShapeTextIfReplaced()
{
    KelmoGraphicObjectBase* shape = m_editDelegate ? m_editDelegate->shapeOfTextView() : nullptr;
    RefPtr<KelmoDocumentObject> text = shape && m_written ? QuvAdaptors::embeddedText(*shape, false) : nullptr;
    auto* now = text ? DynamicCast<DocumentBase>(text->GetEmbeddedDocument()) : nullptr;
    if (!now || now == m_written.get() || now == GetDocument())
        return false;
    // The view edits the shape's own text in place again, as when made;
    // a later step's text is told from it.
    SetDocument(now);
    m_written = now;
    // The old copy belongs to the text that was replaced; cleared, it is taken afresh from the new
    // text before the next edit.
    m_textAsWritten = nullptr;
    relayoutVisiblePages();
    setNeedsDisplay();
    return true;
}

// Keeps the earliest copy: further calls before the next write change nothing, so several edits
// count as one change from the text before the first of them.
void ShapeTextView::keepTextAsWritten()
{
    if (m_textAsWritten)
        return;
    KelmoGraphicObjectBase* shape = m_editDelegate ? m_editDelegate->shapeOfTextView() : nullptr;
    RefPtr<KelmoDocumentObject> text = shape ? QuvAdaptors::embeddedText(*shape, false) : nullptr;
    m_textAsWritten = text ? text->CopyOfDocument() : nullptr;
}

bool ShapeTextView::becomeFirstResponder()
{
    // Taken before the base class lets typing begin, or the copy could already hold the first
    // change.
    keepTextAsWritten();
    return UIRichTextView::becomeFirstResponder();
}

void ShapeTextView::applyUnsavedChanges()
{
    // Leaving the view without a change writes nothing and so adds no step to the history.
    if (DocumentBase* document = GetDocument(); document && document->IsDirty())
        UpdateDocument();
}

bool ShapeTextView::resignFirstResponder()
{
    // Written first, so that the delegate finds the shape's text up to date when it hears that
    // editing has ended.
    applyUnsavedChanges();
    if (m_editDelegate)
        m_editDelegate->shapeTextViewDidResignFirstResponder(*this);
    const bool answer = UIRichTextView::resignFirstResponder();
    // Touches go to the frame again, where the next double tap can start editing anew.
    setUserInteractionEnabled(false);
    return answer;
}

} // namespace kelmo
