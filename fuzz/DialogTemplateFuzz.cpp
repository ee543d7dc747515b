// Dialog templates (DLGTEMPLATE and DLGTEMPLATEEX with their items) as a
// resource holds them.
#include "DialogTemplates.h"
#include "FuzzSupport.h"

VELKORA_FUZZ_TARGET(DialogTemplate, data, size) {
    velkora::fuzz::exerciseDialogTemplate({data, size});
    return 0;
}
