// Settings store texts (the registry export form of user.reg and
// machine.reg): what is read is written out, and that text must read back
// into a tree that writes the very same text.
#include "FuzzSupport.h"
#include "Platform/SettingsFormat.h"

#include <cstdlib>

VELKORA_FUZZ_TARGET(SettingsText, data, size) {
    using namespace velkora::platform;
    constexpr const char* kRoot = "HKEY_CURRENT_USER";
    SettingsTree tree;
    std::string error;
    if (!parseSettings({reinterpret_cast<const char*>(data), size}, kRoot, tree, error)) return 0;
    const std::string written = formatSettings(tree, kRoot);
    SettingsTree back;
    if (!parseSettings(written, kRoot, back, error) || formatSettings(back, kRoot) != written)
        std::abort();
    return 0;
}
