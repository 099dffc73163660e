// PPTXModifier: a shape's text written from its model document. The body
// as it stands is read again the way the reader reads it, so each model
// paragraph can be matched against what its XML already says: equal ones
// keep their XML, a paragraph whose characters alone changed is edited in
// place (its runs, fields and breaks around the change stay), and only the
// rest are written from the model's formatting.

#include "Engine/PPTXReaderWriter/PPTXModifier.h"

#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/Base/XML/XMLAttribute.h"
#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/Tree/DocSerializeHelper.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/EmbeddedDocument.h"
#include "Engine/Document/Lists/ListLevelStyle.h"
#include "Engine/Document/Lists/NonDocumentListLevelGroup.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Styles/ParagraphStyleBase.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Engine/OfficeDocument/Drawing/KelmoDocumentObject.h"
#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/OfficeDocument/Drawing/KelmoTable.h"
#include "Engine/OpenXML/OpenXMLNamespaces.h"
#include "Engine/OpenXML/Relationships.h"
#include "Engine/OpenXMLReaderWriter/LowLevelPPTXListBulletImage.h"
#include "Engine/OpenXMLReaderWriter/OpenXMLReaderWriter.h"
#include "Engine/PPTX/PPTXNames.h"
#include "Engine/PPTX/PPTXPresentation.h"
#include "Engine/PPTX/PPTXPresentationMirror.h"
#include "Engine/PPTX/PPTXRelationships.h"
#include "Engine/PPTXReaderWriter/PPTXHelper.h"
#include "Engine/PPTXReaderWriter/PPTXSetupShapeHelper.h"
#include "Engine/PPTXReaderWriter/PPTXSlideXML.h"
#include "Engine/PPTXReaderWriter/PPTXTextField.h"
#include "Engine/Presentation/PresentationHyperlink.h"

#include <cmath>
#include <limits>
#include <optional>
#include <unordered_map>

namespace kelmo {

namespace {

// Model margins and indents are in inches and are multiplied by this: a left margin of 0.5 becomes
// marL 457200.
constexpr double kWriterEMUPerInch = 914400;
// Limits the walk through parent parts to the part and three levels above it, so it ends even if
// the parents form a loop.
constexpr size_t kMaxHelperChain = 4;

// Half away from zero, clamped to what an attribute can hold.
int64_t WriterRound(double value)
{
    // NaN and infinity have no integer value, and converting them would be undefined behaviour.
    if (!std::isfinite(value))
        return 0;
    double rounded = std::round(value);
    constexpr double kLimit = 2147483647.0;
    // Clamping happens before the conversion, while the value is still a double, so the cast
    // cannot overflow. 2.5 gives 3, -2.5 gives -3 and 1e12 gives 2147483647.
    return static_cast<int64_t>(rounded > kLimit ? kLimit : rounded < -kLimit ? -kLimit : rounded);
}

// The same clamping as WriterRound, but the fraction is dropped towards zero: 1812.5 gives 1812.
// Spacing, font sizes and bullet sizes go through this one; margins, indents and baselines are
// rounded.
int64_t WriterTruncate(double value)
{
    if (!std::isfinite(value))
        return 0;
    double cut = std::trunc(value);
    constexpr double kLimit = 2147483647.0;
    return static_cast<int64_t>(cut > kLimit ? kLimit : cut < -kLimit ? -kLimit : cut);
}

// Serializes a style so that two styles can be compared byte by byte without knowing their fields.
// A null info, or one that cannot be sized or written, gives an empty vector.
std::vector<uint8_t> InfoBytes(const InfoBase* info, DocSerializeHelper& context)
{
    std::vector<uint8_t> bytes;
    if (!info)
        return bytes;
    uint32_t length = info->GetLength(&context);
    // UINT32_MAX stands for a length that could not be determined and must not be used as a buffer
    // size.
    if (length == UINT32_MAX)
        return bytes;
    Ref<MemoryOutputStream> stream = MemoryOutputStream::Create(length);
    if (!info->Write(*stream, &context))
        return bytes;
    uint32_t count = 0;
    const uint8_t* data = stream->GetBytes(&count);
    bytes.assign(data, data + count);
    // The extra byte keeps an info that serializes to nothing apart from the empty vector of a
    // null one.
    bytes.push_back(1);
    return bytes;
}

// Two missing links are alike, and a missing link differs from a present one. An object that is
// not a PresentationHyperlink matches nothing, so a run carrying one counts as changed.
bool HyperlinksAlike(Object* a, Object* b)
{
    auto* left = DynamicCast<PresentationHyperlink>(a);
    auto* right = DynamicCast<PresentationHyperlink>(b);
    if (!left || !right)
        return !left && !right && !a && !b;
    // Two null strings are the same, but null and an empty string are not.
    auto same = [](const String* x, const String* y) { return (!x && !y) || (x && y && x->View() == y->View()); };
    return left->GetType() == right->GetType() && same(left->GetURL(), right->GetURL())
        && same(left->GetScreenTip(), right->GetScreenTip())
        && same(left->GetSlidePPTXTargetId(), right->GetSlidePPTXTargetId());
}

// A field is not part of a run's look: text typed next to a field is
// matched against the XML as before, and the in-place edit keeps the field.
struct WriterRunStyle {
    // The character style as InfoBytes wrote it; comparable only with bytes produced the same way.
    std::vector<uint8_t> bytes;
    // Borrowed from the run, so the document it was read from has to outlive this description.
    Object* link = nullptr;
    bool operator==(const WriterRunStyle& other) const
    {
        return bytes == other.bytes && HyperlinksAlike(link, other.link);
    }
};

// A paragraph as characters, each with its run's formatting, and the
// formatting of its closing empty run (the end-of-paragraph properties).
struct WriterParagraph {
    // Borrowed from the model; ParagraphWriter::Write goes back to it for the runs.
    Paragraph1* paragraph = nullptr;
    std::u16string text;
    // One entry for each char16_t of text, an index into styles. Runs "ab" and "c" give 0, 0, 1.
    std::vector<size_t> styleOfChar;
    // One entry per text run, the empty ones included, so equal styles may appear more than once.
    std::vector<WriterRunStyle> styles;
    // The serialized paragraph style, followed by the list level's signature when there is one.
    std::vector<uint8_t> paragraphStyle;
    // Index into styles of the empty run that closes the paragraph; unset when the last text run
    // has characters.
    std::optional<size_t> endStyle;

