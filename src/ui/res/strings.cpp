/*
 * Keeps the window's French texts under message numbers and turns their templates into finished
 * sentences. The texts are written once as a list, and a map sorted by number is built from it on
 * first use; lookups read the map, while two listings give the numbers as written and as kept. A
 * text with printf conversions goes through the formatter together with its values, which measures
 * the result before writing it. List and map are built once and not changed afterwards, so
 * references into them hold until the program's statics are destroyed.
 */
#include "ui/res/strings.h"

#include <cstdarg>
#include <cstdio>
#include <map>
#include <utility>
#include <vector>

namespace {

// The table as written: a map made straight from the list would keep one of two entries with
// the same number and drop the other without a word.
const std::vector<std::pair<int, std::string>>& Entries() {
    static const std::vector<std::pair<int, std::string>> entries = {
        {102,
         "Le fichier de données «\u00a0%s\u00a0» est introuvable\u00a0!\n\nPour continuer, "
         "essayez d'obtenir ces données par\nla fonction «\u00a0Mise à jour de vos données\u00a0» "
         "(téléchargement, archive officielle, historique fourni ou saisie manuelle)."},
        {103, "Affiche le nombre de fois que vous auriez gagné, et la date de la dernière."},
        {104, "Permet de revenir à une grille et à une liste de résultats vierges"},
        {105, "Calcul de votre statistique"},
        {106, "Le nombre d'années doit être compris entre 1 et %i\u00a0!"},
        {107, "Le nombre de tirages doit être compris entre 1 et %s\u00a0!"},
        {108, "Le numéro de l'année doit être compris entre %i et %i\u00a0!"},
        {109, "Numéro"},
        {110, "Sorties"},
        {111, "Dernières"},
        {112, "Gain à\u00a0:"},
        {113, "Nombres"},
        {114, "Dernier"},
        {115, "loto"},
        {116, "%d/%m/%Y"},
        {117, "Aucune donnée à analyser\u00a0!"},
        {119, "Mise à jour automatique (téléchargement) ou manuelle."},
        {120, "Recharge les données dans l'analyseur"},
        {121, "Informations générales sur ce programme et le Loto."},
        {122,
         "Attention, cette opération n'est utile que si vous avez\ntéléchargé un nouveau "
         "fichier de données.\n\nVoulez-vous continuer\u00a0?"},
        {124,
         "La mise à jour de votre fichier de données est réussie\u00a0!\nVous devez rafraîchir "
         "les données présentes dans votre «\u00a0analyseur\u00a0».\n\nVoulez-vous lancer ce "
         "rafraîchissement tout de suite\u00a0?"},
        {125, "Permet de sauvegarder la grille jouée, vos statistiques et options choisies."},
        {126, "Utile pour vérifier vos abonnements\u00a0!"},
        {127, "Attention, il y a 4 tirages par semaine\u00a0!"},
        {128, "Les 10 numéros les plus souvent sortis…"},
        {129, "Les 10 numéros les moins souvent sortis…"},
        {130, "Les 10 numéros dont la dernière sortie est lointaine\u00a0!"},
        {131, "Les 10 numéros dont la dernière sortie est récente\u00a0!"},
        {132, "Permet de simuler une analyse puis de la tester en décochant cette option."},
        {133,
         "Pour prendre en compte cette option,\nvous devez rafraîchir vos données.\n\n"
         "Voulez-vous lancer ce rafraîchissement tout de suite\u00a0?"},
        {134, "Permet de simuler le système «\u00a0flash\u00a0»"},
        {135, "Tirelune sélectionne pour vous de 6 à 10 numéros"},
        {136, "Vous permet de consulter directement les archives\u00a0!"},
        {137, "Date"},
        {138, "Numéros"},
        {139, "Comp."},
        {140,
         "Une erreur est survenue lors du téléchargement.\nVeuillez réessayer plus tard ou "
         "annuler l'espace de téléchargement."},
        {141, "Restaure la grille que vous avez préenregistrée."},
        {143, "Pour le numéro complémentaire, vous devez saisir\nun nombre entre 1 et 49\u00a0!"},
        {144,
         "Attention, la date que vous avez saisie ne correspond ni à un mercredi, ni à un "
         "samedi\u00a0!\nVoulez-vous continuer en conservant cette date\u00a0?"},
        {145,
         "Le numéro complémentaire que vous avez saisi est déjà présent dans les numéros "
         "«\u00a0normaux\u00a0»\u00a0!\nOr un numéro ne peut sortir deux fois… Veuillez corriger cela, "
         "s'il vous plaît\u00a0!"},
        {147,
         "Impossible d'écrire vos données…\nVérifiez que le fichier «\u00a0%s\u00a0» existe bien "
         "et qu'il n'est pas utilisé (ouvert) par ailleurs\u00a0!\n\nS'il manque, obtenez-en un "
         "par la fonction «\u00a0Mise à jour de vos données\u00a0» (téléchargement, archive "
         "officielle ou historique fourni)."},
        {149,
         "Impossible de lancer votre navigateur Internet pour ouvrir le site Web\u00a0!\n"
         "Vérifiez qu'un navigateur est bien installé sur votre ordinateur."},
        {150,
         "Impossible de trouver l'adresse du site Web\u00a0!\nDans votre fichier de paramètres, "
         "la clé WebSite de la section GENERAL doit donner une adresse http://, https:// ou "
         "file://."},
        // Our own: the history file had lines that could not be read as draws.
        {160,
         "%s ligne(s) du fichier de données «\u00a0%s\u00a0» ne sont pas des tirages valides et ont "
         "été ignorées.\nPremière ligne ignorée\u00a0: %s."},
        {161, "Impossible d'enregistrer vos choix dans le fichier de paramètres «\u00a0%s\u00a0»\u00a0!"},
        {162, "Statistiques du Loto français"},
        // Every table: its copy and its export.
        {220, "&Copier"},
        {221, "&Exporter en CSV ..."},
        {222, "Exporter en CSV"},
        {223, "Fichiers CSV (*.csv)"},
        {224,
         "Impossible d'écrire le fichier «\u00a0%s\u00a0»\u00a0!\nVérifiez que le dossier existe et que vous "
         "pouvez y "
         "écrire."},
        // The statistical analysis: tooltips of the period, its verdict and its pages.
        {226, "Analyse tous les tirages chargés."},
        {227, "Analyse les «\u00a0n\u00a0» tirages les plus récents."},
        {228, "Analyse les tirages des «\u00a0n\u00a0» dernières années, l'année en cours comprise."},
        {229, "Analyse les tirages d'une seule année."},
        {230, "Calcule les chiffres de la période choisie."},
        {231,
         "Sorties de chaque numéro, comparées à ce qu'un tirage équitable donnerait. Cliquez sur un "
         "titre de colonne pour trier\u00a0; clic droit pour copier ou exporter."},
        {232,
         "Même avec un tirage parfaitement équitable, environ 2 numéros sur 49 dépassent |z| = 2\u00a0; "
         "|z| ≥ 3 n'arrive qu'une fois sur 370 pour un numéro donné."},
        {233, "Rien ne distingue ces tirages d'un tirage équitable (%s)."},
        {234,
         "Les sorties s'écartent un peu de ce qu'un tirage équitable donnerait (%s)\u00a0; un tirage "
         "équitable en fait autant environ une fois sur vingt\u00a0: ce n'est pas une preuve."},
        {235,
         "Les sorties s'écartent nettement de ce qu'un tirage équitable donnerait (%s)\u00a0: un "
         "tirage équitable ne le fait qu'une fois sur cent, au plus."},
        {236,
         " Un numéro souvent sorti n'a pas plus de chances de sortir au prochain tirage\u00a0: chaque "
         "tirage ignore les précédents."},
        {237,
         " Avec moins de 35 tirages, chaque numéro est attendu moins de 5 fois\u00a0: le test n'est "
         "qu'indicatif."},
        {238, "Aucun tirage dans la période choisie\u00a0: rien à analyser."},
        {239, "%s tirages analysés, du %s au %s\u00a0; khi-deux\u00a0: %s pour 48 degrés de liberté."},
        {240, "Calcul en cours…"},
        {241,
         "De 6 à 10 numéros différents de 1 à 49, séparés par des blancs ou des virgules. Au départ, "
         "la grille cochée dans «\u00a0Faites vos jeux\u00a0»."},
        {242, "Entrez de 6 à 10 numéros différents, de 1 à 49."},
        {243,
         "Compte les tirages de la période qui avaient 3 à 6 de ces numéros, et ce qu'un tirage "
         "équitable aurait donné."},
        {244, "Enregistre le graphique affiché en image PNG ou SVG."},
        {245,
         "Avec une grille de %i numéros, un tirage équitable donne au moins 3 bons numéros une fois "
         "sur %s en moyenne (ici sur %s tirages)."},
        {246, "Enregistrer le graphique"},
        {247, "Image PNG (*.png)"},
        {248, "Image SVG (*.svg)"},
        {249,
         "Dans un tirage équitable, chaque paire sort en moyenne %s fois sur ces tirages. Une paire "
         "souvent sortie ne l'est pas davantage au tirage suivant."},
        {250, "Nombre de tirages où le numéro est sorti, complémentaire compris."},
        {251, "Ce qu'un tirage équitable donnerait\u00a0: tirages × 7 / 49."},
        {252, "Écart à l'attendu en écarts-types\u00a0: (sorties − attendu) / √(tirages × 7/49 × 42/49)."},
        {253, "Tirages depuis sa dernière sortie (0 s'il est sorti au dernier tirage)."},
        {254, "La plus longue suite de tirages sans lui, au début, entre deux sorties ou à la fin."},
        {255, "Tirages où les deux numéros sont sortis ensemble, parmi les sept."},
        {256, "Ce qu'un tirage équitable donnerait\u00a0: tirages × 42 / 2\u00a0352."},
        {257, "Numéros de la grille parmi les six du tirage (le complémentaire ne compte pas)."},
        {258, "Tirages de la période avec exactement ce nombre de bons numéros."},
        {259,
         "Probabilité par tirage équitable\u00a0: C(g,m) × C(49−g,6−m) / C(49,6)\u00a0; attendu = tirages × "
         "probabilité."},
        {260, "Numéro"},
        {261, "Sorties"},
        {262, "Attendu"},
        {263, "z"},
        {264, "Écart actuel"},
        {265, "Écart max."},
        {266, "Rang"},
        {267, "Premier"},
        {268, "Second"},
        {269, "Bons numéros"},
        {270, "Tirages"},
        {271, "Chances"},
        {272, "1 sur %s"},
        {273, "p = %s"},
        {274, "p < 0,0001"},
        {275, "Sorties de chaque numéro et ce qu'un tirage équitable donnerait"},
        {276, "Écart actuel et écart maximal de chaque numéro, en tirages"},
        {277, "Attendu ± 2 écarts-types"},
        {278, "Écart maximal"},
        {279, "tous les numéros"},
        {280, "1 tirage analysé, le %s\u00a0; khi-deux\u00a0: %s pour 48 degrés de liberté."},
        {281,
         "Rang de la paire par ses sorties, de la plus fréquente à la moins fréquente. Des paires "
         "sorties autant de fois ont le même rang."},
        {282, "Ne montre que les paires d'un numéro, ou toutes les 1\u00a0176."},
        {283,
         "Toutes les paires de numéros, sorties ensemble parmi les sept. Cliquez sur un titre de "
         "colonne pour trier\u00a0; clic droit pour copier ou exporter."},
        {284, "|z| ≥ 2"},
        {285, "|z| ≥ 3"},
        // The main window's menu bar. No title or item shares a mnemonic with a control of the
        // window: every letter of "Aide" is taken, so that menu has none (Alt alone then the
        // arrows reach it; F1 opens the guide).
        {200, "Fi&chier"},
        {201, "Im&porter l'archive officielle ..."},
        {202, "&Mise à jour de vos données ..."},
        {203, "&Quitter"},
        {225, "Loto depuis &2008 ..."},
        {204, "O&utils"},
        {205, "&Serveur FTP ..."},
        {163, "A&nalyse statistique ..."},
        {206, "Aide"},
        {207, "Guide de l'&utilisateur"},
        {208, "À &propos de Tirelune ..."},
        // The other ways to a history file.
        {209, "Importer l'archive officielle du Loto"},
        {210, "Archives du Loto (*.csv *.zip);;Tous les fichiers (*)"},
        {211,
         "L'archive «\u00a0%s\u00a0» est importée\u00a0: %s tirages.\nElle est maintenant votre fichier de "
         "données «\u00a0%s\u00a0»."},
        {212,
         "L'archive «\u00a0%s\u00a0» n'a pas pu être importée.\nLigne %s\u00a0: %s\n\nVotre fichier de "
         "données "
         "n'a pas été modifié."},
        {213,
         "L'archive «\u00a0%s\u00a0» n'a pas pu être importée.\n%s\n\nVotre fichier de données n'a pas été "
         "modifié."},
        {214,
         "Votre fichier de données «\u00a0%s\u00a0» contient %s ligne(s) que l'historique fourni n'a pas "
         "(tirages ajoutés, en double ou lignes d'un autre format).\nElles seront perdues.\n\n"
         "Voulez-vous quand même le remplacer par l'historique fourni\u00a0?"},
        {215,
         "L'historique fourni avec Tirelune est introuvable.\nIl est installé avec le programme, "
         "dans share/tirelune/loto."},
        {216, "Impossible de remplacer votre fichier de données «\u00a0%s\u00a0»\u00a0:\n%s"},
        {217,
         "Le guide de l'utilisateur est introuvable.\nIl est installé avec le programme, dans "
         "%s."},
        {218,
         "Importe l'archive officielle (fichier CSV, ou zip qui le contient) des tirages du Loto publiée par "
         "la Française des Jeux."},
        {219,
         "Remplace votre fichier de données par l'historique complet du Loto 6/49 fourni avec Tirelune "
         "(4\u00a0858 tirages, du 19/05/1976 au 04/10/2008)."},
        // Our own: the manual entry of a draw that the file holds already, or that is older
        // than its newest draw.
        {190,
         "Attention, le %s tirage du %s est déjà présent dans votre fichier de données\u00a0!\n"
         "L'enregistrer une seconde fois fausserait vos statistiques.\n\n"
         "Voulez-vous vraiment l'enregistrer à nouveau\u00a0?"},
        {191,
         "Attention, le tirage que vous avez saisi (%s) est plus ancien que le dernier tirage "
         "de votre fichier de données (%s)\u00a0!\nIl sera ajouté à la fin du fichier, après ce "
         "dernier tirage.\n\nVoulez-vous continuer\u00a0?"},
        {192, "premier"},
        {193, "second"},
        // The download and its server's settings.
        {170,
         "Le fichier reçu ne contient que %s tirages, alors que votre fichier de données en "
         "contient %s.\nVoulez-vous quand même remplacer votre fichier de données\u00a0?"},
        {171, "Téléchargement du fichier de données depuis le serveur FTP «\u00a0%s\u00a0»…"},
        {172, "Connexion au serveur…"},
        {173, "%s octets reçus"},
        {174, "%s octets reçus sur %s"},
        {175, "Arrête le téléchargement\u00a0: votre fichier de données reste tel qu'il est."},
        {176,
         "Le nom du serveur FTP, par exemple ftp.example.org, suivi au besoin de «\u00a0:port\u00a0» "
         "(ftp.example.org:2121)."},
        {177, "Le compte sur ce serveur\u00a0; laissez vide pour une connexion anonyme."},
        {178,
         "Gardé dans le trousseau de clés de votre session, jamais dans le fichier de "
         "réglages. Laissez vide pour garder celui qui y est déjà."},
        {179,
         "Toujours\u00a0: la connexion doit être chiffrée (TLS), sinon rien n'est envoyé.\nSi "
         "proposé\u00a0: une connexion anonyme est chiffrée si le serveur le propose\u00a0; avec un mot "
         "de passe, le chiffrement est exigé.\nJamais\u00a0: rien n'est chiffré, mot de passe compris."},
        {180, "Se connecte au serveur avec ces réglages et vérifie que le fichier /LOTO s'y trouve."},
        {181, "Toujours (TLS exigé)"},
        {182, "Si proposé (exigé avec mot de passe)"},
        {183, "Jamais (tout en clair)"},
        {184, "Test en cours…"},
        {185, "Connexion réussie\u00a0: le fichier /LOTO est présent sur le serveur."},
        {186,
         "Le nom du serveur FTP doit être un nom ou une adresse, suivi au besoin de «\u00a0:port\u00a0» "
         "(par exemple ftp.example.org:2121)."},
        {187, "Le mot de passe n'a pas pu être enregistré dans le trousseau de clés."},
        {188, "Inchangé si laissé vide"},
        // Our own: why the history file could not be read.
        {195,
         "La mémoire manque pour charger le fichier de données «\u00a0%s\u00a0»\u00a0!\nFermez d'autres "
         "programmes puis rechargez les données."},
        {196, "Ce nom est celui d'un répertoire, pas d'un fichier."},
        {197, "Ce nom n'est pas celui d'un fichier ordinaire (tube, périphérique…)."},
        // Our own: the download without a server, what each choice of encryption does.
        {290,
         "Aucun serveur FTP n'est réglé pour le téléchargement.\n\nVoulez-vous l'indiquer maintenant "
         "dans «\u00a0Serveur FTP ...\u00a0»\u00a0?"},
        {291,
         "Toujours\u00a0: la connexion est chiffrée (TLS)\u00a0; un serveur qui ne le propose pas est "
         "refusé."},
        {292,
         "Si proposé\u00a0: une connexion anonyme est chiffrée quand le serveur le propose, en clair sinon. "
         "Avec un mot de passe, le chiffrement est exigé."},
        {293, "Jamais\u00a0: rien n'est chiffré, le mot de passe passe en clair sur le réseau."},
        // Our own: the manual entry's acknowledgement of a saved draw.
        {294, "Tirage enregistré\u00a0: le %s tirage du %s, %s, complémentaire %s."},
        {295, "Votre fichier de données compte maintenant %s tirages."},
        // Our own: an import that would lose lines of the history file.
        {296,
         "Votre fichier de données «\u00a0%s\u00a0» contient %s ligne(s) que l'archive «\u00a0%s\u00a0» n'a "
         "pas (tirages ajoutés, en double ou lignes d'un autre format).\nElles seront perdues.\n\n"
         "Voulez-vous quand même le remplacer par l'archive importée\u00a0?"},
        {297,
         "Voulez-vous enregistrer ce mot de passe dans le trousseau de clés de votre session\u00a0?\n"
         "Tirelune n'aura plus à vous le demander."},
        // One writer at a time, and the past kept.
        {300,
         "Un autre programme écrit en ce moment le fichier de données\n«\u00a0%s\u00a0».\nTirelune attend "
         "qu'il ait fini ..."},
        {301,
         "Le fichier de données «\u00a0%s\u00a0» est resté occupé par un autre programme pendant "
         "%s\u00a0s\u00a0: rien n'a été écrit.\nRéessayez dans un instant."},
        {302,
         "Le fichier reçu ne prolonge pas votre fichier de données\u00a0: %s de ses %s\u00a0tirages connus y "
         "diffèrent ou y manquent.\nLe premier est le tirage n°\u00a0%s.\nDans votre fichier\u00a0:\n    %s\n"
         "Dans le fichier reçu\u00a0:\n    %s\n\nVoulez-vous tout de même remplacer votre fichier de "
         "données\u00a0? "
         "Il sera gardé comme historique précédent."},
        {303, "Revenir à l'&historique précédent ..."},
        {304,
         "Revenir à l'historique précédent\u00a0?\n\nVotre fichier de données «\u00a0%s\u00a0» "
         "(%s\u00a0tirages) sera remplacé par la version qu'il a remplacée (%s\u00a0tirages). Le fichier "
         "actuel deviendra à son tour l'historique précédent."},
        {305,
         "Aucun historique précédent n'est gardé pour «\u00a0%s\u00a0»\u00a0: il l'est quand un "
         "téléchargement, une importation ou l'historique fourni remplace le fichier de données."},
        {306, "Impossible de revenir à l'historique précédent de «\u00a0%s\u00a0»\u00a0:\n%s"},
        {307,
         "Les réglages du serveur FTP n'ont pas pu être enregistrés dans le fichier de réglages "
         "«\u00a0%s\u00a0» (est-il en lecture seule\u00a0?).\nLes anciens réglages restent en vigueur\u00a0; "
         "corrigez le fichier ou ses droits, puis enregistrez de nouveau."},
        {308,
         "Le fichier de réglages «\u00a0%s\u00a0» n'est pas lu\u00a0: %s\nTirelune garde ses réglages par "
         "défaut et n'y écrira rien."},
        // Our own: a history file of the other game, or of none.
        {198, "Ce fichier est l'historique de l'autre jeu du Loto."},
        // The window of the game since 2008.
        {490,
         "Votre fichier de données «\u00a0%s\u00a0» contient %s ligne(s) que les archives n'ont pas (tirages "
         "saisis, en double ou lignes d'un autre format).\nElles seront perdues.\n\nVoulez-vous quand même "
         "le remplacer par les archives importées\u00a0?"},
        {400, "&Importer des archives ..."},
        {401, "&Liste des tirages"},
        {402, "&Fermer"},
        {403, "Numéro"},
        {404, "Sorties"},
        {405, "Dernière"},
        {406, "Chance"},
        {407, "Combinaison"},
        {408, "Tirages"},
        {409, "Rang"},
        {410, "Bons numéros"},
        {411, "Date"},
        {412, "Numéros"},
        {413, "Second tirage"},
        {414, "Tous les tirages du fichier de données."},
        {415, "Les «\u00a0n\u00a0» tirages les plus récents."},
        {416, "Les tirages des «\u00a0n\u00a0» dernières années, l'année en cours comprise."},
        {417, "Les tirages d'une seule année."},
        {418,
         "Montre les chiffres de la période choisie\u00a0: tables, dix numéros, vérification et analyse."},
        {419,
         "Sorties de chaque numéro sur la période et date de sa dernière sortie. Cliquez sur un titre de "
         "colonne pour trier\u00a0; clic droit pour copier ou exporter."},
        {420,
         "Sorties de chaque numéro chance sur la période et date de sa dernière sortie. Cliquez sur un titre "
         "de colonne pour trier."},
        {421,
         "Compte les tirages de la période où votre grille aurait eu 5, 4, ... 0 bons numéros, avec ou sans "
         "le numéro chance."},
        {422, "Décoche toute la grille."},
        {423, "Tirelune choisit pour vous de 5 à 9 numéros et de 1 à 10 numéros chance, au hasard."},
        {424, "Un choix qui tient compte des sorties passées ... et du hasard."},
        {425,
         "Pour chaque combinaison\u00a0: les tirages de la période, la date du dernier et le rang qu'elle "
         "payait («\u00a0—\u00a0»\u00a0: aucun gain)."},
        {426, "Vos numéros contre les seconds tirages de la période (depuis le 04/11/2019)."},
        {427,
         "Importer les archives officielles, reprendre l'historique fourni, saisir un tirage, télécharger."},
        {428, "Tous les tirages du fichier, avec leur second tirage."},
        {429, "Les 10 numéros les plus souvent sortis sur la période."},
        {430, "Les 10 numéros les moins souvent sortis sur la période."},
        {431, "Les 10 numéros dont la dernière sortie est la plus récente."},
        {432, "Les 10 numéros dont la dernière sortie est la plus lointaine."},
        {433, "Coche ces numéros dans votre grille, à la place de ceux qui y sont."},
        {434,
         "Une ou plusieurs archives CSV de la Française des Jeux (Ctrl ou Maj pour en choisir plusieurs), "
         "fusionnées par date."},
        {435,
         "Remplace votre fichier de données par l'historique fourni avec Tirelune (2\u00a0474 tirages, du "
         "06/10/2008 au 24/07/2024)."},
        {436, "Saisissez un tirage que votre fichier n'a pas encore."},
        {437,
         "Télécharge le fichier «\u00a0LOTO2008\u00a0» du serveur FTP réglé dans «\u00a0Outils > Serveur "
         "FTP\u00a0»."},
        {491,
         "Télécharge l'archive des tirages publiée par la Française des Jeux (réglage LotoArchiveUrl de la "
         "section [WEB]) et ajoute à votre fichier les tirages plus récents que le dernier connu."},
        {492, "&Adresse de l'archive ..."},
        {493,
         "Cette adresse donne bien l'archive des tirages de ce jeu ; son dernier tirage est celui du %s."},
        {438, "Cinq numéros différents de 1 à 49, séparés par des blancs ou des virgules."},
        {439, "Les cinq numéros du second tirage, à partir du 04/11/2019\u00a0; vide s'il n'y en a pas."},
        {440, "Depuis le 04/11/2019, un second tirage de 5 numéros suit chaque tirage."},
        {441, "%i (rang %i)"},
        {442, "Aucun tirage chargé."},
        {443, "Tous les tirages"},
        {444, "Les %s derniers tirages"},
        {445, "La dernière année"},
        {446, "Les %i dernières années"},
        {447, "L'année %i"},
        {448, "\u00a0: aucun tirage."},
        {449, "%s\u00a0: %s tirage%s, du %s au %s."},
        {450, "Cochez de 5 à 9 numéros et de 1 à 10 numéros chance, puis «\u00a0Vérifier\u00a0»."},
        {451, "Cochez de 5 à 9 numéros et de 1 à 10 numéros chance\u00a0!\nVotre grille en a %i et %i."},
        {452, "Grille de %i numéros et %i numéro(s) chance\u00a0: %s combinaison%s."},
        {453, "Rangs\u00a0: «\u00a0avant le 06/03/2017 / depuis\u00a0»."},
        {454, "Système Flash\u00a0!"},
        {455, "Pronostic Tirelune"},
        {456, "Tirelune choisit vos numéros au hasard, chacun avec la même chance."},
        {457,
         "Ce pronostic tient compte des dernières sorties des numéros et de leur nombre de sorties ... sans "
         "oublier le «\u00a0hasard\u00a0»."},
        {458, "Le nombre de numéros doit être compris entre 5 et 9\u00a0!"},
        {459, "Le nombre de numéros chance doit être compris entre 1 et 10\u00a0!"},
        {460, "%s   chance\u00a0: %s"},
        {461, "Importer les archives officielles du Loto (depuis 2008)"},
        {462, "Les archives n'ont pas pu être importées."},
        {463, "Votre fichier de données n'a pas été modifié."},
        {464,
         "%s archive%s importée(s)\u00a0: %s tirages.\nElles forment maintenant votre fichier de données "
         "«\u00a0%s\u00a0»."},
        {465, ", ligne %i"},
        {466, ", colonne %i (%s)"},
        {468, "le fichier est vide"},
        {469,
         "ce n'est pas une archive de la Française des Jeux (la première ligne ne nomme les colonnes d'aucun "
         "jeu)"},
        {470, "c'est une archive du Loto 6/49 (1976 - 2008), pas du Loto depuis 2008"},
        {471, "le tirage de cette date diffère de celui donné dans %s, ligne %i"},
        {472, "les archives ne contiennent aucun tirage"},
        {474, "«\u00a0%s\u00a0» n'est pas une valeur possible ici"},
        {475,
         "L'historique fourni avec Tirelune est introuvable.\nIl est installé avec le programme, dans "
         "share/tirelune/loto2008."},
        {476, "Votre fichier de données\u00a0: «\u00a0%s\u00a0», %s tirages."},
        {477,
         "Le téléchargement du fichier de ce jeu n'est pas encore possible\u00a0: importez les archives "
         "officielles."},
        {478, "Saisissez les 5 numéros du tirage\u00a0: cinq numéros différents de 1 à 49\u00a0!"},
        {479, "Le numéro chance doit être compris entre 1 et 10\u00a0!"},
        {480, "Le second tirage doit avoir cinq numéros différents de 1 à 49 (ou rester vide)\u00a0!"},
        {481,
         "Attention, la date que vous avez saisie n'est ni un lundi, ni un mercredi, ni un "
         "samedi\u00a0!\nVoulez-vous continuer en conservant cette date\u00a0?"},
        {482,
         "Le tirage du %s est déjà dans votre fichier de données\u00a0!\nCe jeu n'a qu'un tirage par "
         "jour\u00a0: il n'est pas enregistré une seconde fois."},
        {483,
         "Attention, ce tirage est plus ancien que le dernier de votre fichier (%s)\u00a0!\nIl sera rangé à "
         "sa place, par date.\n\nVoulez-vous continuer\u00a0?"},
        {484, "Liste des tirages depuis 2008 (%s tirages)"},
        {485, "Aucun tirage dans la période choisie\u00a0: rien à analyser."},
        {486,
         "\nUn numéro souvent sorti n'a pas plus de chances de sortir au prochain tirage\u00a0: chaque "
         "tirage ignore les précédents."},
        {487,
         "Les %s\u00a0: rien ne distingue ces tirages d'un tirage équitable (p = %s\u00a0; khi-deux %s pour "
         "%i degrés de liberté)."},
        {488,
         "Les %s\u00a0: les sorties s'écartent un peu de ce qu'un tirage équitable donnerait (p = %s\u00a0; "
         "khi-deux %s pour %i degrés de liberté)\u00a0; un tirage équitable en fait autant une fois sur "
         "vingt\u00a0: ce n'est pas une preuve."},
        {489,
         "Les %s\u00a0: les sorties s'écartent nettement de ce qu'un tirage équitable donnerait (p = "
         "%s\u00a0; khi-deux %s pour %i degrés de liberté)."},
        // What the checked grid of the game since 2008 would have won.
        {600, "Gains"},
        {601, "Montant"},
        {602, "inconnu"},
        {603, "inconnu (%s)"},
        {604, "%s + inconnu (%s)"},
        {605, "%i (second tirage)"},
        {606,
         "%s tirage%s, %s combinaison%s à chaque tirage.\nMise\u00a0: %s\u00a0; gains\u00a0: %s\u00a0; "
         "solde\u00a0: %s\u00a0; part de la mise rendue\u00a0: %s."},
        {607,
         "%s gain%s de montant inconnu (personne n'avait gagné ce rang à ce tirage)\u00a0: les gains "
         "ci-dessus "
         "ne les comptent pas."},
        {608,
         "Sur la même période, une grille au hasard a rendu en moyenne %s de sa mise (second tirage à "
         "part)\u00a0: "
         "aucun choix de numéros ne change cette moyenne."},
        {612, "Dont gagné au second tirage (hors colonne «\u00a0Gains\u00a0»)\u00a0: %s."},
        {609, "Vérifiez une grille pour voir ce qu'elle aurait coûté et rapporté sur la période."},
        {610,
         "Joue le second tirage de chaque combinaison (depuis le 04/11/2019, 0,80\u00a0€ de plus par "
         "combinaison)"},
        {611,
         "Les tirages où la grille a gagné\u00a0: date, rang et montant («\u00a0inconnu\u00a0» quand "
         "personne d'autre n'avait ce rang)"},
        {199, "Ce fichier n'est pas un historique du Loto (sa première ligne ne nomme aucun jeu)."},
    };
    // Returned by reference, so its readers share one list instead of copying it. Figures spelt
    // out in the texts are fixed words that nothing here computes, and they must agree with the
    // calculations they describe: the 35 draws of message 237 come from 35 × 7 / 49 = 5 expected
    // draws of a number, the 1 176 pairs of message 282 from 49 × 48 / 2, and the 48 degrees of
    // freedom of message 239 from 49 − 1.
    return entries;
}

// The lookup form of the list, with one text for each number. LoadString and StringIds go through
// it, while StringEntryIds must not: once the map is built, a repeated number can no longer be
// seen.
const std::map<int, std::string>& Table() {
    // The range constructor copies each pair, because the map's keys are const int and the list
    // itself is const; the map therefore owns its strings and doesn't point into the list.
    // Initialising a local static is thread-safe since C++11, so two threads that ask for their
    // first text together still get one finished map. Calling Entries() in the initialiser makes
    // sure the list is complete before the map is filled.
    static const std::map<int, std::string> table(Entries().begin(), Entries().end());
    // The map is const and has no later writer, so concurrent readers need no lock. This would
    // stop being true if texts could be added or replaced at run time: the references that
    // LoadString has given out would then need protection too.
    return table;
}

}  // namespace

