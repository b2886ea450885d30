/*
 * Builds the French texts the window shows for results, refusals and questions; a few functions
 * also show them through App().messages. A cause function picks its sentence by the record's kind,
 * and wider records hand over to narrower ones: a failed web update to its fetch, archive, import
 * or file cause, a failed import to its archive or file cause. Those causes close their own
 * sentence, while CurlCause and SystemErrorText return bare fragments that the caller must finish
 * with a full stop.
 */
#include "ui/res/messages.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "base/services.h"
#include "base/text.h"
#include "ui/res/strings.h"

// Works for a file that does not exist, which the not-found messages need: the path is completed
// from the current directory and "." and ".." are removed in the text alone. From /home/x,
// "data/../LOTO" gives "/home/x/LOTO".
std::string FullFileName(const std::string& name) {
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(name, ec);
    // Without a current directory to complete it, the name is shown as it was given.
    return ec ? name : full.lexically_normal().string();
}

// Running out of memory has its own text with the name as stored. Other kinds start with the full
// path, and four of them add a paragraph with the reason; a kind not tested here shows the path
// sentence alone.
std::string LoadFailureText(const LoadError& error) {
    if (error.kind == LoadFailure::OutOfMemory) return FormatString(IDS_OUT_OF_MEMORY, error.file.c_str());
    // Where it was looked for, whatever the current directory means to the user.
    std::string text = FormatString(IDS_FILE_NOT_FOUND, FullFileName(error.file).c_str());
    if (error.kind == LoadFailure::Directory) text += "\n\n" + LoadString(IDS_SOURCE_IS_DIRECTORY);
    if (error.kind == LoadFailure::NotRegular) text += "\n\n" + LoadString(IDS_SOURCE_NOT_REGULAR);
    if (error.kind == LoadFailure::OtherGame) text += "\n\n" + LoadString(IDS_SOURCE_OTHER_GAME);
    if (error.kind == LoadFailure::NotHistory) text += "\n\n" + LoadString(IDS_SOURCE_NOT_HISTORY);
    return text;
}

void ShowLoadFailure(const LoadError& error) {
    // Lack of memory gets the warning icon; a file that is missing or unsuitable is only
    // information.
    const unsigned icon = error.kind == LoadFailure::OutOfMemory ? MB_ICONEXCLAMATION : MB_ICONINFORMATION;
    App().messages->MessageBox(LoadFailureText(error), MB_OK | icon);
}

// Loads with the settings of the current profile, so App().profile must be set. True means the
// history was loaded; on false the user has already been told, and the caller should not show a
// second message.
bool LoadHistoryAndSay(CHistory& history, bool reloading) {
    return SayLoadResult(LoadProfileHistory(history, *App().profile, reloading));
}

// Silent on success. The error is read only when the result holds no value, as error() requires.
bool SayLoadResult(const LoadResult& loaded) {
    if (!loaded) ShowLoadFailure(loaded.error());
    return loaded.has_value();
}

// An empty string means that no line was skipped, so a caller can test the text itself to know
// whether there is anything to show.
std::string SkippedLinesText(const CHistory& history) {
    if (history.skippedLines <= 0) return {};
    // The temporary strings behind these c_str() pointers live until the end of the whole
    // expression, hence through the call.
    return FormatString(IDS_SKIPPED_LINES, GroupThousands(history.skippedLines).c_str(),
                        HistoryFileName(*App().profile, history.game).c_str(),
                        GroupThousands(history.firstSkippedLine).c_str());
}

std::string CannotWriteHistoryText(const std::string& name) {
    return FormatString(IDS_CANNOT_WRITE, FullFileName(name).c_str());
}

std::string DrawsRangeText(const OutOfRange& range) {
    // Only the upper bound is named; range.lowest does not appear in this text or in the one for a
    // number of years.
    return FormatString(IDS_DRAWS_RANGE, GroupThousands(range.highest).c_str());
}

std::string YearsRangeText(const OutOfRange& range) {
    return FormatString(IDS_YEARS_RANGE, static_cast<int>(range.highest));
}

std::string YearRangeText(const OutOfRange& range) {
    // Years are passed as plain ints and not through GroupThousands, which would put a space
    // inside 2008.
    return FormatString(IDS_YEAR_RANGE, static_cast<int>(range.lowest), static_cast<int>(range.highest));
}

