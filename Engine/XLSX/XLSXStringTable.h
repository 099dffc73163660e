#pragma once

// The shared-strings part ("sst"): one entry per "si" (an "sstItem" in
// the pre-release namespace, whose new entries take that name), in part
// order. Each
// entry's text is decoded once, when the part is read: the "t" texts of the
// entry, or of its runs, joined. New texts are appended as plain entries
// ("si" with one "t", written escaped, keeping leading and trailing white
// space); a text is shared only with a plain entry of the same text, never
// with a rich one, whose runs carry formatting the new cell did not ask for.
// What a cell shows of an entry is made once per entry, so the cells that
// show one entry share one string. A table read with a way to read its part
// again lets its tree go once the entries are made (the texts are all a
// reader needs) and parses the part again for the first new entry. A rich
// entry keeps its runs' ranges and properties beside its text, read with
// it; the tree is never asked for them.

#include "Engine/Base/XML/XMLDocument.h"
#include "Engine/Spreadsheet/Formats/CellTextRuns.h"
#include "Engine/XLSX/Styles/XLSXFontStyle.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kelmo {

class XLSXStringTableEntry final : public Object {
public:
    // One run of the text as stored: [start, start + length) of the
    // entry's text, and its properties (none: the cell's font).
    struct Run {
        uint32_t start = 0;
        uint32_t length = 0;
        RefPtr<XLSXFontStyle> font;
    };

    static Ref<XLSXStringTableEntry> Create(uint32_t index, Ref<String> text, bool rich)
    {
        return adoptRef(new XLSXStringTableEntry(index, std::move(text), rich));
    }

    uint32_t GetIndex() const noexcept { return m_uiIndex; }
    // The decoded text, borrowed.
    String* GetString() const noexcept { return m_psString.get(); }
    // The entry has runs ("r"), so its text carries formatting.
    bool IsRich() const noexcept { return m_bRich; }
    // The text a cell shows, borrowed: "_xHHHH_" escapes decoded and cut to
    // a cell's limit (SheetLimits::CellTextLength); made on first use.
    String* GetCellText() const;
    // Whether the cell text is shorter than the entry's text was.
    bool IsCellTextCut() const
    {
        GetCellText();
        return m_bCellTextCut;
    }
    // The runs of a rich entry, in order; empty for a plain one.
    const std::vector<Run>& GetRuns() const;
    void SetRuns(std::vector<Run> runs);
    // The model's runs over the cell text, made by the reader once (null
    // until then, and when the runs do not cover the cell text).
    CellTextRuns* GetCellRuns(bool* made) const
    {
        *made = m_pRich && m_pRich->cellRunsMade;
        return m_pRich ? m_pRich->cellRuns.get() : nullptr;
    }
    void SetCellRuns(RefPtr<CellTextRuns> runs) const;

private:
    XLSXStringTableEntry(uint32_t index, Ref<String> text, bool rich)
        : m_uiIndex(index),
          m_psString(std::move(text)),
          m_bRich(rich)
    {
    }

    struct Rich {
        std::vector<Run> runs;
        RefPtr<CellTextRuns> cellRuns;
        bool cellRunsMade = false;
    };

    uint32_t m_uiIndex;
    Ref<String> m_psString;
    bool m_bRich;
    mutable bool m_bCellTextCut = false;
    mutable RefPtr<String> m_psCellText;
    // Only rich entries pay for their runs.
    mutable std::unique_ptr<Rich> m_pRich;
};

class XLSXStringTable final : public Object {
public:
    // An empty table over a new "sst" tree.
    static Ref<XLSXStringTable> CreateEmpty();
    // Parses the part again (the same bytes the first tree came from).
    using Reader = std::function<RefPtr<XMLDocument>()>;
    // The table of a parsed part; null when its root is not "sst" of the
    // SpreadsheetML namespace. With a reader, the tree goes once the entries
    // are made.
    static RefPtr<XLSXStringTable> CreateFromXML(Ref<XMLDocument> document, Reader reader = {});

    // The part's tree, parsed again when it was let go; raises a read error
    // when the part no longer parses.
    XMLDocument* GetXMLDocument();
    // The tree when it is held, without parsing.
    XMLDocument* PeekXMLDocument() const noexcept { return m_pXMLDocument_.get(); }
    uint32_t GetCount() const noexcept { return static_cast<uint32_t>(m_pEntries.size()); }
    // Borrowed; null outside the table.
    XLSXStringTableEntry* GetEntry(int64_t index) const noexcept
    {
        return index >= 0 && static_cast<uint64_t>(index) < m_pEntries.size() ? m_pEntries[index].get() : nullptr;
    }
    // The first plain entry with exactly this text; null when none.
    XLSXStringTableEntry* FindEntry(const String* text) const;
    // The index of a plain entry of this text, appended when there is none
    // ("uniqueCount" + 1); "count" + 1 either way.
    uint32_t GetOrCreateEntry(const String* text);
    // Whether an entry has runs.
    bool HasRichEntries() const noexcept { return m_bRichEntries; }
    // The tree changed since it was read (or the table is new).
    bool IsChanged() const noexcept { return m_bChanged; }

private:
    explicit XLSXStringTable(RefPtr<XMLDocument> document) : m_pXMLDocument_(std::move(document)) { }

    XLSXStringTableEntry& AddEntry(Ref<String> text, bool rich);
    void BumpCount(const char16_t* name);

    std::vector<Ref<XLSXStringTableEntry>> m_pEntries;
    // Plain entries by text (views of the entries' own strings), the first
    // of equal texts; built on the first look-up, so a table only read
    // never pays for it.
    mutable std::unordered_map<std::u16string_view, uint32_t> m_plainIndex;
    mutable bool m_bIndexed = false;
    RefPtr<XMLDocument> m_pXMLDocument_;
    Reader m_reader;
    std::u16string m_prefix;
    // The local name of an entry: "si", or "sstItem" in the pre-release
    // namespace.
    std::u16string_view m_entryName = u"si";
    bool m_bChanged = false;
    bool m_bRichEntries = false;
};

} // namespace kelmo
