#include "ui/res/messages.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "base/services.h"
#include "base/text.h"
#include "ui/res/strings.h"

std::string FullFileName(const std::string& name) {
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(name, ec);
    return ec ? name : full.lexically_normal().string();
}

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
    const unsigned icon = error.kind == LoadFailure::OutOfMemory ? MB_ICONEXCLAMATION : MB_ICONINFORMATION;
    App().messages->MessageBox(LoadFailureText(error), MB_OK | icon);
}

bool LoadHistoryAndSay(CHistory& history, bool reloading) {
    return SayLoadResult(LoadProfileHistory(history, *App().profile, reloading));
}

bool SayLoadResult(const LoadResult& loaded) {
    if (!loaded) ShowLoadFailure(loaded.error());
    return loaded.has_value();
}

std::string SkippedLinesText(const CHistory& history) {
    if (history.skippedLines <= 0) return {};
    return FormatString(IDS_SKIPPED_LINES, GroupThousands(history.skippedLines).c_str(),
                        HistoryFileName(*App().profile, history.game).c_str(),
                        GroupThousands(history.firstSkippedLine).c_str());
}

std::string CannotWriteHistoryText(const std::string& name) {
    return FormatString(IDS_CANNOT_WRITE, FullFileName(name).c_str());
}

std::string DrawsRangeText(const OutOfRange& range) {
    return FormatString(IDS_DRAWS_RANGE, GroupThousands(range.highest).c_str());
}

std::string YearsRangeText(const OutOfRange& range) {
    return FormatString(IDS_YEARS_RANGE, static_cast<int>(range.highest));
}

std::string YearRangeText(const OutOfRange& range) {
    return FormatString(IDS_YEAR_RANGE, static_cast<int>(range.lowest), static_cast<int>(range.highest));
}

std::string PeriodRefusalText(PeriodMode mode, const OutOfRange& range) {
    return mode == PeriodMode::LastYears ? YearsRangeText(range)
           : mode == PeriodMode::OneYear ? YearRangeText(range)
                                         : DrawsRangeText(range);
}

std::string GroupThousands(long long n) {
    std::string digits = std::to_string(n), out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i && (digits.size() - i) % 3 == 0) out += "\u00a0";
        out += digits[i];
    }
    return out;
}

std::string EurosText(long long cents) {
    const long long whole = cents < 0 ? -cents : cents;
    const long long decimals = whole % 100;
    return (cents < 0 ? "-" : "") + GroupThousands(whole / 100) + (decimals < 10 ? ",0" : ",") +
           std::to_string(decimals) + "\u00a0€";
}

std::string PercentText(double ratio) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", ratio * 100);
    std::string out = text;
    if (out == "-0.00") out = "0.00";
    for (char& c : out)
        if (c == '.') c = ',';
    return out + "\u00a0%";
}

std::string CurlCause(int curlCode) {
    switch (curlCode) {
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
            return "erreur système n°\u00a0" + std::to_string(error);
    }
}

