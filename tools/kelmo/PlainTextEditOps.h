#pragma once

// The operations of "kelmo edit" on the app's plain-text model, each
// through the model's own editing operations: P:OFF is a paragraph in
// "kelmo text" order (cell paragraphs in place) and a UTF-16 index in it (a
// picture one unit), tT.rR.cC:P:OFF paragraph P of a cell (tables counted in
// document order, nested ones depth first); LEN counts the caret's steps:
// characters, pictures and paragraph joins, a table crossed cell by cell.

#include "App/Classes/WordProcessor/WPDocument.h"

#include <memory>
#include <string>

namespace kelmo::tool {

// Readies the document for editing: a fixed-metric view (the caret's steps
// pass over empty blocks by their measured width) and its lines broken.
// The view lives as long as the returned object.
class PlainTextEditSession {
public:
    explicit PlainTextEditSession(wp::Document& document);
    ~PlainTextEditSession();
    PlainTextEditSession(const PlainTextEditSession&) = delete;
    PlainTextEditSession& operator=(const PlainTextEditSession&) = delete;

    // Applies one operation; a malformed or refused one raises CommandError.
    void apply(const std::string& operation);

private:
    struct State;
    wp::Document& m_document;
    std::unique_ptr<State> m_state;
};

// The help lines of the operations.
std::string PlainTextEditHelp();

} // namespace kelmo::tool
