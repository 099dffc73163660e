#pragma once

// A page size in inches and its orientation. Binary form: the InfoBase mask,
// width and height (doubles), portrait (one byte; non-zero is true).
// Lengths that are not finite are stored as 0.

#include "Engine/Document/Styles/InfoBase.h"

namespace kelmo {

class PaperInfo final : public InfoBase {
public:
    static constexpr uint32_t kLength = 2 + 17;

    static Ref<PaperInfo> Create(Object* owner) { return adoptRef(new PaperInfo(owner)); }
    void init(Object* owner) { SetOwner(owner); }

    double GetWidth() const { return m_width; }
    double GetHeight() const { return m_height; }
    bool GetPortrait() const { return m_bPortrait; }
    void SetWidth_(double inches);
    void SetHeight_(double inches);
    void SetPortrait_(bool value) { m_bPortrait = value; }

    RefPtr<InfoBase> CloneInfo() const override { return Clone(); }
    // Same owner; the caller owns the clone.
    Ref<PaperInfo> Clone() const;
    void Copy(InfoBase& target) const override;
    uint32_t GetLength(Object*) const override { return kLength; }
    bool Read(BaseBinaryInputStream& stream, Object* context) override;
    bool Write(BaseBinaryOutputStream& stream, Object* context) const override;

private:
    explicit PaperInfo(Object* owner) : InfoBase(owner) { }

    double m_width = 0;
    double m_height = 0;
    bool m_bPortrait = true;
};

} // namespace kelmo
