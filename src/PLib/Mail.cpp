// PMail: collects a message and hands it to the platform's mail transport.
// Texts are kept in blocks of the tracked allocator.
#include "velkora/Mail.h"

#include "PLib/Report.h"
#include "velkora/PMemoryTrack.h"

#include "Platform/MailTransport.h"
#include "Platform/MessageBox.h"
#include "Platform/MimeMessage.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>
#include <vector>

namespace {

using namespace velkora;

constexpr const char* kMailSource = "PLib/Mail";

// A text copied into a tracked block; empty until set.
class TrackedText {
public:
    // False when memory is short (reported by the allocator); the old text
    // stays then.
    bool set(const char* text) {
        const size_t length = std::strlen(text);
        MT_Bytes copy(static_cast<char*>(MT_Alloc(static_cast<unsigned>(length + 1), nullptr, 0)));
        if (!copy) return false;
        std::memcpy(copy.get(), text, length + 1);
        bytes_ = std::move(copy);
        return true;
    }
    std::string str() const { return bytes_ ? std::string(bytes_.get()) : std::string(); }

private:
    MT_Bytes bytes_;
};

struct Party {
    int recipientClass = 0;
    TrackedText name;
    TrackedText address;
};

struct File {
    TrackedText path;
    TrackedText displayName;
};

// Header texts hold one line.
std::string oneLine(const char* text) {
    return platform::oneLine(text ? text : "");
}

// One mail address: no blanks, control characters or the separators of
// address lists, and no leading "-" that a program could take for an option.
bool isSingleAddress(const char* address) {
    if (!*address || *address == '-') return false;
    for (const char* p = address; *p; ++p)
        if (static_cast<uint8_t>(*p) <= 0x20 || *p == 0x7F || std::strchr("<>,;\"()", *p))
            return false;
    return true;
}

class Mail final : public PMail {
public:
    int Init() override {
        transport_ = platform::openMailTransport();
        if (!transport_)
            return VK_FAIL(PMAIL_NO_MAIL_PROGRAM, kMailSource, "PMail: Library %s not found",
                           "xdg-email");
        return PMAIL_SUCCESS;
    }

    int SetSender(const char* name, const char* address) override {
        if (!address) return PMAIL_SUCCESS;
        Party sender;
        if (const int rc = fill(sender, name ? name : "", address); rc != PMAIL_SUCCESS) return rc;
        sender_ = std::move(sender);
        return PMAIL_SUCCESS;
    }

    int SetSubject(const char* text) override {
        return text ? stored(subject_.set(oneLine(text).c_str())) : PMAIL_SUCCESS;
    }

    int SetBody(const char* text) override {
        return text ? stored(body_.set(text)) : PMAIL_SUCCESS;
    }

    int AddRecipientTO(const char* name, const char* address) override {
        return addRecipient(PMAIL_TO, name, address);
    }
    int AddRecipientCC(const char* name, const char* address) override {
        return addRecipient(PMAIL_CC, name, address);
    }
    int AddRecipientBCC(const char* name, const char* address) override {
        return addRecipient(PMAIL_BCC, name, address);
    }

    int AddAttachment(const char* path, const char* displayName) override {
        std::error_code ec;
        if (!path || !std::filesystem::is_regular_file(path, ec))
            return VK_FAIL(PMAIL_ATTACHMENT_NOT_FOUND, kMailSource,
                           "PMail: Attachment \"%s\" not found", path ? path : "");
        File file;
        const std::string absolute = std::filesystem::absolute(path, ec).string();
        if (!file.path.set(absolute.c_str()) ||
            (displayName && !file.displayName.set(oneLine(displayName).c_str())))
            return noMemory();
        files_.push_back(std::move(file));
        return PMAIL_SUCCESS;
    }

    int Send() override {
        if (!transport_)
            return VK_FAIL(PMAIL_FAILURE, kMailSource,
                           "PMail: MAPI function \"%s\" fails with code %i", "MAPISendMail",
                           PMAIL_FAILURE);
        const platform::MailHandOff handOff = transport_->send(message());
        if (!handOff.handed)
            return VK_FAIL(PMAIL_FAILURE, kMailSource,
                           "PMail: MAPI function \"%s\" fails with code %i: %s", "MAPISendMail",
                           PMAIL_FAILURE, handOff.error.c_str());
        if (!handOff.savedFile.empty()) tellSavedFile(handOff.savedFile);
        return PMAIL_SUCCESS;
    }

private:
    static int noMemory() { return VK_FAIL(PMAIL_NO_MEMORY, kMailSource, "PMail: No free memory"); }
    static int stored(bool ok) { return ok ? PMAIL_SUCCESS : noMemory(); }

    static void tellSavedFile(const std::string& path) {
        VK_REPORT(Severity::Message, kMailSource,
                  "PMail: no mail program answered; the message is saved as %s", path.c_str());
        platform::showMessageBox("Mail", "No mail program answered. The message is saved as\n" +
                                             path + "\nOpen it with your mail program to send it.");
    }

    int fill(Party& party, const char* name, const char* address) {
        if (!isSingleAddress(address))
            return VK_FAIL(PMAIL_BAD_ADDRESS, kMailSource,
                           "PMail: \"%s\" is no single mail address", oneLine(address).c_str());
        return stored(party.name.set(oneLine(name).c_str()) && party.address.set(address));
    }

    int addRecipient(int recipientClass, const char* name, const char* address) {
        if (!name || !address) return PMAIL_SUCCESS;
        Party party;
        party.recipientClass = recipientClass;
        if (const int rc = fill(party, name, address); rc != PMAIL_SUCCESS) return rc;
        recipients_.push_back(std::move(party));
        return PMAIL_SUCCESS;
    }

    platform::MailMessage message() const {
        platform::MailMessage m;
        const auto add = [&](const Party& p) {
            m.parties.push_back({p.recipientClass, p.name.str(), p.address.str()});
        };
        if (sender_) add(*sender_);
        std::for_each(recipients_.begin(), recipients_.end(), add);
        m.subject = subject_.str();
        m.body = body_.str();
        for (const File& file : files_)
            m.attachments.push_back({file.path.str(), file.displayName.str()});
        return m;
    }

    std::unique_ptr<platform::MailTransport> transport_;
    std::optional<Party> sender_;
    std::vector<Party> recipients_;
    TrackedText subject_;
    TrackedText body_;
    std::vector<File> files_;
};

} // namespace

PMail* PMail::Get() {
    return new Mail();
}

PMail::~PMail() = default;
