// Marks over a laid-out page: a select-all of a dense two-column page with
// a 20-row table redrawn with the page's lines numbered once a pass against
// the walk from the page's first column for every line, and a page of
// 1,000 tracked changes drawn with and without its review markup.

#include "App/Classes/PageView/CoreTextPageView.h"
#include "App/Classes/PageLayout/DocumentInfo.h"
#include "App/Classes/PageLayout/DocumentLayoutHelper.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Review/Quv_TrackChangeInfo.h"
#include "Engine/Document/Review/TrackChangeObject.h"
#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/Styles/MarginInfo.h"
#include "Engine/Document/Styles/PaperInfo.h"
#include "Engine/Document/Tables/Table1.h"
#include "Engine/Document/Tables/TableCell1.h"
#include "Engine/Document/Tables/TableRow1.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <benchmark/benchmark.h>

#include <string>

namespace kelmo {
namespace {

constexpr uint32_t kEnd = BaseChildObject1::kAppend;

std::u16string Words(int index, int count)
{
    static const char16_t* const kWords[] = { u"alpha", u"beta", u"gamma", u"delta", u"river", u"stone", u"window",
        u"garden", u"letter", u"number", u"paper", u"market" };
    std::u16string text;
    for (int i = 0; i < count; ++i) {
        if (i)
            text += u' ';
        text += kWords[(index * 7 + i * 5) % 12];
    }
    return text;
}

Paragraph1& Add(DocumentObjectContainer1& container, const std::u16string& text)
{
    Paragraph1* paragraph = container.NewParagraphEx(kEnd, true);
    paragraph->GetOrCreateCharacterStyle()->SetFontName(String::Create(u"Liberation Serif").get());
    paragraph->GetOrCreateCharacterStyle()->SetFontSize(8);
    paragraph->NewTextRun(kEnd)->SetText_(*String::Create(text));
    return *paragraph;
}

Section1& LetterSection(Document1& document, int columns)
{
    Section1* section = document.GetDocumentContent()->NewSection_(kEnd);
    section->GetOrCreatePaperInfo()->SetWidth_(8.5);
    section->GetOrCreatePaperInfo()->SetHeight_(11);
    MarginInfo* margins = section->GetMarginInfoForWriting();
    margins->SetLeftMargin_(0.75), margins->SetRightMargin_(0.75), margins->SetTopMargin_(0.75),
        margins->SetBottomMargin_(0.75);
    section->SetColumnCount_(columns);
    return *section;
}

// Two columns of 8-point text with a 20-row, 3-cell table between.
Ref<Document1> DenseTwoColumnPage()
{
    Ref<Document1> document = Document1::CreateEmpty();
    Section1& section = LetterSection(*document, 2);
    for (int i = 0; i < 14; ++i)
        Add(section, Words(i, 50));
    Ref<Table1> table = Table1::Create();
    for (int r = 0; r < 20; ++r) {
        TableRow1* row = table->NewRow_(kEnd);
        for (int c = 0; c < 3; ++c)
            Add(*row->NewCell_(kEnd), Words(r * 3 + c, 3));
    }
    section.AddObject_(table, kEnd);
    for (int i = 0; i < 30; ++i)
        Add(section, Words(i + 20, 50));
    return document;
}

void BM_SelectAllRedraw(benchmark::State& state)
{
    Ref<Document1> document = DenseTwoColumnPage();
    document->GetDocumentContent()->ClearCache();
    Ref<DocumentInfo> info = DocumentLayoutHelper::documentInfoFromDocument(*document, 72);
    CoreTextPageInfo& page = *info->pageInfoForPage(0);
    info->GetSelectionRange().SetStart(*DocumentPosition::Create(info->mainStory(), 0));
    info->GetSelectionRange().SetEnd(*DocumentPosition::Create(info->mainStory(), info->textLength()));
    Ref<CoreTextPageView> view = CoreTextPageView::initWithScrollView(nullptr);
    view->setPageInfo(&page);
    view->setCachesLineNumbering(state.range(0) != 0);
    Ref<GraphicsContext> context = *GraphicsContext::CreateImageContext({ 612, 792 }, 1);
    for (auto _ : state)
        view->drawOverlaysForContent(*context);
    state.counters["lines"] = view->GetCountOfLinesOnPage();
    state.SetLabel(state.range(0) ? "numbered once a pass" : "walked per line");
}
BENCHMARK(BM_SelectAllRedraw)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_PageWithTrackChanges(benchmark::State& state)
{
    Ref<Document1> document = Document1::CreateEmpty();
    Section1& section = LetterSection(*document, 1);
    std::vector<Paragraph1*> paragraphs;
    for (int i = 0; i < 50; ++i) {
        Paragraph1& paragraph = Add(section, u"w");
        // Twenty short runs a paragraph, each one change.
        for (int r = 1; r < 20; ++r)
            paragraph.NewTextRun(kEnd)->SetText_(*String::Create(u" " + Words(i + r, 1)));
        paragraphs.push_back(&paragraph);
    }
    document->GetDocumentContent()->ClearCache();
    Ref<DocumentInfo> info = DocumentLayoutHelper::documentInfoFromDocument(*document, 72);
    CoreTextPageInfo& page = *info->pageInfoForPage(0);
    std::vector<Ref<TrackChangeObject>> changes;
    for (Paragraph1* paragraph : paragraphs)
        for (uint32_t r = 0; r < paragraph->GetObjectCount() && changes.size() < 1000; ++r) {
            Ref<Quv_TrackChangeInfo> revision = Quv_TrackChangeInfo::Create();
            revision->SetAuthorIndex(document->GetOrAddAuthor(*String::Create(r % 2 ? u"Ann" : u"Bob")));
            changes.push_back(TrackChangeObject::Create(
                document.get(), r % 3 == 0, revision.get(), static_cast<ParagraphObject*>(paragraph->GetObjectEx(r))));
            page.findOrCreateTrackChangeInfo(*changes.back(), *info);
        }
    info->shouldShowTrackChanges = state.range(0) != 0;
    Ref<CoreTextPageView> view = CoreTextPageView::initWithScrollView(nullptr);
    view->setPageInfo(&page);
    Ref<GraphicsContext> context = *GraphicsContext::CreateImageContext({ 612, 792 }, 1);
    for (auto _ : state)
        view->drawPageInContext(*context);
    state.counters["changes"] = static_cast<double>(page.trackChanges().size());
    state.SetLabel(state.range(0) ? "with markup" : "without markup");
}
BENCHMARK(BM_PageWithTrackChanges)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kelmo

BENCHMARK_MAIN();
