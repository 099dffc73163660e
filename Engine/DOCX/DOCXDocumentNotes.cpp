// The package side of notes, bookmarks, comments and table structure:
// note references with their entries and styles, bookmark marks, comment
// entries with their range marks, and new tables, rows, cells and grid
// columns. Values that come from the user (names, authors, texts) go
// through the tree's escaping setters.

#include "Engine/DOCX/DOCXDocument.h"

#include "Engine/DOCX/DOCXHelper.h"
#include "Engine/DOCX/DOCXParagraph.h"
#include "Engine/DOCX/DOCXParagraphWalker.h"
#include "Engine/DOCX/DOCXTable.h"
#include "Engine/Document/Tree/DocumentBookmark.h"
#include "Engine/OpenXML/OpenXMLHelper.h"
#include "Platform/Foundation/Unicode.h"

#include <algorithm>
#include <string>
#include <vector>

namespace kelmo {

namespace {

// Gives the new element or attribute the same prefix as the paragraph it belongs to, because a
// document may bind the wordprocessing namespace to a prefix other than "w". From "w:p" and "r"
// comes "w:r"; from an unprefixed "p" comes plain "r".
Ref<String> NoteName(const XMLTag& paragraph, std::u16string_view local)
{
    std::u16string name(XMLNamespaceScope::Prefix(paragraph.NameView()));
    if (!name.empty())
        name += u':';
    name += local;
    return String::Create(name);
}

// The paragraph lends its prefix and need not be the parent. The index counts among the parent's
// children as they stand now, so callers that add several children must pass positions that allow
// for the ones just made.
XMLTag* NoteChild(XMLTag& parent, const XMLTag& paragraph, std::u16string_view local, uint32_t index)
{
    return parent.CreateSubTagLiteralEx(NoteName(paragraph, local).get(), false, index);
}

// A null value is written as an empty attribute, not left out. The const_cast is there because Ref
// takes a non-const object.
void NoteAttribute(XMLTag& tag, const XMLTag& paragraph, std::u16string_view local, const String* value)
{
    Ref<String> kept = value ? Ref<String>(*const_cast<String*>(value)) : String::Create(u"");
    tag.SetAttributeEx(NoteName(paragraph, local).get(), kept.get(), true, true);
}

// The 64-bit parameter takes signed and unsigned 32-bit ids alike without wrapping. The digits are
// plain ASCII, so the Latin-1 conversion loses nothing.
Ref<String> NoteNumber(int64_t value)
{
    return String::CreateFromLatin1(std::to_string(value));
}

// Where a new mark or run goes for the offset: the run that begins there
// (after cutting) within its parent, else the end of the paragraph.
void PlaceAt(DOCXParagraph& paragraph, uint32_t offset, XMLTag*& parent, uint32_t& index)
{
    // The fallback is set first: the paragraph itself, past its last child. It stays in force when
    // no run begins at the offset or when the run's parent cannot be found.
    XMLTag* p = paragraph.GetElement();
    parent = p;
    index = p->GetSubTagCount();
    if (XMLTag* run = paragraph.SplitRunAtOffset(offset)) {
        // The run may sit in a wrapper inside the paragraph instead of directly under it. The
        // index is then relative to that wrapper, so parent and index must be used together.
        XMLTag* holder = paragraph.GetRunParent(run);
        if (holder) {
            parent = holder;
            index = static_cast<uint32_t>(holder->GetSubTagIndex(run));
        }
    }
}

// The styleId of the styles part's first style of that name (compared
// without case, as names are); none when no style has it.
RefPtr<String> StyleIdNamed(const DOCXPart& part, const XMLTag& root, std::u16string_view name)
{
    // The wanted name is folded once and each style's name is folded for the comparison, so
    // "Footnote Text" and "footnote text" match. The search ends at the first match and gives
    // whatever styleId that style carries.
    std::u16string folded = Unicode::FoldCase(name);
    for (uint32_t i = 0; i < root.GetSubTagCount(); ++i) {
        XMLTag* style = root.GetSubTag(i);
        if (!part.Is(*style, u"style"))
            continue;
        XMLTag* named = part.Find(style, u"name");
        RefPtr<String> value = named ? part.GetAttribute(named, u"val") : nullptr;
        if (value && Unicode::FoldCase(value->View()) == folded)
            return part.GetAttribute(style, u"styleId");
    }
    return nullptr;
}

// Points the style element (a "w:pStyle" or "w:rStyle") under the parent's
// properties at the id.
void RestyleNoteElement(
    DOCXPart& part, XMLTag* parent, std::u16string_view properties, std::u16string_view kind, const String* id)
{
    // Only changes an element that is already there. With a missing parent, properties or style
    // element, or without an id, the entry keeps the style it was created with.
    XMLTag* holder = parent ? part.Find(parent, properties) : nullptr;
    XMLTag* style = holder ? part.Find(holder, kind) : nullptr;
    if (style && id)
        part.SetAttribute(style, u"val", id);
}

} // namespace

// ---- Notes ----

bool DOCXDocument::AddFootnote(DOCXDocumentObject* element, uint32_t offset, std::u16string_view text)
{
    return AddNoteReference(element, offset, text, true);
}

bool DOCXDocument::AddEndnote(DOCXDocumentObject* element, uint32_t offset, std::u16string_view text)
{
    return AddNoteReference(element, offset, text, false);
}

// Adds a note and also hands back wrappers for its entry and paragraphs. The adds return just a
// bool, so the entry travels through m_pNewNoteEntry: cleared here, set at the end of
// AddNoteReference, then read and cleared again. Clearing it first keeps an entry left by an
// earlier direct AddFootnote or AddEndnote from being taken for the new one.
RefPtr<DOCXDocumentObject> DOCXDocument::AddNote(DOCXDocumentObject* paragraph, uint32_t offset,
    std::u16string_view text, bool footnote, std::vector<RefPtr<Object>>& paragraphs)
{
    paragraphs.clear();
    // Through the overridable adds; the entry they made is kept meanwhile.
    m_pNewNoteEntry = nullptr;
    bool added = footnote ? AddFootnote(paragraph, offset, text) : AddEndnote(paragraph, offset, text);
    XMLTag* entry = m_pNewNoteEntry;
    m_pNewNoteEntry = nullptr;
    // An add that reports success without having gone through AddNoteReference leaves no entry,
    // and that counts as a failure here.
    if (!added || !entry)
        return nullptr;
    DOCXFootEndnotes* notes = footnote ? GetFootnotes() : GetEndnotes();
    DOCXPart* part = notes ? notes->GetPart() : nullptr;
    if (!part)
        return nullptr;
    // Takes the entry's direct children that are paragraphs, in document order. Other children are
    // passed over, so positions in the list need not match child positions in the entry.
    for (uint32_t i = 0; i < entry->GetSubTagCount(); ++i) {
        XMLTag* child = entry->GetSubTag(i);
        if (child && part->Is(*child, u"p"))
            paragraphs.push_back(DOCXDocumentObject::Create(part->GetXMLDocument(), child));
    }
    return DOCXDocumentObject::Create(part->GetXMLDocument(), entry);
}

// The work runs from the notes part inwards: create the entry, make sure the styles exist, restyle
// the entry, then put the reference run into the paragraph. The failure returns all come before
// the paragraph is cut, so a false result leaves its runs as they were. The element must belong to
// the main document part, which rules out paragraphs of headers or of other notes.
bool DOCXDocument::AddNoteReference(
    DOCXDocumentObject* element, uint32_t offset, std::u16string_view text, bool footnote, XMLTag** made)
{
    if (!element || !element->GetElement() || !m_pMainDocumentPart
        || element->GetXMLDocument() != m_pMainDocumentPart->GetXMLDocument())
        return false;
    DOCXFootEndnotes* notes = footnote ? GetFootnotes() : GetEndnotes();
    if (!notes)
        return false;
    Ref<String> body = String::Create(text);
    DOCXFootEndnote* entry
        = footnote ? notes->CreateNextFootnoteEntry(body.get()) : notes->CreateNextEndnoteEntry(body.get());
    if (!entry || !entry->GetId())
        return false;
    // The package's own note styles serve when it has them by name, under
    // whatever ids; otherwise they are made.
    EnsureFootEndnoteStyles(footnote);
    // These are looked up after EnsureFootEndnoteStyles so that styles it has just made are found
    // too. They stay null when there is no styles part or no style has the name; the entry's own
    // style values are then left alone and the reference run falls back to the built-in id.
    RefPtr<String> textId;
    RefPtr<String> referenceId;
    DOCXStyles* styles = GetDOCXStyles();
    DOCXPart* stylesPart = styles ? styles->GetPart() : nullptr;
    if (stylesPart && stylesPart->GetRootTag()) {
        textId = StyleIdNamed(*stylesPart, *stylesPart->GetRootTag(), footnote ? u"footnote text" : u"endnote text");
        referenceId = StyleIdNamed(
            *stylesPart, *stylesPart->GetRootTag(), footnote ? u"footnote reference" : u"endnote reference");
    }
    if (DOCXPart* notesPart = notes->GetPart()) {
        XMLTag* first = notesPart->Find(entry->GetXMLTag(), u"p");
        RestyleNoteElement(*notesPart, first, u"pPr", u"pStyle", textId.get());
        RestyleNoteElement(
            *notesPart, first ? notesPart->Find(first, u"r") : nullptr, u"rPr", u"rStyle", referenceId.get());
    }
    Ref<DOCXParagraph> paragraph = ParagraphOf(element);
    XMLTag* p = element->GetElement();
    XMLTag* parent = nullptr;
    uint32_t index = 0;
    PlaceAt(*paragraph, offset, parent, index);
    // The new run takes the place of the run that begins at the offset and pushes it along. With
    // "Hello world" in one run and offset 5, the order becomes "Hello", the reference, " world".
    XMLTag* run = NoteChild(*parent, *p, u"r", index);
    // The run properties go in at 0 and the reference at 1, because the format requires w:rPr to
    // be the first child of a run.
    XMLTag* rPr = NoteChild(*run, *p, u"rPr", 0);
    XMLTag* style = NoteChild(*rPr, *p, u"rStyle", 0);
    NoteAttribute(*style, *p, u"val",
        referenceId    ? referenceId.get()
            : footnote ? KSTR("FootnoteReference")
                       : KSTR("EndnoteReference"));
    XMLTag* reference = NoteChild(*run, *p, footnote ? u"footnoteReference" : u"endnoteReference", 1);
    // This id is the sole link between the mark in the text and its entry in the notes part, so it
    // has to be the one the entry was given.
    NoteAttribute(*reference, *p, u"id", entry->GetId());
    MarkPartChanged(element->GetXMLDocument());
    // Two parts have changed by now, the one with the paragraph and the one with the notes. Both
    // need the mark.
    MarkPartChanged(notes->GetPart()->GetXMLDocument());
    if (made)
        *made = entry->GetXMLTag();
    // Left set for AddNote, which reads and clears it right after the add. It is a bare pointer
    // into the notes tree, so it is good only while that entry stays there.
    m_pNewNoteEntry = entry->GetXMLTag();
    return true;
}

// Makes up to three styles for one kind of note: the paragraph style for its text, the character
// style linked to that, and the superscript character style for the reference mark. Without a
// styles part it does nothing, and AddNoteReference copes with the missing ids.
void DOCXDocument::EnsureFootEndnoteStyles(bool footnotes)
{
    DOCXStyles* styles = GetDOCXStyles();
    DOCXPart* part = styles ? styles->GetPart() : nullptr;
    XMLTag* root = part ? part->GetRootTag() : nullptr;
    if (!root)
        return;
    const char16_t* text = footnotes ? u"FootnoteText" : u"EndnoteText";
    const char16_t* textName = footnotes ? u"footnote text" : u"endnote text";
    const char16_t* textChar = footnotes ? u"FootnoteTextChar" : u"EndnoteTextChar";
    const char16_t* textCharName = footnotes ? u"Footnote Text Char" : u"Endnote Text Char";
    const char16_t* reference = footnotes ? u"FootnoteReference" : u"EndnoteReference";
    const char16_t* referenceName = footnotes ? u"footnote reference" : u"endnote reference";
    // Ids are compared exactly, unlike names, since references to a style repeat its id letter for
    // letter.
    auto has = [&](std::u16string_view id) {
        for (uint32_t i = 0; i < root->GetSubTagCount(); ++i) {
            XMLTag* style = root->GetSubTag(i);
            RefPtr<String> value = part->Is(*style, u"style") ? part->GetAttribute(style, u"styleId") : nullptr;
            if (value && value->View() == id)
                return true;
        }
        return false;
    };
    auto make = [&](const char16_t* type, const char16_t* id, const char16_t* name, const char16_t* basedOn,
                    const char16_t* link, bool superscript) {
        // Either a taken id or a taken name stops the creation: two styles must not share an id,
        // and a style of that name already serves under its own id.
        if (has(id) || StyleIdNamed(*part, *root, name))
            return;
        // The base by its name: a package may give "Normal" another id.
        std::u16string_view baseName
            = std::u16string_view(basedOn) == u"Normal" ? u"Normal" : u"Default Paragraph Font";
        RefPtr<String> baseId = StyleIdNamed(*part, *root, baseName);
        // Where "Normal" is stored under the id "a", the new style is based on "a". When no style
        // has the base's name, the built-in id is written as it is.
        std::u16string base(baseId ? baseId->View() : std::u16string_view(basedOn));
        XMLTag* style = part->CreateChild(root, u"style");
        part->SetAttribute(style, u"type", String::Create(type).get());
        part->SetAttribute(style, u"styleId", String::Create(id).get());
        auto valued = [&](std::u16string_view local, const char16_t* value) {
            XMLTag* child = part->CreateChild(style, local);
            part->SetAttribute(child, u"val", String::Create(value).get());
        };
        // The children are created in the order the format's schema sets for a style: name,
        // basedOn, link, uiPriority, semiHidden, unhideWhenUsed, then rPr. A child added here must
        // keep its place in that sequence.
        valued(u"name", name);
        valued(u"basedOn", base.c_str());
        if (link)
            valued(u"link", link);
        valued(u"uiPriority", u"99");
        part->CreateChild(style, u"semiHidden");
        part->CreateChild(style, u"unhideWhenUsed");
        XMLTag* rPr = part->CreateChild(style, u"rPr");
        if (superscript) {
            part->SetAttribute(part->CreateChild(rPr, u"vertAlign"), u"val", KSTR("superscript"));
        } else {
            // Font sizes are written in half-points, so 20 means 10 pt. w:szCs is the same size
            // for complex scripts, which w:sz does not cover.
            part->SetAttribute(part->CreateChild(rPr, u"sz"), u"val", KSTR("20"));
            part->SetAttribute(part->CreateChild(rPr, u"szCs"), u"val", KSTR("20"));
        }
        part->MarkChanged();
    };
    // The text style and its character twin name each other as their link, which is how the format
    // pairs a paragraph style with a character style. The reference style stands alone and passes
    // null.
    make(u"paragraph", text, textName, u"Normal", textChar, false);
    make(u"character", textChar, textCharName, u"DefaultParagraphFont", text, false);
    make(u"character", reference, referenceName, u"DefaultParagraphFont", nullptr, true);
}

// ---- Bookmarks ----

bool DOCXDocument::InsertBookmark(Object* bookmark, DOCXDocumentObject* startParagraph, uint32_t startOffset,
    DOCXDocumentObject* endParagraph, uint32_t endOffset)
{
    // Writes a start and an end mark that share the bookmark's id; the name goes on the start
    // mark. Both paragraphs are checked before the first change, so a false result leaves the tree
    // untouched.
    auto* mark = DynamicCast<DocumentBookmark>(bookmark);
    if (!mark || !startParagraph || !startParagraph->GetElement() || !endParagraph || !endParagraph->GetElement())
        return false;
    Ref<String> id = NoteNumber(mark->GetID());
    // The start first: a mark takes no glyph, so the end's offset still
    // holds, and an end at the same place follows the start.
    Ref<DOCXParagraph> start = ParagraphOf(startParagraph);
    XMLTag* p = startParagraph->GetElement();
    XMLTag* parent = nullptr;
    uint32_t index = 0;
    PlaceAt(*start, startOffset, parent, index);
    XMLTag* made = NoteChild(*parent, *p, u"bookmarkStart", index);
    NoteAttribute(*made, *p, u"id", id.get());
    NoteAttribute(*made, *p, u"name", mark->GetName());
    // The wrapper for the end paragraph is made after the start mark is in, as both ends may lie
    // in the same paragraph.
    Ref<DOCXParagraph> end = ParagraphOf(endParagraph);
    XMLTag* q = endParagraph->GetElement();
    // PlaceAt sets parent and index afresh. For an empty bookmark before the run at index 2, the
    // start takes 2, the run moves to 3, and the end goes in at 3, between the start and the run.
    PlaceAt(*end, endOffset, parent, index);
    NoteAttribute(*NoteChild(*parent, *q, u"bookmarkEnd", index), *q, u"id", id.get());
    MarkPartChanged(startParagraph->GetXMLDocument());
    MarkPartChanged(endParagraph->GetXMLDocument());
    return true;
}

// Removes the marks by id, not by name or position, and returns true when at least one was found.
// The text between the marks stays.
bool DOCXDocument::DeleteBookmark(Object* bookmark)
{
    auto* mark = DynamicCast<DocumentBookmark>(bookmark);
    XMLTag* body = GetBodyTag();
    if (!mark || !body)
        return false;
    Ref<String> id = NoteNumber(mark->GetID());
    // Every start and end with that id in the body, wherever it stands.
    std::vector<std::pair<XMLTag*, XMLTag*>> found;
    // Walks the tree with its own stack instead of recursion. The order of the visits does not
    // matter, since the marks are merely collected here.
    std::vector<XMLTag*> stack { body };
    while (!stack.empty()) {
        XMLTag* at = stack.back();
        stack.pop_back();
        for (uint32_t i = 0; i < at->GetSubTagCount(); ++i) {
            XMLTag* child = at->GetSubTag(i);
            // Comparing local names finds the marks under any prefix.
            std::u16string_view local = XMLNamespaceScope::LocalName(child->NameView());
            if (local == u"bookmarkStart" || local == u"bookmarkEnd") {
                RefPtr<String> value = m_pMainDocumentPart->GetAttribute(child, u"id");
                if (value && value->View() == id->View())
                    found.emplace_back(at, child);
            } else if (child->GetSubTagCount() > 0) {
                stack.push_back(child);
            }
        }
    }
    // Deleting is held back until the walk is over, because removing a child during it would shift
    // the indices being counted. The walk does not go into a bookmark mark, so no collected mark
    // lies inside another and one deletion cannot take a later one with it.
    for (auto& [parent, child] : found)
        parent->DeleteSubTag(child);
    if (!found.empty())
        m_pMainDocumentPart->MarkChanged();
    return !found.empty();
}

// ---- Comments ----

XMLTag* DOCXDocument::AddCommentRange(DOCXDocumentObject* startParagraph, uint32_t startOffset,
    DOCXDocumentObject* endParagraph, uint32_t endOffset, const String* author, const Date* date, const String* text,
    const String* initials)
{
    // Builds the entry in the comments part first, then ties it to the text with three elements
    // that repeat its id: the range start, the range end and the reference run. Returns the
    // entry's element, or null if a paragraph or the comments part is lacking.
    if (!startParagraph || !startParagraph->GetElement() || !endParagraph || !endParagraph->GetElement())
        return nullptr;
    XMLDocument* comments = GetCommentsXMLDocument();
    XMLTag* root = comments ? comments->GetRootTag() : nullptr;
    if (!root || !m_pCommentsPart)
        return nullptr;
    // Ids already in the part are not handed out again.
    for (uint32_t i = 0; i < root->GetSubTagCount(); ++i) {
        // Moves the counter past the highest id found. With ids 0, 3 and 7 in the part and the
        // counter at 0, it ends at 8, which is the id given out. A counter that is already higher
        // stays, so the ids need not be without gaps.
        RefPtr<String> value = m_pCommentsPart->GetAttribute(root->GetSubTag(i), u"id");
        if (value)
            m_uiNextCommentID = std::max<uint32_t>(m_uiNextCommentID, DOCXHelper::LeadingUnsigned(value.get()) + 1);
    }
    Ref<String> id = NoteNumber(m_uiNextCommentID++);
    XMLTag* comment = m_pCommentsPart->CreateChild(root, u"comment");
    m_pCommentsPart->SetAttribute(comment, u"id", id.get());
    // The format requires an author on a comment, so an unknown one is written as an empty string.
    // The date and initials are optional and are left out when null.
    Ref<String> name = author ? Ref<String>(*const_cast<String*>(author)) : String::Create(u"");
    m_pCommentsPart->SetAttribute(comment, u"author", name.get());
    if (date)
        m_pCommentsPart->SetAttribute(comment, u"date", OpenXMLHelper::StringFromDate(date).get());
    if (initials)
        m_pCommentsPart->SetAttribute(comment, u"initials", initials);
    SetCommentElementText(comment, text);
    // The start mark first: marks take no glyph, so the end's offset
    // still holds; the reference run after the end mark is one glyph.
    Ref<DOCXParagraph> start = ParagraphOf(startParagraph);
    XMLTag* p = startParagraph->GetElement();
    XMLTag* parent = nullptr;
    uint32_t index = 0;
    PlaceAt(*start, startOffset, parent, index);
    NoteAttribute(*NoteChild(*parent, *p, u"commentRangeStart", index), *p, u"id", id.get());
    Ref<DOCXParagraph> end = ParagraphOf(endParagraph);
    XMLTag* q = endParagraph->GetElement();
    PlaceAt(*end, endOffset, parent, index);
    NoteAttribute(*NoteChild(*parent, *q, u"commentRangeEnd", index), *q, u"id", id.get());
    // The reference run goes directly behind the end mark, hence index + 1 in the same parent. The
    // order in the text is start mark, commented runs, end mark, reference run.
    XMLTag* run = NoteChild(*parent, *q, u"r", index + 1);
    NoteAttribute(*NoteChild(*NoteChild(*run, *q, u"rPr", 0), *q, u"rStyle", 0), *q, u"val", KSTR("CommentReference"));
    NoteAttribute(*NoteChild(*run, *q, u"commentReference", 1), *q, u"id", id.get());
    m_pCommentsPart->MarkChanged();
    MarkPartChanged(startParagraph->GetXMLDocument());
    MarkPartChanged(endParagraph->GetXMLDocument());
    return comment;
}

// Replaces the content of a comment with one paragraph made of two runs: the annotation mark and
// the text. Earlier paragraphs and their formatting are lost, so this suits plain text only.
void DOCXDocument::SetCommentElementText(XMLTag* comment, const String* text)
{
    if (!comment || !m_pCommentsPart)
        return;
    DOCXPart* part = m_pCommentsPart.get();
    comment->DeleteAllSubTags();
    XMLTag* paragraph = part->CreateChild(comment, u"p");
    part->SetAttribute(part->CreateChild(part->CreateChild(paragraph, u"pPr"), u"pStyle"), u"val", KSTR("CommentText"));
    XMLTag* mark = part->CreateChild(paragraph, u"r");
    part->SetAttribute(part->CreateChild(part->CreateChild(mark, u"rPr"), u"rStyle"), u"val", KSTR("CommentReference"));
    part->CreateChild(mark, u"annotationRef");
    XMLTag* t = part->CreateChild(part->CreateChild(paragraph, u"r"), u"t");
    // Without this, a reader may drop spaces at the start or end of the text. The "xml" prefix is
    // fixed by the XML standard, so the name is written out and not built from the document's own
    // prefix.
    t->SetAttributeEx(KSTR("xml:space"), KSTR("preserve"), false, true);
    // A null text leaves an empty text element, so the comment still has its paragraph and its
    // mark.
    if (text)
        t->SetCText(const_cast<String*>(text));
    part->MarkChanged();
}

// Goes through the routine AddCommentRange uses, so an edited comment has the same structure as a
// new one.
bool DOCXDocument::SetCommentText(Object* comment, const String* text)
{
    auto* element = DynamicCast<DOCXDocumentObject>(comment);
    if (!element || !element->GetElement())
        return false;
    SetCommentElementText(element->GetElement(), text);
    return true;
}

// ---- Tables ----

XMLTag* DOCXDocument::InsertTable(DOCXDocumentObject* element, uint32_t offset, uint32_t columns, uint32_t rows)
{
    // 63 columns and 32767 rows are Word's own limits for a table. Ruling out zero columns also
    // protects the division for the column width below.
    if (!element || !element->GetElement() || columns == 0 || rows == 0 || columns > 63 || rows > 32767)
        return nullptr;
    XMLDocument* tree = element->GetXMLDocument();
    XMLTag* target = element->GetElement();
    // The table goes in front of the target paragraph. At offset 0 that is the paragraph itself;
    // otherwise it is the second half after a split, so "Hello world" cut at 5 gives "Hello", the
    // table, " world". In both cases a paragraph follows the table.
    if (offset > 0) {
        RefPtr<DOCXParagraph> second = ParagraphOf(element)->Split(offset);
        if (!second)
            return nullptr;
        target = second->GetElement();
    }
    XMLTag* parent = nullptr;
    // The search from the root gives the paragraph's real parent, which need not be the body:
    // inside a table it is a cell, and the new table is then nested there.
    int32_t index = tree && tree->GetRootTag() ? tree->GetRootTag()->FindSubTagIndex(target, parent) : -1;
    if (!parent || index < 0)
        return nullptr;
    const XMLTag& p = *target;
    XMLTag* table = NoteChild(*parent, p, u"tbl", static_cast<uint32_t>(index));
    XMLTag* tblPr = NoteChild(*table, p, u"tblPr", 0);
    XMLTag* width = NoteChild(*tblPr, p, u"tblW", 0);
    // A width of 0 with the type "auto" leaves the table's width to the layout.
    NoteAttribute(*width, p, u"w", KSTR("0"));
    NoteAttribute(*width, p, u"type", KSTR("auto"));
    XMLTag* borders = NoteChild(*tblPr, p, u"tblBorders", 1);
    // The sides come in the order the schema sets for table borders. The line size is in eighths
    // of a point, so 4 is half a point.
    for (const char16_t* side : { u"top", u"left", u"bottom", u"right", u"insideH", u"insideV" }) {
        XMLTag* line = NoteChild(*borders, p, side, borders->GetSubTagCount());
        NoteAttribute(*line, p, u"val", KSTR("single"));
        NoteAttribute(*line, p, u"sz", KSTR("4"));
        NoteAttribute(*line, p, u"space", KSTR("0"));
        NoteAttribute(*line, p, u"color", KSTR("auto"));
    }
    // An even share of a 6.5 in text width per column.
    int32_t each = 9360 / static_cast<int32_t>(columns);
    XMLTag* grid = NoteChild(*table, p, u"tblGrid", 1);
    for (uint32_t c = 0; c < columns; ++c)
        NoteAttribute(*NoteChild(*grid, p, u"gridCol", c), p, u"w", NoteNumber(each).get());
    for (uint32_t r = 0; r < rows; ++r) {
        // Rows are appended after the properties at 0 and the grid at 1, so the first row lands at
        // 2.
        XMLTag* row = NoteChild(*table, p, u"tr", table->GetSubTagCount());
        for (uint32_t c = 0; c < columns; ++c) {
            XMLTag* cell = NoteChild(*row, p, u"tc", c);
            // Cells of a new table take their width from the grid, as
            // the model's unspecified widths do.
            XMLTag* tcW = NoteChild(*NoteChild(*cell, p, u"tcPr", 0), p, u"tcW", 0);
            NoteAttribute(*tcW, p, u"w", KSTR("0"));
            NoteAttribute(*tcW, p, u"type", KSTR("auto"));
            // The format requires a cell to hold a paragraph, even an empty one. It goes at 1,
            // behind the cell properties.
            NoteChild(*cell, p, u"p", 1);
        }
    }
    MarkPartChanged(tree);
    return table;
}

// Finds the table's parent from the root, since a nested table hangs under a cell and not under
// the body, and removes the whole element with its rows.
bool DOCXDocument::DeleteTable(DOCXDocumentObject* table)
{
    if (!MainPartTable(table))
        return false;
    XMLDocument* tree = table->GetXMLDocument();
    XMLTag* parent = nullptr;
    if (!tree->GetRootTag() || tree->GetRootTag()->FindSubTagIndex(table->GetElement(), parent) < 0 || !parent)
        return false;
    parent->DeleteSubTag(table->GetElement());
    MarkPartChanged(tree);
    return true;
}

// Gives wrappers for the rows and for the paragraph right after the table. An unusable table
// yields an empty result.
DocumentModifier::TableElements DOCXDocument::GetTableElements(DOCXDocumentObject* table)
{
    DocumentModifier::TableElements out;
    RefPtr<DOCXTable> wrapper = MainPartTable(table);
    if (!wrapper)
        return out;
    const DOCXPart& part = *m_pMainDocumentPart;
    RefPtr<XMLDocument> tree = table->GetXMLDocument();
    for (XMLTag* row : wrapper->GetRows())
        out.rows.push_back(DOCXDocumentObject::Create(tree, row));
    XMLTag* parent = nullptr;
    int32_t at = tree->GetRootTag() ? tree->GetRootTag()->FindSubTagIndex(table->GetElement(), parent) : -1;
    XMLTag* next = parent && at >= 0 ? parent->GetSubTag(static_cast<uint32_t>(at) + 1) : nullptr;
    // Just the next sibling is looked at. If it is another table, or the table comes last, the
    // following paragraph stays null.
    if (next && part.Is(*next, u"p"))
        out.following = DOCXParagraph::Create(tree, next);
    return out;
}

std::vector<DocumentModifier::CellElements> DOCXDocument::GetTableRowCells(DOCXDocumentObject* row)
{
    std::vector<DocumentModifier::CellElements> out;
    if (!row || !row->GetElement() || !m_pMainDocumentPart
        || row->GetXMLDocument() != m_pMainDocumentPart->GetXMLDocument())
        return out;
    const DOCXPart& part = *m_pMainDocumentPart;
    RefPtr<XMLDocument> tree = row->GetXMLDocument();
    // Asks for the cells by number until there is none. A cell without a paragraph still gets its
    // entry, with a null paragraph, so list positions match cell numbers.
    for (uint32_t i = 0;; ++i) {
        XMLTag* cell = part.Find(row->GetElement(), u"tc", i);
        if (!cell)
            break;
        XMLTag* first = part.Find(cell, u"p");
        out.push_back({ DOCXDocumentObject::Create(tree, cell),
            first ? RefPtr<Object>(DOCXParagraph::Create(tree, first)) : nullptr });
    }
    return out;
}

// A row number inside the table puts the new row before that row; one at or past the end appends
// it. A table takes 1 to 63 cells per row here, and other counts return null.
RefPtr<Object> DOCXDocument::InsertTableRow(DOCXDocumentObject* table, uint32_t row, uint32_t cellCount)
{
    RefPtr<DOCXTable> wrapper = cellCount == 0 || cellCount > 63 ? nullptr : MainPartTable(table);
    if (!wrapper)
        return nullptr;
    XMLTag* tbl = table->GetElement();
    std::vector<XMLTag*> rows = wrapper->GetRows();
    XMLTag* parent = tbl;
    uint32_t index = tbl->GetSubTagCount();
    if (row < rows.size()) {
        XMLTag* holder = nullptr;
        // A row may hang under a wrapper inside the table, so its holder and its index there are
        // looked up. The new row then becomes its direct neighbour.
        int32_t at = tbl->FindSubTagIndex(rows[row], holder);
        if (at < 0 || !holder)
            return nullptr;
        parent = holder;
        index = static_cast<uint32_t>(at);
    } else if (!rows.empty()) {
        XMLTag* holder = nullptr;
        int32_t at = tbl->FindSubTagIndex(rows.back(), holder);
        if (at >= 0 && holder) {
            // Going in right behind the last row, in the same holder, keeps elements that come
            // after it where they are. If its place cannot be found, the end of the table serves.
            parent = holder;
            index = static_cast<uint32_t>(at) + 1;
        }
    }
    XMLTag* made = NoteChild(*parent, *tbl, u"tr", index);
    // Cells as wide as the row it copies, when there is one.
    std::vector<XMLTag*> model = rows.empty()
        ? std::vector<XMLTag*>()
        : DOCXTable::Create(m_pMainDocumentPart.get(), tbl)
              ->GetCells(std::min<uint32_t>(row, static_cast<uint32_t>(rows.size()) - 1));
    for (uint32_t c = 0; c < cellCount; ++c) {
        XMLTag* cell = NoteChild(*made, *tbl, u"tc", c);
        XMLTag* sourcePr = c < model.size() ? m_pMainDocumentPart->Find(model[c], u"tcPr") : nullptr;
        if (sourcePr)
            cell->AddTag(sourcePr->Clone(), true);
        // The paragraph goes behind whatever the cell already has: at 1 when properties were
        // added, at 0 when not.
        NoteChild(*cell, *tbl, u"p", cell->GetSubTagCount());
    }
    MarkPartChanged(table->GetXMLDocument());
    return DOCXDocumentObject::Create(table->GetXMLDocument(), made);
}

// Returns false for a row number past the end. The holder is looked up because the row must be
// deleted from its direct parent, which may be a wrapper and not the table.
bool DOCXDocument::DeleteTableRow(DOCXDocumentObject* table, uint32_t row)
{
    RefPtr<DOCXTable> wrapper = MainPartTable(table);
    if (!wrapper)
        return false;
    XMLTag* tbl = table->GetElement();
    std::vector<XMLTag*> rows = wrapper->GetRows();
    if (row >= rows.size())
        return false;
    XMLTag* holder = nullptr;
    if (tbl->FindSubTagIndex(rows[row], holder) < 0 || !holder)
        return false;
    holder->DeleteSubTag(rows[row]);
    MarkPartChanged(table->GetXMLDocument());
    return true;
}

// Puts a cell with an empty paragraph before the given cell, or at the row's end when the number
// is past the last one. The grid is not touched; InsertTableGridCol does that separately.
RefPtr<Object> DOCXDocument::InsertTableCell(DOCXDocumentObject* table, uint32_t row, uint32_t cell)
{
    RefPtr<DOCXTable> wrapper = MainPartTable(table);
    if (!wrapper)
        return nullptr;
    XMLTag* tbl = table->GetElement();
    std::vector<XMLTag*> rows = wrapper->GetRows();
    if (row >= rows.size())
        return nullptr;
    std::vector<XMLTag*> cells = wrapper->GetCells(row);
    XMLTag* parent = rows[row];
    uint32_t index = parent->GetSubTagCount();
    if (cell < cells.size()) {
        XMLTag* holder = nullptr;
        int32_t at = tbl->FindSubTagIndex(cells[cell], holder);
        if (at < 0 || !holder)
            return nullptr;
        parent = holder;
        index = static_cast<uint32_t>(at);
    }
    XMLTag* made = NoteChild(*parent, *tbl, u"tc", index);
    NoteChild(*made, *tbl, u"p", 0);
    MarkPartChanged(table->GetXMLDocument());
    return DOCXDocumentObject::Create(table->GetXMLDocument(), made);
}

bool DOCXDocument::DeleteTableCell(DOCXDocumentObject* table, uint32_t row, uint32_t cell)
{
    XMLTag* tc = TableCellTag(table, row, cell);
    XMLTag* holder = nullptr;
    // The table is dereferenced only once TableCellTag has given a cell, so the order of these
    // tests matters.
    if (!tc || table->GetElement()->FindSubTagIndex(tc, holder) < 0 || !holder)
        return false;
    holder->DeleteSubTag(tc);
    MarkPartChanged(table->GetXMLDocument());
    return true;
}

// Changes the grid alone. Rows and cells keep their number and widths, so adding a whole column
// also takes an InsertTableCell for the rows concerned.
bool DOCXDocument::InsertTableGridCol(DOCXDocumentObject* table, uint32_t col, int32_t twips)
{
    if (!table || !table->GetElement() || !m_pMainDocumentPart
        || table->GetXMLDocument() != m_pMainDocumentPart->GetXMLDocument())
        return false;
    XMLTag* tbl = table->GetElement();
    XMLTag* grid = m_pMainDocumentPart->Find(tbl, u"tblGrid");
    if (!grid)
        return false;
    // A position past the end is brought back to it: column 9 in a grid with 3 children goes in at
    // 3. Negative widths are written as 0.
    XMLTag* made = NoteChild(*grid, *tbl, u"gridCol", std::min(col, grid->GetSubTagCount()));
    NoteAttribute(*made, *tbl, u"w", NoteNumber(std::max(twips, 0)).get());
    MarkPartChanged(table->GetXMLDocument());
    return true;
}

bool DOCXDocument::DeleteTableGridCol(DOCXDocumentObject* table, uint32_t col)
{
    if (!table || !table->GetElement() || !m_pMainDocumentPart
        || table->GetXMLDocument() != m_pMainDocumentPart->GetXMLDocument())
        return false;
    XMLTag* grid = m_pMainDocumentPart->Find(table->GetElement(), u"tblGrid");
    // Unlike inserting, deleting does not bring the position back into range: one past the end
    // returns false and changes nothing.
    if (!grid || col >= grid->GetSubTagCount())
        return false;
    grid->DeleteSubTagAtIndex(col);
    MarkPartChanged(table->GetXMLDocument());
    return true;
}

} // namespace kelmo
