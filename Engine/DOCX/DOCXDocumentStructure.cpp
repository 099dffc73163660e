// The package side of the structure edits that take content away or move
// it: a section break deleted (its properties go, the next paragraph joins
// the one that carried them), runs moved to another place (a floating
// item's anchor), and a comment deleted with its marks.

#include "Engine/DOCX/DOCXDocument.h"

#include "Engine/DOCX/DOCXHelper.h"
#include "Engine/DOCX/DOCXParagraph.h"
#include "Engine/DOCX/DOCXParagraphProperties.h"
#include "Engine/DOCX/DOCXStyles.h"
#include "Platform/Foundation/Unicode.h"

#include <string>
#include <vector>

namespace kelmo {

namespace {

// The sub-tag of the local name among the direct children of the tag,
// whatever prefix the part binds.
XMLTag* StructureChild(XMLTag* tag, std::u16string_view local)
{
    for (uint32_t i = 0, count = tag ? tag->GetSubTagCount() : 0; i < count; ++i) {
        XMLTag* child = tag->GetSubTag(i);
        if (XMLNamespaceScope::LocalName(child->NameView()) == local)
            return child;
    }
    return nullptr;
}

// Where a moved run goes for the offset: before the run that begins there
// (after cutting) within its parent, else at the end of the paragraph.
void StructurePlaceAt(DOCXParagraph& paragraph, uint32_t offset, XMLTag*& parent, uint32_t& index)
{
    XMLTag* p = paragraph.GetElement();
    parent = p;
    index = p->GetSubTagCount();
    if (XMLTag* run = paragraph.SplitRunAtOffset(offset)) {
        if (XMLTag* holder = paragraph.GetRunParent(run)) {
            parent = holder;
            index = static_cast<uint32_t>(holder->GetSubTagIndex(run));
        }
    }
}

// Every descendant of the root whose local name is one of the names and
// whose "id" attribute is the id, with its parent; walked without native
// recursion.
std::vector<std::pair<XMLTag*, XMLTag*>> StructureMarks(
    DOCXPart& part, XMLTag* root, std::initializer_list<std::u16string_view> names, std::u16string_view id)
{
    std::vector<std::pair<XMLTag*, XMLTag*>> found;
    std::vector<XMLTag*> stack;
    if (root)
        stack.push_back(root);
    while (!stack.empty()) {
        XMLTag* at = stack.back();
        stack.pop_back();
        for (uint32_t i = 0; i < at->GetSubTagCount(); ++i) {
            XMLTag* child = at->GetSubTag(i);
            std::u16string_view local = XMLNamespaceScope::LocalName(child->NameView());
            bool named = false;
            for (std::u16string_view name : names)
                named = named || local == name;
            if (named) {
                RefPtr<String> value = part.GetAttribute(child, u"id");
                if (value && value->View() == id)
                    found.emplace_back(at, child);
            } else if (child->GetSubTagCount() > 0) {
                stack.push_back(child);
            }
        }
    }
    return found;
}

} // namespace

bool DOCXDocument::DeleteSectionBreak(DOCXDocumentObject* element)
{
    XMLTag* p = element ? element->GetElement() : nullptr;
    if (!p || !m_pMainDocumentPart || element->GetXMLDocument() != m_pMainDocumentPart->GetXMLDocument())
        return false;
    XMLTag* properties = StructureChild(p, u"pPr");
    XMLTag* section = StructureChild(properties, u"sectPr");
    if (!section)
        return false;
    RefPtr<XMLTag> removed = properties->RemoveSubTag(section);
    // The paragraph took the break's place as the section's last one: the
    // next paragraph joins it, and its own break (if any) moves in with it.
    Ref<DOCXParagraph> paragraph = ParagraphOf(element);
    MergeParagraphs(*paragraph, element);
    // The following section's properties survive. A header or footer it
    // only repeated from the section that goes becomes its own, so the
    // joined section still shows it.
    bool atEnd = false;
    XMLTag* following = removed ? SectionPropertiesFrom(p, &atEnd) : nullptr;
    uint32_t front = 0;
    for (uint32_t i = 0; following && i < removed->GetSubTagCount();) {
        XMLTag* reference = removed->GetSubTag(i);
        std::u16string_view local = XMLNamespaceScope::LocalName(reference->NameView());
        if (local != u"headerReference" && local != u"footerReference") {
            ++i;
            continue;
        }
        RefPtr<String> type = m_pMainDocumentPart->GetAttribute(reference, u"type");
        std::u16string_view kind = type ? type->View() : std::u16string_view(u"default");
        bool own = false;
        for (uint32_t k = 0; k < following->GetSubTagCount() && !own; ++k) {
            XMLTag* other = following->GetSubTag(k);
            RefPtr<String> otherType = m_pMainDocumentPart->GetAttribute(other, u"type");
            own = XMLNamespaceScope::LocalName(other->NameView()) == local
                && (otherType ? otherType->View() : std::u16string_view(u"default")) == kind;
        }
        if (own) {
            ++i;
            continue;
        }
        RefPtr<XMLTag> taken = removed->RemoveSubTag(reference);
        following->InsertTag(taken.releaseNonNull(), front++, true);
    }
    MarkPartChanged(element->GetXMLDocument());
    return true;
}

bool DOCXDocument::MoveContent(DOCXDocumentObject* source, uint32_t sourceOffset, DOCXDocumentObject* destination,
    uint32_t destinationOffset, uint32_t count)
{
    if (!source || !source->GetElement() || !destination || !destination->GetElement() || count == 0
        || sourceOffset > UINT32_MAX - count)
        return false;
    bool same = source->GetElement() == destination->GetElement();
    if (same && destinationOffset > sourceOffset && destinationOffset < sourceOffset + count)
        return false;
    Ref<DOCXParagraph> from = ParagraphOf(source);
    Ref<DOCXParagraph> to = same ? from : ParagraphOf(destination);
    std::vector<XMLTag*> runs = from->IsolateRuns(sourceOffset, sourceOffset + count);
    if (runs.empty())
        return false;
    std::vector<Ref<XMLTag>> moved;
    for (XMLTag* run : runs) {
        XMLTag* parent = from->GetRunParent(run);
        RefPtr<XMLTag> taken = parent ? parent->RemoveSubTag(run) : nullptr;
        if (taken)
            moved.push_back(taken.releaseNonNull());
    }
    // Later places of the same paragraph moved back by what left.
    uint32_t at = same && destinationOffset >= sourceOffset + count ? destinationOffset - count : destinationOffset;
    XMLTag* parent = nullptr;
    uint32_t index = 0;
    StructurePlaceAt(*to, at, parent, index);
    for (Ref<XMLTag>& run : moved)
        parent->InsertTag(std::move(run), index++, true);
    MarkPartChanged(source->GetXMLDocument());
    MarkPartChanged(destination->GetXMLDocument());
    return true;
}

bool DOCXDocument::DeleteComment(uint32_t id)
{
    Ref<String> text = String::CreateFromLatin1(std::to_string(id));
    bool removed = false;
    if (m_pCommentsPart) {
        DOCXPart& part = *m_pCommentsPart;
        for (auto& [parent, comment] : StructureMarks(part, part.GetRootTag(), { u"comment" }, text->View())) {
            parent->DeleteSubTag(comment);
            removed = true;
        }
        if (removed)
            part.MarkChanged();
    }
    if (!m_pMainDocumentPart)
        return removed;
    DOCXPart& main = *m_pMainDocumentPart;
    auto marks = StructureMarks(
        main, main.GetRootTag(), { u"commentRangeStart", u"commentRangeEnd", u"commentReference" }, text->View());
    for (auto& [parent, mark] : marks) {
        bool reference = XMLNamespaceScope::LocalName(mark->NameView()) == u"commentReference";
        parent->DeleteSubTag(mark);
        // A reference run left with its properties alone goes with it.
        if (reference && parent->GetSubTagCount() <= 1
            && (parent->GetSubTagCount() == 0
                || XMLNamespaceScope::LocalName(parent->GetSubTag(0)->NameView()) == u"rPr")) {
            int32_t index = -1;
            XMLTag* holder = nullptr;
            std::vector<XMLTag*> stack { main.GetRootTag() };
            while (!stack.empty() && !holder) {
                XMLTag* at = stack.back();
                stack.pop_back();
                index = at->GetSubTagIndex(parent);
                if (index >= 0)
                    holder = at;
                for (uint32_t i = 0; !holder && i < at->GetSubTagCount(); ++i)
                    stack.push_back(at->GetSubTag(i));
            }
            if (holder)
                holder->DeleteSubTag(parent);
        }
    }
    if (!marks.empty())
        main.MarkChanged();
    return removed || !marks.empty();
}

RefPtr<String> DOCXDocument::ParagraphStyleIdNamed(const String* styleName, std::vector<std::u16string>* taken)
{
    DOCXStyles* styles = styleName && !styleName->View().empty() ? GetDOCXStyles() : nullptr;
    DOCXPart* part = styles ? styles->GetPart() : nullptr;
    XMLTag* root = part ? part->GetRootTag() : nullptr;
    if (!root)
        return nullptr;
    // The style of that name exactly, else ignoring case.
    RefPtr<String> id;
    RefPtr<String> caseless;
    for (uint32_t i = 0; i < root->GetSubTagCount(); ++i) {
        XMLTag* style = root->GetSubTag(i);
        if (XMLNamespaceScope::LocalName(style->NameView()) != u"style")
            continue;
        RefPtr<String> styleId = part->GetAttribute(style, u"styleId");
        if (!styleId)
            continue;
        if (taken)
            taken->emplace_back(styleId->View());
        RefPtr<String> type = part->GetAttribute(style, u"type");
        XMLTag* nameTag = StructureChild(style, u"name");
        RefPtr<String> name = nameTag ? part->GetAttribute(nameTag, u"val") : nullptr;
        if ((type && type->View() != u"paragraph") || !name)
            continue;
        if (!id && name->View() == styleName->View())
            id = styleId;
        if (!caseless && Unicode::EqualsIgnoringCase(name->View(), styleName->View()))
            caseless = styleId;
    }
    return id ? id : caseless;
}

bool DOCXDocument::SetParagraphNamedStyle(DOCXDocumentObject* element, const String* styleName)
{
    XMLTag* p = element ? element->GetElement() : nullptr;
    DOCXStyles* styles = p && styleName && !styleName->View().empty() ? GetDOCXStyles() : nullptr;
    DOCXPart* part = styles ? styles->GetPart() : nullptr;
    XMLTag* root = part ? part->GetRootTag() : nullptr;
    if (!root)
        return false;
    std::vector<std::u16string> taken;
    RefPtr<String> id = ParagraphStyleIdNamed(styleName, &taken);
    if (!id) {
        // A new paragraph style: its id the name's ASCII letters and digits,
        // numbered on when taken.
        std::u16string base;
        for (char16_t unit : styleName->View()) {
            if ((unit >= u'A' && unit <= u'Z') || (unit >= u'a' && unit <= u'z') || (unit >= u'0' && unit <= u'9'))
                base += unit;
        }
        if (base.empty())
            base = u"Style";
        std::u16string made = base;
        for (uint32_t n = 1; std::find(taken.begin(), taken.end(), made) != taken.end(); ++n)
            made = base + String::CreateFromLatin1(std::to_string(n))->View().data();
        id = String::Create(made);
        XMLTag* style = part->CreateChild(root, u"style");
        part->SetAttribute(style, u"type", KSTR("paragraph"));
        part->SetAttribute(style, u"customStyle", KSTR("1"));
        part->SetAttribute(style, u"styleId", id.get());
        part->SetAttribute(part->CreateChild(style, u"name"), u"val", styleName);
        part->MarkChanged();
    }
    Ref<DOCXParagraph> paragraph = ParagraphOf(element);
    DOCXParagraphProperties* properties = paragraph->GetParagraphProperties();
    if (!properties || !properties->GetPart())
        return false;
    properties->SetStyle(id.get());
    MarkPartChanged(element->GetXMLDocument());
    return true;
}

} // namespace kelmo
