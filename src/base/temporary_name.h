#pragma once
// A file is written under a temporary name beside its target and renamed to it
// once complete, so that a failed write never leaves a broken file in place of
// a good one.

#include <string>

// ".NAME.PID.part" in the target's folder; NAME is cut short where the whole
// would pass the file system's 255 bytes, so any name a target may have has one.
std::string TemporaryNameFor(const std::string& target);

// Removes what a recording or a shot to `target` left under its temporary name
// in a process that no longer runs (one that was killed).
void RemoveStaleTemporaries(const std::string& target);
