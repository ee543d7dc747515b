#pragma once
// The source names under which several files of the drawing engine report.

inline constexpr const char* kPDrawActive2DSource = "PDraw/PDrawActive2D";
inline constexpr const char* kPDrawDimAutoSource = "PDraw/PDrawDimAuto";
inline constexpr const char* kPDrawObjAtPosSource = "PDraw/PDrawObjAtPos";
inline constexpr const char* kPDrawObjectSource = "PDraw/PDrawObject";
inline constexpr const char* kPDrawPrimSource = "PDraw/PDrawPrim";
