// Whole-document passes over the plain-text tree: the width pass and the
// normalising passes the editor runs on load and save.

#include "App/Classes/WordProcessor/Paragraph.h"
#include "App/Classes/WordProcessor/Table.h"
#include "App/Classes/WordProcessor/WPDocument.h"

#include "Engine/Base/Helpers/MobileHelper.h"

#include <algorithm>

namespace kelmo::wp {

namespace {

// Each pass is a small visitor built on the stack for one walk: Document::Iterate starts at the
// root, and the visitor changes nodes in place from its hook for containers or its hook for
// leaves. The passes share nothing but the tree, so order matters through what one pass leaves for
// the next. Loading fills empty containers, then styles pictures, then replaces characters; saving
// blanks paragraphs made of spaces. The width pass needs a parent's width to be set before its
// children are reached.
class SetWidthObjectIterator final : public DocumentIterator {
public:
    void HandleObjectStart(BaseChildObject& node, int32_t, int32_t, int32_t count) override
    {
        BaseChildObject* parent = node.parent();
        if (!parent)
            return;
        // Negative margins count as 0, so they cannot make a child wider than its parent.
        const int32_t left = std::max(node.leftMarginScaled(), 0);
        const int32_t right = std::max(node.rightMarginScaled(), 0);
        const int32_t width = parent->width;
        // Widths never go below 0, however narrow the document.
        const int64_t inside = std::max<int64_t>(static_cast<int64_t>(width) - left - right, 0);
        // Cells share the row's width evenly and their own margins play no part: 500 over 3 cells
        // gives 166 each, the remainder unused. A table directly under the root also gives up the
        // inset on both sides.
        if (DynamicCast<TableCell>(&node))
            node.width = count > 0 ? std::max(width, 0) / count : std::max(width, 0);
        else if (DynamicCast<Table>(&node) && !parent->parent())
            node.width = static_cast<int32_t>(std::max<int64_t>(inside - 2 * Table::kTopLevelInset, 0));
        else
            node.width = static_cast<int32_t>(inside);
    }
};

class EnsureNoEmptyContainersDocumentIterator final : public DocumentIterator {
public:
    void HandleObjectStart(BaseChildObject& node, int32_t, int32_t, int32_t) override
    {
        if (node.objectCount())
            return;
        // The root matches none of these casts, so a document without children stays that way.
        if (auto* cell = DynamicCast<TableCell>(&node))
            cell->addParagraph();
        else if (auto* paragraph = DynamicCast<Paragraph>(&node))
            paragraph->makeTextBlock(true, false);
        else if (auto* row = DynamicCast<TableRow>(&node))
            row->addCell();
        else if (auto* table = DynamicCast<Table>(&node))
            table->addRow();
    }
};

class EnsureImagesHaveStyleDocumentIterator final : public DocumentIterator {
public:
    // Starting from the default style covers a picture that comes before the first text block.
    explicit EnsureImagesHaveStyleDocumentIterator(Document& document) : lastStyle(document.defaultParagraphStyle()) { }