// The mode must be the one the range was checked for, since it alone decides whether the bounds
// are worded as a number of years, a calendar year or a number of draws. Modes other than the two
// named get the wording for draws.
std::string PeriodRefusalText(PeriodMode mode, const OutOfRange& range) {
    return mode == PeriodMode::LastYears ? YearsRangeText(range)
           : mode == PeriodMode::OneYear ? YearRangeText(range)
                                         : DrawsRangeText(range);
}

// Puts a no-break space before each group of three digits counted from the right, so a number is
// not split at a line's end. 12345 has five digits: at i = 2 three remain, which gives "12 345".
std::string GroupThousands(long long n) {
    std::string digits = std::to_string(n), out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // Testing i first keeps 123456 from starting with a space, as six digits remain at i = 0.
        if (i && (digits.size() - i) % 3 == 0) out += "\u00a0";
        out += digits[i];
    }
    return out;
}

// Takes whole cents to stay clear of floating-point rounding. -1205 becomes 1205, split into 12
// and 5, and gives "-12,05 €".
std::string EurosText(long long cents) {
    const long long whole = cents < 0 ? -cents : cents;
    const long long decimals = whole % 100;
    // The sign is written apart because an amount such as -50 has 0 whole euros, which would lose
    // it. Decimals under 10 need the extra zero: 5 cents are ",05", not ",5".
    return (cents < 0 ? "-" : "") + GroupThousands(whole / 100) + (decimals < 10 ? ",0" : ",") +
           std::to_string(decimals) + "\u00a0€";
}

// Takes a ratio, not a percentage: 0.125 gives "12,50 %".
std::string PercentText(double ratio) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", ratio * 100);
    std::string out = text;
    // A tiny negative ratio rounds to minus zero: -0.00001 prints as "-0.00". The comparison
    // expects a point, so it comes before the change to a comma.
    if (out == "-0.00") out = "0.00";
    for (char& c : out)
        if (c == '.') c = ',';
    return out + "\u00a0%";
}

// The cases are libcurl's result codes written as numbers. The text starts in lower case and has
// no full stop, as callers put it after a colon and close the sentence themselves.
std::string CurlCause(int curlCode) {
    switch (curlCode) {
        // Zero is libcurl's success code, so it explains nothing about a failure.
        case 0:
            return "erreur inconnue";
        case 8:
            return "le serveur a répondu de façon incompréhensible";
        case 13:
            return "réponse incompréhensible du serveur au mode passif (PASV)";
        case 18:
            return "le fichier n'a été reçu qu'en partie";
        case 23:
            return "le fichier reçu n'a pas pu être enregistré";
        case 25:
            return "l'envoi au serveur a échoué";
        case 26:
            return "la lecture a échoué";
        case 28:
            return "le délai d'attente est dépassé";
        case 30:
            return "le mode actif (PORT) a échoué";
        case 35:
            return "la négociation du chiffrement TLS a échoué";
        case 55:
            return "l'envoi de données sur le réseau a échoué";
        case 56:
            return "la réception de données depuis le réseau a échoué";
        default:
            return "erreur de transfert";
    }
}

// Expects an errno value saved at the failure. Like CurlCause it returns a fragment without a full
// stop. Codes that call for the same explanation share a case, such as EACCES and EPERM.
std::string SystemErrorText(int error) {
    // strerror speaks the session's language, English in most; the window's causes are French.
    switch (error) {
        case EACCES:
        case EPERM:
            return "accès refusé";
        case ENOENT:
            return "fichier ou dossier introuvable";
        case ENOTDIR:
            return "un élément du chemin n'est pas un dossier";
        case EISDIR:
            return "c'est un dossier";
        case ENOSPC:
            return "plus de place sur le disque";
        case EDQUOT:
            return "quota de disque dépassé";
        case EROFS:
            return "système de fichiers en lecture seule";
        case EBUSY:
        case ETXTBSY:
            return "fichier occupé";
        case ENAMETOOLONG:
            return "nom trop long";
        case ELOOP:
            return "trop de liens symboliques";
        case EMFILE:
        case ENFILE:
            return "trop de fichiers ouverts";
        case EIO:
            return "erreur d'entrée-sortie";
        case EXDEV:
            return "le fichier est sur un autre système de fichiers";
        case EFBIG:
            return "fichier trop grand";
        case ENOMEM:
            return "mémoire insuffisante";
        case EEXIST:
            return "le fichier existe déjà";
        default:
            // The number is kept so that an error without a French wording here can still be
            // identified.
            return "erreur système n°\u00a0" + std::to_string(error);
    }
}

