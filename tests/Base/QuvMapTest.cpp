/*
 * Exercises a string-keyed and an integer-keyed map, mostly by counting references. Counted test
 * objects bump a caller's integer when built and drop it when destroyed, so a test can tell a
 * released reference from a destroyed object. Add leaves the caller its own reference and takes
 * another for the map, while Give moves the caller's reference in. Visitor subclasses record what
 * Enumerate hands them, and one helper object edits its map from its destructor, to show that a
 * release may re-enter the map.
 */
#include "Engine/Base/Helpers/QuvIntegerMap.h"
#include "Engine/Base/Helpers/QuvStringMap.h"

#include <gtest/gtest.h>

#include <map>

using namespace kelmo;

namespace {

// The counter is borrowed, so the int must still exist when the last Tracked holding its address
// is destroyed.
struct Tracked : Object {
    // The adopted reference is the first one, so a fresh object counts 1 and each later count in
    // these tests builds on that.
    static Ref<Tracked> Create(int* alive) { return adoptRef(new Tracked(alive)); }
    ~Tracked() override { --*m_alive; }
    int* m_alive;

private:
    explicit Tracked(int* alive) : m_alive(alive) { ++*alive; }
};

Ref<String> QuvString(std::u16string_view text)
{
    return String::Create(text);
}

} // namespace

TEST(QuvStringMap, AddGiveReplaceRemoveAndClearKeepOneReferencePerEntry)
{
    int alive = 0;
    Ref<QuvStringMap> map = QuvStringMap::Create(4);
    Ref<Tracked> first = Tracked::Create(&alive);
    Ref<Tracked> second = Tracked::Create(&alive);

    // The key is a temporary that dies with this statement, so the later lookups work only if the
    // map keeps the key's text itself.
    map->Add(QuvString(u"k").get(), first.get());
    EXPECT_EQ(first->RefCount(), 2u);
    EXPECT_TRUE(map->ContainsKey(QuvString(u"k").get()));
    EXPECT_EQ(map->Find(QuvString(u"k").get()), first.get());

    map->Add(QuvString(u"k").get(), second.get()); // replaces and releases the first
    EXPECT_EQ(first->RefCount(), 1u);
    EXPECT_EQ(second->RefCount(), 2u);
    EXPECT_EQ(map->Find(QuvString(u"k").get()), second.get());
    EXPECT_EQ(map->Size(), 1u);
    // The net count must not move: one reference for the local variable and one for the entry.
    map->Add(QuvString(u"k").get(), second.get()); // the same object again
    EXPECT_EQ(second->RefCount(), 2u);

    RefPtr<Object> handed = Tracked::Create(&alive);
    // The raw pointer is kept because the move empties the handle. It stays usable only while the
    // map holds the object.
    Object* handedRaw = handed.get();
    map->Give(QuvString(u"g").get(), std::move(handed));
    EXPECT_FALSE(handed);
    // Give adds no reference, so the map's is the only one and the Remove below destroys the
    // object, taking alive from 3 to 2.
    EXPECT_EQ(handedRaw->RefCount(), 1u);
    EXPECT_EQ(alive, 3);

    map->Remove(QuvString(u"g").get());
    EXPECT_EQ(alive, 2);
    EXPECT_EQ(map->Find(QuvString(u"g").get()), nullptr);
    map->Remove(QuvString(u"g").get()); // absent: nothing

    map->Give(QuvString(u"h").get(), RefPtr<Object>(Tracked::Create(&alive)));
    EXPECT_EQ(alive, 3);
    // Clear ends the object under "h" and drops the map's hold on second, which survives through
    // its local reference.
    map->Clear();
    EXPECT_EQ(map->Size(), 0u);
    EXPECT_EQ(alive, 2);
    EXPECT_EQ(second->RefCount(), 1u);

    {
        // Destroying a map must release its entries as Clear does: the object under "x" dies and
        // first falls back to 1.
        Ref<QuvStringMap> dropped = QuvStringMap::Create();
        dropped->GiveLiteral(u"x", RefPtr<Object>(Tracked::Create(&alive)));
        dropped->Add(QuvString(u"y").get(), first.get());
        EXPECT_EQ(alive, 3);
    }
    EXPECT_EQ(alive, 2);
    EXPECT_EQ(first->RefCount(), 1u);
}

