#pragma once

// Formula text to BIFF8 tokens. The text is the model's edit text of a
// formula (no leading "=", "," between arguments, "." as decimal point); a
// grammar of its own, smaller than the model's, matches it and its object
// creators turn the match into tokens in reverse Polish order. Text the
// grammar does not match, or whose match cannot be stored (a sheet the
// workbook lacks, a cell past the BIFF8 sheet, an argument count outside a
// function's bounds), gives no tokens and a reason.

#include "Engine/Base/Grammar/BNFBase.h"
#include "Engine/Base/Grammar/BNFNode.h"
#include "Engine/XLS/XLSFormulaRecords.h"

#include <string>
#include <string_view>
#include <vector>

namespace kelmo {

class BNFResult;
class XLSDocument;
class XLSWorksheet;

// The tokens a creator made, in order; the caller owns the list.
class PtgRecordList final : public Object {
public:
    static Ref<PtgRecordList> Create() { return adoptRef(new PtgRecordList()); }
    std::vector<Ref<PtgRecord>> m_records;

private:
    PtgRecordList() = default;
};

// What every creator receives: the sheet whose cell is being set (borrowed,
// may be none), through which it reaches the workbook; and the first reason
// a creator gave up, reported to the user.
class PtgBNFCreateObjectCookie final : public BNFCreateObjectCookie {
public:
    static Ref<PtgBNFCreateObjectCookie> init(XLSWorksheet* sheet)
    {
        return adoptRef(new PtgBNFCreateObjectCookie(sheet));
    }
    XLSWorksheet* Getworksheet() const { return m_worksheet; }
    void Setworksheet(XLSWorksheet* sheet) { m_worksheet = sheet; }
    // The workbook: the sheet's, or one given for a formula outside any sheet.
    XLSDocument* GetDocument() const;
    void SetDocument(XLSDocument* document) { m_document = document; }
    // Keeps the first reason only: it names the innermost failure.
    void Fail(std::string reason)
    {
        if (m_reason.empty())
            m_reason = std::move(reason);
    }
    const std::string& GetReason() const { return m_reason; }

private:
    explicit PtgBNFCreateObjectCookie(XLSWorksheet* sheet) : m_worksheet(sheet) { }
    XLSWorksheet* m_worksheet;
    XLSDocument* m_document = nullptr;
    std::string m_reason;
};

// The base of the creators: CreateObject answers a PtgRecordList or none.
class PtgRecordCreator : public BNFObjectCreator {
public:
    void Output(const String*, BNFResult*, int32_t) override { }
    // A new list holding the token.
    static Ref<PtgRecordList> PtgRecordToArray(Ref<PtgRecord> token);

protected:
    PtgRecordCreator() = default;
};

class PtgBNFHelper final {
public:
    PtgBNFHelper() = delete;

    // Appends the tokens of the whole text (white space around and between
    // items allowed) to records and answers true; false leaves records as
    // they were and, when reason is given, says why.
    static bool PtgRecordsFromText(
        const String* text, XLSWorksheet* sheet, std::vector<Ref<PtgRecord>>& records, std::string* reason = nullptr);
    // The same against a workbook without a sheet (tests, tools).
    static bool PtgRecordsFromText(const String* text, XLSWorksheet* sheet, XLSDocument* document,
        std::vector<Ref<PtgRecord>>& records, std::string* reason);

    // The root, built on first call (borrowed).
    static BNFNode* SetupBNF();
    static BNFNode* get_pRoot();
    static void set_pRoot(BNFNode* root);
    // Breaks the grammar's cycles and lets it go; the next use builds it again.
    static void Reset();

    // The sheet name of a WORKSHEET_NAME match: an unquoted one trimmed, a
    // quoted one between its apostrophes with "''" read as "'".
    static Ref<String> GetWorksheetName(BNFResult* match, const String* text);
};

} // namespace kelmo
