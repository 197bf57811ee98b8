// Small helpers shared by the astronomy tests.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace astro_test {

// The six clock fields of a state record, largest first. Nothing is
// derived: callers run normaliseClock and computeTime (or a whole pass) as
// their test needs. (A template, so that the astronomy's own tests, which
// know no state record, can share this file.)
template <class State>
inline void setClock(State& s, int year, int month, int day, int hour, int minute, int second) {
    s.clock.shown = {day, month, year, hour, minute, second};
}

inline const std::string FIXTURES = std::string(VIZURA_SOURCE_DIR) + "/tests/fixtures/astro/";

inline std::string readText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream b;
    b << in.rdbuf();
    return b.str();
}

// Writes `content` as `file` into a fresh folder under the test temporary
// directory; returns the folder with its trailing separator, for dataDir.
inline std::string writeDataDir(const std::string& name, const std::string& content,
                                const std::string& file) {
    const std::filesystem::path dir =
        std::filesystem::path(testing::TempDir()) / ("vizura_astro_" + name);
    std::filesystem::create_directories(dir);
    std::ofstream(dir / file, std::ios::binary) << content;
    return dir.string() + "/";
}

}  // namespace astro_test
