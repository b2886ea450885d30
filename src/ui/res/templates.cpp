/*
 * Holds the layout of the program's windows as constant data: for each control an id, a kind, a
 * text, a rectangle and style flags, and for icons a picture number. Plain windows are written out
 * as one literal, while the three with number grids are put together by functions that place
 * looped check boxes between two hand-written lists. The grid captions come from one shared array
 * that is built on first use, so it is ready while the templates are being constructed at program
 * start. AllTemplates then hands out pointers to the finished set, which is why a new template has
 * to be entered there too.
 */
#include "ui/res/templates.h"

#include <string>

using namespace Style;

namespace {

// Texts of the grid boxes, "1" to "49", alive for the program's life.
const char* NumberText(int k) {
    // A function-local static is set up on the first call, so this works even when that call comes
    // from the initializer of a template further down. The array is deliberately not deleted: no
    // destructor runs at exit, and pointers taken from it stay valid to the end.
    static const std::string* texts = [] {
        // Fifty entries let the number itself serve as index; entry 0 stays empty and no grid asks
        // for it.
        auto* t = new std::string[50];
        for (int i = 1; i <= 49; ++i) t[i] = std::to_string(i);
        return t;
    }();
    // There is no range check, so k must lie between 0 and 49. The callers pass 1 to 49 for the
    // grids and 1 to 10 for the chance numbers.
    return texts[k].c_str();
}

// 49 push-like check boxes of 14 x 14 in five columns of ten, like a lottery ticket.
void AddGrid(std::vector<ControlTemplate>& controls, int left, int top, unsigned extra) {
    // The tens digit picks the column and the units digit the row, so the first column has nine
    // boxes and starts one row down. With left 170 and top 19, box 1 lands at (170, 33), box 10 at
    // (184, 19) and box 49 at (226, 145). The corner passed in is therefore that of an empty cell.
    // Box 1 alone gets Group, which opens a new group for the whole grid.
    for (int k = 1; k <= 49; ++k)
        controls.push_back({GridBoxId(k),
                            Ctl::AutoCheckBox,
                            NumberText(k),
                            {left + 14 * (k / 10), top + 14 * (k % 10), 14, 14},
                            PushLike | TabStop | extra | (k == 1 ? Group : None)});
}

// The tables keep one control a line, as they are read side by side with the dialogs.
// clang-format off
std::vector<ControlTemplate> MainControls() {
    // The three period modes form one radio group, opened by the Group flag on the first and
    // closed by the one on the clear button. Of their three inputs the draws edit alone starts
    // enabled; the years edit and the year list are Disabled until their mode is chosen. The GO
    // button is 48 high to span all three rows, and its caption needs MultiLine for the line
    // breaks.
    std::vector<ControlTemplate> c = {
        {IDC_UPDATE, Ctl::PushButton, "Mise à jour de vos &données", {10, 273, 120, 14}, TabStop | Group},
        {IDC_SAVE, Ctl::PushButton, "&Enregistrer", {180, 273, 55, 14}, TabStop},
        {IDC_PROGNOSTIC, Ctl::PushButton, "&Le pronostic ...", {245, 273, 55, 14}, TabStop},
        {IDC_IGNORE_LAST_TWO, Ctl::AutoCheckBox, "&Ignorer les 2 derniers tirages ...", {10, 292, 120, 14}, TabStop | PushLike},
        {IDC_INFORMATION, Ctl::PushButton, "Inf&ormations", {180, 292, 55, 14}, TabStop},
        {IDC_DRAWS, Ctl::PushButton, "&Tirages", {245, 292, 55, 14}, TabStop},
        {IDC_REFRESH, Ctl::PushButton, "&Rafraîchir les données ...", {10, 311, 120, 14}, TabStop},
        {IDC_WEB_SITE, Ctl::PushButton, "Site Web", {180, 311, 55, 14}, TabStop},
        {IDC_FLASH, Ctl::PushButton, "Système flash\u00a0!", {245, 311, 55, 14}, TabStop | MultiLine},
        {IDC_MODE_LAST_DRAWS, Ctl::AutoRadioButton, "Sur les «\u00a0n\u00a0» derniers tirages", {320, 131, 99, 10}, TabStop | Group},
        {IDC_PERIOD_DRAWS, Ctl::Edit, "", {435, 129, 40, 12}, TabStop | Number | Border | AutoHScroll},
        {IDC_MODE_LAST_YEARS, Ctl::AutoRadioButton, "Sur les «\u00a0n\u00a0» dernières années", {320, 149, 106, 10}, TabStop},
        {IDC_PERIOD_YEARS, Ctl::Edit, "", {435, 147, 40, 12}, TabStop | Number | Border | AutoHScroll | Disabled},
        {IDC_MODE_ONE_YEAR, Ctl::AutoRadioButton, "Sur toute une année seulement", {320, 167, 111, 10}, TabStop},
        {IDC_YEAR_COMBO, Ctl::ComboBox, "", {435, 165, 40, 83}, TabStop | Sort | VScroll | Disabled},
        {IDC_GO, Ctl::PushButton, "&GO\n\n&GO\n\n&GO", {480, 129, 18, 48}, TabStop | MultiLine | Center | VCenter},
        {IDC_RESULT_TABLE, Ctl::ListView, "", {320, 182, 180, 143}, TabStop | ShowSelAlways | Border},
        {IDC_CLEAR_GRID, Ctl::PushButton, "E&ffacer", {250, 125, 50, 14}, TabStop | Disabled | Group},
    };
    // The grid takes x 170 to 240 and y 19 to 159. That leaves the column of buttons at 250 free
    // and ends 6 units above the check box at 165, so moving or enlarging the boxes means shifting
    // those as well.
    AddGrid(c, 170, 19, None);
    // The controls after the grid need a list of their own, because an initializer list cannot
    // contain the loop that makes the boxes. Icon entries have no text and give their picture
    // number after the flags; the other kinds leave that last field at its default.
    std::vector<ControlTemplate> rest = {
        {IDC_CHECK_GRID, Ctl::PushButton, "&Valider", {250, 75, 50, 14}, TabStop | Disabled},
        {IDC_NUMBER_TABLE, Ctl::ListView, "", {10, 19, 145, 230}, TabStop | ShowSelAlways | Border},
        {kNoId, Ctl::GroupBox, "Statistiques sur les nombres de sorties depuis 1976", {315, 5, 190, 50}},
        {kNoId, Ctl::GroupBox, "Faites vos jeux\u00a0!", {165, 5, 145, 249}},
        {IDC_WIN_LIST, Ctl::ListView, "", {170, 190, 130, 59}, TabStop | NoSortHeader | Border},
        {kNoId, Ctl::Static,
         "Sélectionnez de 6 à 10 numéros dans la grille, et validez pour savoir si ces numéros ont déjà fait des "
         "heureux\u00a0!",
         {245, 19, 60, 50}, Center},
        {IDC_MOST, Ctl::Edit, "", {355, 19, 145, 12}, Center | MultiLine | AutoHScroll | Border | NoTabStop},
        {kNoId, Ctl::Static, "Les plus", {320, 21, 31, 8}},
        {IDC_LEAST, Ctl::Edit, "", {355, 37, 145, 12}, Center | MultiLine | AutoHScroll | Border | NoTabStop},
        {kNoId, Ctl::Static, "Les moins", {320, 39, 35, 8}},
        {kNoId, Ctl::GroupBox, "Statistiques sur les dates de dernière sortie", {315, 60, 190, 50}},
        {IDC_RECENT, Ctl::Edit, "", {355, 74, 145, 12}, Center | MultiLine | AutoHScroll | Border | NoTabStop},
        {kNoId, Ctl::Static, "Récents", {320, 76, 31, 8}},
        {IDC_OLDEST, Ctl::Edit, "", {355, 92, 145, 12}, Center | MultiLine | AutoHScroll | Border | NoTabStop},
        {kNoId, Ctl::Static, "Anciens", {320, 94, 29, 8}},
        {kNoId, Ctl::Icon, nullptr, {264, 99, 20, 20}, None, 139},
        {kNoId, Ctl::GroupBox, "Statistiques personnalisables", {315, 115, 190, 215}},
        {kNoId, Ctl::GroupBox, "Tableau de bord", {5, 259, 300, 71}},
        {IDC_USE_LAST_DRAWS, Ctl::AutoCheckBox, "Utiliser seulement les «\u00a0n\u00a0» derniers tirages\u00a0:", {171, 165, 82, 18},
         TabStop | MultiLine | Top},
        {IDC_LAST_DRAWS, Ctl::Edit, "", {261, 170, 40, 12}, TabStop | Number | Border | AutoHScroll | Disabled},
        {kNoId, Ctl::GroupBox, "Qui, combien, quand\u00a0?", {5, 5, 155, 249}},
        {kNoId, Ctl::Icon, nullptr, {141, 286, 20, 20}, RealSize | Sunken, 152},
        {IDC_RESTORE_GRID, Ctl::PushButton, "Rest&aurer", {250, 145, 50, 14}, TabStop | Disabled},
    };
    // Appending last keeps the order first list, grid, second list. By the Windows dialog
    // convention that these styles follow, list order is also the order of the Tab key and decides
    // where a group ends.
    c.insert(c.end(), rest.begin(), rest.end());
    return c;
}

// Builds the manual entry form in the same three steps as MainControls. The ids 1 and 2 are the
// Windows numbers for OK and Cancel; throughout these tables 1 is on the confirming button and 2
// on the one that cancels or closes.
std::vector<ControlTemplate> ManualEntryControls() {
    // The two radio buttons name the first or second draw of the chosen date. Their group ends at
    // grid box 1, which carries the next Group flag, so a control put between them and the grid
    // would join it.
    std::vector<ControlTemplate> c = {
        {IDC_CALENDAR, Ctl::MonthCalendar, "", {9, 86, 127, 84}, TabStop | Group | NoToday},
        {IDC_FIRST_DRAW, Ctl::AutoRadioButton, "Premier tirage", {10, 177, 59, 10}, TabStop | Group},
        {IDC_SECOND_DRAW, Ctl::AutoRadioButton, "Second tirage", {10, 190, 60, 10}, TabStop},
    };
    // Here box 1 is at (155, 100), box 10 at (169, 86) and box 49 at (211, 212). The grid ends at
    // y 226, just above the complementary field at 233.
    AddGrid(c, 155, 86, None);
    // Both save buttons start Disabled, so the code that runs the form has to enable them once an
    // entry can be saved. The complementary field has no Number flag and accepts other characters
    // than digits, which its reader must allow for.
    std::vector<ControlTemplate> rest = {
        {IDC_COMPLEMENTARY, Ctl::Edit, "", {210, 233, 20, 12}, TabStop | Border | AutoHScroll},
        {1, Ctl::DefPushButton, "Enregistrer et fermer", {10, 230, 75, 14}, TabStop | Disabled},
        {2, Ctl::PushButton, "Annuler", {95, 230, 40, 14}, TabStop},
        {kNoId, Ctl::GroupBox, "Date et numéro du tirage", {5, 75, 135, 130}},
        {kNoId, Ctl::GroupBox, "Les 6 bons numéros\u00a0!", {145, 75, 90, 175}, Right},
        {kNoId, Ctl::Static, "Complémentaire\u00a0:", {152, 235, 57, 8}},
        {kNoId, Ctl::Icon, nullptr, {115, 180, 20, 20}, None, 152},
        {IDC_SAVE_DRAW, Ctl::DefPushButton, "Enregistrer ce tirage", {10, 210, 75, 14}, TabStop | Disabled},
        {IDC_CLEAR_ENTRY, Ctl::PushButton, "Effacer", {95, 210, 40, 14}, TabStop},
        {kNoId, Ctl::GroupBox, "", {5, 200, 135, 50}},
        {kNoId, Ctl::GroupBox, "Informations importantes", {5, 5, 230, 65}, Center},
        {kNoId, Ctl::Static,
         " Les fonctions ci-dessous vous permettent de mettre à jour manuellement votre fichier de données. \n "
         "Cependant, afin d'éviter les erreurs «\u00a0humaines\u00a0», je vous conseille fortement d'utiliser la fonction de "
         "mise à jour automatique.",
         {10, 16, 220, 35}},
        {kNoId, Ctl::Static,
         " Cette dernière REMPLACE le fichier dans son intégralité en l'alignant parfaitement sur les derniers "
         "résultats publiés.",
         {10, 50, 220, 17}},
        // Our own: the acknowledgement of a saved draw, below the form.
        {IDC_ENTRY_STATUS, Ctl::Static, "", {5, 254, 230, 26}},
    };
    // The copied controls follow the grid, so Tab goes from the calendar to the draw, the numbers,
    // and then the complementary field and the buttons.
    c.insert(c.end(), rest.begin(), rest.end());
    return c;
}

// The window of the game since 2008: the period and the four top-ten lines above; below, the
// numbers, the chance numbers with the second draws, and the grid with its check.
std::vector<ControlTemplate> Game2008Controls() {
    // Four radio buttons share one group even though edits stand between them, since none of the
    // controls up to the first grid box has a Group flag. Unlike in MainControls, the period
    // inputs all start enabled. The year list has no Sort flag, so its entries stay in the order
    // in which they are added.
    std::vector<ControlTemplate> c = {
        {kNoId, Ctl::GroupBox, "Période", {5, 3, 250, 72}},
        {IDC_G8_WHOLE, Ctl::AutoRadioButton, "&Tous les tirages", {12, 15, 100, 10}, TabStop | Group},
        {IDC_G8_LAST_DRAWS, Ctl::AutoRadioButton, "Les «\u00a0n\u00a0» &derniers tirages\u00a0:", {12, 29, 110, 10}, TabStop},
        {IDC_G8_DRAWS_EDIT, Ctl::Edit, "", {124, 28, 36, 12}, Border | TabStop | Number | AutoHScroll},
        {IDC_G8_LAST_YEARS, Ctl::AutoRadioButton, "Les «\u00a0n\u00a0» dernières a&nnées\u00a0:", {12, 43, 110, 10}, TabStop},
        {IDC_G8_YEARS_EDIT, Ctl::Edit, "", {124, 42, 36, 12}, Border | TabStop | Number | AutoHScroll},
        {IDC_G8_ONE_YEAR, Ctl::AutoRadioButton, "Une seule ann&ée\u00a0:", {168, 15, 80, 10}, TabStop},
        {IDC_G8_YEAR_COMBO, Ctl::ComboBox, "", {168, 28, 50, 120}, TabStop | VScroll},
        {IDC_G8_APPLY, Ctl::PushButton, "&Appliquer", {168, 42, 80, 14}, TabStop},
        {IDC_G8_PERIOD_TEXT, Ctl::Static, "", {12, 58, 238, 16}},
        {kNoId, Ctl::GroupBox, "Les dix numéros de la période", {260, 3, 385, 72}},
        {kNoId, Ctl::Static, "Les plus sortis", {267, 17, 62, 8}},
        {IDC_G8_MOST, Ctl::Edit, "", {332, 15, 306, 12}, Center | AutoHScroll | Border | NoTabStop},
        {kNoId, Ctl::Static, "Les moins sortis", {267, 31, 62, 8}},
        {IDC_G8_LEAST, Ctl::Edit, "", {332, 29, 306, 12}, Center | AutoHScroll | Border | NoTabStop},
        {kNoId, Ctl::Static, "Les plus récents", {267, 45, 62, 8}},
        {IDC_G8_RECENT, Ctl::Edit, "", {332, 43, 306, 12}, Center | AutoHScroll | Border | NoTabStop},
        {kNoId, Ctl::Static, "Les plus anciens", {267, 59, 62, 8}},
        {IDC_G8_OLDEST, Ctl::Edit, "", {332, 57, 306, 12}, Center | AutoHScroll | Border | NoTabStop},
        {kNoId, Ctl::GroupBox, "Les numéros", {5, 78, 135, 272}},
        {IDC_G8_NUMBERS, Ctl::ListView, "", {10, 90, 125, 255}, TabStop | ShowSelAlways | Border},
        {kNoId, Ctl::GroupBox, "Les numéros chance", {145, 78, 120, 147}},
        {IDC_G8_CHANCES, Ctl::ListView, "", {150, 90, 110, 130}, TabStop | ShowSelAlways | Border},
        {kNoId, Ctl::GroupBox, "Second tirage", {145, 228, 120, 122}},
        {IDC_G8_SECOND_TEXT, Ctl::Static, "", {150, 239, 110, 26}},
        {IDC_G8_SECOND, Ctl::ListView, "", {150, 266, 110, 79}, TabStop | NoSortHeader | ShowSelAlways | Border},
        {kNoId, Ctl::GroupBox, "Votre grille", {270, 78, 375, 272}},
    };
    // AddGrid does not fit here, as this grid begins at the top left corner. Using k - 1 gives
    // four full columns of ten and a last one of nine: box 1 is at (277, 90), 10 at (277, 216), 11
    // at (291, 90) and 49 at (333, 202).
    for (int k = 1; k <= 49; ++k)
        c.push_back({Grid2008BoxId(k), Ctl::AutoCheckBox, NumberText(k),
                     {277 + 14 * ((k - 1) / 10), 90 + 14 * ((k - 1) % 10), 14, 14},
                     PushLike | TabStop | (k == 1 ? Group : None)});
    // The caption stands in the gap right of the grid, whose last column ends at x 347, and above
    // the chance boxes that begin at y 100.
    c.push_back({kNoId, Ctl::Static, "Chance", {353, 90, 34, 8}, Center});
    // Ten boxes in two columns of five: 1 is at (356, 100), 5 at (356, 156), 6 at (370, 100) and
    // 10 at (370, 156). They end at x 384, before the buttons at 390. Their ids come from a
    // separate function because the numbers 1 to 10 occur in the main grid too.
    for (int n = 1; n <= 10; ++n)
        c.push_back({Chance2008BoxId(n), Ctl::AutoCheckBox, NumberText(n),
                     {356 + 14 * ((n - 1) / 5), 100 + 14 * ((n - 1) % 5), 14, 14},
                     PushLike | TabStop | (n == 1 ? Group : None)});
    // The check button carries Group, which ends the group of the chance boxes. The limits in the
    // hint, 5 to 9 numbers and 1 to 10 chance numbers, are plain text: the boxes themselves let
    // the user tick more or fewer, so the check has to count them.
    std::vector<ControlTemplate> rest = {
        {IDC_G8_GRID_TEXT, Ctl::Static,
         "Cochez de 5 à 9 numéros et de 1 à 10 numéros chance, puis «\u00a0Vérifier\u00a0».",
         {277, 236, 105, 60}},
        {IDC_G8_CHECK, Ctl::DefPushButton, "&Vérifier", {390, 90, 98, 14}, TabStop | Group},
        {IDC_G8_CLEAR, Ctl::PushButton, "E&ffacer", {492, 90, 148, 14}, TabStop},
        {IDC_G8_FLASH, Ctl::PushButton, "Système F&lash\u00a0!", {390, 107, 98, 14}, TabStop},
        {IDC_G8_PROGNOSTIC, Ctl::PushButton, "Le &pronostic ...", {492, 107, 148, 14}, TabStop},
        {IDC_G8_COMBINATIONS, Ctl::ListView, "", {390, 125, 250, 220}, TabStop | NoSortHeader | ShowSelAlways | Border},
        {IDC_G8_UPDATE, Ctl::PushButton, "Mise à jour de vos d&onnées", {277, 314, 105, 14}, TabStop},
        {IDC_G8_DRAW_LIST, Ctl::PushButton, "Liste des ti&rages", {277, 331, 105, 14}, TabStop},
        // Below: what the checked grid would have staked and won over the period.
        {kNoId, Ctl::GroupBox, "Ce que la grille aurait rapporté", {5, 353, 640, 117}},
        {IDC_G8_SECOND_DRAW, Ctl::AutoCheckBox, "Second tira&ge joué (+0,80\u00a0€ par combinaison)", {12, 365, 200, 10}, TabStop},
        {IDC_G8_GAINS_TEXT, Ctl::Static, "", {12, 378, 300, 88}},
        {IDC_G8_WINS, Ctl::ListView, "", {320, 365, 318, 100}, TabStop | NoSortHeader | ShowSelAlways | Border},
    };
    // The three parts now stand in reading order: period and figures, the two sets of boxes, then
    // the buttons and the gains area.
    c.insert(c.end(), rest.begin(), rest.end());
    return c;
}

}  // namespace

