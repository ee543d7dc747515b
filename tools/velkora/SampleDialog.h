#pragma once
// The sample dialog of `velkora dialog-sample`: a print dialog built as an
// in-memory template and filled with the texts of a language.
#include "velkora/WindowTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace velkora::cli {

struct SampleDialogInput {
    int texts = 0;        // text table handle, in the dialog's language
    int16_t language = 0; // the language
    std::string project;  // the project's name
    std::vector<std::string> rooms;
};

// The dialog, made and filled; null when the template is refused (reported).
HWND createSampleDialog(const SampleDialogInput& input);

} // namespace velkora::cli
