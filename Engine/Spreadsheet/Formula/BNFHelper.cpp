/*
 * Turns cell text into cell content and keeps the grammars needed for it. SetupBNFEx wires up a
 * graph of rules for formulas and, except for defined names, for typed constants; creators
 * attached to the rules build the content objects from a match. Finished grammars sit in
 * process-wide slots, so the first use builds one and later uses share it until its slot is
 * emptied. ParseContent trims and limits the text, parses it, sets operator precedences and checks
 * the depth, while a cookie carries worksheet, format and formula state to the creators.
 * CellFromText puts the outcome in a new cell, falling back to the plain text when nothing was
 * parsed.
 */
#include "Engine/Spreadsheet/Formula/BNFHelper.h"

#include "Engine/Base/Grammar/BNFBaseHelper.h"
#include "Engine/Base/Grammar/BNFChar.h"
#include "Engine/Base/Grammar/BNFResult.h"
#include "Engine/Base/Grammar/BNFStream.h"
#include "Engine/Base/Grammar/BNFText.h"
#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Base/Helpers/ObjectRef.h"
#include "Engine/Spreadsheet/Formula/BNFCreators.h"
#include "Engine/Spreadsheet/Formula/BNFReferenceCreators.h"
#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/Formats/CellFormat.h"
#include "Engine/Spreadsheet/Formats/CellNumberFormat.h"
#include "Engine/Spreadsheet/Formula/CellValueContents.h"
#include "Engine/Spreadsheet/Formula/FileFormulaParser.h"
#include "Engine/Spreadsheet/SpreadsheetLimits.h"
#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"
#include "Engine/SpreadsheetBase/SpreadsheetBaseBNF.h"

#include <array>
#include <memory>
#include <mutex>

namespace kelmo {

// ---- The cookie

SpreadsheetBNFCreateObjectCookie::SpreadsheetBNFCreateObjectCookie(
    Worksheet* worksheet, CellNumberFormat* format, bool relative)
    : m_pWorksheet(worksheet),
      m_bRelative(relative),
      m_pFormat_(format)
{
}

SpreadsheetBNFCreateObjectCookie::~SpreadsheetBNFCreateObjectCookie() = default;

Ref<SpreadsheetBNFCreateObjectCookie> SpreadsheetBNFCreateObjectCookie::Create(
    Worksheet* worksheet, CellNumberFormat* format, bool relative)
{
    // adoptRef takes over the reference the new object is born with. Wrapping the raw pointer in
    // the ordinary way would count it twice and the cookie would not be freed.
    return adoptRef(new SpreadsheetBNFCreateObjectCookie(worksheet, format, relative));
}

// Lets a creator replace the format while content is being built. ParseContent reads it back
// through GetFormat, so the last format set here is the one the caller receives.
void SpreadsheetBNFCreateObjectCookie::SetFormat(CellNumberFormat* format)
{
    if (format != m_pFormat_.get())
        m_pFormat_ = format;
}

// Tests the display type against a bit mask. 0xe26 has bits 1, 2, 5, 9, 10 and 11 set, so type 5
// gives true and type 3 gives false. Without a format the answer is false.
bool SpreadsheetBNFCreateObjectCookie::KeepsNumberLikeFormat() const
{
    if (!m_pFormat_)
        return false;
    const int32_t type = m_pFormat_->GetDisplayType();
    // The range test has to come before the shift: shifting by a negative count or by the full
    // width of the type is undefined.
    return type >= 0 && type <= 11 && ((0xe26 >> type) & 1) != 0;
}

// ---- The process-wide grammar slots

namespace {

// A slot is filled once (std::call_once) and emptied by Reset, which gives
// it a fresh flag so the next use builds again.
template <typename Node> struct GrammarSlot {
    // The owning reference. Callers of Get receive a bare pointer, so they may use it only while
    // the slot keeps this node, or must take a reference of their own.
    RefPtr<Node> node;
    // A once_flag can be neither copied nor reset, so it is held by pointer and a new one is put
    // in its place.
    std::unique_ptr<std::once_flag> once = std::make_unique<std::once_flag>();

    // At exit a root still cached is let go with its cycles broken.
    ~GrammarSlot() { Release(true); }

    template <typename Build> Node* Get(Build build)
    {
        // Threads that arrive during the first build wait here and then see the finished node. If
        // build throws, the flag stays unset and the next call tries again.
        std::call_once(*once, [&] { node = build(); });
        return node.get();
    }
    // Empties the slot. Only the first build in Get is synchronised; this swaps node and flag
    // without a lock, so it must run when no other thread is using the slot or a node taken from
    // it.
    void Release(bool breakCycles)
    {
        // Rules refer back to each other, for instance a bracketed value to the formula value that
        // contains it, so dropping the outside reference alone would not free them. The cast is
        // needed because a slot may also hold a plain BNFBase.
        if (node && breakCycles) {
            if (auto* rule = DynamicCast<BNFNode>(node.get()))
                rule->BreakCircularReferences();
        }
        node = nullptr;
        once = std::make_unique<std::once_flag>();
    }
    // Puts a given node in the slot in place of a built one. Null leaves the slot empty with a
    // fresh flag, so the next Get builds.
    void Set(Node* replacement, bool breakCycles)
    {
        // Setting the node that is already there must do nothing, since Release would break the
        // cycles of the very grammar being kept.
        if (replacement == node.get())
            return;
        // Holds the new node before the old one goes, in case the old grammar has the only
        // reference to it.
        RefPtr<Node> keep = replacement;
        Release(breakCycles);
        node = std::move(keep);
        // Uses up the flag with an empty call. Otherwise the next Get would find it unset and
        // build over the replacement.
        if (node)
            std::call_once(*once, [] {});
    }
};

// Maps the two choices to one of four independent grammars: the locale flag adds 1 and the defined
// name flag adds 2, so a defined name in locale form uses slot 3. The static array is created on
// first use.
GrammarSlot<BNFNode>& RootSlot(bool forLocale, bool definedName)
{
    static GrammarSlot<BNFNode> slots[4];
    return slots[(forLocale ? 1 : 0) + (definedName ? 2 : 0)];
}

GrammarSlot<BNFBase>& NumberSlot()
{
    static GrammarSlot<BNFBase> slot;
    return slot;
}

GrammarSlot<BNFNode>& DateSlot(bool withSingle)
{
    static GrammarSlot<BNFNode> slots[2];
    return slots[withSingle ? 1 : 0];
}

GrammarSlot<BNFNode>& TimeSlot(bool withSingle)
{
    static GrammarSlot<BNFNode> slots[2];
    return slots[withSingle ? 1 : 0];
}

// ---- Grammar building

class GrammarBuilder {
public:
    Ref<BNFNode> Rule(std::u16string_view name, int32_t kind, bool endsText = false)
    {
        Ref<BNFNode> node = BNFNode::Create(name, kind, endsText);
        return node;
    }
    Ref<BNFNode> Choice(std::u16string_view name, bool endsText = false)
    {
        return Rule(name, BNFNode::kNodeTypeAlternatives, endsText);
    }
    Ref<BNFNode> Sequence(std::u16string_view name, bool endsText = false)
    {
        return Rule(name, BNFNode::kNodeTypeSequence, endsText);
    }
    Ref<BNFNode> Wrapper(std::u16string_view name, bool endsText = false)
    {
        return Rule(name, BNFNode::kNodeTypeSingle, endsText);
    }

