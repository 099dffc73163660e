/*
 * Turns what the XML state machine reports into a tree of tags and attributes. The base class only
 * zeroes the offsets and flags it is passed; the document parser does its own work on them first
 * and then calls the base. A start tag goes on the stack of open elements, its attributes gather
 * in one list and its children in a list per depth, and each list is handed to its tag when the
 * start tag or the element ends. Text goes directly to the current tag, together with the number
 * of sub-tags read before it.
 */
#include "Engine/Base/XML/XMLParser.h"

#include "Engine/Base/XML/XMLDocument.h"
#include "Engine/Base/XML/XMLHelper.h"
#include "Engine/Base/XML/XMLTag.h"

namespace kelmo {

bool XMLParser::RegisterTag(uint32_t& nameOffset, uint32_t& nameLength, bool&, bool&)
{
    nameOffset = 0;
    nameLength = 0;
    return true;
}

XMLAttribute* XMLParser::RegisterAttribute(
    uint32_t& nameOffset, uint32_t& nameLength, uint32_t& valueOffset, uint32_t& valueLength, bool&)
{
    nameOffset = 0;
    nameLength = 0;
    valueOffset = 0;
    valueLength = 0;
    return nullptr;
}

void XMLParser::RegisterEndOfTag(bool& closing, bool& header)
{
    closing = false;
    header = false;
}

void XMLParser::RegisterCText(uint32_t& offset, uint32_t& length)
{
    offset = 0;
    length = 0;
}

void XMLParser::RegisterCDataText(uint32_t& offset, uint32_t& length)
{
    // This call is virtual, so a subclass that overrides only RegisterCText gets CDATA content
    // there too.
    RegisterCText(offset, length);
}

Ref<XMLDocumentParser> XMLDocumentParser::Create(XMLDocument& document)
{
    return adoptRef(new XMLDocumentParser(document));
}

XMLDocumentParser::XMLDocumentParser(XMLDocument& document)
    : XMLParser(document.GetXML(), document.GetXMLLength()),
      m_pXMLDocument(&document),
      m_build(std::in_place, document.GetArena())
{
}

XMLDocumentParser::~XMLDocumentParser()
{
    try {
        TakeAttributes();
        for (size_t depth = m_pTagStack.size(); depth-- > 0;)
            TakeSubTags(depth);
    } catch (...) {
        // Out of memory for a list: what was not handed over stays in the
        // gathered lists.
    }
    m_build.reset();
    // TakeParsedList empties each list it hands over, so these loops meet only entries whose
    // handover failed, each still holding the reference leaked when it was made.
    for (XMLItem* item : m_attributes)
        if (item)
            item->deref();
    for (std::vector<XMLItem*>& items : m_subTags)
        for (XMLItem* item : items)
            if (item)
                item->deref();
}

void XMLDocumentParser::TakeAttributes()
{
    if (m_pAttributeTag) {
        XMLTag* tag = m_pAttributeTag;
        // Cleared before the call that can throw: after a failure the destructor does not try this
        // list again and releases its entries itself.
        m_pAttributeTag = nullptr;
        tag->TakeParsedList(tag->m_ppAttributes, tag->m_uiAttributeCount, tag->m_bExactAttributes, m_attributes);
    }
}

void XMLDocumentParser::TakeSubTags(size_t depth)
{
    if (depth < m_subTags.size() && depth < m_pTagStack.size()) {
        XMLTag* tag = m_pTagStack[depth];
        tag->TakeParsedList(tag->m_ppSubTags, tag->m_uiSubTagCount, tag->m_bExactSubTags, m_subTags[depth]);
    }
}

uint32_t XMLDocumentParser::PendingSubTags() const noexcept
{
    // The tag's own count lags while its children sit in the gathered list, so both are added:
    // with none handed over and 3 gathered, the next text run gets index 3. The header tag is not
    // on the stack and uses its own count alone.
    uint32_t count = m_pCurrentTag->GetSubTagCount();
    if (!m_pTagStack.empty() && m_pTagStack.back() == m_pCurrentTag)
        count += static_cast<uint32_t>(m_subTags[m_pTagStack.size() - 1].size());
    return count;
}

void XMLDocumentParser::KeepPrologSpace(uint32_t rootNameOffset)
{
    // The root's "<" stands before its name; white space alone right after
    // the declaration's "?>" is kept.
    if (rootNameOffset < 2 || !m_pXMLDocument->GetHeaderTag()->HasName())
        return;
    // For "<?xml?>", a line feed and "<r>", the name is at 9: start goes from 8 to 7, stops at the
    // ">" at 6, and 9 - 1 - 7 = 1 unit is kept. A run longer than kMaxPrologSpace stops on white
    // space, so the "?>" test fails and nothing is kept.
    uint32_t start = rootNameOffset - 1;
    while (start > 0 && rootNameOffset - 1 - start < XMLDocument::kMaxPrologSpace) {
        const char16_t c = m_szXML[start - 1];
        if (c != u' ' && c != u'\t' && c != u'\r' && c != u'\n')
            break;
        --start;
    }
    if (start >= 2 && m_szXML[start - 1] == u'>' && m_szXML[start - 2] == u'?')
        m_pXMLDocument->SetPrologSpace(std::u16string(m_szXML + start, rootNameOffset - 1 - start));
}

bool XMLDocumentParser::AcceptsHeader() const
{
    // RegisterTag names the header tag, so HasName tells that a declaration was already taken.
    return m_pTagStack.empty() && !m_bRootStarted && !m_pXMLDocument->GetHeaderTag()->HasName();
}

bool XMLDocumentParser::RegisterTag(uint32_t& nameOffset, uint32_t& nameLength, bool& closing, bool& header)
{
    TakeAttributes();
    if (header) {
        // Current but not on the stack: attributes reach the header tag, while its end pops no
        // element.
        m_pCurrentTag = m_pXMLDocument->GetHeaderTag();
        m_pCurrentTag->SetName(m_szXML, nameOffset, nameLength);
    } else if (closing) {
        // An end tag closes the innermost open element, and only by its name.
        if (m_pTagStack.empty() || !m_pCurrentTag->MatchNameEx(m_szXML, nameOffset, nameLength))
            return false;
        m_bEndTag = true;
    } else {
        if (m_pTagStack.empty()) {
            m_pCurrentTag = m_pXMLDocument->GetRootTag();
            m_pCurrentTag->SetName(m_szXML, nameOffset, nameLength);
            m_bRootStarted = true;
            KeepPrologSpace(nameOffset);
        } else {
            // Made in the arena that holds the parent's text, as CreateSubTag
            // does, and held by the parent's gathered list.
            Ref<XMLTag> tag
                = XMLTag::CreateIn(m_pCurrentTag->GetArena(), m_szXML, nameOffset, nameLength, false, false);
            m_pCurrentTag = tag.get();
            // leakRef comes after push_back, so that a push that throws leaves the reference with
            // the Ref.
            m_subTags[m_pTagStack.size() - 1].push_back(tag.get());
            static_cast<void>(tag.leakRef());
        }
        // Slot d holds the children of the element at depth d. Slots outlive the pop, so the next
        // element at that depth finds its slot there, emptied by TakeSubTags.
        if (m_subTags.size() <= m_pTagStack.size())
            m_subTags.emplace_back();
        m_pTagStack.push_back(m_pCurrentTag);
    }
    return XMLParser::RegisterTag(nameOffset, nameLength, closing, header);
}

void XMLDocumentParser::RegisterEndOfTag(bool& closing, bool& header)
{
    TakeAttributes();
    if (closing && !header && !m_pTagStack.empty()) {
        XMLTag* closed = m_pTagStack.back();
        // Must come before the test below, because GetSubTagCount sees only what the tag itself
        // holds.
        TakeSubTags(m_pTagStack.size() - 1);
        // Remember "<x></x>" so that it is written back the same way.
        if (m_bEndTag && !closed->GetSubTagCount() && closed->CTextSourceView().empty() && !closed->IsCTextCData())
            closed->SetExpandEmptyTag(true);
        m_pTagStack.pop_back();
        // Once the root has ended no tag is current, and text that follows is dropped.
        m_pCurrentTag = m_pTagStack.empty() ? nullptr : m_pTagStack.back();
    }
    m_bEndTag = false;
    XMLParser::RegisterEndOfTag(closing, header);
}

XMLAttribute* XMLDocumentParser::RegisterAttribute(
    uint32_t& nameOffset, uint32_t& nameLength, uint32_t& valueOffset, uint32_t& valueLength, bool& header)
{
    XMLAttribute* attribute = nullptr;
    if (m_pCurrentTag) {
        if (m_pAttributeTag != m_pCurrentTag)
            TakeAttributes();
        Ref<XMLAttribute> made = XMLAttribute::CreateIn(
            m_pCurrentTag->GetArena(), m_szXML, nameOffset, nameLength, m_szXML, valueOffset, valueLength);
        attribute = made.get();
        m_attributes.push_back(made.get());
        static_cast<void>(made.leakRef());
        m_pAttributeTag = m_pCurrentTag;
    }
    XMLParser::RegisterAttribute(nameOffset, nameLength, valueOffset, valueLength, header);
    return attribute;
}

void XMLDocumentParser::RegisterCText(uint32_t& offset, uint32_t& length)
{
    if (m_pCurrentTag) {
        // The white space the machine skipped stands right before the slice
        // (the unit before the run is the ">" that ended the markup).
        uint32_t start = offset;
        while (start > 0 && XMLHelper::IsWhiteSpace(m_szXML[start - 1]))
            --start;
        m_pCurrentTag->AddTextRunAt(m_szXML, offset, length, offset - start, false, PendingSubTags());
    }
    XMLParser::RegisterCText(offset, length);
}

void XMLDocumentParser::RegisterCDataText(uint32_t& offset, uint32_t& length)
{
    if (m_pCurrentTag)
        m_pCurrentTag->AddTextRunAt(m_szXML, offset, length, 0, true, PendingSubTags());
    // Goes to the base's text registration, not to its RegisterCDataText: that one makes a virtual
    // call to RegisterCText, which would add the content here a second time.
    XMLParser::RegisterCText(offset, length);
}

} // namespace kelmo
