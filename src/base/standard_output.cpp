/*
 * Flushes standard output, clearing errno first so that a failure with no reason of its own is
 * reported as a plain write error.
 */
#include "base/standard_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

bool StandardOutputWritten() {
  errno = 0;
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return true;
  const int error = errno;
  std::fprintf(stderr, "velmora: cannot write to standard output: %s\n", error ? std::strerror(error) : "write error");
  return false;
}
