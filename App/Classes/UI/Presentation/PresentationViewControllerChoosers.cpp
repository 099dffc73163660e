// What the screen's choosers hand back: a picture or shape inserted into
// the slide shown, the slide's background set from a colour or a picture,
// the style panels' answers (restacking, transparency), and the rulers
// shown while an object of the slide is dragged. Each slide-level edit is
// one step of the screen's undo history, kept as the deck's bytes from
// before and after it, so an undo gives back the file as it was.

#include "App/Classes/Slides/SingleSlideView.h"
#include "App/Classes/UI/Choosers/NewNoteObjectViewController.h"
#include "App/Classes/UI/Frames/ShapeFrameView.h"
#include "App/Classes/UI/Presentation/PresentationViewController.h"
#include "App/Classes/UI/Presentation/ScrollingSlideList.h"
#include "App/Classes/UI/Presentation/SlideRuler.h"
#include "App/Classes/UI/SmallShell/SmallServices.h"
#include "App/Classes/iPhone/PictureFilters.h"
#include "App/OtherSources/EditionSwitches.h"
#include "Engine/Base/Drawing/ImageAttributes1.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/Presentation/Slide.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Graphics/ImageDecoder.h"
#include "Platform/UI/UIAlertView.h"
#include "Platform/UI/UIImage.h"
#include "App/Classes/Animations/Jub/PopoverClasses.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

namespace {

std::string QuvText(std::u16string_view key)
{
    return Bundle::LocalizedString(key, u"Quv_Localizable")->UTF8();
}

// The picture no wider than the inserted width, keeping its aspect; none
// for a picture of no pixels.
RefPtr<UIImage> ShrunkPicture(const UIImage& image)
{
    const GraphicsImage& bitmap = image.GetCGImage();
    if (bitmap.GetWidth() <= 0 || bitmap.GetHeight() <= 0)
        return nullptr;
    RefPtr<GraphicsImage> shrunk
        = ShrinkImage(bitmap, std::min<double>(bitmap.GetWidth(), PresentationViewController::kInsertedPictureWidth));
    if (!shrunk || shrunk->GetWidth() <= 0 || shrunk->GetHeight() <= 0)
        return nullptr;
    return UIImage::Create(*shrunk);
}

} // namespace

// ---- Steps ----

Slide* PresentationViewController::editableSlide(int64_t* index)
{
    if (!canEditSlides() || !_singleSlideView)
        return nullptr;
    Slide* slide = _singleSlideView->GetSlide();
    PresentationDocument* deck = presentationDocument();
    for (uint32_t i = 0; slide && deck && i < deck->GetSlideCount(); ++i)
        if (deck->FindSlideByIndex(i) == slide) {
            if (index)
                *index = i;
            return slide;
        }
    return nullptr;
}

RefPtr<Data> PresentationViewController::recordDeckStep(RefPtr<Data> before, int64_t index)
{
    RefPtr<Data> after = writtenDeck();
    PresentationDocument* deck = presentationDocument();
    // A deck that cannot be written (a protected one) keeps no step.
    if (!before || !after || !deck)
        return nullptr;
    const int64_t slides = deck->GetSlideCount();
    PresentationViewController* self = this;
    recordStep({ [self, before, index, slides]() {
                    self->readDeckAgain(*before, slides);
                    return index;
                },
        [self, after, index, slides]() {
            self->readDeckAgain(*after, slides);
            return index;
        } });
    // A step is an edit: closing asks to save it, the autosave takes it.
    deck->SetDirty();
    // An open style panel's next step starts from here.
    if (m_formatPanel)
        m_formatBefore = after;
    return after;
}

void PresentationViewController::closeChooser()
{
    if (isPad() || !navigationController()) {
        dismissExistingPopovers();
    } else if (UINavigationController* navigation = navigationController()) {
        // Only a chooser pushed over this screen is popped, never the screen.
        if (navigation->topViewController() && navigation->topViewController() != this)
            navigation->popViewControllerAnimated(true);
    }
    if (m_backgroundChooser) {
        m_backgroundChooser->setDelegate(nullptr, nullptr);
        m_backgroundChooser = nullptr;
        m_backgroundNavigation = nullptr;
    }
}

bool PresentationViewController::refusePhotosByPolicy()
{
    if (IsFeatureEnabled(kFeatureInsertPhoto))
        return false;
    const std::string ok = QuvText(u"OK");
    Ref<UIAlertView> alert
        = UIAlertView::alertWithTitle(QuvText(u"Feature disabled"), QuvText(u"IMPORT_PHOTOS_DISABLED"), this, &ok, {});
    presentAlert(*alert);
    return true;
}

// ---- Inserting ----

