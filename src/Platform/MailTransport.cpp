#include "Platform/MailTransport.h"

#include "Platform/MimeMessage.h"
#include "Platform/Process.h"
#include "Platform/Utf8.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace velkora::platform {
namespace {

MailTransportFactory& installedFactory() {
    static MailTransportFactory factory;
    return factory;
}

// A mailto: URI of the addresses; every byte but the unreserved ones and "@"
// is percent-encoded, so no address can pass for an option.
std::string mailtoUri(const MailMessage& message) {
    std::string uri;
    for (const MailParty& party : message.parties) {
        if (party.recipientClass != 1) continue;
        uri += uri.empty() ? "mailto:" : ",";
        uri += percentEncoded(bareAddress(party.address), "@");
    }
    return uri;
}

bool allUtf8(const MailMessage& message) {
    bool utf8 = isUtf8(message.subject) && isUtf8(message.body);
    for (const MailParty& party : message.parties)
        utf8 = utf8 && isUtf8(party.address);
    for (const MailAttachment& attachment : message.attachments)
        utf8 = utf8 && isUtf8(attachment.path);
    return utf8;
}

// Runs the argument vector and waits for it; its exit status, or -1 when it
// could not be started or did not end normally.
int run(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    const int started = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) return -1;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Writes the message as "velkora-mail-XXXXXX.eml" in `directory`, readable by
// the user only.
MailHandOff saveDraft(const MailMessage& message, const std::string& directory) {
    MailHandOff result;
    std::string text;
    if (!formatMimeMessage(message, text, result.error)) return result;
    std::string path = directory + "/velkora-mail-XXXXXX.eml";
    const int fd = ::mkstemps(path.data(), 4);
    if (fd < 0) {
        result.error = directory + ": " + std::strerror(errno);
        return result;
    }
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    if (::close(fd) != 0 || done < text.size()) {
        result.error = path + ": " + std::strerror(errno);
        ::unlink(path.c_str());
        return result;
    }
    result.handed = true;
    result.savedFile = path;
    return result;
}

} // namespace

std::vector<std::string> xdgEmailArguments(const std::string& program, const MailMessage& message) {
    std::vector<std::string> arguments{program};
    if (allUtf8(message)) arguments.push_back("--utf8");
    for (const MailParty& party : message.parties) {
        if (party.recipientClass == 2)
            arguments.insert(arguments.end(), {"--cc", bareAddress(party.address)});
        if (party.recipientClass == 3)
            arguments.insert(arguments.end(), {"--bcc", bareAddress(party.address)});
    }
    if (!message.subject.empty()) arguments.insert(arguments.end(), {"--subject", message.subject});
    if (!message.body.empty()) arguments.insert(arguments.end(), {"--body", message.body});
    for (const MailAttachment& attachment : message.attachments)
        arguments.insert(arguments.end(), {"--attach", attachment.path});
    if (const std::string uri = mailtoUri(message); !uri.empty()) arguments.push_back(uri);
    return arguments;
}

DesktopMailTransport::DesktopMailTransport(std::string program, std::string draftDirectory)
    : program_(std::move(program)), draftDirectory_(std::move(draftDirectory)) {}

MailHandOff DesktopMailTransport::send(const MailMessage& message) {
    if (run(xdgEmailArguments(program_, message)) == 0) return {true, {}, {}};
    return saveDraft(message, draftDirectory_);
}

std::unique_ptr<MailTransport> openMailTransport() {
    if (installedFactory()) return installedFactory()();
    return std::make_unique<DesktopMailTransport>("xdg-email", tempDirectory());
}

void setMailTransportFactory(MailTransportFactory factory) {
    installedFactory() = std::move(factory);
}

} // namespace velkora::platform
