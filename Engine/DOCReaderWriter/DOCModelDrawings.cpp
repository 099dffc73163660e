/*
 * Builds model items along two paths. PictureItem decodes one Data-stream record per call and
 * keeps nothing, while DrawnObjectItem and TakeTextBoxes share the tables that Prepare fills once,
 * on first use, from the anchors and the two drawings. Both paths make their objects under a
 * temporary group and must detach them before that group is freed. SetupTextEffect serves both,
 * turning a shape's effect string into an embedded document. Objects and text boxes leave the
 * shared tables when they are handed out, so a second request for the same one finds nothing.
 */
#include "Engine/DOCReaderWriter/DOCModelDrawings.h"

#include "Engine/Base/Drawing/ImageAttributes1.h"
#include "Engine/DOC/DOCPicture.h"
#include "Engine/DOC/DOCTraverser.h"
#include "Engine/DOC/DocHelper.h"
#include "Engine/DOC/PICFAndOfficeArtData.h"
#include "Engine/DOC/SPRM.h"
#include "Engine/DOC/Spa.h"
#include "Engine/Document/Drawings/FloatingItem.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/EmbeddedDocument.h"
#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Engine/Document/Drawings/InlineItem.h"
#include "Engine/Document/Drawings/ObjectAnchor.h"
#include "Engine/DocumentBase/DocumentInfo_.h"
#include "Engine/OfficeBinary/OfficeArtSpContainer.h"
#include "Engine/OfficeDocument/Drawing/KelmoTextBoxInfo.h"
#include "Engine/OfficeDocument/Shapes/KelmoImage.h"
#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"
#include "Engine/OfficeDocument/Styles/KelmoLineStyle.h"
#include "Platform/Foundation/Exception.h"

#include <algorithm>

namespace kelmo {

namespace {

constexpr uint16_t kSprmCFDataPicture = 0x0806;
constexpr uint16_t kTextBoxId = 0x0080;
// The text-effect properties: the string, its size (16.16 points), its
// font, and the booleans (values in the low word, their use bits above).
constexpr uint16_t kTextEffectString = 0x00C0, kTextEffectSize = 0x00C3, kTextEffectFont = 0x00C5,
                   kTextEffectBooleans = 0x00FF;
constexpr uint32_t kEffectStrike = 1u << 0, kEffectSmallCaps = 1u << 1, kEffectUnderline = 1u << 3,
                   kEffectItalic = 1u << 4, kEffectBold = 1u << 5, kEffectOn = 1u << 14;
// The text-effect shape types (plain text to can down).
constexpr int32_t kFirstTextEffectType = 136, kLastTextEffectType = 175;
// Word's own bounds of a font size, in points.
constexpr double kLargestEffectSize = 1638;

// A picture object's picture: the kind and bytes, with the size it was
// drawn at in twips.
void SetPicture(KelmoImage& image, const DOCPictureBytes& picture, int16_t width, int16_t height)
{
    Ref<ImageAttributes1> attributes = ImageAttributes1::Create();
    attributes->m_type = picture.imageType;
    attributes->SetData(picture.bytes.get());
    // Prepare passes 0 for both, since the size of a drawn picture is known only from its anchor;
    // DrawnObjectItem fills them in later.
    attributes->m_uiOriginalWidth = width;
    attributes->m_uiOriginalHeight = height;
    image.SetImage(attributes.get());
}

const OfficeArtFOPTE* TextEffectProperty(const OfficeArtSpContainer& shape, uint16_t id)
{
    const OfficeArtFOPTE* found = nullptr;
    if (const OfficeArtFOPT* primary = shape.GetShapePrimaryOptions())
        found = primary->GetProperty(id);
    // The tertiary table is asked only for a property the primary one lacks, so a value in the
    // primary table wins.
    if (!found && shape.shapeTertiaryOptions1)
        found = static_cast<const OfficeArtPropertyBase&>(*shape.shapeTertiaryOptions1).GetProperty(id);
    return found;
}

// A complex text property as UTF-16 up to its first zero unit; an odd last
// byte is not a unit.
std::u16string TextEffectText(const OfficeArtFOPTE* entry)
{
    std::u16string out;
    if (!entry)
        return out;
    const std::span<const uint8_t> bytes = entry->GetComplexData();
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        // The low byte comes first: 0x41 0x00 gives the unit 0x0041, an A.
        const char16_t unit = static_cast<char16_t>(bytes[i] | bytes[i + 1] << 8);
        if (!unit)
            break;
        out.push_back(unit);
    }
    return out;
}

// A shaded fill (its kinds 4 to 8) as one colour for letters: halfway
// between its two colours, each white by default. False for another
// fill or a colour that is not plain red, green and blue.
bool ShadedLetterColor(const OfficeArtSpContainer& shape, uint32_t* rgba)
{
    const OfficeArtFOPT* table = shape.GetShapePrimaryOptions();
    const OfficeArtFOPTE* type = table ? table->GetProperty(0x0180) : nullptr;
    if (!type || type->op < 4 || type->op > 8)
        return false;
    const OfficeArtFOPTE* front = table->GetProperty(0x0181);
    const OfficeArtFOPTE* back = table->GetProperty(0x0183);
    const uint32_t a = front ? front->op : 0xFFFFFF, b = back ? back->op : 0xFFFFFF;
    if ((a | b) >> 24)
        return false;
    // Red sits in the lowest byte of a and b but in the highest of the result, whose low byte
    // stays 0 for the caller's opacity. With a = 0x0000FF and b left at white, red gives 255 and
    // green and blue (0 + 255) / 2 = 127, so the result is 0xFF7F7F00.
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8)
        out |= (((a >> shift & 0xFF) + (b >> shift & 0xFF)) / 2) << (24 - shift);
    *rgba = out;
    return true;
}

