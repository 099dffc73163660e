// CoreTextScrollView: copy, cut, delete and paste through the general
// pasteboard, the insertions the edit menu asks of the editor screen,
// writing direction and hyperlinks.

#include "App/Classes/PageView/CoreTextScrollView.h"

#include "App/Classes/PageLayout/DocumentLayoutHelper.h"
#include "App/Classes/PageLayout/PageItemRecords.h"
#include "App/Classes/PageLayout/PageLayoutLimits.h"
#include "App/OtherSources/EditionSwitches.h"
#include "Engine/Document/Drawings/FloatingItem.h"
#include "Engine/Document/Drawings/ObjectAnchor.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/DocumentHyperlink.h"
#include "Engine/Document/Editing/DocData.h"
#include "Engine/Document/Tables/Table1.h"
#include "Engine/Document/Tables/TableCell1.h"
#include "Engine/Document/Tables/TableRow1.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/DocumentBase/DocumentBase.h"
#include "Engine/OfficeDocument/KelmoHyperlink.h"
#include "Platform/Foundation/Unicode.h"
#include "Platform/UI/UIImage.h"
#include "Platform/UI/UIPasteboard.h"

#include <algorithm>
#include <cctype>

namespace kelmo {

namespace {

// Moves content between the document and the general pasteboard, and passes menu commands on to
// the document or to a delegate. A copy turns a text range, cell, row or table into a DocData,
// which is written to the pasteboard under one of the app's own types; only text ranges also get a
// plain UTF-8 form. A paste runs the other way: it picks the richest type present, turns the bytes
// back into a DocData or an image, inserts that and lays the pages out again. Where a table
// overlay is showing, it takes precedence over the text selection for copy and delete. Editing
// methods do nothing when the view is read-only or has no document.
constexpr const char* kTypeUTF16ExternalPlainText = "public.utf16-external-plain-text";
constexpr const char* kTypeUTF16PlainText = "public.utf16-plain-text";
// These three types are only looked for when pasting; a copy made here writes its plain text as
// UTF-8.
constexpr const char* kTypeText = "public.text";

// Writes each UTF-16 unit low byte first and without a byte-order mark, so "A" becomes 41 00.
// Paste uses it to bring plain text of every encoding into one form before DocData reads it.
Ref<Data> DataOf(const std::u16string& text)
{
    std::vector<uint8_t> bytes;
    bytes.reserve(text.size() * 2);
    for (char16_t c : text) {
        bytes.push_back(uint8_t(c & 0xff));
        bytes.push_back(uint8_t(c >> 8));
    }
    return Data::Create(std::move(bytes));
}

// UTF-16 bytes as text: a byte-order mark decides, else the given order;
// an odd last byte is dropped.
std::u16string DecodeUTF16(std::span<const uint8_t> bytes, bool bigEndianByDefault)
{
    bool big = bigEndianByDefault;
    size_t at = 0;
    // The mark itself is skipped and overrides the caller's order: FE FF 00 41 gives "A" even when
    // little-endian was asked for.
    if (bytes.size() >= 2 && ((bytes[0] == 0xfe && bytes[1] == 0xff) || (bytes[0] == 0xff && bytes[1] == 0xfe))) {
        big = bytes[0] == 0xfe;
        at = 2;
    }
    std::u16string text;
    text.reserve((bytes.size() - at) / 2);
    // Testing at + 1 keeps both bytes of a unit inside the span: with five bytes and no mark,
    // units are read at 0 and 2, and the byte at 4 is left out.
    for (; at + 1 < bytes.size(); at += 2)
        text.push_back(big ? char16_t(bytes[at] << 8 | bytes[at + 1]) : char16_t(bytes[at + 1] << 8 | bytes[at]));
    return text;
}

// The engine's text form follows every object with CR LF, after a
// paragraph's own mark (CR LF too); the pasteboard's text, shared with
// other programs, has one LF a paragraph, and none after a paragraph the
// range ends inside.
std::string PlainTextOf(std::span<const uint8_t> textForm, bool endsInsideParagraph)
{
    const std::u16string text = DecodeUTF16(textForm, false);
    std::u16string lines;
    lines.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Everything but CR passes through unchanged, including an LF that has no CR before it.
        if (text[i] != u'\r') {
            lines.push_back(text[i]);
            continue;
        }
        // CR LF CR LF, CR LF and a lone CR each make one line end.
        const size_t ending = text.compare(i, 4, u"\r\n\r\n") == 0 ? 4 : text.compare(i, 2, u"\r\n") == 0 ? 2 : 1;
        // The loop's own ++i steps over the last character of the ending, hence the minus one. In
        // "A\r\n\r\nB" the ending at index 1 is four long, so i becomes 4 and then 5, which is
        // "B"; the result is "A\nB". The longest ending has to be tried first, or this one would
        // count as two lines.
        i += ending - 1;
        lines.push_back(u'\n');
    }
    // Takes off one LF at most, so blank lines before it stay: "A\n\n" becomes "A\n".
    if (endsInsideParagraph && !lines.empty() && lines.back() == u'\n')
        lines.pop_back();
    return Unicode::EncodeUTF8(lines);
}

void PutOnPasteboard(DocData& data, const char* type, bool withText, bool endsInsideParagraph = false)
{
    // The argument true asks for the document form, false for the text form. Without a document
    // form the method returns before setItems, so the pasteboard keeps what it had.
    RefPtr<Data> form = data.ConvertToNSData(true);
    if (!form)
        return;
    UIPasteboard::Item item;
    item.emplace(type, Ref<Data>(*form));
    // Both forms go into the same item as alternatives for one piece of content, so a reader picks
    // whichever type it knows. If the text form can't be made, the document form is still written
    // alone.
    if (withText) {
        if (RefPtr<Data> text = data.ConvertToNSData(false)) {
            const std::string plain = PlainTextOf(text->Span(), endsInsideParagraph);
            item.emplace(UIPasteboard::kTypeUTF8PlainText,
                Data::Create(std::span(reinterpret_cast<const uint8_t*>(plain.data()), plain.size())));
        }
    }
    UIPasteboard::generalPasteboard().setItems({ std::move(item) });
}

Ref<DocumentPosition> StartOf(BaseChildObject1& node, DocumentBase& document)
{
    // Gives a fresh position at the node's first glyph. The table level is updated after the move
    // because it has to match the place the position now stands at, not offset 0.
    Ref<DocumentPosition> at = DocumentPosition::Create(document.GetDocumentContent(), 0);
    at->MoveTo(node.GetGlyphOffset());
    DocumentLayoutHelper::updateDocumentPositionTableLevel(*at);
    return at;
}

} // namespace

