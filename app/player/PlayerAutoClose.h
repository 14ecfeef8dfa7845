#pragma once
// For unattended runs (tests, screenshots): with KORVANTIS_PLAYER_EXIT_AFTER_MS
// set, the player reports on standard output what it shows after that many
// milliseconds (the page of the player window, or a message's text), writes a
// picture of it to KORVANTIS_PLAYER_SCREENSHOT when that is set, and closes
// it; it goes on closing whatever window comes next, so it never waits for a
// person.

void armPlayerAutoClose();
