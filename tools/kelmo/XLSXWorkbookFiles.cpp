/*
 * Keeps one process-wide flag, false until set, that callers write and read through two functions.
 */
#include "XLSXWorkbookFiles.h"

namespace kelmo::tool {

namespace {

bool s_showStoredResults = false;

} // namespace

void SetShowStoredResults(bool stored)
{
    s_showStoredResults = stored;
}

bool ShowStoredResults()
{
    return s_showStoredResults;
}

} // namespace kelmo::tool
