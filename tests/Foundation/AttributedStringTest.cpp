// Runs of named attributes over text: sets, clears, replacements and the
// runs a range enumerates, against hand-worked tables and against a
// unit-by-unit model under random edits.

#include "Platform/Foundation/AttributedString.h"
#include "Platform/Foundation/Number.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

using namespace kelmo;

namespace {

// Four values, shown in dumps as A..D.
struct AttrValues {
    // The position is the label: index 0 is A, index 3 is D. Tests compare these objects by
    // pointer, so one AttrValues has to serve for both setting and checking.
    std::vector<Ref<Number>> values;
    AttrValues()
    {
        for (int i = 0; i < 4; ++i)
            values.push_back(Number::CreateInteger(i));
    }
    // There is no range check, so the label has to be 'A' to 'D'; a label of 0 would turn into a
    // huge index.
    Object* operator[](char label) { return values[static_cast<size_t>(label - 'A')].get(); }
    // Matches by identity and not by the number held, so a null or foreign pointer shows up in a
    // dump as '?' and fails the comparison.
    char LabelOf(const Object* value) const
    {
        for (size_t i = 0; i < values.size(); ++i)
            if (values[i].get() == value)
                return static_cast<char>('A' + i);
        return '?';
    }
};

// Cuts each UTF-16 unit down to one char, which keeps ASCII text as it is; names and texts dumped
// here have to stay ASCII.
std::string AttrNarrow(std::u16string_view text)
{
    return std::string(text.begin(), text.end());
}

// "name start-end value; ..." in the order ForEachRun gives.
std::string AttrDump(const MutableAttributedString& text, const AttrValues& values, uint32_t start, uint32_t end)
{
    std::string out;
    text.ForEachRun(start, end, [&](std::u16string_view name, uint32_t s, uint32_t e, Object* value) {
        // The separator goes before every run but the first, so a range without runs dumps as an
        // empty string.
        if (!out.empty())
            out += "; ";
        out += AttrNarrow(name) + " " + std::to_string(s) + "-" + std::to_string(e) + " " + values.LabelOf(value);
    });
    return out;
}

std::string AttrDump(const MutableAttributedString& text, const AttrValues& values)
{
    return AttrDump(text, values, 0, text.Length());
}

} // namespace

