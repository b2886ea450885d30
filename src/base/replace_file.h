// A new version of a file, written to a temporary file in the same directory and renamed over
// the old one only once complete: a failure at any point leaves the old file as it was.
#pragma once

#include <cstddef>
#include <string>

#include "base/file_exception.h"

class CReplacementFile {
public:
    // Creates the temporary file; throws CFileException when the directory refuses it. A
    // target that is a symbolic link has the file it points to replaced.
    explicit CReplacementFile(const std::string& targetPath);
    // Removes the temporary file unless Commit() succeeded.
    ~CReplacementFile();
    CReplacementFile(const CReplacementFile&) = delete;
    CReplacementFile& operator=(const CReplacementFile&) = delete;

    // Writes all of data; false with errno set on failure (disk full, size limit).
    bool Write(const char* data, std::size_t size);
    // Flushes the data to disk, gives it the old file's permissions and puts it in place;
    // throws CFileException on failure.
    void Commit();

    const std::string& TargetPath() const { return target_; }
    // Removes the temporary files of earlier replacements of targetPath that their process left
    // behind (killed before it could clean up); those of a live process are kept.
    static void RemoveStale(const std::string& targetPath);
    const std::string& TempPath() const { return temp_; }

private:
    std::string target_;
    std::string temp_;
    int fd_ = -1;
    bool committed_ = false;
};
