// The OfficeArt traverser shared by the binary formats: which fill colour a
// property table gives, the group stack and the ancestors it climbs, and
// the properties it applies with the complex data kept in step.

#include "Engine/Base/Drawing/ImageAttributes1.h"
#include "Engine/OfficeBinary/OfficeArtPropertyBase.h"
#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/OfficeDocument/OfficeTraverser.h"
#include "Engine/OfficeDocument/Shapes/KelmoImage.h"
#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

namespace kelmo::test {
namespace {

// Colours as the DOC side reads them: the reference's own bytes; one
// picture at index 2.
class Traverser final : public OfficeTraverser {
public:
    static Ref<Traverser> Create() { return adoptRef(new Traverser()); }
    uint32_t GetColorFromOfficeArtCOLORREF(uint32_t c) const override
    {
        return (c & 0xFF) << 24 | (c >> 8 & 0xFF) << 16 | (c >> 16 & 0xFF) << 8 | 0xFF;
    }
    ImageAttributes1* GetPicture(uint32_t index) const override
    {
        asked.push_back(index);
        return index == 2 ? picture.get() : nullptr;
    }
    Ref<ImageAttributes1> picture = ImageAttributes1::Create();
    mutable std::vector<uint32_t> asked;
};

Ref<OfficeArtFOPT> Table(const std::vector<std::pair<uint16_t, uint32_t>>& entries)
{
    Ref<OfficeArtFOPT> table = OfficeArtFOPT::Create();
    for (const auto& [id, value] : entries)
        table->AddProperty(id, false, false, value);
    return table;
}

TEST(OfficeTraverser, FillColourOfAPropertyTable)
{
    constexpr uint16_t kType = 0x0180, kColor = 0x0181, kBack = 0x0183, kExt = 0x019E, kBooleans = 0x01BF;
    constexpr uint32_t kFilled = 0x00100010, kUnfilled = 0x00100000, kOldFilled = 0x00020002;
    struct Case {
        const char* name;
        std::vector<std::pair<uint16_t, uint32_t>> entries;
        std::optional<uint32_t> color;
    } cases[] = {
        { "no booleans", { { kColor, 0x0000FF } }, std::nullopt },
        { "not filled", { { kBooleans, kUnfilled }, { kColor, 0x0000FF } }, std::nullopt },
        { "solid", { { kBooleans, kFilled }, { kColor, 0x0000FF } }, 0xFF0000FF },
        { "older filled bits", { { kBooleans, kOldFilled }, { kColor, 0x00FF00 } }, 0x00FF00FF },
        { "no colour: white", { { kBooleans, kFilled } }, 0xFFFFFFFF },
        { "ignored colour takes the extended one",
            { { kBooleans, kFilled }, { kColor, 0xFF000000 }, { kExt, 0xFF0000 } }, 0x0000FFFF },
        { "shaded kinds take the main colour", { { kBooleans, kFilled }, { kType, 7 }, { kColor, 0x112233 } },
            0x332211FF },
        { "background fill takes the back colour", { { kBooleans, kFilled }, { kType, 9 }, { kBack, 0x000080 } },
            0x800000FF },
        { "ignored back colour", { { kBooleans, kFilled }, { kType, 9 }, { kBack, 0xFF000001 } }, 0xFFFFFF00 },
        { "picture", { { kBooleans, kFilled }, { kType, 3 } }, std::nullopt },
        { "texture", { { kBooleans, kFilled }, { kType, 2 } }, std::nullopt },
        { "unknown type", { { kBooleans, kFilled }, { kType, 77 } }, std::nullopt },
    };
    Ref<Traverser> traverser = Traverser::Create();
    for (const Case& c : cases) {
        uint32_t color = 0;
        Ref<OfficeArtFOPT> table = Table(c.entries);
        EXPECT_EQ(traverser->GetFillColor(table.get(), &color), c.color.has_value()) << c.name;
        if (c.color) {
            EXPECT_EQ(color, *c.color) << c.name;
        }
    }
    EXPECT_FALSE(traverser->GetFillColor(nullptr, nullptr));
}

TEST(OfficeTraverser, GroupsAndShapesClimbTheFamily)
{
    Ref<Traverser> outer = Traverser::Create();
    Ref<Traverser> middle = Traverser::Create();
    Ref<Traverser> inner = Traverser::Create();
    middle->m_pParentTraverser = outer.get();
    inner->m_pParentTraverser = middle.get();
    Ref<KelmoObjectGroup> top = KelmoObjectGroup::Create(nullptr, false);
    Ref<KelmoObjectGroup> nested = KelmoObjectGroup::Create(nullptr, false);
    EXPECT_EQ(inner->GetCurrentGroup(), nullptr);
    outer->PushGroupOntoStack(top.get());
    EXPECT_EQ(inner->GetCurrentGroup(), top.get());
    middle->PushGroupOntoStack(nested.get());
    EXPECT_EQ(inner->GetCurrentGroup(), nested.get());
    middle->PopGroupFromStack();
    middle->PopGroupFromStack(); // more pops than pushes change nothing
    EXPECT_EQ(inner->GetCurrentGroup(), top.get());

    auto* shape = DynamicCast<KelmoGraphicObjectBase>(top->NewRectangle(KSTR("rect"), 0, 0, 1, 1));
    ASSERT_TRUE(shape);
    outer->SetCurrentShape(shape);
    // The grandparent's shape, not the parent's.
    EXPECT_EQ(inner->GetCurrentShape(), shape);
    EXPECT_EQ(middle->GetCurrentShape(), nullptr);
    // A push clears the shape.
    outer->PushGroupOntoStack(nested.get());
    EXPECT_EQ(inner->GetCurrentShape(), nullptr);
}

TEST(OfficeTraverser, PropertiesReachTheShapeAndKeepComplexDataInStep)
{
    Ref<Traverser> traverser = Traverser::Create();
    Ref<KelmoObjectGroup> group = KelmoObjectGroup::Create(nullptr, false);
    traverser->PushGroupOntoStack(group.get());
    auto* image = DynamicCast<KelmoImage>(group->NewImage(0, 0, 1, 1));
    auto* box = DynamicCast<KelmoGraphicObjectBase>(group->NewRectangle(KSTR("rect"), 0, 0, 1, 1));
    ASSERT_TRUE(image && box);

    // A picture object shows the picture; another shape takes it as its
    // fill; a pib of 0 or naming nothing places none.
    Ref<OfficeArtFOPT> table = Table({ { 0x0104, 3 } });
    traverser->SetCurrentShape(image);
    traverser->ApplyProperties(*table);
    EXPECT_EQ(image->GetImageAttributes(), traverser->picture.get());
    traverser->SetCurrentShape(box);
    traverser->ApplyProperties(*Table({ { 0x0104, 0 }, { 0x0104, 9 }, { 0x0104, 3 }, { 0x0182, 0x8000 } }));
    ASSERT_TRUE(box->GetFillStyle());
    EXPECT_EQ(box->GetFillStyle()->GetImage(), traverser->picture.get());
    EXPECT_EQ(traverser->asked, (std::vector<uint32_t> { 2, 8, 2 }));
    EXPECT_DOUBLE_EQ(box->GetFillStyle()->GetOpacity(), 0.5);

    // Complex entries move the offset by their length, even the huge one.
    uint32_t offset = 0;
    OfficeArtFOPTE name = OfficeArtFOPTE::init(0x8000 | 0x0380, 10);
    EXPECT_FALSE(traverser->DoHandleProperty(name, nullptr, offset));
    EXPECT_EQ(offset, 10u);
    OfficeArtFOPTE complexPib = OfficeArtFOPTE::init(0x8000 | 0x0104, 6);
    EXPECT_TRUE(traverser->DoHandleProperty(complexPib, nullptr, offset));
    EXPECT_EQ(offset, 16u);
    OfficeArtFOPTE huge = OfficeArtFOPTE::init(0x8000 | 0x0144, 0xFFFFFFF0);
    traverser->DoHandleProperty(huge, nullptr, offset);
    EXPECT_EQ(offset, 0xFFFFFFFFu);

    // No graphic object to take a picture.
    EXPECT_FALSE(traverser->SetCurrentItemImage(traverser->picture.get(), traverser->picture.get()));
    EXPECT_FALSE(traverser->SetCurrentItemImage(nullptr, traverser->picture.get()));
}

} // namespace
} // namespace kelmo::test
