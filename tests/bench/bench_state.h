// The state the benchmarks start from: the committed data, headless, at
// 1920 x 1080 on 2026-12-24 at the default site and hour, after one pass in
// the given view.
#pragma once

#include <memory>
#include <string>

#include "app/app.h"
#include "platform/platform.h"

namespace bench {

inline std::unique_ptr<AppState> startedState(int32_t viewKind = ViewKind::Strip) {
    auto s = std::make_unique<AppState>();
    s->dataDir = std::string(VIZURA_SOURCE_DIR) + "/dataSk/";
    s->platform.backend = Backend::Headless;
    openPlatform(s->platform, Backend::Headless);
    s->platform.desktopWidth = 1920;
    s->platform.desktopHeight = 1080;
    s->platform.today = "12-24-2026";  // the platform keeps mm-dd-yyyy
    startUp(*s);
    s->view.viewKind = viewKind;
    runOnePass(*s);
    return s;
}

}  // namespace bench
