/*
 * Carries edits of the in-memory document over to the DOCX package behind it. An edit first passes
 * its opaque element through ElementOf, which gives null for an element of the wrong kind or when
 * there is no package, and then goes to DOCXDocument or to a static helper of DOCXModifier; the
 * answer tells the model whether anything was written. Text edits on an element that is itself a
 * DOCXParagraph change that paragraph directly and report it through Changed. Revisions and
 * comments also need the owner document, which supplies author names and turns glyph offsets into
 * package places, so SetOwnerDocument has to be called before they are written in full.
 */
#pragma once

// The modifier of a DOCX-backed word-processing document: it passes each
// floating-object edit of the model (DocumentModifier) to the package
// (DOCXDocument), with the paragraph element as a DOCXDocumentObject. An
// element of another kind, or no package, writes nothing.

#include "Engine/Base/Drawing/ImageAttributes1.h"
#include "Engine/DOCX/DOCXDocument.h"
#include "Engine/DOCX/DOCXParagraph.h"
#include "Engine/DOCXReaderWriter/DOCXListWriter.h"
#include "Engine/DOCXReaderWriter/DOCXModifier.h"
#include "Engine/Document/Lists/DocumentListInfo.h"
#include "Engine/Document/Review/CommentX.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/Review/Quv_TrackChangeInfo.h"
#include "Engine/DocumentBase/DocumentModifier.h"
#include "Engine/OpenXML/ContentTypes.h"

namespace kelmo {

// The package is held by a counted reference and may be null for the whole life of the object. The
// edits then answer false, null, zero or an empty list, so the model can call them without asking
// HasBacking first.
class DOCXDocumentModifier final : public DocumentModifier {
public:
    // docx is the DOCX backing (none for a document without one).
    static Ref<DOCXDocumentModifier> Create(RefPtr<DOCXDocument> docx)
    {
        // adoptRef takes over the reference the new object starts with. Wrapping the raw pointer
        // in the usual way would count it a second time, and the modifier would never be freed.
        return adoptRef(new DOCXDocumentModifier(std::move(docx)));
    }

    // The DOCX backing, or none.
    RefPtr<DOCXDocument> m_pDOCXDocument;
    // The document this modifier serves (it owns the modifier), whose
    // authors name the revisions written; none leaves them unnamed.
    void SetOwnerDocument(Document1* document) noexcept { m_pOwnerDocument = document; }

    // Tests the same pointer that ElementOf tests, so when this is false no element-based edit can
    // reach a package.
    bool HasBacking() const override { return m_pDOCXDocument != nullptr; }