// ---- Copy ----

void CoreTextScrollView::CopyTextRange(DocumentRange& range)
{
    if (!m_documentInfo)
        return;
    // An end at a paragraph's start has nothing of that paragraph.
    const bool endsInside = range.GetEnd()->GetRangeFromStartOfParagraph() != nullptr;
    if (RefPtr<DocData> data = m_documentInfo->document().CopyData(*range.GetStart(), *range.GetEnd()))
        PutOnPasteboard(*data, kDocumentPasteboardType, true, endsInside);
}

void CoreTextScrollView::CopyCell(TableCell1& cell)
{
    // No plain text is written for a cell, and the same goes for rows and tables. A view whose
    // supportsRichPasteboard() is false therefore finds nothing it can paste in such a copy.
    if (m_documentInfo)
        if (RefPtr<DocData> data = m_documentInfo->document().CopyCell(cell))
            PutOnPasteboard(*data, kTableCellPasteboardType, false);
}

void CoreTextScrollView::CopyRow(TableRow1& row)
{
    if (m_documentInfo)
        if (RefPtr<DocData> data = m_documentInfo->document().CopyRow(row))
            PutOnPasteboard(*data, kTableRowPasteboardType, false);
}

void CoreTextScrollView::CopyTable(Table1& table)
{
    // A whole table goes out under the document type, so pasting it inserts at the given position;
    // the row and cell types can instead be redirected to the row or cell under the overlay.
    if (m_documentInfo)
        if (RefPtr<DocData> data = m_documentInfo->document().CopyTable(table))
            PutOnPasteboard(*data, kDocumentPasteboardType, false);
}

