#pragma once

// Tab stops. A TabStop1 is a position (inches), a kind (0 left, 1 centre,
// 2 right, 3 decimal, 4 bar) and a leader (0 none, 1 dot, 2 hyphen,
// 3 underscore), or a clear marker: an inherited stop the paragraph
// removes, kept only to travel to the backing. A TabInfo with its own list
// (bit 0x20) replaces the inherited stops entirely; without one it reports
// its first parent style's stops. Stops are kept in ascending position, a
// new stop going after equal ones.
//
// Binary forms: a stop is 12 bytes (position double, kind u16, leader u16;
// the clear flag is not kept); a set is the mask, the stop count (u16) and
// the stops.

#include "Engine/Document/Styles/InfoBase.h"

#include <memory>
#include <vector>

namespace kelmo {

class TabStop1 : public Object {
public:
    static constexpr uint32_t kLength = 12;
    static constexpr int32_t kMaxType = 4;
    static constexpr int32_t kMaxLeader = 3;

    static Ref<TabStop1> Create(bool ignoreStop) { return adoptRef(new TabStop1(ignoreStop)); }

    double GetPosition() const { return m_position; }
    // A position that is not finite is stored as 0.
    void SetPosition_(double inches);
    int32_t GetTabStopType() const { return m_eType; }
    // Kinds and leaders out of range are stored as 0.
    void SetTabStopType_(int32_t type) { m_eType = type >= 0 && type <= kMaxType ? type : 0; }
    int32_t GetLeaderType() const { return m_eLeaderType; }
    void SetLeaderType_(int32_t leader) { m_eLeaderType = leader >= 0 && leader <= kMaxLeader ? leader : 0; }

    Ref<TabStop1> Clone() const;
    void Copy(TabStop1& target) const;
    bool Match(const TabStop1& other) const;
    bool Read(BaseBinaryInputStream& stream);
    bool Write(BaseBinaryOutputStream& stream) const;

    // Read directly by the tab set; no accessor by design.
    bool m_bIgnoreStop;

private:
    explicit TabStop1(bool ignoreStop) : m_bIgnoreStop(ignoreStop) { }

    double m_position = 0;
    int32_t m_eType = 0;
    int32_t m_eLeaderType = 0;
};

class TabInfo : public InfoBase {
public:
    enum : uint16_t { kOwnStops = 0x20 };
    using Stops = std::vector<Ref<TabStop1>>;

    static Ref<TabInfo> Create(Object* owner) { return adoptRef(new TabInfo(owner)); }

    // The own list, borrowed; none when the set inherits.
    const Stops* GetTabStops() const { return m_pTabStops.get(); }
    Stops& GetOrCreateTabStops();
    // Real stops in effect (own, else the parent's).
    uint32_t GetTabStopCount() const;
    // The index-th real stop in effect, borrowed; none past the end.
    TabStop1* GetTabStop(uint32_t index) const;
    TabInfo* GetParentTabInfo() const;
    // Index in the own list (markers counted) of the first stop exactly at
    // the position; -1 when none. Makes the own list when missing.
    int32_t GetTabStopIndex(double position);

    // ---- Model only ----
    TabStop1* AddTabStop_(double position, int32_t type, int32_t leader);
    TabStop1* AddIgnoreTabStop_(double position);
    void DoAddTabStop(Ref<TabStop1> stop);
    // Shares the other set's own stops.
    void AddTabStops_(const TabInfo& other);
    void ReplaceTabStops_(const TabInfo* other);
    void DeleteTabStop_(uint32_t index);
    void ModifyTabStop_(uint32_t index, double position, int32_t type, int32_t leader);

    // ---- Mirrored into the backing ----
    TabStop1* DoAddTabStop(double position, int32_t type, int32_t leader);
    void DoDeleteTabStop(uint32_t index);
    void SetLowLevelTabStops();

    // ---- Undoable edits ----
    TabStop1* AddTabStop(double position, int32_t type, int32_t leader);
    void DeleteTabStop(uint32_t index);
    void DeleteAllTabStops();
    void ModifyTabStop(uint32_t index, double position, int32_t type, int32_t leader);

    RefPtr<InfoBase> CloneInfo() const override { return Clone(); }
    Ref<TabInfo> Clone() const;
    void Copy(InfoBase& target) const override;
    bool Match(const TabInfo& other) const;
    uint32_t GetLength(Object* context) const override;
    bool Read(BaseBinaryInputStream& stream, Object* context) override;
    bool Write(BaseBinaryOutputStream& stream, Object* context) const override;

private:
    explicit TabInfo(Object* owner) : InfoBase(owner) { }
    void MarkDocumentDirty();

    std::unique_ptr<Stops> m_pTabStops;
};

} // namespace kelmo
