// Running vizura-batch from tests.
#pragma once

#include <array>
#include <cstdio>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

struct BatchResult {
    int status = -1;
    std::string out;
    std::string err;
};

inline std::string tempPath(const std::string& name) {
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir ? dir : "/tmp") + "/vizura-test-" + std::to_string(getpid()) + "-" + name;
}

inline std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs the script with the working directory at the source tree, so the
// committed data folder is used unless the script says `data DIR`.
inline BatchResult runBatch(const std::string& script) {
    static int counter = 0;
    const std::string base = tempPath("batch" + std::to_string(counter++));
    { std::ofstream(base + ".txt") << script; }
    const std::string cmd = std::string("cd '") + VIZURA_SOURCE_DIR + "' && '" + VIZURA_BATCH +
                            "' '" + base + ".txt' >'" + base + ".out' 2>'" + base + ".err'";
    BatchResult r;
    const int raw = std::system(cmd.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = slurp(base + ".out");
    r.err = slurp(base + ".err");
    std::remove((base + ".txt").c_str());
    std::remove((base + ".out").c_str());
    std::remove((base + ".err").c_str());
    return r;
}

// The value of the n-th "name=value" line of a print output.
inline std::string value(const std::string& out, const std::string& name, int nth = 0) {
    size_t pos = 0;
    const std::string key = name + "=";
    while ((pos = out.find(key, pos)) != std::string::npos) {
        if (pos == 0 || out[pos - 1] == '\n') {
            if (nth-- == 0) {
                const size_t end = out.find('\n', pos);
                return out.substr(pos + key.size(), end - pos - key.size());
            }
        }
        pos += key.size();
    }
    return "<missing>";
}
