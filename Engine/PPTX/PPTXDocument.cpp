/*
 * Opens a presentation package, tracks parts added and removed, finds unused part names, and
 * assembles the entries of a saved archive. ReadFormatParts checks the main part's content type
 * before it builds the presentation model. Edits reach the save through shared state:
 * m_removedParts holds names to drop, m_newMedia pictures to add, and m_bContentTypesChanged
 * forces the content types out. Key gives part names the one form in which these sets and the save
 * compare them. GetSaveZipFiles first collects changed trees and an order of names, then emits
 * each name once, from its tree or from the bytes read.
 */
#include "Engine/PPTX/PPTXDocument.h"

#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/Base/XML/XMLAttribute.h"
#include "Engine/Base/XML/XMLNamespaceScope.h"
#include "Engine/OpenXML/OpenXMLHelper.h"
#include "Engine/OpenXML/OpenXMLNamespaces.h"
#include "Engine/PPTX/PPTXNames.h"
#include "Platform/Foundation/Unicode.h"

#include <algorithm>
#include <vector>

namespace kelmo {

namespace {

// This type and the macro-enabled one below are the only main part types that ReadFormatParts
// accepts.
constexpr std::u16string_view kPresentationMain
    = u"application/vnd.openxmlformats-officedocument.presentationml.presentation.main+xml";
constexpr std::u16string_view kMacroEnabledMain = u"application/vnd.ms-powerpoint.presentation.macroEnabled.main+xml";
// Slide shows and templates are listed only so that ReadFormatParts can give a more exact reason
// when it refuses them.
constexpr std::u16string_view kSlideShowMains[] = {
    u"application/vnd.openxmlformats-officedocument.presentationml.slideshow.main+xml",
    u"application/vnd.ms-powerpoint.slideshow.macroEnabled.main+xml",
};
constexpr std::u16string_view kTemplateMains[] = {
    u"application/vnd.openxmlformats-officedocument.presentationml.template.main+xml",
    u"application/vnd.ms-powerpoint.template.macroEnabled.main+xml",
};

} // namespace

PPTXDocument::~PPTXDocument() = default;

// The result is for comparing, not for display: "/ppt/slides/Slide1.xml" becomes
// "ppt/slides/slide1.xml". A null name gives the empty key, so callers that must tell null from a
// name check it first.
std::u16string PPTXDocument::Key(const String* partName)
{
    if (!partName)
        return {};
    return Unicode::FoldCase(OpenXMLHelper::WithoutLeadingSlash(partName->View()));
}

// PossiblyRetainContentTypePart can track presentation parts only in an object of this class; with
// another ContentTypes its cast gives null and the part is refused.
RefPtr<ContentTypes> PPTXDocument::CreateContentTypes()
{
    return PPTXContentTypes::Create(this);
}

Ref<Relationships> PPTXDocument::CreateRelationships()
{
    return PPTXRelationships::Create();
}

// The package-wide kinds get the first try, and Track sees only what RetainPackagePart refuses.
// False means that neither kept the part.
bool PPTXDocument::PossiblyRetainContentTypePart(ContentTypePart* part, ContentTypes& contentTypes)
{
    if (RetainPackagePart(part, contentTypes))
        return true;
    auto* pptx = DynamicCast<PPTXContentTypes>(&contentTypes);
    return pptx && pptx->Track(part);
}

// Looks for a free name by testing each candidate against the parts in memory and their
// relationship targets, on top of what the content types object checks itself. It peeks at
// relationships and notes slides, so that asking for a name loads none of them.
RefPtr<String> PPTXDocument::NextFreeName(const char16_t* format, uint32_t first) const
{
    PPTXContentTypes* contentTypes = GetPPTXContentTypes();
    if (!contentTypes)
        return nullptr;
    // Relationship sets that may name a part the archive and the content
    // types do not know (yet): the presentation's and those of every part
    // loaded so far, each with its source.
    std::vector<std::pair<const String*, const Relationships*>> sets;
    // Both vectors borrow their pointers from the loaded parts and serve only for the length of
    // this call.
    std::vector<const String*> held;
    uint64_t count = 0;
    // A null set means the relationships are not loaded; it adds neither names nor to the count.
    auto addSet = [&](const String* source, const Relationships* set) {
        if (set) {
            sets.push_back({ source, set });
            count += set->GetCount();
        }
    };
    addSet(GetMainPartName(), GetMainPartRelationships());
    if (PPTXPresentation* presentation = m_pPresentation.get()) {
        auto addPart = [&](PPTXSlideBase* part) {
            held.push_back(part->GetPartName());
            addSet(part->GetPartName(), part->PeekRelationships());
        };
        for (uint32_t i = 0; i < presentation->GetSlideMasterCount(); ++i)
            addPart(presentation->GetSlideMaster(i));
        for (uint32_t i = 0; i < presentation->GetNotesMasterCount(); ++i)
            addPart(presentation->GetNotesMaster(i));
        for (uint32_t i = 0; i < presentation->GetSlideCount(); ++i) {
            auto* slide = static_cast<PPTXSlide*>(presentation->GetSlide(i));
            addPart(slide);
            if (PPTXNotesSlide* notes = slide->PeekNotesSlide())
                addPart(notes);
        }
    }
    // The count must cover each name that taken can report, held parts as well as relationship
    // targets, because the search bound grows by it. Too low a count could end the search before a
    // free number is reached.
    count += held.size();
    auto taken = [&](const String* name) {
        std::u16string key = Key(name);
        for (const String* part : held) {
            if (Key(part) == key)
                return true;
        }
        for (const auto& [source, set] : sets) {
            for (uint32_t i = 0; i < set->GetCount(); ++i) {
                // A relationship whose target does not resolve to a part name takes up no name.
                RefPtr<String> target = ResolveTarget(source, *set->GetRelationshipAt(i));
                if (target && Key(target.get()) == key)
                    return true;
            }
        }
        return false;
    };
    return contentTypes->GetNextFreePartName(String::Create(format).get(), first, taken, count);
}

// Numbering starts at 2, so slide1.xml is not offered even when it is free.
RefPtr<String> PPTXDocument::GetNextUniqueSlideFilename() const
{
    return NextFreeName(u"ppt/slides/slide%d.xml", 2);
}

RefPtr<String> PPTXDocument::GetNextUniqueNotesMasterFilename() const
{
    return NextFreeName(u"ppt/notesMasters/notesMaster%d.xml", 2);
}

RefPtr<String> PPTXDocument::GetNextUniqueNotesSlideFilename() const
{
    return NextFreeName(u"ppt/notesSlides/notesSlide%d.xml", 1);
}

// Not const, because it first makes every slide master load its relationships.
// NextFreeNameFromTakenSet walks the layouts only of masters whose relationships are present, so
// without this step the layouts of an untouched master would be left out of that walk.
RefPtr<String> PPTXDocument::GetNextUniqueSlideLayoutFilename()
{
    if (PPTXPresentation* presentation = m_pPresentation.get()) {
        for (uint32_t i = 0; i < presentation->GetSlideMasterCount(); ++i)
            presentation->GetSlideMaster(i)->GetRelationships(*this);
    }
    return NextFreeNameFromTakenSet(u"ppt/slideLayouts/slideLayout%d.xml", 1);
}

RefPtr<String> PPTXDocument::GetNextUniqueThemeFilename(uint32_t first) const
{
    return NextFreeNameFromTakenSet(u"ppt/theme/theme%d.xml", first);
}

// Does the same job as NextFreeName but resolves every target once into a set of keys, so each
// candidate costs one lookup instead of a walk through all relationships. It also takes in the
// layouts of masters whose relationships are loaded.
RefPtr<String> PPTXDocument::NextFreeNameFromTakenSet(const char16_t* format, uint32_t first) const
{
    ContentTypes* contentTypes = GetContentTypes();
    if (!contentTypes)
        return nullptr;
    std::set<std::u16string> taken;
    if (XMLDocument* tree = contentTypes->GetXMLDocument()) {
        XMLTag* root = tree->GetRootTag();
        // Goes by the PartName attribute rather than the element's name; children without one,
        // such as Default elements, are passed over.
        for (uint32_t i = 0, count = root->GetSubTagCount(); i < count; ++i) {
            RefPtr<String> name = root->GetSubTag(i)->GetUnquotedAttributeValue(KSTR("PartName"));
            if (name)
                taken.insert(Key(name.get()));
        }
    }
    if (ZipFile* zip = GetZipFile()) {
        for (uint32_t i = 0; i < zip->GetCount(); ++i)
            taken.insert(Key(zip->GetZippedFileAt(i)->GetFilePath()));
    }
    auto addSet = [&](const String* source, const Relationships* set) {
        for (uint32_t i = 0; set && i < set->GetCount(); ++i) {
            if (RefPtr<String> target = ResolveTarget(source, *set->GetRelationshipAt(i)))
                taken.insert(Key(target.get()));
        }
    };
    addSet(GetMainPartName(), GetMainPartRelationships());
    auto addPart = [&](PPTXSlideBase* part) {
        taken.insert(Key(part->GetPartName()));
        addSet(part->GetPartName(), part->PeekRelationships());
    };
    if (PPTXPresentation* presentation = m_pPresentation.get()) {
        for (uint32_t i = 0; i < presentation->GetSlideMasterCount(); ++i) {
            PPTXSlideBase* master = presentation->GetSlideMaster(i);
            addPart(master);
            // GetLayouts is asked only when the relationships are already there, which keeps this
            // walk from loading them.
            if (master->PeekRelationships()) {
                for (const Ref<PPTXSlideBase>& layout : master->GetLayouts(*this))
                    addPart(layout.get());
            }
        }
        for (uint32_t i = 0; i < presentation->GetNotesMasterCount(); ++i)
            addPart(presentation->GetNotesMaster(i));
        for (uint32_t i = 0; i < presentation->GetSlideCount(); ++i) {
            auto* slide = static_cast<PPTXSlide*>(presentation->GetSlide(i));
            addPart(slide);
            if (PPTXNotesSlide* notes = slide->PeekNotesSlide())
                addPart(notes);
        }
    }
    // Each taken name rules out one number at most.
    Ref<String> pattern = String::Create(format);
    // With three taken names and a first of 1 this tries 1 to 4, and at least one of those four
    // must be free. The loop can come up empty only when the numbers run out at UINT32_MAX.
    for (uint64_t n = first; n <= uint64_t(first) + taken.size() && n <= UINT32_MAX; ++n) {
        RefPtr<String> candidate = Relationships::FormatNumbered(pattern.get(), static_cast<uint32_t>(n));
        if (!candidate)
            return nullptr;
        if (!taken.count(Key(candidate.get())))
            return candidate;
    }
    return nullptr;
}

// The first theme relationship of the main part decides. If its target matches no theme that was
// read, the answer is null, and later theme relationships are not tried.
OXMLTheme* PPTXDocument::GetPresentationTheme()
{
    Relationships* relationships = GetMainPartRelationships();
    if (!relationships || !ReadThemesFromZipFile())
        return nullptr;
    for (uint32_t i = 0; i < relationships->GetCount(); ++i) {
        Relationship* relationship = relationships->GetRelationshipAt(i);
        if (!relationship->GetType() || relationship->GetType()->View() != PPTXNames::kThemeType)
            continue;
        RefPtr<String> name = ResolveTarget(GetMainPartName(), *relationship);
        for (uint32_t t = 0; name && t < GetThemeCount(); ++t) {
            String* themeName = GetTheme(t)->GetPartName();
            if (themeName && OpenXMLHelper::WithoutLeadingSlash(themeName->View()) == name->View())
                return GetTheme(t);
        }
        return nullptr;
    }
    return nullptr;
}

// Each refusal after ReadMainPart records its own reason before returning false. The content type
// is tested before the model is built, so m_pPresentation is not assigned for a package of the
// wrong kind.
bool PPTXDocument::ReadFormatParts()
{
    if (!ReadMainPart())
        return false;
    // The main part's kind comes from its content type: a slide show or a
    // template is not opened as a presentation.
    RefPtr<String> type = GetContentTypes()->GetContentTypeForPartName(GetMainPartName());
    // A main part without a content type gives an empty kind, which matches none of the lists and
    // ends as "not a presentation".
    std::u16string_view kind = type ? type->View() : std::u16string_view();
    auto is = [&](std::u16string_view candidate) { return Unicode::EqualsIgnoringCase(kind, candidate); };
    if (std::any_of(std::begin(kSlideShowMains), std::end(kSlideShowMains), is)) {
        SetReadFailure("the main part is a slide show, not a presentation");
        return false;
    }
    if (std::any_of(std::begin(kTemplateMains), std::end(kTemplateMains), is)) {
        SetReadFailure("the main part is a template, not a presentation");
        return false;
    }
    if (!is(kPresentationMain) && !is(kMacroEnabledMain)) {
        SetReadFailure("the main part is not a presentation");
        return false;
    }
    GetOrCreateMainPartRelationships();
    m_pPresentation = PPTXPresentation::CreateFromXML(*this, *GetMainPartXMLDocument());
    if (!m_pPresentation) {
        SetReadFailure("the presentation part has no presentation root");
        return false;
    }
    // The result is not checked, so a presentation still opens when its themes cannot be read.
    ReadThemesFromZipFile();
    return true;
}

// Only marks the part and its relationships part as gone; the bytes stay in the source archive and
// GetSaveZipFiles leaves them out. Objects already loaded for the part are not touched here.
void PPTXDocument::RemovePart(const String* partName)
{
    if (!partName)
        return;
    m_removedParts.insert(Key(partName));
    RefPtr<String> rels = RelsNameForPart(partName);
    if (rels)
        m_removedParts.insert(Key(rels.get()));
    if (PPTXContentTypes* contentTypes = GetPPTXContentTypes()) {
        // The overrides must go along with the part, or the saved content types would still list a
        // name that the archive no longer has. For the relationships name a null is harmless,
        // since the callee returns at once.
        contentTypes->RemoveAllOverridesNamed(partName);
        // Some producers list each relationships part by name.
        contentTypes->RemoveAllOverridesNamed(rels.get());
    }
    m_bContentTypesChanged = true;
}

// Takes back an earlier RemovePart of the same name, which would otherwise make the save drop the
// new part. It does not store the part or add its own content type.
void PPTXDocument::AddNewPart(const String* partName)
{
    if (!partName)
        return;
    m_removedParts.erase(Key(partName));
    RefPtr<String> rels = RelsNameForPart(partName);
    if (!rels)
        return;
    m_removedParts.erase(Key(rels.get()));
    // Its relationships part needs a content type: packages that list each
    // one by name may have no Default for the extension.
    ContentTypes* contentTypes = GetContentTypes();
    // Asks first, so a package that already covers this name keeps its content types as they are
    // and the changed flag stays unset.
    if (contentTypes && !contentTypes->GetContentTypeForPartName(rels.get())) {
        contentTypes->SetExtensionContentType(
            KSTR("rels"), KSTR("application/vnd.openxmlformats-package.relationships+xml"));
        m_bContentTypesChanged = true;
    }
}

bool PPTXDocument::IsPartRemoved(const String* partName) const
{
    return partName && m_removedParts.count(Key(partName));
}

// Clears a removal mark, or the save would skip the picture. Duplicates are not refused here: when
// two entries share a name, the save writes the first, and HasMediaEntry lets a caller ask
// beforehand.
void PPTXDocument::AddMediaEntry(Ref<String> name, Ref<Data> bytes)
{
    m_removedParts.erase(Key(name.get()));
    m_newMedia.emplace_back(std::move(name), std::move(bytes));
}

bool PPTXDocument::HasMediaEntry(const String* name) const
{
    std::u16string key = Key(name);
    for (const auto& [media, bytes] : m_newMedia) {
        if (Key(media.get()) == key)
            return true;
    }
    return false;
}

void PPTXDocument::CreateTheme(uint32_t index)
{
    DoCreateTheme(index, "/ppt/theme/theme%d.xml");
}

// Answers true whenever equality cannot be shown: no source to read, or either tree failing to
// write. A needless rewrite is the result then, not a lost edit.
bool PPTXDocument::TreeDiffersFromSource(const String* partName, XMLDocument& tree) const
{
    // The tree against a fresh reading of the bytes it came from, both
    // written the same way: equal means nothing was edited.
    RefPtr<XMLDocument> source = GetXMLDocumentFromZippedFile(partName);
    if (!source)
        return true;
    Ref<MemoryOutputStream> a = MemoryOutputStream::Create(4096);
    Ref<MemoryOutputStream> b = MemoryOutputStream::Create(4096);
    if (!tree.WriteToStream(*a, 2) || !source->WriteToStream(*b, 2))
        return true;
    uint32_t lengthA = 0;
    uint32_t lengthB = 0;
    const uint8_t* bytesA = a->GetBytes(&lengthA);
    const uint8_t* bytesB = b->GetBytes(&lengthB);
    // Lengths are compared first because std::equal takes only the end of the first buffer and
    // would read past a shorter second one.
    return lengthA != lengthB || !std::equal(bytesA, bytesA + lengthA, bytesB);
}

// Records the name in order even when nothing is to be written, so an unchanged part keeps its
// place and is later copied from its original bytes. False means only that DoAddZipFile failed; a
// null name, a null tree or a removed part counts as success.
bool PPTXDocument::AddTree(const String* partName, XMLDocument* tree, bool changed, bool checkSource,
    MutableArray& trees, std::vector<std::u16string>& order)
{
    if (!partName)
        return true;
    order.push_back(Key(partName));
    if (!tree || IsPartRemoved(partName))
        return true;
    ZipFile* zip = GetZipFile();
    // The tests run from cheap to costly. TreeDiffersFromSource parses the source again and writes
    // two trees, so it runs only if asked for and if nothing before it has settled the matter.
    bool write
        = changed || !zip || !zip->FindZippedFile(partName) || (checkSource && TreeDiffersFromSource(partName, *tree));
    return !write || DoAddZipFile(partName, tree, trees);
}

// Relies on the part's own changed flags and passes false for checkSource, so an edit that does
// not set its flag is not saved. The relationships name enters the order even when the
// relationships are not loaded, and their original bytes are then copied.
bool PPTXDocument::AddSlidePart(PPTXSlideBase& part, MutableArray& trees, std::vector<std::u16string>& order)
{
    if (!AddTree(part.GetPartName(), part.PeekXMLDocument(), part.IsChanged(), false, trees, order))
        return false;
    RefPtr<String> relsName = RelsNameForPart(part.GetPartName());
    Relationships* relationships = part.PeekRelationships();
    return AddTree(relsName.get(), relationships ? relationships->GetXMLDocument() : nullptr,
        part.AreRelationshipsChanged(), false, trees, order);
}

// Works in two stages: AddTree fills trees with what must be rewritten and order with the sequence
// of names, then emit turns both into the final list. Any failure gives null instead of a partial
// list.
RefPtr<MutableArray> PPTXDocument::GetSaveZipFiles()
{
    Ref<MutableArray> trees = MutableArray::Create();
    std::vector<std::u16string> order;
    // The package's small parts other code may edit go out when they no
    // longer write as what was read; the presentation's parts say
    // themselves whether they changed.
    ContentTypes* contentTypes = GetContentTypes();
    // From here on ok carries the first failure through the steps, and each later one is skipped
    // once it is false.
    bool ok = AddTree(KSTR("[Content_Types].xml"), contentTypes ? contentTypes->GetXMLDocument() : nullptr,
        m_bContentTypesChanged, true, *trees, order);
    ok = ok
        && AddTree(KSTR("_rels/.rels"), GetRelationships() ? GetRelationships()->GetXMLDocument() : nullptr, false,
            true, *trees, order);
    if (ok && contentTypes && contentTypes->GetDocPropsApps())
        ok = AddTree(
            contentTypes->GetDocPropsApps()->GetPath(), GetAppDocPropsXMLDocument(), false, true, *trees, order);
    if (ok && contentTypes && contentTypes->GetDocPropsCore())
        ok = AddTree(
            contentTypes->GetDocPropsCore()->GetPath(), GetCoreDocPropsXMLDocument(), false, true, *trees, order);
    for (uint32_t i = 0; ok && i < GetThemeCount(); ++i) {
        OXMLTheme* theme = GetTheme(i);
        ok = AddTree(theme->GetPartName(), theme->GetThemeXMLDocument(), false, true, *trees, order);
        Relationships* relationships = theme->GetThemeRelationships();
        RefPtr<String> relsName = RelsNameForPart(theme->GetPartName());
        ok = ok
            && AddTree(
                relsName.get(), relationships ? relationships->GetXMLDocument() : nullptr, false, true, *trees, order);
    }
    if (ok)
        ok = AddTree(GetMainPartName(), GetMainPartXMLDocument(), m_pPresentation && m_pPresentation->IsChanged(), true,
            *trees, order);
    if (ok && GetMainPartRelationships()) {
        RefPtr<String> relsName = RelsNameForPart(GetMainPartName());
        ok = AddTree(relsName.get(), GetMainPartRelationships()->GetXMLDocument(), m_bPresentationRelationshipsChanged,
            true, *trees, order);
    }
    if (PPTXPresentation* presentation = m_pPresentation.get()) {
        for (uint32_t i = 0; ok && i < presentation->GetSlideMasterCount(); ++i)
            ok = AddSlidePart(*presentation->GetSlideMaster(i), *trees, order);
        // Layouts only of masters whose relationships were read: a save
        // parses nothing.
        for (uint32_t i = 0; ok && i < presentation->GetSlideMasterCount(); ++i) {
            PPTXSlideBase* master = presentation->GetSlideMaster(i);
            if (!master->PeekRelationships())
                continue;
            for (const Ref<PPTXSlideBase>& layout : master->GetLayouts(*this))
                ok = ok && AddSlidePart(*layout, *trees, order);
        }
        for (uint32_t i = 0; ok && i < presentation->GetNotesMasterCount(); ++i)
            ok = AddSlidePart(*presentation->GetNotesMaster(i), *trees, order);
        for (uint32_t i = 0; ok && i < presentation->GetSlideCount(); ++i)
            ok = AddSlidePart(*presentation->GetSlide(i), *trees, order);
        // A second pass over the slides, so that notes slides follow all slides in the order.
        for (uint32_t i = 0; ok && i < presentation->GetSlideCount(); ++i) {
            auto* slide = static_cast<PPTXSlide*>(presentation->GetSlide(i));
            if (PPTXNotesSlide* notes = slide->PeekNotesSlide()) {
                ok = AddSlidePart(*notes, *trees, order);
                continue;
            }
            if (!slide->PeekRelationships())
                continue;
            // The notes slide is not loaded but the slide's relationships are, so its name can be
            // placed in the order without parsing it; emit then copies its bytes. When the
            // relationships are not loaded either, the notes slide comes with the remaining
            // archive entries.
            if (RefPtr<String> notes = slide->GetRelatedPartName(*this, PPTXNames::kNotesSlideType)) {
                order.push_back(Key(notes.get()));
                if (RefPtr<String> rels = RelsNameForPart(notes.get()))
                    order.push_back(Key(rels.get()));
            }
        }
    }
    if (!ok)
        return nullptr;

    // Each name once, in that order, from its tree when one was added, else
    // with the bytes it was read with; then every other entry read, in
    // archive order; then new trees.
    Ref<MutableArray> files = MutableArray::Create();
    std::set<std::u16string> written;
    ZipFile* zip = GetZipFile();
    // False means that copying an entry failed. A removed name, a repeated one, or one with
    // neither tree nor entry is passed over and still gives true.
    auto emit = [&](ZippedFile* entry, const String* name) {
        std::u16string key = Key(name);
        // The insert both tests and marks the name, so a name reached through the order is not
        // written again when the loop over the archive meets it.
        if (m_removedParts.count(key) || !written.insert(key).second)
            return true;
        if (ZippedFile* tree = ZipFile::FindZippedFile(name, trees.get())) {
            files->Add(RefPtr<Object>(tree));
            return true;
        }
        return !entry || DoAddZippedFileFromZippedFile(*entry, *files);
    };
    // The order holds folded keys, so the entry's own path is handed on when there is one.
    for (const std::u16string& key : order) {
        Ref<String> name = String::Create(key);
        ZippedFile* entry = zip ? zip->FindZippedFile(name.get()) : nullptr;
        if (!emit(entry, entry ? entry->GetFilePath() : name.get()))
            return nullptr;
    }
    for (uint32_t i = 0, count = zip ? zip->GetCount() : 0; i < count; ++i) {
        ZippedFile* entry = zip->GetZippedFileAt(i);
        if (!emit(entry, entry->GetFilePath()))
            return nullptr;
    }
    for (uint32_t i = 0; i < trees->Count(); ++i) {
        ZippedFile* tree = trees->At<ZippedFile>(i);
        if (tree && !emit(nullptr, tree->GetFilePath()))
            return nullptr;
    }
    // Pictures are stored as they are: compressing them gains nothing.
    for (const auto& [name, bytes] : m_newMedia) {
        // A picture whose name was already handled above is dropped, so an existing entry wins
        // over new media of the same name.
        if (m_removedParts.count(Key(name.get())) || !written.insert(Key(name.get())).second)
            continue;
        if (!DoAddZippedFile(name.get(), bytes->Span(), *files, false))
            return nullptr;
    }
    // Reports a change for a document without a source archive as well. The removal marks and the
    // new media are not cleared here, so a later save applies them again.
    SetSaveWroteChanges(!zip || trees->Count() > 0 || !m_removedParts.empty() || !m_newMedia.empty());
    return files;
}

} // namespace kelmo
