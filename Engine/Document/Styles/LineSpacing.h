#pragma once

// The distance between a paragraph's lines: a multiple of single spacing
// (type 0, reduced by a fraction for shrunk slide text), or a height in
// points, exact (1) or at least (2). Inherited only as a whole object
// through the paragraph style. Binary form, 22 bytes: mask, type (i32),
// multiple or points (double), reduction (double).

#include "Engine/Document/Styles/InfoBase.h"

namespace kelmo {

class LineSpacing : public InfoBase {
public:
    enum Type : int32_t { kMultiple = 0, kExactly = 1, kAtLeast = 2 };
    static constexpr uint32_t kLength = 22;

    static Ref<LineSpacing> Create(Object* owner) { return adoptRef(new LineSpacing(owner)); }

    int32_t GetLineSpacingType() const { return m_type; }
    // The multiple in use: multiple x (1 - reduction).
    double GetMultipler() const { return m_dMultiplierOrSize * (1 - m_dLineSpacingReduction); }
    double GetMultipler_() const { return m_dMultiplierOrSize; }
    double GetPointSize() const { return m_dMultiplierOrSize; }
    double GetLineSpacingReduction() const { return m_dLineSpacingReduction; }
    // Values that are not finite are taken as single spacing, no reduction.
    void SetLineSpacingMultiplier_(double multiple, double reduction);
    void SetLineSpacingPointSize_(double points, bool exact);

    RefPtr<InfoBase> CloneInfo() const override { return Clone(); }
    Ref<LineSpacing> Clone() const;
    void Copy(InfoBase& target) const override;
    uint32_t GetLength(Object*) const override { return kLength; }
    bool Read(BaseBinaryInputStream& stream, Object* context) override;
    bool Write(BaseBinaryOutputStream& stream, Object* context) const override;

private:
    explicit LineSpacing(Object* owner) : InfoBase(owner) { }

    int32_t m_type = kMultiple;
    double m_dMultiplierOrSize = 1.0;
    double m_dLineSpacingReduction = 0;
};

} // namespace kelmo
