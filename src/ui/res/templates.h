// The dialog templates of the program, by resource number.
#pragma once

#include "ui/framework/dialog_template.h"

extern const DialogTemplate kAboutTemplate;             // 100
extern const DialogTemplate kMainTemplate;              // 102
extern const DialogTemplate kUpdateTemplate;            // 141
extern const DialogTemplate kFlashTemplate;             // 147
extern const DialogTemplate kPronosticTemplate;         // 150
extern const DialogTemplate kDrawListTemplate;          // 151
extern const DialogTemplate kManualEntryTemplate;       // 154
extern const DialogTemplate kFtpSettingsTemplate;       // 300
extern const DialogTemplate kDownloadProgressTemplate;  // 301
extern const DialogTemplate kLockWaitTemplate;          // 302
extern const DialogTemplate kAnalysisTemplate;          // 310
// Its pages: the numbers, the pairs, the grid and the chart.
extern const DialogTemplate kAnalysisNumbersPage;      // 311
extern const DialogTemplate kAnalysisPairsPage;        // 312
extern const DialogTemplate kAnalysisGridPage;         // 313
extern const DialogTemplate kAnalysisChartPage;        // 314
extern const DialogTemplate kGame2008Template;         // 400
extern const DialogTemplate kPick2008Template;         // 401
extern const DialogTemplate kUpdate2008Template;       // 402
extern const DialogTemplate kManualEntry2008Template;  // 403
extern const DialogTemplate kDrawList2008Template;     // 404
extern const DialogTemplate kAnalysis2008Template;     // 405
extern const DialogTemplate kArchiveUrl2008Template;   // 406

// Every template above, for the checks that go over all of them.
const std::vector<const DialogTemplate*>& AllTemplates();

// Control ids, named once by template; the number is the control's own. A control that is the
// same in two templates (the grid, "Site Web") has one name.

// Main window, 102.
enum : int {
    IDC_NUMBER_TABLE = 1000,
    IDC_CHECK_GRID = 1018,    // "&Valider"
    IDC_RESTORE_GRID = 1019,  // "Rest&aurer"
    IDC_WIN_LIST = 1048,
    IDC_IGNORE_LAST_TWO = 1049,
    IDC_MOST = 1100,        // "Les plus"
    IDC_LEAST = 1101,       // "Les moins"
    IDC_RECENT = 1102,      // "Récents"
    IDC_OLDEST = 1103,      // "Anciens"
    IDC_CLEAR_GRID = 1104,  // "E&ffacer"
    IDC_PERIOD_DRAWS = 1105,
    IDC_MODE_LAST_DRAWS = 1107,
    IDC_MODE_LAST_YEARS = 1108,
    IDC_MODE_ONE_YEAR = 1109,
    IDC_PERIOD_YEARS = 1110,
    IDC_YEAR_COMBO = 1111,
    IDC_GO = 1112,
    IDC_RESULT_TABLE = 1113,
    IDC_UPDATE = 1126,  // "Mise à jour de vos &données"
    IDC_REFRESH = 1127,
    IDC_INFORMATION = 1128,
    IDC_DRAWS = 1129,  // "&Tirages"
    IDC_USE_LAST_DRAWS = 1132,
    IDC_LAST_DRAWS = 1133,
    IDC_SAVE = 1134,  // "&Enregistrer"
    IDC_PROGNOSTIC = 1135,
    IDC_FLASH = 1136,
    IDC_WEB_SITE = 1161,  // "Site Web", also in the about box
};

// About box, 100.
enum : int {
    IDC_FIRST_DATE = 1115,
    IDC_LAST_DATE = 1116,
    IDC_TOTAL_DRAWS = 1105,
    IDC_PRODUCT_LINE = 1162,
    IDC_WEB_LINE = 1163,
    IDC_MAIL_LINE = 1164,
};

