// The table operations of "kelmo edit" on plain text: a new table, its
// style record, a cell's shading, and the shape changes that follow the
// style the table's colours show.

#include "PlainTextEditOps.h"

#include "App/Classes/WordProcessor/Paragraph.h"
#include "App/Classes/WordProcessor/Table.h"

namespace kelmo::tool {

namespace {

// These bounds decide what the size checks accept, and kMaxColumns also caps header-column in
// ReadTableStyleKeys. The refusal messages and the help text spell them out as 63 and 32767, so a
// change here has to be carried into those strings by hand.
constexpr uint32_t kMaxColumns = wp::Table::kMaximumColumns;
constexpr uint32_t kMaxRows = wp::Table::kMaximumRows;

// Tables are numbered from 0 in the order PlainTextTablesInOrder lists them: with two tables, 0
// and 1 are found and 2 is refused. The code relies on RefuseEditOperation not returning, since
// the index below is used with no further check. The reference points into the document's own
// table.
wp::Table& TableOf(wp::Document& document, const EditOperation& operation, const std::string& word)
{
    const uint32_t t = ReadOperationCount(operation, word, "table");
    std::vector<wp::Table*> tables;
    PlainTextTablesInOrder(document, tables, t);
    if (t >= tables.size())
        RefuseEditOperation(operation, "there is no table " + std::to_string(t));
    return *tables[t];
}

// The word "none" is caught before the colour reader sees it, and becomes the marker for no fill.
// Fills in style keys and the shade operation both come through here, so they take the same
// spellings.
uint32_t FillOf(const EditOperation& operation, const std::string& key, const std::string& value)
{
    return value == "none" ? wp::kNoTableColor : ReadPlainTextColor(operation, key, value);
}

void Relayout(wp::Table& table)
{
    table.recalculateLines();
}

// Each refusal written here comes before the container is changed: the table is built on the side
// and the paragraph is split only once all words have been read.
void InsertTable(wp::Document& document, const EditOperation& operation)
{
    if (operation.words.size() < 4)
        RefuseEditOperation(operation, "the form is table P:OFF COLUMNS ROWS [KEY=VALUE...]");
    wp::InsertionPoint ip = ParsePlainTextPlace(document, operation, operation.words[1]);
    const uint32_t columns = ReadOperationCount(operation, operation.words[2], "COLUMNS");
    const uint32_t rows = ReadOperationCount(operation, operation.words[3], "ROWS");
    if (columns < 1 || columns > kMaxColumns)
        RefuseEditOperation(operation, "a table has 1 to 63 columns");
    if (rows < 1 || rows > kMaxRows)
        RefuseEditOperation(operation, "a table has 1 to 32767 rows");
    wp::TableProperties record;
    // The verb, the place and the two counts make four words, so "table 0:0 3 2" is unstyled and
    // the new table keeps the look it was created with.
    const bool styled = operation.words.size() > 4;
    if (styled)
        ReadTableStyleKeys(operation, 4, rows, record);
    auto* container = DynamicCast<wp::DocumentObjectContainer>(ip.paragraph->parent());
    if (!container)
        RefuseEditOperation(operation, "the place stands in no container");
    Ref<wp::Table> table = wp::Table::Create();
    table->setParent(container);
    // The width is taken from the container before any row exists, so that updateCellWidths has a
    // table width to work from.
    table->takeWidthFrom(*container);
    // Only the first row is filled by hand, because addRowWithCells takes no column count. For 3
    // columns and 4 rows, the first loop adds three cells here and the second, starting at 1, adds
    // the three other rows.
    wp::TableRow& first = table->addRow();
    for (uint32_t c = 0; c < columns; ++c)
        first.addCellWithParagraph();
    first.updateCellWidths();
    for (uint32_t r = 1; r < rows; ++r)
        table->addRowWithCells();
    wp::Paragraph& here = *ip.paragraph;
    // At offset 0 this index is used as it is, and the table pushes the paragraph down: a
    // paragraph at 2 ends up at 3 with the table at 2.
    int64_t at = container->indexOfObject(&here);
    if (here.charIndexOfInsertionPoint(ip) > 0) {
        // After splitting the paragraph there: the table between its halves.
        if (RefPtr<wp::Paragraph> tail = container->splitParagraph(here, ip)) {
            // The table goes in at the tail's index, which moves the tail one further on. Both
            // halves now hold other text than the paragraph did, so each has its lines broken
            // again. When no tail comes back, the table goes after the whole paragraph instead.
            at = container->indexOfObject(tail.get());
            here.recalculateLines();
            tail->recalculateLines();
        } else
            at += 1;
    }
    // The reference is taken first because std::move gives up this function's hold on the table in
    // the next call; from then on the table is reached through made.
    wp::Table& made = *table.get();
    container->insertDocumentObject(std::move(table), static_cast<int32_t>(at));
    // The style goes on before the lines are broken, as a key such as header-bold=1 can change how
    // wide the text runs.
    if (styled)
        made.updateFromProperties(record);
    Relayout(made);
}

void StyleTable(wp::Document& document, const EditOperation& operation)
{
    if (operation.words.size() < 3)
        RefuseEditOperation(operation, "the form is table-style T KEY=VALUE...");
    wp::Table& table = TableOf(document, operation, operation.words[1]);
    // The record starts from the defaults of TableProperties and not from the table's present
    // style, so a key left out reaches updateFromProperties as a default.
    wp::TableProperties record;
    // Keys start at word 2, after the verb and the table number. A table's objects are its rows,
    // so objectCount() is the bound for header and footer.
    ReadTableStyleKeys(operation, 2, table.objectCount(), record);
    table.updateFromProperties(record);
    Relayout(table);
}

void ShadeCell(wp::Document& document, const EditOperation& operation)
{
    if (operation.words.size() != 5)
        RefuseEditOperation(operation, "the form is shade T R C RRGGBB|none");
    wp::Table& table = TableOf(document, operation, operation.words[1]);
    const uint32_t r = ReadOperationCount(operation, operation.words[2], "R");
    const uint32_t c = ReadOperationCount(operation, operation.words[3], "C");
    wp::TableRow* row = table.rowAtIndex(r);
    // A missing row gives a null cell without being dereferenced, so a bad row and a bad column
    // end in the same refusal.
    wp::TableCell* cell = row ? row->cellAtIndex(c) : nullptr;
    if (!cell)
        RefuseEditOperation(
            operation, "table " + operation.words[1] + " has no cell " + operation.words[2] + " " + operation.words[3]);
    // No new layout follows, since a background colour moves no line.
    cell->SetCellBackgroundColor(FillOf(operation, "the fill", operation.words[4]));
}

// The caller has already matched the verb against the four shape verbs, which is why the last
// branch can take column-delete without testing for it.
void ChangeShape(wp::Document& document, const EditOperation& operation, const std::string& verb)
{
    if (operation.words.size() > 2)
        RefuseEditOperation(operation,
            "plain text takes no row, column or side: it adds and removes rows and columns only where the "
            "table's style puts them (the form is "
                + verb + " T)");
    if (operation.words.size() < 2)
        RefuseEditOperation(operation, "the form is " + verb + " T");
    wp::Table& table = TableOf(document, operation, operation.words[1]);
    if (verb == "row-insert") {
        // A table with 32766 rows can still take one; at 32767 the insert is refused before
        // anything is made.
        if (table.objectCount() >= kMaxRows)
            RefuseEditOperation(operation, "a table has at most 32767 rows");
        wp::TableRow* row = table.makeRowBasedOnTableProperties();
        if (!row)
            RefuseEditOperation(operation, "the table's first row has no cells");
        // The other rows keep their widths and lines: only the new one breaks.
        for (const Ref<wp::BaseChildObject>& cell : row->objects()) {
            if (auto* each = DynamicCast<wp::TableCell>(cell.get()))
                each->recalculateLines();
        }
        return;
    }
    if (verb == "row-delete") {
        if (!table.DeleteRowBasedOnTableProperties())
            RefuseEditOperation(operation, "the table's only row stays");
        // Like row-insert, this skips the shared layout at the end: the rows that stay keep their
        // widths.
        return;
    }
    if (verb == "column-insert") {
        // Rows may differ in cell count, so all are checked before the column is added; a single
        // row with 63 cells refuses the whole operation with the table untouched.
        for (const Ref<wp::BaseChildObject>& row : table.objects()) {
            if (row->objectCount() >= kMaxColumns)
                RefuseEditOperation(operation, "a row has at most 63 cells");
        }
        if (!table.NewColumnBasedOnTableProperties())
            RefuseEditOperation(operation, "a row of the table has no cells");
    } else if (!table.DeleteColumnBasedOnTableProperties())
        RefuseEditOperation(operation, "a column that is some row's only cell stays");
    // Only the column verbs get here. They change the cells across the rows, so the whole table is
    // laid out again.
    Relayout(table);
}

} // namespace

// Fills only the record, never a table, so a refusal at a later key leaves the document as it was.
// The caller says where the keys start and how many rows the table has.
void ReadTableStyleKeys(const EditOperation& operation, size_t from, size_t rows, wp::TableProperties& record)
{
    const auto count = [&](const std::string& key, const std::string& value, size_t most) {
        // The sign is tested before the unsigned reader runs, so that header=-1 is answered with a
        // message about the sign.
        if (!value.empty() && value[0] == '-')
            RefuseEditOperation(operation, key + " is not negative");
        const uint32_t n = ReadOperationCount(operation, value, key.c_str());
        // The limit itself is allowed: with 3 rows header=3 passes, and header=4 is refused as
        // more than the table's 3 rows.
        if (n > most)
            RefuseEditOperation(operation,
                key + "=" + value + " is more than the table's " + std::to_string(most)
                    + (key == "header-column" ? " columns" : " rows"));
        return static_cast<int32_t>(n);
    };
    for (const auto& [key, value] : ReadPlainTextKeyValues(operation, from)) {
        if (key == "header")
            record.numberOfHeaderRows = count(key, value, rows);
        else if (key == "footer")
            record.numberOfFooterRows = count(key, value, rows);
        else if (key == "header-column")
            record.numberOfHeaderColumns = count(key, value, kMaxColumns);
        else if (key == "alternate")
            record.alternatingRowColors = ReadOperationFlag(operation, key, value);
        else if (key == "header-fill")
            record.headerRowColor = FillOf(operation, key, value);
        else if (key == "fill")
            record.rowColor = FillOf(operation, key, value);
        else if (key == "alt-fill")
            record.rowColorAlternate = FillOf(operation, key, value);
        else if (key == "footer-fill")
            record.footerColor = FillOf(operation, key, value);
        else if (key == "column-fill")
            record.headerColumnColor = FillOf(operation, key, value);
        else {
            // A row kind's character style: format's keys after a prefix.
            const size_t dash = key.find('-');
            // A key without a dash gets an empty kind and so no style, and the test below stops
            // before it uses the dash position. The exact names above win over the prefixes:
            // header-fill never gets here, while header-bold splits into the kind "header" and the
            // style key "bold".
            const std::string kind = dash == std::string::npos ? std::string() : key.substr(0, dash);
            wp::ParagraphProperties* style = kind == "header" ? &record.headerRowProperties
                : kind == "body"                              ? &record.bodyRowProperties
                : kind == "footer"                            ? &record.footerRowProperties
                                                              : nullptr;
            if (!style || !ReadPlainTextStyleKey(operation, *style->characterStyle, key.substr(dash + 1), value))
                RefuseEditOperation(operation, "unknown key '" + key + "'");
        }
    }
}

// False means that the verb is not a table operation and nothing was done; a bad table operation
// is reported through RefuseEditOperation instead. The first word is read unchecked, so the
// operation must have at least one.
bool ApplyPlainTextTableOperation(wp::Document& document, const EditOperation& operation)
{
    const std::string& verb = operation.words[0];
    if (verb == "table")
        InsertTable(document, operation);
    else if (verb == "table-style")
        StyleTable(document, operation);
    else if (verb == "shade")
        ShadeCell(document, operation);
    else if (verb == "row-insert" || verb == "column-insert" || verb == "row-delete" || verb == "column-delete")
        ChangeShape(document, operation, verb);
    else
        return false;
    return true;
}

std::string PlainTextTableHelp()
{
    return "  table P:OFF COLUMNS ROWS [KEY=VALUE...]  a table (1-63 columns, 1-32767\n"
           "                           rows) before the paragraph at OFF 0, else after\n"
           "                           splitting it there; keys as table-style\n"
           "  table-style T KEY=VALUE...  header=N footer=N header-column=N alternate=0|1,\n"
           "                           header-fill= fill= alt-fill= footer-fill=\n"
           "                           column-fill= (RRGGBB|none), and format's keys after\n"
           "                           header-, body- or footer- (header-bold=1)\n"
           "  shade T R C RRGGBB|none  a cell's background\n"
           "  row-insert T, column-insert T, row-delete T, column-delete T  a body row\n"
           "                           before the footer the colours show, a column at\n"
           "                           the end; the last body row or column removed\n";
}

} // namespace kelmo::tool