// The numbers in the order they are written, repeats included. It is the counterpart of StringIds:
// if number 199 were given to two entries, this list would hold it twice and StringIds once, so a
// difference in their sizes reveals a repeated number. Neither list says which of the two texts
// the map kept.
std::vector<int> StringEntryIds() {
    std::vector<int> ids;
    // Reads the list and not the map, which is what keeps the repeats. The written order isn't
    // numeric: 285 is followed by 200, 225 stands between 203 and 204, and 199 comes last. A
    // caller that looks for neighbours with equal numbers has to sort first.
    for (const auto& entry : Entries()) ids.push_back(entry.first);
    // The caller gets a vector of its own and may sort or change it without touching the table. It
    // is rebuilt on each call, at the cost of one pass over the whole list.
    return ids;
}

// The numbers for which LoadString finds an entry, each one once. Gaps are normal, since the
// numbers are not consecutive: 117 is followed by 119, for instance, so going from the first
// number to the last by adding one would also ask for numbers that have no text.
std::vector<int> StringIds() {
    std::vector<int> ids;
    // std::map walks its keys in ascending order, so the result is sorted without a further step:
    // it starts at 102 and ends at 612, wherever those entries stand in the list. Taking the entry
    // by const reference avoids copying its text merely to read its number.
    for (const auto& entry : Table()) ids.push_back(entry.first);
    return ids;
}

