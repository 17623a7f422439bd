#pragma once

// The names under which configuration and header fields are set, in the messaging component's
// own vocabulary, so that callers written against it keep their field names.
namespace velmora::mail::field {

inline constexpr char kConfigurationNamespace[] = "http://schemas.microsoft.com/cdo/configuration/";
inline constexpr char kSmtpServer[] = "http://schemas.microsoft.com/cdo/configuration/smtpserver";
inline constexpr char kSmtpServerPort[] = "http://schemas.microsoft.com/cdo/configuration/smtpserverport";
inline constexpr char kSendUsing[] = "http://schemas.microsoft.com/cdo/configuration/sendusing";
inline constexpr char kSendUserName[] = "http://schemas.microsoft.com/cdo/configuration/sendusername";
inline constexpr char kSendPassword[] = "http://schemas.microsoft.com/cdo/configuration/sendpassword";
inline constexpr char kSmtpUseSsl[] = "http://schemas.microsoft.com/cdo/configuration/smtpusessl";
inline constexpr char kSmtpConnectionTimeout[] =
    "http://schemas.microsoft.com/cdo/configuration/smtpconnectiontimeout";
inline constexpr char kSmtpAuthenticate[] = "http://schemas.microsoft.com/cdo/configuration/smtpauthenticate";

inline constexpr int kSendUsingPort = 2; // over the network, through the SMTP server

inline constexpr char kPriority[] = "urn:schemas:httpmail:priority";
inline constexpr char kXPriority[] = "urn:schemas:mailheader:X-Priority";
inline constexpr char kImportance[] = "urn:schemas:httpmail:importance";
inline constexpr char kDispositionNotificationTo[] = "urn:schemas:mailheader:disposition-notification-to";
inline constexpr char kReturnReceiptTo[] = "urn:schemas:mailheader:return-receipt-to";
inline constexpr char kContentId[] = "urn:schemas:mailheader:Content-ID";

// How AddRelatedBodyPart records the reference name: as the part's Content-Location.
inline constexpr int kReferenceTypeLocation = 1;

} // namespace velmora::mail::field
