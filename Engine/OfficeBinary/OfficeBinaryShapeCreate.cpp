// New shape containers: the records each kind of new shape starts with.

#include "Engine/OfficeBinary/OfficeArtDgContainer.h"
#include "Engine/OfficeBinary/OfficeBinaryHelper.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace kelmo {

namespace {

// Builds a new drawing shape of one of six kinds and links it into a drawing. The public entry
// points pick a shape type and a Kind and all go through Create, which looks up the kind's name,
// starting properties and client records, fills the container, and then appends its block to the
// drawing's group and updates the drawing's bookkeeping. Lines also get a connector rule in the
// drawing's solver container. Callers receive a borrowed pointer, since the reference stays with
// the block in the group.
enum class Kind { Shape, Ellipse, Triangle, Rectangle, Line, Picture };
enum class Client { Anchor, Data, TextBox };

constexpr uint16_t kName = 0x0380;
constexpr uint32_t kNone = 0xFFFFFFFF;

// The name as UTF-16LE code units and a 2-byte terminator.
std::vector<uint8_t> NameData(const std::string& name)
{
    std::vector<uint8_t> bytes;
    bytes.reserve(2 * name.size() + 2);
    // Each byte becomes one code unit with a zero high byte, which is right for the plain ASCII
    // names of NameOf. "Shape 1" has 7 characters and gives 16 bytes with the terminator.
    for (unsigned char c : name) {
        bytes.push_back(c);
        bytes.push_back(0);
    }
    bytes.push_back(0);
    bytes.push_back(0);
    return bytes;
}

// The id appears in rectangle names alone, so spid 1026 gives "Rectangle 1026". The other names
// are fixed and repeat from shape to shape, so a name cannot serve as a key.
std::string NameOf(Kind kind, uint32_t spid)
{
    switch (kind) {
    case Kind::Shape:
        return "Shape 1";
    case Kind::Ellipse:
        return "Oval 3";
    case Kind::Triangle:
        return "Isosceles Triangle 4";
    case Kind::Rectangle:
        return "Rectangle " + std::to_string(spid);
    case Kind::Line:
        return "Connector";
    case Kind::Picture:
        return "Image 1";
    }
    return std::string();
}

// The properties each kind starts with, by id.
std::vector<std::pair<uint16_t, uint32_t>> PropertiesOf(Kind kind, uint32_t connectorStyle)
{
    // A picture frame: aspect ratio locked, no fill and no line of its own.
    if (kind == Kind::Picture)
        return { { 0x007F, 0x01FB0080 }, { 0x00BF, 0 }, { 0x013F, 0x00060000 }, { 0x01BF, 0x00110000 },
            { 0x01FF, 0x00180010 }, { 0x033F, 0x00180010 }, { 0x03BF, 0x00020000 } };
    if (kind == Kind::Line)
        return { { 0x00BF, 0 }, { 0x017F, 0x00010000 }, { 0x01BF, 0x00100000 }, { 0x01D0, 0 }, { 0x01D1, 0 },
            { 0x01FF, 0x00180018 }, { 0x0303, connectorStyle }, { 0x03BF, 0x00020000 } };
    // The entries are kept in ascending id order, which is why Triangle is tested twice, on either
    // side of the Rectangle entry. A new entry belongs at the place its id gives it.
    std::vector<std::pair<uint16_t, uint32_t>> properties { { 0x007F, 0x00040000 }, { 0x0087, 1 }, { 0x00BF, 0 } };
    if (kind == Kind::Triangle)
        properties.push_back({ 0x0147, 10800 });
    if (kind == Kind::Rectangle)
        properties.push_back({ 0x01FF, 0x00080000 });
    if (kind == Kind::Triangle)
        properties.push_back({ 0x033F, 0x00080000 });
    properties.push_back({ 0x03BF, 0x00020000 });
    return properties;
}

// Create sets the client records up in the order listed here, and triangle and rectangle differ in
// where the text box comes. A new Kind falls into the default case unless it is given its own.
std::vector<Client> ClientsOf(Kind kind)
{
    switch (kind) {
    case Kind::Triangle:
        return { Client::Anchor, Client::TextBox, Client::Data };
    case Kind::Rectangle:
        return { Client::Anchor, Client::Data, Client::TextBox };
    case Kind::Line:
    case Kind::Picture:
        return { Client::Anchor };
    default:
        return { Client::Anchor, Client::TextBox };
    }
}

void AddConnectorRule(OfficeArtDgContainer& drawing, uint32_t spid)
{
    // The solver container is made with the first line of a drawing and reused by later ones. 0xF
    // is the record version that OfficeArt containers carry.
    if (!drawing.solvers2) {
        drawing.solvers2 = OfficeArtSolverContainer::Create();
        drawing.solvers2->rh.recVer = 0xF;
        drawing.solvers2->rh.recInstance = 0;
    }
    Ref<OfficeArtFConnectorRule> rule = OfficeArtFConnectorRule::Create();
    rule->ruid = 1;
    rule->spidC = spid;
    rule->cptiA = kNone;
    rule->cptiB = kNone;
    Ref<OfficeArtSolverContainerFileBlock> block = OfficeArtSolverContainerFileBlock::Create();
    block->SetContainedObject(std::move(rule));
    drawing.solvers2->rgfb.push_back(std::move(block));
    // recInstance holds the number of rules, so it must grow with each block pushed to rgfb; after
    // a second line it is 2.
    drawing.solvers2->rh.recInstance = static_cast<uint16_t>(drawing.solvers2->rh.recInstance + 1);
}

OfficeArtSpContainer* Create(
    OfficeArtDgContainer* drawing, uint16_t shapeType, OfficeBinaryInfo* info, Kind kind, uint32_t connectorStyle = 0)
{
    // The null returns here and below come before an id is taken or the drawing is changed.
    if (!drawing || !drawing->groupShape || !info)
        return nullptr;
    RefPtr<OfficeArtSpgrContainerFileBlock> block = info->CreateOfficeArtSpgrContainerFileBlock();
    RefPtr<OfficeArtSpContainer> made = block ? block->CreateOfficeArtSpContainer() : nullptr;
    if (!made)
        return nullptr;
    OfficeArtSpContainer* shape = made.get();
    block->m_uiGroupDepth = 1;
    block->SetContainedObject(Ref<OfficeArtBase>(*made));
    // One id serves the shape record, a rectangle's name, the drawing's current id and the
    // connector rule, so it is fetched once.
    const uint32_t spid = info->GetNextContainerID();
    OfficeArtFSP* fsp = shape->GetOrCreateShapeProp(shapeType);
    fsp->spid = spid;
    fsp->fHaveAnchor = true;
    fsp->fHaveSpt = true;
    fsp->fConnector = kind == Kind::Line;
    OfficeArtFOPT* options = shape->GetOrCreateShapePrimaryOptions();
    std::vector<uint8_t> name = NameData(NameOf(kind, spid));
    // The length is taken before the move empties the vector. It becomes the value of the name
    // property, because a complex property stores the byte size of its data there.
    const uint32_t nameLength = static_cast<uint32_t>(name.size());
    options->SetComplexData(std::move(name));
    options->AddProperty(kName, true, true, nameLength);
    for (const auto& [id, value] : PropertiesOf(kind, connectorStyle))
        options->AddProperty(id, false, false, value);
    if (kind == Kind::Line)
        OfficeBinaryHelper::SetShapeLineColor(shape, 0x000000FF);
    for (Client client : ClientsOf(kind)) {
        if (client == Client::Anchor)
            info->SetupClientAnchor(shape);
        else if (client == Client::Data)
            info->SetupClientData(shape);
        else
            info->SetupClientTextBox(shape);
    }
    // The block is linked in after the shape is filled, so the group does not receive a half-built
    // one. The count and the current id must change together with this push.
    drawing->groupShape->rgfb.push_back(Ref<OfficeArtSpgrContainerFileBlock>(*block));
    drawing->drawingData->csp += 1;
    drawing->drawingData->spidCur = spid;
    if (kind == Kind::Line)
        AddConnectorRule(*drawing, spid);
    return shape;
}

} // namespace

