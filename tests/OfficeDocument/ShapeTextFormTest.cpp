// Shape text with content: the holder's form carries its document's
// paragraphs and runs in the node form, read back into a document of its
// own; a form whose content does not read fails the whole read.

#include "DrawingTestSupport.h"

#include "Engine/Document/EmbeddedDocument.h"
#include "Engine/OfficeDocument/KelmoDocumentObject.h"
#include "Engine/Presentation/PresentationHelper.h"

#include <gtest/gtest.h>

namespace kelmo::test {
namespace {

struct TextForm {
    Ref<KelmoDocumentObject> holder = KelmoDocumentObject::Create(nullptr);
    Ref<EmbeddedDocument> document = PresentationHelper::CreateNotesDocument(u"First line\nSecond, longer line");
    Bytes form;

    TextForm()
    {
        holder->SetEmbeddedDocument_(document.get());
        holder->SetBottomInset_(0.25);
        holder->SetTextAlignment_(5);
        form = Written([&](BaseBinaryOutputStream* out) { return holder->Write(out, nullptr); });
    }
    uint32_t ContentOffset() const { return holder->KelmoObjectBase::GetLength(); }
};

std::string DocumentText(Object* document)
{
    auto* text = DynamicCast<EmbeddedDocument>(document);
    return text ? PresentationHelper::GetNotesDocumentText(*text)->UTF8() : std::string("<none>");
}

TEST(ShapeTextForm, ContentRoundTripsAfterTheCountAndEveryPrefixFails)
{
    TextForm t;
    ASSERT_EQ(t.form.size(), t.holder->GetLength());
    uint32_t count = 0;
    std::memcpy(&count, t.form.data() + t.ContentOffset(), 4);
    ASSERT_GT(count, 0u);
    // Base, count, content, four insets and the anchoring.
    EXPECT_EQ(t.form.size(), t.ContentOffset() + 38 + count);

    ExpectOnlyWholeFormReads(t.form, [&](BaseBinaryInputStream* in) {
        Ref<KelmoDocumentObject> back = KelmoDocumentObject::Create(nullptr);
        if (!back->Read(in, nullptr))
            return false;
        EXPECT_NE(back->GetEmbeddedDocument(), t.document.get());
        EXPECT_EQ(DocumentText(back->GetEmbeddedDocument()), DocumentText(t.document.get()));
        EXPECT_EQ(back->GetBottomInset(), 0.25);
        EXPECT_EQ(back->GetTextAlignment(), 5);
        return true;
    });

    // Written again, the document read gives the same bytes.
    Ref<MemoryInputStream> in = MemoryInputStream::Create(t.form.data(), static_cast<uint32_t>(t.form.size()));
    Ref<KelmoDocumentObject> back = KelmoDocumentObject::Create(nullptr);
    ASSERT_TRUE(back->Read(in.get(), nullptr));
    EXPECT_EQ(Written([&](BaseBinaryOutputStream* out) { return back->Write(out, nullptr); }), t.form);
}

TEST(ShapeTextForm, ContentThatDoesNotReadFailsTheRead)
{
    TextForm t;
    uint32_t count = 0;
    std::memcpy(&count, t.form.data() + t.ContentOffset(), 4);
    const uint32_t content = t.ContentOffset() + 4;
    struct Case {
        const char* what;
        std::function<void(Bytes&)> change;
    };
    const Case cases[] = {
        // The content ends one byte early: the insets start inside it.
        { "count one short",
            [&](Bytes& b) {
                uint32_t shorter = count - 1;
                std::memcpy(b.data() + t.ContentOffset(), &shorter, 4);
            } },
        { "count past the end", [&](Bytes& b) { std::memset(b.data() + t.ContentOffset(), 0xFF, 4); } },
        { "content all 0xFF", [&](Bytes& b) { std::memset(b.data() + content, 0xFF, count); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes bad = t.form;
        c.change(bad);
        Ref<MemoryInputStream> in = MemoryInputStream::Create(bad.data(), static_cast<uint32_t>(bad.size()));
        Ref<KelmoDocumentObject> back = KelmoDocumentObject::Create(nullptr);
        EXPECT_FALSE(back->Read(in.get(), nullptr));
        EXPECT_EQ(back->GetEmbeddedDocument(), nullptr);
    }
}

TEST(ShapeTextForm, HolderWithoutTextWritesAZeroCount)
{
    Ref<KelmoDocumentObject> holder = KelmoDocumentObject::Create(nullptr);
    Bytes form = Written([&](BaseBinaryOutputStream* out) { return holder->Write(out, nullptr); });
    ASSERT_EQ(form.size(), holder->KelmoObjectBase::GetLength() + 38u);
    Ref<MemoryInputStream> in = MemoryInputStream::Create(form.data(), static_cast<uint32_t>(form.size()));
    Ref<KelmoDocumentObject> back = KelmoDocumentObject::Create(nullptr);
    ASSERT_TRUE(back->Read(in.get(), nullptr));
    EXPECT_EQ(back->GetEmbeddedDocument(), nullptr);
}

} // namespace
} // namespace kelmo::test
