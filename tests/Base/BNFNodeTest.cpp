#include "Engine/Base/Grammar/BNFBaseHelper.h"
#include "Engine/Base/Grammar/BNFChar.h"
#include "Engine/Base/Grammar/BNFNode.h"
#include "Engine/Base/Grammar/BNFResult.h"
#include "Engine/Base/Grammar/BNFStream.h"
#include "Engine/Base/Grammar/BNFText.h"
#include "Engine/Base/Grammar/NumberCreator.h"
#include "Platform/Foundation/Number.h"

#include <gtest/gtest.h>

#include <string>

using namespace kelmo;
using namespace std::literals;

namespace {

constexpr int32_t kAlt = BNFNode::kNodeTypeAlternatives;
constexpr int32_t kSeq = BNFNode::kNodeTypeSequence;
constexpr int32_t kSingle = BNFNode::kNodeTypeSingle;
constexpr int32_t kOnce = BNFSubNodeHolder::kRepeatOnce;
constexpr int32_t kOptional = BNFSubNodeHolder::kRepeatOptional;
constexpr int32_t kZeroOrMore = BNFSubNodeHolder::kRepeatZeroOrMore;
constexpr int32_t kOneOrMore = BNFSubNodeHolder::kRepeatOneOrMore;

// One match of a node over a text, keeping everything for inspection.
struct MatchRun {
    Ref<String> text;
    Ref<BNFStream> stream;
    BNFStack stack;
    Ref<BNFResult> result = BNFResult::Create();
    bool matched = false;

    MatchRun(BNFBase& node, std::u16string_view input, int32_t lastNode = 1, bool allowWhitespace = true,
        uint32_t startAt = 0, uint32_t maxDepth = kBNFMaxRuleDepth, uint64_t maxSteps = 0)
        : text(String::Create(input)),
          stream(BNFStream::Create(text.get()))
    {
        if (maxSteps)
            stream->SetWorkLimits(maxDepth, maxSteps);
        else if (maxDepth != kBNFMaxRuleDepth)
            stream->SetWorkLimits(maxDepth, stream->GetStepsLeft());
        stream->SetPosition(startAt);
        BNFParseState state(stream.get(), &stack, result.get(), lastNode, allowWhitespace);
        matched = node.Match(state);
        if (matched)
            result->m_pNode = &node;
    }
    uint32_t Position() const { return stream->GetPosition(); }
    std::u16string Text(const BNFResult* r) const
    {
        return r ? std::u16string(r->GetResultView(text.get())) : u"<none>";
    }
};

Ref<BNFNode> Rule(int32_t type, const char16_t* name = nullptr, bool checkpoint = false)
{
    return name ? BNFNode::Create(std::u16string_view(name), type, checkpoint)
                : BNFNode::Create(nullptr, type, checkpoint);
}

Ref<BNFNode> Literal(const char16_t* chars)
{
    Ref<BNFNode> rule = Rule(kSeq, chars);
    for (const char16_t* c = chars; *c; ++c)
        rule->AddCharSubNode(*c, true);
    return rule;
}

// P := "(" P ")" | "x", a right-nested grammar two rules deep per level.
struct Parentheses {
    Ref<BNFNode> p = Rule(kAlt, u"P");
    Parentheses()
    {
        Ref<BNFNode> nested = Rule(kSeq, u"NESTED");
        nested->AddCharSubNode(u'(', true);
        nested->AddSubNode(p, kOnce, true, true);
        nested->AddCharSubNode(u')', true);
        p->AddSubNode(nested, kOnce, true, true);
        p->AddCharSubNode(u'x', true);
        p->AddCircularReferences();
    }
    ~Parentheses() { p->BreakCircularReferences(); }
    static std::u16string Input(size_t depth)
    {
        return std::u16string(depth, u'(') + u"x" + std::u16string(depth, u')');
    }
};

} // namespace

TEST(BNFStream, ReadsUnitsAndStopsAtTheEnd)
{
    Ref<String> text = String::Create(u"ab");
    Ref<BNFStream> stream = BNFStream::Create(text.get());
    EXPECT_EQ(stream->GetNextChar(), u'a');
    EXPECT_EQ(stream->GetNextChar(), u'b');
    EXPECT_FALSE(stream->GetReachedEnd());
    EXPECT_EQ(stream->GetNextChar(), 0);
    EXPECT_TRUE(stream->GetReachedEnd());
    EXPECT_EQ(stream->GetPosition(), 2u);
    // At the end the rewind does nothing; SetPosition clears the flag.
    stream->RewindOneChar();
    EXPECT_EQ(stream->GetPosition(), 2u);
    stream->SetPosition(2);
    EXPECT_FALSE(stream->GetReachedEnd());
    stream->RewindOneChar();
    EXPECT_EQ(stream->GetNextChar(), u'b');

    Ref<BNFStream> empty = BNFStream::Create(nullptr);
    EXPECT_EQ(empty->GetNextChar(), 0);
    EXPECT_TRUE(empty->GetReachedEnd());
}

