// Storage: the files the program writes and reads back, the settings file
// udaje.dat and the horizon profile, and where the user's copies live. It
// sits below the drawing and text layers, which save through it.
#pragma once

#include <string>
#include <vector>

#include "app/state.h"

void readSettings(AppState& s);
// Both report a failure through the status line and return false.
bool writeSettings(AppState& s);
bool writeHorizonProfile(AppState& s);
// The sites' IANA time zones from the user file pasma.dat (store/zones.cpp).
void readSiteZones(AppState& s);
// A failed write of `name` (errno tells why), reported on both routes.
void reportWriteFailure(AppState& s, const std::string& path, const std::string& name);
// True for a name that can safely stand in front of a suffix inside the data
// folder: no path separators, drive marks, quotes or control characters.
bool isPlainFileBase(const std::string& name);
// The files the program writes (udaje.dat, the profile l.dat, the panorama
// mask) by name: read from the user folder when it holds the file, else from
// the data folder; written to the user folder (made on first use) when there
// is one, else to the data folder.
std::string userFileToRead(const AppState& s, const std::string& name);
std::string userFileToWrite(const AppState& s, const std::string& name);

// The user's preferences that udaje.dat has no room for (night light, the
// interface scale, the framed instrument), in PREFERENCES_FILE beside the
// horizon files: one "name value" line each. Missing: the defaults; a line
// that cannot be read is skipped.
inline constexpr const char* PREFERENCES_FILE = "nastavenia.txt";
void readPreferences(AppState& s);
bool writePreferences(AppState& s);  // reports a failure and returns false

// The instruments whose fields of view are framed (key Z), from
// INSTRUMENTS_FILE, one a line: "kind; name; numbers..." (README). Missing:
// the defaults; damaged: the defaults and the status line says so.
inline constexpr const char* INSTRUMENTS_FILE = "pristroje.txt";
std::vector<Instrument> defaultInstruments();
void readInstruments(AppState& s);
// The instruments of a file's text; false (and nothing taken) on any line
// that is not an instrument, a comment or blank.
bool parseInstruments(const std::string& text, std::vector<Instrument>& out);