    bool CanSetDocumentTitle() const override
    {
        // The three tests run from left to right and each guards the next: package, then its
        // content types, then the core properties entry. A package without that entry reports that
        // its title cannot be set.
        return m_pDOCXDocument && m_pDOCXDocument->GetContentTypes()
            && m_pDOCXDocument->GetContentTypes()->GetDocPropsCore();
    }
    RefPtr<String> GetDocumentTitle() const override
    {
        // No package gives a null title, which a caller can tell apart from a title that is
        // present but empty.
        return m_pDOCXDocument ? m_pDOCXDocument->GetCoreTitle() : nullptr;
    }
    bool SetDocumentTitle(const String* title) override
    {
        // CanSetDocumentTitle has already tested the package pointer, so it is not null when the
        // right-hand side is reached. Keep this order.
        return CanSetDocumentTitle() && m_pDOCXDocument->SetCoreTitle(title);
    }
    bool SetFloatingItemRotation(Object* element, uint32_t offset, double angle) override
    {
        DOCXDocumentObject* e = ElementOf(element);
        // A non-null e also proves that there is a package, because ElementOf tests the package
        // first. That is why this line, and the others of the same form, use m_pDOCXDocument
        // without a test of their own. The offset says where in the paragraph element the item is
        // anchored.
        return e && m_pDOCXDocument->SetFloatingItemRotation(e, offset, angle);
    }
    bool SetFloatingItemFlipX(Object* element, uint32_t offset, bool flag) override
    {
        DOCXDocumentObject* e = ElementOf(element);
        return e && m_pDOCXDocument->SetFloatingItemFlipX(e, offset, flag);
    }
    bool SetFloatingItemFlipY(Object* element, uint32_t offset, bool flag) override
    {
        DOCXDocumentObject* e = ElementOf(element);
        return e && m_pDOCXDocument->SetFloatingItemFlipY(e, offset, flag);
    }
    bool SetFloatingItemBorder(
        Object* element, uint32_t offset, uint32_t color, double thickness, int dashStyle, double opacity) override
    {
        DOCXDocumentObject* e = ElementOf(element);
        return e && m_pDOCXDocument->SetFloatingItemBorder(e, offset, color, thickness, dashStyle, opacity);
    }
    bool RemoveFloatingItemBorder(Object* element, uint32_t offset) override
    {
        DOCXDocumentObject* e = ElementOf(element);
        return e && m_pDOCXDocument->RemoveFloatingItemBorder(e, offset);
    }
    bool SetFloatingItemOpacity(Object* element, uint32_t offset, double opacity) override
    {
        DOCXDocumentObject* e = ElementOf(element);
        return e && m_pDOCXDocument->SetFloatingItemOpacity(e, offset, opacity);
    }
    bool SetFloatingItemFillType(Object* element, uint32_t offset, int type, uint32_t color, double opacity) override
    {
        DOCXDocumentObject* e = ElementOf(element);
        return e && m_pDOCXDocument->SetFloatingItemFillType(e, offset, type, color, opacity);
    }
    bool SetFloatingItemFillColor(Object* element, uint32_t offset, uint32_t color) override
    {
        DOCXDocumentObject* e = ElementOf(element);
        return e && m_pDOCXDocument->SetFloatingItemFillColor(e, offset, color);
    }
    // The start arrow's style, length and width come first, then the same three for the end arrow.
    // The four sizes are all doubles, so a swapped pair would still compile.
    bool SetFloatingItemArrows(Object* element, uint32_t offset, int startStyle, double startLength, double startWidth,
        int endStyle, double endLength, double endWidth) override
    {
        DOCXDocumentObject* e = ElementOf(element);
        return e
            && m_pDOCXDocument->SetFloatingItemArrows(
                e, offset, startStyle, startLength, startWidth, endStyle, endLength, endWidth);
    }
    bool SetFloatingLineConnectorType(Object* element, uint32_t offset, int type) override
    {
        DOCXDocumentObject* e = ElementOf(element);
        // The static helpers of DOCXModifier take the package as a raw pointer that is only lent
        // for the call. ElementOf has already shown that it is not null.
        return e && DOCXModifier::SetFloatingLineConnectorType(m_pDOCXDocument.get(), e, offset, type);
    }
    bool SetFloatingLineConnectionPoint(Object* element, uint32_t offset, double value) override
    {
        DOCXDocumentObject* e = ElementOf(element);
        return e && m_pDOCXDocument->SetFloatingLineConnectionPoint(e, offset, value);
    }
    bool SetFloatingRectangleRoundedCorners(Object* element, uint32_t offset, bool flag, double ratio) override
    {
        DOCXDocumentObject* e = ElementOf(element);
        return e && m_pDOCXDocument->SetFloatingRectangleRoundedCorners(e, offset, flag, ratio);
    }
    bool SetFloatingTriangleApexRatio(Object* element, uint32_t offset, double ratio) override
    {
        DOCXDocumentObject* e = ElementOf(element);
        return e && m_pDOCXDocument->SetFloatingTriangleApexRatio(e, offset, ratio);
    }
    bool SetFloatingTriangleRight(Object* element, uint32_t offset) override
    {
        DOCXDocumentObject* e = ElementOf(element);
        return e && m_pDOCXDocument->SetFloatingTriangleRight(e, offset);
    }
    bool SetFloatingShapeAdjustValues(Object* element, uint32_t offset, const std::vector<int32_t>& values) override
    {
        DOCXDocumentObject* e = ElementOf(element);
        return e && m_pDOCXDocument->SetFloatingShapeAdjustValues(e, offset, values);
    }
    bool SetFloatingShapeTextAlignment(Object* element, uint32_t offset, int alignment) override
    {
        DOCXDocumentObject* e = ElementOf(element);
        return e && m_pDOCXDocument->SetFloatingShapeTextAlignment(e, offset, alignment);
    }
    bool SetFloatingShapeText(Object* element, uint32_t offset, Object* textDocument) override
    {
        DOCXDocumentObject* e = ElementOf(element);
        // The text of a shape that stands alone goes through DOCXModifier, whereas a shape inside
        // a group goes to DOCXDocument with its path. A change in how shape text is written has to
        // consider both routes.
        return e && DOCXModifier::SetFloatingShapeText(m_pDOCXDocument.get(), e, offset, textDocument);
    }
    bool SetFloatingGroupMemberText(
        Object* element, uint32_t offset, const std::vector<uint32_t>& path, Object* textDocument) override
    {
        DOCXDocumentObject* e = ElementOf(element);
        // The path picks the member inside the group anchored at offset. It is passed by address
        // as an extra argument to a method whose name speaks of a plain shape, and it stays the
        // caller's, so the pointer holds only during the call.
        return e && m_pDOCXDocument->SetFloatingShapeText(e, offset, textDocument, &path);
    }
    bool SetFloatingGroupMemberTextAlignment(
        Object* element, uint32_t offset, const std::vector<uint32_t>& path, int alignment) override
    {
        DOCXDocumentObject* e = ElementOf(element);
        // The path goes last here, although this method receives it before the alignment.
        return e && m_pDOCXDocument->SetFloatingShapeTextAlignment(e, offset, alignment, &path);
    }
    bool SetFloatingGroupMemberLook(Object* element, uint32_t offset, const std::vector<uint32_t>& path,
        const DrawingMemberLook& before, const DrawingMemberLook& look) override
    {
        DOCXDocumentObject* e = ElementOf(element);
        // Both looks are handed on unchanged and are not compared here. They have the same type,
        // so keep the earlier look first and the new one second.
        return e && m_pDOCXDocument->SetFloatingGroupMemberLook(e, offset, path, before, look);
    }
    bool SetFloatingRectangleTextBox(Object* element, uint32_t offset, bool flag) override
    {
        DOCXDocumentObject* e = ElementOf(element);
        return e && m_pDOCXDocument->SetFloatingRectangleTextBox(e, offset, flag);
    }
    bool SetFloatingItemAnchorHorizontalAlignment(
        Object* element, uint32_t offset, int alignment, int relativeTo) override
    {
        DOCXDocumentObject* e = ElementOf(element);
        return e && m_pDOCXDocument->SetFloatingItemAnchorHorizontalAlignment(e, offset, alignment, relativeTo);
    }
    bool SetFloatingItemAnchorVerticalAlignment(
        Object* element, uint32_t offset, int alignment, int relativeTo) override
    {
        DOCXDocumentObject* e = ElementOf(element);
        return e && m_pDOCXDocument->SetFloatingItemAnchorVerticalAlignment(e, offset, alignment, relativeTo);
    }
    bool SetFloatingItemAnchorAbsoluteLeft(Object* element, uint32_t offset, double inches, int relativeTo) override
    {
        DOCXDocumentObject* e = ElementOf(element);
        return e && m_pDOCXDocument->SetFloatingItemAnchorAbsoluteLeft(e, offset, inches, relativeTo);
    }
    bool SetFloatingItemAnchorAbsoluteTop(Object* element, uint32_t offset, double inches, int relativeTo) override
    {
        DOCXDocumentObject* e = ElementOf(element);
        return e && m_pDOCXDocument->SetFloatingItemAnchorAbsoluteTop(e, offset, inches, relativeTo);
    }
    // The two doubles stand on either side of relativeTo: the fraction first, the inches last. The
    // absolute setters take inches where this one takes the fraction, so a call turned from one
    // form into the other needs its arguments reordered, and the compiler will not notice a
    // mix-up.
    bool SetFloatingItemAnchorPercentageLeft(
        Object* element, uint32_t offset, double fraction, int relativeTo, double inches) override
    {
        DOCXDocumentObject* e = ElementOf(element);
        return e && m_pDOCXDocument->SetFloatingItemAnchorPercentageLeft(e, offset, fraction, relativeTo, inches);
    }
    bool SetFloatingItemAnchorPercentageTop(
        Object* element, uint32_t offset, double fraction, int relativeTo, double inches) override
    {
        DOCXDocumentObject* e = ElementOf(element);
        return e && m_pDOCXDocument->SetFloatingItemAnchorPercentageTop(e, offset, fraction, relativeTo, inches);
    }
    bool SetFloatingItemAnchorAbsoluteWidth(Object* element, uint32_t offset, double inches) override
    {
        DOCXDocumentObject* e = ElementOf(element);
        return e && m_pDOCXDocument->SetFloatingItemAnchorAbsoluteWidth(e, offset, inches);
    }
    bool SetFloatingItemAnchorAbsoluteHeight(Object* element, uint32_t offset, double inches) override
    {
        DOCXDocumentObject* e = ElementOf(element);
        return e && m_pDOCXDocument->SetFloatingItemAnchorAbsoluteHeight(e, offset, inches);
    }
    bool SetFloatingItemAnchorPercentageWidth(
        Object* element, uint32_t offset, double fraction, int relativeTo, double inches) override
    {
        DOCXDocumentObject* e = ElementOf(element);
        return e && m_pDOCXDocument->SetFloatingItemAnchorPercentageWidth(e, offset, fraction, relativeTo, inches);
    }
    bool SetFloatingItemAnchorPercentageHeight(
        Object* element, uint32_t offset, double fraction, int relativeTo, double inches) override
    {
        DOCXDocumentObject* e = ElementOf(element);
        return e && m_pDOCXDocument->SetFloatingItemAnchorPercentageHeight(e, offset, fraction, relativeTo, inches);
    }
    bool SetFloatingItemWrapType(Object* element, uint32_t offset, int wrapType, int wrapText) override
    {
        DOCXDocumentObject* e = ElementOf(element);
        return e && DOCXModifier::SetFloatingItemWrapType(m_pDOCXDocument.get(), e, offset, wrapType, wrapText);
    }
    bool SetFloatingItemBelowText(Object* element, uint32_t offset, bool belowText) override
    {
        DOCXDocumentObject* e = ElementOf(element);
        return e && m_pDOCXDocument->SetFloatingItemBelowText(e, offset, belowText);
    }
    // Writes the stacking order and the side of the text in one call, while
    // SetFloatingItemBelowText passes only the side. A caller that changes both should use this
    // one.
    bool SetFloatingItemZOrder(Object* element, uint32_t offset, uint32_t order, bool belowText) override
    {
        DOCXDocumentObject* e = ElementOf(element);
        return e && m_pDOCXDocument->SetFloatingItemZOrder(e, offset, order, belowText);
    }
    bool DeleteFloatingItem(Object* element, uint32_t offset) override
    {
        DOCXDocumentObject* e = ElementOf(element);
        return e && m_pDOCXDocument->DeleteFloatingItem(e, offset);
    }
    bool InsertImage(Object* element, uint32_t offset, Object* picture) override
    {
        DOCXDocumentObject* e = ElementOf(element);
        // The cast turns an object of another kind into null, and that null is passed on: the test
        // of e covers the paragraph, not the picture. AddFloatingImage works the same way.
        return e && m_pDOCXDocument->InsertImage(e, offset, DynamicCast<ImageAttributes1>(picture));
    }
    bool AddFloatingImage(Object* element, uint32_t offset, double left, double top, Object* picture) override
    {
        DOCXDocumentObject* e = ElementOf(element);
        return e && m_pDOCXDocument->AddFloatingImage(e, offset, left, top, DynamicCast<ImageAttributes1>(picture));
    }
    bool InsertChart(Object* element, uint32_t offset, Object* chart, double width, double height) override
    {
        DOCXDocumentObject* e = ElementOf(element);
        auto* made = DynamicCast<KelmoChartBase>(chart);
        // The chart is passed by reference, so made has to be tested before it is dereferenced. An
        // object that is not a KelmoChartBase ends here with false and nothing is written.
        return e && made && DOCXModifier::InsertChart(m_pDOCXDocument.get(), e, offset, *made, width, height);
    }
    bool SetImageWidth(Object* element, uint32_t offset, double inches) override
    {
        DOCXDocumentObject* e = ElementOf(element);
        return e && m_pDOCXDocument->SetImageWidth(e, offset, inches);
    }
    bool SetImageHeight(Object* element, uint32_t offset, double inches) override
    {
        DOCXDocumentObject* e = ElementOf(element);
        return e && m_pDOCXDocument->SetImageHeight(e, offset, inches);
    }
    bool AddShape(Object* element, uint32_t offset, int shapeType, bool isInline, double left, double top, double width,
        double height) override
    {
        DOCXDocumentObject* e = ElementOf(element);
        // The position is passed even for an inline shape. This method does not drop left and top
        // when isInline is true but leaves their use to DoAddShape.
        return e
            && DOCXModifier::DoAddShape(
                m_pDOCXDocument.get(), e, offset, shapeType, isInline, left, top, width, height);
    }
    bool SetSectionRTL(Object* element, bool value) override
    {
        DOCXDocumentObject* e = ElementOf(element);
        return e && m_pDOCXDocument->SetSectionRTL(e, value);
    }
    bool SetParagraphRTL(Object* element, bool value) override
    {
        DOCXDocumentObject* e = ElementOf(element);
        return e && m_pDOCXDocument->SetParagraphRTL(e, value);
    }
    bool SetTableRTL(Object* element, bool value) override
    {
        DOCXDocumentObject* e = ElementOf(element);
        return e && m_pDOCXDocument->SetTableRTL(e, value);
    }
    // The range is given as two positions, not as a position and a length as in
    // TrackDeleteContentChange. A stretch that begins at 4 and ends at 9 is passed as 4 and 9
    // here, but as offset 4 and length 5 there.
    bool SetParagraphTextRTL(Object* element, uint32_t start, uint32_t end, bool value) override
    {
        DOCXDocumentObject* e = ElementOf(element);
        return e && m_pDOCXDocument->SetParagraphTextRTL(e, start, end, value);
    }
    bool SetParagraphTabStops(Object* element, const TabInfo* tabs) override
    {
        DOCXDocumentObject* e = ElementOf(element);
        return e && m_pDOCXDocument->SetParagraphTabStops(e, tabs);
    }
    // ---- Paragraph formatting ----
    bool SetParagraphStyle(Object* element, const ParagraphStyleBase* style, bool replace) override
    {
        DOCXDocumentObject* e = ElementOf(element);
        return e && m_pDOCXDocument->SetParagraphProperties(e, style, replace);
    }

