#pragma once

// From text to cell contents.
//
// CellFromText turns the text of a cell (typed, or read from a file) into a
// new cell holding a formula tree, a constant or the text itself. The
// formula grammar comes in four variants: the locale's separators or the
// fixed "," and "." of files, and cell texts (formulas and constants) or
// formulas only (defined names, conditional-format expressions). Each
// variant's root is built once per process on first use and keeps the
// separators in effect then until Reset or CleanupBNF releases it. The same
// goes for the lone number node and the date and time entry grammars.

#include "Engine/Base/Grammar/BNFBase.h"
#include "Engine/Base/Grammar/BNFNode.h"
#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"

#include <cstdint>

namespace kelmo {

class Cell;
class CellContentBase;
class CellNumberFormat;
class ObjectRef;
class Worksheet;

// What the object creators receive besides the match: the sheet (borrowed,
// may be none), whether the match was a formula, the relative flag for
// references, and the number format a constant implies (owned; starts as
// the caller's).
class SpreadsheetBNFCreateObjectCookie final : public BNFCreateObjectCookie {
public:
    static Ref<SpreadsheetBNFCreateObjectCookie> Create(Worksheet* worksheet, CellNumberFormat* format, bool relative);
    ~SpreadsheetBNFCreateObjectCookie() override;

    Worksheet* GetWorksheet() const { return m_pWorksheet; }
    CellNumberFormat* GetFormat() const { return m_pFormat_.get(); }
    // Nothing when given the format held; otherwise replaces it.
    void SetFormat(CellNumberFormat* format);
    bool IsRelative() const { return m_bRelative; }
    bool IsFormula() const { return m_bFormula; }
    void SetFormula(bool formula) { m_bFormula = formula; }
    // Whether the format held is number-like (display type 1, 2, 5, 9, 10
    // or 11), which constants leave in place.
    bool KeepsNumberLikeFormat() const;

private:
    SpreadsheetBNFCreateObjectCookie(Worksheet* worksheet, CellNumberFormat* format, bool relative);

    Worksheet* m_pWorksheet;
    bool m_bFormula = false;
    bool m_bRelative;
    RefPtr<CellNumberFormat> m_pFormat_;
};

class BNFHelper final {
public:
    BNFHelper() = delete;

    // A new free cell of the sheet (which may be none) holding what the text
    // means, owned by the caller; never fails. A text that is no formula and
    // no constant, or an empty or all-space text, is kept as given, as text.
    // A formula whose tree would nest deeper than kMaxFormulaDepth is kept as
    // text too. The cell's number format: for a formula its preferred one or
    // else the one passed; for a constant the one it implies, or else the one
    // passed.
    static Ref<Cell> CellFromText(Worksheet* sheet, const String* text, CellNumberFormat* numberFormat, bool forLocale);
    // The content the text parses to (no cell), the formula flag and the
    // implied format; none when the text matches nothing. For tools and tests.
    // In the file syntax (not forLocale) a formula is read by the direct
    // FileFormulaParser where it can, and by the grammar otherwise; both give
    // the same tree.
    static RefPtr<CellContentBase> ContentFromText(Worksheet* sheet, const String* text, CellNumberFormat* numberFormat,
        bool forLocale, bool* isFormula, RefPtr<CellNumberFormat>* format);
    // ContentFromText through the grammar alone, whatever the syntax: the
    // reference the direct reader is checked against.
    static RefPtr<CellContentBase> ContentFromTextThroughGrammar(Worksheet* sheet, const String* text,
        CellNumberFormat* numberFormat, bool forLocale, bool* isFormula, RefPtr<CellNumberFormat>* format);

    // The cached root of a variant, built on first use (borrowed).
    static BNFNode* GetBNFRootNode(bool forLocale, bool definedName);
    // A new root "EDIT_STR" of one variant, owned by the caller (who breaks
    // its cycles before releasing it).
    static Ref<BNFNode> SetupBNFEx(bool forLocale, bool definedName);
    // Whether the whole text matches a root (white space allowed).
    static bool MatchesRoot(BNFNode* root, const String* text);

    // Releases the four formula roots and the number, date and time nodes;
    // the next use rebuilds them with the separators then in effect.
    static void Reset();
    // Releases the four formula roots only.
    static void CleanupBNF();

    // Slot access. A set releases the node it replaces (breaking a root's
    // cycles first) and takes the new one.
    static BNFNode* get_pRootForLocale();
    static void set_pRootForLocale(BNFNode* root);
    static BNFNode* get_pRootLocaleAgnostic();
    static void set_pRootLocaleAgnostic(BNFNode* root);
    static BNFNode* get_pDNRootForLocale();
    static void set_pDNRootForLocale(BNFNode* root);
    static BNFNode* get_pDNRootLocaleAgnostic();
    static void set_pDNRootLocaleAgnostic(BNFNode* root);

    // The lone number node and the date and time entry grammars (borrowed).
    static BNFBase* GetBNFNumber();
    static BNFNode* GetBNFDate(bool withSingle);
    static BNFNode* GetBNFTime(bool withSingle);
    // The leading number of the trimmed text (12abc reads 12); false for no
    // text, an empty one or one that does not start with a number.
    static bool NumberFromText(const String* text, double* number);
    static RefPtr<Date> DateFromText(const String* text, bool withSingle, ObjectRef* format);
    static RefPtr<Date> TimeFromText(const String* text, bool withSingle, ObjectRef* format);
};

} // namespace kelmo
