#pragma once

// A leaf inside a paragraph: one glyph and one cp unless its kind says
// otherwise, with its revision marks and its DOCX binding. Also the
// paragraph objects without content of their own: page and column breaks,
// comment references, horizontal lines, data anchors and deleted-content
// markers.

#include "Engine/Document/Tree/BaseChildObject1.h"
#include "Engine/Document/Review/Quv_TrackChangeInfo.h"

namespace kelmo {

// What a back-end binds a paragraph object to (its element, a run's
// content), asked what only the file knows of it.
class ParagraphObjectBinding : public Object {
public:
    // How a reader of plain text shows a run made for one character of the
    // file, where that differs from the run's glyphs.
    enum class PlainText : uint8_t { Glyphs, Nothing, Hyphen, LineBreak };
    virtual PlainText GetPlainText() const { return PlainText::Glyphs; }
};

class ParagraphObject : public BaseChildObject1 {
public:
    bool IsEmpty() const { return false; }

    Object* GetDOCXParagraphObject() const { return m_pDOCXParagraphObject_.get(); }
    Object* GetDOCXRunContent() const { return m_pDOCXRunContent.get(); }
    // Shares each new value and drops the old one.
    void SetDOCXParagraphObject(Object* element, Object* runContent)
    {
        if (element != m_pDOCXParagraphObject_.get())
            m_pDOCXParagraphObject_ = element;
        if (runContent != m_pDOCXRunContent.get())
            m_pDOCXRunContent = runContent;
    }
    RefPtr<Object> GetLowLevelCookie() const override { return m_pDOCXParagraphObject_; }

    // Revision marks, shared by copies.
    RefPtr<Quv_TrackChangeInfo> m_pTrackInsertInfo;
    RefPtr<Quv_TrackChangeInfo> m_pTrackDeleteInfo_;
    // Gives the object a deletion record (the document's next change
    // number, its current author, now) unless it has one; none outside a
    // word-processing document.
    void SetupTrackDeleteInfo();
    // The base copy, then the revision records (shared).
    void Copy_(BaseChildObject1& destination, const CopyParams* params) override;
    RefPtr<Object> m_pDOCXParagraphObject_;
    RefPtr<Object> m_pDOCXRunContent;

protected:
    ParagraphObject() = default;
    bool GetOwnLength(bool, uint32_t* length) override
    {
        if (length)
            *length = 1;
        return true;
    }
    bool GetOwnCharacterAtOffset(uint32_t, char16_t* unit) override
    {
        *unit = 0;
        return true;
    }
    bool AppendOwnText(std::u16string&) override { return true; }
};

class PageBreak final : public ParagraphObject {
public:
    static Ref<PageBreak> Create() { return adoptRef(new PageBreak()); }
    NodeKind GetKind() const override { return NodeKind::PageBreak; }

private:
    PageBreak() = default;
};

class ColumnBreak final : public ParagraphObject {
public:
    static Ref<ColumnBreak> Create() { return adoptRef(new ColumnBreak()); }
    NodeKind GetKind() const override { return NodeKind::ColumnBreak; }

private:
    ColumnBreak() = default;
};

class CommentReference final : public ParagraphObject {
public:
    static Ref<CommentReference> Create() { return adoptRef(new CommentReference()); }
    NodeKind GetKind() const override { return NodeKind::CommentReference; }
    RefPtr<BaseChildObject1> CreateObject() override { return Create(); }
    // A copy marks the same comment.
    void Copy_(BaseChildObject1& destination, const CopyParams* params) override
    {
        ParagraphObject::Copy_(destination, params);
        if (auto* reference = dynamic_cast<CommentReference*>(&destination))
            reference->m_pComment_ = m_pComment_;
    }
    // Put back (an undone deletion): a DOC record model holds no way to
    // bring its comment back yet, so its save refuses rather than shift
    // the text after it.
    void LowLevelInsertObjectContent(const DocumentPosition& position, RefPtr<Object> cookie) override;

    // The comment (a CommentX) the reference marks. The reference keeps it
    // alive: the document's list drops a comment whose reference leaves
    // the text, and lists it again when undo puts the reference back.
    RefPtr<Object> m_pComment_;

private:
    CommentReference() = default;
};

// A short or long horizontal line (the DOC's horizontal-line characters).
class Line1 final : public ParagraphObject {
public:
    static Ref<Line1> Create(bool isLong) { return adoptRef(new Line1(isLong)); }
    NodeKind GetKind() const override { return NodeKind::Line; }
    bool GetLong() const { return m_bLong; }

    RefPtr<BaseChildObject1> CreateObject() override { return Create(m_bLong); }
    // Payload: 1 byte, the long flag.
    uint32_t GetLength(DocSerializeHelper& context) override;
    bool Write(BaseBinaryOutputStream& stream, DocSerializeHelper& context) override;
    bool Read(BaseBinaryInputStream& stream, DocSerializeHelper& context) override;

private:
    explicit Line1(bool isLong) : m_bLong(isLong) { }
    bool m_bLong;
};

// The place of a DOC data character whose data the backing keeps.
class DataAnchor final : public ParagraphObject {
public:
    static Ref<DataAnchor> Create() { return adoptRef(new DataAnchor()); }
    NodeKind GetKind() const override { return NodeKind::DataAnchor; }

private:
    DataAnchor() = default;
};

// Keeps the glyph and cp streams aligned where the DOC text has a character
// without a node (or a deleted run has no text): deleted from birth, so 0
// glyphs, and 1 cp unless a reader recorded another DOC length.
class DeletedContent final : public ParagraphObject {
public:
    static Ref<DeletedContent> Create() { return adoptRef(new DeletedContent()); }
    NodeKind GetKind() const override { return NodeKind::DeletedContent; }

    // A reader's own DOC length for the marker.
    void SetRecordedDOCLength(uint32_t length) { m_cpRecordedDOCLength = length; }

protected:
    bool GetOwnLength(bool doc, uint32_t* length) override
    {
        if (length)
            *length = doc ? m_cpRecordedDOCLength : 0;
        return true;
    }

private:
    DeletedContent() { InitDeleted_(); }

    uint32_t m_cpRecordedDOCLength = 1;
};

} // namespace kelmo
