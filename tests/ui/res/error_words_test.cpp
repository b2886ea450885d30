// The window's words for what the core reports as values: the loader's failures, the refused
// periods and limits, the download's causes. The core's tests check the values themselves.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include <filesystem>

#include "support/test_support.h"
#include "ui/res/messages.h"
#include "ui/res/strings.h"

// The mode chooses the noun of the sentence and the range fills in its bounds. The whole history
// uses the sentence of the last draws. A number of draws is grouped by thousands, 4858 giving "4
// 858", while a year such as 1976 stays in one piece.
TEST(ErrorWords, RefusedPeriodsAndLimits) {
    struct Case {
        PeriodMode mode;
        OutOfRange range;
        const char* words;
    };
    const Case cases[] = {
        {PeriodMode::LastDraws,
         {1, 4858},
         "Le nombre de tirages doit être compris entre 1 et 4\u00a0858\u00a0!"},
        {PeriodMode::LastDraws, {1, 0}, "Le nombre de tirages doit être compris entre 1 et 0\u00a0!"},
        {PeriodMode::Whole, {1, 5}, "Le nombre de tirages doit être compris entre 1 et 5\u00a0!"},
        {PeriodMode::LastYears, {1, 25}, "Le nombre d'années doit être compris entre 1 et 25\u00a0!"},
        {PeriodMode::OneYear,
         {1976, 2001},
         "Le numéro de l'année doit être compris entre 1976 et 2001\u00a0!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        EXPECT_EQ(PeriodRefusalText(c.mode, c.range), c.words);
    }
    // The limit on draws goes into its message as text, the limits on years as numbers, so the
    // arguments must keep these types if a message is changed.
    EXPECT_EQ(DrawsRangeText({1, 4}), FormatString(IDS_DRAWS_RANGE, "4"));
    EXPECT_EQ(YearsRangeText({1, 25}), FormatString(IDS_YEARS_RANGE, 25));
    EXPECT_EQ(YearRangeText({1976, 2001}), FormatString(IDS_YEAR_RANGE, 1976, 2001));
}

// Message 102 with the cause when the name is no regular file, message 195 when memory ran out;
// the box is an information, the lack of memory a warning.
TEST(ErrorWords, LoadFailuresInOneBox) {
    struct Case {
        LoadError error;
        std::string words;
        unsigned type;
    };
    // Where the file was looked for, in full.
    const std::string notFound = FormatString(IDS_FILE_NOT_FOUND, FullFileName("loto").c_str());
    // The first two kinds give the same words and their numbers, 2 and 5, do not show. The kinds
    // that follow add a second paragraph saying why the file was refused, except for memory, which
    // has a message of its own. A relative name is shown in full, an absolute one such as
    // /dev/zero as given.
    const Case cases[] = {
        {{LoadError::Kind::CannotOpen, "loto", 2}, notFound, MB_OK | MB_ICONINFORMATION},
        {{LoadError::Kind::ReadFailed, "loto", 5}, notFound, MB_OK | MB_ICONINFORMATION},
        {{LoadError::Kind::Directory, "loto"},
         notFound + "\n\n" + LoadString(IDS_SOURCE_IS_DIRECTORY),
         MB_OK | MB_ICONINFORMATION},
        {{LoadError::Kind::NotRegular, "/dev/zero"},
         FormatString(IDS_FILE_NOT_FOUND, "/dev/zero") + "\n\n" + LoadString(IDS_SOURCE_NOT_REGULAR),
         MB_OK | MB_ICONINFORMATION},
        {{LoadError::Kind::OutOfMemory, "/tmp/big"},
         FormatString(IDS_OUT_OF_MEMORY, "/tmp/big"),
         MB_OK | MB_ICONEXCLAMATION},
        {{LoadError::Kind::OtherGame, "loto2008"},
         FormatString(IDS_FILE_NOT_FOUND, FullFileName("loto2008").c_str()) + "\n\n" +
             LoadString(IDS_SOURCE_OTHER_GAME),
         MB_OK | MB_ICONINFORMATION},
        {{LoadError::Kind::NotHistory, "notes"},
         FormatString(IDS_FILE_NOT_FOUND, FullFileName("notes").c_str()) + "\n\n" +
             LoadString(IDS_SOURCE_NOT_HISTORY),
         MB_OK | MB_ICONINFORMATION},
    };
    // Pins down what the expected texts rely on: a relative name is completed with the current
    // directory, and the message quotes the result between guillemets with no-break spaces.
    EXPECT_EQ(FullFileName("loto"), std::filesystem::current_path().string() + "/loto");
    EXPECT_NE(notFound.find("«\u00a0" + FullFileName("loto") + "\u00a0»"), std::string::npos);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        // New services for each row, so that "shown once" counts the box of this row alone.
        TestServices env;
        EXPECT_EQ(LoadFailureText(c.error), c.words);
        // The return value tells the caller whether the load succeeded; showing the box is a side
        // effect of a failure.
        EXPECT_FALSE(SayLoadResult(Fail(c.error)));
        EXPECT_TRUE(ShownOnce(env.messages, c.words, c.type));
    }
    TestServices env;
    // A default result is a success: it returns true and shows nothing.
    EXPECT_TRUE(SayLoadResult(LoadResult()));
    EXPECT_TRUE(NoneShown(env.messages));
}