TEST(QuvStringMap, NullKeysAndObjectsStoreAndFindNothing)
{
    int alive = 0;
    Ref<QuvStringMap> map = QuvStringMap::Create();
    Ref<Tracked> t = Tracked::Create(&alive);
    map->Add(nullptr, t.get());
    map->Add(QuvString(u"k").get(), nullptr);
    // A refused Give still consumes the reference. The new object is destroyed at once, so alive
    // stays 1 and nothing leaks.
    map->Give(nullptr, RefPtr<Object>(Tracked::Create(&alive)));
    EXPECT_EQ(map->Size(), 0u);
    EXPECT_EQ(alive, 1);
    EXPECT_EQ(t->RefCount(), 1u);
    EXPECT_FALSE(map->ContainsKey(nullptr));
    // The cast gives the null a type, which selects the overload for String pointers instead of
    // the one for text.
    EXPECT_FALSE(map->ContainsKeyLiteral(static_cast<const String*>(nullptr)));
    EXPECT_EQ(map->Find(nullptr), nullptr);
    map->Remove(nullptr);

    // The empty string is a key like any other, distinct from null.
    map->Add(QuvString(u"").get(), t.get());
    EXPECT_TRUE(map->ContainsKeyLiteral(u""));
    EXPECT_FALSE(map->ContainsKey(nullptr));
}

TEST(QuvStringMap, KeysCompareByExactUnitsAndAreCopied)
{
    int alive = 0;
    Ref<QuvStringMap> map = QuvStringMap::Create();
    Ref<Tracked> t = Tracked::Create(&alive);
    Ref<MutableString> key = MutableString::Create(u"Key");
    map->Add(key.get(), t.get());
    key->Append(u"2"); // the map kept its own copy
    EXPECT_TRUE(map->ContainsKeyLiteral(u"Key"));
    EXPECT_FALSE(map->ContainsKey(key.get()));
    EXPECT_FALSE(map->ContainsKeyLiteral(u"key"));
    // The explicit length 4 keeps the trailing NUL in the view; built from the bare literal it
    // would stop at three units and match "Key".
    EXPECT_FALSE(map->ContainsKeyLiteral(std::u16string_view(u"Key\0", 4)));
    EXPECT_EQ(map->FindLiteral(KSTR("Key")), t.get());
    // Composed and decomposed forms are different keys.
    map->AddLiteral(u"\u00E9", t.get());
    EXPECT_EQ(map->FindLiteral(u"e\u0301"), nullptr);
    // Lone surrogates are ordinary units.
    map->AddLiteral(u"\xD800", t.get());
    EXPECT_EQ(map->FindLiteral(u"\xD800"), t.get());
    EXPECT_EQ(map->FindLiteral(u"\xDC00"), nullptr);
    map->RemoveLiteral(KSTR("Key"));
    map->RemoveLiteral(u"\u00E9");
    EXPECT_EQ(map->Size(), 1u);
    // Three entries held t; two are removed, leaving the lone surrogate's entry and the local
    // reference.
    EXPECT_EQ(t->RefCount(), 2u);
}

namespace {

// Set map before turning on removeWhileVisiting, as the visitor then clears that map during each
// visit.
class CollectStrings : public QuvStringMapEnumerator {
public:
    void DoToKeyAndValue(String* key, Object* object) override
    {
        // The key's text is copied, but the object pointer is borrowed and serves only for
        // comparison afterwards.
        seen[key->Str()] = object;
        if (removeWhileVisiting)
            map->Clear();
    }
    std::map<std::u16string, Object*> seen;
    QuvStringMap* map = nullptr;
    bool removeWhileVisiting = false;
};

// Removes another entry of its map when it is freed.
struct RemovesOnFree : Object {
    static Ref<RemovesOnFree> Create(QuvStringMap* map, std::u16string key)
    {
        return adoptRef(new RemovesOnFree(map, std::move(key)));
    }
    ~RemovesOnFree() override { m_map->RemoveLiteral(m_key); }
    // A plain pointer, since a counted one would make a cycle with the map that owns this object.
    // The map must outlive it.
    QuvStringMap* m_map;
    std::u16string m_key;

private:
    RemovesOnFree(QuvStringMap* map, std::u16string key) : m_map(map), m_key(std::move(key)) { }
};

} // namespace

TEST(QuvStringMap, EnumerateVisitsEachEntryOnceEvenWhenTheVisitorEditsTheMap)
{
    int alive = 0;
    Ref<QuvStringMap> map = QuvStringMap::Create();
    Ref<Tracked> a = Tracked::Create(&alive);
    Ref<Tracked> b = Tracked::Create(&alive);
    map->AddLiteral(u"a", a.get());
    map->AddLiteral(u"b", b.get());
    CollectStrings visitor;
    map->Enumerate(&visitor);
    EXPECT_EQ(visitor.seen, (std::map<std::u16string, Object*> { { u"a", a.get() }, { u"b", b.get() } }));

    CollectStrings clearing;
    clearing.map = map.get();
    clearing.removeWhileVisiting = true;
    map->Enumerate(&clearing);
    // The first visit empties the map, yet the second entry is still delivered, so Enumerate
    // cannot depend on the live contents.
    EXPECT_EQ(clearing.seen.size(), 2u);
    EXPECT_EQ(map->Size(), 0u);
    EXPECT_EQ(a->RefCount(), 1u);

    QuvStringMapEnumerator base;
    map->AddLiteral(u"c", a.get());
    map->Enumerate(&base);
    map->Enumerate(nullptr);
}

