// The chooser's other ways to a history file: the operator's archive, the shipped history, and
// the server's settings.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "support/https_server.h"
#include "support/test_support.h"
#include "support/ui_support.h"
#include "ui/main/main_dlg.h"
#include "ui/res/strings.h"
#include "ui/res/templates.h"
#include "ui/update/history_source_dlg.h"
#include "ui/update/update_dlg.h"

namespace fs = std::filesystem;

namespace {

// Newest draw first, with the complementary number ahead of the date, as the operator writes it.
const std::string kArchive =
    "annee_numero_de_tirage;boule_complementaire;date_de_tirage;1er_ou_2eme_tirage;boule_1;boule_2;"
    "boule_3;boule_4;boule_5;boule_6;devise\n"
    "2000053;9;20000708;1;3;8;17;22;30;49;eur\n"
    "1976002;31;19760603;1;10;26;42;1;4;14;frf\n";
const std::string kImported =
    "TIRAGES\r\n"
    "1976XXX;19760603;1;10;26;42;1;4;14;31\r\n"
    "2000XXX;20000708;1;3;8;17;22;30;49;9\r\n";
// A draw the shipped history does not have, as the manual entry would add it.
const std::string kHandEntered = "2008XXX;20081008;1;1;2;3;4;5;6;7\r\n";

// Members are built in order: the services are in place before the chooser is constructed, and it
// is destroyed before them.
class Sources : public ::testing::Test {
protected:
    void SetUp() override {
        // Only the path is set, no file is written: a test that wants a history already there
        // writes it itself.
        local = env.dir.File("loto");
        env.profile.WriteProfileString("GENERAL", "SOURCE", local);
        dlg.Create();
    }
    void Press(int id) { QTest::mouseClick(dlg.control<QPushButton>(id), Qt::LeftButton); }
    // Expects exactly one message. A function that returns a value cannot use ASSERT, so with no
    // message it hands back an empty one, and the caller's comparisons fail instead of reading
    // past an empty list.
    const FakeMessages::Shown& OnlyMessage() {
        EXPECT_EQ(env.messages.shown.size(), 1u);
        static const FakeMessages::Shown none{};
        return env.messages.shown.empty() ? none : env.messages.shown.back();
    }

    TestServices env;
    std::string local;
    CUpdateDlg dlg;
};

}  // namespace

// The chooser's own controls first, as they were; the new commands after them, inside the box.
TEST_F(Sources, ChooserKeepsItsControlsAndAddsTheOtherWays) {
    // Pairs of id and start of text. A null text is not compared at all, and an empty one matches
    // whatever the control says, so for those rows only the id counts.
    const std::vector<std::pair<int, const char*>> first = {
        {IDC_DOWNLOAD, "Télécharger ..."},
        {IDC_MANUAL_ENTRY, "Saisie manuelle\u00a0!"},
        {IDC_WEB_SENTENCE, ""},
        {kNoId, nullptr},
        {IDC_SUPPORT_SENTENCE, ""},
        {kNoId, "Cette mise à jour"},
        {kNoId, "Vous pouvez aussi"},
        {2, "Annuler"},
    };
    const auto& controls = kUpdateTemplate.controls;
    // Strictly greater: the new commands must come after these eight, and the loop below may index
    // them all.
    ASSERT_GT(controls.size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(controls[i].id, first[i].first) << i;
        if (first[i].second) {
            // rfind from position 0 can match only at the start, which makes this a test of the
            // prefix.
            EXPECT_EQ(std::string(controls[i].text).rfind(first[i].second, 0), 0u) << i;
        }
    }
    // Checked on the live buttons and not on the template. The ampersand stays in the text and
    // marks the shortcut letter.
    for (auto [id, text] : {std::pair{IDC_IMPORT, "&Importer ..."},
                            {IDC_SHIPPED_HISTORY, "&Historique fourni"},
                            {IDC_FTP_SETTINGS, "&Serveur FTP ..."}}) {
        auto* button = dlg.control<QPushButton>(id);
        ASSERT_NE(button, nullptr) << id;
        EXPECT_EQ(button->text().toStdString(), text);
        EXPECT_TRUE(button->isEnabled());
    }
    EXPECT_FALSE(dlg.GetDlgItem(IDC_IMPORT)->toolTip().isEmpty());
    // Right and bottom edges must stay inside the box: a control at x 150 and 50 wide needs a
    // width of at least 200.
    for (const ControlTemplate& c : controls) {
        EXPECT_LE(c.rect.x + c.rect.w, kUpdateTemplate.width) << c.id;
        EXPECT_LE(c.rect.y + c.rect.h, kUpdateTemplate.height) << c.id;
    }
}

