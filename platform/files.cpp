// Data-file access: locating the data folder and the user's folders,
// whole-file reads and atomic writes. (The item reader of the settings
// files and the number reader are in text_items.cpp.)
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace {

bool isDirectory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string executablePath(const char* argv0) {
    std::vector<char> buf(4096);
    const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n > 0) return std::string(buf.data(), size_t(n));
    if (argv0 && std::string(argv0).find('/') != std::string::npos) {
        if (char* real = ::realpath(argv0, nullptr)) {
            std::string s(real);
            std::free(real);
            return s;
        }
    }
    return {};
}

bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= size_t(n);
    }
    return true;
}

}  // namespace

DataFolderSearch findDataFolder(const char* argv0, const std::string& given) {
    DataFolderSearch search;
    auto found = [&](const std::string& dir) {
        search.tried.push_back(dir);
        if (!isDirectory(dir)) return false;
        search.dataDir = dir.back() == '/' ? dir : dir + "/";
        return true;
    };
    if (!given.empty()) {
        found(given);
        return search;
    }
    const char* env = std::getenv("VIZURA_DATA");
    if (env && *env) {
        found(env);
        return search;
    }
    if (found("dataSk")) return search;
    const std::string exe = executablePath(argv0);
    if (exe.empty()) return search;
    const std::string folder = folderOf(exe);
    const std::string base = folder == "/" ? "" : folder;
    const std::string parent = folderOf(folder) == "/" ? "" : folderOf(folder);
    if (found(base + "/dataSk")) return search;
    if (found(parent + "/dataSk")) return search;
    // ../share/vizura/dataSk from the executable's (already resolved) folder.
    found(parent + "/share/vizura/dataSk");
    return search;
}

std::string dataFolderProblem(const DataFolderSearch& search) {
    std::string text = "no data folder found; looked in: ";
    for (size_t i = 0; i < search.tried.size(); ++i) text += (i ? ", " : "") + search.tried[i];
    if (search.tried.empty()) text += "nowhere";
    return text;
}

namespace {

// The folder of the program's own files under one of the XDG base folders:
// "" when the data folder takes them itself.
std::string baseFolderFor(const std::string& dataDir, const char* variable, const char* underHome) {
    std::string dir = dataDir;
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    std::string real = dir;
    if (char* r = ::realpath(dir.c_str(), nullptr)) {
        real = r;
        std::free(r);
    }
    // Root is not stopped by permissions, so an installed copy is known by
    // where it lies rather than by whether it can be written.
    const std::string installed = "/share/vizura/dataSk";
    const bool isInstalled = real.size() >= installed.size() &&
                             real.compare(real.size() - installed.size(), installed.size(), installed) == 0;
    if (!isInstalled && ::access(dir.c_str(), W_OK) == 0) return {};
    // The XDG base directory rules: only an absolute path counts.
    const char* xdg = std::getenv(variable);
    std::string base;
    if (xdg && xdg[0] == '/') {
        base = xdg;
    } else {
        if (const char* h = std::getenv("HOME"); h && h[0] == '/') {
            base = h;
        } else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/') {
            base = pw->pw_dir;
        }
        if (base.empty()) return {};
        while (!base.empty() && base.back() == '/') base.pop_back();  // HOME=/ gives "/.local/..."
        base += underHome;
    }
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + "/vizura/";
}

}  // namespace

std::string userFolderFor(const std::string& dataDir) {
    return baseFolderFor(dataDir, "XDG_DATA_HOME", "/.local/share");
}

std::string cacheFolderFor(const std::string& dataDir) { return baseFolderFor(dataDir, "XDG_CACHE_HOME", "/.cache"); }

bool fileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

bool makeFolders(const std::string& path, std::string* failed) {
    if (path.empty()) {
        errno = ENOENT;
        if (failed) *failed = path;
        return false;
    }
    if (isDirectory(path)) return true;
    std::string dir = path;
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    const std::string parent = folderOf(dir);
    if (parent != dir && !makeFolders(parent, failed)) return false;
    if (::mkdir(dir.c_str(), 0700) == 0) return true;
    if (errno == EEXIST) {
        if (isDirectory(dir)) return true;
        errno = ENOTDIR;  // a file stands where the folder should be
    }
    if (failed) *failed = dir;
    return false;
}

