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
    printAt(r, e.row, e.start + int32_t(typedCells(e.line)), "_ ");
    e.changed = false;
}

// Enter ends the entry; Backspace takes back the last character, Esc clears
// the entry; printable ASCII and the Slovak letters (as UTF-8, the letter
// drawn with its mark) are added while there is room; anything else (arrows,
// function keys) is ignored. Keys after Enter stay queued.
void applyLineKeys(LineEntry& e, Raster& r, std::deque<std::string>& keys) {
    while (!keys.empty() && !e.done) {
        const std::string key = std::move(keys.front());
        keys.pop_front();
        char base = 0;
        LetterMark mark{};
        if (key == "\r") {
            e.done = true;
        } else if (key == "\b") {
            // A letter of two bytes goes as a whole: its trailing bytes are
            // 10xxxxxx.
            while (!e.line.empty() && (static_cast<unsigned char>(e.line.back()) & 0xC0) == 0x80) e.line.pop_back();
            if (!e.line.empty()) e.line.pop_back();
            e.changed = true;
        } else if (key == "\x1B") {
            printAt(r, e.row, e.start, std::string(typedCells(e.line) + 1, ' '));
            e.line.clear();
            e.changed = true;
        } else if (!key.empty() && typedCharacter(key, 0, base, mark) == key.size() && typedCells(e.line) < e.room) {
            printTyped(r, e.row, e.start + int32_t(typedCells(e.line)), key);
            e.line += key;
            e.changed = true;
        }
    }
}

void endLineEntry(const LineEntry& e, Raster& r) {
    const int32_t cells = int32_t(typedCells(e.line));
    printAt(r, e.row, e.start + cells, " ");  // remove the entry cursor
    moveTextCursor(r, e.row, e.start + cells);
}
