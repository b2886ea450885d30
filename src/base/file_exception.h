// A failure of a file: it cannot be opened, locked, written, replaced or closed, or it is not a
// file the program may read or replace. The kind is typed so that each front end words it.
#pragma once

#include <stdexcept>
#include <string>

enum class FileFault {
    None,
    CannotOpen,       // missing where it must exist, or refused by the system
    Directory,        // the name is a folder's
    Fifo,             // a named pipe: a read would wait for a writer
    Device,           // a character or block device
    Socket,           // a local socket
    NotRegular,       // any other kind of file that is not a regular one
    BrokenLink,       // a symbolic link to nothing
    LoopingLink,      // symbolic links that lead back to themselves
    TooLarge,         // larger than the bound of what is read (limit)
    ReadFailed,       // opened, then a read failed
    CannotWrite,      // a write, a flush or a close failed (disk full ...)
    CannotReplace,    // the new file could not be put in place
    CannotKeepOwner,  // the replacement could not be given the old file's owner or group
    Busy,             // another writer held the history's lock past the wait
    Cancelled,        // the user stopped the wait for the lock
    NoPrevious,       // no previous history (<name>.bak) to go back to
};

struct FileError {
    FileFault fault = FileFault::None;
    std::string fileName;
    int osError = 0;      // errno of the failing call, 0 when there is none
    long long limit = 0;  // the bound, for TooLarge
};

// The failure in plain English, for logs and the companion: "loto: is a FIFO".
std::string DescribeFileError(const FileError& error);

class CFileException : public std::runtime_error {
public:
    // osError: the errno of the failing call, 0 when there is none.
    CFileException(std::string fileName, int osError, const std::string& what)
        : std::runtime_error(what), error_{FileFault::CannotWrite, std::move(fileName), osError, 0} {}
    explicit CFileException(FileError error)
        : std::runtime_error(DescribeFileError(error)), error_(std::move(error)) {}
    const std::string& FileName() const { return error_.fileName; }
    int OsError() const { return error_.osError; }
    const FileError& Error() const { return error_; }

private:
    FileError error_;
};
