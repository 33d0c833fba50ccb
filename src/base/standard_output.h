#pragma once
// What the program prints for a user to read or a script to take (help, the
// version, the screens, the chapters) must reach them: a full disk or a closed
// pipe is a failure, not a success.

// Flushes standard output; false, with one line on standard error, when what
// was printed could not be written.
bool StandardOutputWritten();