BaseOfficeDocumentFrameView* CoreTextScrollView::activeFloatingFrameView() const
{
    // Entries may be null or have no page attached, and both are skipped. The first active frame
    // in page order wins.
    for (const RefPtr<CoreTextPageView>& view : m_pageViews)
        if (view && view->pageInfo())
            if (BaseOfficeDocumentFrameView* frame = view->activeFrameView())
                return frame;
    return nullptr;
}

void CoreTextScrollView::DoCopyContent()
{
    // Looks for something to copy in a fixed order: table overlay, inline image, floating frame,
    // then text selection. The first one present decides, even if it ends up copying nothing, so
    // text selected elsewhere is never copied in its place.
    if (!m_documentInfo)
        return;
    if (const std::optional<TableOverlaySelection> overlay = tableOverlaySelection()) {
        Table1* table = overlay->table;
        if (!table)
            return;
        const TableOverlaySelection& region = *overlay;
        // Indexes come from the overlay: one out of the table copies
        // nothing.
        if (region.wholeColumn)
            return;
        if (region.wholeRow) {
            if (TableRow1* row = table->GetRow(region.row))
                CopyRow(*row);
        } else if (region.isOneCell()) {
            if (TableCell1* cell = table->GetCell(region.row, region.column))
                CopyCell(*cell);
        } else {
            // An overlay that is neither a whole row or column nor a single cell copies the entire
            // table.
            CopyTable(*table);
        }
        return;
    }
    // A selected inline image stops the copy here, leaving the pasteboard as it was.
    if (m_selectedInlineImage)
        return;
    if (BaseOfficeDocumentFrameView* frame = activeFloatingFrameView()) {
        FloatingItem* item = CoreTextPageView::getFloatingItem(frame->GetDorvelObjectBase());
        ObjectAnchor* anchor = item ? item->GetObjectAnchor() : nullptr;
        if (!anchor)
            return;
        DocumentBase& document = m_documentInfo->document();
        // A floating object is copied through the text by its anchor: the range spans just the
        // anchor's glyphs. An anchor at 40 with length 1 gives the range 40 to 41.
        const uint32_t start = anchor->GetGlyphOffset();
        Ref<DocumentRange> range = DocumentRange::Create(
            document.GetDocumentContent(), int32_t(start), int32_t(start + anchor->GetGlyphLength()));
        CopyTextRange(*range);
        return;
    }
    DocumentRange& selection = m_documentInfo->GetSelectionRange();
    if (!selection.IsEmpty())
        CopyTextRange(selection);
}

// ---- Cut, delete, paste ----

void CoreTextScrollView::cut()
{
    // A cut the menu would not offer (a whole column) copies and deletes
    // nothing.
    if (!canPerformAction("cut:", nullptr))
        return;
    // The copy must come first, since the delete removes the content and may hide the overlay that
    // says what to copy.
    DoCopyContent();
    DeleteSelection();
    if (!TableSelectionOverlayVisible())
        updateCursorPosition();
}

