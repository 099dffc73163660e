#pragma once

// Two table-driven record shapes that most of the document's round-trip
// records take.
//
// PPTLayoutAtom: an atom of fixed fields, each 1, 2 or 4 bytes wide, with
// the bits it keeps (the others are dropped and written as 0); an unnamed
// field is unused and keeps its bytes as read. Bytes of the body after the
// fields are kept and written back, and a body shorter than its fields
// fails the read.
//
// PPTGrammarContainer: a container whose children follow a table of steps
// (optional, required, list, whatever comes next, everything left), or, in
// any order, look their step up by type. What the table does not take (a
// child out of order, bytes after the last child) is kept as opaque records
// in place, so nothing in the body is read as the next record of the
// enclosing container.

#include "Engine/PPT/PPTSlotContainer.h"

#include <cstddef>
#include <string>
#include <vector>

namespace kelmo {

class PPTLookAhead;

struct PPTField {
    // Null for an unused field.
    const char* name;
    uint8_t width;
    // The bits kept (an unused field keeps them all).
    uint32_t keep;
    bool isSigned;
    // The value of a new atom.
    uint32_t init;
};

class PPTLayoutAtom : public ClosedLayoutRecordBase {
public:
    // Headers and every field.
    bool Match(const PPTRecordBase* other) const override;
    void DescribeFields(std::string& fields) const override;

    size_t GetFieldCount() const noexcept { return m_fields.size(); }
    uint32_t Value(size_t index) const { return index < m_values.size() ? m_values[index] : 0; }
    // Sign-extended from the field's width.
    int32_t Signed(size_t index) const;
    bool Flag(size_t index, unsigned bit) const { return (Value(index) >> bit) & 1; }
    // Cut to the bits the field keeps.
    void SetValue(size_t index, uint32_t value);
    // The index of a named field, or GetFieldCount() without one.
    size_t IndexOf(const char* name) const;
    uint32_t Value(const char* name) const { return Value(IndexOf(name)); }

protected:
    PPTLayoutAtom(uint8_t recVer, uint16_t recInstance, uint16_t recType, const PPTField* fields, size_t count);
    bool ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*, uint32_t) override;
    bool WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*) override;
    uint32_t GetFieldsLength() override { return m_length; }

private:
    std::vector<PPTField> m_fields;
    std::vector<uint32_t> m_values;
    uint32_t m_length = 0;
};

// An atom of the layout given as PPTField initialisers.
#define KELMO_PPT_LAYOUT_ATOM(Name, Ver, Instance, Type, ...)                                                          \
    class Name final : public PPTLayoutAtom {                                                                          \
    public:                                                                                                            \
        static constexpr uint16_t kRecType = Type;                                                                     \
        static constexpr uint16_t kRecInstance = Instance;                                                             \
        static Ref<Name> Create() { return adoptRef(new Name()); }                                                     \
        const char* GetClassName() const override { return #Name; }                                                    \
                                                                                                                       \
    private:                                                                                                           \
        static constexpr PPTField kFields[] = { __VA_ARGS__ };                                                         \
        Name() : PPTLayoutAtom(Ver, Instance, Type, kFields, sizeof kFields / sizeof kFields[0]) { }                   \
    };

struct PPTStep {
    enum class Kind : uint8_t {
        // Taken when the header ahead is of recType (and instance, unless
        // -1); a list repeats while it is.
        Optional,
        List,
        // The header ahead, whatever its type; the read fails without one.
        Required,
        // The header ahead, whatever its type, when there is one.
        Next,
        // Every header left, whatever its type.
        Rest,
    };
    Kind kind;
    uint16_t recType;
    int32_t recInstance;
    // Makes the child for a header (new records get the required ones).
    Ref<PPTRecordBase> (*make)(const RecordHeader& header);
};

using PPTStepKind = PPTStep::Kind;

class PPTGrammarContainer : public PPTSlotContainer {
public:
    bool ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    void GetSlots(std::vector<PPTRecordBase*>& slots) const override;

    // The children of a step, in read order (borrowed).
    const std::vector<Ref<PPTRecordBase>>& Children(size_t step) const { return m_children.at(step); }
    std::vector<Ref<PPTRecordBase>>& Children(size_t step) { return m_children.at(step); }
    // The first child of a step as T, or null.
    template <typename T> T* Get(size_t step) const
    {
        const std::vector<Ref<PPTRecordBase>>& list = m_children.at(step);
        return list.empty() ? nullptr : dynamic_cast<T*>(list.front().get());
    }
    // Replaces a step's children with one.
    void Set(size_t step, RefPtr<PPTRecordBase> child);

protected:
    // The steps in reading and writing order. In any order, each header
    // ahead picks the first step whose type it has; a single step met again,
    // and a header no step names, are kept in place.
    PPTGrammarContainer(uint8_t recVer, uint16_t recInstance, uint16_t recType, const PPTStep* steps, size_t count,
        bool anyOrder = false);
    // The child a step makes for the header ahead; by default the step's.
    virtual Ref<PPTRecordBase> MakeChild(size_t step, const RecordHeader& header, BaseBinaryInputStream* stream);
    // Whether a step applies to the header ahead; by default type and
    // instance as the table says.
    virtual bool Applies(size_t step, const RecordHeader& header, BaseBinaryInputStream* stream) const;

private:
    bool TakeChild(PPTLookAhead& ahead, size_t step, BaseBinaryInputStream* stream);

    const PPTStep* m_steps;
    size_t m_stepCount;
    bool m_bAnyOrder;
    std::vector<std::vector<Ref<PPTRecordBase>>> m_children;
};

// A grammar container class of a fixed header and step table.
#define KELMO_PPT_GRAMMAR_CONTAINER(Name, Ver, Instance, Type, AnyOrder, ...)                                          \
    class Name final : public PPTGrammarContainer {                                                                    \
    public:                                                                                                            \
        static constexpr uint16_t kRecType = Type;                                                                     \
        static constexpr uint16_t kRecInstance = Instance;                                                             \
        static Ref<Name> Create() { return adoptRef(new Name()); }                                                     \
        const char* GetClassName() const override { return #Name; }                                                    \
                                                                                                                       \
    private:                                                                                                           \
        static const PPTStep kSteps[];                                                                                 \
        static const size_t kStepCount;                                                                                \
        Name() : PPTGrammarContainer(Ver, Instance, Type, kSteps, kStepCount, AnyOrder) { }                            \
    };                                                                                                                 \
    inline const PPTStep Name::kSteps[] = { __VA_ARGS__ };                                                             \
    inline const size_t Name::kStepCount = sizeof Name::kSteps / sizeof Name::kSteps[0];

// The step factory of a record class T (T::Create()).
template <typename T> Ref<PPTRecordBase> PPTMake(const RecordHeader&)
{
    return T::Create();
}

// An opaque record of the header's type.
Ref<PPTRecordBase> PPTMakeOpaque(const RecordHeader& header);

} // namespace kelmo
