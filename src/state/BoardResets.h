#pragma once

namespace lumika {

class Prefs;

// The three resets of a level's board keys.

// Before the saved level is generated again: every tile back on offer, every answer slot free
// and white. The tiles' letters, the slots' origins, the joined answer and the won flag stay:
// the generation that follows writes what it needs.
void ResetBoardForRegeneration(Prefs& prefs);

// The legacy migration: the same, and the level not won, no letter revealed.
void ResetBoardForMigration(Prefs& prefs);

// After a won level, before the next one: the answer and its origins cleared, every tile on
// offer, the level not won, the remove booster unused and the per-level flags back to "false".
void ResetBoardForNextLevel(Prefs& prefs);

}  // namespace lumika
