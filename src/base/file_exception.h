// A failure of a file: it cannot be opened, locked, written, replaced or closed.
#pragma once

#include <stdexcept>
#include <string>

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
