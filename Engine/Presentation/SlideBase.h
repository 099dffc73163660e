#pragma once

// A slide of any kind. It holds its top-level drawing objects in a container
// group and its background fill, and keeps the handles of its backings: the
// PPT record container, the notes record container, the PPTX slide part and
// the current background BLIP entry. It is the host of its objects and of
// its background fill: it writes background edits through the installed
// SlideBackgroundWriter.

#include "Engine/OfficeDocument/KelmoFillStyle.h"
#include "Engine/OfficeDocument/KelmoObjectGroup.h"
#include "Engine/OfficeDocument/KelmoObjectHost.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Platform/Foundation/String.h"

namespace kelmo {

class SlideBase : public Object, public KelmoObjectHost {
public:
    ~SlideBase() override
    {
        m_pObjects->ReleaseFromParent(this);
        if (m_pBackground && m_pBackground->GetParent() == this)
            m_pBackground->SetParent(nullptr);
    }

    // The container group of the slide's objects, borrowed.
    KelmoObjectGroup* GetObjects() const { return m_pObjects.get(); }

    bool GetDirty() const { return m_bDirty; }
    // Marks the slide and its document changed.
    void SetDirty()
    {
        m_bDirty = true;
        if (m_pDocument)
            m_pDocument->SetDirty();
    }

    // The document's flag.
    bool InternalCallsAllowed() const override { return m_pDocument && m_pDocument->InternalCallsAllowed(); }
    bool SetInternalCallsAllowed(bool allowed) override
    {
        return m_pDocument ? m_pDocument->SetInternalCallsAllowed(allowed) : false;
    }

    // The document's PPT protocol object, borrowed; none without one.
    OfficeProtocolInfo* GetPPTInfo() const { return m_pDocument ? m_pDocument->m_pPPTInfo.get() : nullptr; }

    // ---- As the host of its objects and its background ----
    Object* GetRootParent() const override { return const_cast<SlideBase*>(this); }
    OfficeProtocolInfo* GetProtocolInfo() const override { return GetPPTInfo(); }
    void SetParentDirty() override { SetDirty(); }
    // Written into the PPT records when the slide has them, else into the
    // PPTX part; the slide is then marked dirty.
    bool SetBackgroundFillType(KelmoFillStyle* fill, int type) override;
    bool SetBackgroundFillColor(KelmoFillStyle* fill, uint32_t color) override;
    bool SetBackgroundFillImage(KelmoFillStyle* fill, ImageAttributes1* picture) override;

    // Borrowed; none until made.
    KelmoFillStyle* GetBackground() const { return m_pBackground.get(); }
    // Made on first use with the slide as parent, filled from the master's
    // background or the document's default; the slide is then marked dirty.
    KelmoFillStyle* GetOrCreateBackground()
    {
        if (!m_pBackground) {
            m_pBackground = KelmoFillStyle::Create(this);
            KelmoFillStyle* inherited = m_pMasterSlide ? m_pMasterSlide->GetBackground() : nullptr;
            if (!inherited && m_pDocument)
                inherited = m_pDocument->m_pDefaultBackground.get();
            if (inherited)
                inherited->Copy(*m_pBackground);
            SetDirty();
        }
        return m_pBackground.get();
    }

    // The theme font names of the slide's own theme (its master's), borrowed;
    // null or empty when the slide has none and takes the document's.
    String* GetThemeBodyFontName() const { return m_psThemeBodyFontName.get(); }
    String* GetThemeHeadingFontName() const { return m_psThemeHeadingFontName.get(); }
    void SetThemeBodyFontName_(RefPtr<String> name) { m_psThemeBodyFontName = std::move(name); }
    void SetThemeHeadingFontName_(RefPtr<String> name) { m_psThemeHeadingFontName = std::move(name); }

    // The document (borrowed: the document holds its slides).
    PresentationDocument* m_pDocument;
    // The slide whose background this one inherits, borrowed; may be null.
    SlideBase* m_pMasterSlide = nullptr;
    // Backing handles; each may be null.
    RefPtr<Object> m_pPPTContainer;
    RefPtr<Object> m_pPPTNotesContainer;
    RefPtr<Object> m_pPPTXSlide;
    RefPtr<Object> m_pBackgroundBlip;

protected:
    explicit SlideBase(PresentationDocument* document)
        : m_pDocument(document),
          m_pObjects(KelmoObjectGroup::Create(this, true))
    {
    }

private:
    Ref<KelmoObjectGroup> m_pObjects;
    RefPtr<KelmoFillStyle> m_pBackground;
    RefPtr<String> m_psThemeBodyFontName;
    RefPtr<String> m_psThemeHeadingFontName;
    bool m_bDirty = false;
};

} // namespace kelmo
