// The user's small files: the first byte picks nastavenia.txt or
// pristroje.txt, the rest is the file, read as at start.
#include "app/app.h"
#include "fuzz_support.h"
#include "store/store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const bool instruments = data[0] & 1;
    fuzz::writeFile(instruments ? INSTRUMENTS_FILE : PREFERENCES_FILE, data + 1, size - 1);
    auto s = fuzz::makeState();
    readPreferences(*s);
    readInstruments(*s);
    return 0;
}
