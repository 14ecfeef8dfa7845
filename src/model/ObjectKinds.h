#pragma once
// The stored and run-time codes of graphic objects. Objects keep them in
// int32 fields, exactly as the record stores them, so a file may hold codes
// outside these lists; code that switches on them needs a default.

#include <cstdint>

namespace model {

// Which fields of a graphic object matter and how it is drawn. The codes 0, 8
// and 9 are never given to an object; one that carries them is stored and
// copied like any other and never drawn. A clone is a KIND_BITMAP with the
// clone flag set until it takes its source's kind at drawing time.
enum ObjectKind : std::int32_t {
    KIND_TEXT = 1,
    KIND_RECTANGLE = 2,
    KIND_BITMAP = 3,
    KIND_HOTSPOT = 4,
    KIND_BITMAPBUTTON = 5,
    KIND_LINE = 6,
    KIND_CIRCLE = 7,
    KIND_GROUP = 10,
    KIND_TEXTBUTTON = 11,
    KIND_VIDEO = 12,
    KIND_POLYGON = 13,
    KIND_METAFILE = 14,
    KIND_PARAGRAPH = 15,
};

// Run-time state of an object under the mouse; never stored.
enum ObjectState : std::int32_t {
    OBJSTATE_NORMAL = 0,
    OBJSTATE_MOUSEOVER = 1,
    OBJSTATE_PRESSED = 2,
};

// The command an object carries out when the mouse is released over it.
enum ExternalCommand : std::int32_t {
    CMD_NONE = 0,
    CMD_RUNPROGRAM = 1,
    CMD_EXPLOREDISK = 2,
    CMD_BROWSEWEB = 3,
    CMD_SENDEMAIL = 4,
    CMD_RUNPROJECT = 5,
    CMD_EXIT = 6,
    CMD_FIRSTPAGE = 7,
    CMD_LASTPAGE = 8,
    CMD_NEXTPAGE = 9,
    CMD_PREVPAGE = 10,
    CMD_GOTOPAGE = 11,
    CMD_MINIMIZE = 12,
};

// What a click does to a target object.
enum InteractionAction : std::int32_t {
    ACT_SHOWHIDE = 0,
    ACT_VIDEOPLAY = 1,
    ACT_VIDEOSTOP = 2,
    ACT_VIDEOPAUSE = 3,
    ACT_VIDEOSKIPFW = 4,
    ACT_VIDEOSKIPBW = 5,
    ACT_VIDEOFAST = 6,
    ACT_VIDEOSLOW = 7,
    ACT_SHOW = 8,
    ACT_HIDE = 9,
    ACT_INVERT = 10,
};

// What hovering does to the mouse-over target.
enum MouseOverAction : std::int32_t {
    OVER_SHOWHIDE = 0,
    OVER_SHOWFADE = 1,
};

} // namespace model
