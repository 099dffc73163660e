#pragma once

// The operations of "kelmo edit" on the app's plain-text model, each
// through the model's own editing operations: P:OFF is a paragraph in
// "kelmo text" order (cell paragraphs in place) and a UTF-16 index in it (a
// picture one unit), tT.rR.cC:P:OFF paragraph P of a cell (tables counted in
// document order, nested ones depth first); LEN counts the caret's steps:
// characters, pictures and paragraph joins, a table crossed cell by cell.

#include "EditOperationWords.h"

#include "App/Classes/WordProcessor/StyleObject.h"
#include "App/Classes/WordProcessor/TableProperties.h"
#include "App/Classes/WordProcessor/WPDocument.h"

#include <memory>
#include <utility>
#include <vector>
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

// Shared by the operations' families.
// One of format's keys into the change (its mask bit set); false for a key
// that is none of them.
bool ReadPlainTextStyleKey(
    const EditOperation& operation, wp::StyleChange& change, const std::string& key, const std::string& value);
// RRGGBB as the model's opaque colour.
uint32_t ReadPlainTextColor(const EditOperation& operation, const std::string& key, const std::string& value);
std::vector<std::pair<std::string, std::string>> ReadPlainTextKeyValues(const EditOperation& operation, size_t from);
wp::InsertionPoint ParsePlainTextPlace(wp::Document& document, const EditOperation& operation, const std::string& word);
// Every table in document order, nested ones depth first (no more than
// wanted + 1 of them).
void PlainTextTablesInOrder(
    const wp::BaseChildObject& node, std::vector<wp::Table*>& out, size_t wanted = static_cast<size_t>(-1));

// The table operations (PlainTextTableOps.cpp): false for a verb that is
// none of them.
bool ApplyPlainTextTableOperation(wp::Document& document, const EditOperation& operation);
std::string PlainTextTableHelp();
// table-style's keys from index from on into the record; counts checked
// against the table's rows and the most columns a table has.
void ReadTableStyleKeys(const EditOperation& operation, size_t from, size_t rows, wp::TableProperties& record);

} // namespace kelmo::tool
