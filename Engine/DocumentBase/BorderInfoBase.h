#pragma once

// Border sets: top, bottom, left and right lines (BorderInfoBase); a
// paragraph's set adds the bar and between lines (BorderInfo). Each side
// holds its own line or none; a side without one takes the parent set's
// line whole. Only a set owned by a paragraph style has a parent: the border
// set in effect of that style's first parent.
//
// Binary form: per side in class order one presence byte, then the line's
// 14 bytes when present.

#include "Engine/DocumentBase/BorderLineInfo.h"

#include <array>

namespace kelmo {

class BorderInfoBase : public Object {
public:
    // Sides in storage order; the later ones exist only in the kinds that
    // list them.
    enum Side : uint32_t { kTop, kBottom, kLeft, kRight, kFifth, kSixth, kSeventh, kEighth, kMaxSides };

    static Ref<BorderInfoBase> Create(Object* owner) { return adoptRef(new BorderInfoBase(owner)); }

    Object* GetOwner() const { return m_pOwner; }
    void SetOwner(Object* owner) { m_pOwner = owner; }
    // The number of sides of the kind (4, 6 or 8).
    virtual uint32_t GetSideCount() const { return 4; }

    // The own line of a side, borrowed; none out of range.
    BorderLineInfo* GetLine(uint32_t side) const { return side < GetSideCount() ? m_lines[side].get() : nullptr; }
    // Holds the line (null drops the side); nothing out of range.
    void SetLine(uint32_t side, RefPtr<BorderLineInfo> line)
    {
        if (side < GetSideCount() && line.get() != m_lines[side].get())
            m_lines[side] = std::move(line);
    }
    // The own line, made (nothing specified, owned by this set) when missing.
    BorderLineInfo* GetOrCreateLine(uint32_t side);
    // The own line, else the parent set's line of that side, else none.
    BorderLineInfo* DoGetLine(uint32_t side) const;

    BorderLineInfo* GetTopBorder() const { return DoGetLine(kTop); }
    BorderLineInfo* GetBottomBorder() const { return DoGetLine(kBottom); }
    BorderLineInfo* GetLeftBorder() const { return DoGetLine(kLeft); }
    BorderLineInfo* GetRightBorder() const { return DoGetLine(kRight); }
    BorderLineInfo* GetTopBorder_() const { return GetLine(kTop); }
    BorderLineInfo* GetBottomBorder_() const { return GetLine(kBottom); }
    BorderLineInfo* GetLeftBorder_() const { return GetLine(kLeft); }
    BorderLineInfo* GetRightBorder_() const { return GetLine(kRight); }
    BorderLineInfo* GetOrCreateTopBorder() { return GetOrCreateLine(kTop); }
    BorderLineInfo* GetOrCreateBottomBorder() { return GetOrCreateLine(kBottom); }
    BorderLineInfo* GetOrCreateLeftBorder() { return GetOrCreateLine(kLeft); }
    BorderLineInfo* GetOrCreateRightBorder() { return GetOrCreateLine(kRight); }

    // The border set in effect of the owning paragraph style's first
    // parent; none otherwise.
    BorderInfoBase* GetParentBorderInfoBase() const;

    // A new empty set of the same kind.
    virtual Ref<BorderInfoBase> CreateObject(Object* owner) const { return Create(owner); }
    Ref<BorderInfoBase> Clone() const;
    // The target's sides become clones of the present ones; the others are
    // left as they are.
    void Copy(BorderInfoBase& target) const;

    uint32_t GetLength() const;
    // False when the bytes run short.
    bool Read(BaseBinaryInputStream& stream);
    bool Write(BaseBinaryOutputStream& stream) const;

protected:
    explicit BorderInfoBase(Object* owner) : m_pOwner(owner) { }

    Object* m_pOwner;
    std::array<RefPtr<BorderLineInfo>, kMaxSides> m_lines;
};

// A paragraph's border set: also the bar and between lines.
class BorderInfo : public BorderInfoBase {
public:
    enum : uint32_t { kBar = kFifth, kBetween = kSixth };

    static Ref<BorderInfo> Create(Object* owner) { return adoptRef(new BorderInfo(owner)); }
    uint32_t GetSideCount() const override { return 6; }
    Ref<BorderInfoBase> CreateObject(Object* owner) const override { return Create(owner); }

    BorderLineInfo* GetBarBorder() const { return DoGetLine(kBar); }
    BorderLineInfo* GetBetweenBorder() const { return DoGetLine(kBetween); }
    BorderLineInfo* GetBarBorder_() const { return GetLine(kBar); }
    BorderLineInfo* GetBetweenBorder_() const { return GetLine(kBetween); }
    BorderLineInfo* GetOrCreateBarBorder() { return GetOrCreateLine(kBar); }
    BorderLineInfo* GetOrCreateBetweenBorder() { return GetOrCreateLine(kBetween); }

protected:
    explicit BorderInfo(Object* owner) : BorderInfoBase(owner) { }
};

} // namespace kelmo