// A text-effect boolean: its value where its use bit is set, else off.
bool TextEffectFlag(const OfficeArtFOPTE* booleans, uint32_t bit)
{
    // The shift binds before the &. Bold, 0x20, is on only when op also holds 0x200000; an op of
    // 0x20 alone gives false.
    return booleans && (booleans->op & bit << 16) && (booleans->op & bit);
}

} // namespace

bool DOCModelDrawings::IsTextEffect(const OfficeArtSpContainer& shape)
{
    const OfficeArtFSP* fsp = shape.GetShapeProp();
    // A shape without a type record counts as type 0, outside the range, so its booleans decide.
    const int32_t spt = fsp ? fsp->GetInstance() : 0;
    if (spt >= kFirstTextEffectType && spt <= kLastTextEffectType)
        return true;
    return TextEffectFlag(TextEffectProperty(shape, kTextEffectBooleans), kEffectOn);
}

bool DOCModelDrawings::SetupTextEffect(const OfficeArtSpContainer& shape, KelmoGraphicObjectBase& graphic)
{
    if (!IsTextEffect(shape))
        return false;
    const std::u16string string = TextEffectText(TextEffectProperty(shape, kTextEffectString));
    // The string is tested first, so a shape with an empty one is not asked for its embedded text
    // at all.
    RefPtr<KelmoDocumentObject> text = string.empty() ? nullptr : graphic.GetEmbeddedText(true);
    if (!text)
        return false;
    // The shape's fill is that of its letters.
    uint32_t color = 0x000000FF;
    if (KelmoFillStyle* fill = graphic.GetFillStyle()) {
        // The colour keeps red, green and blue in its upper three bytes and the opacity in its
        // lowest. 0x336699FF at opacity 0.5 is masked to 0x33669900 and then gains 127, giving
        // 0x3366997F. A fill of a type other than 1 gives black letters at the fill's opacity.
        color = fill->GetFillType() == 1 ? (fill->GetColor_() & 0xFFFFFF00) : 0;
        uint32_t shaded = 0;
        if (fill->GetFillType() == 1 && ShadedLetterColor(shape, &shaded))
            color = shaded;
        color |= static_cast<uint32_t>(std::clamp(fill->GetOpacity(), 0.0, 1.0) * 255) & 0xFF;
        // Clearing the fill has to wait until its type, colour and opacity have been taken for the
        // letters, as these two calls overwrite them.
        fill->SetFillType_(0);
        fill->SetOpacity_(1);
    }
    // Its line outlines the letters, not the shape's box.
    if (KelmoLineStyle* line = graphic.GetLineStyle())
        line->SetHasLine_(false);
    Ref<CharacterStyle> style = CharacterStyle::Create();
    style->SetTextColor_(color);
    const std::u16string font = TextEffectText(TextEffectProperty(shape, kTextEffectFont));
    if (!font.empty())
        style->SetFontName_(String::Create(font).get());
    // The op of a complex entry is the length of its extra data, not a size, so such an entry is
    // passed over. Otherwise 0x00240000 is 36 points. A size of zero, below zero or above the
    // bound leaves the style's own size in place.
    if (const OfficeArtFOPTE* size = TextEffectProperty(shape, kTextEffectSize); size && !size->opid.fComplex) {
        const double points = static_cast<int32_t>(size->op) / 65536.0;
        if (points > 0 && points <= kLargestEffectSize)
            style->SetFontSize_(points, 1);
    }
    const OfficeArtFOPTE* booleans = TextEffectProperty(shape, kTextEffectBooleans);
    if (TextEffectFlag(booleans, kEffectBold))
        style->SetBold_(true);
    if (TextEffectFlag(booleans, kEffectItalic))
        style->SetItalic_(true);
    if (TextEffectFlag(booleans, kEffectUnderline))
        style->SetUnderline_(true);
    if (TextEffectFlag(booleans, kEffectStrike))
        style->SetStrikethroughStyle_(1);
    if (TextEffectFlag(booleans, kEffectSmallCaps))
        style->SetSmallCaps_(true);
    // The letters are a picture filling the shape's box in their own
    // proportions, the stretch boolean or not: as the files' other readers
    // draw them, a square box holds one line across its width.
    graphic.SetLetterFit_(2);
    Ref<EmbeddedDocument> document = EmbeddedDocument::Create();
    // The previous setting is put back after the paragraphs are built. A return added in between
    // would leave internal calls allowed on this document.
    const bool previous = document->SetInternalCallsAllowed(true);
    DocumentContent* content = document->GetDocumentContent();
    if (auto* section = content ? DynamicCast<Section1>(content->GetObject(0)) : nullptr) {
        // One paragraph per line of the string, none with a mark.
        size_t from = 0;
        // The <= lets a string ending in a break give a last, empty paragraph: "A\r" has size 2,
        // and the second pass starts at 2 with nothing left. "A\r\nB" gives two paragraphs, since
        // the pair counts as one break and the next pass starts at 3.
        while (from <= string.size()) {
            size_t to = string.find_first_of(u"\r\n", from);
            if (to == std::u16string::npos)
                to = string.size();
            Paragraph1* paragraph = section->NewParagraphEx(BaseChildObject1::kAppend, false);
            // An empty line keeps its paragraph but gets no run, which preserves the line count of
            // the effect.
            if (paragraph && to > from) {
                Ref<TextRun> run = TextRun::Create(string.substr(from, to - from));
                run->SetStyleClone(style.get());
                paragraph->AddObject_(std::move(run), BaseChildObject1::kAppend);
            }
            if (to == string.size())
                break;
            from = to + (string.compare(to, 2, u"\r\n") == 0 ? 2 : 1);
        }
    }
    document->SetInternalCallsAllowed(previous);
    // The text and its document are linked both ways, even when no section was found and the
    // document has no paragraphs from here.
    text->SetEmbeddedDocument_(document.get());
    document->SetEmbeddedText(text.get());
    text->SetTextAlignment_(4);
    return true;
}

