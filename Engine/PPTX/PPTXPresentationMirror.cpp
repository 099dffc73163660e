/*
 * Carries edits of a presentation model over to the XML parts of its PPTX package, and fills model
 * pages from those parts. Parts and shape elements arrive as plain Object pointers and are cast
 * here; a part of the wrong kind makes a call do nothing or return null. Slide order edits look
 * the part up by identity and go to PPTXPresentation, while shape, background and notes edits go
 * to PPTXHelper and PPTXModifier. The shape-adding calls return the new XML element, which is the
 * handle that later shape calls expect. A table of text runs and their fields is kept beside the
 * package.
 */
#include "Engine/PPTX/PPTXPresentationMirror.h"

#include "Engine/Base/XML/XMLTag.h"
#include "Engine/Document/Lists/NonDocumentListLevelGroup.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Engine/OpenXML/OpenXMLHelper.h"
#include "Engine/PPTX/PPTXPresentation.h"
#include "Engine/PPTXReaderWriter/PPTXHelper.h"
#include "Engine/PPTXReaderWriter/PPTXReaderWriter.h"
#include "Engine/Presentation/MasterSlide.h"
#include "Engine/Presentation/NotesSlide.h"
#include "Engine/Presentation/PresentationHelper.h"
#include "Engine/PPTXReaderWriter/PPTXModifier.h"
#include "Engine/PPTXReaderWriter/PPTXSlideXML.h"
#include "Engine/Presentation/LayoutSlide.h"
#include "Engine/Presentation/Slide.h"

#include <cstring>
#include <set>
#include <string>

