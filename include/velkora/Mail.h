#ifndef VELKORA_MAIL_H
#define VELKORA_MAIL_H
/// @file
/// Mail hand-off (PMail): a host prepares a message (sender, recipients,
/// subject, body, attached files) and hands it to the user's mail program,
/// which shows it to the user for sending; nothing is sent silently. The
/// message goes to the desktop's mail composer (xdg-email); where no mail
/// program answers, it is saved as a MIME message file (.eml) that the user
/// can open, and its path is reported.
#include "velkora/Export.h"

/// @{
/// Results. Send answers with the codes of the Simple Messaging interface.
constexpr int PMAIL_SUCCESS = 0;
constexpr int PMAIL_FAILURE = 2;
constexpr int PMAIL_NO_MAIL_PROGRAM = -3001; ///< Init found no way to hand mail over
constexpr int PMAIL_NO_MEMORY = -3003;
constexpr int PMAIL_ATTACHMENT_NOT_FOUND = 3004;
/// @}
/// An address that is no single mail address (line breaks, blanks, "<>,;").
constexpr int PMAIL_BAD_ADDRESS = -3005;

/// @{
/// Recipient classes, in the order the message lists them.
constexpr int PMAIL_ORIGINATOR = 0;
constexpr int PMAIL_TO = 1;
constexpr int PMAIL_CC = 2;
constexpr int PMAIL_BCC = 3;
/// @}

/// A mail message (see the file's description).
class VELKORA_API PMail {
public:
    /// A new, empty message; the caller deletes it.
    static PMail* Get();
    virtual ~PMail();

    /// Finds the mail hand-off; Send fails until this has succeeded.
    virtual int Init() = 0;
    /// Sets the sender; with a null address nothing happens.
    virtual int SetSender(const char* name, const char* address) = 0;
    /// @{
    /// A null text changes nothing; line breaks become blanks.
    virtual int SetSubject(const char* text) = 0;
    virtual int SetBody(const char* text) = 0;
    /// @}
    /// @{
    /// Appends a recipient; when either text is null nothing is added. Line
    /// breaks in the name become blanks.
    virtual int AddRecipientTO(const char* name, const char* address) = 0;
    virtual int AddRecipientCC(const char* name, const char* address) = 0;
    virtual int AddRecipientBCC(const char* name, const char* address) = 0;
    /// @}
    /// Attaches an existing file, shown as `displayName` when given;
    /// PMAIL_ATTACHMENT_NOT_FOUND (positive) when there is no such file.
    virtual int AddAttachment(const char* path, const char* displayName) = 0;
    /// Hands the message over: PMAIL_SUCCESS, or PMAIL_FAILURE.
    virtual int Send() = 0;

protected:
    PMail() = default;
    PMail(const PMail&) = delete;
    PMail& operator=(const PMail&) = delete;
};

#endif // VELKORA_MAIL_H
