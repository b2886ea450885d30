/*
 * Edits the FTP server, account, encryption and password, and tries them against the server on a
 * worker thread. OnTest and OnOK first call UpdateData(true), so from there on they work with the
 * members and not the widgets. A test is a future plus a progress object: OnTestTimer polls it on
 * the window's thread, and StopTest cancels and joins it. Server, account and encryption are saved
 * in the profile, while a typed password goes to the keyring under the account made of user and
 * host.
 */
#include "ui/update/ftp_settings_dlg.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <chrono>

#include "base/profile.h"
#include "ui/res/messages.h"
#include "ui/res/strings.h"
#include "ui/res/templates.h"
#include "ui/update/password_prompt_dlg.h"

namespace {

// Indexed by tlsChoice, so the order must match TlsChoiceOf, the rows OnInitDialog adds to the
// combo box and the texts in ShowTlsChoice. A changed order would save another protection than the
// one shown.
const char* const kTlsValues[] = {"require", "try", "off"};

int TlsChoiceOf(FtpTls tls) {
    return tls == FtpTls::Require ? 0 : tls == FtpTls::Try ? 1 : 2;
}
// The inverse of TlsChoiceOf: Off gives 2 and 2 gives Off again. A number outside 0 to 2 becomes
// Try.
FtpTls TlsOfChoice(int choice) {
    return choice == 0 ? FtpTls::Require : choice == 2 ? FtpTls::Off : FtpTls::Try;
}

}  // namespace

// The password is not filled in from the keyring: the field starts empty, and empty means that the
// stored one stays.
CFtpSettingsDlg::CFtpSettingsDlg(QWidget* parent) : CDialog(kFtpSettingsTemplate, parent) {
    const FtpSettings settings = ReadFtpSettings(*App().profile);
    host = settings.host;
    user = settings.user;
    tlsChoice = TlsChoiceOf(settings.tls);
}

// A future from std::async blocks in its destructor until its task ends. Cancelling first keeps
// that wait short, and the worker is done with testProgress_ before the members go.
CFtpSettingsDlg::~CFtpSettingsDlg() {
    StopTest();
}

void CFtpSettingsDlg::DoDataExchange(DataExchange& dx) {
    dx.Text(IDC_HOST, host);
    dx.Text(IDC_USER, user);
    dx.Text(IDC_PASSWORD, password);
    if (!password.empty()) KeepSecretsOutOfCoreFiles();
    auto* combo = control<QComboBox>(IDC_TLS);
    // currentIndex() is -1 when no row is selected. It becomes 0, the "require" row, because
    // tlsChoice is later used as an index into kTlsValues.
    if (dx.save)
        tlsChoice = std::max(0, combo->currentIndex());
    else
        combo->setCurrentIndex(tlsChoice);
}

void CFtpSettingsDlg::BuildMessageMap(MessageMap& map) {
    map.OnClicked(IDC_FTP_TEST, [this] { OnTest(); });
    // Server and user together name the keyring account, so a change of either can change whether
    // a password is stored.
    map.OnChange(IDC_HOST, [this] { ShowPasswordHint(); });
    map.OnChange(IDC_USER, [this] { ShowPasswordHint(); });
    map.OnSelChange(IDC_TLS, [this] { ShowTlsChoice(); });
    map.OnClicked(IDOK, [this] { OnOK(); });
    map.OnClicked(IDCANCEL, [this] { OnCancel(); });
}