// Cases that return at once are complete sentences, where a system error would add nothing. Those
// that set text and break go on to the end, where the system's reason is added: CannotOpen with
// EACCES ends in "ne peut être ouvert : accès refusé."
std::string FileErrorText(const FileError& e) {
    const std::string name = "«\u00a0" + e.fileName + "\u00a0»";
    std::string text;
    switch (e.fault) {
        case FileFault::None:
            // No fault gives an empty text, so a caller that embeds the result in a sentence
            // should test the fault first.
            return {};
        case FileFault::CannotOpen:
            text = name + " ne peut être ouvert";
            break;
        case FileFault::Directory:
            return name + " est un dossier, pas un fichier.";
        case FileFault::Fifo:
            return name + " est un tube nommé, pas un fichier ordinaire.";
        case FileFault::Device:
            return name + " est un périphérique, pas un fichier ordinaire.";
        case FileFault::Socket:
            return name + " est une prise de communication (socket), pas un fichier ordinaire.";
        case FileFault::NotRegular:
            return name + " n'est pas un fichier ordinaire.";
        case FileFault::BrokenLink:
            return name + " est un lien symbolique qui ne mène à aucun fichier.";
        case FileFault::LoopingLink:
            return name + " est une boucle de liens symboliques.";
        case FileFault::TooLarge:
            return name + " dépasse la taille permise de " + GroupThousands(e.limit) + "\u00a0octets.";
        case FileFault::ReadFailed:
            text = name + " ne peut être lu";
            break;
        case FileFault::CannotWrite:
            text = name + " ne peut être écrit";
            break;
        case FileFault::CannotReplace:
            text = name + " ne peut être remplacé";
            break;
        case FileFault::CannotKeepOwner:
            text = name + " ne peut garder son propriétaire et son groupe";
            break;
        case FileFault::Busy:
            return "Un autre programme écrit en ce moment " + name + ".";
        case FileFault::Cancelled:
            return "L'attente de " + name + " a été annulée.";
        case FileFault::NoPrevious:
            return "Aucun historique précédent n'est gardé (" + name + " est absent).";
    }
    // An osError of 0 means that no system reason is known; the sentence then closes without a
    // colon.
    if (e.osError) text += "\u00a0: " + SystemErrorText(e.osError);
    return text + ".";
}

// The date is one number, YYYYMMDD: 20240315 / 10000 is 2024, 20240315 / 100 % 100 is 3 and
// 20240315 % 100 is 15, shown as 15/03/2024.
std::string DrawKeyText(const DrawKey& draw) {
    const int y = draw.date / 10000, m = draw.date / 100 % 100, d = draw.date % 100;
    std::string numbers;
    // The last slot holds the chance or complementary number and is printed apart, so the loop
    // stops one short. Writing k + 1 < size() avoids the unsigned wraparound of size() - 1 on an
    // empty list. In a draw with a chance number, a slot of 0 is unused and skipped.
    for (std::size_t k = 0; k + 1 < draw.numbers.size(); ++k)
        if (!draw.chance || draw.numbers[k] != 0) AppendJoined(numbers, std::to_string(draw.numbers[k]));
    std::string second;
    // Zeros mark unused slots here as well; when all are zero, the second draw is not mentioned at
    // all.
    for (std::int8_t n : draw.second)
        if (n != 0) AppendJoined(second, std::to_string(n));
    if (!second.empty()) second = ", second tirage " + second;
    // Both formats take the same arguments in the same order, day first; a change to one must keep
    // the other in step.
    return FormatText(
        draw.chance ? "%02d/%02d/%04d (%s, chance %d%s)" : "%02d/%02d/%04d (%s, complémentaire %d%s)", d, m,
        y, numbers.c_str(), static_cast<int>(draw.numbers.back()), second.c_str());
}

std::string RewriteQuestion(const DownloadError& r) {
    // A date of 0 means the received file has no draw to set against the known one. Formatting it
    // would show 00/00/0000.
    const std::string received = r.receivedDraw.date ? DrawKeyText(r.receivedDraw) : "absent";
    return FormatString(IDS_REWRITE_ASK, GroupThousands(r.differing).c_str(),
                        GroupThousands(r.currentDraws).c_str(), GroupThousands(r.firstDiffering).c_str(),
                        DrawKeyText(r.knownDraw).c_str(), received.c_str());
}

