/*
 * Finds the A1 references in a formula or a reference list and rewrites the text when they move.
 * The scan runs once, on the first call that needs it, and each reference then carries its offset
 * and length in the current text. An edit changes the reference objects first and then splices
 * their new text in, so offsets, lengths and base text must be brought up to date together
 * whenever m_psFormula is replaced. The block and the insert/delete updates share one splice pass,
 * while shifting replaces one reference at a time.
 */
#include "Engine/XLSX/XLSXReferences.h"

#include "Platform/Foundation/Unicode.h"

#include <algorithm>
#include <climits>
#include <optional>

namespace kelmo {

namespace {

// The characters '!', ':' and '$' are left out on purpose, so "Sheet1!$A$1:B2" stays one piece.
bool IsSeparator(char16_t c)
{
    switch (c) {
    case u' ':
    case u'\t':
    case u'\r':
    case u'\n':
    case u'\v':
    case u'\f':
    case 0x00A0:
    case 0x2002:
    case 0x2003:
    case u'%':
    case u'&':
    case u'(':
    case u')':
    case u'*':
    case u'+':
    case u',':
    case u'-':
    case u'/':
    case u';':
    case u'<':
    case u'=':
    case u'>':
    case u'^':
    case u'{':
    case u'}':
        return true;
    default:
        return false;
    }
}

} // namespace

// In "SUM(A1,'My Sheet'!B2)" the piece "SUM" is dropped because "(" follows it, "A1" is found at
// offset 4 with length 2, and "'My Sheet'!B2" at offset 7 with length 13. The space inside the
// quotes does not split the name.
std::vector<Ref<SpreadsheetReference>> XLSXReferences::Scan(String* text)
{
    std::vector<Ref<SpreadsheetReference>> refs;
    if (!text)
        return refs;
    std::u16string_view view = text->View();
    const uint32_t size = static_cast<uint32_t>(view.size());
    bool inString = false;
    bool inName = false;
    bool open = false;
    bool hasString = false;
    uint32_t start = 0;
    // Closes the open piece at end and keeps it if it parses. Two separators in a row call this
    // with nothing open, which does nothing.
    auto offer = [&](uint32_t end) {
        if (!open)
            return;
        open = false;
        // A string literal never reads as a reference; a name before "(" is
        // a function.
        if (hasString || end == start || (end < size && view[end] == u'('))
            return;
        if (RefPtr<SpreadsheetReference> ref = SpreadsheetReference::ParseReference(false, text, start, end - start))
            refs.push_back(ref.releaseNonNull());
    };
    for (uint32_t i = 0; i < size; ++i) {
        char16_t c = view[i];
        if (inString) {
            if (c == u'"') {
                // A doubled quote is an escaped quote inside the literal, so both characters are
                // skipped and the string goes on.
                if (i + 1 < size && view[i + 1] == u'"')
                    ++i;
                else
                    inString = false;
            }
            continue;
        }
        if (inName) {
            if (c == u'\'') {
                if (i + 1 < size && view[i + 1] == u'\'')
                    ++i;
                else
                    inName = false;
            }
            continue;
        }
        if (IsSeparator(c)) {
            offer(i);
            continue;
        }
        if (!open) {
            open = true;
            hasString = false;
            start = i;
        }
        if (c == u'"') {
            inString = true;
            hasString = true;
        } else if (c == u'\'') {
            inName = true;
        }
    }
    // The last piece has no separator after it. An unclosed string also ends here and is rejected
    // through hasString.
    offer(size);
    return refs;
}

void XLSXReferences::Setup()
{
    if (m_bSetup)
        return;
    m_bSetup = true;
    m_pRefs = Scan(m_psFormula.get());
}

uint32_t XLSXReferences::GetReferenceCount()
{
    Setup();
    return static_cast<uint32_t>(m_pRefs.size());
}

SpreadsheetReference* XLSXReferences::GetReference(uint32_t index)
{
    Setup();
    return index < m_pRefs.size() ? m_pRefs[index].get() : nullptr;
}

// Calls change on each valid reference that belongs to the edited sheet; change alters the
// reference and says whether it did. A reference that names a sheet takes part only if the name
// matches, so with a null sheetName only those without a sheet can move.
template <typename Change> bool XLSXReferences::DoUpdate(bool onEditedSheet, const String* sheetName, Change change)
{
    Setup();
    // New texts first, then one splice pass: a list of many items stays
    // linear.
    std::vector<std::optional<std::u16string>> texts(m_pRefs.size());
    bool changed = false;
    for (size_t i = 0; i < m_pRefs.size(); ++i) {
        SpreadsheetReference& ref = *m_pRefs[i];
        if (!ref.IsValid())
            continue;
        MutableString* sheet = ref.GetWorksheetName();
        bool takesPart = sheet ? (sheetName && SameSheetName(sheet->View(), sheetName->View())) : onEditedSheet;
        if (!takesPart || !change(ref))
            continue;
        // The old text is still in place here, since m_psFormula is replaced only after the second
        // pass; RenderChanged needs it to keep the sheet prefix.
        std::u16string_view whole = m_psFormula->View();
        const size_t begin = std::min<size_t>(ref.GetOffset(), whole.size());
        texts[i] = RenderChanged(
            ref, whole.substr(begin, std::min<size_t>(ref.GetLength(), whole.size() - begin)), m_bSqRef);
        changed = true;
    }
    if (!changed)
        return false;
    std::u16string_view formula = m_psFormula->View();
    const size_t size = formula.size();
    std::u16string next;
    next.reserve(size + 16);
    std::vector<Ref<SpreadsheetReference>> kept;
    kept.reserve(m_pRefs.size());
    std::vector<std::pair<size_t, size_t>> places;
    size_t cursor = 0;
    for (size_t i = 0; i < m_pRefs.size(); ++i) {
        SpreadsheetReference& ref = *m_pRefs[i];
        // Clamping to cursor keeps the copy moving forward even if two references overlap or an
        // offset lies past the end.
        const size_t begin = std::clamp<size_t>(ref.GetOffset(), cursor, size);
        const size_t end = std::clamp<size_t>(size_t(ref.GetOffset()) + ref.GetLength(), begin, size);
        next.append(formula.substr(cursor, begin - cursor));
        cursor = end;
        std::u16string_view text = texts[i] ? std::u16string_view(*texts[i]) : formula.substr(begin, end - begin);
        // In "A1 B2 C3" losing B2, the space before it is popped and "A1 C3" remains. If A1 goes,
        // nothing precedes it, so the space after it is skipped and "B2 C3" remains.
        if (m_bSqRef && text.empty()) {
            // An emptied item takes one separating space with it.
            if (!next.empty() && next.back() == u' ')
                next.pop_back();
            else if (cursor < size && formula[cursor] == u' ')
                ++cursor;
        }
        const size_t at = next.size();
        next.append(text);
        // A reference that has just become invalid leaves the list; in a formula its "#REF!" stays
        // as ordinary text.
        if (!ref.IsValid() && texts[i])
            continue;
        ref.SetLength(static_cast<uint32_t>(text.size()));
        places.push_back({ kept.size(), at });
        kept.push_back(m_pRefs[i]);
    }
    next.append(formula.substr(std::min(cursor, size)));
    // The view named formula points into the old string, so everything needed from it has been
    // copied by now. Offsets and base text are set afterwards because they describe the new
    // string.
    m_psFormula = String::Create(std::move(next));
    for (const auto& [index, at] : places) {
        kept[index]->SetOffset(static_cast<uint32_t>(at));
        kept[index]->SetBaseText(m_psFormula.get());
    }
    m_pRefs = std::move(kept);
    return true;
}

std::u16string XLSXReferences::RenderChanged(SpreadsheetReference& ref, std::u16string_view original, bool list)
{
    Ref<MutableString> text = ref.RenderText(!list);
    if (list || ref.IsValid())
        return std::u16string(text->View());
    // The last '!' is the one that ends the sheet name, as a quoted name may hold others:
    // "'a!b'!C3" becomes "'a!b'!#REF!".
    const size_t bang = original.rfind(u'!');
    if (bang == std::u16string_view::npos)
        return std::u16string(text->View());
    return std::u16string(original.substr(0, bang + 1)) + u"#REF!";
}

bool XLSXReferences::SameSheetName(std::u16string_view a, std::u16string_view b)
{
    if (a == b)
        return true;
    if (a.empty() || b.empty())
        return false;
    return Unicode::FoldCase(a) == Unicode::FoldCase(b);
}

bool XLSXReferences::UpdateReferences(int32_t column1, int32_t row1, int32_t column2, int32_t row2, int32_t columnDelta,
    int32_t rowDelta, bool onEditedSheet, const String* sheetName)
{
    return DoUpdate(onEditedSheet, sheetName,
        [&](SpreadsheetReference& ref) { return ref.Update(column1, row1, column2, row2, columnDelta, rowDelta); });
}

bool XLSXReferences::UpdateReferences(
    int32_t kind, int32_t position, int32_t count, bool onEditedSheet, const String* sheetName)
{
    if (kind < 0 || kind > 3)
        return false;
    return DoUpdate(
        onEditedSheet, sheetName, [&](SpreadsheetReference& ref) { return ref.Update(kind, position, count); });
}

bool XLSXReferences::ShiftReferences(int32_t columnDelta, int32_t rowDelta)
{
    Setup();
    bool changed = false;
    // ReplaceReference corrects the offsets of the references after the replaced one, so those
    // still to be visited keep theirs.
    for (size_t i = m_pRefs.size(); i-- > 0;) {
        SpreadsheetReference& ref = *m_pRefs[i];
        if (!ref.IsValid())
            continue;
        bool moved = false;
        if (!ref.IsRows())
            moved = ref.ShiftHorizontally(columnDelta) || moved;
        // The horizontal move may already have made the reference invalid. It still counts as
        // moved, so its new text is written below.
        if (ref.IsValid() && !ref.IsColumns())
            moved = ref.ShiftVertically(rowDelta) || moved;
        if (!moved)
            continue;
        Ref<MutableString> text = ref.RenderText(!m_bSqRef);
        ReplaceReference(static_cast<uint32_t>(i), text.get());
        changed = true;
    }
    return changed;
}

void XLSXReferences::ReplaceReference(uint32_t index, const String* text)
{
    Setup();
    if (index >= m_pRefs.size())
        return;
    std::u16string_view replacement = text ? text->View() : std::u16string_view();
    std::u16string_view formula = m_psFormula->View();
    SpreadsheetReference& ref = *m_pRefs[index];
    uint32_t begin = std::min<uint32_t>(ref.GetOffset(), static_cast<uint32_t>(formula.size()));
    uint32_t end = std::min<uint32_t>(begin + ref.GetLength(), static_cast<uint32_t>(formula.size()));
    // With "A1 B2 C3" and index 1 emptied, begin goes from 3 to 2 and the text becomes "A1 C3".
    // The shift is then -3, which takes C3 from offset 6 to 3. A sole item has no separator to
    // take.
    if (m_bSqRef && replacement.empty() && m_pRefs.size() >= 2) {
        if (index == 0 && end < formula.size())
            ++end;
        else if (index > 0 && begin > 0)
            --begin;
    }
    std::u16string next;
    next.reserve(formula.size() - (end - begin) + replacement.size());
    next.append(formula.substr(0, begin)).append(replacement).append(formula.substr(end));
    m_psFormula = String::Create(std::move(next));
    const int64_t shift = static_cast<int64_t>(replacement.size()) - static_cast<int64_t>(end - begin);
    ref.SetOffset(begin);
    ref.SetLength(static_cast<uint32_t>(replacement.size()));
    for (size_t i = 0; i < m_pRefs.size(); ++i) {
        m_pRefs[i]->SetBaseText(m_psFormula.get());
        if (i > index)
            m_pRefs[i]->SetOffset(static_cast<uint32_t>(m_pRefs[i]->GetOffset() + shift));
    }
}

// Without references the first column and row come out as INT32_MAX and the last ones as 0, so a
// caller can tell an empty result by first being greater than last. Both ends enter each
// comparison, so their order does not matter.
bool XLSXReferences::GetBounds(int32_t* column1, int32_t* row1, int32_t* column2, int32_t* row2)
{
    Setup();
    int32_t c1 = INT32_MAX, r1 = INT32_MAX, c2 = 0, r2 = 0;
    for (const Ref<SpreadsheetReference>& ref : m_pRefs) {
        c1 = std::min({ c1, ref->GetColMin(), ref->GetColMax() });
        r1 = std::min({ r1, ref->GetRowMin(), ref->GetRowMax() });
        c2 = std::max({ c2, ref->GetColMin(), ref->GetColMax() });
        r2 = std::max({ r2, ref->GetRowMin(), ref->GetRowMax() });
    }
    if (column1)
        *column1 = c1;
    if (row1)
        *row1 = r1;
    if (column2)
        *column2 = c2;
    if (row2)
        *row2 = r2;
    return true;
}

} // namespace kelmo
