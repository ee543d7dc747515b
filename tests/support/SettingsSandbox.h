#pragma once
// Test helper: while alive, the user and machine settings stores are files
// of a fresh temporary directory (VELKORA_USER_SETTINGS and
// VELKORA_MACHINE_SETTINGS); the previous values come back after.
#include "support/TempDir.h"

#include <cstdlib>
#include <optional>
#include <string>

namespace velkora::test {

class SettingsSandbox {
public:
    SettingsSandbox() : user_(dir_.file("user.reg")), machine_(dir_.file("machine.reg")) {
        swap("VELKORA_USER_SETTINGS", user_, savedUser_);
        swap("VELKORA_MACHINE_SETTINGS", machine_, savedMachine_);
    }
    ~SettingsSandbox() {
        restore("VELKORA_USER_SETTINGS", savedUser_);
        restore("VELKORA_MACHINE_SETTINGS", savedMachine_);
    }
    SettingsSandbox(const SettingsSandbox&) = delete;
    SettingsSandbox& operator=(const SettingsSandbox&) = delete;

    const std::string& user() const { return user_; }
    const std::string& machine() const { return machine_; }
    const TempDir& dir() const { return dir_; }

private:
    static void swap(const char* name, const std::string& value,
                     std::optional<std::string>& saved) {
        if (const char* old = std::getenv(name)) saved = old;
        ::setenv(name, value.c_str(), 1);
    }
    static void restore(const char* name, const std::optional<std::string>& saved) {
        if (saved)
            ::setenv(name, saved->c_str(), 1);
        else
            ::unsetenv(name);
    }

    TempDir dir_;
    std::string user_;
    std::string machine_;
    std::optional<std::string> savedUser_;
    std::optional<std::string> savedMachine_;
};

} // namespace velkora::test
