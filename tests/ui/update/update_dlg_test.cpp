/*
 * Tests the chooser that updates the history file, by download or by manual entry, against FTP
 * servers started for the test. The fixture gives the user a history of one draw and serves a
 * longer one from another directory. A test sets the server in the profile, opens the chooser and
 * presses a button; the whole download runs inside that press, so its effects can be checked right
 * after. These are the dialog's result, the messages, the calls made to the password source and
 * the content of the local file.
 */
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <optional>

#include "core/update/download.h"
#include "support/ftp_server.h"
#include "support/test_support.h"
#include "support/ui_support.h"
#include "ui/main/main_dlg.h"
#include "ui/res/messages.h"
#include "ui/res/strings.h"
#include "ui/res/templates.h"
#include "ui/update/manual_entry_dlg.h"
#include "ui/update/password_prompt_dlg.h"
#include "ui/update/update_dlg.h"

namespace {

// Stands in for the keyring and the prompt: records what the chooser asks and tells.
class FakePasswords : public IFtpPasswordSource {
public:
    // Unlike a source that remembers, it gives the same answer each time and records every call,
    // so asked shows how many downloads wanted a password.
    std::optional<std::string> Password(const std::string& account) override {
        asked.push_back(account);
        return answer;
    }
    void Accepted(const std::string& account) override { accepted.push_back(account); }
    void Rejected(const std::string& account) override { rejected.push_back(account); }

    // Right by default. A test resets it to stand for a cancelled prompt, or sets a wrong one.
    std::optional<std::string> answer = kFtpPassword;
    std::vector<std::string> asked, accepted, rejected;
};

const std::string kOldDraw = "1976XXX;19760519;1;31;15;33;27;36;48;34";
const std::string kOldHistory = "TIRAGES\r\n" + kOldDraw + "\r\n";
// With the old draw in front, these make a file of four draws, which is the count expected after a
// reload. The last one, 20 to 25, is then the newest.
const std::vector<std::string> kNewDraws = {
    "2008XXX;20081001;1;4;7;16;34;36;38;45",
    "2008XXX;20081004;1;1;12;13;14;15;16;49",
    "2008XXX;20081004;2;20;21;22;23;24;25;26",
};

class Chooser : public ::testing::Test {
protected:
    // No server is set here, so a test that does not call UseServer sees the chooser without one.
    void SetUp() override {
        local = env.dir.Write("loto", kOldHistory);
        env.profile.WriteProfileString("GENERAL", "SOURCE", local);
        // The old draw, then the new ones: a file that extends the history.
        std::vector<std::string> lines{kOldDraw};
        lines.insert(lines.end(), kNewDraws.begin(), kNewDraws.end());
        remote = HistoryText(lines);
        served.Write("LOTO", remote);
    }
    // An empty user means an anonymous login, for which no password is asked. The CA file lets the
    // chooser accept the test server's certificate, so it is set only where such a server can run.
    void UseServer(const std::string& host, const std::string& user = "loto") {
        env.profile.WriteProfileString("FTP", "FtpHost", host);
        env.profile.WriteProfileString("FTP", "FtpUser", user);
        if (HaveTlsFtpServer()) env.profile.WriteProfileString("FTP", "FtpCaFile", TlsCertificate().caFile);
    }
    // Message 140 with the cause below it.
    void ExpectFailure(const std::string& causeHas) {
        // Guards the back() calls below, which need at least one message.
        ASSERT_FALSE(env.messages.shown.empty());
        const std::string& text = env.messages.shown.back().text;
        const std::string head = LoadString(IDS_DOWNLOAD_FAILED) + "\n\n";
        EXPECT_EQ(text.compare(0, head.size(), head), 0) << text;
        // The search starts after the heading, so a word of the heading cannot pass for the cause.
        EXPECT_NE(text.find(causeHas, head.size()), std::string::npos) << text;
        EXPECT_EQ(env.messages.shown.back().type, MB_OK | MB_ICONINFORMATION);
    }
    void Press(CDialog& dlg, int id) { QTest::mouseClick(dlg.control<QPushButton>(id), Qt::LeftButton); }
    std::string ProfileText() { return ReadFile(env.profile.Path()); }

    TestServices env;
    TempDir served;
    FakePasswords passwords;
    // Refers to passwords and is declared after it, so it ends before the object it uses.
    ScopedFtpPasswordSource scope{passwords};
    std::string local, remote;
};

}  // namespace

