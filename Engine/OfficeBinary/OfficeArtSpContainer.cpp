/*
 * Reads, sizes and writes the child records of one shape container, each known kind in its own
 * slot. ReadBody() walks the children, fills the slots through ReadPart() and notes whether they
 * came in write order. Parts() lists the filled slots in that order, and sizing, writing,
 * traversal and child collection all go through this list, so they agree on which parts exist and
 * where they stand. SetupHeaderForWrite() has to run before WriteBody(), which sets no lengths
 * itself. Unknown children are held apart and go out last.
 */
#include "Engine/OfficeBinary/OfficeArtSpContainer.h"

#include "Engine/Base/Streams/BaseBinaryInputStream.h"

namespace kelmo {

namespace {

// Reads a part into slot (replacing one read before) from header; false
// when the class makes none or its body fails.
template <typename T>
bool ReadPart(RefPtr<T>& slot, RefPtr<T> made, const OfficeArtRecordHeader& header, BaseBinaryInputStream* stream)
{
    // A null here fails the whole container. The base class's CreateClientData() and
    // CreateClientTextbox() return null, so a container with either record needs a subclass that
    // makes them.
    if (!made)
        return false;
    // The header goes in before the body, since a ReadBody() may take its limits from rh, as the
    // container's own does with rh.recLen.
    made->SetupHeader(header);
    if (!made->ReadBody(stream))
        return false;
    // The slot changes only after a full read, so a failed body leaves the part read before in
    // place.
    slot = std::move(made);
    return true;
}

} // namespace

// shapeType counts only when the record is made here; an existing one is returned as it stands.
// The container keeps ownership, so a later ReadBody() that replaces the slot can end the
// pointer's life.
OfficeArtFSP* OfficeArtSpContainer::GetOrCreateShapeProp(uint16_t shapeType, bool* made)
{
    // Noted before the slot is filled; after that the test could no longer tell a new record from
    // an old one.
    if (made)
        *made = !shapeProp;
    if (!shapeProp)
        shapeProp = OfficeArtFSP::Create(shapeType);
    return shapeProp.get();
}

OfficeArtFOPT* OfficeArtSpContainer::GetOrCreateShapePrimaryOptions(bool* made)
{
    if (made)
        *made = !shapePrimaryOptions;
    if (!shapePrimaryOptions)
        shapePrimaryOptions = OfficeArtFOPT::Create();
    return shapePrimaryOptions.get();
}

OfficeArtClientTextbox* OfficeArtSpContainer::GetOrCreateClientTextBox(bool* made)
{
    if (made)
        *made = !clientTextbox;
    if (!clientTextbox)
        clientTextbox = CreateClientTextbox();
    return clientTextbox.get();
}

RefPtr<OfficeArtClientAnchor> OfficeArtSpContainer::CreateClientAnchor()
{
    return GenericOfficeArtClientAnchor::Create();
}

bool OfficeArtSpContainer::ReadBody(BaseBinaryInputStream* stream)
{
    uint32_t start = stream->GetOffset();
    // Held in 64 bits, so that a start plus a large recLen is not cut to 32 bits in the loop's
    // comparison.
    uint64_t end = BodyEnd(start, rh.recLen);
    // The write order's place of the last part read (Parts() lists them),
    // and whether an unknown child came; a part out of that order, twice,
    // or after an unknown child is not written back where it stood.
    int last = -1;
    bool unknownSeen = false;
    // Taken as true until a child breaks the order, so an empty body counts as being in write
    // order.
    m_bReadInWriteOrder = true;
    auto inOrder = [&](int place) {
        // Places have to rise strictly. FSP, FOPT, client anchor give 1, 3, 7 and keep the flag;
        // FOPT then FSP gives 3, 1 and clears it, and a second FOPT gives 3, 3 and clears it too.
        if (place <= last || unknownSeen)
            m_bReadInWriteOrder = false;
        last = place;
    };
    while (stream->GetOffset() < end) {
        OfficeArtRecordHeader header;
        if (!ReadChildHeader(stream, end, header))
            return false;
        uint32_t childStart = stream->GetOffset();
        bool read = true;
        // This switch only tracks order; the next one reads. Its numbers are positions in the
        // Parts() list, so the two have to change together.
        switch (header.recType) {
        case OfficeArtFSPGR::kRecordType:
            inOrder(0);
            break;
        case OfficeArtFSP::kRecordType:
            inOrder(1);
            break;
        case OfficeArtFPSPL::kRecordType:
            inOrder(2);
            break;
        case OfficeArtFOPT::kRecordType:
            inOrder(3);
            break;
        case OfficeArtSecondaryFOPT::kRecordType:
            inOrder(4);
            break;
        case OfficeArtTertiaryFOPT::kRecordType:
            inOrder(5);
            break;
        case OfficeArtChildAnchor::kRecordType:
            inOrder(6);
            break;
        case OfficeArtClientAnchor::kRecordType:
            inOrder(7);
            break;
        case OfficeArtClientData::kRecordType:
            inOrder(8);
            break;
        case OfficeArtClientTextbox::kRecordType:
            inOrder(9);
            break;
        default:
            // Several unknown children in a row leave the flag alone; it is a known part coming
            // after one that clears it.
            unknownSeen = true;
        }
        switch (header.recType) {
        case OfficeArtFSPGR::kRecordType:
            read = ReadPart<OfficeArtFSPGR>(shapeGroup, OfficeArtFSPGR::Create(), header, stream);
            break;
        case OfficeArtFSP::kRecordType:
            read = ReadPart<OfficeArtFSP>(shapeProp, OfficeArtFSP::Create(0), header, stream);
            break;
        case OfficeArtFOPT::kRecordType:
            read = ReadPart<OfficeArtFOPT>(shapePrimaryOptions, OfficeArtFOPT::Create(), header, stream);
            break;
        case OfficeArtClientTextbox::kRecordType:
            // The factory returns a RefPtr, so T is deduced. Where Create() returns a Ref, as for
            // OfficeArtFPSPL, T has to be named for the conversion to happen.
            read = ReadPart(clientTextbox, CreateClientTextbox(), header, stream);
            break;
        case OfficeArtChildAnchor::kRecordType:
            read = ReadPart<OfficeArtChildAnchor>(childAnchor, OfficeArtChildAnchor::Create(), header, stream);
            break;
        case OfficeArtClientAnchor::kRecordType:
            read = ReadPart(clientAnchor, CreateClientAnchor(), header, stream);
            break;
        case OfficeArtClientData::kRecordType:
            read = ReadPart(clientData, CreateClientData(), header, stream);
            break;
        case OfficeArtFPSPL::kRecordType:
            read = ReadPart<OfficeArtFPSPL>(deletedShape, OfficeArtFPSPL::Create(), header, stream);
            break;
        case OfficeArtSecondaryFOPT::kRecordType:
            read = ReadPart<OfficeArtSecondaryFOPT>(
                shapeSecondaryOptions1, OfficeArtSecondaryFOPT::Create(), header, stream);
            break;
        case OfficeArtTertiaryFOPT::kRecordType:
            read = ReadPart<OfficeArtTertiaryFOPT>(
                shapeTertiaryOptions1, OfficeArtTertiaryFOPT::Create(), header, stream);
            break;
        default: {
            // Kept and written back after the known parts.
            Ref<OfficeArtUnknownRecord> unknown = OfficeArtUnknownRecord::Create();
            unknown->SetupHeader(header);
            read = unknown->ReadBody(stream);
            if (read)
                AddUnknownRecord(std::move(unknown));
        }
        }
        // A part whose fields disagree with its recLen would put the rest
        // of the container out of step.
        if (!read || stream->GetOffset() - uint64_t { childStart } != header.recLen)
            return false;
    }
    return true;
}

// The order of this list is the write order. PartList has ten entries, all of them spoken for
// here, so a further kind needs a larger array as well as a place number in ReadBody().
OfficeArtSpContainer::PartList OfficeArtSpContainer::Parts() const
{
    PartList parts;
    for (OfficeArtBase* part :
        { static_cast<OfficeArtBase*>(shapeGroup.get()), static_cast<OfficeArtBase*>(shapeProp.get()),
            static_cast<OfficeArtBase*>(deletedShape.get()), static_cast<OfficeArtBase*>(shapePrimaryOptions.get()),
            static_cast<OfficeArtBase*>(shapeSecondaryOptions1.get()),
            static_cast<OfficeArtBase*>(shapeTertiaryOptions1.get()), static_cast<OfficeArtBase*>(childAnchor.get()),
            static_cast<OfficeArtBase*>(clientAnchor.get()), static_cast<OfficeArtBase*>(clientData.get()),
            static_cast<OfficeArtBase*>(clientTextbox.get()) })
        parts.Add(part);
    return parts;
}

// A container that was never read answers false, because the flag starts false. The parts are
// named one by one instead of through Parts(), so a new kind needs its own term here.
bool OfficeArtSpContainer::WritesAsRead() const
{
    auto asRead = [](const OfficeArtBase* part) { return !part || part->WritesAsRead(); };
    return m_bReadInWriteOrder && UnknownRecordsWriteAsRead() && asRead(shapeGroup.get()) && asRead(shapeProp.get())
        && asRead(deletedShape.get()) && asRead(shapePrimaryOptions.get()) && asRead(shapeSecondaryOptions1.get())
        && asRead(shapeTertiaryOptions1.get()) && asRead(childAnchor.get()) && asRead(clientAnchor.get())
        && asRead(clientData.get()) && asRead(clientTextbox.get());
}

// Works from the parts as they are now and leaves the headers alone; rh.recLen may still hold the
// length that was read.
uint32_t OfficeArtSpContainer::GetBodyLength() const
{
    uint32_t length = GetUnknownRecordsLength();
    for (OfficeArtBase* part : Parts())
        length += part->GetFullLength();
    return length;
}

void OfficeArtSpContainer::SetupHeaderForWrite()
{
    uint32_t length = GetUnknownRecordsLength();
    for (OfficeArtBase* part : Parts()) {
        // Children come first, because each recLen has to be current before it is added. With a
        // deletedShape alone, its 4-byte body and 8-byte header make this container's recLen 12.
        part->SetupHeaderForWrite();
        length += OfficeArtBase::GetHeaderLength() + part->rh.recLen;
    }
    rh.recLen = length;
}

bool OfficeArtSpContainer::WriteBody(BaseBinaryOutputStream* stream)
{
    // Stops at the first part that fails, so the stream may then hold some of the parts already.
    for (OfficeArtBase* part : Parts())
        if (!part->WritePrepared(stream))
            return false;
    return WriteUnknownRecords(stream);
}

void OfficeArtSpContainer::DoTraverse(OfficeBinaryTraverserBase* traverser)
{
    for (OfficeArtBase* part : Parts())
        part->Traverse(traverser);
}

bool OfficeArtSpContainer::Match(const OfficeArtBase& other) const
{
    auto* shape = dynamic_cast<const OfficeArtSpContainer*>(&other);
    if (!shape || !rh.Match(other.rh))
        return false;
    // One-way: a part absent here matches whatever the other container holds, while a part present
    // here needs a matching one there. Swapping the two containers can therefore change the
    // answer.
    auto same = [](const OfficeArtBase* mine, const OfficeArtBase* theirs) {
        return !mine || (theirs && mine->Match(*theirs));
    };
    return same(shapeGroup.get(), shape->shapeGroup.get()) && same(shapeProp.get(), shape->shapeProp.get())
        && same(deletedShape.get(), shape->deletedShape.get())
        && same(shapePrimaryOptions.get(), shape->shapePrimaryOptions.get())
        && same(shapeSecondaryOptions1.get(), shape->shapeSecondaryOptions1.get())
        && same(shapeTertiaryOptions1.get(), shape->shapeTertiaryOptions1.get())
        && same(childAnchor.get(), shape->childAnchor.get()) && same(clientAnchor.get(), shape->clientAnchor.get())
        && same(clientData.get(), shape->clientData.get()) && same(clientTextbox.get(), shape->clientTextbox.get());
}

// Appends borrowed pointers after whatever the vector already holds; unknown children are not
// added here.
void OfficeArtSpContainer::CollectChildren(std::vector<const OfficeArtBase*>& children) const
{
    for (OfficeArtBase* part : Parts())
        children.push_back(part);
}

} // namespace kelmo
