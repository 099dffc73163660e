#pragma once

// The base of the modifier objects through which a document's model edits
// reach its backing; each document kind has its own subclass. The modifier
// knows the document it edits (a back link: the document owns the modifier
// and clears the link when it goes).

#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"

#include <cstdint>

namespace kelmo {

class OfficeDocument;

class OfficeDocumentModifier : public Object {
public:
    // The document it edits, borrowed, or none.
    OfficeDocument* GetOfficeDocument() const { return m_pOfficeDocument; }
    // Records the document (not owned); OfficeDocument::SetOfficeDocumentModifier calls it.
    void SetOfficeDocument_(OfficeDocument* document) { m_pOfficeDocument = document; }

    // The back-end's format code (the XLS spreadsheet modifier 6, the XLSX
    // one 7); -1 here.
    virtual int32_t GetFormatType() const { return -1; }
    // Nothing here: the word-processing document switches tracking in its
    // DOC or DOCX backing itself.
    virtual void EnableTrackChanges(bool /*enable*/) { }

    // The document's title among its core properties. CanSetDocumentTitle
    // is false where the backing has no place for one (nothing here).
    // GetDocumentTitle answers null when the file gives none;
    // SetDocumentTitle(null) takes it away again.
    virtual bool CanSetDocumentTitle() const { return false; }
    virtual RefPtr<String> GetDocumentTitle() const { return nullptr; }
    virtual bool SetDocumentTitle(const String* /*title*/) { return false; }

protected:
    explicit OfficeDocumentModifier(OfficeDocument* document = nullptr) : m_pOfficeDocument(document) { }

private:
    OfficeDocument* m_pOfficeDocument;
};

} // namespace kelmo