void PresentationViewController::showNoteObjectChooser()
{
    if (!canEditSlides() || !_insertPictureButtonItem)
        return;
    showNoteObjectChooserFromButton(*_insertPictureButtonItem, 0, 0);
}

void PresentationViewController::imageAdded(UIImage& image)
{
    if (refusePhotosByPolicy())
        return;
    int64_t index = -1;
    if (!editableSlide(&index))
        return;
    _lastNewDorvelObjectPageIndexChosen = 0;
    RefPtr<UIImage> shrunk = ShrunkPicture(image);
    RefPtr<Data> before = writtenDeck();
    if (!shrunk || !_singleSlideView->insertImage(*shrunk)) {
        const std::string ok = QuvText(u"OK");
        Ref<UIAlertView> alert
            = UIAlertView::alertWithTitle(QuvText(u"Insert Failed"), QuvText(u"IMPORT_PHOTO_FAILED"), this, &ok, {});
        presentAlert(*alert);
        return;
    }
    closeChooser();
    contentChangedInSingleSlideView(*_singleSlideView);
    recordDeckStep(before, index);
    notifyDocumentChanged(0);
    AddAnalyticsEvent("Action", "Image added to presentation", {}, 0);
}

void PresentationViewController::imageRefused(const std::string&, const std::string& reason)
{
    const std::string ok = QuvText(u"OK");
    Ref<UIAlertView> alert = UIAlertView::alertWithTitle(QuvText(u"Insert Failed"), reason, this, &ok, {});
    presentAlert(*alert);
}

void PresentationViewController::shapeChosen(KelmoObjectBase& object)
{
    int64_t index = -1;
    if (!editableSlide(&index))
        return;
    _lastNewDorvelObjectPageIndexChosen = 1;
    // The example stays the chooser's: the slide's object is made from a
    // copy of it.
    RefPtr<KelmoObjectBase> example = object.Clone();
    RefPtr<Data> before = writtenDeck();
    if (!example || !_singleSlideView->insertDorvelObjectFromObject(example.get())) {
        const std::string ok = QuvText(u"OK");
        Ref<UIAlertView> alert
            = UIAlertView::alertWithTitle(QuvText(u"Insert Failed"), QuvText(u"INSERT_SHAPE_FAILED"), this, &ok, {});
        presentAlert(*alert);
        return;
    }
    _singleSlideView->updateSubViewsFromObjectPositions();
    contentChangedInSingleSlideView(*_singleSlideView);
    closeChooser();
    recordDeckStep(before, index);
    AddAnalyticsEvent("Action", "Shape added to presentation", {}, 0);
    notifyDocumentChanged(0);
}

// ---- Background ----

void PresentationViewController::showSlideBackgroundChooserAtRect(GraphicsRect rect)
{
    if (!editableSlide(nullptr))
        return;
    closeChooser();
    Ref<BackgroundImageOrColorViewController> chooser = BackgroundImageOrColorViewController::init();
    Ref<TintedNavigationController> navigation = TintedNavigationController::controllerWithRootViewController(*chooser);
    m_backgroundChooser = chooser;
    m_backgroundNavigation = navigation;
    UINavigationController* own = navigationController();
    if (!isPad() && own) {
        own->pushViewController(*chooser, true);
    } else {
        dismissExistingPopovers();
        Ref<BasePopoverController> popover = BasePopoverController::popoverWithContentViewController(*navigation);
        popover->setPopoverContentSize(chooser->contentSizeForViewInPopover());
        setPopover(*popover, 0, 0);
        const GraphicsRect slide = _singleSlideView->frame();
        const GraphicsRect at { rect.x + slide.x, rect.y + slide.y, rect.width, rect.height };
        if (UIView* parent = _singleSlideView->superview())
            popover->presentPopoverFromRect(at, *parent, 15, true);
    }
    chooser->view();
    chooser->setSelectedPageIndex(0);
    chooser->switchToViewAtIndex(0);
    chooser->setDelegate(this, RefPtr<Object>(this));
}

std::pair<int16_t, int16_t> PresentationViewController::PictureSizeInTwips(int64_t widthPixels, int64_t heightPixels)
{
    const double w = std::max<int64_t>(widthPixels, 0) * 15.0, h = std::max<int64_t>(heightPixels, 0) * 15.0;
    const double longest = std::max(w, h);
    const double scale = longest > 32767 ? 32767 / longest : 1;
    return { int16_t(std::lround(w * scale)), int16_t(std::lround(h * scale)) };
}