// A const object at namespace scope is private to its source file unless an extern declaration
// comes first, so each template that other code names directly needs one in the header. The height
// of 475 leaves 5 units under the gains box, which ends at 470.
const DialogTemplate kGame2008Template{400, "Loto depuis 2008", 650, 475, Game2008Controls(),
                                       DialogStyle::MinimizeBox};

// The ranges 5 to 9 and 1 to 10 appear in the labels alone. The Number flag limits typing to
// digits but sets no bounds, so 0 or 99 can still be entered and must be caught on reading. Each
// label comes right before its edit, since by the Windows convention its underlined letter moves
// the focus to the next control that can take it.
const DialogTemplate kPick2008Template{
    401, "", 200, 120,
    {
        {IDC_P8_NOTE, Ctl::Static, "", {7, 5, 186, 26}},
        {IDC_P8_COUNT_LABEL, Ctl::Static, "&Nombre de numéros (de 5 à 9)\u00a0:", {7, 37, 130, 8}},
        {IDC_P8_COUNT, Ctl::Edit, "", {150, 35, 40, 12}, Border | TabStop | Number | AutoHScroll},
        {IDC_P8_CHANCES_LABEL, Ctl::Static, "Nombre de numéros &chance (de 1 à 10)\u00a0:", {7, 53, 140, 8}},
        {IDC_P8_CHANCES, Ctl::Edit, "", {150, 51, 40, 12}, Border | TabStop | Number | AutoHScroll},
        {IDC_CALCULATE, Ctl::DefPushButton, "C&alculer", {7, 69, 60, 14}, TabStop},
        {IDC_P8_RESULT, Ctl::Edit, "", {7, 87, 183, 12}, Border | Center | AutoHScroll},
        {IDC_P8_TO_GRID, Ctl::PushButton, "&Mettre dans la grille", {7, 103, 90, 14}, TabStop | Disabled},
        {2, Ctl::PushButton, "Fermer", {140, 103, 50, 14}, TabStop},
    }};

