#pragma once

// A hyperlink of slide text or a shape that can jump within the
// presentation: types 4 first, 5 last, 6 next, 7 previous slide, 8 the slide
// named by its GUID; type 1 is an address. It keeps the PPTX relationship id
// of its target for the writer.

#include "Engine/Base/Helpers/UID_CLASS.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <optional>

namespace kelmo {

class PresentationDocument;

class PresentationHyperlink : public Object {
public:
    enum : int32_t {
        kTypeURL = 1,
        kTypeFirstSlide = 4,
        kTypeLastSlide = 5,
        kTypeNextSlide = 6,
        kTypePreviousSlide = 7,
        kTypeSlide = 8,
    };

    static Ref<PresentationHyperlink> Create(int32_t type) { return adoptRef(new PresentationHyperlink(type)); }

    int32_t GetType() const { return m_type; }
    void SetType(int32_t type) { m_type = type; }
    String* GetURL() const { return m_url.get(); }
    void SetURL(const String* url) { m_url = url ? RefPtr<String>(url->Copy()) : nullptr; }
    String* GetScreenTip() const { return m_screenTip.get(); }
    void SetScreenTip(const String* tip) { m_screenTip = tip ? RefPtr<String>(tip->Copy()) : nullptr; }

    // The target slide's current position, -1 without a GUID or target.
    int GetSlideIndex(const PresentationDocument& document) const;
    // The link's own copy of the value, made on first use.
    void SetSlideGUID(const UID_CLASS& guid);
    const UID_CLASS* GetSlideGUID() const { return m_slideGUID ? &*m_slideGUID : nullptr; }
    String* GetSlidePPTXTargetId() const { return m_slidePPPTXTargetId.get(); }
    // A copy of id (empty for null).
    void SetSlidePPTXTargetId(const String* id);

    // The type, the URL of an address link, the target id, and a separate
    // GUID only for a type 8 link that has one. Owned by the caller.
    Ref<PresentationHyperlink> Clone() const;

private:
    explicit PresentationHyperlink(int32_t type) : m_type(type) { }

    int32_t m_type;
    RefPtr<String> m_url;
    RefPtr<String> m_screenTip;
    std::optional<UID_CLASS> m_slideGUID;
    RefPtr<String> m_slidePPPTXTargetId;
};

} // namespace kelmo
