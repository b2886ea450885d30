// Reading a history file line by line: regular files only, lines of at most 4,096 bytes, any
// of LF, CR LF or a lone CR as line end. Shared by the loaders of both games.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "core/history/history.h"

namespace history_file {

// Why a history file could not be read at all.
enum class FileProblem { None, CannotOpen, Directory, NotRegular, ReadFailed };

inline LoadError LoadErrorOf(LoadFailure kind, std::string file, int osError = 0) {
    LoadError error;
    error.kind = kind;
    error.file = std::move(file);
    error.osError = osError;
    return error;
}

inline LoadFailure KindOf(FileProblem problem) {
    switch (problem) {
        case FileProblem::Directory:
            return LoadFailure::Directory;
        case FileProblem::NotRegular:
            return LoadFailure::NotRegular;
        case FileProblem::ReadFailed:
            return LoadFailure::ReadFailed;
        default:
            return LoadFailure::CannotOpen;
    }
}

// The longest line the loader reads: far above any draw line (about 40 bytes). A longer
// line is no draw, and is skipped without being held in memory.
constexpr std::size_t kLongestLine = 4096;

// Index of the first CR or LF of p[0..n), or n. The 32 bytes after p[n - 1] must be
// readable: the block is scanned 32 bytes at a time, a line of a draw in one or two steps.
inline std::size_t FindLineEnd(const char* p, std::size_t n) {
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r');
    for (std::size_t i = 0; i < n; i += 32) {
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 16));
        const unsigned mask =
            static_cast<unsigned>(
                _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(low, lf), _mm_cmpeq_epi8(low, cr)))) |
            static_cast<unsigned>(
                _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(high, lf), _mm_cmpeq_epi8(high, cr))))
                << 16;
        if (mask) return std::min(n, i + static_cast<std::size_t>(__builtin_ctz(mask)));
    }
    return n;
#else
    for (std::size_t i = 0; i < n; ++i)
        if (p[i] == '\n' || p[i] == '\r') return i;
    return n;
#endif
}

// Reads one line at a time without its line end (LF, CR LF or a lone CR). The file is read
// in blocks of a fixed size and each line is a view into the block, valid until the next
// call. Only regular files are opened: a FIFO or a device could block or never end.
class LineReader {
public:
    enum Result { kLine, kTooLong, kEnd };

    explicit LineReader(const std::string& name) {
        // stat first, so that no device is opened; fstat after, since the name may have
        // changed in between. O_NONBLOCK keeps a FIFO put there meanwhile from blocking.
        struct stat st {};
        if (::stat(name.c_str(), &st) == 0 && !CheckRegular(st)) return;
        fd_ = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd_ < 0) {
            problem_ = FileProblem::CannotOpen;
            osError_ = errno;
            return;
        }
        if (::fstat(fd_, &st) != 0) {
            problem_ = FileProblem::ReadFailed;
            osError_ = errno;
        } else if (CheckRegular(st)) {
            fileSize_ = static_cast<std::size_t>(st.st_size);
            const int flags = ::fcntl(fd_, F_GETFL);
            if (flags == -1 || ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK) == -1) {
                problem_ = FileProblem::ReadFailed;
                osError_ = errno;
            }
        }
        if (problem_ != FileProblem::None) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~LineReader() {
        if (fd_ >= 0) ::close(fd_);
    }
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    FileProblem Problem() const { return failed_ ? FileProblem::ReadFailed : problem_; }
    bool Failed() const { return failed_; }
    int OsError() const { return osError_; }
    std::size_t FileSize() const { return fileSize_; }
    // Whether the last line handed out had its line end.
    bool LastLineEnded() const { return lastEnded_; }

    // kLine with the line; kTooLong for a line of more than kLongestLine bytes (line is
    // then empty); kEnd at the end of the file.
    Result Next(std::string_view& line) {
        bool tooLong = false;
        for (;;) {
            if (pendingLf_ && begin_ < end_) {
                // The CR that ended the previous line was the last byte read.
                if (buffer_[begin_] == '\n') ++begin_;
                pendingLf_ = false;
            }
            const char* start = buffer_.get() + begin_;
            const std::size_t available = end_ - begin_;
            const std::size_t stop = FindLineEnd(start, available);
            if (stop < available) {
                lastEnded_ = true;
                begin_ += stop + 1;
                if (start[stop] == '\r') {
                    if (stop + 1 < available) {
                        if (start[stop + 1] == '\n') ++begin_;
                    } else {
                        pendingLf_ = true;
                    }
                }
                return Finish(start, stop, tooLong, line);
            }
            if (atEnd_) {
                if (available == 0 && !tooLong) return kEnd;
                lastEnded_ = false;
                begin_ = end_;
                return Finish(start, available, tooLong, line);
            }
            if (available > kLongestLine) {
                tooLong = true;  // what was read of it goes
                begin_ = end_;
            }
            Fill();
        }
    }

    // Every line handed out, and the end of what was read, is followed by this many bytes
    // that can be read (their content is of no meaning).
    static constexpr std::size_t kReadableTail = 64;

private:
    static constexpr std::size_t kBlock = std::size_t{1} << 18;

    bool CheckRegular(const struct stat& st) {
        if (S_ISREG(st.st_mode)) return true;
        problem_ = S_ISDIR(st.st_mode) ? FileProblem::Directory : FileProblem::NotRegular;
        return false;
    }

    Result Finish(const char* start, std::size_t length, bool tooLong, std::string_view& line) {
        if (tooLong || length > kLongestLine) {
            line = {};
            return kTooLong;
        }
        line = std::string_view(start, length);
        return kLine;
    }

    // Keeps the unfinished line (at most kLongestLine bytes) at the front and reads behind it.
    void Fill() {
        if (begin_ > 0) {
            std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
            end_ -= begin_;
            begin_ = 0;
        }
        ssize_t n;
        do {
            n = ::read(fd_, buffer_.get() + end_, kBlock - end_);
        } while (n < 0 && errno == EINTR);
        if (n > 0) {
            end_ += static_cast<std::size_t>(n);
        } else {
            atEnd_ = true;
            failed_ = n < 0;
            if (failed_) osError_ = errno;
        }
        std::memset(buffer_.get() + end_, 0, kReadableTail);  // what the parser may read past a line
    }

    int fd_ = -1;
    FileProblem problem_ = FileProblem::None;
    int osError_ = 0;
    std::size_t fileSize_ = 0;
    // Not cleared beforehand: that would touch every page of it for a small file.
    std::unique_ptr<char[]> buffer_{new char[kBlock + kReadableTail]};
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool atEnd_ = false;
    bool failed_ = false;
    bool pendingLf_ = false;
    bool lastEnded_ = true;
};

}  // namespace history_file