    // Styles are compared by value for each character, not by index. "ab" in one run therefore
    // equals "a" and "b" in two runs of the same style.
    bool operator==(const WriterParagraph& other) const
    {
        // Equal texts have equal lengths, which keeps the loop below within both styleOfChar
        // vectors.
        if (text != other.text || paragraphStyle != other.paragraphStyle)
            return false;
        for (size_t i = 0; i < text.size(); ++i) {
            if (!(styles[styleOfChar[i]] == other.styles[other.styleOfChar[i]]))
                return false;
        }
        if (endStyle.has_value() != other.endStyle.has_value())
            return false;
        return !endStyle || styles[*endStyle] == other.styles[*other.endStyle];
    }
};

// Flattens a paragraph so that it can be compared with operator== and TextOnlyEdit. Descriptions
// that are to be compared should come from the same kind of context, as SetShapeText does by
// sharing one.
WriterParagraph DescribeParagraph(Paragraph1& paragraph, DocSerializeHelper& context)
{
    WriterParagraph described;
    described.paragraph = &paragraph;
    described.paragraphStyle = InfoBytes(paragraph.GetParagraphStyle(), context);
    // The list level's own values, which the style's form names only.
    if (ParagraphStyleBase* style = paragraph.GetParagraphStyle()) {
        if (auto* level = DynamicCast<NonDocumentListLevelStyle>(style->GetListLevelStyle())) {
            bool scaled = false;
            double size = level->GetBulletOrNumberFontSize(&scaled);
            std::u16string signature = u"list";
            // The values go into one string with separators, so neighbouring numbers cannot run
            // together. A list type 2 starting at 1 begins "list|2.000000|1.000000|".
            for (double value : { static_cast<double>(level->GetListType()), static_cast<double>(level->GetStartAt()),
                     static_cast<double>(level->GetMask()), size, scaled ? 1.0 : 0.0,
                     static_cast<double>(level->GetBulletOrNumberColor_()), level->HasBulletImage() ? 1.0 : 0.0 })
                signature += u'|' + std::u16string(String::CreateFromUTF8Lossy(std::to_string(value))->View());
            // The markers "c" and "f" tell a bullet character from a font name when only one of
            // them is present.
            if (String* character = level->GetBulletChar())
                signature += u"|c" + std::u16string(character->View());
            if (String* font = level->GetBulletFontName())
                signature += u"|f" + std::u16string(font->View());
            for (char16_t c : signature) {
                // Both halves of the character are stored, low byte first: U+2022 becomes 0x22,
                // 0x20. Keeping one byte alone would make different bullets look equal.
                described.paragraphStyle.push_back(static_cast<uint8_t>(c & 0xFF));
                described.paragraphStyle.push_back(static_cast<uint8_t>(c >> 8));
            }
        }
    }
    for (uint32_t i = 0; i < paragraph.GetObjectCount(); ++i) {
        auto* run = DynamicCast<TextRun>(paragraph.GetObject(i));
        if (!run)
            continue;
        // The link is part of the run's look, so changing where a link leads counts as a
        // formatting change.
        WriterRunStyle style { InfoBytes(run->GetCharacterStyle(), context), run->GetHyperlink() };
        size_t index = described.styles.size();
        described.styles.push_back(std::move(style));
        std::u16string_view text = run->GetText_() ? run->GetText_()->View() : std::u16string_view();
        if (text.empty()) {
            // An empty run sets the end style, and a later run with text clears it again below, so
            // it survives only when it closes the paragraph.
            described.endStyle = index;
            continue;
        }
        described.endStyle.reset();
        described.text += text;
        // Keeps styleOfChar as long as text; the comparisons index both with the same position.
        described.styleOfChar.insert(described.styleOfChar.end(), text.size(), index);
    }
    return described;
}

std::vector<Paragraph1*> ModelParagraphs(EmbeddedDocument* document)
{
    std::vector<Paragraph1*> paragraphs;
    DocumentContent* content = document ? document->GetDocumentContent() : nullptr;
    // Paragraphs come from the content's first section alone. A null document or one without that
    // section gives an empty list, which SetShapeText treats as no text.
    auto* section = content ? DynamicCast<Section1>(content->GetObject(0)) : nullptr;
    for (uint32_t i = 0, count = section ? section->GetObjectCount() : 0; i < count; ++i) {
        if (auto* paragraph = DynamicCast<Paragraph1>(section->GetObject(i)))
            paragraphs.push_back(paragraph);
    }
    return paragraphs;
}

// The body as the reader sees it now: the shape read again through set-up
// helpers of its part and the part's parents. Null when it cannot be read.
RefPtr<EmbeddedDocument> ReadBodyAgain(
    PPTXDocument& package, PPTXSlideBase& part, XMLTag& shape, PresentationDocument* presentation)
{
    std::vector<PPTXSlideBase*> chain;
    // Collected from the part upwards, so entry 0 is the part itself and the last entry its
    // farthest parent.
    for (PPTXSlideBase* at = &part; at && chain.size() < kMaxHelperChain; at = at->GetParent(package))
        chain.push_back(at);
    RefPtr<PPTXSetupShapeHelper> helper;
    // Built from the farthest parent down, because each helper takes the one above it as its
    // parent. After the loop, helper is the part's own.
    for (size_t i = chain.size(); i-- > 0;) {
        XMLDocument* tree = chain[i]->GetXMLDocument(package);
        if (!tree || !tree->GetRootTag() || !chain[i]->GetPartName()) {
            // A parent that cannot be read is skipped and the next helper links past it; without
            // the part itself there is nothing to read.
            if (i == 0)
                return nullptr;
            continue;
        }
        helper = PPTXSetupShapeHelper::Create(package, String::Create(chain[i]->GetPartName()->View()),
            Ref<XMLDocument>(*tree), helper.get(), chain[i]->GetThemeXMLDocument(package));
        helper->SetPresentation(presentation);
        helper->SetNotesTextFields(false);
    }
    if (!helper)
        return nullptr;
    // The shape is read into a throwaway group that has no parent, so the reading does not show up
    // in the presentation.
    Ref<KelmoObjectGroup> scratch = KelmoObjectGroup::Create(nullptr, false);
    // A table cell is read with its table (its text takes the table's
    // style): the frame holding it, five levels up.
    XMLTag* read = &shape;
    if (PPTXSlideXML::Local(shape) == u"tc") {
        XMLDocument* own = part.GetXMLDocument(package);
        XMLTag* root = own ? own->GetRootTag() : nullptr;
        // The five steps up from "tc" are "tr", "tbl", "graphicData", "graphic" and
        // "graphicFrame". Tags are searched from the root here, so the cell must be part of the
        // part's tree.
        for (int up = 0; up < 5 && read && root; ++up) {
            XMLTag* parent = nullptr;
            read = root->FindSubTagIndex(read, parent) >= 0 ? parent : nullptr;
        }
        // Any other nesting would read an unrelated element, so the reading is given up.
        if (!read || PPTXSlideXML::Local(*read) != u"graphicFrame")
            return nullptr;
    }
    auto* graphic = DynamicCast<KelmoGraphicObjectBase>(
        OpenXMLReaderWriter::AddShapeToContainer(*helper, read, *scratch, nullptr));
    // The frame gave a whole table, so graphic is cleared and then set to the rectangle of the one
    // cell read from this very tag. Cells are told apart by tag identity, not by text or position.
    if (auto* table = read != &shape ? DynamicCast<KelmoTable>(graphic) : nullptr) {
        graphic = nullptr;
        for (uint32_t r = 0; r < table->GetRowCount() && !graphic; ++r)
            for (uint32_t c = 0; c < table->GetRow(r)->GetCellCount() && !graphic; ++c)
                if (KelmoCell* cell = table->GetRow(r)->GetCell(c); cell->m_pXMLCellTag.get() == &shape)
                    graphic = cell->GetRectangle();
    }
    RefPtr<KelmoDocumentObject> text = graphic ? graphic->GetEmbeddedText(false) : nullptr;
    // The reference returned keeps the document alive after the scratch group is gone.
    return text ? RefPtr<EmbeddedDocument>(DynamicCast<EmbeddedDocument>(text->GetEmbeddedDocument())) : nullptr;
}

// ---- Writing a paragraph from the model ----

class ParagraphWriter {
public:
    // The package, the part and the names are held by reference and must outlive the writer. One
    // writer serves a whole SetShapeText call, so pictures and addresses are shared between its
    // paragraphs.
    ParagraphWriter(PPTXDocument& package, PPTXSlideBase& part, PPTXSlideXML& names)
        : m_package(package),
          m_part(part),
          m_names(names)
    {
    }