void PresentationViewController::colorChosenFromBackgroundChooser(uint32_t colour)
{
    int64_t index = -1;
    Slide* slide = editableSlide(&index);
    if (!slide)
        return;
    RefPtr<Data> before = writtenDeck();
    if (colour == kNoBackgroundColour)
        slide->SetNoBackground();
    else
        slide->SetBackgroundColor(colour);
    _singleSlideView->setNeedsDisplay();
    contentChangedInSingleSlideView(*_singleSlideView);
    closeChooser();
    recordDeckStep(before, index);
    notifyDocumentChanged(0);
}

void PresentationViewController::imageAddedFromBackgroundChooser(UIImage& image)
{
    if (refusePhotosByPolicy())
        return;
    int64_t index = -1;
    Slide* slide = editableSlide(&index);
    if (!slide)
        return;
    RefPtr<UIImage> shrunk = ShrunkPicture(image);
    std::vector<uint8_t> png = shrunk ? ImageDecoder::EncodePNG(shrunk->GetCGImage()) : std::vector<uint8_t> {};
    if (png.empty()) {
        const std::string ok = QuvText(u"OK");
        Ref<UIAlertView> alert
            = UIAlertView::alertWithTitle(QuvText(u"Insert Failed"), QuvText(u"IMPORT_PHOTO_FAILED"), this, &ok, {});
        presentAlert(*alert);
        return;
    }
    RefPtr<Data> before = writtenDeck();
    Ref<ImageAttributes1> attributes = ImageAttributes1::Create();
    attributes->SetData(Data::Create(std::move(png)).get());
    attributes->m_type = ImageAttributes1::kImagePNG;
    const auto [w, h] = PictureSizeInTwips(shrunk->GetCGImage().GetWidth(), shrunk->GetCGImage().GetHeight());
    attributes->m_uiOriginalWidth = w;
    attributes->m_uiOriginalHeight = h;
    if (KelmoFillStyle* background = slide->GetBackgroundToUse())
        background->SetImage(attributes.get());
    _singleSlideView->setNeedsDisplay();
    contentChangedInSingleSlideView(*_singleSlideView);
    closeChooser();
    recordDeckStep(before, index);
    notifyDocumentChanged(0);
}

void PresentationViewController::secondaryClickOnSlide(GraphicsPoint windowPoint)
{
    if (!_singleSlideView || !_singleSlideView->window() || !editableSlide(nullptr))
        return;
    const GraphicsPoint at = _singleSlideView->convertPointFromView(windowPoint, nullptr);
    const GraphicsRect slide = _singleSlideView->slideRect();
    if (at.x < slide.x || at.y < slide.y || at.x > slide.x + slide.width || at.y > slide.y + slide.height)
        return;
    // On an object the click is the object's, not the slide's.
    for (UIView* child : _singleSlideView->subviews()) {
        auto* frame = dynamic_cast<BaseOfficeDocumentFrameView*>(child);
        if (frame && !frame->isHidden() && frame->isUserInteractionEnabled()) {
            const GraphicsRect f = frame->GetInnerFrame();
            if (at.x >= f.x && at.y >= f.y && at.x <= f.x + f.width && at.y <= f.y + f.height)
                return;
        }
    }
    _singleSlideView->showMenuAtPoint(at);
}

// ---- Style panels ----

void PresentationViewController::propertiesChangedInDorvelShapeStyleViewController(Object*, uint32_t)
{
    if (!_singleSlideView)
        return;
    _singleSlideView->redrawObjects();
    contentChangedInSingleSlideView(*_singleSlideView);
}

void PresentationViewController::TransparencyChanged(double value, BaseOfficeDocumentFrameView* frame)
{
    auto* shape = dynamic_cast<ShapeFrameView*>(frame);
    if (!shape || !_singleSlideView || !std::isfinite(value))
        return;
    int64_t slideIndex = -1;
    if (!editableSlide(&slideIndex))
        return;
    RefPtr<Data> before = writtenDeck();
    shape->SetOpacity(std::clamp(value, 0.0, 1.0));
    _singleSlideView->redrawObjects();
    // The opacity is stored in the deck: the change is reported (one undo
    // step), so closing asks to save it and the autosave takes it.
    contentChangedInSingleSlideView(*_singleSlideView);
    recordDeckStep(before, slideIndex);
    notifyDocumentChanged(0);
}

