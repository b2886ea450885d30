/*
 * Drives the FTP settings dialog as a user would, typing in its fields and clicking its buttons,
 * then looks at the three places where the result shows: the profile, the keyring and the message
 * boxes. The keyring is an in-memory fake put in place for each test, so no real one is touched.
 * Host, user and encryption go to the profile and the password to the keyring, under a key made of
 * user and host. The connection test runs against local servers and reports in the dialog's status
 * line.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <map>

#include "support/ftp_server.h"
#include "support/test_support.h"
#include "support/ui_support.h"
#include "ui/res/messages.h"
#include "ui/res/strings.h"
#include "ui/res/templates.h"
#include "ui/update/ftp_settings_dlg.h"
#include "ui/update/password_prompt_dlg.h"

namespace {

// Keeps secrets in a map that the tests fill and read directly, and can be told to refuse writes.
class FakeKeyring : public IKeyring {
public:
    ReadResult Read(const std::string& key, std::string& secret) override {
        auto it = secrets.find(key);
        // An unknown key is reported as Empty and leaves the caller's string untouched.
        if (it == secrets.end()) return ReadResult::Empty;
        secret = it->second;
        return ReadResult::Found;
    }
    bool Write(const std::string& key, const std::string& secret) override {
        // Refuses before the map is changed, so a failed write leaves the old secret in place.
        if (failWrites) return false;
        secrets[key] = secret;
        return true;
    }
    std::map<std::string, std::string> secrets;
    bool failWrites = false;
};

class FtpSettingsDialog : public ::testing::Test {
protected:
    void Type(CDialog& dlg, int id, const char* text) { dlg.control<QLineEdit>(id)->setText(text); }
    void Press(CDialog& dlg, int id) { QTest::mouseClick(dlg.control<QPushButton>(id), Qt::LeftButton); }
    std::string Ftp(const char* key) { return env.profile.GetProfileString("FTP", key); }
    // Presses "Tester" and gives the status line once the test is over.
    std::string Test(CFtpSettingsDlg& dlg) {
        Press(dlg, IDC_FTP_TEST);
        // The click returns while the connection test is still running, so the button can be seen
        // disabled here.
        EXPECT_FALSE(dlg.IsControlEnabled(IDC_FTP_TEST)) << "one test at a time";
        // Runs the event loop while waiting, which lets the dialog finish its test; gives up after
        // 20 seconds.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dlg.Testing(); }, 20000));
        EXPECT_TRUE(dlg.IsControlEnabled(IDC_FTP_TEST));
        return dlg.control<QLabel>(IDC_FTP_STATUS)->text().toStdString();
    }

    TestServices env;
    FakeKeyring keyring;
    // Declared after the keyring it refers to, so it is built after it and destroyed before it.
    // Swapping the two would leave the scope with a reference to a dead object.
    ScopedFtpKeyring scope{keyring};
};

}  // namespace

TEST_F(FtpSettingsDialog, ShowsTheSectionAndSavesItWithThePasswordInTheKeyringOnly) {
    env.profile.WriteProfileString("FTP", "FtpHost", "ftp.example.org");
    env.profile.WriteProfileString("FTP", "FtpUser", "");
    // The three settings and their places in the box are "require" at 0, "try" at 1 and "off" at
    // 2. This test starts from "off", saves "try", then "require".
    env.profile.WriteProfileString("FTP", "FtpTls", "off");
    CFtpSettingsDlg dlg;
    dlg.Create();
    EXPECT_EQ(dlg.windowTitle().toStdString(), "Serveur FTP");
    EXPECT_EQ(dlg.control<QLineEdit>(IDC_HOST)->text().toStdString(), "ftp.example.org");
    EXPECT_EQ(dlg.control<QLineEdit>(IDC_USER)->text().toStdString(), "");
    EXPECT_EQ(dlg.control<QLineEdit>(IDC_PASSWORD)->echoMode(), QLineEdit::Password);
    auto* tls = dlg.control<QComboBox>(IDC_TLS);
    ASSERT_EQ(tls->count(), 3);
    EXPECT_EQ(tls->currentText().toStdString(), LoadString(IDS_TLS_NEVER));

    Type(dlg, IDC_HOST, "ftp.loto.example:2121");
    Type(dlg, IDC_USER, "loto");
    Type(dlg, IDC_PASSWORD, kFtpPassword.c_str());
    tls->setCurrentIndex(1);
    Press(dlg, IDOK);
    EXPECT_EQ(dlg.result(), IDOK);
    EXPECT_EQ(Ftp("FtpHost"), "ftp.loto.example:2121");
    EXPECT_EQ(Ftp("FtpUser"), "loto");
    EXPECT_EQ(Ftp("FtpTls"), "try");
    EXPECT_EQ(keyring.secrets,
              (std::map<std::string, std::string>{{"ftp:loto@ftp.loto.example:2121", kFtpPassword}}));
    // Searches the whole settings file, so the password would be found under whatever key it had
    // been written.
    EXPECT_EQ(ReadFile(env.profile.Path()).find(kFtpPassword), std::string::npos);
    EXPECT_TRUE(NoneShown(env.messages));

    // Reopened: the password field is empty and, left so, keeps the keyring's.
    CFtpSettingsDlg again;
    again.Create();
    EXPECT_EQ(again.control<QLineEdit>(IDC_PASSWORD)->text().toStdString(), "");
    EXPECT_EQ(again.control<QComboBox>(IDC_TLS)->currentIndex(), 1);
    again.control<QComboBox>(IDC_TLS)->setCurrentIndex(0);
    Press(again, IDOK);
    EXPECT_EQ(Ftp("FtpTls"), "require");
    // An empty password field means "unchanged": saving again neither removes the entry nor adds
    // one.
    EXPECT_EQ(keyring.secrets.size(), 1u);
}

TEST_F(FtpSettingsDialog, ABadHostOrAKeyringThatFailsSaysSo) {
    CFtpSettingsDlg dlg;
    dlg.Create();
    Type(dlg, IDC_HOST, "ftp.example.org/LOTO");
    Press(dlg, IDOK);
    ASSERT_TRUE(ShownOnce(env.messages,
                          LoadString(IDS_FTP_BAD_HOST) + "\n\n" + HostProblemText(HostProblem::BadCharacter),
                          MB_OK | MB_ICONEXCLAMATION));
    // Still 0, the value before any button has closed the dialog: a refused host leaves it open,
    // and the next attempt uses the same window.
    EXPECT_EQ(dlg.result(), 0);
    EXPECT_EQ(Ftp("FtpHost"), "");
    // Digits alone would reach libcurl as another address: refused with that cause.
    env.messages.shown.clear();
    Type(dlg, IDC_HOST, "2130");
    Press(dlg, IDOK);
    ASSERT_TRUE(ShownOnce(
        env.messages, LoadString(IDS_FTP_BAD_HOST) + "\n\n" + HostProblemText(HostProblem::NotAnAddress)));
    // The cause shown to the user has to name the IPv4 form, not just say that the host is bad.
    EXPECT_NE(env.messages.shown.back().text.find("adresse IPv4"), std::string::npos);
    EXPECT_EQ(Ftp("FtpHost"), "");
    env.messages.shown.clear();

    // From here the host is good and only the keyring fails, which must give one message and still
    // let the dialog close.
    keyring.failWrites = true;
    Type(dlg, IDC_HOST, "ftp.example.org");
    Type(dlg, IDC_USER, "loto");
    Type(dlg, IDC_PASSWORD, "pw");
    Press(dlg, IDOK);
    ASSERT_EQ(env.messages.shown.size(), 1u);
    EXPECT_TRUE(ShownLast(env.messages, LoadString(IDS_KEYRING_WRITE_FAILED)));
    EXPECT_EQ(dlg.result(), IDOK);  // the rest is saved
    EXPECT_EQ(Ftp("FtpHost"), "ftp.example.org");
    EXPECT_EQ(ReadFile(env.profile.Path()).find("pw\r"), std::string::npos);
}

TEST_F(FtpSettingsDialog, TesterLogsInAndLooksForTheFile) {
    REQUIRE_TLS_FTP_SERVER();
    // Two servers that differ only in what they serve: one has the LOTO file, the other an empty
    // directory. Login succeeds on both, so the second isolates the missing file.
    TempDir served, empty;
    served.Write("LOTO", HistoryText({"2008XXX;20081001;1;4;7;16;34;36;38;45"}));
    FtpServer server(served.path(), {}, true);
    FtpServer noFile(empty.path(), {}, true);
    ASSERT_TRUE(server.Started() && noFile.Started());
    // The servers' certificate comes from the tests' own authority, which the dialog has to be
    // told about through the profile.
    env.profile.WriteProfileString("FTP", "FtpCaFile", TlsCertificate().caFile);
    // Stored for the first server only; the same user on another host has another key and finds no
    // password.
    keyring.secrets["ftp:loto@" + server.Host()] = kFtpPassword;

    CFtpSettingsDlg dlg;
    dlg.Create();
    Type(dlg, IDC_HOST, server.Host().c_str());
    Type(dlg, IDC_USER, "loto");
    // Nothing has been typed in the password field yet, so a successful login proves that the
    // stored password was used.
    EXPECT_EQ(Test(dlg), LoadString(IDS_FTP_TEST_OK)) << "with the keyring's password";

    struct Case {
        const char* name;
        std::string host;
        const char* password;
        const char* causeHas;
    } cases[] = {
        {"wrong password", server.Host(), "wrong", "mot de passe"},
        {"no /LOTO", noFile.Host(), kFtpPassword.c_str(), "/LOTO"},
        {"nobody there", "127.0.0.1:" + std::to_string(ClosedPort()), "", "refuse la connexion"},
    };
    // A typed password goes before the stored one: in the first case the keyring still holds the
    // right one for that host, yet the login must fail.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Type(dlg, IDC_HOST, c.host.c_str());
        Type(dlg, IDC_PASSWORD, c.password);
        const std::string status = Test(dlg);
        EXPECT_NE(status.find(c.causeHas), std::string::npos) << status;
        // The status line may quote the server or the cause, but must not show the password.
        EXPECT_EQ(status.find(kFtpPassword), std::string::npos);
    }
    // Testing saves nothing.
    EXPECT_EQ(Ftp("FtpHost"), "");
    // Cancel is checked last, on a dialog that has been filled in and tested but never saved.
    Press(dlg, IDCANCEL);
    EXPECT_EQ(dlg.result(), IDCANCEL);
}

// A settings file that cannot be written: said in French, and the dialog stays open with what
// was typed; the old FtpTls=off is not left to meet a new account unseen.
TEST_F(FtpSettingsDialog, ASaveThatFailsIsToldAndTheDialogStays) {
    env.profile.WriteProfileString("FTP", "FtpTls", "off");
    // The file's text is kept before it is made read-only, to prove later that the failed save
    // left no half-written section.
    const std::string before = ReadFile(env.profile.Path());
    ASSERT_EQ(::chmod(env.profile.Path().c_str(), 0444), 0);
    CFtpSettingsDlg dlg;
    dlg.Create();
    Type(dlg, IDC_HOST, "ftp.example.org");
    Type(dlg, IDC_USER, "loto");
    dlg.control<QComboBox>(IDC_TLS)->setCurrentIndex(0);
    Press(dlg, IDOK);
    // The message names the settings file, so the user knows which one could not be written.
    ASSERT_TRUE(ShownOnce(env.messages, FormatString(IDS_FTP_SAVE_FAILED, env.profile.Path().c_str()),
                          MB_OK | MB_ICONEXCLAMATION));
    EXPECT_EQ(dlg.result(), 0);
    EXPECT_EQ(dlg.control<QLineEdit>(IDC_HOST)->text().toStdString(), "ftp.example.org");
    EXPECT_EQ(ReadFile(env.profile.Path()), before);
    EXPECT_TRUE(keyring.secrets.empty());
    ::chmod(env.profile.Path().c_str(), 0644);
    // The same dialog is confirmed again with nothing retyped: once the file can be written, what
    // was left in the fields is saved.
    Press(dlg, IDOK);
    EXPECT_EQ(dlg.result(), IDOK);
    EXPECT_EQ(Ftp("FtpTls"), "require");
}

// "Inchangé si laissé vide" only when the keyring holds a password for the account shown.
TEST_F(FtpSettingsDialog, PasswordHintOnlyWhenAPasswordIsStored) {
    env.profile.WriteProfileString("FTP", "FtpHost", "ftp.example.org");
    env.profile.WriteProfileString("FTP", "FtpUser", "loto");
    keyring.secrets["ftp:loto@ftp.example.org"] = kFtpPassword;
    CFtpSettingsDlg dlg;
    dlg.Create();
    // Reads the field afresh at each call, as the hint follows every change of user or host.
    auto hint = [&] { return dlg.control<QLineEdit>(IDC_PASSWORD)->placeholderText().toStdString(); };
    EXPECT_EQ(hint(), LoadString(IDS_FTP_PASSWORD_KEPT));
    // The account is now autre on ftp.example.org, which has no entry, so the hint must go at
    // once, before anything is saved.
    Type(dlg, IDC_USER, "autre");
    EXPECT_EQ(hint(), "");
    Type(dlg, IDC_USER, "");
    EXPECT_EQ(hint(), "");  // anonymous: no password at all
    Type(dlg, IDC_USER, "loto");
    EXPECT_EQ(hint(), LoadString(IDS_FTP_PASSWORD_KEPT));
    // The host is part of the key too: loto has a password on the first server and none on this
    // one.
    Type(dlg, IDC_HOST, "ftp.autre.example");
    EXPECT_EQ(hint(), "");

    keyring.secrets.clear();
    CFtpSettingsDlg none;
    none.Create();
    EXPECT_EQ(none.control<QLineEdit>(IDC_PASSWORD)->placeholderText().toStdString(), "");
}

// Each choice of encryption says what it does: in its own words and in the line below.
TEST_F(FtpSettingsDialog, TlsChoicesSayWhatEachDoes) {
    CFtpSettingsDlg dlg;
    dlg.Create();
    auto* tls = dlg.control<QComboBox>(IDC_TLS);
    // In the order of the box, so that the index selects both the choice and the texts expected
    // for it.
    const struct {
        int says;
        const char* itemHas;
        const char* lineHas;
    } choices[] = {{IDS_TLS_ALWAYS_SAYS, "exigé", "refusé"},
                   {IDS_TLS_OFFERED_SAYS, "exigé avec mot de passe", "anonyme"},
                   {IDS_TLS_NEVER_SAYS, "en clair", "mot de passe passe en clair"}};
    // Qt signals a new index only when it differs from the current one. Going 2, 0, 1 makes the
    // last two steps real changes, so the line below has to follow them and cannot merely keep its
    // first text.
    for (int i : {2, 0, 1}) {
        SCOPED_TRACE(i);
        tls->setCurrentIndex(i);
        EXPECT_NE(tls->itemText(i).toStdString().find(choices[i].itemHas), std::string::npos);
        const std::string line = dlg.control<QLabel>(IDC_FTP_STATUS)->text().toStdString();
        EXPECT_EQ(line, LoadString(choices[i].says));
        EXPECT_NE(line.find(choices[i].lineHas), std::string::npos);
    }
}