    void HandleLeaf(Block& block, int32_t) override
    {
        // An image's own style: inside a document every block shows the
        // default one, so asking for the shown style would never act.
        if (auto* image = DynamicCast<ImageBlock>(&block)) {
            // Pictures do not change lastStyle, so two in a row both take the style of the text
            // before them.
            if (!image->ownStyle())
                image->setStyle(StyleChange::initWithStyleObject(lastStyle));
        } else if (DynamicCast<TextBlock>(&block))
            lastStyle = block.style();
    }

private:
    // Not owned: it points into the document's styles and is used during one walk.
    StyleChange* lastStyle;
};

class EnsurePrintableCharactersDocumentIterator final : public DocumentIterator {
public:
    void HandleLeaf(Block& block, int32_t) override
    {
        auto* text = DynamicCast<TextBlock>(&block);
        if (!text)
            return;
        std::u16string copy(text->view());
        // Each replacement is one unit for one unit, so the text keeps its length and positions in
        // it stay valid.
        std::replace(copy.begin(), copy.end(), u'\u00A0', u' ');
        std::replace(copy.begin(), copy.end(), u'\u0091', u'\'');
        std::replace(copy.begin(), copy.end(), u'\u0092', u'\'');
        text->setText(copy);
    }
};

class RemoverTrailingWhitespaceDocumentIterator final : public DocumentIterator {
public:
    void HandleObjectStart(BaseChildObject& node, int32_t, int32_t, int32_t) override
    {
        auto* paragraph = DynamicCast<Paragraph>(&node);
        if (!paragraph)
            return;
        // The whole paragraph is checked before anything changes: a picture, or one block with
        // more than spaces, leaves all of it as it is.
        for (const Ref<BaseChildObject>& child : paragraph->objects()) {
            auto* text = DynamicCast<TextBlock>(child.get());
            if (!text || (text->blockLength() > 0 && !text->justSpaces()))
                return;
        }
        // The cast needs no check, as the loop above returned on any child that is not text.
        for (const Ref<BaseChildObject>& child : paragraph->objects())
            DynamicCast<TextBlock>(child.get())->setText(u"");
    }
};

class EmptyTextBlockRemoverDocumentIterator final : public DocumentIterator {
public:
    void HandleObjectStart(BaseChildObject& node, int32_t, int32_t, int32_t) override
    {
        if (!DynamicCast<Paragraph>(&node))
            return;
        // Going from the back keeps the indices still to be visited valid after a removal. A
        // paragraph of empty blocks ends up with no children.
        for (size_t i = node.objectCount(); i-- > 0;) {
            auto* text = DynamicCast<TextBlock>(node.objectAtIndex(static_cast<int64_t>(i)));
            if (text && text->blockLength() == 0)
                node.removeObjectAtIndex(i);
        }
    }
};

class SplitTextBlockParagraphDocumentIterator final : public DocumentIterator {
public:
    void HandleLeaf(Block& block, int32_t) override
    {
        if (auto* text = DynamicCast<TextBlock>(&block)) {
            // The trim works on the block's own string, so the stored width is reset along with
            // it.
            MobileHelper::TrimMutableString(text->mutableText());
            text->width = 0;
        }
    }
};

} // namespace

bool Document::Iterate(DocumentIterator& iterator)
{
    // The root enters the walk at level 0 as item 0 of 1.
    DoIterate(0, 0, 1, iterator);
    return true;
}

void Document::setWidth(int32_t value)
{
    // Stored before the walk: the pass skips the root, which has no parent, and its children read
    // this value.
    width = value;
    SetWidthObjectIterator pass;
    Iterate(pass);
}

void Document::EnsureNoEmptyContainers()
{
    EnsureNoEmptyContainersDocumentIterator pass;
    Iterate(pass);
}

void Document::EnsureImagesHaveStyles()
{
    EnsureImagesHaveStyleDocumentIterator pass(*this);
    Iterate(pass);
}

void Document::EnsurePrintableCharacters()
{
    EnsurePrintableCharactersDocumentIterator pass;
    Iterate(pass);
}

void Document::RemoverTrailingWhitespace()
{
    RemoverTrailingWhitespaceDocumentIterator pass;
    Iterate(pass);
}

void Document::RemoveEmptyTextBlocks()
{
    EmptyTextBlockRemoverDocumentIterator pass;
    Iterate(pass);
}

void Document::SplitTextBlockParagraphs()
{
    SplitTextBlockParagraphDocumentIterator pass;
    Iterate(pass);
}

void Document::EnsureValidDocumentOnLoad()
{
    // Containers are filled first so that the blocks added here are in the tree for the two later
    // passes.
    EnsureNoEmptyContainers();
    EnsureImagesHaveStyles();
    EnsurePrintableCharacters();
}

void Document::EnsureValidDocumentOnSave()
{
    RemoverTrailingWhitespace();
}

} // namespace kelmo::wp