// Each text starts in lower case and ends with a full stop, because DownloadFailureCause places it
// last, after a colon.
std::string HostProblemText(HostProblem problem) {
    switch (problem) {
        case HostProblem::None:
            return {};
        case HostProblem::Empty:
            return "aucun nom n'est donné.";
        case HostProblem::BadCharacter:
            return "il contient un caractère qu'aucun nom de serveur ne contient (blanc, «\u00a0/\u00a0», "
                   "«\u00a0@\u00a0»…).";
        case HostProblem::BadName:
            return "une partie du nom est vide, trop longue, ou commence ou finit par un trait d'union.";
        // The example in the text comes from the old reading of a lone number as a whole 32-bit
        // address: 213 fills only the last byte.
        case HostProblem::NotAnAddress:
            return "ces chiffres ne forment pas une adresse IPv4 à quatre nombres de 0 à 255 "
                   "(a.b.c.d)\u00a0; "
                   "«\u00a0213\u00a0» serait lu comme l'adresse 0.0.0.213.";
        case HostProblem::BadIPv6:
            return "ce qui est entre crochets n'est pas une adresse IPv6.";
        case HostProblem::BadPort:
            return "le port n'est pas un nombre de 1 à 65\u00a0535.";
    }
    return {};
}

// The record's other fields have a meaning only for certain kinds: maxBytes for TooLarge,
// lowSpeedBytes and lowSpeedSeconds for TooSlow, knownDraw for RewritesPast. A new kind needs its
// case here, or the user gets an empty cause.
std::string DownloadFailureCause(const DownloadError& r) {
    const std::string server = "Le serveur FTP «\u00a0" + r.host + "\u00a0»";
    // Empty when responseCode is 0, so texts that append it read properly whether or not the
    // server answered. It starts with its own space.
    const std::string reply =
        r.responseCode ? " (réponse " + std::to_string(r.responseCode) + " du serveur)" : "";
    switch (r.kind) {
        case DownloadFault::NoServer:
            return "Aucun serveur FTP n'est réglé\u00a0: indiquez-le avec «\u00a0Serveur FTP ...\u00a0» dans "
                   "la "
                   "fenêtre de mise à jour, ou par la clé FtpHost de la section [FTP] du fichier de "
                   "réglages.";
        case DownloadFault::BadSettings:
            // detail holds the name of the setting at fault. Any name but FtpHost leads to the
            // sentence about the account and password.
            if (r.detail == "FtpHost")
                return "Le réglage FtpHost «\u00a0" + r.host +
                       "\u00a0» n'est pas un nom de serveur suivi au besoin de «\u00a0:port\u00a0»\u00a0: " +
                       HostProblemText(r.hostProblem);
            return "Le nom du compte FTP ou son mot de passe contient un caractère de contrôle.";
        case DownloadFault::HostNotFound:
            return server + " est introuvable\u00a0: ce nom est inconnu.";
        case DownloadFault::ConnectionRefused:
            return server + " refuse la connexion ou ne peut être joint.";
        case DownloadFault::ServerSilent:
            return server + " ne répond pas (rien en " + std::to_string(r.connectTimeout) + "\u00a0s).";
        case DownloadFault::TlsRefused:
            // With a password set, the user is told that it was not sent and how to allow sending
            // it unencrypted. Without one, the refusal comes from the setting that requires
            // encryption.
            if (r.password)
                return server +
                       " refuse le chiffrement TLS\u00a0: le mot de passe n'a pas été envoyé. Pour l'envoyer "
                       "en clair, choisissez de ne jamais chiffrer (FtpTls=off).";
            return server + " refuse le chiffrement TLS, exigé par les réglages (FtpTls=require).";
        case DownloadFault::TlsFailed:
            // An authority file that cannot be read is a local problem, so it is told apart from a
            // certificate that failed the check.
            if (r.detail == "FtpCaFile")
                return "Le fichier de l'autorité de certification (FtpCaFile) ne peut être lu.";
            return "La connexion chiffrée avec «\u00a0" + r.host +
                   "\u00a0» a échoué\u00a0: son certificat n'a pas pu être vérifié (autorité de "
                   "certification "
                   "privée\u00a0: réglage FtpCaFile).";
        case DownloadFault::LoginRefused:
            return server + " refuse l'identifiant ou le mot de passe" + reply + ".";
        case DownloadFault::NoRemoteFile:
            return "Le fichier /LOTO est absent du serveur FTP «\u00a0" + r.host + "\u00a0»" + reply + ".";
        case DownloadFault::TooLarge:
            return "Le fichier du serveur dépasse la taille permise de " + GroupThousands(r.maxBytes) +
                   " octets (réglage FtpMaxBytes)\u00a0: le téléchargement a été arrêté.";
        case DownloadFault::TooSlow:
            return "Le transfert était trop lent (moins de " + GroupThousands(r.lowSpeedBytes) +
                   " octets par seconde pendant " + std::to_string(r.lowSpeedSeconds) +
                   "\u00a0s)\u00a0: il a été abandonné.";
        case DownloadFault::TimeLimit:
            return "Le téléchargement durait depuis plus de " + GroupThousands(r.maxSeconds) +
                   "\u00a0s (réglage FtpMaxSeconds)\u00a0: il a été abandonné.";
        case DownloadFault::Broken:
            // Names both the cause and the number, as several codes share the default wording.
            // Code 18 without a server reply ends in "a échoué : le fichier n'a été reçu qu'en
            // partie (libcurl 18)."
            return "Le transfert depuis «\u00a0" + r.host + "\u00a0» a échoué" + reply +
                   "\u00a0: " + CurlCause(r.curlCode) + " (libcurl " + std::to_string(r.curlCode) + ").";
        case DownloadFault::Cancelled:
            return "Le téléchargement a été annulé.";
        case DownloadFault::LocalFile:
            // FileErrorText is empty for None and would leave the sentence hanging after its
            // colon, so that case has its own ending.
            if (r.file.fault != FileFault::None)
                return "Le fichier de données n'a pas pu être écrit\u00a0: " + FileErrorText(r.file);
            return "Le fichier de données n'a pas pu être écrit.";
        case DownloadFault::Busy:
            return "Un autre programme écrivait le fichier de données «\u00a0" + r.file.fileName +
                   "\u00a0»\u00a0: il n'a pas été remplacé. Réessayez dans un instant.";
        case DownloadFault::Empty:
            return "Le fichier reçu est vide.";
        case DownloadFault::NotHistory:
            // The two causes tied to one draw name it through badDraw; what remains is a file in
            // which no line is a draw.
            if (r.notHistory == NotHistoryCause::FutureDraw)
                return "Le fichier reçu n'est pas un fichier de tirages\u00a0: il contient un tirage daté "
                       "d'après "
                       "aujourd'hui, le " +
                       DrawKeyText(r.badDraw) + ".";
            if (r.notHistory == NotHistoryCause::OlderThanKnown)
                return "Le fichier reçu n'est pas un fichier de tirages\u00a0: un tirage nouveau, le " +
                       DrawKeyText(r.badDraw) + ", est plus ancien que le dernier tirage connu.";
            return "Le fichier reçu n'est pas un fichier de tirages\u00a0: aucune de ses lignes n'est un "
                   "tirage.";
        case DownloadFault::Truncated:
            return "Le fichier reçu est incomplet\u00a0: sa dernière ligne est coupée.";
        case DownloadFault::RewritesPast:
            // differing counts known draws that changed or are missing from the received file, out
            // of currentDraws. The first one is named by position and by content so that the user
            // can look it up.
            return "Le fichier reçu ne prolonge pas votre fichier de données\u00a0: " +
                   GroupThousands(r.differing) + " de ses " + GroupThousands(r.currentDraws) +
                   "\u00a0tirages connus y diffèrent ou y manquent, le premier étant le "
                   "tirage n°\u00a0" +
                   GroupThousands(r.firstDiffering) + " du " + DrawKeyText(r.knownDraw) +
                   "\u00a0; il ne l'a pas remplacé.";
    }
    return {};
}