    // ---- Formatting and structure edits ----
    bool WriteParagraphFields(
        Object* first, Object* last, bool includeLast, const ParagraphFieldWrites& writes) override
    {
        // Only the first paragraph is required. The last one is converted in the final call and
        // may come out null there.
        DOCXDocumentObject* e = ElementOf(first);
        if (!e)
            return false;
        // Each model list gets its package definition before the
        // paragraphs join it.
        for (const ParagraphFieldWrite& write : writes) {
            // The object of a write is looked at as a list only when the field is kList; for other
            // fields info stays null and the loop does nothing. The cast also gives null when the
            // list object is of another type.
            auto* info = write.field == ParagraphFieldWrite::kList ? dynamic_cast<const DocumentListInfo*>(write.object)
                                                                   : nullptr;
            // Nulls run down this chain: no info gives no group, and no group gives no list. A
            // write that sets a list to nothing therefore passes through without a definition
            // being made for it.
            DocumentListLevelGroup* group = info ? info->GetListLevelGroup_() : nullptr;
            // ListNumFor supplies the package's definition for the level group, and SetListNumFor
            // ties it to the very object the write carries. WriteParagraphFields receives the same
            // writes, so the tie has to exist before it runs. If two writes share one list object,
            // the lookup simply runs once for each of them.
            if (DOCXListNum* list = group ? DOCXListWriter::ListNumFor(*m_pDOCXDocument, *group) : nullptr)
                m_pDOCXDocument->SetListNumFor(write.object, list);
        }
        // The whole set of writes goes over in one call, the list writes included; the loop above
        // only prepared their definitions.
        return m_pDOCXDocument->WriteParagraphFields(e, ElementOf(last), includeLast, writes);
    }
    bool SetParagraphNamedStyle(Object* element, const String* styleId) override
    {
        DOCXDocumentObject* e = ElementOf(element);
        return e && m_pDOCXDocument->SetParagraphNamedStyle(e, styleId);
    }
    bool SetParagraphInitialCharacterStyle(Object* element, const CharacterStyle* style, bool replace) override
    {
        DOCXDocumentObject* e = ElementOf(element);
        return e && m_pDOCXDocument->SetParagraphInitialCharacterStyle(e, style, replace);
    }
    bool SetSectionColumns(Object* first, Object* last, bool includeLast, uint32_t count) override
    {
        DOCXDocumentObject* e = ElementOf(first);
        // The run of sections is given by its first and last elements. The last may be null and is
        // passed on as null, with includeLast unchanged.
        return e && m_pDOCXDocument->SetSectionColumns(e, ElementOf(last), includeLast, count);
    }
    RefPtr<Object> AddSectionBreak(Object* element, uint32_t offset, const char* type) override
    {
        DOCXDocumentObject* e = ElementOf(element);
        return e ? m_pDOCXDocument->AddSectionBreak(e, offset, type) : nullptr;
    }
    bool DeleteSectionBreak(Object* element) override
    {
        DOCXDocumentObject* e = ElementOf(element);
        return e && m_pDOCXDocument->DeleteSectionBreak(e);
    }
    bool MoveContent(
        Object* source, uint32_t sourceOffset, Object* destination, uint32_t destinationOffset, uint32_t count) override
    {
        DOCXDocumentObject* from = ElementOf(source);
        DOCXDocumentObject* to = ElementOf(destination);
        // Both ends must be elements of the package, otherwise nothing moves. The count is one
        // number for the whole move, measured from sourceOffset.
        return from && to && m_pDOCXDocument->MoveContent(from, sourceOffset, to, destinationOffset, count);
    }
    bool AddPageBreak(Object* element, uint32_t offset) override
    {
        DOCXDocumentObject* e = ElementOf(element);
        return e && m_pDOCXDocument->AddPageBreak(e, offset);
    }
    bool AddColumnBreak(Object* element, uint32_t offset) override
    {
        DOCXDocumentObject* e = ElementOf(element);
        return e && m_pDOCXDocument->AddColumnBreak(e, offset);
    }
    bool AddFootnote(Object* element, uint32_t offset, std::u16string_view text) override
    {
        DOCXDocumentObject* e = ElementOf(element);
        return e && m_pDOCXDocument->AddFootnote(e, offset, text);
    }
    bool AddEndnote(Object* element, uint32_t offset, std::u16string_view text) override
    {
        DOCXDocumentObject* e = ElementOf(element);
        return e && m_pDOCXDocument->AddEndnote(e, offset, text);
    }
    RefPtr<Object> AddNote(Object* element, uint32_t offset, std::u16string_view text, bool endnote,
        std::vector<RefPtr<Object>>& paragraphs) override
    {
        // The list is emptied before anything can fail, so a null answer never leaves the caller
        // with paragraphs from an earlier note.
        paragraphs.clear();
        DOCXDocumentObject* e = ElementOf(element);
        if (!e)
            return nullptr;
        // The package's flag has the opposite sense to this method's: endnote true is passed as
        // false, and endnote false, a footnote, as true. Dropping the negation would swap the two
        // kinds of note.
        return m_pDOCXDocument->AddNote(e, offset, text, !endnote, paragraphs);
    }
    bool InsertBookmark(
        Object* bookmark, Object* startElement, uint32_t startOffset, Object* endElement, uint32_t endOffset) override
    {
        DOCXDocumentObject* s = ElementOf(startElement);
        DOCXDocumentObject* e = ElementOf(endElement);
        // A bookmark needs both of its ends, which may lie in different paragraphs. If either one
        // has no package element, the bookmark is not written at all.
        return s && e && m_pDOCXDocument->InsertBookmark(bookmark, s, startOffset, e, endOffset);
    }
    bool DeleteBookmark(Object* bookmark) override { return m_pDOCXDocument->DeleteBookmark(bookmark); }