namespace kelmo {

// Compares by identity, so a layout, a master or a slide already taken off the list gives -1, as
// do a null part and a package without a presentation. MoveSlide and DeleteSlide rely on this to
// ignore such parts.
int64_t PPTXPresentationMirror::SlideIndex(Object* part) const
{
    PPTXPresentation* presentation = m_package->GetPresentation();
    if (!presentation || !part)
        return -1;
    for (uint32_t i = 0; i < presentation->GetSlideCount(); ++i) {
        if (presentation->GetSlide(i) == part)
            return i;
    }
    return -1;
}

// The editor is made on the first call and kept for later ones; the caller gets a borrowed
// pointer. The presentation is checked on each call, so a package without one gives null even if
// an editor exists.
PresentationPackageEditor* PPTXPresentationMirror::GetPackageEditor()
{
    if (!m_package->GetPresentation())
        return nullptr;
    if (!m_pPackageEditor)
        m_pPackageEditor = PPTXPackageEditor::Create(*m_package);
    return m_pPackageEditor.get();
}

RefPtr<Object> PPTXPresentationMirror::NewPPTXSlide(uint32_t index, LayoutSlide* layout, bool populate)
{
    // A deck read from a file gets its first missing standard layout when
    // its first slide is made, not when it is opened.
    if (layout && layout->GetDocument())
        PPTXHelper::EnsureStandardLayout(*layout->GetDocument());
    PPTXPresentation* presentation = m_package->GetPresentation();
    auto* layoutPart = layout ? DynamicCast<PPTXSlideBase>(layout->m_pPPTXSlideBase.get()) : nullptr;
    // NewSlide falls back to the first master's first layout when given none. Stopping here
    // instead means that a model layout without a layout part yields null, not a slide tied to
    // some other layout.
    if (!presentation || !layoutPart || layoutPart->GetKind() != PPTXPartKind::SlideLayout)
        return nullptr;
    return RefPtr<Object>(presentation->NewSlide(index, layoutPart, populate));
}

void PPTXPresentationMirror::SetShapeText(Object* element, Object* part, EmbeddedDocument* document)
{
    auto* shape = DynamicCast<XMLTag>(element);
    auto* page = DynamicCast<PPTXSlideBase>(part);
    if (shape && page)
        PPTXModifier::SetShapeText(*m_package, *page, *shape, document, m_pPresentation);
}

// The map is keyed by the run's address, and the entry also holds a reference to the run. Without
// that reference a freed run's address could be reused, and the new run would inherit the old
// field. Noting the same run again replaces its field.
void PPTXPresentationMirror::NoteTextField(TextRun& run, Ref<Object> field)
{
    const Object* key = &run;
    m_textFields.insert_or_assign(key, std::make_pair(Ref<Object>(run), std::move(field)));
}

// Returns a borrowed pointer, or null for a run that was never noted. Noting another field for the
// run drops the map's reference to this one.
Object* PPTXPresentationMirror::GetTextField(const TextRun& run) const
{
    auto found = m_textFields.find(&run);
    return found != m_textFields.end() ? found->second.second.get() : nullptr;
}

RefPtr<Object> PPTXPresentationMirror::SetupShapeTextListLevelGroup(
    Object* part, Object* element, EmbeddedDocument* /*document*/)
{
    auto* shape = DynamicCast<XMLTag>(element);
    auto* page = DynamicCast<PPTXSlideBase>(part);
    if (!shape || !page)
        return nullptr;
    return PPTXModifier::SetupShapeTextListLevelGroup(*m_package, *page, *shape, m_pPresentation);
}

// Ties the page to its part and reads nothing from it. When the part is not a slide base, the page
// keeps the link it had.
void PPTXPresentationMirror::SetupSlideFromPPTXSlide(Slide* slide, Object* part)
{
    if (slide && DynamicCast<PPTXSlideBase>(part))
        slide->m_pPPTXSlideBase = part;
}

// Makes a model page for a slide part that is already in the package list, at the same index. The
// result is borrowed from the presentation; null means that nothing was added.
Slide* PPTXPresentationMirror::ReadSlideFromPackage(PresentationDocument& presentation, uint32_t index)
{
    PPTXPresentation* parts = m_package->GetPresentation();
    PPTXSlideBase* part = parts && index < parts->GetSlideCount() ? parts->GetSlide(index) : nullptr;
    // The index may equal the model's slide count, which appends, but may not exceed it, since the
    // page is moved to exactly that place. The model must also belong to this same package, or its
    // pages would be tied to foreign parts.
    if (!part || part->GetKind() != PPTXPartKind::Slide || index > presentation.GetSlideCount()
        || presentation.m_pPPTXDocument.get() != m_package.get())
        return nullptr;
    // A part that already has a model page is refused, so two pages never edit one slide part.
    for (const Ref<Slide>& slide : presentation.GetSlides()) {
        if (slide->m_pPPTXSlideBase.get() == part)
            return nullptr;
    }
    // The new page takes its place in the list before it holds the part,
    // so the move is the model's alone.
    bool previous = presentation.SetInternalCallsAllowed(true);
    Ref<Slide> slide = *presentation.NewSlide();
    // The new page is taken from the end of the list. With three slides and index 1, the count is
    // now 4 and the page moves from 3 to 1.
    presentation.MoveSlide(presentation.GetSlideCount() - 1, index);
    PPTXReaderWriter::ReadSlidePart(*m_package, *part, *slide);
    // Puts back the earlier value rather than false, so a caller that had already allowed internal
    // calls keeps that setting.
    presentation.SetInternalCallsAllowed(previous);
    presentation.SetDirty();
    return slide.get();
}

void PPTXPresentationMirror::CreateStandardLayout(MasterSlide* master, int type)
{
    if (master)
        PPTXReaderWriter::CreateStandardLayout(*m_package, *master, type);
}

// The target counts positions before the move: the slide lands in front of the one now at that
// index. With slides A, B, C, D, moving A to 2 gives B, A, C, D.
void PPTXPresentationMirror::MoveSlide(Object* part, uint32_t to)
{
    int64_t index = SlideIndex(part);
    if (index >= 0)
        m_package->GetPresentation()->MoveSlide(static_cast<uint32_t>(index), to);
}

// More than the list entry goes: PPTXPresentation also removes the slide's notes slide and the
// links other slides have to it.
void PPTXPresentationMirror::DeleteSlide(Object* part)
{
    int64_t index = SlideIndex(part);
    if (index >= 0)
        m_package->GetPresentation()->DeleteSlide(static_cast<uint32_t>(index));
}

RefPtr<Object> PPTXPresentationMirror::AddPreset(
    Object* part, std::u16string_view preset, double left, double top, double right, double bottom)
{
    auto* slide = DynamicCast<PPTXSlideBase>(part);
    if (!slide)
        return nullptr;
    // The callers give edges, the helper takes a size: left 10, top 20, right 110, bottom 70
    // becomes a shape 100 wide and 50 high at 10, 20.
    XMLTag* shape = PPTXHelper::DoAddShape(*slide, *m_package, preset, left, top, right - left, bottom - top);
    return RefPtr<Object>(shape);
}

RefPtr<Object> PPTXPresentationMirror::AddLine(Object* part, double left, double top, double right, double bottom)
{
    return AddPreset(part, u"line", left, top, right, bottom);
}

RefPtr<Object> PPTXPresentationMirror::AddRectangle(Object* part, double left, double top, double right, double bottom)
{
    return AddPreset(part, u"rect", left, top, right, bottom);
}

// Adds an ordinary rectangle first and then turns its element into a placeholder. If the type has
// no kind name or an expected child element is missing, the plain rectangle stays in the slide and
// is returned, so a non-null result does not prove that a placeholder was made.
RefPtr<Object> PPTXPresentationMirror::AddRectanglePlaceholder(
    Object* part, int placeholderType, int nameNumber, double left, double top, double right, double bottom)
{
    RefPtr<Object> made = AddRectangle(part, left, top, right, bottom);
    auto* shape = DynamicCast<XMLTag>(made.get());
    const char* kind = PresentationHelper::PlaceholderKindName(placeholderType);
    auto* slide = DynamicCast<PPTXSlideBase>(part);
    XMLDocument* tree = slide ? slide->GetXMLDocument(*m_package) : nullptr;
    XMLTag* root = tree ? tree->GetRootTag() : nullptr;
    if (!shape || !kind || !root)
        return made;
    PPTXSlideXML names(*root);
    XMLTag* nonVisual = PPTXSlideXML::Child(*shape, names.P(u"nvSpPr"));
    XMLTag* drawing = nonVisual ? PPTXSlideXML::Child(*nonVisual, names.P(u"cNvPr")) : nullptr;
    XMLTag* shapeLocks = nonVisual ? PPTXSlideXML::Child(*nonVisual, names.P(u"cNvSpPr")) : nullptr;
    XMLTag* properties = nonVisual ? PPTXSlideXML::Child(*nonVisual, names.P(u"nvPr")) : nullptr;
    if (!drawing || !shapeLocks || !properties)
        return made;
    // The lowest index no other placeholder of the part uses.
    std::set<int32_t> used;
    // The new rectangle may be among these shapes, but it has no placeholder element yet and so
    // reserves no index.
    for (XMLTag* other : PPTXHelper::GetShapeTags(*slide, *m_package)) {
        XMLTag* otherNonVisual = PPTXSlideXML::Child(*other, names.P(u"nvSpPr"));
        XMLTag* otherProperties = otherNonVisual ? PPTXSlideXML::Child(*otherNonVisual, names.P(u"nvPr")) : nullptr;
        XMLTag* ph = otherProperties ? PPTXSlideXML::Child(*otherProperties, names.P(u"ph")) : nullptr;
        // A placeholder without this attribute has index 0 by the file format's default. It can be
        // left out of the set because the search below starts at 1.
        RefPtr<String> idx = ph ? ph->GetUnquotedAttributeValue(KSTR("idx")) : nullptr;
        if (idx)
            used.insert(OpenXMLHelper::NumberFromString(idx.get()));
    }
    // With 1, 2 and 4 in use, the loop stops at 3.
    int32_t index = 1;
    while (used.count(index))
        ++index;
    // Each char is widened on its own, which is right only for ASCII kind names.
    const std::u16string kindName(kind, kind + std::strlen(kind));
    const bool notesBody = placeholderType == 11 || placeholderType == 17;
    // The number in the name is the caller's, raised to at least 1, and is unrelated to the index
    // found above: nameNumber 0 gives "Placeholder 1".
    std::u16string name = notesBody ? u"Notes Placeholder " : u"Placeholder ";
    for (char c : std::to_string(std::max(nameNumber, 1)))
        name += static_cast<char16_t>(c);
    PPTXSlideXML::SetAttribute(*drawing, u"name", name);
    // This lock keeps the placeholder from being grouped with other shapes.
    PPTXSlideXML::SetAttribute(
        *shapeLocks->CreateSubTag(String::Create(names.A(u"spLocks")).get(), false), u"noGrp", u"1");
    XMLTag* ph = properties->CreateSubTag(String::Create(names.P(u"ph")).get(), false);
    PPTXSlideXML::SetAttribute(*ph, u"type", kindName);
    PPTXSlideXML::SetAttribute(*ph, u"idx", static_cast<int64_t>(index));
    // The attributes above were written straight into the tree, so the part has to be marked here
    // for a save to include them.
    slide->MarkChanged();
    return made;
}

RefPtr<Object> PPTXPresentationMirror::AddEllipse(Object* part, double left, double top, double right, double bottom)
{
    return AddPreset(part, u"ellipse", left, top, right, bottom);
}

RefPtr<Object> PPTXPresentationMirror::AddPolygon(
    Object* part, double left, double top, double right, double bottom, uint32_t corners)
{
    // Just the corner counts with a preset of their own are served; 9 or 11, for example, gives
    // null and adds nothing. Three corners are left to AddTriangle.
    const char16_t* preset = corners == 4 ? u"diamond"
        : corners == 5                    ? u"pentagon"
        : corners == 6                    ? u"hexagon"
        : corners == 7                    ? u"heptagon"
        : corners == 8                    ? u"octagon"
        : corners == 10                   ? u"decagon"
        : corners == 12                   ? u"dodecagon"
                                          : nullptr;
    return preset ? AddPreset(part, preset, left, top, right, bottom) : nullptr;
}

RefPtr<Object> PPTXPresentationMirror::AddTriangle(
    Object* part, double left, double top, double right, double bottom, int kind)
{
    return AddPreset(part, kind == 1 ? u"rtTriangle" : u"triangle", left, top, right, bottom);
}

RefPtr<Object> PPTXPresentationMirror::AddComplexShape_(
    Object* part, double left, double top, double right, double bottom, const String* preset)
{
    // Checked before AddPreset, so a missing name leaves the slide's tree untouched.
    if (!preset || preset->IsEmpty())
        return nullptr;
    RefPtr<Object> shape = AddPreset(part, preset->View(), left, top, right, bottom);
    auto* slide = DynamicCast<PPTXSlideBase>(part);
    auto* element = DynamicCast<XMLTag>(shape.get());
    // A solid black outline of one point.
    if (slide && element) {
        PPTXHelper::SetShapeLineStyleAndThickness(*slide, *element, 0, 1.0);
        PPTXHelper::SetShapeLineColorWithOpacity(*slide, *element, 0x000000FF, 1.0);
    }
    return shape;
}

// Finds the slide whose tree contains the element, for calls that are given no part. Only the
// slide list is searched, so an element of a layout, master or notes page gives null, as does a
// null element.
PPTXSlideBase* PPTXPresentationMirror::PartHolding(XMLTag* element) const
{
    PPTXPresentation* presentation = m_package->GetPresentation();
    for (uint32_t i = 0; element && presentation && i < presentation->GetSlideCount(); ++i) {
        PPTXSlideBase* slide = presentation->GetSlide(i);
        // Looks just at trees the slides already hold. An element the caller has in hand comes
        // from such a tree, so there is no need to load the others.
        XMLDocument* tree = slide->PeekXMLDocument();
        XMLTag* root = tree ? tree->GetRootTag() : nullptr;
        XMLTag* parent = nullptr;
        if (root && (root == element || root->FindSubTagIndex(element, parent) >= 0))
            return slide;
    }
    return nullptr;
}

void PPTXPresentationMirror::SetTriangleApexRatio(Object* element, double ratio)
{
    auto* shape = DynamicCast<XMLTag>(element);
    // PartHolding returns null for a null element, so shape can be dereferenced whenever a slide
    // was found.
    if (PPTXSlideBase* slide = PartHolding(shape))
        PPTXHelper::SetTriangleApexRatio(*slide, *shape, ratio);
}

void PPTXPresentationMirror::DeleteShape(Object* part, Object* element)
{
    auto* slide = DynamicCast<PPTXSlideBase>(part);
    if (slide)
        PPTXHelper::DeleteShape(*slide, *m_package, DynamicCast<XMLTag>(element));
}

void PPTXPresentationMirror::SetShapeIndex(Object* part, Object* element, uint32_t index)
{
    auto* slide = DynamicCast<PPTXSlideBase>(part);
    if (slide)
        PPTXHelper::SetShapeIndex(*slide, *m_package, DynamicCast<XMLTag>(element), index);
}

void PPTXPresentationMirror::SetSlideHidden(Object* part, bool hidden)
{
    if (auto* slide = DynamicCast<PPTXSlideBase>(part))
        PPTXHelper::SetSlideHidden(*slide, *m_package, hidden);
}

void PPTXPresentationMirror::SetSlideHideParentsGraphics(Object* part, bool hide)
{
    auto* slide = DynamicCast<PPTXSlideBase>(part);
    XMLDocument* tree = slide ? slide->GetXMLDocument(*m_package) : nullptr;
    XMLTag* root = tree ? tree->GetRootTag() : nullptr;
    if (!root || !root->HasName())
        return;
    // The attribute says whether the parent's shapes are shown, so the flag is inverted: hiding
    // writes 0. Showing writes 1 explicitly instead of removing the attribute.
    PPTXSlideXML::SetAttribute(*root, u"showMasterSp", hide ? u"0" : u"1");
    slide->MarkChanged();
}

RefPtr<Object> PPTXPresentationMirror::AddSlideNotes(Object* slidePart)
{
    auto* slide = DynamicCast<PPTXSlide>(slidePart);
    if (!slide)
        return nullptr;
    // A new notes slide is tied to a notes master, so one must exist before AddSlideNotes runs. A
    // slide that already has notes skips this, and no master is created on its account.
    if (!slide->GetNotesSlide(*m_package) && !PPTXHelper::GetOrCreatePPTXNotesMaster(*m_package))
        return nullptr;
    return RefPtr<Object>(PPTXModifier::AddSlideNotes(*m_package, *slide));
}

// The argument just has to be a slide base part. The notes master belongs to the package, so the
// result does not depend on which master was passed.
RefPtr<Object> PPTXPresentationMirror::AddSlideMasterNotes(Object* masterPart)
{
    if (!DynamicCast<PPTXSlideBase>(masterPart))
        return nullptr;
    return RefPtr<Object>(PPTXHelper::GetOrCreatePPTXNotesMaster(*m_package));
}

void PPTXPresentationMirror::AddPlaceholdersToNotesMasterSlide(NotesMasterSlide* page, Object* part)
{
    auto* notesMaster = DynamicCast<PPTXSlideBase>(part);
    // Only an empty page is filled, so a second call does not double its shapes or overwrite
    // objects already there. The last argument tells the reader that this is the master, not a
    // slide's notes page.
    if (page && notesMaster && !page->GetObjects()->GetSubObjectCount())
        PPTXReaderWriter::ReadNotesPagePart(*m_package, *notesMaster, *page, true);
}

// Fills a page under the same rule as the notes master version, but accepts only a notes slide
// part.
void PPTXPresentationMirror::AddPlaceholdersToNotesSlide(NotesSlide* page, Object* part)
{
    auto* notes = DynamicCast<PPTXNotesSlide>(part);
    if (page && notes && !page->GetObjects()->GetSubObjectCount())
        PPTXReaderWriter::ReadNotesPagePart(*m_package, *notes, *page, false);
}

void PPTXPresentationMirror::SetSlideBackgroundColor(Object* part, uint32_t color)
{
    if (auto* slide = DynamicCast<PPTXSlideBase>(part))
        PPTXHelper::SetSlideBackgroundColor(*slide, *m_package, color);
}

void PPTXPresentationMirror::SetSlideNoBackground(Object* part)
{
    if (auto* slide = DynamicCast<PPTXSlideBase>(part))
        PPTXHelper::SetSlideNoBackground(*slide, *m_package);
}

namespace {

// The picture as the package's picture edits take it; false for none or a
// kind they do not know.
bool MirrorImageInput(ImageAttributes1* picture, PPTXImageInput* input)
{
    Data* bytes = picture ? picture->GetData() : nullptr;
    if (!bytes)
        return false;
    input->bytes = Ref<Data>(*bytes);
    // The type is worked out from the bytes themselves, and 0 means unknown. The input is already
    // filled in by then, so callers may use it only when the result is true.
    input->type = PPTXHelper::ImageTypeOfBytes(*bytes);
    input->description = picture->GetDescription();
    return input->type != 0;
}

} // namespace

void PPTXPresentationMirror::SetSlideBackgroundImage(Object* part, ImageAttributes1* picture)
{
    auto* slide = DynamicCast<PPTXSlideBase>(part);
    if (!slide)
        return;
    // Starts with an empty Data object that MirrorImageInput replaces once the picture has bytes.
    PPTXImageInput input { Data::Create(), 0, nullptr };
    // No picture means clearing the background. A picture without bytes or of an unknown type is
    // different: it leaves the present background as it is.
    if (!picture) {
        PPTXHelper::SetSlideNoBackground(*slide, *m_package);
        return;
    }
    if (MirrorImageInput(picture, &input))
        PPTXHelper::SetSlideBackgroundImage(*slide, *m_package, input);
}

RefPtr<Object> PPTXPresentationMirror::AddImage(
    Object* part, ImageAttributes1* picture, double left, double top, double right, double bottom)
{
    auto* slide = DynamicCast<PPTXSlideBase>(part);
    PPTXImageInput input { Data::Create(), 0, nullptr };
    if (!slide || !MirrorImageInput(picture, &input))
        return nullptr;
    return RefPtr<Object>(PPTXHelper::AddImage(*slide, *m_package, left, top, right - left, bottom - top, input));
}

// Goes from the slide part to its layout part, then searches the layouts of each master for the
// model page tied to that same part. The result is borrowed; null when this document has no page
// for that layout.
LayoutSlide* PPTXPresentationMirror::GetLayoutSlideForSlide(Object* part, PresentationDocument* document)
{
    auto* slide = DynamicCast<PPTXSlide>(part);
    PPTXSlideBase* layoutPart = slide ? slide->GetSlideLayout(*m_package) : nullptr;
    if (!layoutPart || !document)
        return nullptr;
    for (const Ref<MasterSlide>& master : document->GetMasterSlides_()) {
        for (const Ref<LayoutSlide>& layout : master->GetLayoutSlides()) {
            if (layout->m_pPPTXSlideBase.get() == layoutPart)
                return layout.get();
        }
    }
    return nullptr;
}

} // namespace kelmo
