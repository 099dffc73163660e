/*
 * Works out the number, bullet text and bullet picture of list paragraphs by walking the
 * paragraphs of their stream. Neighbour keeps each stream's paragraph order, the walks above it
 * filter by list and level, and StepBack and GetParagraphNumberAtListLevel turn the backward walk
 * into counters cached per level. GetListBulletOrNumberText puts those counters into the level's
 * format, and GetListBulletOrNumberTextRun wraps the text in a styled run. Both caches are keyed
 * by node address and not refreshed here, so the results hold for an unchanged tree.
 */
#include "Engine/Document/Lists/ParagraphListNumbering.h"

#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentHelper.h"
#include "Engine/Document/Lists/DocumentListInfo.h"
#include "Engine/Document/Lists/ListLevelStyle.h"
#include "Engine/Document/Lists/ListLimits.h"

#include <cmath>
#include <vector>

namespace kelmo {

namespace {

ParagraphStyleBase* ListStyleOf(Paragraph1& paragraph)
{
    ParagraphStyleBase* style = paragraph.GetParagraphStyle();
    return style && style->IsList() ? style : nullptr;
}

uint32_t LevelOf(const ParagraphStyleBase& style)
{
    uint32_t level = 0;
    return style.GetIndentLevel(&level) ? level : 0;
}

bool InDocument1(Paragraph1& paragraph)
{
    return dynamic_cast<Document1*>(paragraph.GetRootDocument()) != nullptr;
}

// The level group of a paragraph's list, or none.
const DocumentListLevelGroup* GroupOf(Paragraph1& paragraph)
{
    ParagraphStyleBase* style = ListStyleOf(paragraph);
    auto* info = style ? dynamic_cast<DocumentListInfo*>(style->GetListInfo()) : nullptr;
    return info ? info->GetListLevelGroup_() : nullptr;
}

uint32_t AddSaturating(uint32_t a, uint32_t b)
{
    // Comparing with UINT32_MAX - b avoids the overflow itself: UINT32_MAX plus 1 stays at
    // UINT32_MAX instead of wrapping to 0.
    return a > UINT32_MAX - b ? UINT32_MAX : a + b;
}

} // namespace

int32_t ParagraphListNumbering::GetListIndentLevel(Paragraph1& paragraph)
{
    ParagraphStyleBase* style = ListStyleOf(paragraph);
    return style ? static_cast<int32_t>(LevelOf(*style)) : -1;
}

// Answers the next or previous paragraph of the stream, list item or not, and null at either end.
// The first call for a top-level parent records the whole order; later calls look the position up
// instead of walking the tree again.
Paragraph1* ParagraphListNumbering::Neighbour(Paragraph1& paragraph, bool forward)
{
    BaseChildObject1* root = paragraph.GetTopLevelParent_();
    auto [entry, made] = m_streams.try_emplace(root);
    StreamOrder& order = entry->second;
    if (made) {
        // Paragraphs of the stream in document order: tables and other
        // containers are entered, paragraphs are not (a field's paragraphs
        // belong to no list walk).
        std::vector<BaseChildObject1*> work { root };
        while (!work.empty()) {
            BaseChildObject1* node = work.back();
            work.pop_back();
            if (node->IsParagraph()) {
                order.positions.emplace(static_cast<Paragraph1*>(node), order.paragraphs.size());
                order.paragraphs.push_back(static_cast<Paragraph1*>(node));
                continue;
            }
            // Children go on the stack last to first so that they are popped in document order.
            for (uint32_t i = node->GetObjectCount(); i-- > 0;) {
                if (BaseChildObject1* child = node->GetObjectEx(i))
                    work.push_back(child);
            }
        }
    }
    // A paragraph not met in that walk, such as one nested in another paragraph or added after the
    // order was recorded, has no neighbours.
    auto at = order.positions.find(&paragraph);
    if (at == order.positions.end())
        return nullptr;
    size_t position = at->second;
    if (forward)
        return position + 1 < order.paragraphs.size() ? order.paragraphs[position + 1] : nullptr;
    return position ? order.paragraphs[position - 1] : nullptr;
}

// Skips paragraphs that are not list items and items of other lists. Outside a Document1, an item
// of another list at the same level ends the walk, so a list there does not resume past it; those
// at other levels are still passed over.
Paragraph1* ParagraphListNumbering::WalkInList(Paragraph1& paragraph, bool forward)
{
    ParagraphStyleBase* own = paragraph.GetParagraphStyle();
    if (!own)
        return nullptr;
    bool document = InDocument1(paragraph);
    int32_t ownLevel = GetListIndentLevel(paragraph);
    for (Paragraph1* other = Neighbour(paragraph, forward); other; other = Neighbour(*other, forward)) {
        ParagraphStyleBase* style = ListStyleOf(*other);
        if (!style)
            continue;
        if (InSameListGroup(paragraph, *other))
            return other;
        if (!document && static_cast<int32_t>(LevelOf(*style)) == ownLevel)
            return nullptr;
    }
    return nullptr;
}

// A shallower item closes the nested list, while deeper ones are stepped over. Going back from the
// last of items at levels 1, 0, 1 and asking for level 1 meets the 0 first and answers null.
Paragraph1* ParagraphListNumbering::WalkAtIndent(Paragraph1& paragraph, uint32_t level, bool forward)
{
    for (Paragraph1* other = WalkInList(paragraph, forward); other; other = WalkInList(*other, forward)) {
        ParagraphStyleBase* style = other->GetParagraphStyle();
        if (!style)
            continue;
        uint32_t d = LevelOf(*style);
        if (d < level)
            return nullptr;
        if (d == level)
            return other;
    }
    return nullptr;
}

Paragraph1* ParagraphListNumbering::GetPrevParagraphInList(Paragraph1& paragraph)
{
    return WalkInList(paragraph, false);
}

Paragraph1* ParagraphListNumbering::GetNextParagraphInList(Paragraph1& paragraph)
{
    return WalkInList(paragraph, true);
}

Paragraph1* ParagraphListNumbering::GetPrevParagraphAtListIndent(Paragraph1& paragraph, uint32_t level)
{
    return WalkAtIndent(paragraph, level, false);
}

Paragraph1* ParagraphListNumbering::GetNextParagraphAtListIndent(Paragraph1& paragraph, uint32_t level)
{
    return WalkAtIndent(paragraph, level, true);
}

Paragraph1* ParagraphListNumbering::GetPrevParagraphAtSameListIndent(Paragraph1& paragraph)
{
    int32_t level = GetListIndentLevel(paragraph);
    return level < 0 ? nullptr : GetPrevParagraphAtListIndent(paragraph, static_cast<uint32_t>(level));
}

Paragraph1* ParagraphListNumbering::GetNextParagraphAtSameListIndent(Paragraph1& paragraph)
{
    int32_t level = GetListIndentLevel(paragraph);
    return level < 0 ? nullptr : GetNextParagraphAtListIndent(paragraph, static_cast<uint32_t>(level));
}

Paragraph1* ParagraphListNumbering::GetPrevParagraphWhereNumberSet(Paragraph1& paragraph)
{
    ParagraphStyleBase* style = ListStyleOf(paragraph);
    if (!style)
        return nullptr;
    uint32_t level = style->GetListIndentLevel();
    Paragraph1* first = &paragraph;
    while (Paragraph1* earlier = GetPrevParagraphAtListIndent(*first, level))
        first = earlier;
    return first;
}

bool ParagraphListNumbering::InSameListGroup(Paragraph1& paragraph, Paragraph1& other)
{
    ParagraphStyleBase* a = paragraph.GetParagraphStyle();
    ParagraphStyleBase* b = other.GetParagraphStyle();
    return a && b && a->InSameListGroup(*b);
}

// Widens the backward walk to list instances whose groups lead to the same counter group, compared
// by address, so that they count as one sequence. Without shared counters it is the plain walk
// within the list.
Paragraph1* ParagraphListNumbering::PrevParagraphCountedWith(Paragraph1& paragraph)
{
    const DocumentListLevelGroup* group = GroupOf(paragraph);
    if (!group || !group->SharesCounters())
        return GetPrevParagraphInList(paragraph);
    const DocumentListLevelGroup& counters = group->GetCounterGroup();
    for (Paragraph1* other = Neighbour(paragraph, false); other; other = Neighbour(*other, false)) {
        if (!ListStyleOf(*other))
            continue;
        const DocumentListLevelGroup* theirs = GroupOf(*other);
        if (InSameListGroup(paragraph, *other) || (theirs && &theirs->GetCounterGroup() == &counters))
            return other;
    }
    return nullptr;
}

// What one walk back from a paragraph finds: a final counter, or the
// earlier item of the asked level whose own counter continues the count.
struct ParagraphListNumbering::Step {
    bool final = true;
    uint32_t value = 1;
    Paragraph1* earlier = nullptr;
};

// Looks back for the item that decides the paragraph's counter at level asked; own is the
// paragraph's level, and callers here pass it equal to asked or deeper. An item at asked becomes a
// link to follow, while a shallower item or the start of the stream makes the start value final. A
// paragraph that is not numbered gets 1.
ParagraphListNumbering::Step ParagraphListNumbering::StepBack(Paragraph1& paragraph, uint32_t asked, uint32_t own)
{
    Step step;
    ParagraphStyleBase* style = paragraph.GetParagraphStyle();
    if (!style || style->GetListStyle() != ListLevelStyleBase::kListStyleNumbered)
        return step;
    // Start-at values come from files: any 32-bit value. An item deeper
    // than the asked level counts that level from the asked level's start.
    int32_t startAt = 1;
    if (asked == own)
        startAt = style->GetListStartAtNumber();
    else if (ListInfoBase* info = style->GetListInfo())
        info->GetStartAt(asked, &startAt);
    // The cast keeps the 32 bits, so a start of -1 becomes 4294967295 and later additions saturate
    // there.
    uint32_t start = static_cast<uint32_t>(startAt);
    step.value = start;
    bool document = InDocument1(paragraph);
    // The first item of an instance that restarts the level starts it
    // afresh; later ones count on from the list's other instances too.
    if (const DocumentListLevelGroup* group = GroupOf(paragraph);
        group && group->RestartsLevel(asked) && !GetPrevParagraphInList(paragraph))
        return step;
    bool deeperSeen = false;
    for (Paragraph1* earlier = PrevParagraphCountedWith(paragraph); earlier;
         earlier = PrevParagraphCountedWith(*earlier)) {
        ParagraphStyleBase* earlierStyle = earlier->GetParagraphStyle();
        if (!earlierStyle)
            continue;
        uint32_t length = earlier->GetGlyphLength();
        // The end marker takes one glyph, so length 1 with a marker means no text. Such an empty
        // item still counts in a Document1 but is skipped elsewhere. Testing length first keeps 0
        // - 1 from wrapping.
        uint32_t text = earlier->HasEndMarker() && length ? length - 1 : length;
        if (text == 0 && !(document && earlier->HasEndMarker()))
            continue;
        uint32_t d = LevelOf(*earlierStyle);
        if (d == asked) {
            // Slide text counts on only from an item of the same scheme and
            // start: a new start or scheme begins a new count (an earlier
            // list of another start does not hold it back).
            if (!document) {
                ListInfoBase* ours = style->GetListInfo();
                ListInfoBase* theirs = earlierStyle->GetListInfo();
                if (static_cast<uint32_t>(earlierStyle->GetListStartAtNumber()) != start || !ours || !theirs
                    || ours->GetListType(asked) != theirs->GetListType(asked))
                    return step;
            }
            step.final = false;
            step.earlier = earlier;
            return step;
        }
        // Items deeper than own do not count but are remembered for the skipped-level case below.
        // When asked is shallower than own, the levels after asked up to own match no branch and
        // are passed over.
        if (d > own) {
            deeperSeen = true;
            continue;
        }
        // With start 1 and items at levels 0, 2, 1, the last item passes the 2 and reaches the 0,
        // where 0 + 1 == own, so it gets 2 rather than 1.
        if (d < asked) {
            // A level that was skipped over counts once.
            if (deeperSeen && d + 1 == own)
                step.value = AddSaturating(start, 1);
            return step;
        }
    }
    return step;
}

// Follows the links from StepBack in a loop, not by recursion, so a long list needs no deep call
// stack, then adds the steps up from the earliest item. For the third of three level-0 items
// starting at 1, the chain is third, second, first; the first gets 1, the second 1 + 1 = 2, the
// third 2 + 1 = 3, and all three are cached.
uint32_t ParagraphListNumbering::GetParagraphNumberAtListLevel(Paragraph1& paragraph, uint32_t asked, uint32_t own)
{
    if (asked >= ListLimits::kLevelCount)
        return 1;
    auto& cache = m_counters[asked];
    if (own == asked) {
        auto hit = cache.find(&paragraph);
        if (hit != cache.end())
            return hit->second;
    }
    // The chain of earlier items at the asked level, nearest first; each
    // link adds one when the item before it is itself at that level.
    std::vector<Paragraph1*> chain { &paragraph };
    std::vector<uint32_t> steps;
    uint32_t level = own;
    uint32_t value = 1;
    for (;;) {
        Step step = StepBack(*chain.back(), asked, level);
        if (step.final) {
            value = step.value;
            break;
        }
        // A link from a deeper paragraph adds 0: an item at level 1 below the third level-0 item
        // shows 3 for level 0, not 4.
        uint32_t add = level == asked ? 1 : 0;
        auto hit = cache.find(step.earlier);
        if (hit != cache.end()) {
            value = AddSaturating(hit->second, add);
            break;
        }
        steps.push_back(add);
        chain.push_back(step.earlier);
        level = asked;
    }
    // value is the last chain member's counter; unwind toward the first.
    for (size_t i = chain.size(); i-- > 0;) {
        if (i + 1 < chain.size())
            value = AddSaturating(value, steps[i]);
        // chain[0] is the one member that may sit deeper than asked; its value is then a counter
        // of an outer level and is not stored as its own.
        if (i > 0 || own == asked)
            cache[chain[i]] = value;
    }
    return value;
}

// Answers false for bullets and plain paragraphs and leaves number untouched; number may be null
// when just the answer matters.
bool ParagraphListNumbering::GetParagraphNumber(Paragraph1& paragraph, uint32_t* number)
{
    ParagraphStyleBase* style = paragraph.GetParagraphStyle();
    if (!style || style->GetListStyle() != ListLevelStyleBase::kListStyleNumbered)
        return false;
    uint32_t level = 0;
    style->GetIndentLevel(&level);
    if (number)
        *number = GetParagraphNumberAtListLevel(paragraph, level, level);
    return true;
}

namespace {

ListLevelStyleBase* OwnLevelStyle(Paragraph1& paragraph)
{
    ParagraphStyleBase* style = paragraph.GetParagraphStyle();
    ListInfoBase* info = style ? style->GetListInfo() : nullptr;
    return info ? info->GetListLevelStyle_(style->GetListIndentLevel()) : nullptr;
}

} // namespace

bool ParagraphListNumbering::HasListBulletImage(Paragraph1& paragraph)
{
    ListLevelStyleBase* level = OwnLevelStyle(paragraph);
    return level && level->HasBulletImage();
}

// The link is either a holder, which hands out its own reference, or the attributes themselves,
// wrapped here in a new one. With no picture, both casts give null and so does the method.
RefPtr<ImageAttributes1> ParagraphListNumbering::GetListBulletImage(Paragraph1& paragraph)
{
    ListLevelStyleBase* level = OwnLevelStyle(paragraph);
    Object* picture = level ? level->GetLowLevelListBulletImage() : nullptr;
    if (auto* holder = dynamic_cast<ListBulletPictureHolder*>(picture))
        return holder->GetImage();
    return RefPtr<ImageAttributes1>(dynamic_cast<ImageAttributes1*>(picture));
}

// Falls back to 1.0 for document levels, for levels with no picture or no size set, and for a size
// that is NaN, infinite, zero or negative.
double ParagraphListNumbering::GetListBulletImageScale(Paragraph1& paragraph)
{
    auto* level = dynamic_cast<NonDocumentListLevelStyle*>(OwnLevelStyle(paragraph));
    if (!level || !level->HasBulletImage() || !level->HasBits(ListLevelStyleBase::kBulletSize))
        return 1.0;
    const double size = level->GetBulletOrNumberFontSize(nullptr);
    return std::isfinite(size) && size > 0 ? size : 1.0;
}

// Null means a paragraph outside a list or one with a picture bullet; a level of kind none gives
// an empty string instead. At level 1 with format "%1.%2." and decimal counters 2 and 3, %1 takes
// the counter of level 0, %2 the paragraph's own, and the result is "2.3.".
RefPtr<String> ParagraphListNumbering::GetListBulletOrNumberText(Paragraph1& paragraph)
{
    ParagraphStyleBase* style = ListStyleOf(paragraph);
    ListInfoBase* info = style ? style->GetListInfo() : nullptr;
    if (!info || HasListBulletImage(paragraph))
        return nullptr;
    uint32_t own = LevelOf(*style);
    int32_t kind = info->GetListStyle(own);
    String* format = info->GetFormat(own);
    if (kind == ListLevelStyleBase::kListStyleNone)
        return String::Create();
    if (kind == ListLevelStyleBase::kListStyleBulleted)
        return format ? RefPtr<String>(format->Copy()) : RefPtr<String>(String::Create());
    bool document = dynamic_cast<DocumentListInfo*>(info) != nullptr;
    std::u16string text;
    std::u16string_view f = format ? format->View() : std::u16string_view();
    for (size_t i = 0; i < f.size(); ++i) {
        char16_t c = f[i];
        // A % with nothing after it is an ordinary character; the test also keeps f[i + 1] in
        // range.
        if (c != u'%' || i + 1 == f.size()) {
            text.push_back(c);
            continue;
        }
        char16_t next = f[i + 1];
        uint32_t level;
        if (next >= u'1' && next <= u'9') {
            level = next - u'1';
        } else if (next == u'%') {
            level = own;
        } else {
            // Copied as written; the next character is taken normally.
            text.push_back(c);
            continue;
        }
        ++i;
        // The index already stands on the placeholder's second character, so a deeper level's
        // placeholder vanishes whole: %3 at level 1 adds nothing.
        if (level > own)
            continue;
        if (level == own) {
            uint32_t number = 0;
            if (!GetParagraphNumber(paragraph, &number))
                number = 0;
            int32_t type = info->GetListType(own);
            Ref<String> shown = document ? DocumentHelper::GetNumberStringForDocumentListType(type, number)
                                         : DocumentHelper::GetNumberStringForPresentationListType(type, number);
            text.append(shown->View());
        } else {
            // An outer level's number is shown in that level's own type, or type 0 when it has no
            // style.
            ListLevelStyleBase* levelStyle = info->GetListLevelStyle_(level);
            int32_t type = levelStyle ? levelStyle->GetListType() : 0;
            uint32_t number = GetParagraphNumberAtListLevel(paragraph, level, own);
            text.append(DocumentHelper::GetNumberStringForDocumentListType(type, number)->View());
        }
    }
    return String::Create(std::move(text));
}

RefPtr<TextRun> ParagraphListNumbering::GetListBulletOrNumberTextRun(Paragraph1& paragraph)
{
    RefPtr<String> text = GetListBulletOrNumberText(paragraph);
    if (!text)
        return nullptr;
    // Internal calls stay allowed until the previous setting is put back at the end; a return
    // added in between would leave them on.
    bool previous = paragraph.SetInternalCallsAllowed(true);
    Ref<TextRun> run = TextRun::Create(text->View());
    run->SetParent(&paragraph);
    // Neither style nor info can be null here, since GetListBulletOrNumberText answers null
    // without them.
    ParagraphStyleBase* style = paragraph.GetParagraphStyle();
    ListInfoBase* info = style->GetListInfo();
    // The first child's character style is the base when that child is a text run; otherwise the
    // level's style is asked for with a null base.
    const CharacterStyle* base = nullptr;
    BaseChildObject1* first = paragraph.GetChildSlotCount() ? paragraph.GetChildSlot(0) : nullptr;
    if (first && first->IsKind(NodeKind::TextRun))
        base = static_cast<TextRun*>(first)->GetCharacterStyle();
    if (RefPtr<CharacterStyle> numberStyle = info->GetBulletOrNumberCharacterStyle(LevelOf(*style), base))
        run->SetCharacterStyle_(std::move(numberStyle));
    paragraph.SetInternalCallsAllowed(previous);
    return run;
}

} // namespace kelmo
