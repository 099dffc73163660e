#pragma once

// A rectangle of an origin and an extent (width as x, height as y), each
// made when first set. Binary form, 32 bytes: x, y, width, height as
// doubles, 0 for a missing part.

#include "Engine/OfficeDocument/Drawing/DorvelPosition.h"
#include "Platform/Foundation/Object.h"

#include <cstdint>

namespace kelmo {

class KelmoRect : public Object {
public:
    static Ref<KelmoRect> Create() { return adoptRef(new KelmoRect); }

    double GetX() const { return m_pOrigin ? m_pOrigin->GetX() : 0; }
    double GetY() const { return m_pOrigin ? m_pOrigin->GetY() : 0; }
    double GetWidth() const { return m_pExtent ? m_pExtent->GetX() : 0; }
    double GetHeight() const { return m_pExtent ? m_pExtent->GetY() : 0; }
    // Borrowed; null until set.
    DorvelPosition* GetOrigin() const { return m_pOrigin.get(); }
    DorvelPosition* GetExtent() const { return m_pExtent.get(); }

    void SetOrigin_(double x, double y);
    void SetExtent_(double width, double height);

    // Each part this rectangle has replaces the target's with a new copy; a
    // missing part leaves the target's as it was.
    void Copy(KelmoRect& target) const;
    Ref<KelmoRect> Clone() const;

    static uint32_t GetLength() { return 32; }
    bool Write(BaseBinaryOutputStream* stream, Object* context) const;
    // Both parts afterwards. False, with the rectangle unchanged, when the
    // stream holds fewer than 32 bytes.
    bool Read(BaseBinaryInputStream* stream, Object* context);

private:
    KelmoRect() = default;

    RefPtr<DorvelPosition> m_pOrigin;
    RefPtr<DorvelPosition> m_pExtent;
};

} // namespace kelmo
