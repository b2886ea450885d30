// The floor of the statistics of a history file: one pass over the mapped file, counting each
// number of a line and keeping the date of its last line; nothing kept per draw. Prints what
// "tirelune-cli stats" prints, so that both can be compared.
//   bench_floor FILE [--game 2008]
// With --game 2008, a history of the game since 2008: the date second, then the five numbers.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const bool game2008 =
        argc > 3 && std::strcmp(argv[2], "--game") == 0 && std::strcmp(argv[3], "2008") == 0;
    const int fd = open(argv[1], O_RDONLY);
    struct stat st {};
    if (fd < 0 || fstat(fd, &st) != 0) return 1;
    const auto size = static_cast<std::size_t>(st.st_size);
    const char* data =
        size ? static_cast<const char*>(mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0))
             : "";
    if (data == MAP_FAILED) return 1;
    long count[50] = {};
    const char* last[50] = {};
    const char* p = static_cast<const char*>(std::memchr(data, '\n', size));
    const char* end = data + size;
    p = p ? p + 1 : end;
    while (p < end) {
        const char* date = static_cast<const char*>(std::memchr(p, ';', static_cast<std::size_t>(end - p)));
        if (!date) break;
        ++date;
        const char* q = date + 9;  // the date and its ";"
        if (game2008)
            --q;  // the numbers follow the date
        else
            while (q < end && *q != ';') ++q;  // which draw of the day
        for (int k = 0, balls = game2008 ? 5 : 7; k < balls && q < end; ++k) {
            ++q;
            int n = 0;
            while (q < end && *q >= '0' && *q <= '9') n = n * 10 + (*q++ - '0');
            if (n > 0 && n < 50) {
                ++count[n];
                last[n] = date;
            }
        }
        const char* nl = static_cast<const char*>(std::memchr(q, '\n', static_cast<std::size_t>(end - q)));
        p = nl ? nl + 1 : end;
    }
    std::printf("number;count;last_date\n");
    for (int n = 1; n < 50; ++n) {
        if (last[n])
            std::printf("%d;%ld;%.2s/%.2s/%.4s\n", n, count[n], last[n] + 6, last[n] + 4, last[n]);
        else
            std::printf("%d;%ld;\n", n, count[n]);
    }
    return 0;
}
