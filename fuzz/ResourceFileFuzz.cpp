// Compiled resource files (.res): read into a resource module, whose dialog
// templates, looked up by the numbers and names resource scripts give them,
// go through the dialog template checks.
#include "DialogTemplates.h"
#include "FuzzSupport.h"

VELKORA_FUZZ_TARGET(ResourceFile, data, size) {
    using namespace velkora::win;
    const HINSTANCE module = LoadResourceFile(velkora::fuzz::inputFile(data, size, ".res").c_str());
    if (!module) return 0;
    const auto exercise = [module](const char* name) {
        size_t length = 0;
        if (const void* found =
                FindResourceData(module, MAKEINTRESOURCEA(RT_DIALOG_ID), name, &length))
            velkora::fuzz::exerciseDialogTemplate({static_cast<const uint8_t*>(found), length});
    };
    for (uint16_t id = 1; id <= 256; ++id)
        exercise(MAKEINTRESOURCEA(id));
    exercise("DLGNAME");
    FreeResourceModule(module);
    return 0;
}
