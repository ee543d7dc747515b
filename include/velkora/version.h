#ifndef VELKORA_VERSION_H
#define VELKORA_VERSION_H
/// @file
/// The version of the Velkora library these headers belong to. The build
/// takes the project's version from here.
#define VELKORA_VERSION "0.1.0" ///< the version as text
#define VELKORA_VERSION_MAJOR 0 ///< major version; changes with the SONAME
#define VELKORA_VERSION_MINOR 1 ///< minor version
#define VELKORA_VERSION_PATCH 0 ///< patch version

#endif // VELKORA_VERSION_H