TEST_F(Chooser, TextsNameTheSiteAndTheAddressOnlyWhenSet) {
    const std::string site =
        "Tirelune vous permet de mettre à jour votre fichier de données à partir de son serveur Web";
    const std::string help =
        "Si cette mise à jour échoue plusieurs fois, vérifiez votre accès à Internet,\net si le problème "
        "demeure, ";
    struct Case {
        const char *webSite, *mail, *text1165, *text1166End;
    } cases[] = {
        {"", "", ".", "contactez-moi."},
        {"https://tirelune.example", "aide@tirelune.example", " (https://tirelune.example).",
         "contactez-moi\u00a0: aide@tirelune.example."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << '"' << c.webSite << "\", \"" << c.mail << '"');
        // Both settings are in place before the dialog is built, as its sentences are checked
        // right after Create.
        env.profile.WriteProfileString("GENERAL", "WebSite", c.webSite);
        env.profile.WriteProfileString("GENERAL", "SupportEmail", c.mail);
        CUpdateDlg dlg;
        dlg.Create();
        EXPECT_EQ(dlg.windowTitle().toStdString(), "Mise à jour de vos données");
        // With no site set, the sentence simply ends with a full stop, without empty brackets.
        EXPECT_EQ(dlg.control<QLabel>(IDC_WEB_SENTENCE)->text().toStdString(), site + c.text1165);
        EXPECT_EQ(dlg.control<QLabel>(IDC_SUPPORT_SENTENCE)->text().toStdString(), help + c.text1166End);
    }
}

TEST_F(Chooser, DownloadReplacesTheFileAndEndsWithOk) {
    REQUIRE_TLS_FTP_SERVER();
    FtpServer server(served.path(), {}, true);
    ASSERT_TRUE(server.Started());
    UseServer(server.Host());
    // The password is asked for under the user and the host setting joined by an @.
    const std::string account = "loto@" + server.Host();

    CUpdateDlg dlg;
    dlg.Create();
    Press(dlg, IDC_DOWNLOAD);
    EXPECT_EQ(dlg.result(), IDOK);
    EXPECT_TRUE(NoneShown(env.messages));
    // Compared inside EXPECT_TRUE, so a failure does not print both files in full.
    EXPECT_TRUE(ReadFile(local) == remote);
    EXPECT_EQ(passwords.asked, std::vector<std::string>{account});
    EXPECT_EQ(passwords.accepted, std::vector<std::string>{account});
    EXPECT_TRUE(passwords.rejected.empty());
    EXPECT_EQ(ProfileText().find(kFtpPassword), std::string::npos);
}

TEST_F(Chooser, AnonymousDownloadAsksNoPassword) {
    REQUIRE_FTP_SERVER();
    FtpServer server(served.path(), {"--anonymous"});
    ASSERT_TRUE(server.Started());
    UseServer(server.Host(), "");

    CUpdateDlg dlg;
    dlg.Create();
    Press(dlg, IDC_DOWNLOAD);
    EXPECT_EQ(dlg.result(), IDOK);
    EXPECT_TRUE(ReadFile(local) == remote);
    EXPECT_TRUE(passwords.asked.empty());
    EXPECT_TRUE(passwords.accepted.empty());
}

TEST_F(Chooser, APasswordInClearIsNeverOfferedToTheKeyring) {
    REQUIRE_FTP_SERVER();
    FtpServer server(served.path());
    ASSERT_TRUE(server.Started());
    UseServer(server.Host());
    env.profile.WriteProfileString("FTP", "FtpTls", "off");
    CUpdateDlg dlg;
    dlg.Create();
    Press(dlg, IDC_DOWNLOAD);
    EXPECT_EQ(dlg.result(), IDOK);
    EXPECT_TRUE(ReadFile(local) == remote);
    EXPECT_EQ(passwords.asked.size(), 1u);
    // The login worked, yet Accepted is not called. As that call is what leads to the keyring
    // offer, a password sent without TLS is never proposed for storing.
    EXPECT_TRUE(passwords.accepted.empty());
}