bool PresentationViewController::SetZOrder(int64_t index, BaseOfficeDocumentFrameView* frame)
{
    int64_t slideIndex = -1;
    Slide* slide = editableSlide(&slideIndex);
    UIView* parent = frame ? frame->superview() : nullptr;
    KelmoObjectBase* object = frame ? frame->GetDorvelObjectBase() : nullptr;
    if (!slide || index < 0 || !parent || !object || slide->GetObjectZOrder(object) < 0)
        return false;
    // The parent's children hold the layout's and master's frames too; the
    // object's place is counted among its own group's members only.
    auto* holder = dynamic_cast<KelmoObjectGroup*>(object->GetParent());
    if (!holder)
        return false;
    std::vector<UIView*> children = parent->subviews();
    const size_t to = size_t(std::min<int64_t>(index, int64_t(children.size()) - 1));
    RefPtr<BaseOfficeDocumentFrameView> keep(frame);
    frame->removeFromSuperview();
    parent->insertSubview(*frame, to);
    // The object takes the place of the first of its siblings shown after
    // it now (objects without a frame keep theirs); none: the last place.
    const uint32_t members = holder->GetSubObjectCount();
    const int current = slide->GetObjectZOrder(object);
    uint32_t position = members > 0 ? members - 1 : 0;
    bool after = false;
    for (UIView* child : parent->subviews()) {
        if (child == frame) {
            after = true;
            continue;
        }
        auto* sibling = after ? dynamic_cast<BaseOfficeDocumentFrameView*>(child) : nullptr;
        KelmoObjectBase* other = sibling ? sibling->GetDorvelObjectBase() : nullptr;
        if (!other || other->GetParent() != holder)
            continue;
        const int next = slide->GetObjectZOrder(other);
        if (next >= 0) {
            position = uint32_t(current < next ? next - 1 : next);
            break;
        }
    }
    if (int64_t(position) == current)
        return true;
    RefPtr<Data> before = writtenDeck();
    _singleSlideView->SetObjectZOrder(position, object);
    _singleSlideView->setNeedsDisplay();
    contentChangedInSingleSlideView(*_singleSlideView);
    recordDeckStep(before, slideIndex);
    notifyDocumentChanged(0);
    return true;
}

// ---- Rulers ----

SlideRuler* PresentationViewController::verticalRuler() const
{
    return m_verticalRuler.get();
}

SlideRuler* PresentationViewController::horizontalRuler() const
{
    return m_horizontalRuler.get();
}

void PresentationViewController::removeRulers()
{
    for (RefPtr<SlideRuler>* ruler : { &m_verticalRuler, &m_horizontalRuler }) {
        if (*ruler) {
            (*ruler)->setAssociatedView(nullptr);
            (*ruler)->removeFromSuperview();
            *ruler = nullptr;
        }
    }
}

void PresentationViewController::downOnDraggableInSingleSlideView(
    SingleSlideView& slideView, BaseOfficeDocumentFrameView&)
{
    if (!view() || !editingPresentation())
        return;
    removeRulers();
    const GraphicsRect screen = view()->bounds();
    const double stripEdge = isScrollingSlideListVisible() && _scrollingSlideList && isLandscape()
        ? _scrollingSlideList->frame().x + _scrollingSlideList->frame().width
        : 0;
    const double top = topGuide();
    m_verticalRuler = SlideRuler::initWithFrame({ stripEdge, top, kRulerThickness, screen.height - top }, 3);
    m_verticalRuler->SetVertical(true);
    m_verticalRuler->setTag(kVerticalRulerTag);
    m_horizontalRuler
        = SlideRuler::initWithFrame({ stripEdge, top, std::max(0.0, screen.width - stripEdge), kRulerThickness }, 3);
    m_horizontalRuler->setTag(kHorizontalRulerTag);
    for (SlideRuler* ruler : { m_verticalRuler.get(), m_horizontalRuler.get() }) {
        ruler->setAssociatedView(&slideView);
        ruler->setAlpha(0);
        view()->addSubview(*ruler);
    }
    SlideRuler* vertical = m_verticalRuler.get();
    SlideRuler* horizontal = m_horizontalRuler.get();
    UIView::animateWithDuration(kRulerFadeIn, 0, [vertical, horizontal]() {
        vertical->setAlpha(1);
        horizontal->setAlpha(1);
    });
}

void PresentationViewController::upOnDraggableInSingleSlideView(SingleSlideView&, BaseOfficeDocumentFrameView&)
{
    fadeOutRulers();
}

void PresentationViewController::fadeOutRulers()
{
    if (!m_verticalRuler && !m_horizontalRuler)
        return;
    RefPtr<SlideRuler> vertical = m_verticalRuler, horizontal = m_horizontalRuler;
    PresentationViewController* self = this;
    Ref<Object> hold(*this);
    UIView::animateWithDuration(
        kRulerFadeOut, 0,
        [vertical, horizontal]() {
            for (SlideRuler* ruler : { vertical.get(), horizontal.get() })
                if (ruler)
                    ruler->setAlpha(0);
        },
        [self, hold, vertical, horizontal](bool) {
            // A newer press made rulers of its own; only these go.
            if (self->m_verticalRuler == vertical && self->m_horizontalRuler == horizontal)
                self->removeRulers();
        });
}

} // namespace kelmo