double DOCModelDrawings::ScaledInches(int16_t goal, uint16_t scale)
{
    // The product is taken in 64 bits and its fraction dropped before the cut. A goal of 2880 at
    // scale 500 gives 1440 twips, or 1 inch. A result past 32767 wraps instead of stopping there:
    // 20000 at 2000 gives 40000, which becomes -25536.
    return static_cast<int16_t>(static_cast<int64_t>(goal) * scale / 1000) / 1440.0;
}

Ref<BaseChildObject1> DOCModelDrawings::PictureItem(const PX* chpx)
{
    // Made before anything can fail, so each early return below hands back this same item, still
    // without graphic or size.
    Ref<InlineItem> item = InlineItem::Create();
    uint32_t location = 0;
    uint8_t isData = 0;
    // Two cases stop here: modifiers that give no location for the picture, and modifiers whose
    // data flag is set, where the location is not read as a picture record.
    if (!chpx || !DocHelper::GetPropertyDWORD(chpx, SPRM::sprmCPicLocation, &location)
        || (DocHelper::GetPropertyByte(chpx, kSprmCFDataPicture, &isData) && isData))
        return item;
    const std::span<const uint8_t> data = m_source.GetDataStream();
    if (data.empty())
        return item;
    Ref<PICFAndOfficeArtData> record = PICFAndOfficeArtData::Create();
    // A bad record can show itself by the result or by an exception. Both end in the empty item,
    // so one damaged picture does not stop the caller.
    try {
        if (record->Read(data, location) != PICFAndOfficeArtData::ReadResult::kOk)
            return item;
    } catch (const EngineException&) {
        return item;
    }
    const double width = ScaledInches(record->dxaGoal, record->mx);
    const double height = ScaledInches(record->dyaGoal, record->my);
    if (record->picture->shape && IsTextEffect(*record->picture->shape)) {
        // When no shape comes of the effect, control falls through and the record is treated as an
        // ordinary picture.
        if (RefPtr<KelmoGraphicObjectBase> effect = TextEffectShape(*record->picture->shape)) {
            effect->SetExtent_(0, 0, width, height);
            item->SetGraphic_(effect.get());
            item->SetWidth_(width);
            item->SetHeight_(height);
            return item;
        }
    }
    Ref<KelmoObjectGroup> holder = KelmoObjectGroup::Create(nullptr, true);
    auto* made = DynamicCast<KelmoImage>(holder->NewImage(0, 0, 0, 0));
    if (!made)
        return item;
    // This reference keeps the image alive once the group drops it. The parent is then cleared
    // because the group is freed when this method returns.
    Ref<KelmoObjectBase> image(*made);
    holder->GetMutableSubObjects()->RemoveAll();
    made->SetParent_(nullptr);
    DOCPictureBytes picture;
    OfficeArtFBSE* fbse = record->GetOfficeArtFBSE();
    // Without a readable blip the image gets no bytes here but still takes the record's size
    // below.
    if (fbse && fbse->embeddedBlip && DOCPictures::PictureOfBlip(*fbse->embeddedBlip, picture))
        SetPicture(*made, picture, record->dxaGoal, record->dyaGoal);
    if (ImageAttributes1* attributes = made->GetImageAttributes()) {
        // The scale is stored apart from the unscaled goal, while the extent holds their product.
        // A goal of 2880 with mx 500 keeps an original width of 2880, a ratio of 500 and an extent
        // 1 inch wide.
        attributes->m_usXRatio = record->mx;
        attributes->m_usYRatio = record->my;
    }
    made->SetExtent_(0, 0, width, height);
    item->SetGraphic_(made);
    item->SetWidth_(width);
    item->SetHeight_(height);
    return item;
}

