// The window's French words for the core's typed errors: one row per kind that reaches a box.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "res/messages.h"

namespace {

// count and bound change meaning with the kind: for BadNumber they are the lowest and highest
// value (1 and 49), for TooFewFields the fields found and needed (7 and 11), for DrawTwice count
// tells which draw of the day.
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

// A reply of 0 stands for no server reply, and the text then leaves out the part in brackets about
// it, as the row with code 99 shows.
DownloadResult Download(DownloadError error, int curlCode = 0, long reply = 0) {
    DownloadResult r;
    r.error = error;
    r.host = "ftp.example.org";
    r.curlCode = curlCode;
    r.responseCode = reply;
    return r;
}

}  // namespace

TEST(CoreErrorWords, ImportFailuresAreFrench) {
    // Import() does not set the file and the system error, so this row is completed before the
    // table is built.
    ImportError write = Import(ImportFailure::CannotReplace, 0, "", "");
    write.file = "/d/loto";
    write.osError = EACCES;
    // The bad date 20000230 lies within 1976 to 2026 but names a 30 February, so the row covers
    // the calendar and not just the range. In the row for a draw given twice, 20000708 must come
    // out as 08/07/2000 and count 1 as "premier".
    const struct {
        const char* what;
        ImportError error;
        // A std::string, because some rows append strerror(): the system's wording is taken at run
        // time instead of being fixed here.
        std::string text;
    } rows[] = {
        {"a number out of range", Import(ImportFailure::BadNumber, 2, "boule_6", "60", 1, 49),
         "boule_6 « 60 » n'est pas un numéro de 1 à 49."},
        {"a column missing", Import(ImportFailure::NoColumn, 1, "1er_ou_2eme_tirage", ""),
         "L'en-tête n'a pas de colonne 1er_ou_2eme_tirage."},
        {"too few fields", Import(ImportFailure::TooFewFields, 3, "", "", 7, 11),
         "La ligne n'a que 7 champs, il en faut 11."},
        {"a bad date", Import(ImportFailure::BadDate, 3, "date_de_tirage", "20000230", 1976, 2026),
         "date_de_tirage « 20000230 » n'est pas une date de tirage AAAAMMJJ de 1976 à 2026."},
        {"the draw of the day", Import(ImportFailure::BadDrawOfDay, 3, "1er_ou_2eme_tirage", "3"),
         "1er_ou_2eme_tirage « 3 » ne vaut ni 1 ni 2."},
        {"a number twice", Import(ImportFailure::NumberTwice, 3, "boule_complementaire", "6", 6),
         "Le numéro 6 sort deux fois."},
        {"a draw twice", Import(ImportFailure::DrawTwice, 3, "", "20000708", 1),
         "Le premier tirage du 08/07/2000 figure deux fois."},
        {"no draw", Import(ImportFailure::NoDraw, 0, "", ""), "L'archive ne contient aucun tirage."},
        {"the history not replaced", write,
         "Le fichier « /d/loto » ne peut être remplacé : " + std::string(std::strerror(EACCES)) + "."},
    };
    for (const auto& row : rows) EXPECT_EQ(ImportFailureCause(row.error), row.text) << row.what;
    // The line goes into message 212, the cause after it.
    EXPECT_EQ(ImportFailureText("a.csv", rows[0].error),
              "L'archive \"a.csv\" n'a pas pu être importée.\nLigne 2 : boule_6 « 60 » n'est pas un numéro de 1 "
              "à 49.\n\nVotre fichier de données n'a pas été modifié.");
}

TEST(CoreErrorWords, FileAndTransferFailuresAreFrench) {
    // FileErrorOf() takes the action, the path and the errno value. The first two rows end with
    // the system's words for that value; the InUse row is given EWOULDBLOCK but must not show it.
    const struct {
        const char* what;
        FileError error;
        std::string text;
    } files[] = {
        {"cannot open", FileErrorOf(FileAction::Open, "/d/loto", ENOENT),
         "Le fichier « /d/loto » ne peut être ouvert : " + std::string(std::strerror(ENOENT)) + "."},
        {"no temporary file", FileErrorOf(FileAction::CreateTemporary, "/d", EROFS),
         "Aucun fichier temporaire ne peut être créé dans le dossier « /d » : " + std::string(std::strerror(EROFS)) +
             "."},
        {"in use", FileErrorOf(FileAction::InUse, "/d/loto", EWOULDBLOCK),
         "Le fichier « /d/loto » est utilisé par un autre programme."},
    };
    for (const auto& row : files) EXPECT_EQ(FileFailureCause(row.error), row.text) << row.what;

    DownloadResult local = Download(DownloadError::LocalFile);
    local.detail = "/d/loto: cannot replace: Permission denied";  // the companion's words, not shown
    // The expected text is built from file and osError, so both must be set next to detail.
    local.file = "/d/loto";
    local.osError = EACCES;
    // Code 13 has a French explanation of its own and 99 falls back to the general one; both keep
    // the libcurl number at the end. A local failure names the file and the system error, with
    // neither host nor libcurl code.
    const struct {
        const char* what;
        DownloadResult result;
        std::string text;
    } transfers[] = {
        {"a PASV reply curl does not understand", Download(DownloadError::Broken, 13, 227),
         "Le transfert depuis « ftp.example.org » a échoué (réponse 227 du serveur) : réponse incompréhensible "
         "du serveur au mode passif (PASV) (libcurl 13)."},
        {"a code without words of its own", Download(DownloadError::Broken, 99),
         "Le transfert depuis « ftp.example.org » a échoué : erreur de transfert (libcurl 99)."},
        {"the local file", local,
         "Le fichier de données n'a pas pu être écrit : « /d/loto » (" + std::string(std::strerror(EACCES)) + ")."},
    };
    for (const auto& row : transfers) EXPECT_EQ(DownloadFailureCause(row.result), row.text) << row.what;
}