// Each way of getting draws is a paragraph with its buttons below: files, manual entry, FTP, then
// the web archive. Adjacent literals are joined without a separator, so the space at the end of
// each piece is what keeps the words apart.
const DialogTemplate kUpdate2008Template{
    402, "Mise à jour de vos données (Loto depuis 2008)", 260, 222,
    {
        {kNoId, Ctl::Static,
         "Importez les archives officielles des tirages publiées par la Française des Jeux (fichiers CSV ou zip, "
         "vous pouvez en choisir plusieurs)\u00a0; elles sont fusionnées par date.",
         {7, 6, 246, 26}},
        {IDC_U8_IMPORT, Ctl::DefPushButton, "&Importer des archives ...", {7, 34, 118, 14}, TabStop},
        {IDC_U8_SHIPPED, Ctl::PushButton, "&Historique fourni", {135, 34, 118, 14}, TabStop},
        {kNoId, Ctl::Static,
         "Saisissez vous-même un tirage récent, ou consultez la liste de tous les tirages.",
         {7, 56, 246, 18}},
        {IDC_U8_MANUAL, Ctl::PushButton, "&Saisie manuelle ...", {7, 76, 118, 14}, TabStop},
        {IDC_U8_LIST, Ctl::PushButton, "&Liste des tirages", {135, 76, 118, 14}, TabStop},
        {kNoId, Ctl::Static,
         "Ou téléchargez le fichier de données de ce jeu («\u00a0/LOTO2008\u00a0») depuis le serveur FTP "
         "réglé dans «\u00a0Serveur FTP ...\u00a0».",
         {7, 98, 246, 18}},
        {IDC_U8_DOWNLOAD, Ctl::PushButton, "&Télécharger ...", {7, 118, 118, 14}, TabStop},
        {kNoId, Ctl::Static,
         "Ou ajoutez les nouveaux tirages de l'archive publiée sur le site de la Française des Jeux (son "
         "adresse se règle dans «\u00a0Outils > Adresse de l'archive ...\u00a0»).",
         {7, 140, 246, 18}},
        {IDC_U8_WEB, Ctl::PushButton, "&Mettre à jour depuis le site de la Française des Jeux",
         {7, 160, 246, 14}, TabStop},
        {IDC_U8_STATUS, Ctl::Static, "", {7, 182, 246, 18}},
        {2, Ctl::PushButton, "Fermer", {203, 202, 50, 14}, TabStop},
    }};

