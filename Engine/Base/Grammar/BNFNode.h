#pragma once

// A grammar rule and its sub-node list.
//
// A rule is an ordered choice of alternatives (node type 0), a sequence (1)
// or a single sub-node (any other type). Each sub-node sits in a holder that
// says how often it repeats and whether white space may come before it.
// Rules may refer to each other recursively, left recursion included: a
// stack of the rule applications in progress turns a rule met again at the
// same position into a re-entry that resumes with a later alternative
// instead of recursing forever. A checkpoint rule checks, after it matched,
// that it ended the input (last-node value 1) or did not (0).
//
// Reference counting cannot free a cyclic grammar: the owner calls
// AddCircularReferences on the finished root and BreakCircularReferences
// before it lets the root go.

#include "Engine/Base/Grammar/BNFBase.h"
#include "Engine/Base/Grammar/BNFParseState.h"

#include <cstdint>
#include <vector>

namespace kelmo {

class BNFNode;

// One entry of a rule's sub-node list.
class BNFSubNodeHolder final : public Object {
public:
    // Repeat types; any other value never matches.
    enum : int32_t {
        kRepeatOnce = 0,
        kRepeatOptional = 1,
        kRepeatZeroOrMore = 2,
        kRepeatOneOrMore = 3,
    };

    // Retains the node.
    static Ref<BNFSubNodeHolder> Create(
        BNFBase& node, int32_t type, bool allowWhitespaceBefore, bool allowWhitespaceBetween)
    {
        return adoptRef(new BNFSubNodeHolder(node, type, allowWhitespaceBefore, allowWhitespaceBetween));
    }

    // Matches the node as the repeat type says, appending one sub-result per
    // match to the state's result. A repeat ends at the first match that
    // consumed nothing, since repeating it could never end.
    bool Match(BNFParseState& state);
    bool CanBeEmpty(std::vector<BNFNode*>& visited, bool assumption);

    BNFBase* GetNode() const noexcept { return m_pNode.get(); }

    Ref<BNFBase> m_pNode;
    int32_t m_eType;
    bool m_bAllowWhitespaceBefore;
    bool m_bAllowWhitespaceBetween;

private:
    BNFSubNodeHolder(BNFBase& node, int32_t type, bool before, bool between)
        : m_pNode(node),
          m_eType(type),
          m_bAllowWhitespaceBefore(before),
          m_bAllowWhitespaceBetween(between)
    {
    }
};

// One back-reference of a recursive grammar: the parent's sub-node list holds
// the sub, and the sub is an ancestor of the parent. Retains both.
class BNFNodeReference final : public Object {
public:
    static Ref<BNFNodeReference> Create(BNFNode& parent, BNFNode& sub)
    {
        return adoptRef(new BNFNodeReference(parent, sub));
    }

    Ref<BNFNode> m_pParentNode;
    Ref<BNFNode> m_pSubNode;

private:
    BNFNodeReference(BNFNode& parent, BNFNode& sub);
};

class BNFNode : public BNFBase {
public:
    enum : int32_t {
        kNodeTypeAlternatives = 0,
        kNodeTypeSequence = 1,
        kNodeTypeSingle = 2,
    };

    // A new rule: can-be-empty not computed, no sub-nodes, no back-references.
    // The name is copied and may be null.
    static Ref<BNFNode> Create(const String* name, int32_t nodeType, bool checkpoint)
    {
        return adoptRef(new BNFNode(name, nodeType, checkpoint));
    }
    static Ref<BNFNode> Create(std::u16string_view name, int32_t nodeType, bool checkpoint);
    ~BNFNode() override;

    bool Match(BNFParseState& state) override;
    bool CanBeEmpty(std::vector<BNFNode*>& visited, bool assumption) override;

