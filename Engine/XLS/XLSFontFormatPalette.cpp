#include "Engine/XLS/XLSFontFormatPalette.h"

#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Streams/BaseBinaryOutputStream.h"

namespace kelmo {

Ref<XLS_Font> XLS_Font::Create(bool bold, bool italic, bool underline, uint16_t height, std::u16string_view name)
{
    Ref<XLS_Font> font = adoptRef(new XLS_Font());
    font->bls = bold ? 700 : 400;
    font->fItalic = italic;
    font->uls = underline ? 1 : 0;
    font->dyHeight = height;
    font->fontName = ShortXLUnicodeString::Create();
    font->fontName->SetString(name);
    return font;
}

bool XLS_Font::ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t)
{
    dyHeight = stream->ReadUShort();
    uint16_t flags = stream->ReadUShort();
    fItalic = flags & 0x02;
    fStrikeOut = flags & 0x08;
    fOutline = flags & 0x10;
    fShadow = flags & 0x20;
    fCondense = flags & 0x40;
    fExtend = flags & 0x80;
    icv = stream->ReadUShort();
    bls = stream->ReadUShort();
    sss = stream->ReadUShort();
    uls = stream->ReadByte();
    bFamily = stream->ReadByte();
    bCharSet = stream->ReadByte();
    stream->ReadByte();
    fontName = ShortXLUnicodeString::Create();
    if (helper && !helper->IsBiff8())
        fontName->SetOlderForm(true, helper->GetusCodePage());
    return fontName->ReadFromStream(stream);
}

bool XLS_Font::WriteToStream(XLSRecordReadWriteHelper*, BaseBinaryOutputStream* stream)
{
    // Bit 0 is the old bold flag, which readers still take for the weight.
    uint16_t flags = static_cast<uint16_t>((bls >= 700 ? 0x01 : 0) | (fItalic ? 0x02 : 0) | (fStrikeOut ? 0x08 : 0)
        | (fOutline ? 0x10 : 0) | (fShadow ? 0x20 : 0) | (fCondense ? 0x40 : 0) | (fExtend ? 0x80 : 0));
    return XLSWrite::U16(stream, dyHeight) && XLSWrite::U16(stream, flags) && XLSWrite::U16(stream, icv)
        && XLSWrite::U16(stream, bls) && XLSWrite::U16(stream, sss) && XLSWrite::U8(stream, uls)
        && XLSWrite::U8(stream, bFamily) && XLSWrite::U8(stream, bCharSet) && XLSWrite::U8(stream, 0)
        && (!fontName || fontName->WriteToStream(stream));
}

void XLS_Font::Copy(const XLSRecord& source)
{
    XLSRecord::Copy(source);
    auto* other = DynamicCast<XLS_Font>(&source);
    if (!other)
        return;
    dyHeight = other->dyHeight;
    fItalic = other->fItalic;
    fStrikeOut = other->fStrikeOut;
    fOutline = other->fOutline;
    fShadow = other->fShadow;
    fCondense = other->fCondense;
    fExtend = other->fExtend;
    icv = other->icv;
    bls = other->bls;
    sss = other->sss;
    uls = other->uls;
    bFamily = other->bFamily;
    bCharSet = other->bCharSet;
    fontName = other->fontName ? DynamicCast<ShortXLUnicodeString>(other->fontName->Clone()) : nullptr;
}

bool XLS_Font::Match(const XLSRecord& other) const
{
    auto* font = DynamicCast<XLS_Font>(&other);
    if (!font)
        return false;
    bool names = fontName && font->fontName ? fontName->Match(*font->fontName) : !fontName && !font->fontName;
    return dyHeight == font->dyHeight && fItalic == font->fItalic && fStrikeOut == font->fStrikeOut
        && fOutline == font->fOutline && fShadow == font->fShadow && fCondense == font->fCondense
        && fExtend == font->fExtend && icv == font->icv && bls == font->bls && sss == font->sss && uls == font->uls
        && bFamily == font->bFamily && bCharSet == font->bCharSet && names;
}

void XLS_Font::DescribeFields(std::string& out) const
{
    XLSDescribe::Field(out, "dyHeight", dyHeight);
    XLSDescribe::Field(out, "fItalic", fItalic);
    XLSDescribe::Field(out, "fStrikeOut", fStrikeOut);
    XLSDescribe::Field(out, "fOutline", fOutline);
    XLSDescribe::Field(out, "fShadow", fShadow);
    XLSDescribe::Field(out, "fCondense", fCondense);
    XLSDescribe::Field(out, "fExtend", fExtend);
    XLSDescribe::Field(out, "icv", icv);
    XLSDescribe::Field(out, "bls", bls);
    XLSDescribe::Field(out, "sss", sss);
    XLSDescribe::Field(out, "uls", uls);
    XLSDescribe::Field(out, "bFamily", bFamily);
    XLSDescribe::Field(out, "bCharSet", bCharSet);
    XLSDescribe::Nested(out, "fontName", fontName.get());
}

