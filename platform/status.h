// Failures the user must see. Every failure takes one route: a line on
// standard error for whoever started the program, and the status line that
// the window shows (a short Slovak text and the file or folder concerned).
#pragma once

#include <cstdint>
#include <string>

// The last failure reported. `text` is a marked text like every Slovak text
// of the window ("," and "." before a letter stand for its accent marks);
// `subject` is printed plainly, because file names hold real full stops.
struct StatusLine {
    std::string text;
    std::string subject;
    int32_t failureCount = 0;        // failures reported since start-up
};

// The texts of the status line.
inline constexpr const char* STATUS_MISSING_FILE = "Ch,yba s,ubor";              // Chýba súbor
inline constexpr const char* STATUS_UNREADABLE_FILE = "Ned,a sa .c,ita.t s,ubor";  // Nedá sa čítať súbor
inline constexpr const char* STATUS_NOT_SAVED = "Nepodarilo sa ulo.zi.t";        // Nepodarilo sa uložiť
inline constexpr const char* STATUS_FAULTY_FILE = "Chyba v s,ubore";              // Chyba v súbore
inline constexpr const char* STATUS_DAMAGED_FILE = "Po.skoden,y s,ubor";        // Poškodený súbor
inline constexpr const char* STATUS_CHART_SAVED = "Mapa ulo.zen,a do";           // Mapa uložená do (not a failure)
inline constexpr const char* STATUS_NO_DATA_FOLDER = "Ch,yba prie.cinok s ,udajmi";  // Chýba priečinok s údajmi

// Prints "vizura: DETAIL" on standard error and makes (text, subject) the
// status line.
void reportFailure(StatusLine& status, const std::string& text, const std::string& subject,
                   const std::string& detail);
// Clears the status line when it concerns `subject` (after that file was
// written after all).
void clearStatusFor(StatusLine& status, const std::string& subject);

// Whether a file can be read: Missing when nothing is there, Unreadable when
// something is there that cannot be opened and read as a plain file (no
// permission, a folder in its place).
enum class FileAccess { Readable, Missing, Unreadable };
FileAccess fileAccess(const std::string& path);
bool folderExists(const std::string& path);
