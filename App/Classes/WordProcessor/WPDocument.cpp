/*
 * Answers for the document as the root of the object tree: it passes caret placement down to the
 * container under a point, orders objects by their top-level ancestors, and gets fonts from its
 * view. Copying duplicates the content first, then the headers and footers.
 */
#include "App/Classes/WordProcessor/WPDocument.h"

#include "App/Classes/WordProcessor/Paragraph.h"

namespace kelmo::wp {

RefPtr<BaseChildObject> DocumentHeaderFooter::copyObject() const
{
    Ref<DocumentHeaderFooter> copy = init(m_bHeader);
    Copy(*copy);
    return copy;
}

Document::Document()
    : m_defaultParagraphStyle(
        StyleChange::initWithBold(false, false, false, DefaultFontIndex(), 10.0, 0x000000FF, 0xFFFFFF00))
{
}

// Null without a view or a style, so callers have to expect no font.
RefPtr<ViewFont> Document::FontFromStyle(const StyleObject* style)
{
    if (!m_pDocumentView || !style)
        return nullptr;
    return m_pDocumentView->FontFromStyle(*style);
}

void Document::updateInsertionPoint(InsertionPoint& ip, LayoutPoint point)
{
    // A point over a table but in none of its cells leaves the caret.
    DocumentObjectContainer* container = documentObjectContainerFromPoint(point);
    // The document can itself be the container found; that case calls the base version by name, so
    // this override is not entered again.
    if (container && container != this)
        container->updateInsertionPoint(ip, point);
    else if (container)
        DocumentObjectContainer::updateInsertionPoint(ip, point);
}

int Document::documentObject(DocumentObject* first, DocumentObject* second) const noexcept
{
    // The first argument is tested first, so two nulls give -1, not 0.
    if (!first)
        return -1;
    if (!second)
        return 1;
    if (first == second)
        return 0;
    int64_t a = indexOfObject(topLevelDocumentObject(first));
    int64_t b = indexOfObject(topLevelDocumentObject(second));
    return a < b ? -1 : 1;
}

// False when the last object is not a paragraph.
bool Document::hasFinalLineEnd() const noexcept
{
    auto* last = DynamicCast<Paragraph>(lastDocumentObject());
    return last && last->lineEnd != LineEnd::None;
}

RefPtr<BaseChildObject> Document::copyObject() const
{
    Ref<Document> copy = Create();
    Copy(*copy);
    return copy;
}

void Document::Copy(BaseChildObject& target) const
{
    DocumentObjectContainer::Copy(target);
    auto* document = DynamicCast<Document>(&target);
    // A target of another type keeps just the container content copied above.
    if (!document)
        return;
    auto copied = [](const RefPtr<DocumentHeaderFooter>& slot) -> RefPtr<DocumentHeaderFooter> {
        return slot ? DynamicCast<DocumentHeaderFooter>(slot->copyObject()) : nullptr;
    };
    // Each slot gets its own copy, and an empty slot clears the target's.
    document->m_pDefaultHeader = copied(m_pDefaultHeader);
    document->m_pEvenHeader = copied(m_pEvenHeader);
    document->m_pFirstHeader = copied(m_pFirstHeader);
    document->m_pDefaultFooter = copied(m_pDefaultFooter);
    document->m_pEvenFooter = copied(m_pEvenFooter);
    document->m_pFirstFooter = copied(m_pFirstFooter);
    document->textEncoding = textEncoding;
}

} // namespace kelmo::wp
