#include "ui/framework/application.h"

#include <fontconfig/fontconfig.h>

#include <QDBusConnection>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGroupBox>
#include <QIconEngine>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QProxyStyle>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStyleFactory>
#include <QTranslator>
#include <QUrl>
#include <functional>
#include <optional>
#include <thread>

static void InitResources() {
    Q_INIT_RESOURCE(tirelune);
}

namespace {

// Group box titles sit on the frame line, as on the system the layouts were made for.
const char* const kGroupSheet =
    "QGroupBox { border: 1px solid palette(mid); border-radius: 2px; margin-top: 6px; }"
    "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left; left: 6px; padding: 0 2px; "
    "}"
    "QGroupBox::title:top:right { subcontrol-position: top right; right: 6px; }";
// A ticked number of a grid (or a pressed toggle) must read at a glance, as a marked ticket.
const char* const kToggleSheet =
    "QPushButton:checked { background: #1f3fa8; color: white; border: 1px solid #10226b; border-radius: 2px; "
    "}"
    "QPushButton:checked:disabled { background: #8a97c9; }";
const char* const kSheetGiven = "tireluneSheetGiven";
const char* const kSheetAwaited = "tireluneSheetAwaited";

void GiveSheet(QWidget* widget, const char* sheet) {
    widget->setProperty(kSheetGiven, true);
    widget->setStyleSheet(QString::fromLatin1(sheet) + widget->styleSheet());
}

// An icon of the style made at its first use: the menu bar's overflow button asks for one at
// once, and Qt reads it through every image-format plugin (loading them all, libjpeg too),
// although that button shows only when the menus do not fit.
class DeferredIconEngine : public QIconEngine {
public:
    explicit DeferredIconEngine(std::function<QIcon()> make) : make_(std::move(make)) {}
    QIconEngine* clone() const override {
        auto* copy = new DeferredIconEngine(make_);
        copy->icon_ = icon_;
        return copy;
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        return Icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return Icon().availableSizes(mode, state);
    }
    QString iconName() override { return Icon().name(); }
    bool isNull() override { return Icon().isNull(); }
    QString key() const override { return QStringLiteral("tirelune-deferred"); }

private:
    const QIcon& Icon() {
        if (!icon_) icon_ = make_();
        return *icon_;
    }
    std::function<QIcon()> make_;
    std::optional<QIcon> icon_;
};

// Tooltips show after 300 ms; Alt alone reaches the menu bar.
class TireluneStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    // The group boxes' and toggles' look, given to those widgets alone as they are polished:
    // a style sheet on the whole application makes every other widget slower to build and to
    // paint. Before a sheet of the widget's own, which then wins as it did over the application's.
    void polish(QWidget* widget) override {
        QProxyStyle::polish(widget);
        if (widget->property(kSheetGiven).toBool()) return;
        if (qobject_cast<QGroupBox*>(widget)) {
            GiveSheet(widget, kGroupSheet);
        } else if (auto* button = qobject_cast<QPushButton*>(widget); button && button->isCheckable()) {
            // The toggle's sheet speaks of its pressed state only, and a toggle not pressed is drawn
            // by this style with it or without: it waits for the first press (a sheet is a style
            // object of its own per widget, parsed and polished, 50 of them in the main window).
            if (button->isChecked()) {
                GiveSheet(button, kToggleSheet);
            } else if (!button->property(kSheetAwaited).toBool()) {
                button->setProperty(kSheetAwaited, true);
                QObject::connect(button, &QAbstractButton::toggled, button, [button](bool checked) {
                    if (checked && !button->property(kSheetGiven).toBool()) GiveSheet(button, kToggleSheet);
                });
            }
        }
    }
    using QProxyStyle::polish;
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option,
                       const QWidget* widget) const override {
        if (icon != SP_ToolBarHorizontalExtensionButton || option)
            return QProxyStyle::standardIcon(icon, option, widget);
        QPointer<const QWidget> from(widget);
        QPointer<QStyle> base(baseStyle());
        return QIcon(new DeferredIconEngine(
            [base, from, icon] { return base ? base->standardIcon(icon, nullptr, from.data()) : QIcon(); }));
    }
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_ToolTip_WakeUpDelay) return 300;
        // Alt pressed and released alone takes the keyboard into the menu bar, as on the system
        // the dialogs come from: a menu whose letters are all taken by controls is still reached.
        if (hint == SH_MenuBar_AltKeyNavigation) return 1;
        // A drop-down list opens as a short list with a scroll bar, not as a menu of every entry.
        if (hint == SH_ComboBox_Popup) return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

}  // namespace

