#pragma once
// Puts the current OpenGL context back into the state of a new one, so that
// a context kept for reuse (its compiled shaders with it) behaves as a newly
// made one.
//
// Restored: everything the attribute groups and the client attribute groups
// hold (enables, colours, lights and materials, fog, hints, lines, points,
// polygons and their stipple, evaluators, pixel transfer and maps, pixel
// storage, texture units with their environments and coordinate generation,
// clip planes, stencil, depth, blending, viewport, scissor, vertex arrays),
// the current values (colour, normal, texture coordinates, raster
// position), the matrix stacks, the attribute stacks, selection and feedback
// with the name stack, an unfinished display list, the error flag, debug
// output (groups, filter, callback, logged messages), and the
// bindings of later objects (programs, vertex arrays, buffers, framebuffers,
// textures, samplers) back to none. The depth buffer is zero as in a new
// context; the colour buffer is left to the caller. Objects a caller made and
// left are kept: their names are not given out again, as names are opaque.
#include <cstdint>

namespace velkora::gdi {

// `width` x `height`: the buffer the context draws into, which the viewport
// and the scissor box of a new context cover.
void restoreNewContextState(int32_t width, int32_t height);

} // namespace velkora::gdi
