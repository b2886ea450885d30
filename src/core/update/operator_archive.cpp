/*
 * Reads a regular file into memory under a byte cap and returns its bytes as they are or, when
 * they begin with a zip signature, the text of the single .csv member inside. CsvOfArchiveFile
 * does the file reading and hands zip bytes to CsvFromZip, which checks the names, encryption and
 * declared sizes of the members before it unpacks the chosen one. Both count the bytes really read
 * against maxBytes, whatever size was announced. Failures come back as an ArchiveFileError, with
 * osError added where open or read failed.
 */
#include "core/update/operator_archive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace {

ArchiveFileError Error(ArchiveFileError::Kind kind, const std::string& file, std::string member = {},
                       std::string detail = {}, long long limit = 0) {
    return ArchiveFileError{kind, file, std::move(member), std::move(detail), limit};
}

std::string ZipErrorText(zip_error_t* error) {
    return zip_error_strerror(error);
}

bool EndsWithCsv(std::string_view name) {
    if (name.size() < 4) return false;
    std::string_view tail = name.substr(name.size() - 4);
    // Setting bit 0x20 turns an ASCII capital into its small letter ('C' 0x43 becomes 'c' 0x63),
    // so "draws.CSV" passes as well.
    return tail[0] == '.' && (tail[1] | 0x20) == 'c' && (tail[2] | 0x20) == 's' && (tail[3] | 0x20) == 'v';
}

// A name that could land anywhere but beside the archive: a folder part, an absolute path, a
// drive, or a name that is no file at all.
bool HasPath(std::string_view name) {
    return name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos ||
           name.find('\\') != std::string_view::npos || name.find(':') != std::string_view::npos;
}

struct ArchiveCloser {
    // Discarding closes the archive without writing anything back, and frees the source it took
    // over when it was opened.
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct FileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

}  // namespace

bool LooksLikeZip(std::string_view bytes) {
    // The size test comes first because the indexing is unchecked. PK 5 6 opens a zip without
    // members: it counts as a zip so that CsvFromZip refuses it, instead of its bytes passing for
    // CSV text.
    return bytes.size() >= 4 && bytes[0] == 'P' && bytes[1] == 'K' &&
           ((bytes[2] == 3 && bytes[3] == 4) || (bytes[2] == 5 && bytes[3] == 6));
}