RefPtr<KelmoGraphicObjectBase> DOCModelDrawings::TextEffectShape(const OfficeArtSpContainer& shape)
{
    Ref<KelmoObjectGroup> holder = KelmoObjectGroup::Create(nullptr, true);
    Ref<DocumentInfo_> info = DocumentInfo_::Create();
    Ref<DOCTraverser> traverser = DOCTraverser::init(info.get());
    // The group must be on the stack while MakeShape runs and is popped straight after. The result
    // is held by its own reference before the group is emptied.
    traverser->PushGroupOntoStack(holder.get());
    RefPtr<KelmoGraphicObjectBase> made = traverser->MakeShape(shape);
    traverser->PopGroupFromStack();
    holder->GetMutableSubObjects()->RemoveAll();
    if (!made)
        return nullptr;
    made->SetParent_(nullptr);
    // The record is the Data stream's, kept as read: the shape holds no
    // container of the drawing's.
    made->m_pGroupOrShapeContainer = nullptr;
    // The result is not checked: an effect with an empty string still gives its shape, just
    // without text.
    SetupTextEffect(shape, *made);
    return made;
}

void DOCModelDrawings::Prepare()
{
    // Set at the start so that the early return below also counts as done, and a document without
    // anchors is not examined again at each request.
    m_prepared = true;
    const uint32_t headers = m_source.GetStoryOffset(DOCDocument::kHeaderStory);
    for (const DOCAnchor& anchor : DOCPictures::Anchors(m_source)) {
        // An anchor's cp counts from its own story, while lookups use absolute positions. With the
        // header story at 5000, a header anchor at 12 is filed under 5012 and a main one stays at
        // 12. The sum is taken in 64 bits so that one too large is dropped, not wrapped onto
        // another position. Of two anchors at one position the first stays.
        const uint64_t at = uint64_t { anchor.cp } + (anchor.dgglbl ? headers : 0);
        if (at <= UINT32_MAX)
            m_anchors.emplace(static_cast<uint32_t>(at), Anchor { anchor.dgglbl, anchor.spa });
    }
    OfficeArtContent* content = m_source.m_pOAContent.get();
    // Without anchors the drawings are not walked, so no text boxes are collected either.
    if (m_anchors.empty() || !content)
        return;
    Ref<DocumentInfo_> info = DocumentInfo_::Create();
    for (uint8_t dgglbl = 0; dgglbl < m_objects.size(); ++dgglbl) {
        OfficeArtWordDrawing* drawing = content->GetDrawing(dgglbl);
        if (!drawing)
            continue;
        Ref<KelmoObjectGroup> holder = KelmoObjectGroup::Create(nullptr, false);
        Ref<DOCTraverser> traverser = DOCTraverser::init(info.get());
        DOCTraverser::Made made;
        traverser->TraverseDrawing(*drawing->container, *holder, &made);
        // Members of groups come through here too, so their pictures, effects and text boxes are
        // set up although only top-level shapes are indexed by spid.
        for (const auto& [shape, object] : made) {
            if (auto* image = DynamicCast<KelmoImage>(object)) {
                DOCPictureBytes picture;
                if (DOCPictures::PictureOfShape(*content, *shape, picture))
                    SetPicture(*image, picture, 0, 0);
            }
            if (auto* graphic = DynamicCast<KelmoGraphicObjectBase>(object))
                SetupTextEffect(*shape, *graphic);
            const OfficeArtFOPT* options = shape->GetShapePrimaryOptions();
            const OfficeArtFOPTE* textBox = options ? options->GetProperty(kTextBoxId) : nullptr;
            if (auto* graphic = DynamicCast<KelmoGraphicObjectBase>(object); graphic && textBox)
                m_textBoxes.push_back({ Ref<KelmoGraphicObjectBase>(*graphic), dgglbl, textBox->op });
            const OfficeArtFSP* fsp = shape->GetShapeProp();
            // A member of a group goes with its group.
            if (fsp && object->GetParent() == holder.get())
                m_objects[dgglbl].emplace(fsp->spid, Ref<KelmoObjectBase>(*object));
        }
        // The objects leave the walk's holder for their items; every one of
        // them, kept or not: a text box whose id another shape took, or that
        // has none, is still listed and must not point at the freed holder.
        for (const RefPtr<Object>& element : holder->GetMutableSubObjects()->Elements()) {
            if (auto* member = DynamicCast<KelmoObjectBase>(element.get()))
                member->ReleaseFromParent(holder.get());
        }
        // Emptied only after the loop, which still runs over this list.
        holder->GetMutableSubObjects()->RemoveAll();
    }
}

