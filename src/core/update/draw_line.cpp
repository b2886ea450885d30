#include "core/update/draw_line.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "core/history/history.h"
#include "core/history/records.h"

namespace {

[[noreturn]] void Fail(const std::string& fileName, const char* action, int error) {
    std::string what = fileName + ": " + action;
    if (error) what += std::string(": ") + std::strerror(error);
    throw CFileException(fileName, error, what);
}

// Closes on every path; a close reported by Close() is checked, the destructor's is not.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    int Close() {
        int fd = fd_;
        fd_ = -1;
        return ::close(fd);
    }

private:
    int fd_;
};

std::string WithCrLf(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

}  // namespace

bool IsValidComplementary(const Game& game, std::string_view text) {
    int n = IntegerValue(text);
    return game.IsNumber(n) && std::to_string(n) == text;
}

bool CanSaveDraw(const Game& game, DrawOfDay drawOfDay, NumberSet numbers,
                 std::string_view complementaryText) {
    return drawOfDay != DrawOfDay::None && numbers.Count() == game.drawn &&
           IsValidComplementary(game, complementaryText);
}

bool ComplementaryAmongNumbers(NumberSet numbers, std::string_view complementaryText) {
    std::string selected = ";";
    for (int n : numbers) selected += std::to_string(n) + ";";
    std::string needle = ";" + std::string(complementaryText) + ";";
    return selected.find(needle) != std::string::npos;
}

std::string BuildDrawLine(int year, int month, int day, DrawOfDay drawOfDay, NumberSet numbers,
                          std::string_view complementaryText) {
    auto twoDigits = [](int v) { return (v < 10 ? "0" : "") + std::to_string(v); };
    std::string line =
        std::to_string(year) + "XXX;" + std::to_string(year) + twoDigits(month) + twoDigits(day) + ";";
    line += drawOfDay == DrawOfDay::First ? "1" : drawOfDay == DrawOfDay::Second ? "2" : "X";
    line += ";";
    for (int n : numbers) line += std::to_string(n) + ";";
    line += complementaryText;
    line += "\n";
    return line;
}

void AppendDrawLine(const Game& game, const std::string& fileName, const std::string& line) {
    // Read and write: the last byte tells whether the file ends with a line break. Without
    // O_CREAT a missing file stays missing.
    // No device is opened, and a FIFO put there meanwhile does not block the open.
    struct stat before {};
    if (::stat(fileName.c_str(), &before) == 0 && !S_ISREG(before.st_mode))
        Fail(fileName, "not a regular file", 0);
    Fd fd(::open(fileName.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (fd.get() < 0) Fail(fileName, "cannot open", errno);
    // Another Tirelune appending at the same moment must not interleave its line with ours.
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0)
        Fail(fileName, errno == EWOULDBLOCK ? "in use by another program" : "cannot lock", errno);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) Fail(fileName, "cannot read its status", errno);
    if (!S_ISREG(st.st_mode)) Fail(fileName, "not a regular file", 0);

    off_t end = ::lseek(fd.get(), 0, SEEK_END);
    if (end < 0) Fail(fileName, "cannot seek", errno);
    std::string data;
    if (end == 0) {
        // The first line is a header that the loader skips: the draw must not take its place.
        data = std::string(game.historyHeader) + "\r\n";
    } else {
        char last = 0;
        if (::pread(fd.get(), &last, 1, end - 1) != 1) Fail(fileName, "cannot read", errno);
        if (last == '\r')
            data = "\n";  // only the LF of a CR LF is missing
        else if (last != '\n')
            data = "\r\n";
    }
    data += WithCrLf(line);

    ssize_t written;
    do {
        written = ::write(fd.get(), data.data(), data.size());
    } while (written < 0 && errno == EINTR);
    if (written < 0) Fail(fileName, "cannot write", errno);
    int error = 0;
    if (static_cast<std::size_t>(written) != data.size())
        error = ENOSPC;  // disk full, size limit
    else if (::fsync(fd.get()) != 0)
        error = errno;
    if (error) {
        // No half line may stay behind.
        (void)::ftruncate(fd.get(), end);
        Fail(fileName, "cannot write", error);
    }
    if (fd.Close() != 0) Fail(fileName, "cannot close", errno);
}

namespace {

// The draw's date (field 2) and draw of the day (field 3) of a line a load would take.
bool LineDrawKey(const Game& game, std::string_view line, int currentYear, int& date, char& drawOfDay) {
    if (!IsValidDrawLine(game, line, currentYear)) return false;
    const std::size_t first = line.find(';');
    const std::size_t second = line.find(';', first + 1);
    if (first == std::string_view::npos || second == std::string_view::npos || second - first != 9)
        return false;
    date = 0;
    for (char c : line.substr(first + 1, 8)) {
        if (c < '0' || c > '9') return false;
        date = date * 10 + (c - '0');
    }
    drawOfDay = second + 1 < line.size() ? line[second + 1] : '\0';
    return true;
}

}  // namespace

DrawFileScan ScanDrawFile(const Game& game, const std::string& fileName, int date, DrawOfDay drawOfDay,
                          int currentYear) {
    DrawFileScan scan;
    std::error_code ec;
    // A FIFO or a device would block or never end.
    if (!std::filesystem::is_regular_file(fileName, ec)) return scan;
    std::FILE* file = std::fopen(fileName.c_str(), "rb");
    if (!file) return scan;
    const char wanted = drawOfDay == DrawOfDay::First ? '1' : drawOfDay == DrawOfDay::Second ? '2' : 'X';
    // A draw line is far shorter; a longer one is no draw and is dropped as it streams by.
    constexpr std::size_t kLongest = 256;
    std::string line;
    bool tooLong = false;
    auto take = [&] {
        if (!tooLong) {
            int lineDate = 0;
            char lineDraw = 0;
            if (LineDrawKey(game, line, currentYear, lineDate, lineDraw)) {
                ++scan.draws;
                if (lineDate == date && lineDraw == wanted) scan.duplicate = true;
                if (lineDate > scan.newestDate) scan.newestDate = lineDate;
            }
        }
        line.clear();
        tooLong = false;
    };
    char buffer[8192];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        for (std::size_t i = 0; i < got; ++i) {
            const char c = buffer[i];
            if (c == '\n' || c == '\r') {
                if (!line.empty() || tooLong) take();
                continue;
            }
            if (line.size() < kLongest)
                line += c;
            else
                tooLong = true;
        }
    }
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (!line.empty() || tooLong) take();
    scan.read = !failed;
    return scan;
}
