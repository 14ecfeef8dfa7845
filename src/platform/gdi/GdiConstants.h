/*
 * Gives the drawing code typed numbers for its operations, modes, styles, object indexes and
 * flags. Each group is a number space of its own: equal values recur between groups, so a number
 * has a meaning only together with the call or field it goes to. Some groups are codes to compare
 * whole, some are bits to combine, and some pack several fields into one word. FrameControls.cpp
 * and Painting.cpp branch on these values and in places rely on their order or bit layout, not
 * only on their being distinct.
 */
#pragma once
// Numeric constants of the drawing layer. They carry the platform's names and
// values because stored metafiles and object records hold these numbers.

#include <cstdint>

namespace gdi {

// Binary raster operations (pens, brushes, shapes). Code - 1 is a 4-bit truth
// table indexed by (pen bit << 1) | destination bit.
inline constexpr int R2_BLACK = 1;
inline constexpr int R2_NOTMERGEPEN = 2;
inline constexpr int R2_MASKNOTPEN = 3;
inline constexpr int R2_NOTCOPYPEN = 4;
inline constexpr int R2_MASKPENNOT = 5;
inline constexpr int R2_NOT = 6;
// 7 - 1 is 0110 in binary: bits 1 and 2 are set, the two cases where pen and destination differ.
// Painting the same pixels twice therefore restores them, and a pixel hit twice by accident within
// one shape would vanish.
inline constexpr int R2_XORPEN = 7;
inline constexpr int R2_NOTMASKPEN = 8;
inline constexpr int R2_MASKPEN = 9;
inline constexpr int R2_NOTXORPEN = 10;
// 11 - 1 is 1010: bits 1 and 3, which is the destination unchanged. paintSolid returns early on
// this code.
inline constexpr int R2_NOP = 11;
inline constexpr int R2_MERGENOTPEN = 12;
// 13 - 1 is 1100: bits 2 and 3, which is the pen bit whatever the destination holds. This is the
// one code for which coverageFor in Painting.cpp hands out the surface's memory.
inline constexpr int R2_COPYPEN = 13;
inline constexpr int R2_MERGEPENNOT = 14;
inline constexpr int R2_MERGEPEN = 15;
inline constexpr int R2_WHITE = 16;

// Ternary raster operations (block transfers). Bits 16..23 are an 8-bit truth
// table indexed by (pattern << 2) | (source << 1) | destination.
inline constexpr std::uint32_t SRCCOPY = 0x00CC0020;
inline constexpr std::uint32_t SRCPAINT = 0x00EE0086;
// 0x88 sets entries 3 and 7, where source and destination are both 1 and the pattern may be
// either.
inline constexpr std::uint32_t SRCAND = 0x008800C6;
inline constexpr std::uint32_t SRCINVERT = 0x00660046;
inline constexpr std::uint32_t SRCERASE = 0x00440328;
inline constexpr std::uint32_t NOTSRCCOPY = 0x00330008;
inline constexpr std::uint32_t NOTSRCERASE = 0x001100A6;
inline constexpr std::uint32_t MERGECOPY = 0x00C000CA;
inline constexpr std::uint32_t MERGEPAINT = 0x00BB0226;
// 0xF0 sets entries 4 to 7, the pattern bit alone. An operation ignores the source when entries
// that differ only in the source bit agree, that is when ((code >> 2) ^ code) & 0x33 is 0 for the
// table byte: 0x3C ^ 0xF0 is 0xCC, and masked 0. For SRCCOPY the same sum gives 0x33.
inline constexpr std::uint32_t PATCOPY = 0x00F00021;
// 0xFB clears only entry 2 (pattern 0, source 1, destination 0), so the result is pattern |
// ~source | destination.
inline constexpr std::uint32_t PATPAINT = 0x00FB0A09;
inline constexpr std::uint32_t PATINVERT = 0x005A0049;
inline constexpr std::uint32_t DSTINVERT = 0x00550009;
inline constexpr std::uint32_t BLACKNESS = 0x00000042;
inline constexpr std::uint32_t WHITENESS = 0x00FF0062;

// Background modes.
inline constexpr int TRANSPARENT = 1;
// Painting.cpp compares the mode with this value only, so any other number there leaves the gaps
// of hatches and dashed lines unpainted.
inline constexpr int OPAQUE = 2;

// Polygon fill modes.
inline constexpr int ALTERNATE = 1;
// The two modes differ where outlines overlap: the middle of a five-pointed star drawn in one
// stroke is wound round twice, so it is filled with WINDING and left empty with ALTERNATE.
inline constexpr int WINDING = 2;

// Stretch modes. Every mode samples the nearest source pixel here.
inline constexpr int BLACKONWHITE = 1;
inline constexpr int WHITEONBLACK = 2;
inline constexpr int COLORONCOLOR = 3;
inline constexpr int HALFTONE = 4;

// Map modes.
inline constexpr int MM_TEXT = 1;
// In the platform's modes from here to MM_TWIPS y grows upwards, so the top of a rectangle can map
// below its bottom in logical order; toDeviceRect sorts the mapped corners for such cases.
inline constexpr int MM_LOMETRIC = 2;
inline constexpr int MM_HIMETRIC = 3;
inline constexpr int MM_LOENGLISH = 4;
inline constexpr int MM_HIENGLISH = 5;
inline constexpr int MM_TWIPS = 6;
inline constexpr int MM_ISOTROPIC = 7;
inline constexpr int MM_ANISOTROPIC = 8;

// Graphics modes and world-transform modification.
inline constexpr int GM_COMPATIBLE = 1;
inline constexpr int GM_ADVANCED = 2;
inline constexpr int MWT_IDENTITY = 1;
// The given matrix is the left factor and acts before the current transform; with
// MWT_RIGHTMULTIPLY it acts after it. The order matters: doubling and then moving by 10 takes 5 to
// 20, moving first takes it to 30.
inline constexpr int MWT_LEFTMULTIPLY = 2;
inline constexpr int MWT_RIGHTMULTIPLY = 3;

// Arc directions.
inline constexpr int AD_COUNTERCLOCKWISE = 1;
inline constexpr int AD_CLOCKWISE = 2;

// Text alignment.
inline constexpr unsigned TA_NOUPDATECP = 0;
inline constexpr unsigned TA_UPDATECP = 1;
inline constexpr unsigned TA_LEFT = 0;
inline constexpr unsigned TA_RIGHT = 2;
// Contains the bit of TA_RIGHT (6 is 4 | 2), as TA_BASELINE contains that of TA_BOTTOM (24 is 16 |
// 8). Mask with the larger value and compare the result; a plain test for TA_RIGHT is also true
// for centred text.
inline constexpr unsigned TA_CENTER = 6;
inline constexpr unsigned TA_TOP = 0;
inline constexpr unsigned TA_BOTTOM = 8;
inline constexpr unsigned TA_BASELINE = 24;
inline constexpr unsigned TA_RTLREADING = 256;

// Extended text output options.
inline constexpr unsigned ETO_OPAQUE = 0x0002;
inline constexpr unsigned ETO_CLIPPED = 0x0004;
inline constexpr unsigned ETO_GLYPH_INDEX = 0x0010;
inline constexpr unsigned ETO_RTLREADING = 0x0080;
inline constexpr unsigned ETO_PDY = 0x2000;

// Formatted text (drawText).
inline constexpr unsigned DT_TOP = 0x00000000;
// Zero, like DT_TOP, so it can't be tested with &. Left holds when neither DT_CENTER nor DT_RIGHT
// is set, top when neither DT_VCENTER nor DT_BOTTOM is.
inline constexpr unsigned DT_LEFT = 0x00000000;
inline constexpr unsigned DT_CENTER = 0x00000001;
inline constexpr unsigned DT_RIGHT = 0x00000002;
inline constexpr unsigned DT_VCENTER = 0x00000004;
inline constexpr unsigned DT_BOTTOM = 0x00000008;
inline constexpr unsigned DT_WORDBREAK = 0x00000010;
inline constexpr unsigned DT_SINGLELINE = 0x00000020;
inline constexpr unsigned DT_EXPANDTABS = 0x00000040;
inline constexpr unsigned DT_TABSTOP = 0x00000080;
inline constexpr unsigned DT_NOCLIP = 0x00000100;
inline constexpr unsigned DT_EXTERNALLEADING = 0x00000200;
inline constexpr unsigned DT_CALCRECT = 0x00000400;
inline constexpr unsigned DT_NOPREFIX = 0x00000800;
inline constexpr unsigned DT_INTERNAL = 0x00001000;
inline constexpr unsigned DT_EDITCONTROL = 0x00002000;
inline constexpr unsigned DT_PATH_ELLIPSIS = 0x00004000;
inline constexpr unsigned DT_END_ELLIPSIS = 0x00008000;
inline constexpr unsigned DT_HIDEPREFIX = 0x00100000;
inline constexpr unsigned DT_PREFIXONLY = 0x00200000;

// Pen styles, end caps, joins and types.
inline constexpr unsigned PS_SOLID = 0;
inline constexpr unsigned PS_DASH = 1;
inline constexpr unsigned PS_DOT = 2;
inline constexpr unsigned PS_DASHDOT = 3;
inline constexpr unsigned PS_DASHDOTDOT = 4;
inline constexpr unsigned PS_NULL = 5;
inline constexpr unsigned PS_INSIDEFRAME = 6;
inline constexpr unsigned PS_USERSTYLE = 7;
inline constexpr unsigned PS_ALTERNATE = 8;
// A full pen style packs four fields, each read through its own mask. 0x00011201 splits into dash
// (1), flat cap (0x200), bevel join (0x1000) and geometric type (0x10000). The round cap, round
// join and cosmetic type are 0, so they are what a bare style number such as PS_DASH means.
inline constexpr unsigned PS_STYLE_MASK = 0x0000000F;
inline constexpr unsigned PS_ENDCAP_ROUND = 0x00000000;
inline constexpr unsigned PS_ENDCAP_SQUARE = 0x00000100;
inline constexpr unsigned PS_ENDCAP_FLAT = 0x00000200;
inline constexpr unsigned PS_ENDCAP_MASK = 0x00000F00;
inline constexpr unsigned PS_JOIN_ROUND = 0x00000000;
inline constexpr unsigned PS_JOIN_BEVEL = 0x00001000;
inline constexpr unsigned PS_JOIN_MITER = 0x00002000;
inline constexpr unsigned PS_JOIN_MASK = 0x0000F000;
inline constexpr unsigned PS_COSMETIC = 0x00000000;
inline constexpr unsigned PS_GEOMETRIC = 0x00010000;
inline constexpr unsigned PS_TYPE_MASK = 0x000F0000;

// Brush styles and hatches.
inline constexpr unsigned BS_SOLID = 0;
inline constexpr unsigned BS_NULL = 1;
// Same number as BS_NULL; a switch that lists both names doesn't compile.
inline constexpr unsigned BS_HOLLOW = BS_NULL;
inline constexpr unsigned BS_HATCHED = 2;
// paintBrush singles out BS_SOLID and BS_HATCHED; a brush of another style that isn't null is
// painted from its pattern image.
inline constexpr unsigned BS_PATTERN = 3;
inline constexpr unsigned BS_DIBPATTERN = 5;
inline constexpr unsigned BS_DIBPATTERNPT = 6;
inline constexpr unsigned BS_PATTERN8X8 = 7;
inline constexpr unsigned BS_DIBPATTERN8X8 = 8;
inline constexpr int HS_HORIZONTAL = 0;
inline constexpr int HS_VERTICAL = 1;
// Runs down to the right in device pixels, since hatchBit tests x == y; HS_BDIAGONAL runs up to
// the right.
inline constexpr int HS_FDIAGONAL = 2;
inline constexpr int HS_BDIAGONAL = 3;
inline constexpr int HS_CROSS = 4;
inline constexpr int HS_DIAGCROSS = 5;

// Stock objects.
inline constexpr int WHITE_BRUSH = 0;
inline constexpr int LTGRAY_BRUSH = 1;
inline constexpr int GRAY_BRUSH = 2;
inline constexpr int DKGRAY_BRUSH = 3;
inline constexpr int BLACK_BRUSH = 4;
inline constexpr int NULL_BRUSH = 5;
inline constexpr int HOLLOW_BRUSH = NULL_BRUSH;
inline constexpr int WHITE_PEN = 6;
inline constexpr int BLACK_PEN = 7;
inline constexpr int NULL_PEN = 8;
inline constexpr int OEM_FIXED_FONT = 10;
inline constexpr int ANSI_FIXED_FONT = 11;
inline constexpr int ANSI_VAR_FONT = 12;
inline constexpr int SYSTEM_FONT = 13;
inline constexpr int DEVICE_DEFAULT_FONT = 14;
inline constexpr int DEFAULT_PALETTE = 15;
inline constexpr int SYSTEM_FIXED_FONT = 16;
inline constexpr int DEFAULT_GUI_FONT = 17;
inline constexpr int DC_BRUSH = 18;
inline constexpr int DC_PEN = 19;

// Font weights, qualities, pitch and families, character sets.
inline constexpr int FW_DONTCARE = 0;
inline constexpr int FW_THIN = 100;
inline constexpr int FW_LIGHT = 300;
inline constexpr int FW_NORMAL = 400;
inline constexpr int FW_MEDIUM = 500;
inline constexpr int FW_SEMIBOLD = 600;
inline constexpr int FW_BOLD = 700;
inline constexpr int FW_HEAVY = 900;
inline constexpr std::uint8_t DEFAULT_QUALITY = 0;
inline constexpr std::uint8_t DRAFT_QUALITY = 1;
inline constexpr std::uint8_t PROOF_QUALITY = 2;
inline constexpr std::uint8_t NONANTIALIASED_QUALITY = 3;
inline constexpr std::uint8_t ANTIALIASED_QUALITY = 4;
inline constexpr std::uint8_t CLEARTYPE_QUALITY = 5;
inline constexpr std::uint8_t DEFAULT_PITCH = 0;
inline constexpr std::uint8_t FIXED_PITCH = 1;
inline constexpr std::uint8_t VARIABLE_PITCH = 2;
inline constexpr std::uint8_t FF_DONTCARE = 0x00;
inline constexpr std::uint8_t FF_ROMAN = 0x10;
inline constexpr std::uint8_t FF_SWISS = 0x20;
// Families are numbers in the high four bits, not flags: 0x30 is also FF_ROMAN | FF_SWISS. Mask
// with 0xF0 and compare. The pitch shares the byte in the low bits, so FF_SWISS | VARIABLE_PITCH
// is 0x22.
inline constexpr std::uint8_t FF_MODERN = 0x30;
inline constexpr std::uint8_t FF_SCRIPT = 0x40;
inline constexpr std::uint8_t FF_DECORATIVE = 0x50;
inline constexpr std::uint8_t ANSI_CHARSET = 0;
inline constexpr std::uint8_t DEFAULT_CHARSET = 1;
inline constexpr std::uint8_t SYMBOL_CHARSET = 2;

// Region kinds (results of clip and region calls) and combine modes.
inline constexpr int REGION_ERROR = 0; // the platform's ERROR
// An empty region is a valid result and not 0, so a plain truth test tells failure from success,
// not whether there is anything left to draw.
inline constexpr int NULLREGION = 1;
inline constexpr int SIMPLEREGION = 2;
inline constexpr int COMPLEXREGION = 3;
inline constexpr int RGN_AND = 1;
inline constexpr int RGN_OR = 2;
inline constexpr int RGN_XOR = 3;
inline constexpr int RGN_DIFF = 4;
inline constexpr int RGN_COPY = 5;

// Device capabilities (deviceCaps).
inline constexpr int DRIVERVERSION = 0;
inline constexpr int TECHNOLOGY = 2;
inline constexpr int HORZSIZE = 4;
inline constexpr int VERTSIZE = 6;
inline constexpr int HORZRES = 8;
inline constexpr int VERTRES = 10;
inline constexpr int BITSPIXEL = 12;
inline constexpr int PLANES = 14;
inline constexpr int NUMCOLORS = 24;
// An index to ask for, like its neighbours; the answer is a set of the RC_ bits below, to be
// tested with &.
inline constexpr int RASTERCAPS = 38;
inline constexpr int LOGPIXELSX = 88;
inline constexpr int LOGPIXELSY = 90;
inline constexpr int SIZEPALETTE = 104;
inline constexpr int NUMRESERVED = 106;
inline constexpr int COLORRES = 108;
inline constexpr int PHYSICALWIDTH = 110;
inline constexpr int PHYSICALHEIGHT = 111;
inline constexpr int PHYSICALOFFSETX = 112;
inline constexpr int PHYSICALOFFSETY = 113;
// Shares only its prefix with the drawText flags. Its value equals DT_CENTER, so a mix-up would go
// through without an error.
inline constexpr int DT_RASDISPLAY = 1; // TECHNOLOGY values
inline constexpr int DT_RASPRINTER = 2;
inline constexpr int RC_BITBLT = 0x0001;
inline constexpr int RC_PALETTE = 0x0100;
inline constexpr int RC_DI_BITMAP = 0x0080;
inline constexpr int RC_STRETCHBLT = 0x0800;
inline constexpr int RC_STRETCHDIB = 0x2000;

// Device-independent bitmaps.
inline constexpr std::uint32_t BI_RGB = 0;
inline constexpr std::uint32_t BI_RLE8 = 1;
inline constexpr std::uint32_t BI_RLE4 = 2;
inline constexpr std::uint32_t BI_BITFIELDS = 3;
inline constexpr unsigned DIB_RGB_COLORS = 0;
inline constexpr unsigned DIB_PAL_COLORS = 1;
inline constexpr std::uint32_t CBM_INIT = 4;

// Frame controls.
inline constexpr unsigned DFC_CAPTION = 1;
inline constexpr unsigned DFC_MENU = 2;
inline constexpr unsigned DFC_SCROLL = 3;
inline constexpr unsigned DFC_BUTTON = 4;
inline constexpr unsigned DFCS_SCROLLUP = 0x0000;
inline constexpr unsigned DFCS_SCROLLDOWN = 0x0001;
inline constexpr unsigned DFCS_SCROLLLEFT = 0x0002;
// The highest scroll direction: drawFrameControl refuses larger kinds by comparing with it, so the
// four directions must stay 0 to 3.
inline constexpr unsigned DFCS_SCROLLRIGHT = 0x0003;
inline constexpr unsigned DFCS_BUTTONCHECK = 0x0000;
inline constexpr unsigned DFCS_BUTTONRADIO = 0x0004;
inline constexpr unsigned DFCS_BUTTON3STATE = 0x0008;
// Control kinds lie within the low five bits and state flags start at 0x0100, so state & 0x1F
// gives the kind: 0x0210 is a pushed push button. DFCS_BUTTONCHECK and DFCS_SCROLLUP are both 0;
// only the type tells them apart.
inline constexpr unsigned DFCS_BUTTONPUSH = 0x0010;
inline constexpr unsigned DFCS_INACTIVE = 0x0100;
inline constexpr unsigned DFCS_PUSHED = 0x0200;
inline constexpr unsigned DFCS_CHECKED = 0x0400;
inline constexpr unsigned DFCS_ADJUSTRECT = 0x2000;
inline constexpr unsigned DFCS_FLAT = 0x4000;
inline constexpr unsigned DFCS_MONO = 0x8000;

// 3-D edges.
inline constexpr unsigned BDR_RAISEDOUTER = 0x0001;
inline constexpr unsigned BDR_SUNKENOUTER = 0x0002;
inline constexpr unsigned BDR_RAISEDINNER = 0x0004;
inline constexpr unsigned BDR_SUNKENINNER = 0x0008;
inline constexpr unsigned EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER;
inline constexpr unsigned EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER;
// One outer and one inner bit: 2 | 4 is a sunken outer ring round a raised inner one, which reads
// as a groove. EDGE_BUMP, 1 | 8, is the reverse.
inline constexpr unsigned EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER;
inline constexpr unsigned EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER;
inline constexpr unsigned BF_LEFT = 0x0001;
inline constexpr unsigned BF_TOP = 0x0002;
inline constexpr unsigned BF_RIGHT = 0x0004;
inline constexpr unsigned BF_BOTTOM = 0x0008;
inline constexpr unsigned BF_TOPLEFT = BF_TOP | BF_LEFT;
inline constexpr unsigned BF_BOTTOMRIGHT = BF_BOTTOM | BF_RIGHT;
// The four side bits, 0x000F. The other BF_ flags lie above them, so drawEdge can pass its flags
// on whole and drawRing picks out the sides.
inline constexpr unsigned BF_RECT = BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM;
inline constexpr unsigned BF_MIDDLE = 0x0800;
inline constexpr unsigned BF_SOFT = 0x1000;
inline constexpr unsigned BF_ADJUST = 0x2000;
inline constexpr unsigned BF_FLAT = 0x4000;
// Wins over BF_FLAT when both are set, because drawEdge tests it first.
inline constexpr unsigned BF_MONO = 0x8000;

// Result of getPixel / setPixel outside the clip, and of a failed colour set.
inline constexpr std::uint32_t CLR_INVALID = 0xFFFFFFFF;

} // namespace gdi
