// Storage: the files the program writes and reads back, the settings file
// udaje.dat and the horizon profile, and where the user's copies live. It
// sits below the drawing and text layers, which save through it.
#pragma once

#include <string>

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
