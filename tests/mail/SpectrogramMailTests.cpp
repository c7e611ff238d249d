/*
 * Tests SpectrogramMail against a scripted MailClient, so no network is used. Each test reads back
 * the server and message handed to the client, the progress lines sent to the memo callback and
 * the errors given to the recording reporter. prepare is checked for its refusals before any
 * picture and for the line it announces. send is checked for a short picture path, a full message,
 * a server failure and the unencrypted refusal in three languages.
 */
#include "evaluation/spectrum/SpectrogramMail.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace tiravel {
namespace {

// Remembers what it was asked to send and answers as told.
class ScriptedMailClient final : public MailClient {
public:
    // Keeps every call in order, so servers[0] and messages[0] belong to the first send. answer is
    // returned for every call and defaults to success with an empty error.
    MailResult send(const MailServer& server, const MailMessage& message) override
    {
        servers.push_back(server);
        messages.push_back(message);
        return answer;
    }
    MailResult answer {true, {}};
    std::vector<MailServer> servers;
    std::vector<MailMessage> messages;
};

MailSettings configured()
{
    return {"smtp.example.org", 25, "cabinet", "pa55word", "cabinet@example.org", "dr@example.org", "Dr Dupont"};
}

// Every progress line is appended to memo, so the tests compare the whole sequence. The language
// is English, which fixes the memo texts the tests expect.
struct MailFixture : ::testing::Test {
    ScriptedMailClient client;
    test::RecordingErrorReporter errors;
    std::vector<std::string> memo;
    SpectrogramMail mail {client, errors, [this](const std::string& line) { memo.push_back(line); },
        Language::English};
};

// The inputs to prepare and what must follow: the memo lines, and whether exactly one error is
// shown.
struct RefusalCase {
    const char* name;
    bool soundLoaded;
    MailSettings settings;
    const char* recipients;
    std::vector<std::string> memo;
    bool errorShown;
};

class MailRefusalTest : public MailFixture, public ::testing::WithParamInterface<RefusalCase> {};

// Before any picture is generated: no sound, no settings or no address stop
// the mail with a line saying why.
TEST_P(MailRefusalTest, StopsBeforeThePicture)
{
    const RefusalCase& c = GetParam();
    EXPECT_FALSE(mail.prepare(c.soundLoaded, c.settings, c.recipients));
    EXPECT_EQ(memo, c.memo);
    // Every refusal writes its reason to the memo, but only missing settings also raise an error.
    // That error's text must name both required keys and the file.
    EXPECT_EQ(errors.errors.size(), c.errorShown ? 1u : 0u);
    if (c.errorShown) {
        EXPECT_NE(errors.errors[0].text.find("mail-server"), std::string::npos);
        EXPECT_NE(errors.errors[0].text.find("mail-sender"), std::string::npos);
        EXPECT_NE(errors.errors[0].text.find("tiravel4.ini"), std::string::npos);
    }
    EXPECT_TRUE(client.messages.empty());
}

// A missing sender is treated like no settings at all. " , " holds only separators, so it gives no
// recipient.
INSTANTIATE_TEST_SUITE_P(Cases, MailRefusalTest,
    ::testing::Values(RefusalCase {"NoSound", false, configured(), "a@b.org", {"No WAV file loaded"}, false},
        RefusalCase {"NoSettings", true, {}, "a@b.org", {"Mail settings missing in tiravel4.ini"}, true},
        RefusalCase {"NoSender", true, {"smtp.example.org", 25, "", "", "", "", ""}, "a@b.org",
            {"Mail settings missing in tiravel4.ini"}, true},
        RefusalCase {"NoAddress", true, configured(), " , ", {"No recipient address"}, false}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

TEST_F(MailFixture, PreparedMailAnnouncesThePicture)
{
    EXPECT_TRUE(mail.prepare(true, configured(), "patient@example.org"));
    EXPECT_EQ(memo, std::vector<std::string> {"Generate bitmap"});
}

TEST_F(MailFixture, ShortPicturePathIsRefused)
{
    // A nine-character picture path is refused before the client is ever called, leaving only this
    // memo line.
    EXPECT_FALSE(mail.send(configured(), "patient@example.org", "123456789", "01/02/2024"));
    EXPECT_EQ(memo, std::vector<std::string> {"No image generated from WAV. Click patient icon"});
    EXPECT_TRUE(client.messages.empty());
}

TEST_F(MailFixture, SendsTheMessageAndReportsProgress)
{
    // Recipients separated by "; " reach the client as two addresses and appear in the memo joined
    // by ", ". Server and account come from the settings, and the signature setting ends the body.
    ASSERT_TRUE(mail.send(configured(), "patient@example.org; copie@example.org", "/data/image-x.bmp", "01/02/2024"));
    ASSERT_EQ(client.messages.size(), 1u);
    const MailServer& server = client.servers[0];
    EXPECT_EQ(server.host, "smtp.example.org");
    EXPECT_EQ(server.port, 25);
    EXPECT_EQ(server.account, "cabinet");
    EXPECT_EQ(server.password, "pa55word");
    const MailMessage& message = client.messages[0];
    EXPECT_EQ(message.from, "cabinet@example.org");
    EXPECT_EQ(message.to, (std::vector<std::string> {"patient@example.org", "copie@example.org"}));
    EXPECT_EQ(message.replyTo, "dr@example.org");
    EXPECT_EQ(message.subject, "Spectrogramme généré par TIRAVEL4");
    EXPECT_EQ(message.body,
        "Bonjour, ce spectrogramme a été généré par TIRAVEL4 d'après un enregistrement de votre voix le 01/02/2024. "
        "Toute interprétation de ces données ne peut se faire que dans un cadre clinique. Bien cordialement. "
        "Dr Dupont");
    EXPECT_EQ(message.attachmentPath, "/data/image-x.bmp");
    EXPECT_EQ(memo, (std::vector<std::string> {"Connect to smtp.example.org", "Message sent to :",
                        "patient@example.org, copie@example.org"}));
    EXPECT_TRUE(errors.errors.empty());
}

// A server failure still leaves the progress lines, and the user sees the
// server and the reason.
TEST_F(MailFixture, FailureIsShownWithServerAndReason)
{
    // The memo lines are written before the client answers, so a failure leaves the same lines.
    // The error joins the server and the client's error text under the "Email" heading.
    client.answer = {false, "Couldn't connect to server"};
    EXPECT_FALSE(mail.send(configured(), "patient@example.org", "/data/image-x.bmp", "01/02/2024"));
    EXPECT_EQ(memo, (std::vector<std::string> {"Connect to smtp.example.org", "Message sent to :",
                        "patient@example.org"}));
    ASSERT_EQ(errors.errors.size(), 1u);
    EXPECT_EQ(errors.errors[0].text, "Sending the message through smtp.example.org failed: Couldn't connect to server");
    EXPECT_EQ(errors.errors[0].heading, "Email");
}

struct NotEncryptedCase {
    const char* name;
    Language language;
    const char* start;
};

class NotEncryptedMailTest : public ::testing::TestWithParam<NotEncryptedCase> {};

// A server that offers no encryption gets no password: the user reads why,
// in the program's language, and the one setting that allows it.
TEST_P(NotEncryptedMailTest, SaysWhyAndHowToAllowALocalRelay)
{
    ScriptedMailClient client;
    // The third answer value marks the refusal as notEncrypted. The mail must then show its own
    // explanation, starting with the language's prefix rather than the client's text.
    client.answer = {false, "the server offers no encrypted connection (STARTTLS); the login was not sent", true};
    test::RecordingErrorReporter errors;
    SpectrogramMail mail(client, errors, [](const std::string&) {}, GetParam().language);
    EXPECT_FALSE(mail.send(configured(), "patient@example.org", "/data/image-x.bmp", "01/02/2024"));
    ASSERT_EQ(errors.errors.size(), 1u);
    const std::string& text = errors.errors[0].text;
    // rfind from position 0 can only match at the start, so this checks that the text begins with
    // the expected prefix.
    EXPECT_EQ(text.rfind(GetParam().start, 0), 0u) << text;
    for (const char* part : {"smtp.example.org", "STARTTLS", "\"mail-allow-plain = yes\"", "tiravel4.ini"})
        EXPECT_NE(text.find(part), std::string::npos) << part << " missing from: " << text;
    ASSERT_EQ(client.servers.size(), 1u);
    // The settings do not allow a plain connection, so the server handed to the client must not
    // allow one either.
    EXPECT_FALSE(client.servers[0].allowPlain);
}

INSTANTIATE_TEST_SUITE_P(Languages, NotEncryptedMailTest,
    ::testing::Values(NotEncryptedCase {"French", Language::French, "Envoi refusé : le serveur"},
        NotEncryptedCase {"English", Language::English, "Sending refused: the server"},
        NotEncryptedCase {"Spanish", Language::Spanish, "Envío rechazado: el servidor"}),
    [](const ::testing::TestParamInfo<NotEncryptedCase>& info) { return std::string(info.param.name); });

TEST_F(MailFixture, AllowedPlainConnectionReachesTheClient)
{
    MailSettings settings = configured();
    // Setting allowPlain is the only change to the settings, and it must reach the MailServer the
    // client receives.
    settings.allowPlain = true;
    ASSERT_TRUE(mail.send(settings, "patient@example.org", "/data/image-x.bmp", "01/02/2024"));
    ASSERT_EQ(client.servers.size(), 1u);
    EXPECT_TRUE(client.servers[0].allowPlain);
}

TEST(MailRecipientsTest, SplitsOnSpacesCommasAndSemicolons)
{
    // Spaces, commas, semicolons and the trailing CR LF all separate addresses, and empty pieces
    // are dropped; an empty text gives no recipients.
    EXPECT_EQ(mailRecipients(" a@b.org, c@d.org;e@f.org\r\n"),
        (std::vector<std::string> {"a@b.org", "c@d.org", "e@f.org"}));
    EXPECT_TRUE(mailRecipients("").empty());
}

} // namespace
} // namespace tiravel
