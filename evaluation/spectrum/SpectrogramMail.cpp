/*
 * Builds and sends the mail that carries a saved spectrogram picture. prepare checks, in order,
 * that a sound is loaded, that the mail settings are configured and that at least one address was
 * typed. send then rejects a too-short picture path, parses the addresses again and hands a
 * MailServer and the built message to the MailClient. A failure becomes a localized error box, and
 * progress lines go to the memo callback throughout.
 */
#include "SpectrogramMail.h"

#include <algorithm>
#include <utility>

namespace tiravel {

namespace {

constexpr std::size_t kShortestImagePath = 10; // characters: shorter is no saved picture
constexpr const char* kMailHeading = "Email";

constexpr TriText kSettingsMissing {
    "Envoi impossible : ajoutez les lignes \"mail-server = <serveur>\" et \"mail-sender = <adresse>\" "
    "au fichier tiravel4.ini du dossier de données.",
    "Cannot send: add the lines \"mail-server = <server>\" and \"mail-sender = <address>\" "
    "to tiravel4.ini in the data folder.",
    "Envío imposible: añada las líneas \"mail-server = <servidor>\" y \"mail-sender = <dirección>\" "
    "al archivo tiravel4.ini de la carpeta de datos."};
constexpr TriText kNotEncrypted {
    "Envoi refusé : le serveur %s ne propose pas de connexion chiffrée (STARTTLS), le mot de passe n'a pas été "
    "envoyé. Pour un relais du réseau local uniquement, ajoutez la ligne \"mail-allow-plain = yes\" au fichier "
    "tiravel4.ini.",
    "Sending refused: the server %s offers no encrypted connection (STARTTLS), so the password was not sent. "
    "For a relay on the local network only, add the line \"mail-allow-plain = yes\" to tiravel4.ini.",
    "Envío rechazado: el servidor %s no ofrece conexión cifrada (STARTTLS), la contraseña no se ha enviado. "
    "Solo para un relé de la red local, añada la línea \"mail-allow-plain = yes\" al archivo tiravel4.ini."};
constexpr TriText kSendFailed {"L'envoi du message par %s a échoué : ", "Sending the message through %s failed: ",
    "El envío del mensaje por %s ha fallado: "};

// Comma-separated list for the memo; an empty vector gives an empty string.
std::string joined(const std::vector<std::string>& items)
{
    std::string text;
    for (const std::string& item : items)
        text += (text.empty() ? "" : ", ") + item;
    return text;
}

std::string withServer(const TriText& text, Language language, const std::string& server)
{
    std::string filled = text.in(language);
    // Only the first "%s" of the text is replaced by the server name.
    filled.replace(filled.find("%s"), 2, server);
    return filled;
}

std::string sendFailedText(Language language, const std::string& server, const MailResult& result)
{
    // A refused plain connection gets its own explanation instead of the client's error text
    // appended after the generic failure sentence.
    if (result.notEncrypted)
        return withServer(kNotEncrypted, language, server);
    return withServer(kSendFailed, language, server) + result.error;
}

} // namespace

std::vector<std::string> mailRecipients(std::string_view typed)
{
    std::vector<std::string> recipients;
    std::size_t start = 0;
    while (start < typed.size()) {
        // find_first_of returns npos after the last separator; the min turns that into the end of
        // the text.
        const std::size_t end = std::min(typed.find_first_of(" \t\r\n,;", start), typed.size());
        if (end > start)
            recipients.emplace_back(typed.substr(start, end - start));
        start = end + 1;
    }
    return recipients;
}

MailMessage spectrogramMessage(const MailSettings& settings, const std::vector<std::string>& recipients,
    const std::string& imagePath, const std::string& today)
{
    MailMessage message;
    message.from = settings.sender;
    message.to = recipients;
    message.replyTo = settings.replyTo;
    message.subject = kSpectrogramMailSubject;
    // The body is always in French, whatever the screen language, and today is inserted as given.
    message.body = "Bonjour, ce spectrogramme a été généré par TIRAVEL4 d'après un enregistrement de votre voix le "
        + today + ". " + "Toute interprétation de ces données ne peut se faire que dans un cadre clinique. "
        + "Bien cordialement. " + settings.signature;
    message.attachmentPath = imagePath;
    return message;
}

SpectrogramMail::SpectrogramMail(MailClient& client, ErrorReporter& errors, MemoLine memo, Language language)
    : client_(client)
    , errors_(errors)
    , memo_(std::move(memo))
    , language_(language)
{
}

bool SpectrogramMail::prepare(bool soundLoaded, const MailSettings& settings, std::string_view typedRecipients)
{
    if (!soundLoaded) {
        memo_("No WAV file loaded");
        return false;
    }
    // Because this is checked before the addresses, a missing configuration is reported with the
    // error box even when no address is typed.
    if (!settings.configured()) {
        memo_("Mail settings missing in tiravel4.ini");
        errors_.DisplayError(kSettingsMissing.in(language_), kMailHeading);
        return false;
    }
    if (mailRecipients(typedRecipients).empty()) {
        memo_("No recipient address");
        return false;
    }
    memo_("Generate bitmap");
    return true;
}

bool SpectrogramMail::send(const MailSettings& settings, std::string_view typedRecipients,
    const std::string& imagePath, const std::string& today)
{
    if (imagePath.size() < kShortestImagePath) {
        memo_("No image generated from WAV. Click patient icon");
        return false;
    }
    // The addresses are parsed again from the typed text, since prepare keeps none of them.
    const std::vector<std::string> recipients = mailRecipients(typedRecipients);
    const MailServer server {settings.server, settings.port, settings.account, settings.password,
        settings.allowPlain};
    memo_("Connect to " + settings.server);
    const MailResult result = client_.send(server, spectrogramMessage(settings, recipients, imagePath, today));
    // The recipient lines go to the memo whatever the result; only a failure opens the error box,
    // headed "Email".
    memo_("Message sent to :");
    memo_(joined(recipients));
    if (!result.ok)
        errors_.DisplayError(sendFailedText(language_, settings.server, result), kMailHeading);
    return result.ok;
}

} // namespace tiravel