    // Hooks an element into a rule. The order of calls is part of the grammar: a sequence is
    // matched, and alternatives are tried, in the order they were added.
    static void Add(BNFNode& rule, BNFBase& element, int32_t repeat = BNFSubNodeHolder::kRepeatOnce, bool ws = true)
    {
        rule.AddSubNode(element, repeat, ws, ws);
    }
    static void Optional(BNFNode& rule, BNFBase& element) { Add(rule, element, BNFSubNodeHolder::kRepeatOptional); }
    static void Repeat(BNFNode& rule, BNFBase& element) { Add(rule, element, BNFSubNodeHolder::kRepeatZeroOrMore); }
    static void Char(BNFNode& rule, char16_t c, bool ws = true) { rule.AddCharSubNode(c, ws); }
    static void Text(BNFNode& rule, std::u16string_view text)
    {
        Ref<String> value = String::Create(text);
        rule.AddTextSubNode(value.get());
    }
    static void OneOf(BNFNode& rule, std::u16string_view characters, std::u16string_view name = {})
    {
        Ref<String> set = String::Create(characters);
        // Without a name the label is passed as null rather than as an empty string.
        RefPtr<String> label = name.empty() ? nullptr : RefPtr<String>(String::Create(name));
        rule.AddOneOfSubNodeEx(label.get(), BNFSubNodeHolder::kRepeatOnce, set.get(), true);
    }
    template <typename Creator> static void Attach(BNFBase& node) { node.SetObjectCreator(Creator::Create()); }
};

Ref<String> Name(std::u16string_view name)
{
    return String::Create(name);
}

} // namespace

// Builds a complete new grammar on each call and caches nothing; GetBNFRootNode does the caching.
// Rules are created first and linked afterwards, because many of them refer to each other.
Ref<BNFNode> BNFHelper::SetupBNFEx(bool forLocale, bool definedName)
{
    using B = GrammarBuilder;
    B b;
    // The separator becomes a fixed part of the grammar. With a semicolon as the locale's list
    // separator, the locale grammar reads SUM(1;2) and the other one SUM(1,2). A cached grammar
    // keeps the old separator until its slot is emptied.
    const char16_t listSeparator = forLocale ? MobileHelper::GetListSeparator() : u',';
    constexpr int32_t kOneOrMore = BNFSubNodeHolder::kRepeatOneOrMore;

    // Terminals.
    Ref<BNFLocalRef> localRef = BNFLocalRef::Create(Name(u"LOCAL_REF").get());
    Ref<BNFCol> colRef = BNFCol::Create(Name(u"COL_REF").get());
    Ref<BNFRow> rowRef = BNFRow::Create(Name(u"ROW_REF").get());
    Ref<BNFNumber> numConst = BNFNumber::Create(Name(u"NUM_CONST").get(), forLocale, true, false);
    B::Attach<NumberConstantCellCreator>(numConst);
    // Differs from NUM_CONST only in the third argument. It is used where the rule has already
    // read a sign itself, as in -$5.
    Ref<BNFNumber> unsignedNumConst = BNFNumber::Create(Name(u"UNSIGNED_NUM_CONST").get(), forLocale, false, false);
    B::Attach<NumberConstantCellCreator>(unsignedNumConst);
    Ref<BNFString> stringConstant = BNFString::Create(Name(u"STRING_CONSTANT").get());
    B::Attach<StringConstantCellCreator>(stringConstant);
    Ref<BNFCanonicalName> functionName = BNFCanonicalName::Create(Name(u"FUNCTION_NAME").get());
    Ref<BNFCanonicalName> definedNameNode = BNFCanonicalName::Create(Name(u"DEFINED_NAME").get(), false, true);
    B::Attach<DefinedNameCellCreator>(definedNameNode);
    Ref<BNFCanonicalName> unquotedSheet = BNFCanonicalName::Create(Name(u"UNQUOTED_WORKSHEET_NAME").get());
    Ref<String> brackets = String::Create(u"[]");
    auto tableName = [](std::u16string_view name) { return BNFCanonicalName::Create(Name(name).get()); };
    auto bracketName = [&](std::u16string_view name) {
        return BNFCanonicalName::CreateBracketed(Name(name).get(), true, brackets.get(), u'\'');
    };

    // Root and operators.
    Ref<BNFNode> root = definedName ? b.Wrapper(u"EDIT_STR", true) : b.Choice(u"EDIT_STR", true);
    Ref<BNFNode> formula = b.Sequence(u"FORMULA", true);
    B::Attach<FormulaCellCreator>(formula);
    Ref<BNFNode> formulaValue = b.Choice(u"FORMULA_VALUE");
    Ref<BNFNode> bracketed = b.Sequence(u"BRACKETED_FORMULA_VALUE", true);
    B::Attach<BracketedCellCreator>(bracketed);
    Ref<BNFNode> expression = b.Sequence(u"FORMULA_EXPRESSION");
    B::Attach<FormulaExpressionCellCreator>(expression);
    Ref<BNFNode> optionalPart = b.Sequence(u"FE_OPTIONAL_PART");
    Ref<BNFNode> term = b.Choice(u"TERM");
    Ref<BNFNode> unary = b.Sequence(u"UNARY_EQUATION");
    B::Attach<UnaryEquationCellCreator>(unary);
    Ref<BNFNode> binary = b.Choice(u"BINARY_OPERATOR");

    // For a defined name this is the root's only element, so text has to be a formula beginning
    // with an equals sign. The other root also gets the CONSTANT rule near the end.
    B::Add(root, formula);
    B::Char(formula, u'=');
    B::Add(formula, formulaValue);
    // Tried before the bracketed form, so that (1+2)*3 is read as a whole expression whose first
    // term is in brackets, rather than stopping at the closing bracket.
    B::Add(formulaValue, expression);
    B::Add(formulaValue, bracketed);
    B::Char(bracketed, u'(');
    B::Add(bracketed, formulaValue);
    B::Char(bracketed, u')');
    // A chain is a term and repeats of (operator, term): matched in a loop,
    // not by recursion, so its length costs no nesting.
    B::Add(expression, term);
    B::Repeat(expression, optionalPart);
    // All binary operators share one level here: 1+2*3 becomes the term 1 followed by (+, 2) and
    // (*, 3). ParseContent has the precedences set afterwards, so the match alone does not give
    // the order of evaluation.
    B::Add(optionalPart, binary);
    B::Add(optionalPart, term);
    // The operand is a term again, so signs can be stacked as in --A1. Unlike the operator chain,
    // each further sign nests one level deeper.
    B::OneOf(unary, u"+-", u"UNARY_OPERATOR");
    B::Add(unary, term);
    B::OneOf(binary, u"+-*/^&=");
    // The two-character operators come before the single < and > added last. In A1<=5 the operator
    // is then tried as <= before a lone < could be taken and leave the equals sign behind.
    B::Text(binary, u"<>");
    B::Text(binary, u"<=");
    B::Text(binary, u">=");
    B::OneOf(binary, u"<>");

    // Function calls.
    Ref<BNFNode> function = b.Sequence(u"FUNCTION");
    Ref<BNFNode> functionPrefix = b.Wrapper(u"FUNCTION_NAME_PREFIX");
    Ref<BNFNode> argumentList = b.Sequence(u"ARGUMENT_LIST");
    Ref<BNFNode> argumentListX = b.Sequence(u"ARGUMENT_LIST_X");
    Ref<BNFNode> argument = b.Choice(u"ARGUMENT", true);
    B::Attach<FunctionCellCreator>(function);
    B::Optional(function, functionPrefix);
    B::Add(function, functionName);
    B::Char(function, u'(');
    // The whole list is optional, which allows calls without arguments such as PI().
    B::Optional(function, argumentList);
    B::Char(function, u')');
    B::Char(functionPrefix, u'@');
    // An argument may be omitted (SUM(1,,2), IF(A1,1,)): files hold such
    // calls, and the call node keeps the empty place.
    B::Optional(argumentList, argument);
    // In SUM(1,,2) the list takes 1, then this part matches twice: first a separator with no
    // argument, then a separator followed by 2.
    B::Repeat(argumentList, argumentListX);
    B::Char(argumentListX, listSeparator);
    B::Optional(argumentListX, argument);
    B::Add(argument, formulaValue);

    // References.
    Ref<BNFNode> area = b.Choice(u"AREA", true);
    Ref<BNFNode> externalArea = b.Sequence(u"EXTERNAL_AREA");
    Ref<BNFNode> localArea = b.Choice(u"LOCAL_AREA");
    Ref<BNFNode> localRange = b.Sequence(u"LOCAL_RANGE");
    Ref<BNFNode> columnRange = b.Sequence(u"LOCAL_COLUMN_RANGE");
    Ref<BNFNode> rowRange = b.Sequence(u"LOCAL_ROW_RANGE");
    Ref<BNFNode> reference = b.Choice(u"REFERENCE");
    Ref<BNFNode> externalRef = b.Sequence(u"EXTERNAL_REF");
    Ref<BNFNode> sheetName = b.Choice(u"WORKSHEET_NAME", true);
    Ref<BNFNode> quotedSheet = b.Sequence(u"QUOTED_WORKSHEET_NAME");
    Ref<BNFNode> quotedParts = b.Wrapper(u"QUOTED_WORKSHEET_NAME_PARTS");
    Ref<BNFNode> quotedPart = b.Choice(u"QUOTED_WORKSHEET_NAME_PART");
    Ref<BNFNode> quotedQuotes = b.Sequence(u"QUOTED_SINGLE_QUOTES");
    B::Attach<RefCellCreator>(localRef);
    B::Attach<ExternalRefCellCreator>(externalRef);
    B::Attach<AreaCellCreator>(localArea);
    B::Attach<ExternalAreaCellCreator>(externalArea);
    // Every area form needs a colon, so a single cell such as Sheet1!A1 fails here and is left to
    // the REFERENCE rule.
    B::Add(area, externalArea);
    B::Add(area, localArea);
    B::Add(externalArea, sheetName);
    B::Char(externalArea, u'!');
    B::Add(externalArea, localArea);
    B::Add(localArea, localRange);
    B::Add(localArea, columnRange);
    B::Add(localArea, rowRange);
    // Both ends of a range use the same terminal, giving A1:B2, A:C and 1:3. A mixture such as
    // A1:C fits none of the three rules.
    for (auto [range, part] : { std::pair<BNFNode*, BNFBase*>(localRange.get(), localRef.get()),
             std::pair<BNFNode*, BNFBase*>(columnRange.get(), colRef.get()),
             std::pair<BNFNode*, BNFBase*>(rowRange.get(), rowRef.get()) }) {
        B::Add(*range, *part);
        B::Char(*range, u':');
        B::Add(*range, *part);
    }
    // Files write a reference to a deleted place with its sheet kept.
    Ref<BNFNode> deletedRef = b.Sequence(u"DELETED_REFERENCE", true);
    B::Attach<DeletedReferenceCellCreator>(deletedRef);
    B::Add(deletedRef, sheetName);
    B::Char(deletedRef, u'!');
    B::Text(deletedRef, u"#REF!");
    B::Add(reference, externalRef);
    B::Add(reference, deletedRef);
    B::Add(reference, localRef);
    // Names come last, so text that can be read as a cell, such as A1, is tried as a cell before
    // it is tried as a defined name.
    B::Add(reference, definedNameNode);
    B::Add(externalRef, sheetName);
    B::Char(externalRef, u'!');
    B::Add(externalRef, localRef);
    B::Add(sheetName, unquotedSheet);
    B::Add(sheetName, quotedSheet);
    B::Char(quotedSheet, u'\'');
    B::Add(quotedSheet, quotedParts);
    B::Char(quotedSheet, u'\'');
    B::Add(quotedParts, quotedPart, kOneOrMore);
    // The two ranges leave out 0x0027, the apostrophe, because a single one ends the quoted name.
    // An apostrophe inside the name is doubled and matched by QUOTED_SINGLE_QUOTES: in 'It''s'!A1
    // the parts are I, t, the pair and s.
    quotedPart->AddCharRangeSubNode(0x0001, 0x0026, true);
    quotedPart->AddCharRangeSubNode(0x0028, 0xFFFF, true);
    B::Add(quotedPart, quotedQuotes);
    B::Char(quotedQuotes, u'\'');
    B::Char(quotedQuotes, u'\'');

    // Table references.
    Ref<BNFNode> table = b.Choice(u"TABLE_REFERENCE", true);
    B::Attach<TableReferenceCreator>(table);
    Ref<BNFNode> fullTable = b.Sequence(u"FULL_TABLE_REFERENCE", true);
    Ref<BNFNode> tableCell = b.Sequence(u"TABLE_CELL_REFERENCE", true);
    Ref<BNFNode> tableColumn = b.Sequence(u"TABLE_COLUMN_REFERENCE", true);
    Ref<BNFNode> tableRow = b.Sequence(u"TABLE_ROW_REFERENCE", true);
    Ref<BNFNode> tableRange = b.Sequence(u"TABLE_RANGE_REFERENCE", true);
    // One column in a second pair of brackets (T[[Qty ]]), as files write a
    // column whose name has spaces at its ends or characters to escape.
    Ref<BNFNode> tableBracketed = b.Sequence(u"TABLE_BRACKETED_COLUMN_REFERENCE", true);
    // In order the forms are T[], T[[row],[column]], T[column], T[[row],[first]:[last]],
    // T[[first]:[last]] and T[[column]]. The cell and row forms start alike; the cell form needs a
    // closing bracket after its column, so a colon there leaves the text to the row form.
    for (BNFNode* form :
        { fullTable.get(), tableCell.get(), tableColumn.get(), tableRow.get(), tableRange.get(), tableBracketed.get() })
        B::Add(table, *form);
    B::Add(fullTable, tableName(u"FULL_TABLE_REFERENCE_TABLE_NAME"));
    B::Char(fullTable, u'[');
    B::Char(fullTable, u']');
    auto bracketedName = [&](BNFNode& rule, std::u16string_view name) {
        B::Char(rule, u'[');
        B::Add(rule, bracketName(name));
        B::Char(rule, u']');
    };
    B::Add(tableCell, tableName(u"TABLE_CELL_REFERENCE_TABLE_NAME"));
    B::Char(tableCell, u'[');
    bracketedName(tableCell, u"TABLE_CELL_REFERENCE_ROW_NAME");
    // The comma in a table reference is fixed and does not follow listSeparator, so this form is
    // written alike in both grammars.
    B::Char(tableCell, u',');
    bracketedName(tableCell, u"TABLE_CELL_REFERENCE_COLUMN_NAME");
    B::Char(tableCell, u']');
    B::Add(tableColumn, tableName(u"TABLE_COLUMN_REFERENCE_TABLE_NAME"));
    bracketedName(tableColumn, u"TABLE_COLUMN_REFERENCE_COLUMN_NAME");
    B::Add(tableRow, tableName(u"TABLE_ROW_REFERENCE_TABLE_NAME"));
    B::Char(tableRow, u'[');
    bracketedName(tableRow, u"TABLE_ROW_REFERENCE_ROW_NAME");
    B::Char(tableRow, u',');
    bracketedName(tableRow, u"TABLE_ROW_REFERENCE_COLUMN_NAME_1");
    B::Char(tableRow, u':');
    bracketedName(tableRow, u"TABLE_ROW_REFERENCE_COLUMN_NAME_2");
    B::Char(tableRow, u']');
    B::Add(tableRange, tableName(u"TABLE_RANGE_REFERENCE_TABLE_NAME"));
    B::Char(tableRange, u'[');
    bracketedName(tableRange, u"TABLE_RANGE_REFERENCE_COLUMN_NAME_1");
    B::Char(tableRange, u':');
    bracketedName(tableRange, u"TABLE_RANGE_REFERENCE_COLUMN_NAME_2");
    B::Char(tableRange, u']');
    B::Add(tableBracketed, tableName(u"TABLE_BRACKETED_COLUMN_REFERENCE_TABLE_NAME"));
    B::Char(tableBracketed, u'[');
    bracketedName(tableBracketed, u"TABLE_BRACKETED_COLUMN_REFERENCE_COLUMN_NAME");
    B::Char(tableBracketed, u']');

    // Constants inside formulas.
    Ref<BNFNode> formulaConstant = b.Choice(u"FORMULA_CONSTANT", true);
    Ref<BNFNode> quotedString = b.Sequence(u"QUOTED_STRING_CONSTANT");
    B::Attach<QuotedStringConstantCellCreator>(quotedString);
    Ref<BNFNode> baseConstant = b.Choice(u"BASE_CONSTANT", true);
    Ref<BNFNode> logical = b.Choice(u"LOGICAL_CONSTANT", true);
    B::Attach<LogicalConstantCellCreator>(logical);
    Ref<BNFNode> numberConstant = b.Choice(u"NUMBER_CONSTANT", true);
    Ref<BNFNode> percent = b.Sequence(u"PCNT_CONST");
    B::Attach<PercentageConstantCellCreator>(percent);
    Ref<BNFNode> engineering = b.Sequence(u"ENGINEERING_CONST");
    B::Attach<NumberConstantCellCreator>(engineering);
    Ref<BNFNode> exponentSign = b.Wrapper(u"ENGINEERING_SIGN_VALUE");
    Ref<BNFNode> exponentDigit = b.Wrapper(u"ENGINEERING_INT_CONST_VALUE");
    Ref<BNFNode> error = b.Choice(u"ERROR_CONSTANT", true);
    B::Attach<ErrorCellCreator>(error);
    Ref<BNFNode> array = b.Sequence(u"ARRAY", true);
    B::Attach<ArrayCellCreator>(array);
    Ref<BNFNode> arrayRows = b.Sequence(u"ARRAY_ROWS");
    Ref<BNFNode> arrayRowsX = b.Sequence(u"ARRAY_ROWS_X");
    Ref<BNFNode> arrayRow = b.Wrapper(u"ARRAY_ROW");
    Ref<BNFNode> arrayValues = b.Sequence(u"ARRAY_VALUES");
    Ref<BNFNode> arrayValuesX = b.Sequence(u"ARRAY_VALUES_X");
    Ref<BNFNode> arrayValue = b.Choice(u"ARRAY_VALUE");
    B::Add(formulaConstant, quotedString);
    B::Add(formulaConstant, baseConstant);
    B::Add(formulaConstant, array);
    B::Char(quotedString, u'"');
    B::Add(quotedString, stringConstant);
    B::Char(quotedString, u'"');
    B::Add(baseConstant, logical);
    B::Add(baseConstant, numberConstant);
    B::Add(baseConstant, error);
    B::Text(logical, u"TRUE");
    B::Text(logical, u"FALSE");
    // All three alternatives begin with NUM_CONST, so the longer ones go first: 50% and 1E5 are
    // tried whole before the plain number could take just 50 or 1.
    B::Add(numberConstant, percent);
    B::Add(numberConstant, engineering);
    B::Add(numberConstant, numConst);
    B::Add(percent, numConst);
    B::Char(percent, u'%');
    B::Add(engineering, numConst);
    B::OneOf(engineering, u"Ee");
    B::Optional(engineering, exponentSign);
    // At least one digit is required, so 1E and 1E+ are not exponent numbers, while 1E5 and 1E-05
    // are.
    B::Add(engineering, exponentDigit, kOneOrMore);
    B::OneOf(exponentSign, u"+-");
    exponentDigit->AddCharRangeSubNode(u'0', u'9', true);
    for (std::u16string_view text :
        { u"#NULL!", u"#DIV/0!", u"#VALUE!", u"#REF!", u"#NAME?", u"#NUM!", u"#N/A", u"#GETTING_DATA" })
        B::Text(error, text);
    B::Char(array, u'{');
    B::Add(array, arrayRows);
    B::Char(array, u'}');
    B::Add(arrayRows, arrayRow);
    // Rows are separated by a semicolon in both grammars. For {1,2;3,4} the first row holds 1 and
    // 2, and one repeat of this part supplies 3 and 4.
    B::Repeat(arrayRows, arrayRowsX);
    B::Char(arrayRowsX, u';');
    B::Add(arrayRowsX, arrayRow);
    // The values are optional, so {} also matches, as an array with one empty row.
    B::Optional(arrayRow, arrayValues);
    B::Add(arrayValues, arrayValue);
    B::Repeat(arrayValues, arrayValuesX);
    B::Char(arrayValuesX, listSeparator);
    B::Add(arrayValuesX, arrayValue);
    // Array elements can only be constants or quoted strings. References, calls and nested arrays
    // have no rule here.
    B::Add(arrayValue, baseConstant);
    B::Add(arrayValue, quotedString);

    // The operands of a term, in the order they are tried: functions before
    // plain references, so LOG10(100) is a call.
    for (BNFNode* operand : { unary.get(), area.get(), function.get(), table.get(), reference.get(),
             formulaConstant.get(), bracketed.get() })
        B::Add(term, *operand);

    // Cell constants.
    if (!definedName) {
        // These rules are for text typed without an equals sign. They share the constant and
        // number nodes made above, so a change to those affects formulas and plain entries alike.
        Ref<BNFNode> constant = b.Choice(u"CONSTANT", true);
        Ref<BNFNode> currency = b.Choice(u"CURRENCY_CONST");
        B::Attach<CurrencyConstantCellCreator>(currency);
        Ref<BNFNode> currency1 = b.Sequence(u"CRNCY_CONST_1");
        Ref<BNFNode> currency2 = b.Sequence(u"CRNCY_CONST_2");
        Ref<BNFNode> currency3 = b.Sequence(u"CRNCY_CONST_3");
        Ref<BNFNode> sign = b.Choice(u"SIGN");
        Ref<BNFNode> dateTime = b.Choice(u"DATE_TIME_CONSTANT", true);
        B::Attach<DateCellCreator>(dateTime);
        Ref<BNFNode> timestamp = b.Sequence(u"TIMESTAMP_CONSTANT");
        Ref<BNFNode> date = b.Choice(u"DATE_CONSTANT");
        Ref<BNFNode> time = b.Choice(u"TIME_CONSTANT");

        // Builds a number of one or two digits: 7, 07 and 31 all match. The grammar checks digits
        // and not values, so 45 fits the DAY rule as well.
        auto twoDigits = [&](std::u16string_view name, std::u16string_view secondName) {
            Ref<BNFNode> second = b.Wrapper(secondName);
            second->AddCharRangeSubNode(u'0', u'9', false);
            Ref<BNFNode> rule = b.Sequence(name);
            rule->AddCharRangeSubNode(u'0', u'9', true);
            rule->AddSubNode(second, BNFSubNodeHolder::kRepeatOptional, false, false);
            return rule;
        };
        // Builds a run of exactly count digits. Only the first digit is added with the flag on, in
        // the same way as in twoDigits.
        auto digits = [&](std::u16string_view name, int count) {
            Ref<BNFNode> rule = b.Sequence(name);
            for (int i = 0; i < count; ++i)
                rule->AddCharRangeSubNode(u'0', u'9', i == 0);
            return rule;
        };
        Ref<BNFNode> day = twoDigits(u"DAY", u"DAY_1");
        Ref<BNFNode> month = twoDigits(u"MONTH", u"MONTH_1");
        Ref<BNFNode> year = b.Choice(u"YEAR");
        // The longest form goes first, since the two-digit rule would otherwise take 20 from 2024.
        // There is no rule for three digits.
        B::Add(year, digits(u"YEAR_4", 4));
        B::Add(year, digits(u"YEAR_2", 2));
        B::Add(year, digits(u"YEAR_1", 1));
        // Adds three layouts for one separator: day, month, year, then year, month, day, then day
        // and month. With a slash, 3/4/2020 fits the first. 2020/4/3 fails there because DAY takes
        // 20 and then finds a digit where the separator should be, so it is read by the second.
        auto addDateRules = [&](char16_t separator, std::u16string_view dmy, std::u16string_view ydm,
                                std::u16string_view dm) {
            Ref<BNFNode> ruleDMY = b.Sequence(dmy);
            Ref<BNFNode> ruleYDM = b.Sequence(ydm);
            Ref<BNFNode> ruleDM = b.Sequence(dm);
            for (auto [rule, parts] :
                { std::pair<BNFNode*, std::array<BNFNode*, 3>>(ruleDMY.get(), { day.get(), month.get(), year.get() }),
                    std::pair<BNFNode*, std::array<BNFNode*, 3>>(ruleYDM.get(), { year.get(), month.get(), day.get() }),
                    std::pair<BNFNode*, std::array<BNFNode*, 3>>(ruleDM.get(), { day.get(), month.get(), nullptr }) }) {
                // The null entry of the two-part layout ends the loop early. The separator goes
                // before every part except the first.
                for (size_t i = 0; i < parts.size() && parts[i]; ++i) {
                    if (i > 0)
                        B::Char(*rule, separator);
                    B::Add(*rule, *parts[i]);
                }
            }
            B::Add(date, ruleDMY);
            B::Add(date, ruleYDM);
            // Added last because 3/4 is also the start of 3/4/2020; tried earlier, it would match
            // before the year was looked at.
            B::Add(date, ruleDM);
        };
        addDateRules(MobileHelper::get_cDateSeparator1(), u"DATE_DMY_1_CONST", u"DATE_YDM_1_CONST", u"DATE_DM_1_CONST");
        // A zero separator means that there is no second one, and its rules are left out.
        if (const char16_t separator2 = MobileHelper::get_cDateSeparator2())
            addDateRules(separator2, u"DATE_DMY_2_CONST", u"DATE_YDM_2_CONST", u"DATE_DM_2_CONST");

        Ref<BNFNode> time1 = b.Sequence(u"TIME_CONSTANT_1");
        Ref<BNFNode> time2 = b.Sequence(u"TIME_CONSTANT_2");
        Ref<BNFNode> colonSecond = b.Sequence(u"COLON_SECOND");
        Ref<BNFNode> hour = twoDigits(u"HOUR", u"HOUR_1");
        Ref<BNFNode> minute = twoDigits(u"MINUTE", u"MINUTE_1");
        Ref<BNFNode> second = twoDigits(u"SECOND", u"SECOND_1");
        Ref<BNFNode> amPm = b.Choice(u"AM_PM");
        B::Text(amPm, u"am");
        B::Text(amPm, u"pm");
        B::Add(time1, hour);
        B::Char(time1, u':');
        B::Add(time1, minute);
        // Seconds and the am or pm mark are optional, so 9:30, 9:30:15 and 9:30 pm all match.
        B::Optional(time1, colonSecond);
        B::Optional(time1, amPm);
        B::Add(time2, hour);
        // Without minutes the mark is required. A bare 9 is therefore not a time and is left to
        // the number rules.
        B::Add(time2, amPm);
        B::Char(colonSecond, u':');
        B::Add(colonSecond, second);
        B::Add(time, time1);
        B::Add(time, time2);
        B::Add(timestamp, date);
        timestamp->AddWhitespaceSubNode();
        B::Add(timestamp, time);
        // A timestamp begins with a complete date, so it has to be tried before the date alone.
        B::Add(dateTime, timestamp);
        B::Add(dateTime, date);
        B::Add(dateTime, time);

        Ref<String> symbols = String::Create(u"$\u00A3\u20AC\u00A5\uFFE5");
        Ref<BNFOneOf> currencySymbol = BNFOneOf::Create(Name(u"CURRENCY_SYMBOL").get(), symbols.get());
        Ref<String> suffixes = String::Create(u"\u20AC");
        Ref<BNFOneOf> currencySuffix = BNFOneOf::Create(Name(u"CURRENCY_SYMBOL_SUFFIX").get(), suffixes.get());
        B::OneOf(sign, u"-+");
        // The three layouts are symbol and number ($5), sign, symbol and number (-$5), and number
        // with suffix. Only the euro sign is accepted as a suffix, while five symbols may stand in
        // front.
        B::Add(currency1, currencySymbol);
        B::Add(currency1, numConst);
        B::Add(currency2, sign);
        B::Add(currency2, currencySymbol);
        B::Add(currency2, unsignedNumConst);
        B::Add(currency3, numConst);
        B::Add(currency3, currencySuffix);
        B::Add(currency, currency1);
        B::Add(currency, currency2);
        B::Add(currency, currency3);
        // Dates are tried before numbers because they start with digits too: 3/4 should be seen as
        // day and month, not as a number with something left over.
        B::Add(constant, dateTime);
        B::Add(constant, baseConstant);
        B::Add(constant, currency);
        B::Add(root, constant);
    }

    // Both passes start from the root, so they belong after the last rule has been linked. A rule
    // added later would be missed by them.
    root->AddCircularReferences();
    root->PrepareLookahead();
    return root;
}

// Returns the shared grammar, building it on first use. The slot keeps ownership, so the pointer
// must not be used after the grammar has been replaced or cleaned up.
BNFNode* BNFHelper::GetBNFRootNode(bool forLocale, bool definedName)
{
    return RootSlot(forLocale, definedName).Get([&] { return SetupBNFEx(forLocale, definedName); });
}

// Shows what the slot holds and builds nothing, so the result is null until GetBNFRootNode or the
// setter has filled it. The other three getters work the same way.
BNFNode* BNFHelper::get_pRootForLocale()
{
    return RootSlot(true, false).node.get();
}
// Replaces the cached grammar and breaks the cycles of the old one, which makes the old rules
// unusable for anyone still holding them. Null empties the slot, and the next GetBNFRootNode
// builds again.
void BNFHelper::set_pRootForLocale(BNFNode* root)
{
    RootSlot(true, false).Set(root, true);
}
BNFNode* BNFHelper::get_pRootLocaleAgnostic()
{
    return RootSlot(false, false).node.get();
}
void BNFHelper::set_pRootLocaleAgnostic(BNFNode* root)
{
    RootSlot(false, false).Set(root, true);
}
BNFNode* BNFHelper::get_pDNRootForLocale()
{
    return RootSlot(true, true).node.get();
}
void BNFHelper::set_pDNRootForLocale(BNFNode* root)
{
    RootSlot(true, true).Set(root, true);
}
BNFNode* BNFHelper::get_pDNRootLocaleAgnostic()
{
    return RootSlot(false, true).node.get();
}
void BNFHelper::set_pDNRootLocaleAgnostic(BNFNode* root)
{
    RootSlot(false, true).Set(root, true);
}

// Drops the four formula grammars only; the number, date and time grammars stay cached until
// Reset.
void BNFHelper::CleanupBNF()
{
    for (bool forLocale : { true, false }) {
        for (bool definedName : { true, false })
            RootSlot(forLocale, definedName).Release(true);
    }
}

// Needed after a change of list or date separators, because these are read only while a grammar is
// being built. Pointers taken from the slots earlier must no longer be used.
void BNFHelper::Reset()
{
    CleanupBNF();
    NumberSlot().Release(false);
    for (bool withSingle : { true, false }) {
        DateSlot(withSingle).Release(false);
        TimeSlot(withSingle).Release(false);
    }
}

// ---- Number, date and time entry

BNFBase* BNFHelper::GetBNFNumber()
{
    // A single terminal with the same settings as NUM_CONST in the locale grammar, so typed
    // numbers follow the same rules there and in NumberFromText.
    return NumberSlot().Get([] {
        Ref<BNFNumber> number = BNFNumber::Create(Name(u"NUM_CONST").get(), true, true, false);
        number->SetObjectCreator(NumberConstantCellCreator::Create());
        return RefPtr<BNFBase>(std::move(number));
    });
}

BNFNode* BNFHelper::GetBNFDate(bool withSingle)
{
    return DateSlot(withSingle).Get([&] { return RefPtr<BNFNode>(BNFBaseHelper::CreateBNFDate(withSingle)); });
}

BNFNode* BNFHelper::GetBNFTime(bool withSingle)
{
    return TimeSlot(withSingle).Get([&] { return RefPtr<BNFNode>(BNFBaseHelper::CreateBNFTime(withSingle)); });
}

// Reads the trimmed text as a number in the locale's form. The output is written only on success,
// and it may be null when the caller just wants to know whether the text is a number.
bool BNFHelper::NumberFromText(const String* text, double* number)
{
    if (!text)
        return false;
    Ref<MutableString> trimmed = MobileHelper::TrimString(text);
    if (trimmed->IsEmpty())
        return false;
    BNFBase* node = GetBNFNumber();
    Ref<BNFStream> stream = BNFStream::Create(trimmed.get());
    BNFStack stack;
    Ref<BNFResult> result = BNFResult::Create();
    BNFParseState state(stream.get(), &stack, result.get(), 1, true);
    if (!node->Match(state))
        return false;
    // Matching fills the result's details, but the node it belongs to is set by hand. It has to be
    // in place before CreateObject is called.
    result->m_pNode = node;
    RefPtr<Object> built = result->CreateObject(trimmed.get(), nullptr);
    // A match is not enough: if the creator returned anything but number content, the text does
    // not count as a number.
    auto* value = DynamicCast<CellNumberContent>(built.get());
    if (!value)
        return false;
    if (number)
        *number = value->GetValue();
    return true;
}

// Matches against the cached grammar for this value of withSingle, so repeated calls do not build
// a new one. TimeFromText does the same with the time grammar.
RefPtr<Date> BNFHelper::DateFromText(const String* text, bool withSingle, ObjectRef* format)
{
    return BNFBaseHelper::DateFromText(text, GetBNFDate(withSingle), format);
}

RefPtr<Date> BNFHelper::TimeFromText(const String* text, bool withSingle, ObjectRef* format)
{
    return BNFBaseHelper::TimeFromText(text, GetBNFTime(withSingle), format);
}

// ---- From text to a cell

bool BNFHelper::MatchesRoot(BNFNode* root, const String* text)
{
    // Answers only whether the text fits. Unlike ParseContent it does not trim the text or limit
    // its length, so a caller has to do that where it matters.
    if (!root || !text)
        return false;
    Ref<BNFStream> stream = BNFStream::Create(text);
    BNFStack stack;
    // The null result means that no match details are collected and no content is created.
    BNFParseState state(stream.get(), &stack, nullptr, 1, true);
    return root->Match(state) && !stream->IsAborted();
}

namespace {

// The common path behind both ContentFromText variants. A null return means that the text should
// be kept as plain text, and it covers empty, overlong, unmatched and too deeply nested input.
RefPtr<CellContentBase> ParseContent(Worksheet* sheet, const String* text, CellNumberFormat* numberFormat,
    bool forLocale, bool direct, bool* isFormula, RefPtr<CellNumberFormat>* format)
{
    // The outputs get their defaults before the first return, so after any failure the caller sees
    // no formula and its own number format.
    if (isFormula)
        *isFormula = false;
    if (format)
        *format = numberFormat;
    if (!text)
        return nullptr;
    Ref<MutableString> trimmed = MobileHelper::TrimString(text);
    // The length limit applies after trimming, so surrounding blanks do not count. The empty test
    // also guards the call to front() below.
    if (trimmed->IsEmpty() || trimmed->Length() > SpreadsheetLimits::kMaxFormulaLength)
        return nullptr;
    Ref<SpreadsheetBNFCreateObjectCookie> cookie = SpreadsheetBNFCreateObjectCookie::Create(sheet, numberFormat, false);
    RefPtr<CellContentBase> content;
    // File text that starts with an equals sign goes to FileFormulaParser first. If that returns
    // false, the grammar gets the same text, so the direct parser need not handle every formula.
    // Constants and locale text skip it entirely.
    if (!direct || trimmed->View().front() != u'=' || !FileFormulaParser::Parse(trimmed->View(), *cookie, &content)) {
        BNFNode* root = BNFHelper::GetBNFRootNode(forLocale, false);
        Ref<BNFStream> stream = BNFStream::Create(trimmed.get());
        BNFStack stack;
        Ref<BNFResult> result = BNFResult::Create();
        BNFParseState state(stream.get(), &stack, result.get(), 1, true);
        // An aborted stream counts as a failure even if the root reported a match.
        if (!root->Match(state) || stream->IsAborted())
            return nullptr;
        result->m_pNode = root;
        content = DynamicCast<CellContentBase>(result->CreateObject(trimmed.get(), cookie.get()));
    }
    // The text was accepted but produced no cell content, so it becomes string content. This holds
    // the trimmed text, unlike the null returns, after which CellFromText stores the original.
    if (!content)
        content = adoptRef(new CellStringContent(nullptr, trimmed.get(), false));
    // Has to run before the depth check, which then measures the tree with its precedences set. A
    // depth equal to kMaxFormulaDepth is still accepted.
    WorkbookHelper::SetupCellContentOperatorPrecedences(content.get());
    // A tree too deep to walk safely, and a constant too large for a number,
    // stay text.
    if (WorkbookHelper::GetContentDepth(content.get(), SpreadsheetLimits::kMaxFormulaDepth)
        > SpreadsheetLimits::kMaxFormulaDepth)
        return nullptr;
    // Tells a typed error from a failed number. For #N/A the text itself names an error, so the
    // content stays. If 1E999 comes out as error content, its text names no error and null is
    // returned. Formulas are exempt.
    if (!cookie->IsFormula() && DynamicCast<CellErrorContent>(content.get())
        && WorkbookHelper::ErrorTypeFromString(trimmed.get()) == 0)
        return nullptr;
    if (isFormula)
        *isFormula = cookie->IsFormula();
    // Taken from the cookie only now, because creators may have changed the format while building
    // the content.
    if (format)
        *format = cookie->GetFormat();
    return content;
}

} // namespace

// Uses the direct parser only for text that is not in locale form, since its separators do not
// depend on the user's settings.
RefPtr<CellContentBase> BNFHelper::ContentFromText(Worksheet* sheet, const String* text, CellNumberFormat* numberFormat,
    bool forLocale, bool* isFormula, RefPtr<CellNumberFormat>* format)
{
    return ParseContent(sheet, text, numberFormat, forLocale, !forLocale, isFormula, format);
}

// Gives the same kind of result as ContentFromText but goes through the grammar even for file
// formulas.
RefPtr<CellContentBase> BNFHelper::ContentFromTextThroughGrammar(Worksheet* sheet, const String* text,
    CellNumberFormat* numberFormat, bool forLocale, bool* isFormula, RefPtr<CellNumberFormat>* format)
{
    return ParseContent(sheet, text, numberFormat, forLocale, false, isFormula, format);
}

// Always returns a cell. Text that gives no content, including null, is stored as it came, and in
// that case numberFormat is not applied.
Ref<Cell> BNFHelper::CellFromText(Worksheet* sheet, const String* text, CellNumberFormat* numberFormat, bool forLocale)
{
    Ref<Cell> cell = Cell::Create(sheet);
    bool isFormula = false;
    RefPtr<CellNumberFormat> implied;
    RefPtr<CellContentBase> content = ContentFromText(sheet, text, numberFormat, forLocale, &isFormula, &implied);
    if (!content) {
        cell->SetValue(text, nullptr, 1, 0);
        return cell;
    }
    cell->SetContent(content.get(), isFormula);
    RefPtr<CellNumberFormat> chosen;
    if (isFormula) {
        // A formula's own preference wins over the caller's format, which serves as the fallback.
        // A constant instead uses the format that came out of parsing, such as one set for a date.
        chosen = content->GetPreferredNumberFormat(nullptr);
        if (!chosen)
            chosen = numberFormat;
    } else {
        chosen = implied;
    }
    if (chosen) {
        // The change is made on a copy of the cell's current format, so its other settings are
        // kept. When no format was chosen, the new cell's format is left as it is.
        Ref<MutableCellFormat> format = MutableCellFormat::Create(cell->GetFormat());
        format->SetNumberFormat(chosen.get());
        cell->SetFormatEx(format.get(), false);
    }
    return cell;
}

} // namespace kelmo
