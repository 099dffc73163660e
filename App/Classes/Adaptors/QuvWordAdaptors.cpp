/*
 * Free functions hand calls on to the word-processing model, overloaded by argument type so that
 * one name such as glyphOffset serves positions, nodes, documents and review objects. Many pass
 * the engine's answer straight back; the rest add a guard where the engine call needs one: a
 * document without content, an index too wide for the engine's integer type, a missing style,
 * shading or colour, or a count that throws. No state is kept here. The word counter that
 * documentWords reuses belongs to the caller and is passed in on each call.
 */
#include "App/Classes/Adaptors/QuvWordAdaptors.h"

#include "App/Classes/WordProcessor/DocumentObjectContainer.h"
#include "App/Classes/WordProcessor/Paragraph.h"
#include "App/Classes/iPhone/DrawingHelpers.h"
#include "App/Classes/iPhone/SharedHelpers.h"
#include "Engine/Base/Drawing/KelmoColor.h"
#include "Engine/DOC/DOCPicture.h"
#include "Engine/DOC/DocumentWordCount.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Drawings/FloatingItem.h"
#include "Engine/Document/Editing/DocData.h"
#include "Engine/Document/Editing/DocSearchResults.h"
#include "Engine/Document/Review/ReviewObjectBase.h"
#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/Styles/DocumentShading.h"
#include "Engine/Document/Styles/NamedStyle.h"
#include "Engine/Document/Styles/ParagraphStyleBase.h"
#include "Engine/Document/Tables/TableCell1.h"
#include "Engine/Document/Tree/BaseChildObject1.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/Document/Tree/FootEndNote.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/DocumentBase/BorderLineInfo.h"
#include "Engine/DocumentBase/DocumentBase.h"
#include "Platform/Foundation/Exception.h"

#include <limits>