std::string FileErrorText(const FileError& e) {
    const std::string name = "«\u00a0" + e.fileName + "\u00a0»";
    std::string text;
    switch (e.fault) {
        case FileFault::None:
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
    if (e.osError) text += "\u00a0: " + SystemErrorText(e.osError);
    return text + ".";
}

std::string DrawKeyText(const DrawKey& draw) {
    const int y = draw.date / 10000, m = draw.date / 100 % 100, d = draw.date % 100;
    std::string numbers;
    for (std::size_t k = 0; k + 1 < draw.numbers.size(); ++k)
        if (!draw.chance || draw.numbers[k] != 0) AppendJoined(numbers, std::to_string(draw.numbers[k]));
    std::string second;
    for (std::int8_t n : draw.second)
        if (n != 0) AppendJoined(second, std::to_string(n));
    if (!second.empty()) second = ", second tirage " + second;
    return FormatText(
        draw.chance ? "%02d/%02d/%04d (%s, chance %d%s)" : "%02d/%02d/%04d (%s, complémentaire %d%s)", d, m,
        y, numbers.c_str(), static_cast<int>(draw.numbers.back()), second.c_str());
}

std::string RewriteQuestion(const DownloadResult& r) {
    const std::string received = r.receivedDraw.date ? DrawKeyText(r.receivedDraw) : "absent";
    return FormatString(IDS_REWRITE_ASK, GroupThousands(r.differing).c_str(),
                        GroupThousands(r.currentDraws).c_str(), GroupThousands(r.firstDiffering).c_str(),
                        DrawKeyText(r.knownDraw).c_str(), received.c_str());
}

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

std::string DownloadFailureCause(const DownloadResult& r) {
    const std::string server = "Le serveur FTP «\u00a0" + r.host + "\u00a0»";
    const std::string reply =
        r.responseCode ? " (réponse " + std::to_string(r.responseCode) + " du serveur)" : "";
    switch (r.error) {
        case DownloadError::None:
            return {};
        case DownloadError::NoServer:
            return "Aucun serveur FTP n'est réglé\u00a0: indiquez-le avec «\u00a0Serveur FTP ...\u00a0» dans "
                   "la "
                   "fenêtre de mise à jour, ou par la clé FtpHost de la section [FTP] du fichier de "
                   "réglages.";
        case DownloadError::BadSettings:
            if (r.detail == "FtpHost")
                return "Le réglage FtpHost «\u00a0" + r.host +
                       "\u00a0» n'est pas un nom de serveur suivi au besoin de «\u00a0:port\u00a0»\u00a0: " +
                       HostProblemText(r.hostProblem);
            return "Le nom du compte FTP ou son mot de passe contient un caractère de contrôle.";
        case DownloadError::HostNotFound:
            return server + " est introuvable\u00a0: ce nom est inconnu.";
        case DownloadError::ConnectionRefused:
            return server + " refuse la connexion ou ne peut être joint.";
        case DownloadError::ServerSilent:
            return server + " ne répond pas (rien en " + std::to_string(r.connectTimeout) + "\u00a0s).";
        case DownloadError::TlsRefused:
            if (r.password)
                return server +
                       " refuse le chiffrement TLS\u00a0: le mot de passe n'a pas été envoyé. Pour l'envoyer "
                       "en clair, choisissez de ne jamais chiffrer (FtpTls=off).";
            return server + " refuse le chiffrement TLS, exigé par les réglages (FtpTls=require).";
        case DownloadError::TlsFailed:
            if (r.detail == "FtpCaFile")
                return "Le fichier de l'autorité de certification (FtpCaFile) ne peut être lu.";
            return "La connexion chiffrée avec «\u00a0" + r.host +
                   "\u00a0» a échoué\u00a0: son certificat n'a pas pu être vérifié (autorité de "
                   "certification "
                   "privée\u00a0: réglage FtpCaFile).";
        case DownloadError::LoginRefused:
            return server + " refuse l'identifiant ou le mot de passe" + reply + ".";
        case DownloadError::NoRemoteFile:
            return "Le fichier /LOTO est absent du serveur FTP «\u00a0" + r.host + "\u00a0»" + reply + ".";
        case DownloadError::TooLarge:
            return "Le fichier du serveur dépasse la taille permise de " + GroupThousands(r.maxBytes) +
                   " octets (réglage FtpMaxBytes)\u00a0: le téléchargement a été arrêté.";
        case DownloadError::TooSlow:
            return "Le transfert était trop lent (moins de " + GroupThousands(r.lowSpeedBytes) +
                   " octets par seconde pendant " + std::to_string(r.lowSpeedSeconds) +
                   "\u00a0s)\u00a0: il a été abandonné.";
        case DownloadError::TimeLimit:
            return "Le téléchargement durait depuis plus de " + GroupThousands(r.maxSeconds) +
                   "\u00a0s (réglage FtpMaxSeconds)\u00a0: il a été abandonné.";
        case DownloadError::Broken:
            return "Le transfert depuis «\u00a0" + r.host + "\u00a0» a échoué" + reply +
                   "\u00a0: " + CurlCause(r.curlCode) + " (libcurl " + std::to_string(r.curlCode) + ").";
        case DownloadError::Cancelled:
            return "Le téléchargement a été annulé.";
        case DownloadError::LocalFile:
            if (r.file.fault != FileFault::None)
                return "Le fichier de données n'a pas pu être écrit\u00a0: " + FileErrorText(r.file);
            return "Le fichier de données n'a pas pu être écrit.";
        case DownloadError::Busy:
            return "Un autre programme écrivait le fichier de données «\u00a0" + r.file.fileName +
                   "\u00a0»\u00a0: il n'a pas été remplacé. Réessayez dans un instant.";
        case DownloadError::Empty:
            return "Le fichier reçu est vide.";
        case DownloadError::NotHistory:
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
        case DownloadError::Truncated:
            return "Le fichier reçu est incomplet\u00a0: sa dernière ligne est coupée.";
        case DownloadError::RewritesPast:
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

std::string ImportFailureCause(const ImportError& e) {
    switch (e.kind) {
        case ImportFailure::File:
            return FileErrorText(e.fileError);
        case ImportFailure::Empty:
            return "L'archive est vide.";
        case ImportFailure::NoColumn:
            return "L'en-tête n'a pas de colonne " + e.field + ".";
        case ImportFailure::TooFewFields:
            return "La ligne n'a que " + std::to_string(e.count) + " champs, il en faut " +
                   std::to_string(e.bound) + ".";
        case ImportFailure::BadDate:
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
            return "Le " + std::string(e.count == 1 ? "premier" : "second") + " tirage du " +
                   (e.value.size() == 8
                        ? e.value.substr(6, 2) + "/" + e.value.substr(4, 2) + "/" + e.value.substr(0, 4)
                        : e.value) +
                   " figure deux fois.";
    }
    return {};
}

std::string ImportFailureText(const std::string& name, const ImportError& error) {
    const std::string cause = ImportFailureCause(error);
    return error.line > 0 ? FormatString(IDS_IMPORT_BAD_LINE, name.c_str(),
                                         GroupThousands(error.line).c_str(), cause.c_str())
                          : FormatString(IDS_IMPORT_FAILED, name.c_str(), cause.c_str());
}

bool AskToStorePassword() {
    return App().messages->MessageBox(LoadString(IDS_ASK_STORE_PASSWORD), MB_YESNO | MB_ICONQUESTION) ==
           IDYES;
}

void SayPasswordNotStored() {
    App().messages->MessageBox(LoadString(IDS_KEYRING_WRITE_FAILED), MB_OK | MB_ICONEXCLAMATION);
}
