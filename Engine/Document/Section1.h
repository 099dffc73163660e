#pragma once

// A section: its blocks, then its break (one glyph, character 13) unless it
// is the last section. (So far what the lengths and right-to-left need; the
// section work adds paper, margins, columns and headers.)

#include "Engine/Document/DocumentObjectContainer1.h"

namespace kelmo {

class Section1 : public DocumentObjectContainer1 {
public:
    static Ref<Section1> Create() { return adoptRef(new Section1()); }
    NodeKind GetKind() const override { return NodeKind::Section; }

    bool HasEndMarker() override { return GetParent() && !IsLastObjectInParent(); }

protected:
    Section1() = default;
    uint64_t LengthFromChildren(bool, uint64_t sum) override { return sum + (HasEndMarker() ? 1 : 0); }
    bool GetOwnCharacterAtOffset(uint32_t offset, char16_t* unit) override;
    char16_t GetClosingMark() override { return HasEndMarker() ? 13 : 0; }
    RefPtr<BaseChildObject1> newPlaceholderImpl() override;
    void LowLevelSetRTLOne(bool value, DocumentDOCBacking* doc, DocumentModifier* docx) override;
};

} // namespace kelmo