TEST_F(Chooser, FailedDownloadTellsAndStaysOpenAndAPressRepeatsIt) {
    REQUIRE_TLS_FTP_SERVER();
    FtpServer server(served.path(), {}, true);
    ASSERT_TRUE(server.Started());
    struct Case {
        const char* name;
        std::string host;
        std::string password;
        bool refused;  // the server refused the password
        const char* causeHas;
    } cases[] = {
        {"server down", "127.0.0.1:" + std::to_string(ClosedPort()), kFtpPassword, false,
         "refuse la connexion"},
        {"wrong password", server.Host(), "wrong", true, "identifiant ou le mot de passe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseServer(c.host);
        // Clears the records in place: the scope keeps referring to this same object.
        passwords = {};
        passwords.answer = c.password;
        env.messages.shown.clear();
        CUpdateDlg dlg;
        dlg.Create();
        // Two presses on one dialog: messages and password requests must each grow by one, so a
        // failure is neither remembered nor repeated by itself.
        for (int press = 1; press <= 2; ++press) {
            Press(dlg, IDC_DOWNLOAD);
            ASSERT_EQ(env.messages.shown.size(), static_cast<std::size_t>(press));
            ExpectFailure(c.causeHas);
            EXPECT_EQ(dlg.result(), 0);  // still open
            EXPECT_TRUE(ReadFile(local) == kOldHistory);
            EXPECT_EQ(passwords.asked.size(), static_cast<std::size_t>(press));
            // Only the server's refusal counts as a rejection. With the server down the password
            // was never judged, so it is not reported as wrong.
            EXPECT_EQ(passwords.rejected.size(), c.refused ? static_cast<std::size_t>(press) : 0u);
            EXPECT_TRUE(passwords.accepted.empty());
        }
        // Once the cause is gone, the same chooser gets the file.
        UseServer(server.Host());
        // The new host and password reach a dialog that is already open, as both are looked up at
        // each press.
        passwords.answer = kFtpPassword;
        Press(dlg, IDC_DOWNLOAD);
        EXPECT_EQ(dlg.result(), IDOK);
        EXPECT_TRUE(ReadFile(local) == remote);
        EXPECT_EQ(env.messages.shown.size(), 2u);
        EXPECT_EQ(ProfileText().find(c.password), std::string::npos);
        // Puts the old history back for the next case and checks that it is still the same path.
        ASSERT_TRUE(env.dir.Write("loto", kOldHistory) == local);
    }
}

// No server set: said at once, before any connection, with the offer to set one.
TEST_F(Chooser, WithNoServerSetItSaysSoAndOffersTheServerSettings) {
    CUpdateDlg dlg;
    dlg.Create();
    for (int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer == IDYES ? "yes" : "no");
        env.messages.shown.clear();
        env.messages.Answer(answer);
        // Closes the settings window as soon as it opens. After a No it must not open at all, and
        // the list stays empty.
        ScriptedModal modal([](CDialog&) { return IDCANCEL; });
        Press(dlg, IDC_DOWNLOAD);
        ASSERT_EQ(env.messages.shown.size(), 1u);
        EXPECT_EQ(env.messages.shown[0].text, LoadString(IDS_NO_FTP_SERVER));
        EXPECT_EQ(env.messages.shown[0].type, MB_YESNO | MB_ICONQUESTION);
        EXPECT_EQ(modal.opened,
                  answer == IDYES ? std::vector<int>{kFtpSettingsTemplate.id} : std::vector<int>{});
        EXPECT_TRUE(passwords.asked.empty());
        EXPECT_EQ(dlg.result(), 0);  // the chooser stays for the download
        EXPECT_TRUE(ReadFile(local) == kOldHistory);
    }
}

