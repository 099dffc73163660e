#include "App/Classes/Adaptors/QuvWordAdaptors.h"

#include "App/AppTestSupport.h"
#include "App/Classes/Animations/Jub/ColorObjects.h"
#include "App/Classes/Adaptors/QuvAdaptors.h"
#include "App/Classes/WordProcessor/WPDocument.h"
#include "App/Classes/iPhone/SharedHelpers.h"
#include "Engine/Base/Drawing/KelmoColor.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Editing/DocData.h"
#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/Styles/NamedStyle.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/DocumentBase/BorderLineInfo.h"

#include <gtest/gtest.h>

namespace kelmo {
namespace {

namespace qa = QuvAdaptors;

using apptest::S;

// A new document holding "one two" and "three" as two paragraphs.
Ref<Document1> TwoParagraphs()
{
    Ref<Document1> document = qa::DOCXReaderWriter::document(nullptr);
    RefPtr<DocumentPosition> start = document->GetStartPosition();
    EXPECT_TRUE(start && document->InsertText(*start, u"one two\rthree"));
    return document;
}

TEST(QuvWordAdaptors, PositionsMoveCopyAndFindTheirWordsAndParagraphs)
{
    Ref<Document1> document = TwoParagraphs();
    RefPtr<DocumentPosition> start = qa::startPosition(static_cast<DocumentBase&>(*document));
    ASSERT_TRUE(start);
    EXPECT_EQ(qa::glyphOffset(*start), 0);

    // A moved copy leaves the original where it was; a copy is independent.
    Ref<DocumentPosition> four = qa::documentPosition(*start, 4, false);
    EXPECT_EQ(qa::glyphOffset(*four), 4);
    EXPECT_EQ(qa::glyphOffset(*start), 0);
    Ref<DocumentPosition> copy = qa::copyWithZone(*four);
    qa::move(*copy, 2);
    EXPECT_EQ(qa::glyphOffset(*copy), 6);
    EXPECT_EQ(qa::glyphOffset(*four), 4);
    qa::moveToEnd(*copy);
    EXPECT_EQ(qa::glyphOffset(*copy), int64_t(qa::glyphLength(static_cast<DocumentBase&>(*document))) - 1);
    qa::moveToStart(*copy);
    EXPECT_EQ(qa::glyphOffset(*copy), 0);

    Paragraph1* first = qa::paragraph(*start);
    ASSERT_TRUE(first);
    EXPECT_EQ(qa::paragraph(*four), first);
    Ref<DocumentPosition> third = qa::documentPosition(*start, 9, false);
    EXPECT_NE(qa::paragraph(*third), first);
    EXPECT_TRUE(qa::section(*start));
    EXPECT_EQ(qa::tableLevel(*start), 0);
    EXPECT_TRUE(qa::topLevelParent(*start));

    // The word at "two", and the rest of its paragraph from there.
    RefPtr<DocumentRange> word = qa::wordRangeForwards(*qa::documentPosition(*start, 5, false), true, false);
    ASSERT_TRUE(word);
    EXPECT_EQ(qa::glyphOffset(*qa::startPosition(*word)), 4);
    EXPECT_EQ(qa::glyphOffset(*qa::endPosition(*word)), 7);
    RefPtr<DocumentRange> rest = qa::rangeToEndOfParagraph(*four);
    ASSERT_TRUE(rest);
    EXPECT_EQ(qa::glyphOffset(*qa::endPosition(*rest)), 7);
    EXPECT_FALSE(qa::rangeToEndOfParagraph(*qa::documentPosition(*start, 7, false)));
}

TEST(QuvWordAdaptors, DocumentsAnswerCharactersRangesAndFormattingEdits)
{
    Ref<Document1> document = TwoParagraphs();
    DocumentBase& base = *document;
    EXPECT_EQ(qa::glyphLength(base), 14u); // "one two" + mark + "three" + mark
    EXPECT_EQ(qa::glyphOffset(base), 0u);
    EXPECT_EQ(qa::characterAtOffset(base, 4), u't');
    EXPECT_EQ(qa::characterAtOffset(base, 1000), 0);

    RefPtr<DocumentRange> range = qa::rangeFrom(base, 4, 7);
    ASSERT_TRUE(range);
    EXPECT_EQ(qa::document123(*range), &base);
    EXPECT_EQ(qa::glyphOffset(*qa::startPosition(*range)), 4);
    EXPECT_FALSE(qa::isEmpty(*range));
    EXPECT_TRUE(qa::isEmpty(*qa::rangeFrom(base, 2, 2)));
    // A copy of a range is its own: moving its start leaves the source.
    Ref<DocumentRange> copy = qa::copyWithZone(*range);
    qa::move(*qa::startPosition(*copy), 1);
    EXPECT_EQ(qa::glyphOffset(*qa::startPosition(*range)), 4);
    EXPECT_EQ(qa::glyphOffset(*qa::startPosition(*qa::clonedObject(*range))), 4);

    // The style comes first, then from and to: an empty range is refused.
    Ref<CharacterStyle> bigger = CharacterStyle::Create();
    bigger->SetFontSize(20);
    EXPECT_TRUE(qa::setTextStyle(base, *bigger, 0, 3));
    EXPECT_FALSE(qa::setTextStyle(base, *bigger, 3, 3));
    EXPECT_TRUE(qa::isFinalDocument(*document));
}

TEST(QuvWordAdaptors, NodesStylesAndColours)
{
    Ref<Document1> document = TwoParagraphs();
    Section1* section = qa::sectionAtIndex(*document, 0);
    ASSERT_TRUE(section);
    BaseChildObject1* first = qa::objectAtIndex(*section, 0);
    ASSERT_TRUE(first);
    EXPECT_FALSE(qa::objectAtIndex(*section, -1));
    EXPECT_FALSE(qa::objectAtIndex(*section, 1000));
    EXPECT_EQ(qa::glyphOffset(*first), 0u);
    EXPECT_EQ(qa::glyphLength(*first), 8u);
    EXPECT_EQ(qa::glyphAfterOffset(*first), 8u);
    EXPECT_EQ(qa::document123(*first), static_cast<DocumentBase*>(document.get()));
    EXPECT_EQ(qa::tableLevel(*first), 0u);
    EXPECT_EQ(qa::glyphOffset(*qa::startPosition(*first)), 0);
    auto* paragraph = dynamic_cast<Paragraph1*>(first);
    ASSERT_TRUE(paragraph);
    EXPECT_EQ(qa::backgroundColor(*paragraph), 0u); // no shading
    EXPECT_TRUE(qa::addTextRunAtIndex(*paragraph, 0));

    // Sizes: 0 where neither the style nor a parent sets one.
    Ref<CharacterStyle> style = CharacterStyle::Create();
    EXPECT_EQ(qa::fontSize(*style), 0);
    style->SetFontSize(13.5);
    style->SetFontName(S(u"Helvetica").get());
    EXPECT_EQ(qa::fontSize(*style), 13.5);
    EXPECT_EQ(qa::fontName(*style)->UTF8(), "Helvetica");
    EXPECT_EQ(qa::fontIndex(*style), FontIndexOfDisplayName(S(u"Helvetica").get()));

    Ref<NamedStyle> named = NamedStyle::Create(document.get());
    qa::setStyleName(*named, S(u"Heading").get());
    EXPECT_EQ(qa::styleName(*named)->UTF8(), "Heading");
    qa::setStyleName(*named, qa::styleName(*named)); // the same object: nothing
    EXPECT_EQ(qa::styleName(*named)->UTF8(), "Heading");

    // A border's colour as a platform colour; none without a colour.
    Ref<BorderLineInfo> border = BorderLineInfo::Create(nullptr);
    Ref<KelmoColor> red = KelmoColor::Create();
    red->SetColor(0xFF0000FF);
    border->SetColor_(red.get());
    RefPtr<CGColor> color = qa::CGColorRefFromBorder(*border);
    ASSERT_TRUE(color);
    EXPECT_EQ(color->Components(), std::vector<double>({ 1, 0, 0, 1 }));
    EXPECT_FALSE(qa::CGColorRefFromBorder(*BorderLineInfo::Create(nullptr)));
}

TEST(QuvWordAdaptors, PasteboardBytesAndPlainTextParagraphs)
{
    Ref<Document1> document = TwoParagraphs();
    const uint8_t text[] = { 'a', 'b', 'c' };
    EXPECT_TRUE(qa::docDataFromNSData(*document, text, 0));
    const uint8_t garbage[] = { 0xFF, 0x00, 0x13 };
    EXPECT_FALSE(qa::docDataFromNSData(*document, garbage, 1));

    Ref<wp::Document> plain = wp::Document::Create();
    wp::Paragraph& added = qa::addParagraph(*plain);
    wp::Paragraph& next = qa::addParagraph(*plain);
    EXPECT_NE(&added, &next);
}

} // namespace
} // namespace kelmo