std::vector<DOCModelDrawings::TextBox> DOCModelDrawings::TakeTextBoxes()
{
    if (!m_prepared)
        Prepare();
    std::vector<TextBox> out;
    // The swap leaves the member empty while m_prepared stays set, so a second call returns an
    // empty list without another walk.
    out.swap(m_textBoxes);
    return out;
}

RefPtr<KelmoObjectBase> DOCModelDrawings::TakeObject(uint8_t dgglbl, uint32_t spid)
{
    if (dgglbl >= m_objects.size())
        return nullptr;
    auto found = m_objects[dgglbl].find(spid);
    if (found == m_objects[dgglbl].end())
        return nullptr;
    // The reference is taken before the erase, which drops the table's own and could otherwise
    // free the object. A second anchor naming the same shape gets null.
    RefPtr<KelmoObjectBase> object = found->second.get();
    m_objects[dgglbl].erase(found);
    return object;
}

RefPtr<BaseChildObject1> DOCModelDrawings::DrawnObjectItem(uint32_t cp)
{
    if (!m_prepared)
        Prepare();
    auto found = m_anchors.find(cp);
    if (found == m_anchors.end())
        return nullptr;
    const Spa& spa = *found->second.spa;
    // May be null, when the anchor names no top-level shape or one already taken. The item is
    // still made with the anchor's size, but has no graphic.
    RefPtr<KelmoObjectBase> object = TakeObject(found->second.dgglbl, spa.lid);
    const double left = TwipsToInches(spa.rca.left);
    const double top = TwipsToInches(spa.rca.top);
    // The edges are cut to 16 bits before the subtraction: a left of 1440 and a right of 4320 give
    // 2880 twips, or 2 inches. The object's own extent starts at 0, 0, as its position goes into
    // the placement.
    const double width = TwipsToInches(static_cast<int16_t>(spa.rca.right) - static_cast<int16_t>(spa.rca.left));
    const double height = TwipsToInches(static_cast<int16_t>(spa.rca.bottom) - static_cast<int16_t>(spa.rca.top));
    // A group maps its child space onto this box.
    if (object)
        object->SetExtent_(0, 0, width, height);
    if (auto* image = DynamicCast<KelmoImage>(object.get())) {
        if (ImageAttributes1* attributes = image->GetImageAttributes()) {
            attributes->m_uiOriginalWidth = static_cast<int16_t>(spa.rca.right - spa.rca.left);
            attributes->m_uiOriginalHeight = static_cast<int16_t>(spa.rca.bottom - spa.rca.top);
        }
    }
    // A docked anchor uses just the width and height; its position, wrapping and order among the
    // shapes are left aside.
    if (spa.fAnchorDock) {
        Ref<InlineItem> item = InlineItem::Create();
        item->SetWidth_(width);
        item->SetHeight_(height);
        if (object)
            item->SetGraphic_(object.get());
        return item;
    }
    Ref<ObjectAnchor> anchor = ObjectAnchor::Create();
    Ref<FloatingItem> item = FloatingItem::Create(anchor.get());
    FloatingItem::Placement placement;
    placement.left = left;
    placement.top = top;
    placement.width = width;
    placement.height = height;
    placement.horizontalAlignment = FloatingItem::kAlignAbsolute;
    placement.verticalAlignment = FloatingItem::kAlignAbsolute;
    // A bx of 1 maps to 2 and 2 maps to 3, while 0 and 3 both fall back to 1. The vertical side
    // does the same with by.
    placement.horizontalRelativeTo = spa.bx == 1 ? 2 : spa.bx == 2 ? 3 : 1;
    placement.verticalRelativeTo = spa.by == 1 ? 2 : spa.by == 2 ? 3 : 1;
    placement.wrapType = DocHelper1::WRToWrapType(spa.wr);
    // The anchor's below-text flag counts only when text does not wrap around the shape; with
    // another wrapping it is ignored.
    placement.belowText = placement.wrapType == FloatingItem::kWrapNone && spa.fBelowText;
    // An order of 0 counts as unset and takes this value, the largest signed 32-bit number. The
    // object and its anchor then carry the same order.
    uint32_t zOrder = 0x7FFFFFFF;
    if (object) {
        if (object->GetZOrder_())
            zOrder = object->GetZOrder_();
        object->SetZOrder_(zOrder);
        // Behind the text when the anchor or the shape's own flag says so.
        placement.belowText = placement.belowText || object->GetBelowText();
        if (placement.belowText)
            object->SetBelowText_(true);
    }
    // Passed on only now, because the object's own flag may have changed belowText just above.
    item->SetPlacement_(placement);
    anchor->SetZOrder_(zOrder);
    if (object)
        item->SetGraphic_(object.get());
    anchor->SetFloatingItem_(item);
    // The anchor is what stands for the character; the floating item is reached through it.
    return anchor;
}

} // namespace kelmo
