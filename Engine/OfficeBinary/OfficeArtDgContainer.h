#pragma once

// A drawing (0xF002): the drawing record, the regroup list, the top group
// (0xF003) of shape containers and nested groups, the background shape,
// deleted shapes and the rules (0xF005). Each format substitutes its own
// group, shape and file-block classes through the Create operations, so its
// client records are read by its classes; the base classes read nothing
// they cannot keep whole. Groups nest at most OfficeArtLimits::
// kMaxGroupDepth deep: a deeper one fails the read, so every later walk of
// a tree that was read is bounded too.

#include "Engine/OfficeBinary/OfficeArtShapeRecords.h"
#include "Engine/OfficeBinary/OfficeArtSmallRecords.h"
#include "Engine/OfficeBinary/OfficeArtSpContainer.h"

namespace kelmo {

class OfficeArtSpgrContainer;

// A child of a group: a shape container (0xF004) or a nested group
// (0xF003). The base makes neither, so its read fails; a format's block
// makes its own classes.
class OfficeArtSpgrContainerFileBlock : public OfficeArtVariableTypeRecord {
public:
    static Ref<OfficeArtSpgrContainerFileBlock> Create() { return adoptRef(new OfficeArtSpgrContainerFileBlock()); }

    virtual RefPtr<OfficeArtSpContainer> CreateOfficeArtSpContainer() { return nullptr; }
    virtual RefPtr<OfficeArtSpgrContainer> CreateOfficeArtSpgrContainer() { return nullptr; }
    // 0xF003 a group, 0xF004 a shape, anything else nothing.
    void SetupContainedObject() override;
    const char* GetClassName() const override { return "OfficeArtSpgrContainerFileBlock"; }

    // How deep the group this block would hold stands (the top group is 0).
    uint32_t m_uiGroupDepth = 0;

protected:
    OfficeArtSpgrContainerFileBlock() = default;
};

class OfficeArtSpgrContainer : public OfficeArtBase {
public:
    static constexpr uint16_t kRecordType = 0xF003;

    static Ref<OfficeArtSpgrContainer> Create() { return adoptRef(new OfficeArtSpgrContainer()); }

    virtual RefPtr<OfficeArtSpgrContainerFileBlock> CreateOfficeArtSpgrContainerFileBlock() { return nullptr; }

    // Fails past the depth cap.
    bool ReadBody(BaseBinaryInputStream* stream) override;
    uint32_t GetBodyLength() const override;
    void SetupHeaderForWrite() override;
    bool WriteBody(BaseBinaryOutputStream* stream) override;
    void DoTraverse(OfficeBinaryTraverserBase* traverser) override;
    bool Match(const OfficeArtBase& other) const override;
    const char* GetClassName() const override { return "OfficeArtSpgrContainer"; }
    void CollectChildren(std::vector<const OfficeArtBase*>& children) const override;
    bool WritesAsRead() const override;

    std::vector<Ref<OfficeArtSpgrContainerFileBlock>> rgfb;
    uint32_t m_uiDepth = 0;

protected:
    OfficeArtSpgrContainer() : OfficeArtBase(0xF, 0, kRecordType) { }
};

// One rule: callout (0xF017), arc (0xF014) or connector (0xF012).
class OfficeArtSolverContainerFileBlock final : public OfficeArtVariableTypeRecord {
public:
    static Ref<OfficeArtSolverContainerFileBlock> Create() { return adoptRef(new OfficeArtSolverContainerFileBlock()); }
    void SetupContainedObject() override;
    const char* GetClassName() const override { return "OfficeArtSolverContainerFileBlock"; }

private:
    OfficeArtSolverContainerFileBlock() = default;
};

// The rules (0xF005): recInstance of them, which must fill recLen.
class OfficeArtSolverContainer final : public OfficeArtBase {
public:
    static constexpr uint16_t kRecordType = 0xF005;

    static Ref<OfficeArtSolverContainer> Create() { return adoptRef(new OfficeArtSolverContainer()); }

    bool ReadBody(BaseBinaryInputStream* stream) override;
    uint32_t GetBodyLength() const override;
    void SetupHeaderForWrite() override;
    bool WriteBody(BaseBinaryOutputStream* stream) override;
    const char* GetClassName() const override { return "OfficeArtSolverContainer"; }
    void CollectChildren(std::vector<const OfficeArtBase*>& children) const override;
    bool WritesAsRead() const override;

    std::vector<Ref<OfficeArtSolverContainerFileBlock>> rgfb;

private:
    OfficeArtSolverContainer() = default;
};

class OfficeArtDgContainer : public OfficeArtBase {
public:
    static constexpr uint16_t kRecordType = 0xF002;

    static Ref<OfficeArtDgContainer> Create() { return adoptRef(new OfficeArtDgContainer()); }

    // The top group and background shape, made by the format's class when
    // absent (borrowed).
    OfficeArtSpgrContainer* CreateGroupShape();
    OfficeArtSpContainer* CreateShapeContainer();
    // The background shape, made as a plain container when absent.
    OfficeArtSpContainer* GetOrCreateShape(bool* made = nullptr);

    // The read parts in MS-ODRAW order, then any further children inside
    // recLen kept as unknown records; a record past recLen is left unread.
    bool ReadBody(BaseBinaryInputStream* stream) override;
    uint32_t GetBodyLength() const override;
    void SetupHeaderForWrite() override;
    bool WriteBody(BaseBinaryOutputStream* stream) override;
    void DoTraverse(OfficeBinaryTraverserBase* traverser) override;
    bool Match(const OfficeArtBase& other) const override;
    const char* GetClassName() const override { return "OfficeArtDgContainer"; }
    void CollectChildren(std::vector<const OfficeArtBase*>& children) const override;
    // Its parts are read in write order, what follows them kept after.
    bool WritesAsRead() const override;

    Ref<OfficeArtFDG> drawingData;
    RefPtr<OfficeArtFRITContainer> regroupItems;
    RefPtr<OfficeArtSpgrContainer> groupShape;
    RefPtr<OfficeArtSpContainer> shape;
    std::vector<Ref<OfficeArtSpgrContainerFileBlock>> deletedShapes;
    RefPtr<OfficeArtSolverContainer> solvers2;

protected:
    OfficeArtDgContainer() : OfficeArtBase(0xF, 0, kRecordType), drawingData(OfficeArtFDG::Create()) { }

    virtual RefPtr<OfficeArtSpgrContainer> NewGroupShape() { return OfficeArtSpgrContainer::Create(); }
    virtual RefPtr<OfficeArtSpContainer> NewShapeContainer() { return OfficeArtSpContainer::Create(); }
    // The block a deleted shape is read into: the format's group block, so
    // deleted shapes read and write back like any other; none in the base,
    // whose drawings then fail to read when they have deleted shapes.
    virtual RefPtr<OfficeArtSpgrContainerFileBlock> CreateDeletedShapeFileBlock() { return nullptr; }

private:
    std::vector<OfficeArtBase*> Parts() const;
};

} // namespace kelmo
