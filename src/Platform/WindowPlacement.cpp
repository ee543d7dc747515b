#include "Platform/WindowPlacement.h"

namespace velkora::platform {
namespace {
WindowSystem* installed = nullptr;
} // namespace

WindowSystem* windowSystem() {
    return installed;
}

void setWindowSystem(WindowSystem* system) {
    installed = system;
}

} // namespace velkora::platform
