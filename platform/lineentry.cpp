// The typed line: "? " at the text cursor, then the typed characters echoed
// after it until Enter. Every window back end runs the same editing; only
// how it waits for keys and shows the page differs.
#include <algorithm>
#include <deque>
#include <string>

#include "platform/platform.h"

LineEntry beginLineEntry(Raster& r) {
    printText(r, "? ");
    LineEntry e;
    e.row = r.textCursor.row;
    e.start = r.textCursor.column;
    // The entry stays on its row: it is as long as the row has room for.
    e.room = size_t(std::clamp<int32_t>(r.textColumns - e.start, 0, 255));
    return e;
}

void drawLineEntryCursor(LineEntry& e, Raster& r) {
    printAt(r, e.row, e.start + int32_t(e.line.size()), "_ ");
    e.changed = false;
}

// Enter ends the entry; Backspace takes back the last character, Esc clears
// the entry; printable ASCII is added while there is room; anything else
// (arrows, function keys) is ignored. Keys after Enter stay queued.
void applyLineKeys(LineEntry& e, Raster& r, std::deque<std::string>& keys) {
    while (!keys.empty() && !e.done) {
        const std::string key = std::move(keys.front());
        keys.pop_front();
        if (key == "\r") {
            e.done = true;
        } else if (key == "\b") {
            if (!e.line.empty()) e.line.pop_back();
            e.changed = true;
        } else if (key == "\x1B") {
            printAt(r, e.row, e.start, std::string(e.line.size() + 1, ' '));
            e.line.clear();
            e.changed = true;
        } else if (key.size() == 1 && key[0] >= 32 && key[0] <= 126 && e.line.size() < e.room) {
            e.line += key;
            printAt(r, e.row, e.start + int32_t(e.line.size()) - 1, key);
            e.changed = true;
        }
    }
}

void endLineEntry(const LineEntry& e, Raster& r) {
    printAt(r, e.row, e.start, e.line + " ");  // remove the entry cursor
    moveTextCursor(r, e.row, e.start + int32_t(e.line.size()));
}