void InstallUiDefaults(QApplication& app) {
    InitResources();
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    static QTranslator qtbase;
    if (qtbase.load(QLocale(QLocale::French), "qtbase", "_",
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtbase);
    app.setStyle(new TireluneStyle(QStyleFactory::create("Fusion")));
    // Every menu bar is the window's own (CDialog::BuildControls): no desktop menu bar is made
    // for it only to be dropped, after asking the session bus whether the desktop has one.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    // A scalable sans font with the metrics the dialog boxes were laid out for.
    QFont font(QFontDatabase::hasFamily("Liberation Sans") ? "Liberation Sans" : "Sans Serif");
    font.setPointSizeF(7.5);
    font.setStyleHint(QFont::SansSerif);
    app.setFont(font);
    // The group boxes' and toggles' look: TireluneStyle::polish.
    app.setApplicationName("tirelune");
    // No display name: Qt would append it to the caption of every window.
    app.setDesktopFileName("tirelune");
}

int QtMessageService::MessageBox(const std::string& text, unsigned type) {
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle("Tirelune");
    box.setText(QString::fromStdString(text));
    switch (type & 0xF0) {
        case MB_ICONQUESTION:
            box.setIcon(QMessageBox::Question);
            break;
        case MB_ICONEXCLAMATION:
            box.setIcon(QMessageBox::Warning);
            break;
        case MB_ICONINFORMATION:
            box.setIcon(QMessageBox::Information);
            break;
        default:
            box.setIcon(QMessageBox::NoIcon);
            break;
    }
    if ((type & 0xF) == MB_YESNO) {
        QPushButton* yes = box.addButton("&Oui", QMessageBox::YesRole);
        QPushButton* no = box.addButton("&Non", QMessageBox::NoRole);
        box.setDefaultButton((type & MB_DEFBUTTON2) ? no : yes);
        box.setEscapeButton(no);
        box.exec();
        return box.clickedButton() == yes ? IDYES : IDNO;
    }
    QPushButton* ok = box.addButton("OK", QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
    return IDOK;
}

void QtBeep::MessageBeep(unsigned) {
    QApplication::beep();
}

DesktopUrlOpener::DesktopUrlOpener(std::string failureText)
    : failureText_(std::move(failureText)), openers_(std::make_unique<QObject>()) {}

DesktopUrlOpener::~DesktopUrlOpener() {
    // At the end of the program nobody is left to tell; the browser itself lives on.
    for (QProcess* process : openers_->findChildren<QProcess*>()) {
        process->disconnect();
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished(1000);
        }
    }
}

bool DesktopUrlOpener::OpenUrl(const std::string& url) {
    const QString opener = QStandardPaths::findExecutable("xdg-open");
    if (opener.isEmpty()) return QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
    auto* process = new QProcess(openers_.get());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::finished, process,
                     [process, text = failureText_](int code, QProcess::ExitStatus status) {
                         process->deleteLater();
                         if (status != QProcess::NormalExit || code != 0)
                             App().messages->MessageBox(text, MB_OK | MB_ICONEXCLAMATION);
                     });
    process->start(opener, {QString::fromStdString(url)});
    if (process->waitForStarted()) return true;
    process->disconnect();
    delete process;
    return false;
}

std::string QtFileDialog::GetOpenFileName(const std::string& caption, const std::string& filter) {
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), QString::fromStdString(caption),
                                        QDir::homePath(), QString::fromStdString(filter))
        .toStdString();
}

std::string QtFileDialog::SaveFileName(const std::string& title, const std::string& suggested,
                                       const std::vector<std::string>& filters) {
    QStringList names;
    for (const std::string& f : filters) names << QString::fromStdString(f);
    QFileDialog dialog(QApplication::activeWindow(), QString::fromStdString(title));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(names);
    dialog.selectFile(QString::fromStdString(suggested));
    // The extension of the filter in force, for a name typed without one.
    auto suffixOf = [](const QString& filter) {
        const qsizetype dot = filter.indexOf("(*.");
        return dot < 0 ? QString() : filter.mid(dot + 3).section(QRegularExpression("[ )]"), 0, 0);
    };
    if (!names.isEmpty()) dialog.setDefaultSuffix(suffixOf(names.front()));
    QObject::connect(&dialog, &QFileDialog::filterSelected,
                     [&](const QString& filter) { dialog.setDefaultSuffix(suffixOf(filter)); });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().front().toStdString();
}

// Work of the start that waits on no one, begun before the application object is made so that
// it runs beside Qt's own start: fontconfig reads its configuration (tens of XML files, about
// as long as the font database takes otherwise at the first font), and the session bus, which
// the accessibility bridge joins at the first show, is connected.
class EarlyStart {
public:
    EarlyStart() : fonts_([] { FcInit(); }) {}
    void AfterApplication() {
        bus_ = std::thread([] { QDBusConnection::sessionBus(); });
    }
    void WaitForFonts() {
        if (fonts_.joinable()) fonts_.join();
    }
    void Wait() {
        WaitForFonts();
        if (bus_.joinable()) bus_.join();
    }
    ~EarlyStart() { Wait(); }

private:
    std::thread fonts_, bus_;
};

CWinApp::CWinApp(int& argc, char** argv, std::string browserFailureText)
    : early_(std::make_unique<EarlyStart>()), qt_(argc, argv), urls_(std::move(browserFailureText)) {
    early_->AfterApplication();
    early_->WaitForFonts();
    InstallUiDefaults(qt_);
    profile_ = std::make_unique<CIniProfile>(CIniProfile::DefaultPath());
    AppServices services = App();
    services.messages = &messages_;
    services.profile = profile_.get();
    services.beep = &beep_;
    services.urls = &urls_;
    services.files = &files_;
    services_ = std::make_unique<ScopedServices>(services);
}

CWinApp::~CWinApp() {
    early_->Wait();  // before the application object goes
}

int CWinApp::Run() {
    InitInstance();
    return 0;
}
