#pragma once

// The root of a plain-text document, and what is done with a whole one:
// reading and writing plain-text files, and conversion into the engine's
// word-processing document.

#include "App/Classes/WordProcessor/DocumentObjectContainer.h"
#include "App/Classes/WordProcessor/StyleObject.h"
#include "App/Classes/WordProcessor/ViewFont.h"

#include "Platform/Foundation/Data.h"

#include <cstdint>
#include <span>
#include <string>

namespace kelmo {
class Document1;
class DocumentUIInfo;
class ErrorOb;
} // namespace kelmo

namespace kelmo::wp {

enum class LineEnd : uint8_t;

// The editor's view of a document, as the model asks it: the zoom by which
// model lengths are shown, and the fonts the model measures in. The editor
// registers it with its document.
class RegisteredDocumentView {
public:
    virtual ~RegisteredDocumentView() = default;
    virtual double getScaleFactor() const = 0;
    // The font named by the style's font index, bold and italic at its size
    // times the zoom; null when the view has no fonts (layout is refused).
    virtual RefPtr<ViewFont> FontFromStyle(const StyleObject& /*style*/) { return nullptr; }
};

// How the bytes of a plain-text file were read (and are written back).
enum class TextEncoding : uint8_t {
    None, // a new document: the writer chooses
    EightBit, // one byte a character: ISO 8859-1, 0x80-0x9F as Windows-1252
    UTF8,
    UTF8BOM,
    UTF16LE, // after FF FE
    UTF16BE, // after FE FF
    UTF16LEUnmarked,
};

// The page margins, view units.
struct PageLayoutObject {
    int32_t topMargin = 0;
    int32_t bottomMargin = 0;
    int32_t leftMargin = 0;
    int32_t rightMargin = 0;
};

class DocumentHeaderFooter final : public DocumentObjectContainer {
public:
    static Ref<DocumentHeaderFooter> init(bool isHeader) { return adoptRef(new DocumentHeaderFooter(isHeader)); }
    RefPtr<BaseChildObject> copyObject() const override;

    bool m_bHeader;

private:
    explicit DocumentHeaderFooter(bool isHeader) : m_bHeader(isHeader) { }
};

class Document final : public DocumentObjectContainer {
public:
    // No children; the default paragraph style is 10 points in the default
    // font.
    static Ref<Document> Create() { return adoptRef(new Document()); }

    void registerView(RegisteredDocumentView* view) noexcept { m_pDocumentView = view; }
    void unregisterView(RegisteredDocumentView* view) noexcept
    {
        if (m_pDocumentView == view)
            m_pDocumentView = nullptr;
    }
    RegisteredDocumentView* getDocumentView() const noexcept { return m_pDocumentView; }
    StyleChange* defaultParagraphStyle() const noexcept { return m_defaultParagraphStyle.get(); }
    void setDefaultParagraphStyle(Ref<StyleChange> style) noexcept { m_defaultParagraphStyle = std::move(style); }
    // -1 when first comes before second in document order, 0 for the same
    // node, 1 otherwise.
    int documentObject(DocumentObject* first, DocumentObject* second) const noexcept;
    // Whether the text it was read from ended with a line end.
    bool hasFinalLineEnd() const noexcept;

    // The registered view's scale; 0 without one.
    double GetViewScaleFactor() noexcept override { return m_pDocumentView ? m_pDocumentView->getScaleFactor() : 0; }
    // The view's font for the style; null without a view.
    RefPtr<ViewFont> FontFromStyle(const StyleObject* style) override;
    // In the table cell under the point, when there is one.
    void updateInsertionPoint(InsertionPoint& ip, LayoutPoint point) override;
    // Walks the whole tree; always true.
    bool Iterate(DocumentIterator& iterator);
    // Stores the width, then gives every node its width from its parent's.
    void setWidth(int32_t value);
    // The normalising passes, the editor's to run: neither the reader nor
    // the writer does.
    void EnsureNoEmptyContainers();
    // Gives image blocks without a style a copy of the style shown before
    // them.
    void EnsureImagesHaveStyles();
    void EnsurePrintableCharacters();
    void RemoverTrailingWhitespace();
    void RemoveEmptyTextBlocks();
    void SplitTextBlockParagraphs();
    void EnsureValidDocumentOnLoad();
    void EnsureValidDocumentOnSave();

    RefPtr<BaseChildObject> copyObject() const override;
    void Copy(BaseChildObject& target) const override;

