// Every cell formula of the corpus's XLS workbooks, as our reader renders
// it, goes back into tokens through the formula grammar and renders as the
// same text (white space outside strings aside: the grammar stores none);
// the formulas it refuses are counted by their reason, and every reason is
// one of the forms the grammar has no tokens for.

#include "Engine/XLS/PtgBNFHelper.h"
#include "Engine/XLS/XLSCellFormula.h"
#include "Engine/XLS/XLSCellTable.h"
#include "Engine/XLS/XLSDocument.h"
#include "Engine/XLS/XLSFormulaNames.h"
#include "Engine/XLS/XLSFormulaParser.h"
#include "Engine/XLS/XLSNameRecords.h"
#include "Engine/XLS/XLSWorksheet.h"
#include "Engine/SpreadsheetBase/FormulaInfo.h"
#include "Platform/Foundation/Data.h"

#include "XLSTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

using namespace kelmo;

namespace ptgbnfcorpustest {

using xlstest::CorpusDir;
using xlstest::FileBytes;
using xlstest::XLSFiles;

// The text without white space outside string constants.
std::u16string Compact(std::u16string_view text)
{
    std::u16string out;
    bool inString = false;
    for (char16_t c : text) {
        if (c == u'"')
            inString = !inString;
        if (inString || (c != u' ' && c != u'\n' && c != u'\r' && c != u'\t'))
            out.push_back(c);
    }
    return out;
}

// Changes whenever a formula adds an XTI or a function name, after which
// the names the tokens render with are read again.
uint32_t NamesState(XLSDocument& document)
{
    XLSGlobalSubstream* globals = document.GetGlobalSubstream();
    XLSDocumentRecord* record = globals->GetRecord(XLSGlobalSubstream::kExternSheet);
    auto* table = record ? DynamicCast<ExternSheet>(record->GetXLSRecord()) : nullptr;
    return (table ? table->GetNumXTIs() : 0) + globals->GetNumRecords();
}

// The reasons a corpus formula may be refused for: the forms the grammar
// has no tokens for, a sheet of another workbook or a span of sheets, a
// DDE link (which reads as a call), and a macro sheet's command called with
// fewer arguments than a cell may.
bool ExpectedRefusal(const std::string& reason)
{
    for (const char* form : { "no BIFF8 token form", "has no BIFF8 function number", "nests too deeply",
             "the workbook has no sheet named", " arguments, not ", "a link to another program" }) {
        if (reason.find(form) != std::string::npos)
            return true;
    }
    return false;
}

TEST(PtgBNFCorpus, EveryCorpusFormulaRoundTripsThroughTokensOrIsRefusedForItsForm)
{
    const std::vector<std::string> files = XLSFiles();
    if (files.empty())
        GTEST_SKIP() << "corpus not found at " << CorpusDir();
    size_t formulas = 0, stored = 0;
    std::map<std::string, size_t> refusals;
    std::vector<std::string> faults;
    for (const std::string& path : files) {
        std::vector<uint8_t> bytes = FileBytes(CorpusDir() + "/" + path);
        Ref<XLSDocument> document = XLSDocument::Create();
        if (!document->ReadFromData(Data::Create(bytes).get()))
            continue;
        RefPtr<XLSFormulaNames> names = XLSFormulaNames::Create(*document);
        for (uint32_t i = 0; i < document->GetNumSheets(); ++i) {
            auto* sheet = DynamicCast<XLSWorksheet>(document->GetSheet(i));
            if (!sheet)
                continue;
            for (const RefPtr<XLSRow>& row : sheet->GetRows()) {
                for (size_t at = 0; row && at < row->GetCells().size(); ++at) {
                    const XLSCell& cell = row->GetCells()[at];
                    if (!DynamicCast<Formula>(cell.GetCellValue()))
                        continue;
                    XLSCellFormula::Reading reading = XLSCellFormula::Read(*names, *sheet, cell);
                    // Array and data-table cells are not typed in.
                    if (!reading.info || reading.info->Gettype() != 0 || !reading.info->GetformulaText())
                        continue;
                    const std::u16string text(reading.info->GetformulaText()->View());
                    const std::string where = path + " sheet " + std::to_string(i) + " " + std::to_string(cell.GetCol())
                        + "," + std::to_string(cell.GetRow()) + " " + String::Create(text)->UTF8();
                    ++formulas;
                    std::vector<Ref<PtgRecord>> tokens;
                    std::string reason;
                    const uint32_t state = NamesState(*document);
                    Ref<String> entered = String::Create(text);
                    if (!PtgBNFHelper::PtgRecordsFromText(entered.get(), sheet, tokens, &reason)) {
                        ++refusals[reason.substr(0, reason.find(" (") == std::string::npos ? 60 : reason.find(" ("))];
                        if (!ExpectedRefusal(reason))
                            faults.push_back(where + ": refused: " + reason);
                        continue;
                    }
                    if (NamesState(*document) != state)
                        names = XLSFormulaNames::Create(*document);
                    XLSPtgRenderContext context;
                    context.names = names.get();
                    std::u16string again;
                    Ref<XLSParsedFormula> parsed = XLSParsedFormula::Create(std::move(tokens));
                    if (!parsed->GetAsText(context, cell.GetCol(), cell.GetRow(), again, &reason))
                        faults.push_back(where + ": the tokens do not render: " + reason);
                    else if (Compact(again) != Compact(text))
                        faults.push_back(where + ": renders again as " + String::Create(again)->UTF8());
                    else
                        ++stored;
                }
            }
        }
    }
    std::printf("%zu corpus formulas: %zu stored and read back the same, %zu refused\n", formulas, stored,
        formulas - stored - faults.size());
    for (const auto& [reason, count] : refusals)
        std::printf("  refused %zu: %s\n", count, reason.c_str());
    for (size_t i = 0; i < faults.size() && i < 40; ++i)
        ADD_FAILURE() << faults[i];
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults";
    EXPECT_GT(stored, 0u);
}

} // namespace ptgbnfcorpustest
