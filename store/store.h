// Storage: the files the program writes and reads back, the settings file
// udaje.dat and the horizon profile, and where the user's copies live. It
// sits below the drawing and text layers, which save through it.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "store/settings.h"

void readSettings(Settings& s);
// 0 when the text of udaje.dat reads as its seven records or fewer (each
// with its field count and numbers where numbers belong), else the line
// number where it does not.
int32_t settingsFaultLine(const std::string& data);
// Both report a failure through the status line and return false.
bool writeSettings(Settings& s);
bool writeHorizonProfile(Settings& s);
// The sites' IANA time zones from the user file pasma.dat (store/zones.cpp).
void readSiteZones(Settings& s);
// A failed write of `name` (errno tells why), reported on both routes.
void reportWriteFailure(Settings& s, const std::string& path, const std::string& name);
// True for a name that can safely stand in front of a suffix inside the data
// folder: no path separators, drive marks, quotes or control characters.
bool isPlainFileBase(const std::string& name);
// The files the program writes: the user's (udaje.dat and its backup) and
// those derived from the shipped panorama that the user never edits (the
// mask and the profile l.dat).
enum class FileRole { Saved, Derived };
// By name: read from the cache folder or the user folder when one holds the
// file, else from the data folder.
std::string userFileToRead(const Settings& s, const std::string& name);
// Where to write `name`: the cache folder (derived files) or the user folder,
// made on first use, else the data folder itself. False, with the failure
// reported (the folder that could not be made and why), when the folder
// cannot be made.
bool userFileToWrite(Settings& s, const std::string& name, FileRole role, std::string& path);
// Removes what interrupted saves of earlier runs left behind (see
// removeStaleTemporaries) from the folders the program writes to.
void removeStaleSaves(const Settings& s, std::chrono::system_clock::time_point started);

// The user's preferences that udaje.dat has no room for (night light, the
// interface scale, the framed instrument), in PREFERENCES_FILE beside the
// horizon files: one "name value" line each. Missing: the defaults; a line
// that cannot be read is skipped.
inline constexpr const char* PREFERENCES_FILE = "nastavenia.txt";
// Charts exported by key are named CHART_FILE_PREFIX + the clock's date and
// time + ".png" in the user folder.
inline constexpr const char* CHART_FILE_PREFIX = "mapa-";
void readPreferences(Settings& s);
bool writePreferences(Settings& s);  // reports a failure and returns false

// The instruments whose fields of view are framed (key Z), from
// INSTRUMENTS_FILE, one a line: "kind; name; numbers..." (README). Missing:
// the defaults; damaged: the defaults and the status line says so.
inline constexpr const char* INSTRUMENTS_FILE = "pristroje.txt";
std::vector<Instrument> defaultInstruments();
void readInstruments(Settings& s);
// The instruments of a file's text; false (and nothing taken) on any line
// that is not an instrument, a comment or blank.
bool parseInstruments(const std::string& text, std::vector<Instrument>& out);