TEST(QuvStringMap, ReleasingAnObjectMayEditTheMap)
{
    Ref<QuvStringMap> map = QuvStringMap::Create();
    int alive = 0;
    map->GiveLiteral(u"other", RefPtr<Object>(Tracked::Create(&alive)));
    map->GiveLiteral(u"self", RefPtr<Object>(RemovesOnFree::Create(map.get(), u"other")));
    // Freeing "self" runs a destructor that removes "other" inside this same call, so one removal
    // takes the size from 2 to 0.
    map->RemoveLiteral(u"self");
    EXPECT_EQ(map->Size(), 0u);
    EXPECT_EQ(alive, 0);

    map->GiveLiteral(u"other", RefPtr<Object>(Tracked::Create(&alive)));
    map->GiveLiteral(u"self", RefPtr<Object>(RemovesOnFree::Create(map.get(), u"other")));
    map->GiveLiteral(u"self", RefPtr<Object>(Tracked::Create(&alive))); // replacing frees the remover
    // The freed remover took "other" with it, and the new object under "self" must survive that
    // nested edit.
    EXPECT_EQ(map->Size(), 1u);
    EXPECT_EQ(alive, 1);
    map->GiveLiteral(u"x", RefPtr<Object>(RemovesOnFree::Create(map.get(), u"self")));
    // The object under "x" removes "self" while Clear is running. Whichever entry goes first, the
    // Tracked must die exactly once.
    map->Clear();
    EXPECT_EQ(map->Size(), 0u);
    EXPECT_EQ(alive, 0);
}

namespace {
class CollectIntegers : public QuvIntegerMapEnumerator {
public:
    void DoToKeyAndValue(int64_t key, Object* object) override { seen[key] = object; }
    std::map<int64_t, Object*> seen;
};
} // namespace

TEST(QuvIntegerMap, SixtyFourBitKeysAndReferenceRules)
{
    int alive = 0;
    Ref<QuvIntegerMap> map = QuvIntegerMap::Create(8);
    Ref<Tracked> a = Tracked::Create(&alive);
    Ref<Tracked> b = Tracked::Create(&alive);
    // The keys collide if cut to 32 bits: 0, 1 << 40 and INT64_MIN share a low half of zeros, and
    // -1, INT64_MAX and 0xFFFFFFFF share one of all ones. A size of 6 thus proves full-width
    // comparison.
    const int64_t keys[] = { -1, int64_t(1) << 40, 0, INT64_MIN, INT64_MAX, 0xFFFFFFFF };
    for (int64_t key : keys)
        map->Add(key, key == -1 ? a.get() : b.get());
    EXPECT_EQ(map->Size(), 6u);
    EXPECT_EQ(a->RefCount(), 2u);
    // Five of the six keys hold b, and the local variable makes six.
    EXPECT_EQ(b->RefCount(), 6u);
    EXPECT_EQ(map->Find(-1), a.get());
    EXPECT_EQ(map->Find(int64_t(1) << 40), b.get());
    EXPECT_FALSE(map->ContainsKey(int64_t(1) << 41));
    EXPECT_FALSE(map->ContainsKey(1));
    EXPECT_EQ(map->Find(0x7FFFFFFF), nullptr);

    map->Add(-1, b.get());
    EXPECT_EQ(a->RefCount(), 1u);
    map->Add(7, nullptr);
    EXPECT_FALSE(map->ContainsKey(7));

    RefPtr<Object> handed = Tracked::Create(&alive);
    map->Give(99, std::move(handed));
    EXPECT_FALSE(handed);
    EXPECT_EQ(alive, 3);
    map->Remove(99);
    EXPECT_EQ(alive, 2);
    map->Remove(12345);

    CollectIntegers visitor;
    map->Enumerate(&visitor);
    EXPECT_EQ(visitor.seen.size(), 6u);
    EXPECT_EQ(visitor.seen.at(INT64_MIN), b.get());

    map->Clear();
    EXPECT_EQ(b->RefCount(), 1u);
    map->Give(1, RefPtr<Object>(Tracked::Create(&alive)));
    // Assigning drops the last reference to the old map. Its object dies, and only a and b remain
    // alive.
    map = QuvIntegerMap::Create(); // the old map releases its objects
    EXPECT_EQ(alive, 2);
}
