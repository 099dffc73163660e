#pragma once

// The text object of a shape: it holds the shape's text document, the
// insets between the shape's edges and the text (inches) and the text's
// anchoring (0 top, 1 middle, 2 bottom; 3 to 5 the same centred).
//
// Binary form after the base's: the content's byte count (u32, 0 without a
// document), the content, the top, bottom, left and right insets (doubles)
// and the anchoring (i16). The content is the node form of the document's
// content, written and read through the EmbeddedTextForm the
// word-processing level installs; without one, a holder with a document
// does not write and a form with content does not read.

#include "Engine/OfficeDocument/Drawing/KelmoObjectBase.h"

#include <cstdint>
#include <span>
#include <vector>

namespace kelmo {

class KelmoDocumentObject;

// The binary form of a shape's text document. The holder knows its
// document only as an object; the level that owns the document class
// installs the one form at start-up.
class EmbeddedTextForm {
public:
    // The content's form of the document into out; false when the document
    // is not one this form knows or cannot be written.
    virtual bool WriteContent(Object& document, std::vector<uint8_t>& out) const = 0;
    // The length WriteContent would give, found without writing (a text
    // holding shapes with text of their own is not written once per level
    // above it); UINT32_MAX when it cannot be written.
    virtual uint32_t ContentLength(Object& document) const = 0;
    // A new document whose content is read from exactly these bytes; none
    // when they do not read. context is the enclosing read's, when the text
    // is read as part of a larger form: its nesting goes on counting there.
    virtual RefPtr<Object> ReadContent(std::span<const uint8_t> bytes, Object* context = nullptr) const = 0;
    // A new, empty text document.
    virtual RefPtr<Object> CreateDocument() const = 0;
    // A new document holding what document holds: its content through the
    // form, and what the form keeps of a slide list only as its mask (the
    // paragraph's own list, list style, level style and level) carried
    // over from the original. None when document does not write or read.
    virtual RefPtr<Object> CopyDocument(Object& document) const = 0;
    // Whether the two documents hold the same: the same form and the same
    // paragraph lists.
    virtual bool SameDocument(Object& a, Object& b) const = 0;

    // The installed form, or none.
    static const EmbeddedTextForm* Get();
    static void Install(const EmbeddedTextForm* form);

protected:
    ~EmbeddedTextForm() = default;
};

// What a text document that points back at its holder implements, so the
// holder can take that pointer back when it lets the document go or dies
// while the document lives on elsewhere.
class EmbeddedTextHolderLink {
public:
    virtual void EmbeddedTextHolderGone(KelmoDocumentObject* holder) = 0;
    // The holder, alive and still placed, is about to let the document go
    // for other text (heard before EmbeddedTextHolderGone).
    virtual void EmbeddedTextHolderLettingGo(KelmoDocumentObject* /*holder*/) { }
    // The holder took the document as its text.
    virtual void EmbeddedTextHolderTaken(KelmoDocumentObject* /*holder*/) { }

protected:
    ~EmbeddedTextHolderLink() = default;
};

class KelmoDocumentObject : public KelmoObjectBase {
public:
    static Ref<KelmoDocumentObject> Create(Object* parent) { return adoptRef(new KelmoDocumentObject(parent)); }
    ~KelmoDocumentObject() override { ReleaseEmbeddedDocument(true); }

    // The text document, borrowed.
    Object* GetEmbeddedDocument() const { return m_pEmbeddedDocument.get(); }
    // Takes the document (none removes the text); the document already held
    // changes nothing. The caller links the document back when it should
    // find this holder's host.
    void SetEmbeddedDocument_(Object* document)
    {
        if (document == m_pEmbeddedDocument.get())
            return;
        ReleaseEmbeddedDocument();
        m_pEmbeddedDocument = document;
    }
    // The public form: the shape's protocol object hears SetShapeText
    // first (not for none), then the model changes, the document is linked
    // back to this holder and the parent is marked dirty.
    void SetEmbeddedDocument(Object* document);
    // The document, made empty (through the installed EmbeddedTextForm) and
    // linked back on first use; none when no form is installed.
    Object* GetOrCreateEmbeddedDocument();
    // A dirty document is told to the protocol object again, then marked
    // clean; a clean one, or none, changes nothing.
    void UpdateEmbeddedDocument();
    int GetTextAlignment() const { return m_iTextAlignment; }
    void SetTextAlignment_(int alignment) { m_iTextAlignment = alignment; }
    // The public form: the protocol object hears it first, then the model
    // changes and the parent is marked dirty.
    void SetTextAlignment(int alignment);

    double GetTopInset() const { return m_luTopInset; }
    double GetBottomInset() const { return m_luBottomInset; }
    double GetLeftInset() const { return m_luLeftInset; }
    double GetRightInset() const { return m_luRightInset; }
    void SetTopInset_(double inches) { m_luTopInset = inches; }
    void SetBottomInset_(double inches) { m_luBottomInset = inches; }
    void SetLeftInset_(double inches) { m_luLeftInset = inches; }
    void SetRightInset_(double inches) { m_luRightInset = inches; }
    // The text area: the parent shape's display size less the insets, never
    // below 0. (They stand in for the base's display size, which a text
    // holder does not have.)
    double GetWidth() const;
    double GetHeight() const;

    // The base length, 38 and the content's form length; UINT32_MAX when
    // the content cannot be written.
    uint32_t GetLength() const override;
    bool Read(BaseBinaryInputStream* stream, Object* context) override;
    bool Write(BaseBinaryOutputStream* stream, Object* context) const override;

    RefPtr<KelmoObjectBase> GetObjectCopy() const override { return Create(GetParent()); }
    // The insets, the anchoring and a document of the same content (a copy
    // through the content's form): Copy gives it through the public
    // setters, Copy_ through the model-only ones.
    void Copy(KelmoObjectBase& dst) const override;
    void Copy_(KelmoObjectBase& dst) const override;
    // A document of the same content; none without a document or when its
    // content does not copy.
    RefPtr<Object> CopyOfDocument() const;

    // Points the held document back at this holder (for one read from the
    // binary form, which is not linked).
    void LinkEmbeddedDocument()
    {
        if (auto* link = dynamic_cast<EmbeddedTextHolderLink*>(m_pEmbeddedDocument.get()))
            link->EmbeddedTextHolderTaken(this);
    }

private:
    explicit KelmoDocumentObject(Object* parent) : KelmoObjectBase(parent) { }

    // The content's form: empty without a document; false when there is
    // one and it cannot be written.
    bool ContentForm(std::vector<uint8_t>& out) const;

    void ReleaseEmbeddedDocument(bool dying = false)
    {
        if (auto* link = dynamic_cast<EmbeddedTextHolderLink*>(m_pEmbeddedDocument.get())) {
            if (!dying)
                link->EmbeddedTextHolderLettingGo(this);
            link->EmbeddedTextHolderGone(this);
        }
        m_pEmbeddedDocument = nullptr;
    }

    RefPtr<Object> m_pEmbeddedDocument;
    int m_iTextAlignment = 0;
    double m_luTopInset = 0.05;
    double m_luBottomInset = 0.05;
    double m_luLeftInset = 0.1;
    double m_luRightInset = 0.1;
};

} // namespace kelmo
