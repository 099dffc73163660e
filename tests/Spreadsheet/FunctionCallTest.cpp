// The function-call node: which argument list each handler operation sees,
// how ranges are spread for the callbacks, the edit text, copies and the
// cache of evaluated arguments.

#include "FunctionTestSupport.h"

#include "Engine/Spreadsheet/Functions/ArgumentIterator.h"
#include "Engine/Spreadsheet/Formula/CellFunctionContent.h"
#include "Engine/Spreadsheet/Formats/CellNumberFormat.h"
#include "Engine/Spreadsheet/Formula/CellRange.h"
#include "Engine/Spreadsheet/Formula/CellReference.h"
#include "Engine/Spreadsheet/Functions/FunctionHandler.h"
#include "Engine/Spreadsheet/Formula/WorksheetError.h"

#include <gtest/gtest.h>

namespace kelmo::sheettest {
namespace {

// A handler that records each callback: the argument's edit text (or "-"
// for none), its index and the count. Copies share the log.
struct CallbackRecord {
    std::string argument;
    uint32_t index;
    uint32_t count;
};
// The function-local static is built on first use and lives until the process ends, so entries
// would carry over from one test to the next if SetUp did not clear them.
std::vector<CallbackRecord>& CallbackLog()
{
    static std::vector<CallbackRecord> log;
    return log;
}

class RecordingHandler final : public FunctionHandler {
public:
    // The flag is set in the body, so a copy made through CreateFunctionHandler treats ranges the
    // same way as the handler that was registered.
    RecordingHandler(int32_t function, String* name, bool asIs, int32_t type)
        : FunctionHandler(0, function, name, type, 0, 0, kUnlimitedArgs, nullptr)
    {
        m_bPassRangesAsIs = asIs;
        m_eArgumentEvluationStrategyType = 2;
    }
    RefPtr<FunctionHandler> CreateFunctionHandler() const override
    {
        return adoptRef(new RecordingHandler(m_eFunction, m_psName.get(), m_bPassRangesAsIs, m_eNormalBaseType));
    }
    // Adds 1 to the result per callback, so the number a formula shows is its callback count:
    // C3:D4 and 5 give five callbacks and "5". A null result pointer still leaves a log entry.
    void NumberFunctionCallback(CellContext*, CellContentBase* argument, double* result, uint32_t index, uint32_t count,
        ArgumentIterator*, CellStack*, WorksheetError*) override
    {
        RefPtr<String> text = argument ? argument->GetEditString(false) : nullptr;
        CallbackLog().push_back({ argument ? U8(text.get()) : "-", index, count });
        if (result)
            *result += 1;
    }
};

constexpr int32_t kSpreading = 90001;
constexpr int32_t kAsIs = 90002;

void RegisterRecordingHandlers()
{
    // SetUp calls this before each test, while the handlers must be added once per process; the
    // flag turns later calls into no-ops.
    static bool done = false;
    if (done)
        return;
    done = true;
    FunctionHandler::AddFunction(
        adoptRef<FunctionHandler>(new RecordingHandler(kSpreading, KSTR("SPREADCALLS"), false, 2)));
    FunctionHandler::AddFunction(adoptRef<FunctionHandler>(new RecordingHandler(kAsIs, KSTR("ASISCALLS"), true, 7)));
}

std::string Log()
{
    std::string out;
    // Each entry is written as text@index/count followed by a space, so expected strings end with
    // a space too.
    for (const CallbackRecord& record : CallbackLog())
        out += record.argument + "@" + std::to_string(record.index) + "/" + std::to_string(record.count) + " ";
    return out;
}

class FunctionCall : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Registration comes before the test body, because the formulas there use the two names
        // and have to find their handlers.
        RegisterRecordingHandlers();
        CallbackLog().clear();
    }
    // Declared before the sheet, so it is constructed first and destroyed last; the sheet's whole
    // life falls inside the locale scope.
    LocaleScope locale;
    FunctionSheet sheet;
};

TEST_F(FunctionCall, NoArgumentsReachTheCallbackOnceWithCountZero)
{
    EXPECT_EQ(sheet.Show(u"=SPREADCALLS()"), "1");
    EXPECT_EQ(Log(), "-@0/0 ");
    // Column 25, row 99 counted from zero is Z100, the cell where Show put the formula. The empty
    // parentheses must survive in the edit text.
    EXPECT_EQ(U8(sheet.GetSheet()->GetCell(25, 99)->GetEditString().get()), "=SPREADCALLS()");
    sheet.Set(u"A9", u"=PI()");
    EXPECT_EQ(U8(sheet.GetSheet()->GetCell(0, 8)->GetEditString().get()), "=PI()");
}