// The fields for the five numbers and for the second draw lack the Number flag because they hold
// several numbers parted by blanks or commas, which a digits-only edit would refuse. The chance
// field takes a single number and can have it.
const DialogTemplate kManualEntry2008Template{
    403, "Saisie manuelle d'un tirage (Loto depuis 2008)", 260, 160,
    {
        {kNoId, Ctl::GroupBox, "Date du tirage", {5, 3, 135, 110}},
        {IDC_M8_CALENDAR, Ctl::MonthCalendar, "", {9, 14, 127, 95}, TabStop | Group | NoToday},
        {kNoId, Ctl::GroupBox, "Les numéros tirés", {145, 3, 110, 110}},
        {IDC_M8_NUMBERS_LABEL, Ctl::Static, "Les &5 numéros\u00a0:", {150, 15, 100, 8}},
        {IDC_M8_NUMBERS, Ctl::Edit, "", {150, 25, 100, 12}, Border | TabStop | AutoHScroll},
        {IDC_M8_CHANCE_LABEL, Ctl::Static, "Le numéro &chance\u00a0:", {150, 43, 100, 8}},
        {IDC_M8_CHANCE, Ctl::Edit, "", {150, 53, 30, 12}, Border | TabStop | Number | AutoHScroll},
        {IDC_M8_SECOND_LABEL, Ctl::Static, "Le &second tirage (depuis le 04/11/2019)\u00a0:", {150, 71, 100, 16}},
        {IDC_M8_SECOND, Ctl::Edit, "", {150, 89, 100, 12}, Border | TabStop | AutoHScroll},
        {kNoId, Ctl::Static,
         "Les numéros séparés par des blancs ou des virgules. Vérifiez-les sur les résultats publiés.",
         {5, 117, 250, 18}},
        {1, Ctl::DefPushButton, "&Enregistrer", {145, 140, 55, 14}, TabStop},
        {2, Ctl::PushButton, "Fermer", {205, 140, 50, 14}, TabStop},
    }};

