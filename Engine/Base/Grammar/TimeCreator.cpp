/*
 * Turns a matched time into a date value on a fixed day, 31 December 1899, and reports a format
 * for it through the cookie. The last sub-result's node name gives the shape, which decides where
 * the parts lie: hour at 0, minute at 2, second at 4, with separators between. The hour as typed,
 * before AM or PM changes it, drives both the range test and the choice of format. An unknown
 * shape or a refused hour returns before the cookie is touched.
 */
#include "Engine/Base/Grammar/TimeCreator.h"

#include "Engine/Base/Grammar/BNFBaseHelper.h"
#include "Engine/Base/Grammar/BNFResult.h"
#include "Engine/Base/Grammar/BNFStream.h"
#include "Engine/Base/Helpers/MobileHelper.h"
#include "Platform/Foundation/Unicode.h"

namespace kelmo {

namespace {

// Time format codes reported for what was typed.
constexpr int32_t kHourMinuteAMPM = 1; // "{hh}:{MM} {tt}"
constexpr int32_t kHourMinuteSecondAMPM = 2; // "{hh}:{MM}:{ss} {tt}"
constexpr int32_t kHour24Minute = 3; // "{HH}:{MM}"
constexpr int32_t kHour24MinuteSecond = 4; // "{HH}:{MM}:{ss}"
constexpr int32_t kHourMinuteSecond = 8; // "{h}:{MM}:{ss}"
constexpr int32_t kElapsedHourMinute = 9; // "{HHHH}:{MM}"
constexpr int32_t kElapsedHourMinuteSecond = 10;
constexpr int32_t kHour24 = 11; // "{HH}"
constexpr int32_t kElapsedHour = 12; // "{HHHH}"
constexpr int32_t kDefaultHourMinute = 1002;

// Narrows the view without copying, so the result still borrows from the text.
std::u16string_view TrimmedView(std::u16string_view text)
{
    while (!text.empty() && BNFStream::IsWhitespace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && BNFStream::IsWhitespace(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace

RefPtr<Object> TimeCreator::CreateObject(const String* text, BNFResult* result, BNFCreateObjectCookie* cookie)
{
    TimeCreatorCookie* timeCookie = DynamicCast<TimeCreatorCookie>(cookie);
    BNFResult* shape = result ? result->GetLastSubResult() : nullptr;
    if (!shape || !shape->m_pNode)
        return nullptr;
    const BNFBase& node = *shape->m_pNode;

    enum class Shape { HMSAMPM, HMS, HMAMPM, HM, HAMPM, H };
    Shape kind;
    if (node.NameIs(u"TIME_HMSAMPM_CONST"))
        kind = Shape::HMSAMPM;
    else if (node.NameIs(u"TIME_HMS_CONST"))
        kind = Shape::HMS;
    else if (node.NameIs(u"TIME_HMAMPM_CONST"))
        kind = Shape::HMAMPM;
    else if (node.NameIs(u"TIME_HM_CONST"))
        kind = Shape::HM;
    else if (node.NameIs(u"TIME_HAMPM_CONST"))
        kind = Shape::HAMPM;
    else if (node.NameIs(u"TIME_H_CONST"))
        kind = Shape::H;
    else
        return nullptr;

    const std::u16string_view hourText
        = shape->GetSubResult(0) ? shape->GetSubResult(0)->GetResultView(text) : std::u16string_view();
    const int32_t h = BNFBaseHelper::IntValueOfDigits(hourText);
    // Matters only to the HMS shape: 9:05:07 reports kHourMinuteSecond, 09:05:07 reports
    // kHour24MinuteSecond.
    const bool hourBeginsWithZero = !hourText.empty() && hourText.front() == u'0';

    const bool withAMPM = kind == Shape::HMSAMPM || kind == Shape::HMAMPM || kind == Shape::HAMPM;
    // Zero passes: 0 AM becomes hour 0 and 0 PM becomes hour 12.
    if (withAMPM && h >= 13)
        return nullptr;
    const bool withMinutes = kind != Shape::HAMPM && kind != Shape::H;
    const bool withSeconds = kind == Shape::HMSAMPM || kind == Shape::HMS;
    // Neither has a range test: the overflow carries on (10:75 is 11:15).
    const int32_t minute = withMinutes ? BNFBaseHelper::GetResultIntValue(text, shape->GetSubResult(2)) : 0;
    const int32_t second = withSeconds ? BNFBaseHelper::GetResultIntValue(text, shape->GetSubResult(4)) : 0;

    int32_t hour = h;
    if (withAMPM) {
        // The marker directly follows the last number, so its index moves with the shape.
        const uint32_t ampmIndex = kind == Shape::HMSAMPM ? 5 : (kind == Shape::HMAMPM ? 3 : 1);
        BNFResult* ampm = shape->GetSubResult(ampmIndex);
        // Trimmed so that white space in the marker's stretch cannot spoil the comparison.
        // Anything but PM, even a missing marker, counts as AM.
        const std::u16string_view marker = TrimmedView(ampm ? ampm->GetResultView(text) : std::u16string_view());
        // 12 AM is midnight and 12 PM noon.
        hour = Unicode::EqualsIgnoringCase(marker, u"PM") ? h % 12 + 12 : h % 12;
    }
    // Without a marker the hour has no upper limit here, so 30:15 passes hour 30 on.
    RefPtr<Date> time = MobileHelper::CreateDate(1899, 12, 31, hour, minute, second, true);

    int32_t code;
    switch (kind) {
    case Shape::H:
        code = h < 24 ? kHour24 : kElapsedHour;
        break;
    case Shape::HM:
        // 9:30 gets the default format, 14:30 the 24-hour one and 30:15 the elapsed one.
        code = h < 13 ? kDefaultHourMinute : (h < 24 ? kHour24Minute : kElapsedHourMinute);
        break;
    case Shape::HMS:
        if (h >= 24)
            code = kElapsedHourMinuteSecond;
        else if (h < 13 && !hourBeginsWithZero)
            code = kHourMinuteSecond;
        else
            code = kHour24MinuteSecond;
        break;
    case Shape::HMSAMPM:
        code = kHourMinuteSecondAMPM;
        break;
    // HMAMPM and HAMPM share this code, so 7 PM is reported with minutes too.
    default:
        code = kHourMinuteAMPM;
        break;
    }
    // The cookie is null when the caller gave none or one of another type; the time is still
    // returned.
    if (timeCookie)
        timeCookie->SetTimeFormat(MobileHelper::GetTimeFormatString(code));
    return time;
}

} // namespace kelmo
