#ifndef VELKORA_GDI_TYPES_H
#define VELKORA_GDI_TYPES_H
/// @file
/// Plain types and constants of the device-context layer: the basic types of
/// velkora/GdiBasicTypes.h (colours, points, rectangles, handles), the
/// logical pen, brush and font records, and the numeric values of styles,
/// mapping modes, alignment flags, character sets and stock objects.
/// The values are the ones the Windows graphics interface uses, so records
/// read from or written to Windows file formats (metafiles, style texts) keep
/// their meaning.
#include "velkora/Export.h"
#include "velkora/GdiBasicTypes.h"

#include <cstdint>

namespace velkora::gdi {

/// Logical pen: style, width (x used; 0 draws one device pixel), colour.
struct LOGPEN {
    uint32_t lopnStyle = 0; ///< PS_* style
    POINT lopnWidth;        ///< width in x (y is not used)
    COLORREF lopnColor = 0; ///< colour
};

/// Logical brush: style, colour, hatch pattern (for BS_HATCHED).
struct LOGBRUSH {
    uint32_t lbStyle = 0; ///< BS_* style
    COLORREF lbColor = 0; ///< colour
    uint32_t lbHatch = 0; ///< HS_* pattern of a hatched brush
};

/// Characters of a font face name, terminator included.
constexpr int LF_FACESIZE = 32;

/// Logical font. Height < 0: character (em) height in logical units; > 0:
/// cell height (ascent + descent); 0: the default size. Escapement and
/// orientation are in tenths of a degree, counter-clockwise as seen on the
/// device. The width is not used for scaling. The face name is 8-bit text
/// terminated within its 32 characters.
struct LOGFONTA {
    int32_t lfHeight = 0;       ///< character or cell height (see above)
    int32_t lfWidth = 0;        ///< average width (not used for scaling)
    int32_t lfEscapement = 0;   ///< angle of the text line, tenths of a degree
    int32_t lfOrientation = 0;  ///< angle of each character, tenths of a degree
    int32_t lfWeight = 0;       ///< FW_* weight, 0 to 1000
    uint8_t lfItalic = 0;       ///< non-zero: italic
    uint8_t lfUnderline = 0;    ///< non-zero: underlined
    uint8_t lfStrikeOut = 0;    ///< non-zero: struck out
    uint8_t lfCharSet = 0;      ///< *_CHARSET character set of the texts
    uint8_t lfOutPrecision = 0; ///< output precision (written to metafiles, not used for drawing)
    uint8_t lfClipPrecision =
        0;                 ///< clipping precision (written to metafiles, not used for drawing)
    uint8_t lfQuality = 0; ///< output quality (written to metafiles, not used for drawing)
    uint8_t lfPitchAndFamily = 0; ///< pitch and family (written to metafiles, not used for drawing)
    char lfFaceName[LF_FACESIZE] = {}; ///< face name, 8-bit, terminated
};

/// Metrics of the selected font in logical units.
struct TEXTMETRICA {
    int32_t tmHeight = 0;          ///< cell height (ascent + descent)
    int32_t tmAscent = 0;          ///< height above the baseline
    int32_t tmDescent = 0;         ///< depth below the baseline
    int32_t tmInternalLeading = 0; ///< cell height minus the character (em) height
    int32_t tmExternalLeading = 0; ///< extra space between lines
    int32_t tmAveCharWidth = 0;    ///< average character width
    int32_t tmMaxCharWidth = 0;    ///< widest character
    int32_t tmWeight = 0;          ///< weight (FW_*)
    uint8_t tmItalic = 0;          ///< non-zero: italic
    uint8_t tmCharSet = 0;         ///< character set
};

/// @{
/// Pen styles.
constexpr uint32_t PS_SOLID = 0;
constexpr uint32_t PS_DASH = 1;
constexpr uint32_t PS_DOT = 2;
constexpr uint32_t PS_DASHDOT = 3;
constexpr uint32_t PS_DASHDOTDOT = 4;
constexpr uint32_t PS_NULL = 5;
constexpr uint32_t PS_INSIDEFRAME = 6;
constexpr uint32_t PS_STYLE_MASK = 0x0F;
/// @}

/// @{
/// Brush styles and hatch patterns.
constexpr uint32_t BS_SOLID = 0;
constexpr uint32_t BS_NULL = 1;
constexpr uint32_t BS_HOLLOW = BS_NULL;
constexpr uint32_t BS_HATCHED = 2;
constexpr uint32_t HS_HORIZONTAL = 0;
constexpr uint32_t HS_VERTICAL = 1;
constexpr uint32_t HS_FDIAGONAL = 2;
constexpr uint32_t HS_BDIAGONAL = 3;
constexpr uint32_t HS_CROSS = 4;
constexpr uint32_t HS_DIAGCROSS = 5;
/// @}

/// @{
/// Mapping modes.
constexpr int MM_TEXT = 1;
constexpr int MM_LOMETRIC = 2;
constexpr int MM_HIMETRIC = 3;
constexpr int MM_LOENGLISH = 4;
constexpr int MM_HIENGLISH = 5;
constexpr int MM_TWIPS = 6;
constexpr int MM_ISOTROPIC = 7;
constexpr int MM_ANISOTROPIC = 8;
/// @}

/// @{
/// Background modes.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;
/// @}

/// @{
/// Raster operations of pens and brushes (SetROP2): code - 1 is the truth
/// table of the result, bit 2·pen + destination.
constexpr int R2_BLACK = 1;
constexpr int R2_NOT = 6;
constexpr int R2_XORPEN = 7;
constexpr int R2_COPYPEN = 13;
constexpr int R2_WHITE = 16;
/// @}

/// @{
/// Text alignment flags.
constexpr uint32_t TA_NOUPDATECP = 0;
constexpr uint32_t TA_UPDATECP = 1;
constexpr uint32_t TA_LEFT = 0;
constexpr uint32_t TA_RIGHT = 2;
constexpr uint32_t TA_CENTER = 6;
constexpr uint32_t TA_TOP = 0;
constexpr uint32_t TA_BOTTOM = 8;
constexpr uint32_t TA_BASELINE = 24;
constexpr uint32_t TA_MASK = TA_UPDATECP | TA_CENTER | TA_BASELINE;
/// @}

/// @{
/// Character sets of logical fonts.
constexpr uint8_t ANSI_CHARSET = 0;
constexpr uint8_t DEFAULT_CHARSET = 1;
constexpr uint8_t SYMBOL_CHARSET = 2;
constexpr uint8_t SHIFTJIS_CHARSET = 128;
constexpr uint8_t HANGUL_CHARSET = 129;
constexpr uint8_t GB2312_CHARSET = 134;
constexpr uint8_t CHINESEBIG5_CHARSET = 136;
constexpr uint8_t OEM_CHARSET = 255;
constexpr uint8_t GREEK_CHARSET = 161;
constexpr uint8_t TURKISH_CHARSET = 162;
constexpr uint8_t VIETNAMESE_CHARSET = 163;
constexpr uint8_t HEBREW_CHARSET = 177;
constexpr uint8_t ARABIC_CHARSET = 178;
constexpr uint8_t BALTIC_CHARSET = 186;
constexpr uint8_t RUSSIAN_CHARSET = 204;
constexpr uint8_t THAI_CHARSET = 222;
constexpr uint8_t EASTEUROPE_CHARSET = 238;
/// @}

/// @{
/// Font weights.
constexpr int32_t FW_DONTCARE = 0;
constexpr int32_t FW_NORMAL = 400;
constexpr int32_t FW_BOLD = 700;
/// @}

/// @{
/// Stock objects.
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int ANSI_VAR_FONT = 12;
constexpr int SYSTEM_FONT = 13;
constexpr int DEFAULT_GUI_FONT = 17;
/// @}

/// @{
/// Object types (GetObjectType).
constexpr int OBJ_PEN = 1;
constexpr int OBJ_BRUSH = 2;
constexpr int OBJ_FONT = 6;
constexpr int OBJ_REGION = 8;
/// @}

/// @{
/// Region combination modes and results.
constexpr int RGN_AND = 1;
constexpr int RGN_OR = 2;
constexpr int RGN_XOR = 3;
constexpr int RGN_DIFF = 4;
constexpr int RGN_COPY = 5;
constexpr int RGN_ERROR = 0;
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;
/// @}

/// @{
/// Device capability indexes (GetDeviceCaps) and technologies.
constexpr int TECHNOLOGY = 2;
constexpr int HORZSIZE = 4;
constexpr int VERTSIZE = 6;
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int BITSPIXEL = 12;
constexpr int PLANES = 14;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;
constexpr int DT_RASDISPLAY = 1;
constexpr int DT_RASPRINTER = 2;
constexpr int DT_METAFILE = 5;
/// @}

/// a · b / c rounded half away from zero, with a 64-bit product; -1 when c is
/// 0 or the result does not fit in 32 bits.
VELKORA_API int32_t MulDiv(int32_t a, int32_t b, int32_t c);

} // namespace velkora::gdi

#endif // VELKORA_GDI_TYPES_H
