// kelmo edit's table-style on a word-processing document: the table style
// record of the plain-text tables, applied to an engine table through the
// layout state, which then lays the pages out again.

#if KELMO_HAVE_PAGE_LAYOUT

#include "EditOperationWords.h"
#include "PlainTextEditOps.h"
#include "WordEditOps.h"
#include "WordTableOps.h"

#include "App/Classes/PageLayout/DocumentInfo.h"
#include "App/Classes/WordProcessor/TableProperties.h"
#include "Engine/Document/Tables/Table1.h"

#include <string>

namespace kelmo::tool {

namespace word_table_style_ops {

bool ApplyTableStyleOperation(DocumentBase& document, const EditOperation& operation)
{
    if (operation.words.empty() || operation.words[0] != "table-style")
        return false;
    if (operation.words.size() < 3)
        RefuseEditOperation(operation, "the form is table-style T KEY=VALUE...");
    Table1& table = WordTableAt(document, operation, operation.words[1]);
    wp::TableProperties record;
    ReadTableStyleKeys(operation, 2, table.GetRowCount(), record);
    WordLayoutStateFor(document).updateTable(table, record);
    return true;
}

WordOperationRegistration s_tableStyle(ApplyTableStyleOperation,
    "  table-style T KEY=VALUE... table T's style: header=N footer=N\n"
    "                           header-column=N alternate=0|1, header-fill= fill=\n"
    "                           alt-fill= footer-fill= column-fill= (RRGGBB or none),\n"
    "                           header-, body-, footer- with format's keys\n");

} // namespace word_table_style_ops

} // namespace kelmo::tool

#endif
