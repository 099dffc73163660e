// Shape text with content: the holder's form carries its document's
// paragraphs and runs in the node form, read back into a document of its
// own; a form whose content does not read fails the whole read.

#include "DrawingTestSupport.h"

#include "Engine/Document/EmbeddedDocument.h"
#include "Engine/Document/Lists/ListInfoBase.h"
#include "Engine/Document/Styles/ParagraphStyleBase.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/OfficeDocument/Shapes/KelmoComplexShape.h"
#include "Engine/OfficeDocument/Drawing/KelmoDocumentObject.h"
#include "Engine/Presentation/PresentationHelper.h"
#include "Engine/Presentation/Slide.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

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

// Each paragraph's own list: 0 none, else 1 bullets or 2 numbering.
std::vector<int> Lists(EmbeddedDocument& document)
{
    std::vector<int> out;
    for (Paragraph1* paragraph : document.GetParagraphsOfRange(0, document.GetGlyphLength())) {
        const ParagraphStyleBase* style = paragraph->GetParagraphStyle();
        ListLevelStyleBase* level = style && style->IsList() ? style->GetListLevelStyle() : nullptr;
        out.push_back(level ? ListLevelStyleBase::ListStyleFromType(level->GetListType()) : 0);
    }
    return out;
}

// The node form writes a slide list as its mask only; a copy made through
// the form still takes each paragraph's own list (its style's, not the
// original's), and two texts that differ only in a list are not the same.
TEST(ShapeTextForm, CopiesKeepEachParagraphsListAndListsTellTextsApart)
{
    const EmbeddedTextForm* form = EmbeddedTextForm::Get();
    ASSERT_TRUE(form);
    Ref<EmbeddedDocument> document = PresentationHelper::CreateNotesDocument(u"First line\nSecond\nThird");
    const uint32_t length = document->GetGlyphLength();
    ASSERT_TRUE(document->SetParagraphsListStyle(0, 3, 2));
    ASSERT_TRUE(document->SetParagraphsListStyle(length - 2, length - 1, 1));
    const std::vector<int> lists = Lists(*document);
    ASSERT_EQ(lists, (std::vector<int> { 2, 0, 1 }));
    RefPtr<Object> copy = form->CopyDocument(*document);
    auto* text = DynamicCast<EmbeddedDocument>(copy.get());
    ASSERT_TRUE(text);
    EXPECT_EQ(DocumentText(text), DocumentText(document.get()));
    EXPECT_EQ(Lists(*text), lists);
    // The copy's lists are its own: the original's going does not touch them.
    for (Paragraph1* paragraph : text->GetParagraphsOfRange(0, text->GetGlyphLength())) {
        ParagraphStyleBase* style = paragraph->GetParagraphStyle();
        if (ListInfoBase* list = style ? style->GetListInfo_() : nullptr) {
            EXPECT_EQ(list->GetOwner(), style);
        }
    }
    EXPECT_TRUE(form->SameDocument(*document, *text));
    // Numbering made bullets: no longer the same text.
    ASSERT_TRUE(text->SetParagraphsListStyle(0, 3, 1));
    EXPECT_FALSE(form->SameDocument(*document, *text));
    document = PresentationHelper::CreateNotesDocument(u"gone");
    EXPECT_EQ(Lists(*text), (std::vector<int> { 1, 0, 1 }));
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

// The fuzzer's seed of shape text with content: its kind byte (13), then
// the form TextForm writes. KELMO_WRITE_FUZZ_SEEDS=1 writes it afresh.
TEST(ShapeTextForm, FuzzSeedIsAWholeFormWithContent)
{
    std::filesystem::path path = std::filesystem::path(KELMO_TEST_SOURCE_DIR) / ".." / "fuzz" / "seeds"
        / "fuzz_drawing_binary" / "shape-text-with-content";
    TextForm t;
    if (const char* write = std::getenv("KELMO_WRITE_FUZZ_SEEDS"); write && std::string(write) == "1") {
        std::ofstream out(path, std::ios::binary);
        out.put(13);
        out.write(reinterpret_cast<const char*>(t.form.data()), static_cast<std::streamsize>(t.form.size()));
    }
    std::ifstream file(path, std::ios::binary);
    ASSERT_TRUE(file);
    Bytes bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 1u);
    EXPECT_EQ(bytes[0], 13);
    Ref<MemoryInputStream> in = MemoryInputStream::Create(bytes.data() + 1, static_cast<uint32_t>(bytes.size() - 1));
    Ref<KelmoDocumentObject> back = KelmoDocumentObject::Create(nullptr);
    ASSERT_TRUE(back->Read(in.get(), nullptr));
    EXPECT_EQ(in->GetOffset(), bytes.size() - 1);
    EXPECT_EQ(DocumentText(back->GetEmbeddedDocument()), DocumentText(t.document.get()));
}

