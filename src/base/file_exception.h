// A failure of a file: it cannot be opened, locked, written, replaced or closed.
#pragma once

#include <stdexcept>
#include <string>

#include "base/result.h"

// What was being done to the file.
enum class FileAction {
    Open,
    Lock,
    InUse,
    Read,
    NotRegular,
    CreateTemporary,
    SetPermissions,
    Write,
    Replace,
    Close
};

class CFileException : public std::runtime_error {
public:
    // osError: the errno of the failing call, 0 when there is none.
    CFileException(std::string fileName, FileAction action, int osError, const std::string& what)
        : std::runtime_error(what), fileName_(std::move(fileName)), action_(action), osError_(osError) {}
    const std::string& FileName() const { return fileName_; }
    FileAction Action() const { return action_; }
    int OsError() const { return osError_; }

private:
    std::string fileName_;
    FileAction action_;
    int osError_;
};

// A file's failure as a value: kind, file and osError.
using FileError = CoreError<FileAction>;
inline FileError FileErrorOf(FileAction action, std::string file, int osError) {
    FileError error;
    error.kind = action;
    error.file = std::move(file);
    error.osError = osError;
    return error;
}
inline FileError FileErrorOf(const CFileException& e) {
    return FileErrorOf(e.Action(), e.FileName(), e.OsError());
}