    // A new "a:p" for the paragraph; old is the XML it replaces (its
    // language and, with an equal paragraph style, its own properties stay).
    // The language new runs take when the paragraph they replace has none
    // (a paragraph added between others).
    void SetFallbackLanguage(RefPtr<String> language) { m_fallbackLanguage = std::move(language); }
    // The presentation slide jumps are found in (borrowed, may be null).
    void SetPresentation(PresentationDocument* presentation) { m_presentation = presentation; }
    // Lets SetShapeText look for a fallback language before it writes a paragraph.
    static RefPtr<String> LanguageOf(const XMLTag* paragraph) { return OldLanguage(paragraph); }

    // The field a run still shows: the one the reader read it from, while
    // its text is what the field showed; null once the text changed.
    const PPTXTextField* ShownField(const TextRun& run) const
    {
        // Fields are remembered by the mirror of the presentation, so without a presentation no
        // run counts as a field.
        auto* mirror
            = m_presentation ? DynamicCast<PPTXPresentationMirror>(m_presentation->m_pPPTXMirror.get()) : nullptr;
        auto* field = mirror ? DynamicCast<PPTXTextField>(mirror->GetTextField(run)) : nullptr;
        String* text = run.GetText_();
        // Once the user edits the text, the run no longer matches what the field showed and is
        // written as plain text.
        return field && text && text->Length() && field->GetShownText().View() == text->View() ? field : nullptr;
    }

    // Builds the paragraph in the schema's order: properties, then runs, breaks and fields, then
    // the end properties. Nothing is attached to the body here; the caller places the result. Old
    // is still read while writing, so it must not be deleted before this returns.
    Ref<XMLTag> Write(const WriterParagraph& described, const WriterParagraph* oldDescribed, const XMLTag* old)
    {
        Ref<XMLTag> p = NewTag(u"p");
        Paragraph1& paragraph = *described.paragraph;
        const XMLTag* oldProperties = old ? PPTXSlideXML::Child(*old, m_names.A(u"pPr")) : nullptr;
        // Equal style bytes mean the old properties still hold, so they are cloned, including
        // anything the model does not represent. If the old paragraph had none, none are written.
        if (old && oldDescribed && oldDescribed->paragraphStyle == described.paragraphStyle) {
            if (oldProperties)
                p->AddTag(oldProperties->Clone(), true);
        } else if (ParagraphStyleBase* style = paragraph.GetParagraphStyle())
            p->AddTag(ParagraphProperties(*style), true);
        // Set before the first run is written, because RunProperties takes the language from this
        // member.
        m_language = OldLanguage(old);
        if (!m_language)
            m_language = m_fallbackLanguage;
        const TextRun* endRun = nullptr;
        for (uint32_t i = 0; i < paragraph.GetObjectCount(); ++i) {
            auto* run = DynamicCast<TextRun>(paragraph.GetObject(i));
            if (!run)
                continue;
            std::u16string_view text = run->GetText_() ? run->GetText_()->View() : std::u16string_view();
            if (text.empty()) {
                // Holds the last text run only while that run is empty: a later run with
                // characters clears it. Empty runs earlier in the paragraph leave nothing in the
                // file.
                endRun = run;
                continue;
            }
            endRun = nullptr;
            if (const PPTXTextField* field = ShownField(*run)) {
                p->AddTag(Field(*field, *run), true);
                continue;
            }
            // A line separator in the model is a line break in the file.
            size_t start = 0;
            // The loop goes one step past the last character so that the final stretch is written
            // too. For "ab", a separator and "cd", position 2 writes "ab" and a break, and
            // position 5 writes "cd".
            for (size_t at = 0; at <= text.size(); ++at) {
                bool lineEnd = at < text.size() && (text[at] == u'\u2028' || text[at] == u'\v');
                if (at < text.size() && !lineEnd)
                    continue;
                // Skips empty stretches, so two separators in a row give two breaks with no empty
                // run between them.
                if (at > start) {
                    Ref<XMLTag> r = NewTag(u"r");
                    r->AddTag(RunProperties(*run, u"rPr"), true);
                    XMLTag* t = r->CreateSubTag(String::Create(m_names.A(u"t")).get(), false);
                    t->SetCText(String::Create(text.substr(start, at - start)).get());
                    p->AddTag(std::move(r), true);
                }
                if (lineEnd) {
                    Ref<XMLTag> br = NewTag(u"br");
                    // The break carries the run's properties too, since they set the height of its
                    // line.
                    br->AddTag(RunProperties(*run, u"rPr"), true);
                    p->AddTag(std::move(br), true);
                }
                start = at + 1;
            }
        }
        const XMLTag* oldEnd = old ? PPTXSlideXML::Child(*old, m_names.A(u"endParaRPr")) : nullptr;
        // Compared by value, because the two indices point into different style lists.
        bool endAlike = oldDescribed && oldDescribed->endStyle && described.endStyle
            && oldDescribed->styles[*oldDescribed->endStyle] == described.styles[*described.endStyle];
        // The old end properties are kept when the model's closing run looks the same, or when the
        // model has no closing run to say otherwise. New ones are written for a closing run that
        // differs, or when there were none before.
        if (oldEnd && (endAlike || !endRun))
            p->AddTag(oldEnd->Clone(), true);
        else if (endRun)
            p->AddTag(RunProperties(*endRun, u"endParaRPr"), true);
        return p;
    }

private:
    Ref<XMLTag> NewTag(std::u16string_view local) const
    {
        return XMLTag::Create(String::Create(m_names.A(local)).get(), false, false);
    }

    // The field again with the run's properties: its attributes, its own
    // paragraph properties and its stored text stay.
    Ref<XMLTag> Field(const PPTXTextField& field, const TextRun& run) const
    {
        const XMLTag& element = field.GetElement();
        Ref<XMLTag> fld = NewTag(u"fld");
        // The attributes carry the field's type and id, without which it would no longer update.
        for (uint32_t i = 0; i < element.GetAttributeCount(); ++i)
            fld->DoAddAttribute(element.GetAttribute(i)->Clone());
        // Added before the loop so that "a:rPr" precedes "a:pPr" and "a:t", as the schema orders
        // them.
        fld->AddTag(RunProperties(run, u"rPr"), true);
        const XMLTag* stored = nullptr;
        for (uint32_t i = 0; i < element.GetSubTagCount(); ++i) {
            XMLTag* child = element.GetSubTag(i);
            std::u16string_view local = PPTXSlideXML::Local(*child);
            if (local == u"pPr") {
                Ref<XMLTag> properties = NewTag(u"pPr");
                for (uint32_t a = 0; a < child->GetAttributeCount(); ++a)
                    properties->DoAddAttribute(child->GetAttribute(a)->Clone());
                fld->AddTag(std::move(properties), true);
            } else if (local == u"t") {
                stored = child;
            }
        }
        XMLTag* t = fld->CreateSubTag(String::Create(m_names.A(u"t")).get(), false);
        // The text stored in the file is preferred to the run's text, because the reader may show
        // a field differently from what is stored, for example as the current slide number.
        t->SetCText(stored ? stored->GetCTextNow(true).get() : run.GetText_());
        return fld;
    }

