/*
 * Takes one box through filling, taking, replacing and releasing, and checks the exact reference
 * counts along the way.
 */
#include "Engine/Base/Helpers/ObjectRef.h"

#include "Platform/Foundation/Null.h"

#include <gtest/gtest.h>

using namespace kelmo;

TEST(ObjectRef, FillTakeAndReleaseKeepCountsExact)
{
    ObjectRef box;
    EXPECT_TRUE(box.RefIsNull());
    Ref<String> x = String::Create(u"x");
    box.SetRef(x); // the filler hands over one reference
    EXPECT_EQ(x->RefCount(), 2u);
    EXPECT_TRUE(box.RefNotNull());
    EXPECT_EQ(box.Str(), x.get());
    EXPECT_EQ(box.MutableStr(), nullptr);
    EXPECT_EQ(box.Array(), nullptr);
    // Taking moves the box's reference into taken, so x stays at 2; clearing taken brings it back
    // to 1, which the next block starts from.
    RefPtr<Object> taken = box.TakeObject();
    EXPECT_EQ(taken.get(), x.get());
    EXPECT_TRUE(box.RefIsNull());
    EXPECT_EQ(x->RefCount(), 2u);
    taken = nullptr;

    box.SetRef(x);
    box.ReplaceRef(x); // the same object: nothing changes
    EXPECT_EQ(x->RefCount(), 2u);
    box.RetainAndReplaceRef(x.get());
    EXPECT_EQ(x->RefCount(), 2u);
    Ref<String> y = String::Create(u"y");
    // The box gives up its reference to x and adds one to y, so both counts change while the
    // test's own references stay.
    box.RetainAndReplaceRef(y.get());
    EXPECT_EQ(x->RefCount(), 1u);
    EXPECT_EQ(y->RefCount(), 2u);
    box.ReleaseRef();
    EXPECT_EQ(y->RefCount(), 1u);
    EXPECT_TRUE(box.RefIsNull());

    box.SetRef(Null::Get());
    EXPECT_TRUE(box.RefIsNull());
    box.RetainAndReplaceRef(nullptr);
    EXPECT_EQ(box.Object(), nullptr);

    box.SetRef(MutableArray::Create());
    EXPECT_NE(box.Array(), nullptr);
    RefPtr<MutableArray> array = box.TakeMutableArray();
    ASSERT_TRUE(array);
    EXPECT_EQ(array->RefCount(), 1u);
}