// Update, 141.
enum : int {
    IDC_DOWNLOAD = 1125,
    IDC_MANUAL_ENTRY = 1153,
    IDC_WEB_SENTENCE = 1165,
    IDC_SUPPORT_SENTENCE = 1166,
    IDC_IMPORT = 1167,
    IDC_SHIPPED_HISTORY = 1168,
    IDC_FTP_SETTINGS = 1169,
};

// Both pickers, 147 and 150: the count field, its arrows and "Calculer"; each its own result.
enum : int {
    IDC_CALCULATE = 1112,
    IDC_PICK_COUNT = 1137,
    IDC_PICK_ARROWS = 1139,
    IDC_FLASH_RESULT = 1143,
    IDC_PROGNOSTIC_RESULT = 1146,
};

// Draw list, 151.
enum : int { IDC_DRAW_LIST = 1147 };

// Manual entry, 154 (1 is "Enregistrer et fermer", 2 "Annuler").
enum : int {
    IDC_SAVE_DRAW = 3,  // "Enregistrer ce tirage"
    IDC_CALENDAR = 1155,
    IDC_FIRST_DRAW = 1156,
    IDC_SECOND_DRAW = 1157,
    IDC_COMPLEMENTARY = 1158,
    IDC_CLEAR_ENTRY = 1159,
    IDC_ENTRY_STATUS = 1170,  // which draw was saved last, and how many the file holds
};

// FTP server, 300.
enum : int {
    IDC_HOST_LABEL = 3000,
    IDC_HOST = 3001,
    IDC_USER_LABEL = 3002,
    IDC_USER = 3003,
    IDC_PASSWORD_LABEL = 3004,
    IDC_PASSWORD = 3005,
    IDC_TLS_LABEL = 3006,
    IDC_TLS = 3007,
    IDC_FTP_STATUS = 3008,
    IDC_FTP_TEST = 3009,
};

// Download progress, 301.
enum : int {
    IDC_PROGRESS_FROM = 3010,
    IDC_PROGRESS_RECEIVED = 3011,
    IDC_PROGRESS_BAR = 3012,
};

// Waiting for the history's lock, 302.
enum : int {
    IDC_LOCK_TEXT = 3020,
    IDC_LOCK_BAR = 3021,
};

// Statistical analysis, 310, and its pages 311 to 314.
enum : int {
    IDC_ANALYSIS_WHOLE = 3101,
    IDC_ANALYSIS_LAST_DRAWS = 3102,
    IDC_ANALYSIS_LAST_YEARS = 3103,
    IDC_ANALYSIS_ONE_YEAR = 3104,
    IDC_ANALYSIS_DRAWS_EDIT = 3105,
    IDC_ANALYSIS_YEARS_EDIT = 3106,
    IDC_ANALYSIS_YEAR_COMBO = 3107,
    IDC_ANALYSIS_COMPUTE = 3108,
    IDC_ANALYSIS_VERDICT = 3109,
    IDC_ANALYSIS_PAGES = 3110,
    IDC_ANALYSIS_STATUS = 3111,
    IDC_ANALYSIS_NUMBER_TABLE = 3112,
    IDC_ANALYSIS_Z_LEGEND = 3113,
    IDC_ANALYSIS_PAIRS_LABEL = 3114,  // "&Montrer les paires de :"
    IDC_ANALYSIS_PAIRS_NUMBER = 3115,
    IDC_ANALYSIS_PAIR_TABLE = 3116,
    IDC_ANALYSIS_PAIRS_NOTE = 3117,
    IDC_ANALYSIS_GRID_LABEL = 3118,  // "Numéros &joués :"
    IDC_ANALYSIS_GRID_EDIT = 3119,
    IDC_ANALYSIS_EVALUATE = 3120,
    IDC_ANALYSIS_ODDS_TABLE = 3121,
    IDC_ANALYSIS_GRID_NOTE = 3122,
    IDC_ANALYSIS_COUNTS_VIEW = 3123,  // "&Histogramme des sorties"
    IDC_ANALYSIS_GAPS_VIEW = 3124,
    IDC_ANALYSIS_SAVE_CHART = 3125,
    IDC_ANALYSIS_CHART = 3126,  // the chart, built by the dialog in its place
};

