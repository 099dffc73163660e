// Anchors of the worksheet's drawing parts, moved in place.

#include "Engine/Base/XML/XMLNamespaceScope.h"
#include "Engine/XLSX/XLSXDocument.h"
#include "Engine/XLSX/XLSXSheet.h"
#include "Engine/XLSX/XLSXWorkbook.h"
#include "Engine/XLSX/XLSXXMLHelper.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace kelmo {

namespace {

// Moves a drawing anchor to a new cell and lists the image parts that the sheet's drawings embed.
// MoveDrawingAnchor and GetPictureParts both go through the parts reached by the sheet's drawing
// relationships and match elements by local name, so the prefix a part uses does not matter. A
// move rewrites the numbers inside the anchor's existing markers and marks that part changed,
// while the picture list is read without changing any tree.
XMLTag* AnchorChild(XMLTag* parent, std::u16string_view local)
{
    for (uint32_t i = 0, count = parent ? parent->GetSubTagCount() : 0; i < count; ++i) {
        if (XMLNamespaceScope::LocalName(parent->GetSubTag(i)->NameView()) == local)
            return parent->GetSubTag(i);
    }
    return nullptr;
}

// A missing child or a number that does not parse reads as 0. Text with a leading minus is held to
// 32 bits, while other text may go up to INT64_MAX / 2, which leaves room to add two such values
// in 64 bits.
int64_t AnchorNumber(XMLTag* marker, std::u16string_view local)
{
    XMLTag* child = AnchorChild(marker, local);
    int32_t value = 0;
    if (!child)
        return 0;
    Ref<String> text = child->GetCText(true);
    int64_t wide = 0;
    const std::u16string_view view = text->View();
    if (!view.empty() && view.front() == u'-')
        return XLSXXMLHelper::ParseInt32(view, &value) ? value : 0;
    return XLSXXMLHelper::ParseUnsigned(view, INT64_MAX / 2, &wide) ? wide : 0;
}

// Replaces the text of a child that is there; a marker without that child stays as it is, since
// none is created.
void SetAnchorNumber(XMLTag* marker, std::u16string_view local, int64_t value)
{
    if (XMLTag* child = AnchorChild(marker, local))
        child->SetCText(XLSXXMLHelper::Decimal(value).get());
}

} // namespace