// Each cause of a failed download in one line, with the figures grouped by thousands.
TEST(ErrorWords, DownloadCauses) {
    // Each error starts with its kind and a host, and the cases below set just the fields their
    // sentence uses. The host is filled in even for kinds whose words do not mention it.
    auto result = [](DownloadFault error) {
        DownloadError r;
        r.kind = error;
        r.host = "ftp.example.org";
        return r;
    };
    // A lone number is a valid old form of an IPv4 address, read as one 32-bit value: 213 means
    // 0.0.0.213. The message spells this out, because such a host would otherwise be looked for at
    // an unexpected address.
    DownloadError badHost = result(DownloadFault::BadSettings);
    badHost.detail = "FtpHost";
    badHost.host = "213";
    badHost.hostProblem = HostProblem::NotAnAddress;
    // Same kind as above; the detail decides which setting is blamed, and here the host is left
    // out of the sentence.
    DownloadError badAccount = result(DownloadFault::BadSettings);
    badAccount.detail = "account";
    DownloadError silent = result(DownloadFault::ServerSilent);
    silent.connectTimeout = 20;
    // The password flag chooses between two sentences for one kind: with it, the user learns that
    // the password was not sent and how to send it in clear; without it, that the settings require
    // encryption.
    DownloadError tlsWithPassword = result(DownloadFault::TlsRefused);
    tlsWithPassword.password = true;
    // With this detail the failure concerns the authority's file; without it, the same kind speaks
    // of the server's certificate.
    DownloadError caFile = result(DownloadFault::TlsFailed);
    caFile.detail = "FtpCaFile";
    DownloadError login = result(DownloadFault::LoginRefused);
    login.responseCode = 530;
    DownloadError noFile = result(DownloadFault::NoRemoteFile);
    noFile.responseCode = 550;
    // 1048576 is printed as "1 048 576", which checks that grouping handles two separators.
    DownloadError tooLarge = result(DownloadFault::TooLarge);
    tooLarge.maxBytes = 1048576;
    DownloadError tooSlow = result(DownloadFault::TooSlow);
    tooSlow.lowSpeedBytes = 1024;
    tooSlow.lowSpeedSeconds = 30;
    DownloadError broken = result(DownloadFault::Broken);
    broken.detail = "Transferred a partial file";  // libcurl's words, the companion's only
    broken.curlCode = 18;
    // The file fault says what could not be done and errno says why: ENOSPC becomes the words
    // about the full disk. An errno of 0, as in the named pipe's case below, adds no reason.
    DownloadError local = result(DownloadFault::LocalFile);
    local.file = {FileFault::CannotWrite, "loto", ENOSPC, 0};
    // All draws but the first differ: 4857 of 4858, from number 2 on. The known draw is quoted so
    // the user can look it up; its date 19760603 is shown as 03/06/1976 and the last of its seven
    // numbers as the complementary one.
    DownloadError rewrite = result(DownloadFault::RewritesPast);
    rewrite.differing = 4857;
    rewrite.currentDraws = 4858;
    rewrite.firstDiffering = 2;
    rewrite.knownDraw = {19760603, {10, 26, 42, 1, 4, 14, 31}};
    // A file that is no history has several causes. The two built here quote the draw at fault,
    // with its date and numbers; the row that sets no cause says that no line is a draw.
    DownloadError future = result(DownloadFault::NotHistory);
    future.notHistory = NotHistoryCause::FutureDraw;
    future.badDraw = {20271225, {1, 2, 3, 4, 5, 6, 7}};
    DownloadError older = result(DownloadFault::NotHistory);
    older.notHistory = NotHistoryCause::OlderThanKnown;
    older.badDraw = {20000705, {3, 8, 17, 22, 30, 41, 9}};
    // Seconds are grouped like the other figures: 1200 gives "1 200 s".
    DownloadError timeLimit = result(DownloadFault::TimeLimit);
    timeLimit.maxSeconds = 1200;
    // The 60 in the file fault does not appear in the words, which only ask to try again in a
    // moment.
    DownloadError busy = result(DownloadFault::Busy);
    busy.file = {FileFault::Busy, "/home/u/loto", 0, 60};
    DownloadError fifo = result(DownloadFault::LocalFile);
    fifo.file = {FileFault::Fifo, "/home/u/loto", 0, 0};

    // Shared opening of the sentences that have the server as their subject; the others name the
    // host inside the sentence, or not at all.
    const std::string server = "Le serveur FTP «\u00a0ftp.example.org\u00a0»";
    struct Case {
        DownloadError r;
        std::string words;
    };
    const Case cases[] = {
        {result(DownloadFault::NoServer),
         "Aucun serveur FTP n'est réglé\u00a0: indiquez-le avec «\u00a0Serveur FTP ...\u00a0» dans la "
         "fenêtre de mise à "
         "jour, ou par la clé FtpHost de la section [FTP] du fichier de réglages."},
        {badHost,
         "Le réglage FtpHost «\u00a0213\u00a0» n'est pas un nom de serveur suivi au besoin de "
         "«\u00a0:port\u00a0»\u00a0: "
         "ces chiffres ne forment pas une adresse IPv4 à quatre nombres de 0 à 255 (a.b.c.d)\u00a0; "
         "«\u00a0213\u00a0» serait lu comme l'adresse 0.0.0.213."},
        {badAccount, "Le nom du compte FTP ou son mot de passe contient un caractère de contrôle."},
        {result(DownloadFault::HostNotFound), server + " est introuvable\u00a0: ce nom est inconnu."},
        {result(DownloadFault::ConnectionRefused), server + " refuse la connexion ou ne peut être joint."},
        {silent, server + " ne répond pas (rien en 20\u00a0s)."},
        {tlsWithPassword,
         server + " refuse le chiffrement TLS\u00a0: le mot de passe n'a pas été envoyé. Pour l'envoyer en "
                  "clair, choisissez de ne jamais chiffrer (FtpTls=off)."},
        {result(DownloadFault::TlsRefused),
         server + " refuse le chiffrement TLS, exigé par les réglages (FtpTls=require)."},
        {caFile, "Le fichier de l'autorité de certification (FtpCaFile) ne peut être lu."},
        {result(DownloadFault::TlsFailed),
         "La connexion chiffrée avec «\u00a0ftp.example.org\u00a0» a échoué\u00a0: son certificat n'a pas pu "
         "être vérifié "
         "(autorité de certification privée\u00a0: réglage FtpCaFile)."},
        {login, server + " refuse l'identifiant ou le mot de passe (réponse 530 du serveur)."},
        {noFile,
         "Le fichier /LOTO est absent du serveur FTP «\u00a0ftp.example.org\u00a0» (réponse 550 du "
         "serveur)."},
        {tooLarge,
         "Le fichier du serveur dépasse la taille permise de 1\u00a0048\u00a0576 octets (réglage "
         "FtpMaxBytes)\u00a0: le téléchargement a été arrêté."},
        {tooSlow,
         "Le transfert était trop lent (moins de 1\u00a0024 octets par seconde pendant 30\u00a0s)\u00a0: il "
         "a "
         "été abandonné."},
        {broken,
         "Le transfert depuis «\u00a0ftp.example.org\u00a0» a échoué\u00a0: le fichier n'a été reçu qu'en "
         "partie "
         "(libcurl 18)."},
        {result(DownloadFault::Cancelled), "Le téléchargement a été annulé."},
        {local,
         "Le fichier de données n'a pas pu être écrit\u00a0: «\u00a0loto\u00a0» ne peut être écrit\u00a0: "
         "plus de place sur le disque."},
        {result(DownloadFault::Empty), "Le fichier reçu est vide."},
        {result(DownloadFault::NotHistory),
         "Le fichier reçu n'est pas un fichier de tirages\u00a0: aucune de ses lignes n'est un tirage."},
        {result(DownloadFault::Truncated),
         "Le fichier reçu est incomplet\u00a0: sa dernière ligne est coupée."},
        {rewrite,
         "Le fichier reçu ne prolonge pas votre fichier de données\u00a0: 4\u00a0857 de ses "
         "4\u00a0858\u00a0tirages "
         "connus y diffèrent ou y manquent, le premier étant le tirage n°\u00a02 du 03/06/1976 (10 - 26 - 42 "
         "- 1 - "
         "4 - 14, complémentaire 31)\u00a0; il ne l'a pas remplacé."},
        {future,
         "Le fichier reçu n'est pas un fichier de tirages\u00a0: il contient un tirage daté d'après "
         "aujourd'hui, "
         "le 25/12/2027 (1 - 2 - 3 - 4 - 5 - 6, complémentaire 7)."},
        {older,
         "Le fichier reçu n'est pas un fichier de tirages\u00a0: un tirage nouveau, le 05/07/2000 (3 - 8 - "
         "17 - "
         "22 - 30 - 41, complémentaire 9), est plus ancien que le dernier tirage connu."},
        {timeLimit,
         "Le téléchargement durait depuis plus de 1\u00a0200\u00a0s (réglage FtpMaxSeconds)\u00a0: il a été "
         "abandonné."},
        {busy,
         "Un autre programme écrivait le fichier de données «\u00a0/home/u/loto\u00a0»\u00a0: il n'a pas été "
         "remplacé. Réessayez dans un instant."},
        {fifo,
         "Le fichier de données n'a pas pu être écrit\u00a0: «\u00a0/home/u/loto\u00a0» est un tube nommé, "
         "pas "
         "un fichier ordinaire."},
    };
    for (const Case& c : cases) {
        // The kind as a number, to find the failing row; several rows share a kind, so the text in
        // the failure message settles which one.
        SCOPED_TRACE(static_cast<int>(c.r.kind));
        const std::string words = DownloadFailureCause(c.r);
        EXPECT_EQ(words, c.words);
        // The cause has to fit on one line, so a line break anywhere in it is a failure.
        EXPECT_EQ(words.find('\n'), std::string::npos);
    }
}

