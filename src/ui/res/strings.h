// The program's string table, addressed by number, in UTF-8.
#pragma once

#include <string>
#include <vector>

// The text of string id; empty for an id the table does not hold.
const std::string& LoadString(int id);
// Every id the table holds, ascending.
std::vector<int> StringIds();

// printf-style formatting of a table string ("%s", "%i").
template <class... Args>
std::string FormatString(int id, Args... args);

// The format attribute has GCC check the arguments against a literal format, counting the format
// as parameter 1 and the values from 2. Values pass through C varargs, so text must come as a char
// pointer, not as a std::string.
std::string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The pack goes on unchanged to C varargs, so number, order and types of args must fit the
// conversions in the table text. Changing a %s or %i in the table means checking the callers that
// use the id.
template <class... Args>
std::string FormatString(int id, Args... args) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-security"
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    // The format is known only at run time, so GCC cannot check it and would warn here. The push
    // and pop around this line keep the two warnings active for the rest of the including file.
    return FormatText(LoadString(id).c_str(), args...);
#pragma GCC diagnostic pop
}

// String ids used by name in the code.
enum StringId : int {
    // The values are keys into the string table, so a new name needs an unused number and an
    // existing one must keep its own. The enum is unscoped over int, which lets a name go to
    // LoadString without a cast.
    IDS_FILE_NOT_FOUND = 102,
    IDS_YEARS_RANGE = 106,
    IDS_DRAWS_RANGE = 107,
    IDS_YEAR_RANGE = 108,
    IDS_DEFAULT_SOURCE = 115,
    IDS_DATE_FORMAT = 116,
    IDS_NO_DATA = 117,
    IDS_CONFIRM_REFRESH = 122,
    IDS_UPDATE_DONE = 124,
    IDS_IGNORE_REFRESH = 133,
    IDS_DOWNLOAD_FAILED = 140,
    IDS_BAD_COMPLEMENTARY = 143,
    IDS_NOT_DRAW_DAY = 144,
    IDS_COMPLEMENTARY_TWICE = 145,
    IDS_CANNOT_WRITE = 147,
    IDS_BROWSER_START = 149,
    IDS_BROWSER_SETTING = 150,
    IDS_SKIPPED_LINES = 160,
    IDS_SAVE_FAILED = 161,
    IDS_PRODUCT_LINE = 162,
    IDS_COPY = 220,
    IDS_EXPORT_CSV = 221,
    IDS_EXPORT_CSV_TITLE = 222,
    IDS_CSV_FILTER = 223,
    IDS_EXPORT_FAILED = 224,
    IDS_MENU_FILE = 200,
    IDS_MENU_IMPORT = 201,
    IDS_MENU_UPDATE = 202,
    IDS_MENU_QUIT = 203,
    IDS_MENU_TOOLS = 204,
    IDS_MENU_FTP = 205,
    IDS_MENU_HELP = 206,
    IDS_MENU_GUIDE = 207,
    IDS_MENU_ABOUT = 208,
    // Listed with the menu names, but its number lies outside their run of 200 to 208.
    IDS_MENU_ANALYSIS = 163,
    IDS_IMPORT_CAPTION = 209,
    IDS_IMPORT_FILTER = 210,
    IDS_IMPORT_DONE = 211,
    IDS_IMPORT_BAD_LINE = 212,
    IDS_IMPORT_FAILED = 213,
    IDS_SHIPPED_ASK = 214,
    IDS_SHIPPED_MISSING = 215,
    IDS_SHIPPED_WRITE = 216,
    IDS_GUIDE_MISSING = 217,
    IDS_TIP_IMPORT = 218,
    IDS_TIP_SHIPPED = 219,
    IDS_DRAW_ALREADY_SAVED = 190,
    IDS_DRAW_OLDER_THAN_FILE = 191,
    IDS_FIRST_DRAW = 192,
    IDS_SECOND_DRAW = 193,
    IDS_FEWER_DRAWS = 170,
    IDS_DOWNLOAD_FROM = 171,
    IDS_DOWNLOAD_CONNECTING = 172,
    IDS_DOWNLOAD_RECEIVED = 173,
    IDS_DOWNLOAD_RECEIVED_OF = 174,
    IDS_TIP_DOWNLOAD_CANCEL = 175,
    IDS_TIP_FTP_HOST = 176,
    IDS_TIP_FTP_USER = 177,
    IDS_TIP_FTP_PASSWORD = 178,
    IDS_TIP_FTP_TLS = 179,
    IDS_TIP_FTP_TEST = 180,
    IDS_TLS_ALWAYS = 181,
    IDS_TLS_OFFERED = 182,
    IDS_TLS_NEVER = 183,
    IDS_FTP_TESTING = 184,
    IDS_FTP_TEST_OK = 185,
    IDS_FTP_BAD_HOST = 186,
    IDS_KEYRING_WRITE_FAILED = 187,
    IDS_FTP_PASSWORD_KEPT = 188,
    IDS_OUT_OF_MEMORY = 195,
    IDS_SOURCE_IS_DIRECTORY = 196,
    IDS_SOURCE_NOT_REGULAR = 197,
    // Numbers from 290 on continue after a gap; the list is grouped by use, not sorted by value.
    IDS_NO_FTP_SERVER = 290,
    IDS_TLS_ALWAYS_SAYS = 291,
    IDS_TLS_OFFERED_SAYS = 292,
    IDS_TLS_NEVER_SAYS = 293,
    IDS_DRAW_SAVED = 294,
    IDS_DRAW_SAVED_COUNT = 295,
    IDS_IMPORT_ASK = 296,
    IDS_ASK_STORE_PASSWORD = 297,
};