namespace {

std::string Quoted(const std::string& text) {
    return "«\u00a0" + text + "\u00a0»";
}

}  // namespace

// count and bound change meaning with the kind: fields found and fields needed, lowest and highest
// accepted value, or in count alone the repeated number or the draw's rank in the day. Whoever
// fills an ImportError must follow the reading made here.
std::string ImportFailureCause(const ImportError& e) {
    switch (e.kind) {
        case ImportFailure::File:
            return FileErrorText(e.fileError);
        case ImportFailure::Archive:
            return ArchiveRefusalText(e.archive);
        case ImportFailure::Empty:
            return "L'archive est vide.";
        case ImportFailure::NoColumn:
            return "L'en-tête n'a pas de colonne " + e.field + ".";
        case ImportFailure::TooFewFields:
            return "La ligne n'a que " + std::to_string(e.count) + " champs, il en faut " +
                   std::to_string(e.bound) + ".";
        case ImportFailure::BadDate:
            // Here count and bound are the two ends of the accepted range, and value is the
            // field's text as rejected.
            return e.field + " " + Quoted(e.value) + " n'est pas une date de tirage AAAAMMJJ de " +
                   std::to_string(e.count) + " à " + std::to_string(e.bound) + ".";
        case ImportFailure::BadDrawOfDay:
            return e.field + " " + Quoted(e.value) + " ne vaut ni 1 ni 2.";
        case ImportFailure::BadNumber:
            return e.field + " " + Quoted(e.value) + " n'est pas un numéro de " + std::to_string(e.count) +
                   " à " + std::to_string(e.bound) + ".";
        case ImportFailure::NumberTwice:
            return "Le numéro " + std::to_string(e.count) + " sort deux fois.";
        case ImportFailure::NoDraw:
            return "L'archive ne contient aucun tirage.";
        case ImportFailure::DrawTwice:
            // count is the rank within the day, 1 for the first draw. An eight-character date is
            // turned round, "20240315" becoming "15/03/2024". Other lengths are shown as they are,
            // since substr throws when its start lies beyond the end.
            return "Le " + std::string(e.count == 1 ? "premier" : "second") + " tirage du " +
                   (e.value.size() == 8
                        ? e.value.substr(6, 2) + "/" + e.value.substr(4, 2) + "/" + e.value.substr(0, 4)
                        : e.value) +
                   " figure deux fois.";
    }
    return {};
}

