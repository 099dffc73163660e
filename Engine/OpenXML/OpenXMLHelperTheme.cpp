// OpenXMLHelper's share: the system's built-in default theme, which the
// formats put into every package they create.

#include "Engine/OpenXML/OpenXMLHelper.h"

#include "Engine/OpenXML/OpenXMLNamespaces.h"

namespace kelmo {

namespace {

Ref<String> S(std::u16string_view text)
{
    return String::Create(text);
}

void Set(XMLTag* tag, std::u16string_view name, std::u16string_view value)
{
    OpenXMLHelper::SetAttributeValue(tag, S(name).get(), S(value).get());
}

XMLTag* Sub(XMLTag* parent, std::u16string_view name)
{
    return parent->CreateSubTag(S(name).get(), false);
}

struct ScriptFonts {
    std::u16string_view script;
    std::u16string_view major;
    std::u16string_view minor;
};

constexpr ScriptFonts kScriptFonts[] = {
    { u"Arab", u"Times New Roman", u"Arial" },
    { u"Hebr", u"Times New Roman", u"Arial" },
    { u"Thai", u"Angsana New", u"Cordia New" },
    { u"Ethi", u"Nyala", u"Nyala" },
    { u"Beng", u"Vrinda", u"Vrinda" },
    { u"Gujr", u"Shruti", u"Shruti" },
    { u"Khmr", u"MoolBoran", u"DaunPenh" },
    { u"Knda", u"Tunga", u"Tunga" },
    { u"Guru", u"Raavi", u"Raavi" },
    { u"Cans", u"Euphemia", u"Euphemia" },
    { u"Cher", u"Plantagenet Cherokee", u"Plantagenet Cherokee" },
    { u"Yiii", u"Microsoft Yi Baiti", u"Microsoft Yi Baiti" },
    { u"Tibt", u"Microsoft Himalaya", u"Microsoft Himalaya" },
    { u"Thaa", u"MV Boli", u"MV Boli" },
    { u"Deva", u"Mangal", u"Mangal" },
    { u"Telu", u"Gautami", u"Gautami" },
    { u"Taml", u"Latha", u"Latha" },
    { u"Syrc", u"Estrangelo Edessa", u"Estrangelo Edessa" },
    { u"Orya", u"Kalinga", u"Kalinga" },
    { u"Mlym", u"Kartika", u"Kartika" },
    { u"Laoo", u"DokChampa", u"DokChampa" },
    { u"Sinh", u"Iskoola Pota", u"Iskoola Pota" },
    { u"Mong", u"Mongolian Baiti", u"Mongolian Baiti" },
    { u"Viet", u"Times New Roman", u"Arial" },
    { u"Uigh", u"Microsoft Uighur", u"Microsoft Uighur" },
};

struct SchemeColor {
    std::u16string_view entry;
    bool system;
    std::u16string_view value;
    std::u16string_view lastColor;
};

constexpr SchemeColor kSchemeColors[] = {
    { u"dk1", true, u"windowText", u"000000" },
    { u"lt1", true, u"window", u"FFFFFF" },
    { u"dk2", false, u"1F497D", {} },
    { u"lt2", false, u"EEECE1", {} },
    { u"accent1", false, u"4F81BD", {} },
    { u"accent2", false, u"C0504D", {} },
    { u"accent3", false, u"9BBB59", {} },
    { u"accent4", false, u"8064A2", {} },
    { u"accent5", false, u"4BACC6", {} },
    { u"accent6", false, u"F79646", {} },
    { u"hlink", false, u"0000FF", {} },
    { u"folHlink", false, u"800080", {} },
};

// A gradient stop: position, then tint, shade and satMod (empty: not
// written).
struct Stop {
    std::u16string_view position;
    std::u16string_view tint;
    std::u16string_view shade;
    std::u16string_view saturation;
};

RefPtr<String> Optional(std::u16string_view text)
{
    if (text.empty())
        return nullptr;
    return String::Create(text);
}

XMLTag* AddGradient(XMLTag* list, std::initializer_list<Stop> stops)
{
    XMLTag* gradient = Sub(list, u"a:gradFill");
    Set(gradient, u"rotWithShape", u"1");
    XMLTag* stopList = Sub(gradient, u"a:gsLst");
    for (const Stop& stop : stops) {
        OpenXMLHelper::AddThemeGsXMLTag(stopList, S(stop.position).get(), Optional(stop.tint).get(),
            Optional(stop.shade).get(), Optional(stop.saturation).get());
    }
    return gradient;
}

void AddLinear(XMLTag* gradient, std::u16string_view scaled)
{
    XMLTag* linear = Sub(gradient, u"a:lin");
    Set(linear, u"ang", u"16200000");
    Set(linear, u"scaled", scaled);
}

void AddRotation(XMLTag* parent, std::u16string_view lat, std::u16string_view lon, std::u16string_view rev)
{
    XMLTag* rotation = Sub(parent, u"a:rot");
    Set(rotation, u"lat", lat);
    Set(rotation, u"lon", lon);
    Set(rotation, u"rev", rev);
}

void AddValueChild(XMLTag* parent, std::u16string_view name, const String* value)
{
    if (!value)
        return;
    XMLTag* child = Sub(parent, name);
    OpenXMLHelper::SetAttributeValue(child, KSTR("val"), String::Create(value->View()).get());
}

} // namespace

void OpenXMLHelper::SetupThemeXML(
    const String* extensionURI, const String* versionId, const String* familyId, XMLTag* theme)
{
    if (!theme)
        return;
    XMLTag* elements = Sub(theme, u"a:themeElements");

    XMLTag* colors = Sub(elements, u"a:clrScheme");
    Set(colors, u"name", u"Office");
    for (const SchemeColor& color : kSchemeColors) {
        AddClrSchemeEntryXMLTags(
            colors, S(color.entry).get(), color.system, S(color.value).get(), Optional(color.lastColor).get());
    }

    XMLTag* fonts = Sub(elements, u"a:fontScheme");
    Set(fonts, u"name", u"Office");
    AddFontXMLTags(Sub(fonts, u"a:majorFont"), true);
    AddFontXMLTags(Sub(fonts, u"a:minorFont"), false);

    XMLTag* formats = Sub(elements, u"a:fmtScheme");
    Set(formats, u"name", u"Office");

    XMLTag* fills = Sub(formats, u"a:fillStyleLst");
    AddThemeSolidFillXMLTag(fills, nullptr, nullptr, nullptr);
    AddLinear(AddGradient(fills,
                  {
                      { u"0", u"50000", {}, u"300000" },
                      { u"35000", u"37000", {}, u"300000" },
                      { u"100000", u"15000", {}, u"350000" },
                  }),
        u"1");
    AddLinear(AddGradient(fills,
                  {
                      { u"0", {}, u"51000", u"130000" },
                      { u"80000", {}, u"93000", u"130000" },
                      { u"100000", {}, u"94000", u"135000" },
                  }),
        u"0");

    XMLTag* lines = Sub(formats, u"a:lnStyleLst");
    AddThemeLnXMLTag(lines, KSTR("9525"), nullptr, KSTR("95000"), KSTR("105000"));
    AddThemeLnXMLTag(lines, KSTR("25400"), nullptr, nullptr, nullptr);
    AddThemeLnXMLTag(lines, KSTR("38100"), nullptr, nullptr, nullptr);

    XMLTag* effects = Sub(formats, u"a:effectStyleLst");
    AddThemeEffectStyleXMLTag(effects, KSTR("20000"), KSTR("38000"));
    AddThemeEffectStyleXMLTag(effects, KSTR("23000"), KSTR("35000"));
    XMLTag* third = AddThemeEffectStyleXMLTag(effects, KSTR("23000"), KSTR("35000"));
    XMLTag* scene = Sub(third, u"a:scene3d");
    XMLTag* camera = Sub(scene, u"a:camera");
    Set(camera, u"prst", u"orthographicFront");
    AddRotation(camera, u"0", u"0", u"0");
    XMLTag* lights = Sub(scene, u"a:lightRig");
    Set(lights, u"rig", u"threePt");
    Set(lights, u"dir", u"t");
    AddRotation(lights, u"0", u"0", u"1200000");
    XMLTag* bevel = Sub(Sub(third, u"a:sp3d"), u"a:bevelT");
    Set(bevel, u"w", u"63500");
    Set(bevel, u"h", u"25400");

    XMLTag* backgrounds = Sub(formats, u"a:bgFillStyleLst");
    AddThemeSolidFillXMLTag(backgrounds, nullptr, nullptr, nullptr);
    AddCirclePathXMLTag(AddGradient(backgrounds,
                            {
                                { u"0", u"40000", {}, u"350000" },
                                { u"40000", u"45000", u"99000", u"350000" },
                                { u"100000", {}, u"20000", u"255000" },
                            }),
        KSTR("50000"), KSTR("-80000"), KSTR("50000"), KSTR("180000"));
    AddCirclePathXMLTag(AddGradient(backgrounds,
                            {
                                { u"0", u"80000", {}, u"300000" },
                                { u"100000", {}, u"30000", u"200000" },
                            }),
        KSTR("50000"), KSTR("50000"), KSTR("50000"), KSTR("50000"));

    Sub(theme, u"a:objectDefaults");
    Sub(theme, u"a:extraClrSchemeLst");

    if (!extensionURI || !versionId || !familyId)
        return;
    XMLTag* extension = Sub(Sub(theme, u"a:extLst"), u"a:ext");
    SetAttributeValue(extension, KSTR("uri"), String::Create(extensionURI->View()).get());
    XMLTag* family = Sub(extension, u"thm15:themeFamily");
    Set(family, u"xmlns:thm15", OpenXMLNamespaces::kThemeML2012);
    Set(family, u"name", u"Office Theme");
    SetAttributeValue(family, KSTR("id"), String::Create(familyId->View()).get());
    SetAttributeValue(family, KSTR("vid"), String::Create(versionId->View()).get());
}

Ref<XMLDocument> OpenXMLHelper::CreateDefaultThemeDocument(
    const String* extensionURI, const String* versionId, const String* familyId)
{
    Ref<XMLDocument> document = CreateXMLDocument(KSTR("a:theme"));
    XMLTag* root = document->GetRootTag();
    Set(root, u"xmlns:a", OpenXMLNamespaces::kDrawingML);
    Set(root, u"name", u"Office Theme");
    SetupThemeXML(extensionURI, versionId, familyId, root);
    return document;
}

void OpenXMLHelper::AddClrSchemeEntryXMLTags(
    XMLTag* scheme, const String* entry, bool systemColor, const String* value, const String* lastColor)
{
    if (!scheme || !entry)
        return;
    XMLTag* holder = scheme->CreateSubTag(CreateXMLTagName(KSTR("a"), entry).get(), false);
    XMLTag* color = Sub(holder, systemColor ? u"a:sysClr" : u"a:srgbClr");
    if (value)
        SetAttributeValue(color, KSTR("val"), String::Create(value->View()).get());
    if (lastColor)
        SetAttributeValue(color, KSTR("lastClr"), String::Create(lastColor->View()).get());
}

void OpenXMLHelper::AddFontXMLTags(XMLTag* font, bool major)
{
    if (!font)
        return;
    Set(Sub(font, u"a:latin"), u"typeface", u"Calibri");
    Set(Sub(font, u"a:ea"), u"typeface", u"");
    Set(Sub(font, u"a:cs"), u"typeface", u"");
    for (const ScriptFonts& fonts : kScriptFonts)
        AddThemeFontXMLTags(font, S(fonts.script).get(), S(major ? fonts.major : fonts.minor).get());
}

void OpenXMLHelper::AddThemeFontXMLTags(XMLTag* font, const String* script, const String* typeface)
{
    if (!font)
        return;
    XMLTag* entry = Sub(font, u"a:font");
    SetAttributeValue(entry, KSTR("script"), String::Create(script ? script->View() : u"").get());
    SetAttributeValue(entry, KSTR("typeface"), String::Create(typeface ? typeface->View() : u"").get());
}

XMLTag* OpenXMLHelper::AddThemeSolidFillXMLTag(
    XMLTag* parent, const String* tint, const String* shade, const String* saturationModulation)
{
    if (!parent)
        return nullptr;
    XMLTag* fill = Sub(parent, u"a:solidFill");
    AddThemeSchemeClrXMLTag(fill, tint, shade, saturationModulation);
    return fill;
}

void OpenXMLHelper::AddThemeSchemeClrXMLTag(
    XMLTag* parent, const String* tint, const String* shade, const String* saturationModulation)
{
    if (!parent)
        return;
    XMLTag* color = Sub(parent, u"a:schemeClr");
    Set(color, u"val", u"phClr");
    AddValueChild(color, u"a:tint", tint);
    AddValueChild(color, u"a:shade", shade);
    AddValueChild(color, u"a:satMod", saturationModulation);
}

void OpenXMLHelper::AddThemeGsXMLTag(
    XMLTag* stops, const String* position, const String* tint, const String* shade, const String* saturationModulation)
{
    if (!stops)
        return;
    XMLTag* stop = Sub(stops, u"a:gs");
    SetAttributeValue(stop, KSTR("pos"), String::Create(position ? position->View() : u"0").get());
    AddThemeSchemeClrXMLTag(stop, tint, shade, saturationModulation);
}

void OpenXMLHelper::AddThemeLnXMLTag(
    XMLTag* lines, const String* width, const String* tint, const String* shade, const String* saturationModulation)
{
    if (!lines)
        return;
    XMLTag* line = Sub(lines, u"a:ln");
    SetAttributeValue(line, KSTR("w"), String::Create(width ? width->View() : u"0").get());
    Set(line, u"cap", u"flat");
    Set(line, u"cmpd", u"sng");
    Set(line, u"algn", u"ctr");
    AddThemeSolidFillXMLTag(line, tint, shade, saturationModulation);
    Set(Sub(line, u"a:prstDash"), u"val", u"solid");
}

XMLTag* OpenXMLHelper::AddThemeEffectStyleXMLTag(XMLTag* effects, const String* distance, const String* alpha)
{
    if (!effects)
        return nullptr;
    XMLTag* style = Sub(effects, u"a:effectStyle");
    XMLTag* shadow = Sub(Sub(style, u"a:effectLst"), u"a:outerShdw");
    Set(shadow, u"blurRad", u"40000");
    SetAttributeValue(shadow, KSTR("dist"), String::Create(distance ? distance->View() : u"0").get());
    Set(shadow, u"dir", u"5400000");
    Set(shadow, u"rotWithShape", u"0");
    XMLTag* color = Sub(shadow, u"a:srgbClr");
    Set(color, u"val", u"000000");
    AddValueChild(color, u"a:alpha", alpha);
    return style;
}

void OpenXMLHelper::AddCirclePathXMLTag(
    XMLTag* gradient, const String* l, const String* t, const String* r, const String* b)
{
    if (!gradient)
        return;
    XMLTag* path = Sub(gradient, u"a:path");
    Set(path, u"path", u"circle");
    XMLTag* rect = Sub(path, u"a:fillToRect");
    const String* values[] = { l, t, r, b };
    const std::u16string_view names[] = { u"l", u"t", u"r", u"b" };
    for (int i = 0; i < 4; ++i)
        Set(rect, names[i], values[i] ? values[i]->View() : u"0");
}

} // namespace kelmo
