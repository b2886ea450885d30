// Dialog templates as data: a caption, a size in dialog units and the controls in tab order.
#pragma once

#include <initializer_list>
#include <vector>

enum class Ctl {
    PushButton,
    DefPushButton,
    AutoCheckBox,
    AutoRadioButton,
    Edit,
    Static,
    GroupBox,
    Icon,
    ListView,
    ComboBox,
    UpDown,
    MonthCalendar,
    TabControl,  // one page per template given to the dialog with SetPages
    Table,       // rows of a model the dialog gives: one tab stop, the arrows move inside
};

namespace Style {
enum : unsigned {
    None = 0,
    TabStop = 1u << 0,
    Group = 1u << 1,  // starts a tab group (and a group of radio buttons)
    Disabled = 1u << 2,
    Border = 1u << 3,
    Number = 1u << 4,  // edit: digits only
    MultiLine = 1u << 5,
    AutoHScroll = 1u << 6,
    Center = 1u << 7,  // text centred horizontally
    Right = 1u << 8,   // text (or a group box title) to the right
    VCenter = 1u << 9,
    PushLike = 1u << 10,  // a check box drawn as a push button
    NoTabStop = 1u << 11,
    Top = 1u << 12,  // text aligned to the top
    ShowSelAlways = 1u << 13,
    NoSortHeader = 1u << 14,  // list view or table: headers cannot be clicked
    Sort = 1u << 15,          // combo box: entries sorted
    VScroll = 1u << 16,
    BuddyInt = 1u << 17,    // up-down: writes its position into the preceding control
    AlignRight = 1u << 18,  // up-down: sits at the buddy's right
    Wrap = 1u << 19,        // up-down: wraps from one bound to the other
    ArrowKeys = 1u << 20,
    RealSize = 1u << 21,  // icon: shown at the picture's own size
    Sunken = 1u << 22,
    NoPrefix = 1u << 23,  // static: "&" is shown, not a mnemonic
    NoToday = 1u << 24,   // calendar: no line for the current date
};
}  // namespace Style

constexpr int kNoId = -1;

struct DlgRect {
    int x, y, w, h;
};

struct ControlTemplate {
    int id;
    Ctl kind;
    const char* text;  // UTF-8; for an icon, unused
    DlgRect rect;      // dialog units
    unsigned style = Style::None;
    int resource = 0;  // icon resource id
};

namespace DialogStyle {
enum : unsigned {
    None = 0,
    MinimizeBox = 1u << 0,
};
}

// A dialog, or a page of a tab control (its caption is the tab's title, its controls are placed
// from the page's corner and belong to the dialog, their ids unique across its pages).
struct DialogTemplate {
    int id;
    const char* caption;
    int width, height;  // dialog units
    std::vector<ControlTemplate> controls;
    unsigned style = DialogStyle::None;
};

// Dialog units to pixels with the base units of the dialog font (6 x 13), rounded as
// MulDiv rounds.
int MulDiv(int number, int numerator, int denominator);
inline int DluToPixelsX(int du) {
    return MulDiv(du, 6, 4);
}
inline int DluToPixelsY(int du) {
    return MulDiv(du, 13, 8);
}