    int32_t pageHeight = 0;
    RefPtr<DocumentHeaderFooter> m_pDefaultHeader, m_pEvenHeader, m_pFirstHeader;
    RefPtr<DocumentHeaderFooter> m_pDefaultFooter, m_pEvenFooter, m_pFirstFooter;
    PageLayoutObject pageLayout;
    TextEncoding textEncoding = TextEncoding::None;
    // The first line end of the text it was read from (None: it had none):
    // a break made after every paragraph went takes it.
    LineEnd textLineEnd {};

private:
    Document();
    RegisteredDocumentView* m_pDocumentView = nullptr;
    Ref<StyleChange> m_defaultParagraphStyle;
};

// ---- Plain-text files ----

// The most paragraphs a file is read into (a paragraph costs some 700
// bytes): past them, line ends stay in the last paragraph's text as
// characters, written back as they were. Tests lower it.
struct TextLimits {
    static constexpr uint32_t kMaxParagraphs = 1u << 20;
    uint32_t maxParagraphs = kMaxParagraphs;
    static TextLimits& Current() noexcept;
};

struct TextReading {
    // Line ends left in the last paragraph (the cap above was reached).
    bool paragraphsCut = false;
};

// Detects the encoding and builds the document; empty bytes give a document
// without paragraphs. error and info are accepted and not used.
Ref<Document> WPDocumentFromTextData(
    const Data& bytes, ErrorOb* error, DocumentUIInfo* info, TextReading* reading = nullptr);
Ref<Document> DocumentFromData(const Data& bytes, ErrorOb* error, DocumentUIInfo* info);
// The bytes decoded as UTF-8 (a leading mark dropped); null for empty
// bytes or bytes that are not UTF-8.
RefPtr<Document> WPDocumentFromUTF8TextData(const Data& bytes, ErrorOb* error, DocumentUIInfo* info);
// A string's UTF-16 units.
Ref<Document> WPDocumentFromText(std::u16string_view text, ErrorOb* error, DocumentUIInfo* info);

// How the writer lays the text out.
enum class TextSave : uint8_t {
    AsRead, // the encoding read (chosen for a new document), line ends kept
    Chosen, // 8-bit when every character has a byte there, else UTF-16LE; line ends kept
    Fresh, // chosen, CR LF between paragraphs, none after the last
};
Ref<Data> WPDocumentToTextData(
    Document& document, ErrorOb* error, DocumentUIInfo* info, TextSave how = TextSave::Chosen);
Ref<Data> DataFromDocument(Document& document, ErrorOb* error, DocumentUIInfo* info);
// What the writer writes, as UTF-16 units, before encoding.
std::u16string WPDocumentTextUnits(Document& document, TextSave how);
// The encoding the writer uses for the document.
TextEncoding WPDocumentSaveEncoding(Document& document, TextSave how);

// The writer's two passes in their fresh form (CR LF between paragraphs,
// none after the last unless terminate): the counting pass measures what
// the copying pass writes. The writer walks the tree directly and gives the
// same text.
class TextLengthDocumentIterator final : public DocumentIterator {
public:
    explicit TextLengthDocumentIterator(bool terminate) : m_bTerminateText(terminate) { }
    void HandleLeaf(Block& block, int32_t level) override;
    void HandleObjectEnd(BaseChildObject& node, int32_t level, int32_t index, int32_t count) override;

    // Set by a character without a byte in the 8-bit form, in a link's URL
    // as in text: the text is then written as UTF-16.
    bool m_bUnicode = false;
    // Characters, not bytes; 64 bits so that no text wraps it.
    uint64_t m_ulTextLength = 0;
    bool m_bTerminateText;
};

class TextCopyDocumentIterator final : public DocumentIterator {
public:
    // Writes into buffer, never past its end (overflowed() then tells).
    TextCopyDocumentIterator(bool unicode, std::span<uint8_t> buffer, bool terminate)
        : m_bUnicode(unicode),
          m_szTextBuffer(buffer),
          m_bTerminateText(terminate)
    {
    }
    void HandleLeaf(Block& block, int32_t level) override;
    void HandleObjectEnd(BaseChildObject& node, int32_t level, int32_t index, int32_t count) override;
    // The unit as two bytes, low first, when unicode; else its byte in the
    // 8-bit form.
    void AddCharacter(char16_t unit) noexcept;
    void AddString(std::u16string_view units) noexcept;
    bool overflowed() const noexcept { return m_bOverflowed; }

    bool m_bUnicode;
    std::span<uint8_t> m_szTextBuffer;
    uint64_t m_ulOffset = 0;
    bool m_bTerminateText;

private:
    bool m_bOverflowed = false;
};

// The byte a character has in the 8-bit form; -1 when none.
int EightBitByteOf(char16_t unit) noexcept;
// The character an 8-bit byte reads as.
char16_t CharacterOfEightBitByte(uint8_t byte) noexcept;

// ---- Conversion ----

struct ConversionReport {
    // C0 controls other than tab and form feed, which a word-processing
    // run does not hold.
    uint32_t controlsLeftOut = 0;
};
// What a conversion carries: everything, or the text with its paragraphs,
// list items, tables and pictures only, for a copy made to be counted.
enum class ConversionScope : uint8_t {
    kWhole,
    kText,
};
Ref<Document1> Document1FromDocument(
    Document& document, ConversionReport* report = nullptr, ConversionScope scope = ConversionScope::kWhole);
Ref<Document1> DocumentFromDocument(Document& document);

// Plugs the model into the engine's document service as its plain-text
// format; once per process, before files are opened.
void RegisterPlainTextFormat();

} // namespace kelmo::wp