// Each case starts from "abcdefghij" with f A over 0-4, f B over 4-8 and
// c C over 2-6, then makes one edit.
TEST(AttributedString, EditsTable)
{
    struct Case {
        const char* what;
        // Returns true when the edit behaved as the case expects. Cases where the call has to fail
        // negate its result, so the loop can expect true throughout.
        std::function<bool(MutableAttributedString&, AttrValues&)> edit;
        const char* text;
        // Runs are listed by start, and at one start by which name was set first; a changed order
        // fails as surely as a wrong range.
        const char* runs;
    };
    // In "replace takes the range's first unit", units 3 to 5 give way to "XY", which takes f A
    // and c C from unit 3. So A grows to 0-5, c becomes 2-5, and what is left of B, 6-8, moves
    // down by one to 5-7.
    const std::vector<Case> cases = {
        { "nothing", [](auto&, auto&) { return true; }, "abcdefghij", "f 0-4 A; c 2-6 C; f 4-8 B" },
        { "set inside a run splits it", [](auto& t, auto& v) { return t.SetAttribute(1, 2, u"f", v['D']); },
            "abcdefghij", "f 0-1 A; f 1-3 D; c 2-6 C; f 3-4 A; f 4-8 B" },
        { "set across two runs", [](auto& t, auto& v) { return t.SetAttribute(3, 3, u"f", v['D']); }, "abcdefghij",
            "f 0-3 A; c 2-6 C; f 3-6 D; f 6-8 B" },
        { "set over a whole run and past it", [](auto& t, auto& v) { return t.SetAttribute(4, 6, u"f", v['D']); },
            "abcdefghij", "f 0-4 A; c 2-6 C; f 4-10 D" },
        { "clear with null", [](auto& t, auto&) { return t.SetAttribute(3, 2, u"f", nullptr); }, "abcdefghij",
            "f 0-3 A; c 2-6 C; f 5-8 B" },
        { "clear an unknown name", [](auto& t, auto&) { return t.SetAttribute(0, 10, u"x", nullptr); }, "abcdefghij",
            "f 0-4 A; c 2-6 C; f 4-8 B" },
        { "empty set changes nothing", [](auto& t, auto& v) { return t.SetAttribute(3, 0, u"f", v['D']); },
            "abcdefghij", "f 0-4 A; c 2-6 C; f 4-8 B" },
        { "set past the end fails", [](auto& t, auto& v) { return !t.SetAttribute(8, 3, u"f", v['D']); }, "abcdefghij",
            "f 0-4 A; c 2-6 C; f 4-8 B" },
        { "a new name comes after older ones at one start",
            [](auto& t, auto& v) { return t.SetAttribute(0, 2, u"n", v['D']); }, "abcdefghij",
            "f 0-4 A; n 0-2 D; c 2-6 C; f 4-8 B" },
        { "insert inside a run grows it", [](auto& t, auto&) { return t.ReplaceCharacters(2, 0, u"XY"); },
            "abXYcdefghij", "f 0-6 A; c 4-8 C; f 6-10 B" },
        // Between two runs of a name the new text takes the earlier one's
        // value and the later run only moves.
        { "insert at a boundary takes the unit before", [](auto& t, auto&) { return t.ReplaceCharacters(4, 0, u"XY"); },
            "abcdXYefghij", "f 0-6 A; c 2-8 C; f 6-10 B" },
        { "insert after a run's end where nothing follows",
            [](auto& t, auto&) { return t.ReplaceCharacters(8, 0, u"XY"); }, "abcdefghXYij",
            "f 0-4 A; c 2-6 C; f 4-10 B" },
        { "insert in a gap takes nothing", [](auto& t, auto&) { return t.ReplaceCharacters(9, 0, u"XY"); },
            "abcdefghiXYj", "f 0-4 A; c 2-6 C; f 4-8 B" },
        { "insert at the start takes the first unit", [](auto& t, auto&) { return t.ReplaceCharacters(0, 0, u"XY"); },
            "XYabcdefghij", "f 0-6 A; c 4-8 C; f 6-10 B" },
        { "append takes the last unit", [](auto& t, auto&) { return t.ReplaceCharacters(10, 0, u"XY"); },
            "abcdefghijXY", "f 0-4 A; c 2-6 C; f 4-8 B" },
        { "replace takes the range's first unit", [](auto& t, auto&) { return t.ReplaceCharacters(3, 3, u"XY"); },
            "abcXYghij", "f 0-5 A; c 2-5 C; f 5-7 B" },
        { "delete across runs", [](auto& t, auto&) { return t.ReplaceCharacters(3, 3, u""); }, "abcghij",
            "f 0-3 A; c 2-3 C; f 3-5 B" },
        { "delete a whole run", [](auto& t, auto&) { return t.ReplaceCharacters(4, 4, u""); }, "abcdij",
            "f 0-4 A; c 2-4 C" },
        { "delete from a gap into a run", [](auto& t, auto&) { return t.ReplaceCharacters(8, 2, u"Z"); }, "abcdefghZ",
            "f 0-4 A; c 2-6 C; f 4-8 B" },
        { "replace everything", [](auto& t, auto&) { return t.ReplaceCharacters(0, 10, u"Q"); }, "Q", "f 0-1 A" },
        { "replace past the end fails", [](auto& t, auto&) { return !t.ReplaceCharacters(9, 2, u"Q"); }, "abcdefghij",
            "f 0-4 A; c 2-6 C; f 4-8 B" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Values and text are made anew for each case, so no edit carries over into the next one.
        AttrValues values;
        Ref<MutableAttributedString> text = MutableAttributedString::Create(u"abcdefghij");
        // Setting f before c fixes their order where both start at one unit, which the expected
        // dumps rely on.
        ASSERT_TRUE(text->SetAttribute(0, 4, u"f", values['A']));
        ASSERT_TRUE(text->SetAttribute(4, 4, u"f", values['B']));
        ASSERT_TRUE(text->SetAttribute(2, 4, u"c", values['C']));
        // An EXPECT lets the text and runs be compared even when the call returned the wrong
        // result. For the failing edits those two checks show that nothing was changed.
        EXPECT_TRUE(c.edit(*text, values));
        EXPECT_EQ(AttrNarrow(text->Text()), c.text);
        EXPECT_EQ(AttrDump(*text, values), c.runs);
    }
}

TEST(AttributedString, LookupsAndCutRanges)
{
    AttrValues values;
    Ref<MutableAttributedString> text = MutableAttributedString::Create(u"abcdefghij");
    text->SetAttribute(0, 4, u"f", values['A']);
    text->SetAttribute(4, 4, u"f", values['B']);
    text->SetAttribute(2, 4, u"c", values['C']);
    // Ends are exclusive: unit 4 already belongs to B, and unit 8 has no f. Index 10 is the length
    // and UINT32_MAX the largest index there is; both have to give null instead of reading past
    // the text. A label of 0 stands for null.
    const std::vector<std::tuple<uint32_t, const char16_t*, char>> at = { { 0, u"f", 'A' }, { 3, u"f", 'A' },
        { 4, u"f", 'B' }, { 7, u"f", 'B' }, { 8, u"f", 0 }, { 9, u"f", 0 }, { 1, u"c", 0 }, { 2, u"c", 'C' },
        { 5, u"c", 'C' }, { 6, u"c", 0 }, { 3, u"x", 0 }, { 10, u"f", 0 }, { UINT32_MAX, u"f", 0 } };
    for (auto [index, name, label] : at) {
        SCOPED_TRACE(index);
        // The label is tested first because 0 is no valid index into the values.
        EXPECT_EQ(text->AttributeAt(index, name), label ? values[label] : nullptr);
    }
    // Runs are cut to the range before they are ordered. A and c both start at 3 once cut, so f
    // comes first by name order although c's whole run starts at 2.
    EXPECT_EQ(AttrDump(*text, values, 3, 5), "f 3-4 A; c 3-5 C; f 4-5 B");
    // The c run ends at 6, exclusive, so it has no unit in this range and is left out.
    EXPECT_EQ(AttrDump(*text, values, 6, 10), "f 6-8 B");
    EXPECT_EQ(AttrDump(*text, values, 8, 10), "");
    // An empty or inverted range holds no runs.
    EXPECT_EQ(AttrDump(*text, values, 5, 5), "");
    EXPECT_EQ(AttrDump(*text, values, 7, 3), "");
}

TEST(AttributedString, CopiesAreIndependentAndShareValues)
{
    AttrValues values;
    Ref<MutableAttributedString> text = MutableAttributedString::Create(u"abcdef");
    text->SetAttribute(0, 3, u"f", values['A']);
    // The copy is taken while the original is being edited, to show that the editing state stays
    // behind.
    text->BeginEditing();
    Ref<MutableAttributedString> copy = text->Copy();
    EXPECT_FALSE(copy->IsEditing());
    // The same pointer is expected, not an equal number: the copy has its own runs but shares the
    // value objects.
    EXPECT_EQ(copy->AttributeAt(1, u"f"), values['A']);
    copy->SetAttribute(0, 6, u"f", values['B']);
    copy->ReplaceCharacters(0, 1, u"XYZ");
    EXPECT_EQ(AttrDump(*text, values), "f 0-3 A");
    EXPECT_EQ(AttrNarrow(text->Text()), "abcdef");
    // Six units less one plus three make eight, and the new units take B from the unit they
    // replace.
    EXPECT_EQ(AttrDump(*copy, values), "f 0-8 B");
    text->EndEditing();
    EXPECT_FALSE(text->IsEditing());
}

namespace {

// The model: for every name, each unit's run (0 for none) and value.
struct AttrModel {
    // Its length is also the length of each vector in the two maps; Set and Replace keep them in
    // step.
    std::u16string text;
    // A name stays here after its last run is cleared, so it keeps its place in the order when it
    // is set again.
    std::vector<std::u16string> names; // in the order first set
    // Run numbers are kept beside the values because neighbouring runs with the same value still
    // count as two: A set over 0-2 and then over 2-4 gives two runs, which values alone could not
    // tell apart.
    std::map<std::u16string, std::vector<int>> runs;
    std::map<std::u16string, std::vector<Object*>> values;
    // Starts at 1 because 0 marks a unit without a run.
    int nextRun = 1;

    // Does no range check of its own; start plus length must lie within the text.
    void Set(uint32_t start, uint32_t length, const std::u16string& name, Object* value)
    {
        // Returns before the name is recorded, so an empty set does not give a new name a place in
        // the order.
        if (!length)
            return;
        if (!runs.count(name)) {
            // Clearing a name that was never set must not record it either.
            if (!value)
                return;
            names.push_back(name);
            runs[name].assign(text.size(), 0);
            values[name].assign(text.size(), nullptr);
        }
        std::vector<int>& ids = runs[name];
        std::vector<Object*>& objects = values[name];
        const uint32_t end = start + length;
        // A run cut in two leaves two runs.
        if (start > 0 && end < ids.size() && ids[start - 1] && ids[start - 1] == ids[end]) {
            const int old = ids[end];
            // With a run over 0-4 and 1-3 cleared, unit 3 gets a new number. If it kept the old
            // one, deleting units 1 and 2 later would bring the halves together and they would be
            // counted as one run.
            const int fresh = nextRun++;
            // A run's units lie side by side, so the loop can stop at the first unit with another
            // number.
            for (size_t i = end; i < ids.size() && ids[i] == old; ++i)
                ids[i] = fresh;
        }
        // Each set with a value takes a new number, even next to a run with the same value; a
        // clear writes 0 and null together.
        const int id = value ? nextRun++ : 0;
        for (uint32_t i = start; i < end; ++i) {
            ids[i] = id;
            objects[i] = value;
        }
    }
    void Replace(uint32_t start, uint32_t length, std::u16string_view inserted)
    {
        // The unit whose attributes the new text takes: the first one replaced, else the one
        // before the insertion, else unit 0. Replace(3, 3) reads unit 3, Replace(4, 0) also unit
        // 3, and Replace(0, 0) unit 0.
        const uint32_t source = length ? start : (start ? start - 1 : 0);
        for (const std::u16string& name : names) {
            std::vector<int>& ids = runs[name];
            std::vector<Object*>& objects = values[name];
            // Read before the erase below, which may remove the source unit. An empty text has no
            // source, so text inserted there carries no attributes.
            const int id = text.empty() ? 0 : ids[source];
            Object* value = text.empty() ? nullptr : objects[source];
            ids.erase(ids.begin() + start, ids.begin() + start + length);
            ids.insert(ids.begin() + start, inserted.size(), id);
            objects.erase(objects.begin() + start, objects.begin() + start + length);
            objects.insert(objects.begin() + start, inserted.size(), value);
        }
        // Changed last, since the loop asks for every name whether the old text was empty.
        text.replace(start, length, inserted);
    }
    // What ForEachRun should give for [start, end).
    std::vector<std::tuple<uint32_t, size_t, uint32_t, Object*>> Runs(uint32_t start, uint32_t end) const
    {
        std::vector<std::tuple<uint32_t, size_t, uint32_t, Object*>> out;
        for (size_t n = 0; n < names.size(); ++n) {
            const std::vector<int>& ids = runs.at(names[n]);
            const std::vector<Object*>& objects = values.at(names[n]);
            for (uint32_t i = start; i < end;) {
                uint32_t j = i + 1;
                // Stopping at the end of the range cuts the last run, just as starting at its
                // first unit cuts the first.
                while (j < end && ids[j] == ids[i])
                    ++j;
                // Stretches of 0 are gaps and are stepped over without output.
                if (ids[i])
                    out.emplace_back(i, n, j, objects[i]);
                i = j;
            }
        }
        // The loop above collects name by name, while ForEachRun goes by start. A name has at most
        // one run starting at a unit, so start and name index never tie.
        std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
            return std::tie(std::get<0>(a), std::get<1>(a)) < std::tie(std::get<0>(b), std::get<1>(b));
        });
        return out;
    }
};

} // namespace