// Line numbers start at 1; a line of 0 marks a failure of the archive as a whole, such as an empty
// one, and selects the text without a line.
std::string ImportFailureText(const std::string& name, const ImportError& error) {
    const std::string cause = ImportFailureCause(error);
    return error.line > 0 ? FormatString(IDS_IMPORT_BAD_LINE, name.c_str(),
                                         GroupThousands(error.line).c_str(), cause.c_str())
                          : FormatString(IDS_IMPORT_FAILED, name.c_str(), cause.c_str());
}

// True only for an explicit yes; any other answer from the box counts as a refusal to store.
bool AskToStorePassword() {
    return App().messages->MessageBox(LoadString(IDS_ASK_STORE_PASSWORD), MB_YESNO | MB_ICONQUESTION) ==
           IDYES;
}

void SayPasswordNotStored() {
    App().messages->MessageBox(LoadString(IDS_KEYRING_WRITE_FAILED), MB_OK | MB_ICONEXCLAMATION);
}

namespace {

// The no-break space before a colon.
const char* const kColon = "\u00a0: ";

std::string WhereToSetTheAddress() {
    return "L'adresse de l'archive se règle dans «\u00a0Outils > Adresse de l'archive ...\u00a0» de la "
           "fenêtre "
           "du Loto depuis 2008, ou par la clé LotoArchiveUrl de la section [WEB] du fichier de réglages.";
}

// what is put after a colon and must bring its own full stop, because a new line follows it
// directly. The address tried and the place to change it come next, so the user can act on the
// message.
std::string AddressMayHaveChanged(const std::string& url, const std::string& what) {
    return "La Française des Jeux a peut-être changé l'adresse de son archive" + std::string(kColon) + what +
           "\nAdresse essayée" + kColon + url + "\n" + WhereToSetTheAddress();
}

}  // namespace

// Also serves as the ending of longer sentences in the import and web update causes, so each text
// must stand on its own and close with a full stop.
std::string ArchiveRefusalText(const ArchiveFileError& e) {
    using Kind = ArchiveFileError::Kind;
    // limit is in bytes and shown in whole mebibytes: 52428800 / 1048576 gives "50 Mio". The
    // division drops any remainder. The same cap is quoted for the file and for an unpacked
    // member.
    const std::string cap = GroupThousands(e.limit / (1024 * 1024)) + "\u00a0Mio";
    switch (e.kind) {
        case Kind::Unreadable:
            // One side must be a std::string: a literal plus kColon would add two pointers, which
            // does not compile. The same wrapping recurs below wherever a literal comes just
            // before kColon.
            return "Le fichier ne peut être lu" + std::string(kColon) + SystemErrorText(e.osError) + ".";
        case Kind::NotRegular:
            return "Ce nom n'est pas celui d'un fichier ordinaire (répertoire, tube, périphérique ...).";
        case Kind::FileTooLarge:
            return "Le fichier dépasse la taille permise de " + cap + ".";
        case Kind::Corrupt:
            return "L'archive zip est endommagée ou illisible.";
        case Kind::MemberTooLarge:
            return "Le fichier " + Quoted(e.member) + " de l'archive zip dépasserait " + cap +
                   " une fois décompressé.";
        case Kind::PathInName:
            return "Le fichier " + Quoted(e.member) +
                   " de l'archive zip porte un chemin de répertoire, ce qu'une archive de la Française des "
                   "Jeux "
                   "ne fait pas.";
        case Kind::SeveralCsv:
            // For this kind detail holds the name of one CSV file and member that of another, so
            // that the user sees which files conflict.
            return "L'archive zip contient plusieurs fichiers CSV (" + Quoted(e.detail) + ", " +
                   Quoted(e.member) + ")" + kColon + "elle doit n'en contenir qu'un.";
        case Kind::NoCsv:
            return "L'archive zip ne contient aucun fichier CSV.";
        case Kind::Encrypted:
            return "Le fichier " + Quoted(e.member) + " de l'archive zip est chiffré.";
    }
    return {};
}