namespace kelmo {
namespace QuvAdaptors {

// ---- Positions

Ref<DocumentPosition> documentPosition(const DocumentPosition& position, int32_t delta, bool allowOutsideDocument)
{
    // The given position stays where it is and the result is a separate object, whereas move,
    // moveToStart and moveToEnd below change the position they are given.
    return position.NewDocumentPosition(delta, allowOutsideDocument ? 1 : 0);
}

// The result is signed and 64 bits wide here, while the overloads for nodes, documents and review
// objects return uint32_t. Take care when comparing or subtracting the two kinds.
int64_t glyphOffset(const DocumentPosition& position)
{
    return position.GetGlyphOffset();
}

BaseChildObject1* topLevelParent(const DocumentPosition& position)
{
    return position.GetTopLevelParent();
}

BaseChildObject1* topLevelDocumentObjectContainer(const DocumentPosition& position)
{
    return position.GetTopLevelDocumentObjectContainer();
}

Paragraph1* paragraph(const DocumentPosition& position)
{
    return position.GetParagraph();
}

BaseChildObject1* section(const DocumentPosition& position)
{
    return position.GetSection();
}

BaseChildObject1* paragraphObject(const DocumentPosition& position)
{
    return position.GetParagraphObject();
}

int32_t tableLevel(const DocumentPosition& position)
{
    return position.GetTableLevel();
}

void moveToStart(DocumentPosition& position)
{
    position.MoveToStart();
}

void moveToEnd(DocumentPosition& position)
{
    position.MoveToEnd();
}

void move(DocumentPosition& position, int32_t delta)
{
    position.Move(delta);
}

RefPtr<DocumentRange> rangeToEndOfParagraph(const DocumentPosition& position)
{
    return position.GetRangeToEndOfParagraph();
}

RefPtr<DocumentRange> wordRangeForwards(const DocumentPosition& position, bool forwards, bool nonANIsWS)
{
    return position.GetWordRange(forwards, nonANIsWS);
}

Ref<DocumentPosition> copyWithZone(const DocumentPosition& position)
{
    // A clone lets the caller run the move functions on the copy and leave the original where it
    // was.
    return position.Clone();
}

Ref<DocumentRange> copyWithZone(const DocumentRange& range)
{
    return range.Clone();
}

// ---- Ranges

DocumentBase* document123(const DocumentRange& range)
{
    return range.GetDocument();
}

// This overload gives a bare pointer and no reference for the caller to hold, unlike the node and
// document overloads, which return a Ref or RefPtr. Code that wants a position to move about
// independently should take copyWithZone of it.
DocumentPosition* startPosition(const DocumentRange& range)
{
    return range.GetStart();
}

DocumentPosition* endPosition(const DocumentRange& range)
{
    return range.GetEnd();
}

bool isEmpty(const DocumentRange& range)
{
    return range.IsEmpty();
}

// ---- Nodes

BaseChildObject1* objectAtIndex(BaseChildObject1& node, int64_t index)
{
    // The check must come before the cast, which keeps only the low 32 bits: 4294967296 would turn
    // into 0 and yield the first child, and -1 would turn into 4294967295.
    if (index < 0 || index > std::numeric_limits<uint32_t>::max())
        return nullptr;
    return node.GetObject(uint32_t(index));
}

Ref<DocumentPosition> startPosition(BaseChildObject1& node)
{
    return DocumentPosition::Create(&node, 0);
}

uint32_t glyphOffset(BaseChildObject1& node)
{
    return node.GetGlyphOffset();
}

uint32_t glyphLength(BaseChildObject1& node)
{
    return node.GetGlyphLength();
}

DocumentBase* document123(const BaseChildObject1& node)
{
    return node.GetDocument();
}

BaseChildObject1* topLevelParent1(BaseChildObject1& node)
{
    return node.GetTopLevelParent_();
}

uint32_t glyphAfterOffset(BaseChildObject1& node)
{
    return node.GetGlyphOffsetAfterObject();
}

uint32_t tableLevel(const BaseChildObject1& node)
{
    return node.GetTableLevel();
}

// ---- Documents

uint32_t glyphLength(DocumentBase& document)
{
    return document.GetGlyphLength();
}

uint32_t glyphOffset(DocumentBase& document)
{
    DocumentContent* content = document.GetDocumentContent();
    // A document without content gives 0 too, so 0 does not prove that there is any content.
    return content ? content->GetGlyphOffset() : 0;
}

RefPtr<DocumentPosition> startPosition(DocumentBase& document)
{
    return document.GetStartPosition();
}

char16_t characterAtOffset(DocumentBase& document, uint32_t offset)
{
    DocumentContent* content = document.GetDocumentContent();
    // Valid offsets run from 0 to length - 1: with a length of 5, offset 4 is read and offset 5
    // gives 0. The content test comes first because the length is read through that pointer.
    if (!content || offset >= content->GetGlyphLength())
        return 0;
    return content->GetCharacterAtOffset(offset);
}

bool setTextStyle(DocumentBase& document, const CharacterStyle& style, uint32_t from, uint32_t to)
{
    // The engine takes the offsets first and the style after them. setParagraphStyle reorders its
    // arguments in the same way, so keep from and to in step when changing either call.
    return document.SetTextStyle(from, to, style, false);
}

bool setParagraphStyle(DocumentBase& document, const ParagraphStyleBase& style, uint32_t from, uint32_t to)
{
    return document.SetParagraphStyle(from, to, style);
}

RefPtr<DocumentRange> rangeFrom(DocumentBase& document, uint32_t from, uint32_t to)
{
    DocumentContent* content = document.GetDocumentContent();
    // The range is created from signed 32-bit offsets. The largest accepted value is 2147483647;
    // one more would become negative in the casts below, so null is returned instead. The order of
    // from and to is not checked here, and they are passed on as given.
    constexpr uint32_t kMax = uint32_t(std::numeric_limits<int32_t>::max());
    if (!content || from > kMax || to > kMax)
        return nullptr;
    return DocumentRange::Create(content, int32_t(from), int32_t(to));
}

RefPtr<DocData> docDataFromNSData(DocumentBase& document, std::span<const uint8_t> bytes, int32_t format)
{
    // Any non-zero format gives true, so 1, 2 and -1 all select the same form.
    return DocData::ConvertFromNSData(&document, bytes, format != 0);
}

bool isFinalDocument(const Document1& document)
{
    return document.IsFinalDocument();
}

// ---- Styles

MarginInfo* marginInfo(const ParagraphStyleBase& style)
{
    return style.GetMarginInfo();
}

DocumentShading* backgroundShading(const ParagraphStyleBase& style)
{
    return style.GetBackgroundShading();
}

TextRun* addTextRunAtIndex(Paragraph1& paragraph, uint32_t index)
{
    return paragraph.NewTextRun(index);
}

namespace {

// Shared by both backgroundColor overloads. Missing shading and shading without a colour both give
// 0, which is also the value of black with zero alpha, so a caller cannot tell these cases apart
// from the number.
uint32_t ShadingColor(const DocumentShading* shading)
{
    const KelmoColor* color = shading ? shading->GetBackgroundColor() : nullptr;
    return color ? color->GetColor() : 0;
}

} // namespace

uint32_t backgroundColor(const Paragraph1& paragraph)
{
    // A paragraph may have no style, so the style is tested before its shading is asked for; a
    // null shading then becomes 0 in ShadingColor.
    const ParagraphStyleBase* style = paragraph.GetParagraphStyle();
    return ShadingColor(style ? style->GetBackgroundShading() : nullptr);
}

uint32_t backgroundColor(const TableCell1& cell)
{
    return ShadingColor(cell.GetBackgroundShading());
}

RefPtr<CGColor> CGColorRefFromBorder(const BorderLineInfo& border)
{
    const KelmoColor* color = border.GetColor();
    // Null keeps "no colour" distinct from a real colour value, which the plain number from
    // backgroundColor cannot do.
    if (!color)
        return nullptr;
    return CGColorFromCOLORREF(color->GetColor());
}

String* fontName(const CharacterStyle& style)
{
    return style.GetFontName();
}

double fontSize(const CharacterStyle& style)
{
    double size = 0;
    // The return value decides whether size counts. When the engine reports no size the result is
    // 0, whatever it may have left in the variable.
    return style.GetFontSize(&size, false) ? size : 0;
}

int32_t fontIndex(const CharacterStyle& style)
{
    return FontIndexOfDisplayName(style.GetFontName());
}

String* styleName(const NamedStyle& style)
{
    return style.GetName();
}

void setStyleName(NamedStyle& style, const String* name)
{
    // This compares pointers, not text: handing a style the very String it already holds does
    // nothing, while a different String with equal characters still goes through SetName.
    if (name == style.GetName())
        return;
    style.SetName(name);
}

// ---- Drawings, notes, review and search

KelmoObjectBase* graphicObject(const FloatingItem& item)
{
    // The wrapper is tested first, so an item without one gives null and GetGraphic is not called
    // for it.
    return item.GetGraphicWrapper() ? item.GetGraphic() : nullptr;
}

bool endNote(const FootEndNote& note)
{
    return note.GetEndnote();
}

// The range comes back as a bare pointer, while the review overload below returns a RefPtr that
// the caller holds.
DocumentRange* range(const DocSearchResult& result)
{
    return result.GetRange();
}

RefPtr<DocumentRange> range(const ReviewObjectBase& review)
{
    return review.GetRange();
}

uint32_t glyphOffset(const ReviewObjectBase& review)
{
    return review.GetGlyphOffset();
}

uint32_t glyphLength(const ReviewObjectBase& review)
{
    return review.GetGlyphLength();
}

// ---- The plain-text model

wp::Paragraph& addParagraph(wp::DocumentObjectContainer& container)
{
    return container.makeParagraph();
}

bool documentStats(Document1& document, DocumentStats& stats, bool marksAreText)
{
    // Cleared up front so that counts from an earlier call do not linger in a record the caller
    // reuses.
    stats = DocumentStats();
    // A text too long for the record's offsets raises: no counts.
    try {
        return DocHelper1::GetDocumentStats(
            document, stats.words, stats.nonWhiteSpace, stats.whiteSpace, stats.paragraphs, stats.lines, marksAreText);
    } catch (const EngineException&) {
        // The counts are passed by reference, so some may already be written when the exception
        // arrives. Clearing them again keeps partial numbers from looking like a result.
        stats = DocumentStats();
        return false;
    }
}

// The caller keeps counter between calls and passes the same one for the same document; a fresh
// pointer each time would give up the saved counts. Use words only when the result is true, since
// the failure path does not reset it.
bool documentWords(Document1& document, std::shared_ptr<DocumentWordCount>& counter, uint32_t& words)
{
    if (!counter)
        counter = std::make_shared<DocumentWordCount>();
    try {
        return counter->Count(document, words);
    } catch (const EngineException&) {
        // An exception can interrupt the count halfway, so what the counter holds is dropped
        // before a later call can build on it. The counter object itself stays with the caller.
        counter->Clear();
        return false;
    }
}

} // namespace QuvAdaptors
} // namespace kelmo