// The list fills the window with a margin of 5 on every side: 5 + 290 + 5 is the width of 300 and
// 5 + 300 + 5 the height of 310. Change both sizes together.
const DialogTemplate kDrawList2008Template{
    404, "Liste des tirages depuis 2008", 300, 310,
    {
        {IDC_L8_LIST, Ctl::ListView, "", {5, 5, 290, 300}, NoSortHeader | Border | TabStop},
    }};

// The test button sits beside the address, and the result area below it has 44 units of height for
// several lines of message. The template number follows kAnalysis2008Template's 405 though it is
// defined before it; the order of definition has no bearing on the numbers.
const DialogTemplate kArchiveUrl2008Template{
    406, "Adresse de l'archive de la Française des Jeux", 280, 110,
    {
        {IDC_W8_URL_LABEL, Ctl::Static, "&Adresse de l'archive (https://) :", {7, 7, 266, 10}},
        {IDC_W8_URL, Ctl::Edit, "", {7, 19, 210, 12}, TabStop | Border | AutoHScroll},
        {IDC_W8_TEST, Ctl::PushButton, "&Tester", {223, 18, 50, 14}, TabStop},
        {IDC_W8_RESULT, Ctl::Static, "", {7, 38, 266, 44}},
        {1, Ctl::DefPushButton, "&Enregistrer", {163, 89, 55, 14}, TabStop},
        {2, Ctl::PushButton, "Annuler", {223, 89, 50, 14}, TabStop},
    }};

// Three Static areas are stacked from y 5 to 304, with the closing button at 310. The area for the
// pages is a Static here, whereas kAnalysisTemplate has a TabControl in that role, so code written
// for one window does not carry over to the other.
const DialogTemplate kAnalysis2008Template{
    405, "Analyse statistique (Loto depuis 2008)", 400, 330,
    {
        {IDC_A8_PERIOD, Ctl::Static, "", {5, 5, 390, 10}},
        {IDC_A8_VERDICT, Ctl::Static, "", {5, 18, 390, 44}},
        {IDC_A8_PAGES, Ctl::Static, "", {5, 64, 390, 240}},
        {2, Ctl::DefPushButton, "&Fermer", {335, 310, 60, 15}, TabStop},
    }};