    // Finds the first language named by a run, a field or the end properties, in document order;
    // line breaks are not consulted. Null means that none names one.
    static RefPtr<String> OldLanguage(const XMLTag* old)
    {
        for (uint32_t i = 0, count = old ? old->GetSubTagCount() : 0; i < count; ++i) {
            XMLTag* child = old->GetSubTag(i);
            std::u16string_view local = PPTXSlideXML::Local(*child);
            if (local != u"r" && local != u"fld" && local != u"endParaRPr")
                continue;
            // "a:endParaRPr" is itself the properties element, while runs and fields hold theirs
            // in an "a:rPr" child.
            XMLTag* properties = local == u"endParaRPr" ? child : nullptr;
            for (uint32_t c = 0; !properties && c < child->GetSubTagCount(); ++c) {
                if (PPTXSlideXML::Local(*child->GetSubTag(c)) == u"rPr")
                    properties = child->GetSubTag(c);
            }
            if (RefPtr<String> language = properties ? properties->GetUnquotedAttributeValue(KSTR("lang")) : nullptr)
                return language;
        }
        return nullptr;
    }

    // Wraps the colour in an element of the given name, so the same code serves "solidFill" for
    // text and "buClr" for bullets.
    void Color(XMLTag& parent, std::u16string_view local, uint32_t color) const
    {
        Ref<XMLTag> fill = NewTag(local);
        Ref<XMLTag> rgb = NewTag(u"srgbClr");
        PPTXSlideXML::SetAttribute(*rgb, u"val", PPTXSlideXML::Hex(color));
        // The low byte is the alpha. It is written in thousandths of a percent and left out when
        // opaque: 0x80 gives 128 * 100000 / 255 = 50196. The widening to int64_t keeps the product
        // from overflowing.
        uint32_t alpha = color & 0xFF;
        if (alpha != 0xFF) {
            Ref<XMLTag> share = NewTag(u"alpha");
            PPTXSlideXML::SetAttribute(*share, u"val", static_cast<int64_t>(alpha) * 100000 / 255);
            rgb->AddTag(std::move(share), true);
        }
        fill->AddTag(std::move(rgb), true);
        parent.AddTag(std::move(fill), true);
    }

    // The caller scales the value to the file's unit: thousandths of a percent for "spcPct",
    // hundredths of a point for "spcPts".
    Ref<XMLTag> Spacing(std::u16string_view local, bool percentage, double value) const
    {
        Ref<XMLTag> spacing = NewTag(local);
        Ref<XMLTag> amount = NewTag(percentage ? u"spcPct" : u"spcPts");
        PPTXSlideXML::SetAttribute(*amount, u"val", WriterTruncate(value));
        spacing->AddTag(std::move(amount), true);
        return spacing;
    }

    Ref<XMLTag> ParagraphProperties(const ParagraphStyleBase& style) const
    {
        Ref<XMLTag> pPr = NewTag(u"pPr");
        // Properties are written only where the style has the matching bit; the rest stay absent,
        // so the file keeps inheriting them from the list style or a parent.
        MarginInfo* margins = style.HasBits(ParagraphStyleBase::kMarginInfo) ? style.GetMarginInfo_() : nullptr;
        if (margins && margins->HasBits(MarginInfo::kLeft))
            PPTXSlideXML::SetAttribute(*pPr, u"marL", WriterRound(margins->GetLeftMargin_() * kWriterEMUPerInch));
        if (margins && margins->HasBits(MarginInfo::kRight))
            PPTXSlideXML::SetAttribute(*pPr, u"marR", WriterRound(margins->GetRightMargin_() * kWriterEMUPerInch));
        // Level 0 is the default when the attribute is absent, so it is not written.
        if (style.GetListIndentLevel_() > 0)
            PPTXSlideXML::SetAttribute(*pPr, u"lvl", static_cast<int64_t>(style.GetListIndentLevel_()));
        if (style.HasBits(ParagraphStyleBase::kFirstLineOffset))
            PPTXSlideXML::SetAttribute(*pPr, u"indent", WriterRound(style.GetFirstLineOffset_() * kWriterEMUPerInch));
        if (style.HasBits(ParagraphStyleBase::kAlignment)) {
            static constexpr std::u16string_view kAlignments[] = { u"l", u"ctr", u"r", u"just", u"dist" };
            int32_t alignment = style.GetAlignment_();
            // The model's alignment is the index into the table; a value outside 0 to 4 falls back
            // to "l" instead of reading past its end.
            PPTXSlideXML::SetAttribute(*pPr, u"algn", kAlignments[alignment >= 0 && alignment <= 4 ? alignment : 0]);
        }
        // From here on the children follow the order the schema demands: line spacing, space
        // before, space after, then bullets. A multiple of 1.5 gives 150000, and 12 points give
        // 1200.
        if (LineSpacing* spacing
            = style.HasBits(ParagraphStyleBase::kLineSpacing) ? style.GetLineSpacing_() : nullptr) {
            bool multiple = spacing->GetLineSpacingType() == LineSpacing::kMultiple;
            pPr->AddTag(Spacing(u"lnSpc", multiple,
                            multiple ? spacing->GetMultipler_() * 100000 : spacing->GetPointSize() * 100),
                true);
        }
        // A margin that is not a share is in inches, and 7200 is the number of hundredths of a
        // point in one: 0.5 gives 3600.
        if (margins && margins->HasBits(MarginInfo::kTop)) {
            bool share = margins->GetTopMarginIsPercentage_();
            pPr->AddTag(Spacing(u"spcBef", share,
                            share ? margins->GetTopMarginPercentage_() * 100000 : margins->GetTopMargin_() * 7200),
                true);
        }
        if (margins && margins->HasBits(MarginInfo::kBottom)) {
            bool share = margins->GetBottomMarginIsPercentage_();
            pPr->AddTag(
                Spacing(u"spcAft", share,
                    share ? margins->GetBottomMarginPercentage_() * 100000 : margins->GetBottomMargin_() * 7200),
                true);
        }
        Bullets(*pPr, style);
        return pPr;
    }

