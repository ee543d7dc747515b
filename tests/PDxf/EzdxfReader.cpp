#include "EzdxfReader.h"

#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velkora::test {

namespace {

constexpr const char* kEnd = "end of listing\n";

// ezdxf_dump.py reading one path per line from its standard input.
class EzdxfProcess {
public:
    EzdxfProcess() {
        int toChild[2], fromChild[2];
        if (::pipe2(toChild, O_CLOEXEC) != 0) return;
        if (::pipe2(fromChild, O_CLOEXEC) != 0) {
            ::close(toChild[0]);
            ::close(toChild[1]);
            return;
        }
        const std::string script = dxfTestFile("ezdxf_dump.py");
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(toChild[0], 0);
            ::dup2(fromChild[1], 1);
            ::dup2(fromChild[1], 2);
            ::execl("/usr/bin/python3", "python3", script.c_str(), nullptr);
            ::_exit(127);
        }
        ::close(toChild[0]);
        ::close(fromChild[1]);
        requests_ = ::fdopen(toChild[1], "w");
        answers_ = ::fdopen(fromChild[0], "r");
    }
    ~EzdxfProcess() {
        if (requests_) std::fclose(requests_);
        if (answers_) std::fclose(answers_);
        if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
    }
    EzdxfProcess(const EzdxfProcess&) = delete;
    EzdxfProcess& operator=(const EzdxfProcess&) = delete;

    std::string list(const std::string& path) {
        if (!requests_ || !answers_) return "error ezdxf did not start\n";
        std::fprintf(requests_, "%s\n", path.c_str());
        std::fflush(requests_);
        std::string listing;
        char line[4096];
        while (std::fgets(line, sizeof line, answers_)) {
            if (listing.empty() || listing.back() == '\n') {
                if (std::string(line) == kEnd) return listing;
            }
            listing += line;
        }
        return listing + "error ezdxf ended\n";
    }

private:
    pid_t pid_ = -1;
    FILE* requests_ = nullptr;
    FILE* answers_ = nullptr;
};

} // namespace

std::string dxfTestFile(const std::string& name) {
    const char* data = std::getenv("VELKORA_DATA");
    return std::string(data ? data : "data") + "/../tests/PDxf/" + name;
}

std::string ezdxfListing(const std::string& path) {
    static EzdxfProcess process;
    return process.list(path);
}

} // namespace velkora::test
