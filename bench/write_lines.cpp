// The least any converter that writes each text with its own write can cost:
// copies a finished file to another, one line per write() call.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: write_lines INPUT OUTPUT\n");
        return 2;
    }
    const int in = open(argv[1], O_RDONLY);
    const int out = open(argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0) {
        std::perror("open");
        return 1;
    }
    std::vector<char> buffer(1 << 16);
    std::vector<char> line;
    for (;;) {
        const ssize_t count = read(in, buffer.data(), buffer.size());
        if (count < 0) return 1;
        if (count == 0) break;
        const char* p = buffer.data();
        const char* end = p + count;
        while (p < end) {
            const void* found = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
            const char* stop = found ? static_cast<const char*>(found) + 1 : end;
            line.insert(line.end(), p, stop);
            p = stop;
            if (found) {
                if (write(out, line.data(), line.size()) < 0) return 1;
                line.clear();
            }
        }
    }
    if (!line.empty() && write(out, line.data(), line.size()) < 0) return 1;
    return close(out) == 0 ? 0 : 1;
}
