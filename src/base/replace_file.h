// A new version of a file, written to a temporary file in the same directory and renamed over
// the old one only once complete: a failure at any point leaves the old file as it was. And the
// checks of what may be read or replaced: regular files only, bounded reads.
#pragma once

#include <cstddef>
#include <string>

#include "base/file_exception.h"
#include "base/result.h"

// The file that replacing path replaces: path itself when it is a regular file or absent, or
// the regular file a symbolic link leads to. A folder, a FIFO, a device, a socket, a broken or
// looping link is refused.
Result<std::string, FileError> ReplacementTarget(const std::string& path);

// The whole content of path, a regular file of at most maxBytes; anything else is refused
// without being opened (a FIFO would block, a device never end).
Result<std::string, FileError> ReadRegularFile(const std::string& path, std::size_t maxBytes);

// Where the file that a replacement put aside is kept: "<target>.bak".
std::string PreviousPath(const std::string& target);

// Swaps the file at target (a regular file, or absent) with its previous version
// PreviousPath(target), in one step where the system allows it.
Result<void, FileError> SwapWithPrevious(const std::string& target);

class CReplacementFile {
public:
    // Creates the temporary file; throws CFileException when the target may not be replaced
    // (see ReplacementTarget) or the directory refuses it. A target that is a symbolic link has
    // the file it points to replaced.
    explicit CReplacementFile(const std::string& targetPath);
    // Removes the temporary file unless Commit() succeeded.
    ~CReplacementFile();
    CReplacementFile(const CReplacementFile&) = delete;
    CReplacementFile& operator=(const CReplacementFile&) = delete;

    // The file replaced is kept as PreviousPath(target), in place of the one kept before.
    void KeepPrevious() { keepPrevious_ = true; }

    // Writes all of data; false with errno set on failure (disk full, size limit).
    bool Write(const char* data, std::size_t size);
    // Flushes the data to disk, gives it the old file's owner, group and permissions and puts
    // it in place; throws CFileException on failure.
    void Commit();

    const std::string& TargetPath() const { return target_; }
    // Removes the temporary files of earlier replacements of targetPath that their process left
    // behind (killed before it could clean up); those of a live process are kept.
    static void RemoveStale(const std::string& targetPath);
    const std::string& TempPath() const { return temp_; }

private:
    void PutPreviousAside();

    std::string target_;
    std::string temp_;
    int fd_ = -1;
    bool committed_ = false;
    bool keepPrevious_ = false;
};
