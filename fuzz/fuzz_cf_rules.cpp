// Conditional-format rules from hostile file text: the input is split at
// newlines into a rule type byte, formula and threshold texts; each rule is
// made, its range data computed over a small sheet that holds numbers,
// texts, an error and a self-referring formula, and every cell of its range
// judged. Nothing may crash, hang or read outside the values.

#include "Engine/Spreadsheet/ConditionalFormats/CFRule.h"
#include "Engine/Spreadsheet/ConditionalFormats/CFValueBasedRule.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using namespace kelmo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // One type byte and at least one byte of text are needed. The shift binds before the
    // comparison, so the upper limit is 65536 bytes.
    if (size < 2 || size > 1 << 16)
        return 0;
    // Starting with one empty part keeps the list from ever being empty, which the modulo in
    // threshold and the use of texts[0] rely on. Text bytes "a\n\nb" give "a", "" and "b".
    std::vector<std::string> parts(1);
    for (size_t i = 1; i < size; ++i) {
        if (data[i] == '\n')
            parts.emplace_back();
        else
            parts.back() += char(data[i]);
    }
    std::vector<Ref<String>> texts;
    for (const std::string& part : parts) {
        RefPtr<String> text = String::CreateFromUTF8(part);
        // A part that does not convert becomes an empty text rather than being dropped, so later
        // texts keep their index.
        texts.push_back(text ? text.releaseNonNull() : String::Create(u""));
    }
    static const int32_t kTypes[]
        = { kCFAboveAverage, kCFBeginsWith, kCFCellIs, kCFColorScale, kCFContainsBlanks, kCFContainsText, kCFDataBar,
              kCFDuplicateValues, kCFEndsWith, kCFExpression, kCFIconSet, kCFTop10, kCFUniqueValues, kCFTimePeriod };
    // Wraps any byte into the 14 types: 20 % 14 = 6 picks kCFDataBar.
    const int32_t type = kTypes[data[0] % (sizeof kTypes / sizeof kTypes[0])];

    Ref<Workbook> workbook = Workbook::Create();
    workbook->CreateEmptyWorksheet(String::Create(u"S").get());
    Worksheet* sheet = workbook->FindWorksheetByIndex(0);
    // Written down column A from row 0, so "=A5+1" lands in A5 and refers to itself, and "=B1" in
    // A8 reads the formula put in B1 below, which doubles A1.
    const char16_t* values[] = { u"1", u"-5", u"abc", u"=1/0", u"=A5+1", u"7", u"", u"=B1" };
    for (int32_t r = 0; r < 8; ++r)
        sheet->SetCellValue(0, r, String::Create(values[r]).get(), nullptr);
    sheet->SetCellValue(1, 0, String::Create(u"=A1*2").get(), nullptr);

    // Builds threshold k from text k, wrapping round when there are fewer texts. The kind is the
    // first UTF-16 unit modulo 10, or 0 for an empty text: "5" is unit 53 and gives kind 3. The
    // last argument is true for even k.
    auto threshold = [&](size_t k) {
        const String* text = texts[k % texts.size()].get();
        const int32_t kind = text->Length() ? int32_t(text->View()[0] % 10) : 0;
        return CFValueObject::Create(kind, text, (k & 1) == 0);
    };
    RefPtr<Object> info;
    switch (type) {
    case kCFColorScale: {
        Ref<CellColorScaleInfo> scale = CellColorScaleInfo::Create();
        scale->SetCFValueObjects({ threshold(0), threshold(1), threshold(2) });
        // One colour against three thresholds, so the two lists differ in length.
        scale->SetColors({ SpreadsheetColor::Create(1, false, 0, 0xFF0000FF, 0, 0) });
        info = scale;
        break;
    }
    case kCFDataBar: {
        Ref<CellDataBarInfo> bar = CellDataBarInfo::Create();
        bar->SetMinCFVO(threshold(0));
        bar->SetMaxCFVO(threshold(1));
        bar->SetDataBarAxisPosition(int32_t(size % 4));
        bar->SetAxisColor(SpreadsheetColor::Create(1, false, 0, 0xFF, 0, 0));
        info = bar;
        break;
    }
    case kCFIconSet: {
        Ref<CellIconInfo> icons = CellIconInfo::Create();
        // Bytes that select this case run from 10 to 248 in steps of 14, so the set type runs from
        // -90 to 148 and includes negative values.
        icons->SetIconSetType(int32_t(data[0]) - 100);
        icons->SetCustom(data[0] & 1);
        std::vector<Ref<CFValueObject>> thresholds;
        std::vector<Ref<CFIconInfo>> custom;
        for (size_t k = 0; k < texts.size() && k < 8; ++k) {
            thresholds.push_back(threshold(k));
            // Set numbers run from -3 to 46 and icon indexes from 0 to 21 over the eight possible
            // entries.
            custom.push_back(CFIconInfo::Create(int32_t(k * 7) - 3, uint32_t(k * 3)));
        }
        icons->SetCFValueObjects(std::move(thresholds));
        icons->SetCFIconInfos(std::move(custom));
        info = icons;
        break;
    }
    case kCFTop10:
        // The multiplication spreads a short text over a wide range: length 3 gives 0x30003. The
        // input limit keeps the length at 65535 or less, whose product 0xFFFFFFFF still fits 32
        // bits.
        info = CellTop10Info::Create(texts[0]->Length() * 0x10001u, data[0] & 1, data[0] & 2);
        break;
    case kCFAboveAverage:
        info = CellAboveAverageInfo::Create(data[0] & 1);
        break;
    case kCFDuplicateValues:
    case kCFUniqueValues:
        info = CellBooleanBasedCFInfo::Create();
        break;
    case kCFCellIs:
    case kCFBeginsWith:
    case kCFContainsText:
    case kCFEndsWith: {
        Ref<CellIsOperatorInfo> op = CellIsOperatorInfo::Create(int32_t(data[0] % 14));
        // Empty texts are added too, so an input of newlines alone makes a long list of empty
        // formulas.
        for (const Ref<String>& text : texts)
            op->AddFormula(text.get());
        info = op;
        break;
    }
    // Takes the types without a case above: kCFContainsBlanks, kCFExpression and kCFTimePeriod.
    default: {
        Ref<CellBoolBasedWithFormulasInfo> formulas = CellBoolBasedWithFormulasInfo::Create();
        for (const Ref<String>& text : texts)
            formulas->AddFormula(text.get());
        info = formulas;
        break;
    }
    }
    RefPtr<CFRule> rule = CFRule::CreateForType(type, info.get());
    if (!rule)
        return 0;
    Ref<SpreadsheetReference> range = SpreadsheetReference::Create();
    // Covers columns 0 to 1 and rows 0 to 7, the block that holds the values set above.
    range->Set(0, 0, 1, 7, false, false, false, false, false, nullptr, false);
    rule->SetpSpreadSheetReferences({ range });
    // The data is computed before any cell is judged, then once more from another cell and with
    // the last flag off, so the second call meets a rule that already holds data.
    rule->ComputeData(sheet, 0, 0, true);
    rule->ComputeData(sheet, 1, 3, false);
    // Row 8 lies one past the range, so cells outside it are judged as well; column 1 is blank
    // below its first row.
    for (int32_t r = 0; r < 9; ++r) {
        for (int32_t c = 0; c < 2; ++c) {
            // The rule's class decides which evaluator to expect, and the static casts below
            // depend on that check coming first.
            if (auto* judged = DynamicCast<CFBooleanBasedRule>(rule.get()))
                judged->GetBooleanEvaluator()->Evaluate(sheet, c, r);
            else if (auto* scale = DynamicCast<CFColorScaleRule>(rule.get())) {
                uint32_t colour = 0;
                static_cast<CFColorScaleRuleEvaluator*>(scale->GetEvaluator())->Evaluate(sheet, c, r, &colour);
            } else if (auto* bar = DynamicCast<CFDataBarRule>(rule.get())) {
                double fraction = 0;
                static_cast<CFDataBarRuleEvaluator*>(bar->GetEvaluator())->Evaluate(sheet, c, r, &fraction);
            } else if (auto* icon = DynamicCast<CFIconRule>(rule.get())) {
                int32_t set = 0;
                uint32_t index = 0;
                static_cast<CFIconRuleEvaluator*>(icon->GetEvaluator())->Evaluate(sheet, c, r, &set, &index, nullptr);
            }
        }
    }
    return 0;
}