void CoreTextScrollView::DeleteSelection()
{
    if (!m_documentInfo || readOnly)
        return;
    // Set before anything changes, so the boundary stands ahead of every edit made below.
    SetUndoBoundary();
    if (const std::optional<TableOverlaySelection> overlay = tableOverlaySelection()) {
        const TableOverlaySelection region = *overlay;
        Table1* table = region.table;
        if (!table)
            return;
        if (region.wholeRow || region.wholeColumn) {
            // An index the table no longer has deletes nothing.
            if (region.wholeRow ? region.row >= table->GetRowCount() : region.column >= table->GetColumnCount())
                return;
            // The delegate's two calls come as a pair around the edit. All early returns lie
            // before this one, so contentWillDelete is never left without its contentDeleted.
            if (m_viewDelegate)
                m_viewDelegate->contentWillDelete();
            if (region.wholeRow)
                table->DeleteRow(region.row);
            else
                table->DeleteColumn(region.column);
            // The overlay's row or column index described the table before the delete, so it is
            // hidden before the pages are laid out again.
            hideSelectionOverlayForTable(false);
            m_documentInfo->invalidateLayoutFrom(0);
            relayoutVisiblePages();
            if (m_viewDelegate)
                m_viewDelegate->contentDeleted();
        } else {
            // This reads the overlay afresh, so the overlay must still be showing when it is
            // called.
            deleteSelectedTable();
        }
        return;
    }
    deleteBackward();
}

void CoreTextScrollView::deleteSelectedTable()
{
    const std::optional<TableOverlaySelection> overlay = tableOverlaySelection();
    if (!m_documentInfo || !overlay || !overlay->table || readOnly)
        return;
    // Holds a reference for the rest of the method, so the table outlives its removal from the
    // document.
    RefPtr<Table1> kept(overlay->table);
    Table1& table = *kept;
    DocumentBase& document = m_documentInfo->document();
    if (m_viewDelegate)
        m_viewDelegate->contentWillDelete();
    // The table's glyphs as one undoable delete.
    Ref<DocumentPosition> start = DocumentPosition::Create(document.GetDocumentContent(), 0);
    start->MoveTo(table.GetGlyphOffset());
    Ref<DocumentPosition> end = DocumentPosition::Create(document.GetDocumentContent(), 0);
    // The end is the offset just past the table: a table at 120 with 35 glyphs is deleted as 120
    // to 155. Both ends are worked out before the delete changes any offsets.
    end->MoveTo(table.GetGlyphOffset() + table.GetGlyphLength());
    hideSelectionOverlayForTable(false);
    document.DeleteContent(*start, *end);
    // The insertion point goes to where the table began before the layout, selection and scrolling
    // steps run, so none of them works from a place inside the deleted table.
    m_documentInfo->setInsertionPoint(*start);
    m_documentInfo->invalidateLayoutFrom(0);
    relayoutVisiblePages();
    CollapseSelectionRange();
    rememberInsertionPointAsLastTouched(true);
    scrollCaretIntoView();
    if (m_viewDelegate)
        m_viewDelegate->contentDeleted();
}

void CoreTextScrollView::paste()
{
    if (!m_documentInfo || readOnly)
        return;
    DocumentInfo& info = *m_documentInfo;
    // A selection is replaced by the paste. It must be deleted before the insertion point is read
    // below, because deleting can move that point.
    if (!info.GetSelectionRange().IsEmpty())
        DeleteSelection();
    // Works on a copy, which PasteAtDocumentPosition moves on after inserting document content or
    // text. If nothing is pasted the copy stays put, and the caret returns to the same place.
    Ref<DocumentPosition> at = info.insertionPoint().Clone();
    PasteAtDocumentPosition(*at);
    info.setInsertionPoint(*at);
    info.UpdateSelectionRangeFromInsertionPoint();
    updateCursorPosition();
    scrollCaretIntoView();
}

