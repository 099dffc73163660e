#pragma once

// The relationships of a part of a presentation package (or of the package):
// the base's set, which can also say whether one of its relationships names
// a given part, and make the target by which a part names another.

#include "Engine/OpenXML/Relationships.h"

namespace kelmo {

class PPTXRelationships final : public Relationships {
public:
    static Ref<PPTXRelationships> Create() { return adoptRef(new PPTXRelationships()); }

    // An internal relationship of the set, resolved against sourcePart's
    // folder (null: the package root), names partName (any case, leading
    // "/" ignored).
    bool NamesPart(const String* sourcePart, const String* partName) const;
    // The target by which sourcePart names partName: relative to the
    // source's folder ("../slideLayouts/slideLayout3.xml" from a slide).
    // Both are archive names.
    static Ref<String> TargetFromPartToPart(const String* sourcePart, const String* partName);
    // A new relationship of relationships to a target outside the package
    // (an address or a file): "TargetMode" "External", the target escaped.
    // Answers its id; null as AddRelationship answers null.
    static RefPtr<String> AddExternalRelationship(
        Relationships& relationships, const String* type, const String* target);

private:
    PPTXRelationships() = default;
};

} // namespace kelmo