TEST_F(Chooser, AFileThatRewritesThePastIsAskedAboutAndNoIsTheDefault) {
    REQUIRE_FTP_SERVER();
    FtpServer server(served.path(), {"--anonymous"});
    ASSERT_TRUE(server.Started());
    UseServer(server.Host(), "");
    const std::string real = ReadFile(RealHistoryPath());
    WriteFile(local, real);
    // The served file goes from its first draw straight to 1 October 2008, where the local one has
    // 3 June 1976. They differ from the second draw on, which is the "2" in the question.
    DrawKey known{19760603, {10, 26, 42, 1, 4, 14, 31}}, received{20081001, {4, 7, 16, 34, 36, 38, 45}};
    const std::string question = FormatString(IDS_REWRITE_ASK, "4\u00a0857", "4\u00a0858", "2",
                                              DrawKeyText(known).c_str(), DrawKeyText(received).c_str());
    EXPECT_NE(question.find("03/06/1976 (10 - 26 - 42 - 1 - 4 - 14, complémentaire 31)"), std::string::npos);
    // No comes first because it leaves the file as it was, so Yes starts from the same history.
    for (int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer == IDNO ? "No" : "Yes");
        env.messages.shown.clear();
        env.messages.Answer(answer);
        CUpdateDlg dlg;
        dlg.Create();
        Press(dlg, IDC_DOWNLOAD);
        ASSERT_TRUE(ShownOnce(env.messages, question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2));
        EXPECT_EQ(dlg.result(), answer == IDYES ? IDOK : 0);
        EXPECT_TRUE(ReadFile(local) == (answer == IDYES ? remote : real));
    }
    // The replaced history stays beside the new one under the name .bak.
    EXPECT_TRUE(ReadFile(local + ".bak") == real);
}

TEST_F(Chooser, AnnulerInTheProgressWindowStopsTheTransferAndKeepsTheFile) {
    REQUIRE_FTP_SERVER();
    TempDir logs;
    // 64 KiB at 160 bytes a second: minutes, unless Annuler works.
    std::string big;
    while (big.size() < 64 * 1024) big += remote;
    const std::string file = served.Write("BIG", big);
    // 16 bytes every 0.1 second is 160 a second, so 65536 bytes would take about 410 seconds, far
    // beyond the 10 the script waits.
    HostileFtpServer server("trickle", logs.File("log"), {"--file", file, "--chunk", "16", "--every", "0.1"});
    ASSERT_TRUE(server.Started());
    UseServer(server.Host(), "");
    std::string shown;
    ScriptedModal modal([&](CDialog& progress) {
        // Some bytes in, out of a known total: then Annuler.
        auto* label = progress.control<QLabel>(IDC_PROGRESS_RECEIVED);
        EXPECT_TRUE(QTest::qWaitFor([&] { return label->text().contains("sur"); }, 10000));
        shown = label->text().toStdString();
        Press(progress, IDCANCEL);
        return 0;
    });
    CUpdateDlg dlg;
    dlg.Create();
    Press(dlg, IDC_DOWNLOAD);
    EXPECT_EQ(modal.opened, std::vector<int>{301});
    EXPECT_NE(shown.find("octets reçus sur " + GroupThousands(static_cast<long long>(big.size()))),
              std::string::npos)
        << shown;
    EXPECT_TRUE(NoneShown(env.messages));
    EXPECT_EQ(dlg.result(), 0);
    EXPECT_TRUE(ReadFile(local) == kOldHistory);
    // Every entry is counted, so a partial download or a lock file left behind would show up.
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(env.dir.path())) ++entries;
    EXPECT_EQ(entries, 2u) << "only loto and the profile";  // no lock taken: nothing came
}

TEST_F(Chooser, CancelledPasswordOrAnnulerTouchNothing) {
    // Nothing listens on this port. A connection tried after the cancelled prompt would end in the
    // failure message, so its absence shows that the download stopped before that.
    UseServer("127.0.0.1:" + std::to_string(ClosedPort()));
    passwords.answer.reset();
    CUpdateDlg dlg;
    dlg.Create();
    Press(dlg, IDC_DOWNLOAD);
    EXPECT_EQ(passwords.asked.size(), 1u);
    EXPECT_TRUE(NoneShown(env.messages));
    EXPECT_EQ(dlg.result(), 0);

    Press(dlg, IDCANCEL);
    EXPECT_EQ(dlg.result(), IDCANCEL);
    EXPECT_EQ(passwords.asked.size(), 1u);
    EXPECT_TRUE(NoneShown(env.messages));
    EXPECT_TRUE(ReadFile(local) == kOldHistory);
}

TEST_F(Chooser, ManualEntryEndsWithOkOnlyWhenADrawWasSaved) {
    for (int saved : {0, 1}) {
        ScriptedModal modal([saved](CDialog& inner) {
            // Sets the flag as a save would, while the inner dialog ends with IDCANCEL both times.
            // The chooser must therefore decide by drawSaved, not by the result of the inner
            // dialog.
            static_cast<CManualEntryDlg&>(inner).drawSaved = saved;
            return IDCANCEL;
        });
        CUpdateDlg dlg;
        dlg.Create();
        Press(dlg, IDC_MANUAL_ENTRY);
        EXPECT_EQ(modal.opened, std::vector<int>{154});
        EXPECT_EQ(dlg.result(), saved ? IDOK : IDCANCEL) << "drawSaved " << saved;
    }
    EXPECT_TRUE(passwords.asked.empty());
}

