/*
 * Reads the numbering, footnote or endnote, theme and font table parts of a package into lists of
 * small objects, and hands out ids for new entries. Each list is filled by one pass over the
 * direct children of its part's root, and the objects keep the XML tag they were read from, so a
 * note can later be removed from both list and tree. Lookups walk a list front to back and compare
 * ids as text, while the id counters compare them as numbers. The counters rely on entries being
 * added through the methods here, since adding is what moves them past ids already in use.
 */
#include "Engine/DOCX/DOCXNumbering.h"

#include "Engine/DOCX/DOCXHelper.h"
#include "Engine/OpenXML/OpenXMLNamespaces.h"
#include "Platform/Foundation/Unicode.h"

#include <algorithm>
#include <string>

namespace kelmo {

namespace {

// A signed id (an optional "-", then digits), saturating; not a number: 0.
int64_t SignedIdValue(const String* text)
{
    // A missing id counts as 0, the same as text without leading digits.
    if (!text)
        return 0;
    std::u16string_view view = text->View();
    bool negative = !view.empty() && view.front() == u'-';
    if (negative)
        view.remove_prefix(1);
    int64_t value = 0;
    for (char16_t unit : view) {
        // Digits before the first other character still count, so "12a" gives 12 and "-3" gives
        // -3.
        if (unit < u'0' || unit > u'9')
            break;
        // Capping at every step keeps the product far inside 64 bits however long the text is, and
        // lets callers cast a non-negative result to 32 bits without loss.
        value = std::min<int64_t>(value * 10 + (unit - u'0'), UINT32_MAX);
    }
    return negative ? -value : value;
}

// Null and empty count as the same text, so looking up a null id finds the first entry whose id is
// missing or empty. Otherwise the match is exact: "01" and "1" differ here although they are the
// same number to the counters.
bool SameText(const String* a, const String* b)
{
    bool emptyA = !a || a->IsEmpty();
    bool emptyB = !b || b->IsEmpty();
    if (emptyA || emptyB)
        return emptyA && emptyB;
    return a->View() == b->View();
}

Ref<String> Decimal(uint64_t value)
{
    return String::CreateFromLatin1(std::to_string(value));
}

// The smallest id from first on that used does not hold.
template <typename Used> uint32_t FirstFree(uint32_t first, Used used)
{
    // The counter is 64 bits wide so that it can step past the largest 32-bit id and end the loop;
    // a 32-bit one would wrap to 0 and never finish.
    for (uint64_t id = first; id <= UINT32_MAX; ++id)
        if (!used(static_cast<uint32_t>(id)))
            return static_cast<uint32_t>(id);
    // Reached only when every id from first on is taken, so this result is not a free id.
    return UINT32_MAX;
}

} // namespace

// Numbering --------------------------------------------------------------------------

Ref<DOCXListAbstractNum> DOCXListAbstractNum::Create(DOCXPart* part, XMLTag* element)
{
    Ref<DOCXListAbstractNum> made = adoptRef(new DOCXListAbstractNum());
    made->m_pAbstractNumTag = element;
    // Without a part or an element the id and both links are left unset.
    if (part && element) {
        made->m_psAbstractNumId = part->GetAttribute(element, u"abstractNumId");
        if (XMLTag* link = part->Find(element, u"styleLink"))
            made->m_psStyleLink = part->GetAttribute(link, u"val");
        if (XMLTag* link = part->Find(element, u"numStyleLink"))
            made->m_psNumStyleLink = part->GetAttribute(link, u"val");
    }
    return made;
}

Ref<DOCXNumbering> DOCXNumbering::Create(Ref<DOCXPart> part)
{
    Ref<DOCXNumbering> made = adoptRef(new DOCXNumbering(std::move(part)));
    made->Read();
    return made;
}

// Entries are added in document order, which decides the winner in the lookups when an id occurs
// twice.
void DOCXNumbering::Read()
{
    DOCXPart* part = m_pPart.get();
    XMLTag* root = part->GetRootTag();
    for (uint32_t i = 0, count = root->GetSubTagCount(); i < count; ++i) {
        XMLTag* child = root->GetSubTag(i);
        if (part->Is(*child, u"abstractNum"))
            AddListAbstractNum(DOCXListAbstractNum::Create(part, child));
        else if (part->Is(*child, u"num")) {
            // The num's own id is an attribute, but the abstract definition it points to is named
            // by the "val" of a child element. A num without that child is still added, with a
            // null reference.
            XMLTag* abstractId = part->Find(child, u"abstractNumId");
            AddListNum(DOCXListNum::Create(this, part->GetAttribute(child, u"numId"),
                abstractId ? part->GetAttribute(abstractId, u"val") : nullptr, child,
                part->Find(child, u"lvlOverride") != nullptr));
        } else if (part->Is(*child, u"numPicBullet")) {
            XMLTag* pict = part->Find(child, u"pict");
            XMLTag* shape = nullptr;
            XMLTag* image = nullptr;
            // Takes the first VML shape directly under the pict, then below the first imagedata
            // directly under that shape. The null tests in the loop conditions let a missing level
            // fall through to the image check.
            for (uint32_t j = 0; pict && !shape && j < pict->GetSubTagCount(); ++j)
                if (part->IsIn(*pict->GetSubTag(j), OpenXMLNamespaces::kVML, u"shape"))
                    shape = pict->GetSubTag(j);
            for (uint32_t j = 0; shape && !image && j < shape->GetSubTagCount(); ++j)
                if (part->IsIn(*shape->GetSubTag(j), OpenXMLNamespaces::kVML, u"imagedata"))
                    image = shape->GetSubTag(j);
            // A picture bullet without image data is left out of the list, so looking up its id
            // gives null.
            if (!image)
                continue;
            AddNumPicBullet(DOCXNumPicBullet::Create(part->GetAttribute(child, u"numPicBulletId"),
                part->GetAttributeIn(image, OpenXMLNamespaces::kRelationships, u"id"),
                part->GetAttributeIn(image, OpenXMLNamespaces::kVMLOffice, u"title")));
        }
    }
}

void DOCXNumbering::AddListAbstractNum(Ref<DOCXListAbstractNum> abstractNum)
{
    // Keeps the next number one past the largest id seen: with the next number at 2, adding id 7
    // makes it 8, and adding id 3 afterwards leaves it at 8. A missing id reads as 0.
    uint32_t id = DOCXHelper::LeadingUnsigned(abstractNum->GetAbstractNumId());
    if (!m_bAbstractSaturated && id >= m_uiNextAbstractListNumber) {
        // Adding 1 to the largest id would wrap to 0 and give out taken numbers, so a flag records
        // that the counter is used up. Longer ids land here too, because the parse saturates.
        if (id == UINT32_MAX)
            m_bAbstractSaturated = true;
        else
            m_uiNextAbstractListNumber = id + 1;
    }
    m_pAbstractNums.push_back(std::move(abstractNum));
}

void DOCXNumbering::AddListNum(Ref<DOCXListNum> num)
{
    uint32_t id = DOCXHelper::LeadingUnsigned(num->GetNumId());
    if (!m_bNumSaturated && id >= m_uiNextListNumber_) {
        if (id == UINT32_MAX)
            m_bNumSaturated = true;
        else
            m_uiNextListNumber_ = id + 1;
    }
    m_pNums.push_back(std::move(num));
}

bool DOCXNumbering::AbstractIdUsed(uint32_t id) const
{
    return std::any_of(m_pAbstractNums.begin(), m_pAbstractNums.end(), [&](const Ref<DOCXListAbstractNum>& entry) {
        return DOCXHelper::LeadingUnsigned(entry->GetAbstractNumId()) == id;
    });
}

bool DOCXNumbering::NumIdUsed(uint32_t id) const
{
    return std::any_of(m_pNums.begin(), m_pNums.end(),
        [&](const Ref<DOCXListNum>& entry) { return DOCXHelper::LeadingUnsigned(entry->GetNumId()) == id; });
}

uint32_t DOCXNumbering::GetAndUpdateNextAbstractListNumber()
{
    // Once the counter is used up, gaps among the listed ids are searched instead. This path
    // reserves nothing: the same id comes back until an entry carrying it has been added.
    if (m_bAbstractSaturated)
        return FirstFree(0, [&](uint32_t id) { return AbstractIdUsed(id); });
    uint32_t id = m_uiNextAbstractListNumber;
    // The largest id is itself handed out once; only the calls after it go to the search.
    if (id == UINT32_MAX)
        m_bAbstractSaturated = true;
    else
        ++m_uiNextAbstractListNumber;
    return id;
}

uint32_t DOCXNumbering::GetAndUpdateNextListNumber_()
{
    // The search starts at 1, not at 0 as for abstract ids, because a numId of 0 in
    // WordprocessingML means no numbering.
    if (m_bNumSaturated)
        return FirstFree(1, [&](uint32_t id) { return NumIdUsed(id); });
    uint32_t id = m_uiNextListNumber_;
    if (id == UINT32_MAX)
        m_bNumSaturated = true;
    else
        ++m_uiNextListNumber_;
    return id;
}

DOCXListNum* DOCXNumbering::FindListNum(const String* id) const
{
    for (const Ref<DOCXListNum>& num : m_pNums)
        if (SameText(num->GetNumId(), id))
            return num.get();
    return nullptr;
}

DOCXNumPicBullet* DOCXNumbering::FindNumPicBullet(const String* id) const
{
    for (const Ref<DOCXNumPicBullet>& bullet : m_pNumPicBullets)
        if (SameText(bullet->GetNumPicBulletId(), id))
            return bullet.get();
    return nullptr;
}

// With follow set, a definition that only refers to a numbering style is replaced by the one that
// defines that style. For example, an entry whose numStyleLink is "Outline" leads to the first
// entry whose styleLink is "Outline".
DOCXListAbstractNum* DOCXNumbering::FindListAbstractNum(const String* id, bool follow) const
{
    DOCXListAbstractNum* found = nullptr;
    for (const Ref<DOCXListAbstractNum>& entry : m_pAbstractNums) {
        if (SameText(entry->GetAbstractNumId(), id)) {
            found = entry.get();
            break;
        }
    }
    if (!found || !follow || !found->GetNumStyleLink() || found->GetNumStyleLink()->IsEmpty())
        return found;
    // Only one step is taken, so links that refer to each other cannot loop.
    for (const Ref<DOCXListAbstractNum>& entry : m_pAbstractNums) {
        String* link = entry->GetStyleLink();
        if (link && !link->IsEmpty() && SameText(link, found->GetNumStyleLink()))
            return entry.get();
    }
    // No entry defines the style, so the caller gets the referring definition rather than null.
    return found;
}

// Notes ----------------------------------------------------------------------------------

Ref<DOCXFootEndnotes> DOCXFootEndnotes::Create(Ref<DOCXPart> part, bool footnotes)
{
    Ref<DOCXFootEndnotes> made = adoptRef(new DOCXFootEndnotes(std::move(part), footnotes));
    // The part has been moved into the new object, so it must be reached through that object from
    // here on.
    DOCXPart* notes = made->m_pPart.get();
    XMLTag* root = notes->GetRootTag();
    for (uint32_t i = 0, count = root->GetSubTagCount(); i < count; ++i) {
        XMLTag* child = root->GetSubTag(i);
        // Notes with a "type" attribute, such as separators, stay in the XML but never enter the
        // list, whatever the value is. Lookup, deletion and the id scan therefore do not see them.
        if (!notes->Is(*child, footnotes ? u"footnote" : u"endnote") || notes->FindAttribute(child, u"type"))
            continue;
        made->m_pFootEndnotes.push_back(DOCXFootEndnote::Create(notes->GetAttribute(child, u"id"), child));
    }
    return made;
}

DOCXFootEndnote* DOCXFootEndnotes::FindItemByID(const String* id) const
{
    for (const Ref<DOCXFootEndnote>& note : m_pFootEndnotes)
        if (SameText(note->GetId(), id))
            return note.get();
    return nullptr;
}

bool DOCXFootEndnotes::IdUsed(int64_t id) const
{
    return std::any_of(m_pFootEndnotes.begin(), m_pFootEndnotes.end(),
        [&](const Ref<DOCXFootEndnote>& note) { return SignedIdValue(note->GetId()) == id; });
}

uint32_t DOCXFootEndnotes::GetNextEntryId()
{
    // The ids are scanned once, at the first request; after that the counter alone advances, so a
    // deleted note's id is not reused while the counter has room. Negative ids do not count, as
    // the maximum starts at 0: with a counter not above 5, ids -1, 2 and 5 give 6, then 7.
    if (!m_bLastIDRead) {
        m_bLastIDRead = true;
        int64_t largest = 0;
        for (const Ref<DOCXFootEndnote>& note : m_pFootEndnotes)
            largest = std::max(largest, SignedIdValue(note->GetId()));
        m_uiLastID = static_cast<uint32_t>(std::max<int64_t>(m_uiLastID, largest));
    }
    if (m_uiLastID < UINT32_MAX)
        return ++m_uiLastID;
    // At the largest id: the first one no note uses, never a taken one.
    return FirstFree(1, [&](uint32_t id) { return IdUsed(id); });
}

DOCXFootEndnote* DOCXFootEndnotes::CreateNextFootnoteEntry(const String* text)
{
    return CreateNextEntry(text, u"footnote", u"FootnoteText", u"FootnoteReference", u"footnoteRef");
}

DOCXFootEndnote* DOCXFootEndnotes::CreateNextEndnoteEntry(const String* text)
{
    return CreateNextEntry(text, u"endnote", u"EndnoteText", u"EndnoteReference", u"endnoteRef");
}

// Builds a note with one paragraph of two runs: the first holds the reference mark in its
// character style, the second the text. The element and style names come from the two callers
// above, so the caller must pick the one that fits the part.
DOCXFootEndnote* DOCXFootEndnotes::CreateNextEntry(const String* text, std::u16string_view element,
    std::u16string_view paragraphStyle, std::u16string_view runStyle, std::u16string_view reference)
{
    DOCXPart* part = m_pPart.get();
    Ref<String> id = Decimal(GetNextEntryId());
    XMLTag* note = part->CreateChild(part->GetRootTag(), element);
    part->SetAttribute(note, u"id", id.get());
    XMLTag* paragraph = part->CreateChild(note, u"p");
    XMLTag* style = part->CreateChild(part->CreateChild(paragraph, u"pPr"), u"pStyle");
    Ref<String> paragraphStyleText = String::Create(paragraphStyle);
    part->SetAttribute(style, u"val", paragraphStyleText.get());
    XMLTag* run = part->CreateChild(paragraph, u"r");
    XMLTag* runStyleTag = part->CreateChild(part->CreateChild(run, u"rPr"), u"rStyle");
    Ref<String> runStyleText = String::Create(runStyle);
    part->SetAttribute(runStyleTag, u"val", runStyleText.get());
    part->CreateChild(run, reference);
    XMLTag* textTag = part->CreateChild(part->CreateChild(paragraph, u"r"), u"t");
    // Without this attribute, spaces at the start or end of the text may be dropped by a reader of
    // the document.
    textTag->SetAttributeEx(KSTR("xml:space"), KSTR("preserve"), false, true);
    if (text)
        textTag->SetCText(const_cast<String*>(text));
    Ref<DOCXFootEndnote> entry = DOCXFootEndnote::Create(std::move(id), note);
    // The pointer is taken before the reference moves into the list, which then owns the entry;
    // the caller only borrows it.
    DOCXFootEndnote* made = entry.get();
    m_pFootEndnotes.push_back(std::move(entry));
    return made;
}

void DOCXFootEndnotes::DeleteEntry(const String* id)
{
    for (auto it = m_pFootEndnotes.begin(); it != m_pFootEndnotes.end(); ++it) {
        if (!SameText((*it)->GetId(), id))
            continue;
        // The tag is removed from the tree first, because it is reached through the entry that the
        // next line drops from the list.
        m_pPart->DeleteChild(m_pPart->GetRootTag(), (*it)->GetXMLTag());
        m_pFootEndnotes.erase(it);
        // Erasing invalidates the iterator, so the loop must end here. Only the first match is
        // deleted, and an unknown id changes nothing.
        return;
    }
}

// Theme and font table ----------------------------------------------------------------------

void DOCXTheme::Setup()
{
    XMLTag* root = m_themeXML->GetRootTag();
    XMLNamespaceScope scope;
    // The root's namespace declarations must be entered before the searches below, which match by
    // namespace and local name rather than by prefix.
    scope.Enter(*root);
    constexpr std::u16string_view kA = OpenXMLNamespaces::kDrawingML;
    XMLTag* elements = scope.FindSubTag(*root, kA, u"themeElements");
    XMLTag* fonts = elements ? scope.FindSubTag(*elements, kA, u"fontScheme") : nullptr;
    // Follows themeElements, fontScheme, the major or minor font, then its latin entry. A missing
    // step at any level gives a null name instead of failing.
    auto typeface = [&](std::u16string_view which) -> RefPtr<String> {
        XMLTag* font = fonts ? scope.FindSubTag(*fonts, kA, which) : nullptr;
        XMLTag* latin = font ? scope.FindSubTag(*font, kA, u"latin") : nullptr;
        return latin ? latin->GetUnquotedAttributeValue(KSTR("typeface")) : nullptr;
    };
    m_headingFontName = typeface(u"majorFont");
    m_bodyFontName = typeface(u"minorFont");
}

Ref<DOCXFontTable> DOCXFontTable::Create(Ref<DOCXPart> part)
{
    Ref<DOCXFontTable> made = adoptRef(new DOCXFontTable(std::move(part)));
    DOCXPart* table = made->m_pPart.get();
    XMLTag* root = table->GetRootTag();
    for (uint32_t i = 0, count = root->GetSubTagCount(); i < count; ++i) {
        XMLTag* child = root->GetSubTag(i);
        if (!table->Is(*child, u"font"))
            continue;
        Ref<DOCXFont> font = DOCXFont::Create();
        font->m_pXMLFontTag = child;
        font->m_psName = table->GetAttribute(child, u"name");
        // Reads the "val" of a named child; a child that is absent leaves its field null.
        auto value = [&](std::u16string_view local) -> RefPtr<String> {
            XMLTag* tag = table->Find(child, local);
            return tag ? table->GetAttribute(tag, u"val") : nullptr;
        };
        font->m_psPanose1 = value(u"panose1");
        font->m_psCharset = value(u"charset");
        font->m_psFamily = value(u"family");
        font->m_psPitch = value(u"pitch");
        if (XMLTag* sig = table->Find(child, u"sig")) {
            font->m_psSigUsb0 = table->GetAttribute(sig, u"usb0");
            font->m_psSigUsb1 = table->GetAttribute(sig, u"usb1");
            font->m_psSigUsb2 = table->GetAttribute(sig, u"usb2");
            font->m_psSigUsb3 = table->GetAttribute(sig, u"usb3");
            font->m_psSigCsb0 = table->GetAttribute(sig, u"csb0");
            font->m_psSigCsb1 = table->GetAttribute(sig, u"csb1");
        }
        made->m_pFonts.push_back(std::move(font));
    }
    return made;
}

// The name must match exactly, including case, so "arial" does not find "Arial". The result is
// borrowed from the table.
DOCXFont* DOCXFontTable::FindFont(const String* name) const
{
    for (const Ref<DOCXFont>& font : m_pFonts)
        if (SameText(font->m_psName.get(), name))
            return font.get();
    return nullptr;
}

} // namespace kelmo