bool XLSXSheet::MoveDrawingAnchor(uint32_t index, int32_t column, int64_t columnOffset, int32_t row, int64_t rowOffset)
{
    // Columns and rows count from zero, so the last ones accepted are 16383 and 1048575. Nothing
    // has been touched yet when this refuses.
    if (column < 0 || row < 0 || column >= 16384 || row >= 1048576 || columnOffset < 0 || rowOffset < 0)
        return false;
    uint32_t seen = 0;
    for (const Ref<String>& name :
        GetRelatedPartNames(KSTR("http://schemas.openxmlformats.org/officeDocument/2006/relationships/drawing"))) {
        XMLDocument* drawing = GetRelatedPart(name.get());
        XMLTag* root = drawing ? drawing->GetRootTag() : nullptr;
        for (uint32_t i = 0, count = root ? root->GetSubTagCount() : 0; i < count; ++i) {
            XMLTag* anchor = root->GetSubTag(i);
            const std::u16string_view kind = XMLNamespaceScope::LocalName(anchor->NameView());
            if (kind != u"twoCellAnchor" && kind != u"oneCellAnchor" && kind != u"absoluteAnchor")
                continue;
            // The count runs on from one drawing part to the next: with two anchors in the first
            // part, index 2 is the first anchor of the second. Absolute anchors take a number too,
            // so indexes match the order of the elements.
            if (seen++ != index)
                continue;
            // An anchor without a "from" marker, such as an absolute one, has no cell to move, so
            // the call fails with the tree unchanged.
            XMLTag* from = AnchorChild(anchor, u"from");
            if (!from)
                return false;
            // A two-cell anchor keeps its size: its far corner moves as far.
            if (XMLTag* to = kind == u"twoCellAnchor" ? AnchorChild(anchor, u"to") : nullptr) {
                // The distances must be taken before "from" is overwritten below, or they would
                // all be zero. With "from" at column 2, "to" at column 5 and a target of 4, dc is
                // 2 and "to" ends at 7.
                const int64_t dc = int64_t(column) - AnchorNumber(from, u"col");
                const int64_t dr = int64_t(row) - AnchorNumber(from, u"row");
                const int64_t dco = columnOffset - AnchorNumber(from, u"colOff");
                const int64_t dro = rowOffset - AnchorNumber(from, u"rowOff");
                // At the sheet's edge the far corner stops while the near one still moves, so the
                // object gets smaller there: 16380 plus 10 is held at 16383.
                SetAnchorNumber(to, u"col", std::clamp<int64_t>(AnchorNumber(to, u"col") + dc, 0, 16383));
                SetAnchorNumber(to, u"colOff", std::max<int64_t>(AnchorNumber(to, u"colOff") + dco, 0));
                SetAnchorNumber(to, u"row", std::clamp<int64_t>(AnchorNumber(to, u"row") + dr, 0, 1048575));
                SetAnchorNumber(to, u"rowOff", std::max<int64_t>(AnchorNumber(to, u"rowOff") + dro, 0));
            }
            SetAnchorNumber(from, u"col", column);
            SetAnchorNumber(from, u"colOff", columnOffset);
            SetAnchorNumber(from, u"row", row);
            SetAnchorNumber(from, u"rowOff", rowOffset);
            MarkRelatedPartChanged(name.get());
            return true;
        }
    }
    return false;
}

std::vector<Ref<String>> XLSXSheet::GetPictureParts()
{
    std::vector<Ref<String>> parts;
    // Keyed by the resolved part name, so a picture used by several blips or drawings is listed
    // once, at its first place.
    std::set<std::u16string> seen;
    XLSXDocument* package = m_pXLSXWorkbook ? m_pXLSXWorkbook->GetDocument() : nullptr;
    if (!package)
        return parts;
    for (const Ref<String>& name :
        GetRelatedPartNames(KSTR("http://schemas.openxmlformats.org/officeDocument/2006/relationships/drawing"))) {
        XMLDocument* drawing = GetRelatedPart(name.get());
        RefPtr<Relationships> relationships = package->ReadPartRelationships(name.get());
        if (!drawing || !drawing->GetRootTag() || !relationships)
            continue;
        // Groups nest as deep as a file likes: walked with a stack of our own.
        std::vector<XMLTag*> pending { drawing->GetRootTag() };
        while (!pending.empty()) {
            XMLTag* tag = pending.back();
            pending.pop_back();
            // Pushed last to first, so that the first child is popped first and pictures come out
            // in document order.
            for (uint32_t i = tag->GetSubTagCount(); i > 0; --i)
                pending.push_back(tag->GetSubTag(i - 1));
            if (XMLNamespaceScope::LocalName(tag->NameView()) != u"blip")
                continue;
            for (uint32_t a = 0, count = tag->GetAttributeCount(); a < count; ++a) {
                XMLAttribute* attribute = tag->GetAttribute(a);
                if (XMLNamespaceScope::LocalName(attribute->NameView()) != u"embed")
                    continue;
                Ref<String> id = attribute->GetUnquotedValue(true);
                Relationship* relationship = relationships->FindRelationshipForID(id.get());
                if (!relationship || relationship->IsExternal())
                    continue;
                // The target is resolved against the drawing part's name, because the id belongs
                // to that part's relationships and not to the sheet's.
                RefPtr<String> target = OpenXMLDocument::ResolveTarget(name.get(), *relationship);
                if (target && seen.insert(std::u16string(target->View())).second)
                    parts.push_back(target.releaseNonNull());
            }
        }
    }
    return parts;
}

} // namespace kelmo
