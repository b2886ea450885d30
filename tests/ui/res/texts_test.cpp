// Every text of the program read as a French proofreader would: no-break spaces before the
// high punctuation and inside « », one kind of quotation marks, numbers grouped by thousands,
// and none of the misspellings the texts once had.
#include <gtest/gtest.h>

#include <QString>
#include <set>
#include <string>
#include <vector>

#include "ui/res/messages.h"
#include "ui/res/strings.h"
#include "ui/res/templates.h"

namespace {

// Either space passes wherever a no-break space is asked for; the rules below never tell the two
// apart.
constexpr char32_t kNbsp = 0x00A0, kNarrowNbsp = 0x202F;

bool IsNoBreak(char32_t c) {
    return c == kNbsp || c == kNarrowNbsp;
}

// What is wrong with one text, empty when nothing is.
std::vector<std::string> TypographyFaults(const std::string& utf8) {
    // All the rules run on every text and their faults add up, so one text can return several: "«
    // Serveur FTP »" gives one for the space after « and one for the space before ».
    std::vector<std::string> faults;
    // The rules look at single characters and their neighbours, so the text is decoded to one
    // element per code point. In UTF-8 « and … take several bytes and could not be compared with
    // one char.
    const std::u32string t = QString::fromStdString(utf8).toStdU32String();
    // A file chooser's filter ("CSV (*.csv);;Tous (*)") is Qt's syntax, not a sentence.
    const bool filter = utf8.find("(*") != std::string::npos;
    for (std::size_t i = 0; i < t.size(); ++i) {
        // Zero stands for the missing neighbour at either end. It is no no-break space, so a «
        // that ends a text or a » that begins one counts as a fault.
        const char32_t c = t[i], before = i ? t[i - 1] : 0, after = i + 1 < t.size() ? t[i + 1] : 0;
        // In a filter only the semicolon is exempt: the ";;" of "(*.csv);;Tous" follows a bracket
        // and would otherwise be told. The other marks are still checked there.
        if ((c == ':' || c == ';' || c == '!' || c == '?') && !(filter && c == ';')) {
            if (before == ' ') faults.push_back("plain space before " + QString(QChar(c)).toStdString());
            // ":" in an address, a time or a port ("http://", "example.org:2121") takes none.
            const bool technical = c == ':' && (after == '/' || (after >= '0' && after <= '9'));
            // In a run such as "?!" or "…?" only the first mark needs the space, so a mark that
            // follows one of these three passes.
            const bool stacked = before == '!' || before == '?' || before == U'…';
            // A mark that opens the text has nothing to be spaced from. A plain space is left out
            // because the test above has already told it, so one mark never gives both faults.
            if (i > 0 && !IsNoBreak(before) && before != ' ' && !technical && !stacked)
                faults.push_back("no no-break space before " + QString(QChar(c)).toStdString());
        }
        if (c == U'«' && !IsNoBreak(after)) faults.push_back("no no-break space after «");
        if (c == U'»' && !IsNoBreak(before)) faults.push_back("no no-break space before »");
        if (c == '"' || c == U'“' || c == U'”' || c == U'„')
            faults.push_back("quotation marks other than « »");
        if (c == U'…' && before == ' ') faults.push_back("space before …");
        // A number of four digits or more is grouped, but for a year, a port or decimals.
        if (c >= '0' && c <= '9' && !(before >= '0' && before <= '9')) {
            // A run of digits is read only from its first digit, the one with no digit before it,
            // so it is judged once and whole. "4 858" with a no-break space makes two runs, "4"
            // and "858", both too short to be told.
            std::size_t end = i;
            while (end < t.size() && t[end] >= '0' && t[end] <= '9') ++end;
            const std::string digits = QString::fromStdU32String(t.substr(i, end - i)).toStdString();
            // Only the digits decide: any four-digit number from 1900 to 2099 passes as a year. A
            // longer run such as 20081004 does not, though it starts with 20.
            const bool year =
                digits.size() == 4 && (digits.rfind("19", 0) == 0 || digits.rfind("20", 0) == 0);
            // The character before the run gives the other exemptions: 2121 in "example.org:2121"
            // follows a colon, 0001 in "0,0001" a comma.
            if (digits.size() >= 4 && !year && before != ':' && before != '.' && before != ',')
                faults.push_back("number not grouped by thousands: " + digits);
        }
    }
    // These are searched as plain, case-sensitive pieces of the UTF-8 text, inside words too.
    // Spaces and capitals therefore count: "meme " does not match "memento", and "Samedi" is
    // refused while "samedi" passes. A piece found several times in a text is told once.
    for (const char* wrong : {"personalisable", "tout une",
                              "fontcion",       "Mis à jour",
                              "executable",     "connection",
                              "déja",           "derniere",
                              "meme ",          "plait",
                              "contactez moi",  "vous même",
                              "répeterons",     "Voulez vous",
                              "A propos",       "Aucune données",
                              "minimun",        "Frs",
                              "analyser\"",     "l'analyser",
                              "qui si vous",    "avez\ntélécharger",
                              "Online",         "Mercredi",
                              "Samedi",         "et valider"})
        if (utf8.find(wrong) != std::string::npos) faults.push_back(std::string("misspelling: ") + wrong);
    return faults;
}

// The origin serves only to say in a failure where the text comes from.
struct Text {
    std::string origin;
    std::string text;
};

// Gathers the fixed texts of the string table and the templates, then calls the functions that
// build messages with sample values for each kind of error. Loops over an enum run up to the
// enumerator named as their bound, so one added after it is read only once that bound is moved.
std::vector<Text> EveryText() {
    std::vector<Text> texts;
    for (int id : StringIds()) texts.push_back({"string " + std::to_string(id), LoadString(id)});
    for (const DialogTemplate* templ : AllTemplates()) {
        const std::string name = "template " + std::to_string(templ->id);
        texts.push_back({name + " caption", templ->caption});
        // A control's text may be null, and a std::string cannot be built from a null pointer, so
        // the pointer is tested before its first character.
        for (const ControlTemplate& c : templ->controls)
            if (c.text && *c.text) texts.push_back({name + " control " + std::to_string(c.id), c.text});
    }
    // The causes of a failed download, each way they can read.
    for (int e = static_cast<int>(DownloadFault::NoServer);
         e <= static_cast<int>(DownloadFault::RewritesPast); ++e)
        for (const char* detail : {"FtpHost", "FtpCaFile", "connexion perdue"})
            for (bool password : {false, true}) {
                // Every kind gets the same filled record, whichever fields its sentence uses.
                // Three details, two password states and three history causes make 18 texts per
                // kind; those that come out identical are told once by the test.
                DownloadError r;
                r.kind = static_cast<DownloadFault>(e);
                r.host = "ftp.example.org";
                r.detail = detail;
                r.password = password;
                r.responseCode = 550;
                // Values of four digits or more, here and below, put the grouping rule to work:
                // written raw, 67108864 or 4858 would be told as a fault.
                r.maxBytes = 67108864;
                r.lowSpeedBytes = 1024;
                r.lowSpeedSeconds = r.connectTimeout = 30;
                r.draws = 4857;
                r.currentDraws = 4858;
                r.maxSeconds = 600;
                r.differing = 1;
                r.firstDiffering = 4858;
                r.knownDraw = r.badDraw = {20081004, {1, 12, 13, 14, 15, 16, 49}};
                r.file = {FileFault::Fifo, "/home/loto", 0, 0};
                r.hostProblem = HostProblem::NotAnAddress;
                for (NotHistoryCause cause : {NotHistoryCause::NoDraw, NotHistoryCause::FutureDraw,
                                              NotHistoryCause::OlderThanKnown}) {
                    // Only this field changes between the three texts; the rest of the record is
                    // kept.
                    r.notHistory = cause;
                    texts.push_back({"download cause " + std::to_string(e), DownloadFailureCause(r)});
                }
                if (r.kind == DownloadFault::RewritesPast)
                    texts.push_back({"rewrite question", RewriteQuestion(r)});
            }
    // The cast from a counter needs the enumerators between the two bounds to have consecutive
    // values.
    for (int f = static_cast<int>(FileFault::CannotOpen); f <= static_cast<int>(FileFault::NoPrevious); ++f)
        texts.push_back({"file fault " + std::to_string(f),
                         FileErrorText(FileError{static_cast<FileFault>(f), "/home/loto", 2, 67108864})});
    for (int h = static_cast<int>(HostProblem::Empty); h <= static_cast<int>(HostProblem::BadPort); ++h)
        texts.push_back({"host problem " + std::to_string(h), HostProblemText(static_cast<HostProblem>(h))});
    // These kinds are listed by name, so a new one has to be added here by hand.
    for (LoadError::Kind kind : {LoadError::Kind::CannotOpen, LoadError::Kind::Directory,
                                 LoadError::Kind::NotRegular, LoadError::Kind::OutOfMemory})
        texts.push_back({"load failure", LoadFailureText(LoadError{kind, "/home/loto", 0})});
    // The refusals of an archive, and the update's causes and outcomes.
    for (int k = 0; k <= static_cast<int>(ArchiveFileError::Kind::Encrypted); ++k) {
        const ArchiveFileError e{static_cast<ArchiveFileError::Kind>(k), "loto.zip", "loto.csv", "autre.csv",
                                 67108864};
        texts.push_back({"archive refusal " + std::to_string(k), ArchiveRefusalText(e)});
    }
    const std::string url = "https://media.example/loto.zip";
    for (int k = 0; k <= static_cast<int>(FetchError::Kind::Broken); ++k)
        for (long status : {404L, 500L}) {
            FetchError e;
            e.kind = static_cast<FetchError::Kind>(k);
            e.url = url;
            e.status = status;
            e.contentType = "text/html";
            e.detail = "http://media.example/loto.zip";
            e.maxBytes = 67108864;
            e.lowSpeedBytes = 1024;
            e.lowSpeedSeconds = e.connectTimeout = 30;
            e.maxSeconds = 600;
            texts.push_back({"fetch cause " + std::to_string(k), WebFetchFailureCause(e)});
        }
    // The loop starts at 1, so the kind of value 0 is not read.
    for (int k = 1; k <= static_cast<int>(UpdateError::Kind::LocalFile); ++k) {
        UpdateError e;
        e.kind = static_cast<UpdateError::Kind>(k);
        e.url = url;
        e.target = "/home/loto2008";
        // Both nested errors are filled, so a kind that reports an archive or an import has
        // details to write.
        e.archive = ArchiveFileError{ArchiveFileError::Kind::NoCsv, url, {}, {}, 0};
        e.import.kind = ImportFailure::BadNumber;
        e.import.line = 12;
        e.import.field = "boule_1";
        e.import.value = "50";
        e.import.count = 1;
        e.import.bound = 49;
        e.detail = "une raison";
        e.differing = 1234;
        e.firstDate = "05/07/2000";
        texts.push_back({"update cause " + std::to_string(k), WebUpdateFailureCause(e)});
    }
    UpdateSummary summary;
    summary.newestDate = "24/07/2024";
    texts.push_back({"update done, none", WebUpdateDoneText(summary)});
    // The same summary is filled further only now: the text above had to be built while its counts
    // were untouched, to read the outcome without new draws.
    summary.added = 1234;
    summary.differing = 2;
    summary.firstDate = "05/07/2000";
    texts.push_back({"update done", WebUpdateDoneText(summary)});
    // The lines of the draw that differs are shown as the files hold them; here without them.
    texts.push_back({"update question", WebUpdatePastChangedQuestion(summary)});
    texts.push_back({"message 147", CannotWriteHistoryText("/home/loto")});
    texts.push_back({"message 107", DrawsRangeText(OutOfRange{1, 4858})});
    return texts;
}

}  // namespace

