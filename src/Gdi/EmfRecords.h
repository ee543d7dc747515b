#pragma once
// The layout of enhanced metafiles (EMF): the record types the player knows
// and the fields of the header record it reads. Every record starts with its
// type and its size in bytes (a multiple of four), both 32-bit.
#include <cstddef>
#include <cstdint>

namespace velkora::gdi::emf {

constexpr uint32_t kSignature = 0x464D4520; // " EMF"
constexpr size_t kRecordHeaderBytes = 8;

// Byte offsets inside the header record.
constexpr size_t kHeaderFrame = 24;        // RECTL, 0.01 mm
constexpr size_t kHeaderSignature = 40;    // kSignature
constexpr size_t kHeaderDevicePixels = 72; // SIZEL, the reference device
constexpr size_t kHeaderDeviceMm = 80;     // SIZEL, the reference device
constexpr size_t kHeaderBytes = 88;        // the smallest header there is

enum Record : uint32_t {
    EMR_HEADER = 1,
    EMR_POLYGON = 3,
    EMR_POLYLINE = 4,
    EMR_SETWINDOWEXTEX = 9,
    EMR_SETWINDOWORGEX = 10,
    EMR_SETVIEWPORTEXTEX = 11,
    EMR_SETVIEWPORTORGEX = 12,
    EMR_SETBRUSHORGEX = 13,
    EMR_EOF = 14,
    EMR_SETPIXELV = 15,
    EMR_SETMAPPERFLAGS = 16,
    EMR_SETMAPMODE = 17,
    EMR_SETBKMODE = 18,
    EMR_SETPOLYFILLMODE = 19,
    EMR_SETROP2 = 20,
    EMR_SETSTRETCHBLTMODE = 21,
    EMR_SETTEXTALIGN = 22,
    EMR_SETTEXTCOLOR = 24,
    EMR_SETBKCOLOR = 25,
    EMR_MOVETOEX = 27,
    EMR_EXCLUDECLIPRECT = 29,
    EMR_INTERSECTCLIPRECT = 30,
    EMR_SAVEDC = 33,
    EMR_RESTOREDC = 34,
    EMR_SETWORLDTRANSFORM = 35,
    EMR_MODIFYWORLDTRANSFORM = 36,
    EMR_SELECTOBJECT = 37,
    EMR_CREATEPEN = 38,
    EMR_CREATEBRUSHINDIRECT = 39,
    EMR_DELETEOBJECT = 40,
    EMR_ELLIPSE = 42,
    EMR_RECTANGLE = 43,
    EMR_ARC = 45,
    EMR_LINETO = 54,
    EMR_SETMITERLIMIT = 58,
    EMR_GDICOMMENT = 70,
    EMR_STRETCHDIBITS = 81,
    EMR_EXTCREATEFONTINDIRECTW = 82,
    EMR_EXTTEXTOUTA = 83,
    EMR_EXTTEXTOUTW = 84,
    EMR_POLYGON16 = 86,
    EMR_POLYLINE16 = 87,
    EMR_POLYPOLYLINE16 = 90,
    EMR_POLYPOLYGON16 = 91,
    EMR_EXTCREATEPEN = 95,
    EMR_SETICMMODE = 98,
    EMR_SETLAYOUT = 115,
};

} // namespace velkora::gdi::emf
