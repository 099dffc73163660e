#include "Engine/XLSX/XLSXStringTable.h"

#include "Engine/Base/XML/XMLNamespaceScope.h"
#include "Engine/OpenXML/OpenXMLHelper.h"
#include "Engine/OpenXML/OpenXMLNamespaces.h"
#include "Engine/SpreadsheetBase/SheetLimits.h"
#include "Engine/XLSX/XLSXTextEscapes.h"
#include "Engine/XLSX/XLSXXMLHelper.h"
#include "Platform/Foundation/Exception.h"

#include <charconv>

namespace kelmo {

namespace {

// Run properties read once per distinct form: a table's runs mostly repeat
// a few.
class RunFonts {
public:
    XLSXFontStyle* Of(const XMLTag& properties, const XLSXFontStyle::NameTest& is)
    {
        Ref<XLSXFontStyle> font = XLSXFontStyle::CreateFromRunProperties(properties, is);
        std::u16string key = font->MatchKey();
        key += u'|';
        key += char16_t(font->GetPresenceMask() & 0xFFFF);
        auto found = m_fonts.try_emplace(std::move(key), font);
        return found.first->second.get();
    }

private:
    std::unordered_map<std::u16string, Ref<XLSXFontStyle>> m_fonts;
};

// The "t" texts under tag (its own "t" children, or those of its "r" runs),
// decoded and joined; rich tells whether runs were met. Each piece of text
// is a run of runs, with the properties of its "r" ("rPr").
void AppendEntryText(XMLNamespaceScope& scope, const XMLTag& si, std::u16string_view uri, std::u16string& out,
    bool& rich, std::vector<XLSXStringTableEntry::Run>& runs, RunFonts& fonts)
{
    const XLSXFontStyle::NameTest is
        = [&scope, uri](const XMLTag& tag, std::u16string_view local) { return scope.NameIs(tag, uri, local); };
    auto piece = [&](std::u16string_view text, XLSXFontStyle* font) {
        if (text.empty())
            return;
        runs.push_back({ uint32_t(out.size()), uint32_t(text.size()), font });
        out.append(text);
    };
    for (uint32_t i = 0, count = si.GetSubTagCount(); i < count; ++i) {
        const XMLTag* child = si.GetSubTag(i);
        if (scope.NameIs(*child, uri, u"t")) {
            piece(child->GetCTextNow(true)->View(), nullptr);
        } else if (scope.NameIs(*child, uri, u"r")) {
            rich = true;
            scope.Enter(*child);
            XLSXFontStyle* font = nullptr;
            for (uint32_t j = 0, runCount = child->GetSubTagCount(); j < runCount; ++j) {
                const XMLTag* t = child->GetSubTag(j);
                if (scope.NameIs(*t, uri, u"rPr")) {
                    scope.Enter(*t);
                    font = fonts.Of(*t, is);
                    scope.Leave();
                } else if (scope.NameIs(*t, uri, u"t")) {
                    piece(t->GetCTextNow(true)->View(), font);
                }
            }
            scope.Leave();
        }
    }
}

bool NeedsPreserve(std::u16string_view text)
{
    if (text.empty())
        return false;
    auto space = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; };
    return space(text.front()) || space(text.back());
}

} // namespace

String* XLSXStringTableEntry::GetCellText() const
{
    if (m_psCellText)
        return m_psCellText.get();
    std::u16string_view text = m_psString->View();
    const bool escaped = XLSXTextEscapes::HasEscapes(text);
    std::u16string decoded;
    if (escaped) {
        decoded = XLSXTextEscapes::Decode(text);
        text = decoded;
    }
    const size_t keep = SheetLimits::CellTextLength(text);
    m_bCellTextCut = keep < text.size();
    if (!escaped && !m_bCellTextCut)
        m_psCellText = m_psString.get();
    else
        m_psCellText = String::Create(text.substr(0, keep));
    return m_psCellText.get();
}

const std::vector<XLSXStringTableEntry::Run>& XLSXStringTableEntry::GetRuns() const
{
    static const std::vector<Run> kNone;
    return m_pRich ? m_pRich->runs : kNone;
}

void XLSXStringTableEntry::SetRuns(std::vector<Run> runs)
{
    if (!m_pRich)
        m_pRich = std::make_unique<Rich>();
    m_pRich->runs = std::move(runs);
    m_pRich->cellRuns = nullptr;
    m_pRich->cellRunsMade = false;
}

void XLSXStringTableEntry::SetCellRuns(RefPtr<CellTextRuns> runs) const
{
    if (!m_pRich)
        m_pRich = std::make_unique<Rich>();
    m_pRich->cellRuns = std::move(runs);
    m_pRich->cellRunsMade = true;
}

Ref<XLSXStringTable> XLSXStringTable::CreateEmpty()
{
    Ref<XMLDocument> document = OpenXMLHelper::CreateXMLDocument(KSTR("sst"));
    XMLTag* root = document->GetRootTag();
    root->SetAttribute(KSTR("xmlns"), String::Create(OpenXMLNamespaces::kSpreadsheetML).get());
    root->SetAttribute(KSTR("count"), KSTR("0"));
    root->SetAttribute(KSTR("uniqueCount"), KSTR("0"));
    Ref<XLSXStringTable> table = adoptRef(new XLSXStringTable(std::move(document)));
    table->m_bChanged = true;
    return table;
}