namespace {

// A plain file last written before the given moment (never a link or folder).
bool regularFileOlderThan(const std::string& path, std::chrono::system_clock::time_point before) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    const auto changed = std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::seconds(st.st_mtim.tv_sec) + std::chrono::nanoseconds(st.st_mtim.tv_nsec)));
    return changed < before;
}

}  // namespace

void removeStaleTemporaries(const std::string& folder, const std::vector<std::string>& names,
                            const std::vector<std::string>& partPrefixes,
                            std::chrono::system_clock::time_point before) {
    DIR* d = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!d) return;
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    const std::string part = ".part";
    while (const dirent* entry = ::readdir(d)) {
        const std::string name = entry->d_name;
        bool ours = false;
        // mkstemp's names: the target, a full stop and six letters or digits.
        if (name.size() >= 8 && name[name.size() - 7] == '.') {
            const std::string target = name.substr(0, name.size() - 7);
            ours = std::find(names.begin(), names.end(), target) != names.end() &&
                   std::all_of(name.end() - 6, name.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
        }
        // An image being written: its final name with ".part" after it.
        if (!ours && name.size() > part.size() && name.compare(name.size() - part.size(), part.size(), part) == 0)
            ours = std::any_of(partPrefixes.begin(), partPrefixes.end(),
                               [&](const std::string& p) { return name.compare(0, p.size(), p) == 0; });
        if (ours && regularFileOlderThan(prefix + name, before)) ::unlink((prefix + name).c_str());
    }
    ::closedir(d);
}

namespace {

// At most `limit` bytes from the start of a regular file (SIZE_MAX: the
// whole file, which must then be below 2 GiB); empty when it cannot be
// opened or is not a regular file. A file that shrinks while being read
// gives what was there.
std::vector<uint8_t> readRegularFile(const std::string& path, size_t limit) {
    std::vector<uint8_t> bytes;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return bytes;
    struct stat st {};
    const bool whole = limit == SIZE_MAX;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (whole && st.st_size > (off_t(1) << 31))) {
        ::close(fd);
        return bytes;
    }
    bytes.resize(whole ? size_t(st.st_size) : limit);
    size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += size_t(n);
    }
    ::close(fd);
    bytes.resize(got);
    return bytes;
}

}  // namespace

std::vector<uint8_t> readFileHead(const std::string& path, size_t n) { return readRegularFile(path, n); }

std::vector<uint8_t> readFileBytes(const std::string& path) { return readRegularFile(path, SIZE_MAX); }

namespace {

// A symbolic link is written through: the new file replaces the link's
// target, in the target's folder, and the link stays. A dangling link names
// the file to make.
std::string throughLinks(const std::string& path) {
    std::string at = path;
    for (int hops = 0; hops < 16; ++hops) {
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at;
        std::vector<char> buf(4096);
        const ssize_t n = ::readlink(at.c_str(), buf.data(), buf.size() - 1);
        if (n <= 0) return at;
        const std::string target(buf.data(), size_t(n));
        at = target[0] == '/' ? target : folderOf(at) + "/" + target;
    }
    return at;  // a loop of links: the rename fails and is reported
}

}  // namespace

bool writeFileAtomic(const std::string& given, const std::string& contents) {
    if (given.empty() || given.back() == '/') {
        errno = EINVAL;
        return false;
    }
    const std::string path = throughLinks(given);
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return false;
    // Keep the mode of the file being replaced, else the usual 0666 less umask.
    mode_t mode = 0;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    bool ok = ::fchmod(fd, mode) == 0 && writeAll(fd, contents.data(), contents.size()) &&
              ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        const int cause = errno;  // kept for the caller's report
        ::unlink(temp.c_str());
        errno = cause;
        return false;
    }
    // Make the rename itself durable; failure here does not undo the write.
    const int dirFd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
#ifdef __EMSCRIPTEN__
    webFileWritten(path);  // the browser's file system keeps it only once stored
#endif
    return true;
}
