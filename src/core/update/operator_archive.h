// The operator's archive as it is published: a CSV file, or a zip holding one CSV member. The
// zip goes through libzip and is refused, with its cause, when anything in it could be more
// than that one text: a path in a member's name, several CSV files, an encrypted member, or
// members that expand beyond the cap.
#pragma once

#include <string>
#include <string_view>

#include "base/result.h"

// 64 MiB: the file, and what its members expand to.
inline constexpr long long kArchiveMaxBytes = 64LL * 1024 * 1024;

struct ArchiveFileError {
    enum class Kind {
        Unreadable,      // the file cannot be opened or read (osError)
        NotRegular,      // a folder, a FIFO, a device
        FileTooLarge,    // the file itself is over the cap
        Corrupt,         // not a zip that libzip can read whole (detail: libzip's words)
        MemberTooLarge,  // a member declares, or expands to, more than the cap
        PathInName,      // a member's name holds a folder ("../x", "/x", "a/b.csv")
        SeveralCsv,      // more than one CSV member
        NoCsv,           // no CSV member
        Encrypted,       // an encrypted member
    };
    Kind kind = Kind::Corrupt;
    std::string file;    // the archive as given, or the address it came from
    std::string member;  // the member at fault, when one is
    std::string detail;
    long long limit = 0;  // the cap, for the sizes
    int osError = 0;      // errno, for Unreadable
};

// Whether bytes start as a zip archive does.
bool LooksLikeZip(std::string_view bytes);

// The text of the one CSV member of the zip archive bytes; name is the archive's, for the error.
Result<std::string, ArchiveFileError> CsvFromZip(std::string_view bytes, const std::string& name,
                                                 long long maxBytes = kArchiveMaxBytes);

// The archive file's CSV text: the file as it is, or its zip's CSV member. Only a regular file
// of at most maxBytes is read.
Result<std::string, ArchiveFileError> CsvOfArchiveFile(const std::string& path,
                                                       long long maxBytes = kArchiveMaxBytes);
