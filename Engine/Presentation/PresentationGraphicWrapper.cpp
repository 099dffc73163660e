/*
 * Answers questions about one drawing object on a page: whether it is a placeholder, which kind of
 * page holds it, and what prompt an empty placeholder shows. The page tests share one walk up the
 * object's parents and tell the kinds apart by class, so at most one of them is true and all are
 * false when no page is found. The prompt is built as a separate copy with its own embedded
 * document, which leaves the placeholder it is taken from with its own text.
 */
#include "Engine/Presentation/PresentationGraphicWrapper.h"

#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/EmbeddedDocument.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Engine/Presentation/LayoutSlide.h"
#include "Engine/Presentation/NotesSlide.h"
#include "Engine/Presentation/Slide.h"
#include "Engine/Presentation/SlideBase.h"

namespace kelmo {

PresentationGraphicWrapper::PresentationGraphicWrapper(KelmoObjectBase* graphic, bool editable, bool visible)
    : GraphicWrapper(graphic ? graphic->GetParent() : nullptr),
      m_bEditable(editable),
      m_bVisible(visible)
{
    SetGraphic(graphic);
}

bool PresentationGraphicWrapper::IsPlaceholderObject(const KelmoObjectBase* object)
{
    if (!object)
        return false;
    auto* shape = DynamicCast<KelmoGraphicObjectBase>(object);
    // The shape type exists only on graphic objects; any other object is judged by its own
    // placeholder answer alone.
    return (shape && shape->GetShapeType_() != 0) || object->IsPlaceholder();
}

bool PresentationGraphicWrapper::IsPlaceholder() const
{
    return IsPlaceholderObject(GetGraphic());
}

bool PresentationGraphicWrapper::IsPlaceholderCustomised() const
{
    auto* shape = DynamicCast<KelmoGraphicObjectBase>(GetGraphic());
    // The flag is read from the inherited placeholder, never from this shape, so a true result
    // also means that GetPlaceholderParent is set.
    if (!shape || !IsPlaceholder() || !shape->GetPlaceholderParent())
        return false;
    return shape->GetPlaceholderParent()->IsPlaceholderCustomised();
}

RefPtr<KelmoDocumentObject> PresentationGraphicWrapper::GetPlaceholderDocument() const
{
    auto* shape = DynamicCast<KelmoGraphicObjectBase>(GetGraphic());
    if (!shape)
        return nullptr;
    bool customised = IsPlaceholderCustomised();
    // Text and clone both come from the inherited placeholder where there is one, so an edited
    // shape still yields the prompt of its layout or master.
    KelmoGraphicObjectBase* source = shape->GetPlaceholderParent() ? shape->GetPlaceholderParent() : shape;
    RefPtr<KelmoDocumentObject> text = source->GetEmbeddedText(true);
    if (!text)
        return nullptr;
    auto* document = DynamicCast<EmbeddedDocument>(text->GetEmbeddedDocument());
    RefPtr<KelmoObjectBase> copied = text->CloneInternal(source);
    RefPtr<KelmoDocumentObject> copy = DynamicCast<KelmoDocumentObject>(copied.get());
    if (!copy)
        return nullptr;
    // The copy gets a text of its own: one paragraph, one run, the source's
    // text when the prompt is customised, else empty and grey.
    Ref<EmbeddedDocument> own = EmbeddedDocument::Create();
    own->SetParentTypeWhenOrphaned(1);
    if (customised && document) {
        DocumentContent* from = document->GetDocumentContent();
        DocumentContent* into = own->GetDocumentContent();
        // A new document does not start out empty (the other branch writes into its first
        // section), so it is cleared to hold nothing but the clones.
        into->DeleteAllObjects();
        for (uint32_t i = 0; from && i < from->GetObjectCount(); ++i) {
            // Null entries and failed clones are skipped, leaving the remaining objects in their
            // order.
            if (RefPtr<BaseChildObject1> cloned = from->GetObject(i) ? from->GetObject(i)->Clone(nullptr) : nullptr)
                into->AddObject_(std::move(cloned), BaseChildObject1::kAppend);
        }
        into->ClearCache();
    } else if (auto* section = DynamicCast<Section1>(own->GetDocumentContent()->GetObject(0))) {
        // The run is left without text and only carries the grey colour.
        if (Paragraph1* paragraph = section->NewParagraph(BaseChildObject1::kAppend)) {
            if (TextRun* run = paragraph->NewTextRun(BaseChildObject1::kAppend)) {
                Ref<CharacterStyle> grey = CharacterStyle::Create();
                grey->SetTextColor_(kPromptColor);
                // Internal calls are allowed just for the style change, and the previous setting
                // is then restored.
                bool previous = own->SetInternalCallsAllowed(true);
                run->ModifyStyle(grey.get(), false);
                own->SetInternalCallsAllowed(previous);
            }
        }
        own->GetDocumentContent()->ClearCache();
    }
    // The link is made in both directions: the copy shows the new document, and the document knows
    // the object it belongs to.
    copy->SetEmbeddedDocument_(own.get());
    own->SetEmbeddedText(copy.get());
    return copy;
}

namespace {

// The first page met walking up from the wrapper's parent through drawing
// objects; none when the chain ends elsewhere.
SlideBase* WrapperPageOf(Object* start)
{
    Object* current = start;
    // Each step goes one group up; a chain longer than any nesting the
    // group form allows is malformed.
    for (uint32_t step = 0; current && step < 100000; ++step) {
        // The test comes before the step up, so a start that is itself a page is returned at once,
        // as for an object lying directly on a slide.
        if (auto* page = DynamicCast<SlideBase>(current))
            return page;
        auto* object = DynamicCast<KelmoObjectBase>(current);
        if (!object)
            return nullptr;
        current = object->GetParent();
    }
    return nullptr;
}

} // namespace

bool PresentationGraphicWrapper::IsFromMaster() const
{
    SlideBase* page = WrapperPageOf(GetParent());
    // Layouts share MasterSlideBase with masters and have to be ruled out. The notes master
    // derives from NotesSlide instead, so it is named separately.
    return page && !DynamicCast<LayoutSlide>(page)
        && (DynamicCast<MasterSlideBase>(page) || DynamicCast<NotesMasterSlide>(page));
}

bool PresentationGraphicWrapper::IsFromLayout() const
{
    return DynamicCast<LayoutSlide>(WrapperPageOf(GetParent()));
}

bool PresentationGraphicWrapper::IsFromSlide() const
{
    SlideBase* page = WrapperPageOf(GetParent());
    // NotesMasterSlide is also a NotesSlide; without the exclusion its objects would count as both
    // slide and master objects.
    return DynamicCast<Slide>(page) || (DynamicCast<NotesSlide>(page) && !DynamicCast<NotesMasterSlide>(page));
}

} // namespace kelmo
