/*
 * Shows the layouts of each master slide as a scrolling grid of named thumbnails and reports the
 * tapped one to a delegate. setSlideViews does the setting up: it counts rows, makes the scroll
 * view and gives each master a header and a choice view. Thumbnails are rendered late: drawing and
 * scrolling both pass the visible area to setSlides, which fills the slots of m_pictures that are
 * still empty. Placing, drawing and hit testing all rest on GetSlideRect, so they agree on where a
 * cell is. forgetDelegate cuts the choice views off from delegate and masters.
 */
#include "App/Classes/UI/Presentation/NewSlideChooser.h"

#include "App/Classes/Animations/Jub/ImageAdditions.h"
#include "App/Classes/Animations/Jub/TextDrawingAdditions.h"
#include "App/Classes/Slides/SingleSlideView.h"
#include "Engine/Presentation/LayoutSlide.h"
#include "Engine/Presentation/MasterSlide.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/Presentation/PresentationGraphicWrapper.h"
#include "Engine/Presentation/Slide.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Text/Font.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

namespace {

// Copies the characters out, since the String they are read from is released on return.
std::u16string ChooserLocalized(std::u16string_view key)
{
    Ref<String> text = Bundle::LocalizedString(key, u"Quv_Localizable");
    return std::u16string(text->View());
}

// The comparisons are strict, so rectangles that only share an edge do not meet: with x from 0 to
// 10 and from 10 to 20, the test 10 < 10 fails.
bool Intersects(const GraphicsRect& a, const GraphicsRect& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The "Master Slide" text with its one integer argument filled in.
std::u16string MasterHeader(int64_t number)
{
    std::u16string format = ChooserLocalized(u"Master Slide");
    const std::string digits = std::to_string(number);
    const std::u16string value(digits.begin(), digits.end());
    // The first form found in this order is replaced, once. A text with none of them gets the
    // number at its end, as in "Master Slide 2".
    for (std::u16string_view token : { std::u16string_view(u"%d"), std::u16string_view(u"%ld"),
             std::u16string_view(u"%i"), std::u16string_view(u"%@") }) {
        const size_t at = format.find(token);
        if (at != std::u16string::npos)
            return format.replace(at, token.size(), value);
    }
    return format + u" " + value;
}

} // namespace

// ---- UINewSlideChoiceView ----

UINewSlideChoiceView::UINewSlideChoiceView(GraphicsRect frame) : UIView(frame)
{
    setBackgroundColor(GraphicsColor { 1, 1, 1, 1 });
}

// Starts the view over for another master: the old thumbnails leave the view and every layout gets
// an empty slot, to be filled by setSlides. The reference to the new deck is taken before the old
// one is replaced, so a deck shared by both masters is not let go in between. Null leaves no
// slots, so nothing is drawn and no tap finds a layout.
void UINewSlideChoiceView::setMasterSlide(MasterSlide* master)
{
    RefPtr<PresentationDocument> deck(master ? master->GetDocument() : nullptr);
    m_masterSlide = master;
    m_document = std::move(deck);
    for (const RefPtr<UIImageView>& picture : m_pictures)
        if (picture)
            picture->removeFromSuperview();
    m_pictures.assign(master ? master->GetUsableLayoutSlideCount() : 0, nullptr);
    setNeedsDisplay();
}

// Cells are filled row by row, at 4:3, with 20 units between rows and 7 above the first. At 320
// wide with 2 columns, index 3 is column 1 of row 1: x 160, y 140 + 7 = 147, size 160 x 120. The
// column count must not be zero, as it divides here. The second argument plays no part.
GraphicsRect UINewSlideChoiceView::GetSlideRect(int64_t index, int64_t) const
{
    const double x = bounds().width / m_numberOfCols;
    const double column = double(index % m_numberOfCols), row = double(index / m_numberOfCols);
    return { column * x, row * (0.75 * x + 20) + 7, x, 0.75 * x };
}

GraphicsRect UINewSlideChoiceView::pictureFrameForIndex(int64_t index) const
{
    const GraphicsRect cell = GetSlideRect(index, int64_t(m_pictures.size()));
    return { cell.x + kCellInsetX, cell.y + kCellInsetY, cell.width - 2 * kCellInsetX, cell.height - 2 * kCellInsetY };
}

LayoutSlide* UINewSlideChoiceView::SlideLayoutFromIndex(int64_t index) const
{
    return m_masterSlide ? m_masterSlide->GetUsableLayoutSlide(index) : nullptr;
}

// A cell includes its left and top edges but not its right and bottom ones, so a point on the line
// between two columns belongs to the right-hand cell alone. The 20 units between rows belong to no
// cell and give null.
LayoutSlide* UINewSlideChoiceView::GetSlideLayoutTypeFromPoint(GraphicsPoint point) const
{
    const int64_t count = int64_t(m_pictures.size());
    for (int64_t i = 0; i < count; ++i) {
        const GraphicsRect r = GetSlideRect(i, count);
        if (point.x >= r.x && point.x < r.x + r.width && point.y >= r.y && point.y < r.y + r.height)
            return SlideLayoutFromIndex(i);
    }
    return nullptr;
}

// Types other than these four give an empty string, not a general name.
std::u16string UINewSlideChoiceView::DescriptionFromSlideLayoutType(int32_t type)
{
    switch (type) {
    case 0:
        return ChooserLocalized(u"Layout_Blank");
    case 10:
        return ChooserLocalized(u"Layout_TitleAndContent");
    case 19:
        return ChooserLocalized(u"Layout_TitleSlide");
    case 22:
        return ChooserLocalized(u"Layout_TwoContent");
    default:
        return {};
    }
}

// Gives the name as one line no wider than width, keeping its beginning and end. A null name gives
// an empty string. Over-long names are shortened before anything is measured, which bounds the
// cost of each measurement.
std::u16string UINewSlideChoiceView::displayNameForWidth(const String* name, double width, GraphicsContext& context)
{
    std::u16string text = name ? std::u16string(name->View()) : std::u16string();
    // Only the ends of a long name can be shown: the middle is never laid out.
    if (text.size() > 2 * kNameEndUnits)
        text = text.substr(0, kNameEndUnits) + u"\u2026" + text.substr(text.size() - kNameEndUnits);
    // Control characters and line or paragraph separators become spaces, so the name cannot break
    // into several lines.
    for (char16_t& unit : text)
        if (unit < 0x20 || unit == 0x7f || unit == 0x2028 || unit == 0x2029)
            unit = u' ';
    TextAttributes attributes;
    attributes.font = Font::SystemFont(kNameFontSize);
    auto fits = [&](const std::u16string& candidate) {
        return sizeWithAttributes(*String::Create(candidate), attributes, context).width <= width;
    };
    // A width of zero, below zero or NaN sets no limit: the name comes back uncut.
    if (!(width > 0) || fits(text))
        return text;
    // Cut from the middle until the two ends and the ellipsis fit.
    size_t keep = text.size();
    // This is the answer if not even one character fits beside the ellipsis.
    std::u16string best = u"\u2026";
    size_t low = 0, high = keep;
    while (low < high) {
        // Binary search for the largest number of characters kept. Rounding up is needed for it to
        // end: with low 0 and high 1, rounding down would give mid 0, and low would stay at 0 for
        // ever.
        const size_t mid = (low + high + 1) / 2;
        // The beginning gets the odd character: of "abcdefgh", mid 5 keeps 3 and 2, giving
        // "abc…gh".
        const size_t head = (mid + 1) / 2, tail = mid / 2;
        std::u16string candidate = text.substr(0, head) + u"\u2026" + text.substr(text.size() - tail);
        if (fits(candidate)) {
            low = mid;
            best = std::move(candidate);
        } else {
            high = mid - 1;
        }
    }
    return best;
}

// Renders one layout into a bitmap of fixed height through a temporary slide view. Null means that
// the slide size is unusable or that the view, the context or the image could not be made;
// setSlides then shows an empty picture view.
RefPtr<UIImage> UINewSlideChoiceView::imageOfLayout(LayoutSlide& layout) const
{
    const double w = m_masterSlideSize.width, h = m_masterSlideSize.height;
    // Written as !(w > 0) so that NaN is turned away too.
    if (!(w > 0) || !(h > 0) || !std::isfinite(w) || !std::isfinite(h))
        return nullptr;
    // The width follows the slide's proportions but stops at four times the height, so an
    // extremely wide slide cannot ask for a huge bitmap.
    const double width = std::min(kPictureHeight * w / h, 4 * kPictureHeight);
    const GraphicsSize size { width, kPictureHeight };
    RefPtr<SingleSlideView> view = SingleSlideView::initBasicWithFrame({ 0, 0, width, kPictureHeight }, w);
    if (!view)
        return nullptr;
    // A page outside the deck under the layout: it draws the layout's
    // background as slides draw theirs; the layout's objects go on it.
    Ref<Slide> page = Slide::Create(layout.GetDocument());
    page->SetParentSlide(&layout);
    // The layout's objects are inserted one by one below, so the page must not bring them in
    // through its parent as well.
    page->SetHideParentsGraphics_(true);
    view->setPage(page.get());
    const uint32_t count = layout.GetObjectCount();
    for (uint32_t i = 0; i < count; ++i) {
        RefPtr<PresentationGraphicWrapper> entry = layout.GetObjectAtIndex(i);
        if (!entry || !entry->IsVisible())
            continue;
        if (KelmoObjectBase* object = entry->GetGraphic())
            view->insertDorvelObject(object);
    }
    view->layoutFramesIfNeeded();
    RefPtr<GraphicsContext> context = GraphicsContext::CreateImageContext(size, kPictureScale);
    if (!context)
        return nullptr;
    // White goes down first, so whatever the layout leaves unpainted comes out white.
    context->SetFillColor({ 1, 1, 1, 1 });
    context->FillRect({ 0, 0, size.width, size.height });
    view->renderIntoContext(context.get(), size);
    RefPtr<GraphicsImage> image = context->CreateSharedImage();
    view->setPage(nullptr);
    if (!image)
        return nullptr;
    // The same scale as the context's, so that the image measures in view units again and not in
    // pixels.
    return UIImage::Create(*image, kPictureScale);
}

GraphicsRect UINewSlideChoiceView::visibleRect() const
{
    // Within a scrolling chooser only what its scroll view shows; else all.
    UIView* parent = superview();
    if (auto* scroll = dynamic_cast<UIScrollView*>(parent)) {
        const GraphicsRect shown = scroll->bounds();
        const GraphicsRect mine = frame();
        // A scroll view's bounds origin is its scroll offset. Scrolled to 500 with this view at y
        // 340, the visible part starts at 160 here. The result may reach beyond this view, which
        // the overlap test in setSlides allows for.
        return { shown.x - mine.x, shown.y - mine.y, shown.width, shown.height };
    }
    return bounds();
}

// Fills the empty slots whose cells meet rect, given in this view's coordinates. Filled slots are
// skipped, so calling it on every scroll step renders only what has newly come into sight.
void UINewSlideChoiceView::setSlides(const GraphicsRect& rect)
{
    const int64_t count = int64_t(m_pictures.size());
    for (int64_t i = 0; i < count; ++i) {
        if (m_pictures[size_t(i)] || !Intersects(GetSlideRect(i, count), rect))
            continue;
        LayoutSlide* layout = SlideLayoutFromIndex(i);
        RefPtr<UIImage> image = layout ? imageOfLayout(*layout) : nullptr;
        const GraphicsRect box = pictureFrameForIndex(i);
        GraphicsRect fitted = box;
        // A 200 x 100 picture in a 140 x 100 box is scaled by min(0.7, 1) to 140 x 70 and set 15
        // lower. Without a picture, or with an empty one, the view takes the whole box and nothing
        // is divided by zero.
        if (image && image->GetSize().width > 0 && image->GetSize().height > 0) {
            // Fitted with the picture's proportions, centred in the box.
            const double scale = std::min(box.width / image->GetSize().width, box.height / image->GetSize().height);
            fitted.width = image->GetSize().width * scale;
            fitted.height = image->GetSize().height * scale;
            fitted.x = box.x + (box.width - fitted.width) / 2;
            fitted.y = box.y + (box.height - fitted.height) / 2;
        }
        Ref<UIImageView> picture = UIImageView::Create(fitted, image);
        // Touches must pass through the picture to this view, whose touchesEnded looks up the
        // layout.
        picture->setUserInteractionEnabled(false);
        addSubview(*picture);
        // Stored even when rendering gave no image: the slot then counts as filled, and a layout
        // that cannot be rendered is not tried again on each draw or scroll.
        m_pictures[size_t(i)] = picture;
    }
}

// Counts filled slots, including those whose picture view has no image.
size_t UINewSlideChoiceView::pictureCount() const
{
    return size_t(std::count_if(m_pictures.begin(), m_pictures.end(), [](const auto& p) { return p != nullptr; }));
}

UIImageView* UINewSlideChoiceView::pictureViewAtIndex(int64_t index) const
{
    return index >= 0 && index < int64_t(m_pictures.size()) ? m_pictures[size_t(index)].get() : nullptr;
}

// Draws a white, black-edged box and a centred name for each cell that meets the dirty area. The
// thumbnails are subviews, added by setSlides before the context is looked at, so they appear even
// when there is nothing to draw into.
void UINewSlideChoiceView::drawRect(const GraphicsRect& dirty)
{
    // The platform view's own drawing is none: calling it would tell the
    // layer this view draws nothing.
    setSlides(visibleRect());
    GraphicsContext* context = GraphicsContext::GetCurrent();
    if (!context)
        return;
    const int64_t count = int64_t(m_pictures.size());
    const GraphicsRect shown = dirty;
    TextAttributes attributes;
    attributes.font = Font::SystemFont(kNameFontSize);
    attributes.alignment = StringDrawing::Alignment::kCenter;
    for (int64_t i = 0; i < count; ++i) {
        const GraphicsRect box = pictureFrameForIndex(i);
        if (!Intersects(GetSlideRect(i, count), shown))
            continue;
        // Saving and restoring keeps antialiasing off for the box alone; the name drawn after it
        // is not affected.
        context->SaveState();
        context->SetAntialias(false);
        context->SetFillColor({ 1, 1, 1, 1 });
        context->FillRect(box);
        context->SetStrokeColor({ 0, 0, 0, 1 });
        context->SetLineWidth(1);
        context->StrokeRect(box);
        context->RestoreState();
        LayoutSlide* layout = SlideLayoutFromIndex(i);
        const std::u16string name = displayNameForWidth(layout ? layout->GetName() : nullptr, box.width, *context);
        Ref<String> text = String::Create(name);
        const CGSize measured = sizeWithAttributes(*text, attributes, *context);
        drawInRect(*text, CGRectMake(box.x, box.y + box.height + 1, box.width, measured.height), attributes, *context);
    }
}

// Only the first touch counts. One that ends outside the cells chooses nothing.
void UINewSlideChoiceView::touchesEnded(const UITouchSet& touches, UIEvent* event)
{
    UIView::touchesEnded(touches, event);
    if (touches.empty() || !touches.front() || !m_delegate)
        return;
    if (LayoutSlide* layout = GetSlideLayoutTypeFromPoint(touches.front()->locationInView(this)))
        m_delegate->NewSlideLayoutChosen(layout);
}

// ---- NewSlideChooser ----

NewSlideChooser::NewSlideChooser()
{
    Ref<String> text = Bundle::LocalizedString(u"Choose Template", u"Quv_Localizable");
    title = text->UTF8();
}

// The scroll view is reference counted and may outlive the chooser, so its plain pointer back is
// cleared.
NewSlideChooser::~NewSlideChooser()
{
    if (contentView)
        contentView->setDelegate(nullptr);
}

// Shifts the visible area into each choice view's own coordinates, as visibleRect does, so
// thumbnails are made while scrolling without waiting for a redraw.
void NewSlideChooser::scrollViewDidScroll(UIScrollView& scroll)
{
    const GraphicsRect shown = scroll.bounds();
    for (const Ref<UINewSlideChoiceView>& choice : m_choiceViews) {
        const GraphicsRect f = choice->frame();
        choice->setSlides({ shown.x - f.x, shown.y - f.y, shown.width, shown.height });
    }
}

Ref<NewSlideChooser> NewSlideChooser::initWithNibName()
{
    return adoptRef(new NewSlideChooser());
}

void NewSlideChooser::loadView()
{
    // setSlideViews makes the view; until then an empty one.
    if (!viewIfLoaded())
        setView(UIView::Create({ 0, 0, 320, 330 }));
}

// Reads the counts that setSlideViews stores, so it must be called after them: 2 rows give a
// height of 330, 3 rows 480. With the 2 columns set there, the width is 320.
GraphicsSize NewSlideChooser::contentSizeForViewInPopoverView() const
{
    return { numberOfCols > 2 ? 480.0 : 320.0, numberOfRows < 3 ? 330.0 : 480.0 };
}

// Rebuilds the whole content, so it can be called again with other masters. A first pass counts
// rows, because the popover and content sizes depend on the totals; a second places the views. A
// null master still gets its header, with no rows under it.
void NewSlideChooser::setSlideViews(
    UINewSlideChoiceViewProtocol* delegate, const std::vector<MasterSlide*>& masters, GraphicsSize slideSize)
{
    numberOfCols = 2;
    numberOfRows = 0;
    totalLayoutSlidesCount = 0;
    std::vector<int32_t> rows;
    for (MasterSlide* master : masters) {
        const int32_t count
            = master ? int32_t(std::min<uint32_t>(master->GetUsableLayoutSlideCount(), INT32_MAX / 2)) : 0;
        totalLayoutSlidesCount += count;
        // Rounds up: 5 layouts in 2 columns need 2 + 1 = 3 rows.
        rows.push_back(count / numberOfCols + (count % numberOfCols ? 1 : 0));
        numberOfRows += rows.back();
    }
    const GraphicsSize size = contentSizeForViewInPopoverView();
    // The old scroll view may still be held elsewhere; it must stop reporting scrolls here before
    // it is replaced.
    if (contentView)
        contentView->setDelegate(nullptr);
    contentView = UIScrollView::Create({ 0, 0, size.width, size.height });
    contentView->setBounces(true);
    contentView->setBackgroundColor(GraphicsColor { 0, 0, 0, 0 });
    contentView->setScrollEnabled(true);
    contentView->setDelegate(this);
    // The same sum that y reaches at the end of the loop below: one header per master plus all
    // rows.
    contentView->setContentSize(
        { size.width, double(masters.size()) * kHeaderHeight + double(numberOfRows) * kRowHeight });
    m_choiceViews.clear();
    m_headerLabels.clear();
    double y = 0;
    for (size_t i = 0; i < masters.size(); ++i) {
        Ref<UIView> header = UIView::Create({ 0, y, size.width, kHeaderHeight });
        header->setBackgroundColor(GraphicsColor { 0.85, 0.85, 0.85, 1 });
        Ref<UILabel> label = UILabel::Create({ 20, 0, size.width - 40, kHeaderHeight });
        label->setBackgroundColor(GraphicsColor { 0, 0, 0, 0 });
        label->setTextColor(GraphicsColor { 0, 0, 0, 1 });
        label->setFont(Font::CreateWithUTF8("HelveticaNeue", 20));
        label->setText(MasterHeader(int64_t(i) + 1));
        header->addSubview(*label);
        contentView->addSubview(*header);
        m_headerLabels.push_back(label);
        const double height = double(rows[i]) * kRowHeight;
        Ref<UINewSlideChoiceView> choice = UINewSlideChoiceView::Create({ 0, y + kHeaderHeight, size.width, height });
        choice->setTag(kFirstChoiceViewTag + long(i));
        // Must be the column count the rows were worked out with, or the grid would not match the
        // height of its frame.
        choice->setNumberOfCols(numberOfCols);
        choice->setMasterSlideSize(slideSize);
        choice->setMasterSlide(masters[i]);
        choice->setDelegate(delegate);
        contentView->addSubview(*choice);
        m_choiceViews.push_back(choice);
        y += kHeaderHeight + height;
    }
    setView(contentView);
    setContentSizeForViewInPopover(size);
}

void NewSlideChooser::didRotateFromInterfaceOrientation()
{
    if (UIView* shown = viewIfLoaded())
        shown->setNeedsDisplay();
}

void NewSlideChooser::setViewDelegate(UINewSlideChoiceViewProtocol* delegate)
{
    // The view tag 10001 is no choice view's: nothing changes.
    if (UIView* shown = viewIfLoaded())
        if (auto* choice = dynamic_cast<UINewSlideChoiceView*>(shown->viewWithTag(10001))) {
            choice->setDelegate(delegate);
            choice->setNumberOfCols(numberOfCols);
        }
}

// Call it when the delegate or the deck goes away while the chooser may still be on screen. The
// choice views stay in place, but empty and without an effect on taps.
void NewSlideChooser::forgetDelegate()
{
    // The masters go too: their deck may be freed before this chooser.
    for (const Ref<UINewSlideChoiceView>& choice : m_choiceViews) {
        choice->setDelegate(nullptr);
        choice->setMasterSlide(nullptr);
    }
}

} // namespace kelmo
