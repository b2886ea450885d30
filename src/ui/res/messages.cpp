#include "ui/res/messages.h"

#include "base/services.h"
#include "ui/res/strings.h"

std::string LoadFailureText(const LoadError& error) {
    if (error.kind == LoadError::Kind::OutOfMemory)
        return FormatString(IDS_OUT_OF_MEMORY, error.fileName.c_str());
    std::string text = FormatString(IDS_FILE_NOT_FOUND, error.fileName.c_str());
    if (error.kind == LoadError::Kind::Directory) text += "\n\n" + LoadString(IDS_SOURCE_IS_DIRECTORY);
    if (error.kind == LoadError::Kind::NotRegular) text += "\n\n" + LoadString(IDS_SOURCE_NOT_REGULAR);
    if (error.kind == LoadError::Kind::OtherGame) text += "\n\n" + LoadString(IDS_SOURCE_OTHER_GAME);
    if (error.kind == LoadError::Kind::NotHistory) text += "\n\n" + LoadString(IDS_SOURCE_NOT_HISTORY);
    return text;
}

void ShowLoadFailure(const LoadError& error) {
    const unsigned icon =
        error.kind == LoadError::Kind::OutOfMemory ? MB_ICONEXCLAMATION : MB_ICONINFORMATION;
    App().messages->MessageBox(LoadFailureText(error), MB_OK | icon);
}

bool LoadHistoryAndSay(CHistory& history, bool reloading) {
    return SayLoadResult(history.LoadHistory(reloading));
}

bool SayLoadResult(const LoadResult& loaded) {
    if (!loaded) ShowLoadFailure(loaded.error());
    return loaded.has_value();
}

std::string SkippedLinesText(const CHistory& history) {
    if (history.skippedLines <= 0) return {};
    return FormatString(IDS_SKIPPED_LINES, static_cast<long long>(history.skippedLines),
                        CHistory::HistoryFileName().c_str(),
                        static_cast<long long>(history.firstSkippedLine));
}

std::string DrawsRangeText(const OutOfRange& range) {
    return FormatString(IDS_DRAWS_RANGE, static_cast<int>(range.highest));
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

std::string DownloadFailureCause(const DownloadResult& r) {
    const std::string server = "Le serveur FTP « " + r.host + " »";
    const std::string reply =
        r.responseCode ? " (réponse " + std::to_string(r.responseCode) + " du serveur)" : "";
    switch (r.error) {
        case DownloadError::None:
            return {};
        case DownloadError::NoServer:
            return "Aucun serveur FTP n'est réglé : indiquez-le avec « Serveur FTP ... » dans la fenêtre de "
                   "mise "
                   "à jour, ou par la clé FtpHost de la section [FTP] du fichier de réglages.";
        case DownloadError::BadSettings:
            if (r.detail == "FtpHost")
                return "Le réglage FtpHost « " + r.host +
                       " » n'est pas un nom de serveur suivi au besoin de :port.";
            return "Le nom du compte FTP ou son mot de passe contient un caractère de contrôle.";
        case DownloadError::HostNotFound:
            return server + " est introuvable : ce nom est inconnu.";
        case DownloadError::ConnectionRefused:
            return server + " refuse la connexion ou ne peut être joint.";
        case DownloadError::ServerSilent:
            return server + " ne répond pas (rien en " + std::to_string(r.connectTimeout) + " s).";
        case DownloadError::TlsRefused:
            if (r.password)
                return server +
                       " refuse le chiffrement TLS : le mot de passe n'a pas été envoyé. Pour l'envoyer "
                       "en clair, choisissez de ne jamais chiffrer (FtpTls=off).";
            return server + " refuse le chiffrement TLS, exigé par les réglages (FtpTls=require).";
        case DownloadError::TlsFailed:
            if (r.detail == "FtpCaFile")
                return "Le fichier de l'autorité de certification (FtpCaFile) ne peut être lu.";
            return "La connexion chiffrée avec « " + r.host +
                   " » a échoué : son certificat n'a pas pu être vérifié (autorité de certification privée : "
                   "réglage FtpCaFile).";
        case DownloadError::LoginRefused:
            return server + " refuse l'identifiant ou le mot de passe" + reply + ".";
        case DownloadError::NoRemoteFile:
            return "Le fichier /LOTO est absent du serveur FTP « " + r.host + " »" + reply + ".";
        case DownloadError::TooLarge:
            return "Le fichier du serveur dépasse la taille permise de " + GroupThousands(r.maxBytes) +
                   " octets (réglage FtpMaxBytes) : le téléchargement a été arrêté.";
        case DownloadError::TooSlow:
            return "Le transfert était trop lent (moins de " + GroupThousands(r.lowSpeedBytes) +
                   " octets par seconde pendant " + std::to_string(r.lowSpeedSeconds) +
                   " s) : il a été abandonné.";
        case DownloadError::Broken:
            return "Le transfert depuis « " + r.host + " » a échoué" + reply + " : " + r.detail +
                   " (libcurl " + std::to_string(r.curlCode) + ").";
        case DownloadError::Cancelled:
            return "Le téléchargement a été annulé.";
        case DownloadError::LocalFile:
            return "Le fichier de données n'a pas pu être écrit : " + r.detail;
        case DownloadError::Empty:
            return "Le fichier reçu est vide.";
        case DownloadError::NotHistory:
            return "Le fichier reçu n'est pas un fichier de tirages : aucune de ses lignes n'est un tirage.";
        case DownloadError::Truncated:
            return "Le fichier reçu est incomplet : sa dernière ligne est coupée.";
        case DownloadError::FewerDraws:
            return "Le fichier reçu contient moins de tirages (" + GroupThousands(r.draws) +
                   ") que votre fichier de données (" + GroupThousands(r.currentDraws) +
                   ") : il ne l'a pas remplacé.";
    }
    return {};
}

bool AskToStorePassword() {
    return App().messages->MessageBox(
               "Voulez-vous enregistrer ce mot de passe dans le trousseau de clés de "
               "votre session ?\nTirelune n'aura plus à vous le demander.",
               MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void SayPasswordNotStored() {
    App().messages->MessageBox("Le mot de passe n'a pas pu être enregistré dans le trousseau de clés.",
                               MB_OK | MB_ICONEXCLAMATION);
}
