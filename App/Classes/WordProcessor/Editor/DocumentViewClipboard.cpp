// Copy, cut and paste of the document view: the model's own object list and
// the selection's UTF-8 text on the pasteboard, pasted back as one undoable
// step together with the selection it replaced.

#include "App/Classes/WordProcessor/Editor/DocumentView.h"
#include "App/Classes/WordProcessor/Editor/UndoSteps.h"

#include "App/Classes/WordProcessor/Paragraph.h"
#include "App/Classes/WordProcessor/Pasteboard.h"
#include "App/Classes/WordProcessor/Table.h"
#include "Platform/Foundation/String.h"
#include "Platform/UI/UIPasteboard.h"

namespace kelmo {

using namespace wp;

namespace {

// The model's pasteboard over the platform's: the representations one copy
// gives go into one item, so that every reader of the first item (text
// fields, the X clipboard) finds the text beside the object list.
class PlatformPasteboard final : public Pasteboard {
public:
    void setData(Ref<Data> bytes, std::string_view type) override
    {
        UIPasteboard::generalPasteboard().setData(std::move(bytes), std::string(type));
    }
    void addItems(const std::vector<std::pair<std::string, Ref<Data>>>& items) override
    {
        UIPasteboard& board = UIPasteboard::generalPasteboard();
        std::vector<UIPasteboard::Item> all = board.items();
        if (all.empty())
            all.emplace_back();
        for (const auto& [type, bytes] : items) {
            if (all.front().count(type))
                all.push_back(UIPasteboard::Item { { type, bytes } });
            else
                all.front().emplace(type, bytes);
        }
        board.setItems(std::move(all));
    }
    RefPtr<Data> dataForPasteboardType(std::string_view type) override
    {
        return UIPasteboard::generalPasteboard().dataForPasteboardType(std::string(type));
    }
};

// The text types a paste takes, in order.
constexpr const char* kTextTypes[] = { UIPasteboard::kTypeUTF8PlainText, UIPasteboard::kTypePlainText, "public.text",
    "public.utf16-plain-text", "public.utf16-external-plain-text" };

bool IsBreak(char16_t c) noexcept
{
    return c == u'\n' || c == u'\r' || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// The line end a pasted break takes: the caret paragraph's, else the text's
// first, else CR LF (as a typed Return).
LineEnd PastedLineEnd(const Paragraph& at, Document* document)
{
    if (at.lineEnd != LineEnd::None)
        return at.lineEnd;
    if (document) {
        for (const Ref<BaseChildObject>& child : document->objects())
            if (auto* each = DynamicCast<Paragraph>(child.get()); each && each->lineEnd != LineEnd::None)
                return each->lineEnd;
        if (document->textLineEnd != LineEnd::None)
            return document->textLineEnd;
    }
    return LineEnd::CRLF;
}

} // namespace

std::vector<std::u16string> DocumentView::linesOfPastedText(std::u16string_view text)
{
    std::vector<std::u16string> lines(1);
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (IsBreak(c)) {
            // CR LF and LF CR are one break each, as a text file reads.
            if (i + 1 < text.size() && ((c == u'\r' && text[i + 1] == u'\n') || (c == u'\n' && text[i + 1] == u'\r')))
                ++i;
            lines.emplace_back();
        } else {
            lines.back().push_back(c == 0xA0 ? u' ' : c);
        }
    }
    return lines;
}

void DocumentView::registerPlatformPasteboard()
{
    static PlatformPasteboard board;
    if (!Pasteboard::generalPasteboard())
        Pasteboard::setGeneralPasteboard(&board);
}

bool DocumentView::performCopy()
{
    if (!m_document || !m_selectedRange.selected || !livePoint(m_selectedRange.ipstart)
        || !livePoint(m_selectedRange.ipend))
        return false;
    registerPlatformPasteboard();
    m_document->copySelection(m_selectedRange);
    return true;
}

bool DocumentView::cut()
{
    if (readOnly || viewOnly || !performCopy())
        return false;
    unmarkText();
    setUndoBoundary();
    deleteCharacterBeforeCurrentInsertionPoint(true, true, false);
    setUndoBoundary();
    hideSelectionOverlayForTable();
    return true;
}

bool DocumentView::paste()
{
    if (readOnly || viewOnly || !m_document)
        return false;
    const UIPasteboard& board = UIPasteboard::generalPasteboard();
    if (RefPtr<Data> own = board.dataForPasteboardType(std::string(kDocumentPasteboardType))) {
        // Bytes that do not read paste nothing (and fall to the text).
        std::vector<Ref<DocumentObject>> list = m_document->documentObjectsFromData(own->Span());
        if (!list.empty())
            return performPaste(list);
    }
    // A picture next, as the platform decodes it; bytes that are no picture
    // fall to the text.
    for (const char* type : { UIPasteboard::kTypeJPEG, UIPasteboard::kTypePNG })
        if (RefPtr<Data> picture = board.dataForPasteboardType(type))
            if (insertImageData(picture->Span()))
                return true;
    for (const char* type : kTextTypes) {
        RefPtr<Data> bytes = board.dataForPasteboardType(type);
        if (!bytes)
            continue;
        const std::span<const uint8_t> span = bytes->Span();
        std::u16string text;
        if (std::string_view(type).find("utf16") != std::string_view::npos) {
            for (size_t i = 0; i + 1 < span.size(); i += 2)
                text.push_back(char16_t(span[i] | (span[i + 1] << 8)));
        } else {
            text
                = String::CreateFromUTF8Lossy(std::string_view(reinterpret_cast<const char*>(span.data()), span.size()))
                      ->View();
        }
        return pasteTextHandlingNewlines(text);
    }
    return false;
}

bool DocumentView::pasteTextHandlingNewlines(std::u16string_view text)
{
    if (readOnly || viewOnly || !m_document || text.empty())
        return false;
    std::optional<InsertionPoint> at = livePoint(m_insertionPoint);
    if (!at)
        return false;
    const std::vector<std::u16string> lines = linesOfPastedText(text);
    // The first paragraph's attributes for every line.
    Paragraph& here = *(m_selectedRange.selected ? m_selectedRange.ipstart.paragraph : m_insertionPoint.paragraph);
    const LineEnd end = PastedLineEnd(here, m_document.get());
    std::vector<Ref<DocumentObject>> list;
    list.reserve(lines.size());
    for (const std::u16string& line : lines) {
        Ref<Paragraph> paragraph = Paragraph::initWithText(line);
        here.copyAttributes(*paragraph);
        paragraph->lineEnd = end;
        list.push_back(paragraph);
    }
    return performPaste(list);
}

bool DocumentView::performPaste(const std::vector<Ref<DocumentObject>>& list)
{
    if (readOnly || viewOnly || !m_document || list.empty())
        return false;
    unmarkText();
    // The paste and the selection it replaces are one step.
    setUndoBoundary();
    if (m_selectedRange.selected) {
        deleteCharacterBeforeCurrentInsertionPoint(true, false, false);
        m_selectedRange.selected = false;
    }
    std::optional<InsertionPoint> at = livePoint(m_insertionPoint);
    DocumentObjectContainer* container = at ? containerOf(*at) : nullptr;
    std::optional<UndoPlace> start = container ? PlaceOf(*container, *at) : std::nullopt;
    if (!container || !start) {
        setUndoBoundary();
        return false;
    }
    Ref<DocumentObjectContainer> hold(*container);
    const LineEnd breakEnd = PastedLineEnd(*at->paragraph, m_document.get());
    container->pasteArray(list, m_insertionPoint);
    std::optional<UndoPlace> finish = PlaceOf(*container, m_insertionPoint);
    if (finish) {
        // Every break the paste made ends with a line end of the text.
        std::vector<LineEnd> lineEnds;
        for (int64_t i = start->paragraph; i <= finish->paragraph; ++i) {
            auto* paragraph = DynamicCast<Paragraph>(container->objectAtIndex(i));
            if (paragraph && i < finish->paragraph && paragraph->lineEnd == LineEnd::None)
                paragraph->lineEnd = breakEnd;
            lineEnds.push_back(paragraph ? paragraph->lineEnd : LineEnd::None);
        }
        BaseChildObjectRef ref = BaseChildObjectRef::fromContainer(*m_document, *container);
        if (ref.isValid()) {
            Ref<UndoPasteBlocks> step
                = UndoPasteBlocks::Create(*m_document, std::move(ref), *start, *finish, list, std::move(lineEnds));
            addUndoObject(step, false);
        }
    }
    setUndoBoundary();
    pasteFinished();
    return true;
}

void DocumentView::pasteFinished()
{
    if (!m_document)
        return;
    m_document->layoutDocumentObjects();
    if (DocumentObjectContainer* now = containerOf(m_insertionPoint))
        now->updateInsertionPointPosition(m_insertionPoint);
    m_selectedRange.fromInsertionPoint(m_insertionPoint);
    m_selectedRange.selected = false;
    if (spellCheckEnabled && m_insertionPoint.paragraph)
        if (DocumentObjectContainer* now = containerOf(m_insertionPoint))
            now->spellCheckParagraph(*m_insertionPoint.paragraph);
    SetDirty(true);
    updateDocumentSize();
    scrollCaretIntoView();
    textChanged();
    setNeedsDisplay();
}

} // namespace kelmo
