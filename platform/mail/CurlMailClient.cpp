/*
 * Builds and sends one SMTP message per send call through libcurl's easy interface. send makes a
 * fresh handle, and the helpers below build the envelope sender and recipients, the header list
 * and the MIME body. They are handed to the handle as pointers, so each must stay alive until
 * curl_easy_perform returns; the unique_ptr aliases with CurlDeleter free them on every return
 * path. The subject goes through encodedHeaderText, which base64-encodes non-ASCII text in chunks
 * cut on UTF-8 boundaries. libcurl's global setup runs once, from the constructor.
 */
#include "CurlMailClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>

namespace tiravel {

namespace {

// With the 10 characters of "=?UTF-8?B?" and the 2 of "?=", a full 45-byte chunk gives an encoded
// word of 72 characters.
constexpr std::size_t kEncodedWordBytes = 45; // 60 base64 characters: an encoded word stays under 75
// The standard base64 alphabet: a 6-bit value from 0 to 63 indexes its digit.
constexpr const char kBase64Digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// One deleter type with an overload per libcurl object, so each handle alias below frees its
// pointer with the matching libcurl call.
struct CurlDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
    void operator()(curl_mime* mime) const { curl_mime_free(mime); }
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using CurlHandle = std::unique_ptr<CURL, CurlDeleter>;
using MimeHandle = std::unique_ptr<curl_mime, CurlDeleter>;
using ListHandle = std::unique_ptr<curl_slist, CurlDeleter>;

// libcurl's global state, set up once before the first transfer.
void initialiseCurl()
{
    // A function-local static is initialised only on the first call, and concurrent first calls
    // wait for that one initialisation; the result is kept only to force the call.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)initialised;
}

// Encodes three bytes at a time as four digits: the bytes fill a 24-bit group from the top and
// each 6-bit slice picks a digit. A last group of one byte yields two digits and "==", of two
// bytes three digits and "="; an empty input gives an empty string.
std::string base64(std::string_view bytes)
{
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // The cast to unsigned char keeps bytes of 0x80 and above from sign-extending into the
        // upper bits of the group.
        std::uint32_t group = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size())
            group |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size())
            group |= static_cast<unsigned char>(bytes[i + 2]);
        text += kBase64Digits[(group >> 18) & 63];
        text += kBase64Digits[(group >> 12) & 63];
        text += i + 1 < bytes.size() ? kBase64Digits[(group >> 6) & 63] : '=';
        text += i + 2 < bytes.size() ? kBase64Digits[group & 63] : '=';
    }
    return text;
}

bool isAscii(const std::string& text)
{
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

// Where a chunk of at most max bytes ends without cutting a UTF-8 sequence.
std::size_t chunkEnd(const std::string& text, std::size_t start, std::size_t max)
{
    std::size_t end = std::min(text.size(), start + max);
    // Steps back while the byte at end is a UTF-8 continuation byte (10xxxxxx), so the chunk stops
    // before the sequence that byte belongs to. For example with max 45, if the byte at start + 45
    // continues a sequence begun at start + 44, end becomes start + 44. It never goes below start
    // + 1, so each chunk has a byte and the caller's loop always advances.
    while (end < text.size() && end > start + 1 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return end;
}

// The bare address of "Name <address>" or "address".
std::string bareAddress(const std::string& address)
{
    const std::size_t open = address.find('<');
    // With no '<', open is npos and the search starts past the end, so close is npos too and the
    // text comes back unchanged; "Name <x>" gives "x".
    const std::size_t close = address.find('>', open);
    if (open == std::string::npos || close == std::string::npos)
        return address;
    return address.substr(open + 1, close - open - 1);
}

// The current date in the form mail headers use, in UTC.
std::string mailDate()
{
    static constexpr std::array<const char*, 7> days = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr std::array<const char*, 12> months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug",
        "Sep", "Oct", "Nov", "Dec"};
    const std::time_t now = std::time(nullptr);
    std::tm utc {};
    // gmtime_r fills a caller-owned struct. tm_wday counts from Sunday and tm_mon from January,
    // matching the order of the two tables, and tm_year counts from 1900.
    gmtime_r(&now, &utc);
    std::array<char, 64> text {};
    std::snprintf(text.data(), text.size(), "%s, %02d %s %04d %02d:%02d:%02d +0000",
        days[static_cast<std::size_t>(utc.tm_wday)], utc.tm_mday, months[static_cast<std::size_t>(utc.tm_mon)],
        utc.tm_year + 1900, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return text.data();
}

// Takes ownership of the list and returns it with the line appended. curl_slist_append returns the
// head of the list (a new one when list is null) or null on failure; on failure the old list comes
// back whole and the line is dropped.
ListHandle append(ListHandle list, const std::string& line)
{
    curl_slist* longer = curl_slist_append(list.get(), line.c_str());
    if (longer == nullptr)
        return list;
    // Released, not freed: for a non-empty list the returned head is the same list, and freeing it
    // here would free the result.
    list.release();
    return ListHandle(longer);
}

// The message's own headers: Date, From, To (all recipients joined with ", "), an optional
// Reply-To and the Subject, in that order. Only the Subject is encoded; the other values go out as
// given.
ListHandle messageHeaders(const MailMessage& message)
{
    std::string to;
    for (const std::string& recipient : message.to)
        to += (to.empty() ? "" : ", ") + recipient;
    ListHandle headers = append(nullptr, "Date: " + mailDate());
    headers = append(std::move(headers), "From: " + message.from);
    headers = append(std::move(headers), "To: " + to);
    if (!message.replyTo.empty())
        headers = append(std::move(headers), "Reply-To: " + message.replyTo);
    return append(std::move(headers), "Subject: " + encodedHeaderText(message.subject));
}

// The SMTP envelope: one "<address>" entry per recipient, with display names stripped. With no
// recipients the list stays null.
ListHandle envelopeRecipients(const MailMessage& message)
{
    ListHandle recipients;
    for (const std::string& recipient : message.to)
        recipients = append(std::move(recipients), "<" + bareAddress(recipient) + ">");
    return recipients;
}

// The text body, then the attachment in base64 under its own file name.
MimeHandle messageParts(CURL* curl, const MailMessage& message)
{
    // The MIME tree is bound to this handle. For the attachment only the path is given; libcurl
    // reads the file's content itself rather than taking a copy here.
    MimeHandle mime(curl_mime_init(curl));
    curl_mimepart* body = curl_mime_addpart(mime.get());
    curl_mime_data(body, message.body.data(), message.body.size());
    curl_mime_type(body, "text/plain; charset=UTF-8");
    curl_mime_encoder(body, "quoted-printable");
    if (!message.attachmentPath.empty()) {
        curl_mimepart* picture = curl_mime_addpart(mime.get());
        const std::string name = std::filesystem::path(message.attachmentPath).filename().string();
        curl_mime_filedata(picture, message.attachmentPath.c_str());
        curl_mime_filename(picture, name.c_str());
        // The suffix test is case-sensitive: "x.bmp" goes out as image/bmp, "x.BMP" as
        // application/octet-stream.
        curl_mime_type(picture, name.ends_with(".bmp") ? "image/bmp" : "application/octet-stream");
        curl_mime_encoder(picture, "base64");
    }
    return mime;
}

} // namespace

// Each chunk becomes its own encoded word, and words are joined by single spaces. For example, 100
// bytes with no sequence across the cuts give chunks of 45, 45 and 10 bytes and three words.
std::string encodedHeaderText(const std::string& text)
{
    if (isAscii(text))
        return text;
    std::string encoded;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = chunkEnd(text, start, kEncodedWordBytes);
        encoded += (encoded.empty() ? "" : " ") + std::string("=?UTF-8?B?")
            + base64(std::string_view(text).substr(start, end - start)) + "?=";
        start = end;
    }
    return encoded;
}