    // Building. Each appends a new holder; the holder retains the node.
    void AddSubNode(BNFBase& node, int32_t repeatType, bool allowWhitespaceBefore, bool allowWhitespaceBetween);
    // A nameless BNFChar, repeat type 0, the flag as both holder flags.
    void AddCharSubNode(char16_t c, bool allowWhitespace);
    // A nameless BNFCharRange with the flag as its own, repeat type 0, the
    // flag as both holder flags.
    void AddCharRangeSubNode(char16_t low, char16_t high, bool allowWhitespace);
    void AddMultiCharRangeSubNode(const String* name, int32_t repeatType, const String* ranges, bool allowWhitespace);
    void AddOneOfSubNode(const String* characters, bool allowWhitespace);
    void AddOneOfSubNodeEx(const String* name, int32_t repeatType, const String* characters, bool allowWhitespace);
    // A nameless, case-insensitive BNFText; repeat type 0, white space
    // allowed before and between.
    void AddTextSubNode(const String* text);
    // A BNFWhitespace; repeat type 0, no white space skipped.
    void AddWhitespaceSubNode();

    // Works out, for every rule reachable from this one, the characters each
    // of its sub-nodes can begin with, so an ordered choice skips the
    // alternatives that cannot begin with the next character instead of
    // trying them (call on the finished root; building more drops it).
    void PrepareLookahead();

    // Back-references (call on the finished root): records every rule reached
    // again along a path from this rule, then cuts them all.
    void AddCircularReferences();
    void BreakCircularReferences();

    // 0 when index is at or after the end of the sub-node list, 1 when one of
    // the sub-nodes from index on cannot match empty text, -1 when all can.
    int32_t AnyNodesAfter(uint32_t index);
    // The last-node value for the sub-node before index in a sequence whose
    // own value is lastNode.
    int32_t GetLastSubNode(int32_t lastNode, uint32_t index);
    // Index of the stack entry of this rule at that position with that
    // last-node value, or -1. The stack is ordered as a match builds it:
    // positions never decrease towards the top.
    int32_t FindStackEntryIndex(const BNFStack* stack, uint32_t position, int32_t lastNode) const;
    void PushStackEntry(BNFStack* stack, uint32_t position, int32_t lastNode);
    static void PopStackEntry(BNFStack* stack);
    // The alternative to resume at when this rule, whose entry is at index,
    // is re-entered.
    uint32_t GetNextReentrantNodeIndex(const BNFStack* stack, int32_t index) const;

    int32_t GetNodeType() const noexcept { return m_eNodeType; }
    bool IsCheckpoint() const noexcept { return m_bCheckpoint; }
    uint32_t GetSubNodeCount() const noexcept { return static_cast<uint32_t>(m_pSubNodes.size()); }
    BNFSubNodeHolder* GetSubNodeHolder(uint32_t index) const noexcept
    {
        return index < m_pSubNodes.size() ? m_pSubNodes[index].get() : nullptr;
    }
    uint32_t GetCircularReferenceCount() const noexcept { return static_cast<uint32_t>(m_pCircularReferences.size()); }
    BNFNodeReference* GetCircularReference(uint32_t index) const noexcept
    {
        return index < m_pCircularReferences.size() ? m_pCircularReferences[index].get() : nullptr;
    }

    int32_t m_eNodeType;
    bool m_bCheckpoint;
    int32_t m_b3CanBeEmpty = -1;
    std::vector<Ref<BNFSubNodeHolder>> m_pSubNodes;
    std::vector<Ref<BNFNodeReference>> m_pCircularReferences;

protected:
    // AnyNodesAfter(i) for i = 1 to the sub-node count, worked out on the
    // first match of a sequence (a sub-node's can-be-empty answer, once
    // known, stays) and dropped when the list changes.
    std::vector<int8_t> m_anyNodesAfter;
    // PrepareLookahead's answers: the rule's own first characters and
    // whether it can match empty text (worked out together), and per
    // sub-node the characters it can begin with, any when it can be empty.
    BNFFirstChars m_first;
    bool m_bNullable = false;
    std::vector<BNFFirstChars> m_holderFirst;

    BNFNode(const String* name, int32_t nodeType, bool checkpoint);

private:
    bool MatchSubNodes(BNFParseState& state);
    bool MatchReentry(BNFParseState& state, int32_t entryIndex);
    bool MatchAlternatives(BNFParseState& state, size_t from);
    // The first characters of a sub-node and whether it can match empty
    // text, from the rules' current answers.
    static BNFFirstChars HolderFirst(const BNFSubNodeHolder& holder, bool* nullable);
    void CollectCircularReferences(std::vector<BNFNode*>& path);
    bool RemoveFirstSubNode(const BNFBase* node);
};

} // namespace kelmo