    // ---- Text edits ----
    bool InsertParagraphText(Object* element, uint32_t offset, std::u16string_view text) override
    {
        DOCXDocumentObject* e = ElementOf(element);
        return e && m_pDOCXDocument->InsertParagraphText(e, offset, text);
    }
    // A paragraph element of its own kind edits itself; any other (a
    // body, cell, header or footer paragraph) goes to the package, by the
    // author's insertion rules. Answers the text element that took the
    // text with its run (DOCXRunContent), which the model's run links to.
    RefPtr<Object> InsertText_(
        Object* element, uint32_t offset, std::u16string_view text, const String* author) override
    {
        DOCXDocumentObject* e = ElementOf(element);
        if (auto* paragraph = DynamicCast<DOCXParagraph>(e)) {
            // The paragraph changes its own XML tree here without the package taking part, so
            // Changed has to mark the part. Without the mark the package would not be told of the
            // edit.
            RefPtr<Object> took = Changed(paragraph, paragraph->InsertText_(text, offset, author));
            auto* content = DynamicCast<XMLTag>(took.get());
            XMLTag* run = nullptr;
            // The order of these tests matters. The search needs both the text element and the
            // paragraph's element, and run is filled in only by the search, so it is tested last.
            // A negative index means the text element was not found under the paragraph; the text
            // is in by then, so the bare result is returned instead of null.
            if (!content || !e->GetElement() || e->GetElement()->FindSubTagIndex(content, run) < 0 || !run)
                return took;
            // Pairs the text element with the run that holds it, in the same form as the package
            // route below, so the model can link its run in either case.
            return DOCXRunContent::Create(e->GetXMLDocument(), content, run);
        }
        if (!e)
            return nullptr;
        // The author is set for this one insertion and taken away straight after it. Left in
        // place, the name would also apply to later text inserted through InsertParagraphText,
        // which passes no author.
        m_pDOCXDocument->SetTypingAuthor(author);
        bool wrote = m_pDOCXDocument->InsertParagraphText(e, offset, text);
        m_pDOCXDocument->SetTypingAuthor(nullptr);
        // Collected whether or not the insertion succeeded, but handed out only if it did. A
        // failed insertion answers null whatever the package had recorded.
        RefPtr<DOCXRunContent> took = m_pDOCXDocument->TakeLastTextTaken();
        return wrote ? RefPtr<Object>(std::move(took)) : nullptr;
    }
    RefPtr<Object> GetRunContentAt(Object* element, uint32_t offset) override
    {
        DOCXDocumentObject* e = ElementOf(element);
        if (!e || !e->GetElement())
            return nullptr;
        XMLTag* run = nullptr;
        // GetContentAtOffset returns the text element and gives the run through its second
        // argument. Both are needed to build the result, so a place with text but no run, or the
        // reverse, answers null.
        XMLTag* content = m_pDOCXDocument->ParagraphOf(e)->GetContentAtOffset(offset, &run);
        if (!content || !run)
            return nullptr;
        return DOCXRunContent::Create(e->GetXMLDocument(), content, run);
    }
    bool SameRunAt(Object* element, uint32_t first, uint32_t second) override
    {
        DOCXDocumentObject* e = ElementOf(element);
        if (!e || !e->GetElement())
            return false;
        // One paragraph object serves both lookups, so the two offsets are resolved against the
        // same element.
        Ref<DOCXParagraph> paragraph = m_pDOCXDocument->ParagraphOf(e);
        XMLTag* a = nullptr;
        XMLTag* b = nullptr;
        paragraph->GetContentAtOffset(first, &a);
        paragraph->GetContentAtOffset(second, &b);
        // Runs are compared by identity, not by content: two neighbouring runs with equal
        // formatting are still different. The test of a is needed because two failed lookups leave
        // both pointers null, and null equals null. If offsets 3 and 7 both fall in one run the
        // answer is true; if neither finds a run it is false.
        return a && a == b;
    }
    // Works on the object alone and needs no package. It takes back apart what GetRunContentAt or
    // InsertText_ put together.
    RefPtr<Object> GetRunOfRunContent(Object* runContent) override
    {
        auto* content = DynamicCast<DOCXRunContent>(runContent);
        return content ? RefPtr<Object>(content->GetRun()) : nullptr;
    }
    uint32_t GetParagraphGlyphLength(Object* element) override
    {
        // A paragraph object measures itself. Any other element is wrapped in a temporary
        // DOCXParagraph over the same XML, which changes nothing in the package. Without an
        // element the length is 0.
        if (auto* paragraph = DynamicCast<DOCXParagraph>(ElementOf(element)))
            return paragraph->GetGlyphLength();
        DOCXDocumentObject* e = ElementOf(element);
        return e && e->GetElement() ? DOCXParagraph::Create(e->GetXMLDocument(), e->GetElement())->GetGlyphLength() : 0;
    }
    RefPtr<Object> CreateParagraph(Object* element, uint32_t offset) override
    {
        DOCXDocumentObject* e = ElementOf(element);
        // Split is called on the paragraph itself, so its part has to be marked here through
        // Changed. Other elements are split by the package, which is given the element and the
        // offset.
        if (auto* paragraph = DynamicCast<DOCXParagraph>(e))
            return Changed(paragraph, paragraph->Split(offset));
        return e ? m_pDOCXDocument->CreateParagraph(e, offset) : nullptr;
    }
    bool DeleteContent(Object* first, uint32_t firstOffset, Object* last, uint32_t lastOffset, uint32_t count) override
    {
        DOCXDocumentObject* a = ElementOf(first);
        // Only the first paragraph is tested. The last may be null and is passed on as null
        // together with its offset and the count.
        return a && m_pDOCXDocument->DeleteContent(a, firstOffset, ElementOf(last), lastOffset, count);
    }
    bool TrackDeleteContentChange(
        Object* element, uint32_t offset, uint32_t length, Object* deleteInfo, const String* author) override
    {
        DOCXDocumentObject* e = ElementOf(element);
        return e && m_pDOCXDocument->TrackDeleteContentChange(e, offset, length, deleteInfo, author);
    }
    // Either paragraph may be missing; nothing without a package.
    bool ModifyCharacterStyle(Object* startElement, uint32_t startOffset, Object* endElement, uint32_t endOffset,
        uint32_t length, const CharacterStyle* style, bool writeAll) override
    {
        // The package is tested directly because null elements are allowed here. ElementOf gives
        // null both for a missing paragraph and for a missing package, so its answer could not
        // tell the two apart.
        return m_pDOCXDocument
            && m_pDOCXDocument->ModifyCharacterStyle(
                ElementOf(startElement), startOffset, ElementOf(endElement), endOffset, length, style, writeAll);
    }
    bool RejectTrackDeleteContentChange(
        Object* element, Object* run, Object* runContent, uint32_t offset, uint32_t length) override
    {
        if (!m_pDOCXDocument)
            return false;
        // The first attempt goes by the run objects the model holds, and the element may be null
        // for it. Only if that fails is the deletion looked up by its range, which does need an
        // element.
        if (m_pDOCXDocument->RejectTrackDeleteContentChange(ElementOf(element), run, runContent, offset, length))
            return true;
        DOCXDocumentObject* e = ElementOf(element);
        // The last argument chooses the outcome: false rejects the deletion, true accepts it, as
        // in AcceptTrackDeleteContentChangeAt.
        return e && m_pDOCXDocument->ResolveDeletionAt(e, offset, length, false);
    }
    bool TrackInsertTextChange(Object* element, uint32_t offset, uint32_t length, Object* insertInfo) override
    {
        DOCXDocumentObject* e = ElementOf(element);
        if (!e)
            return false;
        auto* info = DynamicCast<Quv_TrackChangeInfo>(insertInfo);
        // The name stays null when the info is of another type or no owner document is set, and
        // the revision is then written without a name from here.
        String* author = info && m_pOwnerDocument ? m_pOwnerDocument->GetAuthor(info->GetAuthorIndex()) : nullptr;
        // Set before the revision is written, and set even when it is null, so that the author of
        // an earlier revision does not carry over to this one.
        m_pDOCXDocument->SetRevisionAuthor(author);
        return m_pDOCXDocument->TrackInsertTextChange(e, offset, length, insertInfo);
    }