namespace {

// Builds an import error in one call. The two last arguments depend on the kind: the lowest and
// highest values allowed for a bad number or date, the fields found and needed for a short line,
// the repeated number itself, or which draw of the day came twice. A line of 0 goes with a failure
// that belongs to no single line.
ImportError Import(ImportFailure kind, long line, std::string field, std::string value, long count = 0,
                   long bound = 0) {
    ImportError e;
    e.kind = kind;
    e.line = line;
    e.field = std::move(field);
    e.value = std::move(value);
    e.count = count;
    e.bound = bound;
    return e;
}

// A download error with a fixed host. A reply of 0 stands for no answer from the server, and the
// sentence then leaves out the part about it.
DownloadError Download(DownloadFault error, int curlCode = 0, long reply = 0) {
    DownloadError r;
    r.kind = error;
    r.host = "ftp.example.org";
    r.curlCode = curlCode;
    r.responseCode = reply;
    return r;
}

}  // namespace

TEST(ErrorWords, ImportFailuresAreFrench) {
    // A file failure carries its reason in the nested file error, which the helper does not fill
    // in.
    ImportError busy = Import(ImportFailure::File, 0, "", "");
    busy.fileError = {FileFault::Busy, "/d/loto", 0, 60};
    const struct {
        const char* what;
        ImportError error;
        std::string text;
    } rows[] = {
        {"a number out of range", Import(ImportFailure::BadNumber, 2, "boule_6", "60", 1, 49),
         "boule_6 «\u00a060\u00a0» n'est pas un numéro de 1 à 49."},
        {"a column missing", Import(ImportFailure::NoColumn, 1, "1er_ou_2eme_tirage", ""),
         "L'en-tête n'a pas de colonne 1er_ou_2eme_tirage."},
        {"too few fields", Import(ImportFailure::TooFewFields, 3, "", "", 7, 11),
         "La ligne n'a que 7 champs, il en faut 11."},
        {"a bad date", Import(ImportFailure::BadDate, 3, "date_de_tirage", "20000230", 1976, 2026),
         "date_de_tirage «\u00a020000230\u00a0» n'est pas une date de tirage AAAAMMJJ de 1976 à 2026."},
        {"the draw of the day", Import(ImportFailure::BadDrawOfDay, 3, "1er_ou_2eme_tirage", "3"),
         "1er_ou_2eme_tirage «\u00a03\u00a0» ne vaut ni 1 ni 2."},
        {"a number twice", Import(ImportFailure::NumberTwice, 3, "boule_complementaire", "6", 6),
         "Le numéro 6 sort deux fois."},
        {"a draw twice", Import(ImportFailure::DrawTwice, 3, "", "20000708", 1),
         "Le premier tirage du 08/07/2000 figure deux fois."},
        {"no draw", Import(ImportFailure::NoDraw, 0, "", ""), "L'archive ne contient aucun tirage."},
        {"the history file held by another writer", busy,
         "Un autre programme écrit en ce moment «\u00a0/d/loto\u00a0»."},
    };
    // The cause alone carries no line number; that is added by the full text checked next.
    for (const auto& row : rows) EXPECT_EQ(ImportFailureCause(row.error), row.text) << row.what;
    // The line goes into message 212, the cause after it.
    EXPECT_EQ(ImportFailureText("a.csv", rows[0].error),
              "L'archive «\u00a0a.csv\u00a0» n'a pas pu être importée.\nLigne 2\u00a0: boule_6 "
              "«\u00a060\u00a0» n'est pas un numéro de 1 "
              "à 49.\n\nVotre fichier de données n'a pas été modifié.");
}