const DialogTemplate kAboutTemplate{
    100, "À propos de Tirelune", 285, 153,
    {
        {1, Ctl::DefPushButton, "OK", {188, 112, 50, 14}, TabStop},
        {IDC_WEB_SITE, Ctl::PushButton, "Site Web", {188, 134, 50, 14}, TabStop},
        {kNoId, Ctl::Icon, nullptr, {254, 119, 20, 20}, None, 137},
        {kNoId, Ctl::Static, "Tirelune – version 1.5", {10, 32, 119, 8}, NoPrefix},
        {IDC_PRODUCT_LINE, Ctl::Static, "", {10, 19, 119, 8}, NoPrefix},
        {kNoId, Ctl::Icon, nullptr, {150, 119, 20, 20}, None, 139},
        {kNoId, Ctl::GroupBox, "Informations produit", {5, 5, 135, 40}},
        {kNoId, Ctl::GroupBox, "Un peu d'histoire", {5, 50, 135, 53}},
        {kNoId, Ctl::Static, "Date du premier tirage\u00a0:", {10, 64, 74, 8}},
        {kNoId, Ctl::Static, "Nombre total de tirages\u00a0:", {10, 90, 78, 8}},
        {kNoId, Ctl::Static, "Date du dernier tirage\u00a0:", {10, 77, 73, 8}},
        {IDC_FIRST_DATE, Ctl::Static, "22/03/1972", {93, 64, 45, 8}},
        {IDC_LAST_DATE, Ctl::Static, "22/03/1972", {93, 77, 45, 8}},
        {IDC_TOTAL_DRAWS, Ctl::Static, "2\u00a0888", {93, 90, 45, 8}},
        {kNoId, Ctl::GroupBox, "Mise pour 2 tirages", {145, 5, 135, 98}},
        {kNoId, Ctl::Static, "840\u00a0F", {230, 90, 24, 8}},
        {kNoId, Ctl::Static, "\t7 numéros\u00a0:", {155, 51, 70, 8}},
        {kNoId, Ctl::Static, "\t8 numéros\u00a0:", {155, 64, 70, 8}},
        {kNoId, Ctl::Static, "\t9 numéros\u00a0:", {155, 77, 70, 8}},
        {kNoId, Ctl::Static, "\t10 numéros\u00a0:", {155, 90, 70, 8}},
        {kNoId, Ctl::Static, "28\u00a0F", {230, 51, 20, 8}},
        {kNoId, Ctl::Static, "112\u00a0F", {230, 64, 24, 8}},
        {kNoId, Ctl::Static, "336\u00a0F", {230, 77, 24, 8}},
        {kNoId, Ctl::Static, "Jeux multiples (1 grille)\u00a0:", {155, 40, 74, 8}},
        {kNoId, Ctl::Static, "Jeu simple à 6 numéros\n\t(minimum 2 grilles)\u00a0: 8\u00a0F", {155, 19, 109, 16}},
        {kNoId, Ctl::GroupBox, "Contact en ligne", {5, 108, 135, 40}},
        {IDC_WEB_LINE, Ctl::Static, "", {10, 122, 102, 8}, NoPrefix},
        {IDC_MAIL_LINE, Ctl::Static, "", {10, 135, 128, 8}, NoPrefix},
    }};

// Dialog numbers and string ids are separate series: 102 is this window here and
// IDS_FILE_NOT_FOUND in the string table.
const DialogTemplate kMainTemplate{102, "Tirelune", 510, 335, MainControls(), DialogStyle::MinimizeBox};

// The download is the default button, while the import, the shipped history and the server
// settings form a second row from y 129 down. The line breaks inside the sentences are set by hand
// for the widths given, so a changed text or width needs them placed anew.
const DialogTemplate kUpdateTemplate{
    141, "Mise à jour de vos données", 250, 180,
    {
        {IDC_DOWNLOAD, Ctl::DefPushButton, "Télécharger ...", {15, 107, 65, 14}, TabStop},
        {IDC_MANUAL_ENTRY, Ctl::PushButton, "Saisie manuelle\u00a0!", {170, 107, 65, 14}, TabStop},
        {IDC_WEB_SENTENCE, Ctl::Static, "", {5, 5, 240, 18}},
        {kNoId, Ctl::Icon, nullptr, {209, 24, 20, 20}, None, 143},
        {IDC_SUPPORT_SENTENCE, Ctl::Static, "", {5, 51, 240, 18}},
        {kNoId, Ctl::Static,
         "Cette mise à jour s'effectue via FTP. Elle peut prendre\nquelques minutes suivant votre connexion.",
         {5, 28, 174, 18}},
        {kNoId, Ctl::Static,
         "Vous pouvez aussi mettre à jour manuellement votre fichier de données en saisissant vous-même les "
         "derniers résultats. Attention de ne pas saisir un\ntirage déjà enregistré\u00a0!",
         {5, 74, 240, 26}},
        {2, Ctl::PushButton, "Annuler", {100, 107, 50, 14}, TabStop},
        // The other ways to a history file, and the server of the download.
        {kNoId, Ctl::Static,
         "Sans serveur, importez l'archive officielle des tirages (fichier CSV de la Française des Jeux) "
         "ou reprenez l'historique complet du Loto 6/49 fourni avec Tirelune (1976-2008).",
         {5, 129, 240, 26}},
        {IDC_IMPORT, Ctl::PushButton, "&Importer ...", {15, 160, 65, 14}, TabStop},
        {IDC_SHIPPED_HISTORY, Ctl::PushButton, "&Historique fourni", {92, 160, 66, 14}, TabStop},
        {IDC_FTP_SETTINGS, Ctl::PushButton, "&Serveur FTP ...", {170, 160, 65, 14}, TabStop},
    }};

// BuddyInt makes the arrows write their value into the edit beside them, and Wrap takes them from
// one end of the range to the other. The template sets no range; 6 to 10 is stated in the label
// alone. The edit also accepts typed text without a Number flag, so its content has to be parsed
// and checked.
const DialogTemplate kFlashTemplate{
    147, "Système flash\u00a0!", 160, 73,
    {
        {kNoId, Ctl::Static, "Entrez le nombre de numéros que\nvous désirez (entre 6 et 10)\u00a0:", {5, 5, 105, 16}},
        {IDC_PICK_COUNT, Ctl::Edit, "", {120, 7, 30, 14}, Border | TabStop | AutoHScroll},
        {IDC_PICK_ARROWS, Ctl::UpDown, "", {149, 7, 11, 14}, BuddyInt | AlignRight | ArrowKeys | Wrap},
        {IDC_CALCULATE, Ctl::DefPushButton, "Calculer", {55, 31, 50, 14}, TabStop},
        {IDC_FLASH_RESULT, Ctl::Edit, "", {5, 55, 150, 12}, Border | TabStop | Center | MultiLine | AutoHScroll},
        {kNoId, Ctl::Icon, nullptr, {15, 28, 20, 20}, None, 137},
        {kNoId, Ctl::Icon, nullptr, {125, 28, 20, 20}, None, 139},
    }};