CurlMailClient::CurlMailClient()
    : CurlMailClient(Options {})
{
}

CurlMailClient::CurlMailClient(Options options)
    : options_(std::move(options))
{
    initialiseCurl();
}

MailResult CurlMailClient::send(const MailServer& server, const MailMessage& message)
{
    // A fresh easy handle per message, so no option or connection carries over between sends.
    CurlHandle curl(curl_easy_init());
    if (!curl)
        return {false, "the mail library could not start"};
    std::array<char, CURL_ERROR_SIZE> errorText {};
    const std::string url = "smtp://" + server.host + ":" + std::to_string(server.port);
    const std::string sender = "<" + bareAddress(message.from) + ">";
    const ListHandle recipients = envelopeRecipients(message);
    const ListHandle headers = messageHeaders(message);
    // The handle only points to the lists and the MIME tree, so these handles are kept to the end
    // of the function, past curl_easy_perform.
    const MimeHandle mime = messageParts(curl.get(), message);
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText.data());
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    // With an account and no permission for plain connections, CURLUSESSL_ALL makes libcurl stop
    // with CURLE_USE_SSL_FAILED before any login when STARTTLS is not offered. Otherwise
    // CURLUSESSL_TRY upgrades when it can and else goes on unencrypted.
    const bool loginNeedsEncryption = !server.account.empty() && !server.allowPlain;
    curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(loginNeedsEncryption ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    if (!options_.caFile.empty())
        curl_easy_setopt(c, CURLOPT_CAINFO, options_.caFile.c_str());
    if (!server.account.empty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, server.account.c_str());
        curl_easy_setopt(c, CURLOPT_PASSWORD, server.password.c_str());
    }
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, sender.c_str());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());
    // For a MIME upload libcurl takes this list as the message's top-level headers, despite the
    // option's name.
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());
    // Keeps libcurl from using signals for its timeouts, as a program that also runs other threads
    // needs.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, static_cast<long>(options_.connectTimeout.count()));
    curl_easy_setopt(c, CURLOPT_TIMEOUT, static_cast<long>(options_.totalTimeout.count()));
    const CURLcode code = curl_easy_perform(c);
    // The third field is true only for the STARTTLS refusal below.
    if (code == CURLE_OK)
        return {true, {}, false};
    if (code == CURLE_USE_SSL_FAILED && loginNeedsEncryption)
        return {false, "the server offers no encrypted connection (STARTTLS); the login was not sent", true};
    // libcurl's error buffer holds the more specific message when it wrote one; otherwise the
    // generic text for the code is used.
    return {false, errorText[0] != '\0' ? std::string(errorText.data()) : std::string(curl_easy_strerror(code)), false};
}

} // namespace tiravel
