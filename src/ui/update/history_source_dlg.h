// The ways to a whole new history file besides the download: the lottery operator's archive,
// and the complete history shipped with the program. Both replace the history file as the
// program resolves it, atomically, and tell the outcome in a message box.
#pragma once

#include <string>

#include "core/update/shipped_history.h"

// Asks for the archive (*.csv), imports it and tells the result or the fault. True when the
// history file was replaced.
bool ImportArchiveCommand();

// Puts the shipped history in place of the history file; a file holding lines the shipped
// history lacks is replaced only when the user says Yes (No being the default). True when the
// history file was replaced.
bool ShippedHistoryCommand(const std::string& shippedPath = ShippedHistoryPath());

// "Revenir à l'historique précédent ...": asks, then swaps the history file with the version
// its last replacement kept. True when the history file changed.
bool RestorePreviousCommand();