// The lower part is the form of kFlashTemplate moved by 12 to the right and 70 down: the count
// edit goes from (120, 7) to (132, 77), the result from (5, 55) to (17, 125). Count, arrows and
// button even share their ids, which is possible because an id has to be unique only within its
// window. The result field has its own.
const DialogTemplate kPronosticTemplate{
    150, "Pronostic Tirelune", 190, 156,
    {
        {kNoId, Ctl::Static,
         "Ce pronostic tient compte des dernières sorties des\nnuméros et de leur nombre total d'apparitions…\n"
         "… sans oublier le «\u00a0hasard\u00a0».\nC'est pourquoi deux calculs consécutifs ne donnent\npas le même "
         "résultat, mais la plupart des\nnuméros se répéteront\u00a0!",
         {5, 5, 180, 55}, Center},
        {kNoId, Ctl::Static, "", {5, 65, 180, 85}},
        {kNoId, Ctl::Static, "Entrez le nombre de numéros que\nvous désirez (entre 6 et 10)\u00a0:", {17, 75, 105, 16}},
        {IDC_PICK_COUNT, Ctl::Edit, "", {132, 77, 30, 14}, Border | TabStop | AutoHScroll},
        {IDC_PICK_ARROWS, Ctl::UpDown, "", {161, 77, 11, 14}, BuddyInt | AlignRight | ArrowKeys | Wrap},
        {IDC_CALCULATE, Ctl::DefPushButton, "Calculer", {67, 101, 50, 14}, TabStop},
        {IDC_PROGNOSTIC_RESULT, Ctl::Edit, "", {17, 125, 150, 12}, Border | TabStop | Center | MultiLine | AutoHScroll},
        {kNoId, Ctl::Icon, nullptr, {27, 98, 20, 20}, None, 153},
        {kNoId, Ctl::Icon, nullptr, {137, 98, 20, 20}, None, 152},
    }};

// Laid out like kDrawList2008Template but narrower, 210 wide for a list of 200. NoSortHeader keeps
// the column heads from acting as buttons.
const DialogTemplate kDrawListTemplate{151, "Liste des tirages depuis 1976", 210, 310,
                                       {
                                           {IDC_DRAW_LIST, Ctl::ListView, "", {5, 5, 200, 300}, NoSortHeader | Border | TabStop},
                                       }};

// The height follows from the status line under the form, which begins at y 254 and is 26 high,
// plus 4 units of margin.
const DialogTemplate kManualEntryTemplate{154, "Mise à jour manuelle de vos données", 240, 284,
                                          ManualEntryControls()};

// The statistical analysis: the period, the verdict of the test, then the pages of figures.
const DialogTemplate kAnalysisTemplate{
    310,
    "Analyse statistique",
    400,
    340,
    {
        {kNoId, Ctl::GroupBox, "Période analysée", {5, 3, 390, 46}},
        {IDC_ANALYSIS_WHOLE, Ctl::AutoRadioButton, "&Tout l'historique", {12, 16, 100, 10}, TabStop | Group},
        {IDC_ANALYSIS_LAST_DRAWS, Ctl::AutoRadioButton, "Les «\u00a0n\u00a0» &derniers tirages\u00a0:", {12, 32, 100, 10}, TabStop},
        {IDC_ANALYSIS_DRAWS_EDIT, Ctl::Edit, "", {114, 30, 34, 12}, Border | TabStop | Number | AutoHScroll},
        {IDC_ANALYSIS_LAST_YEARS, Ctl::AutoRadioButton, "Les «\u00a0n\u00a0» dernières &années\u00a0:", {160, 16, 102, 10}, TabStop},
        {IDC_ANALYSIS_YEARS_EDIT, Ctl::Edit, "", {264, 14, 34, 12}, Border | TabStop | Number | AutoHScroll},
        {IDC_ANALYSIS_ONE_YEAR, Ctl::AutoRadioButton, "Une &seule année\u00a0:", {160, 32, 80, 10}, TabStop},
        {IDC_ANALYSIS_YEAR_COMBO, Ctl::ComboBox, "", {246, 30, 52, 120}, TabStop | VScroll | Sort},
        {IDC_ANALYSIS_COMPUTE, Ctl::DefPushButton, "&Calculer", {316, 22, 70, 15}, TabStop},
        {IDC_ANALYSIS_VERDICT, Ctl::Static, "", {5, 53, 390, 30}},
        {IDC_ANALYSIS_PAGES, Ctl::TabControl, "", {5, 86, 390, 228}, TabStop},
        {IDC_ANALYSIS_STATUS, Ctl::Static, "", {5, 321, 300, 10}},
        {2, Ctl::PushButton, "&Fermer", {335, 318, 60, 15}, TabStop},
    }};

// The pages fill the tab control's inside, about 387 x 212.
const DialogTemplate kAnalysisNumbersPage{
    311, "&Numéros", 387, 212,
    {
        {IDC_ANALYSIS_NUMBER_TABLE, Ctl::Table, "", {5, 5, 375, 184}, TabStop | Border},
        {IDC_ANALYSIS_Z_LEGEND, Ctl::Static, "", {5, 192, 375, 17}},
    }};

// A page has to keep the 387 x 212 of its siblings to fit the tab control. The 150 given for the
// combo box is, by the Windows convention, the height with its list open, so it may reach over the
// table that starts at y 22.
const DialogTemplate kAnalysisPairsPage{
    312, "&Paires", 387, 212,
    {
        {IDC_ANALYSIS_PAIRS_LABEL, Ctl::Static, "&Montrer les paires de\u00a0:", {5, 7, 78, 8}},
        {IDC_ANALYSIS_PAIRS_NUMBER, Ctl::ComboBox, "", {85, 5, 80, 150}, TabStop | VScroll},
        {IDC_ANALYSIS_PAIR_TABLE, Ctl::Table, "", {5, 22, 375, 167}, TabStop | Border},
        {IDC_ANALYSIS_PAIRS_NOTE, Ctl::Static, "", {5, 192, 375, 17}},
    }};