RefPtr<XLSXStringTable> XLSXStringTable::CreateFromXML(Ref<XMLDocument> document, Reader reader)
{
    XMLTag* root = document->GetRootTag();
    XMLNamespaceScope scope;
    if (!root || !root->HasName())
        return nullptr;
    std::u16string_view uri = scope.NamespaceOf(*root);
    if (!XLSXXMLHelper::IsSpreadsheetML(uri) || XMLNamespaceScope::LocalName(root->NameView()) != u"sst")
        return nullptr;
    Ref<XLSXStringTable> table = adoptRef(new XLSXStringTable(document));
    table->m_prefix = std::u16string(XMLNamespaceScope::Prefix(root->NameView()));
    if (uri == XLSXXMLHelper::kPreReleaseSpreadsheetML)
        table->m_entryName = u"sstItem";
    scope.Enter(*root);
    std::u16string text;
    std::vector<XLSXStringTableEntry::Run> runs;
    RunFonts fonts;
    for (uint32_t i = 0, count = root->GetSubTagCount(); i < count; ++i) {
        XMLTag* si = root->GetSubTag(i);
        if (!scope.NameIs(*si, uri, table->m_entryName))
            continue;
        text.clear();
        runs.clear();
        bool rich = false;
        scope.Enter(*si);
        AppendEntryText(scope, *si, uri, text, rich, runs, fonts);
        scope.Leave();
        XLSXStringTableEntry& entry = table->AddEntry(String::Create(text), rich);
        if (rich)
            entry.SetRuns(runs);
    }
    if (reader) {
        // The tree of a large table is many times its texts' size.
        table->m_reader = std::move(reader);
        table->m_pXMLDocument_ = nullptr;
    }
    return table;
}

XMLDocument* XLSXStringTable::GetXMLDocument()
{
    if (!m_pXMLDocument_ && m_reader) {
        RefPtr<XMLDocument> document = m_reader();
        XMLTag* root = document ? document->GetRootTag() : nullptr;
        if (!root || XMLNamespaceScope::LocalName(root->NameView()) != u"sst")
            EngineException::RaiseReadError();
        m_pXMLDocument_ = std::move(document);
    }
    return m_pXMLDocument_.get();
}

XLSXStringTableEntry& XLSXStringTable::AddEntry(Ref<String> text, bool rich)
{
    uint32_t index = static_cast<uint32_t>(m_pEntries.size());
    m_pEntries.push_back(XLSXStringTableEntry::Create(index, std::move(text), rich));
    m_bRichEntries |= rich;
    if (m_bIndexed && !rich)
        m_plainIndex.try_emplace(m_pEntries.back()->GetString()->View(), index);
    return *m_pEntries.back();
}

XLSXStringTableEntry* XLSXStringTable::FindEntry(const String* text) const
{
    if (!text)
        return nullptr;
    if (!m_bIndexed) {
        m_bIndexed = true;
        m_plainIndex.reserve(m_pEntries.size());
        for (const Ref<XLSXStringTableEntry>& entry : m_pEntries)
            if (!entry->IsRich())
                m_plainIndex.try_emplace(entry->GetString()->View(), entry->GetIndex());
    }
    auto found = m_plainIndex.find(text->View());
    return found == m_plainIndex.end() ? nullptr : m_pEntries[found->second].get();
}

void XLSXStringTable::BumpCount(const char16_t* name)
{
    XMLTag* root = GetXMLDocument()->GetRootTag();
    Ref<String> attributeName = String::Create(name);
    RefPtr<String> value = root->GetUnquotedAttributeValue(attributeName.get());
    int64_t count = 0;
    if (value) {
        std::string digits = value->UTF8();
        std::from_chars(digits.data(), digits.data() + digits.size(), count);
    }
    if (count < 0)
        count = 0;
    root->SetAttribute(attributeName.get(), String::CreateFromLatin1(std::to_string(count + 1)).get());
}

uint32_t XLSXStringTable::GetOrCreateEntry(const String* text)
{
    Ref<String> value = text ? text->Copy() : String::Create();
    m_bChanged = true;
    if (XLSXStringTableEntry* entry = FindEntry(value.get())) {
        BumpCount(u"count");
        return entry->GetIndex();
    }
    XMLTag* root = GetXMLDocument()->GetRootTag();
    std::u16string siName
        = m_prefix.empty() ? std::u16string(m_entryName) : m_prefix + u":" + std::u16string(m_entryName);
    std::u16string tName = m_prefix.empty() ? u"t" : m_prefix + u":t";
    XMLTag* si = root->CreateSubTag(String::Create(siName).get(), false);
    XMLTag* t = si->CreateSubTag(String::Create(tName).get(), false);
    if (NeedsPreserve(value->View()))
        t->SetAttribute(KSTR("xml:space"), KSTR("preserve"));
    // An edited text is escaped once, by the writer.
    t->SetCText(value.get());
    AddEntry(value, false);
    BumpCount(u"count");
    root->SetAttribute(KSTR("uniqueCount"), String::CreateFromLatin1(std::to_string(m_pEntries.size())).get());
    return static_cast<uint32_t>(m_pEntries.size() - 1);
}

} // namespace kelmo