// The rules themselves, on texts right and wrong.
TEST(Typography, RulesTellRightFromWrong) {
    const struct {
        const char* text;
        bool right;
    } cases[] = {
        {"Faites vos jeux\u00a0!", true},
        {"Faites vos jeux !", false},
        {"Faites vos jeux!", false},
        {"Gain à\u00a0:", true},
        {"Voulez-vous continuer ?", false},
        {"trier\u00a0; clic droit", true},
        {"«\u00a0Serveur FTP ...\u00a0»", true},
        {"« Serveur FTP »", false},
        {"le fichier \"loto\"", false},
        {"https://tirelune.example et ftp.example.org:2121", true},
        {"Archives (*.csv);;Tous les fichiers (*)", true},
        {"4\u00a0858 tirages, du 19/05/1976 au 04/10/2008", true},
        {"4858 tirages", false},
        {"p < 0,0001", true},  // decimals are not grouped
        {"1 sur 13\u00a0983\u00a0816", true},
        {"Calcul en cours…", true},
        {"Calcul en cours …", false},
        {"Statistiques personalisables", false},
    };
    for (const auto& c : cases) EXPECT_EQ(TypographyFaults(c.text).empty(), c.right) << c.text;
}

// The key joins the text and its fault, without the origin: a sentence reached from two places is
// told once, under the first, while two faults of one text are both told.
TEST(Typography, EveryTextOfTheProgram) {
    const std::vector<Text> texts = EveryText();
    ASSERT_GT(texts.size(), StringIds().size());  // the templates and the messages too
    std::set<std::string> told;                   // a text built several ways is told once
    for (const Text& t : texts)
        for (const std::string& fault : TypographyFaults(t.text))
            if (told.insert(t.text + fault).second)
                ADD_FAILURE() << t.origin << ": " << fault << "\n  " << t.text;
}