TEST_F(FunctionCall, SpreadingHandlerSeesEachCellThenTheConstant)
{
    EXPECT_EQ(sheet.Show(u"=SPREADCALLS(C3:D4,5)"), "5");
    // The range is spread row by row (C3, D3, C4, D4) and the constant follows at index 4. The
    // count is 5, the number of spread values, not the two arguments written.
    EXPECT_EQ(Log(), "Sheet1!C3@0/5 Sheet1!D3@1/5 Sheet1!C4@2/5 Sheet1!D4@3/5 5@4/5 ");
}

TEST_F(FunctionCall, AsIsHandlerSeesTheRangeAndItsErrorIterationFindsTheError)
{
    sheet.Set(u"C4", u"#N/A");
    Cell* cell = sheet.Set(u"Z1", u"=ASISCALLS(C3:D4)");
    auto* call = DynamicCast<CellFunctionContent>(cell->GetCellContent_());
    ASSERT_TRUE(call);
    ASSERT_EQ(call->GetArguments().size(), 1u);
    // The argument must still be the range node itself; nothing has replaced it with its cells.
    EXPECT_TRUE(DynamicCast<CellRange>(call->GetArguments()[0].get()));
    RefPtr<FunctionHandler> handler = call->GetFunctionHandler();
    ASSERT_TRUE(handler);
    Ref<WorksheetError> errors = WorksheetError::Create();
    CellStack stack;
    // The error sits in C4, inside the range, so the iteration has to look through the cells even
    // though the handler takes the range whole. It returns 7 for #N/A and 2 for #DIV/0!, the
    // numbers ERROR.TYPE uses.
    EXPECT_EQ(call->IterateErrorFunctionArgs(cell->GetContext(), &stack, handler.get(), errors.get()), 7);
    // Neither setting the formula nor searching for errors may run the number callback.
    EXPECT_TRUE(CallbackLog().empty());
    // Two arguments: the first error in argument order wins.
    sheet.Set(u"A2", u"#DIV/0!");
    sheet.Set(u"B1", u"#N/A");
    cell = sheet.Set(u"Z2", u"=ASISCALLS(A1:A2,B1)");
    call = DynamicCast<CellFunctionContent>(cell->GetCellContent_());
    ASSERT_TRUE(call);
    // #DIV/0! is in the last cell of the first argument and #N/A is the second argument, so 2
    // shows that the whole first range is searched before B1. The handler from the first formula
    // serves again, since both call the same function.
    EXPECT_EQ(call->IterateErrorFunctionArgs(cell->GetContext(), &stack, handler.get(), errors.get()), 2);
}

TEST_F(FunctionCall, DisplayTextUsesTheLocaleSeparatorAndStoredTextTheComma)
{
    Cell* cell = sheet.Set(u"Z1", u"=SUM(A1,B1)");
    CellContentBase* content = cell->GetCellContent_();
    // The separators change after the formula has been parsed with commas, so the semicolon below
    // comes from the settings in force when the text is built, not from what was typed.
    MobileHelper::SetLocaleSettings(u'/', u'-', u',', u'.', u';');
    EXPECT_EQ(U8(content->GetEditString(true).get()), "SUM(A1;B1)");
    EXPECT_EQ(U8(content->GetEditString(false).get()), "SUM(A1,B1)");
}

TEST_F(FunctionCall, OmittedArgumentsAndUnknownNamesWriteBackAsWritten)
{
    // Covers a gap in the middle, a trailing gap, an unknown name with a range argument, a
    // prefixed name, a quoted criterion and a call whose two arguments are both omitted. Losing an
    // empty argument would drop a comma and change the text.
    const char16_t* texts[] = { u"=SUM(1,,2)", u"=IF(A1,1,)", u"=NOSUCHFUNC(1,A1:B2)", u"=_xlfn.XOR(TRUE,FALSE)",
        u"=AVERAGEIF(A1:A3,\">1\")", u"=SUM(,)" };
    for (const char16_t* text : texts) {
        SCOPED_TRACE(U8(S(text).get()));
        Cell* cell = sheet.Set(u"Z1", text);
        EXPECT_EQ(U8(cell->GetEditString().get()), U8(S(text).get()));
    }
    EXPECT_EQ(sheet.Show(u"=NOSUCHFUNC(1,2)"), "#NAME?");
    EXPECT_EQ(sheet.Show(u"=NOSUCHFUNC(1,2)+1"), "#NAME?");
    // The name error wins over the #DIV/0! that the first argument would give.
    EXPECT_EQ(sheet.Show(u"=AVERAGEIF(1/0,2)"), "#NAME?");
}

