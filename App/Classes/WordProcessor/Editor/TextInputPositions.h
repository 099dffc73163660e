#pragma once

// The text positions and ranges the document view hands to the platform's
// text input: each holds its own copy of a model point (the platform may
// keep it across edits), hands out fresh copies, and remembers the view
// that made it so a view refuses another view's positions.

#include "App/Classes/WordProcessor/InsertionPoint.h"
#include "Platform/UI/UITextInput.h"

namespace kelmo {

class UITextInputInsertionPoint final : public UITextPosition {
public:
    static Ref<UITextInputInsertionPoint> Create(const wp::InsertionPoint& point, const void* owner)
    {
        return adoptRef(new UITextInputInsertionPoint(point, owner));
    }
    // A fresh copy every time: a caller may move it freely.
    wp::InsertionPoint insertionPoint() const noexcept { return m_point; }
    bool isSameAs(const UITextInputInsertionPoint& other) const noexcept { return m_point.isSameAs(other.m_point); }
    const void* owner() const noexcept { return m_owner; }

private:
    UITextInputInsertionPoint(const wp::InsertionPoint& point, const void* owner) : m_point(point), m_owner(owner) { }
    wp::InsertionPoint m_point;
    const void* m_owner;
};

class UITextInputSelectionRange final : public UITextRange {
public:
    static Ref<UITextInputSelectionRange> Create(
        const wp::InsertionPoint& start, const wp::InsertionPoint& end, const void* owner)
    {
        return adoptRef(new UITextInputSelectionRange(start, end, owner));
    }
    static Ref<UITextInputSelectionRange> Create(const wp::SelectionRange& range, const void* owner)
    {
        return Create(range.ipstart, range.ipend, owner);
    }
    UITextPosition* start() const override { return m_start.get(); }
    UITextPosition* end() const override { return m_end.get(); }
    UITextInputInsertionPoint& startPoint() const noexcept { return *m_start; }
    UITextInputInsertionPoint& endPoint() const noexcept { return *m_end; }
    bool isEmpty() const override { return m_start->isSameAs(*m_end); }
    // Copies of both ends, selected unless they are the same.
    wp::SelectionRange GetSelectionRange() const noexcept
    {
        wp::SelectionRange range(m_start->insertionPoint(), m_end->insertionPoint());
        range.selected = !range.isEmpty();
        return range;
    }
    const void* owner() const noexcept { return m_start->owner(); }

private:
    UITextInputSelectionRange(const wp::InsertionPoint& start, const wp::InsertionPoint& end, const void* owner)
        : m_start(UITextInputInsertionPoint::Create(start, owner)),
          m_end(UITextInputInsertionPoint::Create(end, owner))
    {
    }
    Ref<UITextInputInsertionPoint> m_start, m_end;
};

} // namespace kelmo