// A shape on a slide whose presentation records what its backing hears.
struct TextOnSlide {
    Ref<PresentationDocument> presentation = PresentationDocument::Create();
    Ref<RecordingPPTInfo> info = RecordingPPTInfo::Create();
    Ref<Slide> slide = Slide::Create(presentation.get());
    Ref<KelmoComplexShape> shape = KelmoComplexShape::Create(slide->GetObjects(), KSTR("rect"));
    RefPtr<KelmoDocumentObject> text;

    TextOnSlide()
    {
        presentation->m_pPPTInfo = info.get();
        slide->GetObjects()->AddObject(Ref<KelmoObjectBase>(shape));
        text = shape->GetEmbeddedText(true);
    }
};

TEST(ShapeTextPublicSetters, TellTheBackingFirstThenMarkDirty)
{
    TextOnSlide s;
    Ref<EmbeddedDocument> document = PresentationHelper::CreateNotesDocument(u"Body");
    s.text->SetEmbeddedDocument(document.get());
    ASSERT_EQ(s.info->Names(), (std::vector<std::string> { "SetShapeText" }));
    EXPECT_EQ(s.info->calls[0].object, s.shape.get());
    EXPECT_EQ(s.text->GetEmbeddedDocument(), document.get());
    // The document now finds its holder.
    EXPECT_EQ(document->GetEmbeddedText(), s.text.get());
    EXPECT_TRUE(s.slide->GetDirty());

    s.info->calls.clear();
    s.text->SetTextAlignment(2);
    ASSERT_EQ(s.info->Names(), (std::vector<std::string> { "SetTextAlignment" }));
    EXPECT_EQ(s.info->calls[0].value, "2");
    EXPECT_EQ(s.text->GetTextAlignment(), 2);

    // A clean document is not told again; a dirty one is, and ends clean.
    s.info->calls.clear();
    document->SetClean(true);
    s.text->UpdateEmbeddedDocument();
    EXPECT_TRUE(s.info->calls.empty());
    document->SetDirty();
    ASSERT_TRUE(document->IsDirty());
    s.text->UpdateEmbeddedDocument();
    EXPECT_EQ(s.info->Names(), (std::vector<std::string> { "SetShapeText" }));
    EXPECT_FALSE(document->IsDirty());

    // None tells nothing and removes the text.
    s.info->calls.clear();
    s.text->SetEmbeddedDocument(nullptr);
    EXPECT_TRUE(s.info->calls.empty());
    EXPECT_EQ(s.text->GetEmbeddedDocument(), nullptr);
}

TEST(ShapeTextPublicSetters, DocumentMadeOnFirstUseAndCopiedWithItsContent)
{
    TextOnSlide s;
    Object* made = s.text->GetOrCreateEmbeddedDocument();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(s.text->GetOrCreateEmbeddedDocument(), made);
    EXPECT_EQ(DynamicCast<EmbeddedDocument>(made)->GetEmbeddedText(), s.text.get());

    Ref<EmbeddedDocument> document = PresentationHelper::CreateNotesDocument(u"One\nTwo");
    s.text->SetEmbeddedDocument_(document.get());
    s.text->SetLeftInset_(0.4);
    s.text->SetTextAlignment_(3);
    for (bool model : { false, true }) {
        SCOPED_TRACE(model ? "CloneInternal" : "Clone");
        RefPtr<KelmoObjectBase> copy = model ? s.text->CloneInternal(s.shape.get()) : s.text->Clone(s.shape.get());
        auto* text = DynamicCast<KelmoDocumentObject>(copy.get());
        ASSERT_NE(text, nullptr);
        // Its own document, of the same text, that finds the copy.
        ASSERT_NE(text->GetEmbeddedDocument(), nullptr);
        EXPECT_NE(text->GetEmbeddedDocument(), document.get());
        EXPECT_EQ(DocumentText(text->GetEmbeddedDocument()), DocumentText(document.get()));
        EXPECT_EQ(DynamicCast<EmbeddedDocument>(text->GetEmbeddedDocument())->GetEmbeddedText(), text);
        EXPECT_EQ(text->GetLeftInset(), 0.4);
        EXPECT_EQ(text->GetTextAlignment(), 3);
    }
}

} // namespace
} // namespace kelmo::test