TEST_F(Chooser, UpdateCommandOffersTheReloadAfterADownload) {
    REQUIRE_TLS_FTP_SERVER();
    FtpServer server(served.path(), {}, true);
    ASSERT_TRUE(server.Started());
    UseServer(server.Host());
    ASSERT_TRUE(env.dir.Write("loto", HistoryText({"1976XXX;19760519;1;31;15;33;27;36;48;34"})) == local);
    CMainDlg main;
    main.Create();
    // The main window has loaded the one old draw. Later counts are compared with this start.
    ASSERT_EQ(main.drawCount, 1);

    // The chooser cancelled: no question.
    {
        // Lives in its own block so that it is gone before the next script is set up.
        ScriptedModal modal([](CDialog&) { return IDCANCEL; });
        main.OnUpdateData();
        EXPECT_EQ(modal.opened, std::vector<int>{141});
        EXPECT_TRUE(NoneShown(env.messages));
    }
    ScriptedModal modal([this](CDialog& chooser) {
        // The same script also meets the progress window if one opens, and must press the download
        // button only in the chooser.
        if (chooser.Template().id == 141) Press(chooser, IDC_DOWNLOAD);
        return 0;
    });
    // Downloaded, and the reload refused: the old draws stay.
    env.messages.Answer(IDNO);
    main.OnUpdateData();
    ASSERT_TRUE(ShownOnce(env.messages, LoadString(IDS_UPDATE_DONE), MB_YESNO | MB_ICONQUESTION));
    EXPECT_TRUE(ReadFile(local) == remote);
    // The file already holds four draws, but the refused reload leaves the list in memory at one.
    EXPECT_EQ(main.drawCount, 1);
    EXPECT_EQ(main.drawList.Last()->dateText(), "19/05/1976");

    // Through the private message, and Yes: the new file is loaded.
    ASSERT_TRUE(env.dir.Write("loto", kOldHistory) == local);
    main.OnUserMessage(WM_USER_UPDATE);
    EXPECT_EQ(env.messages.shown.size(), 2u);
    EXPECT_EQ(env.messages.shown[1].text, LoadString(IDS_UPDATE_DONE));
    EXPECT_EQ(main.drawCount, 4);
    EXPECT_EQ(main.drawList.Last()->numbersText(), "20 - 21 - 22 - 23 - 24 - 25");
    // (a slow download may have shown its progress window, 301, too)
    EXPECT_EQ(std::count(modal.opened.begin(), modal.opened.end(), 141), 2);
}

// Another program holds the history's lock when the file has arrived: the chooser waits in a
// window of its own, then reads the file again and replaces it.
TEST_F(Chooser, ADownloadWaitsForAnotherWriterInAWindow) {
    REQUIRE_FTP_SERVER();
    FtpServer server(served.path(), {"--anonymous"});
    ASSERT_TRUE(server.Started());
    UseServer(server.Host(), "");
    // Holds the lock without a line to add, so the backup at the end must equal the old history
    // exactly.
    LockHolder writer(local);
    ASSERT_TRUE(writer.Holding());
    ScriptedModal modal([&](CDialog& shown) {
        // The lock is let go only once the wait window is open. Releasing it earlier, during the
        // progress window, could let the download finish without any wait.
        if (shown.Template().id == 302) writer.Release();
        // Both the progress and the wait end by themselves.
        EXPECT_TRUE(QTest::qWaitFor([&] { return shown.result() == IDOK; }, 10000)) << shown.Template().id;
        return 0;
    });
    CUpdateDlg dlg;
    dlg.Create();
    Press(dlg, IDC_DOWNLOAD);
    EXPECT_EQ(std::count(modal.opened.begin(), modal.opened.end(), 302), 1);
    EXPECT_TRUE(NoneShown(env.messages));
    EXPECT_EQ(dlg.result(), IDOK);
    EXPECT_TRUE(ReadFile(local) == remote);
    EXPECT_TRUE(ReadFile(local + ".bak") == kOldHistory);
}