TEST_F(FunctionCall, CopyHasItsOwnArgumentsAndNoEvaluatedArguments)
{
    sheet.Set(u"A1", u"4");
    Cell* cell = sheet.Set(u"Z1", u"=SUM(A1,2+3)");
    CellStack stack;
    // Evaluating first fills the call's evaluated arguments; without that, their absence from the
    // copy would prove nothing.
    cell->GetEvaluatedValue(&stack);
    auto* call = DynamicCast<CellFunctionContent>(cell->GetCellContent_());
    ASSERT_TRUE(call);
    ASSERT_TRUE(call->GetEvaluatedArgumentsIfAny());
    // The clone reference keeps the copied tree alive while the raw copy pointer below is in use.
    RefPtr<CellContentBase> clone = call->Clone_();
    auto* copy = DynamicCast<CellFunctionContent>(clone.get());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetFunction(), 0);
    EXPECT_FALSE(copy->GetEvaluatedArgumentsIfAny());
    ASSERT_EQ(copy->GetArguments().size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        // The argument nodes must be duplicated, not shared, and each must name the copy as its
        // parent; a parent left on the original would lead upwards into the wrong tree.
        EXPECT_NE(copy->GetArguments()[i].get(), call->GetArguments()[i].get());
        EXPECT_EQ(copy->GetArguments()[i]->GetParent(), copy);
    }
    EXPECT_EQ(U8(copy->GetEditString(false).get()), "SUM(A1,2+3)");
}

TEST_F(FunctionCall, ClearCacheEvaluatesTheArgumentsAgain)
{
    sheet.Set(u"A1", u"4");
    Cell* cell = sheet.Set(u"Z1", u"=SUM(A1,1)");
    auto* call = DynamicCast<CellFunctionContent>(cell->GetCellContent_());
    ASSERT_TRUE(call);
    CellStack stack;
    RefPtr<CellContentBase> first = call->EvaluateToValue(cell->GetContext(), &stack, nullptr);
    EXPECT_EQ(ShowValue(first.get()), "5");
    ASSERT_TRUE(call->GetEvaluatedArgumentsIfAny());
    // The cached arguments stand for A1 = 4. They are dropped before A1 becomes 10, and the second
    // evaluation has to read the cell again: 10 + 1 = 11 instead of 4 + 1 = 5.
    call->ClearCache();
    EXPECT_FALSE(call->GetEvaluatedArgumentsIfAny());
    sheet.Set(u"A1", u"10");
    RefPtr<CellContentBase> second = call->EvaluateToValue(cell->GetContext(), &stack, nullptr);
    EXPECT_EQ(ShowValue(second.get()), "11");
}

TEST_F(FunctionCall, SumOfCurrencyCellsTakesTheCurrencyFormat)
{
    sheet.Set(u"A1", u"$1");
    sheet.Set(u"A2", u"2");
    sheet.Set(u"A3", u"3");
    Cell* cell = sheet.Set(u"B1", u"=SUM(A1:A3)*2");
    CellStack stack;
    // (1 + 2 + 3) * 2 = 12. The currency format comes from A1 alone and has to pass through both
    // the sum and the multiplication.
    EXPECT_EQ(ShowValue(cell->GetEvaluatedValue(&stack)), "12");
    ASSERT_TRUE(cell->GetFormat());
    ASSERT_TRUE(cell->GetFormat()->GetNumberFormat());
    EXPECT_EQ(cell->GetFormat()->GetNumberFormat()->GetDisplayType(), 2);
    // Without a currency cell the sum keeps General.
    Cell* plain = sheet.Set(u"B2", u"=SUM(A2:A3)");
    CellNumberFormat* number = plain->GetFormat() ? plain->GetFormat()->GetNumberFormat() : nullptr;
    // A missing format or number format counts as General, as does display type 0.
    EXPECT_TRUE(!number || number->GetDisplayType() == 0);
}