    // Writes the children in the schema's order: colour, size, font, then the bullet itself. The
    // steps must not be swapped, and each kind of bullet ends the method once its element is
    // added.
    void Bullets(XMLTag& pPr, const ParagraphStyleBase& style) const
    {
        auto* level = DynamicCast<NonDocumentListLevelStyle>(style.GetListLevelStyle());
        if (!level)
            return;
        int32_t type = level->GetListType();
        // Type 0 says nothing about the bullet, so nothing is written and the inherited one
        // applies. Type 1 differs: it writes "buNone", which switches an inherited bullet off.
        if (type == 0)
            return;
        if (type == 1) {
            pPr.AddTag(NewTag(u"buNone"), true);
            return;
        }
        // A picture bullet names its picture by this part's relationship;
        // one it cannot name leaves the inherited bullet in force.
        RefPtr<String> pictureId;
        // Resolved before any child is added, so that giving up leaves no half-written bullet
        // behind.
        if (level->HasBulletImage()) {
            pictureId = BulletPictureId(level->GetLowLevelListBulletImage());
            if (!pictureId)
                return;
        }
        uint32_t color = level->GetBulletOrNumberColor_();
        // A picture takes no colour, and a colour with zero alpha is treated as not set.
        if (!pictureId && level->HasBits(ListLevelStyleBase::kBulletColor) && (color & 0xFF))
            Color(pPr, u"buClr", color);
        if (level->HasBits(ListLevelStyleBase::kBulletSize)) {
            bool scaled = false;
            double size = level->GetBulletOrNumberFontSize(&scaled);
            if (size != 0) {
                // A scaled size is a share of the text size, so 0.75 becomes 75000; otherwise it
                // is in points, so 14 becomes 1400.
                Ref<XMLTag> tag = NewTag(scaled ? u"buSzPct" : u"buSzPts");
                PPTXSlideXML::SetAttribute(*tag, u"val", WriterTruncate(size * (scaled ? 100000 : 100)));
                pPr.AddTag(std::move(tag), true);
            }
        }
        if (pictureId) {
            Ref<XMLTag> tag = NewTag(u"buBlip");
            Ref<XMLTag> blip = NewTag(u"blip");
            blip->SetAttributeEx(String::Create(m_names.R(u"embed")).get(), pictureId.get(), true, true);
            tag->AddTag(std::move(blip), true);
            pPr.AddTag(std::move(tag), true);
            return;
        }
        if (String* font = level->GetBulletFontName(); font && font->Length()) {
            Ref<XMLTag> tag = NewTag(u"buFont");
            PPTXSlideXML::SetAttribute(*tag, u"typeface", font->View());
            pPr.AddTag(std::move(tag), true);
        }
        if (type == 2) {
            Ref<XMLTag> tag = NewTag(u"buChar");
            String* character = level->GetBulletChar();
            // The "char" attribute is required, so a missing or empty character is replaced by a
            // round bullet.
            PPTXSlideXML::SetAttribute(
                *tag, u"char", character && character->Length() ? character->View() : std::u16string_view(u"\u2022"));
            pPr.AddTag(std::move(tag), true);
            return;
        }
        Ref<XMLTag> tag = NewTag(u"buAutoNum");
        PPTXSlideXML::SetAttribute(*tag, u"type", OpenXMLReaderWriter::PresentationListTypeToBuAutoNum(type)->View());
        // 1 is what a missing attribute means, and 32767 is the highest start the schema allows;
        // for a larger value the attribute is left out.
        if (level->GetStartAt() != 1 && level->GetStartAt() <= 32767)
            PPTXSlideXML::SetAttribute(*tag, u"startAt", static_cast<int64_t>(level->GetStartAt()));
        pPr.AddTag(std::move(tag), true);
    }

    // The id this part names the bullet's picture by: the kept one when it
    // leads here to the same bytes, else a relationship made once per
    // picture for this writer; null when neither can be had.
    RefPtr<String> BulletPictureId(Object* record) const
    {
        // A record of another type, or one without picture bytes, yields null, and Bullets then
        // writes no bullet at all.
        auto* bullet = DynamicCast<LowLevelPPTXListBulletImage>(record);
        RefPtr<ImageAttributes1> picture = bullet ? bullet->GetImage() : nullptr;
        Data* bytes = picture ? picture->GetData() : nullptr;
        if (!bytes || bytes->IsEmpty())
            return nullptr;
        // Matched by the identity of the data object, not by its content. This saves adding the
        // same picture again for each paragraph of a list.
        for (const auto& [made, id] : m_madePictures) {
            if (made == bytes)
                return id;
        }
        RefPtr<String> kept = bullet->GetEmbedId();
        // The id is checked against this part because ids are local to a part: in text copied from
        // another slide, the same id may name something else here.
        if (kept && kept->Length() && PPTXHelper::RelationshipHoldsPicture(m_part, m_package, *kept, *bytes))
            return kept;
        PPTXImageInput input { Ref<Data>(*bytes), PPTXHelper::ImageTypeOfBytes(*bytes), nullptr };
        RefPtr<String> id = PPTXHelper::AddPictureRelationship(m_part, m_package, input);
        // A failure is not remembered, so a later paragraph with the same picture tries again.
        if (id)
            m_madePictures.emplace_back(bytes, id);
        return id;
    }

    // Serves runs, breaks and fields as "rPr" and the paragraph's end as "endParaRPr". Attributes
    // the style does not set are left out and stay inherited. The children must come in the
    // schema's order: fill, fonts, then the link.
    Ref<XMLTag> RunProperties(const TextRun& run, std::u16string_view local) const
    {
        Ref<XMLTag> properties = NewTag(local);
        if (m_language)
            PPTXSlideXML::SetAttribute(*properties, u"lang", m_language->View());
        const CharacterStyle* style = run.GetCharacterStyle();
        auto* link = DynamicCast<PresentationHyperlink>(run.GetHyperlink());
        if (style) {
            // Sizes are in hundredths of a point: 18 becomes 1800. Zero or less is not written, so
            // the size stays inherited.
            if (style->HasBits(CharacterStyle::kFontSize) && style->GetFontSize_() > 0)
                PPTXSlideXML::SetAttribute(*properties, u"sz", WriterTruncate(style->GetFontSize_() * 100));
            if (style->HasBits(CharacterStyle::kBold))
                PPTXSlideXML::SetAttribute(*properties, u"b", style->GetBold_() ? u"1" : u"0");
            if (style->HasBits(CharacterStyle::kItalic))
                PPTXSlideXML::SetAttribute(*properties, u"i", style->GetItalic_() ? u"1" : u"0");
            // A link's underline is the link's own look.
            if (style->HasBits(CharacterStyle::kUnderline) && !link)
                PPTXSlideXML::SetAttribute(*properties, u"u", style->GetUnderline_() ? u"sng" : u"none");
            // Once the bit is set, an explicit "noStrike" is written when neither form is on,
            // which overrides an inherited strike. Caps, bold and italic turn inherited values off
            // in the same way.
            if (style->HasBits(CharacterStyle::kStrikethrough))
                PPTXSlideXML::SetAttribute(*properties, u"strike",
                    style->GetDoubleStrikethrough_()       ? u"dblStrike"
                        : style->GetSingleStrikethrough_() ? u"sngStrike"
                                                           : u"noStrike");
            if (style->HasBits(CharacterStyle::kCaps))
                PPTXSlideXML::SetAttribute(*properties, u"cap",
                    style->GetAllCaps_()         ? u"all"
                        : style->GetSmallCaps_() ? u"small"
                                                 : u"none");
            // A share of the font size in thousandths of a percent: 0.3 becomes 30000 and lowered
            // text is negative.
            if (style->HasBits(CharacterStyle::kSuperSubscript) && style->GetBaseline_() != 0)
                PPTXSlideXML::SetAttribute(*properties, u"baseline", WriterRound(style->GetBaseline_() * 100000));
            uint32_t color = style->GetTextColor_();
            // A fully transparent or unresolved colour is not written, so the run goes on
            // inheriting its colour.
            if (style->HasBits(CharacterStyle::kTextColor) && (color & 0xFF)
                && color != OpenXMLReaderWriter::kUnresolvedColor)
                Color(*properties, u"solidFill", color);
            if (style->HasBits(CharacterStyle::kFontName)) {
                // The "+mj-lt" and "+mn-lt" names stand for the theme's heading and body fonts.
                // Writing them instead of the font's name keeps the text following the theme when
                // it changes; they win over an explicit name.
                std::u16string_view face = style->GetUseThemeHeadingFont_() ? u"+mj-lt"
                    : style->GetUseThemeBodyFont_()                         ? u"+mn-lt"
                    : style->GetFontName_()                                 ? style->GetFontName_()->View()
                                                                            : std::u16string_view();
                if (!face.empty()) {
                    for (std::u16string_view script : { u"latin", u"cs" }) {
                        Ref<XMLTag> font = NewTag(script);
                        PPTXSlideXML::SetAttribute(*font, u"typeface", face);
                        properties->AddTag(std::move(font), true);
                    }
                }
            }
        }
        // Links are left off the end properties, where there is no text to click.
        if (link && local == u"rPr")
            HyperlinkClick(*properties, *link);
        return properties;
    }

