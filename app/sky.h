// The sky of the clock's instant kept in the state record: the astronomy
// routines (astro/) handed the clock, the site and what they read from the
// record, and their results written back into it. The update step, the
// tables panel, the info box and the night's lists work through these.
#pragma once

#include "app/state.h"
#include "astro/astro.h"

// Copies the shown clock into its working copy and carries seconds,
// minutes, hours and months (carriedClock).
void normaliseClock(AppState& s);
// The working date and time in one call, largest field first; nothing is
// carried or derived.
void setWorkingTime(SkyClock& c, int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                    int32_t second);
// The clock takes the working date and time (once computeTime has brought
// them into range).
void clockFromWorking(SkyClock& c);
// The time scales of the working date and time (computeTimeScales), whose
// day, month and year come back normalised.
void computeTime(AppState& s);

// sunAltitudeDeg (geometric altitude of the Sun's centre) and sunLongitude
// (ecliptic longitude with the obliquity of date) from bodyRa[0], bodyDec[0];
// sunVisibleFraction from them and the Moon of computeMoon.
void computeSunAltitude(AppState& s);
// The Moon's fields from moonPlace at the instant and site.
void computeMoon(AppState& s);
// The librations and axis angles of the Moon's fields (moonLibration).
void computeMoonLibration(AppState& s);
// moonAgeDays from moonRa/moonDec and sunLongitude.
void computeMoonAge(AppState& s);
// planet.dat, parsed again only when its bytes change, into the body table,
// earthHelio and the heliocentric x, y of Mercury and Venus.
void computePlanets(AppState& s);
// komety.dat (at most ten comets) placed at the instant. A comet that cannot
// be read or placed gets cometComputed[i] = false and keeps its last place.
void computeComets(AppState& s);
// The meteor radiants active on the clock's date (activeRadiants), drifted
// from their maxima by the Sun's longitude.
void computeRadiants(AppState& s);
// The MPC bodies at the clock's instant; the one picked is always placed.
void computeMinorBodies(AppState& s);
// One body of s.minorBodies placed at the instant (after computePlanets);
// not computed for an index outside the list.
MinorBodyView minorBodyView(const AppState& s, int32_t index);
// The Moon's centre from the Earth's shadow's axis, in Moon radii.
double moonFromShadowAxis(const AppState& s);

// Sunrise and sunset of the clock's day (sunRiseSet): sunriseHours and
// sunsetHours, both -1 when the Sun stays up or down all day.
void computeSunEvents(AppState& s);
// Moonrise and moonset of the clock's day, the first of each (hour 24 = no
// event), by findBodyEvents over the civil day; moonSignChanges counts the
// day's rises and sets. The working date and time come back as they were.
// Accuracy against astronomy-engine's searches (tests/fixtures/astro/
// moonevents.csv, 192 days at latitudes -80..80 with grazing days): every
// event of the day found, none invented, max 1.6 min; at Bratislava and
// Santiago (reference.csv) median 0.2 min, max 0.7 min.
void scanMoonEvents(AppState& s);
// Rising, culmination and setting of a body at the site from `startHours`
// civil hours of the working date for `spanHours` (a day: 0 and 24; a night:
// 12 and 24). The Moon is computed at every sample (topocentric); the other
// bodies at the span's start, middle and end, and interpolated between. The
// working date and time come back as they were, with the time scales, the
// Moon, the body table and the comets (as the body asks) recomputed for them.
// Accuracy against astronomy-engine's searches (tests/fixtures/astro/
// bodyevents.csv, two sites): the Moon within 0.3 min, the Sun and the
// planets within 0.35 min.
SkyEvents findBodyEvents(AppState& s, const EventTarget& target, double startHours, double spanHours);

// The values of the tables panel for the frame about to be drawn: the Sun's
// longitude, the Moon's altitude and age, the rising and setting of the Sun
// and the Moon (the Moon's scan kept while its day and site stay), the
// librations. Called by the update step while the panel is shown; leaves the
// time scales and the Moon at the frame's instant.
void computeTablesData(AppState& s);
