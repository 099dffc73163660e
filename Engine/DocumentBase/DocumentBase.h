#pragma once

// The word-processing document: its edit-protocol object, its DOC backing
// and its content root. The DOCX backing is reached through the document's
// modifier (m_pOfficeDocumentModifier, a DocumentModifier). The backings are
// the format areas' objects, seen through the interfaces declared here.
// Document1 (a file's document) and EmbeddedDocument (shape, slide and note
// text) are its kinds.

#include "Engine/OfficeDocument/OfficeDocument.h"
#include "Engine/OfficeDocument/OfficeProtocolInfo.h"

#include <vector>

namespace kelmo {

class BaseChildObject1;
class CharacterStyle;
class DocumentContent;
class DocumentDOCBacking;
class NamedStyle;
class Paragraph1;
class ParagraphStyleBase;

class DocumentBase : public OfficeDocument {
public:
    static Ref<DocumentBase> Create();
    ~DocumentBase() override;

    // 0 when a DOC file backs the document, 1 (DOCX) otherwise.
    int32_t GetFormatType() const override { return m_pDOCDocument ? 0 : 1; }
    // The content root, borrowed; none when it is not a DocumentContent.
    DocumentContent* GetDocumentContent() const;
    // The top-level document: this one, or for embedded text the document
    // that holds it (none when it has no holder).
    virtual DocumentBase* GetRootDocument() { return this; }

    // The flag of the document that holds it (embedded text passes both to
    // its root document).
    bool InternalCallsAllowed() const override
    {
        return const_cast<DocumentBase*>(this)->GetInternalCallsHolder()->OfficeDocument::InternalCallsAllowed();
    }
    bool SetInternalCallsAllowed(bool allowed) override
    {
        return GetInternalCallsHolder()->OfficeDocument::SetInternalCallsAllowed(allowed);
    }
    virtual OfficeDocument* GetInternalCallsHolder() { return this; }

    // The document defaults, borrowed (the document owns them); none until
    // set.
    CharacterStyle* GetDocumentDefaultCharacterStyle() const;
    ParagraphStyleBase* GetDocumentDefaultParagraphStyle() const;
    // Takes the style and becomes its owner.
    void SetDefaultCharacterStyle(RefPtr<CharacterStyle> style);
    void SetDefaultParagraphStyle(RefPtr<ParagraphStyleBase> style);
    // A new empty paragraph style of the kind the root document makes (the
    // caller owns it); none for a kind that makes none.
    virtual RefPtr<ParagraphStyleBase> CreateParagraphStyle();
    // The named style of that name in the root document's style sheet,
    // borrowed; none when the root is not a word-processing document or has
    // no such style.
    virtual NamedStyle* FindStyleByName(const String* name);

    // ---- Paragraph formatting ----
    // One undoable edit: the fields style specifies are merged into the own
    // style of every paragraph from the innermost one at glyph offset start
    // of the content root to the one at end, in document order; the backing
    // takes the change first. The caller keeps its style. False (and
    // nothing done) when no paragraph lies at start.
    bool SetParagraphStyle(uint32_t start, uint32_t end, const ParagraphStyleBase& style);
    // The same from paragraph first to paragraph last under their common
    // root (a header's paragraphs too); first alone when last does not
    // follow it.
    bool SetParagraphStyle(Paragraph1& first, Paragraph1& last, const ParagraphStyleBase& style);
    // The edit without undo: the backing, then each paragraph's own style
    // (made when missing), then the dirty mark.
    void DoSetParagraphStyle(const std::vector<Paragraph1*>& paragraphs, const ParagraphStyleBase& style);
    // The backing step for one paragraph: style's fields merged into its
    // properties, or with replace its own properties become style's (none:
    // dropped). Nothing without a backing.
    void LowLevelSetParagraphStyle(Paragraph1& paragraph, const ParagraphStyleBase* style, bool replace);

    // The document's DocumentInfo_ (an OfficeProtocolInfo), made by the DOC
    // and DOCX readers; none for a document no reader made.
    RefPtr<OfficeProtocolInfo> m_pDocumentInfo;
    // The DOC backing (a DOCDocument), or none.
    RefPtr<DocumentDOCBacking> m_pDOCDocument;
    // The content root of the node tree (a DocumentContent), or none.
    RefPtr<BaseChildObject1> m_pDocumentContent;

protected:
    DocumentBase();

private:
    RefPtr<Object> m_pDefaultCharacterStyle;
    RefPtr<Object> m_pDefaultParagraphStyle;
};

} // namespace kelmo
