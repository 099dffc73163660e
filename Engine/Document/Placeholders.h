#pragma once

// Placeholders: light nodes that stand for real nodes inside content kept by
// copies and undo steps. Each records the real node's number as its
// original number and its offsets and lengths, loaded, and holds only the
// children a copy covers.

#include "Engine/Document/DocumentObject1.h"
#include "Engine/Document/DocumentObjectContainer1.h"
#include "Engine/Document/ParagraphObject.h"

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

using Paragraph1Placeholder = PlaceholderOf<DocumentObjectPlaceholderBase, NodeKind::ParagraphPlaceholder>;
using Table1Placeholder = PlaceholderOf<DocumentObjectPlaceholderBase, NodeKind::TablePlaceholder>;
using TableRow1Placeholder = PlaceholderOf<RowPlaceholderBase, NodeKind::TableRowPlaceholder>;
using Section1Placeholder = PlaceholderOf<ContainerPlaceholderBase, NodeKind::SectionPlaceholder>;
using TableCell1Placeholder = PlaceholderOf<ContainerPlaceholderBase, NodeKind::TableCellPlaceholder>;
using FieldContent1Placeholder = PlaceholderOf<ContainerPlaceholderBase, NodeKind::FieldContentPlaceholder>;
using TextRunPlaceholder = PlaceholderOf<RunPlaceholderBase, NodeKind::TextRunPlaceholder>;
using FieldPlaceholder = PlaceholderOf<FieldPlaceholderBase, NodeKind::FieldPlaceholder>;

} // namespace kelmo