bool CFtpSettingsDlg::OnInitDialog() {
    auto* combo = control<QComboBox>(IDC_TLS);
    // The rows must exist before DoDataExchange selects tlsChoice: setCurrentIndex on an empty
    // combo box selects nothing.
    for (int id : {IDS_TLS_ALWAYS, IDS_TLS_OFFERED, IDS_TLS_NEVER})
        combo->addItem(QString::fromStdString(LoadString(id)));
    auto* passwordEdit = control<QLineEdit>(IDC_PASSWORD);
    passwordEdit->setEchoMode(QLineEdit::Password);
    // Asks input methods not to predict from the password or keep it in their dictionaries; the
    // echo mode by itself just hides it on screen.
    passwordEdit->setInputMethodHints(Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhHiddenText);
    // Each label's mnemonic moves to its field.
    const std::pair<int, int> buddies[] = {{IDC_HOST_LABEL, IDC_HOST},
                                           {IDC_USER_LABEL, IDC_USER},
                                           {IDC_PASSWORD_LABEL, IDC_PASSWORD},
                                           {IDC_TLS_LABEL, IDC_TLS}};
    for (auto [label, field] : buddies) control<QLabel>(label)->setBuddy(GetDlgItem(field));
    const std::pair<int, int> tips[] = {{IDC_HOST, IDS_TIP_FTP_HOST},
                                        {IDC_USER, IDS_TIP_FTP_USER},
                                        {IDC_PASSWORD, IDS_TIP_FTP_PASSWORD},
                                        {IDC_TLS, IDS_TIP_FTP_TLS},
                                        {IDC_FTP_TEST, IDS_TIP_FTP_TEST}};
    for (auto [id, text] : tips) GetDlgItem(id)->setToolTip(QString::fromStdString(LoadString(text)));
    // A QLabel guesses the format by default and would render a text that looks like markup.
    // Failure causes shown here must appear literally.
    control<QLabel>(IDC_FTP_STATUS)->setTextFormat(Qt::PlainText);
    const bool focus = CDialog::OnInitDialog();
    // Both calls read the widgets, so they follow the base class's initialisation.
    ShowPasswordHint();
    ShowTlsChoice();
    return focus;
}

// Runs at each edit of server or user and reads the widgets directly, since the members keep the
// values of the last UpdateData.
void CFtpSettingsDlg::ShowPasswordHint() {
    // Only a password the keyring holds for this account is kept by an empty field.
    const std::string h = control<QLineEdit>(IDC_HOST)->text().toStdString();
    const std::string u = control<QLineEdit>(IDC_USER)->text().toStdString();
    bool stored = false;
    // While the two fields give no account, the keyring is not asked and the hint stays empty.
    if (const std::string account = FtpAccount(u, h); !account.empty()) {
        // The keyring is asked once per account, not at each key typed.
        auto known = passwordStored_.find(account);
        if (known == passwordStored_.end()) {
            std::string secret;
            const bool found =
                ReadAccountPassword(*FtpKeyring(), account, secret) == IKeyring::ReadResult::Found;
            // Any answer other than Found is remembered as "not stored". Going back to an account
            // typed earlier in this dialog reuses its answer.
            known = passwordStored_.emplace(account, found).first;
        }
        stored = known->second;
    }
    control<QLineEdit>(IDC_PASSWORD)
        ->setPlaceholderText(stored ? QString::fromStdString(LoadString(IDS_FTP_PASSWORD_KEPT)) : QString());
}

void CFtpSettingsDlg::ShowTlsChoice() {
    // What the chosen encryption does, until a test tells its outcome there.
    if (Testing()) return;
    const int says[] = {IDS_TLS_ALWAYS_SAYS, IDS_TLS_OFFERED_SAYS, IDS_TLS_NEVER_SAYS};
    // With no row selected the index -1 is clamped to 0, the same fallback DoDataExchange uses.
    const int choice = std::clamp(control<QComboBox>(IDC_TLS)->currentIndex(), 0, 2);
    control<QLabel>(IDC_FTP_STATUS)->setText(QString::fromStdString(LoadString(says[choice])));
}

// Needs the members up to date, so UpdateData(true) comes first. A typed password wins; an empty
// one is replaced by the keyring's, and stays empty when the keyring has none for the account. The
// test thus logs in with what saving these fields would leave in force.
FtpSettings CFtpSettingsDlg::SettingsFromFields() {
    FtpSettings settings = ReadFtpSettings(*App().profile);  // the bounds and FtpCaFile stay
    settings.host = host;
    settings.user = user;
    settings.tls = TlsOfChoice(tlsChoice);
    settings.password = password;
    if (const std::string account = FtpAccount(user, host); !account.empty() && password.empty()) {
        std::string secret;
        if (ReadAccountPassword(*FtpKeyring(), account, secret) == IKeyring::ReadResult::Found)
            settings.password = secret;
    }
    return settings;
}

