/*
 * Hands the base dialog class a fixed template titled "Serveur FTP", with a default OK button and
 * an Annuler button.
 */
#include "update/ftp_settings_dlg.h"

namespace {

const DialogTemplate kFtpSettingsTemplate{
    300,
    "Serveur FTP",
    200,
    60,
    {
        {1, Ctl::DefPushButton, "OK", {40, 38, 50, 14}, Style::TabStop},
        {2, Ctl::PushButton, "Annuler", {110, 38, 50, 14}, Style::TabStop},
    }};

}  // namespace

CFtpSettingsDlg::CFtpSettingsDlg(QWidget* parent) : CDialog(kFtpSettingsTemplate, parent) {}