TEST_F(FunctionCall, ScalarPathAgreesWithTheValuePath)
{
    sheet.Set(u"A1", u"2");
    // The formulas yield the different kinds of result: the numbers 5, 4 and 2 (MOD takes the
    // divisor's sign), the text "big", a logical, and the errors #NAME? and #NUM!.
    const char16_t* formulas[] = { u"=SUM(A1,3)", u"=SQRT(16)", u"=IF(A1>1,\"big\",\"small\")", u"=NOT(A1)",
        u"=MOD(-7,3)", u"=NOSUCHFUNC(1)", u"=LN(0)" };
    for (const char16_t* formula : formulas) {
        SCOPED_TRACE(U8(S(formula).get()));
        Cell* cell = sheet.Set(u"Z1", formula);
        CellContentBase* content = cell->GetCellContent_();
        CellStack stack;
        RefPtr<CellContentBase> value = content->EvaluateToValue(cell->GetContext(), &stack, nullptr);
        const int32_t type = content->GetCellType(cell->GetContext(), &stack);
        // The evaluated value is a finished constant, so it is read with null context and stack,
        // while the formula content needs both.
        EXPECT_EQ(type, WorkbookHelper::GetCellContentType(value.get(), nullptr, nullptr));
        if (type == 2) {
            // The comparison is exact, without tolerance: both paths must arrive at the same
            // double.
            EXPECT_EQ(content->GetNumberValue(cell->GetContext(), &stack, nullptr),
                value->GetNumberValue(nullptr, nullptr, nullptr));
        } else if (type == 7) {
            EXPECT_EQ(content->GetErrorValue(cell->GetContext(), &stack), value->GetErrorValue(nullptr, nullptr));
        } else if (type == 1) {
            EXPECT_EQ(U8(content->GetTextValue(cell->GetContext(), &stack, nullptr).get()),
                U8(value->GetTextValue(nullptr, nullptr, nullptr).get()));
        }
    }
}

// A cell of an array formula evaluates a copy whose ranges are arrays, also
// the ranges given to calls (ROW and COLUMN keep theirs). The values of
// rows 2 and 3 and their sums are those Excel stored in the corpus's
// XSSFSheet.copyRows.xlsx (N2 and N3), TRANSPOSE's that of
// MatrixFormulaEvalTestData.xlsx (H26); gnumeric and LibreOffice give the
// same.
TEST_F(FunctionCall, ArrayFormulaCellsReadTheRangesOfTheirCallsAsArrays)
{
    sheet.Set(u"H2", u"15");
    sheet.Set(u"I2", u"12.5");
    sheet.Set(u"J2", u"=5+2");
    sheet.Set(u"H3", u"42");
    sheet.Set(u"I3", u"5.5");
    sheet.Set(u"J3", u"=6+18");
    sheet.Set(u"B26", u"1");
    // Row 2 holds 15, 12.5, 7 and row 3 holds 42, 5.5, 24. The first case is 15 + 25 + 21 = 61,
    // and the MAX case picks 7 from -27, 7, -17. For TRANSPOSE(H2:J3) at x 1, y 2 the axes swap,
    // so the second source row and third source column give J3, 24.
    struct Case {
        const char16_t* formula;
        uint32_t x, y; // the cell's place in the array formula
        const char* value;
    } cases[] = {
        { u"=SUM(H2:J2*{1,2,3})", 0, 0, "61" },
        { u"=SUM(H3:J3*{1,2,3})", 0, 0, "125" },
        { u"=SUM(H2:J2*2)", 0, 0, "69" },
        { u"=SUM(H2:J3)", 0, 0, "106" },
        { u"=TRANSPOSE(B26:D28)", 0, 0, "1" },
        { u"=TRANSPOSE(H2:J2)", 0, 1, "12.5" },
        { u"=TRANSPOSE(H2:J3)", 1, 2, "24" },
        { u"=MAX(H2:J2-H3:J3)", 0, 0, "7" },
        { u"=ROW(H2:H3)", 0, 1, "3" },
        { u"=COLUMN(H2:J2)", 2, 0, "10" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(U8(S(c.formula).get()) + " at " + std::to_string(c.x) + "," + std::to_string(c.y));
        Cell* cell = sheet.Set(u"Z10", c.formula);
        ASSERT_TRUE(cell);
        // State and offset are set before evaluation because the result depends on both. The cache
        // is cleared after the state changes, so that nothing kept from the ordinary formula is
        // used.
        cell->SetFormulaState_(1);
        cell->ClearCache_();
        cell->GetContext()->SetArrayFormulaOffset(c.x, c.y);
        CellStack stack;
        CellContentBase* value = cell->GetEvaluatedValue(&stack);
        auto* array = DynamicCast<CellArray>(value);
        // The value may be the whole array or already a single value; for an array, the offset
        // stored in the cell's context selects the element to compare.
        EXPECT_EQ(ShowValue(array ? array->GetCellToUse(cell->GetContext(), nullptr) : value), c.value);
    }
}

} // namespace
} // namespace kelmo::sheettest
