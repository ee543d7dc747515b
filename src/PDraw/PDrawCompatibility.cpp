// The process-wide drawing states, selected by id.
#include "PLib/Report.h"
#include "velkora/PDraw.h"

#include <map>

namespace {

// The states live until the process ends: the registry is never destroyed,
// so no state is torn down after the services it uses.
struct StateRegistry {
    std::map<int, PDraw*> states;
    PDraw* current = nullptr;
};

StateRegistry& registry() {
    static StateRegistry* instance = new StateRegistry;
    return *instance;
}

} // namespace

PDraw* Dr_SelectState(int id) {
    StateRegistry& r = registry();
    PDraw*& state = r.states[id];
    if (!state) state = new PDraw(id, DR_MODE{}, DR_MODE{});
    r.current = state;
    return state;
}

PDraw* Dr_GetState() {
    PDraw* current = registry().current;
    if (!current)
        VK_REPORT(velkora::Severity::Error, "PDraw/PDrawCompatibility", "Dr_GetState: curr == 0");
    return current;
}

int Dr_AddSnapPoint() {
    return 0;
}