TEST(BNFStream, GrammarWhitespace)
{
    Ref<String> text = String::Create(u"\t\n\v\f\r \u2002\u2003z\u00A0");
    Ref<BNFStream> stream = BNFStream::Create(text.get());
    EXPECT_EQ(stream->GetNextNonWSChar(), u'z');
    // The no-break space is an ordinary character.
    EXPECT_EQ(stream->GetNextNonWSChar(), u'\u00A0');
    EXPECT_EQ(stream->GetNextNonWSChar(), 0);
    EXPECT_TRUE(stream->GetReachedEnd());
    for (char16_t c : { u'\u00A0', u'\u2000', u'\u2001', u'\u2004', u'\u3000', u'\u0085', u'\0' }) {
        SCOPED_TRACE(static_cast<int>(c));
        EXPECT_FALSE(BNFStream::IsWhitespace(c));
    }
}

TEST(BNFBaseHelper, CheckForLastNodeLeavesTheStreamAlone)
{
    struct Case {
        std::u16string_view text;
        uint32_t at;
        bool last;
    } cases[] = {
        { u"ab"sv, 2, true },
        { u"ab  \t"sv, 2, true },
        { u"ab c"sv, 2, false },
        { u"ab\u00A0"sv, 2, false },
        // A NUL inside the text is a character, not the end.
        { u"ab\0c"sv, 2, false },
        { u"ab \0"sv, 2, false },
        { u""sv, 0, true },
    };
    for (const Case& c : cases) {
        Ref<String> text = String::Create(c.text);
        SCOPED_TRACE(text->UTF8());
        Ref<BNFStream> stream = BNFStream::Create(text.get());
        stream->SetPosition(c.at);
        EXPECT_EQ(BNFBaseHelper::CheckForLastNode(stream.get()), c.last);
        EXPECT_EQ(stream->GetPosition(), c.at);
        EXPECT_FALSE(stream->GetReachedEnd());
    }
}

TEST(BNFNode, EmptyRules)
{
    Ref<BNFNode> sequence = Rule(kSeq);
    MatchRun emptySequence(sequence, u"abc", -1);
    EXPECT_TRUE(emptySequence.matched);
    EXPECT_EQ(emptySequence.Position(), 0u);

    for (int32_t type : { kAlt, kSingle }) {
        SCOPED_TRACE(type);
        Ref<BNFNode> rule = Rule(type);
        MatchRun run(rule, u"abc", -1);
        EXPECT_FALSE(run.matched);
    }
}

