/*
 * Turns preset numbers into engine effects by looking them up in constant tables, with no state
 * kept between calls. EntranceExit searches its table by id and may take the direction from a
 * second table keyed by subtype, while Emphasis, MotionPath and MediaCall use the preset id as the
 * index. Transition indexes by effect type, then lets the row's rule decide what the direction
 * byte means. In the indexed tables a row's place is its key, so a row inserted in the middle
 * would shift the ids after it.
 */
#include "Engine/PPTReaderWriter/PPTAnimationPresets.h"

#include "Engine/Presentation/Transition.h"

#include <array>
#include <cstddef>
#include <iterator>

namespace kelmo::PPTAnimationPresets {

namespace {

struct SubtypeDirection {
    int32_t subtype;
    uint32_t direction;
};

// A borrowed view of one subtype table. Null rows mean there is no map, which EntranceExit tests
// before it searches.
struct SubtypeMap {
    const SubtypeDirection* rows;
    size_t count;
};

// N is deduced from the array, so a table can grow with no count to update. Only the pointer is
// kept, so the array must outlive the map, as the constexpr tables here do.
template <size_t N> constexpr SubtypeMap MapOf(const SubtypeDirection (&rows)[N])
{
    return { rows, N };
}

// Subtypes and directions are both sums of bits: 1, 2, 4 and 8 give 2, 4, 1 and 8, so subtype 3 (1
// + 2) gives 2 | 4 = 6. A sum that is not listed, such as 5, gives direction 0.
constexpr SubtypeDirection kFromSides[]
    = { { 1, 2 }, { 2, 4 }, { 3, 6 }, { 4, 1 }, { 6, 5 }, { 8, 8 }, { 9, 10 }, { 12, 9 } };
// The same subtypes with each direction bit swapped for its partner, 1 with 2 and 4 with 8:
// subtype 9 gives 10 above and 5 here.
constexpr SubtypeDirection kToSides[]
    = { { 1, 1 }, { 2, 8 }, { 3, 9 }, { 4, 2 }, { 6, 10 }, { 8, 4 }, { 9, 5 }, { 12, 6 } };
constexpr SubtypeDirection kInOut[] = { { 16, 16 }, { 32, 32 } };
constexpr SubtypeDirection kVerticalHorizontal[] = { { 5, 128 }, { 10, 64 } };
// Differs from kVerticalHorizontal only in subtype 10, which gives 512 instead of 64.
constexpr SubtypeDirection kVerticalAcross[] = { { 5, 128 }, { 10, 512 } };
// Each row joins a row of kInOut with one of kVerticalHorizontal: subtype 21 is 16 + 5, so its
// direction is 16 | 128 = 0x90.
constexpr SubtypeDirection kSplit[] = { { 21, 0x90 }, { 26, 0x50 }, { 37, 0xA0 }, { 42, 0x60 } };
constexpr SubtypeDirection kSpokes[]
    = { { 1, 0x10000 }, { 2, 0x20000 }, { 3, 0x40000 }, { 4, 0x80000 }, { 8, 0x100000 } };
// Starts from the two rows of kInOut and adds bits: 256 adds 0x8000, 512 adds 0x400 and 4 adds 2,
// so subtype 288 (256 + 32) gives 0x8020.
constexpr SubtypeDirection kZoom[]
    = { { 16, 0x10 }, { 32, 0x20 }, { 36, 0x22 }, { 272, 0x8010 }, { 288, 0x8020 }, { 528, 0x410 } };

// The two fixed directions serve rows without a map; where there is one, EntranceExit replaces
// them.
struct EntranceExitRow {
    int32_t id;
    int32_t entrance;
    int32_t exit;
    uint32_t entranceDirection;
    uint32_t exitDirection;
    SubtypeMap map;
    // Where an exit names its sides unlike the entrance (the side it leaves by).
    SubtypeMap exitMap { nullptr, 0 };
};

constexpr SubtypeMap kNoMap { nullptr, 0 };

// Sorted by id; a row with a map takes its direction from the subtype.
constexpr EntranceExitRow kEntranceExit[] = {
    { 0, 135, 135, 0, 0, kNoMap },
    { 1, 0, 1, 0, 0, kNoMap },
    { 2, 14, 15, 0, 0, MapOf(kFromSides), MapOf(kToSides) },
    { 3, 2, 2, 0, 0, MapOf(kVerticalHorizontal) },
    { 4, 3, 3, 0, 0, MapOf(kInOut) },
    { 5, 8, 8, 0, 0, MapOf(kVerticalAcross) },
    { 6, 34, 34, 0, 0, MapOf(kInOut) },
    { 7, 9, 9, 0, 0, MapOf(kToSides) },
    { 8, 11, 11, 0, 0, MapOf(kInOut) },
    { 9, 12, 12, 16, 32, kNoMap },
    { 10, 49, 49, 0, 0, kNoMap },
    { 11, 80, 80, 0, 0, kNoMap },
    { 12, 27, 28, 0, 0, MapOf(kFromSides), MapOf(kToSides) },
    { 13, 30, 30, 0, 0, MapOf(kInOut) },
    { 14, 31, 31, 0, 0, MapOf(kVerticalHorizontal) },
    { 15, 99, 99, 16, 32, kNoMap },
    { 16, 35, 35, 0, 0, MapOf(kSplit) },
    { 17, 70, 70, 0, 0, MapOf(kToSides) },
    { 18, 36, 36, 0, 0, MapOf(kToSides) },
    { 19, 102, 102, 0, 0, MapOf(kVerticalHorizontal) },
    { 20, 38, 38, 0, 0, kNoMap },
    { 21, 39, 39, 0, 0, MapOf(kSpokes) },
    { 22, 40, 40, 0, 0, MapOf(kFromSides) },
    { 23, 85, 85, 0, 0, MapOf(kZoom) },
    { 24, 32, 32, 0, 0, kNoMap },
    { 25, 87, 87, 0, 0, kNoMap },
    { 26, 88, 88, 0, 0, kNoMap },
    { 27, 55, 55, 0, 0, kNoMap },
    { 28, 91, 91, 0, 0, kNoMap },
    { 29, 59, 59, 16, 16, kNoMap },
    { 30, 60, 60, 16, 32, kNoMap },
    { 31, 63, 63, 0, 0, kNoMap },
    { 34, 23, 23, 0, 0, kNoMap },
    { 35, 97, 97, 0, 0, kNoMap },
    { 37, 65, 67, 0, 0, kNoMap },
    { 38, 101, 101, 0, 0, kNoMap },
    { 39, 42, 42, 0, 0, kNoMap },
    { 40, 84, 84, 0, 0, kNoMap },
    { 41, 104, 104, 0, 0, kNoMap },
    { 42, 57, 57, 0, 0, kNoMap },
    { 43, 58, 58, 0x400, 0x400, kNoMap },
    { 45, 50, 50, 0, 0, kNoMap },
    { 47, 57, 57, 0, 0, kNoMap },
    { 48, 98, 98, 0, 0, kNoMap },
    { 49, 68, 68, 0, 0, kNoMap },
    { 50, 72, 72, 0, 0, kNoMap },
    { 51, 105, 105, 0, 0, kNoMap },
    { 52, 92, 92, 1, 2, kNoMap },
    { 53, 51, 51, 0, 0, kNoMap },
    { 54, 96, 96, 0, 0, kNoMap },
    { 55, 44, 45, 0, 0, kNoMap },
    { 56, 94, 94, 0, 0, kNoMap },
    { 58, 95, 95, 0, 0, kNoMap },
};

// By preset id from 0.
constexpr int32_t kEmphasis[] = { 135, 52, 4, 5, 6, 7, 62, 54, 69, 71, 46, 0, 0, 0, 89, 90, 47, 0, 48, 79, 56, 73, 74,
    75, 76, 77, 53, 81, 64, 0, 78, 100, 82, 61, 103, 83, 66 };
// The one emphasis preset that has a direction: it gives effect 61 with direction 128.
constexpr int32_t kEmphasisVerticalId = 33;

// By preset id from 0. Some ids share an effect and differ only in direction: 22, 26 and 28 all
// give effect 124, with 128, 64 and 0x80000.
constexpr Effect kMotionPath[] = { { 135, 0 }, { 34, 0 }, { 43, 8 }, { 11, 0 }, { 22, 0 }, { 18, 0 }, { 10, 0 },
    { 33, 0 }, { 37, 0 }, { 21, 0 }, { 24, 0 }, { 19, 0 }, { 16, 0 }, { 13, 0 }, { 25, 0 }, { 29, 0 }, { 17, 0 },
    { 20, 0 }, { 41, 0 }, { 130, 0 }, { 121, 0 }, { 122, 0 }, { 124, 128 }, { 123, 0 }, { 127, 0 }, { 120, 0 },
    { 124, 64 }, { 129, 0 }, { 124, 0x80000 }, { 128, 0 }, { 131, 0 }, { 119, 0 }, { 30, 0 }, { 126, 0 }, { 125, 0 },
    { 112, 4 }, { 117, 8 }, { 86, 2 }, { 118, 0 }, { 116, 0x20000 }, { 113, 0 }, { 106, 4 }, { 112, 2 }, { 117, 1 },
    { 86, 1 }, { 111, 0 }, { 99, 8 }, { 103, 0 }, { 107, 4 }, { 109, 9 }, { 117, 2 }, { 86, 4 }, { 110, 0 }, { 114, 0 },
    { 88, 8 }, { 99, 4 }, { 109, 9 }, { 117, 9 }, { 86, 8 }, { 116, 0x10000 }, { 108, 0 }, { 107, 8 }, { 115, 2 },
    { 112, 8 }, { 112, 1 } };

constexpr int32_t kMediaCall[] = { 135, 132, 133, 134 };

// Null for an index outside the table, negative ones included, so callers can pass a record's
// number straight in.
template <typename T, size_t N> const T* At(const T (&table)[N], int32_t index)
{
    return index >= 0 && static_cast<size_t>(index) < N ? &table[index] : nullptr;
}

// How a transition's direction byte becomes its options and flags.
enum class DirectionRule {
    kNone,
    kThruBlackOn1,
    kHorizontalOn0,
    kHorizontalOn1,
    kCheckerboard,
    kEightWays,
    kBox,
    kSplit,
    kSpokes,
};

struct TransitionRow {
    int32_t effect;
    DirectionRule rule;
};

// By the atom's effect type from 0; types past it or holding 0 are none.
constexpr TransitionRow kTransitions[] = {
    { 1, DirectionRule::kThruBlackOn1 }, // 0 cut
    { 44, DirectionRule::kNone }, // 1 random
    { 17, DirectionRule::kHorizontalOn1 }, // 2 blinds
    { 16, DirectionRule::kCheckerboard }, // 3 checker
    { 13, DirectionRule::kEightWays }, // 4 cover
    { 15, DirectionRule::kNone }, // 5 dissolve
    { 2, DirectionRule::kNone }, // 6 fade
    { 12, DirectionRule::kEightWays }, // 7 pull
    { 7, DirectionRule::kHorizontalOn0 }, // 8 random bar
    { 45, DirectionRule::kEightWays }, // 9 strips
    { 4, DirectionRule::kEightWays }, // 10 wipe
    { 32, DirectionRule::kBox }, // 11 box zoom
    { 0, DirectionRule::kNone }, // 12
    { 5, DirectionRule::kSplit }, // 13 split
    { 0, DirectionRule::kNone }, // 14
    { 0, DirectionRule::kNone }, // 15
    { 0, DirectionRule::kNone }, // 16
    { 11, DirectionRule::kNone }, // 17 diamond
    { 10, DirectionRule::kNone }, // 18 plus
    { 46, DirectionRule::kNone }, // 19 wedge
    { 3, DirectionRule::kEightWays }, // 20 push
    { 42, DirectionRule::kHorizontalOn0 }, // 21 comb
    { 43, DirectionRule::kNone }, // 22 newsflash
    { 2, DirectionRule::kNone }, // 23 alpha fade
    { 0, DirectionRule::kNone }, // 24
    { 0, DirectionRule::kNone }, // 25
    { 18, DirectionRule::kSpokes }, // 26 wheel
    { 9, DirectionRule::kNone }, // 27 circle
};

// Left, up, right, down, then the diagonals.
constexpr int32_t kEightWays[]
    = { Transition::kOptionLeft, Transition::kOptionUp, Transition::kOptionRight, Transition::kOptionDown,
          Transition::kOptionLeft | Transition::kOptionUp, Transition::kOptionUp | Transition::kOptionRight,
          Transition::kOptionLeft | Transition::kOptionDown, Transition::kOptionRight | Transition::kOptionDown };

} // namespace

// Preset 2 with subtype 8 gives effect 14 and direction 8 as an entrance, but effect 15 and
// direction 4 as an exit, because that row has a map for each way.
Effect EntranceExit(int32_t presetId, int32_t subtype, bool exit)
{
    const EntranceExitRow* row = nullptr;
    // Searched rather than indexed, since the ids have gaps (32, 33 and 36, for example).
    for (const EntranceExitRow& candidate : kEntranceExit) {
        if (candidate.id == presetId) {
            row = &candidate;
            break;
        }
    }
    if (!row)
        return { exit ? 1 : 0, 0 };
    Effect result { exit ? row->exit : row->entrance, exit ? row->exitDirection : row->entranceDirection };
    // A row with a single map uses it both ways, so preset 22 has the same directions as an
    // entrance and as an exit.
    const SubtypeMap& map = exit && row->exitMap.rows ? row->exitMap : row->map;
    if (map.rows) {
        // A subtype the map does not list keeps this 0.
        result.direction = 0;
        for (size_t i = 0; i < map.count; ++i) {
            if (map.rows[i].subtype == subtype)
                result.direction = map.rows[i].direction;
        }
    }
    return result;
}

Effect Emphasis(int32_t presetId)
{
    const int32_t* effect = At(kEmphasis, presetId);
    return { effect ? *effect : 0, presetId == kEmphasisVerticalId ? 128u : 0u };
}

Effect MotionPath(int32_t presetId)
{
    const Effect* row = At(kMotionPath, presetId);
    return row ? *row : Effect {};
}

Effect MediaCall(int32_t presetId)
{
    const int32_t* effect = At(kMediaCall, presetId);
    return { effect ? *effect : 0, 0 };
}

// Inside the body, Transition:: still names the class, because lookup of a name before :: passes
// over functions.
TransitionValues Transition(uint8_t effectType, uint8_t direction, uint8_t speed)
{
    TransitionValues values;
    // Speeds 0 to 2 become 1 to 3, and larger bytes become 0. It is set before the row is looked
    // up, so an unknown effect type still keeps its speed.
    values.speed = speed <= 2 ? speed + 1 : 0;
    const TransitionRow* row = At(kTransitions, effectType);
    if (!row)
        return values;
    values.effect = row->effect;
    switch (row->rule) {
    case DirectionRule::kNone:
        break;
    case DirectionRule::kThruBlackOn1:
        values.thruBlack = direction == 1;
        break;
    case DirectionRule::kHorizontalOn0:
        values.horizontal = direction == 0;
        break;
    case DirectionRule::kHorizontalOn1:
        values.horizontal = direction == 1;
        break;
    case DirectionRule::kCheckerboard:
        values.options = direction == 0 ? Transition::kOptionRight : 0;
        break;
    case DirectionRule::kEightWays:
        // A direction of 8 or more has no entry and gives no options; 4 gives left and up
        // together.
        values.options = direction < std::size(kEightWays) ? kEightWays[direction] : 0;
        break;
    case DirectionRule::kBox:
        values.options = direction == 0 ? Transition::kOptionOut : direction == 1 ? Transition::kOptionIn : 0;
        break;
    case DirectionRule::kSplit:
        // The byte holds two choices: 0 and 1 are horizontal, 2 and 3 are not, and even means out
        // while odd means in. So 3 gives not horizontal and in; from 4 on neither is set.
        values.horizontal = direction <= 1;
        values.options = direction == 0 || direction == 2 ? Transition::kOptionOut
            : direction == 1 || direction == 3            ? Transition::kOptionIn
                                                          : 0;
        break;
    case DirectionRule::kSpokes:
        // Here the direction byte is itself the number of spokes.
        values.spokes = direction;
        break;
    }
    return values;
}

} // namespace kelmo::PPTAnimationPresets
