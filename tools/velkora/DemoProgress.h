#pragma once
// Progress of the demo's long steps on standard error: on a terminal one
// line that rewrites itself, otherwise a plain line at each tenth of the
// step (and at its end). Short runs and quiet runs show nothing.
#include <cstddef>
#include <string>

namespace velkora::cli {

class Progress {
public:
    // `shown`: false for a short or quiet run.
    explicit Progress(bool shown);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // `done` of `total` with what they are ("report: room 12 of 200, 37
    // pages").
    void update(size_t done, size_t total, const std::string& text);

private:
    void endLine();

    bool shown_;
    bool terminal_;
    bool lineOpen_ = false; // an updating line waits for its end
    size_t lastTenth_ = 0;
};

} // namespace velkora::cli
