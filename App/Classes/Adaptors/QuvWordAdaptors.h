#pragma once

// The word-processing adaptors the screens call on positions, ranges,
// nodes, styles, notes, review marks and search results: thin forwards to
// the word-processing model (Engine/Document, Engine/DocumentBase), in
// QuvAdaptors beside the others. Glyph offsets and lengths are the engine's
// text offsets (one mark per paragraph). What the engine hands back as new
// (positions, ranges, runs) comes back as a reference the caller holds.

#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <memory>
#include <span>

namespace kelmo {

class BaseChildObject1;
class BorderLineInfo;
class CGColor;
class CharacterStyle;
class DocData;
class DocSearchResult;
class Document1;
class DocumentBase;
class DocumentPosition;
class DocumentRange;
class DocumentWordCount;
class DocumentShading;
class FloatingItem;
class FootEndNote;
class KelmoObjectBase;
class MarginInfo;
class NamedStyle;
class Paragraph1;
class ParagraphStyleBase;
class ReviewObjectBase;
class Section1;
class TableCell1;
class TextRun;

namespace wp {
class DocumentObjectContainer;
class Paragraph;
} // namespace wp

namespace QuvAdaptors {

// ---- Positions ----------------------------------------------------------------
// A copy moved by delta glyphs; it may leave the document when allowed.
Ref<DocumentPosition> documentPosition(const DocumentPosition& position, int32_t delta, bool allowOutsideDocument);
int64_t glyphOffset(const DocumentPosition& position);
BaseChildObject1* topLevelParent(const DocumentPosition& position);
BaseChildObject1* topLevelDocumentObjectContainer(const DocumentPosition& position);
Paragraph1* paragraph(const DocumentPosition& position);
BaseChildObject1* section(const DocumentPosition& position);
BaseChildObject1* paragraphObject(const DocumentPosition& position);
int32_t tableLevel(const DocumentPosition& position);
void moveToStart(DocumentPosition& position);
void moveToEnd(DocumentPosition& position);
void move(DocumentPosition& position, int32_t delta);
// Null at the end of a paragraph or of the document.
RefPtr<DocumentRange> rangeToEndOfParagraph(const DocumentPosition& position);
// The word at the position as the engine finds it, or null outside a word.
RefPtr<DocumentRange> wordRangeForwards(const DocumentPosition& position, bool forwards, bool nonANIsWS);
Ref<DocumentPosition> copyWithZone(const DocumentPosition& position);
Ref<DocumentRange> copyWithZone(const DocumentRange& range);

// ---- Ranges -------------------------------------------------------------------
DocumentBase* document123(const DocumentRange& range);
DocumentPosition* startPosition(const DocumentRange& range);
DocumentPosition* endPosition(const DocumentRange& range);
bool isEmpty(const DocumentRange& range);

// ---- Nodes --------------------------------------------------------------------
// The child at index, or null past the children.
BaseChildObject1* objectAtIndex(BaseChildObject1& node, int64_t index);
// A new position at the node's start.
Ref<DocumentPosition> startPosition(BaseChildObject1& node);
uint32_t glyphOffset(BaseChildObject1& node);
uint32_t glyphLength(BaseChildObject1& node);
DocumentBase* document123(const BaseChildObject1& node);
BaseChildObject1* topLevelParent1(BaseChildObject1& node);
uint32_t glyphAfterOffset(BaseChildObject1& node);
uint32_t tableLevel(const BaseChildObject1& node);

// ---- Documents ----------------------------------------------------------------
uint32_t glyphLength(DocumentBase& document);
// The content root's offset: 0 for a document with content.
uint32_t glyphOffset(DocumentBase& document);
RefPtr<DocumentPosition> startPosition(DocumentBase& document);
// The text unit at offset of the content root; 0 past the end.
char16_t characterAtOffset(DocumentBase& document, uint32_t offset);
// The engine's formatting edits of [from, to) (its argument order differs).
bool setTextStyle(DocumentBase& document, const CharacterStyle& style, uint32_t from, uint32_t to);
bool setParagraphStyle(DocumentBase& document, const ParagraphStyleBase& style, uint32_t from, uint32_t to);
// A new range of the content root; null without content.
RefPtr<DocumentRange> rangeFrom(DocumentBase& document, uint32_t from, uint32_t to);
// Pasteboard bytes as the engine's clipboard object: format 0 reads them
// as plain text, any other as the document clipboard form.
RefPtr<DocData> docDataFromNSData(DocumentBase& document, std::span<const uint8_t> bytes, int32_t format);
// NO only for the view of another document as it was before its tracked
// changes.
bool isFinalDocument(const Document1& document);

// ---- Styles -------------------------------------------------------------------
MarginInfo* marginInfo(const ParagraphStyleBase& style);
DocumentShading* backgroundShading(const ParagraphStyleBase& style);
// A new empty run at index, owned by the paragraph.
TextRun* addTextRunAtIndex(Paragraph1& paragraph, uint32_t index);
// The shading's background colour, 0xRRGGBBAA; 0 without shading.
uint32_t backgroundColor(const Paragraph1& paragraph);
uint32_t backgroundColor(const TableCell1& cell);
// The border's colour as a platform colour; null without one.
RefPtr<CGColor> CGColorRefFromBorder(const BorderLineInfo& border);
String* fontName(const CharacterStyle& style);
// The size in points the style or its parents set, 0 when none does.
double fontSize(const CharacterStyle& style);
// The name's index in the app's font list.
int32_t fontIndex(const CharacterStyle& style);
String* styleName(const NamedStyle& style);
void setStyleName(NamedStyle& style, const String* name);

// ---- Drawings, notes, review and search -----------------------------------------
KelmoObjectBase* graphicObject(const FloatingItem& item);
bool endNote(const FootEndNote& note);
DocumentRange* range(const DocSearchResult& result);
RefPtr<DocumentRange> range(const ReviewObjectBase& review);
uint32_t glyphOffset(const ReviewObjectBase& review);
uint32_t glyphLength(const ReviewObjectBase& review);

// The statistics of a document's text: words, characters other than white
// space, white space and paragraphs holding text; marksAreText off counts
// the text a reader sees (no paragraph, cell, picture or field marks, no
// field codes). False when the text cannot be made.
struct DocumentStats {
    uint32_t words = 0, nonWhiteSpace = 0, whiteSpace = 0, paragraphs = 0, lines = 0;
};
bool documentStats(Document1& document, DocumentStats& stats, bool marksAreText);
// The words documentStats gives with the marks as text, kept in counter
// (made on the first call) so that only the runs changed since are counted
// again.
bool documentWords(Document1& document, std::shared_ptr<DocumentWordCount>& counter, uint32_t& words);

// ---- The plain-text model -----------------------------------------------------------
// Appends and returns a new paragraph.
wp::Paragraph& addParagraph(wp::DocumentObjectContainer& container);

// Every object with a Clone: the copy.
template <typename T> auto clonedObject(const T& object) -> decltype(object.Clone())
{
    return object.Clone();
}

} // namespace QuvAdaptors
} // namespace kelmo