    // The id under which this part names the slide a jump's GUID finds: the
    // kept one when it leads there, else another slide relationship of the
    // part that does, else a new one. Without a slide to find (no GUID or
    // presentation), the kept id as it stands.
    RefPtr<String> SlideJumpId(const PresentationHyperlink& link, String* kept) const
    {
        PPTXPresentation* deck = m_package.GetPresentation();
        PPTXSlideBase* target = nullptr;
        // The slide's index is found in the model but used in the file's slide list, so the two
        // must have the same number of slides for it to mean the same slide.
        if (m_presentation && link.GetSlideGUID() && deck
            && deck->GetSlideCount() == m_presentation->GetSlides().size()) {
            int index = link.GetSlideIndex(*m_presentation);
            target = index >= 0 ? deck->GetSlide(static_cast<uint32_t>(index)) : nullptr;
        }
        // Kept may be null here, and the null result makes HyperlinkClick drop the link.
        if (!target || !target->GetPartName())
            return kept;
        Relationships* relationships = m_part.GetRelationships(m_package);
        if (!relationships)
            return nullptr;
        // Part names may come with or without a leading slash, so one is stripped from both sides
        // before comparing: "/ppt/slides/slide2.xml" equals "ppt/slides/slide2.xml".
        auto key = [](std::u16string_view name) { return name.substr(!name.empty() && name.front() == u'/' ? 1 : 0); };
        std::u16string_view wanted = key(target->GetPartName()->View());
        auto leadsThere = [&](Relationship* relationship) {
            // An external relationship has no part to resolve, and one of another type must not be
            // taken for a slide even if its target matches.
            if (!relationship || relationship->IsExternal() || !relationship->GetType()
                || relationship->GetType()->View() != PPTXNames::kSlideType)
                return false;
            RefPtr<String> name = OpenXMLDocument::ResolveTarget(m_part.GetPartName(), *relationship);
            return name && key(name->View()) == wanted;
        };
        // Relationships are reused where possible, so writing the same text repeatedly does not
        // add a new one each time.
        if (kept && leadsThere(relationships->FindRelationshipForID(kept)))
            return kept;
        for (uint32_t i = 0; i < relationships->GetCount(); ++i) {
            Relationship* relationship = relationships->GetRelationshipAt(i);
            if (leadsThere(relationship) && relationship->GetId())
                return relationship->GetId();
        }
        relationships->GetOrCreateXMLDocument();
        // The target is written relative to this part, which is how relationship targets within a
        // package are usually stored.
        RefPtr<String> id = relationships->AddRelationship(String::Create(PPTXNames::kSlideType).get(),
            PPTXRelationships::TargetFromPartToPart(m_part.GetPartName(), target->GetPartName()).get());
        // Relationships are saved apart from the part's own XML, so they need their own change
        // mark; MarkChanged in SetShapeText is made for the part.
        if (id)
            m_part.MarkRelationshipsChanged();
        return id;
    }

    // A new external hyperlink relationship of the part, reused for the
    // same address within one writer; null when none can be made.
    RefPtr<String> NewAddressRelationship(const String& url) const
    {
        // Two runs with the same new address share one relationship. The match is exact, so
        // addresses differing in case get one each.
        for (const auto& [address, id] : m_madeAddresses) {
            if (address == url.View())
                return id;
        }
        Relationships* relationships = m_part.GetRelationships(m_package);
        if (!relationships)
            return nullptr;
        relationships->GetOrCreateXMLDocument();
        RefPtr<String> id = PPTXRelationships::AddExternalRelationship(
            *relationships, String::Create(OpenXMLRelationshipTypes::kHyperlink).get(), &url);
        if (id) {
            m_part.MarkRelationshipsChanged();
            m_madeAddresses.emplace_back(std::u16string(url.View()), id);
        }
        return id;
    }

    // The link's relationship is this part's: its kept id when it names
    // one here, else a new one for an address; jumps within the show need
    // none.
    void HyperlinkClick(XMLTag& properties, const PresentationHyperlink& link) const
    {
        // In the same order as the link types from kTypeFirstSlide to kTypePreviousSlide;
        // HyperlinkClick subtracts the first to get the index, so the two orders must change
        // together.
        static constexpr std::u16string_view kJumps[]
            = { u"ppaction://hlinkshowjump?jump=firstslide", u"ppaction://hlinkshowjump?jump=lastslide",
                  u"ppaction://hlinkshowjump?jump=nextslide", u"ppaction://hlinkshowjump?jump=previousslide" };
        int32_t type = link.GetType();
        std::u16string id;
        Relationships* relationships = m_part.GetRelationships(m_package);
        String* kept = link.GetSlidePPTXTargetId();
        // Stays null when the id is unknown in this part, for example after the text was copied
        // from another one.
        Relationship* found
            = kept && kept->Length() && relationships ? relationships->FindRelationshipForID(kept) : nullptr;
        if (found)
            id = kept->View();
        std::u16string_view action;
        if (type == PresentationHyperlink::kTypeURL) {
            // A link to an address this part names under no relationship
            // (new, copied from another part, or changed) gets its own.
            String* url = link.GetURL();
            // A link without an address keeps its relationship; otherwise the target must equal
            // the address, so an edited address does not go on using the old one.
            bool leads = found && (!url || (found->GetTarget() && found->GetTarget()->View() == url->View()));
            if (!leads) {
                found = nullptr;
                RefPtr<String> made = url && url->Length() ? NewAddressRelationship(*url) : nullptr;
                if (made && relationships)
                    found = relationships->FindRelationshipForID(made.get());
                // Without a relationship the link is dropped and the run stays as plain text,
                // since an id that names nothing would damage the file.
                if (!found)
                    return;
                id = made->View();
            }
            String* target = found->GetTarget();
            // An address without "://", such as "report.docx", is opened as a file and needs the
            // matching action.
            if (target && target->View().find(u"://") == std::u16string_view::npos)
                action = u"ppaction://hlinkfile";
        } else if (type >= PresentationHyperlink::kTypeFirstSlide
            && type <= PresentationHyperlink::kTypePreviousSlide) {
            action = kJumps[type - PresentationHyperlink::kTypeFirstSlide];
        } else if (type == PresentationHyperlink::kTypeSlide) {
            // The kept id is passed on only when it exists in this part.
            RefPtr<String> jump = SlideJumpId(link, found ? kept : nullptr);
            if (!jump)
                return;
            id = jump->View();
            action = u"ppaction://hlinksldjump";
        } else {
            // Link types with no counterpart here write no element.
            return;
        }
        Ref<XMLTag> click = NewTag(u"hlinkClick");
        PPTXSlideXML::SetAttribute(*click, m_names.R(u"id"), id);
        if (!action.empty())
            PPTXSlideXML::SetAttribute(*click, u"action", action);
        if (String* tip = link.GetScreenTip(); tip && tip->Length())
            PPTXSlideXML::SetAttribute(*click, u"tooltip", tip->View());
        properties.AddTag(std::move(click), true);
    }

