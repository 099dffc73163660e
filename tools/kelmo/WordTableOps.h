#pragma once

// The table and clipboard operations of "kelmo edit" on word-processing
// documents (see WordTableEditHelp). T is a table's index in document
// order, R a row and C a cell (all from 0).

#include "EditOperationWords.h"

#include "Engine/DocumentBase/DocumentBase.h"

#include <string>

namespace kelmo {
class Table1;
} // namespace kelmo

namespace kelmo::tool {

// False when the verb is not one of these; a malformed or refused
// operation raises CommandError.
bool ApplyWordTableOperation(DocumentBase& document, const EditOperation& operation);

std::string WordTableEditHelp();

// Table T of the document in order, nested ones after their table's cells
// as "kelmo text" meets them; raises CommandError.
Table1& WordTableAt(DocumentBase& document, const EditOperation& operation, const std::string& word);

} // namespace kelmo::tool
