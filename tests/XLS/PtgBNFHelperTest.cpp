// Formula text to BIFF8 tokens: each case's text becomes the token bytes
// given and renders back as the text given; texts without a token form
// give no tokens, a reason, and leave the caller's list alone.

#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/XLS/PtgBNFHelper.h"
#include "Engine/XLS/XLSDocument.h"
#include "Engine/XLS/XLSFormulaNames.h"
#include "Engine/XLS/XLSFormulaParser.h"
#include "Engine/XLS/XLSNameRecords.h"
#include "Engine/XLS/XLS_2_5/PtgRecords.h"
#include "Platform/Foundation/Data.h"

#include "XLSTestSupport.h"
#include "XLSWorkbookBuilder.h"

#include <gtest/gtest.h>

using namespace kelmo;
using namespace kelmo::xlstest;

namespace ptgbnfhelpertest {

// A BoundSheet8 whose name is stored in 16-bit characters.
Rec WideSheetRec(const std::u16string& name)
{
    Rec rec { 0x0085, {} };
    PutU32(rec.body, 0);
    rec.body.push_back(0);
    rec.body.push_back(0);
    rec.body.push_back(static_cast<uint8_t>(name.size()));
    rec.body.push_back(1);
    for (char16_t c : name)
        PutU16(rec.body, c);
    return rec;
}

// Sheets "Sheet1", "It's" and one whose name holds a character beyond the
// BMP; no SupBook or ExternSheet, which the first 3-D reference makes.
Ref<XLSDocument> Workbook3()
{
    std::vector<Rec> bound = { BoundSheetRec("Sheet1"), BoundSheetRec("It's"), WideSheetRec(u"\U0001F600x") };
    std::vector<std::vector<Rec>> sheets(3, SheetRecords({}));
    Ref<XLSDocument> document = XLSDocument::Create();
    EXPECT_TRUE(document->ReadWorkbookStream(BuildWorkbook({}, bound, {}, sheets)));
    return document;
}

struct Made {
    bool ok = false;
    std::string hex;
    std::string text;
    std::string reason;
};

Made Make(XLSDocument& document, std::u16string_view formula)
{
    Made made;
    std::vector<Ref<PtgRecord>> tokens;
    Ref<String> text = String::Create(formula);
    made.ok = PtgBNFHelper::PtgRecordsFromText(text.get(), nullptr, &document, tokens, &made.reason);
    if (!made.ok) {
        EXPECT_TRUE(tokens.empty()) << "a refusal leaves the list alone";
        return made;
    }
    Ref<XLSParsedFormula> parsed = XLSParsedFormula::Create(tokens);
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(64);
    uint32_t cce = 0;
    EXPECT_TRUE(parsed->WriteToStreamNoCCE(out.get(), &cce));
    uint32_t count = 0;
    const uint8_t* bytes = out->GetBytes(&count);
    made.hex = ToHex(std::vector<uint8_t>(bytes, bytes + count));
    // The bytes read back as tokens, which render as text.
    RefPtr<XLSParsedFormula> reread = XLSFormulaParser::ParseRgceAndRgcb(bytes, 0, count, cce);
    EXPECT_TRUE(reread) << made.hex;
    Ref<XLSFormulaNames> names = XLSFormulaNames::Create(document);
    XLSPtgRenderContext context;
    context.names = names.get();
    std::u16string rendered;
    if (reread && reread->GetAsText(context, 0, 0, rendered))
        made.text = String::Create(rendered)->UTF8();
    return made;
}

struct Case {
    std::u16string_view formula;
    const char* hex;
    const char* text;
};

void Check(XLSDocument& document, const Case& c)
{
    const std::string formula = String::Create(c.formula)->UTF8();
    Made made = Make(document, c.formula);
    ASSERT_TRUE(made.ok) << formula << ": " << made.reason;
    EXPECT_EQ(made.hex, ToHex(Hex(c.hex))) << formula;
    EXPECT_EQ(made.text, c.text) << formula;
}

TEST(PtgBNFHelper, OperatorsConstantsAndCallsBecomeTokensInReversePolishOrder)
{
    Ref<XLSDocument> document = Workbook3();
    const Case cases[] = {
        { u"1+2*3", "1e01001e02001e03000503", "1+2*3" },
        { u"(1+2)*3", "1e01001e020003151e030005", "(1+2)*3" },
        { u"2^3^2", "1e02001e0300071e020007", "2^3^2" },
        { u"-3", "1e030013", "-3" },
        { u"2*-3", "1e02001e03001305", "2*-3" },
        { u"SUM(-1+2)", "1e0100131e020003220104 00", "SUM(-1+2)" },
        { u"65535", "1effff", "65535" },
        { u"65536", "1f000000000000f040", "65536" },
        { u"1.0", "1f000000000000f03f", "1" },
        { u"0.5", "1f000000000000e03f", "0.5" },
        { u"1E3", "1f0000000000408f40", "1000" },
        { u"5%", "1e050014", "5%" },
        // Exponent forms take a percent too: a large one renders so.
        { u"1E3%", "1f0000000000408f40 14", "1000%" },
        { u"1E+78%", "1f99bf85e2b7452150 14", "1E+78%" },
        { u"$7", "1f0000000000001c40", "7" },
        { u"true", "1d01", "TRUE" },
        { u"\"a\"\"b\"", "1703006122 62", "\"a\"\"b\"" },
        { u"\"\"", "170000", "\"\"" },
        { u"SUM(1,2,3)", "1e01001e02001e0300220304 00", "SUM(1,2,3)" },
        { u"ISNA(1)", "1e0100210200", "ISNA(1)" },
        { u"{1,2;3,4}",
            "6000000000000000 01 0100 01000000000000f03f 010000000000000040 010000000000000840 "
            "010000000000001040",
            "{1,2;3,4}" },
        { u"SUM(A1:C3)", "2500000200 00c002c0 22010400", "SUM(A1:C3)" },
        { u"  1 +  2 ", "1e01001e020003", "1+2" },
        { u"'It''s'!A1", "5a0000 0000 00c0", "'It''s'!A1" },
    };
    for (const Case& c : cases)
        Check(*document, c);
}

TEST(PtgBNFHelper, ReferencesKeepTheirDollarsAndSheetsGetTheirXTI)
{
    Ref<XLSDocument> document = Workbook3();
    const Case cases[] = {
        { u"$B$2+B$2+$B2", "4401000100 4401000140 03 4401000180 03", "$B$2+B$2+$B2" },
        { u"SUM(C3:A1)", "250000020000c002c0220104 00", "SUM(A1:C3)" },
        { u"SUM(A:B)", "250000ffff0040 0140 220104 00", "SUM(A:B)" },
        { u"SUM($A:B)", "250000ffff0000 0140 220104 00", "SUM($A:B)" },
        { u"SUM(2:3)", "2501000200 0080ff80 220104 00", "SUM(2:3)" },
        { u"SUM(2:$3)", "2501000200 0080ff00 220104 00", "SUM(2:$3)" },
        { u"Sheet1!B2*2", "5a000001000 1c01e020005", "Sheet1!B2*2" },
        { u"SUM(sheet1!A1:B2,'\U0001F600x'!C3)", "3b0000 00000100 00c001c0 5a0100 0200 02c0 220204 00",
            "SUM(Sheet1!A1:B2,\U0001F600x!C3)" },
        { u"A1:C3", "250000020000c002c0", "A1:C3" },
        { u"SUM((A1,B1))", "440000 00c0 440000 01c0 10 15 220104 00", "SUM((A1,B1))" },
        { u"IV65536", "44ffff ffc0", "IV65536" },
        // Calls by name: a hidden Lbl for each name, made once, passed
        // first; the engine's functions newer than BIFF8 under "_xlfn.".
        { u"FOO(1,2)", "2301000000 1e0100 1e0200 2203ff00", "FOO(1,2)" },
        { u"IFERROR(1/0,2)", "2302000000 1e0100 1e0000 06 1e0200 2203ff00", "IFERROR(1/0,2)" },
        { u"foo(3)", "2301000000 1e0300 2202ff00", "FOO(3)" },
        { u"RANK.EQ(A1,A1:A4)", "2303000000 440000 00c0 250000 0300 00c0 00c0 2203ff00", "RANK.EQ(A1,A1:A4)" },
        // The table's add-in functions: external names of the add-in link.
        { u"EOMONTH(1,2)", "390200 01000000 1e0100 1e0200 2203ff00", "EOMONTH(1,2)" },
        { u"eomonth(3,4)", "390200 01000000 1e0300 1e0400 2203ff00", "EOMONTH(3,4)" },
        { u"DEC2BIN(10,8)", "390200 02000000 1e0a00 1e0800 2203ff00", "DEC2BIN(10,8)" },
    };
    for (const Case& c : cases)
        Check(*document, c);
    // The sheet references made the workbook's internal SupBook and one XTI
    // for each of the two sheets named; the add-in call, the add-in link's.
    XLSGlobalSubstream* globals = document->GetGlobalSubstream();
    EXPECT_GE(globals->GetSelfSupBookIndex(), 0);
    XLSDocumentRecord* record = globals->GetRecord(XLSGlobalSubstream::kExternSheet);
    ASSERT_TRUE(record);
    EXPECT_EQ(DynamicCast<ExternSheet>(record->GetXLSRecord())->GetNumXTIs(), 3u);
    // The names are hidden function names, in the order first called.
    std::vector<std::u16string> labels;
    for (const Ref<XLSDocumentRecord>& entry : globals->GetRecords()) {
        if (auto* label = DynamicCast<Lbl>(entry->GetXLSRecord())) {
            EXPECT_EQ(label->GetwFlags() & 0x000B, 0x000B);
            labels.push_back(label->Getname());
        }
    }
    EXPECT_EQ(labels, (std::vector<std::u16string> { u"FOO", u"_xlfn.IFERROR", u"_xlfn.RANK.EQ" }));
}

// #REF! where a reference stands is the deleted reference the format's
// own files hold (LibreOffice reads a #REF! constant argument as an empty
// one); with its sheet, the 3-D form on that sheet's XTI. Other errors and
// array elements stay constants.
TEST(PtgBNFHelper, DeletedReferencesBecomeDeletedReferenceTokens)
{
    Ref<XLSDocument> document = Workbook3();
    const Case cases[] = {
        { u"SUM(Sheet1!#REF!)", "5c0000 0000 0000 22010400", "SUM(Sheet1!#REF!)" },
        { u"'It''s'!#REF!+1", "5c0100 0000 0000 1e0100 03", "'It''s'!#REF!+1" },
        { u"#REF!", "4a 0000 0000", "#REF!" },
        { u"SUM(#REF!,A1)", "4a 0000 0000 440000 00c0 22020400", "SUM(#REF!,A1)" },
        { u"#N/A", "1c2a", "#N/A" },
        { u"{#REF!}", "6000000000000000 00 0000 10170000000000 0000", "{#REF!}" },
    };
    for (const Case& c : cases)
        Check(*document, c);
}

TEST(PtgBNFHelper, TextWithoutATokenFormIsRefusedWithItsReason)
{
    Ref<XLSDocument> document = Workbook3();
    const std::u16string longString = u"\"" + std::u16string(256, u'x') + u"\"";
    std::u16string manyArguments = u"SUM(1";
    for (int i = 1; i < 256; ++i)
        manyArguments += u",1";
    manyArguments += u")";
    const std::u16string deep = std::u16string(5000, u'(') + u"1" + std::u16string(5000, u')');
    const struct {
        std::u16string formula;
        const char* reason;
    } cases[] = {
        { u"SUM()", "SUM takes" },
        { u"ISNA(1,2)", "ISNA takes 1 arguments, not 2" },
        { u"{1,2;3}", "differ in length" },
        { u"A100000", "outside a BIFF8 sheet" },
        { u"IW1", "outside a BIFF8 sheet" },
        { u"SUM(A1:IW3)", "outside a BIFF8 sheet" },
        { longString, "BIFF8 stores at most 255" },
        { manyArguments, "arguments, not 256" },
        { deep, "nests too deeply" },
        { u"Nowhere!A1", "no sheet named 'Nowhere'" },
        { u"Nowhere!#REF!", "no sheet named 'Nowhere'" },
        { u"DDE(\"MTX\",\"DATA\",\"A\")", "a link to another program" },
        { u"Sales*2", "no BIFF8 token form" },
        { u"SUM(1,,2)", "no BIFF8 token form" },
        { u"SUM(A1 B1)", "no BIFF8 token form" },
        { u"Sheet1:It!A1", "no BIFF8 token form" },
        { u"[1]Sheet1!A1", "no BIFF8 token form" },
        { u"", "empty" },
    };
    for (const auto& c : cases) {
        Made made = Make(*document, c.formula);
        const std::string formula = String::Create(c.formula)->UTF8().substr(0, 40);
        EXPECT_FALSE(made.ok) << formula;
        EXPECT_NE(made.reason.find(c.reason), std::string::npos) << formula << ": " << made.reason;
    }
    // At the bounds: 255 characters and 255 arguments are stored.
    EXPECT_TRUE(Make(*document, u"\"" + std::u16string(255, u'x') + u"\"").ok);
    std::u16string most = u"SUM(1";
    for (int i = 1; i < 255; ++i)
        most += u",1";
    most += u")";
    Made made = Make(*document, most);
    EXPECT_TRUE(made.ok) << made.reason;
    // An 8,192-character chain is one loop of the grammar, not 4,096 levels.
    std::u16string chain = u"1";
    while (chain.size() < 8190)
        chain += u"+1";
    made = Make(*document, chain);
    EXPECT_TRUE(made.ok) << made.reason;
    // 4,096 PtgInt of three bytes and 4,095 PtgAdd of one, as spaced hex.
    constexpr size_t kBytes = 4096 * 3 + 4095;
    EXPECT_EQ(chain.size(), 8191u);
    EXPECT_EQ(made.hex.size(), kBytes * 3 - 1);
}

} // namespace ptgbnfhelpertest
