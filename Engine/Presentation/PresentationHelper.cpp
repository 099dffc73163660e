/*
 * Finds or builds the notes pages of slides and masters, moves notes text in and out of their body
 * shapes, and flattens a page's own and inherited objects into one display list. The notes
 * functions work through the page's SlideNotes holder, which keeps both the notes page and a
 * cached text document, so a change of text has to reach the shape, the format's mirror and that
 * cache. The display functions append to one shared list, inherited objects first, and hide
 * inherited entries before the page's own are added. PPT and PPTX pages are told apart by the
 * backing pointers they carry.
 */
#include "Engine/Presentation/PresentationHelper.h"

#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/EmbeddedDocument.h"
#include "Engine/Document/Lists/ListLevelGroup.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Engine/OfficeDocument/Drawing/KelmoDocumentObject.h"
#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/OfficeDocument/Shapes/DorvelRectangle.h"
#include "Engine/Presentation/MasterSlide.h"
#include "Engine/Presentation/NotesSlide.h"
#include "Engine/Presentation/PresentationLimits.h"
#include "Engine/Presentation/Slide.h"
#include "Engine/Presentation/SlideNotes.h"

#include <iterator>
#include <string>
#include <vector>

namespace kelmo {

namespace {

// Placeholder shape types of the notes body.
constexpr int kNotesMasterBodyType = 11;
constexpr int kNotesPageBodyType = 17;

// The type has to fit the kind of page: a rectangle of type 17 on a notes master is not taken for
// its body, nor one of type 11 on a notes page.
bool NotesBodyMatches(KelmoObjectBase* object, bool master)
{
    auto* rectangle = DynamicCast<DorvelRectangle>(object);
    return rectangle && rectangle->GetShapeType_() == (master ? kNotesMasterBodyType : kNotesPageBodyType);
}

// An object that is not a KelmoGraphicObjectBase has no background flag to read and counts as
// ordinary content.
bool IsOwnBackgroundObject(KelmoObjectBase* object)
{
    auto* shape = DynamicCast<KelmoGraphicObjectBase>(object);
    return shape && shape->m_bBackground_;
}

} // namespace

// ---- Notes pages ----

NotesSlide* PresentationHelper::GetNotesSlide(const SlideBase& page)
{
    return DynamicCast<NotesSlide>(page.GetSlideNotes()->GetNotesSlide());
}

// Both getters read the same slot of the holder. NotesMasterSlide derives from NotesSlide, so
// GetNotesSlide also returns a master's notes master, while this one gives null for a plain notes
// page.
NotesMasterSlide* PresentationHelper::GetNotesMasterSlide(const SlideBase& page)
{
    return DynamicCast<NotesMasterSlide>(page.GetSlideNotes()->GetNotesSlide());
}

// Tries the given master, then every master of its document, and builds a page only when none
// holds one. A notes master found under another master is returned without being attached to this
// one, so GetNotesMasterSlide on this master can still give null afterwards.
NotesMasterSlide* PresentationHelper::GetOrCreateNotesMasterSlide(SlideBase& master)
{
    if (NotesMasterSlide* held = GetNotesMasterSlide(master))
        return held;
    // A deck has one notes master, held by whichever master read it.
    if (PresentationDocument* document = master.GetDocument()) {
        for (const Ref<MasterSlide>& other : document->GetMasterSlides_()) {
            if (NotesMasterSlide* held = GetNotesMasterSlide(*other))
                return held;
        }
    }
    return AddNewNotesMasterSlide(*master.GetSlideNotes(), master.GetDocument());
}

NotesSlide* PresentationHelper::GetOrCreateNotesSlide(SlideBase& slide)
{
    if (NotesSlide* held = GetNotesSlide(slide)) {
        AddBodyPlaceholderToNotesIfNeeded(*held);
        return held;
    }
    // A page that reports itself as its own master is treated as having none. Otherwise the notes
    // master would be created in the very holder that is about to receive the notes page.
    SlideBase* master = slide.GetMasterSlide();
    // A slide without a master still gets its notes page, with no notes
    // master above it.
    NotesMasterSlide* notesMaster = master && master != &slide ? GetOrCreateNotesMasterSlide(*master) : nullptr;
    return AddNewNotesSlide(*slide.GetSlideNotes(), notesMaster, slide.GetDocument());
}

NotesMasterSlide* PresentationHelper::AddNewNotesMasterSlide(SlideNotes& holder, PresentationDocument* document)
{
    Ref<NotesMasterSlide> notesMaster = NotesMasterSlide::Create(document);
    holder.LowLevelAddMasterSlideNotes(notesMaster.get());
    SlideBase* page = holder.GetParent_();
    // The PPT container is tried first, but a page that has one in a document without a PPT mirror
    // still falls through to the PPTX test. When neither fits, the body added below is the only
    // placeholder made here.
    if (page && document) {
        if (page->m_pContainer && document->m_pPPTMirror)
            document->m_pPPTMirror->AddPlaceholdersToNotesMasterSlide(notesMaster.get());
        else if (page->m_pPPTXSlideBase && document->m_pPPTXMirror)
            document->m_pPPTXMirror->AddPlaceholdersToNotesMasterSlide(
                notesMaster.get(), notesMaster->m_pPPTXSlideBase.get());
    }
    // Whatever the backing made, the notes text needs its body.
    AddBodyPlaceholderToNotesIfNeeded(*notesMaster);
    holder.SetNotesSlide_(notesMaster.get());
    // The local Ref ends with this function, so the returned pointer is good only as long as the
    // holder keeps the page.
    return notesMaster.get();
}

NotesSlide* PresentationHelper::AddNewNotesSlide(
    SlideNotes& holder, NotesMasterSlide* notesMaster, PresentationDocument* document)
{
    Ref<NotesSlide> notes = NotesSlide::Create(document);
    // The parent is linked before any placeholders are requested. The PPTX call below takes no
    // notes master argument, so this link is what ties the two pages together by then. A null
    // notes master is passed on as it is.
    notes->SetParentSlide(notesMaster);
    holder.LowLevelAddSlideNotes(notes.get());
    SlideBase* page = holder.GetParent_();
    if (page && document) {
        if (page->m_pContainer && document->m_pPPTMirror)
            document->m_pPPTMirror->AddPlaceholdersToNotesSlide(notes.get(), notesMaster);
        else if (page->m_pPPTXSlideBase && document->m_pPPTXMirror)
            document->m_pPPTXMirror->AddPlaceholdersToNotesSlide(notes.get(), notes->m_pPPTXSlideBase.get());
    }
    AddBodyPlaceholderToNotesIfNeeded(*notes);
    holder.SetNotesSlide_(notes.get());
    notes->SetDirty();
    return notes.get();
}

// The page's own class picks the body type, so notes masters and notes pages share this function.
// A page that already has its body is left untouched and is not marked dirty.
void PresentationHelper::AddBodyPlaceholderToNotesIfNeeded(NotesSlide& notesPage)
{
    bool master = DynamicCast<NotesMasterSlide>(&notesPage);
    // A page read from a file may hold its body at the top level.
    if (FindNotesBody(notesPage, master))
        return;
    KelmoObjectGroup* top = notesPage.GetTopLevelObjects();
    // Makes sure the top level holds a group before the placeholder is created. The search stops
    // at the first group, and a page with none is given a new one.
    KelmoObjectGroup* group = nullptr;
    for (uint32_t i = 0; i < top->GetSubObjectCount() && !group; ++i)
        group = DynamicCast<KelmoObjectGroup>(top->GetObjectAtIndex(i));
    if (!group) {
        Ref<KelmoObjectGroup> made = KelmoObjectGroup::Create(top, true);
        group = made.get();
        top->AddObject(std::move(made));
    }
    notesPage.NewRectanglePlaceholder(
        0.75, 4.75, 6.75, 9.25, master ? kNotesMasterBodyType : kNotesPageBodyType, master ? 4 : 2);
    notesPage.SetDirty();
}

// Looks into each group before moving on to the next top-level member, so a body inside the first
// group wins over one standing after that group. Groups within groups are not opened, and a body
// there counts as missing.
KelmoGraphicObjectBase* PresentationHelper::FindNotesBody(const SlideBase& notesPage, bool master)
{
    KelmoObjectGroup* top = notesPage.GetTopLevelObjects();
    for (uint32_t i = 0; i < top->GetSubObjectCount(); ++i) {
        KelmoObjectBase* member = top->GetObjectAtIndex(i);
        if (NotesBodyMatches(member, master))
            return DynamicCast<KelmoGraphicObjectBase>(member);
        if (auto* group = DynamicCast<KelmoObjectGroup>(member)) {
            for (uint32_t j = 0; j < group->GetSubObjectCount(); ++j) {
                if (NotesBodyMatches(group->GetObjectAtIndex(j), master))
                    return DynamicCast<KelmoGraphicObjectBase>(group->GetObjectAtIndex(j));
            }
        }
    }
    return nullptr;
}

// ---- Notes text ----

EmbeddedDocument* PresentationHelper::GetNotesDocument(SlideBase& page)
{
    SlideNotes* holder = page.GetSlideNotes();
    // The cached document answers without touching the shape. After SetNotesDocument with null the
    // cache is empty, and the next call goes back to the body.
    if (EmbeddedDocument* cached = holder->GetNotesDocument_())
        return cached;
    SlideBase* notes = holder->GetNotesSlide();
    if (!notes)
        return nullptr;
    RefPtr<EmbeddedDocument> document;
    // The owning page, not the notes page, decides which body type is searched for. A body without
    // a document gets an empty one here, but a missing notes page or placeholder is not made by
    // reading.
    if (KelmoGraphicObjectBase* body = FindNotesBody(*notes, DynamicCast<MasterSlide>(&page)))
        document = GetOrCreateShapeDocument(*body);
    // Without a body this stores null, which the test at the top does not take as an answer, so
    // later calls search again.
    holder->SetNotesDocument_(document);
    return document.get();
}

// A null document clears the text of an existing body, but makes neither a notes page nor a
// placeholder. Only a real document causes those to be created.
void PresentationHelper::SetNotesDocument(SlideBase& page, RefPtr<EmbeddedDocument> document)
{
    SlideNotes* holder = page.GetSlideNotes();
    bool master = DynamicCast<MasterSlide>(&page);
    SlideBase* notes = holder->GetNotesSlide();
    if (document && !notes)
        notes = master ? static_cast<SlideBase*>(GetOrCreateNotesMasterSlide(page)) : GetOrCreateNotesSlide(page);
    // A notes page read without a body placeholder gets one, so the text
    // has a place in the file instead of being dropped.
    if (document && notes && !FindNotesBody(*notes, master))
        if (auto* notesPage = DynamicCast<NotesSlide>(notes))
            AddBodyPlaceholderToNotesIfNeeded(*notesPage);
    if (notes) {
        if (KelmoGraphicObjectBase* body = FindNotesBody(*notes, master)) {
            RefPtr<KelmoDocumentObject> text = body->GetEmbeddedText(true);
            // The old document loses its link only if it still points at this text; one that has
            // since been tied to another text keeps that link. Setting the same document again is
            // fine: it is detached here and attached again below.
            if (auto* old = DynamicCast<EmbeddedDocument>(text->GetEmbeddedDocument())) {
                if (old->GetEmbeddedText() == text.get())
                    old->SetEmbeddedText(nullptr);
            }
            // The link runs both ways, from the text to its document and from the document back to
            // its text, and both ends have to be set.
            text->SetEmbeddedDocument_(document.get());
            if (document) {
                // The earlier setting is put back rather than plain false, so a caller that had
                // already allowed internal calls still has them allowed afterwards.
                bool previous = document->SetInternalCallsAllowed(true);
                document->SetEmbeddedText(text.get());
                document->SetInternalCallsAllowed(previous);
            }
            // At most one mirror is told. Unlike the tests made when notes pages are added, the
            // PPTX branch requires that there is no PPT container, so a page with a container but
            // no PPT mirror updates neither.
            PresentationDocument* owner = page.GetDocument();
            if (owner && notes->m_pNotesContainer && owner->m_pPPTMirror)
                owner->m_pPPTMirror->SetShapeText(body, document.get(), owner->m_pPPTInfo.get());
            else if (owner && !notes->m_pNotesContainer && notes->m_pPPTXSlideBase && owner->m_pPPTXMirror)
                owner->m_pPPTXMirror->SetShapeText(
                    body->m_pXMLGroupOrShapeTag.get(), notes->m_pPPTXSlideBase.get(), document.get());
        }
    }
    // Moved last, because the steps above still read the document. The cache is set even if no
    // body was found, so GetNotesDocument then returns this text all the same.
    holder->SetNotesDocument_(std::move(document));
    page.SetDirty();
}

EmbeddedDocument* PresentationHelper::GetOrCreateShapeDocument(KelmoGraphicObjectBase& shape)
{
    RefPtr<KelmoDocumentObject> text = shape.GetEmbeddedText(true);
    if (!text)
        return nullptr;
    // Only an EmbeddedDocument is reused. With any other kind the cast fails, and the new document
    // made below takes its place in the shape's text.
    if (auto* existing = DynamicCast<EmbeddedDocument>(text->GetEmbeddedDocument()))
        return existing;
    Ref<EmbeddedDocument> document = EmbeddedDocument::Create();
    document->SetParentTypeWhenOrphaned(1);
    if (auto* slide = DynamicCast<Slide>(shape.GetRootParent()))
        document->SetListGroup(slide->CreateListGroup(&shape, document.get()));
    text->SetEmbeddedDocument_(document.get());
    bool previous = document->SetInternalCallsAllowed(true);
    document->SetEmbeddedText(text.get());
    document->SetInternalCallsAllowed(previous);
    return document.get();
}

const char* PresentationHelper::PlaceholderKindName(int shapeType)
{
    // Indexed by shape type; the readers of both formats number kinds so.
    static constexpr const char* kNames[] = { nullptr, "title", "body", "ctrTitle", nullptr, nullptr, "title", "body",
        "ctrTitle", "subTitle", "sldImg", "body", "dt", "sldNum", "ftr", "hdr", "sldImg", "body", "subTitle", "title",
        "body", "obj", "dgm", "tbl", "clipArt", "chart", "media", "obj", "pic", "sldNum" };
    // The table has 30 entries, so 29 gives "sldNum" and 30 is out of range. Types 4 and 5 are in
    // range but hold null, so a null result does not tell an unnamed type from an invalid one.
    if (shapeType < 0 || static_cast<size_t>(shapeType) >= std::size(kNames))
        return nullptr;
    return kNames[shapeType];
}

Ref<EmbeddedDocument> PresentationHelper::CreateNotesDocument(std::u16string_view text)
{
    Ref<EmbeddedDocument> document = EmbeddedDocument::Create();
    document->SetParentTypeWhenOrphaned(1);
    DocumentContent* content = document->GetDocumentContent();
    auto* section = DynamicCast<Section1>(content->GetObject(0));
    if (!section)
        return document;
    size_t start = 0;
    // Each pass appends one paragraph. For "a", CR, LF, "b" the first pass takes 0 to 1 and moves
    // start to 3, and the second takes 3 to 4 and stops. The test is "<=" so that text of length 0
    // still enters once and yields one empty paragraph.
    while (start <= text.size()) {
        size_t end = text.find_first_of(u"\r\n", start);
        if (end == std::u16string_view::npos)
            end = text.size();
        Paragraph1* paragraph = section->NewParagraph(BaseChildObject1::kAppend);
        // A blank line keeps its paragraph but gets no run, so two breaks in a row leave an empty
        // paragraph between their neighbours.
        if (paragraph && end > start) {
            if (TextRun* run = paragraph->NewTextRun(BaseChildObject1::kAppend))
                run->SetText_(*String::Create(text.substr(start, end - start)));
        }
        if (end == text.size())
            break;
        // CR LF ends one paragraph.
        start = end + (text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n' ? 2 : 1);
        // A break at the very end closes the last paragraph without opening another: "a" followed
        // by LF gives one paragraph, not two.
        if (start == text.size())
            break;
    }
    // The paragraphs were added through the section, so whatever the content had cached before
    // that is dropped.
    content->ClearCache();
    return document;
}

namespace {

// The two flags name the kinds of run the caller has a value for; runs of the other kind do not
// count as a hit.
bool HoldsSlideNumberRuns(const KelmoObjectBase& object, bool numbers, bool footers)
{
    // A worklist: groups may be nested deeply.
    std::vector<const KelmoObjectBase*> open { &object };
    // The limit also ends the walk if a group contains itself. Runs beyond it go unnoticed, and
    // the answer is then false.
    for (uint32_t seen = 0; !open.empty() && seen < PresentationLimits::kMaxObjectsWalked; ++seen) {
        const KelmoObjectBase* next = open.back();
        open.pop_back();
        if (auto* shape = DynamicCast<KelmoGraphicObjectBase>(next); shape
            && ((numbers && !shape->GetSlideNumberRuns().empty()) || (footers && !shape->GetFooterRuns().empty())))
            return true;
        if (auto* group = DynamicCast<KelmoObjectGroup>(next)) {
            for (uint32_t i = 0; i < group->GetSubObjectCount(); ++i)
                if (KelmoObjectBase* member = group->GetObjectAtIndex(i))
                    open.push_back(member);
        }
    }
    return false;
}

// A clone leaves the text out: the copy takes the source's, its numbers
// then showing number and its footers footer (each where given).
void CopyTextShowingSlideNumber(
    KelmoGraphicObjectBase& source, KelmoGraphicObjectBase& shape, const String* number, const String* footer)
{
    RefPtr<KelmoDocumentObject> from = source.GetEmbeddedText(false);
    if (!from || !DynamicCast<EmbeddedDocument>(from->GetEmbeddedDocument()))
        return;
    RefPtr<KelmoDocumentObject> text = shape.GetEmbeddedText(true);
    if (!text)
        return;
    // Comes before the test for runs, because a member with no number or footer still needs its
    // text; otherwise it would stay blank within the copied group.
    from->Copy_(*text);
    if ((!number || source.GetSlideNumberRuns().empty()) && (!footer || source.GetFooterRuns().empty()))
        return;
    // The runs to change are looked up in the copy's document, as the source has to keep its own
    // text for other slides.
    auto* document = DynamicCast<EmbeddedDocument>(text->GetEmbeddedDocument());
    DocumentContent* content = document ? document->GetDocumentContent() : nullptr;
    auto* section = content ? DynamicCast<Section1>(content->GetObject(0)) : nullptr;
    if (!section)
        return;
    // A place is a paragraph index in the first section and a run index in that paragraph; one
    // that does not lead to a text run is skipped. With null text the runs of that kind keep what
    // they had. The parameter hides the outer variable of the same name.
    auto show = [&](const std::vector<KelmoGraphicObjectBase::TextRunPlace>& places, const String* text) {
        for (const auto& [paragraphIndex, runIndex] : places) {
            BaseChildObject1* paragraph = text ? section->GetObject(paragraphIndex) : nullptr;
            auto* run = paragraph ? DynamicCast<TextRun>(paragraph->GetObject(runIndex)) : nullptr;
            if (run)
                run->SetText_(*text);
        }
    };
    show(shape.GetSlideNumberRuns(), number);
    show(shape.GetFooterRuns(), footer);
    content->ClearCache();
}

} // namespace

RefPtr<KelmoObjectBase> PresentationHelper::CopyShowingSlideNumber(
    KelmoObjectBase& object, int32_t number, const String* footer)
{
    // The tree is searched before anything is cloned, so an object with nothing to replace costs
    // only the walk.
    if (!HoldsSlideNumberRuns(object, number > 0, footer != nullptr))
        return nullptr;
    RefPtr<KelmoObjectBase> copy = object.Clone(object.GetParent());
    if (!copy)
        return nullptr;
    // The decimal digits are plain ASCII, so each char widens to one UTF-16 unit: 12 becomes the
    // two characters "1" and "2".
    const std::string digits = std::to_string(number);
    RefPtr<String> shown
        = number > 0 ? RefPtr<String>(String::Create(std::u16string(digits.begin(), digits.end()))) : nullptr;
    // The copy's members stand where the object's do.
    std::vector<std::pair<KelmoObjectBase*, KelmoObjectBase*>> open { { &object, copy.get() } };
    // Object and copy are walked as pairs, so each shape's text goes to its own counterpart.
    // Members beyond the limit stay as Clone made them.
    for (uint32_t seen = 0; !open.empty() && seen < PresentationLimits::kMaxObjectsWalked; ++seen) {
        auto [from, into] = open.back();
        open.pop_back();
        auto* source = DynamicCast<KelmoGraphicObjectBase>(from);
        auto* shape = DynamicCast<KelmoGraphicObjectBase>(into);
        if (source && shape)
            CopyTextShowingSlideNumber(*source, *shape, shown.get(), footer);
        auto* group = DynamicCast<KelmoObjectGroup>(from);
        auto* groupCopy = DynamicCast<KelmoObjectGroup>(into);
        if (!group || !groupCopy)
            continue;
        // The shorter member list sets the end, so a copy with fewer members than its source is
        // not read past its last one.
        for (uint32_t i = 0; i < group->GetSubObjectCount() && i < groupCopy->GetSubObjectCount(); ++i) {
            KelmoObjectBase* member = group->GetObjectAtIndex(i);
            KelmoObjectBase* memberCopy = groupCopy->GetObjectAtIndex(i);
            if (member && memberCopy)
                open.emplace_back(member, memberCopy);
        }
    }
    return copy;
}

Ref<EmbeddedDocument> PresentationHelper::CopyNotesDocument(EmbeddedDocument& source)
{
    Ref<EmbeddedDocument> copy = EmbeddedDocument::Create();
    copy->SetParentTypeWhenOrphaned(source.GetParentTypeWhenOrphaned());
    DocumentContent* from = source.GetDocumentContent();
    DocumentContent* into = copy->GetDocumentContent();
    if (!from || !into)
        return copy;
    // A new document may bring content of its own, which would otherwise stand before the copied
    // sections.
    into->DeleteAllObjects();
    for (uint32_t i = 0; i < from->GetObjectCount(); ++i) {
        if (BaseChildObject1* section = from->GetObject(i)) {
            // Sections are cloned without a parent and then appended in source order. One that
            // cannot be cloned is left out and the rest still follow.
            if (RefPtr<BaseChildObject1> cloned = section->Clone(nullptr))
                into->AddObject_(std::move(cloned), BaseChildObject1::kAppend);
        }
    }
    into->ClearCache();
    return copy;
}

Ref<String> PresentationHelper::GetNotesDocumentText(EmbeddedDocument& document)
{
    DocumentContent* content = document.GetDocumentContent();
    return content ? content->GetText() : String::Create(u"");
}

// ---- What a page shows ----

std::vector<KelmoObjectBase*> PresentationHelper::GetProperSubobjectsForSlide(const SlideBase& page)
{
    KelmoObjectGroup* group = page.GetTopLevelObjects();
    if (!page.m_pPPTXSlideBase && group->GetSubObjectCount() > 0) {
        // A PPT page's objects sit in its drawing root, a container group.
        auto* first = DynamicCast<KelmoObjectGroup>(group->GetObjectAtIndex(0));
        // Only a first member marked as a control group is opened. An ordinary group in that place
        // remains one object of the page.
        if (first && first->IsOwnControlGroup_())
            group = first;
    }
    // Null members are dropped, so callers use the entries without testing them, and the result
    // can be shorter than the group's count. The pointers are borrowed from the page.
    std::vector<KelmoObjectBase*> members;
    members.reserve(group->GetSubObjectCount());
    for (uint32_t i = 0; i < group->GetSubObjectCount(); ++i) {
        if (KelmoObjectBase* member = group->GetObjectAtIndex(i))
            members.push_back(member);
    }
    return members;
}

PresentationGraphicList PresentationHelper::ResolveGraphicsOnSlide(SlideBase& page)
{
    PresentationGraphicList list;
    if (SlideBase* parent = page.GetParentSlide()) {
        SlideBase* layout = nullptr;
        SlideBase* master = nullptr;
        // A page that is no Slide, or whose parent is already a layout, uses its parents as they
        // stand. Only a Slide placed directly under something else goes looking for its layout.
        if (!DynamicCast<Slide>(&page) || DynamicCast<LayoutSlide>(parent)) {
            if (DynamicCast<LayoutSlide>(parent)) {
                layout = parent;
                master = parent->GetParentSlide();
            } else {
                master = parent;
            }
        } else {
            // A PPTX slide read without its layout is attached to it on
            // first display.
            PresentationDocument* document = page.GetDocument();
            LayoutSlide* found = nullptr;
            if (page.m_pPPTXSlideBase && document && document->m_pPPTXMirror)
                found = document->m_pPPTXMirror->GetLayoutSlideForSlide(page.m_pPPTXSlideBase.get(), document);
            // Builds the chain page, layout, former parent. The tests keep a layout from becoming
            // its own parent or the page its own ancestor. As the page's parent is now a layout,
            // the next call takes the simple branch, so this change of the tree and its stamp
            // happen once.
            if (found && found != parent && static_cast<SlideBase*>(found) != &page) {
                found->SetParentSlide(parent);
                page.SetParentSlide(found);
                if (document)
                    document->BumpPageEditStamp();
                layout = found;
                master = found->GetParentSlide();
            } else {
                master = parent;
            }
        }
        // A malformed tree may loop back to the page; list it once.
        if (master == &page || master == layout)
            master = nullptr;
        if (layout == &page)
            layout = nullptr;
        // The master goes first because the layout's pass may switch off what is already listed.
        // Inherited entries are added as not editable; only the page's own objects, added last,
        // can be edited.
        if (master)
            ResolveGraphicsShallowOnSlide(*master, false, false, false, false, true, list);
        if (layout)
            ResolveGraphicsShallowOnSlide(*layout, false, false, false, true, false, list);
    }
    ResolveGraphicsWithDependeciesOnSlide(page, true, list);
    return list;
}

void PresentationHelper::ResolveGraphicsShallowOnSlide(SlideBase& page, bool skipBackground, bool skipPlaceholders,
    bool editable, bool visible, bool placeholdersInvisible, PresentationGraphicList& list)
{
    // At this point the list holds only what pages further up have added. Their entries are
    // switched off but not removed, so the count stays the same.
    if (page.GetHideParentsGraphics()) {
        for (const Ref<PresentationGraphicWrapper>& wrapper : list)
            wrapper->SetVisible(false);
    }
    for (KelmoObjectBase* object : GetProperSubobjectsForSlide(page)) {
        bool placeholder = PresentationGraphicWrapper::IsPlaceholderObject(object);
        if (skipPlaceholders && placeholder)
            continue;
        if (skipBackground && IsOwnBackgroundObject(object))
            continue;
        // The two flags settle the matter only for objects that are not KelmoGraphicObjectBase. A
        // shape's own hidden state replaces the result, so a master's placeholder shape can enter
        // the list visible even with placeholdersInvisible set; DoHideParentGraphicsOnSlide deals
        // with it later.
        bool shown = visible || (placeholdersInvisible && !placeholder);
        if (auto* shape = DynamicCast<KelmoGraphicObjectBase>(object))
            shown = !shape->IsHidden();
        list.push_back(PresentationGraphicWrapper::Create(object, editable, shown));
    }
}

// The order matters: the hiding pass takes every entry in the list for an inherited one. Run after
// the page's own objects were added, it would hide their placeholders too.
void PresentationHelper::ResolveGraphicsWithDependeciesOnSlide(
    SlideBase& page, bool editable, PresentationGraphicList& list)
{
    DoHideParentGraphicsOnSlide(page, list);
    DoResolveGraphicsWithDependeciesOnSlide(page, editable, list);
}

void PresentationHelper::DoHideParentGraphicsOnSlide(SlideBase& page, PresentationGraphicList& list)
{
    bool hide = page.GetHideParentsGraphics();
    // The master's date, number and footer the page shows: each kind once,
    // and none it holds itself.
    uint32_t fields = page.GetShownMasterFields();
    if (fields) {
        for (KelmoObjectBase* object : GetProperSubobjectsForSlide(page))
            if (auto* shape = DynamicCast<KelmoGraphicObjectBase>(object))
                fields &= ~SlideBase::MasterFieldOfPlaceholderType(shape->GetShapeType_());
    }
    // Of each kind, the nearest page's: a layout's (a binary deck's title
    // master) before its master's.
    std::vector<bool> shownField(list.size(), false);
    // Runs from the back, where the layout's entries stand after the master's. With a master's
    // number at index 2 and a layout's at 5, entry 5 is marked and its bit cleared, so entry 2
    // finds no bit left and stays unmarked. The walk ends early once every wanted kind is found.
    for (size_t i = list.size(); fields && i-- > 0;) {
        auto* shape = DynamicCast<KelmoGraphicObjectBase>(list[i]->GetGraphic());
        const uint32_t field = shape && list[i]->IsPlaceholder() && list[i]->IsVisible()
            ? SlideBase::MasterFieldOfPlaceholderType(shape->GetShapeType_())
            : 0;
        if (fields & field) {
            fields &= ~field;
            shownField[i] = true;
        }
    }
    for (size_t i = 0; i < list.size(); ++i) {
        PresentationGraphicWrapper& wrapper = *list[i];
        bool placeholder = wrapper.IsPlaceholder();
        // Placeholders are spared here, so a date, number or footer marked above stays visible
        // even on a page that hides its parents' graphics. This loop only switches entries off; it
        // turns none back on.
        if (hide && !placeholder)
            wrapper.SetVisible(false);
        // Inherited placeholders only lend their formatting.
        if (placeholder && !shownField[i] && wrapper.IsVisible()
            && DynamicCast<KelmoGraphicObjectBase>(wrapper.GetGraphic()))
            wrapper.SetVisible(false);
    }
}

void PresentationHelper::DoResolveGraphicsWithDependeciesOnSlide(
    SlideBase& page, bool editable, PresentationGraphicList& list)
{
    for (KelmoObjectBase* object : GetProperSubobjectsForSlide(page)) {
        // The page's own background objects are drawn as its background,
        // neither listed nor counted.
        if (IsOwnBackgroundObject(object))
            continue;
        // A hidden shape is still listed, and so counted, with its wrapper set to not visible.
        // Objects without a hidden state are shown.
        bool shown = true;
        if (auto* shape = DynamicCast<KelmoGraphicObjectBase>(object))
            shown = !shape->IsHidden();
        list.push_back(PresentationGraphicWrapper::Create(object, editable, shown));
    }
}

// Builds the whole list just to measure it, so counting costs as much as resolving and can
// likewise attach a PPTX slide to its layout.
uint32_t PresentationHelper::CountGraphicsOnSlide(SlideBase& page)
{
    return static_cast<uint32_t>(ResolveGraphicsOnSlide(page).size());
}

// ---- Parents and layouts ----

void PresentationHelper::SetupParentSlideForSlide(Slide& slide)
{
    PresentationDocument* document = slide.GetDocument();
    if (!slide.m_pPPTXSlideBase || slide.m_pContainer || !document || !document->m_pPPTXMirror)
        return;
    // When the mirror finds no layout the slide keeps its present parent. The layout's own parent
    // is not changed here, unlike in ResolveGraphicsOnSlide.
    if (LayoutSlide* layout = document->m_pPPTXMirror->GetLayoutSlideForSlide(slide.m_pPPTXSlideBase.get(), document))
        slide.SetParentSlide(layout);
}

// Handles one missing type per call, so a caller wanting the full set repeats it until it gets -1.
// With the last two missing, the calls ask for 22, then 0, provided each new layout joins the
// master's list. Since 0 is a real type, the result must be compared with -1, which also stands
// for a document that cannot be given layouts.
int PresentationHelper::CheckExistingStandardLayouts(MasterSlide& master, PresentationDocument& document)
{
    static constexpr int32_t kStandard[] = { LayoutSlide::kTypeTitleSlide, LayoutSlide::kTypeTitleAndContent,
        LayoutSlide::kTypeTwoContent, LayoutSlide::kTypeBlank };
    for (int32_t type : kStandard) {
        bool present = false;
        for (const Ref<LayoutSlide>& layout : master.GetLayoutSlides())
            present = present || layout->GetSlideType() == type;
        if (present)
            continue;
        // Only a PPTX package is given missing layouts.
        if (!document.m_pPPTXDocument || !document.m_pPPTXMirror)
            return -1;
        document.m_pPPTXMirror->CreateStandardLayout(&master, type);
        return type;
    }
    return -1;
}

} // namespace kelmo
