// Every token array of the corpus's XLS workbooks (cell formulas, shared
// and array formulas, defined names) parses, writes back byte for byte and
// renders as text; the only formulas without text are macro commands
// (command-equivalent functions), which formula text has no form for.

#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/XLS/XLSCellFormula.h"
#include "Engine/XLS/XLSCellTable.h"
#include "Engine/XLS/XLSDocument.h"
#include "Engine/XLS/XLSFormulaNames.h"
#include "Engine/XLS/XLSNameRecords.h"
#include "Engine/XLS/XLSSubFormula.h"
#include "Engine/XLS/XLSWorksheet.h"
#include "Platform/Foundation/Data.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

using namespace kelmo;

namespace xlsformulacorpustest {

std::string CorpusDir()
{
    const char* shared = std::getenv("KELMO_SHARED_DIR");
    return std::string(shared && *shared ? shared : KELMO_SHARED_DIR) + "/corpus";
}

// The unencrypted XLS files of the manifest.
std::vector<std::string> XLSFiles()
{
    std::ifstream manifest(CorpusDir() + "/MANIFEST.tsv");
    std::vector<std::string> files;
    std::string line;
    while (std::getline(manifest, line)) {
        std::vector<std::string> fields;
        std::stringstream cut(line);
        std::string field;
        while (std::getline(cut, field, '\t'))
            fields.push_back(field);
        if (fields.size() > 3 && fields[1] == "xls" && fields[3] == "no")
            files.push_back(fields[0]);
    }
    return files;
}

struct Tally {
    size_t arrays = 0;
    size_t rendered = 0;
    std::vector<std::string> faults;
};

// rgce and rgcb parse and write back as they were read.
void CheckWriteBack(const uint8_t* bytes, uint32_t length, uint32_t cce, const std::string& where, Tally& tally)
{
    ++tally.arrays;
    std::string reason;
    RefPtr<XLSParsedFormula> formula = XLSFormulaParser::ParseRgceAndRgcb(bytes, 0, length, cce, &reason);
    if (!formula) {
        tally.faults.push_back(where + ": " + reason);
        return;
    }
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(100);
    uint32_t written = 0;
    uint32_t count = 0;
    const uint8_t* back = nullptr;
    if (formula->WriteToStreamNoCCE(out.get(), &written))
        back = out->GetBytes(&count);
    if (!back || written != cce || count > length
        || std::vector<uint8_t>(back, back + count) != std::vector<uint8_t>(bytes, bytes + count))
        tally.faults.push_back(where + ": written back differently");
}

void CheckBlock(const XLSFormulaBlock& block, const std::string& where, Tally& tally)
{
    if (block.GetformulaLength() < 2)
        return;
    const uint8_t* data = block.Getformula();
    CheckWriteBack(data + 2, block.GetformulaLength() - 2, data[0] | uint32_t { data[1] } << 8, where, tally);
}

bool MacroCommand(const std::string& reason)
{
    return reason.find("fCeFunc=1") != std::string::npos;
}

TEST(XLSFormulaCorpus, EveryTokenArrayParsesWritesBackAndRenders)
{
    const std::vector<std::string> files = XLSFiles();
    if (files.empty())
        GTEST_SKIP() << "corpus not found at " << CorpusDir();
    Tally tally;
    size_t opened = 0;
    for (const std::string& path : files) {
        std::ifstream in(CorpusDir() + "/" + path, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Ref<XLSDocument> document = XLSDocument::Create();
        if (!document->ReadFromData(Data::Create(bytes).get()))
            continue;
        ++opened;
        Ref<XLSFormulaNames> names = XLSFormulaNames::Create(*document);
        for (const XLSFormulaNames::DefinedName& name : names->GetNames()) {
            const XLSSubFormula* formula = name.record->GetNameParsedFormula();
            if (!formula || formula->GetCCE() == 0)
                continue;
            const std::string where = path + " name " + String::Create(name.name)->UTF8();
            CheckWriteBack(formula->GetBytes().data(), formula->GetLengthNoCCE(), formula->GetCCE(), where, tally);
            std::u16string text;
            std::string reason;
            if (XLSCellFormula::GetNameFormulaText(*names, *name.record, text, &reason))
                ++tally.rendered;
            else if (!MacroCommand(reason))
                tally.faults.push_back(where + ": no text: " + reason);
        }
        for (uint32_t i = 0; i < document->GetNumSheets(); ++i) {
            const XLSWorksheet* sheet = DynamicCast<XLSWorksheet>(document->GetSheet(i));
            if (!sheet)
                continue;
            for (const RefPtr<XLSRow>& row : sheet->GetRows()) {
                if (!row)
                    continue;
                for (const XLSCell& cell : row->GetCells()) {
                    const Formula* formula = DynamicCast<Formula>(cell.GetCellValue());
                    if (!formula)
                        continue;
                    const std::string where = path + " sheet " + std::to_string(i) + " row "
                        + std::to_string(cell.GetRow()) + " col " + std::to_string(cell.GetCol());
                    CheckBlock(*formula, where, tally);
                    if (const ShrFmla* shared = cell.GetSharedFormula())
                        CheckBlock(*shared, where + " shared", tally);
                    for (const Ref<XLSDocumentRecord>& record : cell.GetFollowingRecords()) {
                        if (const XLS_Array* array = DynamicCast<XLS_Array>(record->GetXLSRecord()))
                            CheckBlock(*array, where + " array", tally);
                    }
                    XLSCellFormula::Reading reading = XLSCellFormula::Read(*names, *sheet, cell);
                    if (reading.info)
                        ++tally.rendered;
                    else if (!MacroCommand(reading.reason))
                        tally.faults.push_back(where + ": no text: " + reading.reason);
                }
            }
        }
    }
    std::string listed;
    for (size_t i = 0; i < tally.faults.size() && i < 40; ++i)
        listed += tally.faults[i] + "\n";
    EXPECT_TRUE(tally.faults.empty()) << tally.faults.size() << " of " << tally.arrays << " token arrays:\n" << listed;
    EXPECT_GT(opened, 200u);
    std::printf(
        "%zu workbooks, %zu token arrays, %zu formulas and names rendered\n", opened, tally.arrays, tally.rendered);
}

} // namespace xlsformulacorpustest
