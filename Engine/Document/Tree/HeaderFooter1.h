#pragma once

// The container of one header or footer story of a section. It is made with
// the section (or content) whose slot it fills as its parent, but is not one
// of that parent's children: it is the root of a glyph stream of its own.

#include "Engine/Document/Tree/DocumentObjectContainer1.h"

namespace kelmo {

class HeaderFooter1 : public DocumentObjectContainer1 {
public:
    // parent is borrowed; the container is not inserted into it.
    static Ref<HeaderFooter1> Create(BaseChildObject1* parent)
    {
        Ref<HeaderFooter1> made = adoptRef(new HeaderFooter1());
        made->init(parent);
        return made;
    }
    NodeKind GetKind() const override { return NodeKind::HeaderFooter; }

    void init(BaseChildObject1* parent)
    {
        SetParent(parent);
        m_pInheritFrom = nullptr;
        m_cpStartOffset = 0;
    }

    // The header/footer of an earlier section this one repeats (not owned).
    HeaderFooter1* GetInheritFrom() const { return m_pInheritFrom; }
    void SetInheritFrom(HeaderFooter1* from) { m_pInheritFrom = from; }
    // The end of the inherit-from chain; this one when it inherits nothing.
    // A chain that comes back on itself ends at its last header/footer
    // before the repeat.
    HeaderFooter1* GetHeaderFooterToUse();

    uint32_t GetStartOffset() const { return m_cpStartOffset; }
    void SetStartOffset(uint32_t cp) { m_cpStartOffset = cp; }

protected:
    HeaderFooter1() = default;
    bool IsOffsetRoot() const override { return true; }
    uint32_t GetRootDOCOffset() override;

private:
    HeaderFooter1* m_pInheritFrom = nullptr;
    uint32_t m_cpStartOffset = 0;
};

} // namespace kelmo
