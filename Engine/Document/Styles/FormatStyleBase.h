#pragma once

// The style-like formatting values (character, paragraph and table
// formatting): besides InfoBase, the named style the value is a part of and
// the named style applied to its owner, through which values are inherited.
// Both links are weak and not serialised.

#include "Engine/Document/Styles/InfoBase.h"

namespace kelmo {

class NamedStyle;

class FormatStyleBase : public InfoBase {
public:
    NamedStyle* GetNamedStyle() const { return m_pNamedStyle; }
    void SetNamedStyle(NamedStyle* style) { m_pNamedStyle = style; }
    NamedStyle* GetParentNamedStyle() const { return m_pParentNamedStyle; }
    // Ignores the value's own named style: a part never inherits from it.
    void SetParentNamedStyle(NamedStyle* style)
    {
        if (style != m_pNamedStyle || !style)
            m_pParentNamedStyle = style;
    }
    // The based-on style of the named style this value is part of; none
    // when it is not a part.
    NamedStyle* GetBasedOnStyle() const;

    void Copy(InfoBase& target) const override;

protected:
    explicit FormatStyleBase(Object* owner) : InfoBase(owner) { }

    NamedStyle* m_pNamedStyle = nullptr;
    NamedStyle* m_pParentNamedStyle = nullptr;
};

} // namespace kelmo
