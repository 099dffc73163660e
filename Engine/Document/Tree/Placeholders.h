#pragma once

// Placeholders: light nodes that stand for real nodes inside content kept by
// copies and undo steps. Each records the real node's number as its
// original number and its offsets and lengths, loaded, and holds only the
// children a copy covers.

#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/Tree/DocumentObject1.h"
#include "Engine/Document/Tree/DocumentObjectContainer1.h"
#include "Engine/Document/Tree/ParagraphObject.h"
#include "Engine/Document/Styles/ParagraphStyleBase.h"

namespace kelmo {

template <typename Base, NodeKind Kind> class PlaceholderOf : public Base {
public:
    static Ref<PlaceholderOf> Create() { return adoptRef(new PlaceholderOf()); }
    NodeKind GetKind() const override { return Kind; }
    RefPtr<BaseChildObject1> CreateObject() override { return Create(); }

private:
    PlaceholderOf() { this->SetIsPlaceholder(true); }
};

// Containers that stand for others do not make paragraphs of their own.
class ContainerPlaceholderBase : public DocumentObjectContainer1 {
protected:
    ContainerPlaceholderBase() : DocumentObjectContainer1(false) { }
};

class DocumentObjectPlaceholderBase : public DocumentObject1 {
protected:
    DocumentObjectPlaceholderBase() = default;
};

class RowPlaceholderBase : public BaseChildObject1 {
protected:
    RowPlaceholderBase() = default;
};

// A run placeholder counts the glyphs it recorded; its cp are one, as for
// other paragraph objects.
class RunPlaceholderBase : public ParagraphObject {
protected:
    RunPlaceholderBase() = default;
    bool GetOwnLength(bool doc, uint32_t* length) override
    {
        if (!doc)
            return false;
        if (length)
            *length = 1;
        return true;
    }
};

class FieldPlaceholderBase : public ParagraphObject {
protected:
    FieldPlaceholderBase() = default;
};

// The records of paragraph and run placeholders: a style (an owned clone,
// or none) and a glyph length. Style records (CopyCharacterStyles,
// CopyParagraphStyles) set both; a placeholder made for a copy records its
// length in its loaded caches instead, and answers those.
template <typename Base, NodeKind Kind, typename Style> class StyleRecordPlaceholder : public Base {
public:
    static Ref<StyleRecordPlaceholder> Create() { return adoptRef(new StyleRecordPlaceholder()); }
    NodeKind GetKind() const override { return Kind; }
    RefPtr<BaseChildObject1> CreateObject() override { return Create(); }

    Style* GetStyle() const { return m_pStyle.get(); }
    // A clone of style (none clears), owned by this placeholder.
    void SetStyleClone(const Style* style)
    {
        m_pStyle = nullptr;
        if (!style)
            return;
        Ref<Style> clone = style->Clone();
        clone->SetOwner(this);
        m_pStyle = std::move(clone);
    }
    uint32_t GetRecordedLength() const { return m_uiLength; }
    void SetRecordedLength(uint32_t length)
    {
        m_uiLength = length;
        m_bLengthRecorded = true;
        this->SetGlyphLength(length, true);
    }

    // The base copy, then a clone of the style and the length.
    void Copy_(BaseChildObject1& destination, const CopyParams* params) override
    {
        Base::Copy_(destination, params);
        if (!destination.IsKind(Kind))
            return;
        auto& target = static_cast<StyleRecordPlaceholder&>(destination);
        target.SetStyleClone(m_pStyle.get());
        target.m_uiLength = m_uiLength;
        target.m_bLengthRecorded = m_bLengthRecorded;
    }

protected:
    bool GetOwnLength(bool doc, uint32_t* length) override
    {
        if (doc || !m_bLengthRecorded)
            return Base::GetOwnLength(doc, length);
        if (length)
            *length = m_uiLength;
        return true;
    }

private:
    StyleRecordPlaceholder() { this->SetIsPlaceholder(true); }

    RefPtr<Style> m_pStyle;
    uint32_t m_uiLength = 0;
    bool m_bLengthRecorded = false;
};

// A paragraph placeholder's text ends in a mark whether or not the
// paragraph it stands for had one.
class ParagraphPlaceholderBase : public DocumentObjectPlaceholderBase {
protected:
    ParagraphPlaceholderBase() = default;
    char16_t GetClosingMark() override { return 13; }
};

using Paragraph1Placeholder
    = StyleRecordPlaceholder<ParagraphPlaceholderBase, NodeKind::ParagraphPlaceholder, ParagraphStyleBase>;
using Table1Placeholder = PlaceholderOf<DocumentObjectPlaceholderBase, NodeKind::TablePlaceholder>;
using TableRow1Placeholder = PlaceholderOf<RowPlaceholderBase, NodeKind::TableRowPlaceholder>;
using Section1Placeholder = PlaceholderOf<ContainerPlaceholderBase, NodeKind::SectionPlaceholder>;
using TableCell1Placeholder = PlaceholderOf<ContainerPlaceholderBase, NodeKind::TableCellPlaceholder>;
using FieldContent1Placeholder = PlaceholderOf<ContainerPlaceholderBase, NodeKind::FieldContentPlaceholder>;
using TextRunPlaceholder = StyleRecordPlaceholder<RunPlaceholderBase, NodeKind::TextRunPlaceholder, CharacterStyle>;
using FieldPlaceholder = PlaceholderOf<FieldPlaceholderBase, NodeKind::FieldPlaceholder>;

} // namespace kelmo
