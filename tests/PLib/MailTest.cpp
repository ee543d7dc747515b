#include "velkora/Mail.h"

#include "Platform/MailTransport.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using velkora::platform::MailHandOff;
using velkora::platform::MailMessage;
using velkora::platform::MailParty;
using velkora::test::LogCapture;
using velkora::test::TempDir;
using velkora::test::writeFile;

// Keeps every message handed over instead of sending it.
struct Captured {
    std::vector<MailMessage> messages;
    int transports = 0;
};

class CapturingTransport : public velkora::platform::MailTransport {
public:
    explicit CapturingTransport(Captured& c) : captured_(c) {}
    MailHandOff send(const MailMessage& message) override {
        captured_.messages.push_back(message);
        return {true, {}, {}};
    }

private:
    Captured& captured_;
};

class Mail : public ::testing::Test {
protected:
    void SetUp() override {
        velkora::platform::setMailTransportFactory([this] {
            ++captured.transports;
            return std::make_unique<CapturingTransport>(captured);
        });
        mail.reset(PMail::Get());
    }
    void TearDown() override { velkora::platform::setMailTransportFactory({}); }

    Captured captured;
    std::unique_ptr<PMail> mail;
    TempDir dir;
};

TEST_F(Mail, HandsOverEveryFieldInCallOrder) {
    const std::string report = dir.file("report.pdf");
    writeFile(report, "%PDF");
    ASSERT_EQ(mail->Init(), PMAIL_SUCCESS);
    EXPECT_EQ(mail->SetSender("Sales", "sales@example.com"), 0);
    EXPECT_EQ(mail->SetSubject("Offer 17"), 0);
    EXPECT_EQ(mail->SetSubject(nullptr), 0); // keeps the subject
    EXPECT_EQ(mail->SetBody("Dear Ann,\nthe offer.\n"), 0);
    EXPECT_EQ(mail->AddRecipientTO("Ann", "ann@example.com"), 0);
    EXPECT_EQ(mail->AddRecipientBCC("Archive", "archive@example.com"), 0);
    EXPECT_EQ(mail->AddRecipientTO("Bob", "bob@example.com"), 0);
    EXPECT_EQ(mail->AddRecipientCC("Carl", "carl@example.com"), 0);
    EXPECT_EQ(mail->AddRecipientCC(nullptr, "nobody@example.com"), 0); // not added
    EXPECT_EQ(mail->AddAttachment(report.c_str(), "Offer.pdf"), 0);
    {
        LogCapture log;
        EXPECT_EQ(mail->AddAttachment(dir.file("missing.pdf").c_str(), nullptr),
                  PMAIL_ATTACHMENT_NOT_FOUND);
        EXPECT_EQ(mail->AddAttachment(nullptr, nullptr), PMAIL_ATTACHMENT_NOT_FOUND);
        EXPECT_EQ(mail->AddAttachment(dir.path().c_str(), nullptr), PMAIL_ATTACHMENT_NOT_FOUND);
        EXPECT_TRUE(
            log.contains("PMail: Attachment \"" + dir.file("missing.pdf") + "\" not found"));
    }
    ASSERT_EQ(mail->Send(), PMAIL_SUCCESS);

    ASSERT_EQ(captured.messages.size(), 1u);
    const MailMessage& m = captured.messages[0];
    const std::vector<MailParty> parties = {{PMAIL_ORIGINATOR, "Sales", "sales@example.com"},
                                            {PMAIL_TO, "Ann", "ann@example.com"},
                                            {PMAIL_BCC, "Archive", "archive@example.com"},
                                            {PMAIL_TO, "Bob", "bob@example.com"},
                                            {PMAIL_CC, "Carl", "carl@example.com"}};
    EXPECT_EQ(m.parties, parties);
    EXPECT_EQ(m.subject, "Offer 17");
    EXPECT_EQ(m.body, "Dear Ann,\nthe offer.\n");
    ASSERT_EQ(m.attachments.size(), 1u);
    EXPECT_EQ(m.attachments[0].path, report);
    EXPECT_EQ(m.attachments[0].displayName, "Offer.pdf");
}

TEST_F(Mail, LineBreaksCannotAddHeaders) {
    ASSERT_EQ(mail->Init(), 0);
    mail->SetSubject("Offer\r\nBcc: spy@example.com");
    LogCapture log;
    for (const char* address : {"ann@example.com\r\nBcc: spy@example.com", "ann@example.com, spy@x",
                                "Ann <ann@example.com>", "--attach=/etc/passwd", ""})
        EXPECT_EQ(mail->AddRecipientTO("Ann", address), PMAIL_BAD_ADDRESS) << address;
    EXPECT_EQ(mail->SetSender("Sales", "sales@example.com\nX: y"), PMAIL_BAD_ADDRESS);
    EXPECT_TRUE(log.contains("is no single mail address"));
    EXPECT_EQ(mail->AddRecipientTO("Ann\nBcc: spy@example.com", "ann@example.com"), 0);
    ASSERT_EQ(mail->Send(), 0);
    const MailMessage& m = captured.messages.at(0);
    EXPECT_EQ(m.subject, "Offer  Bcc: spy@example.com");
    ASSERT_EQ(m.parties.size(), 1u); // neither the refused sender nor the refused recipients
    EXPECT_EQ(m.parties[0], (MailParty{PMAIL_TO, "Ann Bcc: spy@example.com", "ann@example.com"}));
}

TEST_F(Mail, SendWithoutASuccessfulInitFails) {
    LogCapture log;
    EXPECT_EQ(mail->Send(), PMAIL_FAILURE);
    EXPECT_TRUE(log.contains("PMail: MAPI function \"MAPISendMail\" fails with code 2"));
    velkora::platform::setMailTransportFactory([] { return nullptr; });
    EXPECT_EQ(mail->Init(), PMAIL_NO_MAIL_PROGRAM);
    EXPECT_EQ(mail->Send(), PMAIL_FAILURE);
    EXPECT_TRUE(captured.messages.empty());
    EXPECT_EQ(captured.transports, 0);
}

TEST_F(Mail, TheUserIsToldWhereAMessageNobodyTookIsSaved) {
    velkora::platform::setMailTransportFactory([this] {
        return std::make_unique<velkora::platform::DesktopMailTransport>(dir.file("none"),
                                                                         dir.path());
    });
    ASSERT_EQ(mail->Init(), 0);
    mail->AddRecipientTO("Ann", "ann@example.com");
    LogCapture log;
    ASSERT_EQ(mail->Send(), PMAIL_SUCCESS);
    ASSERT_EQ(log.count("Mail"), 1u);
    const std::string told = log.reports.back().message;
    const size_t at = told.find(dir.path() + "/velkora-mail-");
    ASSERT_NE(at, std::string::npos) << told;
    const std::string path = told.substr(at, told.find(".eml", at) + 4 - at);
    EXPECT_NE(velkora::test::readFile(path).find("To: \"Ann\" <ann@example.com>"),
              std::string::npos);
    EXPECT_TRUE(log.contains("the message is saved as " + path));
}

} // namespace
