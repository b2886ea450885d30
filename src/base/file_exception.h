// A failure of a file: it cannot be opened, locked, written, replaced or closed.
#pragma once

#include <stdexcept>
#include <string>

class CFileException : public std::runtime_error {
public:
    // osError: the errno of the failing call, 0 when there is none.
    CFileException(std::string fileName, int osError, const std::string& what)
        : std::runtime_error(what), fileName_(std::move(fileName)), osError_(osError) {}
    const std::string& FileName() const { return fileName_; }
    int OsError() const { return osError_; }

private:
    std::string fileName_;
    int osError_;
};
