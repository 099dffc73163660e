#pragma once

// The presentation document. So far it carries what the drawing objects ask
// of it: its edit-protocol object and the default slide background.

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

protected:
    PresentationDocument() = default;
};

} // namespace kelmo