// The window of the game since 2008, 400.
enum : int {
    IDC_G8_WHOLE = 4001,
    IDC_G8_LAST_DRAWS = 4002,
    IDC_G8_DRAWS_EDIT = 4003,
    IDC_G8_LAST_YEARS = 4004,
    IDC_G8_YEARS_EDIT = 4005,
    IDC_G8_ONE_YEAR = 4006,
    IDC_G8_YEAR_COMBO = 4007,
    IDC_G8_APPLY = 4008,
    IDC_G8_PERIOD_TEXT = 4009,
    IDC_G8_MOST = 4010,
    IDC_G8_LEAST = 4011,
    IDC_G8_RECENT = 4012,
    IDC_G8_OLDEST = 4013,
    IDC_G8_NUMBERS = 4014,
    IDC_G8_CHANCES = 4015,
    IDC_G8_SECOND = 4016,
    IDC_G8_CHECK = 4017,
    IDC_G8_CLEAR = 4018,
    IDC_G8_FLASH = 4019,
    IDC_G8_PROGNOSTIC = 4020,
    IDC_G8_COMBINATIONS = 4021,
    IDC_G8_GRID_TEXT = 4022,
    IDC_G8_UPDATE = 4023,
    IDC_G8_DRAW_LIST = 4024,
    IDC_G8_SECOND_TEXT = 4025,
    IDC_G8_SECOND_DRAW = 4026,
    IDC_G8_GAINS_TEXT = 4027,
    IDC_G8_WINS = 4028,
};

// The pick of the game since 2008, 401 (IDC_CALCULATE as in both pickers).
enum : int {
    IDC_P8_COUNT = 4030,
    IDC_P8_CHANCES = 4031,
    IDC_P8_RESULT = 4032,
    IDC_P8_TO_GRID = 4033,
    IDC_P8_NOTE = 4034,
    IDC_P8_COUNT_LABEL = 4035,
    IDC_P8_CHANCES_LABEL = 4036,
};

// Upkeep of the game since 2008, 402.
enum : int {
    IDC_U8_IMPORT = 4040,
    IDC_U8_SHIPPED = 4041,
    IDC_U8_MANUAL = 4042,
    IDC_U8_LIST = 4043,
    IDC_U8_DOWNLOAD = 4044,
    IDC_U8_STATUS = 4045,
    IDC_U8_WEB = 4046,
};

// Manual entry of the game since 2008, 403 (1 "Enregistrer", 2 "Fermer").
enum : int {
    IDC_M8_CALENDAR = 4050,
    IDC_M8_NUMBERS = 4051,
    IDC_M8_CHANCE = 4052,
    IDC_M8_SECOND = 4053,
    IDC_M8_SECOND_LABEL = 4054,
    IDC_M8_NUMBERS_LABEL = 4055,
    IDC_M8_CHANCE_LABEL = 4056,
};

// Analysis of the game since 2008, 405.
enum : int {
    IDC_A8_PERIOD = 4070,
    IDC_A8_VERDICT = 4071,
    IDC_A8_PAGES = 4072,
};

// Draw list of the game since 2008, 404.
enum : int { IDC_L8_LIST = 4060 };

// Address of the operator's archive, 406.
enum : int {
    IDC_W8_URL_LABEL = 4080,
    IDC_W8_URL = 4081,
    IDC_W8_TEST = 4082,
    IDC_W8_RESULT = 4083,
};

// Boxes of the grid of the game since 2008: number k (1..49), chance number c (1..10).
constexpr int Grid2008BoxId(int k) {
    return 4100 + k;
}
constexpr int Chance2008BoxId(int c) {
    return 4160 + c;
}

// Id of the grid box of number k (1..49), the same in the main window and the manual entry.
constexpr int GridBoxId(int k) {
    return k <= 19 ? 1028 + k : 1037 + k;
}