    PPTXDocument& m_package;
    PPTXSlideBase& m_part;
    PPTXSlideXML& m_names;
    // The language of the paragraph being written, replaced at the start of each Write.
    RefPtr<String> m_language;
    // Used when the old paragraph names no language or there is no old paragraph; stays the same
    // across calls to Write.
    RefPtr<String> m_fallbackLanguage;
    // Filled by the const methods that write bullets, hence mutable. The data pointers are
    // borrowed, so the bullets' pictures must live as long as the writer.
    mutable std::vector<std::pair<Data*, RefPtr<String>>> m_madePictures;
    // Addresses given a relationship by this writer, with their ids; the text is copied, so it
    // does not depend on the link object.
    mutable std::vector<std::pair<std::u16string, RefPtr<String>>> m_madeAddresses;
    PresentationDocument* m_presentation = nullptr;
};

// The edit turning old into now when only characters changed: the common
// start and end keep their formatting and the new characters take the
// formatting of the one before them (else the one after). False when the
// change is more than that.
bool TextOnlyEdit(
    const WriterParagraph& old, const WriterParagraph& now, size_t* offset, size_t* length, std::u16string* inserted)
{
    // Paragraph properties lie outside what ReplaceParagraphText can change, so a difference there
    // calls for a full rewrite, as does a different end style.
    if (old.paragraphStyle != now.paragraphStyle)
        return false;
    if (old.endStyle.has_value() != now.endStyle.has_value()
        || (old.endStyle && !(old.styles[*old.endStyle] == now.styles[*now.endStyle])))
        return false;
    size_t prefix = 0;
    size_t limit = std::min(old.text.size(), now.text.size());
    // The formatting must match as well as the character, so a letter that was only made bold ends
    // the common start.
    while (prefix < limit && old.text[prefix] == now.text[prefix]
        && old.styles[old.styleOfChar[prefix]] == now.styles[now.styleOfChar[prefix]])
        ++prefix;
    size_t suffix = 0;
    // Bounded by limit - prefix so that the common end cannot overlap the common start. From "aa"
    // to "aaa" the prefix is 2, which leaves no suffix, and the edit inserts one "a" at offset 2.
    while (suffix < limit - prefix && old.text[old.text.size() - 1 - suffix] == now.text[now.text.size() - 1 - suffix]
        && old.styles[old.styleOfChar[old.text.size() - 1 - suffix]]
            == now.styles[now.styleOfChar[now.text.size() - 1 - suffix]])
        ++suffix;
    size_t added = now.text.size() - prefix - suffix;
    // The rule for the joined style mirrors how ReplaceParagraphText picks its run: the character
    // before, else the one after, else the end properties. If one changes, the other must follow,
    // or new text would be written with the wrong look. A pure deletion skips this check.
    if (added) {
        // The style the in-place edit gives new characters.
        const WriterRunStyle* joined = prefix ? &old.styles[old.styleOfChar[prefix - 1]]
            : prefix < old.text.size()        ? &old.styles[old.styleOfChar[prefix]]
            : old.endStyle                    ? &old.styles[*old.endStyle]
                                              : nullptr;
        if (!joined)
            return false;
        for (size_t i = prefix; i < prefix + added; ++i) {
            if (!(now.styles[now.styleOfChar[i]] == *joined))
                return false;
        }
    }
    *offset = prefix;
    *length = old.text.size() - prefix - suffix;
    *inserted = now.text.substr(prefix, added);
    // For "Hello" becoming "Help" in one style the result is offset 3, length 2 and "p".
    return true;
}

// The reader's text of a paragraph as the in-place editor counts it: line
// breaks one "\n" each.
std::u16string EditorText(std::u16string text)
{
    // Characters are swapped one for one, so offsets found by TextOnlyEdit stay correct.
    for (char16_t& c : text) {
        if (c == u'\u2028' || c == u'\v')
            c = u'\n';
    }
    return text;
}

} // namespace

RefPtr<NonDocumentListLevelGroup> PPTXModifier::SetupShapeTextListLevelGroup(
    PPTXDocument& package, PPTXSlideBase& part, XMLTag& shape, PresentationDocument* presentation)
{
    XMLDocument* tree = part.GetXMLDocument(package);
    XMLTag* root = tree ? tree->GetRootTag() : nullptr;
    if (!root || !root->HasName())
        return nullptr;
    // A copy of the shape, never placed in the tree, holding an empty body
    // when it has none: read as the reader reads it.
    Ref<XMLTag> copy = shape.Clone();
    // The body is looked up under the shape's own prefix, because its namespace is that of the
    // element holding it.
    std::u16string prefix = PPTXSlideXML::PrefixOf(shape);
    std::u16string bodyName = prefix.empty() ? std::u16string(u"txBody") : prefix + u":txBody";
    if (!PPTXSlideXML::Child(*copy, bodyName)) {
        PPTXSlideXML names(*root);
        XMLTag* body = PPTXSlideXML::GetOrCreate(
            *copy, bodyName, { { u"nvSpPr" }, { u"spPr" }, { u"style" }, { u"txBody" }, { u"extLst" } });
        const PPTXSlideXML::Order bodyOrder = { { u"bodyPr" }, { u"lstStyle" }, { u"p" }, { u"extLst" } };
        // Properties, list style and one empty paragraph give the reader a complete body to read,
        // without touching the real shape.
        PPTXSlideXML::GetOrCreate(*body, names.A(u"bodyPr"), bodyOrder);
        PPTXSlideXML::GetOrCreate(*body, names.A(u"lstStyle"), bodyOrder);
        PPTXSlideXML::GetOrCreate(*body, names.A(u"p"), bodyOrder);
    }
    RefPtr<EmbeddedDocument> read = ReadBodyAgain(package, part, *copy, presentation);
    // The group is held by its own reference, since the document read for it goes away on return.
    return read ? RefPtr<NonDocumentListLevelGroup>(DynamicCast<NonDocumentListLevelGroup>(read->GetListGroup()))
                : nullptr;
}

void PPTXModifier::SetShapeText(PPTXDocument& package, PPTXSlideBase& part, XMLTag& shape, EmbeddedDocument* document,
    PresentationDocument* presentation)
{
    XMLDocument* tree = part.GetXMLDocument(package);
    XMLTag* root = tree ? tree->GetRootTag() : nullptr;
    if (!root || !root->HasName())
        return;
    // The earlier setting is put back at the end, so a return added between here and there would
    // have to restore it too.
    bool previous = document ? document->SetInternalCallsAllowed(true) : false;
    PPTXSlideXML names(*root);
    // A slide shape holds its body as "p:txBody" but a table cell as "a:txBody", so the prefix is
    // taken from the shape instead of being assumed.
    std::u16string shapePrefix = PPTXSlideXML::PrefixOf(shape);
    std::u16string bodyName = shapePrefix.empty() ? std::u16string(u"txBody") : shapePrefix + u":txBody";
    XMLTag* body = PPTXSlideXML::Child(shape, bodyName);
    // Read before the body is touched, so that the description matches the paragraphs collected
    // below. The reference must last to the end, as the old descriptions borrow from it.
    RefPtr<EmbeddedDocument> before = body ? ReadBodyAgain(package, part, shape, presentation) : nullptr;
    const PPTXSlideXML::Order bodyOrder = { { u"bodyPr" }, { u"lstStyle" }, { u"p" }, { u"extLst" } };
    if (!body) {
        body = PPTXSlideXML::GetOrCreate(
            shape, bodyName, { { u"nvSpPr" }, { u"spPr" }, { u"style" }, { u"txBody" }, { u"extLst" } });
        PPTXSlideXML::GetOrCreate(*body, names.A(u"lstStyle"), bodyOrder);
    }
    // A body's properties are required; a kept body's list style is left as
    // it is, present or not.
    static constexpr std::u16string_view kBodyProperties[] = { u"bodyPr" };
    // Looked up by local name, so properties under another prefix are found and not added a second
    // time.
    if (!PPTXSlideXML::ChildByLocal(*body, kBodyProperties))
        PPTXSlideXML::GetOrCreate(*body, names.A(u"bodyPr"), bodyOrder);

    std::vector<XMLTag*> oldTags;
    for (uint32_t i = 0; i < body->GetSubTagCount(); ++i) {
        if (PPTXSlideXML::Local(*body->GetSubTag(i)) == u"p")
            oldTags.push_back(body->GetSubTag(i));
    }
    // One context describes both the old and the new paragraphs, so their style bytes can be
    // compared.
    Ref<DocSerializeHelper> context = DocSerializeHelper::Create(nullptr, false);
    std::vector<WriterParagraph> old;
    for (Paragraph1* paragraph : ModelParagraphs(before.get()))
        old.push_back(DescribeParagraph(*paragraph, *context));
    // Without a reading that matches the XML paragraph for paragraph, every
    // paragraph is written again.
    if (old.size() != oldTags.size())
        old.clear();
    std::vector<WriterParagraph> now;
    for (Paragraph1* paragraph : ModelParagraphs(document))
        now.push_back(DescribeParagraph(*paragraph, *context));

    // Zero when the old reading was discarded; prefix and suffix then stay 0 and the whole body
    // counts as changed.
    size_t keptTags = old.empty() ? 0 : oldTags.size();
    size_t prefix = 0;
    // With old paragraphs A, B, C and new ones A, X, C, prefix and suffix are both 1 and only the
    // middle pair is worked on. The equal ones are left exactly as they are.
    while (prefix < keptTags && prefix < now.size() && old[prefix] == now[prefix])
        ++prefix;
    size_t suffix = 0;
    // Both bounds subtract the prefix, so a paragraph already matched from the front is not
    // matched again from the back. From A, A to A the prefix is 1, the suffix 0, and one old tag
    // is deleted.
    while (suffix < keptTags - prefix && suffix < now.size() - prefix
        && old[keptTags - 1 - suffix] == now[now.size() - 1 - suffix])
        ++suffix;

    ParagraphWriter writer(package, part, names);
    writer.SetPresentation(presentation);
    // The first old paragraph that names a language sets the fallback for the added ones. It is
    // read now, before the loop starts deleting tags.
    for (XMLTag* tag : oldTags) {
        if (RefPtr<String> language = ParagraphWriter::LanguageOf(tag)) {
            writer.SetFallbackLanguage(language);
            break;
        }
    }
    size_t oldMiddle = oldTags.size() - prefix - suffix;
    size_t newMiddle = now.size() - prefix - suffix;
    // The changed stretch: a pair at the same place is edited in place when
    // only its characters changed, else replaced; the rest are removed or
    // added.
    XMLTag* anchor = suffix ? oldTags[oldTags.size() - suffix] : nullptr;
    // Where appended paragraphs go (before an extLst), found once and moved
    // along with each append, so a long text is not quadratic; forgotten
    // whenever a tag is removed.
    std::optional<uint32_t> appendAt;
    // Each old tag's place among the body's children, for replacing in
    // place while nothing has moved (the replacements come first).
    std::unordered_map<const XMLTag*, uint32_t> places;
    bool moved = false;
    // Runs over the longer side: positions in both are pairs, extra new paragraphs are added and
    // extra old ones deleted. Additions and deletions cannot both occur in one call.
    for (size_t i = 0; i < std::max(oldMiddle, newMiddle); ++i) {
        XMLTag* tag = i < oldMiddle ? oldTags[prefix + i] : nullptr;
        // Null when there is no usable reading, which rules out the in-place edit and makes Write
        // produce new paragraph properties.
        const WriterParagraph* was = tag && !old.empty() ? &old[prefix + i] : nullptr;
        if (i >= newMiddle) {
            body->DeleteSubTag(tag);
            appendAt.reset();
            // Deleting shifts the later children, so the indices in places no longer hold.
            moved = true;
            continue;
        }
        const WriterParagraph& paragraph = now[prefix + i];
        size_t offset = 0;
        size_t length = 0;
        std::u16string inserted;
        // The tests run from the cheap to the one that acts. The text comparison makes sure the
        // XML counts characters as the model does, since the offsets would otherwise hit the wrong
        // place. ReplaceParagraphText changes nothing when it refuses, so falling through to a
        // full rewrite is still possible.
        if (was && TextOnlyEdit(*was, paragraph, &offset, &length, &inserted)
            && EditorText(was->text) == PPTXModifier::GetParagraphText(*tag)
            && PPTXModifier::ReplaceParagraphText(part, *tag, offset, length, inserted))
            continue;
        // Written while the old tag is still in the body, because its language and properties are
        // copied from it.
        Ref<XMLTag> written = writer.Write(paragraph, was, tag);
        if (tag && !moved) {
            // Built once, on the first replacement. In-place edits and one-for-one replacements do
            // not shift the body's children, so the indices stay good until moved is set.
            if (places.empty())
                for (uint32_t c = 0; c < body->GetSubTagCount(); ++c)
                    places.emplace(body->GetSubTag(c), c);
            auto found = places.find(tag);
            // The tag found at that index is checked again, and a mismatch falls back to inserting
            // and deleting.
            if (found != places.end() && body->GetSubTag(found->second) == tag) {
                body->ReplaceSubTagAtIndex(found->second, std::move(written));
                continue;
            }
        }
        moved = true;
        XMLTag* place = tag ? tag : anchor;
        // -1 means there is nothing to insert in front of, so the paragraph is appended.
        int32_t index = place ? body->GetSubTagIndex(place) : -1;
        if (index < 0) {
            if (!appendAt) {
                // Starts as the child count and is lowered to the position of an "extLst", which
                // has to remain the body's last child.
                uint32_t at = body->GetSubTagCount();
                for (uint32_t c = 0; c < body->GetSubTagCount(); ++c) {
                    if (PPTXSlideXML::Local(*body->GetSubTag(c)) == u"extLst")
                        at = c;
                }
                appendAt = at;
            }
            body->InsertTag(std::move(written), *appendAt, true);
            // The next appended paragraph belongs right after this one.
            ++*appendAt;
        } else {
            // Inserting before the same anchor each time puts every added paragraph after the
            // previous one and keeps their order.
            body->InsertTag(std::move(written), static_cast<uint32_t>(index), true);
        }
        if (tag) {
            // Deleted after the insertion, because its position was what the new paragraph was
            // placed by.
            body->DeleteSubTag(tag);
            appendAt.reset();
        }
    }
    // A body keeps one paragraph.
    if (!PPTXSlideXML::Child(*body, names.A(u"p"))) {
        bool any = false;
        // The lookup above knows one prefix only, so paragraphs under another are searched for by
        // local name before an empty one is added.
        for (uint32_t i = 0; i < body->GetSubTagCount() && !any; ++i)
            any = PPTXSlideXML::Local(*body->GetSubTag(i)) == u"p";
        if (!any)
            PPTXSlideXML::GetOrCreate(*body, names.A(u"p"), bodyOrder);
    }
    // Set on every run that gets this far, even when all paragraphs turned out equal.
    part.MarkChanged();
    if (document)
        document->SetInternalCallsAllowed(previous);
}

} // namespace kelmo
