// The failure route: standard error and the status line.
#include "platform/status.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

// Failures go to standard error at once and into a StatusLine, where a newer one replaces the
// older; the two probes ask the file system about a path.
void reportFailure(StatusLine& status, const std::string& text, const std::string& subject,
                   const std::string& detail) {
    std::fprintf(stderr, "vizura: %s\n", detail.c_str());
    std::fflush(stderr);
    status.text = text;
    status.subject = subject;
    ++status.failureCount;
}

void clearStatusFor(StatusLine& status, const std::string& subject) {
    // A newer failure about another subject stays on show.
    if (status.subject != subject) return;
    status.text.clear();
    status.subject.clear();
}

FileAccess fileAccess(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // ENOTDIR means a parent in the path is a plain file, as in a.txt/b, so nothing can be there.
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? FileAccess::Missing : FileAccess::Unreadable;
    struct stat st {};
    const bool plain = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    // A plain file that refuses its first byte (an I/O error) is unreadable too.
    char byte = 0;
    // An empty file gives 0 here and counts as readable; only -1 fails.
    const bool reads = plain && ::read(fd, &byte, 1) >= 0;
    ::close(fd);
    return reads ? FileAccess::Readable : FileAccess::Unreadable;
}

bool folderExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
