#pragma once

// The presentation document. So far it carries what the drawing objects ask
// of it: its edit-protocol object, the default slide background, and the
// theme fonts of the slide that asks.

#include "Engine/OfficeDocument/KelmoFillStyle.h"
#include "Engine/OfficeDocument/OfficeDocument.h"
#include "Engine/OfficeDocument/OfficeProtocolInfo.h"

namespace kelmo {

class PresentationDocument : public OfficeDocument {
public:
    static Ref<PresentationDocument> Create() { return adoptRef(new PresentationDocument()); }

    // The presentation's PPTInfo (an OfficeProtocolInfo), made by the PPT and
    // PPTX readers; none for a presentation no reader made.
    RefPtr<OfficeProtocolInfo> m_pPPTInfo;
    // The background a slide starts from when nothing else is inherited.
    RefPtr<KelmoFillStyle> m_pDefaultBackground;

    // A slide (SlideBase) with a theme font name of its own answers it; any
    // other part, or a slide without one, gets the document's.
    String* GetThemeBodyFontNameForParent_(Object* parent) const override;
    String* GetThemeHeadingFontNameForParent_(Object* parent) const override;

protected:
    PresentationDocument() = default;
};

} // namespace kelmo
