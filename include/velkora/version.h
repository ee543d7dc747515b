#ifndef VELKORA_VERSION_H
#define VELKORA_VERSION_H
/// @file
/// The version of the Velkora library these headers belong to. The build
/// takes the project's version from here.
#define VELKORA_VERSION "0.1.0"
#define VELKORA_VERSION_MAJOR 0
#define VELKORA_VERSION_MINOR 1
#define VELKORA_VERSION_PATCH 0

#endif // VELKORA_VERSION_H
