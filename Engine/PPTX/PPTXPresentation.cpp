/*
 * Models the presentation part's lists of masters, notes masters and slides, and keeps that model
 * in step with the package when slides change. A slide is recorded in several places: its element
 * in the slide list, a relationship of the presentation part, a content-type override, the
 * package's part names, and the parallel vectors m_slides and m_slideTags. The methods that add or
 * remove slides update these together. They gather what can fail first, then edit and mark what
 * was touched, because saving writes unmarked parts from their old bytes.
 */
#include "Engine/PPTX/PPTXPresentation.h"

#include "Engine/Base/XML/XMLAttribute.h"
#include "Engine/Base/XML/XMLNamespaceScope.h"
#include "Engine/Base/XML/XMLHelper.h"
#include "Engine/OpenXML/OpenXMLHelper.h"
#include "Engine/PPTX/PPTXDocument.h"
#include "Engine/PPTX/PPTXNames.h"
#include "Platform/Foundation/Unicode.h"

#include <set>
#include <string>

namespace kelmo {

namespace {

using PPTXNames::kNotesMasterType;
using PPTXNames::kNotesSlideType;
using PPTXNames::kSlideLayoutType;
using PPTXNames::kSlideMasterType;
using PPTXNames::kSlideType;
// Elements are matched by namespace URI and local name, so a file may bind prefixes of its own
// choice.
constexpr std::u16string_view kPresentationML = PPTXNames::kPresentationML;
constexpr std::u16string_view kRelationshipsNS = PPTXNames::kRelationships;
constexpr std::u16string_view kDrawingML = u"http://schemas.openxmlformats.org/drawingml/2006/main";

constexpr char16_t kNewPartStart[] = u"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>";
// Binds the prefixes a, r and p that the literals below and the "p:" and "a:" names in
// CreateSlideDocument rely on.
constexpr char16_t kNewPartNamespaces[]
    = u" xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\""
      u" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\""
      u" xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"";
// The shape tree's own leading properties. They take id 1, so shapes written after them start at
// 2.
constexpr char16_t kGroupProperties[]
    = u"<p:nvGrpSpPr><p:cNvPr id=\"1\" name=\"\"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr>"
      u"<p:grpSpPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"0\" cy=\"0\"/><a:chOff x=\"0\" y=\"0\"/>"
      u"<a:chExt cx=\"0\" cy=\"0\"/></a:xfrm></p:grpSpPr>";

Ref<String> RelationshipType(std::u16string_view type)
{
    // AddRelationship takes String objects, while the names are plain views.
    return String::Create(type);
}

// Decimal digits only, within the slide-id range; 0 otherwise.
uint32_t ParseListId(std::u16string_view text)
{
    // Ten digits fit easily in the 64-bit sum below, so the range test sees the true value. In 32
    // bits, 4294967552 would wrap round to 256 and look like a usable id.
    if (text.empty() || text.size() > 10)
        return 0;
    uint64_t value = 0;
    for (char16_t c : text) {
        if (c < u'0' || c > u'9')
            return 0;
        value = value * 10 + (c - u'0');
    }
    return value <= PPTXPresentation::kLastSlideId ? static_cast<uint32_t>(value) : 0;
}

std::u16string PartKey(const String* name)
{
    // Gives the form in which part names are compared: without one leading "/" and with case
    // folded. "/ppt/slides/Slide1.xml" and "ppt/slides/slide1.xml" get the same key. The name must
    // not be null.
    std::u16string_view view = name->View();
    if (!view.empty() && view.front() == u'/')
        view.remove_prefix(1);
    return Unicode::FoldCase(view);
}

} // namespace

// Returns null only when the root is not a presentation element. An entry that cannot be resolved
// is left out of the model but stays in the tree, so one bad entry does not stop the deck from
// opening.
RefPtr<PPTXPresentation> PPTXPresentation::CreateFromXML(PPTXDocument& package, XMLDocument& tree)
{
    XMLTag* root = tree.GetRootTag();
    XMLNamespaceScope scope;
    if (!root || !root->HasName() || !scope.NameIs(*root, kPresentationML, u"presentation"))
        return nullptr;
    RefPtr<PPTXPresentation> presentation = adoptRef(new PPTXPresentation(package, tree));
    Relationships* relationships = package.GetMainPartRelationships();
    String* mainPart = package.GetMainPartName();
    // Every part is modelled once; the presentation part never.
    std::set<std::u16string> seen;
    if (mainPart)
        seen.insert(PartKey(mainPart));
    scope.Enter(*root);
    // Parts are modelled in document order, which gives the slide order of the deck. Other
    // children of the root, such as the handout master list, are passed over.
    for (uint32_t i = 0; i < root->GetSubTagCount(); ++i) {
        XMLTag* list = root->GetSubTag(i);
        // These three are set by each branch that goes on; the last branch leaves the loop step,
        // so they are not read unset.
        PPTXPartKind kind;
        std::u16string_view type;
        std::vector<Ref<PPTXSlideBase>>* target;
        if (scope.NameIs(*list, kPresentationML, u"sldMasterIdLst")) {
            kind = PPTXPartKind::SlideMaster;
            type = kSlideMasterType;
            target = &presentation->m_masters;
        } else if (scope.NameIs(*list, kPresentationML, u"notesMasterIdLst")) {
            kind = PPTXPartKind::NotesMaster;
            type = kNotesMasterType;
            target = &presentation->m_notesMasters;
        } else if (scope.NameIs(*list, kPresentationML, u"sldIdLst")) {
            kind = PPTXPartKind::Slide;
            type = kSlideType;
            target = &presentation->m_slides;
        } else
            continue;
        scope.Enter(*list);
        for (uint32_t j = 0; j < list->GetSubTagCount(); ++j) {
            XMLTag* entry = list->GetSubTag(j);
            // An entry may declare the relationships prefix on itself, as CreateIdEntry sometimes
            // writes it, so its scope is entered before the attribute is looked up.
            scope.Enter(*entry);
            XMLAttribute* rid = scope.FindAttribute(*entry, kRelationshipsNS, u"id");
            RefPtr<String> id = rid ? RefPtr<String>(rid->GetUnquotedValue(true)) : nullptr;
            scope.Leave();
            Relationship* relationship = relationships && id ? relationships->FindRelationshipForID(id.get()) : nullptr;
            // The type has to agree with the list: a slide entry whose relationship leads to a
            // layout is skipped.
            if (!relationship || !relationship->GetType() || relationship->GetType()->View() != type)
                continue;
            RefPtr<String> name = PPTXDocument::ResolveTarget(mainPart, *relationship);
            // A second entry for the same part is dropped from the model while its element
            // remains. List positions and slide indices can therefore differ, which is why
            // m_slideTags remembers each slide's element.
            if (!name || !seen.insert(PartKey(name.get())).second)
                continue;
            // This is the unprefixed "id" with the number, not the relationship id read above.
            // Without it the number is 0.
            XMLAttribute* plainId = entry->FindAttribute(KSTR("id"));
            // Master ids lie above the slide-id range.
            uint32_t number = plainId ? PPTXSlideBase::ParseId(XMLAttribute::Unquote(plainId->ValueView())) : 0;
            Ref<PPTXSlideBase> part = PPTXSlideBase::Create(kind, name.releaseNonNull());
            part->SetupFromIdEntry(number, id);
            // The element is pushed together with its slide, so an index means the same slide in
            // m_slides and m_slideTags; later edits have to keep it so.
            target->push_back(part);
            if (kind == PPTXPartKind::Slide)
                presentation->m_slideTags.push_back(entry);
        }
        scope.Leave();
    }
    return presentation;
}

// Null when the presentation has no slide list; callers that need one use GetOrCreateRootList. The
// root is known to exist, since CreateFromXML checked it.
XMLTag* PPTXPresentation::GetSlideIdList() const
{
    XMLTag* root = m_tree->GetRootTag();
    XMLNamespaceScope scope;
    scope.Enter(*root);
    return scope.FindSubTag(*root, kPresentationML, u"sldIdLst");
}

// Gives one more than the largest id in use, so gaps are left alone: with 256 and 300 taken the
// answer is 301. Gaps are searched only once the top of the range is taken; 0 means no id is free.
uint32_t PPTXPresentation::GetNextSlideId() const
{
    // Every id in the list counts, modelled or not.
    std::set<uint32_t> used;
    if (XMLTag* list = GetSlideIdList()) {
        for (uint32_t i = 0; i < list->GetSubTagCount(); ++i) {
            XMLAttribute* id = list->GetSubTag(i)->FindAttribute(KSTR("id"));
            // Missing, malformed or too large ids come back as 0 and are not counted.
            if (uint32_t number = id ? ParseListId(XMLAttribute::Unquote(id->ValueView())) : 0)
                used.insert(number);
        }
    }
    // The set is sorted, so its last element is the largest id.
    uint32_t largest = used.empty() ? 0 : *used.rbegin();
    if (largest < kFirstSlideId)
        return kFirstSlideId;
    if (largest < kLastSlideId)
        return largest + 1;
    // The range's end is reached: the smallest free id.
    uint32_t candidate = kFirstSlideId;
    // The ids come in ascending order, and candidate steps along while they are consecutive.
    // Starting from 256 with 256, 257, 259 and the last id taken, it reaches 258 and is returned
    // when 259 is met.
    for (uint32_t id : used) {
        if (id < candidate)
            continue;
        if (id != candidate)
            return candidate;
        ++candidate;
    }
    // The loop runs out only when there is no gap up to the last id; candidate then lies past the
    // range and the result is 0.
    return candidate <= kLastSlideId && candidate != largest ? candidate : 0;
}

// newIndex names a slot in the order before the move, and one past the end means the end.
bool PPTXPresentation::MoveSlide(uint32_t index, uint32_t newIndex)
{
    size_t count = m_slides.size();
    if (index >= count)
        return false;
    if (newIndex > count)
        newIndex = static_cast<uint32_t>(count);
    // The slots just before and just after the slide both leave it in place: this counts as
    // success, but nothing is marked changed.
    if (newIndex == index || newIndex == index + 1)
        return true;
    XMLTag* list = GetSlideIdList();
    XMLTag* tag = m_slideTags[index];
    if (!list)
        return false;
    // The element goes before the element of the slide now at newIndex, or
    // right after the last slide's element.
    XMLTag* before = newIndex < count ? m_slideTags[newIndex] : nullptr;
    // The reference keeps the element alive between leaving the list and being inserted again.
    RefPtr<XMLTag> moved = list->RemoveSubTag(tag);
    if (!moved)
        return false;
    // (Moving to the end, the last slide is another one.)
    int32_t at = before ? list->GetSubTagIndex(before) : list->GetSubTagIndex(m_slideTags.back()) + 1;
    list->InsertTag(moved.releaseNonNull(), static_cast<uint32_t>(at < 0 ? list->GetSubTagCount() : at), true);

    Ref<PPTXSlideBase> slide = m_slides[index];
    m_slides.erase(m_slides.begin() + index);
    m_slideTags.erase(m_slideTags.begin() + index);
    // Erasing the slide moves later ones down by one. In A B C D, index 1 to slot 3 gives 2, and
    // inserting B there yields A C B D.
    uint32_t to = newIndex > index ? newIndex - 1 : newIndex;
    m_slides.insert(m_slides.begin() + to, slide);
    m_slideTags.insert(m_slideTags.begin() + to, tag);
    m_bChanged = true;
    return true;
}

// Takes the slide out of the list, the model, the relationships and the package, then clears links
// to it in the remaining slides. The slide object itself stays intact, so a caller holding a
// reference can hand it to RestoreSlide.
bool PPTXPresentation::DeleteSlide(uint32_t index)
{
    if (index >= m_slides.size())
        return false;
    // Held by reference because its names and relationships are still needed after it has left
    // m_slides.
    Ref<PPTXSlideBase> slide = m_slides[index];
    XMLTag* list = GetSlideIdList();
    // The element is deleted through its pointer in m_slideTags, so this has to come before that
    // entry is erased.
    if (list)
        list->DeleteSubTag(m_slideTags[index]);
    m_slides.erase(m_slides.begin() + index);
    m_slideTags.erase(m_slideTags.begin() + index);
    m_bChanged = true;

    // Its notes slide goes with it, unless another slide still uses it.
    RefPtr<String> notes = slide->GetRelatedPartName(m_package, kNotesSlideType);
    if (Relationships* relationships = m_package.GetMainPartRelationships()) {
        relationships->DeleteRelationship(slide->GetRelationshipId());
        m_package.MarkPresentationRelationshipsChanged();
    }
    m_package.RemovePart(slide->GetPartName());
    // The deleted slide has already left m_slides, so its own links are not touched and remain for
    // a later restore.
    DropLinksTo(slide->GetPartName());
    if (notes) {
        bool shared = false;
        // The slide itself is gone from the vector, so only other users of the notes part count.
        // This reads the relationships of the remaining slides.
        for (const Ref<PPTXSlideBase>& other : m_slides) {
            RefPtr<String> otherNotes = other->GetRelatedPartName(m_package, kNotesSlideType);
            shared = shared || (otherNotes && PartKey(otherNotes.get()) == PartKey(notes.get()));
        }
        if (!shared)
            m_package.RemovePart(notes.get());
    }
    return true;
}

bool PPTXPresentation::IsLinkedFromOtherSlides(PPTXSlideBase& slide)
{
    // The test goes by slide-type relationships, without parsing any slide's tree, and a link of
    // the slide to itself does not count. A relationship counts even if no element uses it.
    const std::u16string key = PartKey(slide.GetPartName());
    for (const Ref<PPTXSlideBase>& part : m_slides) {
        if (part.get() == &slide)
            continue;
        for (const Ref<String>& name : part->GetRelatedPartNames(m_package, kSlideType)) {
            if (PartKey(name.get()) == key)
                return true;
        }
    }
    return false;
}

// Puts a deleted slide back under its old part name, but with a new slide id and a new
// relationship id. The checks come before the first edit, so a refused restore leaves the package
// as it was. An index past the end appends.
bool PPTXPresentation::RestoreSlide(uint32_t index, PPTXSlideBase& slide)
{
    Relationships* relationships = m_package.GetMainPartRelationships();
    PPTXContentTypes* contentTypes = m_package.GetPPTXContentTypes();
    String* name = slide.GetPartName();
    // Peeking does not read from the archive, so the tree and relationships must have been loaded
    // before the deletion. The name must still count as removed; if it has been given to a new
    // part, the restore is refused.
    if (!relationships || !contentTypes || !name || slide.GetKind() != PPTXPartKind::Slide || !slide.PeekXMLDocument()
        || !slide.PeekRelationships() || !m_package.IsPartRemoved(name))
        return false;
    // Neither the same object nor another part of that name, in any letter case, may be in the
    // deck already.
    for (const Ref<PPTXSlideBase>& other : m_slides) {
        if (other.get() == &slide || PartKey(other->GetPartName()) == PartKey(name))
            return false;
    }
    // The cast holds because the kind was tested above. Notes that DeleteSlide kept for another
    // slide do not count as removed and need no restoring.
    PPTXNotesSlide* notes = static_cast<PPTXSlide&>(slide).PeekNotesSlide();
    const bool notesRemoved = notes && notes->GetPartName() && m_package.IsPartRemoved(notes->GetPartName());
    if (notesRemoved && (!notes->PeekXMLDocument() || !notes->PeekRelationships()))
        return false;
    // Taken before any edit; 0 means the id range is full.
    const uint32_t id = GetNextSlideId();
    if (!id)
        return false;
    RefPtr<String> relationshipId = relationships->AddRelationship(RelationshipType(kSlideType).get(),
        PPTXRelationships::TargetFromPartToPart(m_package.GetMainPartName(), name).get());
    if (!relationshipId)
        return false;
    m_package.MarkPresentationRelationshipsChanged();
    XMLTag* list = GetOrCreateRootList(u"sldIdLst");
    const size_t count = m_slides.size();
    if (index > count)
        index = static_cast<uint32_t>(count);
    // The place is found through the element of the slide now at index, not by the index itself:
    // after one skipped entry at the front, slide 1 sits at position 2 of the list.
    uint32_t at
        = index < count ? static_cast<uint32_t>(list->GetSubTagIndex(m_slideTags[index])) : list->GetSubTagCount();
    XMLTag* entry = CreateIdEntry(*list, u"sldId", at, id, relationshipId.get());
    // Written from what they hold, whatever the archive kept of the names.
    auto putBack = [&](PPTXSlideBase& part, std::u16string_view type) {
        // Overrides name parts with a leading "/", while the part names held here have none.
        // AddNewPart ends the name's removed state, and the two marks make saving write the part
        // from its tree.
        contentTypes->AddPartNameOverride(
            String::Create(u"/" + std::u16string(part.GetPartName()->View())).get(), String::Create(type).get());
        m_package.AddNewPart(part.GetPartName());
        part.MarkChanged();
        part.MarkRelationshipsChanged();
    };
    putBack(slide, PPTXContentTypes::kSlide);
    // Notes that were not removed are still in the package with their override, so they are left
    // alone.
    if (notesRemoved)
        putBack(*notes, PPTXContentTypes::kNotesSlide);
    m_package.MarkContentTypesChanged();
    // The slide must carry the new relationship id, since DeleteSlide uses it to find the
    // relationship to delete.
    slide.SetupFromIdEntry(id, relationshipId);
    m_slides.insert(m_slides.begin() + index, Ref<PPTXSlideBase>(slide));
    m_slideTags.insert(m_slideTags.begin() + index, entry);
    m_bChanged = true;
    return true;
}

// Removes the remaining slides' links to a deleted part, both the relationships and the hyperlink
// elements that use them. Leaving either half would give an element without its relationship or a
// relationship to a part that is gone.
void PPTXPresentation::DropLinksTo(const String* deleted)
{
    const std::u16string key = PartKey(deleted);
    for (const Ref<PPTXSlideBase>& part : m_slides) {
        Relationships* relationships = part->GetRelationships(m_package);
        // The ids are collected first, as copies, and deleted afterwards; deleting during the walk
        // would shift the indices being walked.
        std::set<std::u16string> ids;
        for (uint32_t i = 0, count = relationships ? relationships->GetCount() : 0; i < count; ++i) {
            Relationship* relationship = relationships->GetRelationshipAt(i);
            if (!relationship->GetId() || !relationship->GetType() || relationship->GetType()->View() != kSlideType)
                continue;
            RefPtr<String> name = PPTXDocument::ResolveTarget(part->GetPartName(), *relationship);
            if (name && PartKey(name.get()) == key)
                ids.insert(std::u16string(relationship->GetId()->View()));
        }
        // Slides without such a link are left here, before their tree is parsed or anything is
        // marked, so they keep their original bytes.
        if (ids.empty())
            continue;
        for (const std::u16string& id : ids)
            relationships->DeleteRelationship(String::Create(id).get());
        part->MarkRelationshipsChanged();
        XMLDocument* tree = part->GetXMLDocument(m_package);
        XMLTag* root = tree ? tree->GetRootTag() : nullptr;
        if (!root || !root->HasName())
            continue;
        // Depth first with a stack of (element, next child); the scope
        // follows the descent.
        std::vector<std::pair<XMLTag*, XMLTag*>> links;
        // An explicit stack keeps the depth of the XML from using up the call stack.
        std::vector<std::pair<XMLTag*, uint32_t>> stack = { { root, 0 } };
        XMLNamespaceScope scope;
        scope.Enter(*root);
        while (!stack.empty()) {
            // Both names refer into the stack's last element, so they must not be used after the
            // push_back below, which may move the storage.
            auto& [tag, next] = stack.back();
            if (next >= tag->GetSubTagCount()) {
                // One Leave for each element taken off the stack, the root included, balances the
                // Enter made when it was put on.
                scope.Leave();
                stack.pop_back();
                continue;
            }
            // next is advanced before the descent, so coming back to this element goes on with the
            // following child.
            XMLTag* child = tag->GetSubTag(next++);
            scope.Enter(*child);
            if (scope.NameIs(*child, kDrawingML, u"hlinkClick") || scope.NameIs(*child, kDrawingML, u"hlinkHover")) {
                XMLAttribute* id = scope.FindAttribute(*child, kRelationshipsNS, u"id");
                if (id && ids.count(std::u16string(XMLAttribute::Unquote(id->ValueView()))))
                    links.push_back({ tag, child });
            }
            stack.push_back({ child, 0 });
        }
        // Links are deleted only after the walk, since removing a child during it would shift the
        // positions saved on the stack.
        for (const auto& [parent, link] : links)
            parent->DeleteSubTag(link);
        // The relationships were marked above; the tree is marked only if an element really went,
        // so otherwise it can be saved from its old bytes.
        if (!links.empty())
            part->MarkChanged();
    }
}

int64_t PPTXPresentation::FindSlideIndex(const PPTXSlideBase* slide) const
{
    // Compares objects, not names: a deleted slide that someone still holds gives -1, even if a
    // new slide has taken its name.
    for (size_t i = 0; i < m_slides.size(); ++i) {
        if (m_slides[i].get() == slide)
            return static_cast<int64_t>(i);
    }
    return -1;
}

int64_t PPTXPresentation::FindSlideIndexByLeafName(std::u16string_view leafName) const
{
    // The file name has to match exactly, letter case included, unlike the keys from PartKey.
    for (size_t i = 0; i < m_slides.size(); ++i) {
        if (m_slides[i]->GetLeafName() == leafName)
            return static_cast<int64_t>(i);
    }
    return -1;
}

// The root's children have a fixed order in the schema, so a missing list cannot simply be
// appended.
XMLTag* PPTXPresentation::GetOrCreateRootList(std::u16string_view local)
{
    XMLTag* root = m_tree->GetRootTag();
    XMLNamespaceScope scope;
    scope.Enter(*root);
    if (XMLTag* list = scope.FindSubTag(*root, kPresentationML, local))
        return list;
    // The lists' order in the root: masters, notes masters, handout
    // masters, slides; each new one goes after those before it.
    static constexpr std::u16string_view kOrder[]
        = { u"sldMasterIdLst", u"notesMasterIdLst", u"handoutMasterIdLst", u"sldIdLst" };
    // The rank counts the lists that must stand before this one: 1 for notes masters, 3 for
    // slides.
    size_t rank = 0;
    while (rank < std::size(kOrder) && kOrder[rank] != local)
        ++rank;
    // Ends up just after the last list that belongs before the new one. With the children
    // sldMasterIdLst, sldSz and notesSz, a new sldIdLst goes to position 1; with no earlier list
    // it becomes the first child.
    uint32_t at = 0;
    for (uint32_t i = 0; i < root->GetSubTagCount(); ++i) {
        XMLTag* child = root->GetSubTag(i);
        for (size_t r = 0; r < rank; ++r) {
            if (scope.NameIs(*child, kPresentationML, kOrder[r]))
                at = i + 1;
        }
    }
    return root->CreateSubTagEx(OpenXMLHelper::NameWithRootPrefix(*root, local).get(), false, at);
}

XMLTag* PPTXPresentation::CreateIdEntry(
    XMLTag& list, std::u16string_view local, uint32_t at, uint32_t id, String* relationshipId)
{
    XMLTag* root = m_tree->GetRootTag();
    XMLTag* entry = list.CreateSubTagEx(OpenXMLHelper::NameWithRootPrefix(*root, local).get(), false, at);
    // 0 means the entry gets no number, as for notes masters, whose entries carry only a
    // relationship id.
    if (id)
        entry->AddAttributeEx(KSTR("id"), String::CreateFromLatin1(std::to_string(id)).get(), false, true);
    XMLNamespaceScope scope;
    scope.Enter(*root);
    scope.Enter(list);
    std::u16string_view prefix;
    // An attribute without a prefix is in no namespace, so a default binding of the URI is of no
    // use here and counts as missing.
    if (!scope.PrefixForURI(kRelationshipsNS, prefix) || prefix.empty()) {
        // The root binds no prefix to relationships: the entry declares one.
        prefix = u"r";
        entry->AddAttributeEx(KSTR("xmlns:r"), String::Create(kRelationshipsNS).get(), false, true);
    }
    entry->AddAttributeEx(String::Create(prefix).get(), KSTR("id"), relationshipId, true, true);
    return entry;
}

// Builds a slide's tree from fixed text and, on request, adds an empty copy of the layout's
// placeholders. Without a layout, or when the layout's tree cannot be read, the bare slide is
// returned; null means that the text did not parse.
RefPtr<XMLDocument> PPTXPresentation::CreateSlideDocument(
    const OpenXMLDocument& package, PPTXSlideBase* layout, bool copyPlaceholders)
{
    std::u16string text = kNewPartStart;
    text += u"<p:sld";
    text += kNewPartNamespaces;
    text += u"><p:cSld><p:spTree>";
    text += kGroupProperties;
    text += u"</p:spTree><p:extLst><p:ext uri=\"{BB962C8B-B14F-4D97-AF65-F5344CB8AC3E}\">"
            u"<p14:creationId xmlns:p14=\"http://schemas.microsoft.com/office/powerpoint/2010/main\" "
            u"val=\"2757852184\"/></p:ext></p:extLst></p:cSld>"
            u"<p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr></p:sld>";
    RefPtr<XMLDocument> tree = XMLHelper::ParseXML(String::Create(text).get(), false, true);
    if (!tree || !layout || !copyPlaceholders)
        return tree;
    XMLTag* root = tree->GetRootTag();
    // Relies on the literal above, where cSld is the root's first child and spTree the first child
    // of cSld.
    XMLTag* shapes = root->GetSubTag(0)->GetSubTag(0);
    XMLDocument* layoutTree = layout->GetXMLDocument(package);
    XMLTag* layoutRoot = layoutTree ? layoutTree->GetRootTag() : nullptr;
    if (!layoutRoot)
        return tree;
    XMLNamespaceScope scope;
    // The shapes come from the layout, so their names are resolved with the layout's prefixes, not
    // the new slide's.
    scope.Enter(*layoutRoot);
    for (XMLTag* shape : layout->GetPlaceholderShapes(package)) {
        XMLTag* placeholder = PPTXSlideBase::GetShapePlaceholderTag(scope, *shape);
        RefPtr<String> type = placeholder->GetUnquotedAttributeValue(KSTR("type"));
        // Date, footer and slide number placeholders are not carried over. A placeholder without a
        // type attribute is copied.
        if (type && (type->View() == u"dt" || type->View() == u"ftr" || type->View() == u"sldNum"))
            continue;
        scope.Enter(*shape);
        XMLTag* properties = scope.FindSubTag(*shape, kPresentationML, u"nvSpPr");
        scope.Leave();
        XMLTag* copy = shapes->CreateSubTag(KSTR("p:sp"), false);
        // Cloning leaves the layout's own tree untouched. Only these non-visual properties are
        // taken, not the layout's text or formatting.
        Ref<XMLTag> clone = properties->Clone();
        // The layout may bind its prefixes otherwise than the new part: the
        // copy carries each declaration of the layout's root that differs.
        for (uint32_t i = 0; i < layoutRoot->GetAttributeCount(); ++i) {
            XMLAttribute* declaration = layoutRoot->GetAttribute(i);
            std::u16string_view name = declaration->NameView();
            // Keeps the default declaration and the prefixed ones, and passes over the root's
            // other attributes.
            if (name != u"xmlns" && name.substr(0, 6) != u"xmlns:")
                continue;
            XMLAttribute* ours = root->FindAttribute(String::Create(name).get());
            // If the layout binds a14 and the new slide does not, the clone gets that declaration.
            // One the clone already has is left, since the nearer binding is the one in force.
            if ((!ours || ours->ValueView() != declaration->ValueView())
                && !clone->FindAttribute(String::Create(name).get()))
                clone->AddAttributeEx(String::Create(name).get(),
                    String::Create(XMLAttribute::Unquote(declaration->ValueView())).get(), false, true);
        }
        copy->AddTag(std::move(clone), true);
        // Left empty, so position and size are inherited from the layout's placeholder. The
        // children are made in the order the schema wants: nvSpPr, spPr, txBody.
        copy->CreateSubTag(KSTR("p:spPr"), false);
        XMLTag* body = copy->CreateSubTag(KSTR("p:txBody"), false);
        body->CreateSubTag(KSTR("a:bodyPr"), false);
        body->CreateSubTag(KSTR("a:lstStyle"), false);
        // A text body needs at least one paragraph, so an empty one is written with only its end
        // properties.
        XMLTag* paragraph = body->CreateSubTag(KSTR("a:p"), false);
        paragraph->CreateSubTag(KSTR("a:endParaRPr"), false)->AddAttributeEx(KSTR("lang"), KSTR("en-GB"), false, true);
    }
    return tree;
}

RefPtr<XMLDocument> PPTXPresentation::CreateNotesSlideDocument()
{
    // Three placeholders are written: slide image, notes body and slide number. The number is a
    // field, so its text "1" is only a stored value that applications replace when showing the
    // page.
    std::u16string text = kNewPartStart;
    text += u"<p:notes";
    text += kNewPartNamespaces;
    text += u"><p:cSld><p:spTree>";
    text += kGroupProperties;
    text += u"<p:sp><p:nvSpPr><p:cNvPr id=\"2\" name=\"Slide Image Placeholder 1\"/><p:cNvSpPr>"
            u"<a:spLocks noGrp=\"1\" noRot=\"1\" noChangeAspect=\"1\"/></p:cNvSpPr>"
            u"<p:nvPr><p:ph type=\"sldImg\"/></p:nvPr></p:nvSpPr><p:spPr/></p:sp>"
            u"<p:sp><p:nvSpPr><p:cNvPr id=\"3\" name=\"Notes Placeholder 2\"/><p:cNvSpPr>"
            u"<a:spLocks noGrp=\"1\"/></p:cNvSpPr><p:nvPr><p:ph type=\"body\" idx=\"1\"/></p:nvPr></p:nvSpPr>"
            u"<p:spPr/><p:txBody><a:bodyPr><a:normAutofit/></a:bodyPr><a:lstStyle/>"
            u"<a:p><a:endParaRPr lang=\"en-GB\"/></a:p></p:txBody></p:sp>"
            u"<p:sp><p:nvSpPr><p:cNvPr id=\"4\" name=\"Slide Number Placeholder 3\"/><p:cNvSpPr>"
            u"<a:spLocks noGrp=\"1\"/></p:cNvSpPr>"
            u"<p:nvPr><p:ph type=\"sldNum\" sz=\"quarter\" idx=\"10\"/></p:nvPr></p:nvSpPr><p:spPr/>"
            u"<p:txBody><a:bodyPr/><a:lstStyle/><a:p>"
            u"<a:fld id=\"{63F74A95-F5C2-496C-971F-E04CA8C2CFC2}\" type=\"slidenum\">"
            u"<a:rPr lang=\"en-GB\" smtClean=\"0\"/><a:t>1</a:t></a:fld><a:endParaRPr lang=\"en-GB\"/></a:p>"
            u"</p:txBody></p:sp></p:spTree></p:cSld><p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr></p:notes>";
    return XMLHelper::ParseXML(String::Create(text).get(), false, true);
}

// Adds a slide before the one now at index, or at the end when index is past it. Returns null if a
// name, an id, the tree or the relationship cannot be had; the result is borrowed from the slide
// list.
PPTXSlide* PPTXPresentation::NewSlide(uint32_t index, PPTXSlideBase* layout, bool copyPlaceholders)
{
    Relationships* relationships = m_package.GetMainPartRelationships();
    PPTXContentTypes* contentTypes = m_package.GetPPTXContentTypes();
    // Without a layout the first layout of the first master is used; if there is none, the slide
    // is made without a layout relationship or placeholders.
    if (!layout && !m_masters.empty() && !m_masters.front()->GetLayouts(m_package).empty())
        layout = m_masters.front()->GetLayouts(m_package).front().get();
    RefPtr<String> name = m_package.GetNextUniqueSlideFilename();
    uint32_t id = GetNextSlideId();
    RefPtr<XMLDocument> tree = CreateSlideDocument(m_package, layout, copyPlaceholders);
    // Tested before the first edit, so a failure here leaves no half-registered slide behind.
    if (!relationships || !contentTypes || !name || !id || !tree)
        return nullptr;
    // Targets are written relative to the part that owns the relationship, here the presentation
    // part and further down the slide itself.
    RefPtr<String> relationshipId = relationships->AddRelationship(RelationshipType(kSlideType).get(),
        PPTXRelationships::TargetFromPartToPart(m_package.GetMainPartName(), name.get()).get());
    if (!relationshipId)
        return nullptr;
    m_package.MarkPresentationRelationshipsChanged();

    XMLTag* list = GetOrCreateRootList(u"sldIdLst");
    size_t count = m_slides.size();
    if (index > count)
        index = static_cast<uint32_t>(count);
    // Before the entry of the slide now at index, else after the last
    // entry of the list (entries the model skipped stay where they are).
    uint32_t at
        = index < count ? static_cast<uint32_t>(list->GetSubTagIndex(m_slideTags[index])) : list->GetSubTagCount();
    XMLTag* entry = CreateIdEntry(*list, u"sldId", at, id, relationshipId.get());

    Ref<PPTXRelationships> slideRelationships = PPTXRelationships::Create();
    slideRelationships->GetOrCreateXMLDocument();
    if (layout)
        slideRelationships->AddRelationship(RelationshipType(kSlideLayoutType).get(),
            PPTXRelationships::TargetFromPartToPart(name.get(), layout->GetPartName()).get());
    contentTypes->AddPartNameOverride(
        String::Create(u"/" + std::u16string(name->View())).get(), String::Create(PPTXContentTypes::kSlide).get());
    m_package.MarkContentTypesChanged();
    // The name may be that of a slide deleted earlier; this lifts its removal so that the new part
    // is written.
    m_package.AddNewPart(name.get());

    // name is given up here, so the uses of it have to stand above this line.
    Ref<PPTXSlideBase> slide = PPTXSlideBase::Create(PPTXPartKind::Slide, name.releaseNonNull());
    slide->SetupFromIdEntry(id, relationshipId);
    slide->SetXMLDocument(tree.releaseNonNull());
    slide->SetRelationships(std::move(slideRelationships));
    // Slide and element go in at the same index to keep the two vectors parallel.
    m_slides.insert(m_slides.begin() + index, slide);
    m_slideTags.insert(m_slideTags.begin() + index, entry);
    m_bChanged = true;
    return static_cast<PPTXSlide*>(slide.get());
}

// The caller supplies the tree. The master's relationships start out empty, so whatever the tree
// refers to still has to be added to them.
PPTXSlideBase* PPTXPresentation::NewNotesMaster(uint32_t index, Ref<XMLDocument> tree)
{
    Relationships* relationships = m_package.GetMainPartRelationships();
    PPTXContentTypes* contentTypes = m_package.GetPPTXContentTypes();
    RefPtr<String> name = m_package.GetNextUniqueNotesMasterFilename();
    if (!relationships || !contentTypes || !name)
        return nullptr;
    RefPtr<String> relationshipId = relationships->AddRelationship(RelationshipType(kNotesMasterType).get(),
        PPTXRelationships::TargetFromPartToPart(m_package.GetMainPartName(), name.get()).get());
    if (!relationshipId)
        return nullptr;
    m_package.MarkPresentationRelationshipsChanged();
    XMLTag* list = GetOrCreateRootList(u"notesMasterIdLst");
    // Clamped to the elements of the list, while the model's index is clamped separately below:
    // the list may hold entries the model skipped. The 0 leaves out the number.
    CreateIdEntry(*list, u"notesMasterId", std::min<uint32_t>(index, list->GetSubTagCount()), 0, relationshipId.get());
    m_bChanged = true;

    Ref<PPTXRelationships> masterRelationships = PPTXRelationships::Create();
    masterRelationships->GetOrCreateXMLDocument();
    contentTypes->AddPartNameOverride(String::Create(u"/" + std::u16string(name->View())).get(),
        String::Create(PPTXContentTypes::kNotesMaster).get());
    m_package.MarkContentTypesChanged();
    m_package.AddNewPart(name.get());

    Ref<PPTXSlideBase> master = PPTXSlideBase::Create(PPTXPartKind::NotesMaster, name.releaseNonNull());
    master->SetupFromIdEntry(0, relationshipId);
    master->SetXMLDocument(std::move(tree));
    master->SetRelationships(std::move(masterRelationships));
    index = std::min<uint32_t>(index, static_cast<uint32_t>(m_notesMasters.size()));
    m_notesMasters.insert(m_notesMasters.begin() + index, master);
    return master.get();
}

// Returns the slide's existing notes if it has some, so calling twice does not add a second part.
// With no notes master given, the presentation's first is tried; if that is missing too, the notes
// are made without a master relationship.
PPTXNotesSlide* PPTXPresentation::NewNotesSlide(PPTXSlide& slide, PPTXSlideBase* notesMaster)
{
    if (PPTXNotesSlide* notes = slide.GetNotesSlide(m_package))
        return notes;
    if (!notesMaster)
        notesMaster = GetNotesMaster(0);
    Relationships* slideRelationships = slide.GetRelationships(m_package);
    PPTXContentTypes* contentTypes = m_package.GetPPTXContentTypes();
    RefPtr<String> name = m_package.GetNextUniqueNotesSlideFilename();
    RefPtr<XMLDocument> tree = CreateNotesSlideDocument();
    // The slide must belong to this deck; notes for a deleted slide that is merely still held are
    // refused.
    if (!slideRelationships || !contentTypes || !name || !tree || FindSlideIndex(&slide) < 0)
        return nullptr;
    // Called for a slide read from the archive too, before the new relationship is added to its
    // list.
    slideRelationships->GetOrCreateXMLDocument();
    RefPtr<String> relationshipId = slideRelationships->AddRelationship(RelationshipType(kNotesSlideType).get(),
        PPTXRelationships::TargetFromPartToPart(slide.GetPartName(), name.get()).get());
    if (!relationshipId)
        return nullptr;
    slide.MarkRelationshipsChanged();

    Ref<PPTXRelationships> notesRelationships = PPTXRelationships::Create();
    notesRelationships->GetOrCreateXMLDocument();
    if (notesMaster)
        notesRelationships->AddRelationship(RelationshipType(kNotesMasterType).get(),
            PPTXRelationships::TargetFromPartToPart(name.get(), notesMaster->GetPartName()).get());
    // The link runs both ways: the slide names its notes above, and the notes name their slide
    // here.
    notesRelationships->AddRelationship(RelationshipType(kSlideType).get(),
        PPTXRelationships::TargetFromPartToPart(name.get(), slide.GetPartName()).get());
    contentTypes->AddPartNameOverride(
        String::Create(u"/" + std::u16string(name->View())).get(), String::Create(PPTXContentTypes::kNotesSlide).get());
    m_package.MarkContentTypesChanged();
    m_package.AddNewPart(name.get());

    Ref<PPTXSlideBase> part = PPTXSlideBase::Create(PPTXPartKind::NotesSlide, name.releaseNonNull());
    auto* notes = static_cast<PPTXNotesSlide*>(part.get());
    // Notes slides have no entry in the presentation's lists, hence the number 0; the relationship
    // id is the one in the slide's relationships.
    notes->SetupFromIdEntry(0, relationshipId);
    notes->SetXMLDocument(tree.releaseNonNull());
    notes->SetRelationships(std::move(notesRelationships));
    notes->SetNotesMaster(notesMaster);
    // The local reference ends with this method, so the returned pointer stays valid only because
    // the slide now holds the notes.
    slide.SetNotesSlide(notes);
    return notes;
}

// A slide without notes counts as success. The part's name is resolved first, because it can no
// longer be found once the relationship is deleted.
bool PPTXPresentation::DeleteNotesSlide(PPTXSlide& slide)
{
    RefPtr<String> name = slide.GetRelatedPartName(m_package, kNotesSlideType);
    if (!name)
        return true;
    m_package.RemovePart(name.get());
    if (Relationships* relationships = slide.GetRelationships(m_package)) {
        relationships->DeleteRelationshipByType(RelationshipType(kNotesSlideType).get());
        slide.MarkRelationshipsChanged();
    }
    // Clears the slide's cached notes, so that NewNotesSlide does not hand out the removed part.
    slide.SetNotesSlide(nullptr);
    return true;
}

} // namespace kelmo
