// Data-file access: locating the data folder, whole-file reads, atomic
// writes and the comma/line separated item reader of the settings files.
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cmath>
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

// --- item reader helpers ------------------------------------------------------

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

void skipBlanksAndLineEnds(TextItems& t) {
    while (t.pos < t.data.size() && (isBlank(t.data[t.pos]) || isLineEnd(t.data[t.pos]))) ++t.pos;
}

void skipBlanks(TextItems& t) {
    while (t.pos < t.data.size() && isBlank(t.data[t.pos])) ++t.pos;
}

// Consumes one line end: CR LF, LF or a lone CR.
void consumeLineEnd(TextItems& t) {
    if (t.pos < t.data.size() && t.data[t.pos] == '\r') ++t.pos;
    if (t.pos < t.data.size() && t.data[t.pos] == '\n') ++t.pos;
}

// After an item: a comma or a line end ends it; anything else up to them is
// dropped.
void finishItem(TextItems& t) {
    while (t.pos < t.data.size() && t.data[t.pos] != ',' && !isLineEnd(t.data[t.pos])) ++t.pos;
    if (t.pos < t.data.size() && t.data[t.pos] == ',')
        ++t.pos;
    else
        consumeLineEnd(t);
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
    webFileWritten();  // the browser's file system keeps it only once stored
#endif
    return true;
}

bool openTextItems(TextItems& t, const std::string& path) {
    t.data.clear();
    t.pos = 0;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    ::close(fd);
    const std::vector<uint8_t> bytes = readFileBytes(path);
    t.data.assign(bytes.begin(), bytes.end());
    if (t.data.compare(0, 3, "\xEF\xBB\xBF") == 0) t.pos = 3;  // UTF-8 mark
    return true;
}

bool atEnd(const TextItems& t) {
    for (size_t i = t.pos; i < t.data.size(); ++i)
        if (!isBlank(t.data[i]) && !isLineEnd(t.data[i])) return false;
    return true;
}

std::string readItem(TextItems& t) {
    skipBlanksAndLineEnds(t);
    std::string item;
    if (t.pos < t.data.size() && t.data[t.pos] == '"') {
        ++t.pos;
        while (t.pos < t.data.size() && t.data[t.pos] != '"' && !isLineEnd(t.data[t.pos]))
            item += t.data[t.pos++];
        if (t.pos < t.data.size() && t.data[t.pos] == '"') ++t.pos;
        finishItem(t);
        return item;
    }
    while (t.pos < t.data.size() && t.data[t.pos] != ',' && !isLineEnd(t.data[t.pos]))
        item += t.data[t.pos++];
    finishItem(t);
    while (!item.empty() && isBlank(item.back())) item.pop_back();
    return item;
}

DecimalRead readDecimal(const char* first, const char* last, double& value, const char*& end) {
#if defined(__cpp_lib_to_chars)
    const auto res = std::from_chars(first, last, value);
    end = res.ptr;
    if (res.ec == std::errc::result_out_of_range) return DecimalRead::OutOfRange;
    return res.ec == std::errc() ? DecimalRead::Ok : DecimalRead::Invalid;
#else
    // The WebAssembly build's C++ library has no floating-point from_chars.
    // strtod, in the "C" locale the program never leaves, reads the same
    // literals once it is shown only the characters a literal may hold.
    end = first;
    size_t n = 0;
    while (first + n < last && (std::isdigit(static_cast<unsigned char>(first[n])) || first[n] == '.' ||
                                first[n] == '-' || first[n] == '+' || first[n] == 'e' || first[n] == 'E'))
        ++n;
    if (n == 0 || first[0] == '+') return DecimalRead::Invalid;
    const std::string text(first, n);
    char* stop = nullptr;
    errno = 0;
    const double v = std::strtod(text.c_str(), &stop);
    if (stop == text.c_str()) return DecimalRead::Invalid;
    end = first + (stop - text.c_str());
    if (errno == ERANGE) return DecimalRead::OutOfRange;
    value = v;
    return DecimalRead::Ok;
#endif
}

double leadingNumber(std::string_view s, ExponentLetters letters) {
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    const size_t start = i;
    size_t digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    }
    if (digits == 0) return 0;
    std::string literal(s.substr(start, i - start));
    const bool exponentLetter =
        i < s.size() && (s[i] == 'e' || s[i] == 'E' ||
                         (letters == ExponentLetters::EOrD && (s[i] == 'd' || s[i] == 'D')));
    if (exponentLetter) {
        // An exponent counts only when digits follow it.
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        const size_t expStart = j;
        while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j;
        if (j > expStart) literal += "e" + std::string(s.substr(i + 1, j - i - 1));
    }
    double value = 0;
    const char* end = nullptr;
    const DecimalRead res = readDecimal(literal.data(), literal.data() + literal.size(), value, end);
    if (res == DecimalRead::OutOfRange) {
        // Overflow gives the largest finite magnitude, underflow zero.
        const bool tiny = literal.find('e') != std::string::npos &&
                          literal[literal.find('e') + 1] == '-';
        value = tiny ? 0.0 : 1.7976931348623157e308;
    } else if (res != DecimalRead::Ok) {
        value = 0;
    }
    return negative ? -value : value;
}

float leadingSingle(std::string_view s) {
    const float single = float(leadingNumber(s, ExponentLetters::E));
    return std::isfinite(single) ? single : 0.0f;
}

std::string readLineItem(TextItems& t) {
    std::string line;
    while (t.pos < t.data.size() && !isLineEnd(t.data[t.pos])) line += t.data[t.pos++];
    consumeLineEnd(t);
    return line;
}

// A number ends at a blank as well as at a comma or line end, so that
// blank-separated columns read as separate numbers.
double readNumber(TextItems& t) {
    skipBlanksAndLineEnds(t);
    if (t.pos < t.data.size() && t.data[t.pos] == '"') return leadingNumber(readItem(t), ExponentLetters::EOrD);
    const size_t start = t.pos;
    while (t.pos < t.data.size() && t.data[t.pos] != ',' && !isLineEnd(t.data[t.pos]) &&
           !isBlank(t.data[t.pos]))
        ++t.pos;
    const double value = leadingNumber(std::string_view(t.data).substr(start, t.pos - start), ExponentLetters::EOrD);
    skipBlanks(t);
    if (t.pos < t.data.size() && t.data[t.pos] == ',')
        ++t.pos;
    else
        consumeLineEnd(t);
    return value;
}

bool readNumbers(TextItems& items, float* out, int32_t count) {
    for (int32_t k = 0; k < count; ++k) {
        if (atEnd(items)) return false;
        out[k] = float(readNumber(items));
    }
    return true;
}

int32_t readInt(TextItems& t) {
    const double v = std::round(readNumber(t));
    if (v >= double(INT32_MAX)) return INT32_MAX;
    if (v <= double(INT32_MIN)) return INT32_MIN;
    return int32_t(v);
}
