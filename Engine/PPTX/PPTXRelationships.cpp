/*
 * Works out how one part of a package names another through relationships: an archive name is
 * matched against resolved targets, turned into a relative target, or bypassed for a target marked
 * as outside the package.
 */
#include "Engine/PPTX/PPTXRelationships.h"

#include "Engine/OpenXML/OpenXMLDocument.h"
#include "Engine/OpenXML/OpenXMLHelper.h"
#include "Platform/Foundation/Unicode.h"

#include <string>
#include <vector>

namespace kelmo {

bool PPTXRelationships::NamesPart(const String* sourcePart, const String* partName) const
{
    if (!partName)
        return false;
    std::u16string_view wanted = OpenXMLHelper::WithoutLeadingSlash(partName->View());
    for (uint32_t i = 0; i < GetCount(); ++i) {
        // A target that does not resolve to an archive name comes back null and is passed over, so
        // it never matches.
        RefPtr<String> name = OpenXMLDocument::ResolveTarget(sourcePart, *GetRelationshipAt(i));
        if (name && Unicode::EqualsIgnoringCase(OpenXMLHelper::WithoutLeadingSlash(name->View()), wanted))
            return true;
    }
    return false;
}

Ref<String> PPTXRelationships::TargetFromPartToPart(const String* sourcePart, const String* partName)
{
    auto split = [](std::u16string_view path) {
        std::vector<std::u16string_view> segments;
        path = OpenXMLHelper::WithoutLeadingSlash(path);
        // The "<=" yields at least one segment even for an empty path, so the pop_back below is
        // valid when sourcePart is null.
        for (size_t start = 0; start <= path.size();) {
            size_t slash = path.find(u'/', start);
            if (slash == std::u16string_view::npos)
                slash = path.size();
            segments.push_back(path.substr(start, slash - start));
            start = slash + 1;
        }
        return segments;
    };
    std::vector<std::u16string_view> from = split(sourcePart ? sourcePart->View() : std::u16string_view());
    std::vector<std::u16string_view> to = split(partName ? partName->View() : std::u16string_view());
    from.pop_back(); // the source's own leaf
    size_t common = 0;
    // The last segment of "to" is never counted as common, so the target always ends in the leaf.
    // From "ppt/slides/slide1.xml" to "ppt/slideLayouts/slideLayout3.xml" common is 1, giving one
    // "../" and then "slideLayouts/slideLayout3.xml".
    while (common < from.size() && common + 1 < to.size() && from[common] == to[common])
        ++common;
    std::u16string target;
    for (size_t i = common; i < from.size(); ++i)
        target += u"../";
    for (size_t i = common; i < to.size(); ++i) {
        if (i > common)
            target += u'/';
        target += to[i];
    }
    return String::Create(target);
}

RefPtr<String> PPTXRelationships::AddExternalRelationship(
    Relationships& relationships, const String* type, const String* target)
{
    RefPtr<String> id = relationships.AddRelationship(type, target);
    Relationship* made = id ? relationships.FindRelationshipForID(id.get()) : nullptr;
    // Without this attribute a reader takes the target for a part inside the package.
    if (made && made->GetXMLTag())
        made->GetXMLTag()->AddAttributeEx(KSTR("TargetMode"), KSTR("External"), false, true);
    return id;
}

} // namespace kelmo
