#pragma once

// "kelmo text --json" of a DOCX-backed document: the paragraphs as JsonText
// gives them, and each top-level table as a reader of the package lays out
// its grid: every row as wide as the table's grid, a cell repeated over the
// columns it spans, and a cell that continues a vertical merge showing the
// cell above it.

#include "DocumentViews.h"

#include "Engine/Document/DocumentBodyText.h"
#include "Engine/Document/Tree/BaseChildObject1.h"

#include <string>
#include <string_view>

namespace kelmo::tool {

// Given to pieces as it is made; closing ends the object ("}\n", after
// any more fields).
void PutDOCXJsonText(BaseChildObject1& content, std::string_view closing, TextPieces& pieces);
// The same of a body read from its parts, which holds no review objects.
void PutBodyTextJson(const DocumentBodyText& body, TextPieces& pieces);
// PlainText of such a body.
void PutBodyPlainText(const DocumentBodyText& body, TextPieces& pieces);

// A body of paragraphs, written as each is read, and tables: what
// PutBodyTextJson or PutBodyPlainText write of a body holding just those
// (in plain text the cells' paragraphs are given to Put in place, in JSON
// each table to PutTable). Nothing is written before the first paragraph.
class BodyParagraphWriter {
public:
    BodyParagraphWriter(TextPieces& pieces, bool json) : m_pieces(pieces), m_json(json) { }
    void Put(std::u16string_view paragraph);
    // A table's grid, written in JSON after the paragraphs.
    void PutTable(const DocumentBodyText::Table& table);
    // The JSON object's closing, after the last paragraph.
    void Finish();

private:
    TextPieces& m_pieces;
    bool m_json;
    size_t m_count = 0;
    std::string m_line;
    std::string m_tables;
};

// "kelmo text --labels": PlainText with each list paragraph's bullet or
// number text and a space before its text, as a text export shows lists.
std::string LabelledPlainText(BaseChildObject1& content);

} // namespace kelmo::tool
