// The dialog templates of the program, by resource number.
#pragma once

#include "framework/dialog_template.h"

extern const DialogTemplate kAboutTemplate;             // 100
extern const DialogTemplate kMainTemplate;              // 102
extern const DialogTemplate kUpdateTemplate;            // 141
extern const DialogTemplate kFlashTemplate;             // 147
extern const DialogTemplate kPronosticTemplate;         // 150
extern const DialogTemplate kDrawListTemplate;          // 151
extern const DialogTemplate kManualEntryTemplate;       // 154
extern const DialogTemplate kFtpSettingsTemplate;       // 300
extern const DialogTemplate kDownloadProgressTemplate;  // 301

// Id of the grid box of number k (1..49), the same in the main window and the manual entry.
constexpr int GridBoxId(int k) {
    return k <= 19 ? 1028 + k : 1037 + k;
}
