#include "Engine/PPTX/PPTXPresentation.h"

#include "Engine/Base/XML/XMLAttribute.h"
#include "Engine/Base/XML/XMLNamespaceScope.h"
#include "Engine/PPTX/PPTXDocument.h"
#include "Platform/Foundation/Unicode.h"

#include <set>
#include <string>

namespace kelmo {

namespace {

constexpr std::u16string_view kPresentationML = u"http://schemas.openxmlformats.org/presentationml/2006/main";
constexpr std::u16string_view kRelationshipsNS = u"http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr std::u16string_view kSlideType = u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/slide";
constexpr std::u16string_view kSlideMasterType
    = u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/slideMaster";
constexpr std::u16string_view kNotesMasterType
    = u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/notesMaster";

// Decimal digits only, within the slide-id range; 0 otherwise.
uint32_t ParseListId(std::u16string_view text)
{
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
    std::u16string_view view = name->View();
    if (!view.empty() && view.front() == u'/')
        view.remove_prefix(1);
    return Unicode::FoldCase(view);
}

} // namespace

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
    for (uint32_t i = 0; i < root->GetSubTagCount(); ++i) {
        XMLTag* list = root->GetSubTag(i);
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
            scope.Enter(*entry);
            XMLAttribute* rid = scope.FindAttribute(*entry, kRelationshipsNS, u"id");
            RefPtr<String> id = rid ? RefPtr<String>(rid->GetUnquotedValue(true)) : nullptr;
            scope.Leave();
            Relationship* relationship = relationships && id ? relationships->FindRelationshipForID(id.get()) : nullptr;
            if (!relationship || !relationship->GetType() || relationship->GetType()->View() != type)
                continue;
            RefPtr<String> name = PPTXDocument::ResolveTarget(mainPart, *relationship);
            if (!name || !seen.insert(PartKey(name.get())).second)
                continue;
            XMLAttribute* plainId = entry->FindAttribute(KSTR("id"));
            // Master ids lie above the slide-id range.
            uint32_t number = plainId ? PPTXSlideBase::ParseId(XMLAttribute::Unquote(plainId->ValueView())) : 0;
            Ref<PPTXSlideBase> part = PPTXSlideBase::Create(kind, name.releaseNonNull());
            part->SetupFromIdEntry(number, id);
            target->push_back(part);
            if (kind == PPTXPartKind::Slide)
                presentation->m_slideTags.push_back(entry);
        }
        scope.Leave();
    }
    return presentation;
}

XMLTag* PPTXPresentation::GetSlideIdList() const
{
    XMLTag* root = m_tree->GetRootTag();
    XMLNamespaceScope scope;
    scope.Enter(*root);
    return scope.FindSubTag(*root, kPresentationML, u"sldIdLst");
}

uint32_t PPTXPresentation::GetNextSlideId() const
{
    // Every id in the list counts, modelled or not.
    std::set<uint32_t> used;
    if (XMLTag* list = GetSlideIdList()) {
        for (uint32_t i = 0; i < list->GetSubTagCount(); ++i) {
            XMLAttribute* id = list->GetSubTag(i)->FindAttribute(KSTR("id"));
            if (uint32_t number = id ? ParseListId(XMLAttribute::Unquote(id->ValueView())) : 0)
                used.insert(number);
        }
    }
    uint32_t largest = used.empty() ? 0 : *used.rbegin();
    if (largest < kFirstSlideId)
        return kFirstSlideId;
    if (largest < kLastSlideId)
        return largest + 1;
    // The range's end is reached: the smallest free id.
    uint32_t candidate = kFirstSlideId;
    for (uint32_t id : used) {
        if (id < candidate)
            continue;
        if (id != candidate)
            return candidate;
        ++candidate;
    }
    return candidate <= kLastSlideId && candidate != largest ? candidate : 0;
}

bool PPTXPresentation::MoveSlide(uint32_t index, uint32_t newIndex)
{
    size_t count = m_slides.size();
    if (index >= count)
        return false;
    if (newIndex > count)
        newIndex = static_cast<uint32_t>(count);
    if (newIndex == index || newIndex == index + 1)
        return true;
    XMLTag* list = GetSlideIdList();
    XMLTag* tag = m_slideTags[index];
    if (!list)
        return false;
    // The element goes before the element of the slide now at newIndex, or
    // right after the last slide's element.
    XMLTag* before = newIndex < count ? m_slideTags[newIndex] : nullptr;
    RefPtr<XMLTag> moved = list->RemoveSubTag(tag);
    if (!moved)
        return false;
    // (Moving to the end, the last slide is another one.)
    int32_t at = before ? list->GetSubTagIndex(before) : list->GetSubTagIndex(m_slideTags.back()) + 1;
    list->InsertTag(moved.releaseNonNull(), static_cast<uint32_t>(at < 0 ? list->GetSubTagCount() : at), true);

    Ref<PPTXSlideBase> slide = m_slides[index];
    m_slides.erase(m_slides.begin() + index);
    m_slideTags.erase(m_slideTags.begin() + index);
    uint32_t to = newIndex > index ? newIndex - 1 : newIndex;
    m_slides.insert(m_slides.begin() + to, slide);
    m_slideTags.insert(m_slideTags.begin() + to, tag);
    m_bChanged = true;
    return true;
}

bool PPTXPresentation::DeleteSlide(uint32_t index)
{
    if (index >= m_slides.size())
        return false;
    Ref<PPTXSlideBase> slide = m_slides[index];
    XMLTag* list = GetSlideIdList();
    if (list)
        list->DeleteSubTag(m_slideTags[index]);
    m_slides.erase(m_slides.begin() + index);
    m_slideTags.erase(m_slideTags.begin() + index);
    m_bChanged = true;

    // Its notes slide goes with it, unless another slide still uses it.
    RefPtr<String> notes = slide->GetRelatedPartName(
        m_package, u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/notesSlide");
    if (Relationships* relationships = m_package.GetMainPartRelationships()) {
        relationships->DeleteRelationship(slide->GetRelationshipId());
        m_package.MarkPresentationRelationshipsChanged();
    }
    m_package.RemovePart(slide->GetPartName());
    if (notes) {
        bool shared = false;
        for (const Ref<PPTXSlideBase>& other : m_slides) {
            RefPtr<String> otherNotes = other->GetRelatedPartName(
                m_package, u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/notesSlide");
            shared = shared || (otherNotes && PartKey(otherNotes.get()) == PartKey(notes.get()));
        }
        if (!shared)
            m_package.RemovePart(notes.get());
    }
    return true;
}

} // namespace kelmo