    // ---- Review ----
    void EnableTrackChanges(bool enable) override
    {
        if (m_pDOCXDocument)
            m_pDOCXDocument->EnableTrackChanges(enable);
    }
    bool AcceptTrackDeleteContentChangeAt(
        Object* element, Object* run, Object* runContent, uint32_t offset, uint32_t length) override
    {
        DOCXDocumentObject* e = ElementOf(element);
        if (!e)
            return false;
        // The same two steps as in rejecting: first by the run objects, then by the range. The
        // second runs only when the first answers false, so a deletion is not resolved twice.
        return m_pDOCXDocument->AcceptTrackDeleteContentChange(e, run, runContent)
            || m_pDOCXDocument->ResolveDeletionAt(e, offset, length, true);
    }
    bool AcceptTrackDeleteContentChange(Object* element, Object* run, Object* runContent) override
    {
        // Has no offset or length and so cannot fall back on a range. When the run objects no
        // longer match, AcceptTrackDeleteContentChangeAt is the one that can still find the
        // deletion.
        return m_pDOCXDocument && m_pDOCXDocument->AcceptTrackDeleteContentChange(ElementOf(element), run, runContent);
    }
    bool AcceptTrackInsertTextChange(Object* element, uint32_t offset, uint32_t length, Object* insertInfo) override
    {
        DOCXDocumentObject* e = ElementOf(element);
        return e && m_pDOCXDocument->AcceptTrackInsertTextChange(e, offset, length, insertInfo);
    }
    bool ClearParagraphMarkRevisions(Object* element) override
    {
        DOCXDocumentObject* e = ElementOf(element);
        return e && m_pDOCXDocument->ClearParagraphMarkRevisions(e);
    }
    RefPtr<Object> CopyParagraphMoves(Object* element) override
    {
        DOCXDocumentObject* e = ElementOf(element);
        return e ? m_pDOCXDocument->CopyParagraphMoves(e) : nullptr;
    }
    bool ClearMoveRanges(Object* element) override
    {
        DOCXDocumentObject* e = ElementOf(element);
        return e && m_pDOCXDocument->ClearMoveRanges(e);
    }
    bool RestoreParagraphContent(Object* element, Object* copy) override
    {
        DOCXDocumentObject* e = ElementOf(element);
        // The copy has to be an XMLTag; an object of another kind reaches the package as null.
        return e && m_pDOCXDocument->RestoreParagraphContent(e, DynamicCast<XMLTag>(copy));
    }
    bool RestoreParagraphMarkRevisions(Object* element, Object* insertInfo, const String* insertAuthor,
        Object* deleteInfo, const String* deleteAuthor) override
    {
        DOCXDocumentObject* e = ElementOf(element);
        // The arguments form two pairs, the insertion's info with its author and then the
        // deletion's. The infos share one type and so do the names, so a swap would go unnoticed
        // by the compiler.
        return e
            && m_pDOCXDocument->RestoreParagraphMarkRevisions(e, insertInfo, insertAuthor, deleteInfo, deleteAuthor);
    }
    bool RejectTrackInsertTextChange(Object* element, uint32_t offset, uint32_t length, Object* insertInfo) override
    {
        DOCXDocumentObject* e = ElementOf(element);
        return e && m_pDOCXDocument->RejectTrackInsertTextChange(e, offset, length, insertInfo);
    }
    // The comment's range is found through the document that owns it; its
    // "w:comment" element is kept on the comment for later text changes.
    bool AddComment(Object* comment) override
    {
        auto* c = DynamicCast<CommentX>(comment);
        // Without a CommentX or an owner document the range cannot be worked out here, so the
        // comment object is given to the package as it is. Without a package the answer is false.
        if (!m_pDOCXDocument || !c || !m_pOwnerDocument)
            return m_pDOCXDocument && m_pDOCXDocument->AddComment(comment);
        RefPtr<Object> first;
        RefPtr<Object> last;
        uint32_t start = c->GetGlyphOffset();
        // The end is the place just after the last glyph. A comment that starts at 10 and is 5
        // long covers 10 to 14 and gets the end 15.
        uint32_t end = start + c->GetGlyphLength();
        // The model counts glyphs through the whole document, while the package needs a paragraph
        // element and an offset within it. The conversion returns the offset and puts the element
        // in its second argument. The two ends are converted separately because a comment may
        // begin in one paragraph and end in another.
        uint32_t a = m_pOwnerDocument->ConvertGlyphOffsetToDOCXOffset(start, first);
        uint32_t b = m_pOwnerDocument->ConvertGlyphOffsetToDOCXOffset(end, last);
        // Both ends are checked before anything is written, so a comment with one end that has no
        // place in the package leaves no half-made range behind.
        if (a == DocumentBase::kNoDOCXPlace || b == DocumentBase::kNoDOCXPlace || !ElementOf(first.get())
            || !ElementOf(last.get()))
            return false;
        XMLTag* element = m_pDOCXDocument->AddCommentRange(ElementOf(first.get()), a, ElementOf(last.get()), b,
            m_pOwnerDocument->GetAuthor(c->GetAuthorIndex()), c->GetTimestamp(), c->GetText(), c->GetStoredInitials());
        if (!element)
            return false;
        // The element belongs to the comments part, so it is wrapped with that part's XML document
        // and not with the paragraph's.
        c->m_pXMLCommentContentTag = DOCXDocumentObject::Create(m_pDOCXDocument->GetCommentsXMLDocument(), element);
        // This is the id given most recently, so it has to be read before another comment is
        // added. DeleteComment later finds the comment by it.
        c->m_uiCommentID = m_pDOCXDocument->GetLastCommentID();
        return true;
    }
    bool SetCommentText(Object* comment, const String* text) override
    {
        auto* c = DynamicCast<CommentX>(comment);
        // A comment that has kept its element is edited straight through it. One without the
        // element is passed as an object, and the package has to find it.
        if (c && c->m_pXMLCommentContentTag && m_pDOCXDocument)
            return m_pDOCXDocument->SetCommentText(c->m_pXMLCommentContentTag.get(), text);
        return m_pDOCXDocument && m_pDOCXDocument->SetCommentText(comment, text);
    }