Ref<XLS_Format> XLS_Format::Create(uint16_t ifmtValue, std::u16string_view format)
{
    Ref<XLS_Format> record = adoptRef(new XLS_Format());
    record->ifmt->Setifmt(ifmtValue);
    record->stFormat->SetString(format);
    return record;
}

bool XLS_Format::ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t)
{
    if (!ifmt->ReadFromStream(stream))
        return false;
    stFormat->SetOlderForm(helper && !helper->IsBiff8(), helper ? helper->GetusCodePage() : 1252);
    return stFormat->ReadFromStream(stream);
}

bool XLS_Format::WriteToStream(XLSRecordReadWriteHelper*, BaseBinaryOutputStream* stream)
{
    return ifmt->WriteToStream(stream) && stFormat->WriteToStream(stream);
}

bool XLS_Format::Match(const XLSRecord& other) const
{
    auto* format = DynamicCast<XLS_Format>(&other);
    return format && stFormat->Match(*format->stFormat);
}

void XLS_Format::DescribeFields(std::string& out) const
{
    XLSDescribe::Field(out, "ifmt", ifmt->Getifmt());
    XLSDescribe::Nested(out, "stFormat", stFormat.get());
}

Ref<LongRGB> LongRGB::Create(uint8_t r, uint8_t g, uint8_t b)
{
    Ref<LongRGB> colour = adoptRef(new LongRGB());
    colour->red = r;
    colour->green = g;
    colour->blue = b;
    return colour;
}

bool LongRGB::ReadFromStream(BaseBinaryInputStream* stream)
{
    red = stream->ReadByte();
    green = stream->ReadByte();
    blue = stream->ReadByte();
    reserved = stream->ReadByte();
    return true;
}

bool LongRGB::WriteToStream(BaseBinaryOutputStream* stream)
{
    return XLSWrite::U8(stream, red) && XLSWrite::U8(stream, green) && XLSWrite::U8(stream, blue)
        && XLSWrite::U8(stream, reserved);
}

void LongRGB::Copy(const XLSRecord& source)
{
    if (auto* other = DynamicCast<LongRGB>(&source)) {
        red = other->red;
        green = other->green;
        blue = other->blue;
    }
}

bool LongRGB::Match(const XLSRecord& other) const
{
    auto* colour = DynamicCast<LongRGB>(&other);
    return colour && red == colour->red && green == colour->green && blue == colour->blue;
}

void LongRGB::DescribeFields(std::string& out) const
{
    XLSDescribe::Field(out, "red", red);
    XLSDescribe::Field(out, "green", green);
    XLSDescribe::Field(out, "blue", blue);
    XLSDescribe::Field(out, "reserved", reserved);
}

bool XLS_Palette::ReadFromStream(XLSRecordReadWriteHelper*, BaseBinaryInputStream* stream, uint32_t)
{
    rgColor.clear();
    ccv = stream->ReadShort();
    if (ccv == 0)
        return true;
    // A negative count, or one past the body, fails before any colour is made.
    if (ccv < 0 || uint32_t(ccv) * 4 > stream->GetBytesRemaining())
        return false;
    rgColor.reserve(static_cast<size_t>(ccv));
    for (int16_t i = 0; i < ccv; ++i) {
        Ref<LongRGB> colour = LongRGB::Create();
        colour->ReadFromStream(stream);
        rgColor.push_back(std::move(colour));
    }
    return true;
}

bool XLS_Palette::WriteToStream(XLSRecordReadWriteHelper*, BaseBinaryOutputStream* stream)
{
    if (!XLSWrite::U16(stream, static_cast<uint16_t>(ccv)))
        return false;
    for (auto& colour : rgColor)
        if (!colour->WriteToStream(stream))
            return false;
    return true;
}

void XLS_Palette::Copy(const XLSRecord& source)
{
    XLSRecord::Copy(source);
    auto* other = DynamicCast<XLS_Palette>(&source);
    if (!other)
        return;
    ccv = other->ccv;
    rgColor.clear();
    for (auto& colour : other->rgColor) {
        Ref<LongRGB> copy = LongRGB::Create();
        copy->Copy(*colour);
        rgColor.push_back(std::move(copy));
    }
}

bool XLS_Palette::Match(const XLSRecord& other) const
{
    auto* palette = DynamicCast<XLS_Palette>(&other);
    if (!palette || ccv != palette->ccv)
        return false;
    if (ccv <= 0)
        return true;
    size_t count = static_cast<size_t>(ccv);
    if (rgColor.size() < count || palette->rgColor.size() < count)
        return rgColor.size() == palette->rgColor.size();
    for (size_t i = 0; i < count; ++i)
        if (!rgColor[i]->Match(*palette->rgColor[i]))
            return false;
    return true;
}

void XLS_Palette::DescribeFields(std::string& out) const
{
    XLSDescribe::Signed(out, "ccv", ccv);
    out += " rgColor=[";
    for (size_t i = 0; i < rgColor.size(); ++i) {
        char buffer[8];
        std::snprintf(buffer, sizeof buffer, "%02x%02x%02x", rgColor[i]->red, rgColor[i]->green, rgColor[i]->blue);
        if (i)
            out += ',';
        out += buffer;
    }
    out += ']';
}

} // namespace kelmo
