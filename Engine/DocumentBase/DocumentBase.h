#pragma once

// The word-processing document. So far it carries what the drawing objects
// ask of it: its edit-protocol object.

#include "Engine/DOCReaderWriter/DocumentInfo_.h"
#include "Engine/OfficeDocument/OfficeDocument.h"

namespace kelmo {

class DocumentBase : public OfficeDocument {
public:
    static Ref<DocumentBase> Create() { return adoptRef(new DocumentBase()); }

    // The document's DocumentInfo_, made by the DOC and DOCX readers; none
    // for a document no reader made.
    RefPtr<DocumentInfo_> m_pDocumentInfo;

protected:
    DocumentBase() = default;
};

} // namespace kelmo