TEST(AttributedString, RandomEditsMatchAUnitModel)
{
    AttrValues values;
    const std::u16string names[] = { u"f", u"c", u"p" };
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        // The generator's sequence is fixed by the standard, so a failing seed gives the same
        // edits again.
        std::mt19937 random(seed);
        // Needs n above 0, which is why the calls below add 1 to sizes that can be zero.
        auto below = [&](uint32_t n) { return static_cast<uint32_t>(random() % n); };
        AttrModel model;
        model.text = u"0123456789012345";
        Ref<MutableAttributedString> text = MutableAttributedString::Create(model.text);
        for (int step = 0; step < 300; ++step) {
            const uint32_t size = static_cast<uint32_t>(model.text.size());
            // Two steps in three set or clear an attribute, the third replaces text. Start can
            // equal the size and length can be 0, so empty edits at the end are covered too.
            if (below(3)) {
                uint32_t start = below(size + 1);
                uint32_t length = below(size - start + 1);
                const std::u16string& name = names[below(3)];
                // About one in five of these clears the name instead.
                Object* value = below(5) ? values[static_cast<char>('A' + below(4))] : nullptr;
                ASSERT_TRUE(text->SetAttribute(start, length, name, RefPtr<Object>(value)));
                model.Set(start, length, name, value);
            } else {
                uint32_t start = below(size + 1);
                // Removes at most four units, and never more than are left after start.
                uint32_t length = below(std::min(size - start, 4u) + 1);
                // Keeps the text from dying out or growing without end.
                std::u16string inserted(below(size < 8 ? 5 : (size > 40 ? 2 : 4)), u'x');
                ASSERT_TRUE(text->ReplaceCharacters(start, length, inserted));
                model.Replace(start, length, inserted);
            }
            ASSERT_EQ(text->Text(), model.text) << "step " << step;
            const uint32_t now = static_cast<uint32_t>(model.text.size());
            for (const std::u16string& name : names) {
                for (uint32_t i = 0; i <= now; ++i) {
                    // The index just past the end and names not yet set expect null. The count
                    // comes first because operator[] on the map would add the missing name.
                    Object* expected = (i < now && model.values.count(name)) ? model.values[name][i] : nullptr;
                    ASSERT_EQ(text->AttributeAt(i, name), expected) << "step " << step << " unit " << i;
                }
            }
            uint32_t from = below(now + 1);
            uint32_t to = from + below(now - from + 1);
            // The whole text, then a random part of it whose edges can cut runs and which may be
            // empty.
            for (auto [a, b] : { std::pair<uint32_t, uint32_t>(0, now), std::pair(from, to) }) {
                std::vector<std::tuple<uint32_t, size_t, uint32_t, Object*>> got;
                text->ForEachRun(a, b, [&](std::u16string_view name, uint32_t s, uint32_t e, Object* value) {
                    // Turns the name into its place in the order first set. A name the model lacks
                    // gets an index past the last, which matches no expected run.
                    size_t n = static_cast<size_t>(
                        std::find(model.names.begin(), model.names.end(), name) - model.names.begin());
                    got.emplace_back(s, n, e, value);
                });
                ASSERT_EQ(got, model.Runs(a, b)) << "step " << step << " range " << a << "-" << b;
            }
        }
    }
}