void CoreTextScrollView::PasteAtDocumentPosition(DocumentPosition& position)
{
    if (!m_documentInfo || readOnly)
        return;
    DocumentInfo& info = *m_documentInfo;
    DocumentBase& document = info.document();
    const UIPasteboard& pasteboard = UIPasteboard::generalPasteboard();
    const std::vector<std::string> types = pasteboard.pasteboardTypes();
    const bool rich = supportsRichPasteboard();
    // Without rich pasteboard support the app's three types are reported as absent, so the search
    // goes on to pictures and plain text. Text copied by CopyTextRange can still be pasted that
    // way, from its UTF-8 form.
    auto has = [&](const char* type) {
        if (!rich) {
            const std::string_view name(type);
            if (name == kTableRowPasteboardType || name == kTableCellPasteboardType || name == kDocumentPasteboardType)
                return false;
        }
        return std::find(types.begin(), types.end(), type) != types.end();
    };

    RefPtr<Data> data;
    // documentForm tells DocData how to read the bytes and also exempts them from the
    // paste-from-outside switch; picture sends them to the image branch instead.
    bool documentForm = false, picture = false;
    // The target may be redirected to a row or cell below; using a copy leaves the caller's
    // position alone until the paste has gone through.
    Ref<DocumentPosition> at = position.Clone();
    const std::optional<TableOverlaySelection> overlay = tableOverlaySelection();
    // Types are tried from the most specific to the most general. The order matters when an item
    // carries several: one with both a picture and text is pasted as the picture.
    if (has(kTableRowPasteboardType)) {
        // A copied row lands at the start of the row under the overlay, if a whole row is
        // selected. With no such overlay, or an index the table doesn't have, the caller's
        // position stands.
        if (overlay && overlay->wholeRow && overlay->table)
            if (TableRow1* row = overlay->table->GetRow(overlay->row))
                at = StartOf(*row, document);
        data = pasteboard.dataForPasteboardType(kTableRowPasteboardType);
        documentForm = true;
    } else if (has(kTableCellPasteboardType)) {
        if (overlay && overlay->isOneCell() && overlay->table)
            if (TableCell1* cell = overlay->table->GetCell(overlay->row, overlay->column))
                at = StartOf(*cell, document);
        data = pasteboard.dataForPasteboardType(kTableCellPasteboardType);
        documentForm = true;
    } else if (has(kDocumentPasteboardType)) {
        data = pasteboard.dataForPasteboardType(kDocumentPasteboardType);
        documentForm = true;
    } else {
        for (const char* type :
            { UIPasteboard::kTypeJPEG, UIPasteboard::kTypePNG, UIPasteboard::kTypeGIF, UIPasteboard::kTypeBMP }) {
            if (has(type)) {
                data = pasteboard.dataForPasteboardType(type);
                picture = true;
                break;
            }
        }
        if (!picture) {
            for (const char* type : { UIPasteboard::kTypeUTF8PlainText, UIPasteboard::kTypePlainText,
                     kTypeUTF16ExternalPlainText, kTypeUTF16PlainText, kTypeText }) {
                if (!has(type))
                    continue;
                RefPtr<Data> bytes = pasteboard.dataForPasteboardType(type);
                // Missing or oversized bytes end the paste altogether; the remaining text types
                // are not tried. A text of exactly kMaxPastedTextBytes is still accepted.
                if (!bytes || bytes->Length() > kMaxPastedTextBytes)
                    return;
                const std::string_view name(type);
                // The two UTF-16 types differ only in the order assumed without a byte-order mark.
                // The bytes 00 41 read as "A" under the external type, but as U+4100 under the
                // other.
                const bool utf16 = name == kTypeUTF16ExternalPlainText || name == kTypeUTF16PlainText;
                const std::u16string text = utf16 ? DecodeUTF16(bytes->Span(), name == kTypeUTF16ExternalPlainText)
                                                  : Unicode::DecodeUTF8Lossy(std::string_view(
                                                      reinterpret_cast<const char*>(bytes->Bytes()), bytes->Length()));
                data = DataOf(text);
                break;
            }
        }
    }
    // Also catches a type that was listed but gave no data. Once a type has been chosen there is
    // no falling back to another.
    if (!data || data->IsEmpty())
        return;
    // Anything not in one of the app's own forms needs this feature, including plain text that
    // this view copied itself.
    if (!documentForm && !IsFeatureEnabled(kFeaturePasteFromOutside))
        return;

    if (picture) {
        // Bytes that don't decode as an image paste nothing.
        RefPtr<UIImage> image = UIImage::CreateWithData(data->Span());
        if (!image)
            return;
        // The image is inserted by the view of the page holding the target, so without a page or a
        // view for it nothing is inserted. This branch returns without moving the caller's
        // position.
        CoreTextPageInfo* page = info.pageContainingDocumentPosition(at->GetGlyphOffset(), info.GetFavourEarlierPage());
        if (CoreTextPageView* view = page ? GetPageViewFromPageInfo(page) : nullptr)
            view->insertImage(*image);
        return;
    }
    // Foreign bytes under the app's types read as none: nothing is pasted.
    RefPtr<DocData> clip = DocData::ConvertFromNSData(&document, data->Span(), documentForm);
    if (!clip)
        return;
    // The page is looked up before the paste, while the layout still matches the document's
    // offsets. Layout is then redone from that page on; if none is found, index 0 redoes
    // everything.
    CoreTextPageInfo* page = info.pageContainingDocumentPosition(at->GetGlyphOffset(), info.GetFavourEarlierPage());
    const int64_t pageIndex = page ? page->pageIndex : 0;
    document.PasteData(*at, *clip);
    // Hands the target's offset after the paste back to the caller, which sets the caret from it.
    // The clamp to 0 keeps a negative offset from wrapping to a huge unsigned one.
    position.MoveTo(uint32_t(std::max<int64_t>(0, at->GetGlyphOffset())));
    info.invalidateLayoutFrom(pageIndex);
    relayoutVisiblePages();
}

