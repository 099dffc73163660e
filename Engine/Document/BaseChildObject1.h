#pragma once

// A node of the word-processing tree. So far it carries what the drawing
// objects ask of it: its parent, its children in text order, the document it
// belongs to and the span of text offsets it covers.

#include "Engine/DocumentBase/DocumentBase.h"

#include <cstdint>
#include <vector>

namespace kelmo {

class DocumentObject1;

class BaseChildObject1 : public Object {
public:
    // A node under parent (borrowed, may be null) in document (borrowed; when
    // null the node belongs to its parent's document). The node is not added
    // to the parent's children: AppendChild_ does that.
    static Ref<BaseChildObject1> Create(BaseChildObject1* parent, DocumentBase* document)
    {
        return adoptRef(new BaseChildObject1(parent, document));
    }
    // Children still held elsewhere forget this node as their parent.
    ~BaseChildObject1() override;

    BaseChildObject1* GetParent() const { return m_pParent; }
    // The document the node belongs to, borrowed.
    DocumentBase* GetDocument() const
    {
        for (const BaseChildObject1* node = this; node; node = node->m_pParent) {
            if (node->m_pDocument)
                return node->m_pDocument;
        }
        return nullptr;
    }
    // The outermost document; the main document once shape text exists.
    DocumentBase* GetRootDocument() const { return GetDocument(); }

    // Takes the caller's reference; the child's parent becomes this node.
    // Children are kept in the order added, which is text order.
    void AppendChild_(Ref<BaseChildObject1>&& child);
    uint32_t GetChildCount() const { return static_cast<uint32_t>(m_children.size()); }
    // Borrowed; none past the end.
    BaseChildObject1* GetChild(uint32_t index) const
    {
        return index < m_children.size() ? m_children[index].get() : nullptr;
    }

    // The node's text offset in its document and the number of text units it
    // covers (a paragraph counts its mark).
    uint32_t GetGlyphOffset() const { return m_uiGlyphOffset; }
    uint32_t GetGlyphLength() const { return m_uiGlyphLength; }
    void SetGlyphRange_(uint32_t offset, uint32_t length)
    {
        m_uiGlyphOffset = offset;
        m_uiGlyphLength = length;
    }
    // The paragraph under this node (or this node) whose span holds offset,
    // borrowed; none when no paragraph does.
    DocumentObject1* GetParagraphAtOffset(uint32_t offset) const;

    bool GetDirty() const { return m_bDirty; }
    // Marks the node and its document changed.
    void SetDirty(bool dirty, bool document)
    {
        m_bDirty = dirty;
        if (document) {
            if (DocumentBase* d = GetDocument()) {
                if (dirty)
                    d->SetDirty();
                else
                    d->SetClean(false);
            }
        }
    }

protected:
    BaseChildObject1(BaseChildObject1* parent, DocumentBase* document) : m_pParent(parent), m_pDocument(document) { }

private:
    bool Holds(uint32_t offset) const
    {
        return offset >= m_uiGlyphOffset && offset - m_uiGlyphOffset < m_uiGlyphLength;
    }

    BaseChildObject1* m_pParent;
    DocumentBase* m_pDocument;
    std::vector<Ref<BaseChildObject1>> m_children;
    uint32_t m_uiGlyphOffset = 0;
    uint32_t m_uiGlyphLength = 0;
    bool m_bDirty = false;
};

} // namespace kelmo