TEST(ErrorWords, TransferFailuresAreFrenchWhateverLibcurlSays) {
    // The file fault and errno are worded separately: "cannot be replaced" comes from the first,
    // "access denied" from EACCES.
    DownloadError local = Download(DownloadFault::LocalFile);
    local.file = {FileFault::CannotReplace, "/d/loto", EACCES, 0};
    // Code 13 has French words of its own and the server's reply 227 is quoted before them. Code
    // 99 has none, so it falls back to a general transfer error, with the code still shown so that
    // it can be looked up.
    const struct {
        const char* what;
        DownloadError result;
        std::string text;
    } transfers[] = {
        {"a PASV reply curl does not understand", Download(DownloadFault::Broken, 13, 227),
         "Le transfert depuis «\u00a0ftp.example.org\u00a0» a échoué (réponse 227 du serveur)\u00a0: réponse "
         "incompréhensible "
         "du serveur au mode passif (PASV) (libcurl 13)."},
        {"a code without words of its own", Download(DownloadFault::Broken, 99),
         "Le transfert depuis «\u00a0ftp.example.org\u00a0» a échoué\u00a0: erreur de transfert (libcurl "
         "99)."},
        {"the local file", local,
         "Le fichier de données n'a pas pu être écrit\u00a0: «\u00a0/d/loto\u00a0» ne peut être "
         "remplacé\u00a0: accès refusé."},
    };
    for (const auto& row : transfers) EXPECT_EQ(DownloadFailureCause(row.result), row.text) << row.what;
}

