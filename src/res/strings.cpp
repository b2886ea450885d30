/*
 * Holds the program's texts by number and fills in those with placeholders. LoadString looks an id
 * up in one table, built at the first call and constant afterwards, and hands out a reference into
 * it. FormatText does not know the table: it takes a printf pattern, which may be the c_str() of a
 * loaded text, and returns the filled string. A text and the call that formats it have to agree on
 * the number, order and types of the placeholders, which the compiler cannot check for a pattern
 * found at run time.
 */
#include "res/strings.h"

#include <cstdarg>
#include <cstdio>
#include <map>
#include <vector>

namespace {

// The ids are keys, not positions: there are gaps, such as 118 and 123. An id listed twice would
// still compile, but the map would keep a single one of the two texts. The texts hold accented
// letters and the charts pass them to QString::fromStdString, which expects UTF-8, so they must
// stay in that encoding. Texts 236 and 237 start with a blank, which lets them follow another
// sentence directly.
const std::map<int, std::string>& Table() {
    // Changing a placeholder changes what the callers must pass. Text 239, for example, takes an
    // int and then three C strings: the number of draws, the two dates and the chi-square, already
    // turned into text. Text 116 is a date pattern whose percent codes stand for day, month and
    // year, so it is no pattern for FormatText. A literal percent sign in a text meant for
    // FormatText has to be written twice.
    static const std::map<int, std::string> table = {
        {102, "Le fichier de données \"%s\" est introuvable !\nIl doit être placé dans le même "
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
        {122, "Attention cette opération n'est utile qui si vous avez\ntélécharger un nouveau "
              "fichier de données.\n\nVoulez-vous continuer ?"},
        {124, "La mise à jour de votre fichier de données est réussie !\nVous devez rafraîchir "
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
        {133, "Pour prendre en compte cette option,\nvous devez rafraîchir vos données.\n\n"
              "Voulez-vous lancer ce rafraîchissement tout de suite ?"},
        {134, "Permet de simuler le système \"Flash\""},
        {135, "Tirelune sélectionne pour vous de 6 à 10 numéros"},
        {136, "Vous permet de consulter directement les archives !"},
        {137, "Date"},
        {138, "Numéros"},
        {139, "Comp."},
        {140, "Une erreur est survenue lors du téléchargement.\nVeuillez réessayer plus tard ou "
              "annuler l'espace de téléchargement."},
        {141, "Restaure la grille que vous avez préenregistrée."},
        {143, "Pour le numéro complémentaire, vous devez saisir\nun nombre entre 1 et 49 !"},
        {144, "Attention, la date que vous avez saisie ne correspond ni à un Mercredi, ni à un "
              "Samedi !\nVoulez vous continuer en conservant cette date ?"},
        {145, "Le numéro complémentaire que vous avez saisi est déja présent dans les numéros "
              "\"normaux\" !\nOr un numéro ne peut sortir deux fois ... Veuillez corriger cela "
              "s'il vous plait !"},
        {147, "Impossible d'écrire vos données ... \nVérifiez que le fichier %s est bien dans le "
              "meme répertoire que\ncette application et qu'il n'est pas utilisé (ouvert) par "
              "ailleurs !"},
        {149, "The web browser could not be started to open the web site."},
        {150, "The web site's address could not be read from the settings: it must be an http, "
              "https or file address (setting WebSite of section GENERAL)."},
        // Our own: the history file had lines that could not be read as draws.
        {160, "%i ligne(s) du fichier de données \"%s\" ne sont pas des tirages valides et ont "
              "été ignorées.\nPremière ligne ignorée : %i."},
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
    };
    return table;
}

}  // namespace

// The reference stays valid and unchanged until the program's statics are destroyed, because the
// table and the empty string are both constant statics. A caller can keep it, or the c_str() taken
// from it, without a copy.
const std::string& LoadString(int id) {
    static const std::string empty;
    auto it = Table().find(id);
    // An unknown id such as 118 gives the shared empty string rather than an error, so a mistyped
    // id shows up as a blank text.
    return it == Table().end() ? empty : it->second;
}

// Formats in two passes, one to measure and one to write, so the result is not cut at a fixed
// buffer size. The arguments are C varargs and are not converted to fit the pattern: %i needs an
// int and %s a zero-terminated string, so a std::string has to be given as its c_str().
std::string FormatText(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    // vsnprintf uses up the va_list it is given. Measuring on a copy leaves args at the first
    // argument for the second pass.
    va_copy(copy, args);
    // With a null buffer of size 0 nothing is written, and the return value is the length needed
    // without the terminator. It counts bytes, not letters: an é in UTF-8 adds 2.
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string out;
    // Zero means an empty result and a negative value a formatting error. Both return an empty
    // string, and both still reach the va_end that must close args.
    if (n > 0) {
        // One byte more than n, for the terminator; without it the last character would be cut.
        // The pattern "%i/%s" with 7 and "ab" gives n = 4, a buffer of 5 bytes and the string
        // "7/ab".
        std::vector<char> buffer(static_cast<std::size_t>(n) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        out.assign(buffer.data(), static_cast<std::size_t>(n));
    }
    va_end(args);
    return out;
}
