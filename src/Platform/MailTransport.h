#pragma once
// Where a prepared mail goes: a transport hands a message to the user's mail
// program. The default one runs xdg-email with an argument vector (never
// through a shell) and, when that does not answer, saves the message as a
// MIME file for the user to open. Tests install their own transport to
// capture messages.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velkora::platform {

struct MailParty {
    int recipientClass = 0; // 0 sender, 1 to, 2 cc, 3 bcc
    std::string name;
    std::string address;
    friend bool operator==(const MailParty&, const MailParty&) = default;
};

struct MailAttachment {
    std::string path; // absolute
    std::string displayName;
};

struct MailMessage {
    std::vector<MailParty> parties; // the sender (if any), then recipients in call order
    std::string subject;
    std::string body;
    std::vector<MailAttachment> attachments;
};

struct MailHandOff {
    bool handed = false;   // the message reached a mail program or a saved file
    std::string savedFile; // the message file written when no mail program answered
    std::string error;     // why it was not handed over
};

class MailTransport {
public:
    virtual ~MailTransport() = default;
    virtual MailHandOff send(const MailMessage& message) = 0;
};

// Runs `program` (xdg-email, looked for in PATH) with the message; when it
// cannot be run or fails, writes the message as a .eml file in
// `draftDirectory`.
class DesktopMailTransport : public MailTransport {
public:
    DesktopMailTransport(std::string program, std::string draftDirectory);
    MailHandOff send(const MailMessage& message) override;

private:
    std::string program_;
    std::string draftDirectory_;
};

// The arguments xdg-email gets for the message, the program first.
std::vector<std::string> xdgEmailArguments(const std::string& program, const MailMessage& message);

using MailTransportFactory = std::function<std::unique_ptr<MailTransport>()>;

// A transport of the installed kind: by default the desktop one with
// "xdg-email" and the temporary directory. Null when none is available.
std::unique_ptr<MailTransport> openMailTransport();

// Installs a factory; an empty one restores the default.
void setMailTransportFactory(MailTransportFactory factory);

} // namespace velkora::platform
