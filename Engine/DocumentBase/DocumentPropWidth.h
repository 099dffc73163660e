#pragma once

// A measure with a unit, as table and cell widths, margins and spacing are
// given: type 0 none, 1 percentage (100 is the whole), 2 absolute (inches),
// 3 automatic. Only type 2 counts for cell margins; any type other than 0
// counts as present for cell spacing.

#include "Platform/Foundation/Object.h"

#include <cstdint>

namespace kelmo {

class DocumentPropWidth final : public Object {
public:
    enum Type : int32_t { kNone = 0, kPercentage = 1, kAbsolute = 2, kAuto = 3 };

    static Ref<DocumentPropWidth> Create() { return adoptRef(new DocumentPropWidth()); }
    static Ref<DocumentPropWidth> Create(int32_t type, double inches, double percentage)
    {
        Ref<DocumentPropWidth> width = Create();
        width->m_WidthType = type;
        width->m_WidthInches = inches;
        width->m_WidthPercentage = percentage;
        return width;
    }

    int32_t GetWidthType() const { return m_WidthType; }
    void SetWidthType(int32_t type) { m_WidthType = type; }
    double GetWidthInches() const { return m_WidthInches; }
    void SetWidthInches(double inches) { m_WidthInches = inches; }
    double GetWidthPercentage() const { return m_WidthPercentage; }
    void SetWidthPercentage(double percentage) { m_WidthPercentage = percentage; }

    void Copy(DocumentPropWidth& target) const
    {
        target.m_WidthType = m_WidthType;
        target.m_WidthInches = m_WidthInches;
        target.m_WidthPercentage = m_WidthPercentage;
    }
    Ref<DocumentPropWidth> Clone() const { return Create(m_WidthType, m_WidthInches, m_WidthPercentage); }

private:
    DocumentPropWidth() = default;

    int32_t m_WidthType = kNone;
    double m_WidthInches = 0;
    double m_WidthPercentage = 0;
};

// Copies an optional part the way every table value does: a null source
// releases the target's part; otherwise the target's part is made when
// missing and the source copied into it. Nothing when both are the same.
template <typename T> void CopyOptionalPart(const RefPtr<T>& source, RefPtr<T>& target)
{
    if (source.get() == target.get())
        return;
    if (!source) {
        target = nullptr;
        return;
    }
    if (!target)
        target = T::Create();
    source->Copy(*target);
}

} // namespace kelmo