// ---- Insertions the editor screen performs ----

void CoreTextScrollView::insertFootnote()
{
    // The note is anchored at the end of the selection, and the last argument tells a footnote
    // (false) from an endnote (true).
    if (m_viewDelegate && m_documentInfo)
        m_viewDelegate->showInsertEndFootnoteAt(*m_documentInfo->GetSelectionRange().GetEnd(), false);
}

void CoreTextScrollView::insertEndnote()
{
    if (m_viewDelegate && m_documentInfo)
        m_viewDelegate->showInsertEndFootnoteAt(*m_documentInfo->GetSelectionRange().GetEnd(), true);
}

void CoreTextScrollView::insertComment()
{
    // Unlike the notes, a comment is given the whole selected range.
    if (m_viewDelegate && m_documentInfo)
        m_viewDelegate->showInsertCommentAt(m_documentInfo->GetSelectionRange());
}

void CoreTextScrollView::insertTab()
{
    // This and the three break methods below need only the delegate: it is told the kind of break
    // and does the insertion itself.
    if (m_viewDelegate)
        m_viewDelegate->InsertBreakOfType(0);
}

void CoreTextScrollView::insertPageBreak()
{
    if (m_viewDelegate)
        m_viewDelegate->InsertBreakOfType(2);
}

void CoreTextScrollView::insertColumnBreak()
{
    if (m_viewDelegate)
        m_viewDelegate->InsertBreakOfType(3);
}

void CoreTextScrollView::insertSectionBreak()
{
    if (m_viewDelegate)
        m_viewDelegate->InsertBreakOfType(4);
}

// ---- Writing direction ----

void CoreTextScrollView::SetRTLForDocumentRange(DocumentRange& range, bool rtl)
{
    // Changes the paragraphs only; the caller checks for read-only and redoes the layout.
    const int64_t end = range.GetEnd()->GetGlyphOffset();
    Ref<DocumentPosition> at = range.GetStart()->Clone();
    Paragraph1* last = nullptr;
    // Paragraph by paragraph: each one the range starts in or reaches.
    while (Paragraph1* paragraph = at->GetParagraph()) {
        // Meeting the same paragraph twice means the move did not leave it, so the loop stops
        // instead of repeating.
        if (paragraph == last)
            break;
        paragraph->SetRTL(rtl);
        last = paragraph;
        // Goes to the paragraph's end and one step further, into the next. With paragraphs
        // starting at 0, 10 and 20 and a range from 5 to 20, the first two are set; the third is
        // not, because 20 is already the range's end. An empty range still sets the paragraph it
        // stands in, since the end is tested only after the change.
        at->MoveToParagraphEnd(false);
        const int64_t before = at->GetGlyphOffset();
        at->Move(1);
        // An offset that didn't grow means there is nothing further to move to, as at the
        // document's end.
        if (at->GetGlyphOffset() <= before || at->GetGlyphOffset() >= end)
            break;
    }
}