TEST_F(Sources, ImportReplacesTheHistoryAndEndsWithOk) {
    // Every line of the file is in the archive: nothing is lost, nothing is asked.
    WriteFile(local, HistoryText({"1976XXX;19760603;1;10;26;42;1;4;14;31"}));
    // The fake file chooser hands out the paths of its script, one for each time it is opened.
    env.files.script.push_back(env.dir.Write("archive.csv", kArchive));
    Press(IDC_IMPORT);
    ASSERT_EQ(env.files.asked.size(), 1u);
    EXPECT_EQ(env.files.asked[0].caption, LoadString(IDS_IMPORT_CAPTION));
    EXPECT_NE(env.files.asked[0].filters.at(0).find("(*.csv *.zip)"), std::string::npos);
    EXPECT_EQ(ReadFile(local), kImported);
    // The report gives the file's name without its directory, the number of draws, 2 here, and the
    // full path of the history replaced.
    EXPECT_EQ(OnlyMessage().text, FormatString(IDS_IMPORT_DONE, "archive.csv", "2", local.c_str()));
    EXPECT_EQ(OnlyMessage().type, MB_OK | MB_ICONINFORMATION);
    EXPECT_EQ(dlg.result(), IDOK);
}

// Giving up in the file chooser, or an archive that does not convert, changes nothing and
// leaves the chooser open.
// Like the shipped history: a file holding lines the archive lacks is replaced only after a
// question whose default is No, which says how many would go.
TEST_F(Sources, ImportAsksBeforeLosingDraws) {
    const std::string before =
        HistoryText({"1976XXX;19760519;1;31;15;33;27;36;48;34", "1976XXX;19760603;1;10;26;42;1;4;14;31"}) +
        kHandEntered;
    // No comes first because it leaves the chooser open, so the Yes round can use the same dialog;
    // Yes closes it.
    for (int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer == IDYES ? "yes" : "no");
        WriteFile(local, before);
        env.messages.shown.clear();
        env.files.script.push_back(env.dir.Write("archive.csv", kArchive));
        env.messages.Answer(answer);
        // After Yes a second box comes up, the report of the import, so this round queues two
        // answers.
        if (answer == IDYES) env.messages.Answer(IDOK);
        Press(IDC_IMPORT);
        ASSERT_GE(env.messages.shown.size(), 1u);
        // Of the three draws in the file the archive has only that of 3 June 1976. Those of 19 May
        // 1976 and 8 October 2008 would go, hence "2".
        EXPECT_EQ(env.messages.shown[0].text,
                  FormatString(IDS_IMPORT_ASK, local.c_str(), "2", "archive.csv"));
        EXPECT_EQ(env.messages.shown[0].type, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
        if (answer == IDNO) {
            // After No there is neither a report nor an error, just the question.
            EXPECT_EQ(env.messages.shown.size(), 1u);
            EXPECT_EQ(ReadFile(local), before);
            EXPECT_TRUE(dlg.isVisible() || dlg.result() == 0);
        } else {
            EXPECT_EQ(ReadFile(local), kImported);
            EXPECT_EQ(dlg.result(), IDOK);
        }
    }
}

