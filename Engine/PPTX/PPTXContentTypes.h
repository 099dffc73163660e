#pragma once

// The content types of a presentation package: the base's model, which also
// tracks the presentation part, the slide masters, layouts, notes masters,
// notes slides and slides, and the presentation, view and table-style
// properties parts (PPTXDocument::PossiblyRetainContentTypePart decides).
// Every Override element stays in the tree whether tracked or not.

#include "Engine/OpenXML/ContentTypes.h"

#include <functional>

namespace kelmo {

class PPTXContentTypes final : public ContentTypes {
public:
    static Ref<PPTXContentTypes> Create(OpenXMLDocument* package) { return adoptRef(new PPTXContentTypes(package)); }

    static constexpr std::u16string_view kPresentation
        = u"application/vnd.openxmlformats-officedocument.presentationml.presentation.main+xml";
    static constexpr std::u16string_view kMacroEnabledPresentation
        = u"application/vnd.ms-powerpoint.presentation.macroEnabled.main+xml";
    static constexpr std::u16string_view kSlide
        = u"application/vnd.openxmlformats-officedocument.presentationml.slide+xml";
    static constexpr std::u16string_view kSlideMaster
        = u"application/vnd.openxmlformats-officedocument.presentationml.slideMaster+xml";
    static constexpr std::u16string_view kSlideLayout
        = u"application/vnd.openxmlformats-officedocument.presentationml.slideLayout+xml";
    static constexpr std::u16string_view kNotesMaster
        = u"application/vnd.openxmlformats-officedocument.presentationml.notesMaster+xml";
    static constexpr std::u16string_view kNotesSlide
        = u"application/vnd.openxmlformats-officedocument.presentationml.notesSlide+xml";
    static constexpr std::u16string_view kPresProps
        = u"application/vnd.openxmlformats-officedocument.presentationml.presProps+xml";
    static constexpr std::u16string_view kViewProps
        = u"application/vnd.openxmlformats-officedocument.presentationml.viewProps+xml";
    static constexpr std::u16string_view kTableStyles
        = u"application/vnd.openxmlformats-officedocument.presentationml.tableStyles+xml";
    static constexpr std::u16string_view kPresentationStyles
        = u"application/vnd.openxmlformats-officedocument.presentationml.styles+xml";

    // Tracks the part when its content type (any case) is one of the
    // presentation's; false otherwise.
    bool Track(ContentTypePart* part);

    String* GetPresentationPartName() const noexcept { return NameOf(m_pPresentation.get()); }
    String* GetPresPropsPartName() const noexcept { return NameOf(m_pPresProps.get()); }
    String* GetViewPropsPartName() const noexcept { return NameOf(m_pViewProps.get()); }
    String* GetTableStylesPartName() const noexcept { return NameOf(m_pTableStyles.get()); }
    uint32_t GetNotesSlidePartCount() const noexcept { return static_cast<uint32_t>(m_pNotesSlides.size()); }

    // A new Override element, tracked by its content type.
    void AddPartNameOverride(const String* name, const String* contentType) override;
    // Every Override element of the name (any case, with or without "/")
    // leaves the tree, and every tracked part of that name is forgotten.
    void RemoveAllOverridesNamed(const String* name);

    // The base's places, then the presentation part, the master, layout,
    // notes-master, notes-slide and slide lists, then the three properties
    // parts; names compared without regard to case.
    ContentTypePart* FindPartByName(const String* name) const override;
    bool RemovePart(ContentTypePart* part) override;

    // format filled with the first number from first on that names nothing:
    // no tracked part, no Override, no archive entry, and none of the
    // alsoTakenCount names alsoTaken says are used (relationship targets).
    // Null when the format is not a one-"%d" format or no number is free.
    RefPtr<String> GetNextFreePartName(const String* format, uint32_t first,
        const std::function<bool(const String*)>& alsoTaken, uint64_t alsoTakenCount) const;

private:
    explicit PPTXContentTypes(OpenXMLDocument* package) : ContentTypes(package) { }

    static String* NameOf(const ContentTypePart* part) noexcept { return part ? part->GetPath() : nullptr; }
    std::vector<std::vector<Ref<ContentTypePart>>*> Lists();
    std::vector<const std::vector<Ref<ContentTypePart>>*> Lists() const;

    RefPtr<ContentTypePart> m_pPresentation;
    std::vector<Ref<ContentTypePart>> m_pSlideMasters;
    std::vector<Ref<ContentTypePart>> m_pSlideLayouts;
    std::vector<Ref<ContentTypePart>> m_pNotesMasters_;
    std::vector<Ref<ContentTypePart>> m_pNotesSlides;
    std::vector<Ref<ContentTypePart>> m_pSlides;
    RefPtr<ContentTypePart> m_pPresProps;
    RefPtr<ContentTypePart> m_pViewProps;
    RefPtr<ContentTypePart> m_pTableStyles;
};

} // namespace kelmo
