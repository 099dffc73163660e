/*
 * Keeps one process-wide record of device settings behind a mutex; the getters return copies, so
 * callers hold no reference into it. The device name falls back to the system when nothing was
 * set, while the user's name is read from the passwd database on each call.
 */
#include "DeviceInfo.h"

#include <mutex>
#include <optional>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace kelmo::DeviceInfo {

namespace {

struct DeviceSettings {
    std::mutex lock;
    std::string systemVersion = "17.5";
    InterfaceIdiom idiom = InterfaceIdiom::Pad;
    double screenHeight = 0;
    // Empty optional means "not set"; a name set to "" still counts as set and hides the host
    // name.
    std::optional<std::string> deviceName;
};

DeviceSettings& Settings()
{
    // Never deleted, so calls made during static destruction still find a live mutex.
    static DeviceSettings* const s_settings = new DeviceSettings();
    return *s_settings;
}

} // namespace

std::string SystemVersion()
{
    std::lock_guard<std::mutex> guard(Settings().lock);
    return Settings().systemVersion;
}

void SetSystemVersion(const std::string& version)
{
    std::lock_guard<std::mutex> guard(Settings().lock);
    Settings().systemVersion = version;
}

InterfaceIdiom Idiom()
{
    std::lock_guard<std::mutex> guard(Settings().lock);
    return Settings().idiom;
}

void SetIdiom(InterfaceIdiom idiom)
{
    std::lock_guard<std::mutex> guard(Settings().lock);
    Settings().idiom = idiom;
}

double MainScreenHeight()
{
    std::lock_guard<std::mutex> guard(Settings().lock);
    if (Settings().screenHeight > 0)
        return Settings().screenHeight;
    // Reads the idiom directly: calling Idiom() here would lock the non-recursive mutex twice.
    return Settings().idiom == InterfaceIdiom::Phone ? 667 : 1024;
}

void SetMainScreenHeight(double points)
{
    std::lock_guard<std::mutex> guard(Settings().lock);
    // Negative values and NaN fail the comparison and are stored as 0, the "unset" mark.
    Settings().screenHeight = points > 0 ? points : 0;
}

std::string DeviceName()
{
    {
        std::lock_guard<std::mutex> guard(Settings().lock);
        if (Settings().deviceName)
            return *Settings().deviceName;
    }
    char host[256] = {};
    // One byte is held back so the zeroed array stays terminated even if a long name is cut.
    if (gethostname(host, sizeof host - 1) != 0)
        return std::string();
    return std::string(host);
}

void SetDeviceName(const std::string& name)
{
    std::lock_guard<std::mutex> guard(Settings().lock);
    Settings().deviceName = name;
}

std::string FullUserName()
{
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 && size < (1 << 20) ? static_cast<size_t>(size) : 16384);
    passwd entry {};
    passwd* found = nullptr;
    // A missing entry is reported as success with a null result, hence both tests.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return std::string();
    std::string gecos = found->pw_gecos ? found->pw_gecos : "";
    // "Full Name,Room 4" gives "Full Name"; without a comma, find yields npos and the whole text
    // stays.
    gecos = gecos.substr(0, gecos.find(','));
    if (!gecos.empty())
        return gecos;
    return found->pw_name ? found->pw_name : "";
}

std::string CurrentInputLanguage()
{
    return std::string();
}

} // namespace kelmo::DeviceInfo
