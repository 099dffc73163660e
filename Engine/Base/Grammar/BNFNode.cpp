#include "Engine/Base/Grammar/BNFNode.h"

#include "Engine/Base/Grammar/BNFBaseHelper.h"
#include "Engine/Base/Grammar/BNFChar.h"
#include "Engine/Base/Grammar/BNFResult.h"
#include "Engine/Base/Grammar/BNFStream.h"
#include "Engine/Base/Grammar/BNFText.h"

#include <algorithm>

namespace kelmo {

// ---- BNFSubNodeHolder

bool BNFSubNodeHolder::Match(BNFParseState& state)
{
    BNFStream& stream = *state.m_pStream;
    const uint32_t start = stream.GetPosition();
    BNFResult* parentResult = state.m_pResult;
    // A match that builds no result tree (a plain recognition) needs no
    // results below either.
    RefPtr<BNFResult> childResult = parentResult ? RefPtr<BNFResult>(stream.TakeResult()) : nullptr;
    BNFParseState child(state);
    child.m_pResult = childResult.get();

    auto keep = [&](RefPtr<BNFResult>&& result) {
        if (parentResult) {
            result->m_pNode = m_pNode.get();
            parentResult->AddSubResult(result.releaseNonNull());
        }
    };

    bool matched = false;
    switch (m_eType) {
    case kRepeatOnce:
        matched = m_pNode->Match(child);
        if (matched)
            keep(std::move(childResult));
        break;
    case kRepeatOptional:
        if (m_pNode->Match(child))
            keep(std::move(childResult));
        matched = true;
        break;
    case kRepeatZeroOrMore:
    case kRepeatOneOrMore: {
        child.m_b3LastNode = state.m_b3LastNode != 0 ? -1 : 0;
        uint32_t count = 0;
        for (;;) {
            const uint32_t before = stream.GetPosition();
            if (!m_pNode->Match(child))
                break;
            keep(std::move(childResult));
            ++count;
            // A match that consumed nothing would repeat forever: keep it once
            // and stop.
            if (stream.GetPosition() == before)
                break;
            if (parentResult)
                childResult = stream.TakeResult();
            child.m_pResult = childResult.get();
            child.m_bAllowPreceedingWhitespace = m_bAllowWhitespaceBetween;
        }
        matched = m_eType == kRepeatZeroOrMore || count > 0;
        break;
    }
    default:
        break;
    }
    // The result of an attempt that failed (or of none) goes back.
    if (childResult)
        stream.GiveBackResult(childResult.releaseNonNull());
    if (!matched)
        stream.SetPosition(start);
    return matched;
}

bool BNFSubNodeHolder::CanBeEmpty(std::vector<BNFNode*>& visited, bool assumption)
{
    switch (m_eType) {
    case kRepeatOptional:
    case kRepeatZeroOrMore:
        return true;
    case kRepeatOnce:
    case kRepeatOneOrMore:
        return m_pNode->CanBeEmpty(visited, assumption);
    default:
        return assumption;
    }
}

// ---- BNFNodeReference

BNFNodeReference::BNFNodeReference(BNFNode& parent, BNFNode& sub) : m_pParentNode(parent), m_pSubNode(sub) { }

// ---- BNFNode: building

BNFNode::BNFNode(const String* name, int32_t nodeType, bool checkpoint)
    : BNFBase(name),
      m_eNodeType(nodeType),
      m_bCheckpoint(checkpoint)
{
}

BNFNode::~BNFNode() = default;

Ref<BNFNode> BNFNode::Create(std::u16string_view name, int32_t nodeType, bool checkpoint)
{
    Ref<String> copy = String::Create(name);
    return Create(copy.get(), nodeType, checkpoint);
}

void BNFNode::AddSubNode(BNFBase& node, int32_t repeatType, bool allowWhitespaceBefore, bool allowWhitespaceBetween)
{
    m_pSubNodes.push_back(BNFSubNodeHolder::Create(node, repeatType, allowWhitespaceBefore, allowWhitespaceBetween));
    m_anyNodesAfter.clear();
    m_holderFirst.clear();
}

void BNFNode::AddCharSubNode(char16_t c, bool allowWhitespace)
{
    Ref<BNFChar> node = BNFChar::Create(nullptr, c);
    AddSubNode(node, BNFSubNodeHolder::kRepeatOnce, allowWhitespace, allowWhitespace);
}

void BNFNode::AddCharRangeSubNode(char16_t low, char16_t high, bool allowWhitespace)
{
    Ref<BNFCharRange> node = BNFCharRange::Create(nullptr, low, high, allowWhitespace);
    AddSubNode(node, BNFSubNodeHolder::kRepeatOnce, allowWhitespace, allowWhitespace);
}

void BNFNode::AddMultiCharRangeSubNode(
    const String* name, int32_t repeatType, const String* ranges, bool allowWhitespace)
{
    Ref<BNFMultiCharRange> node = BNFMultiCharRange::Create(name, ranges, allowWhitespace);
    AddSubNode(node, repeatType, allowWhitespace, allowWhitespace);
}

void BNFNode::AddOneOfSubNode(const String* characters, bool allowWhitespace)
{
    AddOneOfSubNodeEx(nullptr, BNFSubNodeHolder::kRepeatOnce, characters, allowWhitespace);
}

void BNFNode::AddOneOfSubNodeEx(const String* name, int32_t repeatType, const String* characters, bool allowWhitespace)
{
    Ref<BNFOneOf> node = BNFOneOf::Create(name, characters);
    AddSubNode(node, repeatType, allowWhitespace, allowWhitespace);
}

void BNFNode::AddTextSubNode(const String* text)
{
    Ref<BNFText> node = BNFText::Create(nullptr, text, false);
    AddSubNode(node, BNFSubNodeHolder::kRepeatOnce, true, true);
}

void BNFNode::AddWhitespaceSubNode()
{
    Ref<BNFWhitespace> node = BNFWhitespace::Create();
    AddSubNode(node, BNFSubNodeHolder::kRepeatOnce, false, false);
}

// ---- BNFNode: back-references

void BNFNode::AddCircularReferences()
{
    std::vector<BNFNode*> path;
    CollectCircularReferences(path);
}

void BNFNode::CollectCircularReferences(std::vector<BNFNode*>& path)
{
    // The root's list receives every back-reference: path.front() is the
    // root. Paths are simple (a rule met again is not descended into), so the
    // recursion is no deeper than the grammar has rules.
    path.push_back(this);
    BNFNode* root = path.front();
    for (size_t i = 0; i < m_pSubNodes.size(); ++i) {
        BNFNode* sub = DynamicCast<BNFNode>(m_pSubNodes[i]->GetNode());
        if (!sub)
            continue;
        if (std::find(path.begin(), path.end(), sub) != path.end())
            root->m_pCircularReferences.push_back(BNFNodeReference::Create(*this, *sub));
        else
            sub->CollectCircularReferences(path);
    }
    path.pop_back();
}

bool BNFNode::RemoveFirstSubNode(const BNFBase* node)
{
    for (auto it = m_pSubNodes.begin(); it != m_pSubNodes.end(); ++it) {
        if ((*it)->GetNode() == node) {
            m_pSubNodes.erase(it);
            m_anyNodesAfter.clear();
            m_holderFirst.clear();
            return true;
        }
    }
    return false;
}

void BNFNode::BreakCircularReferences()
{
    // The records themselves retain both rules (the root among them), so the
    // list is emptied once the holders are cut, or the grammar would keep
    // itself alive.
    std::vector<Ref<BNFNodeReference>> references = std::move(m_pCircularReferences);
    m_pCircularReferences.clear();
    for (const Ref<BNFNodeReference>& reference : references)
        reference->m_pParentNode->RemoveFirstSubNode(reference->m_pSubNode.get());
}

// ---- BNFNode: first characters

BNFFirstChars BNFNode::HolderFirst(const BNFSubNodeHolder& holder, bool* nullable)
{
    BNFFirstChars first;
    const BNFBase* node = holder.GetNode();
    bool empty = false;
    if (const BNFNode* rule = DynamicCast<BNFNode>(node)) {
        first = rule->m_first;
        empty = rule->m_bNullable;
    } else if (!node || !node->AddFirstChars(first)) {
        first.m_bAny = true;
    }
    switch (holder.m_eType) {
    case BNFSubNodeHolder::kRepeatOnce:
    case BNFSubNodeHolder::kRepeatOneOrMore:
        break;
    case BNFSubNodeHolder::kRepeatOptional:
    case BNFSubNodeHolder::kRepeatZeroOrMore:
        empty = true;
        break;
    default:
        // Never matches; admitting anything is safe.
        first.m_bAny = true;
        break;
    }
    *nullable = empty;
    return first;
}

void BNFNode::PrepareLookahead()
{
    // Every rule reachable from this one, found without recursion.
    std::vector<BNFNode*> rules { this };
    for (size_t i = 0; i < rules.size(); ++i) {
        for (const Ref<BNFSubNodeHolder>& holder : rules[i]->m_pSubNodes) {
            BNFNode* sub = DynamicCast<BNFNode>(holder->GetNode());
            if (sub && std::find(rules.begin(), rules.end(), sub) == rules.end())
                rules.push_back(sub);
        }
    }
    for (BNFNode* rule : rules) {
        rule->m_first = BNFFirstChars {};
        rule->m_bNullable = false;
        rule->m_holderFirst.clear();
    }
    // Both answers only grow from nothing, so repeating until neither moves
    // ends, with the least sets a recursive grammar allows.
    for (bool changed = true; changed;) {
        changed = false;
        for (BNFNode* rule : rules) {
            BNFFirstChars first;
            bool nullable;
            const size_t count = rule->m_pSubNodes.size();
            if (rule->m_eNodeType == kNodeTypeSequence) {
                nullable = true;
                for (size_t i = 0; i < count && nullable; ++i)
                    first.Merge(HolderFirst(*rule->m_pSubNodes[i], &nullable));
            } else if (rule->m_eNodeType == kNodeTypeAlternatives) {
                nullable = false;
                for (size_t i = 0; i < count; ++i) {
                    bool empty;
                    first.Merge(HolderFirst(*rule->m_pSubNodes[i], &empty));
                    nullable = nullable || empty;
                }
            } else {
                nullable = false;
                if (count > 0)
                    first = HolderFirst(*rule->m_pSubNodes.front(), &nullable);
            }
            if (!(first == rule->m_first) || nullable != rule->m_bNullable) {
                rule->m_first = first;
                rule->m_bNullable = nullable;
                changed = true;
            }
        }
    }
    for (BNFNode* rule : rules) {
        for (const Ref<BNFSubNodeHolder>& holder : rule->m_pSubNodes) {
            bool nullable;
            BNFFirstChars first = HolderFirst(*holder, &nullable);
            // A sub-node that can match empty text can also be followed by
            // anything.
            if (nullable)
                first.m_bAny = true;
            rule->m_holderFirst.push_back(first);
        }
    }
}

// ---- BNFNode: empty matches

bool BNFNode::CanBeEmpty(std::vector<BNFNode*>& visited, bool assumption)
{
    if (m_b3CanBeEmpty != -1)
        return m_b3CanBeEmpty == 1;
    bool answer;
    if (std::find(visited.begin(), visited.end(), this) != visited.end()) {
        answer = assumption;
    } else {
        visited.push_back(this);
        if (m_eNodeType == kNodeTypeSequence) {
            answer = true;
            for (const Ref<BNFSubNodeHolder>& holder : m_pSubNodes) {
                if (!holder->CanBeEmpty(visited, true)) {
                    answer = false;
                    break;
                }
            }
        } else if (m_eNodeType == kNodeTypeAlternatives) {
            answer = false;
            for (const Ref<BNFSubNodeHolder>& holder : m_pSubNodes) {
                if (holder->CanBeEmpty(visited, false)) {
                    answer = true;
                    break;
                }
            }
        } else {
            answer = !m_pSubNodes.empty() && m_pSubNodes.front()->CanBeEmpty(visited, assumption);
        }
        visited.pop_back();
    }
    m_b3CanBeEmpty = answer ? 1 : 0;
    return answer;
}

int32_t BNFNode::AnyNodesAfter(uint32_t index)
{
    if (index >= m_pSubNodes.size())
        return 0;
    std::vector<BNFNode*> visited;
    for (size_t i = index; i < m_pSubNodes.size(); ++i) {
        if (!m_pSubNodes[i]->CanBeEmpty(visited, true))
            return 1;
    }
    return -1;
}

int32_t BNFNode::GetLastSubNode(int32_t lastNode, uint32_t index)
{
    switch (AnyNodesAfter(index)) {
    case 0:
        return lastNode;
    case 1:
        return 0;
    default:
        return lastNode != 0 ? -1 : 0;
    }
}

// ---- BNFNode: the stack of rule applications

int32_t BNFNode::FindStackEntryIndex(const BNFStack* stack, uint32_t position, int32_t lastNode) const
{
    if (!stack)
        return -1;
    // Positions never decrease from the bottom of the stack to its top (a
    // rule's sub-matches start at or after its own start), so the search runs
    // down from the top and stops below the position: only the applications
    // at this very position are looked at.
    for (size_t i = stack->size(); i-- > 0;) {
        const BNFStackEntry& entry = (*stack)[i];
        if (entry.m_uiPosition < position)
            break;
        if (entry.m_pNode == this && entry.m_uiPosition == position && entry.m_b3LastNode == lastNode)
            return static_cast<int32_t>(i);
    }
    return -1;
}

void BNFNode::PushStackEntry(BNFStack* stack, uint32_t position, int32_t lastNode)
{
    if (stack)
        stack->push_back(BNFStackEntry { this, position, lastNode });
}

void BNFNode::PopStackEntry(BNFStack* stack)
{
    if (stack && !stack->empty())
        stack->pop_back();
}

uint32_t BNFNode::GetNextReentrantNodeIndex(const BNFStack* stack, int32_t index) const
{
    const size_t next = static_cast<size_t>(index) + 1;
    // Re-entered straight from one of its own holders (direct left
    // recursion), there is no entry above this rule's: the application in
    // progress is this rule itself, and the alternatives after it are next.
    const BNFNode* inner = (stack && next < stack->size()) ? (*stack)[next].m_pNode : this;
    const bool top = !stack || next + 1 >= stack->size();
    uint32_t e = 0;
    for (size_t i = 0; i < m_pSubNodes.size(); ++i) {
        if (m_pSubNodes[i]->GetNode() == inner) {
            e = static_cast<uint32_t>(i);
            break;
        }
    }
    return top ? e + 1 : e;
}

// ---- BNFNode: matching

// Steps within which a failed rule application is not remembered.
constexpr uint64_t kCheapFailureSteps = 4;

// Kept out of Match so its frame, paid once per nesting level, stays small.
__attribute__((noinline)) static bool KnownFailure(
    BNFStream& stream, const void* node, uint32_t position, int32_t lastNode, bool whitespace)
{
    return stream.IsKnownFailure(node, position, lastNode, whitespace);
}

__attribute__((noinline)) static void NoteFailure(
    BNFStream& stream, const void* node, uint32_t position, int32_t lastNode, bool whitespace)
{
    stream.RecordFailure(node, position, lastNode, whitespace);
}

bool BNFNode::Match(BNFParseState& state)
{
    BNFStream& stream = *state.m_pStream;
    const uint32_t start = stream.GetPosition();
    const int32_t lastNode = state.m_b3LastNode;
    const bool whitespace = state.m_bAllowPreceedingWhitespace;
    if (KnownFailure(stream, this, start, lastNode, whitespace))
        return stream.ChargeStep() && false;
    if (!stream.EnterRule())
        return false;

    const uint64_t reentries = stream.GetReentryCount();
    const uint64_t stepsBefore = stream.GetStepsLeft();
    bool matched;
    const int32_t found = FindStackEntryIndex(state.m_pStack, start, lastNode);
    if (found >= 0) {
        stream.NoteReentry();
        matched = MatchReentry(state, found);
    } else {
        PushStackEntry(state.m_pStack, start, lastNode);
        matched = MatchSubNodes(state);
        PopStackEntry(state.m_pStack);
    }
    stream.LeaveRule();

    // A checkpoint acts only after its rule matched.
    if (matched && lastNode != -1 && m_bCheckpoint && (lastNode == 1) != BNFBaseHelper::CheckForLastNode(&stream))
        matched = false;
    // Once a cap was reached nothing matches, so the whole match fails.
    if (matched && stream.IsAborted())
        matched = false;
    if (!matched) {
        stream.SetPosition(start);
        // A failure found within a few steps is cheaper to find again than
        // to remember; the costly ones, whose repeats would multiply, are
        // kept.
        if (!stream.IsAborted() && stream.GetReentryCount() == reentries
            && stepsBefore - stream.GetStepsLeft() > kCheapFailureSteps)
            NoteFailure(stream, this, start, lastNode, whitespace);
        return false;
    }
    if (BNFResult* result = state.m_pResult) {
        result->m_uiFirst = start;
        result->m_uiAfter = stream.GetPosition();
    }
    return true;
}

bool BNFNode::MatchSubNodes(BNFParseState& state)
{
    const size_t count = m_pSubNodes.size();
    if (m_eNodeType == kNodeTypeSequence) {
        if (m_anyNodesAfter.size() != count) {
            m_anyNodesAfter.resize(count);
            for (size_t i = 0; i < count; ++i)
                m_anyNodesAfter[i] = static_cast<int8_t>(AnyNodesAfter(static_cast<uint32_t>(i + 1)));
        }
        const int32_t lastNode = state.m_b3LastNode;
        for (size_t i = 0; i < count; ++i) {
            BNFSubNodeHolder& holder = *m_pSubNodes[i];
            // As GetLastSubNode answers, from the remembered AnyNodesAfter.
            const int32_t after = m_anyNodesAfter[i];
            const int32_t childLastNode = after == 0 ? lastNode : after == 1 ? 0 : (lastNode != 0 ? -1 : 0);
            BNFParseState child(state.m_pStream, state.m_pStack, state.m_pResult, childLastNode,
                i == 0 ? state.m_bAllowPreceedingWhitespace : holder.m_bAllowWhitespaceBefore);
            if (!holder.Match(child))
                return false;
        }
        return true;
    }
    if (m_eNodeType == kNodeTypeAlternatives)
        return MatchAlternatives(state, 0);
    return count > 0 && m_pSubNodes.front()->Match(state);
}

bool BNFNode::MatchAlternatives(BNFParseState& state, size_t from)
{
    const size_t count = m_pSubNodes.size();
    // The next character decides which alternatives can begin here; before
    // white space or at the end every one is tried.
    const BNFStream& stream = *state.m_pStream;
    const uint32_t position = stream.GetPosition();
    const char16_t next = stream.PeekChar();
    const bool skip = m_holderFirst.size() == count && position < stream.GetLength() && !BNFStream::IsWhitespace(next);
    for (size_t i = from; i < count; ++i) {
        if (skip && !m_holderFirst[i].Admits(next))
            continue;
        if (m_pSubNodes[i]->Match(state))
            return true;
    }
    return false;
}

bool BNFNode::MatchReentry(BNFParseState& state, int32_t entryIndex)
{
    // Only an ordered choice can make progress on re-entry: it resumes with
    // the alternatives not yet being tried.
    if (m_eNodeType != kNodeTypeAlternatives)
        return false;
    return MatchAlternatives(state, GetNextReentrantNodeIndex(state.m_pStack, entryIndex));
}

} // namespace kelmo