// The underlined letters must differ from those of the other pages' titles and of the surrounding
// window, as they are on screen together. T, D, A, S, C and F are taken by kAnalysisTemplate, N,
// P, V and G by the titles, which leaves J and U for this page.
const DialogTemplate kAnalysisGridPage{
    313, "&Votre grille", 387, 212,
    {
        {IDC_ANALYSIS_GRID_LABEL, Ctl::Static, "Numéros &joués\u00a0:", {5, 7, 60, 8}},
        {IDC_ANALYSIS_GRID_EDIT, Ctl::Edit, "", {66, 5, 244, 12}, Border | TabStop | AutoHScroll},
        {IDC_ANALYSIS_EVALUATE, Ctl::PushButton, "Éval&uer", {316, 4, 64, 14}, TabStop},
        {IDC_ANALYSIS_ODDS_TABLE, Ctl::Table, "", {5, 22, 375, 167}, TabStop | Border | NoSortHeader},
        {IDC_ANALYSIS_GRID_NOTE, Ctl::Static, "", {5, 192, 375, 17}},
    }};

// The two views exclude each other as one radio group, opened by the first. The chart is a Static
// area from y 22 to 209, the height that the table and the note share on the other pages.
const DialogTemplate kAnalysisChartPage{
    314, "&Graphique", 387, 212,
    {
        {IDC_ANALYSIS_COUNTS_VIEW, Ctl::AutoRadioButton, "&Histogramme des sorties", {5, 6, 100, 10}, TabStop | Group},
        {IDC_ANALYSIS_GAPS_VIEW, Ctl::AutoRadioButton, "Écarts actuels et ma&ximaux", {110, 6, 110, 10}, TabStop},
        {IDC_ANALYSIS_SAVE_CHART, Ctl::PushButton, "Enregistrer l'&image ...", {296, 4, 84, 14}, TabStop},
        {IDC_ANALYSIS_CHART, Ctl::Static, "", {5, 22, 375, 187}},
    }};

// The rows are 18 units apart, with each label 2 units lower than its field so that the texts line
// up. The TLS list has no Sort flag and keeps its choices in the order they are added, so code may
// go by position.
const DialogTemplate kFtpSettingsTemplate{
    300, "Serveur FTP", 260, 136,
    {
        {IDC_HOST_LABEL, Ctl::Static, "&Serveur (nom, et port au besoin)\u00a0:", {7, 9, 112, 8}},
        {IDC_HOST, Ctl::Edit, "", {122, 7, 131, 12}, Border | TabStop | AutoHScroll},
        {IDC_USER_LABEL, Ctl::Static, "&Compte (vide\u00a0: anonyme)\u00a0:", {7, 27, 112, 8}},
        {IDC_USER, Ctl::Edit, "", {122, 25, 131, 12}, Border | TabStop | AutoHScroll},
        {IDC_PASSWORD_LABEL, Ctl::Static, "&Mot de passe\u00a0:", {7, 45, 112, 8}},
        {IDC_PASSWORD, Ctl::Edit, "", {122, 43, 131, 12}, Border | TabStop | AutoHScroll},
        {IDC_TLS_LABEL, Ctl::Static, "C&hiffrement (TLS)\u00a0:", {7, 63, 112, 8}},
        {IDC_TLS, Ctl::ComboBox, "", {122, 61, 131, 60}, TabStop | VScroll},
        {IDC_FTP_STATUS, Ctl::Static, "", {7, 82, 246, 28}},
        {IDC_FTP_TEST, Ctl::PushButton, "&Tester", {7, 115, 55, 14}, TabStop},
        {1, Ctl::DefPushButton, "OK", {143, 115, 52, 14}, TabStop},
        {2, Ctl::PushButton, "Annuler", {201, 115, 52, 14}, TabStop},
    }};

// The one button has id 2 and is the default as well, so there is nothing to confirm and the
// window can only be cancelled by it. The bar is a Static of 206 x 8 and not a progress control,
// so its filling has to be drawn by the window's code.
const DialogTemplate kDownloadProgressTemplate{
    301, "Téléchargement", 220, 74,
    {
        {IDC_PROGRESS_FROM, Ctl::Static, "", {7, 7, 206, 18}},
        {IDC_PROGRESS_RECEIVED, Ctl::Static, "", {7, 29, 206, 12}},
        {IDC_PROGRESS_BAR, Ctl::Static, "", {7, 42, 206, 8}},
        {2, Ctl::DefPushButton, "Annuler", {85, 55, 50, 14}, TabStop},
    }};

// Built like kDownloadProgressTemplate, again with a Static as bar and cancelling as the single
// button. The text area is 28 high to take a message of more than one line.
const DialogTemplate kLockWaitTemplate{
    302, "Attente du fichier de données", 240, 72,
    {
        {IDC_LOCK_TEXT, Ctl::Static, "", {7, 7, 226, 28}},
        {IDC_LOCK_BAR, Ctl::Static, "", {7, 39, 226, 8}},
        {2, Ctl::DefPushButton, "Annuler", {95, 52, 50, 14}, TabStop},
    }};
// clang-format on

const std::vector<const DialogTemplate*>& AllTemplates() {
    // The 22 templates stand in ascending order of their numbers, from 100 to 406. The pointers
    // are valid at any time, but the objects behind them are constructed at program start, so the
    // initializer of a global in another source file should not read them. A template left out
    // here compiles without complaint and is simply absent from the list.
    static const std::vector<const DialogTemplate*> all = {
        &kAboutTemplate,           &kMainTemplate,         &kUpdateTemplate,
        &kFlashTemplate,           &kPronosticTemplate,    &kDrawListTemplate,
        &kManualEntryTemplate,     &kFtpSettingsTemplate,  &kDownloadProgressTemplate,
        &kLockWaitTemplate,        &kAnalysisTemplate,     &kAnalysisNumbersPage,
        &kAnalysisPairsPage,       &kAnalysisGridPage,     &kAnalysisChartPage,
        &kGame2008Template,        &kPick2008Template,     &kUpdate2008Template,
        &kManualEntry2008Template, &kDrawList2008Template, &kAnalysis2008Template,
        &kArchiveUrl2008Template};
    // Callers share this one list and get no copy; it is built on the first call and lasts until
    // the program ends.
    return all;
}