// A number given twice is a text or a control the program cannot reach: the string table keeps
// one of the two entries silently, a dialog binds the first control of the id.
TEST(ResourceIds, NoneGivenTwice) {
    // kNoId may come back as often as needed, being shared by what has no id of its own. For the
    // others, insertion fails from the second time on, and each repeat is told.
    const auto expectUnique = [](const std::vector<int>& ids, const std::string& where) {
        std::set<int> seen;
        for (int id : ids)
            if (id != kNoId && !seen.insert(id).second)
                ADD_FAILURE() << where << ": id " << id << " given twice";
    };
    expectUnique(StringEntryIds(), "string table");

    std::vector<int> templateIds;
    for (const DialogTemplate* templ : AllTemplates()) templateIds.push_back(templ->id);
    expectUnique(templateIds, "dialog templates");

    // A tab control's pages put their controls in the dialog: the ids are unique across them.
    const std::vector<std::vector<const DialogTemplate*>> windows = {
        {&kAboutTemplate},
        {&kMainTemplate},
        {&kUpdateTemplate},
        {&kFlashTemplate},
        {&kPronosticTemplate},
        {&kDrawListTemplate},
        {&kManualEntryTemplate},
        {&kFtpSettingsTemplate},
        {&kDownloadProgressTemplate},
        {&kLockWaitTemplate},
        {&kAnalysisTemplate, &kAnalysisNumbersPage, &kAnalysisPairsPage, &kAnalysisGridPage,
         &kAnalysisChartPage},
        {&kGame2008Template},
        {&kPick2008Template},
        {&kUpdate2008Template},
        {&kManualEntry2008Template},
        {&kDrawList2008Template},
        {&kAnalysis2008Template},
        {&kArchiveUrl2008Template}};
    // Holds addresses, so a template listed in two windows counts once and the final comparison of
    // sizes stays meaningful.
    std::set<const DialogTemplate*> covered;
    for (const auto& window : windows) {
        // The ids of all the window's templates are collected before the check; checked one by
        // one, an id shared by two pages would go unseen.
        std::vector<int> controlIds;
        for (const DialogTemplate* templ : window) {
            covered.insert(templ);
            for (const ControlTemplate& c : templ->controls) controlIds.push_back(c.id);
        }
        // The first template names the window in a failure, so each list needs at least one entry,
        // with the dialog before its pages.
        expectUnique(controlIds, "controls of template " + std::to_string(window.front()->id));
    }
    // A template added to AllTemplates() but to no window makes the sizes differ, so its controls
    // cannot be left unchecked silently.
    EXPECT_EQ(covered.size(), AllTemplates().size()) << "a template missing from the windows above";
}
