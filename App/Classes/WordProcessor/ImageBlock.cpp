/*
 * Ties the drawn picture of a block to the stored record of its bytes, size and display scale.
 * Going in, a picture is encoded to PNG through the registered picture layer and its size is
 * written to the record in twips. Coming out, the picture is decoded from the record the first
 * time a size or the picture is asked for, and the block's width and height then follow from the
 * record. The copy operations use both directions, so their order of steps matters.
 */
#include "App/Classes/WordProcessor/ImageBlock.h"

#include "Engine/OfficeBinary/EMFHelper.h"

#include <cmath>
#include <limits>

namespace kelmo::wp {

namespace {

// Borrowed: the registered layer must stay alive for as long as blocks may decode or encode
// through it.
const PictureLayer* s_pictureLayer = nullptr;

constexpr int32_t kNoPictureSide = 40;

// Points to whole view units, toward zero, within the field.
int32_t WholePoints(double points) noexcept
{
    // Written as a negated comparison so that NaN gives 0 too, along with zero and negative sizes.
    if (!(points > 0))
        return 0;
    // Converting a double beyond the int32_t range is undefined, so large values stop at the
    // maximum before the cast.
    if (points >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(points);
}

uint32_t TwipsOf(double points) noexcept
{
    // The fraction is dropped before the conversion, so 72.9 points count as 72. The floor of 0
    // keeps a negative result from turning into a huge unsigned size.
    return static_cast<uint32_t>(std::max(IPHONE_PIXELS_TO_TWIPS(WholePoints(points)), 0));
}

int32_t UnitsOf(uint32_t twips) noexcept
{
    // Capped first, because a stored value above INT32_MAX could turn negative in the signed
    // conversion.
    return IPHONE_TWIPS_TO_PIXELS(static_cast<int32_t>(std::min<uint32_t>(twips, INT32_MAX)));
}

} // namespace

void SetPictureLayer(const PictureLayer* layer) noexcept
{
    // Blocks that already hold a picture keep it; the new layer is used from the next decode or
    // encode on.
    s_pictureLayer = layer;
}

const PictureLayer* CurrentPictureLayer() noexcept
{
    return s_pictureLayer;
}

Ref<ImageAttributes> ImageAttributes::Clone() const
{
    Ref<ImageAttributes> clone = init();
    Copy(*clone);
    return clone;
}

void ImageAttributes::Copy(ImageAttributes& target) const
{
    // Everything in the target is overwritten, and a null data or description here makes the
    // target's null as well.
    target.m_uiOriginalWidth = m_uiOriginalWidth;
    target.m_uiOriginalHeight = m_uiOriginalHeight;
    target.m_usXRatio = m_usXRatio;
    target.m_usYRatio = m_usYRatio;
    target.m_type = m_type;
    target.m_pData = m_pData ? RefPtr<Data>(Data::Create(m_pData->Span())) : nullptr;
    target.m_psDescription = m_psDescription ? RefPtr<String>(m_psDescription->Copy()) : nullptr;
}

Ref<ImageBlock> ImageBlock::init()
{
    Ref<ImageBlock> block = adoptRef(new ImageBlock());
    // A fresh record has ratios of 0, which would give the block a display size of 0; 1000 stands
    // for a factor of 1.
    block->m_imageAttributes->m_usXRatio = 1000;
    block->m_imageAttributes->m_usYRatio = 1000;
    return block;
}

Ref<ImageBlock> ImageBlock::initWithImage(RefPtr<Picture> image, RefPtr<StyleChange> style)
{
    Ref<ImageBlock> block = init();
    block->setStyle(std::move(style));
    // Both sizes are read before the picture is moved into the block, since the parameter is null
    // afterwards. A picture of 100.7 by 50.2 points gives 100 by 50.
    block->width = image ? WholePoints(image->widthInPoints()) : kNoPictureSide;
    block->height = static_cast<uint32_t>(image ? WholePoints(image->heightInPoints()) : kNoPictureSide);
    block->m_image = std::move(image);
    block->updateAttributesFromImage(block->m_image.get());
    return block;
}

Ref<ImageBlock> ImageBlock::initWithImageBlock(ImageBlock& other, RefPtr<StyleChange> style)
{
    Ref<ImageBlock> block = init();
    block->setStyle(std::move(style));
    // Asking for the width makes the other block decode its picture if it has none yet, so this
    // must come before its m_image is shared below.
    block->width = other.imageWidth();
    block->height = other.imageHeight();
    block->m_image = other.m_image;
    block->updateAttributesFromImage(block->m_image.get());
    // Bytes the picture could not be encoded into are kept as they were.
    if (!block->m_imageAttributes->dataLength())
        other.m_imageAttributes->Copy(*block->m_imageAttributes);
    ImageAttributes& mine = *block->m_imageAttributes;
    const ImageAttributes& theirs = *other.m_imageAttributes;
    // Encoding has just written sizes taken from the picture, and init set the ratios to 1000; the
    // source's own values replace both.
    mine.m_uiOriginalWidth = theirs.m_uiOriginalWidth;
    mine.m_uiOriginalHeight = theirs.m_uiOriginalHeight;
    mine.m_usXRatio = theirs.m_usXRatio;
    mine.m_usYRatio = theirs.m_usYRatio;
    return block;
}

void ImageBlock::updateAttributesFromImage(const Picture* image)
{
    if (!image || !s_pictureLayer || !s_pictureLayer->encodePNG)
        return;
    std::vector<uint8_t> png = s_pictureLayer->encodePNG(*image);
    // On failure the record keeps its former bytes, type and sizes. The upper limit matches
    // dataLength, which reports 32 bits.
    if (png.empty() || png.size() > std::numeric_limits<uint32_t>::max())
        return;
    m_imageAttributes->setData(Data::Create(std::move(png)));
    // Type and bytes change together: a record that held a metafile is PNG from here on, and
    // GetEMFObject then returns null for it.
    m_imageAttributes->m_type = ImageAttributes::kTypePNG;
    m_imageAttributes->m_uiOriginalWidth = TwipsOf(image->widthInPoints());
    m_imageAttributes->m_uiOriginalHeight = TwipsOf(image->heightInPoints());
}

void ImageBlock::setupFromAttributes()
{
    // A picture that is present wins: its bytes are not decoded again and the block's width and
    // height stay as they are.
    if (m_image)
        return;
    // A failed decode is not remembered, so each later request for the picture or its size tries
    // again.
    const std::span<const uint8_t> bytes = m_imageAttributes->data();
    if (!bytes.empty() && s_pictureLayer && s_pictureLayer->decode)
        m_image = s_pictureLayer->decode(bytes);
    // The size comes from the record and not from the decoded picture, so the recorded original
    // size decides the layout.
    width = m_image ? UnitsOf(m_imageAttributes->m_uiOriginalWidth) : kNoPictureSide;
    height = static_cast<uint32_t>(m_image ? UnitsOf(m_imageAttributes->m_uiOriginalHeight) : kNoPictureSide);
}

Picture* ImageBlock::image()
{
    setupFromAttributes();
    return m_image.get();
}

int32_t ImageBlock::imageWidth()
{
    setupFromAttributes();
    return width;
}

uint32_t ImageBlock::imageHeight()
{
    setupFromAttributes();
    return height;
}

double ImageBlock::GetDisplayWidth()
{
    // A width of 200 at zoom 1.5 with a ratio of 500 gives 200 x 1.5 x 0.5 = 150.
    return imageWidth() * GetViewScaleFactor() * GetXDisplayRatio();
}

double ImageBlock::GetDisplayHeight()
{
    return imageHeight() * GetViewScaleFactor() * GetYDisplayRatio();
}

double ImageBlock::widthBetweenStart(uint32_t start, uint32_t end)
{
    if (start != 0 || end != 1)
        return 0;
    return std::trunc(GetDisplayWidth());
}

Ref<ImageBlock> ImageBlock::copy()
{
    Ref<ImageBlock> block = init();
    if (style_) {
        Ref<StyleChange> style = StyleChange::initWithStyleObject(style_.get());
        style->mask = style_->mask;
        block->setStyle(std::move(style));
    }
    // The stored bytes, unless the picture gives its PNG encoding: a
    // picture that cannot be drawn or encoded is still copied whole.
    m_imageAttributes->Copy(*block->m_imageAttributes);
    // image() may first decode this block's own record, so the picture to encode exists whenever
    // the bytes allow it.
    block->updateAttributesFromImage(image());
    ImageAttributes& attributes = *block->m_imageAttributes;
    // The encoding may have replaced the sizes with the picture's own. They are put back before
    // setupFromAttributes, which derives the copy's width and height from them.
    attributes.m_uiOriginalWidth = m_imageAttributes->m_uiOriginalWidth;
    attributes.m_uiOriginalHeight = m_imageAttributes->m_uiOriginalHeight;
    block->setupFromAttributes();
    return block;
}

RefPtr<BaseChildObject> ImageBlock::copyObject() const
{
    Ref<ImageBlock> copy = init();
    Copy(*copy);
    return copy;
}

void ImageBlock::Copy(BaseChildObject& target) const
{
    Block::Copy(target);
    // A target of another kind receives just the base part. The record is cloned, so later changes
    // to one block's record do not reach the other.
    if (auto* block = DynamicCast<ImageBlock>(&target))
        block->m_imageAttributes = m_imageAttributes->Clone();
}

RefPtr<Object> ImageAttributes::GetEMFObject() const
{
    const std::span<const uint8_t> bytes = data();
    if (m_type != kTypeEMF || bytes.empty())
        return nullptr;
    RefPtr<EMFObject> emf = EMFHelper::ReadFromEMFData(bytes.data(), uint32_t(bytes.size()), nullptr);
    // A result without a header record counts as no metafile.
    if (!emf || !emf->m_pHeaderRecord)
        return nullptr;
    return emf;
}

} // namespace kelmo::wp