// A paragraph of many one-unit runs, set in order as the document reader
// sets them, then looked up and enumerated unit by unit: each step must not
// walk the whole list (the sanitizer build would take minutes if it did).
TEST(AttributedString, ManyRunsStayCorrect)
{
    AttrValues values;
    constexpr uint32_t kRuns = 200000;
    Ref<MutableAttributedString> text = MutableAttributedString::Create();
    for (uint32_t i = 0; i < kRuns; ++i) {
        // The appended unit takes over the attributes of the one before, so the two sets that
        // follow have to cut that grown run back to one unit each time.
        ASSERT_TRUE(text->ReplaceCharacters(i, 0, u"i"));
        ASSERT_TRUE(text->SetAttribute(i, 1, u"f", RefPtr<Object>(values[static_cast<char>('A' + i % 2)])));
        // The same value on every unit: these runs must stay apart, or the final count would fall
        // short of two per unit.
        ASSERT_TRUE(text->SetAttribute(i, 1, u"c", RefPtr<Object>(values['C'])));
    }
    ASSERT_EQ(text->Length(), kRuns);
    // Mismatches are added up and checked once after the loop, so a broken build gives one failure
    // and not hundreds of thousands.
    uint32_t count = 0, wrong = 0;
    for (uint32_t i = 0; i < kRuns; ++i) {
        wrong += text->AttributeAt(i, u"f") != values[static_cast<char>('A' + i % 2)];
        text->ForEachRun(i, i + 1, [&](std::u16string_view, uint32_t s, uint32_t e, Object*) {
            ++count;
            wrong += s != i || e != i + 1;
        });
    }
    EXPECT_EQ(wrong, 0u);
    EXPECT_EQ(count, 2 * kRuns);
}
