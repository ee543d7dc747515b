#include "DemoProgress.h"

#include <cstdio>
#include <unistd.h>

namespace velkora::cli {

Progress::Progress(bool shown) : shown_(shown), terminal_(shown && ::isatty(STDERR_FILENO) == 1) {}

Progress::~Progress() {
    endLine();
}

void Progress::endLine() {
    if (!lineOpen_) return;
    std::fputc('\n', stderr);
    lineOpen_ = false;
}

void Progress::update(size_t done, size_t total, const std::string& text) {
    if (!shown_ || total == 0) return;
    if (terminal_) {
        // Back to the start of the line, the text, the rest of the line cleared.
        std::fprintf(stderr, "\r%s\033[K", text.c_str());
        std::fflush(stderr);
        lineOpen_ = true;
        if (done == total) endLine();
        return;
    }
    const size_t tenth = done * 10 / total;
    if (tenth == lastTenth_ && done != total) return;
    lastTenth_ = tenth;
    std::fprintf(stderr, "%s\n", text.c_str());
}

} // namespace velkora::cli
