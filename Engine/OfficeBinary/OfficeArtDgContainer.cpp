#include "Engine/OfficeBinary/OfficeArtDgContainer.h"

#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/OfficeBinary/OfficeArtLimits.h"

namespace kelmo {

namespace {

// Reads a child's body after its header, which must have been read inside
// the parent; the body must take exactly its recLen.
bool ReadExactBody(OfficeArtBase& child, BaseBinaryInputStream* stream)
{
    uint32_t start = stream->GetOffset();
    return child.ReadBody(stream) && stream->GetOffset() - uint64_t { start } == child.rh.recLen;
}

template <typename Blocks> uint32_t PrepareBlocks(const Blocks& blocks)
{
    uint32_t length = 0;
    for (const auto& block : blocks) {
        block->SetupHeaderForWrite();
        length += OfficeArtBase::GetHeaderLength() + block->rh.recLen;
    }
    return length;
}

template <typename Blocks> bool WriteBlocks(const Blocks& blocks, BaseBinaryOutputStream* stream)
{
    for (const auto& block : blocks)
        if (!block->WritePrepared(stream))
            return false;
    return true;
}

template <typename Blocks> uint32_t MeasureBlocks(const Blocks& blocks)
{
    uint32_t length = 0;
    for (const auto& block : blocks)
        length += block->GetFullLength();
    return length;
}

template <typename Blocks> bool BlocksWriteAsRead(const Blocks& blocks)
{
    for (const auto& block : blocks)
        if (!block->WritesAsRead())
            return false;
    return true;
}

template <typename Blocks> void CollectHeld(const Blocks& blocks, std::vector<const OfficeArtBase*>& children)
{
    for (const auto& block : blocks)
        if (block->GetContainedObject())
            children.push_back(block->GetContainedObject());
}

} // namespace

// ---- Groups ----

void OfficeArtSpgrContainerFileBlock::SetupContainedObject()
{
    if (rh.recType == OfficeArtSpgrContainer::kRecordType) {
        RefPtr<OfficeArtSpgrContainer> group = CreateOfficeArtSpgrContainer();
        if (group)
            group->m_uiDepth = m_uiGroupDepth;
        HoldContainedObject(std::move(group));
    } else if (rh.recType == OfficeArtSpContainer::kRecordType) {
        HoldContainedObject(CreateOfficeArtSpContainer());
    } else {
        HoldContainedObject(nullptr);
    }
}

bool OfficeArtSpgrContainer::ReadBody(BaseBinaryInputStream* stream)
{
    rgfb.clear();
    if (m_uiDepth > OfficeArtLimits::kMaxGroupDepth)
        return false;
    uint64_t end = BodyEnd(stream->GetOffset(), rh.recLen);
    // A group holds its own shape and a handful more: room for them at once
    // rather than a list grown shape by shape.
    constexpr size_t kBlocksReserved = 8;
    if (stream->GetOffset() < end)
        rgfb.reserve(kBlocksReserved);
    while (stream->GetOffset() < end) {
        RefPtr<OfficeArtSpgrContainerFileBlock> block = CreateOfficeArtSpgrContainerFileBlock();
        if (!block)
            return false;
        block->m_uiGroupDepth = m_uiDepth + 1;
        if (!ReadChildHeader(stream, end, block->rh) || !ReadExactBody(*block, stream))
            return false;
        rgfb.push_back(block.releaseNonNull());
    }
    return true;
}

uint32_t OfficeArtSpgrContainer::GetBodyLength() const
{
    return MeasureBlocks(rgfb);
}

void OfficeArtSpgrContainer::SetupHeaderForWrite()
{
    rh.recLen = PrepareBlocks(rgfb);
}

bool OfficeArtSpgrContainer::WriteBody(BaseBinaryOutputStream* stream)
{
    return WriteBlocks(rgfb, stream);
}

void OfficeArtSpgrContainer::DoTraverse(OfficeBinaryTraverserBase* traverser)
{
    for (const auto& block : rgfb)
        block->Traverse(traverser);
}

bool OfficeArtSpgrContainer::Match(const OfficeArtBase& other) const
{
    auto* group = dynamic_cast<const OfficeArtSpgrContainer*>(&other);
    if (!group || !rh.Match(other.rh) || rgfb.size() != group->rgfb.size())
        return false;
    for (size_t i = 0; i < rgfb.size(); ++i)
        if (!rgfb[i]->Match(*group->rgfb[i]))
            return false;
    return true;
}

void OfficeArtSpgrContainer::CollectChildren(std::vector<const OfficeArtBase*>& children) const
{
    CollectHeld(rgfb, children);
}

bool OfficeArtSpgrContainer::WritesAsRead() const
{
    return GetUnknownRecords().empty() && BlocksWriteAsRead(rgfb);
}

// ---- Rules ----

void OfficeArtSolverContainerFileBlock::SetupContainedObject()
{
    switch (rh.recType) {
    case OfficeArtFCalloutRule::kRecordType:
        HoldContainedObject(OfficeArtFCalloutRule::Create());
        break;
    case OfficeArtFArcRule::kRecordType:
        HoldContainedObject(OfficeArtFArcRule::Create());
        break;
    case OfficeArtFConnectorRule::kRecordType:
        HoldContainedObject(OfficeArtFConnectorRule::Create());
        break;
    default:
        HoldContainedObject(nullptr);
    }
}

bool OfficeArtSolverContainer::ReadBody(BaseBinaryInputStream* stream)
{
    rgfb.clear();
    // The rules are read within recLen; a count that disagrees with what
    // it holds fails the read.
    uint64_t end = BodyEnd(stream->GetOffset(), rh.recLen);
    while (stream->GetOffset() < end) {
        Ref<OfficeArtSolverContainerFileBlock> block = OfficeArtSolverContainerFileBlock::Create();
        if (!ReadChildHeader(stream, end, block->rh) || !ReadExactBody(*block, stream))
            return false;
        rgfb.push_back(std::move(block));
    }
    return rgfb.size() == rh.recInstance;
}

uint32_t OfficeArtSolverContainer::GetBodyLength() const
{
    return MeasureBlocks(rgfb);
}

void OfficeArtSolverContainer::SetupHeaderForWrite()
{
    rh.recLen = PrepareBlocks(rgfb);
}

bool OfficeArtSolverContainer::WriteBody(BaseBinaryOutputStream* stream)
{
    return WriteBlocks(rgfb, stream);
}

void OfficeArtSolverContainer::CollectChildren(std::vector<const OfficeArtBase*>& children) const
{
    CollectHeld(rgfb, children);
}

bool OfficeArtSolverContainer::WritesAsRead() const
{
    return GetUnknownRecords().empty() && BlocksWriteAsRead(rgfb);
}

// ---- The drawing ----

OfficeArtSpgrContainer* OfficeArtDgContainer::CreateGroupShape()
{
    if (!groupShape)
        groupShape = NewGroupShape();
    return groupShape.get();
}

OfficeArtSpContainer* OfficeArtDgContainer::CreateShapeContainer()
{
    if (!shape)
        shape = NewShapeContainer();
    return shape.get();
}

OfficeArtSpContainer* OfficeArtDgContainer::GetOrCreateShape(bool* made)
{
    if (made)
        *made = !shape;
    if (!shape)
        shape = OfficeArtSpContainer::Create();
    return shape.get();
}

bool OfficeArtDgContainer::ReadBody(BaseBinaryInputStream* stream)
{
    uint32_t start = stream->GetOffset();
    uint64_t end = BodyEnd(start, rh.recLen);
    if (!ReadChildHeader(stream, end, drawingData->rh) || !ReadExactBody(*drawingData, stream))
        return false;
    OfficeArtRecordHeader header;
    // The next child's header, when one lies inside the body; its place is
    // remembered so a record out of sequence is left unread.
    uint32_t at = 0;
    auto next = [&]() {
        at = stream->GetOffset();
        if (at >= end)
            return false;
        return ReadChildHeader(stream, end, header);
    };
    bool have = next();
    auto take = [&](OfficeArtBase& child) { return (child.SetupHeader(header), ReadExactBody(child, stream)); };
    if (have && header.recType == OfficeArtFRITContainer::kRecordType) {
        regroupItems = OfficeArtFRITContainer::Create();
        if (!take(*regroupItems))
            return false;
        have = next();
    }
    if (have && header.recType == OfficeArtSpgrContainer::kRecordType) {
        if (!CreateGroupShape() || !take(*groupShape))
            return false;
        have = next();
    }
    if (have && header.recType == OfficeArtSpContainer::kRecordType) {
        if (!CreateShapeContainer() || !take(*shape))
            return false;
        have = next();
    }
    while (have
        && (header.recType == OfficeArtSpgrContainer::kRecordType
            || header.recType == OfficeArtSpContainer::kRecordType)) {
        RefPtr<OfficeArtSpgrContainerFileBlock> block = CreateDeletedShapeFileBlock();
        if (!block || !take(*block))
            return false;
        deletedShapes.push_back(block.releaseNonNull());
        have = next();
    }
    if (have && header.recType == OfficeArtSolverContainer::kRecordType) {
        solvers2 = OfficeArtSolverContainer::Create();
        if (!take(*solvers2))
            return false;
        have = next();
    }
    stream->SetOffset(at);
    // Children out of that sequence but inside the drawing are kept.
    return SkipToEndOfRecord(stream, start, rh.recLen);
}

std::vector<OfficeArtBase*> OfficeArtDgContainer::Parts() const
{
    std::vector<OfficeArtBase*> parts;
    parts.reserve(5 + deletedShapes.size());
    parts.push_back(drawingData.get());
    if (regroupItems)
        parts.push_back(regroupItems.get());
    if (groupShape)
        parts.push_back(groupShape.get());
    if (shape)
        parts.push_back(shape.get());
    for (const auto& block : deletedShapes)
        parts.push_back(block.get());
    if (solvers2)
        parts.push_back(solvers2.get());
    return parts;
}

bool OfficeArtDgContainer::WritesAsRead() const
{
    auto asRead = [](const OfficeArtBase* part) { return !part || part->WritesAsRead(); };
    return UnknownRecordsWriteAsRead() && asRead(drawingData.get()) && asRead(regroupItems.get())
        && asRead(groupShape.get()) && asRead(shape.get()) && BlocksWriteAsRead(deletedShapes)
        && asRead(solvers2.get());
}

uint32_t OfficeArtDgContainer::GetBodyLength() const
{
    uint32_t length = GetUnknownRecordsLength();
    for (OfficeArtBase* part : Parts())
        length += part->GetFullLength();
    return length;
}

void OfficeArtDgContainer::SetupHeaderForWrite()
{
    uint32_t length = GetUnknownRecordsLength();
    for (OfficeArtBase* part : Parts()) {
        part->SetupHeaderForWrite();
        length += OfficeArtBase::GetHeaderLength() + part->rh.recLen;
    }
    rh.recLen = length;
}

bool OfficeArtDgContainer::WriteBody(BaseBinaryOutputStream* stream)
{
    for (OfficeArtBase* part : Parts())
        if (!part->WritePrepared(stream))
            return false;
    return WriteUnknownRecords(stream);
}

void OfficeArtDgContainer::DoTraverse(OfficeBinaryTraverserBase* traverser)
{
    for (OfficeArtBase* part : Parts())
        part->Traverse(traverser);
}

bool OfficeArtDgContainer::Match(const OfficeArtBase& other) const
{
    auto* drawing = dynamic_cast<const OfficeArtDgContainer*>(&other);
    if (!drawing || !rh.Match(other.rh) || !drawingData->Match(*drawing->drawingData))
        return false;
    auto same = [](const OfficeArtBase* mine, const OfficeArtBase* theirs) {
        return !mine || (theirs && mine->Match(*theirs));
    };
    if (!same(regroupItems.get(), drawing->regroupItems.get()) || !same(groupShape.get(), drawing->groupShape.get())
        || !same(shape.get(), drawing->shape.get()) || !same(solvers2.get(), drawing->solvers2.get())
        || deletedShapes.size() != drawing->deletedShapes.size())
        return false;
    for (size_t i = 0; i < deletedShapes.size(); ++i)
        if (!deletedShapes[i]->Match(*drawing->deletedShapes[i]))
            return false;
    return true;
}

void OfficeArtDgContainer::CollectChildren(std::vector<const OfficeArtBase*>& children) const
{
    for (OfficeArtBase* part : Parts()) {
        if (part->IsFileBlock())
            part->CollectChildren(children);
        else
            children.push_back(part);
    }
}

} // namespace kelmo
