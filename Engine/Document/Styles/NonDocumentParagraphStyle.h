#pragma once

// The paragraph style of slide, note, shape and sheet text: no document
// block, and list indents that never reach left of 0. Binary form: kind
// byte 0 and the base form; reading a document style's form passes over
// its block.

#include "Engine/Document/Styles/ParagraphStyleBase.h"

namespace kelmo {

class NonDocumentParagraphStyle final : public ParagraphStyleBase {
public:
    static Ref<NonDocumentParagraphStyle> Create(Object* owner = nullptr)
    {
        return adoptRef(new NonDocumentParagraphStyle(owner));
    }
    Ref<ParagraphStyleBase> CreateObject() const override { return Create(); }
    // ---- Lists ----
    // A slide-text list information owned by this style.
    RefPtr<ListInfoBase> CreateListInfo() override;

    bool InSameListGroup(const ParagraphStyleBase& other) const override
    {
        return GetListStyle() == other.GetListStyle();
    }
    // Left margin never below 0; a hanging first line never left of 0.
    double GetEffectiveLeftMargin() const override;
    double GetEffectiveFirstLineOffset() const override;
    // A bullet or number gets a 0.5 in first-line offset when its aligned-at
    // is 0; no list gets offset 0.
    void AdjustMarginsForListStyle(int32_t listStyle);
    void ModifyStyle(const ParagraphStyleBase* source, bool overwriteAll) override;
    // Keeps one numbering type per list level across neighbours: when the
    // source sets the list level (or overwriteAll), the owning paragraph's
    // level style takes the type of the previous paragraph at that level
    // and passes it on to every following one; without a previous one it
    // takes the next one's.
    void ModifyStyleListType(const ParagraphStyleBase* source, bool overwriteAll);

    uint32_t GetLength(Object* context) const override { return 1 + GetBaseLength(context); }
    bool Read(BaseBinaryInputStream& stream, Object* context) override;
    bool Write(BaseBinaryOutputStream& stream, Object* context) const override;

private:
    explicit NonDocumentParagraphStyle(Object* owner) : ParagraphStyleBase(owner) { }
};

} // namespace kelmo
