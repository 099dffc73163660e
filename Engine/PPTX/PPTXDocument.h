#pragma once

// The PPTX package: an OOXML package whose main part is a presentation.
// Opening parses the content types, the package and presentation
// relationships, the presentation part and the themes; the part tree under
// the presentation (PPTXPresentation) parses each slide-like part on first
// use.
//
// Saving keeps what it did not change: an entry no edit touched is written
// with the bytes it was read with, even when it was parsed; a changed part
// (or a new one) is written from its tree. Entries go out in the order of
// the package's parts (content types, package relationships, properties,
// themes, presentation and its relationships, masters, their layouts,
// notes masters, slides, notes slides), then every other entry in archive
// order. A deleted slide's entries, relationship and override are left out.

#include "Engine/OpenXML/OpenXMLDocument.h"
#include "Engine/PPTX/PPTXContentTypes.h"
#include "Engine/PPTX/PPTXPresentation.h"
#include "Engine/PPTX/PPTXRelationships.h"

#include <set>
#include <utility>
#include <vector>
#include <string>

namespace kelmo {

class PPTXDocument : public OpenXMLDocument {
public:
    static Ref<PPTXDocument> Create() { return adoptRef(new PPTXDocument()); }
    ~PPTXDocument() override;

    // The presentation tree, borrowed; null before a read.
    XMLDocument* GetPresentationXMLDocument() const noexcept { return GetMainPartXMLDocument(); }
    // The part tree; null before a read.
    PPTXPresentation* GetPresentation() const noexcept { return m_pPresentation.get(); }
    // Archive names for new parts: the first number (slides and notes
    // masters from 2, notes slides from 1) whose name no entry, Override,
    // modelled part or relationship target of the presentation or of a
    // loaded slide uses. Null when none is free.
    RefPtr<String> GetNextUniqueSlideFilename() const;
    RefPtr<String> GetNextUniqueNotesMasterFilename() const;
    RefPtr<String> GetNextUniqueNotesSlideFilename() const;
    // Layouts and themes from 1; every master's relationships are read
    // first, so a layout another master names is not taken again.
    RefPtr<String> GetNextUniqueSlideLayoutFilename();
    RefPtr<String> GetNextUniqueThemeFilename(uint32_t first) const;
    // The presentation's own theme: the one its theme relationship names
    // (exact name); borrowed, null when there is none.
    OXMLTheme* GetPresentationTheme();
    PPTXContentTypes* GetPPTXContentTypes() const noexcept { return static_cast<PPTXContentTypes*>(GetContentTypes()); }

    // Edits of the package's own lists.
    void MarkPresentationRelationshipsChanged() noexcept { m_bPresentationRelationshipsChanged = true; }
    void MarkContentTypesChanged() noexcept { m_bContentTypesChanged = true; }
    // The part leaves the package: its entry, its relationships entry and
    // its content-type override (any case, with or without "/").
    void RemovePart(const String* partName);
    bool IsPartRemoved(const String* partName) const;
    // A new part of that name (and its relationships) is written again.
    void AddNewPart(const String* partName);

    // A new media entry (a picture's bytes), written stored after every
    // other entry; name without "/".
    void AddMediaEntry(Ref<String> name, Ref<Data> bytes);
    bool HasMediaEntry(const String* name) const;

    // The default theme as "/ppt/theme/theme<index + 1>.xml".
    void CreateTheme(uint32_t index) override;
    RefPtr<MutableArray> GetSaveZipFiles() override;
    RefPtr<ContentTypes> CreateContentTypes() override;
    Ref<Relationships> CreateRelationships() override;
    bool PossiblyRetainContentTypePart(ContentTypePart* part, ContentTypes& contentTypes) override;

protected:
    // Text made only of spaces ("a:t") is kept.
    PPTXDocument() { SetPreserveWhitespace(true); }

    bool ReadFormatParts() override;

private:
    static std::u16string Key(const String* partName);
    bool TreeDiffersFromSource(const String* partName, XMLDocument& tree) const;
    // A tree goes into the list when it changed, differs from the bytes it
    // was read from (checkSource), or the archive lacks it.
    bool AddTree(const String* partName, XMLDocument* tree, bool changed, bool checkSource, MutableArray& trees,
        std::vector<std::u16string>& order);
    bool AddSlidePart(PPTXSlideBase& part, MutableArray& trees, std::vector<std::u16string>& order);
    RefPtr<String> NextFreeName(const char16_t* format, uint32_t first) const;
    // The same from one pass over the names in use (Overrides, entries,
    // modelled parts, every loaded part's relationship targets): each
    // candidate is a set look-up, so a deck of many parts stays cheap.
    RefPtr<String> NextFreeNameFromTakenSet(const char16_t* format, uint32_t first) const;

    RefPtr<PPTXPresentation> m_pPresentation;
    bool m_bPresentationRelationshipsChanged = false;
    bool m_bContentTypesChanged = false;
    std::set<std::u16string> m_removedParts;
    std::vector<std::pair<Ref<String>, Ref<Data>>> m_newMedia;
};

} // namespace kelmo
