#pragma once
// The settings stores that stand in for the registry: one file per user and
// one per machine, in the registry export text format (SettingsFormat.h).
// Readers see a whole file: writers change a store under a lock on the file
// "<store>.lock", read its current content, and replace it through a
// temporary file renamed over it (TemporaryFile.h), so a writer that dies
// leaves the old content or the new one, never a mixture. A store that is a
// symbolic link is written through to the file the link leads to; a write
// that leaves the store as it was leaves no lock file it made.
#include "Platform/SettingsTree.h"

#include <functional>
#include <memory>
#include <string>

namespace velkora::platform {

using velkora::SettingsStore;

// "HKEY_CURRENT_USER" or "HKEY_LOCAL_MACHINE": the root the file holds.
const char* settingsRoot(SettingsStore scope);

// The store file: $VELKORA_USER_SETTINGS or $VELKORA_MACHINE_SETTINGS, by
// default user.reg or machine.reg in $XDG_CONFIG_HOME/velkora
// ($HOME/.config when XDG_CONFIG_HOME is unset).
std::string settingsFile(SettingsStore scope);

struct SettingsSnapshot {
    std::shared_ptr<const SettingsTree> tree; // never null; empty without a readable file
    std::string error; // why the file could not be read, given once each time it changes
};

// The store's content, read again only when its file has changed.
SettingsSnapshot readSettings(SettingsStore scope);

// Applies `change` to the store's current content and writes it back when
// `change` returns true. "" on success, else why nothing was written. A new
// store gets 0600 (the user's) or 0644 (the machine's) less the umask.
std::string updateSettings(SettingsStore scope, const std::function<bool(SettingsTree&)>& change);

} // namespace velkora::platform
