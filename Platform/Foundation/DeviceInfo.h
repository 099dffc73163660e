#pragma once

// What the app asks about the device it runs on. The system version is a
// pinned text standing for the platform version the app was built against
// (the version checks and the UI layer's screen profile read the same); the
// device name is the host name; the user's full name comes from the passwd
// entry. Each value can be set, for tests and for a front end that knows
// better.

#include <string>

namespace kelmo::DeviceInfo {

enum class InterfaceIdiom { Phone, Pad };

// "17.5" unless set.
std::string SystemVersion();
void SetSystemVersion(const std::string& version);
// Pad unless set: a desktop window is closer to a tablet's screen.
InterfaceIdiom Idiom();
void SetIdiom(InterfaceIdiom idiom);
// The main screen's height in points: 1024 for a pad, 667 for a phone,
// unless set (0 goes back to the idiom's).
double MainScreenHeight();
void SetMainScreenHeight(double points);

// The host name unless set; "" when it cannot be read.
std::string DeviceName();
void SetDeviceName(const std::string& name);
// The passwd entry's full name (its first comma-separated field), else its
// login name; "" when there is no entry.
std::string FullUserName();

// The keyboard's current input language: none on this platform ("").
std::string CurrentInputLanguage();

} // namespace kelmo::DeviceInfo
