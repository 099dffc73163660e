/*
 * Implements what the document kinds share: the default styles, the style-sheet and list queries
 * passed on to the root document, and the paragraph-style edit. SetParagraphStyle between two
 * paragraphs gathers the run and registers undo, then DoSetParagraphStyleEx changes the backing,
 * the node tree and the list binding in that order. The steps depend on that order, since the
 * backing must see the old tree and the list step needs the groups bound.
 */
#include "Engine/DocumentBase/DocumentBase.h"

#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/Undo/DocSetParagraphStyleUndoAction.h"
#include "Engine/Document/Lists/DocumentListInfo.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Styles/DocumentParagraphStyle.h"
#include "Engine/Document/Lists/ListLevelGroup.h"
#include "Engine/Document/Styles/NonDocumentParagraphStyle.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/DocumentBase/DocumentDOCBacking.h"
#include "Engine/DocumentBase/DocumentModifier.h"
#include "Engine/OfficeDocument/InternalCallsScope.h"

namespace kelmo {

Ref<DocumentBase> DocumentBase::Create()
{
    return adoptRef(new DocumentBase());
}

DocumentBase::DocumentBase() = default;

DocumentBase::~DocumentBase()
{
    // A content root kept past its document must not reach it.
    if (DocumentContent* content = GetDocumentContent()) {
        // The link is cut only while it still points here, so a content root that has since moved
        // to another document keeps its new link.
        if (content->GetDocument() == this)
            content->SetDocument_(nullptr);
    }
}

DocumentContent* DocumentBase::GetDocumentContent() const
{
    // The member is typed as a general node, so the kind is checked before the cast; any other
    // kind of root reads as none.
    BaseChildObject1* root = m_pDocumentContent.get();
    return root && root->IsKind(NodeKind::DocumentContent) ? static_cast<DocumentContent*>(root) : nullptr;
}

CharacterStyle* DocumentBase::GetDocumentDefaultCharacterStyle() const
{
    // The cast needs no check because SetDefaultCharacterStyle, the only writer of this private
    // member, takes nothing but a CharacterStyle.
    return static_cast<CharacterStyle*>(m_pDefaultCharacterStyle.get());
}

ParagraphStyleBase* DocumentBase::GetDocumentDefaultParagraphStyle() const
{
    return static_cast<ParagraphStyleBase*>(m_pDefaultParagraphStyle.get());
}

void DocumentBase::SetDefaultCharacterStyle(RefPtr<CharacterStyle> style)
{
    // The owner must be set before the move below empties the pointer. Null is accepted and clears
    // the default.
    if (style)
        style->SetOwner(this);
    m_pDefaultCharacterStyle = std::move(style);
}

void DocumentBase::SetDefaultParagraphStyle(RefPtr<ParagraphStyleBase> style)
{
    if (style)
        style->SetOwner(this);
    m_pDefaultParagraphStyle = std::move(style);
}

RefPtr<ParagraphStyleBase> DocumentBase::CreateParagraphStyle()
{
    // Another root is asked through the virtual call, so an override there decides the kind. The
    // fixed kinds below serve a document that is its own root or has none.
    DocumentBase* root = GetRootDocument();
    if (root && root != this)
        return root->CreateParagraphStyle();
    // Text without a word-processing host is slide or sheet text.
    if (root)
        return DocumentParagraphStyle::Create();
    return NonDocumentParagraphStyle::Create();
}

NamedStyle* DocumentBase::FindStyleByName(const String* name)
{
    // A document that is its own root has no style sheet at this level and answers none.
    DocumentBase* root = GetRootDocument();
    return root && root != this ? root->FindStyleByName(name) : nullptr;
}

// The root-document services: a document that is not its own root asks
// its root; one that is answers the fallback (Document1 overrides).
namespace {

// Leaving out the document itself matters: a root that asked itself would make the services below
// recurse without end.
DocumentBase* OtherRootDocument(DocumentBase& document)
{
    DocumentBase* root = document.GetRootDocument();
    return root && root != &document ? root : nullptr;
}

} // namespace

uint32_t DocumentBase::GetNamedStyleCount()
{
    DocumentBase* root = OtherRootDocument(*this);
    return root ? root->GetNamedStyleCount() : 0;
}

NamedStyle* DocumentBase::GetNamedStyle(uint32_t index)
{
    DocumentBase* root = OtherRootDocument(*this);
    return root ? root->GetNamedStyle(index) : nullptr;
}

ListLevelGroupBase* DocumentBase::GetBulletedListGroup()
{
    DocumentBase* root = OtherRootDocument(*this);
    return root ? root->GetBulletedListGroup() : nullptr;
}

ListLevelGroupBase* DocumentBase::GetNumberedListGroup()
{
    DocumentBase* root = OtherRootDocument(*this);
    return root ? root->GetNumberedListGroup() : nullptr;
}

uint32_t DocumentBase::GetListLevelGroupCount()
{
    DocumentBase* root = OtherRootDocument(*this);
    return root ? root->GetListLevelGroupCount() : 0;
}

DocumentListLevelGroup* DocumentBase::GetListLevelGroupAtIndex(uint32_t index)
{
    DocumentBase* root = OtherRootDocument(*this);
    return root ? root->GetListLevelGroupAtIndex(index) : nullptr;
}

int32_t DocumentBase::FindListLevelGroupIndex(const ListLevelGroupBase* group)
{
    DocumentBase* root = OtherRootDocument(*this);
    // The fallback is -1 because 0 is a valid index.
    return root ? root->FindListLevelGroupIndex(group) : -1;
}

uint32_t DocumentBase::AddListLevelGroup(Ref<DocumentListLevelGroup> group)
{
    DocumentBase* root = OtherRootDocument(*this);
    // Without another root the group is released on return, and the 0 answered looks the same as a
    // first index.
    return root ? root->AddListLevelGroup(std::move(group)) : 0;
}

// ---- Paragraph formatting ----

bool DocumentBase::SetParagraphStyle(uint32_t start, uint32_t end, const ParagraphStyleBase& style)
{
    return SetParagraphStyleEx(start, end, style, false);
}

bool DocumentBase::SetParagraphStyle(Paragraph1& first, Paragraph1& last, const ParagraphStyleBase& style)
{
    // Starts with first alone, which is already the full run when both arguments are the same
    // paragraph.
    std::vector<Paragraph1*> paragraphs { &first };
    if (&last != &first) {
        // Each step walks on from the paragraph's parent; the walk ends at
        // the paragraphs' root (a header's text does not run on into the
        // body).
        Paragraph1* next = &first;
        do {
            BaseChildObject1* parent = next->GetParent();
            next = parent ? parent->GetNextParagraph(next) : nullptr;
            if (next)
                paragraphs.push_back(next);
        } while (next && next != &last);
        // The walk ran out without meeting last, so what it gathered is discarded. For paragraphs
        // A, B, C with first C and last A, only C is styled.
        if (!next)
            paragraphs.resize(1);
    }
    // Lives until the return, covering both the undo registration and the change itself.
    InternalCallsScope<DocumentBase> scope(*this);
    // Created before the change, while the paragraphs still carry their old formatting.
    if (GetUndoEnabled())
        RegisterUndoAction_(DocSetParagraphStyleUndoAction::Create(this, paragraphs, style).get());
    DoSetParagraphStyle(paragraphs, style);
    return true;
}

void DocumentBase::DoSetParagraphStyle(const std::vector<Paragraph1*>& paragraphs, const ParagraphStyleBase& style)
{
    DoSetParagraphStyleEx(paragraphs, style, false);
}

void DocumentBase::DoSetParagraphStyleEx(
    const std::vector<Paragraph1*>& paragraphs, const ParagraphStyleBase& style, bool replace)
{
    // Also protects the front and back calls further down, which need at least one paragraph.
    if (paragraphs.empty())
        return;
    // May be null when the root is of another kind; the steps on the content root are then
    // skipped, while the paragraphs still change.
    DocumentContent* content = GetDocumentContent();
    // The backing first, on the unchanged tree.
    for (Paragraph1* paragraph : paragraphs)
        LowLevelSetParagraphStyle(*paragraph, &style, replace);
    // Only the two ends are passed on, so the vector has to be in document order.
    if (content)
        content->ApplyLowLevelParagraphStyle(&style, *paragraphs.front(), *paragraphs.back(), replace);
    for (Paragraph1* paragraph : paragraphs) {
        // A paragraph that yields no style of its own is passed over.
        if (ParagraphStyleBase* own = paragraph->GetOrCreateParagraphStyle()) {
            own->ModifyStyle(&style, replace);
            // A list style without its own levels shares the default group
            // of its kind, however the style reached the paragraph; the
            // document's list definitions bind it.
            if (content)
                content->LookForExistingList(*own);
            else if (auto* info = dynamic_cast<DocumentListInfo*>(own->GetListInfo_()))
                info->GiveSharedListLevelGroup();
        }
    }
    // A list reaches a package once the paragraphs hold their list group
    // (bound just above).
    if (content && paragraphs.front()->GetParagraphStyle() && paragraphs.front()->GetParagraphStyle()->IsList())
        content->ApplyLowLevelParagraphList(*paragraphs.front(), *paragraphs.back());
    SetDirty();
}

void DocumentBase::LowLevelSetParagraphStyle(Paragraph1& paragraph, const ParagraphStyleBase* style, bool replace)
{
    // A DOC backing takes the change alone; the DOCX modifier is not consulted after it.
    if (DocumentDOCBacking* doc = m_pDOCDocument.get()) {
        doc->SetParagraphStyle(paragraph.GetDOCOffset(), paragraph.GetDOCLength(), style, replace);
        return;
    }
    auto* modifier = DynamicCast<DocumentModifier>(m_pOfficeDocumentModifier.get());
    // Without a backing, or for a paragraph that has no DOCX object, nothing is written and the
    // caller is not told.
    if (modifier && modifier->HasBacking() && paragraph.GetDOCXDocumentObject())
        modifier->SetParagraphStyle(paragraph.GetDOCXDocumentObject(), style, replace);
}

} // namespace kelmo
