#pragma once

// The word-processing document. So far it carries what the drawing objects
// ask of it: its edit-protocol object, its DOC backing and its content root.
// The DOCX backing is reached through the document's modifier
// (m_pOfficeDocumentModifier, a DocumentModifier). The backings are the
// format areas' objects, seen through the interfaces declared here.

#include "Engine/OfficeDocument/OfficeDocument.h"
#include "Engine/OfficeDocument/OfficeProtocolInfo.h"

namespace kelmo {

class BaseChildObject1;
class DocumentDOCBacking;

class DocumentBase : public OfficeDocument {
public:
    static Ref<DocumentBase> Create();
    ~DocumentBase() override;

    // 0 when a DOC file backs the document, 1 (DOCX) otherwise.
    int32_t GetFormatType() const override { return m_pDOCDocument ? 0 : 1; }

    // The document's DocumentInfo_ (an OfficeProtocolInfo), made by the DOC
    // and DOCX readers; none for a document no reader made.
    RefPtr<OfficeProtocolInfo> m_pDocumentInfo;
    // The DOC backing (a DOCDocument), or none.
    RefPtr<DocumentDOCBacking> m_pDOCDocument;
    // The content root of the node tree, or none.
    RefPtr<BaseChildObject1> m_pDocumentContent;

protected:
    DocumentBase();
};

} // namespace kelmo