// Finds a text by its number. The result is the raw template: conversions such as %s, line breaks
// and the & of menu titles are still in it, and filling or interpreting them is left to the
// caller. The reference points into the table, so the text can be kept by reference or through
// c_str() without a copy for as long as the program's statics live.
const std::string& LoadString(int id) {
    // Stands in for a number that isn't in the table. It has to be static because the function
    // returns a reference: an ordinary local string would be destroyed on return and leave the
    // caller with a dangling one.
    static const std::string empty;
    // find() and not operator[]: the map is const, and operator[] would in any case add an empty
    // entry for an unknown number, which StringIds would then report as if it had been written.
    auto it = Table().find(id);
    // An unknown number is not an error here: LoadString(118) gives an empty text, with no
    // exception and no message. A mistyped number thus shows up as a blank in the window. Both
    // branches are const std::string lvalues, so the conditional yields a reference without a
    // copy; with a plain "" in place of empty, it would make a temporary string for either branch,
    // and the returned reference would dangle.
    return it == Table().end() ? empty : it->second;
}

// Fills a printf template and returns the result at whatever length it needs. Values are taken
// strictly in the order of the conversions: message 296 wants the data file's name, the number of
// lines, then the archive's name, so rewording a text in a way that moves a %s means changing its
// callers as well. The types must match too: %s needs a const char*, so a std::string goes in
// through c_str(), and %i needs an int. A text fetched at run time gives the compiler nothing to
// check these against.
std::string FormatText(const char* format, ...) {
    va_list args;
    // va_start needs the last named parameter, and that parameter may not be a reference. This is
    // why format is a const char* and not a const std::string&, and why a text from LoadString is
    // passed through c_str().
    va_start(args, format);
    va_list copy;
    // vsnprintf uses up the va_list it is given, and its value is indeterminate afterwards. The
    // arguments are read twice here, once to measure and once to write, so the first pass gets a
    // copy. The copy must be made before either pass, while args still stands at the first value.
    va_copy(copy, args);
    // With a null buffer and size 0 nothing is written, and the return value is the length the
    // full text would have, without its closing zero. Message 441, "%i (rang %i)", with 5 and 2
    // gives "5 (rang 2)", so n is 10. The length is in bytes, not letters: in UTF-8 an accented
    // letter or a no-break space counts for two.
    int n = std::vsnprintf(nullptr, 0, format, copy);
    // Each va_copy needs its own va_end in the same function. The copy is released at once because
    // only the measuring pass used it; args stays open for the writing pass.
    va_end(copy);
    // Declared outside the branch so that one return serves every case: it stays empty unless the
    // measuring pass reports something to write.
    std::string out;
    // Zero means that the finished text is empty, as for the empty template an unknown number
    // gives; a negative value means that vsnprintf failed, for instance on a character it couldn't
    // convert. Both come out as an empty string, so a caller can't tell them apart. The test also
    // keeps a negative n from being cast to std::size_t, where it would become a huge buffer size.
    if (n > 0) {
        // One byte more than the text, for the closing zero that vsnprintf writes within the size
        // it is given. For the 10 bytes of "5 (rang 2)" the buffer has 11; with only 10, the last
        // character would be cut and "5 (rang 2" would remain. Being measured first, the buffer
        // has no fixed limit that a long file name in a message could exceed.
        std::vector<char> buffer(static_cast<std::size_t>(n) + 1);
        // The second pass reads args itself, which the first one left untouched. Both passes use
        // the same format and values, so this one fills exactly the length measured. Strings
        // passed for %s are read again here and must still be alive: a temporary's c_str() written
        // in the call is, since the temporary lasts until the end of the calling expression.
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        // Copies the n bytes of text and leaves out the closing zero, which would otherwise become
        // a character of the string. Giving the length also spares a search for the end, and keeps
        // a zero byte that a %c might have put inside the text.
        out.assign(buffer.data(), static_cast<std::size_t>(n));
    }
    // Stands after the branch so that it is reached whether or not there was something to write:
    // va_start requires a matching va_end before the function returns, even when the arguments
    // were never read through args.
    va_end(args);
    // The string owns its characters and keeps no tie to the template or to the values, so the
    // caller may hold it after those are gone.
    return out;
}
