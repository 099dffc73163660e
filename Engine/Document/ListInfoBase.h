#pragma once

// What a paragraph style asks of its list information: whether it is a
// list, the list style of a level and the level's indents, number
// alignment and suffix. The list kinds (document and slide-text lists with
// their level groups) derive from it; here it only answers what it holds.

#include "Engine/Document/InfoBase.h"

namespace kelmo {

class ListInfoBase : public InfoBase {
public:
    // The own list flag, and the flag in effect.
    virtual bool GetList_() const = 0;
    virtual bool GetList() const { return GetList_(); }
    // 0 for no list.
    virtual int32_t GetListStyle(uint32_t level) const = 0;
    // Inches from the left indent; false when the level gives none.
    virtual bool GetIndentAt_(uint32_t level, double* out) const = 0;
    virtual bool GetAlignedAt_(uint32_t level, double* out) const = 0;
    virtual bool GetNumberAlignment_(uint32_t level, int32_t* out) const = 0;
    virtual bool GetNumberSuffix_(uint32_t level, int32_t* out) const = 0;
    virtual void SetListIndent_(uint32_t level) = 0;
    virtual void SetListStyle_(int32_t style) = 0;
    // The level's start number; none here.
    virtual bool GetStartAt(uint32_t level, int32_t* out) const
    {
        (void)level;
        (void)out;
        return false;
    }

protected:
    explicit ListInfoBase(Object* owner) : InfoBase(owner) { }
};

} // namespace kelmo