TEST_F(Sources, ImportGivenUpOrFailedLeavesTheFileAndTheChooser) {
    const std::string old = HistoryText({"1976XXX;19760519;1;31;15;33;27;36;48;34"});
    WriteFile(local, old);
    // The script is empty, so the file chooser returns no path, as when the user cancels it.
    Press(IDC_IMPORT);
    EXPECT_EQ(env.files.asked.size(), 1u);
    EXPECT_TRUE(NoneShown(env.messages));

    env.files.script = {env.dir.Write("bad.csv", kArchive + "2000054;41;20000708;2;1;2;3;4;5;60;eur\n"),
                        env.dir.File("absent.csv")};
    Press(IDC_IMPORT);
    ASSERT_EQ(env.messages.shown.size(), 1u);
    EXPECT_EQ(env.messages.shown[0].type, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_EQ(env.messages.shown[0].text.rfind(
                  "L'archive «\u00a0bad.csv\u00a0» n'a pas pu être importée.\nLigne 4\u00a0: ", 0),
              0u)
        << env.messages.shown[0].text;
    Press(IDC_IMPORT);
    ASSERT_EQ(env.messages.shown.size(), 2u);
    EXPECT_NE(env.messages.shown[1].text.find("absent.csv"), std::string::npos);
    // A file that cannot be opened has no line to blame, so the message must not give one.
    EXPECT_EQ(env.messages.shown[1].text.find("Ligne"), std::string::npos);
    EXPECT_EQ(ReadFile(local), old);
    EXPECT_EQ(dlg.result(), 0);
}

// The zip as the operator's site gives it imports as its CSV; one that is refused says why in
// French and changes nothing.
TEST_F(Sources, ImportTakesTheZipAsDownloaded) {
    REQUIRE_HTTPS_SERVER();
    const std::string old = HistoryText({"1976XXX;19760519;1;31;15;33;27;36;48;34"});
    WriteFile(local, old);
    const std::string csv = env.dir.Write("loto.csv", kArchive);
    // The entry's name carries a directory, "../loto.csv". The import is refused for that alone:
    // the CSV inside is the same one that is accepted below.
    ASSERT_TRUE(MakeZip(env.dir.File("escape.zip"), {"../loto.csv=@" + csv}));
    env.files.script.push_back(env.dir.File("escape.zip"));
    Press(IDC_IMPORT);
    EXPECT_TRUE(
        ShownOnce(env.messages,
                  FormatString(IDS_IMPORT_FAILED, "escape.zip",
                               "Le fichier «\u00a0../loto.csv\u00a0» de l'archive zip porte un chemin de "
                               "répertoire, ce qu'une archive de la Française des Jeux ne fait pas."),
                  MB_OK | MB_ICONEXCLAMATION));
    EXPECT_EQ(ReadFile(local), old);
    EXPECT_EQ(dlg.result(), 0);

    ASSERT_TRUE(MakeZip(env.dir.File("loto.zip"), {"loto.csv=@" + csv}));
    env.files.script.push_back(env.dir.File("loto.zip"));
    Press(IDC_IMPORT);
    // The draw of 1976 that the zip's archive lacks is asked about, as for a CSV.
    ASSERT_EQ(env.messages.shown.size(), 3u);
    // The history holds one draw, that of 19 May 1976, and the archive does not have it. This is
    // the second of the three boxes, between the refusal of the first zip and the final report.
    EXPECT_EQ(env.messages.shown[1].text, FormatString(IDS_IMPORT_ASK, local.c_str(), "1", "loto.zip"));
    EXPECT_EQ(ReadFile(local), kImported);
    EXPECT_EQ(dlg.result(), IDOK);
}

TEST_F(Sources, ImportOfTheOperatorArchiveGivesTheShippedHistory) {
    env.files.script.push_back(FixturePath("operator1976/loto_1976_2008.csv"));
    Press(IDC_IMPORT);
    EXPECT_EQ(dlg.result(), IDOK);
    // Compared with == inside EXPECT_TRUE: on failure EXPECT_EQ would print both files, thousands
    // of lines each.
    EXPECT_TRUE(ReadFile(local) == ReadFile(RealHistoryPath()));
    // The thousands are separated by a no-break space. The escape takes exactly four hex digits,
    // so the 858 after it is plain text.
    EXPECT_NE(OnlyMessage().text.find("4\u00a0858 tirages"), std::string::npos);
}

// No file, or an older one: the shipped history goes in without a question.
TEST_F(Sources, ShippedHistoryWithoutQuestionWhenNothingIsLost) {
    for (bool older : {false, true}) {
        SCOPED_TRACE(older ? "older file" : "no file");
        if (older) WriteFile(local, HistoryText({"1976XXX;19760519;1;31;15;33;27;36;48;34"}));
        // A new chooser for each round, since the first one has ended with IDOK.
        CUpdateDlg chooser;
        chooser.Create();
        QTest::mouseClick(chooser.control<QPushButton>(IDC_SHIPPED_HISTORY), Qt::LeftButton);
        // Unlike an import, this command says nothing when it succeeds.
        EXPECT_TRUE(NoneShown(env.messages));
        EXPECT_EQ(chooser.result(), IDOK);
        EXPECT_TRUE(ReadFile(local) == ReadFile(RealHistoryPath()));
        fs::remove(local);
    }
}

// A file with draws the shipped history lacks is replaced only on Yes; No is the default.
TEST_F(Sources, ShippedHistoryAsksBeforeLosingDraws) {
    // The shipped history plus one draw of its own: only that line would be lost, so the question
    // must say "1".
    const std::string mine = ReadFile(RealHistoryPath()) + kHandEntered;
    WriteFile(local, mine);
    env.messages.Answer(IDNO);
    Press(IDC_SHIPPED_HISTORY);
    EXPECT_EQ(OnlyMessage().text, FormatString(IDS_SHIPPED_ASK, local.c_str(), "1"));
    EXPECT_EQ(OnlyMessage().type, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
    EXPECT_TRUE(ReadFile(local) == mine);
    EXPECT_EQ(dlg.result(), 0);

    env.messages.Answer(IDYES);
    Press(IDC_SHIPPED_HISTORY);
    // Two questions and no report: the count includes the one answered No.
    EXPECT_EQ(env.messages.shown.size(), 2u);
    EXPECT_TRUE(ReadFile(local) == ReadFile(RealHistoryPath()));
    EXPECT_EQ(dlg.result(), IDOK);
}

TEST_F(Sources, ShippedHistoryMissingOrTargetUnwritableIsTold) {
    WriteFile(local, kImported);
    // Called directly, without the chooser, so that the path of the shipped file can be chosen
    // here. False means that the history was not replaced.
    EXPECT_FALSE(ShippedHistoryCommand(""));
    EXPECT_EQ(OnlyMessage().text, LoadString(IDS_SHIPPED_MISSING));
    EXPECT_EQ(ReadFile(local), kImported);

    env.messages.shown.clear();
    // The directory "no" is not created, so the target cannot be written, while the shipped file
    // itself can be read.
    env.profile.WriteProfileString("GENERAL", "SOURCE", env.dir.File("no/loto"));
    EXPECT_FALSE(ShippedHistoryCommand(RealHistoryPath()));
    EXPECT_EQ(OnlyMessage().type, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_NE(OnlyMessage().text.find(env.dir.File("no/loto")), std::string::npos);
}

TEST_F(Sources, ServerSettingsOpenAndTheChooserStays) {
    // The settings dialog ends with OK, yet the chooser's own result must stay 0: the inner OK
    // must not be taken for the end of an update.
    ScriptedModal modal([](CDialog&) { return IDOK; });
    Press(IDC_FTP_SETTINGS);
    EXPECT_EQ(modal.opened, std::vector<int>{300});
    EXPECT_EQ(dlg.result(), 0);
    EXPECT_TRUE(NoneShown(env.messages));
}