void CoreTextScrollView::setSelectionWritingDirection(bool rtl)
{
    if (!m_documentInfo || readOnly)
        return;
    SetRTLForDocumentRange(m_documentInfo->GetSelectionRange(), rtl);
    // The layout is redone from the first page before the caret is updated, so the caret is placed
    // against the new lines.
    m_documentInfo->invalidateLayoutFrom(0);
    relayoutVisiblePages();
    updateCursorPosition();
    if (m_viewDelegate)
        m_viewDelegate->selectionChanged();
}

void CoreTextScrollView::makeTextWritingDirectionRightToLeft()
{
    setSelectionWritingDirection(true);
}

void CoreTextScrollView::makeTextWritingDirectionLeftToRight()
{
    setSelectionWritingDirection(false);
}

// ---- Hyperlinks ----

bool IsOpenableHyperlink(const Object& link)
{
    // Stays null for an object of neither link class, which is then refused below.
    const String* url = nullptr;
    if (auto* field = dynamic_cast<const DocumentHyperlink*>(&link)) {
        // A bookmark of the document is a place in it, not an address.
        if (field->GetType() != DocumentHyperlink::kTypeURL)
            return field->GetType() == DocumentHyperlink::kTypeBookmark;
        url = field->GetURL();
        // An anchor-only target (\l "name") is a place in the document.
        if (url && url->Length() >= 2 && url->View()[0] == u'\\' && (url->View()[1] == u'l' || url->View()[1] == u'L'))
            return true;
    } else if (auto* run = dynamic_cast<const KelmoHyperlink*>(&link)) {
        // For this class only the URL type can be opened; there is no bookmark case as there is
        // for document fields.
        if (run->GetHyperlinkType() != KelmoHyperlink::kTypeURL)
            return false;
        url = run->GetURL();
    }
    if (!url)
        return false;
    std::string text = Unicode::EncodeUTF8(url->View());
    // The scheme is whatever precedes the first colon, compared in lower case: "MailTo:someone"
    // passes, "tel:123" does not, and an address typed without a scheme is refused for lack of a
    // colon.
    const size_t colon = text.find(':');
    if (colon == std::string::npos)
        return false;
    std::string scheme = text.substr(0, colon);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // the bytes of non-ASCII UTF-8 text can be as plain char.
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return scheme == "http" || scheme == "https" || scheme == "mailto";
}

Object* CoreTextScrollView::getHyperlinkAtPoint(GraphicsPoint point)
{
    // Refuses until a valid event position has been recorded, even though the point is passed in.
    if (!m_hasValidLastEventPosition || !m_documentInfo)
        return nullptr;
    GraphicsPoint onPage;
    CoreTextPageInfo* page = pagePointOf(point, &onPage);
    if (!page)
        return nullptr;
    // The hit test moves the position it is given, so a copy is used and the caret stays where it
    // is.
    Ref<DocumentPosition> at = m_documentInfo->insertionPoint().Clone();
    bool startOfLine = false;
    DocumentLayoutHelper::updateDocumentPosition(*at, onPage, *page, &startOfLine);
    return at->GetHyperlinkAtDocumentPosition();
}

void CoreTextScrollView::openFieldURL()
{
    Object* link = getHyperlinkAtPoint(m_lastEventPosition);
    // Only a link the screen says it can open (web and mail) is handed on.
    if (!link || !m_documentDelegate || !IsOpenableHyperlink(*link) || !m_documentDelegate->isHyperlinkSupported(link))
        return;
    m_documentDelegate->launchHyperlink(link);
    // Cleared only once a link has been launched; every refusal above leaves the flag as it was.
    m_reshowMenuAfterScroll = false;
}

} // namespace kelmo
