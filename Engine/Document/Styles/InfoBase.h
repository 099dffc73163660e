#pragma once

// The base of every word-processing formatting value: a 16-bit set-mask
// with one bit per specified field, a weak link to the owner (a document, a
// tree node, another formatting value or a named style) and the routing of
// the document's internal-calls flag. Binary form: the mask, u16 LE.

#include "Platform/Foundation/Object.h"

#include <cstdint>

namespace kelmo {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;
class BaseChildObject1;
class DocumentBase;

class InfoBase : public Object {
public:
    static Ref<InfoBase> Create(Object* owner) { return adoptRef(new InfoBase(owner)); }

    // What the owner is, decided once when it is set so that resolution
    // walks need no type tests.
    enum class OwnerKind : uint8_t { None, Document, Node, Info, NamedStyle, Other };

    // The raw owner, borrowed.
    Object* GetOwner() const { return m_pOwner_; }
    void SetOwner(Object* owner);
    OwnerKind GetOwnerKind() const { return m_ownerKind; }
    // The owner when it is a tree node, else none.
    BaseChildObject1* GetOwnerNode() const { return m_pOwnerNode; }
    // The owner, or through an owning value its owner, up to a non-value.
    Object* GetOwningObject() const;
    // The parent node of a tree-node owner; none otherwise.
    Object* GetOwnersParent() const;
    // By the owner's kind: a document itself; a value, node or named style
    // asked; none otherwise.
    DocumentBase* GetDocument() const;
    DocumentBase* GetRootDocument() const;
    // What the character style hands the document for theme fonts.
    Object* GetRootParent() const;

    uint16_t GetMask() const { return m_wMask_; }
    void SetMask(uint16_t mask) { m_wMask_ = mask; }
    void AddToMask(uint16_t bits) { m_wMask_ |= bits; }
    void RemoveFromMask(uint16_t bits) { m_wMask_ &= static_cast<uint16_t>(~bits); }
    bool HasBits(uint16_t bits) const { return (m_wMask_ & bits) != 0; }

    // The root document's flag; true without one (and setting stores nothing).
    bool InternalCallsAllowed() const;
    bool SetInternalCallsAllowed(bool allowed);

    // None here; each concrete kind makes its own.
    virtual RefPtr<InfoBase> CloneInfo() const { return nullptr; }
    // The target takes the mask and the owner.
    virtual void Copy(InfoBase& target) const;
    virtual uint32_t GetLength(Object* context) const;
    // False when the bytes run short; the stream position is then undefined.
    virtual bool Read(BaseBinaryInputStream& stream, Object* context);
    virtual bool Write(BaseBinaryOutputStream& stream, Object* context) const;

protected:
    explicit InfoBase(Object* owner) { SetOwner(owner); }

    uint16_t m_wMask_ = 0;
    OwnerKind m_ownerKind = OwnerKind::None;
    Object* m_pOwner_ = nullptr;
    BaseChildObject1* m_pOwnerNode = nullptr;
};

// Brackets a public getter or setter with internal calls allowed.
class InfoInternalCalls {
public:
    explicit InfoInternalCalls(const InfoBase& info)
        : m_info(info),
          m_previous(const_cast<InfoBase&>(info).SetInternalCallsAllowed(true))
    {
    }
    ~InfoInternalCalls() { const_cast<InfoBase&>(m_info).SetInternalCallsAllowed(m_previous); }
    InfoInternalCalls(const InfoInternalCalls&) = delete;
    InfoInternalCalls& operator=(const InfoInternalCalls&) = delete;

private:
    const InfoBase& m_info;
    bool m_previous;
};

} // namespace kelmo
