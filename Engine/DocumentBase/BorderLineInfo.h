#pragma once

// One border line: style code (0 to 192; 143 single, 108 nil, 109 none, -1
// no line), colour, width in thickness units (eighths of a point), distance
// in space units (points) and shadow, each with a set-mask bit. Used alone
// around text (owner a character style, which gives the line a parent to
// resolve from) and for page borders, and in the border sets.
//
// Binary form, 14 bytes LE: style (1 byte), colour RGBA (u32, 0 without a
// colour), width units (u32), distance units (u32), shadow (1 byte). A style
// outside 0..192 (no line) is written as 109 so that it reads back as no
// line; a code above 192 read back means no line too.

#include "Engine/Base/Drawing/KelmoColor.h"

#include <cstdint>

namespace kelmo {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;

class BorderLineInfo : public Object {
public:
    static constexpr int32_t kSingle = 143;
    static constexpr int32_t kNil = 108;
    static constexpr int32_t kNone = 109;
    static constexpr uint32_t kLength = 14;
    enum : uint16_t { kStyleBit = 0x01, kColorBit = 0x02, kThicknessBit = 0x04, kSpaceBit = 0x08, kShadowBit = 0x10 };

    // owner is borrowed (may be null).
    static Ref<BorderLineInfo> Create(Object* owner) { return adoptRef(new BorderLineInfo(owner)); }

    Object* GetOwner() const { return m_pOwner; }
    void SetOwner(Object* owner) { m_pOwner = owner; }
    uint16_t GetMask() const { return m_wMask; }

    // Resolved: true when specified here or by a parent line. Widths and
    // distances in points; a width is never below its style's minimum.
    bool GetStyle(int32_t* out) const;
    bool GetColor(KelmoColor** out) const;
    bool GetThickness(double* out) const;
    bool GetSpace(double* out) const;
    bool GetShadow(bool* out) const;
    // Resolved, or the defaults 143, none, 0.5 pt, 0 pt, false.
    int32_t GetStyle() const;
    KelmoColor* GetColor() const;
    double GetThickness() const;
    double GetSpace() const;
    bool GetShadow() const;

    int32_t GetStyle_() const { return m_eStyle; }
    // Borrowed; none until set.
    KelmoColor* GetColor_() const { return m_pQuvColor.get(); }
    uint32_t GetThickness_() const { return m_ulThickness; }
    uint32_t GetSpace_() const { return m_ulSpace; }
    bool GetShadow_() const { return m_bShadow; }
    double GetThicknessScale() const { return m_dThicknessScale; }
    double GetSpaceScale() const { return m_dSpaceScale; }

    void SetStyle_(int32_t code);
    // Shares the colour; null clears the bit.
    void SetColor_(KelmoColor* color);
    // Units 0xFFFFFFFF clear the bit.
    void SetThickness_(uint32_t units, double scale);
    void SetSpace_(uint32_t units, double scale);
    void SetShadow_(bool flag);
    void SetThickness(uint32_t units) { SetThickness_(units, m_dThicknessScale); }
    void SetSpace(uint32_t units) { SetSpace_(units, m_dSpaceScale); }

    // The line of the first parent of a character-style owner; none
    // otherwise.
    BorderLineInfo* GetParentBorderLineInfo() const;
    // In thickness units, of the resolved style.
    uint32_t GetMinThickness() const;
    // Of the stored style; 0 for codes without a weight.
    uint32_t GetBorderNumber() const;
    static uint32_t BorderNumberOf(int32_t code);
    static uint32_t MinThicknessOf(int32_t code);
    // Nil, none, -1 and codes outside 0..192 draw nothing.
    static bool DrawsNothing(int32_t code);

    // 1 when this line wins where the two meet, -1 when the other does, 0
    // on a full tie.
    int Compare(const BorderLineInfo& other) const;
    // The line to draw where two meet; a full tie keeps the first.
    static BorderLineInfo* GetBorderLineToShow(BorderLineInfo* first, BorderLineInfo* second);

    bool Match(const BorderLineInfo& other) const;
    bool MatchUsingHierarchy(const BorderLineInfo& other) const;

    Ref<BorderLineInfo> Clone() const { return Clone_(m_pOwner); }
    Ref<BorderLineInfo> Clone_(Object* owner) const;
    void Copy(BorderLineInfo& target) const;

    static uint32_t GetLength() { return kLength; }
    // Style, width, distance and shadow read back as specified; the colour
    // value goes into the line's colour, made (specified) when the line has
    // none and the value is not 0.
    bool Read(BaseBinaryInputStream& stream);
    bool Write(BaseBinaryOutputStream& stream) const;

private:
    explicit BorderLineInfo(Object* owner) : m_pOwner(owner) { }

    Object* m_pOwner;
    uint16_t m_wMask = 0;
    int32_t m_eStyle = kSingle;
    RefPtr<KelmoColor> m_pQuvColor;
    uint32_t m_ulThickness = 4;
    uint32_t m_ulSpace = 0;
    bool m_bShadow = false;
    double m_dThicknessScale = 0.125;
    double m_dSpaceScale = 1.0;
};

} // namespace kelmo
