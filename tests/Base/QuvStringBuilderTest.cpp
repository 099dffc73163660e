/*
 * Builds text through each kind of edit and checks the result, the accepted positions and who owns
 * the string. The builder edits one mutable string in place, so a reference taken from it sees
 * later edits and outlives the builder.
 */
#include "Engine/Base/Helpers/QuvStringBuilder.h"

#include <gtest/gtest.h>

using namespace kelmo;

TEST(QuvStringBuilder, EditsBuildTheExpectedText)
{
    Ref<QuvStringBuilder> b = QuvStringBuilder::Create(4);
    EXPECT_EQ(b->GetLength(), 0u);
    b->Append(String::Create(u"cd").get());
    b->AppendLiteral(KSTR("ef"));
    b->AppendLiteral(u"g");
    b->AppendChar(u'h');
    b->Prepend(String::Create(u"b").get());
    b->PrependChar(u'a');
    b->PrependLiteral(u"[");
    // The text is "[abcdefgh" here, so position 3 falls between b and c.
    b->Insert(String::Create(u"-").get(), 3);
    b->InsertLiteral(u"\xD83D\xDE00", b->GetLength());
    b->InsertLiteral(KSTR("|"), 0);
    b->Append(nullptr);
    b->Prepend(nullptr);
    // A null string is ignored before the position is judged, so 999 does not throw.
    b->Insert(nullptr, 999);
    EXPECT_EQ(b->GetString()->Str(), u"|[ab-cdefgh\xD83D\xDE00");
    // Eleven single units plus a surrogate pair, which counts as two.
    EXPECT_EQ(b->GetLength(), 13u);
    // Position 13 would be the end and valid; 14 is the first one refused.
    EXPECT_THROW(b->Insert(String::Create(u"x").get(), 14), EngineException);
    EXPECT_THROW(b->InsertLiteral(u"x", 1000000000u), EngineException);
}

TEST(QuvStringBuilder, GetStringHandsOutTheBuildersOwnString)
{
    Ref<QuvStringBuilder> b = QuvStringBuilder::Create();
    b->AppendLiteral(u"ab");
    MutableString* borrowed = b->GetString();
    EXPECT_EQ(borrowed->RefCount(), 1u);
    Ref<MutableString> owned = b->GetString(true);
    EXPECT_EQ(owned.get(), borrowed);
    EXPECT_EQ(owned->RefCount(), 2u);
    b->AppendChar(u'c');
    EXPECT_EQ(owned->Str(), u"abc");
    // Appending the builder's own text to itself doubles it.
    b->Append(owned.get());
    // The source is also the target here. Three units become six by the append, then twelve.
    b->Prepend(owned.get());
    EXPECT_EQ(owned->Str(), u"abcabcabcabc");
    b = QuvStringBuilder::Create();
    EXPECT_EQ(owned->RefCount(), 1u);
    EXPECT_EQ(owned->Str(), u"abcabcabcabc");
}
