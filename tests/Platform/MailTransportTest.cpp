#include "Platform/MailTransport.h"

#include "support/RunTool.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>

using namespace velkora::platform;
using velkora::test::readFile;
using velkora::test::runTool;
using velkora::test::TempDir;
using velkora::test::writeFile;

namespace {

MailMessage sampleMessage(const TempDir& dir) {
    std::string everyByte;
    for (int i = 0; i < 256; ++i)
        everyByte += static_cast<char>(i);
    writeFile(dir.file("data.bin"), everyByte);
    writeFile(dir.file("notes.txt"), "plain text\n");
    MailMessage m;
    m.parties = {{0, "Vertrieb Müller", "SMTP:sales@example.com"},
                 {1, "Ann \"The\" Engineer", "ann@example.com"},
                 {1, "", "bob@example.com"},
                 {2, "Carl", "carl@example.com"},
                 {3, "Archive", "archive@example.com"}};
    m.subject = "Angebot für Lüftung: " + std::string(80, 'x') + " ✓";
    m.body = "Guten Tag,\nanbei das Angebot.\n$(touch pwned); `id`\n";
    m.attachments = {{dir.file("data.bin"), "Bericht ü.bin"}, {dir.file("notes.txt"), ""}};
    return m;
}

// The message file as Python's email package reads it: one line per header
// (addresses as name|address pairs), the body, and per attachment its file
// name and whether its bytes equal the file's.
std::string readWithPython(const TempDir& dir, const std::string& eml) {
    const std::string script = dir.file("read_eml.py");
    writeFile(
        script,
        "import sys, email\n"
        "from email import policy\n"
        "sys.stdout.reconfigure(encoding='utf-8')\n"
        "msg = email.message_from_bytes(open(sys.argv[1], 'rb').read(), policy=policy.default)\n"
        "print('defects', len(msg.defects))\n"
        "for h in ('From', 'To', 'Cc', 'Bcc'):\n"
        "    print(h, len(msg.get_all(h)), '; '.join(a.display_name + '|' + a.addr_spec\n"
        "                                 for a in msg[h].addresses))\n"
        "print('Subject', len(msg.get_all('Subject')), msg['Subject'])\n"
        "print('Body', repr(msg.get_body(('plain',)).get_content()))\n"
        "files = sys.argv[2:]\n"
        "for part, path in zip(msg.iter_attachments(), files):\n"
        "    print('Attachment', part.get_filename(), part.get_content() == "
        "open(path, 'rb').read())\n"
        "print('Attachments', len(list(msg.iter_attachments())))\n");
    int status = -1;
    const std::string out = runTool("/usr/bin/python3 " + script + " '" + eml + "' '" +
                                        dir.file("data.bin") + "' '" + dir.file("notes.txt") + "'",
                                    &status);
    EXPECT_EQ(status, 0);
    return out;
}

TEST(MailTransport, WithoutAMailProgramTheMessageIsSavedWhole) {
    TempDir dir;
    const MailMessage message = sampleMessage(dir);
    DesktopMailTransport transport(dir.file("no-such-mail-program"), dir.path());
    const MailHandOff handOff = transport.send(message);
    ASSERT_TRUE(handOff.handed) << handOff.error;
    ASSERT_FALSE(handOff.savedFile.empty());
    EXPECT_EQ(std::filesystem::path(handOff.savedFile).parent_path(), dir.path());
    EXPECT_EQ(std::filesystem::path(handOff.savedFile).extension(), ".eml");
    struct stat st = {};
    ASSERT_EQ(::stat(handOff.savedFile.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(readWithPython(dir, handOff.savedFile),
              "defects 0\n"
              "From 1 Vertrieb Müller|sales@example.com\n"
              "To 1 Ann \"The\" Engineer|ann@example.com; |bob@example.com\n"
              "Cc 1 Carl|carl@example.com\n"
              "Bcc 1 Archive|archive@example.com\n"
              "Subject 1 " +
                  message.subject +
                  "\n"
                  "Body 'Guten Tag,\\r\\nanbei das Angebot.\\r\\n$(touch pwned); `id`\\r\\n'\n"
                  "Attachment Bericht ü.bin True\n"
                  "Attachment notes.txt True\n"
                  "Attachments 2\n");
}

TEST(MailTransport, LineBreaksInHeaderTextsStayInTheirHeader) {
    TempDir dir;
    MailMessage message = sampleMessage(dir);
    message.subject = "Offer\r\nBcc: spy@example.com";
    message.parties[1].name = "Ann\r\nBcc: spy@example.com";
    const MailHandOff handOff = DesktopMailTransport(dir.file("none"), dir.path()).send(message);
    ASSERT_TRUE(handOff.handed);
    const std::string read = readWithPython(dir, handOff.savedFile);
    EXPECT_NE(read.find("Bcc 1 Archive|archive@example.com\n"), std::string::npos) << read;
    EXPECT_NE(read.find("Subject 1 Offer  Bcc: spy@example.com\n"), std::string::npos) << read;
}

// ASCII that looks like an encoded word reaches the reader as the host set
// it, not decoded into another text.
TEST(MailTransport, TextsThatLookEncodedReadAsTheyWereSet) {
    TempDir dir;
    MailMessage message = sampleMessage(dir);
    message.subject = "Re: =?utf-8?B?SGFja2Vk?= offer";
    message.parties[1].name = "=?utf-8?B?Qm9zcw==?=";
    const MailHandOff handOff = DesktopMailTransport(dir.file("none"), dir.path()).send(message);
    ASSERT_TRUE(handOff.handed);
    const std::string read = readWithPython(dir, handOff.savedFile);
    EXPECT_NE(read.find("Subject 1 Re: =?utf-8?B?SGFja2Vk?= offer\n"), std::string::npos) << read;
    EXPECT_NE(read.find("To 1 =?utf-8?B?Qm9zcw==?=|ann@example.com;"), std::string::npos) << read;
}

// The mail program gets an argument vector: a text holding shell syntax
// reaches it as it stands, and nothing runs.
TEST(MailTransport, TheMailProgramGetsTheFieldsAsArguments) {
    TempDir dir;
    const std::string program = dir.file("fake-xdg-email");
    writeFile(program,
              "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n--\\n' \"$a\"; done > \"$0.args\"\n");
    ::chmod(program.c_str(), 0700);
    MailMessage message = sampleMessage(dir);
    message.subject = "$(touch " + dir.file("pwned") + ")";
    message.parties[2].address = "smtp:bob@example.com"; // the transport prefix goes
    message.parties[3].address = "SMTP:carl@example.com";
    const MailHandOff handOff = DesktopMailTransport(program, dir.path()).send(message);
    ASSERT_TRUE(handOff.handed);
    EXPECT_TRUE(handOff.savedFile.empty());
    EXPECT_FALSE(std::filesystem::exists(dir.file("pwned")));

    const std::vector<std::string> expected = {"--utf8",
                                               "--cc",
                                               "carl@example.com",
                                               "--bcc",
                                               "archive@example.com",
                                               "--subject",
                                               message.subject,
                                               "--body",
                                               message.body,
                                               "--attach",
                                               dir.file("data.bin"),
                                               "--attach",
                                               dir.file("notes.txt"),
                                               "mailto:ann@example.com,bob@example.com"};
    EXPECT_EQ(xdgEmailArguments(program, message).at(0), program);
    std::string joined;
    for (const std::string& argument : expected)
        joined += argument + "\n--\n";
    EXPECT_EQ(readFile(program + ".args"), joined);

    // A mail program that fails: the message is saved instead.
    writeFile(program, "#!/bin/sh\nexit 3\n");
    const MailHandOff saved = DesktopMailTransport(program, dir.path()).send(message);
    EXPECT_TRUE(saved.handed);
    EXPECT_TRUE(std::filesystem::exists(saved.savedFile));
}

TEST(MailTransport, RecipientAddressesCannotPassForOptions) {
    MailMessage message;
    message.parties = {{1, "", "-x@example.com"}, {1, "", "a b,c@example.com"}};
    const auto arguments = xdgEmailArguments("xdg-email", message);
    EXPECT_EQ(arguments.back(), "mailto:-x@example.com,a%20b%2Cc@example.com");
    EXPECT_EQ(arguments.size(), 3u); // program, --utf8, the URI
}

TEST(MailTransport, AnUnreadableAttachmentIsNotHandedOver) {
    TempDir dir;
    MailMessage message = sampleMessage(dir);
    std::filesystem::remove(dir.file("notes.txt"));
    const MailHandOff handOff = DesktopMailTransport(dir.file("none"), dir.path()).send(message);
    EXPECT_FALSE(handOff.handed);
    EXPECT_NE(handOff.error.find("notes.txt"), std::string::npos);
}

} // namespace