TEST(BNFNode, RepeatTypes)
{
    Ref<BNFNode> a = Literal(u"a");
    struct Case {
        int32_t type;
        const char16_t* text;
        bool matched;
        uint32_t position;
        uint32_t subResults;
    } cases[] = {
        { kOnce, u"aaab", true, 1, 1 },
        { kOnce, u"b", false, 0, 0 },
        { kOptional, u"b", true, 0, 0 },
        { kOptional, u"ab", true, 1, 1 },
        { kZeroOrMore, u"aaab", true, 3, 3 },
        { kZeroOrMore, u"b", true, 0, 0 },
        { kOneOrMore, u"a a ab", true, 5, 3 },
        { kOneOrMore, u"b", false, 0, 0 },
        { 4, u"a", false, 0, 0 },
        { -1, u"a", false, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Ref<BNFNode> root = Rule(kSeq);
        root->AddSubNode(a, c.type, true, true);
        MatchRun run(root, c.text, -1);
        EXPECT_EQ(run.matched, c.matched);
        EXPECT_EQ(run.Position(), c.position);
        EXPECT_EQ(run.result->GetSubResultCount(), c.subResults);
        for (uint32_t i = 0; i < run.result->GetSubResultCount(); ++i) {
            EXPECT_EQ(run.result->GetSubResult(i)->m_pNode, a.get());
            EXPECT_EQ(run.Text(run.result->GetSubResult(i)).back(), u'a');
        }
    }
}

TEST(BNFNode, RepeatsStopAtAMatchThatConsumesNothing)
{
    // Without the guard each of these loops forever: the repeated node always
    // matches empty text.
    Ref<BNFNode> empty = Rule(kSeq, u"EMPTY");
    Ref<BNFNode> maybeA = Rule(kSeq, u"MAYBE_A");
    maybeA->AddSubNode(Literal(u"a"), kOptional, true, true);
    struct Case {
        BNFNode* node;
        const char16_t* text;
        uint32_t position;
    } cases[] = { { empty.get(), u"b", 1 }, { maybeA.get(), u"aab", 3 } };
    for (const Case& c : cases) {
        for (int32_t type : { kZeroOrMore, kOneOrMore }) {
            SCOPED_TRACE(c.node->GetName()->UTF8() + " " + std::to_string(type));
            Ref<BNFNode> root = Rule(kSeq);
            root->AddSubNode(*c.node, type, true, true);
            root->AddCharSubNode(u'b', true);
            MatchRun run(root, c.text, 1);
            EXPECT_TRUE(run.matched);
            EXPECT_EQ(run.Position(), c.position);
            EXPECT_FALSE(run.stream->IsAborted());
        }
    }
}

TEST(BNFNode, FailedMatchesPutTheStreamBack)
{
    Ref<BNFNode> ab = Literal(u"ab");
    Ref<BNFNode> abc = Literal(u"abc");
    Ref<BNFNode> choice = Rule(kAlt);
    choice->AddSubNode(abc, kOnce, true, true);
    choice->AddSubNode(Literal(u"abd"), kOnce, true, true);
    Ref<BNFNode> repeated = Rule(kSeq);
    repeated->AddSubNode(ab, kOneOrMore, true, true);
    repeated->AddCharSubNode(u'!', true);
    Ref<BNFText> text = BNFText::Create(nullptr, KSTR("abX"), false);
    BNFBase* nodes[] = { ab.get(), abc.get(), choice.get(), repeated.get(), text.get() };
    for (BNFBase* node : nodes) {
        for (const char16_t* input : { u"zzab  ab ab?", u"zz ab", u"zza", u"zz" }) {
            SCOPED_TRACE(String::Create(input)->UTF8());
            MatchRun run(*node, input, -1, true, 2);
            if (!run.matched) {
                EXPECT_EQ(run.Position(), 2u);
            }
        }
    }
}

TEST(BNFNode, SequenceWhitespaceFlags)
{
    // The first holder follows the state; later ones their own flag.
    Ref<BNFNode> root = Rule(kSeq);
    root->AddCharSubNode(u'a', false);
    root->AddCharSubNode(u'b', false);
    root->AddCharSubNode(u'c', true);
    struct Case {
        const char16_t* text;
        bool allow;
        bool matched;
    } cases[] = {
        { u"abc", false, true },
        { u" abc", true, true },
        { u" abc", false, false },
        { u"a bc", true, false },
        { u"ab \u2003c", false, true },
        { u"ab\u00A0c", true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(String::Create(c.text)->UTF8());
        MatchRun run(root, c.text, -1, c.allow);
        EXPECT_EQ(run.matched, c.matched);
    }

    // Between repeats the holder's "between" flag rules.
    for (bool between : { false, true }) {
        Ref<BNFNode> repeat = Rule(kSeq);
        Ref<BNFChar> x = BNFChar::Create(nullptr, u'x');
        repeat->AddSubNode(x, kOneOrMore, true, between);
        MatchRun run(repeat, u" x x", -1, true);
        EXPECT_TRUE(run.matched);
        EXPECT_EQ(run.Position(), between ? 4u : 2u);
    }
}

TEST(BNFNode, TerminalsAndTheirStretches)
{
    Ref<BNFText> am = BNFText::Create(KSTR("AMPM"), KSTR("AM"), false);
    // The stretch starts at "A", after any white space skipped.
    for (std::u16string_view input : { u"am"sv, u"Am"sv, u" AM"sv, u"\t aM"sv }) {
        SCOPED_TRACE(String::Create(input)->UTF8());
        MatchRun run(am, input, -1, true);
        ASSERT_TRUE(run.matched);
        EXPECT_EQ(run.Text(run.result.get()), input.substr(input.size() - 2));
    }
    EXPECT_FALSE(MatchRun(am, u" AM", -1, false).matched);
    EXPECT_FALSE(MatchRun(am, u"A M", -1, true).matched);
    EXPECT_FALSE(MatchRun(am, u"A", -1, true).matched);
    Ref<BNFText> exact = BNFText::Create(nullptr, KSTR("AM"), true);
    EXPECT_FALSE(MatchRun(exact, u"am", -1).matched);
    EXPECT_TRUE(MatchRun(exact, u"AM", -1).matched);
    // Upper-casing beyond ASCII: "\u00e9" matches "\u00c9".
    Ref<BNFText> accent = BNFText::Create(nullptr, KSTR("\u00c9t\u00e9"), false);
    EXPECT_TRUE(MatchRun(accent, u"\u00e9T\u00c9", -1).matched);
    Ref<BNFText> nothing = BNFText::Create(nullptr, nullptr, false);
    MatchRun empty(nothing, u"abc", -1);
    EXPECT_TRUE(empty.matched);
    EXPECT_EQ(empty.Position(), 0u);

    // A range with its own flag false keeps the state from skipping.
    Ref<BNFCharRange> digit = BNFCharRange::Create(nullptr, u'0', u'9', false);
    EXPECT_FALSE(MatchRun(digit, u" 5", -1, true).matched);
    Ref<BNFCharRange> spacedDigit = BNFCharRange::Create(nullptr, u'0', u'9', true);
    MatchRun spaced(spacedDigit, u" 5", -1, false);
    ASSERT_TRUE(spaced.matched);
    EXPECT_EQ(spaced.result->m_uiFirst, 1u);
    EXPECT_EQ(spaced.result->m_c, u'5');

    Ref<BNFMultiCharRange> alnum = BNFMultiCharRange::Create(nullptr, KSTR("a-z,A-Z,0-9"), false);
    EXPECT_EQ(alnum->m_numRanges, 3u);
    for (char16_t c : { u'a', u'q', u'Z', u'0', u'9' })
        EXPECT_TRUE(MatchRun(alnum, std::u16string(1, c), -1).matched) << static_cast<int>(c);
    for (char16_t c : { u'-', u',', u'_', u' ' })
        EXPECT_FALSE(MatchRun(alnum, std::u16string(1, c), -1).matched) << static_cast<int>(c);
    Ref<BNFMultiCharRange> tooShort = BNFMultiCharRange::Create(nullptr, KSTR("ab"), false);
    EXPECT_EQ(tooShort->m_numRanges, 0u);
    EXPECT_FALSE(MatchRun(tooShort, u"a", -1).matched);
    EXPECT_EQ(BNFMultiCharRange::Create(nullptr, KSTR("a-z"), false)->m_numRanges, 1u);

    Ref<BNFOneOf> ops = BNFOneOf::Create(nullptr, KSTR("+-"));
    ops->AddChar(u'*');
    ops->AddChar(u'+');
    EXPECT_EQ(ops->m_psOneOf->View(), u"+-*");
    MatchRun op(ops, u" *", -1, true);
    ASSERT_TRUE(op.matched);
    EXPECT_EQ(op.result->m_c, u'*');
    EXPECT_FALSE(MatchRun(ops, u"/", -1).matched);
    EXPECT_FALSE(MatchRun(BNFOneOf::Create(nullptr, nullptr), u"+", -1).matched);

    Ref<BNFWhitespace> ws = BNFWhitespace::Create();
    EXPECT_TRUE(MatchRun(ws, u" ", -1).matched);
    EXPECT_TRUE(MatchRun(ws, u"\t", -1).matched);
    EXPECT_FALSE(MatchRun(ws, u"\n", -1).matched);
    EXPECT_FALSE(MatchRun(ws, u"\u2003", -1).matched);
    MatchRun wsStretch(ws, u"x ", -1, true, 1);
    EXPECT_EQ(wsStretch.result->m_uiFirst, 1u);
    EXPECT_EQ(wsStretch.result->m_uiAfter, 2u);
}

TEST(BNFNode, TerminalsNeverMatchTheEnd)
{
    // A NUL terminal matches a NUL in the text, never the end of it.
    Ref<BNFChar> nul = BNFChar::Create(nullptr, 0);
    EXPECT_FALSE(MatchRun(nul, u"", -1).matched);
    EXPECT_TRUE(MatchRun(nul, std::u16string(1, u'\0'), -1).matched);
    Ref<BNFCharRange> low = BNFCharRange::Create(nullptr, 0, 0x1F, true);
    EXPECT_FALSE(MatchRun(low, u"  ", -1).matched);
    Ref<BNFNode> root = Rule(kSeq);
    root->AddSubNode(nul, kZeroOrMore, true, true);
    MatchRun run(root, std::u16string(3, u'\0'), -1);
    EXPECT_TRUE(run.matched);
    EXPECT_EQ(run.result->GetSubResultCount(), 3u);
}

TEST(BNFNode, RuleStretchIncludesSkippedWhitespace)
{
    Ref<BNFNode> word = Literal(u"ab");
    Ref<BNFNode> root = Rule(kSeq);
    root->AddCharSubNode(u'x', true);
    root->AddSubNode(word, kOnce, true, true);
    MatchRun run(root, u"x  ab", 1);
    ASSERT_TRUE(run.matched);
    BNFResult* wordResult = run.result->GetSubResult(1);
    ASSERT_NE(wordResult, nullptr);
    EXPECT_EQ(run.Text(wordResult), u"  ab");
    EXPECT_EQ(run.Text(wordResult->GetSubResult(0)), u"a");
    Ref<String> copy = wordResult->GetResultText(run.text.get());
    EXPECT_EQ(copy->View(), u"  ab");
}

TEST(BNFNode, Checkpoints)
{
    // A checkpoint acts after its rule matched: the first alternative that
    // matches decides, and a later one that would cover the text is not tried.
    Ref<BNFNode> root = Rule(kAlt, u"ROOT", true);
    root->AddSubNode(Literal(u"ab"), kOnce, true, true);
    root->AddSubNode(Literal(u"abc"), kOnce, true, true);
    struct Case {
        const char16_t* text;
        int32_t lastNode;
        bool matched;
    } cases[] = {
        { u"ab", 1, true },
        { u"ab \t ", 1, true },
        { u"abc", 1, false },
        { u"abx", 1, false },
        { u"ab", 0, false },
        { u"abc", 0, true },
        { u"ab", -1, true },
        { u"abc", -1, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(String::Create(c.text)->UTF8() + " L=" + std::to_string(c.lastNode));
        MatchRun run(root, c.text, c.lastNode);
        EXPECT_EQ(run.matched, c.matched);
        if (!run.matched) {
            EXPECT_EQ(run.Position(), 0u);
        }
    }

    // In a sequence the last-node value reaches a checkpoint sub-rule: with
    // something required after it, it must not end the input.
    Ref<BNFNode> tail = Rule(kAlt, u"TAIL", true);
    tail->AddSubNode(Literal(u"b"), kOnce, true, true);
    Ref<BNFNode> sequence = Rule(kSeq);
    sequence->AddSubNode(tail, kOnce, true, true);
    sequence->AddCharSubNode(u'c', true);
    EXPECT_TRUE(MatchRun(sequence, u"bc", 1).matched);
    Ref<BNFNode> lastTail = Rule(kSeq);
    lastTail->AddCharSubNode(u'a', true);
    lastTail->AddSubNode(tail, kOnce, true, true);
    EXPECT_TRUE(MatchRun(lastTail, u"ab", 1).matched);
    EXPECT_FALSE(MatchRun(lastTail, u"abz", 1).matched);
}

TEST(BNFNode, LastNodeValuesFollowWhatMayBeEmpty)
{
    Ref<BNFNode> sequence = Rule(kSeq);
    sequence->AddCharSubNode(u'a', true);
    sequence->AddSubNode(Literal(u"b"), kOptional, true, true);
    sequence->AddSubNode(Literal(u"c"), kZeroOrMore, true, true);
    sequence->AddCharSubNode(u'd', true);
    EXPECT_EQ(sequence->AnyNodesAfter(0), 1);
    EXPECT_EQ(sequence->AnyNodesAfter(1), 1);
    EXPECT_EQ(sequence->AnyNodesAfter(3), 1);
    EXPECT_EQ(sequence->AnyNodesAfter(4), 0);
    EXPECT_EQ(sequence->AnyNodesAfter(99), 0);
    EXPECT_EQ(sequence->GetLastSubNode(1, 4), 1);
    EXPECT_EQ(sequence->GetLastSubNode(-1, 4), -1);
    EXPECT_EQ(sequence->GetLastSubNode(1, 1), 0);

    Ref<BNFNode> optionalTail = Rule(kSeq);
    optionalTail->AddCharSubNode(u'a', true);
    optionalTail->AddSubNode(Literal(u"b"), kOptional, true, true);
    EXPECT_EQ(optionalTail->AnyNodesAfter(1), -1);
    EXPECT_EQ(optionalTail->GetLastSubNode(1, 1), -1);
    EXPECT_EQ(optionalTail->GetLastSubNode(-1, 1), -1);
    EXPECT_EQ(optionalTail->GetLastSubNode(0, 1), 0);
}

TEST(BNFNode, CanBeEmptyIsComputedOnceWithCycles)
{
    // X := S | "a", S := X "b": the inner visit of X answers the assumption a
    // sequence passes (true) and stores it; S is false; the outer visit of X
    // is false and replaces the inner answer.
    Ref<BNFNode> x = Rule(kAlt, u"X");
    Ref<BNFNode> s = Rule(kSeq, u"S");
    s->AddSubNode(x, kOnce, true, true);
    s->AddCharSubNode(u'b', true);
    x->AddSubNode(s, kOnce, true, true);
    x->AddCharSubNode(u'a', true);
    x->AddCircularReferences();
    std::vector<BNFNode*> visited;
    EXPECT_FALSE(x->CanBeEmpty(visited, false));
    EXPECT_TRUE(visited.empty());
    EXPECT_EQ(x->m_b3CanBeEmpty, 0);
    EXPECT_EQ(s->m_b3CanBeEmpty, 0);

    // Kept for the life of the rule: a later change of the grammar is not
    // seen.
    Ref<BNFNode> later = Rule(kSeq, u"LATER");
    later->AddCharSubNode(u'q', true);
    EXPECT_FALSE(later->CanBeEmpty(visited, true));
    later->m_pSubNodes.clear();
    EXPECT_FALSE(later->CanBeEmpty(visited, true));
    EXPECT_TRUE(Rule(kSeq)->CanBeEmpty(visited, false));

    // Y := Y "b" | "": the inner visit of a rule on the list answers the
    // assumption; alternatives ask with false.
    Ref<BNFNode> y = Rule(kAlt, u"Y");
    Ref<BNFNode> yb = Rule(kSeq, u"YB");
    yb->AddSubNode(y, kOnce, true, true);
    yb->AddCharSubNode(u'b', true);
    y->AddSubNode(yb, kOnce, true, true);
    y->AddSubNode(Rule(kSeq), kOnce, true, true);
    y->AddCircularReferences();
    EXPECT_TRUE(y->CanBeEmpty(visited, false));
    EXPECT_EQ(yb->m_b3CanBeEmpty, 0);

    // Holders: optional and zero-or-more are empty; an unknown repeat type
    // answers the assumption.
    Ref<BNFNode> single = Rule(kSingle);
    single->AddSubNode(Literal(u"a"), 7, true, true);
    EXPECT_TRUE(single->CanBeEmpty(visited, true));
    x->BreakCircularReferences();
    y->BreakCircularReferences();
}

TEST(BNFNode, LeftRecursionReentersWithLaterAlternatives)
{
    // E := E "+" "n" | "n". Re-entered at the same position from its first
    // alternative, E resumes with the second.
    Ref<BNFNode> e = Rule(kAlt, u"E");
    Ref<BNFNode> sum = Rule(kSeq, u"SUM");
    sum->AddSubNode(e, kOnce, true, true);
    sum->AddCharSubNode(u'+', true);
    sum->AddCharSubNode(u'n', true);
    e->AddSubNode(sum, kOnce, true, true);
    e->AddCharSubNode(u'n', true);
    e->AddCircularReferences();
    ASSERT_EQ(e->GetCircularReferenceCount(), 1u);
    EXPECT_EQ(e->GetCircularReference(0)->m_pParentNode.get(), sum.get());
    EXPECT_EQ(e->GetCircularReference(0)->m_pSubNode.get(), e.get());

    // The stack keys an application by its last-node value too, so the
    // re-entry happens when E meets itself with the same value (here 0).
    MatchRun run(e, u"n + n", 0);
    ASSERT_TRUE(run.matched);
    EXPECT_EQ(run.Position(), 5u);
    BNFResult* sumResult = run.result->GetSubResult(0);
    ASSERT_NE(sumResult, nullptr);
    EXPECT_EQ(sumResult->m_pNode, sum.get());
    EXPECT_EQ(run.Text(sumResult->GetSubResult(0)), u"n");
    EXPECT_TRUE(MatchRun(e, u"n", 1).matched);
    EXPECT_TRUE(run.stack.empty());

    // The resume index: from the alternative itself (the entry above is the
    // top) the next alternative; from deeper inside it that alternative.
    BNFStack stack { { e.get(), 0, 1 }, { sum.get(), 0, 1 } };
    EXPECT_EQ(e->FindStackEntryIndex(&stack, 0, 1), 0);
    EXPECT_EQ(e->FindStackEntryIndex(&stack, 0, -1), -1);
    EXPECT_EQ(e->FindStackEntryIndex(&stack, 1, 1), -1);
    EXPECT_EQ(e->GetNextReentrantNodeIndex(&stack, 0), 1u);
    stack.push_back({ e.get(), 0, -1 });
    EXPECT_EQ(e->GetNextReentrantNodeIndex(&stack, 0), 0u);
    e->PushStackEntry(&stack, 3, 0);
    EXPECT_EQ(stack.size(), 4u);
    EXPECT_EQ(e->FindStackEntryIndex(&stack, 3, 0), 3);
    BNFNode::PopStackEntry(&stack);
    EXPECT_EQ(stack.size(), 3u);
    e->BreakCircularReferences();

    // R := R | "a": re-entered straight from its own holder it goes on with
    // the alternatives after that holder.
    Ref<BNFNode> r = Rule(kAlt, u"R");
    r->AddSubNode(r, kOnce, true, true);
    r->AddCharSubNode(u'a', true);
    r->AddCircularReferences();
    EXPECT_TRUE(MatchRun(r, u"a", 1).matched);
    r->BreakCircularReferences();

    // A non-alternatives rule fails on re-entry.
    Ref<BNFNode> loop = Rule(kSeq, u"LOOP");
    loop->AddSubNode(loop, kOnce, true, true);
    loop->AddCircularReferences();
    MatchRun loopRun(loop, u"a", -1);
    EXPECT_FALSE(loopRun.matched);
    EXPECT_FALSE(loopRun.stream->IsAborted());
    loop->BreakCircularReferences();
}

TEST(BNFNode, LookaheadSkipsOnlyAlternativesThatCannotBegin)
{
    // A := B | "a" with B := A "x" | "(" A ")" | OPT "y", OPT := "-"?: B's
    // first characters come through A, which is being worked out (a fixed
    // point, not a first guess), and through an optional sub-node.
    Ref<BNFNode> a = Rule(kAlt, u"A");
    Ref<BNFNode> b = Rule(kAlt, u"B");
    Ref<BNFNode> suffixed = Rule(kSeq, u"SUFFIXED");
    suffixed->AddSubNode(a, kOnce, true, true);
    suffixed->AddCharSubNode(u'x', true);
    Ref<BNFNode> bracketed = Rule(kSeq, u"BRACKETED");
    bracketed->AddCharSubNode(u'(', true);
    bracketed->AddSubNode(a, kOnce, true, true);
    bracketed->AddCharSubNode(u')', true);
    Ref<BNFNode> signed_ = Rule(kSeq, u"SIGNED");
    Ref<BNFNode> sign = Rule(kSingle, u"OPT");
    sign->AddCharSubNode(u'-', true);
    signed_->AddSubNode(sign, kOptional, true, true);
    signed_->AddCharSubNode(u'y', true);
    b->AddSubNode(suffixed, kOnce, true, true);
    b->AddSubNode(bracketed, kOnce, true, true);
    b->AddSubNode(signed_, kOnce, true, true);
    a->AddSubNode(b, kOnce, true, true);
    Ref<String> ab = String::Create(u"ab");
    Ref<BNFText> word = BNFText::Create(nullptr, ab.get(), false);
    a->AddSubNode(word, kOnce, true, true);
    a->AddCharSubNode(u'a', true);
    a->AddCircularReferences();

    struct Case {
        const char16_t* text;
        bool matched;
    };
    const Case cases[] = {
        { u"a", true },
        { u"ax", true },
        { u"(a)x", true },
        { u"y", true },
        { u"-y", true },
        { u"AB", true },
        { u"ab", true },
        { u" (a)", true },
        { u"x", false },
        { u"(", false },
        { u"z", false },
        { u"", false },
    };
    // The same answers with and without the first characters worked out.
    for (bool prepared : { false, true }) {
        if (prepared)
            a->PrepareLookahead();
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(prepared) + " " + String::Create(c.text)->UTF8());
            EXPECT_EQ(MatchRun(a, c.text, 1).matched, c.matched);
        }
    }
    // Prepared, a text no alternative can begin with fails without trying
    // them: fewer steps than unprepared.
    MatchRun quick(a, u"z", 1);
    EXPECT_GT(quick.stream->GetStepsLeft(), kBNFBaseSteps + kBNFStepsPerUnit - 3);
    a->BreakCircularReferences();
}

TEST(BNFNode, EndlessReentryIsCutByTheNestingCap)
{
    // R := N | "r", N := X | R | "n", X := R | "x". On "q" the re-entries of R
    // and N call each other at position 0 without pushing anything: only the
    // nesting cap ends them, and the match then fails as a whole.
    Ref<BNFNode> r = Rule(kAlt, u"R");
    Ref<BNFNode> n = Rule(kAlt, u"N");
    Ref<BNFNode> x = Rule(kAlt, u"X");
    r->AddSubNode(n, kOnce, true, true);
    r->AddCharSubNode(u'r', true);
    n->AddSubNode(x, kOnce, true, true);
    n->AddSubNode(r, kOnce, true, true);
    n->AddCharSubNode(u'n', true);
    x->AddSubNode(r, kOnce, true, true);
    x->AddCharSubNode(u'x', true);
    r->AddCircularReferences();
    MatchRun run(r, u"q", 1);
    EXPECT_FALSE(run.matched);
    EXPECT_TRUE(run.stream->IsAborted());
    EXPECT_EQ(run.Position(), 0u);
    EXPECT_EQ(run.stream->GetDepth(), 0u);
    r->BreakCircularReferences();
}

TEST(BNFNode, CircularReferencesAreRecordedAndBroken)
{
    Parentheses grammar;
    ASSERT_EQ(grammar.p->GetCircularReferenceCount(), 1u);
    BNFNodeReference* reference = grammar.p->GetCircularReference(0);
    EXPECT_EQ(reference->m_pSubNode.get(), grammar.p.get());
    EXPECT_TRUE(reference->m_pParentNode->NameIs(u"NESTED"));
    Ref<BNFNode> nested = *reference->m_pParentNode;
    EXPECT_EQ(nested->GetSubNodeCount(), 3u);

    // Shared sub-rules are walked once per path: two paths to a cycle record
    // it twice.
    Ref<BNFNode> root = Rule(kSeq, u"ROOT");
    Ref<BNFNode> shared = Rule(kAlt, u"SHARED");
    shared->AddSubNode(root, kOnce, true, true);
    root->AddSubNode(shared, kOptional, true, true);
    root->AddSubNode(shared, kOptional, true, true);
    root->AddCircularReferences();
    EXPECT_EQ(root->GetCircularReferenceCount(), 2u);
    root->BreakCircularReferences();
    EXPECT_EQ(root->GetCircularReferenceCount(), 0u);
    EXPECT_EQ(shared->GetSubNodeCount(), 0u);
    // Nothing keeps the root alive but this test's reference.
    EXPECT_EQ(root->RefCount(), 1u);

    grammar.p->BreakCircularReferences();
    EXPECT_EQ(nested->GetSubNodeCount(), 2u);
    EXPECT_EQ(grammar.p->RefCount(), 1u);
}

TEST(BNFNode, DeepNestingStopsAtTheCap)
{
    Parentheses grammar;
    // Two rule levels per parenthesis.
    const size_t fits = kBNFMaxRuleDepth / 2 - 1;
    MatchRun ok(grammar.p, Parentheses::Input(fits), 1);
    EXPECT_TRUE(ok.matched);
    EXPECT_FALSE(ok.stream->IsAborted());

    for (size_t depth : { fits + 2, size_t(100000) }) {
        SCOPED_TRACE(depth);
        MatchRun deep(grammar.p, Parentheses::Input(depth), 1);
        EXPECT_FALSE(deep.matched);
        EXPECT_TRUE(deep.stream->IsAborted());
        EXPECT_EQ(deep.Position(), 0u);
        EXPECT_TRUE(deep.stack.empty());
    }
    // A lower cap for this match alone.
    EXPECT_FALSE(MatchRun(grammar.p, Parentheses::Input(10), 1, true, 0, 20).matched);
    EXPECT_TRUE(MatchRun(grammar.p, Parentheses::Input(10), 1, true, 0, 22).matched);
}

namespace {

// Records the deepest frame address at which it is tried.
class FrameProbe final : public BNFBase {
public:
    static Ref<FrameProbe> Create() { return adoptRef(new FrameProbe()); }
    bool Match(BNFParseState&) override
    {
        const auto frame = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
        if (!m_deepest || frame < m_deepest)
            m_deepest = frame;
        return false;
    }
    uintptr_t m_deepest = 0;

private:
    FrameProbe() : BNFBase(nullptr) { }
};

} // namespace

TEST(BNFNode, StackUsedAtTheCapIsBounded)
{
    // P := "(" P ")" | probe, over parentheses alone: the probe is tried at
    // every level, down to the cap.
    Ref<BNFNode> p = Rule(kAlt, u"P");
    Ref<BNFNode> nested = Rule(kSeq, u"NESTED");
    nested->AddCharSubNode(u'(', true);
    nested->AddSubNode(p, kOnce, true, true);
    nested->AddCharSubNode(u')', true);
    p->AddSubNode(nested, kOnce, true, true);
    Ref<FrameProbe> probe = FrameProbe::Create();
    p->AddSubNode(probe, kOnce, true, true);
    p->AddCircularReferences();
    const auto top = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
    MatchRun run(p, std::u16string(kBNFMaxRuleDepth, u'('), 1);
    EXPECT_FALSE(run.matched);
    EXPECT_TRUE(run.stream->IsAborted());
    ASSERT_NE(probe->m_deepest, 0u);
    // 8 MB is the main thread's stack; a match at the cap must leave most of
    // it (about 3 MB under AddressSanitizer).
    EXPECT_LT(top - probe->m_deepest, 4u << 20);
    p->BreakCircularReferences();
}

TEST(BNFNode, BacktrackingIsBoundedByTheStepBudget)
{
    // E := T "+" E | T "-" E | T, T := "(" E ")" | "n": every level of
    // parentheses is parsed three times over, so the work is 3^depth.
    Ref<BNFNode> e = Rule(kAlt, u"E");
    Ref<BNFNode> t = Rule(kAlt, u"T");
    for (char16_t op : { u'+', u'-' }) {
        Ref<BNFNode> binary = Rule(kSeq, u"BINARY");
        binary->AddSubNode(t, kOnce, true, true);
        binary->AddCharSubNode(op, true);
        binary->AddSubNode(e, kOnce, true, true);
        e->AddSubNode(binary, kOnce, true, true);
    }
    e->AddSubNode(t, kOnce, true, true);
    Ref<BNFNode> group = Rule(kSeq, u"GROUP");
    group->AddCharSubNode(u'(', true);
    group->AddSubNode(e, kOnce, true, true);
    group->AddCharSubNode(u')', true);
    t->AddSubNode(group, kOnce, true, true);
    t->AddCharSubNode(u'n', true);
    e->AddCircularReferences();

    MatchRun shallow(e, u"((((n))))+n", 1);
    EXPECT_TRUE(shallow.matched);
    EXPECT_FALSE(shallow.stream->IsAborted());

    // 3^40 steps untamed; remembered failures make it linear, so it is
    // recognised well within the budget.
    std::u16string deep = std::u16string(40, u'(') + u"n" + std::u16string(40, u')');
    MatchRun exponential(e, deep, 1);
    EXPECT_TRUE(exponential.matched);
    EXPECT_FALSE(exponential.stream->IsAborted());
    EXPECT_GT(exponential.stream->GetStepsLeft(), 0u);

    // A budget too small even for a plain entry.
    MatchRun starved(e, u"n+n+n", 1, true, 0, kBNFMaxRuleDepth, 5);
    EXPECT_FALSE(starved.matched);
    EXPECT_TRUE(starved.stream->IsAborted());
    e->BreakCircularReferences();
}

TEST(BNFNode, FloodsAndLongRunsStayLinear)
{
    // number := digit+ with white space between tokens allowed; list :=
    // number ("," number)*.
    Ref<BNFNode> number = Rule(kSeq, u"NUMBER");
    number->AddMultiCharRangeSubNode(nullptr, kOneOrMore, KSTR("0-9"), false);
    number->AddMultiCharRangeSubNode(nullptr, kOptional, KSTR("0-9"), false);
    number->SetObjectCreator(NumberCreator::Create());
    Ref<BNFNode> next = Rule(kSeq, u"NEXT");
    next->AddCharSubNode(u',', true);
    next->AddSubNode(number, kOnce, true, true);
    Ref<BNFNode> list = Rule(kSeq, u"LIST", true);
    list->AddSubNode(number, kOnce, true, true);
    list->AddSubNode(next, kZeroOrMore, true, true);

    MatchRun digits(number, std::u16string(10000, u'7'), 1);
    EXPECT_TRUE(digits.matched);
    EXPECT_EQ(digits.Position(), 10000u);
    Ref<String> tenThousand = String::Create(std::u16string(10000, u'9'));
    RefPtr<Object> value = BNFBaseHelper::MatchText(tenThousand.get(), number.get(), nullptr);
    ASSERT_TRUE(value);
    EXPECT_GT(DynamicCast<Number>(value.get())->DoubleValue(), 1e300);

    std::u16string separators = u"1";
    for (int i = 0; i < 50000; ++i)
        separators += u",2";
    EXPECT_TRUE(MatchRun(list, separators, 1).matched);
    EXPECT_FALSE(MatchRun(list, separators + u",", 1).matched);
    EXPECT_FALSE(MatchRun(list, std::u16string(50000, u','), 1).matched);

    std::u16string spaces = u"1" + std::u16string(200000, u' ') + u",2" + std::u16string(200000, u'\u2003');
    MatchRun spaced(list, spaces, 1);
    EXPECT_TRUE(spaced.matched);
    EXPECT_FALSE(spaced.stream->IsAborted());
    EXPECT_FALSE(MatchRun(list, std::u16string(200000, u' ') + u"x", 1).matched);

    // Digits beyond the BMP are not digits here; their surrogates are just
    // units that match nothing.
    EXPECT_FALSE(MatchRun(list, u"\U0001D7CF,\U0001D7D0", 1).matched);
    EXPECT_FALSE(MatchRun(list, u"1,\xD835", 1).matched);
}

TEST(BNFResult, CreateObjectAndOutput)
{
    Ref<BNFNode> number = Rule(kSeq, u"NUMBER");
    number->AddCharRangeSubNode(u'0', u'9', true);
    number->AddCharSubNode(u'.', false);
    number->AddCharRangeSubNode(u'0', u'9', false);
    Ref<BNFNode> wrapper = Rule(kSingle, u"WRAPPER");
    wrapper->AddSubNode(number, kOnce, true, true);

    // No creator anywhere along the first sub-results: null.
    Ref<String> text = String::Create(u" 1.5");
    EXPECT_FALSE(BNFBaseHelper::MatchText(text.get(), wrapper.get(), nullptr));
    // The first creator down the chain of first sub-results answers.
    number->SetObjectCreator(NumberCreator::Create());
    RefPtr<Object> value = BNFBaseHelper::MatchText(text.get(), wrapper.get(), nullptr);
    ASSERT_TRUE(value);
    EXPECT_EQ(DynamicCast<Number>(value.get())->DoubleValue(), 1.5);
    EXPECT_FALSE(BNFBaseHelper::MatchText(nullptr, wrapper.get(), nullptr));
    EXPECT_FALSE(BNFBaseHelper::MatchText(text.get(), nullptr, nullptr));
    EXPECT_FALSE(BNFResult::Create()->CreateObject(text.get(), nullptr));

    MatchRun run(wrapper, u" 1.5", 1);
    ASSERT_TRUE(run.matched);
    run.result->AddSubResult(BNFResult::Create());
    ::testing::internal::CaptureStdout();
    run.result->OutputNodes(run.text.get());
    const std::string dump = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(dump,
        "WRAPPER -  1.5\n"
        "  NUMBER -  1.5\n"
        "    unnamed - 1\n"
        "    unnamed - .\n"
        "    unnamed - 5\n"
        "  No node\n");
}
