#include "ui/res/messages.h"

#include <cstring>
#include <filesystem>

#include "base/services.h"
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
                       "\u00a0» n'est pas un nom de serveur suivi au besoin de «\u00a0:port\u00a0».";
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
        case DownloadError::Broken:
            return "Le transfert depuis «\u00a0" + r.host + "\u00a0» a échoué" + reply +
                   "\u00a0: " + CurlCause(r.curlCode) + " (libcurl " + std::to_string(r.curlCode) + ").";
        case DownloadError::Cancelled:
            return "Le téléchargement a été annulé.";
        case DownloadError::LocalFile:
            return "Le fichier de données n'a pas pu être écrit\u00a0: «\u00a0" + r.file + "\u00a0»" +
                   (r.osError ? " (" + std::string(std::strerror(r.osError)) + ")" : std::string()) + ".";
        case DownloadError::Empty:
            return "Le fichier reçu est vide.";
        case DownloadError::NotHistory:
            return "Le fichier reçu n'est pas un fichier de tirages\u00a0: aucune de ses lignes n'est un "
                   "tirage.";
        case DownloadError::Truncated:
            return "Le fichier reçu est incomplet\u00a0: sa dernière ligne est coupée.";
        case DownloadError::FewerDraws:
            return "Le fichier reçu contient moins de tirages (" + GroupThousands(r.draws) +
                   ") que votre fichier de données (" + GroupThousands(r.currentDraws) +
                   ")\u00a0: il ne l'a pas remplacé.";
    }
    return {};
}

namespace {

std::string Quoted(const std::string& text) {
    return "«\u00a0" + text + "\u00a0»";
}

// The system's words for an errno, after a colon; nothing without one.
std::string SystemCause(int osError) {
    return osError ? "\u00a0: " + std::string(std::strerror(osError)) : std::string();
}

}  // namespace

std::string FileFailureCause(const FileError& e) {
    const std::string file = Quoted(e.file), system = SystemCause(e.osError);
    switch (e.kind) {
        case FileAction::Open:
            return "Le fichier " + file + " ne peut être ouvert" + system + ".";
        case FileAction::Lock:
            return "Le fichier " + file + " ne peut être verrouillé" + system + ".";
        case FileAction::InUse:
            return "Le fichier " + file + " est utilisé par un autre programme.";
        case FileAction::Read:
            return "Le fichier " + file + " ne peut être lu" + system + ".";
        case FileAction::NotRegular:
            return file + " n'est pas un fichier ordinaire.";
        case FileAction::CreateTemporary:
            return "Aucun fichier temporaire ne peut être créé dans le dossier " + file + system + ".";
        case FileAction::SetPermissions:
            return "Les droits du fichier " + file + " ne peuvent être réglés" + system + ".";
        case FileAction::Write:
            return "Le fichier " + file + " ne peut être écrit" + system + ".";
        case FileAction::Replace:
            return "Le fichier " + file + " ne peut être remplacé" + system + ".";
        case FileAction::Close:
            return "Le fichier " + file + " ne peut être fermé" + system + ".";
    }
    return {};
}

std::string ImportFailureCause(const ImportError& e) {
    switch (e.kind) {
        case ImportFailure::CannotOpen:
            return "Le fichier " + Quoted(e.file) + " ne peut être ouvert" + SystemCause(e.osError) + ".";
        case ImportFailure::CannotRead:
            return "Le fichier " + Quoted(e.file) + " ne peut être lu" + SystemCause(e.osError) + ".";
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
        case ImportFailure::CannotCreate:
            return "Aucun fichier temporaire ne peut être créé dans le dossier " + Quoted(e.file) +
                   SystemCause(e.osError) + ".";
        case ImportFailure::CannotSetPermissions:
            return "Les droits du fichier " + Quoted(e.file) + " ne peuvent être réglés" +
                   SystemCause(e.osError) + ".";
        case ImportFailure::CannotWrite:
            return "Le fichier " + Quoted(e.file) + " ne peut être écrit" + SystemCause(e.osError) + ".";
        case ImportFailure::CannotReplace:
            return "Le fichier " + Quoted(e.file) + " ne peut être remplacé" + SystemCause(e.osError) + ".";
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