    bool DeleteComment(Object* comment) override
    {
        auto* c = DynamicCast<CommentX>(comment);
        // Deletion goes by the stored id and not by the kept element, so m_uiCommentID must hold
        // the package's id by the time this is called.
        return c && m_pDOCXDocument && m_pDOCXDocument->DeleteComment(c->m_uiCommentID);
    }

    // ---- Mirror calls of sections, lists, fields and notes ----
    void RegisterObject(Object* box) override
    {
        if (m_pDOCXDocument)
            m_pDOCXDocument->RegisterObject(box);
    }

    // ---- Tables ----
    RefPtr<Object> InsertTable(Object* paragraph, uint32_t offset, uint32_t columns, uint32_t rows) override
    {
        DOCXDocumentObject* e = ElementOf(paragraph);
        // The package returns the bare table element, or null if it made none. It is wrapped below
        // with the paragraph's XML document, since a table put in at a paragraph belongs to the
        // same part.
        XMLTag* made = e ? m_pDOCXDocument->InsertTable(e, offset, columns, rows) : nullptr;
        return made ? RefPtr<Object>(DOCXDocumentObject::Create(e->GetXMLDocument(), made)) : nullptr;
    }
    bool DeleteTable(Object* table) override
    {
        DOCXDocumentObject* e = ElementOf(table);
        return e && m_pDOCXDocument->DeleteTable(e);
    }
    TableElements GetTableElements(Object* table) override
    {
        DOCXDocumentObject* e = ElementOf(table);
        // The result is a value, so a missing element gives an empty TableElements instead of
        // null. GetTableRowCells does the same with an empty list.
        return e ? m_pDOCXDocument->GetTableElements(e) : TableElements();
    }
    // Takes the element of the row itself, whereas the edits below take the table's element and a
    // row index.
    std::vector<CellElements> GetTableRowCells(Object* row) override
    {
        DOCXDocumentObject* e = ElementOf(row);
        return e ? m_pDOCXDocument->GetTableRowCells(e) : std::vector<CellElements>();
    }
    RefPtr<Object> InsertTableRow(Object* table, uint32_t row, uint32_t cellCount) override
    {
        DOCXDocumentObject* e = ElementOf(table);
        // Returns the new row's element so that the model can link its own row to it; null means
        // that no row was made. InsertTableCell follows the same rule.
        return e ? m_pDOCXDocument->InsertTableRow(e, row, cellCount) : nullptr;
    }
    bool DeleteTableRow(Object* table, uint32_t row) override
    {
        DOCXDocumentObject* e = ElementOf(table);
        return e && m_pDOCXDocument->DeleteTableRow(e, row);
    }
    RefPtr<Object> InsertTableCell(Object* table, uint32_t row, uint32_t cell) override
    {
        DOCXDocumentObject* e = ElementOf(table);
        return e ? m_pDOCXDocument->InsertTableCell(e, row, cell) : nullptr;
    }
    bool DeleteTableCell(Object* table, uint32_t row, uint32_t cell) override
    {
        DOCXDocumentObject* e = ElementOf(table);
        return e && m_pDOCXDocument->DeleteTableCell(e, row, cell);
    }
    // The width is in twips, 1440 to the inch, so a column of one and a half inches is 2160. This
    // changes an existing grid column, while InsertTableGridCol adds one at the index. Neither
    // touches the cells' own widths from here; those go through SetTableCellWidth.
    bool SetTableGridCol(Object* table, uint32_t col, int32_t twips) override
    {
        DOCXDocumentObject* e = ElementOf(table);
        return e && m_pDOCXDocument->SetTableGridCol(e, col, twips);
    }
    bool InsertTableGridCol(Object* table, uint32_t col, int32_t twips) override
    {
        DOCXDocumentObject* e = ElementOf(table);
        return e && m_pDOCXDocument->InsertTableGridCol(e, col, twips);
    }
    bool DeleteTableGridCol(Object* table, uint32_t col) override
    {
        DOCXDocumentObject* e = ElementOf(table);
        return e && m_pDOCXDocument->DeleteTableGridCol(e, col);
    }
    // Both measures are passed whatever the flags say: twips as a whole number and fraction as a
    // double. The two flags tell the package how to read them.
    bool SetTableCellWidth(Object* table, uint32_t row, uint32_t cell, bool specified, bool isPercentage, int32_t twips,
        double fraction) override
    {
        DOCXDocumentObject* e = ElementOf(table);
        return e && m_pDOCXDocument->SetTableCellWidth(e, row, cell, specified, isPercentage, twips, fraction);
    }
    bool SetTableCellColSpan(Object* table, uint32_t row, uint32_t cell, uint32_t span) override
    {
        DOCXDocumentObject* e = ElementOf(table);
        return e && m_pDOCXDocument->SetTableCellColSpan(e, row, cell, span);
    }
    // The height is in inches, unlike the column and cell widths, which are in twips. One inch is
    // 1.0 here and 1440 there.
    bool SetTableRowHeight(Object* table, uint32_t row, bool specified, double inches, bool exact) override
    {
        DOCXDocumentObject* e = ElementOf(table);
        return e && m_pDOCXDocument->SetTableRowHeight(e, row, specified, inches, exact);
    }
    bool SetTableRowHeader(Object* table, uint32_t row, bool on) override
    {
        DOCXDocumentObject* e = ElementOf(table);
        return e && m_pDOCXDocument->SetTableRowHeader(e, row, on);
    }
    bool SetTableCellBackgroundShading(Object* table, uint32_t row, uint32_t cell, uint32_t foreground,
        uint32_t background, bool foregroundAuto, bool backgroundAuto, int32_t type) override
    {
        DOCXDocumentObject* e = ElementOf(table);
        // Each colour travels with its own automatic flag, and both are passed unchanged, so a
        // colour value is sent even when its flag marks it as automatic.
        return e
            && m_pDOCXDocument->SetTableCellBackgroundShading(
                e, row, cell, foreground, background, foregroundAuto, backgroundAuto, type);
    }
    bool ClearTableCellBackgroundShading(Object* table, uint32_t row, uint32_t cell) override
    {
        DOCXDocumentObject* e = ElementOf(table);
        return e && m_pDOCXDocument->ClearTableCellBackgroundShading(e, row, cell);
    }
    // ---- end of tables ----
private:
    // Private, so that Create is the one way in from outside and each modifier starts out under a
    // counted reference.
    explicit DOCXDocumentModifier(RefPtr<DOCXDocument> docx) : m_pDOCXDocument(std::move(docx)) { }

    // The element as this package's, or none (also without a package).
    // The part of an edited paragraph is written from its tree at save.
    template <typename T> RefPtr<T> Changed(DOCXParagraph* paragraph, RefPtr<T> result)
    {
        // A null result means the edit failed, and the part is then left unmarked. The result is
        // returned as it came, so the call can be wrapped around the edit in a return statement.
        // The package pointer needs no test because the paragraph was obtained through ElementOf.
        if (result)
            m_pDOCXDocument->MarkPartChanged(paragraph->GetXMLDocument());
        return result;
    }
    // A plain pointer, since the document owns this modifier and a counted reference back to it
    // could keep both alive. TrackInsertTextChange and AddComment test it before use.
    Document1* m_pOwnerDocument = nullptr;
    // The gate in front of the package. Callers rely on two things at once: a non-null answer
    // means that the element has the right type and that there is a package. Dropping the package
    // test here would remove the null check from the edits that depend on it.
    DOCXDocumentObject* ElementOf(Object* element) const
    {
        return m_pDOCXDocument ? DynamicCast<DOCXDocumentObject>(element) : nullptr;
    }
};

} // namespace kelmo
