#pragma once
// The table of window-message names behind PDebug::GetWindowsMessStr.
#include <cstdint>
#include <span>

struct WindowMessageName {
    uint16_t id;
    const char* name;
};

std::span<const WindowMessageName> windowMessageNames();
