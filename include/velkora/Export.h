#ifndef VELKORA_EXPORT_H
#define VELKORA_EXPORT_H
/// @file
/// The export macro.

/// VELKORA_API marks the declarations a host application links against; the
/// library is built with hidden visibility, so nothing else is exported.
#define VELKORA_API __attribute__((visibility("default")))

#endif // VELKORA_EXPORT_H
