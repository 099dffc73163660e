/*
 * Sorts the parts of a presentation package by content type into single slots and lists, and finds
 * a part again by its name. AddPartNameOverride builds a part and lets Track choose its place;
 * what Track refuses goes to the base class. FindPartByName and RemovePart ask the base first and
 * then walk the same slots and lists. RemoveAllOverridesNamed uses both to clear the tracking,
 * then deletes the matching elements from the XML tree. GetNextFreePartName counts what is tracked
 * to bound its search for an unused number.
 */
#include "Engine/PPTX/PPTXContentTypes.h"

#include "Engine/Base/XML/XMLAttribute.h"
#include "Engine/Base/XML/XMLNamespaceScope.h"
#include "Engine/Base/Zip/ZipFile.h"
#include "Engine/OpenXML/OpenXMLDocument.h"
#include "Engine/OpenXML/OpenXMLHelper.h"
#include "Engine/OpenXML/OpenXMLNamespaces.h"
#include "Platform/Foundation/Unicode.h"

namespace kelmo {

namespace {

// A null on either side matches nothing, not even another null, so an empty slot is not taken for
// a match. "/ppt/slides/Slide1.xml" and "ppt/slides/slide1.xml" are the same name here.
bool SameName(const String* a, const String* b)
{
    return a && b
        && Unicode::EqualsIgnoringCase(
            OpenXMLHelper::WithoutLeadingSlash(a->View()), OpenXMLHelper::WithoutLeadingSlash(b->View()));
}

} // namespace

// The pointers lead to the members themselves, so RemovePart can erase through them. Both
// overloads must name the same lists, or a part could be found and yet not be removable.
std::vector<std::vector<Ref<ContentTypePart>>*> PPTXContentTypes::Lists()
{
    return { &m_pSlideMasters, &m_pSlideLayouts, &m_pNotesMasters_, &m_pNotesSlides, &m_pSlides };
}

std::vector<const std::vector<Ref<ContentTypePart>>*> PPTXContentTypes::Lists() const
{
    return { &m_pSlideMasters, &m_pSlideLayouts, &m_pNotesMasters_, &m_pNotesSlides, &m_pSlides };
}

// The slots assigned here keep only the last part of their type. The lists append without looking
// for duplicates, so the same part tracked twice leaves two entries.
bool PPTXContentTypes::Track(ContentTypePart* part)
{
    if (!part || !part->GetContentType())
        return false;
    std::u16string_view type = part->GetContentType()->View();
    auto is = [&](std::u16string_view candidate) { return Unicode::EqualsIgnoringCase(type, candidate); };
    if (is(kPresentationStyles))
        SetStyles(part);
    else if (is(kPresentation) || is(kMacroEnabledPresentation))
        m_pPresentation = part;
    else if (is(kSlideMaster))
        m_pSlideMasters.push_back(Ref<ContentTypePart>(*part));
    else if (is(kSlideLayout))
        m_pSlideLayouts.push_back(Ref<ContentTypePart>(*part));
    else if (is(kNotesMaster))
        m_pNotesMasters_.push_back(Ref<ContentTypePart>(*part));
    else if (is(kNotesSlide))
        m_pNotesSlides.push_back(Ref<ContentTypePart>(*part));
    else if (is(kSlide))
        m_pSlides.push_back(Ref<ContentTypePart>(*part));
    else if (is(kPresProps))
        m_pPresProps = part;
    else if (is(kViewProps))
        m_pViewProps = part;
    else if (is(kTableStyles))
        m_pTableStyles = part;
    else
        return false;
    return true;
}

void PPTXContentTypes::AddPartNameOverride(const String* name, const String* contentType)
{
    if (!name || !contentType)
        return;
    Ref<ContentTypePart> part = ContentTypePart::Create(name->Copy(), contentType->Copy());
    // The answer decides who handles the override: the base for a type Track does not know,
    // CreateOverrideTag below for the others.
    if (!Track(part.get())) {
        ContentTypes::AddPartNameOverride(name, contentType);
        return;
    }
    CreateOverrideTag(*part);
}

void PPTXContentTypes::RemoveAllOverridesNamed(const String* name)
{
    if (!name)
        return;
    // One name can be tracked several times, so the search repeats until nothing is found. Without
    // the break, a part that is found but cannot be removed would make the loop endless.
    while (ContentTypePart* part = FindPartByName(name)) {
        if (!RemovePart(part))
            break;
    }
    XMLDocument* tree = GetXMLDocument();
    XMLTag* root = tree ? tree->GetRootTag() : nullptr;
    if (!root)
        return;
    XMLNamespaceScope scope;
    scope.Enter(*root);
    // Counting down keeps the indexes still to be visited valid after a deletion.
    for (uint32_t i = root->GetSubTagCount(); i-- > 0;) {
        XMLTag* child = root->GetSubTag(i);
        if (!scope.NameIs(*child, OpenXMLNamespaces::kContentTypes, u"Override"))
            continue;
        RefPtr<String> partName = child->GetUnquotedAttributeValue(KSTR("PartName"));
        if (SameName(partName.get(), name))
            root->DeleteSubTag(child);
    }
}

ContentTypePart* PPTXContentTypes::FindPartByName(const String* name) const
{
    if (ContentTypePart* part = ContentTypes::FindPartByName(name))
        return part;
    if (SameName(NameOf(m_pPresentation.get()), name))
        return m_pPresentation.get();
    for (const std::vector<Ref<ContentTypePart>>* list : Lists()) {
        for (const Ref<ContentTypePart>& part : *list) {
            if (SameName(part->GetPath(), name))
                return part.get();
        }
    }
    for (const RefPtr<ContentTypePart>* field : { &m_pPresProps, &m_pViewProps, &m_pTableStyles }) {
        if (SameName(NameOf(field->get()), name))
            return field->get();
    }
    return nullptr;
}

// Compares by address, not by name, and forgets one entry per call. It returns straight after the
// erase, which invalidates iterators into that list.
bool PPTXContentTypes::RemovePart(ContentTypePart* part)
{
    if (!part)
        return false;
    if (ContentTypes::RemovePart(part))
        return true;
    if (m_pPresentation.get() == part) {
        m_pPresentation = nullptr;
        return true;
    }
    for (std::vector<Ref<ContentTypePart>>* list : Lists()) {
        for (auto it = list->begin(); it != list->end(); ++it) {
            if (it->get() == part) {
                list->erase(it);
                return true;
            }
        }
    }
    for (RefPtr<ContentTypePart>* field : { &m_pPresProps, &m_pViewProps, &m_pTableStyles }) {
        if (field->get() == part) {
            *field = nullptr;
            return true;
        }
    }
    return false;
}

RefPtr<String> PPTXContentTypes::GetNextFreePartName(const String* format, uint32_t first,
    const std::function<bool(const String*)>& alsoTaken, uint64_t alsoTakenCount) const
{
    // Each taken name rules out at most one number: the tree's elements, the
    // archive's entries, every tracked part and the names alsoTaken knows
    // bound the search.
    uint64_t limit = GetOverrideCount() + GetThemePartCount() + alsoTakenCount + 8;
    for (const std::vector<Ref<ContentTypePart>>* list : Lists())
        limit += list->size();
    if (GetXMLDocument())
        limit += GetXMLDocument()->GetRootTag()->GetSubTagCount();
    if (GetPackage() && GetPackage()->GetZipFile())
        limit += GetPackage()->GetZipFile()->GetCount();
    // Tries up to limit + 1 numbers: from 2 with a limit of 10, those are 2 to 12. The 64-bit
    // counter can pass UINT32_MAX and end the loop, where a 32-bit one would wrap to 0.
    for (uint64_t n = first; n <= first + limit && n <= UINT32_MAX; ++n) {
        RefPtr<String> candidate = Relationships::FormatNumbered(format, static_cast<uint32_t>(n));
        if (!candidate)
            return nullptr;
        if (!IsPartNameTaken(candidate.get()) && !(alsoTaken && alsoTaken(candidate.get())))
            return candidate;
    }
    return nullptr;
}

} // namespace kelmo
