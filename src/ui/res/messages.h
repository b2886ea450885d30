// The window's words for what the core reports as values: the loader's failures, the refused
// periods and limits, the download's causes and the keyring's questions.
#pragma once

#include <string>

#include "base/file_exception.h"
#include "base/result.h"
#include "core/history/history.h"
#include "core/stats/statistics.h"
#include "core/update/download.h"
#include "core/update/import.h"
#include "core/update/operator_archive.h"
#include "core/update/web_fetch.h"
#include "core/update/web_update.h"

// Message 102, with the reason when the name is no regular file, or message 195.
std::string LoadFailureText(const LoadError& error);
// Shows LoadFailureText in the box the window uses for it.
void ShowLoadFailure(const LoadError& error);
// The window's load: the history, or the failure's message box and false.
bool LoadHistoryAndSay(CHistory& history, bool reloading);
// The second half of LoadHistoryAndSay, for a load made beforehand.
bool SayLoadResult(const LoadResult& loaded);
// Message 160 after a load that left lines out; empty when none was.
std::string SkippedLinesText(const CHistory& history);
// A file's name made absolute against the current directory: where it is looked for.
std::string FullFileName(const std::string& name);
// Message 147: the history file could not be written, with its full name.
std::string CannotWriteHistoryText(const std::string& name);

// Messages 107, 106 and 108 of a refused "last n draws", "last n years" and year.
std::string DrawsRangeText(const OutOfRange& range);
std::string YearsRangeText(const OutOfRange& range);
std::string YearRangeText(const OutOfRange& range);
// The one of the three for the period's mode.
std::string PeriodRefusalText(PeriodMode mode, const OutOfRange& range);

// 1234567 as "1 234 567" (with no-break spaces).
std::string GroupThousands(long long n);
// Cents as French euros: -123456 as "-1 234,56 €" (no-break spaces).
std::string EurosText(long long cents);
// A ratio as a French percentage with two decimals: 0.413 as "41,30 %" (no-break space).
std::string PercentText(double ratio);
// libcurl's result code in French words.
std::string CurlCause(int curlCode);
// What is wrong with a file, in one sentence.
// An errno value in French words, for the causes the window shows.
std::string SystemErrorText(int error);
std::string FileErrorText(const FileError& error);
// A draw as "05/07/2000 (3 - 8 - 17 - 22 - 30 - 41, complémentaire 9)".
std::string DrawKeyText(const DrawKey& draw);
// The question asked before a received file that does not extend the history replaces it.
std::string RewriteQuestion(const DownloadError& error);
// Why a text is no FtpHost, as the end of a sentence.
std::string HostProblemText(HostProblem problem);
// The cause of a failed download in one line.
std::string DownloadFailureCause(const DownloadError& error);

// Why the operator's archive (a CSV, or a zip holding it) was refused, in one sentence.
std::string ArchiveRefusalText(const ArchiveFileError& error);
// Why the fetch of the operator's archive failed; a moved address says so, with the address
// tried and where to set another.
std::string WebFetchFailureCause(const FetchError& error);
// Why the update from the operator's site failed, as WebFetchFailureCause for a fetch.
std::string WebUpdateFailureCause(const UpdateError& error);
// What an update did: the draws added and the newest one's date, or that the history was
// up to date already.
std::string WebUpdateDoneText(const UpdateSummary& summary);
// The question before the past is rewritten as the archive tells it (default: No).
std::string WebUpdatePastChangedQuestion(const UpdateSummary& summary);
// What failed with a file, in one sentence.
std::string FileFailureCause(const FileError& error);

// The cause of a failed import in one sentence (the line, when there is one, said apart).
std::string ImportFailureCause(const ImportError& error);
// Message 212 or 213 for the archive named name.
std::string ImportFailureText(const std::string& name, const ImportError& error);

// Whether the user wants a password that the server took kept in the keyring.
bool AskToStorePassword();
// The keyring would not keep it.
void SayPasswordNotStored();