void CFtpSettingsDlg::OnTest() {
    // One test at a time: a second would replace the progress object that the running worker still
    // points to.
    if (Testing() || !UpdateData(true)) return;
    const FtpSettings settings = SettingsFromFields();
    testProgress_ = std::make_unique<DownloadProgress>();
    DownloadProgress* progress = testProgress_.get();
    // The worker gets its own copy of the settings, so edits made meanwhile do not reach it. The
    // progress object is shared by plain pointer and must stay in testProgress_ until the worker
    // has finished.
    test_ =
        std::async(std::launch::async, [settings, progress] { return CheckFtpServer(settings, progress); });
    control<QLabel>(IDC_FTP_STATUS)->setText(QString::fromStdString(LoadString(IDS_FTP_TESTING)));
    EnableControl(IDC_FTP_TEST, false);
    // Created at the first test and reused by later ones; connecting again each time would run
    // OnTestTimer several times per tick.
    if (!testTimer_) {
        testTimer_ = new QTimer(this);
        connect(testTimer_, &QTimer::timeout, this, [this] { OnTestTimer(); });
    }
    testTimer_->start(50);
}

void CFtpSettingsDlg::OnTestTimer() {
    // A wait of zero seconds just asks for the state, so the window stays responsive while the
    // test runs.
    if (!Testing() || test_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    testTimer_->stop();
    // get() also empties the future, which makes Testing() false and allows the next test. The
    // worker has returned by now, so its progress object can be freed.
    const DownloadResult result = test_.get();
    testProgress_.reset();
    EnableControl(IDC_FTP_TEST, true);
    control<QLabel>(IDC_FTP_STATUS)
        ->setText(QString::fromStdString(result ? LoadString(IDS_FTP_TEST_OK)
                                                : DownloadFailureCause(result.error())));
}

void CFtpSettingsDlg::StopTest() {
    if (!Testing()) return;
    if (testTimer_) testTimer_->stop();
    // The order matters: ask the worker to stop, wait until it has, then free what it points to.
    // Freeing testProgress_ before the wait would leave the worker with a dangling pointer.
    testProgress_->cancel = true;  // curl gives up within a second
    test_.wait();
    test_ = {};
    testProgress_.reset();
}

void CFtpSettingsDlg::OnOK() {
    if (!UpdateData(true)) return;
    // An empty server name is accepted and saved; the check applies to a name that was typed. A
    // bad one keeps the dialog open with the field selected, before anything is written.
    if (const HostProblem problem = CheckFtpHost(host); !host.empty() && problem != HostProblem::None) {
        App().messages->MessageBox(LoadString(IDS_FTP_BAD_HOST) + "\n\n" + HostProblemText(problem),
                                   MB_OK | MB_ICONEXCLAMATION);
        FocusAndSelect(IDC_HOST);
        return;
    }
    StopTest();
    IProfile& profile = *App().profile;
    // The protection first: when it cannot be saved, nothing else is, and an older FtpTls=off
    // must not meet a new account.
    const bool saved = profile.WriteProfileString("FTP", "FtpTls", kTlsValues[tlsChoice]) &&
                       profile.WriteProfileString("FTP", "FtpUser", user) &&
                       profile.WriteProfileString("FTP", "FtpHost", host);
    if (!saved) {
        // The message can name the file just when the profile is an INI file; another kind of
        // profile gives an empty name.
        const auto* file = dynamic_cast<const CIniProfile*>(&profile);
        App().messages->MessageBox(FormatString(IDS_FTP_SAVE_FAILED, file ? file->Path().c_str() : ""),
                                   MB_OK | MB_ICONEXCLAMATION);
        return;  // open, with what was typed
    }
    // Reached once the profile is saved. An empty password field or an incomplete account leaves
    // the keyring as it is.
    if (const std::string account = FtpAccount(user, host); !account.empty() && !password.empty()) {
        FtpPasswordSource()->Forget(account);
        // A keyring that refuses the password is reported, yet the dialog still ends with IDOK
        // because the other settings are already saved.
        if (!WriteAccountPassword(*FtpKeyring(), account, password))
            App().messages->MessageBox(LoadString(IDS_KEYRING_WRITE_FAILED), MB_OK | MB_ICONEXCLAMATION);
    }
    WipeSecret(password);
    EndDialog(IDOK);
}

void CFtpSettingsDlg::OnCancel() {
    // Blocks until a running test has given up, so that no worker outlasts the dialog.
    StopTest();
    EndDialog(IDCANCEL);
}
