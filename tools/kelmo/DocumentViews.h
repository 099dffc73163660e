#pragma once

// What "kelmo dump FILE tree" and "kelmo text" print for a word-processing
// document, as functions over the model so that tests can check them on
// hand-built trees.

#include "OutputQuoting.h"

#include "Engine/Document/Tree/BaseChildObject1.h"

#include <string>
#include <string_view>
#include <vector>

namespace kelmo::tool {

// One line per node, two spaces per level: kind, glyph offset, glyph
// length, DOC length, and for runs their text in double quotes with C
// escapes (\r for 13); then on run lines the resolved character values
// (b i u strike caps smallcaps vert sz font color) and on paragraph lines
// the resolved paragraph values (align left right first before after line),
// each "key=value" only when something in its chain specifies it. Under a
// paragraph object with revision records, a line per record: "revision
// inserted|deleted NUMBER" with author=NAME (or its index) and date=SECONDS
// since 1970 when known. For a content root, a closing "bookmarks" block:
// id, name (or -), start and end glyph offsets per bookmark.

// each "key=value" only when something in its chain specifies it. Section
// lines add their page set-up (break, columns, paper, margins, distances,
// first-page flag) and are followed by their header and footer containers,
// each labelled with its slot; field lines add the field's kind,
// instructions and target; note lines their kind and number.
std::string DumpTree(BaseChildObject1& root);

// One line per list paragraph, in "text" order: the paragraph's index among
// all paragraphs, the list id (1, 2... by first appearance of its list
// definition; 0 for a list without one), the level, and the bullet or
// number text in double quotes.
std::string DumpLists(BaseChildObject1& content);

// The values a field line of the tree shows (kind=, instructions=, url= or
// bookmark=) for a field whose instructions are the text, as the readers
// recognise them at the field's separator.
std::string DumpFieldInstructions(const String& instructions);

// The text of a list number in a document list type, UTF-8.
std::string DumpNumberText(int32_t listType, uint32_t number);

// One block per named style of a word-processing document: a line with its
// name, type, based-on and next styles, then its resolved character values
// and its resolved paragraph values, a line each (when any resolve); then a
// "defaults" block with the document defaults.
std::string DumpStyles(DocumentBase& document);

// The paragraphs in the order "text" prints them (document order, cell
// paragraphs in place), borrowed.
std::vector<BaseChildObject1*> ParagraphsInTextOrder(BaseChildObject1& content);

// Boxes inside boxes are given this many levels deep (a body's box is
// level 1), no deeper.
constexpr uint32_t kMostTextBoxDepth = 8;

// The contents of the text boxes a paragraph holds (its floating and
// inline shapes, groups opened), in the paragraph's order, borrowed.
std::vector<BaseChildObject1*> TextBoxContents(BaseChildObject1& paragraph);

// The lines of a text box's content: its paragraphs in text order, each
// followed by the lines of the boxes it holds in turn, to the depth above.
std::vector<std::string> TextBoxLines(BaseChildObject1& content);

// One paragraph a line in document order, cell paragraphs in place. A
// break inside a paragraph is written as U+2028 so that lines stay
// paragraphs. A text box's lines follow the line of the paragraph that
// anchors it, as a reader meets it.
std::string PlainText(BaseChildObject1& content);

// {"paragraphs": [...], "tables": [[[...]]], "text_boxes": [...]}: the
// paragraphs outside tables, for each top-level table its rows of cell
// texts (a cell's paragraphs joined by "\n"), and for each text box
// {"paragraph": N} (the index in "paragraphs" of the paragraph anchoring
// it) or {"table": N} (the top-level table holding it), with its
// "paragraphs" (TextBoxLines).
std::string JsonText(BaseChildObject1& content);

// Text handed on in pieces: a view of the document's text is written as it
// is made instead of held whole.
class TextPieces {
public:
    virtual ~TextPieces() = default;
    virtual void Put(std::string_view piece) = 0;
};

// JsonText's opening up to its paragraphs' closing bracket,
// {"paragraphs": [...], given to pieces paragraph by paragraph; the text
// boxes met are added to boxes as JsonText's "text_boxes" entries, each
// after a ", " when boxes is not empty.
void PutJsonParagraphs(BaseChildObject1& content, TextPieces& pieces, std::string& boxes);

// PlainText's lines given to pieces one paragraph at a time.
void PutPlainText(BaseChildObject1& content, TextPieces& pieces);

// A paragraph's text as a reader shows it: its runs and field results,
// tabs as "\t", line and page breaks as "\n"; hidden and deleted text and
// the mark left out. UTF-8.
std::string ParagraphText(BaseChildObject1& paragraph);

} // namespace kelmo::tool