// Failures that suggest the archive has moved go through AddressMayHaveChanged and tell the user
// where to set a new address; temporary ones, such as a silent server, only state what happened.
std::string WebFetchFailureCause(const FetchError& e) {
    using Kind = FetchError::Kind;
    // Quotes the whole address, not just the host name.
    const std::string site = "Le serveur de " + Quoted(e.url);
    switch (e.kind) {
        case Kind::BadAddress:
            return "L'adresse " + Quoted(e.url) + " n'est pas une adresse https://.\n" +
                   WhereToSetTheAddress();
        case Kind::HostNotFound:
            return site + " est introuvable" + kColon + "ce nom est inconnu.";
        case Kind::ConnectionRefused:
            return site + " refuse la connexion ou ne peut être joint.";
        case Kind::ServerSilent:
            return site + " ne répond pas (rien en " + std::to_string(e.connectTimeout) + "\u00a0s).";
        case Kind::TlsFailed:
            return "La connexion chiffrée avec " + Quoted(e.url) + " a échoué" + kColon +
                   "son certificat n'a pas pu être vérifié (autorité de certification "
                   "privée" +
                   kColon + "réglage CaFile de la section [WEB]).";
        case Kind::CaFileUnreadable:
            return "Le fichier de l'autorité de certification (réglage CaFile de la section [WEB]) ne peut "
                   "être lu.";
        case Kind::HttpStatus:
            // AddressMayHaveMoved decides which statuses mean that the file is gone from this
            // address. The others are reported as a server error, without advice to change the
            // setting.
            if (AddressMayHaveMoved(e))
                return AddressMayHaveChanged(
                    e.url, "le serveur n'y a plus de fichier (réponse " + std::to_string(e.status) + ").");
            return site + " a répondu par une erreur (réponse " + std::to_string(e.status) + ").";
        case Kind::InsecureRedirect:
            return site + " renvoie vers " + Quoted(e.detail) + ", qui n'est pas une adresse https://" +
                   kColon + "Tirelune ne la suit pas.";
        case Kind::NotZip:
            return AddressMayHaveChanged(
                e.url, std::string("on y trouve ") +
                           (e.contentType.rfind("text/html", 0) == 0 ? "une page web" : "un fichier") +
                           " au lieu d'une archive zip" +
                           (e.finalUrl.empty() ? "" : ", après un renvoi vers " + e.finalUrl) + ".");
        case Kind::TooLarge:
            return "Le fichier du serveur dépasse la taille permise de " + GroupThousands(e.maxBytes) +
                   " octets (réglage MaxBytes de la section [WEB])" + kColon +
                   "le téléchargement a été arrêté.";
        case Kind::TooSlow:
            return "Le transfert était trop lent (moins de " + GroupThousands(e.lowSpeedBytes) +
                   " octets par seconde pendant " + std::to_string(e.lowSpeedSeconds) + "\u00a0s)" + kColon +
                   "il a été abandonné.";
        case Kind::TooLong:
            return "Le transfert a duré plus de " + std::to_string(e.maxSeconds) +
                   "\u00a0s (réglage MaxSeconds de la section [WEB])" + kColon + "il a été abandonné.";
        case Kind::Cancelled:
            return "Le téléchargement a été annulé.";
        case Kind::Broken:
            // Unlike the FTP text, this one leaves out the libcurl number; codes that fall to
            // CurlCause's default look alike here.
            return "Le téléchargement depuis " + Quoted(e.url) + " a échoué" + kColon +
                   CurlCause(e.curlCode) + ".";
    }
    return {};
}