// The window's words: the moved address says so in French, with the address tried and where
// to set another.
TEST(WebUpdate, WindowWordsTheCauses) {
    // The address is set both in the update error and in the fetch error inside it, which also
    // carries the HTTP status.
    UpdateError moved;
    moved.kind = UpdateError::Kind::Fetch;
    moved.url = moved.fetch.url = "https://media.example/loto.zip";
    moved.fetch.kind = FetchError::Kind::HttpStatus;
    moved.fetch.status = 404;
    // Only the parts the user needs are looked for, not the whole sentence, so its wording may
    // change as long as the address, the 404 and the name of the setting remain.
    const std::string text = WebUpdateFailureCause(moved);
    for (const char* word :
         {"https://media.example/loto.zip", "404", "l'adresse", "changé", "LotoArchiveUrl"})
        EXPECT_NE(text.find(word), std::string::npos) << word << " in " << text;

    // When past draws have changed, the date of the first one must be named.
    UpdateError changed;
    changed.kind = UpdateError::Kind::PastChanged;
    changed.differing = 2;
    changed.firstDate = "05/07/2000";
    EXPECT_NE(WebUpdateFailureCause(changed).find("05/07/2000"), std::string::npos);

    // Nothing was added, so the text says the history is already up to date instead of announcing
    // new draws.
    UpdateSummary none;
    none.newestDate = "24/07/2024";
    EXPECT_NE(WebUpdateDoneText(none).find("déjà à jour"), std::string::npos) << WebUpdateDoneText(none);
    // With three draws added, the date of the newest one has to appear.
    UpdateSummary added;
    added.added = 3;
    added.newestDate = "29/07/2024";
    EXPECT_NE(WebUpdateDoneText(added).find("29/07/2024"), std::string::npos) << WebUpdateDoneText(added);

    // An encrypted archive must be refused with words that say so.
    ArchiveFileError encrypted{ArchiveFileError::Kind::Encrypted, "loto.zip", "loto.csv", {}, 0};
    EXPECT_NE(ArchiveRefusalText(encrypted).find("chiffré"), std::string::npos)
        << ArchiveRefusalText(encrypted);
}
