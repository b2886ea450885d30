#include "ui/res/strings.h"

#include <cstdarg>
#include <cstdio>
#include <map>
#include <vector>

namespace {

const std::map<int, std::string>& Table() {
    static const std::map<int, std::string> table = {
        {102,
         "Le fichier de données \"%s\" est introuvable !\nIl doit être placé dans le même "
         "répertoire que votre executable.\n\nPour continuer, essayer de télécharger ces "
         "données via \nla fontcion : \"Mis à jour de vos données\" ..."},
        {103, "Affiche le nombre de fois que vous auriez gagné, et la date de la dernière."},
        {104, "Permet de revenir à une grille et à une liste de résultat vierge"},
        {105, "Calcul de votre statistique"},
        {106, "Le nombre d'années doit être compris entre 1 et %i !"},
        {107, "Le nombre de tirages doit être compris entre 1 et %i !"},
        {108, "Le numéro de l'année doit être compris entre %i et %i !"},
        {109, "Numéro"},
        {110, "Sorties"},
        {111, "Dernières"},
        {112, "Gain à :"},
        {113, "Nombres"},
        {114, "Dernier"},
        {115, "loto"},
        {116, "%d/%m/%Y"},
        {117, "Aucune données à analyser !"},
        {119, "Mise à jour automatique (téléchargement) ou manuelle."},
        {120, "Recharge les données dans l'analyser"},
        {121, "Informations générales sur ce programme et le Loto."},
        {122,
         "Attention cette opération n'est utile qui si vous avez\ntélécharger un nouveau "
         "fichier de données.\n\nVoulez-vous continuer ?"},
        {124,
         "La mise à jour de votre fichier de données est réussie !\nVous devez rafraîchir "
         "les données présentes dans votre \"analyser\".\n\nVoulez vous lancer ce "
         "rafraîchissement tout de suite ?"},
        {125, "Permet de sauvegarder la grille jouée, vos statistiques et options choisies."},
        {126, "Utile pour vérifier vos abonnements !"},
        {127, "Attention il y a 4 tirages par semaine !"},
        {128, "Les 10 numéros les plus souvent sortis ..."},
        {129, "Les 10 numéros les moins souvent sortis ..."},
        {130, "Les 10 numéros dont la dernière sortie est lointaine !"},
        {131, "Les 10 numéros dont la dernière sortie est récente !"},
        {132, "Permet de simuler une analyse puis de la tester en décochant cette option."},
        {133,
         "Pour prendre en compte cette option,\nvous devez rafraîchir vos données.\n\n"
         "Voulez-vous lancer ce rafraîchissement tout de suite ?"},
        {134, "Permet de simuler le système \"Flash\""},
        {135, "Tirelune sélectionne pour vous de 6 à 10 numéros"},
        {136, "Vous permet de consulter directement les archives !"},
        {137, "Date"},
        {138, "Numéros"},
        {139, "Comp."},
        {140,
         "Une erreur est survenue lors du téléchargement.\nVeuillez réessayer plus tard ou "
         "annuler l'espace de téléchargement."},
        {141, "Restaure la grille que vous avez préenregistrée."},
        {143, "Pour le numéro complémentaire, vous devez saisir\nun nombre entre 1 et 49 !"},
        {144,
         "Attention, la date que vous avez saisie ne correspond ni à un Mercredi, ni à un "
         "Samedi !\nVoulez vous continuer en conservant cette date ?"},
        {145,
         "Le numéro complémentaire que vous avez saisi est déja présent dans les numéros "
         "\"normaux\" !\nOr un numéro ne peut sortir deux fois ... Veuillez corriger cela "
         "s'il vous plait !"},
        {147,
         "Impossible d'écrire vos données ... \nVérifiez que le fichier %s est bien dans le "
         "meme répertoire que\ncette application et qu'il n'est pas utilisé (ouvert) par "
         "ailleurs !"},
        {149,
         "Impossible de lancer votre navigateur Internet pour ouvrir le site Web !\n"
         "Vérifiez qu'un navigateur est bien installé sur votre ordinateur."},
        {150,
         "Impossible de trouver l'adresse du site Web !\nDans votre fichier de paramètres, "
         "la clé WebSite de la section GENERAL doit donner une adresse http://, https:// ou "
         "file://."},
        // Our own: the history file had lines that could not be read as draws.
        {160,
         "%lli ligne(s) du fichier de données \"%s\" ne sont pas des tirages valides et ont "
         "été ignorées.\nPremière ligne ignorée : %lli."},
        {161, "Impossible d'enregistrer vos choix dans le fichier de paramètres \"%s\" !"},
        {162, "Statistiques du Loto français"},
        // Every table: its copy and its export.
        {220, "&Copier"},
        {221, "&Exporter en CSV ..."},
        {222, "Exporter en CSV"},
        {223, "Fichiers CSV (*.csv)"},
        {224,
         "Impossible d'écrire le fichier \"%s\" !\nVérifiez que le dossier existe et que vous pouvez y "
         "écrire."},
        // The statistical analysis.
        {226, "Analyse tous les tirages chargés."},
        {227, "Analyse les \"n\" tirages les plus récents."},
        {228, "Analyse les tirages des \"n\" dernières années, l'année en cours comprise."},
        {229, "Analyse les tirages d'une seule année."},
        {230, "Calcule les chiffres de la période choisie."},
        {231,
         "Sorties de chaque numéro, comparées à ce qu'un tirage équitable donnerait. Cliquez sur un "
         "titre de colonne pour trier ; clic droit pour copier ou exporter."},
        {232,
         "Même avec un tirage parfaitement équitable, environ 2 numéros sur 49 dépassent |z| = 2 ; "
         "|z| ≥ 3 n'arrive qu'une fois sur 370 pour un numéro donné."},
        {233, "Rien ne distingue ces tirages d'un tirage équitable (p = %s)."},
        {234,
         "Les sorties s'écartent un peu de ce qu'un tirage équitable donnerait (p = %s) ; un tirage "
         "équitable en fait autant environ une fois sur vingt : ce n'est pas une preuve."},
        {235,
         "Les sorties s'écartent nettement de ce qu'un tirage équitable donnerait (p = %s) : un "
         "tirage équitable ne le fait qu'une fois sur cent, au plus."},
        {236,
         " Un numéro souvent sorti n'a pas plus de chances de sortir au prochain tirage : chaque "
         "tirage ignore les précédents."},
        {237,
         " Avec moins de 35 tirages, chaque numéro est attendu moins de 5 fois : le test n'est "
         "qu'indicatif."},
        {238, "Aucun tirage dans la période choisie : rien à analyser."},
        {239, "%i tirages analysés, du %s au %s ; khi-deux : %s pour 48 degrés de liberté."},
        {240, "Calcul en cours ..."},
        {241,
         "De 6 à 10 numéros différents de 1 à 49, séparés par des blancs ou des virgules. Au départ, "
         "la grille cochée dans « Faites vos jeux »."},
        {242, "Entrez de 6 à 10 numéros différents, de 1 à 49."},
        {243,
         "Compte les tirages de la période qui avaient 3 à 6 de ces numéros, et ce qu'un tirage "
         "équitable aurait donné."},
        {244, "Enregistre le graphique affiché en image PNG ou SVG."},
        {245,
         "Avec une grille de %i numéros, un tirage équitable donne au moins 3 bons numéros une fois "
         "sur %s en moyenne (ici sur %i tirages)."},
        {246, "Enregistrer le graphique"},
        {247, "Image PNG (*.png)"},
        {248, "Image SVG (*.svg)"},
        {249,
         "Dans un tirage équitable, chaque paire sort en moyenne %s fois sur ces tirages. Une paire "
         "souvent sortie ne l'est pas davantage au tirage suivant."},
        {250, "Nombre de tirages où le numéro est sorti, complémentaire compris."},
        {251, "Ce qu'un tirage équitable donnerait : tirages × 7 / 49."},
        {252, "Écart à l'attendu en écarts-types : (sorties − attendu) / √(tirages × 7/49 × 42/49)."},
        {253, "Tirages depuis sa dernière sortie (0 s'il est sorti au dernier tirage)."},
        {254, "La plus longue suite de tirages sans lui, au début, entre deux sorties ou à la fin."},
        {255, "Tirages où les deux numéros sont sortis ensemble, parmi les sept."},
        {256, "Ce qu'un tirage équitable donnerait : tirages × 42 / 2352."},
        {257, "Numéros de la grille parmi les six du tirage (le complémentaire ne compte pas)."},
        {258, "Tirages de la période avec exactement ce nombre de bons numéros."},
        {259,
         "Probabilité par tirage équitable : C(g,m) × C(49−g,6−m) / C(49,6) ; attendu = tirages × "
         "probabilité."},
        // The main window's menu bar. No title or item shares a mnemonic with a control of the
        // window: every letter of "Aide" is taken, so that menu has none (Alt alone then the
        // arrows reach it; F1 opens the guide).
        {200, "Fi&chier"},
        {201, "Im&porter l'archive officielle ..."},
        {202, "&Mise à jour de vos données ..."},
        {203, "&Quitter"},
        {204, "O&utils"},
        {205, "&Serveur FTP ..."},
        {163, "A&nalyse statistique ..."},
        {206, "Aide"},
        {207, "Guide de l'&utilisateur"},
        {208, "A &propos de Tirelune ..."},
        // The other ways to a history file.
        {209, "Importer l'archive officielle du Loto"},
        {210, "Archives du Loto (*.csv *.zip);;Tous les fichiers (*)"},
        {211,
         "L'archive \"%s\" est importée : %i tirages.\nElle est maintenant votre fichier de "
         "données \"%s\"."},
        {212,
         "L'archive \"%s\" n'a pas pu être importée.\nLigne %i : %s\n\nVotre fichier de données "
         "n'a pas été modifié."},
        {213,
         "L'archive \"%s\" n'a pas pu être importée.\n%s\n\nVotre fichier de données n'a pas été "
         "modifié."},
        {214,
         "Votre fichier de données \"%s\" contient %i ligne(s) que l'historique fourni n'a pas "
         "(tirages ajoutés, en double ou lignes d'un autre format).\nElles seront perdues.\n\n"
         "Voulez-vous quand même le remplacer par l'historique fourni ?"},
        {215,
         "L'historique fourni avec Tirelune est introuvable.\nIl est installé avec le programme, "
         "dans share/tirelune/loto."},
        {216, "Impossible de remplacer votre fichier de données \"%s\" :\n%s"},
        {217,
         "Le guide de l'utilisateur est introuvable.\nIl est installé avec le programme, dans "
         "%s."},
        {218,
         "Importe l'archive officielle (fichier CSV, ou zip qui le contient) des tirages du Loto publiée par "
         "la Française des Jeux."},
        {219,
         "Remplace votre fichier de données par l'historique complet du Loto 6/49 fourni avec Tirelune "
         "(4858 tirages, du 19/05/1976 au 04/10/2008)."},
        // Our own: the manual entry of a draw that the file holds already, or that is older
        // than its newest draw.
        {190,
         "Attention, le %s tirage du %s est déjà présent dans votre fichier de données !\n"
         "L'enregistrer une seconde fois fausserait vos statistiques.\n\n"
         "Voulez vous vraiment l'enregistrer à nouveau ?"},
        {191,
         "Attention, le tirage que vous avez saisi (%s) est plus ancien que le dernier tirage "
         "de votre fichier de données (%s) !\nIl sera ajouté à la fin du fichier, après ce "
         "dernier tirage.\n\nVoulez vous continuer ?"},
        {192, "premier"},
        {193, "second"},
        // The download and its server's settings.
        {170,
         "Le fichier reçu ne contient que %s tirages, alors que votre fichier de données en "
         "contient %s.\nVoulez-vous quand même remplacer votre fichier de données ?"},
        {171, "Téléchargement du fichier de données depuis le serveur FTP « %s » ..."},
        {172, "Connexion au serveur ..."},
        {173, "%s octets reçus"},
        {174, "%s octets reçus sur %s"},
        {175, "Arrête le téléchargement : votre fichier de données reste tel qu'il est."},
        {176,
         "Le nom du serveur FTP, par exemple ftp.example.org, suivi au besoin de :port "
         "(ftp.example.org:2121)."},
        {177, "Le compte sur ce serveur ; laissez vide pour une connexion anonyme."},
        {178,
         "Gardé dans le trousseau de clés de votre session, jamais dans le fichier de "
         "réglages. Laissez vide pour garder celui qui y est déjà."},
        {179,
         "Toujours : le serveur doit chiffrer la connexion (TLS).\nSi proposé : "
         "chiffré quand il le peut, mais une connexion avec mot de passe est toujours "
         "chiffrée.\nJamais : tout passe en clair, mot de passe compris."},
        {180, "Se connecte au serveur avec ces réglages et vérifie que le fichier /LOTO s'y trouve."},
        {181, "Toujours"},
        {182, "Si proposé (connexion anonyme)"},
        {183, "Jamais (mot de passe en clair)"},
        {184, "Test en cours ..."},
        {185, "Connexion réussie : le fichier /LOTO est présent sur le serveur."},
        {186,
         "Le nom du serveur FTP doit être un nom ou une adresse, suivi au besoin de :port "
         "(par exemple ftp.example.org:2121)."},
        {187, "Le mot de passe n'a pas pu être enregistré dans le trousseau de clés."},
        {188, "Inchangé si laissé vide"},
        // Our own: why the history file could not be read.
        {195,
         "La mémoire manque pour charger le fichier de données \"%s\" !\nFermez d'autres "
         "programmes puis rechargez les données."},
        {196, "Ce nom est celui d'un répertoire, pas d'un fichier."},
        {197, "Ce nom n'est pas celui d'un fichier ordinaire (tube, périphérique ...)."},
    };
    return table;
}

}  // namespace

const std::string& LoadString(int id) {
    static const std::string empty;
    auto it = Table().find(id);
    return it == Table().end() ? empty : it->second;
}

std::string FormatText(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string out;
    if (n > 0) {
        std::vector<char> buffer(static_cast<std::size_t>(n) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        out.assign(buffer.data(), static_cast<std::size_t>(n));
    }
    va_end(args);
    return out;
}
