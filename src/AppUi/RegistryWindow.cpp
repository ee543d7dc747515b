// Window positions in the settings: "<name>\Position" holds "x y width height"
// of the window's normal rectangle, "<name>\Show" its show command.
#include "PLib/RegistryAccess.h"

#include "Platform/SettingsTree.h"
#include "Platform/WindowPlacement.h"
#include "velkora/GdiBasicTypes.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using namespace velkora;

// Joins the two parts as "name\value"; a null name leaves just the backslash and the value.
std::string settingName(const char* name, const char* value) {
    return std::string(name ? name : "") + '\\' + value;
}

// Reads the whitespace-separated integers a stored text begins with; false
// when it holds fewer than `count`.
bool readIntegers(HKEY key, const std::string& name, int* out, int count) {
    const auto value = registry::readSetting(key, name.c_str());
    if (!value) return false;
    const std::string text(value->data.c_str()); // up to an embedded null
    const char* at = text.c_str();
    for (int i = 0; i < count; ++i) {
        char* end = nullptr;
        errno = 0;
        // strtol skips leading whitespace itself, so "10 20 300 200" yields 10, 20, 300 and 200 in
        // turn. Text after the first count numbers is ignored, and a number outside int fails the
        // whole read.
        const long number = std::strtol(at, &end, 10);
        if (end == at || errno == ERANGE || number < INT_MIN || number > INT_MAX) return false;
        out[i] = static_cast<int>(number);
        at = end;
    }
    return true;
}

int writeText(HKEY key, const std::string& name, const std::string& text) {
    return registry::writeSetting(key, name.c_str(), platform::SETTING_STRING, text);
}

} // namespace

int Reg_GetWindowPos(HKEY key, const char* name, HWND window, gdi::RECT* rect, int* show) {
    int position[4] = {};
    if (!readIntegers(key, settingName(name, "Position"), position, 4)) return 0;
    // Wraps rather than overflows on absurd stored sizes.
    const auto far = [](int origin, int size) {
        return static_cast<int32_t>(static_cast<uint32_t>(origin) + static_cast<uint32_t>(size));
    };
    // Width and height become right and bottom: "10 20 300 200" gives left 10, top 20, right 310
    // and bottom 220.
    const gdi::RECT read{position[0], position[1], far(position[0], position[2]),
                         far(position[1], position[3])};
    // rect is filled before Show is read, so a missing or unreadable Show returns 0 with rect
    // already written.
    if (rect) *rect = read;
    int command = 0;
    if (!readIntegers(key, settingName(name, "Show"), &command, 1)) return 0;
    if (show) *show = command;
    platform::WindowSystem* windows = platform::windowSystem();
    // The window is placed only when it exists and there is a window system. Once both values are
    // read, 1 is returned either way.
    if (window && windows && windows->isWindow(window))
        windows->place(window, {read.left, read.top, read.right, read.bottom, command});
    return 1;
}

int Reg_SetWindowPos(HKEY key, const char* name, HWND window) {
    platform::WindowSystem* windows = platform::windowSystem();
    platform::WindowPlacement placement;
    if (!window || !windows || !windows->isWindow(window) || !windows->placement(window, placement))
        return 0;
    char position[64];
    // Stores left, top, width and height, with the sizes computed in long long so the subtraction
    // cannot overflow int.
    std::snprintf(position, sizeof position, "%d %d %lld %lld", placement.left, placement.top,
                  static_cast<long long>(placement.right) - placement.left,
                  static_cast<long long>(placement.bottom) - placement.top);
    const int stored = writeText(key, settingName(name, "Position"), position);
    const int shown = writeText(key, settingName(name, "Show"), std::to_string(placement.show));
    // Returns 1 only when both values are stored; a failed Show write can leave the new Position
    // behind.
    return stored && shown ? 1 : 0;
}
