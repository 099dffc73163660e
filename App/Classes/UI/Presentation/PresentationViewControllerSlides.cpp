// The strip's slide commands carried out on the deck: a slide added from
// a layout the chooser offers, deleted (the deck never left empty),
// moved, duplicated, hidden and shown. Each is one step of the screen's
// undo history, undone and redone through the deck's own operations, so
// what is saved after an undo is what was saved before the command.

#include "App/Classes/UI/Presentation/PresentationViewController.h"

#include "App/Classes/Adaptors/QuvAdaptors.h"
#include "Engine/OfficeDocument/Drawing/KelmoDocumentObject.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/Presentation/LayoutSlide.h"
#include "Engine/Presentation/PresentationGraphicWrapper.h"
#include "Engine/Presentation/MasterSlide.h"
#include "App/Classes/Files/SpreadSheetObject.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/Presentation/PresentationPackageEditor.h"
#include "Engine/Presentation/Slide.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/UIAlertView.h"
#include "Platform/UI/UIApplication.h"

#include <algorithm>

namespace kelmo {

namespace {

std::string SlidesLocalized(std::u16string_view key)
{
    return Bundle::LocalizedString(key, u"Quv_Localizable")->UTF8();
}

// The usable layout the deck offers, or none: a layout of another deck
// or one no usable master holds is never made into a slide.
bool IsUsableLayout(const PresentationDocument& deck, const LayoutSlide* layout)
{
    if (!layout || layout->GetDocument() != &deck)
        return false;
    for (MasterSlide* master : deck.GetUsableMasterSlides())
        for (uint32_t i = 0; master && i < master->GetUsableLayoutSlideCount(); ++i)
            if (master->GetUsableLayoutSlide(i) == layout)
                return true;
    return false;
}

// The slide's layout, held for a later undo.
RefPtr<LayoutSlide> LayoutOf(Slide& slide)
{
    return RefPtr<LayoutSlide>(DynamicCast<LayoutSlide>(slide.GetParentSlide()));
}

} // namespace

bool PresentationViewController::canEditSlides() const
{
    return _loaded && !readOnly && !viewOnly && !isShuttingDown() && _scrollingSlideList && presentationDocument();
}

LayoutSlide* PresentationViewController::findLayoutInPresentation(int32_t type) const
{
    PresentationDocument* deck = presentationDocument();
    if (!deck)
        return nullptr;
    const uint32_t masters = deck->GetUsableMasterSlideCount();
    for (uint32_t m = 0; m < masters; ++m) {
        MasterSlide* master = deck->GetUsableMasterSlide(m);
        for (uint32_t i = 0; master && i < master->GetUsableLayoutSlideCount(); ++i) {
            LayoutSlide* layout = master->GetUsableLayoutSlide(i);
            if (layout && layout->GetSlideType() == type)
                return layout;
        }
    }
    MasterSlide* first = deck->GetUsableMasterSlide(0);
    return first ? first->GetUsableLayoutSlide(0) : nullptr;
}

void PresentationViewController::updateStripDeletability()
{
    // The only slide can go only when a new one can take its place.
    if (_scrollingSlideList)
        _scrollingSlideList->setLastSlideDeletable(findLayoutInPresentation(0) != nullptr);
}

void PresentationViewController::recordStep(SlideStep step)
{
    m_undoSteps.push_back(std::move(step));
    m_redoSteps.clear();
}

namespace {

// The slide's own shapes and their groups' members, depth first.
void OwnShapesOf(KelmoObjectBase& object, std::vector<KelmoGraphicObjectBase*>& out)
{
    if (auto* shape = DynamicCast<KelmoGraphicObjectBase>(&object))
        out.push_back(shape);
    if (auto* group = DynamicCast<KelmoObjectGroup>(&object))
        for (uint32_t i = 0; i < group->GetSubObjectCount(); ++i)
            if (KelmoObjectBase* member = group->GetObjectAtIndex(i))
                OwnShapesOf(*member, out);
}

std::vector<KelmoGraphicObjectBase*> OwnShapesOf(Slide& slide)
{
    std::vector<KelmoGraphicObjectBase*> out;
    for (uint32_t i = 0; i < slide.GetObjectCount(); ++i) {
        RefPtr<PresentationGraphicWrapper> entry = slide.GetObjectAtIndex(i);
        if (auto* object = entry && entry->IsFromSlide() ? DynamicCast<KelmoObjectBase>(entry->GetGraphic()) : nullptr)
            OwnShapesOf(*object, out);
    }
    return out;
}

int64_t SlideIndexOf(PresentationDocument& deck, const Slide* slide)
{
    for (uint32_t i = 0; i < deck.GetSlideCount(); ++i)
        if (deck.FindSlideByIndex(i) == slide)
            return i;
    return -1;
}

} // namespace

void PresentationViewController::shapeTextChangedInSingleSlideView(
    SingleSlideView& view, KelmoGraphicObjectBase& shape, Object& before)
{
    PresentationDocument* deck = presentationDocument();
    Slide* slide = view.GetSlide();
    if (!deck || !slide || readOnly)
        return;
    const int64_t index = SlideIndexOf(*deck, slide);
    const std::vector<KelmoGraphicObjectBase*> shapes = OwnShapesOf(*slide);
    const auto found = std::find(shapes.begin(), shapes.end(), &shape);
    RefPtr<KelmoDocumentObject> text = QuvAdaptors::embeddedText(shape, false);
    RefPtr<Object> after = text ? text->CopyOfDocument() : nullptr;
    // A shape of a layout or master, or text that cannot be copied, makes
    // no step.
    if (index < 0 || found == shapes.end() || !after)
        return;
    const int64_t ordinal = found - shapes.begin();
    PresentationViewController* self = this;
    Ref<Object> from(before);
    Ref<Object> to(*after);
    recordStep({ [self, index, ordinal, from]() {
                    self->putShapeText(index, ordinal, *from);
                    return index;
                },
        [self, index, ordinal, to]() {
            self->putShapeText(index, ordinal, *to);
            return index;
        } });
}

bool PresentationViewController::putShapeText(int64_t index, int64_t ordinal, Object& text)
{
    PresentationDocument* deck = presentationDocument();
    Slide* slide = deck && index >= 0 ? deck->FindSlideByIndex(uint32_t(index)) : nullptr;
    if (!slide)
        return false;
    const std::vector<KelmoGraphicObjectBase*> shapes = OwnShapesOf(*slide);
    if (ordinal < 0 || ordinal >= int64_t(shapes.size()))
        return false;
    const EmbeddedTextForm* form = EmbeddedTextForm::Get();
    RefPtr<KelmoDocumentObject> holder = QuvAdaptors::embeddedText(*shapes[size_t(ordinal)], true);
    // A copy each time: the step keeps its own text untouched.
    RefPtr<Object> copy = form ? form->CopyDocument(text) : nullptr;
    if (!holder || !copy)
        return false;
    holder->SetEmbeddedDocument(copy.get());
    deck->SetDirty();
    // The slide on show takes the text into its frames again.
    if (_singleSlideView && _singleSlideView->GetSlide() == slide)
        _singleSlideView->reloadObjectsFromPage();
    return true;
}

void PresentationViewController::reloadStripSelecting(int64_t index)
{
    PresentationDocument* deck = presentationDocument();
    if (!deck || !_scrollingSlideList)
        return;
    _scrollingSlideList->removeAllSlides();
    for (const Ref<Slide>& slide : deck->GetSlides())
        addSlide(*slide);
    const int64_t last = int64_t(_scrollingSlideList->count()) - 1;
    const int64_t chosen = std::clamp<int64_t>(index, 0, std::max<int64_t>(last, 0));
    _scrollingSlideList->setSelectedSlideIndex(chosen);
    selectSlideAtIndex(chosen);
    if (_editingPresenterNotes)
        displaySlideNotesForCurrentlySelectedSlide();
    if (_singleSlideView)
        _scrollingSlideList->updateThumbnailAtIndex(chosen, _singleSlideView.get());
    scheduleNextThumbnail();
    updateStripDeletability();
    enableButtons();
}

void PresentationViewController::editorUndo()
{
    if (!canEditSlides() || m_undoSteps.empty())
        return;
    // The deck read again leaves the panel's object behind.
    closeFormatPanel();
    if (_singleSlideView)
        _singleSlideView->applyUnsavedChanges();
    SlideStep step = std::move(m_undoSteps.back());
    m_undoSteps.pop_back();
    const int64_t shown = step.undo();
    m_redoSteps.push_back(std::move(step));
    reloadStripSelecting(shown);
    // The deck read again is an edit of the open file, not its saved state.
    if (PresentationDocument* deck = presentationDocument())
        deck->SetDirty();
    notifyDocumentChanged(0);
}

void PresentationViewController::editorRedo()
{
    if (!canEditSlides() || m_redoSteps.empty())
        return;
    // The deck read again leaves the panel's object behind.
    closeFormatPanel();
    if (_singleSlideView)
        _singleSlideView->applyUnsavedChanges();
    // Text still being typed was written back as a step of its own, which
    // ends the redo history.
    if (m_redoSteps.empty())
        return;
    SlideStep step = std::move(m_redoSteps.back());
    m_redoSteps.pop_back();
    const int64_t shown = step.redo();
    m_undoSteps.push_back(std::move(step));
    reloadStripSelecting(shown);
    // The deck read again is an edit of the open file, not its saved state.
    if (PresentationDocument* deck = presentationDocument())
        deck->SetDirty();
    notifyDocumentChanged(0);
}

// ---- Adding ----

void PresentationViewController::slideAdded()
{
    if (!canEditSlides())
        return;
    PresentationDocument* deck = presentationDocument();
    closeNewSlideChooser();
    Ref<NewSlideChooser> chooser = NewSlideChooser::initWithNibName();
    chooser->setSlideViews(this, deck->GetUsableMasterSlides(), { deck->GetSlideWidth(), deck->GetSlideHeight() });
    m_newSlideChooser = chooser;
    UINavigationController* navigation = navigationController();
    if (!isPad() && navigation) {
        navigation->pushViewController(*chooser, true);
    } else {
        // The pad's popover at "+"; a phone screen with no navigation of
        // its own (a window of its own) shows the same.
        Ref<BasePopoverController> popover = UIPopoverController9::popoverWithContentViewController(*chooser);
        popover->setPopoverContentSize(chooser->contentSizeForViewInPopoverView());
        setPopover(*popover, -1, -1);
        m_newSlidePopover = popover;
        UIButton* plus = _scrollingSlideList->addSlideButton();
        const GraphicsRect anchor = plus ? plus->frame() : _scrollingSlideList->addSlideButtonRect();
        popover->presentPopoverFromRect(anchor, *_scrollingSlideList, 15, true);
    }
    // Opening the chooser changes nothing: the slide it makes is counted.
}

void PresentationViewController::closeNewSlideChooser()
{
    RefPtr<NewSlideChooser> chooser = std::move(m_newSlideChooser);
    RefPtr<BasePopoverController> popover = std::move(m_newSlidePopover);
    if (chooser)
        chooser->forgetDelegate();
    if (popover) {
        if (popOverController.get() == popover.get())
            dismissExistingPopovers();
        else if (popover->isPopoverVisible())
            popover->dismissPopoverAnimated(false);
    }
    if (UINavigationController* navigation = chooser ? chooser->navigationController() : nullptr)
        if (navigation->topViewController() == chooser.get())
            navigation->popViewControllerAnimated(true);
}

void PresentationViewController::NewSlideLayoutChosen(LayoutSlide* layout)
{
    RefPtr<LayoutSlide> keep(layout);
    closeNewSlideChooser();
    PresentationDocument* deck = presentationDocument();
    if (!canEditSlides() || !IsUsableLayout(*deck, layout))
        return;
    if (_editingPresenterNotes)
        storeShownSlideNotes();
    if (_singleSlideView)
        _singleSlideView->applyUnsavedChanges();
    const uint32_t index = deck->GetSlideCount();
    RefPtr<Slide> slide = deck->CreateSlide(index, layout);
    if (!slide)
        return;
    addSlide(*slide);
    _scrollingSlideList->updateSelectedSlideToLastSlide();
    selectSlideAtIndex(int64_t(index));
    if (_editingPresenterNotes)
        displaySlideNotesForCurrentlySelectedSlide();
    _scrollingSlideList->updateThumbnailAtIndex(int64_t(index), _singleSlideView.get());
    updateStripDeletability();
    PresentationViewController* self = this;
    recordStep({ [self, index]() {
                    if (PresentationDocument* d = self->presentationDocument())
                        d->DeleteSlide(index);
                    return int64_t(index) - 1;
                },
        [self, index, keep]() {
            if (PresentationDocument* d = self->presentationDocument())
                d->CreateSlide(std::min(index, d->GetSlideCount()), keep.get());
            return int64_t(index);
        } });
    notifyDocumentChanged(0);
}

// ---- Deleting ----

void PresentationViewController::slideDeleted()
{
    if (!canEditSlides())
        return;
    doneEditingPresenterNotes();
    PresentationDocument* deck = presentationDocument();
    const int64_t i = _scrollingSlideList->selectedSlideIndex();
    Slide* slide = deck->FindSlideByIndex(i);
    if (!slide || i >= int64_t(_scrollingSlideList->count()))
        return;
    LayoutSlide* replacementLayout = nullptr;
    if (deck->GetSlideCount() == 1) {
        replacementLayout = findLayoutInPresentation(0);
        if (!replacementLayout) {
            // No layout to make a new slide from: the deck keeps its slide.
            Ref<UIAlertView> alert = UIAlertView::alertWithTitle(SlidesLocalized(u"Cannot Delete Slide"),
                SlidesLocalized(u"LAST_SLIDE_NO_LAYOUT"), this, nullptr, { SlidesLocalized(u"OK") });
            alert->setTag(kLastSlideKeptAlertTag);
            presentAlert(*alert);
            return;
        }
    }
    if (_singleSlideView) {
        _singleSlideView->applyUnsavedChanges();
        _singleSlideView->setPage(nullptr);
    }
    // The package keeps the slide's own parts for its undo, which puts
    // them back and reads that slide alone. Where it cannot (other slides
    // link to it), the deck as it would be saved now: its undo reads it
    // back whole. A copy outside the deck serves where neither is held.
    PresentationPackageEditor* package
        = deck->m_pPPTXMirror && deck->m_pPPTXDocument ? deck->m_pPPTXMirror->GetPackageEditor() : nullptr;
    RefPtr<Object> kept
        = package && deck->m_pPPTXMirror->ModelFollowsPackage(*deck) ? package->KeepSlide(uint32_t(i)) : nullptr;
    RefPtr<Data> before = kept ? nullptr : writtenDeck();
    const int64_t countBefore = int64_t(deck->GetSlideCount());
    Ref<Slide> copy = deck->ShallowCloneSlide(slide);
    RefPtr<LayoutSlide> layout = LayoutOf(*slide);
    deck->DeleteSlide(uint32_t(i));
    _scrollingSlideList->deleteSlideAtIndex(i);
    const bool replaced = deck->GetSlideCount() == 0;
    RefPtr<LayoutSlide> heir(replacementLayout);
    if (replaced) {
        if (RefPtr<Slide> fresh = deck->CreateSlide(0, replacementLayout))
            addSlide(*fresh);
        _scrollingSlideList->setSelectedSlideIndex(0);
    }
    const int64_t shown = _scrollingSlideList->selectedSlideIndex();
    selectSlideAtIndex(shown);
    if (replaced && _singleSlideView)
        _scrollingSlideList->updateThumbnailAtIndex(0, _singleSlideView.get());
    _scrollingSlideList->setNeedsDisplay();
    if (_singleSlideView)
        _singleSlideView->deselectActiveFrame();
    updateStripDeletability();
    enableButtons();

    PresentationViewController* self = this;
    const uint32_t at = uint32_t(i);
    recordStep({ [self, at, copy, layout, replaced, before, countBefore, kept]() {
                    if (before && self->readDeckAgain(*before, countBefore))
                        return int64_t(at);
                    PresentationDocument* d = self->presentationDocument();
                    if (!d)
                        return int64_t(at);
                    if (kept && self->restoreKeptSlide(*d, at, *kept)) {
                        if (replaced && d->GetSlideCount() > 1)
                            d->DeleteSlide(at == 0 ? 1 : 0);
                        return int64_t(at);
                    }
                    LayoutSlide* under
                        = IsUsableLayout(*d, layout.get()) ? layout.get() : self->findLayoutInPresentation(0);
                    if (RefPtr<Slide> back = d->CreateSlideEx(std::min(at, d->GetSlideCount()), under, false, true))
                        copy->Copy(*back);
                    if (replaced && d->GetSlideCount() > 1)
                        d->DeleteSlide(1);
                    return int64_t(at);
                },
        [self, at, heir, replaced]() {
            PresentationDocument* d = self->presentationDocument();
            if (!d)
                return int64_t(0);
            d->DeleteSlide(at);
            if (replaced && d->GetSlideCount() == 0)
                d->CreateSlide(0, heir.get());
            return int64_t(std::min<uint32_t>(at, d->GetSlideCount() ? d->GetSlideCount() - 1 : 0));
        } });
    notifyDocumentChanged(0);
}

bool PresentationViewController::restoreKeptSlide(PresentationDocument& deck, uint32_t index, Object& kept)
{
    PresentationPackageEditor* package = deck.m_pPPTXMirror ? deck.m_pPPTXMirror->GetPackageEditor() : nullptr;
    if (!package || index > deck.GetSlideCount() || !deck.m_pPPTXMirror->ModelFollowsPackage(deck)
        || !package->RestoreSlide(index, &kept))
        return false;
    if (deck.m_pPPTXMirror->ReadSlideFromPackage(deck, index))
        return true;
    // The part is back but could not be read: the package alone holds it.
    package->DeleteSlide(index);
    return false;
}

// ---- Moving ----

void PresentationViewController::slideOrderChanged()
{
    if (!canEditSlides())
        return;
    PresentationDocument* deck = presentationDocument();
    const int64_t a = _scrollingSlideList->lastSelectedSlideIndex();
    const int64_t b = _scrollingSlideList->selectedSlideIndex();
    const int64_t count = int64_t(deck->GetSlideCount());
    if (a < 0 || b < 0 || a >= count || b >= count || a == b)
        return;
    if (count != int64_t(_scrollingSlideList->count())) {
        // The strip and the deck disagree: the deck's order is shown again.
        reloadStripSelecting(a);
        return;
    }
    if (_singleSlideView)
        _singleSlideView->applyUnsavedChanges();
    // The document's target counts positions before the slide is taken out.
    if (!deck->MoveSlide(uint32_t(a), uint32_t(a < b ? b + 1 : b)))
        return;
    // Notes typed for the slide shown go into it at its new place (the
    // strip's order already), while it is still shown; the panel then
    // follows the dropped slide, selected now.
    if (_editingPresenterNotes)
        storeShownSlideNotes();
    selectSlideAtIndex(b);
    if (_editingPresenterNotes)
        displaySlideNotesForCurrentlySelectedSlide();
    PresentationViewController* self = this;
    recordStep({ [self, a, b]() {
                    if (PresentationDocument* d = self->presentationDocument())
                        d->MoveSlide(uint32_t(b), uint32_t(b < a ? a + 1 : a));
                    return a;
                },
        [self, a, b]() {
            if (PresentationDocument* d = self->presentationDocument())
                d->MoveSlide(uint32_t(a), uint32_t(a < b ? b + 1 : b));
            return b;
        } });
    notifyDocumentChanged(0);
}

// ---- Duplicating ----

RefPtr<Data> PresentationViewController::writtenDeck()
{
    ServiceDocument* document = sheet ? sheet->workbook.get() : nullptr;
    if (!document || document->GetPassword())
        return nullptr;
    // Notes typed in the panel belong to the bytes an edit step keeps.
    if (_editingPresenterNotes)
        storeShownSlideNotes();
    // The bytes a step keeps are no save: the deck stays as dirty as it was.
    PresentationDocument* deck = presentationDocument();
    const bool dirty = deck && deck->IsDirty();
    DocumentSaveResult written = DocumentService::Write(*document, DocumentWriteFormat::Same);
    if (dirty && deck == presentationDocument() && !deck->IsDirty())
        deck->SetDirty();
    return written.bytes;
}

bool PresentationViewController::readDeckAgain(Data& bytes, int64_t expectedSlides)
{
    DocumentService::OpenRequest request;
    request.name = sheet && sheet->name ? sheet->name->UTF8() : std::string("deck");
    request.password = []() { return RefPtr<String>(); };
    DocumentOpenResult again = DocumentService::OpenData(Ref<Data>(bytes), request);
    PresentationDocument* read = again.document ? again.document->GetPresentation() : nullptr;
    if (!read || (expectedSlides >= 0 && int64_t(read->GetSlideCount()) != expectedSlides))
        return false;
    // The slide view lets go of the deck before it goes.
    if (_singleSlideView) {
        _singleSlideView->applyUnsavedChanges();
        _singleSlideView->setPage(nullptr);
    }
    closeNewSlideChooser();
    sheet->workbook = again.document;
    read->SetDirty();
    return true;
}

bool PresentationViewController::duplicateInPackage(uint32_t index)
{
    // The package's copy of the slide's part keeps every shape and text;
    // the deck is then read again from what would be saved, so the model
    // is the package's. Only a plain package is read again in memory.
    PresentationDocument* deck = presentationDocument();
    ServiceDocument* document = sheet ? sheet->workbook.get() : nullptr;
    PresentationPackageEditor* package
        = deck && deck->m_pPPTXMirror ? deck->m_pPPTXMirror->GetPackageEditor() : nullptr;
    if (!package || !document || document->GetPassword() || index >= package->GetSlideCount())
        return false;
    if (!package->DuplicateSlide(index))
        return false;
    // The copy's part read into one new model slide: the command costs
    // one slide, whatever the deck's length.
    if (deck->m_pPPTXMirror->ReadSlideFromPackage(*deck, index + 1))
        return true;
    RefPtr<Data> bytes = writtenDeck();
    if (!bytes || !readDeckAgain(*bytes, int64_t(deck->GetSlideCount()) + 1))
        // The package holds the copy; the model follows it as one slide
        // more made from the source.
        deck->CloneSlide(deck->FindSlideByIndex(index), index + 1);
    return true;
}

void PresentationViewController::slideDuplicated()
{
    if (!canEditSlides())
        return;
    PresentationDocument* deck = presentationDocument();
    const int64_t i = _scrollingSlideList->selectedSlideIndex();
    Slide* source = deck->FindSlideByIndex(i);
    SlideObject* entry = _scrollingSlideList->slideObjectAtIndex(i);
    // No slide to copy: nothing happens and nothing is counted.
    if (!source || !entry)
        return;
    if (_singleSlideView)
        _singleSlideView->applyUnsavedChanges();
    const uint32_t at = uint32_t(i);
    const bool packaged = duplicateInPackage(at);
    if (packaged && presentationDocument() != deck) {
        // The deck was read again whole: the strip shows it anew.
        reloadStripSelecting(i + 1);
    } else {
        if (!packaged && !deck->CloneSlide(source, uint32_t(i + 1)))
            return;
        RefPtr<SlideObject> made = SlideObject::slideObjectFromSlide(deck->FindSlideByIndex(i + 1), readOnly);
        _scrollingSlideList->insertSlide(
            made ? *made : *SlideObject::initWithHidden(entry->slideHidden(), entry->slideNotesPresent(), readOnly),
            i + 1);
        selectSlideAtIndex(i + 1);
        _scrollingSlideList->updateThumbnailAtIndex(i + 1, _singleSlideView.get());
    }
    PresentationViewController* self = this;
    recordStep({ [self, at]() {
                    if (PresentationDocument* d = self->presentationDocument())
                        d->DeleteSlide(at + 1);
                    return int64_t(at);
                },
        [self, at]() {
            PresentationDocument* d = self->presentationDocument();
            if (d && !self->duplicateInPackage(at))
                d->CloneSlide(d->FindSlideByIndex(at), at + 1);
            return int64_t(at) + 1;
        } });
    notifyDocumentChanged(0);
}

// ---- Hiding ----

void PresentationViewController::setSlideHiddenFromStrip(bool hidden)
{
    if (!canEditSlides())
        return;
    PresentationDocument* deck = presentationDocument();
    const int64_t i = _scrollingSlideList->selectedSlideIndex();
    Slide* slide = deck->FindSlideByIndex(i);
    SlideObject* entry = _scrollingSlideList->slideObjectAtIndex(i);
    if (!slide || !entry || slide->GetHidden() == hidden)
        return;
    slide->SetHidden(hidden);
    entry->setSlideHidden(hidden);
    PresentationViewController* self = this;
    recordStep({ [self, i, hidden]() {
                    PresentationDocument* d = self->presentationDocument();
                    if (Slide* s = d ? d->FindSlideByIndex(i) : nullptr)
                        s->SetHidden(!hidden);
                    return i;
                },
        [self, i, hidden]() {
            PresentationDocument* d = self->presentationDocument();
            if (Slide* s = d ? d->FindSlideByIndex(i) : nullptr)
                s->SetHidden(hidden);
            return i;
        } });
    if (_singleSlideView)
        contentChangedInSingleSlideView(*_singleSlideView);
    else
        notifyDocumentChanged(0);
}

void PresentationViewController::slideHidden()
{
    setSlideHiddenFromStrip(true);
}

void PresentationViewController::slideUnhidden()
{
    setSlideHiddenFromStrip(false);
}

} // namespace kelmo