// kind tells which nested record is filled: fetch, archive, import or file. Reading another one
// would describe an error that did not happen.
std::string WebUpdateFailureCause(const UpdateError& e) {
    using Kind = UpdateError::Kind;
    switch (e.kind) {
        case Kind::Fetch:
            return WebFetchFailureCause(e.fetch);
        case Kind::Archive:
            // Some refusals mean that the address now serves something else; the archive's text
            // then becomes the reason inside the advice to change it. Otherwise it follows the
            // plain statement that the archive was refused.
            if (AddressMayHaveMoved(e)) return AddressMayHaveChanged(e.url, ArchiveRefusalText(e.archive));
            return "L'archive reçue de " + Quoted(e.url) + " est refusée" + kColon +
                   ArchiveRefusalText(e.archive);
        case Kind::NotThisGame:
            return AddressMayHaveChanged(
                e.url, "l'archive zip qu'on y trouve n'est pas celle des tirages de ce jeu.");
        case Kind::BadRow:
            return "L'archive reçue de " + Quoted(e.url) + " est refusée" + kColon +
                   (e.import.line > 0 ? "ligne " + GroupThousands(e.import.line) + ", " : std::string()) +
                   ImportFailureCause(e.import);
        case Kind::OtherHistory:
            return "Votre fichier de données " + Quoted(e.target) + " n'est pas un historique de ce jeu" +
                   kColon + "il n'a pas été modifié.";
        case Kind::HistoryUnreadable:
            return "Votre fichier de données ne peut être lu" + std::string(kColon) + FileErrorText(e.file);
        case Kind::PastChanged:
            // Nothing was written in this case, and the message says so; only the first draw that
            // differs is identified, by its date.
            return "L'archive de la Française des Jeux donne autrement " + GroupThousands(e.differing) +
                   " tirage(s) déjà connu(s), le premier du " + e.firstDate + kColon +
                   "votre fichier de données n'a pas été modifié.";
        case Kind::ChangedMeanwhile:
            return "Votre fichier de données a changé pendant la mise à jour" + std::string(kColon) +
                   "recommencez-la.";
        case Kind::LocalFile:
            return "Le fichier de données n'a pas pu être écrit" + std::string(kColon) +
                   FileErrorText(e.file);
    }
    return {};
}

// Expects the summary of an update that succeeded; failures go to WebUpdateFailureCause.
std::string WebUpdateDoneText(const UpdateSummary& s) {
    // Comes first because the sentences below assume that something was written.
    if (s.UpToDate())
        return "Votre fichier de données est déjà à jour" + std::string(kColon) +
               "son dernier tirage est celui du " + s.newestDate + ".";
    // French needs the singular in both noun and verb for one draw: "1 tirage a été ajouté", but
    // "12 tirages ont été ajoutés".
    std::string text =
        s.added == 1 ? "1 tirage a été ajouté" : GroupThousands(s.added) + " tirages ont été ajoutés";
    text += ", le plus récent du " + s.newestDate + ".";
    // Replaced draws are mentioned on a line of their own, and only when there are some.
    if (s.differing)
        text += "\n" + GroupThousands(s.differing) +
                " tirage(s) déjà connu(s) ont été remplacés par ceux de "
                "l'archive.";
    return text;
}

// Sets the first differing draw of the two sources on adjacent lines so that they can be compared
// before answering. The caller shows the box and acts on the reply; this only builds the text.
std::string WebUpdatePastChangedQuestion(const UpdateSummary& s) {
    std::string text = "L'archive de la Française des Jeux donne autrement " + GroupThousands(s.differing) +
                       " tirage(s) de votre fichier de données, le premier du " + s.firstDate + "\u00a0:\n";
    // An empty firstKnown stands for a draw that the user's file lacks, an empty firstReceived for
    // one that the archive lacks. The word "(absent)" keeps the line from ending at its colon.
    text += "votre fichier" + std::string(kColon) + (s.firstKnown.empty() ? "(absent)" : s.firstKnown) + "\n";
    text +=
        "l'archive" + std::string(kColon) + (s.firstReceived.empty() ? "(absent)" : s.firstReceived) + "\n\n";
    text +=
        "Voulez-vous remplacer ces tirages par ceux de l'archive\u00a0? Votre fichier actuel sera gardé "
        "en .bak.";
    return text;
}