OfficeArtSpContainer* OfficeBinaryHelper::CreateShapeContainer(
    OfficeArtDgContainer* drawing, uint16_t shapeType, OfficeBinaryInfo* info)
{
    return Create(drawing, shapeType, info, Kind::Shape);
}

OfficeArtSpContainer* OfficeBinaryHelper::CreateEllipseContainer(OfficeArtDgContainer* drawing, OfficeBinaryInfo* info)
{
    return Create(drawing, 3, info, Kind::Ellipse);
}

// Both triangle types share Kind::Triangle, and with it the name, properties and client records;
// rightAngled changes the shape type alone.
OfficeArtSpContainer* OfficeBinaryHelper::CreateTriangleContainer(
    OfficeArtDgContainer* drawing, OfficeBinaryInfo* info, bool rightAngled)
{
    return Create(drawing, rightAngled ? 6 : 5, info, Kind::Triangle);
}

OfficeArtSpContainer* OfficeBinaryHelper::CreateRectangleContainer(
    OfficeArtDgContainer* drawing, OfficeBinaryInfo* info)
{
    return Create(drawing, kShapeRectangle, info, Kind::Rectangle);
}

// Makes just the frame; no image data is taken or linked here.
OfficeArtSpContainer* OfficeBinaryHelper::CreateImageContainer(OfficeArtDgContainer* drawing, OfficeBinaryInfo* info)
{
    return Create(drawing, kShapePictureFrame, info, Kind::Picture);
}

// connectorStyle is stored as given in property 0x0303, which the other kinds do not start with.
OfficeArtSpContainer* OfficeBinaryHelper::CreateLineContainer(
    OfficeArtDgContainer* drawing, uint16_t shapeType, uint32_t connectorStyle, OfficeBinaryInfo* info)
{
    return Create(drawing, shapeType, info, Kind::Line, connectorStyle);
}

} // namespace kelmo
