/*
 * Sets up a document view that is its own delegate and gives it a new document to edit.
 */
#include "App/Classes/WordProcessor/Editor/EncapsulatedDocumentView.h"

#include "App/Classes/WordProcessor/Paragraph.h"

namespace kelmo {

using namespace wp;

Ref<EncapsulatedDocumentView> EncapsulatedDocumentView::initWithFrame(GraphicsRect frame)
{
    return adoptRef(new EncapsulatedDocumentView(frame));
}

EncapsulatedDocumentView::EncapsulatedDocumentView(GraphicsRect frame) : DocumentView(frame, false)
{
    setDocumentViewDelegate(this);
}

void EncapsulatedDocumentView::initFromOutlineSubObjects(const std::vector<Ref<Object>>&)
{
    Ref<Document> document = Document::Create();
    // Tested first, so a document that Create() already filled does not get a second paragraph.
    if (document->objects().empty())
        document->addObject2(Paragraph::paragraphWithText(u""));
    setDocument(document.get());
}

} // namespace kelmo