Result<std::string, ArchiveFileError> CsvFromZip(std::string_view bytes, const std::string& name,
                                                 long long maxBytes) {
    using Kind = ArchiveFileError::Kind;
    zip_error_t error;
    zip_error_init(&error);
    // The 0 leaves the bytes with the caller: libzip reads them in place, so they must outlive the
    // archive.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (!source) {
        std::string text = ZipErrorText(&error);
        zip_error_fini(&error);
        return Fail(Error(Kind::Corrupt, name, {}, text));
    }
    // ZIP_CHECKCONS: the central directory and the local headers must agree.
    std::unique_ptr<zip_t, ArchiveCloser> archive(
        zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error));
    if (!archive) {
        // A failed open does not take the source over, so it is freed here; after a successful one
        // the archive owns it and a second free would be an error.
        zip_source_free(source);
        std::string text = ZipErrorText(&error);
        zip_error_fini(&error);
        return Fail(Error(Kind::Corrupt, name, {}, text));
    }
    zip_error_fini(&error);

    // Every member is looked at before any is read: the refusals do not depend on their order.
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    zip_int64_t csv = -1;
    std::string csvName;
    // declaredSize stays -1 when the CSV member states no size, which turns off the length check
    // at the end.
    long long declared = 0, declaredSize = -1;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(archive.get(), static_cast<zip_uint64_t>(i), 0, &st) != 0)
            return Fail(Error(Kind::Corrupt, name, {}, ZipErrorText(zip_get_error(archive.get()))));
        const std::string member = (st.valid & ZIP_STAT_NAME) && st.name ? st.name : "";
        if (HasPath(member)) return Fail(Error(Kind::PathInName, name, member));
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
            return Fail(Error(Kind::Encrypted, name, member));
        if (st.valid & ZIP_STAT_SIZE) {
            // A member over the cap counts as maxBytes + 1, so a huge unsigned size never becomes
            // a negative number. The cap holds for the sum: with a cap of 100, members of 60 and
            // 50 bytes reach 110 and the second is refused.
            declared += st.size > static_cast<zip_uint64_t>(maxBytes) ? maxBytes + 1
                                                                      : static_cast<long long>(st.size);
            if (declared > maxBytes) return Fail(Error(Kind::MemberTooLarge, name, member, {}, maxBytes));
        }
        // Members of other kinds are tolerated, but only after passing the name, encryption and
        // size tests above.
        if (!EndsWithCsv(member)) continue;
        if (csv >= 0) return Fail(Error(Kind::SeveralCsv, name, member, csvName));
        csv = i;
        csvName = member;
        if (st.valid & ZIP_STAT_SIZE) declaredSize = static_cast<long long>(st.size);
    }
    if (csv < 0) return Fail(Error(Kind::NoCsv, name));

    // Declared after archive and so destroyed before it: the member is closed while its archive is
    // still open.
    std::unique_ptr<zip_file_t, FileCloser> file(
        zip_fopen_index(archive.get(), static_cast<zip_uint64_t>(csv), 0));
    if (!file) {
        zip_error_t* e = zip_get_error(archive.get());
        const int code = zip_error_code_zip(e);
        if (code == ZIP_ER_NOPASSWD || code == ZIP_ER_WRONGPASSWD || code == ZIP_ER_ENCRNOTSUPP)
            return Fail(Error(Kind::Encrypted, name, csvName));
        return Fail(Error(Kind::Corrupt, name, csvName, ZipErrorText(e)));
    }
    // The declared size may lie: the reading itself stops past the cap.
    std::string text;
    char buffer[64 * 1024];
    for (;;) {
        const zip_int64_t n = zip_fread(file.get(), buffer, sizeof buffer);
        if (n < 0)
            return Fail(Error(Kind::Corrupt, name, csvName, ZipErrorText(zip_file_get_error(file.get()))));
        if (n == 0) break;
        // Tested before the append, so text never grows past the cap.
        if (static_cast<long long>(text.size()) + n > maxBytes)
            return Fail(Error(Kind::MemberTooLarge, name, csvName, {}, maxBytes));
        text.append(buffer, static_cast<std::size_t>(n));
    }
    if (declaredSize >= 0 && static_cast<long long>(text.size()) != declaredSize)
        return Fail(Error(Kind::Corrupt, name, csvName,
                          "the member holds " + std::to_string(text.size()) + " bytes, its header says " +
                              std::to_string(declaredSize)));
    return text;
}

Result<std::string, ArchiveFileError> CsvOfArchiveFile(const std::string& path, long long maxBytes) {
    using Kind = ArchiveFileError::Kind;
    // O_NONBLOCK: a FIFO must not hold the open; it is refused just below.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // errno is saved at once, since building the error allocates strings and may change it.
        const int saved = errno;
        ArchiveFileError error = Error(Kind::Unreadable, path, {}, {});
        error.osError = saved;
        return Fail(error);
    }
    struct stat st {};
    // Asked of the open descriptor, not of the path, so the file checked is the one read even if
    // the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return Fail(Error(Kind::NotRegular, path));
    }
    if (st.st_size > maxBytes) {
        ::close(fd);
        return Fail(Error(Kind::FileTooLarge, path, {}, {}, maxBytes));
    }
    std::string bytes;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int saved = errno;
            ::close(fd);
            ArchiveFileError error = Error(Kind::Unreadable, path, {}, {});
            error.osError = saved;
            return Fail(error);
        }
        if (n == 0) break;
        if (static_cast<long long>(bytes.size()) + n > maxBytes) {  // it grew while read
            ::close(fd);
            return Fail(Error(Kind::FileTooLarge, path, {}, {}, maxBytes));
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    // Bytes without a zip signature, an empty file included, are returned unexamined; whether they
    // are a valid CSV is for the caller to find out.
    if (!LooksLikeZip(bytes)) return bytes;
    return CsvFromZip(bytes, path, maxBytes);
}
