#include "Engine/Document/Quv_Field.h"

#include "Engine/Document/Placeholders.h"

namespace kelmo {

FieldContent* Quv_Field::GetOrCreateInstructions_()
{
    if (!m_pInstructions) {
        Ref<FieldContent> content = FieldContent::Create();
        m_pInstructions = content.get();
        AddObject_(std::move(content), 0);
    }
    return m_pInstructions;
}

FieldContent* Quv_Field::GetOrCreateResult_()
{
    if (!m_pResult) {
        Ref<FieldContent> content = FieldContent::Create();
        m_pResult = content.get();
        AddObject_(std::move(content), kAppend);
    }
    return m_pResult;
}

bool Quv_Field::CountsChildGlyphs(uint32_t index) const
{
    return m_pResult && GetChildSlot(index) == m_pResult;
}

BaseChildObject1* Quv_Field::GetResultContent(uint32_t* docPrefix)
{
    if (!m_pResult)
        return nullptr;
    uint64_t prefix = 2 + (m_pInstructions ? m_pInstructions->GetDOCLength() : 0);
    *docPrefix = Saturate(prefix);
    return m_pResult;
}

BaseChildObject1* Quv_Field::GetBaseChildObjectAtOffsetEx(uint32_t offset, BaseChildObject1* after, int mode)
{
    // Only the result is shown.
    if (!m_pResult || after)
        return nullptr;
    uint32_t start = m_pResult->GetGlyphOffset();
    uint32_t length = m_pResult->GetGlyphLength();
    if ((offset >= start && offset - start < length) || (mode == 0 && offset == start))
        return m_pResult;
    return nullptr;
}

RefPtr<BaseChildObject1> Quv_Field::newPlaceholderImpl()
{
    return FieldPlaceholder::Create();
}

bool FieldContent::GetOffsetInParent(bool doc, uint32_t* offset)
{
    auto* field = GetParent() && GetParent()->IsKind(NodeKind::Field) ? static_cast<Quv_Field*>(GetParent()) : nullptr;
    if (!field)
        return false;
    uint64_t value = 0;
    if (doc) {
        // After the begin mark; the result also after the instructions and
        // the separator.
        value = 1;
        if (field->GetResult() == this)
            value += (field->GetInstructions() ? field->GetInstructions()->GetDOCLength() : 0) + 1;
    }
    if (offset)
        *offset = Saturate(value);
    return true;
}

RefPtr<BaseChildObject1> FieldContent::newPlaceholderImpl()
{
    return FieldContent1Placeholder::Create();
}

} // namespace kelmo
